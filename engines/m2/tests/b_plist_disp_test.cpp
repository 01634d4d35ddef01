// The battle party list's drawing on the kit's windows and synthetic button
// screens: the plates' HP bars by fifths, the buttons' states and plate
// colours per page, the press animation's frames, and the plate swap's
// slide in both column pairings.
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2_text.h"
#include "m2/b_plist.h"
#include "m2/bapp_tool.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace b_plist_disp_test {

using namespace QZ_NS;

// Calls the party list's drawing code directly on a BPlistWork built by hand, with no task or
// input, and reads the result back from window pixels and background cells. A test fills slots
// with Creature and, for buttons, calls CutScreens first, since the buttons are copied from the
// cut screens. Those screens hold each cell's own place, so a drawn cell tells where it was copied
// from.
class PlistDisp : public m2test::M2Test {
 protected:
  BPlistSetup setup_{};
  BPlistWork work_{};

  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::KitTextRenderer();
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    BmpWin_InitAllocator(0);
    for (u32 layer : {4u, 5u, 6u}) {
      QJL_BGSysHeader h{};
      h.screenBufferSize = 0x800;
      h.screenSize = 1;
      h.screenBase = (u8)(27 + layer);
      h.charBase = (u8)(layer - 4);
      h.charAreaSize = 0x8000;
      QJL_BGSysCreateBG(layer, &h, BG_MODE_TEXT);
    }
    setup_.heap = 0;
    setup_.font = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    setup_.frontCount = 1;
    work_.setup = &setup_;
    // Position equals party slot here, so a test can name a plate by its slot; the swap test
    // changes this order and sets it back itself.
    for (u32 i = 0; i < BPLIST_SLOTS; i++) work_.order[i] = (u8)i;
    for (BPlistSwap &s : work_.swapStack) s.target = s.origin = BPLIST_SWAP_EMPTY;
    work_.numFont = setup_.font;
    work_.queue = PrintQueue_Create(BPLIST_PRINT_QUEUE, 0);
    work_.msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 2, 0);
    work_.wordSet = QJL_WordSetSystemCreateDefault(0);
    work_.strBuf = QJL_StrBufCreate(BPLIST_STRBUF, 0);
  }
  // BPlistBmp_Exit also runs for tests that made no page windows, and swapFrames is still set if a
  // failed assertion left the swap midway. numFont is the same font as setup_.font, so it is freed
  // once.
  void TearDown() override {
    BPlistBmp_Exit(&work_);
    if (work_.swapFrames) BGWinFrame_Delete(work_.swapFrames);
    QJL_StrBufFree(work_.strBuf);
    QJL_WordSetSystemFree(work_.wordSet);
    QJL_MsgDataFree(work_.msg);
    PrintQueue_Free(work_.queue);
    QJL_FontFree(setup_.font);
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }

  void Creature(u32 slot, u16 hp, u16 maxHp, u16 flags = 8 << BPLIST_FLAG_STATUS_SHIFT | 50) {
    BPlistSlot &s = work_.slots[slot];
    s.species = 1;
    s.hp = hp;
    s.maxHp = maxHp;
    s.flags = flags;
  }

  // Four bits a pixel: a tile takes 32 bytes, 4 to a row, the left pixel of a pair in the low
  // half. Pixel (64, 27) is in the ninth tile of the fourth tile row, byte 12, low half.
  static u8 Pixel(const BmpWin *w, u32 x, u32 y) {
    const QJL_Bitmap *b = w->bitmap;
    const u32 tile = (y / 8) * (b->width / 8) + x / 8;
    const u8 byte = b->pixels[tile * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? byte >> 4 : byte & 15;
  }

  // Both button screens: each cell holds its own place, row * 32 + column.
  void CutScreens() {
    std::vector<u16> screen(32 * 64);
    for (u32 i = 0; i < screen.size(); i++) screen[i] = (u16)i;
    BPlistAnm_CutButtonScrn(&work_, screen.data());
    BPlistAnm_CutPageScrn(&work_, screen.data());
  }

  static u16 Cell(u32 layer, u32 x, u32 y) { return QJL_BGSysIsScrHeapExists(layer)[y * 32 + x]; }
  static u16 Source(u32 x, u32 y, u32 palette = 0) { return (u16)((y * 32 + x) | palette << 12); }
};

TEST_F(PlistDisp, PlateHpBarsByFifthsWithOnePixelAtOneHp) {
  struct Case {
    u16 hp, maxHp;
    bool egg;
    u32 width;
    u8 upper, lower;
  };
  // A full bar is 48 pixels and widths round down: 20 of 100 gives 9.6, drawn as 9, but 1 of 100
  // gives 0.48 and is raised to 1. Up to a fifth the colours are 5 and 6, up to a half 3 and 4,
  // above that 1 and 2. 50 and 51 of 100 both give 24 pixels, so only the colour tells them apart.
  const Case cases[] = {
      {1, 100, false, 1, 5, 6},   {20, 100, false, 9, 5, 6},   {21, 100, false, 10, 3, 4}, {50, 100, false, 24, 3, 4},
      {51, 100, false, 24, 1, 2}, {100, 100, false, 48, 1, 2}, {0, 100, false, 0, 0, 0},   {60, 100, true, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hp);
    BPlistBmp_Exit(&work_);
    Creature(0, c.hp, c.maxHp, (u16)(8 << BPLIST_FLAG_STATUS_SHIFT | 50 | (c.egg ? BPLIST_FLAG_EGG : 0)));
    BPlistBmp_Init(&work_);
    ASSERT_EQ(work_.pageWinCount, 6u);
    BPlistBmp_DrawPage(&work_, BPLIST_PAGE_PARTY);
    const BmpWin *w = work_.pageWin[0].win;
    for (u32 x = 64; x < 64 + 48; x++) {
      const bool in = x < 64 + c.width;
      EXPECT_EQ(Pixel(w, x, 27), in ? c.upper : 0) << x;
      EXPECT_EQ(Pixel(w, x, 28), in ? c.lower : 0) << x;
    }
    EXPECT_TRUE(work_.pageWin[0].pending);
    EXPECT_TRUE(work_.infoFramePending);
    PrintQueue_Clear(work_.queue);
  }
}

TEST_F(PlistDisp, PageWindowsAlternateWithTheDummyWindow) {
  BPlistBmp_Init(&work_);
  EXPECT_EQ(work_.dummyWin, nullptr);
  // BPlistBmp_Init made the party page's windows without a dummy; pages 1 and 3 have one, page 2
  // doesn't. The old page's windows are freed before the next are created.
  for (u32 page : {1u, 2u, 3u}) {
    BPlistBmp_FreePageWindows(&work_);
    BPlistBmp_CreatePageWindows(&work_, page);
    EXPECT_EQ(work_.dummyWin != nullptr, page % 2 == 1) << page;
  }
}

// The steps share one work_ and keep the slots, mode and selection left by earlier ones, so their
// order matters. In the source screen a plate's normal look starts at row 0 and its disabled look
// at row 18; column 0 starts the in-battle variant and column 16 the reserve one.
TEST_F(PlistDisp, PageButtonsShowStatesAndPlateColours) {
  CutScreens();
  Creature(0, 30, 30);                                 // in battle
  Creature(1, 0, 30);                                  // fainted reserve
  Creature(2, 9, 30, (u16)(BPLIST_FLAG_EGG | 8 << BPLIST_FLAG_STATUS_SHIFT));  // an egg
  BPlistAnm_PutPageButtons(&work_, BPLIST_PAGE_PARTY);
  EXPECT_EQ(Cell(6, 0, 0), Source(0, 0));           // state 0, variant 0
  EXPECT_EQ(Cell(6, 16, 1), Source(16, 0, 7));      // the fainted plate's palette
  EXPECT_EQ(Cell(6, 0 + 7, 6 + 2), Source(16 + 5, 2));  // the egg's HP area blanked
  EXPECT_EQ(Cell(6, 0 + 4, 6 + 2), Source(16 + 4, 2));  // left of it kept
  EXPECT_EQ(Cell(6, 16, 7), Source(16, 18));        // empty: disabled look
  EXPECT_EQ(Cell(6, 27, 19), Source(26, 24));       // Back enabled outside modes 1 and 2
  setup_.listType = BPLIST_MODE_FORCED;
  BPlistAnm_PutPageButtons(&work_, BPLIST_PAGE_PARTY);
  EXPECT_EQ(Cell(6, 27, 19), Source(26, 39));       // and disabled in mode 1

  setup_.selectedIndex = 2;  // the egg
  BPlistAnm_PutPageButtons(&work_, BPLIST_PAGE_SELECTED);
  EXPECT_EQ(Cell(6, 1, 19), Source(13, 44));        // Summary disabled for an egg
  EXPECT_EQ(Cell(6, 14, 19), Source(13, 44));       // Moves too

  setup_.selectedIndex = 0;  // one creature besides the egg and the fainted
  // Emptying slot 1 leaves only the egg beside slot 0, so the arrows have nowhere to go until slot
  // 3 is filled below.
  work_.slots[1].species = 0;
  BPlistAnm_PutPageButtons(&work_, BPLIST_PAGE_SUMMARY);
  EXPECT_EQ(Cell(6, 1, 19), Source(15, 49));        // arrows disabled
  EXPECT_EQ(Cell(6, 7, 19), Source(15, 54));
  Creature(3, 5, 30);
  BPlistAnm_PutPageButtons(&work_, BPLIST_PAGE_SUMMARY);
  EXPECT_EQ(Cell(6, 1, 19), Source(0, 49));

  setup_.selectedMoveSlot = 1;
  BPlistAnm_PutPageButtons(&work_, BPLIST_PAGE_MOVE_INFO);
  EXPECT_EQ(Cell(6, 1, 1), Source(0, 59));          // tab 0
  EXPECT_EQ(Cell(6, 6, 1), Source(10, 59));         // the shown move's tab marked

  setup_.commMulti = 1;  // the partner's creature with HP: palettes 5 and 6
  Creature(4, 20, 30);
  BPlistAnm_PutPageButtons(&work_, BPLIST_PAGE_POSITION);
  EXPECT_EQ(Cell(6, 0, 12), Source(16, 0, 5));
}

TEST_F(PlistDisp, PressAnimationKeepsTheReserveVariant) {
  CutScreens();
  Creature(0, 30, 30);
  Creature(1, 30, 30);  // a reserve
  BPlistAnm_StartButtonAnm(&work_, 1);
  std::vector<u16> drawn;
  std::vector<bool> running;
  // The cell read is the corner of plate 1. It is pressed after calls 1 to 5 and released from
  // call 6, while running clears only on call 8. Both looks come from column 16, the reserve
  // variant.
  for (u32 frame = 0; frame < 8; frame++) {
    BPlistAnm_MainButtonAnm(&work_);
    drawn.push_back(Cell(6, 16, 1));
    running.push_back(work_.buttonAnm.running);
  }
  const u16 pressed = Source(16, 6), released = Source(16, 0);
  EXPECT_EQ(drawn, (std::vector<u16>{pressed, pressed, pressed, pressed, pressed, released, released, released}));
  EXPECT_EQ(running, (std::vector<bool>{true, true, true, true, true, true, true, false}));
}

TEST_F(PlistDisp, PlateSwapSlidesOutAndBackExchanged) {
  struct Case {
    u32 a, b;
    s8 outA, outB;  // the frames' x one step before they stop
  };
  // A left plate slides from column 0 towards -16, a right one from 16 towards 32, so one step
  // short is -15 or 31. The pairs cover left with right, both left and both right.
  const Case cases[] = {{0, 1, -15, 31}, {0, 2, -15, -15}, {3, 5, 31, 31}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.a * 10 + c.b);
    for (u32 i = 0; i < BPLIST_SLOTS; i++) work_.order[i] = (u8)i;
    auto plate = [](u32 pos, u32 *x, u32 *y) {
      *x = 16 * (pos % 2);
      *y = 6 * (pos / 2) + pos % 2;
    };
    u32 ax, ay, bx, by;
    plate(c.a, &ax, &ay);
    plate(c.b, &bx, &by);
    for (u32 layer : {5u, 6u}) {
      QJL_BGSysFillScr(layer, 0);
      // Each plate gets its own tile number per layer, such as 0x15 and 0x25 on layer 5, so the
      // checks after the loop can tell which plate lies where.
      QJL_BGSysFillScrArea(layer, (u16)(0x10 + layer), (u8)ax, (u8)ay, 16, 6, 0);
      QJL_BGSysFillScrArea(layer, (u16)(0x20 + layer), (u8)bx, (u8)by, 16, 6, 0);
    }
    work_.swapPos[0] = (u8)c.a;
    work_.swapPos[1] = (u8)c.b;
    u32 calls = 0;
    // Counts the calls that return true; the one that ends the loop isn't counted. The limit of
    // 100 stops the test if the slide never ends.
    while (BPlistMain_SwapPlatesAnm(&work_)) {
      calls++;
      if (calls == 17) {
        s8 x, y;
        BGWinFrame_GetPos(work_.swapFrames, 0, &x, &y);
        EXPECT_EQ(x, c.outA);
        BGWinFrame_GetPos(work_.swapFrames, 2, &x, &y);
        EXPECT_EQ(x, c.outB);
      }
      ASSERT_LT(calls, 100u);
    }
    EXPECT_EQ(calls, 35u);
    EXPECT_EQ(work_.swapFrames, nullptr);
    EXPECT_EQ(work_.order[c.a], c.b);
    EXPECT_EQ(work_.order[c.b], c.a);
    for (u32 layer : {5u, 6u}) {
      EXPECT_EQ(Cell(layer, ax + 3, ay + 2), 0x20 + layer);
      EXPECT_EQ(Cell(layer, bx + 15, by + 5), 0x10 + layer);
    }
  }
}

} // namespace b_plist_disp_test
