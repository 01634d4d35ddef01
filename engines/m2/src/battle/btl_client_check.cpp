// The client's selection checks. They read only the client's copy of the
// creatures and of the battle field, so a choice the server would refuse is
// refused on the lower screen already, with the same message.
#include "m2/btl_client_check.h"

#include "m2/btl_action.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_condition.h"
#include "m2/btl_field.h"
#include "m2/btl_main.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MOVE_STRUGGLE = 165,
  ABILITY_SHADOW_TAG = 23,
  ABILITY_ARENA_TRAP = 71,
  ABILITY_MAGNET_PULL = 42,
  ABILITY_LEVITATE = 26,
  ABILITY_RUN_AWAY = 50,
  ABILITY_KLUTZ = 103,
  ITEM_SHED_SHELL = 295,
  ITEM_SMOKE_BALL = 228,
  ITEM_IRON_BALL = 278,
  ITEM_AIR_BALLOON = 541,
  TYPE_FLYING = 2,
  TYPE_STEEL = 8,
  MOVE_FLAG_GRAVITY_BARRED = 9,
  MOVE_FLAG_HEALING = 12,
  // Written as the trapper's ID when nothing holds the creature.
  BTL_CREATURE_NONE = 31,
};

// Refusal messages: (held item, locked move), (creature, encored move), then
// (creature, move) for the creature messages.
enum : u16 {
  MSG_CHOICE_LOCKED = 99,
  MSG_ENCORED = 100,
  MSG_TAUNTED = 571,
  MSG_TORMENTED = 580,
  MSG_IMPRISONED = 589,
  MSG_DISABLED = 595,
  MSG_HEAL_BLOCKED = 890,
  MSG_GRAVITY = 1086,
};

// A client without a field copy counts as having no field effects.
BOOL FieldHas(const BattleClient *client, u32 effect) { return client->field && CheckFieldEffect(client->field, effect); }

u32 Ability(const BattleVren *v) { return (u32)GetBattleVrenStat(v, BVAL_ABILITY); }

// An item counts as held only while it can take effect: an Iron Ball under Magic Room, Embargo or
// Klutz is treated as absent.
BOOL Holds(BattleClient *client, const BattleVren *v, u16 item) {
  return GetBattleVrenHeldItem(v) == item && CanVrenUseHeldItem(client, v);
}

// The condition's parameter: the locked, encored or disabled move.
u32 ConditionMove(const BattleVren *v, u32 condition) { return GetDisabledMove(v, condition); }

// Returns TRUE in every case, so a check can return its result directly as "refused". With a null
// message only the verdict is given; otherwise the two arguments must come in the order the text
// expects.
BOOL Refuse(Btlv_StringParam *message, u8 kind, u16 id, s32 first, s32 second) {
  if (message) {
    Btlv_StringParam_Setup(message, kind, id);
    Btlv_StringParam_AddArg(message, first);
    Btlv_StringParam_AddArg(message, second);
  }
  return TRUE;
}

u32 FrontCount(const BattleClient *client) {
  return BtlCalc_GetFrontPosCount(BtlSetup_GetBattleStyle(client->mainModule));
}

} // namespace

BOOL CanVrenUseHeldItem(BattleClient *client, const BattleVren *creature) {
  if (FieldHas(client, FIELD_MAGIC_ROOM)) return FALSE;
  if (CheckCondition(creature, COND_EMBARGO)) return FALSE;
  return Ability(creature) != ABILITY_KLUTZ;
}

// TRUE means the move is refused. The first check that fails supplies the message, so their order
// decides which reason is shown when several apply. Struggle passes before all of them, as it must
// remain possible when everything else is barred.
BOOL IsUnselectableMove(BattleClient *client, const BattleVren *creature, u16 move, Btlv_StringParam *message) {
  if (move == MOVE_STRUGGLE) return FALSE;
  const s32 id = GetVrenID(creature);
  // The choice lock binds only while the held item works; under Embargo, for example, the other
  // moves open up again.
  if (CanVrenUseHeldItem(client, creature) && CheckCondition(creature, COND_CHOICE_LOCK)) {
    const u32 locked = ConditionMove(creature, COND_CHOICE_LOCK);
    // A locked move that MoveIsUsable rejects no longer binds, otherwise the creature would be
    // left without a choice.
    if (MoveIsUsable(creature, (u16)locked) && locked != move)
      return Refuse(message, BTLV_STR_STD, MSG_CHOICE_LOCKED, GetBattleVrenHeldItem(creature), (s32)locked);
  }
  if (CheckCondition(creature, COND_ENCORE)) {
    const u32 encored = ConditionMove(creature, COND_ENCORE);
    if (encored != move) return Refuse(message, BTLV_STR_STD, MSG_ENCORED, id, (s32)encored);
  }
  if (CheckCondition(creature, COND_TAUNT) && !QVL_MoveIsDamaging(move))
    return Refuse(message, BTLV_STR_SET, MSG_TAUNTED, id, move);
  // Torment bars only a repeat of the previous move; the rest stay open.
  if (CheckCondition(creature, COND_TORMENT) && GetPreviousMoveID(creature) == move)
    return Refuse(message, BTLV_STR_SET, MSG_TORMENTED, id, move);
  if (CheckCondition(creature, COND_DISABLE) && ConditionMove(creature, COND_DISABLE) == move)
    return Refuse(message, BTLV_STR_SET, MSG_DISABLED, id, move);
  if (CheckCondition(creature, COND_HEAL_BLOCK) && getMoveFlag(move, MOVE_FLAG_HEALING))
    return Refuse(message, BTLV_STR_SET, MSG_HEAL_BLOCKED, id, move);
  if (FieldHas(client, FIELD_IMPRISON) && CheckImprison(client->field, client->container, creature, move))
    return Refuse(message, BTLV_STR_SET, MSG_IMPRISONED, id, move);
  if (FieldHas(client, FIELD_GRAVITY) && getMoveFlag(move, MOVE_FLAG_GRAVITY_BARRED))
    return Refuse(message, BTLV_STR_SET, MSG_GRAVITY, id, move);
  return FALSE;
}

// Sets one flag per slot and returns the first selectable slot, or BTL_MOVE_SLOTS when there is
// none. Slots past the creature's move count and those without PP get 0. The null message asks
// IsUnselectableMove for the verdict alone.
u32 StoreSelectableMoveFlag(BattleClient *client, const BattleVren *creature, u8 *flags) {
  u32 first = BTL_MOVE_SLOTS;
  const u32 count = GetBattleVrenMoveCount(creature);
  for (u32 slot = 0; slot < BTL_MOVE_SLOTS; slot++) {
    flags[slot] = slot < count && GetMovePP(creature, slot) &&
                  !IsUnselectableMove(client, creature, MoveGetID(creature, slot), nullptr);
    if (flags[slot] && first == BTL_MOVE_SLOTS) first = slot;
  }
  return first;
}

// FALSE means a move can still be picked and action is untouched. TRUE means nothing was left and
// Struggle has been written to it.
BOOL CheckForSelectableMove(BattleClient *client, BattleVren *creature, u32 *action) {
  u8 flags[BTL_MOVE_SLOTS];
  if (StoreSelectableMoveFlag(client, creature, flags) < BTL_MOVE_SLOTS) return FALSE;
  SetStruggleAction(action, client, creature);
  return TRUE;
}

void SetStruggleAction(u32 *action, BattleClient *client, BattleVren *creature) {
  const u32 target =
      DecideMoveTargetAutoForClient(client->mainModule, client->container, creature, MOVE_STRUGGLE, &client->autoTargetRandom);
  BattleAction_SetFightParam(action, MOVE_STRUGGLE, target);
}

// Covers turns on which there is nothing to choose: fainted, recharging, locked into a move or
// charging one. Returns FALSE and leaves action alone when a choice is open. A null action just
// asks the question.
BOOL AutoSelectAction(BattleClient *, BattleVren *creature, u32 *action) {
  u32 word = 0;
  if (IsFainted(creature)) {
    BattleAction_SetNull(&word);
  } else if (GetAdditionalConditionFlag(creature, CONDFLAG_MUST_RECHARGE)) {
    BattleAction_SetSkip(&word);
  } else if (CheckCondition(creature, COND_MOVE_LOCK)) {
    // The locked move goes on at the previous target position instead of picking a new one.
    BattleAction_SetFightParam(&word, (u16)ConditionMove(creature, COND_MOVE_LOCK), GetPrevTargetPos(creature));
  } else if (CheckCondition(creature, COND_CHARGING)) {
    // The second half of a charged move repeats the previous move and target.
    BattleAction_SetFightParam(&word, GetPreviousMoveID(creature), GetPrevTargetPos(creature));
  } else {
    return FALSE;
  }
  if (action) *action = word;
  return TRUE;
}

u8 CanVrenSwitch(BattleClient *client, const BattleVren *creature, u8 *trapperId, u16 *ability) {
  // Shed Shell is tested ahead of all traps. On this path trapperId and ability are not written,
  // so callers should read them only when the answer is not BTL_TRAP_FREE.
  if (Holds(client, creature, ITEM_SHED_SHELL)) return BTL_TRAP_FREE;
  return IsVrenTrapped(client, creature, trapperId, ability);
}

// Tests opposing abilities first, then the creature's own conditions, and fills both outputs on
// every path. The first trapping foe in slot order is the one reported.
u8 IsVrenTrapped(BattleClient *client, const BattleVren *creature, u8 *trapperId, u16 *ability) {
  BtlMainWork *work = client->mainModule;
  const u32 pos = VrenIDToBattlePos(work, client->container, GetVrenID(creature));
  // A creature without a place on the field has no opponents to look up, so only its conditions
  // are tested.
  if (pos < BTL_POS_NONE) {
    for (u32 slot = 0; slot < FrontCount(client); slot++) {
      const BattleVren *foe = VoskCon_GetPosVren(client->container, GetOpposingPos(work, pos, slot));
      if (!foe) continue;
      const u32 a = Ability(foe);
      // Shadow Tag does not hold a creature that has it too, Arena Trap needs a grounded one, and
      // Magnet Pull needs a Steel type.
      const BOOL traps = (a == ABILITY_SHADOW_TAG && Ability(creature) != ABILITY_SHADOW_TAG) ||
                         (a == ABILITY_ARENA_TRAP && IsVrenTrappedByArenaTrap(client, creature)) ||
                         (a == ABILITY_MAGNET_PULL && DoesVrenHaveType(creature, TYPE_STEEL));
      if (!traps) continue;
      *trapperId = GetVrenID(foe);
      *ability = (u16)a;
      return BTL_TRAP_BY_ABILITY;
    }
  }
  // No foe is named for a condition: the creature's own ID and ability 0 are reported.
  if (CheckCondition(creature, COND_CANT_ESCAPE) || CheckCondition(creature, COND_BIND) ||
      CheckCondition(creature, COND_INGRAIN)) {
    *trapperId = GetVrenID(creature);
    *ability = 0;
    return BTL_TRAP_BY_CONDITION;
  }
  *trapperId = BTL_CREATURE_NONE;
  *ability = 0;
  return BTL_TRAP_FREE;
}

// Whatever grounds a creature is tested before whatever lifts it, and wins. A Flying type holding
// a working Iron Ball is trapped, while the same creature without it goes free.
BOOL IsVrenTrappedByArenaTrap(BattleClient *client, const BattleVren *creature) {
  if (FieldHas(client, FIELD_GRAVITY) || CheckCondition(creature, COND_SMACKED_DOWN) ||
      CheckCondition(creature, COND_INGRAIN) || Holds(client, creature, ITEM_IRON_BALL))
    return TRUE;
  const BOOL airborne = Ability(creature) == ABILITY_LEVITATE || DoesVrenHaveType(creature, TYPE_FLYING) ||
                        CheckCondition(creature, COND_MAGNET_RISE) || CheckCondition(creature, COND_TELEKINESIS) ||
                        Holds(client, creature, ITEM_AIR_BALLOON);
  return !airborne;
}

// One standing creature with a working Smoke Ball or Run Away frees the whole client, so all
// positions are searched for that before any trap is tested. Merging the two loops would let a
// trapped first creature block an escape the second one grants. On the early exit the outputs are
// not written.
u8 CheckEscapeBlocked(BattleClient *client, u8 *trapperId, u16 *ability) {
  for (u32 n = 0; n < client->positions; n++) {
    const BattleVren *v = BattleParty_GetVren(client->party, n);
    if (v && !IsFainted(v) && (Holds(client, v, ITEM_SMOKE_BALL) || Ability(v) == ABILITY_RUN_AWAY))
      return BTL_TRAP_FREE;
  }
  for (u32 n = 0; n < client->positions; n++) {
    const BattleVren *v = BattleParty_GetVren(client->party, n);
    if (!v) continue;
    // Calls IsVrenTrapped rather than CanVrenSwitch, so Shed Shell helps with switching but not
    // with fleeing.
    const u8 result = IsVrenTrapped(client, v, trapperId, ability);
    if (result != BTL_TRAP_FREE) return result;
  }
  return BTL_TRAP_FREE;
}

// True only in a wild battle where exactly one wild creature stands and it is in the
// semi-invulnerable turn of a move. With two standing the answer is FALSE even if one is hidden.
BOOL IsVoskBallTargetHiding(BattleClient *client) {
  BtlMainWork *work = client->mainModule;
  if (BtlSetup_GetBattleType(work) != BTL_KIND_WILD) return FALSE;
  const BattleParty *wild = GetPartyData(client->container, 1);
  const u32 members = GetNumVrensInParty(wild), front = GetClientPosCount(work, 1);
  const BattleVren *standing = nullptr;
  u32 count = 0;
  for (u32 n = 0; n < members && n < front; n++) {
    const BattleVren *v = BattleParty_GetVren(wild, n);
    if (v && !IsFainted(v)) {
      standing = v;
      count++;
    }
  }
  // The count is tested first, which also guarantees that standing is not null when it is passed
  // on.
  return count == 1 && IsSemiInvulnMove(standing);
}

} // namespace QZ_NS
