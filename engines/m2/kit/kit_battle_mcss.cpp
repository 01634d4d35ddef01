// Engine M2's kit: the battle sprites' places, scales, cry pans and shadows,
// the shadow palette of archive 11 and species 1's battle pictures.
#include <array>

#include "m2_kit.h"

namespace m2kit {
namespace {

Bytes Vecs(std::initializer_list<std::array<int32_t, 3>> v) {
  Bytes b;
  for (const auto &p : v) {
    Bytes one = Vec(p[0], p[1], p[2]);
    b.insert(b.end(), one.begin(), one.end());
  }
  return b;
}

Bytes Signed(std::initializer_list<int32_t> values) {
  Bytes b;
  for (int32_t v : values) Add32(b, (uint32_t)v);
  return b;
}

// One shadow entry: key, x, z, rotation.
void Shadow(Bytes &b, uint16_t key, int16_t x, int16_t z, int16_t rotation) {
  for (int v : {(int)key, (int)x, (int)z, (int)rotation}) Add16(b, (uint16_t)v);
}

// A picture of one 32 x 16 part and one looping sequence; `colour` fills it.
void Picture(std::vector<Bytes> &m, uint32_t first, uint8_t colour) {
  using namespace romfix;
  m[first + 2] = LzLiterals(G2dFile({G2dChar(8, 32, 3, Bytes(128 * 64, colour))}));
  m[first + 4] = G2dFile({G2dCebk({{0, {{{0, 0, 0}}}}})});
  m[first + 5] = LzLiterals(G2dFile({G2dAbnk({{2, 0, {{0, 4}}}})}));
  m[first + 6] = G2dFile({G2dMcbk({{1, {{0, 0, 0, 0x000}}}})});
  G2dSequence loop{2, 0, {{0, 30, 0, 0}}, 2};
  m[first + 7] = G2dFile({G2dAbnk({loop})});
  m[first + 8] = McssQuads({{0, 0, 32 * 4096, 16 * 4096, 0, 0, 0, 0, 0, 0, 0, 0}}, {32, 16, 0, 0}, {1, 0}, 0x21);
}

} // namespace

// Places: each style's sets apart (x grows with the position), the player's
// side at z > 0; scales a little above 1.0, every one its own; cry pans to
// the left for the player's side; species 1 seen from the front casts no
// shadow, from the back one at (-512, 0, -1024) turned by 0x1000.
void BattleMcssTables(std::vector<Table> &t) {
  const char *v = "fx32*3";
  t.push_back({"btlv_mcss_DEFAULT_POS_SINGLE", v, Vecs({{-8192, 0, 24576}, {12288, 0, -32768}})});
  t.push_back({"btlv_mcss_DEFAULT_POS_DOUBLE", v,
               Vecs({{-12288, 0, 24576}, {16384, 0, -32768}, {-4096, 0, 28672}, {8192, 0, -36864}})});
  t.push_back({"btlv_mcss_DEFAULT_POS_TRIPLE", v,
               Vecs({{-16384, 0, 20480}, {20480, 0, -28672}, {-8192, 0, 24576}, {12288, 0, -32768},
                     {-24576, 0, 16384}, {28672, 0, -24576}})});
  t.push_back({"btlv_mcss_DEFAULT_POS_ROTATION", v,
               Vecs({{-20480, 1024, 20480}, {24576, 1024, -28672}, {-12288, 1024, 24576},
                     {16384, 1024, -32768}, {-28672, 1024, 16384}, {32768, 1024, -24576}})});
  t.push_back({"btlv_mcss_DEFAULT_POS_TRAINER", v,
               Vecs({{-32768, 0, 40960}, {36864, 0, -45056}, {-36864, 0, 40960}, {40960, 0, -45056},
                     {-40960, 0, 40960}, {45056, 0, -45056}})});
  t.push_back({"btlv_mcss_DEFAULT_SCALE_SINGLE", "fx32", Words({4505, 4300})});
  t.push_back({"btlv_mcss_DEFAULT_SCALE_DOUBLE", "fx32", Words({4400, 4200, 4410, 4210})});
  t.push_back({"btlv_mcss_DEFAULT_SCALE_TRIPLE", "fx32", Words({4500, 4100, 4510, 4110, 4520, 4120})});
  t.push_back({"btlv_mcss_DEFAULT_SCALE_ROTATION", "fx32", Words({4600, 4150, 4610, 4160, 4620, 4170})});
  t.push_back({"btlv_mcss_DEFAULT_SCALE_TRAINER", "fx32", Words({4096, 4096, 4096, 4096, 4096, 4096})});
  t.push_back({"btlv_mcss_CRY_PAN_TRIPLE", "s32", Signed({-90, 90, -60, 60, -120, 120})});
  t.push_back({"btlv_mcss_CRY_PAN_ROTATION", "s32", Signed({-100, 100, -70, 70, -110, 110})});
  // Direction 0 turns 2 -> 4 -> 6 -> 2 (side 0) and 3 -> 5 -> 7 -> 3; direction 1 back.
  t.push_back({"btlv_mcss_ROTATION_TARGET_POSITIONS", "s32", Words({4, 6, 2, 5, 7, 3, 6, 2, 4, 7, 3, 5})});
  t.push_back({"btlv_mcss_CRY_PAN_SINGLE", "s32", Signed({-64, 64})});
  t.push_back({"btlv_mcss_CRY_PAN_DOUBLE", "s32", Signed({-80, 80, -48, 48})});
  Bytes shadows;
  Shadow(shadows, 1 | 0x4000, 100, 200, 0x0800);  // hidden: bit 15 clear
  Shadow(shadows, 1 | 0x8000, -512, -1024, 0x1000);
  Shadow(shadows, 1 | 0x8000, 999, 999, 0x2000);  // a later match is never read
  shadows.resize(48 * 8, 0);
  t.push_back({"btlv_mcss_SPECIES_SHADOWS", "u16,s16*3", shadows});
  t.push_back({"btlv_mcss_sIdleWaits", "u8", Bytes{30, 60, 90}});
}

// Archive 11: the sprites' shadow palette.
void BattleMcssMembers(std::vector<Bytes> &m) {
  if (m.size() < 356) m.resize(356);
  m[355] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0x4210))});
}

// Archive 4: species 1's front (20-28) and back (29-37) pictures and its
// palettes (38, rare 39).
void BattleMcssPictures(std::vector<Bytes> &m) {
  Picture(m, 20, 0x11);
  Picture(m, 29, 0x22);
  std::vector<uint16_t> colours(16), rare(16);
  for (uint16_t i = 0; i < 16; i++) {
    colours[i] = (uint16_t)(0x300 + i);
    rare[i] = (uint16_t)(0x700 + i);
  }
  m[38] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  m[39] = romfix::G2dFile({romfix::G2dPltt(3, rare)});
}

} // namespace m2kit
