// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's `boxes`: what the screen shows now, each text, card part and panel with its
// rectangle as the renderer draws it.
#pragma once

#include <string>

#include "app/settings.h"
#include "platform/host.h"
#include "screen/zhuye.h"

namespace fz::app {

// The reply line: a JSON array of {kind, path, text, x, y, w, h, px}.
std::string boxes_reply(platform::Host& host, const Settings& settings);

}  // namespace fz::app
