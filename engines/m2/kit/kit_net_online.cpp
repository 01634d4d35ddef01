// Engine M2's kit: the online library's registration (game name and initial
// code), the matchmaking texts, the free hot spot's network name and the
// request wrapper's formats, methods, headers and key.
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
}

} // namespace m2kit
