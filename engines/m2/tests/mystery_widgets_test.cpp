// Mystery gift's widgets: text placement by alignment, the colour pulse, the
// menu list's wrapping, cancel, remembered place and greying, the choice's
// cancel, and the message window's modes and the heap its parts come from.
#include <algorithm>
#include <cstring>
#include <vector>

#include "mystery_fixture.h"
#include "m2/bmp_oam.h"
#include "m2/heap.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::MysteryScreen;
using m2test::gSounds;

namespace {

TEST(MysteryAlign, TextBlocksLandByKind) {
  struct Case {
    u32 align;
    s32 W, H, w, h, x, y, outX, outY;
  } cases[] = {
      {0, 80, 16, 30, 12, 5, 3, 5, 3},
      {1, 80, 16, 30, 12, 0, 0, 25, 2},
      {1, 81, 17, 31, 11, 1, -1, 26, 2},     // halves rounded down
      {1, 16, 16, 40, 12, 0, 0, -12, 2},     // wider than the bitmap: starts left of it
      {2, 80, 16, 30, 12, 4, 0, 4, 2},
      {3, 80, 16, 30, 12, 2, 1, 52, 1},
      {3, 16, 16, 40, 12, 3, 0, 3, 0},       // right alignment clamps to the offset
      {7, 80, 16, 30, 12, 5, 5, 0, 0},
  };
  for (const Case &c : cases) {
    s32 x = 99, y = 99;
    Mystery_AlignText(c.align, c.W, c.H, c.w, c.h, c.x, c.y, &x, &y);
    EXPECT_EQ(x, c.outX) << "kind " << c.align << " W " << c.W;
    EXPECT_EQ(y, c.outY) << "kind " << c.align << " W " << c.W;
  }
}

TEST_F(MysteryScreen, ThePulseShowsBAtZeroAndAHalfWayRound) {
  const u16 a = 0x7FFF, b = 0;  // white and black
  EXPECT_EQ(Mystery_BlendColour(0, a, b), b);
  EXPECT_EQ(Mystery_BlendColour(32768, a, b), a);
  // A quarter round: each channel half way, the shift rounding down.
  EXPECT_EQ(Mystery_BlendColour(16384, 0, 0x7FFF), (u16)(15 | 15 << 5 | 15 << 10));
  EXPECT_EQ(Mystery_BlendColour(16384, 0x7FFF, 0), (u16)(15 | 15 << 5 | 15 << 10));
  // Channels blend on their own.
  EXPECT_EQ(Mystery_BlendColour(0, 31, 31 << 10), (u16)(31 << 10));
}

class MysteryListTest : public MysteryScreen {
 protected:
  MysteryList *List(u32 count, u32 *remembered = nullptr) {
    MysteryListSetup s = {};
    s.msg = msg_;
    s.font = font_;
    s.queue = queue_;
    for (u32 i = 0; i < 4; i++) s.items[i] = 20 + i;
    s.count = count;
    s.layer = 1;
    s.textPalette = 15;
    s.colourLine = 2;
    s.remembered = remembered;
    return MysteryList_Create(&s, 0);
  }
  s32 Step(MysteryList *l, u32 keys) {
    Input(keys);
    return MysteryList_Update(l);
  }
};

TEST_F(MysteryListTest, OneItemNeverMovesAndBCancels) {
  MysteryList *l = List(1);
  gSounds.clear();
  EXPECT_EQ(Step(l, KEY_DOWN), MYSTERY_LIST_NONE);
  EXPECT_EQ(Step(l, KEY_UP), MYSTERY_LIST_NONE);
  EXPECT_EQ(l->cursor, 0u);
  EXPECT_EQ(std::count(gSounds.begin(), gSounds.end(), (u16)1352), 0);
  EXPECT_EQ(Step(l, KEY_B), MYSTERY_LIST_CANCEL);
  MysteryList_Delete(l);
}

TEST_F(MysteryListTest, CursorWrapsAndAChoosesIt) {
  MysteryList *l = List(3);
  gSounds.clear();
  Step(l, KEY_UP);
  EXPECT_EQ(l->cursor, 2u);
  Step(l, KEY_DOWN);
  EXPECT_EQ(l->cursor, 0u);
  EXPECT_EQ(std::count(gSounds.begin(), gSounds.end(), (u16)1352), 2);
  Step(l, KEY_DOWN);
  EXPECT_EQ(Step(l, KEY_A), 1);
  MysteryList_Delete(l);
}

TEST_F(MysteryListTest, BGoesToTheFourthItemAndKeepsTheRememberedPlace) {
  u32 remembered = 7;  // past the list: limited to its last item
  MysteryList *l = List(4, &remembered);
  EXPECT_EQ(l->cursor, 3u);
  Step(l, KEY_DOWN);  // wraps to 0
  Step(l, KEY_DOWN);
  EXPECT_EQ(Step(l, KEY_B), 3);  // from item 1: remembered
  EXPECT_EQ(remembered, 1u);
  EXPECT_EQ(Step(l, KEY_B), 3);  // from the fourth item: not remembered
  EXPECT_EQ(remembered, 1u);
  MysteryList_Delete(l);  // on the fourth item: still not remembered
  EXPECT_EQ(remembered, 1u);
}

TEST_F(MysteryListTest, GreyingWaitsForThePulseToPassTheItemsColour) {
  MysteryList *l = List(2);
  MysteryList_SetItemGrayed(l, 1, TRUE);
  for (int i = 0; i < 31; i++) Step(l, 0);
  EXPECT_EQ(l->phase, 31u * 1024);
  EXPECT_EQ(l->greyed[1], 0u);
  Step(l, 0);  // phase 32768
  EXPECT_EQ(l->greyed[1], 1u);
  EXPECT_EQ(l->greyed[0], 0u);
  MysteryList_SetItemGrayed(l, 1, FALSE);
  for (int i = 0; i < 63; i++) Step(l, 0);
  EXPECT_EQ(l->greyed[1], 1u);
  Step(l, 0);
  EXPECT_EQ(l->greyed[1], 0u);
  MysteryList_Delete(l);
}

TEST_F(MysteryScreen, ChoiceCancelGivesTheLastOption) {
  MysteryYesNoSetup s = {msg_, font_, queue_, {45, 46, 0}, 2, 0, 15, 13, 1};
  MysteryYesNo *c = MysteryYesNo_Create(&s, 0);
  for (int i = 0; i < 3; i++) {  // the list's opening wait
    Input(0);
    EXPECT_EQ(MysteryYesNo_Update(c), -1);
  }
  Input(KEY_B);
  EXPECT_EQ(MysteryYesNo_Update(c), 1);
  MysteryYesNo_Delete(c);
  c = MysteryYesNo_Create(&s, 0);
  for (int i = 0; i < 3; i++) Input(0), MysteryYesNo_Update(c);
  Input(KEY_A);
  EXPECT_EQ(MysteryYesNo_Update(c), 0);
  MysteryYesNo_Delete(c);
}

TEST_F(MysteryScreen, MessageWindowModes) {
  MysteryMsgWin *m = MysteryMsgWin_Create(0, 15, queue_, font_, 0);
  EXPECT_EQ(m->mode, (u32)MYSTERY_MSG_IDLE);
  // With the wait icon: done once the text is transferred, the icon kept.
  MysteryMsgWin_Print(m, msg_, 36, MYSTERY_MSG_WAIT_ICON);
  EXPECT_FALSE(MysteryMsgWin_IsDone(m));
  ASSERT_NE(m->waitIcon, nullptr);
  Print();
  MysteryMsgWin_Update(m);
  EXPECT_TRUE(MysteryMsgWin_IsDone(m));
  for (int i = 0; i < 5; i++) MysteryMsgWin_Update(m);
  EXPECT_NE(m->waitIcon, nullptr);
  // The next print ends the wait; a streamed one is done when it has run out.
  MysteryMsgWin_Print(m, msg_, 13, MYSTERY_MSG_STREAM);
  EXPECT_EQ(m->waitIcon, nullptr);
  EXPECT_EQ(m->mode, (u32)MYSTERY_MSG_STREAM);
  int frames = 0;
  while (!MysteryMsgWin_IsDone(m) && frames < 600) {
    Input(0);
    MysteryMsgWin_Update(m);
    frames++;
  }
  EXPECT_TRUE(MysteryMsgWin_IsDone(m));
  EXPECT_GT(frames, 1);
  // A print mode past the three prints nothing and is not done.
  MysteryMsgWin_Print(m, msg_, 13, 5);
  EXPECT_FALSE(MysteryMsgWin_IsDone(m));
  MysteryMsgWin_Delete(m);
}

TEST_F(MysteryScreen, TheWindowsStreamLivesOnTheWindowsHeap) {
  constexpr HeapID kHeap = 190;
  QJL_HeapCreateChild(0, kHeap, 0x10000);
  const u16 before = QJL_HeapGetAllocationCount(kHeap);
  MysteryMsgWin *m = MysteryMsgWin_CreateSmall(0, 15, queue_, font_, kHeap);
  const u16 created = QJL_HeapGetAllocationCount(kHeap);
  const u16 zero = QJL_HeapGetAllocationCount(0);
  MysteryMsgWin_Print(m, msg_, 43, MYSTERY_MSG_STREAM);
  EXPECT_GT(QJL_HeapGetAllocationCount(kHeap), created);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), zero);
  MysteryMsgWin_Delete(m);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), before);
  QJL_HeapDelete(kHeap);
}

TEST_F(MysteryScreen, ASpriteTextPrintsAndClears) {
  BmpOam *sprites = BmpOam_Init(0, MysteryGraphic_GetClactUnit(graphic_));
  const MysteryOamTextPos pos = {40, 60, {0, 0}, 1, 2};
  MysteryOamText *t = MysteryOamText_Create(&pos, 8, 2, 0, 0, 0, sprites, queue_, 0);
  ASSERT_NE(t->actor, nullptr);
  EXPECT_TRUE(MysteryOamText_Update(t));
  MysteryOamText_SetAlign(t, 0, 0, MYSTERY_ALIGN_CENTRE);
  MysteryOamText_Print(t, msg_, 13, font_);
  Print();
  EXPECT_TRUE(MysteryOamText_Update(t));
  const std::vector<u8> printed = Pixels(t->bitmap);
  EXPECT_NE(printed, std::vector<u8>(printed.size(), 0));
  MysteryOamText_Clear(t);
  EXPECT_EQ(Pixels(t->bitmap), std::vector<u8>(printed.size(), 0));
  MysteryOamText_Delete(t);
  BmpOam_Exit(sprites);
}

TEST_F(MysteryScreen, APaletteFadeTakesItsTwoLinesFromTheFile) {
  MysteryPalFade f;
  MysteryPalFade_Init(&f, 33, 0, 2, 3, 0);
  for (u16 i = 0; i < 16; i++) {
    EXPECT_EQ(f.near_[i], (u16)((32 + i) * 0x21 + 1));
    EXPECT_EQ(f.far_[i], (u16)((48 + i) * 0x21 + 1));
  }
  MysteryPalFade_Update(&f, MYSTERY_PAL_DEST_MAIN_OBJ, 2, 0);
  EXPECT_EQ(0, std::memcmp(f.current, f.near_, sizeof f.current));
  // A file that is not there leaves the fade black.
  MysteryPalFade_Init(&f, 33, 30, 0, 1, 0);
  for (u16 c : f.near_) EXPECT_EQ(c, 0u);
}

TEST_F(MysteryScreen, ThreeDStartsAndEndsOnTheGraphicsSetUp) {
  MysteryGraphic_Start3D(graphic_);
  EXPECT_TRUE(graphic_->active3D);
  EXPECT_NE(graphic_->camera, nullptr);
  MysteryGraphic_BeginFrame3D(graphic_);
  MysteryGraphic_EndFrame3D(graphic_);
  MysteryGraphic_End3D(graphic_);
  EXPECT_FALSE(graphic_->active3D);
  EXPECT_EQ(graphic_->camera, nullptr);
}

}  // namespace
