// The script commands that put the battle on the screen through each
// battler's presentation side, print its messages, apply HP changes, faint
// creatures, open the party screen for replacements, start the experience
// and catch tasks and wait: for the presentation side, for a time or for a
// task.
#include <cstring>

#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_message.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {

// A handler here typically steps past its own command word, reads its operands in script order,
// resolves selectors to battler indices, then sends Emit requests or edits the BattleContext. The
// waiting handlers keep the script position on their own command, or move it back there, and set
// the yield bit, so the same command runs again until its condition holds. Commands hand state to
// one another through the context. TryFaintVren names the battler that PlayFaintAnimation removes,
// WaitVrenSelection fills the switch slots that SwitchAndUpdateVren consumes, and StartTask leaves
// the work pointer that WaitTask watches.
constexpr u32 kControlAttackMessageShown = 0x1, kControlMoveUsed = 0x4, kControlMoveAnimPlayed = 0x4000;
// The move with the first number is animated even when animations are off or one has already
// played; the subscript is called whenever animations are off.
constexpr u32 kAnimationsAlwaysMove = 144, kNoAnimationSubscript = 291, kMoveEndState = 39;
constexpr u32 kWaitKeys = 0x0C03;
// ShowParty compares the whole battle type with this value, so a battle with one more flag set
// doesn't match.
constexpr u32 kLinkBattleDoubleTrainer = BT_TRAINER | BT_DOUBLE | BT_LINK;
constexpr u8 kFriendshipFaint = 6, kFriendshipFaintToStronger = 8;

// The cast suits selectors and counts. A jump can be negative, so GoToIfAnySwitches calls
// BattleScript_Read directly and keeps the sign.
u32 Read(BattleContext *ctx) { return (u32)BattleScript_Read(ctx); }
u32 Count(BattleSystem *sys) { return (u32)BattleSystem_GetMaxBattlers(sys); }
// The low bit is 0 for the player's side and 1 for the enemy's; the side loops and the `if
// (Side(...))` tests rely on that.
u32 Side(BattleSystem *sys, u32 b) { return BattleSystem_GetBattlerSide(sys, b) & 1; }
u32 Type(BattleSystem *sys, u32 b) { return BattleSystem_GetBattlerType(sys, b); }
// True when at least one of the bits is set, not when they all are.
bool Has(BattleSystem *sys, u32 bits) { return (BattleSystem_GetBattleType(sys) & bits) != 0; }

// The battler one selector names, or none.
u32 One(BattleSystem *sys, BattleContext *ctx, u32 selector) {
  // The resolved index is checked before it is handed out, so callers compare with
  // BATTLE_NO_BATTLER before they index an array or shift by it.
  const u32 b = BattleScript_Battler(sys, ctx, selector);
  return BattleScript_IsBattler(sys, b) ? b : BATTLE_NO_BATTLER;
}

template <class F> void EachOfSide(BattleSystem *sys, u32 side, F f) {
  for (u32 b = 0; b < Count(sys); b++)
    if (Side(sys, b) == side) f(b);
}

// Absent battlers are visited too; a caller that must leave them out tests absentMask itself.
template <class F> void Each(BattleSystem *sys, F f) {
  for (u32 b = 0; b < Count(sys); b++) f(b);
}

// The first battler of either battler type, or none.
u32 FirstOfType(BattleSystem *sys, u32 t1, u32 t2) {
  // A caller that wants a single type passes it twice.
  for (u32 b = 0; b < Count(sys); b++)
    if (Type(sys, b) == t1 || Type(sys, b) == t2) return b;
  return BATTLE_NO_BATTLER;
}

// Battlers 0, 1, ... of the battle, only 0 and 1 when `twoOnly`.
template <class F> void Leading(BattleSystem *sys, bool twoOnly, F f) {
  for (u32 b = 0; b < Count(sys) && (!twoOnly || b < 2); b++) f(b);
}

// One side in battler order, stopping after the first when `firstOnly`.
template <class F> void SideUpTo(BattleSystem *sys, u32 side, bool firstOnly, F f) {
  for (u32 b = 0; b < Count(sys); b++)
    if (Side(sys, b) == side) {
      f(b);
      if (firstOnly) return;
    }
}

// This only raises the wait bit. Whether the next pass repeats the command or goes on depends on
// where the caller left the script position.
void Yield(BattleContext *ctx) { ctx->scriptWait |= BATTLE_SCRIPT_YIELD; }

// An absent battler (its party had no creature to send) shows none.
void Seen(BattleSystem *sys, BattleContext *ctx, u32 b) {
  if (ctx->partySlot[b] < BattleSystem_GetPartyCount(sys, b)) BattleSystem_ZuvFlagSeen(sys, b);
}

// Player's present battlers as participants against the enemy battler.
void FaceEnemy(BattleSystem *sys, BattleContext *ctx, u32 enemy) {
  // Callers pass 1 and 3 without looking at the battle size. With two battlers, 3 fails this test
  // and is dropped.
  if (enemy < Count(sys)) BattleSystem_FlagBattlerExpGain(sys, ctx, enemy);
}

// Shared by the slide-in and send-out commands, which differ only in `request`. Besides showing
// the creature, it keeps the experience participants in step with who is on the field, so a
// selector added here needs both parts.
void SlideInOrSendOut(BattleSystem *sys, BattleContext *ctx, u32 selector, void (*request)(BattleSystem *, u32)) {
  auto show = [&](u32 b) {
    request(sys, b);
    Seen(sys, ctx, b);
  };
  if (selector == BTLSEL_ATTACKER || selector == BTLSEL_DEFENDER || selector == BTLSEL_SWITCHING) {
    const u32 b = One(sys, ctx, selector);
    if (b == BATTLE_NO_BATTLER) return;
    // An entering enemy starts a new participant record, so the old one is cleared before the
    // player's battlers are flagged against it. An entering player battler clears nothing and is
    // added against the enemies already there.
    if (Side(sys, b)) {
      BattleSystem_ClearSideExpGain(ctx, b);
      FaceEnemy(sys, ctx, b);
    } else {
      FaceEnemy(sys, ctx, 1);
      FaceEnemy(sys, ctx, 3);
    }
    Seen(sys, ctx, b);
    request(sys, b);
  } else if (selector == BTLSEL_PLAYER_SIDE) {
    // The flagging waits until the whole side has been requested, and it is done once per enemy
    // rather than once per entering battler.
    EachOfSide(sys, 0, [&](u32 b) {
      request(sys, b);
      Seen(sys, ctx, b);
    });
    FaceEnemy(sys, ctx, 1);
    FaceEnemy(sys, ctx, 3);
  } else if (selector == BTLSEL_ENEMY_SIDE) {
    EachOfSide(sys, 1, [&](u32 b) {
      BattleSystem_ClearSideExpGain(ctx, b);
      FaceEnemy(sys, ctx, b);
      show(b);
    });
  } else {
    // Any other selector shows every battler and leaves the participant records alone.
    Each(sys, show);
  }
}

// These two wrappers give both requests the signature that SlideInOrSendOut takes as a function
// pointer.
void ShowEncounter(BattleSystem *sys, u32 b) { BattleController_EmitShowEncounter(sys, b); }
void SendOut(BattleSystem *sys, u32 b) { BattleController_EmitShowVoskel(sys, b, 0, 0); }

// The trainers of commands 6 and 7: `send` for each battler selected.
template <class F> void Trainers(BattleSystem *sys, u32 selector, bool encounter, F send) {
  // A double battle without four parties has one trainer standing for two battlers, so a side is
  // asked once. Two foes lift that limit on the enemy side alone.
  const bool doubles = Has(sys, BT_DOUBLE), four = Has(sys, BT_FOUR_PARTIES), twoFoes = Has(sys, BT_TWO_FOES);
  if (selector == BTLSEL_PLAYER_SIDE) {
    SideUpTo(sys, 0, doubles && !four, send);
  } else if (selector == BTLSEL_ENEMY_SIDE) {
    SideUpTo(sys, 1, doubles && !four && !twoFoes, send);
  } else if (encounter && twoFoes) {
    // With two foes the player's second battler has no trainer of its own to show. Of four
    // battlers, three get a request. A ball throw passes `encounter` as false and takes the last
    // branch instead, which reaches battlers 0 and 1 unless there are four parties.
    Each(sys, [&](u32 b) {
      if (Type(sys, b) != BTR_PLAYER_SLOT_2) send(b);
    });
  } else {
    Leading(sys, doubles && !four, send);
  }
}

// Commands 8 and 9's slots by type: one battler each, none when absent.
u32 SlotBattler(BattleSystem *sys, u32 selector) {
  // The first slots accept two types, the one a lone battler has and the one the first of a pair
  // has, so the same script works in single and double battles. The default case stands for the
  // enemy's second slot, because callers test IsSlotSelector first.
  switch (selector) {
    case BTLSEL_PLAYER_SLOT_1: return FirstOfType(sys, BTR_PLAYER, BTR_PLAYER_SLOT_1);
    case BTLSEL_ENEMY_SLOT_1: return FirstOfType(sys, BTR_ENEMY, BTR_ENEMY_SLOT_1);
    case BTLSEL_PLAYER_SLOT_2: return FirstOfType(sys, BTR_PLAYER_SLOT_2, BTR_PLAYER_SLOT_2);
    default: return FirstOfType(sys, BTR_ENEMY_SLOT_2, BTR_ENEMY_SLOT_2);
  }
}

// The range test needs the four slot selectors to stay next to each other, with the player's first
// slot lowest and the enemy's second highest.
bool IsSlotSelector(u32 selector) { return selector >= BTLSEL_PLAYER_SLOT_1 && selector <= BTLSEL_ENEMY_SLOT_2; }

// Reads the selector itself, so the caller must already have stepped past the command word.
void HealthBoxesIn(BattleSystem *sys, BattleContext *ctx, bool delayed) {
  const u32 selector = Read(ctx);
  if (selector == BTLSEL_ALL) {
    Each(sys, [&](u32 b) { BattleController_EmitSlideHealthBoxIn(sys, ctx, b, 0); });
  } else if (selector == BTLSEL_PLAYER_SIDE || selector == BTLSEL_ENEMY_SIDE) {
    // The delay counts battlers of the chosen side, not battler indices. With `delayed`, battlers
    // 1 and 3 get delays 0 and 4; without it both get 0.
    u32 delay = 0;
    EachOfSide(sys, selector == BTLSEL_ENEMY_SIDE, [&](u32 b) {
      BattleController_EmitSlideHealthBoxIn(sys, ctx, b, delay);
      if (delayed) delay += 4;
    });
  } else if (const u32 b = One(sys, ctx, selector); b != BATTLE_NO_BATTLER) {
    BattleController_EmitSlideHealthBoxIn(sys, ctx, b, 0);
  }
}

// Builds the message on the stack, so ctx->message keeps whatever BufferMessage stored there.
void SendMessage(BattleSystem *sys, BattleContext *ctx, u8 flags, s32 sideBattler) {
  BattleMessageParams params;
  std::memset(&params, 0, sizeof params);
  BattleMessageParams_Make(ctx, &params);
  BattleMessage message;
  std::memset(&message, 0, sizeof message);
  BattleMessage_Make(sys, ctx, &params, &message);
  // The flags are added after BattleMessage_Make so that they join the tag it chose instead of
  // being overwritten by it.
  message.tagByte |= flags;
  message.sideBattler = sideBattler;
  BattleController_EmitPrintMessage(sys, ctx, &message);
}

// `which` equal to 255 takes the move the script has set; any other value takes the move in use.
// `from` and `to` matter only when `between` is true.
void StartMoveAnimation(BattleSystem *sys, BattleContext *ctx, u32 which, bool between, u32 from, u32 to) {
  const u32 move = which == 255 ? ctx->scriptMove : ctx->moveCurrent;
  const BOOL on = BattleSystem_AreAnimationsOn(sys);
  // The flag lets one animation through, and later calls are skipped until the flag is cleared
  // elsewhere. The exempt move passes whatever the flag and the setting say.
  if (((ctx->controlFlags & kControlMoveAnimPlayed) == 0 && on) || move == kAnimationsAlwaysMove) {
    // The flag is set even if a missing battler then stops the request, so a later call doesn't
    // try again.
    ctx->controlFlags |= kControlMoveAnimPlayed;
    if (!between) BattleController_EmitPlayMoveAnimation(sys, ctx, move);
    else if (from != BATTLE_NO_BATTLER && to != BATTLE_NO_BATTLER)
      BattleController_EmitPlayMoveAnimationA2D(sys, ctx, move, from, to);
  }
  // This runs apart from the test above: with animations off, the exempt move is both animated and
  // followed by the subscript.
  if (!on) BattleScript_Call(ctx, BATTLE_SCRIPT_SUBSCRIPTS, kNoAnimationSubscript);
}

// Four animation numbers are played even when the player has turned animations off.
bool AnimationAllowed(BattleSystem *sys, u32 animation) {
  return BattleSystem_AreAnimationsOn(sys) || animation == 15 || animation == 16 || animation == 25 || animation == 26;
}

// A missing battler must be ruled out first, since the next check is given its index.
void StatusAnimation(BattleSystem *sys, BattleContext *ctx, u32 b, u32 animation) {
  if (b == BATTLE_NO_BATTLER || !AnimationAllowed(sys, animation)) return;
  if (BattleSystem_ShouldShowStatusEffect(ctx, b, animation) == 1)
    BattleController_EmitPlayStatusEffect(sys, ctx, b, animation);
}

// The foe a fainting creature of the player's side is measured against.
u32 FoeLevel(BattleSystem *sys, BattleContext *ctx) {
  // In a double battle the higher of the two enemy levels counts, and a missing slot counts as 0.
  // Levels 40 and 52 give 52.
  if (Has(sys, BT_DOUBLE)) {
    const u32 a = FirstOfType(sys, BTR_ENEMY_SLOT_1, BTR_ENEMY_SLOT_1);
    const u32 b = FirstOfType(sys, BTR_ENEMY_SLOT_2, BTR_ENEMY_SLOT_2);
    const u32 la = a < BATTLERS_MAX ? ctx->battlers[a].level : 0, lb = b < BATTLERS_MAX ? ctx->battlers[b].level : 0;
    return lb > la ? lb : la;
  }
  const u32 e = FirstOfType(sys, BTR_ENEMY, BTR_ENEMY);
  return e < BATTLERS_MAX ? ctx->battlers[e].level : 0;
}

// Only the player's side has friendship to lose, and a battler whose slot lies past its party has
// no creature to change.
void BattleScript_UpdateFriendship(BattleSystem *sys, BattleContext *ctx, u32 b) {
  if (Side(sys, b)) return;
  if (ctx->partySlot[b] >= BattleSystem_GetPartyCount(sys, b)) return;
  const u32 level = ctx->battlers[b].level, foe = FoeLevel(sys, ctx);
  // The gap is tested by adding to the fainted creature's level, since subtracting 30 from an
  // unsigned foe level below 30 would wrap. Level 20 against 50 gives 50 <= 50, the stronger-foe
  // event; against 49 it gives the ordinary one.
  const u8 event = level + 30 <= foe ? kFriendshipFaintToStronger : kFriendshipFaint;
  Voskel_UpdateFriendship(BattleSystem_GetPartyVoskel(sys, b, ctx->partySlot[b]), event,
                          (u16)BattleSystem_GetMapHeader(sys));
}

u32 StartTask(BattleSystem *sys, BattleContext *ctx, SysTaskFunc task, u32 kind, bool exp) {
  // The block is zeroed before it is filled, so a field not set here reaches the task as 0.
  auto *work = (BattleScriptTask *)Heap_Alloc(HEAP_BATTLE, BATTLE_SCRIPT_TASK_BYTES);
  std::memset(work, 0, BATTLE_SCRIPT_TASK_BYTES);
  work->battleSys = sys, work->battleCtx = ctx, work->state = 0;
  // The experience task gets neither the kind nor the item; they belong to the catch task.
  if (!exp) work->ballPrethrown = kind, work->ballItem = ctx->scriptItem;
  // The pointer is stored before the task starts, because WaitTask takes a null pointer to mean
  // that the task is over.
  ctx->taskWork = work;
  SysTask_Start(task, work, 0);
  return 0;
}

void WaitTask(BattleContext *ctx) {
  // While the work exists the script position stays on the wait command, so it runs again on the
  // next pass. It yields on the final pass too.
  if (ctx->taskWork == nullptr) BattleScript_Iter(ctx, 1);
  Yield(ctx);
}

}  // namespace

u32 BtlCmd_PlayEncounterAnimation(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  BattleController_EmitSetupBattleUI(sys, 0);
  return 0;
}

u32 BtlCmd_SetVoskelEncounter(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 selector = Read(ctx);
  auto set = [&](u32 b) {
    BattleController_EmitSetEncounter(sys, b);
    Seen(sys, ctx, b);
  };
  // The player's side alone gets no request. Any selector other than the two sides sets up every
  // battler.
  if (selector == BTLSEL_ENEMY_SIDE) EachOfSide(sys, 1, set);
  else if (selector != BTLSEL_PLAYER_SIDE) Each(sys, set);
  return 0;
}

u32 BtlCmd_VoskelSlideIn(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  SlideInOrSendOut(sys, ctx, Read(ctx), ShowEncounter);
  return 0;
}

u32 BtlCmd_VoskelSendOut(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  SlideInOrSendOut(sys, ctx, Read(ctx), SendOut);
  return 0;
}

u32 BtlCmd_RecallVoskel(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 selector = Read(ctx);
  auto recall = [&](u32 b) { BattleController_EmitReturnVoskel(sys, ctx, b); };
  if (selector == BTLSEL_ALL) Each(sys, recall);
  else if (selector == BTLSEL_PLAYER_SIDE) EachOfSide(sys, 0, recall);
  else if (selector == BTLSEL_ENEMY_SIDE) EachOfSide(sys, 1, [&](u32 b) {
      if (!(ctx->absentMask & (1 << b))) recall(b);
    });
  else if (const u32 b = One(sys, ctx, selector); b != BATTLE_NO_BATTLER) recall(b);
  return 0;
}

u32 BtlCmd_DeleteVoskel(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  if (const u32 b = One(sys, ctx, Read(ctx)); b != BATTLE_NO_BATTLER) BattleController_EmitDeleteVoskel(sys, b);
  return 0;
}

u32 BtlCmd_SetTrainerEncounter(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  Trainers(sys, Read(ctx), true, [&](u32 b) { BattleController_EmitSetTrainerEncounter(sys, b); });
  return 0;
}

u32 BtlCmd_ThrowVoskball(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 selector = Read(ctx), kind = Read(ctx);
  Trainers(sys, selector, false, [&](u32 b) { BattleController_EmitThrowTrainerBall(sys, b, kind); });
  // Yielding here lets the requests just queued be taken up before the script goes on.
  Yield(ctx);
  return 0;
}

u32 BtlCmd_TrainerSlideOut(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 selector = Read(ctx);
  auto out = [&](u32 b) { BattleController_EmitSlideTrainerOut(sys, b); };
  const bool doubles = Has(sys, BT_DOUBLE), four = Has(sys, BT_FOUR_PARTIES);
  if (selector == BTLSEL_PLAYER_SIDE || selector == BTLSEL_ENEMY_SIDE) {
    // The `encounter` argument has no effect for a side selector; Trainers consults it only in its
    // later branches.
    Trainers(sys, selector, true, out);
  } else if (IsSlotSelector(selector)) {
    if (const u32 b = SlotBattler(sys, selector); b != BATTLE_NO_BATTLER) out(b);
  } else {
    Leading(sys, doubles && !four, out);
  }
  return 0;
}

u32 BtlCmd_TrainerSlideIn(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 selector = Read(ctx), position = Read(ctx);
  auto in = [&](u32 b) { BattleController_EmitSlideTrainerIn(sys, b, position); };
  const bool doubles = Has(sys, BT_DOUBLE);
  if (selector == BTLSEL_PLAYER_SIDE || selector == BTLSEL_ENEMY_SIDE) {
    // Unlike the slide-out, this doesn't look for four parties. In any double battle a side
    // selector brings in the first battler's trainer, and a slot selector is needed to name the
    // other one.
    SideUpTo(sys, selector == BTLSEL_ENEMY_SIDE, doubles, in);
  } else if (IsSlotSelector(selector)) {
    if (const u32 b = SlotBattler(sys, selector); b != BATTLE_NO_BATTLER) in(b);
  } else {
    Leading(sys, doubles, in);
  }
  return 0;
}

u32 BtlCmd_BackgroundSlideIn(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  Each(sys, [&](u32 b) { BattleController_EmitSlideInPanel(sys, b); });
  return 0;
}

u32 BtlCmd_HealthBoxSlideIn(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  HealthBoxesIn(sys, ctx, false);
  return 0;
}

u32 BtlCmd_HealthBoxSlideInDelay(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  HealthBoxesIn(sys, ctx, true);
  return 0;
}

u32 BtlCmd_HealthBoxSlideOut(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 selector = Read(ctx);
  auto out = [&](u32 b) { BattleController_EmitSlideHealthBoxOut(sys, b); };
  if (selector == BTLSEL_ALL) Each(sys, out);
  else if (selector == BTLSEL_PLAYER_SIDE) EachOfSide(sys, 0, [&](u32 b) {
      if (!(ctx->absentMask & (1 << b))) out(b);
    });
  else if (selector == BTLSEL_ENEMY_SIDE) EachOfSide(sys, 1, out);
  else if (const u32 b = One(sys, ctx, selector); b != BATTLE_NO_BATTLER) out(b);
  return 0;
}

u32 BtlCmd_Wait(BattleSystem *, BattleContext *ctx) {
  // The position moves on only once the queue is empty. Until then each pass advances the timeout
  // and the command repeats.
  if (BattleIO_QueueIsEmpty(ctx)) BattleScript_Iter(ctx, 1);
  else BattleIO_UpdateTimeout(ctx);
  Yield(ctx);
  return 0;
}

u32 BtlCmd_PrintAttackMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  if (!(ctx->controlFlags & kControlAttackMessageShown)) BattleController_EmitPrintAttackMessage(sys, ctx);
  // The flag makes a second use of the command in the same move silent. Both flags are set whether
  // or not the message was sent.
  ctx->controlFlags |= kControlAttackMessageShown;
  ctx->controlFlags2 |= kControlMoveUsed;
  return 0;
}

u32 BtlCmd_PrintMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  SendMessage(sys, ctx, 0, 0);
  return 0;
}

u32 BtlCmd_PrintGlobalMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  SendMessage(sys, ctx, BMSG_GLOBAL, 0);
  return 0;
}

u32 BtlCmd_PrintBufferedMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // Sends what BtlCmd_BufferMessage stored, so that command has to run earlier in the script.
  BattleController_EmitPrintMessage(sys, ctx, &ctx->message);
  return 0;
}

u32 BtlCmd_BufferMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  BattleMessageParams params;
  std::memset(&params, 0, sizeof params);
  BattleMessageParams_Make(ctx, &params);
  // The whole stored message is wiped first, so nothing of an earlier one shows through in fields
  // that BattleMessage_Make leaves alone.
  std::memset(&ctx->message, 0, sizeof ctx->message);
  BattleMessage_Make(sys, ctx, &params, &ctx->message);
  return 0;
}

// In spite of its name, this sends the message at once through SendMessage and stores nothing for
// later.
u32 BtlCmd_BufferLocalMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // The selector is read before the message is built, and the result is passed on without the
  // check that One makes.
  const u32 b = BattleScript_Battler(sys, ctx, Read(ctx));
  SendMessage(sys, ctx, BMSG_LOCAL, (s32)b);
  return 0;
}

u32 BtlCmd_PlayMoveAnimation(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 which = Read(ctx);
  StartMoveAnimation(sys, ctx, which, false, ctx->attacker, ctx->defender);
  return 0;
}

u32 BtlCmd_PlayMoveAnimationOnVrens(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // Declarators are evaluated from left to right, so the three operands are read in script order.
  // Reading them inside one call's arguments wouldn't guarantee that.
  const u32 which = Read(ctx), from = One(sys, ctx, Read(ctx)), to = One(sys, ctx, Read(ctx));
  StartMoveAnimation(sys, ctx, which, true, from, to);
  return 0;
}

u32 BtlCmd_FlickerVren(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  if (const u32 b = One(sys, ctx, Read(ctx)); b != BATTLE_NO_BATTLER)
    BattleController_EmitFlickerBattlerSprite(sys, b, ctx->moveStatus);
  return 0;
}

// Applies hpChange to the battler and its party record, where a negative change is a loss. It
// draws nothing; BtlCmd_UpdateHealthBar sends the gauge request.
u32 BtlCmd_UpdateHealthBarValue(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = One(sys, ctx, Read(ctx));
  if (b == BATTLE_NO_BATTLER) return 0;
  // The adjusted amount replaces hpChange, so later commands work from it and not from the
  // original figure.
  ctx->hpChange = RodeReved4_CheatHpCalc(sys, b, ctx->hpChange);
  const s32 c = ctx->hpChange;
  BattleVren &v = ctx->battlers[b];
  // The shown change is cut to the HP that was left. With 30 HP and a change of -50, it is -30 and
  // hpLost grows by 30. A gain isn't cut: 90 of 100 HP with +25 shows 25, though the HP stops at
  // 100.
  ctx->hpChangeShown = v.curHP + c <= 0 ? -v.curHP : c;
  if (ctx->hpChangeShown < 0) ctx->hpLost[b] += (u32)-ctx->hpChangeShown;
  // The sum is widened to 64 bits so that it can't wrap before it is clamped to the range 0 to
  // maxHP.
  const s64 hp = (s64)v.curHP + c;
  v.curHP = hp < 0 ? 0 : hp > (s64)v.maxHP ? (s32)v.maxHP : (s32)hp;
  // The copy comes after the clamp, so the party record receives the final HP.
  BattleVren_CopyToParty(sys, ctx, b);
  return 0;
}

u32 BtlCmd_UpdateHealthBar(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = One(sys, ctx, Read(ctx));
  if (b == BATTLE_NO_BATTLER) return 0;
  ctx->hpChange = RodeReved4_CheatHpCalc(sys, b, ctx->hpChange);
  BattleController_EmitUpdateHPGauge(sys, ctx, b);
  return 0;
}

u32 BtlCmd_TryFaintVren(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = One(sys, ctx, Read(ctx));
  // A battler with HP left changes nothing, and faintedBattler keeps its earlier value.
  if (b == BATTLE_NO_BATTLER || ctx->battlers[b].curHP != 0) return 0;
  ctx->faintedBattler = b;
  // Bits 24 and up of controlFlags mark faints waiting to be shown, one per battler. Battler 2
  // sets bit 26, which PlayFaintAnimation clears.
  ctx->controlFlags |= 1u << (24 + b);
  ctx->faintCount[b]++;
  BattleScript_UpdateFriendship(sys, ctx, b);
  return 0;
}

u32 BtlCmd_PlayFaintAnimation(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 f = ctx->faintedBattler;
  // The index is used in shifts up to 28 + f and as an array index, so it must name a real
  // battler.
  if (!BattleScript_IsBattler(sys, f)) return 0;
  BattleController_EmitPlayFaintingSequence(sys, ctx, f);
  // The faint moves from waiting to done: for battler 1, bit 25 of controlFlags goes off and bit
  // 29 of controlFlags2 comes on.
  ctx->controlFlags &= ~(1u << (24 + f));
  ctx->controlFlags2 |= 1u << (28 + f);
  // The action is put in its final state, so the fainted battler has no move left to make this
  // turn.
  ctx->actions[f].state = kMoveEndState;
  BattleSystem_CleanupFaintedVren(sys, ctx, f);
  return 0;
}

u32 BtlCmd_WaitButtonABTime(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 n = Read(ctx);
  const bool link = Has(sys, BT_LINK);
  // A key or touch fills the timer, so this very pass ends the wait. Link battles ignore input,
  // which would otherwise let the two machines drift apart.
  if (!link && ((gSystem.pressedKeys & kWaitKeys) || gSystem.touchPressed)) ctx->waitTimer = n;
  // A live link battle counts two per pass; a playback of one counts one, like a local battle.
  const u32 step = link && !(BattleSystem_GetBattleStatusMask(sys) & BST_PLAYBACK) ? 2 : 1;
  if (ctx->waitTimer < n) {
    // Going back two words, the command and its operand, makes the next pass start this command
    // again. With n = 30 and a step of 1, thirty passes count up and the thirty-first goes on.
    BattleScript_Iter(ctx, -2);
    ctx->waitTimer += step;
  } else {
    // The timer is shared with BtlCmd_WaitTime, so it must be back at 0 before the next timed wait
    // begins.
    ctx->waitTimer = 0;
  }
  Yield(ctx);
  return 0;
}

u32 BtlCmd_PlaySound(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // Both operands are read before the battler is tested. Returning earlier would leave the second
  // one to be taken for a command.
  const u32 b = One(sys, ctx, Read(ctx)), sound = Read(ctx);
  if (b != BATTLE_NO_BATTLER) BattleController_EmitPlaySound(sys, ctx, sound, b);
  return 0;
}

u32 BtlCmd_FadeOutBattle(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  BattleController_EmitFadeOut(sys, ctx);
  return 0;
}

u32 BtlCmd_StartGetExpTask(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  return StartTask(sys, ctx, BattleScript_GetExpTask, 0, true);
}

u32 BtlCmd_WaitGetExpTask(BattleSystem *, BattleContext *ctx) {
  WaitTask(ctx);
  return 0;
}

u32 BtlCmd_Dummy2A(BattleSystem *, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // The operand has no use here but must still be read, so that the script stays aligned on the
  // next command.
  Read(ctx);
  return 0;
}

u32 BtlCmd_ShowParty(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // One bit per battler already served, either by a party menu or, in a paired link battle, by the
  // waiting message.
  u32 noted = 0;
  Each(sys, [&](u32 b) {
    if (ctx->replaceFlags[b] & 1) {
      BattleController_EmitShowPartyMenu(sys, ctx, b, 1, 0, BATTLE_NO_SLOT);
      noted |= 1u << b;
    }
  });
  const bool pairs = BattleSystem_GetBattleType(sys) == kLinkBattleDoubleTrainer;
  Each(sys, [&](u32 b) {
    if (noted & (1u << b)) return;
    // Partners share one message. If battler 0 replaces and the pairs are 0 with 2 and 1 with 3,
    // battler 1 gets the message, 2 is covered by the menu of 0, and 3 by the message of 1.
    if (pairs) {
      const u32 partner = BattleSystem_GetPartner(sys, b);
      if (partner < BATTLERS_MAX && (noted & (1u << partner))) return;
      noted |= 1u << b;
    }
    BattleController_EmitPrintLinkWaitMessage(sys, b);
  });
  // The first battler due for replacement becomes the switching one, which SwitchAndUpdateVren
  // reads for operand 6. With none due, the old value stays.
  for (u32 b = 0; b < Count(sys); b++)
    if (ctx->replaceFlags[b] & 1) {
      ctx->switchingBattler = b;
      break;
    }
  return 0;
}

u32 BtlCmd_WaitVrenSelection(BattleSystem *sys, BattleContext *ctx) {
  // Counts the replacements still unanswered: first all that are due, then one less for each reply
  // that has come.
  u32 n = 0;
  Each(sys, [&](u32 b) { n += ctx->replaceFlags[b] & 1; });
  Each(sys, [&](u32 b) {
    if (!(ctx->replaceFlags[b] & 1) || ctx->ioBuffer[b][0] == 0) return;
    // A reply is the slot plus one, because 0 means no answer yet; a reply of 3 chooses slot 2.
    ctx->switchSlot[b] = (u8)(ctx->ioBuffer[b][0] - 1);
    // A battler that has answered is visited again on each pass while others choose, so its bit
    // keeps the waiting message from being sent twice.
    if (!(ctx->controlFlags2 & (1u << (24 + b)))) {
      ctx->controlFlags2 |= 1u << (24 + b);
      BattleController_EmitPrintLinkWaitMessage(sys, b);
    }
    n--;
  });
  if (n == 0) {
    // Replies are recorded only when the last has come, in battler order, so the record doesn't
    // depend on who answered first.
    Each(sys, [&](u32 b) {
      if (ctx->replaceFlags[b] & 1) BattleSystem_Record(sys, b, ctx->ioBuffer[b][0]);
    });
    // Clears bits 24 to 27, the message marks set above, ready for the next selection.
    ctx->controlFlags2 &= ~0x0F000000u;
    BattleScript_Iter(ctx, 1);
  }
  Yield(ctx);
  return 0;
}

u32 BtlCmd_SwitchAndUpdateVren(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 which = Read(ctx);
  // These are raw operand values, not resolved by BattleScript_Battler; one that isn't listed
  // means battler 0.
  const u32 b = which == 1 ? ctx->attacker : which == 6 ? ctx->switchingBattler : which == 18 ? ctx->defender : 0;
  if (!BattleScript_IsBattler(sys, b)) return 0;
  ctx->replaceFlags[b] &= ~1u;
  ctx->absentMask &= (u8)~(1u << b);
  ctx->partySlot[b] = ctx->switchSlot[b];
  // The choice is used up here, so a later switch can't pick up the same slot by accident.
  ctx->switchSlot[b] = BATTLE_NO_SLOT;
  // A slot past the party (an answer from outside) enters no creature.
  if (ctx->partySlot[b] >= BattleSystem_GetPartyCount(sys, b)) return 0;
  BattleSystem_InitBattleVren(sys, ctx, b, ctx->partySlot[b]);
  BattleSystem_SwitchSlots(sys, ctx, b, ctx->partySlot[b]);
  // Battler 1's HP is taken again whichever battler has entered.
  ctx->slot1EntryHp = (u16)ctx->battlers[1].curHP;
  BattleSystem_UpdateAfterSwitch(sys, ctx, b);
  return 0;
}

u32 BtlCmd_GoToIfAnySwitches(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  // Read has already moved past the offset, so the jump counts from the word after it.
  const s32 jump = BattleScript_Read(ctx);
  for (u32 b = 0; b < Count(sys); b++)
    if (ctx->replaceFlags[b] & 1) {
      // The battler chosen here is the one SwitchAndUpdateVren takes next. Since that command
      // clears its flag, a script looping back here works through the replacements one by one.
      ctx->switchingBattler = b;
      BattleScript_Iter(ctx, jump);
      break;
    }
  return 0;
}

u32 BtlCmd_StartCatchVrenTask(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 kind = Read(ctx);
  return StartTask(sys, ctx, BattleScript_CatchVrenTask, kind, false);
}

u32 BtlCmd_WaitCatchVrenTask(BattleSystem *, BattleContext *ctx) {
  WaitTask(ctx);
  return 0;
}

u32 BtlCmd_ToggleVanish(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = One(sys, ctx, Read(ctx)), hidden = Read(ctx);
  if (b != BATTLE_NO_BATTLER) BattleController_EmitToggleVanish(sys, b, hidden);
  return 0;
}

u32 BtlCmd_SetHealthBoxStatusIcon(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = One(sys, ctx, Read(ctx)), status = Read(ctx);
  if (b != BATTLE_NO_BATTLER) BattleController_EmitSetStatusIcon(sys, b, status);
  return 0;
}

u32 BtlCmd_PrintTrainerMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = One(sys, ctx, Read(ctx)), kind = Read(ctx);
  if (b != BATTLE_NO_BATTLER) BattleController_EmitTrainerMessage(sys, b, kind);
  return 0;
}

u32 BtlCmd_PlayBattleAnimation(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = One(sys, ctx, Read(ctx)), animation = Read(ctx);
  StatusAnimation(sys, ctx, b, animation);
  return 0;
}

u32 BtlCmd_PlayBattleAnimationOnVrens(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 from = One(sys, ctx, Read(ctx)), to = One(sys, ctx, Read(ctx)), animation = Read(ctx);
  if (from == BATTLE_NO_BATTLER || to == BATTLE_NO_BATTLER || !AnimationAllowed(sys, animation)) return 0;
  // Both battlers must be able to show the effect; if either can't, nothing is played.
  if (BattleSystem_ShouldShowStatusEffect(ctx, from, animation) == 1 &&
      BattleSystem_ShouldShowStatusEffect(ctx, to, animation) == 1)
    BattleController_EmitPlayStatusEffectAToD(sys, ctx, from, to, animation);
  return 0;
}

u32 BtlCmd_PlayBattleAnimationFromVar(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = One(sys, ctx, Read(ctx)), id = Read(ctx);
  // The second operand names a script variable, and the animation number is taken from it when the
  // command runs.
  StatusAnimation(sys, ctx, b, *BattleScript_VarAddress(sys, ctx, id));
  return 0;
}

u32 BtlCmd_PrintRecallMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  if (const u32 b = One(sys, ctx, Read(ctx)); b != BATTLE_NO_BATTLER)
    BattleController_EmitRecallMessage(sys, ctx, b, ctx->partySlot[b]);
  return 0;
}

u32 BtlCmd_PrintSendOutMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  if (const u32 b = One(sys, ctx, Read(ctx)); b != BATTLE_NO_BATTLER)
    BattleController_EmitSendOutMessage(sys, ctx, b, ctx->partySlot[b]);
  return 0;
}

u32 BtlCmd_PrintEncounterMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  if (const u32 b = One(sys, ctx, Read(ctx)); b != BATTLE_NO_BATTLER)
    BattleController_EmitBattleStartMessage(sys, ctx, b);
  return 0;
}

u32 BtlCmd_PrintFirstSendOutMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  if (const u32 b = One(sys, ctx, Read(ctx)); b != BATTLE_NO_BATTLER) BattleController_EmitLeadVrenMessage(sys, ctx, b);
  return 0;
}

u32 BtlCmd_PrintBufferedTrainerMessage(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  if (const u32 b = One(sys, ctx, Read(ctx)); b != BATTLE_NO_BATTLER)
    BattleController_EmitTrainerMessage(sys, b, ctx->scriptNumber);
  return 0;
}

}  // namespace QZ_NS
