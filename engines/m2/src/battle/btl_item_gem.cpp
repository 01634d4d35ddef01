// Gems: eaten when their holder uses a damaging move of their type, which
// then hits with half as much power again. Eating the item would remove its
// factor before the power is worked out, so the gem first detaches its
// factor from the holder's item; the event system drops it at the turn's end.
#include "m2/btl_item_gem.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_item_event.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// Spends a gem and boosts the move it was spent on, through three handlers that share one work
// slot of the gem's factor. The decide handler queues the eating and marks the slot due, the power
// handler multiplies the power while it is due, and the end handler marks it spent. They have to
// run in that order within one move. During an estimate the decide handler changes nothing and the
// power handler applies the boost without the mark. Templates give each type its own pair of
// functions, while the end handler is shared.
enum : u32 {
  MSG_STANDARD = 1,
  MSG_GEM = 182,
  // Half as much again on a scale where 4096 stands for 1: 6144 / 4096 = 1.5, so a power of 60
  // counts as 90.
  RATIO_GEM = 6144,
  WORK_STATE = 0,
  // Only GEM_DUE is ever tested. Idle and spent both mean no boost and differ just in telling
  // whether the gem has been used.
  GEM_IDLE = 0, GEM_DUE = 1, GEM_SPENT = 2,
  // Compared directly with VAR_MOVE_TYPE, so these values must match the numbering of the move
  // data.
  TYPE_NORMAL = 0, TYPE_FIGHTING = 1, TYPE_FLYING = 2, TYPE_POISON = 3, TYPE_GROUND = 4, TYPE_ROCK = 5,
  TYPE_BUG = 6, TYPE_GHOST = 7, TYPE_STEEL = 8, TYPE_FIRE = 9, TYPE_WATER = 10, TYPE_GRASS = 11,
  TYPE_ELECTRIC = 12, TYPE_PSYCHIC = 13, TYPE_ICE = 14, TYPE_DRAGON = 15, TYPE_DARK = 16,
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// The handlers also see moves made by other creatures. The holder has to be the attacker, since
// being the target of a matching move must not use up the gem.
bool OwnMoveOfType(u8 holder, u32 type) {
  return Var(VAR_ATTACKER_ID) == holder && Var(VAR_MOVE_TYPE) == (s32)type;
}

// An estimate eats no gem.
void CommonGemDecide(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work, u32 type) {
  const u32 move = (u32)Var(VAR_MOVE_ID);
  // A move of another type, one that does no damage and a pledge move all leave the gem uneaten,
  // with its factor still tied to the item.
  if (!OwnMoveOfType(holder, type) || !QVL_MoveIsDamaging(move) || IsPledgeMove(move)) return;
  // An isolated factor belongs to a gem that has already been decided on, so a second matching
  // move in the same turn does not eat it again.
  if (BattleEventItem_IsIsolated(item) || BtlServerFlow_IsSimulating(flow)) return;
  // Has to come before the consume record is pushed, or eating the item could take this factor
  // away while its handler is still at work.
  BattleEventItem_ConvertToIsolated(item);
  if (auto *r = BattleHandler_Push<BtlEffConsumeItem>(flow, EFFCMD_CONSUME_ITEM, holder)) {
    BattleHandler_StrSetup(&r->message, MSG_STANDARD, MSG_GEM);
    // The item number comes from the factor and not from the holder, whose item is on its way out
    // at this point.
    BattleHandler_AddArg(&r->message, BattleEventItem_GetSubID(item));
    BattleHandler_AddArg(&r->message, move);
    // The message and its arguments must be complete before this call, and the record must not be
    // touched after it.
    BattleHandler_PopWork(flow, &r->header);
  }
  // CommonGemPower looks for this mark when the move's power is worked out. The slot belongs to
  // the factor, which is why the factor has to outlive the item.
  work[WORK_STATE] = GEM_DUE;
}
// The estimate counts the gem all the same.
void CommonGemPower(BtlServerFlow *flow, u8 holder, const s32 *work, u32 type) {
  if (OwnMoveOfType(holder, type) && (work[WORK_STATE] == (s32)GEM_DUE || BtlServerFlow_IsSimulating(flow)))
    BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_GEM);
}
// A handler row holds a plain function pointer with no room for a type, so the type is fixed at
// compile time and each gem gets its own function.
template <u32 Type> void GemDecide(BattleEventItem *item, BtlServerFlow *flow, u8 holder, s32 *work) {
  CommonGemDecide(item, flow, holder, work, Type);
}
template <u32 Type> void GemPower(BattleEventItem *, BtlServerFlow *flow, u8 holder, s32 *work) {
  CommonGemPower(flow, holder, work, Type);
}
// A later move in the same turn gets no boost.
void HandlerGemEnd(BattleEventItem *, BtlServerFlow *, u8 holder, s32 *work) {
  // The attacker test keeps the mark when another creature's move ends. No type test is needed,
  // because the slot becomes due only for a move of the gem's type.
  if (Var(VAR_ATTACKER_ID) == holder && work[WORK_STATE] == (s32)GEM_DUE) work[WORK_STATE] = GEM_SPENT;
}

// The count is taken from the array's own size, so it cannot disagree with the rows. The arrays
// are static, so the returned pointer stays valid for as long as a factor uses it.
template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersFireGem[3] = {
    {0, GemDecide<TYPE_FIRE>}, {0, GemPower<TYPE_FIRE>}, {0, HandlerGemEnd}};
// Each gem's rows stand in the order decide, power, end. The event ids are zero in the source and
// are matched to the rows by position, so swapping two functions would run them on each other's
// events.
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersFireGem", sHandlersFireGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersWaterGem[3] = {
    {0, GemDecide<TYPE_WATER>}, {0, GemPower<TYPE_WATER>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersWaterGem", sHandlersWaterGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersElectricGem[3] = {
    {0, GemDecide<TYPE_ELECTRIC>}, {0, GemPower<TYPE_ELECTRIC>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersElectricGem", sHandlersElectricGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersGrassGem[3] = {
    {0, GemDecide<TYPE_GRASS>}, {0, GemPower<TYPE_GRASS>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersGrassGem", sHandlersGrassGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersIceGem[3] = {
    {0, GemDecide<TYPE_ICE>}, {0, GemPower<TYPE_ICE>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersIceGem", sHandlersIceGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFightingGem[3] = {
    {0, GemDecide<TYPE_FIGHTING>}, {0, GemPower<TYPE_FIGHTING>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersFightingGem", sHandlersFightingGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPoisonGem[3] = {
    {0, GemDecide<TYPE_POISON>}, {0, GemPower<TYPE_POISON>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersPoisonGem", sHandlersPoisonGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersGroundGem[3] = {
    {0, GemDecide<TYPE_GROUND>}, {0, GemPower<TYPE_GROUND>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersGroundGem", sHandlersGroundGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFlyingGem[3] = {
    {0, GemDecide<TYPE_FLYING>}, {0, GemPower<TYPE_FLYING>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersFlyingGem", sHandlersFlyingGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersPsychicGem[3] = {
    {0, GemDecide<TYPE_PSYCHIC>}, {0, GemPower<TYPE_PSYCHIC>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersPsychicGem", sHandlersPsychicGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersBugGem[3] = {
    {0, GemDecide<TYPE_BUG>}, {0, GemPower<TYPE_BUG>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersBugGem", sHandlersBugGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRockGem[3] = {
    {0, GemDecide<TYPE_ROCK>}, {0, GemPower<TYPE_ROCK>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersRockGem", sHandlersRockGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersGhostGem[3] = {
    {0, GemDecide<TYPE_GHOST>}, {0, GemPower<TYPE_GHOST>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersGhostGem", sHandlersGhostGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDragonGem[3] = {
    {0, GemDecide<TYPE_DRAGON>}, {0, GemPower<TYPE_DRAGON>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersDragonGem", sHandlersDragonGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDarkGem[3] = {
    {0, GemDecide<TYPE_DARK>}, {0, GemPower<TYPE_DARK>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersDarkGem", sHandlersDarkGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSteelGem[3] = {
    {0, GemDecide<TYPE_STEEL>}, {0, GemPower<TYPE_STEEL>}, {0, HandlerGemEnd}};
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersSteelGem", sHandlersSteelGem, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersNormalGem[3] = {
    {0, GemDecide<TYPE_NORMAL>}, {0, GemPower<TYPE_NORMAL>}, {0, HandlerGemEnd}};
// Normal is type 0, a real type like the others, so 0 cannot serve here as a value for no type.
QZ_ASSET(QZ_GAME_CODE, "btl_item_gem_sHandlersNormalGem", sHandlersNormalGem, "u32,ptr")

const BattleEventHandlerRow *EventAddFireGem(u32 *count) { return List(sHandlersFireGem, count); }
// These functions are the entries that sItemEventAddTable names for the gems.
// ItemEvent_AddItemCore calls the one in the item's row and registers the three handlers as a
// single factor, which is how they come to share a work slot.
const BattleEventHandlerRow *EventAddWaterGem(u32 *count) { return List(sHandlersWaterGem, count); }
const BattleEventHandlerRow *EventAddElectricGem(u32 *count) { return List(sHandlersElectricGem, count); }
const BattleEventHandlerRow *EventAddGrassGem(u32 *count) { return List(sHandlersGrassGem, count); }
const BattleEventHandlerRow *EventAddIceGem(u32 *count) { return List(sHandlersIceGem, count); }
const BattleEventHandlerRow *EventAddFightingGem(u32 *count) { return List(sHandlersFightingGem, count); }
const BattleEventHandlerRow *EventAddPoisonGem(u32 *count) { return List(sHandlersPoisonGem, count); }
const BattleEventHandlerRow *EventAddGroundGem(u32 *count) { return List(sHandlersGroundGem, count); }
const BattleEventHandlerRow *EventAddFlyingGem(u32 *count) { return List(sHandlersFlyingGem, count); }
const BattleEventHandlerRow *EventAddPsychicGem(u32 *count) { return List(sHandlersPsychicGem, count); }
const BattleEventHandlerRow *EventAddBugGem(u32 *count) { return List(sHandlersBugGem, count); }
const BattleEventHandlerRow *EventAddRockGem(u32 *count) { return List(sHandlersRockGem, count); }
const BattleEventHandlerRow *EventAddGhostGem(u32 *count) { return List(sHandlersGhostGem, count); }
const BattleEventHandlerRow *EventAddDragonGem(u32 *count) { return List(sHandlersDragonGem, count); }
const BattleEventHandlerRow *EventAddDarkGem(u32 *count) { return List(sHandlersDarkGem, count); }
const BattleEventHandlerRow *EventAddSteelGem(u32 *count) { return List(sHandlersSteelGem, count); }
const BattleEventHandlerRow *EventAddNormalGem(u32 *count) { return List(sHandlersNormalGem, count); }

} // namespace QZ_NS
