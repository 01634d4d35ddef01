// The short sprite animations around the map changes into and out of the
// underground: the player jumps into a hole, drops in from above, shoots
// up into a white screen, and pops out of a hole that closes behind him.
#pragma once
#include "base/qz_types.h"
#include "f/sprite_resource.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldSystem;
struct Sprite;
struct SpriteList;
struct UndergroundMapTransition;

enum : u32 {
  UG_TRANSITION_ENTER_START = 0,
  UG_TRANSITION_ENTER_ARRIVE = 1,
  UG_TRANSITION_EXIT_START = 2,
  UG_TRANSITION_EXIT_ARRIVE = 3,
};

// The transition's own sprite list over its resources.
struct UGMapTransitionSpriteData {
  SpriteList *spriteList;
  SpriteResourcesHeaderList *headerList;
  SpriteResourceCollection *collections[4];  // character, palette, cell, animation
  SpriteResourceList *resourceLists[2];       // the loaded characters and palettes
  SpriteRenderer renderer;
};

// One animation's data: a sprite at a position with a counter and a speed.
struct UGAnimation {
  VEC_Vec position;
  Sprite *sprite;
  s32 phase;  // or the frame counter
  s32 speed;  // or the angle
};

typedef void (*UGAnimInit)(UndergroundMapTransition *transition, UGAnimation *anim);
typedef s32 (*UGAnimStep)(UGAnimation *anim);

struct UGAnimSlot {
  UGAnimation *data;
  UGAnimInit init;
  void (*free)(UGAnimSlot *slot);
  UGAnimStep step;
};

// The system task's parameter block.
struct UndergroundMapTransition {
  FieldSystem *fieldSystem;
  UGMapTransitionSpriteData sprites;
  UGAnimSlot slots[2];
  s32 slotCount;
  s32 state;
  s32 counter;
  u32 *done;
};

// Runs the animation as a system task that sets *done to 1 when it has
// ended; the caller sets it to 0 first. Null for a type past 3.
UndergroundMapTransition *UndergroundMapTransition_StartTransition(FieldSystem *fieldSystem, u32 type, u32 *done);

}  // namespace QZ_NS
