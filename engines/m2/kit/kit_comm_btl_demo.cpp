// Engine M2's kit: the link battle demo. Archive 178 holds both background
// rows, the sub screen, the sprites (14 sequences), the particle resources
// (10 and 11 with four emitters, 12 with six, 13 with one) and one model
// whose 12-frame animation every 3D set-up plays but the draw, which plays
// one of 40 frames (its label shows at frame 30).
#include "g3d_resfix.h"
#include "m2_kit.h"
#include "romfix/splfix.h"

namespace m2kit {

namespace {
constexpr uint32_t kModelFile = 17, kAnimFile = 18, kDrawAnimFile = 19;
constexpr uint16_t kAnimFrames = 12, kDrawAnimFrames = 40;
}  // namespace

void CommBtlDemoTables(std::vector<Table> &t) {
  const std::string p = "comm_btl_demo_sCommBtlDemo";
  for (const char *scene : {"SingleStart", "SingleEnd", "MultiStart", "MultiEnd", "Vs", "Draw"}) {
    // The model and its animation, both from archive 178.
    Bytes res;
    const bool draw = std::string(scene) == "Draw";
    for (uint32_t file : {kModelFile, draw ? kDrawAnimFile : kAnimFile}) {
      Add32(res, 178);
      Add16(res, (uint16_t)file);
      Add16(res, 0);
      Add32(res, 0);
    }
    res.resize(4 * 12, 0);
    t.push_back({p + scene + "Resources", "w32,u16*2,u32", res});
    Bytes anims;
    Add16(anims, 1);
    Add16(anims, 0);
    for (int i = 0; i < 3; i++) Add16(anims, 0xFF), Add16(anims, 0);
    t.push_back({p + scene + "Anims", "u16*2", anims});
    Bytes actor;
    for (uint16_t v : {0, 0, 0, 0}) Add16(actor, v);
    Add32(actor, 0);
    Add16(actor, 1);
    Add16(actor, 0);
    t.push_back({p + scene + "Actor", "u16*3,ptr,u16", actor});
  }
  Bytes scenes;
  for (int s = 0; s < 6; s++) {
    Add32(scenes, 0);
    Add16(scenes, 2);
    Add16(scenes, 0);
    Add32(scenes, 0);
    Add16(scenes, 1);
    Add16(scenes, 0);
  }
  t.push_back({p + "Scenes", "ptr,u16,ptr,u16", scenes});
  // Row r's sounds: 1700 + r for background 0, 1710 + r for background 1.
  Bytes se;
  for (uint32_t r = 0; r < 5; r++) Add32(se, 1700 + r), Add32(se, 1710 + r);
  t.push_back({p + "SE", "u32", se});
  t.push_back({p + "BackFiles", "u32", Words({0, 1, 2, 14, 15, 16})});
  t.push_back({p + "ParticleCameraPosition", "s32", Vec(0, 0, 0x100000)});
  t.push_back({p + "ParticleCameraUp", "s32", Vec(0, 0x1000, 0)});
  t.push_back({p + "ParticleCameraTarget", "s32", Vec(0, 0, 0)});
  t.push_back({p + "AnimSpeed", "u32", Words({1})});
}

std::vector<romfix::File> CommBtlDemoArchives() {
  using namespace romfix;
  std::vector<Bytes> m(20);
  m[0] = m[4] = m[14] = Palettes(std::vector<uint16_t>(16, 0x294A));
  m[1] = m[3] = m[15] = Tiles({0, 1});
  m[2] = m[5] = m[16] = Screen((uint16_t)1);
  m[6] = Sequences(14, {});
  m[7] = OneCell(1, 0);
  m[8] = ObjTiles(4, 1);
  m[9] = Palettes(std::vector<uint16_t>(16, 0x7FFF));
  SplEmitterDef burst;
  burst.flags = 1u << 14;  // one shot
  burst.emitterLife = 4;
  burst.particleLife = 3;
  m[10] = m[11] = SplResource({burst, burst, burst, burst}, {});
  m[12] = SplResource({burst, burst, burst, burst, burst, burst}, {});
  m[13] = SplResource({burst}, {});
  m[kModelFile] = g3dfix::Bmd0({g3dfix::Model("vs", {"root"})});
  m[kAnimFile] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"vs", 'M', 0, kAnimFrames}});
  m[kDrawAnimFile] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"vs", 'M', 0, kDrawAnimFrames}});
  return {{ArchivePath(178), Varc(m)}};
}

}  // namespace m2kit
