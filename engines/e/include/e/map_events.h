// A map's events as its file lays them out.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Types of background events: 1 a sign read from below, 2 a hidden item.
enum : u16 { BG_EVENT_SIGN = 1, BG_EVENT_HIDDEN_ITEM = 2 };

struct BgEvent {
  u16 script;
  u16 type;
  s32 x;
  s32 z;
  s32 unused;
  u16 facing;
  u16 unused2;
};
static_assert(sizeof(BgEvent) == 20);

struct CoordEvent {
  u16 script;
  u16 x;
  u16 z;
  u16 width;
  u16 height;
  u16 unused;
  u16 value;
  u16 var;
};
static_assert(sizeof(CoordEvent) == 16);

} // namespace QZ_NS
