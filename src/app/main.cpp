// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// fangzhi: the command line, then the window, the headless console or the save tools.
#include <CLI/CLI.hpp>
#include <charconv>
#include <fstream>
#include <iostream>
#include <regex>
#include <vector>

#include "app/boot.h"
#include "app/console.h"
#include "app/folder_guard.h"
#include "app/front.h"
#include "app/save_tool.h"
#include "app/settings.h"
#include "platform/log.h"
#include "platform/storage.h"

using namespace fz;

namespace {
// Runs with the folder lock already taken by start_game and gives the exit code: 2 for a script
// that cannot be opened, 1 for a failed screenshot, otherwise 0. End of input and the quit command
// end run_all alike, so both still reach the screenshot.
int headless(const app::Settings& s) {
    // A failure that comes again and again (every save in a folder that cannot be written)
    // is written once; its count when the game ends.
    platform::RepeatFold fold;
    // Locals go in reverse order, so the console, which keeps a reference to the host, goes before
    // it, and the fold outlives both and still covers what the host logs while it is torn down.
    platform::Host host;
    auto layout = app::boot(host, s);
    app::Console console(host, layout, &s);
    if (!s.script.empty()) {
        // The option's ExistingFile check only proved that the path exists; a file that cannot be
        // read shows up here, after boot has run.
        std::ifstream in(s.script);
        if (!in) {
            std::cerr << "fangzhi: cannot read script " << s.script << "\n";
            return 2;
        }
        console.run_all(in, std::cout);
    } else {
        // Standard input read through the stream's own buffer, not a C call per character:
        // nothing here reads it through C's stdio.
        std::ios::sync_with_stdio(false);
        console.run_all(std::cin, std::cout);
    }
    // Taken from the same host after the last command, so the picture shows the state the commands
    // left behind.
    if (!s.screenshot.empty()) {
        bool ok = platform::Host::guard("screenshot",
                                        [&] { front::write_screenshot(host, s.screenshot, s); });
        if (!ok) return 1;
    }
    return 0;
}

// An empty folder name would quietly mean the default folder, the player's real save.
CLI::Validator named_folder() {
    // A CLI11 validator answers with the error text, and an empty string means the value passes.
    return CLI::Validator(
        [](const std::string& v) { return v.empty() ? "must name a folder" : std::string(); }, "");
}

// Whole decimal numbers only: CLI11 would take -1 and wrap it round, or read 0x10.
CLI::Validator seed_value() {
    return CLI::Validator(
        [](const std::string& v) {
            // from_chars takes neither a sign for an unsigned type nor a base prefix: "0x10" stops
            // at the x, so r.ptr falls short of the end, and 18446744073709551616 sets r.ec to out
            // of range. The stoull in main relies on this check and so cannot throw.
            uint64_t n = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            bool ok = !v.empty() && r.ec == std::errc{} && r.ptr == v.data() + v.size();
            return ok ? std::string() : "must be a whole number from 0 to 18446744073709551615";
        },
        "");
}

CLI::Validator exact_length(size_t n) {
    // n is captured by value because the validator is run during the parse, long after this call
    // has returned. The length compared is in bytes, as std::string counts it.
    return CLI::Validator(
        [n](const std::string& v) {
            return v.size() == n ? std::string() : "must be " + std::to_string(n) + " characters";
        },
        std::to_string(n) + " CHARS");
}

// What the options hold until they become settings.
struct Choices {
    // Opposite in sense to Settings::encrypt, so it is kept here and turned round in main after
    // the parse; no_age does the same for age_check.
    bool plain = false;
    bool no_age = false;
    // The raw CODE[:LIMIT] text, split in main; empty means the option was not given.
    std::string age_result;
    std::string seed;
    // Owned by the CLI::App. Its count tells an explicit seed of 0 from no seed at all.
    CLI::Option* seed_opt = nullptr;
    // Three states in one text: on, off, or empty for not given, which leaves the setting
    // untouched.
    std::string offline_progress;
    // Kept only for its count; the number itself goes straight into the settings.
    CLI::Option* offline_hours = nullptr;
    // One field serves export, import and restore, since a single command line runs just one of
    // them.
    std::string file;  // the save tools' FILE or NAME
    std::vector<CLI::App*> save_tools;
};

// Where the game runs and on what: the window or the console, the data folder, the random
// source, the save file's form.
void add_start_options(CLI::App& cli, app::Settings& s, Choices& c) {
    // CLI11 keeps references to the bound variables and writes them during the parse, so the
    // settings and choices must stay where they are until then; main owns both.
    cli.add_flag("--headless", s.headless,
                 "no window, no audio: console commands on standard input");
    cli.add_option("--data-dir", s.data_dir,
                   "the private data folder (default: ~/.local/share/fangzhi)")
        ->check(named_folder())
        ->type_name("DIR");
    c.seed_opt = cli.add_option("--seed", c.seed, "seed of the random source, 0 to 2^64-1")
                     ->check(seed_value())
                     ->type_name("N");
    cli.add_option("--script", s.script, "headless: read commands from FILE")
        ->check(CLI::ExistingFile);
    cli.add_flag("--plain-save", c.plain, "the save file is the JSON text itself, not encrypted");
    cli.add_option("--save-key", s.save_key, "the save cipher key (32 characters)")
        ->check(exact_length(32));
    cli.add_option("--save-iv", s.save_iv, "the save cipher vector (16 characters)")
        ->check(exact_length(16));
}

// The outside services and their local stand-ins: the time page, the age check, the login.
void add_service_options(CLI::App& cli, app::Settings& s, Choices& c) {
    cli.add_option("--time-url", s.time_url, "page whose Date header gives the network time");
    cli.add_flag("--no-age-check", c.no_age, "contact neither outside service");
    cli.add_option("--age-result", c.age_result,
                   "what the local age service answers, CODE[:LIMIT] (default 500:18)")
        ->check([](const std::string& v) {
            // At most nine digits a number, so the stoi calls in main cannot overflow: 999999999
            // still fits a 32-bit int. "500:18" and "-1" pass, "500:" does not.
            static const std::regex re(R"(^-?\d{1,9}(:-?\d{1,9})?$)");
            return std::regex_match(v, re) ? "" : "must be CODE or CODE:LIMIT";
        });
    auto* login = cli.add_flag("--login", s.login, "start the account login flow at start-up");
    // Four options of one shape, each lambda holding a pointer to its own settings field. The
    // check runs before the callback, so the optional dereferenced there has a value. Each option
    // is refused unless --login is given too.
    for (auto [name, field] : {std::pair{"--login-token", &s.login_token},
                               std::pair{"--login-interactive", &s.login_interactive},
                               std::pair{"--login-profile", &s.login_profile},
                               std::pair{"--login-fetch", &s.login_fetch}})
        cli.add_option_function<std::string>(
               name, [field](const std::string& v) { *field = *app::parse_login_answer(v); },
               "what the local login service answers to this call, ok|fail[:CODE:MESSAGE]")
            ->check([](const std::string& v) {
                return app::parse_login_answer(v) ? "" : "must be ok, fail or fail:CODE:MESSAGE";
            })
            ->needs(login);
}

// What a start plays and shows: sound, time away, the screenshot, the font, the window.
void add_show_options(CLI::App& cli, app::Settings& s, Choices& c) {
    cli.add_flag("--mute", s.mute, "no sound");
    cli.add_option("--offline-progress", c.offline_progress,
                   "play the time away at start-up (default: on in the window, off headless)")
        ->check(CLI::IsMember({"on", "off"}));
    // The help text reads the default from the settings at this moment, so the options must be
    // added before anything changes that value.
    c.offline_hours = cli.add_option("--offline-hours", s.offline_hours,
                                     "most hours of time away played at start-up (default " +
                                         std::to_string(s.offline_hours) + ")")
                          ->check(CLI::Range(0, 168));
    cli.add_option("--screenshot", s.screenshot,
                   "headless: when the commands end, write the screen as PNG");
    cli.add_option("--font", s.font, "the CJK font file to draw text with")
        ->check(CLI::ExistingFile);
    cli.add_option("--fps", s.fps,
                   "frame rate cap of the window (default: the settings panel's choice, 25)")
        ->check(CLI::Range(1, 1000));
    cli.add_option_function<std::string>(
           "--size",
           [&s](const std::string& v) {
               // The result can be ignored because the check below has already accepted the same
               // text. The flag set next tells an asked-for size from the default one, which
               // start_game needs for its least-size rule.
               app::parse_screen_size(v, s.screen_w, s.screen_h);
               s.screen_size_given = true;
           },
           "the screen's size in pixels, WxH: the window (at least " +
               std::to_string(app::kMinWindowW) + "x" + std::to_string(app::kMinWindowH) +
               "), the screenshot and boxes (default 540x960)")
        ->check([](const std::string& v) {
            // Parsed into throwaway numbers, so checking a value never touches the settings.
            int w = 0, h = 0;
            return app::parse_screen_size(v, w, h) ? "" : app::kScreenSizeRule;
        })
        ->type_name("WxH");
}

void add_save_tools(CLI::App& cli, app::Settings& s, Choices& c) {
    auto* save =
        cli.add_subcommand("save", "show, export, import, list or restore the stored record");
    // Exactly one tool must follow "save"; none at all is a parse error.
    save->require_subcommand(1);
    auto* show = save->add_subcommand("show", "print the stored record as pretty JSON");
    auto* exp = save->add_subcommand(
        "export", "write the stored record as plain JSON to FILE (- for standard output)");
    exp->add_option("FILE", c.file, "target file")->required();
    auto* imp = save->add_subcommand("import", "check a plain JSON record and store it");
    imp->add_option("FILE", c.file, "plain JSON record")->required()->check(CLI::ExistingFile);
    auto* list = save->add_subcommand("list", "the saves kept aside in the folder, newest first");
    auto* restore = save->add_subcommand("restore", "check a kept save and make it the save");
    restore->add_option("NAME", c.file, "a name that save list shows")->required();
    c.save_tools = {show, exp, imp, list, restore};
    // A subcommand does not pass options it lacks up to its parent by default, so each tool gets
    // its own copies. They write the same fields as the main ones, so "--plain-save save show" and
    // "save show --plain-save" come to the same.
    for (auto* sub : c.save_tools) {
        sub->add_option("--data-dir", s.data_dir, "the private data folder")
            ->check(named_folder())
            ->type_name("DIR");
        sub->add_flag("--plain-save", c.plain, "the save file is plain JSON");
        sub->add_option("--save-key", s.save_key, "the save cipher key")->check(exact_length(32));
        sub->add_option("--save-iv", s.save_iv, "the save cipher vector")->check(exact_length(16));
    }
}

// The game itself, in the window or headless, once it holds its data folder.
int start_game(app::Settings& s, const Choices& c) {
    // Without the option, start-up takes the player's own choice kept in the data folder.
    if (!c.offline_progress.empty()) s.offline_progress = c.offline_progress == "on";
    // Goes by presence, not value: asking for exactly the default number still counts as given.
    s.offline_hours_given = c.offline_hours->count() > 0;
    // These usage checks come before the lock, so a wrong command line ends with 2 without
    // touching the data folder.
    if (!s.headless && (!s.screenshot.empty() || !s.script.empty())) {
        std::cerr << "fangzhi: --script and --screenshot need --headless\n";
        return 2;
    }
    // A window smaller than its least size would open at that size, not the one asked for.
    if (!s.headless && s.screen_size_given &&
        (s.screen_w < app::kMinWindowW || s.screen_h < app::kMinWindowH)) {
        std::cerr << "fangzhi: --size " << s.screen_w << "x" << s.screen_h
                  << ": the window is at least " << app::kMinWindowW << "x" << app::kMinWindowH
                  << "\n";
        return 2;
    }
    // Held until the process ends, however it ends.
    platform::FolderLock lock(app::data_folder(s));
    // Busy and refused both end the start with kFolderBusy; any other failure to lock only logs a
    // warning and the game goes on.
    if (lock.busy()) {
        std::cerr << "fangzhi: " << app::busy_line(lock, "this one does not start") << "\n";
        // Showing the box loads the window module, which a headless start must not do.
        if (!s.headless) front::show_folder_busy(lock.folder());
        return app::kFolderBusy;
    }
    if (lock.refused()) {
        std::cerr << "fangzhi: " << app::refused_line(lock, "this one does not start") << "\n";
        return app::kFolderBusy;
    }
    if (!lock.held()) platform::log_warning("{}; running without the folder lock", lock.problem());
    // The lock is a local of this function, so it stays held while either front-end runs.
    if (s.headless) return headless(s);
    return front::run_window(s);
}
}  // namespace

int main(int argc, char** argv) {
    app::Settings s = app::Settings::defaults();
    CLI::App cli{"fangzhi: an idle role-playing game of the Three Kingdoms", "fangzhi"};
    cli.set_help_flag("-h,--help", "print this help and exit");
    cli.set_version_flag("--version", std::string("fangzhi ") + FZ_VERSION,
                         "print the name and version and exit");
    Choices c;
    add_start_options(cli, s, c);
    add_service_options(cli, s, c);
    add_show_options(cli, s, c);
    add_save_tools(cli, s, c);

    // Named in the hint to run headless when the window module cannot be loaded; an empty or
    // absent argv[0] keeps the default.
    if (argc > 0 && argv[0][0] != '\0') s.command = argv[0];
    try {
        // CLI11 reports help and version requests as exceptions derived from ParseError, so their
        // handlers must stand before that one, or they would end as errors with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << cli.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "fangzhi: " << e.what() << "\n";
        return 2;
    }
    if (c.seed_opt->count()) s.seed = std::stoull(c.seed);
    if (c.plain) s.encrypt = false;
    if (c.no_age) s.age_check = false;
    if (!c.age_result.empty()) {
        auto colon = c.age_result.find(':');
        // Without a colon, find gives npos and substr takes the whole text: "500" sets the code
        // and leaves the limit at its default, while "500:18" sets both.
        s.age_code = std::stoi(c.age_result.substr(0, colon));
        if (colon != std::string::npos) s.age_limit = std::stoi(c.age_result.substr(colon + 1));
    }
    // Lengths given as options were checked during the parse, so only the built-in values can fail
    // here.
    if (s.save_key.size() != 32 || s.save_iv.size() != 16) {
        std::cerr << "fangzhi: the built-in save key or vector has the wrong length\n";
        return 2;
    }
    // A save tool returns from here, so none of start_game's checks, nor its lock, apply to it.
    for (auto* sub : c.save_tools)
        if (sub->parsed()) return app::save_tool(sub->get_name(), c.file, s);
    return start_game(s, c);
}
