// The cases' answers to the lower screen, given through the real driver's
// input: when a page opens, its queued answer (port/pending_battle.cpp's
// queues, pages 0-3) is taken; once the input takes input again, the feed
// touches that button's area for one poll. An answer of -2 presses nothing
// and lets the command timer run out. Include in one unit of a program
// whose wraps list the functions below.
#pragma once
#include "base/machine_mem.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "m2/btl_main.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_input.h"
#include "m2/btlv_scd.h"
#include "m2/key.h"
#include "m2/strbuf.h"

namespace QZ_NS {
extern s32 gBtlvPageAnswers[6][64];
extern u8 gBtlvPageAnswerCount[6];
extern u8 gBtlvPageAnswerRead[6];
extern u32 gBtlvPageOpened[6];
extern u8 MOVE_TOUCH_RECTS[8][4];
extern u8 NO_MOVE_TOUCH_RECTS[8][4];
extern u8 MOVE_SCREEN_SLOTS[3];
extern const char *gBtlvCalls[256];
extern u32 gBtlvCallArgs[256][3];
extern u32 gBtlvCallCount;
// A page held open: the command clock is left to run out.
QZ_MACHBSS u8 gBtlvPageHeld;
// The recorder page's press a case queued: the button + 1, 0 none.
s32 gBtlvRecorderPress;
// The rotation page's directions, first in first out.
BtlViewAnswers gBtlRotationAnswers;
}  // namespace QZ_NS

namespace btlv_scd_feed {
using namespace QZ_NS;
enum : s32 { NONE = -3, HOLD = -2, BACK = -1 };
// The view's call log the cases read: the driver's calls they look for.
inline void Log(const char *name, u32 a = 0, u32 b = 0) {
  if (gBtlvCallCount >= 256) return;
  gBtlvCalls[gBtlvCallCount] = name;
  gBtlvCallArgs[gBtlvCallCount][0] = a;
  gBtlvCallArgs[gBtlvCallCount][1] = b;
  gBtlvCallArgs[gBtlvCallCount][2] = 0;
  gBtlvCallCount++;
}
// The answer waiting for each page (command, move, target, yes/no).
inline s32 gWaiting[4] = {NONE, NONE, NONE, NONE};
// The rotation code a replacement's rotation page is turned to, 0 none.
inline u8 gRotationWant = 0;
inline s32 Next(u32 page) {
  if (page == 1) gRotationWant = 0;
  gBtlvPageOpened[page]++;
  s32 a = NONE;
  if (gBtlvPageAnswerRead[page] < gBtlvPageAnswerCount[page] && gBtlvPageAnswerRead[page] < 64)
    a = gBtlvPageAnswers[page][gBtlvPageAnswerRead[page]++];
  if (a == HOLD) gBtlvPageHeld = 1;
  return gWaiting[page] = a;
}
// The button a page's answer stands for, or -1.
inline s32 Button(const BtlvInput *in, u32 page, s32 a) {
  if (a == NONE || a == HOLD) return -1;
  switch (page) {
  case 0:
    for (u32 i = 0; i < 16; i++)
      if (sCommandResults[i] == (u32)a) return (s32)i;
    return -1;
  case 1: return a == BACK ? 4 : a;
  case 2: {
    const BOOL triple = in->battleStyle == 2;
    if (a == BACK) return triple ? 6 : 4;
    // Battle positions and view positions of the player's doubles and
    // triples: view = position + 2.
    for (u32 i = 0; i < 6; i++)
      if (sTargetButtonViewPos[i] == (u32)a + 2) return (s32)i;
    return -1;
  }
  default: return a;
  }
}
inline u32 PageOf(const BtlvInput *in) {
  switch (in->page) {
  case BTLVIN_SCREEN_COMMAND: return 0;
  case BTLVIN_SCREEN_MOVE:
  case BTLVIN_SCREEN_ROTATION: return 1;
  case BTLVIN_SCREEN_TARGET: return 2;
  case BTLVIN_SCREEN_YESNO: return 3;
  default: return 4;
  }
}
// One touch at the centre of an area, seen by the poll that follows.
template <typename F>
inline auto Touching(const u8 *rect, F poll) {
  m2test::TouchAt(-1, 0);
  GCTX_HIDUpdate();
  m2test::TouchAt((rect[2] + rect[3]) / 2, (rect[0] + rect[1]) / 2);
  GCTX_HIDUpdate();
  auto r = poll();
  m2test::TouchAt(-1, 0);
  GCTX_HIDUpdate();
  return r;
}
}  // namespace btlv_scd_feed

extern "C" {
using namespace QZ_NS;
s32 __real__ZN3kav20BtlvInput_CheckInputEPNS_9BtlvInputEPKNS_18BtlvInputButtonSetEPKNS_15BtlvInputKeyRowE(
    BtlvInput *, const BtlvInputButtonSet *, const BtlvInputKeyRow *);
s32 __wrap__ZN3kav20BtlvInput_CheckInputEPNS_9BtlvInputEPKNS_18BtlvInputButtonSetEPKNS_15BtlvInputKeyRowE(
    BtlvInput *in, const BtlvInputButtonSet *buttons, const BtlvInputKeyRow *keys) {
  using namespace btlv_scd_feed;
  auto real = [&] {
    return __real__ZN3kav20BtlvInput_CheckInputEPNS_9BtlvInputEPKNS_18BtlvInputButtonSetEPKNS_15BtlvInputKeyRowE(
        in, buttons, keys);
  };
  // A touch lands only once the input takes one: not while busy, nor while it
  // still holds the decision a press before made.
  if (BtlvInput_IsBusy(in) || in->pendingDecision != -1) return real();
  s32 b = -1;
  u32 page = PageOf(in);
  if (in->page == (s32)BTLVIN_SCREEN_RECORDER && gBtlvRecorderPress > 0) {
    b = gBtlvRecorderPress - 1;
    gBtlvRecorderPress = 0;
    page = 4;
  } else if (page < 4) {
    b = Button(in, page, gWaiting[page]);
  }
  if (b < 0) return real();
  if (page < 4) gWaiting[page] = NONE;
  return Touching(buttons->touchRects + 4 * b, real);
}
BOOL __real__ZN3kav24BtlvInput_MoveScreenMainEPNS_9BtlvInputEPjS2_(BtlvInput *, u32 *, u32 *);
BOOL __wrap__ZN3kav24BtlvInput_MoveScreenMainEPNS_9BtlvInputEPjS2_(BtlvInput *in, u32 *slot, u32 *button) {
  using namespace btlv_scd_feed;
  auto real = [&] { return __real__ZN3kav24BtlvInput_MoveScreenMainEPNS_9BtlvInputEPjS2_(in, slot, button); };
  if (gRotationWant && in->page == (s32)BTLVIN_SCREEN_ROTATION) {
    if (BtlvInput_IsBusy(in) || in->pendingDecision != -1) return real();
    // Turn the wheel until the wanted code is in front, then confirm it with
    // the first button that takes a touch.
    const u32 front = (u32)((in->flags & BTLVIN_FLAG_FRONT_MASK) >> BTLVIN_FLAG_FRONT_SHIFT);
    const u32 code = front < 3 && MOVE_SCREEN_SLOTS[front] ? MOVE_SCREEN_SLOTS[front] : 1u;
    const u8(*rects)[4] = in->noMoveMode ? NO_MOVE_TOUCH_RECTS : MOVE_TOUCH_RECTS;
    s32 b = -1;
    if (code != gRotationWant) {
      b = in->enabled[BTLVIN_BUTTON_ROTATE_0] ? BTLVIN_BUTTON_ROTATE_0 : BTLVIN_BUTTON_ROTATE_1;
    } else {
      for (s32 i = 0; i < 4 && b < 0; i++)
        if (in->enabled[i]) b = i;
      if (b < 0) return real();
      gRotationWant = 0;
    }
    return Touching(rects[b], real);
  }
  const s32 b = BtlvInput_IsBusy(in) ? -1 : Button(in, 1, gWaiting[1]);
  if (b < 0 || b > 4) return real();
  gWaiting[1] = NONE;
  return Touching(MOVE_TOUCH_RECTS[b], real);
}
}

// Each page's opening takes its answer; a page left open for the timer lets
// go when the selection is abandoned.
#define FEED_OPEN(mangled, page, params, args)             \
  extern "C" void __real_##mangled params;                  \
  extern "C" void __wrap_##mangled params {                 \
    btlv_scd_feed::Next(page);                              \
    __real_##mangled args;                                  \
  }
extern "C" void __real__ZN3kav26BtlvScd_StartCommandSelectEPNS_7BtlvScdEPNS_10BattleVrenEjjPj(
    QZ_NS::BtlvScd *, QZ_NS::BattleVren *, u32, u32, u32 *);
extern "C" void __wrap__ZN3kav26BtlvScd_StartCommandSelectEPNS_7BtlvScdEPNS_10BattleVrenEjjPj(
    QZ_NS::BtlvScd *s, QZ_NS::BattleVren *v, u32 back, u32 energy, u32 *w) {
  btlv_scd_feed::Log("BtlvScd_StartCommandSelect", back, energy);
  btlv_scd_feed::Next(0);
  __real__ZN3kav26BtlvScd_StartCommandSelectEPNS_7BtlvScdEPNS_10BattleVrenEjjPj(s, v, back, energy, w);
}
// Calls the cases only look for in the log.
#define FEED_LOG(mangled, name, params, logged, args) \
  extern "C" void __real_##mangled params;            \
  extern "C" void __wrap_##mangled params {           \
    btlv_scd_feed::Log logged;                        \
    __real_##mangled args;                            \
  }
FEED_LOG(_ZN3kav20BtlvScd_StartFadeOutEPNS_7BtlvScdEi, "BtlvScd_StartFadeOut", (QZ_NS::BtlvScd * s, BOOL full),
         ("BtlvScd_StartFadeOut", (u32)full), (s, full))
FEED_LOG(_ZN3kav19BtlvScd_StartFadeInEPNS_7BtlvScdE, "BtlvScd_StartFadeIn", (QZ_NS::BtlvScd * s),
         ("BtlvScd_StartFadeIn"), (s))
FEED_LOG(_ZN3kav26BtlvScd_SetTypeIconVisibleEPNS_7BtlvScdEijj, "BtlvScd_SetTypeIconVisible",
         (QZ_NS::BtlvScd * s, BOOL visible, u32 index, u32 anim), ("BtlvScd_SetTypeIconVisible", (u32)visible, index),
         (s, visible, index, anim))
FEED_LOG(_ZN3kav25BtlvScd_StartTypeIconAnimEPNS_7BtlvScdEj, "BtlvScd_StartTypeIconAnim",
         (QZ_NS::BtlvScd * s, u32 index), ("BtlvScd_StartTypeIconAnim", index), (s, index))
#undef FEED_LOG
FEED_OPEN(_ZN3kav23BtlvScd_StartMoveSelectEPNS_7BtlvScdEPNS_10BattleVrenEPj, 1,
          (QZ_NS::BtlvScd * s, QZ_NS::BattleVren *v, u32 *w), (s, v, w))
FEED_OPEN(_ZN3kav24BtlvScd_ResumeMoveSelectEPNS_7BtlvScdE, 1, (QZ_NS::BtlvScd * s), (s))
FEED_OPEN(_ZN3kav27BtlvScd_StartRotationSelectEPNS_7BtlvScdEPNS_11BattlePartyEPj, 1,
          (QZ_NS::BtlvScd * s, QZ_NS::BattleParty *p, u32 *w), (s, p, w))
FEED_OPEN(_ZN3kav25BtlvScd_StartTargetSelectEPNS_7BtlvScdEPNS_10BattleVrenEPj, 2,
          (QZ_NS::BtlvScd * s, QZ_NS::BattleVren *v, u32 *w), (s, v, w))
#undef FEED_OPEN

extern "C" {
void __real__ZN3kav19BtlvScd_CancelProcsEPNS_7BtlvScdE(QZ_NS::BtlvScd *);
void __wrap__ZN3kav19BtlvScd_CancelProcsEPNS_7BtlvScdE(QZ_NS::BtlvScd *s) {
  QZ_NS::gBtlvPageHeld = 0;
  __real__ZN3kav19BtlvScd_CancelProcsEPNS_7BtlvScdE(s);
}
void __real__ZN3kav22BtlvScd_ForceQuitInputEPNS_7BtlvScdE(QZ_NS::BtlvScd *);
void __wrap__ZN3kav22BtlvScd_ForceQuitInputEPNS_7BtlvScdE(QZ_NS::BtlvScd *s) {
  QZ_NS::gBtlvPageHeld = 0;
  __real__ZN3kav22BtlvScd_ForceQuitInputEPNS_7BtlvScdE(s);
}
// Without an answer the question is answered yes, except that the switch
// offer (its buttons the interface's texts 6 and 7) is declined, so a
// battle goes on as it stands.
void __real__ZN3kav17BtlvScd_ShowYesNoEPNS_7BtlvScdEPNS_13BtlvYesNoWorkE(QZ_NS::BtlvScd *, QZ_NS::BtlvYesNoWork *);
void __wrap__ZN3kav17BtlvScd_ShowYesNoEPNS_7BtlvScdEPNS_13BtlvYesNoWorkE(QZ_NS::BtlvScd *s,
                                                                          QZ_NS::BtlvYesNoWork *q) {
  using namespace QZ_NS;
  btlv_scd_feed::Log("BtlvScd_ShowYesNo", q->canCancel);
  if (btlv_scd_feed::Next(3) == btlv_scd_feed::NONE) {
    BOOL offer = TRUE;
    for (u32 i = 0; i < 2; i++) {
      if (!q->labels[i]) {
        offer = FALSE;
        continue;
      }
      Btlv_StringParam p;
      Btlv_StringParam_Setup(&p, BTLV_STR_UI, (u16)(6 + i));
      QJL_StrBuf *text = QJL_StrBufCreate(BTLV_YESNO_CHARS, s->heap);
      BtlvCore_MakeString(&p, text);
      if (!QJL_StrBufCmp(text, q->labels[i])) offer = FALSE;
      QJL_StrBufFree(text);
    }
    btlv_scd_feed::gWaiting[3] = offer ? 1 : 0;
  }
  __real__ZN3kav17BtlvScd_ShowYesNoEPNS_7BtlvScdEPNS_13BtlvYesNoWorkE(s, q);
}
// The rotation that replaces a fainted front creature: the queued
// direction, else 1, which the feed then reaches by touches on the page.
void __real__ZN3kav26BtlvScd_ShowRotationScreenEPNS_7BtlvScdEPv(QZ_NS::BtlvScd *, void *);
void __wrap__ZN3kav26BtlvScd_ShowRotationScreenEPNS_7BtlvScdEPv(QZ_NS::BtlvScd *s, void *param) {
  QZ_NS::BtlViewAnswers &q = QZ_NS::gBtlRotationAnswers;
  btlv_scd_feed::gRotationWant = q.read < q.count && q.read < sizeof q.values ? q.values[q.read++] : (u8)1;
  __real__ZN3kav26BtlvScd_ShowRotationScreenEPNS_7BtlvScdEPv(s, param);
}
}
