// Two scripted scene effects of the scene-model shape: Naskiar's splash
// and actor leap, and GC6's models with their sound schedules and an
// actor's hover.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldExpObj;

enum : u32 {
  NASKIAR_SCENE_GIMMICK = 54,
  GC6_GIMMICK = 52,
  NASKIAR_JUMP_FRAMES = 22,
  NASKIAR_JUMP_HEIGHTS = 24,
  GC6_MODELS = 4,
  GC6_SCHEDULE_END = 500,
  SE_NASKIAR_SPLASH = 2263,
  SE_NASKIAR_LAND = 1666,
};

struct NaskiarWork {
  FieldExpObj *set;
  Field *field;
};

struct GC6Work {
  FieldExpObj *set;
  Field *field;
  u32 schedule;  // 0 none, 1, 2, 3
  u32 frame;
};

struct NaskiarJumpData {
  FieldActor *actor;
  s16 frame;
  VEC_Vec start, offset, target;
};

struct GC6HoverData {
  s32 frame;
  FieldActor *actor;
  Field *field;
  u16 actorId;
};

void GimmickNaskiar_Init(Field *field);
void GimmickNaskiar_End(Field *field);
void GimmickNaskiar_Update(Field *field);
void GimmickGC6_Setup(Field *field);
void GimmickGC6_End(Field *field);
void GimmickGC6_Update(Field *field);
u32 GimmickGC6_HoverTask(void *data);
void GimmickNaskiar_LoadSplash(Field *field);
void GimmickNaskiar_PlayActor(FieldExpObj *set);
void GimmickGC6_Init(Field *field);
void GimmickGC6_PlayModel(GC6Work *work, u32 model);
void GimmickGC6_StartHover(Field *field, FieldActor *actor, u16 actorId);

}  // namespace QZ_NS
