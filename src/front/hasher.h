// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fast fingerprint of plain bytes, for telling frames and drawn things apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fz::front {

// Word-at-a-time mixing: the fingerprint runs every frame, so it must stay far below the
// cost of the draw it saves.
struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    void word(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDULL;
    }
    void bytes(const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t v;
            std::memcpy(&v, c + i, 8);
            word(v);
        }
        uint64_t tail = n;
        for (; i < n; ++i) tail = (tail << 8) | c[i];
        word(tail);
    }
    template <class T>
    void pod(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace fz::front
