// The battle event variables: labelled slots on one 96-slot stack. The
// server opens a frame per event, sets the inputs and the answers' defaults
// with the rule each may be changed by, fires the event, reads back and
// closes; handlers see the innermost frame only.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  BTL_EVENTVAR_SLOTS = 96,
};

// A slot's rule.
enum : u8 {
  BTL_EVENTVAR_FREE = 0,
  BTL_EVENTVAR_REWRITE_ONCE = 1,
  BTL_EVENTVAR_REWRITTEN = 2,
  BTL_EVENTVAR_MUL = 3,
  BTL_EVENTVAR_CONST = 4,
};

// Multiplier limits the server gives (12-bit fixed point).
enum : s32 {
  BTL_EVENTVAR_RATIO_MIN = 410,
  BTL_EVENTVAR_RATIO_MIN_LOW = 41,
  BTL_EVENTVAR_RATIO_MAX = 131072,
  BTL_EVENTVAR_POWER_RATIO_MAX = 2097152,
};

struct BattleEventVarStack {
  u32 stackPointer;
  u16 label[BTL_EVENTVAR_SLOTS];
  s64 value[BTL_EVENTVAR_SLOTS];
  s32 upperLimit[BTL_EVENTVAR_SLOTS];
  s32 lowerLimit[BTL_EVENTVAR_SLOTS];
  u8 attribute[BTL_EVENTVAR_SLOTS];
};

void BattleEventVar_Init(void);
void BattleEventVar_CheckReset(void);
void BattleEventVar_Push(u32 line);
void BattleEventVar_Pop(u32 line);
void BattleEventVar_SetValue(u16 label, s64 value);
void BattleEventVar_SetConstValue(u16 label, s64 value);
void BattleEventVar_SetRewriteOnceValue(u16 label, s64 value);
void BattleEventVar_SetMulValue(u16 label, s64 value, s32 lower, s32 upper);
BOOL BattleEventVar_RewriteValue(u16 label, s64 value);
void BattleEventVar_MulValue(u16 label, s32 factor);
s64 BattleEventVar_GetValue(u16 label);
BOOL BattleEventVar_GetValueIfExist(u16 label, s32 *out);

} // namespace QZ_NS
