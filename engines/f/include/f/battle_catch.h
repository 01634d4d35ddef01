// The catch task's formula: how often a thrown ball shakes.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

// 0-3, the shakes before the defender breaks out, or 4 when it is caught.
u32 BattleScript_CalcCatchShakes(BattleSystem *sys, BattleContext *ctx);

// The catch task's state while a newly caught species' index entry waits
// for A or a tap.
enum : u32 { BATTLE_CATCH_STATE_ENTRY_SHOWN = 13 };

}  // namespace QZ_NS
