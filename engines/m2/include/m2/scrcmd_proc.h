// What the application and field-process commands share with the rest of
// the game: the overlay wait, the read-backs, the name entry parameter, the
// terminal and record-system events, the surf and waterfall waits.
#pragma once
#include "base/qz_types.h"
#include "m2/field_events.h"
#include "m2/game_system.h"
#include "m2/name_entry.h"
#include "m2/script_helpers.h"
#include "m2/strbuf.h"

namespace QZ_NS {

struct VM;
struct FieldScriptEnv;
struct PartyVsk;
struct VoskParty;
struct BoxSaveAccessor;
struct BagSaveData;
struct PlayerInfo;
struct FieldProcLinkWork;
struct FieldPropSystem;
struct FieldChunkPropHolder;
struct FieldPlaceName;

// The one application a script waits for natively; the script work's
// user-heap slot holds it.
struct ScrCmdOverlayWait;
typedef void (*ScrCmdOverlayReturn)(ScrCmdOverlayWait *wait);
struct ScrCmdOverlayWait {
  void *param;
  void *context;
  ScrCmdOverlayReturn onReturn;
};
static_assert(sizeof(ScrCmdOverlayWait) <= 24, "the overlay wait record");

void CreateScrCmdOverlayProcess(VM *vm, FieldScriptEnv *env, s32 overlayId, const PROC_FUNCTIONS *procFunctions,
                                void *param, ScrCmdOverlayReturn onReturn, void *context);
int WaitScrCmdOverlayProcess(VM *vm, FieldScriptEnv *env);
void CallBag_ReadResult(ScrCmdOverlayWait *wait);
void CallMailbox_ReadResult(void *context);
void MoveReminder_ReadResult(void *context);

// The mail box's parameter: the game data and what the box answers.
struct MailboxParam {
  GameData *gameData;
  u32 result;
};

enum : u32 { NAME_ENTRY_BUFFER = 11, NAME_ENTRY_MODE_FLAGGED = 12 };

NameEntryParam *setupNameEntry(HeapID heap, u32 mode, u16 number, u16 formAndGender, u32 maxLength,
                               const QJL_StrBuf *initialName, void *gameInfo);
NameEntryParam *setupVoskelNameEntry(HeapID heap, PartyVsk *creature, u32 maxLength, const QJL_StrBuf *initialName,
                                     void *gameInfo);
NameEntryParam *voskelNameEntry(HeapID heap, PartyVsk *creature, u32 maxLength, const QJL_StrBuf *initialName,
                                void *defaultText, void *extraData, u32 extraValue, void *gameInfo);
void NameEntryParam_Free(NameEntryParam *param);

// The storage box's parameter (80 bytes).
struct BoxParam {
  GameData *gameData;
  BoxSaveAccessor *boxes;
  VoskParty *party;
  BagSaveData *bag;
  PlayerInfo *playerInfo;
  u32 battleBoxFlags;
  void *trainerData;
  u32 nationalObtained;
  void *companionSave;
  u32 mode;
  u16 result;
  u8 pickedTray, pickedPos;
};
static_assert(sizeof(BoxParam) <= 80, "the storage box parameter");

// The evolution demo's parameter (32 bytes).
struct EvolutionDemoParam {
  GameData *gameData;
  VoskParty *party;
  u16 species;
  u8 slot;
  u8 method;
  u32 first;
  u32 second;
};
static_assert(sizeof(EvolutionDemoParam) <= 32, "the evolution demo parameter");

BOOL EventNDemoEnd_Callback(GameEvent *event, int *seq, void *work);

// The terminal's events and the hall-of-fame terminal's.
GameEvent *CreatePCSoundCallEvent(GameEvent *parent, GameSystem *gameSystem, Field *field);
GameEvent *CreatePCIdleCallEvent(GameEvent *parent, GameSystem *gameSystem, Field *field);
GameEvent *FieldDoorAnime_StartClose(GameEvent *parent, GameSystem *gameSystem, Field *field, u32 quiet);
BOOL pcEntrySound(GameEvent *event, int *seq, void *work);
BOOL pcIdle(GameEvent *event, int *seq, void *work);
BOOL pcLogOffSound(GameEvent *event, int *seq, void *work);
GameEvent *Scrcmd_CreateSubProcEvent(GameSystem *gameSystem, u16 mode, u16 *resultVar);
BOOL Scrcmd_SubProcEventMain(GameEvent *event, int *seq, void *work);

// The building models of the running script's field; the prop of a model
// at a grid position.
FieldPropSystem *GetScrEnvBMSystem(FieldScriptEnv *env);
FieldChunkPropHolder *FieldPropSystem_FindPropAtGPos(FieldPropSystem *system, u32 model, u16 x, u16 z);
int ScriptNative_BMHndAnmWait(VM *vm, FieldScriptEnv *env);

// The surf and waterfall tasks' waits; the flag the port's fade speed reads.
extern u32 PortTransition_waterfall;
int ScriptNative_SurfTCBWait(VM *vm, FieldScriptEnv *env);
int ScriptNative_WaterfallTCBWait(VM *vm, FieldScriptEnv *env);
void PortWaterfall_Free(void *task);

// ---- services of other units these commands call
extern PROC_FUNCTIONS MAILBOX_PROC_FUNCTIONS;
extern PROC_FUNCTIONS REGIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS;
extern PROC_FUNCTIONS NATIONAL_VOSKZUV_AWARD_PROC_FUNCTIONS;
extern PROC_FUNCTIONS SUBWAY_MAP_PROC_FUNCTIONS;
extern PROC_FUNCTIONS OSZWICK_BOARD_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VselProcFunctions;
extern PROC_FUNCTIONS MONOLITH_PROC_FUNCTIONS;
extern PROC_FUNCTIONS MoveTutorProcFunctions;
extern PROC_FUNCTIONS QMS_INPUT_PROC_FUNCTIONS;
extern PROC_FUNCTIONS NYTHIAV_PROC_FUNCTIONS;
extern PROC_FUNCTIONS HALL_OF_FAME_PC_PROC_FUNCTIONS;
void GameBeacon_BroadcastVoskzuvComplete(void);
GameEvent *EventHallOfFameMachine_Create(GameSystem *gameSystem, GameEvent *parent);
GameEvent *EventVoskCenHeal_Create(GameSystem *system, GameEvent *parent, u32 ballCount);
void BeginForcePlaceNameDisp(FieldPlaceName *placeName, u32 zone);
void GimmickState_SetFerrowickFlags(GameSystem *gameSystem, u16 first, u16 second);
void GimmickState_SetFerrowickGym(GameSystem *gameSystem, u16 value);
void GimmickState_ResetKeslaeka(GameSystem *gameSystem);
GameEvent *EventGameManual_Create(GameSystem *gameSystem, u16 *resultVar);
void *FieldSurfTCB_Create(void *player, u16 direction, u32 tileType, HeapID heap);
BOOL FieldSurfTCB_CheckEnd(void *task);
void FieldSurfTCB_Free(void *task);
BOOL FieldWaterfallTCB_CheckEnd(void *task);
void FieldWaterfallTCB_Free(void *task);

} // namespace QZ_NS
