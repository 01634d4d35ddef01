// A scripted wireless manager for an engine's test program that wraps the
// manager's requests: they are taken (or refused) at once and answered when
// a case runs the radio, so every helper state is reached through the
// frames' polls. While gRealRadio is set (a side of a pair of instances),
// every request goes to the host's own manager instead. Included by the one
// unit of a program that defines the wraps.
#pragma once
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "wm/wm.h"

namespace wmscript {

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
  u16 busy[17] = {0, 0, 0, 0, 0, 0, 0, 5};  // busy ratio by channel (0: 40); 7 is the quietest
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
inline bool gRealRadio;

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

// Answers the requests taken so far and those their answers make, at most
// `most` of them.
inline void Run(int most = 256) {
  for (int i = 0; i < most && !gRadio.pending.empty(); i++) {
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

} // namespace wmscript
