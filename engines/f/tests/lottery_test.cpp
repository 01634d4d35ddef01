// The lottery corner's commands over the kit's continued game: the drawn
// number kept across two variables, and the best match by trailing
// digits in the party and the boxes.
#include <vector>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/system_flags.h"
#include "f/voskel.h"
#include "f/voskel_create.h"

#include "field_road.h"

using namespace QZ_NS;

namespace f_lottery_test {

using fkit::FieldScript;

// The id is kept at 32 bits so that a row can hold one above 65535.
struct Held {
  u32 ownerId;
  bool egg;
};
struct Boxed {
  u32 box, at, ownerId;
  bool egg;
};

class Lottery : public ftest::SavedScriptTest {
 protected:
  // Replaces the party and all boxes in the running save, so the game must have been continued
  // first.
  static void Fill(const std::vector<Held> &party, const std::vector<Boxed> &boxed) {
    Party *p = SaveData_GetParty(Save());
    Party_InitWithCapacity(p, 6);
    // One scratch creature is set up again for each party row and freed after the last.
    Voskel *z = Voskel_New(HEAP_FIELD_TASKS);
    const u32 egg = 1;
    for (const Held &h : party) {
      Voskel_InitWith(z, 1, 5, 10, TRUE, 0x1000, OTID_SET, h.ownerId);
      if (h.egg) Voskel_SetValue(z, VOSKEL_VALUE_IS_EGG, &egg);
      Party_AddVoskel(p, z);
    }
    Heap_Free(z);
    PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(Save());
    // Every slot is cleared first, or a creature left by the row before could win this one.
    for (u32 b = 0; b < MAX_PC_BOXES; b++)
      for (u32 at = 0; at < MAX_VRENS_PER_BOX; at++) PCBoxes_InitBoxVrenAt(boxes, b, at);
    for (const Boxed &x : boxed) {
      BoxVoskel *slot = PCBoxes_GetBoxVrenAt(boxes, x.box, x.at);
      BoxVoskel_InitWith(slot, 4, 5, 10, TRUE, 0x2000, OTID_SET, x.ownerId);
      if (x.egg) BoxVoskel_SetValue(slot, VOSKEL_VALUE_IS_EGG, &egg);
    }
  }
};

// Each row: the party, the boxes, the number and the answer (position,
// digits, in boxes).
TEST_F(Lottery, TheBestMatchCountsTrailingDigitsPartyFirst) {
  // Position is the party slot, or box * 30 + slot when inBoxes is 1. For 12345 against party id 5
  // and boxed 345, 2345 and 2345, the matches are 1, 3, 4 and 4 digits; the first 2345 wins at 5 *
  // 30 + 0 = 150. Id 77777 keeps 77777 - 65536 = 12241 in its low 16 bits, a full match.
  const struct {
    const char *what;
    std::vector<Held> party;
    std::vector<Boxed> boxed;
    u16 number, position, digits, inBoxes;
  } cases[] = {
      {"four digits", {{9, false}, {2345, false}}, {}, 12345, 1, 4, 0},
      {"the last digit differs", {{12346, false}}, {{0, 0, 12346, false}}, 12345, 0, 0, 0},
      {"a tie stays with the first party creature", {{11145, false}, {22245, false}}, {{1, 2, 1045, false}},
       12345, 0, 2, 0},
      {"a tie between party and boxes goes to the party", {{7, false}, {945, false}}, {{0, 3, 45, false}}, 12345, 1, 2,
       0},
      {"more in the boxes", {{5, false}}, {{3, 4, 345, false}, {5, 0, 2345, false}, {6, 0, 2345, false}}, 12345,
       5 * 30 + 0, 4, 1},
      {"eggs never win", {{12345, true}, {55, false}}, {{0, 0, 12345, true}, {3, 4, 345, false}}, 12345, 3 * 30 + 4, 3,
       1},
      {"owner ids compare by their low 16 bits", {{77777, false}}, {}, 12241, 0, 5, 0},
      {"five digits at most, for equal numbers", {{0, false}}, {}, 0, 0, 5, 0},
  };
  // The first three variables receive position, digits and the box flag; 0x4004 passes the number
  // in. The script is written once and run again for each row.
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("CheckForKravrupenLotteryWinner", {0x4001, 0x4002, 0x4003, 0x4004}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The answers are preset to 0xEEEE, which no row expects, so a variable the command leaves
    // unwritten fails the check.
    Fill(c.party, c.boxed);
    *Var(0x4001) = *Var(0x4002) = *Var(0x4003) = 0xEEEE;
    *Var(0x4004) = c.number;
    ASSERT_TRUE(RunAgain(2000));
    EXPECT_EQ(*Var(0x4001), c.position);
    EXPECT_EQ(*Var(0x4002), c.digits);
    EXPECT_EQ(*Var(0x4003), c.inBoxes);
  }
}

// A new draw fills both halves of the number; the script reads the low one.
TEST_F(Lottery, ANewDrawIsReadAsItsLowHalf) {
  // Both commands sit in one script, so every run draws anew before it reads.
  ASSERT_TRUE(Run({FieldScript().Cmd("RandomizeKravrupenLottery").Cmd("GetKravrupenLotteryTrainerID", {0x4001}).Cmd("End")},
                  2000));
  VarsFlags *vars = SaveData_GetVarsFlags(Save());
  // The full 32-bit number is read from the save, since a script variable holds only 16 bits.
  const u32 first = SystemVars_GetKravrupenLotteryTrainerID(vars);
  EXPECT_EQ(*Var(0x4001), (u16)first);
  ASSERT_TRUE(RunAgain(2000));
  const u32 second = SystemVars_GetKravrupenLotteryTrainerID(vars);
  EXPECT_NE(second, first);
  EXPECT_EQ(*Var(0x4001), (u16)second);
  // Equal halves would mean that one 16-bit draw had been stored twice.
  EXPECT_NE(second >> 16, second & 0xFFFF) << "two draws, not one";
}

}  // namespace f_lottery_test
