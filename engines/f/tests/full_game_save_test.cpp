// A new game played a little and saved whole: money, an item, a planted
// berry, a letter, a flag and a journal entry, with every block that keeps
// its own CRC changed through its owner, come back after a reload, and each
// of those blocks verifies on its next read.
#include <cstring>
#include <vector>

#include "qvssnd/qvssnd_testing.h"

#include "f/bag.h"
#include "f/berry_patches.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/mail.h"
#include "f/minor_save_blocks.h"
#include "f/misc_save_block.h"
#include "f/mystery_gift.h"
#include "f/online_profile.h"
#include "f/player.h"
#include "f/port.h"
#include "f/rankings.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/sound_system.h"
#include "f/tv_broadcast.h"
#include "f/vars_flags.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_full_game_save_test {

constexpr u32 kFullSaveHeap = 0;
constexpr u16 kFullSaveFlag = 300, kFullSaveItem = 340;

class FullGameSave : public ftest::SavedGameTest {
 protected:
  void SetUp() override {
    ftest::SavedGameTest::SetUp();
    InitRTC();  // the journal's date; the host's clock answers at once
  }
  // Reads every own-CRC block through its verifying accessor; a mismatch is
  // a failed check.
  static u32 OwnCrcMismatches(SaveData *save) {
    const u32 before = gAsserts;
    SaveData_GetTVBroadcast(save);
    SaveData_GetRankings(save);
    SaveData_WiFiHistory(save);
    SaveData_GetMysteryGift(save);
    LinkContestRecords_GetSavaData(save, 0, 0);
    sub_02030D98(save, 0);
    const u32 n = gAsserts - before;
    gAsserts = before;
    return n;
  }
};

TEST_F(FullGameSave, WhatThePlayerGainedComesBackAndEveryOwnCrcVerifies) {
  EXPECT_EQ(OwnCrcMismatches(save_), 0u) << "a new game";

  TrainerInfo_GiveMoney((TrainerInfo *)SaveData_GetTrainerInfo(save_), 1234);
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(save_), kFullSaveItem, 2, kFullSaveHeap));
  BerryGrowthData *growth = BerryGrowthData_Init(kFullSaveHeap);
  ASSERT_NE(growth, nullptr);
  BerryPatches_PlantInPatch((BerryPatch *)MiscSaveBlock_GetBerryPatches(save_), 4, growth, 1);
  Heap_Free(growth);
  Mail mail;
  Mail_SetTrainerAndIconData(&mail, 5, 0, save_);
  Mailbox_CopyMailToSlot(SaveData_GetMailbox(save_), 0, 1, &mail);
  VarsFlags_SetFlag(SaveData_GetVarsFlags(save_), kFullSaveFlag);
  Journal *journal = SaveData_GetJournal(save_);
  JournalEntry_SaveData(Journal_GetSavedPage(journal, TRUE), JournalEntry_CreateEventObtainedItem(44, kFullSaveHeap),
                        JOURNAL_ENTRY_LOCATION);
  const JournalEntry page = journal->pages[0];

  // The own-CRC blocks, each through its owner.
  const std::vector<u8> segment(TV_SEGMENT_CONTENT, 0x5A);
  ASSERT_TRUE(TVBroadcast_SaveSegmentData((TVBroadcast *)SaveData_GetTVBroadcast(save_), 2, 7, segment.data()));
  Rankings_RemoveEntry(SaveData_GetRankings(save_), 0, 0);
  WiFiHistory_SetCountryAndRegion(SaveData_WiFiHistory(save_), 12, 3);
  MysteryGift_SetWcIDReceived((MysteryGift *)SaveData_GetMysteryGift(save_), 77);
  LinkContestRecords_IncrementSavaData(save_, 1, 2);
  sub_02030D5C(save_, 3, 0xABCD);
  EXPECT_EQ(OwnCrcMismatches(save_), 0u) << "after the changes";
  ASSERT_EQ(gAsserts, 0u);

  SaveData_SetFullSaveRequired();
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  std::memset(SaveData_GetVarsFlags(save_), 0, sizeof(VarsFlags));
  KovatSaveReload();
  SaveData *save = SaveData_Ptr();
  ASSERT_TRUE(SaveData_DataExists(save));
  EXPECT_EQ(OwnCrcMismatches(save), 0u) << "after the reload";

  EXPECT_EQ(TrainerInfo_Money((const TrainerInfo *)SaveData_GetTrainerInfo(save)), 1234u);
  EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(save), kFullSaveItem, kFullSaveHeap), 2);
  BerryPatch *patches = (BerryPatch *)MiscSaveBlock_GetBerryPatches(save);
  EXPECT_EQ(BerryPatches_GetPatchBerryID(patches, 4), 1);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches, 4), 1);
  Mail back;
  Mailbox_GetMailAtSlot(SaveData_GetMailbox(save), 0, 1, &back);
  EXPECT_EQ(std::memcmp(&back, &mail, sizeof mail), 0);
  EXPECT_TRUE(VarsFlags_CheckFlag(SaveData_GetVarsFlags(save), kFullSaveFlag));
  EXPECT_EQ(std::memcmp(&SaveData_GetJournal(save)->pages[0], &page, sizeof page), 0);
  EXPECT_TRUE(MysteryGift_GetWcIDReceived((const MysteryGift *)SaveData_GetMysteryGift(save), 77));
  EXPECT_EQ(LinkContestRecords_GetSavaData(save, 1, 2), 1u);
  EXPECT_EQ(sub_02030D98(save, 3), 0xABCDu);
  EXPECT_EQ(WiFiHistory_GetCountry(SaveData_WiFiHistory(save)), 12u);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_full_game_save_test
