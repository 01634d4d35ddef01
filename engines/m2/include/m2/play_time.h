// The time played with the stamp of the last save, the game timer that
// feeds it whole seconds, and the setting up of the party list's parameter.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "os/os_tick.h"

#include "m2/bag_save.h"
#include "m2/game_data.h"
#include "m2/vosk_list.h"

namespace QZ_NS {

// Keeps a compact saved record of time played beside a global timer that is not part of that
// record. GameSystemTimer_Update is given the game data to work on, while the PlayTime calls take
// the record as an untyped pointer, so the compiler cannot catch a wrong one.
enum : u32 {
  PLAY_TIME_SIZE = 8,
  PLAY_TIME_HOURS_MAX = 999,
};

// The fields take 2, 1, 1 and 4 bytes, eight in all without padding. hours needs its u16, as 999
// would not fit a byte.
struct PlayTime {
  u16 hours;
  u8 minutes;
  u8 seconds;
  // One word holds the whole date and time of the save; use the LastSaved getters for its year,
  // month, day, hour and minute.
  u32 lastSaved;
};
static_assert(sizeof(PlayTime) == PLAY_TIME_SIZE, "the play time record");

// Two units meet here: lastTick and startTick are OS ticks, secondsPassed is whole seconds. A tick
// difference must be converted before it is compared with or added to the seconds.
struct GameSysTimer {
  u32 enabled;
  OSTick lastTick;
  u64 secondsPassed;
  OSTick startTick;
};
extern GameSysTimer g_GameSysTimer;

void PlayTime_Init(void *record);
void updateGameTime(void *record, u32 seconds);
void PlayTime_Copy(void *to, const void *from);
u32 PlayTime_GetHours(const void *record);
u32 PlayTime_GetMinutes(const void *record);
u32 PlayTime_GetSeconds(const void *record);
void PlayTime_SetLastSavedToNow(void *record);
u32 PlayTime_GetLastSavedYear(const void *record);
u32 PlayTime_GetLastSavedMonth(const void *record);
u32 PlayTime_GetLastSavedDay(const void *record);
u32 PlayTime_GetLastSavedHour(const void *record);
u32 PlayTime_GetLastSavedMinute(const void *record);
void PlayTime_GetLastSaved(const void *record, u32 *out);
void PlayTime_SetLastSaved(void *record, u32 value);

void GameSystemTimer_Start(void);
void GameSystemTimer_Disable(void);
void GameSystemTimer_Update(GameData *gd);


void VoskListParam_Setup(VoskListParam *param, GameData *gd, u32 mode, VoskParty *party);
VoskListParam *VoskListParam_Create(GameData *gd, u32 mode, VoskParty *party, HeapID heap);

} // namespace QZ_NS
