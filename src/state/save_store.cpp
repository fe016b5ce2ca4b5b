// Save store: pretty JSON, AES-256-CBC, Base64, durable whole-file writes.
#include "state/save_store.h"

#include "platform/cipher.h"
#include "platform/host.h"
#include "platform/log.h"
#include "state/globe.h"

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
    std::string plain = platform::aes_cbc_decrypt(platform::base64_decode(text), key, iv);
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

void JsonSaveLoadModule::SaveData(const dang& record) {
    platform::host().data().write(kSaveName, encode(record));
}

std::optional<dang> JsonSaveLoadModule::LoadData(const std::string& fileName) {
    auto& data = platform::host().data();
    if (!data.exists(fileName)) {
        platform::log_warning("File not found: {}", data.file(fileName));
        return std::nullopt;
    }
    return decode(data.read(fileName));
}

}  // namespace fz
