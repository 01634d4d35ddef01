// The props of a resident block (its prop section, or the safari zone's
// objects from the save) and the field system's own.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct MapPropManager;
struct SafariArea;
struct VARC;

void MapPropManager_Reset(MapPropManager *manager);
// Reads the prop section from the archive's position.
void MapPropManager_LoadFromVARC(VARC *archive, u32 size, MapPropManager *manager);
// Stamps the objects' footprints into the block's attributes.
void MapPropManager_LoadFromSafariZone(MapPropManager *manager, const SafariArea *area, u16 *attributes, u32 gender);

} // namespace QZ_NS
