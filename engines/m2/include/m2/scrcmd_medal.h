// The medal commands' look-ups over the medal data file.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct MedalBox;

enum : u32 {
  MEDAL_DATA_ARC = 235,
  MEDAL_RECORD_SIZE = 12,
  MEDAL_KINDS = 27,
  MEDAL_COMPARED_CATEGORIES = 5,
  MEDAL_MAN_SCRIPT = 10638,
};

extern u32 sMedalKindCategories[MEDAL_KINDS];
extern u32 sMedalCategoryOrder[MEDAL_COMPARED_CATEGORIES];

// The medals whose hint kind is set and which are still undiscovered.
u32 GetHintableMedalCount(MedalBox *box, HeapID heap);
// Discovers every undiscovered medal hinted from the start, dated today.
void DiscoverInitialMedals(MedalBox *box, HeapID heap);
// The category furthest obtained, by the comparison order; 0 for none.
u32 GetMostCompleteMedalCategory(MedalBox *box, HeapID heap);

}  // namespace QZ_NS
