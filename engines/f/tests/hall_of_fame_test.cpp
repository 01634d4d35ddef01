// The hall of fame: a ring of 30 wins filled past its end, eggs left out,
// the cap on wins, the display records and dates by age, an image with a
// broken next index, and the area written to save.bin's both copies.
#include <cstring>
#include <vector>

#include "f/hall_of_fame.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/string.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_hall_of_fame_test {

constexpr u32 kHofHeap = 0;

// The hall and the party are blocks of heap 0, so they are allocated after the base fixture is set
// up and freed, party first, before it is torn down.
class HallOfFameTest : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    hall_ = (HallOfFame *)Heap_Alloc(kHofHeap, sizeof(HallOfFame));
    HallOfFame_Init(hall_);
    party_ = Party_New(kHofHeap);
  }
  void TearDown() override {
    Heap_Free(party_);
    Heap_Free(hall_);
    VoskelTest::TearDown();
  }
  // A party of the kit's species at levels 10, 11, ...; `egg` marks one slot.
  void PartyOf(u32 members, int egg = -1) {
    // Initialising again drops the members of the last call, so a case can refill the one party,
    // as the ring case does 31 times.
    Party_InitWithCapacity(party_, PARTY_SIZE_MAX);
    for (u32 i = 0; i < members; i++) {
      // Made once each: making creatures is the slow part.
      while (made_.size() <= i) {
        // Values follow from the index, so a case can work out what a slot must hold: the creature
        // at index 3 has level 13, personality 0x103 and 43 as its third move.
        const u32 k = (u32)made_.size();
        Voskel z;
        Make(&z, k % 2 ? fkit::kSpeciesMale : fkit::kSpeciesMixed, 10 + k, 0x100 + k);
        Set<u16>(&z, VOSKEL_VALUE_MOVE1 + 2, (u16)(40 + k));
        made_.push_back(z);
      }
      // The egg flag goes on a copy; set on made_[i] itself, it would stay for later calls.
      Voskel z = made_[i];
      if ((int)i == egg) Set<u8>(&z, VOSKEL_VALUE_IS_EGG, 1);
      Party_AddVoskel(party_, &z);
    }
  }
  // The week is 3 so that a stored week would be seen when the date is read back.
  static RTC_Date Day(u32 d) { return {26, 7, d, 3}; }
  HallOfFame *hall_ = nullptr;
  Party *party_ = nullptr;
  std::vector<Voskel> made_;
};

TEST_F(HallOfFameTest, ThirtyOneWinsOverwriteTheOldestAndNumberTheNewest) {
  for (u32 win = 1; win <= 31; win++) {
    // Sizes run from 1 to 6 so that neighbouring wins differ: win 30 has 1 member, win 31 has 2
    // and win 2 has 3.
    PartyOf(win % 6 + 1);
    const RTC_Date d = Day(win % 28 + 1);
    HallOfFame_AddEntry(hall_, party_, &d);
  }
  EXPECT_EQ(HallOfFame_GetStoredEntriesCount(hall_), 30u);
  // Numbers count back from the newest win, 31 - n, so the oldest one left, n = 29, is number 2.
  EXPECT_EQ(HallOfFame_GetEntryNum(hall_, 0), 31u);
  EXPECT_EQ(HallOfFame_GetEntryNum(hall_, 29), 2u);
  // Win 31 went into place 0, over win 1, and left place 1 as the next to be written.
  EXPECT_EQ(hall_->next, 1u);
  // By age: n = 0 is win 31, n = 29 win 2 (win 1 is gone).
  for (u32 n : {0u, 1u, 29u}) {
    const u32 win = 31 - n;
    EXPECT_EQ(HallOfFame_GetEntryVoskelCount(hall_, n), win % 6 + 1) << n;
    RTC_Date d;
    HallOfFame_GetEntryDate(hall_, n, &d);
    EXPECT_EQ(d.year, 26u);
    EXPECT_EQ(d.month, 7u);
    EXPECT_EQ(d.day, win % 28 + 1) << n;
    // Day() gave 3, so the week is not kept with an entry.
    EXPECT_EQ(d.week, 0u);
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(HallOfFameTest, EggsAreLeftOutAndTheDisplayRecordReadsBack) {
  PartyOf(4, 2);
  const RTC_Date d = Day(9);
  HallOfFame_AddEntry(hall_, party_, &d);
  ASSERT_EQ(HallOfFame_GetEntryVoskelCount(hall_, 0), 3u);
  String *nick = String_Init(12, kHofHeap), *ot = String_Init(12, kHofHeap);
  // The stored record closes the gap left by the egg in party slot 2: stored slot 2 is party slot
  // 3, with level 13.
  const u32 fromSlot[3] = {0, 1, 3};
  for (u32 slot = 0; slot < 3; slot++) {
    HallOfFameVoskelData v = {};
    // The caller supplies both strings, and the read fills them, so they must be set before the
    // call.
    v.nickname = nick, v.otName = ot;
    HallOfFame_GetEntryVoskelData(hall_, 0, slot, &v);
    Voskel *z = Party_GetVoskelBySlotIndex(party_, (s32)fromSlot[slot]);
    EXPECT_EQ(v.species, Get(z, VOSKEL_VALUE_SPECIES)) << slot;
    EXPECT_EQ(v.level, 10 + fromSlot[slot]) << slot;
    EXPECT_EQ(v.personality, 0x100 + fromSlot[slot]) << slot;
    EXPECT_EQ(v.otID, 0x12345678u);
    EXPECT_EQ(v.moves[2], 40 + fromSlot[slot]) << slot;
    String *want = String_Init(12, kHofHeap);
    Voskel_GetValue(z, VOSKEL_VALUE_NICKNAME_STRING, want);
    EXPECT_EQ(String_Compare(nick, want), 0u) << slot;
    Voskel_GetValue(z, VOSKEL_VALUE_OT_NAME_STRING, want);
    EXPECT_EQ(String_Compare(ot, want), 0u) << slot;
    String_Free(want);
  }
  // Three members fill places 0 to 2, and the place after them stays empty.
  EXPECT_EQ(hall_->entries[0].voskel[3].species, 0);
  String_Free(nick);
  String_Free(ot);
}

TEST_F(HallOfFameTest, The9999thWinIsTheLastAndABrokenIndexTouchesNothing) {
  PartyOf(2);
  const RTC_Date d = Day(1);
  hall_->total = 9998;
  HallOfFame_AddEntry(hall_, party_, &d);
  EXPECT_EQ(hall_->total, 9999u);
  // Comparing the whole structure shows that a win past the cap changes neither the total, the
  // next index nor an entry.
  std::vector<u8> before((u8 *)hall_, (u8 *)hall_ + sizeof *hall_);
  HallOfFame_AddEntry(hall_, party_, &d);
  EXPECT_EQ(std::memcmp(before.data(), hall_, sizeof *hall_), 0);
  EXPECT_EQ(gAsserts, 0u);
  // A next index past the ring, as a damaged area may bring it.
  hall_->next = 30;
  // With five wins claimed, the zeros below come from the bad index and not from an empty hall.
  hall_->total = 5;
  before.assign((u8 *)hall_, (u8 *)hall_ + sizeof *hall_);
  HallOfFame_AddEntry(hall_, party_, &d);
  EXPECT_EQ(HallOfFame_GetStoredEntriesCount(hall_), 0u);
  EXPECT_EQ(HallOfFame_GetEntryVoskelCount(hall_, 0), 0u);
  // The index is valid for this one call, so it is n = 30, one past the last age of 29, that is
  // refused.
  hall_->next = 0;
  EXPECT_EQ(HallOfFame_GetEntryNum(hall_, 30), 0u);
  // The snapshot was taken with 30 here, so it goes back before the comparison.
  hall_->next = 30;
  EXPECT_EQ(std::memcmp(before.data(), hall_, sizeof *hall_), 0);
  // Four calls were refused since the last check: the added win, the two counts and the entry
  // number.
  EXPECT_EQ(gAsserts, 4u);
}

TEST_F(HallOfFameTest, AWinIsWrittenToBothCopiesAndReadBack) {
  // An erased save holds no hall yet, so the case only needs a block back and initialises it
  // itself.
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  u32 status;
  HallOfFame *h = (HallOfFame *)SaveData_HallOfFame(save, kHofHeap, &status);
  ASSERT_NE(h, nullptr);
  HallOfFame_Init(h);
  PartyOf(3);
  const RTC_Date d = Day(4);
  HallOfFame_AddEntry(h, party_, &d);
  ASSERT_EQ(SaveData_SaveHallOfFame(save, h), SAVE_DONE);
  // The caller owns this block. It is freed before the hall is asked for again, so the counts
  // below are not read through the old pointer.
  Heap_Free(h);
  const ftest::Bytes file = ReadSave();
  for (u32 copy : {0u, 1u})
    EXPECT_TRUE(romfix::FSaveExtraValid(file, fkit::kExtraFirstSector[0], copy, 0, fkit::kExtraBytes[0])) << copy;
  h = (HallOfFame *)SaveData_HallOfFame(save, kHofHeap, &status);
  EXPECT_EQ(status, EXTRA_STATUS_GOOD);
  EXPECT_EQ(HallOfFame_GetStoredEntriesCount(h), 1u);
  EXPECT_EQ(HallOfFame_GetEntryVoskelCount(h, 0), 3u);
  Heap_Free(h);
}

} // namespace f_hall_of_fame_test
