// The field of a zone: created, opened, loaded in seven frames, spawned,
// running main and alternate frames, and closed when asked, from any state,
// with every heap back as it was.
#include "game_system_fixture.h"

#include "m2/area_data.h"
#include "m2/field_camera.h"
#include "m2/field_events.h"
#include "m2/field_g3d.h"
#include "m2/field_status.h"
#include "m2/fieldmap.h"

namespace QZ_NS {
extern u16 FIELD_DEFAULT_EDGE_COLOR_TABLE[FIELD_EDGE_COLORS];
}
#include "m2/g3d_sys.h"
#include "m2/record.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "g3d/g3d_glb.h"
#include "gx/g3x.h"

// Its names clash with other units of its batch.
namespace fieldmap_test {

using namespace QZ_NS;

namespace {

// The projection's row 3, column 2 each billboard system was drawn with,
// while a case watches.
struct BillboardDraw {
  BillboardActorSys *sys;
  FX_fx32 depth;
};
bool gWatchDraws;
s32 gLoaderRuns = -1;  // the sound loader thread, while a case sets it
std::vector<BillboardDraw> gDraws;

} // namespace

extern "C" {
void __real__ZN3kav22BillboardActorSys_DrawEPNS_17BillboardActorSysEPKNS_13QJL_G3DCameraEPKNS_12QJL_G3DLightE(
    BillboardActorSys *sys, const QJL_G3DCamera *camera, const QJL_G3DLight *light);
BOOL __real__ZN3kav26QJL_SndIsLoadThreadRunningEv(void);
BOOL __wrap__ZN3kav26QJL_SndIsLoadThreadRunningEv(void) {
  return gLoaderRuns >= 0 ? gLoaderRuns > 0 : __real__ZN3kav26QJL_SndIsLoadThreadRunningEv();
}
void __wrap__ZN3kav22BillboardActorSys_DrawEPNS_17BillboardActorSysEPKNS_13QJL_G3DCameraEPKNS_12QJL_G3DLightE(
    BillboardActorSys *sys, const QJL_G3DCamera *camera, const QJL_G3DLight *light) {
  if (gWatchDraws) gDraws.push_back({sys, QVS_G3dGlbGetProjectionMtx()->m[3][2]});
  __real__ZN3kav22BillboardActorSys_DrawEPNS_17BillboardActorSysEPKNS_13QJL_G3DCameraEPKNS_12QJL_G3DLightE(sys, camera,
                                                                                                          light);
}
}

namespace {

constexpr HeapID kFieldHeap = 32;

class FieldRoutine : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    QJL_HeapCreateChild(1, kFieldHeap, 0x40000);
    QJL_HeapCreateChild(1, FIELD_CLACT_HEAP, 0x20000);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_WEATHER_HEAP, 0x6400);  // as the field process makes it
    gd_ = GSYS_GetGameData(&sys_);
    // The kit's zone headers and areas: read again now that they are here.
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/1/2", "a/0/1/3"}) UseKitArchive(a);
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
  }
  void TearDown() override {
    if (field_) Field_Free(field_);
    GameSystemTest::TearDown();
  }
  struct Heaps {
    u32 field, clact, system;
    bool operator==(const Heaps &) const = default;
  };
  static Heaps Free() {
    return {QJL_HeapGetFreeSize(kFieldHeap), QJL_HeapGetFreeSize(FIELD_CLACT_HEAP),
            QJL_HeapGetFreeSize(GAMESYS_HEAP)};
  }
  Field *Open(u16 zone) {
    GSYS_GetPlayerState(&sys_)->zoneId = zone;
    // The field process makes the particle heap for its own fields.
    if (QJL_HeapGetSize(FIELD_PARTICLE_HEAP) == 0) QJL_HeapCreateChild(1, FIELD_PARTICLE_HEAP, 0xC000);
    field_ = Field_Create(&sys_, kFieldHeap);
    GSYS_SetField(&sys_, field_);
    return field_;
  }
  // Calls the routine n times; true once it reports the end.
  bool Frames(u32 n) {
    for (u32 i = 0; i < n; i++)
      if (Field_CallRoutines(&sys_, field_)) return true;
    return false;
  }
  // Open, seven map-load frames and the spawn finish.
  void ToRunning() {
    ASSERT_FALSE(Frames(1 + FIELD_MAP_LOAD_STEPS + 1));
    ASSERT_EQ(field_->routineState, FIELD_ROUTINE_RUN);
  }
  // The close: unload and close, then free the record.
  void CloseAndFree() {
    Field_RequestClose(field_);
    EXPECT_FALSE(Frames(1)) << "the unload is one frame";
    EXPECT_EQ(field_->routineState, 5u);
    EXPECT_TRUE(Frames(1)) << "the close ends the field";
    Field_Free(field_);
    field_ = nullptr;
  }
  GameData *gd_ = nullptr;
  Field *field_ = nullptr;
};

TEST_F(FieldRoutine, OpensLoadsInSevenFramesRunsAndClosesWithTheHeapsBack) {
  Heaps before = Free();
  Open(0);
  EXPECT_EQ(field_->mapState, FIELD_MAP_LOADING);
  EXPECT_EQ(Field_GetControllerTypeID(field_), FIELD_CTRL_GRID);
  ASSERT_FALSE(Frames(1));
  EXPECT_EQ(field_->routineState, 1u) << "the open is one frame";
  for (u32 step = 0; step < FIELD_MAP_LOAD_STEPS; step++) {
    EXPECT_EQ(field_->routineState, 1u) << "map-load step " << step;
    field_->renderMode = FIELD_RENDER_ENCOUNT_EFFECT;
    ASSERT_FALSE(Frames(1));
    EXPECT_EQ(field_->renderMode, FIELD_RENDER_MAP) << "every map-load step resets the render mode";
  }
  EXPECT_EQ(field_->routineState, 2u);
  EXPECT_FALSE(Field_CheckMapLoadFinished(field_));
  EXPECT_FALSE(GameData_Is30FPSMode(gd_));
  ASSERT_FALSE(Frames(1));
  EXPECT_EQ(field_->routineState, FIELD_ROUTINE_RUN);
  EXPECT_TRUE(Field_CheckMapLoadFinished(field_));
  EXPECT_TRUE(GameData_Is30FPSMode(gd_));
  EXPECT_EQ(sys_.provider, FieldEventProvider_Grid);
  EXPECT_EQ(sys_.providerWork, field_);
  // The grid controller's position is the field's player position source.
  EXPECT_NE(Field_GetController(field_), nullptr);
  EXPECT_EQ(field_->playerPosSource, field_->ctrl->GetPos(field_));

  for (u32 frame = 0; frame < 6; frame++) {
    EXPECT_EQ(field_->frameParity, frame & 1) << "main and alternate frames alternate";
    ASSERT_FALSE(Frames(1));
  }
  EXPECT_EQ(field_->routineCalls, 1 + (s32)FIELD_MAP_LOAD_STEPS + 1 + 6);

  CloseAndFree();
  EXPECT_EQ(sys_.provider, nullptr) << "the unload removes the event provider";
  EXPECT_FALSE(GameData_Is30FPSMode(gd_));
  EXPECT_EQ(GSYS_GetField(&sys_), nullptr);
  EXPECT_EQ(Free(), before);
}

// A close may come before the map has loaded: the unload frees only what
// the steps that ran made.
TEST_F(FieldRoutine, ACloseAfterAnyLoadStepFreesOnlyWhatExists) {
  Heaps before = Free();
  for (u32 frames = 0; frames <= 1 + FIELD_MAP_LOAD_STEPS + 3; frames++) {
    Open(0);
    ASSERT_FALSE(Frames(frames));
    Field_RequestClose(field_);
    EXPECT_EQ(field_->mapState, FIELD_MAP_CLOSING);
    EXPECT_FALSE(Field_CheckMapLoadFinished(field_));
    ASSERT_TRUE(Frames(2)) << "after " << frames << " frames";
    Field_Free(field_);
    field_ = nullptr;
    EXPECT_EQ(Free(), before) << "after " << frames << " frames";
  }
}

TEST_F(FieldRoutine, TheProviderFollowsTheControllerAndUnionRoomsHaveTheirOwn) {
  struct Case {
    u16 zone;
    FieldmapCtrlFuncs *forced;
    GameEventProvider provider;
  } cases[] = {
      {0, nullptr, FieldEventProvider_Grid},
      {1, nullptr, FieldEventProvider_NoGrid},  // the kit's zone 1 has map type 1, a rail map
      {0, &FIELDMAP_CTRL_HYBRID, FieldEventProvider_Hybrid},
      {422, nullptr, FieldEventProvider_UnionRoom},
      {150, &FIELDMAP_CTRL_HYBRID, FieldEventProvider_UnionRoom},
  };
  for (const Case &c : cases) {
    Open(c.zone);
    if (c.forced) field_->ctrl = c.forced;
    ToRunning();
    EXPECT_EQ(sys_.provider, c.provider) << "zone " << c.zone;
    CloseAndFree();
  }
}

TEST_F(FieldRoutine, PausedEventsStopTheMainFrameAndARunningEffectOnlyDraws) {
  Open(0);
  ToRunning();
  VEC_Vec source{0x10000, 0x20000, 0x30000};
  Field_SetPlayerPosPtr(field_, &source);

  gd_->saveInProgress = 1;  // events paused
  gd_->skipCounter = 1;
  m2test::G3SeenMessages().clear();
  ASSERT_FALSE(Frames(1));
  EXPECT_NE(field_->playerPos.x, source.x) << "paused: nothing moves";
  EXPECT_TRUE(m2test::G3SeenMessages().empty()) << "paused: nothing is drawn";
  ASSERT_FALSE(Frames(1));
  EXPECT_TRUE(m2test::G3SeenMessages().empty()) << "the alternate frame streams and draws nothing";
  EXPECT_EQ(gd_->skipCounter, 0) << "the alternate frame still clears the skip counter";

  gd_->saveInProgress = 0;
  Field_SetEffectRunningFlag(field_, 1);
  ASSERT_FALSE(Frames(1));
  EXPECT_NE(field_->playerPos.x, source.x) << "an effect running: nothing moves";
  EXPECT_FALSE(m2test::G3SeenMessages().empty()) << "yet the 3D drawing starts";
  ASSERT_FALSE(Frames(1));

  Field_SetEffectRunningFlag(field_, 0);
  ASSERT_FALSE(Frames(1));
  EXPECT_EQ(field_->playerPos.x, source.x);
  EXPECT_EQ(field_->playerPos.z, source.z);
  ASSERT_FALSE(Frames(1));
  Field_SetPlayerPosPtr(field_, nullptr);
  CloseAndFree();
}

// A two-pass zone continued from a save waits, frame after frame, for the
// sound loader; other zones, or a zone not continued, never wait.
TEST_F(FieldRoutine, OnlyATwoPassZoneContinuedWaitsForTheSoundLoader) {
  FieldStatus *status = GameData_GetFieldStatus(gd_);
  struct {
    u16 zone;
    bool continued;
    bool waits;
  } cases[] = {{108, true, true}, {585, true, true}, {108, false, false}, {0, true, false}};
  for (auto &c : cases) {
    FieldStatus_SetNewLoadFlag(status, 1);
    FieldStatus_SetContinueFlag(status, c.continued);
    gLoaderRuns = 1;
    Open(c.zone);
    ASSERT_FALSE(Frames(1 + FIELD_MAP_LOAD_STEPS + 1));
    if (c.waits) {
      ASSERT_FALSE(Frames(3));
      EXPECT_EQ(field_->routineState, 2u) << c.zone;
      EXPECT_EQ(field_->routineStep, 1) << "it comes back to the wait, not to the first update";
      EXPECT_FALSE(Field_CheckMapLoadFinished(field_));
      gLoaderRuns = 0;
      ASSERT_FALSE(Frames(1));
    }
    EXPECT_EQ(field_->routineState, FIELD_ROUTINE_RUN) << c.zone << " " << c.continued;
    EXPECT_EQ(FieldStatus_GetNewLoadFlag(status), 0) << "the reload script ran and cleared it";
    EXPECT_EQ(FieldStatus_CheckContinueFlag(status), 0);
    CloseAndFree();
  }
  gLoaderRuns = -1;
}

TEST_F(FieldRoutine, TheGimmickBlockIsHeldOnceAndOnlyItsOwnerReadsIt) {
  Open(0);
  EXPECT_EQ(Field_AllocGimmickWorkBlock(field_, -1, kFieldHeap, 16), nullptr) << "owner -1 is no owner";
  u32 *block = (u32 *)Field_AllocGimmickWorkBlock(field_, 7, kFieldHeap, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0] | block[1] | block[2] | block[3], 0u);
  EXPECT_EQ(Field_AllocGimmickWorkBlock(field_, 8, kFieldHeap, 16), nullptr) << "already held";
  EXPECT_EQ(Field_GetGimmickWorkBlock(field_, 7), block);
  EXPECT_EQ(Field_GetGimmickWorkBlock(field_, 8), nullptr);
  EXPECT_TRUE(Field_CheckGimmickWorkPassword(field_, 7));
  Field_DeleteGimmickWorkBlock(field_, -1);
  EXPECT_EQ(Field_GetGimmickWorkBlock(field_, 7), block) << "a delete by -1 does nothing";
  Field_DeleteGimmickWorkBlock(field_, 9);  // the owner is not compared
  EXPECT_FALSE(Field_CheckGimmickWorkPassword(field_, 7));
  EXPECT_NE(Field_AllocGimmickWorkBlock(field_, 8, kFieldHeap, 16), nullptr);
  Field_DeleteGimmickWorkBlock(field_, 8);
}

TEST(FieldZones, TwoPassShadowAndCityRules) {
  for (u32 zone : {108u, 143u, 585u}) EXPECT_TRUE(IsZoneTwoPassLoad(zone)) << zone;
  for (u32 zone : {0u, 107u, 584u}) EXPECT_FALSE(IsZoneTwoPassLoad(zone)) << zone;
  for (u32 zone : {585u, 150u, 151u, 241u, 244u}) EXPECT_FALSE(IsZoneShadowsEnabled(zone)) << zone;
  for (u32 zone : {0u, 240u, 245u, 584u}) EXPECT_TRUE(IsZoneShadowsEnabled(zone)) << zone;
  struct {
    u16 state[2];
    bool valid, set;
  } cities[] = {{{0, 0}, true, false}, {{1, 1}, true, true}, {{1, 2}, false, false}, {{2, 9}, true, true}};
  for (auto &c : cities) {
    EXPECT_EQ(!!CityState_IsCityValid(c.state), c.valid) << c.state[0] << "," << c.state[1];
    EXPECT_EQ(!!CityState_IsSet(c.state), c.set) << c.state[0] << "," << c.state[1];
  }
}

// ---------------------------------------------------------------- graphics

TEST_F(FieldRoutine, EveryRenderModeStillAsksForTheSwap) {
  Open(0);
  ToRunning();
  for (u32 mode : {FIELD_RENDER_MAP, FIELD_RENDER_FIELD_EFFECT, FIELD_RENDER_ENCOUNT_EFFECT}) {
    Field_SetRenderMode(field_, mode);
    QJL_G3DSysCheckSwapBuffers();
    FieldG3D_RenderPhase2(field_);
    m2test::G3SeenMessages().clear();
    QJL_G3DSysCheckSwapBuffers();  // sends the swap only when it was asked for
    EXPECT_FALSE(m2test::G3SeenMessages().empty()) << "mode " << mode;
  }
  Field_SetRenderMode(field_, FIELD_RENDER_MAP);
  CloseAndFree();
}

TEST_F(FieldRoutine, EdgeColoursComeFromTheAreaOr255SwitchesThemOff) {
  UseKitArchive("a/0/1/5");
  Open(0);
  ToRunning();
  auto marking = [] { return (GXi_Reg16(GX_REG_DISP3DCNT) & 0x20) != 0; };
  auto colour = [](u32 i) { return (&GXi_Reg16(G3X_REG_EDGE_COLOR))[i]; };
  struct {
    u8 id;
    u16 zone;
    bool marking;
    u16 first, third;
  } cases[] = {
      {FIELD_EDGE_COLOR_NONE, 0, false, 0, 0},
      {0, 0, true, 0x0001, 0x0003},
      {0, 300, false, 0x0001, 0x0003},  // the forest's zones read the table, no marking
      {1, 0, true, 0x7C00, 0},          // a short table: the rest is black
  };
  for (auto &c : cases) {
    G3X_SetEdgeColorTable(FIELD_DEFAULT_EDGE_COLOR_TABLE);
    G3X_EdgeMarking(!c.marking);
    AreaData area{};
    area.edgeColors = c.id;
    Field_LoadEdgeColorTable(&area, c.zone);
    EXPECT_EQ(marking(), c.marking) << "table " << (int)c.id << " zone " << c.zone;
    if (c.id == FIELD_EDGE_COLOR_NONE) continue;
    EXPECT_EQ(colour(0), c.first);
    EXPECT_EQ(colour(2), c.third);
    EXPECT_EQ(colour(7), 0x4210) << "the eighth colour is always the same grey";
  }
  CloseAndFree();
}

// Through the game system: the open event starts the field process, which
// makes the field's heaps and the field for the player's zone; the field
// runs until the close event asks, and the heaps go with the process.
TEST_F(FieldRoutine, TheOpenEventBringsTheZonesFieldUpAndTheCloseEventTakesItDown) {
  GSYS_GetPlayerState(&sys_)->zoneId = 4;
  QJL_HeapDelete(FIELD_WEATHER_HEAP);
  QJL_HeapDelete(FIELD_CLACT_HEAP);  // the process makes its own
  QJL_HeapDelete(kFieldHeap);
  u32 rootFree = QJL_HeapGetFreeSize(1);
  auto runEvent = [&](GameEvent *event) {
    GSYS_SetNowEvent(&sys_, event);
    int frames = 0;
    while (GSYS_CheckNowEvent(&sys_) && frames < 100) {
      GSYS_Update(&sys_);
      frames++;
    }
    return frames;
  };
  LoadFieldGlueOverlay();
  int opening = runEvent(EventFieldOpen_Create(&sys_));
  ASSERT_LT(opening, 100);
  Field *field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->zoneId, 4);
  EXPECT_EQ(field->heapId, 21);
  EXPECT_TRUE(Field_CheckMapLoadFinished(field));
  EXPECT_GE(opening, (int)(1 + FIELD_MAP_LOAD_STEPS + 1)) << "the open waits for the map";
  s32 calls = field->routineCalls;
  for (int n = 0; n < 8; n++) GSYS_Update(&sys_);
  EXPECT_EQ(field->routineCalls, calls + 8) << "the process runs the routine every display frame";
  EXPECT_EQ(field->routineState, FIELD_ROUTINE_RUN);

  ASSERT_LT(runEvent(CreateFieldCloseEvent(&sys_, field)), 100);
  EXPECT_EQ(GSYS_GetField(&sys_), nullptr);
  EXPECT_EQ(GSYS_GetProcMgrState(&sys_), 0);
  EXPECT_FALSE(GameData_Is30FPSMode(gd_));
  EXPECT_EQ(QJL_HeapGetFreeSize(1), rootFree) << "the field's heaps are gone";
}

TEST_F(FieldRoutine, ControllerKindsResolveAndWalkingMountsTheBicycle) {
  Open(0);
  struct {
    FieldmapCtrlFuncs *ctrl;
    u32 kind;
  } kinds[] = {{&FIELDMAP_CTRL_GRID, 0}, {&FIELDMAP_CTRL_NOGRID, 1}, {&FIELDMAP_CTRL_HYBRID, 0}};
  for (auto &k : kinds) {
    field_->ctrl = k.ctrl;
    EXPECT_EQ(Field_GetResolvedControllerTypeID(field_), k.kind) << k.ctrl->typeId;
  }
  field_->ctrl = &FIELDMAP_CTRL_GRID;
  ToRunning();  // the player exists from the map load on
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  u32 rides = RecordGet(records, 3);
  m2test::gSounds.clear();
  EXPECT_TRUE(Field_ToggleCycling(field_)) << "a walking player mounts";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{1375});
  EXPECT_EQ(RecordGet(records, 3), rides + 1);
}

// Actors and effects are drawn nearer the eye by the object depth offset;
// the effect billboards by half of it, rounded down.
TEST_F(FieldRoutine, BillboardsAreDrawnWithTheDepthOffsetAndEffectsWithHalfOfIt) {
  Open(0);
  ToRunning();
  for (FX_fx32 offset : {(FX_fx32)FIELD_DEPTH_OFFSET_NEAR, (FX_fx32)FIELD_DEPTH_OFFSET_FAR}) {
    field_->objDepthOffset = offset;
    MTX_Mtx44 p = *QVS_G3dGlbGetProjectionMtx();
    gDraws.clear();
    gWatchDraws = true;
    FieldRenderPhase2_Fieldmap(field_);
    gWatchDraws = false;
    ASSERT_EQ(gDraws.size(), 3u);
    FX_fx32 full = p.m[3][2] + FX_Mul(p.m[2][2], offset), half = p.m[3][2] + FX_Mul(p.m[2][2], offset / 2);
    for (const BillboardDraw &d : gDraws)
      EXPECT_EQ(d.depth, d.sys == field_->effectBillboards ? half : full) << offset;
    EXPECT_EQ(gDraws.back().sys, field_->effectBillboards) << "the effects come last";
    EXPECT_EQ(QVS_G3dGlbGetProjectionMtx()->m[3][2], p.m[3][2]) << "the projection is put back";
  }
  CloseAndFree();
}

// The offset reads the camera's view pitch where the camera keeps it.
TEST_F(FieldRoutine, TheActorYOffsetFollowsTheCameraPitchDownToMinusTwo) {
  Open(0);
  ToRunning();
  struct {
    u16 pitch;
    FX_fx32 offset;
  } cases[] = {
      {0, 0},                                    // level: none
      {0x1000, FX_Mul(FX_CosIdx(0x1000), 0x4000) - 0x4000},
      {0x3000, -0x2000},                         // a cosine below one half
      {0x4000, -0x2000},                         // straight down: held at -2.0
      {0xC000, -0x2000},
  };
  for (auto &c : cases) {
    field_->camera->viewPitch = c.pitch;
    EXPECT_EQ(Field_CalcActorYOffset(field_), c.offset) << std::hex << c.pitch;
  }
  CloseAndFree();
}

} // namespace

} // namespace fieldmap_test
