// The battle's upper screen on the kit's layers: the message window's
// blend fade, a message printed through its print stream with the waits at
// a page break and after the last page, keys that hurry or speed it, the
// window hidden by its task, the set-up in and out of the film studio's
// letterbox, the level-up window's scrolls and the move animation started
// only once the window is hidden; the gauges' records per position, the
// recall and send-out tasks in the effect system's order, sprite changes,
// and the ability pop-ups sliding in from both edges.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "hid_frames.h"
#include "btl_client_fixture.h"
#include "btl_view_log.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/btl_string.h"
#include "m2/btl_vren.h"
#include "m2/btlv_scu.h"
#include "m2/font.h"
#include "m2/key.h"
#include "m2/print_stream.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2_text.h"
#include "btl_view_log.h"

namespace btlv_scu_test {

using namespace QZ_NS;

struct MoveCall {
  BtlvMoveRequest request;
  u8 fadeState;
};
std::vector<MoveCall> gMoves;
BtlvScu *gUnit = nullptr;

extern "C" void __real__ZN3kav20BtlvEffect_StartMoveEPKNS_15BtlvMoveRequestE(const BtlvMoveRequest *);
extern "C" void __wrap__ZN3kav20BtlvEffect_StartMoveEPKNS_15BtlvMoveRequestE(const BtlvMoveRequest *r) {
  gMoves.push_back({*r, gUnit ? gUnit->winFade.state : (u8)0xFF});
  __real__ZN3kav20BtlvEffect_StartMoveEPKNS_15BtlvMoveRequestE(r);
}

// What the unit asked of the effect system, in order, with the frame it
// asked in; after a script starts the system stays busy for gBusyFor polls.
std::vector<std::string> gEffects;
int gFrame = 0, gBusyFor = 0, gBusyLeft = 0;
void Log(const std::string &what, u32 at) { gEffects.push_back(std::to_string(gFrame) + " " + what + std::to_string(at)); }

extern "C" {
void __real__ZN3kav19BtlvEffect_AddGaugeEPNS_11BtlMainWorkEPNS_10BattleVrenEj(BtlMainWork *, BattleVren *, u32);
void __wrap__ZN3kav19BtlvEffect_AddGaugeEPNS_11BtlMainWorkEPNS_10BattleVrenEj(BtlMainWork *w, BattleVren *v, u32 at) {
  Log("gauge+", at);
  __real__ZN3kav19BtlvEffect_AddGaugeEPNS_11BtlMainWorkEPNS_10BattleVrenEj(w, v, at);
}
void __real__ZN3kav19BtlvEffect_DelGaugeEj(u32);
void __wrap__ZN3kav19BtlvEffect_DelGaugeEj(u32 at) {
  Log("gauge-", at);
  __real__ZN3kav19BtlvEffect_DelGaugeEj(at);
}
void __real__ZN3kav20BtlvEffect_AddVoskelEPNS_8PartyVskEj(PartyVsk *, u32);
void __wrap__ZN3kav20BtlvEffect_AddVoskelEPNS_8PartyVskEj(PartyVsk *d, u32 at) {
  Log("sprite+", at);
  if (m2test::View().on) m2test::View().seen.push_back("sprite " + std::to_string(at));
  __real__ZN3kav20BtlvEffect_AddVoskelEPNS_8PartyVskEj(d, at);
}
void __real__ZN3kav20BtlvEffect_DelVoskelEj(u32);
void __wrap__ZN3kav20BtlvEffect_DelVoskelEj(u32 at) {
  Log("sprite-", at);
  __real__ZN3kav20BtlvEffect_DelVoskelEj(at);
}
void __real__ZN3kav23BtlvEffect_ChangeSpriteEPNS_8PartyVskEj(PartyVsk *, u32);
void __wrap__ZN3kav23BtlvEffect_ChangeSpriteEPNS_8PartyVskEj(PartyVsk *d, u32 at) {
  Log("swap", at);
  __real__ZN3kav23BtlvEffect_ChangeSpriteEPNS_8PartyVskEj(d, at);
}
void __real__ZN3kav28BtlvEffect_StartChangeSpriteEPNS_8PartyVskEj(PartyVsk *, u32);
void __wrap__ZN3kav28BtlvEffect_StartChangeSpriteEPNS_8PartyVskEj(PartyVsk *d, u32 at) {
  Log("morph", at);
  gBusyLeft = gBusyFor;
  __real__ZN3kav28BtlvEffect_StartChangeSpriteEPNS_8PartyVskEj(d, at);
}
void __real__ZN3kav19BtlvEffect_StartPosEjj(u32, u32);
void __wrap__ZN3kav19BtlvEffect_StartPosEjj(u32 at, u32 effect) {
  m2test::EffectStarted("BtlvEffect_StartPos", at, effect);
  Log("script" + std::to_string(effect) + "@", at);
  if (m2test::View().on) m2test::View().seen.push_back("pos " + std::to_string(at) + " " + std::to_string(effect));
  gBusyLeft = gBusyFor;
  __real__ZN3kav19BtlvEffect_StartPosEjj(at, effect);
}
void __real__ZN3kav22BtlvEffect_CalcGaugeHPEji(u32, s32);
void __wrap__ZN3kav22BtlvEffect_CalcGaugeHPEji(u32 at, s32 hp) {
  Log("hp" + std::to_string(hp) + "@", at);
  __real__ZN3kav22BtlvEffect_CalcGaugeHPEji(at, hp);
}
void __real__ZN3kav28BtlvEffect_CalcGaugeHPAtOnceEji(u32, s32);
void __wrap__ZN3kav28BtlvEffect_CalcGaugeHPAtOnceEji(u32 at, s32 hp) {
  Log("hp!" + std::to_string(hp) + "@", at);
  __real__ZN3kav28BtlvEffect_CalcGaugeHPAtOnceEji(at, hp);
}
void __real__ZN3kav22BtlvEffect_StartDamageEjt(u32, u16);
void __wrap__ZN3kav22BtlvEffect_StartDamageEjt(u32 at, u16 move) {
  Log("blink" + std::to_string(move) + "@", at);
  __real__ZN3kav22BtlvEffect_StartDamageEjt(at, move);
}
void __real__ZN3kav25BtlvEffect_StartEffect23BEj(u32);
void __wrap__ZN3kav25BtlvEffect_StartEffect23BEj(u32 at) {
  Log("faint", at);
  __real__ZN3kav25BtlvEffect_StartEffect23BEj(at);
}
BOOL __real__ZN3kav17BtlvEffect_IsBusyEv(void);
BOOL __wrap__ZN3kav17BtlvEffect_IsBusyEv(void) {
  if (gBusyLeft > 0) {
    gBusyLeft--;
    return TRUE;
  }
  if (__real__ZN3kav17BtlvEffect_IsBusyEv()) return TRUE;
  return m2test::EffectHeldBusy();
}
}

u16 BlendAlpha() { return GXi_Reg16(GX_REG_BLDALPHA); }

class UpperScreen : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    for (const char *a : {"a/0/1/1", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    hid_ = m2test::QuietInput();
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    Graphics();
    m2test::gSounds.clear();
    gMoves.clear();
    gEffects.clear();
    gFrame = gBusyFor = gBusyLeft = 0;
  }
  void TearDown() override {
    Close();
    gBusyFor = gBusyLeft = 0;  // the battle cases after these poll the same wrap
    QJL_FontFree(font_);
    for (QJL_StrBuf *b : bufs_) QJL_StrBufFree(b);
    BattleClientCase::TearDown();
  }
  // The layers as the view core leaves them before the unit's set-up.
  void Graphics() {
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    BmpWin_InitAllocator(0);
    tasks_ = QJL_TCBExMgrCreate(0, 0, 16, sizeof(PrintStream));
  }
  void Close() {
    gUnit = nullptr;
    if (unit_) BtlvScu_Delete(unit_);
    if (unit_) BtlString_Exit();
    unit_ = nullptr;
    if (tasks_) QJL_TCBExMgrFree(tasks_);
    tasks_ = nullptr;
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
  }
  // The next row of a table on fresh layers.
  void Reopen() {
    Close();
    Graphics();
  }
  void Open(u32 studioMode = 0, u32 commMode = 0) {
    setup_->miscBits = studioMode << 3;
    setup_->commMode = (u8)commMode;
    unit_ = gUnit = BtlvScu_Create(nullptr, work_.get(), &work_->clientCon, tasks_, font_, font_, 0, 0);
    BtlvScu_Setup(unit_);
    BtlString_Init(work_.get(), 0, &work_->clientCon, 0);
  }
  QJL_StrBuf *Text(std::vector<u16> chars) {
    QJL_StrBuf *b = QJL_StrBufCreate((u32)chars.size() + 2, 0);
    for (u16 c : chars) QJL_StrBufAppend(b, c);
    bufs_.push_back(b);
    return b;
  }
  // Two pages: "HH", a page break, "H".
  QJL_StrBuf *TwoPages() { return Text({'H', 'H', CHAR_CMD, CMD_STREAM << 8 | 0, 0, CHAR_CR, 'H'}); }
  void Keys(u32 held, u32 pressed, bool touch = false) {
    QJL_HIDSetHeldKeys(hid_, held, held);
    QJL_HIDSetPressedKeys(hid_, pressed, pressed);
    QJL_HIDSetTouchHeld(hid_, touch, touch);
    QJL_HIDSetTouchPressed(hid_, touch, touch);
  }
  // One frame: the tasks as the view core runs them, then the client's poll.
  BOOL Frame() {
    QJL_TCBExMgrUpdate(tasks_);
    return BtlvScu_WaitMsg(unit_);
  }
  // Frames until the machine is in `state` (at most the limit); -1 if never.
  int FramesUntil(u8 state, int limit = 400) {
    for (int f = 1; f <= limit; f++) {
      Frame();
      if (unit_->msgState == state) return f;
    }
    return -1;
  }
  u32 Pixel(u32 x, u32 y) const { return m2test::Pixel(unit_->msgBitmap, x, y); }
  u16 ScreenEntry(u32 layer, u32 x, u32 y) const {
    const QJL_BGSysLayer &l = QJL_BGSysGet()->layers[layer];
    return l.screenBuffer[y * 32 + x];
  }

  QJL_HID *hid_ = nullptr;
  QJL_Font *font_ = nullptr;
  QJL_TCBExMgr *tasks_ = nullptr;
  BtlvScu *unit_ = nullptr;
  std::vector<QJL_StrBuf *> bufs_;
};

TEST_F(UpperScreen, TheWindowFadeTakesItsFramesAndIgnoresARequestItCannotServe) {
  Open();
  BtlvScuWinFade *f = &unit_->winFade;
  EXPECT_EQ(f->state, SCU_FADE_SHOWN);
  EXPECT_EQ(BlendAlpha(), 31 | 7 << 8);
  // Shown: a show request does nothing and the update is done at once.
  BtlvScuWinFade_StartShow(f, FALSE, 12);
  EXPECT_TRUE(BtlvScuWinFade_Update(f));

  BtlvScuWinFade_StartHide(f);
  int calls = 1;
  while (!BtlvScuWinFade_Update(f) && calls < 50) calls++;
  EXPECT_EQ(calls, 8) << "six animated calls, the end values, then done";
  EXPECT_EQ(f->state, SCU_FADE_HIDDEN);
  EXPECT_EQ(BlendAlpha(), 0 | 16 << 8);
  // Hidden: hiding again is done on the first update.
  BtlvScuWinFade_StartHide(f);
  EXPECT_TRUE(BtlvScuWinFade_Update(f));

  BtlvScuWinFade_StartShow(f, FALSE, 12);
  calls = 1;
  u16 afterDelay = 0;
  while (!BtlvScuWinFade_Update(f) && calls < 50) {
    if (calls == 1) afterDelay = BlendAlpha();
    calls++;
  }
  EXPECT_EQ(afterDelay, 0 | 16 << 8) << "the delay call leaves the register alone";
  EXPECT_EQ(calls, 9);
  EXPECT_EQ(BlendAlpha(), 31 | 7 << 8);
}

// Page wait and keys after a page break: calls from the one that sees the
// break to the one that turns the page (and plays its sound).
TEST_F(UpperScreen, APageBreakWaitsItsPageWaitUnlessAKeyCutsItShort) {
  struct Case {
    u16 wait;
    u32 comm;
    u32 pressed;
    bool touch;
    int turnAfter;
    int pressAt = 0;  // the call before which the key is pressed
  } cases[] = {
      {255, 0, 0, false, 82},     // 80 frames by default
      {255, 0, KEY_A, false, 2},  // A cuts it short
      {255, 0, 0, true, 2},       // so does a touch
      {10, 0, 0, false, 12},      // the given wait
      {255, 1, KEY_B, false, 82}, // a communication battle cannot be hurried
      {255, 0, KEY_A, false, 12, 10},  // a press while the page waits
      {255, 1, KEY_A, false, 82, 10},  // not in a communication battle
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "wait " << c.wait << " comm " << c.comm << " key " << c.pressed);
    Open(0, c.comm);
    BtlvScu_StartMsg(unit_, TwoPages(), c.wait, nullptr);
    const u8 afterBreak = c.comm ? 4 : 3;
    ASSERT_GT(FramesUntil(afterBreak), 0);
    EXPECT_EQ(unit_->streamState, SCU_STREAM_PAGE_BREAK);
    EXPECT_EQ(unit_->countdown, c.wait == 255 ? 80 : c.wait);
    m2test::gSounds.clear();
    int f = 0;
    while (m2test::gSounds.empty() && f < 200) {
      if (f == c.pressAt) Keys(c.pressed, c.pressed, c.touch);
      else Keys(0, 0);
      BtlvScu_WaitMsg(unit_);
      f++;
    }
    EXPECT_EQ(f, c.turnAfter);
    EXPECT_EQ(m2test::gSounds, std::vector<u16>({1351}));
    EXPECT_EQ(unit_->msgState, 2) << "printing again";
    Reopen();
  }
}

// The last page: calls from the one that sees the end to the one that
// reports done, with the final wait of the wait given.
TEST_F(UpperScreen, TheLastPageStaysForTheFinalWaitAndTheMessageReportsItsEndOnce) {
  struct Case {
    u16 wait;
    u32 pressed;
    int doneAfter;
    int pressAt = 0;  // the call before which the key is pressed
  } cases[] = {{255, 0, 4}, {0, 0, 4}, {30, 0, 34}, {30, KEY_B, 4}, {30, KEY_B, 14, 10}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "wait " << c.wait << " key " << c.pressed);
    Open();
    BtlvScu_StartMsg(unit_, Text({'H'}), c.wait, nullptr);
    EXPECT_FALSE(BtlvScu_IsMsgFinished(unit_));
    ASSERT_GT(FramesUntil(3), 0);
    EXPECT_EQ(unit_->streamState, SCU_STREAM_FINISHED);
    EXPECT_TRUE(BtlvScu_IsMsgFinished(unit_));
    EXPECT_FALSE(BtlvScu_IsMsgFinished(unit_)) << "read and cleared";
    int f = 0;
    BOOL done = FALSE;
    while (!done && f < 200) {
      if (f == c.pressAt) Keys(c.pressed, c.pressed);
      else Keys(0, 0);
      done = BtlvScu_WaitMsg(unit_);
      f++;
    }
    EXPECT_EQ(f, c.doneAfter);
    EXPECT_EQ(unit_->stream, nullptr) << "the stream is deleted";
    EXPECT_TRUE(BtlvScu_WaitMsg(unit_)) << "and stays done";
    Reopen();
  }
}

TEST_F(UpperScreen, AHeldKeySpeedsPrintingAndReleasingItRestoresTheSpeedAtOnce) {
  Open();
  BtlvScu_StartMsg(unit_, Text(std::vector<u16>(40, 'H')), 255, nullptr);
  ASSERT_GT(FramesUntil(2), 0);
  ASSERT_EQ(unit_->stream != nullptr, true);
  EXPECT_FALSE(PrintStream_IsFast(unit_->stream));
  Keys(KEY_A, 0);
  Frame();
  EXPECT_TRUE(PrintStream_IsFast(unit_->stream));
  Keys(0, 0);
  Frame();
  EXPECT_FALSE(PrintStream_IsFast(unit_->stream));
  QJL_HIDSetTouchHeld(hid_, 1, 1);
  Frame();
  EXPECT_TRUE(PrintStream_IsFast(unit_->stream)) << "a touch held counts as a key";
}

TEST_F(UpperScreen, AMessageDrawnAtOnceShowsTheWindowWithoutClearingIt) {
  Open();
  // Hide the window first, as the client does between messages.
  BtlvScuWinFade_StartHide(&unit_->winFade);
  while (!BtlvScuWinFade_Update(&unit_->winFade)) {
  }
  BtlvScu_PrintMsgAtOnce(unit_, Text({'H', 'H', 'H'}));
  EXPECT_EQ(unit_->stream, nullptr);
  EXPECT_EQ(Pixel(1 + m2test::kHInkX, m2test::kHInkY), 1u) << "the letters are drawn at once";
  int f = 0;
  BOOL done = FALSE;
  while (!done && f < 50) {
    done = Frame();
    f++;
  }
  EXPECT_EQ(f, 11) << "nine calls of the show, the sound wait, then done";
  EXPECT_EQ(unit_->winFade.state, SCU_FADE_SHOWN);
  EXPECT_EQ(Pixel(1 + m2test::kHInkX, m2test::kHInkY), 1u) << "kept through the show";
  const u8 *chars = s_HW_BG_VRAM + 0x4000 + 32 * BmpWin_GetCharPos(unit_->msgWin);  // the kit's BG 1 characters
  EXPECT_EQ(std::memcmp(chars, unit_->msgBitmap->pixels, 32), 0) << "and in the window's characters";
  EXPECT_TRUE(m2test::gSounds.empty());
}

TEST_F(UpperScreen, TheHideTaskFadesTheWindowOutThenClearsIt) {
  Open();
  BtlvScu_PrintMsgAtOnce(unit_, Text({'H'}));
  BtlvScu_StartMsgWinHide(unit_);
  EXPECT_EQ(unit_->changeCount, 1);
  int frames = 0;
  while (!BtlvScu_WaitMsgWinHide(unit_) && frames < 50) {
    QJL_TCBExMgrUpdate(tasks_);
    frames++;
  }
  EXPECT_EQ(frames, 9) << "the start, then the eight updates of a hide";
  EXPECT_EQ(unit_->winFade.state, SCU_FADE_HIDDEN);
  EXPECT_EQ(Pixel(2, 0), 12u) << "cleared with the clear colour";
  // Already hidden: done on the task's first update.
  BtlvScu_StartMsgWinHide(unit_);
  frames = 0;
  while (!BtlvScu_WaitMsgWinHide(unit_) && frames < 50) {
    QJL_TCBExMgrUpdate(tasks_);
    frames++;
  }
  EXPECT_EQ(frames, 2);
}

TEST_F(UpperScreen, TheSetupFramesTheWindowOrLetterboxesTheFilmStudio) {
  struct Case {
    u32 studio;
    u32 clear;
    bool frame;
    u32 visibleWnd;
  } cases[] = {{0, 12, true, 0}, {2, 0, false, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "studio mode " << c.studio);
    Open(c.studio);
    EXPECT_EQ(Pixel(0, 0), c.clear);
    // The frame's top-left corner sits left of and above the window at (1, 19).
    EXPECT_EQ(ScreenEntry(1, 0, 18) != 0, c.frame);
    // The window's cells name its characters in palette 0, row by row.
    const u16 first = BmpWin_GetCharPos(unit_->msgWin);
    EXPECT_EQ(ScreenEntry(1, 1, 19), first);
    EXPECT_EQ(ScreenEntry(1, 30, 22), first + 30 * 3 + 29);
    EXPECT_EQ(ScreenEntry(1, 31, 19) != 0, c.frame) << "the frame's right edge";
    EXPECT_EQ((GXi_Reg16(GX_REG_DISPCNT) >> 13) & 7, c.visibleWnd);
    EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & 0x1F, 0x1Fu) << "backgrounds 0-3 and sprites";
    if (c.studio == 2) {
      EXPECT_EQ(GXi_Reg16(GX_REG_WIN0V), 8 << 8 | 158);
      EXPECT_EQ(QJL_BGSysGetBGOffsetY(1), -8);
      EXPECT_EQ(G2_GetWndOutsidePlane(), (u32)PLANE_BG1);
    }
    Reopen();
  }
}

TEST_F(UpperScreen, TheLevelUpWindowScrollsInWithItsSoundAndBackToTheHiddenPlace) {
  Open();
  const u16 values[8] = {0, 3, 2, 2, 1, 1, 4, 0};
  BtlvScu_StartLevelUpWinOpen(unit_, nullptr, values);
  int f = 1;
  while (!BtlvScu_WaitLevelUpWinOpen(unit_) && f < 20) f++;
  EXPECT_EQ(f, 5);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(3), 0);
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(3), 256);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({1351}));
  BtlvScu_StartLevelUpWinClose(unit_);
  f = 1;
  while (!BtlvScu_WaitLevelUpWinClose(unit_) && f < 20) f++;
  EXPECT_EQ(f, 3);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(3), -144);
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(3), 0);
  EXPECT_EQ(ScreenEntry(3, 20, 36), 0u) << "the frame's corner cleared";
  EXPECT_TRUE(BtlvScu_RunSubProc(unit_)) << "an empty slot is done";
}

TEST_F(UpperScreen, TheMoveAnimationStartsOnlyOnceTheWindowIsHidden) {
  Open();
  BtlvScu_StartMoveEffect(unit_, 0, 1, 33, 2, 1, 7);
  int f = 1;
  while (!BtlvScu_WaitMoveEffect(unit_) && f < 30) f++;
  ASSERT_EQ(gMoves.size(), 1u);
  const BtlvMoveRequest &r = gMoves[0].request;
  EXPECT_EQ(gMoves[0].fadeState, SCU_FADE_HIDDEN);
  EXPECT_EQ(r.move, 33);
  EXPECT_EQ(r.atkPos, 0);
  EXPECT_EQ(r.defPos, 1);
  EXPECT_EQ(r.animType, 2u);
  EXPECT_EQ(r.variant, 1u);
  EXPECT_EQ(r.extra, 7u);
  EXPECT_EQ(f, 11) << "the hide started, its eight updates (the last starts the move), the idle check, done";
}

// ---- gauges, creature changes and the ability windows

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};

class UpperScreenCreatures : public UpperScreen {
 protected:
  // Client 0's creatures 0 and 1, client 1's 6 and 7; a double battle
  // puts the second of each at positions 2 and 3.
  void Battle(u32 style, u32 foeHp = 40) {
    setup_->battleStyle = style;
    if (style == 1) {
      const u8 clients[6] = {0, 1, 0, 1, 4, 4};
      BtlMain_SetPositions(work_.get(), clients, 2);
    }
    own_[0] = AddOwn(0, 1, kStats, 40);
    own_[1] = AddOwn(1, 2, kStats, 40);
    foe_[0] = AddOwn(6, 3, kStats, foeHp);
    foe_[1] = AddOwn(7, 4, kStats, 40);
    Open();
  }
  void Tasks(int frames) {
    for (int i = 0; i < frames; i++) {
      gFrame++;
      QJL_TCBExMgrUpdate(tasks_);
    }
  }
  // Frames of the unit's tasks until `done` (at most the limit).
  int TasksUntil(BOOL (*done)(BtlvScu *), int limit = 50) {
    int f = 0;
    while (!done(unit_) && f < limit) {
      Tasks(1);
      f++;
    }
    return f;
  }
  BattleVren *own_[2] = {}, *foe_[2] = {};
};

TEST_F(UpperScreenCreatures, EachBattleStyleKeepsAGaugeRecordPerValidPosition) {
  struct Case {
    u32 style;
    u32 valid;
  } cases[] = {{0, 2}, {1, 4}, {2, 6}, {3, 6}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    setup_->battleStyle = c.style;
    Open();
    for (u32 i = 0; i < BTLV_SCU_GAUGES; i++) {
      const BtlvScuGauge &g = unit_->gauge[i];
      EXPECT_EQ(g.valid, i < c.valid ? 1 : 0) << "position " << i;
      EXPECT_EQ(g.shown, 0);
      if (g.valid) {
        EXPECT_EQ(g.battlePos, i);
        EXPECT_EQ(g.viewPos, BattlePosToViewPos(work_.get(), i));
      }
    }
    Reopen();
  }
}

TEST_F(UpperScreenCreatures, AGaugeShowsOnlyForAStandingCreatureAtAValidPosition) {
  Battle(0, 0);  // the foe has fainted
  ASSERT_EQ(VoskCon_GetPosVren(&work_->clientCon, 1), foe_[0]);
  EXPECT_TRUE(BtlvScu_ShowGauge(unit_, 0));
  BtlvScu_ShowGauge(unit_, 1);
  BtlvScu_ShowGauge(unit_, 3);  // past a single battle's positions
  EXPECT_EQ(gEffects, std::vector<std::string>({"0 gauge+0"}));
  EXPECT_EQ(unit_->gauge[0].shown, 1);
  EXPECT_EQ(unit_->gauge[0].creature, own_[0]);
  EXPECT_EQ(unit_->gauge[1].shown, 0);
  BtlvScu_HideGauge(unit_, 0);
  BtlvScu_HideGauge(unit_, 0);
  BtlvScu_HideGauge(unit_, 1);
  EXPECT_EQ(gEffects, std::vector<std::string>({"0 gauge+0", "0 gauge-0"})) << "only a shown gauge is removed";
}

TEST_F(UpperScreenCreatures, ARecallWaitsForItsEffectThenTheSendOutShowsTheGaugeWhenIdle) {
  Battle(0);
  BtlvScu_ShowGauge(unit_, 0);
  gEffects.clear();
  gBusyFor = 3;
  BtlvScu_StartMemberOut(unit_, 0, 5, FALSE);
  EXPECT_EQ(unit_->exitCount, 1);
  EXPECT_EQ(TasksUntil(BtlvScu_WaitMemberOut), 6) << "start, three busy frames, removal, then the end";
  EXPECT_EQ(unit_->gauge[0].shown, 0);

  gFrame = 10;
  BtlvScu_StartMemberIn(unit_, 0, 0, 1, FALSE);
  EXPECT_EQ(unit_->entryCount, 1);
  EXPECT_EQ(TasksUntil(BtlvScu_WaitMemberIn), 5) << "three busy frames, the gauge, then the end";
  EXPECT_EQ(gEffects, std::vector<std::string>({"1 script5@0", "5 gauge-0", "5 sprite-0", "10 sprite+0",
                                                "10 script621@0", "14 gauge+0"}));
  EXPECT_EQ(unit_->gauge[0].shown, 1);
}

TEST_F(UpperScreenCreatures, ARecallWithNoEffectOrAtOnceRemovesTheCreatureAtOnce) {
  Battle(0);
  for (BOOL immediate : {FALSE, TRUE}) {
    SCOPED_TRACE(testing::Message() << "immediate " << immediate);
    BtlvScu_ShowGauge(unit_, 1);
    gEffects.clear();
    BtlvScu_StartMemberOut(unit_, 1, immediate ? 5 : 0, immediate);
    EXPECT_TRUE(BtlvScu_WaitMemberOut(unit_));
    EXPECT_EQ(gEffects, std::vector<std::string>({"0 gauge-1", "0 sprite-1"}));
    EXPECT_EQ(unit_->gauge[1].shown, 0);
  }
}

TEST_F(UpperScreenCreatures, AnIllusionBreakTakesTheOwnLookAndBringsTheGaugeBackWhenIdle) {
  Battle(0);
  BtlvScu_StartChangeVren(unit_, BTLV_SCU_POS_NONE, FALSE);
  EXPECT_TRUE(BtlvScu_WaitChangeVren(unit_)) << "position 6 does nothing";
  BtlvScu_ShowGauge(unit_, 1);
  gEffects.clear();
  gBusyFor = 2;
  BtlvScu_StartChangeVren(unit_, 1, FALSE);
  EXPECT_EQ(TasksUntil(BtlvScu_WaitChangeVren), 4);
  EXPECT_EQ(gEffects, std::vector<std::string>({"1 morph1", "1 gauge-1", "4 gauge+1"}));
  // A transformation at once: the target's sprite takes the source's look.
  gEffects.clear();
  BtlvScu_StartTransform(unit_, 1, 0, TRUE);
  EXPECT_EQ(TasksUntil(BtlvScu_WaitChangeSprite), 2);
  EXPECT_EQ(gEffects, std::vector<std::string>({"5 swap1"}));
}

// Player's side from the right edge on BG 2, the opponent's from the left
// on BG 3: eight slide frames of 18 pixels, 17 text columns, done.
TEST_F(UpperScreenCreatures, AnAbilityWindowSlidesInFromItsEdgeAndHidesAtOnce) {
  struct Case {
    u32 pos;
    u32 layer;
    s32 from;
  } cases[] = {{0, 2, 144}, {1, 3, -144}};
  Battle(0);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.pos);
    m2test::gSounds.clear();
    BtlvScu_StartAbilityWinShow(unit_, c.pos, FALSE);
    std::vector<s32> xs;
    int calls = 0;
    BOOL done = FALSE;
    while (!done && calls < 60) {
      done = BtlvScu_WaitAbilityWinShow(unit_, c.pos);
      xs.push_back(QJL_BGSysGetBGOffsetX(c.layer));
      calls++;
    }
    EXPECT_EQ(calls, 29);
    ASSERT_GE(xs.size(), 11u);
    for (u32 k = 0; k <= 8; k++) EXPECT_EQ(xs[1 + k], c.from - (c.from / 8) * (s32)k) << "slide call " << k;
    EXPECT_EQ(xs.back(), 0);
    EXPECT_EQ(m2test::gSounds, std::vector<u16>({1395}));
    const BtlvScuAbilityWin &w = unit_->abilityWin[c.pos];
    EXPECT_TRUE(w.flags & SCU_ABWIN_SHOWN);
    EXPECT_EQ(w.vrenId, c.pos == 0 ? 0 : 6);

    // Shown for the same creature: done at once, no slide, no sound.
    m2test::gSounds.clear();
    BtlvScu_StartAbilityWinShow(unit_, c.pos, FALSE);
    EXPECT_TRUE(BtlvScu_WaitAbilityWinShow(unit_, c.pos));
    EXPECT_TRUE(m2test::gSounds.empty());

    BtlvScu_StartAbilityWinHide(unit_, c.pos);
    EXPECT_TRUE(BtlvScu_WaitAbilityWinHide(unit_, c.pos));
    EXPECT_EQ(QJL_BGSysGetBGOffsetX(c.layer), c.from);
    EXPECT_FALSE(unit_->abilityWin[c.pos].flags & SCU_ABWIN_SHOWN);
  }
}

TEST_F(UpperScreenCreatures, AnotherCreatureOfTheSameSideHidesTheShownWindowFirst) {
  Battle(1);
  ASSERT_EQ(VoskCon_GetPosVren(&work_->clientCon, 2), own_[1]);
  BtlvScu_StartAbilityWinShow(unit_, 0, FALSE);
  while (!BtlvScu_WaitAbilityWinShow(unit_, 0)) {
  }
  BtlvScu_StartAbilityWinShow(unit_, 2, FALSE);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(2), 144) << "out of sight at once";
  EXPECT_FALSE(unit_->abilityWin[0].flags & SCU_ABWIN_SHOWN);
  EXPECT_EQ(unit_->abilityWin[0].vrenId, 1) << "redrawn for the new creature";
  int calls = 1;
  while (!BtlvScu_WaitAbilityWinShow(unit_, 2) && calls < 60) calls++;
  EXPECT_EQ(calls, 29) << "then the whole slide";
}

TEST_F(UpperScreenCreatures, AFlashingShowEndsWithTheFlashSoundAndAChangeRunsItsMosaic) {
  Battle(0);
  m2test::gSounds.clear();
  BtlvScu_StartAbilityWinShow(unit_, 1, TRUE);
  int calls = 1;
  while (!BtlvScu_WaitAbilityWinShow(unit_, 1) && calls < 60) calls++;
  EXPECT_EQ(calls, 32) << "the slide and text, the flash, its fade, the sound wait";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({1395, 2061}));

  m2test::gSounds.clear();
  BtlvScu_StartAbilityWinChange(unit_, 1);
  u32 biggest = 0;
  calls = 1;
  while (!BtlvScu_WaitAbilityWinChange(unit_, 1) && calls < 200) {
    biggest = std::max<u32>(biggest, unit_->abilityWin[1].mosaic);
    calls++;
  }
  EXPECT_EQ(biggest, 15u);
  EXPECT_EQ(unit_->abilityWin[1].mosaic, 0);
  EXPECT_EQ(G2_GetBG3ControlText() & 0x40, 0) << "mosaic off again";
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({1358}));
  EXPECT_EQ(calls, 65);
}

// The one-line text centred in 136 pixels at y 18, revealed column by
// column into the layer's characters: columns 0-16 from the text, column
// 17 still the empty picture's.
TEST_F(UpperScreenCreatures, TheWindowsTextIsCentredAndRevealedIntoTheLayersCharacters) {
  Battle(0);
  BtlvScu_StartAbilityWinShow(unit_, 0, FALSE);
  while (!BtlvScu_WaitAbilityWinShow(unit_, 0)) {
  }
  const BtlvScuAbilityWin &w = unit_->abilityWin[0];
  QJL_StrBuf *msg = QJL_StrBufCreate(64, 0);
  bufs_.push_back(msg);
  BtlString_FormatStdMsg(msg, 103, 2, (s32)w.vrenId, (s32)w.ability);
  u32 width = 0;
  ASSERT_EQ(QJL_FontGetLineWidths(msg, font_, 0, &width, 1), 1u);
  QJL_Bitmap *want = QJL_BitmapCreate(18, 4, 32, 0);
  std::memcpy(QJL_BitmapGetPixelData(want), w.emptyPicture, 2304);
  QJL_TextRndUpdateColorIndexLUT(1, 2, 0);
  QJL_TextRendererDrawToBitmap(want, (136 - (s32)width) / 2, 18, msg, font_);
  EXPECT_EQ(std::memcmp(QJL_BitmapGetPixelData(want), QJL_BitmapGetPixelData(w.text), 2304), 0);

  const u8 *chars = s_HW_BG_VRAM + 0x8000;  // the kit's BG 2 and 3 characters
  const u8 *text = QJL_BitmapGetPixelData(w.text);
  for (u32 r = 0; r < 4; r++)
    for (u32 c = 0; c < 18; c++) {
      const u8 *got = chars + 32 * (w.firstChar + c + 18 * r);
      const u8 *from = c < 17 ? text + 576 * r + 32 * c : w.emptyPicture + 576 * r + 32 * c;
      EXPECT_EQ(std::memcmp(got, from, 32), 0) << "row " << r << " column " << c;
    }
  EXPECT_NE(std::memcmp(text + 32 * 8 + 576 * 2, w.emptyPicture + 32 * 8 + 576 * 2, 32), 0)
      << "the text reaches the middle column";
  QJL_BitmapFree(want);
}

TEST_F(UpperScreen, TheScreenFadesOutAndInAndTheFadeInClearsTheWindow) {
  Open(2);  // the studio's clear colour 0: the fade-in still clears with 12
  BtlvScu_PrintMsgAtOnce(unit_, Text({'H'}));
  BtlvScu_StartFadeOut(unit_);
  EXPECT_FALSE(BtlvScu_IsFadeDone(unit_));
  BtlvScu_StartFadeIn(unit_);
  EXPECT_EQ(Pixel(2, 0), 12u);
  EXPECT_FALSE(BtlvScu_IsFadeDone(unit_));
}

TEST_F(UpperScreenCreatures, TheLevelUpStatsPageReadsTheNewStatsFromTheCreaturesRecord) {
  Battle(0);
  BattleVren *v = AddOwn(2, 5, m2test::KitStats{41, 22, 23, 24, 25, 26}, 41);
  const u16 gains[8] = {0, 1, 2, 3, 4, 5, 6, 0};
  BtlvScu_StartLevelUpWinOpen(unit_, v, gains);
  while (!BtlvScu_WaitLevelUpWinOpen(unit_)) {
  }
  m2test::gSounds.clear();
  BtlvScu_StartLevelUpWinStats(unit_);
  int calls = 1;
  while (!BtlvScu_WaitLevelUpWinStats(unit_) && calls < 10) calls++;
  EXPECT_EQ(calls, 3);
  // Maximum HP, attack, defence, special attack, special defence, speed.
  EXPECT_EQ(std::vector<u16>(unit_->levelUpValues + 1, unit_->levelUpValues + 7),
            std::vector<u16>({41, 22, 23, 24, 25, 26}));
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({1351}));
}

// What damage and fainting ask of the effect system, at once or animated,
// at the position's view slot.
TEST_F(UpperScreenCreatures, DamageAndFaintingAskTheEffectSystemAtOnceOrAnimated) {
  Battle(0, 17);
  struct Case {
    void (*start)(BtlvScu *, BOOL);
    BOOL immediate;
    std::vector<std::string> asked;
    u8 gaugeShown;
  } cases[] = {
      {[](BtlvScu *u, BOOL i) { BtlvScu_StartDamage(u, 1, 33, i); }, FALSE, {"0 hp17@1", "0 blink33@1"}, 1},
      {[](BtlvScu *u, BOOL i) { BtlvScu_StartDamage(u, 1, 33, i); }, TRUE, {"0 hp!17@1"}, 1},
      {[](BtlvScu *u, BOOL i) { BtlvScu_StartFaint(u, 1, i); }, FALSE, {"0 gauge-1", "0 faint1"}, 0},
      {[](BtlvScu *u, BOOL i) { BtlvScu_StartFaint(u, 1, i); }, TRUE, {"0 gauge-1", "0 sprite-1"}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked.back());
    BtlvScu_ShowGauge(unit_, 1);
    gEffects.clear();
    c.start(unit_, c.immediate);
    EXPECT_EQ(gEffects, c.asked);
    EXPECT_EQ(unit_->gauge[1].shown, c.gaugeShown);
    EXPECT_TRUE(BtlvScu_WaitDamage(unit_));
    EXPECT_TRUE(BtlvScu_WaitFaint(unit_));
  }
}

TEST_F(UpperScreen, RestoringBG3PutsTheAbilityImageAndLevelUpFrameBackInPlace) {
  Open();
  u8 *chars = s_HW_BG_VRAM + 0x8000;  // the kit's BG 3 characters
  u8 *image = chars + 32 * unit_->abilityWinBase;
  u8 *frame = chars + 32 * unit_->levelUpFrameBase;
  ASSERT_EQ(image[0], 0x44);
  ASSERT_EQ(frame[0], 0x66);
  std::memset(image, 0, 32 * 144);  // as a move animation leaves the layer
  std::memset(frame, 0, 32 * 9);
  BtlvScu_RestoreBG3(unit_);
  EXPECT_EQ(image[0], 0x44);
  EXPECT_EQ(image[32 * 72], 0x55) << "side 1's part after side 0's";
  EXPECT_EQ(frame[32 * 8 + 31], 0x66);
}

} // namespace btlv_scu_test
