// The Wi-Fi club's room: a small top-down map of the player and his friends.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct WIFI_MCR_SYS {
  u32 initFlag;
};

}  // namespace QZ_NS
