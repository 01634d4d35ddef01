// Least forms of what the field map's set-up, frame and teardown ask of the
// managers not built yet, one per operation: each makes nothing (its
// record stays none) and does nothing, or the least its callers rely on,
// until its own unit is built.
#include <cstring>

#include "e/companion_placement.h"
#include "e/field_effect_manager.h"
#include "e/field_map.h"
#include "e/field_move_use.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_prop.h"
#include "e/services.h"

namespace QZ_NS {

// ---------------------------------------------------------------- field effects and map object graphics

// The effect kinds' renderers: no shared graphics, nothing to free.
void *sub_02055680(FieldSystem *, u32) { return nullptr; }
void sub_020556A8(void *) {}
// No link: no other players to place.
void CommPlayerManager_ForcePosition(void) {}

// ---------------------------------------------------------------- banner and signs


// ---------------------------------------------------------------- gyms, extensions, bottom screen


} // namespace QZ_NS
