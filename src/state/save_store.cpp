// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Save store: pretty JSON, AES-256-CBC, Base64, durable whole-file writes.
#include "state/save_store.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/cipher.h"
#include "platform/host.h"
#include "platform/log.h"
#include "state/globe.h"
#include "state/save_bounds.h"
#include "state/save_fit.h"

namespace fz {

void JsonSaveLoadModule::configure(const std::string& key_text, const std::string& iv_text) {
    if (key_text.size() != 32) throw std::invalid_argument("the save key must be 32 characters");
    if (iv_text.size() != 16) throw std::invalid_argument("the save vector must be 16 characters");
    key = key_text;
    iv = iv_text;
}

std::string JsonSaveLoadModule::Encrypt(const std::string& text) {
    return platform::base64_encode(platform::aes_cbc_encrypt(text, key, iv));
}

std::string JsonSaveLoadModule::Decrypt(const std::string& text) {
    // An editor's trailing newline is no damage; Base64 itself holds no blanks.
    const char* blanks = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(blanks);
    std::string core = first == std::string::npos
                           ? std::string()
                           : text.substr(first, text.find_last_not_of(blanks) - first + 1);
    std::string plain = platform::aes_cbc_decrypt(platform::base64_decode(core), key, iv);
    if (!platform::valid_utf8(plain)) throw std::runtime_error("decrypted save is not UTF-8");
    return plain;
}

std::string JsonSaveLoadModule::encode(const dang& record) {
    std::string text = to_text(record);
    return globe::cunjia_jiami == "1" ? Encrypt(text) : text;
}

dang JsonSaveLoadModule::decode(const std::string& content) {
    return from_text(globe::cunjia_jiami == "1" ? Decrypt(content) : content);
}

CheckedRecord JsonSaveLoadModule::decode_checked(const std::string& content) {
    check_size(content.size());
    return read_checked(globe::cunjia_jiami == "1" ? Decrypt(content) : content);
}

void JsonSaveLoadModule::trust_current() {
    auto& data = platform::host().data();
    trusted_path = data.path();
    trusted = data.stamp(kSaveName);
}

void JsonSaveLoadModule::SaveData(const dang& record) {
    auto& data = platform::host().data();
    std::string text = to_text(record);
    std::string content = globe::cunjia_jiami == "1" ? Encrypt(text) : text;
    // A file the next start would refuse costs the player the game: the old one stays.
    check_reads_back(text, content);
    auto now = data.stamp(kSaveName);
    if (now && now->regular && !(trusted_path == data.path() && trusted == now)) {
        // Not the file we last wrote or read: someone else put it there. Read it once; it is
        // kept as the backup if it is a good save, and kept aside if it is not.
        bool good = true;
        try {
            decode_checked(read_save(kSaveName));
        } catch (const std::exception&) {
            good = false;
        }
        if (!good) {
            std::string aside = move_aside(kSaveName, "damaged");
            platform::log_warning("{} was no readable save; kept as {}", data.file(kSaveName),
                                  aside);
        }
    }
    data.replace(kSaveName, content, kBackupName);
    trust_current();
}

namespace {
// "<base>.<why>-YYYYmmdd-HHMMSS" or "...-HHMMSS-N": its time and number, to sort by; none
// when `name` is no such name.
std::optional<std::pair<std::string, uint64_t>> aside_order(const std::string& name,
                                                            const std::string& base,
                                                            const std::string& why) {
    const std::string prefix = base + "." + why + "-";
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string rest = name.substr(prefix.size());
    auto digits = [](std::string_view v) {
        return !v.empty() && v.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (rest.size() < 15 || !digits(rest.substr(0, 8)) || rest[8] != '-' ||
        !digits(rest.substr(9, 6)))
        return std::nullopt;
    uint64_t n = 1;
    if (rest.size() > 15) {
        std::string_view more = std::string_view(rest).substr(15);
        if (more[0] != '-' || !digits(more.substr(1)) || more.size() > 10) return std::nullopt;
        n = std::stoull(std::string(more.substr(1)));
    }
    return std::make_pair(rest.substr(0, 15), n);
}
}  // namespace

std::string aside_name(const std::string& name, const std::string& why) {
    auto& data = platform::host().data();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    std::string base = name + "." + why + "-" + buf;
    // Numbered past every name of the same second, even one already removed by the bound:
    // a name freed again must not make the newest file sort as the oldest.
    uint64_t last = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data.path(), ec)) {
        auto order = aside_order(e.path().filename().string(), name, why);
        if (order && order->first == buf) last = std::max(last, order->second);
    }
    std::string aside = last == 0 ? base : base + "-" + std::to_string(last + 1);
    for (uint64_t n = last + 2; data.stamp(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

void prune_aside(const std::string& why) {
    auto& data = platform::host().data();
    std::vector<std::pair<std::pair<std::string, uint64_t>, std::string>> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data.path(), ec)) {
        std::string name = e.path().filename().string();
        for (const std::string* base :
             {&JsonSaveLoadModule::kSaveName, &JsonSaveLoadModule::kBackupName}) {
            if (auto order = aside_order(name, *base, why)) found.emplace_back(*order, name);
        }
    }
    if (ec || found.size() <= kKeptPerKind) return;
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    for (size_t i = kKeptPerKind; i < found.size(); ++i) {
        const std::string& name = found[i].second;
        auto st = data.stamp(name);
        // A file, or a link (only the link goes); never a folder someone put there.
        if (!st || !(st->link || st->regular)) continue;
        try {
            data.remove(name);
        } catch (const std::exception& e) {
            platform::log_warning("{}", e.what());
        }
    }
}

std::string move_aside(const std::string& name, const std::string& why) {
    auto& data = platform::host().data();
    std::string aside = aside_name(name, why);
    auto st = data.stamp(name);
    // A link stays where the player put it: the file it points to is kept aside as it is,
    // and the next save replaces that file.
    if (st && st->link)
        data.keep_as(name, aside);
    else
        data.rename(name, aside);
    prune_aside(why);
    return aside;
}

std::string keep_aside(const std::string& name, const std::string& why) {
    auto& data = platform::host().data();
    std::string aside = aside_name(name, why);
    data.keep_as(name, aside);
    prune_aside(why);
    return aside;
}

std::string read_save(const std::string& name) {
    auto& data = platform::host().data();
    if (auto st = data.stamp(name); st && st->regular) check_size(st->size);
    return data.read(name, kMaxSaveBytes);
}

std::optional<dang> JsonSaveLoadModule::LoadData(const std::string& fileName) {
    auto& data = platform::host().data();
    if (!data.exists(fileName)) {
        platform::log_warning("File not found: {}", data.file(fileName));
        return std::nullopt;
    }
    return decode(read_save(fileName));
}

}  // namespace fz
