// The contest effect of a move: its appeal points and its messages, for the
// summary screen and the contest applications. An effect past the table
// raises the assertion and reads as the first row.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

constexpr u32 CONTEST_EFFECT_COUNT = 24;

// The appeal points the effect earns.
u8 sub_02095734(u32 effect);
// The two lines of the effect's description in the contest messages.
void Contest_LoadTwoLineContestEffectMessages(u32 effect, u16 *firstMessage, u16 *secondMessage);
// The message and value of selector 1-4's entry; any other selector reads
// entry 0.
void Contest_GetEffectMessageForType(u32 effect, u32 selector, u16 *message, u8 *value);
// The effect's description in the summary screen's contest message bank.
u32 sub_0209577C(u32 effect);

}  // namespace QZ_NS
