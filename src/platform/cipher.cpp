// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// OpenSSL EVP for the cipher and Base64.
#include "platform/cipher.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace fz::platform {

namespace {
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Both directions share this one path: encryption pads by PKCS#7, the EVP default, and decryption
// checks and strips that padding. The context is freed on every exit, the throws included.
std::string run(std::string_view in, std::string_view key, std::string_view iv, bool enc) {
    // EVP takes the key and vector as bare pointers and reads 32 and 16 bytes for this cipher, so
    // a shorter view would be read past its end.
    if (key.size() != 32) throw std::runtime_error("cipher key must be 32 bytes");
    if (iv.size() != 16) throw std::runtime_error("cipher vector must be 16 bytes");
    CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error("cipher context");
    auto k = reinterpret_cast<const unsigned char*>(key.data());
    auto v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, enc ? 1 : 0) != 1)
        throw std::runtime_error("cipher init");
    // Padding adds 1 to 16 bytes, so the output never outgrows this buffer; the resize at the end
    // cuts it to what was written.
    std::string out(in.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    auto o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        throw std::runtime_error(enc ? "encrypt failed" : "decrypt failed");
    // Final writes behind the n1 bytes of Update. Encrypting 20 bytes gives 16 from Update and 16
    // from Final, 32 in all; decrypting one block gives 0 from Update, which holds the last block
    // back until its padding can be checked.
    if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1)
        throw std::runtime_error(enc ? "encrypt failed" : "decrypt failed: bad padding");
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

bool b64_char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}
}  // namespace

std::string aes_cbc_encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return run(plain, key, iv, true);
}

std::string aes_cbc_decrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    // Even an empty plaintext encrypts to one full block of padding, so an empty ciphertext cannot
    // be genuine.
    if (cipher.empty() || cipher.size() % 16 != 0)
        throw std::runtime_error("decrypt failed: ciphertext is not whole blocks");
    return run(cipher, key, iv, false);
}

std::string base64_encode(std::string_view bytes) {
    // Every 3 bytes started take 4 characters, and EncodeBlock ends them with a NUL: 5 bytes need
    // 8 + 1. The count it returns leaves the NUL out, so the resize drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string base64_decode(std::string_view text) {
    if (text.size() % 4 != 0) throw std::runtime_error("bad Base64: length");
    size_t pad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Padding may stand only in the last two places, and nothing else may follow it: "AB=C"
        // fails at the C.
        if (c == '=') {
            if (i + 2 < text.size()) throw std::runtime_error("bad Base64: padding");
            ++pad;
        } else if (!b64_char(c) || pad > 0) {
            throw std::runtime_error("bad Base64: character");
        }
    }
    if (pad > 2) throw std::runtime_error("bad Base64: padding");
    // Room for the padding too: "TQ==" decodes to 3 bytes here, of which 1 remains once pad is
    // taken off.
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) throw std::runtime_error("bad Base64");
    // DecodeBlock counts the padding as output bytes.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

namespace {
// The length of the well-formed UTF-8 sequence that starts at s[i], or 0 when none does.
size_t utf8_length(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms (C0 AF would spell 0x2F in two bytes), values above the Unicode
    // range, and surrogates.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}
}  // namespace

bool valid_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t len = utf8_length(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string escape_text(std::string_view s) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = utf8_length(s, i);
        if (len > 1) {
            out.append(s.substr(i, len));
            i += len;
            continue;
        }
        // Here len is 0 or 1. Doubling the backslash keeps a literal \x41 in the text apart from
        // an escape written below.
        if (c == '\\') {
            out += "\\\\";
        } else if (len == 0 || c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        // A bad byte is passed alone and the next one tried afresh: E2 82 41 becomes \xe2\x82A,
        // keeping the A.
        ++i;
    }
    return out;
}

}  // namespace fz::platform
