// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the achievements panel sits and how it looks, and its button on the statistics panel.
#pragma once

#include "platform/ui.h"
#include "screen/chengjiu_panel.h"
#include "screen/offline.h"

namespace fz::layout {

// Builds it under `root`, above the statistics panel, with its key on that panel's title row.
ChengjiuControls build_chengjiu_panel(ui::Node& root, const OfflineControls& offline);

}  // namespace fz::layout
