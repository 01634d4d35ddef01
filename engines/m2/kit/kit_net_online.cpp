// Engine M2's kit: the online library's registration (game name and initial
// code), the matchmaking texts, the free hot spot's network name, the
// request wrapper's formats, methods, headers and key, and the common
// download module's permission tables, game code and password.
#include <cstring>

#include "kit_online.h"
#include "kit_roster.h"
#include "m2_kit.h"

namespace m2kit {

void NetOnlineTables(std::vector<Table> &t) {
  Bytes name(16, 0);
  std::memcpy(name.data(), "kitgame", 7);
  t.push_back({"xnc_rap_common_sGameName", "u8", name});
  Bytes code;
  Add32(code, 0x4B495431);
  t.push_back({"xnc_rap_common_sInitialCode", "u32", code});
  t.push_back({"wih_xnc_sHotSpotName", "u8", Bytes(kKitHotSpot, kKitHotSpot + 8)});
  auto text = [&](const char *table, const char *value, size_t size) {
    Bytes b(size, 0);
    std::memcpy(b.data(), value, std::strlen(value));
    t.push_back({table, "u8", b});
  };
  text("xnc_rap_sKeyName", "kitkey", 16);
  // The common download module: the requests each kind (idle, file list,
  // single file, beacons) and each mode (online, local wireless) allows, by
  // request (file list, nothing, cancel, beacons, stop); the service's game
  // code and access password.
  t.push_back({"net_common_download_sKindCommands", "u8",
               Bytes{1, 1, 0, 1, 0, /**/ 0, 1, 1, 0, 0, /**/ 0, 1, 1, 0, 0, /**/ 0, 1, 0, 0, 1}});
  t.push_back({"net_common_download_sModeCommands", "u8", Bytes{1, 1, 1, 0, 0, /**/ 0, 1, 0, 1, 1}});
  text("net_common_download_sGameCode", "KXTD", 5);
  text("net_common_download_sPassword", "kitdownload", 17);
  text("xnc_rap_sFilterKeyName", "kitfilter", 16);
  text("xnc_rap_sQueryFormat", "%s = '%s'", 64);
  text("xnc_rap_sGameKey", "kitsecret", 16);
  // The request wrapper's URL formats: profile id, version, region, 1 and
  // the token, in that order (the account creation's only the token).
  for (const KitUrlFormat &f : kKitUrlFormats) text(f.table, f.format, f.size);
  Bytes requests;
  for (uint32_t i = 0; i < 11; i++) {
    Add32(requests, 0);
    Add32(requests, kKitPostingRequests & (1u << i) ? kKitPostMethod : 0);
  }
  t.push_back({"qhttp_rap_sRequests", "ptr,u32", requests});
  text("qhttp_rap_sHeaderName", "X-Kit-Game", 32);
  text("qhttp_rap_sHeaderValue", "kit", 32);
  text("qhttp_rap_sAuthUser", "kituser", 32);
  text("qhttp_rap_sAuthPassword", "kitpass", 32);
  Bytes key(128);
  for (uint32_t i = 0; i < key.size(); i++) key[i] = (uint8_t)(0x5A ^ i);
  t.push_back({"qhttp_rap_sKey", "u8", key});

  // The login's screens: one bank per engine's layers, text layers with
  // their own screens.
  t.push_back({"wifi_login_disp_sWifiLoginVramBanks", "s32", Words({1, 0, 4, 0, 2, 0, 8, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"wifi_login_disp_sWifiLoginLcdConfig", "s32", Words({1, 0, 0, 0})});
  Bytes layers;
  // Characters base and area by layer: the sub screen's BG1 carries the
  // message and notice windows and the question.
  const uint32_t bases[2][4] = {{0, 1, 2, 3}, {0, 1, 3, 3}};
  const uint32_t areas[2][4] = {{0x4000, 0x4000, 0x4000, 0x2000}, {0x4000, 0x8000, 0x2000, 0x2000}};
  for (uint32_t engine = 0; engine < 2; engine++) {
    for (uint32_t l = 0; l < 4; l++) {
      Bytes h = Words({0, 0, 0x800, 0});
      for (uint8_t b : {(uint8_t)1, (uint8_t)0, (uint8_t)(28 + l), (uint8_t)bases[engine][l]}) h.push_back(b);
      Add32(h, areas[engine][l]);
      for (uint8_t b : {(uint8_t)0, (uint8_t)(3 - l), (uint8_t)0, (uint8_t)0}) h.push_back(b);
      Add32(h, 0);
      layers.insert(layers.end(), h.begin(), h.end());
    }
  }
  t.push_back({"wifi_login_disp_sCompanionLayers", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  t.push_back({"wifi_login_disp_sGameSyncLayers", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  // The login's network settings: online, two machines, the friend list's
  // 32 slots, the layer's own heaps (the library's size is the program's).
  Bytes login(8 + 15 * 4, 0);
  for (uint32_t v : {0u, 0u, 0u}) Add32(login, v);
  for (uint16_t v : {(uint16_t)1, kKitLoginNetHeap, kKitLoginWifiHeap, (uint16_t)0, (uint16_t)240, (uint16_t)0})
    Add16(login, v);
  for (uint8_t v : {2, 192, 32, 0, 0, 1, 0, 0}) login.push_back(v);
  Add32(login, 0);
  Add16(login, 192);
  Add16(login, 0);
  t.push_back({"wifi_login_sNetInit", "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2", login});
  text("wifi_login_sTokenService", "kitservice", 32);

  // The account screen: the login's banks and layers, the ID's alphabet
  // ("A"-"Z" less I and O, then "2"-"9") and its tag's parameter.
  t.push_back({"vswacc_disp_sVswAccVramBanks", "s32", Words({1, 0, 4, 0, 2, 0, 8, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"vswacc_disp_sVswAccLcdConfig", "s32", Words({1, 0, 0, 0})});
  t.push_back({"vswacc_disp_sVswAccLayers", "s32*2,u32*2,u8*4,u32,u8*4,s32", layers});
  Bytes alphabet;
  for (uint16_t c : VswAccIdAlphabet()) Add16(alphabet, c);
  t.push_back({"vswacc_sVswAccIdChars", "u16", alphabet});
  t.push_back({"vswacc_sVswAccIdTagParam", "u16", U16s({1})});

  // The online subway's screen: the login's banks, its layers by id with
  // their modes, all shown but main layer 2.
  t.push_back({"wifi_bsubway_sWifiBSubwayVramBanks", "s32", Words({1, 0, 4, 0, 2, 0, 8, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"wifi_bsubway_sWifiBSubwayLcdConfig", "s32", Words({1, 0, 0, 0})});
  Bytes rows;
  for (uint32_t l = 0; l < 8; l++) {
    Add32(rows, l);
    rows.insert(rows.end(), layers.begin() + 32 * l, layers.begin() + 32 * (l + 1));
    Add32(rows, 0);
    Add32(rows, l == 2 ? 0 : 1);
  }
  t.push_back({"wifi_bsubway_sWifiBSubwayLayers", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2", rows});
}

std::vector<uint16_t> VswAccIdAlphabet() {
  std::vector<uint16_t> a;
  for (char c = 'A'; c <= 'Z'; c++)
    if (c != 'I' && c != 'O') a.push_back((uint16_t)c);
  for (char c = '2'; c <= '9'; c++) a.push_back((uint16_t)c);
  return a;
}

// Message bank 107: "V<n>"; 4 and 5 the question's yes and no.
Bytes VswAccMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 24; n++) {
    const std::string t = "V" + std::to_string(n);
    texts.push_back(std::vector<uint16_t>(t.begin(), t.end()));
  }
  return romfix::MessageFile({texts});
}

} // namespace m2kit
