// The map controller of maps with both a tile grid and rails: one of the
// player's two controllers is active, and a push from a switch tile into a
// blocking one moves him from one to the other.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_rail.h"

namespace QZ_NS {

struct Field;
struct FieldPlayer;
struct FldActor;

enum : u32 { HYBRID_GRID = 0, HYBRID_RAIL = 1, HYBRID_NEITHER = 2 };

struct FieldmapCtrlHybridWork {
  u32 mode;
  FieldPlayer *player;
  u32 forcedMove;  // in rail mode: the player's forced move seen last frame
};

u32 FieldmapCtrlHybrid_GetActiveTypeID(FieldmapCtrlHybridWork *work);
void FieldmapCtrlHybrid_ReplacePlayer(FieldmapCtrlHybridWork *work, Field *field);
void FieldmapCtrlHybrid_UpdateGrid(Field *field, FieldmapCtrlHybridWork *work);
void FieldmapCtrlHybrid_UpdateNogrid(Field *field, FieldmapCtrlHybridWork *work);
BOOL FieldmapCtrlHybrid_FindRailLocation(Field *field, FieldmapCtrlHybridWork *work, RailLocation *out, u32 dir);
BOOL FieldmapCtrlHybrid_FindGridPos(Field *field, FieldmapCtrlHybridWork *work, VEC_Vec *out, u32 dir);
void FieldmapCtrlHybrid_SwitchToNogrid(Field *field, FieldmapCtrlHybridWork *work, u32 dir, BOOL given,
                                       const RailLocation *loc, u32 pressed, u32 held);
void FieldmapCtrlHybrid_SwitchToGrid(Field *field, FieldmapCtrlHybridWork *work, u32 dir, BOOL given,
                                     const VEC_Vec *pos, u32 pressed, u32 held);
void FieldmapCtrlHybrid_SetMode(Field *field, FieldmapCtrlHybridWork *work, u32 mode, const VEC_Vec *pos,
                                const RailLocation *loc, u32 dir, u16 anim, u16 step);

// The player billboard's animation and step, kept across a switch.
void RailActorAnim_GetBillboardActorAnime(FldActor *actor, u16 *anim, u16 *step);
void RailActorAnim_SetBillboardActorAnime(FldActor *actor, u16 anim, u16 step);

}  // namespace QZ_NS
