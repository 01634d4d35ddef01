// The scripted wireless manager of m1_tests: the wrapped requests are taken
// (or refused) at once and answered when a case runs the radio, so every
// helper state is reached through the frames' polls. Included by the one
// unit that defines the wraps (net_wireless_test.cpp).
#pragma once
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "wm/wm.h"

namespace m1wm {

struct Answer {
  u16 code = WM_ERRCODE_SUCCESS;
  s32 state = -1;  // a state code to report instead of the usual one
};

struct Radio {
  std::deque<std::pair<WMCallbackFunc, std::vector<u8>>> pending;
  std::map<u16, Answer> answer;
  std::vector<u16> asked;
  std::vector<u16> measured;   // channels measured, in order
  std::vector<u16> scanned;    // channel masks scanned, in order
  u16 busy[17] = {};           // busy ratio by channel (0: 40)
  u16 allowed = 0x1FFF;
  u16 refuse = 0xFFFF;         // this request is refused
  std::vector<std::vector<u8>> parents;  // what a scan hears
  u8 scanBuf[1024] = {};
  std::vector<u8> parentInfo;  // the beacon handed to the parent's set-up
  std::vector<u16> parentChannels;  // each parent set-up's channel
  std::vector<u8> gameInfo;    // the last beacon update of a running parent
  std::vector<std::vector<u8>> sent;
  WMCallbackFunc parentNotices = nullptr;  // where a parent hears of its children
  WMCallbackFunc port = nullptr;           // where received packets go
};

inline Radio gRadio;

inline std::vector<u8> Record(u16 id, u16 code) {
  std::vector<u8> r(WM_RESULT_SIZE, 0);
  wm_set<u16>(r.data(), 0, id);
  wm_set<u16>(r.data(), 2, code);
  return r;
}

// A request taken: its answer waits for Run.
inline u16 Take(u16 id, WMCallbackFunc cb, u32 stateOff = 8, u16 state = 0) {
  gRadio.asked.push_back(id);
  if (id == gRadio.refuse) return WM_ERRCODE_ILLEGAL_STATE;
  const Answer a = gRadio.answer[id];
  std::vector<u8> r = Record(id, a.code);
  wm_set<u16>(r.data(), stateOff, a.state >= 0 ? (u16)a.state : state);
  if (cb) gRadio.pending.push_back({cb, r});
  return WM_ERRCODE_OPERATING;
}

// Answers the requests taken so far and those their answers make.
inline void Run() {
  for (int i = 0; i < 256 && !gRadio.pending.empty(); i++) {
    auto p = gRadio.pending.front();
    gRadio.pending.pop_front();
    p.first(p.second.data());
  }
}

// A running parent hears of child `aid` joining (7) or leaving (9).
inline void ChildNotice(u16 stateCode, u16 aid) {
  std::vector<u8> r = Record(WM_APIID_START_PARENT, WM_ERRCODE_SUCCESS);
  wm_set<u16>(r.data(), 8, stateCode);
  wm_set<u16>(r.data(), 16, aid);
  if (gRadio.parentNotices) gRadio.parentNotices(r.data());
}

// A packet from machine `aid` on the wireless pipe's port.
inline void Receive(u16 aid, const std::vector<u8> &data) {
  std::vector<u8> r(WM_PORT_NOTICE_SIZE, 0);
  wm_set<u16>(r.data(), WM_PN_STATE, WM_STATECODE_PORT_RECV);
  wm_set<void *>(r.data(), WM_PN_DATA, (void *)data.data());
  wm_set<u16>(r.data(), WM_PN_LENGTH, (u16)data.size());
  wm_set<u16>(r.data(), WM_PN_AID, aid);
  if (gRadio.port) gRadio.port(r.data());
}

} // namespace m1wm

extern "C" {
u16 __wrap_WM_Initialize(void *, WMCallbackFunc cb, u16) { return m1wm::Take(WM_APIID_INITIALIZE, cb); }
u16 __wrap_WM_InitializeForListening(void *, WMCallbackFunc cb, u16, u16) {
  m1wm::gRadio.asked.push_back(0x100);  // marks the listening start
  return m1wm::Take(WM_APIID_INITIALIZE, cb);
}
u16 __wrap_WM_SetIndCallback(WMCallbackFunc) { return WM_ERRCODE_SUCCESS; }
u16 __wrap_WM_SetLifeTime(WMCallbackFunc cb, u16, u16, u16, u16) {
  return m1wm::Take(WM_APIID_SET_LIFETIME, cb);
}
u16 __wrap_WM_GetAllowedChannel() { return m1wm::gRadio.allowed; }
u16 __wrap_WM_MeasureChannel(WMCallbackFunc cb, u16, u16, u16 channel, u16) {
  using m1wm::gRadio;
  gRadio.measured.push_back(channel);
  const u16 r = m1wm::Take(WM_APIID_MEASURE_CHANNEL, cb, 8, channel);
  const u16 busy = channel <= 16 && gRadio.busy[channel] ? gRadio.busy[channel] : 40;
  if (r == WM_ERRCODE_OPERATING && cb) wm_set<u16>(gRadio.pending.back().second.data(), 10, busy);
  return r;
}
u16 __wrap_WM_SetParentParameter(WMCallbackFunc cb, const void *pp) {
  const u8 *info = (const u8 *)wm_get<const void *>(pp, WM_PP_INFO);
  m1wm::gRadio.parentInfo.assign(info, info + (info ? wm_get<u16>(pp, WM_PP_INFO_LEN) : 0));
  m1wm::gRadio.parentChannels.push_back(wm_get<u16>(pp, WM_PP_CHANNEL));
  return m1wm::Take(WM_APIID_SET_P_PARAM, cb);
}
u16 __wrap_WM_StartParent(WMCallbackFunc cb) {
  m1wm::gRadio.parentNotices = cb;
  return m1wm::Take(WM_APIID_START_PARENT, cb, 8, WM_STATECODE_PARENT_START);
}
u16 __wrap_WM_StartMP(WMCallbackFunc cb, u16 *, u16, u16 *, u16, u16) {
  return m1wm::Take(WM_APIID_START_MP, cb, 4, WM_STATECODE_MP_START);
}
u16 __wrap_WM_StartDataSharing(void *, u16, u16, u16, int) { return WM_ERRCODE_SUCCESS; }
u16 __wrap_WM_StartScanEx(WMCallbackFunc cb, const void *param) {
  using m1wm::gRadio;
  gRadio.scanned.push_back(wm_get<u16>(param, 10));
  const u16 r = m1wm::Take(WM_APIID_START_SCAN_EX, cb, 8, WM_STATECODE_PARENT_FOUND);
  if (r != WM_ERRCODE_OPERATING || !cb) return r;
  const size_t n = std::min(gRadio.parents.size(), sizeof gRadio.scanBuf / (size_t)WM_BSS_DESC_SIZE);
  for (size_t i = 0; i < n; i++)
    std::memcpy(gRadio.scanBuf + i * WM_BSS_DESC_SIZE, gRadio.parents[i].data(), WM_BSS_DESC_SIZE);
  wm_set<u16>(gRadio.pending.back().second.data(), 14, (u16)n);
  wm_set<void *>(gRadio.pending.back().second.data(), 16, gRadio.scanBuf);
  return r;
}
u16 __wrap_WM_EndScan(WMCallbackFunc cb) { return m1wm::Take(WM_APIID_END_SCAN, cb); }
u16 __wrap_WM_StartConnectEx(WMCallbackFunc cb, const void *, const u8 *, u32, u16) {
  const u16 r = m1wm::Take(WM_APIID_START_CONNECT, cb, 8, WM_STATECODE_CONNECTED);
  if (r == WM_ERRCODE_OPERATING && cb) wm_set<u16>(m1wm::gRadio.pending.back().second.data(), 10, 1);
  return r;
}
u16 __wrap_WM_SetPortCallback(u16, WMCallbackFunc cb, void *) {
  m1wm::gRadio.port = cb;
  return WM_ERRCODE_SUCCESS;
}
u16 __wrap_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *arg, const void *data, u16 size, u16, u16, u16) {
  m1wm::gRadio.sent.emplace_back((const u8 *)data, (const u8 *)data + size);
  const u16 r = m1wm::Take(WM_APIID_PORT_SEND, cb);
  if (r == WM_ERRCODE_OPERATING && cb) wm_set<void *>(m1wm::gRadio.pending.back().second.data(), WM_PS_ARG, arg);
  return r;
}
u16 __wrap_WM_SetGameInfo(WMCallbackFunc cb, const u16 *info, u16 size, u32, u16, u8) {
  m1wm::gRadio.gameInfo.assign((const u8 *)info, (const u8 *)info + size);
  return m1wm::Take(WM_APIID_SET_GAMEINFO, cb);
}
u16 __wrap_WM_Disconnect(WMCallbackFunc cb, u16) { return m1wm::Take(WM_APIID_DISCONNECT, cb); }
u16 __wrap_WM_EndMP(WMCallbackFunc cb) { return m1wm::Take(WM_APIID_END_MP, cb); }
u16 __wrap_WM_EndParent(WMCallbackFunc cb) { return m1wm::Take(WM_APIID_END_PARENT, cb); }
u16 __wrap_WM_Reset(WMCallbackFunc cb) { return m1wm::Take(WM_APIID_RESET, cb); }
u16 __wrap_WM_End(WMCallbackFunc cb) { return m1wm::Take(WM_APIID_END, cb); }
u32 __wrap_WM_GetMPReceiveBufferSize() { return 512; }
u32 __wrap_WM_GetMPSendBufferSize() { return 256; }
u16 __wrap_WM_EndDataSharing(void *) { return WM_ERRCODE_SUCCESS; }
u16 __wrap_WM_StepDataSharing(void *, const void *, void *) { return WM_ERRCODE_NO_DATASET; }
void *__wrap_WM_GetSharedDataAddress(void *, void *, u16) { return nullptr; }
}
