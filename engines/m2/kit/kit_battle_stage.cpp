// Engine M2's kit: the battle scenery. Archive 151's field and stage tables
// beside the background rows, the smallest stage and field models of
// archive 11 (one texture, a palette of four colours) with one-animation
// files, and the ground pieces' places.
#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {
namespace {

constexpr uint16_t kNone = 0xFFFF;

// A model named `name` with one 8 x 8 texture of 16 colours and a palette of
// four colours starting at `colour`.
Bytes SceneryModel(const char *name, uint16_t colour) {
  using namespace g3dfix;
  g3dfix::TexData data;
  data.images = Bytes(32, 0x11);
  for (uint16_t i = 0; i < 4; i++) Add16(data.palettes, (uint16_t)(colour + i));
  data.paletteNames = {{std::string(name) + "_pl", 0, 0}};
  const uint32_t param = 3u << 26;  // 8 x 8, 16 colours
  return Bmd0({Model(name, {"root"})}, {{name, param, 0}}, data);
}

Bytes OneAnim(const char *name, uint16_t frames) { return g3dfix::AnimFile(G3D_SIG_BMA0, {{name, 'M', 0, frames}}); }

} // namespace

// Stage rows (all alike): season 0's pieces 492 and 493 with animation set 1
// (494, 495), season 1 empty, season 2's pieces 496 and 497 without
// animations, season 3 empty. Field row 0: variant 0 model 498 with one
// animation (499), variant 4 model 500, the others empty.
Bytes BattleBackgroundArchive() {
  Bytes stages;
  for (uint32_t r = 0; r < 32; r++) {
    std::vector<uint16_t> e(33, kNone);
    e[1] = 492, e[2] = 493;
    e[5] = 496, e[6] = 497;
    e[9] = 494, e[10] = 495;
    for (uint16_t v : e) Add16(stages, v);
  }
  std::vector<uint16_t> f(32, kNone);
  f[0] = 498, f[4] = 500, f[8] = 499;
  Bytes fields;
  for (uint16_t v : f) Add16(fields, v);
  return romfix::Varc({CloakTable(), fields, stages});
}

void BattleStageMembers(std::vector<Bytes> &m) {
  if (m.size() < 501) m.resize(501);
  m[353] = SceneryModel("turn", 0x0100);
  m[354] = OneAnim("turn", 8);
  m[492] = SceneryModel("ground0", 0x0200);
  m[493] = SceneryModel("ground1", 0x0300);
  m[494] = OneAnim("ground0", 4);
  m[495] = OneAnim("ground1", 4);
  m[496] = SceneryModel("snow0", 0x0400);
  m[497] = SceneryModel("snow1", 0x0500);
  m[498] = SceneryModel("field", 0x0600);
  m[499] = OneAnim("field", 6);
  m[500] = SceneryModel("field4", 0x0700);
}

// The player's piece before the camera, the opponent's behind the origin.
void BattleStageTables(std::vector<Table> &t) {
  Bytes ground = Vec(0, 0, 4 << 12);
  for (uint8_t b : Vec(0, 0, -8 << 12)) ground.push_back(b);
  t.push_back({"btlv_stage_GROUND_POSITIONS", "s32", ground});
}

} // namespace m2kit
