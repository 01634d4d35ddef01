// The save control at the real start-up: the game's 69-block save from the
// kit's image, a save made during the introduction, a fresh card, both
// copies damaged, a full save of both copies, and extra block descriptors
// that reach where they must not.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "m1_test.h"
#include "m1/halox_save.h"
#include "m1/save_control.h"
#include "m1/std.h"
#include "m1kit.h"
#include "romfix/romfix.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_save_control_test {

const std::vector<u32> kSizes = m1kit::GameSaveBlockSizes();

// The kit's game save: block i filled with i + 1, the trainer data's
// intro-save flag as asked.
std::vector<romfix::Bytes> Blocks(bool introSave) {
  std::vector<romfix::Bytes> b;
  for (u32 i = 0; i < kSizes.size(); i++) b.emplace_back(kSizes[i], u8(i + 1));
  b[27].assign(kSizes[27], 0);
  b[27][44] = introSave ? 1 : 0;
  return b;
}

romfix::Bytes Card() {
  std::ifstream in("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteCard(const romfix::Bytes &copy1, const romfix::Bytes &copy2) {
  romfix::Bytes card(0x80000, 0xFF);
  std::copy(copy1.begin(), copy1.end(), card.begin() + m1kit::kGameSaveCopy1);
  std::copy(copy2.begin(), copy2.end(), card.begin() + m1kit::kGameSaveCopy2);
  std::ofstream("save.bin", std::ios::binary).write((const char *)card.data(), (std::streamsize)card.size());
}

class SaveControlBoot : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
  }
  SaveControl *Boot() {
    PortOvl_Reset();
    PressKeys(0);
    VantorStartUp();
    return SaveControl_GetInstance();
  }
  // Writes the extra block and lets it go; the last step's result.
  static u32 SaveExtra(SaveControl *sc, u32 extra) {
    SaveControl_StartExtraSave(sc, extra);
    u32 r = 0;
    for (int i = 0; i < 4000 && r < SAVE_STEP_DONE; i++) r = SaveControl_ContinueExtraSave(sc, extra);
    freeIntermediateSaveExtraBlksAfterLoad(sc, extra);
    return r;
  }
  // The main save, then the machine starts again from the card.
  SaveControl *SaveAndRestart(SaveControl *sc) {
    SaveControl_StartSave(sc);
    for (u32 r = 0; r < SAVE_STEP_DONE;) r = SaveControl_ContinueSave(sc);
    RestoreMachine();
    return Boot();
  }
  m1test::ResetCaught reset_;
};

TEST_F(SaveControlBoot, TheKitsSaveLoadsIntoTheBlocks) {
  WriteCard(romfix::SaveCopy(kSizes, Blocks(false), m1kit::kGameSaveMagic, 4),
            romfix::SaveCopy(kSizes, Blocks(false), m1kit::kGameSaveMagic, 3));
  SaveControl *sc = Boot();
  EXPECT_EQ(SaveControl_GetStatus(sc), 0u);
  EXPECT_EQ(SaveControl_IsDataAlreadyPresent(sc), 1u);
  EXPECT_EQ(SaveControl_GetErrors(sc), 0u);
  EXPECT_EQ(sc->newGameMarker, 0);
  u32 size = 0;
  SaveControl_GetUploadData(sc, &size);
  EXPECT_EQ(GetSaveDataSize(sc->main->table), 0x23F9Cu);
  for (u32 i : {0u, 1u, 24u, 26u, 41u, 45u, 51u, 68u}) {
    const u8 *b = (const u8 *)SaveControl_GetBlockPtr(sc, i);
    EXPECT_EQ(b[0], u8(i + 1)) << "block " << i;
    EXPECT_EQ(b[kSizes[i] - 1], u8(i + 1)) << "block " << i;
  }
  EXPECT_EQ(getTrainerDataBlkAddress(sc), SaveControl_GetBlockPtr(sc, 27));
}

// The newer copy damaged (its footer, or a block in it): the older copy
// loads, with error bit 0.
TEST_F(SaveControlBoot, OneDamagedCopyLoadsTheOtherWithErrorBitZero) {
  for (bool inBlock : {false, true}) {
    SCOPED_TRACE(inBlock ? "a block" : "the footer");
    RestoreMachine();
    std::vector<romfix::Bytes> newer = Blocks(false);
    newer[3].assign(kSizes[3], 0x77);
    romfix::Bytes a = romfix::SaveCopy(kSizes, newer, m1kit::kGameSaveMagic, 5);
    if (inBlock) a[romfix::SaveOffsets(kSizes)[3]] ^= 0xFF;
    else a[a.size() - 1] ^= 0xFF;
    WriteCard(a, romfix::SaveCopy(kSizes, Blocks(false), m1kit::kGameSaveMagic, 4));
    SaveControl *sc = Boot();
    EXPECT_EQ(SaveControl_GetErrors(sc), (u32)SAVE_ERROR_COPY_DAMAGED);
    EXPECT_EQ(SaveControl_GetStatus(sc), 0u);
    EXPECT_EQ(sc->newGameMarker, 1);
    EXPECT_EQ(((const u8 *)SaveControl_GetBlockPtr(sc, 3))[0], 4);
    SIM_OsStopThreads();
  }
}

// A save made during the introduction, a fresh card and two damaged copies
// all start a new game's blocks; only the damaged copies say so.
TEST_F(SaveControlBoot, NoUsableSaveStartsANewGamesBlocks) {
  struct Case {
    const char *name;
    int card;  // 0 intro save, 1 fresh card, 2 both copies damaged
    u32 errors;
  } cases[] = {{"intro save", 0, 0}, {"fresh card", 1, 0}, {"both damaged", 2, SAVE_ERROR_NO_COPY}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RestoreMachine();
    std::filesystem::remove("save.bin");
    if (c.card == 0)
      WriteCard(romfix::SaveCopy(kSizes, Blocks(true), m1kit::kGameSaveMagic, 2),
                romfix::SaveCopy(kSizes, Blocks(true), m1kit::kGameSaveMagic, 1));
    if (c.card == 2) {
      romfix::Bytes a = romfix::SaveCopy(kSizes, Blocks(false), m1kit::kGameSaveMagic, 2), b = a;
      a[a.size() - 1] ^= 0xFF;  // the footer's CRC
      b[b.size() - 1] ^= 0xFF;
      WriteCard(a, b);
    }
    SaveControl *sc = Boot();
    EXPECT_EQ(SaveControl_GetStatus(sc), 1u);
    EXPECT_EQ(SaveControl_GetErrors(sc), c.errors);
    EXPECT_EQ(sc->newGameMarker, 1);
    const u8 *box = (const u8 *)SaveControl_GetBlockPtr(sc, 1);
    EXPECT_EQ(box[0], 0);
    const u8 *actors = (const u8 *)SaveControl_GetBlockPtr(sc, 51);
    EXPECT_EQ(std::vector<u8>(actors, actors + 360), std::vector<u8>(360, 0xFF));
    SIM_OsStopThreads();
  }
}

// A save of the loaded game writes both copies whole; the card's copies
// then read back as consistent 69-block saves.
TEST_F(SaveControlBoot, ASaveWritesBothCopies) {
  SaveControl *sc = Boot();
  std::memset(SaveControl_GetBlockPtr(sc, 40), 0x3C, kSizes[40]);
  SaveControl_StartSave(sc);
  u32 r = 0;
  for (int i = 0; i < 2000 && r < SAVE_STEP_DONE; i++) r = SaveControl_ContinueSave(sc);
  EXPECT_EQ(r, SAVE_STEP_DONE);
  EXPECT_EQ(SaveControl_GetStatus(sc), 0u);
  EXPECT_EQ(SaveControl_IsDataAlreadyPresent(sc), 1u);
  const romfix::Bytes card = Card();
  const u32 used = romfix::SaveUsed(kSizes);
  ASSERT_GE(card.size(), m1kit::kGameSaveCopy2 + used);
  for (u32 at : {m1kit::kGameSaveCopy1, m1kit::kGameSaveCopy2})
    EXPECT_EQ(romfix::CheckSaveCopy(romfix::Bytes(card.begin() + at, card.begin() + at + used), kSizes,
                                    m1kit::kGameSaveMagic),
              "");
}

// Extra block descriptors over a main copy, into the outside-save area or
// past the backup are refused with their line, and such a block stays shut.
TEST_F(SaveControlBoot, ExtraBlocksOutsideTheirPlaceAreRefused) {
  SaveControl *sc = Boot();
  for (u32 i = 0; i < SAVE_EXTRA_BLOCKS; i++) EXPECT_TRUE(SaveBlocks_ExtraDescIsUsable(i)) << i;
  struct Case {
    u32 copy, area;
  } cases[] = {{0x20000, 0x2000}, {0x7F000, 0x1000}, {0x7FF00, 0x1000}, {0xFFFFFF00, 0x1000}};
  SaveImageDesc &d = save_blocks_sv_extra_blk_data[5];
  const SaveImageDesc kept = d;
  for (const Case &c : cases) {
    d.copy1 = d.copy2 = c.copy;
    d.area = c.area;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveBlocks_ExtraDescIsUsable(5));
    EXPECT_EQ(SaveControl_OpenExtraBlock(sc, 5, 1), SAVE_LOAD_NONE);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("extra block 5"), std::string::npos);
    EXPECT_EQ(sc->extra[5], nullptr);
  }
  d = kept;
  EXPECT_FALSE(SaveBlocks_ExtraDescIsUsable(SAVE_EXTRA_BLOCKS));
}

// An extra block saved with the main save loads again with its counter;
// its marker set with no data behind it reports the block's error bit at
// the next start, and a reload forgets it.
TEST_F(SaveControlBoot, ExtraBlocksSaveLoadAndForgetADamagedOne) {
  SaveControl *sc = Boot();
  EXPECT_EQ(SaveControl_OpenExtraBlock(sc, 5, 1), SAVE_LOAD_NONE);
  std::memset(getAddressOfExtraSaveBlk(sc, 5, 0), 0x5E, m1kit::kExtraSaveSizes[5]);
  EXPECT_EQ(SaveExtra(sc, 5), SAVE_STEP_DONE);
  EXPECT_EQ(SaveControl_OpenExtraBlock(sc, 5, 1), SAVE_LOAD_OK);
  EXPECT_EQ(((const u8 *)getAddressOfExtraSaveBlk(sc, 5, 0))[0], 0x5E);
  freeIntermediateSaveExtraBlksAfterLoad(sc, 5);

  // Marker 2 set without its block written, then the main save.
  TrainerDataSave_SetMarker(sc, 2);
  sc = SaveAndRestart(sc);
  EXPECT_EQ(SaveControl_GetErrors(sc), 1u << (2 + 2));
  EXPECT_TRUE(TrainerDataSave_IsMarkerSet(sc, 5));
  EXPECT_EQ(SaveControl_GetStatus(sc), 0u);
  EXPECT_TRUE(TrainerDataSave_IsMarkerSet(sc, 2));
  SaveControl_Reload(sc);
  EXPECT_FALSE(TrainerDataSave_IsMarkerSet(sc, 2));
  EXPECT_TRUE(TrainerDataSave_IsMarkerSet(sc, 5));
}

// The hub's skin picture: a save that never had one reads an invalid,
// cleared block; a picture saved with its check value in the hub settings
// comes back whole at the next start and still matches it.
TEST_F(SaveControlBoot, TheHubsSkinPictureKeepsAcrossAStart) {
  SaveControl *sc = Boot();
  ASSERT_EQ(save_blocks_sv_extra_blk_data[4].table->GetSize(), (u32)HALOX_PICTURE_SIZE);
  EXPECT_EQ(SaveControl_OpenExtraBlock(sc, 4, 1), SAVE_LOAD_NONE);
  u8 *picture = (u8 *)getAddressOfExtraSaveBlk(sc, 4, 0);
  EXPECT_EQ(std::vector<u8>(picture, picture + HALOX_PICTURE_SIZE), std::vector<u8>(HALOX_PICTURE_SIZE, 0));
  EXPECT_FALSE(HaloxPictureSave_IsValid(picture));
  for (u32 i = 0; i < HALOX_PICTURE_SIZE; i++) picture[i] = u8(i * 7 + i / 251);
  const std::vector<u8> drawn(picture, picture + HALOX_PICTURE_SIZE);
  HaloxSettings_SetSkinCrc(HaloxSettings_GetFromSave(sc), getCRC16(picture, HALOX_PICTURE_SIZE));
  ASSERT_EQ(SaveExtra(sc, 4), SAVE_STEP_DONE);

  sc = SaveAndRestart(sc);
  EXPECT_EQ(SaveControl_GetErrors(sc), 0u);
  ASSERT_EQ(SaveControl_OpenExtraBlock(sc, 4, 1), SAVE_LOAD_OK);
  picture = (u8 *)getAddressOfExtraSaveBlk(sc, 4, 0);
  EXPECT_EQ(std::vector<u8>(picture, picture + HALOX_PICTURE_SIZE), drawn);
  EXPECT_TRUE(HaloxPictureSave_IsValid(picture));
  EXPECT_EQ(getCRC16(picture, HALOX_PICTURE_SIZE), HaloxSettings_GetSkinCrc(HaloxSettings_GetFromSave(sc)));
  freeIntermediateSaveExtraBlksAfterLoad(sc, 4);
}

} // namespace m1_save_control_test
