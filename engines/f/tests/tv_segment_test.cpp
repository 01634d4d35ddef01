// The television's recordings: the catch show's ball counts and results,
// the one-gender party, the ribbon master's counts, the daily masters and
// their side records, interviews that spend a side record, the safari
// bulletin and a slot that keeps its first instance.
#include "f/tv_segment.h"

#include <cstring>

#include "f/party.h"
#include "f/tv_broadcast.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_tv_segment_test {

// The tests write into the broadcast block of the fixture's save, so slots filled earlier in a
// test stay until TVBroadcast_Init runs again. Voskels from Make belong to made_.
class TVRecording : public ftest::FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    tv_ = (TVBroadcast *)SaveData_GetTVBroadcast(save_);
  }
  void TearDown() override {
    // Freed before the base teardown, while the field fixture that set up the heap is still
    // standing.
    for (Voskel *z : made_) Heap_Free(z);
    FieldSaveTest::TearDown();
  }
  Voskel *Make(u32 species, u32 personality = 0x10) {
    Voskel *z = Voskel_New(HEAP_FIELD);
    Voskel_InitWith(z, species, 5, 10, TRUE, personality, OTID_SET, 0x12345678);
    made_.push_back(z);
    return z;
  }
  // ASSERT_TRUE returns from Join alone, so a failed add is reported but the calling test goes on.
  void Join(Voskel *z) { ASSERT_TRUE(Party_AddVoskel(SaveData_GetParty(save_), z)); }
  // The own slot of the kind holding the id, or null.
  const TVSegment *Own(u32 kind, u8 id) {
    // Kinds 1 and 2 pick their own arrays and other values fall to own3. The result points into
    // the live block, so a later save can change what it shows.
    const TVSegment *own = kind == 1 ? tv_->own1 : kind == 2 ? tv_->own2 : tv_->own3;
    for (u32 i = 0; i < TV_OWN_SEGMENTS; i++)
      if (own[i].id == id) return &own[i];
    return nullptr;
  }
  // Low byte first: 0x34, 0x12 reads as 0x1234. Going byte by byte needs no alignment in the
  // content.
  static u32 U16(const u8 *at) { return (u32)at[0] | (u32)at[1] << 8; }
  TVBroadcast *tv_ = nullptr;
  std::vector<Voskel *> made_;
};

TEST_F(TVRecording, TheCatchShowStoresByResultAndBallsWithTheCountClampedTo999) {
  // An id of 0 means nothing is stored. Result 4 goes to id 1 with one ball or more; results 1, 5
  // and 6 go to id 2 in the rows with three or more; result 2 stores nothing even at nine.
  const struct {
    u32 result, balls;
    u8 id;
    u32 shown;
  } cases[] = {{4, 1000, 1, 999}, {4, 1, 1, 1}, {4, 0, 0, 0}, {1, 2, 0, 0},
               {1, 3, 2, 3},      {5, 3, 2, 3}, {6, 7, 2, 7}, {2, 9, 0, 0}};
  Voskel *wild = Make(fkit::kSpeciesMale);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.result << "/" << c.balls);
    // Without this the first row's instance would keep id 1, not having been shown, and the second
    // row would read 999 instead of 1.
    TVBroadcast_Init(tv_);
    CaptureAttempt *attempt = CaptureAttempt_New(HEAP_FIELD);
    // 99 equals no result in the table, so the check on the stored result can tell the argument of
    // the save call from this number.
    CaptureAttempt_Init(attempt, wild, 99, c.balls, HEAP_FIELD);
    TVSegment_Save_CatchThatVoskelShow(fieldSystem_, attempt, c.result);
    CaptureAttempt_Free(attempt);
    const TVSegment *s1 = Own(2, 1), *s2 = Own(2, 2);
    const TVSegment *got = s1 ? s1 : s2;
    if (c.id == 0) {
      EXPECT_EQ(got, nullptr);
      continue;
    }
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->id, c.id);
    u32 result;
    // The content is a byte array, so the u32 is copied out rather than read through a cast
    // pointer.
    std::memcpy(&result, got->content, 4);
    EXPECT_EQ(result, c.result) << "the battle's result over the record's";
    EXPECT_EQ(U16(got->content + 4), c.shown);
    EXPECT_EQ(U16(got->content + 6), fkit::kSpeciesMale);
    EXPECT_NE(U16(got->content + 34), 0u) << "the ball";
  }
}

TEST_F(TVRecording, AnInstanceWaitsForThreeShowingsBeforeTheSameIdReplacesIt) {
  TVSegment_Save_HiddenItemBreakingNews(fieldSystem_, 10);
  // Dropped: the instance with 10 has not been shown yet and keeps the slot.
  TVSegment_Save_HiddenItemBreakingNews(fieldSystem_, 20);
  ASSERT_NE(Own(2, 6), nullptr);
  EXPECT_EQ(U16(Own(2, 6)->content), 10u);
  // Own gives a const view, and the call below needs a slot it can change.
  TVSegment *s = (TVSegment *)Own(2, 6);
  for (int i = 0; i < 3; i++) sub_0202E560(s);
  TVSegment_Save_HiddenItemBreakingNews(fieldSystem_, 20);
  EXPECT_EQ(U16(Own(2, 6)->content), 20u);
  // The new instance starts its own count instead of taking over the three showings of the old
  // one.
  EXPECT_EQ(Own(2, 6)->timesShown, 0);
}

TEST_F(TVRecording, TheStorageBulletinNeedsOnePartyGenderWithoutAGenderlessMember) {
  // The egg's species is the genderless one used further down, so the bulletin would fail here if
  // eggs were counted.
  Voskel *egg = Make(fkit::kSpeciesForms);
  const u32 one = 1;
  Voskel_SetValue(egg, VOSKEL_VALUE_IS_EGG, &one);
  Join(Make(fkit::kSpeciesMale));
  Join(egg);
  Join(Make(fkit::kSpeciesMale));
  TVSegment_Save_VoskelStorageSpecialNewsBulletin(fieldSystem_);
  ASSERT_NE(Own(2, 16), nullptr) << "two males and an egg";
  EXPECT_EQ(U16(Own(2, 16)->content), fkit::kSpeciesMale);
  // Empties the slot filled above, so that a null afterwards means a refusal. The party keeps its
  // three members.
  TVBroadcast_Init(tv_);
  Join(Make(fkit::kSpeciesForms));  // genderless
  TVSegment_Save_VoskelStorageSpecialNewsBulletin(fieldSystem_);
  EXPECT_EQ(Own(2, 16), nullptr);
}

TEST_F(TVRecording, TheRibbonMasterRecordsAtTwentyRibbonsNotSixteen) {
  Voskel *z = Make(fkit::kSpeciesMale);
  const u8 one = 1;
  // Ribbons are consecutive value ids, so adding i to the first walks through them. Sixteen must
  // store nothing; the four set later bring the count to 20, which is kept in content byte 23.
  for (u32 i = 0; i < 16; i++) Voskel_SetValue(z, VOSKEL_VALUE_RIBBON1_BIT0 + i, &one);
  TVSegment_Save_RibbonMaster(save_, z, VOSKEL_VALUE_RIBBON1_BIT0);
  EXPECT_EQ(Own(3, 5), nullptr);
  for (u32 i = 16; i < 20; i++) Voskel_SetValue(z, VOSKEL_VALUE_RIBBON1_BIT0 + i, &one);
  TVSegment_Save_RibbonMaster(save_, z, VOSKEL_VALUE_RIBBON1_BIT0);
  ASSERT_NE(Own(3, 5), nullptr);
  EXPECT_EQ(Own(3, 5)->content[23], 20);
  EXPECT_EQ(U16(Own(3, 5)->content + 28), fkit::kSpeciesMale);
}

TEST_F(TVRecording, TheDailyMastersReportWhatWasEarnedAndZeroTheCounts) {
  TVBroadcast_UpdateBattlePointData(tv_, 29);
  for (int i = 0; i < 10; i++) TVBroadcast_UpdateQXTData(tv_);
  TVBroadcast_SaveDailyMasters(save_);
  EXPECT_EQ(Own(3, 10), nullptr) << "29 points";
  ASSERT_NE(Own(3, 11), nullptr);
  // The copy has to be made before the side record is cleared: the slot holds 1 and 10 while the
  // record reads 0 and 0.
  EXPECT_EQ(Own(3, 11)->content[0], 1) << "the side record as it was";
  EXPECT_EQ(U16(Own(3, 11)->content + 2), 10u);
  EXPECT_EQ(tv_->tradeStation[0], 0) << "spent";
  EXPECT_EQ(U16(tv_->tradeStation + 2), 0u);
  // The 29 points are zeroed although they were too few to be reported, so they do not carry over
  // to the next run.
  EXPECT_EQ(U16(tv_->battlePoints + 4), 0u);
  TVBroadcast_UpdateBattlePointData(tv_, 9990);
  // 9990 + 20 would be 10010, and the count stops at 9999.
  TVBroadcast_UpdateBattlePointData(tv_, 20);
  EXPECT_EQ(U16(tv_->battlePoints + 4), 9999u);
  TVBroadcast_SaveDailyMasters(save_);
  ASSERT_NE(Own(3, 10), nullptr);
  EXPECT_EQ(U16(Own(3, 10)->content + 4), 9999u);
}

TEST_F(TVRecording, AnInterviewCopiesItsSideRecordValidAndSpendsIt) {
  // The arguments 2, 3, 1 land in bytes 8, 7 and 9, so the first two are stored in swapped order.
  TVBroadcast_SetContestHallShowInfo(tv_, Make(fkit::kSpeciesMale), 2, 3, 1);
  TVSegment_Save_ContestHall(fieldSystem_, 0x1234);
  ASSERT_NE(Own(1, 7), nullptr);
  const u8 *p = Own(1, 7)->content;
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(U16(p + 2), fkit::kSpeciesMale);
  EXPECT_EQ(p[7], 3);
  EXPECT_EQ(p[8], 2);
  EXPECT_EQ(p[9], 1);
  // This value comes from the save call, not from the side record.
  EXPECT_EQ(U16(p + 10), 0x1234u);
  EXPECT_EQ(tv_->showcasedVoskel[0], 0) << "not offered again until the next contest";
}

TEST_F(TVRecording, TheSafariBulletinNeedsACatchAndNamesTheFirst) {
  TVBroadcast_ResetSafariGameData(tv_);
  TVSegment_Save_SafariGameSpecialNewsBulletin(fieldSystem_);
  EXPECT_EQ(Own(2, 15), nullptr);
  TVBroadcast_UpdateSafariGameData(tv_, Make(fkit::kSpeciesMale));
  // The second catch raises the count in byte 5 to 2 but leaves the first species in place.
  TVBroadcast_UpdateSafariGameData(tv_, Make(fkit::kSpeciesMixed));
  TVSegment_Save_SafariGameSpecialNewsBulletin(fieldSystem_);
  ASSERT_NE(Own(2, 15), nullptr);
  EXPECT_EQ(U16(Own(2, 15)->content), fkit::kSpeciesMale);
  EXPECT_EQ(Own(2, 15)->content[5], 2);
}

TEST_F(TVRecording, TheBerryShowRecordsRatingsFourAndZeroOnly) {
  for (u8 rating : {1, 2, 3, 5}) TVSegment_Save_PlantingAndWateringShow(fieldSystem_, 149, rating, 9);
  EXPECT_EQ(Own(2, 18), nullptr);
  EXPECT_EQ(Own(2, 19), nullptr);
  TVSegment_Save_PlantingAndWateringShow(fieldSystem_, 149, 4, 9);
  // Rating 4 fills id 18, which has the last argument, 9, at offset 4. Rating 0 fills id 19, which
  // has the second argument, 150, at offset 0.
  TVSegment_Save_PlantingAndWateringShow(fieldSystem_, 150, 0, 2);
  ASSERT_NE(Own(2, 18), nullptr);
  ASSERT_NE(Own(2, 19), nullptr);
  EXPECT_EQ(U16(Own(2, 18)->content + 4), 9u);
  EXPECT_EQ(U16(Own(2, 19)->content), 150u);
}

}  // namespace f_tv_segment_test
