// The online sync settings, started by the start menu instead of a game: a
// game data of its own, the login, the sync and the logout one after
// another, then a system reset.
#pragma once
#include "base/qz_types.h"
#include "m1/proc.h"

namespace QZ_NS {

struct GameData;

enum : u32 {
  GAME_SYNC_HEAP = 103,
  GAME_SYNC_HEAP_SIZE = 491520,
  GAME_SYNC_WORK_SIZE = 528,
  GAME_SYNC_LOGIN_OVERLAY = 115,
  GAME_SYNC_OVERLAY = 123,
  GAME_SYNC_LOGIN_CANCELLED = 1,
};

// What the login is given; it writes its result through `result`.
struct GameSyncLoginParam {
  GameData *gameData;
  u32 mode;  // 0
  u32 one;   // 1
  u32 fifty; // 50
  u32 *result;
  u32 retry;  // set when the flow comes back to the login
};

// What the sync process is given: it sets *done when it completed, and
// *noLogout when the logout must not run after it.
struct GameSyncParam {
  GameData *gameData;
  u32 heapId;
  u32 *done;
  u32 *noLogout;
};

struct GameSyncLogoutParam {
  GameData *gameData;
  u32 zero;
  u32 one;
};

struct GameSyncSettingsWork {
  u32 heapId;
  u32 step;
  GameData *gameData;
  u32 loginResult;
  u32 done;
  u32 noLogout;
  GameSyncLoginParam login;
  GameSyncParam sync;
  GameSyncLogoutParam logout;
};
static_assert(sizeof(GameSyncSettingsWork) <= GAME_SYNC_WORK_SIZE, "the sync settings' work block");

extern PROC_FUNCTIONS GAME_SYNC_SETTINGS_PROC_FUNCTIONS;
int GameSyncSettings_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int GameSyncSettings_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int freeMemResetSystem(QJL_Proc *proc, int *seq, void *param, void *work);

// The login and logout (overlay 115) and the sync (overlay 123).
extern PROC_FUNCTIONS WIFILOGIN_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIFILOGOUT_PROC_FUNCTIONS;
extern PROC_FUNCTIONS GAMESYNC_PROC_FUNCTIONS;

} // namespace QZ_NS
