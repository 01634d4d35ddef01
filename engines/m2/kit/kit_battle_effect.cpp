// Engine M2's kit: the battle effect system's and camera's tables.
#include "m2_kit.h"

namespace m2kit {

// Six idle effects of the command selection (580-585) and two of the waiting
// message (590, 591); shadows on in every film-studio movie; the camera
// made looking from (6.7, 6.7, 17.3) at (0, 2.6, 0), up along y.
void BattleEffectSystemTables(std::vector<Table> &t) {
  t.push_back({"btlv_effect_sIdleEffects", "s32", Words({580, 581, 582, 583, 584, 585})});
  t.push_back({"btlv_effect_sIdleEffectsWaitMsg", "s32", Words({590, 591})});
  t.push_back({"btlv_effect_sStudioMovieShadows", "u8", Bytes(32, 1)});
  t.push_back({"btlv_camera_CAMERA_DEFAULT_POS", "s32", Words({27443, 27443, 70861})});
  t.push_back({"btlv_camera_CAMERA_DEFAULT_TARGET", "s32", Words({0, 10650, 0})});
  t.push_back({"btlv_camera_CAMERA_UP", "s32", Words({0, 4096, 0})});
}

} // namespace m2kit
