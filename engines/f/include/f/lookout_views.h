// The binoculars at the lighthouse's top (one far view) and the marsh
// lookout (five views, each with a creature of the marsh): temporary map
// changes framed by a fade of their own, back to where the player stood.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;

enum : u32 { LIGHTHOUSE_VIEW_MAP = 172, LIGHTHOUSE_MAP = 164, LOOKOUT_VIEW_FRAMES = 60, LOOKOUT_VIEWS = 5 };

FieldTask *UseKelwickLighthouseBinoculars(FieldSystem *fieldSystem);
FieldTask *VothmireLookout_Init(FieldSystem *fieldSystem);

BOOL Task_UseKelwickLighthouseBinoculars(FieldTask *task);
BOOL Task_VothmireLookout(FieldTask *task);

}  // namespace QZ_NS
