// The save object: the layout from the block table (a bad table stopping
// the game), the choice of the mirror case by case, a slot that fails when
// read again, and the medium's missing and short files.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "os/os_reset.h"
#include "testsupport/capture.h"
#include "testsupport/kit_tests.h"

#include "e/save_blocks.h"
#include "save_fixture.h"

using namespace QZ_NS;
using etest::Bytes;
using etest::SaveTest;

namespace e_save_data_test {

// Based on SaveTest and not NewSaveTest, since each case makes the save object itself, after
// putting its own save.bin in place or leaving none.
class SaveLayout : public SaveTest {};

TEST_F(SaveLayout, BlocksAndSlotsLieAsTheKitsLayout) {
  etest::WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_New();
  ASSERT_NE(save, nullptr);
  // The expected layout is worked out from the kit's own block sizes, so it does not depend on the
  // table that the game reads.
  const auto l = etest::KitSaveLayout();
  for (u32 i = 0; i < SAVE_BLOCKS; i++) {
    EXPECT_EQ(save->arrayHeaders[i].offset, l.blockOffset[i]) << i;
    EXPECT_EQ(save->arrayHeaders[i].size, l.blockSize[i]) << i;
    EXPECT_EQ(save->arrayHeaders[i].slot, i == SAVE_BOXES_BLOCK ? 1 : 0) << i;
  }
  EXPECT_EQ(save->arrayHeaders[1].offset, 0x60u);
  // 14 is rounded up to a multiple of four, 16, and four more bytes follow for the trailer.
  EXPECT_EQ(save->arrayHeaders[20].size, 20u);  // 14 bytes
  EXPECT_EQ(save->arrayHeaders[40].offset, 0xE714u);
  // Sizes include the 16-byte footer. In sectors of 4096 bytes 0xF628 rounds up to 16 and 0x12310
  // to 19, and slot 1 starts at the next multiple of 0x100 after slot 0, 0xF700.
  const struct {
    u32 offset, size, first, count;
  } kSlots[2] = {{0, 0xF628, 0, 16}, {0xF700, 0x12310, 16, 19}};
  for (u32 s = 0; s < 2; s++) {
    EXPECT_EQ(save->slotSpecs[s].offset, kSlots[s].offset) << s;
    EXPECT_EQ(save->slotSpecs[s].size, kSlots[s].size) << s;
    EXPECT_EQ(save->slotSpecs[s].firstSector, kSlots[s].first) << s;
    EXPECT_EQ(save->slotSpecs[s].numSectors, kSlots[s].count) << s;
    EXPECT_EQ(l.slotOffset[s], kSlots[s].offset) << s;
  }
  EXPECT_EQ(SaveArray_Get(save, 41), save->dynamicRegion + 0xF700);
  EXPECT_EQ(SaveArray_Get(save, 42), nullptr);
  EXPECT_EQ(SaveArray_Get(save, 0xFFFFFFFF), nullptr);
  // Slot 1 is this one block and a footer: 74496 + 16 = 74512 = 0x12310.
  EXPECT_EQ(GetSaveChunkSizePlusCRC(41), 74496u);
  EXPECT_EQ(GetSaveChunkSizePlusCRC(42), 0u);
}

TEST_F(SaveLayout, ABadTableStopsTheGameNamingTheRow) {
  const struct {
    const char *name;
    void (*spoil)();
    const char *line;
  } kCases[] = {
      {"41 rows", [] { gNumSaveChunkHeaders = 41; }, "row 41 count is not 42"},
      {"id 5 in row 6", [] { gSaveChunkHeaders[6].id = 5; }, "row 6 has another id"},
      {"block 40 in slot 1", [] { gSaveChunkHeaders[40].slot = 1; }, "row 40 names the wrong slot"},
      {"a block past the image", [] { gSaveChunkHeaders[10].sizeFunc = [] { return 0x30000u; }; },
       "row 10 ends past the image"},
  };
  for (const auto &c : kCases) {
    // The cases spoil the game's global table, so a copy is taken first and put back after each.
    // Otherwise the next case would stop at the row spoiled before it.
    SaveChunkHeader rows[SAVE_BLOCKS];
    std::memcpy(rows, gSaveChunkHeaders, sizeof rows);
    c.spoil();
    SaveArrayHeader headers[SAVE_BLOCKS];
    CaptureStderr();
    EXPECT_STOPS(SaveData_InitSubstructs(headers));
    EXPECT_NE(CapturedStderr().find(std::string("the save block table's ") + c.line), std::string::npos) << c.name;
    std::memcpy(gSaveChunkHeaders, rows, sizeof rows);
    gNumSaveChunkHeaders = SAVE_BLOCKS;
  }
}

TEST_F(SaveLayout, TheBlockChecksumIsKeptInItsTrailer) {
  SaveData *save = SaveData_New();
  // The checksum calls take only a block id and work on the current save object, so SaveData_New
  // has to come first.
  SaveSubstruct_UpdateCRC(27);
  EXPECT_TRUE(SaveSubstruct_AssertCRC(27));
  u8 *gift = static_cast<u8 *>(Save_MysteryGift_Get(save));
  u16 trailer;
  std::memcpy(&trailer, gift + 5760, 2);
  EXPECT_EQ(trailer, romfix::CrcCcitt(gift, 5760));
  gift[3] ^= 1;
  EXPECT_FALSE(SaveSubstruct_AssertCRC(27));
  EXPECT_EQ(Save_MysteryGift_Get(save), gift) << "a mismatch is reported and the block returned";
  // The digits 1 to 9 are the usual check input for a CRC, and 0x29B1 is the known result for
  // polynomial 0x1021 from 0xFFFF.
  const u8 digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(SaveArray_CalcCRC16(save, digits, 9), 0x29B1);
}

// ---------------------------------------------------------------- the choice of the mirror

class SaveLoad : public SaveTest {};

// The defaults let a case write {5} for a good slot with save number 5. A slot that is not present
// stays erased, and one that is not valid is written with a footer that must fail.
struct Slot {
  u32 saveNo;
  bool valid = true;
  bool present = true;
};
// a0 and a1 are slots 0 and 1 of mirror A, b0 and b1 those of mirror B. The members after them are
// what the load must give.
struct MirrorCase {
  const char *name;
  Slot a0, a1, b0, b1;
  u32 status, flags;
  int mirror;  // -1: a fresh image
  u32 saveNo;
  u8 needFull[2];
};

TEST_F(SaveLoad, TheNewestConsistentMirrorIsTaken) {
  const Slot none{0, false, false}, bad{7, false};
  // Save numbers compare across the wrap, so 0 is newer than 0xFFFFFFFF. A mirror counts only when
  // both its slots are good and bear one number: with A at 9 and 8 and B at 8 and 8, B is taken
  // and the flag for an older mirror is set.
  const MirrorCase kCases[] = {
      {"both mirrors, A newer", {5}, {5}, {4}, {4}, 1, 0, 0, 5, {0, 0}},
      {"equal save numbers take A", {6}, {6}, {6}, {6}, 1, 0, 0, 6, {0, 0}},
      {"0xFFFFFFFF against 0: B", {0xFFFFFFFF}, {0xFFFFFFFF}, {0}, {0}, 1, 0, 1, 0, {0, 0}},
      {"a write cut between the slots", {9}, {8}, {8}, {8}, 2, 1, 1, 8, {1, 1}},
      {"one mirror only", none, none, {3}, {3}, 1, 0, 1, 3, {1, 0}},
      {"slot 0 only in A, slot 1 only in B", {3}, none, none, {3}, 3, 2, -1, 0, {1, 1}},
      {"slot 1 in neither", {3}, bad, {2}, none, 3, 2, -1, 0, {1, 1}},
      {"slot 0 in one, slot 1 in both", {4}, {4}, bad, {3}, 2, 1, 0, 4, {1, 1}},
      {"both slot 0, one slot 1, newer consistent", {4}, {4}, {3}, none, 1, 0, 0, 4, {1, 1}},
      {"both slot 0, one slot 1, older consistent", {4}, none, {3}, {3}, 2, 1, 1, 3, {1, 1}},
  };
  // Two different images, so that the bytes loaded tell which mirror they came from.
  const Bytes imgA = etest::NoiseSaveImage(1), imgB = etest::NoiseSaveImage(2);
  for (const auto &c : kCases) {
    Bytes file = romfix::FSaveErased();
    const Slot *slots[2][2] = {{&c.a0, &c.a1}, {&c.b0, &c.b1}};
    for (u32 m = 0; m < 2; m++)
      for (u32 s = 0; s < 2; s++)
        if (slots[m][s]->present) Put(&file, m ? imgB : imgA, m, s, slots[m][s]->saveNo, slots[m][s]->valid);
    etest::WriteSave(file);
    SaveData *save = SaveData_New();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(Save_GetStatusFlags(save), c.flags) << c.name;
    EXPECT_EQ(save->needFullBoxWrite[0], c.needFull[0]) << c.name;
    EXPECT_EQ(save->needFullBoxWrite[1], c.needFull[1]) << c.name;
    if (c.mirror < 0) {
      EXPECT_TRUE(Save_IsNewGame(save)) << c.name;
      EXPECT_FALSE(Save_FileExists(save)) << c.name;
      // A fresh image holds 0 here, so nothing erased or half loaded was left in it.
      EXPECT_EQ(save->dynamicRegion[0x20], 0) << c.name;
    } else {
      EXPECT_EQ(save->curMirror, c.mirror) << c.name;
      EXPECT_EQ(save->saveNo, c.saveNo) << c.name;
      EXPECT_TRUE(Save_FileExists(save)) << c.name;
      EXPECT_FALSE(Save_IsNewGame(save)) << c.name;
      EXPECT_TRUE(HoldsSlot(save, c.mirror ? imgB : imgA, 0)) << c.name;
      EXPECT_TRUE(HoldsSlot(save, c.mirror ? imgB : imgA, 1)) << c.name;
      // Loading also records the checksum of the boxes as they lie in the chosen mirror.
      EXPECT_EQ(save->boxCrcAtSave, romfix::ESaveBoxCrc(etest::KitSaveLayout(), (c.mirror ? imgB : imgA).data()))
          << c.name;
    }
    Heap_Free(save);
  }
}

// A footer over the right CRC but another slot id, size or magic, and a
// whole medium of erased or zero bytes: no save.
TEST_F(SaveLoad, AFooterMustNameItsSlotSizeAndMagic) {
  const Bytes img = etest::NoiseSaveImage(3);
  const auto l = etest::KitSaveLayout();
  // Each value is one more than the right low byte: slot id 0, size 0xF628 and magic 0x20060623.
  // The checksum does not cover the footer, so only the field's own test can refuse it.
  const struct {
    const char *name;
    u32 at;
    u8 value;
  } kCases[] = {{"slot id", 12, 1}, {"size", 4, 0x29}, {"magic", 8, 0x24}};
  for (const auto &c : kCases) {
    Bytes file = romfix::FSaveErased();
    Put(&file, img, 0, 0, 1);
    Put(&file, img, 0, 1, 1);
    file[l.FooterAt(0) + c.at] = c.value;
    etest::WriteSave(file);
    SaveData *save = SaveData_New();
    EXPECT_EQ(Save_GetStatusFlags(save), SAVE_STATUS_FRESH_IMAGE) << c.name;
    Heap_Free(save);
  }
  // An empty medium sets no flag, unlike the cases above, where slot 1 was still good and a broken
  // save was reported.
  for (u8 fill : {0xFF, 0x00}) {
    etest::WriteSave(Bytes(0x80000, fill));
    SaveData *save = SaveData_New();
    EXPECT_EQ(Save_GetStatusFlags(save), 0u) << fill;
    EXPECT_TRUE(Save_IsNewGame(save));
    EXPECT_FALSE(Save_FileExists(save));
    EXPECT_FALSE(Save_FileDoesNotBelongToPlayer(save));
    Heap_Free(save);
  }
}

// A save.bin that can be read but not written or lengthened.
FILE *ReadOnly(const char *path, const char *mode) {
  // Opening for update or for creation fails, so the card layer can only read.
  if (std::string(mode) != "rb") {
    errno = EACCES;
    return nullptr;
  }
  return std::fopen(path, mode);
}

// save.bin cut inside mirror B's slot 0 (and kept short: it can't be
// written): nothing past its end passes for B's footers, so A is taken.
TEST_F(SaveLoad, BytesPastAShortFileReadAsErased) {
  const Bytes imgA = etest::NoiseSaveImage(4), imgB = etest::NoiseSaveImage(5);
  Bytes full = romfix::FSaveErased();
  Put(&full, imgA, 0, 0, 1), Put(&full, imgA, 0, 1, 1);
  Put(&full, imgB, 1, 0, 2), Put(&full, imgB, 1, 1, 2);
  etest::WriteSave(full);
  // With the whole file B wins by its number 2. This shows that the cut below, and not the
  // numbers, turns the choice to A.
  SaveData *first = SaveData_New();
  EXPECT_EQ(first->curMirror, 1);
  Heap_Free(first);
  // B's slot 0 starts at 0x40000 but its footer lies at 0x4F618, past the cut, and so does all of
  // B's slot 1.
  etest::WriteSave(Bytes(full.begin(), full.begin() + 0x4F000));
  // Set before the object is made, as the start would otherwise lengthen the file to its full
  // size.
  CARDi_PortOpenSave = ReadOnly;
  SaveData *save = SaveData_New();
  EXPECT_EQ(etest::ReadSave().size(), 0x4F000u);
  EXPECT_EQ(save->curMirror, 0);
  EXPECT_EQ(save->saveNo, 1u);
  EXPECT_EQ(Save_GetStatusFlags(save), 0u);
  EXPECT_TRUE(HoldsSlot(save, imgA, 1));
}

// The chosen mirror's slot 1 changed on the medium between the choice and
// the read into the image: a fresh image, reported.
int sReads;
FILE *SpoilOnTheFourthRead(const char *path, const char *mode) {
  // The byte is changed and the file closed before the real open, so the fourth read already sees
  // it. The place is 100 bytes into mirror A's slot 1, which its checksum covers.
  if (std::string(mode) == "rb" && ++sReads == 4) {
    FILE *f = std::fopen(path, "rb+");
    std::fseek(f, 0xF700 + 100, SEEK_SET);
    std::fputc(0x5A, f);
    std::fclose(f);
  }
  return std::fopen(path, mode);
}

TEST_F(SaveLoad, ASlotThatFailsWhenReadAgainGivesAFreshImage) {
  const Bytes img = etest::NoiseSaveImage(6);
  Bytes file = romfix::FSaveErased();
  Put(&file, img, 0, 0, 1), Put(&file, img, 0, 1, 1);
  etest::WriteSave(file);
  // The counter is global and counts opens for reading, so it starts from 0 just before the object
  // is made.
  sReads = 0;
  CARDi_PortOpenSave = SpoilOnTheFourthRead;
  SaveData *save = SaveData_New();
  EXPECT_EQ(sReads, 4) << "two mirrors, then the two slots";
  EXPECT_EQ(Save_GetStatusFlags(save), SAVE_STATUS_FRESH_IMAGE);
  EXPECT_TRUE(Save_IsNewGame(save));
  EXPECT_FALSE(Save_FileExists(save));
  EXPECT_EQ(save->needFullBoxWrite[0] + save->needFullBoxWrite[1], 2);
  // Slot 0 was read without fault but is not kept: the image is fresh as a whole, never half
  // loaded.
  EXPECT_FALSE(HoldsSlot(save, img, 0));
}

// No save.bin: it reads as erased memory and the identification makes it
// 512 KiB of 0xFF, never of zeros.
TEST_F(SaveLoad, AMissingFileReadsErased) {
  SaveData *save = SaveData_New();
  EXPECT_TRUE(Save_FlashChipIsDetected(save));
  EXPECT_EQ(Save_GetStatusFlags(save), 0u);
  EXPECT_EQ(etest::ReadSave(), romfix::FSaveErased());
}

// A continue loads the mirror again and clears the box flags; with no
// backup memory it loads nothing.
TEST_F(SaveLoad, TheContinueLoadsTheCurrentMirror) {
  Bytes img = etest::NoiseSaveImage(7);
  const auto l = etest::KitSaveLayout();
  // The box mask follows the 18 boxes of 4096 bytes, at 73728 + 4. 0x05 marks boxes 0 and 2, and
  // it is set before Put works out the footer's checksum.
  img[l.slotOffset[1] + 73732] = 0x05;
  Bytes file = romfix::FSaveErased();
  Put(&file, img, 1, 0, 4), Put(&file, img, 1, 1, 4);
  etest::WriteSave(file);
  SaveData *save = SaveData_New();
  EXPECT_EQ(save->prevBoxModifiedFlags, 5u);
  // This replaces the loaded image with a fresh one while a save still exists, the state in which
  // the save belongs to another player.
  Save_InitDynamicRegion(save);
  EXPECT_TRUE(Save_FileDoesNotBelongToPlayer(save));
  EXPECT_TRUE(SaveData_TryLoadOnContinue(save));
  // Only slot 0 is compared, since the continue clears the box flags that lie in slot 1.
  EXPECT_TRUE(HoldsSlot(save, img, 0));
  EXPECT_FALSE(Save_IsNewGame(save));
  EXPECT_EQ(Save_GetPCBoxModifiedFlags(save), 0u);
  save->flashChipDetected = 0;
  EXPECT_FALSE(SaveData_TryLoadOnContinue(save));
}

} // namespace e_save_data_test
