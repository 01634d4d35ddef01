// The radar's three best chains as the save keeps them, highest first,
// and today's swarm: its map and the species that swarms there.
#include "f/wild_encounters.h"

#include <cstring>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "f/field_system.h"
#include "f/map_header_data.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/special_encounters.h"

namespace QZ_NS {

// Rank queries sort pointers to the saved records on each call and leave the save's own order
// alone; RadarChainRecords_SortSavedRecords is the one that rewrites the array. The species and
// count getters share that ranking, so while the save is unchanged a rank names the same record in
// both. The active chain comes from the field system's radarChain instead, and the swarm lookup
// turns a daily value into a map id, then reads the species from that map's encounter data.
QZ_MACHDATA static u32 sSwarmMapIdTable[SWARM_MAPS];
QZ_ASSET(QZ_GAME_CODE, "radar_chain_records_sSwarmMapIdTable", sSwarmMapIdTable, "u32")

namespace {
RadarChainRecord *Records(FieldSystem *fs) {
  return SpecialEncounter_GetRadarChainRecords(SaveData_GetSpecialEncounters(fs->saveData));
}

// The result points into the save's records, not into the local ranking array, so it outlives this
// call. A rank past the end asserts and gives null, which the getters turn into 0.
const RadarChainRecord *Ranked(FieldSystem *fs, u32 rank) {
  if (rank >= RADAR_CHAIN_RECORDS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  RadarChainRecord *ranking[RADAR_CHAIN_RECORDS];
  SortChainRecords(Records(fs), ranking);
  return ranking[rank];
}
}  // namespace

// A stable sort of three, highest count first.
void SortChainRecords(RadarChainRecord *records, RadarChainRecord **outRanking) {
  const u16 c0 = records[0].chainLength, c1 = records[1].chainLength, c2 = records[2].chainLength;
  u32 order[3];
  // Strict comparisons keep equal counts in index order: counts 5, 9, 5 reach the last choice of
  // this branch and give 1, 0, 2.
  if (c0 < c1) {
    if (c1 < c2) order[0] = 2, order[1] = 1, order[2] = 0;
    else if (c0 < c2) order[0] = 1, order[1] = 2, order[2] = 0;
    else order[0] = 1, order[1] = 0, order[2] = 2;
  } else if (c0 < c2) {
    order[0] = 2, order[1] = 0, order[2] = 1;
  } else if (c1 < c2) {
    order[0] = 0, order[1] = 2, order[2] = 1;
  } else {
    order[0] = 0, order[1] = 1, order[2] = 2;
  }
  for (u32 i = 0; i < RADAR_CHAIN_RECORDS; i++) outRanking[i] = &records[order[i]];
}

void RadarChainRecords_SortSavedRecords(RadarChainRecord *records) {
  RadarChainRecord *ranking[RADAR_CHAIN_RECORDS];
  RadarChainRecord sorted[RADAR_CHAIN_RECORDS];
  SortChainRecords(records, ranking);
  // The ranking points into records itself, so the copies are gathered first; writing in place
  // would overwrite sources still to be read.
  for (u32 i = 0; i < RADAR_CHAIN_RECORDS; i++) sorted[i] = *ranking[i];
  std::memcpy(records, sorted, sizeof sorted);
}

u32 RadarChainRecords_GetNumFilledSlots(FieldSystem *fieldSystem) {
  const RadarChainRecord *records = Records(fieldSystem);
  u32 filled = 0;
  for (u32 i = 0; i < RADAR_CHAIN_RECORDS; i++) filled += records[i].chainLength != 0;
  return filled;
}

u16 RadarChainRecords_GetSpecies(FieldSystem *fieldSystem, u32 rank) {
  const RadarChainRecord *r = Ranked(fieldSystem, rank);
  return r ? r->species : 0;
}

u16 RadarChainRecords_GetChainCount(FieldSystem *fieldSystem, u32 rank) {
  const RadarChainRecord *r = Ranked(fieldSystem, rank);
  return r ? r->chainLength : 0;
}

u16 RadarChainRecords_GetActiveChain(FieldSystem *fieldSystem) {
  return GetChainCount((RadarChain *)fieldSystem->radarChain);
}

u16 GetRadarSpecies(FieldSystem *fieldSystem) {
  u16 species = 0, level = 0;
  GetRadarVren((RadarChain *)fieldSystem->radarChain, &species, &level);
  return species;
}

// The remainder keeps the index inside the table for every daily value.
u32 Swarm_GetMapId(u32 dailyValue) { return sSwarmMapIdTable[dailyValue % SWARM_MAPS]; }

void Swarm_GetMapIdAndSpecies(u32 dailyValue, u16 *outMapId, u16 *outSpecies) {
  const u32 map = Swarm_GetMapId(dailyValue);
  u8 buffer[WILD_ENCOUNTERS_BYTES];
  MapHeaderData_LoadWildEncounters(buffer, map);
  WildEncounters record;
  std::memcpy(&record, buffer, sizeof record);
  *outMapId = (u16)map;
  *outSpecies = (u16)record.swarmSpecies[0];
}

}  // namespace QZ_NS
