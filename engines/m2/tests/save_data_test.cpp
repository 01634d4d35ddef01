// The save image: the layout the fixture builder checks, the choice of copy
// on load, the step-wise save that writes only what changed, interrupted
// saves, single-copy images and erase.
#include <fstream>
#include <iterator>
#include <vector>

#include "m2_test.h"
#include "m2/random.h"
#include "m2/ovl.h"
#include "romfix/romfix.h"
#include "m2/assert.h"
#include "m2/key.h"
#include "m2/save_blocks.h"
#include "m2/save_control.h"
#include "m2/save_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The cases run the save code against save.bin in the working directory and judge the result by
// its bytes. Fresh lays the blocks out in a memory buffer, SaveAll writes that buffer step by
// step, and SaveData_Load reads it back, while romfix builds and checks copies apart from the save
// code. Patch and the card result inject damage between those calls. Most cases use a small image
// of three blocks; the later ones take the main and extra tables and then SaveControl, which
// drives the main image and the outside stores together. The file, gErrors and the descriptor
// tables are shared state, so cases put back what they change.
constexpr u32 kMagic = 0xABCD1234, kCopy1 = 0x1000, kCopy2 = 0x3000, kArea = 0x1000;
constexpr HeapID kHeap = 7;
// These have to agree with Size0 to Size2, as romfix works from this list and the save code from
// gDefs. Sizes that are no multiple of four are rounded up in the totals: 10 counts as 12 and 5 as
// 8.
const std::vector<u32> kSizes = {10, 300, 5};

u32 Size0() { return 10; }
u32 Size1() { return 300; }
u32 Size2() { return 5; }
void Init0(void *b) { std::memset(b, 0x11, 10); }
// The pattern starts with 0, which is the old first byte the interrupted-save case looks for.
void Init1(void *b) {
  for (u32 i = 0; i < 300; i++) static_cast<u8 *>(b)[i] = (u8)i;
}
void Init2(void *b) { std::memset(b, 0x33, 5); }
// Each id has to equal its place in the table, or the image asserts when it is laid out.
SaveBlockDef gDefs[] = {{0, Size0, Init0}, {1, Size1, Init1}, {2, Size2, Init2}};

std::vector<int> gErrors;
// Both error callbacks of the backup system point here, so gErrors holds the kinds in order but
// not which callback ran.
void OnError(int kind) { gErrors.push_back(kind); }

romfix::Bytes ReadFile() {
  std::ifstream f("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(f), {});
}
// The range at to at + n has to lie inside b.
romfix::Bytes Slice(const romfix::Bytes &b, u32 at, u32 n) { return romfix::Bytes(b.begin() + at, b.begin() + at + n); }
// Opening for both reading and writing keeps the rest of the file; opening for writing alone would
// cut it to nothing. The file has to exist already.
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
    QJL_OvlManagerInit(0, 20, 4, 4);  // the outside stores load their overlay
    initTableArea(0);  // a new save's day care block draws its egg seed
    mainBackupSystemInit(kHeap, OnError, OnError);
    ASSERT_EQ(svsys->devicePresent, 1u);
    // The expected used size comes from romfix, so comparing it with s->used checks the save
    // code's layout against a second calculation.
    used_ = romfix::SaveUsed(kSizes);
  }
  // Passing kCopy1 as copy2 describes an image with a single copy.
  SaveImageDesc Desc(u32 copy2 = kCopy2) { return {gDefs, 3, kCopy1, copy2, kArea, kMagic}; }
  // The descriptor is kept in a member because SaveData_InitMain is given its address. The blocks
  // hold their initial values until a load replaces them.
  SaveData *Fresh(u32 copy2 = kCopy2) {
    desc_ = Desc(copy2);
    return SaveData_InitMain(&desc_, kHeap);
  }
  // Saves to the end, one step a frame; the frames taken in `frames`.
  static u32 SaveAll(SaveData *s, u32 *frames = nullptr) {
    SaveData_SaveStart(s);
    u32 r = 0, n = 0;
    // Results 0 and 1 ask for another step and anything else ends the save. The limit turns a save
    // that never ends into a failed check instead of a hang.
    do r = SaveData_SaveStep(s), n++;
    while ((r == 0 || r == 1) && n < 10000);
    if (frames) *frames = n;
    return r;
  }
  // Copies from the memory buffer, so what the file holds shows up here only after a load.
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
    // The save counter is 16 bytes before the end of the used part.
    EXPECT_EQ(romfix::Get32(file, copy + used_ - 16), 1u);
  }
  SaveData *t = Fresh();
  // A new image starts with the same bytes the file holds, so block 1 is wiped first; otherwise a
  // load that did nothing would still compare equal.
  std::memset(SaveData_GetBlockPtr(t, 1), 0, 300);
  EXPECT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_OK);
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(Block(t, i), Block(s, i)) << i;
  EXPECT_EQ(t->saveCounter, 1u);
  EXPECT_TRUE(gErrors.empty());
}

// SAVE_LOAD_NONE means no copy carries this image's footer, while SAVE_LOAD_BROKEN means one does
// but cannot be used. A wrong magic therefore counts as no image, and a wrong array CRC under the
// right magic as a broken one.
TEST_F(SaveImage, FootersThatNameNoImage) {
  romfix::Bytes good = romfix::SaveCopy(kSizes, {}, kMagic, 1);
  romfix::Bytes badArray = good;
  // One flipped bit in the last footer byte spoils the CRC over the CRC array and leaves the magic
  // alone.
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

// Equal counters go to copy one, and so does 0 paired with 0xFFFFFFFF in either order. Copy two
// goes first where its counter is plainly one ahead, as 2 against 1.
TEST_F(SaveImage, TheNewerConsistentCopyIsTriedFirst) {
  struct Case {
    u32 counter1, counter2;
    u8 expected;
  } cases[] = {{0, 0xFFFFFFFF, 0xA1}, {5, 5, 0xA1}, {1, 2, 0xB2}, {2, 1, 0xA1}, {0xFFFFFFFF, 0, 0xA1}};
  for (const Case &c : cases) {
    // Both copies are valid and differ in block 0, so the byte loaded, 0xA1 or 0xB2, names the
    // copy that was used.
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
  // Byte 7 of block 1 in copy one is inverted, so that block's CRC fails while the footer stays
  // good.
  u32 at = kCopy1 + romfix::SaveOffsets(kSizes)[1] + 7;
  Patch(at, {(u8)(before[at] ^ 0xFF)});
  SaveData *t = Fresh();
  ASSERT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_OK);
  EXPECT_EQ(Block(t, 1), Block(s, 1));
  // Loading takes the good block from copy two but leaves the file alone; the damage is still
  // there until the next save.
  EXPECT_NE(romfix::CheckSaveCopy(Slice(ReadFile(), kCopy1, used_), kSizes, kMagic), "");
  // Nothing was edited in memory, yet this save has to write the broken block again to make copy
  // one whole.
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
  // Block 2 counts as 8 bytes and goes to two copies, so 16; the CRC array and footers are not in
  // this number.
  EXPECT_EQ(SaveData_GetBytesWritten(s), 16u);  // one block, both copies
  romfix::Bytes second = ReadFile();
  std::vector<u32> at = romfix::SaveOffsets(kSizes);
  for (u32 copy : {kCopy1, kCopy2}) {
    for (u32 i : {0u, 1u}) EXPECT_EQ(Slice(second, copy + at[i], at[i + 1] - at[i]),
                                       Slice(first, copy + at[i], at[i + 1] - at[i])) << copy << " " << i;
    EXPECT_EQ(second[copy + at[2]], 0x77);
    EXPECT_EQ(romfix::CheckSaveCopy(Slice(second, copy, used_), kSizes, kMagic), "");
  }
  // Starting from 9 proves that the call writes the 0.
  u32 changed = 9, total = 0;
  SaveData_GetChangedSize(s, &changed, &total);
  EXPECT_EQ(changed, 0u);
  EXPECT_EQ(total, 12u + 300u + 8u);
}

// One full save counts the frames, then each run repeats the save from the same start, stops after
// k steps and loads the file. The load has to give both blocks old or both new, never one of each.
TEST_F(SaveImage, AnInterruptedSaveLeavesTheOldStateUntilTheCommitByte) {
  SaveData *s = Fresh();
  ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
  romfix::Bytes old = ReadFile();
  u32 frames = 0;
  static_cast<u8 *>(SaveData_GetBlockPtr(s, 0))[0] = 0x5A;
  static_cast<u8 *>(SaveData_GetBlockPtr(s, 1))[0] = 0x5B;
  // Taken after the two edits and before the save, so each repeat starts with the same changes
  // still to be written.
  romfix::Bytes mem(s->buffer, s->buffer + kArea);
  u32 savedCounter = s->saveCounter;
  ASSERT_EQ(SaveAll(s, &frames), SAVE_STEP_DONE);
  bool sawOld = false, sawNew = false;
  for (u32 k = 1; k < frames; k++) {
    // File, buffer and counter go back together; a counter left over from the last run would give
    // the next one a different footer.
    ASSERT_TRUE(romfix::WriteFile("save.bin", old));
    std::memcpy(s->buffer, mem.data(), kArea);
    s->saveCounter = savedCounter;
    SaveData_SaveStart(s);
    for (u32 i = 0; i < k; i++) ASSERT_LT(SaveData_SaveStep(s), SAVE_STEP_DONE);
    // Read before the cancel, while it still tells whether a copy was committed. From the first
    // committed copy on, a load has to give the new bytes.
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
  // Both outcomes must occur, or the loop would have tested just one side of the commit.
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

// The card may already hold, where the commit byte goes, the very byte the
// new footer ends with (an erased 0xFF, or the old footer's): the head must
// still leave the copy uncommitted, and the commit must still make it whole.
TEST_F(SaveImage, TheHeadDoesNotCommitWhenTheCardAlreadyHoldsTheCommitByte) {
  for (bool oldSave : {false, true}) {
    SaveData *s = Fresh();
    if (oldSave) {
      ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE);
      static_cast<u8 *>(SaveData_GetBlockPtr(s, 0))[0] = 0x5A;
    }
    const romfix::Bytes before = ReadFile();
    const romfix::Bytes mem(s->buffer, s->buffer + kArea);
    const u32 savedCounter = s->saveCounter;
    // Runs a save up to the first result other than SAVE_STEP_CONTINUE, which should be the head:
    // the footer without its last byte.
    auto toHead = [&] {
      SaveData_SaveStart(s);
      u32 r = SAVE_STEP_CONTINUE;
      for (int n = 0; n < 1000 && r == SAVE_STEP_CONTINUE; n++) r = SaveData_SaveStep(s);
      return r;
    };
    // A first run learns the commit byte and the copy the head goes to.
    ASSERT_EQ(toHead(), SAVE_STEP_HEAD_WRITTEN) << oldSave;
    const u8 commit = s->buffer[used_ - 1];
    const romfix::Bytes head = ReadFile();
    // Compares the first 15 footer bytes and leaves out the commit byte, which is not written yet.
    // If copy one's are unchanged, the head went to copy two.
    const u32 copy = Slice(head, kCopy1 + used_ - 16, 15) != Slice(before, kCopy1 + used_ - 16, 15) ? kCopy1 : kCopy2;
    SaveData_SaveCancel(s);

    romfix::Bytes card = before;
    // Plants the commit byte in the file beforehand, so a head that merely skipped that byte would
    // already look complete.
    card[copy + used_ - 1] = commit;
    ASSERT_TRUE(romfix::WriteFile("save.bin", card));
    // The second run needs the same buffer and counter to arrive at the same footer, and so at the
    // byte just planted.
    std::memcpy(s->buffer, mem.data(), kArea);
    s->saveCounter = savedCounter;
    ASSERT_EQ(toHead(), SAVE_STEP_HEAD_WRITTEN) << oldSave;
    SaveData_SaveCancel(s);
    SaveData *t = Fresh();
    if (oldSave) {
      // The other copy still holds the old save, so the load succeeds with 0x11 and not the edited
      // 0x5A.
      ASSERT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_OK);
      EXPECT_EQ(Block(t, 0)[0], 0x11) << "the cancelled save landed";
    } else {
      // The card was erased before, so there is no older copy to fall back on and the load must
      // not succeed.
      EXPECT_NE(SaveData_Load(t, kHeap), SAVE_LOAD_OK) << "the cancelled save landed";
    }
    freeSaveBlocks(t);

    // Starts again from the planted card and lets the save finish, to show that the commit step
    // still completes both copies.
    ASSERT_TRUE(romfix::WriteFile("save.bin", card));
    std::memcpy(s->buffer, mem.data(), kArea);
    s->saveCounter = savedCounter;
    ASSERT_EQ(SaveAll(s), SAVE_STEP_DONE) << oldSave;
    const romfix::Bytes after = ReadFile();
    for (u32 c : {kCopy1, kCopy2})
      EXPECT_EQ(romfix::CheckSaveCopy(Slice(after, c, used_), kSizes, kMagic), "") << oldSave << " " << c;
    freeSaveBlocks(s);
  }
}

// With both copies at one address the save commits once and leaves the place of the second copy
// erased. A damaged block then has no spare, so the load reports it broken.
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
  // Copy two is checked by its footer alone, copy one over its whole area; without a footer a copy
  // names no image.
  EXPECT_EQ(Slice(file, kCopy2 + used_ - 16, 16), romfix::Bytes(16, 0xFF));
  EXPECT_EQ(Slice(file, kCopy1, kArea), romfix::Bytes(kArea, 0xFF));
  SaveData *t = Fresh();
  EXPECT_EQ(SaveData_Load(t, kHeap), SAVE_LOAD_NONE);
}

// Before the first commit a card error fails the save and the counter stays 0. After it one good
// copy is on the card, so the save still ends as done with counter 1. Either way one error of kind
// 0 is reported and sleep is allowed again.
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
      // The card starts to fail once the chosen number of copies is committed and goes on failing
      // until the loop ends.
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
  // The slot lies in block 1 of the main image, so the extra image's counter is saved as part of
  // the main data.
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
  // The load takes the image just when its counter is the one asked for: 1 fits, while 2 finds no
  // image although the copies are whole.
  EXPECT_EQ(SaveData_LoadWithCount(again, kHeap, 1), SAVE_LOAD_OK);
  EXPECT_EQ(SaveData_LoadWithCount(again, kHeap, 2), SAVE_LOAD_NONE);
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(1));
}

std::vector<std::string> gAsserts;
// Records the message and returns, so the code runs on past the assert and its result can be
// checked.
void OnAssert(const char *, int, const char *what) { gAsserts.push_back(what); }

TEST_F(SaveImage, BadTablesAssertAndStayInTheirBuffer) {
  QJL_DebugSetAssertFailCallback(OnAssert);
  gAsserts.clear();
  SaveBlockDef defs[] = {{1, Size0, Init0}};
  SaveImageDesc d{defs, 1, kCopy1, kCopy2, kArea, kMagic};
  freeSaveBlocks(SaveData_InitMain(&d, kHeap));
  SaveImageDesc small{gDefs, 3, kCopy1, kCopy2, 0x100, kMagic};
  SaveData *s = SaveData_InitMain(&small, kHeap);
  // The area asked for, 0x100, is too small for the three blocks; the image gets at least its used
  // size instead, so the blocks stay inside the buffer.
  EXPECT_GE(s->area, s->used);
  QJL_DebugSetAssertFailCallback(nullptr);
  EXPECT_EQ(gAsserts, (std::vector<std::string>{"a save block's id is not its index",
                                                 "the save image is larger than its area"}));
}

} // namespace

// The expected end can be added up: block 72 starts at 0x25E00 and holds 0xF0 bytes, the next
// multiple of 0x100 is 0x25F00, and 148 bytes of CRCs and a 16-byte footer bring it to 0x25FA4,
// just under copy two at 0x26000.
TEST_F(SaveImage, TheMainImageLaysOutItsSeventyThreeBlocks) {
  EXPECT_EQ(save_block_data.count, SAVE_MAIN_BLOCKS);
  EXPECT_EQ(save_block_data.copy1, 0u);
  EXPECT_EQ(save_block_data.copy2, 0x26000u);
  EXPECT_EQ(save_block_data.magic, 0x31053527u);
  SaveData *s = SaveData_InitMain(&save_block_data, kHeap);
  EXPECT_EQ(s->used, 0x25FA4u);
  EXPECT_EQ(s->crcArraySize, 148u);
  struct Case {
    u32 block, offset, size;
  } cases[] = {{0, 0, 992},          {1, 0x400, 4080},     {24, 0x17400, 4080}, {25, 0x18400, 2540},
               {32, 0x1C000, 148},   {37, 0x1D900, 92},    {45, 0x1FF00, 1248}, {47, 0x20500, 764},
               {62, 0x23600, 16},    {68, 0x25300, 1176},  {72, 0x25E00, 240}};
  for (const Case &c : cases) {
    EXPECT_EQ(getStartOffsetOfSaveBlockDataInSave(s->table, c.block), c.offset) << c.block;
    EXPECT_EQ(getSizeOfSaveBlockData(s->table, c.block), c.size) << c.block;
  }
  freeSaveBlocks(s);
}

TEST_F(SaveImage, TheExtraImagesLieApartInTheBackup) {
  static const u32 kUsed[SAVE_EXTRA_IMAGES] = {0x1914, 0x1914, 0x1914, 0x1914, 0x2714, 0x614, 0x17D14,
                                               0x6314, 0x1614, 0x514,  0x514,  0x514,  0x514, 0x514,
                                               0x514,  0x514,  0x514,  0x1314, 0x1314, 0x1314, 0x114};
  // The first two spans are the main image's copies and the third holds the outside stores. Ranges
  // exclude their end, so two areas may touch.
  std::vector<std::pair<u32, u32>> spans = {{0, 0x26000}, {0x26000, 0x4C000}, {0x7E000, 0x80000}};
  for (u32 id = 0; id < SAVE_EXTRA_IMAGES; id++) {
    const SaveImageDesc &d = sv_extra_blk_data[id];
    ASSERT_EQ(d.count, 1u) << id;
    SaveData *s = SaveData_InitMain(&d, kHeap);
    EXPECT_EQ(s->used, kUsed[id]) << id;
    EXPECT_LE(s->used, d.area) << id;
    freeSaveBlocks(s);
    for (u32 copy : {d.copy1, d.copy2}) {
      if (copy == d.copy2 && d.copy2 == d.copy1) break;
      for (const auto &span : spans) EXPECT_TRUE(copy + d.area <= span.first || copy >= span.second) << id;
      // Each accepted copy joins the list, so later images are checked against it as well.
      spans.push_back({copy, copy + d.area});
    }
  }
}

TEST_F(SaveImage, ExtraImagesWhoseNumbersDoNotFitAreNotUsed) {
  EXPECT_TRUE(SaveBlocks_MainDescIsUsable());
  for (u32 id = 0; id < SAVE_EXTRA_IMAGES; id++) EXPECT_TRUE(SaveBlocks_ExtraDescIsUsable(id)) << id;
  EXPECT_FALSE(SaveBlocks_ExtraDescIsUsable(SAVE_EXTRA_IMAGES));
  // The tables are writable globals used by other cases, so the entry is kept here and put back
  // after the loop.
  const SaveImageDesc kept = sv_extra_blk_data[20];
  struct Case {
    const char *name;
    u32 count, copy1, copy2, area;
  } cases[] = {
      {"past the backup", 1, 0x7FF00, 0x7FF00, 0x200},
      {"second copy past the backup", 1, 0x7C000, 0xFFFFFF00, 0x200},
      {"over the main image's first copy", 1, 0x25F00, 0x7C000, 0x200},
      {"over the main image's second copy", 1, 0x7C000, 0x4BF00, 0x200},
      {"copies over each other", 1, 0x7C000, 0x7C100, 0x200},
      {"area below the used size", 1, 0x7C000, 0x7C000, 0x100},
      {"more blocks than its table", 2, 0x7C000, 0x7C000, 0x200},
  };
  // Each row breaks one rule. Image 20 uses 0x114 bytes, so an area of 0x200 is enough and 0x100
  // is not; 0x7FF00 + 0x200 passes the end at 0x80000, and 0xFFFFFF00 + 0x200 wraps round to 0x100
  // in 32 bits.
  for (const Case &c : cases) {
    sv_extra_blk_data[20] = {kept.table, c.count, c.copy1, c.copy2, c.area, kept.magic};
    EXPECT_FALSE(SaveBlocks_ExtraDescIsUsable(20)) << c.name;
  }
  sv_extra_blk_data[20] = kept;
  const SaveImageDesc main = save_block_data;
  save_block_data.count = 74;
  EXPECT_FALSE(SaveBlocks_MainDescIsUsable());
  save_block_data = main;
}

TEST_F(SaveImage, TheSaveControlSavesANewGameAndLoadsItBack) {
  SaveControl *save = SaveControl_Create(kHeap);
  EXPECT_EQ(SaveControl_GetInstance(), save);
  EXPECT_EQ(SaveControl_GetStatus(save), 1u);  // the erased file holds no game
  EXPECT_EQ(SaveControl_IsDataAlreadyPresent(save), 0u);
  EXPECT_EQ(SaveControl_GetErrors(save), 0u);
  // 0x1FF00 is the offset that the main layout case expects for block 45.
  EXPECT_EQ((u8 *)SaveControl_GetBlockPtr(save, 45), save->main->buffer + 0x1FF00);
  EXPECT_EQ(getDudBlkAddress(save), SaveControl_GetBlockPtr(save, 39));
  std::memset(SaveControl_GetBlockPtr(save, 45), 0x5A, 16);
  SaveControl_StartSave(save);
  u32 r = 0, n = 0;
  do r = SaveControl_ContinueSave(save), n++;
  while ((r == 0 || r == 1) && n < 10000);
  EXPECT_EQ(r, SAVE_STEP_DONE);
  EXPECT_EQ(SaveControl_GetStatus(save), 0u);
  EXPECT_EQ(SaveControl_IsDataAlreadyPresent(save), 1u);
  romfix::Bytes file = ReadFile();
  ASSERT_EQ(file.size(), 0x80000u);
  for (u32 copy : {0u, 0x26000u}) {
    // In the footer the used size is 12 bytes and the magic 8 bytes before the end.
    EXPECT_EQ(romfix::Get32(file, copy + 0x25FA4 - 12), 0x25FA4u);
    EXPECT_EQ(romfix::Get32(file, copy + 0x25FA4 - 8), 0x31053527u);
  }
  // Starting a new game resets the blocks in memory and leaves the file, so the control reports a
  // new game over an existing save.
  SaveControl_InitNewGame(save);
  EXPECT_EQ(SaveControl_IsNewGameOverSave(save), 1u);
  EXPECT_EQ(((u8 *)SaveControl_GetBlockPtr(save, 45))[0], 0);
  SaveControl_Free();
  // Creating the control again loads the file, which brings back the 0x5A bytes the new game had
  // wiped from memory; byte 15 is the last one that was set.
  SaveControl *again = SaveControl_Create(kHeap);
  EXPECT_EQ(SaveControl_GetStatus(again), 0u);
  EXPECT_EQ(((u8 *)SaveControl_GetBlockPtr(again, 45))[15], 0x5A);
  EXPECT_EQ(SaveControl_IsNewGameOverSave(again), 0u);
  EXPECT_TRUE(gErrors.empty());
  SaveControl_Free();
}

TEST_F(SaveImage, TheOutsideStoresAreEmptiedBeforeTheImageIsSaved) {
  struct Case {
    const char *name;
    u32 giftsLoaded, giftsBroken, keysBroken;
    std::vector<u32> cleared;
    u32 steps;  // steps before the image's own
  } cases[] = {
      {"gifts loaded", 1, 0, 0, {0x7E000, 0x7E400}, 1},
      {"gifts broken", 0, 1, 0, {0x7E000, 0x7E400}, 1},
      {"keys broken", 0, 0, 1, {0x7E800}, 1},
      {"gifts and keys", 1, 0, 1, {0x7E000, 0x7E400, 0x7E800}, 2},
  };
  for (const Case &c : cases) {
    // Each case starts from an erased file, so a zero word at a store's address can only have been
    // written by the save.
    Patch(0, romfix::Bytes(0x80000, 0xFF));
    SaveControl *save = SaveControl_Create(kHeap);
    SaveControl_SetGiftsLoaded(save, c.giftsLoaded);
    SaveControl_SetGiftsBroken(save, c.giftsBroken);
    SaveControl_SetKeysBroken(save, c.keysBroken);
    SaveControl_StartSave(save);
    // The gift store and the key store take one step each, ahead of the image, so both together
    // need two.
    for (u32 i = 0; i < c.steps; i++) EXPECT_EQ(SaveControl_ContinueSave(save), SAVE_STEP_CONTINUE) << c.name;
    EXPECT_EQ(SaveControl_GetBytesWritten(save), 0u) << c.name;
    romfix::Bytes file = ReadFile();
    for (u32 at : c.cleared) EXPECT_EQ(romfix::Get32(file, at), 0u) << c.name << " " << at;
    // Both copies of the main image lie below 0x4C000 and must still be erased here.
    EXPECT_EQ(Slice(file, 0, 0x4C000), romfix::Bytes(0x4C000, 0xFF)) << c.name;  // no image step yet
    // The three flags are cleared once their stores are emptied, so a later save does not empty
    // them again.
    EXPECT_EQ(SaveControl_GetGiftsLoaded(save) | SaveControl_GetGiftsBroken(save) | SaveControl_GetKeysBroken(save), 0u);
    SaveControl_CancelSave(save);
    SaveControl_Free();
  }
}

namespace {

// A new game's boulder block holds no boulder: every coordinate 0x7FFF.
TEST_F(SaveImage, ANewGameHasNoBoulderInAHole) {
  SaveControl *save = SaveControl_Create(kHeap);
  SaveControl_InitNewGame(save);
  EXPECT_EQ(StrengthRockSave_GetSize(), 480u);
  const s16 *v = (const s16 *)SaveControl_GetBlockPtr(save, 51);
  // 480 bytes are 240 coordinates of two bytes each.
  for (u32 i = 0; i < 240; i++) ASSERT_EQ(v[i], 0x7FFF) << i;
  SaveControl_Free();
}

}  // namespace
