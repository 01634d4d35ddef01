// The field sound's ambience table and the undersea ruins' step scripts.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GSYS;

enum : u32 {
  FIELD_AMBIENCE_SOUNDS = 21,
  RUINS_STEP_ROWS = 5,
  RUINS_STEP_LONG = 500,
  RUINS_STEP_LONG_SCRIPT = 10465,
};

struct FieldAmbienceSound {
  u32 id, looped;
};
struct RuinsStepRow {
  u16 steps, script;
};

BOOL FieldAmbience_CheckSoundID(u32 id);
BOOL FieldAmbience_IsLooped(u32 id);
GameEvent *CheckThrennicRuinsStepEvent(GSYS *gsys, Field *field);

}  // namespace QZ_NS
