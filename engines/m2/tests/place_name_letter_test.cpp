// The place-name banner's letters: the mover's and the swing's steps, the
// bounce of each kind past its target, and the letters on the kit's
// archive 83: the name panel's printing, the frame's season icon, the
// slides and a repeated request.
#include <algorithm>
#include <cstring>

#include "fx/fx_trig.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "kit_field_fixture.h"

#include "m2/bmp_oam.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/print_queue.h"
#include "m2/place_name_letter.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

namespace place_name_letter_test {

using namespace QZ_NS;

class PlaceNameMotion : public m2test::M2Test {};

TEST_F(PlaceNameMotion, TheMoverStepsFromItsStartAndHoldsTheTarget) {
  struct Case {
    s16 start, duration;
    std::vector<s16> ys;  // y after each update
    u32 doneAt;           // the update that reports done
  } cases[] = {
      {0, 4, {-24, -16, -8, 0, 0}, 5},
      {2, 4, {-8, 0, 0}, 3},  // a late start skips the first steps
      {4, 4, {0}, 1},         // already at the end: the target at once
      {0, 0, {0}, 1},         // no duration: no division
  };
  for (const Case &c : cases) {
    PlaceNameMover m;
    PlaceNameMover_Init(&m, 0, -32, 0, 0, c.start, c.duration);
    EXPECT_EQ(m.y, -32);
    for (u32 i = 0; i < c.ys.size(); i++) {
      const BOOL done = PlaceNameMover_Update(&m);
      EXPECT_EQ(m.y, c.ys[i]) << "start " << c.start << " update " << i + 1;
      EXPECT_EQ(done, i + 1 == c.doneAt) << "start " << c.start << " update " << i + 1;
    }
  }
}

TEST_F(PlaceNameMotion, TheSwingTurnsFromItsStartTowardsItsEndAngle) {
  // Starting at 3 of 5: the first step is already 4/5 of the way.
  PlaceNameSwing s;
  PlaceNameSwing_Init(&s, 0, 0x7FFF, 3, 5, 10, 20, 0, 8, 1);
  EXPECT_EQ(s.value, FX_SinIdx(0));
  EXPECT_FALSE(PlaceNameSwing_Update(&s));
  EXPECT_EQ(s.value, FX_SinIdx(0x7FFF * 4 / 5));
  EXPECT_FALSE(PlaceNameSwing_Update(&s));
  EXPECT_EQ(s.value, FX_SinIdx(0x7FFF));
  EXPECT_TRUE(PlaceNameSwing_Update(&s));
  s16 x, y;
  PlaceNameSwing_GetPos(&s, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20 + ((8 * FX_SinIdx(0x7FFF)) >> 12));
  // Direction 0 goes the other way about the circle.
  PlaceNameSwing_Init(&s, 0x1000, 0x3000, 0, 2, 0, 0, 0, 0, 0);
  PlaceNameSwing_Update(&s);
  EXPECT_EQ(s.value, FX_SinIdx(0x1000 - (0xFFFF - 0x3000 + 0x1000) / 2));
}

TEST_F(PlaceNameMotion, EachKindBouncesThreePixelsPastItsTarget) {
  struct Case {
    s32 fromY;
    s16 amp;
  } cases[] = {{-32, -3}, {32, 3}};  // the name panel from above, the frame from below
  for (const Case &c : cases) {
    PlaceNameAnimParam p{};
    p.fromY = c.fromY;
    p.swingTo = 0x7FFF;
    p.ampY = c.amp;
    p.direction = 1;
    p.moverStart = 1;
    p.moverDuration = 6;
    p.swingStart = 0;
    p.swingDuration = 2;  // its first step is the quarter turn
    PlaceNameAnim a;
    PlaceNameAnim_Init(&a, &p);
    s16 lo = 0, hi = 0, x, y;
    u32 frames = 0;
    while (!PlaceNameAnim_Update(&a) && frames < 100) {
      PlaceNameAnim_GetPos(&a, &x, &y);
      if (a.phase) lo = std::min(lo, y), hi = std::max(hi, y);
      EXPECT_EQ(x, 0);
      frames++;
    }
    // Up by 3 for the name panel; the frame's sine just short of 1 shifts
    // down to the pixel below.
    EXPECT_EQ(c.amp < 0 ? lo : hi, (c.amp * FX_SinIdx(0x3FFF)) >> 12);
    if (c.amp < 0) {
      EXPECT_EQ(lo, -3);
    }
    EXPECT_GE(std::abs(c.amp < 0 ? lo : hi), 2);
    EXPECT_EQ(c.amp < 0 ? hi : lo, 0) << "the bounce is only on the far side";
    // 6 mover steps, 3 swing steps, then the one that finishes.
    EXPECT_EQ(frames, 9u);
    PlaceNameAnim_GetPos(&a, &x, &y);
    EXPECT_EQ(y, (c.amp * FX_SinIdx(0x7FFF)) >> 12) << "it settles where the half turn ends";
  }
}

// The letters on the kit's archives, with a cell-actor system of their own.
class PlaceNameLetters : public m2test::KitFieldTest {
 protected:
  static constexpr HeapID kHeap = 7;
  void SetUp() override {
    KitFieldTest::SetUp();
    for (const char *a : {"a/0/8/3", "a/0/5/0", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks_);
    ClActSysSetup s = {0, 0, 0, 192, 0, 32, 0, 32, 4, 32, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks_, kHeap);
    unit_ = ClActUnit_Create(32, 1, kHeap);
    arc_ = QJL_ArcSysCreateFileHandle(PLACE_NAME_ARC, kHeap);
    pltt_ = ClActSys_LoadPlttRange(arc_, 9, CLACT_VRAM_MAIN, 128, 0, 1, kHeap);
    chars_ = ClActSys_LoadChars(arc_, 8, FALSE, CLACT_VRAM_MAIN, kHeap);
    cells_ = ClActSys_LoadCellAnims(arc_, 7, 6, kHeap);
    ASSERT_GE(pltt_, 0);
    ASSERT_GE(chars_, 0);
    ASSERT_GE(cells_, 0);
    bmp_ = BmpOam_Init(kHeap, unit_);
    queue_ = PrintQueue_CreateDefault(kHeap);
    PrintQueue_SetQueueAlways(queue_, TRUE);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, kHeap);
    name_ = QJL_StrBufCreate(29, kHeap);
    const u16 text[] = {0x41, 0x42, 0xFFFF};
    QJL_StrBufLoadString(name_, text);
  }
  void TearDown() override {
    for (PlaceNameLetter *l : letters_) PlaceNameLetter_Delete(l);
    QJL_StrBufFree(name_);
    QJL_FontFree(font_);
    PrintQueue_Free(queue_);
    BmpOam_Exit(bmp_);
    ClActSys_FreeCellAnims((u32)cells_);
    ClActSys_FreeChars((u32)chars_);
    ClActSys_FreePltt((u32)pltt_);
    QJL_ArcToolFree(arc_);
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    KitFieldTest::TearDown();
  }
  PlaceNameLetter *Text() {
    const PlaceNameTextSetup s{bmp_, (u32)pltt_, queue_};
    letters_.push_back(PlaceNameLetter_Create(kHeap, PLACE_NAME_TEXT, &s, unit_, arc_, 0, (u32)pltt_, (u32)chars_,
                                              (u32)cells_));
    return letters_.back();
  }
  PlaceNameLetter *Frame() {
    const PlaceNameFrameSetup s{(u32)pltt_, (u32)chars_, (u32)cells_};
    letters_.push_back(PlaceNameLetter_Create(kHeap, PLACE_NAME_FRAME, &s, unit_, arc_, 0, (u32)pltt_, (u32)chars_,
                                              (u32)cells_));
    return letters_.back();
  }
  // Updates until finished; the number of updates.
  static u32 Run(PlaceNameLetter *l, u32 limit = 200) {
    u32 n = 0;
    while (!PlaceNameLetter_IsFinished(l) && n < limit) PlaceNameLetter_Update(l), n++;
    return n;
  }
  static s16 Y(ClActor *a) {
    s16 x, y;
    ClActor_GetPos(a, &x, &y);
    return y;
  }
  QJL_BGSysVRAMBanks banks_ = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  ClActUnit *unit_ = nullptr;
  QJL_ArcTool *arc_ = nullptr;
  s32 pltt_ = -1, chars_ = -1, cells_ = -1;
  BmpOam *bmp_ = nullptr;
  PrintQueue *queue_ = nullptr;
  QJL_Font *font_ = nullptr;
  QJL_StrBuf *name_ = nullptr;
  std::vector<PlaceNameLetter *> letters_;
};

TEST_F(PlaceNameLetters, TheWindowsAreHiddenObjWindowShapesOfTheirKind) {
  PlaceNameLetter *t = Text(), *f = Frame();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(f, nullptr);
  for (PlaceNameLetter *l : {t, f}) {
    ASSERT_NE(l->window, nullptr);
    EXPECT_EQ(ClActor_GetObjMode(l->window), (u32)GX_OAM_MODE_OBJWND);
    EXPECT_FALSE(ClActor_IsVisible(l->window));
    EXPECT_TRUE(PlaceNameLetter_IsFinished(l));
  }
  EXPECT_EQ(ClActor_GetSequence(t->window), 0);
  EXPECT_EQ(ClActor_GetSequence(f->window), 1);
  auto *text = (PlaceNameText *)t->work;
  EXPECT_NE(text->icon, nullptr);
  EXPECT_NE(text->bmpActor, nullptr);
  EXPECT_FALSE(BmpOam_ActorGetDrawEnable(text->bmpActor));
}

TEST_F(PlaceNameLetters, TheNamePanelPrintsOverSixFramesAndWaitsForTheQueue) {
  PlaceNameLetter *t = Text();
  auto *text = (PlaceNameText *)t->work;
  // Zone 14's icon is 14: characters file 16, four characters of 0x66.
  const PlaceNameTextParam p{font_, 14, name_};
  PlaceNameLetter_SetParam(t, &p);
  EXPECT_EQ(t->state, (u32)PLACE_NAME_LETTER_SETUP);
  for (int i = 0; i < 10; i++) PlaceNameLetter_Update(t);
  EXPECT_EQ(t->step, 2u) << "held while the queue has the name";
  EXPECT_FALSE(PlaceNameLetter_IsFinished(t));
  while (PrintQueue_IsBitmapPending(queue_, text->bitmap)) PrintQueue_Main(queue_);
  EXPECT_EQ(Run(t), 4u);  // steps 2 to 5
  EXPECT_EQ(text->iconNumber, 14);
  const u8 *icon = s_HW_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)text->iconChars, FALSE);
  EXPECT_EQ(icon[0], 0x66);
  // Something was printed into the bitmap.
  const u8 *px = text->bitmap->pixels;
  EXPECT_TRUE(std::any_of(px, px + 25 * 2 * 32, [](u8 b) { return b != 0; }));
}

TEST_F(PlaceNameLetters, TheFramePicksTheSeasonIconAtOnce) {
  PlaceNameLetter *f = Frame();
  const PlaceNameFrameParam p{3};
  PlaceNameLetter_SetParam(f, &p);
  EXPECT_EQ(Run(f), 1u);
  EXPECT_EQ(ClActor_GetSequence(((PlaceNameFrame *)f->work)->icon), 5);
}

TEST_F(PlaceNameLetters, SlidesMoveTheActorsInAndOutAndARepeatedRequestIsIgnored) {
  PlaceNameLetter *f = Frame();
  auto *frame = (PlaceNameFrame *)f->work;
  PlaceNameLetter_SlideIn(f, 1, 10);
  PlaceNameLetter_Update(f);
  EXPECT_TRUE(ClActor_IsVisible(f->window));
  EXPECT_TRUE(ClActor_IsVisible(frame->icon));
  PlaceNameLetter_Update(f);
  const u32 step = f->step;
  const s16 y = frame->y;
  PlaceNameLetter_SlideIn(f, 1, 10);  // already sliding in
  EXPECT_EQ(f->step, step);
  EXPECT_EQ(frame->y, y);
  Run(f);
  // The frame window at position 1, its icon at position 3, both offset alike.
  EXPECT_EQ(Y(f->window), PLACE_NAME_LETTER_POSITIONS[1][1] + frame->y);
  EXPECT_EQ(Y(frame->icon), PLACE_NAME_LETTER_POSITIONS[3][1] + frame->y);
  EXPECT_LE(std::abs(frame->y), 1);
  PlaceNameLetter_SlideOut(f, 0, 12);
  EXPECT_EQ(Run(f), 15u);  // the start, 13 mover steps, one to finish
  EXPECT_EQ(frame->y, PLACE_NAME_LETTER_SLIDE_OUTS[PLACE_NAME_FRAME].toY);
  EXPECT_FALSE(ClActor_IsVisible(f->window));
  EXPECT_FALSE(ClActor_IsVisible(frame->icon));
}

TEST_F(PlaceNameLetters, HideStopsTheNamePanelsDrawingAtOnce) {
  PlaceNameLetter *t = Text();
  auto *text = (PlaceNameText *)t->work;
  PlaceNameLetter_SlideIn(t, 1, 10);
  PlaceNameLetter_Update(t);
  EXPECT_TRUE(BmpOam_ActorGetDrawEnable(text->bmpActor));
  EXPECT_EQ(Y(t->window), PLACE_NAME_LETTER_POSITIONS[4][1] + text->y);
  PlaceNameLetter_Hide(t);
  EXPECT_EQ(Run(t), 1u);
  EXPECT_FALSE(BmpOam_ActorGetDrawEnable(text->bmpActor));
  EXPECT_FALSE(ClActor_IsVisible(t->window));
  EXPECT_FALSE(ClActor_IsVisible(text->icon));
}

} // namespace place_name_letter_test
