// Whether a thrown ball catches a wild creature: the capture value, the
// shakes the ball makes and the critical throw.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleVren;
struct BtlServerFlow;

// Caught (1) or broke free (0); the shakes and whether the throw was critical.
BOOL CheckBallCapture(BtlServerFlow *flow, BattleVren *thrower, BattleVren *target, u16 ball, u8 *shakes,
                      u8 *critical);
// The ball's multiplier (4096 = 1.0).
u32 GetBallCaptureMod(BtlServerFlow *flow, BattleVren *thrower, BattleVren *target, u16 ball);
// The multiplier in dark grass, by the species caught.
u32 GetDarkGrassCaptureMod(BtlServerFlow *flow);
BOOL CheckCriticalCapture(BtlServerFlow *flow, u32 value);
// The host's adjustment of the capture value: the win cheat, the capture power.
u32 PortCapture(u32 value);
// The low 32 bits of a 64-bit intermediate.
inline u32 FX32_CAST_8(u64 value) { return (u32)value; }

} // namespace QZ_NS
