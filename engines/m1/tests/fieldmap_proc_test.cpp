// The field's process in the running game: the entry event opens the field,
// the game system queues the process, which makes the field's heaps and the
// field, hands it to the game system, runs the routine to its end and
// deletes every heap it made, the field heap's blocks back.
#include <array>

#include "m1_test.h"
#include "m1/actor_save.h"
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

class FieldmapProcTest : public m1test::M1Test {
 protected:
  void TearDown() override {
    PortTest_EntryEvent = nullptr;
    M1Test::TearDown();
  }
};

TEST_F(FieldmapProcTest, TheOpenedFieldMakesItsHeapsAndFieldThenDeletesThemAtItsEnd) {
  std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  m1test::ResetCaught reset;
  gGsys = nullptr;
  StartUp();
  PortTest_EntryEvent = OpenTheField;
  static const u8 location[12] = {};
  GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS, GameSystem_CreateProcData(GAMESYS_ENTRY_NEW_GAME, 0, location, 0));
  std::array<u32, 7> seen{};
  bool fieldSeen = false, ended = false;
  for (int frame = 0; frame < 120 && !ended; frame++) {
    try {
      QJLAppMainLoopPass();
    } catch (const m1test::Terminated &) {
      break;
    }
    if (!gGsys) continue;
    const bool open = GSYS_CheckField(gGsys);
    fieldSeen |= open;
    for (size_t i = 0; i < kHeaps.size(); i++)
      if (u32 size = QJL_HeapGetSize(kHeaps[i])) seen[i] = size;
    ended = fieldSeen && !open;
  }
  ASSERT_TRUE(fieldSeen) << "the process handed its field to the game system";
  EXPECT_TRUE(ended) << "the routine finished and the process took the field back";
  // Child heaps get twice the asked size, as every child heap does here;
  // root heap 137 is the field's own block. Each heap's records take a little.
  const std::array<u32, 7> asked = {0x50000 - 0xD000, 0xD000, 0xC000, 0x20000, 0x6400, 0x7400, 0x500};
  for (size_t i = 0; i < kHeaps.size(); i++) {
    const u32 size = kHeaps[i] == FIELD_CLACT_HEAP ? asked[i] : asked[i] * 2;
    EXPECT_GT(seen[i], size - 0x100u) << kHeaps[i];
    EXPECT_LE(seen[i], size) << kHeaps[i];
  }
  for (u16 heap : kHeaps) EXPECT_EQ(QJL_HeapGetSize(heap), 0u) << "heap " << heap << " deleted";
}

}  // namespace m1_fieldmap_proc_test
