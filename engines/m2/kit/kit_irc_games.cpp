// Engine M2's kit: the compatibility checker's menu and its two games. Each
// screen's layers: the VRAM banks and display of a plain two-screen set-up,
// text layers with screens at 31-28 and characters at 0-2 on each engine.
// The menu's buttons: "connect" at tile (4, 4) and "ranking" at (4, 11),
// 24 x 5 tiles each. The trace game's areas: the first at x 16-112, the
// second at x 144-240, both from y 24 to 152.
#include "g3d_resfix.h"
#include "kit_lz.h"
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Layers(std::initializer_list<uint32_t> ids) {
  Bytes b;
  for (uint32_t id : ids) {
    const uint8_t slot = (uint8_t)(id % 4);
    const Bytes l = LayerSetup((uint8_t)(31 - slot), (uint8_t)(slot < 2 ? slot : 2), (uint8_t)slot);
    b.insert(b.end(), l.begin(), l.end());
  }
  return b;
}

// One screen's five set-up tables under its unit's and prefix's names.
void Screen(std::vector<Table> &t, const std::string &unit, const std::string &prefix,
            std::initializer_list<uint32_t> ids) {
  t.push_back({unit + "_" + prefix + "VRAMConfig", "s32*12",
               Words({0x01, 0, 0x04, 0, 0x02, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({unit + "_" + prefix + "LCDConfig", "s32*4", Words({1, 0, 0, 0})});
  t.push_back({unit + "_" + prefix + "BGs", "u32", Words(ids)});
  Bytes modes;
  for (size_t i = 0; i < ids.size(); i++) Add32(modes, 0);
  t.push_back({unit + "_" + prefix + "BGModes", "u32", modes});
  t.push_back({unit + "_" + prefix + "BGSetups", "s32*2,u32*2,u8*4,u32,u8*4,s32", Layers(ids)});
}

} // namespace

void IrcGamesTables(std::vector<Table> &t) {
  Screen(t, "irc_compat_menu", "sIrcCompatMenu", {0, 1, 2, 3, 4, 5, 6, 7});
  Bytes buttons;
  for (uint16_t v : {0, 4, 4, 24, 5, 10, 1, 4, 11, 24, 5, 10}) Add16(buttons, v);
  t.push_back({"irc_compat_menu_sIrcCompatMenuButtonDefs", "u16", buttons});
  Screen(t, "irc_rhythm_check", "sIrcRhythm", {0, 1, 2, 4, 5, 6, 7});
  Screen(t, "irc_sync_check", "sIrcSyncCheck", {1, 2, 3, 4, 5, 6, 7});
  t.push_back({"irc_sync_check_sIrcSyncCheckRectFirst", "s32", Words({16, 24, 112, 152})});
  t.push_back({"irc_sync_check_sIrcSyncCheckRectSecond", "s32", Words({144, 24, 240, 152})});
  // The trace game's 3D: a camera 100.0 in front looking at the origin,
  // light 0 from above in white, the thumb's model and animations 18-20.
  t.push_back({"irc_sync_check_sIrcSyncCheckCameraPosition", "s32", Vec(0, 0, 100 << 12)});
  t.push_back({"irc_sync_check_sIrcSyncCheckCameraUpVector", "s32", Vec(0, 1 << 12, 0)});
  t.push_back({"irc_sync_check_sIrcSyncCheckCameraTarget", "s32", Vec(0, 0, 0)});
  Bytes lights;
  for (uint32_t v : {0u, 0xF001u, 0u, 0x7FFFu, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u})
    Add16(lights, (uint16_t)v);
  t.push_back({"irc_sync_check_sIrcSyncCheckLights", "s16*3,u16", lights});
  t.push_back({"irc_sync_check_sIrcSyncCheckModelFileIds", "u32", Words({18, 19, 20})});
}

// The menu's pictures in archive 93: sixteen background palettes (colour j
// of palette k is k * 16 + j), the button layer's tiles and screen, the
// upper layer's, the nine window-frame pieces, and sixteen sequences so
// that the hearts (12, 13) and the emblem (15) exist. Then the rhythm
// game's particle cells, an 8 x 8 sprite.
void IrcMenuMembers(std::vector<Bytes> &m) {
  if (m.size() < 50) m.resize(50);
  std::vector<uint16_t> colours;
  for (uint16_t k = 0; k < 16 * 16; k++) colours.push_back(k);
  m[1] = Palettes(colours);
  m[42] = Tiles({2});
  m[43] = Screen(0);
  m[44] = Screen(0);
  m[49] = Tiles({1, 2, 3, 4, 5, 6, 7, 8, 9});
  m[9] = Sequences(16, {});
  // The rhythm game's: particles in seven palettes, its layers' tiles and screens.
  m[32] = Sequences(1, {});
  m[33] = OneCell(0, 0);
  m[34] = ObjTiles(1, 1);
  std::vector<uint16_t> particles;
  for (uint16_t k = 0; k < 7 * 16; k++) particles.push_back((uint16_t)(k | 0x4000));
  m[35] = Palettes(particles);
  m[36] = Tiles({5});
  m[37] = Screen(0);
  m[47] = Screen(0);
  // The trace game's: its layers, the outlines' palette, and the two
  // outline screens (stored compressed): the first area's of tile 3, the
  // second's of tile 4.
  m[2] = Tiles({6});
  m[3] = Screen(0);
  m[5] = Tiles({0, 7, 8, 9, 10});
  m[6] = Palettes(std::vector<uint16_t>(16, 0x56B5));
  m[7] = LzLiterals(Screen(3));
  m[8] = LzLiterals(Screen(4));
  m[45] = Screen(0);
  // The thumb: a model and two animations of 8 frames.
  m[18] = g3dfix::Bmd0({g3dfix::Model("thumb", {"root"})});
  m[19] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"press", 'M', 0, 8}});
  m[20] = g3dfix::AnimFile(G3D_SIG_BMA0, {{"glow", 'M', 0, 8}});
}

} // namespace m2kit
