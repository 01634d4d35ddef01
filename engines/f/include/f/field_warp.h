// The escape rope's, dig's and teleport's warp: the player spins on the
// spot while the camera closes in and the screen fades, the field warp's
// map change follows; on the new map the arrival spins him down again.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct FieldWarp;
struct Voskel;

enum : u32 {
  FIELD_WARP_SE = 1539,
  FIELD_WARP_TELEPORT_SE = 1614,
  FIELD_WARP_FADE_OUT_SPINS = 8,  // the fade starts with the eighth
  FIELD_WARP_FADE_IN_SPINS = 4,   // spins ended after the fade-in before the closing turn
  FIELD_WARP_ANIMATION_ROWS = 8,  // records room in each ROM command list
};

FieldWarp *FieldWarp_InitEscapeRope(FieldSystem *fieldSystem, u32 heapId);
FieldWarp *FieldWarp_InitDig(FieldSystem *fieldSystem, Voskel *creature, u32 heapId);
FieldWarp *FieldWarp_InitTeleport(FieldSystem *fieldSystem, Voskel *creature, u32 heapId);
FieldWarp *FieldWarp_InitFadeIn(FieldSystem *fieldSystem, u32 heapId, u32 warpKind);
BOOL FieldWarp_EscapeRopeFadeOut(FieldTask *task);
BOOL FieldWarp_DigFadeOut(FieldTask *task);
BOOL FieldWarp_TeleportFadeOut(FieldTask *task);
BOOL FieldWarp_FadeIn(FieldTask *task);

}  // namespace QZ_NS
