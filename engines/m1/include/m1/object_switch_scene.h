// A zone's scene of objects the scripts drive: nine set to a state at once,
// and one-shot objects played once and remembered in the gimmick user data.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GSYS;

enum : u32 {
  OBJECT_SWITCH_GIMMICK = 4,
  OBJECT_SWITCH_WORK_KEY = 1,
  OBJECT_SWITCH_SET_OBJECTS = 9,
  OBJECT_SWITCH_ONE_SHOTS = 4,
  OBJECT_SWITCH_FIRST_ONE_SHOT = 9,
  OBJECT_SWITCH_RESTORED = 3,
  OBJECT_SWITCH_ACTORS = 12,
};

struct ObjectSwitchSceneWork {
  u8 setIndex;
  u8 playIndex;
  u8 setValue;
};

void ObjectSwitchScene_Init(Field *field);
void ObjectSwitchScene_End(Field *field);
void ObjectSwitchScene_Update(Field *field);
GameEvent *ObjectSwitchScene_SetObject(GSYS *gsys, u32 index, u32 value);
GameEvent *ObjectSwitchScene_PlayObject(GSYS *gsys, u32 index);

}  // namespace QZ_NS
