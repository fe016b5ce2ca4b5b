// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A booted game with a plain save, and short ways to set the bag and counts, read the
// screen, the floating messages and the file.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "gear/wupin.h"
#include "gear/zhuangbei.h"
#include "screen/zhuye.h"
#include "state/globe.h"
#include "state/numtext.h"

namespace fz::test {

struct PieceSpec {
    int zid;
    int level;
    std::string jy = "0";
};

class GearTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        settings.encrypt = false;
        boot();
        quiet();
    }

    dang& rec() { return globe::cundang_data; }

    // Replaces the bag; names come from the catalogue as the game would copy them.
    void set_bag(const std::vector<PieceSpec>& pieces) {
        rec().zhuangbei_sz.clear();
        for (const auto& p : pieces)
            rec().zhuangbei_sz.push_back(
                class_zb{itext(p.zid), itext(p.level),
                         zhuangbei::zhuangbei_gouzao_sz.at(static_cast<size_t>(p.zid)).name, p.jy});
        refresh();
    }
    void set_count(int wid, int n) {
        rec().wp_sz.at(static_cast<size_t>(wid)) = itext(n);
        refresh();
    }
    int count(int wid) { return to_i(rec().wp_sz.at(static_cast<size_t>(wid))); }

    // (zid, level) of every bag piece in order.
    std::vector<std::pair<std::string, std::string>> bag() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& p : rec().zhuangbei_sz) out.emplace_back(p.zid, p.level);
        return out;
    }

    void refresh() {
        zhuangbei::zhuangbei_dis();
        wupin::wupin_dis();
        zhuye::juese_xinxi(zhuye::chushihua_juese());
    }

    // The console's reply for a label, unquoted.
    std::string text(const std::string& path) {
        std::string reply = cmd("text " + path);
        auto j = nlohmann::json::parse(reply, nullptr, false);
        if (!j.is_string()) return reply;
        return j.get<std::string>();
    }
    std::string click(const std::string& path) { return cmd("click " + path); }

    // Visible floating messages, in pool order.
    std::vector<std::string> messages() {
        return nlohmann::json::parse(cmd("messages")).get<std::vector<std::string>>();
    }
    // Visible messages with the height they were shown at (no tick has moved them).
    std::vector<std::pair<std::string, float>> messages_at() {
        std::vector<std::pair<std::string, float>> out;
        for (Node* m : globe::texts_list)
            if (m->alpha() == 1.0f) out.emplace_back(m->labels().at(1)->text(), m->pos().y);
        return out;
    }
    // Lets every visible message expire, as enough ticks would.
    void quiet() {
        for (Node* m : globe::texts_list) globe::CanvasGroup_Transform_dis(m, 0);
    }

    std::string save_path() { return dir.path + "/cundang.json"; }
    // Removes the save file, so that whether the next step saves shows in its existence.
    void forget_file() { std::filesystem::remove(save_path()); }
    bool file_written() { return std::filesystem::exists(save_path()); }
    dang file_record() {
        std::ifstream in(save_path(), std::ios::binary);
        return from_text(std::string(std::istreambuf_iterator<char>(in), {}));
    }
};

}  // namespace fz::test
