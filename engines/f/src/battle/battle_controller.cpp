// The turn controller: one state per call, each naming the next one or
// handing a battle script to the script state with the state to come back
// to. The presentation is left to the scripts and the battlers' commands.
#include "f/battle_controller.h"

#include <cstdio>

#include "f/bag.h"
#include "f/battle_context.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"
#include "f/battle_speed_order.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// Runs the battle from ctx->controlState. RunThen stores the state to return to, and
// BCS_EXEC_SCRIPT goes there once the script ends. A turn passes from command selection through
// the turn order and the pre-move step, then circles between BCS_BRANCH_ACTIONS and the chosen
// commands until actionIndex reaches the battler count. Condition checks follow, and BCS_TURN_END
// counts the turn and leads back to the next selection. A battle result can cut in ahead of the
// planned state.
enum : u32 {
  kSubEncounter = 0,
  kSubSwitch = 9,
  kSubItemBag = 11,
  kSubEscaped = 3,
  kSubCantEscape = 8,
  kSubTrainerMessage = 41,
  kSubItemBall = 222,
  kSubItemOther = 223,
  kSubSafariBait = 227,
  kSubSafariRock = 228,
  kSubSafariFlee = 229,
  kSubWildFlees = 230,
  kSubAIFullRestore = 289,
  kSubAIRestoreHP = 267,
  kSubAICure = 268,
  kSubAIStatBoost = 269,
  kSubAIGuard = 270,
  kSubSafariBall = 275,
  kSubWildHeld = 286,
  kSubFocusCharge = 232,
};

// The command menu's answers.
constexpr u32 kAnswerFight = 1, kAnswerBag = 2, kAnswerParty = 3, kAnswerRun = 4;
// Sleep is tested as any of the low three bits. The 0x1 of turnInfo is the bit command selection
// sets when no move slot is usable.
constexpr u32 kStatusSleep = 0x7, kVolatileRage = 0x800000, kTurnMustStruggle = 0x1;
constexpr u32 kMoveRage = 99, kMoveFocusPunch = 264;
constexpr u32 kMoveStatusNoMove = 0x80000000u;
constexpr u32 kActionReordered = 0x10;
// Bits 13, 14, 15 and 26; one of them is enough to keep a wild battler from fleeing.
constexpr u32 kVolatileHeld = 0x400E000u;
constexpr u32 kSafariStageMax = 12;
constexpr u32 kBagPageBattle = 2;
constexpr u16 kSafariBallItem = 5;

u32 MaxBattlers(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }

u32 Acting(BattleContext *ctx) { return ctx->actionOrder[ctx->actionIndex & 3]; }

// The script runs, then the controller goes to `back`.
void RunThen(BattleContext *ctx, u32 subscript, u32 back) {
  // The script starts on a later call, so callers may still set attacker, scriptItem and the like
  // after RunThen.
  BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, subscript);
  ctx->resumeState = back;
  ctx->controlState = BCS_EXEC_SCRIPT;
}

// Runs an entry effect's subscript, coming back to the current state.
BOOL EntryEffect(BattleSystem *sys, BattleContext *ctx) {
  // Zero means no effect is waiting. Otherwise the current state asks again after the script, so
  // several effects play one after another.
  const u32 subscript = BattleSystem_TriggerEffectOnSwitch(sys, ctx);
  if (!subscript) return FALSE;
  PrepareSubroutineSequence(ctx, subscript);
  return TRUE;
}

// The cure a status-cure item gives its script: 6 for confusion together
// with another condition, else the lowest condition cured.
u32 CureNumber(u32 bits) {
  // Bit 0 is confusion, bits 1 to 5 the other conditions: 0x03 gives 6 and 0x08 gives 3. Confusion
  // alone gives 0, as does an empty mask.
  if ((bits & 1) && (bits & 0x3E)) return 6;
  for (u32 i = 0; i < 8; i++)
    if (bits & (1u << i)) return i;
  return 0;
}

// States no transition leads to: reaching one is a fault the battle can't
// come back from, so it ends instead of standing still.
void Leftover(BattleSystem *, BattleContext *ctx) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle turn controller reached state %u; the battle ends\n",
               ctx->controlState);
  ErrorHandling_AssertFail();
  ctx->controlState = BCS_END_FIGHT;
}

void RunState(BattleSystem *sys, BattleContext *ctx) {
  switch (ctx->controlState) {
    case BCS_INIT_BATTLE_VRENS: BattleControllerPlayer_InitBattleVrens(sys, ctx); break;
    case BCS_START_ENCOUNTER: BattleControllerPlayer_StartEncounter(sys, ctx); break;
    case BCS_TRAINER_MESSAGE: BattleControllerPlayer_TrainerMessage(sys, ctx); break;
    case BCS_SHOW_BATTLE_VREN: BattleControllerPlayer_ShowBattleVren(sys, ctx); break;
    case BCS_INIT_COMMAND_SELECTION: BattleControllerPlayer_InitCommandSelection(sys, ctx); break;
    case BCS_COMMAND_SELECTION_INPUT: BattleControllerPlayer_CommandSelectionInput(sys, ctx); break;
    case BCS_CALC_TURN_ORDER: BattleControllerPlayer_CalcTurnOrder(sys, ctx); break;
    case BCS_CHECK_PRE_MOVE_ACTIONS: BattleControllerPlayer_CheckPreMoveActions(sys, ctx); break;
    case BCS_BRANCH_ACTIONS: BattleControllerPlayer_BranchActions(sys, ctx); break;
    case BCS_CHECK_FIELD_CONDITIONS: BattleControllerPlayer_CheckFieldConditions(sys, ctx); break;
    case BCS_CHECK_VREN_CONDITIONS: BattleControllerPlayer_CheckVrenConditions(sys, ctx); break;
    case BCS_CHECK_SIDE_CONDITIONS: BattleControllerPlayer_CheckSideConditions(sys, ctx); break;
    case BCS_TURN_END: BattleControllerPlayer_TurnEnd(sys, ctx); break;
    case BCS_FIGHT_COMMAND: BattleControllerPlayer_FightCommand(sys, ctx); break;
    case BCS_ITEM_COMMAND: BattleControllerPlayer_ItemCommand(sys, ctx); break;
    case BCS_SWITCH_COMMAND: BattleControllerPlayer_SwitchCommand(sys, ctx); break;
    case BCS_FLEE_COMMAND: BattleControllerPlayer_FleeCommand(sys, ctx); break;
    case BCS_SAFARI_BALL_COMMAND: BattleControllerPlayer_SafariBallCommand(sys, ctx); break;
    case BCS_SAFARI_BAIT_COMMAND: BattleControllerPlayer_SafariBaitCommand(sys, ctx); break;
    case BCS_SAFARI_ROCK_COMMAND: BattleControllerPlayer_SafariRockCommand(sys, ctx); break;
    case BCS_SAFARI_FLEE_COMMAND: BattleControllerPlayer_SafariFleeCommand(sys, ctx); break;
    case BCS_EXEC_SCRIPT: BattleControllerPlayer_ExecScript(sys, ctx); break;
    case BCS_BEFORE_MOVE: BattleControllerPlayer_BeforeMove(sys, ctx); break;
    case BCS_TRY_MOVE: BattleControllerPlayer_TryMove(sys, ctx); break;
    case BCS_PRIMARY_EFFECT: BattleControllerPlayer_PrimaryEffect(sys, ctx); break;
    case BCS_CHECK_MOVE_FAILURE: BattleControllerPlayer_CheckMoveFailure(sys, ctx); break;
    case BCS_USE_MOVE: BattleControllerPlayer_UseMove(sys, ctx); break;
    case BCS_UPDATE_HP: BattleControllerPlayer_UpdateHP(sys, ctx); break;
    case BCS_AFTER_MOVE_MESSAGE: BattleControllerPlayer_AfterMoveMessage(sys, ctx); break;
    case BCS_AFTER_MOVE_EFFECTS: BattleControllerPlayer_AfterMoveEffects(sys, ctx); break;
    case BCS_LOOP_MULTI_HIT: BattleControllerPlayer_LoopMultiHit(sys, ctx); break;
    case BCS_LOOP_WHILE_FAINTED: BattleControllerPlayer_LoopWhileFainted(sys, ctx); break;
    case BCS_LOOP_SPREAD_MOVES: BattleControllerPlayer_LoopSpreadMoves(sys, ctx); break;
    case BCS_FAINT_AFTER_SELFDESTRUCT: BattleControllerPlayer_FaintAfterSelfdestruct(sys, ctx); break;
    case BCS_TRIGGER_AFTER_HIT_EFFECTS: BattleControllerPlayer_TriggerAfterHitEffects(sys, ctx); break;
    case BCS_UPDATE_MOVE_BUFFERS: BattleControllerPlayer_UpdateMoveBuffers(sys, ctx); break;
    case BCS_MOVE_END: BattleControllerPlayer_MoveEnd(sys, ctx); break;
    case BCS_CHECK_ANY_FAINTED: BattleControllerPlayer_CheckAnyFainted(sys, ctx); break;
    case BCS_HANDLE_RESULT: BattleControllerPlayer_HandleResult(sys, ctx); break;
    case BCS_SCREEN_WIPE: BattleControllerPlayer_ScreenWipe(sys, ctx); break;
    case BCS_END_FIGHT: BattleControllerPlayer_EndFight(sys, ctx); break;
    case BCS_END_WAIT: BattleControllerPlayer_EndWait(sys, ctx); break;
    default: Leftover(sys, ctx); break;
  }
}

}  // namespace

// Comes back to the state that called it, so that state must keep its progress in ctx or it would
// start the same script again.
void PrepareSubroutineSequence(BattleContext *ctx, u32 subscript) { RunThen(ctx, subscript, ctx->controlState); }

int BattleContext_Main(BattleSystem *sys, BattleContext *ctx) {
  const u8 result = BattleSystem_GetResultMask(sys);
  // A pending result takes over from the planned state. BR_HOLD_RESULT_STATE puts this off, and
  // resultHandled keeps the result state from being entered again.
  if (!ctx->resultHandled && (result & 0xFF) && !(result & BR_HOLD_RESULT_STATE))
    ctx->controlState = BCS_HANDLE_RESULT;
  RunState(sys, ctx);
  return ctx->controlState == BCS_END_WAIT;
}

void BattleControllerPlayer_InitBattleVrens(BattleSystem *sys, BattleContext *ctx) {
  for (u32 b = 0; b < MaxBattlers(sys); b++) {
    BattleSystem_InitBattleVren(sys, ctx, b, ctx->partySlot[b]);
    // A second place whose side had no able creature left for it (the
    // party's count as its slot) takes no part: it never chooses nor acts.
    // A side with none at all is the end check's to decide.
    if (b >= 2 && !BattleSystem_GetPartyVoskel(sys, b, ctx->partySlot[b])) ctx->absentMask |= (u8)(1u << b);
  }
  ctx->slot1EntryHp = (u16)ctx->battlers[1].curHP;
  ctx->controlState = BCS_START_ENCOUNTER;
}

void BattleControllerPlayer_StartEncounter(BattleSystem *, BattleContext *ctx) {
  RunThen(ctx, kSubEncounter, BCS_TRAINER_MESSAGE);
}

// Later turns start here too, by way of BattleControllerPlayer_TurnEnd, so a trainer's message and
// entry effects are looked for before each command selection.
void BattleControllerPlayer_TrainerMessage(BattleSystem *sys, BattleContext *ctx) {
  if (BattleSystem_CheckTrainerMessage(sys, ctx))
    RunThen(ctx, kSubTrainerMessage, BCS_SHOW_BATTLE_VREN);
  else
    ctx->controlState = BCS_SHOW_BATTLE_VREN;
  BattleSystem_SortVrenSpeedOrder(sys, ctx);
}

void BattleControllerPlayer_ShowBattleVren(BattleSystem *sys, BattleContext *ctx) {
  if (EntryEffect(sys, ctx)) return;
  BattleSystem_SortVrenSpeedOrder(sys, ctx);
  BattleSystem_ShowStopPlaybackButton(sys);
  ctx->controlState = BCS_INIT_COMMAND_SELECTION;
}

// Runners first (one of them), else item users and switchers before the
// rest; battlers with the same answer then go by speed, priority counting
// for fighters only.
void BattleControllerPlayer_CalcTurnOrder(BattleSystem *sys, BattleContext *ctx) {
  // Builds actionOrder in passes: a runner and then the rest, or early answers, then the others,
  // then a sort. The raw answers in `input` decide the groups, not the action states.
  const u32 n = MaxBattlers(sys);
  const u32 type = BattleSystem_GetBattleType(sys);
  u32 at = 0;
  // Safari and park battles act in position order, with no look at answers or speed.
  if (type & (BT_SAFARI | BT_PARK)) {
    for (u32 b = 0; b < BATTLERS_MAX; b++) ctx->actionOrder[b] = (u8)b;
    ctx->controlState = BCS_CHECK_PRE_MOVE_ACTIONS;
    return;
  }
  u32 runner = BATTLE_NO_BATTLER;
  // A link battle takes the lowest numbered runner of either side. Otherwise battlers 1 and 3
  // aren't looked at, and 2 comes before 0 if both run.
  if (type & BT_LINK) {
    for (u32 b = 0; b < n && runner == BATTLE_NO_BATTLER; b++)
      if (ctx->actions[b].input == kAnswerRun) runner = b;
  } else if (n > 2 && ctx->actions[2].input == kAnswerRun) {
    runner = 2;
  } else if (ctx->actions[0].input == kAnswerRun) {
    runner = 0;
  }
  if (runner != BATTLE_NO_BATTLER) {
    // With four battlers and runner 2 the order is 2, 0, 1, 3; speed plays no part.
    ctx->actionOrder[at++] = (u8)runner;
    for (u32 b = 0; b < n; b++)
      if (b != runner) ctx->actionOrder[at++] = (u8)b;
    ctx->controlState = BCS_CHECK_PRE_MOVE_ACTIONS;
    return;
  }
  const auto early = [ctx](u32 b) { return ctx->actions[b].input == kAnswerBag || ctx->actions[b].input == kAnswerParty; };
  // Answers 1, 2, 1, 3 for battlers 0 to 3 give the order 1, 3, 0, 2 before the sort.
  for (u32 b = 0; b < n; b++)
    if (early(b)) ctx->actionOrder[at++] = (u8)b;
  for (u32 b = 0; b < n; b++)
    if (!early(b)) ctx->actionOrder[at++] = (u8)b;
  for (u32 k = 0; k + 1 < n; k++) {
    for (u32 l = k + 1; l < n; l++) {
      const u32 first = ctx->actionOrder[k], second = ctx->actionOrder[l];
      const u32 input = ctx->actions[first].input;
      // Swaps happen between equal answers alone, so the groups built above keep their places.
      if (input != ctx->actions[second].input) continue;
      if (BattleSystem_CompareBattlerSpeed(sys, ctx, first, second, input != kAnswerFight) != SPEED_FIRST_ACTS) {
        ctx->actionOrder[k] = (u8)second;
        ctx->actionOrder[l] = (u8)first;
      }
    }
  }
  ctx->controlState = BCS_CHECK_PRE_MOVE_ACTIONS;
}

// Before the first action: the focus moves charge (fastest first, one a
// call), rage ends for those not raging again, and each battler draws its
// turn's random number.
void BattleControllerPlayer_CheckPreMoveActions(BattleSystem *sys, BattleContext *ctx) {
  const u32 n = MaxBattlers(sys);
  if (ctx->preMoveStep == 0) {
    // preMoveIndex lives in ctx and moves on before the tests, so the call after a charge script
    // resumes with the next battler in the order.
    while (ctx->preMoveIndex < n) {
      const u32 b = ctx->actionOrder[ctx->preMoveIndex++ & 3];
      if (ctx->absentMask & (1u << b)) continue;
      if (!(ctx->battlers[b].status & kStatusSleep) && Battler_SelectedMove(ctx, b) == kMoveFocusPunch &&
          !Battler_CheckTruant(ctx, b) && !(ctx->turnInfo[b][0] & kTurnMustStruggle)) {
        BattleController_EmitClearMessageBox(sys);
        ctx->scriptBattler = b;
        PrepareSubroutineSequence(ctx, kSubFocusCharge);
        return;
      }
    }
    ctx->preMoveIndex = 0;
    ctx->preMoveStep = 1;
  }
  for (u32 b = 0; b < n; b++)
    if ((ctx->battlers[b].volatileStatus & kVolatileRage) && Battler_SelectedMove(ctx, b) != kMoveRage)
      ctx->battlers[b].volatileStatus &= ~kVolatileRage;
  for (u32 b = 0; b < BATTLERS_MAX; b++) ctx->turnRandom[b] = (u16)BattleSystem_RandNext(sys);
  ctx->preMoveStep = 0;
  ctx->controlState = BCS_BRANCH_ACTIONS;
}

// The hub of a turn: BattleControllerPlayer_MoveEnd leads back here after an action. When the
// recording has stopped it returns with the state unchanged, so no further action starts.
void BattleControllerPlayer_BranchActions(BattleSystem *sys, BattleContext *ctx) {
  if (BattleSystem_IsRecordingStopped(sys, ctx)) return;
  ctx->actingCount = 0;
  for (u32 b = 0; b < MaxBattlers(sys); b++)
    if (ctx->actions[b].state != BCS_MOVE_END) ctx->actingCount++;
  BattleSystem_SortVrenSpeedOrder(sys, ctx);
  if (ctx->actionIndex >= MaxBattlers(sys)) {
    ctx->actionIndex = 0;
    ctx->controlState = BCS_CHECK_FIELD_CONDITIONS;
    return;
  }
  // Action states are controller states, so the command picked in selection names the next
  // handler. A battler marked BCS_MOVE_END goes straight to the closing step and uses up its
  // place.
  ctx->controlState = ctx->actions[Acting(ctx)].state;
}

// A check that returns TRUE has taken over, and the method leaves at once. The counters stand
// below the checks because a payout comes back to BCS_TURN_END; raised any earlier, they would
// count the same turn twice.
void BattleControllerPlayer_TurnEnd(BattleSystem *sys, BattleContext *ctx) {
  if (BattleControllerPlayer_AnyExpPayout(ctx, BCS_TURN_END, BCS_TURN_END)) return;
  if (BattleControllerPlayer_CheckBattleOver(sys, ctx)) return;
  if (BattleControllerPlayer_ReplaceFainted(sys, ctx)) return;
  ctx->turnCount++;
  ctx->turnNumber++;
  BattleContext_Init(ctx);
  BattleSystem_SetupNextTurn(sys, ctx);
  ctx->controlState = BCS_TRAINER_MESSAGE;
}

void BattleControllerPlayer_ItemCommand(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker = Acting(ctx);
  ctx->defender = BattleSystem_RandomOpponent(sys, ctx, a);
  u32 subscript = kSubEncounter;
  if (BattleSystem_GetBattlerSide(sys, a)) {
    const u32 trainer = (a >> 1) & 1;
    switch (ctx->ai.itemUseKind[trainer]) {
      case 0: subscript = kSubAIFullRestore; break;
      case 1: subscript = kSubAIRestoreHP; break;
      case 2:
        subscript = kSubAICure;
        ctx->scriptNumber = CureNumber(ctx->ai.itemUseDetail[trainer]);
        break;
      case 3:
        subscript = kSubAIStatBoost;
        ctx->scriptNumber = ctx->ai.itemUseDetail[trainer];
        break;
      case 4: subscript = kSubAIGuard; break;
      default: break;
    }
    ctx->scriptItem = ctx->ai.itemToUse[trainer];
  } else {
    // The item sits in the low 16 bits and the page in bits 16 to 23: 0x00020010 is item 16 on
    // page 2.
    const u32 choice = ctx->actions[a].choice;
    const u16 item = (u16)choice;
    const u32 page = (choice >> 16) & 0xFF;
    if (page <= 1 || page == 3) {
      subscript = item == 63 || item == 64 ? kSubItemBall : kSubItemOther;
    } else if (page == kBagPageBattle) {
      subscript = kSubItemBag;
      // The item leaves the bag here when the battle has neither the trainer nor the tutorial bit;
      // otherwise this branch just picks the script.
      if (!(BattleSystem_GetBattleType(sys) & (BT_TRAINER | BT_TUTORIAL))) {
        Bag_TryRemoveItem(BattleSystem_GetBag(sys), item, 1, HEAP_BATTLE);
        Bag_SetLastBattleItemUsed(sys->bagCursor, item, (u16)page);
      }
    }
    ctx->scriptItem = item;
  }
  RunThen(ctx, subscript, BCS_MOVE_END);
  // Marks the action as having used no move; BattleContext_Init clears it when the action closes.
  ctx->moveStatus |= kMoveStatusNoMove;
}

void BattleControllerPlayer_SwitchCommand(BattleSystem *, BattleContext *ctx) {
  RunThen(ctx, kSubSwitch, BCS_CHECK_ANY_FAINTED);
  ctx->attacker = ctx->switchingBattler = Acting(ctx);
  ctx->scriptParam = 0;
  ctx->moveStatus |= kMoveStatusNoMove;
}

void BattleControllerPlayer_FleeCommand(BattleSystem *sys, BattleContext *ctx) {
  const u32 a = ctx->attacker = Acting(ctx);
  // Side 0, or either side in a link, has to pass the escape check. An opponent outside a link
  // flees unless it is held. Success goes to BCS_END_FIGHT and skips the closing step; failure
  // uses up the action.
  if (!BattleSystem_GetBattlerSide(sys, a) || (BattleSystem_GetBattleType(sys) & BT_LINK)) {
    if (Battler_CanEscape(sys, ctx, a))
      RunThen(ctx, kSubEscaped, BCS_END_FIGHT);
    else
      RunThen(ctx, kSubCantEscape, BCS_MOVE_END);
  } else if (ctx->battlers[a].volatileStatus & kVolatileHeld) {
    RunThen(ctx, kSubWildHeld, BCS_MOVE_END);
  } else {
    RunThen(ctx, kSubWildFlees, BCS_END_FIGHT);
  }
  ctx->scriptCursor = 0;
}

void BattleControllerPlayer_SafariBallCommand(BattleSystem *sys, BattleContext *ctx) {
  ctx->attacker = 0, ctx->defender = 1;
  RunThen(ctx, kSubSafariBall, BCS_MOVE_END);
  ctx->scriptItem = kSafariBallItem;
  BattleSystem_SetNumSafariBalls(sys, BattleSystem_GetNumSafariBalls(sys) - 1);
  BattleController_EmitRefreshHPGauge(sys, ctx, ctx->attacker);
}

// Bait raises the catch stage, and the flee stage too unless the draw is 0. From 6 and 6, a draw
// of 4 gives 7 and 7, a draw of 0 gives catch 7 and flee 6. Neither goes up past 12.
void BattleControllerPlayer_SafariBaitCommand(BattleSystem *sys, BattleContext *ctx) {
  ctx->attacker = 0, ctx->defender = 1;
  RunThen(ctx, kSubSafariBait, BCS_MOVE_END);
  ctx->scriptParam = BattleSystem_RandNext(sys) % 10;
  if (ctx->safariCatchStage < kSafariStageMax) ctx->safariCatchStage++;
  if (ctx->scriptParam && ctx->safariFleeStage < kSafariStageMax) ctx->safariFleeStage++;
}

// The reverse of bait: the flee stage falls whatever the draw, the catch stage unless the draw is
// 0. From 6 and 6, a draw of 4 leaves both at 5, a draw of 0 leaves catch at 6 and flee at 5. Zero
// is the floor.
void BattleControllerPlayer_SafariRockCommand(BattleSystem *sys, BattleContext *ctx) {
  ctx->attacker = 0, ctx->defender = 1;
  RunThen(ctx, kSubSafariRock, BCS_MOVE_END);
  ctx->scriptParam = BattleSystem_RandNext(sys) % 10;
  if (ctx->safariFleeStage) ctx->safariFleeStage--;
  if (ctx->scriptParam) {
    ctx->scriptNumber = 1;
    if (ctx->safariCatchStage) ctx->safariCatchStage--;
  }
}

// Resumes at BCS_MOVE_END, where a successful BattleControllerPlayer_FleeCommand goes to
// BCS_END_FIGHT.
void BattleControllerPlayer_SafariFleeCommand(BattleSystem *, BattleContext *ctx) {
  ctx->attacker = 0, ctx->defender = 1;
  RunThen(ctx, kSubSafariFlee, BCS_MOVE_END);
}

// While BattleScript_Exec returns false the state stays, and the next call goes on with the same
// script. The cursor is reset before the stored state takes over.
void BattleControllerPlayer_ExecScript(BattleSystem *sys, BattleContext *ctx) {
  if (!BattleScript_Exec(sys, ctx)) return;
  ctx->scriptCursor = 0;
  ctx->controlState = ctx->resumeState;
}

// Closes one action. A check that returns TRUE has found work to do first, so the method leaves;
// the action is closed only on a pass that finds nothing left.
void BattleControllerPlayer_MoveEnd(BattleSystem *sys, BattleContext *ctx) {
  if (!(BattleSystem_GetBattleType(sys) & (BT_SAFARI | BT_PARK))) {
    if (BattleSystem_RecoverStatusByAbility(sys, ctx, ctx->attacker, FALSE)) return;
    if (ctx->defender != BATTLE_NO_BATTLER && BattleSystem_RecoverStatusByAbility(sys, ctx, ctx->defender, FALSE))
      return;
    if (BattleControllerPlayer_AnyExpPayout(ctx, BCS_MOVE_END, BCS_MOVE_END)) return;
    if (BattleControllerPlayer_CheckBattleOver(sys, ctx)) return;
    if (EntryEffect(sys, ctx)) return;
    if (BattleControllerPlayer_ToggleSemiInvulnVrens(sys, ctx)) return;
    BattleControllerPlayer_ClearFlags(sys, ctx);
  }
  // Marked finished before any reordering, so that after a restart at place 0 this battler passes
  // through without acting again.
  ctx->actions[Acting(ctx)].state = BCS_MOVE_END;
  // Has to be read before BattleContext_Init, which wipes actionInfo. With the flag gone, battlers
  // already finished just raise actionIndex by one when the order is walked again.
  if (ctx->actionInfo[ctx->attacker & 3][0] & kActionReordered) {
    BattleSystem_SortVrenActionOrder(sys, ctx);
    BattleSystem_SortVrenSpeedOrder(sys, ctx);
    ctx->actionIndex = 0;
  } else {
    ctx->actionIndex++;
  }
  BattleContext_Init(ctx);
  ctx->controlState = BCS_BRANCH_ACTIONS;
}

// Leaves the state as it is, so BattleContext_Main goes on returning 1.
void BattleControllerPlayer_EndWait(BattleSystem *, BattleContext *) {}

}  // namespace QZ_NS
