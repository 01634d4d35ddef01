// The grid player's boulder contact check on the kit's zone (its holes and
// wall beside boulders made for the case), the waterfall rides' motion,
// frame by frame, and the building-model commands on the zone's props.
#include <vector>

#include "kit_field_fixture.h"
#include "scrcmd_fix.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_map_control.h"
#include "m2/field_player.h"
#include "m2/field_prop.h"
#include "m2/field_script.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/vm.h"
#include "m2/field_waterfall.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

// Its own scope: the cases of a test program compile in batches.
namespace field_waterfall_test {
namespace {

// The tile on which Open puts the player, and from which both waterfall rides and the surf cases
// are measured.
constexpr s32 kStartX = 4, kStartZ = 4;

// What the last caught push request asked for. A count of 0 means the other fields still hold
// their cleared values and say nothing.
struct Push {
  int count = 0;
  u32 dir = 0;
  FieldActor *boulder = nullptr;
  BOOL falls = FALSE;
} gPush;
bool gPushWatched = false;  // only this file's cases keep the push from starting

}  // namespace

extern "C" GameEvent *__real__ZN3kav28EventStrengthRockPush_CreateEPNS_15FieldPlayerGridEjPNS_10FieldActorEj(
    FieldPlayerGrid *, u32, FieldActor *, u32);
// With the linker's wrap option, calls to the push event's mangled name land here and the __real_
// name reaches the engine's own function. Both need extern "C" so the already mangled name is not
// mangled a second time.
extern "C" GameEvent *__wrap__ZN3kav28EventStrengthRockPush_CreateEPNS_15FieldPlayerGridEjPNS_10FieldActorEj(
    FieldPlayerGrid *grid, u32 dir, FieldActor *boulder, u32 falls) {
  if (!gPushWatched)
    return __real__ZN3kav28EventStrengthRockPush_CreateEPNS_15FieldPlayerGridEjPNS_10FieldActorEj(grid, dir, boulder, falls);
  gPush.count++;
  gPush.dir = dir;
  gPush.boulder = boulder;
  gPush.falls = (BOOL)falls;
  // No event comes back, so the boulder is not moved by a push and its case can go on to read what
  // was asked.
  return nullptr;
}

namespace {

// The surf call as the command made it. The watched flag sits inside the struct, so clearing the
// struct also hands the call back to the engine.
struct Surf {
  bool watched = false;
  int count = 0;
  u16 dir = 0;
  u32 tile = 0;
} gSurf;

}  // namespace

extern "C" void *__real__ZN3kav19FieldSurfTCB_CreateEPvtjt(void *, u16, u32, HeapID);
// The linker matches by name alone, so the parameter types here must agree with the ones spelled
// in the mangled name: a pointer, a 16-bit, a 32-bit and a 16-bit value.
extern "C" void *__wrap__ZN3kav19FieldSurfTCB_CreateEPvtjt(void *player, u16 dir, u32 tile, HeapID heap) {
  if (!gSurf.watched) return __real__ZN3kav19FieldSurfTCB_CreateEPvtjt(player, dir, tile, heap);
  gSurf.count++;
  gSurf.dir = dir;
  gSurf.tile = tile;
  return nullptr;
}

namespace {

class GridPlayerMoves : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, kStartX, kStartZ);
    player_ = Field_GetPlayer(field_);
    actor_ = FieldPlayer_GetActor(player_);
    ASSERT_NE(actor_, nullptr);
    gPush = {};
    gPushWatched = true;
  }
  void TearDown() override {
    // The flag is global to the test program; left set, it would keep later cases from getting a
    // real push event.
    gPushWatched = false;
    KitFieldTest::TearDown();
  }
  // Puts the actor on the centre of a tile: tile 4 becomes four and a half tiles from the origin.
  void Place(FieldActor *a, s32 x, s32 z, u32 dir, FX_fx32 y = 0) {
    const VEC_Vec pos{(FX_fx32)((x << GRID_SHIFT) + GRID_HALF_TILE), y, (FX_fx32)((z << GRID_SHIFT) + GRID_HALF_TILE)};
    SetActorWPosAll(a, &pos, dir);
  }
  FieldActor *Boulder(s32 x, s32 z, u32 id) {
    FieldActor *b = CreateNewActorByParam(GetActorMModelSystem(actor_), x, z, DIR_DOWN, id, OBJCODE_STRENGTH_ROCK, 0, 0);
    EXPECT_NE(b, nullptr);
    return b;
  }
  // A null result cannot tell "nothing to push" from a push that was caught, so the cases look at
  // gPush.count instead.
  GameEvent *Contact(u32 held, u32 flags) {
    return FieldPlayerGrid_CheckObjContactEvent(player_->grid, 0, held, flags);
  }
  VEC_Vec Pos() {
    VEC_Vec p;
    CopyActorWPos(actor_, &p);
    return p;
  }
  // The bob lives in the draw offset, apart from the world position that Pos reads.
  FX_fx32 DrawnY() {
    VEC_Vec o;
    FldAct_GetOuterDrawOffset(actor_, &o);
    return o.y;
  }
  FieldPlayer *player_ = nullptr;
  FieldActor *actor_ = nullptr;
};

TEST_F(GridPlayerMoves, ABoulderIsPushedUnlessAWallStandsBehindItAndFallsOnlyIntoAFullHole) {
  struct Case {
    s32 row;
    u8 width;
    int pushes;
    BOOL falls;
  } cases[] = {
      {12, 1, 1, TRUE},   // the whole target is a hole
      {14, 1, 0, FALSE},  // a wall that is no hole
      {16, 2, 1, FALSE},  // half hole, half floor: pushed, no fall
      {18, 1, 1, FALSE},  // plain floor
  };
  u32 id = 20;
  for (const Case &c : cases) {
    // Cleared for each row, so a count of 1 belongs to this boulder and not to the one before.
    gPush = {};
    Place(actor_, 8, c.row, DIR_RIGHT);
    FieldActor *b = Boulder(9, c.row, id++);
    b->collWidth = c.width;
    b->collHeight = 1;
    // The same contact is tried without the flag first, while the count must still be 0; after the
    // flagged call a stray push could no longer be told apart.
    EXPECT_EQ(Contact(KEY_RIGHT, 0), nullptr);
    EXPECT_EQ(gPush.count, 0) << "without the boulder-moving flag nothing happens";
    Contact(KEY_RIGHT, BOULDER_MOVE_FLAG);
    ASSERT_EQ(gPush.count, c.pushes) << c.row;
    if (c.pushes) {
      EXPECT_EQ(gPush.dir, (u32)DIR_RIGHT);
      EXPECT_EQ(gPush.boulder, b);
      EXPECT_EQ(gPush.falls, c.falls) << c.row;
    }
  }
}

// The same four rows, asked of the space check directly. Blocked matches the row without a push, a
// full hole the only push that falls, and the other two answers a push that stays on the floor.
TEST_F(GridPlayerMoves, TheSpaceCheckTellsHolesFloorAndWalls) {
  struct Case {
    s32 row;
    u8 width;
    u32 space;
  } cases[] = {{12, 1, STRENGTH_SPACE_FULL_HOLE},
               {14, 1, STRENGTH_SPACE_BLOCKED},
               {16, 2, STRENGTH_SPACE_PARTIAL_HOLE},
               {18, 1, STRENGTH_SPACE_NO_HOLE}};
  u32 id = 40;
  for (const Case &c : cases) {
    FieldActor *b = Boulder(9, c.row, id++);
    b->collWidth = c.width;
    b->collHeight = 1;
    EXPECT_EQ(StrengthRockSpaceCheck(b, DIR_RIGHT, Field_GetG3DMapper(field_)), c.space) << c.row;
  }
}

// Row 18 is the plain floor where a push went through above, so the facing alone accounts for the
// missing push here.
TEST_F(GridPlayerMoves, AKeyAgainstTheFacingPushesNothing) {
  Place(actor_, 8, 18, DIR_UP);
  Boulder(9, 18, 60);
  Contact(KEY_RIGHT, BOULDER_MOVE_FLAG);
  EXPECT_EQ(gPush.count, 0);
}

TEST_F(GridPlayerMoves, TheDescentGlidesAQuarterPastTheEdgeBobbingThenSinksThenGlidesToTheLowerWater) {
  constexpr FX_fx32 kTop = 0x18000;  // 24 units above the water below
  Place(actor_, kStartX, kStartZ, DIR_RIGHT, kTop);
  WaterfallTaskWork w{};
  w.direction = DIR_RIGHT;
  w.player = player_;
  w.field = field_;
  const FX_fx32 x0 = Pos().x;
  // Sixteen calls of 0x1400 make 0x14000; with 0x10000 to a tile that is the quarter past the
  // edge. The bob is not checked on the last call, which already moves on to the next step.
  for (int f = 0; f < 16; f++) {
    FieldPlayerGrid_UpdateJumpDown(&w);
    EXPECT_EQ(Pos().x, x0 + 0x1400 * (f + 1)) << f;
    if (f < 15) {
      EXPECT_EQ(DrawnY(), f % 2 == 0 ? 0 : 0x2000) << f;
    }
  }
  EXPECT_EQ(Pos().x - x0, 0x14000) << "1.25 tiles";
  EXPECT_EQ(w.step, 2);
  // Four drops of 0x6000 use up the 0x18000 exactly, so the last one ends at height 0.
  for (FX_fx32 y : {kTop - 0x6000, kTop - 0xC000, kTop - 0x12000, 0}) {
    FieldPlayerGrid_UpdateJumpDown(&w);
    EXPECT_EQ(Pos().y, y);
  }
  EXPECT_EQ(w.step, 3);
  // Two whole tiles from the start: 0x14000 is already covered, which leaves 0xC000 for the last
  // sixteen calls.
  const FX_fx32 target = (FX_fx32)(((kStartX + 2) << GRID_SHIFT) + GRID_HALF_TILE);
  for (int f = 0; f < 16; f++) {
    // Checked before each call, so the ride may be done only after the sixteenth and no sooner.
    EXPECT_EQ(w.done, 0);
    FieldPlayerGrid_UpdateJumpDown(&w);
  }
  EXPECT_EQ(w.done, 1);
  EXPECT_EQ(Pos().x, target);
  EXPECT_EQ(GetGPosX(actor_), kStartX + 2);
  const s16 step = w.step;
  FieldPlayerGrid_UpdateJumpDown(&w);
  EXPECT_EQ(w.step, step) << "nothing after the landing";
}

TEST_F(GridPlayerMoves, TheClimbArcNeverPassesItsTargetAndTheRideEndsWithoutASplash) {
  Place(actor_, kStartX, kStartZ, DIR_RIGHT);
  WaterfallTaskWork w{};
  w.climbing = 1;
  w.direction = DIR_RIGHT;
  w.player = player_;
  w.field = field_;
  const FX_fx32 target = Pos().x + (2 << GRID_SHIFT);
  for (int f = 0; f < 80 && !w.done; f++) {
    // A handler that answers nonzero lets the next one run in the same frame. The step is read
    // again each time round, since a handler may have changed it.
    while (WATERFALL_UP_HANDLERS[w.step](&w)) {
    }
    // Checked every frame, as an overshoot that was pulled back at the end would not show in the
    // final position.
    EXPECT_LE(Pos().x, target) << f;
  }
  EXPECT_EQ(w.done, 1);
  EXPECT_EQ(Pos().x, target);
  EXPECT_EQ(w.gravity, -2978);
}

// The zone's chunk 10 places a terminal (kind 4) on tile (16, 16) and its
// door (kind 3) one unit beside it.
class ZoneBuildings : public GridPlayerMoves {
 protected:
  // The order matters: the field must be open before the script environment is made, the
  // environment takes the script work, and the prop system is fetched from the environment.
  void SetUp() override {
    GridPlayerMoves::SetUp();
    work_ = ScriptWork_Create(GAMESYS_HEAP, &sys_, nullptr, 5, 0);
    FieldScriptEnvInit init{0, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_HEAP, &vp);
    props_ = GetScrEnvBMSystem(env_);
    ASSERT_NE(props_, nullptr);
  }
  // Taken down in the reverse order, with the field last.
  void TearDown() override {
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    GridPlayerMoves::TearDown();
  }
  u32 Run(VMCmdFunc cmd, std::initializer_list<u16> operands) {
    return m2test::RunCommand(vm_, env_, code_, cmd, operands);
  }
  // The script variable whose number, 0x8000, the handle command gets as its first operand; the id
  // it writes is read back here.
  u16 &Var() { return *ScriptWork_GetLocalWork(work_, 0x8000); }
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  FieldPropSystem *props_ = nullptr;
  std::vector<u8> code_;
};

TEST_F(ZoneBuildings, AHandleIsMadeOnlyWhereTheModelStandsAndAReleasedOneIsNotWaitedFor) {
  // A value other than 0, so the 0 expected next must have been written by the command.
  Var() = 99;
  Run(Scrcmd_Buildmodel_BMCreateHandleByGPos, {0x8000, 4, 5, 5});
  EXPECT_EQ(Var(), 0) << "no such prop there: the missing handle's id";
  Run(Scrcmd_Buildmodel_BMCreateHandleByGPos, {0x8000, 4, 16, 16});
  const u16 id = Var();
  ASSERT_NE(FieldPropSystem_FindHandleByID(props_, id), nullptr);
  Run(Scrcmd_Buildmodel_BMReleaseHandle, {id});
  EXPECT_EQ(FieldPropSystem_FindHandleByID(props_, id), nullptr);
  // The command still asks the script to wait, but its callback answers 1 on the first call, so a
  // stale id cannot hold the script up.
  EXPECT_EQ(Run(Scrcmd_Buildmodel_BMHndAnmWait, {id}), SCRCMD_WAIT);
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
}

TEST_F(ZoneBuildings, VisibilityChangesOnlyTheModelAtThePosition) {
  FieldChunkPropHolder *prop = FieldPropSystem_FindPropAtGPos(props_, 4, 16, 16);
  ASSERT_NE(prop, nullptr);
  // The prop has to start out shown, or the two calls that must leave it alone would prove
  // nothing.
  ASSERT_NE(prop->visible, 0);
  Run(Scrcmd_Buildmodel_BMSetVisible, {2, 16, 16, 0});  // another model
  EXPECT_NE(prop->visible, 0);
  Run(Scrcmd_Buildmodel_BMSetVisible, {4, 9, 9, 0});  // another place
  EXPECT_NE(prop->visible, 0);
  Run(Scrcmd_Buildmodel_BMSetVisible, {4, 16, 16, 0});
  EXPECT_EQ(prop->visible, 0);
  Run(Scrcmd_Buildmodel_BMSetVisible, {4, 16, 16, 1});
  EXPECT_NE(prop->visible, 0);
}

TEST_F(ZoneBuildings, TheTerminalEventsFindTheTerminalOnlyWithinATileOfThePlayer) {
  struct Case {
    s32 x;
    bool found;
  } cases[] = {{16, true}, {15, true}, {17, false}};  // the terminal stands on the corner of tile 16
  // From the centre of tile 16 or 15 the corner is half a tile away along x; from tile 17 it is
  // one and a half.
  for (const Case &c : cases) {
    Place(actor_, c.x, 16, DIR_UP);
    GameEvent *event = CreatePCIdleCallEvent(nullptr, &sys_, field_);
    int seq = 0;
    void *w = GameEvent_GetData(event);
    EXPECT_FALSE(pcIdle(event, &seq, w));
    // The event's work is read as an array of pointers, the third being the terminal found. The
    // first call looks it up and the second ends the event, so it is checked between the two.
    EXPECT_EQ(((FieldChunkPropHolder **)w)[2] != nullptr, c.found) << c.x;
    EXPECT_TRUE(pcIdle(event, &seq, w));
    GameEvent_Free(event);
  }
}

TEST_F(ZoneBuildings, SurfingStartsFromTheFacedTileWaterOrNot) {
  struct Case {
    u32 dir;
    // Two 16-bit halves in one value: 0x0002 above 61 gives 0x0002003D for the water.
    u32 tile;
  } cases[] = {{DIR_UP, 0x0002u << 16 | 61}, {DIR_LEFT, 0x0024u << 16 | 4}};  // the water, the grass
  for (const Case &c : cases) {
    Place(actor_, kStartX, kStartZ, c.dir);
    gSurf = {};
    // Set after the clearing above, which would otherwise turn the watch off again.
    gSurf.watched = true;
    EXPECT_EQ(Run(Scrcmd_FieldMove_CallSurf, {}), SCRCMD_WAIT);
    ASSERT_EQ(gSurf.count, 1);
    EXPECT_EQ(gSurf.dir, c.dir);
    EXPECT_EQ(gSurf.tile, c.tile) << c.dir;
    ASSERT_NE(vm_->nativeCallback, nullptr);
    // The wrapper returned no task, so the wait is over on its first check.
    EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1) << "no task: the ride is over";
  }
  gSurf = {};
}

}  // namespace
}  // namespace field_waterfall_test
