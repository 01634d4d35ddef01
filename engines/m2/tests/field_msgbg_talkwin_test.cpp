// The printer's windows on the balloon system, on the kit's zone: talk
// windows in their three slots printed at the player's text speed with
// the page turned by A, the shout's sound and shake, plain windows printed
// at once or letter by letter, and the numbered windows by their numbers.
#include <algorithm>
#include <string>
#include <vector>

#include "host/speed.h"
#include "kit_field_fixture.h"
#include "printer_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/field_g3d.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/talk_msg_win.h"
#include "m2/text_rnd.h"

namespace field_msgbg_talkwin_test {

using namespace QZ_NS;

// The low byte picks the kind of wait, here 1 for a page. The tests copy the array whole from
// begin to end, so the closing 0 goes into the text as part of the command.
constexpr u16 kPageWait[] = {CHAR_CMD, CMD_STREAM << 8 | 1, 0};

// Takes the recorded sounds by reference and answers how often one number occurs, so a sound
// played twice by mistake shows as 2 rather than as merely present.
u32 Count(const std::vector<u16> &v, u16 x) { return (u32)std::count(v.begin(), v.end(), x); }

// Fixture for windows that belong to the printer of an opened field. A test drives them itself:
// one Tick for the field's frame and one call of the window's main function per frame.
class TalkWindows : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    // The player's setting is put in place before the field and its printer are opened.
    SIM_UISettingSet("textspeed", 0);
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter());
    ASSERT_NE(printer_->balloons, nullptr);
    Tick(0);
    // Held in the fixture because the tests hand its address to the window. A local copy could go
    // out of scope while a balloon still points at it.
    speaker_ = field_->playerPos;
    // Emptied last, so that the sound counts in the tests start from zero whatever the opening of
    // the field played.
    m2test::gSounds.clear();
  }
  // Builds a string in the field heap with room for two units more than it is given. The caller
  // frees it, and the tests that compare allocation counts fail if it does not.
  QJL_StrBuf *Text(const std::vector<u16> &chars) {
    QJL_StrBuf *b = QJL_StrBufCreate((u32)chars.size() + 2, kFieldHeap);
    for (u16 c : chars) QJL_StrBufAppend(b, c);
    return b;
  }
  QJL_StrBuf *Text(const std::string &s) { return Text(std::vector<u16>(s.begin(), s.end())); }
  VEC_Vec speaker_{};
};

// The printer has talk slots 0 to 2. A refused call returns null and must leave both the slot and
// the balloon of that number as they were.
TEST_F(TalkWindows, ASlotPastTheThreeOrInUseIsRefused) {
  QJL_StrBuf *text = Text("H");
  EXPECT_EQ(ActorMsgWin_CheckAndCreate(printer_, 3, &speaker_, text, 0, 0), nullptr);
  // Balloon 3 exists but belongs to the numbered windows, so a talk window asked for under that
  // number must not take it.
  EXPECT_TRUE(TalkMsgWin_IsWindowFree(printer_->balloons, 3));
  TalkMsgWinSlot *s = ActorMsgWin_CheckAndCreate(printer_, 1, &speaker_, text, 0, 0);
  // The handle is the address of the printer's own array entry, not a separate allocation, so the
  // same pointer comes back each time slot 1 is taken.
  ASSERT_EQ(s, &printer_->talkSlots[1]);
  EXPECT_EQ(printer_->windowPalette, MSGBG_PAL_TEXT);
  EXPECT_EQ(BmpWin_GetPosY(TalkMsgWin_GetBmpWin(printer_->balloons, 1)), 19);  // the bottom bar
  EXPECT_EQ(ActorMsgWin_CheckAndCreate(printer_, 1, &speaker_, text, 0, 0), nullptr);
  // Clearing frees the balloon within the call, without the closing frames that
  // MsgBGPrinter_DeleteTalkWin goes through.
  MsgBGPrinter_ClearTalkWin(s);
  EXPECT_TRUE(TalkMsgWin_IsWindowFree(printer_->balloons, 1));
  // A null balloons pointer is the mark of a free slot.
  EXPECT_EQ(printer_->talkSlots[1].balloons, nullptr);
  EXPECT_NE(ActorMsgWin_CheckAndCreate(printer_, 1, &speaker_, text, 0, 0), nullptr);
  MsgBGPrinter_ClearTalkWin(&printer_->talkSlots[1]);
  QJL_StrBufFree(text);
}

TEST_F(TalkWindows, TheTextWaitsForTheBalloonThenForAAtThePage) {
  // Taken before the text is made, so the final comparison covers the string, the balloon, the
  // stream and the cursor together.
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  std::vector<u16> chars = {'H', 'H'};
  chars.insert(chars.end(), std::begin(kPageWait), std::end(kPageWait));
  chars.push_back('H');
  QJL_StrBuf *text = Text(chars);
  TalkMsgWinSlot *s = ActorMsgWin_CheckAndCreate(printer_, 0, &speaker_, text, TALKMSG_FRAME_NORMAL, 0);
  ASSERT_NE(s, nullptr);
  int opening = 0;
  // The cap of 20 turns a balloon that does not open into a failed check instead of an endless
  // loop.
  while (!TalkMsgWin_IsWindowShown(printer_->balloons, 0) && opening < 20) {
    EXPECT_FALSE(MsgBGPrinter_TalkWinMain(s));
    Tick(0);
    opening++;
  }
  EXPECT_GE(opening, 9);  // the balloon's growth comes first
  PrintStream *stream = TalkMsgWin_GetPrintStream(printer_->balloons, 0);
  ASSERT_NE(stream, nullptr);
  int frames = 0;
  for (; frames < 60 && PrintStream_GetState(stream) != STREAM_WAITING; frames++) {
    EXPECT_FALSE(MsgBGPrinter_TalkWinMain(s));
    Tick(0);
  }
  // Five more frames without a key: the page must stay, with the cursor up and no advance sound
  // played.
  for (int i = 0; i < 5; i++) {
    EXPECT_FALSE(MsgBGPrinter_TalkWinMain(s));
    Tick(0);
  }
  EXPECT_TRUE(MsgBGCursor_IsShown(&s->cursor));
  EXPECT_EQ(Count(m2test::gSounds, MSGBG_SE_ADVANCE), 0u);
  // The press has to be in the key state before the window's main call reads it. That one call
  // plays the sound and takes the cursor away, but still answers false because the last letter is
  // unprinted.
  Tick(KEY_A);
  EXPECT_FALSE(MsgBGPrinter_TalkWinMain(s));
  EXPECT_EQ(Count(m2test::gSounds, MSGBG_SE_ADVANCE), 1u);
  EXPECT_FALSE(MsgBGCursor_IsShown(&s->cursor));
  bool done = false;
  for (frames = 0; frames < 60 && !done; frames++) {
    // The field's frame comes first here, since the call above has already used the press. Without
    // a new Tick the next call would meet the same key state.
    Tick(0);
    done = MsgBGPrinter_TalkWinMain(s);
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(Count(m2test::gSounds, MSGBG_SE_SHOUT), 0u);
  // A normal frame must not shake, so the layer's scroll is still zero at the end.
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(MSGBG_TALK_LAYER), 0);
  // Deleted, the balloon closes over five frames before the slot is free.
  MsgBGPrinter_DeleteTalkWin(s);
  int closing = 0;
  while (!MsgBGPrinter_WaitTalkWinClose(s) && closing < 20) {
    Tick(0);
    closing++;
  }
  // The wait answers false five times and true on the sixth call, which leaves the counter at 5.
  EXPECT_EQ(closing, 5);
  EXPECT_EQ(printer_->talkSlots[0].balloons, nullptr);
  QJL_StrBufFree(text);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

// The spiky frame is the shout. Its sound belongs to the creation, its shake to the main calls
// made once the balloon is shown.
TEST_F(TalkWindows, AShoutSoundsAndShakesTheLayerForNineFrames) {
  QJL_StrBuf *text = Text(std::string(30, 'H'));
  TalkMsgWinSlot *s = ActorMsgWin_CheckAndCreate(printer_, 2, &speaker_, text, TALKMSG_FRAME_SPIKY, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Count(m2test::gSounds, MSGBG_SE_SHOUT), 1u);
  while (!TalkMsgWin_IsWindowShown(printer_->balloons, 2)) Tick(0);
  std::vector<s32> scroll;
  // Eleven samples: nine for the shake and two more to show that the layer stays at rest. Main has
  // not been called during the opening, so the first sample is the first step. The swing goes down
  // and up by 8, 6, 4 and 2, then settles on 0 in the ninth call.
  for (int i = 0; i < 11; i++) {
    MsgBGPrinter_TalkWinMain(s);
    scroll.push_back(QJL_BGSysGetBGOffsetY(MSGBG_TALK_LAYER));
    Tick(0);
  }
  EXPECT_EQ(scroll, (std::vector<s32>{8, -8, 6, -6, 4, -4, 2, -2, 0, 0, 0}));
  MsgBGPrinter_ClearTalkWin(s);
  QJL_StrBufFree(text);
}

TEST_F(TalkWindows, ANewStringPrintsInTheOpenBalloon) {
  QJL_StrBuf *first = Text("H"), *second = Text("HHHHHH");
  TalkMsgWinSlot *s = ActorMsgWin_CheckAndCreate(printer_, 0, &speaker_, first, 0, 0);
  ASSERT_NE(s, nullptr);
  bool done = false;
  // Forty frames cover both the opening of the balloon and the single letter.
  for (int i = 0; i < 40 && !done; i++) {
    Tick(0);
    done = MsgBGPrinter_TalkWinMain(s);
  }
  ASSERT_TRUE(done);
  // Kept for comparison: the second print has to reuse this window, not close it and create
  // another.
  BmpWin *b = TalkMsgWin_GetBmpWin(printer_->balloons, 0);
  MsgBGPrinter_TalkWinPrintStr(s, second);
  EXPECT_EQ(TalkMsgWin_GetBmpWin(printer_->balloons, 0), b);  // the same window, not moved
  EXPECT_TRUE(TalkMsgWin_IsWindowShown(printer_->balloons, 0));
  Tick(0);
  EXPECT_FALSE(MsgBGPrinter_TalkWinMain(s));  // printing again
  MsgBGPrinter_ClearTalkWin(s);
  QJL_StrBufFree(first);
  QJL_StrBufFree(second);
}

// A plain window has no talk slot and no balloon growth. It has two ways to print, and the window
// itself looks after the print slot and the stream they need.
TEST_F(TalkWindows, APlainWindowPrintsAtOnceOrLetterByLetter) {
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  QJL_StrBuf *text = Text("HHHH");
  PlainWin *w = MsgBGPrinter_CreatePlainWin(printer_, nullptr, TALKMSG_FRAME_SPIKY, 1, 19, 30, 4);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->shake, MSGBG_SHAKE_START);
  EXPECT_EQ(Count(m2test::gSounds, MSGBG_SE_SHOUT), 0u);  // shakes without a sound
  EXPECT_EQ(BmpWin_GetBGIndex(w->bmpWin), MSGBG_TALK_LAYER);
  // At once: one print slot, replaced by the next print.
  MsgBGPrinter_PlainWinPrintStr(w, 0, 0, text);
  MsgBGPrinter_PlainWinPrintStrColor(w, 0, 0, text, 1);
  u32 slots = 0;
  // A slot with a queue is a taken one. Two prints leaving one slot shows that the second gave the
  // first back; the printer has just four to share.
  for (const MsgBGPrintSlot &s : printer_->slots) slots += s.queue != nullptr;
  EXPECT_EQ(slots, 1u);
  // Letter by letter: it answers once the stream is done, shaking first.
  MsgBGPrinter_PlainWinPrintStream(w, 8, 0, text);
  bool done = false;
  std::vector<s32> scroll;
  for (int i = 0; i < 60 && !done; i++) {
    Tick(0);
    done = MsgBGPrinter_PlainWinMain(w);
    // Sampled after each main call, including the one that answers done. The last value therefore
    // shows that the layer is back at 0 by the time a caller may delete the window.
    scroll.push_back(QJL_BGSysGetBGOffsetY(MSGBG_TALK_LAYER));
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(MsgBGPrinter_GetPlainWinStreamState(w), (u32)STREAM_DONE);
  EXPECT_EQ(scroll.front(), 8);
  EXPECT_EQ(scroll.back(), 0);
  // Neither the print slot nor the stream is freed by the test, so the equal allocation count
  // below depends on this call releasing them with the window.
  MsgBGPrinter_DeletePlainWin(w);
  QJL_StrBufFree(text);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

TEST_F(TalkWindows, NumberedWindowsGoByTheirNumberAndANinthIsRefused) {
  const u16 before = QJL_HeapGetAllocationCount(kFieldHeap);
  QJL_StrBuf *text = Text("HHH");
  u16 w = 0, h = 0;
  // Sizes come out in tiles of 8 pixels, rounded up: three letters of 6 pixels plus 2 make 20
  // pixels, hence 3 tiles.
  CalcMsgWindowDimensions(printer_, text, &w, &h);
  EXPECT_EQ(w, 3);  // 18 + 2 pixels
  EXPECT_EQ(h, 2);  // a line of the kit's font is 16 pixels
  QJL_StrBuf *lines = Text(std::vector<u16>{'H', CHAR_CR, 'H', CHAR_CR, 'H'});
  u16 w3 = 0, h3 = 0;
  CalcMsgWindowDimensions(printer_, lines, &w3, &h3);
  // The width is that of the widest line, not of the whole text. Exactly 8 pixels fit one tile,
  // and three lines of 16 make 48 pixels or 6 tiles.
  EXPECT_EQ(w3, 1);  // 6 + 2
  EXPECT_EQ(h3, 6);
  QJL_StrBufFree(lines);
  // A number may be used twice. The three windows take slots 0, 1 and 2 and so balloons 3, 4 and
  // 5, at rows 8, 8 and 10.
  for (u16 n : {7, 7, 9}) MsgBGPrinter_AddSubMsgWinStr(printer_, text, n, 1, (u16)(1 + n), w, h);
  // Numbered windows open at once on balloons 3 and up.
  Tick(0);
  EXPECT_TRUE(TalkMsgWin_IsWindowShown(printer_->balloons, 3));
  EXPECT_TRUE(TalkMsgWin_IsWindowShown(printer_->balloons, 5));
  MsgBGPrinter_DeleteSubMsgWin(printer_, 8);  // no such number: nothing changes
  EXPECT_NE(printer_->numbered[0], nullptr);
  MsgBGPrinter_DeleteSubMsgWin(printer_, 7);  // of two, the lower slot
  EXPECT_EQ(printer_->numbered[0], nullptr);
  // The remaining windows keep their slots; nothing moves down into the gap.
  EXPECT_NE(printer_->numbered[1], nullptr);
  EXPECT_TRUE(TalkMsgWin_IsWindowFree(printer_->balloons, 3));
  EXPECT_TRUE(MsgBGPrinter_ExistsSubMsgWin(printer_));
  // Filled up, a ninth is refused and the eight stay.
  for (u16 n = 20; n < 26; n++) MsgBGPrinter_AddSubMsgWinStr(printer_, text, n, 1, 1, w, h);
  testing::internal::CaptureStderr();
  MsgBGPrinter_AddSubMsgWinStrFrame(printer_, text, 30, 1, 1, w, h, TALKMSG_FRAME_BUMPY);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("numbered windows are all open"), std::string::npos) << err;
  // A loop of its own with ASSERT, because the next loop reads through these pointers.
  for (const NumberedMsgWin *n : printer_->numbered) ASSERT_NE(n, nullptr);
  for (const NumberedMsgWin *n : printer_->numbered) EXPECT_NE(n->number, 30u);
  MsgBGPrinter_DeleteAllSubMsgWin(printer_);
  EXPECT_FALSE(MsgBGPrinter_ExistsSubMsgWin(printer_));
  QJL_StrBufFree(text);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kFieldHeap), before);
}

// Needs no field. For null, the functions that are polled until finished answer true, so a
// caller's waiting loop ends at once, while the creating ones return null.
TEST(TalkWindowsNone, EveryWindowOperationAcceptsNone) {
  EXPECT_EQ(ActorMsgWin_CheckAndCreate(nullptr, 0, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_TRUE(MsgBGPrinter_TalkWinMain(nullptr));
  EXPECT_TRUE(MsgBGPrinter_WaitTalkWinClose(nullptr));
  MsgBGPrinter_TalkWinPrintStr(nullptr, nullptr);
  MsgBGPrinter_TalkWinDrawCursor(nullptr);
  MsgBGPrinter_DeleteTalkWin(nullptr);
  MsgBGPrinter_ClearTalkWin(nullptr);
  EXPECT_EQ(MsgBGPrinter_CreatePlainWin(nullptr, nullptr, 0, 0, 0, 1, 1), nullptr);
  EXPECT_TRUE(MsgBGPrinter_PlainWinMain(nullptr));
  MsgBGPrinter_PlainWinPrintStr(nullptr, 0, 0, nullptr);
  MsgBGPrinter_PlainWinPrintStream(nullptr, 0, 0, nullptr);
  MsgBGPrinter_ClearPlainWin(nullptr);
  MsgBGPrinter_OpenPlainWin(nullptr);
  MsgBGPrinter_DeletePlainWin(nullptr);
  MsgBGPrinter_AddSubMsgWinStr(nullptr, nullptr, 1, 0, 0, 1, 1);
  MsgBGPrinter_DeleteSubMsgWin(nullptr, 1);
  MsgBGPrinter_DeleteAllSubMsgWin(nullptr);
  EXPECT_FALSE(MsgBGPrinter_ExistsSubMsgWin(nullptr));
}

} // namespace field_msgbg_talkwin_test
