// The TV block: own segments stored and replaced by their showings and the
// offer rule beside them, the programme's slot and shown list, segments
// received from other players with the damaged ones dropped, the block's
// own CRC after every change, and the block across a save and a reload.
#include <cstring>
#include <vector>

#include "qvssnd/qvssnd_testing.h"
#include "rtc/rtc.h"

#include "f/port.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/sound_system.h"
#include "f/tv_broadcast.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;
using romfix::Bytes;

namespace f_tv_broadcast_test {

class TVBlock : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    InitRTC();  // the host's clock answers at once
    tv_ = (TVBroadcast *)SaveData_GetTVBroadcast(save_);
    gAsserts = 0;
  }
  // The block's own CRC verifies (a mismatch is a failed check).
  void ExpectVerifies(const char *after) {
    const u32 before = gAsserts;
    SaveData_GetTVBroadcast(save_);
    EXPECT_EQ(gAsserts, before) << "after " << after;
    gAsserts = before;
  }
  static std::vector<u8> Content(u8 fill) { return std::vector<u8>(TV_SEGMENT_CONTENT, fill); }
  BOOL Store(int category, u8 id, u8 fill) {
    const std::vector<u8> c = Content(fill);
    return TVBroadcast_SaveSegmentData(tv_, category, id, c.data());
  }
  void PutReceived(TVReceivedSegment *slot, const romfix::FTVReceived &r) {
    const Bytes b = romfix::FTVReceivedRecord(r);
    std::memcpy(slot, b.data(), sizeof *slot);
    SaveData_SetChecksum(27);  // as record mixing leaves it
  }
  SaveData *save_ = nullptr;
  TVBroadcast *tv_ = nullptr;
};

TEST_F(TVBlock, OwnSegmentsAreReplacedOnlyAfterThreeShowings) {
  EXPECT_EQ(TVBroadcast_SaveSize(), 3016u);
  ExpectVerifies("a new game");
  EXPECT_EQ(sub_0202E6B0(tv_, 2, 7), TRUE);
  ASSERT_EQ(Store(2, 7, 0xA1), TRUE);
  ExpectVerifies("storing");
  TVSegment *s = sub_0202E768(tv_, 2, 1);
  ASSERT_NE(s, nullptr);
  RTC_Date d;
  GetCurrentDate(&d);
  EXPECT_EQ(s->date, d.year << 24 | d.month << 16 | d.day << 8 | d.week);
  EXPECT_EQ(sub_0202E574(s)[39], 0xA1);
  // Shown fewer than three times: refused and not offered.
  for (u32 shown = 0; shown < 3; shown++) {
    EXPECT_EQ(sub_0202E6B0(tv_, 2, 7), FALSE) << shown;
    EXPECT_EQ(Store(2, 7, 0xB2), FALSE) << shown;
    sub_0202E560(s);
    ExpectVerifies("a showing");
  }
  sub_0202E560(s);
  EXPECT_EQ(s->timesShown, 3);  // at most three
  EXPECT_EQ(sub_0202E6B0(tv_, 2, 7), TRUE);
  u8 ids[16];
  ASSERT_EQ(sub_0202E614(tv_, 2, 7, TRUE, TRUE, ids), 1);
  EXPECT_EQ(ids[0], 1);
  ASSERT_EQ(Store(2, 7, 0xB2), TRUE);
  EXPECT_EQ(s->timesShown, 0); EXPECT_EQ(s->content[0], 0xB2);
  EXPECT_EQ(sub_0202E614(tv_, 2, 7, TRUE, FALSE, ids), 1);
  EXPECT_EQ(sub_0202E614(tv_, 2, 7, TRUE, TRUE, ids), 0);

  // Four other ids, none shown three times: a fifth is refused and not
  // offered; once one has three showings it takes that slot.
  ASSERT_EQ(Store(3, 1, 1), TRUE);
  ASSERT_EQ(Store(3, 3, 1), TRUE);
  ASSERT_EQ(Store(3, 4, 1), TRUE);
  ASSERT_EQ(Store(3, 5, 1), TRUE);
  EXPECT_EQ(sub_0202E6B0(tv_, 3, 8), FALSE);
  EXPECT_EQ(Store(3, 8, 2), FALSE);
  TVSegment *third = sub_0202E768(tv_, 3, 3);
  for (u32 i = 0; i < 3; i++) sub_0202E560(third);
  EXPECT_EQ(sub_0202E6B0(tv_, 3, 8), TRUE);
  ASSERT_EQ(Store(3, 8, 2), TRUE);
  EXPECT_EQ(sub_0202E55C(third), 8);
  ExpectVerifies("replacing");
  EXPECT_EQ(gAsserts, 0u);

  // Lists for categories without stored segments, and own ids past the
  // four, are caller errors that touch nothing.
  const std::vector<u8> before((u8 *)tv_, (u8 *)tv_ + sizeof *tv_);
  EXPECT_EQ(Store(4, 1, 9), FALSE);
  EXPECT_EQ(Store(0, 1, 9), FALSE);
  EXPECT_EQ(sub_0202E614(tv_, 5, 1, TRUE, FALSE, ids), 0);
  EXPECT_EQ(sub_0202E768(tv_, 1, 5), nullptr);
  EXPECT_EQ(sub_0202E768(tv_, 1, 0x81), nullptr);
  EXPECT_EQ(gAsserts, 5u);
  EXPECT_EQ(std::memcmp(before.data(), tv_, before.size()), 0);

  // Record mixing clears the own lists and the watch progress.
  TVBroadcast_SetPlayedSegment(tv_, 1);
  sub_0202E2EC(tv_);
  EXPECT_EQ(sub_0202E614(tv_, 3, 8, TRUE, FALSE, ids), 0);
  EXPECT_EQ(TVBroadcast_CountPlayedSegments(tv_), 0);
  ExpectVerifies("clearing");
}

TEST_F(TVBlock, TheProgrammeSlotAndItsShownList) {
  TVBroadcast_UpdateProgramTimeSlot(tv_, 0, 7);  // no time left: a new programme
  EXPECT_EQ(tv_->minutesLeft, 8);
  TVBroadcast_SetProgramFinished(tv_, 1);
  for (u8 id : {1, 2, 0x81, 0x83}) TVBroadcast_SetPlayedSegment(tv_, id);
  EXPECT_EQ(TVBroadcast_CountPlayedSegments(tv_), 4);
  EXPECT_EQ(TVBroadcast_IsPlayedSegment(tv_, 0x81), TRUE);
  EXPECT_EQ(TVBroadcast_IsPlayedSegment(tv_, 0x82), FALSE);
  // The fifth shown segment is refused.
  TVBroadcast_SetPlayedSegment(tv_, 3);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(TVBroadcast_IsPlayedSegment(tv_, 3), FALSE);
  ExpectVerifies("showing");
  TVBroadcast_UpdateProgramTimeSlot(tv_, 3, 10);
  EXPECT_EQ(tv_->minutesLeft, 5);
  EXPECT_EQ(TVBroadcast_IsProgramFinished(tv_), TRUE);
  EXPECT_EQ(TVBroadcast_CountPlayedSegments(tv_), 4);
  // Twenty minutes at minute 7: a new programme, eight minutes to go.
  TVBroadcast_UpdateProgramTimeSlot(tv_, 20, 7);
  EXPECT_EQ(tv_->minutesLeft, 8);
  EXPECT_EQ(TVBroadcast_IsProgramFinished(tv_), FALSE);
  EXPECT_EQ(TVBroadcast_CountPlayedSegments(tv_), 0);
  TVBroadcast_UpdateProgramTimeSlot(tv_, 8, 45);
  EXPECT_EQ(tv_->minutesLeft, 15);
  ExpectVerifies("a new programme");
}

TEST_F(TVBlock, ReceivedSegmentsAndTheDamagedDropped) {
  romfix::FTVReceived r;
  r.trainerId = 0x1234, r.gender = 1, r.language = 3, r.name = {0x50, 0x51, 0x52};
  r.segmentId = 13, r.content = Bytes(40, 0x77);
  PutReceived(&tv_->received2[0], r);
  PutReceived(&tv_->received2[15], r);
  romfix::FTVReceived noEnd = r;
  noEnd.name = {1, 2, 3, 4, 5, 6, 7, 8};
  PutReceived(&tv_->received2[4], noEnd);
  romfix::FTVReceived overShown = r;
  overShown.timesShown = 9;
  PutReceived(&tv_->received2[6], overShown);
  overShown.timesShown = 2;
  PutReceived(&tv_->received2[7], overShown);

  u8 ids[16];
  ASSERT_EQ(sub_0202E614(tv_, 2, 13, FALSE, FALSE, ids), 2);
  EXPECT_EQ(ids[0], 0x81); EXPECT_EQ(ids[1], 0x90);
  ASSERT_EQ(sub_0202E614(tv_, 2, 13, FALSE, TRUE, ids), 1);
  EXPECT_EQ(ids[0], 0x88);
  EXPECT_EQ(sub_0202E7C0(ids[0]), FALSE);
  EXPECT_EQ(sub_0202E7C0(4), TRUE);
  TVReceivedSegment *got = sub_0202E794(tv_, 2, 0x81);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(sub_0202E4C8(got)[2], 0x52); EXPECT_EQ(sub_0202E4C8(got)[3], 0xFFFF);
  EXPECT_EQ(sub_0202E4CC(got), 3); EXPECT_EQ(sub_0202E4D0(got), 12);
  TVSegment *seg = sub_0202E4D8(sub_0202E4D4(got));
  EXPECT_EQ(sub_0202E55C(seg), 13); EXPECT_EQ(sub_0202E574(seg)[0], 0x77);
  // The damaged records are given to nobody, without a failed check.
  EXPECT_EQ(sub_0202E794(tv_, 2, 0x85), nullptr);
  EXPECT_EQ(sub_0202E794(tv_, 2, 0x87), nullptr);
  EXPECT_EQ(gAsserts, 0u);
  // Slots past the list and own ids are caller errors.
  EXPECT_EQ(sub_0202E794(tv_, 1, 0x89), nullptr);
  EXPECT_EQ(sub_0202E794(tv_, 2, 0x91), nullptr);
  EXPECT_EQ(sub_0202E794(tv_, 2, 0x80), nullptr);
  EXPECT_EQ(sub_0202E794(tv_, 2, 1), nullptr);
  EXPECT_EQ(gAsserts, 4u);
  // The data areas in their table order.
  const u8 *base = (const u8 *)tv_;
  const struct {
    void *area;
    u32 offset;
  } kAreas[] = {{TVBroadcast_GetShowcasedVoskel(tv_), 2892}, {sub_0202E7E4(tv_), 2902},
                {sub_0202E7F0(tv_), 2938}, {sub_0202E7FC(tv_), 2940},
                {TVBroadcast_GetSafariGameData(tv_), 2944}, {sub_0202E810(tv_), 2952},
                {sub_0202E81C(tv_), 2982}, {TVBroadcast_GetBattlePointData(tv_), 3004},
                {TVBroadcast_GetQXTData(tv_), 3012}};
  for (const auto &a : kAreas) EXPECT_EQ((const u8 *)a.area - base, (std::ptrdiff_t)a.offset);
  EXPECT_EQ((const u8 *)&tv_->received3[0] - base, 1740);
}

// The reload goes through the program's entry, which sets the sound mode.
class TVSaved : public TVBlock {
 protected:
  void SetUp() override {
    TVBlock::SetUp();
    ASSERT_NO_FATAL_FAILURE(ftest::StartSavedGameSound(save_, false));
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    TVBlock::TearDown();
  }
};

TEST_F(TVSaved, SegmentsComeBackAfterAReload) {
  ASSERT_EQ(Store(1, 19, 0x5C), TRUE);
  romfix::FTVReceived r;
  r.name = {0x60}, r.segmentId = 4, r.timesShown = 1;
  PutReceived(&tv_->received1[2], r);
  TVBroadcast_UpdateProgramTimeSlot(tv_, 0, 31);
  TVBroadcast_SetPlayedSegment(tv_, 0x83);
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  TVBroadcast_Init(tv_);
  KovatSaveReload();
  TVBroadcast *back = (TVBroadcast *)SaveData_GetTVBroadcast(SaveData_Ptr());
  EXPECT_EQ(gAsserts, 0u);
  u8 ids[16];
  ASSERT_EQ(sub_0202E614(back, 1, 19, TRUE, FALSE, ids), 1);
  EXPECT_EQ(sub_0202E574(sub_0202E768(back, 1, ids[0]))[5], 0x5C);
  ASSERT_EQ(sub_0202E614(back, 1, 4, FALSE, TRUE, ids), 1);
  EXPECT_EQ(ids[0], 0x83);
  EXPECT_EQ(TVBroadcast_IsPlayedSegment(back, 0x83), TRUE);
  EXPECT_EQ(back->minutesLeft, 14);
}

} // namespace f_tv_broadcast_test
