// Sentence drawing: number words as icons at the word's place on the
// layer's screen, icons following the layer's scroll, the print-end report,
// a copy to another window and a slot never drawn.
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_vram.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/qms_draw.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {
// A test sentence: type, id, then two words; 0xFFFF empty, bit 15 a number.
struct FakeSentence {
  // Passed to the drawing code as a QMSData pointer. That works only because the wrapped functions
  // below, which read it, cast it back to this layout.
  u16 type, id, words[2];
};
QJL_StrBuf *Text(const std::vector<u16> &chars, HeapID heap) {
  QJL_StrBuf *b = QJL_StrBufCreate((u32)chars.size() + 2, heap);
  for (u16 c : chars) QJL_StrBufAppend(b, c);
  return b;
}
}  // namespace

// The linker's wrap option sends calls of these functions to the __wrap_ versions, while the
// __real_ names still reach the game's own code.
extern "C" QJL_StrBuf *__real__ZN3kav25QMSData_GetSentenceStringEPKNS_7QMSDataEt(const QMSData *, HeapID);
extern "C" QJL_StrBuf *__real__ZN3kav25QMSData_ToStringWithWordsEPKNS_7QMSDataEtj(const QMSData *, HeapID, u32);
extern "C" s32 __real__ZN3kav20QMSData_GetWordIndexEPKNS_7QMSDataEj(const QMSData *, u32);
extern "C" BOOL __real__ZN3kav20QMSData_IsWordNumberEPKNS_7QMSDataEj(const QMSData *, u32);
namespace {
// While this is false the wrappers pass each call on, so other tests in the same program get the
// real sentences.
bool gFake = false;       // on while a sentence case runs
// Counts the final A as well: 4 gives HHHA, 20 gives nineteen H and an A.
u32 gExpandedLength = 4;  // 'H's and an 'A' of the expanded text
}

// "HH<word 0>A<word 1>", and the expanded text "HHHA".
extern "C" QJL_StrBuf *__wrap__ZN3kav25QMSData_GetSentenceStringEPKNS_7QMSDataEt(const QMSData *q, HeapID heap) {
  if (!gFake) return __real__ZN3kav25QMSData_GetSentenceStringEPKNS_7QMSDataEt(q, heap);
  // Each word place is a control sequence: the command mark, its code, the number of arguments (1)
  // and the argument, which is the word's index.
  return Text({'H', 'H', CHAR_CMD, 0x0100, 1, 0, 'A', CHAR_CMD, 0x0100, 1, 1}, heap);
}
extern "C" QJL_StrBuf *__wrap__ZN3kav25QMSData_ToStringWithWordsEPKNS_7QMSDataEtj(const QMSData *q, HeapID heap,
                                                                                  u32 n) {
  if (!gFake) return __real__ZN3kav25QMSData_ToStringWithWordsEPKNS_7QMSDataEtj(q, heap, n);
  std::vector<u16> t(gExpandedLength - 1, 'H');
  t.push_back('A');
  return Text(t, heap);
}
extern "C" s32 __wrap__ZN3kav20QMSData_GetWordIndexEPKNS_7QMSDataEj(const QMSData *q, u32 i) {
  if (!gFake) return __real__ZN3kav20QMSData_GetWordIndexEPKNS_7QMSDataEj(q, i);
  const u16 w = ((const FakeSentence *)q)->words[i & 1];
  // An empty word gives -1. Otherwise the mask drops the number bit, so 0x8003 gives 3.
  return w == 0xFFFF ? -1 : w & 0x7FF;
}
extern "C" BOOL __wrap__ZN3kav20QMSData_IsWordNumberEPKNS_7QMSDataEj(const QMSData *q, u32 i) {
  if (!gFake) return __real__ZN3kav20QMSData_IsWordNumberEPKNS_7QMSDataEj(q, i);
  const u16 w = ((const FakeSentence *)q)->words[i & 1];
  // 0xFFFF also has bit 15 set, so the empty word has to be ruled out before the bit is tested.
  return w != 0xFFFF && (w & 0x8000);
}

namespace {

class Sentence : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::QuietInput();
    gFake = true;
    gExpandedLength = 4;
    using namespace romfix;
    // Only the members given content below are used by the drawing code here. The rest stay empty
    // and just keep the numbering.
    std::vector<Bytes> icons(47);
    icons[1] = G2dFile({G2dPltt(3, std::vector<u16>(80, 0x7FFF))});
    for (u32 m : {44u, 45u, 46u}) icons[m] = G2dFile({G2dChar(1, 2, 3, Bytes(64, 0x11))});
    for (u32 m : {32u, 33u, 34u}) icons[m] = G2dFile({G2dCebk({{0, {{{0x00, 0x0000, 0x0000}}}}})});
    // Four sequences, because a number's icon plays the sequence one below its value: number 3
    // needs sequence 2.
    std::vector<G2dSequence> seqs(4, G2dSequence{2, 0, {{0, 4}}});
    for (u32 m : {39u, 40u}) icons[m] = G2dFile({G2dAbnk(seqs)});
    icons[38] = G2dFile({G2dChar(1, 2, 3, Bytes(64, 0x11)), G2dAbnk(seqs)});
    std::filesystem::create_directories("a/0/4");
    std::filesystem::create_directories("a/0/2");
    ASSERT_TRUE(WriteFile("a/0/4/2", Varc(icons)));
    std::filesystem::copy_file(m2test::Kit("/game/KXCO/a/0/2/3"), "a/0/2/3");
    static const char *paths[43];
    // Archive 42 is the icon archive written above and 23 the font that QJL_FontCreate opens
    // below. The other entries are only a filler path. The array is static, so it outlives SetUp.
    for (u32 i = 0; i < 43; i++) paths[i] = i == 42 ? "a/0/4/2" : i == 23 ? "a/0/2/3" : "a/0/0/0";
    QJL_ArcSysInit(paths, 43);
    m2test::TextLayerZero();
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, GX_VRAM_F, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    ClActSysSetup s = {0, 0, 0, 192, 0, 16, 0, 16, 4, 4, 4, 4, 0, 0, 0};
    ClActSys_Create(&s, &banks, 0);
    unit_ = ClActUnit_Create(8, 0, 0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    // Keeps each text in the queue until Drain runs it, so a test can look at the state between
    // printing and finishing.
    PrintQueue_SetQueueAlways(queue_, TRUE);
    draw_ = QMSDraw_Create(unit_, 0, queue_, font_, 3, 2, 0);
    // The windows lie at column 2, row 3 and column 4, row 10, each 20 by 4 tiles. The icon
    // positions and the distance in the copy test follow from these numbers.
    a_ = BmpWin_CreateDynamic(0, 2, 3, 20, 4, 0, TRUE);
    b_ = BmpWin_CreateDynamic(0, 4, 10, 20, 4, 0, TRUE);
  }
  // Goes backwards through SetUp: the windows before their allocator, and the drawing before the
  // queue, font and actor unit it was given.
  void TearDown() override {
    BmpWin_Free(a_);
    BmpWin_Free(b_);
    QMSDraw_Delete(draw_);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    gFake = false;
    M2Test::TearDown();
  }
  void Drain() {
    while (!PrintQueue_IsEmpty(queue_)) PrintQueue_Main(queue_);
  }
  static void Pos(const ClActor *a, s16 *x, s16 *y) { ClActor_GetSurfacePos(a, x, y, 0); }
  ClActUnit *unit_ = nullptr;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  QMSDraw *draw_ = nullptr;
  BmpWin *a_ = nullptr, *b_ = nullptr;
};

TEST_F(Sentence, NumberWordIsAnIconThatFollowsTheScroll) {
  const FakeSentence q = {0, 0, {0x8003, 0xFFFF}};
  // Print only queues the text. The end is reported by the first QMSDraw_Main after the queue has
  // run empty, and that call also shows the icons.
  QMSDraw_Print(draw_, a_, (const QMSData *)&q, 0);
  EXPECT_FALSE(QMSDraw_IsPrintEnd(draw_));
  QMSDraw_Main(draw_);
  EXPECT_FALSE(QMSDraw_IsPrintEnd(draw_)) << "the text is still queued";
  ClActor *icon = draw_->slots[0].icons[0];
  EXPECT_FALSE(ClActor_IsVisible(icon)) << "icons wait for the text";
  Drain();
  QMSDraw_Main(draw_);
  EXPECT_TRUE(QMSDraw_IsPrintEnd(draw_));
  EXPECT_TRUE(ClActor_IsVisible(icon));
  EXPECT_FALSE(ClActor_IsVisible(draw_->slots[0].icons[1])) << "an empty word has no icon";
  s16 x, y;
  Pos(icon, &x, &y);
  // The two H are 12 pixels wide together and the window starts at 2 * 8 = 16, so the icon stands
  // at 28. Its height is the window's row, 3 * 8 = 24.
  EXPECT_EQ(x, 12 + 2 * 8) << "after \"HH\" in a window at column 2";
  EXPECT_EQ(y, 3 * 8);
  EXPECT_EQ(ClActor_GetSequence(icon), 2) << "number 3";
  // The scroll is applied by QMSDraw_Main, so the icon moves only on the call after the layer
  // does: from 28 to 20.
  QMSDraw_SetFollowScroll(draw_, TRUE);
  QJL_BGSysMoveBG(0, 0, 8);
  QMSDraw_Main(draw_);
  Pos(icon, &x, &y);
  EXPECT_EQ(x, 12 + 2 * 8 - 8) << "the layer scrolled 8 right: the icon 8 left";
  QMSDraw_SetIconVisible(draw_, 0, FALSE);
  // Main runs once more after the hiding, which shows that it does not bring the icon back.
  QMSDraw_Main(draw_);
  EXPECT_FALSE(ClActor_IsVisible(icon));
  QMSDraw_Clear(draw_, 0, TRUE);
  EXPECT_FALSE(QMSDraw_IsDrawn(draw_, 0));
  EXPECT_EQ(draw_->slots[0].iconUsed[0], 0);
}

TEST_F(Sentence, AnEmptyWordIsABlankBoxOverTheText) {
  // The text printed at once, then the box filled over where the word goes.
  PrintQueue_SetQueueAlways(queue_, FALSE);
  // At 6 pixels for an H, the nineteen of them reach to pixel 114, past the box's end at 19 + 84 =
  // 103. The letters therefore lie under the whole box, and a box that was not filled would be
  // seen.
  gExpandedLength = 20;
  QMSDraw_SetBackColor(draw_, 9);
  // Word 0 is an ordinary word, so it needs no icon. Word 1 is empty, and its place after HHA is
  // the one that is blanked.
  const FakeSentence q = {0, 0, {0x0005, 0xFFFF}};
  QMSDraw_Print(draw_, a_, (const QMSData *)&q, 0);
  // The pixels can be read only once nothing is left to print.
  ASSERT_TRUE(PrintQueue_IsEmpty(queue_));
  u32 inside = 0, text = 0;
  // Looks at the upper 16 lines over the window's width of 20 * 8 = 160 pixels. Inside the box
  // each pixel must have the back colour 9. Left of it at least one must differ. What lies right
  // of the box is not judged.
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 160; x++) {
      const u32 p = m2test::Pixel(a_->bitmap, x, y);
      if (x >= 19 && x < 19 + 84) inside += p != 9;
      else if (x < 19) text += p != 9;
    }
  EXPECT_EQ(inside, 0u) << "84 x 16 of the back colour after \"HHA\"";
  EXPECT_GT(text, 0u) << "the text before the box is drawn";
  EXPECT_FALSE(draw_->slots[0].iconUsed[0]) << "a plain word is text";
}

TEST_F(Sentence, CopyMovesIconsByTheWindowsDistance) {
  // The first word is empty and the second is number 1, so the icon in use is icons[1], placed
  // after HHA at 19 pixels.
  const FakeSentence q = {0, 0, {0xFFFF, 0x8001}};
  QMSDraw_Print(draw_, a_, (const QMSData *)&q, 0);
  Drain();
  QMSDraw_Main(draw_);
  // Slot 1 has not been printed yet, so the call is ignored. The icon copied into it later is
  // therefore visible.
  QMSDraw_SetIconVisible(draw_, 1, FALSE);
  EXPECT_EQ(draw_->slots[1].flags, QMSDRAW_ICONS) << "a slot never drawn keeps its flags";
  // Copy draws into the window the target slot already has. Print would normally set it, so the
  // test fills it in by hand.
  draw_->slots[1].window = b_;
  QMSDraw_Copy(draw_, 0, 1);
  s16 x0, y0, x1, y1;
  Pos(draw_->slots[0].icons[1], &x0, &y0);
  Pos(draw_->slots[1].icons[1], &x1, &y1);
  EXPECT_EQ(x0, 19 + 16) << "after \"HHA\"";
  // Two columns and seven rows lie between the windows: 2 * 8 = 16 and 7 * 8 = 56 pixels.
  EXPECT_EQ(x1 - x0, 16);
  EXPECT_EQ(y1 - y0, 56);
  EXPECT_TRUE(ClActor_IsVisible(draw_->slots[1].icons[1]));
  EXPECT_TRUE(QMSDraw_IsDrawn(draw_, 1));
  // 20 * 4 tiles of 32 bytes each, the whole bitmap at 4 bits a pixel.
  EXPECT_EQ(std::memcmp(a_->bitmap->pixels, b_->bitmap->pixels, 20 * 4 * 32), 0);
}

}  // namespace
