// Engine M2's kit: the particle commands' tables and the particle resources
// of archive 6.
#include "m2_kit.h"
#include "romfix/splfix.h"

namespace m2kit {

// By attacker position in a triple battle: the creature facing it (kinds
// 5, 7, 9, 13), and the opposite centre (kind 11, and where emitters aim).
// Positions 0 and 1 face each other.
void BattleParticleTables(std::vector<Table> &t) {
  t.push_back({"btlv_effvm_particle_EMITTER_DEFENDERS_A", "s32", Words({1, 0, 3, 2, 5, 4, 7, 6})});
  t.push_back({"btlv_effvm_particle_EMITTER_DEFENDERS_B", "s32", Words({1, 0, 5, 4, 5, 4, 5, 4})});
  t.push_back({"btlv_effvm_particle_EMITTER_TARGETS", "s32", Words({1, 0, 5, 4, 5, 4, 5, 4})});
}

// One resource: a point emitter shedding a particle a frame and a sphere
// drawn towards its target, both with one 8x8 texture.
Bytes BattleParticleArchive() {
  romfix::SplEmitterDef point;
  point.particleLife = 20;
  romfix::SplEmitterDef sphere;
  sphere.flags = 1;
  sphere.radius = 2048;
  sphere.speedAway = 64;
  sphere.magnet = Bytes(16, 0);
  sphere.convergence = Bytes(16, 0);
  romfix::SplTextureDef texture;
  texture.param = 3 | 1u << 4 | 1u << 8;
  texture.image.assign(64, 1);
  texture.palette.assign(8, 0);
  // Member 6: the introduction's, with the three emitters it starts.
  std::vector<Bytes> members(7);
  members[0] = romfix::SplResource({point, sphere}, {texture});
  members[6] = romfix::SplResource({point, sphere, point}, {texture});
  return romfix::Varc(members);
}

} // namespace m2kit
