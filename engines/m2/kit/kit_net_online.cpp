// Engine M2's kit: the online library's registration (game name and initial
// code), the matchmaking texts and the free hot spot's network name.
#include <cstring>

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
}

} // namespace m2kit
