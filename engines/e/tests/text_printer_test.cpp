// Text printers run as tasks of the print queue, one step a frame: their
// speeds, hurrying with A, the host's instant text, the colour, alignment
// and focus-picture controls, and the starts that can't start.
#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/speed.h"

#include "ekit.h"
#include "gfx_fixture.h"
#include "e/font.h"
#include "e/keypad.h"
#include "e/string_util.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window.h"

using namespace QZ_NS;

namespace e_text_printer_test {

enum : u8 { FG = 1, SHADOW = 2, BG = 15 };
enum : u16 { kA = ekit::kLetterA, END = 0xFFFF };
// The starting colours packed one to a byte, foreground highest: 0x01020F.
constexpr u32 kColour = FG << 16 | SHADOW << 8 | BG;

// Each frame's printer as the callback saw it.
struct Seen {
  u32 frame;
  u16 x;
  u8 fg, shadow;
};
// The printer's callback is a plain function with no context of its own, so its records and the
// frame number live in globals that a case resets before each run.
std::vector<Seen> sSeen;
u32 sFrame;
// Runs after the step's drawing, so the x recorded is already past the glyph just drawn.
u8 Record(TextPrinter *printer, u16) {
  sSeen.push_back({sFrame, printer->params.currX, printer->params.fgColor, printer->params.shadowColor});
  return 0;
}

class Printing : public etest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeWindow(2, 1, 12, 4, 32, BG);
    FontWork_Init();
    FontID_Alloc(0, kHeap);
    // The print queue is built inside the fixture's own queue_ buffer, so the global pointer is
    // good only while this fixture exists.
    gSystem.printQueue = SysTaskQueue_PlacementNew(SYSTEM_PRINT_TASKS, queue_);
    InitKeypadAndTouchpad();
    text_ = String_New(64, kHeap);
    sSeen.clear();
    sFrame = 0;
  }
  void TearDown() override {
    String_Delete(text_);
    TextWindowTest::TearDown();
  }
  // The codes are taken by value, so the terminator is added to a copy. The text has room for 64
  // codes, which control codes and the terminator share.
  void Say(std::vector<u16> codes) {
    codes.push_back(END);
    CopyU16ArrayToString(text_, codes.data());
  }
  // One frame with `keys` held.
  void Frame(u32 keys = 0) {
    // The count goes up before the tasks run, so the first frame is 1. The keys must be set and
    // read before the queue runs, because the keypad read is what tells a new press from a held
    // key.
    sFrame++;
    etest::Press(keys);
    ReadKeypadAndTouchpad();
    SysTaskQueue_RunTasks(gSystem.printQueue);
  }
  // The frames in which a glyph moved the drawing position.
  std::vector<u32> GlyphFrames() const {
    std::vector<u32> frames;
    // The first record is compared with 0, so this works only for text that starts at x 0. Frames
    // spent waiting leave x unchanged and drop out.
    for (size_t i = 0; i < sSeen.size(); i++)
      if (sSeen[i].x != (i ? sSeen[i - 1].x : 0)) frames.push_back(sSeen[i].frame);
    return frames;
  }
  // Character codes start at 1 and the kit's glyphs at 0, hence the code less one.
  static u32 Width(u16 code) { return ekit::KitGlyphWidth(0, code - 1u); }
  alignas(8) u8 queue_[1024];
  String *text_ = nullptr;
};

// The first glyph comes in frame 1 whatever the speed, and the delay applies from then on: speed 3
// gives 1, 1 + 3 = 4, 7 and 10.
TEST_F(Printing, SpeedOneDrawsAGlyphEachFrameAndSpeedThreeEveryThird) {
  const struct {
    u32 speed;
    std::vector<u32> frames;
  } kCases[] = {{1, {1, 2, 3, 4}}, {3, {1, 4, 7, 10}}};
  for (const auto &c : kCases) {
    sSeen.clear(), sFrame = 0;
    Say({kA, kA + 1, kA + 2, kA + 3});
    const u8 id = AddTextPrinterParameterizedWithColor(&window_, 0, text_, 0, 0, c.speed, kColour, Record);
    ASSERT_LT(id, TEXT_PRINTERS);
    while (TextPrinterCheckActive(id) && sFrame < 40) Frame();
    EXPECT_EQ(GlyphFrames(), c.frames) << "speed " << c.speed;
    // The last position is the plain sum of the widths, so no extra spacing is added between
    // glyphs.
    EXPECT_EQ(sSeen.back().x, Width(kA) + Width(kA + 1) + Width(kA + 2) + Width(kA + 3));
  }
  // The glyphs reached the window: the first glyph's colour-1 pixels in the foreground.
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < Width(kA); x++) {
      if (ekit::KitGlyphPixel(0, kA - 1u, x, y) == 1) {
        ASSERT_EQ(Pixel(x, y), FG) << x << "," << y;
      }
    }
}

TEST_F(Printing, AHeldBeforeThePressDoesNotHurryButAPressArmsTheHold) {
  TextFlags_SetCanABSpeedUpPrint(TRUE);
  Say({kA, kA, kA, kA, kA, kA, kA, kA});
  // Pressing and reading once before the printer exists makes A an old hold by frame 1, not a new
  // press.
  etest::Press(PAD_BUTTON_A);
  ReadKeypadAndTouchpad();  // A is held from before the text
  const u8 id = AddTextPrinterParameterizedWithColor(&window_, 0, text_, 0, 0, 3, kColour, Record);
  for (u32 f = 1; f <= 7; f++) Frame(PAD_BUTTON_A);
  EXPECT_FALSE(TextFlags_GetHasSpedUpInput());
  Frame();                // released
  Frame(PAD_BUTTON_A);    // pressed: arms the printer, no glyph yet
  while (TextPrinterCheckActive(id) && sFrame < 40) Frame(PAD_BUTTON_A);
  // Frames 1, 4 and 7 keep the normal pace under the old hold. Frame 8 releases A and frame 9
  // presses it anew, which draws nothing; from frame 10 on, the hold draws a glyph a frame until
  // the eighth in frame 14.
  EXPECT_EQ(GlyphFrames(), (std::vector<u32>{1, 4, 7, 10, 11, 12, 13, 14}));
  // The flag outlasts the printer and stays set until it is reset explicitly.
  EXPECT_TRUE(TextFlags_GetHasSpedUpInput());
  TextFlags_ResetHasSpedUpInput();
  EXPECT_FALSE(TextFlags_GetHasSpedUpInput());
}

TEST_F(Printing, TextSpeedThreeShowsThePageUpToItsWaitInOneFrame) {
  // The setting belongs to the host, not the fixture, so it is saved and put back right after the
  // one frame, before an assertion can leave the test early.
  const int saved = SIM_UISettingGet("textspeed");
  SIM_UISettingSet("textspeed", 3);
  // 0xE000 starts a new line and 0x25BC waits for the player, so the last glyph must not be drawn
  // yet.
  Say({kA, kA + 1, 0xE000, kA + 2, kA + 3, 0x25BC, kA + 4});
  const u8 id = AddTextPrinterParameterizedWithColor(&window_, 0, text_, 0, 0, 3, kColour, Record);
  Frame();
  SIM_UISettingSet("textspeed", saved);
  // One record for four glyphs: the callback ran once for the whole frame. The x covers only the
  // second pair because the new line went back to 0.
  ASSERT_EQ(sSeen.size(), 1u);
  EXPECT_EQ(sSeen[0].x, Width(kA + 2) + Width(kA + 3)) << "both lines drawn, the wait reached";
  // The window's pixels are in VRAM: its first tile at tile 32 of the layer.
  const u8 *vram = (const u8 *)G2_GetBG0CharPtr() + 32 * 32;
  EXPECT_EQ(std::memcmp(vram, window_.pixelBuffer, 12 * 4 * 32), 0);
  EXPECT_TRUE(TextPrinterCheckActive(id)) << "waiting for the player";
  RemoveTextPrinter(id);
}

TEST_F(Printing, ColourControlsSetRememberAndToggleThePairs) {
  // A control is 0xFFFE, its number, its argument count and then the arguments.
  auto colour = [](u16 c) { return std::vector<u16>{0xFFFE, 0xFF00, 1, c}; };
  std::vector<u16> codes;
  // Colour c below 100 selects foreground 2c + 1 and shadow 2c + 2, so 3 gives 7 and 8. 101 only
  // remembers pair 1, and 255 swaps the current pair with the remembered one: 3 and 4, then 7 and
  // 8 again. 20 gives 41 and 42.
  for (const auto &part : {colour(3), {kA}, colour(101), colour(255), {kA}, colour(255), {kA}, colour(20), {kA}})
    codes.insert(codes.end(), part.begin(), part.end());
  Say(codes);
  const u8 id = AddTextPrinterParameterizedWithColor(&window_, 0, text_, 0, 0, 1, kColour, Record);
  while (TextPrinterCheckActive(id) && sFrame < 20) Frame();
  ASSERT_GE(sSeen.size(), 4u);
  const u8 fg[4] = {7, 3, 7, 41}, shadow[4] = {8, 4, 8, 42};
  // Controls take no frame of their own at speed 1, so record i belongs to glyph i.
  for (u32 i = 0; i < 4; i++) {
    EXPECT_EQ(sSeen[i].fg, fg[i]) << i;
    EXPECT_EQ(sSeen[i].shadow, shadow[i]) << i;
  }
  // Pair 20's colours past 15 draw as their low four bits.
  const u32 x0 = 3 * Width(kA);
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < Width(kA); x++) {
      if (ekit::KitGlyphPixel(0, kA - 1u, x, y) == 1) {
        ASSERT_EQ(Pixel(x0 + x, y), 41 & 0xF) << x << "," << y;
      }
    }
}

// The window is 96 pixels wide and the text starts at x 8. Control 0x0205 adds half the room left
// by the text to that start, while 0x0206 ends the line at 96 regardless of it. Thirty glyphs of 8
// pixels make 240, wider than the line, so the start stays at 8.
TEST_F(Printing, CentringUsesTheRestOfTheLineAndAWideLineStaysAtTheStart) {
  std::vector<u16> wide = {0xFFFE, 0x0205, 0};
  for (int i = 0; i < 30; i++) wide.push_back(kA + 5);  // 8 pixels each
  const struct {
    std::vector<u16> codes;
    u32 firstX;
  } kCases[] = {
      {{0xFFFE, 0x0205, 0, kA, kA}, 8 + (96 - 2 * Width(kA)) / 2},
      {{0xFFFE, 0x0206, 0, kA, kA}, 96 - 2 * Width(kA)},
      {wide, 8},
  };
  for (const auto &c : kCases) {
    sSeen.clear(), sFrame = 0;
    Say(c.codes);
    const u8 id = AddTextPrinterParameterizedWithColor(&window_, 0, text_, 8, 0, 1, kColour, Record);
    Frame();
    ASSERT_FALSE(sSeen.empty());
    // The record holds the position after the first glyph, so its width is added; codes[3] is that
    // glyph, behind the three codes of the control.
    EXPECT_EQ(sSeen[0].x, c.firstX + Width(c.codes[3])) << c.codes[1];
    // One frame leaves glyphs undrawn, so the printer has to be stopped before the next case
    // reuses the text and window.
    RemoveTextPrinter(id);
  }
}

TEST_F(Printing, FocusPicturesPastTheFourDrawNothing) {
  // Picture 4 is one past the last valid index, 3. It is skipped without ending the text, so
  // picture 2 behind it still appears.
  Say({0xFFFE, 0x0200, 1, 4, 0xFFFE, 0x0200, 1, 2});
  // No frame is run before the pixels are read: at this speed the whole text is drawn within the
  // call.
  AddTextPrinterParameterizedWithColor(&window_, 0, text_, 0, 0, TEXT_SPEED_NO_COPY, kColour, nullptr);
  // Picture 2 at x = (12 - 3) x 8: its 24 x 32 pixels, 0 leaving the fill.
  const u32 base = (12 - 3) * 8;
  for (u32 y = 0; y < 32; y++)
    for (u32 x = 0; x < 24; x++) {
      // A picture is 3 x 4 tiles stored row by row, 12 in all, so picture 2 begins at tile 24;
      // pixel (8, 8) lies in tile 24 + 3 + 1 = 28.
      const u32 tile = 2 * 12 + (y / 8) * 3 + x / 8;
      const u8 p = romfix::PatternTilePixel(tile, ekit::kFocusSeed, x % 8, y % 8);
      ASSERT_EQ(Pixel(base + x, y), p ? p : (u8)BG) << x << "," << y;
    }
  for (u32 x = 0; x < base; x++) ASSERT_EQ(Pixel(x, 0), BG);
}

TEST_F(Printing, StartsThatCannotStartGiveTheirCodesAndLeaveNothing) {
  Say({kA});
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  // Four tasks fill the print queue: the fifth finds no room.
  for (u8 i = 0; i < 4; i++) EXPECT_EQ(AddTextPrinterParameterized(&window_, 0, text_, 0, 0, 1, nullptr), i);
  const u32 withFour = HeapExp_FndGetTotalFreeSize(0);
  EXPECT_EQ(AddTextPrinterParameterized(&window_, 0, text_, 0, 0, 1, nullptr), TEXT_PRINTER_NONE);
  // The refused start gives back whatever it had allocated, so the free size matches that with
  // four printers running.
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), withFour);
  for (u8 i = 0; i < 4; i++) RemoveTextPrinter(i);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before);
  EXPECT_FALSE(TextPrinterCheckActive(8));
  testing::internal::CaptureStderr();
  RemoveTextPrinter(9);
  // Printer 2 was removed just above; removing it again is reported and does no more.
  RemoveTextPrinter(2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("text printer 2 is not running"), std::string::npos);
  // Heap 0 can't hold the record: nothing starts.
  std::vector<void *> blocks;
  testing::internal::CaptureStderr();
  while (void *b = Heap_Alloc(0, 64)) blocks.push_back(b);
  // With no 64-byte block left in heap 0, the start returns the same code as a full queue and no
  // printer is left active.
  EXPECT_EQ(AddTextPrinterParameterized(&window_, 0, text_, 0, 0, 1, nullptr), TEXT_PRINTER_NONE);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(TextPrinterCheckActive(0));
  // The heap is freed first so that the last start can fail only for want of fonts, which has a
  // code of its own.
  for (void *b : blocks) Heap_Free(b);
  SetFontsPointer(nullptr);
  EXPECT_EQ(AddTextPrinterParameterized(&window_, 0, text_, 0, 0, 1, nullptr), TEXT_PRINTER_NO_FONTS);
}

} // namespace e_text_printer_test
