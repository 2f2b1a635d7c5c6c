#pragma once
#include "platform/Color.h"

namespace tess::content::palette {

// One look for every screen: deep navy panels, warm accent buttons, white type. Sizes are canvas
// units (the canvas is about 700 x 392 on a landscape phone).
inline const Color kBackground = Color::FromArgb(0xFF0E1A30);
inline const Color kBoardBackground = Color::FromArgb(0xFF101D36);
inline const Color kPanel = Color::FromArgb(0xFF1A2B4C);
inline const Color kPanelLight = Color::FromArgb(0xFF243A63);
inline const Color kAccent = Color::FromArgb(0xFFEE7B3A);
inline const Color kSecondary = Color::FromArgb(0xFF36568F);
inline const Color kText = Color::FromArgb(0xFFFFFFFF);
inline const Color kTextMuted = Color::FromArgb(0xFFA8B8D8);

inline constexpr float kHeroSize = 60;
inline constexpr float kTitleSize = 40;
inline constexpr float kButtonSize = 26;
inline constexpr float kBodySize = 18;
inline constexpr float kSmallSize = 14;

inline constexpr float kButtonRadius = 14;
inline constexpr float kPanelRadius = 18;

// The advert banner covers about this much of the canvas's bottom edge; nothing to tap goes there.
inline constexpr float kBannerReserve = 50;

// The board overlay's row of controls along the top edge (14 of margin, 38 of button, a little
// air): the board's camera keeps the play area below it.
inline constexpr float kTopControlsReserve = 58;

// The canvas size the layouts are drawn for.
inline constexpr float kCanvasWidth = 700;
inline constexpr float kCanvasHeight = 392;
// And for a tall screen: a phone held upright keeps about 315 to 395 units across.
inline constexpr float kTallCanvasWidth = 320;
inline constexpr float kTallCanvasHeight = 700;
// A phone's screen is some 110 to 150 mm high, so upright a unit is at least about 0.16 mm:
// the tall layouts keep controls at 52 units or more and text at 14 units or more (over 8 and
// 2.2 mm on the smallest).

} // namespace tess::content::palette
