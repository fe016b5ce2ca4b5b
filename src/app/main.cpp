// fangzhi: the command line, then the window, the headless console or the save tools.
#include <CLI/CLI.hpp>
#include <fstream>
#include <regex>
#include <iostream>

#include "app/boot.h"
#include "app/console.h"
#include "app/front.h"
#include "app/save_tool.h"
#include "app/settings.h"
#include "platform/log.h"

using namespace fz;

namespace {
int headless(const app::Settings& s) {
    platform::Host host;
    auto layout = app::boot(host, s);
    app::Console console(host, layout);
    if (!s.script.empty()) {
        std::ifstream in(s.script);
        if (!in) {
            std::cerr << "fangzhi: cannot read script " << s.script << "\n";
            return 2;
        }
        console.run_all(in, std::cout);
    } else {
        console.run_all(std::cin, std::cout);
    }
    if (!s.screenshot.empty()) {
        bool ok = platform::Host::guard("screenshot", [&] { app::write_screenshot(host, s.screenshot, s); });
        if (!ok) return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    app::Settings s = app::Settings::defaults();
    CLI::App cli{"fangzhi: an idle role-playing game of the Three Kingdoms", "fangzhi"};
    cli.set_help_flag("-h,--help", "print this help and exit");
    bool plain = false, no_age = false;
    std::string age_result;
    uint64_t seed = 0;
    cli.add_flag("--headless", s.headless, "no window, no audio: console commands on standard input");
    cli.add_option("--data-dir", s.data_dir, "the private data folder (default: ~/.local/share/fangzhi)");
    auto* seed_opt = cli.add_option("--seed", seed, "seed of the random source");
    cli.add_option("--script", s.script, "headless: read commands from FILE")->check(CLI::ExistingFile);
    cli.add_flag("--plain-save", plain, "the save file is the JSON text itself, not encrypted");
    auto key_length = CLI::Validator(
        [](const std::string& v) { return v.size() == 32 ? std::string() : "must be 32 characters"; }, "32 CHARS");
    auto iv_length = CLI::Validator(
        [](const std::string& v) { return v.size() == 16 ? std::string() : "must be 16 characters"; }, "16 CHARS");
    cli.add_option("--save-key", s.save_key, "the save cipher key (32 characters)")->check(key_length);
    cli.add_option("--save-iv", s.save_iv, "the save cipher vector (16 characters)")->check(iv_length);
    cli.add_option("--time-url", s.time_url, "page whose Date header gives the network time");
    cli.add_flag("--no-age-check", no_age, "contact neither outside service");
    cli.add_option("--age-result", age_result, "what the local age service answers, CODE[:LIMIT] (default 500:18)")
        ->check([](const std::string& v) {
            static const std::regex re(R"(^-?\d{1,9}(:-?\d{1,9})?$)");
            return std::regex_match(v, re) ? "" : "must be CODE or CODE:LIMIT";
        });
    for (auto [name, field] : {std::pair{"--login-token", &s.login_token},
                               std::pair{"--login-interactive", &s.login_interactive},
                               std::pair{"--login-profile", &s.login_profile},
                               std::pair{"--login-fetch", &s.login_fetch}})
        cli.add_option_function<std::string>(
               name, [field](const std::string& v) { *field = *app::parse_login_answer(v); },
               "what the local login service answers to this call, ok|fail[:CODE:MESSAGE]")
            ->check([](const std::string& v) {
                return app::parse_login_answer(v) ? "" : "must be ok, fail or fail:CODE:MESSAGE";
            });
    cli.add_flag("--mute", s.mute, "no sound");
    cli.add_option("--screenshot", s.screenshot, "headless: when the commands end, write the screen as PNG");
    cli.add_option("--font", s.font, "the CJK font file to draw text with")->check(CLI::ExistingFile);
    cli.add_option("--fps", s.fps, "frame rate cap of the window (default 25)")->check(CLI::Range(1, 1000));

    auto* save = cli.add_subcommand("save", "show, export or import the stored record");
    save->require_subcommand(1);
    std::string file;
    auto* show = save->add_subcommand("show", "print the stored record as pretty JSON");
    auto* exp = save->add_subcommand("export", "write the stored record as plain JSON to FILE");
    exp->add_option("FILE", file, "target file")->required();
    auto* imp = save->add_subcommand("import", "check a plain JSON record and store it");
    imp->add_option("FILE", file, "plain JSON record")->required()->check(CLI::ExistingFile);
    for (auto* sub : {show, exp, imp}) {
        sub->add_option("--data-dir", s.data_dir, "the private data folder");
        sub->add_flag("--plain-save", plain, "the save file is plain JSON");
        sub->add_option("--save-key", s.save_key, "the save cipher key")->check(key_length);
        sub->add_option("--save-iv", s.save_iv, "the save cipher vector")->check(iv_length);
    }

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << cli.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "fangzhi: " << e.what() << "\n";
        return 2;
    }
    if (seed_opt->count()) s.seed = seed;
    if (plain) s.encrypt = false;
    if (no_age) s.age_check = false;
    if (!age_result.empty()) {
        auto colon = age_result.find(':');
        s.age_code = std::stoi(age_result.substr(0, colon));
        if (colon != std::string::npos) s.age_limit = std::stoi(age_result.substr(colon + 1));
    }
    if (s.save_key.size() != 32 || s.save_iv.size() != 16) {
        std::cerr << "fangzhi: the built-in save key or vector has the wrong length\n";
        return 2;
    }

    for (auto* sub : {show, exp, imp})
        if (sub->parsed()) return app::save_tool(sub->get_name(), file, s);
    if (s.headless) return headless(s);
    if (!s.screenshot.empty() || !s.script.empty()) {
        std::cerr << "fangzhi: --script and --screenshot need --headless\n";
        return 2;
    }
    return app::run_window(s);
}
