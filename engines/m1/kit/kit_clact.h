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

// The multi-cell sprite of species 1 (graphics entry 1 of archive 4): a
// 256 x 64 picture of colour pairs 0x21 (texel (1, 0) colour 5), colours
// 0x100 + i (rare 0x200 + i), two cells, cell animations 0 and 1 showing
// cells 0 and 1, one multi-cell of two nodes (node 0 at (8, -4) on cell
// animation 0, node 1 at (0, 0) on 1) and one looping sequence whose frame
// moves it by (-4, 0). Cell 0 is a 32 x 16 rectangle at (-16, 16) texels
// from s 0; cell 1 a 16 x 16 one at (1, -0.5) from s 32 over a 16 x 8
// overlay from s 48. Width 40, height 56, offsets 3 and 4, idle node 1,
// stop-cell flags 0x5A.
constexpr uint32_t kMcssSpecies = 1, kMcssChars = 22, kMcssCells = 24, kMcssCellAnims = 25, kMcssMultiCells = 26,
                   kMcssMultiCellAnims = 27, kMcssCellData = 28, kMcssPalette = 38, kMcssRarePalette = 39;
// The shadow palette (member 88 of archive 11): 16 colours 0x4210.
constexpr uint32_t kMcssShadowArchive = 11, kMcssShadowMember = 88;
constexpr uint16_t kMcssShadowColour = 0x4210;
void McssPictureMembers(std::vector<Bytes> &archive4);
// Species 29's female characters (member 583) hold data; species 1's (23)
// do not.
constexpr uint32_t kFemaleCharsMember = 583;
// Archive 7, the creature icons: species 1's icon (9, no female one at
// 10), species 29's with its female icon (65, 66), the eggs' (1307, 1309).
// Icon palettes: entry e is (e % 3) | (e % 5) << 4. Trainer types take
// sprite (type * 7) % 50 + 1. The spot shapes: spot i holds the points
// (8 + i, 8), (9 + i, 8) and (100, 100), then the end.
constexpr uint32_t kIconArchive = 7;
std::vector<Bytes> KitIconMembers();
void McssShadowMember(std::vector<Bytes> &archive11);

// The sprite units' tables, added to `tables`.
void SpriteTables(std::vector<Table> *tables);

} // namespace m1kit
