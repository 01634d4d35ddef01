// The visitor town's residents as the forest encounter sees them: the town
// population is the 3D mapper's object set, loaded from the town's own
// residents (the first list) or, in a linked player's world, from the
// people who moved out (the second). Each resident type brings its own
// creatures, one encounter block per type id, filled from the ROM image.
#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_event_check.h"
#include "m1/field_g3d_mapper.h"
#include "m1/resort.h"

namespace QZ_NS {

QZ_MACHDATA FieldTownEncountBlock resort_encount_sBlocks[FIELD_TOWN_RESIDENT_TYPES];
QZ_ASSET(QZ_GAME_CODE, "resort_encount_sBlocks", resort_encount_sBlocks, "u16*3,u8*6")

namespace {

const ResortMap *MapOf(const void *townPopulation) { return (const ResortMap *)townPopulation; }

}  // namespace

void *FieldG3DMapper_GetTownPopulation(FieldG3DMapper *mapper) {
  return mapper ? FieldG3DMapper_GetVisitorTown(mapper) : nullptr;
}

u32 FieldTown_GetMode(const void *townPopulation) {
  const ResortMap *map = MapOf(townPopulation);
  return map && ResortMap_IsLinkedWorld(map) ? FIELD_TOWN_SECOND_LIST : FIELD_TOWN_FIRST_LIST;
}

u32 FieldTown_GetResidentCount(const void *townPopulation) { return ResortMap_GetResidentCount(MapOf(townPopulation)); }

const void *FieldTown_GetResidentAt(const void *townPopulation, u32 typeId) {
  return ResortMap_GetResidentSlot(const_cast<ResortMap *>(MapOf(townPopulation)), typeId);
}

const FieldTownEncountBlock *FieldTown_GetResidentEncountBlock(const void *resident) {
  if (!resident) return nullptr;
  const u32 id = CityResident_GetID(&((const VisitorTownResidentSlot *)resident)->record);
  return id < FIELD_TOWN_RESIDENT_TYPES ? &resort_encount_sBlocks[id] : nullptr;
}

}  // namespace QZ_NS
