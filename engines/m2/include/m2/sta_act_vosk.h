// The stage's performers: the four dressed creatures with their props and
// shadows, moved by the scripts, and the item effects an item use plays.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"
#include "m2/musical_system.h"

namespace QZ_NS {

struct StaActingWork;
struct BillboardActorScene;
struct MusVoskDrawSys;
struct MusVoskDrawWork;
struct MusItemDrawSys;
struct MusItemDrawWork;
struct QJL_G3DRes;
struct StaActVoskSys;
struct StaActVoskWork;
struct StaActEffectSlot;

enum : u32 {
  STA_ACT_VOSKS = 4,
  STA_ACT_ITEM_EFFECT_KINDS = 5,
  STA_ACT_ITEM_SE_PLAYER = 2,
  STA_ACT_SHADOW_FILE = 29,
};

typedef BOOL (*StaActItemEffectFunc)(StaActVoskSys *sys, StaActVoskWork *vosk);

struct StaActVoskWork {
  StaActVoskSys *owner;
  u32 inUse;
  u32 changed;
  u32 front;
  u32 showItems;
  u32 fixed;
  u32 neverMirrored;
  VEC_Vec position;
  VEC_Vec scale;
  VEC_Vec offset;
  VEC_Vec pivotCorrection;
  u16 rotation;
  u32 idleAnime;
  u16 glanceCounter;
  u32 mirrored;
  MusVoskDrawWork *drawing;
  s32 shadow;
  QJL_G3DRes *itemTextures[MUSICAL_EQUIPS];
  MusItemDrawWork *items[MUSICAL_EQUIPS];
  MusicalEquip *equips[MUSICAL_EQUIPS];
  u32 itemAttached[MUSICAL_EQUIPS];
  u16 effectCount;
  u32 effectPos;
  FX_fx32 effectSpeed;
  StaActEffectSlot *effectSlot;
  StaActItemEffectFunc effectStep;
};

struct StaActVoskSys {
  u16 heapId;
  StaActingWork *acting;
  BillboardActorScene *scene;
  MusVoskDrawSys *voskDraw;
  MusItemDrawSys *itemDraw;
  StaActVoskWork vosks[STA_ACT_VOSKS];
  u16 scrollOffset;
  u32 shadowMaterial;
  u8 runningEffects;
};

StaActVoskSys *StaActVosk_InitSystem(HeapID heap, StaActingWork *acting, MusVoskDrawSys *voskDraw,
                                     MusItemDrawSys *itemDraw, BillboardActorScene *scene);
void StaActVosk_TermSystem(StaActVoskSys *sys);
StaActVoskWork *StaActVosk_CreateVosk(StaActVoskSys *sys, MusicalVoskParam *participant);
void StaActVosk_DeleteVosk(StaActVoskSys *sys, StaActVoskWork *vosk);
void StaActVosk_UpdateSystem(StaActVoskSys *sys);
void StaActVosk_UpdateSystem_Item(StaActVoskSys *sys);
void StaActVosk_DrawSystem(StaActVoskSys *sys);
void StaActVosk_GetPosition(const StaActVoskWork *vosk, VEC_Vec *out);
void StaActVosk_SetPosition(StaActVoskWork *vosk, const VEC_Vec *pos);
void StaActVosk_SetPositionOffset(StaActVoskWork *vosk, const VEC_Vec *offset);
void StaActVosk_SetRotate(StaActVoskWork *vosk, u16 angle);
void StaActVosk_SetFlip(StaActVoskWork *vosk, u32 flip);
void StaActVosk_SetFront(StaActVoskWork *vosk, u32 front);
void StaActVosk_SetShowItem(StaActVoskWork *vosk, u32 show);
void StaActVosk_SetShowFlg(StaActVoskWork *vosk, u32 visible);
u32 StaActVosk_GetShowFlg(const StaActVoskWork *vosk);
void StaActVosk_StartAnime(StaActVoskWork *vosk);
void StaActVosk_StopAnime(StaActVoskWork *vosk);
void StaActVosk_ChangeAnime(StaActVoskWork *vosk, u8 animation);
void StaActVosk_SetScrollOffset(StaActVoskSys *sys, u16 offset);
void StaActVosk_StartItemEffect(StaActVoskSys *sys, StaActVoskWork *vosk, u8 slot);
u32 StaActVosk_IsItemEffect(const StaActVoskWork *vosk);

} // namespace QZ_NS
