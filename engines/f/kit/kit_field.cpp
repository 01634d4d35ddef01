// The field's tables and files: the map headers, the second-floor centres
// and the map evolution methods; the matrices, events, wild encounters and
// init scripts of maps A, its east neighbour and building B.
#include "fkit.h"

namespace fkit {

void AddFieldTables(std::vector<Table> *t) {
  Bytes headers, centres, evolutions;
  for (uint32_t id = 0; id < 593; id++) {
    const Bytes r = romfix::FMapHeaderRecord(KitMapHeader(id));
    headers.insert(headers.end(), r.begin(), r.end());
  }
  for (uint32_t i = 0; i < 18; i++) Add16(centres, (uint16_t)(kCentre2FFirst + i));
  for (uint32_t i = 0; i < 21; i++) Add16(evolutions, (uint16_t)(kMapEvolutionFirst + i)), Add16(evolutions, (uint16_t)(i + 1));
  t->push_back({"map_header_sMapHeaders", "u8*2,u16*8,u8*4,u16", headers});
  t->push_back({"map_header_sVoskelCenter2FMaps", "u16", centres});
  t->push_back({"map_header_sMapEvolutionMethods", "u16*2", evolutions});
  Bytes start, respawn, templ;
  for (int32_t v : kStartLocation) Add32(start, (uint32_t)v);
  for (int32_t v : kFirstRespawnLocation) Add32(respawn, (uint32_t)v);
  for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(templ, v);
  t->push_back({"field_system_sPlayerStartLocation", "u32", start});
  t->push_back({"field_system_sPlayerFirstRespawnLocation", "u32", respawn});
  t->push_back({"field_system_gFieldSystemNewGameTemplate", "ptr*3,u32", templ});
  t->push_back({"field_system_gFieldSystemContinueTemplate", "ptr*3,u32", templ});
  Bytes tiles;
  for (uint32_t b = 0; b < 256; b++) tiles.push_back(KitTileBehaviorFlags(b));
  t->push_back({"tile_behavior_sTileBehaviorFlags", "u8", tiles});
  Bytes weather;
  for (uint32_t row = 0; row < 366; row++)
    for (uint32_t c = 0; c < 5; c++) weather.push_back(KitYearlyWeather(row, c));
  t->push_back({"overworld_state_sYearlyWeather", "u8", weather});
  Bytes terrains;
  for (uint32_t b = 0; b < 23; b++) Add32(terrains, KitTerrainForBackground(b));
  t->push_back({"field_battle_dto_sTerrainForBackground", "u32", terrains});
  Bytes dx, dz, opposite;
  for (int32_t v : {0, 0, -1, 1}) Add32(dx, (uint32_t)v);
  for (int32_t v : {-1, 1, 0, 0}) Add32(dz, (uint32_t)v);
  for (uint32_t v : {1u, 0u, 3u, 2u}) Add32(opposite, v);
  t->push_back({"map_object_move_sMapObjectDxDir", "u32", dx});
  t->push_back({"map_object_move_sMapObjectDzDir", "u32", dz});
  t->push_back({"map_object_move_sOppositeDirections", "u32", opposite});
}

void AddFieldFiles(std::vector<romfix::File> *f) {
  romfix::FMatrix b;
  b.width = b.height = 1;
  b.prefix = "b";
  b.landDataIds = {(uint16_t)kLandB};
  f->push_back({ArchivePath(kMatrixArchive), romfix::Varc({romfix::FMatrixMember(KitMainMatrix()), romfix::FMatrixMember(b)})});
  std::vector<Bytes> land(kLandMembers, romfix::FLandDataMember({}));
  std::vector<uint16_t> floor;
  for (uint32_t i = 0; i < 1024; i++) floor.push_back(KitLandBTile(i % 32, i / 32));
  land[kLandB] = romfix::FLandDataMember(floor);
  f->push_back({ArchivePath(kLandArchive), romfix::Varc(land)});
  std::vector<Bytes> events;
  for (uint32_t m = 0; m <= kMapBEvents; m++) events.push_back(romfix::FEventsMember(KitMapEvents(m)));
  f->push_back({ArchivePath(kEventsArchive), romfix::Varc(events)});
  Bytes wild(424);
  for (uint32_t i = 0; i < wild.size(); i++) wild[i] = KitWildByte(i);
  f->push_back({ArchivePath(kWildArchive), romfix::Varc({wild})});
  f->push_back({ArchivePath(kInitScriptArchive), romfix::Varc({Bytes{0}, KitMapAInitScripts()})});
}

} // namespace fkit
