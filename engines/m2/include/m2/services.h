// Services of later engine subsystems that the system library calls: the
// save layer and game data, the game system, field scripts and UI, the
// communication layer, and the library's own later Parts (fade, wipe, text,
// sound, 3D). Their least forms are in port/pending_*.cpp, a file per
// subsystem that owns them, until each is built.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "os/os_thread.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

struct SaveControl;
struct GameData;
struct GameSystem;
struct GameEvent;
struct PlayerState;
struct EventWork;
struct QJL_StrBuf;
struct QJL_MsgData;
struct VoskParty;
struct PartyVsk;
struct BoxVsk;
struct QMSData;
struct MCSSLoadInfo;
struct GameCommSys;
struct Calendar;
struct EncountSave;
struct FieldSnd;
struct BGMInfo;
struct PersonalData;
struct WifiList;
struct FestMissionText;
struct QJL_Fade;
struct MailData;
struct PlayerInfo;
struct Regulation;
struct KeyInfo;
struct BoxSaveAccessor;

typedef void (*SaveErrorCallback)(int kind);
typedef BOOL (*GameEventFunc)(GameEvent *event, int *seq, void *work);

// ---- save layer and game data

enum : u32 { SAVE_BLOCK_COUNT = 73, SAVE_BLOCK_TRAINER = 27 };

SaveControl *SaveControl_Create(HeapID heap);
SaveControl *SaveControl_GetInstance(void);
void *SaveControl_GetBlockPtr(SaveControl *save, u32 block);
void *getTrainerDataBlkAddress(SaveControl *save);
u32 getSoundFlags(const void *trainerData);
u32 Config_GetTextSpeed(const void *options);
void Config_ApplyMsgLanguage(const void *trainerData);
void *getConstDataBlock(SaveControl *save);
void *getDudBlkAddress(SaveControl *save);
void saveMainSaveAreaAddress(SaveControl *save);
void setImportantJABlockAddresses(SaveControl *save);
void mainBackupSystemInit(HeapID heap, SaveErrorCallback readError, SaveErrorCallback writeError);
[[noreturn]] void showSavegameMainError(int kind);
[[noreturn]] void showSavegameAltError(int flag);
void initKeyBlk(void);
// The save layer's own card calls.
BOOL CARD_ReadBackup(u32 offset, void *buffer, u32 size);
void CARD_ReadBackupAsync(u32 offset, void *buffer, u32 size, void (*callback)(void *), void *arg);
void CARD_WriteAndVerifyBackupAsync(u32 offset, const void *data, u32 size, void (*callback)(void *), void *arg);
void PlayTime_Init(void *record);
void QMSData_Clear(QMSData *sentence);
MailData *CreateMailData(HeapID heap);

FieldSnd *GameData_GetFieldSoundSystem(GameData *data);
BGMInfo *GameData_GetBGMInfo(GameData *data);
PlayerState *GameData_GetPlayerState(GameData *data);
const VEC_Vec *PlayerState_GetWPos(PlayerState *state);
u16 PlayerState_GetZoneID(PlayerState *state);
u32 FieldPlayerState_GetExState(PlayerState *state);
u32 GameData_GetSeason(GameData *data);
EventWork *GameData_GetEventWork(GameData *data);
BOOL EventWork_FlagGet(EventWork *work, u32 flag);
BOOL GameData_IsRotadaMission(GameData *data);
BOOL GameData_CheckEventsPaused(GameData *data);
WifiList *GameData_GetWifiList(GameData *data);
BOOL GameData_IsHaloxOn(GameData *data);
u32 getGameVersion(void);
u32 getGameOrigin(GameCommSys *comm);
u32 GetDefaultWeatherValue(GameData *gd, u32 zone);
u32 Calendar_GetWeather(Calendar *calendar, u32 zone);
BOOL EncountSave_IsAnyEntryActive(EncountSave *block);
BOOL isRunningOnVQHy(void);

void QVL_SpeciesNamesResidentInit(HeapID heap);
void QVL_PersonalInit(HeapID heap);
u32 QVL_PersonalGetParam(PersonalData *personal, u32 parameter);
u32 QVL_PersonalGetParamSingle(u32 species, u32 form, u32 parameter);
u32 VoskParty_GetVskCount(VoskParty *party);
PartyVsk *VoskParty_GetVsk(VoskParty *party, u32 index);
BoxVsk *VoskParty_GetBoxVsk(PartyVsk *creature);
u32 VoskParty_GetParam(PartyVsk *creature, u32 parameter, void *out);
void VoskParty_SetParam(PartyVsk *creature, u32 parameter, const void *value);
u32 QVL_VskGetParam(BoxVsk *creature, u32 parameter, void *out);
void SetupVoskelLoaderByPartyVsk(PartyVsk *creature, MCSSLoadInfo *info, u32 facing);
u32 GetItemParam(u16 item, u32 parameter, HeapID heap);
u32 ShooterItem_GetIndex(u16 item);
u32 TrainerData_GetParam(u32 trainer, u32 parameter);
void PassPower_Init(void);
void PassPower_Update(void);
s32 PassPower_ApplyBefriend(s32 change);
BOOL PassPower_IsIDValid(u32 id);

void QMSData_Copy(QMSData *to, const QMSData *from);
BOOL QMSData_Equals(const QMSData *a, const QMSData *b);
void QMSData_Init(QMSData *sentence, u32 patternType);
BOOL QMSData_Validate(QMSData *sentence, BOOL allowEmpty, HeapID heap);
QJL_StrBuf *QMSData_GetSentenceString(const QMSData *sentence, HeapID heap);
QJL_StrBuf *QMSData_ToStringWithWords(const QMSData *sentence, HeapID heap, u32 wordCount);
u16 QMSData_GetWordIndex(const QMSData *sentence, u32 i);
BOOL QMSData_IsWordNumber(const QMSData *sentence, u32 i);
u16 QMSWord_Validate(u16 word, BOOL allowEmpty, BOOL allowNumber);
u16 QMSNumber_Validate(u16 value, BOOL allowZero);
void loadSayingToString(u16 word, QJL_StrBuf *buffer, HeapID heap);
void loadBoxNameToStrbuf(BoxSaveAccessor *boxes, s32 box, QJL_StrBuf *buffer);
u32 fetchFileNumOfDividedCountry(u32 country);
void textCopy(const u16 *characters, QJL_StrBuf *buffer);
void *allocateForFestMission(HeapID heap);

// ---- what the battle set-up reads of the game data and its neighbours

BOOL BoxSaveAccessor_GetNextFreeBoxSlot(BoxSaveAccessor *boxes, u32 *box, u32 *slot);
void *getTrainerCardDataBlkAddress(SaveControl *save);
u32 getBadgeCount(void *trainerCard);
void TransformVsVoskPartyBySeason(GameData *data, VoskParty *party, u32 season);
struct BtlFieldStatus;
struct Field;
void SaveBtlFieldStatus(BtlFieldStatus *out, GameData *gd, Field *field);
u32 Regulation_GetParam(Regulation *regulation, u32 parameter);
void Regulation_GetShooterSettings(Regulation *regulation, u8 *out);
u32 VoskRegulation_ApplyNicknamesToParty(Regulation *regulation, VoskParty *party);
void VoskRegulation_ApplyLevelToParty(Regulation *regulation, VoskParty *party);
KeyInfo *getKeyInfoSaveBlk(SaveControl *save);
u32 GetGameDifficulty(KeyInfo *info);
s16 GetZoneEasyChallengeModeLevelAdjust(u32 zone);
void *Config_Create(HeapID heap);

// ---- game system and field events

int StartMenuEventInit(QJL_Proc *proc, int *seq, void *param, void *work);
int StartMenuEventTick(QJL_Proc *proc, int *seq, void *param, void *work);
int StartMenuEventEnd(QJL_Proc *proc, int *seq, void *param, void *work);
GameEvent *GameEvent_Create(GameSystem *system, GameEvent *parent, GameEventFunc callback, u32 workSize);
void *GameEvent_GetData(GameEvent *event);
GameData *GSYS_GetGameData(GameSystem *system);
FestMissionText *getTextFileForFestMissions(HeapID heap);
void FestMission_Load(void *archive, u32 mission, u32 variant, void *work);
void FestMission_GetMessage(FestMissionText *text, QJL_StrBuf *buffer, void *work, HeapID heap);
void FestivalText_Free(FestMissionText *text);

// ---- field scripts and field UI

BOOL FieldAmbience_CheckSoundID(u32 sequence);
BOOL FieldAmbience_IsLooped(u32 sequence);
void LoadQWTTournamentTypeText(HeapID heap, u32 kind, QJL_StrBuf *buffer);

// ---- communication layer

// The communication-error record and the display the screen saves.
struct QJL_NetErrWork {
  void *buffers[3];  // BG1 characters, BG1 screen, palette; ready when the first exists
  u32 dispCnt;
  u16 bg1Cnt;
  s16 brightMain, brightSub;
  s16 hblank, vblank;
  u16 blendMain, blendSub;
  u16 backdropSub;
  u32 bankMain, bankSub;
  u32 subLayers;
  u32 subWnd;
  s32 state;
  s32 code, type, detail, reason;
  u8 error;
  u8 kind;  // device kind at the error; 96 marks the assertion screen
  u8 overrideSet;
  s32 result;
  s32 onlineKind;
  s32 message;
  s32 keepDark;
};
extern QJL_NetErrWork gQJLNetErr;

void setupDownloadPlayConfig(HeapID heap);
void downloadPlayConfigForWifi(void);
void QJL_NetHeapInit(void);
void QJL_NetErrInit(HeapID heap);
void QJL_NetErrUpdate(void);
BOOL QJL_NetErrShow(u32 mode);
void QJL_NetErrRecord(void);
void QJL_NetErrRecordWifi(s32 message);
BOOL QJL_NetErrShowWifi(s32 message);
void QJL_NetErrShowFatal(void);
void QJL_NetErrSetKeepDark(s32 flag);
void QJL_NetErrClearKeepDark(void);
void QJL_NetErrApplyBrightness(void);
u32 QJL_NetErrGetServerMessage(u32 type);
u32 QJL_NetErrGetWifiMessage(const QJL_NetErrWork *details, u32 kind);
s32 WH_GetSystemState(void);
void GameBeaconSys_Create(HeapID heap);
void GameBeaconSys_Update(void);
u32 GameBeaconSys_GetNextNew(u32 *index);

// ---- later Parts of this library

void QJL_SndInit(void);
void QJL_SndUpdate(void);
void QJL_SndSetStereo(BOOL stereo);
BOOL QJL_SndStreamCheckInit(void);
BOOL QJL_SndSEPlay(u16 seqNo);
void QJL_G3DSysCheckSwapBuffers(void);

enum : u32 { QJL_SND_HEAP_SIZE = 1286144 };
extern u8 g_QJLSndHeap[QJL_SND_HEAP_SIZE];
extern OS_Thread g_QJLSndThread;

// Of the trainer game info, survey, play time, country data, beacon and
// medal box units.
u8 *GameBeacon_GetAvenuePayload(void *beacon);

// Of the beacon layer, the communication system and the zone data.
void GameBeaconSys_SendMission(void);
void GameBeaconSys_SetNotice(u32 notice);
// The medal count sent in beacons.
void GameBeaconSys_SetMedalCount(u32 count);
void GameBeaconSys_ClearNotice(u32 notice);
// The survey rank and the player's own survey answers sent in beacons.
void GameBeaconSys_SetSurveyRank(u32 rank);
void GameBeaconSys_SetSurveyAnswers(const u8 *ownAnswers);
// Hours since the running survey question started, at most 24.
u32 detectLengthSinceLastSession(SaveControl *save);
// The survey rank message event.
GameEvent *SurveyTextEvent_Create(GameSystem *system);
void SurveyTextWork_Init(void *work, GameSystem *system);
BOOL SurveyTextEvent_Run(GameEvent *event, int *seq, void *work);
BOOL GameBeacon_IsMissionType(const void *beacon);
BOOL GameBeacon_HasMissionInfo(const void *beacon);
struct GameCommSys;
void GameCommSys_SetInRotadaMission(GameCommSys *comm, BOOL on);

// Battle results, the trainer card's stars, the field's reopening and the
// one-shot gifts, as the script commands ask them.
struct TrainerGameInfo;
struct PlayerInfo;
BOOL IsBattleResultDefeat(u32 result, u32 kind);
u32 GetWildBattleResultByCombined(u32 result);
u32 TrainerCard_CountStars(GameData *gd);
GameEvent *EventFieldOpenRestoreLCD_Create(GameSystem *system);
void setOneShotVZObtained(TrainerGameInfo *info, u32 slot, const PlayerInfo *player);

// The story character's creature and the moves a creature can remember.
struct OrlVskRequest {
  u16 species;
  u16 level;
  u16 value112;
  u16 gender;
  u16 ability;
};
void createOrlVsk(PartyVsk *creature, const OrlVskRequest *request);
// A heap list of moves ended by 0xFFFF; the caller frees it.
u16 *VoskParty_GetRememberableMoves(PartyVsk *creature, HeapID heap);
BOOL doesVskHaveLevelMoveToLearn(const u16 *moves);

// The item of the active phenomenon spot, and the beacon of a used item.
struct EncSys;
u32 EffectEncount_GetItemId(EncSys *system);
void GameBeaconSys_SendItemUse(u16 item);

// The field's fade task.
struct Field;
void FieldFadeTCB_Start(GameSystem *system, Field *field, u32 mode, u32 white, u32 noWait);

// 1 when the one-time gift `index` (0-7) of the companion radar game was
// recorded for this trainer.

} // namespace QZ_NS
