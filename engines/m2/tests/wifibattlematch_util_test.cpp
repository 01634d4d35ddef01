// The battle match screens' kit: the graphics set's layers from its tables,
// the colour pulse, the task runner's restarts and return slot, and the
// play records a match result counts.
#include <gtest/gtest.h>

#include <cstring>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/wifibattlematch_util.h"
#include "m2/wifibattlematch_view.h"

namespace wifibattlematch_util_test {

using m2test::M2Test;
using namespace QZ_NS;

// Brings up the system and then the app library on top of the plain test base; the graphics set
// and the sprites are made on these, so each test builds its own set after this.
class WbmUtilScreens : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
  }
};

TEST_F(WbmUtilScreens, TheGraphicsSetBuildsEveryLayerOfItsTableAndShowsTheSprites) {
  WifiBattleMatchGraphic *g = WifiBattleMatchGraphic_Create(1, 0);
  ASSERT_NE(WifiBattleMatchGraphic_GetClActUnit(g), nullptr);
  // The kit's rows show all eight layers.
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & 0x1F, 0x1Fu);
  // Bits 0 to 3 of the mask are the screen's four layers and bit 4 its sprites, so 0x1F asks for
  // all five at once on either screen.
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB() & 0x1F, 0x1Fu);
  for (u32 frame = 0; frame < 8; frame++) EXPECT_NE(QJL_BGSysIsScrHeapExists(frame), nullptr) << frame;
  WifiBattleMatchGraphic_Update(g);
  WifiBattleMatchGraphic_Free(g);
  // The set owns the layer system as well: after its free there is none, so nothing may touch a
  // layer until another set is created.
  EXPECT_EQ(QJL_BGSysGet(), nullptr);
}

// The kit's graphics set and resources with the font, for the box, the
// menu and the icon.
class WbmUtilKitScreens : public WbmUtilScreens {
 protected:
  void SetUp() override {
    WbmUtilScreens::SetUp();
    // The archives come first because the creates below load their graphics and font from them.
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/0/0/2", "a/1/9/5"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    gd_ = StartGameData();  // the text speed is the player's option
    hid_ = m2test::QuietInput();
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    // The resources take the sprite unit of the graphics set, so the set has to exist before them
    // and must outlive them.
    res_ = WifiBattleMatchRes_Create(WifiBattleMatchGraphic_GetClActUnit(graphic_), 0, 0);
    font_ = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
  }
  // Undoes the set-up in reverse: the resources go before the graphics set whose sprite unit they
  // were given, and the base comes last.
  void TearDown() override {
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    WifiBattleMatchRes_Free(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    GameData_Free(gd_);
    SaveControl_Free();
    WbmUtilScreens::TearDown();
  }
  // Gives the input one new state but updates no screen object; the test does that itself. A press
  // is the change from one call to the next, so a test that needs several presses has to pass 0
  // between them.
  void Frame(u32 keys) {
    m2test::HoldKeys(keys);
    QJL_HIDUpdate(hid_);
  }
  // The first entry of a layer's screen buffer tells which screen was loaded there. The function
  // called returns the buffer itself, so the frame must have one, or the index reads through null.
  static u16 ScreenEntry(u32 frame) { return QJL_BGSysIsScrHeapExists(frame)[0]; }
  // Widens each character as it stands, so only plain ASCII text of well under 64 characters fits.
  // The caller frees the result.
  QJL_StrBuf *Text(const char *s) {
    QJL_StrBuf *b = QJL_StrBufCreate(64, 0);
    while (*s) QJL_StrBufAppend(b, (u16)*s++);
    return b;
  }
  GameData *gd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  WifiBattleMatchGraphic *graphic_ = nullptr;
  WifiBattleMatchRes *res_ = nullptr;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
};

TEST_F(WbmUtilKitScreens, EachBackgroundKindLoadsItsCardScreenAndTheCardLayersStartOffScreen) {
  // The set-up has already loaded one background. Frames 3 and 7 hold the base screens and frame 6
  // the card's, while frame 2 still reads 0.
  EXPECT_EQ(ScreenEntry(3), 5);
  EXPECT_EQ(ScreenEntry(7), 6);
  EXPECT_EQ(ScreenEntry(6), 10);
  EXPECT_EQ(ScreenEntry(2), 0);
  // An offset of -256 is one full screen width, which puts these four layers just out of sight; a
  // card's slide later brings its own back to 0.
  for (u32 frame : {2u, 1u, 6u, 5u}) EXPECT_EQ(QJL_BGSysGetBGOffsetX(frame), -256) << frame;
  // The pulse runs between the palette's rows 9 and 0.
  EXPECT_EQ(res_->rowA[3], 0x0400);
  // Colours have five bits each for red, green and blue, with red lowest: 0x0400 is blue 1, almost
  // black, and 0x7FFF is white.
  EXPECT_EQ(res_->rowB[3], 0x7FFF);
  // The card check's kind loads frame 2 and leaves frame 6.
  QJL_BGSysFillScr(6, 77);
  // This kind loads without a resource set. The 77 filled in above is a marker: it would be
  // overwritten if the load wrote to frame 6.
  WifiBattleMatchRes_LoadBG(nullptr, 3, 0);
  EXPECT_EQ(ScreenEntry(2), 10);
  EXPECT_EQ(ScreenEntry(6), 77);
  WifiBattleMatchRes_LoadBG(res_, 2, 0);
  EXPECT_EQ(ScreenEntry(6), 8);
  // Cleared so that the 5 read below can only come from the new load; frame 6 keeps the 8 that
  // kind 2 left.
  QJL_BGSysFillScr(3, 0);
  WifiBattleMatchRes_LoadBG(res_, 9, 0);  // an unknown kind loads the bases only
  EXPECT_EQ(ScreenEntry(3), 5);
  EXPECT_EQ(ScreenEntry(6), 8);
}

TEST_F(WbmUtilKitScreens, AWaitMessageIsDoneOnceDrawnWhileItsIconTurnsOn) {
  WifiBattleMatchMsgBox *box = WifiBattleMatchMsgBox_Create(0, 15, 14, 10, nullptr, font_, 0);
  EXPECT_EQ(box->mode, (u32)WBM_MSG_IDLE);
  QJL_StrBuf *text = Text("Waiting");
  // A wait message has no mode of its own once printed: it becomes an instant text plus a turning
  // icon, which is why the mode reads as instant.
  WifiBattleMatchMsgBox_PrintStr(box, text, WBM_MSG_WAIT);
  EXPECT_EQ(box->mode, (u32)WBM_MSG_INSTANT);
  EXPECT_FALSE(WifiBattleMatchMsgBox_IsDone(box));
  for (int f = 0; f < 8 && !WifiBattleMatchMsgBox_IsDone(box); f++) WifiBattleMatchMsgBox_Update(box);
  EXPECT_TRUE(WifiBattleMatchMsgBox_IsDone(box));
  EXPECT_NE(box->waitIcon, nullptr);
  // Stopping the wait removes the icon alone; the text stays and still counts as done.
  WifiBattleMatchUtil_MsgBoxStopWait(box);
  EXPECT_EQ(box->waitIcon, nullptr);
  EXPECT_TRUE(WifiBattleMatchMsgBox_IsDone(box));
  QJL_StrBufFree(text);
  WifiBattleMatchMsgBox_Free(box);
}

TEST_F(WbmUtilKitScreens, AStreamWithoutKeyIsNeverDoneUntilItsCursorIsEnabled) {
  WifiBattleMatchMsgBox *box = WifiBattleMatchMsgBox_Create(0, 15, 14, 10, nullptr, font_, 0);
  QJL_StrBuf *text = Text("Hi");
  // Two letters need far fewer than 300 updates, and A is pressed on every odd one, so neither
  // time nor keys can be the reason that the box is not done.
  WifiBattleMatchMsgBox_PrintStr(box, text, WBM_MSG_STREAM_NOKEY);
  for (int f = 0; f < 300; f++) {
    Frame(f % 2 ? (u32)KEY_A : 0u);
    WifiBattleMatchMsgBox_Update(box);
  }
  EXPECT_FALSE(WifiBattleMatchMsgBox_IsDone(box));
  // From here the same alternating presses can finish the stream, with no need to print the text
  // again.
  WifiBattleMatchMsgBox_EnableKeyCursor(box);
  for (int f = 0; f < 300 && !WifiBattleMatchMsgBox_IsDone(box); f++) {
    Frame(f % 2 ? (u32)KEY_A : 0u);
    WifiBattleMatchMsgBox_Update(box);
  }
  EXPECT_TRUE(WifiBattleMatchMsgBox_IsDone(box));
  // A text past the box's buffer is not taken.
  QJL_StrBuf *longText = QJL_StrBufCreate(WBM_MSG_CHARS + 8, 0);
  for (u32 i = 0; i < WBM_MSG_CHARS + 4; i++) QJL_StrBufAppend(longText, 'x');
  WifiBattleMatchMsgBox_PrintStr(box, longText, WBM_MSG_INSTANT);
  // The refused text is 4 characters too long and nothing of it is cut to fit: the 2 are still
  // those of "Hi".
  EXPECT_EQ(QJL_StrBufGetCharCount(box->text), 2u);
  QJL_StrBufFree(longText);
  QJL_StrBufFree(text);
  WifiBattleMatchMsgBox_Free(box);
}

TEST_F(WbmUtilKitScreens, TheBottomRightMenuSitsOnRow17AndACancelReturnsTheCancelValue) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, 177, 0);  // any of the kit's texts
  // Each item takes two rows and the window ends just above row 17: three items give height 6 and
  // y 17 - 6 = 11, two give height 4 and y 13.
  struct Case {
    u32 count, y, height;
  } cases[] = {{3, 11, 6}, {2, 13, 4}};
  for (const Case &c : cases) {
    WifiBattleMatchMenuSetup setup{};
    setup.msgData = msg;
    setup.font = font_;
    setup.printQueue = queue_;
    setup.count = c.count;
    setup.bgFrame = 0;
    setup.palette = 15;
    setup.framePalette = 13;
    setup.frameChar = 1;
    setup.cancelAllowed = 1;
    // With three items, 2 is also the last item's index; with two it lies past them, so that case
    // shows that the cancel value itself is returned.
    setup.cancelValue = 2;
    WifiBattleMatchMenu *m = WifiBattleMatchMenu_CreateBottomRight(&setup, 0);
    EXPECT_EQ(BmpWin_GetPosX(m->window), 19);
    EXPECT_EQ(BmpWin_GetPosY(m->window), c.y) << c.count;
    EXPECT_EQ(BmpWin_GetSizeX(m->window), 12);
    EXPECT_EQ(BmpWin_GetSizeY(m->window), c.height) << c.count;
    // -1 means no choice yet, so neither an item nor the cancel value may be -1.
    for (int f = 0; f < 5; f++) {
      Frame(0);
      EXPECT_EQ(WifiBattleMatchMenu_Update(m), -1);
    }
    Frame(KEY_B);
    s32 r = -1;
    // The input is not updated inside this loop, so the one press of B stays visible to each of
    // the four tries.
    for (int f = 0; f < 4 && r == -1; f++) r = WifiBattleMatchMenu_Update(m);
    EXPECT_EQ(r, 2) << c.count;
    // Lets go of B, so that the next case sees a fresh press.
    Frame(0);
    WifiBattleMatchMenu_Free(m);
  }
  QJL_MsgDataFree(msg);
}

TEST_F(WbmUtilKitScreens, TheConnectionIconShowsBothActorsWithItsSound) {
  WifiBattleMatchLinkIcon *icon = WifiBattleMatchLinkIcon_Create(WifiBattleMatchGraphic_GetClActUnit(graphic_), res_, 0);
  ASSERT_NE(icon->actors[0], nullptr);
  ASSERT_NE(icon->actors[1], nullptr);
  s16 x = 0, y = 0;
  ClActor_GetPos(icon->actors[0], &x, &y);
  // 128, 96 is the middle of the 256 by 192 screen.
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, 96);
  EXPECT_EQ(ClActor_GetSequence(icon->actors[0]), 1);
  EXPECT_EQ(ClActor_GetSequence(icon->actors[1]), 0);
  m2test::gSounds.clear();
  WifiBattleMatchLinkIcon_SetShown(icon, TRUE);
  EXPECT_TRUE(ClActor_IsVisible(icon->actors[0]) && ClActor_IsVisible(icon->actors[1]));
  ASSERT_EQ(m2test::gSounds.size(), 1u);
  EXPECT_EQ(m2test::gSounds[0], 2060);
  WifiBattleMatchLinkIcon_SetShown(icon, FALSE);
  EXPECT_FALSE(ClActor_IsVisible(icon->actors[0]) || ClActor_IsVisible(icon->actors[1]));
  // Hiding plays nothing: the count is still the one from showing.
  EXPECT_EQ(m2test::gSounds.size(), 1u);
  WifiBattleMatchLinkIcon_Free(icon);
}

// The SDK's cosine table is filled with the kit's tables.
class WbmUtilPulse : public M2Test {};

TEST_F(WbmUtilPulse, TheColoursRunFromRowBToRowAAndBackIn128Frames) {
  WifiBattleMatchRes res;
  // No create is needed for the colour sum; the zeroed struct starts the pulse at phase 0.
  std::memset(&res, 0, sizeof res);
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) {
    res.rowA[i] = 0;                                    // black
    // Blue differs from entry to entry, so mixed-up indices would show: entry 1 is 31 + 512 + 1024
    // = 0x61F.
    res.rowB[i] = (u16)(31 | 16 << 5 | (i & 31) << 10);  // red 31, green 16, blue i
  }
  WifiBattleMatchRes_Update(&res);
  // cos(512) is just under 1: every channel of row B survives but for a
  // rounding step.
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) {
    EXPECT_GE(res.blended[i] & 31, 30) << i;
    EXPECT_GE((res.blended[i] >> 5) & 31, 15) << i;
  }
  // With the call above this makes 64 updates of 512 each, 32768 or half a turn; the cosine is -1
  // there and row A stands alone.
  for (u32 f = 1; f < 64; f++) WifiBattleMatchRes_Update(&res);
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) EXPECT_EQ(res.blended[i], res.rowA[i]) << i;
  // Another 64 complete the turn of 65536, where the phase is 0 again and row B is back exactly.
  for (u32 f = 0; f < 64; f++) WifiBattleMatchRes_Update(&res);
  EXPECT_EQ(res.phase, 0);
  for (u32 i = 0; i < WBM_PULSE_COLOURS; i++) EXPECT_EQ(res.blended[i], res.rowB[i]) << i;
}

namespace {
struct WbmUtilTaskLog {
  u32 calls = 0;
  // 99 is a value no run here logs, so a step that never ran cannot pass for one at sequence 0.
  u32 lastSeq = 99;
};
// Logs the sequence it was entered with and then moves on by one, so three runs log 0, 1 and 2 and
// leave the task at 3.
void WbmUtilCountingStep(WifiBattleMatchTask *task, u32 *seq, void *work) {
  auto *log = (WbmUtilTaskLog *)work;
  log->calls++;
  log->lastSeq = *seq;
  (*seq)++;
}
}  // namespace

TEST_F(WbmUtilScreens, ASetFuncRestartsAtZeroAndTheReturnSlotHoldsOneSequence) {
  WbmUtilTaskLog log;
  WifiBattleMatchTask *t = WifiBattleMatchTask_Create(&log, WbmUtilCountingStep, 0);
  for (int i = 0; i < 3; i++) WifiBattleMatchTask_Run(t);
  EXPECT_EQ(log.lastSeq, 2u);
  WifiBattleMatchTask_SetReturnSeq(t, 7);
  WifiBattleMatchTask_SetReturnSeq(t, 9);  // overwrites, not a stack
  WifiBattleMatchTask_SetFunc(t, WbmUtilCountingStep);  // the same function starts over
  WifiBattleMatchTask_Run(t);
  EXPECT_EQ(log.lastSeq, 0u);
  // The slot outlives the function change above: the next run logs 9, not the 1 the restarted step
  // had reached and not the overwritten 7.
  WifiBattleMatchTask_ReturnToSeq(t);
  WifiBattleMatchTask_Run(t);
  EXPECT_EQ(log.lastSeq, 9u);
  EXPECT_FALSE(WifiBattleMatchTask_IsEnded(t));
  WifiBattleMatchTask_End(t);
  // An ended task no longer calls its step, so the count stays at 3 + 1 + 1 = 5.
  WifiBattleMatchTask_Run(t);
  EXPECT_TRUE(WifiBattleMatchTask_IsEnded(t));
  EXPECT_EQ(log.calls, 5u);
  WifiBattleMatchTask_Free(t);
}

class WbmUtilRecords : public M2Test {
 protected:
  // The backup comes first, then the save control, then the game data; the tear-down frees the
  // last two in reverse.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  GameData *gd_ = nullptr;
};

TEST_F(WbmUtilRecords, EachResultCountsItsRecordAndEveryResultAMatch) {
  // Results 3 and 4 count like 0 and 1, as a loss and a win. Result 5 is none of the three, yet
  // the match is still counted.
  struct Case {
    u32 result;
    int wins, losses, draws;
  } cases[] = {{0, 0, 1, 0}, {1, 1, 0, 0}, {2, 0, 0, 1}, {3, 0, 1, 0}, {4, 1, 0, 0}, {5, 0, 0, 0}};
  auto *records = (RecordBlock *)GameData_GetRecords(gd_);
  for (const Case &c : cases) {
    // Records 17 to 20 are matches, wins, losses and draws. They add up over the cases, so each
    // case compares with the values just before it.
    const u32 m = RecordGet(records, 17), w = RecordGet(records, 18), l = RecordGet(records, 19),
              d = RecordGet(records, 20);
    WifiBattleMatch_RecordResult(gd_, c.result);
    EXPECT_EQ(RecordGet(records, 17), m + 1) << c.result;
    EXPECT_EQ(RecordGet(records, 18), w + c.wins) << c.result;
    EXPECT_EQ(RecordGet(records, 19), l + c.losses) << c.result;
    EXPECT_EQ(RecordGet(records, 20), d + c.draws) << c.result;
  }
}

TEST_F(WbmUtilRecords, TheBattleCounterSkipsResultsThreeAndSixAndStopsAt99) {
  GameData_ResetCounter(gd_);
  for (u32 result : {3u, 6u}) WifiBattleMatch_RecordBattleTime(gd_, result);
  EXPECT_EQ(GameData_GetCounter(gd_), 0u);
  WifiBattleMatch_RecordBattleTime(gd_, 1);
  EXPECT_EQ(GameData_GetCounter(gd_), 1u);
  // Without the stop the counter would be at 1 + 120 = 121. Result 0 counts here as 1 does.
  for (int i = 0; i < 120; i++) WifiBattleMatch_RecordBattleTime(gd_, 0);
  EXPECT_EQ(GameData_GetCounter(gd_), 99u);
}

TEST_F(WbmUtilKitScreens, ACardSlidesInOver21StepsOnceAndOutAgain) {
  // Only the badge is made; the card's other actors stay null, and the slides and the flush have
  // to cope with that.
  WifiBattleMatchCard card{};
  card.textFrame = 1;
  const ClActorSetup at = {300, 60, 0, 0, 1};
  card.actors[WBM_CARD_BADGE] = ClActor_Create(WifiBattleMatchGraphic_GetClActUnit(graphic_),
                                                (u16)WifiBattleMatchView_GetRes(res_, 2),
                                                (u16)WifiBattleMatchView_GetRes(res_, 0),
                                                (u16)WifiBattleMatchView_GetRes(res_, 4), &at, 0, 0);
  ASSERT_NE(card.actors[WBM_CARD_BADGE], nullptr);
  m2test::gSounds.clear();
  // Counts the calls that answer false, so the finishing call is added below: 20 + 1 = 21. The
  // limit of 40 turns a slide that never ends into a failed check.
  int calls = 0;
  while (!WifiBattleMatchCard_SlideIn(&card) && calls < 40) calls++;
  EXPECT_EQ(calls + 1, 21);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(1), 0);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(2), 0);
  // Raising a layer's offset moves its picture left, so the actor's x has to fall by the same 256
  // to stay with the card: 300 becomes 44.
  EXPECT_EQ(ClActor_GetPosAxis(card.actors[WBM_CARD_BADGE], 0), 300 - 256);
  ASSERT_EQ(m2test::gSounds.size(), 1u);
  EXPECT_EQ(m2test::gSounds[0], 1595);
  // In place already: done at once, nothing moves.
  EXPECT_TRUE(WifiBattleMatchCard_SlideIn(&card));
  EXPECT_EQ(ClActor_GetPosAxis(card.actors[WBM_CARD_BADGE], 0), 300 - 256);
  EXPECT_EQ(m2test::gSounds.size(), 1u);
  calls = 0;
  while (!WifiBattleMatchCard_SlideOut(&card) && calls < 40) calls++;
  EXPECT_EQ(calls + 1, 21);
  // The card leaves on the far side instead of going back: the offset runs on from 0 to 256 and
  // the actor to -212.
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(1), 256);
  EXPECT_EQ(ClActor_GetPosAxis(card.actors[WBM_CARD_BADGE], 0), 300 - 512);
  EXPECT_TRUE(WifiBattleMatchCard_Flush(&card, queue_));
  // The card does not own its actor here, and the actor must go before the tear-down frees the
  // sprite unit it was made from.
  ClActor_Delete(card.actors[WBM_CARD_BADGE]);
}

TEST(WbmUtilCards, StarsCountWinsOnlyWithEachBoundInclusive) {
  // Each bound is tested with the value just below it. The largest u32 would be -1 if wins were
  // compared as signed, and would then earn no stars.
  struct Case {
    u32 wins, stars;
  } cases[] = {{0, 0}, {49, 0}, {50, 1}, {99, 1}, {100, 2}, {199, 2}, {200, 3},
               {499, 3}, {500, 4}, {999, 4}, {1000, 5}, {0xFFFFFFFFu, 5}};
  for (const Case &c : cases) {
    EXPECT_EQ(WifiBattleMatchView_GetStarCount(0, c.wins, 0), c.stars) << c.wins;
    // Huge values on both sides of the wins must change nothing.
    EXPECT_EQ(WifiBattleMatchView_GetStarCount(99999, c.wins, 99999), c.stars) << c.wins;
  }
}

}  // namespace wifibattlematch_util_test
