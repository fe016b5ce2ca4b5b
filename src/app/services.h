// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The outside services the game reaches (HTTP for network time, the age-verification and
// login services), set up on the host from the settings.
#pragma once

#include "app/settings.h"
#include "platform/host.h"

namespace fz::app {

void install_services(platform::Host& host, const Settings& settings);

}  // namespace fz::app
