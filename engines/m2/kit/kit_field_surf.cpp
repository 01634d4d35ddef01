// Engine M2's kit: the surfing creature's placement by direction, the
// fishing line's depths, the bubbles' files, the subway trains and the
// tournament rows, and their models and animations in the field effect
// archive (74).
#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {

void SurfTables(std::vector<Table> &t) {
  // The creature turned to face each way (up, down, left, right), and its
  // wake behind it, 12.0 back.
  t.push_back({"fldeff_surf_SURF_VOSKEL_ROTATIONS", "u16*3", U16s({0, 0x8000, 0, 0, 0, 0, 0, 0xC000, 0, 0, 0x4000, 0})});
  t.push_back({"fldeff_surf_SURF_VOSKEL_WAKE_OFFSETS", "fx32*3",
               Words({0, 0, 12 << 12, 0, 0, (uint32_t)(-12 << 12), 12 << 12, 0, 0, (uint32_t)(-12 << 12), 0, 0})});
  t.push_back({"fldeff_surf_SURF_VOSKEL_WAKE_ROTATIONS", "u16*3", U16s({0, 0x8000, 0, 0, 0, 0, 0, 0xC000, 0, 0, 0x4000, 0})});
  // Whole units added to the line's z: [same height][direction].
  t.push_back({"fldeff_surf_FISHING_LINE_DEPTHS", "s8*4", Bytes{2, 0, 1, 1, 4, 0, 2, 2}});
  // The bubble's model (141) and its two animations (142, 143).
  t.push_back({"fldeff_surf_BUBBLE_FILE_IDS", "u32", Words({141, 142, 143})});
  t.push_back({"fldeff_surf_BUBBLE_MDL_INDEX", "u32", Words({0})});
  t.push_back({"fldeff_surf_BUBBLE_ANM_INDICES", "u32", Words({1, 2})});
  // The subway trains: type t's model is 117 + t, the four animations
  // 125-128; the transform's translation and rotation are never used, its
  // scale is 2.0.
  t.push_back({"field_helpers_BATTLE_SUBWAY_TRAIN_EFFECT_DATIDS", "u16", U16s({117, 118, 119, 120, 121, 122, 123, 124})});
  t.push_back({"field_helpers_BTRAIN_ANM_DATIDS", "u16", U16s({125, 126, 127, 128})});
  t.push_back({"field_helpers_BTRAIN_SRT", "fx32*15",
               Words({5 << 12, 6 << 12, 7 << 12, 2 << 12, 2 << 12, 2 << 12, 0, 1 << 12, 0, 1 << 12, 0, 0, 0, 0, 1 << 12})});
  // Tournaments 1-15: type name 100 + id, record 16 + id for 1 and 3-12 (29,
  // none, for the others), category id % 3, kind
  // id % 2 (but 2 for the type tournament 2 and 4 for the downloaded 3),
  // trainer set id % 10, points 1-4 times the id.
  Bytes qwt;
  for (uint8_t id = 1; id <= 15; id++) {
    Add16(qwt, (uint16_t)(100 + id));
    const uint8_t kind = id == 2 ? 2 : id == 3 ? 4 : (uint8_t)(id % 2);
    const uint8_t record = id != 2 && id <= 12 ? (uint8_t)(16 + id) : 29;
    for (uint8_t b : {record, (uint8_t)(id % 3), kind, (uint8_t)(id % 10), id, (uint8_t)(2 * id), (uint8_t)(3 * id), (uint8_t)(4 * id)})
      qwt.push_back(b);
  }
  t.push_back({"field_helpers_QWT_TOURNAMENT_INFO", "u16,u8*8", qwt});
  // The saving figure: palette row 0 for him, 1 for her; the world's up;
  // frames 0, 1, 2, 1 until V-blanks 4, 8, 12 and 16 of each loop.
  t.push_back({"field_helpers_SAVE_ANIME_PALETTE_OFFSETS", "u32", Words({0, 1})});
  t.push_back({"field_helpers_SAVE_ANIME_UP", "fx32*3", Words({0, 1 << 12, 0})});
  t.push_back({"field_helpers_SAVE_ANIME_STEPS", "u16*2", U16s({0, 4, 1, 8, 2, 12, 1, 16})});
}

// Archive 197: the saving figure's three 32 x 32 frames stacked (frame f
// filled with colour f + 1), and its palette of two 16-colour rows.
Bytes SaveAnimeArchive() {
  std::vector<Bytes> m(2);
  Bytes pixels;
  for (uint32_t f = 0; f < 3; f++) pixels.insert(pixels.end(), 16 * 32, (uint8_t)((f + 1) * 0x11));
  m[0] = romfix::G2dFile({romfix::G2dChar(12, 4, 3, pixels)});
  std::vector<uint16_t> colours(32, 0);
  colours[1] = 0x001F, colours[17] = 0x7C00;
  m[1] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  return romfix::Varc(m);
}

// The creature (49) and its wake (54 with the loops 111 and 140); the
// splash types' models 55-59, each with a six-frame burst and a loop; the
// fishing line (84 with 107); the bubble (141 with 142 and 143).
void SurfArchiveMembers(std::vector<Bytes> &m) {
  m[49] = g3dfix::Bmd0({g3dfix::Model("surf creature", {"root"})});
  m[54] = g3dfix::Bmd0({g3dfix::Model("wake", {"root"})});
  m[111] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"wake", 'M', 0, 4}});
  m[140] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"wake2", 'M', 0, 4}});
  const uint16_t splash[5][3] = {{55, 135, 112}, {58, 115, 103}, {57, 114, 102}, {59, 116, 104}, {56, 113, 101}};
  for (const auto &s : splash) {
    m[s[0]] = g3dfix::Bmd0({g3dfix::Model("splash", {"root"})});
    m[s[1]] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"burst", 'M', 0, 6}});
    m[s[2]] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"ring", 'M', 0, 6}});
  }
  m[84] = g3dfix::Bmd0({g3dfix::Model("line", {"root"})});
  m[107] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"sway", 'M', 0, 8}});
  m[141] = g3dfix::Bmd0({g3dfix::Model("bubble", {"root"})});
  m[142] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"rise", 'M', 0, 10}});
  m[143] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"pop", 'M', 0, 10}});
  // The trains, and their animations of 3, 5, 7 and 9 frames.
  for (uint32_t f = 117; f <= 124; f++) m[f] = g3dfix::Bmd0({g3dfix::Model("train", {"root"})});
  for (uint32_t a = 0; a < 4; a++) m[125 + a] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"run", 'M', 0, (uint16_t)(3 + 2 * a)}});
}

} // namespace m2kit
