// Engine M1's kit: the particle systems' tables and their archive: one
// particle resource of three emitters (gravity, children, a texture
// animation) over two textures.
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/splfix.h"

namespace m1kit {
namespace {

void PutParticleWord(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}

Bytes ParticleVec(int32_t x, int32_t y, int32_t z) {
  Bytes b;
  for (int32_t v : {x, y, z}) PutParticleWord(b, (uint32_t)v);
  return b;
}

} // namespace

Bytes KitParticleResource() {
  romfix::SplEmitterDef gravity;
  gravity.emissionCount = kSplGravityCount;
  gravity.particleLife = kSplGravityLife;
  gravity.speedAxis = kSplGravitySpeed;
  gravity.baseScale = 2048;
  gravity.alpha = 31;
  gravity.color = 0x7FFF;
  gravity.gravity = Bytes{0, 0, uint8_t(-kSplGravityPull & 0xFF), uint8_t((-kSplGravityPull >> 8) & 0xFF), 0, 0};

  romfix::SplEmitterDef child;
  child.particleLife = 12;
  child.speedAway = 64;
  child.radius = 4096;
  child.flags = 1;  // spawned on a sphere
  // Children each second frame from the parent's birth, living 4 frames,
  // with half its velocity and a quarter of its scale; drawn first.
  child.child = Bytes{0x04, 0x00, 0x10, 0x00, 0x00, 0x08, 4, 0, 128, 15, 0xFF, 0x7F, 1, 0, 2, 1};
  child.flags |= 1u << 21;

  romfix::SplEmitterDef animated;
  animated.particleLife = 20;
  animated.texture = 1;
  // Textures 0 and 1, 128 phases each.
  animated.texAnm = Bytes{0, 1, 0, 0, 0, 0, 0, 0, 2, 128, 0, 0};
  // Alpha 31 held from phase 64 to 192, then down to 0.
  animated.alphaAnm = Bytes{0xFF, 0x03, 0, 0, 64, 192};

  romfix::SplTextureDef four;  // 8 x 8, four colours
  four.param = 2;
  four.image = Bytes(16, 0x1B);
  four.palette = {0x00, 0x00, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C};
  romfix::SplTextureDef sixteen;  // 16 x 8, sixteen colours, repeated
  sixteen.param = 3 | 1u << 4 | 1u << 12;
  sixteen.image = Bytes(64, 0x21);
  for (int c = 0; c < 16; c++) {
    sixteen.palette.push_back(uint8_t(c * 2));
    sixteen.palette.push_back(0);
  }
  return romfix::SplResource({gravity, child, animated}, {four, sixteen});
}

void ParticleTables(std::vector<Table> &t) {
  t.push_back({"particle_sDefaultCameraPos", "fx32*3", ParticleVec(0, 0, 0x40000)});
  t.push_back({"particle_sDefaultCameraUp", "fx32*3", ParticleVec(0, 4096, 0)});
  t.push_back({"particle_sDefaultCameraTarget", "fx32*3", ParticleVec(0, 0, 0)});
  t.push_back({"particle_sUnitScale", "fx32*3", ParticleVec(4096, 4096, 4096)});
}

void ParticleFiles(std::vector<romfix::File> &f) {
  std::vector<Bytes> members(kFrameChars + 3);
  members[kParticleResource] = KitParticleResource();
  KitFrameMembers(members);
  f.push_back({romfix::ArchivePath(kParticleArchive), romfix::Varc(members)});
}

} // namespace m1kit
