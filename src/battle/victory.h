// SPDX-FileCopyrightText: 2026 The fangzhi developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Victory processing after the character's hit fells an enemy, and the colours of the
// combat numbers battles show.
#pragma once

#include "platform/ui.h"

namespace fz {

// Gain green, reflection grey, critical red, white and reward blue of the combat numbers.
inline constexpr ui::Color kGainGreen{0.26666668f, 0.59607846f, 0.30980393f, 1};
inline constexpr ui::Color kReflectGrey{0.29411766f, 0.29411766f, 0.29411766f, 1};
inline constexpr ui::Color kCriticalRed{0.87058824f, 0.23921569f, 0.23921569f, 1};
inline constexpr ui::Color kWhite{1, 1, 1, 1};
inline constexpr ui::Color kRewardBlue{0.40392157f, 0.5294118f, 0.70980394f, 1};

// The character on `hero_card` felled the enemy at index wz of the enemy side: pay the
// rewards of the fight's map, or settle a boss, and save.
void victory_rewards(ui::Node* hero_card, int wz);

}  // namespace fz
