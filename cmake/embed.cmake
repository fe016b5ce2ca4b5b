# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the bytes of IN as a C++ array NAME in the header OUT (cmake -P).
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUT}" "// Generated at build time from ${SOURCE}; do not edit.
#pragma once

namespace fz::front {

inline constexpr unsigned char ${NAME}[] = {
    ${bytes}
};

}  // namespace fz::front
")
