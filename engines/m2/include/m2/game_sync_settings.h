// The game sync settings, opened from the start menu before any game runs:
// a game data of its own, the online login, the companion world's account
// screen and the logout one after another, then an engine reset.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/app_params.h"
#include "m2/proc.h"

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

// The account screen's parameters as it reads them.
struct GameSyncAccountParam {
  GameData *gameData;
  u32 heapId;
  void *token;
  u32 idShown;
  u32 result;  // 1: leave without logging out
};

struct GameSyncSettingsWork {
  GameData *gameData;
  u32 heapId;
  u32 state;
  u32 idShown;
  u32 retry;
  WifiLoginParam login;
  GameSyncAccountParam account;
  WifiLogoutParam logout;
  u8 serviceToken[GAME_SYNC_TOKEN_SIZE];
};
static_assert(sizeof(GameSyncSettingsWork) <= GAME_SYNC_WORK_SIZE, "the game sync work");

extern PROC_FUNCTIONS GAME_SYNC_SETTINGS_PROC_FUNCTIONS;
int GameSyncSettings_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int GameSyncSettings_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int freeMemResetSystem(QJL_Proc *proc, int *seq, void *param, void *work);

// The companion world's account screen, from its own unit.
extern PROC_FUNCTIONS VSWACC_PROC_FUNCTIONS;

} // namespace QZ_NS
