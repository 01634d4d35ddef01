// The scripted radio behind the wireless manager's wrapped requests in this
// program (net_wireless_test.cpp defines them): each taken request's result
// waits until RunRadio, and a scan hears the descriptions in `parents`.
#pragma once
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "m2/wih.h"
#include "romfix/romfix.h"
#include "wm/wm.h"

namespace net_wireless_test {

struct Answer {
  u16 code = 0;
  s32 state = -1;  // a state code to report instead of the usual one
};
struct Radio {
  std::deque<std::pair<WMCallbackFunc, std::vector<u8>>> pending;
  std::map<u16, Answer> answer;
  std::vector<u16> asked;
  std::vector<romfix::Bytes> parents;  // what a scan hears
  u8 scanBuf[QZ_NS::WH_SCAN_BUF_SIZE];
  u16 refuse = 0xFFFF;  // this request is refused
  std::vector<u8> parentInfo;  // the beacon handed to the parent's set-up
  std::vector<u8> gameInfo;    // the last beacon update of a running parent
  WMCallbackFunc parentNotices = nullptr;  // where a running parent hears of its children
};
extern Radio gRadio;

// Answers the requests taken so far (and those their answers make).
void RunRadio();

} // namespace net_wireless_test
