// The battle's screens keep a sprite only if it was made.
#pragma once

#include "f/sprite_system.h"

namespace QZ_NS {

// A record whose sprite was never made (its resources were missing) is
// dropped at once: the caller keeps none, so it is neither placed nor
// drawn, and nothing of it is left on the heap.
static inline ManagedSprite *KeepMadeSprite(ManagedSprite *sprite) {
  if (sprite && !sprite->sprite) {
    Sprite_DeleteAndFreeResources(sprite);
    return nullptr;
  }
  return sprite;
}

}  // namespace QZ_NS
