// The name entry's screens: both engines' banks and layers, its sprite unit
// and the V-blank transfer.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ClActUnit;
struct NameInputGraphic;

NameInputGraphic *NameInputGraphic_Create(u32 displayLayout, HeapID heap);
void NameInputGraphic_Main(NameInputGraphic *graphic);
void NameInputGraphic_Delete(NameInputGraphic *graphic);
ClActUnit *NameInputGraphic_GetClActUnit(NameInputGraphic *graphic);

} // namespace QZ_NS
