// The stage's lights, set, particle effects and props: four small systems
// the acting process creates, updates, draws and deletes, and the script
// commands drive.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct StaActingWork;
struct BillboardActorScene;
struct ClActUnit;
struct ClActor;
struct Particle;
struct SPLEmitter;
struct QJL_G3DRes;
struct QJL_G3DMdl;
struct QJL_G3DAnm;
struct QJL_G3DActor;

enum : u32 {
  STA_ACT_LIGHT_SLOTS = 4,
  STA_ACT_EFFECT_SLOTS = 8,
  STA_ACT_OBJ_SLOTS = 5,
  STA_ACT_EMITTERS = 4,
  STA_ACT_PARTICLE_WORK = 0x9000,
  STA_ACT_SET_ANIMES = 3,
};

struct StaActLightSlot {
  u32 inUse;
  u16 colour;
  u16 colourValue;
  VEC_Vec position;
  s32 elemB[2];
  ClActor *sprite;
};

struct StaActLightSys {
  u16 heapId;
  StaActingWork *acting;
  StaActLightSlot lights[STA_ACT_LIGHT_SLOTS];
  u32 followActive;
  ClActor *followSprite;
  ClActUnit *unit;
  s32 palette;
  s32 chars;
  s32 cells;
};

struct StaActBgSys {
  u16 heapId;
  StaActingWork *acting;
  u16 scrollOffset;
  QJL_G3DRes *modelRes;
  QJL_G3DRes *animeRes[STA_ACT_SET_ANIMES];
  QJL_G3DMdl *model;
  QJL_G3DAnm *animes[STA_ACT_SET_ANIMES];
  QJL_G3DActor *actor;
};

struct StaActEmitter {
  SPLEmitter *emitter;
  VEC_Vec position;
};

struct StaActEffectSlot {
  u32 inUse;
  void *work;
  Particle *particle;
  StaActEmitter emitters[STA_ACT_EMITTERS];
};

struct StaActEffectSys {
  u16 heapId;
  StaActEffectSlot slots[STA_ACT_EFFECT_SLOTS];
};

struct StaActObjSys;

struct StaActObjSlot {
  StaActObjSys *owner;
  u32 inUse;
  u32 changed;
  VEC_Vec position;
  u32 material;
  s32 actor;
};

struct StaActObjSys {
  u16 heapId;
  u16 scrollOffset;
  BillboardActorScene *scene;
  StaActObjSlot objs[STA_ACT_OBJ_SLOTS];
};

StaActLightSys *StaActLight_InitSystem(HeapID heap, StaActingWork *acting);
void StaActLight_TermSystem(StaActLightSys *sys);
StaActLightSlot *StaActLight_AddLight(StaActLightSys *sys, u32 kind);
void StaActLight_DelLight(StaActLightSys *sys, StaActLightSlot *light);
void StaActLight_SetPosition(StaActLightSlot *light, const VEC_Vec *pos);
void StaActLight_GetPosition(const StaActLightSlot *light, VEC_Vec *out);
void StaActLight_SetColor(StaActLightSlot *light, u16 colour, u16 value);
void StaActLight_SetElemB(StaActLightSlot *light, s32 a, s32 b);
void StaActLight_UpdateSystem(StaActLightSys *sys);
void StaActLight_DrawSystem(StaActLightSys *sys);

StaActBgSys *StaActBg_InitSystem(HeapID heap, StaActingWork *acting);
void StaActBg_TermSystem(StaActBgSys *sys);
u32 StaActBg_LoadBg(StaActBgSys *sys, u8 baseProgram);
void StaActBg_UpdateSystem(StaActBgSys *sys);
void StaActBg_DrawSystem(StaActBgSys *sys);
void StaActBg_SetScrollOffset(StaActBgSys *sys, u16 offset);

StaActEffectSys *StaActEffect_InitSystem(HeapID heap);
void StaActEffect_TermSystem(StaActEffectSys *sys);
StaActEffectSlot *StaActEffect_AddEffect(StaActEffectSys *sys, u32 resource);
void StaActEffect_DelEffect(StaActEffectSys *sys, StaActEffectSlot *slot);
void StaActEffect_CreateEmitter(StaActEffectSlot *slot, u32 n, const VEC_Vec *pos);
void StaActEffect_DeleteEmitter(StaActEffectSlot *slot, u32 n);
void StaActEffect_SetPosition(StaActEffectSlot *slot, u32 n, const VEC_Vec *pos);
void StaActEffect_UpdateSystem(StaActEffectSys *sys);
void StaActEffect_DrawSystem(StaActEffectSys *sys);

StaActObjSys *StaActObj_InitSystem(HeapID heap, BillboardActorScene *scene);
void StaActObj_TermSystem(StaActObjSys *sys);
StaActObjSlot *StaActObj_AddObj(StaActObjSys *sys, u32 resource);
void StaActObj_DelObj(StaActObjSys *sys, StaActObjSlot *obj);
void StaActObj_SetPosition(StaActObjSlot *obj, const VEC_Vec *pos);
void StaActObj_GetPosition(const StaActObjSlot *obj, VEC_Vec *out);
void StaActObj_SetShowFlg(StaActObjSlot *obj, u32 show);
void StaActObj_SetScrollOffset(StaActObjSys *sys, u16 offset);
void StaActObj_UpdateSystem(StaActObjSys *sys);

} // namespace QZ_NS
