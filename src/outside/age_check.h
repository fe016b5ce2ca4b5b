// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The age check and the optional platform login flow, started by the main screen at start-up.
#pragma once

#include <functional>

namespace fz::outside {

// Starts the age verification; its answer writes the result label or shows the cover.
void start_age_check();
// Starts the login flow; `then` runs once the profile is fetched (the main screen starts the
// age check there).
void start_login(const std::function<void()>& then);

}  // namespace fz::outside
