// The kit's grid zone walked end to end: the field opened through its
// routine, keys held frame by frame, and the player stepping, bumping the
// wall, jumping the ledge and sliding on ice on the zone's own map blocks;
// the walk speed setting, the next cell streaming in, the talker and the
// warp handing their events over; and the field process closed.
#include <filesystem>
#include <ostream>
#include <utility>
#include <vector>

#include "kit_field_fixture.h"
#include "hid_frames.h"

#include "m2/field_action.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_chunk.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/field_map_control.h"
#include "m2/game_data.h"
#include "m2/event_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/script_event.h"
#include "m2/script_supervisor.h"
#include "m2/script_work.h"
#include "m2/strength_rock_push.h"
#include "m2/leaf_pile.h"
#include "m2/voskcen_heal.h"
#include "host/speed.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace m2test {
extern bool gQuietRing;
}

namespace {

constexpr HeapID kFieldHeap = 32;
constexpr s32 kStartX = 4, kStartZ = 4;  // the kit's start tile in zone 0

// The kit's zone 0 with the player on its start tile, before a field opens.
class KitZone : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    m2test::gQuietRing = true;
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    // Zone headers and areas, entities, matrices, map blocks, props, models
    // and the actors' resources.
    for (const char *a : {"a/0/1/2", "a/0/1/3", "a/0/0/9", "a/0/1/0", "a/0/1/5", "a/0/4/7", "a/0/4/8", "a/0/5/9",
                          "a/0/6/0", "a/3/0/4", "a/0/8/0", "a/0/8/1", "a/1/0/9", "a/1/0/0", "a/1/0/1", "a/1/2/6",
                          "a/1/4/9", "a/1/7/4", "a/1/7/5", "a/2/2/5", "a/2/2/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
    // The entity files, opened again now that they are here.
    EventData *ed = GameData_GetEventData(GSYS_GetGameData(&sys_));
    QJL_ArcToolFree(ed->entityArc);
    ed->entityArc = QJL_ArcSysCreateFileHandle(126, GAMESYS_HEAP);
    m2test::KitFieldTest::UseKitActorModels(GSYS_GetGameData(&sys_));
    m2test::HoldKeys(0);
    PlayerState *state = GSYS_GetPlayerState(&sys_);
    state->zoneId = 0;
    const auto [x, z] = StartTile();
    state->pos = VEC_Vec{(FX_fx32)((x << GRID_SHIFT) + GRID_HALF_TILE), 0, (FX_fx32)((z << GRID_SHIFT) + GRID_HALF_TILE)};
  }
  virtual std::pair<s32, s32> StartTile() const { return {kStartX, kStartZ}; }
  void TearDown() override {
    m2test::HoldKeys(0);
    m2test::gQuietRing = false;
    GameSystemTest::TearDown();
  }
  // The zone's people from its entity file, where the zone load has not
  // spawned them yet.
  void SpawnPeople() {
    GameData *gd = GSYS_GetGameData(&sys_);
    EventData *ed = GameData_GetEventData(gd);
    FldActSys *actors = GameData_GetActorSystem(gd);
    if (ed->personCount && !FindFieldActor(actors, ed->persons[0].id))
      SpawnAllZoneNPCs(actors, ed->persons, 0, ed->personCount, GameData_GetEventWork(gd));
  }
};

class FieldWalk : public KitZone {
 protected:
  void SetUp() override {
    KitZone::SetUp();
    QJL_HeapCreateChild(1, kFieldHeap, 0x40000);
    QJL_HeapCreateChild(1, FIELD_CLACT_HEAP, 0x20000);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_WEATHER_HEAP, 0x6400);  // as the field process makes it
    FieldMapControl_LoadZone(&sys_, 0);  // its matrix and people, as entering the zone loads them
    SpawnPeople();
    if (QJL_HeapGetSize(FIELD_PARTICLE_HEAP) == 0) QJL_HeapCreateChild(1, FIELD_PARTICLE_HEAP, 0xC000);
    field_ = Field_Create(&sys_, kFieldHeap);
    GSYS_SetField(&sys_, field_);
    for (u32 i = 0; i < 1 + FIELD_MAP_LOAD_STEPS + 1; i++) ASSERT_FALSE(Frame(0));
    ASSERT_EQ(field_->routineState, FIELD_ROUTINE_RUN);
    actor_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    ASSERT_NE(actor_, nullptr);
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    if (GameEvent *ev = GSYS_GetNowEvent(&sys_)) {
      GSYS_SetNowEvent(&sys_, nullptr);
      GameEvent_Free(ev);
    }
    if (field_) Field_Free(field_);
    KitZone::TearDown();
  }
  // One frame of the routine with the keys held through it.
  bool Frame(u32 keys) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    return Field_CallRoutines(&sys_, field_);
  }
  // The same, then the event provider's checks, as the game system runs
  // them; the event they hand over, if any.
  GameEvent *FrameWithChecks(u32 keys) {
    EXPECT_FALSE(Frame(keys));
    GSYS_FeedEventsFromProvider(&sys_, sys_.provider, sys_.providerWork);
    return GSYS_GetNowEvent(&sys_);
  }
  struct Cell {
    s32 x, z;
    bool operator==(const Cell &) const = default;
    friend std::ostream &operator<<(std::ostream &o, const Cell &c) { return o << "(" << c.x << ", " << c.z << ")"; }
  };
  // The mapper's slot holding the matrix cell, or none.
  FieldG3DMapperSlot *SlotOf(s32 cell) {
    FieldG3DMapper *m = Field_GetG3DMapper(field_);
    for (u32 i = 0; i < m->slotCount; i++)
      if (m->slots[i].locator.chunkIndex == cell) return &m->slots[i];
    return nullptr;
  }
  Cell At() { return {GetGPosX(actor_), GetGPosZ(actor_)}; }
  // Holds the keys for n frames; the cells the player stood on, each once.
  std::vector<Cell> Hold(u32 keys, u32 n) {
    std::vector<Cell> cells = {At()};
    for (u32 i = 0; i < n; i++) {
      EXPECT_FALSE(Frame(keys));
      if (!(At() == cells.back())) cells.push_back(At());
    }
    return cells;
  }
  // Lets go until the player's command is done.
  void Settle() {
    for (int i = 0; i < 60 && !IsAllActorAcmdFinished(actor_); i++) ASSERT_FALSE(Frame(0));
    ASSERT_TRUE(IsAllActorAcmdFinished(actor_));
  }
  Field *field_ = nullptr;
  FieldActor *actor_ = nullptr;
};

TEST_F(FieldWalk, StepsBumpsTheWallAndJumpsTheLedge) {
  ASSERT_EQ(At(), (Cell{kStartX, kStartZ}));
  // Right: a turn, then one step; the wall at x 6 holds it at x 5.
  const std::vector<Cell> right = Hold(KEY_RIGHT, 40);
  EXPECT_EQ(right, (std::vector<Cell>{{kStartX, kStartZ}, {kStartX + 1, kStartZ}})) << "one step, then the wall";
  EXPECT_EQ(FldAct_GetAcmd(actor_), 28 + DIR_RIGHT) << "walking into the wall bumps";
  Settle();

  // Down: the ledge below drops the player two rows in one jump.
  bool jumped = false;
  for (u32 i = 0; i < 40 && At().z < kStartZ + 2; i++) {
    ASSERT_FALSE(Frame(KEY_DOWN));
    jumped |= FldAct_GetAcmd(actor_) == 56 + DIR_DOWN;
    EXPECT_NE(FldAct_GetAcmd(actor_), 12 + DIR_DOWN) << "never walks onto the ledge";
  }
  EXPECT_TRUE(jumped);
  Settle();
  EXPECT_EQ(At().x, kStartX + 1);
  EXPECT_EQ(At().z, kStartZ + 2) << "lands past the ledge";

  // One step down onto the ice: the player slides on without a key and
  // stops at the first collision, the wall below the ice.
  for (u32 i = 0; i < 20 && At().z == kStartZ + 2; i++) ASSERT_FALSE(Frame(KEY_DOWN));
  const std::vector<Cell> slide = Hold(0, 60);
  EXPECT_EQ(slide, (std::vector<Cell>{{kStartX + 1, kStartZ + 3}, {kStartX + 1, kStartZ + 4}}));
}

// Water to the north bumps a walker; the grass and the catwalk to the
// west are walked over.
TEST_F(FieldWalk, WaterBumpsAWalkerWhileGrassAndTheCatwalkLetItThrough) {
  EXPECT_EQ(Hold(KEY_UP, 30), (std::vector<Cell>{{kStartX, kStartZ}}));
  EXPECT_EQ(FldAct_GetAcmd(actor_), 28 + DIR_UP);
  Settle();
  const std::vector<Cell> west = Hold(KEY_LEFT, 40);
  ASSERT_GE(west.size(), 4u);
  EXPECT_EQ(std::vector<Cell>(west.begin(), west.begin() + 4),
            (std::vector<Cell>{{kStartX, kStartZ}, {kStartX - 1, kStartZ}, {kStartX - 2, kStartZ}, {kStartX - 3, kStartZ}}));
}

// With the walk speed setting at 4 the player's 8-frame walks become
// 2-frame walks (a field frame is two routine calls).
TEST_F(FieldWalk, WalkSpeedFourMakesTwoFrameWalks) {
  const int saved = SIM_UISettingGet("walkspeed");
  const struct {
    int setting;
    u16 acmd;
    u32 calls;
  } cases[] = {{1, 12 + DIR_DOWN, 16}, {4, 20 + DIR_DOWN, 4}};
  s32 z0 = kStartZ;
  for (const auto &c : cases) {
    SIM_UISettingSet("walkspeed", c.setting);
    std::vector<u32> stepCalls;
    for (u32 f = 0; f < 120 && At().z < z0 + 4; f++) {
      const s32 z = At().z;
      EXPECT_FALSE(Frame(KEY_DOWN));
      if (At().z != z) {
        stepCalls.push_back(f);
        EXPECT_EQ(FldAct_GetAcmd(actor_), c.acmd) << "setting " << c.setting;
      }
    }
    Settle();
    z0 = At().z;
    ASSERT_EQ(stepCalls.size(), 4u) << "setting " << c.setting;
    for (size_t i = 1; i < stepCalls.size(); i++) EXPECT_EQ(stepCalls[i] - stepCalls[i - 1], c.calls) << "setting " << c.setting;
  }
  SIM_UISettingSet("walkspeed", saved);
}

// Walking south past the middle of the first cell brings the cell below
// into the window, its chunk read in over the next frames; one step on,
// the warp tile hands the game system its warp.
TEST_F(FieldWalk, TheNextCellStreamsInAndTheWarpTileHandsOverItsWarp) {
  EXPECT_EQ(SlotOf(2), nullptr) << "the cell below starts outside the window";
  constexpr s32 kMiddle = 16, kWarpZ = 17;
  for (u32 i = 0; i < 300 && At().z < kMiddle; i++) EXPECT_EQ(FrameWithChecks(KEY_DOWN), nullptr);
  ASSERT_EQ(At().z, kMiddle);
  Settle();
  FieldG3DMapperSlot *below = SlotOf(2);
  ASSERT_NE(below, nullptr) << "the window moved over the cell below";
  EXPECT_EQ(FieldChunk_GetDatID(below->chunk), 12u);
  EXPECT_EQ(FieldChunk_GetDatID(SlotOf(0)->chunk), 10u) << "the first cell stays";
  bool ready = false;
  for (u32 i = 0; i < 20 && !ready; i++) {
    EXPECT_FALSE(Frame(0));
    ready = FieldChunk_IsTerrainReady(below->chunk);
  }
  EXPECT_TRUE(ready) << "the chunk streamed in";

  ZoneSpawnInfo *out = GetOutboundWarpRememberSpawnInfo(GSYS_GetGameData(&sys_));
  for (u32 i = 0; i < 40 && !(At().z == kWarpZ && IsAllActorAcmdFinished(actor_)); i++)
    FrameWithChecks(At().z < kWarpZ ? (u32)KEY_DOWN : 0u);
  for (u32 i = 0; i < 4; i++) FrameWithChecks(0);
  ASSERT_EQ(At(), (Cell{kStartX, kWarpZ}));
  EXPECT_EQ(out->zone, 0u) << "the warp taken is remembered";
  EXPECT_EQ(out->pos.x, (kStartX << GRID_SHIFT) + GRID_HALF_TILE);
  EXPECT_EQ(out->pos.z, (kWarpZ << GRID_SHIFT) + GRID_HALF_TILE);
}

// The water north of the start is surfable straight ahead; grass, the wall
// and water too far below are not.
TEST_F(FieldWalk, SurfPositionIsTheWaterTileAheadAtItsHeight) {
  GameData *gd = GSYS_GetGameData(&sys_);
  SetActorFaceDir(actor_, DIR_UP);
  VEC_Vec pos{-1, -1, -1};
  ASSERT_TRUE(CreateSurfPos(gd, field_, &pos));
  MapTerrainBuf t;
  ASSERT_TRUE(FieldG3DMapper_GetTerrain(Field_GetG3DMapper(field_), &pos, &t));
  EXPECT_EQ(pos.x, (kStartX << GRID_SHIFT) + GRID_HALF_TILE);
  EXPECT_EQ(pos.z, ((kStartZ - 1) << GRID_SHIFT) + GRID_HALF_TILE);
  EXPECT_EQ(pos.y, t.height);
  EXPECT_TRUE(CreateSurfPos(gd, field_, nullptr)) << "no position asked for";
  for (u32 dir : {DIR_LEFT, DIR_RIGHT}) {
    SetActorFaceDir(actor_, dir);
    EXPECT_FALSE(CreateSurfPos(gd, field_, nullptr)) << dir;
  }
  SetActorFaceDir(actor_, DIR_UP);
  VEC_Vec p;
  CopyActorWPos(actor_, &p);
  const FX_fx32 ground = p.y;
  p.y = t.height + 0x14000;
  SetActorWPosValue(actor_, &p);
  EXPECT_FALSE(CreateSurfPos(gd, field_, nullptr)) << "20.0 above the water";
  p.y = t.height + 0x13FFF;
  SetActorWPosValue(actor_, &p);
  EXPECT_TRUE(CreateSurfPos(gd, field_, nullptr));
  p.y = t.height - 1;
  SetActorWPosValue(actor_, &p);
  EXPECT_FALSE(CreateSurfPos(gd, field_, nullptr)) << "water above the player";
  p.y = ground;
  SetActorWPosValue(actor_, &p);
}

// The zone's people are in the field: a talker, a trainer and a boulder;
// A facing the talker hands the game system the talker's script.
TEST_F(FieldWalk, AFacingTheTalkerHandsOverItsScript) {
  FldActSys *people = Field_GetActorSystem(field_);
  FieldActor *talker = FindFieldActor(people, 1), *trainer = FindFieldActor(people, 2), *rock = FindFieldActor(people, 3);
  ASSERT_NE(talker, nullptr);
  ASSERT_NE(trainer, nullptr);
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(EvType_GetSightType(GetActorEvType(trainer)), 1u) << "a trainer";
  EXPECT_TRUE(IsNPCStrengthRock(FldAct_GetObjCode(rock)));
  EXPECT_EQ((Cell{GetGPosX(talker), GetGPosZ(talker)}), (Cell{kStartX - 1, kStartZ + 1}));

  for (u32 i = 0; i < 2; i++) EXPECT_EQ(FrameWithChecks(KEY_A), nullptr) << "nobody in front";
  EXPECT_FALSE(Frame(0));
  for (u32 i = 0; i < 20 && At().z == kStartZ; i++) ASSERT_EQ(FrameWithChecks(KEY_DOWN), nullptr);
  Settle();
  for (u32 i = 0; i < 10 && GetActorFaceDir(actor_) != DIR_LEFT; i++) ASSERT_EQ(FrameWithChecks(KEY_LEFT), nullptr);
  Settle();
  ASSERT_EQ(At(), (Cell{kStartX, kStartZ + 1})) << "the talker stands in the way";
  // The keys are read every other call: A is held for two.
  GameEvent *ev = nullptr;
  for (u32 i = 0; i < 2 && !ev; i++) ev = FrameWithChecks(KEY_A);
  ASSERT_NE(ev, nullptr);
  GSYS_SetNowEvent(&sys_, nullptr);
  EventScriptCallWork *call = (EventScriptCallWork *)ev->work;
  EXPECT_EQ(call->work->scriptId, 2010u);
  ScriptWork_Free(call->work);
  FieldScriptSupervisor_Free(call->supervisor);
  GameEvent_Free(ev);
}

// The kit's boulder pushed right: it walks one tile; with the drop it sinks
// into the ground (less for the plain boulder), jolts five frames and its
// place is kept in the save.
TEST_F(FieldWalk, PushedBoulderWalksOneTileAndDropsToItsDepth) {
  struct Case {
    u16 objCode;
    u32 drop;
    FX_fx32 depth;
    int sinkFrames;
  } cases[] = {{OBJCODE_STRENGTH_ROCK, 0, 0, 0}, {OBJCODE_STRENGTH_ROCK, 1, 0xE000, 4}, {8195, 1, 0x1A000, 7}};
  // People spawned before the field opened have no update task here: the
  // boulder is made again in the running field, as the boulder that keeps
  // its place (person 5 of zone 10 in the kit).
  FldActSys *people = Field_GetActorSystem(field_);
  FieldActor *kitRock = FindFieldActor(people, 3);
  ASSERT_NE(kitRock, nullptr);
  const s32 rx = GetGPosX(kitRock), rz = GetGPosZ(kitRock);
  DeleteActor(kitRock);
  FieldActor *rock = CreateNewActorByParam(people, rx, rz, DIR_DOWN, 5, OBJCODE_STRENGTH_ROCK, 0, 10);
  ASSERT_NE(rock, nullptr);
  ASSERT_FALSE(Frame(0));
  VEC_Vec start;
  CopyActorWPos(rock, &start);
  for (const Case &c : cases) {
    SetActorWPosAll(rock, &start, DIR_DOWN);
    FldAct_SetHeightCalcDisabled(rock, FALSE);
    rock->objCode = c.objCode;
    GameEvent *ev = EventStrengthRockPush_Create(Field_GetPlayer(field_)->grid, DIR_RIGHT, rock, c.drop);
    int frames[5] = {};
    bool pushed = false;
    for (int i = 0; i < 200 && ev->seq < 4; i++) {
      ASSERT_FALSE(Frame(0));
      frames[ev->seq]++;
      ev->callback(ev, &ev->seq, ev->work);
      pushed |= FldAct_GetAcmd(rock) == GetAcmdForDir(DIR_RIGHT, 8);
    }
    ASSERT_EQ(ev->seq, 4) << c.objCode;
    EXPECT_TRUE(ev->callback(ev, &ev->seq, ev->work));
    GameEvent_Free(ev);
    EXPECT_TRUE(pushed);
    EXPECT_EQ(GetGPosX(rock), (start.x >> GRID_SHIFT) + 1);
    EXPECT_EQ(GetGPosZ(rock), start.z >> GRID_SHIFT);
    VEC_Vec at;
    CopyActorWPos(rock, &at);
    FX_fx32 ground;
    GetHeightFromMap(rock, &at, &ground);
    EXPECT_EQ(at.y, ground - c.depth) << c.objCode;
    EXPECT_EQ(frames[2], c.sinkFrames) << c.objCode;
    EXPECT_EQ(frames[3], c.drop ? 5 : 0) << "the jolt";
    VEC_Vec offset;
    FldAct_GetOuterDrawOffset(rock, &offset);
    EXPECT_EQ(offset.y, 0);
    if (c.drop) {
      EXPECT_TRUE(IsSavedStrengthRockAtPos(Field_GetActorSystem(field_), &at)) << c.objCode;
    }
  }
  rock->objCode = OBJCODE_STRENGTH_ROCK;
}

// Runs a machine event's step once; a jingle or music event it chains is
// dropped, as though it had played. Answers whether the event ended.
static bool MachineStep(GameSystem *sys, GameEvent *ev, int *chained) {
  GSYS_SetNowEvent(sys, ev);
  const bool done = ev->callback(ev, &ev->seq, ev->work);
  if (GameEvent *now = GSYS_GetNowEvent(sys); now != ev) {
    (*chained)++;
    GameEvent_Free(now);
  }
  GSYS_SetNowEvent(sys, nullptr);
  return done;
}

// Without a machine in reach the balls sit at the table offsets from the
// origin, one every 15 frames, never more than six; the animation step
// follows, with the jingle and then the music back.
TEST_F(FieldWalk, HealingMachineShowsAtMostSixBallsThenPlays) {
  struct Case {
    u32 asked, shown;
    int framesToAnimationStep;
  } cases[] = {{8, 6, 76}, {2, 2, 16}, {0, 0, 1}};
  for (const Case &c : cases) {
    GameEvent *ev = EventVoskCenHeal_Create(&sys_, nullptr, c.asked);
    VoskCenHealWork *w = (VoskCenHealWork *)ev->work;
    ASSERT_EQ(w->machine, nullptr) << "no machine in the kit's zone";
    int chained = 0, frames = 0;
    while (ev->seq == 0 && frames < 200) {
      ASSERT_FALSE(MachineStep(&sys_, ev, &chained));
      frames++;
    }
    EXPECT_EQ(frames, c.framesToAnimationStep) << c.asked;
    ASSERT_EQ(w->ballsShown, c.shown);
    for (u32 i = 0; i < c.shown; i++) {
      ASSERT_NE(w->balls[i], nullptr);
      EXPECT_EQ(w->balls[i]->trans.x, VOSKCEN_HEAL_VRENSBALL_POSITIONS[i].x) << i;
      EXPECT_EQ(w->balls[i]->trans.y, VOSKCEN_HEAL_VRENSBALL_POSITIONS[i].y) << i;
      EXPECT_EQ(w->balls[i]->trans.z, VOSKCEN_HEAL_VRENSBALL_POSITIONS[i].z) << i;
    }
    for (int i = 0; i < 11; i++) ASSERT_FALSE(MachineStep(&sys_, ev, &chained));
    EXPECT_EQ(ev->seq, 1) << "waits past 10 frames";
    EXPECT_EQ(chained, 0);
    bool done = false;
    for (int i = 0; i < 400 && !done; i++) {
      done = MachineStep(&sys_, ev, &chained);
      FieldPropSystem_Update(w->props);
    }
    EXPECT_TRUE(done) << c.asked;
    EXPECT_EQ(chained, 2) << "the jingle, then the music back";
    for (FieldPropHandle *h : w->balls) EXPECT_EQ(h, nullptr);
    GameEvent_Free(ev);
  }
}

// An empty party shows no ball; without a machine the recorder's sequence
// ends once 11 frames have passed after the balls.
TEST_F(FieldWalk, HallOfFameMachineWithoutMachineOrBallsEndsAfterItsWait) {
  ASSERT_EQ(countNonEggsInParty(&sys_), 0u);
  GameEvent *ev = EventHallOfFameMachine_Create(&sys_, nullptr);
  HallOfFameMachineWork *w = (HallOfFameMachineWork *)ev->work;
  EXPECT_EQ(w->ballCount, 0);
  EXPECT_EQ(w->machineHandle, nullptr);
  int chained = 0, calls = 0;
  bool done = false;
  while (!done && calls < 100) {
    done = MachineStep(&sys_, ev, &chained);
    calls++;
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(calls, 1 + 12 + 1 + 1);
  EXPECT_EQ(w->ballsShown, 0);
  GameEvent_Free(ev);
}

// In the leaf pile the player sinks 10.0 in two frames, kicks about for 42
// frames whether or not a key is held, then hops in place.
TEST_F(FieldWalk, LeafPileSinksThePlayerAndLetsHimOutAfter42Frames) {
  for (u32 keys : {0u, (u32)KEY_UP}) {
    VEC_Vec start;
    FieldPlayer_GetWPos(Field_GetPlayer(field_), &start);
    GameEvent *ev = EventLeafPileStuck_Create(nullptr, &sys_);
    int frames[8] = {};
    bool kicked = false, hopped = false;
    bool done = false;
    for (int i = 0; i < 300 && !done && ev->seq < 6; i++) {
      m2test::HoldKeys(keys);
      GCTX_HIDUpdate();
      const int seq = ev->seq;
      done = ev->callback(ev, &ev->seq, ev->work);
      frames[seq]++;
      kicked |= FldAct_GetAcmd(actor_) == 36;
      hopped |= FldAct_GetAcmd(actor_) == 48 + GetActorFaceDir(actor_);
      if (ev->seq == 4 && seq == 3) {
        VEC_Vec at;
        FieldPlayer_GetWPos(Field_GetPlayer(field_), &at);
        EXPECT_EQ(at.y, start.y - 0xA000);
      }
      ASSERT_FALSE(Field_CallRoutines(&sys_, field_));
    }
    ASSERT_FALSE(done);
    ASSERT_EQ(ev->seq, 6) << keys;
    EXPECT_EQ(frames[1], 0) << "already walking";
    EXPECT_EQ(frames[2], 1);
    EXPECT_EQ(frames[3], 1) << "the second 5.0 reaches the bottom";
    EXPECT_EQ(frames[4], 42) << keys;
    EXPECT_EQ(kicked, keys != 0);
    EXPECT_TRUE(hopped);
    EXPECT_EQ(frames[5], 1);
    GameEvent_Free(ev);
    Settle();
  }
}

// The computer's log-off ends the frame after it starts when silent, and
// once its sound has ended otherwise (no sound plays here).
TEST_F(FieldWalk, ComputerLogOffEndsWithItsSound) {
  for (BOOL silent : {TRUE, FALSE}) {
    GameEvent *ev = FieldDoorAnime_StartClose(nullptr, &sys_, field_, silent);
    EXPECT_FALSE(ev->callback(ev, &ev->seq, ev->work));
    EXPECT_EQ(((PcLogOffWork *)ev->work)->prop, nullptr) << "no computer in the kit's zone";
    EXPECT_TRUE(ev->callback(ev, &ev->seq, ev->work)) << silent;
    GameEvent_Free(ev);
  }
}

// Fishing with the rod: no water ahead ends with the form restored and no
// script; on the kit's water nothing can bite, so the cast line waits 121
// frames for script 10135, or A pressed first runs 10136.
TEST_F(FieldWalk, FishingEndsOnItsScriptForEachCase) {
  struct Case {
    u32 dir;
    int pressAAt;
    u32 script;
  } cases[] = {{DIR_LEFT, -1, 0}, {DIR_UP, -1, 10135}, {DIR_UP, 40, 10136}};
  for (const Case &c : cases) {
    SetActorFaceDir(actor_, c.dir);
    GameEvent *ev = EventFieldFishing_Create(field_, &sys_);
    u32 script = 0;
    int waitFrames = 0;
    bool done = false;
    for (int i = 0; i < 600 && !done; i++) {
      m2test::HoldKeys(i == c.pressAAt || i == c.pressAAt + 1 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
      GSYS_SetNowEvent(&sys_, ev);
      if (ev->seq == 5) waitFrames++;
      done = ev->callback(ev, &ev->seq, ev->work);
      if (GameEvent *now = GSYS_GetNowEvent(&sys_); now != ev && now) {
        EventScriptCallWork *call = (EventScriptCallWork *)now->work;
        script = call->work->scriptId;
        ScriptWork_Free(call->work);
        FieldScriptSupervisor_Free(call->supervisor);
        GameEvent_Free(now);
      }
      GSYS_SetNowEvent(&sys_, nullptr);
      ASSERT_FALSE(Field_CallRoutines(&sys_, field_));
    }
    ASSERT_TRUE(done) << c.script;
    EXPECT_EQ(script, c.script);
    if (c.script == 10135) {
      EXPECT_EQ(waitFrames, 121);
    }
    GameEvent_Free(ev);
    m2test::HoldKeys(0);
    EnableAllActorsMovement(Field_GetActorSystem(field_));
  }
}

// Set down on the ice by a map load, the player does not slide; a step
// along the ice slides on to the wall.
class FieldWalkOnIce : public FieldWalk {
 protected:
  std::pair<s32, s32> StartTile() const override { return {kStartX + 1, kStartZ + 3}; }
};

TEST_F(FieldWalkOnIce, NoSlideAfterAMapLoad) {
  ASSERT_EQ(At(), (Cell{kStartX + 1, kStartZ + 3}));
  EXPECT_EQ(Hold(0, 40), (std::vector<Cell>{{kStartX + 1, kStartZ + 3}}));
  for (u32 i = 0; i < 40 && At().z == kStartZ + 3; i++) ASSERT_FALSE(Frame(KEY_DOWN));
  EXPECT_EQ(Hold(0, 40), (std::vector<Cell>{{kStartX + 1, kStartZ + 4}})) << "one tile of ice before the wall";
}

// Through the game system's field process: the field opens, and a close
// requested while it runs ends the process and gives the heaps back.
class FieldProcess : public KitZone {};

TEST_F(FieldProcess, ACloseWhileRunningEndsTheProcessWithTheHeapsBack) {
  const u32 before = QJL_HeapGetFreeSize(1);
  FieldMapControl_LoadZone(&sys_, 0);
  SpawnPeople();
  const u32 systemLoaded = QJL_HeapGetFreeSize(GAMESYS_HEAP);
  GSYS_StartFieldmapProc(&sys_);
  Field *field = nullptr;
  for (u32 i = 0; i < 20 && !(field && field->routineState == FIELD_ROUTINE_RUN); i++) {
    EXPECT_FALSE(GSYS_Update(&sys_));
    field = GSYS_GetField(&sys_);
  }
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->routineState, FIELD_ROUTINE_RUN);
  EXPECT_LT(QJL_HeapGetFreeSize(1), before);
  Field_RequestClose(field);
  bool ended = false;
  for (u32 i = 0; i < 10 && !ended; i++) ended = GSYS_Update(&sys_);
  EXPECT_TRUE(ended) << "the process ended";
  EXPECT_EQ(QJL_HeapGetFreeSize(1), before) << "the field's heaps are gone";
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_HEAP), systemLoaded);
}

} // namespace
