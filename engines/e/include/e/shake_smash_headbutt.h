// The field tasks behind three script commands: shaking a fruit tree,
// smashing a rock (a creature or a find) and headbutting a tree.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;

enum : u32 {
  SKABRUBEL_JUMP_STEPS = 16,
  ROCK_SMASH_ITEM_ROWS = 8,
  ROCK_SMASH_RECORD_ARCHIVE = 255,
  HEADBUTT_ARCHIVE = 254,
  HEADBUTT_HEADER_SIZE = 76,
  HEADBUTT_TABLE_SIZE = 24,
  HEADBUTT_TREE_SIZE = 24,
  RARE_TREE_DIGITS = 10,
};

// The fruit's height step per bounce, in whole units.
extern s8 sSkabrubelJumpDy[SKABRUBEL_JUMP_STEPS];
extern u16 sRockSmashItems_Default[ROCK_SMASH_ITEM_ROWS];
extern u16 sRockSmashItems_RuinsOfFlipri_VAZ[ROCK_SMASH_ITEM_ROWS];
extern u16 sRockSmashItems_RuinsOfFlipri_KYV[ROCK_SMASH_ITEM_ROWS];
extern u16 sRockSmashItems_CliffCave_VAZ[ROCK_SMASH_ITEM_ROWS];
extern u16 sRockSmashItems_CliffCave_KYV[ROCK_SMASH_ITEM_ROWS];
// A regular tree's type (0 plain, 1 rare) by the trainer id's last digit,
// for maps of one to four regular trees and of five or more.
extern u8 sRareTreeLUT_1[RARE_TREE_DIGITS];
extern u8 sRareTreeLUT_2[RARE_TREE_DIGITS][2];
extern u8 sRareTreeLUT_3[RARE_TREE_DIGITS][3];
extern u8 sRareTreeLUT_4[RARE_TREE_DIGITS][4];
extern u8 sRareTreeLUT_5Plus[RARE_TREE_DIGITS][5];

// Each starts its task as a sub-task of the field's running task.
void FieldSystem_AnimSkabrubelTree(FieldSystem *fs, MapObject *tree, u16 *result);
void FieldSystem_RockSmashItemCheck(FieldSystem *fs, u8 companion, u16 *found, u16 *item);
void FieldSystem_TryHeadbuttEncounter(FieldSystem *fs, u16 *result);

// The item a find gives on a map of table `kind` for a draw of `draw`
// (0-99) with the lead's `ability`; 0 for an unknown kind.
u16 RockSmash_ItemForDraw(u32 kind, u32 draw, u32 ability);
// The type (0, 1 or 2) of the tree at tile (x, z) in a map's headbutt data
// of `size` bytes for trainer-id digit `digit`; -1 when no tree stands there.
s32 Headbutt_TreeTypeAt(const u8 *data, u32 size, s32 x, s32 z, u32 digit);

} // namespace QZ_NS
