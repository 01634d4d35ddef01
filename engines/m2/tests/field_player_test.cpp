// The player in the field: actor 255 made or kept, the move direction from
// two held keys, the step status frame by frame, the form changes through
// the plain look, the appearance table, the grid-only operations on rails
// and the surf height rule over a small fake terrain.
#include <vector>

#include "m2_test.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/map_tile.h"
#include "m2/player_save.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace m2test {
BOOL (*gTerrainHook)(const VEC_Vec *pos, MapTerrainBuf *out) = nullptr;
}

namespace {

// A row of tiles along x at z 0-7: attribute and height per x.
struct Strip {
  u32 attr[8] = {};
  FX_fx32 height[8] = {};
} gStrip;

BOOL StripTerrain(const VEC_Vec *p, MapTerrainBuf *out) {
  const s32 x = p->x >> 16;
  if (x < 0 || x > 7) return FALSE;
  out->attr = gStrip.attr[x];
  out->height = gStrip.height[x];
  return TRUE;
}

// A billboard that exists once the case says so.
u32 gBillboard = 0xFFFF;
u32 BillboardIdx(FieldActor *, u32) { return gBillboard; }
FldActDrawFuncs gDraws = {nullptr, nullptr, nullptr, nullptr, nullptr, BillboardIdx};

VEC_Vec Tile(s32 x, s32 z, FX_fx32 y = 0) { return VEC_Vec{(x << 16) + 0x8000, y, (z << 16) + 0x8000}; }

class Player : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    gd_ = StartGameData();
    actors_ = GameData_GetActorSystem(gd_);
    sys_.gameData = gd_;
    field_ = &standInField_;
    field_->gameSystem = &sys_;
    field_->gameData = gd_;
    field_->actorSys = actors_;
    field_->ctrl = &FIELDMAP_CTRL_GRID;
    FldActSys_AttachField(actors_, 0, gd_, field_, (FieldG3DMapper *)&gStrip, nullptr, nullptr);
    state_ = GameData_GetPlayerState(gd_);
    gStrip = Strip{};
    gBillboard = 0xFFFF;
    m2test::gTerrainHook = StripTerrain;
  }
  void TearDown() override {
    m2test::gTerrainHook = nullptr;
    if (player_) FieldPlayer_Free(player_);
    FldActSys_DetachField(actors_);
    M2Test::TearDown();
  }
  FieldPlayer *Make(VEC_Vec pos = Tile(3, 3), u32 sex = 0) {
    player_ = FieldPlayer_Create(state_, field_, &pos, sex, 0);
    return player_;
  }
  FieldActor *Actor() { return FieldPlayer_GetActor(player_); }
  // Frames of the actor system, then the observer, as the field runs them.
  u32 Frame() {
    FldActSys_Update(actors_);
    FieldPlayer_UpdateActionStatusObserver(player_);
    return FieldPlayer_GetMoveObserveStatus(player_);
  }
  GameSystem sys_{};
  GameData *gd_ = nullptr;
  FldActSys *actors_ = nullptr;
  Field *field_ = nullptr;
  PlayerState *state_ = nullptr;
  FieldPlayer *player_ = nullptr;
};

TEST_F(Player, TheActorIsMadeFromTheSavedStateOrKeptAndMoved) {
  state_->exState = PLAYER_EX_SURF;
  FieldPlayerState_SetObjCode(state_, PLAYER_STORED_OBJCODE_NONE);
  Make(VEC_Vec{(5 << 16) + 0x8000, 2 << 16, (6 << 16) + 0x8000}, 1);
  FieldActor *a = Actor();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetActorUID(a), FLDACT_PLAYER_ID);
  EXPECT_EQ(FldAct_GetObjCode(a), 262) << "the surfing look of row 1";
  EXPECT_EQ(GetGPosX(a), 5);
  EXPECT_EQ(GetGPosZ(a), 6);
  EXPECT_EQ(GetActorWalkAreaW(a), -1);
  EXPECT_TRUE(CheckActorFlag(a, FLDACT_KEEP_ON_SWAP));
  FieldPlayer_Free(player_);

  // Made again over the kept actor: the same actor, moved, its look taken
  // from the state again since none is stored.
  state_->exState = PLAYER_EX_WALK;
  Make(Tile(1, 2, 3 << 16), 1);
  EXPECT_EQ(Actor(), a);
  EXPECT_EQ(FldAct_GetObjCode(a), 240);
  EXPECT_EQ(GetGPosX(a), 1);
  EXPECT_EQ(FldAct_GetGPosY(a), 3);
  EXPECT_EQ(GetGPosZ(a), 2);
  FieldPlayer_Free(player_);

  // A stored code wins and survives the map change untouched.
  FieldPlayer_ForceObjCode(Make(), 255);
  FieldPlayer_Free(player_);
  Make();
  EXPECT_EQ(FldAct_GetObjCode(Actor()), 255);
  FieldPlayer_ClearObjCode(player_);
  EXPECT_EQ(FieldPlayerState_GetObjCode(state_), PLAYER_STORED_OBJCODE_NONE);
}

TEST_F(Player, TwoHeldKeysGiveOneDirection) {
  Make();
  FieldActor *a = Actor();
  const u32 UR = KEY_UP | KEY_RIGHT;
  EXPECT_EQ(GetMoveDirHByKey(KEY_LEFT | KEY_RIGHT), (u32)DIR_LEFT);
  EXPECT_EQ(GetMoveDirVByKey(KEY_UP | KEY_DOWN), (u32)DIR_UP);
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, 0), 9u);
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, KEY_RIGHT), (u32)DIR_RIGHT);

  SetActorMotionDir(a, 9);
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, UR), (u32)DIR_UP) << "no motion: the vertical key";

  // Walking up with up held, then right added: the new key wins, and keeps
  // winning while both stay held.
  SetActorMotionDir(a, DIR_UP);
  FieldPlayerCore_CalcSeparateKeyDirs(player_->core, KEY_UP);
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, UR), (u32)DIR_RIGHT);
  FieldPlayerCore_CalcSeparateKeyDirs(player_->core, UR);
  SetActorMotionDir(a, DIR_RIGHT);
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, UR), (u32)DIR_RIGHT);

  // Walking right with right held, then up added: up.
  FieldPlayerCore_CalcSeparateKeyDirs(player_->core, KEY_RIGHT);
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, UR), (u32)DIR_UP);
}

TEST_F(Player, StepAndTurnStatusFrameByFrame) {
  Make();
  FieldActor *a = Actor();
  FldAct_SetHeightCalcDisabled(a, 1);
  FldAct_SetMapAttrDisabled(a, 1);
  FieldPlayerCore *core = player_->core;
  // A one-tile walk of 8 frames.
  FldAct_SetAcmd(a, 13);
  FieldPlayerCore_SetMoveStatus(core, PLAYER_MOVE_MOVING);
  std::vector<u32> seen;
  for (int f = 0; f < 10; f++) {
    seen.push_back(Frame());
    if (FldAct_CheckAcmdEnd(a)) FldAct_EndAcmd(a);
  }
  EXPECT_EQ(seen, (std::vector<u32>{1, 2, 2, 2, 2, 2, 2, 3, 0, 0})) << "the step ends in its eighth frame";

  // A turn: running, then ended.
  FldAct_SetAcmd(a, 0);
  FieldPlayerCore_ForceMoveObserveStatus(core, PLAYER_OBSERVE_NONE);
  FieldPlayerCore_SetMoveStatus(core, PLAYER_MOVE_TURNING);
  FieldPlayer_UpdateActionStatusObserver(player_);
  EXPECT_EQ(FieldPlayer_GetMoveObserveStatus(player_), 2u);
  FldActSys_Update(actors_);
  FieldPlayer_UpdateActionStatusObserver(player_);
  EXPECT_EQ(FieldPlayer_GetMoveObserveStatus(player_), 3u);
}

TEST_F(Player, SurfingToCyclingGoesThroughThePlainLook) {
  state_->exState = PLAYER_EX_SURF;
  Make();
  FieldActor *a = Actor();
  ASSERT_EQ(FldAct_GetObjCode(a), 252);
  a->drawFuncs = &gDraws;

  FieldPlayer_SetSpecialSeq(player_, PLAYER_SEQ_CYCLING);
  EXPECT_FALSE(FieldPlayer_StepFormChange(player_));
  EXPECT_EQ(FldAct_GetObjCode(a), 231) << "first the plain look";
  EXPECT_EQ(FieldPlayer_GetExState(player_), (u32)PLAYER_EX_CYCLE);
  a->drawFuncs = &gDraws;
  EXPECT_FALSE(FieldPlayer_StepFormChange(player_)) << "its billboard is not there yet";
  EXPECT_EQ(FldAct_GetObjCode(a), 231);
  gBillboard = 3;
  EXPECT_TRUE(FieldPlayer_StepFormChange(player_));
  EXPECT_EQ(FldAct_GetObjCode(a), 251);
  EXPECT_EQ(FieldPlayer_DeriveExState(player_), 1u);

  // From a plain look a slot change is one step; then back on foot.
  FieldPlayer_ChangeToNormalForm(player_);
  EXPECT_EQ(FldAct_GetObjCode(a), 231);
  EXPECT_EQ(FieldPlayer_GetExState(player_), (u32)PLAYER_EX_WALK);
  FieldPlayer_SetSpecialSeq(player_, PLAYER_SEQ_SLOT5 | PLAYER_SEQ_DIVE);
  EXPECT_TRUE(FieldPlayer_StepFormChange(player_)) << "only the lowest row runs";
  EXPECT_EQ(FldAct_GetObjCode(a), 255);
  EXPECT_EQ(FieldPlayer_GetExState(player_), (u32)PLAYER_EX_WALK);

  // Nothing requested: done at once.
  FieldPlayer_SetSpecialSeq(player_, 0);
  EXPECT_TRUE(FieldPlayer_StepFormChange(player_));
  EXPECT_EQ(FieldPlayer_FinishFormChange(player_), 10);

  // The model is ready on the second call after its billboard appears.
  gBillboard = 0xFFFF;
  FieldPlayer_SetSpecialSeq(player_, PLAYER_SEQ_NONE);
  EXPECT_FALSE(FieldPlayer_WaitModelReady(player_));
  EXPECT_FALSE(FieldPlayer_WaitModelReady(player_));
  gBillboard = 1;
  EXPECT_FALSE(FieldPlayer_WaitModelReady(player_));
  EXPECT_TRUE(FieldPlayer_WaitModelReady(player_));
}

TEST_F(Player, TheAppearanceTable) {
  EXPECT_EQ(FieldPlayer_GetObjCodeByForme(1, 2), 262);
  EXPECT_EQ(FieldPlayer_GetObjCodeByExState(0, 3), 253);
  EXPECT_EQ(FieldPlayer_GetObjCodeByExState(1, 77), 231) << "no such state: the fallback";
  EXPECT_EQ(FieldPlayer_GetExStateByObjCode(264), 4u) << "found in row 1";
  EXPECT_EQ(FieldPlayer_GetExStateByObjCode(3), 10u);
  Make();
  FieldPlayer_ForceObjCode(player_, 3);
  EXPECT_FALSE(FieldPlayer_CheckFormModel(player_));
  EXPECT_EQ(FieldPlayer_DeriveExState(player_), 10u);
}

TEST_F(Player, SurfingNeedsWaterLessThanTwentyUnitsBelow) {
  const u32 water = (TILE_FLAG_WATER << 16) | 61;
  Make();
  SetActorFaceDir(Actor(), DIR_RIGHT);
  gStrip.attr[4] = water;
  const struct {
    FX_fx32 below;
    bool allowed;
  } cases[] = {{0x14000, false}, {0x14000 - 1, true}, {0, true}, {-1, false}};
  for (const auto &c : cases) {
    gStrip.height[4] = -c.below;
    EXPECT_EQ(CheckSurfHeightAllow(player_, DIR_RIGHT), c.allowed) << c.below;
  }
  FX_fx32 h = 5;
  gStrip.height[4] = -0x8000;
  EXPECT_EQ(FieldPlayer_GetTileTypeInDirEx(player_, DIR_RIGHT, &h), water);
  EXPECT_EQ(h, -0x8000);
  EXPECT_EQ(FieldPlayer_GetTileTypeUnder(player_), 0u);
  // Off the terrain: none, at height 0.
  SetActorGPosX(Actor(), 7);
  EXPECT_EQ(FieldPlayer_GetTileTypeInDirEx(player_, DIR_RIGHT, &h), 0xFFFFFFFFu);
  EXPECT_EQ(h, 0);
  SetActorGPosX(Actor(), 3);
  state_->exState = PLAYER_EX_SURF;
  EXPECT_FALSE(CheckSurfHeightAllow(player_, DIR_RIGHT)) << "already surfing";
  gStrip.attr[4] = 64;
  EXPECT_TRUE(CheckCanInteractWaterfall(player_, water, 64));
  EXPECT_FALSE(CheckCanInteractWaterfall(player_, TILE_FLAG_BLOCKS << 16, 64));
}

TEST_F(Player, FrontCellAndActorOnTheGrid) {
  Make();
  FieldActor *ahead = CreateNewActorByParam(actors_, 4, 3, DIR_DOWN, 7, 3, 0, 10);
  SetActorFaceDir(Actor(), DIR_RIGHT);
  s32 x, y, z;
  FieldPlayer_GetGPosInFront(player_, &x, &y, &z);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(z, 3);
  EXPECT_EQ(FieldPlayer_GetActorInFront(player_), ahead);
  EXPECT_EQ(FieldPlayer_GetActorInFrontEx(player_, 0x10000), ahead);
  const VEC_Vec high = Tile(4, 3, 0x30000);
  SetActorWPosValue(ahead, &high);
  EXPECT_EQ(FieldPlayer_GetActorInFrontEx(player_, 0x10000), nullptr) << "three units higher";
  VEC_Vec w, v;
  FieldPlayer_GetWPosInDir(player_, DIR_UP, &w);
  EXPECT_EQ(w.x, Tile(3, 2).x);
  EXPECT_EQ(w.z, Tile(3, 2).z);
  FieldPlayer_GetMoveOffsetInDir(player_, DIR_LEFT, &v);
  EXPECT_EQ(v.x, -4096);
  EXPECT_EQ(v.z, 0);
}

TEST_F(Player, GridOnlyOperationsWaitOnRails) {
  Make();
  FieldPlayer_InitGrid(player_, 0);
  field_->ctrl = &FIELDMAP_CTRL_NOGRID;
  FieldPlayer_SetGridHopLanded(player_);
  EXPECT_EQ(FieldPlayer_GetGrid(player_)->verticalMoveOnly, 0u);
  EXPECT_EQ(FieldPlayer_GetVerticalMoveOnlyFlag(player_), 0u);
  s32 x = -1, y = -1, z = -1;
  GetPlayerGPosPlusDir(player_, DIR_UP, &x, &y, &z);
  EXPECT_EQ(x, -1) << "nothing written on rails";
  // The next call on a grid map answers from the grid mover again.
  field_->ctrl = &FIELDMAP_CTRL_GRID;
  FieldPlayer_SetGridHopLanded(player_);
  EXPECT_EQ(FieldPlayer_GetVerticalMoveOnlyFlag(player_), 1u);
}

TEST_F(Player, StateSyncAndRunningShoes) {
  Make(Tile(2, 5));
  SetActorFaceDir(Actor(), DIR_LEFT);
  state_->onRail = 1;
  FieldPlayer_SyncState(player_);
  EXPECT_EQ(state_->pos.x, Tile(2, 5).x);
  EXPECT_EQ(PlayerState_CalcDirection(state_), (u32)DIR_LEFT);
  EXPECT_EQ(state_->onRail, 0);
  EXPECT_FALSE(FieldPlayer_CheckRunningShoesFlag(player_));
  EventWork_FlagSet(GameData_GetEventWork(gd_), RUNNING_SHOES_FLAG);
  EXPECT_TRUE(FieldPlayer_CheckRunningShoesFlag(player_));
}

} // namespace
