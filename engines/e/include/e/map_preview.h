// The picture of a place shown over the field on arriving at some maps: it
// fades in, holds for about a second (A cuts it short) and dissolves, the
// player optionally lowered onto the ground meanwhile.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct TaskManager;

enum : u32 { MAP_PREVIEW_ROWS = 25, MAP_PREVIEW_VARIANTS = 4, MAP_PREVIEW_NONE = 255 };

// A picture variant's palette, character and screen files (archive 150).
struct MapPreviewFiles {
  s32 palette, chars, screen;
};
struct MapPreviewRow {
  s32 mapId;
  s32 unused;
  MapPreviewFiles variants[MAP_PREVIEW_VARIANTS];
  s32 unused2;
};
static_assert(sizeof(MapPreviewRow) == 60);

extern MapPreviewRow sMapPreviewGraphicData[MAP_PREVIEW_ROWS];

u32 MapPreviewGraphic_GetIndex(u32 map);
void MapPreviewGraphic_BeginShowImage(TaskManager *task, u32 row, u32 timeOfDay, BOOL lowerPlayer);

} // namespace QZ_NS
