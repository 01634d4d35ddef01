// Engine M1's kit for the sprites: the cell actors' and the status icons'
// ROM tables, the sprite members of the 2D archive, the wireless icon's
// files in archive 0 and the set-up record the tests give the system.
#pragma once
#include <cstdint>
#include <vector>

#include "m1kit.h"

namespace m1kit {

// In archive 4 after the background members: cells (four cells of one
// 16 x 16 object at (-8, -8) on characters 0, 4, 8 and 12, the last with
// palette 1), animations (sequence 0 loops cells 0, 1, 2 for 2 frames each;
// sequence 1 plays cell 3 then cell 0 once; sequence 2 holds cell 1) and
// four 256-colour characters.
constexpr uint32_t kSpriteCells = 8, kSpriteAnims = 9, kSprite256Chars = 10;
constexpr uint32_t kSpriteCellCount = 4, kSprite256Bytes = 4 * 64;
// Archive 0's wireless icon files: its palette (member 1) and two
// character files of four 16 x 16 levels (members 2 and 4).
constexpr uint32_t kIconPalette = 1, kIconCharsOther = 2, kIconCharsPlain = 4, kIconCharBytes = 4 * 128;

Bytes KitSpriteMember(uint32_t member);  // the file as stored
Bytes KitIconMember(uint32_t member);
// Archive 0 whole.
std::vector<Bytes> KitIconArchive(uint32_t seed);
// The system's set-up for the tests (28 bytes): the main surface at (0, 0), the sub one at (0, 256),
// 64 object entries a screen from entry 0, 4 transfers, 4 slots of each
// kind, 16 reserved characters on the main screen.
Bytes KitClActSetup();

// The sprite units' tables, added to `tables`.
void SpriteTables(std::vector<Table> *tables);

} // namespace m1kit
