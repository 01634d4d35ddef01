// The description page of an open creature index entry (its upper screen):
// the record the entry's frame and the page's touch screen write.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VoskzuvScreen;
struct VoskzuvSortData;

// How the description leaves and enters: slide and fade, fade, slide.
enum : s32 { INFO_SLIDE_AND_FADE = 0, INFO_FADE = 1, INFO_SLIDE = 2 };

struct InfoMainData {
  VoskzuvSortData *sortData;
  s32 targetX;
  s32 targetY;
  VoskzuvScreen *entryScreen;
  s32 animationMode;
  s32 entryOffset;
  s32 playCry;
};

}  // namespace QZ_NS
