// The wireless signal icon: one at a time, written straight into two
// object attribute entries of its screen every frame, with its pictures at
// the start of that screen's sprite characters and its colours in sprite
// palette 14.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u8 { WMICON_MAIN_ENGINE = 0, WMICON_UPPER = 1, WMICON_LOWER = 2 };
enum : u32 { WMICON_ENGINE_MAIN = 1, WMICON_ENGINE_SUB = 2 };

struct WmIcon {
  s32 level;  // 0-3
  s16 x, y;
  u8 variant;
  u8 screenChoice;
  u8 moved;
  u8 windowOn;
  u8 *oamTarget;  // the attribute memory written last
};

void WmIconFiles_Init(void);
u32 getWifiIconVarcIdxNum(void);
WmIcon *WmIcon_Create(s16 x, s16 y, u8 variant, HeapID heapId);
void WmIcon_Delete(void);
void WmIcon_SetStrength(s32 level);
void WmIcon_SetScreen(BOOL upper, HeapID heapId);
void WmIcon_SetPos(u16 x, u16 y);
void WmIcon_Show(void);
void WmIcon_Hide(void);
void WmIcon_Update(void);
u32 WmIcon_GetEngine(void);

} // namespace QZ_NS
