// Engine M2's kit: the events' and script system's tables, the film
// studio's archives and the kit's zone scripts.
#include <cstring>

#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {
namespace {

// Item pockets: balls 1-25 in pocket 1, machines 328-425 and 618-620 in 2,
// berries 149-212 in 3, key items 426-470 and 600-601 in 4, the rest in 0;
// the splicer pair is 600 and 601. Facing angles up, down, left, right.
std::vector<Table> BagTables() {
  Bytes pockets(639, 0);
  for (uint32_t i = 0; i < 639; i++) {
    if (i >= 1 && i <= 25) pockets[i] = 1;
    if ((i >= 328 && i <= 425) || (i >= 618 && i <= 620)) pockets[i] = 2;
    if (i >= 149 && i <= 212) pockets[i] = 3;
    if ((i >= 426 && i <= 470) || i == 600 || i == 601) pockets[i] = 4;
  }
  return {{"bag_save_sItemPockets", "u8", pockets},
          {"bag_save_sRovAvuzirod", "u16", U16s({600, 601})},
          {"player_save_DIRECTION_TO_3D_ANGLE", "u16", U16s({0x0000, 0x8000, 0x4000, 0xC000})}};
}

// Season s runs its day s hours late: periods 4 (late night) before 5 + s,
// 0 to 10 + s, 1 to 17 + s, 2 to 20 + s, 3 after; the light changes at the
// same hours, the last change at midnight. Key items 426-438 have shortcuts 1-13; the shooter's item i
// is 50 + i at cost 10 (i + 1).
std::vector<Table> SeasonTables() {
  Bytes parts, light, shortcuts, shooter;
  for (uint32_t season = 0; season < 4; season++) {
    for (uint32_t h = 0; h < 24; h++)
      parts.push_back(h < 5 + season ? 4 : h < 10 + season ? 0 : h < 17 + season ? 1 : h < 20 + season ? 2 : 3);
    for (uint32_t v : {5u, 10u, 17u, 20u, 24u}) light.push_back((uint8_t)(v + (v < 23 ? season : 0)));
  }
  for (uint32_t i = 0; i < 13; i++) Add16(shortcuts, (uint16_t)((426 + i) | (i + 1) << 10));
  for (uint32_t i = 0; i < 46; i++) {
    Add16(shooter, (uint16_t)(50 + i));
    Add16(shooter, (uint16_t)(10 * (i + 1)));
  }
  return {{"season_day_part", "u8", parts},
          {"season_LIGHT_CHANGE_HOURS", "u8", light},
          {"shortcut_sItemShortcuts", "u16", shortcuts},
          {"shortcut_SHOOTER_ITEMS", "u16*2", shooter}};
}

// The global script rows, highest first ids first as the lookup needs:
// 9600-9601 in file 1240 (texts 3/400), the trainers' sight script's
// 3800-3899 in 1236 and the trainers' 3000-3099 in 1235 (both 3/300),
// 2000-2999 in 1234 (2/200); the other rows start at 0xFFFF and take none.
Bytes GlobalScriptTable() {
  Bytes b;
  const uint16_t rows[4][5] = {
      {9600, 9601, 1240, 3, 400}, {3800, 3899, 1236, 3, 300}, {3000, 3099, 1235, 3, 300}, {2000, 2999, 1234, 2, 200}};
  for (uint32_t r = 0; r < 60; r++)
    for (uint32_t f = 0; f < 5; f++) Add16(b, r < 4 ? rows[r][f] : f < 2 ? 0xFFFF : 0);
  return b;
}

// The base commands' permissions: every command at level 0, even ones at
// level 1 too, multiples of three at level 2 too; the ROM's count, 755.
Bytes EvcmdPermTable() {
  Bytes b;
  for (uint32_t c = 0; c < 755; c++) b.push_back((uint8_t)(1 | (c % 2 == 0 ? 2 : 0) | (c % 3 == 0 ? 4 : 0)));
  return b;
}

// The comparison table: conditions 0-5 less, equal, greater, at most, at
// least and unequal by compare result; 6-9 never taken.
Bytes VmCmpTable() {
  const uint8_t taken[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  Bytes b;
  for (uint32_t c = 0; c < 10; c++)
    for (uint32_t r = 0; r < 3; r++) b.push_back(c < 6 ? taken[c][r] : 0);
  return b;
}

// The film studio: cast look-up pairs 10 + i -> 100 + i; five entries 500
// to 504; reward columns (row + column) % 4; reward values 1000 / 2000 +
// 10 * row + column; reward rows i % 5, entries 7 and 21 none (255). Film
// unlocks: 0 none (open from the start), 1 by film 0's success, 2 the
// studio flag, 3 level 2, 4 the audience, 5 all completed, 6 the first
// showing, 7 film 3 completed and the flag; films 8-39 by the film before.
// Slot values n % 7 + 10; grade ticks 100 + 10 * level plus below 5.
// Series s < 12 are movies 3s to 3s + 2 (ended by 255), series 12 fills all
// five bytes with 36-39 and 0; series s gives medal 200 + s. Level points
// 5, 10 and 20 by ending; fame changes -30, 10 and 60 by ending.
std::vector<Table> FilmStudioTables() {
  std::vector<Table> t;
  Bytes pairs, five, columns, valuesA, valuesB, rows, unlocks, slots, ticks;
  for (uint32_t i = 0; i < 15; i++) {
    Add16(pairs, (uint16_t)(10 + i));
    Add16(pairs, (uint16_t)(100 + i));
  }
  for (uint32_t i = 0; i < 5; i++) Add16(five, (uint16_t)(500 + i));
  for (uint32_t r = 0; r < 4; r++)
    for (uint32_t c = 0; c < 3; c++) Add16(columns, (uint16_t)((r + c) % 4));
  for (uint32_t r = 0; r < 5; r++)
    for (uint32_t c = 0; c < 4; c++) {
      Add16(valuesA, (uint16_t)(1000 + 10 * r + c));
      Add16(valuesB, (uint16_t)(2000 + 10 * r + c));
    }
  for (uint32_t i = 0; i < 22; i++) Add16(rows, (uint16_t)(i == 7 || i == 21 ? 255 : i % 5));
  static const uint8_t kUnlocks[8][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 0}, {5, 0}, {6, 0}, {7, 3}};
  for (uint32_t n = 0; n < 40; n++) {
    unlocks.push_back(n < 8 ? kUnlocks[n][0] : 1);
    unlocks.push_back(n < 8 ? kUnlocks[n][1] : (uint8_t)(n - 1));
  }
  for (uint32_t n = 0; n < 44; n++) slots.push_back((uint8_t)(n % 7 + 10));
  for (uint32_t l = 0; l < 5; l++) {
    Add32(ticks, 100 + 10 * l);
    Add32(ticks, 5);
  }
  t.push_back({"scrcmd_zuridovu_sCastPairs", "u16*2", pairs});
  t.push_back({"scrcmd_zuridovu_sCastFive", "u16", five});
  t.push_back({"scrcmd_zuridovu_sRewardColumns", "u16*3", columns});
  t.push_back({"scrcmd_zuridovu_sRewardValuesA", "u16*4", valuesA});
  t.push_back({"scrcmd_zuridovu_sRewardValuesB", "u16*4", valuesB});
  t.push_back({"scrcmd_zuridovu_sRewardRows", "u16", rows});
  t.push_back({"event_cinevra_sMovieUnlocks", "u8*2", unlocks});
  t.push_back({"event_cinevra_sSlotInfo", "u8", slots});
  t.push_back({"event_cinevra_sGradeTicks", "u32*2", ticks});
  Bytes series, movieSeries, amounts, fame;
  for (uint32_t i = 0; i < 13; i++) {
    for (uint32_t k = 0; k < 5; k++)
      series.push_back(i == 12 ? (uint8_t)(k < 4 ? 36 + k : 0) : (uint8_t)(k < 3 ? 3 * i + k : 255));
    series.push_back((uint8_t)(200 + i));
  }
  for (uint32_t n = 0; n < 40; n++) movieSeries.push_back((uint8_t)(n < 36 ? n / 3 : 12));
  for (uint32_t v : {5u, 10u, 20u}) Add32(amounts, v);
  for (int32_t v : {-30, 10, 60}) Add32(fame, (uint32_t)v);
  t.push_back({"zuridovu_system_sSeries", "u8*6", series});
  t.push_back({"zuridovu_system_sMovieSeries", "u8", movieSeries});
  t.push_back({"zuridovu_system_sAmounts", "u32", amounts});
  t.push_back({"zuridovu_system_sFameChanges", "s32", fame});
  return t;
}

// The zone script plug-ins: row r lists zones 300 + r and 320 + r, rows 3
// and 4 both list zone 399 too, row 3 zones 363 and 364 as well, row 9 the endless dungeon's zones, row 16
// claims 40 zones in its list of 16;
// row 12 the frigate's zones 600-602, row 5 the ruins' zone 605;
// rows 1-5 load overlays 50-54, rows 6 and 7 load 55 with 56 and 57, row 8
// 58 and 59, rows 9-16 61-68.
std::vector<Table> ScriptPluginTables() {
  static const char *const kLists[16] = {"50", "51", "52", "53", "54", "55_56", "55_57", "58_59",
                                         "61", "62", "63", "64", "65", "66", "67", "68"};
  Bytes rows = Words({0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu});
  std::vector<Table> t;
  for (uint32_t r = 1; r <= 16; r++) {
    uint32_t first = r <= 5 ? 49 + r : r <= 7 ? 55 : r == 8 ? 58 : 52 + r;
    uint32_t second = r == 6 ? 56 : r == 7 ? 57 : r == 8 ? 59 : 0xFFFFFFFFu;
    // Row 9, the tower dungeon's, lists the dungeon's zones after its two.
    std::vector<uint16_t> dungeon;
    for (uint32_t z = 0; z < 615; z++)
      if (r == 9 && InfinityDungeonZone(z)) dungeon.push_back((uint16_t)z);
    // Rows 12 and 5, the frigate's and the ruins', list the kit's
    // frigate zones and ruins zone after their two.
    if (r == 12)
      for (uint32_t z = kFrigateZone; z <= kFrigateLightsZone; z++) dungeon.push_back((uint16_t)z);
    if (r == 5) dungeon.push_back((uint16_t)kRuinsZone);
    if (r == 16) dungeon.push_back((uint16_t)kSpVoskChaseZone);
    uint32_t count = r == 16 ? 40 : r == 3 ? 5 : r == 4 ? 3 : 2 + (uint32_t)dungeon.size();
    for (uint32_t v : {0u, 0u, count, first, second}) Add32(rows, v);  // the pointers are the program's
    Bytes zones;
    for (uint32_t i = 0; i < 16; i++)
      Add16(zones, (uint16_t)(i == 0 ? 300 + r : i == 1 ? 320 + r : i == 2 && (r == 3 || r == 4) ? 399
                              : r == 3 && (i == 3 || i == 4) ? 360 + i
                              : i >= 2 && i - 2 < dungeon.size() ? dungeon[i - 2] : 0));
    t.push_back({std::string("scr_plugin_OVL") + kLists[r - 1] + "_ZONES", "u16", zones});
  }
  t.push_back({"scr_plugin_SCRIPT_PLUGIN_TABLE", "ptr,ptr,u32*3", rows});
  return t;
}

// The subway's rewards: row r column c gives 10 r + c + 1, but row 0
// column 1 is 0; loss limits 2 a rank. Script flag indexes 0-8 name score
// flags 2-9, index 3 none.
std::vector<Table> SubwayTables() {
  Bytes rewards;
  for (uint32_t r = 0; r < 7; r++)
    for (uint32_t c = 0; c < 10; c++) rewards.push_back((uint8_t)(r == 0 && c == 1 ? 0 : 10 * r + c + 1));
  // Trainer ranges: normal stages from 1, 21 and 41, twenty wide, their last
  // rounds 100-109 and 110-119; super stages from 120 + 15 s, fifteen wide, their last
  // rounds 180 + 5 s, five wide.
  Bytes normal, normalLast, super, superLast, warps;
  // Passengers: entry j of group j % 3 + 1 (stages 0, 1, 3) at tile (j, 2 j),
  // model 10 + j, values j, 2 j and j % 2 (odd entries offer one).
  Bytes passengers;
  for (uint16_t j = 0; j < 5; j++)
    for (uint16_t v : {uint16_t(10 + j), uint16_t(j % 3 + 1), j, uint16_t(0), uint16_t(2 * j), j, uint16_t(2 * j), uint16_t(j % 2)})
      Add16(passengers, v);
  for (uint16_t v : {0xFFFF, 0, 0, 0, 0, 0, 0, 0}) Add16(passengers, v);
  // Online leaders: place k at tile (20 + k, 30 + k); models 50 + id mod
  // 10, or 60 + id mod 10 for flagged leaders; effects of kind 100 + i,
  // parameters {1, 2, 3} and {4, 5, 6}; viewer values 70 + mode.
  Bytes leaders;
  for (uint16_t k = 0; k < 5; k++)
    for (uint16_t v : {uint16_t(20 + k), uint16_t(0), uint16_t(30 + k), uint16_t(0)}) Add16(leaders, v);
  // Departure halls: zone 300 + m, at tile (m, 0, 2 m).
  for (uint32_t m = 0; m < 9; m++) for (uint32_t v : {m << 16, 0u, (2 * m) << 16}) Add32(warps, v);
  for (uint16_t s = 0; s < 3; s++) for (uint16_t v : {uint16_t(1 + 20 * s), uint16_t(20 + 20 * s)}) Add16(normal, v);
  for (uint16_t s = 0; s < 2; s++) for (uint16_t v : {uint16_t(100 + 10 * s), uint16_t(109 + 10 * s)}) Add16(normalLast, v);
  for (uint16_t s = 0; s < 4; s++) {
    for (uint16_t v : {uint16_t(120 + 15 * s), uint16_t(134 + 15 * s)}) Add16(super, v);
    for (uint16_t v : {uint16_t(180 + 5 * s), uint16_t(184 + 5 * s)}) Add16(superLast, v);
  }
  return {{"bsubway_scr_sBattlePointRewards", "u8", rewards},
          {"bsubway_scr_sWifiRankLoseLimits", "u8", Bytes(10, 2)},
          {"bsubway_trainer_sNormalTrainerRanges", "u16*2", normal},
          {"bsubway_trainer_sNormalLastTrainerRanges", "u16*2", normalLast},
          {"bsubway_trainer_sSuperTrainerRanges", "u16*2", super},
          {"bsubway_trainer_sSuperLastTrainerRanges", "u16*2", superLast},
          {"scrcmd_bsubway_sTable701a", "u16", U16s({2, 3, 4, 11, 5, 6, 7, 8, 9})},
          {"scrcmd_bsubway_sWarpZones", "u32", Words({300, 301, 302, 303, 304, 305, 306, 307, 308})},
          {"scrcmd_bsubway_sWarpPositions", "u32*3", warps},
          {"scrcmd_bsubway_sActors", "u16*8", passengers},
          {"scrcmd_bsubway_sStages", "u32", Words({0, 1, 3})},
          {"scrcmd_bsubway_sActorPositions", "u16*4", leaders},
          {"scrcmd_bsubway_sTable702c", "u16", U16s({50, 51, 52, 53, 54, 55, 56, 57, 58, 59})},
          {"scrcmd_bsubway_sTable7040", "u16", U16s({60, 61, 62, 63, 64, 65, 66, 67, 68, 69})},
          {"scrcmd_bsubway_sTable706c", "u32", Words({100, 101, 102, 103, 104, 105, 106, 107, 108})},
          {"scrcmd_bsubway_sTable7054", "u32*3", Words({1, 2, 3, 4, 5, 6})},
          {"bsubway_scr_sTable7008", "u16", U16s({70, 71, 72, 73, 74, 75, 76, 77, 78})}};
}

// The zone tables: the edition's zones 10-12 stand for 20-22 and areas 5,
// 7, 9 for 6, 8, 10; rails in zones 400-411 (rail i for zone 400 + i, and
// zones 460-475 with rails 12-27); tower zones 430-439, lobbies 440-443,
// ruins 230-237 outside and 238-241 inside, the stadium 450-454, cameras
// 1-9 for zones 470-478.
std::vector<Table> ZoneTables() {
  Bytes rails, railIds, cameras;
  for (uint32_t i = 0; i < 12; i++) Add16(rails, (uint16_t)(400 + i));
  for (uint32_t i = 0; i < 28; i++) Add16(railIds, (uint16_t)((i < 12 ? 400 + i : 448 + i) | i << 11));
  for (uint32_t i = 0; i < 9; i++) Add16(cameras, (uint16_t)((470 + i) | (i + 1) << 11));
  return {{"zone_data_VERSION_SPECIFIC_ZONES", "u16*2", U16s({10, 20, 11, 21, 12, 22})},
          {"zone_data_VERSION_SPECIFIC_AREAS", "u16*2", U16s({5, 6, 7, 8, 9, 10})},
          {"zone_data_ZONES_WITH_RAILS", "u16", rails},
          {"zone_data_MORVANE_TOWER_LUNVANE_TREEHOLLOW_ZONES", "u16", U16Run(10, 430)},
          {"zone_data_MORVANE_CITY_LUNVANE_FOREST_LOBBY_ZONES", "u16", U16Run(4, 440)},
          {"zone_data_ZAREDIV_RUINS_ZONES", "u16", U16Run(8, 230)},
          {"zone_data_ZAREDIV_RUINS_ZONES_INSIDE", "u16", U16Run(4, 238)},
          {"zone_data_FERROWICK_STADIUM_ZONES", "u16", U16Run(5, 450)},
          {"zone_data_ZONE_RAIL_ASSIGNMENTS", "u16", railIds},
          {"zone_data_ZONE_CAMERA_ASSIGNMENTS", "u16", cameras}};
}

} // namespace

// The film studio's film data (archive 269): film f's row value 2 + 2 (f % 4), cast
// size f % 3 + 1 and category f % 5; its co-star and recorded
// opponent classes 30 + f and 40 + f (gender 0), 50 + f and 60 + f (gender
// 1), recorded class 70 + f, showing music 1300 + f and 1400 + f, values 7
// and 9; member 41 (the shipped movie) is empty. Film 1's member is its
// whole rules file around that data.
Bytes FilmDataArchive() {
  std::vector<Bytes> members(44);
  for (uint32_t f = 0; f < 44; f++) {
    if (f == 41) continue;
    Bytes &m = members[f];
    m.assign(46, 0);
    Put16(m, 4, 2 + 2 * (f % 4));
    Put16(m, 6, f % 3 + 1);
    Put16(m, 8, f % 5);
    Put16(m, 24, 30 + f);
    Put16(m, 26, 40 + f);
    Put16(m, 28, 50 + f);
    Put16(m, 30, 60 + f);
    Put16(m, 34, 70 + f);
    Put16(m, 38, 1300 + f);
    Put16(m, 40, 1400 + f);
    Put16(m, 42, 7);
    Put16(m, 44, 9);
    if (f == 1) m = StudioFilmRules(m);
  }
  return romfix::Varc(members);
}

// The film casts (archive 272): film 0 has none; film 1 one creature of its
// own (species 1, level 10, nature 3, item 17, moves 45 and 33, individual
// values 5j and effort 10j) and two opponents (species 2 shown as 652 at
// level 12, species 3 shown as 3 at level 14); film 2 claims 2 and 3 but
// holds three records.
Bytes CastArchive() {
  auto record = [](uint32_t species, uint32_t shown, uint32_t level, uint32_t nature, uint32_t item,
                   std::initializer_list<uint32_t> moves) {
    Bytes r(48, 0);
    Put16(r, 0, species);
    Put16(r, 2, shown);
    Put16(r, 4, level);
    Put16(r, 10, nature);
    Put16(r, 14, item);
    uint32_t at = 16;
    for (uint32_t mv : moves) {
      Put16(r, at, mv);
      at += 2;
    }
    for (uint32_t j = 0; j < 6; j++) {
      Put16(r, 24 + 4 * j, 5 * j);
      Put16(r, 26 + 4 * j, 10 * j);
    }
    return r;
  };
  auto cast = [](uint32_t own, uint32_t opponents, std::initializer_list<Bytes> records) {
    Bytes m;
    Add16(m, (uint16_t)own);
    Add16(m, (uint16_t)opponents);
    for (const Bytes &r : records) m.insert(m.end(), r.begin(), r.end());
    return m;
  };
  const Bytes own = record(1, 0, 10, 3, 17, {45, 33});
  const Bytes a = record(2, 652, 12, 5, 0, {10});
  const Bytes b = record(3, 3, 14, 7, 0, {10});
  return romfix::Varc({cast(0, 0, {}), cast(1, 2, {own, a, b}), cast(2, 3, {own, own, a})});
}

// The set-up zone's scripts (file 1008, ids 1-4): the new load and the
// reload (level 1) count themselves in 0x4031 and 0x4030; the scene change
// (level 0) answers 0x4010 = 1, sets it to 2, shows the zone's message 0
// for two frames and ends; the init (level 2, last, running off the file's
// end since level 2 has no halt) sets 0x4010 = 1 and 0x4033 = 8.
std::vector<uint8_t> SetupZoneScripts() {
  m2kit::Script newLoad, reload, sceneChange, init;
  newLoad.Cmd("WorkAdd", {0x4031, 1}).Cmd("VMHalt");
  reload.Cmd("WorkAdd", {0x4030, 1}).Cmd("VMHalt");
  sceneChange.Cmd("WorkSetConst", {0x4010, 2}).Raw(53, "any u16", {0, 1}).Cmd("VMSleep", {2});
  sceneChange.Cmd("SystemMsgClose").Cmd("VMHalt");
  init.Cmd("WorkSet", {0x4010, 1}).Cmd("WorkSet", {0x4033, 8});
  return m2kit::ScriptFile({newLoad, reload, sceneChange, init});
}

// The start town's zone file (the new game's first field, zone 3's and the
// start town's): ids 29 and 30, the first start's, show the player the
// first start hides, then halt; the ids before them only halt.
std::vector<uint8_t> FirstStartScripts() {
  std::vector<m2kit::Script> entries(30);
  for (m2kit::Script &s : entries) s.Cmd("VMHalt");
  entries[28] = m2kit::Script()
                    .Cmd("ActorCmdExec", {255, "show"})
                    .Cmd("ActorCmdWait")
                    .Cmd("VMHalt")
                    .Label("show")
                    .U16(70)
                    .U16(1)
                    .U16(254)
                    .U16(0);
  return m2kit::ScriptFile(entries);
}

// The global file 1234 (ids 2000-2999): entry 10 is zone 0's talker, who
// talks for half a second, sets his work value and, the first time, gives
// the player his first creature (species 1 at level 20, taught the battle
// kit's move in its first slot), the index and the radar (flags 2402 and
// 2401, which show the field menu's buttons for them), as the story's gifts
// do; entry 11 the printer's windows in turn, entry 12 the field fade,
// entry 13 the sign on zone 0's wall, entry 14 the mart, entry 15 the
// monolith between the field's close and its reopening, entry 16 the hatch
// of the party's first ready egg (its slot in 0x4037), entry 17 the starter
// selection between the field's fade out and close and its reopening and
// fade in from white (the ball in 0x4038), entries 18 and 19 an avenue
// clerk's shop and reordering, entry 20 the long mart; the entries before
// them only halt.
std::vector<uint8_t> TalkerScripts() {
  constexpr uint32_t kCmpNotEqual = 5;
  std::vector<m2kit::Script> entries(11);
  for (m2kit::Script &s : entries) s.Cmd("VMHalt");
  entries[10] = m2kit::Script()
                    .Cmd("VMSleep", {30})
                    .Cmd("WorkCmpConst", {m2kit::kTalkerWork, 0})
                    .Cmd("VMJumpIf", {kCmpNotEqual, "given"})
                    .Cmd("VoskPartyAdd", {0x8000, m2kit::kFirstCreatureSpecies, 0, m2kit::kFirstCreatureLevel})
                    .Cmd("VoskPartyLearnMove", {0, 0, m2kit::kFirstCreatureMove})
                    .Cmd("FlagSet", {m2kit::kIndexFlag})
                    .Cmd("FlagSet", {m2kit::kRadarFlag})
                    .Label("given")
                    .Cmd("WorkSetConst", {m2kit::kTalkerWork, 1})
                    .Cmd("VMHalt");
  entries.push_back(m2kit::PrinterScript());
  entries.push_back(m2kit::FieldFadeScript());
  entries.push_back(m2kit::SignScript());
  entries.push_back(m2kit::FieldShopScript(1));
  entries.push_back(m2kit::Script().Cmd("FieldClose").Cmd("CallMonolith").Cmd("FieldOpen").Cmd("VMHalt"));
  entries.push_back(m2kit::Script().Cmd("CallEggHatch", {m2kit::kHatchWork}).Cmd("VMHalt"));
  entries.push_back(
      m2kit::Script().Cmd("CallFieldFadeOut", {1, 0}).Cmd("FieldClose").Cmd("callVosk3Select", {m2kit::kStarterWork})
          .Cmd("FieldOpen").Cmd("CallFieldFadeIn", {0, 1}).Cmd("VMHalt"));
  // Entry 18: an avenue clerk's shop. The shop's opening command has no
  // number of its own: the script waits at a key wait, where the case runs
  // it over the operands that follow (mode 0, sub-mode 0, camera kind 2,
  // results in 0x8000-0x8004), then marks the end in its work value.
  {
    m2kit::Script s;
    s.Cmd("ABKeyWait");
    for (uint16_t v : {0, 0, 2, 0x8000, 0x8001, 0x8002, 0x8003, 0x8004}) s.U16(v);
    s.Cmd("WorkSetConst", {m2kit::kAvenueShopWork, 1}).Cmd("VMHalt");
    entries.push_back(s);
  }
  // Entry 19: the same over the occupants' reordering (mode 2, sub-mode 1,
  // camera kind 1).
  {
    m2kit::Script s;
    s.Cmd("ABKeyWait");
    for (uint16_t v : {2, 1, 1, 0x8000, 0x8001, 0x8002, 0x8003, 0x8004}) s.U16(v);
    s.Cmd("WorkSetConst", {m2kit::kAvenueShopWork, 1}).Cmd("VMHalt");
    entries.push_back(s);
  }
  entries.push_back(m2kit::FieldShopScript(7));  // entry 20
  return m2kit::ScriptFile(entries);
}

namespace {

// The trainer's battle, with the trainer id in 0x8000, and what follows it:
// the field comes back, his flag is set, and the money is asked against
// trainer 10's prize: prize factor 8 x 4 x the level of his last creature (3).
constexpr uint16_t kTrainer10Prize = 8 * 4 * 3;

m2kit::Script &TrainerBattle(m2kit::Script &s) {
  // The second answer starts at 1, so that "not more than the prize" shows.
  return s.Cmd("WorkSetConst", {m2kit::kTrainerPastPrizeWork, 1})
      .Cmd("CallTrainerBattle", {0x8000, 0, 0})
      .Cmd("CallTrainerBattleEnd")
      .Cmd("TrainerFlagSet", {0x8000})
      .Cmd("MoneyCheck", {m2kit::kTrainerPrizeWork, kTrainer10Prize})
      .Cmd("MoneyCheck", {m2kit::kTrainerPastPrizeWork, kTrainer10Prize + 1})
      .Cmd("VMHalt");
}

} // namespace

// The trainers' scripts (file 1235, ids 3000-3099): id 3010 is trainer 10's,
// run when the player talks to him: the battle straight away.
std::vector<uint8_t> TrainerScripts() {
  std::vector<m2kit::Script> entries(11);
  for (m2kit::Script &s : entries) s.Cmd("VMHalt");
  entries[10] = m2kit::Script();
  TrainerBattle(entries[10].Cmd("ActorGetTrainerID", {0x8000}));
  return m2kit::ScriptFile(entries);
}

// The script a trainer's sight starts (file 1236, ids 3800-3899: 3816): he
// comes up to the player, then the battle with the trainer of sight slot 0.
std::vector<uint8_t> TrainerSightScripts() {
  std::vector<m2kit::Script> entries(17);
  for (m2kit::Script &s : entries) s.Cmd("VMHalt");
  entries[16] = m2kit::Script();
  TrainerBattle(entries[16]
                    .Cmd("TrainerEyeEventInit", {0})
                    .Cmd("TrainerEyeEventStart")
                    .Cmd("TrainerEyeGetTrainerID", {0, 0x8000}));
  return m2kit::ScriptFile(entries);
}

// The plug-in zone's script (file 1301, id 1): a battle-train command,
// 0x4032 = 1, then 1004, past that plug-in's four commands, which ends it
// before 0x4032 = 2.
std::vector<uint8_t> PluginZoneScripts() {
  m2kit::Script s;
  s.PluginCmd("BSUBWAY_SCRIPT_COMMANDS", "CreateWork", {5, 6}).Cmd("WorkSetConst", {0x4032, 1});
  s.Raw(1004).Cmd("WorkSetConst", {0x4032, 2}).Cmd("VMHalt");
  return m2kit::ScriptFile({s});
}

// The events' and script system's tables: infrared and Wi-Fi battles, actor
// events, the calendar, lights and weather, the forest's clearings, gifts,
// the facilities, the field camera, the musical, bag, seasons, zones,
// script plug-ins, the film studio, the subway, the avenue's shops and the
// script machine's own tables.
void ScriptTables(std::vector<Table> &t) {
  // The infrared multi battle: positions 0-3 are clients 0, 2, 1, 3; the
  // other side's positions come after the own side's, and the two-player
  // child swaps them.
  t.push_back({"event_irc_sIrcPositionClients", "u32", Words({0, 2, 1, 3})});
  t.push_back({"event_irc_sIrcMultiRemap", "u32", Words({2, 3, 0, 1})});
  t.push_back({"event_irc_sIrcChildRemap", "u32", Words({1, 0})});
  // One tile north, south, west and east in 8 frames, each list ending
  // without being owned; the jump's arc rises to 16 units at step 8.
  t.push_back({"actor_event_ACMD_QUEUE_WALK_N_8F", "u16*2", U16s({12, 1, 254, 0})});
  t.push_back({"actor_event_ACMD_QUEUE_WALK_S_8F", "u16*2", U16s({13, 1, 254, 0})});
  t.push_back({"actor_event_ACMD_QUEUE_WALK_W_8F", "u16*2", U16s({14, 1, 254, 0})});
  t.push_back({"actor_event_ACMD_QUEUE_WALK_E_8F", "u16*2", U16s({15, 1, 254, 0})});
  {
    Bytes arc;
    for (uint32_t s = 0; s < 16; s++) Add32(arc, s * (16 - s) * 0x400);
    t.push_back({"actor_event_JUMP_ANY_HEIGHT_TABLE", "s32", arc});
  }
  // The Wi-Fi club's club results: 0 shuts the network down and leaves, 1
  // (a connection error) logs in again, 5 the video call, 6 a trade, 7-14 the
  // battle types, 15 leaves with the network up; the rest match again.
  {
    Bytes modes;
    const uint16_t next[16] = {28, 9, 11, 11, 11, 23, 18, 13, 13, 13, 13, 13, 13, 13, 13, 25};
    for (uint32_t r = 0; r < 16; r++) {
      modes.push_back((uint8_t)r);
      modes.push_back(0);
      Add16(modes, next[r]);
    }
    t.push_back({"event_wifi_club_sWifiClubModes", "u8*2,u16", modes});
  }
  // The calendar's days per month, with none before January.
  t.push_back({"calendar_sCalendarMonthDays", "u8", Bytes{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}});
  // Weather w's light is member 20 + w of the weather light tables.
  t.push_back({"field_light_sWeatherLightIds", "u32", Words({20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34})});
  // Forest zones 290-314 (even ones), each with flag 3000 + its row.
  Bytes forest;
  for (uint32_t i = 0; i < 25; i++) {
    Bytes row = U16s({290 + 2 * i, 3000 + i});
    forest.insert(forest.end(), row.begin(), row.end());
  }
  t.push_back({"weather_TESSARI_WEATHER_FLAG_ZONE_LOOKUP", "u16*2", forest});
  // The building-entry zoom grows its scale by a quarter each frame.
  {
    const float step = 0.25f;
    uint32_t w;
    std::memcpy(&w, &step, 4);
    t.push_back({"ruder_edazu_floor_sScaleStep", "u32", Words({w})});
  }
  // The forest's clearings: grid i holds those numbered up to 5 + i of
  // one layout with every kind of neighbourhood.
  {
    const uint8_t layout[30] = {0, 1, 0, 2, 3, 4, 0, 5, 0, 6, 0, 7, 8, 0, 12, 9, 10, 11};
    for (int i = 0; i < 14; i++) {
      Bytes grid(layout, layout + 30);
      for (uint8_t &c : grid)
        if (c > 5 + i) c = 0;
      t.push_back({"symbol_map_SYMBOL_MAP_" + std::to_string(i), "u8", grid});
    }
  }
  // The gift card's ribbon bits, one creature ribbon each: 120 upwards.
  t.push_back({"gift_vsk_sRibbonParams", "u32",
               Words({120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134})});
  // The facilities' rental items by team position, and trainer classes 1-53
  // paired with object codes 101-153.
  t.push_back({"btl_inst_sRentalItems", "u16", U16s({41, 42, 43, 44})});
  Bytes objCodes;
  for (uint32_t c = 1; c <= 53; c++) {
    Bytes row = U16s({c, 100 + c});
    objCodes.insert(objCodes.end(), row.begin(), row.end());
  }
  t.push_back({"btl_inst_sTrainerClassObjCodes", "u16*2", objCodes});
  // The field camera's up vector and the reference direction of its round
  // boundaries (+z).
  t.push_back({"field_camera_sViewUpVector", "s32*3", Words({0, 4096, 0})});
  t.push_back({"field_camera_sCircleRefDir", "s32*3", Words({0, 0, 4096})});
  // The camera areas' archives (rail maps, zones) and both function tables whole.
  t.push_back({"field_scene_area_FIELD_CAMERA_ARCIDS", "u32", Words({100, 101})});
  t.push_back({"field_scene_area_CAM_FUNC_COUNTS", "u16", U16s({2, 8})});
  // The musical's audience: 10 gifts from 450 points down to 1 from 10; list
  // n offers props 10n to 10n + 9, the rest of its row none; the dressing
  // room at (64, 0, 96) and the hall at (128, 0, 160) or (192, 0, 224).
  t.push_back({"musical_event_sGiftCountPoints", "u16", U16s({450, 400, 350, 300, 250, 200, 150, 100, 50, 10})});
  {
    Bytes rows(7 * 40, 255);
    for (uint32_t n = 0; n < 7; n++)
      for (uint32_t i = 0; i < 10; i++) rows[n * 40 + i] = (uint8_t)(10 * n + i);
    t.push_back({"musical_event_sProgramGiftProps", "u8", rows});
  }
  t.push_back({"musical_event_sTheatreLocations", "s32*3",
               Words({64 << 12, 0, 96 << 12, 128 << 12, 0, 160 << 12, 192 << 12, 0, 224 << 12})});
  for (Table &b : BagTables()) t.push_back(b);
  for (Table &b : SeasonTables()) t.push_back(b);
  for (Table &z : ZoneTables()) t.push_back(z);
  for (Table &z : ScriptPluginTables()) t.push_back(z);
  for (Table &z : FilmStudioTables()) t.push_back(z);
  for (Table &z : SubwayTables()) t.push_back(z);
  // The avenue's own shop ids: entry i names shop 100 + i.
  {
    Bytes ids;
    for (uint16_t i = 0; i < 24; i++) Add16(ids, (uint16_t)(100 + i));
    t.push_back({"scrcmd_resort_sOwnShopIds", "u16", ids});
  }
  t.push_back({"script_work_GLOBAL_SCRIPT_TABLE", "u16*5", GlobalScriptTable()});
  t.push_back({"script_supervisor_EVCMD_PERM_TABLE", "u8", EvcmdPermTable()});
  t.push_back({"script_supervisor_EVCMD_MAX", "u32", Words({755})});
  // The script list menu's request: no count or lines of its own, labels at
  // pixel 12, text colour 1 on background 15 with shadow 2.
  t.push_back({"script_list_menu_sListMenuPreset", "u8*9", Bytes{0, 0, 0, 0, 12, 0, 0, 0x10, 0x2F}});
  t.push_back({"scrcmd_vm_VM_CMP_LUT", "u8", VmCmpTable()});
}

// The script commands' tables that end the layout: game state, creature
// parameters, gifts, shops, item collectors, cut-ins, field effects and
// actor motions.
void ScriptCommandTables(std::vector<Table> &t) {
  // The script commands' tables: season trainers 1-8 with object codes
  // 201-208, soft-reset groups of bits 1, 2, 4 and 8; the parameters a
  // script may read (friendship, effort values, individual values, ...),
  // the individual values with their cap of 31, and seven forest places.
  t.push_back({"scrcmd_game_state_sSeasonTrainerObjCodes", "u16", U16s({201, 202, 203, 204, 205, 206, 207, 208})});
  t.push_back({"scrcmd_game_state_sSeasonTrainers", "u16", U16s({1, 2, 3, 4, 5, 6, 7, 8})});
  t.push_back({"scrcmd_game_state_sSystemUIFlags", "u32", Words({0x101, 2, 4, 8})});
  t.push_back({"scrcmd_voskel_stats_list", "u8",
               Bytes{9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 70, 71, 72, 73, 74, 75, 110, 111}});
  t.push_back({"scrcmd_voskel_iv_set", "u16*2", U16s({70, 31, 71, 31, 72, 31, 73, 31, 74, 31, 75, 31})});
  t.push_back({"scrcmd_voskel_wf_location", "u16", U16s({121, 122, 123, 124, 125, 126, 127})});
  // The gift kinds 0-4 and the one-shot gifts 51-54 in slots 2-5.
  t.push_back({"scrcmd_gift_sGiftHandlers", "u32,ptr*5",
               Words({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0})});
  t.push_back({"scrcmd_gift_sOneShotVZGifts", "u8*2", Bytes{51, 2, 52, 3, 53, 4, 54, 5}});
  // The shop camera's target offsets by facing: up, down, left, right.
  t.push_back({"scrcmd_shop_sCameraTargetOffsets", "fx32*3",
               Words({0, 0, 0xFFFF0000u, 0, 0, 0x10000, 0xFFFF0000u, 0, 0, 0x10000, 0, 0})});
  t.push_back({"scrcmd_item_ITEM_COLLECTOR_FILES", "u16", U16s({0, 1, 0, 1, 0, 1, 0, 1})});
  // The heap each cut-in kind needs: a page, except kind 116, which no heap
  // of the tests can hold.
  {
    Bytes heaps;
    for (uint32_t kind = 0; kind < 117; kind++) Add32(heaps, kind == 116 ? 0x7FFFFFFF : 0x1000);
    t.push_back({"field_effect_cutin_FIELD_EFFECT_HEAP_SIZE", "u32", heaps});
  }
  // The cut-in's two text textures and their palettes, 16 bytes a name.
  {
    Bytes names;
    for (const char *n : {"cutin_text0", "cutin_text0_pl", "cutin_text1", "cutin_text1_pl"})
      for (size_t i = 0; i < 16; i++) names.push_back(i < std::strlen(n) ? (uint8_t)n[i] : 0);
    t.push_back({"field_effect_cutin_sCutinTextNames", "u8", names});
  }
  // Script values 100 (twice: the first row wins) and 101, whose effect
  // number keeps only its low 8 bits; the other rows are empty.
  t.push_back({"scrcmd_fldeff_FIELD_EFFECT_SCRIPT_ENTRIES", "u16*2", U16s({100, 3, 100, 7, 101, 261, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  // Face up, right, down, left: a clockwise quarter turn a step.
  t.push_back({"field_actor_task_sSpinDirAcmds", "u16", U16s({0, 3, 1, 2})});
  // One face command of one frame, then the end: north, south, west, east.
  t.push_back({"scrcmd_actor_motion_ACMD_QUEUE_TURN_N_8F", "u16", U16s({0, 1, 254, 0})});
  t.push_back({"scrcmd_actor_motion_ACMD_QUEUE_TURN_S_8F", "u16", U16s({1, 1, 254, 0})});
  t.push_back({"scrcmd_actor_motion_ACMD_QUEUE_TURN_W_8F", "u16", U16s({2, 1, 254, 0})});
  t.push_back({"scrcmd_actor_motion_ACMD_QUEUE_TURN_E_8F", "u16", U16s({3, 1, 254, 0})});
  t.push_back({"scrcmd_actor_motion_sTurnTriggerIds", "u16", U16s({0, 1, 2, 3})});
  // Curve animations 1 and 3 give the actor its movement back at the end.
  t.push_back({"field_actor_anm_FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END", "u8",
               Bytes{0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  t.push_back({"field_actor_anm_sProcPriority", "u32", Words({5})});
}

} // namespace m2kit
