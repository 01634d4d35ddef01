// The walking companion's field services on the kit's continued map A:
// what its parameters tell, the tiles it covers, putting it beside the
// player, the check each field map start makes of it (through the game's
// loop, into building B that refuses it and out again), and its tasks:
// the return into its ball, the hop-in and the brightening pulse.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "e/companion_placement.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/follow_movement.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/script.h"
#include "e/services.h"
#include "e/voskel.h"
#include "e/walking_companion.h"
#include "continued_field.h"
#include "e_test.h"

using namespace QZ_NS;

// The fractions the pulse brightens the companion's colours by.
namespace e_companion_placement_test {
bool sWatchBlends = false;
std::vector<u32> sBlends;
} // namespace e_companion_placement_test
extern "C" void __real__ZN3vaz12BlendPaletteEPKtPttht(const u16 *, u16 *, u16, u8, u16);
extern "C" void __wrap__ZN3vaz12BlendPaletteEPKtPttht(const u16 *src, u16 *dest, u16 count, u8 fraction, u16 colour) {
  if (e_companion_placement_test::sWatchBlends) e_companion_placement_test::sBlends.push_back(fraction);
  __real__ZN3vaz12BlendPaletteEPKtPttht(src, dest, count, fraction, colour);
}

namespace e_companion_placement_test {

constexpr u32 KEY_RIGHT = 0x10, KEY_DOWN = 0x80;

// Map A continued from a save without the companion, which scripts have
// not put away: the field map's start builds it for the lead.
class CompanionPlacement : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(
        ContinueAt(at, {SavedPlayer(at)}, [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; }));
    fs_ = sFieldSysPtr;
    etest::gAsserts = 0;
    sBlends.clear();
    sWatchBlends = false;
  }
  void TearDown() override {
    sWatchBlends = false;
    ContinuedField::TearDown();
  }
  FieldSystem *fs_ = nullptr;
  MapObject *Object253() const { return MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, 253); }
  MapObject *Player() const { return PlayerAvatar_GetMapObject(fs_->playerAvatar); }
  static std::pair<s32, s32> Tile(MapObject *o) { return {MapObject_GetXCoord(o), MapObject_GetZCoord(o)}; }
  // Holds `key` until the player has left his tile, then lets the field settle.
  void Step(u32 key) {
    const auto from = Tile(Player());
    for (u32 i = 0; i < 30 && Tile(Player()) == from; i++) etest::Press(key), MainLoopPass();
    etest::Press(0);
    ASSERT_NE(Tile(Player()), from) << "the player did not step";
    for (u32 i = 0; i < 30; i++) MainLoopPass();
  }
  // Holds `key` until the map has changed and the field is idle again.
  void WalkToAnotherMap(u32 key) {
    const s32 from = fs_->location->mapId;
    for (u32 i = 0; i < 300 && (fs_->location->mapId == from || fs_->task); i++) {
      etest::Press(fs_->location->mapId == from ? key : 0);
      MainLoopPass();
    }
    etest::Press(0);
    ASSERT_NE(fs_->location->mapId, from);
    ASSERT_TRUE(etest::UntilFieldIdle(60));
  }
  // Runs the field's tasks until none is left, at most `cap` passes.
  u32 UntilNoTask(u32 cap) {
    u32 n = 0;
    while (fs_->task && n < cap) MainLoopPass(), n++;
    return n;
  }
  void SetParam1(u32 v) { MapObject_SetParam(Object253(), (s32)v, 1); }
};

// The continued game's lead is built on the player's tile, hidden; his
// first step shows it on the tile he left.
TEST_F(CompanionPlacement, TheMapsStartPutsTheLeadWithThePlayerAndItFollowsBehind) {
  MapObject *o = Object253();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(FollowVren_GetMapObject(fs_), o);
  EXPECT_TRUE(FollowVren_IsActive(fs_));
  EXPECT_EQ(Tile(o), Tile(Player()));
  EXPECT_TRUE(ov01_022057C4(fs_)) << "hidden until he moves";
  EXPECT_EQ(fs_->walkingCompanion.changed, 0) << "the check is done";
  const auto from = Tile(Player());
  Step(KEY_RIGHT);
  EXPECT_FALSE(ov01_022057C4(fs_));
  EXPECT_EQ(Tile(o), from);
  EXPECT_EQ(Tile(Player()), std::make_pair(from.first + 1, from.second));
}

// Into building B, which lets nobody walk, the companion is removed; back
// out on map A a new one is built for the lead.
TEST_F(CompanionPlacement, AMapThatRefusesItPutsItAwayAndTheWayBackBringsItAgain) {
  ASSERT_NE(Object253(), nullptr);
  ASSERT_NO_FATAL_FAILURE(WalkToAnotherMap(KEY_DOWN));
  ASSERT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(Object253(), nullptr);
  EXPECT_FALSE(FollowVren_IsActive(fs_));
  EXPECT_FALSE(ov01_022057C4(fs_)) << "no companion, none hidden";
  EXPECT_EQ(ov01_02205D68(fs_), FALSE) << "nothing to return";

  ASSERT_NO_FATAL_FAILURE(WalkToAnotherMap(KEY_DOWN));
  ASSERT_EQ(fs_->location->mapId, ekit::kMapA);
  MapObject *o = Object253();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(FollowVren_IsActive(fs_));
  EXPECT_EQ(Tile(o), Tile(Player()));
  EXPECT_EQ(fs_->walkingCompanion.changed, 0);
}

// Size class, no-bob attribute and walk style from parameter 1's nibbles,
// for the companion only; the tile behind by its facing, from where it
// stands or stood.
TEST_F(CompanionPlacement, ItsAttributesAndTheTilesBehindComeFromItsParameters) {
  MapObject *o = Object253();
  ASSERT_NE(o, nullptr);
  SetParam1(0x0321);
  EXPECT_EQ(ov01_022055DC(o), 3u);
  EXPECT_EQ(ov01_02205584(o), 2u);
  EXPECT_EQ(ov01_022055B0(o), 1u);
  MapObject_SetParam(Player(), 0x0321, 1);
  EXPECT_EQ(ov01_022055DC(Player()) + ov01_02205584(Player()) + ov01_022055B0(Player()), 0u) << "not the companion";
  EXPECT_EQ(ov01_022055DC(nullptr), 0u);

  MapObject_SetPositionFromXYZAndDirection(o, 10, MapObject_GetYCoord(o), 6, DIR_NORTH);
  MapObject_SetPreviousX(o, 3), MapObject_SetPreviousZ(o, 4);
  const struct {
    s32 facing;
    std::pair<s32, s32> behind, behindPrevious;
    u32 asserts;
  } cases[] = {
      {DIR_NORTH, {10, 7}, {3, 5}, 0}, {DIR_SOUTH, {10, 5}, {3, 3}, 0}, {DIR_WEST, {11, 6}, {4, 4}, 0},
      {DIR_EAST, {9, 6}, {2, 4}, 0},   {4, {10, 6}, {3, 4}, 2},
  };
  for (const auto &c : cases) {
    MapObject_SetFacingDirectionDirect(o, c.facing);
    etest::gAsserts = 0;
    std::pair<s32, s32> t, p;
    ov01_02205604(o, &t.first, &t.second);
    ov01_02205664(o, &p.first, &p.second);
    EXPECT_EQ(t, c.behind) << c.facing;
    EXPECT_EQ(p, c.behindPrevious) << c.facing;
    EXPECT_EQ(etest::gAsserts, c.asserts) << c.facing;
  }
}

// One tile to a side of the player, or on him, facing as asked; placed so
// that its tile checks run again.
TEST_F(CompanionPlacement, ItIsPutBesideOrOnThePlayer) {
  MapObject *o = Object253(), *p = Player();
  ASSERT_NE(o, nullptr);
  const auto at = Tile(p);
  const struct {
    u32 which;
    std::pair<s32, s32> tile;
  } cases[] = {{0, {at.first, at.second - 1}},
               {1, {at.first, at.second + 1}},
               {2, {at.first - 1, at.second}},
               {3, {at.first + 1, at.second}}};
  for (const auto &c : cases) {
    MapObject_ClearFlagsBits(o, MAP_OBJ_START_MOVEMENT);
    ov01_02205720(p, o, c.which, DIR_WEST);
    EXPECT_EQ(Tile(o), c.tile) << c.which;
    EXPECT_EQ(std::make_pair(MapObject_GetPreviousXCoord(o), MapObject_GetPreviousZCoord(o)), c.tile) << c.which;
    EXPECT_EQ(MapObject_GetFacingDirection(o), (s32)DIR_WEST);
    EXPECT_TRUE(MapObject_TestFlagsBits(o, MAP_OBJ_START_MOVEMENT));
  }
  ov01_02205790(fs_, DIR_EAST);
  EXPECT_EQ(Tile(o), at);
  EXPECT_EQ(MapObject_GetFacingDirection(o), (s32)DIR_EAST);
  ov01_0220609C(fs_, DIR_SOUTH);
  EXPECT_EQ(MapObject_GetFacingDirection(o), (s32)DIR_SOUTH);
  ov01_02205A34(fs_, 0x28000);
  EXPECT_EQ(MapObject_GetPositionVector(o)->y, 0x28000);
}

// Next to the player means one of the four tiles beside him, and shown.
TEST_F(CompanionPlacement, ItStandsNextToThePlayerOnlyBesideHimAndShown) {
  MapObject *o = Object253(), *p = Player();
  ASSERT_NE(o, nullptr);
  FollowVren_SetObjectHidden(o, FALSE);
  const auto at = Tile(p);
  const struct {
    s32 dx, dz;
    BOOL next;
  } cases[] = {{0, -1, TRUE}, {0, 1, TRUE}, {-1, 0, TRUE}, {1, 0, TRUE}, {1, 1, FALSE}, {0, 0, FALSE}, {0, 2, FALSE}};
  for (const auto &c : cases) {
    MapObject_SetPositionFromXYZAndDirection(o, at.first + c.dx, MapObject_GetYCoord(o), at.second + c.dz, DIR_SOUTH);
    EXPECT_EQ(ov01_02206268(fs_), c.next) << c.dx << "," << c.dz;
  }
  MapObject_SetPositionFromXYZAndDirection(o, at.first, MapObject_GetYCoord(o), at.second + 1, DIR_SOUTH);
  FollowVren_SetObjectHidden(o, TRUE);
  EXPECT_FALSE(ov01_02206268(fs_)) << "hidden beside him";

  // The first creature able to battle.
  Party *party = SaveArray_Party_Get(fs_->saveData);
  EXPECT_EQ(ov01_022062CC(fs_), 0u);
  const u32 none = 0;
  SetVrenData(Party_GetVrenByIndex(party, 0), VREN_HP, &none);
  EXPECT_EQ(ov01_022062CC(fs_), 1u);
}

// The cycle steps a code of row 1 to row 2's column, 2 to 3, 3 to 0; the
// bob reads its mode's row at the step, but not for a companion that
// doesn't bob or for a step past the row.
TEST_F(CompanionPlacement, TheMovementCycleAndTheStepBobReadTheirTables) {
  const auto code = [](u32 row, u32 column) { return ekit::kCompanionCycleRows[row] + column; };
  const struct {
    u32 column, from, to, asserts;
  } cycle[] = {{2, code(1, 0), code(2, 2), 0}, {0, code(2, 3), code(3, 0), 0}, {3, code(3, 1), code(0, 3), 0},
               {1, code(0, 1), 0, 1},          {4, code(1, 0), 0, 1}};
  for (const auto &c : cycle) {
    etest::gAsserts = 0;
    EXPECT_EQ(ov01_0220542C(c.column, c.from), c.to) << c.from;
    EXPECT_EQ(etest::gAsserts, c.asserts) << c.from;
  }

  MapObject *o = Object253();
  ASSERT_NE(o, nullptr);
  // The follow movement's work: its step index (byte 3) and mode (bits 1-2 of the halfword at 10).
  auto *work = static_cast<u8 *>(MapObject_GetBehaviorData(o));
  const auto bob = [&](u32 mode, u32 step, u32 param1) {
    work[3] = (u8)step;
    work[10] = (u8)(mode << 1);
    SetParam1(param1);
    return ov01_022054E0(o);
  };
  const struct {
    u32 mode, step, param1;
    s32 value;
    u32 asserts;
  } bobs[] = {{1, 5, 0, ekit::KitCompanionBob(0, 5), 0},  {3, 15, 0, ekit::KitCompanionBob(2, 15), 0},
              {2, 3, 0x10, 0, 0},                          {0, 3, 0, 0, 0},
              {2, 16, 0, 0, 1},                            {2, 255, 0, 0, 1}};
  for (const auto &c : bobs) {
    etest::gAsserts = 0;
    EXPECT_EQ(bob(c.mode, c.step, c.param1), c.value) << c.mode << " " << c.step;
    EXPECT_EQ(etest::gAsserts, c.asserts) << c.mode << " " << c.step;
  }
  work[3] = 0, work[10] = 0;
}

// Mounting: a shown companion walks its step out, goes into its ball and
// ends on the player, facing up, hidden for good; a hidden one is put
// there at once with no task.
TEST_F(CompanionPlacement, AReturnIntoItsBallLeavesItHiddenOnThePlayer) {
  MapObject *o = Object253();
  ASSERT_NE(o, nullptr);
  Step(KEY_RIGHT);
  ASSERT_FALSE(ov01_022057C4(fs_));
  FollowVren_SetPendingFacing(o, DIR_EAST);
  ASSERT_TRUE(ov01_02205D68(fs_));
  ASSERT_NE(fs_->task, nullptr);
  const u32 passes = UntilNoTask(100);
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_GE(passes, 20u) << "the ball's twenty frames";
  EXPECT_EQ(Tile(o), Tile(Player()));
  EXPECT_EQ(MapObject_GetFacingDirection(o), (s32)DIR_NORTH);
  EXPECT_TRUE(ov01_022057C4(fs_));
  EXPECT_FALSE(FollowVren_IsWaitingToReappear(o)) << "for good";
  EXPECT_EQ(FollowVren_GetPendingFacing(o), 0);

  MapObject_SetPositionFromXYZAndDirection(o, 3, MapObject_GetYCoord(o), 3, DIR_SOUTH);
  EXPECT_FALSE(ov01_02205D68(fs_));
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_EQ(Tile(o), Tile(Player()));
  EXPECT_EQ(MapObject_GetFacingDirection(o), (s32)DIR_NORTH);

  // Gone while it returns: the task ends quietly and gives its record back.
  FollowVren_SetObjectHidden(o, FALSE);
  const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ASSERT_TRUE(ov01_02205D68(fs_));
  MainLoopPass();
  MapObject_Remove(o);
  fs_->walkingCompanion.object = nullptr, fs_->walkingCompanion.active = 0;
  EXPECT_LE(UntilNoTask(5), 2u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11);
}

// Surfing with the companion itself using the move: it steps to the
// player, turns his way, shows, opens its ball and is put away for good.
TEST_F(CompanionPlacement, TheWalkInReturnEndsWithTheCompanionPutAway) {
  MapObject *o = Object253(), *p = Player();
  ASSERT_NE(o, nullptr);
  FollowVren_SetObjectHidden(o, TRUE);
  FollowVren_SetReappearBit(o, TRUE);
  ov01_02205720(p, o, 3, DIR_NORTH);
  MapObject_SetFacingDirectionDirect(p, DIR_EAST);
  FieldSystem_CreateTask(fs_,
                         [](TaskManager *task) -> BOOL {
                           if ((*TaskManager_GetStatePtr(task))++ > 0) return TRUE;
                           ov01_02205EE0(task);
                           return FALSE;
                         },
                         nullptr);
  const u32 passes = UntilNoTask(300);
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_GE(passes, 11u) << "the eleven frames it waits";
  EXPECT_EQ(MapObject_GetFacingDirection(o), (s32)DIR_EAST) << "the player's facing";
  EXPECT_TRUE(ov01_022057C4(fs_));
  EXPECT_FALSE(FollowVren_IsWaitingToReappear(o)) << "for good";
}

// The finishing step lets a paused companion end its step and pauses it
// again; one that was moving is left moving; without one it ends at once.
TEST_F(CompanionPlacement, TheFinishingStepKeepsTheCompanionsPause) {
  MapObject *o = Object253();
  ASSERT_NE(o, nullptr);
  for (const bool paused : {true, false}) {
    if (paused) MapObject_PauseMovement(o);
    else MapObject_UnpauseMovement(o);
    FieldSystem_CreateTask(fs_, ov01_02205A60, nullptr);
    EXPECT_LE(UntilNoTask(60), 3u) << paused;
    EXPECT_EQ(MapObject_CheckMovementPaused(o), paused);
  }
  MapObject_UnpauseMovement(o);
  MapObject_Remove(o);
  fs_->walkingCompanion.active = 0;
  FieldSystem_CreateTask(fs_, ov01_02205A60, nullptr);
  EXPECT_EQ(UntilNoTask(60), 1u);
}

// Script 599 from below the player: two movements, eight frames of the
// hop, the slow return, then on the player facing up to come out of its
// ball next time.
TEST_F(CompanionPlacement, TheHopInFromBelowEndsOnThePlayerReadyToComeOut) {
  MapObject *o = Object253(), *p = Player();
  ASSERT_NE(o, nullptr);
  FollowVren_SetObjectHidden(o, FALSE);
  ov01_02205720(p, o, 1, DIR_NORTH);
  TaskManager *task = FieldSystem_CreateTask(fs_, [](TaskManager *) -> BOOL { return TRUE; }, nullptr);
  ScriptContext context{};
  context.taskManager = task;
  context.fieldSystem = fs_;
  etest::gAsserts = 0;
  ov01_02205AEC(&context);
  const u32 passes = UntilNoTask(200);
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_GE(passes, 8u + 20u);
  EXPECT_EQ(etest::gAsserts, 0u) << "below the player is a side it knows";
  EXPECT_EQ(Tile(o), Tile(p));
  EXPECT_EQ(MapObject_GetFacingDirection(o), (s32)DIR_NORTH);
  EXPECT_TRUE(FollowVren_HasAppearEffectBit(o));

  // Hidden, the hop-in ends at once.
  FollowVren_SetObjectHidden(o, TRUE);
  FollowVren_SetAppearEffectBit(o, FALSE);
  context.taskManager = FieldSystem_CreateTask(fs_, [](TaskManager *) -> BOOL { return TRUE; }, nullptr);
  ov01_02205AEC(&context);
  EXPECT_LE(UntilNoTask(200), 2u);
  EXPECT_FALSE(FollowVren_HasAppearEffectBit(o));
}

// Script 728 with step 3: up to full brightness and back down to its own
// colours, each level held for the wait; none for a hidden companion or
// a step of 0.
TEST_F(CompanionPlacement, APulseRisesToFullAndFallsBackToItsOwnColours) {
  MapObject *o = Object253();
  ASSERT_NE(o, nullptr);
  FollowVren_SetObjectHidden(o, FALSE);
  sWatchBlends = true;
  ASSERT_TRUE(ov01_022060B8(fs_, 3, 0));
  UntilNoTask(100);
  EXPECT_EQ(sBlends, (std::vector<u32>{3, 6, 9, 12, 15, 16, 13, 10, 7, 4, 1, 0}));

  sBlends.clear();
  ASSERT_TRUE(ov01_022060B8(fs_, 8, 2));
  const u32 passes = UntilNoTask(100);
  EXPECT_EQ(sBlends, (std::vector<u32>{8, 16, 8, 0}));
  EXPECT_GE(passes, 4u * 3u) << "each level held two frames more";

  sBlends.clear();
  EXPECT_FALSE(ov01_022060B8(fs_, 0, 0));
  FollowVren_SetObjectHidden(o, TRUE);
  EXPECT_FALSE(ov01_022060B8(fs_, 3, 0));
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_TRUE(sBlends.empty());
}

} // namespace e_companion_placement_test
