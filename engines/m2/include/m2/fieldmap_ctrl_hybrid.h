// The hybrid map controller: grid and rail movement in one zone, with the
// player switched between them at jump-start tiles.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/fieldmap.h"

namespace QZ_NS {

struct FieldPlayer;
struct RailLocation;

struct FieldmapCtrlHybridWork {
  u32 activeKind;  // grid, rail, or unset until the first mode set
  FieldPlayer *player;
  u32 forcedMove;  // the last rail frame was a forced move
};

void FieldmapCtrlHybrid_UpdateGrid(Field *field, FieldmapCtrlHybridWork *work);
void FieldmapCtrlHybrid_UpdateNogrid(Field *field, FieldmapCtrlHybridWork *work);
BOOL FieldmapCtrlHybrid_FindRailLocation(Field *field, FieldmapCtrlHybridWork *work, RailLocation *out, u32 dir);
BOOL FieldmapCtrlHybrid_FindGridPos(Field *field, FieldmapCtrlHybridWork *work, VEC_Vec *out, u32 dir);
void FieldmapCtrlHybrid_SwitchToNogrid(Field *field, FieldmapCtrlHybridWork *work, u32 dir, BOOL takeDir,
                                       const RailLocation *loc, u32 pressed, u32 held);
void FieldmapCtrlHybrid_SwitchToGrid(Field *field, FieldmapCtrlHybridWork *work, u32 dir, BOOL takeDir,
                                     const VEC_Vec *pos, u32 pressed, u32 held);
void FieldmapCtrlHybrid_SetMode(Field *field, FieldmapCtrlHybridWork *work, u32 kind, const VEC_Vec *pos,
                                const RailLocation *loc, u16 facing, u16 anim, u16 step);
void FieldmapCtrlHybrid_ReplacePlayer(FieldmapCtrlHybridWork *work, Field *field);

} // namespace QZ_NS
