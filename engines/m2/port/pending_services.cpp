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
#include "m2/services.h"

namespace QZ_NS {

enum : u32 {
  NET_HEAP_BYTES = 40576,
  NET_ERR_HEAP_BYTES = 18720,
  DOWNLOAD_PLAY_CONFIG = 2560,
  SAVE_AREA = 0x26000,
  SOFT_RESET_ERROR_SCREEN = 2,
  KEY_REMAPS = 5,
};

// The save layer's data block sizes, in block order.
QZ_MACHDATA static u32 sSaveBlockSizes[SAVE_BLOCK_COUNT] = {
    992,  4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080,
    4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 2540, 1332, 176,  168,  4920,
    1988, 3412, 146,  1624, 2708, 428,  1004, 92,   480,  168,  1120, 5120, 676,  224,  844,
    1246, 248,  764,  148,  860,  468,  480,  240,  436,  1244, 52,   60,   428,  2960, 172,
    2128, 644,  16,   168,  364,  128,  252,  5800, 1174, 96,   252,  996,  240};

struct SaveControl {
  u8 *image;
  u32 offsets[SAVE_BLOCK_COUNT];
};

QZ_MACHBSS static SaveControl *sSave;
QZ_MACHBSS static void *sDownloadPlayConfig;
QZ_MACHBSS static s32 sBG1X, sBG1Y;
QZ_MACHBSS QJL_NetErrRecord gQJLNetErr;
QZ_MACHBSS u8 g_QJLSndHeap[QJL_SND_HEAP_SIZE];
// The loader thread does not exist yet: its record reads as terminated.
static constexpr OS_Thread TerminatedThread(void) {
  OS_Thread t{};
  t.state = OS_THREAD_STATE_TERMINATED;
  return t;
}
QZ_MACHDATA OS_Thread g_QJLSndThread = TerminatedThread();

// The key remapping table, with one more zero entry that ends any walk.
struct KeyRemapTable {
  KeyRemap entries[KEY_REMAPS];
  KeyRemap end;
};
QZ_MACHDATA static KeyRemapTable sKeyRemaps;
QZ_ASSET(QZ_GAME_CODE, "config_sKeyRemaps", sKeyRemaps.entries, "u32*2,u8*4")

// ---------------------------------------------------------------- save layer

// The save controller: zeroed blocks at the save layer's offsets.
SaveControl *SaveControl_Create(HeapID heap) {
  sSave = (SaveControl *)QJL_HeapAlloc(heap, sizeof(SaveControl), TRUE);
  sSave->image = (u8 *)QJL_HeapAlloc(heap, SAVE_AREA, TRUE);
  u32 at = 0;
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    sSave->offsets[i] = at;
    at += ((((sSaveBlockSizes[i] + 3) & ~3u) + 4 + 255) & ~255u);
  }
  return sSave;
}
// The save controller singleton.
SaveControl *SaveControl_GetInstance(void) { return sSave; }
// A block's data, zeroed; none for a block number past the table.
void *SaveControl_GetBlockPtr(SaveControl *save, u32 block) {
  return save && block < SAVE_BLOCK_COUNT ? save->image + save->offsets[block] : nullptr;
}
// The trainer data block.
void *getTrainerDataBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, SAVE_BLOCK_TRAINER); }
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
// The event work block.
void *getConstDataBlock(SaveControl *save) { return SaveControl_GetBlockPtr(save, 45); }
// The creature index block.
void *getDudBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, 39); }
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

// The save error screen for a read error.
void showSavegameMainError(int) { ErrorScreen("the save error screen (reading)"); }
// The save error screen for a write error.
void showSavegameAltError(int) { ErrorScreen("the save error screen (writing)"); }
// The key remapping table handed to the input layer.
void initKeyBlk(void) { setKeyBlkStarted(sKeyRemaps.entries); }
// A play-time record, zeroed.
void PlayTime_Init(void *record) { std::memset(record, 0, 8); }
// A stored sentence, cleared.
void QMSData_Clear(QMSData *sentence) { std::memset(sentence, 0, 8); }

// ---------------------------------------------------------------- game data

// The field sound record: none yet.
FieldSnd *GameData_GetFieldSoundSystem(GameData *) { return nullptr; }
// The music information table: none yet.
BGMInfo *GameData_GetBGMInfo(GameData *) { return nullptr; }
// The player state: none yet.
PlayerState *GameData_GetPlayerState(GameData *) { return nullptr; }
// The player's world position: the origin.
const VEC_Vec *PlayerState_GetWPos(PlayerState *) {
  QZ_MACHBSS static VEC_Vec sOrigin;
  return &sOrigin;
}
// The player's zone: zone 0.
u16 PlayerState_GetZoneID(PlayerState *) { return 0; }
// The player's movement: walking.
u32 FieldPlayerState_GetExState(PlayerState *) { return 0; }
// The season: spring.
u32 GameData_GetSeason(GameData *) { return 0; }
// The event work: none yet.
EventWork *GameData_GetEventWork(GameData *) { return nullptr; }
// Event flags: all clear.
BOOL EventWork_FlagGet(EventWork *, u32) { return FALSE; }
// Festival missions: none active.
BOOL GameData_IsRotadaMission(GameData *) { return FALSE; }
// Events: never paused.
BOOL GameData_CheckEventsPaused(GameData *) { return FALSE; }
// The friend list: none yet.
WifiList *GameData_GetWifiList(GameData *) { return nullptr; }
// The communication device: off.
BOOL GameData_IsHaloxOn(GameData *) { return FALSE; }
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
// The enhanced model: never on this host.
BOOL isRunningOnVQHy(void) { return FALSE; }

// ---------------------------------------------------------------- creatures

// The species names: the message library does not exist yet.
void QVL_SpeciesNamesResidentInit(HeapID) {}
// The personal data: the archive reader comes with the data library.
void QVL_PersonalInit(HeapID) {}
// A personal-data field: 0.
u32 QVL_PersonalGetParam(PersonalData *, u32) { return 0; }
// A species' personal-data field: 0.
u32 QVL_PersonalGetParamSingle(u32, u32, u32) { return 0; }
// A party's creatures: none.
u32 VoskParty_GetVskCount(VoskParty *) { return 0; }
// A party creature: none.
PartyVsk *VoskParty_GetVsk(VoskParty *, u32) { return nullptr; }
// The stored part of a party creature: none.
BoxVsk *VoskParty_GetBoxVsk(PartyVsk *) { return nullptr; }
// A party creature's parameter: 0.
u32 VoskParty_GetParam(PartyVsk *, u32, void *) { return 0; }
// Writing a party creature's parameter: no creature to write.
void VoskParty_SetParam(PartyVsk *, u32, const void *) {}
// A stored creature's parameter: 0.
u32 QVL_VskGetParam(BoxVsk *, u32, void *) { return 0; }
// A creature's picture: no files.
void SetupVoskelLoaderByPartyVsk(PartyVsk *, MCSSLoadInfo *, u32) {}
// An item's parameter: 0.
u32 GetItemParam(u16, u32, HeapID) { return 0; }
// A shooter item's index: not one.
u32 ShooterItem_GetIndex(u16) { return 0; }
// A trainer's field: 0.
u32 TrainerData_GetParam(u32, u32) { return 0; }
// The timed effects: none.
void PassPower_Init(void) {}
// The timed effects' counters: none to count.
void PassPower_Update(void) {}
// A friendship change: no power active, unchanged.
s32 PassPower_ApplyBefriend(s32 change) { return change; }
// A timed effect id: none valid.
BOOL PassPower_IsIDValid(u32) { return FALSE; }

// ---------------------------------------------------------------- texts

// Copying a sentence.
void QMSData_Copy(QMSData *to, const QMSData *from) { std::memcpy(to, from, 8); }
// Comparing two sentences.
BOOL QMSData_Equals(const QMSData *a, const QMSData *b) { return std::memcmp(a, b, 8) == 0; }
// A new sentence, cleared.
void QMSData_Init(QMSData *sentence, u32) { std::memset(sentence, 0, 8); }
// Validating a sentence: nothing to check against yet.
void QMSData_Validate(QMSData *, BOOL, HeapID) {}
// A sentence's text: no strings yet.
QJL_StrBuf *QMSData_GetSentenceString(const QMSData *, HeapID) { return nullptr; }
// A sentence's expanded text: no strings yet.
QJL_StrBuf *QMSData_ToStringWithWords(const QMSData *, HeapID, u32) { return nullptr; }
// A sentence word: empty.
s32 QMSData_GetWordIndex(const QMSData *, u32) { return -1; }
// A number word: none.
BOOL QMSData_IsWordNumber(const QMSData *, u32) { return FALSE; }
// A sentence word: kept.
u16 QMSWord_Validate(u16 word, BOOL, BOOL) { return word; }
// A sentence number: values outside 1-10 become 1.
u16 QMSNumber_Validate(u16 value, BOOL allowZero) {
  if (value == 0 && allowZero) return 0;
  return value >= 1 && value <= 10 ? value : 1;
}
// A word's text: no strings yet.
void loadSayingToString(u16, QJL_StrBuf *, HeapID) {}
// A box's name: no strings yet.
void loadBoxNameToStrbuf(BoxData *, s32, QJL_StrBuf *) {}
// A country's region file: none.
u32 fetchFileNumOfDividedCountry(u32) { return 0; }
// A name into a string: no strings yet.
void textCopy(const u16 *, QJL_StrBuf *) {}
// The festival mission work, cleared.
void *allocateForFestMission(HeapID heap) { return QJL_HeapAlloc(heap, 44, TRUE); }

// ---------------------------------------------------------------- game system

// The start-menu event's start: done at once.
int StartMenuEventInit(QJL_Proc *, int *, void *, void *) { return 1; }
// The start-menu event's frame: it runs on.
int StartMenuEventTick(QJL_Proc *, int *, void *, void *) { return 0; }
// The start-menu event's end.
int StartMenuEventEnd(QJL_Proc *, int *, void *, void *) { return 1; }
// A field event: no game system to run it yet.
GameEvent *GameEvent_Create(GameSystem *, GameEvent *, GameEventFunc, u32) { return nullptr; }
// An event's work: none.
void *GameEvent_GetData(GameEvent *) { return nullptr; }
// The game data: none yet.
GameData *GSYS_GetGameData(GameSystem *) { return nullptr; }
// The festival mission texts: none.
FestMissionText *getTextFileForFestMissions(HeapID) { return nullptr; }
// Mission data: nothing to load.
void FestMission_Load(void *, u32, u32, void *) {}
// A mission's text: no strings yet.
void FestMission_GetMessage(FestMissionText *, QJL_StrBuf *, void *, HeapID) {}
// Freeing the mission texts: nothing to free.
void FestivalText_Free(FestMissionText *) {}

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
// The fatal communication-error screen.
void QJL_NetErrShow(u32) { ErrorScreen("the communication-error screen"); }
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

// The screen wipe: none running.
void QJL_WipeMain(void) {}
// The sound layer's start: no sound yet.
void QJL_SndInit(void) {}
// The sound layer's frame: nothing plays.
void QJL_SndUpdate(void) {}
// Stereo or mono: nothing plays.
void QJL_SndSetStereo(BOOL) {}
// The sound stream: not running.
BOOL QJL_SndStreamCheckInit(void) { return FALSE; }
// The cries: none yet.
void VoskVoice_Init(HeapID, u32 (*)(u32), u32 (*)(u32)) {}
// The cries' frame: nothing plays.
void VoskVoice_Update(void) {}

} // namespace QZ_NS
