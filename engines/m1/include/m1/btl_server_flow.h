// The server flow: the record that computes each turn, and the services it
// gives the event handlers and the battle server.
#pragma once
#include "base/qz_types.h"
#include "m1/btl_action.h"
#include "m1/heap.h"

namespace QZ_NS {

struct BattleServer;
struct BattleVren;
struct BtlMainModule;
struct BtlServerFlow;
struct VoskCon;

enum : u32 {
  BTL_SERVER_CMD_QUEUE_MAX = 3000,
  BTL_CLIENT_ACTIONS_MAX = 3,
};

// The display commands a flow run produced, in the order the clients play them.
struct BtlServerCmdQueue {
  u32 size;
  u32 readPos;
  u8 buffer[BTL_SERVER_CMD_QUEUE_MAX];
};

// Count and four client ids (4 = empty).
struct BtlClientIDList {
  u32 count;
  u8 ids[4];
};
static_assert(sizeof(BtlClientIDList) == 8);

// The actions each client chose for a round.
struct BtlClientActions {
  BattleAction actions[4][BTL_CLIENT_ACTIONS_MAX];
  u8 counts[4];
};

// Flow results.
enum : u32 {
  BTL_FLOW_NEXT_TURN = 0,
  BTL_FLOW_MID_TURN_CHANGE = 1,
  BTL_FLOW_FAINT_CHANGE = 2,
  BTL_FLOW_CONTINUE = 3,
  BTL_FLOW_DECIDED = 4,
  BTL_FLOW_ESCAPED = 5,
  BTL_FLOW_CAUGHT = 6,
};

// Until the flow computes turns, every turn ends with this result.
extern u32 PortBattle_turnResult;

BattleVren *GetBattleVren(BtlServerFlow *flow, u8 battler);

BtlServerFlow *BtlServerFlow_Create(BattleServer *server, BtlMainModule *main, VoskCon *con, BtlServerCmdQueue *queue,
                                    u32 bagMode, HeapID heap);
void BtlServerFlow_Delete(BtlServerFlow *flow);
BtlServerFlow *BtlServerFlow_ResetSystem(BtlServerFlow *flow);
BOOL BtlServerFlow_StartBattle(BtlServerFlow *flow);
void BtlServerFlow_PrepareTurn(BtlServerFlow *flow);
u32 BtlServerFlow_RunTurn(BtlServerFlow *flow, const BtlClientActions *replies);
void BtlServerFlow_PrepareMidTurnSwitch(BtlServerFlow *flow);
u32 BtlServerFlow_RunMidTurnSwitch(BtlServerFlow *flow, const BtlClientActions *replies);
void BtlServerFlow_PrepareFaintSwitch(BtlServerFlow *flow);
u32 BtlServerFlow_RunFaintSwitch(BtlServerFlow *flow, const BtlClientActions *replies);
BOOL BtlServerFlow_TryEscape(BtlServerFlow *flow);
u32 BtlServerFlow_GetBattleResult(BtlServerFlow *flow);
BtlClientIDList *BtlServerFlow_GetClientIDList(BtlServerFlow *flow);
BOOL ServerControl_RunBagModeSetup(BtlServerFlow *flow);
u8 ServerControl_GetChosenSlot(BtlServerFlow *flow);

void BtlServerCmdQueue_Init(BtlServerCmdQueue *queue);

} // namespace QZ_NS
