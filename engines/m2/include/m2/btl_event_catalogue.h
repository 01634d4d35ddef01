// The battle event catalogue: for every event the server flow raises, its
// name, the function that raises it, the variables that function sets and
// those its handlers may change.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  BTL_EVENT_CATALOGUE_INPUTS = 12,
  BTL_EVENT_CATALOGUE_OUTPUTS = 6,
};

struct BattleEventCatalogueEntry {
  u16 event;
  u8 inputs[BTL_EVENT_CATALOGUE_INPUTS];    // variables the raiser sets, 0 ending the list
  u8 outputs[BTL_EVENT_CATALOGUE_OUTPUTS];  // variables handlers may change
  char name[40];
  char raiser[40];
};

// The entry of an event, none for an id that no function raises.
const BattleEventCatalogueEntry *BattleEventCatalogue_Get(u32 event);
// Whether some function of the server flow raises the event.
BOOL BattleEventCatalogue_IsRaised(u32 event);
u32 BattleEventCatalogue_GetCount(void);
const BattleEventCatalogueEntry *BattleEventCatalogue_GetEntry(u32 index);

} // namespace QZ_NS
