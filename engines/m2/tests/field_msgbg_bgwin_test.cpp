// The printer's sign and checker windows on the kit's zone: the sign's
// frame and colours by type, its slide up and down by frame, a one-line
// text closed by any key, a three-line text rolled once on A; the checker
// window's sizes, its frame tiles and the cursor bouncing over the checker.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "kit_field_fixture.h"
#include "printer_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/event_data.h"
#include "m2/game_data.h"
#include "m2/fieldmap.h"
#include "m2/script_event.h"
#include "m2/script_msg.h"
#include "m2/services.h"
#include "m2/bmpwin.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_bgwin.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/strbuf.h"

namespace field_msgbg_bgwin_test {

using namespace QZ_NS;

u16 Entry(u32 x, u32 y) { return QJL_BGSysIsScrHeapExists(MSGBG_TALK_LAYER)[y * 32 + x]; }

u16 Colour(u32 slot, u32 index) {
  u16 c;
  std::memcpy(&c, s_HW_BG_PLTT + slot * 32 + index * 2, 2);
  return c;
}

u32 Pixel(const QJL_Bitmap *b, u32 x, u32 y) {
  const u32 w = QJL_BitmapGetWidth(b);
  const u8 v = b->pixels[(y / 8) * (w / 8) * 32 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
  return x & 1 ? v >> 4 : v & 0xF;
}

// Whether any pixel of the rows [y0, y1) differs from the colour.
bool Inked(const QJL_Bitmap *b, u32 y0, u32 y1, u32 colour) {
  for (u32 y = y0; y < y1; y++)
    for (u32 x = 0; x < QJL_BitmapGetWidth(b); x++)
      if (Pixel(b, x, y) != colour) return true;
  return false;
}

s32 Scroll() { return QJL_BGSysGetBGOffsetY(MSGBG_TALK_LAYER); }

u16 Sign(u32 tile) { return (u16)((SIGN_CHAR_BASE + tile) | SIGN_PALETTE << 12); }

class BoardWindows : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter());
    Input(0);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    for (QJL_StrBuf *b : texts_) QJL_StrBufFree(b);
    PrinterFieldTest::TearDown();
  }
  // The keys of one field frame (two input frames at 30 a second).
  void Input(u32 keys) {
    if (GCTX_HIDGetInstance()->frameCounter & 1) GCTX_HIDUpdate();
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GCTX_HIDUpdate();
  }
  // Lines of 'H' characters, the counts given.
  const QJL_StrBuf *Lines(std::initializer_list<u32> counts) {
    QJL_StrBuf *b = QJL_StrBufCreate(64, kFieldHeap);
    bool first = true;
    for (u32 n : counts) {
      if (!first) QJL_StrBufAppend(b, CHAR_CR);
      first = false;
      for (u32 i = 0; i < n; i++) QJL_StrBufAppend(b, 'H');
    }
    texts_.push_back(b);
    return b;
  }
  BOOL Frame(BgWin *w, const QJL_StrBuf *text, u32 keys = 0) {
    Input(keys);
    return MsgBGPrinter_BgWinMain(w, text);
  }
  // The first frame takes the text; four more bring the board up.
  void SlideIn(BgWin *w, const QJL_StrBuf *text) {
    ASSERT_FALSE(Frame(w, text));
    EXPECT_EQ(Scroll(), -48);
    for (s32 y : {-36, -24, -12, 0}) {
      ASSERT_FALSE(Frame(w, text));
      EXPECT_EQ(Scroll(), y);
    }
  }
  std::vector<QJL_StrBuf *> texts_;
};

TEST_F(BoardWindows, TheSignStandsFramedBelowTheScreenInItsTypesColours) {
  struct Case {
    u16 type;
    u16 colour;
  } cases[] = {{0, 0x0100}, {3, 0x0103}, {5, 0x0100}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    BgWin *w = MsgBGPrinter_CreateBgWin(printer_, c.type);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Colour(SIGN_PALETTE, 1), c.colour);
    EXPECT_EQ(Scroll(), -48);
    EXPECT_EQ(printer_->windowPalette, MSGBG_PAL_TEXT);
    EXPECT_EQ(w->font, MsgBGPrinter_GetFont(printer_));
    // The frame's corners and sides around the 28 x 4 window at (2, 19).
    EXPECT_EQ(Entry(0, 18), Sign(0));
    EXPECT_EQ(Entry(1, 18), Sign(1));
    EXPECT_EQ(Entry(15, 18), Sign(2));
    EXPECT_EQ(Entry(30, 18), Sign(4));
    EXPECT_EQ(Entry(31, 18), Sign(5));
    EXPECT_EQ(Entry(0, 22), Sign(6));
    EXPECT_EQ(Entry(1, 19), Sign(7));
    EXPECT_EQ(Entry(30, 20), Sign(10));
    EXPECT_EQ(Entry(31, 21), Sign(11));
    EXPECT_EQ(Entry(0, 23), Sign(12));
    EXPECT_EQ(Entry(1, 23), Sign(13));
    EXPECT_EQ(Entry(29, 23), Sign(14));
    EXPECT_EQ(Entry(30, 23), Sign(16));
    EXPECT_EQ(Entry(31, 23), Sign(17));
    EXPECT_EQ(Entry(2, 19) >> 12, SIGN_PALETTE);
    // The frame tiles are the kit's archive 5 member 6 at character 55.
    const u8 *chars = (const u8 *)QJL_BGSysGetBGCharAddress(MSGBG_TALK_LAYER);
    EXPECT_EQ(chars[(SIGN_CHAR_BASE + 17) * 32], 0x33);
    MsgBGPrinter_DeleteBgWin(w);
  }
}

TEST_F(BoardWindows, AOneLineSignWaitsForNoPageAndSlidesOutOnADirection) {
  const QJL_StrBuf *text = Lines({3});
  const u16 blocks = QJL_HeapGetAllocationCount(printer_->heapId);
  BgWin *w = MsgBGPrinter_CreateBgWin(printer_, 1);
  ASSERT_NE(w, nullptr);
  ASSERT_NO_FATAL_FAILURE(SlideIn(w, text));
  EXPECT_TRUE(Inked(BmpWin_GetBitmap(w->bmpWin), 0, 16, 15)) << "the line is drawn";
  for (int i = 0; i < 10; i++) ASSERT_FALSE(Frame(w, text));
  EXPECT_FALSE(MsgBGCursor_IsShown(&w->cursor)) << "no page to wait for";
  ASSERT_FALSE(Frame(w, text, KEY_X)) << "X is not a closing key";
  ASSERT_FALSE(Frame(w, text));
  EXPECT_EQ(Scroll(), 0);
  ASSERT_FALSE(Frame(w, text, KEY_UP));
  EXPECT_EQ(Scroll(), -12);
  ASSERT_FALSE(Frame(w, text));
  ASSERT_FALSE(Frame(w, text));
  EXPECT_TRUE(Frame(w, text));
  EXPECT_EQ(Scroll(), -48);
  EXPECT_TRUE(m2test::gSounds.empty());
  MsgBGPrinter_DeleteBgWin(w);
  EXPECT_EQ(Scroll(), 0);
  EXPECT_EQ(Entry(0, 18), 0xF000);
  EXPECT_EQ(Entry(31, 23), 0xF000);
  EXPECT_EQ(Entry(10, 20), 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(printer_->heapId), blocks);
}

TEST_F(BoardWindows, AThreeLineSignRollsOnceOnAInNineFramesThenWaitsToClose) {
  const QJL_StrBuf *text = Lines({2, 4, 1});
  BgWin *w = MsgBGPrinter_CreateBgWin(printer_, 0);
  ASSERT_NE(w, nullptr);
  // The frames' tiles at their fixed characters (the message box's from 1,
  // the sign's 18 from 55), which the rolling lines must leave alone.
  const u8 *chars = (const u8 *)QJL_BGSysGetBGCharAddress(MSGBG_TALK_LAYER);
  const std::vector<u8> frames(chars + 32, chars + (SIGN_CHAR_BASE + 18) * 32);
  ASSERT_NO_FATAL_FAILURE(SlideIn(w, text));
  QJL_Bitmap *b = BmpWin_GetBitmap(w->bmpWin);
  EXPECT_TRUE(Inked(b, 18, 32, 15)) << "the second line";
  for (int i = 0; i < 12; i++) ASSERT_FALSE(Frame(w, text));
  EXPECT_TRUE(MsgBGCursor_IsShown(&w->cursor)) << "the page waits for A";
  EXPECT_EQ(w->lineIndex, 2u);
  int rolling = 0;
  ASSERT_FALSE(Frame(w, text, KEY_A));
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({MSGBG_SE_ADVANCE}));
  for (rolling = 1; w->step == 4 && rolling < 20; rolling++) {
    if (w->rollOffset == 20) {
      // Half way: the old pair's rows 16-31 on top, the new pair's 0-15 below.
      EXPECT_EQ(Pixel(b, 0, 0), Pixel(w->lineB, 0, 16));
      EXPECT_FALSE(Inked(b, 16, 17, 15)) << "the new pair's first row is white";
    }
    ASSERT_FALSE(Frame(w, text));
  }
  EXPECT_EQ(rolling, 9);
  EXPECT_TRUE(std::equal(frames.begin(), frames.end(), chars + 32)) << "the frames' characters as loaded";
  EXPECT_EQ(w->lineIndex, 3u);
  EXPECT_TRUE(Inked(b, 0, 16, 15)) << "the third line on top";
  EXPECT_FALSE(Inked(b, 18, 32, 15)) << "no fourth line";
  for (int i = 0; i < 5; i++) ASSERT_FALSE(Frame(w, text));
  ASSERT_FALSE(Frame(w, text, KEY_B));
  int out = 1;  // out in the third frame after the press
  while (!Frame(w, text) && out < 10) out++;
  EXPECT_EQ(out, 3);
  EXPECT_EQ(m2test::gSounds.size(), 1u);
  MsgBGPrinter_DeleteBgWin(w);
}

TEST_F(BoardWindows, CheckerSizesCountTheMarginAndAtMostTwentyFourLines) {
  const QJL_StrBuf *one = Lines({3});
  const u32 width = QJL_FontGetBlockWidth(one, MsgBGPrinter_GetFont(printer_), 0);
  EXPECT_EQ(CheckerMsgWin_CalcWidth(printer_, one, 0), (width + 7) / 8);
  EXPECT_EQ(CheckerMsgWin_CalcWidth(printer_, one, 4), (width + 15) / 8);
  struct Case {
    std::initializer_list<u32> lines;
    u16 margin, tiles;
  } cases[] = {
      {{3}, 4, 3},                                                  // 16 + 8
      {{3, 1}, 4, 6},                                               // 32 + 8 + 2
      {{1, 1, 1}, 0, 7},                                            // 48 + 4
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 4, 67},  // 480 + 8 + 46
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lines.size());
    EXPECT_EQ(CheckerMsgWin_CalcHeight(printer_, Lines(c.lines), c.margin), c.tiles);
  }
}

TEST_F(BoardWindows, TheCheckerWindowIsFramedAndItsCursorBouncesOverTheChecker) {
  const u16 blocks = QJL_HeapGetAllocationCount(printer_->heapId);
  CheckerMsgWin *w = CheckerMsgWin_Create(printer_, 3, 2, 2, 6, 4);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Colour(CHECKER_PALETTE, 1), 0x0200);
  EXPECT_EQ(Entry(2, 2) >> 12, CHECKER_PALETTE);
  EXPECT_EQ(printer_->windowPalette, MSGBG_PAL_TEXT);
  QJL_Bitmap *b = BmpWin_GetBitmap(w->bmpWin);
  // The kit's checker tile t is colour t % 15 + 1.
  struct Spot {
    u32 x, y, tile;
  } spots[] = {{0, 0, 0},   {8, 0, 1},   {40, 0, 2},  {0, 8, 8},   {24, 16, 9},
               {47, 8, 10}, {0, 24, 16}, {16, 31, 17}, {47, 31, 18}};
  for (const Spot &s : spots) EXPECT_EQ(Pixel(b, s.x, s.y), s.tile % 15 + 1) << s.x << "," << s.y;
  // The cursor (the kit's tile of colour 1) rests at (40, 24), then lifts
  // two pixels after its fourth frame; its old rows get the checker back.
  Input(0);
  EXPECT_FALSE(CheckerMsgWin_Update(w));
  EXPECT_EQ(Pixel(b, 44, 24), 1u);
  EXPECT_EQ(Pixel(b, 44, 31), 1u);
  for (int i = 0; i < 3; i++) EXPECT_FALSE(CheckerMsgWin_Update(w));
  EXPECT_EQ(Pixel(b, 44, 22), 1u);
  EXPECT_EQ(Pixel(b, 44, 21), 10 % 15 + 1u) << "the right side above it";
  EXPECT_EQ(Pixel(b, 44, 30), 10u) << "the checker, not the frame's corner";
  EXPECT_EQ(Pixel(b, 44, 31), 10u);
  Input(KEY_A);
  EXPECT_TRUE(CheckerMsgWin_Update(w));
  CheckerMsgWin_Free(w);
  EXPECT_EQ(Entry(2, 2), 0);
  EXPECT_EQ(Entry(7, 5), 0);
  EXPECT_EQ(QJL_HeapGetAllocationCount(printer_->heapId), blocks);
}

TEST_F(BoardWindows, CheckerLinesStandTheFontsHeightAndTwoApart) {
  CheckerMsgWin *one = CheckerMsgWin_Create(printer_, 0, 0, 0, 8, 6);
  CheckerMsgWin *two = CheckerMsgWin_Create(printer_, 0, 10, 0, 8, 6);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  CheckerMsgWin_PrintStrBuf(one, 4, 4, Lines({3}));
  CheckerMsgWin_PrintStrBuf(two, 4, 4, Lines({3, 3}));
  QJL_Bitmap *a = BmpWin_GetBitmap(one->bmpWin), *b = BmpWin_GetBitmap(two->bmpWin);
  auto differs = [&](u32 y0, u32 y1) {
    for (u32 y = y0; y < y1; y++)
      for (u32 x = 0; x < 64; x++)
        if (Pixel(a, x, y) != Pixel(b, x, y)) return true;
    return false;
  };
  EXPECT_FALSE(differs(0, 22)) << "the first line alike, the second not above y 22";
  EXPECT_TRUE(differs(22, 38));
  CheckerMsgWin_Free(two);
  CheckerMsgWin_Free(one);
}

TEST_F(BoardWindows, NoWindowWithoutTheTalkLayerAndNoneIsAccepted) {
  MsgBGPrinter_ReleaseBg(printer_);
  EXPECT_EQ(MsgBGPrinter_CreateBgWin(printer_, 0), nullptr);
  EXPECT_EQ(CheckerMsgWin_Create(printer_, 0, 1, 1, 4, 4), nullptr);
  EXPECT_EQ(MsgBGPrinter_CreateBgWin(nullptr, 0), nullptr);
  EXPECT_TRUE(MsgBGPrinter_BgWinMain(nullptr, nullptr));
  EXPECT_TRUE(CheckerMsgWin_Update(nullptr));
  MsgBGPrinter_DeleteBgWin(nullptr);
  CheckerMsgWin_Free(nullptr);
  CheckerMsgWin_PrintStrBuf(nullptr, 0, 0, nullptr);
}

} // namespace field_msgbg_bgwin_test

namespace m2test {
extern bool gQuietRing;
}

namespace field_msgbg_bgwin_e2e_test {

using namespace QZ_NS;
using field_msgbg_bgwin_test::Entry;
using field_msgbg_bgwin_test::Scroll;
using field_msgbg_bgwin_test::Sign;

// The kit's sign on zone 0's wall at (6, 4), read with A from (5, 4)
// through the real field, its event check and script 2013.
class SignOnTheWall : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    // The zones' people and signs, opened again now that they are here.
    UseKitArchive("a/1/2/6");
    EventData *ed = GameData_GetEventData(GSYS_GetGameData(&sys_));
    QJL_ArcToolFree(ed->entityArc);
    ed->entityArc = QJL_ArcSysCreateFileHandle(126, GAMESYS_HEAP);
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter({"a/0/0/2", "a/0/0/3", "a/0/5/6"}));
    m2test::gQuietRing = true;  // a new event stops the ringtone
    m2test::gSounds.clear();
  }
  void TearDown() override {
    if (GameEvent *ev = GSYS_GetNowEvent(&sys_)) {
      GSYS_SetNowEvent(&sys_, nullptr);
      GameEvent_Free(ev);
    }
    m2test::gQuietRing = false;
    KitFieldTest::TearDown();
  }
  // One field frame with the keys held, the event checks while no event
  // runs, then the events; TRUE while an event runs.
  bool Tick(u32 keys) {
    if (GCTX_HIDGetInstance()->frameCounter & 1) GCTX_HIDUpdate();
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GCTX_HIDUpdate();
    EXPECT_FALSE(Field_CallRoutines(&sys_, field_));
    if (!GSYS_GetNowEvent(&sys_)) GSYS_FeedEventsFromProvider(&sys_, sys_.provider, sys_.providerWork);
    if (GSYS_GetNowEvent(&sys_)) GSYS_UpdateEvents_game(&sys_);
    return GSYS_GetNowEvent(&sys_) != nullptr;
  }
};

TEST_F(SignOnTheWall, AOpensTheBoardThatRollsOnAAndSlidesAwayOnB) {
  FieldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field_));
  for (int i = 0; i < 40; i++) ASSERT_FALSE(Tick(KEY_RIGHT)) << "walking to the wall starts nothing";
  for (int i = 0; i < 30 && !IsAllActorAcmdFinished(player); i++) ASSERT_FALSE(Tick(0));
  ASSERT_EQ(GetGPosX(player), 5);
  ASSERT_EQ(GetGPosZ(player), 4);
  bool running = Tick(KEY_A);
  for (int i = 0; i < 2 && !running; i++) running = Tick(KEY_A);
  ASSERT_TRUE(running) << "A facing the sign starts its script";
  // The board comes up from below in four frames, framed in type 1's colours.
  int frames = 0;
  while (Entry(0, 18) != Sign(0) && frames < 20) {
    ASSERT_TRUE(Tick(0));
    frames++;
  }
  ASSERT_LT(frames, 20);
  std::vector<s32> scrolls;
  for (int i = 0; i < 8 && Scroll() < 0; i++) {
    ASSERT_TRUE(Tick(0));
    scrolls.push_back(Scroll());
  }
  EXPECT_EQ(scrolls, (std::vector<s32>{-48, -36, -24, -12, 0})) << "the text taken, then four frames up";
  for (int i = 0; i < 10; i++) ASSERT_TRUE(Tick(0)) << "the first page waits";
  m2test::gSounds.clear();
  ASSERT_TRUE(Tick(KEY_A));
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({MSGBG_SE_ADVANCE})) << "A rolls to the third line";
  for (int i = 0; i < 12; i++) ASSERT_TRUE(Tick(0));
  ASSERT_TRUE(Tick(KEY_B));
  bool ended = false;
  for (frames = 0; frames < 10 && !ended; frames++) ended = !Tick(0);
  EXPECT_TRUE(ended) << "the script ends once the board is out";
  EXPECT_EQ(Scroll(), 0);
  EXPECT_EQ(Entry(0, 18), 0xF000) << "the frame is gone";
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(SCRIPT_SE_SIGN));
}

} // namespace field_msgbg_bgwin_e2e_test
