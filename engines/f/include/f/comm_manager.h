// The comm manager: the one owner of a running link feature, its task,
// heap, error state and reset type, and the union room's handshake.
#pragma once

#include "f/services.h"

namespace QZ_NS {

struct SaveData;
struct TrainerInfo;

typedef void (*CommManTask)(void);

enum : u32 {
  COMM_TYPE_SINGLE_BATTLE = 1,
  COMM_TYPE_MIX_RECORDS = 7,
  COMM_TYPE_CONTEST = 8,
  COMM_TYPE_UNION = 9,
  COMM_TYPE_UNDERGROUND = 10,
  COMM_TYPE_DRAWING_BOARD = 13,
  COMM_TYPE_WATCH_LINK_SEARCH = 14,
  COMM_TYPE_MYSTERY_GIFT = 15,
  COMM_TYPE_PARTY_SEARCH = 17,
  COMM_TYPE_GLOBAL_WIFI = 24,
  COMM_TYPE_MYSTERY_GIFT_WIFI = 25,
  COMM_TYPE_WIFI_PLAZA = 33,
  COMM_TYPE_WIFI_MAIL = 36,
  COMM_CONFIRMATION_BYTES = 6,
};

struct CommManager {
  void *wifiWork;
  u8 party[6];
  u64 randState[3];
  CommManTask task;
  SaveData *save;
  TrainerInfo *trainerInfo;
  void *battleRegulation;
  s32 lastWifiError[3];
  s32 taskTimer;
  u16 retryCount;
  u8 maxConnections;
  u8 memberCountAtCheck;
  u8 confirmation;  // 0 none yet, 1 accepted, 2 refused
  u8 targetParent;
  u8 commType;
  u8 regulation;
  u8 endAsClient;
  s8 friendIndex;
  u8 renewTgid;
  u8 strictMemberCheck;
  u8 errorHandling;
  u8 resetType;
  u8 refusing;
  u8 otherGames;
  u8 dontConnect;
  u8 disconnected;
  u8 commError;
  u8 undergroundPaused;
  void *plazaLoginData;
  u8 plazaLoginSuccess;
};

// Creation by a mode's start and the task the manager runs each frame.
BOOL CommManager_Initialize(SaveData *save, u32 type);
void CommManager_SetTask(CommManTask task, s32 frames);
void CommTask_End(void);
CommManager *CommManager_Get(void);

BOOL CommManager_CheckError(void);
BOOL CommManager_CheckWifiError(void);
BOOL CommManager_GetXNCError(void);
void CommManager_SetLastWifiError(s32 code, s32 type, s32 kind);
s32 *CommManager_GetLastWifiError(void);
void CommManager_SetResetType(u32 type);
u32 CommManager_GetContestRegulation(void);
void CommManager_SetParty(const u8 *src);
void CommManager_GetParty(u8 *dst);
u32 CommManager_GetAvailableConnections(void);
void *CommManager_GetWifiWork(void);
int CommManager_ConfirmationMessage_sizeof(void);
void CommManager_GGIDScanCallback(u32 ggid, u32 beaconType);

// The tasks of the modes the reset leaves by.
void CommTask_LogoutWifiPlaza(void);
void CommTask_LogoutWifi(void);
void CommTask_RestartSecretBase(void);

// The layers the manager drives.
BOOL WirelessDriver_Init(void);
BOOL WirelessDriver_Shutdown(void);
void CommServerClient_SetLoneServerError(BOOL on);
void CommServerClient_SetMemberLossError(BOOL on);
BOOL CommServerClient_IsInClosedSecretBase(void);
void WirelessManager_SetMaxNumConnections(u8 n);
BOOL WirelessManager_SetEntry(BOOL allow);

}  // namespace QZ_NS
