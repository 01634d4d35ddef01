// The wireless manager's requests answered by the scripted radio of
// wm_radio.h: the wraps' definitions, included by one unit of each program
// that lists them.
#pragma once
#include <algorithm>
#include <cstring>

#include "real_radio.h"
#include "wm_radio.h"

namespace net_wireless_test {

Radio gRadio;

std::vector<u8> Record(u16 id, u16 code) {
  std::vector<u8> r(WM_RESULT_SIZE, 0);
  wm_set<u16>(r.data(), 0, id);
  wm_set<u16>(r.data(), 2, code);
  return r;
}

u16 Take(u16 id, WMCallbackFunc cb, u32 stateOff = 8, u16 state = 0, u16 aid = 0) {
  gRadio.asked.push_back(id);
  if (id == gRadio.refuse) return WM_ERRCODE_ILLEGAL_STATE;
  const Answer a = gRadio.answer[id];
  std::vector<u8> r = Record(id, a.code);
  wm_set<u16>(r.data(), stateOff, a.state >= 0 ? (u16)a.state : state);
  wm_set<u16>(r.data(), 10, aid);
  if (cb) gRadio.pending.push_back({cb, r});
  return WM_ERRCODE_OPERATING;
}

void RunRadio() {
  for (int i = 0; i < 64 && !gRadio.pending.empty(); i++) {
    auto p = gRadio.pending.front();
    gRadio.pending.pop_front();
    p.first(p.second.data());
  }
}

} // namespace net_wireless_test

using net_wireless_test::gRadio;
using net_wireless_test::Take;

// The two-instance cases run over the host's own manager.
namespace m2test {
bool gRealRadio;
}

extern "C" {
u16 __real_WM_Initialize(void *, WMCallbackFunc cb, u16);
u16 __real_WM_InitializeForListening(void *, WMCallbackFunc cb, u16, u16);
u16 __real_WM_SetIndCallback(WMCallbackFunc);
u16 __real_WM_SetLifeTime(WMCallbackFunc cb, u16, u16, u16, u16);
u16 __real_WM_GetAllowedChannel(void);
u16 __real_WM_MeasureChannel(WMCallbackFunc cb, u16, u16, u16 channel, u16);
u16 __real_WM_SetParentParameter(WMCallbackFunc cb, const void *pp);
u16 __real_WM_StartParent(WMCallbackFunc cb);
u16 __real_WM_StartMP(WMCallbackFunc cb, u16 *, u16, u16 *, u16, u16);
u16 __real_WM_StartDataSharing(void *, u16, u16, u16, int);
u16 __real_WM_StartScanEx(WMCallbackFunc cb, const void *);
u16 __real_WM_EndScan(WMCallbackFunc cb);
u16 __real_WM_StartConnectEx(WMCallbackFunc cb, const void *, const u8 *, u32, u16);
u16 __real_WM_SetPortCallback(u16, WMCallbackFunc, void *);
u16 __real_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *, const void *, u16, u16, u16, u16);
u16 __real_WM_SetGameInfo(WMCallbackFunc cb, const u16 *info, u16 size, u32, u16, u8);
u16 __real_WM_Disconnect(WMCallbackFunc cb, u16);
u16 __real_WM_EndMP(WMCallbackFunc cb);
u16 __real_WM_EndParent(WMCallbackFunc cb);
u16 __real_WM_Reset(WMCallbackFunc cb);
u16 __real_WM_End(WMCallbackFunc cb);
u32 __real_WM_GetMPReceiveBufferSize(void);
u32 __real_WM_GetMPSendBufferSize(void);
u16 __real_WM_EndDataSharing(void *);
u16 __real_WM_StepDataSharing(void *, const void *, void *);
void *__real_WM_GetSharedDataAddress(void *, void *, u16);
u16 __wrap_WM_Initialize(void *a0, WMCallbackFunc cb, u16 a2) {
  if (m2test::gRealRadio) return __real_WM_Initialize(a0, cb, a2);
  return Take(WM_APIID_INITIALIZE, cb);
}
u16 __wrap_WM_InitializeForListening(void *a0, WMCallbackFunc cb, u16 a2, u16 a3) {
  if (m2test::gRealRadio) return __real_WM_InitializeForListening(a0, cb, a2, a3);
  return Take(WM_APIID_INITIALIZE, cb);
}
u16 __wrap_WM_SetIndCallback(WMCallbackFunc a0) {
  if (m2test::gRealRadio) return __real_WM_SetIndCallback(a0);
  return WM_ERRCODE_SUCCESS;
}
u16 __wrap_WM_SetLifeTime(WMCallbackFunc cb, u16 a1, u16 a2, u16 a3, u16 a4) {
  if (m2test::gRealRadio) return __real_WM_SetLifeTime(cb, a1, a2, a3, a4);
  return Take(WM_APIID_SET_LIFETIME, cb);
}
u16 __wrap_WM_GetAllowedChannel() {
  if (m2test::gRealRadio) return __real_WM_GetAllowedChannel();
  return 0x1FFF;
}
u16 __wrap_WM_MeasureChannel(WMCallbackFunc cb, u16 a1, u16 a2, u16 channel, u16 a4) {
  if (m2test::gRealRadio) return __real_WM_MeasureChannel(cb, a1, a2, channel, a4);
  // Channel 7 is the quietest.
  const u16 r = Take(WM_APIID_MEASURE_CHANNEL, cb, 8, channel);
  if (r == WM_ERRCODE_OPERATING && cb) wm_set<u16>(gRadio.pending.back().second.data(), 10, channel == 7 ? 5 : 40);
  return r;
}
u16 __wrap_WM_SetParentParameter(WMCallbackFunc cb, const void *pp) {
  if (m2test::gRealRadio) return __real_WM_SetParentParameter(cb, pp);
  const u8 *info = (const u8 *)wm_get<const void *>(pp, WM_PP_INFO);
  gRadio.parentInfo.assign(info, info + (info ? wm_get<u16>(pp, WM_PP_INFO_LEN) : 0));
  return Take(WM_APIID_SET_P_PARAM, cb);
}
u16 __wrap_WM_StartParent(WMCallbackFunc cb) {
  if (m2test::gRealRadio) return __real_WM_StartParent(cb);
  gRadio.parentNotices = cb;
  return Take(WM_APIID_START_PARENT, cb, 8, WM_STATECODE_PARENT_START);
}
u16 __wrap_WM_StartMP(WMCallbackFunc cb, u16 *a1, u16 a2, u16 *a3, u16 a4, u16 a5) {
  if (m2test::gRealRadio) return __real_WM_StartMP(cb, a1, a2, a3, a4, a5);
  return Take(WM_APIID_START_MP, cb, 4, WM_STATECODE_MP_START);
}
u16 __wrap_WM_StartDataSharing(void *a0, u16 a1, u16 a2, u16 a3, int a4) {
  if (m2test::gRealRadio) return __real_WM_StartDataSharing(a0, a1, a2, a3, a4);
  return WM_ERRCODE_SUCCESS;
}
u16 __wrap_WM_StartScanEx(WMCallbackFunc cb, const void *a1) {
  if (m2test::gRealRadio) return __real_WM_StartScanEx(cb, a1);
  const u16 r = Take(WM_APIID_START_SCAN_EX, cb, 8, WM_STATECODE_PARENT_FOUND);
  if (r != WM_ERRCODE_OPERATING || !cb) return r;
  const size_t n = std::min(gRadio.parents.size(), sizeof gRadio.scanBuf / (size_t)WM_BSS_DESC_SIZE);
  for (size_t i = 0; i < n; i++) std::memcpy(gRadio.scanBuf + i * WM_BSS_DESC_SIZE, gRadio.parents[i].data(), WM_BSS_DESC_SIZE);
  wm_set<u16>(gRadio.pending.back().second.data(), 14, (u16)n);
  wm_set<void *>(gRadio.pending.back().second.data(), 16, gRadio.scanBuf);
  return r;
}
u16 __wrap_WM_EndScan(WMCallbackFunc cb) {
  if (m2test::gRealRadio) return __real_WM_EndScan(cb);
  return Take(WM_APIID_END_SCAN, cb);
}
u16 __wrap_WM_StartConnectEx(WMCallbackFunc cb, const void *a1, const u8 *a2, u32 a3, u16 a4) {
  if (m2test::gRealRadio) return __real_WM_StartConnectEx(cb, a1, a2, a3, a4);
  return Take(WM_APIID_START_CONNECT, cb, 8, WM_STATECODE_CONNECTED, 1);
}
u16 __wrap_WM_SetPortCallback(u16 a0, WMCallbackFunc a1, void *a2) {
  if (m2test::gRealRadio) return __real_WM_SetPortCallback(a0, a1, a2);
  return WM_ERRCODE_SUCCESS;
}
u16 __wrap_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *a1, const void *a2, u16 a3, u16 a4, u16 a5, u16 a6) {
  if (m2test::gRealRadio) return __real_WM_SetMPDataToPortEx(cb, a1, a2, a3, a4, a5, a6);
  return Take(WM_APIID_PORT_SEND, cb);
}
u16 __wrap_WM_SetGameInfo(WMCallbackFunc cb, const u16 *info, u16 size, u32 a3, u16 a4, u8 a5) {
  if (m2test::gRealRadio) return __real_WM_SetGameInfo(cb, info, size, a3, a4, a5);
  gRadio.gameInfo.assign((const u8 *)info, (const u8 *)info + size);
  return Take(WM_APIID_SET_GAMEINFO, cb);
}
u16 __wrap_WM_Disconnect(WMCallbackFunc cb, u16 a1) {
  if (m2test::gRealRadio) return __real_WM_Disconnect(cb, a1);
  return Take(WM_APIID_DISCONNECT, cb);
}
u16 __wrap_WM_EndMP(WMCallbackFunc cb) {
  if (m2test::gRealRadio) return __real_WM_EndMP(cb);
  return Take(WM_APIID_END_MP, cb);
}
u16 __wrap_WM_EndParent(WMCallbackFunc cb) {
  if (m2test::gRealRadio) return __real_WM_EndParent(cb);
  return Take(WM_APIID_END_PARENT, cb);
}
u16 __wrap_WM_Reset(WMCallbackFunc cb) {
  if (m2test::gRealRadio) return __real_WM_Reset(cb);
  return Take(WM_APIID_RESET, cb);
}
u16 __wrap_WM_End(WMCallbackFunc cb) {
  if (m2test::gRealRadio) return __real_WM_End(cb);
  return Take(WM_APIID_END, cb);
}
u32 __wrap_WM_GetMPReceiveBufferSize() {
  if (m2test::gRealRadio) return __real_WM_GetMPReceiveBufferSize();
  return 512;
}
u32 __wrap_WM_GetMPSendBufferSize() {
  if (m2test::gRealRadio) return __real_WM_GetMPSendBufferSize();
  return 256;
}
u16 __wrap_WM_EndDataSharing(void *a0) {
  if (m2test::gRealRadio) return __real_WM_EndDataSharing(a0);
  return WM_ERRCODE_SUCCESS;
}
u16 __wrap_WM_StepDataSharing(void *a0, const void *a1, void *a2) {
  if (m2test::gRealRadio) return __real_WM_StepDataSharing(a0, a1, a2);
  return WM_ERRCODE_NO_DATASET;
}
void *__wrap_WM_GetSharedDataAddress(void *a0, void *a1, u16 a2) {
  if (m2test::gRealRadio) return __real_WM_GetSharedDataAddress(a0, a1, a2);
  return nullptr;
}
}
