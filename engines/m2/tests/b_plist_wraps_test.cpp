// The battle cases' own party list: it closes at once on the queued or the
// case's pick, else on the first living creature behind the front; a list
// refilling the field after a faint or mid-turn takes the next living ones
// too, as many as its client asks for. The item's target is the one the
// cases' bag named. A barred switch list shows but takes no one; held, it
// closes with no one when the command timer runs out. The list's own cases
// switch to the real list.
#include "base/machine_mem.h"
#include "m2/b_plist.h"
#include "m2/btl_main.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/vsk.h"

namespace QZ_NS {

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
extern u8 gBtlvListPick;

// Set by the list's own cases: the real list runs.
QZ_MACHBSS u8 gBPlistReal;

} // namespace QZ_NS

namespace b_plist_wraps_test {

constexpr u32 kPartyPage = 5, kPageAnswers = 64, kCallLog = 256;
constexpr s32 kAnswerHold = -2, kAnswerNone = -3;

void Logged(const QZ_NS::BPlistSetup *param) {
  using namespace QZ_NS;
  if (gBtlvCallCount >= kCallLog) return;
  gBtlvCalls[gBtlvCallCount] = "BPlistMain_Start";
  gBtlvCallArgs[gBtlvCallCount][0] = param->listType;
  gBtlvCallArgs[gBtlvCallCount][1] = param->item;
  gBtlvCallArgs[gBtlvCallCount][2] = 0;
  gBtlvCallCount++;
}

s32 NextPartyAnswer() {
  using namespace QZ_NS;
  gBtlvPageOpened[kPartyPage]++;
  if (gBtlvPageAnswerRead[kPartyPage] >= gBtlvPageAnswerCount[kPartyPage] ||
      gBtlvPageAnswerRead[kPartyPage] >= kPageAnswers)
    return kAnswerNone;
  const s32 a = gBtlvPageAnswers[kPartyPage][gBtlvPageAnswerRead[kPartyPage]++];
  if (a == kAnswerHold) gBtlvPageHeld = 1;
  return a;
}

void ScriptedList(QZ_NS::BPlistSetup *param) {
  using namespace QZ_NS;
  Logged(param);
  const bool itemTarget = param->listType == BTLV_LIST_ITEM_TARGET;
  s32 a = kAnswerNone;
  if (itemTarget && gBtlvBagTarget) a = gBtlvBagTarget - 1;
  else if (!itemTarget) a = NextPartyAnswer();
  if (a == kAnswerHold) {
    gBtlvHeldFinished = &param->finished;
    return;
  }
  const bool switchList =
      !itemTarget && param->listType != BTLV_LIST_FORGET_MOVE && param->listType != BTLV_LIST_MOVE_INFO;
  u8 taken[BTL_PARTY_MAX] = {};
  for (u8 pre : param->preselected)
    if (pre < BTL_PARTY_MAX) taken[pre] = 1;
  // The first living creature (not an egg) behind the front not taken yet.
  auto nextLiving = [&]() -> u32 {
    const u32 count = param->party ? VoskParty_GetVskCount(param->party) : 0;
    for (u32 i = param->frontCount; i < count && i < BTL_PARTY_MAX; i++) {
      PartyVsk *c = VoskParty_GetVsk(param->party, i);
      if (!taken[i] && !VoskParty_GetParam(c, 76, nullptr) && VoskParty_GetParam(c, 160, nullptr)) return i;
    }
    return BTL_PARTY_MAX;
  };
  u32 pick = a >= 0 ? (u32)a : gBtlvListPick;
  if (a < 0 && !pick) pick = nextLiving();
  if (switchList && param->option) pick = BTL_PARTY_MAX;
  param->results[0] = pick < BTL_PARTY_MAX ? (u8)pick : (u8)255;
  param->selectedIndex = (u8)(pick < BTL_PARTY_MAX ? pick : (u32)BTL_PARTY_MAX);
  const bool refill = switchList && param->listType != 0 && !param->option;
  if (refill && pick < BTL_PARTY_MAX) {
    taken[pick] = 1;
    for (u32 r = 1; r < BTLV_PARTY_RESULTS; r++) {
      const u32 next = nextLiving();
      if (next >= BTL_PARTY_MAX) break;
      taken[next] = 1;
      param->results[r] = (u8)next;
    }
  }
  param->finished = 1;
}

} // namespace b_plist_wraps_test

extern "C" {
QZ_NS::BPlistWork *__real__ZN3kav16BPlistMain_StartEPNS_11BPlistSetupE(QZ_NS::BPlistSetup *);
QZ_NS::BPlistWork *__wrap__ZN3kav16BPlistMain_StartEPNS_11BPlistSetupE(QZ_NS::BPlistSetup *param) {
  if (QZ_NS::gBPlistReal) return __real__ZN3kav16BPlistMain_StartEPNS_11BPlistSetupE(param);
  b_plist_wraps_test::ScriptedList(param);
  return nullptr;
}
}
