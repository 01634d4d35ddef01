// The field's save: the live state brought into the save data, the normal
// save from the field, and the window of what the save holds.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

// The map objects, the lower screen and the player's place into the save.
void ov01_021F4404(FieldSystem *fs);
// As above, unless the player is on map 2, 4 or 5.
void ov01_021F4440(FieldSystem *fs);
// Prepares and writes a normal save; true when it was saved.
BOOL Field_SaveGameNormal(FieldSystem *fs);

} // namespace QZ_NS
