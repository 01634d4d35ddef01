// Ability, type, move-set and restriction moves: abilities replaced or
// passed on (ability 54 is never replaced), types rewritten or copied,
// Transform, moves copied into a slot for the battle or for good, Disable's
// length by whether its target has acted, and the checks that decide
// whether Attract or Thunder Wave can land.
#include "m2/btl_move_restrict.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// Runs the events of moves that alter an ability, a type, a move slot or a condition. A handler
// first checks that its owner is the attacker, then either rewrites an event variable to refuse or
// steer the move, or pushes a command record, fills it and pops it back to the flow. Target ids
// come from the event variables and pass through a range check before they become creatures. The
// tables at the end tie the handlers to their moves, and the EventAdd functions hand them out.
enum : u32 {
  MSG_SET = 2,
  MSG_ABILITY_CHANGED = 405, MSG_REFLECT_TYPE = 1089, MSG_TRANSFORM = 644, MSG_MOVE_LEARNED = 688,
  ABILITY_UNCHANGEABLE = 54, ABILITY_WORRY_SEED = 15, ABILITY_SIMPLE_BEAM = 86,
  TYPE_WATER = 10,
  SEX_NONE = 2,
  MOVE_STRUGGLE = 165, MOVE_CHATTER = 448, MOVE_SKETCH_EXCLUDED = 166,
  DISABLE_TURNS = 4, DISABLE_TURNS_AFTER_ACTING = 5,
  TARGETS_MAX = 6,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// The u8 widens to int for the comparison, so a negative attacker id matches no owner.
bool IsUser(u8 id) { return Var(VAR_ATTACKER_ID) == id; }
template <class Record> void Pop(BtlServerFlow *flow, Record *r) { BattleHandler_PopWork(flow, &r->header); }

// The sign is tested before the cast, since a negative id turned into u32 would become a huge
// index. Callers take null as no such creature and do nothing.
BattleVren *Creature(BtlServerFlow *flow, s32 id) {
  return id >= 0 && id < (s32)BTL_VRENS ? GetBattleVren(flow, (u32)id) : nullptr;
}
BattleVren *FirstTarget(BtlServerFlow *flow) { return Creature(flow, Var(VAR_TARGET_ID_1)); }

// The setup names the text first, then the arguments go in list order, so callers must list them
// as the text expects: for an ability change, the creature and then the ability.
void Text(BtlHandlerString *m, u32 id, std::initializer_list<u32> args) {
  BattleHandler_StrSetup(m, MSG_SET, id);
  for (u32 a : args) BattleHandler_AddArg(m, a);
}

void PushMessage(BtlServerFlow *flow, u8 user, u32 id, std::initializer_list<u32> args, u32 extraFlags = 0) {
  if (auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, user)) {
    // Added with OR so that bits already in the header stay; the default of 0 changes nothing.
    r->header.bits |= extraFlags;
    Text(&r->message, id, args);
    Pop(flow, r);
  }
}

// `user` is the creature the command is pushed for, `target` the one whose ability changes;
// Entrainment, for one, has them differ.
void PushAbility(BtlServerFlow *flow, u8 user, u8 target, u32 ability) {
  if (auto *r = BattleHandler_Push<BtlEffChangeAbility>(flow, EFFCMD_CHANGE_ABILITY, user)) {
    r->target = target;
    r->ability = (u16)ability;
    Text(&r->message, MSG_ABILITY_CHANGED, {target, ability});
    Pop(flow, r);
  }
}

// Each of the move's targets whose own ability may be replaced gets
// `ability`.
void CommonChangeTargetsAbility(BtlServerFlow *flow, u8 id, u32 ability) {
  // The target ids lie in consecutive variables, so i = 2 reads VAR_TARGET_ID_1 + 2. The cap keeps
  // a larger count from reading variables past the last target; a count of zero or less skips the
  // loop.
  const s32 n = Var(VAR_TARGET_COUNT);
  for (s32 i = 0; i < n && i < (s32)TARGETS_MAX; i++) {
    const BattleVren *t = Creature(flow, Var(VAR_TARGET_ID_1 + (u32)i));
    // A creature with ability 54 is passed over without ending the loop, so the targets after it
    // still change.
    if (t && (u32)GetBattleVrenStat(t, BVAL_ABILITY_RAW) != ABILITY_UNCHANGEABLE) PushAbility(flow, id, GetVrenID(t), ability);
  }
}

// ---- abilities

void HandlerWorrySeedCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const BattleVren *t = Creature(flow, Var(VAR_DEFENDER_ID));
  // A missing defender counts as ability 0, which matches neither 54 nor 15, so the flag stays as
  // it was.
  const u32 ability = t ? (u32)GetBattleVrenStat(t, BVAL_ABILITY) : 0;
  if (ability == ABILITY_UNCHANGEABLE || ability == ABILITY_WORRY_SEED) BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
}

// Does not look at the target's present ability: that test belongs to HandlerWorrySeedCheckFail in
// the same table.
void HandlerWorrySeed(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  const BattleVren *t = IsUser(id) ? FirstTarget(flow) : nullptr;
  if (t) PushAbility(flow, id, GetVrenID(t), ABILITY_WORRY_SEED);
}

void HandlerSimpleBeam(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (IsUser(id)) CommonChangeTargetsAbility(flow, id, ABILITY_SIMPLE_BEAM);
}

// The exclusion list is asked about the user's own ability, the one being handed out; what the
// targets may lose is settled in CommonChangeTargetsAbility.
void HandlerEntrainment(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const u32 own = (u32)GetBattleVrenStat(GetBattleVren(flow, id), BVAL_ABILITY_RAW);
  if (!IsEntrainmentExcludedAbility(own)) CommonChangeTargetsAbility(flow, id, own);
}

// ---- types

void PushType(BtlServerFlow *flow, u8 user, u8 target, u16 pair, bool silent) {
  if (auto *r = BattleHandler_Push<BtlEffChangeType>(flow, EFFCMD_CHANGE_TYPE, user)) {
    r->target = target;
    r->typePair = pair;
    // Set when the caller shows a text of its own, as Reflect Type does.
    r->noMessage = silent ? 1 : 0;
    Pop(flow, r);
  }
}

// The pair built here holds Water alone, so a target with two types loses both.
void HandlerSoak(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const s32 n = Var(VAR_TARGET_COUNT);
  for (s32 i = 0; i < n && i < (s32)TARGETS_MAX; i++)
    if (const BattleVren *t = Creature(flow, Var(VAR_TARGET_ID_1 + (u32)i)))
      PushType(flow, id, GetVrenID(t), VoskTypePair_MakeMonotype(TYPE_WATER), false);
}

void HandlerReflectType(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  const BattleVren *t = IsUser(id) ? FirstTarget(flow) : nullptr;
  if (!t) return;
  // The type command must go first: the message after it carries the after-success flag and
  // depends on its outcome.
  PushType(flow, id, id, GetVoskType(t), true);
  PushMessage(flow, id, MSG_REFLECT_TYPE, {id, GetVrenID(t)}, EFFCMD_FLAG_AFTER_SUCCESS);
}

void HandlerTransform(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  const BattleVren *t = IsUser(id) ? FirstTarget(flow) : nullptr;
  if (!t) return;
  if (auto *r = BattleHandler_Push<BtlEffTransform>(flow, EFFCMD_TRANSFORM, id)) {
    // Only the model's id is passed on; the handler copies no stats, types or moves itself.
    r->model = GetVrenID(t);
    Text(&r->message, MSG_TRANSFORM, {id, GetVrenID(t)});
    Pop(flow, r);
  }
}

// ---- move slots

// The target's last move into the slot of the copying move (`self`), for
// the battle or for good.
void CommonCopyMove(BtlServerFlow *flow, u8 id, u16 self, u16 move, bool permanent) {
  const BattleVren *user = GetBattleVren(flow, id);
  // Finds where the copying move sits, for that slot is the one overwritten: with Mimic in slot 1,
  // slot 1 takes the new move and the others stay.
  const u32 slot = BattleVren_FindMoveSlot(user, self);
  // Nothing is copied if the user can already use the move, is transformed, or no longer has the
  // copying move, in which case the slot is out of range.
  if (MoveIsUsable(user, move) || TransformCheck(user) || slot >= BTL_MOVE_SLOTS) return;
  if (auto *r = BattleHandler_Push<BtlEffUpdateMove>(flow, EFFCMD_UPDATE_MOVE, id)) {
    r->target = id;
    r->slot = (u8)slot;
    r->move = move;
    r->ppCap = 0;
    r->permanent = permanent ? 1 : 0;
    Pop(flow, r);
  }
  PushMessage(flow, id, MSG_MOVE_LEARNED, {id, move});
}

void HandlerMimic(BattleEventItem *item, BtlServerFlow *flow, u8 id, s32 *) {
  const BattleVren *t = IsUser(id) ? FirstTarget(flow) : nullptr;
  if (!t) return;
  // Zero stands for no previous move, which leaves nothing to copy.
  const u16 move = GetPreviousMoveUsed(t);
  if (move != 0 && !IsMimicExcludedMove(move)) CommonCopyMove(flow, id, BattleEventItem_GetSubID(item), move, false);
}

// Differs from Mimic in its short fixed list of exclusions and in making the change permanent.
void HandlerSketch(BattleEventItem *item, BtlServerFlow *flow, u8 id, s32 *) {
  const BattleVren *t = IsUser(id) ? FirstTarget(flow) : nullptr;
  if (!t) return;
  const u16 move = GetPreviousMoveUsed(t);
  if (move != 0 && move != MOVE_STRUGGLE && move != MOVE_SKETCH_EXCLUDED && move != MOVE_CHATTER)
    CommonCopyMove(flow, id, BattleEventItem_GetSubID(item), move, true);
}

// ---- restrictions

// A target that has already acted this turn keeps the condition a turn
// longer, so it loses the same number of its own turns.
void HandlerDisable(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  const BattleVren *t = IsUser(id) ? FirstTarget(flow) : nullptr;
  if (!t || CheckCondition(t, COND_DISABLE)) return;
  const u16 move = GetPreviousMoveUsed(t);
  // The last move must still be usable by the target, or the condition would lock a move it cannot
  // pick.
  if (move == 0 || move == MOVE_STRUGGLE || !MoveIsUsable(t, move)) return;
  if (auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, id)) {
    r->target = GetVrenID(t);
    r->condition = COND_DISABLE;
    // The turn count and the locked move are packed into one value. A target yet to act gets 4,
    // this turn being the first; one that has acted gets 5, the first of which passes with nothing
    // left to block.
    r->value = AddTurnCondition(GetTurnFlag(t, TURNFLAG_ACTION_DONE) ? DISABLE_TURNS_AFTER_ACTING : DISABLE_TURNS, move);
    Pop(flow, r);
  }
}

void HandlerAttractCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 id, s32 *) {
  if (!IsUser(id)) return;
  const BattleVren *t = Creature(flow, Var(VAR_DEFENDER_ID));
  if (!t) return;
  const s32 mine = GetBattleVrenStat(GetBattleVren(flow, id), BVAL_SEX), theirs = GetBattleVrenStat(t, BVAL_SEX);
  // Values 0 and 1 let the move through; 0 and 0 are equal and stop it, and 2 on either side stops
  // it too.
  if (mine == (s32)SEX_NONE || theirs == (s32)SEX_NONE || mine == theirs) BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
}

// The status move is stopped by a type immune to it, as a damaging one is.
void HandlerThunderWave(BattleEventItem *, BtlServerFlow *, u8 id, s32 *) {
  // What VAR_GENERAL_FLAG means depends on the event being answered, so this row is right only
  // under the event that asks about type immunity.
  if (IsUser(id)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

// N is deduced from the array itself, so the count cannot differ from the table's size. `count`
// must not be null.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
#define QZ_MOVE_LIST(Name, N, ...)                                                           \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##Name[N] = {__VA_ARGS__};               \
  QZ_ASSET(QZ_GAME_CODE, "btl_move_restrict_sHandlers" #Name, sHandlers##Name, "u32,ptr") \
  const BattleEventHandlerRow *EventAdd##Name(u32 *count) { return List(sHandlers##Name, count); }

// The number given must match the rows. Too many rows do not compile, but too few leave null
// handlers at the end that List still counts.
QZ_MOVE_LIST(WorrySeed, 2, {0, HandlerWorrySeedCheckFail}, {0, HandlerWorrySeed})
QZ_MOVE_LIST(SimpleBeam, 1, {0, HandlerSimpleBeam})
QZ_MOVE_LIST(Entrainment, 1, {0, HandlerEntrainment})
QZ_MOVE_LIST(Soak, 1, {0, HandlerSoak})
QZ_MOVE_LIST(ReflectType, 1, {0, HandlerReflectType})
QZ_MOVE_LIST(Transform, 1, {0, HandlerTransform})
QZ_MOVE_LIST(Mimic, 1, {0, HandlerMimic})
QZ_MOVE_LIST(Sketch, 1, {0, HandlerSketch})
QZ_MOVE_LIST(Disable, 1, {0, HandlerDisable})
QZ_MOVE_LIST(Attract, 1, {0, HandlerAttractCheckFail})
QZ_MOVE_LIST(ThunderWave, 1, {0, HandlerThunderWave})

#undef QZ_MOVE_LIST

} // namespace QZ_NS
