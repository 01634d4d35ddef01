// The printer's system-style windows on the kit's zone: where each kind
// stands and which frame and palette it takes, text printed letter by
// letter with the page cursor and A, the information windows' indent, and
// a message window's print reaching the layer only after the queue drew it.
#include <cstring>
#include <vector>

#include "gx/gx_g2.h"
#include "host/speed.h"
#include "kit_field_fixture.h"
#include "m2_text.h"
#include "printer_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/field_g3d.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

namespace field_msgbg_syswin_test {

using namespace QZ_NS;

constexpr u32 kA = 1;
// Spliced between letters, this command makes the stream stop in STREAM_WAITING until A is pressed
// or automatic advance moves it on.
constexpr u16 kPageWait[] = {CHAR_CMD, CMD_STREAM << 8 | 1, 0};

u16 Entry(u32 layer, u32 x, u32 y) { return QJL_BGSysIsScrHeapExists(layer)[y * 32 + x]; }
// The palette goes into the top 4 bits: character 1 with palette 13 is 0xD001.
u16 SysFrame(u16 tile) { return (u16)(tile | MSGBG_PAL_SYSFRAME << 12); }

u16 Colour(u32 slot, u32 index) {
  u16 c;
  std::memcpy(&c, s_HW_BG_PLTT + slot * 32 + index * 2, 2);
  return c;
}

// The bitmap is stored as 8 by 8 characters of 32 bytes, 4 bytes a row, with the left pixel of
// each pair in the low half of the byte. In a bitmap 72 wide, pixel (9, 2) is at byte 32 + 8 = 40,
// in the high half. The width must be a multiple of 8.
u32 Pixel(const QJL_Bitmap *b, u32 x, u32 y) {
  const u32 w = QJL_BitmapGetWidth(b);
  const u8 v = b->pixels[(y / 8) * (w / 8) * 32 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
  return x & 1 ? v >> 4 : v & 0xF;
}

// Whether any pixel of the columns [x0, x1) is not white.
bool Inked(const QJL_Bitmap *b, u32 x0, u32 x1) {
  for (u32 y = 0; y < QJL_BitmapGetHeight(b); y++)
    for (u32 x = x0; x < x1; x++)
      if (Pixel(b, x, y) != 15) return true;
  return false;
}

class SysWindows : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    // Set before the printer is opened, so that the printer starts under this text speed.
    SIM_UISettingSet("textspeed", 0);
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter());
  }
  // One field frame with the keys held (two input frames at 30 a second).
  bool Tick(u32 keys) {
    // An odd frame counter gets one extra update first, so both input frames that follow belong to
    // the same field frame and see the same keys. The result is that of the field's routines; the
    // tests expect false while the field keeps running.
    if (GCTX_HIDGetInstance()->frameCounter & 1) GCTX_HIDUpdate();
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GCTX_HIDUpdate();
    return Field_CallRoutines(&sys_, field_);
  }
  // The caller owns the buffer; the tests free it after deleting the window that printed it.
  QJL_StrBuf *Text(const std::vector<u16> &chars) {
    QJL_StrBuf *b = QJL_StrBufCreate((u32)chars.size() + 2, kFieldHeap);
    for (u16 c : chars) QJL_StrBufAppend(b, c);
    return b;
  }
};

TEST_F(SysWindows, EachKindStandsFramedOnTheSystemLayer) {
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  printer_->windowPalette = MSGBG_PAL_TEXT;
  G2_SetBG2ControlText(1, 1, 7, 2);  // another user's control on layer 2
  MsgBGPrinter_RequestSysFrame(printer_);
  // Blanked so that the colour checked below must have been loaded by the window's creation.
  std::memset(s_HW_BG_PLTT + MSGBG_PAL_SYSFRAME * 32, 0, 32);

  SysWin *sys = MsgBGPrinter_CreateBottomSysWin(printer_, nullptr);
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(printer_->windowPalette, MSGBG_PAL_SYSTEXT);
  EXPECT_EQ(printer_->sysFrameRequest, 0);
  // Bits 8 to 12 are the screen base. The other user left 7 there, so reading 31 shows that the
  // layer was set up again for the window.
  EXPECT_EQ((G2_GetBG2ControlText() >> 8) & 31, 31);  // rebuilt first
  BmpWin *b = MsgBGPrinter_GetSysWinBmpWin(sys);
  EXPECT_EQ(BmpWin_GetBGIndex(b), MSGBG_SYSFRAME_LAYER);
  EXPECT_EQ(BmpWin_GetPalette(b), MSGBG_PAL_SYSTEXT);
  EXPECT_EQ(BmpWin_GetPosX(b), 1);
  EXPECT_EQ(BmpWin_GetPosY(b), 19);
  EXPECT_EQ(BmpWin_GetSizeX(b), 30);
  EXPECT_EQ(BmpWin_GetSizeY(b), 4);
  // The message box frame from character 1, and palette 13 from the second
  // half of its palette file.
  EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, 0, 18), SysFrame(MSGBG_CHAR_MSGBOX));
  // The window covers rows 19 to 22 and columns 1 to 30, so its frame runs from (0, 18) to (31,
  // 23), the whole bottom of a screen 32 by 24 tiles in size. Its last corner is the ninth
  // character.
  EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, 31, 23), SysFrame(MSGBG_CHAR_MSGBOX + 8));
  EXPECT_EQ(Colour(MSGBG_PAL_SYSFRAME, 1), 0x001F);

  // The information window takes the printer's own frame at its row.
  InfoSysWin *info = MsgBGPrinter_CreateInfoSysWin(printer_, nullptr, 1);
  ASSERT_NE(info, nullptr);
  BmpWin *ib = MsgBGPrinter_GetInfoSysWinBmpWin(info);
  EXPECT_EQ(BmpWin_GetPosY(ib), 1);
  EXPECT_EQ(BmpWin_GetSizeX(ib), 30);
  EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, 0, 0), SysFrame(MSGBG_CHAR_SYSFRAME));
  // This frame's bottom right corner is its character 17, not 8 as in the message box frame, so
  // the two sets can't be exchanged by changing the first character alone. The row is 1 + 4 = 5.
  EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, 31, 5), SysFrame(MSGBG_CHAR_SYSFRAME + 17));

  // The money window and the information message window.
  MsgWin *money = FieldMsgBG_CreateMoneyWin(printer_, nullptr, 20, 8, 9, 2);
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, 19, 7), SysFrame(MSGBG_CHAR_MSGBOX));
  InfoMsgWin *list = MsgBGPrinter_CreateInfoMsgWin(printer_, nullptr, 2, 8, 10, 6);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, 1, 7), SysFrame(MSGBG_CHAR_SYSFRAME));

  // Each leaves its frame's cells empty and gives back all it took.
  MsgBGPrinter_DeleteSysWin(sys);
  MsgBGPrinter_DeleteInfoSysWin(info);
  MsgBGPrinter_DeleteMsgWin(money);
  MsgBGPrinter_DeleteInfoMsgWin(list);
  // The mask keeps the character number alone, so palette bits left in a cleared cell don't matter
  // here.
  for (auto [x, y] : {std::pair{0, 18}, {31, 23}, {0, 0}, {31, 5}, {19, 7}, {1, 7}})
    EXPECT_EQ(Entry(MSGBG_SYSFRAME_LAYER, x, y) & 0x3FF, 0) << x << "," << y;
  // The count was taken before the first window, so it covers all four, whatever the order of
  // their deletion.
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

TEST_F(SysWindows, TextWaitsForAWithTheCursorAndTheWindowAnswersOnceFinished) {
  std::vector<u16> chars = {'H', 'H'};
  chars.insert(chars.end(), std::begin(kPageWait), std::end(kPageWait));
  chars.push_back('H');
  QJL_StrBuf *text = Text(chars);
  SysWin *w = MsgBGPrinter_CreateBottomSysWin(printer_, nullptr);
  ASSERT_NE(w, nullptr);
  MsgBGPrinter_SysWinPrintStr(w, 0, 0, text);
  int frame = 0;
  // Runs until the stream reaches the page command. The limit of 60 keeps a stalled stream from
  // hanging the test; the cursor checks that follow would then fail.
  for (; frame < 60 && PrintStream_GetState(w->stream->stream) != STREAM_WAITING; frame++) {
    ASSERT_FALSE(Tick(0));
    EXPECT_FALSE(MsgBGPrinter_SysWinMain(w));
  }
  for (int i = 0; i < 10; i++) {  // no key: the page stays, the cursor shows
    ASSERT_FALSE(Tick(0));
    EXPECT_FALSE(MsgBGPrinter_SysWinMain(w));
    EXPECT_TRUE(MsgBGCursor_IsShown(&w->cursor));
  }
  ASSERT_FALSE(Tick(kA));
  // A letter still follows the page command, so the press releases the page but doesn't finish the
  // window.
  EXPECT_FALSE(MsgBGPrinter_SysWinMain(w));
  ASSERT_FALSE(Tick(0));
  // The answer isn't checked here: this call is needed because the window's main step is what
  // takes the cursor away.
  MsgBGPrinter_SysWinMain(w);
  EXPECT_FALSE(MsgBGCursor_IsShown(&w->cursor));  // cleared once printing again
  // It answers in the frame its stream finishes, and keeps answering.
  bool answered = false;
  for (frame = 0; frame < 60 && !answered; frame++) {
    ASSERT_FALSE(Tick(0));
    answered = MsgBGPrinter_SysWinMain(w);
    // Compared in every frame, so an answer that comes a frame early or late fails as well.
    EXPECT_EQ(answered, PrintStream_GetState(w->stream->stream) == STREAM_DONE);
  }
  EXPECT_TRUE(answered);
  for (int i = 0; i < 3; i++) {
    ASSERT_FALSE(Tick(0));
    EXPECT_TRUE(MsgBGPrinter_SysWinMain(w));
  }
  MsgBGPrinter_DeleteSysWin(w);
  QJL_StrBufFree(text);
}

TEST_F(SysWindows, AutoAdvanceShowsNoCursor) {
  std::vector<u16> chars = {'H'};
  chars.insert(chars.end(), std::begin(kPageWait), std::end(kPageWait));
  QJL_StrBuf *text = Text(chars);
  MsgBGPrinter_SetAutoMode(printer_, TRUE);
  SysWin *w = MsgBGPrinter_CreateBottomSysWin(printer_, nullptr);
  MsgBGPrinter_SysWinPrintStr(w, 0, 0, text);
  int waited = 0;
  // The window's step is in the loop's condition and so runs before each tick. No key is ever
  // pressed: the loop ends early only if the stream gets past the page command by itself.
  for (int frame = 0; frame < 120 && !MsgBGPrinter_SysWinMain(w); frame++) {
    if (PrintStream_GetState(w->stream->stream) == STREAM_WAITING) waited++;
    EXPECT_FALSE(MsgBGCursor_IsShown(&w->cursor));
    // Asking for the cursor directly must have no effect either while automatic advance is on.
    MsgBGPrinter_SysWinDrawCursor(w);
    EXPECT_FALSE(MsgBGCursor_IsShown(&w->cursor));
    ASSERT_FALSE(Tick(0));
  }
  // Shows that the stream did stop at the page command; without that, a missing cursor would mean
  // nothing.
  EXPECT_GT(waited, 0);
  EXPECT_TRUE(MsgBGPrinter_SysWinMain(w));
  MsgBGPrinter_DeleteSysWin(w);
  QJL_StrBufFree(text);
}

TEST_F(SysWindows, ASecondPrintAbandonsTheFirstAndInformationTextStandsEightPixelsIn) {
  QJL_StrBuf *longText = Text(std::vector<u16>(20, 'H'));
  QJL_StrBuf *shortText = Text({'H'});
  InfoSysWin *w = MsgBGPrinter_CreateInfoSysWin(printer_, nullptr, 19);
  ASSERT_NE(w, nullptr);
  MsgBGPrinter_InfoSysWinPrintStr(w, 0, 0, longText);
  // Taken while the first stream is alive. An equal count after the second print means one stream
  // was replaced by another, not added to it.
  const u16 printing = QJL_HeapGetAllocationCount(kFieldHeap);
  ASSERT_FALSE(Tick(0));
  EXPECT_FALSE(MsgBGPrinter_InfoSysWinMain(w));
  // Wipes what the first text has drawn, so that the ink found later belongs to the second.
  MsgBGPrinter_ClearInfoSysWin(w);
  MsgBGPrinter_InfoSysWinPrintStr(w, 0, 0, shortText);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), printing);  // the first stream is gone
  int frames = 0;
  while (!MsgBGPrinter_InfoSysWinMain(w) && frames < 60) {
    ASSERT_FALSE(Tick(0));
    frames++;
  }
  EXPECT_LT(frames, 10);  // one letter, not twenty
  const QJL_Bitmap *b = BmpWin_GetBitmap(MsgBGPrinter_GetInfoSysWinBmpWin(w));
  // The text was printed at x 0, yet its first ink lies at or after the indent: the window adds it
  // to the caller's x.
  EXPECT_FALSE(Inked(b, 0, MSGBG_INFO_TEXT_INDENT));
  EXPECT_TRUE(Inked(b, MSGBG_INFO_TEXT_INDENT, 24));

  // At once through a print slot; a second print replaces the first slot.
  QJL_BitmapFill(BmpWin_GetBitmap(MsgBGPrinter_GetInfoSysWinBmpWin(w)), 15);
  MsgBGPrinter_InfoSysWinPrintStrNow(w, 0, 0, longText);
  // The first print may not have been drawn at all by now; its slot must be given up before the
  // second takes one.
  MsgBGPrinter_InfoSysWinPrintStrNow(w, 0, 0, shortText);
  u32 slots = 0;
  // A slot is in use while it has a queue, so this counts the printer's busy slots.
  for (const MsgBGPrintSlot &s : printer_->slots) slots += s.queue != nullptr;
  EXPECT_EQ(slots, 1u);
  // The slot's lines are drawn by the field's frames, so ticking is what brings it to idle.
  for (int i = 0; i < 30 && !MsgBGPrintSlot_IsIdle(w->slot); i++) ASSERT_FALSE(Tick(0));
  EXPECT_FALSE(Inked(b, 0, MSGBG_INFO_TEXT_INDENT));
  EXPECT_TRUE(Inked(b, MSGBG_INFO_TEXT_INDENT, 24));
  MsgBGPrinter_DeleteInfoSysWin(w);
  // Deleting the window must release its slot too, or the printer would run out of them.
  for (const MsgBGPrintSlot &s : printer_->slots) EXPECT_EQ(s.queue, nullptr);
  QJL_StrBufFree(longText);
  QJL_StrBufFree(shortText);
}

TEST_F(SysWindows, AMessageWindowIsBusyFromThePrintUntilItsCharactersAreUp) {
  QJL_StrBuf *text = Text({'H', 'H', 'H', 'H'});
  // Makes the queue draw over several frames; printed at once, the text would leave no busy state
  // to observe.
  PrintQueue_SetQueueAlways(MsgBGPrinter_GetPrintQue(printer_), TRUE);
  MsgWin *w = FieldMsgBG_CreateMoneyWin(printer_, nullptr, 11, 1, 9, 2);
  ASSERT_NE(w, nullptr);
  // A window that has printed nothing counts as done.
  EXPECT_TRUE(MsgBGPrinter_IsMsgWinTransDone(w));
  BmpWin *bw = MsgBGPrinter_GetMsgWinBmpWin(w);
  // A character takes 32 bytes, so this is the window's first character in the layer's character
  // memory.
  const u8 *vram = (const u8 *)QJL_BGSysGetBGCharAddress(MSGBG_SYSFRAME_LAYER) + BmpWin_GetCharPos(bw) * 32;
  MsgBGPrinter_MsgWinPrintStr(w, 0, 0, text);
  EXPECT_FALSE(MsgBGPrinter_IsMsgWinTransDone(w));
  int frames = 0;
  while (!MsgBGPrinter_IsMsgWinTransDone(w) && frames < 30) {
    // Four bytes make a pixel row, so this byte is the first two pixels of a row where the letter
    // H has ink. 0xFF is two white pixels.
    EXPECT_EQ(vram[4 * m2test::kHInkY], 0xFF);  // nothing up while busy
    // Only the printer's own step runs here, without a field frame: it alone both draws the queue
    // and brings the characters up.
    MsgBGPrinter_Main(printer_);
    frames++;
  }
  EXPECT_LT(frames, 30);
  // Compares the first character alone, 32 bytes, with the window's bitmap.
  EXPECT_EQ(std::memcmp(vram, QJL_BitmapGetPixelData(BmpWin_GetBitmap(bw)), 32), 0);
  EXPECT_NE(vram[4 * m2test::kHInkY], 0xFF);
  // Filling a rectangle and clearing the whole bitmap paint it white.
  const QJL_Bitmap *b = BmpWin_GetBitmap(bw);
  ASSERT_TRUE(Inked(b, 0, 8));
  MsgBGPrinter_FillMsgWin(w, 0, 0, 8, 16);
  EXPECT_FALSE(Inked(b, 0, 8));
  // Four letters of 6 pixels reach to column 24, so those right of the filled 8 columns must
  // remain.
  EXPECT_TRUE(Inked(b, 8, 40));
  MsgBGPrinter_ClearMsgWin(w);
  // 9 tiles are 72 pixels, the window's full width.
  EXPECT_FALSE(Inked(b, 0, 72));
  MsgBGPrinter_DeleteMsgWin(w);
  QJL_StrBufFree(text);
}

// Creating a window without a printer gives none, and the calls without a result are checked
// simply by returning.
TEST(SysWindowsNone, EveryWindowOperationAcceptsNone) {
  EXPECT_EQ(MsgBGPrinter_CreateBottomSysWin(nullptr, nullptr), nullptr);
  EXPECT_EQ(MsgBGPrinter_CreateInfoSysWin(nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(FieldMsgBG_CreateMoneyWin(nullptr, nullptr, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(MsgBGPrinter_CreateInfoMsgWin(nullptr, nullptr, 0, 0, 1, 1), nullptr);
  MsgBGPrinter_SysWinPrintMsg(nullptr, 0, 0, 0);
  MsgBGPrinter_SysWinPrintStr(nullptr, 0, 0, nullptr);
  MsgBGPrinter_SysWinDrawCursor(nullptr);
  MsgBGPrinter_ClearSysWin(nullptr);
  MsgBGPrinter_DeleteSysWin(nullptr);
  MsgBGPrinter_InfoSysWinPrintMsg(nullptr, 0, 0, 0);
  MsgBGPrinter_InfoSysWinPrintStrNow(nullptr, 0, 0, nullptr);
  MsgBGPrinter_DeleteInfoSysWin(nullptr);
  MsgBGPrinter_MsgWinPrintMsg(nullptr, 0, 0, 0);
  MsgBGPrinter_MsgWinPrintStr(nullptr, 0, 0, nullptr);
  MsgBGPrinter_ClearMsgWin(nullptr);
  MsgBGPrinter_FillMsgWin(nullptr, 0, 0, 1, 1);
  MsgBGPrinter_DeleteMsgWin(nullptr);
  MsgBGPrinter_InfoMsgWinPrintStr(nullptr, 0, 0, nullptr);
  MsgBGPrinter_DeleteInfoMsgWin(nullptr);
  // With no window, both questions answer that the work is finished, so a loop waiting on either
  // one ends.
  EXPECT_TRUE(MsgBGPrinter_SysWinMain(nullptr));
  EXPECT_TRUE(MsgBGPrinter_IsMsgWinTransDone(nullptr));
  EXPECT_EQ(MsgBGPrinter_GetSysWinBmpWin(nullptr), nullptr);
  EXPECT_EQ(MsgBGPrinter_GetMsgWinBmpWin(nullptr), nullptr);
}

} // namespace field_msgbg_syswin_test
