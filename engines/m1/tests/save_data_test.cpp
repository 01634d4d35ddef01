// The backup core and the card access over save.bin in the case's folder,
// with the kit's three-block save: layout, both copies, the two-copy load's
// choices, the stepwise save and its cuts, failed writes, erase and the
// refused layouts.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "card/card_backup.h"
#include "m1_test.h"
#include "m1/backup.h"
#include "m1/save_data.h"
#include "m1/ui.h"
#include "m1_save_kit.h"
#include "m1kit.h"
#include "romfix/romfix.h"
#include "testsupport/capture.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_save_test {

using m1savekit::kDesc;
using m1savekit::kSingle;
using m1savekit::kBlocks;

std::vector<int> gReadErrors, gWriteErrors;
void ReadError(int kind) { gReadErrors.push_back(kind); }
void WriteError(int kind) { gWriteErrors.push_back(kind); }

// Opening save.bin for update fails from the n-th time on (-1: never).
int gUpdatesLeft = -1;
FILE *OpenSave(const char *path, const char *mode) {
  if (std::strchr(mode, '+') && gUpdatesLeft >= 0 && gUpdatesLeft-- == 0) {
    gUpdatesLeft = 0;
    return nullptr;
  }
  return std::fopen(path, mode);
}

const std::vector<u32> &kSizes = m1savekit::kSizes;

romfix::Bytes File() {
  std::ifstream in("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(in), {});
}
romfix::Bytes Copy(u32 at) {
  romfix::Bytes f = File();
  u32 used = romfix::SaveUsed(kSizes);
  return romfix::Bytes(f.begin() + at, f.begin() + at + used);
}
void Put(u32 at, const romfix::Bytes &bytes) {
  std::fstream f("save.bin", std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f.write((const char *)bytes.data(), (std::streamsize)bytes.size());
}
std::vector<romfix::Bytes> Blocks(u8 fill) {
  std::vector<romfix::Bytes> b;
  for (u32 s : kSizes) b.push_back(romfix::Bytes(s, fill));
  return b;
}

class SaveCore : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    gReadErrors.clear();
    gWriteErrors.clear();
    gUpdatesLeft = -1;
    saved_ = CARDi_PortOpenSave;
    CARDi_PortOpenSave = OpenSave;
    CARD_Init();  // the backup lock, as the start-up makes it
    QJL_HIDInit(0, 0);  // a save blocks sleep in the input context
    mainBackupSystemInit(0, ReadError, WriteError);
  }
  void TearDown() override {
    CARDi_PortOpenSave = saved_;
    M1Test::TearDown();
  }
  static u32 SaveAll(SaveData *s, int most = 400) {
    SaveData_SaveStart(s);
    u32 r = SAVE_STEP_CONTINUE;
    while (most-- > 0 && (r = SaveData_SaveStep(s)) < SAVE_STEP_DONE) {
    }
    return r;
  }
  static u8 *Block(SaveData *s, u32 i) { return (u8 *)SaveData_GetBlockPtr(s, i); }
  FILE *(*saved_)(const char *, const char *) = nullptr;
};

TEST_F(SaveCore, LayoutAndQueries) {
  ASSERT_EQ(svsys->deviceFound, 1u);
  EXPECT_EQ(File().size(), 524288u);
  SaveData *s = SaveData_InitMain(&kDesc, 0);
  EXPECT_EQ(getSizeOfSaveBlockData(s->table, 0), 8u);  // 6 rounded up
  EXPECT_EQ(getStartOffsetOfSaveBlockDataInSave(s->table, 1), 256u);
  EXPECT_EQ(getStartOffsetOfSaveBlockDataInSave(s->table, 2), 768u);
  EXPECT_EQ(GetSaveDataSize(s->table), romfix::SaveUsed(kSizes));
  EXPECT_EQ(getSaveSize(s->table), 3u);
  EXPECT_EQ(s->statusBytes, 4u);
  EXPECT_EQ(Block(s, 1)[0], 0x5A);
  // Blocks past the table answer none.
  EXPECT_EQ(SaveData_GetBlockPtr(s, 3), nullptr);
  EXPECT_EQ(getSizeOfSaveBlockData(s->table, 7), 0u);
  EXPECT_EQ(getStartOffsetOfSaveBlockDataInSave(s->table, 3), 0u);
  u8 buf[2000];
  std::memset(buf, 0xEE, sizeof buf);
  EXPECT_FALSE(SaveData_ReadBlockFromCard(s, 3, 0, buf, 8));
  EXPECT_TRUE(SaveData_ReadBlockFromCard(s, 0, 1, buf, sizeof buf));  // at most the block's span
  EXPECT_EQ(buf[11], 0xFF);
  EXPECT_EQ(buf[12], 0xEE);
  freeSaveBlocks(s);
}

TEST_F(SaveCore, BothCopiesAreWrittenAndLoadAgain) {
  SaveData *s = SaveData_InitMain(&kDesc, 0);
  EXPECT_EQ(SaveData_Load(s, 0), SAVE_LOAD_NONE);
  std::memset(Block(s, 2), 0x33, 1000);
  EXPECT_EQ(SaveAll(s), SAVE_STEP_DONE);
  EXPECT_EQ(SaveData_GetBytesWritten(s), 2 * (8u + 300 + 1000));  // both passes
  EXPECT_EQ(romfix::CheckSaveCopy(Copy(m1kit::kSaveCopy1), kSizes, m1kit::kSaveMagic), "");
  EXPECT_EQ(romfix::CheckSaveCopy(Copy(m1kit::kSaveCopy2), kSizes, m1kit::kSaveMagic), "");
  // Nothing changed: no block, but the CRC table and both footers again.
  romfix::Bytes before = Copy(m1kit::kSaveCopy2);
  EXPECT_EQ(SaveAll(s), SAVE_STEP_DONE);
  EXPECT_EQ(SaveData_GetBytesWritten(s), 0u);
  romfix::Bytes after = Copy(m1kit::kSaveCopy2);
  u32 footer = romfix::SaveUsed(kSizes) - 16;
  EXPECT_EQ(romfix::Get32(after, footer), romfix::Get32(before, footer) + 1);
  EXPECT_EQ(romfix::Get32(Copy(m1kit::kSaveCopy1), footer), romfix::Get32(after, footer));
  u32 changed = 9, total = 0;
  SaveData_GetChangedSize(s, &changed, &total);
  EXPECT_EQ(changed, 0u);
  EXPECT_EQ(total, 1308u);
  freeSaveBlocks(s);

  SaveData *again = SaveData_InitMain(&kDesc, 0);
  EXPECT_EQ(SaveData_Load(again, 0), SAVE_LOAD_OK);
  EXPECT_EQ(again->saveCount, 2u);
  EXPECT_EQ(Block(again, 2)[999], 0x33);
  std::memset(Block(again, 1), 0x44, 10);
  SaveData_GetChangedSize(again, &changed, &total);
  EXPECT_EQ(changed, 300u);
  freeSaveBlocks(again);
  // Kept once: one pass.
  SaveData *single = SaveData_InitMain(&kSingle, 0);
  EXPECT_EQ(SaveAll(single), SAVE_STEP_DONE);
  EXPECT_EQ(single->pass, 1);
  EXPECT_EQ(SaveData_Load(single, 0), SAVE_LOAD_OK);
  freeSaveBlocks(single);
}

TEST_F(SaveCore, TheNewerFooterIsTriedFirst) {
  struct Case { u32 countA, countB; u8 expect; } cases[] = {
      {7, 8, 0xB0}, {8, 7, 0xA0}, {0xFFFFFFFFu, 0, 0xB0}, {0, 0xFFFFFFFFu, 0xA0}};
  for (const Case &c : cases) {
    Put(m1kit::kSaveCopy1, romfix::SaveCopy(kSizes, Blocks(0xA0), m1kit::kSaveMagic, c.countA));
    Put(m1kit::kSaveCopy2, romfix::SaveCopy(kSizes, Blocks(0xB0), m1kit::kSaveMagic, c.countB));
    SaveData *s = SaveData_InitMain(&kDesc, 0);
    EXPECT_EQ(SaveData_Load(s, 0), SAVE_LOAD_OK);
    EXPECT_EQ(Block(s, 1)[0], c.expect) << c.countA << " " << c.countB;
    EXPECT_EQ(SaveData_LoadWithCount(s, 0, 12345), SAVE_LOAD_NONE);
    freeSaveBlocks(s);
  }
  // A broken footer's CRC: broken, 3.
  romfix::Bytes bad = romfix::SaveCopy(kSizes, Blocks(1), m1kit::kSaveMagic, 1);
  bad[romfix::SaveUsed(kSizes) - 1] ^= 0xFF;
  Put(m1kit::kSaveCopy1, bad);
  Put(m1kit::kSaveCopy2, bad);
  SaveData *s = SaveData_InitMain(&kDesc, 0);
  EXPECT_EQ(SaveData_Load(s, 0), SAVE_LOAD_BROKEN);
  freeSaveBlocks(s);
}

// A save cut before its first footer loads the old blocks; one cut after its
// first pass loads the new.
TEST_F(SaveCore, ACutSaveLoadsWhole) {
  SaveData *s = SaveData_InitMain(&kDesc, 0);
  std::memset(Block(s, 1), 0x01, 300);
  ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
  std::memset(Block(s, 1), 0x02, 300);
  std::memset(Block(s, 2), 0x02, 1000);
  SaveData_SaveStart(s);
  while (!(s->step == 4 && s->cursor == 2)) ASSERT_LT(SaveData_SaveStep(s), SAVE_STEP_DONE);
  SaveData_SaveCancel(s);  // block 1 of copy 1 is new, no footer
  SaveData *cut = SaveData_InitMain(&kDesc, 0);
  EXPECT_EQ(SaveData_Load(cut, 0), SAVE_LOAD_OK);
  EXPECT_EQ(Block(cut, 1)[0], 0x01);
  EXPECT_EQ(cut->saveCount, 1u);
  EXPECT_EQ(cut->statuses[0] & 0xC, 4u);  // block 1: copy 1 must be written
  freeSaveBlocks(cut);

  SaveData_SaveStart(s);
  u32 firstPass = 0;
  for (int i = 0; i < 400 && s->pass == 0; i++) firstPass = SaveData_SaveStep(s);
  ASSERT_EQ(s->pass, 1);
  (void)firstPass;
  SaveData_SaveStep(s);
  SaveData_SaveStep(s);  // copy 2's first block written, then the cut
  SaveData_SaveCancel(s);
  SaveData *late = SaveData_InitMain(&kDesc, 0);
  EXPECT_EQ(SaveData_Load(late, 0), SAVE_LOAD_OK);
  EXPECT_EQ(Block(late, 1)[0], 0x02);
  EXPECT_EQ(Block(late, 2)[0], 0x02);
  freeSaveBlocks(late);
  freeSaveBlocks(s);
}

TEST_F(SaveCore, FailedWritesAreReportedAndTheCountRestored) {
  SaveData *s = SaveData_InitMain(&kDesc, 0);
  ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
  romfix::Bytes before = File();
  // The first pass's first write fails: 3, count back to 1, the callback with 1.
  gUpdatesLeft = 0;
  std::memset(Block(s, 0), 0x77, 8);
  CaptureStderr();
  EXPECT_EQ(SaveAll(s), SAVE_STEP_FAILED);
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: save.bin: cannot open for writing"), std::string::npos) << err;
  EXPECT_EQ(s->saveCount, 1u);
  EXPECT_EQ(gWriteErrors, (std::vector<int>{1}));
  EXPECT_EQ(File(), before);  // a save.bin that can't be written keeps its bytes
  // A failure in the second pass: the save stands (2).
  gWriteErrors.clear();
  gUpdatesLeft = 5;  // block 0, CRC table, footer head, last byte, then copy 2's block
  CaptureStderr();
  EXPECT_EQ(SaveAll(s), SAVE_STEP_DONE);
  CapturedStderr();
  EXPECT_EQ(gWriteErrors, (std::vector<int>{1}));
  EXPECT_EQ(s->saveCount, 2u);
  freeSaveBlocks(s);
}

TEST_F(SaveCore, EraseLeavesNoSave) {
  SaveData *s = SaveData_InitMain(&kDesc, 0);
  ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
  EXPECT_EQ(SaveData_Erase(s, 0), 1u);
  EXPECT_EQ(s->present, 0);
  romfix::Bytes f = File();
  EXPECT_EQ(f[m1kit::kSaveCopy1], 0xFF);
  EXPECT_EQ(f[m1kit::kSaveCopy1 + 1], 0x00);
  EXPECT_EQ(f[m1kit::kSaveCopy2], 0x5A);  // the other copy's blocks stay; its footer is gone
  EXPECT_EQ(SaveData_Load(s, 0), SAVE_LOAD_NONE);
  freeSaveBlocks(s);
}

TEST_F(SaveCore, ALayoutPastItsAreaMemoryOrBufferIsRefused) {
  u32 (*big)(void) = [] { return 5000u; };
  const SaveBlockDef huge[1] = {{0, big, nullptr}};
  const SaveImageDesc tooBig = {huge, 1, 0, 0x2000, 0x1000, 1};
  const SaveImageDesc pastMemory = {kBlocks, 3, 0x7F800, 0x7F800, 0x1000, 2};
  u8 small[0x800];
  struct Case { const char *what; const SaveImageDesc *d; void *buffer; u32 size; const char *line; } cases[] = {
      {"blocks past the area", &tooBig, nullptr, 0, "its blocks need more than its area"},
      {"a copy past the memory", &pastMemory, nullptr, 0, "a copy lies past the backup memory"},
      {"a small buffer", &kDesc, small, sizeof small, "the buffer given is smaller than its area"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CaptureStderr();
    EXPECT_STOPS(SaveData_InitWithBuffer(c.d, 0, c.buffer, c.size, 1));
    std::string err = CapturedStderr();
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    EXPECT_NE(err.find("qzport: the save of magic"), std::string::npos) << err;
  }
}

} // namespace m1_save_test
