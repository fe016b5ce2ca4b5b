// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the player's choices, walked over the field list.
#include "state/prefs.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "platform/log.h"
#include "platform/storage.h"
#include "state/prefs_fields.h"
#include "state/save_bounds.h"

namespace fz {

namespace {

using Json = nlohmann::ordered_json;
using namespace prefs_fields;

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// "25 or 50", "\"all\", \"brief\" or \"none\"".
template <class T>
std::string one_of(std::span<const T> values) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += i + 1 == values.size() ? " or " : ", ";
        if constexpr (std::is_same_v<T, int>)
            s += std::to_string(values[i]);
        else
            s += quoted(values[i]);
    }
    return s;
}

// Lets Writer and Settle branch at compile time: only an optional member can be empty or be
// emptied again.
template <class M>
constexpr bool is_optional = false;
template <class T>
constexpr bool is_optional<std::optional<T>> = true;

// Fills `p` in place, one call for each field. A field that is absent, null or dropped returns
// before the assignment, so it keeps the default `p` came with.
struct Reader {
    const Json& j;
    Prefs& p;
    std::vector<std::string>& dropped;

    // The key's value, unless absent or null (both: never chosen).
    const Json* value(const char* key) const {
        auto it = j.find(key);
        return it == j.end() || it->is_null() ? nullptr : &*it;
    }
    void drop(const char* key, const std::string& why) {
        dropped.push_back(quoted(key) + " is not " + why);
    }

    template <class M>
    void operator()(const Flag<M>& f) {
        const Json* v = value(f.key);
        if (!v) return;
        if (!v->is_boolean()) return drop(f.key, "true or false");
        p.*f.member = v->get<bool>();
    }
    void operator()(const Number& f) {
        const Json* v = value(f.key);
        if (!v) return;
        // 50.0 is a float to the parser and is dropped. An integer out of bounds is clamped
        // without a line in `dropped`, so it does not hold the file back: a volume of 250 is read
        // as 100, and the next write stores 100.
        if (!v->is_number_integer()) return drop(f.key, "a whole number");
        // Past int64's end a number is unsigned: beyond every bound either way.
        p.*f.member = v->is_number_unsigned() && v->get<uint64_t>() > uint64_t{INT64_MAX}
                          ? f.high
                          : static_cast<int>(std::clamp<int64_t>(v->get<int64_t>(), f.low, f.high));
    }
    void operator()(const Pick& f) {
        const Json* v = value(f.key);
        if (!v) return;
        // Compared as 64-bit, so that a huge number cannot narrow to a listed one; `get<int>`
        // below runs only on a value already found in the list.
        if (!v->is_number_integer() ||
            std::find(f.values.begin(), f.values.end(), v->get<int64_t>()) == f.values.end())
            return drop(f.key, one_of(f.values));
        p.*f.member = v->get<int>();
    }
    void operator()(const Word& f) {
        const Json* v = value(f.key);
        if (!v) return;
        // The type test must come first: `get_ref` throws on anything but a string, which would
        // lose every choice instead of this one.
        if (!v->is_string() || std::find(f.values.begin(), f.values.end(),
                                         v->get_ref<const std::string&>()) == f.values.end())
            return drop(f.key, one_of(f.values));
        p.*f.member = v->get<std::string>();
    }
};

struct Writer {
    const Prefs& p;
    Json& j;

    template <class F>
    void operator()(const F& f) {
        const auto& m = p.*f.member;
        if constexpr (is_optional<std::decay_t<decltype(m)>>) {
            // An empty optional writes no key, so the next read finds it unchosen again; `written`
            // matters here only for plain members.
            if (m) j[f.key] = *m;
        } else if (f.written != Written::unless_default || m != f.fallback) {
            j[f.key] = m;
        }
    }
};

// After a change: a choice written only once off its default, never chosen and now set to
// its default, stays unchosen (a step of the loudness up and back writes nothing).
struct Settle {
    const Prefs& before;
    Prefs& after;

    template <class F>
    void operator()(const F& f) {
        if constexpr (is_optional<std::decay_t<decltype(after.*f.member)>>) {
            // With a default of 100, a volume never chosen and set to 100 becomes empty again,
            // while one going from 80 to 100 stays and is written as 100.
            if (f.written == Written::off_default && !(before.*f.member) &&
                after.*f.member == f.fallback)
                after.*f.member = std::nullopt;
        }
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : "; ") + l;
    return s;
}

// The file is read at each start and by the tools: one warning for each version of it.
void warn_once(const platform::DataFolder& folder, const std::string& what) {
    // Only the last path and stamp are held: the same pair stays quiet, and a changed stamp or
    // another folder's file warns again.
    static std::optional<std::pair<std::string, platform::FileStamp>> warned;
    auto now = std::make_pair(folder.file(Prefs::file_name),
                              folder.stamp(Prefs::file_name).value_or(platform::FileStamp{}));
    if (warned != now) platform::log_warning("{} {}", folder.file(Prefs::file_name), what);
    warned = now;
}

}  // namespace

Prefs Prefs::from_text(const std::string& text, std::vector<std::string>* dropped) {
    if (text.size() > kMaxPrefsBytes) throw std::runtime_error("file too large");
    // Its nesting is bounded before the parser (which recurses) sees it.
    check_bounds(text);
    // No callback, errors thrown, and comments in the text count as errors.
    auto j = Json::parse(text, nullptr, true, false);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    Prefs p;
    std::vector<std::string> lines;
    // Reader needs somewhere to put its lines, so without `dropped` they go to a local list and
    // are discarded.
    Reader r{j, p, dropped ? *dropped : lines};
    visit(r);
    return p;
}

std::string Prefs::to_text() const {
    Json j = Json::object();
    Writer w{*this, j};
    visit(w);
    return j.dump(2) + "\n";
}

// No file gives the defaults and leaves writing allowed, so the first change creates it. Dropped
// values or a failed read set `keep_file`, which stops PrefsFile from writing.
PrefsRead read_prefs(const std::string& data_dir) {
    platform::DataFolder folder(data_dir);
    try {
        if (!folder.exists(Prefs::file_name)) return {};
        std::vector<std::string> dropped;
        PrefsRead r{
            Prefs::from_text(folder.read(Prefs::file_name, Prefs::kMaxPrefsBytes), &dropped)};
        if (!dropped.empty()) {
            warn_once(folder, "kept as it is, without what it says wrong: " + joined(dropped));
            r.keep_file = true;
        }
        return r;
    } catch (const std::exception& e) {
        warn_once(folder, std::string("ignored: ") + e.what());
        return {Prefs{}, true};
    }
}

Prefs Prefs::load(const std::string& data_dir) {
    return read_prefs(data_dir).prefs;
}

PrefsFile::PrefsFile(std::string data_dir) : dir_(std::move(data_dir)) {
    PrefsRead r = read_prefs(dir_);
    prefs_ = std::move(r.prefs);
    keep_file_ = r.keep_file;
}

void PrefsFile::change(const char* what, const std::function<void(Prefs&)>& edit) {
    // The edit works on a copy, so if it throws, the held choices are unchanged. Settle compares
    // old with new and so must run before the move.
    Prefs next = prefs_;
    edit(next);
    Settle s{prefs_, next};
    visit(s);
    prefs_ = std::move(next);
    if (dir_.empty()) return;
    platform::DataFolder folder(dir_);
    if (keep_file_) {
        if (!said_held_)
            platform::log_warning(
                "{} is kept as it is: the choices changed now hold until the "
                "game ends",
                folder.file(Prefs::file_name));
        said_held_ = true;
        return;
    }
    try {
        // The whole set is written each time, so after a failed write the next change that
        // succeeds stores the earlier one too.
        folder.write(Prefs::file_name, prefs_.to_text());
    } catch (const std::exception& e) {
        platform::log_warning("{} was not kept: {}", what, e.what());
    }
}

namespace {
PrefsFile& the_game_prefs() {
    // Built on first use with no folder, so changes made before `open_game_prefs` stay in memory.
    static PrefsFile p;
    return p;
}
}  // namespace

PrefsFile& game_prefs() {
    return the_game_prefs();
}

// Assigns into the same object, so references from `game_prefs()` stay valid and see the newly
// read choices; whatever was held before is replaced.
void open_game_prefs(const std::string& data_dir) {
    the_game_prefs() = PrefsFile(data_dir);
}

}  // namespace fz
