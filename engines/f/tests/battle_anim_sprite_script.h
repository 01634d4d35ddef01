// The script's effect sprite resources (the kit's archives 21-24) and
// sprite manager 0, room for 16 sprites.
#pragma once
#include "romfix/anim_script_writer.h"

namespace ftest {

inline romfix::AnimScriptWriter LoadEffectSprites() {
  return romfix::AnimScriptWriter()
      .Op("InitSpriteManager", {0, 16, 1, 1, 1, 1, 0, 0})
      .Op("LoadCharResObj", {0, 0})
      .Op("LoadPlttRes", {0, 0, 1})
      .Op("LoadCellResObj", {0, 0})
      .Op("LoadAnimResObj", {0, 0});
}

}  // namespace ftest
