// The storage boxes over the save of the game's start-up: a new save's
// boxes, inserting with boxes opening eight at a time, the next free slot,
// counts, names and wallpapers, and box or slot numbers past the boxes.
#include <cstring>

#include "creature_test.h"
#include "m1/box_save.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

namespace m1_box_save_test {

// Each case starts on a new save with one accessor and one creature whose record is copied into
// slots. Parameter 5 tells records apart: creature_ reads 1 there and an empty slot reads 0.
class BoxSave : public m1test::NewSaveTest {
 protected:
  void SetUp() override {
    // The base set-up goes first because the accessor is built on save_; TearDown frees the
    // accessor before the base takes the save down.
    NewSaveTest::SetUp();
    boxes_ = BoxSaveAccessor_Create(0, save_);
    creature_ = Make(1, 5);
  }
  void TearDown() override {
    BoxSaveAccessor_Free(boxes_);
    NewSaveTest::TearDown();
  }
  // The box must be open already, since SetVsk refuses closed ones. A failed ASSERT here returns
  // from Fill only, and the calling case goes on.
  void Fill(s32 box) {
    for (s32 s = 0; s < (s32)BOX_SLOTS; s++) ASSERT_TRUE(BoxSaveAccessor_SetVsk(boxes_, box, s, &creature_.box));
  }
  BoxSaveAccessor *boxes_ = nullptr;
  PartyVsk creature_;
};

TEST_F(BoxSave, ANewSavesBoxes) {
  EXPECT_EQ(BoxSaveAccessor_GetAvailableBoxCount(boxes_), 8u);
  EXPECT_EQ(BoxSaveAccessor_GetLastOpenedBox(boxes_), 0u);
  // With 8 boxes open the results match the index modulo 8: 17 = 2 * 8 + 1 gives 1, and 23 gives
  // 7.
  EXPECT_EQ(getBoxNumFromIdx(boxes_, 17), 1u);
  EXPECT_EQ(getBoxNumFromIdx(boxes_, 23), 7u);
  EXPECT_EQ(getBoxNumFromIdx(boxes_, 24), 0u);
  QJL_StrBuf *name = QJL_StrBufCreate(BOX_NAME_CHARS, 0);
  // Index 11 counts from 0, hence "BOX 12"; the box has its name before it is open.
  loadBoxNameToStrbuf(boxes_, 11, name);
  const u16 *c = QJL_StrBufGetStringPtr(name);
  EXPECT_EQ(std::u16string(c, c + QJL_StrBufGetCharCount(name)), u"BOX 12");
  QJL_StrBufFree(name);
  // Unopened boxes count too: they hold empty records.
  EXPECT_EQ(BoxSaveAccessor_CountEmptySlots(boxes_), 24u * 30);
  EXPECT_EQ(howManyTotalVosksAreInBoxes(boxes_), 0u);
  EXPECT_FALSE(BoxSaveAccessor_CheckFlags(boxes_, 3));
  BoxSaveAccessor_SetFlags(boxes_, 2);
  // One shared bit is enough: 2 & 3 is not 0, while 2 & 1 is.
  EXPECT_TRUE(BoxSaveAccessor_CheckFlags(boxes_, 3));
  EXPECT_FALSE(BoxSaveAccessor_CheckFlags(boxes_, 1));
}

TEST_F(BoxSave, The241stCreatureOpensEightBoxesAndGoesIntoTheFirst) {
  // 8 open boxes of 30 slots take exactly 240, so the next insert finds no room in them.
  for (u32 i = 0; i < 240; i++) ASSERT_TRUE(BoxSaveAccessor_InsertVsk(boxes_, &creature_.box)) << i;
  EXPECT_EQ(howManyTotalVosksAreInBoxes(boxes_), 240u);
  EXPECT_TRUE(BoxSaveAccessor_InsertVsk(boxes_, &creature_.box));
  EXPECT_EQ(BoxSaveAccessor_GetAvailableBoxCount(boxes_), 16u);
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(boxes_, 8, 0, 5, nullptr), 1u);
  EXPECT_EQ(howManyVosksInGeneralAreInBox(boxes_, 8), 1u);
  EXPECT_EQ(howManyNormalVosksAreInAllBoxes(boxes_), 241u);
}

TEST_F(BoxSave, InsertsStartAtTheCurrentBoxAndWrap) {
  saveLastOpenedBoxIdx(boxes_, 5);
  Fill(5);
  EXPECT_TRUE(BoxSaveAccessor_InsertVsk(boxes_, &creature_.box));
  EXPECT_EQ(howManyVosksInGeneralAreInBox(boxes_, 6), 1u);
  EXPECT_EQ(howManyVosksInGeneralAreInBox(boxes_, 0), 0u);
  // Both arguments are start and result. Box 5 is full, so the search moves on to box 6, where the
  // start slot 3 no longer counts: slot 0 is taken and 1 is the answer.
  s32 box = BOX_CURRENT, slot = 3;
  ASSERT_TRUE(BoxSaveAccessor_GetNextFreeBoxSlot(boxes_, &box, &slot));
  EXPECT_EQ(box, 6);
  EXPECT_EQ(slot, 1);
  // Every open box full: looking opens eight more.
  for (s32 b = 0; b < 8; b++) Fill(b);
  box = 2, slot = 0;
  ASSERT_TRUE(BoxSaveAccessor_GetNextFreeBoxSlot(boxes_, &box, &slot));
  EXPECT_EQ(box, 8);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(BoxSaveAccessor_GetAvailableBoxCount(boxes_), 16u);
  EXPECT_EQ(BoxSaveAccessor_UnlockMoreBoxes(boxes_), 24u);
  // 24 is the ceiling, so a further call changes nothing.
  EXPECT_EQ(BoxSaveAccessor_UnlockMoreBoxes(boxes_), 24u);
  for (s32 b = 8; b < 24; b++) Fill(b);
  // Copied after the last Fill, so that the comparison shows a refused insert and a failed search
  // leave the header as it was.
  const BoxMainSave before = *BoxSaveAccessor_GetMainSave(boxes_);
  EXPECT_FALSE(BoxSaveAccessor_InsertVsk(boxes_, &creature_.box));
  EXPECT_FALSE(BoxSaveAccessor_GetNextFreeBoxSlot(boxes_, &box, &slot));
  EXPECT_EQ(std::memcmp(&before, BoxSaveAccessor_GetMainSave(boxes_), sizeof before), 0);
  EXPECT_EQ(BoxSaveAccessor_CountEmptySlots(boxes_), 0u);
}

TEST_F(BoxSave, BoxesAndSlotsPastTheTraysReachNoRecord) {
  Fill(0);
  struct Case {
    // 24 and 30 are the first numbers past the end, as boxes run 0-23 and slots 0-29.
    s32 box, slot;
  } cases[] = {{24, 0}, {0, 30}, {-2, 0}, {0, -1}, {99, 99}};
  for (const Case &c : cases) {
    // With parameter 5 now 2, a write that strayed into box 0, slot 0 would show up in the later
    // reads that expect 1.
    Set(&creature_, 5, 2);
    EXPECT_EQ(BoxSaveAccessor_GetVskParam(boxes_, c.box, c.slot, 5, nullptr), 0u);
    EXPECT_EQ(QVL_VskGetParam(BoxSaveAccessor_GetVsk(boxes_, c.box, c.slot), 5, nullptr), 0u);
    EXPECT_FALSE(BoxSaveAccessor_SetVsk(boxes_, c.box, c.slot, &creature_.box));
    EXPECT_FALSE(BoxSaveAccessor_SwapVsks(boxes_, 0, 0, c.box, c.slot));
    // Nothing is returned to check; the count of 30 after the loop shows that no clear landed in
    // box 0.
    BoxSaveAccessor_ClearVsk(boxes_, c.box, c.slot);
  }
  EXPECT_EQ(howManyVosksInGeneralAreInBox(boxes_, 0), 30u);
  EXPECT_EQ(howManyVosksInGeneralAreInBox(boxes_, 24), 0u);
  // Boxes not open take no records.
  EXPECT_FALSE(BoxSaveAccessor_SetVsk(boxes_, 8, 0, &creature_.box));
  EXPECT_FALSE(BoxSaveAccessor_InsertVskCore(boxes_, 9, &creature_.box));
  // A damaged header: the current box past the boxes reads 0.
  BoxSaveAccessor_GetMainSave(boxes_)->currentBox = 77;
  EXPECT_EQ(BoxSaveAccessor_GetLastOpenedBox(boxes_), 0u);
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(boxes_, BOX_CURRENT, 0, 5, nullptr), 1u);
  BoxSaveAccessor_SetWallpaper(boxes_, 30, 3);
  saveLastOpenedBoxIdx(boxes_, 24);
  // The raw field still holds 77: box 24 was refused, not stored or clamped.
  EXPECT_EQ(BoxSaveAccessor_GetMainSave(boxes_)->currentBox, 77u);
  // Swapping with an empty slot is allowed and acts as a move, leaving box 0, slot 0 empty.
  EXPECT_TRUE(BoxSaveAccessor_SwapVsks(boxes_, 0, 0, 1, 0));
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(boxes_, 1, 0, 5, nullptr), 1u);
  EXPECT_EQ(BoxSaveAccessor_GetVskParam(boxes_, 0, 0, 5, nullptr), 0u);
}

} // namespace m1_box_save_test
