// The view's start and wait operations. A start begins the presentation and
// returns; its wait, polled once a frame, reports when it is over. While a
// recorded battle skips chapters no message or sound starts and gauges and
// sprites change at once, so the waits find nothing running. Every operation
// finds no view in a client that has none: a start then does nothing and a
// wait is done.

#include "m2/btlv_core_ops.h"

#include <cstring>

#include "host/pilot.h"

#include "m2/bag_save.h"
#include "m2/btl_client.h"
#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_string.h"
#include "m2/btl_vren.h"
#include "m2/ovl.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  STUDIO_AUDIENCE = 1,
  STUDIO_TYPES = 2,
  SETUP_FLAG_BAG_NO_BALLS = 0x40,
  SETUP_FLAG_BAG_LIMITED = 0x10000,
  POCKET_BALLS = 2,
  BAG_MODE_SHOOTER = 1,
  YESNO_CANCEL_TEXT = 2,
  UI_CANCEL_TEXT = 6,
  LIST_PICK_ONE = 1,
  LIST_PICK_TWO = 2,
};

// The core must not be null here. A core without a client counts as not skipping.
BOOL Skipping(const BtlvCore *core) { return core->client && BattleClient_IsChapterSkipping(core->client); }
// Sprites and effects are addressed by view position, so a battle position has to pass through
// here first.
u32 ToView(const BtlvCore *core, u32 pos) { return BattlePosToViewPos(core->mainModule, pos); }
BtlvCore *CoreOf(void *arg) { return static_cast<BtlvCore *>(arg); }

// Notes whose choice is being made and where the answer goes. The action pointer is kept, not what
// it points to, so the caller's record must stay valid until the selection ends.
void Remember(BtlvCore *core, BattleVren *vren, u32 *action) {
  core->selectingVren = vren;
  core->selectingVrenId = vren ? GetVrenID(vren) : (u32)BTL_VREN_NONE;
  core->actionRecord = action;
}

// ---- sub-procedures of the multi-step displays

BOOL DamageProc(s32 *seq, void *arg) {
  BtlvCore *core = CoreOf(arg);
  const BtlvDamageWork *w = BtlvCore_GetWorkAs<BtlvDamageWork>(core);
  // The first poll starts the display and its sound and returns FALSE even when chapters are
  // skipped, so a damage display takes at least two polls.
  if (*seq == 0) {
    BtlvScu_StartDamage(core->scu, w->pos, (u16)w->move, Skipping(core));
    BtlvCore_PlayDamageSE(core, w->effectiveness);
    ++*seq;
    return FALSE;
  }
  return BtlvScu_WaitDamage(core->scu);
}

// Reads the same record as DamageProc but shows the hit effect alone, so it ends when the effect
// system is idle and does not ask the upper screen's unit.
BOOL DamageEffectProc(s32 *seq, void *arg) {
  BtlvCore *core = CoreOf(arg);
  const BtlvDamageWork *w = BtlvCore_GetWorkAs<BtlvDamageWork>(core);
  if (*seq == 0) {
    BtlvScu_StartDamageEffect(core->scu, w->pos, (u16)w->move);
    BtlvCore_PlayDamageSE(core, w->effectiveness);
    ++*seq;
    return FALSE;
  }
  return !BtlvEffect_IsBusy();
}

BOOL SwitchInProc(s32 *seq, void *arg) {
  BtlvCore *core = CoreOf(arg);
  const BtlvSwitchInWork *w = BtlvCore_GetWorkAs<BtlvSwitchInWork>(core);
  if (*seq == 0) {
    // The skip state is read when this step runs, not when the operation was started.
    BtlvScu_StartMemberIn(core->scu, w->pos, w->clientId, w->partyIndex, Skipping(core));
    ++*seq;
    return FALSE;
  }
  return BtlvScu_WaitMemberIn(core->scu);
}

// The sprites trade places first, and only when that effect is over are the two gauges hidden and,
// one poll later, shown again. The effect is given view positions and the gauges battle positions,
// which is why the record holds both pairs.
BOOL SwapProc(s32 *seq, void *arg) {
  BtlvCore *core = CoreOf(arg);
  const BtlvSwapWork *w = BtlvCore_GetWorkAs<BtlvSwapWork>(core);
  switch (*seq) {
    case 0:
      BtlvEffect_SwapVoskel(w->viewA, w->viewB);
      BtlvCore_PlaySE(core, BTLV_SE_SWAP);
      ++*seq;
      return FALSE;
    case 1:
      if (BtlvEffect_IsBusy()) return FALSE;
      BtlvScu_HideGaugePair(core->scu, w->battleA, w->battleB);
      ++*seq;
      return FALSE;
    default:
      BtlvScu_ShowGaugePair(core->scu, w->battleA, w->battleB);
      return TRUE;
  }
}

BOOL RotationProc(s32 *seq, void *arg) {
  BtlvCore *core = CoreOf(arg);
  const BtlvRotationWork *w = BtlvCore_GetWorkAs<BtlvRotationWork>(core);
  switch (*seq) {
    case 0:
      // The second argument is the low bit of the first slot's view position: 0, 2 or 4 gives 0
      // and 1, 3 or 5 gives 1. The third is false while chapters are skipped.
      BtlvEffect_StartRotation(w->direction, w->view[0] & 1u, !Skipping(core));
      ++*seq;
      return FALSE;
    case 1:
      if (BtlvEffect_IsBusy()) return FALSE;
      // The gauges are taken down only after the turn has ended, and come back on the next poll.
      for (u32 i = 0; i < BTLV_ROTATION_SLOTS; i++) BtlvScu_HideGauge(core->scu, w->battle[i]);
      ++*seq;
      return FALSE;
    default:
      for (u32 i = 0; i < BTLV_ROTATION_SLOTS; i++) BtlvScu_ShowGauge(core->scu, w->battle[i]);
      return TRUE;
  }
}

// ---- main procedures of the selections

BOOL CommandSelectProc(BtlvCore *core, s32 *seq, void *) {
  // The page opens on the first poll. The shooter energy is read at that moment, and a core
  // without a client passes 0.
  if (*seq == 0) {
    BtlvScd_StartCommandSelect(core->scd, core->selectingVren, core->selectArg,
                               core->client ? BattleClient_GetShooterEnergy(core->client) : 0, core->actionRecord);
    ++*seq;
    return FALSE;
  }
  // 0 stands for no answer yet, so it can never be an answer itself. The value stays in the core
  // for BtlvCore_WaitCommandSelect_game to return.
  core->selectResult = BtlvScd_GetCommandResult(core->scd);
  return core->selectResult != 0;
}

// Has no start step, because the operations that use it open their page before they fill the slot.
BOOL LowerScreenDoneProc(BtlvCore *core, s32 *, void *) { return BtlvScd_IsDone(core->scd); }

// Opens the page on its first poll, unlike move selection, where the start itself does so.
BOOL TargetSelectProc(BtlvCore *core, s32 *seq, void *) {
  if (*seq == 0) {
    BtlvScd_StartTargetSelect(core->scd, core->selectingVren, core->actionRecord);
    ++*seq;
    return FALSE;
  }
  return BtlvScd_IsTargetSelectDone(core->scd);
}

// With the slot emptied, a later poll finds nothing to run and reports done. For a command
// selection it then returns selectResult, still 0 from the start because no answer had come.
void StopSelection(BtlvCore *core) {
  if (!core) return;
  BtlvEffect_StopIdleEffect();
  BtlvScd_CancelProcs(core->scd);
  BtlvCore_ClearMainProc(core);
}

// ---- sub-screens

// The bag's screen kind, by the first rule that applies.
u8 BagScreenKind(const BtlvCore *core, BOOL firstVren, BOOL greyBalls) {
  // The order of the tests decides. A wild battle against two living creatures gives 2 even when
  // greyBalls is set, and a battle that is not wild gives 5 or 0 without looking at either.
  BtlMainWork *main = core->mainModule;
  if (!firstVren) return 3;
  if (BtlSetup_IsBattleType(main, SETUP_FLAG_BAG_NO_BALLS)) return 1;
  const BOOL limited = BtlSetup_IsBattleType(main, SETUP_FLAG_BAG_LIMITED) != 0;
  if (BtlSetup_GetBattleType(main) != BTL_KIND_WILD) return limited ? 5 : 0;
  if (VoskCon_GetClientAliveCount(core->container, 1) >= 2) return 2;
  if (greyBalls) return 4;
  return limited ? 5 : 0;
}

// The overlay the sub-screens share is loaded as the fade begins. The last state of each runner
// unloads it, so a sub-screen has to be polled to its end.
void FadeOut(BtlvCore *core, BOOL fromFull) {
  BtlvScd_StartFadeOut(core->scd, fromFull);
  QJL_OvlLoad(BTLV_OVL_SUB_SCREEN);
}
// The follow-up runs in the poll that finds the fade finished. A caller has to leave its state on
// TRUE, or the follow-up would run again.
BOOL FadeOutDone(BtlvCore *core) {
  if (!BtlvScd_IsFadeDone(core->scd)) return FALSE;
  BtlvScd_OnFadeOutDone(core->scd);
  return TRUE;
}
void FadeIn(BtlvCore *core) {
  BtlvScd_StartFadeIn(core->scd);
  BtlvScd_OnFadeInStart(core->scd);
}

// The party list's results into the client's creature selection, unless
// the list only showed moves or was told to quit.
void HandOverResults(BtlvCore *core) {
  BtlvPartyListParam *p = &core->partyListParam;
  VoskSelect *select = core->vrenSelect;
  if (!select) return;
  // Empty result slots are passed over but the others keep their index, so a lone result in slot 1
  // is pushed as slot 1.
  if (p->listType != BTLV_LIST_MOVE_INFO && !p->quitRequest)
    for (u32 i = 0; i < BTLV_PARTY_RESULTS; i++)
      if (p->results[i] != BTLV_LIST_NONE) VoskSelect_Push(select, i, p->results[i]);
  // Cleared also when nothing was pushed, so that the client learns the selection is over after a
  // quit.
  select->selecting = 0;
}

// The party list's states, shared by the list, the move information and the
// forget-move screens.
BOOL RunPartyList(BtlvCore *core, BOOL fromFull, BOOL handOver) {
  // State 0 opens the list here, whereas for the bag and the studio screens it means nothing is
  // running. The last state returns to 0, so a caller must stop polling once it has had TRUE, or
  // the list would open again.
  BtlvPartyListParam *p = &core->partyListParam;
  switch (core->subAppState) {
    case 0:
      FadeOut(core, fromFull);
      core->subAppState = 1;
      return FALSE;
    case 1:
      if (!FadeOutDone(core)) return FALSE;
      QJL_OvlLoad(BTLV_OVL_PARTY_LIST);
      BPlistMain_Start(p);
      core->subAppState = 2;
      return FALSE;
    case 2:
      if (!p->finished) return FALSE;
      // The client's selection is released here, while the wait itself goes on until the lower
      // screen has faded back in.
      if (handOver) HandOverResults(core);
      QJL_OvlUnload(BTLV_OVL_PARTY_LIST);
      FadeIn(core);
      core->subAppState = 3;
      return FALSE;
    case 3:
      if (BtlvScd_IsFadeDone(core->scd)) core->subAppState = 4;
      return FALSE;
    default:
      QJL_OvlUnload(BTLV_OVL_SUB_SCREEN);
      core->subAppState = 0;
      return TRUE;
  }
}

// The scenario and choice screens' states.
BOOL RunStudioScreen(BtlvCore *core, BOOL fromFull, s32 overlay, u8 *finished, void (*start)(BtlvCore *)) {
  // State 0 means no screen was started and is done at once; the start operations set 1. The start
  // function is passed in so that it runs only after the fade and the overlay load.
  switch (core->subAppState) {
    case 0:
      return TRUE;
    case 1:
      FadeOut(core, fromFull);
      core->subAppState = 2;
      return FALSE;
    case 2:
      if (!FadeOutDone(core)) return FALSE;
      QJL_OvlLoad(overlay);
      start(core);
      core->subAppState = 3;
      return FALSE;
    case 3:
      // The flag is read through the pointer on each poll. The start operations clear it, since
      // one left from an earlier screen would end this one immediately.
      if (!*finished) return FALSE;
      QJL_OvlUnload(overlay);
      core->subAppState = 4;
      return FALSE;
    case 4:
      FadeIn(core);
      core->subAppState = 5;
      return FALSE;
    default:
      if (!BtlvScd_IsFadeDone(core->scd)) return FALSE;
      QJL_OvlUnload(BTLV_OVL_SUB_SCREEN);
      core->subAppState = 0;
      return TRUE;
  }
}

void StartScenarioApp(BtlvCore *core) { BScenarioMain_Start(&core->scenarioParam); }
void StartChoiceApp(BtlvCore *core) { BChoiceMain_Start(&core->choiceParam); }

} // namespace

// ---------------------------------------------------------------- messages

// The two starts share one body, so neither is reached through the other's
// public name.
static void StartMsgWith(BtlvCore *core, const Btlv_StringParam *param, PrintStreamCallback callback) {
  if (!core) return;
  // The text is made even while chapters are skipped; only the printing is left out, inside
  // BtlvCore_StartMsgStr.
  BtlvCore_MakeString(param, core->msg);
  BtlvCore_StartMsgStr(core, core->msg, param->wait, callback);
}

void BtlvCore_StartMsg(BtlvCore *core, const Btlv_StringParam *param) { StartMsgWith(core, param, nullptr); }

// The streamed messages of this group pass through here, so this is where a missing view or
// chapter skipping silences them. The wait is cut to 16 bits.
void BtlvCore_StartMsgStr(BtlvCore *core, const QJL_StrBuf *str, u32 wait, PrintStreamCallback callback) {
  if (!core || Skipping(core)) return;
  BtlvScu_StartMsg(core->scu, str, (u16)wait, callback);
}

// Formats directly from the caller's array, without a Btlv_StringParam, so there is no wait to
// pass on and BTLV_MSG_WAIT is used. The set and move variants below do the same.
void BtlvCore_StartMsgStd(BtlvCore *core, u16 id, const s32 *args) {
  if (!core) return;
  BtlString_FormatStdMsgArgs(core->msg, id, args);
  BtlvCore_StartMsgStr(core, core->msg, BTLV_MSG_WAIT, nullptr);
}

void BtlvCore_StartMsgSet(BtlvCore *core, u16 id, const s32 *args) {
  if (!core) return;
  BtlString_FormatSetMsg(core->msg, id, args);
  BtlvCore_StartMsgStr(core, core->msg, BTLV_MSG_WAIT, nullptr);
}

void BtlvCore_StartMsgMove(BtlvCore *core, u32 vrenId, u16 move) {
  if (!core) return;
  BtlString_FormatMoveMsg(core->msg, vrenId, move);
  BtlvCore_StartMsgStr(core, core->msg, BTLV_MSG_WAIT, nullptr);
}

// FALSE means the trainer has no line of this kind, or there is no view, and nothing was started.
// TRUE says the line exists, even if chapter skipping then kept it from being printed.
BOOL BtlvCore_StartMsgTrainer(BtlvCore *core, u32 trainerId, u32 kind) {
  if (!core || !TrainerMsg_CheckExists(trainerId, kind, core->heap)) return FALSE;
  TrainerMsg_Load(trainerId, kind, core->msg, core->heap);
  BtlvCore_StartMsgStr(core, core->msg, BTLV_MSG_WAIT, nullptr);
  return TRUE;
}

void BtlvCore_StartMsgCallback(BtlvCore *core, const Btlv_StringParam *param, PrintStreamCallback callback) {
  StartMsgWith(core, param, callback);
}

// Making and printing are split here: this or BtlvCore_CopyMsgStr fills the shared buffer and
// BtlvCore_StartMadeMsg prints it later. Another message made in between would replace the text.
void BtlvCore_MakeMsg(BtlvCore *core, const Btlv_StringParam *param) {
  if (core) BtlvCore_MakeString(param, core->msg);
}
void BtlvCore_CopyMsgStr(BtlvCore *core, const QJL_StrBuf *str) {
  if (core) QJL_StrBufCopy(core->msg, str);
}
void BtlvCore_StartMadeMsg(BtlvCore *core) {
  if (core) BtlvCore_StartMsgStr(core, core->msg, BTLV_MSG_WAIT, nullptr);
}

void BtlvCore_PrintMsg(BtlvCore *core, const Btlv_StringParam *param) {
  if (!core) return;
  BtlvCore_MakeString(param, core->msg);
  BtlvCore_PrintMsgStr(core, core->msg);
}
// The same two tests as for a streamed message, but the text goes up at once and takes no wait or
// callback.
void BtlvCore_PrintMsgStr(BtlvCore *core, const QJL_StrBuf *str) {
  if (!core || Skipping(core)) return;
  BtlvScu_PrintMsgAtOnce(core->scu, str);
}

BOOL BtlvCore_WaitMsg(BtlvCore *core) { return !core || BtlvScu_WaitMsg(core->scu); }

// Also puts the effect system into its idle mode for the wait; BtlvCore_EndWaitMsg has to follow
// to stop it.
void BtlvCore_StartWaitMsg(BtlvCore *core) {
  if (!core) return;
  BtlvEffect_SetIdleEffectMode(BTLV_IDLE_COMM_WAIT);
  BtlvScu_StartWaitMsg(core->scu);
}
BOOL BtlvCore_IsWaitMsgDone(BtlvCore *core) { return !core || BtlvScu_WaitWaitMsg(core->scu); }
// The text stays in the window until the next message replaces it.
void BtlvCore_EndWaitMsg(BtlvCore *core) {
  if (!core) return;
  BtlvEffect_StopIdleEffect();
  BtlvScu_HideWaitMsg(core->scu);
}

void BtlvCore_StartHideMsgWin(BtlvCore *core) {
  if (core) BtlvScu_StartMsgWinHide(core->scu);
}
BOOL BtlvCore_WaitHideMsgWin(BtlvCore *core) { return !core || BtlvScu_WaitMsgWinHide(core->scu); }

void BtlvCore_PlaySE(BtlvCore *core, u32 se) {
  if (core && !Skipping(core)) QJL_SndSEPlay((u16)se);
}

// 2 picks the super sound and 3 the weak one; other values, 0 included, get the plain hit.
void BtlvCore_PlayDamageSE(BtlvCore *core, u32 effectiveness) {
  const u32 se = effectiveness == 2 ? BTLV_SE_DAMAGE_SUPER : effectiveness == 3 ? BTLV_SE_DAMAGE_WEAK : BTLV_SE_DAMAGE;
  BtlvCore_PlaySE(core, se);
}

// ---------------------------------------------------------------- selections

void BtlvCore_StartCommandSelect(BtlvCore *core, BattleVren *vren, u32 argument, u32 *action) {
  if (!core) return;
  Remember(core, vren, action);
  core->selectArg = (u8)argument;
  // Zeroed so that a result from an earlier selection cannot be taken for this one's.
  core->selectResult = 0;
  BtlvCore_SetMainProc(core, CommandSelectProc);
}

// 0 covers both no answer yet and no view.
u32 BtlvCore_WaitCommandSelect_game(BtlvCore *core) {
  if (!core) return 0;
  return BtlvCore_RunMainProc(core) ? core->selectResult : 0;
}

// The pilot sees the menu up, and may turn a chosen fight into a switch.
u32 BtlvCore_WaitCommandSelect(BtlvCore *core) {
  const u32 result = BtlvCore_WaitCommandSelect_game(core);
  BtlvCore_ProbeCommandPoll();
  // A fight that the pilot turns into a switch is reported as undecided. The finished procedure
  // has left the slot but selectResult still holds 1, so unless something resets them the next
  // poll yields 1 again and the pilot is asked again.
  if (core && result == 1 && PortBattle_Switch(core->client, core->selectingVren)) return 0;
  return result;
}

void BtlvCore_StopCommandSelect(BtlvCore *core) { StopSelection(core); }
void BtlvCore_StopMoveSelect(BtlvCore *core) { StopSelection(core); }
void BtlvCore_StopTargetSelect(BtlvCore *core) { StopSelection(core); }

void BtlvCore_StartMoveSelect(BtlvCore *core, BattleVren *vren, u32 *action) {
  if (!core) return;
  Remember(core, vren, action);
  // The page opens right here, so the procedure put in the slot has only to poll it.
  BtlvScd_StartMoveSelect(core->scd, vren, action);
  BtlvCore_SetMainProc(core, LowerScreenDoneProc);
}

BOOL BtlvCore_WaitMoveSelect_game(BtlvCore *core) { return !core || BtlvCore_RunMainProc(core); }

// The pilot may pick the move once the page has written its choice.
BOOL BtlvCore_WaitMoveSelect(BtlvCore *core) {
  const BOOL done = BtlvCore_WaitMoveSelect_game(core);
  // Runs after the page is done, so a move the pilot picks can replace the one written to the
  // action record.
  if (core && done) PortBattle_PickMove(core->client, core->selectingVren, core->actionRecord);
  return done;
}

void BtlvCore_StartRotationSelect(BtlvCore *core, BattleParty *party, u32 *action) {
  if (!core) return;
  // The party's first creature stands for the whole party as the one selecting; without a party
  // there is none. The party is kept as well.
  Remember(core, party ? BattleParty_GetVren(party, 0) : nullptr, action);
  core->rotationParty = party;
  BtlvScd_StartRotationSelect(core->scd, party, action);
  BtlvCore_SetMainProc(core, LowerScreenDoneProc);
}

// Does not call Remember: the creature and the action record of the earlier start still apply, so
// there must have been one.
void BtlvCore_ResumeMoveSelect(BtlvCore *core) {
  if (!core) return;
  BtlvScd_ResumeMoveSelect(core->scd);
  BtlvCore_SetMainProc(core, LowerScreenDoneProc);
}

void BtlvCore_StartTargetSelect(BtlvCore *core, BattleVren *vren, u32 *action) {
  if (!core) return;
  Remember(core, vren, action);
  BtlvCore_SetMainProc(core, TargetSelectProc);
}

// 0 means still choosing, 1 that a target was chosen and 2 that the page ended without one.
// Without a view the answer is 2, so the caller does not wait for ever.
u32 BtlvCore_WaitTargetSelect(BtlvCore *core) {
  if (!core) return 2;
  if (!BtlvCore_RunMainProc(core)) return 0;
  return BtlvScd_IsTargetChosen(core->scd) ? 1 : 2;
}

void BtlvCore_ResetScreen(BtlvCore *core) {
  if (core) BtlvScd_ResetScreen(core->scd);
}
void BtlvCore_ResetScreenIfShown(BtlvCore *core) {
  if (core) BtlvScd_ResetScreenIfShown(core->scd);
}
BOOL BtlvCore_IsScreenIdle(BtlvCore *core) { return !core || BtlvScd_IsIdle(core->scd); }

void BattleClientCmd_ForceQuitInputNotify(BtlvCore *core) {
  if (core) BtlvScd_ForceQuitInput(core->scd);
}
BOOL BattleClientCmd_ForceQuitInputWait(BtlvCore *core) { return !core || BtlvScd_IsForceQuitInputDone(core->scd); }

// Hands over the core's shared work area, the memory in which the displays keep their records.
void BtlvCore_ShowRotationScreen(BtlvCore *core) {
  if (core) BtlvScd_ShowRotationScreen(core->scd, core->work);
}
// Without a view there is never input, so this gives FALSE where the waits would give TRUE.
BOOL BtlvCore_PollRotationInput(BtlvCore *core, u8 *out) { return core && BtlvScd_PollRotationInput(core->scd, out); }
void BtlvCore_HideRotationScreen(BtlvCore *core) {
  if (core) BtlvScd_HideRotationScreen(core->scd);
}

// The pilot is told whether the question on screen may be answered no.
void BtlvCore_ShowYesNo(BtlvCore *core, const Btlv_StringParam *first, const Btlv_StringParam *second, BOOL canCancel) {
  if (!core) return;
  const u32 kind = Btlv_StringParam_GetKind(first);
  const BOOL cancelText = (kind == BTLV_STR_YESNO && first->id == YESNO_CANCEL_TEXT) ||
                          (kind == BTLV_STR_UI && first->id == UI_CANCEL_TEXT);
  // 2 says that no is an allowed answer and 1 that a question is up without it. With canCancel
  // set, a first text of the yes/no kind with id 2 gives 2, while one with another id gives 1.
  // BtlvCore_PollYesNo sets 0 once an answer is in.
  gZuraRizorYesNo = canCancel && cancelText ? 2 : 1;
  BtlvYesNoWork *w = BtlvCore_GetWorkAs<BtlvYesNoWork>(core);
  const Btlv_StringParam *texts[2] = {first, second};
  for (u32 i = 0; i < 2; i++) {
    w->labels[i] = QJL_StrBufCreate(BTLV_YESNO_CHARS, core->heap);
    BtlvCore_MakeString(texts[i], w->labels[i]);
  }
  w->canCancel = canCancel ? 1 : 0;
  BtlvScd_ShowYesNo(core->scd, w);
  // The labels live only for this call, so BtlvScd_ShowYesNo must be finished with them when it
  // returns. Clearing the fields keeps dead pointers out of the shared work area.
  for (u32 i = 0; i < 2; i++) {
    QJL_StrBufFree(w->labels[i]);
    w->labels[i] = nullptr;
  }
}

// The answer and the pilot's flag change only in the poll that brings an answer; without a view
// none comes.
BOOL BtlvCore_PollYesNo(BtlvCore *core, u8 *answer) {
  if (!core || !BtlvScd_PollYesNo(core->scd, answer)) return FALSE;
  gZuraRizorYesNo = 0;
  return TRUE;
}

// ---------------------------------------------------------------- displays

void BtlvCore_StartMoveEffect(BtlvCore *core, u32 attackerPos, u32 targetPos, u16 move, u32 animType, u32 variant,
                              u32 extra) {
  if (!core) return;
  // A move without a target is passed on as BTLV_VIEW_NONE; the special value must not go through
  // the position conversion.
  const u32 target = targetPos == BTLV_POS_NONE ? (u32)BTLV_VIEW_NONE : ToView(core, targetPos);
  BtlvScu_StartMoveEffect(core->scu, ToView(core, attackerPos), target, move, animType, variant, extra);
}
BOOL BtlvCore_WaitMoveEffect(BtlvCore *core) { return !core || BtlvScu_WaitMoveEffect(core->scu); }

void BtlvCore_StartDamage(BtlvCore *core, u16 move, u32 pos, u32 effectiveness) {
  if (!core) return;
  BtlvDamageWork *w = BtlvCore_GetWorkAs<BtlvDamageWork>(core);
  // Stored signed and cast back to u16 when used, which returns the same 16 bits.
  w->move = (s16)move;
  w->effectiveness = (u8)effectiveness;
  w->pos = (u8)pos;
  // Nothing is shown yet: the first BtlvCore_WaitDamage runs step 0. The shared record must stay
  // untouched until the wait is over.
  BtlvCore_SetSubProc(core, DamageProc);
}
BOOL BtlvCore_WaitDamage(BtlvCore *core) { return !core || BtlvCore_RunSubProc(core); }

void BtlvCore_StartDamageEffect(BtlvCore *core, u16 move, u32 pos, u32 effectiveness) {
  // Under chapter skipping the slot is left as it is, so if it is empty the wait is done at once.
  // BtlvCore_StartDamage goes ahead in that case and passes the skip on.
  if (!core || Skipping(core)) return;
  BtlvDamageWork *w = BtlvCore_GetWorkAs<BtlvDamageWork>(core);
  w->move = (s16)move;
  w->effectiveness = (u8)effectiveness;
  w->pos = (u8)pos;
  BtlvCore_SetSubProc(core, DamageEffectProc);
}
BOOL BtlvCore_WaitDamageEffect(BtlvCore *core) { return !core || BtlvCore_RunSubProc(core); }

// The server sends one creature a position at most; more than the record's
// six are not kept.
void BtlvCore_StartMultiDamage(BtlvCore *core, u32 count, u32 effectiveness, const u8 *vrenIds, u16 move) {
  if (!core) return;
  BtlvMultiDamageWork *w = BtlvCore_GetWorkAs<BtlvMultiDamageWork>(core);
  const u32 n = count < BTLV_MULTI_DAMAGE_MAX ? count : (u32)BTLV_MULTI_DAMAGE_MAX;
  // The ids become battle positions here, so the caller's array is not needed after the call. It
  // has to hold at least n entries.
  for (u32 i = 0; i < n; i++) w->pos[i] = (u8)VrenIDToBattlePos(core->mainModule, core->container, vrenIds[i]);
  w->count = (u8)n;
  w->step = 0;
  w->effectiveness = (s32)effectiveness;
  w->move = move;
}

// The step is kept in the record and not in the sub-procedure slot, so this reads the shared work
// directly and must follow its own start.
BOOL BtlvCore_WaitMultiDamage(BtlvCore *core) {
  if (!core) return TRUE;
  BtlvMultiDamageWork *w = BtlvCore_GetWorkAs<BtlvMultiDamageWork>(core);
  if (w->step == 0) {
    for (u32 i = 0; i < w->count; i++) BtlvScu_StartDamage(core->scu, w->pos[i], (u16)w->move, Skipping(core));
    // One sound serves the whole group, and it plays even if the count is 0.
    BtlvCore_PlayDamageSE(core, (u32)w->effectiveness);
    w->step = 1;
    return FALSE;
  }
  // The damage displays must be over before the message is looked at, and both have to be done.
  return BtlvScu_WaitDamage(core->scu) && BtlvScu_WaitMsg(core->scu);
}

// The skip state goes along with the call instead of blocking it, since the gauge has to reach its
// new value either way.
void BtlvCore_StartGaugeHP(BtlvCore *core, u32 pos) {
  if (core) BtlvScu_StartGaugeHP(core->scu, pos, Skipping(core));
}
BOOL BtlvCore_WaitGaugeHP(BtlvCore *core) { return !core || BtlvScu_WaitGaugeHP(core->scu); }

void BtlvCore_StartFaint(BtlvCore *core, u32 pos) {
  if (core) BtlvScu_StartFaint(core->scu, pos, Skipping(core));
}
BOOL BtlvCore_WaitFaint(BtlvCore *core) { return !core || BtlvScu_WaitFaint(core->scu); }

void BtlvCore_StartShowVren(BtlvCore *core, u32 pos) {
  if (core) BtlvScu_ShowVren(core->scu, pos);
}
BOOL BtlvCore_WaitShowVren(BtlvCore *core) { return !core || BtlvScu_WaitShowVren(core->scu); }

void BtlvCore_StartSwitchOut(BtlvCore *core, u32 viewPos, u32 effect) {
  if (core) BtlvScu_StartMemberOut(core->scu, viewPos, effect, Skipping(core));
}
BOOL BtlvCore_WaitSwitchOut(BtlvCore *core) { return !core || BtlvScu_WaitMemberOut(core->scu); }

void BtlvCore_StartSwitchIn(BtlvCore *core, u32 pos, u32 clientId, u32 partyIndex) {
  if (!core) return;
  BtlvSwitchInWork *w = BtlvCore_GetWorkAs<BtlvSwitchInWork>(core);
  w->pos = (u8)pos;
  w->clientId = (u8)clientId;
  w->partyIndex = (u8)partyIndex;
  // A client number from BTL_CLIENTS up has no party to look in, so the record gets BTL_VREN_NONE.
  // The number itself is still stored and passed on when the display starts.
  BattleParty *party = clientId < BTL_CLIENTS ? GetPartyData(core->container, clientId) : nullptr;
  const BattleVren *in = party ? BattleParty_GetVren(party, partyIndex) : nullptr;
  w->vrenId = in ? GetVrenID(in) : (u8)BTL_VREN_NONE;
  BtlvCore_SetSubProc(core, SwitchInProc);
}
BOOL BtlvCore_WaitSwitchIn(BtlvCore *core) { return !core || BtlvCore_RunSubProc(core); }

void BtlvCore_StartSwapVoskel(BtlvCore *core, u32 clientId, u32 viewA, u32 viewB, u32 posIndexA, u32 posIndexB) {
  if (!core) return;
  BtlvSwapWork *w = BtlvCore_GetWorkAs<BtlvSwapWork>(core);
  w->clientId = (u8)clientId;
  w->posIndexA = (u8)posIndexA;
  w->posIndexB = (u8)posIndexB;
  w->viewA = (u8)viewA;
  w->viewB = (u8)viewB;
  // The caller gives the view positions directly; the battle positions the gauges need are worked
  // out from the client and its position indexes.
  w->battleA = (u8)GetClientBattlePos(core->mainModule, clientId, posIndexA);
  w->battleB = (u8)GetClientBattlePos(core->mainModule, clientId, posIndexB);
  BtlvCore_SetSubProc(core, SwapProc);
}
BOOL BtlvCore_WaitSwapVoskel(BtlvCore *core) { return !core || BtlvCore_RunSubProc(core); }

// Direction 1 keeps the order: nothing turns.
void BtlvCore_StartRotation(BtlvCore *core, u32 clientId, u32 direction) {
  // Returns without filling the slot, so with the slot empty BtlvCore_WaitRotation is done at
  // once.
  if (!core || direction == 1) return;
  BtlvRotationWork *w = BtlvCore_GetWorkAs<BtlvRotationWork>(core);
  w->clientId = (u8)clientId;
  w->direction = (u8)direction;
  for (u32 i = 0; i < BTLV_ROTATION_SLOTS; i++) {
    // Each slot is recorded in both numberings, as the gauges go by battle position and the turn
    // by view position.
    w->battle[i] = (u8)GetClientBattlePos(core->mainModule, clientId, i);
    w->view[i] = (u8)ToView(core, w->battle[i]);
  }
  BtlvCore_SetSubProc(core, RotationProc);
}
BOOL BtlvCore_WaitRotation(BtlvCore *core) { return !core || BtlvCore_RunSubProc(core); }

// Hiding takes the sprite off the screen (a two-turn move's charging turn);
// showing brings it back. A sprite already so is left alone.
void BtlvCore_SetVrenVisible(BtlvCore *core, u32 viewPos, BOOL hidden) {
  if (!core || !BtlvEffect_CheckExist(viewPos)) return;
  if (!BtlvEffect_CheckExistVoskel(viewPos) == !hidden) return;
  if (hidden)
    BtlvEffect_StartEffect285(viewPos);
  else
    BtlvEffect_StartEffect286(viewPos);
}

void BtlvCore_StartPosEffect(BtlvCore *core, u32 viewPos, u32 effect) {
  if (core && !Skipping(core)) BtlvEffect_StartPos(viewPos, effect);
}
// Asks about the whole effect system and ignores the core, so an effect started elsewhere holds
// this wait too. The attack, rank and item waits below work the same way.
BOOL BtlvCore_WaitPosEffect(BtlvCore *) { return !BtlvEffect_IsBusy(); }

void BtlvCore_StartAtkDefEffect(BtlvCore *core, u32 fromView, u32 toView, u32 effect) {
  if (core) BtlvEffect_StartAtkDef(fromView, toView, effect);
}
BOOL BtlvCore_WaitAtkDefEffect(BtlvCore *) { return !BtlvEffect_IsBusy(); }

void BtlvCore_StartRankUpEffect(BtlvCore *core, u32 viewPos) {
  if (core) BtlvEffect_StartPos(viewPos, BTLV_EFF_RANK_UP);
}
void BtlvCore_StartRankDownEffect(BtlvCore *core, u32 viewPos) {
  if (core) BtlvEffect_StartPos(viewPos, BTLV_EFF_RANK_DOWN);
}
BOOL BtlvCore_WaitRankEffect(BtlvCore *) { return !BtlvEffect_IsBusy(); }

// Takes a battle position and converts it, while the rank effects above expect a view position.
void BtlvCore_StartUseItemEffect(BtlvCore *core, u32 pos) {
  if (core) BtlvEffect_StartPos(ToView(core, pos), BTLV_EFF_USE_ITEM);
}
BOOL BtlvCore_WaitUseItemEffect(BtlvCore *) { return !BtlvEffect_IsBusy(); }

// Ability windows are followed by position, so each wait needs the same position as its start.
void BtlvCore_ShowAbilityWin(BtlvCore *core, u32 pos, BOOL flash) {
  if (core) BtlvScu_StartAbilityWinShow(core->scu, pos, flash);
}
BOOL BtlvCore_WaitShowAbilityWin(BtlvCore *core, u32 pos) {
  return !core || BtlvScu_WaitAbilityWinShow(core->scu, pos);
}
void BtlvCore_HideAbilityWin(BtlvCore *core, u32 pos) {
  if (core) BtlvScu_StartAbilityWinHide(core->scu, pos);
}
BOOL BtlvCore_WaitHideAbilityWin(BtlvCore *core, u32 pos) {
  return !core || BtlvScu_WaitAbilityWinHide(core->scu, pos);
}
void BtlvCore_UpdateAbilityWin(BtlvCore *core, u32 pos) {
  if (core) BtlvScu_StartAbilityWinChange(core->scu, pos);
}
BOOL BtlvCore_WaitUpdateAbilityWin(BtlvCore *core, u32 pos) {
  return !core || BtlvScu_WaitAbilityWinChange(core->scu, pos);
}

// The caller decides whether the change is immediate; chapter skipping is not consulted here.
void BtlvCore_StartIllusionBreak(BtlvCore *core, u32 pos, BOOL immediate) {
  if (core) BtlvScu_StartChangeVren(core->scu, pos, immediate);
}
BOOL BtlvCore_WaitIllusionBreak(BtlvCore *core) { return !core || BtlvScu_WaitChangeVren(core->scu); }

void BtlvCore_StartFormChange(BtlvCore *core, u32 viewPos) {
  if (core) BtlvScu_StartChangeForm(core->scu, viewPos, Skipping(core));
}
BOOL BtlvCore_WaitFormChange(BtlvCore *core) { return !core || BtlvScu_WaitChangeSprite(core->scu); }

void BtlvCore_StartTransform(BtlvCore *core, u32 targetView, u32 sourceView) {
  if (core) BtlvScu_StartTransform(core->scu, targetView, sourceView, Skipping(core));
}
// Form change and transform end on the same question to the unit, so one has to be waited out
// before the other starts.
BOOL BtlvCore_WaitTransform(BtlvCore *core) { return !core || BtlvScu_WaitChangeSprite(core->scu); }

// The level-up window goes through three stages, opening, stats and closing, and each has a wait
// that should be done before the next stage starts.
void BtlvCore_StartLevelUpWin(BtlvCore *core, BattleVren *vren, const u16 *gains) {
  if (core) BtlvScu_StartLevelUpWinOpen(core->scu, vren, gains);
}
BOOL BtlvCore_WaitLevelUpWin(BtlvCore *core) { return !core || BtlvScu_WaitLevelUpWinOpen(core->scu); }
void BtlvCore_StartLevelUpStats(BtlvCore *core) {
  if (core) BtlvScu_StartLevelUpWinStats(core->scu);
}
BOOL BtlvCore_WaitLevelUpStats(BtlvCore *core) { return !core || BtlvScu_WaitLevelUpWinStats(core->scu); }
void BtlvCore_StartCloseLevelUpWin(BtlvCore *core) {
  if (core) BtlvScu_StartLevelUpWinClose(core->scu);
}
BOOL BtlvCore_WaitCloseLevelUpWin(BtlvCore *core) { return !core || BtlvScu_WaitLevelUpWinClose(core->scu); }

void BtlvCore_StartFadeOut(BtlvCore *core) {
  if (core) BtlvScu_StartFadeOut(core->scu);
}
// Both fades share one done test, so a fade has to be waited out before the opposite one begins,
// or its wait could not tell them apart.
BOOL BtlvCore_WaitFadeOut(BtlvCore *core) { return !core || BtlvScu_IsFadeDone(core->scu); }
void BtlvCore_StartFadeIn(BtlvCore *core) {
  if (core) BtlvScu_StartFadeIn(core->scu);
}
BOOL BtlvCore_WaitFadeIn(BtlvCore *core) { return !core || BtlvScu_IsFadeDone(core->scu); }

// ---------------------------------------------------------------- recorded battles and the film studio

s32 BtlvCore_CheckRecorderInput(BtlvCore *core) { return core ? BtlvScd_CheckRecorderInput(core->scd) : 0; }

// Sets the true and the shown chapter to the same number. The highest chapter stays as the battle
// start command left it.
void BtlvCore_ShowRecorderMessage(BtlvCore *core, u32 chapter, u32 kind) {
  if (!core) return;
  core->recorder.chapter = chapter;
  core->recorder.chapterShown = chapter;
  core->recorder.messageKind = kind;
  BtlvScd_ShowRecorderScreen(core->scd, &core->recorder);
}
// The two chapter numbers may differ here, and message kind 0 replaces whatever an earlier call
// had set.
void BtlvCore_ShowRecorderChapter(BtlvCore *core, u32 chapter, u32 shown) {
  if (!core) return;
  core->recorder.chapter = chapter;
  core->recorder.chapterShown = shown;
  core->recorder.messageKind = 0;
  BtlvScd_ShowRecorderScreen(core->scd, &core->recorder);
}
void BtlvCore_ShowRecorderSkipping(BtlvCore *core, u32 chapter) { BtlvCore_ShowRecorderMessage(core, chapter, 3); }

// The studio mode is tested before the audience object is fetched, so outside that mode the call
// does nothing. The popup calls below keep the same rule, and the query then answers FALSE.
void BtlvCore_SetClactGauge(BtlvCore *core, u32 count, u32 value) {
  if (core && GetStudioMode(core->mainModule) == STUDIO_AUDIENCE)
    BtlvClact_SetGauge(BtlvEffect_GetClact(), count, value);
}
void BtlvCore_ShowClactPopup(BtlvCore *core, u32 kind) {
  if (core && GetStudioMode(core->mainModule) == STUDIO_AUDIENCE)
    BtlvClact_ShowPopup(BtlvEffect_GetClact(), kind, core->largeFont);
}
BOOL BtlvCore_IsClactPopupShowing(BtlvCore *core) {
  return core && GetStudioMode(core->mainModule) == STUDIO_AUDIENCE && BtlvClact_IsPopupShowing(BtlvEffect_GetClact());
}

// The type icons answer to their own studio mode; in other modes this and the animation call do
// nothing.
void BtlvCore_SetTypeIconVisible(BtlvCore *core, BOOL visible, u32 index, u32 animation) {
  if (core && GetStudioMode(core->mainModule) == STUDIO_TYPES)
    BtlvScd_SetTypeIconVisible(core->scd, visible, index, animation);
}
void BtlvCore_StartTypeIconAnim(BtlvCore *core, u32 index) {
  if (core && GetStudioMode(core->mainModule) == STUDIO_TYPES) BtlvScd_StartTypeIconAnim(core->scd, index);
}
u32 BtlvCore_GetTypeMask(BtlvCore *core) { return core ? BtlvScd_GetTypeMask(core->scd) : 0; }

// ---------------------------------------------------------------- sub-screens

void BattleClientCmd_StartItemSelect(BtlvCore *core, u32 bagMode, u32 shooterEnergy, u32 shooterSpent, BOOL firstVren,
                                     BOOL greyBalls) {
  // A start while a sub-screen is up is ignored and keeps the running one's parameters.
  if (!core || core->subAppState != BTLV_SUBAPP_NONE) return;
  BtlMainWork *main = core->mainModule;
  BtlvBagParam *p = &core->bagParam;
  // Clears the finished flag and any quit request of the previous bag. The last choice can
  // therefore be read until the next start and not after it.
  std::memset(p, 0, sizeof *p);
  p->bag = static_cast<BagSaveData *>(GetBagSave(main));
  p->font = core->largeFont;
  p->mode = bagMode;
  p->heap = core->heap;
  p->shooterSettings = GetShooterSettings(main);
  p->shooterEnergy = (u8)shooterEnergy;
  p->shooterCostSpent = (u8)shooterSpent;
  p->cursor = static_cast<BagCursor *>(GetBagCursor(main));
  p->screenKind = BagScreenKind(core, firstVren, greyBalls);
  p->wildBattle = BtlSetup_GetBattleType(main) == BTL_KIND_WILD;
  // A pointer to the lower screen's own flag, so the bag and the battle pages share one state of
  // the key cursor.
  p->keyCursorFlag = BtlvScd_GetKeyCursorFlag(core->scd);
  p->notComm = BtlSetup_GetBattleType(main) != BTL_KIND_COMM;
  // The state alone starts the bag: the next poll sees 1 and begins the fade.
  core->subAppState = 1;
}

// The bag, then for an item that needs a target the party list on which
// the player picks the creature.
BOOL BtlvCore_WaitItemSelect_game(BtlvCore *core) {
  if (!core) return TRUE;
  BtlvBagParam *bag = &core->bagParam;
  // States 1 to 3 fade out and run the bag, 4 decides whether a target is needed, 5 runs the party
  // list, and 6 and 7 fade back in. The two screens share one fade, and the bag's overlay is out
  // before the list's is loaded.
  switch (core->subAppState) {
    case 0:
      return TRUE;
    case 1:
      FadeOut(core, TRUE);
      core->subAppState = 2;
      return FALSE;
    case 2:
      if (!FadeOutDone(core)) return FALSE;
      QJL_OvlLoad(BTLV_OVL_BAG);
      BBagMain_Start(bag);
      core->subAppState = 3;
      return FALSE;
    case 3:
      if (!bag->finished) return FALSE;
      QJL_OvlUnload(BTLV_OVL_BAG);
      // A quit goes straight to the fade in, so no target list opens for an item picked just
      // before.
      core->subAppState = bag->quitRequest ? 6 : 4;
      return FALSE;
    case 4: {
      const u16 item = bag->selectedItem;
      // No item, a ball and an escape item need no creature of the party, so they go straight back
      // to the battle.
      if (item == 0 || bag->pocket == POCKET_BALLS || IsEscapeItem(item)) {
        core->subAppState = 6;
        return FALSE;
      }
      BtlvPartyListParam *list = &core->partyListParam;
      // The set-up clears the whole record, so the item and the noItem marks have to be written
      // after it.
      BtlvCore_SetupVoskListParam(core, list, BTLV_LIST_ITEM_TARGET, 0, 0);
      list->item = item;
      BattleParty *party = GetPartyData(core->container, core->clientId);
      // Bounded by the record's slots and the party's size. Without a party the marks stay 0.
      for (u32 i = 0; party && i < BTLV_PARTY_SLOTS && i < GetNumVrensInParty(party); i++) {
        const BattleVren *v = BattleParty_GetVren(party, i);
        list->noItem[i] = v && CheckCondition(v, COND_EMBARGO);
      }
      QJL_OvlLoad(BTLV_OVL_PARTY_LIST);
      BPlistMain_Start(list);
      core->subAppState = 5;
      return FALSE;
    }
    case 5:
      if (!core->partyListParam.finished) return FALSE;
      QJL_OvlUnload(BTLV_OVL_PARTY_LIST);
      core->subAppState = 6;
      return FALSE;
    case 6:
      FadeIn(core);
      core->subAppState = 7;
      return FALSE;
    default:
      if (!BtlvScd_IsFadeDone(core->scd)) return FALSE;
      QJL_OvlUnload(BTLV_OVL_SUB_SCREEN);
      core->subAppState = 0;
      return TRUE;
  }
}

// The pilot reads the bag while it is open.
BOOL BtlvCore_WaitItemSelect(BtlvCore *core) {
  // The state is looked at on both sides of the poll: before it, to catch the poll in which the
  // bag closes and its final choice is there, and after it, to catch the one in which it opens.
  const BOOL open = core && core->subAppState == 3;
  const BOOL done = BtlvCore_WaitItemSelect_game(core);
  if (open || (core && core->subAppState == 3)) BtlvCore_ProbeBag(core);
  return done;
}

// Only leaves a request in the bag's record. The wait must still be polled until the screen has
// closed and faded back.
void BtlvCore_QuitItemSelect(BtlvCore *core) {
  if (core) core->bagParam.quitRequest = 1;
}
// Until the bag has finished this gives 0, so a half-made choice is not visible.
u16 BtlvCore_GetSelectedItem(BtlvCore *core) {
  return core && core->bagParam.finished ? core->bagParam.selectedItem : (u16)0;
}
u8 BtlvCore_GetItemCost(BtlvCore *core) { return core && core->bagParam.finished ? core->bagParam.itemCost : (u8)0; }
u8 BtlvCore_GetSelectedPartyIndex(BtlvCore *core) { return core ? core->partyListParam.selectedIndex : (u8)0; }
u8 BtlvCore_GetSelectedMoveSlot(BtlvCore *core) { return core ? core->partyListParam.selectedMoveSlot : (u8)0; }

// Remembered only for an item used, and never for the shooter's bag.
void BtlvCore_SaveBagCursor(BtlvCore *core) {
  if (!core) return;
  const BtlvBagParam *bag = &core->bagParam;
  // Item 0 is no choice, and an index of BTL_PARTY_MAX lies past the last party slot and names no
  // creature.
  if (bag->selectedItem == 0 || core->partyListParam.selectedIndex == BTL_PARTY_MAX) return;
  if (bag->mode == BAG_MODE_SHOOTER || !bag->cursor) return;
  // Copied into 16-bit arrays, one entry for each pocket, to hand over cursor and scroll together.
  u16 rows[BTLV_BAG_POCKETS], pages[BTLV_BAG_POCKETS];
  for (u32 i = 0; i < BTLV_BAG_POCKETS; i++) {
    rows[i] = (u16)bag->pocketCursor[i];
    pages[i] = (u16)bag->pocketScroll[i];
  }
  BagCursor_SetBattlePositions(bag->cursor, rows, pages);
  BagCursor_SetBattleLastItem(bag->cursor, bag->selectedItem, bag->pocket);
}

// List sounds are off in a communication battle unless the multi mode is 2. The core must not be
// null.
BOOL BtlvCore_CanPlayListSE(BtlvCore *core) {
  return BtlSetup_GetBattleType(core->mainModule) != BTL_KIND_COMM || GetMultiMode(core->mainModule) == 2;
}

void BtlvCore_SetupVoskListParam(BtlvCore *core, BtlvPartyListParam *p, u32 listType, u32 cursor, u32 option) {
  BtlMainWork *main = core->mainModule;
  // Wipes the record, so a caller's own fields have to be written after this call.
  std::memset(p, 0, sizeof *p);
  p->gameData = GetGameData(main);
  p->party = GetClientVoskParty(main, core->clientId);
  p->commMulti = BtlMain_IsCommMulti(main) ? 1 : 0;
  // The ally's party is given only in a communication multi battle, and not when an item's target
  // is picked, where the list holds just the client's own creatures.
  p->allyParty = p->commMulti && listType != BTLV_LIST_ITEM_TARGET ? GetAllyVoskParty(main, core->clientId) : nullptr;
  p->font = core->largeFont;
  p->heap = core->heap;
  p->battleStyle = BtlSetup_GetBattleStyle(main);
  p->multiTrainerIndex = IsMultiMode(main) ? (u8)GetPlayerMultiTrainerIndex(main) : (u8)0;
  // BTL_PARTY_MAX marks a preselection as empty. BattleClientCmd_StartVoskList overwrites both
  // when it has a selection to continue.
  p->preselected[0] = p->preselected[1] = BTL_PARTY_MAX;
  p->listType = (u8)listType;
  // The forget-move and move information screens are about a creature already known, so cursor 3
  // makes selectedIndex 3 at once. The other types begin at 0 and use the cursor only as a
  // starting place.
  p->selectedIndex = listType == BTLV_LIST_FORGET_MOVE || listType == BTLV_LIST_MOVE_INFO ? (u8)cursor : (u8)0;
  p->firstCursor = (u8)cursor;
  // In a rotation battle the rotating slots count as the front, whatever number of positions the
  // client has.
  p->frontCount =
      p->battleStyle == BTL_STYLE_ROTATION ? (u8)BTLV_ROTATION_SLOTS : (u8)GetClientPosCount(main, core->clientId);
  p->option = (u16)option;
  p->tasks = BtlvEffect_GetTCBManager();
  p->paletteFade = BtlvEffect_GetPaletteFade();
  p->keyCursorFlag = BtlvScd_GetKeyCursorFlag(core->scd);
  p->soundFlag = BtlvCore_CanPlayListSE(core) ? 1 : 0;
  // Lets HandOverResults tell a slot the player filled from one left empty.
  for (u32 i = 0; i < BTLV_PARTY_RESULTS; i++) p->results[i] = BTLV_LIST_NONE;
}

void BattleClientCmd_StartVoskList(BtlvCore *core, u32 listType, u32 cursor, u32 option, VoskSelect *select) {
  if (!core) return;
  BtlvPartyListParam *p = &core->partyListParam;
  BtlvCore_SetupVoskListParam(core, p, listType, cursor, option);
  core->vrenSelect = select;
  if (select) {
    for (u32 i = 0; i < 2; i++) p->preselected[i] = (u8)VoskSelect_Get(select, i);
    // Marks the selection as under way; HandOverResults clears it when the list ends. The pointer
    // is kept, so the selection must outlive the wait.
    select->selecting = 1;
  }
  // 0 is the opening state of RunPartyList, so the next poll begins the fade.
  core->subAppState = 0;
}

BOOL BattleClientCmd_WaitVoskSelect(BtlvCore *core) {
  if (!core) return TRUE;
  const u32 type = core->partyListParam.listType;
  // Types 1 and 2, the two picks, pass FALSE for fromFull and the other types TRUE. Results are
  // handed over in each case.
  return RunPartyList(core, type != LIST_PICK_ONE && type != LIST_PICK_TWO, TRUE);
}

// The list has to finish by itself after this; HandOverResults then pushes nothing but still ends
// the selection.
void BattleClientCmd_QuitVoskSelect(BtlvCore *core) {
  if (core) core->partyListParam.quitRequest = 1;
}

void BattleClientCmd_StartMoveInfoView(BtlvCore *core, u32 cursor, u32 moveSlot) {
  if (!core) return;
  BtlvCore_SetupVoskListParam(core, &core->partyListParam, BTLV_LIST_MOVE_INFO, cursor, 0);
  // Written after the set-up, which would have cleared it. With no selection attached, the end of
  // the screen hands nothing over.
  core->partyListParam.selectedMoveSlot = (u8)moveSlot;
  core->vrenSelect = nullptr;
  core->subAppState = 0;
}

void BtlvCore_StartForgetMoveSelect(BtlvCore *core, u32 cursor, u32 option) {
  if (!core) return;
  BtlvCore_SetupVoskListParam(core, &core->partyListParam, BTLV_LIST_FORGET_MOVE, cursor, option);
  core->subAppState = 0;
}

// The slot is written only in the poll that reports done, and not at all without a view; the
// pointer may be null.
BOOL BtlvCore_WaitForgetMoveSelect(BtlvCore *core, u8 *moveSlot) {
  if (!core) return TRUE;
  if (!RunPartyList(core, FALSE, FALSE)) return FALSE;
  if (moveSlot) *moveSlot = core->partyListParam.selectedMoveSlot;
  return TRUE;
}

void BtlvCore_StartScenario(BtlvCore *core, u32 value) {
  if (!core || core->subAppState != BTLV_SUBAPP_NONE) return;
  BtlvScenarioParam *p = &core->scenarioParam;
  // The fields are set one by one without clearing the record, so a new field needs its own line
  // here.
  p->finished = 0;
  p->heap = core->heap;
  p->font = core->largeFont;
  p->party = GetClientVoskParty(core->mainModule, 1);
  // The low byte of the movie id is the number used: 0x0102 gives 2.
  p->movieNumber = GetStudioMovieId(core->mainModule) & 0xFF;
  p->currentLine = (s32)value;
  p->closeRequest = 0;
  p->forcedEnd = 0;
  core->subAppState = 1;
}
BOOL BtlvCore_WaitScenario(BtlvCore *core) {
  return !core || RunStudioScreen(core, TRUE, BTLV_OVL_SCENARIO, &core->scenarioParam.finished, StartScenarioApp);
}
// Leaves a request for the screen; the wait has to go on being polled until it has closed.
void BtlvCore_QuitScenario(BtlvCore *core) {
  if (core) core->scenarioParam.closeRequest = 1;
}

// Comes before BtlvCore_StartChoice, which leaves the count, result pointer and texts as they are.
// The pointer is kept, so the caller's s32 must stay valid until the screen is done.
void BtlvCore_SetupChoice(BtlvCore *core, u32 count, void *data) {
  if (!core) return;
  core->choiceParam.count = (s32)count;
  core->choiceParam.result = (s32 *)data;
}
// A slot past the screen's four is none.
void BtlvCore_SetChoiceStr(BtlvCore *core, u32 index, QJL_StrBuf *str) {
  // The string is kept by pointer and stays the caller's, so it may be freed only after the choice
  // is over.
  if (core && index < BTLV_CHOICE_STRINGS) core->choiceParam.texts[index] = str;
}
void BtlvCore_StartChoice(BtlvCore *core) {
  if (!core || core->subAppState != BTLV_SUBAPP_NONE) return;
  BtlvChoiceParam *p = &core->choiceParam;
  // Cleared before the state is set, because RunStudioScreen takes a raised flag as the end of the
  // screen.
  p->finished = 0;
  p->heap = core->heap;
  p->font = core->largeFont;
  p->forcedEnd = 0;
  core->subAppState = 1;
}
BOOL BtlvCore_WaitChoice(BtlvCore *core) {
  return !core || RunStudioScreen(core, FALSE, BTLV_OVL_CHOICE, &core->choiceParam.finished, StartChoiceApp);
}

} // namespace QZ_NS
