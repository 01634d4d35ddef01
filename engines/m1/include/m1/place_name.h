// The place-name banner as far as the field needs it now: the zone it
// names and whether a banner was asked for.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GSYS;

struct PlaceNameDisplay {
  GSYS *gsys;
  u16 zone;
  u8 asked;  // a banner was asked for and not shown yet
};

extern char place_name_sFileName[32];

PlaceNameDisplay *FieldPlaceName_Create(GSYS *gsys, HeapID heap, void *printer);
void FieldPlaceName_Free(PlaceNameDisplay *display);
void PlaceName_Main(PlaceNameDisplay *display);
void PlaceName_Draw(PlaceNameDisplay *display);
void PlaceName_Reset(PlaceNameDisplay *display);
void PlaceName_ShowForZone(PlaceNameDisplay *display, u32 zone);
// Stops the banner: an event started over it.
void PlaceName_Cancel(void *display);

}  // namespace QZ_NS
