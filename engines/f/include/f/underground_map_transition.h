// The short sprite animations around the map changes into and out of the
// underground: the player jumps into a hole, drops in from above, shoots
// up into a white screen, and pops out of a hole that closes behind him.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct UndergroundMapTransition;

enum : u32 {
  UG_TRANSITION_ENTER_START = 0,
  UG_TRANSITION_ENTER_ARRIVE = 1,
  UG_TRANSITION_EXIT_START = 2,
  UG_TRANSITION_EXIT_ARRIVE = 3,
};

// Runs the animation as a system task that sets *done to 1 when it has
// ended; the caller sets it to 0 first. Null for a type past 3.
UndergroundMapTransition *UndergroundMapTransition_StartTransition(FieldSystem *fieldSystem, u32 type, u32 *done);

}  // namespace QZ_NS
