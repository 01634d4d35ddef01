// Engine M2's kit: the values the negotiation's tests read back.
#pragma once
#include <cstdint>

namespace m2kit {

constexpr uint8_t kQxtNegoRowTop = 16;              // the first visible row's touch area starts here
constexpr uint16_t kQxtNegoFlaggedMorvane = 25;     // message file 101: the name a flagged partner gets
constexpr uint16_t kQxtNegoFlaggedLunvane = 24;

} // namespace m2kit
