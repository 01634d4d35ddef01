// The battle events' variables: numbered slots on one 96-slot stack that
// every event shares. A raising function pushes a frame, sets its event's
// variables with the access each allows, raises the event, reads back and
// pops; a handler sees only the frame of the event it serves.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  BTL_EVENTVAR_SLOTS = 96,
  BTL_EVENTVAR_MARKER_LAST = 94,  // a frame's marker goes no higher
};

// A slot's access.
enum : u8 {
  EVENTVAR_PLAIN = 0,
  EVENTVAR_ONCE = 1,
  EVENTVAR_ONCE_USED = 2,
  EVENTVAR_MUL = 3,
  EVENTVAR_CONST = 4,
};

void BattleEventVar_Init(void);
void BattleEventVar_CheckReset(void);
void BattleEventVar_Push(void);
void BattleEventVar_Pop(void);
void BattleEventVar_SetValue(u32 id, s32 value);
void BattleEventVar_SetConstValue(u32 id, s32 value);
void BattleEventVar_SetRewriteOnceValue(u32 id, s32 value);
void BattleEventVar_SetMulValue(u32 id, s32 value, s32 minimum, s32 maximum);
BOOL BattleEventVar_RewriteValue(u32 id, s32 value);
void BattleEventVar_MulValue(u32 id, s32 ratio);
s32 BattleEventVar_GetValue(u32 id);
BOOL BattleEventVar_GetValueIfExist(u32 id, s32 *out);

} // namespace QZ_NS
