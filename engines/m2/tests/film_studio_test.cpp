// The film studio block and the movie in use, saved to and loaded from the
// download slots' extra images.
#include <cstring>

#include "m2_test.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/zuridovu_save.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Checks the film studio save block in memory, then the loaded movie's buffer and its trip through
// a download slot. The tests on this fixture work on z_, which Init fills afresh before a test
// body runs, or on the shared buffer from getZuridovuBlock. The slot tests have a second fixture,
// because saving and loading need the overlay manager, the backup system, a SaveControl and a
// GameData set up first.
class FilmStudio : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    initTableArea(0);
    ZuridovuSave_Init(&z_);
  }
  static ZuridovuRecord Result(s32 score, u8 mark) {
    ZuridovuRecord r{};
    r.score = score;
    r.data[0] = mark;
    return r;
  }
  ZuridovuSave z_;
};

TEST_F(FilmStudio, ANewSave) {
  EXPECT_EQ(ZuridovuSave_GetSize(), 996u);
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(&z_, 0));
  EXPECT_FALSE(ZuridovuSave_IsMovieUnlocked(&z_, 1));
  EXPECT_TRUE(ZuridovuSave_CheckFlag(&z_, 3, 0));
  EXPECT_EQ(ZuridovuSave_GetLevelBit(&z_, 0), 1u);
  EXPECT_EQ(ZuridovuSave_GetLevelPoints(&z_), 0u);
  for (u32 n = 0; n < 40; n++) EXPECT_EQ(ZuridovuSave_GetRecord(&z_, n)->score, -9999);
  ZuridovuSave_SetFlag(&z_, 6, 39);
  ZuridovuSave_SetFlag(&z_, 6, 40);  // stored, not counted
  ZuridovuSave_SetFlag(&z_, 7, 1);   // no such list
  EXPECT_EQ(ZuridovuSave_CountFlags(&z_, 6), 1u);
  // Entries 39 and 40 fall in the second 32-bit word, at bits 39 - 32 = 7 and 40 - 32 = 8, hence 3
  // << 7. Both bits are stored although the count above is 1.
  EXPECT_EQ(z_.flags4[2][1], 3u << 7);
}

TEST_F(FilmStudio, SceneRecordsKeepTheBest) {
  ZuridovuRecord a = Result(500, 1), equal = Result(500, 2), lower = Result(499, 3), better = Result(600, 4);
  ZuridovuSave_UpdateRecord(&z_, 5, &a);
  // A tie replaces the record: of the two results with 500 points the later one stays, which its
  // mark 2 shows.
  ZuridovuSave_UpdateRecord(&z_, 5, &equal);
  EXPECT_EQ(z_.records[5].data[0], 2);
  ZuridovuSave_UpdateRecord(&z_, 5, &lower);
  EXPECT_EQ(z_.records[5].data[0], 2);
  EXPECT_EQ(z_.records[5].isNew, 0);
  ZuridovuSave_MarkRecordSeen(&z_, 5);
  ZuridovuSave_UpdateRecord(&z_, 5, &better);  // seen before: flagged new
  EXPECT_EQ(z_.records[5].score, 600);
  // Packs both flags into one number: seen 1 and isNew 1 give 11.
  EXPECT_EQ(z_.records[5].seen * 10 + z_.records[5].isNew, 11);
  ZuridovuSave_UpdateRecord(&z_, 40, &better);
  EXPECT_EQ(ZuridovuSave_GetRecord(&z_, 40), nullptr);
}

TEST_F(FilmStudio, LevelPointsAndLevels) {
  z_.levelPoints = 90;
  ZuridovuSave_AddLevelPoints(&z_, 20);
  EXPECT_EQ(ZuridovuSave_GetLevelPoints(&z_), 99u);
  z_.levelPoints = 150;  // damaged
  // Reading repairs the block: 150 is over the cap of 99, so the getter returns 0 and also writes
  // 0 back.
  EXPECT_EQ(ZuridovuSave_GetLevelPoints(&z_), 0u);
  EXPECT_EQ(z_.levelPoints, 0);
  const struct {
    s32 points;
    u32 level;
  } cases[] = {{0, 0}, {19, 0}, {20, 1}, {39, 1}, {40, 2}, {69, 2}, {70, 3}, {94, 3}, {95, 4}, {99, 4}, {100, 0}, {-1, 0}};
  for (auto c : cases) EXPECT_EQ(ZuridovuSave_GetLevelOfPoints(c.points), c.level) << c.points;
}

TEST_F(FilmStudio, PushingASeries) {
  const u8 last[4] = {3, 7, 9, 2};
  std::memcpy(z_.lastSeries, last, 4);
  u8 list[8] = {5, 3, 9, 1, 0, 0, 0, 0};
  // The caller's list is changed too: its entry 3 goes from 1 to 0. Of the old series 3 and 9
  // stay, one place further on, while 7 and 2 drop out.
  ZuridovuSave_PushLastSeries(&z_, 3, 5, list);
  const u8 want[4] = {5, 3, 0, 9}, wantList[8] = {5, 3, 9, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(z_.lastSeries, want, 4), 0);
  EXPECT_EQ(std::memcmp(list, wantList, 8), 0);
}

TEST_F(FilmStudio, AClearedMovieIsNotValid) {
  std::memset(getZuridovuBlock(), 0, ZURIDOVU_BUFFER_SIZE);
  EXPECT_FALSE(Zuridovu_IsLoadedMovieValid());
  u8 *m = (u8 *)getZuridovuBlock();
  m[52] = 7;
  m[1187] = 3;
  // The checksum covers bytes 0 to 1199 and is stored right behind them, so it has to be computed
  // after the fields are set. Flipping a bit of byte 60 later makes it stale.
  const u32 crc = getCRC16(m, 1200);
  std::memcpy(m + 1200, &crc, 4);
  EXPECT_TRUE(Zuridovu_IsLoadedMovieValid());
  EXPECT_EQ(Zuridovu_GetLoadedMovieField(0, nullptr), 7u);
  EXPECT_EQ(Zuridovu_GetLoadedMovieField(9, nullptr), 3u);
  EXPECT_EQ(Zuridovu_GetLoadedMovieField(13, nullptr), 0u);
  m[60] ^= 1;
  EXPECT_FALSE(Zuridovu_IsLoadedMovieValid());
}

class FilmStudioSlots : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  SaveControl *save_;
  GameData *gd_;
};

TEST_F(FilmStudioSlots, AMovieComesBackFromItsSlot) {
  EXPECT_EQ(Zuridovu_LoadDownloadedMovie(save_, 0, 0), 0u);  // never written
  u8 *m = (u8 *)getZuridovuBlock();
  std::memset(m, 0, ZURIDOVU_BUFFER_SIZE);
  m[56] = 0x42;
  u32 step = 0, r = 0;
  // The save runs in steps, with its progress kept in step between calls. It is repeated until it
  // returns 2, the result wanted here, or 3; the limit of 2000 keeps a stuck save from hanging the
  // test.
  for (int i = 0; i < 2000 && (i == 0 || (r != 2 && r != 3)); i++) r = Zuridovu_SaveDownloadedMovie(gd_, 0, 0, &step);
  ASSERT_EQ(r, 2u);
  // Wiped so that the 0x42 read below can only come from the slot.
  std::memset(m, 0, ZURIDOVU_BUFFER_SIZE);
  EXPECT_EQ(Zuridovu_LoadDownloadedMovie(save_, 0, 9), 1u);  // slot 9 is slot 0
  EXPECT_EQ(Zuridovu_GetLoadedMovieField(1, nullptr), 0x42u);
  EXPECT_TRUE(Zuridovu_IsLoadedMovieValid());
  EXPECT_EQ(Zuridovu_LoadDownloadedMovie(save_, 0, 1), 0u);
}

} // namespace
