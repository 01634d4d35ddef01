// Text printers: instant printers' pixels against the kit's glyphs placed
// by hand and their copy to VRAM, task printers' pace by speed, key and the
// host's text speed, waits with the scroll arrow, scrolling, pauses, colour
// and page codes, control codes cut short, and the slots.
#include <cstring>
#include <vector>

#include "host/speed.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/string.h"
#include "font_fixture.h"

using namespace QZ_NS;

namespace f_text_printer_test {

class TextPrinterTest : public ftest::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    savedSpeed_ = SIM_UISettingGet("textspeed");
    SIM_UISettingSet("textspeed", 0);
    Screen();
  }
  void TearDown() override {
    SIM_UISettingSet("textspeed", savedSpeed_);
    FontFixture::TearDown();
  }
  // A printer of font 1 at (0, 0) over `codes`; the string is the case's.
  u8 Print(const std::vector<u16> &codes, u32 speed) {
    text_ = Of(codes);
    return Text_AddPrinterWithParams(&window_, 1, text_, 0, 0, speed, nullptr);
  }
  // Frames run until the pixels change, at most `limit`; how many it took.
  u32 FramesToChange(u32 limit = 40) {
    const std::vector<u8> before = Pixels();
    for (u32 n = 1; n <= limit; n++) {
      PrintFrame();
      if (Pixels() != before) return n;
    }
    return 0;
  }
  const u16 *Map() const { return (const u16 *)Bg_GetTilemapBuffer(config_, 0); }
  static std::vector<u16> Join(std::initializer_list<std::vector<u16>> parts) {
    std::vector<u16> all;
    for (const auto &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  String *text_ = nullptr;
  int savedSpeed_ = 0;
};

TEST_F(TextPrinterTest, InstantPrintersDrawTheGlyphsAndCopyThemUnlessAsked) {
  const u8 *vram = (const u8 *)Bg_GetCharPtr(0) + 32 * window_.baseTile;
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  const std::vector<u16> hi = Codes("HI YOU"), two = Join({Codes("AB"), {0xE000}, Codes("C")});
  EXPECT_EQ(Print(hi, TEXT_SPEED_NO_TRANSFER), TEXT_PRINTER_NONE);
  String_Free(text_);
  EXPECT_EQ(Pixels(), Expected(1, hi, 0, 0));
  EXPECT_EQ(Pixels(vram), std::vector<u8>(Pixels().size(), 0)) << "not copied at speed 255";
  Window_FillTilemap(&window_, 15);
  EXPECT_EQ(Print(two, TEXT_SPEED_INSTANT), TEXT_PRINTER_NONE);
  EXPECT_EQ(Pixels(), Expected(1, two, 0, 0)) << "a new line goes down by the height plus the spacing";
  EXPECT_EQ(Pixels(vram), Pixels());
  String_Free(text_);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free) << "the records go back";
}

TEST_F(TextPrinterTest, AnInstantPrinterStopsAtAWaitUnlessAOrBCameThisFrame) {
  const std::vector<u16> text = Join({Codes("HI"), {0x25BC}, Codes("BYE")});
  Print(text, TEXT_SPEED_NO_TRANSFER);
  EXPECT_EQ(Pixels(), Expected(1, Codes("HI"), 0, 0)) << "1,024 steps in the wait, nothing after it";
  Window_FillTilemap(&window_, 15);
  Keys(PAD_BUTTON_A);
  Print(text, TEXT_SPEED_NO_TRANSFER);
  EXPECT_EQ(Pixels(), Expected(1, Codes("BYE"), 0, 0)) << "the wait cleared the window";
}

TEST_F(TextPrinterTest, TaskPrintersDrawOneCharacterEverySpeedFrames) {
  struct Case {
    u32 speed, frames;
  } cases[] = {{1, 1}, {2, 2}, {4, 4}};
  for (const Case &c : cases) {
    Window_FillTilemap(&window_, 15);
    const u8 id = Print(Codes("ABC"), c.speed);
    ASSERT_LT(id, TEXT_PRINTERS);
    EXPECT_EQ(FramesToChange(), 1u) << c.speed;
    EXPECT_EQ(FramesToChange(), c.frames) << c.speed;
    EXPECT_EQ(FramesToChange(), c.frames) << c.speed;
    EXPECT_EQ(Pixels(), Expected(1, Codes("ABC"), 0, 0));
    EXPECT_TRUE(Text_IsPrinterActive(id));
    for (u32 n = 0; n < c.frames && Text_IsPrinterActive(id); n++) PrintFrame();
    EXPECT_FALSE(Text_IsPrinterActive(id)) << "the end code ends it";
    String_Free(text_);
  }
  // With A and B allowed to speed it up, a press during a delay marks the
  // printer, and holding A then prints every frame until it is released.
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  Window_FillTilemap(&window_, 15);
  Print(Codes("ABCDE"), 4);
  EXPECT_EQ(FramesToChange(), 1u);
  Keys(PAD_BUTTON_A);
  EXPECT_EQ(FramesToChange(), 2u) << "the press clears the delay";
  Keys(PAD_BUTTON_A);
  EXPECT_EQ(FramesToChange(), 1u);
  Keys(PAD_BUTTON_A);
  EXPECT_EQ(FramesToChange(), 1u);
  EXPECT_EQ(RenderControlFlags_GetSpeedUpBattle(), 1);
  Keys(0);
  EXPECT_EQ(FramesToChange(), 4u);
}

TEST_F(TextPrinterTest, WaitsShowTheArrowAndEndOnAPress) {
  constexpr u16 kBase = 100;
  TextPrinter_SetScrollArrowBaseTile(kBase);
  const u8 id = Print(Join({Codes("A"), {0x25BC}, Codes("B")}), 1);
  PrintFrame();
  PrintFrame();  // the wait starts
  PrintFrame();  // the arrow's first frame
  // Window (2, 19) of 27 x 4: the arrow at columns 30-31, rows 21-22.
  auto arrow = [&] {
    return std::vector<u16>{Map()[21 * 32 + 30], Map()[21 * 32 + 31], Map()[22 * 32 + 30], Map()[22 * 32 + 31]};
  };
  EXPECT_EQ(arrow(), (std::vector<u16>{kBase + 18, kBase + 19, kBase + 20, kBase + 21}));
  for (int i = 0; i < 8; i++) PrintFrame();
  EXPECT_EQ(arrow()[0], kBase + 18) << "eight frames a step";
  PrintFrame();
  EXPECT_EQ(arrow()[0], kBase + 22);
  const std::vector<u8> before = Pixels();
  Keys(PAD_BUTTON_B);
  PrintFrame();
  EXPECT_EQ(arrow(), (std::vector<u16>{kBase + 10, kBase + 11, kBase + 10, kBase + 11}));
  EXPECT_EQ(RenderControlFlags_GetWaitBattle(), 1);
  EXPECT_EQ(Pixels(), std::vector<u8>(before.size(), 15)) << "cleared to the background";
  Keys(0);
  PrintFrame();
  EXPECT_EQ(Pixels(), Expected(1, Codes("B"), 0, 0)) << "from the start again";
  PrintFrame();
  EXPECT_FALSE(Text_IsPrinterActive(id));

  // In automatic mode the wait ends by itself on its 101st frame, without an arrow.
  RenderControlFlags_SetAutoScrollFlags(1);
  Window_FillTilemap(&window_, 15);
  Print(Join({Codes("A"), {0x25BC}, Codes("B")}), 1);
  PrintFrame();
  PrintFrame();
  EXPECT_EQ(FramesToChange(200), 101u) << "the clear";
}

TEST_F(TextPrinterTest, TheHostsInstantTextShowsAPageAFrame) {
  SIM_UISettingSet("textspeed", 3);
  const u8 *vram = (const u8 *)Bg_GetCharPtr(0) + 32 * window_.baseTile;
  Print(Join({Codes("HELLO"), {0xE000}, Codes("THERE"), {0x25BD}, Codes("NEXT")}), 4);
  PrintFrame();
  const std::vector<u16> page = Join({Codes("HELLO"), {0xE000}, Codes("THERE")});
  EXPECT_EQ(Pixels(), Expected(1, page, 0, 0)) << "the new line's delay doesn't stop the page";
  EXPECT_EQ(Pixels(vram), Pixels()) << "copied once the page stops";
  for (int i = 0; i < 20; i++) PrintFrame();
  EXPECT_EQ(Pixels(), Expected(1, page, 0, 0)) << "held at the page wait";
}

TEST_F(TextPrinterTest, AScrollMovesALineInFramesOfFourPixels) {
  Print(Join({Codes("AB"), {0x25BD}, Codes("C")}), 1);
  for (int i = 0; i < 4; i++) PrintFrame();
  const std::vector<u8> page = Pixels();
  const u32 w = window_.width * 8u, h = window_.height * 8u;
  Keys(PAD_BUTTON_A);
  PrintFrame();  // the wait ends
  Keys(0);
  for (u32 k = 1; k <= 4; k++) {
    PrintFrame();
    std::vector<u8> want(w * h, 15);
    for (u32 y = 0; y + 4 * k < h; y++)
      for (u32 x = 0; x < w; x++) want[y * w + x] = page[(y + 4 * k) * w + x];
    EXPECT_EQ(Pixels(), want) << k;
  }
  PrintFrame();
  EXPECT_EQ(Pixels(), Expected(1, Codes("C"), 0, 0)) << "the next line at the start";
}

TEST_F(TextPrinterTest, APauseCodeHoldsThirtyOneFramesAndTheCharacterComesInTheThirtySecond) {
  Print(Join({{0xFFFE, 0x0201, 1, 30}, Codes("A")}), 1);
  PrintFrame();  // the pause code
  EXPECT_EQ(FramesToChange(), 32u);
}

TEST_F(TextPrinterTest, ColourAndPageCodes) {
  // 103 saved, then 255 brings colour 3 in (7 and 8) and saves the one in use.
  const std::vector<u16> colour = Join({{0xFFFE, 0xFF00, 1, 103, 0xFFFE, 0xFF00, 1, 255},
                                        Codes("A"),
                                        {0xFFFE, 0xFF00, 1, 255},
                                        Codes("B")});
  Print(colour, TEXT_SPEED_NO_TRANSFER);
  std::vector<u8> want = Expected(1, Codes("A"), 0, 0, 15, 7, 8);
  const std::vector<u8> b = Expected(1, Codes("B"), fkit::KitGlyphWidth(1, 'A' - 1) + 1, 0);
  for (size_t i = 0; i < want.size(); i++)
    if (b[i] != 15) want[i] = b[i];
  EXPECT_EQ(Pixels(), want);
  // A page code with another parameter is stepped over in the same frame.
  Window_FillTilemap(&window_, 15);
  Print(Join({Codes("A"), {0xFFFE, 0xFE06, 1, 0xFE02}, Codes("B")}), 1);
  PrintFrame();
  PrintFrame();
  EXPECT_EQ(Pixels(), Expected(1, Codes("AB"), 0, 0));
  // Move codes put the pen.
  Window_FillTilemap(&window_, 15);
  Print(Join({{0xFFFE, 0x0203, 1, 40, 0xFFFE, 0x0204, 1, 9}, Codes("Q")}), TEXT_SPEED_NO_TRANSFER);
  EXPECT_EQ(Pixels(), Expected(1, Codes("Q"), 40, 9));
}

TEST_F(TextPrinterTest, TheIndicatorCodeDrawsItsPictureAtTheWindowsRightEnd) {
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  Print({0xFFFE, 0x0200, 1, 2}, TEXT_SPEED_NO_TRANSFER);
  String_Free(text_);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free) << "the pictures go with the printer";
  // Picture 2 of archive 14's member 5: 24 x 32 pixels, 384 bytes, at
  // x = (27 - 3) * 8, y = 0; its colour 0 leaves the window's pixel.
  u32 size = 0;
  u8 *gfx = (u8 *)LoadMemberFromVARC_OutFileSize(14, 5, FALSE, kHeap, FALSE, &size);
  ASSERT_GE(size, 1536u);
  const u8 *picture = gfx + 2 * 384;
  bool same = true;
  for (u32 y = 0; y < 32; y++)
    for (u32 x = 0; x < 24; x++) {
      const u8 b = picture[(y / 8) * 3 * 32 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2], p = (x & 1) ? b >> 4 : b & 0xF;
      same &= Pixel(24 * 8 + x, y) == (p ? p : 15);
    }
  EXPECT_TRUE(same);
  EXPECT_EQ(Pixel(0, 0), 15) << "nothing at the pen";
  Heap_Free(gfx);
}

TEST_F(TextPrinterTest, CodesCutShortAtTheEndAreNotReadPast) {
  // Each string ends right inside a control code or after a skip code.
  const std::vector<std::vector<u16>> cut = {{'A', 0xFFFE}, {'A', 0xFFFE, 0x0203}, {'A', 0xFFFE, 0x0203, 3}, {'A', 0xF0FD}};
  for (const auto &codes : cut) {
    Window_FillTilemap(&window_, 15);
    Print(codes, TEXT_SPEED_NO_TRANSFER);
    EXPECT_EQ(Pixels(), Expected(1, Codes("A"), 0, 0)) << codes.size();
    String_Free(text_);
  }
}

TEST_F(TextPrinterTest, SlotsAreTakenInOrderAndAPrinterWithoutOneIsFreed) {
  // The print queue holds four tasks: the fifth printer finds none.
  Print(Codes("A"), 1);
  std::vector<u8> ids = {0};
  for (u32 i = 1; i < SYSTEM_PRINT_TASKS; i++) ids.push_back(Text_AddPrinterWithParams(&window_, 1, text_, 0, 0, 1, nullptr));
  EXPECT_EQ(ids, (std::vector<u8>{0, 1, 2, 3}));
  const u32 free = HeapExp_FndGetTotalFreeSize(0);
  EXPECT_EQ(Text_AddPrinterWithParams(&window_, 1, text_, 0, 0, 1, nullptr), TEXT_PRINTER_NONE);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free) << "its record goes back";
  ftest::gAsserts = 0;
  Text_RemovePrinter(8);
  Text_RemovePrinter(5);
  EXPECT_EQ(ftest::gAsserts, 2u);
  Text_RemovePrinter(2);
  EXPECT_FALSE(Text_IsPrinterActive(2));
  EXPECT_FALSE(Text_IsPrinterActive(8));
  EXPECT_EQ(Text_AddPrinterWithParams(&window_, 1, text_, 0, 0, 1, nullptr), 2) << "the freed slot";
  // Eight slots: with a longer queue the ninth printer gets 8.
  for (u8 id = 0; id < 4; id++) Text_RemovePrinter(id);
  gSystem.printTaskMgr = SysTaskManager_Init(16, Heap_Alloc(kHeap, SysTaskManager_GetRequiredSize(16)));
  for (u8 id = 0; id < TEXT_PRINTERS; id++) EXPECT_EQ(Text_AddPrinterWithParams(&window_, 1, text_, 0, 0, 1, nullptr), id);
  const u32 full = HeapExp_FndGetTotalFreeSize(0);
  EXPECT_EQ(Text_AddPrinterWithParams(&window_, 1, text_, 0, 0, 1, nullptr), TEXT_PRINTER_NONE);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), full);
  // Without the fonts' table nothing starts.
  Text_SetFontAttributesPtr(nullptr);
  EXPECT_EQ(Text_AddPrinterWithParams(&window_, 1, text_, 0, 0, 1, nullptr), TEXT_PRINTER_NO_FONTS);
}

} // namespace f_text_printer_test
