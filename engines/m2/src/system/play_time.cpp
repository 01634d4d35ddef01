// Play time up to 999:59:59, the stamp of the last save, the game timer and
// the party list parameter.
#include <cstring>

#include "base/machine_mem.h"
#include "host/frame_hooks.h"
#include "rtc/rtc.h"

#include "m2/play_time.h"
#include "m2/player_info.h"

namespace QZ_NS {

// Keeps a play time record that stops at its maximum, packs the clock's date and time into one
// word, runs the timer that feeds play time, and fills the parameter of the party list.
// GameSystemTimer_Start fixes the origin, and each GameSystemTimer_Update then hands
// GameData_UpdateTime the whole seconds not yet counted. The record functions take untyped
// pointers and cast them through T.
enum : u32 {
  STAMP_BITS = 0x07FFFFFF,
  BLOCK_MAIL = 40,
  BLOCK_DRAGONS = 43,
  BLOCK_TRAINER_CARD = 52,
  BLOCK_VOSKZUV = 54,
};
constexpr u64 TICKS_PER_64_SECONDS = 33514000;

QZ_MACHBSS GameSysTimer g_GameSysTimer;

static PlayTime *T(void *r) { return (PlayTime *)r; }
static const PlayTime *T(const void *r) { return (const PlayTime *)r; }

void PlayTime_Init(void *record) {
  T(record)->hours = 0;
  T(record)->minutes = T(record)->seconds = 0;
  // Only the low 27 bits are cleared. The top five keep what they held, so a record that was not
  // zeroed beforehand carries them on.
  T(record)->lastSaved &= ~(u32)STAMP_BITS;
}

void updateGameTime(void *record, u32 seconds) {
  PlayTime *t = T(record);
  if (t->hours == PLAY_TIME_HOURS_MAX && t->minutes == 59 && t->seconds == 59) return;
  // The sum is 64 bits wide so that a large count of seconds cannot wrap.
  u64 s = (u64)t->seconds + seconds;
  if (s < 60) {
    t->seconds = (u8)s;
    return;
  }
  // Example: 1:59:50 plus 15 gives s = 65, so m = 60 and s = 5. The minutes overflow too, and the
  // hour branch below stores 2:00:05.
  u64 m = t->minutes + s / 60;
  s %= 60;
  if (m < 60) {
    t->minutes = (u8)m;
    t->seconds = (u8)s;
    return;
  }
  if (t->hours + m / 60 < PLAY_TIME_HOURS_MAX + 1) {
    t->hours = (u16)(t->hours + m / 60);
    t->minutes = (u8)(m % 60);
    t->seconds = (u8)s;
  } else {
    // All three fields are pinned together, so the time stays at the cap instead of starting again
    // from zero.
    t->hours = PLAY_TIME_HOURS_MAX;
    t->minutes = t->seconds = 59;
  }
}

void PlayTime_Copy(void *to, const void *from) { std::memcpy(to, from, PLAY_TIME_SIZE); }
u32 PlayTime_GetHours(const void *record) { return T(record)->hours; }
u32 PlayTime_GetMinutes(const void *record) { return T(record)->minutes; }
u32 PlayTime_GetSeconds(const void *record) { return T(record)->seconds; }

void PlayTime_SetLastSavedToNow(void *record) {
  RTC_Date date{};
  RTC_Time time{};
  RTC_GetDate(&date);
  RTC_GetTime(&time);
  // Year takes bits 0-6, month 7-10, day 11-15, hour 16-20 and minute 21-26, which together fill
  // STAMP_BITS. Seconds are not kept.
  u32 v = (date.year & 0x7F) | (date.month & 0xF) << 7 | (date.day & 0x1F) << 11 | (time.hour & 0x1F) << 16 |
          (time.minute & 0x3F) << 21;
  T(record)->lastSaved = (T(record)->lastSaved & ~(u32)STAMP_BITS) | v;
}

u32 PlayTime_GetLastSavedYear(const void *record) { return T(record)->lastSaved & 0x7F; }
u32 PlayTime_GetLastSavedMonth(const void *record) { return T(record)->lastSaved >> 7 & 0xF; }
u32 PlayTime_GetLastSavedDay(const void *record) { return T(record)->lastSaved >> 11 & 0x1F; }
u32 PlayTime_GetLastSavedHour(const void *record) { return T(record)->lastSaved >> 16 & 0x1F; }
u32 PlayTime_GetLastSavedMinute(const void *record) { return T(record)->lastSaved >> 21 & 0x3F; }
void PlayTime_GetLastSaved(const void *record, u32 *out) { *out = T(record)->lastSaved; }
// Replaces all 32 bits, unlike PlayTime_SetLastSavedToNow, which preserves the top five.
void PlayTime_SetLastSaved(void *record, u32 value) { T(record)->lastSaved = value; }

// ---------------------------------------------------------------- game timer

void GameSystemTimer_Start(void) {
  g_GameSysTimer.enabled = 1;
  g_GameSysTimer.lastTick = 0;
  // Has to be reset along with the start tick: an older, larger count would hold back updates
  // until the new elapsed time passed it.
  g_GameSysTimer.secondsPassed = 0;
  g_GameSysTimer.startTick = PORT_GetTick();
}

void GameSystemTimer_Disable(void) { g_GameSysTimer.enabled = 0; }

// Counting from the start tick carries the fractions of a second over.
void GameSystemTimer_Update(GameData *gd) {
  GameSysTimer *t = &g_GameSysTimer;
  if (!t->enabled) return;
  t->lastTick = PORT_GetTick();
  // Multiplying before dividing keeps the precision: 523656 ticks still give 0 seconds, 523657
  // give 1.
  const u64 elapsed = (u64)(t->lastTick - t->startTick) * 64 / TICKS_PER_64_SECONDS;
  if (elapsed > t->secondsPassed) {
    GameData_UpdateTime(gd, (u32)(elapsed - t->secondsPassed));
    t->secondsPassed = elapsed;
  }
}

// ---------------------------------------------------------------- party list

void VoskListParam_Setup(VoskListParam *param, GameData *gd, u32 mode, VoskParty *party) {
  SaveControl *save = GameData_GetSaveControl(gd);
  std::memset(param, 0, sizeof *param);
  param->party = party;
  param->bag = GameData_GetBag(gd);
  param->mailBox = SaveControl_GetBlockPtr(save, BLOCK_MAIL);
  param->trainerData = getTrainerDataBlkAddress(save);
  param->flaeftMolythSave = SaveControl_GetBlockPtr(save, BLOCK_DRAGONS);
  param->voskZuv = SaveControl_GetBlockPtr(save, BLOCK_VOSKZUV);
  param->shortcutSave = SaveControl_GetShortcutSave(save);
  param->trainerCard = SaveControl_GetBlockPtr(save, BLOCK_TRAINER_CARD);
  param->playerInfo = GetGameDataPlayerInfo(gd);
  param->mode = mode;
  param->season = (u8)GameData_GetSeason(gd);
}

VoskListParam *VoskListParam_Create(GameData *gd, u32 mode, VoskParty *party, HeapID heap) {
  VoskListParam *p = (VoskListParam *)QJL_HeapAlloc(heap, sizeof(VoskListParam), TRUE);
  VoskListParam_Setup(p, gd, mode, party);
  return p;
}

} // namespace QZ_NS
