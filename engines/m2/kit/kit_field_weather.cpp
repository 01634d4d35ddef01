// Engine M2's kit: the weathers' descriptors, the manager's set-ups and
// the weather sprites (archive 58: characters, palette, cells and
// animations of a 8 x 8 drop).
#include "m2_kit.h"

namespace m2kit {
namespace {

constexpr uint16_t kWeatherArchive = 58;
constexpr uint32_t kFirstOverlay = 310;

// One descriptor as the console lays it out: resource ids, two billboard
// set-ups, the work size and eight function slots the program fills.
Bytes Descriptor(bool particles, uint32_t workSize) {
  Bytes d = U16s({kWeatherArchive, particles ? 1u : 0u, 0, 0, 1, 2, 3});
  for (int b = 0; b < 2; b++) d.insert(d.end(), 12, 0);
  d.resize(40, 0);
  Add32(d, workSize);
  for (int f = 0; f < 8; f++) Add32(d, 0);
  return d;
}

} // namespace

void FieldWeatherTables(std::vector<Table> &t) {
  static const char *const kNames[] = {"SUNNY_WEATHER",     "FLAKE_WEATHER",       "RAIN_WEATHER",
                                       "SANDSTORM_WEATHER", "BLIZZARD_WEATHER",    "FLUTTER_WEATHER",
                                       "THUNDERSTORM_WEATHER", "GUSTY_RAIN_WEATHER", "SPECK_WEATHER",
                                       "TINT_WEATHER_9",    "TINT_WEATHER_10",     "TINT_WEATHER_11",
                                       "SANDSTORM_WEATHER_2", "TINT_WEATHER_13",   "TINT_WEATHER_14"};
  const char *layout = "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8";
  for (uint32_t id = 0; id < 15; id++) {
    const bool particles = id >= 1 && id <= 8 ? true : id == 12;
    t.push_back({std::string("field_weather_") + kNames[id], layout, Descriptor(particles, 64)});
  }
  Bytes overlays;
  for (uint32_t id = 0; id < 15; id++) {
    Add32(overlays, 0);  // the descriptor, the program's
    Add32(overlays, kFirstOverlay + id);
  }
  t.push_back({"field_weather_WEATHER_OVERLAYS", "ptr,u32", overlays});
  // Idle; loading (states 1-4); init; fade in and the rest; main; ending
  // (fade out); exiting.
  Bytes kinds = {0, 1, 1, 1, 1, 2, 2, 2, 3, 4, 4, 5, 5};
  t.push_back({"field_weather_WEATHER_STATE_KINDS", "u8", kinds});
  Bytes bg;
  for (int i = 0; i < 2; i++) {
    Add16(bg, 256);
    Add16(bg, 256);
    Add32(bg, 0x10000);
    bg.push_back(32);
    bg.insert(bg.end(), 7, 0);
  }
  t.push_back({"field_weather_WEATHER_BG_SETUPS", "u16*2,s32,u8*8", bg});
  // The upper screen, whole, culled by plain bounds.
  Bytes surface = U16s({0, 0, 256, 192});
  for (uint32_t w : {0u, 1u, 0u}) Add32(surface, w);
  t.push_back({"field_weather_WEATHER_SURFACE_SETUP", "s16*4,u32*3", surface});
  Bytes obj = U16s({0, 0, 0});
  obj.push_back(0);  // priority
  obj.push_back(1);  // background priority
  Add16(obj, 0);     // surface
  Add16(obj, 0);
  t.push_back({"field_weather_WEATHER_OBJ_SETUP", "s16*2,u16,u8*2,u16*2", obj});
}

// A drop: one 8 x 8 object of colour 1 in palette 0, one looping frame.
std::vector<romfix::File> FieldWeatherArchives() {
  using namespace romfix;
  Bytes pixels(32, 0x11);
  std::vector<uint16_t> colours(16, 0);
  colours[1] = 0x7E10;
  std::vector<Bytes> m = {G2dFile({G2dChar(1, 1, 3, pixels)}), G2dFile({G2dPltt(3, colours)}),
                          G2dFile({G2dCebk({{0, {{{0x00FC, 0x01FC, 0x0000}}}}})}),
                          G2dFile({G2dAbnk({{2, 0, {{0, 4}}}})})};
  return {{ArchivePath(kWeatherArchive), Varc(m)}};
}

} // namespace m2kit
