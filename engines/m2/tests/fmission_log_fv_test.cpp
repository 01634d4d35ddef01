// The mission view's logs: the pending queue it pops, the ring of shown
// entries it pushes into and reads newest first, the pass powers it offers,
// and the words an entry gives its message.
#include <cstring>

#include "m2_test.h"
#include "m2/fmission_view.h"
#include "m2/heap.h"
#include "m2/link_festival.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace fmission_log_fv_test {
namespace {

constexpr HeapID kHeap = 93;

FestMissionLogEntry Entry(u8 kind, u16 value, u8 bits = 0, const char *name = "ann") {
  FestMissionLogEntry e;
  FestMissionLogEntry_Clear(&e);
  e.kind = kind;
  e.value = value;
  e.bits = bits;
  for (u32 i = 0; name[i] && i < 7; i++) e.name[i] = (u16)name[i];
  return e;
}

class MissionLog : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    FestMissionLog_Clear(&pending_);
    FestMissionLog_Clear(&view_);
    FestMissionPassPowers_Clear(&powers_);
  }
  FestMissionLog pending_, view_;
  FestMissionPassPowers powers_;
};

TEST_F(MissionLog, PopTakesTheOldestAndAnEmptyQueueGivesNothing) {
  FestMissionLogEntry out = Entry(9, 9);
  const FestMissionLog before = pending_;
  EXPECT_FALSE(FMissionLogFV_PopEntry(&pending_, &out));
  EXPECT_EQ(0, std::memcmp(&before, &pending_, sizeof before));
  EXPECT_EQ(9, out.kind);

  for (u16 v = 1; v <= 30; v++) {
    FestMissionLogEntry e = Entry(3, v);
    FestMissionLog_Add(&pending_, &e);
  }
  ASSERT_TRUE(FMissionLogFV_PopEntry(&pending_, &out));
  EXPECT_EQ(1, out.value);
  EXPECT_EQ(29u, FMissionLogFV_GetCount(&pending_));
  EXPECT_EQ(2, pending_.entries[0].value);
  EXPECT_EQ(0, pending_.entries[29].kind);
  EXPECT_EQ(CHAR_EOM, pending_.entries[29].name[0]);
}

TEST_F(MissionLog, PushIsNewestFirstAndTheThirtyFirstLosesTheOldest) {
  for (u16 v = 1; v <= 31; v++) {
    FestMissionLogEntry e = Entry(3, v);
    EXPECT_EQ(0u, FMissionLogFV_PushEntry(&view_, &e));
    FestMissionLogEntry got;
    ASSERT_TRUE(FMissionLogFV_GetEntry(&view_, &got, 0));
    EXPECT_EQ(v, got.value);
  }
  EXPECT_EQ(30u, FMissionLogFV_GetCount(&view_));
  FestMissionLogEntry got;
  ASSERT_TRUE(FMissionLogFV_GetEntry(&view_, &got, 29));
  EXPECT_EQ(2, got.value);  // the first one pushed is gone
  // A negative position wraps by the ring's size.
  EXPECT_EQ(FMissionLogFV_GetIndex(&view_, 29), FMissionLogFV_GetIndex(&view_, -1));
}

TEST_F(MissionLog, AnEmptySlotLeavesTheOutputAlone) {
  FestMissionLogEntry e = Entry(3, 7);
  FMissionLogFV_PushEntry(&view_, &e);
  FestMissionLogEntry out = Entry(5, 55);
  EXPECT_FALSE(FMissionLogFV_GetEntry(&view_, &out, 1));
  EXPECT_EQ(55, out.value);
  FMissionLogFV_SetTop(&view_, 4);
  EXPECT_EQ(4u, FMissionLogFV_GetTop(&view_));
}

TEST_F(MissionLog, TheSingleSlotGoesBeforeTheQueueAndRemovalShiftsTheQueue) {
  u16 name[FEST_NAME_CHARS] = {};
  u16 slot = 99;
  EXPECT_EQ((u32)FEST_PASS_NONE, FMissionLogFV_GetPassPower(&powers_, name, &slot));
  EXPECT_EQ(99, slot);

  // Two queued by the festival.
  for (u16 id : {11, 12}) {
    FestMissionPassPower &p = powers_.entries[1 + powers_.count++];
    p.id = id;
    p.source = 1;
    p.name[0] = (u16)('a' + id);
  }
  EXPECT_EQ(11u, FMissionLogFV_GetPassPower(&powers_, name, &slot));
  EXPECT_EQ(1, slot);
  EXPECT_EQ('a' + 11, name[0]);

  // One from a log entry takes the single slot and is offered first.
  FestMissionLogEntry e = Entry(15, 20);
  FestMissionPassPower_FromLogEntry(&powers_.entries[0], &e);
  EXPECT_EQ(20u, FMissionLogFV_GetPassPower(&powers_, name, &slot));
  EXPECT_EQ(0, slot);
  EXPECT_EQ('a', name[0]);
  FMissionLogFV_RemovePassPower(&powers_, 0);
  EXPECT_EQ((u16)FEST_PASS_NONE, powers_.entries[0].id);
  EXPECT_EQ(CHAR_EOM, powers_.entries[0].name[0]);

  FMissionLogFV_RemovePassPower(&powers_, 1);
  EXPECT_EQ(12u, FMissionLogFV_GetPassPower(&powers_, name, &slot));
  EXPECT_EQ(1u, powers_.count);
  FMissionLogFV_RemovePassPower(&powers_, 1);
  EXPECT_EQ(0u, powers_.count);
  // A non-zero slot word on an empty queue changes nothing.
  const FestMissionPassPowers before = powers_;
  FMissionLogFV_RemovePassPower(&powers_, 1);
  EXPECT_EQ(0, std::memcmp(&before, &powers_, sizeof before));
}

TEST_F(MissionLog, EntryFieldsAndWords) {
  FestMissionLogEntry e = Entry(4, 0, 1 | 2 | 5 << 2);
  e.callerValue = 321;
  const u16 text[] = {'h', 'i', CHAR_EOM};
  std::memcpy(e.text, text, sizeof text);
  EXPECT_EQ(13u, FMissionLogEntryFV_GetLook(&e));
  EXPECT_EQ(1u, FMissionLogEntryFV_GetGender(&e));
  EXPECT_TRUE(FMissionLogEntryFV_IsOwn(&e));
  EXPECT_EQ(321u, FMissionLogEntryFV_GetScore(&e));

  Heaps();
  QJL_HeapCreateChild(1, kHeap, 0x4000);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(kHeap);
  QJL_WordSetLoadStr(words, 1, text);
  const u16 before = QJL_HeapGetAllocationCount(kHeap);
  // Kind 4 is a text entry in the kit's categories: word 0 is the text, the rest cleared.
  FMissionLogEntryFV_SetWords(&e, words, kHeap);
  EXPECT_EQ(before, QJL_HeapGetAllocationCount(kHeap));
  ASSERT_EQ(2u, QJL_StrBufGetCharCount(words->slots[0].text));
  EXPECT_EQ('h', QJL_StrBufGetStringPtr(words->slots[0].text)[0]);
  EXPECT_EQ(0u, QJL_StrBufGetCharCount(words->slots[1].text));
  // A kind without a category clears the words only.
  e.kind = 7;
  FMissionLogEntryFV_SetWords(&e, words, kHeap);
  EXPECT_EQ(0u, QJL_StrBufGetCharCount(words->slots[0].text));
  QJL_WordSetSystemFree(words);
  QJL_HeapDelete(kHeap);
}

} // namespace
} // namespace fmission_log_fv_test
