// Least forms of the services of later engine subsystems that the system
// library calls, one per operation. Each does nothing, or the least its
// callers rely on, until its own subsystem is built (its definition there
// then replaces the entry here).
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "os/os_system.h"
#include "base/machine_mem.h"

#include "m2/edition.h"
#include "m2/main.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/random.h"
#include "m2/g3d_sys.h"
#include "host/pilot.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk_util.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/msgdata.h"
#include "m2/app_task_menu.h"
#include "m2/strbuf.h"
#include "m2/app_params.h"
#include "m2/battle_box.h"
#include "m2/regulation.h"
#include "m2/game_sync_settings.h"
#include "m2/qdz_profile.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

enum : u32 {
  NET_HEAP_BYTES = 40576,
  NET_ERR_HEAP_BYTES = 18720,
  DOWNLOAD_PLAY_CONFIG = 2560,
  SOFT_RESET_ERROR_SCREEN = 2,
  KEY_REMAPS = 5,
};

QZ_MACHBSS static void *sDownloadPlayConfig;
QZ_MACHBSS static s32 sBG1X, sBG1Y;
QZ_MACHBSS QJL_NetErrRecord gQJLNetErr;

// The key remapping table, with one more zero entry that ends any walk.
struct KeyRemapTable {
  KeyRemap entries[KEY_REMAPS];
  KeyRemap end;
};
QZ_MACHDATA static KeyRemapTable sKeyRemaps;
QZ_ASSET(QZ_GAME_CODE, "config_sKeyRemaps", sKeyRemaps.entries, "u32*2,u8*4")

// ---------------------------------------------------------------- save layer

// Stands in for the size of the storage box save block.
u32 BoxMainSave_GetBlockSize(void) { return 992; }
// Stands in for the defaults of the storage box save block: it stays zeroed.
void BoxMainSave_InitBlock(void *) {}
// Stands in for the size of the box tray block.
u32 getSizeofBox(void) { return 4080; }
// Stands in for the defaults of the box tray block: it stays zeroed.
void initFullBox(void *) {}
// Stands in for the size of the bag save block.
u32 BagSave_GetBlockSize(void) { return 2540; }
// Stands in for the defaults of the bag save block: it stays zeroed.
void BagSave_Init(void *) {}
// Stands in for the size of the player location save block.
u32 PlayerSave_GetBlockSize(void) { return 168; }
// Stands in for the defaults of the player location save block: it stays zeroed.
void PlayerSave_Init(void *) {}
// Stands in for the size of the tower survey save block.
u32 RuderEdazu_GetSurveySaveSize(void) { return 4920; }
// Stands in for the defaults of the tower survey save block: it stays zeroed.
void RuderEdazu_InitSurveySave(void *) {}
// Stands in for the size of the online identity list block.
u32 getSizeofWifiData(void) { return 1988; }
// Stands in for the defaults of the online identity list block: it stays zeroed.
void initWifi(void *) {}
// Stands in for the size of the friend roster block.
u32 KibletFriendList_GetSize(void) { return 3412; }
// Stands in for the defaults of the friend roster block: it stays zeroed.
void KibletFriendList_Init(void *) {}
// Stands in for the size of the communication-hub settings block.
u32 HaloxSave_GetSize(void) { return 146; }
// Stands in for the defaults of the communication-hub settings block: it stays zeroed.
void HaloxSave_Init(void *) {}
// Stands in for the size of the mystery gift save block.
u32 MysteryGiftSaveData_GetSize(void) { return 2708; }
// Stands in for the defaults of the mystery gift save block: it stays zeroed.
void MysteryGiftSaveData_Init(void *) {}
// Stands in for the size of the recorded voice block.
u32 TriarVoice_GetSize(void) { return 1004; }
// Stands in for the defaults of the recorded voice block: it stays zeroed.
void initTislouthChatter(void *) {}
// Stands in for the size of the stage show save block.
u32 MusicalSave_GetSize(void) { return 676; }
// Stands in for the defaults of the stage show save block: it stays zeroed.
void MusicalSave_Init(void *) {}
// Stands in for the size of the legendary pair save block.
u32 FlaeftMolythSave_GetSize(void) { return 224; }
// Stands in for the defaults of the legendary pair save block: it stays zeroed.
void FlaeftMolythSave_Init(void *) {}
// Stands in for the size of the event work block.
u32 EventWork_GetBlockSize(void) { return 1246; }
// Stands in for the defaults of the event work block: it stays zeroed.
void EventWork_Init(void *) {}
// Stands in for the size of the strength rock save block.
u32 StrengthRockSave_GetSize(void) { return 480; }
// Stands in for the defaults of the strength rock save block: it stays zeroed.
void StrengthRockSave_Init(void *) {}
// Stands in for the size of the ruda rozi levels block.
u32 getSizeofProbabilityTable(void) { return 436; }
// Stands in for the defaults of the ruda rozi levels block: it stays zeroed.
void probability(void *) {}
// Stands in for the size of the battle subway save block.
u32 BSubwayPlayData_GetSize(void) { return 60; }
// Stands in for the defaults of the battle subway save block: it stays zeroed.
void BSubwayPlayData_Init(void *) {}
// Stands in for the size of the battle subway save block.
u32 BSubwayScoreData_GetSize(void) { return 428; }
// Stands in for the defaults of the battle subway save block: it stays zeroed.
void BSubwayScoreData_Init(void *) {}
// Stands in for the size of the battle subway save block.
u32 BSubwayWifiData_GetSize(void) { return 2960; }
// Stands in for the defaults of the battle subway save block: it stays zeroed.
void BSubwayWifiData_Init(void *) {}
// Stands in for the size of the symbol creature save block.
u32 getSizeofNpcData(void) { return 2128; }
// Stands in for the defaults of the symbol creature save block: it stays zeroed.
void initNpcData(void *) {}
// Stands in for the size of the survey save block.
u32 SurveySave_GetSize(void) { return 644; }
// Stands in for the defaults of the survey save block: it stays zeroed.
void SurveySave_Init(void *) {}
// Stands in for the size of the tower save block.
u32 RuderEdazuSave_GetBlockSize(void) { return 16; }
// Stands in for the defaults of the tower save block: it stays zeroed.
void RuderEdazuSave_Init(void *) {}
// Stands in for the size of the trial house save block.
u32 QuirrowSave_GetSize(void) { return 168; }
// Stands in for the defaults of the trial house save block: it stays zeroed.
void QuirrowSave_Init(void *) {}
// Stands in for the size of the traded creatures block.
u32 TradedVoskelSave_GetSize(void) { return 128; }
// Stands in for the defaults of the traded creatures block: it stays zeroed.
void TradedVoskelSave_Init(void *) {}
// Stands in for the size of the avenue save block.
u32 DideDovuviSave_GetSize(void) { return 5800; }
// Stands in for the defaults of the avenue save block: it stays zeroed.
void DideDovuviSave_Init(void *) {}
// Stands in for the size of the key data save block.
u32 KeyDataSave_GetSize(void) { return 96; }
// Stands in for the defaults of the key data save block: it stays zeroed.
void KeyDataSave_Init(void *) {}
// Stands in for the size of the festival records block.
u32 FestRecords_GetSize(void) { return 252; }
// Stands in for the defaults of the festival records block: it stays zeroed.
void FestRecords_Init(void *) {}
// Stands in for the size of the communication-hub picture block.
u32 HaloxPictureSave_GetSize(void) { return 9728; }
// Stands in for the defaults of the communication-hub picture block: it stays zeroed.
void HaloxPictureSave_Init(void *) {}
// Stands in for the size of the distributed stage show program block.
u32 MusicalDist_GetSaveSize(void) { return 97280; }
// Stands in for the defaults of the distributed stage show program block: it stays zeroed.
void MusicalDist_InitBlock(void *) {}


// Stands in for the stage show save's has-program flag.
void MusicalSave_SetHasDistProgram(SaveControl *, u32) {}
// Stands in for reading the outside stores: none read.
SaveOutside *SaveOutside_Load(HeapID) { return nullptr; }
// Stands in for the outside store's flags.
u32 SaveOutside_IsGiftsLoaded(SaveOutside *) { return 0; }
// Stands in for the outside store's flags.
u32 SaveOutside_IsGiftsBroken(SaveOutside *) { return 0; }
// Stands in for the outside store's flags.
u32 SaveOutside_IsKeysLoaded(SaveOutside *) { return 0; }
// Stands in for the outside store's flags.
u32 SaveOutside_IsKeysBroken(SaveOutside *) { return 0; }
// Stands in for the outside store's key data.
void *SaveOutside_GetKeyData(SaveOutside *) { return nullptr; }
// Stands in for freeing the outside store.
void SaveOutside_Free(SaveOutside *) {}
// Stands in for the key data's memory-link record.
const void *KeySystemData_GetMemoryLink(void *) { return nullptr; }
// The sound mode option: stereo (0) in a zeroed block.
u32 getSoundFlags(const void *trainerData) {
  u32 w = 0;
  if (trainerData) std::memcpy(&w, trainerData, 4);
  return (w >> 4) & 3;
}
// The text-speed option.
u32 Config_GetTextSpeed(const void *options) {
  u32 w = 0;
  if (options) std::memcpy(&w, options, 4);
  return w & 0xF;
}
// The message language: the message library does not exist yet.
void Config_ApplyMsgLanguage(const void *) {}
// Remembering the controller for later lookups: nothing looks yet.
void saveMainSaveAreaAddress(SaveControl *) {}
// The avenue block's addresses: nothing reads them yet.
void setImportantJABlockAddresses(SaveControl *) {}

// The screen of a fatal error: one line, then only the soft reset leads on.
[[noreturn]] static void ErrorScreen(const char *screen) {
  std::fprintf(stderr, "qzport: %s: %s (the soft reset leads on)\n", kGameCode, screen);
  std::fflush(stderr);
  GCTX_HIDUnblockSoftReset(SOFT_RESET_ERROR_SCREEN);
  for (;;) {
    Machine_ProcessExitRequest();
    GCTX_HIDUpdate();
    PORT_WaitIrq(1, OS_IE_V_BLANK);
  }
}

// The key remapping table handed to the input layer.
void initKeyBlk(void) { setKeyBlkStarted(sKeyRemaps.entries); }
// A play-time record, zeroed.
void PlayTime_Init(void *record) { std::memset(record, 0, 8); }
// Stands in for the options record's defaults: the record stays zeroed.
void Config_Init(void *) {}

// ---------------------------------------------------------------- game data

// Event flags: all clear.
BOOL EventWork_FlagGet(EventWork *, u32) { return FALSE; }
// A zone's music: none.
u16 DecideZoneHeaderBGMID(u32, u32) { return 0; }
// Cycling and surfing music: not allowed.
BOOL GetZoneFlagsEnableCycleSurfBGM(u32) { return FALSE; }
// A zone's parent: itself.
u16 GetZoneParentZone(u32 zone) { return (u16)zone; }
// The memory scenes' zones.
BOOL IsZoneFlashbackMemoryPostFX(u32 zone) {
  return (zone >= 597 && zone <= 601) || zone == 603 || zone == 606 || zone == 607;
}
// A zone's place name: none.
u16 ZoneData_GetPlaceNameID(u32) { return 0; }
// Stands in for IsMetLocationTessari: the cross-game forest zones 76-105.
BOOL IsMetLocationTessari(u32 zone) { return zone >= 76 && zone <= 105; }

// ---------------------------------------------------------------- game data's neighbours

// Stands in for the communication hub's greeting block: the hub's save block.
HaloxSave *HaloxPhrases_GetBlock(SaveControl *save) { return (HaloxSave *)SaveControl_GetBlockPtr(save, 32); }
// Stands in for a hub greeting: an empty sentence.
void HaloxPhrases_Get(const HaloxSave *, u32, QMSData *out) { std::memset(out, 0, sizeof *out); }
// Stands in for rebuilding a recorded creature: an empty record.
void BattleRecTool_LoadVsk(const void *, PartyVsk *out) { VoskParty_ClearVsk(out); }

// Stands in for the season of the real-time clock: spring.
u32 Season_GetRealTime(void) { return 0; }
// Stands in for GetRealTimeDayPeriod: daytime (period 0).
u32 GetRealTimeDayPeriod(u32) { return 0; }
// Stands in for GetLightChangeHoursForSeasons: every change at midnight.
u32 GetLightChangeHoursForSeasons(u32, u32) { return 24; }
// Stands in for the field music information: none.
BGMInfo *BGMInfo_Create(HeapID) { return nullptr; }
// Stands in for freeing the field music information.
void BGMInfo_Free(BGMInfo *) {}
// Stands in for the zone's event data: none.
EventData *EventData_Create(HeapID) { return nullptr; }
// Stands in for emptying the zone's event data.
void EventData_Reset(EventData *) {}
// Stands in for freeing the zone's event data.
void EventData_Free(EventData *) {}
// Stands in for the map matrix system: none.
MapMatrix *InitMapMatrix(HeapID) { return nullptr; }
// Stands in for freeing the map matrix system.
void FreeMapMatrix(MapMatrix *) {}
// Stands in for the field actor system: none.
FldActSys *FldActSys_Create(HeapID, u32, void *) { return nullptr; }
// Stands in for freeing the field actor system.
void FldActSys_Free(FldActSys *) {}
// Stands in for the field sound system: none.
FieldSnd *FieldSnd_Create(HeapID) { return nullptr; }
// Stands in for freeing the field sound system.
void FieldSnd_Free(FieldSnd *) {}
// Stands in for the bag screen's cursor: none.
BagCursor *BagCursor_Create(HeapID) { return nullptr; }
// Stands in for the bag cursor's free-space filter.
void BagCursor_SetFreeSpaceFilter(BagCursor *, BOOL) {}
// Stands in for freeing the bag cursor.
void BagCursor_Free(BagCursor *) {}
// Stands in for the storage box accessor: none.
BoxSaveAccessor *BoxSaveAccessor_Create(SaveControl *, HeapID) { return nullptr; }
// Stands in for freeing the storage box accessor.
void BoxSaveAccessor_Free(BoxSaveAccessor *) {}
// Stands in for the online identity list's copy: none.
WifiList *WifiList_Create(HeapID) { return nullptr; }
// Stands in for freeing the online identity list's copy.
void WifiList_Free(WifiList *) {}
// Stands in for copying the online identity list: nothing copied.
void copyWifilist(const void *, void *) {}
// Stands in for a pass-power level record's set-up: it stays zeroed.
void PassPower_InitLevels(u8 *) {}
// Stands in for a city state's set-up: it stays zeroed.
void CityState_Init(u16 *) {}
// Stands in for the running play time: an 8-byte record, zeroed.
void *PlayTime_Create(HeapID heap) { return QJL_HeapAlloc(heap, 8, TRUE); }
// Stands in for freeing the running play time.
void PlayTime_Free(void *record) { QJL_HeapFree(record); }
// Stands in for copying a play-time record.
void PlayTime_Copy(void *to, const void *from) {
  if (to && from) std::memcpy(to, from, 8);
}
// Stands in for stamping the play time as saved now: no stamp.
void PlayTime_SetLastSavedToNow(void *) {}
// Stands in for adding play time: none counted.
void updateGameTime(void *, u32) {}
// Stands in for the wild encounter state: none.
EncountState *CreateEncountManager(HeapID) { return nullptr; }
// Stands in for freeing the wild encounter state.
void EncountState_Free(EncountState *) {}
// Stands in for the shortcut menu cursor's set-up: it stays zeroed.
void ShortcutMenuPos_Init(u8 *) {}
// Stands in for the shortcut registrations' address: offset 92 of the hub block.
u8 *SaveControl_GetShortcutSave(SaveControl *save) { return (u8 *)SaveControl_GetBlockPtr(save, 32) + 92; }
// Stands in for registering a key item on the shortcut button: nothing kept.
void ShortcutSave_SetKeyItemRegistration(u8 *, u32, BOOL) {}
// Stands in for a shortcut registration: none.
BOOL ShortcutSave_IsRegistered(const u8 *, u32) { return FALSE; }
// Stands in for the field follower work: none.
FieldFollowerCfg *FieldFollowerCfg_Create(HeapID) { return nullptr; }
// Stands in for freeing the field follower work.
void FieldFollowerCfg_Free(FieldFollowerCfg *) {}
// Stands in for the beacon status work: none.
BeaconStatus *BeaconStatus_Create(HeapID, HeapID) { return nullptr; }
// Stands in for freeing the beacon status work.
void BeaconStatus_Free(BeaconStatus *) {}
// Stands in for the calendar of daily events: none.
Calendar *Calendar_Create(HeapID) { return nullptr; }
// Stands in for freeing the calendar.
void Calendar_Free(Calendar *) {}
// Stands in for the avenue work: none.
DideDovuviWork *DideDovuviWork_Create(SaveControl *, HeapID) { return nullptr; }
// Stands in for freeing the avenue work.
void DideDovuviWork_Free(DideDovuviWork *) {}
// Stands in for the player state from the location block: unchanged.
void SaveControl_LoadPlayerState(SaveControl *, PlayerState *) {}
// Stands in for the player state into the location block: nothing stored.
void SaveControl_SavePlayerState(SaveControl *, const PlayerState *) {}
// Stands in for the actors from their save block: none loaded.
void ActorSave_Load(void *, FldActSys *) {}
// Stands in for the actors into their save block: nothing stored.
void ActorSave_Save(void *, FldActSys *) {}
// Stands in for the own pass-power levels from their block: unchanged.
void RudaRoziSave_GetLevels(void *, u8 *) {}
// Stands in for the own pass-power levels into their block: nothing stored.
void RudaRoziSave_SetLevels(void *, const u8 *) {}
// Stands in for the own city state from its block: unchanged.
void FlaeftMolythSave_GetCityState(void *, u16 *) {}
// Stands in for the own city state into its block: nothing stored.
void FlaeftMolythSave_SetCityState(void *, const u16 *) {}
// Stands in for the flash flag from the location block: unchanged.
void PlayerSave_LoadFieldStatus(void *, FieldStatus *) {}
// Stands in for the flash flag into the location block: nothing stored.
void PlayerSave_SaveFieldStatus(void *, FieldStatus *) {}
// Stands in for the saved season: spring.
u8 PlayerSave_LoadSeason(void *) { return 0; }
// Stands in for saving the season: nothing stored.
void PlayerSave_SaveSeason(void *, u8) {}
// Stands in for the saved weather: none.
u8 PlayerSave_LoadWeather(void *) { return 0; }
// Stands in for saving the weather: nothing stored.
void PlayerSave_SaveWeather(void *, u8) {}
// Stands in for the follower values from the location block: unchanged.
void PlayerSave_LoadFollowWk(void *, FieldFollowerCfg *) {}
// Stands in for the follower values into the location block: nothing stored.
void PlayerSave_SaveFollowWk(void *, FieldFollowerCfg *) {}
// Stands in for the return location's address: offset 112 of the block.
u16 *PlayerSave_GetReturnZoneIDPtr(void *block) { return (u16 *)((u8 *)block + 112); }
// Stands in for the tower copy from its block: unchanged.
void RuderEdazuSave_Load(void *, u8 *) {}
// Stands in for the tower copy into its block: nothing stored.
void RuderEdazuSave_Store(void *, const u8 *) {}
// Stands in for the key system's city key: none.
u32 KeyInfo_GetCityKey(SaveControl *) { return 0; }
// Stands in for the communication hub option: bit 10 of the options.
u32 Config_GetHaloxOn(const void *options) {
  u32 w = 0;
  if (options) std::memcpy(&w, options, 4);
  return (w >> 10) & 1;
}
// Stands in for setting the communication hub option.
void Config_SetHaloxOn(void *options, u32 on) {
  u32 w;
  std::memcpy(&w, options, 4);
  w = (w & ~(1u << 10)) | ((on & 1) << 10);
  std::memcpy(options, &w, 4);
}
// Stands in for pausing the online connection: none runs.
void WihVud_Pause(WifiList *) {}
// Stands in for resuming the online connection: none runs.
void WihVud_Resume(WifiList *) {}

// ---------------------------------------------------------------- creatures

// A shooter item's index: not one.
u32 ShooterItem_GetIndex(u16) { return 0; }
// The timed effects: none.
void PassPower_Init(void) {}
// The timed effects' counters: none to count.
void PassPower_Update(void) {}
// A friendship change: no power active, unchanged.
s32 PassPower_ApplyBefriend(s32 change) { return change; }
// A timed effect id: none valid.
BOOL PassPower_IsIDValid(u32) { return FALSE; }

// ---------------------------------------------------------------- texts

// A box's name: no strings yet.
void loadBoxNameToStrbuf(BoxData *, s32, QJL_StrBuf *) {}
// The festival mission work, cleared.
void *allocateForFestMission(HeapID heap) { return QJL_HeapAlloc(heap, 44, TRUE); }

// ---------------------------------------------------------------- battle set-up's neighbours

// Stands in for BoxSaveAccessor_GetNextFreeBoxSlot: the first slot is free.
BOOL BoxSaveAccessor_GetNextFreeBoxSlot(BoxSaveAccessor *, u32 *, u32 *) { return TRUE; }
// Stands in for TransformVsVoskPartyBySeason: the forms stay.
void TransformVsVoskPartyBySeason(GameData *, VoskParty *, u32) {}
// Stands in for QJL_NetGetHandleNetId: the parent's id.
u8 QJL_NetGetHandleNetId(void *) { return 0; }
// Stands in for getKeyInfoSaveBlk: no key info.
KeyInfo *getKeyInfoSaveBlk(SaveControl *) { return nullptr; }
// Stands in for GetGameDifficulty: the normal difficulty.
u32 GetGameDifficulty(KeyInfo *) { return 1; }
// Stands in for GetZoneEasyChallengeModeLevelAdjust: no change.
s16 GetZoneEasyChallengeModeLevelAdjust(u32) { return 0; }
// Stands in for Config_Create: a cleared options record.
void *Config_Create(HeapID heap) { return QJL_HeapAlloc(heap, 4, TRUE); }

// ---------------------------------------------------------------- game system

// The start-menu event's start: done at once.
int StartMenuEventInit(QJL_Proc *, int *, void *, void *) { return 1; }
// The start-menu event's frame: it runs on.
int StartMenuEventTick(QJL_Proc *, int *, void *, void *) { return 0; }
// The start-menu event's end.
int StartMenuEventEnd(QJL_Proc *, int *, void *, void *) { return 1; }
// The festival mission texts: none.
FestMissionText *getTextFileForFestMissions(HeapID) { return nullptr; }
// Mission data: nothing to load.
void FestMission_Load(void *, u32, u32, void *) {}
// A mission's text: no strings yet.
void FestMission_GetMessage(FestMissionText *, QJL_StrBuf *, void *, HeapID) {}
// Freeing the mission texts: nothing to free.
void FestivalText_Free(FestMissionText *) {}

// ---------------------------------------------------------------- game system's neighbours

// Stands in for the entry-point events of the opening, the continue and the first field: none yet.
GameEvent *CreateGameEntryPointEvent(GameSystem *, GameSysProcData *) { return nullptr; }
// Stands in for telling the beacon system the game system.
void GameBeaconSys_SetGameSystem(GameSystem *) {}
// Stands in for telling the beacon system the game data.
void GameBeaconSys_SetGameData(GameData *) {}
// Stands in for stopping the play-time timer.
void GameSystemTimer_Disable(void) {}
// Stands in for the play-time timer's frame.
void GameSystemTimer_Update(GameData *) {}
// Stands in for the game communication system: none.
GameCommSys *GameCommSys_Create(HeapID, GameData *) { return nullptr; }
// Stands in for freeing the game communication system.
void FreeGameComm(GameCommSys *) {}
// Stands in for the game communication system's frame.
void GameCommSys_Main(GameCommSys *) {}
// Stands in for the game communication system's boot check: not booted.
BOOL GameCommSys_BootCheck(GameCommSys *) { return FALSE; }
// Stands in for booting the game communication system: no network.
void GameCommSys_Boot(GameCommSys *, u32, void *) {}
// Stands in for the interactive sound system: none.
ISS *ISS_Create(GameData *, HeapID) { return nullptr; }
// Stands in for freeing the interactive sound system.
void ISS_Free(ISS *) {}
// Stands in for the interactive sound system's frame.
void ISS_Update(ISS *) {}
// Stands in for the link festival work: none.
LinkFestival *LinkFestival_Create(HeapID, GameSystem *) { return nullptr; }
// Stands in for freeing the link festival work.
void FreeLinkFestival(LinkFestival *) {}
// Stands in for the link festival's frame.
void LinkFestival_Update(LinkFestival *) {}
// Stands in for the zone data system's start: no zone data yet.
void InitZoneDataSystem(HeapID) {}
// Stands in for the zone data system's end.
void FreeZoneDataSystem(void) {}
// Stands in for the field sound system's frame.
void FieldSnd_Update(FieldSnd *) {}
// Stands in for the field sound system's busy state: idle.
BOOL FieldSnd_IsBusy(FieldSnd *) { return FALSE; }
// Stands in for the field's map state: loaded.
BOOL Field_CheckMapLoadFinished(Field *) { return TRUE; }
// Stands in for asking the field map process to end.
void Field_RequestClose(Field *) {}
// Stands in for the field map process's start: done at once.
int FieldmapProc_Init(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for the field map process's frame: it ends at once.
int FieldmapProc_Update(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for the field map process's end.
int FieldmapProc_End(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for a zone's background-communication flag: allowed.
BOOL IsZoneGameCommDisabled(u32) { return FALSE; }
// Stands in for the network layer's error check: no error.
u32 QJL_NetErrCheck(void) { return 0; }
// Stands in for the intrusion feature's consent: allowed.
BOOL Intrude_CanBootGameComm(GameSystem *) { return TRUE; }
// Stands in for the hub's own setting in the save: on.
BOOL HaloxSettings_IsOn(GameData *) { return TRUE; }
// Stands in for the infrared and wireless layer: not running.
BOOL NetIw_IsRunning(void) { return FALSE; }
// Stands in for the field's fade-out transition: none.
GameEvent *CallFieldMapEntranceOutTransitionDefault(GameSystem *, Field *, u32, u32) { return nullptr; }
// Stands in for the field's fade-in transition: none.
GameEvent *CallFieldMapEntranceInTransition(GameSystem *, Field *, u32, u32, u32, u32, u32) { return nullptr; }
// Stands in for the party list application: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS VOSKLIST_PROC_FUNCTIONS = {StartMenuEventInit, StartMenuEventInit, StartMenuEventEnd};
// Stands in for the status screen application: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS VSTATUS_PROC_FUNCTIONS = {StartMenuEventInit, StartMenuEventInit, StartMenuEventEnd};
// Stands in for the party list's end code: the first word of its parameter.
u32 VoskListParam_GetEndCode(void *listParam) { return ((u32 *)listParam)[0]; }
// Stands in for the party list's chosen position: the second word of its parameter.
u32 *VoskListParam_GetChosenPos(void *listParam) { return (u32 *)listParam + 1; }
// Stands in for the status screen's current position: the first byte of its parameter.
u8 *VStatusParam_GetCurrentPos(void *statusParam) { return (u8 *)statusParam; }
// Stands in for the pilot's save-first hook: no save asked for.
void PortSaveFirst_Frame(GameSystem *) {}
// Stands in for the pilot's save detection: no save event on the stack, and a
// save is written while the game data pauses events.
BOOL PortSave_InChain(GameSystem *system, s32 *step) {
  *step = -1;
  GameData *gd = GSYS_GetGameData(system);
  return gd && GameData_CheckEventsPaused(gd);
}
// Stands in for the pilot's transition detection: none known.
BOOL PortTransition_InChain(GameSystem *) { return FALSE; }
// Stands in for the pilot's story hook.
void PortStory_Hook(GameSystem *) {}
// Stands in for the pilot's sweep hook.
void PortQzSweep_Frame(GameSystem *) {}
// Stands in for this engine's map adapter: no capabilities yet.
QZ_MACHDATA ::ZuraRizorAdapter kZuraRizorGen5 = {"M2", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// ---------------------------------------------------------------- field scripts and UI

// Ambience sounds: none known.
BOOL FieldAmbience_CheckSoundID(u32) { return FALSE; }
// Looped ambience: none.
BOOL FieldAmbience_IsLooped(u32) { return FALSE; }
// A tournament type name: no strings yet.
void LoadQWTTournamentTypeText(HeapID, u32, QJL_StrBuf *) {}

// ---------------------------------------------------------------- communication

// The network boot: its heap 12 in heap 1.
void QJL_NetBoot(HeapID, u32, HeapID parent, HeapID netHeap) { QJL_HeapCreateChild(parent, netHeap, NET_HEAP_BYTES); }
// The wireless configuration work.
void setupDownloadPlayConfig(HeapID heap) { sDownloadPlayConfig = QJL_HeapAlloc(heap, DOWNLOAD_PLAY_CONFIG, TRUE); }
// The console's network configuration: none to read.
void downloadPlayConfigForWifi(void) {}
// The error screen's heap 8 in heap 1, its record cleared.
void QJL_NetHeapInit(void) {
  QJL_HeapCreateChild(1, 8, NET_ERR_HEAP_BYTES);
  std::memset(&gQJLNetErr, 0, sizeof gQJLNetErr);
}
// The error screen's three buffers.
void QJL_NetErrInit(HeapID heap) {
  QZ_MACHDATA static u32 kSizes[3] = {0x4000, 2048, 32};
  for (u32 i = 0; i < 3; i++) gQJLNetErr.buffers[i] = QJL_HeapAlloc(heap, kSizes[i], TRUE);
}
// The network layer's frame: no network.
void NetDefine_Update(void) {}
// The network error check: no network, no error.
void QJL_NetErrUpdate(void) {}
// The communication-error screen: shown at once for mode 1, and for mode 0
// only when an error is pending (none is without a network).
void QJL_NetErrShow(u32 mode) {
  if (mode == 0 && gQJLNetErr.kind == 0) return;
  ErrorScreen("the communication-error screen");
}
// Connected machines: none.
u32 NetSystem_CountConnected(void) { return 0; }
// Infrared: not in use.
BOOL QJL_NetIsInfrared(void) { return FALSE; }
// Online: not in use.
BOOL QJL_NetIsWifi(void) { return FALSE; }
// The network library: down.
BOOL QJL_NetIsInitialized(void) { return FALSE; }
// The network library: down.
BOOL QJL_NetIsNotInitialized(void) { return TRUE; }
// Negotiated machines: none.
u32 QJL_NetGetNegotiatedCount(void) { return 0; }
// The link's set-up record: none.
const u8 *QJL_NetGetInitData(void) { return nullptr; }
// Shutting the network down: it is down.
void QJL_NetExit(void (*)(void)) {}
// A network step while waiting: no network.
void QJL_NetMainWhileWaiting(void) {}
// Holding the wireless scan: no network.
void QJL_NetHoldScan(u32) {}
// Main BG1's offset, remembered for the error screen.
void QJL_NetSetBG1Offset(s32 x, s32 y) {
  sBG1X = x;
  sBG1Y = y;
}
// Main BG1's remembered offset.
void QJL_NetGetBG1Offset(s32 *x, s32 *y) {
  *x = sBG1X;
  *y = sBG1Y;
}
// Voice chat: off.
BOOL XNCRap_IsVoiceChatEnabled(void) { return FALSE; }
// The wireless hub: not running.
u32 WihVud_GetStatus(WifiList *) { return 0; }
// The beacon system: nothing to create yet.
void GameBeaconSys_Create(HeapID) {}
// The beacon system's frame: nothing to run.
void GameBeaconSys_Update(void) {}
// The next new beacon entry: none.
u32 GameBeaconSys_GetNextNew(u32 *) { return 30; }

// ---------------------------------------------------------------- later Parts of this library

// The cries: none yet.
void VoskVoice_Init(HeapID, u32 (*)(u32), u32 (*)(u32)) {}
// The cries' frame: nothing plays.
void VoskVoice_Update(void) {}

// ---------------------------------------------------------------- records' neighbours

// Stands in for the live competition record's defaults: it stays zeroed.
void LiveMatchData_Init(void *) {}
// Stands in for the random match data's defaults: it stays zeroed.
void RndMatchData_Init(void *) {}
// Stands in for the bag cursor's free-space filter: off.
u32 BagCursor_GetFreeSpaceFilter(BagCursor *) { return 0; }
// Stands in for the online login: offline, it ends at once not logged in
// (the result word of its parameter, after the token and two settings).
static int LoginEnds(QJL_Proc *, int *, void *param, void *) {
  u32 notLoggedIn = 1;
  std::memcpy((u8 *)param + 40, &notLoggedIn, 4);
  return 1;
}
static int StepEnds(QJL_Proc *, int *, void *, void *) { return 1; }
QZ_MACHDATA PROC_FUNCTIONS WIFILOGIN_PROC_FUNCTIONS = {LoginEnds, StepEnds, StepEnds};
// Stands in for the online logout: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS WIFILOGOUT_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the battle video application: it ends at once with no result.
QZ_MACHDATA PROC_FUNCTIONS BR_MAIN_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};
// Stands in for the companion world's account screen: it ends at once.
QZ_MACHDATA PROC_FUNCTIONS VSWACC_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

} // namespace QZ_NS
