// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the game by the quitting check: a name lookup of any host under ".stuck"
// never ends, as with a resolver that never answers; every other lookup goes on as usual.
#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <string_view>

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** res) {
    if (node && std::string_view(node).ends_with(".stuck"))
        for (;;) ::pause();
    using lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static auto next = reinterpret_cast<lookup>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return next(node, service, hints, res);
}
