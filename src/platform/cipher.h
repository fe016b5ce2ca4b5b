// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// AES-256-CBC with PKCS#7 padding, Base64 (standard alphabet, one line) and UTF-8 checks.
#pragma once

#include <string>
#include <string_view>

namespace fz::platform {

// Throw std::runtime_error on bad input (wrong key or vector length, bad padding, ...).
std::string aes_cbc_encrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::string aes_cbc_decrypt(std::string_view cipher, std::string_view key, std::string_view iv);

std::string base64_encode(std::string_view bytes);
// Strict: only the standard alphabet, "=" padding at the end, length a multiple of 4.
std::string base64_decode(std::string_view text);

bool valid_utf8(std::string_view bytes);
// The text as one printable line: each byte that is no part of well-formed UTF-8, and each
// control character, becomes \xNN; a backslash becomes two.
std::string escape_text(std::string_view bytes);

}  // namespace fz::platform
