// The dowsing panel of the field's lower screen: the nearest hidden item
// around the player as a signal level on four icons, pings as it is found
// and stood on, dimmed while the field is busy, and a return button.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"

namespace QZ_NS {

// Declares the state and calls of a panel that turns the offset to a hidden item into a signal
// level. Dowsing_Create builds the Dowsing record from two heaps, the subscreen and the field; the
// two update calls work on that record and Dowsing_Free ends it. DowsingSearch keeps its place
// among the events and hands out one item per call. The record holds the previous and current
// target beside the previous, current and shown level, so a change can be told from a repeat.
struct ClActUnit;
struct ClActor;
struct EventWork;
struct Field;
struct FieldSubscreen;
struct PaletteFade;
struct QJL_TCB;
struct QJL_TCBMgr;

enum : u32 {
  DOWSING_HEAP = 112,
  DOWSING_ICONS = 4,
  DOWSING_MAP_COLUMNS = 32,
  DOWSING_MAP_ROWS = 24,
  DOWSING_MAP_BYTES = DOWSING_MAP_COLUMNS * DOWSING_MAP_ROWS,
  DOWSING_LEVELS = 10,
  DOWSING_LEVEL_ON_SPOT = 8,
  DOWSING_LEVEL_NOTHING = 9,
  // One past the levels 0 to 9, so it equals none of them and a first real level differs from it.
  DOWSING_LEVEL_NONE_YET = 10,
  DOWSING_KIND_NONE = 0,
  DOWSING_KIND_ITEM = 1,
  DOWSING_BUTTON_WAIT = 0,
  DOWSING_BUTTON_PRESSED = 1,
  DOWSING_BUTTON_REQUEST = 2,
  DOWSING_BUTTON_DONE = 3,
  DOWSING_FADE_NONE = 0,
  DOWSING_FADE_BRIGHTEN = 1,
  DOWSING_FADE_DIM = 2,
  DOWSING_ZONE_NONE = 0xFFFF,
};

// A hidden item as the table holds it.
struct DowsingItem {
  u16 flag;
  u8 crossZone;
  u8 reserved;
  u16 zone;
  u16 x, z;
};
// 2 + 1 + 1 + 2 + 2 + 2 = 10 bytes without padding; the reserved byte keeps zone on an even
// offset, 4.
static_assert(sizeof(DowsingItem) == 10, "a hidden item");

struct DowsingBGSetup {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
  u32 shown;
};
static_assert(sizeof(DowsingBGSetup) == 44, "a dowsing layer");

struct DowsingIconRes {
  u8 chars, cells, anims;
};

struct DowsingSearch {
  EventWork *events;
  u16 index;
};

struct DowsingTarget {
  u32 kind;
  DowsingItem item;
};

struct DowsingIcon {
  u32 chars, cells;
  ClActor *actor;
};

struct Dowsing {
  u16 heapId;
  u16 loadHeapId;
  FieldSubscreen *subscreen;
  Field *field;
  ClActUnit *unit;
  u32 signalChars;
  u32 barChars;
  s32 barPltt, barCharRes, barCells;
  ClActor *button;
  u32 buttonState;
  s32 iconPltt;
  DowsingIcon icons[DOWSING_ICONS];
  u8 *signalMap;
  u32 previousLevel, level, shownLevel;
  DowsingTarget previous, current;
  u32 playerX, playerY, playerZ;
  u32 pingPlayer;
  u32 onSpot;
  u16 pingCountdown;
  u32 hitRequest;
  QJL_TCB *vblank;
  u32 active;
  QJL_TCBMgr *fadeTasks;
  void *fadeTaskMemory;
  PaletteFade *fade;
  u32 fadeRequest;
  u32 dimmed;
  u32 restart;
  u32 fullScan;
  DowsingSearch *search;
};

Dowsing *Dowsing_Create(HeapID workHeap, HeapID heap, FieldSubscreen *subscreen, Field *field);
void Dowsing_Update(Dowsing *screen, BOOL active);
void Dowsing_UpdateAltFrame(Dowsing *screen, BOOL active);
void Dowsing_Free(Dowsing *screen);

u32 DowsingSearch_Next(DowsingSearch *search, DowsingItem *out, u32 kind, u32 zone);
BOOL DowsingSearch_IsHere(DowsingSearch *search, const DowsingTarget *target);
BOOL Dowsing_HitMoved(const Dowsing *screen);
void Dowsing_UpdateFade(Dowsing *screen);
void Dowsing_UpdateButton(Dowsing *screen);
// Takes signed offsets on x and z but no height. The screen is const here, so the caller has to
// store the level.
u32 Dowsing_SignalLevel(const Dowsing *screen, s32 dx, s32 dz);

} // namespace QZ_NS
