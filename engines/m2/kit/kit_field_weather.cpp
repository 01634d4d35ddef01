// Engine M2's kit: the weathers' descriptors, the manager's set-ups and
// the weather sprites (archive 63: characters, palette, cells and
// animations of a 8 x 8 drop).
#include "g3d_resfix.h"
#include "m2_kit.h"

namespace m2kit {
namespace {

constexpr uint16_t kWeatherArchive = 63;
constexpr uint32_t kFirstOverlay = 310;

// One descriptor as the console lays it out: resource ids, two billboard
// set-ups (texture members 4 and 5: 32 x 32, repeating, 16 colours), the
// work size and eight function slots the program fills.
Bytes Descriptor(bool particles, uint32_t billboards, uint32_t workSize) {
  Bytes d = U16s({kWeatherArchive, particles ? 1u : 0u, billboards, 0, 1, 2, 3});
  for (uint32_t b = 0; b < 2; b++) {
    Add16(d, 4 + b);
    for (uint8_t v : {2, 2, 1, 0, 3, 0, 20, 0, 0, 0}) d.push_back(v);
  }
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
    // The sand, blizzard and thunderstorm scroll one layer; gusty rain two.
    const uint32_t billboards = id == 7 ? 2 : id == 3 || id == 4 || id == 6 || id == 12 ? 1 : 0;
    t.push_back({std::string("field_weather_") + kNames[id], layout, Descriptor(particles, billboards, 64)});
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
  // The sand's wind by spawn row: leftward, strongest (-8) in row 3.
  Bytes windX, windY;
  for (int32_t v : {-2, -4, -6, -8, -6, -4, -2, -3}) Add32(windX, (uint32_t)v);
  for (int32_t v : {1, 2, 2, 3, 2, 2, 1, 1}) Add32(windY, (uint32_t)v);
  t.push_back({"weather_sandstorm_sWindSpeedX", "s32", windX});
  t.push_back({"weather_sandstorm_sWindSpeedY", "s32", windY});
  // The tints' fog by camera setting c: depth shift 8 + c % 3, offset 0x7F00 + c.
  Bytes levels, colors;
  for (uint32_t c = 0; c < 36; c++) {
    levels.push_back((uint8_t)(8 + c % 3));
    Add32(colors, 0x7F00 + c);
  }
  t.push_back({"weather_tint_sLevels", "u8", levels});
  t.push_back({"weather_tint_sColors", "u32", colors});
  // The storm's drop speed in tenths by fifth of its 300-frame cycle, and a
  // flash's fade back by shade: 20 + shade.
  Bytes speedScale, flashFrames;
  for (uint32_t v : {10u, 12u, 15u, 12u, 8u}) Add32(speedScale, v);
  for (uint32_t s = 0; s < 32; s++) flashFrames.push_back((uint8_t)(20 + s));
  t.push_back({"weather_thunderstorm_sThunderSpeedScale", "s32", speedScale});
  t.push_back({"weather_thunderstorm_sLightningFlashFrames", "u8", flashFrames});
  // The flakes' sway: a slow wave of -1, 0 and 1 over its 337 steps.
  Bytes sway;
  for (uint32_t i = 0; i < 337; i++) sway.push_back((uint8_t)(int8_t)(i % 24 < 6 ? 1 : i % 24 < 12 ? 0 : i % 24 < 18 ? -1 : 0));
  t.push_back({"weather_flake_sFlakeSway", "s8", sway});
  // The blizzard's wind by quarter of its spawn line (the second quarter
  // at -8 adds a flake), and its snow layer's drift by phase.
  Bytes bx, by, sx, sy;
  for (int32_t v : {-4, -8, -6, -5}) Add32(bx, (uint32_t)v);
  for (int32_t v : {2, 3, 2, 1}) Add32(by, (uint32_t)v);
  for (int8_t v : {1, 2, 3, 2, 1, 0, -1, 0, 1}) sx.push_back((uint8_t)v);
  for (int8_t v : {2, 2, 3, 3, 2, 2, 1, 1, 2}) sy.push_back((uint8_t)v);
  t.push_back({"weather_blizzard_sBlizzardSpeedX", "s32", bx});
  t.push_back({"weather_blizzard_sBlizzardSpeedY", "s32", by});
  t.push_back({"weather_blizzard_sBlizzardScrollX", "s8", sx});
  t.push_back({"weather_blizzard_sBlizzardScrollY", "s8", sy});
  // The gust's wind through its 72-frame cycle (eighth pixels), and its
  // layer's scale through 224 frames: 0.5 growing by 1/16 a row.
  Bytes wind, scale;
  for (uint32_t i = 0; i < 6; i++) {
    Add32(wind, 200 + 20 * (i < 3 ? i : 5 - i));
    Add32(wind, 20 + 2 * (i < 3 ? i : 5 - i));
    Add32(wind, 0);
  }
  for (uint32_t i = 0; i < 14; i++) Add32(scale, 2048 + 256 * i);
  t.push_back({"weather_gusty_rain_sGustWind", "s32*3", wind});
  t.push_back({"weather_gusty_rain_sGustBgScale", "s32", scale});
}

// A layer's texture: 32 x 32 texels of colours 1 and 2, with its palette.
Bytes LayerTexture(uint8_t fill) {
  g3dfix::TexData data;
  data.images.assign(32 * 32 / 2, fill);
  for (uint16_t c : {0x0000, 0x56B5, 0x318C}) Add16(data.palettes, c);
  for (int i = 3; i < 16; i++) Add16(data.palettes, 0);
  data.paletteNames = {{"pal", 0, 0}};
  return g3dfix::Btx0({{"layer", 3u << 26 | 2u << 20 | 2u << 23, 32 | 32 << 11}}, data);
}

// A drop: one 8 x 8 object of colour 1 in palette 0, one looping frame;
// then the two layers' textures.
std::vector<romfix::File> FieldWeatherArchives() {
  using namespace romfix;
  Bytes pixels(32, 0x11);
  std::vector<uint16_t> colours(16, 0);
  colours[1] = 0x7E10;
  std::vector<Bytes> m = {G2dFile({G2dChar(1, 1, 3, pixels)}), G2dFile({G2dPltt(3, colours)}),
                          G2dFile({G2dCebk({{0, {{{0x00FC, 0x01FC, 0x0000}}}}})}),
                          G2dFile({G2dAbnk({{2, 0, {{0, 4}}}})}), LayerTexture(0x12), LayerTexture(0x21)};
  return {{ArchivePath(kWeatherArchive), Varc(m)}};
}

} // namespace m2kit
