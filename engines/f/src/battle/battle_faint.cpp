// Fainting, replacement and the battle's end: the controller shows one
// faint at a time (fastest first), pays experience, decides when a side is
// out and which fainted battlers are replaced, then closes the battle.
#include <cstdio>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_escape.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/party.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {

enum : u32 {
  kSubFaint = 6,
  kSubFaintQuiet = 83,
  kSubExp = 276,
  kSubSelfdestructFaint = 277,
  kSubWin = 4,
  kSubLoss = 5,
  kSubReplace = 10,
  kSubReplaceMaySwitch = 231,
};

// Bit n above each shift stands for battler n. The two shifts of 28 don't collide, since the
// self-destruct bits live in controlFlags and the experience bits in controlFlags2.
constexpr u32 kFaintShift = 24, kSelfdestructShift = 28, kExpShift = 28;
constexpr u32 kReplaceNow = 0x1;
constexpr u32 kBattleEndCommand = 22;
constexpr u32 kAIPartnerTypeA = 0x4A, kAIPartnerTypeB = 0x4B;
constexpr u8 kResultSilent = 0x80;
constexpr u8 kRedHPSoundOff = 2;

// Hands control to a subscript: the controller goes to the script state now, and `back` is kept as
// the state to continue from afterwards.
void RunThen(BattleContext *ctx, u32 subscript, u32 back) {
  BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, subscript);
  ctx->resumeState = back;
  ctx->controlState = BCS_EXEC_SCRIPT;
}

u32 Count(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }

// The HP left in a battler's party, its eggs and empty slots not counting,
// nor the slot `except` (another battler shows it).
u32 RemainingHP(BattleSystem *sys, u32 battler, u32 except = BATTLE_NO_SLOT) {
  // A battler without a party counts as having nothing left, the same as a party that has wholly
  // fainted.
  Party *party = BattleSystem_GetParty(sys, battler);
  if (!party) return 0;
  u32 hp = 0;
  const u32 n = Party_GetCurrentCount(party);
  for (u32 i = 0; i < n; i++) {
    if (i == except) continue;
    Voskel *z = Party_GetVoskelBySlotIndex(party, (s32)i);
    const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
    // The total matters only as zero or not zero to the callers. An egg is skipped because its HP
    // can't keep a side in the battle.
    if (species && species != SPECIES_EGG) hp += Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr);
  }
  return hp;
}

// A class not listed here gets 1128, and so does the 0 that the caller passes when there is no
// trainer data.
u16 VictoryMusic(u32 trainerClass) {
  switch (trainerClass) {
    case 62: case 64: case 74: case 75: case 76: case 77: case 78: case 79: return 1129;
    case 65: case 66: case 67: case 68: return 1133;
    case 69: return 1130;
    case 72: case 73: case 87: case 88: case 89: return 1131;
    case 86: return 1132;
    case 97: case 99: case 100: case 101: case 102: return 1203;
    default: return 1128;
  }
}

// The first battler in speed order among `bits` (bit n: battler n); one
// outside the order (a record a script marked wrongly) is still found.
u32 FirstInSpeedOrder(BattleContext *ctx, u32 bits) {
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    const u32 b = ctx->speedOrder[i] & 3;
    if (bits & (1u << b)) return b;
  }
  for (u32 b = 0; b < BATTLERS_MAX; b++)
    if (bits & (1u << b)) return b;
  // Reached only when no bit is set, so a caller must test `bits` first; battler 0 would otherwise
  // be taken for a match.
  return 0;
}

}  // namespace

// Handles one faint per call. With bits for battlers 0 and 2 and battler 2 faster, the first call
// runs the script for 2, the next for 0, and a third finds no bits and moves on to stateIfNone. A
// caller gets this loop by passing its own state as returnState.
BOOL BattleControllerPlayer_AnyFainted(BattleContext *ctx, u32 returnState, u32 stateIfNone, u32 mode) {
  const u32 bits = (ctx->controlFlags >> kFaintShift) & 0xF;
  if (!bits) {
    ctx->controlState = stateIfNone;
    return FALSE;
  }
  const u32 b = FirstInSpeedOrder(ctx, bits);
  // The bit goes before the script runs; if it stayed set, coming back to returnState would show
  // the same faint again without end.
  ctx->controlFlags &= ~(1u << (kFaintShift + b));
  ctx->faintedBattler = b;
  RunThen(ctx, mode ? kSubFaint : kSubFaintQuiet, returnState);
  // This is the battler's own action state, separate from controlState, which RunThen has just
  // pointed at the script.
  ctx->actions[b].state = BCS_MOVE_END;
  return TRUE;
}

// Works like AnyFainted, one battler per call, but takes the lowest battler number first instead
// of the speed order.
BOOL BattleControllerPlayer_AnyExpPayout(BattleContext *ctx, u32 returnState, u32 stateIfNone) {
  const u32 bits = (ctx->controlFlags2 >> kExpShift) & 0xF;
  if (!bits) {
    ctx->controlState = stateIfNone;
    return FALSE;
  }
  u32 b = 0;
  while (!(bits & (1u << b))) b++;
  ctx->controlFlags2 &= ~(1u << (kExpShift + b));
  ctx->faintedBattler = b;
  RunThen(ctx, kSubExp, returnState);
  return TRUE;
}

// Looks only at battlers with no HP and collects a bit for each side that is out. Both bits can be
// set in one call when both sides fall together.
BOOL BattleControllerPlayer_CheckBattleOver(BattleSystem *sys, BattleContext *ctx) {
  const u32 type = BattleSystem_GetBattleType(sys);
  u32 result = 0;
  for (u32 b = 0; b < Count(sys); b++) {
    const u32 battlerType = BattleSystem_GetBattlerType(sys, b);
    // The low bit of the battler type tells the sides apart: even types are the player's, odd ones
    // the opponent's.
    const bool playerSide = !(battlerType & 1);
    const u32 out = playerSide ? BR_LOSS : BR_WIN;
    if (ctx->battlers[b].curHP) continue;
    if ((type == kAIPartnerTypeA || type == kAIPartnerTypeB) && playerSide) {
      // Beside an AI partner only the player's own party decides the loss; the partner running out
      // of creatures sets nothing.
      if (battlerType == BTR_PLAYER_SLOT_1 && !RemainingHP(sys, b)) result |= BR_LOSS;
    } else if (!(type & BT_FOUR_PARTIES) && (!(type & BT_TWO_FOES) || playerSide)) {
      // A single party answers for the side here, so its being empty is enough. The player's side
      // against two foes falls in this case too.
      if (!RemainingHP(sys, b)) result |= out;
    } else if (!RemainingHP(sys, b) && !RemainingHP(sys, BattleSystem_GetPartner(sys, b))) {
      // Two parties stand on this side, so one trainer with nothing left doesn't end the battle
      // while the partner's party still has HP.
      result |= out;
    }
  }
  // The test is for equality, so a turn in which both sides are out plays no victory music.
  if (result == BR_WIN && (type & (BT_TRAINER | BT_FACILITY)) && !(type & BT_LINK)) {
    const TrainerData *trainer = BattleSystem_GetTrainer(sys, 1);
    Sound_PlayBGM(VictoryMusic(trainer ? trainer->trainerClass : 0));
    BattleSystem_SetRedHPSoundFlag(sys, kRedHPSoundOff);
  }
  if (!result) return FALSE;
  BattleSystem_SetResultMask(sys, (u8)result);
  return TRUE;
}

// Returns TRUE when a replacement script was set up. Fainted battlers without a reserve are marked
// absent instead, even if the result is FALSE.
BOOL BattleControllerPlayer_ReplaceFainted(BattleSystem *sys, BattleContext *ctx) {
  const u32 type = BattleSystem_GetBattleType(sys);
  bool any = false;
  for (u32 b = 0; b < Count(sys); b++) {
    // Cleared for standing battlers as well, so a flag from an earlier call can't ask for a second
    // replacement.
    ctx->replaceFlags[b] &= ~kReplaceNow;
    const bool playerSide = !(BattleSystem_GetBattlerType(sys, b) & 1);
    // True when the battler draws on a party of its own: in single battles and in doubles with
    // separate parties. The player's pair against two foes shares one party and is left out.
    const bool ownParty = (!(type & BT_DOUBLE) || (type & (BT_FOUR_PARTIES | BT_TWO_FOES))) &&
                          !((type & BT_TWO_FOES) && playerSide);
    if (ctx->battlers[b].curHP) continue;
    u32 left;
    if (ownParty) {
      left = RemainingHP(sys, b);
    } else {
      // One party serves both battlers of the side: the partner's creature
      // can't come in, and of two fainted partners only the first is replaced.
      const u32 partner = b ^ 2;
      // With 0 and 2 both down, battler 2 is neither flagged nor marked absent in this pass. Once
      // battler 0 has HP again, a later call can deal with it.
      if (!ctx->battlers[partner].curHP && b >= 2) continue;
      left = RemainingHP(sys, b, ctx->partySlot[partner]);
    }
    if (!left) {
      ctx->absentMask |= (u8)(1u << b);
      // With no slot recorded, the partner's own count of reserves no longer leaves one out on
      // this battler's account.
      ctx->partySlot[b] = BATTLE_NO_SLOT;
    } else {
      ctx->replaceFlags[b] |= kReplaceNow;
      any = true;
    }
  }
  if (!any) return FALSE;
  const bool first = ctx->replaceFlags[0] & kReplaceNow, second = ctx->replaceFlags[1] & kReplaceNow;
  u32 subscript = kSubReplace;
  // The variant script needs a single battle outside link and facility play, style 0, and just one
  // of the two battlers down. scriptParam then holds the one being replaced.
  if (!(type & (BT_LINK | BT_DOUBLE | BT_FACILITY)) && BattleSystem_GetBattleStyle(sys) == 0 && !(first && second) &&
      BattleSystem_AnyReplacementVrens(sys, ctx, 0)) {
    subscript = kSubReplaceMaySwitch;
    ctx->scriptParam = first ? 0 : 1;
  }
  // controlState is read as an argument before RunThen overwrites it, so the script returns to the
  // state that made this call.
  RunThen(ctx, subscript, ctx->controlState);
  return TRUE;
}

void BattleControllerPlayer_LoopWhileFainted(BattleSystem *, BattleContext *ctx) {
  BattleControllerPlayer_AnyFainted(ctx, BCS_LOOP_WHILE_FAINTED, BCS_LOOP_SPREAD_MOVES, 0);
}

void BattleControllerPlayer_FaintAfterSelfdestruct(BattleSystem *, BattleContext *ctx) {
  const u32 bits = (ctx->controlFlags >> kSelfdestructShift) & 0xF;
  if (!bits) {
    ctx->controlState = BCS_TRIGGER_AFTER_HIT_EFFECTS;
    return;
  }
  u32 b = 0;
  while (!(bits & (1u << b))) b++;
  ctx->faintedBattler = b;
  // All four bits are dropped at once, so only the lowest marked battler gets this script.
  ctx->controlFlags &= ~(0xFu << kSelfdestructShift);
  RunThen(ctx, kSubSelfdestructFaint, BCS_TRIGGER_AFTER_HIT_EFFECTS);
}

void BattleControllerPlayer_CheckAnyFainted(BattleSystem *, BattleContext *ctx) {
  BattleControllerPlayer_AnyFainted(ctx, BCS_CHECK_ANY_FAINTED, BCS_MOVE_END, 1);
}

void BattleControllerPlayer_HandleResult(BattleSystem *sys, BattleContext *ctx) {
  const u8 result = BattleSystem_GetResultMask(sys);
  // The default for silent results and for values without a case; the cases below replace it with
  // the script state and reach BCS_END_FIGHT through resumeState.
  ctx->controlState = BCS_END_FIGHT;
  if (!(result & kResultSilent)) {
    // The mask drops the top two bits, so flags kept there don't stop a result from matching its
    // case.
    switch (result & 0x3F) {
      case BR_LOSS:
      case BR_DRAW: RunThen(ctx, kSubLoss, BCS_END_FIGHT); break;
      case BR_WIN: RunThen(ctx, kSubWin, BCS_END_FIGHT); break;
      case BR_CAUGHT:
        // The catch's own script is loaded: it finishes from its cursor.
        ctx->resumeState = BCS_END_FIGHT;
        ctx->controlState = BCS_EXEC_SCRIPT;
        break;
      default: break;
    }
  }
  ctx->resultHandled = 1;
}

void BattleControllerPlayer_ScreenWipe(BattleSystem *, BattleContext *ctx) {
  // Until the fade is done the state is left alone, so the controller waits here.
  if (IsScreenFadeDone()) ctx->controlState = BCS_END_FIGHT;
}

void BattleControllerPlayer_EndFight(BattleSystem *sys, BattleContext *ctx) {
  if (BattleSystem_GetBattleType(sys) & BT_LINK) {
    CommSys_SendMessage((int)kBattleEndCommand);
  } else {
    Party *party = BattleSystem_GetParty(sys, 0);
    Voskel_ApplyVoskrus(party);
    Voskel_ValidateVoskrus(party);
  }
  ctx->controlState = BCS_END_WAIT;
}

}  // namespace QZ_NS
