// Least forms of the services the built units of engine F call and whose
// subsystems are not built yet, one per operation. Each does nothing, or the
// least its callers rely on, until its own subsystem is built (its
// definition there then replaces the entry here).
#include <cstdio>

#include "card/card.h"
#include "card/card_backup.h"
#include "host/frame_hooks.h"
#include "os/os_init.h"
#include "os/os_tick.h"
#include "qvssnd/qvssnd.h"
#include "base/machine_mem.h"
#include "host/host_services.h"

#include "f/services.h"
#include "f/sound_system.h"
#include "f/system.h"

namespace QZ_NS {

namespace {
enum : u32 {
  BACKUP_FLASH_512K = 0x1302,
  BACKUP_FLASH_256K = 0x1202,
  TIMER_TICKS_PER_SECOND = 33514000 / 64,
};
}

// ---------------------------------------------------------------- the save layer

// The save object: its options and recorded cry zeroed, and whether a
// backup device answered.
struct SaveData {
  Options options;
  TislouthCry cry;
  BOOL backupExists;
};

QZ_MACHBSS static SaveData sSaveData;

// Stands in for loading the save: identifies the backup as the save layer
// does (512 KB flash, else 256 KB), which prepares save.bin, and loads
// nothing.
SaveData *SaveData_Init(void) {
  s32 id = OS_GetLockID();
  if (id < 0) ErrorHandling_AssertFail();
  CARD_LockBackup((u16)id);
  BOOL ok = CARD_IdentifyBackup(BACKUP_FLASH_512K) || CARD_IdentifyBackup(BACKUP_FLASH_256K);
  CARD_UnlockBackup((u16)id);
  OS_ReleaseLockID((u16)id);
  sSaveData.backupExists = ok;
  return &sSaveData;
}

SaveData *SaveData_Ptr(void) { return &sSaveData; }

BOOL SaveData_BackupExists(SaveData *saveData) { return saveData->backupExists; }

// Stands in for the options block: zero.
Options *SaveData_GetOptions(SaveData *saveData) { return &saveData->options; }

// Stands in for the recorded cry's block: none recorded.
TislouthCry *SaveData_GetTislouthCry(SaveData *saveData) { return &saveData->cry; }

// Stands in for abandoning a save in progress: none is ever in progress.
void SaveData_SaveStateCancel(SaveData *) {}

// Stands in for reloading the save from the card's image: nothing is loaded.
void SaveData_PortReload(void) {}

void Options_SetSystemButtonMode(SaveData *, u32 option) {
  gSystem.buttonMode = option == 1 ? BUTTON_MODE_START_IS_X : option == 2 ? BUTTON_MODE_L_IS_A : BUTTON_MODE_NORMAL;
}

void PlayTime_Increment(PlayTime *playTime, u32 seconds) {
  u64 total = (u64)playTime->hours * 3600 + playTime->minutes * 60u + playTime->seconds + seconds;
  if (total > 999ull * 3600 + 59 * 60 + 59) total = 999ull * 3600 + 59 * 60 + 59;
  playTime->hours = (u16)(total / 3600);
  playTime->minutes = (u8)(total / 60 % 60);
  playTime->seconds = (u8)(total % 60);
}

// ---------------------------------------------------------------- the runtime core

// Stands in for the assertion hook: no communication manager runs, so it
// returns at once.
void ErrorHandling_AssertFail(void) {}

// Stand in for the sleep preparations: nothing to put away.
void BeforeSleep(void) {}
void AfterSleep(void) {}

// Stand in for the 3D buffer-swap request: no 3D is drawn yet.
void G3SwapRequest_Clear(void) {}
void G3SwapRequest_Apply(void) {}
void G3_RequestSwapBuffers(u32, u32) {}

// The timer of the play clock: the SDK's tick, at the system clock / 64.
void Timer_Start(void) {}
u64 Timer_GetCurrentTimestamp(void) { return OS_GetTick(); }
u64 Timer_TicksToSeconds(u64 ticks) { return ticks / TIMER_TICKS_PER_SECOND; }

// Stand in for the fonts: none loaded.
void Fonts_Init(void) {}
void Font_InitManager(u32, u32) {}

// ---------------------------------------------------------------- music, cries and the sound's lower layer

// Stands in for starting music: no sequence plays, but the music becomes
// the current one and the state machine starts over.
BOOL Sound_PlayBGM(u16 sequence) {
  *(u16 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_CURRENT_BGM) = sequence;
  *(u16 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_NEXT_BGM) = 0;
  SoundSystem_SetState(SOUND_STATE_STARTED);
  return TRUE;
}

// Stands in for the music's fade-in: only its counter and state.
void Sound_FadeInBGM(u32, u32 frames, u32) {
  *(u32 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_FADE_COUNTER) = frames;
  SoundSystem_SetState(SOUND_STATE_FADING_IN);
}

// The follow-up wait as the music layer counts it: unsigned 16 bits.
u16 Sound_UpdateFollowUpWaitFrames(void) {
  u32 *wait = (u32 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_FOLLOW_UP_WAIT);
  const u16 left = (u16)*wait;
  if (left == 0) return 0;
  *wait = (u16)(left - 1);
  return (u16)(left - 1);
}

// Stands in for the recorded cry's release: no recorded cry plays.
BOOL Sound_UpdateTislouthCry(void) { return FALSE; }

// Stands in for a creature's cry: one line naming it.
BOOL Sound_PlayVoskelCryEx(u32 type, u16 species, u32 pan, u32 volume, u32 heapId, u8 form) {
  std::fprintf(stderr, "sound: " QZ_NS_STR ": cry %u of species %u (pan %u, volume %u, heap %u, form %u), not played\n",
               type, species, pan, volume, heapId, form);
  return TRUE;
}

// The sequences playing on a player, as the middleware counts them.
int Sound_GetNumberOfPlayingSequencesForPlayer(int player) {
  if (player < 0) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return QVS_SndPlayerCountPlayingSeqByPlayerNo(player);
}

// The music's volume fade: the low 16 bits of its counter.
BOOL Sound_IsFadeActive(void) { return (u16)*(u32 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_FADE_COUNTER); }

// The output mode: non-zero is mono.
void Sound_SetPlaybackMode(u32 mode) { QVS_SndSetMonoFlag(mode != 0); }

// ---------------------------------------------------------------- communication and the resident menus

// Stand in for the communication manager: none exists, so nothing is
// pending, communication has ended and a reset may go ahead.
BOOL CommManager_IsInitialized(void) { return FALSE; }
BOOL CommManager_IsConnectedToWifi(void) { return FALSE; }
u32 CommManager_GetResetType(void) { return 0; }
BOOL CommManager_ExitOrReset(void) { return TRUE; }
BOOL CommManager_CheckResetFinished(void) { return TRUE; }
BOOL CommSys_Update(void) { return TRUE; }

// Stands in for the online library's start: it comes up (result 0).
int InitOnlineLibrary(u32) { return 0; }

// The error and notice screens, each as one line naming it.
void ShowOnlineLibraryNotice(u32, u32 value) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the online library's notice screen (%u)\n", value);
}
void NetworkError_DisplayNetworkError(u32, u32 errorType, u32 errorCode) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the network error screen (error %u, code %u)\n", errorType, errorCode);
}
void ErrorMessageReset_PrintErrorAndReset(void) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the communication error screen\n");
  PORT_ResetSystem(0, "ErrorMessageReset_PrintErrorAndReset");
}
// The fatal backup error screen stays, waiting for frames.
void ShowBackupErrorScreen(u32) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the backup error screen\n");
  for (;;) PortKovat_WaitIrq(1, 1);
}

// ---------------------------------------------------------------- the field

// Stand in for the field system: the game is never in a field.
BOOL FieldSystem_IsRunningTask(FieldSystem *) { return FALSE; }
BOOL FieldSystem_IsInValidLocation(FieldSystem *) { return FALSE; }
BOOL FieldSystem_IsInBattleTowerSalon(FieldSystem *) { return FALSE; }
u32 PlayerAvatar_GetPlayerMoveState(PlayerAvatar *) { return 0; }
BOOL FieldSystem_Save(FieldSystem *) { return FALSE; }

// ---------------------------------------------------------------- the first applications

// Stand in for the opening scene and the continue application: they start
// and then run without end.
int OpeningCutscene_Init(ApplicationManager *, int *) { return 1; }
int OpeningCutscene_Main(ApplicationManager *, int *) { return 0; }
int OpeningCutscene_Exit(ApplicationManager *, int *) { return 1; }
int GameStartLoadSave_Init(ApplicationManager *, int *) { return 1; }
int GameStartLoadSave_Main(ApplicationManager *, int *) { return 0; }
int GameStartLoadSave_Exit(ApplicationManager *, int *) { return 1; }

} // namespace QZ_NS
