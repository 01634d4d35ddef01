// The touch-screen watch's save block. Indexes outside their arrays are
// reported and then change and read nothing, so a damaged block or a bad
// caller never reaches past the block.
#include "f/vosktch_save.h"

#include <cstddef>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "f/save_data.h"
#include "f/services.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"

namespace QZ_NS {

namespace {
// Keeps the watch's settings and records directly in the save block: SaveData_GetVosktch casts the
// block, and the other functions edit it in place. One flags byte holds the enabled, step counter
// and dot art bits together with the screen colour, so writers change only their own bits.
// Calendar marks exist for one month at a time, and the history is packed from the oldest entry,
// with species 0 marking the first free one.
constexpr u32 BLOCK_VOSKTCH = 5;
constexpr u32 COLOR_MASK = 7u << VOSKTCH_COLOR_SHIFT;
// The struct is the save layout itself, so a field that moves would misread existing saves; this
// stops the build instead.
static_assert(offsetof(Vosktch, registered) == 3 && offsetof(Vosktch, stepCount) == 36 &&
                  offsetof(Vosktch, alarm) == 40 && offsetof(Vosktch, dotArt) == 42 &&
                  offsetof(Vosktch, calendarMarks) == 164 && offsetof(Vosktch, calendarMonth) == 168 &&
                  offsetof(Vosktch, mapMarkers) == 169 && offsetof(Vosktch, history) == 184,
              "the watch's fields where the save keeps them");

// Day 1 is bit 0 and day 31 is bit 30. The mask keeps the shift below 32 for any day, so day 0
// lands on bit 31.
u32 DayBit(u32 day) { return 1u << ((day - 1) & 31); }

// The next registered id from the showing one, stepping by `step` (1 or
// 24, which is -1 modulo 25); the showing id itself after a full turn.
u32 CycleApp(Vosktch *watch, u32 step) {
  const s32 shown = watch->currentApp;
  // The stored id is signed and may lie outside the range; the second remainder brings it back, so
  // that -1 becomes 24.
  const u32 start = (u32)(((shown % (s32)VOSKTCH_APPS) + (s32)VOSKTCH_APPS) % (s32)VOSKTCH_APPS);
  u32 id = start;
  for (u32 i = 1; i < VOSKTCH_APPS; i++) {
    id = (id + step) % VOSKTCH_APPS;
    if (watch->registered[id]) {
      watch->currentApp = (s8)id;
      return id;
    }
  }
  return (u32)(s32)watch->currentApp;
}

bool MarkerIndexOk(u32 index) {
  if (index < VOSKTCH_MAP_MARKERS) return true;
  ErrorHandling_AssertFail();
  return false;
}

const VosktchHistoryEntry *HistoryEntry(const Vosktch *watch, u32 index) {
  if (index >= VOSKTCH_HISTORY) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // An empty entry within the array is reported but still returned, unlike an index past the end.
  if (watch->history[index].species == 0) ErrorHandling_AssertFail();
  return &watch->history[index];
}
} // namespace

// Six x, y pairs.
QZ_MACHDATA static u8 sDefaultMapMarkers[VOSKTCH_MAP_MARKERS][2];
QZ_ASSET(QZ_GAME_CODE, "vosktch_save_sDefaultMapMarkers", sDefaultMapMarkers, "u8*2")

u32 Vosktch_SaveSize(void) { return sizeof(Vosktch); }

// App 0 is registered after the memset, which would otherwise erase it. As currentApp is 0 too, a
// new watch shows a registered app.
void Vosktch_Init(void *block) {
  Vosktch *watch = (Vosktch *)block;
  std::memset(watch, 0, sizeof *watch);
  watch->calendarMonth = 1;
  std::memcpy(watch->mapMarkers, sDefaultMapMarkers, sizeof watch->mapMarkers);
  Vosktch_RegisterApp(watch, 0);
}

Vosktch *SaveData_GetVosktch(SaveData *save) { return (Vosktch *)SaveData_SaveTable(save, BLOCK_VOSKTCH); }

BOOL Vosktch_RegisterApp(Vosktch *watch, u32 id) {
  if (id >= VOSKTCH_APPS) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // A repeated id is refused before the count changes, so appCount stays equal to the number of
  // registered apps.
  if (watch->appCount >= (s8)VOSKTCH_APPS || watch->registered[id]) return FALSE;
  watch->registered[id] = 1;
  watch->appCount++;
  if (id == VOSKTCH_APP_STEP_COUNTER) watch->flags |= VOSKTCH_FLAG_STEP_COUNTER;
  return TRUE;
}

void Vosktch_Enable(Vosktch *watch) { watch->flags |= VOSKTCH_FLAG_ENABLED; }
BOOL Vosktch_IsEnabled(const Vosktch *watch) { return (watch->flags & VOSKTCH_FLAG_ENABLED) != 0; }

BOOL Vosktch_IsAppRegistered(const Vosktch *watch, u32 id) {
  return id < VOSKTCH_APP_SLOTS && watch->registered[id] != 0;
}

u32 Vosktch_CurrentAppID(const Vosktch *watch) { return (u32)(s32)watch->currentApp; }
u32 Vosktch_IncrementAppID(Vosktch *watch) { return CycleApp(watch, 1); }
u32 Vosktch_DecrementAppID(Vosktch *watch) { return CycleApp(watch, VOSKTCH_APPS - 1); }

u32 Vosktch_CurrentScreenColor(const Vosktch *watch) {
  if (!watch) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return (watch->flags & COLOR_MASK) >> VOSKTCH_COLOR_SHIFT;
}

void Vosktch_SetScreenColor(Vosktch *watch, u32 color) {
  if (color >= VOSKTCH_COLORS) ErrorHandling_AssertFail();
  // Masking with 7 keeps too large a colour from spilling into the neighbouring flag bits.
  watch->flags = (u8)((watch->flags & ~COLOR_MASK) | (color & 7) << VOSKTCH_COLOR_SHIFT);
}

u32 Vosktch_StepCount(const Vosktch *watch) { return watch->stepCount; }

void Vosktch_SetStepCount(Vosktch *watch, u32 count) {
  // Counts are dropped until Vosktch_RegisterApp has set this flag for the step counter app.
  if (watch->flags & VOSKTCH_FLAG_STEP_COUNTER) watch->stepCount = count;
}

BOOL Vosktch_IsAlarmSet(const Vosktch *watch) { return watch->alarm & 1; }

void Vosktch_AlarmTime(const Vosktch *watch, u32 *hour, u32 *minute) {
  *hour = watch->alarm >> 1 & 31;
  *minute = watch->alarm >> 6 & 63;
}

void Vosktch_SetAlarm(Vosktch *watch, u32 set, u32 hour, u32 minute) {
  // Bit 0 is the switch, bits 1 to 5 the hour and bits 6 to 11 the minute: 7:30, switched on, is 1
  // + 14 + 1920 = 1935.
  watch->alarm = (u16)((set & 1) | (hour & 31) << 1 | (minute & 63) << 6);
}

// A mark in another month discards all the old ones. With days 1 and 5 of month 3 marked the bits
// are 17; marking day 2 of month 4 leaves just 2.
void Vosktch_SetCalendarMark(Vosktch *watch, u32 month, u32 day) {
  if (month == watch->calendarMonth) {
    watch->calendarMarks |= DayBit(day);
  } else {
    watch->calendarMonth = (u8)month;
    watch->calendarMarks = DayBit(day);
  }
}

// Clearing a day in another month also moves the calendar there and wipes every mark.
void Vosktch_ClearCalendarMark(Vosktch *watch, u32 month, u32 day) {
  if (month == watch->calendarMonth) {
    watch->calendarMarks &= ~DayBit(day);
  } else {
    watch->calendarMonth = (u8)month;
    watch->calendarMarks = 0;
  }
}

BOOL Vosktch_CalendarMarked(const Vosktch *watch, u32 month, u32 day) {
  return month == watch->calendarMonth && (watch->calendarMarks & DayBit(day)) != 0;
}

void Vosktch_SetMapMarker(Vosktch *watch, u32 index, u8 x, u8 y) {
  if (!MarkerIndexOk(index)) return;
  watch->mapMarkers[index][0] = x;
  watch->mapMarkers[index][1] = y;
}

void Vosktch_MapMarkerPos(const Vosktch *watch, u32 index, u8 *x, u8 *y) {
  if (!MarkerIndexOk(index)) {
    *x = *y = 0;
    return;
  }
  *x = watch->mapMarkers[index][0];
  *y = watch->mapMarkers[index][1];
}

BOOL Vosktch_DotArtModified(const Vosktch *watch) { return (watch->flags & VOSKTCH_FLAG_DOT_ART) != 0; }

void Vosktch_CopyDotArtData(const Vosktch *watch, void *out) {
  // Without saved art, out is left untouched, so the caller has to fill it beforehand or check
  // Vosktch_DotArtModified.
  if (Vosktch_DotArtModified(watch)) std::memcpy(out, watch->dotArt, sizeof watch->dotArt);
}

void Vosktch_ModifyDotArtData(Vosktch *watch, const void *art) {
  std::memcpy(watch->dotArt, art, sizeof watch->dotArt);
  watch->flags |= VOSKTCH_FLAG_DOT_ART;
}

void Vosktch_VoskelHistoryEnqueue(Vosktch *watch, BoxVoskel *creature) {
  u32 slot = Vosktch_VoskelHistorySize(watch);
  // When full, the oldest entry is dropped and the rest move down one place; the ranges overlap,
  // hence memmove. A species of 0 stored here would count as a free entry and be overwritten next
  // time.
  if (slot == VOSKTCH_HISTORY) {
    std::memmove(&watch->history[0], &watch->history[1], sizeof watch->history[0] * (VOSKTCH_HISTORY - 1));
    slot = VOSKTCH_HISTORY - 1;
  }
  VosktchHistoryEntry *e = &watch->history[slot];
  e->species = (u16)BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  e->icon = (u16)BoxVoskel_IconFormOffset(creature);
  e->form = BoxVoskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
}

// Counting stops at the first empty entry, so anything behind a gap is not counted.
u32 Vosktch_VoskelHistorySize(const Vosktch *watch) {
  u32 n = 0;
  while (n < VOSKTCH_HISTORY && watch->history[n].species != 0) n++;
  return n;
}

void Vosktch_VoskelHistorySpeciesAndIcon(const Vosktch *watch, u32 index, u32 *species, u32 *icon) {
  const VosktchHistoryEntry *e = HistoryEntry(watch, index);
  *species = e ? e->species : 0;
  *icon = e ? e->icon : 0;
}

u32 Vosktch_VoskelHistoryForm(const Vosktch *watch, u32 index) {
  const VosktchHistoryEntry *e = HistoryEntry(watch, index);
  return e ? e->form : 0;
}

} // namespace QZ_NS
