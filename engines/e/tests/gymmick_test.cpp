// The gyms' puzzle record: each initialiser's starting data, the bin gym's
// switches (solved with its badge, no draw), the field map's build by type
// and the one type that can block a tile.
#include "continued_field.h"
#include "saved_gym.h"
#include "e_test.h"

#include <string>
#include <vector>

#include "e/field_fade.h"
#include "e/field_task.h"
#include "e/gymmick.h"
#include "e/map_change.h"
#include "e/math_util.h"
#include "e/player_data.h"
#include "e/save_misc.h"
#include "e/services.h"

using namespace QZ_NS;

namespace e_gymmick_test {
// Follows the puzzle record from its initialisers to the field map that builds a runtime from it.
// Two link-time wrappers count the bin gym's builds and note the tiles asked of the sliding
// pieces' check, then hand the call on to the real function. The fixture resets both globals
// before a test body runs, and the tests read them to tell which gym's code was reached.
u32 sBinGymsBuilt;
std::vector<std::pair<s32, s32>> sTilesAsked;
} // namespace e_gymmick_test
// With the linker's --wrap option, calls from other object files land in __wrap_, and __real_
// reaches the wrapped function. The names hold the mangled signature, so a change to its namespace
// or parameters must be carried over here.
extern "C" void __real__ZN3vaz23GymmickInit_TimaetoskylEPNS_11FieldSystemE(FieldSystem *);
extern "C" void __wrap__ZN3vaz23GymmickInit_TimaetoskylEPNS_11FieldSystemE(FieldSystem *fs) {
  e_gymmick_test::sBinGymsBuilt++;
  __real__ZN3vaz23GymmickInit_TimaetoskylEPNS_11FieldSystemE(fs);
}
extern "C" BOOL __real__ZN3vaz31GymmickCheckCollision_PevraegloEPNS_11FieldSystemEiiiPi(FieldSystem *, s32, s32,
                                                                                          FX_fx32, BOOL *);
extern "C" BOOL __wrap__ZN3vaz31GymmickCheckCollision_PevraegloEPNS_11FieldSystemEiiiPi(FieldSystem *fs, s32 x,
                                                                                          s32 z, FX_fx32 h,
                                                                                          BOOL *flag) {
  e_gymmick_test::sTilesAsked.push_back({x, z});
  return __real__ZN3vaz31GymmickCheckCollision_PevraegloEPNS_11FieldSystemEiiiPi(fs, x, z, h, flag);
}

namespace e_gymmick_test {

class Gyms : public etest::ContinuedOnMapA {
 protected:
  // The globals outlive a test and the base SetUp starts a field, so they are reset after it.
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    record_ = Save_GetGymmickPtr(fs_->saveData);
    sBinGymsBuilt = 0;
    sTilesAsked.clear();
  }
  std::vector<u8> Data() const { return std::vector<u8>(record_->data, record_->data + 16); }
  Gymmick *record_ = nullptr;
};

TEST_F(Gyms, EachInitialiserClearsTheRecordAndWritesItsStartingData) {
  using Bytes = std::vector<u8>;
  const Bytes zero(16, 0);
  const struct {
    const char *what;
    void (*init)(FieldSystem *);
    u32 type;
    Bytes data;
  } cases[] = {
      {"Klypigloul", InitKlypigloulGym, 1, zero},
      {"Skaevezei", InitSkaevezeiGym, 2, zero},
      {"Skeze", InitSkezeGym, 4, zero},
      {"Broutha", InitBrouthaGym, 5, {0, 1, 2, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Pevraeglo", InitPevraegloGym, 6, {13, 0, 9, 0, 14, 0, 75, 0, 58, 0, 32, 0, 0, 1, 0, 0}},
      {"Krirome", InitKriromeGym, 7, zero},
      {"Zheirasnav", InitZheirasnavGym, 8, zero},
  };
  for (const auto &c : cases) {
    // 0xEE is in none of the expected data, so a byte an initialiser leaves alone shows up. Byte
    // 31 is checked apart because Data() stops at 16. The bin gym is not in the table, as its data
    // is drawn at random.
    std::fill(std::begin(record_->data), std::end(record_->data), 0xEE);
    c.init(fs_);
    EXPECT_EQ(record_->type, c.type) << c.what;
    EXPECT_TRUE(FieldSystem_IsSaveGymmickTypeEqualTo(fs_, c.type)) << c.what;
    EXPECT_EQ(Data(), c.data) << c.what;
    EXPECT_EQ(record_->data[31], 0) << c.what;
  }
}

TEST_F(Gyms, TheBinGymDrawsItsSwitchesUnlessItsBadgeShowsItSolved) {
  // The two draws are made here first, in the initialiser's order: one for the first bin, one for
  // the choice within that bin's row. Reseeding with 99 then gives it the same numbers.
  SetLCRNGSeed(99);
  const u32 first = LCRandom() % TRASH_CANS;
  const u32 pick = LCRandom();
  SetLCRNGSeed(99);
  InitTimaetoskylGym(fs_);
  auto *d = reinterpret_cast<TimaetoskylGymmick *>(record_->data);
  EXPECT_EQ(d->firstBin, first);
  EXPECT_EQ(d->secondBin, sTrashCans[first].bins[pick % sTrashCans[first].count]);
  EXPECT_EQ(d->firstFound + d->secondFound, 0);
  // A row with no choices: its first bin, one line.
  const TrashCanRow row = sTrashCans[3];
  // The table outlives this test, so the row is put back before the ASSERT, which would leave the
  // test at once on failure. The loop redraws until bin 3 comes up, at most 500 times, and the
  // fixed seed makes the run repeatable.
  sTrashCans[3].count = 0;
  SetLCRNGSeed(0);
  for (u32 seed = 0; d->firstBin != 3 && seed < 500; seed++) PlaceTimaetoskylGymSwitches(fs_);
  sTrashCans[3] = row;
  ASSERT_EQ(d->firstBin, 3) << "bin 3 drawn";
  EXPECT_EQ(d->secondBin, sTrashCans[3].bins[0]);
  // The badge: solved, nothing drawn.
  PlayerProfile_SetBadgeFlag(Save_PlayerData_GetProfile(fs_->saveData), 10);
  SetLCRNGSeed(1234);
  InitTimaetoskylGym(fs_);
  // A draw would have moved the seed on.
  EXPECT_EQ(GetLCRNGSeed(), 1234u);
  EXPECT_EQ(std::vector<u8>(record_->data, record_->data + 4), (std::vector<u8>{0, 0, 1, 1}));
}

TEST_F(Gyms, OnlyTheSlidingPiecesGymIsAskedAboutATile) {
  BOOL flag = FALSE;
  for (u32 type = 0; type <= GYMMICK_VRAGRIV; type++) {
    Save_Gymmick_Init(record_, type);
    EXPECT_FALSE(Gymmick_CheckCollision(fs_, 4, 5, 0, &flag)) << type;
    Gymmick_Free(fs_);
  }
  // One entry after the whole loop: a single type passed the question on, with the tile's x and z
  // unchanged.
  EXPECT_EQ(sTilesAsked, (std::vector<std::pair<s32, s32>>{{4, 5}}));
  Save_Gymmick_Clear(record_);
  Gymmick_Init(fs_);
  EXPECT_EQ(sBinGymsBuilt, 0u) << "type 0 builds nothing";
}

// The running field: the bin gym stamped as its script does, the field
// map's next start builds its runtime; a warp clears the record.
BOOL Task_WarpToB(TaskManager *task) {
  // The first call finds 0, raises it to 1 and starts the warp; the next call finds 1 and ends the
  // task.
  u32 *state = TaskManager_GetStatePtr(task);
  if ((*state)++ != 0) return TRUE;
  CallTask_ScriptWarp(task, ekit::kMapB, 0, 0, 0, DIR_NORTH);
  return FALSE;
}

TEST_F(Gyms, TheFieldMapsStartBuildsTheSavedPuzzleAndAWarpClearsIt) {
  InitTimaetoskylGym(fs_);
  ASSERT_NE(FieldSystem_CreateTask(fs_, etest::Task_LeaveAndCome, nullptr), nullptr);
  ASSERT_TRUE(etest::UntilFieldIdle(200));
  EXPECT_EQ(sBinGymsBuilt, 1u);
  ASSERT_NE(FieldSystem_CreateTask(fs_, Task_WarpToB, nullptr), nullptr);
  ASSERT_TRUE(etest::UntilFieldIdle(200));
  EXPECT_EQ(record_->type, 0u) << "another map";
  // Still 1: map B's start found the record cleared and built no bin gym.
  EXPECT_EQ(sBinGymsBuilt, 1u);
}

} // namespace e_gymmick_test
