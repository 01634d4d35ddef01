// The three ruin chambers' reacting tiles: whether the player stands on
// one, facing up, for the escape rope, flash and the water stone.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

BOOL CheckUseEscapeRopeInFlipriChamber(FieldSystem *fs);
BOOL CheckUseFlashInFlipriChamber(FieldSystem *fs);
BOOL CheckUseWaterStoneInFlipriChamber(FieldSystem *fs);

} // namespace QZ_NS
