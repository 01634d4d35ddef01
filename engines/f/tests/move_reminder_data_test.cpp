// The move reminder's list: the learnset's moves up to the creature's
// level, in order, each once, without the ones it knows.
#include "f/move_reminder_data.h"

#include <vector>

#include "f/heap.h"
#include "f/voskel.h"
#include "f/voskel_moves.h"
#include "fkit.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;

namespace f_move_reminder_data_test {

constexpr u32 HEAP = 0;

class MoveReminder : public ftest::VoskelTest {
 protected:
  // The mixed species learns (level, move): 33 at 1 and again at 9, 45 at
  // 1, 22 at 7, 50 at 10 and 60 at 11.
  void SetUp() override {
    VoskelTest::SetUp();
    Bytes set;
    for (auto [level, move] : std::vector<std::pair<u16, u16>>{{1, 33}, {1, 45}, {7, 22}, {9, 33}, {10, 50}, {11, 60}})
      set.push_back((u8)move), set.push_back((u8)(level << 1 | move >> 8));
    set.push_back(0xFF), set.push_back(0xFF);
    std::vector<Bytes> sets(fkit::kSpeciesMixed + 1);
    sets[fkit::kSpeciesMixed] = set;
    WriteArchive(VARC_LEARNSETS, sets);
  }
  // The list offered to a level-10 creature knowing `known`.
  static std::vector<u16> Offered(std::vector<u16> known, BOOL *has) {
    Voskel z;
    Make(&z, fkit::kSpeciesMixed, 10);
    known.resize(4, 0);
    for (u32 i = 0; i < 4; i++) Set<u16>(&z, VOSKEL_VALUE_MOVE1 + i, known[i]);
    u16 *moves = MoveReminderData_GetMoves(&z, HEAP);
    *has = MoveReminderData_HasMoves(moves);
    std::vector<u16> out;
    for (u32 i = 0; i < MOVE_REMINDER_LIST_ENTRIES && moves[i] != LEARNSET_END; i++) out.push_back(moves[i]);
    Heap_Free(moves);
    return out;
  }
};

TEST_F(MoveReminder, TheListKeepsTheLearnsetsOrderUpToTheLevelEachMoveOnce) {
  BOOL has = FALSE;
  // 50 at exactly level 10 is offered, 60 at 11 is not, 33 only once.
  EXPECT_EQ(Offered({45}, &has), (std::vector<u16>{33, 22, 50}));
  EXPECT_TRUE(has);
  EXPECT_EQ(Offered({22, 33}, &has), (std::vector<u16>{45, 50}));
}

TEST_F(MoveReminder, ACreatureKnowingEveryEligibleMoveGetsTheEmptyList) {
  BOOL has = TRUE;
  EXPECT_TRUE(Offered({50, 22, 45, 33}, &has).empty());
  EXPECT_FALSE(has);
}

// A heap with no room gives no record and no list, and no list offers
// nothing.
TEST_F(MoveReminder, AHeapWithoutRoomGivesNothing) {
  constexpr u32 kNoHeap = 0xFFFF;
  EXPECT_EQ(MoveReminderData_Alloc(kNoHeap), nullptr);
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 10);
  EXPECT_EQ(MoveReminderData_GetMoves(&z, kNoHeap), nullptr);
  EXPECT_FALSE(MoveReminderData_HasMoves(nullptr));
  MoveReminderData *data = MoveReminderData_Alloc(HEAP);
  ASSERT_NE(data, nullptr);
  MoveReminderData_Free(data);
}

}  // namespace f_move_reminder_data_test
