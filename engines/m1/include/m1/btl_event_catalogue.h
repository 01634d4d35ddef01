// The catalogue of the events the server fires: for each, the variables it
// sets before firing and those it reads back as the handlers' answer.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  BTL_EVENT_CATALOGUE_INPUTS = 12,
  BTL_EVENT_CATALOGUE_OUTPUTS = 5,
};

struct BattleEventCatalogueEntry {
  u16 eventId;
  u8 inputs[BTL_EVENT_CATALOGUE_INPUTS];    // 0 ends the list
  u8 outputs[BTL_EVENT_CATALOGUE_OUTPUTS];  // 0 ends the list
  char name[48];
};

// The entry of an event; none for an id the server never fires.
const BattleEventCatalogueEntry *BattleEventCatalogue_Get(u32 eventId);
BOOL BattleEventCatalogue_IsFired(u32 eventId);
u32 BattleEventCatalogue_GetCount(void);
const BattleEventCatalogueEntry *BattleEventCatalogue_GetEntry(u32 index);

} // namespace QZ_NS
