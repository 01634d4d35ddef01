// The wireless manager's wrapped requests answered by the scripted radio of
// wm_script.h, or by the host's own manager while gRealRadio is set: the
// wraps' definitions, included by one unit of each program that lists them.
#pragma once
#include "wm_script.h"

extern "C" {
// With the linker's --wrap option, calls to a wrapped function land in its __wrap_ definition and
// the __real_ name reaches the host's own. C linkage carries no parameter types, so a declaration
// that differs from the manager's would still link.
u16 __real_WM_Initialize(void *, WMCallbackFunc cb, u16);
u16 __real_WM_InitializeForListening(void *, WMCallbackFunc cb, u16, u16);
u16 __real_WM_SetIndCallback(WMCallbackFunc);
u16 __real_WM_SetLifeTime(WMCallbackFunc cb, u16, u16, u16, u16);
u16 __real_WM_GetAllowedChannel();
u16 __real_WM_MeasureChannel(WMCallbackFunc cb, u16, u16, u16 channel, u16);
u16 __real_WM_SetParentParameter(WMCallbackFunc cb, const void *pp);
u16 __real_WM_StartParent(WMCallbackFunc cb);
u16 __real_WM_StartMP(WMCallbackFunc cb, u16 *, u16, u16 *, u16, u16);
u16 __real_WM_StartDataSharing(void *, u16, u16, u16, int);
u16 __real_WM_StartScanEx(WMCallbackFunc cb, const void *param);
u16 __real_WM_EndScan(WMCallbackFunc cb);
u16 __real_WM_StartConnectEx(WMCallbackFunc cb, const void *, const u8 *, u32, u16);
u16 __real_WM_SetPortCallback(u16, WMCallbackFunc cb, void *);
u16 __real_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *arg, const void *data, u16 size, u16, u16, u16);
u16 __real_WM_SetGameInfo(WMCallbackFunc cb, const u16 *info, u16 size, u32, u16, u8);
u16 __real_WM_Disconnect(WMCallbackFunc cb, u16);
u16 __real_WM_EndMP(WMCallbackFunc cb);
u16 __real_WM_EndParent(WMCallbackFunc cb);
u16 __real_WM_Reset(WMCallbackFunc cb);
u16 __real_WM_End(WMCallbackFunc cb);
u32 __real_WM_GetMPReceiveBufferSize();
u32 __real_WM_GetMPSendBufferSize();
u16 __real_WM_EndDataSharing(void *);
u16 __real_WM_StepDataSharing(void *, const void *, void *);
void *__real_WM_GetSharedDataAddress(void *, void *, u16);
// The pattern of most wraps: Take logs the request, then refuses it or queues its answer, and cb
// runs only when the case calls Run. The work buffer is left untouched.
u16 __wrap_WM_Initialize(void *a0, WMCallbackFunc cb, u16 a2) {
  if (wmscript::gRealRadio) return __real_WM_Initialize(a0, cb, a2);
  return wmscript::Take(WM_APIID_INITIALIZE, cb);
}
u16 __wrap_WM_InitializeForListening(void *a0, WMCallbackFunc cb, u16 a2, u16 a3) {
  if (wmscript::gRealRadio) return __real_WM_InitializeForListening(a0, cb, a2, a3);
  // The log gets 0x100 and then the initialise id, so a case can tell the two starts apart.
  // Refusals and scripted answers still go by the initialise id.
  wmscript::gRadio.asked.push_back(0x100);  // marks the listening start
  return wmscript::Take(WM_APIID_INITIALIZE, cb);
}
// Accepted without a log entry, and the callback is dropped: the scripted radio sends no
// indications.
u16 __wrap_WM_SetIndCallback(WMCallbackFunc a0) {
  if (wmscript::gRealRadio) return __real_WM_SetIndCallback(a0);
  return WM_ERRCODE_SUCCESS;
}
u16 __wrap_WM_SetLifeTime(WMCallbackFunc cb, u16 a1, u16 a2, u16 a3, u16 a4) {
  if (wmscript::gRealRadio) return __real_WM_SetLifeTime(cb, a1, a2, a3, a4);
  return wmscript::Take(WM_APIID_SET_LIFETIME, cb);
}
u16 __wrap_WM_GetAllowedChannel() {
  if (wmscript::gRealRadio) return __real_WM_GetAllowedChannel();
  return wmscript::gRadio.allowed;
}
u16 __wrap_WM_MeasureChannel(WMCallbackFunc cb, u16 a1, u16 a2, u16 channel, u16 a4) {
  if (wmscript::gRealRadio) return __real_WM_MeasureChannel(cb, a1, a2, channel, a4);
  using wmscript::gRadio;
  // Logged before Take, so a refused measurement shows up here as well.
  gRadio.measured.push_back(channel);
  // The channel takes the place of the state at offset 8, unless the script's answer sets a state
  // of its own.
  const u16 r = wmscript::Take(WM_APIID_MEASURE_CHANNEL, cb, 8, channel);
  // A table entry of 0 means 40: by default channel 7 reports 5 and channel 3 reports 40. The
  // bound keeps channels above 16 from reading past the table; they report 40 too.
  const u16 busy = channel <= 16 && gRadio.busy[channel] ? gRadio.busy[channel] : 40;
  // Only a taken request with a callback has queued a record. Otherwise back() would be another
  // request's record, or the queue would be empty.
  if (r == WM_ERRCODE_OPERATING && cb) wm_set<u16>(gRadio.pending.back().second.data(), 10, busy);
  return r;
}
u16 __wrap_WM_SetParentParameter(WMCallbackFunc cb, const void *pp) {
  if (wmscript::gRealRadio) return __real_WM_SetParentParameter(cb, pp);
  const u8 *info = (const u8 *)wm_get<const void *>(pp, WM_PP_INFO);
  // Copies the beacon, so a case can check it after the caller reuses its buffer. A null pointer
  // gives length 0 and empties the copy.
  wmscript::gRadio.parentInfo.assign(info, info + (info ? wm_get<u16>(pp, WM_PP_INFO_LEN) : 0));
  wmscript::gRadio.parentChannels.push_back(wm_get<u16>(pp, WM_PP_CHANNEL));
  return wmscript::Take(WM_APIID_SET_P_PARAM, cb);
}
u16 __wrap_WM_StartParent(WMCallbackFunc cb) {
  if (wmscript::gRealRadio) return __real_WM_StartParent(cb);
  // The callback that gets the start's answer is kept, because ChildNotice reports later joins and
  // leaves through it.
  wmscript::gRadio.parentNotices = cb;
  return wmscript::Take(WM_APIID_START_PARENT, cb, 8, WM_STATECODE_PARENT_START);
}
u16 __wrap_WM_StartMP(WMCallbackFunc cb, u16 *a1, u16 a2, u16 *a3, u16 a4, u16 a5) {
  if (wmscript::gRealRadio) return __real_WM_StartMP(cb, a1, a2, a3, a4, a5);
  // The state goes to offset 4 here, where the MP start's record keeps it.
  return wmscript::Take(WM_APIID_START_MP, cb, 4, WM_STATECODE_MP_START);
}
u16 __wrap_WM_StartDataSharing(void *a0, u16 a1, u16 a2, u16 a3, int a4) {
  if (wmscript::gRealRadio) return __real_WM_StartDataSharing(a0, a1, a2, a3, a4);
  return WM_ERRCODE_SUCCESS;
}
u16 __wrap_WM_StartScanEx(WMCallbackFunc cb, const void *param) {
  if (wmscript::gRealRadio) return __real_WM_StartScanEx(cb, param);
  using wmscript::gRadio;
  gRadio.scanned.push_back(wm_get<u16>(param, 10));
  // Reports a found parent by default even when the list is empty; the count is then 0. A case
  // that wants another state sets it in the answer.
  const u16 r = wmscript::Take(WM_APIID_START_SCAN_EX, cb, 8, WM_STATECODE_PARENT_FOUND);
  if (r != WM_ERRCODE_OPERATING || !cb) return r;
  // The division rounds down, so only whole descriptors that fit the buffer are handed out and
  // further parents are left off.
  const size_t n = std::min(gRadio.parents.size(), sizeof gRadio.scanBuf / (size_t)WM_BSS_DESC_SIZE);
  // Copies a full descriptor from each entry, so a scripted parent must hold at least
  // WM_BSS_DESC_SIZE bytes.
  for (size_t i = 0; i < n; i++)
    std::memcpy(gRadio.scanBuf + i * WM_BSS_DESC_SIZE, gRadio.parents[i].data(), WM_BSS_DESC_SIZE);
  wm_set<u16>(gRadio.pending.back().second.data(), 14, (u16)n);
  // The record points into the one shared buffer, so a second scan requested before the first is
  // answered overwrites what the first one reports.
  wm_set<void *>(gRadio.pending.back().second.data(), 16, gRadio.scanBuf);
  return r;
}
u16 __wrap_WM_EndScan(WMCallbackFunc cb) {
  if (wmscript::gRealRadio) return __real_WM_EndScan(cb);
  return wmscript::Take(WM_APIID_END_SCAN, cb);
}
u16 __wrap_WM_StartConnectEx(WMCallbackFunc cb, const void *a1, const u8 *a2, u32 a3, u16 a4) {
  if (wmscript::gRealRadio) return __real_WM_StartConnectEx(cb, a1, a2, a3, a4);
  // A single answer says "connected" at once, with no "connecting" before it as the host's manager
  // gives.
  const u16 r = wmscript::Take(WM_APIID_START_CONNECT, cb, 8, WM_STATECODE_CONNECTED);
  if (r == WM_ERRCODE_OPERATING && cb) wm_set<u16>(wmscript::gRadio.pending.back().second.data(), 10, 1);
  return r;
}
u16 __wrap_WM_SetPortCallback(u16 a0, WMCallbackFunc cb, void *a2) {
  if (wmscript::gRealRadio) return __real_WM_SetPortCallback(a0, cb, a2);
  // There is one slot whatever the port number: the last registration wins, and null stops Receive
  // from delivering.
  wmscript::gRadio.port = cb;
  return WM_ERRCODE_SUCCESS;
}
u16 __wrap_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *arg, const void *data, u16 size, u16 a4, u16 a5, u16 a6) {
  if (wmscript::gRealRadio) return __real_WM_SetMPDataToPortEx(cb, arg, data, size, a4, a5, a6);
  // Copies the payload before Take, so refused sends are recorded too and the caller may reuse its
  // buffer.
  wmscript::gRadio.sent.emplace_back((const u8 *)data, (const u8 *)data + size);
  const u16 r = wmscript::Take(WM_APIID_PORT_SEND, cb);
  // Hands the caller's argument back in the answer, so its callback can tell which send has
  // finished.
  if (r == WM_ERRCODE_OPERATING && cb) wm_set<void *>(wmscript::gRadio.pending.back().second.data(), WM_PS_ARG, arg);
  return r;
}
u16 __wrap_WM_SetGameInfo(WMCallbackFunc cb, const u16 *info, u16 size, u32 a3, u16 a4, u8 a5) {
  if (wmscript::gRealRadio) return __real_WM_SetGameInfo(cb, info, size, a3, a4, a5);
  // The size counts bytes, although info points to 16-bit units: 8 copies four of them. Each
  // update replaces the last.
  wmscript::gRadio.gameInfo.assign((const u8 *)info, (const u8 *)info + size);
  return wmscript::Take(WM_APIID_SET_GAMEINFO, cb);
}
u16 __wrap_WM_Disconnect(WMCallbackFunc cb, u16 a1) {
  if (wmscript::gRealRadio) return __real_WM_Disconnect(cb, a1);
  return wmscript::Take(WM_APIID_DISCONNECT, cb);
}
u16 __wrap_WM_EndMP(WMCallbackFunc cb) {
  if (wmscript::gRealRadio) return __real_WM_EndMP(cb);
  return wmscript::Take(WM_APIID_END_MP, cb);
}
// The kept callback is not cleared, so ChildNotice still reaches it after the parent has ended.
u16 __wrap_WM_EndParent(WMCallbackFunc cb) {
  if (wmscript::gRealRadio) return __real_WM_EndParent(cb);
  return wmscript::Take(WM_APIID_END_PARENT, cb);
}
// Answers queued earlier stay queued and are delivered before this one.
u16 __wrap_WM_Reset(WMCallbackFunc cb) {
  if (wmscript::gRealRadio) return __real_WM_Reset(cb);
  return wmscript::Take(WM_APIID_RESET, cb);
}
u16 __wrap_WM_End(WMCallbackFunc cb) {
  if (wmscript::gRealRadio) return __real_WM_End(cb);
  return wmscript::Take(WM_APIID_END, cb);
}
u32 __wrap_WM_GetMPReceiveBufferSize() {
  if (wmscript::gRealRadio) return __real_WM_GetMPReceiveBufferSize();
  // Fixed sizes, so a caller can size its buffers without a running session.
  return 512;
}
u32 __wrap_WM_GetMPSendBufferSize() {
  if (wmscript::gRealRadio) return __real_WM_GetMPSendBufferSize();
  return 256;
}
u16 __wrap_WM_EndDataSharing(void *a0) {
  if (wmscript::gRealRadio) return __real_WM_EndDataSharing(a0);
  return WM_ERRCODE_SUCCESS;
}
u16 __wrap_WM_StepDataSharing(void *a0, const void *a1, void *a2) {
  if (wmscript::gRealRadio) return __real_WM_StepDataSharing(a0, a1, a2);
  // No shared data set ever arrives, which fits the null address returned below.
  return WM_ERRCODE_NO_DATASET;
}
void *__wrap_WM_GetSharedDataAddress(void *a0, void *a1, u16 a2) {
  if (wmscript::gRealRadio) return __real_WM_GetSharedDataAddress(a0, a1, a2);
  return nullptr;
}
}
