/*
 * Builds a particle resource in memory: a 32-byte header holding the two counts, then the emitters
 * back to back, then the textures. No padding separates the entries, so an emitter's length
 * follows from its flags, while a texture states its whole size in its own header. Numbers go out
 * low byte first.
 */
#include "romfix/splfix.h"


namespace romfix {

namespace {

void Put(Bytes &b, uint64_t v, int n) {
  for (int i = 0; i < n; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

} // namespace

Bytes SplResource(const std::vector<SplEmitterDef> &emitters, const std::vector<SplTextureDef> &textures) {
  Bytes b(32, 0);
  b[8] = (uint8_t)emitters.size(), b[9] = (uint8_t)(emitters.size() >> 8);
  b[10] = (uint8_t)textures.size(), b[11] = (uint8_t)(textures.size() >> 8);
  for (const SplEmitterDef &e : emitters) {
    const Bytes *blocks[11] = {&e.scaleAnm, &e.colorAnm, &e.alphaAnm, &e.texAnm, &e.child, &e.gravity,
                               &e.random,   &e.magnet,   &e.spin,     &e.collision, &e.convergence};
    // Blocks, sizes and bits share one index, which is also the order in which blocks follow the
    // 88-byte record: index 1, the colour block, takes 12 bytes under bit 9.
    static const uint32_t sizes[11] = {12, 12, 8, 12, 20, 8, 8, 16, 4, 8, 16};
    static const int bits[11] = {8, 9, 10, 11, 16, 24, 25, 26, 27, 28, 29};
    uint32_t flags = e.flags;
    for (int i = 0; i < 11; i++) {
      // A bit the caller set for an empty block has to go, or a reader would expect bytes that
      // aren't written. Bits outside the table pass through unchanged.
      flags &= ~(1u << bits[i]);
      if (!blocks[i]->empty()) flags |= 1u << bits[i];
    }
    Put(b, flags, 4);
    for (int32_t v : e.position) Put(b, (uint32_t)v, 4);
    Put(b, (uint32_t)e.emissionCount, 4);
    Put(b, (uint32_t)e.radius, 4);
    Put(b, (uint32_t)e.length, 4);
    for (int16_t v : e.axis) Put(b, (uint16_t)v, 2);
    Put(b, e.color, 2);
    Put(b, (uint32_t)e.speedAway, 4);
    Put(b, (uint32_t)e.speedAxis, 4);
    Put(b, (uint32_t)e.baseScale, 4);
    Put(b, (uint16_t)e.aspect, 2);
    Put(b, e.startDelay, 2);
    Put(b, (uint16_t)e.spinLow, 2);
    Put(b, (uint16_t)e.spinHigh, 2);
    Put(b, e.rotation, 2);
    Put(b, 0, 2);
    Put(b, e.emitterLife, 2);
    Put(b, e.particleLife, 2);
    for (uint8_t v : {e.scaleRandom, e.lifeRandom, e.speedRandom, (uint8_t)0, e.interval, e.alpha, e.airResistance,
                      e.texture})
      b.push_back(v);
    Put(b, e.drawWord, 8);
    Put(b, (uint16_t)e.centerX, 2);
    Put(b, (uint16_t)e.centerY, 2);
    Put(b, 0, 4);
    // A block given is written at its size, cut or padded.
    for (int i = 0; i < 11; i++) {
      if (blocks[i]->empty()) continue;
      Bytes blk = *blocks[i];
      blk.resize(sizes[i], 0);
      b.insert(b.end(), blk.begin(), blk.end());
    }
  }
  for (const SplTextureDef &t : textures) {
    const uint32_t image = (uint32_t)t.image.size(), palette = (uint32_t)t.palette.size();
    // The palette's offset, 32 + image, counts from this texture's own start: 64 image bytes put
    // it at 96, and a 32-byte palette makes the entry 128.
    const uint32_t entry = 32 + image + palette;
    Put(b, 0, 4);
    Put(b, t.param, 4);
    Put(b, image, 4);
    Put(b, 32 + image, 4);
    Put(b, palette, 4);
    Put(b, 0, 8);
    Put(b, entry, 4);
    b.insert(b.end(), t.image.begin(), t.image.end());
    b.insert(b.end(), t.palette.begin(), t.palette.end());
  }
  return b;
}

} // namespace romfix
