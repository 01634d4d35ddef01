// The field message printer on the kit's zone: the layers and graphics the
// field's set-up leaves, the graphics loaded step by step, the system frame
// rebuilt on request, the frames and the four print slots; the text rules
// frame by frame through the field: the player's text speed, A latching
// fast print, auto-advance and the bouncing page cursor; and the balloon
// frames in their three styles with their tail notches.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/speed.h"
#include "kit_field_fixture.h"
#include "m2_text.h"
#include "printer_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/field_msgbg.h"
#include "m2/field_g3d.h"
#include "m2/fieldmap.h"
#include "m2/font.h"
#include "m2/text_rnd.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/print_stream.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/text_speed.h"

namespace field_msgbg_test {

using namespace QZ_NS;

// Reads a colour from palette memory, where a palette is 16 colours of 2 bytes, or 32 bytes.
// Colour 1 of palette 13 lies at byte 13 * 32 + 2 = 418.
u16 Colour(u32 slot, u32 index) {
  u16 c;
  std::memcpy(&c, s_HW_BG_PLTT + slot * 32 + index * 2, 2);
  return c;
}

// Despite its name the call yields the layer's screen entries, read here as rows of 32. Entry (5,
// 5) is index 165. The layer must have a screen, since null is not checked.
u16 Entry(u32 layer, u32 x, u32 y) { return QJL_BGSysIsScrHeapExists(layer)[y * 32 + x]; }

// A tile of 16 colours takes 32 bytes: eight rows of 4 bytes, two pixels to a byte.
u8 *Chars(u32 layer, u32 tile) { return (u8 *)QJL_BGSysGetBGCharAddress(layer) + tile * 32; }

u16 BlendControl() { return GXi_Reg16(GX_REG_BLDCNT); }

// The kit's blending: layer 2 over layers 0, 1, 3 and sprites, 16 to 4.
constexpr u16 kBlend = 4 | 0x40 | 27 << 8;

// Fixture that opens a field on the kit's graphics and runs the field's 2D set-up, so that each
// test starts with both message layers in place.
class FieldPrinter : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    UseKitArchive("a/0/2/3");
    UseKitArchive("a/0/0/5");
    Open(0, 4, 4);
    printer_ = Field_GetMsgBGSys(field_);
    ASSERT_NE(printer_, nullptr);
    // The printer exists as soon as the field is open, but it holds no layer yet. This shows that
    // the set-up call below is what gives it one.
    EXPECT_EQ(printer_->talkLayer, MSGBG_LAYER_NONE);
    // The field's 2D set-up, as a transition's fade-in makes it.
    FieldG2D_Prepare3DSurface(field_);
  }
  // Borrowed from the field, so the tests do not delete it.
  MsgBGPrinter *printer_ = nullptr;
};

TEST_F(FieldPrinter, TheFieldsSetUpLeavesBothLayersWithTheWindowGraphics) {
  EXPECT_EQ(printer_->talkLayer, MSGBG_TALK_LAYER);
  EXPECT_EQ(printer_->sysFrameLayer, MSGBG_SYSFRAME_LAYER);
  EXPECT_EQ(printer_->windowPalette, MSGBG_PAL_SYSTEXT);
  EXPECT_EQ(printer_->alphaBlend, 1);
  EXPECT_NE(MsgBGPrinter_GetFont(printer_), nullptr);
  EXPECT_NE(printer_->cursorChars, nullptr);
  // Bits 1 and 2 of the mask stand for layers 1 and 2. Both must be switched on; the other layers
  // are not looked at.
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & 6, 6u);
  EXPECT_EQ(BlendControl(), kBlend);
  // The first weight is in the low byte and the second in the high byte, which gives 0x0410.
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 16 | 4 << 8);
  // The kit's palettes: talk text, system text and the message box.
  EXPECT_EQ(Colour(MSGBG_PAL_TEXT, 1), 0x001F);
  EXPECT_EQ(Colour(MSGBG_PAL_SYSTEXT, 1), 0x03E0);
  EXPECT_EQ(Colour(MSGBG_PAL_SYSFRAME, 1), 0x7C00);
  // 0x11 is two neighbouring pixels of colour 1, enough to tell a loaded tile from an empty one.
  EXPECT_EQ(Chars(MSGBG_TALK_LAYER, MSGBG_CHAR_SYSFRAME)[0], 0x11);
  EXPECT_EQ(Chars(MSGBG_TALK_LAYER, MSGBG_CHAR_MSGBOX)[0], 0x11);
  EXPECT_TRUE(MsgBGPrinter_IsSetupDone(printer_));
}

TEST_F(FieldPrinter, WindowGraphicsLoadOneGroupAStep) {
  // Each row names the groups its step must load, and false means the step must leave that group
  // alone. Steps past the last one, 3 and 9 here, load nothing.
  struct Case {
    u32 step;
    bool palettes, msgBox, frameTiles;
  } cases[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}, {3, false, false, false},
               {9, false, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.step);
    // Clears 128 bytes, four palettes from the talk text's on. The system text and message box
    // palettes have to lie in that range, or a colour left by an earlier step would pass for a
    // fresh load.
    std::memset(s_HW_BG_PLTT + MSGBG_PAL_TEXT * 32, 0, 4 * 32);
    std::memset(Chars(MSGBG_TALK_LAYER, MSGBG_CHAR_MSGBOX), 0, 32);
    std::memset(Chars(MSGBG_TALK_LAYER, MSGBG_CHAR_SYSFRAME), 0, 32);
    MsgBGPrinter_LoadWindowGraphicsStep(printer_, c.step);
    // Comparing the match with the flag checks both directions: a group that should load and did
    // not, and one that loaded in the wrong step.
    EXPECT_EQ(Colour(MSGBG_PAL_TEXT, 1) == 0x001F, c.palettes);
    EXPECT_EQ(Colour(MSGBG_PAL_SYSTEXT, 1) == 0x03E0, c.palettes);
    // The message box's palette comes in the same step as its tiles, while the system frame's
    // tiles wait for the step after.
    EXPECT_EQ(Colour(MSGBG_PAL_SYSFRAME, 1) == 0x7C00, c.msgBox);
    EXPECT_EQ(Chars(MSGBG_TALK_LAYER, MSGBG_CHAR_MSGBOX)[0] == 0x11, c.msgBox);
    EXPECT_EQ(Chars(MSGBG_TALK_LAYER, MSGBG_CHAR_SYSFRAME)[0] == 0x11, c.frameTiles);
  }
}

TEST_F(FieldPrinter, TheSystemFrameIsRebuiltOnlyOnRequest) {
  // The first release gives the layer up and answers true. The second finds nothing to release and
  // answers false.
  EXPECT_TRUE(MsgBGPrinter_ReleaseSysFrame(printer_));
  EXPECT_FALSE(MsgBGPrinter_ReleaseSysFrame(printer_));
  EXPECT_EQ(printer_->sysFrameLayer, MSGBG_LAYER_NONE);
  // Without a request the set-up does nothing, so calling it again and again cannot take the layer
  // back from another user.
  MsgBGPrinter_SetupSysFrame(printer_);
  EXPECT_EQ(printer_->sysFrameLayer, MSGBG_LAYER_NONE);

  // Another user left its own control on layer 2 and dirtied its screen.
  G2_SetBG2ControlText(1, 1, 7, 2);
  MsgBGPrinter_RequestSysFrame(printer_);
  MsgBGPrinter_SetupSysFrame(printer_);
  EXPECT_EQ(printer_->sysFrameLayer, MSGBG_SYSFRAME_LAYER);
  // The set-up uses the request up: one request gives one rebuild.
  EXPECT_EQ(printer_->sysFrameRequest, 0);
  const u16 control = G2_GetBG2ControlText();
  // The control value is taken apart by its bits: size from bit 14, colour mode in bit 7, screen
  // base from bit 8, character base from bit 2 and priority in the lowest two.
  EXPECT_EQ(control >> 14, 0);
  EXPECT_EQ((control >> 7) & 1, 0);
  EXPECT_EQ((control >> 8) & 31, 31);
  EXPECT_EQ((control >> 2) & 15, 4);
  EXPECT_EQ(control & 3, 2);
  EXPECT_TRUE(QJL_BGSysGetEnabledBGsA() & 4);
  EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, 5, 5), 0);
}

// Of the three flag values only 1 turns blending on. The value 2 is there to show that the flag is
// not treated as a plain true or false.
TEST_F(FieldPrinter, BlendingFollowsTheFlagOfTheSystemWindowsAndTheWrapper) {
  struct Case {
    u8 flag;
    bool set;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.flag);
    // Zeroed before both calls, so a register still at 0 means that the call wrote no blending,
    // and the wrapper cannot pass on what the set-up left.
    GXi_Reg16(GX_REG_BLDCNT) = 0;
    printer_->alphaBlend = c.flag;
    // Asked for in each round, because the set-up before it has used the last request up.
    MsgBGPrinter_RequestSysFrame(printer_);
    MsgBGPrinter_SetupSysFrame(printer_);
    EXPECT_EQ(BlendControl(), c.set ? kBlend : 0);
    GXi_Reg16(GX_REG_BLDCNT) = 0;
    setAlphaBlend_wrapper(c.flag);
    EXPECT_EQ(BlendControl(), c.set ? kBlend : 0);
  }
}

TEST_F(FieldPrinter, FramesSitAroundTheirWindows) {
  // A system-style window's frame: the message box's pieces from 1 in
  // palette 13; a talk-style one uses palette 10.
  for (u16 palette : {MSGBG_PAL_SYSTEXT, MSGBG_PAL_TEXT}) {
    // The printer's own palette and the window's argument are kept the same, as the style of the
    // frame follows the palette in use.
    printer_->windowPalette = palette;
    BmpWin *w = FieldMsgBG_CreateBmpWin(printer_, MSGBG_TALK_LAYER, 4, 3, 6, 2, (u8)palette);
    ASSERT_NE(w, nullptr);
    const u16 frame = palette == MSGBG_PAL_SYSTEXT ? MSGBG_PAL_SYSFRAME : MSGBG_PAL_MSGBOX;
    // The frame lies one tile outside the window. For a window at (4, 3) of 6 by 2 tiles its
    // corners are (3, 2) and (4 + 6, 3 + 2) = (10, 5). In palette 13 the first entry is 0xD001.
    EXPECT_EQ(Entry(MSGBG_TALK_LAYER, 3, 2), (u16)(1 | frame << 12));
    EXPECT_EQ(Entry(MSGBG_TALK_LAYER, 10, 5), (u16)(9 | frame << 12));
    // A new window is filled with colour 15, two pixels to the byte.
    EXPECT_EQ(QJL_BitmapGetPixelData(BmpWin_GetBitmap(w))[0], 0xFF);
    // Freed within the round, since the next palette's window is created in the same place.
    BmpWin_Free(w);
  }
  // The information windows' frame, corners and edges, then cleared.
  MsgBGPrinter_DrawSysWindowFrame(MSGBG_SYSFRAME_LAYER, 2, 3, 4, 2);
  // The tiles run in three rows of six: 36 to 41 for the top, 42 to 47 for the sides and 48 to 53
  // for the bottom. The last entry is a cell inside the window, which the drawing must leave at 0.
  struct Piece {
    u32 x, y;
    u16 tile;
  } pieces[] = {{1, 2, 36}, {2, 2, 37}, {5, 2, 37}, {6, 2, 41}, {1, 3, 42}, {1, 4, 42},
                {6, 4, 47}, {1, 5, 48}, {3, 5, 50}, {6, 5, 53}, {2, 3, 0}};
  for (const Piece &p : pieces) {
    // Column times 100 plus row, so 605 in a failure message is the cell (6, 5).
    SCOPED_TRACE(p.x * 100 + p.y);
    EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, p.x, p.y), p.tile ? (u16)(p.tile | MSGBG_PAL_SYSFRAME << 12) : 0);
  }
  // Takes the same inner rectangle as the drawing and has to reach one tile beyond it, or the
  // border would stay on the screen.
  MsgBGPrinter_ClearSysWindowFrame(MSGBG_SYSFRAME_LAYER, 2, 3, 4, 2);
  for (const Piece &p : pieces) EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, p.x, p.y), 0);
}

TEST_F(FieldPrinter, AFifthPrintSlotIsRefusedAndAFreedOneTakenAgain) {
  BmpWin *w = FieldMsgBG_CreateBmpWin(printer_, MSGBG_TALK_LAYER, 2, 19, 28, 4, MSGBG_PAL_TEXT);
  MsgBGPrintSlot *slots[4];
  // A reference to the array's pointer, so the assignment fills the array. All four slots share
  // one window, which is allowed.
  for (MsgBGPrintSlot *&s : slots) {
    s = MsgBGPrinter_Create(printer_, nullptr, w);
    ASSERT_NE(s, nullptr);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(MsgBGPrinter_Create(printer_, nullptr, w), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("print slots"), std::string::npos);
  // The first line break is also the last character: the refusal is reported in exactly one line.
  EXPECT_EQ(said.find('\n'), said.size() - 1);
  MsgBGPrintSlot_Free(slots[2]);
  // A slot freed from the middle can be taken again while its neighbours are still in use.
  slots[2] = MsgBGPrinter_Create(printer_, nullptr, w);
  EXPECT_NE(slots[2], nullptr);
  // The slots go before the window they print to.
  for (MsgBGPrintSlot *s : slots) MsgBGPrintSlot_Free(s);
  BmpWin_Free(w);
}

TEST_F(FieldPrinter, APrintReachesTheLayerOnceTheQueueHasDrawnIt) {
  // The text renderer's colour table and state are set up before anything is printed.
  QJL_TextRndInitColorIndexLUT();
  QJL_TextRndInit(0);
  BmpWin *w = FieldMsgBG_CreateBmpWin(printer_, MSGBG_TALK_LAYER, 2, 19, 28, 4, MSGBG_PAL_TEXT);
  // Leaves the drawing to the queue, so the state between the print call and the upload can be
  // looked at.
  PrintQueue_SetQueueAlways(MsgBGPrinter_GetPrintQue(printer_), TRUE);
  MsgBGPrintSlot *s = MsgBGPrinter_Create(printer_, nullptr, w);
  ASSERT_NE(s, nullptr);
  QJL_StrBuf *text = QJL_StrBufCreate(16, kFieldHeap);
  for (char ch : std::string("HHHH")) QJL_StrBufAppend(text, (u16)ch);
  const u8 *vram = Chars(MSGBG_TALK_LAYER, BmpWin_GetCharPos(w));
  MsgBGPrintSlot_PrintStr(s, 0, 0, text);
  EXPECT_EQ(s->printWin.pending, 1);
  // A tile row is 4 bytes, so this is the first byte of the row in which the kit's H has ink. It
  // still shows the fill colour.
  EXPECT_EQ(vram[4 * m2test::kHInkY], 0xFF);  // nothing uploaded while the queue still draws
  int frames = 0;
  do {
    // This call works the queue and uploads the window when its text is drawn, so the print gets
    // no further unless it is made every frame.
    MsgBGPrinter_Main(printer_);
    frames++;
  } while (!MsgBGPrintSlot_IsIdle(s) && frames < 30);
  EXPECT_LT(frames, 30);
  EXPECT_TRUE(MsgBGPrinter_IsPrintQueFinished(printer_));
  EXPECT_EQ(s->printWin.pending, 0);
  EXPECT_EQ(std::memcmp(vram, QJL_BitmapGetPixelData(BmpWin_GetBitmap(w)), 32), 0);
  // Needed besides the comparison above, which two blank tiles would pass as well.
  EXPECT_NE(vram[4 * m2test::kHInkY], 0xFF);
  // The string is freed after the queue has finished with it, then the slot, then the window.
  QJL_StrBufFree(text);
  MsgBGPrintSlot_Free(s);
  BmpWin_Free(w);
}

// Creates a printer beside the field's own. The slot is left open on purpose, so the equal
// allocation count shows that deleting the printer frees its slots too.
TEST_F(FieldPrinter, ASecondPrinterFreesAllItTook) {
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  MsgBGPrinter *p = CreateFieldMsgBGSystem(kFieldHeap, nullptr);
  ASSERT_NE(p, nullptr);
  MsgBGPrintSlot *s = MsgBGPrinter_Create(p, nullptr, nullptr);
  EXPECT_NE(s, nullptr);
  MsgBGPrinter_Delete(p);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

// Runs without a field. A null printer counts as set up, so a caller that waits for the set-up
// does not wait for ever.
TEST(FieldPrinterNone, EveryOperationAcceptsNone) {
  MsgBGPrinter_SetupBg(nullptr);
  MsgBGPrinter_SetupBgSingle(nullptr);
  MsgBGPrinter_ReleaseBg(nullptr);
  MsgBGPrinter_ReloadBg(nullptr);
  MsgBGPrinter_Main(nullptr);
  MsgBGPrinter_SetupSysFrame(nullptr);
  MsgBGPrinter_LoadWindowGraphicsStep(nullptr, 0);
  MsgBGPrinter_Delete(nullptr);
  EXPECT_FALSE(MsgBGPrinter_ReleaseSysFrame(nullptr));
  EXPECT_EQ(MsgBGPrinter_GetFont(nullptr), nullptr);
  EXPECT_EQ(MsgBGPrinter_Create(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(FieldMsgBG_CreateBmpWin(nullptr, 1, 0, 0, 1, 1, 11), nullptr);
  EXPECT_TRUE(MsgBGPrinter_IsSetupDone(nullptr));
}

} // namespace field_msgbg_test

namespace field_msgbg_input_test {

using namespace QZ_NS;

constexpr u32 kA = 1, kB = 2;  // the key register bits

// Fixture for the rules of key waits, fast print and the cursor. It steps the keys by hand, so
// that a press and a held key can be told apart frame by frame.
class TextRules : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    SIM_UISettingSet("textspeed", 0);
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter());
    win_ = FieldMsgBG_CreateBmpWin(printer_, MSGBG_TALK_LAYER, 2, 19, 28, 4, MSGBG_PAL_TEXT);
  }
  // The window is freed before the field is closed. The check is needed because SetUp can stop
  // early, before the window is made.
  void TearDown() override {
    if (win_) BmpWin_Free(win_);
    KitFieldTest::TearDown();
  }
  // Keys held through one field frame (two input frames at 30 a second),
  // without running the field.
  static void Keys(u32 keys) {
    // An odd counter means that a pair is half done. One extra update completes it, so the two
    // below fall into the same field frame.
    if (GCTX_HIDGetInstance()->frameCounter & 1) GCTX_HIDUpdate();  // keep the pairs aligned
    // Set before both updates, so the key counts as held for the whole field frame.
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GCTX_HIDUpdate();
  }
  // One field frame with the keys held.
  bool Tick(u32 keys) {
    // The keys are updated before the field runs, so the field and the stream update that follows
    // it in the tests see the same press.
    Keys(keys);
    return Field_CallRoutines(&sys_, field_);
  }
  QJL_StrBuf *Text(const std::vector<u16> &chars) {
    QJL_StrBuf *b = QJL_StrBufCreate((u32)chars.size() + 2, kFieldHeap);
    for (u16 c : chars) QJL_StrBufAppend(b, c);
    return b;
  }
  BmpWin *win_ = nullptr;
};

// The two waits differ in the low byte alone: 0 waits at a line, 1 at a page.
constexpr u16 kLineWait[] = {CHAR_CMD, CMD_STREAM << 8 | 0, 0};
constexpr u16 kPageWait[] = {CHAR_CMD, CMD_STREAM << 8 | 1, 0};

TEST_F(TextRules, AutoAdvanceEndsLineWaitsOnTheEighthCallAndPagesOnTheFiftieth) {
  MsgBGPrinter_SetAutoMode(printer_, TRUE);
  // The second round shows that the count starts afresh after each wait that ended, for lines and
  // pages alike.
  for (u32 round = 0; round < 2; round++)
    for (u32 page : {0u, 1u}) {
      SCOPED_TRACE(page * 10 + round);
      // Starts at 1 because the loop's condition already makes the first call. Seven false answers
      // and a true one leave 8.
      u32 calls = 1;
      while (!MsgBGPrinter_KeyWaitCheckAdvance(&printer_->input, page) && calls < 100) calls++;
      EXPECT_EQ(calls, page ? 50u : 8u);
    }
  // Without it, a press in the frame of the first call already answers.
  MsgBGPrinter_SetAutoMode(printer_, FALSE);
  Keys(kA);
  EXPECT_TRUE(MsgBGPrinter_KeyWaitCheckAdvance(&printer_->input, 1));
  // The same key state again is a held key, not a press. Otherwise one long press would turn
  // several pages.
  Keys(kA);  // held, not pressed again
  EXPECT_FALSE(MsgBGPrinter_KeyWaitCheckAdvance(&printer_->input, 1));
}

// Fast print needs both a latch, set by a press, and a key still held. Letting go stops the speed
// but keeps the latch; a reset drops the latch.
TEST_F(TextRules, APressLatchesFastPrintWhileAOrBIsHeld) {
  struct Step {
    u32 keys;
    bool reset, fast;
  } steps[] = {
      {0, false, false},
      {kA, false, true},               // pressed: latched
      {kA, false, true},               // held
      {0, false, false},                         // released
      {kB, false, true},               // the latch still stands
      {kB, true, false},               // a new stream clears it
      {kA | kB, false, true},
  };
  MsgBGInput_Init(&printer_->input);
  for (const Step &s : steps) {
    SCOPED_TRACE(&s - steps);
    // The keys are updated before the reset. In the reset row B was already down, so it brings no
    // new press to set the latch again.
    Keys(s.keys);
    if (s.reset) MsgBGInput_Reset(&printer_->input);
    EXPECT_EQ(MsgBGPrinter_KeyWaitCheckSkip(&printer_->input), s.fast);
  }
  MsgBGPrinter_SetAutoMode(printer_, TRUE);
  // Lets go of A and B from the last step, so that the next A is a real press. Even that gives no
  // fast print while auto-advance is on.
  Keys(0);
  Keys(kA);
  EXPECT_FALSE(MsgBGPrinter_KeyWaitCheckSkip(&printer_->input));
}

// Runs the waits as they occur in a real print: two letters, a line wait, a new line, a letter, a
// page wait and a last letter, without any key.
TEST_F(TextRules, AStreamPrintsAtThePlayersSpeedAndAutoAdvancesThroughTheField) {
  std::vector<u16> chars = {'H', 'H'};
  chars.insert(chars.end(), std::begin(kLineWait), std::end(kLineWait));
  chars.push_back(CHAR_CR);
  chars.push_back('H');
  chars.insert(chars.end(), std::begin(kPageWait), std::end(kPageWait));
  chars.push_back('H');
  QJL_StrBuf *text = Text(chars);

  // The wait between letters is the player's own as long as auto-advance is off. Turned on, it
  // puts the wait of speed 1 in its place.
  EXPECT_EQ(MsgBGInput_GetTextWait(&printer_->input), TextSpeed_GetCurrentWait());
  MsgBGPrinter_SetAutoMode(printer_, TRUE);
  const s32 wait = MsgBGInput_GetTextWait(&printer_->input);
  EXPECT_EQ(wait, TextSpeed_GetWait(1));
  MsgStream *m = MsgBGPrinter_CreateMsgStream(printer_, text, win_, 0, 0, wait);
  ASSERT_NE(m, nullptr);
  std::vector<u32> waits;  // update calls spent in each wait
  u32 inWait = 0;
  for (int frame = 0; frame < 400 && PrintStream_GetState(m->stream) != STREAM_DONE; frame++) {
    ASSERT_FALSE(Tick(0));
    // Read before the update, so the call that ends a wait is counted as part of it.
    const bool waiting = PrintStream_GetState(m->stream) == STREAM_WAITING;
    if (waiting) inWait++;
    // The update has to stand first in the condition. With the operands swapped, && would skip it
    // in every frame that is not waiting, and the text would not move on.
    if (MsgStream_Update(m) == STREAM_PRINTING && waiting) {
      waits.push_back(inWait);
      inWait = 0;
    }
  }
  EXPECT_EQ(PrintStream_GetState(m->stream), STREAM_DONE);
  // One line wait of 8 calls and one page wait of 50, and no third entry: the stream stopped
  // nowhere else.
  EXPECT_EQ(waits, (std::vector<u32>{8, 50}));
  MsgStream_Free(m);
  QJL_StrBufFree(text);
}

// Follows one latch through a print: A sets it, letting go slows the text, B alone speeds it up
// again, and the page then asks for a fresh press.
TEST_F(TextRules, AHeldAMakesTheRestOfAPrintFastAndAPressTurnsThePage) {
  std::vector<u16> chars(6, 'H');
  chars.insert(chars.end(), std::begin(kPageWait), std::end(kPageWait));
  chars.push_back('H');
  QJL_StrBuf *text = Text(chars);
  // A wait of 3 is given directly, so that there are still letters to print while the keys change
  // below.
  MsgStream *m = MsgBGPrinter_CreateMsgStream(printer_, text, win_, 0, 0, 3);
  ASSERT_FALSE(Tick(0));
  MsgStream_Update(m);
  EXPECT_FALSE(PrintStream_IsFast(m->stream));
  ASSERT_FALSE(Tick(kA));
  MsgStream_Update(m);
  EXPECT_TRUE(PrintStream_IsFast(m->stream));
  ASSERT_FALSE(Tick(0));
  MsgStream_Update(m);
  EXPECT_FALSE(PrintStream_IsFast(m->stream));
  ASSERT_FALSE(Tick(kB));
  MsgStream_Update(m);
  EXPECT_TRUE(PrintStream_IsFast(m->stream));
  int frame = 0;
  // B stays down all the way to the page wait, so the frames after it test a key that was held on
  // arrival.
  for (; frame < 60 && PrintStream_GetState(m->stream) != STREAM_WAITING; frame++) {
    ASSERT_FALSE(Tick(kB));
    MsgStream_Update(m);
  }
  ASSERT_EQ(PrintStream_GetState(m->stream), STREAM_WAITING);
  for (int i = 0; i < 5; i++) {  // no new press: the page stays
    ASSERT_FALSE(Tick(kB));
    EXPECT_EQ(MsgStream_Update(m), STREAM_WAITING);
  }
  // A frame without keys, so that the following A is a new press.
  ASSERT_FALSE(Tick(0));
  MsgStream_Update(m);
  ASSERT_FALSE(Tick(kA));
  EXPECT_EQ(MsgStream_Update(m), STREAM_PRINTING);
  // The press that turns the page does not make the next one fast, even though A is still down in
  // this frame.
  EXPECT_FALSE(PrintStream_IsFast(m->stream));
  MsgStream_Free(m);
  QJL_StrBufFree(text);
}

TEST_F(TextRules, TheCursorBouncesEveryFourthCallInTheWindowsCorner) {
  MsgBGCursor *c = MsgBGPrinter_CreateCursor(printer_);
  ASSERT_NE(c, nullptr);
  QJL_Bitmap *b = BmpWin_GetBitmap(win_);
  const u32 w = QJL_BitmapGetWidth(b), h = QJL_BitmapGetHeight(b);
  // Reads a pixel from a bitmap stored tile by tile, the left pixel in the low half of each byte.
  // The window is 224 by 32 pixels, so (216, 24) is in tile row 3 and column 27, at byte 3 * 28 *
  // 32 + 27 * 32 = 3552.
  auto pixel = [&](u32 x, u32 y) {
    const u8 v = b->pixels[(y / 8) * (w / 8) * 32 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? v >> 4 : v & 0xF;
  };
  MsgBGCursor_Draw(c, b, 15);
  EXPECT_TRUE(MsgBGCursor_IsShown(c));
  EXPECT_EQ(pixel(w - 8, h - 8), 1);  // the kit's cursor tile is colour 1
  // The pixel just left of the cursor keeps the fill colour, which places the cursor in the last 8
  // columns.
  EXPECT_EQ(pixel(w - 9, h - 8), 15);
  // The lift after each call: frame 0 for three calls, then 1, 2 and 0.
  const u32 lifts[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0};
  for (u32 lift : lifts) {
    MsgBGPrinter_AnimateCursor(c, b, 15);
    EXPECT_EQ(pixel(w - 8, h - 8 - lift), 1);
    // When the cursor is lifted, the row it leaves at the bottom must be filled with colour 15
    // again, or a trail would remain.
    EXPECT_EQ(pixel(w - 8, h - 1), lift ? 15 : 1);
  }
  MsgBGCursor_Clear(c, b, 15);
  EXPECT_FALSE(MsgBGCursor_IsShown(c));
  EXPECT_EQ(pixel(w - 8, h - 8), 15);
  MsgBGPrinter_DeleteCursor(c);
}

} // namespace field_msgbg_input_test

namespace talk_msg_win_frame_test {

using namespace QZ_NS;

// The flip bits of a screen entry, 10 for left to right and 11 for top to bottom. With them one
// corner tile serves all four corners.
constexpr u16 kH = 0x400, kV = 0x800;

// Fixture that draws balloon frames straight onto the talk layer with a balloon system of its own,
// without talk slots or streams.
class BalloonFrames : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    UseKitArchive("a/0/2/3");
    UseKitArchive("a/0/0/5");
    Open(0, 4, 4);
    FieldG2D_Prepare3DSurface(field_);
    // Filled by hand with the places the printer uses for its balloons. The rest of the structure
    // stays zero.
    sys_.setup = {kFieldHeap, nullptr, nullptr, MSGBG_CHAR_BALLOON, MSGBG_TALK_LAYER, MSGBG_PAL_BALLOON,
                  MSGBG_PAL_TEXT};
    // Starts from an empty screen, so a cell that reads 0 is one that nothing has drawn.
    QJL_BGSysFillScr(MSGBG_TALK_LAYER, 0);
  }
  static u16 At(u32 x, u32 y) { return QJL_BGSysIsScrHeapExists(MSGBG_TALK_LAYER)[y * 32 + x]; }
  // The entry of a frame tile with its flips in the frame palette.
  static u16 Tile(u16 tile, u16 flip = 0) {
    // The tile number is in the low bits, the flips in bits 10 and 11 and the palette from bit 12.
    return (u16)((MSGBG_CHAR_BALLOON + tile) | flip | MSGBG_PAL_BALLOON << 12);
  }
  TalkMsgWinSys sys_{};
};

TEST_F(BalloonFrames, EachStyleSitsItsPiecesAroundTheWindow) {
  struct Cell {
    u8 x, y;
    u16 entry;
  };
  // The rows differ in style, place, size and tail. Each lists the cells that matter for its rule,
  // not the whole frame, so a cell that is not listed is not checked.
  struct Case {
    const char *what;
    u32 style;
    u8 x, y, w, h;
    u32 tail;
    std::vector<Cell> cells;
  } cases[] = {
      {"normal", TALKMSG_FRAME_NORMAL, 2, 2, 4, 2, 0,
       {{1, 1, Tile(1)}, {2, 1, Tile(3)}, {5, 1, Tile(3)}, {6, 1, Tile(1, kH)}, {1, 2, Tile(4)}, {6, 3, Tile(4, kH)},
        {1, 4, Tile(1, kV)}, {3, 4, Tile(3, kV)}, {6, 4, Tile(1, kH | kV)}, {2, 2, 0}}},
      {"spiky", TALKMSG_FRAME_SPIKY, 4, 4, 5, 3, 0,
       {{3, 3, Tile(9)}, {4, 3, Tile(10)}, {5, 3, Tile(6)}, {8, 3, Tile(10, kH)}, {9, 3, Tile(9, kH)},
        {3, 4, Tile(11)}, {3, 5, Tile(7)}, {9, 4, Tile(11, kH)}, {3, 6, Tile(11, kV)}, {3, 7, Tile(9, kV)},
        {4, 7, Tile(10, kV)}, {8, 7, Tile(10, kH | kV)}, {9, 6, Tile(11, kH | kV)}, {9, 7, Tile(9, kH | kV)}}},
      {"bumpy", TALKMSG_FRAME_BUMPY, 4, 4, 5, 3, 0,
       {{3, 3, Tile(12)}, {4, 3, Tile(17)}, {5, 3, Tile(14)}, {8, 3, Tile(17)}, {9, 3, Tile(12, kH)},
        {3, 4, Tile(18)}, {9, 4, Tile(18, kH)}, {3, 5, Tile(15)}, {9, 5, Tile(15, kH)}, {3, 6, Tile(18)},
        {4, 7, Tile(17, kV)}, {8, 7, Tile(17, kV)}, {9, 6, Tile(18, kH)}, {9, 7, Tile(12, kH | kV)}}},
      // Width 1: no edge tile between the corner pieces.
      {"spiky, narrow", TALKMSG_FRAME_SPIKY, 5, 5, 1, 2, 0,
       {{4, 4, Tile(9)}, {5, 4, Tile(10, kH)}, {6, 4, Tile(9, kH)}, {5, 7, Tile(10, kH | kV)}}},
      // At the left and bottom borders those sides are left out.
      {"at the borders", TALKMSG_FRAME_NORMAL, 0, 20, 6, 4, 0,
       {{0, 19, Tile(3)}, {6, 19, Tile(1, kH)}, {6, 20, Tile(4, kH)}, {0, 24, 0}, {6, 24, 0}}},
      {"spiky without a top", TALKMSG_FRAME_SPIKY, 4, 0, 5, 3, 0, {{3, 0, Tile(7)}, {9, 0, Tile(7, kH)}}},
      // The bottom bar's tail toward the right of its top edge.
      {"bottom bar, tail 6", TALKMSG_FRAME_NORMAL, 1, 19, 30, 4, 6,
       {{21, 18, Tile(3)}, {22, 18, Tile(2)}, {23, 18, Tile(2, kH)}, {24, 18, Tile(3)}}},
      {"down and side notches", TALKMSG_FRAME_SPIKY, 10, 4, 10, 6, 2,
       {{14, 10, Tile(8, kV)}, {15, 10, Tile(8, kH | kV)}}},
      {"side notch", TALKMSG_FRAME_BUMPY, 10, 4, 10, 6, 4, {{20, 6, Tile(16, kH)}, {20, 7, Tile(16, kH | kV)}}},
      // Tail 7 points down but is drawn only away from the top border.
      {"tail 7 at the top border", TALKMSG_FRAME_NORMAL, 2, 0, 10, 4, 7, {{9, 4, Tile(3, kV)}, {10, 4, Tile(3, kV)}}},
      {"tail 7", TALKMSG_FRAME_NORMAL, 2, 1, 10, 4, 7, {{9, 5, Tile(2, kV)}, {10, 5, Tile(2, kH | kV)}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The windows of the cases overlap, so entries left by an earlier frame could satisfy a later
    // case.
    QJL_BGSysFillScr(MSGBG_TALK_LAYER, 0);
    BmpWin *w = BmpWin_CreateDynamic(MSGBG_TALK_LAYER, c.x, c.y, c.w, c.h, MSGBG_PAL_TEXT, FALSE);
    ASSERT_NE(w, nullptr);
    // Draws the border around the window and not the window's own entries. At (4, 4) with 5 by 3
    // tiles the frame runs from (3, 3) to (9, 7).
    TalkMsgWin_DrawFrameByType(&sys_, w, c.style, c.tail);
    for (const Cell &cell : c.cells) {
      // Column times 100 plus row, so 907 is the cell (9, 7).
      SCOPED_TRACE(cell.x * 100 + cell.y);
      EXPECT_EQ(At(cell.x, cell.y), cell.entry);
    }
    BmpWin_Free(w);
  }
}

TEST_F(BalloonFrames, AFrameWindowOpensFramedAndLeavesNothingBehind) {
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  // One call creates the window, fills it with colour 15 and draws its frame, in the text palette
  // given by the set-up.
  BmpWin *w = TalkMsgWin_AddFrameWindow(&sys_, 3, 3, 6, 2, TALKMSG_FRAME_NORMAL);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(BmpWin_GetPalette(w), MSGBG_PAL_TEXT);
  EXPECT_EQ(QJL_BitmapGetPixelData(BmpWin_GetBitmap(w))[0], 0xFF);
  EXPECT_EQ(At(2, 2), Tile(1));
  EXPECT_EQ(At(9, 5), Tile(1, kH | kV));
  // Placed at (10, 2), right beside the frame's top right corner at (9, 2).
  QJL_BGSysFillScrArea(MSGBG_TALK_LAYER, 7, 10, 2, 1, 1, 17);  // a neighbour's entry
  TalkMsgWin_DeleteFrameWindow(&sys_, w);
  // Deleting has to clear the border as well as the window, columns 2 to 9 and rows 2 to 5, and
  // stop exactly there: the neighbour's entry is still 7.
  for (u32 y = 2; y <= 5; y++)
    for (u32 x = 2; x <= 9; x++) EXPECT_EQ(At(x, y), 0) << x << "," << y;
  EXPECT_EQ(At(10, 2), 7);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

// Palette, tiles and screen are each spoilt first, so every check shows something that the reload
// itself put right.
TEST_F(BalloonFrames, TheFrameGraphicsReloadIntoTheirSlots) {
  std::memset(s_HW_BG_PLTT + MSGBG_PAL_BALLOON * 32, 0, 32);
  u8 *chars = (u8 *)QJL_BGSysGetBGCharAddress(MSGBG_TALK_LAYER) + MSGBG_CHAR_BALLOON * 32;
  // Clears 64 bytes, the first two balloon tiles, which are the two looked at below.
  std::memset(chars, 0, 64);
  // Puts entry 5 into the top left 4 by 4 cells. The reload must clear the screen too, so (1, 1)
  // reads 0 afterwards.
  QJL_BGSysFillScrArea(MSGBG_TALK_LAYER, 5, 0, 0, 4, 4, 17);
  TalkMsgWin_ReloadFrameGraphics(&sys_);
  u16 white;
  // Two bytes into the palette is colour 1.
  std::memcpy(&white, s_HW_BG_PLTT + MSGBG_PAL_BALLOON * 32 + 2, 2);
  EXPECT_EQ(white, 0x7FFF);
  EXPECT_EQ(chars[0], 0x11);
  EXPECT_EQ(chars[32], 0x22);
  EXPECT_EQ(At(1, 1), 0);
}

} // namespace talk_msg_win_frame_test
