// Engine F's kit: the field's screens' tables and files (the town map's
// block file, fly destinations and named blocks).
#include "fkit.h"

#include "romfix/ffieldfix.h"

namespace fkit {

romfix::FTownMapBlock KitTownMapBlock(uint32_t i) {
  romfix::FTownMapBlock b;
  switch (i) {
  case 0:
    b.x = kMapACellX, b.z = kMapACellZ, b.signpostKind = 0, b.signpostGraphic = 1;
    b.landmarkText = 2, b.infoText = 3, b.landmarkX = 4, b.landmarkY = 8, b.infoX = 4, b.infoY = 40;
    break;
  case 1:
  case 2:
    b.x = kMapACellX + 1, b.z = kMapACellZ, b.signpostKind = i == 1 ? 2 : 0, b.landmarkText = 4;
    b.requiredHidden = i == 1 ? 0 : 1;
    break;
  case 3: b.x = kTownMapHiddenX, b.z = kTownMapHiddenZ, b.signpostKind = 1, b.requiredHidden = 2, b.infoText = 5; break;
  default: b.x = 3, b.z = 27, b.signpostKind = 3, b.landmarkText = 6; break;
  }
  b.index = 0xEEEE;  // overwritten on load
  return b;
}

void AddAppTables(std::vector<Table> *t) {
  Bytes fly;
  for (uint32_t i = 0; i < 20; i++) {
    const uint32_t header = i == 0 ? kMapA : i <= 4 ? kTownMapKindMap : 110 + i;
    const uint16_t kind = i >= 1 && i <= 3 ? (uint16_t)i : i == 4 ? 5 : 0;
    Add32(fly, header), Add32(fly, 0);
    fly.push_back((uint8_t)(i % 4)), fly.push_back((uint8_t)(i % 3));
    Add16(fly, kind);
    Add32(fly, 7 * (i % 28)), Add32(fly, 7 * (i % 22 + 6));
  }
  t->push_back({"town_map_places_sFlyLocations", "s32,u32,u8*2,u16,s32*2", fly});
  Bytes named;
  for (uint32_t i = 0; i < 13; i++) Add16(named, (uint16_t)(10 + i)), Add16(named, 12), Add32(named, 150 + i);
  t->push_back({"town_map_places_sNotOnMainMatrix", "u16*2,u32", named});
  t->push_back({"town_map_places_sFlyIconTemplate", "s16*3,u16,s32*11", Bytes(52, 0)});
  t->push_back({"town_map_places_sHistoryMarkerTemplate", "s16*3,u16,s32*11", Bytes(52, 0)});
  Bytes directions;
  for (uint16_t d : {0x10, 0x20, 0x30, 0x40}) Add16(directions, d);
  t->push_back({"town_map_places_sDirectionMapping", "s16", directions});
}

void AddAppFiles(std::vector<romfix::File> *f) {
  std::vector<romfix::FTownMapBlock> blocks;
  for (uint32_t i = 0; i < kTownMapBlocks; i++) blocks.push_back(KitTownMapBlock(i));
  f->push_back({kTownMapBlockPath, romfix::FTownMapBlockFile(blocks)});
}

}  // namespace fkit
