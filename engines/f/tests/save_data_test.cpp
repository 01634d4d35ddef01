// The save object: the layout from the table's rows (and a bad table
// stopping the game), the load check's choice of copies row by row, saves
// at once and step by step, runs that may not overlap, failed writes, and
// the erase.
#include <cstring>
#include <string>

#include "card/card_backup.h"
#include "os/os_reset.h"
#include "testsupport/capture.h"

#include "f/save_data.h"
#include "f/system.h"
#include "f_frames.h"
#include "save_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::SaveTest;

namespace f_save_data_test {

// Drives the save object against a real save.bin. A case writes a file image, lets SaveData_Init
// or SaveData_PortLoad read it, and then compares the object's copies, counters and flags with the
// bytes in the file. The file holds two copies of two regions, and a footer's global counter ties
// a region 0 to the region 1 it belongs with. Most cases hang on that pairing: the load picks a
// matching pair, and a save writes into the copy not in use, so that the earlier pair survives a
// failed or cancelled run.
class SaveLayout : public SaveTest {};

TEST_F(SaveLayout, PagesAndRegionsLieAsTheKitsLayout) {
  SaveData *save = SaveData_Init();
  const auto l = ftest::KitLayout();
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    EXPECT_EQ(save->pageInfo[i].offset, l.pageOffset[i]) << i;
    EXPECT_EQ(save->pageInfo[i].size, l.pageSize[i]) << i;
  }
  // A size that is already a multiple of 4 still grows by 8, while 14 grows by 6. That fits
  // padding to the next multiple of 4 above the size and adding 4 more: 92 to 96 to 100, 8 to 12
  // to 16, 14 to 16 to 20.
  EXPECT_EQ(save->pageInfo[0].size, 100u);   // 92 bytes
  EXPECT_EQ(save->pageInfo[36].size, 16u);   // 8 bytes
  EXPECT_EQ(save->pageInfo[24].size, 20u);   // 14 bytes
  // Region 0's size includes its footer, so the footer begins SAVE_FOOTER_SIZE before the region's
  // end. Region 1 follows directly at 0x0CF2C, 20 bytes after 0x0CF18, without being aligned to a
  // sector.
  EXPECT_EQ(save->blockInfo[0].offset + save->blockInfo[0].size - SAVE_FOOTER_SIZE, 0x0CF18u);
  EXPECT_EQ(save->blockInfo[1].offset, 0x0CF2Cu);
  EXPECT_EQ(save->blockInfo[1].offset + save->blockInfo[1].size, 0x1F110u);
  // The counts are rounded up to whole sectors of 0x1000 bytes: 0x0CF2C bytes need 13 and 0x121E4
  // bytes need 19. Together they fill the 32 sectors of the 128 KB image.
  EXPECT_EQ(save->blockInfo[0].sectorCount, 13u);
  EXPECT_EQ(save->blockInfo[1].firstSector, 13u);
  EXPECT_EQ(save->blockInfo[1].sectorCount, 19u);
  EXPECT_EQ(SaveData_SaveTable(save, 37), save->image + 0x0CF2C);
  // Ids are unsigned, so 38 is the first one past the end, and -1 passed as 0xFFFFFFFF has to be
  // caught by the same upper bound.
  EXPECT_EQ(SaveData_SaveTable(save, 38), nullptr);
  EXPECT_EQ(SaveData_SaveTable(save, 0xFFFFFFFF), nullptr);
}

// Each spoiler damages one thing, and the message has to name the row where the check notices it,
// which need not be the row that was changed: with row 0 moved to region 1, it is row 1 that is
// out of order. Extra area sectors must lie from 32, past the two regions, up to the 64 sectors of
// a half, so 30 is refused.
TEST_F(SaveLayout, ABadTableStopsTheGameNamingTheRow) {
  struct Case {
    const char *name;
    void (*spoil)();
    const char *line;
  };
  const Case cases[] = {
      {"37 rows", [] { gSaveTableSize = 37; }, "row 37 count is not 38"},
      {"id 5 in row 6", [] { gSaveTable[6].id = 5; }, "row 6 has another id"},
      {"region 1 first", [] { gSaveTable[0].region = 1; }, "row 1 puts region 1 before region 0"},
      {"extra sector 30", [] { gExtraSaveTable[1].region = 30; }, "row 1 of the extra areas lies outside"},
      {"overlapping areas", [] { gExtraSaveTable[2].region = 34; }, "row 2 of the extra areas overlaps"},
      {"past the last sector", [] { gExtraSaveTable[5].region = 63; }, "row 5 of the extra areas lies outside"},
  };
  for (const Case &c : cases) {
    // The tables are globals shared by the whole test program. They are copied before the damage
    // and put back afterwards, or the next case would meet two faults and could report the wrong
    // row.
    SaveTableEntry rows[SAVE_BLOCK_COUNT], extra[SAVE_EXTRA_COUNT];
    std::memcpy(rows, gSaveTable, sizeof rows);
    std::memcpy(extra, gExtraSaveTable, sizeof extra);
    c.spoil();
    CaptureStderr();
    EXPECT_STOPS(SaveTable_CheckRows());
    EXPECT_NE(CapturedStderr().find(c.line), std::string::npos) << c.name;
    std::memcpy(gSaveTable, rows, sizeof rows);
    std::memcpy(gExtraSaveTable, extra, sizeof extra);
    gSaveTableSize = SAVE_BLOCK_COUNT;
  }
}

// Block 27 carries a checksum of its own inside the region. A mismatch shows up in
// SaveData_Checksum alone: the getter still hands out the same pointer and leaves the changed byte
// in place.
TEST_F(SaveLayout, AnOwnCrcBlockChangedWithoutItsChecksumStillReads) {
  SaveData *save = SaveData_Init();
  SaveData_SetChecksum(27);
  EXPECT_TRUE(SaveData_Checksum(27));
  u8 *tv = (u8 *)SaveData_GetTVBroadcast(save);
  tv[5] ^= 1;
  EXPECT_FALSE(SaveData_Checksum(27));
  EXPECT_EQ(SaveData_GetTVBroadcast(save), tv);
  // Holds because bit 0 of this byte is clear in a freshly initialised block, so the flip sets it.
  EXPECT_EQ(tv[5] & 1, 1);
}

// ---------------------------------------------------------------- the load check

class SaveLoad : public SaveTest {};

TEST_F(SaveLoad, AnErasedOrZeroSaveIsANewGame) {
  SaveData *save = SaveData_Init();
  for (u8 fill : {0xFF, 0x00}) {
    WriteSave(Bytes(romfix::kFSaveSize, fill));
    SaveData_PortLoad(save);
    // The backup flag tells whether there is a save file to work with, not whether it holds a
    // game. It is therefore true here while SaveData_DataExists is false.
    EXPECT_TRUE(SaveData_BackupExists(save));
    EXPECT_FALSE(SaveData_DataExists(save));
    EXPECT_TRUE(SaveData_IsNewGameData(save));
    EXPECT_TRUE(SaveData_FullSaveRequired(save));
    EXPECT_EQ(SaveData_LoadCheckStatus(save), 0u) << (int)fill;
    EXPECT_EQ(SaveData_LoadCheck(save), LOAD_NO_DATA);
    // Loading must not write: a file without a game is left as found until the first save.
    EXPECT_EQ(ReadSave(), Bytes(romfix::kFSaveSize, fill));
  }
}

// One row of the decision table: each region's footers in the two copies
// (global, region counter; 0 absent), the result and the copies taken.
struct Footers {
  // g is the global counter, which pairs the regions, and r is the region's own counter. A global
  // counter of 6 in region 0 needs a region 1 footer that also says 6, in either copy.
  u32 g, r;
};
struct LoadRow {
  const char *name;
  Footers m[2], b[2];
  s32 result;
  u32 status;
  int copyM, copyB;  // -1: a new game
};

// Take "both, both, older region 0": the newest region 0 has global counter 6, but the region 1
// footers say 5 and 4. No region 1 matches 6, so the load falls back to 5, which both regions have
// in copy 0, and reports an older pair. In "one, both, no match" region 0 says 9 and nothing pairs
// with it, so the result is a new game with the broken status.
TEST_F(SaveLoad, TheDecisionTableRowByRow) {
  const u32 FF = 0xFFFFFFFF;
  const LoadRow rows[] = {
      {"none, none", {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, LOAD_NO_DATA, 0, -1, -1},
      {"none, one", {{0, 0}, {0, 0}}, {{1, 1}, {0, 0}}, LOAD_BROKEN, LOAD_STATUS_BROKEN, -1, -1},
      {"one, none", {{0, 0}, {1, 1}}, {{0, 0}, {0, 0}}, LOAD_BROKEN, LOAD_STATUS_BROKEN, -1, -1},
      {"both, both, newest pair", {{5, 5}, {6, 6}}, {{5, 5}, {6, 6}}, LOAD_NEWEST, 0, 1, 1},
      {"both, both, older region 0", {{5, 5}, {6, 7}}, {{5, 5}, {4, 4}}, LOAD_OLDER, LOAD_STATUS_OLDER, 0, 0},
      {"one, both, newest", {{6, 6}, {0, 0}}, {{5, 5}, {6, 6}}, LOAD_OLDER, LOAD_STATUS_OLDER, 0, 1},
      {"one, both, older boxes", {{5, 5}, {0, 0}}, {{5, 5}, {6, 6}}, LOAD_OLDER, LOAD_STATUS_OLDER, 0, 0},
      {"one, both, no match", {{9, 9}, {0, 0}}, {{5, 5}, {6, 6}}, LOAD_BROKEN, LOAD_STATUS_BROKEN, -1, -1},
      {"both, one, newest", {{5, 5}, {6, 6}}, {{0, 0}, {6, 6}}, LOAD_NEWEST, 0, 1, 1},
      // Region 0 in both copies with 5 and 6, the boxes only under 5.
      {"both, one, older", {{5, 5}, {6, 6}}, {{5, 5}, {0, 0}}, LOAD_OLDER, LOAD_STATUS_OLDER, 0, 0},
      {"one, one, same copy", {{0, 0}, {3, 3}}, {{0, 0}, {3, 3}}, LOAD_NEWEST, 0, 1, 1},
      {"one, one, other copies", {{3, 4}, {0, 0}}, {{0, 0}, {3, 3}}, LOAD_OLDER, LOAD_STATUS_OLDER, 0, 1},
      // 0 follows 0xFFFFFFFF.
      {"the counters' wrap", {{FF, FF}, {0, 0}}, {{FF, FF}, {0, 0}}, LOAD_NEWEST, 0, 1, 1},
  };
  // The two copies get different noise, so comparing the loaded image with one of them shows which
  // copy was really read, independently of currentCopy.
  const Bytes images[2] = {ftest::NoiseImage(11), ftest::NoiseImage(12)};
  SaveData *save = SaveData_Init();
  for (const LoadRow &row : rows) {
    SCOPED_TRACE(row.name);
    Bytes file = romfix::FSaveErased();
    // A pair of zeros means "absent" in the rows, but in the wrap row 0 is a real counter value.
    // Without this exception copy 1 would not be written at all.
    const bool wrap = std::string(row.name) == "the counters' wrap";
    for (u32 copy = 0; copy < 2; copy++) {
      const Footers &m = row.m[copy], &b = row.b[copy];
      if (m.g || m.r || (wrap)) Put(&file, images[copy], copy, 0, m.g, m.r);
      if (b.g || b.r || (wrap)) Put(&file, images[copy], copy, 1, b.g, b.r);
    }
    WriteSave(file);
    SaveData_PortLoad(save);
    EXPECT_EQ(SaveData_LoadCheckStatus(save), row.status);
    // The rows with -1 stop here, because the checks below use the copy numbers as array indexes.
    if (row.copyM < 0) {
      EXPECT_TRUE(SaveData_IsNewGameData(save));
      EXPECT_FALSE(SaveData_DataExists(save));
      continue;
    }
    EXPECT_TRUE(SaveData_DataExists(save));
    EXPECT_FALSE(SaveData_IsNewGameData(save));
    // After an older pair the two regions have to be written together again, so a full save is
    // due. After the newest pair it is not.
    EXPECT_EQ(SaveData_FullSaveRequired(save), row.result == LOAD_OLDER);
    EXPECT_EQ(save->currentCopy[0], row.copyM);
    EXPECT_EQ(save->currentCopy[1], row.copyB);
    EXPECT_TRUE(HoldsRegion(save, images[row.copyM], 0));
    EXPECT_TRUE(HoldsRegion(save, images[row.copyB], 1));
    // The global counter is taken from region 0's footer. Region 1's chosen footer has the same
    // value, since that is what made them a pair.
    EXPECT_EQ(save->globalCounter, row.m[row.copyM].g);
    EXPECT_EQ(save->regionCounters[0], row.m[row.copyM].r);
    EXPECT_EQ(save->regionCounters[1], row.b[row.copyB].r);
    EXPECT_EQ(ReadSave(), file);
  }
}

TEST_F(SaveLoad, CopiesThatFailWhenReadAgainMakeANewGame) {
  Bytes file = romfix::FSaveErased();
  const Bytes image = ftest::NoiseImage(3);
  Put(&file, image, 0, 0, 1, 1);
  Put(&file, image, 0, 1, 1, 1);
  WriteSave(file);
  // The same file but with region 1's footer broken, for every open after
  // the check's two reads.
  Bytes broken = file;
  // Bytes 18 and 19 of a footer hold its CRC, so one flipped bit makes region 1 invalid while its
  // data and counters stay as they were.
  broken[ftest::KitLayout().FooterAt(1) + 18] ^= 1;
  ASSERT_TRUE(romfix::WriteFile("broken.bin", broken));
  // Static because a lambda used as a plain function pointer cannot capture locals. It is set back
  // to 0 separately, since the initialiser would not run again if the case were repeated.
  static int sOpens;
  sOpens = 0;
  auto *previous = CARDi_PortOpenSave;
  // From the fourth open on, a mode of exactly "rb" is sent to broken.bin. Other modes still reach
  // the real path, so a write would show up in save.bin.
  CARDi_PortOpenSave = [](const char *path, const char *mode) {
    // Identification opens once; the check twice.
    return std::fopen(++sOpens > 3 && mode[0] == 'r' && mode[1] == 'b' && !mode[2] ? "broken.bin" : path, mode);
  };
  SaveData *save = SaveData_Init();
  CARDi_PortOpenSave = previous;
  // Proves that the swapped file was really asked for. With three opens or fewer the case would
  // pass through the ordinary load and test nothing.
  EXPECT_GT(sOpens, 3);
  EXPECT_EQ(SaveData_LoadCheckStatus(save), LOAD_STATUS_BROKEN);
  EXPECT_TRUE(SaveData_IsNewGameData(save));
  EXPECT_FALSE(SaveData_DataExists(save));
  EXPECT_EQ(ReadSave(), file);
}

TEST_F(SaveLoad, AShortSaveIsFilledOutAndItsWholeCopyTaken) {
  Bytes file = romfix::FSaveErased();
  const Bytes image = ftest::NoiseImage(4);
  for (u32 copy = 0; copy < 2; copy++) {
    Put(&file, image, copy, 0, 1, 1);
    Put(&file, image, copy, 1, 1, 1);
  }
  // Keeps copy 0, which ends at 0x40000, and only the first 100 bytes of copy 1. Both of copy 1's
  // footers are cut off, so one valid pair remains, and that counts as the newest.
  file.resize(0x40064);
  WriteSave(file);
  SaveData *save = SaveData_Init();
  EXPECT_EQ(SaveData_LoadCheckStatus(save), 0u);
  EXPECT_EQ(save->currentCopy[0], 0);
  EXPECT_EQ(save->currentCopy[1], 0);
  EXPECT_FALSE(SaveData_FullSaveRequired(save));
  EXPECT_TRUE(HoldsRegion(save, image, 0));
  // The load itself extends the file to its full size; no save has been made yet.
  EXPECT_EQ(ReadSave().size(), romfix::kFSaveSize);
}

// ---------------------------------------------------------------- saves

class SaveWrite : public SaveTest {
 protected:
  // Reads a little-endian word from a footer in the file: offset 0 is the global counter, offset 4
  // the region counter. The top byte is widened to u32 before the shift so that it does not run
  // into the sign bit of an int.
  static u32 Footer32(const Bytes &file, u32 copy, u32 region, u32 at) {
    const u8 *p = file.data() + copy * romfix::kFSaveHalf + ftest::KitLayout().FooterAt(region) + at;
    return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24;
  }
  // The range is half open: `to` itself is not looked at.
  static bool Erased(const Bytes &file, u32 from, u32 to) {
    for (u32 i = from; i < to; i++)
      if (file[i] != 0xFF) return false;
    return true;
  }
};

TEST_F(SaveWrite, TheFirstSaveWritesBothRegionsIntoCopyOne) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  // Block 37 lies in region 1, so both regions have something to show.
  std::memset(SaveData_SaveTable(save, 37), 0x5A, 64);
  EXPECT_EQ(SaveData_Save(save), SAVE_DONE);
  const Bytes file = ReadSave();
  const auto l = ftest::KitLayout();
  for (u32 r = 0; r < 2; r++) {
    EXPECT_EQ(romfix::FSaveCheckRegion(file, l, 1, r), "") << r;
    EXPECT_EQ(Footer32(file, 1, r, 0), 1u);
    EXPECT_EQ(Footer32(file, 1, r, 4), 1u);
  }
  EXPECT_EQ(romfix::kFSaveHalf + l.FooterAt(0), 0x4CF18u);
  EXPECT_EQ(romfix::kFSaveHalf + l.FooterAt(1), 0x5F0FCu);
  // The first save leaves copy 0 alone, and nothing is written past the end of region 1 at
  // 0x5F110.
  EXPECT_TRUE(Erased(file, 0, romfix::kFSaveHalf));
  EXPECT_TRUE(Erased(file, 0x5F110, romfix::kFSaveSize));
  EXPECT_EQ(save->currentCopy[0], 1);
  EXPECT_EQ(save->currentCopy[1], 1);
  EXPECT_TRUE(SaveData_DataExists(save));
  EXPECT_FALSE(SaveData_IsNewGameData(save));
  EXPECT_FALSE(SaveData_FullSaveRequired(save));
  // A save holds a sleep lock while it runs. Zero here means that it was released again on the way
  // out.
  EXPECT_EQ(gSystem.sleepLock, 0);
}

TEST_F(SaveWrite, AnOrdinarySaveWritesRegionZeroIntoTheOtherCopy) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  const Bytes first = ReadSave();
  EXPECT_EQ(SaveData_Save(save), SAVE_DONE);
  const Bytes file = ReadSave();
  EXPECT_EQ(romfix::FSaveCheckRegion(file, ftest::KitLayout(), 0, 0), "");
  // The regions now come from different copies, region 0 from copy 0 and region 1 from copy 1.
  // They still pair up because both footers carry global counter 1; raising it for region 0 alone
  // would orphan the boxes.
  EXPECT_EQ(Footer32(file, 0, 0, 0), 1u);  // no full save: the global counter stays
  EXPECT_EQ(Footer32(file, 0, 0, 4), 2u);
  EXPECT_TRUE(Erased(file, 0x0CF2C, 0x1F110));  // the boxes not written
  EXPECT_TRUE(std::equal(first.begin() + romfix::kFSaveHalf, first.end(), file.begin() + romfix::kFSaveHalf));
  EXPECT_EQ(save->currentCopy[0], 0);
  EXPECT_EQ(save->currentCopy[1], 1);
}

TEST_F(SaveWrite, SavingWithoutABackupWritesNothing) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  save->backupExists = FALSE;
  EXPECT_EQ(SaveData_Save(save), SAVE_FAILED);
  EXPECT_EQ(ReadSave(), romfix::FSaveErased());
}

// The old pair has to become unloadable, or a save cut short could bring back the earlier game.
// The data of copy 1 may stay; erasing its two footers is enough. The global counter goes on from
// 1 to 2 in spite of the clear.
TEST_F(SaveWrite, ANewGameOverASaveErasesTheOldFootersFirst) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);  // copy 1 current
  EXPECT_FALSE(SaveData_OverwriteCheck(save));
  SaveData_Clear(save);
  EXPECT_TRUE(SaveData_OverwriteCheck(save));
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);  // into copy 0
  const Bytes file = ReadSave();
  const auto l = ftest::KitLayout();
  for (u32 r = 0; r < 2; r++) {
    EXPECT_EQ(romfix::FSaveCheckRegion(file, l, 0, r), "");
    const u32 at = romfix::kFSaveHalf + l.FooterAt(r);
    EXPECT_TRUE(Erased(file, at, at + SAVE_FOOTER_SIZE)) << r;
  }
  EXPECT_EQ(Footer32(file, 0, 0, 0), 2u);
}

// Region 0 with counter 6 has no matching boxes, so the pair with 5 is loaded from copy 0. The
// save that follows must write region 1 too, without SaveData_SetFullSaveRequired being called,
// and gives it global counter 6 in copy 1.
TEST_F(SaveWrite, ALoadOfAnOlderPairKeepsTheFullSaveDue) {
  Bytes file = romfix::FSaveErased();
  const Bytes image = ftest::NoiseImage(5);
  Put(&file, image, 0, 0, 5, 5);
  Put(&file, image, 1, 0, 6, 6);
  Put(&file, image, 0, 1, 5, 5);
  WriteSave(file);
  SaveData *save = SaveData_Init();
  ASSERT_EQ(SaveData_LoadCheckStatus(save), LOAD_STATUS_OLDER);
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  const Bytes after = ReadSave();
  EXPECT_EQ(romfix::FSaveCheckRegion(after, ftest::KitLayout(), 1, 1), "");  // the boxes rewritten
  EXPECT_EQ(Footer32(after, 1, 1, 0), 6u);
}

// The run takes one call to set up and three steps. After SAVE_FINAL_PENDING region 1 still fails
// its check in the file; only the last step makes it valid, which is what lets a caller wait or
// cancel just before it.
TEST_F(SaveWrite, AnIncrementalSaveStepsAndCommitsOnTheLastCall) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  ASSERT_EQ(SaveData_SaveStateInit(save, 2), SAVE_IN_PROGRESS);
  EXPECT_EQ(gSystem.sleepLock & 1, 1);
  EXPECT_EQ(SaveData_SaveStateMain(save), SAVE_IN_PROGRESS);
  EXPECT_EQ(SaveData_SaveStateMain(save), SAVE_FINAL_PENDING);
  EXPECT_NE(romfix::FSaveCheckRegion(ReadSave(), ftest::KitLayout(), 1, 1), "");
  EXPECT_EQ(SaveData_SaveStateMain(save), SAVE_DONE);
  EXPECT_EQ(romfix::FSaveCheckRegion(ReadSave(), ftest::KitLayout(), 1, 1), "");
  EXPECT_EQ(gSystem.sleepLock, 0);
  EXPECT_EQ(SaveData_SaveStateMain(save), SAVE_FAILED);  // no run
}

TEST_F(SaveWrite, ACancelAfterTheFinalStepKeepsTheEarlierPair) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);  // both regions in copy 1, counter 1
  // Without this the second save would write region 0 alone, and there would be no pair to leave
  // half finished.
  SaveData_SetFullSaveRequired();
  ASSERT_EQ(SaveData_SaveStateInit(save, 2), SAVE_IN_PROGRESS);
  EXPECT_EQ(SaveData_SaveStateMain(save), SAVE_IN_PROGRESS);
  EXPECT_EQ(SaveData_SaveStateMain(save), SAVE_FINAL_PENDING);
  SaveData_SaveStateCancel(save);
  // The cancel also has to undo the counters and copies in memory, or the next save would carry on
  // from numbers that never reached a complete pair.
  EXPECT_EQ(save->globalCounter, 1u);
  EXPECT_EQ(save->regionCounters[0], 1u);
  EXPECT_EQ(save->currentCopy[0], 1);
  EXPECT_EQ(gSystem.sleepLock, 0);
  SaveData_PortReload();
  // Region 0 in copy 0 is already newer, but its partner was not finished. The load therefore goes
  // back to the pair in copy 1 and reports it as the older one.
  EXPECT_EQ(SaveData_LoadCheckStatus(save), LOAD_STATUS_OLDER);
  EXPECT_EQ(save->currentCopy[0], 1);
  EXPECT_EQ(save->currentCopy[1], 1);
}

TEST_F(SaveWrite, ASecondRunIsRefusedAndAReloadCancelsTheFirst) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  ASSERT_EQ(SaveData_SaveStateInit(save, 2), SAVE_IN_PROGRESS);
  ASSERT_EQ(SaveData_SaveStateMain(save), SAVE_IN_PROGRESS);
  CaptureStderr();
  EXPECT_EQ(SaveData_SaveStateInit(save, 0), SAVE_FAILED);
  EXPECT_EQ(SaveData_Save(save), SAVE_FAILED);
  EXPECT_EQ(qztest::CountOf(CapturedStderr(), "already under way"), 2u);
  // The counter as the unfinished run has left it. It must differ after the reload, which drops
  // the run along with its numbers.
  const u32 counters = save->regionCounters[0];
  SaveData_PortReload();
  EXPECT_EQ(gSystem.sleepLock, 0);
  EXPECT_NE(save->regionCounters[0], counters);
  EXPECT_EQ(SaveData_SaveStateMain(save), SAVE_FAILED);
  EXPECT_EQ(SaveData_Save(save), SAVE_DONE);
}

TEST_F(SaveWrite, AFailedWriteEndsTheRunWithItsCountersAndCopies) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  // A directory under the same name makes opening the file for writing fail. The file has to go
  // first, since the directory cannot be created over it.
  std::filesystem::remove("save.bin");
  std::filesystem::create_directory("save.bin");
  CaptureStderr();
  EXPECT_EQ(SaveData_Save(save), SAVE_FAILED);
  EXPECT_NE(CapturedStderr().find("save.bin"), std::string::npos);
  EXPECT_EQ(save->globalCounter, 1u);
  EXPECT_EQ(save->regionCounters[0], 1u);
  EXPECT_EQ(save->regionCounters[1], 1u);
  EXPECT_EQ(save->currentCopy[0], 1);
  EXPECT_EQ(gSystem.sleepLock, 0);
  // The card path's failure (result 6) is the write error screen, which
  // waits for frames from then on.
  ftest::gFrameHook = [](u32) { throw ftest::Stop{}; };
  EXPECT_THROW(SaveData_CardSave(0, "x", 1), ftest::Stop);
  ftest::gFrameHook = nullptr;
}

TEST_F(SaveWrite, EraseLeavesEveryByteErasedAndANewGame) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  EXPECT_TRUE(SaveData_Erase(save));
  // The whole file is compared, so the extra areas and both copies are covered, not just the
  // footers that a load looks at.
  EXPECT_EQ(ReadSave(), romfix::FSaveErased());
  EXPECT_FALSE(SaveData_DataExists(save));
  EXPECT_TRUE(SaveData_IsNewGameData(save));
  EXPECT_EQ(gSystem.sleepLock, 0);
}

} // namespace f_save_data_test
