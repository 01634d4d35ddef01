#pragma once

#include "base/qz_types.h"

namespace QZ_NS {

struct FieldMoveContext;

// What a field move's check answers; the party menu shows its own text
// for every refusal.
enum FieldMoveCheckResult : u32 {
  FIELD_MOVE_USABLE = 0,
  FIELD_MOVE_NOT_HERE = 1,
  FIELD_MOVE_NO_BADGE = 2,
  FIELD_MOVE_PARTNER = 3,
  FIELD_MOVE_SURFING = 4,
};

typedef u32 (*FieldMoveCheck)(const FieldMoveContext *context);

u32 FieldMoves_CheckCut(const FieldMoveContext *context);
u32 FieldMoves_CheckFly(const FieldMoveContext *context);
u32 FieldMoves_CheckSurf(const FieldMoveContext *context);
u32 FieldMoves_CheckStrength(const FieldMoveContext *context);
u32 FieldMoves_CheckDefog(const FieldMoveContext *context);
u32 FieldMoves_CheckRockSmash(const FieldMoveContext *context);
u32 FieldMoves_CheckWaterfall(const FieldMoveContext *context);
u32 FieldMoves_CheckRockClimb(const FieldMoveContext *context);
u32 FieldMoves_CheckFlash(const FieldMoveContext *context);
u32 FieldMoves_CheckTeleport(const FieldMoveContext *context);
u32 FieldMoves_CheckDig(const FieldMoveContext *context);
u32 FieldMoves_CheckSweetScent(const FieldMoveContext *context);
u32 FieldMoves_CheckChatter(const FieldMoveContext *context);

}  // namespace QZ_NS
