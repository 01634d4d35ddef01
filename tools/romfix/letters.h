// A small legible bitmap face the fixture builder draws into the kits'
// fonts, so their screens can be read.
#pragma once

#include <cstdint>

namespace romfix {

constexpr int kLetterWidth = 4, kLetterHeight = 9;
// Whether pixel (x, y) of ASCII character `code` is inked; 0x7F is a box
// for characters the face lacks. Outside the character: false.
bool LetterInk(uint32_t code, int x, int y);
// The pixel with its shadow: 1 ink, 2 shadow (right of and below the
// ink), 0 nothing. x may reach kLetterWidth and y kLetterHeight.
uint8_t LetterPixel(uint32_t code, int x, int y);

} // namespace romfix
