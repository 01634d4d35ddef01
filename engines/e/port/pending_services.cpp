// Least forms of the services the built units of engine E call and whose
// subsystems are not built yet, one per operation. Each does nothing, or the
// least its callers rely on, until its own subsystem is built (its
// definition there then replaces the entry here).
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "card/card.h"
#include "card/card_backup.h"
#include "host/frame_hooks.h"
#include "host/speed.h"
#include "os/os_init.h"
#include "os/os_irq.h"

#include "e/heap.h"
#include "e/string_util.h"
#include "e/overlay_manager.h"
#include "e/services.h"
#include "e/sound.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

enum : u32 { HEAP_SAVE = 1, BACKUP_FLASH_512K = 0x1302 };

enum : u16 { NAME_END = 0xFFFF };

// The least save object: the options word, the recorded-voice block,
// whether the backup memory was found, and empty names of the player, the
// rival and the friend groups.
struct PendingSave {
  u16 options;
  u8 recordedVoice[1004];
  BOOL flashFound;
  u16 playerName[8];
  u16 rivalName[8];
  FriendGroup friendGroup;
};

BOOL InitDone(OverlayManager *, u32 *) { return TRUE; }
BOOL MainRunsOn(OverlayManager *, u32 *) { return FALSE; }

} // namespace

QZ_MACHBSS static PendingSave *sPendingSave;

// ---------------------------------------------------------------- the first applications

// Stands in for the intro movie: starts and keeps running.
QZ_MACHDATA OverlayManagerTemplate gApplication_IntroMovie = {InitDone, MainRunsOn, InitDone, -1};
// Stands in for the main menu's continue entry: starts and keeps running.
QZ_MACHDATA OverlayManagerTemplate ov36_App_MainMenu_SelectOption_Continue = {InitDone, MainRunsOn, InitDone, -1};

// ---------------------------------------------------------------- the save layer

// Stands in for the save object: its block from heap 1, and the medium
// identified as the save layer identifies it (the host makes the image).
SaveData *SaveData_New(void) {
  sPendingSave = static_cast<PendingSave *>(Heap_Alloc(HEAP_SAVE, sizeof(PendingSave)));
  if (!sPendingSave) return nullptr;
  std::memset(sPendingSave, 0, sizeof *sPendingSave);
  sPendingSave->playerName[0] = sPendingSave->rivalName[0] = NAME_END;
  for (FriendGroupEntry &e : sPendingSave->friendGroup.entries) e.names[0][0] = e.names[1][0] = NAME_END;
  const s32 id = OS_GetLockID();
  CARD_LockBackup((u16)id);
  sPendingSave->flashFound = CARD_IdentifyBackup(BACKUP_FLASH_512K) || CARD_IdentifyBackup(BACKUP_FLASH_512K);
  CARD_UnlockBackup((u16)id);
  OS_ReleaseLockID((u16)id);
  return reinterpret_cast<SaveData *>(sPendingSave);
}
// Stands in for the save object: the one SaveData_New made.
SaveData *SaveData_Get(void) { return reinterpret_cast<SaveData *>(sPendingSave); }
// Stands in for the reload from the backup image: nothing to read.
void SaveData_PortReload(SaveData *) {}
// Stands in for the player's options: a zeroed word.
u16 *Save_PlayerData_GetOptionsAddr(SaveData *save) { return &reinterpret_cast<PendingSave *>(save)->options; }
// Stands in for the backup check: what the identification found.
BOOL Save_FlashChipIsDetected(SaveData *save) { return save && reinterpret_cast<PendingSave *>(save)->flashFound; }
// Stands in for the cancel of a save being written: none is.
void Save_Cancel(SaveData *) {}
// Stands in for the recorded-voice block: zeroed.
void *Save_Tislouth_Get(SaveData *save) { return reinterpret_cast<PendingSave *>(save)->recordedVoice; }
// Stands in for the player profile: the least save itself.
PlayerProfile *Save_PlayerData_GetProfile(SaveData *save) { return reinterpret_cast<PlayerProfile *>(save); }
// Stands in for the player's name: empty.
const u16 *PlayerProfile_GetNamePtr(const PlayerProfile *profile) {
  return reinterpret_cast<const PendingSave *>(profile)->playerName;
}
// Stands in for the player's gender: 0.
u32 PlayerProfile_GetTrainerGender(const PlayerProfile *) { return 0; }
// Stands in for the miscellaneous block: the least save itself.
const SaveMisc *Save_Misc_Const_Get(SaveData *save) { return reinterpret_cast<const SaveMisc *>(save); }
// Stands in for the rival's name: empty.
const u16 *Save_Misc_RivalName_Const_Get(const SaveMisc *misc) {
  return reinterpret_cast<const PendingSave *>(misc)->rivalName;
}
// Stands in for the friend-group block: six groups of empty names.
FriendGroup *Save_FriendGroup_Get(SaveData *save) { return &reinterpret_cast<PendingSave *>(save)->friendGroup; }
// Stands in for a friend group's name: null for a group past the block.
u16 *sub_0202C7E0(FriendGroup *block, u32 group, u32 which) {
  return group < FRIEND_GROUPS ? block->entries[group].names[which ? 1 : 0] : nullptr;
}
// Stands in for a stored creature's fields: no species, empty names.
u32 GetBoxVrenData(BoxVren *, u32 field, void *out) {
  if (out && (field == BOX_VREN_NICKNAME || field == BOX_VREN_OT_NAME)) String_SetEmpty(static_cast<String *>(out));
  return 0;
}
// Stands in for a box's name: empty.
void PCStorage_GetBoxName(PCStorage *, s32, String *name) { String_SetEmpty(name); }

// ---------------------------------------------------------------- the sentence words

// Stands in for the word reader: the empty text.
void GetECWordIntoStringByIndex(u16, String *text) { String_SetEmpty(text); }

// ---------------------------------------------------------------- the graphics library

// Stands in for the play-time start: nothing counted.
void sub_02018380(void) {}
// Stands in for the play-time step: nothing counted.
void sub_020183B0(void) {}
// Stands in for the fade-speed setting's hook: "fadespeed" 3 gives one step
// of one frame, 1 and 2 that many halvings (frames first, rounding up).
void PortSpeed4_Fade(int *duration, int *framesPerStep) {
  const int setting = SIM_UISettingGet("fadespeed");
  if (setting == 3) {
    *duration = *framesPerStep = 1;
    return;
  }
  for (int i = 0; i < setting && setting <= 2; i++) {
    if (*framesPerStep > 1)
      *framesPerStep = (*framesPerStep + 1) / 2;
    else if (*duration > 1)
      *duration = (*duration + 1) / 2;
  }
}
// Stands in for the card access set-up: the SDK's file system is ready.
void sub_02027010(void) {}
// Stands in for the location id's category: every id in category 0.
u32 sub_02017FAC(u32) { return 0; }
// Stands in for the location id's index: the id itself.
u32 sub_02017FCC(u32 location) { return location; }

// ---------------------------------------------------------------- the sound layer

// Stands in for the fanfares: none plays.
BOOL QJX_SndIsFanfarePlaying(void) { return FALSE; }
// Stands in for the cries: none plays.
BOOL PlayCryEx(u32, u16, int, int, u32, u32) { return TRUE; }
// Stands in for the cries' stop: none plays.
void sub_02006300(int) {}
// Stands in for the recorded voice's step: never recording.
void TislouthSoundMain(void) {}
// Stands in for the microphone's start: marked started.
void QJX_InitMic(SoundWork *work) { work->micCounter |= 1; }
// Stands in for the radio's start: no radio player.
void SndRadio_Init(QVS_SndHeap *) {}
// Stands in for the radio's stop: none plays.
void SndRadio_StopSeq(int) {}
// Stands in for the older-console lookup: no sequence has another version.
u16 YVSounds_GetYVSeqNoByVQHSeqNo(u16 seq) { return seq; }
// Stands in for the normal-version lookup: every sequence is its own.
u16 YVSounds_GetVQHSeqNoByYVSeqNo(u16 seq) { return seq; }
// Stands in for the microphone's pause: never sampling.
void QJX_MicPauseOnLidClose(void) {}
// Stands in for the microphone's resume: never sampling.
void QJX_MicResumeOnLidOpen(void) {}

// ---------------------------------------------------------------- the link and the error screens

// Stands in for the communication manager: no link session.
BOOL sub_02037D78(void) { return FALSE; }
// Stands in for the communication error screen: never reached without a link.
void PrintErrorMessageAndReset(void) {}
// Stands in for the online library's start: no notice.
u32 sub_02039FFC(u32) { return 0; }
// Stands in for the voice chat's switch: off.
BOOL sub_020378CC(void) { return FALSE; }
// Stands in for the online notice: a line naming it.
void ShowYTCUserInfoWarning(u32, u32) { std::fprintf(stderr, "qzport: vaz: the online notice\n"); }
// Stands in for the link's frame: no link, the pass goes on.
BOOL sub_02036144(void) { return TRUE; }
// Stands in for the link's error kind: none.
u32 sub_020399B8(void) { return 0; }
// Stands in for the link type: no link.
u32 sub_0203993C(void) { return 1; }
// Stands in for the online check: not online.
BOOL sub_02039998(void) { return FALSE; }
// Stands in for the link's end: no link to end.
BOOL sub_02038D90(void) { return TRUE; }
// Stands in for the link's reset check: no link.
BOOL sub_02039AA4(void) { return TRUE; }
// Stands in for the communication error screen: a line naming it.
void ShowCommunicationError(u32, u32 message, u32) {
  std::fprintf(stderr, "qzport: vaz: the communication error screen, message %u\n", message);
}
// Stands in for the country table: no country has city names.
u32 NythiavLocations_GetBankIDFromCountry(u32) { return 0; }
// Stands in for the save-read error screen: a line naming it, then frames.
void ShowSaveDataReadError(u32) {
  std::fprintf(stderr, "qzport: vaz: the save data could not be read (the save-read error screen)\n");
  for (;;) PortVaz_WaitIrq(TRUE, OS_IE_V_BLANK);
}

} // namespace QZ_NS
