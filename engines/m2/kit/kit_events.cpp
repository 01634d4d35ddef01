// Engine M2's kit: the first run of the script commands' and events'
// tables.
#include "m2_kit.h"

namespace m2kit {
namespace {

Bytes RecordMaxima() { return Words({999999999u, 9999999u, 999999u, 99999u, 9999u, 65535u}); }

// {best, today} of the five daily records.
Bytes DailyRecords() {
  Bytes b;
  for (uint16_t r : {10, 11, 12, 13, 14, 15, 16, 17, 80, 81}) {
    b.push_back((uint8_t)r);
    b.push_back((uint8_t)(r >> 8));
  }
  return b;
}

// Friendship changes for 0-99, 100-199 and 200-255, per event.
Bytes FriendshipDeltas() {
  static const int8_t kRows[8][3] = {{5, 3, 2}, {5, 3, 2}, {1, 1, 0}, {3, 2, 1}, {1, 1, 1}, {-1, -1, -1}, {-5, -5, -10}, {-10, -10, -20}};
  Bytes b;
  for (const auto &r : kRows)
    for (int8_t d : r) b.push_back((uint8_t)d);
  return b;
}

// {character file, palette file} pairs counting up from `first`.
Bytes FilePairs(uint32_t count, uint16_t first) {
  Bytes b;
  for (uint32_t i = 0; i < count; i++)
    for (uint16_t v : {uint16_t(first + 2 * i), uint16_t(first + 2 * i + 1)}) {
      b.push_back((uint8_t)v);
      b.push_back((uint8_t)(v >> 8));
    }
  return b;
}

} // namespace

// The tables of the script commands and events that come first in the
// layout: towers, the resort, memory links, pass powers, the survey and
// records, the tournament, habitats, groves, gimmicks, the league, the lower
// screen, medals, the avenue, the festival missions and friendship.
void EventTables(std::vector<Table> &t) {
  Bytes towerPairs, towerPairsOwn;  // row r: (100 + r, 200 + r) and (300 + r, 400 + r)
  for (uint32_t r = 0; r < 11; r++) {
    Add32(towerPairs, 100 + r);
    Add32(towerPairs, 200 + r);
    Add32(towerPairsOwn, 300 + r);
    Add32(towerPairsOwn, 400 + r);
  }
  t.push_back({"scrcmd_morvane_tower_sUnkPairs", "s32", towerPairs});
  Bytes tessariZones;  // zones 290-314 of the shared forest, flags 2400-2424
  for (uint16_t i = 0; i < 25; i++) {
    Add16(tessariZones, (uint16_t)(290 + i));
    Add16(tessariZones, (uint16_t)(2400 + i));
  }
  t.push_back({"field_palace_resort_TESSARI_WORLD_ZONES", "u16*2", tessariZones});
  t.push_back({"scrcmd_morvane_tower_sUnkPairsMorvane2", "s32", towerPairsOwn});
  Bytes memoryConditions, memoryWorks;  // flags 0-5, supplier 0 linked, flag 9
  for (uint32_t p : {0u, 1u, 2u, 3u, 4u, 5u, 0u, 9u}) Add32(memoryConditions, p);
  for (uint16_t n = 0; n < 8; n++) Add16(memoryWorks, (uint16_t)(0x4100 + n));
  t.push_back({"memory_link_sMemoryConditions", "u32", memoryConditions});
  t.push_back({"memory_link_sMemoryEventWorks", "u16", memoryWorks});
  Bytes exploring, hollow;
  for (uint32_t c : {5u, 10u, 20u}) Add32(exploring, c);
  for (uint32_t c : {3u, 6u, 9u, 40u}) Add32(hollow, c);
  t.push_back({"pass_power_PASSPOWER_EXPLORING_CHANCES", "u32", exploring});
  t.push_back({"pass_power_PASSPOWER_HOLLOW_CHANCES", "u32", hollow});
  // Questions 0-5 take 3, 3, 3, 3, 2 and 3 bits, the rest 2; 25 and up are new.
  Bytes questions;
  for (uint32_t q = 0, bit = 0, answer = 0; q < 30; q++) {
    const uint32_t bits = q < 4 || q == 5 ? 3 : 2;
    for (uint32_t b : {q >= 25 ? 1u : 0u, bits, answer, bit}) questions.push_back((uint8_t)b);
    bit += bits;
    answer += (1u << bits) - 1;
  }
  t.push_back({"survey_save_sQuestions", "u8*4", questions});
  Bytes slotRanges;
  for (uint16_t v : {0, 20, 20, 50, 50, 170, 170, 530}) Add16(slotRanges, v);
  t.push_back({"survey_save_sSlotRanges", "u16*2", slotRanges});
  t.push_back({"record_nines", "u32", RecordMaxima()});
  t.push_back({"record_sRecordMoves", "u16*2", DailyRecords()});
  // The tournament's regulation descriptions: regulation 10 + i has message 30 + i.
  Bytes regulationMessages;
  for (uint16_t i = 0; i < 9; i++) {
    Add16(regulationMessages, 10 + i);
    Add16(regulationMessages, 30 + i);
  }
  t.push_back({"scrcmd_zaln_sRegulationMessages", "u16*2", regulationMessages});
  // The rental files by tournament index: records 0-11 and 12-17, and for
  // kind 13 the narrower 1-10 and 12-16.
  t.push_back({"corvix_frigate_password_sRentalFiles", "u16*4", U16s({0, 11, 1, 10, 12, 17, 12, 16})});
  // The habitat lists: zone 5 has files 0 and 1 (the later one decides), the
  // other headers name no zone.
  Bytes habitatHeaders;
  for (uint16_t i = 0; i < 57; i++) {
    Add16(habitatHeaders, 0);
    Add16(habitatHeaders, i < 2 ? 5 : 0xFFFF);
    habitatHeaders.push_back((uint8_t)(i < 2 ? i : 0));
    habitatHeaders.push_back(0);
  }
  t.push_back({"scrcmd_leaves_HABITAT_LIST_HEADERS", "u16*2,u8*2", habitatHeaders});
  Bytes slots;
  for (uint8_t n = 0; n < 16; n++) slots.push_back(1 + n % 3);  // creature, item ball, hidden item
  t.push_back({"misc_save_slot_type", "u8", slots});
  // Grotto slot chances: rows of 100 percent, the last row only 50.
  Bytes hollowChances;
  for (uint32_t row = 0; row < 20; row++)
    for (uint8_t c : {5, 5, 10, 10, 10, 10, 10, 10, 15, 15}) hollowChances.push_back(row == 19 && c > 5 ? 5 : c);
  t.push_back({"fieldmap_proc_HOLLOW_SLOT_CHANCES", "u8", hollowChances});
  // Gimmick rows: overlay 290 for every gimmick but the empty rows 0, 30
  // and 51; the functions are the program's.
  Bytes gimmicks;
  for (uint32_t row = 0; row < 59; row++) {
    Add32(gimmicks, row == 0 || row == 30 || row == 51 ? 0 : 290);
    for (int f = 0; f < 3; f++) Add32(gimmicks, 0);
  }
  t.push_back({"field_gimmick_GIMMICK_OVERLAY_INFO", "u32,ptr*3", gimmicks});
  t.push_back({"scrcmd_voskel_league_sRoomCameras", "u32", Words({3, 4, 5, 6})});
  // Grove exits: grove n leaves to zone 100 + n at grid (n, 0, 2n).
  Bytes hollowExits;
  for (uint32_t n = 0; n < 20; n++)
    for (uint32_t v : {100 + n, n, 0u, 2 * n}) Add32(hollowExits, v);
  t.push_back({"scrcmd_hollow_rival_HIDDEN_HOLLOW_ENTRANCES", "u32*4", hollowExits});
  // A mission's creature in grove n is at level 30 + n.
  Bytes missionLevels;
  for (uint32_t n = 0; n < 32; n++) missionLevels.push_back((uint8_t)(30 + n));
  t.push_back({"scrcmd_hollow_HOLLOW_MISSION_LEVELS", "u8", missionLevels});
  // The scripted lower-screen modes; the ambient sounds 1400 + i, looped
  // for odd i, but 1421's flag is 2; the quiz's answers 600 + i.
  t.push_back({"scrcmd_subscreen_SCRIPTED_SUBSCREEN_LUT", "u32", Words({3, 7, 9, 12})});
  Bytes ambient;
  for (uint32_t i = 0; i < 22; i++)
    for (uint32_t v : {1400 + i, i == 21 ? 2 : i % 2}) Add32(ambient, v);
  t.push_back({"scrcmd_subscreen_FIELD_AMBIENT_SOUNDS", "u32*2", ambient});
  Bytes answers;
  for (uint32_t i = 0; i < 31; i++) Add16(answers, (uint16_t)(600 + i));
  t.push_back({"scrcmd_subscreen_PEP_QUIZ_ANSWERS", "u16", answers});
  // Medal kinds 0-26 fall in categories 1-5 by kind % 5 + 1; the categories
  // are compared in the order 3, 1, 2, 4, 5.
  Bytes medalCategories;
  for (uint32_t kind = 0; kind < 27; kind++) Add32(medalCategories, kind % 5 + 1);
  t.push_back({"scrcmd_medal_sMedalKindCategories", "u32", medalCategories});
  t.push_back({"scrcmd_medal_sMedalCategoryOrder", "u32", Words({3, 1, 2, 4, 5})});
  // The creature centre's checks: codes in categories 0-4 by code % 5; the
  // medals 20-36 revealed by flags 2100-2116; signs 2000-2017, grottoes
  // 2020-2039, trains 2040-2049, bridges 2050-2052, towns 2060-2083; event
  // works 0x4100-0x4107.
  {
    Bytes centreCategories, byFlag;
    for (uint32_t code = 0; code < 27; code++) Add32(centreCategories, code % 5);
    t.push_back({"vskcenter_medal_sMedalCategories", "s32", centreCategories});
    for (uint16_t i = 0; i < 17; i++) {
      Add16(byFlag, (uint16_t)(20 + i));
      Add16(byFlag, (uint16_t)(2100 + i));
    }
    t.push_back({"vskcenter_medal_sMedalsByFlag", "u16*2", byFlag});
    auto run = [](uint16_t first, uint16_t count) {
      Bytes b;
      for (uint16_t i = 0; i < count; i++) Add16(b, (uint16_t)(first + i));
      return b;
    };
    t.push_back({"vskcenter_medal_sSignFlags", "u16", run(2000, 18)});
    t.push_back({"vskcenter_medal_sGrottoFlags", "u16", run(2020, 20)});
    t.push_back({"vskcenter_medal_sTrainFlags", "u16", run(2040, 10)});
    t.push_back({"vskcenter_medal_sBridgeFlags", "u16", run(2050, 3)});
    t.push_back({"vskcenter_medal_sTownFlags", "u16", run(2060, 24)});
    t.push_back({"vskcenter_medal_sEventWorks", "u16", run(0x4100, 8)});
  }
  // The avenue: value limits 10 + i, stays of 1-8 hours by data blocks
  // held, default shop kinds 0-6 by trainer id (kind 5 for id 5), and small
  // placement tables.
  Bytes valueMax, kinds, places, offsets;
  for (uint8_t i = 0; i < 16; i++) valueMax.push_back(10 + i);
  for (uint8_t r = 0; r < 7; r++)
    for (uint8_t c = 0; c < 7; c++) kinds.push_back(c == 0 ? r : 0);
  for (uint32_t i = 0; i < 52; i++) {
    Bytes e = U16s({i, 100 + i});
    Bytes w = Words({0x10000u + i});
    e.insert(e.end(), w.begin(), w.end());
    places.insert(places.end(), e.begin(), e.end());
  }
  for (uint32_t i = 0; i < 48; i++) {
    Bytes e = U16s({i, (uint32_t)(uint16_t)(-(int32_t)i)});
    offsets.insert(offsets.end(), e.begin(), e.end());
  }
  t.push_back({"dide_dovuvi_sValueMax", "u8", valueMax});
  t.push_back({"dide_dovuvi_sStayDurations", "u32",
               Words({3600u, 7200u, 10800u, 14400u, 18000u, 21600u, 25200u, 28800u})});
  t.push_back({"dide_dovuvi_sDefaultShopKinds", "u8", kinds});
  t.push_back({"dide_dovuvi_sZones", "u16", U16s({490, 491, 492})});
  t.push_back({"dide_dovuvi_sPlaces", "u16*2,u32", Bytes(places.begin(), places.begin() + 48 * 8)});
  t.push_back({"dide_dovuvi_sPlaces2", "u16*2,u32", Bytes(places.begin() + 48 * 8, places.end())});
  t.push_back({"dide_dovuvi_sShopOffsets", "s16*2", offsets});
  // The layout row of each made type: occupants on the street, record holders inside.
  t.push_back({"dide_dovuvi_sUnk", "s32", Words({1, 1, 1, 2})});
  // Festival missions: log kind k of category k % 7; kind 5 targets with
  // detail limits 3, 0 (none), 5, ...
  Bytes categories;
  for (uint8_t k = 0; k < 46; k++) categories.push_back(k % 7);
  t.push_back({"fest_mission_FestMission_LogCategories", "u8", categories});
  t.push_back({"fest_mission_FestMission_Kind5Max", "u16", U16s({3, 0, 5, 5, 5, 5, 5, 5, 5})});
  // The festival's places: zones 300 and 301 share mission zone 5; level
  // rows of spot counts 1, 3, 8, 12 (past the eight a zone holds), none,
  // 2, 2 and of people counts 1, 2, 4, 6 (past four), none, 3, 3.
  {
    Bytes zones = U16s({300, 5, 301, 5});
    for (int i = 2; i < 10; i++) zones.insert(zones.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    t.push_back({"field_fest_mission_FEST_MISSION_ZONES", "u16*2", zones});
    Bytes spots, people;
    for (uint8_t n : {1, 3, 8, 12, 0, 2, 2}) spots.insert(spots.end(), 8, n);
    for (uint8_t n : {1, 2, 4, 6, 0, 3, 3}) people.insert(people.end(), 8, n);
    t.push_back({"field_fest_mission_sSparkleCounts", "u8", spots});
    t.push_back({"field_fest_mission_sActorCounts", "u8", people});
    // Species row r: 10r + 10 + i, weights 50, 30, 20 (row 1: all 0).
    Bytes species;
    for (uint32_t r = 0; r < 17; r++)
      for (uint32_t i = 0; i < 6; i++) {
        const uint32_t weight = r == 1 || i > 2 ? 0 : (i == 0 ? 50 : i == 1 ? 30 : 20);
        Bytes e = U16s({10 * r + 10 + i, weight});
        species.insert(species.end(), e.begin(), e.end());
      }
    t.push_back({"field_fest_mission_sSpecies", "u16*2", species});
    Bytes random, shop, battle, weighted, persons, sets, hollow, answers;
    for (uint32_t i = 0; i < 30; i++) {
      Bytes e = U16s({100 + i});
      random.insert(random.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_sRandomParams", "u16", random});
    Bytes shopWeights(16, 0);
    shopWeights[0] = shopWeights[1] = 50;
    t.push_back({"field_fest_mission_sShopWeights", "u8", shopWeights});
    for (uint32_t r = 0; r < 5; r++)
      for (uint32_t d = 0; d < 16; d++) {
        Bytes e = U16s({100 * r + d, 1000 + 100 * r + d});
        shop.insert(shop.end(), e.begin(), e.end());
      }
    t.push_back({"field_fest_mission_sShopItems", "u16*2", shop});
    for (uint32_t r = 0; r < 3; r++)
      for (uint32_t c = 0; c < 6; c++) {
        Bytes e = U16s({10 * r + c + 1});
        battle.insert(battle.end(), e.begin(), e.end());
      }
    t.push_back({"field_fest_mission_sBattleParams", "u16", battle});
    for (uint32_t r = 0; r < 2; r++)
      for (uint32_t k = 0; k < 6; k++) {
        Bytes e = U16s({100 * (r + 1) + k, k == 1 ? 100u : 0u});
        weighted.insert(weighted.end(), e.begin(), e.end());
      }
    t.push_back({"field_fest_mission_sWeightedParams", "u16*2", weighted});
    // People 200 + i, every other one selling.
    for (uint32_t i = 0; i < 20; i++) {
      Bytes e = U16s({200 + i, i % 2});
      persons.insert(persons.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_sTargetPeople", "u16*2", persons});
    for (uint32_t n : {1, 1, 6, 5, 1, 1, 3, 1, 1}) {
      Bytes e = Words({n, 0});
      sets.insert(sets.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_sPeopleSets", "u32,ptr", sets});
    for (uint32_t r = 0; r < 27; r++) {
      Bytes e = U16s({600 + r, r % 3});
      hollow.insert(hollow.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_sFesMissionHollowPeople", "u16,u8*2", hollow});
    t.push_back({"field_fest_mission_data_ov027_021711c0", "u8", Bytes{0, 1, 2, 0, 0, 0, 0}});
    for (uint32_t i = 0; i < 72; i++) {
      Bytes e = U16s({i});
      answers.insert(answers.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_FesMissionPeople_Answers", "u16", answers});
  }
  t.push_back({"friendship_sFriendshipDeltas", "s8", FriendshipDeltas()});
  t.push_back({"friendship_ITEM_GRAPHICS_CHARS_AND_PALETTES", "u16*2", FilePairs(640, 1021)});
  t.push_back({"friendship_LIST_ITEM_GRAPHICS", "u16*2", FilePairs(46, 3000)});
}

} // namespace m2kit
