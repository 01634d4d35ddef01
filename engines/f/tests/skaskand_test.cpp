// Baked treats: flavour types and levels from a bake's strengths, the foul
// treat, and the treat case's slots, bounds and compaction through the save.
#include <cstring>

#include "f/math_util.h"
#include "f/save_data.h"
#include "f/skaskand.h"
#include "save_fixture.h"

using namespace QZ_NS;
using ftest::SaveTest;

namespace f_skaskand_test {

constexpr u32 kTreatHeap = 0;

// The save fixture supplies the erased save for the case test; the bake tests work on single
// records.
class Skaskands : public SaveTest {};

TEST_F(Skaskands, ABakesStrengthsGiveTheTypeAndLevel) {
  // With one or two flavours the type is 5 * strongest + second: {10, 0, 20} gives 5 * 2 + 0 = 10.
  // A lone flavour counts twice, so index 1 gives 6, and a tie puts the lower index first, so {20,
  // 0, 20} gives 2. Three flavours give 25, four or more 26. A strength of 60 gives 28 whatever
  // the count. The level is the highest strength, capped at 99.
  struct Case {
    u8 strengths[5];
    u32 type, level;
  };
  const Case cases[] = {
      {{0, 12, 0, 0, 0}, 6, 12},   {{10, 0, 20, 0, 0}, 10, 20}, {{20, 0, 20, 0, 0}, 2, 20},
      {{0, 0, 0, 30, 5}, 19, 30},  {{10, 10, 10, 0, 0}, 25, 10}, {{10, 10, 10, 10, 0}, 26, 10},
      {{1, 2, 3, 4, 40}, 26, 40},  {{60, 10, 0, 0, 0}, 28, 60}, {{0, 0, 150, 0, 0}, 28, 99},
  };
  for (const Case &c : cases) {
    Skaskand t;
    Skaskand_Clear(&t);
    EXPECT_EQ(Skaskand_MakeSkaskand(&t, c.strengths, 15, 0), c.type) << c.type;
    EXPECT_EQ(Skaskand_GetAttribute(&t, 0), c.type);
    EXPECT_EQ(Skaskand_CalcLevel(&t), c.level) << c.type;
    // Strengths are stored uncapped: 150 reads back as 150 although the level is 99.
    for (u32 f = 0; f < 5; f++) EXPECT_EQ(Skaskand_GetAttribute(&t, f + 1), c.strengths[f]);
    EXPECT_EQ(Skaskand_GetAttribute(&t, 9), 15u);
  }
}

TEST_F(Skaskands, AFailedOrFlavourlessBakeIsFoul) {
  // Two routes to type 27: no flavour at all with the last argument 0, or a good flavour with it
  // set to 1.
  const u8 none[5] = {}, some[5] = {30, 0, 0, 0, 0};
  for (u32 seed : {1u, 77u, 0xDEADu}) {
    LCRNG_SetSeed(seed);
    for (const u8 *strengths : {none, some}) {
      Skaskand t;
      Skaskand_Clear(&t);
      // The comparison is of addresses, so the failure flag is 1 only on the pass that uses some.
      EXPECT_EQ(Skaskand_MakeSkaskand(&t, strengths, 20, strengths == some), 27u);
      u32 twos = 0;
      // Which three flavours get a 2 depends on the random seed, so the test checks the values and
      // their count, not their positions.
      for (u8 s : t.strengths) {
        EXPECT_TRUE(s == 0 || s == 2);
        twos += s == 2;
      }
      EXPECT_EQ(twos, 3u);  // the bake's own strengths are not used
      EXPECT_EQ(t.sixth, 20);
      EXPECT_EQ(Skaskand_CalcLevel(&t), 2u);
    }
  }
  // A record that was not cleared still ends: no more than its empty flavours.
  Skaskand t = {0, {9, 9, 9, 9, 0}, 0, 0};
  // Only the last flavour is zero here, so a draw insisting on three empty flavours would never
  // finish.
  EXPECT_EQ(Skaskand_MakeSkaskand(&t, none, 20, 1), 27u);
  EXPECT_EQ(t.strengths[4], 2);
}

TEST_F(Skaskands, TheCaseFillsRefusesAndCompactsInOrder) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  SkaskandCase *box = SaveData_GetSkaskandCase(save);
  EXPECT_EQ(SkaskandCase_CountEmptySlots(box), 100u);  // a new game's case
  EXPECT_EQ(SkaskandCase_GetEmptySlot(box), 0);
  Skaskand t;
  Skaskand_Clear(&t);
  EXPECT_FALSE(Skaskand_HasValidFlavor(&t));
  const u8 s[5] = {0, 0, 0, 0, 1};
  Skaskand_MakeSkaskand(&t, s, 15, 0);
  for (u32 i = 0; i < 100; i++) {
    // The strength doubles as a label: the treat in slot i carries i + 1, which later shows where
    // it went.
    t.strengths[4] = (u8)(i + 1);
    EXPECT_EQ(SkaskandCase_AddSkaskand(box, &t), i);
  }
  // A full case answers 0xFFFF instead of a slot, both when adding and when asked for an empty
  // one.
  EXPECT_EQ(SkaskandCase_AddSkaskand(box, &t), 0xFFFF);
  EXPECT_EQ(SkaskandCase_GetEmptySlot(box), 0xFFFF);
  EXPECT_FALSE(SkaskandCase_ClearSlot(box, 100));
  EXPECT_EQ(SkaskandCase_AllocateForSlot(box, 100, kTreatHeap), nullptr);
  Skaskand out;
  // out is uninitialised, so an out-of-range copy has to write an empty treat for the next check
  // to hold.
  SkaskandCase_CopySkaskandFromSlot(box, 100, &out);
  EXPECT_FALSE(Skaskand_HasValidFlavor(&out));
  // Keep slots 0, 3, 5 and 99: they move to the front in order.
  for (u32 i = 0; i < 100; i++) {
    if (i != 0 && i != 3 && i != 5 && i != 99) {
      EXPECT_TRUE(SkaskandCase_ClearSlot(box, i));
    }
  }
  SkaskandCase_Compact(box);
  EXPECT_EQ(SkaskandCase_CountFilledSlots(box), 4u);
  const u8 kept[] = {1, 4, 6, 100};
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(box->slots[i].strengths[4], kept[i]) << i;
  for (u32 i = 4; i < 100; i++) EXPECT_FALSE(Skaskand_HasValidFlavor(&box->slots[i])) << i;
  // The result is a separate heap copy that the caller must free.
  Skaskand *copy = SkaskandCase_AllocateForSlot(box, 2, kTreatHeap);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, &box->slots[2], sizeof *copy), 0);
  u8 attrs[7];
  Skaskand_StoreAttributesToArray(copy, attrs);
  // Slot 2 now holds the treat from slot 5, labelled 5 + 1 = 6. The array has the type first, then
  // five strengths, then the value 15 given at the bake.
  EXPECT_EQ(attrs[5], 6);
  EXPECT_EQ(attrs[6], 15);
  Heap_Free(copy);
}

} // namespace f_skaskand_test
