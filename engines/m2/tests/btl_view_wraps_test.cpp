// The view's operations that the exit, selection and operation cases all
// hear: each is wrapped once for the whole test program and feeds every log
// that reads it, then the real one runs.
#include <string>

#include "btl_view_log.h"
#include "m2/btl_string.h"
#include "m2/btlv_core.h"
#include "m2/btlv_scu.h"
#include "m2/strbuf.h"

namespace QZ_NS {
// The call log shared by the wraps: the name and three arguments of a call sit at the same index,
// and gBtlvCallCount is the next free entry. ScuCall and EffectStarted store only while the count
// is below 256, so calls beyond that are dropped.
extern const char *gBtlvCalls[256];
extern u32 gBtlvCallArgs[256][3];
extern u32 gBtlvCallCount;
// A case sets the number of polls here; the next variable is the running count, loaded by
// EffectStarted and used up by EffectHeldBusy.
extern u32 gBtlvEffectBusyPolls;
extern u32 gBtlvEffectBusyLeft;
} // namespace QZ_NS

namespace btl_view_wraps_test {

using namespace QZ_NS;

void See(const std::string &line) {
  if (m2test::View().on) m2test::View().seen.push_back(line);
}
std::string N(s64 v) { return std::to_string(v); }

// What the operations ask of the upper screen goes into the view's call log;
// what the screen then asks of its own neighbours does not.
u32 ScuCall(const char *name, u32 a = 0) {
  // The count returned is the one just after this entry. A wrap that puts it back after its real
  // call cuts off what that call logged: with 3 entries this one goes to index 3 and 4 is
  // returned, so nested entries from index 4 on are written over by the next call.
  if (gBtlvCallCount < 256) {
    gBtlvCalls[gBtlvCallCount] = name;
    gBtlvCallArgs[gBtlvCallCount][0] = a;
    gBtlvCallArgs[gBtlvCallCount][1] = 0;
    gBtlvCallArgs[gBtlvCallCount][2] = 0;
    gBtlvCallCount++;
  }
  return gBtlvCallCount;
}

} // namespace btl_view_wraps_test

void m2test::LogViewMsg(const QZ_NS::Btlv_StringParam *p) {
  MsgLog &log = Msgs();
  // A full log keeps its oldest messages; the count stays at kSize, so it can be used as the loop
  // bound for reading the entries.
  if (log.count >= MsgLog::kSize) return;
  u32 *e = log.entries[log.count++];
  // The low four bits of kindAndCount are the kind and the shift binds before the or, so kind 2
  // with id 5 gives 0x20005.
  e[0] = (u32)(p->kindAndCount & 0xF) << 16 | p->id;
  e[1] = (u32)p->args[0];
  e[2] = (u32)p->args[1];
}

void m2test::EffectStarted(const char *name, u32 a, u32 b, u32 c) {
  using namespace QZ_NS;
  if (gBtlvCallCount < 256) {
    gBtlvCalls[gBtlvCallCount] = name;
    gBtlvCallArgs[gBtlvCallCount][0] = a;
    gBtlvCallArgs[gBtlvCallCount][1] = b;
    gBtlvCallArgs[gBtlvCallCount][2] = c;
    gBtlvCallCount++;
  }
  // The polls are reloaded, not added up: a second start while polls remain sets the count back to
  // the case's number. This happens even when the call log is full.
  gBtlvEffectBusyLeft = gBtlvEffectBusyPolls;
}

bool m2test::EffectHeldBusy() {
  using namespace QZ_NS;
  // With 2 polls set, the first two calls after a start answer true and the third false. Asking
  // uses up a poll, so an extra call shortens the busy time.
  if (!gBtlvEffectBusyLeft) return false;
  gBtlvEffectBusyLeft--;
  return true;
}

std::string m2test::ViewParam(const QZ_NS::Btlv_StringParam *p) {
  using btl_view_wraps_test::N;
  std::string s = N(p->kindAndCount & 0xF) + " " + N(p->id);
  // The bits above the kind give the argument count, also held to BTLV_STR_ARGS so that a large
  // count can't read past the array. A kindAndCount of 0x21, id 7 and arguments 3 and 4 give "1 7
  // 3 4".
  for (u32 i = 0; i < (u32)(p->kindAndCount >> 4) && i < QZ_NS::BTLV_STR_ARGS; i++) s += " " + N(p->args[i]);
  return s;
}

// The wraps keep their C names inside the case's namespace, so its using
// stays out of the units that share its batch.
namespace btl_view_wraps_test {

extern "C" {
// The linker's wrap option sends calls of the symbol to the __wrap_ function and lets __real_
// reach the original. The rest of the name is the mangled signature, so a changed parameter type
// or name in the real function needs both names changed here.
void __real__ZN3kav17BtlvCore_StartMsgEPNS_8BtlvCoreEPKNS_16Btlv_StringParamE(BtlvCore *, const Btlv_StringParam *);
void __wrap__ZN3kav17BtlvCore_StartMsgEPNS_8BtlvCoreEPKNS_16Btlv_StringParamE(BtlvCore *core, const Btlv_StringParam *p) {
  // This line is kept only while the view log is on; the message log on the next line records
  // regardless.
  See("str " + m2test::ViewParam(p) + " wait " + N(p->wait));
  m2test::LogViewMsg(p);
  __real__ZN3kav17BtlvCore_StartMsgEPNS_8BtlvCoreEPKNS_16Btlv_StringParamE(core, p);
}

void __real__ZN3kav16BtlvScu_StartMsgEPNS_7BtlvScuEPKNS_10QJL_StrBufEtPFjjE(BtlvScu *, const QJL_StrBuf *, u16,
                                                                            u32 (*)(u32));
void __wrap__ZN3kav16BtlvScu_StartMsgEPNS_7BtlvScuEPKNS_10QJL_StrBufEtPFjjE(BtlvScu *unit, const QJL_StrBuf *s,
                                                                            u16 wait, u32 (*cb)(u32)) {
  // While a standard message is being started its own line stands for this one, so none is added.
  // A wait of 80 is left out of the text, while 40 adds " wait 40".
  if (!m2test::View().inStdMsg) See("msg " + m2test::View().formatted + (wait == 80 ? "" : " wait " + N(wait)));
  // The characters are copied by pointer and length, so the log doesn't depend on the buffer
  // afterwards. The text is kept for standard messages too, and a null buffer is skipped.
  if (m2test::View().on && s) m2test::View().printed.emplace_back(s->chars, s->chars + s->length);
  const u32 at = ScuCall("BtlvScu_StartMsg", wait);
  __real__ZN3kav16BtlvScu_StartMsgEPNS_7BtlvScuEPKNS_10QJL_StrBufEtPFjjE(unit, s, wait, cb);
  // Put back only after the real call, so the entries it logged on the way are discarded and this
  // operation counts as one.
  gBtlvCallCount = at;
}

void __real__ZN3kav23BtlvScu_StartMsgWinHideEPNS_7BtlvScuE(BtlvScu *);
void __wrap__ZN3kav23BtlvScu_StartMsgWinHideEPNS_7BtlvScuE(BtlvScu *unit) {
  See("hide");
  const u32 at = ScuCall("BtlvScu_StartMsgWinHide");
  __real__ZN3kav23BtlvScu_StartMsgWinHideEPNS_7BtlvScuE(unit);
  gBtlvCallCount = at;
}

BOOL __real__ZN3kav17BtlvScu_ShowGaugeEPNS_7BtlvScuEj(BtlvScu *, u32);
BOOL __wrap__ZN3kav17BtlvScu_ShowGaugeEPNS_7BtlvScuEj(BtlvScu *unit, u32 pos) {
  See("gauge " + N(pos));
  const u32 at = ScuCall("BtlvScu_ShowGauge", pos);
  // The answer is held so that the count can be put back before returning.
  const BOOL shown = __real__ZN3kav17BtlvScu_ShowGaugeEPNS_7BtlvScuEj(unit, pos);
  gBtlvCallCount = at;
  return shown;
}
}

extern "C" {
void __real__ZN3kav22BtlvEffect_StartAtkDefEjjj(u32, u32, u32);
void __wrap__ZN3kav22BtlvEffect_StartAtkDefEjjj(u32 from, u32 to, u32 effect) {
  // Logged ahead of the real start, and the count is not put back afterwards, so whatever the real
  // effect logs stays behind this entry.
  m2test::EffectStarted("BtlvEffect_StartAtkDef", from, to, effect);
  __real__ZN3kav22BtlvEffect_StartAtkDefEjjj(from, to, effect);
}
void __real__ZN3kav25BtlvEffect_StartEffect285Ej(u32);
void __wrap__ZN3kav25BtlvEffect_StartEffect285Ej(u32 at) {
  m2test::EffectStarted("BtlvEffect_StartEffect285", at);
  __real__ZN3kav25BtlvEffect_StartEffect285Ej(at);
}
void __real__ZN3kav25BtlvEffect_StartEffect286Ej(u32);
void __wrap__ZN3kav25BtlvEffect_StartEffect286Ej(u32 at) {
  m2test::EffectStarted("BtlvEffect_StartEffect286", at);
  __real__ZN3kav25BtlvEffect_StartEffect286Ej(at);
}
void __real__ZN3kav25BtlvEffect_StartEffect23DEj(u32);
void __wrap__ZN3kav25BtlvEffect_StartEffect23DEj(u32 at) {
  m2test::EffectStarted("BtlvEffect_StartEffect23D", at);
  __real__ZN3kav25BtlvEffect_StartEffect23DEj(at);
}
void __real__ZN3kav25BtlvEffect_StartEffect26EEj(u32);
void __wrap__ZN3kav25BtlvEffect_StartEffect26EEj(u32 at) {
  m2test::EffectStarted("BtlvEffect_StartEffect26E", at);
  __real__ZN3kav25BtlvEffect_StartEffect26EEj(at);
}
void __real__ZN3kav25BtlvEffect_StartEffect26FEj(u32);
void __wrap__ZN3kav25BtlvEffect_StartEffect26FEj(u32 at) {
  m2test::EffectStarted("BtlvEffect_StartEffect26F", at);
  __real__ZN3kav25BtlvEffect_StartEffect26FEj(at);
}
void __real__ZN3kav25BtlvEffect_StartBallThrowEjtjii(u32, u16, u32, BOOL, BOOL);
void __wrap__ZN3kav25BtlvEffect_StartBallThrowEjtjii(u32 at, u16 ball, u32 shakes, BOOL caught, BOOL critical) {
  // The log has room for three arguments, so caught and critical only reach the real function.
  m2test::EffectStarted("BtlvEffect_StartBallThrow", at, ball, shakes);
  __real__ZN3kav25BtlvEffect_StartBallThrowEjtjii(at, ball, shakes, caught, critical);
}
void __real__ZN3kav21BtlvEffect_SwapVoskelEjj(u32, u32);
void __wrap__ZN3kav21BtlvEffect_SwapVoskelEjj(u32 a, u32 b) {
  m2test::EffectStarted("BtlvEffect_SwapVoskel", a, b);
  __real__ZN3kav21BtlvEffect_SwapVoskelEjj(a, b);
}
void __real__ZN3kav24BtlvEffect_StartRotationEjji(u32, u32, BOOL);
void __wrap__ZN3kav24BtlvEffect_StartRotationEjji(u32 direction, u32 side, BOOL animate) {
  m2test::EffectStarted("BtlvEffect_StartRotation", direction, side, animate);
  __real__ZN3kav24BtlvEffect_StartRotationEjji(direction, side, animate);
}
void __real__ZN3kav25BtlvEffect_SetGaugeStatusEjj(u32, u32);
void __wrap__ZN3kav25BtlvEffect_SetGaugeStatusEjj(u32 status, u32 viewPos) {
  ScuCall("BtlvEffect_SetGaugeStatus", status);
  // ScuCall takes one argument and zeroes the others, so the second is filled in on the entry it
  // has just written. Unlike the effect starts, this doesn't reload the busy polls.
  gBtlvCallArgs[gBtlvCallCount - 1][1] = viewPos;
  __real__ZN3kav25BtlvEffect_SetGaugeStatusEjj(status, viewPos);
}
void __real__ZN3kav18BtlvClact_SetGaugeEPvjj(void *, u32, u32);
void __wrap__ZN3kav18BtlvClact_SetGaugeEPvjj(void *clact, u32 count, u32 current) {
  ScuCall("BtlvClact_SetGauge", count);
  gBtlvCallArgs[gBtlvCallCount - 1][1] = current;
  __real__ZN3kav18BtlvClact_SetGaugeEPvjj(clact, count, current);
}
void __real__ZN3kav19BtlvClact_ShowPopupEPvjPNS_8QJL_FontE(void *, u32, QJL_Font *);
void __wrap__ZN3kav19BtlvClact_ShowPopupEPvjPNS_8QJL_FontE(void *clact, u32 message, QJL_Font *font) {
  ScuCall("BtlvClact_ShowPopup", message);
  __real__ZN3kav19BtlvClact_ShowPopupEPvjPNS_8QJL_FontE(clact, message, font);
}
}

} // namespace btl_view_wraps_test
