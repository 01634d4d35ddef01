// The wireless manager's requests answered by the scripted radio of
// wm_radio.h: the wraps' definitions, included by one unit of each program
// that lists them.
#pragma once
#include <algorithm>
#include <cstring>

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

extern "C" {
u16 __wrap_WM_Initialize(void *, WMCallbackFunc cb, u16) { return Take(WM_APIID_INITIALIZE, cb); }
u16 __wrap_WM_InitializeForListening(void *, WMCallbackFunc cb, u16, u16) { return Take(WM_APIID_INITIALIZE, cb); }
u16 __wrap_WM_SetIndCallback(WMCallbackFunc) { return WM_ERRCODE_SUCCESS; }
u16 __wrap_WM_SetLifeTime(WMCallbackFunc cb, u16, u16, u16, u16) { return Take(WM_APIID_SET_LIFETIME, cb); }
u16 __wrap_WM_GetAllowedChannel(void) { return 0x1FFF; }
u16 __wrap_WM_MeasureChannel(WMCallbackFunc cb, u16, u16, u16 channel, u16) {
  // Channel 7 is the quietest.
  const u16 r = Take(WM_APIID_MEASURE_CHANNEL, cb, 8, channel);
  if (r == WM_ERRCODE_OPERATING && cb) wm_set<u16>(gRadio.pending.back().second.data(), 10, channel == 7 ? 5 : 40);
  return r;
}
u16 __wrap_WM_SetParentParameter(WMCallbackFunc cb, const void *pp) {
  const u8 *info = (const u8 *)wm_get<const void *>(pp, WM_PP_INFO);
  gRadio.parentInfo.assign(info, info + (info ? wm_get<u16>(pp, WM_PP_INFO_LEN) : 0));
  return Take(WM_APIID_SET_P_PARAM, cb);
}
u16 __wrap_WM_StartParent(WMCallbackFunc cb) { return Take(WM_APIID_START_PARENT, cb, 8, WM_STATECODE_PARENT_START); }
u16 __wrap_WM_StartMP(WMCallbackFunc cb, u16 *, u16, u16 *, u16, u16) {
  return Take(WM_APIID_START_MP, cb, 4, WM_STATECODE_MP_START);
}
u16 __wrap_WM_StartDataSharing(void *, u16, u16, u16, int) { return WM_ERRCODE_SUCCESS; }
u16 __wrap_WM_StartScanEx(WMCallbackFunc cb, const void *) {
  const u16 r = Take(WM_APIID_START_SCAN_EX, cb, 8, WM_STATECODE_PARENT_FOUND);
  if (r != WM_ERRCODE_OPERATING || !cb) return r;
  const size_t n = std::min(gRadio.parents.size(), sizeof gRadio.scanBuf / (size_t)WM_BSS_DESC_SIZE);
  for (size_t i = 0; i < n; i++) std::memcpy(gRadio.scanBuf + i * WM_BSS_DESC_SIZE, gRadio.parents[i].data(), WM_BSS_DESC_SIZE);
  wm_set<u16>(gRadio.pending.back().second.data(), 14, (u16)n);
  wm_set<void *>(gRadio.pending.back().second.data(), 16, gRadio.scanBuf);
  return r;
}
u16 __wrap_WM_EndScan(WMCallbackFunc cb) { return Take(WM_APIID_END_SCAN, cb); }
u16 __wrap_WM_StartConnectEx(WMCallbackFunc cb, const void *, const u8 *, u32, u16) {
  return Take(WM_APIID_START_CONNECT, cb, 8, WM_STATECODE_CONNECTED, 1);
}
u16 __wrap_WM_SetPortCallback(u16, WMCallbackFunc, void *) { return WM_ERRCODE_SUCCESS; }
u16 __wrap_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *, const void *, u16, u16, u16, u16) {
  return Take(WM_APIID_PORT_SEND, cb);
}
u16 __wrap_WM_SetGameInfo(WMCallbackFunc cb, const u16 *info, u16 size, u32, u16, u8) {
  gRadio.gameInfo.assign((const u8 *)info, (const u8 *)info + size);
  return Take(WM_APIID_SET_GAMEINFO, cb);
}
u16 __wrap_WM_Disconnect(WMCallbackFunc cb, u16) { return Take(WM_APIID_DISCONNECT, cb); }
u16 __wrap_WM_EndMP(WMCallbackFunc cb) { return Take(WM_APIID_END_MP, cb); }
u16 __wrap_WM_EndParent(WMCallbackFunc cb) { return Take(WM_APIID_END_PARENT, cb); }
u16 __wrap_WM_Reset(WMCallbackFunc cb) { return Take(WM_APIID_RESET, cb); }
u16 __wrap_WM_End(WMCallbackFunc cb) { return Take(WM_APIID_END, cb); }
u32 __wrap_WM_GetMPReceiveBufferSize(void) { return 512; }
u32 __wrap_WM_GetMPSendBufferSize(void) { return 256; }
u16 __wrap_WM_EndDataSharing(void *) { return WM_ERRCODE_SUCCESS; }
u16 __wrap_WM_StepDataSharing(void *, const void *, void *) { return WM_ERRCODE_NO_DATASET; }
void *__wrap_WM_GetSharedDataAddress(void *, void *, u16) { return nullptr; }
}

