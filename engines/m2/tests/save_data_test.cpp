// The save image: the layout the fixture builder checks, the choice of copy
// on load, the step-wise save that writes only what changed, interrupted
// saves, single-copy images and erase.
#include <fstream>
#include <iterator>
#include <vector>

#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/assert.h"
#include "m2/key.h"
#include "m2/save_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr u32 kMagic = 0xABCD1234, kCopy1 = 0x1000, kCopy2 = 0x3000, kArea = 0x1000;
constexpr HeapID kHeap = 7;
const std::vector<u32> kSizes = {10, 300, 5};

u32 Size0() { return 10; }
u32 Size1() { return 300; }
u32 Size2() { return 5; }
void Init0(void *b) { std::memset(b, 0x11, 10); }
void Init1(void *b) {
  for (u32 i = 0; i < 300; i++) static_cast<u8 *>(b)[i] = (u8)i;
}
void Init2(void *b) { std::memset(b, 0x33, 5); }
SaveBlockDef gDefs[] = {{0, Size0, Init0}, {1, Size1, Init1}, {2, Size2, Init2}};

std::vector<int> gErrors;
void OnError(int kind) { gErrors.push_back(kind); }

romfix::Bytes ReadFile() {
  std::ifstream f("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(f), {});
}
romfix::Bytes Slice(const romfix::Bytes &b, u32 at, u32 n) { return romfix::Bytes(b.begin() + at, b.begin() + at + n); }
void Patch(u32 at, const romfix::Bytes &bytes) {
  std::fstream f("save.bin", std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
}

class SaveImage : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    gErrors.clear();
    QJL_HIDInit(0, 0);
    mainBackupSystemInit(kHeap, OnError, OnError);
    ASSERT_EQ(svsys->devicePresent, 1u);
    used_ = romfix::SaveUsed(kSizes);
  }
  SaveImageDesc Desc(u32 copy2 = kCopy2) { return {gDefs, 3, kCopy1, copy2, kArea, kMagic}; }
  SaveData *Fresh(u32 copy2 = kCopy2) {
    desc_ = Desc(copy2);
    return SaveData_InitMain(&desc_, kHeap);
  }
  // Saves to the end, one step a frame; the frames taken in `frames`.
  static u32 SaveAll(SaveData *s, u32 *frames = nullptr) {
    SaveData_SaveStart(s);
    u32 r = 0, n = 0;
    do r = SaveData_SaveStep(s), n++;
    while ((r == 0 || r == 1) && n < 10000);
    if (frames) *frames = n;
    return r;
  }
  static romfix::Bytes Block(SaveData *s, u32 i) {
    u8 *p = (u8 *)SaveData_GetBlockPtr(s, i);
    return romfix::Bytes(p, p + getSizeOfSaveBlockData(s->table, i));
  }
  SaveImageDesc desc_{};
  u32 used_ = 0;
};

TEST_F(SaveImage, ANewImageIsSavedInBothCopiesAndReloads) {
  SaveData *s = Fresh();
  EXPECT_EQ(s->used, used_);
  EXPECT_EQ(SaveData_Load(s, kHeap), SAVE_LOAD_NONE);  // the erased file
  EXPECT_EQ(SaveAll(s), SAVE_STEP_DONE);
  romfix::Bytes file = ReadFile();
  ASSERT_EQ(file.size(), 0x80000u);
  for (u32 copy : {kCopy1, kCopy2}) {
    EXPECT_EQ(romfix::CheckSaveCopy(Slice(file, copy, used_), kSizes, kMagic), "") << copy;
    EXPECT_EQ(romfix::Get32(file, copy + used_ - 16), 1u);
  }
  SaveData *t = Fresh();
  std::memset(SaveData_GetBlockPtr(t, 1), 0, 300);
  EXPECT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_OK);
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(Block(t, i), Block(s, i)) << i;
  EXPECT_EQ(t->saveCounter, 1u);
  EXPECT_TRUE(gErrors.empty());
}

TEST_F(SaveImage, FootersThatNameNoImage) {
  romfix::Bytes good = romfix::SaveCopy(kSizes, {}, kMagic, 1);
  romfix::Bytes badArray = good;
  badArray[used_ - 1] ^= 0x40;
  struct Case {
    const char *name;
    romfix::Bytes copy1, copy2;
    u32 result;
  } cases[] = {
      {"all 0xFF", romfix::Bytes(used_, 0xFF), romfix::Bytes(used_, 0xFF), SAVE_LOAD_NONE},
      {"all zero", romfix::Bytes(used_, 0), romfix::Bytes(used_, 0), SAVE_LOAD_NONE},
      {"wrong array CRC beside a foreign copy", badArray, romfix::Bytes(used_, 0), SAVE_LOAD_BROKEN},
      {"wrong magic", romfix::SaveCopy(kSizes, {}, kMagic + 1, 1), romfix::Bytes(used_, 0xFF), SAVE_LOAD_NONE},
  };
  for (const Case &c : cases) {
    SaveData *s = Fresh();
    Patch(kCopy1, c.copy1);
    Patch(kCopy2, c.copy2);
    EXPECT_EQ(SaveData_Load(s, kHeap), c.result) << c.name;
    freeSaveBlocks(s);
  }
}

TEST_F(SaveImage, TheNewerConsistentCopyIsTriedFirst) {
  struct Case {
    u32 counter1, counter2;
    u8 expected;
  } cases[] = {{0, 0xFFFFFFFF, 0xA1}, {5, 5, 0xA1}, {1, 2, 0xB2}, {2, 1, 0xA1}, {0xFFFFFFFF, 0, 0xA1}};
  for (const Case &c : cases) {
    Patch(kCopy1, romfix::SaveCopy(kSizes, {romfix::Bytes(12, 0xA1)}, kMagic, c.counter1));
    Patch(kCopy2, romfix::SaveCopy(kSizes, {romfix::Bytes(12, 0xB2)}, kMagic, c.counter2));
    SaveData *s = Fresh();
    EXPECT_EQ(SaveData_Load(s, kHeap), SAVE_LOAD_OK) << c.counter1 << " " << c.counter2;
    EXPECT_EQ(Block(s, 0)[0], c.expected) << c.counter1 << " " << c.counter2;
    freeSaveBlocks(s);
  }
}

TEST_F(SaveImage, ABlockBrokenInCopyOneComesFromCopyTwoAndIsRepaired) {
  SaveData *s = Fresh();
  ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
  romfix::Bytes before = ReadFile();
  u32 at = kCopy1 + romfix::SaveOffsets(kSizes)[1] + 7;
  Patch(at, {(u8)(before[at] ^ 0xFF)});
  SaveData *t = Fresh();
  ASSERT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_OK);
  EXPECT_EQ(Block(t, 1), Block(s, 1));
  EXPECT_NE(romfix::CheckSaveCopy(Slice(ReadFile(), kCopy1, used_), kSizes, kMagic), "");
  ASSERT_EQ(SaveAll(t), SAVE_STEP_DONE);
  romfix::Bytes after = ReadFile();
  EXPECT_EQ(romfix::CheckSaveCopy(Slice(after, kCopy1, used_), kSizes, kMagic), "");
  EXPECT_EQ(romfix::CheckSaveCopy(Slice(after, kCopy2, used_), kSizes, kMagic), "");
}

TEST_F(SaveImage, OnlyChangedBlocksAreWritten) {
  SaveData *s = Fresh();
  ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
  romfix::Bytes first = ReadFile();
  static_cast<u8 *>(SaveData_GetBlockPtr(s, 2))[0] = 0x77;
  ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
  EXPECT_EQ(SaveData_GetBytesWritten(s), 16u);  // one block, both copies
  romfix::Bytes second = ReadFile();
  std::vector<u32> at = romfix::SaveOffsets(kSizes);
  for (u32 copy : {kCopy1, kCopy2}) {
    for (u32 i : {0u, 1u}) EXPECT_EQ(Slice(second, copy + at[i], at[i + 1] - at[i]),
                                       Slice(first, copy + at[i], at[i + 1] - at[i])) << copy << " " << i;
    EXPECT_EQ(second[copy + at[2]], 0x77);
    EXPECT_EQ(romfix::CheckSaveCopy(Slice(second, copy, used_), kSizes, kMagic), "");
  }
  u32 changed = 9, total = 0;
  SaveData_GetChangedSize(s, &changed, &total);
  EXPECT_EQ(changed, 0u);
  EXPECT_EQ(total, 12u + 300u + 8u);
}

TEST_F(SaveImage, AnInterruptedSaveLeavesTheOldStateUntilTheCommitByte) {
  SaveData *s = Fresh();
  ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
  romfix::Bytes old = ReadFile();
  u32 frames = 0;
  static_cast<u8 *>(SaveData_GetBlockPtr(s, 0))[0] = 0x5A;
  static_cast<u8 *>(SaveData_GetBlockPtr(s, 1))[0] = 0x5B;
  romfix::Bytes mem(s->buffer, s->buffer + kArea);
  u32 savedCounter = s->saveCounter;
  ASSERT_EQ(SaveAll(s, &frames), SAVE_STEP_DONE);
  bool sawOld = false, sawNew = false;
  for (u32 k = 1; k < frames; k++) {
    ASSERT_TRUE(romfix::WriteFile("save.bin", old));
    std::memcpy(s->buffer, mem.data(), kArea);
    s->saveCounter = savedCounter;
    SaveData_SaveStart(s);
    for (u32 i = 0; i < k; i++) ASSERT_LT(SaveData_SaveStep(s), SAVE_STEP_DONE);
    bool committed = s->copiesDone > 0;
    SaveData_SaveCancel(s);
    SaveData *t = Fresh();
    ASSERT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_OK) << k;
    u8 want0 = committed ? 0x5A : 0x11, want1 = committed ? 0x5B : 0x00;
    EXPECT_EQ(Block(t, 0)[0], want0) << k;
    EXPECT_EQ(Block(t, 1)[0], want1) << k;
    (committed ? sawNew : sawOld) = true;
    freeSaveBlocks(t);
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

TEST_F(SaveImage, ASingleCopyImageSavesInOnePass) {
  SaveData *s = Fresh(kCopy1);
  u32 frames = 0;
  ASSERT_EQ(SaveAll(s, &frames), SAVE_STEP_DONE);
  EXPECT_EQ(s->copiesDone, 1u);
  romfix::Bytes file = ReadFile();
  EXPECT_EQ(romfix::CheckSaveCopy(Slice(file, kCopy1, used_), kSizes, kMagic), "");
  EXPECT_EQ(file[kCopy2], 0xFF);
  SaveData *t = Fresh(kCopy1);
  EXPECT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_OK);
  Patch(kCopy1 + 3, {0x99});
  EXPECT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_BROKEN);
}

TEST_F(SaveImage, EraseLeavesNoImage) {
  SaveData *s = Fresh();
  ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
  EXPECT_EQ(SaveData_Erase(s, kHeap), 1u);
  EXPECT_EQ(s->loaded, 0u);
  romfix::Bytes file = ReadFile();
  EXPECT_EQ(Slice(file, kCopy2 + used_ - 16, 16), romfix::Bytes(16, 0xFF));
  EXPECT_EQ(Slice(file, kCopy1, kArea), romfix::Bytes(kArea, 0xFF));
  SaveData *t = Fresh();
  EXPECT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_NONE);
}

TEST_F(SaveImage, AWriteFailureBeforeTheFirstCommitFailsAndAfterItStillFinishes) {
  struct Case {
    bool afterCommit;
    u32 result, counter;
  } cases[] = {{false, SAVE_STEP_FAILED, 0}, {true, SAVE_STEP_DONE, 1}};
  for (const Case &c : cases) {
    SaveData *s = Fresh();
    gErrors.clear();
    SaveData_SaveStart(s);
    u32 r = 0;
    for (int n = 0; n < 10000 && r < SAVE_STEP_DONE; n++) {
      if (s->copiesDone == (c.afterCommit ? 1 : 0)) m2test::gCardResult = 1;
      r = SaveData_SaveStep(s);
    }
    m2test::gCardResult = 0;
    EXPECT_EQ(r, c.result) << c.afterCommit;
    EXPECT_EQ(s->saveCounter, c.counter) << c.afterCommit;
    EXPECT_EQ(gErrors, std::vector<int>{0}) << c.afterCommit;
    EXPECT_FALSE(GCTX_HIDIsSleepBlocked(1));
    freeSaveBlocks(s);
  }
}

TEST_F(SaveImage, ADualSaveCommitsTheExtraImageBeforeTheMainImageNamesIt) {
  SaveBlockDef extraDefs[] = {{0, Size2, Init2}};
  SaveImageDesc extraDesc{extraDefs, 1, 0x6000, 0x6400, 0x400, 0x77};
  SaveData *main = Fresh();
  SaveData *extra = SaveData_InitMain(&extraDesc, kHeap);
  u32 *slot = static_cast<u32 *>(SaveData_GetBlockPtr(main, 1));
  SaveData_DualSaveStart(main, extra, slot);
  u32 r = 0;
  for (int n = 0; n < 10000 && r < SAVE_STEP_DONE; n++) r = SaveData_DualSaveStep(main, extra);
  EXPECT_EQ(r, SAVE_STEP_DONE);
  EXPECT_EQ(*slot, 1u);
  romfix::Bytes file = ReadFile();
  for (u32 copy : {0x6000u, 0x6400u})
    EXPECT_EQ(romfix::CheckSaveCopy(Slice(file, copy, romfix::SaveUsed({5})), {5}, 0x77), "") << copy;
  for (u32 copy : {kCopy1, kCopy2}) EXPECT_EQ(romfix::CheckSaveCopy(Slice(file, copy, used_), kSizes, kMagic), "");
  SaveData *again = SaveData_InitMain(&extraDesc, kHeap);
  EXPECT_EQ(SaveData_LoadWithCount(again, kHeap, 1), SAVE_LOAD_OK);
  EXPECT_EQ(SaveData_LoadWithCount(again, kHeap, 2), SAVE_LOAD_NONE);
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(1));
}

std::vector<std::string> gAsserts;
void OnAssert(const char *, int, const char *what) { gAsserts.push_back(what); }

TEST_F(SaveImage, BadTablesAssertAndStayInTheirBuffer) {
  QJL_DebugSetAssertFailCallback(OnAssert);
  gAsserts.clear();
  SaveBlockDef defs[] = {{1, Size0, Init0}};
  SaveImageDesc d{defs, 1, kCopy1, kCopy2, kArea, kMagic};
  freeSaveBlocks(SaveData_InitMain(&d, kHeap));
  SaveImageDesc small{gDefs, 3, kCopy1, kCopy2, 0x100, kMagic};
  SaveData *s = SaveData_InitMain(&small, kHeap);
  EXPECT_GE(s->area, s->used);
  QJL_DebugSetAssertFailCallback(nullptr);
  EXPECT_EQ(gAsserts, (std::vector<std::string>{"a save block's id is not its index",
                                                 "the save image is larger than its area"}));
}

} // namespace
