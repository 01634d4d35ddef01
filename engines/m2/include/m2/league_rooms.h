// The league's elite rooms and the champion room: zone gimmicks of placed
// scene models whose looks two saved words rebuild after a battle or a
// continued save. The rooms' script operations are in
// field_gimmick_league.h.
#pragma once
#include "base/qz_types.h"
#include "m2/gimmick_scene_models.h"

namespace QZ_NS {

struct Field;

enum : u32 {
  KIABRIA_GIMMICK = 39,
  BRYSLYZUL_GIMMICK = 40,
  DORVEK_GIMMICK = 41,
  KRYBRERN_GIMMICK = 42,
  CHAMPION_GIMMICK = 46,


  KIABRIA_MODELS = 10,
  KIABRIA_TASK_SLOTS = 5,
  BRYSLYZUL_MODELS = 7,
  BRYSLYZUL_GROUPS = 2,
  DORVEK_MODELS = 4,
  DORVEK_PLATFORM = 2,
  KRYBRERN_MODELS = 6,
  CHAMPION_MODELS = 5,
  CHAMPION_CAMERA_DEFAULTS = 43,
};

// The platform's heights, up and down.
constexpr FX_fx32 DORVEK_PLATFORM_UP = 0x160000;
constexpr FX_fx32 DORVEK_PLATFORM_DOWN = 0xC0000;

struct KiabriaModelTask {
  FieldExpObj *set;
  Field *field;
  u16 index;
};

struct KiabriaWork {
  GimmickSceneHead head;
  KiabriaModelTask tasks[KIABRIA_TASK_SLOTS];
  u32 fogSuppress;
};

struct BryslyzulPlayback {
  FieldExpObj *set;
  u8 playing;
  u32 group;
};

struct BryslyzulWork {
  GimmickSceneHead head;
  BryslyzulPlayback playback;
};

struct DorvekWork {
  GimmickSceneHead head;
};

struct KrybrernWork {
  GimmickSceneHead head;
};

struct ChampionWork {
  GimmickSceneHead head;
};

void GimmickKiabria_Setup(Field *field);
void GimmickKiabria_End(Field *field);
void GimmickKiabria_Update(Field *field);
void GimmickBryslyzul_Setup(Field *field);
void GimmickBryslyzul_End(Field *field);
void GimmickBryslyzul_Update(Field *field);
void DorvekRoom_Init(Field *field);
void DorvekRoom_End(Field *field);
void DorvekRoom_Update(Field *field);
void GimmickKrybrern_Setup(Field *field);
void GimmickKrybrern_End(Field *field);
void GimmickKrybrern_Update(Field *field);
void GimmickChampion_Setup(Field *field);
void GimmickChampion_End(Field *field);
void GimmickChampion_Update(Field *field);

// The shake tasks' callbacks, one per room.
u32 DorvekRoom_CameraShakeTask(void *data);
u32 GimmickChampion_ShakeTask(void *data);

}  // namespace QZ_NS
