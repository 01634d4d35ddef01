// Engine M2's kit: the infrared menu's and the infrared matching screen's
// values the tests read back.
#pragma once
#include <cstdint>

namespace m2kit {

constexpr uint8_t kIrcYesTop = 120;  // the yes item: rows 120-144, columns 160-248; no below it
constexpr uint16_t kIrcMenuSaveFailedMsg = 29;
constexpr uint16_t kIrcMatchGgid = 0x0C21;
constexpr uint16_t kIrcMatchNetHeap = 90;
constexpr uint32_t kIrcMatchTimeout = 120;
constexpr uint16_t kIrcMatchWaitMsgBase = 50;
constexpr uint16_t kIrcMatchListFullMsg = 33;
constexpr uint16_t kIrcMatchMismatchMsg = 40;
constexpr uint16_t kIrcMatchQuitMsg = 25;
constexpr uint16_t kIrcMatchRegisteredMsg = 30;
constexpr uint16_t kIrcMatchNotRegisteredMsg = 31;

} // namespace m2kit
