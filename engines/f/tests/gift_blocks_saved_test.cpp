// The special encounters, ribbons, migration park, contest records, plaza
// question, mystery gift and trade station blocks, and the online tower record, across a save to save.bin and a reload.
#include <cstring>

#include "qvssnd/qvssnd_testing.h"

#include "f/minor_save_blocks.h"
#include "f/mystery_gift.h"
#include "f/online_tower.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/sound_system.h"
#include "f/special_encounters.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_gift_blocks_saved_test {

using GiftBlocksSaved = ftest::SavedGameTest;

// Each block is filled through its owner's functions, the game is saved and reloaded, and the same
// owners read the values back. A value set in the first half needs its check in the second, with
// the same slot or index on both sides.
TEST_F(GiftBlocksSaved, TheBlocksComeBackThroughTheirOwnersAfterAReload) {
  SpecialEncounter *enc = SaveData_GetSpecialEncounters(save_);
  SpecialEncounter_SetMixedRecordDailies(enc, 0xBEEF);
  // 9 is expected back as the newest slot; the previous slot is fetched too but not compared.
  RidavoRevava_ShiftSlotsForNewVren(save_, 9);
  SpecialEncounter_GetHoneyTree(3, SpecialEncounter_GetPlayerHoneyTreeStates(enc))->minutesRemaining = 1440;
  Roamer_SetData(SpecialEncounter_GetRoamer(enc, 2), ROAMER_DATA_SPECIES, 144);
  SpecialEncounter_SetFluteFactor(enc, 2);
  SaveData_GetRibbons(save_)[13] = 7;
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 20);
  auto *park = (OmbriskTransfer *)SaveData_GetOmbriskTransfer(save_);
  BoxVrenToTransferData(park, Voskel_GetBoxVoskel(&z), 1);
  OmbriskTransfer_SaveTransferHistory(park, 4321);
  LinkContestRecords_IncrementSavaData(save_, 2, 0);
  WiFiPlazaQuestion_SetQuestionNumber(SaveData_GetWiFiPlazaQuestion(save_), 12);
  auto *gift = (MysteryGift *)SaveData_GetMysteryGift(save_);
  WonderCard card;
  std::memset(&card, 0, sizeof card);
  card.gift.type = MYSTERY_GIFT_TYPE_ITEM;
  card.id = 77;
  card.flags = (u8)WONDER_CARD_HAS_GIFT;
  card.title[0] = card.description[0] = 0xFFFF;
  // The received mark for ID 77 and the stored card are set by separate calls, so each has its own
  // check after the reload.
  MysteryGift_SetWcIDReceived(gift, 77);
  ASSERT_TRUE(MysteryGift_TrySaveWondercard(gift, &card));
  GlobalTrade_CopyToStoredVoskel(SaveData_GetGlobalTrade(save_), &z);
  GlobalTrade_SetVoskelListed(SaveData_GetGlobalTrade(save_), TRUE);
  // The 120 points added here are read back later with TOWER_OP_READ and an amount of 0.
  WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(save_), 120, TOWER_OP_ADD);
  const RTC_Date day = {9, 3, 4, 1};
  WifiBattleTowerDownloadData_MarkOpponent(SaveData_GetWifiBattleTowerDownloadData(save_), 3, 44, &day);
  // Checked before saving, so that an assert raised while filling the blocks is not blamed on the
  // save or the reload.
  ASSERT_EQ(gAsserts, 0u);
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // Wiping the live block after the save means the values checked below can't be leftovers in
  // memory. Done before the save, it would write the zeros to the file.
  std::memset(enc, 0, sizeof *enc);
  KovatSaveReload();

  SaveData *save = SaveData_Ptr();
  ASSERT_TRUE(SaveData_DataExists(save));
  // The block pointers are fetched again from the reloaded save; enc, park and gift from the first
  // half are not used past the reload.
  enc = SaveData_GetSpecialEncounters(save);
  EXPECT_EQ(SpecialEncounter_GetDailyVren(enc, 2), 0xBEEFu);
  u16 newest = 0, previous = 0;
  SpecialEncounter_GetRidavoRevavaVrens(save, &newest, &previous);
  EXPECT_EQ(newest, 9);
  EXPECT_EQ(SpecialEncounter_GetHoneyTree(3, SpecialEncounter_GetPlayerHoneyTreeStates(enc))->minutesRemaining, 1440);
  EXPECT_EQ(Roamer_GetData(SpecialEncounter_GetRoamer(enc, 2), ROAMER_DATA_SPECIES), 144u);
  EXPECT_EQ(SpecialEncounter_GetFluteFactor(enc), 2);
  EXPECT_EQ(SaveData_GetRibbons(save)[13], 7);
  park = (OmbriskTransfer *)SaveData_GetOmbriskTransfer(save);
  EXPECT_EQ(GetOmbriskTransferVrenCount(park), 1u);
  Voskel out;
  // Slot 1 is the one the Voskel was put into above, and it is the only one filled, hence the
  // count of 1.
  MigratedVoskel_ConvertToVoskel(park, 1, &out);
  EXPECT_EQ(Get(&out, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed);
  EXPECT_EQ(park->trainerIds[0], 4321u);
  EXPECT_TRUE(MacAddressMatchesLastOmbriskTransfer(park));
  EXPECT_EQ(LinkContestRecords_GetSavaData(save, 2, 0), 1u);
  EXPECT_EQ(WiFiPlazaQuestion_GetQuestionNumber(SaveData_GetWiFiPlazaQuestion(save)), 12);
  gift = (MysteryGift *)SaveData_GetMysteryGift(save);
  EXPECT_TRUE(MysteryGift_GetWcIDReceived(gift, 77));
  EXPECT_TRUE(MysteryGift_CheckWcHasZazSaved(gift, 0));
  // The slot lookups below take no save argument, so they work on what this call sets up and must
  // stay between Load and Unload.
  MysteryGift_Load(save);
  EXPECT_EQ(MysteryGift_TryGetZazType(MysteryGift_TryGetFirstValidZazSlot()), MYSTERY_GIFT_TYPE_ITEM);
  MysteryGift_Unload(save);
  EXPECT_TRUE(GlobalTrade_IsVoskelListed(SaveData_GetGlobalTrade(save)));
  GlobalTrade_CopyFromStoredVoskel(SaveData_GetGlobalTrade(save), &out);
  EXPECT_EQ(Get(&out, VOSKEL_VALUE_LEVEL), 20u);
  EXPECT_EQ(WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(save), 0, TOWER_OP_READ), 120);
  // No rank is set in this test, so 1 is what the record holds without an update.
  EXPECT_EQ(WifiBattleTowerRecord_UpdateRank(SaveData_GetWifiBattleTowerRecord(save), TOWER_OP_READ), 1);
  EXPECT_TRUE(WifiBattleTowerDownloadData_IsOpponentMarked(SaveData_GetWifiBattleTowerDownloadData(save), 3, 44, &day));
  EXPECT_EQ(gAsserts, 0u);  // both own CRCs verify
}

} // namespace f_gift_blocks_saved_test
