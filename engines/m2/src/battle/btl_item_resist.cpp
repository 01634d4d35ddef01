// Type-resist and retaliation berries: a berry that halves one super-
// effective hit of its type (the normal one any hit) and is eaten after it,
// and two that strike back at a physical or a special attacker, even from a
// holder the hit knocked out.
#include "m2/btl_item_resist.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_move_common.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

// The ratios are fixed point with 4096 as one, so RATIO_HALF at 2048 is 0.5. WORK_FLAG is an index
// into the item's work array, not a value, and each berry family gives that slot its own meaning.
enum : u32 {
  MSG_SET = 2,
  MSG_RESISTED = 219,
  MSG_RETALIATED = 1031,
  RATIO_HALF = 2048,
  EFFECTIVE_SUPER = 4,
  CATEGORY_PHYSICAL = 1,
  CATEGORY_SPECIAL = 2,
  USE_EVEN_FAINTED = 2,  // the held use's option bit 1
  WORK_FLAG = 0,         // resist: the hit was weakened; retaliation: the attacker + 1
  // These stand in the order of the tables below, not by value. The numbers are compared directly
  // with VAR_MOVE_TYPE, so they have to stay in step with the type ids that the event carries.
  TYPE_FIRE = 9, TYPE_WATER = 10, TYPE_ELECTRIC = 12, TYPE_GRASS = 11, TYPE_ICE = 14, TYPE_FIGHTING = 1,
  TYPE_POISON = 3, TYPE_GROUND = 4, TYPE_FLYING = 2, TYPE_PSYCHIC = 13, TYPE_BUG = 6, TYPE_ROCK = 5,
  TYPE_GHOST = 7, TYPE_DRAGON = 15, TYPE_DARK = 16, TYPE_STEEL = 8, TYPE_NORMAL = 0,
};

// The result is signed, which is why the unsigned constants of this file are cast to s32 before
// they are compared with it.
s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

// An estimate (the trainer AI's) sees the halved damage but eats nothing.
BOOL CommonResistBerry(BtlServerFlow *flow, u8 holder, s32 *work, u32 type, bool anyEffectiveness) {
  // Both tests come first because the handler can run for a hit on someone else or of another
  // type. Such a hit must touch neither the ratio nor the work flag.
  if (Var(VAR_DEFENDER_ID) != holder || Var(VAR_MOVE_TYPE) != (s32)type) return FALSE;
  // Effectiveness codes are compared by order: 4 and above count as super effective, and 3 or less
  // leaves the berry idle. With anyEffectiveness set the code is not read at all.
  if (!anyEffectiveness && Var(VAR_TYPE_EFFECTIVENESS) < (s32)EFFECTIVE_SUPER) return FALSE;
  const BattleVren *v = GetBattleVren(flow, holder);
  // A substitute takes the hit in the holder's place, so the damage is not halved and no flag is
  // left that would later eat the berry.
  if (!v || IsSubstituteActive(v)) return FALSE;
  // This multiplies into the event's ratio instead of setting it, so what other handlers
  // contributed is kept. A ratio of 4096 becomes 2048, and one already at 6144 becomes 3072.
  BattleEventVar_MulValue(VAR_RATIO, RATIO_HALF);
  // The flag is the only link to the handler that eats the berry. Leaving it unset in a simulation
  // is what keeps the berry in the holder's hands, while the ratio above still shows the estimate
  // the weaker hit.
  if (!BtlServerFlow_IsSimulating(flow)) work[WORK_FLAG] = 1;
  return TRUE;
}
// The type and the effectiveness rule are template arguments because a table row holds just a
// plain function pointer with this fixed signature. Each instance is therefore a separate handler
// that needs no data of its own. The BOOL result has no use here and is dropped.
template <u32 Type, bool Any> void ResistBerry(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *work) {
  CommonResistBerry(flow, holder, work, Type, Any);
}

// The flag lasts one hit: a holder the hit missed after all keeps its berry,
// and a later hit it does not weaken eats nothing.
void HandlerCommonResistBerryDamageAfter(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // Zero means that the first handler did not weaken this hit, so there is nothing to pay for.
  if (!work[WORK_FLAG]) return;
  // Cleared before the target check and before the push, so that no early return below can carry
  // the flag over to a later hit.
  work[WORK_FLAG] = 0;
  // Weakening is decided while damage is being worked out, which does not yet prove that the
  // holder was struck. The berry is spent only if the holder is among the event's targets.
  if (!IsEventTargetVren(holder)) return;
  // The record is filled in between this push and the PopWork at the end, which hands it over. If
  // no record is given, the berry is not eaten for this hit, and the flag is already gone.
  auto *r = BattleHandler_Push<BtlEffConsumeItem>(flow, EFFCMD_CONSUME_ITEM, holder);
  if (!r) return;
  BattleHandler_StrSetup(&r->message, MSG_SET, MSG_RESISTED);
  // The message takes its arguments by position: the holder first, then the item.
  BattleHandler_AddArg(&r->message, holder);
  BattleHandler_AddArg(&r->message, BattleEventItem_GetSubID(item));
  BattleHandler_PopWork(flow, &r->header);
}

// First half of the retaliation: it deals no damage itself but notes who attacked and queues a use
// of the held berry. HandlerTratramTeikrexBerryUse does the rest when that use arrives. The two
// berries differ only in the category passed in.
void CommonTratramTeikrexBerryReaction(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work, u32 category) {
  // A hit that a substitute absorbed did not reach the holder, so it provokes nothing.
  if (Var(VAR_DEFENDER_ID) != holder || Var(VAR_SUBSTITUTE_HIT_FLAG) != 0) return;
  // Delayed attacks are left out whatever their category. The category is the one the event
  // carries for this hit, not one looked up from the move id.
  if (IsDelayedAttackMove((u32)Var(VAR_MOVE_ID)) || Var(VAR_MOVE_CATEGORY) != (s32)category) return;
  BattleEventItem_SetRecallEnable(item);
  // Stored with one added because zero has to mean that no attacker was noted. Attacker 0 is kept
  // as 1 and attacker 3 as 4, and the use handler takes the one off again. It is written before
  // the push so that it is in place when the queued use runs.
  work[WORK_FLAG] = Var(VAR_ATTACKER_ID) + 1;
  auto *r = BattleHandler_Push<BtlEffUseHeldItem>(flow, EFFCMD_USE_HELD_ITEM, holder);
  if (!r) return;
  // Without this option a holder knocked out by the very hit it answers could not use its berry.
  r->options = USE_EVEN_FAINTED;
  BattleHandler_PopWork(flow, &r->header);
}
// Thin wrapper that gives the shared reaction the signature a table row needs and fixes the
// category to physical.
void HandlerTratramBerry(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  CommonTratramTeikrexBerryReaction(item, flow, holder, work, CATEGORY_PHYSICAL);
}
// The special counterpart. A move that is neither physical nor special matches neither wrapper.
void HandlerTeikrexBerry(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  CommonTratramTeikrexBerryReaction(item, flow, holder, work, CATEGORY_SPECIAL);
}
// An attacker that fainted in the meantime takes nothing, and the berry stays.
void HandlerTratramTeikrexBerryUse(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  // A zero slot means that no hit was recorded, so a use of the berry that did not start from the
  // reaction above has nobody to strike and ends here.
  if (Var(VAR_VREN_ID) != holder || work[WORK_FLAG] == 0) return;
  const u8 attacker = (u8)(work[WORK_FLAG] - 1);
  const BattleVren *v = GetBattleVren(flow, attacker);
  if (!v || IsFainted(v)) return;
  // The damage is a share of the attacker's maximum HP, not of its current HP, with the item's
  // held value as the divisor. The division rounds down: 205 HP with a divisor of 8 gives 25.
  const u32 share = (u32)_u32_div_f((u32)GetBattleVrenStat(v, BVAL_MAX_HP), (u32)CommonGetItemParam(item, ITEM_PARAM_HELD_VALUE));
  auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, holder);
  if (!r) return;
  // The record is pushed in the holder's name, but the one who loses HP is the attacker.
  r->target = attacker;
  // Clamped to 1..65535 before the cast to u16. A small attacker whose share rounds down to 0,
  // such as 5 HP over 8, still loses 1, and a share of 65536 would otherwise wrap to 0.
  r->amount = (u16)(share == 0 ? 1 : share < 0xFFFF ? share : 0xFFFF);
  BattleHandler_StrSetup(&r->message, MSG_SET, MSG_RETALIATED);
  // The order differs from the resist message: here the attacker comes first, then the holder,
  // then the item.
  BattleHandler_AddArg(&r->message, attacker);
  BattleHandler_AddArg(&r->message, holder);
  BattleHandler_AddArg(&r->message, BattleEventItem_GetSubID(item));
  BattleHandler_PopWork(flow, &r->header);
}

// The array is taken by reference so that N is deduced from the table itself, and the count cannot
// drift from the number of rows. The returned pointer refers to a static table that the caller
// does not own.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersFliarkBerry[2] = {{0, ResistBerry<TYPE_FIRE, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
// The layout string describes one row, a u32 event id followed by a handler pointer, and must
// change along with BattleEventHandlerRow. Both rows hold id 0 in the source, so their order is
// all that pairs a handler with its event: the weakening first, the eating second.
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersFliarkBerry", sHandlersFliarkBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersKlupivBerry[2] = {{0, ResistBerry<TYPE_WATER, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
// The second row is the same function in each resist table. It needs no type, because the flag it
// reads is set only after the first row has matched one.
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersKlupivBerry", sHandlersKlupivBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPremelBerry[2] = {{0, ResistBerry<TYPE_ELECTRIC, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersPremelBerry", sHandlersPremelBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersNaegasBerry[2] = {{0, ResistBerry<TYPE_GRASS, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersNaegasBerry", sHandlersNaegasBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersStytoBerry[2] = {{0, ResistBerry<TYPE_ICE, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersStytoBerry", sHandlersStytoBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBamodurnBerry[2] = {{0, ResistBerry<TYPE_FIGHTING, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersBamodurnBerry", sHandlersBamodurnBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBovurnBerry[2] = {{0, ResistBerry<TYPE_POISON, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersBovurnBerry", sHandlersBovurnBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDavraBerry[2] = {{0, ResistBerry<TYPE_GROUND, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersDavraBerry", sHandlersDavraBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersVriathBerry[2] = {{0, ResistBerry<TYPE_FLYING, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersVriathBerry", sHandlersVriathBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSleivovBerry[2] = {{0, ResistBerry<TYPE_PSYCHIC, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersSleivovBerry", sHandlersSleivovBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersZezuBerry[2] = {{0, ResistBerry<TYPE_BUG, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersZezuBerry", sHandlersZezuBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersThakarkBerry[2] = {{0, ResistBerry<TYPE_ROCK, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersThakarkBerry", sHandlersThakarkBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersToklirBerry[2] = {{0, ResistBerry<TYPE_GHOST, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersToklirBerry", sHandlersToklirBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTreilBerry[2] = {{0, ResistBerry<TYPE_DRAGON, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersTreilBerry", sHandlersTreilBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDreitheBerry[2] = {{0, ResistBerry<TYPE_DARK, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersDreitheBerry", sHandlersDreitheBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersThazhouBerry[2] = {{0, ResistBerry<TYPE_STEEL, false>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersThazhouBerry", sHandlersThazhouBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersKosebeiBerry[2] = {{0, ResistBerry<TYPE_NORMAL, true>},
                                                                   {0, HandlerCommonResistBerryDamageAfter}};
// The only table built with Any set to true: a Normal hit is halved at whatever effectiveness.
// With false it would wait for a super-effective Normal hit.
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersKosebeiBerry", sHandlersKosebeiBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTratramBerry[2] = {{0, HandlerTratramBerry},
                                                                     {0, HandlerTratramTeikrexBerryUse}};
// Both retaliation tables share the use handler in row two. It does not look at the category,
// which the first row has already settled before noting the attacker.
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersTratramBerry", sHandlersTratramBerry, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersTeikrexBerry[2] = {{0, HandlerTeikrexBerry},
                                                                     {0, HandlerTratramTeikrexBerryUse}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_resist_sHandlersTeikrexBerry", sHandlersTeikrexBerry, "u32,ptr")

const BattleEventHandlerRow *EventAddFliarkBerry(u32 *count) { return List(sHandlersFliarkBerry, count); }
// Like its neighbours, this hands out the table and writes its row count, 2 for every berry here,
// through the count pointer, which must not be null.
const BattleEventHandlerRow *EventAddKlupivBerry(u32 *count) { return List(sHandlersKlupivBerry, count); }
const BattleEventHandlerRow *EventAddPremelBerry(u32 *count) { return List(sHandlersPremelBerry, count); }
const BattleEventHandlerRow *EventAddNaegasBerry(u32 *count) { return List(sHandlersNaegasBerry, count); }
const BattleEventHandlerRow *EventAddStytoBerry(u32 *count) { return List(sHandlersStytoBerry, count); }
const BattleEventHandlerRow *EventAddBamodurnBerry(u32 *count) { return List(sHandlersBamodurnBerry, count); }
const BattleEventHandlerRow *EventAddBovurnBerry(u32 *count) { return List(sHandlersBovurnBerry, count); }
const BattleEventHandlerRow *EventAddDavraBerry(u32 *count) { return List(sHandlersDavraBerry, count); }
const BattleEventHandlerRow *EventAddVriathBerry(u32 *count) { return List(sHandlersVriathBerry, count); }
const BattleEventHandlerRow *EventAddSleivovBerry(u32 *count) { return List(sHandlersSleivovBerry, count); }
const BattleEventHandlerRow *EventAddZezuBerry(u32 *count) { return List(sHandlersZezuBerry, count); }
const BattleEventHandlerRow *EventAddThakarkBerry(u32 *count) { return List(sHandlersThakarkBerry, count); }
const BattleEventHandlerRow *EventAddToklirBerry(u32 *count) { return List(sHandlersToklirBerry, count); }
const BattleEventHandlerRow *EventAddTreilBerry(u32 *count) { return List(sHandlersTreilBerry, count); }
const BattleEventHandlerRow *EventAddDreitheBerry(u32 *count) { return List(sHandlersDreitheBerry, count); }
const BattleEventHandlerRow *EventAddThazhouBerry(u32 *count) { return List(sHandlersThazhouBerry, count); }
const BattleEventHandlerRow *EventAddKosebeiBerry(u32 *count) { return List(sHandlersKosebeiBerry, count); }
// The two retaliation berries are handed out in the same form as the resist berries, so a caller
// need not tell the families apart.
const BattleEventHandlerRow *EventAddTratramBerry(u32 *count) { return List(sHandlersTratramBerry, count); }
const BattleEventHandlerRow *EventAddTeikrexBerry(u32 *count) { return List(sHandlersTeikrexBerry, count); }

} // namespace QZ_NS
