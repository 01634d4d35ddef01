// The flower clock gym's advance, asked by its script after a battle.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MessageLoader;
struct String;
struct Window;

// False, with nothing done, when the clock already stands in its last
// state; else the new state is saved and the advance runs as a task called
// on the running one, printing the loader's bloom message into `string`
// and `window` where a flower bed blooms.
BOOL SoparonGym_AdvanceClockState(FieldSystem *fieldSystem, Window *window, MessageLoader *loader, String *string);

}  // namespace QZ_NS
