// Three field tasks the scripts start when the player works on the world:
// a fruit tree shaken (the player shakes, the tree wobbles, its fruit drops
// and bounces towards him), a rock smashed (a wild creature, or now and
// then a find) and a tree headbutted (a creature from the map's trees).
// The maps' rock and tree data come from the ROM and are read inside
// their members only. Beside them the savings window's three commands.
#include "e/shake_smash_headbutt.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/encounter.h"
#include "e/field_anim_manager.h"
#include "e/field_marks.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/math_util.h"
#include "e/movement_command.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/rom_table.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/save_data.h"
#include "e/skabrubel_trees.h"
#include "e/sound_effects.h"
#include "e/value_windows.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/walking_companion.h"
#include "e/wild_encounter.h"

namespace QZ_NS {

// Runs three script-started field tasks: shaking a fruit tree, smashing a rock and headbutting a
// tree. Each entry method allocates a work block and hands it to Start, which calls the task on
// the running field task; from then on the task side owns the block and frees it. Answers go back
// through u16 addresses kept in the block. The rock and headbutt tasks first look for a wild
// battle and start it on their own task. The savings window commands share one window pointer in
// the script's environment.
QZ_MACHDATA s8 sSkabrubelJumpDy[SKABRUBEL_JUMP_STEPS];
VAZ_ROM_TABLE("shake_smash_headbutt_sSkabrubelJumpDy", sSkabrubelJumpDy, "s8")
QZ_MACHDATA u16 sRockSmashItems_Default[ROCK_SMASH_ITEM_ROWS];
VAZ_ROM_TABLE("shake_smash_headbutt_sRockSmashItems_Default", sRockSmashItems_Default, "u16")
QZ_MACHDATA u16 sRockSmashItems_RuinsOfFlipri_VAZ[ROCK_SMASH_ITEM_ROWS];
VAZ_ROM_TABLE("shake_smash_headbutt_sRockSmashItems_RuinsOfFlipri_VAZ", sRockSmashItems_RuinsOfFlipri_VAZ, "u16")
QZ_MACHDATA u16 sRockSmashItems_RuinsOfFlipri_KYV[ROCK_SMASH_ITEM_ROWS];
VAZ_ROM_TABLE("shake_smash_headbutt_sRockSmashItems_RuinsOfFlipri_KYV", sRockSmashItems_RuinsOfFlipri_KYV, "u16")
QZ_MACHDATA u16 sRockSmashItems_CliffCave_VAZ[ROCK_SMASH_ITEM_ROWS];
VAZ_ROM_TABLE("shake_smash_headbutt_sRockSmashItems_CliffCave_VAZ", sRockSmashItems_CliffCave_VAZ, "u16")
QZ_MACHDATA u16 sRockSmashItems_CliffCave_KYV[ROCK_SMASH_ITEM_ROWS];
VAZ_ROM_TABLE("shake_smash_headbutt_sRockSmashItems_CliffCave_KYV", sRockSmashItems_CliffCave_KYV, "u16")
QZ_MACHDATA u8 sRareTreeLUT_1[RARE_TREE_DIGITS];
VAZ_ROM_TABLE("shake_smash_headbutt_sRareTreeLUT_1", sRareTreeLUT_1, "u8")
QZ_MACHDATA u8 sRareTreeLUT_2[RARE_TREE_DIGITS][2];
VAZ_ROM_TABLE("shake_smash_headbutt_sRareTreeLUT_2", sRareTreeLUT_2, "u8")
QZ_MACHDATA u8 sRareTreeLUT_3[RARE_TREE_DIGITS][3];
VAZ_ROM_TABLE("shake_smash_headbutt_sRareTreeLUT_3", sRareTreeLUT_3, "u8")
QZ_MACHDATA u8 sRareTreeLUT_4[RARE_TREE_DIGITS][4];
VAZ_ROM_TABLE("shake_smash_headbutt_sRareTreeLUT_4", sRareTreeLUT_4, "u8")
QZ_MACHDATA u8 sRareTreeLUT_5Plus[RARE_TREE_DIGITS][5];
VAZ_ROM_TABLE("shake_smash_headbutt_sRareTreeLUT_5Plus", sRareTreeLUT_5Plus, "u8")

namespace {

constexpr u32 HEAP_TREE = 32, HEAP_TASK = 11;
constexpr u32 SPRITE_BARE_TREE = 262, SPRITE_FRUIT_BASE = 269;
constexpr u16 SE_SHAKE = 2303, SE_FRUIT_DROP = 2277;
constexpr u32 TRANSITION_SHAKE = 0x2000;
constexpr u32 FRUIT_OBJECT_ID = 252;
constexpr u32 FRUIT_FLAGS_SET = 0x2400, FRUIT_FLAGS_CLEAR = 0x180;
// Positions are fixed point with 0x1000 as one unit, so the fruit is raised by 12 units.
constexpr FX_fx32 FRUIT_RAISE = 0xC000, ONE = 0x1000;
constexpr u16 SHAKE_WAIT = 16, SHAKES = 1, DROP_WAIT = 8;
constexpr s32 PLAYER_SHAKE_FRAMES = 24;
constexpr u32 EGG_ABILITY = 123;
constexpr u32 ABILITY_BONUS[3] = {21, 42, 51}, ABILITY_ROW_SHIFT[2] = {32, 105};
constexpr u32 ROCK_TABLE_KINDS = 3;
// Exclusive upper bounds for a draw of 0 to 99: 24 falls in row 0, 25 in row 1 and 99 in row 7.
// They must keep rising and end at 100.
constexpr u8 ROW_BOUNDS[ROCK_SMASH_ITEM_ROWS] = {25, 45, 55, 65, 75, 85, 95, 100};

void Say(const char *what) { std::fprintf(stderr, "qzport: vaz: %s\n", what); }

u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
s16 ReadS16(const u8 *p) { return (s16)Read16(p); }

// ---------------------------------------------------------------- the fruit tree

struct TreeShakeWork {
  s32 state;
  MapObject *fruit;
  MapObject *tree;
  s32 shakeSteps;
  // The fruit's step for each run of the bounce; both stay 0 until the player's facing is read in
  // state 3.
  FX_fx32 dx, dz;
  u16 wait;
  u8 shakes;
  u16 *result;
  s32 bounce;
};

void Put(u16 *var, u16 value) {
  if (var) *var = value;
}

// Waits until the player can take a movement, switches the avatar to the shaking look, holds it,
// then puts back the look that belongs to the avatar's state. The counter is a heap block of its
// own, which the last step frees.
BOOL Task_PlayerShake(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *counter = static_cast<s32 *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  PlayerAvatar *avatar = fs->playerAvatar;
  MapObject *player = PlayerAvatar_GetMapObjectConst(avatar);
  switch (*state) {
  case 0:
    MapObject_UnpauseMovement(player);
    *state = 1;
    break;
  case 1:
    if (!MapObject_AreBitsSetForMovementScriptInit(player)) break;
    MapObject_ClearHeldMovement(player);
    Field_PlayerAvatar_OrrTransitionFlags(avatar, TRANSITION_SHAKE);
    Field_PlayerAvatar_ApplyTransitionFlags(avatar);
    MapObject_SetAnimCode(player, 0);
    *counter = 0;
    *state = 2;
    break;
  case 2:
    // The counter goes up on each run, even while the movement is unfinished, so the shake ends on
    // the 25th run at the earliest.
    if (++*counter <= PLAYER_SHAKE_FRAMES || !MapObject_AreBitsSetForMovementScriptInit(player)) break;
    MapObject_ClearHeldMovement(player);
    Field_PlayerAvatar_OrrTransitionFlags(avatar, PlayerAvatar_GetTransitionBits((u32)PlayerAvatar_GetState(avatar)));
    Field_PlayerAvatar_ApplyTransitionFlags(avatar);
    *state = 3;
    break;
  default:
    MapObject_PauseMovement(player);
    Heap_Free(counter);
    return TRUE;
  }
  return FALSE;
}

// The fruit, hidden until it bounces, on the tile in front of the player.
MapObject *NewFruit(FieldSystem *fs, u32 kind) {
  PlayerAvatar *avatar = fs->playerAvatar;
  const s32 facing = (s32)PlayerAvatar_GetFacingDirection(avatar);
  const s32 x = PlayerAvatar_GetXCoord(avatar) + GetDeltaXByFacingDirection(facing);
  const s32 z = PlayerAvatar_GetZCoord(avatar) + GetDeltaYByFacingDirection(facing);
  MapObject *fruit = MapObject_Create(fs->mapObjectManager, x, z, 0, SPRITE_FRUIT_BASE + kind, 0,
                                      (u32)fs->location->mapId);
  if (!fruit) {
    QJX_AssertFail();
    Say("the fruit tree's fruit could not be made; it drops nothing");
    return nullptr;
  }
  MapObject_SetID(fruit, FRUIT_OBJECT_ID);
  MapObject_SetType(fruit, 0);
  MapObject_SetEventFlag(fruit, 0);
  MapObject_SetXRange(fruit, -1);
  MapObject_SetYRange(fruit, -1);
  MapObject_SetFlagsBits(fruit, FRUIT_FLAGS_SET);
  MapObject_ClearFlagsBits(fruit, FRUIT_FLAGS_CLEAR);
  MapObject_SetFlag29(fruit, TRUE);
  MapObject_SetVisible(fruit, 1);
  VEC_Vec at = *MapObject_GetPositionVector(fruit);
  at.y += FRUIT_RAISE;
  MapObject_SetPositionVector(fruit, &at);
  return fruit;
}

// A tree without fruit answers 0 and the task ends.
bool FruitLeft(FieldSystem *fs, TreeShakeWork *w) {
  if (FieldSystem_SkabrubelTreeObjectHasFruit(fs, w->tree)) return true;
  Put(w->result, 0);
  w->state = 10;
  return false;
}

// Walks through the states in order, except that 6 is not used. States 0 to 2 shake the tree and
// pick the fruit, 3 to 7 prepare the drop and turn the tree bare, and 8 and 9 drop and bounce the
// fruit. State 10 has no case of its own and lands in the default, which frees the work.
BOOL Task_ShakeSkabrubelTree(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<TreeShakeWork *>(TaskManager_GetEnvironment(task));
  switch (w->state) {
  case 0:
    if (!FruitLeft(fs, w)) break;
    {
      // Without room for its counter the player doesn't shake; the tree does.
      if (auto *counter = static_cast<s32 *>(Heap_AllocAtEnd(HEAP_TASK, sizeof(s32)))) {
        *counter = 0;
        TaskManager_Call(task, Task_PlayerShake, counter);
      }
    }
    w->state = 1;
    break;
  case 1:
    MapObject_UnpauseMovement(w->tree);
    MapObject_SetAnimCode(w->tree, 1);
    w->shakes = 0;
    w->wait = SHAKE_WAIT;
    PlaySE(SE_SHAKE);
    w->state = 2;
    break;
  case 2:
    // Each 16 runs count one shake, and the state holds while the count is at most 1, so the tree
    // wobbles for 32 runs.
    if (--w->wait == 0) w->shakes++, w->wait = SHAKE_WAIT;
    if (w->shakes <= SHAKES) break;
    MapObject_SetAnimCode(w->tree, 0);
    MapObject_PauseMovement(w->tree);
    // Asked again because the shake took many runs; the pick and the answer 1 must not happen for
    // a tree that has become empty meanwhile.
    if (!FruitLeft(fs, w)) break;
    FieldSystem_SkabrubelTree_Pick(fs, w->tree);
    Put(w->result, 1);
    w->state = 3;
    break;
  case 3:
    // The fruit moves against the player's facing, which is towards him: facing north, z grows by
    // one unit a run.
    switch (PlayerAvatar_GetFacingDirection(fs->playerAvatar)) {
    case DIR_NORTH: w->dz = ONE; break;
    case DIR_SOUTH: w->dz = -ONE; break;
    case DIR_WEST: w->dx = ONE; break;
    default: w->dx = -ONE; break;
    }
    w->state = 4;
    break;
  case 4: {
    // This runs after the pick in state 2, so the drop depends on the tree still answering with
    // its kind once it has been picked.
    const u32 kind = FieldSystem_SkabrubelTree_TryGetSkabrubel(fs, w->tree);
    if (kind < 1) {
      // The fruit was taken but its kind is unknown: the tree goes bare and
      // nothing drops.
      QJX_AssertFail();
      Say("a fruit tree with fruit of kind 0; no fruit drops");
    } else {
      w->fruit = NewFruit(fs, kind);
    }
    w->state = 5;
    break;
  }
  case 5:
    if (w->fruit && ov01_021FA2D4(w->fruit)) break;
    ov01_021FA930(w->tree, SPRITE_BARE_TREE);
    w->state = 7;
    break;
  case 7:
    if (ov01_021FA2D4(w->tree)) break;
    w->wait = DROP_WAIT;
    MapObject_SetAnimCode(w->tree, 2);
    MapObject_UnpauseMovement(w->tree);
    w->state = 8;
    break;
  case 8:
    if (--w->wait != 0) break;
    // State 9 uses the fruit without a test, so a drop that could not be made has to leave here.
    if (!w->fruit) {
      MapObject_SetAnimCode(w->tree, 0);
      w->state = 10;
      break;
    }
    MapObject_SetVisible(w->fruit, 0);
    w->bounce = 0;
    PlaySE(SE_FRUIT_DROP);
    w->state = 9;
    break;
  case 9: {
    VEC_Vec at = *MapObject_GetPositionVector(w->fruit);
    // The table holds whole units, scaled here to fixed point; an entry of 2 raises the fruit by
    // 0x2000. The changes add up, as each starts from the current position.
    at.y += sSkabrubelJumpDy[w->bounce] * ONE;
    at.x += w->dx, at.z += w->dz;
    MapObject_SetPositionVector(w->fruit, &at);
    if (++w->bounce < (s32)SKABRUBEL_JUMP_STEPS) break;
    MapObject_Remove(w->fruit);
    w->fruit = nullptr;
    MapObject_SetAnimCode(w->tree, 0);
    w->state = 10;
    break;
  }
  default:
    MapObject_PauseMovement(w->tree);
    Heap_Free(w);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the smashed rock

struct RockSmashWork {
  u32 companion;
  u32 ability;
  u16 *found;
  u16 *item;
  u16 chance;
  u16 kind;
  FieldAnimManager *mark;
};

// The map's record: no member, or a short one, finds nothing.
void ReadRockRecord(u32 mapId, RockSmashWork *w) {
  w->chance = w->kind = 0;
  if (GetVarcMemberSizeByIdPair(ROCK_SMASH_RECORD_ARCHIVE, mapId) < 4) return;
  u8 record[4] = {};
  ReadFromVarcMemberByIdPair(record, ROCK_SMASH_RECORD_ARCHIVE, mapId, 0, sizeof record);
  // Two little-endian numbers, the chance in percent and then the item table: bytes 30, 0, 1, 0
  // mean a 30 percent chance from table 1.
  w->chance = Read16(record), w->kind = Read16(record + 2);
}

bool In(u32 value, const u32 *list, u32 n) {
  for (u32 i = 0; i < n; i++)
    if (list[i] == value) return true;
  return false;
}

// Decides whether there is a find, but not which. The map's record is loaded into the work first,
// since the kind is needed again later. A chance of 0 ends before the draw and takes no random
// number. The lead's ability stays in the work for Task_RockSmashItem.
bool ItemFound(FieldSystem *fs, RockSmashWork *w) {
  ReadRockRecord((u32)fs->location->mapId, w);
  if (w->chance == 0) return false;
  if (w->kind >= ROCK_TABLE_KINDS) {
    QJX_AssertFail();
    Say("a map's rock-smash record names an unknown item table; no find");
    return false;
  }
  Vren *lead = Party_GetVrenByIndex(SaveArray_Party_Get(fs->saveData), 0);
  // An egg counts as having ability 123, which is in neither list here, so it raises no chance and
  // shifts no row.
  w->ability = !lead ? 0 : GetVrenData(lead, VREN_IS_EGG, nullptr) ? EGG_ABILITY : GetVrenData(lead, VREN_ABILITY, nullptr);
  u32 chance = w->chance;
  // The two bonuses add up: a map chance of 20 with a listed ability and the companion becomes 30,
  // so draws 0 to 29 find something.
  if (In(w->ability, ABILITY_BONUS, 3)) chance += 5;
  if (w->companion) chance += 5;
  if (chance > 100) chance = 100;
  return LCRandom() % 100 < chance;
}

// Shows a mark over the finder, waits for it to end, then writes the answers. The item comes from
// a second draw, separate from the one that decided there was a find.
BOOL Task_RockSmashItem(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<RockSmashWork *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0: {
    MapObject *finder = w->companion ? FollowVren_GetMapObject(fs) : nullptr;
    if (!finder) finder = PlayerAvatar_GetMapObjectConst(fs->playerAvatar);
    w->mark = ov01_02200540(finder, 0, 1);
    *state = 1;
    return FALSE;
  }
  case 1:
    if (!ov01_022003F4(w->mark)) return FALSE;
    if (w->mark) FieldAnimManager_Finish(w->mark);
    w->mark = nullptr;
    *state = 2;
    return FALSE;
  default: {
    const u16 item = RockSmash_ItemForDraw(w->kind, LCRandom() % 100, w->ability);
    Put(w->found, 1);
    Put(w->item, item);
    Heap_Free(w);
    return TRUE;
  }
  }
}

// The wild encounter is tried first, and a battle rules out an item. With neither, the answers
// stay at the 0 that FieldSystem_RockSmashItemCheck wrote before the task began.
BOOL Task_RockSmash(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<RockSmashWork *>(TaskManager_GetEnvironment(task));
  BattleSetup *setup = nullptr;
  if (FieldSystem_PerformRockSmashEncounterCheck(fs, &setup)) {
    Put(w->found, 0), Put(w->item, 0);
    // The work is done with before the battle starts on this same task; FALSE is answered because
    // the task has not finished.
    Heap_Free(w);
    FieldSystem_StartForcedWildBattle(fs, task, setup);
    return FALSE;
  }
  if (ItemFound(fs, w)) {
    // The work goes along with the jump, so Task_RockSmashItem frees it.
    TaskManager_Jump(task, Task_RockSmashItem, w);
    return FALSE;
  }
  Heap_Free(w);
  return TRUE;
}

// ---------------------------------------------------------------- the headbutted tree

struct HeadbuttWork {
  u16 *result;
};

// Each count of regular trees has its own table, indexed by the ID digit and the tree's place.
// From five trees on the columns repeat, so tree 7 reads column 2. With one tree the digit alone
// decides.
u32 RegularTreeType(u32 regular, u32 tree, u32 digit) {
  switch (regular) {
  case 1: return sRareTreeLUT_1[digit];
  case 2: return sRareTreeLUT_2[digit][tree];
  case 3: return sRareTreeLUT_3[digit][tree];
  case 4: return sRareTreeLUT_4[digit][tree];
  default: return sRareTreeLUT_5Plus[digit][tree % 5];
  }
}

// The tile the blow lands on: in front of the player, or in front of the
// walking companion when it stands there.
void TargetTile(FieldSystem *fs, s32 *x, s32 *z) {
  PlayerAvatar *avatar = fs->playerAvatar;
  const s32 facing = (s32)PlayerAvatar_GetFacingDirection(avatar);
  *x = PlayerAvatar_GetXCoord(avatar) + GetDeltaXByFacingDirection(facing);
  *z = PlayerAvatar_GetZCoord(avatar) + GetDeltaYByFacingDirection(facing);
  if (!FollowVren_IsActive(fs)) return;
  MapObject *companion = FollowVren_GetMapObject(fs);
  // The companion passes the blow on only when it stands exactly on that tile; the target then
  // lies one tile further, in the companion's own facing.
  if (!companion || MapObject_GetXCoord(companion) != *x || MapObject_GetZCoord(companion) != *z) return;
  const s32 its = MapObject_GetFacingDirection(companion);
  *x += GetDeltaXByFacingDirection(its), *z += GetDeltaYByFacingDirection(its);
}

// Finds the struck tile, matches it against the map's trees and tries an encounter from the table
// of the tree's type. A map without data, or a tile without a tree, gives type -1 and the answer
// 0.
BOOL Task_Headbutt(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<HeadbuttWork *>(TaskManager_GetEnvironment(task));
  const u32 map = (u32)fs->location->mapId;
  const u32 size = GetVarcMemberSizeByIdPair(HEADBUTT_ARCHIVE, map);
  u8 *data = size ? static_cast<u8 *>(AllocAtEndAndReadWholeVarcMemberByIdPair(HEADBUTT_ARCHIVE, map, HEAP_TASK)) : nullptr;
  s32 x = 0, z = 0;
  TargetTile(fs, &x, &z);
  const u32 digit = PlayerProfile_GetTrainerID(Save_PlayerData_GetProfile(fs->saveData)) % 10;
  const s32 type = data ? Headbutt_TreeTypeAt(data, size, x, z, digit) : -1;
  BattleSetup *setup = nullptr;
  bool battle = false;
  if (type >= 0) {
    HeadbuttSlot slots[HEADBUTT_TABLE_SIZE / sizeof(HeadbuttSlot)];
    // The three tables follow the two counts at the front, one for each type. A type of 0 or more
    // means Headbutt_TreeTypeAt has already found the member at least as long as the header.
    const u8 *table = data + 4 + HEADBUTT_TABLE_SIZE * (u32)type;
    for (u32 i = 0; i < HEADBUTT_TABLE_SIZE / sizeof(HeadbuttSlot); i++)
      slots[i] = {Read16(table + 4 * i), table[4 * i + 2], table[4 * i + 3]};
    battle = FieldSystem_PerformHeadbuttEncounterCheck(fs, &setup, slots);
  }
  // The slots were copied out above, so the encounter's data no longer depends on this block.
  if (data) Heap_Free(data);
  if (battle) {
    Put(w->result, 1);
    Heap_Free(w);
    FieldSystem_StartForcedWildBattle(fs, task, setup);
    return FALSE;
  }
  Put(w->result, 0);
  Heap_Free(w);
  return TRUE;
}

// The sub-task goes on the running field task; with none there is nothing
// to hang it on and the work is given back.
bool Start(FieldSystem *fs, TaskFunc func, void *work) {
  if (fs->task) {
    TaskManager_Call(fs->task, func, work);
    return true;
  }
  QJX_AssertFail();
  Say("a tree or rock task started with no field task running; nothing happens");
  Heap_Free(work);
  return false;
}

// No room for a task's work: its answers stay 0 and nothing starts.
void NoRoom(u16 *a, u16 *b) {
  QJX_AssertFail();
  Say("no room for a tree or rock task; nothing happens");
  Put(a, 0), Put(b, 0);
}

} // namespace

// Picks the row by the first bound above the draw, then the table by kind and, for kinds 1 and 2,
// by game edition. A draw of 50 gives row 2, or row 3 with ability 32 or 105. An unknown kind
// answers 0.
u16 RockSmash_ItemForDraw(u32 kind, u32 draw, u32 ability) {
  u32 row = 0;
  while (row + 1 < ROCK_SMASH_ITEM_ROWS && draw >= ROW_BOUNDS[row]) row++;
  // The shift stops at the last row, so the index stays inside the table.
  if (In(ability, ABILITY_ROW_SHIFT, 2) && row < ROCK_SMASH_ITEM_ROWS - 1) row++;
  const bool emberoak = gGameVersion == GAME_VERSION_EMBEROAK;
  switch (kind) {
  case 0: return sRockSmashItems_Default[row];
  case 1: return (emberoak ? sRockSmashItems_RuinsOfFlipri_VAZ : sRockSmashItems_RuinsOfFlipri_KYV)[row];
  case 2: return (emberoak ? sRockSmashItems_CliffCave_VAZ : sRockSmashItems_CliffCave_KYV)[row];
  default: return 0;
  }
}

// Answers 0 or 1 for a regular tree, 2 for a special one and -1 for none. Each tree is six x and z
// pairs of 4 bytes, regular trees first. With 2 regular trees, pair 7 belongs to regular tree 1
// and pair 12 begins the special ones.
s32 Headbutt_TreeTypeAt(const u8 *data, u32 size, s32 x, s32 z, u32 digit) {
  if (!data || size < HEADBUTT_HEADER_SIZE) return -1;
  u32 regular = Read16(data), special = Read16(data + 2);
  if (regular == 0 && special == 0) return -1;
  // Trees past the member's end are not there.
  const u32 room = (size - HEADBUTT_HEADER_SIZE) / HEADBUTT_TREE_SIZE;
  if (regular + special > room) {
    Say("a map's headbutt trees run past their member; the trees past it are left out");
    // Regular trees keep their places first: with room for 5, counts of 4 and 3 become 4 and 1.
    if (regular > room) regular = room;
    special = room - regular;
  }
  const u8 *at = data + HEADBUTT_HEADER_SIZE;
  for (u32 i = 0; i < (regular + special) * 6; i++, at += 4) {
    if (ReadS16(at) != x || ReadS16(at + 2) != z) continue;
    if (i >= regular * 6) return 2;
    const u32 type = RegularTreeType(regular, i / 6, digit % RARE_TREE_DIGITS);
    // Type 2 is kept for special trees, so a table value above 1 must not pass for one.
    if (type > 1) {
      QJX_AssertFail();
      Say("a headbutt tree of an unknown type; no encounter");
      return -1;
    }
    return (s32)type;
  }
  return -1;
}

void FieldSystem_AnimSkabrubelTree(FieldSystem *fs, MapObject *tree, u16 *result) {
  auto *w = static_cast<TreeShakeWork *>(Heap_Alloc(HEAP_TREE, sizeof(TreeShakeWork)));
  if (!w) return NoRoom(result, nullptr);
  // The zeroes matter: the task starts in state 0, with no fruit and no sideways step.
  std::memset(w, 0, sizeof *w);
  w->tree = tree;
  w->result = result;
  Start(fs, Task_ShakeSkabrubelTree, w);
}

void FieldSystem_RockSmashItemCheck(FieldSystem *fs, u8 companion, u16 *found, u16 *item) {
  // Written before the allocation and the task, so the script reads 0 on the paths that set
  // nothing later.
  Put(found, 0), Put(item, 0);
  auto *w = static_cast<RockSmashWork *>(Heap_AllocAtEnd(HEAP_TASK, sizeof(RockSmashWork)));
  if (!w) return NoRoom(found, item);
  std::memset(w, 0, sizeof *w);
  w->companion = companion;
  w->found = found, w->item = item;
  Start(fs, Task_RockSmash, w);
}

void FieldSystem_TryHeadbuttEncounter(FieldSystem *fs, u16 *result) {
  Put(result, 0);
  auto *w = static_cast<HeadbuttWork *>(Heap_AllocAtEnd(HEAP_TASK, sizeof(HeadbuttWork)));
  if (!w) return NoRoom(result, nullptr);
  w->result = result;
  Start(fs, Task_Headbutt, w);
}

// ---------------------------------------------------------------- the savings window

namespace {
Window **SavingsWindow(ScriptContext *context) {
  return reinterpret_cast<Window **>(ScrAttr<void *>(context, SCRIPTENV_MONEY_BOX));
}
} // namespace

BOOL ScrCmd_795(ScriptContext *context) {
  // The operands are consumed from the script in this order, so x must be read before y.
  const u16 x = ScrVarOperand(context), y = ScrVarOperand(context);
  Window **window = SavingsWindow(context);
  if (!window) return FALSE;
  // A window still open would be lost with its heap block: it goes first.
  if (*window) ov01_021EEE30(*window);
  *window = ov01_021EED60(context->fieldSystem, (u8)x, (u8)y);
  return FALSE;
}

BOOL ScrCmd_796(ScriptContext *context) {
  Window **window = SavingsWindow(context);
  // Clearing the pointer after the close keeps the other two commands from using a window that is
  // gone.
  if (window && *window) ov01_021EEE30(*window), *window = nullptr;
  return FALSE;
}

BOOL ScrCmd_797(ScriptContext *context) {
  Window **window = SavingsWindow(context);
  if (window && *window) ov01_021EEE44(context->fieldSystem, *window);
  return FALSE;
}

} // namespace QZ_NS
