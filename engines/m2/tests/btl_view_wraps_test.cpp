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
extern const char *gBtlvCalls[256];
extern u32 gBtlvCallArgs[256][3];
extern u32 gBtlvCallCount;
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
  if (log.count >= MsgLog::kSize) return;
  u32 *e = log.entries[log.count++];
  e[0] = (u32)(p->kindAndCount & 0xF) << 16 | p->id;
  e[1] = (u32)p->args[0];
  e[2] = (u32)p->args[1];
}

std::string m2test::ViewParam(const QZ_NS::Btlv_StringParam *p) {
  using btl_view_wraps_test::N;
  std::string s = N(p->kindAndCount & 0xF) + " " + N(p->id);
  for (u32 i = 0; i < (u32)(p->kindAndCount >> 4) && i < QZ_NS::BTLV_STR_ARGS; i++) s += " " + N(p->args[i]);
  return s;
}

// The wraps keep to this unit's namespace (their C names are the same
// there), so the copy's names stay out of the units batched after it.
namespace btl_view_wraps_test {
using namespace QZ_NS;

extern "C" {
void __real__ZN3kav17BtlvCore_StartMsgEPNS_8BtlvCoreEPKNS_16Btlv_StringParamE(BtlvCore *, const Btlv_StringParam *);
void __wrap__ZN3kav17BtlvCore_StartMsgEPNS_8BtlvCoreEPKNS_16Btlv_StringParamE(BtlvCore *core, const Btlv_StringParam *p) {
  See("str " + m2test::ViewParam(p) + " wait " + N(p->wait));
  m2test::LogViewMsg(p);
  __real__ZN3kav17BtlvCore_StartMsgEPNS_8BtlvCoreEPKNS_16Btlv_StringParamE(core, p);
}

void __real__ZN3kav16BtlvScu_StartMsgEPNS_7BtlvScuEPKNS_10QJL_StrBufEtPFjjE(BtlvScu *, const QJL_StrBuf *, u16,
                                                                            u32 (*)(u32));
void __wrap__ZN3kav16BtlvScu_StartMsgEPNS_7BtlvScuEPKNS_10QJL_StrBufEtPFjjE(BtlvScu *unit, const QJL_StrBuf *s,
                                                                            u16 wait, u32 (*cb)(u32)) {
  if (!m2test::View().inStdMsg) See("msg " + m2test::View().formatted + (wait == 80 ? "" : " wait " + N(wait)));
  if (m2test::View().on && s) m2test::View().printed.emplace_back(s->chars, s->chars + s->length);
  const u32 at = ScuCall("BtlvScu_StartMsg", wait);
  __real__ZN3kav16BtlvScu_StartMsgEPNS_7BtlvScuEPKNS_10QJL_StrBufEtPFjjE(unit, s, wait, cb);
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
  const BOOL shown = __real__ZN3kav17BtlvScu_ShowGaugeEPNS_7BtlvScuEj(unit, pos);
  gBtlvCallCount = at;
  return shown;
}
}
} // namespace btl_view_wraps_test
