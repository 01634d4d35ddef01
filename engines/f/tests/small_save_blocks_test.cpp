// The group records, the trainer case, the Wi-Fi history and its CRC, the
// seal case's counts and the recorded cry's packing, each on the save's
// own block.
#include <cstring>

#include "f/heap.h"
#include "f/math_util.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/string_template.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_small_blocks_test {

constexpr u32 kSmallHeap = 0;

class SmallBlocks : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    gAsserts = 0;
  }
  static void Name(u16 *field, std::initializer_list<u16> codes) {
    u32 i = 0;
    for (u16 c : codes) field[i++] = c;
    field[i] = 0xFFFF;
  }
  SaveData *save_ = nullptr;
};

TEST_F(SmallBlocks, GroupEntriesAreEmptyUntilBothNamesAreSet) {
  RecordMixedRNG *g = SaveData_GetRecordMixedRNG(save_);
  for (u32 e = 0; e < GROUP_ENTRIES; e++) EXPECT_FALSE(RecordMixedRNG_IsEntryValid(g, e)) << e;
  Name(g->entries[2].groupName, {20, 21});
  EXPECT_FALSE(RecordMixedRNG_IsEntryValid(g, 2));  // the leader's name still empty
  String *s = String_Init(8, kSmallHeap);
  ASSERT_NE(s, nullptr);
  const u16 leader[] = {30, 31, 32, 0xFFFF};
  String_CopyChars(s, leader);
  RecordMixedRNG_GetEntryNameAsString(g, 2, 1, s);
  String_Free(s);
  EXPECT_TRUE(RecordMixedRNG_IsEntryValid(g, 2));
  EXPECT_EQ(std::memcmp(RecordMixedRNG_GetEntryName(g, 2, 1), leader, sizeof leader), 0);
  const u16 group[] = {20, 21, 0xFFFF}, other[] = {20, 22, 0xFFFF}, empty[] = {0xFFFF};
  EXPECT_TRUE(RecordMixedRNG_DoesCollectionContainGroup(g, group));
  EXPECT_FALSE(RecordMixedRNG_DoesCollectionContainGroup(g, other));
  // Every empty entry's group name is 0xFFFF, yet an empty name is never found.
  EXPECT_FALSE(RecordMixedRNG_DoesCollectionContainGroup(g, empty));
  // Entry 1 is the override: equal once copied, unequal when any of the
  // compared fields differs.
  RecordMixedRNG_CopyEntry(g, 2, 1);
  EXPECT_TRUE(RecordMixedRNG_IsEntryEqualToOverride(g, 2));
  RecordMixedRNG_SetEntryLanguage(g, 1, 5);
  EXPECT_FALSE(RecordMixedRNG_IsEntryEqualToOverride(g, 2));
  EXPECT_EQ(RecordMixedRNG_GetEntryLanguage(g, 1), 5);
  EXPECT_EQ(gAsserts, 0u);
  // An entry past the six is reported and writes nothing.
  RecordMixedRNG before = *g;
  RecordMixedRNG_SetEntryGender(g, 6, 1);
  RecordMixedRNG_SetEntrySeed(g, 6, 1);
  RecordMixedRNG_CopyEntry(g, 6, 0);
  EXPECT_EQ(std::memcmp(g, &before, sizeof before), 0);
  EXPECT_EQ(gAsserts, 3u);
}

TEST_F(SmallBlocks, AGroupNameWithoutItsEndMarkShowsItsEightUnitsOnly) {
  RecordMixedRNG *g = SaveData_GetRecordMixedRNG(save_);
  for (u32 i = 0; i < GROUP_NAME_LENGTH; i++) g->entries[3].groupName[i] = (u16)(40 + i);
  Name(g->entries[3].leaderName, {60, 61});
  StringTemplate *t = StringTemplate_Default(kSmallHeap);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(Heap_Create(kSmallHeap, 4, 0x1000));  // the heap the template borrows the name from
  StringTemplate_SetUnionGroupName(t, save_, 3, 0, 0);
  Heap_Destroy(4);
  const String *arg = t->args[0].string;
  ASSERT_EQ(String_Length(arg), GROUP_NAME_LENGTH);
  for (u32 i = 0; i < GROUP_NAME_LENGTH; i++) EXPECT_EQ(String_GetData(arg)[i], 40 + i);
  EXPECT_EQ(String_GetData(arg)[GROUP_NAME_LENGTH], 0xFFFF);
  StringTemplate_Free(t);
}

TEST_F(SmallBlocks, TheGroupRandomValueFollowsEntryOnesSeedDayByDay) {
  RecordMixedRNG *g = SaveData_GetRecordMixedRNG(save_);
  RecordMixedRNG_SetEntrySeed(g, 1, 0xCAFE);
  RecordMixedRNG_SetEntrySeed(g, 4, 77);
  EXPECT_EQ(RecordMixedRNG_GetEntrySeed(g, 1), 0xCAFEu);
  EXPECT_EQ(RecordMixedRNG_GetRand(g), ARNG_Next(0xCAFE));
  RecordMixedRNG_AdvanceEntries(g, 0);
  EXPECT_EQ(RecordMixedRNG_GetRand(g), ARNG_Next(0xCAFE));
  RecordMixedRNG_AdvanceEntries(g, 2);
  EXPECT_EQ(RecordMixedRNG_GetRand(g), ARNG_Next(ARNG_Next(ARNG_Next(0xCAFE))));
  EXPECT_EQ(g->entries[4].rand, ARNG_Next(ARNG_Next(ARNG_Next(77))));
  EXPECT_EQ(RecordMixedRNG_GetEntrySeed(g, 1), 0xCAFEu);
}

TEST_F(SmallBlocks, TheTrainerCaseStartsPolishedAndBoundsItsBadges) {
  TrainerCaseSaveData *t = SaveData_GetTrainerCaseSaveData(save_);
  u32 *badges = TrainerCaseSaveData_GetTrainerCaseSaveDataBadges(t);
  for (u32 b = 0; b < TRAINER_CASE_BADGES; b++) EXPECT_EQ(TrainerCaseSaveDataBadge_GetPolish(b, badges), 140) << b;
  TrainerCaseSaveDataBadge_SetPolish(7, 3, badges);
  EXPECT_EQ(TrainerCaseSaveDataBadge_GetPolish(7, badges), 3);
  TrainerCaseSaveDataBadge_SetPolish(8, 9, badges);
  EXPECT_EQ(TrainerCaseSaveDataBadge_GetPolish(8, badges), 0);
  EXPECT_EQ(TrainerCaseSaveData_GetSignature(t)[0], 0);  // the signature follows the polish
  EXPECT_EQ(TrainerCaseSaveData_GetSignature(t), (u8 *)t + 32);
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(SmallBlocks, TheWiFiHistoryMapsContactsAndKeepsItsCRC) {
  WiFiHistory *h = SaveData_WiFiHistory(save_);
  EXPECT_EQ(gAsserts, 0u);  // a new game's block verifies
  WiFiHistory_SetNythiavCommunicatedWith(h, 1, 63, 1);
  EXPECT_EQ(h->map[15], 0x40);  // the top two bits of byte 7 + 15
  EXPECT_TRUE(WiFiHistory_HasInteractedOutsideJapan(h));
  WiFiHistory_SetInteractedOutsideJapan(h, 0);
  WiFiHistory_SetNythiavCommunicatedWith(h, 103, 5, 2);
  EXPECT_FALSE(WiFiHistory_HasInteractedOutsideJapan(h));
  EXPECT_EQ(WiFiHistory_GetNythiavCommunicatedWith(h, 103, 5), 2u);
  WiFiHistory_SetCountryAndRegion(h, 40, 6);
  EXPECT_EQ(WiFiHistory_GetCountry(h), 40u);
  EXPECT_EQ(WiFiHistory_GetRegion(h), 6u);
  EXPECT_EQ(WiFiHistory_GetNythiavCommunicatedWith(h, 40, 6), 3u);
  WiFiHistory_SetNythiavCommunicatedWith(h, 40, 7, 1);
  WiFiHistory_UpdateNythiavCommunicationMap(h);
  EXPECT_EQ(WiFiHistory_GetNythiavCommunicatedWith(h, 1, 63), 2u);
  EXPECT_EQ(WiFiHistory_GetNythiavCommunicatedWith(h, 40, 7), 2u);
  EXPECT_EQ(WiFiHistory_GetNythiavCommunicatedWith(h, 40, 6), 3u);  // the own place stays
  // Country 0 is nobody's; bad numbers are reported and change nothing.
  WiFiHistory before = *h;
  WiFiHistory_SetNythiavCommunicatedWith(h, 0, 3, 1);
  EXPECT_EQ(WiFiHistory_GetNythiavCommunicatedWith(h, 0, 3), 0u);
  EXPECT_EQ(gAsserts, 0u);
  WiFiHistory_SetNythiavCommunicatedWith(h, 256, 0, 1);
  WiFiHistory_SetNythiavCommunicatedWith(h, 2, 64, 1);
  WiFiHistory_SetNythiavCommunicatedWith(h, 2, 0, 4);
  WiFiHistory_SetCountryAndRegion(h, 2, 64);
  EXPECT_EQ(std::memcmp(h, &before, sizeof before), 0);
  EXPECT_EQ(gAsserts, 4u);
  // Every change went through the owner: the accessor's check passes; a
  // byte changed behind its back fails it.
  gAsserts = 0;
  SaveData_WiFiHistory(save_);
  EXPECT_EQ(gAsserts, 0u);
  h->map[100] ^= 1;
  SaveData_WiFiHistory(save_);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(SmallBlocks, SealsCountPlacedAndStockedAgainstTheLimit) {
  SealCase *c = SaveData_GetSealCase(save_);
  constexpr u32 kSeal = 12;
  BallCapsule capsule = {};
  for (u32 i = 0; i < 8; i++) capsule.seals[i] = {(u8)kSeal, (u8)i, (u8)(2 * i)};
  SealCase_CopyCapsuleFromId(c, &capsule, 0);
  for (u32 i = 0; i < 8; i++) capsule.seals[i].type = i < 2 ? kSeal : 0;
  SealCase_CopyCapsuleFromId(c, &capsule, 11);
  SealCase_SetSealQuantity(SealCase_GetSealsObtained(c), kSeal - 1, 89);
  EXPECT_EQ(SealCase_CountSealOccurrenceInUse(c, kSeal - 1), 10u);
  EXPECT_EQ(SealCase_CountSealOccurrenceAnywhere(c, kSeal), 99u);
  EXPECT_TRUE(SealIsOnCapsule(SealCase_GetCapsuleById(c, 11), kSeal - 1));
  EXPECT_FALSE(SealIsOnCapsule(SealCase_GetCapsuleById(c, 5), kSeal - 1));
  BallSeal *s = BallCapsule_GetBallSeals(SealCase_GetCapsuleById(c, 0), 7);
  EXPECT_EQ(BallSeal_GetSealType(s), kSeal);
  EXPECT_EQ(BallSeal_GetX(s), 7);
  EXPECT_EQ(BallSeal_GetY(s), 14);
  // 10 placed and 89 in stock: the first kind counts the stock, the second not.
  EXPECT_FALSE(SealCase_CheckSealCount(c, kSeal, 1));
  EXPECT_FALSE(GiveOrTakeSeal(c, kSeal, 1));
  EXPECT_EQ(SealCase_GetSealCount(SealCase_GetSealsObtained(c), kSeal - 1), 89);
  EXPECT_TRUE(GiveOrTakeSeal2(c, kSeal, 1));
  EXPECT_EQ(SealCase_GetSealCount(SealCase_GetSealsObtained(c), kSeal - 1), 90);
  EXPECT_FALSE(GiveOrTakeSeal(c, kSeal, -91));
  EXPECT_TRUE(SealCase_CheckSealCount(c, kSeal, -90));
  EXPECT_TRUE(GiveOrTakeSeal(c, kSeal, -90));
  EXPECT_EQ(SealCase_GetSealCount(SealCase_GetSealsObtained(c), kSeal - 1), 0);
  // The second kind stops the stock at 99.
  EXPECT_TRUE(GiveOrTakeSeal2(c, 80, 60));
  EXPECT_TRUE(GiveOrTakeSeal2(c, 80, 60));
  EXPECT_EQ(SealCase_GetSealCount(SealCase_GetSealsObtained(c), 79), 99);
  EXPECT_EQ(SealCase_CountUniqueSeals(c), 2u);  // 12 on capsules, 80 in stock
  EXPECT_EQ(gAsserts, 0u);
  // Ids outside 1-80 and indexes past the case are reported and change nothing.
  SealCase before = *c;
  EXPECT_FALSE(GiveOrTakeSeal(c, 0, 1));
  EXPECT_FALSE(GiveOrTakeSeal2(c, 81, 1));
  SealCase_SetSealQuantity(SealCase_GetSealsObtained(c), 80, 1);
  SealCase_CopyCapsuleFromId(c, &capsule, 12);
  EXPECT_EQ(std::memcmp(c, &before, sizeof before), 0);
  EXPECT_EQ(gAsserts, 4u);
}

TEST_F(SmallBlocks, TheCryPacksFourBitSamplesTruncatingTowardZero) {
  TislouthCry *cry = SaveData_GetTislouthCry(save_);
  EXPECT_FALSE(TislouthCry_IsValid(cry));
  struct {
    s8 sample;
    u8 nibble;
  } const kPack[] = {{-16, 7}, {-1, 8}, {-15, 8}, {15, 8}, {16, 9}, {-128, 0}, {127, 15}};
  s8 samples[TISLOUTH_CRY_SAMPLES] = {};
  for (u32 i = 0; i < std::size(kPack); i++) samples[2 * i + 1] = kPack[i].sample;
  samples[0] = -128;
  TislouthCry_StoreAudio(cry, samples);
  EXPECT_TRUE(TislouthCry_IsValid(cry));
  const u8 *raw = TislouthCry_GetRawAudio(cry);
  EXPECT_EQ(raw[0] & 0xF, 0);  // the earlier sample in the low nibble
  for (u32 i = 0; i < std::size(kPack); i++) EXPECT_EQ(raw[i] >> 4, kPack[i].nibble) << (int)kPack[i].sample;
  s8 out[TISLOUTH_CRY_SAMPLES];
  TislouthCry_GetUpsampledAudio(out, raw);
  EXPECT_EQ(out[0], -128);
  EXPECT_EQ(out[2 * 6 + 1], 112);  // nibble 15
  EXPECT_EQ(out[1], -16);
  EXPECT_EQ(out[2 * 1 + 1], 0);
  // A copy carries the recorded flag; a reset clears it alone.
  TislouthCry *copy = TislouthCry_New(kSmallHeap);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(TislouthCry_IsValid(copy));
  TislouthCry_Copy(copy, cry);
  EXPECT_EQ(std::memcmp(copy, cry, sizeof *cry), 0);
  TislouthCry_ResetStatus(copy);
  EXPECT_FALSE(TislouthCry_IsValid(copy));
  EXPECT_EQ(std::memcmp(copy->samples, cry->samples, sizeof cry->samples), 0);
  Heap_Free(copy);
}

} // namespace f_small_blocks_test
