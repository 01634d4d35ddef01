// The player's action selection: one action for each creature in the
// client's positions, chosen on the lower screen one after another (fight
// with move and target, bag, party switch, escape, or back to the previous
// creature), forced actions filled in, all of it against the command time
// limit; the reply is the array of action words.
#pragma once
#include "base/qz_types.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"

namespace QZ_NS {

struct BattleClient;
struct BattleParty;
struct BattleVren;
struct BtlvCore;
struct Btlv_StringParam;
struct VoskSelect;

// ---- the procedure of ACMD_SELECT_ACTION and its frame
BOOL BattleClient_PlayerSelectActionNormal(BattleClient *client, u32 *step);
BOOL BattleClient_PlayerSelectActionStudio(BattleClient *client, u32 *step);
// The step of the selection now running (read by the studio's AI client).
u32 BattleClient_GetSelectSeq(void);
void BattleClient_SetSelActProc(BattleClient *client, BOOL (*proc)(BattleClient *client, u32 *step));
BOOL BattleClient_RunSelActProc(BattleClient *client);

// ---- the command time limit
void BattleClient_StartCmdLimitTimer(BattleClient *client);
void BattleClient_HideCmdLimitTimer(BattleClient *client);
BOOL CheckIfOverCmdLimit(BattleClient *client);
BOOL CheckActionSelectForceQuit(BattleClient *client, BOOL (*proc)(BattleClient *client, u32 *step));

// ---- messages
void BattleClient_ShowSelectMsg(BattleClient *client, const Btlv_StringParam *message);
void BattleClient_SetActionPromptMsg(BattleClient *client, const BattleVren *creature, Btlv_StringParam *message);
BOOL CheckTrainerHintMsg(BattleClient *client, u16 *kind);

// ---- the selection's steps
BOOL BattleClient_ActionSelectInit(BattleClient *client, u32 *step);
BOOL BattleClient_ActionSelectRoot(BattleClient *client, u32 *step);
BOOL BattleClient_ActionSelectFight(BattleClient *client, u32 *step);
BOOL BattleClient_ActionViewMoveInfo(BattleClient *client, u32 *step);
BOOL BattleClient_ActionViewScript(BattleClient *client, u32 *step);
BOOL BattleClient_ActionSelectItem(BattleClient *client, u32 *step);
BOOL BattleClient_ActionSwitchVoskel(BattleClient *client, u32 *step);
BOOL BattleClient_ActionSelectEscape(BattleClient *client, u32 *step);
BOOL BattleClient_ActionSelectAutoRest(BattleClient *client, u32 *step);
BOOL BattleClient_ActionSelectFinish(BattleClient *client, u32 *step);
BOOL BattleClient_ActionForceQuit(BattleClient *client, u32 *step);
BOOL BattleClient_ActionTrainerHint(BattleClient *client, u32 *step);
void SetupRotationSelectParam(BattleClient *client);

// ---- the shooter's costs and the items held back from the bag, per position
void shooterWork_Init(BattleClient *client);
void shooterWork_SetCost(BattleClient *client, u32 index, u8 cost);
u8 shooterWork_GetCost(const BattleClient *client, u32 index);
u32 shooterWork_GetTotalCost(const BattleClient *client);
void selItemWork_Init(BattleClient *client);
void selItemWork_Reserve(BattleClient *client, u32 index, u16 item);
void selItemWork_Restore(BattleClient *client, u32 index);
void selItemWork_Quit(BattleClient *client);

// ---- what the selection asks of the view beyond its operations (m2/btlv_core_ops.h)
// The sweep's hook on the party list (switching barred unless free).
void PortSweep_VoskList(BtlvCore *core, u32 listType, u32 posIndex, BOOL barred, VoskSelect *select);
// More of the effect system (see m2/btlv_effect.h): the command timer, the trainer
// sprite and music.
BOOL BtlvEffect_IsTimeUp(u32 timer);
void BtlvEffect_SetTrainer(u32 trainerClass, u32 viewPos, s32 x, s32 y, s32 z);
void BtlvEffect_ReserveBgm(u32 bgm);
BOOL BtlvEffect_IsPinchBgm(void);

} // namespace QZ_NS
