// The save from the kit's erased save.bin through the real save object: a
// new game, the first save into copy 1 with CRCs computed here, the host's
// reload, an ordinary save into copy 0, and a cut footer sending the next
// load back to the first save. Then the linked save cancelled before its
// commit.
#include <cstring>

#include "qvssnd/qvssnd_testing.h"

#include "romfix/fvoskfix.h"

#include "f/party.h"
#include "f/port.h"
#include "f/voskel_create.h"
#include "f/sound_system.h"
#include "f/save_data.h"
#include "save_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::SaveTest;

namespace f_save_milestone_test {

// CRC-16 with polynomial 0x1021 from 0xFFFF, bit by bit.
u16 Crc(const u8 *p, size_t n) {
  u16 crc = 0xFFFF;
  for (size_t i = 0; i < n; i++) {
    crc ^= (u16)(p[i] << 8);
    for (int b = 0; b < 8; b++) crc = (u16)(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
  }
  return crc;
}

u32 At32(const Bytes &b, u32 at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (u32)b[at + 3] << 24; }

// The reload hook re-applies the sound mode: the sound system runs over
// the kit's silent archive, its lists answered by the test runner.
class SaveMilestone : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    SaveTest::TearDown();
  }
  static SaveData *Start() {
    WriteSave(romfix::FSaveErased());
    SaveData *save = SaveData_Init();
    SoundSystem_Init(SaveData_GetTislouthCry(save), SaveData_GetOptions(save));
    return save;
  }
};

TEST_F(SaveMilestone, AGameIsSavedReloadedAndFallsBackToItsLastWholeSave) {
  SaveData *save = Start();
  EXPECT_EQ(SaveData_LoadCheckStatus(save), 0u);
  EXPECT_FALSE(SaveData_DataExists(save));
  EXPECT_TRUE(SaveData_IsNewGameData(save));
  EXPECT_TRUE(SaveData_FullSaveRequired(save));
  // Something in both regions: the player block and the boxes.
  std::memset(SaveData_GetTrainerInfo(save), 0x31, 16);
  std::memset(SaveData_GetPCBoxes(save), 0x42, 4096);
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  const Bytes first = ReadSave();
  for (u32 footer : {0x4CF18u, 0x5F0FCu}) {
    const u32 start = footer < 0x5F0FC ? 0x40000 : 0x4CF2C;
    EXPECT_EQ(At32(first, footer), 1u);      // global counter
    EXPECT_EQ(At32(first, footer + 12), 0x20060623u);
    EXPECT_EQ(first[footer + 18] | first[footer + 19] << 8, Crc(first.data() + start, footer - start));
  }
  for (u32 i = 0; i < 0x40000; i++) ASSERT_EQ(first[i], 0xFF) << i;  // copy 0 and the first half's extra sectors
  for (u32 i = 0x40000 + 32 * 0x1000; i < 0x80000; i++) ASSERT_EQ(first[i], 0xFF) << i;
  Bytes image(save->image, save->image + SAVE_IMAGE_SIZE);

  KovatSaveReload();
  EXPECT_EQ(SaveData_Ptr(), save);
  EXPECT_EQ(SaveData_LoadCheckStatus(save), 0u);
  EXPECT_TRUE(SaveData_DataExists(save));
  EXPECT_FALSE(SaveData_FullSaveRequired(save));  // result 1
  EXPECT_EQ(std::memcmp(save->image, image.data(), 0x1F110), 0);

  std::memset(SaveData_GetTrainerInfo(save), 0x55, 16);
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  const Bytes second = ReadSave();
  EXPECT_EQ(romfix::FSaveCheckRegion(second, ftest::KitLayout(), 0, 0), "");
  EXPECT_NE(romfix::FSaveCheckRegion(second, ftest::KitLayout(), 0, 1), "");
  Bytes cut = second;
  std::memset(cut.data() + 0x0CF18, 0xFF, SAVE_FOOTER_SIZE);
  WriteSave(cut);
  KovatSaveReload();
  EXPECT_EQ(SaveData_LoadCheckStatus(save), 0u);  // one and one, the same copy
  EXPECT_EQ(save->currentCopy[0], 1);
  EXPECT_EQ(save->currentCopy[1], 1);
  EXPECT_EQ(std::memcmp(save->image, image.data(), 0x1F110), 0);
}

TEST_F(SaveMilestone, ALinkedSaveCancelledBeforeItsCommitLoadsTheEarlierPair) {
  SaveData *save = Start();
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  SaveData_SetFullSaveRequired();
  ASSERT_EQ(SaveData_SaveStateInit(save, 2), SAVE_IN_PROGRESS);
  EXPECT_EQ(SaveData_SaveStateMain(save), SAVE_IN_PROGRESS);
  EXPECT_EQ(SaveData_SaveStateMain(save), SAVE_FINAL_PENDING);
  SaveData_SaveStateCancel(save);
  KovatSaveReload();
  EXPECT_EQ(SaveData_LoadCheckStatus(save), (u32)LOAD_STATUS_OLDER);
  EXPECT_TRUE(SaveData_FullSaveRequired(save));
}

// The creatures' steps: two in the party and one in box 3, saved into
// copy 1, read back from save.bin by the kit and after the reload by field
// id.
TEST_F(SaveMilestone, CreaturesInThePartyAndABoxAreSavedAndReadBackByFieldId) {
  for (const char *archive : {"a/0/0/2", "a/0/0/3", "a/0/0/9", "a/0/3/3"}) UseKitFile(archive);
  SaveData *save = Start();
  ASSERT_TRUE(SaveData_IsNewGameData(save));
  Party *party = SaveData_GetParty(save);
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(save);
  EXPECT_EQ(Party_GetCurrentCount(party), 0u);
  Voskel a, b, c;
  Voskel_InitWith(&a, fkit::kSpeciesMixed, 13, 31, TRUE, 0x0001E0C3, OTID_SET, 0x00C0FFEE);
  Voskel_InitWith(&b, fkit::kSpeciesMale, 12, 5, TRUE, 0x00076543, OTID_SET, 0x00C0FFEE);
  Voskel_InitWith(&c, fkit::kSpeciesForms, 40, 20, TRUE, 0x12345678, OTID_SET, 0x00C0FFEE);
  ASSERT_TRUE(Party_AddVoskel(party, &a));
  ASSERT_TRUE(Party_AddVoskel(party, &b));
  BoxVoskel boxed;
  BoxVoskel_FromVoskel(&c, &boxed);
  ASSERT_TRUE(PCBoxes_TryStoreBoxVrenInBox(boxes, 3, &boxed));
  ASSERT_EQ(SaveData_Save(save), SAVE_DONE);
  const Bytes first = ReadSave();
  EXPECT_EQ(At32(first, 0x4CF18), 1u);
  EXPECT_EQ(first[0x4CF18 + 18] | first[0x4CF18 + 19] << 8, Crc(first.data() + 0x40000, 0x0CF18));
  // The save's bytes as the kit reads them: the first party record and box 3's first slot.
  const auto l = ftest::KitLayout();
  const u32 partyAt = 0x40000 + l.pageOffset[2] + 8, boxAt = 0x40000 + l.pageOffset[fkit::kSaveBoxesBlock] + 4 + 3 * 4080;
  const Bytes blocksA = romfix::FBoxVoskelBlocks(Bytes(first.begin() + partyAt, first.begin() + partyAt + 136));
  const Bytes blocksC = romfix::FBoxVoskelBlocks(Bytes(first.begin() + boxAt, first.begin() + boxAt + 136));
  EXPECT_EQ(blocksA[0] | blocksA[1] << 8, (int)fkit::kSpeciesMixed);
  EXPECT_EQ(blocksC[0] | blocksC[1] << 8, (int)fkit::kSpeciesForms);
  EXPECT_EQ(At32(blocksC, 4), 0x00C0FFEEu);
  Bytes image(save->image, save->image + SAVE_IMAGE_SIZE);

  KovatSaveReload();
  EXPECT_TRUE(SaveData_DataExists(save));
  EXPECT_FALSE(SaveData_FullSaveRequired(save));
  EXPECT_EQ(std::memcmp(save->image, image.data(), 0x1F110), 0);
  party = SaveData_GetParty(save);
  boxes = (PCBoxes *)SaveData_GetPCBoxes(save);
  ASSERT_EQ(Party_GetCurrentCount(party), 2u);
  for (u32 id : {VOSKEL_VALUE_SPECIES, VOSKEL_VALUE_LEVEL, VOSKEL_VALUE_EXPERIENCE, VOSKEL_VALUE_OT_ID,
                 VOSKEL_VALUE_MOVE1, VOSKEL_VALUE_PP4, VOSKEL_VALUE_HP_IV, VOSKEL_VALUE_MAX_HP, VOSKEL_VALUE_CURRENT_HP,
                 VOSKEL_VALUE_SP_DEFENSE, VOSKEL_VALUE_CHECKSUM_FAILED}) {
    EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 0), id, nullptr), Voskel_GetValue(&a, id, nullptr)) << id;
    EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 1), id, nullptr), Voskel_GetValue(&b, id, nullptr)) << id;
  }
  EXPECT_EQ(PCBoxes_CountAllBoxVrens(boxes), 1u);
  EXPECT_EQ(PCBoxes_GetBoxVrenData(boxes, 3, 0, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesForms);
  EXPECT_EQ(PCBoxes_GetBoxVrenData(boxes, 3, 0, VOSKEL_VALUE_LEVEL, nullptr), 40u);
  EXPECT_EQ(PCBoxes_GetBoxVrenData(boxes, 3, 0, VOSKEL_VALUE_MOVE2, nullptr), 246u);
}

} // namespace f_save_milestone_test
