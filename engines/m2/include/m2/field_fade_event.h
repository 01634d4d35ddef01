// The field fade event: the overworld to or from black or white around a
// scene change, started by the scripts' fade commands.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameEvent;

enum : u32 {
  FIELD_FADE_OUT_BLACK = 0,
  FIELD_FADE_IN_BLACK = 1,
  FIELD_FADE_OUT_WHITE = 2,
  FIELD_FADE_IN_WHITE = 3,
  FIELD_FADE_LONG = 1,  // any other variant is the short one
};

// Planes the fade darkens: all but layer 1, whose text stays readable.
enum : u32 { FIELD_FADE_PLANES = 0x3D, FIELD_FADE_ALL_PLANES = 0x3F };

struct FieldFadeEventWork {
  Field *field;
  u32 type;
  u32 variant;
};

BOOL FieldFadeEvent_Callback(GameEvent *event, int *step, void *work);

} // namespace QZ_NS
