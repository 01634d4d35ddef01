// Engine M2's kit: the field map's tables.
#include "m2_kit.h"

namespace m2kit {
namespace {

// The field: controller types report themselves (the hybrid asks); VRAM
// with three texture banks (A-C), main 2D on E/F, sub 2D on H/I and the
// texture palettes on G; the split-screen cell actor set-up; four always
// loaded effects.
std::vector<Table> FieldmapTables() {
  std::vector<Table> t;
  t.push_back({"fieldmap_sResolvedControllerTypes", "u8", Bytes{0, 1, 2, 0}});
  t.push_back({"fieldmap_FIELDMAP_VRAM_CONFIG", "s32",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"fieldmap_FIELD_CLACT_SETUP", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"fieldmap_STATIC_LOADED_FIELD_EFFECT_IDS", "u32", Words({0, 1, 2, 4, 5, 6, 7, 9, 16})});
  t.push_back({"fieldmap_STATIC_LOADED_FIELD_EFFECT_COUNT", "u32", Words({9})});
  // Graphics: a grey ramp as the standard palette, graphics mode with the
  // 3D layer, a fog ramp, dark edges, the camera 64 units behind and 32
  // above the origin looking at it, one white light from above.
  Bytes palette;
  for (uint32_t i = 0; i < 16; i++) Add16(palette, (uint16_t)(i * 0x0421 * 2));
  t.push_back({"field_g3d_FIELD_STD_PALETTE", "u16", palette});
  t.push_back({"field_g3d_FIELD_UP_VECTOR", "s32", Words({0, 0x1000, 0})});
  t.push_back({"field_g3d_FIELD_LCD_CONFIG", "s32", Words({1, 0, 0, 1})});
  t.push_back({"field_g3d_FIELD_DEFAULT_FOG_TABLE", "u32",
               Words({0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C, 0x13121110, 0x17161514, 0x1B1A1918,
                      0x1F1E1D1C})});
  t.push_back({"field_g3d_FIELD_DEFAULT_EDGE_COLOR_TABLE", "u16", U16s({0, 0x0421, 0x0842, 0x0C63, 0x1084, 0x14A5,
                                                                        0x18C6, 0x4210})});
  t.push_back({"field_g3d_FIELD_WILD_BB_SCALE", "s32", Words({0x1000, 0x1000, 0x1000})});
  t.push_back({"field_g3d_DEFAULT_FIELDCAMERA_POS", "s32", Words({0, 0x20000, 0x40000})});
  t.push_back({"field_g3d_DEFAULT_FIELDCAMERA_TGT", "s32", Words({0, 0, 0})});
  Bytes light{0, 0};
  Bytes dir = G3DSysLight();
  light.insert(light.end(), dir.begin(), dir.end());
  t.push_back({"field_g3d_FIELD_LIGHT_SETUP", "u8", light});
  t.push_back({"field_g3d_FIELD_LIGHT_SETUP_COUNT", "u8", Bytes{1}});
  return t;
}

// Battle terrains of tile values: grass 1, sand 2, snow 3, ice 4, surf
// water 5, swamp and mud 6, puddles 7; a later row for grass 4 never wins.
Bytes TileBattleTerrains() {
  Bytes b;
  const uint8_t rows[][2] = {{4, 1},  {5, 1},  {6, 1},  {7, 1},  {8, 1},  {9, 1},  {33, 1}, {34, 1},
                             {11, 2}, {12, 2}, {35, 2}, {25, 2}, {14, 3}, {15, 3}, {16, 4}, {24, 4},
                             {61, 5}, {62, 5}, {63, 5}, {66, 5}, {67, 5}, {28, 6}, {30, 6}, {2, 7},
                             {4, 9}};
  for (auto &r : rows) b.insert(b.end(), {r[0], r[1]});
  b.resize(80, 0);
  return b;
}

// The map configurations: every map type a window of 2 x 2 chunk slots of
// 512 units over the zone's matrix, chunk files in archive 65 with 32 KiB
// buffers, the area's textures, one early-drawn chunk and a 264 KiB field
// heap (type 28's 456 KiB) (the message printer and its layers take 8 KiB of it). The id list and the controllers are the program's.
Bytes MapConfigs() {
  Bytes rows;
  for (uint32_t type = 0; type < 29; type++) {
    Bytes r = Words({0x200000, 0x80000});
    Bytes a = U16s({2, 2});
    Bytes b = Words({1, 304});
    Bytes c = U16s({2, 2});
    Bytes d = Words({4, 0, 1, 14, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x8000});
    Bytes e = {1, 0, 0, 0};
    Bytes f = Words({0, 1, type == 28 ? 0x82000u : 0x52000u});
    for (const Bytes *x : {&r, &a, &b, &c, &d, &e, &f}) rows.insert(rows.end(), x->begin(), x->end());
  }
  return rows;
}

// Chunk heights: slope 0 level, slope 1 rising half a unit a unit along x,
// slope 2 along z (its z stored negated); offset 1 lifts a plane 16 units.
// Chunk kinds GC, NG and RD by their letters, the end mark -1.
std::vector<Table> ChunkTerrainTables() {
  Bytes slopes, offsets;
  for (uint32_t i = 0; i < 317; i++) {
    const int16_t rows[3][3] = {{0, 4096, 0}, {-1832, 3664, 0}, {0, 3664, 1832}};
    for (int c = 0; c < 3; c++) Add16(slopes, (uint16_t)(i < 3 ? rows[i][c] : 0));
  }
  for (uint32_t i = 0; i < 1285; i++) {
    Bytes w = Words({i == 1 ? (uint32_t)-0x10000 : 0u});
    offsets.insert(offsets.end(), w.begin(), w.end());
  }
  return {{"field_chunk_accessor_MAP_HEIGHT_SLOPE_TABLE", "s16*3", slopes},
          {"field_chunk_accessor_MAP_HEIGHT_OFFSET_TABLE", "s32", offsets},
          {"field_chunk_accessor_FIELD_CHUNK_SIGNATURES", "u16", U16s({'G' | 'C' << 8, 'N' | 'G' << 8, 'R' | 'D' << 8})},
          {"field_chunk_accessor_FIELD_CHUNK_END_MARK", "u32", Words({0xFFFFFFFF})}};
}

// The map-replace events: row i has condition 3 + i, id i and is set
// when work 0x4020 + i holds 1 + i.
Bytes MapReplaceEvents() {
  Bytes b;
  for (uint32_t i = 0; i < 10; i++) {
    b.push_back((uint8_t)(3 + i));
    b.push_back((uint8_t)i);
    Add16(b, (uint16_t)(0x4020 + i));
    Add16(b, (uint16_t)(1 + i));
  }
  return b;
}

} // namespace

// The field's map tables: map replacement, chunk terrain, props, map
// configurations, tile terrains, the field map, the player, phrase
// lengths, the ruins, lens flares, the trainer card's sums, the survey and
// step scripts.
void FieldTables(std::vector<Table> &t) {
  t.push_back({"map_matrix_EVENT_MAP_REPLACE_TABLE", "s8,u8,s16,u16", MapReplaceEvents()});
  for (Table &c : ChunkTerrainTables()) t.push_back(c);
  // Props: day parts play animations 0, 1, 1, 2, 3; doors of raw types 1
  // and 2 sound 1500 + set and 1600 + set; raw types convert to type + 1
  // below 8 and to 0 above.
  t.push_back({"field_prop_FIELD_PROP_ANM_IDX_FOR_DAY_PART", "u8", Bytes{0, 1, 1, 2, 3}});
  t.push_back({"field_prop_DOOR_SOUND_ID_LUT", "u16*5",
               U16s({1, 1500, 1501, 1502, 1503, 2, 1600, 1601, 1602, 1603, 0xFFFF, 0, 0, 0, 0, 0xFFFF, 0, 0, 0, 0,
                     0xFFFF, 0, 0, 0, 0, 0xFFFF, 0, 0, 0, 0})});
  t.push_back({"field_prop_FIELD_PROP_TYPE_CONV", "u8", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}});
  t.push_back({"field_g3d_mapper_MAP_CONFIGS", "s32,u32,u16*2,u32*2,u16*2,u32,ptr,u32*6,u8,ptr,u32*2", MapConfigs()});
  t.push_back({"map_tile_TILE_CLASS_BATTLE_TERRAINS", "u8*2", TileBattleTerrains()});
  for (Table &f : FieldmapTables()) t.push_back(f);
  // The player's looks, a row per sex: the plain walking codes 231 and 240
  // in slot 0, then cycling, surfing, diving and the poses, each keyed by
  // its slot.
  t.push_back({"field_player_PLAYER_SPRITE_MAP", "u16*2",
               U16s({231, 0, 251, 1, 252, 2, 253, 3, 254, 4, 255, 5, 256, 6, 257, 7, 258, 8, 259, 9,
                     240, 0, 261, 1, 262, 2, 263, 3, 264, 4, 265, 5, 266, 6, 267, 7, 268, 8, 269, 9})});
  // The leaves turned by the facing they start with: up, down and left
  // about y alone, right about all three axes.
  t.push_back({"leaf_pile_sLeavesRotations", "u16*3",
               U16s({0, 0, 0, 0, 0x8000, 0, 0, 0x4000, 0, 0x1000, 0x2000, 0x3000})});
  // Hopping off a catwalk tries the facing, then turns clockwise.
  t.push_back({"field_player_grid_CATWALK_FALL_DIR_NEXT", "u8", Bytes{3, 2, 0, 1}});
  // The player's rail header: actor 255 with the rail standing code 69 on the
  // rails (form 1), the rest zero.
  t.push_back({"field_player_rail_sPlayerTemplate", "u16*12,u32,u16*2,s32",
               U16s({255, 0, 69, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0})});
  // Spinning turns clockwise (kind 0) or anticlockwise (kind 1).
  t.push_back({"field_player_rail_SPIN_FACE_DIRS", "u8", Bytes{0, 3, 1, 2, 0, 2, 1, 3}});
  // Step sounds: grass flags under the player, water and mirror flags ahead
  // (every third running step, every fourth cycling one), then the ground
  // classes ahead at 1360-1371, fallen leaves only in season 2.
  Bytes lay0 = Words({0x20, 1352}), lay1 = Words({0x02, 1353});
  for (uint16_t v : {3, 4}) Add16(lay0, v), Add16(lay1, v);
  Add32(lay1, 0x40), Add32(lay1, 1354), Add16(lay1, 3), Add16(lay1, 4);
  t.push_back({"field_player_grid_TILE_FLAG_SFX_LAY0", "u32*2,s16*2", lay0});
  t.push_back({"field_player_grid_TILE_FLAG_SFX_LAY1", "u32*2,s16*2", lay1});
  Bytes classes;
  for (uint32_t i = 0; i < 12; i++) {
    Add16(classes, (uint16_t)(1360 + i));
    classes.insert(classes.end(), {3, 4, (uint8_t)(i == 11 ? 2 : 4), 0});
  }
  t.push_back({"field_player_grid_TILE_CLASS_SFX_LAY1", "u16,s8*2,u8*2", classes});
  // The phrase inputs' maximum lengths for kinds 5-15.
  t.push_back({"field_ui_events_sMaxLengths", "u8", Bytes{8, 8, 16, 10, 10, 10, 10, 10, 10, 8, 8}});
  // The sunken ruins' step scripts; the slope classes 200-203, unused by
  // the kit's zones.
  t.push_back({"field_cruise_ruins_VELKRATH_RUINS_DULL_SOUND_SCRIPTS", "u16*2",
               U16s({10, 10470, 50, 10471, 100, 10472, 600, 10473, 700, 10474})});
  // The lens flare's effect sets (8 ends a set) and each flare's model and
  // animations in archive 232 (-1 none; flare 3 lacks its first and fourth).
  t.push_back({"field_lens_flare_LENS_FLARE_IDS", "u16*4",
               U16s({3, 5, 8, 8, 8, 2, 8, 8, 0, 1, 2, 7, 4, 8, 8, 8, 4, 8, 8, 8, 4, 8, 8, 8, 4, 8, 8, 8,
                     4, 8, 8, 8, 4, 8, 8, 8, 4, 8, 8, 8})});
  {
    Bytes res;
    for (uint32_t f = 0; f < 8; f++)
      for (uint32_t n = 0; n < 6; n++) {
        const uint32_t v = n == 5 ? 0 : f == 3 && (n == 0 || n == 3) ? 0xFFFF : 10 * f + n;
        res.push_back((uint8_t)v);
        res.push_back((uint8_t)(v >> 8));
      }
    t.push_back({"field_lens_flare_LENS_FLARE_RESOURCE_IDS", "s16*6", res});
  }
  // The card's record sums: row 0 adds records 1-3, row 1 record 4 alone,
  // row 2 starts with its end mark, row 7 adds records 5 and 6.
  t.push_back({"trainer_card_sys_TRCARD_RECORD_SUMS", "u16*7", [] {
                 Bytes b(9 * 7 * 2, 0);
                 auto put = [&](int row, int col, uint16_t v) {
                   b[(row * 7 + col) * 2] = (uint8_t)v;
                   b[(row * 7 + col) * 2 + 1] = (uint8_t)(v >> 8);
                 };
                 put(0, 0, 1), put(0, 1, 2), put(0, 2, 3), put(1, 0, 4), put(2, 1, 4), put(7, 0, 5), put(7, 1, 6);
                 return b;
               }()});
  // The survey questions (type, answer count, answers, threshold, hours):
  // 1 counted to 5 over answers 1-3, 2 timed for 12 hours over answers 4
  // and 5, 3 of a type never done; the rest counted with no answers.
  t.push_back({"survey_SURVEY_QUESTIONS", "u8*7", [] {
                 Bytes b(48 * 7, 0);
                 const uint8_t rows[3][7] = {{0, 3, 1, 2, 3, 5, 0}, {1, 2, 4, 5, 0, 0, 12}, {2, 1, 6, 0, 0, 1, 1}};
                 for (int r = 0; r < 3; r++)
                   for (int i = 0; i < 7; i++) b[(r + 1) * 7 + i] = rows[r][i];
                 return b;
               }()});
  t.push_back({"field_cruise_ruins_SLOPE_SLIP_TILES", "u16*4",
               U16s({200, 1, 2, 3, 201, 18, 2, 2, 202, 7, 3, 0, 203, 10, 11, 12})});
  // The furniture scripts, a row per tile test (direction, script): the
  // PC, the unused tile and the TV answer from below (facing up), the rest
  // from any side; the scripts are 3000 + the row.
  t.push_back({"field_step_events_SPECIAL_TILE_SCRIPTS", "u16*2",
               U16s({0, 3000, 0, 3001, 0, 3002, 9, 3003, 9, 3004, 9, 3005, 9, 3006, 9, 3007, 9, 3008, 9, 3009, 9,
                     3010, 9, 3011, 9, 3012})});
  PilotPlaceTables(t);
}

// The special places the pilot's map models, for zones the kit has none
// of (the pads are the pad gym's, kit_gym_flapeglisk.cpp, and the wind
// tunnel's grid the gym's own, kit_gym_a.cpp; the frigate's panels are
// its zone's, kit_corvix_frigate.cpp): car c's first path serves spots 2c and 2c + 1, its second spot 2c + 1 alone, but the
// last car's second also spot 8.
void PilotPlaceTables(std::vector<Table> &t) {
  Bytes spots, stations;
  for (uint32_t i = 0; i < 9; i++) {
    Add16(spots, (uint16_t)(4 + i));
    Add16(spots, 2);
  }
  for (uint8_t car = 0; car < 4; car++)
    stations.insert(stations.end(), {uint8_t(2 * car), uint8_t(2 * car + 1), uint8_t(2 * car + 1),
                                     uint8_t(car == 3 ? 8 : 2 * car + 1)});
  t.push_back({"gimmick_roller_coaster_sSpots", "u16*2", spots});
  t.push_back({"gimmick_roller_coaster_sStationSpots", "s8*2", stations});
}

} // namespace m2kit
