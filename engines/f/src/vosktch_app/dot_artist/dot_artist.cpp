// The dot artist app, in an overlay of its own: the picture unpacked from
// the watch save (or the default one), a dot stepped on each touch and on
// each entry of a stroke, and the picture packed back on a save and when
// the app ends.
#include "f/dot_artist.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/touch_screen.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// The picture shown until one is stored, dot values 1-4, from the ROM.
QZ_MACHDATA static u8 defaultArt[DOT_ARTIST_DOTS];
QZ_ASSET(QZ_GAME_CODE, "dot_artist_defaultArt", defaultArt, "u8")

namespace {

using App = VosktchDotArtist;

enum : u32 { CANVAS_LEFT = 16, CANVAS_TOP = 16, FIRST_OUTSIDE_COLUMN = 25, FIRST_OUTSIDE_ROW = 21 };

u8 &Dot(App *a, u32 i) { return a->canvas[i / DOT_ARTIST_COLUMNS][i % DOT_ARTIST_COLUMNS]; }

// A ROM value outside 1-4 reads as the nearest shade.
u8 Shade(u32 value) { return (u8)(value < 1 ? 1 : value > DOT_ARTIST_SHADES ? DOT_ARTIST_SHADES : value); }

void LoadDot(App *a, u32 i) { Dot(a, i) = (u8)(((a->packed[i / 4] >> (i % 4 * 2)) & 3) + 1); }
void SaveDot(App *a, u32 i) { a->packed[i / 4] |= (u8)((Dot(a, i) - 1) << (i % 4 * 2)); }

void SetupDotArtGrid(App *a) {
  Vosktch *watch = VosktchSystem_GetVosktchData(a->system);
  if (watch && Vosktch_DotArtModified(watch)) {
    Vosktch_CopyDotArtData(watch, a->packed);
    for (u32 i = 0; i < DOT_ARTIST_DOTS; i++) LoadDot(a, i);  // LoadDotArtGrid
  } else {
    for (u32 i = 0; i < DOT_ARTIST_DOTS; i++) Dot(a, i) = Shade(defaultArt[i]);  // InitDotArtGrid
  }
}

void SaveDotArtGrid(App *a) {
  Vosktch *watch = VosktchSystem_GetVosktchData(a->system);
  if (!watch) return;
  std::memset(a->packed, 0, sizeof a->packed);
  for (u32 i = 0; i < DOT_ARTIST_DOTS; i++) SaveDot(a, i);
  Vosktch_ModifyDotArtData(watch, a->packed);
}

void SaveCallback(void *argument) { SaveDotArtGrid((App *)argument); }

BOOL Init(App *a, VosktchSystem *system) {
  std::memset(a, 0, sizeof *a);
  a->system = system;
  a->lastColumn = FIRST_OUTSIDE_COLUMN, a->lastRow = FIRST_OUTSIDE_ROW;
  SetupDotArtGrid(a);
  return VosktchDotArtistGraphics_New(&a->graphics, &a->canvas[0][0]);
}

void Free(App *a) {
  SaveDotArtGrid(a);
  VosktchDotArtistGraphics_Free(a->graphics);
  Heap_Free(a);
}

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchDotArtistGraphics_StartTask, VosktchDotArtistGraphics_TaskIsNotActive,
                              DOT_ARTIST_STATE_UPDATE, DOT_ARTIST_STATE_UNLOAD);
}

BOOL State_UpdateApp(App *a) {
  if (a->exitRequested) {
    VosktchApp_ChangeState(a, DOT_ARTIST_STATE_UNLOAD, DOT_ARTIST_STATE_UNLOAD);
    return FALSE;
  }
  if (!VosktchDotArtistGraphics_TaskIsNotActive(a->graphics, DOT_ARTIST_GFX_UPDATE)) return FALSE;
  u32 x, y;
  if (!VosktchSystem_GetDisplayHeldCoords(&x, &y) || x < CANVAS_LEFT || y < CANVAS_TOP) return FALSE;
  const u32 column = (x - CANVAS_LEFT) >> 3, row = (y - CANVAS_TOP) >> 3;
  if (column >= DOT_ARTIST_COLUMNS || row >= DOT_ARTIST_ROWS) return FALSE;
  if (column == a->lastColumn && row == a->lastRow && !TouchScreen_Tapped()) return FALSE;
  u8 &dot = a->canvas[row][column];
  dot = dot >= DOT_ARTIST_SHADES ? 1 : (u8)(dot + 1);
  a->lastColumn = column, a->lastRow = row;
  VosktchDotArtistGraphics_StartTask(a->graphics, DOT_ARTIST_GFX_UPDATE);
  return FALSE;
}

// Its unloading task is the table's third.
BOOL State_UnloadApp(App *a) {
  if (a->subState == 0) {
    VosktchDotArtistGraphics_StartTask(a->graphics, DOT_ARTIST_GFX_FREE);
    a->subState = 1;
    return FALSE;
  }
  return VosktchDotArtistGraphics_NoActiveTasks(a->graphics);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[DOT_ARTIST_STATE_COUNT])(VosktchDotArtist *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) { VosktchApp_RunFrame(task, (App *)param, sStateFuncs, Free); }

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *, u32) {
  if (!VosktchApp_New<App>(appDataSlot, [&](App *a) { return Init(a, system); }, Free, Task_Main)) return FALSE;
  VosktchSystem_SetSaveFunction(SaveCallback, *appDataSlot);
  return TRUE;
}

void Exit(void *appData) { ((App *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0115, New, Exit)

}  // namespace QZ_NS
