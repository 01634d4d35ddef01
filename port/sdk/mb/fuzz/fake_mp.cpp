/*
 * Linker wraps for two MP calls: once a rule is set, sends go to it and reads search the given
 * frame.
 */
#include "mb/fuzz/fake_mp.h"

namespace {
mbfuzz::SendRule rule;
}  // namespace

void mbfuzz::FakeMp(SendRule r) { rule = r; }

extern "C" {
u16 __real_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *arg, const void *data, u16 size, u16 dest, u16 port,
                                u16 prio);
const void *__real_WM_ReadMPData(const void *recvBuf, u16 aid);

u16 __wrap_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *arg, const void *data, u16 size, u16 dest, u16 port,
                                u16 prio) {
  if (!rule) return __real_WM_SetMPDataToPortEx(cb, arg, data, size, dest, port, prio);
  rule(size, dest);
  // Reports the send as under way; cb is not called, so the target has to deliver the completion
  // itself.
  return WM_ERRCODE_OPERATING;
}
const void *__wrap_WM_ReadMPData(const void *recvBuf, u16 aid) {
  return rule ? WMi_FindMPRecord(recvBuf, aid) : __real_WM_ReadMPData(recvBuf, aid);
}
}
