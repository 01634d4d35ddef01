// A player client's smaller decisions: which party members replace fainted
// creatures, whether to send the next creature or run, whether to switch
// before the foe's next creature comes in, and which way to rotate. Each
// ends with a short reply to the server.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_client.h"
#include "m2/btl_rule_lists.h"

namespace QZ_NS {

struct Btlv_StringParam;

// The positions the received replacement request names that belong to this
// client, kept in the client's replacement list; their count.
u32 CollectOwnChangePositions(BattleClient *client, u8 *out);
// The party list's command for the client's party (its front slots covered)
// and a selection of `count` members started on it.
void BattleClient_SetupVoskSelect(BattleClient *client, u32 listMode, u32 count, VoskListCmd *cmd,
                                  VoskSelect *select);
BOOL IsRotationFrontFainted(BattleClient *client);
// A rotation to the first living creature of rotation slots 2 and 3; false
// (nothing written) when both have fainted.
BOOL RotateToLivingVren(BattleClient *client, u32 *action);
// One change action per choice of the selection; the reply length.
u32 BattleClient_SetSelectedChangeActions(BattleClient *client, const VoskSelect *select);
// One change action per listed position with the next living bench member; the reply length.
u32 BattleClient_SetAutoChangeActions(BattleClient *client);
// A rotation direction from the previous one, drawn from the engine's random numbers.
u8 BattleClient_PickRotation(u32 previous);

// ---- what the action selection gives (declared here until its unit lands)
void BattleClient_StartCmdLimitTimer(BattleClient *client);
void BattleClient_HideCmdLimitTimer(BattleClient *client);
BOOL CheckIfOverCmdLimit(BattleClient *client);

// ---- what the view gives (declared here until its units land)
void BtlvCore_StartMsg(BtlvCore *core, const Btlv_StringParam *param);
void BtlvCore_StartWaitMsg(BtlvCore *core);
BOOL BtlvCore_IsWaitMsgDone(BtlvCore *core);
void BtlvCore_ShowYesNo(BtlvCore *core, const Btlv_StringParam *first, const Btlv_StringParam *second,
                        BOOL canCancel);
BOOL BtlvCore_PollYesNo(BtlvCore *core, u32 *answer);
void BtlvCore_ShowRotationScreen(BtlvCore *core);
BOOL BtlvCore_PollRotationInput(BtlvCore *core, u8 *direction);
void BtlvCore_HideRotationScreen(BtlvCore *core);
void BattleClientCmd_StartVoskList(BtlvCore *core, const VoskListCmd *request, u32 cursor, u32 option,
                                   VoskSelect *select);
BOOL BattleClientCmd_WaitVoskSelect(BtlvCore *core);
void BattleClientCmd_QuitVoskSelect(BtlvCore *core);
// The party list through the test harness's hook.
void PortSweep_VoskList(BtlvCore *view, const VoskListCmd *request, u32 posIndex, BOOL switchingBarred,
                        VoskSelect *select);

} // namespace QZ_NS
