// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The console's `boxes` reply as the screen tests read it: one rectangle per drawn text,
// card part and panel, in pixels, top-left origin.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fz::test {

// Stored as two corners with y growing downward. A null path or text in the reply stays unset
// here, which is not the same as an empty string.
struct Box {
    std::string kind;
    std::optional<std::string> path, text;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int px = 0;
    // Strict, so boxes that only touch do not overlap: 0 to 10 and 10 to 20 are apart.
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // Shared edges are allowed here, so a box is inside itself.
    bool inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
    // The right and bottom edges are excluded, so a centre on the border of two neighbours belongs
    // to one of them only.
    bool holds_centre_of(const Box& o) const {
        float cx = (o.x0 + o.x1) / 2, cy = (o.y0 + o.y1) / 2;
        return cx >= x0 && cx < x1 && cy >= y0 && cy < y1;
    }
    float area() const { return (x1 - x0) * (y1 - y0); }
    bool is_text() const { return text.has_value(); }
    std::string str() const {
        std::ostringstream s;
        s << kind << " \"" << text.value_or("") << "\" [" << x0 << "," << y0 << " " << x1 - x0
          << "x" << y1 - y0 << "]";
        return s.str();
    }
};

// Keeps the reply's order. Malformed JSON or a missing key throws, and a null px leaves 0.
inline std::vector<Box> parse_boxes(const std::string& reply) {
    std::vector<Box> out;
    for (const auto& e : nlohmann::json::parse(reply)) {
        Box b;
        b.kind = e.at("kind").get<std::string>();
        if (!e.at("path").is_null()) b.path = e.at("path").get<std::string>();
        if (!e.at("text").is_null()) b.text = e.at("text").get<std::string>();
        b.x0 = e.at("x").get<float>();
        b.y0 = e.at("y").get<float>();
        b.x1 = b.x0 + e.at("w").get<float>();
        b.y1 = b.y0 + e.at("h").get<float>();
        if (!e.at("px").is_null()) b.px = e.at("px").get<int>();
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace fz::test
