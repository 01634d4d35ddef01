// The grid actors' movement process: height and tile refresh, the movement
// code or the pending commands, and the ground effects started when a step
// or a jump begins or ends.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_effects.h"
#include "m1/fldeff_actor.h"
#include "m1/fldeff_oneshot.h"
#include "m1/fldeff_surf.h"
#include "m1/fldeff_btrain.h"

namespace QZ_NS {

struct FieldEffects;
struct FieldTerrainEffectTCB;

struct ActorTerrainEffectParam {
  s32 prevAttr, curAttr;
  u16 prevClass, curClass;
  u16 prevFlags, curFlags;
  NPCMdlInfo *mdlInfo;
  FieldEffects *effects;
  u8 season;
};

enum : u32 {
  NPC_MDL_HAS_SHADOW = 4,
  NPC_MDL_FOOTPRINT = 5,
  NPC_MDL_HAS_REFLECTION = 6,
  MOVE_CODE_HIDE_FIRST = 51,
  MOVE_CODE_HIDE_LAST = 54,
};

BOOL FldAct_RecalcHeightIfError(FldActor *actor);
BOOL FldAct_CacheTerrainIfError(FldActor *actor);
void FldAct_ProcPendingMoveStart(FldActor *actor);
BOOL FldAct_CanRunMoveProc(FldActor *actor);
void FldAct_ProcMoveStartEffects(FldActor *actor);
void FldAct_ProcMoveEndEffects(FldActor *actor);
void FldAct_StopAcmdWalkCodes(FldActor *actor);
BOOL FldAct_CacheTerrainInfo(FldActor *actor);
void ActorTerrainEffect_InitParam(FldActor *actor, ActorTerrainEffectParam *param);
void ActorTerrainEffect_ApplyOnSet(FldActor *actor);
void ActorTerrainEffect_ApplyJumpBegin(FldActor *actor);
void ActorTerrainEffect_ApplyAll(FldActor *actor);
void ActorTerrainEffect_ApplyJumpEnd(FldActor *actor);
void ActorTerrainEffect_ApplyMoveEnd(FldActor *actor);
u32 ActorTerrainEffect_GetGrassKind(u32 tileClass, u32 season);
BOOL ActorTerrainEffect_IsShadowEnabled(FldActor *actor, const ActorTerrainEffectParam *param);
BOOL ActorTerrainEffect_IsShadowTile(const ActorTerrainEffectParam *param);

// Neighbours the effects call.
void FieldActorMovecode_InitEventTypeProcThunk(FldActor *actor);
BOOL FieldActorMovecode_UpdateEventTypeProc(FldActor *actor);

// The sinking offset on deep sand, from the ROM.
extern VEC_Vec DEEP_SAND_OFFSET;
extern char actor_terrain_effect_sFileName[32];

}  // namespace QZ_NS
