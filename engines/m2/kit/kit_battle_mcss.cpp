// Engine M2's kit: the battle sprites' places, scales, cry pans and shadows,
// the shadow palette of archive 11, species 1's and 29's battle pictures and
// the trainers' front picture.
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

// The extra data of a picture: one 32 x 16 quad standing on the sprite's
// place, centred across it (a pixel is 256 there; a quad hangs down and to
// the right of its corner), and its idle nodes.
Bytes Quads(const std::vector<uint8_t> &idleNodes) {
  return romfix::McssQuads({{-16 * 256, 16 * 256, 32 * 4096, 16 * 4096, 0, 0, 0, 0, 0, 0, 0, 0}}, {32, 16, 0, 0},
                           idleNodes, 0x21);
}

// A picture of one 32 x 16 part and one looping sequence; `colour` fills it:
// its characters, cells, cell animation, multi-cell, multi-cell animation
// and extra data, in that order.
std::array<Bytes, 6> PictureFiles(uint8_t colour) {
  using namespace romfix;
  G2dSequence loop{2, 0, {{0, 30, 0, 0}}, 2};
  return {LzLiterals(G2dFile({G2dChar(8, 32, 3, Bytes(128 * 64, colour))})),
          G2dFile({G2dCebk({{0, {{{0, 0, 0}}}}})}),
          LzLiterals(G2dFile({G2dAbnk({{2, 0, {{0, 4}}}})})),
          G2dFile({G2dMcbk({{1, {{0, 0, 0, 0x000}}}})}),
          G2dFile({G2dAbnk({loop})}),
          Quads({1, 0})};
}

// A creature's picture from member `first`: the characters at + 2, the
// rest from + 4 on.
void Picture(std::vector<Bytes> &m, uint32_t first, uint8_t colour) {
  const std::array<Bytes, 6> f = PictureFiles(colour);
  m[first + 2] = f[0];
  for (uint32_t i = 1; i < 6; i++) m[first + 3 + i] = f[i];
}

Bytes Palette(uint16_t base) {
  std::vector<uint16_t> colours(16);
  for (uint16_t i = 0; i < 16; i++) colours[i] = (uint16_t)(base + i);
  return romfix::G2dFile({romfix::G2dPltt(3, colours)});
}

} // namespace

// Places: each style's sets apart (x grows with the position), the player's
// side at z > 0 (a single battle's own creature near enough the middle that
// the camera sees its back picture whole, left of its gauge); scales a little above 1.0, every one its own; cry pans to
// the left for the player's side; species 1 seen from the front casts no
// shadow, from the back one at (-512, 0, -1024) turned by 0x1000.
void BattleMcssTables(std::vector<Table> &t) {
  const char *v = "fx32*3";
  t.push_back({"btlv_mcss_DEFAULT_POS_SINGLE", v, Vecs({{-8192, 0, 8192}, {12288, 0, -32768}})});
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
  // Side 0 stands at 2, 4 and 6 a third of a turn apart; side 1 starts at 3
  // (its other two members are fixed).
  t.push_back({"btlv_mcss_motion_ROTATION_SIDE_POSITIONS", "s32", Words({2, 4, 6, 3})});
  t.push_back({"btlv_mcss_motion_ROTATION_START_ANGLES", "s32", Words({0, 0x5555, 0xAAAA, 0})});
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
// palettes (38 red, rare 39 cyan; species 29's blue), bright against the
// battle's green ground; member 700 extra data without idle animations.
void BattleMcssPictures(std::vector<Bytes> &m) {
  Picture(m, 20, 0x11);
  Picture(m, 29, 0x22);
  // Species 29's front (580-588, the female characters at 583): the trainer
  // battle's first foe.
  Picture(m, 580, 0x33);
  m[583] = m[582];
  m[598] = Palette(0x7C00);
  // Member 700: the extra data of a picture with 255 idle nodes, which
  // restarts its animation instead of playing an idle one.
  if (m.size() < 701) m.resize(701);
  m[700] = Quads(std::vector<uint8_t>(255, 0));
  m[38] = Palette(0x001C);
  m[39] = Palette(0x7FE0);
}

// Archive 71: trainer class 0's front picture (files 0-7: the characters at
// 1, cells, cell animation, multi-cell, its animation, extra data, then the
// palette); file 0, the one-part characters, holds the same.
Bytes TrainerFrontArchive() {
  const std::array<Bytes, 6> f = PictureFiles(0x44);
  std::vector<Bytes> m(8);
  m[0] = f[0];
  for (uint32_t i = 0; i < 6; i++) m[1 + i] = f[i];
  m[7] = Palette(0x600);
  return romfix::Varc(m);
}

} // namespace m2kit
