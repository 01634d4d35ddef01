// Engine M2's kit: the values the negotiation's tests read back.
#pragma once
#include <cstdint>

namespace m2kit {

constexpr uint8_t kQxtNegoRowTop = 16;              // the first visible row's touch area starts here
constexpr uint16_t kQxtNegoFlaggedMorvane = 25;     // message file 101: the name a flagged partner gets
constexpr uint16_t kQxtNegoFlaggedLunvane = 24;
// The two blinks' first colours: the touch screen's layer palette line 14,
// the top screen's line 15.
constexpr uint16_t kQxtNegoBlinkTouchFirst = 224;
constexpr uint16_t kQxtNegoBlinkTopFirst = 240;
// The friend list's row patterns: member of archive 144, the row frame's
// first line and tile, the blank row's first line and its tile.
constexpr uint16_t kQxtNegoListPatternFile = 21;
constexpr uint16_t kQxtNegoRowFrameLine = 0;
constexpr uint16_t kQxtNegoBlankRowLine = 6;
constexpr uint16_t kQxtNegoRowFrameTile = 0x10;
constexpr uint16_t kQxtNegoBlankRowTile = 0x20;

} // namespace m2kit
