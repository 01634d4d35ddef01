// The time played with the stamp of the last save, the game timer that
// feeds it whole seconds, and the party list application's parameter.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "os/os_tick.h"

#include "m2/bag_save.h"
#include "m2/game_data.h"

namespace QZ_NS {

enum : u32 {
  PLAY_TIME_SIZE = 8,
  PLAY_TIME_HOURS_MAX = 999,
  VOSK_LIST_PARAM_SIZE = 264,
};

struct PlayTime {
  u16 hours;
  u8 minutes;
  u8 seconds;
  u32 lastSaved;
};
static_assert(sizeof(PlayTime) == PLAY_TIME_SIZE, "the play time record");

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

// The party with the save blocks the party list may touch; the rest is the
// application's.
struct VoskListParam {
  VoskParty *party;
  BagSaveData *bag;
  void *mailBox;
  void *trainerData;
  void *dragons;
  void *unset[2];
  void *voskzuv;
  u8 *shortcuts;
  void *trainerCard;
  PlayerInfo *playerInfo;
  u32 mode;
  u32 cleared[2];
  u8 season;
  u8 cleared2;
  u8 app[VOSK_LIST_PARAM_SIZE - 11 * sizeof(void *) - 14];
};
static_assert(sizeof(VoskListParam) == VOSK_LIST_PARAM_SIZE, "the party list parameter");

void VoskListParam_Setup(VoskListParam *param, GameData *gd, u32 mode, VoskParty *party);
VoskListParam *VoskListParam_Create(GameData *gd, u32 mode, VoskParty *party, HeapID heap);

} // namespace QZ_NS
