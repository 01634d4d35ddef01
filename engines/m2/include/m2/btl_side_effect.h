// Side effects: what protects or harms one side of the battle (screens,
// guards, speed changes, entry hazards), with their layers and turns, and
// the flag sets that name several of them at once.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleEventItem;
struct BtlServerFlow;

enum : u32 {
  SIDE_REFLECT = 0,
  SIDE_LIGHT_SCREEN = 1,
  SIDE_SAFEGUARD = 2,
  SIDE_MIST = 3,
  SIDE_TAILWIND = 4,
  SIDE_LUCKY_CHANT = 5,
  SIDE_SPIKES = 6,
  SIDE_TOXIC_SPIKES = 7,
  SIDE_STEALTH_ROCK = 8,
  SIDE_WIDE_GUARD = 9,
  SIDE_QUICK_GUARD = 10,
  SIDE_RAINBOW = 11,
  SIDE_SEA_OF_FIRE = 12,
  SIDE_SWAMP = 13,
  BTL_SIDE_EFFECTS = 14,
  BTL_SIDES = 2,
};

typedef void (*SideEffectEndFunc)(u32 side, u32 kind, BtlServerFlow *flow);

void SideEffectsInit(void);
// The effect's factor, none when the side or effect is past its table or it
// is up at its most layers.
BattleEventItem *SideEffectEventAdd(u32 side, u32 effect, u32 condition);
u32 GetSideEffectLayers(u32 side, u32 effect);
BOOL IsSideEffectSet(u32 side, u32 effect);
BOOL ServerDisplay_RemoveSideEffect(u32 side, u32 effect);
void SideEffectsEndTurn(SideEffectEndFunc callback, BtlServerFlow *flow);
u32 GetSideEffectLayersOfItem(const BattleEventItem *factor, u32 side);

// A flag set: byte 0 its length, then one bit per id.
void BattleHandler_InitFlags(u8 *buffer, u32 length);
void BattleHandler_SetFlag(u8 *buffer, u32 id);

} // namespace QZ_NS
