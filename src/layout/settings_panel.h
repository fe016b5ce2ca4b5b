// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel (设置), opened from the top bar: one row a setting, each applied at once
// and kept in the choices file, and a line with the game's version and data folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "screen/zhuye.h"

namespace fz::layout {

struct SettingsPanel {
    struct Row {
        ui::Node* back = nullptr;
        ui::Node* value = nullptr;    // the label showing the setting
        std::vector<ui::Node*> keys;  // the one key that changes it, or − and +
    };
    ui::Node* open = nullptr;   // on the top bar
    ui::Node* panel = nullptr;  // the shade; a tap beside the card closes it
    ui::Node* about = nullptr;  // version and data folder
    ui::Node* close = nullptr;
    std::vector<Row> rows;
    // Rewrites every row's value from the settings as they are.
    void show_values() const;
};

// Builds the panel under `root` and its key on the top bar.
std::shared_ptr<SettingsPanel> build_settings_panel(ui::Node& root);

// Wires its keys, after the kept choices were read (set_up_comforts). `version` and
// `data_dir` make its last line.
void wire_settings_panel(const ScreenLayout& s, const std::string& version,
                         const std::string& data_dir);

// The hours of time away a start plays at most, as the panel steps through them.
const std::vector<int>& away_cap_steps();

}  // namespace fz::layout
