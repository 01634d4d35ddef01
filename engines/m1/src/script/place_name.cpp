// The place-name banner keeps its zone and asks for the banner when a new
// zone's name differs; the window that shows it comes with the printer.
#include "m1/place_name.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/event_mapchange.h"
#include "m1/player_save.h"
#include "m1/zone_data.h"

namespace QZ_NS {

QZ_MACHDATA char place_name_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "place_name_sFileName", place_name_sFileName, "u8")

PlaceNameDisplay *FieldPlaceName_Create(GSYS *gsys, HeapID heap, void *) {
  auto *d = (PlaceNameDisplay *)QJL_HeapAllocate(heap, sizeof(PlaceNameDisplay), TRUE, place_name_sFileName, __LINE__);
  d->gsys = gsys;
  d->zone = PLACE_NAME_NONE;
  return d;
}

void FieldPlaceName_Free(PlaceNameDisplay *display) {
  if (display) QJL_HeapFree(display);
}

void PlaceName_Main(PlaceNameDisplay *) {}
void PlaceName_Draw(PlaceNameDisplay *) {}
void PlaceName_Reset(PlaceNameDisplay *display) { display->asked = 0; }

void PlaceName_ShowForZone(PlaceNameDisplay *display, u32 zone) {
  const bool first = display->zone == PLACE_NAME_NONE;
  if (first || ZoneData_GetPlaceNameID(display->zone) != ZoneData_GetPlaceNameID(zone)) display->asked = 1;
  display->zone = (u16)zone;
}

void PlaceName_Cancel(void *display) {
  if (display) ((PlaceNameDisplay *)display)->asked = 0;
}

void PlaceName_OnZoneChange(void *display, u32 zone) {
  if (display) PlaceName_ShowForZone((PlaceNameDisplay *)display, zone);
}

}  // namespace QZ_NS
