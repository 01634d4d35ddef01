// The billboards of map objects that show a creature: the companion and
// objects 250 and 251 switch to the second palette's sequence set when
// shiny, and the statue sprites show another creature's picture in bronze.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Billboard;
struct BillboardResource;
struct MapObject;
struct MapObjectManager;

u32 ov01_0220553C(MapObject *object);
BOOL ov01_02205564(MapObject *object);
void ov01_022057DC(MapObjectManager *manager);
void ov01_02205870(u32 secondPalette, MapObject *object, Billboard *billboard, BillboardResource *resource);
void ov01_02205808(u32 secondPalette, MapObject *object, Billboard *billboard);
void ov01_0220589C(u32 unused, MapObject *object, Billboard *billboard);
u32 ov01_02206088(u32 spriteId);

} // namespace QZ_NS
