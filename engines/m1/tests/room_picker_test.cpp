// The timed challenge's room layout from the kit's tables: the weekday's
// share of the groups, the drawn slot order and its first two slots, each
// candidate used once, and an order that can't be drawn.
#include <algorithm>
#include <set>
#include <vector>

#include "m1_field_run.h"
#include "m1_test.h"
#include "m1/room_picker.h"
#include "m1/rtc_cache.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_room_picker_test {

// Run inside the continued game, whose start-up made the generator the
// layout draws from.
class RoomPickerTest : public m1test::FieldRunTest {
 protected:
  static void InTheGame(const std::function<void()> &body) {
    ASSERT_TRUE(ContinueIntoTheField([&](GSYS *) { body(); }, 0));
  }
  static RoomChallenge BuildOn(u32 weekday) {
    sRTCCache.date.week = weekday;
    RoomChallenge record{};
    RoomPicker_Build(&record);
    return record;
  }
};

// Each weekday's share, the two fixed rooms and the fillers make fifteen,
// one in every slot; each group's rows come once; the counters count the
// weekday rooms' slot flags.
TEST_F(RoomPickerTest, TheWeekdaySharesTheFifteenSlotsWithTheFixedAndFillerRooms) {
  InTheGame([] {
    const struct {
      u32 weekday, count;
    } days[] = {{0, 7}, {1, 4}, {2, 3}, {3, 4}, {4, 5}, {5, 4}, {6, 6}, {7, 0}};
    for (const auto &d : days) {
      EXPECT_EQ(RoomPicker_WeekdayCount(d.weekday), d.count);
      for (int run = 0; run < 20; run++) {
        const RoomChallenge r = BuildOn(d.weekday);
        ASSERT_EQ(r.weekdayCount, d.count);
        u32 groups[3] = {};
        std::set<s32> ids;
        u32 counters[4] = {};
        for (u32 s = 0; s < ROOM_SLOTS; s++) {
          const RoomEntry &e = r.rooms[s];
          ASSERT_LT((u32)e.group, 3u) << "slot " << s;
          groups[e.group]++;
          EXPECT_TRUE(ids.insert(e.id).second) << "id " << e.id << " twice";
          if (e.group == ROOM_GROUP_WEEKDAY) {
            EXPECT_EQ(e.id, 100 + e.key);
            EXPECT_EQ(e.extra, 200 + e.key);
            EXPECT_EQ(e.param1, 300 + e.key);
            EXPECT_EQ(e.param2, 400 + e.key);
            counters[m1kit::kKitRoomFlag0(s) ? 1 : 0]++;
            counters[m1kit::kKitRoomFlag1(s) ? 3 : 2]++;
          } else {
            const s32 base = e.group == ROOM_GROUP_FIXED ? 500 : 800;
            EXPECT_EQ(e.extra, 0);
            EXPECT_GE(e.id, base);
            EXPECT_EQ(e.param1, e.id + 100);
            EXPECT_EQ(e.param2, e.id + 200);
            EXPECT_LT(e.key, e.group == ROOM_GROUP_FIXED ? 2 : 15) << "the room's place in its group";
          }
        }
        EXPECT_EQ(groups[ROOM_GROUP_WEEKDAY], d.count) << d.weekday;
        EXPECT_EQ(groups[ROOM_GROUP_FIXED], 2u) << d.weekday;
        EXPECT_EQ(groups[ROOM_GROUP_FILLER], 13u - d.count) << d.weekday;
        for (u32 c = 0; c < 4; c++) EXPECT_EQ(r.counters[c], counters[c]) << "counter " << c;
      }
    }
  });
}

// The order starts with a first slot; the second comes from the seven-slot
// list when the first flag of the drawn position (not of the slot) is 0,
// else from the eight-slot list; all fifteen slots once.
TEST_F(RoomPickerTest, TheOrderStartsWithAFirstSlotAndASecondFromTheDrawsList) {
  InTheGame([] {
    bool both[2] = {};
    for (int run = 0; run < 200; run++) {
      RoomOrderWork w;
      RoomPicker_InitPool(&w);
      ASSERT_TRUE(RoomPicker_MakeOrder(&w));
      ASSERT_EQ(w.length, (s32)ROOM_SLOTS);
      const s32 *first = std::find(std::begin(m1kit::kKitRoomFirstSlots), std::end(m1kit::kKitRoomFirstSlots), w.order[0]);
      ASSERT_NE(first, std::end(m1kit::kKitRoomFirstSlots));
      const u32 k = (u32)(first - m1kit::kKitRoomFirstSlots);
      const bool alt = m1kit::kKitRoomFlag0(k) != 0;
      both[alt] = true;
      if (alt)
        EXPECT_NE(std::find(std::begin(m1kit::kKitRoomAltSecondSlots), std::end(m1kit::kKitRoomAltSecondSlots), w.order[1]),
                  std::end(m1kit::kKitRoomAltSecondSlots));
      else
        EXPECT_NE(std::find(std::begin(m1kit::kKitRoomSecondSlots), std::end(m1kit::kKitRoomSecondSlots), w.order[1]),
                  std::end(m1kit::kKitRoomSecondSlots));
      std::vector<s32> order(w.order, w.order + ROOM_SLOTS);
      std::sort(order.begin(), order.end());
      for (u32 s = 0; s < ROOM_SLOTS; s++) EXPECT_EQ(order[s], (s32)s);
    }
    EXPECT_TRUE(both[0] && both[1]) << "both lists drawn from";
  });
}

// The pool's operations at their bounds, and a first slot already taken:
// the order fails, and the layout then puts every room in slot 0.
TEST_F(RoomPickerTest, APoolThatCantGiveTheSlotFailsTheOrder) {
  InTheGame([] {
    RoomOrderWork w;
    RoomPicker_InitPool(&w);
    EXPECT_FALSE(RoomPicker_RemoveAt(&w, -1));
    EXPECT_FALSE(RoomPicker_RemoveAt(&w, 15));
    EXPECT_TRUE(RoomPicker_RemoveAt(&w, 3));
    EXPECT_EQ(RoomPicker_PeekPool(&w, 3), 14);
    EXPECT_EQ(RoomPicker_PeekPool(&w, 14), -1) << "past the last position";
    EXPECT_EQ(RoomPicker_FindInPool(&w, 3), -1);
    RoomPicker_InitPool(&w);
    for (u32 i = 0; i < ROOM_SLOTS; i++) EXPECT_TRUE(RoomPicker_RemoveAt(&w, 0));
    EXPECT_EQ(w.last, 0) << "the last position stays at 0";
    RoomPicker_InitPool(&w);
    for (s32 slot : m1kit::kKitRoomFirstSlots) RoomPicker_RemoveAt(&w, RoomPicker_FindInPool(&w, slot));
    EXPECT_FALSE(RoomPicker_MakeOrder(&w));
    s32 scratch[5], out[5];
    RoomPicker_PickDistinct(5, 5, scratch, out);
    std::sort(out, out + 5);
    for (s32 i = 0; i < 5; i++) EXPECT_EQ(out[i], i);
  });
}

}  // namespace m1_room_picker_test
