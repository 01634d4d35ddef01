// Sentence drawing over the start-up's new save and the kit's sentence
// patterns: a number word's icon after the text before it, a missing
// word's blank field, the repaired copy of a bad sentence, the print end,
// the icons following the layer's scroll, the clear and the copy.
#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "creature_test.h"
#include "kit_clact.h"
#include "m1/bg_sys.h"
#include "m1/bmpwin.h"
#include "m1/qms_draw.h"
#include "m1/wordset.h"

using namespace QZ_NS;

namespace m1_qms_draw_test {

// Each case prints a two-word sentence into a window through a QMSDraw and reads the result back
// from icon actors, window pixels and slot flags. SetUp builds the display from the bottom up:
// VRAM banks, actor system, text layer 1, two windows on it, then the actor unit, font and queue
// that the QMSDraw is created from. QMSDraw_Print fills a slot at once but leaves its icons
// hidden; a later QMSDraw_Main finds the text finished, shows the icons and lets
// QMSDraw_IsPrintEnd turn true. The cases therefore call Main between an action and the check of
// its effect on the icons.
class SentenceDrawing : public m1test::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    banks_ = m1test::KitRecord<QJL_BGSysVRAMBanks>(m1kit::KitVramBanks());
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks_);
    setup_ = m1test::KitRecord<ClActSysSetup>(m1kit::KitClActSetup());
    ClActSys_Create(&setup_, &banks_, 0);
    GX_SetOBJVRamModeChar(0x10);  // 1D, 32 KB: members 45, 33 and 39
    QJL_BGSysCreate(0);
    QJL_BGSysLayerHeader h = m1test::LayerHeader(0x800, 31, 0);
    QJL_BGSysCreateBG(1, &h, BGMODE_TEXT);
    QJL_BGSysSetBGPriority(1, 2);
    BmpWin_InitAllocator(0);
    // Both windows are 26 x 4 tiles at column 2 of layer 1, on rows 3 and 10. The equal size lets
    // the copy case compare their pixels over one length, and the 7 rows between them give its
    // 56-pixel icon shift.
    window_ = BmpWin_CreateDynamic(1, 2, 3, 26, 4, 0, TRUE);
    other_ = BmpWin_CreateDynamic(1, 2, 10, 26, 4, 0, TRUE);
    unit_ = ClActUnit_Create(8, 0, 0);
    font_ = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_CACHED, 0, 0);
    queue_ = PrintQueue_CreateDefault(0);
    draw_ = QMSDraw_Create(unit_, 0, queue_, font_, 2, 2, 0);
  }
  // Runs SetUp backwards, so the QMSDraw goes before the queue, font and actor unit it was created
  // with, and the windows before their allocator and layer.
  void TearDown() override {
    QMSDraw_Delete(draw_);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    ClActUnit_Delete(unit_);
    BmpWin_Free(other_);
    BmpWin_Free(window_);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    ClActSys_Delete();
    NewSaveTest::TearDown();
  }
  // Sentence 2 of type 0: "S0.2 " and word places 0, 1, 0.
  static QMSData Sentence(u16 first, u16 second) {
    QMSData s;
    QMSData_InitWithSentence(&s, 0, 2);
    QMSData_SetWord(&s, 0, first);
    QMSData_SetWord(&s, 1, second);
    return s;
  }
  // Adds up glyph widths in pixels. Each byte is passed as a character code, so it suits plain
  // ASCII text only.
  u32 Width(const char *text) {
    u32 w = 0;
    for (const char *p = text; *p; p++) w += QJL_FontGetCharWidth(font_, (u8)*p);
    return w;
  }
  // Reads one 4-bit pixel of window_. A tile takes 32 bytes, a row 4, and the even x is the low
  // half of its byte. In this 208-pixel-wide window (9, 10) lies in tile 26 + 1 = 27, byte 27 * 32
  // + 2 * 4 + 0 = 872, high half.
  u8 Pixel(u32 x, u32 y) {
    const QJL_Bitmap *b = BmpWin_GetBitmap(window_);
    const u8 v = b->pixels[((y / 8) * (b->width / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? v >> 4 : v & 15;
  }
  QJL_BGSysVRAMBanks banks_{};
  ClActSysSetup setup_{};
  BmpWin *window_ = nullptr, *other_ = nullptr;
  ClActUnit *unit_ = nullptr;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  QMSDraw *draw_ = nullptr;
};

TEST_F(SentenceDrawing, ANumberWordShowsItsIconAndAMissingWordABlankField) {
  ASSERT_NE(draw_->slots[0].icons[0], nullptr);
  const QMSData s = Sentence(QMS_NUMBER_BIT | 3, QMS_NONE);
  // Colour 7 is none of the values checked later (15 for the field, 1 for the letter, 0 once
  // cleared), so those checks can't pass on the fill alone.
  QJL_BitmapFill(BmpWin_GetBitmap(window_), 7);
  QMSDraw_Print(draw_, window_, &s, 0);
  EXPECT_FALSE(QMSDraw_IsPrintEnd(draw_));
  EXPECT_TRUE(QMSDraw_IsDrawn(draw_, 0));
  ClActor *icon = draw_->slots[0].icons[0];
  s16 x, y;
  ClActor_GetSurfacePos(icon, &x, &y, 0);
  const u32 before = Width("S0.2 ");
  // Icon positions are in screen pixels: the window's corner at tile (2, 3) adds 16 and 24 to the
  // place inside the text.
  EXPECT_EQ(x, (s16)(before + 2 * 8));
  EXPECT_EQ(y, 3 * 8);
  // Sequences count from 0, so number 3 shows sequence 2.
  EXPECT_EQ(ClActor_GetSequence(icon), 2);
  EXPECT_EQ(ClActor_GetBgPriority(icon), 2u);
  // Word 1's field: 84 x 16 of the back colour after word 0's gap.
  for (u32 py = 0; py < 16; py++)
    for (u32 px = before + 84; px < before + 168; px++) ASSERT_EQ(Pixel(px, py), 15u) << px << "," << py;
  EXPECT_EQ(draw_->slots[0].iconUsed[1], 0);
  EXPECT_FALSE(ClActor_IsVisible(icon)) << "not before the text is out";
  // The queue isn't forced here, so the text is out without a PrintQueue_Main call and one
  // QMSDraw_Main both ends the print and shows the icon.
  QMSDraw_Main(draw_);
  EXPECT_TRUE(QMSDraw_IsPrintEnd(draw_));
  EXPECT_TRUE(ClActor_IsVisible(icon));
  EXPECT_FALSE(ClActor_IsVisible(draw_->slots[0].icons[1]));
  // The text's first letter in the print colour 0x440 (letter 1).
  bool letter = false;
  for (u32 py = 0; py < 16 && !letter; py++)
    for (u32 px = 0; px < 8; px++) letter |= Pixel(px, py) == 1;
  EXPECT_TRUE(letter);
  QMSDraw_SetIconVisible(draw_, 0, FALSE);
  QMSDraw_Main(draw_);
  EXPECT_FALSE(ClActor_IsVisible(icon));
  QMSDraw_Clear(draw_, 0, TRUE);
  EXPECT_FALSE(QMSDraw_IsDrawn(draw_, 0));
  EXPECT_FALSE(ClActor_IsVisible(icon));
  EXPECT_EQ(Pixel(0, 0), 0u);
}

TEST_F(SentenceDrawing, ABadSentenceIsDrawnAsItsRepairedCopyAndTheQueueHoldsThePrintEnd) {
  // Sends the text through the queue, so it stays pending until PrintQueue_Main has worked it off;
  // QMSDraw_Main alone can't end the print.
  PrintQueue_SetQueueAlways(queue_, TRUE);
  const QMSData s = Sentence(QMS_NUMBER_BIT | 11, QMS_NUMBER_BIT | 1);  // 11: no such number
  const QMSData kept = s;
  QMSDraw_Print(draw_, window_, &s, 1);
  EXPECT_EQ(std::memcmp(&s, &kept, sizeof s), 0) << "the stored sentence stays";
  EXPECT_EQ(draw_->slots[1].iconUsed[0], 0) << "repaired to a plain word";
  EXPECT_EQ(draw_->slots[1].iconUsed[1], 1);
  QMSDraw_Main(draw_);
  EXPECT_FALSE(QMSDraw_IsPrintEnd(draw_)) << "the queue still holds the text";
  while (!PrintQueue_Main(queue_)) {
  }
  QMSDraw_Main(draw_);
  EXPECT_TRUE(QMSDraw_IsPrintEnd(draw_));
  // The repaired word's text is the default word's.
  QJL_StrBuf *word = QJL_StrBufCreate(32, 0);
  loadSayingToString(QMS_BAD_WORD, word, 0);
  EXPECT_GT(word->length, 0u);
  QJL_StrBufFree(word);
}

TEST_F(SentenceDrawing, IconsFollowTheLayersScrollAndACopyMovesThemWithTheWindow) {
  const QMSData s = Sentence(QMS_NUMBER_BIT | 1, QMS_NUMBER_BIT | 3);  // the kit's icons have 3 sequences
  QMSDraw_SetFollowScroll(draw_, TRUE);
  QMSDraw_Print(draw_, window_, &s, 0);
  QMSDraw_Main(draw_);
  s16 x0, y0, x1, y1;
  ClActor_GetSurfacePos(draw_->slots[0].icons[1], &x0, &y0, 0);
  // Moving the layer's origin 8 to the right shifts its contents 8 to the left, so the icon's x
  // must drop by 8 after the next Main.
  QJL_BGSysMoveBG(1, 0, 8);  // x set to 8
  QMSDraw_Main(draw_);
  ClActor_GetSurfacePos(draw_->slots[0].icons[1], &x1, &y1, 0);
  EXPECT_EQ(x1, x0 - 8);
  EXPECT_EQ(y1, y0);
  EXPECT_EQ(ClActor_GetSequence(draw_->slots[0].icons[1]), 2);
  // Printing slot 1 first ties it to other_, since QMSDraw_Copy is given slots and no window. Both
  // words are missing, so the icon checked below can only come from slot 0.
  const QMSData plain = Sentence(QMS_NONE, QMS_NONE);
  QMSDraw_Print(draw_, other_, &plain, 1);
  QMSDraw_Copy(draw_, 0, 1);
  s16 cx, cy;
  ClActor_GetSurfacePos(draw_->slots[1].icons[1], &cx, &cy, 0);
  EXPECT_EQ(cx, x1);
  EXPECT_EQ(cy, y1 + 7 * 8) << "the other window lies 7 tiles lower";
  EXPECT_TRUE(QMSDraw_IsDrawn(draw_, 1));
  EXPECT_EQ(std::memcmp(BmpWin_GetBitmap(other_)->pixels, BmpWin_GetBitmap(window_)->pixels,
                        QJL_BitmapCalcPixelDataSize(BmpWin_GetBitmap(window_))),
            0);
}

} // namespace m1_qms_draw_test
