// Saving: the first save of a new game over an old one, only the boxes that
// changed (and once more into the other mirror), the count that warns of a
// long save, one write at a time, a reload in the middle of one, a write the
// medium refuses, and deleting everything.
#include <cerrno>
#include <cstring>
#include <string>

#include "base/qz_sanitize.h"
#include "testsupport/capture.h"
#include "testsupport/sanitizer_skip.h"

#include "e/main.h"
#include "e/system.h"
#include "save_fixture.h"

namespace etest {
// The failed internal checks (the wrap in sound_test.cpp).
extern u32 gAsserts;
}

using namespace QZ_NS;
using etest::Bytes;
using etest::SaveTest;

namespace e_save_write_test {

constexpr u32 kMask = 0xF700 + 73732;  // the box mask in the image

class SaveWrite : public SaveTest {
 protected:
  // Both mirrors consistent (A newer, save number 7), with the same boxes.
  void LoadTwoMirrors() {
    imgA_ = etest::NoiseSaveImage(11);
    Bytes imgB = etest::NoiseSaveImage(12);
    std::memcpy(imgB.data() + 0xF700, imgA_.data() + 0xF700, 0x12310);
    Bytes file = romfix::FSaveErased();
    Put(&file, imgA_, 0, 0, 7), Put(&file, imgA_, 0, 1, 7);
    Put(&file, imgB, 1, 0, 6), Put(&file, imgB, 1, 1, 6);
    etest::WriteSave(file);
    save_ = SaveData_New();
    ASSERT_EQ(save_->curMirror, 0);
    ASSERT_EQ(save_->needFullBoxWrite[0] + save_->needFullBoxWrite[1], 0);
  }
  void ChangeBox(u32 box, u8 value) {
    std::memset(save_->dynamicRegion + 0xF700 + box * SAVE_PC_BOX_SIZE, value, 100);
    save_->dynamicRegion[kMask + box / 8] |= (u8)(1 << (box % 8));
  }
  // The writes of one save, which must succeed.
  int Save() {
    etest::gSaveWrites = 0;
    EXPECT_EQ(SaveGameNormal(save_), SAVE_WRITE_SAVED);
    return etest::gSaveWrites;
  }
  Bytes imgA_;
  SaveData *save_ = nullptr;
};

TEST_F(SaveWrite, OnlyChangedBoxesAreWrittenAndOnceMoreToTheOtherMirror) {
  LoadTwoMirrors();
  const auto l = etest::KitSaveLayout();
  EXPECT_EQ(Save(), 4) << "slot 0, its footer, the 768 bytes after the boxes, slot 1's footer";
  Bytes file = etest::ReadSave();
  EXPECT_EQ(romfix::ESaveCheckSlot(file, l, 1, 1), "");
  EXPECT_EQ(save_->curMirror, 1);
  EXPECT_EQ(save_->saveNo, 8u);
  ChangeBox(3, 0x33);
  EXPECT_EQ(Save(), 5) << "and box 3";
  file = etest::ReadSave();
  EXPECT_EQ(file[0xF700 + 3 * 4096], 0x33);
  EXPECT_EQ(file[0x40000 + 0xF700 + 3 * 4096], imgA_[0xF700 + 3 * 4096]) << "mirror B kept its old box";
  EXPECT_EQ(romfix::ESaveCheckSlot(file, l, 0, 1), "");
  EXPECT_EQ(Save(), 5) << "box 3 again, into mirror B";
  file = etest::ReadSave();
  EXPECT_EQ(file[0x40000 + 0xF700 + 3 * 4096], 0x33);
  EXPECT_EQ(romfix::ESaveCheckSlot(file, l, 1, 1), "");
  EXPECT_EQ(Save(), 4);
}

TEST_F(SaveWrite, ManyBoxesAreMoreThanFive) {
  LoadTwoMirrors();
  save_->dynamicRegion[kMask] = 0x1F;  // boxes 0-4
  EXPECT_EQ(Save_CalcNumModifiedPCBoxes(save_), 5u);
  EXPECT_FALSE(Save_NumModifiedPCBoxesIsMany(save_));
  save_->dynamicRegion[kMask + 2] = 0x02;  // and box 17
  EXPECT_TRUE(Save_NumModifiedPCBoxesIsMany(save_));
  EXPECT_EQ(PCModifiedFlags_GetIndexOfNthModifiedBox(0x20011, 2), 17u);
  EXPECT_EQ(PCModifiedFlags_GetIndexOfNthModifiedBox(0x20011, 3), (u32)SAVE_NO_BOX);
  save_->needFullBoxWrite[1] = 1;
  EXPECT_EQ(Save_CalcNumModifiedPCBoxes(save_), 18u);
}

// After a load that found one mirror, every box goes into the other; a box
// changed without its flag makes the next save write them all too.
TEST_F(SaveWrite, UnknownBoxesAreAllWritten) {
  const Bytes img = etest::NoiseSaveImage(13);
  Bytes file = romfix::FSaveErased();
  Put(&file, img, 0, 0, 2), Put(&file, img, 0, 1, 2);
  etest::WriteSave(file);
  save_ = SaveData_New();
  EXPECT_EQ(Save(), 22);
  EXPECT_EQ(Save(), 4) << "mirror A's boxes are those it loaded";
  const u32 asserts = etest::gAsserts;
  save_->dynamicRegion[0xF700 + 5 * 4096 + 7] ^= 0xFF;  // no flag
  for (u32 b = 0; b < 18; b++)
    if (b != 6) std::memset(save_->dynamicRegion + 0xF700 + b * 4096 + 4080, 0, 16);
  EXPECT_EQ(Save(), 22);
  EXPECT_EQ(etest::gAsserts, asserts + 2) << "the unflagged change and box 6's tail are reported";
  EXPECT_EQ(save_->dynamicRegion[0xF700 + 6 * 4096 + 4080], 0) << "the tail is zeroed";
  EXPECT_EQ(romfix::ESaveCheckSlot(etest::ReadSave(), etest::KitSaveLayout(), save_->curMirror, 1), "");
  EXPECT_EQ(Save(), 22) << "and into the other mirror";
  EXPECT_EQ(Save(), 4);
}

TEST_F(SaveWrite, OneWriteAtATimeAndAReloadCancelsIt) {
  LoadTwoMirrors();
  Save_PrepareForAsyncWrite(save_, 0);
  EXPECT_EQ(Save_WriteFileAsync(save_), SAVE_WRITE_IN_PROGRESS);
  EXPECT_EQ(gSystem.sleepDisableFlags & 1, 1);
  CaptureStderr();
  EXPECT_EQ(SaveGameNormal(save_), SAVE_WRITE_FAILED);
  Save_PrepareForAsyncWrite(save_, 0);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: a save is already being written; this one is refused\n"
                              "qzport: vaz: a save is already being written; this one is refused\n");
  EXPECT_EQ(save_->saveNo, 8u) << "the running write's number";
  SaveData_PortReload();
  EXPECT_EQ(gSystem.sleepDisableFlags & 1, 0);
  EXPECT_EQ(save_->saveNo, 7u);
  EXPECT_EQ(save_->curMirror, 0) << "mirror B's slot 0 is newer, its slot 1 is not";
  EXPECT_EQ(Save_GetStatusFlags(save_), (u32)SAVE_STATUS_OLDER_MIRROR);
  EXPECT_EQ(Save(), 22);
}

// The gift application's save runs the steps to the end; a step with no
// save begun writes nothing, and a cancel once the write ended changes
// nothing.
TEST_F(SaveWrite, TheGiftSaveStepsToTheEndAndAStepNeedsABegunSave) {
  LoadTwoMirrors();
  CaptureStderr();
  EXPECT_EQ(Save_WriteFileAsync(save_), SAVE_WRITE_FAILED);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: a save step with no save begun\n");
  const u32 asserts = etest::gAsserts;
  etest::gSaveWrites = 0;
  EXPECT_EQ(Save_NowWriteFile_AfterMGInit(save_, 1), SAVE_WRITE_SAVED);
  EXPECT_EQ(etest::gSaveWrites, 4);
  EXPECT_EQ(etest::gAsserts, asserts);
  EXPECT_EQ(save_->curMirror, 1);
  EXPECT_EQ(save_->saveNo, 8u);
  Save_Cancel(save_);
  EXPECT_EQ(save_->saveNo, 8u) << "a cancel after the write keeps the number it committed";
}

// The medium refuses every write: the save fails with the bookkeeping as
// before the write, then the write-error screen ends the session.

TEST_F(SaveWrite, AWriteTheMediumRefusesEndsInTheWriteErrorScreen) {
  LoadTwoMirrors();
  ChangeBox(2, 0x22);
  const Bytes before = etest::ReadSave();
  const u32 prev = save_->prevBoxModifiedFlags;
  const u16 crc = save_->boxCrcAtSave;
  CARDi_PortOpenSave = etest::RefusingOpen;
  etest::gStopAtWait = true;
  CaptureStderr();
  EXPECT_THROW(SaveGameNormal(save_), etest::WaitStopped);
  etest::gStopAtWait = false;
  EXPECT_EQ(CapturedStderr(), "qzport: save.bin: cannot open for writing\n"
                              "qzport: vaz: the save data could not be written (the save-write error screen, message 0)\n");
  EXPECT_EQ(SaveData_Current(), nullptr) << "the object is given up";
  // The heap leaves a freed block's bytes as they were, unless the address
  // sanitizer's run closes freed blocks.
#ifdef QZ_ASAN
  const bool closed = QzHeapClosing();
#else
  const bool closed = false;
#endif
  if (closed) {
    NoteSanitizerSkip("the given-up save object's fields: its freed block is closed");
  } else {
    EXPECT_EQ(save_->saveNo, 7u);
    EXPECT_EQ(save_->curMirror, 0);
    EXPECT_EQ(save_->prevBoxModifiedFlags, prev);
    EXPECT_EQ(save_->boxCrcAtSave, crc);
    EXPECT_EQ(save_->dynamicRegion[kMask], 0x04) << "box 2 still to be written";
  }
  EXPECT_EQ(gSystem.sleepDisableFlags & 1, 0);
  EXPECT_EQ(etest::ReadSave(), before);
}

TEST_F(SaveWrite, TheFirstSaveOfANewGameErasesTheOldFootersFirst) {
  LoadTwoMirrors();
  Save_InitDynamicRegion(save_);
  EXPECT_TRUE(Save_FileDoesNotBelongToPlayer(save_));
  EXPECT_EQ(Save(), 4 + 22);
  const Bytes file = etest::ReadSave();
  const auto l = etest::KitSaveLayout();
  for (u32 s = 0; s < 2; s++)
    EXPECT_EQ(Bytes(file.begin() + l.FooterAt(s), file.begin() + l.FooterAt(s) + 16), Bytes(16, 0xFF)) << s;
  u32 saveNo = 0;
  EXPECT_EQ(romfix::ESaveCheckSlot(file, l, 1, 0, &saveNo), "");
  EXPECT_EQ(saveNo, 8u);
  EXPECT_EQ(romfix::ESaveCheckSlot(file, l, 1, 1), "");
  EXPECT_FALSE(Save_IsNewGame(save_));
}

TEST_F(SaveWrite, DeletingLeavesAnErasedMedium) {
  LoadTwoMirrors();
  EXPECT_TRUE(Save_DeleteAllData(save_));
  EXPECT_EQ(etest::ReadSave(), romfix::FSaveErased());
  EXPECT_FALSE(Save_FileExists(save_));
  EXPECT_TRUE(Save_IsNewGame(save_));
  SaveData_PortReload();
  EXPECT_EQ(Save_GetStatusFlags(save_), 0u);
  EXPECT_FALSE(Save_FileExists(save_));
}

} // namespace e_save_write_test
