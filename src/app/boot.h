// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a game on a host: services from the settings, the screen design, start-up.
#pragma once

#include "app/settings.h"
#include "platform/host.h"
#include "screen/zhuye.h"

namespace fz::app {

// Resets every game class, configures the host and the store from the settings, builds
// the screen under the host's root and runs start-up. The host becomes the current host.
ScreenLayout boot(platform::Host& host, const Settings& settings);

}  // namespace fz::app
