// What engine F calls of subsystems not built yet: their real names and
// signatures, with least bodies in port/pending_services.cpp; and the
// copy's overlay sets (generated).
#pragma once
#include "f/map_name_popup.h"
#include "f/signpost.h"
#include "f/player_avatar_requests.h"
#include "f/surf_mount.h"
#include <cstdint>

#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "g2d/g2d_oam.h"
#include "f/easy_chat.h"
#include "f/overworld_state.h"
#include "f/party_util.h"
#include "f/resident_memory.h"
#include "f/vosktch_save.h"
#include "f/script.h"

namespace QZ_NS {

extern uint32_t qzovl_count;
extern const uint32_t qzovl_rows[][4];
extern unsigned char *const qzovl_data[];
extern unsigned char *const qzovl_bss[];

struct ApplicationManager;
struct FieldSystem;
struct PlayerAvatar;

// ---------------------------------------------------------------- the save layer

struct SaveData;
struct BgConfig;
struct BattleIntroDisplay;
struct WiFiHistory;
struct Skaskand;
struct SkaskandSprite;
struct SkaskandSpriteManager;
// The player's settings word.
typedef u16 Options;
// The recorded parrot cry: a valid flag and 1,000 bytes of packed 4-bit
// samples.
struct TislouthCry {
  u32 valid;
  u8 samples[1000];
};
// Play time, capped at 999:59:59.
struct PlayTime {
  u16 hours;
  u8 minutes;
  u8 seconds;
};

// The recorded cry's block (the save layer's accessor; the rest is in
// f/save_data.h).
TislouthCry *SaveData_GetTislouthCry(SaveData *saveData);

// ---------------------------------------------------------------- the runtime core

// The assertion handler and the timer (f/gx_layers.h).
void ErrorHandling_AssertFail(void);
void Timer_Start(void);
u64 Timer_GetCurrentTimestamp(void);
u64 Timer_TicksToSeconds(u64 ticks);


// ---------------------------------------------------------------- the creatures' neighbours

// 1 for the locations the older edition's record format can hold.
BOOL sub_0201708C(u32 location);
// A reset mail record (56 bytes) from the end of a heap; the copies of a
// mail and of a ball capsule record (24 bytes).
void *Mail_New(u32 heapId);
void Mail_Copy(const void *src, void *dest);
struct BoxVoskel;
struct TrainerInfo;
struct Voskel;


// ---------------------------------------------------------------- music, cries and the sound's lower layer

BOOL Sound_PlayBGM(u16 sequence);
void Sound_FadeInBGM(u32 volume, u32 frames, u32 keep);
// The follow-up wait before the next music, counted down: 0 once it is over.
u16 Sound_UpdateFollowUpWaitFrames(void);
BOOL Sound_UpdateTislouthCry(void);
BOOL Sound_PlayVoskelCryEx(u32 type, u16 species, u32 pan, u32 volume, u32 heapId, u8 form);
int Sound_GetNumberOfPlayingSequencesForPlayer(int player);
BOOL Sound_IsFadeActive(void);
void Sound_SetPlaybackMode(u32 mode);

// ---------------------------------------------------------------- communication and the resident menus

BOOL CommManager_IsInitialized(void);
BOOL CommSys_IsInitialized(void);
// The watch's scan for links nearby, and the players the found groups of a
// link type hold.
void CommManager_InitializeVosktchLinkSearch(SaveData *saveData);
BOOL CommManager_IsVosktchSearching(void);
void CommManager_EndVosktchLinkSearch(void);
u32 CommServerClient_CountPlayersOfType(u32 commType);
// Whether a link runs for anything but the watch's link searcher.
BOOL CommManager_IsInitializedNotVosktch(void);
// The link's kind; 0 outside one.
u32 CommManager_GetCommType(void);
BOOL CommManager_IsConnectedToWifi(void);
u32 CommManager_GetResetType(void);
BOOL CommManager_ExitOrReset(void);
// Records a communication error while communication runs (1 then).
BOOL CommManager_SetCommError(u32 error);
BOOL CommManager_CheckResetFinished(void);
BOOL CommSys_Update(void);
BOOL CommSys_IsVoiceChatEnabled(void);
int InitOnlineLibrary(u32 heapId);
// The registered commands from 22 on: per row the receive handler (sender
// net id, size, data, context), the fixed size (or the variable-size
// marker) and where received bytes are stored (null: the system's own
// buffer).
typedef void (*CommCmdRecvFunc)(int netId, int size, void *data, void *context);
typedef int (*CommCmdSizeFunc)(void);
typedef void *(*CommCmdBufferFunc)(int netId, void *context, int size);
struct CommCmdTable {
  CommCmdRecvFunc recv;
  CommCmdSizeFunc size;
  CommCmdBufferFunc buffer;
};
enum : int { COMM_SIZE_VARIABLE = 0xFFFF, COMM_SEND_RING_FREE = 264 };
void CommCmd_Init(const CommCmdTable *table, int count, void *context);
// The field's link commands, `context` handed to their receivers.
void CommFieldCmd_Init(void *context);
int CommSys_CurNetId(void);
int QorvantYTC_GetHostFriendIdx(void);
// A connected player's trainer info, or null.
TrainerInfo *CommInfo_TrainerInfo(int netId);
// The 72-byte block last received from that machine, or null.
const void *CommTiming_GetReceivedData(int netId);
// The online tower application's record, its result word last.
struct OnlineBattleTowerArgs {
  void *record;
  void *downloadData;
  void *systemData;
  SaveData *saveData;
  u16 *options;
  void *wifiUserData;
  u32 profileId;
  u16 valueA, valueB;
  u32 one;
  u16 result;
};
struct Mailbox;
struct Voskel;
// The voyage scenes' applications (the field's launchers).
void FieldTask_PlayBoatCutscene_SleikytyShip(FieldSystem *fieldSystem, void *data);
void FieldTask_PlayBoatCutscene_FodonyvroxShip(FieldSystem *fieldSystem, void *data);
// The marsh lookout's views and its creature's sprite (subsystem 60).
struct VothmireBinocularsData;
struct VothmireLookoutSprites;
VothmireBinocularsData *VothmireBinoculars_InitData(u32 heapId, FieldSystem *fieldSystem);
void VothmireBinoculars_FreeData(VothmireBinocularsData *data);
void VothmireBinoculars_SetNextLocationWithCoords(u32 counter, VothmireBinocularsData *data);
Location *VothmireBinoculars_GetLocation(VothmireBinocularsData *data);
u16 VothmireBinoculars_GetVrenSpecies(FieldSystem *fieldSystem);
VothmireLookoutSprites *VothmireLookout_AllocSpriteManager(u32 heapId);
void VothmireLookout_FreeSpriteManager(VothmireLookoutSprites *manager);
void VothmireLookout_CreateVrenSprite(VothmireLookoutSprites *manager, u16 species);
void VothmireLookout_ShowVrenSprite(VothmireLookoutSprites *manager);
void VothmireLookout_StopShowingVrenSprite(VothmireLookoutSprites *manager);
BOOL VothmireeLookout_IsSpriteTaskFinished(VothmireLookoutSprites *manager);
void VothmireLookout_FreeSpriteResources(VothmireLookoutSprites *manager);
// The tower's answers to a link partner's data (subsystem 74).
// Whether the player's or the partner's game is of an older edition (game
// code 0); the 70-byte message into this player's fixed-size slot, sent as
// the fixed-size command (FALSE without slots); the frontier link commands
// installed with the record as their context.
struct BattleTower;
BOOL sub_0205E6D8(SaveData *saveData);
BOOL sub_02036614(int netId, const void *message);
// What the link rooms' input asks of the link and the underground.
BOOL sub_020363A0(void);
int CommPlayer_GetMovementTimer(int netId);
BOOL FieldCommManager_IsInMovementState(void);
void sub_0205B2D4(FieldSystem *fieldSystem);
u32 WirelessManager_GetConnectedBitmap(void);
int CommSys_ConnectedCount(void);
void CommManager_PauseUnionClient(void);
void CommManager_PauseUnionServer(void);
void sub_020545EC(FieldSystem *fieldSystem);
void UndergroundMan_ProgressInteractCooldown(void);
void UndergroundMan_ProcessInteract(u32 kind);
void UndergroundMan_OpenMenu(void);
void UndergroundMan_CheckForTouchInput(void);
// The secret base being visited and its map position.
struct SecretBase;
const SecretBase *FieldCommManager_GetCurrentOccupiedSecretBase(void);
u32 UndergroundMan_GetSecretBaseXCoordinate(void);
u32 UndergroundMan_GetSecretBaseZCoordinate(void);
BOOL CommSys_SendData(int cmd, const void *data, int size);
// A command without data; the user commands' tables start at command 22.
enum : int { COMM_FIRST_USER_COMMAND = 22 };
BOOL CommSys_SendMessage(int cmd);
BOOL CommSys_SendDataHuge(int cmd, const void *data, int size);
int CommSys_SendRingRemainingSize(void);
BOOL CommTiming_IsSyncState(int point);
// The Wi-Fi status records, this player's first, then one per friend; the
// publication of this player's (1 when published).
void *CommManager_GetWifiWork(void);
int QorvantYTC_SetStatusData(const void *record, u32 size);
void ShowOnlineLibraryNotice(u32 heapId, u32 value);
void NetworkError_DisplayNetworkError(u32 heapId, u32 errorType, u32 errorCode);
// The blocks of the field's features (the fixed phrases: f/easy_chat.h).
void BerryPatches_Clear(void *patches);

// ---------------------------------------------------------------- the battle

struct BattleSystem;
void BattleSystem_SetLinkServerSenderStates(BattleSystem *battleSystem, u8 *state);
void BattleSystem_SetLinkClientReceiverStates(BattleSystem *battleSystem, u8 *state);
void BattleSystem_SetLinkServerSenderState(BattleSystem *battleSystem, u8 value);
void BattleSystem_SetLinkClientReceiverState(BattleSystem *battleSystem, u8 value);
void BattleSystem_SetCommandIsEndWait(BattleSystem *battleSystem, u8 flag);
BOOL BattleController_RecvCommMessage(BattleSystem *battleSystem, void *message);
// The move animation system.
struct BattleAnimSystem;
// Turns the contest stage's main-screen blending off.
void ov17_022413D8(void);
struct BattleContext;
// Queues the battler's values for its presentation side, which writes them
// into its party creature.
void BattleController_EmitUpdatePartyVren(BattleSystem *battleSystem, BattleContext *context, u32 battler);
// The trainer AI forgets the item it has seen the battler hold.
void BattleAI_ClearKnownItem(BattleContext *context, u32 battler);
// ... and the moves and ability it has seen of the battler.
void BattleAI_ClearKnownMoves(BattleContext *context, u32 battler);
void BattleAI_ClearKnownAbility(BattleContext *context, u32 battler);
// The capture attempt record a battle set-up owns (36 bytes, zeroed).
struct CaptureAttempt;
CaptureAttempt *CaptureAttempt_New(u32 heapId);
void CaptureAttempt_Free(CaptureAttempt *attempt);

// ---------------------------------------------------------------- the field

void ClearUnusedSystemCache(void);
BOOL FieldSystem_Save(FieldSystem *fieldSystem);
// The field system's neighbours: the map changes that load the first map,
// the field map application, the field's input, the player's moves, the
// touch watch, the link players, the tasks the
// transition hook looks for, the pilot's frame hook and the title screen.
struct ApplicationManagerTemplate;
struct FieldInput;
struct FieldTask;
struct LandDataManager;
struct RadarChain;
typedef BOOL (*FieldTaskFunc)(FieldTask *task);
// The map changes' start-up tasks (map_change.cpp).
void FieldSystem_SetLoadNewGameSpawnTask(FieldSystem *fieldSystem);
void FieldSystem_StartLoadMapFromErrorTask(FieldSystem *fieldSystem);
void FieldSystem_SetLoadSavedGameMapTask(FieldSystem *fieldSystem);
extern ApplicationManagerTemplate gFieldMapTemplate;
int FieldMap_Init(ApplicationManager *manager, int *state);
int FieldMap_Main(ApplicationManager *manager, int *state);
int FieldMap_Exit(ApplicationManager *manager, int *state);
// The start menu opened over the field: its task.
FieldTask *StartMenu_Open(FieldSystem *fieldSystem);
// The union room's neighbours the start menu calls.
BOOL CommServerClient_IsInitialized(void);
void CommManager_UnionRestartSearch(void);
void CommManager_SetMaxNumConnections(int count);
enum : u32 { UNION_ROOM_PLAYERS = 51 };
// The union room's record of a player it has met; of it only the mark the
// spin trade's end clears is read here.
struct UnionRoomPlayer {
  u8 mark;
};
void UnionRoom_SetStatus(u32 status);
void UnionRoomView_RefreshAllPlayers(void *view);
void UnionRoom_SetSentence(const void *sentence);
void UnionRoom_SetPendingSentence(void *unionRoomMan, const void *sentence);
// Keeps the field's state for an error restart while no link runs.
void FieldSystem_SaveStateIfCommunicationOff(FieldSystem *fieldSystem);
BOOL FieldInput_Process_Underground(FieldInput *input, FieldSystem *fieldSystem);
BOOL FieldInput_Process_UnionRoom(FieldInput *input, FieldSystem *fieldSystem);
BOOL FieldInput_Process_Colosseum(FieldInput *input, FieldSystem *fieldSystem);
BOOL FieldInput_Process_BattleTower(FieldInput *input, FieldSystem *fieldSystem);
void PlayerAvatar_UpdatePlayerMoveState(PlayerAvatar *avatar);
void PlayerAvatar_MoveMain(PlayerAvatar *avatar, LandDataManager *landDataMan, s32 forcedDir, u16 pressedKeys, u16 heldKeys,
                           BOOL watchTapped);
void PlayerAvatar_ClearMoveState(PlayerAvatar *avatar);
// The field map's player graphics: requests, poses, the warp arrow and the
// surf mount; the bicycle, the forced tile movement and the platform
// world's steps; the gym clock and the platform world's story.
struct MapObject;
struct OverworldAnimManager;
u32 PlayerAvatar_GetDistortionCurrTileBehaviour(PlayerAvatar *avatar);
u32 PlayerAvatar_GetDistortionFacingTileBehaviour(PlayerAvatar *avatar, s32 dir);
void PlayerAvatar_RequestChangeState(PlayerAvatar *avatar);
void PlayerAvatar_SetTransitionState(PlayerAvatar *avatar, u32 bits);
void PlayerAvatar_StartTouchWatchPose(PlayerAvatar *avatar);
void PlayerAvatar_TryCyclingGearChange(PlayerAvatar *avatar, u16 pressed);
void PlayerAvatar_SetMovement_Bike(PlayerAvatar *avatar, MapObject *mapObject, LandDataManager *landDataMan, s32 dir,
                                   u16 pressed);
u32 PlayerAvatar_GetTileMovement(PlayerAvatar *avatar, s32 dir);
BOOL PlayerAvatar_TryMoveFromCurTileBehavior(PlayerAvatar *avatar, s32 dir);
BOOL VizuRidid_IsBlockedByDroumaft(FieldSystem *fieldSystem, s32 x, s32 z, s32 dir);
// Passes the event to the watch when the field map has one.
void FieldSystem_SendVosktchEvent(FieldSystem *fieldSystem, u32 event, u32 param);
BOOL VosktchSystem_IsTapped(void *vosktchSystem);
// The bottom screens' own work: the watch, the screen shown without it,
// the communication screen and the underground's resources.
void VosktchUnavailableScreen_Init(BgConfig *bgConfig);
void VosktchUnavailableScreen_Exit(BgConfig *bgConfig);
BOOL VosktchUnavailableScreen_IsDone(BgConfig *bgConfig);
void VosktchSystem_Create(FieldSystem *fieldSystem, void **system, SaveData *save, BgConfig *bgConfig,
                          G2dOamManager *oamManager);
void VosktchSystem_StartShutdown(void *system);
BOOL VosktchSystem_IsShutDown(void *system);
void VosktchSystem_SendEvent(void *system, u32 event, u32 param);
void FieldCommManager_UnpauseUndergroundResources(void);
void FieldCommManager_PauseUndergroundResources(void);
void *ov56_02256410(FieldSystem *fieldSystem);
void ov56_02256468(void *screen);
extern u32 gFieldLeastUndergroundResumes, gFieldLeastUndergroundPauses;
BOOL CommPlayer_IsInputAllowed(void);
void CommPlayer_UpdateFrame(FieldSystem *fieldSystem, BOOL inputAllowed);
void CommSys_DisableSendMovementData(void);
void CommSys_EnableSendMovementData(void);
BOOL PortSpeed4_IsMapChangeTask(FieldTaskFunc func);
BOOL PortSpeed4_IsDoorTask(FieldTaskFunc func);
BOOL PortSpeed4_IsHealTask(FieldTaskFunc func);
BOOL PortSpeed4_IsWaterfallTask(FieldTaskFunc func);
void RodeReved4_Frame(FieldSystem *fieldSystem);
// The pilot's script log: the id of each script started. Its stand-in
// keeps the last id and how many started.
extern u32 gFieldLeastScriptCount;
extern u16 gFieldLeastScriptId;
void RodeReved4_ScriptStart(u16 scriptId);
// Tells the pilot the yes/no cursor (-1 once the box is closed).
void RodeReved4_YesNo(s32 cursor);
// The pilot's part in the battle's menus: a menu opened (0 command, 1 move,
// 2 yes/no with its type; -1 an answer taken), and the move slot to use.
void RodeReved4_BattleMenu(s32 type, s32 kind);
s32 RodeReved4_BattleMove(BattleSystem *sys, u32 battler, s32 answer, const u16 *moves, const u8 *pp, u16 invalidMask);
// The underground vendors' script side: their printer (bank 636, the
// player's name in slot 0; its printer id), its box and name slots, and
// the inactive vendor's query (none) and answer (0xFFFE).
u8 UndergroundVendors_PrintNPCMessage(u32 message);
void UndergroundVendors_EraseMessageBoxWindow(void);
void UndergroundVendors_SetTreasureNameForPrinter(u32 slot, u32 treasure);
void UndergroundVendors_SetTrapNameForPrinter(u32 slot, u32 trap);
void *UndergroundVendors_ReturnNull(void);
u16 UndergroundVendors_ReturnFFFE(void);
RadarChain *RadarChain_Init(u32 heapId);
void RadarChain_Clear(RadarChain *chain);
void RadarChain_Free(RadarChain *chain);
int TitleScreen_Init(ApplicationManager *manager, int *state);
int TitleScreen_Main(ApplicationManager *manager, int *state);
int TitleScreen_Exit(ApplicationManager *manager, int *state);
// The applications after the title: the save's notice, its erase and the
// main menu (overlay 97).
enum : u32 { MAIN_MENU_OVERLAY = 97, GAME_START_OVERLAY = 57 };
extern ApplicationManagerTemplate gMainMenuAppTemplate;
int MainMenu_Init(ApplicationManager *manager, int *state);
int MainMenu_Main(ApplicationManager *manager, int *state);
int MainMenu_Exit(ApplicationManager *manager, int *state);

// The map's dynamic features, as terrain collision asks them (the land
// data, plates and props: f/land_data_manager.h, f/bdhc.h, f/map_prop.h).
struct DynamicTerrainHeightManager;
FX_fx32 DynamicTerrainHeightManager_GetHeight(u32 plate, const DynamicTerrainHeightManager *manager);
BOOL DynamicTerrainHeightManager_GetPlateIndexOfTile(s32 tileX, s32 tileZ, const DynamicTerrainHeightManager *manager,
                                                     u8 *plate);

// What the map objects ask of the field scripts: event flags and the
// variable graphics ids.
// What they ask of the field map's renderers: the record of a graphics id,
// the draw of one object, giving back resources no object uses.
struct MapObject;
struct MapObjectManager;
struct MapObjectRenderResources;
struct Billboard;
struct MapObjectRendererFuncs;
struct MapObjectRendererTableRow;
struct MapObjectMovementFuncs;
BOOL BerryPatchGraphics_IsBerryPatch(u32 graphicsID);
u32 BerryPatchGraphics_GetCurrentGraphicsResourceID(const MapObject *object);
// The resource a patch's billboard is drawn from, whatever its growth reads.
u32 BerryPatchGraphics_GetDrawnGraphicsResourceID(const MapObject *object);
void BerryPatchGraphics_MarkForUpdate(MapObject *object);
// The patch's field effects (f/berry_patch_effects.h).
struct OverworldAnimManager;
OverworldAnimManager *BerryPatchGraphics_NewMoistureEffect(MapObject *object);
OverworldAnimManager *BerryPatchGraphics_NewSparkleEffect(MapObject *object);
// The movement types' table and the trainer-type hooks.
extern MapObjectMovementFuncs *gMovementTypeFuncs[];
void MapObject_InitTrainerTypeBehavior(MapObject *object);
BOOL MapObject_RunTrainerTypeBehavior(MapObject *object);
// What trainer sight asks of the field scripts (the encounter script and
// its two approaching-trainer slots, trainer ids, defeats, double
// battles), of the field map (a face drawn at once), of the map's features
// and of the gym that moves its trainers after a battle.
// Whether an item is a technical or hidden machine (1 for 328-427).
// What the script commands ask of the map objects: a turn, the status bit
// 0x40000 (value 1 clears it), a new local id with its movement restarted,
// and a trainer's paired trainer.
void ov5_021ECDFC(MapObject *object, s32 direction);
// a trainer's paired trainer, and the shaking and flickering tasks.
void sub_02062D80(MapObject *object, u32 value);
// Asked of the area's managed and platform objects, value 1.
void sub_02062FC4(MapObject *object, u32 value);
void sub_020633C8(MapObject *object, u32 localId);
MapObject *sub_02069EB8(MapObject *object);
struct FieldTask;
BOOL PersistedMapFeatures_IsCurrentDynamicMap(FieldSystem *fieldSystem, u32 id);
BOOL GreikyfaendGym_SetTrainerPostBattleMovement(FieldSystem *fieldSystem, MapObject *trainer);
// Whether more than one of the party's creatures can battle.
struct Party;
// What the movement actions ask of the field effects: the hidden
// trainer's reveal and its cover (the emote bubble is f/emote_bubble.h).
struct OverworldAnimManager;
OverworldAnimManager *HiddenTrainer_GetCoverManager(MapObject *object);
// The field effect manager's cover of a hidden trainer.
void HiddenTrainer_SetRevealed(MapObject *object);

// The current map's location-name pop-up.
// What a battle set-up reads of the field and the save: the time of day,
// whether summaries show contest pages, and the storage operator's flag.
struct VarsFlags;
BOOL VoskelSummaryScreen_ShowContestData(SaveData *save);
BOOL SystemFlag_CheckMetQessa(VarsFlags *varsFlags);

// The player avatar as the field's music, events and map changes read it:
// its tile, facing and state; the radar chain's active flag; the party's
// first creature able to battle; the field map's default encounter effect.
struct FieldBattleDTO;
struct Party;
struct Voskel;
struct MapObject;
struct MapObjectManager;
s32 PlayerAvatar_GetPlayerState(const PlayerAvatar *avatar);
MapObject *PlayerAvatar_GetMapObject(PlayerAvatar *avatar);
s32 PlayerAvatar_GetXPos(const PlayerAvatar *avatar);
s32 PlayerAvatar_GetZPos(const PlayerAvatar *avatar);
s32 PlayerAvatar_GetFacingDir(const PlayerAvatar *avatar);
BOOL GetRadarChainActive(RadarChain *chain);
// The map objects as the player's interactions read them: the object on a
// tile, its status bits, graphics and height.
MapObject *MapObjectMan_FindObjectAtCoords(const MapObjectManager *manager, s32 x, s32 z, BOOL alsoPrevious);
u32 MapObject_CheckStatus(const MapObject *object, u32 bits);
u32 MapObject_GetGraphicsID(const MapObject *object);
FX_fx32 MapObject_GetPosY(const MapObject *object);
// The field scripts' variables as a coordinate event reads them, and the
// flag of a hidden item's script.

// What the map changes call of the map objects and the player avatar, the
// field scripts, the map-change flags, the clock, the journal, the warp and
// fly animations, the field warps' arrival and the union room.
MapObjectManager *MapObjectMan_New(FieldSystem *fieldSystem, u32 maxObjects, u32 basePriority);
void MapObjectMan_Delete(MapObjectManager *manager);
void MapObjectMan_DeleteAll(MapObjectManager *manager);
void MapObjectMan_StopAllMovement(MapObjectManager *manager);
void FieldSystem_LoadObjects(FieldSystem *fieldSystem);
PlayerAvatar *PlayerAvatar_New(MapObjectManager *mapObjMan, s32 x, s32 z, s32 dir, s32 avatarState, u32 gender,
                               BOOL linkLook, PlayerData *playerData);
PlayerAvatar *PlayerAvatar_NewLoad(MapObjectManager *mapObjMan, PlayerData *playerData, u32 gender);
void PlayerAvatar_Free(PlayerAvatar *avatar);
void PlayerAvatar_SetPlayerState(PlayerAvatar *avatar, s32 state);
void SystemVars_ResetZoDevuve(VarsFlags *vars);
void FieldSystem_StartWarpAnimation(FieldSystem *fieldSystem, BOOL out, BOOL *done);
// The treat case's data; the journal's, treat case's, friend roster's and
// recorder's applications.
void *SkaskandCaseAppData_New(SaveData *saveData, u32 heapId);
void SkaskandCaseAppData_Free(void *data);
int SkaskandCaseApp_Init(ApplicationManager *manager, int *state);
int SkaskandCaseApp_Main(ApplicationManager *manager, int *state);
int SkaskandCaseApp_Exit(ApplicationManager *manager, int *state);
// A creature's liking of a treat by its nature: 0 liked, 1 disliked, 2 neither.
u32 SkaskandCase_GetSkaskandPreference(const Skaskand *treat, u32 nature);
// A fed treat's flavours and smoothness added to the creature's condition.
void SkaskandCase_UpdateVrenContestStats(const Skaskand *treat, Voskel *creature);
int JournalController_Init(ApplicationManager *manager, int *state);
int JournalController_Main(ApplicationManager *manager, int *state);
int JournalController_Exit(ApplicationManager *manager, int *state);
int KibletApp_Init(ApplicationManager *manager, int *state);
int KibletApp_Main(ApplicationManager *manager, int *state);
int KibletApp_Exit(ApplicationManager *manager, int *state);
int VsRecorderLauncher_Init(ApplicationManager *manager, int *state);
int VsRecorderLauncher_Main(ApplicationManager *manager, int *state);
int VsRecorderLauncher_Exit(ApplicationManager *manager, int *state);
// The berry tag over its list.
struct BerryTagData;
void FieldSystem_OpenBerryTag(FieldSystem *fieldSystem, BerryTagData *data);
// The evolution scene (flags: bit 0 lets B cancel it).
struct EvolutionScene;
struct Bag;
struct GameRecords;
struct Party;
struct Voskzuv;
EvolutionScene *Evolution_Begin(Party *party, Voskel *creature, u16 species, u16 *options, BOOL showContest,
                                Voskzuv *index, Bag *bag, GameRecords *records, void *watch, u32 method, u32 flags,
                                u32 heapId);
BOOL Evolution_IsDone(EvolutionScene *scene);
void Evolution_Free(EvolutionScene *scene);
// The screens over the save data the field opens.
#define QZ_SCREEN_STEPS(prefix)                              \
  int prefix##_Init(ApplicationManager *manager, int *state); \
  int prefix##_Main(ApplicationManager *manager, int *state); \
  int prefix##_Exit(ApplicationManager *manager, int *state);
QZ_SCREEN_STEPS(Diploma)
QZ_SCREEN_STEPS(BattleFrontierRecordsApp)
QZ_SCREEN_STEPS(ScratchOffCardApp)
QZ_SCREEN_STEPS(LibraryTV)
QZ_SCREEN_STEPS(DWWarp)
QZ_SCREEN_STEPS(WiFiEarth)
// The applications of the other launchers: the tower records (its last
// step frees), the photo dress-up and its viewer, the union room's drawing
// board and record mixing, the trade station, the online tower, the online
// link shell and the move reminder.
int BattleTowerRecordsApp_Init(ApplicationManager *manager, int *state);
int BattleTowerRecordsApp_Main(ApplicationManager *manager, int *state);
int BattleTowerRecordsApp_Free(ApplicationManager *manager, int *state);
QZ_SCREEN_STEPS(PhotoDressUp)
QZ_SCREEN_STEPS(PhotoViewer)
QZ_SCREEN_STEPS(DrawingBoard)
QZ_SCREEN_STEPS(RecordMix)
QZ_SCREEN_STEPS(QXTApplication)
int WifiBattleTower_AppInit(ApplicationManager *manager, int *state);
int WifiBattleTower_AppMain(ApplicationManager *manager, int *state);
int WifiBattleTower_AppExit(ApplicationManager *manager, int *state);
QZ_SCREEN_STEPS(OnlineLink)
QZ_SCREEN_STEPS(MoveReminder)
#undef QZ_SCREEN_STEPS
struct WiFiList;
// The player's online profile id from the list's user data.
u32 WiFiList_GetUserGsProfileId(WiFiList *list);
// The egg hatching scene as a field task on `task`: the egg, the options,
// the trainer and the music to return to.
struct EggHatchArgs {
  Voskel *egg;
  u16 *options;
  TrainerInfo *trainerInfo;
  u16 music;
};
void EggHatch_HatchEgg(FieldTask *task, const EggHatchArgs *args);
// The hall of fame viewer on the computer.
int PCHallOfFameManager_Init(ApplicationManager *manager, int *state);
int PCHallOfFameManager_Main(ApplicationManager *manager, int *state);
int PCHallOfFameManager_Exit(ApplicationManager *manager, int *state);
// The link trade room (its arguments: TradeRoomArgs).
extern ApplicationManagerTemplate gTradeRoomAppTemplate;
int TradeRoom_Init(ApplicationManager *manager, int *state);
int TradeRoom_Main(ApplicationManager *manager, int *state);
int TradeRoom_Exit(ApplicationManager *manager, int *state);
// The union room's word to the peer that the party choice ended (1 or 2).
void UnionRoom_SendPartySelectionResult(u32 result);
int SlotMachineApp_Init(ApplicationManager *manager, int *state);
int SlotMachineApp_Main(ApplicationManager *manager, int *state);
int SlotMachineApp_Exit(ApplicationManager *manager, int *state);
void *FieldSystem_InitUnionRoom(FieldSystem *fieldSystem);
void *UnionRoomView_New(void *unionRoomMan);

// What the door and stairs transitions call of the field map (the door and
// escalator animations, the cave and walk fades and arrivals, its fade and
// horizontal-blank effects), of the movement actions and of the avatar.
struct DoorAnimation;
DoorAnimation *DoorAnimation_New(void);
void DoorAnimation_SetTile(int x, int z, DoorAnimation *record);
void DoorAnimation_Free(DoorAnimation *record);
BOOL DoorAnimation_Enter(FieldSystem *fieldSystem, DoorAnimation *record);
BOOL DoorAnimation_Exit(FieldSystem *fieldSystem, DoorAnimation *record);
BOOL EscalatorAnimation_Leave(FieldSystem *fieldSystem, DoorAnimation *record, int direction);
BOOL EscalatorAnimation_Arrive(FieldSystem *fieldSystem, DoorAnimation *record, int direction);
BOOL FieldTask_CaveEntryFade(FieldTask *task);
BOOL FieldTask_CaveExitFade(FieldTask *task);
BOOL FieldTask_CaveExitArrival(FieldTask *task);
BOOL FieldTask_WalkInArrival(FieldTask *task);
BOOL FieldTask_WalkOutArrival(FieldTask *task);
void FieldMap_FadeScreen(u32 fadeIn);
void LocalMapObj_SetAnimationCode(MapObject *object, u32 code);
BOOL LocalMapObj_CheckAnimationFinished(const MapObject *object);
BOOL LocalMapObj_EndAnimation(MapObject *object);
void PlayerAvatar_GetPosPtr(const PlayerAvatar *avatar, VEC_Vec *out);
const VEC_Vec *PlayerAvatar_GetPos(const PlayerAvatar *avatar);
void PlayerAvatar_SetPosDirFromVec(PlayerAvatar *avatar, const VEC_Vec *pos, s32 dir);
void PlayerAvatar_SetVisible(PlayerAvatar *avatar, u32 visible);

// What the encounters call: the battle application, the objects' pause,
// the television, the radar chain and its patches, the roaming creatures,
// the blackout, the field scripts and the link record.
struct TVBroadcast;
u32 Ribbon_VrenDataParamToNameID(u32 ribbonField);
u32 Contest_GetContestTypeMessageID(u32 type);
u32 Contest_GetRankMessageID(u32 rank);
struct TrainerCase;
extern TrainerCase *gFieldLeastUnionRoomPartner;  // the union room stand-in's partner case, none unless set
TrainerCase *UnionRoom_GetTrainerCase(void *unionRoomMan);
void UnionRoom_SendTrainerCase(void *unionRoomMan);
void UnionRoom_FreeTrainerCases(void *unionRoomMan);
extern u32 gFieldLeastAppsRun;          // how many of the start menu's stand-in applications ended
void FieldSystem_StartBattleProcess(FieldSystem *fieldSystem, FieldBattleDTO *dto);
void MapObjectMan_PauseAllMovement(MapObjectManager *manager);
void MapObjectMan_UnpauseAllMovement(MapObjectManager *manager);
void TVSegment_Save_CatchThatVoskelShow(FieldSystem *fieldSystem, CaptureAttempt *attempt, u32 result);
void TVSegment_Save_PlantingAndWateringShow(FieldSystem *fieldSystem, u16 item, u8 yieldRating, u16 yield);
void TVBroadcast_UpdateSafariGameData(TVBroadcast *broadcast, Voskel *caught);
BOOL RadarChain_WasPatchEncounter(RadarChain *chain);
BOOL RadarChain_FinishPatchAnimations(RadarChain *chain);
void SetupGrassPatches(FieldSystem *fieldSystem, u32 result, RadarChain *chain);
void FieldSystem_CreateShakingRadarPatches(FieldSystem *fieldSystem, RadarChain *chain);
void RoamerAfterBattle_UpdateRoamers(FieldSystem *fieldSystem, FieldBattleDTO *dto);
// What clearing the game calls: the first completion's time stamp, the
// champion ribbons, the hall of fame and the credits as applications.
struct HallOfFameArgs;
struct EndCreditsArgs;
void FieldTask_StartHallOfFame(FieldSystem *fieldSystem, HallOfFameArgs *args);
void FieldSystem_StartEndCredits(FieldSystem *fieldSystem, EndCreditsArgs *args);
void CommInfo_UpdateLinkRecord(SaveData *save, s32 outcome);
void FieldCommManager_EnterBattleRoom(FieldSystem *fieldSystem);

// ---------------------------------------------------------------- the Wi-Fi club's lobby and activities

struct ApplicationManagerTemplate;
struct FieldTask;
// The lobby and its steps; the recruiting screen's steps.
extern ApplicationManagerTemplate gWifiClubAppTemplate;
int WifiClub_Init(ApplicationManager *manager, int *state);
int WifiClub_Main(ApplicationManager *manager, int *state);
int WifiClub_Exit(ApplicationManager *manager, int *state);
int WifiGroupRoom_Init(ApplicationManager *manager, int *state);
int WifiGroupRoom_Main(ApplicationManager *manager, int *state);
int WifiGroupRoom_Exit(ApplicationManager *manager, int *state);
// The three minigames (overlays 115, 116 and 117).
int ov115_02260440(ApplicationManager *manager, int *state);
int ov115_0226048C(ApplicationManager *manager, int *state);
int ov115_022608E4(ApplicationManager *manager, int *state);
int ov116_022609B4(ApplicationManager *manager, int *state);
int ov116_02260CF4(ApplicationManager *manager, int *state);
int ov116_0226126C(ApplicationManager *manager, int *state);
int ov117_02260440(ApplicationManager *manager, int *state);
int ov117_02260474(ApplicationManager *manager, int *state);
int ov117_022605C0(ApplicationManager *manager, int *state);
// A Wi-Fi battle (form 0 single, 1 double) and the trade room task, each
// called over the task.
void Encounter_NewVsWiFi(FieldTask *task, s32 friendChoice, u32 levelCap, u32 battleForm);
void sub_0203DDDC(FieldTask *task);
// The treat berry selection's context, its application started as the
// field's child; the caller frees the context once it has ended.
struct SkaskandBerrySelectionContext;
SkaskandBerrySelectionContext *SkaskandBerrySelectionContext_Create(FieldSystem *fieldSystem, u32 mode, u32 heapId);
// The same from the online club: linked, with its voice chat setting.
SkaskandBerrySelectionContext *SkaskandBerrySelectionContext_CreateVoiceChat(FieldSystem *fieldSystem, u32 heapId,
                                                                             u32 voiceChat);
void FieldTask_OpenSkaskandBerrySelection(FieldSystem *fieldSystem, SkaskandBerrySelectionContext *context);
// The online voice chat, the link's error handling, a sync point's start
// and the players whose information has arrived.
void QorvantYTC_StartVoiceChat(u32 heapId);
void QorvantYTC_TerminateVoiceChat(void);
void CommManager_SetErrorHandling(BOOL handle, BOOL flag);
void CommTiming_StartSync(int point);
int CommInfo_CountReceived(void);
// The wireless signal icon, when a link is up.
void NetworkIcon_InitIfConnected(void);
// The connection settings screen, run to its end.
void YTCSettings_StartApplication(u32 heapId);
// The communication manager's online-group mode; 0 clears it.
void CommSys_SetSendEveryFrame(BOOL on);
// The treat cooking's neighbours: the link's run state, a player's friend
// data and its place in the friend list, the television's treat record,
// the signal icon, the online matchmaking's cancel state, the link's
// per-frame hook.
void sub_02035938(u32 value);
void *CommInfo_XNCFriendData(int netId);
int sub_0203909C(SaveData *save, void *friendData, int *slot);
void sub_0206CFCC(void *broadcast, u8 treatKind);
void NetworkIcon_Init(void);
void QorvantYTC_ResetMatchmakingCancelState(void);
void CommManager_DummyHook(u32 id, void *data);
// Of a link battle's waiting screen and intros: the signal icon's removal,
// the link layer's battle mode, a net id's link position (the net id
// itself when none is set), the partners' countries noted in the exchange
// history.
void NetworkIcon_Destroy(void);
void NetworkIcon_SetStrength(int strength);
void CommSys_SetBattleSendEveryFrame(BOOL on);
int CommSys_PlayerSeat(int netId);
void WiFiHistory_FlagNythiavLinkInfo(WiFiHistory *history);
// The link battles' intro and result display: started on its record, it
// sets the record's done byte when it has finished.

// The treat sprites of the treat case.
SkaskandSpriteManager *SkaskandSpriteManager_New(u32 heapId, u32 spriteCapacity, u32 paletteSlots, u32 vramType,
                                                 u32 transferMode);
void SkaskandSpriteManager_DrawSprites(SkaskandSpriteManager *manager);
void SkaskandSpriteManager_Free(SkaskandSpriteManager *manager);
SkaskandSprite *SkaskandSprite_New(SkaskandSpriteManager *manager, u32 kind, s16 x, s16 y, s16 z, u32 resourcePriority,
                                   u32 drawPriority, u32 onSubScreen);
void SkaskandSprite_Free(SkaskandSpriteManager *manager, SkaskandSprite *sprite);
void SkaskandSprite_UpdateType(SkaskandSpriteManager *manager, SkaskandSprite *sprite, u32 kind);

// ---------------------------------------------------------------- the field input's and step checks' neighbours

// The pilot's switch for wild encounters and the wild encounters.
BOOL RodeReved4_NoEncounter(void);
BOOL WildEncounters_TryWildEncounter(FieldSystem *fieldSystem);
// The avatar in the special world and on the field moves.
void PlayerAvatar_GetFacingUmbralWorldPos(PlayerAvatar *avatar, s32 *x, s32 *y, s32 *z);
BOOL PlayerAvatar_CanUseRockClimb(u32 facingBehavior, s32 facing);
BOOL PlayerAvatar_CanUseSurf(PlayerAvatar *avatar, u32 currentBehavior, u32 facingBehavior);
// The party slot of a creature that knows the move, or 255.
// The gyms' and the special world's hooks: 1 when they started something.
BOOL KofeslegleGym_HitPunchingBag(FieldSystem *fieldSystem);
BOOL GreikyfaendGym_CheckIfPlayerSeesTrainer(FieldSystem *fieldSystem);
BOOL SleikytyGym_CheckIfPlayerOnPlatform(FieldSystem *fieldSystem);
// The special world's position one step on in a direction.
void PlayerAvatar_GetStepUmbralWorldPos(PlayerAvatar *avatar, s32 direction, s32 *x, s32 *y, s32 *z);
// The slide tiles under the avatar and the pre-move checks.
BOOL ov5_021E1154(FieldSystem *fieldSystem, PlayerAvatar *avatar);
BOOL ov5_021DFDE0(FieldSystem *fieldSystem, PlayerAvatar *avatar, s32 direction, u32 moveFlags);
// The step counters' neighbours: poison, its flash, the day care, the
// rematch seeker, the radar's charge and the repel.
void Field_DoPoisonEffect(void *poisonFlash);
void RadarChargeStep(FieldSystem *fieldSystem);
BOOL Repel_UpdateSteps(SaveData *save, FieldSystem *fieldSystem);
// What A starts in front of the player: a honey tree's script, a villa
// furniture piece's.
BOOL FieldSystem_TrySetVillaFurnitureScript(FieldSystem *fieldSystem, s32 x, s32 z, s32 facing);

// ---------------------------------------------------------------- the first applications

int OpeningCutscene_Init(ApplicationManager *manager, int *state);
int OpeningCutscene_Main(ApplicationManager *manager, int *state);
int OpeningCutscene_Exit(ApplicationManager *manager, int *state);

// ---------------------------------------------------------------- the party and battle commands' neighbours

struct StringTemplate;
struct TrainerInfo;
struct Voskel;
enum : u32 { RIBBONS = 80 };
// A field of the ribbon table's row (0: the creature value number).
u32 Ribbon_GetData(u32 ribbon, u32 field);
void TVSegment_Save_RibbonMaster(SaveData *save, Voskel *zuz, u32 ribbonValue);
// The rematch device: its field task and the trainer id it gives.
void ZoDevuve_Start(FieldTask *task, StringTemplate *strTemplate, u16 *result);
u16 ZoDevuve_GetRematchTrainerID(FieldSystem *fieldSystem, MapObject *object, u16 trainerId);
void ZoDevuve_SetMoveCodeForFacingDirection(FieldSystem *fieldSystem, MapObject *object);
// The objects the stand-in device was asked to turn to their facing.
extern u32 gFieldLeastRematchFacingMoves;
// The field moves a script starts with a party creature, the costume
// change, the field map's multi-step task and the return to the saved
// special location.
FieldTask *FieldTask_StartUseRockClimb(FieldTask *task, s32 direction, u32 partySlot);
FieldTask *FieldTask_StartUseSurf(FieldTask *task, s32 direction, u32 partySlot);
FieldTask *FieldTask_StartUseWaterfall(FieldTask *task, s32 direction, u32 partySlot);
void ov5_021EAF50(FieldSystem *fieldSystem);
void sub_02054864(FieldTask *task);

struct TVBroadcast;
// The television's tower streak record (won, streak).
void sub_0206CFE4(TVBroadcast *broadcast, BOOL won, u16 streak);

} // namespace QZ_NS

namespace QZ_NS {
// The union room record's operations and the link rooms' ends that the
// communication commands call.
struct StringTemplate;
void CommTool_ClearReceivedTempDataAllPlayers(void);
u16 UnionRoom_GetTrainerCasePlayerMessage(void *unionRoomMan, StringTemplate *strTemplate);
u16 UnionRoom_GetNegiaftMessage(void *unionRoomMan, StringTemplate *strTemplate);
void UnionRoom_DoGreeting(void *unionRoomMan, u32 otherPlayer, StringTemplate *strTemplate);
u16 UnionRoom_GetMessage(void *unionRoomMan, u32 otherPlayer, u32 kind);
u32 UnionRoom_GetInteractionType(void *unionRoomMan);
u32 UnionRoom_StartInteraction(void *unionRoomMan, u32 activity);
u32 UnionRoom_GetConnectState(void *unionRoomMan);
void UnionRoom_SendActivity(void *unionRoomMan, u32 activity, u32 value);
u32 UnionRoom_GetActivityAnswer(void *unionRoomMan);
u32 UnionRoom_GetActivityProposal(void *unionRoomMan);
u32 UnionRoom_SendChatEnded(void *unionRoomMan, u32 answer);
BOOL UnionRoom_HasChatEnded(void *unionRoomMan);
u32 UnionRoom_GetPartySelectionCancelState(void *unionRoomMan);
u32 UnionRoom_GetCommInfoGameCode(void *unionRoomMan);
void sub_0205C2B0(void *unionRoomView);
void sub_0205C820(void *unionRoomMan, void *unionRoomView);
void FieldCommManager_EndBattleNoSync(void);
void FieldCommManager_EndBattleSync(void);
void sub_02054708(FieldTask *task);
// What the stand-in link answers and keeps: this machine's network id,
// the chat ended by the partner, the chat ends sent, the union room's
// status and how often it was stored.
extern int gFieldLeastNetId;
extern BOOL gFieldLeastChatEnded;
extern u32 gFieldLeastChatEndsSent, gFieldLeastUnionStatus, gFieldLeastUnionStatusSets;
// The link layer as the wireless club drives it: the field communication
// manager's club roles, the scan list of hosts found, the two-byte answers
// of the host, the members' states and the communication types' counts.
struct TrainerInfo;
void FieldCommManager_StartBattleClient(FieldSystem *fieldSystem, u32 type, u32 regulation);
void FieldCommManager_StartBattleServer(FieldSystem *fieldSystem, u32 type, u32 regulation);
void FieldCommManager_ConnectBattleClient(u32 place);
void FieldCommManager_ReconnectBattleClient(void);
BOOL CommSys_CheckError(void);
BOOL CommSys_IsPlayerConnected(int netId);
BOOL CommTool_IsInitialized(void);
u32 CommServerClient_ParentCount(void);
u32 CommServerClient_ParentIndex(u32 n);
BOOL CommServerClient_IsParentListChanged(void);
void CommServerClient_ClearParentListChanged(void);
void CommServerClient_CopyParentTrainerInfo(u32 n, TrainerInfo *info);
void sub_02033EA8(u32 flag);
void CommList_Send(u32 kind, u32 netId);
int CommList_Get(int sender, u32 kind);
void CommList_Refresh(void);
void CommInfo_InitPlayer(int netId);
void CommInfo_SendPlayerInfo(void);
int CommInfo_NewNetworkId(void);
BOOL CommInfo_IsPlayerNew(int netId);
void CommInfo_SetPlayerPending(int netId);
BOOL CommInfo_CheckBattleRegulation(void);
BOOL CommManager_SetWirelessEntry(BOOL open);
u32 CommType_MinPlayers(u32 type);
u32 CommType_MaxPlayers(u32 type);
// The stand-in link under the wireless club: hosts found nearby, each
// network id's member state (1 asked to enter, 2 accepted) and whether it
// is connected (bits 1-7), the host's last answer, an error, the start's
// synchronisation reached, the type's counts (0: 2), the answers sent to
// each id and the reconnections; and whether the wireless entry is open.
struct LeastClubLink {
  u32 hosts;
  u8 state[8];
  u32 connected;
  u32 answerKind;
  int answerId;
  BOOL error;
  BOOL synced;
  u8 sent[8];
  u32 reconnects;
};
extern LeastClubLink gFieldLeastClub;
extern BOOL gFieldLeastWirelessEntryOpen;
}  // namespace QZ_NS
