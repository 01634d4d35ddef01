// The watch's dot artist: a canvas of 24 x 20 large dots, each stepping
// through four shades when touched or stroked, kept packed two bits a dot
// in the watch save; a default picture until the first one is stored.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"
#include "f/vosktch_save.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  DOT_ARTIST_LAYER = 6,
  DOT_ARTIST_COLUMNS = 24,
  DOT_ARTIST_ROWS = 20,
  DOT_ARTIST_DOTS = DOT_ARTIST_COLUMNS * DOT_ARTIST_ROWS,
  DOT_ARTIST_SHADES = 4,
  // graphics task ids
  DOT_ARTIST_GFX_DRAW = 0,
  DOT_ARTIST_GFX_UPDATE = 1,
  DOT_ARTIST_GFX_FREE = 2,
  // states
  DOT_ARTIST_STATE_LOAD = 0,
  DOT_ARTIST_STATE_UPDATE = 1,
  DOT_ARTIST_STATE_UNLOAD = 2,
  DOT_ARTIST_STATE_COUNT = 3,
};
static_assert(DOT_ARTIST_DOTS / 4 == VOSKTCH_DOT_ART_BYTES, "two bits a dot");

struct VosktchDotArtistGraphics {
  const u8 *canvas;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
};

struct VosktchDotArtist {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u32 lastColumn;
  u32 lastRow;
  u8 canvas[DOT_ARTIST_ROWS][DOT_ARTIST_COLUMNS];
  VosktchDotArtistGraphics *graphics;
  VosktchSystem *system;
  u8 packed[VOSKTCH_DOT_ART_BYTES];
};

BOOL VosktchDotArtistGraphics_New(VosktchDotArtistGraphics **slot, const u8 *canvas);
void VosktchDotArtistGraphics_Free(VosktchDotArtistGraphics *graphics);
void VosktchDotArtistGraphics_StartTask(VosktchDotArtistGraphics *graphics, u32 id);
BOOL VosktchDotArtistGraphics_TaskIsNotActive(VosktchDotArtistGraphics *graphics, u32 id);
BOOL VosktchDotArtistGraphics_NoActiveTasks(VosktchDotArtistGraphics *graphics);

}  // namespace QZ_NS
