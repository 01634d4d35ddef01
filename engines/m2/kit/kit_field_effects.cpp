// Engine M2's kit: the field effect system's table of kinds, the scale of
// its billboard scene, and its archive (74); the sound emitter's angles;
// the water current's tiles.
#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {

void FieldEffectTables(std::vector<Table> &t) {
  // Each row's id is its row number; the callbacks are the program's.
  Bytes kinds;
  for (uint32_t row = 0; row < 25; row++) {
    Add32(kinds, row);
    Add32(kinds, 0);
    Add32(kinds, 0);
  }
  t.push_back({"field_effects_FIELD_EFFECT_VTABLES", "u32,ptr*2", kinds});
  // Effects drawn at full size.
  t.push_back({"field_effects_FIELD_EFFECT_SCALE", "s32*3", Words({0x1000, 0x1000, 0x1000})});
  // The sound emitter's rotation keys are degrees in fixed point: 4096.0
  // to a degree, 360.0 to a turn, 65536.0 steps to a turn (float bits).
  // Class 210 carries south (a four-frame walk down), class 211 bumps east;
  // the unused rows hold a class no tile has.
  t.push_back({"field_slip_current_WATER_CURRENT_TILES", "u16*3", U16s({210, 17, 0, 211, 17, 0, 0xFFFF, 0, 0, 0xFFFF, 0, 0})});
  t.push_back({"field_slip_current_WATER_CURRENT_FLOW_TILES", "u16*2", U16s({211, 19, 0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0})});
  t.push_back({"field_sound_emitter_FIELD_SOUND_EMITTER_ANGLES", "u32", Words({0x45800000, 0x43B40000, 0x47800000})});
}

// Archive 74: the leaves' model (96) and its five-frame animation (132).
Bytes FieldEffectArchive() {
  std::vector<Bytes> m(133);
  m[96] = g3dfix::Bmd0({g3dfix::Model("leaves", {"root"})});
  m[132] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"fall", 'M', 0, 5}});
  return romfix::Varc(m);
}

} // namespace m2kit
