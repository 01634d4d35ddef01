// The touch-screen watch's save block (block 5): enabled and registered
// applications, screen colour, step counter, alarm, calendar marks, map
// markers, the dot-art canvas and the recently obtained creatures.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct BoxVoskel;

// VOSKTCH_APP_SLOTS sizes a saved array and so is part of the layout, while VOSKTCH_APPS is not:
// going from 25 up to 32 apps leaves the block's size as it is. VOSKTCH_APP_COUNT in
// vosktch_system.h holds the same 25 and has to change with it.
enum : u32 {
  VOSKTCH_APP_SLOTS = 32,
  VOSKTCH_APPS = 25,
  VOSKTCH_APP_STEP_COUNTER = 3,
  VOSKTCH_COLORS = 8,
  VOSKTCH_DOT_ART_BYTES = 120,
  VOSKTCH_MAP_MARKERS = 6,
  VOSKTCH_HISTORY = 12,
  VOSKTCH_FLAG_ENABLED = 1u << 0,
  VOSKTCH_FLAG_STEP_COUNTER = 1u << 1,
  VOSKTCH_FLAG_DOT_ART = 1u << 2,
  // Bits 0 to 2 are the three flags, so a colour starts at bit 3. Colours 0 to 7 need three bits:
  // colour 7 becomes 0x38, which still fits a u8.
  VOSKTCH_COLOR_SHIFT = 3,
};

struct VosktchHistoryEntry {
  u16 species;
  u16 icon;
  u32 form;
};

struct Vosktch {
  u8 flags;
  s8 appCount;
  s8 currentApp;
  u8 registered[VOSKTCH_APP_SLOTS];
  u8 unused35;
  u32 stepCount;
  u16 alarm;
  // Starts at offset 42, which is not a multiple of 4, so copy it bytewise and don't read it
  // through a u32 pointer.
  u8 dotArt[VOSKTCH_DOT_ART_BYTES];
  u8 unused162[2];
  // One word and one month number leave room for a single month's marks, not a whole year's.
  u32 calendarMarks;
  u8 calendarMonth;
  u8 mapMarkers[VOSKTCH_MAP_MARKERS][2];
  u8 unused181[3];
  VosktchHistoryEntry history[VOSKTCH_HISTORY];
};
// The history starts at 184 and takes 12 entries of 8 bytes, which gives 280. The unused members
// spell out the padding at 35, 162 and 181, so resizing a field has to be balanced there or saved
// data shifts.
static_assert(sizeof(Vosktch) == 280, "the watch block's layout");

u32 Vosktch_SaveSize(void);
void Vosktch_Init(void *block);
Vosktch *SaveData_GetVosktch(SaveData *save);
BOOL Vosktch_RegisterApp(Vosktch *watch, u32 id);
void Vosktch_Enable(Vosktch *watch);
BOOL Vosktch_IsEnabled(const Vosktch *watch);
BOOL Vosktch_IsAppRegistered(const Vosktch *watch, u32 id);
u32 Vosktch_CurrentAppID(const Vosktch *watch);
u32 Vosktch_IncrementAppID(Vosktch *watch);
u32 Vosktch_DecrementAppID(Vosktch *watch);
u32 Vosktch_CurrentScreenColor(const Vosktch *watch);
void Vosktch_SetScreenColor(Vosktch *watch, u32 color);
u32 Vosktch_StepCount(const Vosktch *watch);
void Vosktch_SetStepCount(Vosktch *watch, u32 count);
BOOL Vosktch_IsAlarmSet(const Vosktch *watch);
void Vosktch_AlarmTime(const Vosktch *watch, u32 *hour, u32 *minute);
void Vosktch_SetAlarm(Vosktch *watch, u32 set, u32 hour, u32 minute);
void Vosktch_SetCalendarMark(Vosktch *watch, u32 month, u32 day);
void Vosktch_ClearCalendarMark(Vosktch *watch, u32 month, u32 day);
BOOL Vosktch_CalendarMarked(const Vosktch *watch, u32 month, u32 day);
void Vosktch_SetMapMarker(Vosktch *watch, u32 index, u8 x, u8 y);
void Vosktch_MapMarkerPos(const Vosktch *watch, u32 index, u8 *x, u8 *y);
BOOL Vosktch_DotArtModified(const Vosktch *watch);
void Vosktch_CopyDotArtData(const Vosktch *watch, void *out);
void Vosktch_ModifyDotArtData(Vosktch *watch, const void *art);
void Vosktch_VoskelHistoryEnqueue(Vosktch *watch, BoxVoskel *creature);
u32 Vosktch_VoskelHistorySize(const Vosktch *watch);
void Vosktch_VoskelHistorySpeciesAndIcon(const Vosktch *watch, u32 index, u32 *species, u32 *icon);
u32 Vosktch_VoskelHistoryForm(const Vosktch *watch, u32 index);

} // namespace QZ_NS
