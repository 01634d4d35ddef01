// The battle client: one per client id. It answers the server's adapter
// commands, keeps its own copy of the creatures and of the battle field,
// replays each state operation the server announces onto that copy, and
// chooses actions for its creatures.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_client_playback.h"
#include "m2/btl_client_studio.h"
#include "m2/btl_field.h"
#include "m2/btl_main.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow.h"
#include "m2/heap.h"
#include "m2/random.h"

namespace QZ_NS {

struct BtlAdapter;
struct BtlRecorder;
struct VM;

enum : u8 {
  CLIENT_KIND_PLAYER = 0,
  CLIENT_KIND_AI = 1,
  CLIENT_KIND_RECPLAY = 2,
  CLIENT_KINDS = 3,
};

// The adapter commands a client answers; 0 means nothing was received.
enum : u32 {
  ACMD_NOTHING = 0,
  ACMD_SETUP_VIEW = 1,
  ACMD_SELECT_ROTATION = 2,
  ACMD_SELECT_ACTION = 3,
  ACMD_CONFIRM_SHIFT_SWITCH = 4,
  ACMD_SELECT_CHANGE_FAINTED = 5,
  ACMD_SELECT_CHANGE_MID_TURN = 6,
  ACMD_CONFIRM_USE_NEXT = 7,
  ACMD_SERVER_CMD = 8,
  ACMD_QUIT = 9,
  ACMD_RECORD_DATA = 10,
  ACMD_EXIT_TRAINER = 11,
  ACMD_EXIT_FACILITY = 12,
  ACMD_EXIT_COMM = 13,
  ACMD_EXIT_WILD_WIN = 14,
  ACMD_EXIT_WILD_LOSE = 15,
  ACMD_TIME_UP = 16,
};

enum : u8 {
  CLIENTFLAG_HINT_BGM_PLAYED = 0x01,
  CLIENTFLAG_FORCE_QUIT = 0x02,
  CLIENTFLAG_SELECTION_ENDED = 0x04,
  CLIENTFLAG_CMD_CHECK = 0x08,
  CLIENTFLAG_REC_TIME_UP = 0x10,
  CLIENTFLAG_REC_CANCELED = 0x20,
};

enum : u32 {
  BTL_CLIENT_CMD_PROCS = 15,
  BTL_CLIENT_SERVER_CMDS = 93,
  BTL_CLIENT_CMD_ARGS = 16,
  BTL_CLIENT_SHOOTER_MAX = 14,
  BTL_CLIENT_MAIN_DONE = 7,
};

struct BattleClient;
// An adapter command's procedure: true when done, its reply set.
typedef BOOL (*BtlClientCmdProc)(BattleClient *client, u32 *step);
// A server command's handler: true when done.
typedef BOOL (*BtlClientServerCmd)(BattleClient *client, u32 *step, const s32 *args);
typedef BOOL (*BtlClientMainProc)(BattleClient *client);

struct BattleClient {
  BtlMainWork *mainModule;
  VoskCon *container;
  BattleVren *selecting;
  u32 *selectAction;
  BtlRecorder *recorder;
  BtlRecReader *recData;
  RecPlayer recPlayer;
  BtlClientMainProc mainProc;
  BtlClientIDList clientIds;
  BtlField *field;
  MATHRandContext32 autoTargetRandom;
  BtlAdapter *adapter;
  BtlvCore *viewCore;
  BattleServer *cmdCheckServer;
  u8 rotationChoice;
  u32 procStep;
  BtlClientCmdProc proc;
  const void *replyData;
  u32 replyLength;
  u32 dummyReply;
  u16 commandTimeLimit;
  u16 gameTimeLimit;
  u16 aiItems[4];
  VM *aiMachine;
  MATHRandContext32 aiRandom;
  u8 aiReserved[BTL_PARTY_MAX];
  u8 hintShown[4];
  BattleParty *party;
  u8 positions;
  u8 currentIndex;
  u8 promptIndex;
  u8 firstIndex;
  u32 actions[BTL_CLIENT_ACTIONS];
  u8 shooterCosts[BTL_CLIENT_ACTIONS];
  BtlServerCmdQueue *packet;
  s32 args[BTL_CLIENT_CMD_ARGS];
  u16 serverCmd;
  BtlClientServerCmd handler;
  u32 handlerStep;
  u32 loopStep;
  u16 heapId;
  u16 frontSavedHp;
  u16 hintMsgKind;
  u16 reservedItems[3];
  u8 clientId;
  u8 kind;
  u8 mainStep;
  u8 waitMsgShown;
  u8 bagMode;
  u8 shooterEnergy;
  u8 useNextAnswer;
  u8 commandTimeUp;
  u8 cmdCheckRequest;
  u8 flags;
  u8 replaceCount;
  u8 studioTurn;
  u8 replacePositions[BTL_POSITIONS];
  StudioAudience audience;  // a screening's, client 0 only
  StudioRecord studio;
  StudioScore score;
  u8 studioCountdown;  // the turn intro's frames
  u8 fieldStep;        // the screening's field change
  u8 turnMsgStep;      // the screening's turn lines
  // the action selection's own step function and records
  BtlClientCmdProc selProc;
  u32 selStep;
  u8 msgShown;        // a message covered the prompt: print it again
  u8 extraRotations;  // rotation actions added past the positions
  u8 moveInfoIndex;
  u8 moveInfoSlot;
  u8 listCountAtOpen;  // choices in the party-select record when the list opened
  VoskListCmd partyList;
  VoskSelect partySelect;
  BattleParty rotationParty;
  u8 rotationUsable[BTL_CLIENT_ACTIONS][4];
};

// Tests: told of every command a client takes, with its data.
typedef void (*BtlClientRecvHook)(u32 client, u32 command, const void *data, u32 length);
void BattleClient_SetRecvHook(BtlClientRecvHook hook);

// ---- the core
BattleClient *BattleClient_Create(BtlMainWork *mainModule, VoskCon *container, u32 commMode, void *netHandle,
                                  u32 client, u32 positions, u32 kind, BOOL bagMode, BOOL aiOff,
                                  const MATHRandContext32 *random, HeapID heap);
void BattleClient_SetMainProc(BattleClient *client, BtlClientMainProc proc);
BOOL BattleClient_MainProcNormal(BattleClient *client);
void BattleClient_SetDummyReturnData(BattleClient *client);
void BattleClient_SetReturnData(BattleClient *client, const void *data, u32 length);
// The procedure for the client's kind and the row's lock flag; none without a row.
BtlClientCmdProc BattleClient_GetCmdProc(const BattleClient *client, u32 command, BOOL *lock);
u32 BattleClient_GetClientId(const BattleClient *client);
BattleParty *BattleClient_GetParty(BattleClient *client);
u32 BattleClient_GetWeather(const BattleClient *client);
u16 BattleClient_GetFirstActionMove(const BattleClient *client);
u8 BattleClient_GetShooterEnergy(const BattleClient *client);
BOOL BattleClient_IsGameTimeUp(BattleClient *client);
BOOL BattleClient_IsRecPlayCanceled(const BattleClient *client);
u32 BattleClient_GetAudienceSize(const BattleClient *client);
u32 BattleClient_GetAudienceMask(const BattleClient *client);
BOOL BattleClient_IsChapterSkipping(const BattleClient *client);

// ---- the command procedures
BOOL BattleClient_SetupView(BattleClient *client, u32 *step);
BOOL BattleClient_RecPlaySetupView(BattleClient *client, u32 *step);
BOOL BattleClient_StoreRecordData(BattleClient *client, u32 *step);
BOOL BattleClient_ServerCmdLoop(BattleClient *client, u32 *step);
BOOL BattleClient_RecPlayServerCmdLoop(BattleClient *client, u32 *step);
BOOL BattleClient_PlayerSelectRotation(BattleClient *client, u32 *step);
BOOL BattleClient_AISelectRotation(BattleClient *client, u32 *step);
BOOL BattleClient_RecPlaySelectRotation(BattleClient *client, u32 *step);
BOOL BattleClient_PlayerSelectAction(BattleClient *client, u32 *step);
BOOL AISelectAction(BattleClient *client, u32 *step);
BOOL RecPlaySelectAction(BattleClient *client, u32 *step);
BOOL BattleClient_PlayerConfirmUseNextVosk(BattleClient *client, u32 *step);
BOOL BattleClient_PlayerSelectChangeVoskFainted(BattleClient *client, u32 *step);
BOOL BattleClient_PlayerSelectChangeVoskMidTurn(BattleClient *client, u32 *step);
BOOL AISelectChangeVosk(BattleClient *client, u32 *step);
BOOL BattleClient_RecPlaySelectChangeVosk(BattleClient *client, u32 *step);
BOOL BattleClient_PlayerConfirmShiftSwitch(BattleClient *client, u32 *step);
BOOL BattleClient_ExitTrainerBattle(BattleClient *client, u32 *step);
BOOL BattleClient_RecPlayExitTrainerBattle(BattleClient *client, u32 *step);
BOOL BattleClient_ExitFacilityBattle(BattleClient *client, u32 *step);
BOOL BattleClient_RecPlayExitFacilityBattle(BattleClient *client, u32 *step);
BOOL BattleClient_ExitWildBattleWin(BattleClient *client, u32 *step);
BOOL BattleClient_ExitWildBattleLose(BattleClient *client, u32 *step);
BOOL BattleClient_ExitCommBattle(BattleClient *client, u32 *step);
BOOL BattleClient_RecPlayExitCommBattle(BattleClient *client, u32 *step);
BOOL BattleClient_ShowTimeUpMsg(BattleClient *client, u32 *step);

// ---- the client's copy of the server commands
void BtlServerCmdQueue_Setup(BtlServerCmdQueue *queue, const void *data, u32 length);
BOOL BtlServerCmdQueue_IsEmpty(const BtlServerCmdQueue *queue);
// The handler of a server command; none without a row.
BtlClientServerCmd BattleClient_GetServerCmdHandler(u32 command);
u32 BattleClient_GetMoveAnimType(BattleClient *client, u16 move, u32 attackerPos);
// The recall message and whether the client id is its first argument.
u32 BattleClient_GetRecallMsg(BattleClient *client, u32 recallingClient, BOOL *withClient);
u32 BattleClient_GetFrontVrenHpLossRatio(BattleClient *client);
u32 BattleClient_GetPlayerSendOutMsg(BattleClient *client);
void BattleClient_SaveFrontVrenHp(BattleClient *client);
void BattleVrenDamageRecord_Init(BattleVrenDamageRecord *record, u16 move, u16 damage, u8 type, u8 attackerId,
                                 u8 attackerPos);
BOOL BattleClient_ScExpGain(BattleClient *client, u32 *step, const s32 *args);

// ---- what the client asks of later subsystems
void BattleClient_LoadAIItems(BattleClient *client);
BOOL PortSweep_Send(BattleClient *client, BtlAdapter *adapter, const void *reply, u32 length);
u32 PortSweep_ReadCmd(BattleClient *client, BtlServerCmdQueue *queue, s32 *args);
enum : u32 { VC_BATTLE_START = 0, VC_CAPTURE_DEMO = 1 };
void BtlvCore_StartCommand(BtlvCore *core, u32 command);
BOOL BtlvCore_WaitCommand(BtlvCore *core);

} // namespace QZ_NS
