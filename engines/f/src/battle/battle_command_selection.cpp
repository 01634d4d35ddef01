// Command selection: every battler walks its own menus, the player's, the
// AI's and a link peer's alike, answering through its I/O buffer; the
// controller polls them all once a call until each has chosen.
#include "f/battle_command_selection.h"

#include <cstring>

#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_move_checks.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler.h"
#include "f/battler_data.h"
#include "f/battler_queries.h"
#include "f/move_table.h"

namespace QZ_NS {

namespace {

// Steps a small state machine for each battler: selectState says which menu is open or awaited,
// and Select moves it on while the helpers turn answers into fields of ctx->actions. A menu state
// emits its request and a WAIT state polls the battler's buffer; detours such as alerts return to
// selectResume. BattleControllerPlayer_InitCommandSelection must reset the machines before the
// input state runs. Once they all stand at SELECT_DONE, the choices are recorded, the turn order
// state is named and the pending switches are handed on.
constexpr u32 kAnswerFight = 1, kAnswerBag = 2, kAnswerParty = 3, kAnswerRun = 4, kAnswerMoveRun = 5;
constexpr u32 kSafariBait = 2, kSafariRock = 3, kSafariWatch = 5;
constexpr u32 kTurnStruggles = 0x1, kTurnLockedIn = 0x2;
constexpr u32 kAllSlotsInvalid = 0xF;
constexpr u32 kMsgNoBag = 593, kMsgNoMovesLeft = 608, kMsgNoRunning = 793, kMsgFacilityForfeit = 955;
constexpr u32 kTagNone = 0, kTagNickname = 2;
// 0x251 joins the bits 0x200, 0x40, 0x10 and 0x1; a single battle aims a range with one of them at
// its user. 16 is the 0x10 bit, so it counts among them.
constexpr u32 kRangeSelfBits = 0x251, kRangeAlly = 256, kRangeGhostCurse = 16;
constexpr u32 kNoPartnerSlot = 6;
constexpr u32 kMoveCurse = 174;
constexpr u32 kPartySlots = 6;

u32 MaxBattlers(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }

bool Playback(BattleSystem *sys) { return BattleSystem_GetBattleStatusMask(sys) & BST_PLAYBACK; }

// A double battle where one trainer drives both battlers of a side.
bool SharedSides(u32 type) { return (type & BT_DOUBLE) && !(type & BT_FOUR_PARTIES); }

// Parks the battler until its buffer holds an answer, then goes on to `resume`. selectResume is
// shared with ViaTouchScreen, so a second detour may start only after the first has read it.
void Alert(BattleSystem *sys, BattleContext *ctx, u32 b, const BattleMessage &message, u32 resume) {
  BattleController_EmitSetAlertMessage(sys, b, message);
  ctx->selectState[b] = SELECT_WAIT_ALERT;
  ctx->selectResume[b] = (u8)resume;
}

void AlertId(BattleSystem *sys, BattleContext *ctx, u32 b, u32 id, u32 resume) {
  BattleMessage message{};
  message.tagByte = kTagNone;
  message.messageId = (u16)id;
  Alert(sys, ctx, b, message, resume);
}

// A playback's recorded answer the battle would refuse ends the playback.
void StopPlayback(BattleSystem *sys, BattleContext *ctx) {
  BattleSystem_SetStopRecording(sys, 1);
  BattleSystem_IsRecordingStopped(sys, ctx);
}

void ViaTouchScreen(BattleContext *ctx, u32 b, u32 resume) {
  ctx->selectState[b] = SELECT_CLEAR_TOUCH_SCREEN;
  ctx->selectResume[b] = (u8)resume;
}

// The first turn's player waits for every battler another side drives.
bool OthersChosen(BattleSystem *sys, BattleContext *ctx, u32 b) {
  // Battlers whose boot state isn't 1 are passed over, so two of them waiting on the first turn
  // can't hold each other up.
  for (u32 o = 0; o < MaxBattlers(sys); o++)
    if (o != b && BattlerData_GetBootState(BattleSystem_GetBattlerData(sys, o)) == 1 &&
        ctx->selectState[o] != SELECT_DONE)
      return false;
  return true;
}

// Turns a command answer into an action state and the next selection state. The raw answer stays
// in action.input, which BattleControllerPlayer_CalcTurnOrder groups by. An answer no case knows
// leaves selectState at SELECT_WAIT_COMMAND, to be polled again.
void CommandAnswer(BattleSystem *sys, BattleContext *ctx, u32 b, u32 answer) {
  const u32 type = BattleSystem_GetBattleType(sys);
  BattleAction &action = ctx->actions[b];
  action.input = answer;
  // Park and safari answers return before the ordinary switch, since the numbers differ: 2 is bait
  // in the safari but the bag in the ordinary menu. They also leave SELECT_FLAG_COMMAND alone.
  if (type & BT_PARK) {
    if (answer != 1 && answer != kAnswerRun) return;
    action.state = answer == 1 ? BCS_SAFARI_BALL_COMMAND : BCS_FLEE_COMMAND;
    ViaTouchScreen(ctx, b, SELECT_CHOSEN);
    return;
  }
  if (type & BT_SAFARI) {
    switch (answer) {
      case 1: action.state = BCS_SAFARI_BALL_COMMAND; break;
      case kSafariBait: action.state = BCS_SAFARI_BAIT_COMMAND; break;
      case kSafariRock: action.state = BCS_SAFARI_ROCK_COMMAND; break;
      case kAnswerRun: action.state = BCS_FLEE_COMMAND; break;
      case kSafariWatch:
        action.state = BCS_SAFARI_FLEE_COMMAND;
        ctx->selectState[b] = SELECT_CHOSEN;
        return;
      default: return;
    }
    ViaTouchScreen(ctx, b, SELECT_CHOSEN);
    return;
  }
  // Marks that the command came from the menu, so BattleSystem_RecordCommand writes it. A turn
  // forced without a menu doesn't get the flag.
  if (answer != SELECT_ANSWER_BACK) ctx->selectFlags[b] |= SELECT_FLAG_COMMAND;
  switch (answer) {
    case kAnswerFight: {
      action.state = BCS_FIGHT_COMMAND;
      const BattleVrenMoveEffects &effects = ctx->battlers[b].moveEffects;
      if (BattleSystem_CheckInvalidMoves(sys, ctx, b, 0, 0xFFFFFFFFu) == kAllSlotsInvalid) {
        ctx->turnInfo[b][0] |= kTurnStruggles;
        if (Playback(sys))
          ctx->selectState[b] = SELECT_CHOSEN;
        else
          ViaTouchScreen(ctx, b, SELECT_NO_MOVES_ALERT);
      } else if (effects.encoredMove) {
        // An encored battler is given its slot and move here, past both the move and the target
        // menu, and SELECT_FLAG_MOVE isn't set on this path.
        ctx->chosenSlot[b] = effects.encoredSlot;
        ctx->chosenMove[b] = effects.encoredMove;
        action.choice = 0;
        if (Playback(sys))
          ctx->selectState[b] = SELECT_CHOSEN;
        else
          ViaTouchScreen(ctx, b, SELECT_CHOSEN);
      } else {
        ctx->selectState[b] = SELECT_MOVE_MENU;
      }
      break;
    }
    case kAnswerBag:
      if (type & (BT_LINK | BT_FACILITY)) {
        AlertId(sys, ctx, b, kMsgNoBag, SELECT_START);
      } else {
        action.state = BCS_ITEM_COMMAND;
        ctx->selectState[b] = SELECT_BAG_MENU;
      }
      break;
    case kAnswerParty:
      action.state = BCS_SWITCH_COMMAND;
      ctx->selectState[b] = SELECT_PARTY_MENU;
      break;
    case kAnswerRun:
      action.state = BCS_FLEE_COMMAND;
      ctx->selectState[b] = SELECT_RUN;
      break;
    case SELECT_ANSWER_BACK:
      // In a link both partners restart, even one already at SELECT_DONE. Otherwise only battler 2
      // of a double can go back, reopening battler 0; for the rest selectState doesn't change.
      if (type & BT_LINK) {
        BattleController_EmitStopGaugeAnimation(sys, b);
        ctx->selectState[b] = SELECT_START;
        ctx->selectState[BattleSystem_GetPartner(sys, b) & 3] = SELECT_START;
      } else if ((type & BT_DOUBLE) && b == 2) {
        BattleController_EmitStopGaugeAnimation(sys, b);
        ctx->selectState[0] = ctx->selectState[2] = SELECT_START;
      }
      break;
    default: break;
  }
}

// Answers 1 to 4 name a slot, 5 runs and back reopens the command menu. Answer 3 becomes slot 2 in
// chosenSlot, while action.choice keeps 3, the form that is recorded. For a refused move,
// BattleSystem_CanUseMove supplies the message shown before the menu returns.
void MoveAnswer(BattleSystem *sys, BattleContext *ctx, u32 b, u32 answer) {
  if (answer == SELECT_ANSWER_BACK) {
    ctx->selectState[b] = SELECT_START;
    return;
  }
  // Must stand before the range test: 5 is past the four slots and would just open the menu again.
  if (answer == kAnswerMoveRun) {
    ctx->actions[b].state = BCS_FLEE_COMMAND;
    ctx->selectState[b] = SELECT_RUN;
    return;
  }
  // The answer crosses the link: past the four slots the menu asks again.
  if (answer > 4) {
    ctx->selectState[b] = SELECT_MOVE_MENU;
    return;
  }
  BattleMessage message{};
  const u32 slot = answer - 1;
  if (BattleSystem_CanUseMove(sys, ctx, b, slot, &message)) {
    ctx->actions[b].choice = answer;
    ctx->chosenSlot[b] = (u16)slot;
    ctx->chosenMove[b] = ctx->battlers[b].moves[slot];
    ctx->selectFlags[b] |= SELECT_FLAG_MOVE;
    ctx->selectState[b] = SELECT_TARGET_MENU;
  } else if (Playback(sys)) {
    StopPlayback(sys, ctx);
  } else {
    Alert(sys, ctx, b, message, SELECT_MOVE_MENU);
  }
}

// The party screen's slot the partner already takes: none (6), except
// where the partner's own switch is shown to this battler.
u32 PartnerTakenSlot(BattleSystem *sys, BattleContext *ctx, u32 b) {
  const u32 type = BattleSystem_GetBattleType(sys);
  const u32 battlerType = BattleSystem_GetBattlerType(sys, b);
  // The battle type is compared whole, not by bits, so one more flag turns the case off. With type
  // 3, battler type 4 and a partner switching to choice 2, the result is 2.
  const bool shown = ((battlerType == 4 || battlerType == 5) && (type == 3 || type == 7 || type == 131)) ||
                     (type == 19 && battlerType == 4);
  const u32 partner = BattleSystem_GetPartner(sys, b) & 3;
  if (shown && ctx->actions[partner].state == BCS_SWITCH_COMMAND) return ctx->actions[partner].choice;
  return kNoPartnerSlot;
}

// A pick from 1 to `most` chooses; back goes to `back`; a value past `most`
// (answers cross the link) has the menu at `menu` ask again.
bool Picked(BattleContext *ctx, u32 b, u32 answer, u32 most, u32 back, u32 menu) {
  // Returns true for an accepted pick alone, and the caller then stores `answer - 1`. A false
  // return may still change the state: with `most` at 6, an answer of 7 goes to `menu`.
  if (answer == SELECT_ANSWER_NONE) return false;
  if (answer == SELECT_ANSWER_BACK) {
    ctx->selectState[b] = (u8)back;
    return false;
  }
  ctx->selectState[b] = (u8)(answer > most ? menu : SELECT_CHOSEN);
  return answer <= most;
}

void Run(BattleSystem *sys, BattleContext *ctx, u32 b) {
  const u32 type = BattleSystem_GetBattleType(sys);
  // Tested first, so a facility battle asks about forfeiting whatever its other bits say.
  // SELECT_WAIT_RUN waits for that reply but passes on without one in other battles.
  if (type & BT_FACILITY) {
    BattleController_EmitShowYesNoMenu(sys, ctx, b, kMsgFacilityForfeit, 0, 0, 0);
    ctx->selectState[b] = SELECT_WAIT_RUN;
    return;
  }
  if (!(type & BT_TRAINER) || (type & BT_LINK)) {
    BattleMessage message{};
    if (!Battler_IsTrappedMsg(sys, ctx, b, &message))
      ctx->selectState[b] = SELECT_WAIT_RUN;
    else if (Playback(sys))
      StopPlayback(sys, ctx);
    else
      Alert(sys, ctx, b, message, SELECT_START);
    return;
  }
  if (Playback(sys))
    StopPlayback(sys, ctx);
  else
    AlertId(sys, ctx, b, kMsgNoRunning, SELECT_START);
}

void Select(BattleSystem *sys, BattleContext *ctx, u32 b) {
  const u32 type = BattleSystem_GetBattleType(sys);
  BattleAction &action = ctx->actions[b];
  const u32 answer = BattleContext_IOBufferVal(ctx, b);
  switch (ctx->selectState[b]) {
    case SELECT_START:
      // With shared sides, battler 2 waits for 0 and battler 3 for 1, so one trainer answers one
      // battler's menus at a time. An absent second battler waits here too.
      if (SharedSides(type) && b >= 2 && SingleControllerForSide(ctx, b, b - 2)) return;
      // BCS_MOVE_END marks an absent battler as having nothing to do: BattleSystem_RecordCommand
      // skips it and BattleControllerPlayer_BranchActions leaves it out of actingCount.
      if (ctx->absentMask & (1u << b)) {
        ctx->selectState[b] = SELECT_CHOSEN;
        action.state = BCS_MOVE_END;
      } else if (Battler_CanPickCommand(ctx, b)) {
        if (BattlerData_GetBootState(BattleSystem_GetBattlerData(sys, b)) == 1 || ctx->turnCount) {
          BattleController_EmitSetCommandSelection(sys, ctx, b, ctx->partySlot[b]);
          ctx->selectState[b] = SELECT_WAIT_COMMAND;
        } else {
          ctx->selectState[b] = SELECT_FIRST_TURN_WAIT;
        }
      } else {
        // The battler can't pick, so it fights without a menu. This path sets no select flags,
        // which keeps the forced turn out of the record.
        ctx->turnInfo[b][0] |= kTurnLockedIn;
        action.state = BCS_FIGHT_COMMAND;
        ctx->selectState[b] = SELECT_CHOSEN;
      }
      return;
    case SELECT_FIRST_TURN_WAIT:
      if (!ctx->turnCount && !OthersChosen(sys, ctx, b)) return;
      BattleController_EmitSetCommandSelection(sys, ctx, b, ctx->partySlot[b]);
      ctx->selectState[b] = SELECT_WAIT_COMMAND;
      return;
    case SELECT_WAIT_COMMAND:
      if (answer != SELECT_ANSWER_NONE) CommandAnswer(sys, ctx, b, answer);
      return;
    case SELECT_MOVE_MENU:
      BattleController_EmitShowMoveSelectMenu(sys, ctx, b);
      ctx->selectState[b] = SELECT_WAIT_MOVE;
      [[fallthrough]];
    case SELECT_WAIT_MOVE:
      // Reads the buffer again because `answer` was taken before the menu was emitted.
      if (BattleContext_IOBufferVal(ctx, b) != SELECT_ANSWER_NONE)
        MoveAnswer(sys, ctx, b, BattleContext_IOBufferVal(ctx, b));
      return;
    case SELECT_TARGET_MENU: {
      u32 range = 0;
      if (BattleControllerPlayer_MustSelectTarget(sys, ctx, b, type, &range, ctx->chosenSlot[b], &action.target)) {
        BattleCommand_EmitShowTargetSelectMenu(sys, ctx, range, b);
        ctx->selectState[b] = SELECT_WAIT_TARGET;
      } else {
        ctx->selectState[b] = SELECT_CHOSEN;
      }
      return;
    }
    case SELECT_WAIT_TARGET:
      if (Picked(ctx, b, answer, BATTLERS_MAX, SELECT_MOVE_MENU, SELECT_TARGET_MENU)) {
        action.target = answer - 1;
        ctx->selectFlags[b] |= SELECT_FLAG_TARGET;
      }
      return;
    case SELECT_BAG_MENU:
      BattleController_EmitShowBagMenu(sys, ctx, b);
      ctx->selectState[b] = SELECT_WAIT_BAG;
      [[fallthrough]];
    case SELECT_WAIT_BAG: {
      const u32 bag = BattleContext_IOBufferVal(ctx, b);
      if (bag == SELECT_ANSWER_NONE) return;
      if (bag == SELECT_ANSWER_BACK) {
        ctx->selectState[b] = SELECT_START;
        return;
      }
      // The polled byte is just the start of the bag's answer. The whole value is copied, item in
      // the low 16 bits and page in the 8 above, as BattleControllerPlayer_ItemCommand takes it
      // apart.
      std::memcpy(&action.choice, ctx->ioBuffer[b], sizeof action.choice);
      ctx->selectState[b] = SELECT_CHOSEN;
      return;
    }
    case SELECT_PARTY_MENU:
      BattleController_EmitShowPartyMenu(sys, ctx, b, 0, Battler_IsTrapped(sys, ctx, b), PartnerTakenSlot(sys, ctx, b));
      ctx->selectState[b] = SELECT_WAIT_PARTY;
      [[fallthrough]];
    case SELECT_WAIT_PARTY: {
      const u32 slot = BattleContext_IOBufferVal(ctx, b);
      if (Picked(ctx, b, slot, kPartySlots, SELECT_START, SELECT_PARTY_MENU)) {
        action.choice = slot - 1;
        // The slot is kept twice: action.choice is what gets recorded, switchSlot what the end of
        // selection hands to BattleSystem_SwitchSlots.
        ctx->switchSlot[b] = (u8)(slot - 1);
      }
      return;
    }
    case SELECT_RUN: Run(sys, ctx, b); return;
    case SELECT_WAIT_RUN:
      if (type & BT_FACILITY) {
        if (answer == SELECT_ANSWER_NONE) return;
        ctx->selectState[b] = answer == SELECT_ANSWER_BACK ? SELECT_START : SELECT_CHOSEN;
      } else {
        ctx->selectState[b] = SELECT_CHOSEN;
      }
      // One trainer's two battlers run together, so the partner's own menus are skipped. A partner
      // already done goes through SELECT_CHOSEN once more.
      if (SharedSides(type) && ctx->selectState[b] == SELECT_CHOSEN)
        ctx->selectState[BattleSystem_GetPartner(sys, b) & 3] = SELECT_CHOSEN;
      return;
    case SELECT_CHOSEN:
      BattleController_EmitStopGaugeAnimation(sys, b);
      // On type 7 the first of the pair to finish holds the message back; the second finds its
      // partner at SELECT_DONE and prints it.
      if (type != 7 || ctx->selectState[BattleSystem_GetPartner(sys, b) & 3] == SELECT_DONE)
        BattleController_EmitPrintLinkWaitMessage(sys, b);
      ctx->selectState[b] = SELECT_DONE;
      return;
    case SELECT_WAIT_ALERT:
      if (answer == SELECT_ANSWER_NONE) return;
      // Cleared before resuming, or the next waiting state could take the reply to the alert for
      // its own answer.
      BattleIO_ClearBuffer(ctx, b);
      ctx->selectState[b] = ctx->selectResume[b];
      return;
    case SELECT_NO_MOVES_ALERT: {
      BattleMessage message{};
      message.tagByte = kTagNickname;
      message.messageId = kMsgNoMovesLeft;
      message.args[0] = (s32)BattleSystem_NicknameTag(ctx, b);
      Alert(sys, ctx, b, message, SELECT_CHOSEN);
      return;
    }
    case SELECT_CLEAR_TOUCH_SCREEN:
      BattleController_EmitClearTouchScreen(sys, b);
      ctx->selectState[b] = ctx->selectResume[b];
      return;
    default: return;
  }
}

}  // namespace

// True while `second` must wait: it sits two places after `first`, and `first` hasn't finished.
// The battle type isn't looked at, so Select tests for shared sides first.
BOOL SingleControllerForSide(BattleContext *ctx, u32 second, u32 first) {
  return second == first + 2 && ctx->selectState[first & 3] != SELECT_DONE;
}

void BattleControllerPlayer_InitCommandSelection(BattleSystem *sys, BattleContext *ctx) {
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    ctx->selectState[b] = SELECT_START;
    ctx->selectFlags[b] = 0;
    // Keeps the mask as it stood before this turn's choices.
    ctx->battlers[b].moveEffectsPrev = ctx->battlers[b].moveEffectsMask;
  }
  BattleSystem_SetCommandSelectionFlags(sys, 0);
  BattleSystem_LoadFightOverlay(sys, 1);
  ctx->controlState = BCS_COMMAND_SELECTION_INPUT;
}

// Battlers are stepped in ascending order, so battler 2 can open its menu in the same call in
// which battler 0 reaches SELECT_DONE.
void BattleControllerPlayer_CommandSelectionInput(BattleSystem *sys, BattleContext *ctx) {
  const u32 n = MaxBattlers(sys);
  u32 done = 0;
  for (u32 b = 0; b < n; b++) {
    Select(sys, ctx, b);
    if (ctx->selectState[b] == SELECT_DONE) done++;
  }
  // Nothing is recorded or switched before this point, because a back answer can still reopen a
  // finished battler.
  if (done != n) return;
  BattleSystem_RecordCommand(sys, ctx);
  BattleSystem_LoadFightOverlay(sys, 0);
  ctx->controlState = BCS_CALC_TURN_ORDER;
  for (u32 b = 0; b < n; b++)
    if (ctx->actions[b].state == BCS_SWITCH_COMMAND) BattleSystem_SwitchSlots(sys, ctx, b, ctx->switchSlot[b]);
}

// Returns whether a target menu is needed and fills `range` either way. `target` is written in
// single battles only; a double with an ally range and an absent partner returns FALSE and leaves
// it as it was.
BOOL BattleControllerPlayer_MustSelectTarget(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 battleType,
                                             u32 *range, u32 slot, u32 *target) {
  battler &= 3;
  const u32 move = ctx->battlers[battler].moves[slot & 3];
  *range = BattleContext_MoveRecord(ctx, move)->range;
  if (move == kMoveCurse && !Move_IsGhostCurse(ctx, move, battler)) *range = kRangeGhostCurse;
  // `battler ^ 1` swaps 0 and 1. A Curse given range 16 by battler 0 has 16 & 0x251 = 16, so its
  // target is 0; a range outside those bits gives 1.
  if (!(battleType & BT_DOUBLE)) {
    *target = (*range & kRangeSelfBits) ? battler : battler ^ 1;
    return FALSE;
  }
  if (*range != kRangeAlly) return TRUE;
  return !(ctx->absentMask & (1u << (BattleSystem_GetPartner(sys, battler) & 3)));
}

// Targets and party slots go out counted from 1, the form in which the menus answer: party slot 2
// is written as 3. A move's choice already counts from 1.
void BattleSystem_RecordCommand(BattleSystem *sys, BattleContext *ctx) {
  for (u32 b = 0; b < MaxBattlers(sys); b++) {
    const BattleAction &a = ctx->actions[b];
    if (a.state == BCS_MOVE_END) continue;
    const u32 flags = ctx->selectFlags[b];
    // Fight is recorded as 1, the other commands by their distance from it in the state numbering.
    if (flags & SELECT_FLAG_COMMAND) BattleSystem_Record(sys, b, a.state - (BCS_FIGHT_COMMAND - 1));
    switch (a.state) {
      case BCS_FIGHT_COMMAND:
        if (flags & SELECT_FLAG_MOVE) BattleSystem_Record(sys, b, a.choice);
        if (flags & SELECT_FLAG_TARGET) BattleSystem_Record(sys, b, a.target + 1);
        break;
      case BCS_ITEM_COMMAND:
        BattleSystem_Record(sys, b, a.choice);
        BattleSystem_Record(sys, b, 0);
        break;
      case BCS_SWITCH_COMMAND: BattleSystem_Record(sys, b, a.choice + 1); break;
      case BCS_FLEE_COMMAND: BattleSystem_Record(sys, b, 1); break;
      default: break;
    }
  }
}

}  // namespace QZ_NS
