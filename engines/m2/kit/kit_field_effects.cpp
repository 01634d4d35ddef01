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

namespace {

// A 16-colour texture of w x h texels (size codes: 8 << code), its texels
// running through the palette's colours 1-3, with its palette.
Bytes Texture(uint32_t sCode, uint32_t tCode) {
  const uint32_t w = 8u << sCode, h = 8u << tCode;
  g3dfix::TexData data;
  data.images.resize(w * h / 2);
  for (uint32_t i = 0; i < data.images.size(); i++) data.images[i] = (uint8_t)(0x11 * (1 + i % 3));
  for (uint16_t c : {0x0000, 0x7FFF, 0x03E0, 0x001F}) Add16(data.palettes, c);
  for (int i = 4; i < 16; i++) Add16(data.palettes, 0);
  data.paletteNames = {{"pal", 0, 0}};
  return g3dfix::Btx0({{"tex", 3u << 26 | sCode << 20 | tCode << 23, w | h << 11}}, data);
}

} // namespace

// Archive 74: the ripple's 16 x 64 strip (46), the shadow (47), the dust's
// model (48) and its three-frame puff (100), the splash's model (95) and
// its loop (110), the leaves' model (96) and fall (132); the grass kinds'
// 32 x 128 strips at 60-67 (68: kind 0 in winter) and the 26 footmarks at
// 187-212; the electric dungeon's models and animations at 160-168.
Bytes FieldEffectArchive() {
  std::vector<Bytes> m(213);
  m[46] = Texture(1, 3);
  m[47] = Texture(1, 1);
  m[48] = g3dfix::Bmd0({g3dfix::Model("dust", {"root"})});
  m[100] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"puff", 'M', 0, 3}});
  m[95] = g3dfix::Bmd0({g3dfix::Model("splash", {"root"})});
  m[110] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"spray", 'M', 0, 4}});
  m[96] = g3dfix::Bmd0({g3dfix::Model("leaves", {"root"})});
  m[132] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"fall", 'M', 0, 5}});
  for (uint32_t k = 60; k <= 68; k++) m[k] = Texture(2, 4);
  for (uint32_t f = 187; f <= 212; f++) m[f] = Texture(1, 1);
  // The one-shot effects: the emotion bubbles (170-173), rock smash (77 with
  // 174-177), cut (82 with 178-180), the hiding covers (181-183 with
  // 184-186), the festival sparkle (99 with 158) and the falling leaves (97
  // with 133).
  for (uint32_t i = 170; i <= 173; i++) m[i] = g3dfix::Bmd0({g3dfix::Model("bubble", {"root"})});
  m[77] = g3dfix::Bmd0({g3dfix::Model("rocks", {"root"})});
  m[82] = g3dfix::Bmd0({g3dfix::Model("cut", {"root"})});
  m[99] = g3dfix::Bmd0({g3dfix::Model("sparkle", {"root"})});
  m[97] = g3dfix::Bmd0({g3dfix::Model("leaves fall", {"root"})});
  for (uint32_t i = 181; i <= 183; i++) m[i] = g3dfix::Bmd0({g3dfix::Model("cover", {"root"})});
  const uint16_t oneShotFrames[][2] = {{174, 3}, {175, 5}, {176, 2}, {177, 4}, {178, 3}, {179, 2}, {180, 6},
                                       {184, 4}, {185, 4}, {186, 4}, {158, 3}, {133, 4}};
  for (const auto &a : oneShotFrames) m[a[0]] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"a", 'M', 0, a[1]}});
  // The electric dungeon's four models (160-163) and five animations
  // (164-168): the spark's four frames, the stone's six-frame loop and
  // three-frame ending, the mark's loop and its five-frame pulse.
  const char *models[4] = {"spark", "stone", "mark", "base"};
  for (uint32_t i = 0; i < 4; i++) m[160 + i] = g3dfix::Bmd0({g3dfix::Model(models[i], {"root"})});
  const uint16_t frames[5] = {4, 6, 3, 8, 5};
  for (uint32_t i = 0; i < 5; i++) m[164 + i] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"a", 'M', 0, frames[i]}});
  PhenomenonArchiveMembers(m);
  SurfArchiveMembers(m);
  return romfix::Varc(m);
}

// The actor-following effects' tables.
void FieldEffectFollowTables(std::vector<Table> &t) {
  t.push_back({"fldeff_actor_SHADOW_SCALE", "fx32*3", Words({0x1000, 0x1000, 0x1000})});
  Bytes grass;
  for (uint32_t k = 0; k < 8; k++)
    for (uint32_t s = 0; s < 4; s++) Add16(grass, (uint16_t)(k == 0 && s == 3 ? 68 : 60 + k));
  t.push_back({"fldeff_actor_GRASS_TEXTURES", "u16*4", grass});
  // The rustle: frames 0-3 two V-blanks each, then its end; the long one
  // holds frame 3 longer.
  t.push_back({"fldeff_actor_GRASS_ANIM_SHAKE", "u16*2", U16s({0, 2, 1, 2, 2, 2, 3, 2, 0x3FFF, 0, 0x3FFF, 0, 0x3FFF, 0, 0x3FFF, 0})});
  t.push_back({"fldeff_actor_GRASS_ANIM_SHAKE_LONG", "u16*2", U16s({0, 2, 1, 2, 2, 2, 3, 6, 0x3FFF, 0, 0x3FFF, 0, 0x3FFF, 0})});
  t.push_back({"fldeff_oneshot_EMOTION_BUBBLE_MODEL_FILES", "u32", Words({170, 171, 172, 173})});
  t.push_back({"fldeff_oneshot_ROCK_SMASH_ANM_IDS", "u16", U16s({174, 175, 176, 177})});
  t.push_back({"fldeff_oneshot_CUT_ANM_FILE_IDS", "u16", U16s({178, 179, 180})});
  t.push_back({"fldeff_oneshot_HIDE_RES_IDS", "u16*2", U16s({181, 184, 182, 185, 183, 186})});
  t.push_back({"fldeff_oneshot_HIDE_SE_IDS", "u32", Words({1601, 1602, 1603})});
  t.push_back({"fldeff_electric_D06_ELECTRIC_MODEL_FILES", "u32", Words({160, 161, 162, 163})});
  t.push_back({"fldeff_electric_D06_ELECTRIC_ANIM_FILES", "u32", Words({164, 165, 166, 167, 168})});
  // Kinds 1 (tall grass) and 3 end as soon as the actor walks off.
  t.push_back({"fldeff_actor_GRASS_ENDS_ON_LEAVE", "u8", Bytes{0, 1, 0, 1, 0, 0, 0, 0}});
  t.push_back({"fldeff_actor_GRASS_REST_STEPS", "u16", U16s({3, 3, 3, 3, 2, 2, 1, 1})});
  Bytes foot;
  for (uint32_t f = 0; f < 26; f++) Add16(foot, (uint16_t)(187 + f));
  t.push_back({"fldeff_actor_FOOTMARK_TEXTURE_FILES", "u16", foot});
  // Tracks by [previous][current] direction: 4-9 for the turns.
  t.push_back({"fldeff_actor_FOOTMARK_TRACK_TEXTURES", "u8*4", Bytes{0, 4, 5, 6, 4, 1, 7, 8, 5, 7, 2, 9, 6, 8, 9, 3}});
  t.push_back({"fldeff_actor_REFLECT_BILLBOARD_OFFSET_Z", "s32", Words({0x1000, 0x2000, 0x3000})});
  t.push_back({"fldeff_actor_REFLECT_BILLBOARD_OFFSET_Y", "s32", Words({(uint32_t)-0x2000, (uint32_t)-0x4000, (uint32_t)-0x6000})});
  t.push_back({"fldeff_actor_REFLECT_TYPE_OFFSET_Y", "s32", Words({0, (uint32_t)-0x1000, (uint32_t)-0x2000})});
  // The ripple spreads over its four frames, three V-blanks each.
  t.push_back({"fldeff_actor_RIPPLE_ANIM_SPREAD", "u16*2",
               U16s({0, 3, 1, 3, 2, 3, 3, 3, 0x3FFF, 0, 0x3FFF, 0, 0x3FFF, 0, 0x3FFF, 0, 0x3FFF, 0, 0x3FFF, 0})});
}

} // namespace m2kit
