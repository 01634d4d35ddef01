// The field's process in the running game: the entry event opens the field,
// the game system queues the process, which makes the field's heaps and the
// field, hands it to the game system, runs the routine to its end and
// deletes every heap it made, the field heap's blocks back.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fx/fx_trig.h"
#include "gx/g3x.h"
#include "m1_test.h"
#include "m1/billboard_sys.h"
#include "m1/field_actor.h"
#include "m1/field_camera.h"
#include "m1/field_g3d.h"
#include "m1/field_g3d_mapper.h"
#include "g3d/g3d_glb.h"
#include "m1/g3d_sys.h"
#include "m1/actor_save.h"
#include "m1/area_data.h"
#include "m1/field_status.h"
#include "m1/field_task.h"
#include "m1/field_actor_task.h"
#include "m1/field_player.h"
#include "m1/fade.h"
#include "m1/field_async_proc.h"
#include "m1/event_work.h"
#include "m1/field_palace_sys.h"
#include "m1/fieldmap.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/fieldmap_proc.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/services.h"
#include "m1/zone_data.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_fieldmap_proc_test {

constexpr std::array<u16, 7> kHeaps = {FIELDMAP_HEAP,    FIELDMAP_HEAP2,        FIELD_PARTICLE_HEAP,   FIELD_CLACT_HEAP,
                                       FIELD_WEATHER_HEAP, FIELD_PLACE_NAME_HEAP, FIELD_CAMERA_AREA_HEAP};
GSYS *gGsys;
GameEvent *OpenTheField(GSYS *gsys, void *) {
  gGsys = gsys;
  return EventFieldOpen_Create(gsys);
}

struct FieldRun {
  bool fieldSeen = false, ended = false, spawned = false;
  int mapLoadTicks = 0;
  std::array<u32, 7> seen{};
  u16 allocsAtCreate = 0, allocsAtClose = 0;
  u8 continueAtSpawn = 0xFF, newLoadAtSpawn = 0xFF;
  // Seen once the field had spawned.
  u16 disp3d = 0;
  u32 fogColor = 0, clearColor = 0;
  std::array<u16, 8> edges{};
  VEC_Vec eye{}, target{};
  bool billboards = false, mapper = false;
  FX_fx32 depthOffset = 0;
  u32 texturesBound = 0;
  // The projection's depth term after each tick once spawned: the first
  // phase sets it, the second shifts it for billboards and puts it back.
  std::vector<FX_fx32> depthTerms;
  // The 3D camera and the actors' offset as the last running frame left them.
  VEC_Vec runEye{}, runTarget{};
  FX_fx32 actorYOffset = 0;
  bool cameraMade = false;
  // The actor system as the spawn and the end left it, with the one actor a
  // continued game brought along.
  u32 actorSysFlagsAtSpawn = 0, actorSysFlagsAtEnd = 0xFF;
  bool actorBound = false, actorTaskAtSpawn = false, actorDrawAtSpawn = false, actorTaskAtEnd = true;
  u32 actorFlagsAtEnd = 0;
  // The saved person's billboard on the last running frame.
  u16 billboard = 0xFFFF;
  bool billboardDrawn = false, billboardAtActor = false;
  // The actor scene's light as the area's colour preset set it.
  u32 actorPresetId = 0xFF, actorNormalOn = 0;
  BlActSceneSetup actorLight{};
};

class FieldmapProcTest : public m1test::M1Test {
 protected:
  void TearDown() override {
    PortTest_EntryEvent = nullptr;
    M1Test::TearDown();
  }
  // Called after every tick of the running stage; while it returns true the
  // field is not closed.
  std::function<bool(Field *)> onRun_;
  // Boots the kit's game into the opened field; closeAt 0-7 asks for a close
  // once that many map-load steps have run, -1 closes through the game's own
  // close event once the open event has finished.
  FieldRun RunTheField(int closeAt) {
    std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    m1test::ResetCaught reset;
    gGsys = nullptr;
    StartUp();
    PortTest_EntryEvent = OpenTheField;
    static const u8 location[12] = {};
    GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS, GameSystem_CreateProcData(GAMESYS_ENTRY_NEW_GAME, 0, location, 0));
    FieldRun run;
    bool closed = false, openSeen = false;
    for (int frame = 0; frame < 200 && !run.ended; frame++) {
      try {
        QJLAppMainLoopPass();
      } catch (const m1test::Terminated &) {
        break;
      }
      if (!gGsys) continue;
      auto *field = (Field *)GSYS_GetField(gGsys);
      openSeen |= GSYS_GetNowEvent(gGsys) != nullptr;
      for (size_t i = 0; i < kHeaps.size(); i++)
        if (u32 size = QJL_HeapGetSize(kHeaps[i])) run.seen[i] = size;
      if (!field) {
        run.ended = run.fieldSeen;
        if (run.ended) {
          auto *actors = (FldActSys *)GameData_GetFldActSys(GSYS_GetGameData(gGsys));
          run.actorSysFlagsAtEnd = actors->flags;
          run.actorTaskAtEnd = actors->actors[0].task != nullptr;
          run.actorFlagsAtEnd = actors->actors[0].status;
        }
        continue;
      }
      FieldStatus *status = GameData_GetFieldStatus(GSYS_GetGameData(gGsys));
      if (!run.fieldSeen) {
        run.allocsAtCreate = QJL_HeapGetAllocationCount(FIELDMAP_HEAP);
        // As a continued game's field would open.
        FieldStatus_SetContinueFlag(status, 1);
        FieldStatus_SetNewLoadFlag(status, 1);
        std::vector<u8> block(ACTOR_SAVE_BLOCK_SIZE, 0);
        auto *record = (ActorSaveRecord *)block.data();
        record->status = ACTOR_STATUS_IN_USE;
        record->uniqueId = 3;
        record->objCode = 11;
        record->currentGrid[0] = 3;
        record->currentGrid[2] = 5;
        ActorSave_Load((FldActSys *)GameData_GetFldActSys(GSYS_GetGameData(gGsys)), block.data());
      }
      run.fieldSeen = true;
      // Map-load steps run so far; spawn finish comes the tick after the last.
      const int done = field->stage == FIELD_STAGE_MAP_LOAD       ? field->step
                       : field->stage == FIELD_STAGE_SPAWN_FINISH ? (int)FIELD_MAP_LOAD_STEPS
                                                                  : -2;
      run.mapLoadTicks = std::max(run.mapLoadTicks, done);
      if (done == closeAt && !closed) {
        Field_RequestClose(field);
        closed = true;
      }
      if (!run.spawned && Field_CheckMapLoadFinished(field)) {
        run.spawned = true;
        run.continueAtSpawn = FieldStatus_CheckContinueFlag(status);
        run.newLoadAtSpawn = FieldStatus_GetNewLoadFlag(status);
        run.disp3d = GXi_Reg16(GX_REG_DISP3DCNT);
        run.fogColor = GXi_Reg32(G3X_REG_FOG_COLOR);
        run.clearColor = GXi_Reg32(G3X_REG_CLEAR_COLOR);
        for (u32 i = 0; i < 8; i++) run.edges[i] = GXi_Reg16(G3X_REG_EDGE_COLOR + 2 * i);
        run.eye = field->g3dCamera->lookAt.position;
        run.target = field->g3dCamera->lookAt.target;
        run.actorPresetId = AreaData_GetActorMatColorID(field->areaData);
        run.actorNormalOn = BlActSys_GetScene(field->actorBillboards)->customNormalOn;
        run.actorLight = BlActSys_GetScene(field->actorBillboards)->setup;
        run.billboards = field->actorBillboards && field->effectBillboards && field->wildBillboards && field->g3dLight;
        run.mapper = Field_GetG3DMapper(field) != nullptr;
        run.depthOffset = field->objDepthOffset;
        run.texturesBound = field->g3dMapper->mapTextures != nullptr;
        FldActSys *actors = Field_GetActorSystem(field);
        run.actorBound = actors == GameData_GetFldActSys(GSYS_GetGameData(gGsys));
        if (actors) {
          run.actorSysFlagsAtSpawn = actors->flags;
          run.actorTaskAtSpawn = actors->actors[0].task != nullptr;
          run.actorDrawAtSpawn = FldAct_IsDrawCreated(&actors->actors[0]);
        }
      }
      if (run.spawned && run.depthTerms.size() < 6) run.depthTerms.push_back(QVS_G3dGlbGetProjectionMtx()->m[3][2]);
      if (run.spawned && field->stage == FIELD_STAGE_RUN) {
        run.runEye = field->g3dCamera->lookAt.position;
        run.runTarget = field->g3dCamera->lookAt.target;
        run.actorYOffset = field->actorYOffset;
        run.cameraMade = Field_GetCameraSystem(field) != nullptr;
        FldActor *person = &Field_GetActorSystem(field)->actors[0];
        run.billboard = FldAct_GetBlActIdx(person, 0);
        if (run.billboard != 0xFFFF) {
          BlActSys *bb = field->actorBillboards;
          VEC_Vec at;
          CopyActorPosAllAdd(person, &at);
          const VEC_Vec &shown = BlActSys_GetScene(bb)->actors[BlActSys_GetSceneActor(bb, run.billboard)].position;
          run.billboardAtActor = shown.x == at.x && shown.y == at.y && shown.z == at.z;
          run.billboardDrawn = BlActSys_IsActorVisible(bb, run.billboard);
        }
      }
      const bool busy = onRun_ && run.spawned && field->stage == FIELD_STAGE_RUN && onRun_(field);
      if (closeAt < 0 && run.spawned && openSeen && !closed && !busy && !GSYS_GetNowEvent(gGsys) &&
          run.depthTerms.size() >= 6) {
        GSYS_SetNowEvent(gGsys, CreateFieldCloseEvent(gGsys, field));
        closed = true;
      }
      if (field->stage == FIELD_STAGE_CLOSE) run.allocsAtClose = QJL_HeapGetAllocationCount(FIELDMAP_HEAP);
    }
    return run;
  }
};

TEST_F(FieldmapProcTest, TheOpenedFieldLoadsItsMapInSevenTicksAndAtTheCloseDeletesItsHeaps) {
  const FieldRun run = RunTheField(-1);
  ASSERT_TRUE(run.fieldSeen) << "the process handed its field to the game system";
  EXPECT_EQ(run.mapLoadTicks, (int)FIELD_MAP_LOAD_STEPS) << "one map-load step a tick";
  EXPECT_TRUE(run.spawned);
  EXPECT_EQ(run.continueAtSpawn, 0) << "spawn finish clears the continue flag";
  EXPECT_EQ(run.newLoadAtSpawn, 0);
  EXPECT_TRUE(run.ended) << "the close event ended the routine and the process took the field back";
  EXPECT_EQ(run.allocsAtClose, run.allocsAtCreate) << "the map unload gave back what the map load made";
  // Child heaps get twice the asked size, as every child heap does here;
  // root heap 137 is the field's own block. Each heap's records take a little.
  const std::array<u32, 7> asked = {0x60000 - 0xD000, 0xD000, 0xC000, 0x20000, 0x6400, 0x7400, 0x500};
  for (size_t i = 0; i < kHeaps.size(); i++) {
    const u32 size = kHeaps[i] == FIELD_CLACT_HEAP ? asked[i] : asked[i] * 2;
    EXPECT_GT(run.seen[i], size - 0x100u) << kHeaps[i];
    EXPECT_LE(run.seen[i], size) << kHeaps[i];
  }
  for (u16 heap : kHeaps) EXPECT_EQ(QJL_HeapGetSize(heap), 0u) << "heap " << heap << " deleted";
  // The game data's actors ran with the field and stay, suspended, after it.
  EXPECT_TRUE(run.actorBound);
  EXPECT_EQ(run.actorSysFlagsAtSpawn, (u32)(FLDACTSYS_ATTACHED | FLDACTSYS_DRAW_INITED));
  EXPECT_TRUE(run.actorTaskAtSpawn);
  EXPECT_TRUE(run.actorDrawAtSpawn);
  EXPECT_NE(run.billboard, 0xFFFF) << "the saved person is drawn as a billboard";
  EXPECT_TRUE(run.billboardDrawn);
  EXPECT_TRUE(run.billboardAtActor);
  EXPECT_EQ(run.actorSysFlagsAtEnd, 0u);
  EXPECT_FALSE(run.actorTaskAtEnd);
  EXPECT_EQ(run.actorFlagsAtEnd & (FLDACT_IN_USE | FLDACT_MOVE_STARTED), (u32)(FLDACT_IN_USE | FLDACT_MOVE_STARTED));
}

TEST_F(FieldmapProcTest, TheOpenedFieldSetsUpItsScreensAnd3DAndGivesThemBack) {
  const FieldRun run = RunTheField(-1);
  ASSERT_TRUE(run.spawned);
  // Toon shading, anti-aliasing and alpha blending on; zone 0's area has
  // edge table 0, so edge marking is on with its colours, the last grey.
  EXPECT_EQ(run.disp3d & 0x3E, 0x38);
  for (u32 i = 0; i < 7; i++) EXPECT_EQ(run.edges[i], 0x421 + i) << i;
  EXPECT_EQ(run.edges[7], 0x4210);
  EXPECT_EQ(run.fogColor, 0x7FFFu) << "white fog of alpha 0";
  EXPECT_EQ(run.clearColor & 0x1F1F7FFF, 31u << 16) << "black, alpha 31";
  EXPECT_EQ(run.eye.z, DEFAULT_FIELDCAMERA_POS.z);
  EXPECT_EQ(run.eye.y, DEFAULT_FIELDCAMERA_POS.y);
  EXPECT_EQ(run.target.y, DEFAULT_FIELDCAMERA_TGT.y);
  EXPECT_TRUE(run.billboards) << "three billboard systems and the light";
  // Preset 0 lights the people from above: white, grey-blue ambient, no
  // specular, a faint emission.
  EXPECT_EQ(run.actorPresetId, 0u);
  EXPECT_EQ(run.actorNormalOn, 1u);
  EXPECT_EQ(run.actorLight.diffuse, 0x7FFF);
  EXPECT_EQ(run.actorLight.ambient, 10 | 10 << 5 | 12 << 10);
  EXPECT_EQ(run.actorLight.specular, 0);
  EXPECT_EQ(run.actorLight.emission, 1 | 2 << 5 | 3 << 10);
  EXPECT_TRUE(run.mapper);
  EXPECT_TRUE(run.texturesBound) << "the map's texture set from archive 14";
  EXPECT_EQ(run.depthOffset, GetObjectProjectionMatrixOffset(0));
  ASSERT_EQ(run.depthTerms.size(), 6u);
  for (FX_fx32 t : run.depthTerms) EXPECT_EQ(t, run.depthTerms[0]) << "the billboards' shift is undone";
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.allocsAtClose, run.allocsAtCreate);
}

TEST_F(FieldmapProcTest, TheRunningFieldsCameraFollowsThePlayerInsideTheZonesBoundaryAndArea) {
  const FieldRun run = RunTheField(-1);
  ASSERT_TRUE(run.spawned);
  ASSERT_TRUE(run.cameraMade);
  // Zone 0: the new game's player on tile (0, 0), his actor at its centre,
  // boundary set 0 keeping the target at x 8 or more, the look-at 8 units
  // over it. The player stands on zone 0's camera area's start edge: t = 0,
  // so pitch 0x1000 and distance 100 units.
  constexpr FX_fx32 U = 4096, zoom = 100 * U;
  EXPECT_EQ(run.runTarget.x, 8 * U);
  EXPECT_EQ(run.runTarget.y, 8 * U);
  EXPECT_EQ(run.runTarget.z, 8 * U);
  EXPECT_EQ(run.runEye.x, 8 * U);
  EXPECT_NEAR(run.runEye.y, FX_Mul(zoom, FX_SinIdx(0x1000)), 256);
  EXPECT_NEAR(run.runEye.z - 8 * U, FX_Mul(zoom, FX_CosIdx(0x1000)), 256);
  // cos(view pitch) x 4 - 4 for a view pitch of about 22 degrees.
  EXPECT_LT(run.actorYOffset, -U / 8);
  EXPECT_GT(run.actorYOffset, -U / 4);
  EXPECT_EQ(run.allocsAtClose, run.allocsAtCreate) << "the camera, its delay and areas went with the map";
}

TEST_F(FieldmapProcTest, BillboardsKeepTheirDepthOffsetByProjectionType) {
  // Offsets of 494 or 310 (the effect billboards half of it), and render
  // modes without a map pass draw none.
  u32 far = 0, near = 0;
  for (u32 zone = 0; zone < 40; zone++) (ZoneData_GetObjectProjectionMatrixType(zone) == 1 ? far : near)++;
  EXPECT_GT(near, 0u);
  for (u32 zone = 0; zone < 40; zone++)
    EXPECT_EQ(GetObjectProjectionMatrixOffset(zone), ZoneData_GetObjectProjectionMatrixType(zone) == 1 ? 494 : 310);
  EXPECT_EQ(FIELD_RENDER_FUNCS_PHASE1[FIELD_RENDER_FIELD_EFFECT], nullptr);
  EXPECT_EQ(FIELD_RENDER_FUNCS_PHASE1[FIELD_RENDER_ENCOUNT_EFFECT], nullptr);
}

TEST_F(FieldmapProcTest, EdgeColourTablesAreReadWhereTheAreaHasOne) {
  UseKitArchive(romfix::ArchivePath(m1kit::kEdgeColorArchive).c_str());
  KitArchivePaths();
  struct Case {
    u8 table;
    u32 zone;
    bool marking;
    u16 first, fourth;
    bool said;
  };
  // Table 1 holds three colours: the rest is black. The shared forest's
  // zones keep edge marking off; an area without a table only turns it off.
  const Case cases[] = {{2, 0, true, 0xC63, 0xC66, false},
                        {1, 0, true, 0x842, 0, true},
                        {3, 289, false, 0x1084, 0x1087, false},
                        {255, 0, false, 0x1084, 0x1087, false}};
  for (const Case &c : cases) {
    AreaData area{};
    area.edgeColorTable = c.table;
    G3X_EdgeMarking(TRUE);
    testing::internal::CaptureStderr();
    Field_LoadEdgeColorTable(&area, c.zone);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ((GXi_Reg16(GX_REG_DISP3DCNT) & 0x20) != 0, c.marking) << (int)c.table;
    EXPECT_EQ(GXi_Reg16(G3X_REG_EDGE_COLOR), c.first) << (int)c.table;
    EXPECT_EQ(GXi_Reg16(G3X_REG_EDGE_COLOR + 6), c.fourth) << (int)c.table;
    EXPECT_EQ(GXi_Reg16(G3X_REG_EDGE_COLOR + 14), 0x4210);
    EXPECT_EQ(!err.empty(), c.said) << err;
  }
}

TEST_F(FieldmapProcTest, OnlyZones63And140To142LoadInTwoPasses) {
  const std::pair<u32, bool> cases[] = {{0, false},  {62, false},  {63, true},   {64, false},
                                        {139, false}, {140, true}, {142, true}, {143, false}};
  for (auto [zone, twoPass] : cases) EXPECT_EQ(IsZoneTwoPassLoad(zone) != FALSE, twoPass) << zone;
}

// A close before spawn finish unloads a map only partly made.
class FieldCloseDuringLoadTest : public FieldmapProcTest, public ::testing::WithParamInterface<int> {};

TEST_P(FieldCloseDuringLoadTest, FreesOnlyWhatExists) {
  const FieldRun run = RunTheField(GetParam());
  ASSERT_TRUE(run.fieldSeen);
  EXPECT_FALSE(run.spawned);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.allocsAtClose, run.allocsAtCreate);
  for (u16 heap : kHeaps) EXPECT_EQ(QJL_HeapGetSize(heap), 0u) << "heap " << heap << " deleted";
  EXPECT_EQ(run.actorSysFlagsAtEnd, 0u) << "the actors are detached whether or not they were bound";
  EXPECT_FALSE(run.actorTaskAtEnd);
}

INSTANTIATE_TEST_SUITE_P(AfterEachMapLoadStep, FieldCloseDuringLoadTest, ::testing::Range(0, (int)FIELD_MAP_LOAD_STEPS + 1));

}  // namespace m1_fieldmap_proc_test

namespace m1_fieldmap_proc_test {

// The camera and the task manager after each main frame of the running field.
struct TaskFrame {
  u16 pitch, yaw;
  FX_fx32 zoom;
  u8 active;
  VEC_Vec target, offset;
};

class FieldTaskTest : public FieldmapProcTest {
 protected:
  // Before a main frame of the running field calls add, then records that
  // frame and the next ones, count in all.
  std::vector<TaskFrame> RunTasks(const std::function<void(Field *, FieldTaskManager *)> &add, int count) {
    std::vector<TaskFrame> seen;
    bool added = false;
    onRun_ = [&](Field *field) {
      FieldTaskManager *m = Field_GetTaskManager(field);
      if (!added) {
        if (field->alternate != 0) return true;  // the next tick is a main frame
        EXPECT_TRUE(FieldTaskManager_IsIdle(m));
        add(field, m);
        added = true;
      } else if (field->alternate == 1) {  // a main frame ran
        FieldCamera *camera = Field_GetCameraSystem(field);
        TaskFrame f{FieldCamera_CoordsGetPitch(camera), FieldCamera_CoordsGetYaw(camera),
                    FieldCamera_CoordsGetZoom(camera), FieldTaskManager_GetActiveTaskCount(m), {}, {}};
        FieldCamera_CoordsGetTarget(camera, &f.target);
        FieldCamera_CoordsGetTargetOffset(camera, &f.offset);
        seen.push_back(f);
        if (watch_) watch_(field);
      }
      return (int)seen.size() < count;
    };
    run_ = RunTheField(-1);
    EXPECT_TRUE(run_.ended);
    EXPECT_EQ(run_.allocsAtClose, run_.allocsAtCreate) << "the tasks gave back their blocks";
    return seen;
  }
  FieldRun run_;
  std::function<void(Field *)> watch_;  // after each recorded main frame
};

// A pitch move of no frames lands at once and hands over to a zoom chained
// after it, which eases over its four frames after a set-up frame; the
// manager is idle once the zoom's last frame is written.
TEST_F(FieldTaskTest, AMoveOfNoFramesLandsAtOnceAndAChainedZoomEasesOverItsFrames) {
  constexpr FX_fx32 target = 40 * 4096;
  constexpr int frames = 4;
  BOOL addedFirst = TRUE, addedSecond = FALSE;
  const std::vector<TaskFrame> seen = RunTasks(
      [&](Field *field, FieldTaskManager *m) {
        FieldTask *first = FieldCameraMoveTaskPitch_Callback(field, 0, 0x2000);
        addedFirst = FieldTaskManager_AddTask(m, first, nullptr);
        addedSecond = FieldTaskManager_AddTask(m, FieldCameraMoveTaskZoom_Create(field, frames, target), first);
      },
      frames + 2);
  EXPECT_FALSE(addedFirst) << "a task without a parent starts at once";
  EXPECT_TRUE(addedSecond) << "a task with a parent waits";
  ASSERT_EQ(seen.size(), (size_t)frames + 2);
  EXPECT_EQ(seen[0].pitch, 0x2000) << "no frames: the target in the first frame";
  EXPECT_EQ(seen[0].active, 1) << "the pitch ended and was freed in its frame; the zoom took over";
  const FX_fx32 start = seen[1].zoom;  // the zoom's set-up frame reads the camera
  EXPECT_NE(start, target);
  for (int k = 1; k <= frames; k++) {
    const double t = (double)k / frames;
    EXPECT_EQ(seen[1 + k].zoom, (FX_fx32)std::lround((1 - t) * start + t * target)) << k;
    EXPECT_EQ(seen[1 + k].active, k < frames ? 1 : 0) << k;
  }
}

// The running camera faces yaw 0: a yaw move to 0xE000 goes back through 0
// (0x2000 of travel), easing in and out, while a zoom started with it runs
// on each frame until its own end.
TEST_F(FieldTaskTest, AYawMoveTakesTheShortWayRoundWhileAnotherTaskRuns) {
  const std::vector<TaskFrame> seen = RunTasks(
      [&](Field *field, FieldTaskManager *m) {
        FieldTaskManager_AddTask(m, FieldCameraMoveTaskYaw_Callback(field, 4, 0xE000), nullptr);
        FieldTaskManager_AddTask(m, FieldCameraMoveTaskZoom_Create(field, 6, 50 * 4096), nullptr);
      },
      7);
  ASSERT_EQ(seen.size(), 7u);
  // The set-up frame, then the smooth step at 1/4, 2/4, 3/4 and 4/4.
  const std::array<u16, 5> yaw = {0x0000, 0xFB00, 0xF000, 0xE500, 0xE000};
  for (size_t i = 0; i < yaw.size(); i++) EXPECT_EQ(seen[i].yaw, yaw[i]) << i;
  const std::array<u8, 7> active = {2, 2, 2, 2, 1, 1, 0};
  for (size_t i = 0; i < active.size(); i++) EXPECT_EQ(seen[i].active, active[i]) << i;
  EXPECT_EQ(seen[6].zoom, 50 * 4096);
}

// The target goes from the given start to the end and the offset from
// where the camera had it, half way in the first of two frames.
TEST_F(FieldTaskTest, TargetAndOffsetMovesBlendOverTheirFrames) {
  constexpr FX_fx32 U = 4096;
  const VEC_Vec from = {2 * U, 0, -4 * U}, to = {6 * U, 3 * U, 0}, offset = {0, 8 * U, 2 * U};
  const std::vector<TaskFrame> seen = RunTasks(
      [&](Field *field, FieldTaskManager *m) {
        FieldTaskManager_AddTask(m, FieldCameraMoveTaskTarget_Create(field, 2, &from, &to), nullptr);
        FieldTaskManager_AddTask(m, FieldCameraMoveTaskTargetOffs_Create(field, 2, &offset), nullptr);
      },
      3);
  ASSERT_EQ(seen.size(), 3u);
  const VEC_Vec start = seen[0].offset;
  const VEC_Vec half = {4 * U, 3 * U / 2, -2 * U};
  EXPECT_EQ(seen[1].target.x, half.x);
  EXPECT_EQ(seen[1].target.y, half.y);
  EXPECT_EQ(seen[1].target.z, half.z);
  EXPECT_EQ(seen[1].offset.y, FX_Mul(start.y, U / 2) + FX_Mul(offset.y, U / 2));
  EXPECT_EQ(seen[1].offset.z, FX_Mul(start.z, U / 2) + FX_Mul(offset.z, U / 2));
  EXPECT_EQ(seen[2].target.x, to.x);
  EXPECT_EQ(seen[2].target.y, to.y);
  EXPECT_EQ(seen[2].target.z, to.z);
  EXPECT_EQ(seen[2].offset.y, offset.y);
  EXPECT_EQ(seen[2].offset.z, offset.z);
  EXPECT_EQ(seen[2].active, 0);
}

}  // namespace m1_fieldmap_proc_test

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;
}  // namespace m1_print_stream_test

namespace m1_fieldmap_proc_test {

// The player and the saved person after each main frame.
struct ActorFrame {
  s32 acmd, face;
  VEC_Vec pos, offset, otherPos;
  BOOL fading;
};

class FieldActorTaskTest : public FieldTaskTest {
 protected:
  static FldActor *Player(Field *field) { return FieldPlayer_GetActor(Field_GetPlayer(field)); }
  static FldActor *Other(Field *field) {
    FldActor *a = nullptr;
    u32 i = 0;
    while (NextActor(Field_GetActorSystem(field), &a, &i))
      if (a != Player(field)) return a;
    return nullptr;
  }
  std::vector<TaskFrame> Run(const std::function<void(Field *, FieldTaskManager *)> &add, int count) {
    watch_ = [this](Field *field) {
      ActorFrame f{FldAct_GetAcmd(Player(field)), GetActorFaceDir(Player(field)), {}, {}, {}, QJL_FadeIsRunning()};
      CopyActorWPos(Player(field), &f.pos);
      FldAct_GetOuterDrawOffset(Player(field), &f.offset);
      if (FldActor *o = Other(field)) CopyActorWPos(o, &f.otherPos);
      actors_.push_back(f);
    };
    return RunTasks(
        [&](Field *field, FieldTaskManager *m) {
          startFace_ = GetActorFaceDir(Player(field));
          CopyActorWPos(Player(field), &start_);
          if (FldActor *o = Other(field)) CopyActorWPos(o, &otherStart_);
          add(field, m);
        },
        count);
  }
  std::vector<ActorFrame> actors_;
  s32 startFace_ = -1;
  VEC_Vec start_{}, otherStart_{};
};

// Each spin sets its profile's face command of the quarter turns done, F + 1
// calls in all; the even and speeding-up ones end on the facing they started
// with, the slowing one turns to its final direction.
struct SpinCase {
  int profile;
  std::array<s32, 4> acmds;  // the table entries of calls 0 to 3 (F 4, R 1)
};
class FieldSpinTaskTest : public FieldActorTaskTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(FieldSpinTaskTest, StepsItsProfilesQuarterTurnsAndEndsOnItsDirection) {
  const SpinCase &c = GetParam();
  const std::vector<TaskFrame> seen = Run(
      [&](Field *field, FieldTaskManager *m) {
        FieldTask *t = c.profile == 0   ? FieldActorSpinTask_CreatePlayer(field, 4, 1)
                       : c.profile == 1 ? FieldActorSpinTask_CreatePlayerAccel(field, 4, 1)
                                        : FieldActorSpinTask_CreatePlayerDeaccel(field, 4, 1, 3);
        FieldTaskManager_AddTask(m, t, nullptr);
      },
      5);
  ASSERT_GE(actors_.size(), 5u);
  for (int i = 0; i < 4; i++) EXPECT_EQ(actors_[i].acmd, c.acmds[i]) << i;
  for (int i = 0; i < 4; i++) EXPECT_EQ(seen[i].active, 1) << i;
  EXPECT_EQ(seen[4].active, 0) << "the fifth call ends the spin";
  if (c.profile < 2) {
    EXPECT_EQ(actors_[4].acmd, startFace_) << "the face command of the first facing";
  } else {
    EXPECT_EQ(actors_[4].acmd, 0) << "the table's entry of four quarter turns";
    EXPECT_EQ(actors_[4].face, 3) << "turned straight to the final direction";
  }
}

// Linear k = t: 0 2 1 3. Quadratic k = t^2/4: 0 0 1 2 -> 0 0 3 1.
// Square root k = sqrt(4t): 0 2 2 3 -> 0 1 1 2.
INSTANTIATE_TEST_SUITE_P(Profiles, FieldSpinTaskTest,
                         ::testing::Values(SpinCase{0, {0, 2, 1, 3}}, SpinCase{1, {0, 0, 3, 1}},
                                           SpinCase{2, {0, 1, 1, 2}}));

// A reversed drawn move starts at three quarters of its offset and ends at
// none, the player standing where he was; a world move takes the person
// half way, then all the way.
TEST_F(FieldActorTaskTest, MovesBlendTheirOffsetsAndReversedOnesGoBackToNothing) {
  constexpr FX_fx32 U = 4096;
  const VEC_Vec drawn = {0, 0, 8 * U}, shift = {4 * U, 0, -2 * U};
  const std::vector<TaskFrame> seen = Run(
      [&](Field *field, FieldTaskManager *m) {
        FieldTaskManager_AddTask(m, FieldActorMoveTask_CreatePlayer(field, -4, &drawn), nullptr);
        FieldTaskManager_AddTask(m, FieldActorMoveTask_CreateAbs(field, 2, &shift, Other(field)), nullptr);
      },
      4);
  ASSERT_GE(actors_.size(), 4u);
  const std::array<FX_fx32, 4> z = {6 * U, 4 * U, 2 * U, 0};
  for (size_t i = 0; i < z.size(); i++) {
    EXPECT_EQ(actors_[i].offset.z, z[i]) << i;
    EXPECT_EQ(actors_[i].pos.x, start_.x) << "the player's place stays";
    EXPECT_EQ(actors_[i].pos.z, start_.z);
  }
  EXPECT_EQ(actors_[0].otherPos.x, otherStart_.x + 2 * U);
  EXPECT_EQ(actors_[0].otherPos.z, otherStart_.z - U);
  EXPECT_EQ(actors_[1].otherPos.x, otherStart_.x + 4 * U);
  EXPECT_EQ(actors_[1].otherPos.z, otherStart_.z - 2 * U);
  EXPECT_EQ(seen[1].active, 1) << "the world move ended; the drawn one runs";
  EXPECT_EQ(seen[3].active, 0);
}

// A fall of two frames from 8 units drops as 1 - (n/F)^2 with its sounds at
// the start and the landing; a wait of 2 then hands over to a fade, which
// starts the fade and ends in its one call; a repeated effect of interval 0
// plays every frame rather than dividing and ends after frames + 1 calls.
TEST_F(FieldActorTaskTest, AFallDropsOnItsCurveAWaitHandsOverToAFadeAndTheEffectEndsInTime) {
  constexpr FX_fx32 U = 4096;
  m1_print_stream_test::g_sounds.clear();
  const std::vector<TaskFrame> seen = Run(
      [&](Field *field, FieldTaskManager *m) {
        FieldTaskManager_AddTask(m, FieldActorFallTask_Create(field, Player(field), 2, 8), nullptr);
        FieldTask *wait = FieldWaitTask_Create(field, 2);
        FieldTaskManager_AddTask(m, wait, nullptr);
        FieldTaskManager_AddTask(m, FieldFadeTask_Create(field, 3, 0, 16, 4), wait);
        FieldTaskManager_AddTask(m, FieldActorEffectTask_Create(field, nullptr, 3, 0), nullptr);
      },
      5);
  ASSERT_GE(actors_.size(), 5u);
  const std::array<FX_fx32, 3> y = {8 * U, 6 * U, 0};
  for (size_t i = 0; i < y.size(); i++) EXPECT_EQ(actors_[i].offset.y, y[i]) << i;
  EXPECT_EQ(m1_print_stream_test::g_sounds, (std::vector<u32>{FIELD_FALL_SE, FIELD_FALL_LAND_SE}));
  // Frame 0: fall, wait, effect, the fade waiting; frame 1: the wait ends,
  // the fade starts; frame 2: the fall lands, the fade sets the screen's
  // fade going and ends; frame 3: the effect's fourth call ends it.
  const std::array<u8, 5> active = {4, 3, 1, 0, 0};
  for (size_t i = 0; i < active.size(); i++) EXPECT_EQ(seen[i].active, active[i]) << i;
  EXPECT_FALSE(actors_[1].fading);
  EXPECT_TRUE(actors_[2].fading);
}

}  // namespace m1_fieldmap_proc_test

namespace m1_fieldmap_proc_test {
// The visit the filter cases pretend; -1 asks the game's own answer.
int gVisitMode = -1;
}  // namespace m1_fieldmap_proc_test

extern "C" u32 __real__ZN3kmv19getVisitedWorldModeEPNS_11GameCommSysEPNS_8GameDataE(GameCommSys *comm, GameData *gd);
extern "C" u32 __wrap__ZN3kmv19getVisitedWorldModeEPNS_11GameCommSysEPNS_8GameDataE(GameCommSys *comm, GameData *gd) {
  using m1_fieldmap_proc_test::gVisitMode;
  return gVisitMode >= 0 ? (u32)gVisitMode : __real__ZN3kmv19getVisitedWorldModeEPNS_11GameCommSysEPNS_8GameDataE(comm, gd);
}

namespace m1_fieldmap_proc_test {

class FieldPalaceTest : public FieldmapProcTest {
 protected:
  void TearDown() override {
    gVisitMode = -1;
    FieldmapProcTest::TearDown();
  }
  // Runs the field and calls check once on its first running frame.
  void OnTheRunningField(const std::function<void(Field *)> &check) {
    bool done = false;
    onRun_ = [&](Field *field) {
      if (!done) check(field);
      done = true;
      return false;
    };
    const FieldRun run = RunTheField(-1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.allocsAtClose, run.allocsAtCreate) << "the tables went back with their records";
  }
  // The level of the table a record chose, or -1 for none.
  static int Level(FieldPalaceSys *sys) {
    const u8 *t = FieldPalaceSys_GetLuminanceTable(sys);
    return t ? t[PALACE_LUMINANCE_LEVELS - 1] : -1;
  }
};

constexpr u32 kForest = 290, kUnlisted = 292;  // area 0: key 1

// Outside the forest and in unlisted forest zones the flag holds; a listed
// zone holds only once its flag is set. The own world's field is unfiltered.
TEST_F(FieldPalaceTest, TheFlagHoldsOutsideAndUnlistedAndAListedZoneWaitsForItsFlag) {
  OnTheRunningField([](Field *field) {
    EXPECT_NE(field->palace, nullptr);
    EXPECT_EQ(FieldPalaceSys_GetLuminanceTable(field->palace), nullptr) << "the own world draws unfiltered";
    GameData *gd = field->gameData;
    EXPECT_TRUE(FieldPalaceSys_CheckEventFlag(gd, m1kit::kZoneA));
    EXPECT_TRUE(FieldPalaceSys_CheckEventFlag(gd, kUnlisted));
    EXPECT_FALSE(FieldPalaceSys_CheckEventFlag(gd, kForest));
    EventWork_FlagSet(GameData_GetEventWork(gd), m1kit::kTessariFlags[0]);
    EXPECT_TRUE(FieldPalaceSys_CheckEventFlag(gd, kForest));
    EXPECT_FALSE(FieldPalaceSys_CheckEventFlag(gd, m1kit::kTessariListed[1]));
  });
}

// The first entry from 1 on whose key and season match (255 for any) wins,
// else the file's default; a file of its default alone always gives it.
TEST_F(FieldPalaceTest, TheFirstMatchingEntryWinsAndTheDefaultOtherwise) {
  struct Case {
    u32 file, zone;
    u8 season;
    int level;
  };
  const Case cases[] = {
      {0, kForest, 3, 1},  // only the default
      {1, kForest, 2, 4},  // key 9 skipped, (1, 2) matches
      {1, kForest, 0, 5},  // (255, 255) before the more specific (1, 255)
      {2, kForest, 0, 7},  // (1, 1) is the wrong season: the default
      {2, kForest, 1, 8},
      {3, kForest, 0, 10},
  };
  OnTheRunningField([&](Field *field) {
    for (const Case &c : cases) {
      FieldPalaceSys sys{field->gsys, field, nullptr};
      FieldPalaceSys_LoadLuminanceTable(&sys, c.file, c.zone, c.season, field->heapId);
      EXPECT_EQ(Level(&sys), c.level) << "file " << c.file << " season " << (int)c.season;
      QJL_HeapFree(sys.luminanceTable);
    }
  });
}

// The visited edition and the zone's flag choose the file; the own world
// and a world of another game keep the field unfiltered, as does a game
// system without a communication system. The case lends the game system a
// stand-in, which the visit and the season are asked about and never read.
TEST_F(FieldPalaceTest, TheVisitAndTheFlagChooseTheFile) {
  struct Case {
    int mode;
    u32 zone;
    bool flag;
    int level;
  };
  const Case cases[] = {
      {0, kForest, false, -1}, {3, kForest, true, -1}, {2, m1kit::kZoneA, true, -1},
      {2, kForest, false, 1},  // file 0
      {2, kForest, true, 5},   // file 1, the own season 0
      {1, kForest, false, 7},  // file 2
      {1, kForest, true, 10},  // file 3
  };
  OnTheRunningField([&](Field *field) {
    EventWork *work = GameData_GetEventWork(field->gameData);
    gVisitMode = 2;
    GameCommSys *const own = field->gsys->gameComm;
    field->gsys->gameComm = nullptr;
    FieldPalaceSys *none = FieldPalaceSys_Create(field->heapId, field->gsys, field, kForest);
    EXPECT_EQ(Level(none), -1) << "no communication system: unfiltered";
    FieldPalaceSys_Free(none);
    // A communication system with no game data of its own: the own season.
    static GameCommSys lent{};
    field->gsys->gameComm = &lent;
    for (const Case &c : cases) {
      gVisitMode = c.mode;
      if (c.flag) EventWork_FlagSet(work, m1kit::kTessariFlags[0]);
      else EventWork_FlagReset(work, m1kit::kTessariFlags[0]);
      FieldPalaceSys *sys = FieldPalaceSys_Create(field->heapId, field->gsys, field, c.zone);
      EXPECT_EQ(Level(sys), c.level) << "mode " << c.mode << " zone " << c.zone << " flag " << c.flag;
      FieldPalaceSys_Free(sys);
    }
    field->gsys->gameComm = own;
    gVisitMode = -1;
  });
}

}  // namespace m1_fieldmap_proc_test

namespace m1_fieldmap_proc_test {

// Which frame kind each call of a field process came in: 'u' update, 'd'
// draw, after 'M' or 'A' for the main or the alternate frame.
std::string gProcCalls;
void ProcUpdate(FieldAsyncProc *, Field *, void *) { gProcCalls += 'u'; }
void ProcDraw(FieldAsyncProc *, Field *, void *) { gProcCalls += 'd'; }
const FieldAsyncProcDesc kCountedProc = {0, 0, nullptr, nullptr, ProcUpdate, ProcDraw};

// The field's processes update on its main frame and draw in the second
// render phase on the alternate one; a field-effect picture still runs the
// second phase but draws no map, billboards or processes.
TEST_F(FieldmapProcTest, ProcessesUpdateOnTheMainFrameAndDrawOnTheAlternateOne) {
  gProcCalls.clear();
  int frames = 0;
  FieldAsyncProc *proc = nullptr;
  onRun_ = [&](Field *field) {
    if (!proc) {
      if (field->alternate != 0) return true;  // start before a main frame
      proc = FieldAsyncProcManager_AddProc(-1, Field_GetAsyncProcMgr(field), &kCountedProc);
      EXPECT_NE(proc, nullptr);
    }
    if (frames == 4) Field_SetRenderMode(field, FIELD_RENDER_FIELD_EFFECT);
    if (frames == 6) {
      Field_SetRenderMode(field, FIELD_RENDER_MAP);
      FieldAsyncProc_End(proc);
    }
    gProcCalls += field->alternate == 0 ? 'M' : 'A';
    return ++frames < 7;
  };
  const FieldRun run = RunTheField(-1);
  EXPECT_TRUE(run.ended);
  // Ticks 0-3 with the map; 4 and 5 a field-effect picture: the update of
  // the main frame still runs, the alternate frame draws no process.
  EXPECT_EQ(gProcCalls.substr(0, 12), "MuAdMuAdMuAM");
}

// The field holds one zone-gimmick work block: unused once the map is
// loaded, a second one or one for id -1 refused, found only under its own
// id, and freed by whichever gimmick deletes (but not by id -1).
TEST_F(FieldmapProcTest, TheFieldKeepsOneGimmickWorkBlock) {
  bool checked = false;
  onRun_ = [&](Field *field) {
    checked = true;
    EXPECT_EQ(Field_GetGimmickWorkBlock(field, 0), nullptr);
    EXPECT_EQ(Field_GetGimmickWorkBlock(field, -1), nullptr);
    EXPECT_EQ(Field_AllocGimmickWorkBlock(field, -1, field->heapId, 16), nullptr);
    u8 *block = (u8 *)Field_AllocGimmickWorkBlock(field, 1, field->heapId, 16);
    EXPECT_NE(block, nullptr);
    if (!block) return false;
    EXPECT_TRUE(std::all_of(block, block + 16, [](u8 v) { return v == 0; }));
    EXPECT_EQ(Field_AllocGimmickWorkBlock(field, 2, field->heapId, 16), nullptr);
    EXPECT_EQ(Field_GetGimmickWorkBlock(field, 1), block);
    EXPECT_EQ(Field_GetGimmickWorkBlock(field, 2), nullptr);
    Field_DeleteGimmickWorkBlock(field, -1);
    EXPECT_EQ(Field_GetGimmickWorkBlock(field, 1), block);
    Field_DeleteGimmickWorkBlock(field, 2);
    EXPECT_EQ(Field_GetGimmickWorkBlock(field, 1), nullptr);
    Field_DeleteGimmickWorkBlock(field, 2);
    EXPECT_NE(Field_AllocGimmickWorkBlock(field, 3, field->heapId, 8), nullptr);
    Field_DeleteGimmickWorkBlock(field, 3);
    return false;
  };
  const FieldRun run = RunTheField(-1);
  EXPECT_TRUE(run.ended);
  EXPECT_TRUE(checked);
}

}  // namespace m1_fieldmap_proc_test
