// The player's action selection: one action for each creature in the
// client's positions, chosen on the lower screen one after another (fight
// with move and target, bag, party switch, escape, or back to the previous
// creature), forced actions filled in, all of it against the command time
// limit; the reply is the array of action words.
#pragma once
#include "base/qz_types.h"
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

// ---- what the selection asks of the view, the lower screen and the sub-screens
void BtlvCore_StartMsg(BtlvCore *core, const Btlv_StringParam *message);
void BtlvCore_PrintMsg(BtlvCore *core, const Btlv_StringParam *message);
BOOL BtlvCore_StartMsgTrainer(BtlvCore *core, u32 trainerId, u32 kind);
void BtlvCore_StartWaitMsg(BtlvCore *core);
BOOL BtlvCore_IsWaitMsgDone(BtlvCore *core);
void BtlvCore_StartCommandSelect(BtlvCore *core, BattleVren *creature, u32 argument, u32 *action);
u32 BtlvCore_WaitCommandSelect(BtlvCore *core);
void BtlvCore_StopCommandSelect(BtlvCore *core);
void BtlvCore_StartMoveSelect(BtlvCore *core, BattleVren *creature, u32 *action);
void BtlvCore_StartRotationSelect(BtlvCore *core, BattleParty *party, u32 *action);
void BtlvCore_ResumeMoveSelect(BtlvCore *core);
BOOL BtlvCore_WaitMoveSelect(BtlvCore *core);
void BtlvCore_StopMoveSelect(BtlvCore *core);
void BtlvCore_StartTargetSelect(BtlvCore *core, BattleVren *creature, u32 *action);
u32 BtlvCore_WaitTargetSelect(BtlvCore *core);
void BtlvCore_StopTargetSelect(BtlvCore *core);
void BtlvCore_ResetScreen(BtlvCore *core);
void BtlvCore_ResetScreenIfShown(BtlvCore *core);
BOOL BtlvCore_IsScreenIdle(BtlvCore *core);
void BattleClientCmd_ForceQuitInputNotify(BtlvCore *core);
BOOL BattleClientCmd_ForceQuitInputWait(BtlvCore *core);
void BtlvCore_ShowYesNo(BtlvCore *core, const Btlv_StringParam *first, const Btlv_StringParam *second, BOOL canCancel);
BOOL BtlvCore_PollYesNo(BtlvCore *core, u8 *answer);
void BattleClientCmd_StartItemSelect(BtlvCore *core, u32 bagMode, u32 shooterEnergy, u32 shooterSpent,
                                     BOOL firstVren, BOOL greyBalls);
BOOL BtlvCore_WaitItemSelect(BtlvCore *core);
void BtlvCore_QuitItemSelect(BtlvCore *core);
u16 BtlvCore_GetSelectedItem(BtlvCore *core);
u8 BtlvCore_GetItemCost(BtlvCore *core);
u8 BtlvCore_GetSelectedPartyIndex(BtlvCore *core);
u8 BtlvCore_GetSelectedMoveSlot(BtlvCore *core);
void BtlvCore_SaveBagCursor(BtlvCore *core);
void BattleClientCmd_StartVoskList(BtlvCore *core, u32 listType, u32 cursor, u32 option, VoskSelect *select);
BOOL BattleClientCmd_WaitVoskSelect(BtlvCore *core);
void BattleClientCmd_QuitVoskSelect(BtlvCore *core);
void BattleClientCmd_StartMoveInfoView(BtlvCore *core, u32 cursor, u32 slot);
void BtlvCore_StartScenario(BtlvCore *core, u32 value);
BOOL BtlvCore_WaitScenario(BtlvCore *core);
void BtlvCore_QuitScenario(BtlvCore *core);
// The sweep's hook on the party list (switching barred unless free).
void PortSweep_VoskList(BtlvCore *core, u32 listType, u32 posIndex, BOOL barred, VoskSelect *select);
// More of the effect system (see m2/btlv_effect.h): the command timer, the trainer
// sprite, effects and music.
BOOL BtlvEffect_IsTimeUp(u32 timer);
void BtlvEffect_SetTrainer(u32 trainerClass, u32 viewPos);
void BtlvEffect_Start(u32 effect);
void BtlvEffect_ReserveBgm(u32 bgm);
BOOL BtlvEffect_IsPinchBgm(void);
void BtlvEffect_PlayBgm(u32 bgm);

} // namespace QZ_NS
