// The battle cases' own bag: it closes at once on the item a case queued
// (item | party index << 16 | cost << 24), else on the item a case set;
// held (-2), it closes with nothing when the command timer runs out. The
// bag's own cases switch to the real bag and hand it a task manager and a
// palette fade in place of the effect system's.
#include "base/machine_mem.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"


namespace QZ_NS {

struct QJL_TCBMgr;
struct PaletteFade;

extern const char *gBtlvCalls[256];
extern u32 gBtlvCallArgs[256][3];
extern u32 gBtlvCallCount;
extern s32 gBtlvPageAnswers[6][64];
extern u8 gBtlvPageAnswerCount[6];
extern u8 gBtlvPageAnswerRead[6];
extern u32 gBtlvPageOpened[6];
extern u8 gBtlvPageHeld;
extern u8 gBtlvBagTarget;
extern u8 *gBtlvHeldFinished;

// The item a case set for the bag to choose, and its pocket (0: none).
QZ_MACHBSS u16 gBtlvBagItem;
QZ_MACHBSS u8 gBtlvBagPocket;
// Set by the bag's own cases: the real bag runs, on this task manager and fade.
QZ_MACHBSS u8 gBBagReal;
QZ_MACHBSS QJL_TCBMgr *gBBagTasks;
QZ_MACHBSS PaletteFade *gBBagFade;

} // namespace QZ_NS

namespace b_bag_wraps_test {

constexpr u32 kBagPage = 4, kPageAnswers = 64;
constexpr s32 kAnswerHold = -2, kAnswerNone = -3;

static void ScriptedBag(QZ_NS::BtlvBagParam *param) {
  using namespace QZ_NS;
  if (gBtlvCallCount < 256) {
    gBtlvCalls[gBtlvCallCount] = "BBagMain_Start";
    gBtlvCallArgs[gBtlvCallCount][0] = param->mode;
    gBtlvCallArgs[gBtlvCallCount][1] = param->screenKind;
    gBtlvCallArgs[gBtlvCallCount][2] = 0;
    gBtlvCallCount++;
  }
  gBtlvPageOpened[kBagPage]++;
  s32 a = kAnswerNone;
  if (gBtlvPageAnswerRead[kBagPage] < gBtlvPageAnswerCount[kBagPage] && gBtlvPageAnswerRead[kBagPage] < kPageAnswers)
    a = gBtlvPageAnswers[kBagPage][gBtlvPageAnswerRead[kBagPage]++];
  gBtlvBagTarget = 0;
  if (a == kAnswerHold) {
    gBtlvPageHeld = 1;
    gBtlvHeldFinished = &param->finished;
    return;
  }
  if (a >= 0) {
    param->selectedItem = (u16)(a & 0xFFFF);
    param->itemCost = (u8)((u32)a >> 24);
    gBtlvBagTarget = (u8)(((u32)a >> 16 & 0xFF) + 1);
  } else {
    param->selectedItem = gBtlvBagItem;
    param->pocket = gBtlvBagPocket;
  }
  param->finished = 1;
}

} // namespace b_bag_wraps_test

extern "C" {
void __real__ZN3kav14BBagMain_StartEPNS_12BtlvBagParamE(QZ_NS::BtlvBagParam *);
void __wrap__ZN3kav14BBagMain_StartEPNS_12BtlvBagParamE(QZ_NS::BtlvBagParam *param) {
  if (QZ_NS::gBBagReal) __real__ZN3kav14BBagMain_StartEPNS_12BtlvBagParamE(param);
  else b_bag_wraps_test::ScriptedBag(param);
}
QZ_NS::QJL_TCBMgr *__real__ZN3kav24BtlvEffect_GetTCBManagerEv();
QZ_NS::QJL_TCBMgr *__wrap__ZN3kav24BtlvEffect_GetTCBManagerEv() {
  return QZ_NS::gBBagTasks ? QZ_NS::gBBagTasks : __real__ZN3kav24BtlvEffect_GetTCBManagerEv();
}
QZ_NS::PaletteFade *__real__ZN3kav25BtlvEffect_GetPaletteFadeEv();
QZ_NS::PaletteFade *__wrap__ZN3kav25BtlvEffect_GetPaletteFadeEv() {
  return QZ_NS::gBBagFade ? QZ_NS::gBBagFade : __real__ZN3kav25BtlvEffect_GetPaletteFadeEv();
}
}
