// The save store: the live record to "cundang.json" in the data folder and back,
// encrypted and Base64-encoded when the switch is "1".
#pragma once

#include <optional>
#include <string>

#include "state/dang.h"

namespace fz {

struct JsonSaveLoadModule {
    static inline const std::string kSaveName = "cundang.json";

    // Cipher settings, as texts of 32 and 16 characters; their UTF-8 bytes are the key and
    // vector. Set once before the first use.
    static void configure(const std::string& key_text, const std::string& iv_text);

    static void SaveData(const dang& record);
    // The stored record, or none when the file is absent (logs "File not found: " + path).
    // Throws when the file cannot be decoded, decrypted or parsed.
    static std::optional<dang> LoadData(const std::string& fileName);

    static std::string Encrypt(const std::string& text);
    static std::string Decrypt(const std::string& text);

    // File text of a record under the current switch, and back.
    static std::string encode(const dang& record);
    static dang decode(const std::string& content);

    // The player identifier kept in "/vethra.json".
    static std::string ret_shiming_id();

private:
    static inline std::string key;
    static inline std::string iv;
};

}  // namespace fz
