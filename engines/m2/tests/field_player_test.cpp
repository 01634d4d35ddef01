// The player in the field: actor 255 made or kept, the move direction from
// two held keys, the step status frame by frame, the form changes through
// the plain look, the appearance table, the grid-only operations on rails
// and the surf height rule over a small fake terrain.
#include "m2/field_player.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_chunk_accessor.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/map_tile.h"
#include "m2/player_save.h"
#include "m2/services.h"

#include "m2_test.h"
#include "stand_in_field_fixture.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace m2test {
BOOL (*gTerrainHook)(const VEC_Vec *pos, MapTerrainBuf *out) = nullptr;
BOOL (*gBoundsHook)(const VEC_Vec *pos) = nullptr;
}

namespace {

// A row of tiles along x at z 0-7: attribute and height per x.
struct Strip {
  // The upper 16 bits of an attribute carry flags and the lower 16 the tile type, as in
  // (TILE_FLAG_WATER << 16) | 61. The z of a position plays no part in the lookup, so what is set
  // for one x holds for the whole column.
  u32 attr[8] = {};
  FX_fx32 height[8] = {};
} gStrip;

BOOL StripBounds(const VEC_Vec *p) { return p->x < 0 || p->z < 0 || p->x >= 8 << 16 || p->z >= 8 << 16; }
// Off the strip the answer is FALSE and the buffer is left as it was, so a caller has to look at
// the result before the tile.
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

// Gives the middle of a cell: Tile(3, 3) has x and z at 0x38000. The height is taken as a raw
// fixed-point value and is not scaled by the cell size.
VEC_Vec Tile(s32 x, s32 z, FX_fx32 y = 0) { return VEC_Vec{(x << 16) + 0x8000, y, (z << 16) + 0x8000}; }

class Player : public m2test::StandInFieldTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    StartStandInField(&FIELDMAP_CTRL_GRID);
    // The cast gives the actor system a mapper pointer that is not null; the terrain and bounds
    // answers come from the two hooks set below.
    FldActSys_AttachField(actors_, 0, gd_, field_, (FieldG3DMapper *)&gStrip, nullptr, nullptr);
    state_ = GameData_GetPlayerState(gd_);
    gStrip = Strip{};
    gBillboard = 0xFFFF;
    m2test::gTerrainHook = StripTerrain;
    m2test::gBoundsHook = StripBounds;
  }
  void TearDown() override {
    m2test::gTerrainHook = nullptr;
    m2test::gBoundsHook = nullptr;
    // Freeing does not clear player_, so a test that frees the player itself has to make another
    // before it ends, or the same one would be freed again here.
    if (player_) FieldPlayer_Free(player_);
    FldActSys_DetachField(actors_);
    M2Test::TearDown();
  }
  // The new player overwrites player_ without freeing the one before, so a second call needs
  // FieldPlayer_Free first. The sex picks the row of the appearance table.
  FieldPlayer *Make(VEC_Vec pos = Tile(3, 3), u32 sex = 0) {
    player_ = FieldPlayer_Create(state_, field_, &pos, sex, 0);
    return player_;
  }
  // Frames of the actor system, then the observer, as the field runs them.
  u32 Frame() {
    // The observer has to run after the actors: it then sees a command that finished in this very
    // frame and can report the end without a frame's delay.
    FldActSys_Update(actors_);
    FieldPlayer_UpdateActionStatusObserver(player_);
    return FieldPlayer_GetMoveObserveStatus(player_);
  }
  PlayerState *state_ = nullptr;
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
  // Freeing the player left its actor in place, so this call finds it and moves it: the height 3
  // << 16 reads back as grid height 3, and walking in row 1 gives 240.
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
  // Without a key the answer is 9, a value outside the four directions; the motion direction below
  // uses the same 9 for no motion.
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, 0), 9u);
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, KEY_RIGHT), (u32)DIR_RIGHT);

  SetActorMotionDir(a, 9);
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, UR), (u32)DIR_UP) << "no motion: the vertical key";

  // Walking up with up held, then right added: the new key wins, and keeps
  // winning while both stay held.
  SetActorMotionDir(a, DIR_UP);
  // This call records the keys held before, and the next lookup compares against them. With up
  // recorded, right is the new one in UR and wins.
  FieldPlayerCore_CalcSeparateKeyDirs(player_->core, KEY_UP);
  EXPECT_EQ(FieldPlayer_GetMoveDirByKey(player_, UR), (u32)DIR_RIGHT);
  // Now both keys are recorded and neither is new, so the answer stays with the earlier choice,
  // right.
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
    // The finished command is taken off after the observer has seen it, which is why the list goes
    // from 3 to 0 and stays there.
    if (FldAct_CheckAcmdEnd(a)) FldAct_EndAcmd(a);
  }
  EXPECT_EQ(seen, (std::vector<u32>{1, 2, 2, 2, 2, 2, 2, 3, 0, 0})) << "the step ends in its eighth frame";

  // A turn: running, then ended.
  FldAct_SetAcmd(a, 0);
  // The status left from the walk is wiped first, so the 2 that follows belongs to the turn. A
  // turn shows no 1: the first look already finds it running, and one actor frame later it has
  // ended.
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

  // The state and the look change at different times: after the first call the state is already
  // cycling, while the look is still the plain 231. The cycling look 251 follows once the plain
  // one has a billboard.
  FieldPlayer_SetSpecialSeq(player_, PLAYER_SEQ_CYCLING);
  EXPECT_FALSE(FieldPlayer_StepFormChange(player_));
  EXPECT_EQ(FldAct_GetObjCode(a), 231) << "first the plain look";
  EXPECT_EQ(FieldPlayer_GetExState(player_), (u32)PLAYER_EX_CYCLE);
  // Set again after the look change, so the next call asks BillboardIdx whatever the change did to
  // the actor's draw functions.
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
  // Two waits without a billboard show that the count of calls starts when it appears and not at
  // the first call.
  EXPECT_FALSE(FieldPlayer_WaitModelReady(player_));
  EXPECT_FALSE(FieldPlayer_WaitModelReady(player_));
  gBillboard = 1;
  EXPECT_FALSE(FieldPlayer_WaitModelReady(player_));
  EXPECT_TRUE(FieldPlayer_WaitModelReady(player_));
}

TEST_F(Player, TheAppearanceTable) {
  EXPECT_EQ(FieldPlayer_GetObjCodeByForme(1, 2), 262);
  EXPECT_EQ(FieldPlayer_GetObjCodeByExState(0, 3), 253);
  // The fallback is row 0's look on foot, even when row 1 was asked for, whose own would be 240.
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
  // The bound is 20 units of 0x1000, that is 0x14000, and it is excluded: 0x13FFF passes. Water at
  // the same level passes too, but water higher by the smallest amount is refused. The player
  // stands at height 0, so the tile's height is simply -below.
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
  // The cell to the right of 7 is 8, where StripTerrain answers FALSE; the height is then set to 0
  // and not left at -0x8000.
  EXPECT_EQ(FieldPlayer_GetTileTypeInDirEx(player_, DIR_RIGHT, &h), 0xFFFFFFFFu);
  EXPECT_EQ(h, 0);
  SetActorGPosX(Actor(), 3);
  // The water 8 units below would be allowed, so the refusal comes from the surfing state alone.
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
  // The last argument limits the height difference. Level with the player the actor is found; at
  // 0x30000 it is beyond 0x10000 and the answer is null, though its cell is still in front.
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
  // The grid mover made above stays alive while the field claims to be a rail map, so the 0 in its
  // verticalMoveOnly shows that the call was skipped and not that there was nothing to write to.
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


// ---------------------------------------------------------------- the grid mover

class GridMover : public Player {
 protected:
  void SetUp() override {
    Player::SetUp();
    Make();
    FieldPlayer_InitGrid(player_, 0);
    grid_ = FieldPlayer_GetGrid(player_);
    FldActSys_Update(actors_);  // height and tiles taken
  }
  // One field frame: the mover, then the actors.
  void Frame(u32 held, BOOL shoes = FALSE) {
    // Hides Player's Frame: here the mover gives its command before the actors run it in the same
    // frame, and the observer is left out, so a test that reads the observed status calls it
    // itself.
    FieldPlayer_UpdateGridMovement(player_, 0, held, shoes);
    FldActSys_Update(actors_);
  }
  FieldPlayerGrid *grid_ = nullptr;
};

TEST_F(GridMover, TurnsFirstButRunsAtOnce) {
  SetActorFaceDir(Actor(), DIR_DOWN);
  FieldPlayer_UpdateGridMovement(player_, 0, KEY_RIGHT, FALSE);
  EXPECT_EQ(Acmd(), 36 + DIR_RIGHT) << "a turn on the spot first";
  EXPECT_EQ(FieldPlayer_GetMoveStatus(player_), (u32)PLAYER_MOVE_TURNING);
  ASSERT_GT(Settle(), 0);
  FieldPlayer_UpdateGridMovement(player_, 0, KEY_RIGHT, FALSE);
  EXPECT_EQ(Acmd(), 12 + DIR_RIGHT) << "then the walk";
  ASSERT_GT(Settle(), 0);
  EXPECT_EQ(GetGPosX(Actor()), 4);
  // With the running shoes and B a new direction dashes at once.
  FieldPlayer_UpdateGridMovement(player_, 0, KEY_DOWN | KEY_B, TRUE);
  EXPECT_EQ(Acmd(), 88 + DIR_DOWN);
  EXPECT_EQ(FieldPlayer_GetMoveStatus(player_), (u32)PLAYER_MOVE_MOVING);
}

TEST_F(GridMover, AWallBumpsAndANewDirectionEndsTheBumpAtOnce) {
  gStrip.attr[4] = TILE_FLAG_BLOCKS << 16;
  SetActorFaceDir(Actor(), DIR_RIGHT);
  m2test::gSounds.clear();
  Frame(KEY_RIGHT);
  EXPECT_EQ(Acmd(), 28 + DIR_RIGHT);
  EXPECT_TRUE(FieldPlayer_CheckMoveBusy(player_));
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1370});
  EXPECT_FALSE(IsAllActorAcmdFinished(Actor()));
  Frame(KEY_RIGHT);  // the same direction waits for the bump
  EXPECT_EQ(Acmd(), 28 + DIR_RIGHT);
  FieldPlayer_UpdateGridMovement(player_, 0, KEY_UP, FALSE);
  EXPECT_EQ(Acmd(), 12 + DIR_UP) << "the bump is cut and the step starts in the same frame";
  // Surfing against land bumps too.
  ASSERT_GT(Settle(), 0);
  state_->exState = PLAYER_EX_SURF;
  SetActorFaceDir(Actor(), DIR_LEFT);
  FieldPlayer_UpdateGridMovement(player_, 0, KEY_LEFT, FALSE);
  EXPECT_EQ(Acmd(), 28 + DIR_LEFT);
}

TEST_F(GridMover, IceSlidesToTheFirstCollisionAndThenHolds) {
  // From 3 the keyed step enters the ice at 4, one slide goes on to 5, and the blocked tile 6 ends
  // it there.
  gStrip.attr[4] = gStrip.attr[5] = 16;
  gStrip.attr[6] = TILE_FLAG_BLOCKS << 16;
  SetActorFaceDir(Actor(), DIR_RIGHT);
  FieldPlayer_UpdateGridMovement(player_, 0, KEY_RIGHT, FALSE);
  ASSERT_GT(Settle(), 0);
  FldAct_CacheTerrainInfo(Actor());  // the tile under it, as the step's end takes it
  ASSERT_EQ(GetGPosX(Actor()), 4);
  EXPECT_TRUE(FieldPlayer_GetGrid(player_) && FieldPlayerGrid_IsConstMoving(grid_));
  FieldPlayer_UpdateGridMovement(player_, 0, 0, FALSE);
  EXPECT_EQ(Acmd(), 16 + DIR_RIGHT) << "slides on without a key";
  FieldPlayer_UpdateActionStatusObserver(player_);
  EXPECT_EQ(FieldPlayer_GetMoveObserveStatus(player_), 2u) << "no step events while sliding";
  ASSERT_GT(Settle(), 0);
  FldAct_CacheTerrainInfo(Actor());
  EXPECT_EQ(GetGPosX(Actor()), 5);
  FieldPlayer_UpdateGridMovement(player_, 0, 0, FALSE);  // the wall: the slide ends
  EXPECT_FALSE(FieldPlayerGrid_IsConstMoving(grid_));
  EXPECT_EQ(FieldPlayer_GetMoveStatus(player_), (u32)PLAYER_MOVE_STAND);
  FieldPlayer_UpdateGridMovement(player_, 0, 0, FALSE);
  EXPECT_EQ(GetGPosX(Actor()), 5);
}


TEST_F(GridMover, ALedgeIsJumpedOnlyTowardsItsSide) {
  // The tile carries the blocking flag and still lets the jump through, which lands two cells on,
  // from 3 to 5.
  gStrip.attr[4] = (TILE_FLAG_BLOCKS << 16) | 114;  // drops to the right
  SetActorFaceDir(Actor(), DIR_RIGHT);
  m2test::gSounds.clear();
  FieldPlayer_UpdateGridMovement(player_, 0, KEY_RIGHT, FALSE);
  EXPECT_EQ(Acmd(), 56 + DIR_RIGHT);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1374});
  ASSERT_GT(Settle(), 0);
  EXPECT_EQ(GetGPosX(Actor()), 5);
  // Along the ledge's row from above: not its side, so no jump.
  const VEC_Vec above = Tile(4, 2);
  FieldPlayer_SetWPos(player_, &above);
  SetActorFaceDir(Actor(), DIR_DOWN);
  FieldPlayer_UpdateGridMovement(player_, 0, KEY_DOWN, FALSE);
  EXPECT_EQ(Acmd(), 28 + DIR_DOWN) << "a bump";
}

TEST_F(GridMover, StandingOnACatwalkSixtyFramesHopsOff) {
  for (bool menu : {false, true}) {
    // A catwalk two units above the ground beside it.
    gStrip.attr[3] = 190;
    gStrip.height[3] = 0x20000;
    const VEC_Vec on = Tile(3, 3, 0x20000);
    SetActorWPosValue(Actor(), &on);
    // The position and the grid cell are set separately. Setting x is enough, because the hop of
    // the first round moved the actor along x alone.
    SetActorGPosX(Actor(), 3);
    SetActorFaceDir(Actor(), DIR_UP);
    FldAct_CacheTerrainInfo(Actor());
    int hop = -1;
    for (int f = 1; f <= 70 && hop < 0; f++) {
      Frame(0);
      if (f == 1) {
        EXPECT_EQ(FldAct_GetObjCode(Actor()), 257) << "the balancing pose";
      }
      // The field menu opening mid-balance keeps the count.
      if (menu && f == 30) FieldPlayer_InterruptCatwalkBalance(player_, TRUE);
      if (FieldPlayer_IsGridHopping(player_)) hop = f;
    }
    EXPECT_EQ(hop, 60) << menu;
    EXPECT_EQ(Acmd(), 52 + DIR_RIGHT) << "up is catwalk too: the next side is open";
    EXPECT_EQ(FldAct_GetObjCode(Actor()), 231);
    FieldPlayer_UpdateActionStatusObserver(player_);
    EXPECT_EQ(FieldPlayer_GetMoveObserveStatus(player_), 2u);
    // The hop lands and the fall ends on the ground.
    for (int f = 0; f < 40 && FieldPlayer_IsGridHopping(player_); f++) Frame(0);
    EXPECT_FALSE(FieldPlayer_IsGridHopping(player_));
    EXPECT_EQ(GetGPosX(Actor()), 4);
    EXPECT_EQ(GetActorPosY(Actor()), 0);
    Settle();
  }
}


TEST_F(GridMover, RunningStepsSoundEveryOtherStepWithAnIntervalOfThree) {
  for (u32 &a : gStrip.attr) a = 0x20 << 16;  // grass: interval 3 running
  const VEC_Vec start = Tile(0, 3);
  FieldPlayer_SetWPos(player_, &start);
  SetActorFaceDir(Actor(), DIR_RIGHT);
  // The running round goes from cell 0 to 3 and the walk on to 6, so both stay on the eight tiles
  // without a reset. Shoes are on in both; B makes the difference. Three running steps give two
  // sounds, from the first and the third.
  for (bool run : {true, false}) {
    m2test::gSounds.clear();
    for (int step = 0; step < 3; step++) {
      FieldPlayer_UpdateGridMovement(player_, 0, run ? KEY_RIGHT | KEY_B : (u32)KEY_RIGHT, TRUE);
      ASSERT_GT(Settle(), 0);
    }
    const std::vector<u16> want = run ? std::vector<u16>{1352, 1352} : std::vector<u16>{1352, 1352, 1352};
    EXPECT_EQ(m2test::gSounds, want) << run;
  }
}


TEST_F(GridMover, StepCommandsByFormAndGround) {
  const u32 water = TILE_FLAG_WATER << 16;
  const struct {
    // The value under goes to tile 3, where the player stands, and ahead to tile 4. The expected
    // code is the base alone; the direction is added in the check, so 167 is read as 167 + 3 =
    // 170.
    u32 ex, under, ahead;
    FX_fx32 aheadHeight;
    u16 acmd;
  } cases[] = {
      {PLAYER_EX_WALK, 0, 0, 0, 12},            // walk 8 frames
      {PLAYER_EX_WALK, 0, 0, 0x8000, 167},      // onto higher ground: 12 frames
      {PLAYER_EX_CYCLE, 0, 0, 0, 20},           // 2 frames
      {PLAYER_EX_CYCLE, 0, 0, 0x8000, 16},      // rising: 4
      {PLAYER_EX_CYCLE, 12, 0, 0, 155},         // from deep sand: 16 frames
      {PLAYER_EX_CYCLE, 0, 190, 0, 28},         // no cycling onto a catwalk
      {PLAYER_EX_SURF, water, water, 0, 16},    // surfing: 4 frames
      {PLAYER_EX_DIVE, water, 0, 0, 28},        // land bumps
  };
  for (const auto &c : cases) {
    gStrip = Strip{};
    gStrip.attr[3] = c.under;
    gStrip.attr[4] = c.ahead;
    gStrip.height[4] = c.aheadHeight;
    state_->exState = c.ex;
    const VEC_Vec start = Tile(3, 3);
    FieldPlayer_SetWPos(player_, &start);
    SetActorFaceDir(Actor(), DIR_RIGHT);
    // The tile underfoot is read from the actor's cache, which has to be filled again after the
    // strip has changed.
    FldAct_CacheTerrainInfo(Actor());
    FieldPlayer_UpdateGridMovement(player_, 0, KEY_RIGHT, FALSE);
    EXPECT_EQ(Acmd(), c.acmd + DIR_RIGHT) << c.ex << " " << c.under << " " << c.ahead;
    FldAct_FreeAcmd(Actor());
    // No actor frame runs in this loop, so the command and the mover's state are cleared by hand;
    // a bump left over would otherwise carry into the next case.
    grid_->moveState = 0;
  }
}

TEST_F(GridMover, TheMoveLogNamesTheStepAndTheFinalCode) {
  setenv("QZPORT_MOVELOG", "1", 1);
  SetActorFaceDir(Actor(), DIR_RIGHT);
  testing::internal::CaptureStderr();
  FieldPlayer_UpdateGridMovement(player_, 0, KEY_RIGHT, FALSE);
  const std::string log = testing::internal::GetCapturedStderr();
  unsetenv("QZPORT_MOVELOG");
  EXPECT_NE(log.find(" FieldPlayerGrid_UpdateNormalMove 0x0f gpos 3,3 y"), std::string::npos) << log;
}

TEST_F(Player, TheGridControllerTurnsThePlayerAndFollowsItsActor) {
  Make();
  field_->player = player_;
  field_->heapId = 0;
  VEC_Vec pos = Tile(3, 3);
  FIELDMAP_CTRL_GRID.Create(field_, &pos, DIR_LEFT);
  EXPECT_EQ(GetActorFaceDir(Actor()), (u32)DIR_LEFT);
  EXPECT_NE(FieldPlayer_GetGrid(player_), nullptr);
  // The addresses are compared, not the values: the field holds a pointer to the actor's own
  // position, and so follows it without copying.
  EXPECT_EQ(field_->playerPosSource, GetMModelWPosPtr(Actor()));
  EXPECT_EQ(FIELDMAP_CTRL_GRID.GetPos(field_), GetMModelWPosPtr(Actor()));
  // Held still, a frame gives the player no command.
  FieldmapCtrlGrid_SetUpdateDisable(field_, TRUE);
  FIELDMAP_CTRL_GRID.Update(field_, &pos);
  EXPECT_EQ(FldAct_GetAcmd(Actor()), (u16)ACMD_NONE);
  FIELDMAP_CTRL_GRID.Free(field_);
  EXPECT_EQ(Field_GetController(field_), nullptr);
  // TearDown frees the player, so the field must not go on pointing at it.
  field_->player = nullptr;
}

} // namespace
