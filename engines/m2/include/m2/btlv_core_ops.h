// The view's start and wait operations: every message, gauge, effect,
// sprite change, selection and sub-screen a battle client shows goes through
// one start that returns at once and one wait the client polls each frame.
#pragma once
#include "base/qz_types.h"

#include "m2/btlv_core.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_scu.h"
#include "m2/heap.h"
#include "m2/print_stream.h"

namespace QZ_NS {

// The names of this unscoped enum land straight in the namespace, and values repeat across groups:
// 3 is both an idle mode and a list type, 255 both an empty view and an empty list. A value
// therefore means something only beside the parameter it is passed to.
enum : u32 {
  BTLV_MSG_WAIT = 80,
  // The two "none" values are not interchangeable. 255 matches BTLV_EFFECT_NO_POS on the effect
  // side, while 6 is below the eight positions the script machine allows for and would pass there
  // as a real one.
  BTLV_POS_NONE = 6,
  BTLV_VIEW_NONE = 255,
  BTLV_SE_DAMAGE_SUPER = 1379,
  BTLV_SE_DAMAGE = 1380,
  BTLV_SE_DAMAGE_WEAK = 1381,
  BTLV_SE_SWAP = 1403,
  // Effect numbers share one range with moves, split at BTLV_EFFVM_FIRST_EFFECT (561). 607, 609
  // and 610 lie above it and so select effect scripts; a number below 561 would be taken as a
  // move.
  BTLV_EFF_USE_ITEM = 607,
  BTLV_EFF_RANK_UP = 609,
  BTLV_EFF_RANK_DOWN = 610,
  // Same value as BTLV_EFFECT_IDLE_WAIT_MSG in btlv_effect.h, so the two have to change together.
  BTLV_IDLE_COMM_WAIT = 3,
  BTLV_LIST_ITEM_TARGET = 3,
  BTLV_LIST_FORGET_MOVE = 4,
  BTLV_LIST_MOVE_INFO = 5,
  BTLV_LIST_NONE = 255,
  BTLV_BAG_CAPTURE_DEMO = 2,
  BTLV_OVL_SUB_SCREEN = 285,
  BTLV_OVL_BAG = 286,
  BTLV_OVL_PARTY_LIST = 287,
  BTLV_OVL_SCENARIO = 288,
  BTLV_OVL_CHOICE = 289,
};

// ---- messages
void BtlvCore_StartMsg(BtlvCore *core, const Btlv_StringParam *param);
void BtlvCore_StartMsgStr(BtlvCore *core, const QJL_StrBuf *str, u32 wait, PrintStreamCallback callback);
// The argument array comes without a length, so it must hold as many values as the message with
// this id uses; nothing in the call can check that.
void BtlvCore_StartMsgStd(BtlvCore *core, u16 id, const s32 *args);
void BtlvCore_StartMsgSet(BtlvCore *core, u16 id, const s32 *args);
void BtlvCore_StartMsgMove(BtlvCore *core, u32 vrenId, u16 move);
BOOL BtlvCore_StartMsgTrainer(BtlvCore *core, u32 trainerId, u32 kind);
void BtlvCore_StartMsgCallback(BtlvCore *core, const Btlv_StringParam *param, PrintStreamCallback callback);
void BtlvCore_MakeMsg(BtlvCore *core, const Btlv_StringParam *param);
void BtlvCore_CopyMsgStr(BtlvCore *core, const QJL_StrBuf *str);
// Takes no text, so it depends on what the core already holds: BtlvCore_MakeMsg or
// BtlvCore_CopyMsgStr has to come first.
void BtlvCore_StartMadeMsg(BtlvCore *core);
void BtlvCore_PrintMsg(BtlvCore *core, const Btlv_StringParam *param);
void BtlvCore_PrintMsgStr(BtlvCore *core, const QJL_StrBuf *str);
BOOL BtlvCore_WaitMsg(BtlvCore *core);
void BtlvCore_StartWaitMsg(BtlvCore *core);
// Asking does not end the wait. The order is start, poll this until it is TRUE, then
// BtlvCore_EndWaitMsg.
BOOL BtlvCore_IsWaitMsgDone(BtlvCore *core);
void BtlvCore_EndWaitMsg(BtlvCore *core);
void BtlvCore_StartHideMsgWin(BtlvCore *core);
BOOL BtlvCore_WaitHideMsgWin(BtlvCore *core);
void BtlvCore_PlaySE(BtlvCore *core, u32 se);
void BtlvCore_PlayDamageSE(BtlvCore *core, u32 effectiveness);

// ---- selections on the lower screen
void BtlvCore_StartCommandSelect(BtlvCore *core, BattleVren *vren, u32 argument, u32 *action);
// Returns a u32 where the move selection's wait returns a BOOL, so compare the value itself
// instead of testing it for non-zero.
u32 BtlvCore_WaitCommandSelect(BtlvCore *core);
u32 BtlvCore_WaitCommandSelect_game(BtlvCore *core);
void BtlvCore_StopCommandSelect(BtlvCore *core);
void BtlvCore_StopMoveSelect(BtlvCore *core);
void BtlvCore_StopTargetSelect(BtlvCore *core);
// The start returns before the player has chosen, so `action` must point to storage that outlives
// the whole selection. A local of a function that returns between frames would be gone by the time
// the choice is written.
void BtlvCore_StartMoveSelect(BtlvCore *core, BattleVren *vren, u32 *action);
BOOL BtlvCore_WaitMoveSelect(BtlvCore *core);
BOOL BtlvCore_WaitMoveSelect_game(BtlvCore *core);
void BtlvCore_StartRotationSelect(BtlvCore *core, BattleParty *party, u32 *action);
// Takes neither a creature nor an action pointer, so it can only carry on with those of an earlier
// BtlvCore_StartMoveSelect, whose action must still exist.
void BtlvCore_ResumeMoveSelect(BtlvCore *core);
// Besides keeping `action` alive until the wait ends, the caller has to tell the wait's results 1
// and 2 apart: a plain non-zero test would treat a cancelled selection as a chosen target.
void BtlvCore_StartTargetSelect(BtlvCore *core, BattleVren *vren, u32 *action);
// 0 running, 1 a target chosen, 2 cancelled.
u32 BtlvCore_WaitTargetSelect(BtlvCore *core);
void BtlvCore_ResetScreen(BtlvCore *core);
void BtlvCore_ResetScreenIfShown(BtlvCore *core);
BOOL BtlvCore_IsScreenIdle(BtlvCore *core);
void BattleClientCmd_ForceQuitInputNotify(BtlvCore *core);
BOOL BattleClientCmd_ForceQuitInputWait(BtlvCore *core);
void BtlvCore_ShowRotationScreen(BtlvCore *core);
BOOL BtlvCore_PollRotationInput(BtlvCore *core, u8 *out);
void BtlvCore_HideRotationScreen(BtlvCore *core);
void BtlvCore_ShowYesNo(BtlvCore *core, const Btlv_StringParam *first, const Btlv_StringParam *second, BOOL canCancel);
// Use *answer only after a poll that returned TRUE; while the question is still open there is no
// answer to read.
BOOL BtlvCore_PollYesNo(BtlvCore *core, u8 *answer);

// ---- displays on the upper screen (positions are battle positions unless named view positions)
void BtlvCore_StartMoveEffect(BtlvCore *core, u32 attackerPos, u32 targetPos, u16 move, u32 animType, u32 variant,
                              u32 extra);
BOOL BtlvCore_WaitMoveEffect(BtlvCore *core);
void BtlvCore_StartDamage(BtlvCore *core, u16 move, u32 pos, u32 effectiveness);
BOOL BtlvCore_WaitDamage(BtlvCore *core);
void BtlvCore_StartDamageEffect(BtlvCore *core, u16 move, u32 pos, u32 effectiveness);
BOOL BtlvCore_WaitDamageEffect(BtlvCore *core);
// Takes creature ids where BtlvCore_StartDamage takes a position. `vrenIds` must hold at least
// `count` bytes: a count of 3 covers vrenIds[0] to vrenIds[2].
void BtlvCore_StartMultiDamage(BtlvCore *core, u32 count, u32 effectiveness, const u8 *vrenIds, u16 move);
BOOL BtlvCore_WaitMultiDamage(BtlvCore *core);
// No HP value is passed, although BtlvEffect_CalcGaugeHP needs one. It has to be looked up from
// the position, so the creature's HP should be up to date before this call.
void BtlvCore_StartGaugeHP(BtlvCore *core, u32 pos);
BOOL BtlvCore_WaitGaugeHP(BtlvCore *core);
void BtlvCore_StartFaint(BtlvCore *core, u32 pos);
BOOL BtlvCore_WaitFaint(BtlvCore *core);
void BtlvCore_StartShowVren(BtlvCore *core, u32 pos);
BOOL BtlvCore_WaitShowVren(BtlvCore *core);
// Takes a view position, while BtlvCore_StartSwitchIn takes a battle position. Both are plain u32,
// so the compiler will not notice one passed for the other.
void BtlvCore_StartSwitchOut(BtlvCore *core, u32 viewPos, u32 effect);
BOOL BtlvCore_WaitSwitchOut(BtlvCore *core);
void BtlvCore_StartSwitchIn(BtlvCore *core, u32 pos, u32 clientId, u32 partyIndex);
BOOL BtlvCore_WaitSwitchIn(BtlvCore *core);
void BtlvCore_StartSwapVoskel(BtlvCore *core, u32 clientId, u32 viewA, u32 viewB, u32 posIndexA, u32 posIndexB);
BOOL BtlvCore_WaitSwapVoskel(BtlvCore *core);
void BtlvCore_StartRotation(BtlvCore *core, u32 clientId, u32 direction);
BOOL BtlvCore_WaitRotation(BtlvCore *core);
// The flag runs against the function's name: it is `hidden`, whereas BtlvCore_SetTypeIconVisible
// takes `visible`.
void BtlvCore_SetVrenVisible(BtlvCore *core, u32 viewPos, BOOL hidden);
void BtlvCore_StartPosEffect(BtlvCore *core, u32 viewPos, u32 effect);
BOOL BtlvCore_WaitPosEffect(BtlvCore *core);
void BtlvCore_StartAtkDefEffect(BtlvCore *core, u32 fromView, u32 toView, u32 effect);
BOOL BtlvCore_WaitAtkDefEffect(BtlvCore *core);
void BtlvCore_StartRankUpEffect(BtlvCore *core, u32 viewPos);
void BtlvCore_StartRankDownEffect(BtlvCore *core, u32 viewPos);
// Serves both the rank-up and the rank-down start.
BOOL BtlvCore_WaitRankEffect(BtlvCore *core);
void BtlvCore_StartUseItemEffect(BtlvCore *core, u32 pos);
BOOL BtlvCore_WaitUseItemEffect(BtlvCore *core);
void BtlvCore_ShowAbilityWin(BtlvCore *core, u32 pos, BOOL flash);
// The ability window waits take the position again, unlike most waits here, so each poll must name
// the position its start was given.
BOOL BtlvCore_WaitShowAbilityWin(BtlvCore *core, u32 pos);
void BtlvCore_HideAbilityWin(BtlvCore *core, u32 pos);
BOOL BtlvCore_WaitHideAbilityWin(BtlvCore *core, u32 pos);
void BtlvCore_UpdateAbilityWin(BtlvCore *core, u32 pos);
BOOL BtlvCore_WaitUpdateAbilityWin(BtlvCore *core, u32 pos);
void BtlvCore_StartIllusionBreak(BtlvCore *core, u32 pos, BOOL immediate);
BOOL BtlvCore_WaitIllusionBreak(BtlvCore *core);
void BtlvCore_StartFormChange(BtlvCore *core, u32 viewPos);
BOOL BtlvCore_WaitFormChange(BtlvCore *core);
// The target comes first and the source second, the reverse of the from and to order of
// BtlvCore_StartAtkDefEffect.
void BtlvCore_StartTransform(BtlvCore *core, u32 targetView, u32 sourceView);
BOOL BtlvCore_WaitTransform(BtlvCore *core);
void BtlvCore_StartLevelUpWin(BtlvCore *core, BattleVren *vren, const u16 *gains);
BOOL BtlvCore_WaitLevelUpWin(BtlvCore *core);
// Second of three stages: window, stats, close. It takes no creature or gains, so it relies on
// those given to BtlvCore_StartLevelUpWin, and each stage should be waited out before the next one
// starts.
void BtlvCore_StartLevelUpStats(BtlvCore *core);
BOOL BtlvCore_WaitLevelUpStats(BtlvCore *core);
void BtlvCore_StartCloseLevelUpWin(BtlvCore *core);
BOOL BtlvCore_WaitCloseLevelUpWin(BtlvCore *core);
void BtlvCore_StartFadeOut(BtlvCore *core);
BOOL BtlvCore_WaitFadeOut(BtlvCore *core);
void BtlvCore_StartFadeIn(BtlvCore *core);
BOOL BtlvCore_WaitFadeIn(BtlvCore *core);

// ---- recorded battles and the film studio
s32 BtlvCore_CheckRecorderInput(BtlvCore *core);
void BtlvCore_ShowRecorderChapter(BtlvCore *core, u32 chapter, u32 shown);
void BtlvCore_ShowRecorderSkipping(BtlvCore *core, u32 chapter);
void BtlvCore_ShowRecorderMessage(BtlvCore *core, u32 chapter, u32 kind);
void BtlvCore_SetClactGauge(BtlvCore *core, u32 count, u32 value);
void BtlvCore_ShowClactPopup(BtlvCore *core, u32 kind);
BOOL BtlvCore_IsClactPopupShowing(BtlvCore *core);
void BtlvCore_SetTypeIconVisible(BtlvCore *core, BOOL visible, u32 index, u32 animation);
void BtlvCore_StartTypeIconAnim(BtlvCore *core, u32 index);
u32 BtlvCore_GetTypeMask(BtlvCore *core);

// ---- sub-screens
void BattleClientCmd_StartItemSelect(BtlvCore *core, u32 bagMode, u32 shooterEnergy, u32 shooterSpent, BOOL firstVren,
                                     BOOL greyBalls);
BOOL BtlvCore_WaitItemSelect(BtlvCore *core);
BOOL BtlvCore_WaitItemSelect_game(BtlvCore *core);
void BtlvCore_QuitItemSelect(BtlvCore *core);
// This getter and the three after it take just the core, so they describe the latest item
// selection and mean something only once its wait has finished.
u16 BtlvCore_GetSelectedItem(BtlvCore *core);
u8 BtlvCore_GetItemCost(BtlvCore *core);
u8 BtlvCore_GetSelectedPartyIndex(BtlvCore *core);
u8 BtlvCore_GetSelectedMoveSlot(BtlvCore *core);
void BtlvCore_SaveBagCursor(BtlvCore *core);
void BattleClientCmd_StartVoskList(BtlvCore *core, u32 listType, u32 cursor, u32 option, VoskSelect *select);
BOOL BattleClientCmd_WaitVoskSelect(BtlvCore *core);
void BattleClientCmd_QuitVoskSelect(BtlvCore *core);
void BattleClientCmd_StartMoveInfoView(BtlvCore *core, u32 cursor, u32 moveSlot);
void BtlvCore_StartForgetMoveSelect(BtlvCore *core, u32 cursor, u32 option);
// The result pointer is passed to the wait and not to the start, so unlike `action` in the move
// selection it need not be kept from one frame to the next.
BOOL BtlvCore_WaitForgetMoveSelect(BtlvCore *core, u8 *moveSlot);
void BtlvCore_StartScenario(BtlvCore *core, u32 value);
BOOL BtlvCore_WaitScenario(BtlvCore *core);
void BtlvCore_QuitScenario(BtlvCore *core);
// First step of a fixed order: set the count here, give the strings by index with
// BtlvCore_SetChoiceStr, then call BtlvCore_StartChoice and poll BtlvCore_WaitChoice. With a count
// of 3, three strings are due before the start.
void BtlvCore_SetupChoice(BtlvCore *core, u32 count, void *data);
void BtlvCore_SetChoiceStr(BtlvCore *core, u32 index, QJL_StrBuf *str);
void BtlvCore_StartChoice(BtlvCore *core);
BOOL BtlvCore_WaitChoice(BtlvCore *core);
BOOL BtlvCore_CanPlayListSE(BtlvCore *core);
void BtlvCore_SetupVoskListParam(BtlvCore *core, BtlvPartyListParam *param, u32 listType, u32 cursor, u32 option);

// ---- what the operations ask of the lower screen, the effect system, the
// sub-screens' applications and the pilot
void BtlvScd_StartCommandSelect(BtlvScd *scd, BattleVren *vren, u32 argument, u32 shooterEnergy, u32 *action);
// Has no argument saying which selection to cancel, so it cannot be limited to one of them.
void BtlvScd_CancelProcs(BtlvScd *scd);
void BtlvScd_StartMoveSelect(BtlvScd *scd, BattleVren *vren, u32 *action);
void BtlvScd_StartRotationSelect(BtlvScd *scd, BattleParty *party, u32 *action);
void BtlvScd_ResumeMoveSelect(BtlvScd *scd);
BOOL BtlvScd_IsDone(BtlvScd *scd);
void BtlvScd_StartTargetSelect(BtlvScd *scd, BattleVren *vren, u32 *action);
BOOL BtlvScd_IsTargetSelectDone(BtlvScd *scd);
// Together with BtlvScd_IsTargetSelectDone this covers the three results of
// BtlvCore_WaitTargetSelect: not done is 0, done with a target is 1, done without one is 2.
BOOL BtlvScd_IsTargetChosen(BtlvScd *scd);
void BtlvScd_ResetScreenIfShown(BtlvScd *scd);
void BtlvScd_ForceQuitInput(BtlvScd *scd);
BOOL BtlvScd_IsForceQuitInputDone(BtlvScd *scd);
// The party is an untyped pointer, so the compiler accepts any object here; the core must pass the
// right one, as its own callers give none.
void BtlvScd_ShowRotationScreen(BtlvScd *scd, void *party);
BOOL BtlvScd_PollRotationInput(BtlvScd *scd, u8 *out);
void BtlvScd_HideRotationScreen(BtlvScd *scd);
void BtlvScd_ShowYesNo(BtlvScd *scd, BtlvYesNoWork *question);
BOOL BtlvScd_PollYesNo(BtlvScd *scd, u8 *answer);
void BtlvScd_StartFadeOut(BtlvScd *scd, BOOL fromFull);
void BtlvScd_StartFadeIn(BtlvScd *scd);
// One question serves both fade directions, so the caller has to remember which fade it started.
BOOL BtlvScd_IsFadeDone(BtlvScd *scd);
void BtlvScd_OnFadeOutDone(BtlvScd *scd);
void BtlvScd_OnFadeInStart(BtlvScd *scd);
s32 BtlvScd_CheckRecorderInput(BtlvScd *scd);
void BtlvScd_SetTypeIconVisible(BtlvScd *scd, BOOL visible, u32 index, u32 animation);
void BtlvScd_StartTypeIconAnim(BtlvScd *scd, u32 index);
u32 BtlvScd_GetTypeMask(BtlvScd *scd);

// The effect functions take no instance and work on the one BtlvEffect_GetInstance returns, so the
// effect system must have been created first.
void BtlvEffect_Start(u32 effect);
void BtlvEffect_StartAtkDef(u32 fromView, u32 toView, u32 effect);
BOOL BtlvEffect_CheckExist(u32 viewPos);
BOOL BtlvEffect_CheckExistVoskel(u32 viewPos);
void BtlvEffect_StartEffect285(u32 viewPos);
void BtlvEffect_StartEffect286(u32 viewPos);
void BtlvEffect_SwapVoskel(u32 viewA, u32 viewB);
void BtlvEffect_StartRotation(u32 direction, u32 side, BOOL animate);
void BtlvEffect_SetIdleEffectMode(u32 mode);
void BtlvEffect_StopIdleEffect(void);
void BtlvEffect_StartEffect23D(u32 viewPos);
void BtlvEffect_StartEffect26E(u32 viewPos);
void BtlvEffect_StartEffect26F(u32 viewPos);
// Also declared in btlv_effect.h, as is BtlvEffect_PlayBgm. Keep the parameter lists identical: a
// changed one would declare a second overload instead of raising an error here. The status comes
// before the position, and swapping them still compiles.
void BtlvEffect_SetGaugeStatus(u32 status, u32 viewPos);
void BtlvEffect_PlayBgm(u32 bgm);
void *BtlvEffect_GetClact(void);
void BtlvClact_SetGauge(void *clact, u32 count, u32 value);
void BtlvClact_ShowPopup(void *clact, u32 kind, QJL_Font *font);
BOOL BtlvClact_IsPopupShowing(void *clact);

void BBagMain_Start(BtlvBagParam *param);
void BScenarioMain_Start(BtlvScenarioParam *param);
void BChoiceMain_Start(BtlvChoiceParam *param);

BOOL PortBattle_Switch(BattleClient *client, BattleVren *vren);
// Writes its choice through the same kind of `action` pointer as BtlvCore_StartMoveSelect, but
// takes the client instead of the core.
void PortBattle_PickMove(BattleClient *client, BattleVren *vren, u32 *action);

} // namespace QZ_NS
