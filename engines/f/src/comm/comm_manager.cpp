// The comm manager: created by a link mode's start, it runs the mode's
// current task once a frame, holds the link's error state and the reset
// type the main loop reads, and answers the union room's handshake.
#include <cstring>

#include "base/machine_mem.h"
#include "base/qz_formats.h"
#include "wm/wm.h"
#include "xnc/xnc_offline.h"

#include "f/comm_manager.h"
#include "f/comm_system.h"
#include "f/heap.h"
#include "f/save_data.h"
#include "f/sound_bgm.h"
#include "f/system.h"

namespace QZ_NS {

// The RESET_ values go into resetType, where zero means that no reset is pending.
// COMM_ERROR_KIND_3 is compared with commError instead, so the two names with the number 3 belong
// to different fields.
enum : int {
  HEAP_ONLINE = 49,
  CMD_CONFIRMATION_ANSWER = 7,
  TASK_TIMER_START = 50,
  MAX_CONNECTIONS_START = 2,
  RESET_ERROR = 1,
  RESET_TO_TITLE = 2,
  RESET_ERROR_KIND_3 = 3,
  COMM_ERROR_KIND_3 = 3,
};

// Non-null from CommManager_Initialize until CommTask_End. The functions below test it before use,
// so a call outside that span gives a neutral result or does nothing.
QZ_MACHBSS static CommManager *sCommMan;

// The answers the server gives; byte 0 takes the answered net id.
QZ_MACHDATA static u8 sGameConfirmationMessage[COMM_CONFIRMATION_BYTES] = {' ', 'G', 'A', 'M', 'E', 0};
QZ_MACHDATA static u8 sFullConfirmationMessage[COMM_CONFIRMATION_BYTES] = {' ', 'F', 'U', 'L', 'L', 0};

CommManager *CommManager_Get(void) { return sCommMan; }

// ---------------------------------------------------------------- life cycle

BOOL CommManager_Initialize(SaveData *save, u32 type) {
  // A second call keeps the running manager as it is, ignores both arguments and still reports
  // success.
  if (sCommMan) return TRUE;
  if (!save) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  WirelessDriver_Init();
  auto *m = (CommManager *)Heap_Alloc(HEAP_COMM, sizeof(CommManager));
  if (!m) return FALSE;
  std::memset(m, 0, sizeof *m);
  m->taskTimer = TASK_TIMER_START;
  m->maxConnections = MAX_CONNECTIONS_START;
  m->renewTgid = 1;
  m->commType = (u8)type;
  // The pointer is borrowed, not copied: CommManager_DisplayError passes it to
  // SaveData_SaveStateCancel much later, so the save must outlive the manager.
  m->save = save;
  m->trainerInfo = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  sCommMan = m;
  CommRand rand;
  CommSys_Seed(&rand);
  m->randState[0] = rand.x, m->randState[1] = rand.mul, m->randState[2] = rand.add;
  CommCmd_Init(nullptr, 0, nullptr);
  if (type != COMM_TYPE_UNION && type != COMM_TYPE_MYSTERY_GIFT && type != COMM_TYPE_PARTY_SEARCH) NetworkIcon_Init();
  return TRUE;
}

// The new task replaces the old one from the next CommManager_Update on. The frame count is merely
// stored in taskTimer; counting it down is left to the task.
void CommManager_SetTask(CommManTask task, s32 frames) {
  if (!sCommMan) return;
  sCommMan->task = task;
  sCommMan->taskTimer = frames;
}

// Meant to be polled as a task: while CommSys_IsInitialized is true it returns and tries again on
// the next frame, so the manager outlasts the transport that reads its comm type.
void CommTask_End(void) {
  CommManager *m = sCommMan;
  if (!m || CommSys_IsInitialized()) return;
  // Read now, because commType lives in the block that is freed below but still decides whether
  // HEAP_ONLINE goes.
  const bool online = CommLocal_IsWifiGroup(m->commType);
  CommCmd_Free();
  if (m->wifiWork) Heap_Free(m->wifiWork);
  if (online) Heap_Destroy(HEAP_ONLINE);
  NetworkIcon_Destroy();
  WirelessDriver_Shutdown();
  // The manager was allocated from HEAP_COMM, so it is freed and its pointer cleared before that
  // heap is destroyed.
  Heap_Free(m);
  sCommMan = nullptr;
  Heap_Destroy(HEAP_COMM);
}

BOOL CommManager_IsInitialized(void) { return sCommMan != nullptr; }

u32 CommManager_GetCommType(void) { return sCommMan ? sCommMan->commType : (u32)COMM_TYPE_SINGLE_BATTLE; }

BOOL CommManager_IsConnectedToWifi(void) { return CommLocal_IsWifiGroup((int)CommManager_GetCommType()); }

// A watch link search reports FALSE here even while its transport is up.
BOOL CommManager_IsInitializedNotVosktch(void) {
  if (CommManager_GetCommType() == COMM_TYPE_WATCH_LINK_SEARCH) return FALSE;
  return CommSys_IsInitialized();
}

// ---------------------------------------------------------------- per frame

void CommManager_Update(void) {
  // The task may be CommTask_End, which frees the manager. The lines after it therefore go through
  // accessors that test sCommMan again.
  if (sCommMan && sCommMan->task) sCommMan->task();
  // The icon's scale runs opposite to the link level: level 0 gives strength 3, and level 3 gives
  // strength 0.
  if (CommManager_IsConnectedToWifi()) NetworkIcon_SetStrength(3 - XNC_GetLinkLevel());
  else if (CommServerClient_IsInitialized()) NetworkIcon_SetStrength(3 - WM_GetLinkLevel());
}

// Runs at the end of CommSys_Update and turns a detected error into a reset type. It needs
// CommManager_CheckError first, so transport errors count only once error handling is switched on
// or a commError is stored.
void CommManager_DisplayError(int) {
  CommManager *m = sCommMan;
  if (!CommManager_CheckError()) return;
  // The tests short-circuit from left to right. CommManager_GetXNCError can clear the stored error
  // as it reads it, so it is reached only when the tests before it find nothing.
  const bool error =
      CommSys_CheckError() || CommManager_CheckWifiError() || CommManager_GetXNCError() || (m && m->commError);
  if (!error || !m) return;
  // A reset type already chosen stops the steps below from running again on later frames.
  if (HeapCanaryOK() || m->resetType) return;
  Sound_StopWaveOutAndSequences();
  SaveData_SaveStateCancel(m->save);
  gSystem.touchAutoSampling = 1;
  // The error kind outranks the comm type: commError 3 during a mystery gift gives reset type 3,
  // not 2.
  if (m->commError == COMM_ERROR_KIND_3) m->resetType = RESET_ERROR_KIND_3;
  else if (m->commType == COMM_TYPE_MYSTERY_GIFT_WIFI || m->commType == COMM_TYPE_MYSTERY_GIFT ||
           m->commType == COMM_TYPE_WIFI_MAIL)
    m->resetType = RESET_TO_TITLE;
  else m->resetType = RESET_ERROR;
}

// ---------------------------------------------------------------- error state

void CommManager_SetErrorHandling(BOOL strict, BOOL handling) {
  if (sCommMan) {
    sCommMan->strictMemberCheck = strict ? 1 : 0;
    sCommMan->errorHandling = handling ? 1 : 0;
    // With strict on, this is a snapshot of the member count at the moment of the call; turning
    // strict off sets it to zero.
    sCommMan->memberCountAtCheck = strict ? (u8)CommSys_ConnectedCount() : 0;
  }
  CommServerClient_SetLoneServerError(strict);
  CommServerClient_SetMemberLossError(strict);
}

BOOL CommManager_CheckError(void) {
  if (!sCommMan) return FALSE;
  // A stored commError counts as an error even when error handling is off.
  return sCommMan->commError ? TRUE : sCommMan->errorHandling;
}

BOOL CommManager_SetCommError(u32 error) {
  if (!sCommMan) return FALSE;
  // Only the low eight bits are kept, so a code of 256 would be stored as 0 and mean no error.
  sCommMan->commError = (u8)error;
  CommSys_StartShutdown();
  return TRUE;
}

// The online tasks that mean an error are the online modes' own; none runs
// while no online mode does.
BOOL CommManager_CheckWifiError(void) { return FALSE; }

BOOL CommManager_GetXNCError(void) {
  if (!sCommMan) return FALSE;
  s32 code = 0, type = 0;
  switch (sCommMan->commType) {
    case COMM_TYPE_GLOBAL_WIFI:
    case COMM_TYPE_WIFI_MAIL:
      if (!XNC_GetLastErrorEx(&code, &type)) return FALSE;
      // Reading consumes the error for these two types: a second call returns TRUE only if a new
      // error has been raised since.
      XNC_ClearError();
      return TRUE;
    // The error stays in place here, and only type 7 counts.
    case COMM_TYPE_MYSTERY_GIFT_WIFI: XNC_GetLastErrorEx(&code, &type); return type == 7;
    default: return FALSE;
  }
}

void CommManager_SetLastWifiError(s32 code, s32 type, s32 kind) {
  if (!sCommMan) return;
  // Codes 19 and 20 keep their sign and the others are negated, so 19 stays 19 while 5 becomes -5.
  sCommMan->lastWifiError[0] = code == 19 || code == 20 ? code : -code;
  sCommMan->lastWifiError[1] = type;
  sCommMan->lastWifiError[2] = kind;
}

s32 *CommManager_GetLastWifiError(void) {
  if (!sCommMan) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Points into the manager itself, so it must not be kept past CommTask_End.
  return sCommMan->lastWifiError;
}

void CommManager_SetResetType(u32 type) {
  if (sCommMan) sCommMan->resetType = (u8)type;
}

u32 CommManager_GetResetType(void) {
  // Uses the same HeapCanaryOK gate as CommManager_DisplayError: while that returns nonzero, no
  // reset is reported even if one is stored.
  if (!sCommMan || HeapCanaryOK()) return 0;
  return sCommMan->resetType;
}

BOOL CommManager_CheckResetFinished(void) {
  return !sCommMan || CommServerClient_IsInClosedSecretBase() || !CommServerClient_IsInitialized();
}

// TRUE means that no follow-up task was set. FALSE means that a logout or restart task now runs
// from CommManager_Update over the coming frames.
BOOL CommManager_ExitOrReset(void) {
  CommSys_StartShutdown();
  CommManager *m = sCommMan;
  if (!m) return TRUE;
  const u32 type = m->commType;
  if (type == COMM_TYPE_GLOBAL_WIFI || type == COMM_TYPE_MYSTERY_GIFT_WIFI || type == COMM_TYPE_WIFI_MAIL) {
    QorvantYTC_Stop();
    return TRUE;
  }
  // Tested before the general online group so that the plaza gets its own logout task.
  if (type == COMM_TYPE_WIFI_PLAZA) CommManager_SetTask(CommTask_LogoutWifiPlaza, 0);
  else if (CommLocal_IsWifiGroup((int)type)) CommManager_SetTask(CommTask_LogoutWifi, 0);
  else CommManager_SetTask(CommTask_RestartSecretBase, 0);
  return FALSE;
}

// ---------------------------------------------------------------- shared settings

void CommManager_SetMaxNumConnections(int count) {
  if (!sCommMan) return;
  sCommMan->maxConnections = (u8)count;
  WirelessManager_SetMaxNumConnections((u8)count);
}

BOOL CommManager_SetWirelessEntry(BOOL open) { return WirelessManager_SetEntry(open); }

u32 CommManager_GetContestRegulation(void) { return sCommMan ? sCommMan->regulation : 0; }

void CommManager_SetParty(const u8 *src) {
  if (sCommMan && src) std::memcpy(sCommMan->party, src, sizeof sCommMan->party);
}

void CommManager_GetParty(u8 *dst) {
  if (sCommMan && dst) std::memcpy(dst, sCommMan->party, sizeof sCommMan->party);
}

u32 CommManager_GetAvailableConnections(void) { return sCommMan ? sCommMan->otherGames : 0; }

void CommManager_DummyHook(u32, void *) {}

void *CommManager_GetWifiWork(void) { return sCommMan ? sCommMan->wifiWork : nullptr; }

void CommManager_GGIDScanCallback(u32 ggid, u32 beaconType) {
  if (!sCommMan) return;
  // Bits build up over repeated scan results and nothing here clears them: seeing 0x400131 and
  // then 0x400286 leaves 2 | 4 = 6. Id 0x333 counts only together with the mystery gift beacon
  // type.
  if ((ggid == 0x333 && beaconType == COMM_TYPE_MYSTERY_GIFT) || ggid == 0x400318) sCommMan->otherGames |= 1;
  else if (ggid == 0x400131) sCommMan->otherGames |= 2;
  else if (ggid == 0x400286) sCommMan->otherGames |= 4;
}

// ---------------------------------------------------------------- handshake

int CommManager_ConfirmationMessage_sizeof(void) { return COMM_CONFIRMATION_BYTES; }

// Byte 0 is skipped because it holds a net id, which differs from one answer to the next.
static bool IsAnswer(const u8 *data, const u8 *answer) { return std::memcmp(data + 1, answer + 1, 5) == 0; }

// Runs on net id 0. A greeting that differs from the expected handshake gets the same FULL answer
// as a known game does while the manager is refusing.
void CommManager_ValidateConfirmationMessage(int netId, int size, void *data, void *) {
  if (!data || size != COMM_CONFIRMATION_BYTES || CommSys_CurNetId() != 0 || netId < 0 || netId > COMM_MACHINES_MAX)
    return;
  const bool known = std::memcmp(data, QZ_F_LINK_HANDSHAKE, COMM_CONFIRMATION_BYTES) == 0;
  u8 *answer = known && !(sCommMan && sCommMan->refusing) ? sGameConfirmationMessage : sFullConfirmationMessage;
  // The shared array can be rewritten for the next peer at once, because the send below copies the
  // bytes into a ring before it returns.
  answer[0] = (u8)netId;
  CommSys_SendDataFixedSizeServer(CMD_CONFIRMATION_ANSWER, answer);
}

void CommManager_ValidateConfirmationResponseMessage(int, int size, void *data, void *) {
  if (!sCommMan || !data || size != COMM_CONFIRMATION_BYTES) return;
  const u8 *m = (const u8 *)data;
  // The answer goes out to the whole link, so a machine ignores those meant for another net id.
  // Any other text leaves confirmation unchanged.
  if (m[0] != CommSys_CurNetId()) return;
  if (IsAnswer(m, sGameConfirmationMessage)) sCommMan->confirmation = 1;
  else if (IsAnswer(m, sFullConfirmationMessage)) sCommMan->confirmation = 2;
}

}  // namespace QZ_NS
