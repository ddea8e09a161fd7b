/*
 * Gives the screens one set of compile-time colours; as inline constexpr values they share a
 * single definition across all including files.
 */
#pragma once
// The interface's shared colours.
#include "engine/Math.h"

namespace Theme {
inline constexpr engine::Color SkyTop = engine::Color::FromHex(0x5b8def);
inline constexpr engine::Color SkyBottom = engine::Color::FromHex(0x9fd3f5);
inline constexpr engine::Color Accent = engine::Color::FromHex(0xff8a3d);
inline constexpr engine::Color AccentDark = engine::Color::FromHex(0xd9652a);
inline constexpr engine::Color Panel = engine::Color::FromHex(0xfff7ec);
inline constexpr engine::Color PanelEdge = engine::Color::FromHex(0xd9c7b0);
inline constexpr engine::Color TextDark = engine::Color::FromHex(0x3b3054);
// White at nine tenths opacity, so a little of the background tints it.
inline constexpr engine::Color TextSoft = engine::Color(1, 1, 1, 0.9f);
}  // namespace Theme
