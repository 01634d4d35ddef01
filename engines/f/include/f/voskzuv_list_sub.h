// The touch screen of the creature index's list: six buttons that act as
// their keys do and a wheel turned with the stylus that scrolls the list,
// coasting after the stylus is lifted.
#pragma once
#include "base/qz_types.h"

#include "f/touch_screen.h"

namespace QZ_NS {

struct Sprite;
struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvListMainData;
struct VoskzuvTextData;

enum : u32 {
  LIST_SUB_SEARCH = 0,
  LIST_SUB_SWITCH = 1,
  LIST_SUB_ENTRY = 2,
  LIST_SUB_FIRST = 3,
  LIST_SUB_LAST = 4,
  LIST_SUB_WHEEL = 5,
  LIST_SUB_BACK = 6,
  LIST_SUB_BUTTONS = 7,
};

enum : s32 {
  LIST_WHEEL_REST_GAIN = 1229,  // 0.3 in 20.12 fixed point
  LIST_WHEEL_MAX_GAIN = 4096,
  LIST_WHEEL_CENTRE_X = 248,
  LIST_WHEEL_CENTRE_Y = 104,
};

struct VoskzuvListSubData {
  s32 buttonState[LIST_SUB_BUTTONS];  // touch events of this frame, 4: none
  VoskzuvListMainData *listData;
  u32 *request;
  s32 heapId;
};

struct VoskzuvListWheel {
  TouchScreenActions *actions;
  VoskzuvListSubData *data;  // with this record, the touch callback's context
  TouchScreenHitTable hitTable[LIST_SUB_BUTTONS + 1];
  s32 speed;           // tenths of a pixel a frame along the wheel; negative: towards later entries
  s32 effectiveSpeed;  // taken off the list's step this frame
  s32 lastX;
  s32 lastY;
  s32 gain;  // wheel speed to picture rotation, 20.12
  s32 held;
};

// Sprites in the order search, switch, entry, first, last, back.
enum : u32 { LIST_SUB_SPRITES = 6, LIST_SUB_LABELS = 4 };

struct VoskzuvListSubDisplay {
  Sprite *buttons[LIST_SUB_SPRITES];
  VoskzuvTextData *labels[LIST_SUB_LABELS];  // search, switch, entry, back
  u16 angle;                                 // wheel rotation, 1/65536 of a turn
  u16 baseAngle;                             // at the end of the last key step
  SpriteResource *resources[4];
};

struct VoskzuvListSubParts {
  VoskzuvGraphicData *graphics;
};

}  // namespace QZ_NS
