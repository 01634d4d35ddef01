// Boarding a ship: the ship's prop sails out with the camera after it (a
// drawbridge rising at one harbour), then the voyage scene, and the field
// starts again at the destination.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;

enum : u32 { BOAT_LIGHTING_BYTES = 72 };

// The voyage scene's argument.
struct BoatTravelArgs {
  u8 departureKind;
  const void *lighting;
};

void FieldSystem_PlayBoatCutscene(FieldSystem *fieldSystem, u8 departureKind, u8 arrivalDirection, u16 mapHeader,
                                  u16 x, u16 z);
// Over the running task: the voyage scene, waited for.
void FieldSystem_PlayBoatTravelCutscene(FieldSystem *fieldSystem, u8 departureKind, const void *lighting);

BOOL FieldSystem_PlayBoatCutsceneStep(FieldTask *task);
BOOL FieldTask_PlayBoatTravelCutscene(FieldTask *task);

}  // namespace QZ_NS
