// The save blocks' ROM tables: the system variables' markers, the villa
// visitor's tiers, the game records' high caps and score increments, the
// battle regulations, the journal's buildings and gyms, the rankings'
// statistics and categories.
#include <iterator>

#include "fkit.h"

namespace fkit {

void AddSaveTables(std::vector<Table> *t) {
  Bytes distribution, hidden, caps, increments;
  for (uint16_t m : kDistributionMarkers) Add16(distribution, m);
  for (uint16_t m : kHiddenLocationMarkers) Add16(hidden, m);
  for (uint32_t id = 0; id < 148; id++) caps.push_back(KitRecordHighCap(id) ? 1 : 0);
  for (uint32_t e = 0; e < 51; e++) Add16(increments, KitScoreIncrement(e));
  t->push_back({"system_flags_sDistributionEventMarkers", "u16", distribution});
  t->push_back({"system_flags_sHiddenLocationMarkers", "u16", hidden});
  t->push_back({"system_flags_sVillaVisitorChances", "u8", Bytes(std::begin(kVillaChances), std::end(kVillaChances))});
  t->push_back({"system_flags_sVillaVisitorCounts", "u8", Bytes(std::begin(kVillaVisitors), std::end(kVillaVisitors))});
  t->push_back({"game_records_sHighCapFlags", "u8", caps});
  t->push_back({"game_records_sScoreIncrements", "u16", increments});
  Bytes predefined;
  for (uint32_t i = 0; i < 5; i++) {
    const Bytes r = romfix::FRegulationRecord(KitRegulation(i));
    predefined.insert(predefined.end(), r.begin(), r.end());
  }
  t->push_back({"battle_regulation_BattleRegulation_PredefinedRules", "u16*12,u16,u8*6", predefined});
  t->push_back({"battle_regulation_BattleRegulation_DefaultRule", "u16*12,u16,u8*6",
                romfix::FRegulationRecord(KitRegulation(5))});
  Bytes order;
  for (const auto &row : kMultiPartnerOrder) order.insert(order.end(), std::begin(row), std::end(row));
  t->push_back({"battle_recording_sMultiPartnerOrder", "u8", order});
  Bytes buildings, gyms;
  for (uint32_t row = 0; row < kJournalBuildings; row++) {
    Add32(buildings, KitJournalBuildingLabel(row));
    Add32(buildings, KitJournalBuildingExited(row));
  }
  for (uint32_t gym = 0; gym < kJournalGyms; gym++) {
    Add32(gyms, KitJournalGymLeader(gym));
    Add16(gyms, KitJournalGymMap(gym));
    Add16(gyms, (uint16_t)gym);
  }
  t->push_back({"journal_sBuildings", "u32*2", buildings});
  t->push_back({"journal_sGyms", "u32,u16*2", gyms});
  Bytes statIds, categories;
  for (uint32_t id : kRankingStatIds) Add32(statIds, id);
  for (const auto &c : kRankingCategories) categories.insert(categories.end(), std::begin(c), std::end(c));
  t->push_back({"rankings_sStatIds", "u32", statIds});
  t->push_back({"rankings_sCategories", "u8*2", categories});
  Bytes miningItems;
  for (uint32_t i = 0; i < kMiningItems; i++) Add16(miningItems, KitMiningItem(11 + i));
  t->push_back({"underground_sMiningItems", "u16", miningItems});
  t->push_back({"underground_sSphereGrowthRange", "u8",
                Bytes(std::begin(kSphereGrowthRange), std::end(kSphereGrowthRange))});
  t->push_back({"underground_sSphereGrowthPerDay", "u8",
                Bytes(std::begin(kSphereGrowthPerDay), std::end(kSphereGrowthPerDay))});
  t->push_back({"wifi_club_sGroupRoomMaxMembers", "u8",
                Bytes(std::begin(kGroupRoomMaxMembers), std::end(kGroupRoomMaxMembers))});
  Bytes markers, spawns;
  for (const auto &m : kWatchMapMarkers) markers.insert(markers.end(), std::begin(m), std::end(m));
  t->push_back({"vosktch_save_sDefaultMapMarkers", "u8*2", markers});
  for (uint32_t n = 1; n <= 20; n++) {
    const KitSpawn s = KitSpawnLocation(n);
    for (uint16_t v : {s.blackOutMap, s.blackOutX, s.blackOutZ, s.flyMap, s.flyX, s.flyZ}) Add16(spawns, v);
    spawns.push_back(s.isWarpTarget);
    spawns.push_back(s.unlocks);
    Add16(spawns, s.flag);
  }
  t->push_back({"overworld_state_sSpawnLocations", "u16*6,u8*2,u16", spawns});
}

} // namespace fkit
