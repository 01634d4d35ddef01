// The player's action selection. Each creature in the client's positions is
// asked in turn on the lower screen; a creature whose action is forced is
// filled in without a screen. Every screen polls the command time limit, and
// once it runs out whatever is still open is chosen automatically, so the
// reply is always whole. Items chosen for earlier creatures are held back
// from the bag while the later ones choose, and are back in the bag when the
// reply goes: the server takes them when the action runs.
#include "m2/btl_client_select.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/btl_action.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_check.h"
#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_services.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/snd.h"
#include "m2/trainer_data.h"

namespace QZ_NS {

namespace {

// PARTY_NONE is one past the last party slot. The item screen is tested for exactly this value,
// while the switch list treats it and anything above as no choice.
enum : u32 {
  STUDIO_SCRIPTED = 1,
  ROTATION_STYLE = 3,
  HINT_KINDS = 4,
  HINT_FIRST = 17,  // kinds 17-20
  HINT_NOT_FULL = 17,
  HINT_HALF = 18,
  HINT_LAST = 19,
  HINT_LAST_HALF = 20,
  HINT_BGM = 1147,
  HINT_FADE_FRAMES = 8,
  TRAINER_VIEW_POS = 9,
  EFFECT_TRAINER_IN = 624,
  EFFECT_TRAINER_OUT = 625,
  TIMER_COMMAND = 1,
  PARTY_NONE = 6,
  ITEM_FIELD_BATTLE_KIND = 15,
  ITEM_KIND_ENDS_SELECTION = 4,
  RUN_MODE_NO_ESCAPE = 1,
  RUN_MODE_ASK = 2,
  WAIT_AT_ONCE = 0,
  WAIT_HELD = 255,
};

// Command screen results.
enum : u32 { CMD_FIGHT = 1, CMD_BAG = 2, CMD_SWITCH = 3, CMD_ESCAPE = 4 };
// Target screen results.
enum : u32 { TARGET_CHOSEN = 1, TARGET_BACK = 2 };

enum : u16 {
  MSG_PROMPT = 69,
  MSG_PROMPT_ROTATION = 70,
  MSG_CANT_ESCAPE = 74,
  MSG_NO_ESCAPE = 76,
  MSG_ASK_ESCAPE = 77,
  MSG_SKY_DROP = 197,
  MSG_TRAPPED = 869,
  UI_YES = 8,
  UI_NO = 9,
};

} // namespace

// The order the trainer's hint messages are tried in: four kinds of 17-20.
QZ_MACHDATA static u16 sTrainerHintMsgs[HINT_KINDS] = {};
QZ_ASSET(QZ_GAME_CODE, "btl_client_select_sTrainerHintMsgs", sTrainerHintMsgs, "u16")

QZ_MACHBSS static u32 sSelectSeq;  // the running selection's step, for the studio's AI

namespace {

BattleVren *Creature(BattleClient *client, u32 index) { return BattleParty_GetVren(client->party, index); }

u32 Style(const BattleClient *client) { return BtlSetup_GetBattleStyle(client->mainModule); }

// Leading creatures with forced actions are skipped, so the first one asked may have index 1 or 2.
// For it the fourth command means escape; for later ones it means going back.
BOOL IsFirst(const BattleClient *client) { return client->currentIndex == client->firstIndex; }

void Message(Btlv_StringParam *p, u8 kind, u16 id, std::initializer_list<s32> args, u8 wait) {
  Btlv_StringParam_Setup(p, kind, id);
  for (s32 a : args) Btlv_StringParam_AddArg(p, a);
  Btlv_StringParam_SetWait(p, wait);
}

// Done with this creature: on to the next one.
BOOL Done(BattleClient *client) {
  // The index is not advanced here. The next procedure first waits for the screen to clear and
  // then moves on.
  BattleClient_SetSelActProc(client, BattleClient_ActionSelectAutoRest);
  return FALSE;
}
BOOL ToRoot(BattleClient *client) {
  BattleClient_SetSelActProc(client, BattleClient_ActionSelectRoot);
  return FALSE;
}
BOOL ForceQuit(BattleClient *client) {
  BattleClient_SetSelActProc(client, BattleClient_ActionForceQuit);
  return FALSE;
}

// Positions plus extra rotation words could exceed the action array, so the length is cut to what
// the array holds.
void Reply(BattleClient *client, u32 words) {
  if (words > BTL_CLIENT_ACTIONS) words = BTL_CLIENT_ACTIONS;
  BattleClient_SetReturnData(client, client->actions, words * 4);
}

// The forced action, else a null one.
void ForcedOrNull(BattleClient *client, u32 index) {
  // Clearing first leaves a valid null word when the slot is empty or nothing is forced.
  BattleAction_SetNull(&client->actions[index]);
  BattleVren *v = Creature(client, index);
  if (v) AutoSelectAction(client, v, &client->actions[index]);
}

void PrintPrompt(BattleClient *client) {
  Btlv_StringParam p;
  BattleClient_SetActionPromptMsg(client, client->selecting, &p);
  BtlvCore_PrintMsg(client->viewCore, &p);
}

BOOL CanBattleAt(const BattleVren *v) { return v && !IsFainted(v); }

} // namespace

// ---------------------------------------------------------------- the frame

BOOL BattleClient_PlayerSelectAction(BattleClient *client, u32 *step) {
  if (GetStudioMode(client->mainModule) == STUDIO_SCRIPTED) {
    // The studio's AI client waits on this step.
    sSelectSeq = *step;
    const BOOL done = BattleClient_PlayerSelectActionStudio(client, step);
    sSelectSeq = *step;
    return done;
  }
  return BattleClient_PlayerSelectActionNormal(client, step);
}

// Steps 0 and 8 pass straight into 9, so the first call already runs the first procedure. Step 9
// then runs whichever procedure is current until one returns TRUE.
BOOL BattleClient_PlayerSelectActionNormal(BattleClient *client, u32 *step) {
  switch (*step) {
  case 0:
    *step = 8;
    [[fallthrough]];
  case 8:
    BattleClient_SetSelActProc(client, BattleClient_ActionSelectInit);
    BattleClient_StartCmdLimitTimer(client);
    *step = 9;
    [[fallthrough]];
  case 9:
    sSelectSeq = *step;
    // The result is ignored on purpose: the call latches the expiry, so it is recorded even while
    // the current procedure is in a step that does not test the limit.
    CheckIfOverCmdLimit(client);
    return BattleClient_RunSelActProc(client);
  default: return TRUE;
  }
}

u32 BattleClient_GetSelectSeq(void) { return sSelectSeq; }

// The step pointer handed to a procedure is selStep itself. A procedure that switches must return
// without writing its step again, or the next one would start in the middle.
void BattleClient_SetSelActProc(BattleClient *client, BOOL (*proc)(BattleClient *client, u32 *step)) {
  client->selProc = proc;
  client->selStep = 0;
}

// With no procedure set, the selection counts as finished.
BOOL BattleClient_RunSelActProc(BattleClient *client) {
  return client->selProc ? client->selProc(client, &client->selStep) : TRUE;
}

// ---------------------------------------------------------------- the time limit

void BattleClient_StartCmdLimitTimer(BattleClient *client) {
  // A limit of zero means no time limit, and all three timer functions then do nothing.
  if (!client->commandTimeLimit) return;
  BtlvEffect_SetTimerVisible(TIMER_COMMAND, TRUE, TRUE);
  // Clears the latch, so an expiry from an earlier selection does not end this one at once.
  client->commandTimeUp = 0;
}

void BattleClient_HideCmdLimitTimer(BattleClient *client) {
  if (client->commandTimeLimit) BtlvEffect_SetTimerVisible(TIMER_COMMAND, FALSE, FALSE);
}

// Once time is up the answer stays TRUE until the timer is started again, so a step that polls
// late still sees it.
BOOL CheckIfOverCmdLimit(BattleClient *client) {
  if (!client->commandTimeLimit) return FALSE;
  if (BtlvEffect_IsTimeUp(TIMER_COMMAND)) client->commandTimeUp = 1;
  return client->commandTimeUp;
}

// The procedure may be null; the caller then only learns that time is up and must switch by
// itself.
BOOL CheckActionSelectForceQuit(BattleClient *client, BOOL (*proc)(BattleClient *client, u32 *step)) {
  if (!CheckIfOverCmdLimit(client)) return FALSE;
  if (proc) BattleClient_SetSelActProc(client, proc);
  return TRUE;
}

// ---------------------------------------------------------------- messages

void BattleClient_ShowSelectMsg(BattleClient *client, const Btlv_StringParam *message) {
  BtlvCore_StartMsg(client->viewCore, message);
  // Marks the prompt as overwritten, which makes the root step print it again.
  client->msgShown = 1;
}

// In a rotation battle the prompt takes the client's id instead of a creature's, as the choice
// covers the whole team. Elsewhere a null creature falls back to id 0.
void BattleClient_SetActionPromptMsg(BattleClient *client, const BattleVren *creature, Btlv_StringParam *message) {
  if (Style(client) == ROTATION_STYLE)
    Message(message, BTLV_STR_STD, MSG_PROMPT_ROTATION, {client->clientId}, WAIT_AT_ONCE);
  else
    Message(message, BTLV_STR_STD, MSG_PROMPT, {creature ? GetVrenID(creature) : 0}, WAIT_AT_ONCE);
}

// ---------------------------------------------------------------- the shooter's costs and held-back items

void shooterWork_Init(BattleClient *client) {
  for (u8 &c : client->shooterCosts) c = 0;
}
void shooterWork_SetCost(BattleClient *client, u32 index, u8 cost) {
  if (index < BTL_CLIENT_ACTIONS) client->shooterCosts[index] = cost;
}
// An index out of range reads as no cost, so the caller can hand the result straight to the
// refund.
u8 shooterWork_GetCost(const BattleClient *client, u32 index) {
  return index < BTL_CLIENT_ACTIONS ? client->shooterCosts[index] : 0;
}
// Sums only creatures before the current one. With costs 3 and 2 recorded, the total is 3 while
// index 1 chooses and 5 while index 2 does.
u32 shooterWork_GetTotalCost(const BattleClient *client) {
  u32 sum = 0;
  for (u32 i = 0; i < client->currentIndex && i < BTL_CLIENT_ACTIONS; i++) sum += client->shooterCosts[i];
  return sum;
}

namespace {
BOOL HoldsBackItems(const BattleClient *client) {
  // Only the local player's client in bag mode 0 holds items back; for any other, reserving and
  // restoring do nothing.
  return client->bagMode == 0 && client->clientId == GetPlayerClientID(client->mainModule);
}
} // namespace

void selItemWork_Init(BattleClient *client) {
  for (u16 &item : client->reservedItems) item = 0;
}
// The item leaves the bag at once. The slot is overwritten without a refund, so an earlier
// reservation for the same index must have been restored first.
void selItemWork_Reserve(BattleClient *client, u32 index, u16 item) {
  if (!HoldsBackItems(client) || index >= 3) return;
  client->reservedItems[index] = item;
  BattleClient_SubItem(client->mainModule, client->clientId, item);
}
// The slot is zeroed after the refund, so restoring twice gives the item back once. Both stepping
// back and the final clean-up rely on this.
void selItemWork_Restore(BattleClient *client, u32 index) {
  if (!HoldsBackItems(client) || index >= 3 || !client->reservedItems[index]) return;
  BattleClient_AddItem(client->mainModule, client->clientId, client->reservedItems[index]);
  client->reservedItems[index] = 0;
}
void selItemWork_Quit(BattleClient *client) {
  for (u32 i = 0; i < 3; i++) selItemWork_Restore(client, i);
}

// ---------------------------------------------------------------- the steps

BOOL BattleClient_ActionSelectInit(BattleClient *client, u32 *) {
  client->currentIndex = 0;
  // 255 matches no creature index, so the first root step always prints the prompt.
  client->promptIndex = 255;
  client->firstIndex = 0;
  // Only this bit is cleared; the flag for the hint music outlives the selection.
  client->flags &= (u8)~CLIENTFLAG_SELECTION_ENDED;
  // One list and one selection serve all positions, so picks by earlier creatures stay on record
  // while later ones choose.
  VoskListCmd_Init(&client->partyList, GetClientVoskParty(client->mainModule, client->clientId), client->positions, 0);
  VoskListCmd_SetCoverSlots(&client->partyList, client->positions);
  VoskSelect_Init(&client->partySelect, &client->partyList);
  shooterWork_Init(client);
  selItemWork_Init(client);
  for (u32 &a : client->actions) BattleAction_SetNull(&a);
  u32 first = 0;
  // Counts the leading creatures whose action is forced; the null pointer asks without writing. If
  // creature 0 is forced and creature 1 is free, firstIndex becomes 1. currentIndex stays 0, so
  // the root step still visits creature 0 and fills in its action.
  while (first < client->positions) {
    BattleVren *v = Creature(client, first);
    if (!v || !AutoSelectAction(client, v, nullptr)) break;
    first++;
  }
  client->firstIndex = (u8)first;
  return ToRoot(client);
}

BOOL BattleClient_ActionSelectRoot(BattleClient *client, u32 *step) {
  BtlvCore *core = client->viewCore;
  switch (*step) {
  case 0: {
    client->selecting = Creature(client, client->currentIndex);
    client->selectAction = &client->actions[client->currentIndex];
    client->extraRotations = 0;
    // The root is also entered after a cancel or a step back, so any word from the earlier attempt
    // is wiped.
    BattleAction_SetNull(client->selectAction);
    // An empty slot keeps its null action and a forced one is filled in; neither opens a screen.
    if (!client->selecting || AutoSelectAction(client, client->selecting, client->selectAction)) return Done(client);
    u16 kind = 0;
    // After the hint the root starts over. The hint was marked as shown when it was found, so it
    // does not come up again.
    if (CheckTrainerHintMsg(client, &kind)) {
      client->hintMsgKind = kind;
      BattleClient_SetSelActProc(client, BattleClient_ActionTrainerHint);
      return FALSE;
    }
    *step = 1;
    [[fallthrough]];
  }
  case 1:
    // The prompt is printed for a new creature or after another message took its place. On a plain
    // return to the same creature it is still up, and the command screen opens directly.
    if (client->promptIndex != client->currentIndex || client->msgShown) {
      PrintPrompt(client);
      client->msgShown = 0;
      client->promptIndex = client->currentIndex;
      *step = 2;
      return FALSE;
    }
    *step = 3;
    [[fallthrough]];
  case 3:
    // The flag is set when there is an earlier creature to return to.
    BtlvCore_StartCommandSelect(core, client->selecting, client->firstIndex < client->currentIndex,
                                client->selectAction);
    *step = 4;
    return FALSE;
  case 2:
    if (BtlvCore_WaitMsg(core)) *step = 3;
    return FALSE;
  case 4: {
    // Tested before the screen's result, so a command arriving on the same call as the expiry is
    // dropped.
    if (CheckIfOverCmdLimit(client)) {
      BtlvCore_StopCommandSelect(core);
      return ForceQuit(client);
    }
    const u32 choice = BtlvCore_WaitCommandSelect(core);
    // While this condition holds, bag and switch are refused with a message through steps 6 to 8;
    // fighting is still allowed.
    const BOOL skyDrop = CheckCondition(client->selecting, COND_SKY_DROP);
    switch (choice) {
    case CMD_FIGHT:
      shooterWork_SetCost(client, client->currentIndex, 0);
      BattleClient_SetSelActProc(client, BattleClient_ActionSelectFight);
      return FALSE;
    case CMD_BAG:
      if (skyDrop) {
        *step = 6;
      } else if (client->bagMode == 1 && !IsShooterEnabled(client->mainModule)) {
        // Here the bag cannot be used, so the command screen is reset and reopened through step 5
        // without a message.
        BtlvCore_ResetScreen(core);
        *step = 5;
      } else {
        BattleClient_SetSelActProc(client, GetStudioMode(client->mainModule) == STUDIO_SCRIPTED
                                               ? BattleClient_ActionViewScript
                                               : BattleClient_ActionSelectItem);
      }
      return FALSE;
    case CMD_SWITCH:
      if (skyDrop) {
        BtlvCore_ResetScreen(core);
        *step = 6;
      } else {
        shooterWork_SetCost(client, client->currentIndex, 0);
        BattleClient_SetSelActProc(client, BattleClient_ActionSwitchVoskel);
      }
      return FALSE;
    case CMD_ESCAPE:
      if (IsFirst(client)) {
        // In the mode that asks before leaving, the condition does not bar the escape command.
        if (skyDrop && GetRunMode(client->mainModule) != RUN_MODE_ASK) {
          *step = 6;
        } else {
          shooterWork_SetCost(client, client->currentIndex, 0);
          BattleClient_SetSelActProc(client, BattleClient_ActionSelectEscape);
        }
        return FALSE;
      }
      // Creature 0 has none before it; without this test the subtraction below would wrap.
      if (client->currentIndex == 0) return FALSE;
      {
        // Back past every creature whose action was forced, and undo what the
        // one reached had taken.
        u32 index = client->currentIndex - 1u;
        // If creature 2 steps back and creature 1 is forced, the index goes from 1 to 0 and
        // creature 0 is asked again. The loop stops at 0 in any case.
        while (index > 0 && Creature(client, index) && AutoSelectAction(client, Creature(client, index), nullptr))
          index--;
        client->currentIndex = (u8)index;
        // Returns the energy that creature's item had taken, then clears the record so it cannot
        // be paid back twice.
        BattleClient_AddShooterEnergy(client, shooterWork_GetCost(client, index));
        shooterWork_SetCost(client, index, 0);
        // The kind has to be read before returning to the root, which wipes the action.
        const u32 kind = BattleAction_GetAction(client->actions[index]);
        // Switch picks are undone last in, first out, and creatures are revisited in that same
        // order, so the top entry belongs to this one.
        if (kind == BTL_ACTION_SWITCH) VoskSelect_Pop(&client->partySelect);
        if (kind == BTL_ACTION_ITEM) selItemWork_Restore(client, index);
      }
      return ToRoot(client);
    default: return FALSE;
    }
  }
  case 5:
    if (BtlvCore_IsScreenIdle(core)) *step = 3;
    return FALSE;
  case 6:
    BtlvCore_ResetScreenIfShown(core);
    *step = 7;
    return FALSE;
  case 7:
    if (BtlvCore_IsScreenIdle(core)) {
      Btlv_StringParam p;
      Message(&p, BTLV_STR_STD, MSG_SKY_DROP, {GetVrenID(client->selecting)}, BTLV_STR_WAIT_DEFAULT);
      BattleClient_ShowSelectMsg(client, &p);
      *step = 8;
    }
    return FALSE;
  case 8:
    // Goes to step 1 and not 3, because the refusal replaced the prompt and it must be printed
    // again.
    if (BtlvCore_WaitMsg(core)) *step = 1;
    return FALSE;
  default: return FALSE;
  }
}

BOOL BattleClient_ActionSelectFight(BattleClient *client, u32 *step) {
  BtlvCore *core = client->viewCore;
  switch (*step) {
  case 0:
    // The rotation page takes the turn and the move together, so it needs the moves of the whole
    // team, and the check for a single creature is skipped.
    if (Style(client) == ROTATION_STYLE) {
      SetupRotationSelectParam(client);
      BtlvCore_StartRotationSelect(core, &client->rotationParty, client->selectAction);
      *step = 3;
      return FALSE;
    }
    // TRUE means the action is already settled, and the move page is not opened.
    if (CheckForSelectableMove(client, client->selecting, client->selectAction)) return Done(client);
    *step = 1;
    [[fallthrough]];
  case 1:
    BtlvCore_StartMoveSelect(core, client->selecting, client->selectAction);
    *step = 3;
    return FALSE;
  case 3: {
    if (CheckIfOverCmdLimit(client)) {
      BtlvCore_StopMoveSelect(core);
      return ForceQuit(client);
    }
    if (!BtlvCore_WaitMoveSelect(core)) return FALSE;
    u32 *action = client->selectAction;
    const u32 kind = BattleAction_GetAction(*action);
    // An empty action means the player backed out of the page; a shift needs neither move nor
    // target.
    if (kind == BTL_ACTION_NONE) return ToRoot(client);
    if (kind == BTL_ACTION_SHIFT) return Done(client);
    BattleVren *user = client->selecting;
    u32 direction = 0;
    if (Style(client) == ROTATION_STYLE) {
      direction = *action >> 4 & 7;  // the page writes the turn it chose with the move
      // The move belongs to the creature that turns in, so the checks below must look at that one
      // and not at the current front.
      BattleVren *in = BattleParty_GetVren(&client->rotationParty, GetRotationInSlot(direction));
      if (in) user = in;
    }
    const u16 move = BattleAction_GetFightMove(*action);
    // The page asked for the move's details instead of using it. The creature and slot are kept in
    // the client for the viewer, which comes back to this procedure afterwards.
    if (BattleAction_GetMoveInfoFlag(*action)) {
      const u32 slot = BattleVren_FindMoveSlot(user, move);
      if (slot < BTL_MOVE_SLOTS) {
        client->moveInfoIndex = client->currentIndex;
        client->moveInfoSlot = (u8)slot;
        BattleClient_SetSelActProc(client, BattleClient_ActionViewMoveInfo);
        return FALSE;
      }
    }
    Btlv_StringParam refusal;
    // A refused move leaves the page in place: step 7 waits for the message and resumes it, so the
    // page is not built anew.
    if (IsUnselectableMove(client, user, move, &refusal)) {
      Btlv_StringParam_SetWait(&refusal, WAIT_HELD);
      BattleClient_ShowSelectMsg(client, &refusal);
      *step = 7;
      return FALSE;
    }
    // A real turn needs two words: the rotation in this creature's word and the move in the next.
    // With one position and direction 2, the reply grows from one word to two. Directions 0 and 1
    // send the move alone.
    if (Style(client) == ROTATION_STYLE && direction != 0 && direction != 1 && !IsFainted(user) &&
        client->currentIndex + 1u < BTL_CLIENT_ACTIONS) {
      // This overwrites the word the move came from, which is why the move and the direction were
      // read out before.
      BattleAction_SetRotationParam(action, direction);
      BattleAction_SetFightParam(&client->actions[client->currentIndex + 1], move, BTL_ACTION_POS_NONE);
      client->extraRotations++;
    }
    *step = 4;
    [[fallthrough]];
  }
  case 4:
    // Only double and triple battles ask for a target; in the others the action is complete here.
    if (!BtlCalc_IsDoubleOrTripleStyle(Style(client))) return Done(client);
    *step = 5;
    [[fallthrough]];
  case 5:
    BtlvCore_StartTargetSelect(core, client->selecting, client->selectAction);
    *step = 6;
    return FALSE;
  case 6: {
    if (CheckIfOverCmdLimit(client)) {
      BtlvCore_StopTargetSelect(core);
      return ForceQuit(client);
    }
    const u32 result = BtlvCore_WaitTargetSelect(core);
    if (result == TARGET_CHOSEN) return Done(client);
    // Backing out reopens the move page without repeating the check for a settled action.
    if (result == TARGET_BACK) *step = 1;
    return FALSE;
  }
  case 7:
    if (BtlvCore_WaitMsg(core)) {
      BtlvCore_ResumeMoveSelect(core);
      *step = 3;
    }
    return FALSE;
  default: return FALSE;
  }
}

// A fainted creature still goes into the party, so the slots looked up by direction keep their
// order, but its move flags stay zero. The flags are cleared before the empty-slot test, so
// nothing from an earlier turn is left.
void SetupRotationSelectParam(BattleClient *client) {
  BattleParty_Clear(&client->rotationParty);
  for (u32 i = 0; i < BTL_CLIENT_ACTIONS; i++) {
    BattleVren *v = Creature(client, i);
    u8 *flags = client->rotationUsable[i];
    for (u32 s = 0; s < 4; s++) flags[s] = 0;
    if (!v) continue;
    AddBattleVrenToParty(&client->rotationParty, v);
    if (!IsFainted(v)) StoreSelectableMoveFlag(client, v, flags);
  }
}

// The viewer is closed and awaited through the same calls as the party list. Step 2 means it
// closes because time ran out, which leads to the forced quit instead of back to the moves.
BOOL BattleClient_ActionViewMoveInfo(BattleClient *client, u32 *step) {
  BtlvCore *core = client->viewCore;
  if (*step == 0) {
    BattleClientCmd_StartMoveInfoView(core, client->moveInfoIndex, client->moveInfoSlot);
    *step = 1;
    return FALSE;
  }
  if (*step == 1 && CheckIfOverCmdLimit(client)) {
    BattleClientCmd_QuitVoskSelect(core);
    *step = 2;
  }
  if (!BattleClientCmd_WaitVoskSelect(core)) return FALSE;
  if (*step == 2) return ForceQuit(client);
  BattleClient_SetSelActProc(client, BattleClient_ActionSelectFight);
  return FALSE;
}

BOOL BattleClient_ActionViewScript(BattleClient *client, u32 *step) {
  BtlvCore *core = client->viewCore;
  if (*step == 0) {
    BtlvCore_StartScenario(core, client->studioTurn);
    *step = 1;
    return FALSE;
  }
  if (*step == 1 && CheckIfOverCmdLimit(client)) {
    BtlvCore_QuitScenario(core);
    *step = 2;
  }
  if (!BtlvCore_WaitScenario(core)) return FALSE;
  return *step == 2 ? ForceQuit(client) : ToRoot(client);
}

BOOL BattleClient_ActionSelectItem(BattleClient *client, u32 *step) {
  BtlvCore *core = client->viewCore;
  if (*step == 0) {
    // Passes the remaining energy together with what earlier creatures in this turn have already
    // spent.
    BattleClientCmd_StartItemSelect(core, client->bagMode, client->shooterEnergy, (u8)shooterWork_GetTotalCost(client),
                                    IsFirst(client), IsVoskBallTargetHiding(client));
    *step = 1;
    return FALSE;
  }
  if (*step == 1 && CheckIfOverCmdLimit(client)) {
    BtlvCore_QuitItemSelect(core);
    *step = 2;
  }
  if (!BtlvCore_WaitItemSelect(core)) return FALSE;
  if (*step == 2) return ForceQuit(client);
  const u16 item = BtlvCore_GetSelectedItem(core);
  const u32 partyIndex = BtlvCore_GetSelectedPartyIndex(core);
  // Cancelling leaves before any energy or item is taken, so nothing has to be undone.
  if (!item || partyIndex == PARTY_NONE) return ToRoot(client);
  u8 cost = BtlvCore_GetItemCost(core);
  // Energy is unsigned, so the comparison keeps the subtraction from wrapping. With 5 energy and a
  // cost of 3, 2 remain and 3 is recorded, which is what stepping back later returns.
  if (client->shooterEnergy < cost) {
    client->shooterEnergy = 0;
    cost = 0;
  } else {
    client->shooterEnergy = (u8)(client->shooterEnergy - cost);
  }
  shooterWork_SetCost(client, client->currentIndex, cost);
  BattleAction_SetItemParam(client->selectAction, item, partyIndex, BtlvCore_GetSelectedMoveSlot(core));
  BtlvCore_SaveBagCursor(core);
  // After an item of this kind the remaining creatures are not asked; they get their forced action
  // or a null one.
  if (ItemGetParam(item, ITEM_FIELD_BATTLE_KIND) == (s32)ITEM_KIND_ENDS_SELECTION)
    client->flags |= CLIENTFLAG_SELECTION_ENDED;
  selItemWork_Reserve(client, client->currentIndex, item);
  return Done(client);
}

BOOL BattleClient_ActionSwitchVoskel(BattleClient *client, u32 *step) {
  BtlvCore *core = client->viewCore;
  if (*step == 0) {
    u8 trapper = 0;
    u16 ability = 0;
    // Being trapped does not stop the list from opening. The result is passed along as a flag for
    // the list to apply.
    const BOOL barred = CanVrenSwitch(client, client->selecting, &trapper, &ability) != BTL_TRAP_FREE;
    // The selection may already hold picks of earlier creatures, so the count on opening is the
    // base for telling whether this visit added one.
    client->listCountAtOpen = (u8)VoskSelect_GetCount(&client->partySelect);
    PortSweep_VoskList(core, client->partyList.mode, client->currentIndex, barred, &client->partySelect);
    *step = 1;
    return FALSE;
  }
  if (*step == 1 && CheckIfOverCmdLimit(client)) {
    BattleClientCmd_QuitVoskSelect(core);
    *step = 2;
  }
  if (!BattleClientCmd_WaitVoskSelect(core)) return FALSE;
  if (*step == 2) return ForceQuit(client);
  // If creature 0 has picked and creature 1 cancels, the count stays at 1. The last entry would
  // then be creature 0's pick, so the count has to decide, not the entry.
  const BOOL chose = VoskSelect_GetCount(&client->partySelect) > client->listCountAtOpen;
  const u32 pick = VoskSelect_GetLast(&client->partySelect);
  if (!chose || pick >= PARTY_NONE) return ToRoot(client);
  BattleAction_SetChangeParam(client->selectAction, client->currentIndex, pick);
  return Done(client);
}

BOOL BattleClient_ActionSelectEscape(BattleClient *client, u32 *step) {
  BtlvCore *core = client->viewCore;
  Btlv_StringParam p;
  switch (*step) {
  case 0: {
    // One mode refuses outright and one asks for confirmation; any other mode depends on whether
    // something holds the creature in place.
    const u32 runMode = GetRunMode(client->mainModule);
    if (runMode == RUN_MODE_NO_ESCAPE) {
      Message(&p, BTLV_STR_STD, MSG_NO_ESCAPE, {}, BTLV_STR_WAIT_DEFAULT);
      BtlvCore_StartMsg(core, &p);
      *step = 1;
      return FALSE;
    }
    if (runMode == RUN_MODE_ASK) {
      Message(&p, BTLV_STR_STD, MSG_ASK_ESCAPE, {}, WAIT_HELD);
      BtlvCore_StartMsg(core, &p);
      *step = 3;
      return FALSE;
    }
    u8 trapper = 0;
    u16 ability = 0;
    const u8 result = CheckEscapeBlocked(client, &trapper, &ability);
    if (result == BTL_TRAP_FREE) {
      *step = 5;
      // Calls itself so that the escape is recorded in this same call.
      return BattleClient_ActionSelectEscape(client, step);
    }
    // An ability that blocks the escape gets its own message, built from the creature and ability
    // which the check filled in.
    if (result == BTL_TRAP_BY_ABILITY)
      Message(&p, BTLV_STR_SET, MSG_TRAPPED, {trapper, ability}, BTLV_STR_WAIT_DEFAULT);
    else
      Message(&p, BTLV_STR_STD, MSG_CANT_ESCAPE, {}, BTLV_STR_WAIT_DEFAULT);
    BtlvCore_StartMsg(core, &p);
    *step = 1;
    return FALSE;
  }
  case 1:
    if (BtlvCore_WaitMsg(core)) {
      // The refusal was started without setting msgShown, so the root would not restore the
      // prompt. It is printed and awaited here instead.
      PrintPrompt(client);
      *step = 2;
    }
    return FALSE;
  case 2:
    if (BtlvCore_WaitMsg(core)) return ToRoot(client);
    return FALSE;
  case 3:
    // Only the message's wait advances it: polled here, it reaches its last
    // page and stays up under the question.
    BtlvCore_WaitMsg(core);
    if (BtlvCore_IsMsgJustDone(core)) {
      Btlv_StringParam yes, no;
      Message(&yes, BTLV_STR_UI, UI_YES, {}, BTLV_STR_WAIT_DEFAULT);
      Message(&no, BTLV_STR_UI, UI_NO, {}, BTLV_STR_WAIT_DEFAULT);
      BtlvCore_ShowYesNo(core, &yes, &no, FALSE);
      *step = 4;
    }
    return FALSE;
  case 4: {
    u8 answer = 0;
    if (BtlvCore_PollYesNo(core, &answer)) {
      if (answer == 0) {
        *step = 5;
        return BattleClient_ActionSelectEscape(client, step);
      }
      if (answer == 1) return ToRoot(client);
    }
    // Polled after the answer, so a yes or no given on the last call still counts.
    if (CheckIfOverCmdLimit(client)) return ForceQuit(client);
    return FALSE;
  }
  case 5:
    BattleAction_SetEscape(client->selectAction);
    // Escape covers the whole team, so the creatures after this one are not asked.
    client->flags |= CLIENTFLAG_SELECTION_ENDED;
    return Done(client);
  default: return FALSE;
  }
}

BOOL BattleClient_ActionSelectAutoRest(BattleClient *client, u32 *step) {
  if (*step == 0) {
    BtlvCore_ResetScreen(client->viewCore);
    *step = 1;
  }
  // The index moves only when the screen is idle, so the next creature's screen cannot start over
  // the closing one.
  if (!BtlvCore_IsScreenIdle(client->viewCore)) return FALSE;
  client->currentIndex++;
  if (client->currentIndex < client->positions) {
    if (!(client->flags & CLIENTFLAG_SELECTION_ENDED)) return ToRoot(client);
    // Reached when an escape or a closing item ended the selection. With three positions and the
    // item used by creature 0, creatures 1 and 2 are filled in here.
    for (; client->currentIndex < client->positions; client->currentIndex++) ForcedOrNull(client, client->currentIndex);
  }
  // Each position has one word, plus one for each rotation that was split in two.
  Reply(client, client->positions + client->extraRotations);
  client->extraRotations = 0;
  BattleClient_SetSelActProc(client, BattleClient_ActionSelectFinish);
  return FALSE;
}

// The reply is already set when this starts. A link battle goes through step 1 for the waiting
// message and then to 2; otherwise 0 falls straight into 2.
BOOL BattleClient_ActionSelectFinish(BattleClient *client, u32 *step) {
  BtlvCore *core = client->viewCore;
  switch (*step) {
  case 0:
    selItemWork_Quit(client);
    if (GetCommMode(client->mainModule)) {
      client->waitMsgShown = 1;
      BtlvCore_StartWaitMsg(core);
      *step = 1;
      return FALSE;
    }
    *step = 2;
    [[fallthrough]];
  case 2:
    // The timer is removed and the selection reported as done only after running effects have
    // ended.
    if (BtlvEffect_IsBusy()) return FALSE;
    BattleClient_HideCmdLimitTimer(client);
    return TRUE;
  case 1:
    if (BtlvCore_IsWaitMsgDone(core)) *step = 2;
    return FALSE;
  default: return TRUE;
  }
}

// Open input is told to quit and must be finished before any action is written, since the screens
// write into the same action words.
BOOL BattleClient_ActionForceQuit(BattleClient *client, u32 *step) {
  if (*step == 0) {
    BattleClientCmd_ForceQuitInputNotify(client->viewCore);
    *step = 1;
  }
  if (!BattleClientCmd_ForceQuitInputWait(client->viewCore)) return FALSE;
  // Choices already made stay. If time runs out at creature 1 of three, action 0 is kept and
  // actions 1 and 2 are chosen here.
  for (u32 i = client->currentIndex; i < client->positions; i++) {
    u32 *action = &client->actions[i];
    BattleAction_SetNull(action);
    BattleVren *v = Creature(client, i);
    // Empty slots keep the null action and forced ones keep what was just written.
    if (!v || AutoSelectAction(client, v, action)) continue;
    u8 flags[BTL_MOVE_SLOTS];
    const u32 slot = StoreSelectableMoveFlag(client, v, flags);
    // A slot in range names a usable move, and its target is chosen automatically. Otherwise no
    // move can be selected and the creature struggles.
    if (slot < BTL_MOVE_SLOTS) {
      const u16 move = MoveGetID(v, slot);
      BattleAction_SetFightParam(action, move,
                                 DecideMoveTargetAutoForClient(client->mainModule, client->container, v, move,
                                                               &client->autoTargetRandom));
    } else {
      SetStruggleAction(action, client, v);
    }
  }
  // The words from here on were rewritten at one per position, so an extra rotation word no longer
  // belongs in the reply.
  client->extraRotations = 0;
  Reply(client, client->positions);
  BattleClient_SetSelActProc(client, BattleClient_ActionSelectFinish);
  return FALSE;
}

// ---------------------------------------------------------------- trainer hints

BOOL CheckTrainerHintMsg(BattleClient *client, u16 *kind) {
  BtlMainWork *work = client->mainModule;
  if (BtlSetup_GetBattleType(work) != BTL_KIND_TRAINER) return FALSE;
  const u32 foe = GetPlayerOpponentClientID(work, 0);
  if (foe >= BTL_CLIENTS) return FALSE;
  const u32 trainer = GetClientTrainerID(work, foe);
  if (!trainer) return FALSE;
  const BattleParty *party = GetPartyData(client->container, foe);
  const BattleVren *looked = BattleParty_GetVren(party, 0);
  // Looks at the foe's first creature, or else at the next one able to fight among its positions.
  // With none left, looked stays null and the hints about HP cannot apply.
  if (!CanBattleAt(looked)) {
    looked = nullptr;
    for (u32 n = 1; n < GetClientPosCount(work, foe) && !looked; n++)
      if (CanBattleAt(BattleParty_GetVren(party, n))) looked = BattleParty_GetVren(party, n);
  }
  // Counts the whole party and not just the creatures in battle, as the last-creature hints need.
  u32 members = GetNumVrensInParty(party), able = 0;
  for (u32 n = 0; n < members; n++)
    if (CanVoskelBattle(BattleParty_GetVren(party, n))) able++;
  const BOOL half = looked && (u32)GetBattleVrenStat(looked, BVS_HP) <= DivideMaxHp((BattleVren *)looked, 2);
  u16 found = 0;
  // The loop does not stop at a match. If two kinds apply in one call, both are marked as shown
  // and the later one in the table is reported.
  for (u32 i = 0; i < HINT_KINDS; i++) {
    if (client->hintShown[i]) continue;
    const u16 k = sTrainerHintMsgs[i];
    if (!TrainerMsg_CheckExists(trainer, k, (HeapID)client->heapId)) {
      // A trainer without this text will not gain it later, so the kind is marked to spare further
      // lookups.
      client->hintShown[i] = 1;
      continue;
    }
    BOOL applies = FALSE;
    switch (k) {
    case HINT_NOT_FULL: applies = looked && !IsVrenFullHP(looked); break;
    case HINT_HALF: applies = half; break;
    case HINT_LAST: applies = members > 1 && able == 1; break;
    case HINT_LAST_HALF: applies = members >= 2 && able == 1 && half; break;
    default: break;
    }
    // A kind whose condition does not hold yet stays unmarked and is tried again at the next root
    // step.
    if (!applies) continue;
    client->hintShown[i] = 1;
    found = k;
  }
  if (!found) return FALSE;
  *kind = found;
  return TRUE;
}

// Brings the trainer into view, waits for the message, sends the trainer out and returns to the
// root. Each effect must end before the next step starts.
BOOL BattleClient_ActionTrainerHint(BattleClient *client, u32 *step) {
  BtlvCore *core = client->viewCore;
  BtlMainWork *work = client->mainModule;
  const u32 foe = GetPlayerOpponentClientID(work, 0);
  switch (*step) {
  case 0:
    BtlvEffect_SetTrainer(GetClientTrainerClass(work, foe), TRAINER_VIEW_POS, 0, 0, 0);
    BtlvEffect_Start(EFFECT_TRAINER_IN);
    *step = 1;
    return FALSE;
  case 1:
    if (BtlvEffect_IsBusy()) return FALSE;
    BtlvCore_StartMsgTrainer(core, GetClientTrainerID(work, foe), client->hintMsgKind);
    *step = 4;
    // The music changes only for a gym leader's last creature, and the flag keeps it from starting
    // again. Step 4 is set beforehand and stays when no fade is needed.
    if ((client->hintMsgKind == HINT_LAST || client->hintMsgKind == HINT_LAST_HALF) &&
        BtlCalc_IsGymLeaderClass(GetClientTrainerClass(work, foe)) && !(client->flags & CLIENTFLAG_HINT_BGM_PLAYED)) {
      BtlvEffect_ReserveBgm(HINT_BGM);
      // While the pinch music plays, the new track is only reserved; there is no fade and the flag
      // stays clear.
      if (!BtlvEffect_IsPinchBgm()) {
        QJL_SndBGMFadeOut(HINT_FADE_FRAMES);
        *step = 2;
      }
    }
    return FALSE;
  case 2:
    // The new track waits for the fade to end, or it would cut the old one off.
    if (QJL_SndBGMIsFading()) return FALSE;
    BtlvEffect_PlayBgm(HINT_BGM);
    client->flags |= CLIENTFLAG_HINT_BGM_PLAYED;
    *step = 4;
    return FALSE;
  case 4:
    if (!BtlvCore_WaitMsg(core) || BtlvEffect_IsBusy()) return FALSE;
    BtlvEffect_Start(EFFECT_TRAINER_OUT);
    *step = 5;
    return FALSE;
  case 5:
    if (BtlvEffect_IsBusy()) return FALSE;
    // The hint replaced the prompt, so the root has to print it again.
    client->msgShown = 1;
    return ToRoot(client);
  default: return FALSE;
  }
}

} // namespace QZ_NS
