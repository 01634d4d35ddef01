// The battle server: the authority of a battle. Each round it sends every
// client one adapter command, waits for all replies, hands the chosen
// actions to the server flow, sends the commands the flow produced and the
// round's recorder chunk, and picks the next round from the flow's result.
#pragma once
#include "base/qz_types.h"
#include "m1/btl_action.h"
#include "m1/btl_rec.h"
#include "m1/btl_server_flow.h"
#include "m1/heap.h"

namespace QZ_NS {

struct BattleParty;
struct BattleVren;
struct BtlAdapter;
struct BtlMainModule;
struct NetHandle;
struct QJL_StrBuf;
struct VoskCon;

// The sentinels sit outside the values they replace: 255 lies beyond the four client slots, and 31
// matches BTL_FLOW_NO_VREN, which lies beyond the 24 battler ids the flow's tables cover. Both fit
// in a u8 field.
enum : u32 {
  BTL_SERVER_NO_CLIENT = 255,
  BTL_SERVER_NO_SHIFT_ENEMY = 31,
  BTL_SERVER_CHANGE_REQUESTS = 6,
  BTL_SERVER_QUIT_SENT = 2,
  BTL_SERVER_RANDOM_CONTEXT = 24,
};

// Adapter commands.
enum : u32 {
  BTL_ACMD_SETUP_VIEW = 1,
  BTL_ACMD_SELECT_ACTION = 3,
  BTL_ACMD_CONFIRM_SHIFT = 4,
  BTL_ACMD_SELECT_FAINT_CHANGE = 5,
  BTL_ACMD_SELECT_MID_TURN_CHANGE = 6,
  BTL_ACMD_ASK_ESCAPE = 7,
  BTL_ACMD_SERVER_CMD = 8,
  BTL_ACMD_QUIT = 9,
  BTL_ACMD_RECORD = 10,
  // Commands 11 to 15 each have a matching ending proc declared below, so a new kind of ending
  // needs both a command and a proc.
  BTL_ACMD_END_TRAINER = 11,
  BTL_ACMD_END_FACILITY = 12,
  BTL_ACMD_END_COMM = 13,
  BTL_ACMD_END_WILD_WIN = 14,
  BTL_ACMD_END_WILD_LOSE = 15,
  BTL_ACMD_TIME_UP = 16,
};

struct ServerClient {
  BtlAdapter *adapter;
  BattleParty *party;
  u8 memberCount;
  u8 positions;
  u8 callerOwned;
  u8 clientID;
};

// BattleServer is known here only through the forward declaration in btl_server_flow.h, so that
// include must stay above this typedef. The second argument lets a proc keep its step in an int
// between calls instead of blocking while replies are outstanding.
typedef BOOL (*BattleServerProc)(BattleServer *server, int *seq);

// Only one proc can be current, since there is a single proc pointer with a single seq beside it.
// A step number means something only to the proc that set it.
struct BattleServer {
  BattleServerProc proc;
  int seq;
  BtlMainModule *main;
  VoskCon *con;
  ServerClient clients[4];
  BtlServerFlow *flow;
  u32 flowResult;
  u8 comm;
  u8 random[BTL_SERVER_RANDOM_CONTEXT];
  BtlRecTool recTool;
  u8 endData[4];
  QJL_StrBuf *nickname;
  BtlClientIDList *escapeInfo;
  // One buffer serves every kind of round: the turn, mid-turn switch and faint switch entry points
  // of the flow all take this type by const pointer.
  BtlClientActions actions;
  u8 shiftEnemy;
  u8 state;
  // The queue lives inside the server, while the flow keeps only a pointer to a queue. The
  // server's storage therefore has to outlast any use the flow makes of it.
  BtlServerCmdQueue queue;
  // Six entries match the six battle positions in the flow's position table. changeCount is kept
  // separately, because 0 is a valid position and cannot mark an unused entry.
  u8 changeRequests[BTL_SERVER_CHANGE_REQUESTS];
  u8 changeCount;
  u16 heap;
};

BattleServer *BattleServer_Create(BtlMainModule *main, const void *random, VoskCon *con, u8 comm, u16 heap);
void BattleServer_AttachClient(BattleServer *server, BtlAdapter *adapter, u8 clientID, u8 positions);
void BattleServer_AttachNetClient(BattleServer *server, NetHandle *handle, u8 clientID, u8 positions);
void BattleServer_AttachCmdCheckClient(BattleServer *server, u8 clientID, u8 positions);
void ServerClient_Clear(ServerClient *client);
void ServerClient_Attach(ServerClient *client, BtlAdapter *adapter, u8 clientID, u8 callerOwned);
void ServerClient_SetParty(ServerClient *client, BattleParty *party, u8 positions);
void BattleServer_Start(BattleServer *server);
void BattleServer_ResetAdapters(BattleServer *server);
void BattleServer_Delete(BattleServer *server);
BOOL BattleServer_Main(BattleServer *server);
void BattleServer_GetClientIDList(const BattleServer *server, void *out);
BtlServerFlow *BattleServer_GetFlow(BattleServer *server);
ServerClient *BattleServer_GetClient(BattleServer *server, u32 clientID);
ServerClient *BattleServer_GetClientNoCheck(BattleServer *server, u32 clientID);
BOOL BattleServer_IsClientActive(const BattleServer *server, u32 clientID);
BOOL IsSwitchModeEnabled(const ServerClient *client);
u8 ClientActions_GetCount(const BtlClientActions *actions, u32 clientID);
BattleAction ClientActions_GetAction(const BtlClientActions *actions, u32 clientID, u32 index);

void RequestChangeVoskel(BattleServer *server, u8 pos);
void BattleServer_ClearChangeRequests(BattleServer *server);
void BattleServer_SendNicknameBeacon(BattleServer *server, u8 battler);
void BattleServer_NotifyCapture(BattleServer *server, u8 battler);
void BattleServer_AddPayDayMoney(BattleServer *server, u32 amount);
void BattleServer_SetDoublePrizeMoney(BattleServer *server);

// The payload is untyped, so size must give its exact length in bytes; nothing in the signature
// ties a command to the layout its receiver expects.
void BattleServer_BroadcastCmdData(BattleServer *server, u32 command, const void *data, u32 size);
void BattleServer_BroadcastCmd(BattleServer *server, u32 command);
void BattleServer_SendCmdToClient(BattleServer *server, u32 command, u32 clientID, const void *data, u32 size);
BOOL BattleServer_AllClientsReplied(BattleServer *server);
void BattleServer_FinishCmd(BattleServer *server);
void BattleServer_StoreClientActions(BattleServer *server);
void BattleServer_SetProc(BattleServer *server, BattleServerProc proc);
void BattleServer_SetSelectActionProc(BattleServer *server);
void BattleServer_SendRecStartChunk(BattleServer *server, u32 chapter);
BOOL BattleServer_SendRecActionsChunk(BattleServer *server, u8 roundKind, u32 chapter);
// The chunk's length comes back through size. A full round of 4 clients with 3 actions each takes
// 4 * 3 * 4 = 48 bytes at the 4 bytes per action that BTL_REC_GROUP_ACTIONS assumes, which leaves
// 12 of the 60 for headers.
const u8 *BattleServer_MakeRecActionsChunk(BattleServer *server, u8 roundKind, u32 chapter, u32 *size);
u32 BattleServer_IsActionChapter(BattleServer *server);
BOOL DoesSwitchModeNeedConfirming(BattleServer *server);
u8 GetNextEnemyForSwitchMode(BattleServer *server);

void BattleServer_ReadRecActions(BattleServer *server, const void *chunk, u32 size);
BOOL BattleServer_CheckCmdMismatch(BattleServer *server, u32 kind, const void *cmd, u32 size);

// Every proc from here down shares the BattleServerProc signature, which is what lets
// BattleServer_SetProc install any of them. Changing one signature means changing the typedef and
// all the others.
BOOL BattleServer_ProcStart(BattleServer *server, int *seq);
BOOL BattleServer_ProcSelectAction(BattleServer *server, int *seq);
BOOL BattleServer_ProcAskEscape(BattleServer *server, int *seq);
BOOL BattleServer_ProcChangeVoskelEndTurn(BattleServer *server, int *seq);
BOOL BattleServer_ProcChangeVoskelMidTurn(BattleServer *server, int *seq);
BOOL BattleServer_ProcBattleEnd(BattleServer *server, int *seq);
BOOL BattleServer_ProcTrainerEnd(BattleServer *server, int *seq);
BOOL BattleServer_ProcFacilityEnd(BattleServer *server, int *seq);
BOOL BattleServer_ProcCommEnd(BattleServer *server, int *seq);
BOOL BattleServer_ProcWildWin(BattleServer *server, int *seq);
BOOL BattleServer_ProcWildLose(BattleServer *server, int *seq);
BOOL BattleServer_ProcWaitExit(BattleServer *server, int *seq);
BOOL BattleServer_ProcTimeUp(BattleServer *server, int *seq);

} // namespace QZ_NS
