// Test frames of keys and touch: the key registers (active-low) and the
// touch panel's sample, as the input layer reads them.
#pragma once
#include "hw/sim_hw.h"
#include "tp/tp.h"

#include "m2/key.h"

namespace m2test {

inline void HoldKeys(u32 keys) {
  SIM_Write<u16>(s_ioreg9, 0x130, (u16)(~keys & 0x3FF));
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)(0x7C00 & ~(keys & 0xC00)));
}

// The finger at (x, y), or lifted when x is negative.
inline void TouchAt(int x, int y) { s_tpData = {(u16)(x < 0 ? 0 : x), (u16)(y < 0 ? 0 : y), (u16)(x >= 0), 0}; }

// The input layer on heap 0 with nothing held and no finger down.
inline QZ_NS::QJL_HID *QuietInput() {
  HoldKeys(0);
  TouchAt(-1, 0);
  return QZ_NS::QJL_HIDInit(0, 0);
}

} // namespace m2test
