// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The time-away panels and the statistics panel with its button on the main screen.
#pragma once

#include "platform/ui.h"
#include "screen/zhuye.h"

namespace fz::layout {

// Builds them under `root`, above everything else, and the statistics button on the
// character panel's title row (a spot nothing else uses).
OfflineControls build_offline_panels(ui::Node& root);

}  // namespace fz::layout
