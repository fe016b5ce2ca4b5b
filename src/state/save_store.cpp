// Save store: pretty JSON, AES-256-CBC, Base64, durable whole-file writes.
#include "state/save_store.h"

#include <ctime>

#include "platform/cipher.h"
#include "platform/host.h"
#include "platform/log.h"
#include "state/globe.h"
#include "state/save_bounds.h"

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
    std::string content = encode(record);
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

std::string aside_name(const std::string& name, const std::string& why) {
    auto& data = platform::host().data();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    std::string base = name + "." + why + "-" + buf;
    std::string aside = base;
    for (int n = 2; data.stamp(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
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
