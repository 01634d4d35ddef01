// Engine M2's kit: the Wi-Fi club's records, menus and screens.
#include "m2_kit.h"

#include "kit_wifi_club.h"

namespace m2kit {

void WifiClubTables(std::vector<Table> &t) {
  // Regulation files by battle rule x 4 + battle mode: members of the
  // regulation archive, all different.
  t.push_back({"wifi_status_sWifiP2PMatchRegulationFiles", "u32", Words({0, 1, 12, 19, 20, 21, 22, 24})});
  // A battle's result code is the game mode recruiting for it.
  t.push_back({"wifi_p2p_match_menu_sWifiP2PMatchBattleCodes", "u32", Words({7, 8, 9, 10, 11, 12, 13, 14})});
  // Menus: (message of the club file, value); -2 is the list's cancel.
  const uint32_t cancel = 0xFFFFFFFEu;
  const auto options = [&](const char *name, std::initializer_list<uint32_t> pairs) {
    t.push_back({std::string("wifi_p2p_match_menu_") + name, "u32,s32", Words(pairs)});
  };
  options("sWifiP2PMatchGameModeOptions", {120, 4, 121, 5, 122, 6, 123, 7, 124, cancel});
  options("sWifiP2PMatchBattleRulesOptions", {131, 85, 135, 87, 138, 89, 139, 91, 140, 92, 141, cancel});
  options("sWifiP2PMatchBattleModeOptions", {131, 0, 132, 1, 133, 2, 134, 3, 124, cancel});
  options("sWifiP2PMatchBattleRuleOptions", {135, 0, 136, 1, 124, cancel});
  options("sWifiP2PMatchShooterOptions", {137, 0, 138, 1, 124, cancel});
  options("sWifiP2PMatchPartyMenuOptions", {114, 0, 115, 1});
  options("sWifiP2PMatchFriendMenuOptions", {125, 0, 124, cancel});

  // The lower screen: status messages by game mode, the page's eight buttons
  // (top, bottom, left, right in pixels; two columns of four) and the
  // touched button's frames.
  Bytes statusMsgs;
  for (uint32_t mode = 0; mode < 16; mode++) Add16(statusMsgs, 60 + mode);
  t.push_back({"wifi_p2p_match_view_sWifiP2PMatchStatusMsgs", "u16", statusMsgs});
  Bytes rects;
  for (uint32_t i = 0; i < 8; i++) {
    const uint32_t top = 48 * (i % 4), left = 128 * (i / 4);
    for (uint32_t v : {top, top + 47, left, left + 127}) rects.push_back((uint8_t)v);
  }
  for (uint8_t v : {255, 0, 0, 0}) rects.push_back(v);
  t.push_back({"wifi_p2p_match_view_sWifiP2PMatchViewButtonRects", "u8*4", rects});
  // Banks as the other screens have them; four text layers on each screen.
  Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10, 1, 0, 0, 0});
  const uint8_t layers[8][3] = {{31, 0, 3}, {30, 0, 1}, {29, 1, 0}, {28, 1, 1},
                                {31, 0, 0}, {30, 0, 1}, {29, 1, 2}, {28, 1, 3}};
  for (const auto &l : layers) {
    Bytes h = LayerSetup(l[0], l[1], l[2]);
    if (&l == &layers[7]) {
      // The names' layer holds a friend's page: 570 characters, from 32 KB.
      h[19] = 2;
      h[20] = 0x00, h[21] = 0x60, h[22] = 0, h[23] = 0;
    }
    vram.insert(vram.end(), h.begin(), h.end());
  }
  std::string layout = "s32*12,s32*4";
  for (int i = 0; i < 8; i++) layout += ",s32*2,u32*2,u8*4,u32,u8*4,s32";
  t.push_back({"wifi_p2p_match_view_sWifiP2PMatchVRAMConfig", layout, vram});
  // The yes/no window: background 2, column 23, row 13, palette 15.
  t.push_back({"wifi_p2p_match_view_sWifiP2PMatchYesNoSetup", "u8*4", Bytes{2, 23, 13, 15}});
  t.push_back({"wifi_p2p_match_view_sWifiP2PMatchViewButtonAnimeFrames", "u8",
               Bytes{1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 2, 2, 3, 3, 2, 2}});
  // Cell actors: the upper screen's OAM and the lower's, 32 transfers, 32
  // character, 16 palette and 16 cell slots; a surface on each screen.
  Bytes clact = U16s({0, 0, 0, 192});
  for (uint8_t b : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(b);
  Add32(clact, 32);
  for (uint16_t v : {32, 16, 16, 0, 0, 0}) Add16(clact, v);
  t.push_back({"wifi_p2p_match_draw_sWifiP2PMatchClActSysSetup", "s16*4,u8*4,u32,u16*6", clact});
  Bytes surfaces = U16s({0, 0, 256, 192});
  Add32(surfaces, 0);
  Add32(surfaces, 1);
  for (uint16_t v : {0, 192, 256, 192}) Add16(surfaces, v);
  Add32(surfaces, 1);
  Add32(surfaces, 1);
  t.push_back({"wifi_p2p_match_draw_sWifiP2PMatchSurfaceSetups", "s16*4,u32*2", surfaces});
  t.push_back({"wifi_p2p_match_draw_sWifiP2PMatchIconFiles", "u16",
               U16s({kKitClubMainPalette, kKitClubSubPalette, kKitClubIconChars, kKitClubIconScreen})});
}

// The lower screen's and the info bar's members of the club archive.
void WifiClubViewMembers(std::vector<Bytes> &m) {
  if (m.size() < 30) m.resize(30);
  std::vector<uint16_t> colours(16);
  for (uint32_t i = 0; i < 16; i++) colours[i] = (uint16_t)(0x0400 + i);
  m[kKitClubMainPalette] = Palettes(colours);
  for (uint16_t &c : colours) c = (uint16_t)(c + 0x20);
  m[kKitClubSubPalette] = Palettes(colours);
  m[kKitClubIconChars] = Tiles({1, 2, 3, 4});
  m[kKitClubIconScreen] = KitClubScreen(32, 8, KitClubIconTile);
  m[kKitClubBaseScreen] = KitClubScreen(32, 24, [](uint32_t x, uint32_t y) { return (uint16_t)(0x4000 | (x + 32 * y)); });
  m[kKitClubButtonScreen] = KitClubScreen(32, 24, KitClubButtonTile);
  m[kKitClubDetailScreen] = KitClubScreen(32, 24, KitClubDetailTile);
}

}  // namespace m2kit
