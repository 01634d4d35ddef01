// Stat modifier items: the species items that double a stat, the dew, the
// evolution guard, the items that halve speed or weight, the ball that
// grounds its holder, and the three choice items, whose boost comes with a
// lock on the move last used. None is ever eaten.
#include "m2/btl_item_stat.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Ratios are fixed point with 4096 as one: 8192 is 2.0, 6144 is 1.5 and 2048 is 0.5. The species
// and move numbers are compared directly with what the battle reports, so they must match the
// game's own ids.
enum : u32 {
  RATIO_DOUBLE = 8192,
  RATIO_ONE_HALF = 6144,
  RATIO_HALF = 2048,
  CATEGORY_PHYSICAL = 1,
  CATEGORY_SPECIAL = 2,
  // A wildcard for MoveIs alone. HitIs compares it like any other value, so there it would match
  // only a category of 0.
  CATEGORY_ANY = 0,
  MOVE_STRUGGLE = 165,
  OVERWRITE_REPLACE = 2,
  // Some items serve two species and have a second constant for it, while the tooth and the scale
  // share one species, and so do the two powders.
  SPECIES_LIGHT_BALL = 25, SPECIES_CLUB = 104, SPECIES_CLUB_2 = 105, SPECIES_DEEP_SEA = 366, SPECIES_POWDER = 132,
  SPECIES_DEW = 380, SPECIES_DEW_2 = 381,
};

// Returns a signed value, hence the casts to s32 where an unsigned constant is compared with it.
s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

u16 Species(BtlServerFlow *flow, u8 holder) { return GetBattleVrenSpecies(GetBattleVren(flow, holder)); }
// A missing creature counts as not eligible, so the caller's boost is left out instead of being
// granted by default.
bool Untransformed(BtlServerFlow *flow, u8 holder) {
  const BattleVren *v = GetBattleVren(flow, holder);
  return v && !TransformCheck(v);
}
// The attacking stat's events read the category from the move data, the
// defending stat's from the event.
bool MoveIs(u32 category) { return category == CATEGORY_ANY || QVL_MoveGetCategory((u32)Var(VAR_MOVE_ID)) == category; }
// Reads the category of the hit in progress, so it is meaningful only in handlers bound to an
// event that sets VAR_MOVE_CATEGORY.
bool HitIs(u32 category) { return Var(VAR_MOVE_CATEGORY) == (s32)category; }
// Multiplies the running ratio and does not overwrite it, so boosts from several sources combine:
// 4096 scaled by 6144 gives 6144, and scaled by 6144 again gives 9216, or 2.25.
void Scale(s32 ratio) { BattleEventVar_MulValue(VAR_RATIO, ratio); }

// No category is tested, so physical and special attacks are doubled alike, unlike with the club
// and the tooth.
void HandlerLightBall(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_ATTACKER_ID) == holder && Species(flow, holder) == SPECIES_LIGHT_BALL) Scale(RATIO_DOUBLE);
}
// Thrown at a creature: paralyses it on behalf of the thrower.
void HandlerLightBallUseTemp(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  // Here the holder argument is the creature that was struck, and the thrower is found in
  // VAR_ATTACKER_ID.
  if (Var(VAR_VREN_ID) != holder) return;
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, (u32)Var(VAR_ATTACKER_ID));
  if (!r) return;
  r->condition = COND_PARALYSIS;
  // The condition's kind and its parameter are separate fields. The parameter comes from the
  // shared helper, so this paralysis is set up like any ordinary status condition.
  r->value = BtlCalc_MakeStatusCondition(COND_PARALYSIS);
  // The record was pushed under the thrower's id, so the creature to be paralysed has to be named
  // here.
  r->target = holder;
  BattleHandler_PopWork(flow, &r->header);
}
// Both species of the pair qualify, and the category comes from the move's own data through
// MoveIs. A special move by the right species gets nothing.
void HandlerThickClub(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  const u16 s = Species(flow, holder);
  if (Var(VAR_ATTACKER_ID) == holder && (s == SPECIES_CLUB || s == SPECIES_CLUB_2) && MoveIs(CATEGORY_PHYSICAL))
    Scale(RATIO_DOUBLE);
}
// The attacking half of a pair with the scale below: same species and same category, but it acts
// when the holder is the attacker.
void HandlerDeepSeaTooth(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_ATTACKER_ID) == holder && Species(flow, holder) == SPECIES_DEEP_SEA && MoveIs(CATEGORY_SPECIAL))
    Scale(RATIO_DOUBLE);
}
// Acts when the holder is the defender and takes the category from the event through HitIs, not
// from the move id as the tooth does.
void HandlerDeepSeaScale(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_DEFENDER_ID) == holder && Species(flow, holder) == SPECIES_DEEP_SEA && HitIs(CATEGORY_SPECIAL))
    Scale(RATIO_DOUBLE);
}
// A creature transformed into the species has only its looks.
void HandlerMetalPowder(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_DEFENDER_ID) == holder && Species(flow, holder) == SPECIES_POWDER && Untransformed(flow, holder) &&
      HitIs(CATEGORY_PHYSICAL))
    Scale(RATIO_DOUBLE);
}
// Its event concerns one creature and not a hit, so it tests VAR_VREN_ID and has no category to
// check. The species and transformation rules are those of the metal powder.
void HandlerQuickPowder(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_VREN_ID) == holder && Species(flow, holder) == SPECIES_POWDER && Untransformed(flow, holder))
    Scale(RATIO_DOUBLE);
}
// Shared by both dew handlers so that attack and defence cannot come to disagree about which
// species qualify.
bool DewSpecies(BtlServerFlow *flow, u8 holder) {
  const u16 s = Species(flow, holder);
  return s == SPECIES_DEW || s == SPECIES_DEW_2;
}
// Although this is the attacker's side, it reads the category with HitIs, unlike the club and the
// tooth. It therefore has to stay bound to an event that carries VAR_MOVE_CATEGORY.
void HandlerSoulDewAttacker(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_ATTACKER_ID) == holder && DewSpecies(flow, holder) && HitIs(CATEGORY_SPECIAL)) Scale(RATIO_ONE_HALF);
}
// Mirror of the attacker's handler. The test on the defender's id keeps the two apart, so a holder
// gains from one of them according to its role in the hit.
void HandlerSoulDewDefender(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_DEFENDER_ID) == holder && DewSpecies(flow, holder) && HitIs(CATEGORY_SPECIAL)) Scale(RATIO_ONE_HALF);
}

// The category is a template argument so that the band and the specs each get a plain function
// pointer for their row. No species is tested: any holder gets the 1.5.
template <u32 Category> void ChoicePower(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *) {
  if (Var(VAR_ATTACKER_ID) == holder && MoveIs(Category)) Scale(RATIO_ONE_HALF);
}
// Each move used re-locks the holder to that move; Struggle locks nothing.
void HandlerChoiceItemCommonMoveLock(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  const s32 move = Var(VAR_MOVE_ID);
  // Struggle is what a creature falls back on when it has no usable move, so it must not become
  // the move the holder is tied to.
  if (Var(VAR_ATTACKER_ID) != holder || move == (s32)MOVE_STRUGGLE) return;
  auto *r = BattleHandler_Push<BtlEffAddCondition>(flow, EFFCMD_ADD_CONDITION, holder);
  if (!r) return;
  r->condition = COND_CHOICE_LOCK;
  // The move id travels inside the condition's parameter, which is how the lock knows the move it
  // allows. It is made permanent so that no turn count ends it; HandlerChoiceItemCommonItemChange
  // removes it.
  r->value = MakeConditionParamPermanent((u32)move);
  r->target = holder;
  // The holder may already carry a lock from an earlier move. Replace mode lets the new one take
  // its place, so the lock follows the move last used.
  r->overwriteMode = OVERWRITE_REPLACE;
  BattleHandler_PopWork(flow, &r->header);
}
// Losing the item ends the lock without a word.
void HandlerChoiceItemCommonItemChange(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_VREN_ID) != holder) return;
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, holder);
  if (!r) return;
  r->code = COND_CHOICE_LOCK;
  // The cure takes a list of creatures, and count must agree with the number of ids filled in,
  // here just the holder.
  r->ids[0] = holder;
  r->count = 1;
  // Takes charge of the message for this cure, and as none is set up in the record, the lock ends
  // in silence.
  r->ownMessage = 1;
  BattleHandler_PopWork(flow, &r->header);
}

// Whether the holder qualifies is left entirely to CheckEvolution. The hit's category is not
// looked at, so physical and special hits are treated alike.
void HandlerBybagrum(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *) {
  if (Var(VAR_DEFENDER_ID) == holder && CheckEvolution(flow, holder)) Scale(RATIO_ONE_HALF);
}

// Scales whatever quantity the bound event is working out for the holder. Nothing in it is
// specific to speed, which lets the same template serve for weight further down.
template <s32 Ratio> void OwnSpeed(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *) {
  if (Var(VAR_VREN_ID) == holder) Scale(Ratio);
}

// Grounded whatever else holds it up.
void HandlerIronBallCheckFly(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *) {
  // This is a flag and not a ratio, so it is rewritten to 1 instead of being scaled. For creatures
  // other than the holder the result of the check stays as it was.
  if (Var(VAR_VREN_ID) == holder) BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1);
}

// Deduces the row count from the array, which matters here because the tables hold one, two or
// three rows.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersLightBall[2] = {{0, HandlerLightBall}, {0, HandlerLightBallUseTemp}};
// The string gives the row layout, an event id and then a handler pointer. With both ids 0 in the
// source, the row order alone ties each handler to its event, so rows must not be swapped.
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersLightBall", sHandlersLightBall, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersThickClub[1] = {{0, HandlerThickClub}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersThickClub", sHandlersThickClub, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDeepSeaTooth[1] = {{0, HandlerDeepSeaTooth}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersDeepSeaTooth", sHandlersDeepSeaTooth, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDeepSeaScale[1] = {{0, HandlerDeepSeaScale}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersDeepSeaScale", sHandlersDeepSeaScale, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMetalPowder[1] = {{0, HandlerMetalPowder}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersMetalPowder", sHandlersMetalPowder, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersQuickPowder[1] = {{0, HandlerQuickPowder}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersQuickPowder", sHandlersQuickPowder, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSoulDew[2] = {{0, HandlerSoulDewAttacker}, {0, HandlerSoulDewDefender}};
// The attacker's row comes first and the defender's second. Both apply the same 1.5, so only the
// id tests inside the handlers separate the roles.
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersSoulDew", sHandlersSoulDew, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersChoiceBand[3] = {{0, HandlerChoiceItemCommonMoveLock}, {0, HandlerChoiceItemCommonItemChange}, {0, ChoicePower<CATEGORY_PHYSICAL>}};
// The three choice tables begin with the same two rows, which set and lift the lock. Only the
// third row, the boost, differs between them.
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersChoiceBand", sHandlersChoiceBand, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersChoiceSpecs[3] = {{0, HandlerChoiceItemCommonMoveLock}, {0, HandlerChoiceItemCommonItemChange}, {0, ChoicePower<CATEGORY_SPECIAL>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersChoiceSpecs", sHandlersChoiceSpecs, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersChoiceScarf[3] = {{0, HandlerChoiceItemCommonMoveLock}, {0, HandlerChoiceItemCommonItemChange}, {0, OwnSpeed<RATIO_ONE_HALF>}};
// The scarf's boost is on the holder's own speed, so it goes through OwnSpeed and not ChoicePower,
// with the same ratio of 6144.
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersChoiceScarf", sHandlersChoiceScarf, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBybagrum[1] = {{0, HandlerBybagrum}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersBybagrum", sHandlersBybagrum, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersMachoBrace[1] = {{0, OwnSpeed<RATIO_HALF>}};
// The brace and the six power items after it all use this one handler instance, yet each has a
// table and an asset name of its own, so each gets its event id separately.
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersMachoBrace", sHandlersMachoBrace, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPowerBracer[1] = {{0, OwnSpeed<RATIO_HALF>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersPowerBracer", sHandlersPowerBracer, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPowerBelt[1] = {{0, OwnSpeed<RATIO_HALF>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersPowerBelt", sHandlersPowerBelt, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPowerLens[1] = {{0, OwnSpeed<RATIO_HALF>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersPowerLens", sHandlersPowerLens, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPowerBand[1] = {{0, OwnSpeed<RATIO_HALF>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersPowerBand", sHandlersPowerBand, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPowerAnklet[1] = {{0, OwnSpeed<RATIO_HALF>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersPowerAnklet", sHandlersPowerAnklet, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPowerWeight[1] = {{0, OwnSpeed<RATIO_HALF>}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersPowerWeight", sHandlersPowerWeight, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersIronBall[2] = {{0, OwnSpeed<RATIO_HALF>}, {0, HandlerIronBallCheckFly}};
// Two independent effects: the first row halves the holder's speed and the second answers the
// check for being airborne.
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersIronBall", sHandlersIronBall, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFloatStone[1] = {{0, OwnSpeed<RATIO_HALF>}};
// The same function as in the speed items above, but used for weight. The event id bound to the
// row decides which quantity is halved, since the handler only scales VAR_RATIO.
QZ_ASSET(QZ_GAME_CODE, "btl_item_stat_sHandlersFloatStone", sHandlersFloatStone, "u32,ptr")

const BattleEventHandlerRow *EventAddLightBall(u32 *count) { return List(sHandlersLightBall, count); }
// Each accessor returns its own static table and stores the row count through the pointer, so the
// caller must pass a valid one. The count varies: 1 here, 2 for the dew, 3 for the choice items.
const BattleEventHandlerRow *EventAddThickClub(u32 *count) { return List(sHandlersThickClub, count); }
const BattleEventHandlerRow *EventAddDeepSeaTooth(u32 *count) { return List(sHandlersDeepSeaTooth, count); }
const BattleEventHandlerRow *EventAddDeepSeaScale(u32 *count) { return List(sHandlersDeepSeaScale, count); }
const BattleEventHandlerRow *EventAddMetalPowder(u32 *count) { return List(sHandlersMetalPowder, count); }
const BattleEventHandlerRow *EventAddQuickPowder(u32 *count) { return List(sHandlersQuickPowder, count); }
const BattleEventHandlerRow *EventAddSoulDew(u32 *count) { return List(sHandlersSoulDew, count); }
const BattleEventHandlerRow *EventAddChoiceBand(u32 *count) { return List(sHandlersChoiceBand, count); }
const BattleEventHandlerRow *EventAddChoiceSpecs(u32 *count) { return List(sHandlersChoiceSpecs, count); }
const BattleEventHandlerRow *EventAddChoiceScarf(u32 *count) { return List(sHandlersChoiceScarf, count); }
const BattleEventHandlerRow *EventAddBybagrum(u32 *count) { return List(sHandlersBybagrum, count); }
const BattleEventHandlerRow *EventAddMachoBrace(u32 *count) { return List(sHandlersMachoBrace, count); }
const BattleEventHandlerRow *EventAddPowerBracer(u32 *count) { return List(sHandlersPowerBracer, count); }
const BattleEventHandlerRow *EventAddPowerBelt(u32 *count) { return List(sHandlersPowerBelt, count); }
const BattleEventHandlerRow *EventAddPowerLens(u32 *count) { return List(sHandlersPowerLens, count); }
const BattleEventHandlerRow *EventAddPowerBand(u32 *count) { return List(sHandlersPowerBand, count); }
const BattleEventHandlerRow *EventAddPowerAnklet(u32 *count) { return List(sHandlersPowerAnklet, count); }
const BattleEventHandlerRow *EventAddPowerWeight(u32 *count) { return List(sHandlersPowerWeight, count); }
const BattleEventHandlerRow *EventAddIronBall(u32 *count) { return List(sHandlersIronBall, count); }
const BattleEventHandlerRow *EventAddFloatStone(u32 *count) { return List(sHandlersFloatStone, count); }

} // namespace QZ_NS
