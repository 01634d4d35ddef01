// The field's process in the running game: the entry event opens the field,
// the game system queues the process, which makes the field's heaps and the
// field, hands it to the game system, runs the routine to its end and
// deletes every heap it made, the field heap's blocks back.
#include <algorithm>
#include <array>
#include <utility>

#include "m1_test.h"
#include "m1/actor_save.h"
#include "m1/field_status.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/fieldmap_proc.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/services.h"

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
};

class FieldmapProcTest : public m1test::M1Test {
 protected:
  void TearDown() override {
    PortTest_EntryEvent = nullptr;
    M1Test::TearDown();
  }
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
        continue;
      }
      FieldStatus *status = GameData_GetFieldStatus(GSYS_GetGameData(gGsys));
      if (!run.fieldSeen) {
        run.allocsAtCreate = QJL_HeapGetAllocationCount(FIELDMAP_HEAP);
        // As a continued game's field would open.
        FieldStatus_SetContinueFlag(status, 1);
        FieldStatus_SetNewLoadFlag(status, 1);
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
      }
      if (closeAt < 0 && run.spawned && openSeen && !closed && !GSYS_GetNowEvent(gGsys)) {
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
  const std::array<u32, 7> asked = {0x50000 - 0xD000, 0xD000, 0xC000, 0x20000, 0x6400, 0x7400, 0x500};
  for (size_t i = 0; i < kHeaps.size(); i++) {
    const u32 size = kHeaps[i] == FIELD_CLACT_HEAP ? asked[i] : asked[i] * 2;
    EXPECT_GT(run.seen[i], size - 0x100u) << kHeaps[i];
    EXPECT_LE(run.seen[i], size) << kHeaps[i];
  }
  for (u16 heap : kHeaps) EXPECT_EQ(QJL_HeapGetSize(heap), 0u) << "heap " << heap << " deleted";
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
}

INSTANTIATE_TEST_SUITE_P(AfterEachMapLoadStep, FieldCloseDuringLoadTest, ::testing::Range(0, (int)FIELD_MAP_LOAD_STEPS + 1));

}  // namespace m1_fieldmap_proc_test
