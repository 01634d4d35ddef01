// The touch bar: a band at the bottom of the lower screen with a row of
// icon sprites, press and toggle icons, reported when touched and again
// when their press animation has ended.
#pragma once
#include "base/qz_types.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

// The type is signed because TOUCHBAR_NONE is -1; ids and touch results are s32 to match. Held in
// a u32, -1 would read as 4294967295.
enum : s32 {
  TOUCHBAR_BUILTIN_COUNT = 7,
  TOUCHBAR_NONE = -1,
  TOUCHBAR_PRESS = 0,
  TOUCHBAR_TOGGLE = 1,
};
enum : u32 { TOUCHBAR_IDLE = 0, TOUCHBAR_TOUCHED = 1, TOUCHBAR_ANIMATING = 2, TOUCHBAR_DECIDED = 3 };

// The fields before key end at byte 22, so two bytes of padding bring key to 24 and the size to
// 32.
struct TouchBarItem {
  s32 id;
  s16 x, y;
  u16 charRes, paletteRes, cellRes;
  u16 seqNormal, seqInactive, seqPressed, seqOn;
  s32 key;
  s32 se;
};
static_assert(sizeof(TouchBarItem) == 32, "touch bar item");

// A built-in icon kind as the edition's data gives it.
struct TouchBarIconKind {
  u16 seqNormal, seqInactive, seqPressed, seqOn;
  // Narrower than the s32 se of TouchBarItem: 0xFFFF copied across arrives as 65535, not as -1.
  u16 se;
  u16 unused;
  s32 key;
  s32 behaviour;
};
static_assert(sizeof(TouchBarIconKind) == 20, "built-in icon row");

struct TouchBarSetup {
  // The pointer carries no length, so itemCount must match the records it leads to.
  const TouchBarItem *items;
  u32 itemCount;
  ClActUnit *unit;
  u32 bgFrame;
  u8 bgPalette;
  u32 objPalette;
  u32 mappingMode;
  u32 noBand;
};

struct TouchBarIcon;
typedef void (*TouchBarIconFn)(TouchBarIcon *icon);
typedef void (*TouchBarIconActiveFn)(TouchBarIcon *icon, BOOL active);

struct TouchBarIcon {
  ClActor *actor;
  s32 active;
  u16 current;
  TouchBarIconFn onTouch;
  TouchBarIconActiveFn setActive;
  s32 behaviour;
  // Held by value, so a change to this icon's key or sound leaves the setup's array as it was.
  TouchBarItem item;
};

struct TouchBar {
  s32 touched;
  u32 iconCount;
  u32 state;
  s32 paletteRes, charRes, cellRes;
  u32 bgFrame;
  u32 bandChars;
  TouchBarIcon *icons;
};

TouchBar *TouchBar_Create(const TouchBarSetup *setup, HeapID heapId);
void TouchBar_Free(TouchBar *bar);
void TouchBar_Main(TouchBar *bar);
s32 TouchBar_GetTouched(const TouchBar *bar);
// Kept apart from the touched query because TOUCHBAR_ANIMATING lies between the two states: a
// screen that leaves on the touch alone cuts the press animation short.
s32 TouchBar_GetDecided(const TouchBar *bar);
BOOL TouchBar_IsTouching(const TouchBar *bar);
void TouchBar_Reset(TouchBar *bar, s32 id);
void TouchBar_SetActive(TouchBar *bar, BOOL active);
void TouchBar_SetVisible(TouchBar *bar, BOOL shown);
void TouchBar_SetBgPriority(TouchBar *bar, u32 priority);
void TouchBar_SetPriority(TouchBar *bar, u8 priority);
void TouchBar_SetIconActive(TouchBar *bar, s32 id, BOOL active);
void TouchBar_SetIconVisible(TouchBar *bar, s32 id, BOOL shown);
void TouchBar_SetIconSe(TouchBar *bar, s32 id, s32 se);
void TouchBar_SetIconKey(TouchBar *bar, s32 id, s32 key);
void TouchBar_SetIconBgPriority(TouchBar *bar, s32 id, u32 priority);
void TouchBar_SetIconPressed(TouchBar *bar, s32 id, BOOL pressed);
BOOL TouchBar_IsIconPressed(const TouchBar *bar, s32 id);

} // namespace QZ_NS
