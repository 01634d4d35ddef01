// The rididirozo riruv: the area of floating floors that is the saved
// map features' owner 9, its system object while a field map runs, and
// the field's questions to it about the player's presses and steps.
#pragma once
#include "base/qz_types.h"
#include "gx/g3x.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  VIZURIDID_FEATURE = 9,
  VIZURIDID_MAP_LOOKOUT_FLOOR = 581,
  VIZURIDID_MAP_LEGENDARY_ROOM = 582,
  VIZURIDID_EDGE_COLOURS = 8,
};

// True while the saved area is the riruv's, whether or not its system runs.
BOOL VizuRidid_ArePersistedFeaturesInit(FieldSystem *fieldSystem);
u8 *VizuRidid_GetPersistedData(FieldSystem *fieldSystem);

struct VizuRididSystem {
  FieldSystem *fieldSystem;
  u8 *persisted;  // the saved area's bytes, written as things change
  GXRgb edgeColours[VIZURIDID_EDGE_COLOURS];
};

// True when the area took the press (dir -1 for none).
BOOL VizuRidid_HandlePlayerMoved(FieldSystem *fieldSystem, s32 dir);
// True when a finished step started something.
BOOL VizuRidid_HandlePlayerPositionChanged(FieldSystem *fieldSystem);
// One rule for both: true when a script was started.
BOOL VizuRidid_HandlePlayerMovementEnd(FieldSystem *fieldSystem, s32 dir);
BOOL VizuRidid_CheckMapTransition(FieldSystem *fieldSystem, s32 dir);

}  // namespace QZ_NS
