// The storage boxes over the real save blocks: a new game's header,
// insertion and the next free slot across boxes, opening more boxes, the
// counts, and places outside the boxes.
#include <cstring>

#include "m2_test.h"
#include "m2/assert.h"
#include "m2/backup.h"
#include "m2/box_save.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Counts failed asserts since SetUp reset it, so PlacesOutsideTheBoxes can compare running totals.
int gAsserts;
// Returns without stopping the test, so a call that asserts goes on and its return value can be
// checked too.
void CountAssert(const char *, int, const char *) { gAsserts++; }

// Each test gets its own save: eight open boxes, all empty, with box 0 as the current one. `c_` is
// the creature the tests store or copy.
class Boxes : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    a_ = BoxSaveAccessor_Create(save_, 0);
    QVL_CreateVsk(&c_, 1, 5, 1, 0, 0x100);
    gAsserts = 0;
    QJL_DebugSetAssertFailCallback(CountAssert);
  }
  // The counter is unhooked first, and the accessor is freed before the save it was created on.
  void TearDown() override {
    QJL_DebugSetAssertFailCallback(nullptr);
    BoxSaveAccessor_Free(a_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Goes through BoxSaveAccessor_SetVsk, which refuses a box that isn't open, so boxes 8 to 23
  // must be opened before they are filled. A failed ASSERT leaves only this helper; the calling
  // test runs on.
  void Fill(u32 box) {
    for (u32 s = 0; s < BOX_SLOTS; s++) ASSERT_TRUE(BoxSaveAccessor_SetVsk(a_, box, s, &c_));
  }
  BoxMainSave *Header() { return (BoxMainSave *)SaveControl_GetBlockPtr(save_, 0); }
  SaveControl *save_ = nullptr;
  BoxSaveAccessor *a_ = nullptr;
  BoxVsk c_;
};

TEST_F(Boxes, ANewGame) {
  EXPECT_EQ(BoxSaveAccessor_GetLastOpenedBox(a_), 0u);
  EXPECT_EQ(BoxSaveAccessor_GetAvailableBoxCount(a_), 8u);
  // The numbers repeat after sixteen: box 15 gives 15, box 16 gives 0 and box 23 gives 7.
  for (u32 b = 0; b < 24; b++) EXPECT_EQ(getBoxNumFromIdx(a_, b), b % 16) << b;
  // 24 boxes of 30 slots: the closed boxes count as empty space too.
  EXPECT_EQ(BoxSaveAccessor_CountEmptySlots(a_), 720u);
  EXPECT_EQ(howManyTotalVosksAreInBoxes(a_), 0u);
  QJL_StrBuf *name = QJL_StrBufCreate(20, 0);
  loadBoxNameToStrbuf(a_, 23, name);
  EXPECT_EQ(QJL_StrBufGetCharCount(name), 6u);  // "Box 24", string 29 of the kit's file 13
  EXPECT_EQ(QJL_StrBufGetStringPtr(name)[5], '4');
  QJL_StrBufFree(name);
}

TEST_F(Boxes, InsertionWalksFromTheCurrentBoxAndOpensMore) {
  // With boxes 5 and 6 full, the walk from box 5 ends at box 7, slot 0, although boxes 0 to 4 are
  // empty.
  saveLastOpenedBoxIdx(a_, 5);
  Fill(5);
  Fill(6);
  ASSERT_TRUE(BoxSaveAccessor_InsertVsk(a_, &c_));
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(a_, 7, 0, 169, nullptr), 1u);
  // With all eight open boxes full, the next insertion opens eight more and lands in box 8.
  for (u32 b = 0; b < 8; b++) Fill(b);
  ASSERT_TRUE(BoxSaveAccessor_InsertVsk(a_, &c_));
  EXPECT_EQ(BoxSaveAccessor_GetAvailableBoxCount(a_), 16u);
  EXPECT_EQ(howManyVosksInGeneralAreInBox(a_, 8), 1u);
  EXPECT_EQ(BoxSaveAccessor_UnlockMoreBoxes(a_), 24u);
  // The count stops at 24, so a further unlock changes nothing.
  EXPECT_EQ(BoxSaveAccessor_UnlockMoreBoxes(a_), 24u);
  for (u32 b = 0; b < 24; b++) Fill(b);
  EXPECT_FALSE(BoxSaveAccessor_InsertVsk(a_, &c_));
  u32 box = 0, slot = 0;
  EXPECT_FALSE(BoxSaveAccessor_GetNextFreeBoxSlot(a_, &box, &slot));
}

TEST_F(Boxes, TheFirstEmptySlotAndFullPowerPoints) {
  BoxVsk spent = c_;
  const u32 zero = 0;
  QVL_VskSetParam(&spent, 58, &zero);
  ASSERT_TRUE(BoxSaveAccessor_SetVsk(a_, 0, 1, &spent));
  // Slot 1 is taken, so the creature goes into slot 0 and slot 2 stays empty.
  ASSERT_TRUE(BoxSaveAccessor_InsertVskCore(a_, 0, &spent));
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(a_, 0, 0, 169, nullptr), 1u);
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(a_, 0, 2, 169, nullptr), 0u);
  // Both ways of storing restore the value zeroed in `spent`: it reads the same as in the
  // untouched `c_`.
  for (u32 s : {0u, 1u}) EXPECT_EQ(BoxSaveAccessor_GetVskParam(a_, 0, s, 58, nullptr), QVL_VskGetParam(&c_, 58, nullptr));
  // Swapping with an empty slot is a move: box 0 keeps one creature and box 3 gains one, so each
  // has 29 slots left.
  BoxSaveAccessor_SwapVsks(a_, 0, 1, 3, 4);
  EXPECT_EQ(countEmptySlotsInBox(a_, 0), 29u);
  EXPECT_EQ(countEmptySlotsInBox(a_, 3), 29u);
  BoxSaveAccessor_ClearVsk(a_, 3, 4);
  EXPECT_EQ(countEmptySlotsInBox(a_, 3), 30u);
  // Eggs are stored creatures but no normal ones.
  BoxVsk egg = c_;
  const u32 one = 1;
  QVL_VskSetParam(&egg, 76, &one);
  BoxSaveAccessor_SetVsk(a_, 0, 5, &egg);
  EXPECT_EQ(howManyVosksInGeneralAreInBox(a_, 0), 2u);
  EXPECT_EQ(howManyNormalVosksAreInBox(a_, 0), 1u);
  EXPECT_EQ(howManyNormalVosksAreInAllBoxes(a_), 1u);
}

// Slots of the starting box before the starting slot are not searched.
TEST_F(Boxes, NextFreeSlotFromAPlace) {
  for (u32 b = 0; b < 8; b++)
    if (b != 3) Fill(b);
  // Only slots 0 to 9 of box 3 stay free, all before the starting slot, so the first search has to
  // open box 8.
  for (u32 s = 10; s < 30; s++) BoxSaveAccessor_SetVsk(a_, 3, s, &c_);
  u32 box = 3, slot = 10;
  ASSERT_TRUE(BoxSaveAccessor_GetNextFreeBoxSlot(a_, &box, &slot));
  EXPECT_EQ(box, 8u);
  EXPECT_EQ(slot, 0u);
  EXPECT_EQ(BoxSaveAccessor_GetAvailableBoxCount(a_), 16u);
  // From the current box, 0, the search passes the full boxes 0 to 2 and finds the slot the first
  // search skipped.
  box = BOX_CURRENT;
  slot = 0;
  ASSERT_TRUE(BoxSaveAccessor_GetNextFreeBoxSlot(a_, &box, &slot));
  EXPECT_EQ(box, 3u);
  EXPECT_EQ(slot, 0u);
}

TEST_F(Boxes, PlacesOutsideTheBoxes) {
  EXPECT_FALSE(BoxSaveAccessor_SetVsk(a_, 8, 0, &c_));  // not open yet
  EXPECT_FALSE(BoxSaveAccessor_SetVsk(a_, 0, 30, &c_));
  EXPECT_EQ(gAsserts, 2);
  Fill(0);
  // A slot out of range still gives a readable creature, an empty one, even though box 0 is full.
  BoxVsk *r = BoxSaveAccessor_GetVsk(a_, 0, 30);
  EXPECT_EQ(QVL_VskGetParam(r, 169, nullptr), 0u);
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(a_, 24, 0, 5, nullptr), 0u);
  EXPECT_EQ(countEmptySlotsInBox(a_, 24), 0u);
  // The three reads above add one assert each to the two from the refused stores.
  EXPECT_EQ(gAsserts, 5);
  // Box 23 is stored into though not open yet; above 23 nothing is.
  EXPECT_TRUE(BoxSaveAccessor_InsertVskCore(a_, 23, &c_));
  EXPECT_FALSE(BoxSaveAccessor_InsertVskCore(a_, 24, &c_));
  // 30 in box 0 and one in box 23: the total includes boxes that aren't open.
  EXPECT_EQ(howManyTotalVosksAreInBoxes(a_), 31u);
  saveLastOpenedBoxIdx(a_, 24);
  EXPECT_EQ(BoxSaveAccessor_GetLastOpenedBox(a_), 0u);
  EXPECT_EQ(getBoxNumFromIdx(a_, 24), 0u);
  BoxSaveAccessor_SetWallpaper(a_, 24, 3);
  BoxSaveAccessor_SetFlags(a_, 2);
  // One shared bit is enough: 2 & 3 is 2, while 2 & 1 is 0.
  EXPECT_TRUE(BoxSaveAccessor_CheckFlags(a_, 3));
  EXPECT_FALSE(BoxSaveAccessor_CheckFlags(a_, 1));
}

}  // namespace
