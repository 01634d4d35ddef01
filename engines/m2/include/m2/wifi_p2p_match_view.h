// The Wi-Fi club's screens: the room's people, the friend list, the info bar,
// the message windows and dialogs.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct WifiP2PMatchView {
  u32 unused;
};

}  // namespace QZ_NS
