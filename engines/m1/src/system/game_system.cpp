// The game system's record: its process manager, running event, provider
// and status bytes.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/game_system.h"

namespace QZ_NS {

QZ_MACHDATA char game_system_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "game_system_sFileName", game_system_sFileName, "u8")

QZ_MACHBSS GameSysProcData g_GameSysProcData;

GameSysProcData *GameSystem_CreateProcData(u32 kind, u16 valueA, const void *location, u16 valueB) {
  std::memset(&g_GameSysProcData, 0, sizeof g_GameSysProcData);
  g_GameSysProcData.kind = kind;
  std::memcpy(g_GameSysProcData.location, location, sizeof g_GameSysProcData.location);
  g_GameSysProcData.valueA = valueA;
  g_GameSysProcData.valueB = valueB;
  return &g_GameSysProcData;
}

u32 GameSystem_GetWorkSize(void) { return sizeof(GSYS); }

void GSYS_QueueProc(GSYS *gsys, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  QueueGameProc(gsys->procMgr, ovl, funcs, param);
}

void GSYS_SetEventProvider(GSYS *gsys, GameEventProvider provider, void *work) {
  gsys->provider = provider;
  gsys->providerWork = work;
}

void GSYS_SetField(GSYS *gsys, void *field) { gsys->field = field; }
void *GSYS_GetField(GSYS *gsys) { return gsys->field; }
BOOL GSYS_CheckField(GSYS *gsys) { return gsys->field != nullptr; }

GameEvent *GSYS_GetNowEvent(GSYS *gsys) { return gsys->nowEvent; }
void GSYS_SetNowEvent(GSYS *gsys, GameEvent *event) { gsys->nowEvent = event; }

void GSYS_UpdateEventRunningFlag(GSYS *gsys) { gsys->eventRunning = gsys->nowEvent != nullptr; }
// An event started during the frame counts at once.
BOOL GSYS_GetEventRunningFlag(GSYS *gsys) { return gsys->nowEvent ? TRUE : gsys->eventRunning; }

u32 GSYS_GetProcMgrState(GSYS *gsys) { return gsys->procMgrState; }
GameData *GSYS_GetGameData(GSYS *gsys) { return gsys->gameData; }

void GSYS_SetNetErrorPending(GSYS *gsys, BOOL value) { gsys->netErrorPending = (u8)value; }
BOOL GSYS_IsNetErrorPending(GSYS *gsys) { return gsys->netErrorPending; }
void GSYS_SetGameCommPaused(GSYS *gsys, BOOL value) { gsys->gameCommPaused = (u8)value; }
BOOL GSYS_IsGameCommPaused(GSYS *gsys) { return gsys->gameCommPaused; }

BOOL GSYS_IsLowBatteryHaloxOff(GSYS *gsys) { return gsys->flags & GSYS_FLAG_LOW_BATTERY_HALOX_OFF; }
void GSYS_ClearLowBatteryHaloxOff(GSYS *gsys) { gsys->flags &= (u8)~GSYS_FLAG_LOW_BATTERY_HALOX_OFF; }

}  // namespace QZ_NS
