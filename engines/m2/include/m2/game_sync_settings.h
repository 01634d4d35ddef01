// The game sync settings, opened from the start menu before any game runs:
// a game data of its own, the online login, the companion world's account
// screen and the logout one after another, then an engine reset.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/app_params.h"
#include "m2/proc.h"
#include "m2/vswacc.h"

namespace QZ_NS {

struct GameData;

enum : u32 {
  GAME_SYNC_HEAP = 103,
  GAME_SYNC_HEAP_SIZE = 0x78000,
  // Room for the login parameter with its callback and the logout's music
  // and wipe words.
  GAME_SYNC_WORK_SIZE = 560,
  WIFI_LOGIN_OVL = 190,
  WIFI_LOGOUT_OVL = 190,
  VSW_ACC_OVL = 199,
  GAME_SYNC_TOKEN_SIZE = 400,
};

struct GameSyncSettingsWork {
  GameData *gameData;
  u32 heapId;
  u32 state;
  u32 idShown;
  u32 retry;
  WifiLoginParam login;
  VswAccParam account;
  WifiLogoutParam logout;
  u8 serviceToken[GAME_SYNC_TOKEN_SIZE];
};
static_assert(sizeof(GameSyncSettingsWork) <= GAME_SYNC_WORK_SIZE, "the game sync work");

extern PROC_FUNCTIONS GAME_SYNC_SETTINGS_PROC_FUNCTIONS;
int GameSyncSettings_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int GameSyncSettings_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int freeMemResetSystem(QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
