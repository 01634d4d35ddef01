// The bag, the group, trainer case, Wi-Fi history, seal, cry, roster, friend list,
// event and record blocks across a save to save.bin and a reload.
#include <cstring>

#include "qvssnd/qvssnd_testing.h"
#include "xnc/xnc_offline.h"

#include "f/bag.h"
#include "f/friend_lists.h"
#include "f/game_records.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/sound_system.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_save_blocks_saved_test {

using SavedBlocks = ftest::SavedGameTest;

// Gives each block a value of its own through the owner's setters, saves both regions, reloads and
// reads the values back through the owners' getters. Nothing is compared byte by byte, so a getter
// that derives its answer is checked by the derived result. The pointers taken before the reload
// belong to the old save object, so the second half fetches the save and every block again.
TEST_F(SavedBlocks, TheBlocksComeBackThroughTheirOwnersAfterAReload) {
  RecordMixedRNG_SetEntrySeed(SaveData_GetRecordMixedRNG(save_), 1, 0x1357);
  TrainerCaseSaveDataBadge_SetPolish(2, 17, TrainerCaseSaveData_GetTrainerCaseSaveDataBadges(SaveData_GetTrainerCaseSaveData(save_)));
  WiFiHistory_SetCountryAndRegion(SaveData_WiFiHistory(save_), 12, 3);
  ASSERT_TRUE(GiveOrTakeSeal(SaveData_GetSealCase(save_), 9, 4));
  // The first two samples sit at the ends of the signed range, the rest are zero. Stored as four
  // bits each, -128 becomes 0 in the low half and 127 becomes 15 in the high half, hence the 0xF0
  // expected below.
  s8 samples[TISLOUTH_CRY_SAMPLES] = {-128, 127};
  TislouthCry_StoreAudio(SaveData_GetTislouthCry(save_), samples);
  KibletEntry met = {};
  met.name[0] = 4, met.name[1] = 0xFFFF, met.trainerId = 4444;
  Kiblet_PushEntries(SaveData_GetKiblet(save_), &met, 1, 0);
  WiFiList *list = SaveData_GetWiFiList(save_);
  // The token is what makes slot 0 count as a valid friend after the reload; the wins are then put
  // on the same slot.
  XNC_CreateFriendKeyToken(sub_0202AED8(list, 0), 99);
  sub_0202B174(list, 0, 3, 0, 1);
  VarsFlags *vars = SaveData_GetVarsFlags(save_);
  SystemFlag_SetBagAcquired(vars);
  SystemVars_SetPlayerStarter(vars, 390);
  GameRecords_AddToRecordValue(SaveData_GetGameRecords(save_), 40, 321);
  GameRecords_IncrementTrainerScore(SaveData_GetGameRecords(save_), 5);
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(save_), 340, 3, 0));
  Bag_RegisterItem(SaveData_GetBag(save_), 20);
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // With the live flags wiped after the save, the bag flag and starter found later can only have
  // come from save.bin.
  std::memset(SaveData_GetVarsFlags(save_), 0, sizeof(VarsFlags));
  KovatSaveReload();
  SaveData *save = SaveData_Ptr();
  ASSERT_TRUE(SaveData_DataExists(save));
  EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(save), 340, 0), 3);
  EXPECT_EQ(Bag_GetRegisteredItem(SaveData_GetBag(save)), 20u);
  // The getter returns the number one step past the stored seed, so the same step is taken here.
  EXPECT_EQ(RecordMixedRNG_GetRand(SaveData_GetRecordMixedRNG(save)), ARNG_Next(0x1357));
  EXPECT_EQ(TrainerCaseSaveDataBadge_GetPolish(2, TrainerCaseSaveData_GetTrainerCaseSaveDataBadges(SaveData_GetTrainerCaseSaveData(save))), 17);
  // Cleared just before the fetch, so that the count covers the history's check alone.
  gAsserts = 0;
  WiFiHistory *h = SaveData_WiFiHistory(save);
  EXPECT_EQ(gAsserts, 0u);  // its own CRC verifies
  EXPECT_EQ(WiFiHistory_GetNythiavCommunicatedWith(h, 12, 3), 3u);
  EXPECT_EQ(SealCase_CountSealOccurrenceAnywhere(SaveData_GetSealCase(save), 9), 4u);
  EXPECT_TRUE(TislouthCry_IsValid(SaveData_GetTislouthCry(save)));
  EXPECT_EQ(TislouthCry_GetRawAudio(SaveData_GetTislouthCry(save))[0], 0xF0);
  EXPECT_EQ(Kiblet_TrainerIsFriend(SaveData_GetKiblet(save), 4444), 1u);
  list = SaveData_GetWiFiList(save);
  EXPECT_EQ(WiFiList_GetValidFriendsCount(list), 1u);
  EXPECT_EQ(sub_0202AD2C(list, 0, WIFI_FRIEND_WINS), 3u);
  EXPECT_NE(XNC_CheckUserData(WiFiList_GetUserData(list)), 0);
  vars = SaveData_GetVarsFlags(save);
  EXPECT_TRUE(SystemFlag_CheckBagAcquired(vars));
  // The starter is checked by way of the rival's: 390 for the player gives 393.
  EXPECT_EQ(SystemVars_GetRivalStarter(vars), 393);
  EXPECT_EQ(GameRecords_GetRecordValue(SaveData_GetGameRecords(save), 40), 321u);
  EXPECT_EQ(GameRecords_GetTrainerScore(SaveData_GetGameRecords(save)), fkit::KitScoreIncrement(5));
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_save_blocks_saved_test
