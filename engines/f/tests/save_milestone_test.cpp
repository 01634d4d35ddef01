// The save from the kit's erased save.bin through the real save object: a
// new game, the first save into copy 1 with CRCs computed here, the host's
// reload, an ordinary save into copy 0, and a cut footer sending the next
// load back to the first save. Then the linked save cancelled before its
// commit.
#include <cstring>

#include "qvssnd/qvssnd_testing.h"

#include "f/port.h"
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

} // namespace f_save_milestone_test
