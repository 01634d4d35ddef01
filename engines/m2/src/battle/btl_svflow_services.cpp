// The flow's services to its handlers: readings that change nothing unless
// their name says so, and the few small actions handlers may take.

#include "m2/btl_svflow_services.h"

#include <cstddef>

#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/evolution.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// BtlServerFlow_GetHandlerWork ignores the size it is asked for, so the area's size is secured
// here, at compile time.
static_assert(sizeof(BtlServerFlow::handlerWork) >= BTL_HANDLER_SCRATCH, "the handlers' scratch area");
// Handlers lay their own record types over this area. An offset that is a multiple of 8 keeps
// 8-byte members aligned, provided the flow object itself is.
static_assert(offsetof(BtlServerFlow, handlerWork) % 8 == 0, "the handlers' scratch area is aligned");

namespace {
enum : u32 {
  ABILITY_KLUTZ = 103,
  FIELD_MAGIC_ROOM = 7,
  ACTION_KIND_ROTATION = 6,
  EVO_ENTRY_FIELDS = 3,
};

u32 ClientOf(u32 id) { return VrenIDToClientID(id); }

// Returns null for a fainted creature as well as for an unknown id, so one test covers both.
BattleVren *Live(BtlServerFlow *flow, u32 id) {
  BattleVren *v = GetBattleVren(flow, id);
  return v && !IsFainted(v) ? v : nullptr;
}

// The creatures standing in front of the client's party, in slot order.
u32 FrontOfClient(BtlServerFlow *flow, u32 client) {
  // A client that does not exist has no front slots, so loops over this count simply skip it.
  return DoesClientExist(flow->mainModule, client) ? GetClientPosCount(flow->mainModule, client) : 0;
}
} // namespace

// ---------------------------------------------------------------- creatures, positions and parties

BattleVren *GetBattleVren(BtlServerFlow *flow, u32 id) {
  return id < BTL_VRENS ? GetVoskParam(flow->voskCon, id) : nullptr;
}

// Gives a position only if it is active in this battle; BtlServerFlow_GetPosOfVren returns the
// table's value without that test. The id is checked before it is narrowed to a byte, since 256
// would otherwise turn into 0 and answer for creature 0.
u32 BtlServerFlow_GetVrenBattlePos(BtlServerFlow *flow, u32 id) {
  if (id >= BTL_VRENS) return BTL_POS_NONE;
  const u32 pos = GetBattlePos(&flow->posTable, (u8)id);
  return pos < BTL_POSITIONS && IsActivePos(flow->mainModule, pos) ? pos : (u32)BTL_POS_NONE;
}

u32 BtlServerFlow_GetPosOfVren(BtlServerFlow *flow, u32 id) {
  return id < BTL_VRENS ? flow->posTable.posOfVren[id] : (u32)BTL_POS_NONE;
}

// Reads the table entry directly, whereas BtlServerFlow_PosToVrenID goes through GetExistVoskID.
u8 BtlServerFlow_GetVrenIDAtPos(BtlServerFlow *flow, u32 pos) {
  return pos < BTL_POSITIONS ? flow->posTable.entries[pos].id : (u8)BTL_VREN_NONE;
}

u8 BtlServerFlow_PosToVrenID(BtlServerFlow *flow, u32 pos) {
  return pos < BTL_POSITIONS ? GetExistVoskID(&flow->posTable, pos) : (u8)BTL_VREN_NONE;
}

BOOL BtlServerFlow_IsVrenInBattle(BtlServerFlow *flow, u32 id) {
  return id < BTL_VRENS && DoesBattleVrenExist(&flow->posTable, (u8)id);
}

// Walks every client's front slots rather than the position table, so ids come out ordered by
// client and then by slot. Fainted creatures and allies of the given id are left out. The caller's
// array needs room for BTL_POSITIONS ids; more than that are dropped.
u32 BtlServerFlow_GetOpposingVrenIDs(BtlServerFlow *flow, u32 id, u8 *out) {
  u32 n = 0;
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    const u32 front = FrontOfClient(flow, c);
    for (u32 slot = 0; slot < front; slot++) {
      BattleVren *v = GetClientVrenData(flow->voskCon, c, slot);
      if (!v || IsFainted(v) || IsAllyVrenID(id, GetVrenID(v))) continue;
      if (n < BTL_POSITIONS) out[n++] = GetVrenID(v);
    }
  }
  return n;
}

// Counts the living creatures at the positions that posCode expands to, not a whole party. Their
// ids are packed at the front of out, so an index there is not a position, and out needs room for
// BTL_POSITIONS entries.
u32 HandlerGetAlivePartyCount(BtlServerFlow *flow, u32 posCode, u8 *out) {
  u8 positions[BTL_POSITIONS];
  const u32 count = ExpandPosFlags(flow->mainModule, (u16)posCode, positions);
  u32 n = 0;
  for (u32 i = 0; i < count && i < BTL_POSITIONS; i++) {
    const u8 id = BtlServerFlow_PosToVrenID(flow, positions[i]);
    if (Live(flow, id)) out[n++] = id;
  }
  return n;
}

BattleParty *BtlServerFlow_GetVrenParty(BtlServerFlow *flow, u32 id) {
  return id < BTL_VRENS ? GetPartyData(flow->voskCon, ClientOf(id)) : nullptr;
}

BattleParty *BtlServerFlow_GetAllyParty(BtlServerFlow *flow, u32 id) {
  if (id >= BTL_VRENS) return nullptr;
  const u32 ally = GetAllyClientID(flow->mainModule, ClientOf(id));
  // The range test comes first, so a client without an ally never reaches the party lookup with a
  // bad number.
  return ally < BTL_CLIENTS && DoesClientExist(flow->mainModule, ally) ? GetPartyData(flow->voskCon, ally) : nullptr;
}

u32 BtlServerFlow_GetAllyClientID(BtlServerFlow *flow, u32 client) { return GetAllyClientID(flow->mainModule, client); }

u32 BtlServerFlow_GetClientCoverPosCount(BtlServerFlow *flow, u32 id) {
  return id < BTL_VRENS ? FrontOfClient(flow, ClientOf(id)) : 0;
}

u32 BtlServerFlow_GetClientFrontSlotCount(BtlServerFlow *flow, u32 id) {
  // A rotation battle always counts three front slots, whatever the number of positions the client
  // covers. BtlServerFlow_HasReserveVren depends on this to keep rotating members out of the
  // reserve.
  if (BtlServerFlow_GetBattleStyle(flow) == BTL_STYLE_ROTATION) return 3;
  return BtlServerFlow_GetClientCoverPosCount(flow, id);
}

BOOL BtlServerFlow_HasReserveVren(BtlServerFlow *flow, u32 id) {
  BattleParty *party = BtlServerFlow_GetVrenParty(flow, id);
  // Counting starts after the front slots: in a rotation battle it begins at party index 3, so
  // members 0 to 2 are not taken for reserves.
  return party && BattleParty_CountAliveFrom(party, BtlServerFlow_GetClientFrontSlotCount(flow, id)) != 0;
}

u32 BtlServerFlow_GetFrontPosCount(BtlServerFlow *flow) { return GetActivePosCount(flow->mainModule); }

u32 BtlServerFlow_GetMoveTargetPos(BtlServerFlow *flow, u32 id, u16 move) {
  BattleVren *v = GetBattleVren(flow, id);
  return v ? DecideMoveTargetAuto(flow->mainModule, flow->voskCon, v, move) : (u32)BTL_POS_NONE;
}

// FALSE is also the answer when either id is unknown, so it does not prove that the target can be
// reached.
BOOL BtlServerFlow_IsTargetOutOfRange(BtlServerFlow *flow, u32 userId, u32 targetId, u16 move) {
  BattleVren *user = GetBattleVren(flow, userId), *target = GetBattleVren(flow, targetId);
  return user && target && IsTargetOutOfRange(flow, user, target, move);
}

// ---------------------------------------------------------------- actions, turn and records

BOOL BtlServerFlow_GetPendingAction(BtlServerFlow *flow, u32 id, u32 *action) {
  // Returns the first matching entry in action order without looking at its done mark. When
  // nothing matches, the caller's action is left untouched.
  for (u32 i = 0; i < flow->actionCount && i < BTL_ACTION_MAX + 1; i++) {
    const BtlFlowActionEntry &e = flow->actionOrder[i];
    // The low four bits of an action hold its kind. An action of 0x26 gives 6 and is passed over
    // as a rotation, so the search goes on to the creature's other action.
    if (!e.creature || GetVrenID(e.creature) != id || (e.action & 0xF) == ACTION_KIND_ROTATION) continue;
    *action = e.action;
    return TRUE;
  }
  return FALSE;
}

// The creature's own entries are ignored, and every other one must be done. Entries without a
// creature still count, and an empty list gives TRUE.
BOOL BtlServerFlow_IsLastToAct(BtlServerFlow *flow, u32 id) {
  for (u32 i = 0; i < flow->actionCount && i < BTL_ACTION_MAX + 1; i++) {
    const BtlFlowActionEntry &e = flow->actionOrder[i];
    if (e.creature && GetVrenID(e.creature) == id) continue;
    if (!e.done) return FALSE;
  }
  return TRUE;
}

u16 BtlServerFlow_GetLastUsedMove(BtlServerFlow *flow) { return flow->lastMoveUsed; }
// This and the faint record below are handed out by address, so a write through the pointer
// changes the flow's own state.
BtlMoveRec *BtlServerFlow_GetMoveRec(BtlServerFlow *flow) { return &flow->moveRec; }
BtlFaintRec *BtlServerFlow_GetFaintRec(BtlServerFlow *flow) { return &flow->faintRec; }

// One area for every handler call; the size asked is not needed, since each
// record type laid there is checked against the area when it is compiled.
void *BtlServerFlow_GetHandlerWork(BtlServerFlow *flow, u32) { return flow->handlerWork; }

u32 BtlServerFlow_GetNextSerial(BtlServerFlow *flow) { return BtlServerFlow_NextSerial(flow); }
BOOL BtlServerFlow_CheckMatchup(BtlServerFlow *flow) { return ServerControl_CheckMatchup(flow); }
s32 BtlServerFlow_GetScriptedRulesOutcome(BtlServerFlow *flow) { return flow->scriptedOutcome; }

// The counters: player immune, super effective, not very effective, then
// the foe's three in the same order.
u32 BtlServerFlow_GetPlayerImmuneHitCount(BtlServerFlow *flow) { return flow->effectivenessCounts[0]; }
u32 BtlServerFlow_GetPlayerSuperEffectiveHitCount(BtlServerFlow *flow) { return flow->effectivenessCounts[1]; }
u32 BtlServerFlow_GetPlayerNotVeryEffectiveHitCount(BtlServerFlow *flow) { return flow->effectivenessCounts[2]; }
u32 BtlServerFlow_GetFoeImmuneHitCount(BtlServerFlow *flow) { return flow->effectivenessCounts[3]; }
// Index 5 and not 4: the foe's super effective count lies between the two foe counts read here.
u32 BtlServerFlow_GetFoeNotVeryEffectiveHitCount(BtlServerFlow *flow) { return flow->effectivenessCounts[5]; }

u32 BtlServerFlow_GetBattleStyle(BtlServerFlow *flow) { return BtlSetup_GetBattleStyle(flow->mainModule); }
u32 BtlServerFlow_GetBattleType(BtlServerFlow *flow) { return BtlSetup_GetBattleType(flow->mainModule); }
u32 GetBattleTerrain(BtlServerFlow *flow) {
  const BtlFieldStatus *field = GetFieldEffectData(flow->mainModule);
  // With no field data the result is 0, which callers cannot tell from a ground value of 0.
  return field ? field->ground : 0;
}
BOOL BtlServerFlow_CheckDebugFlag(BtlServerFlow *, u32) { return FALSE; }

// ---------------------------------------------------------------- state of creatures and the field

u32 BtlServerFlow_CalcSpeed(BtlServerFlow *flow, BattleVren *creature, BOOL withRandom) {
  return ServerEvent_CalculateSpeed(flow, creature, withRandom);
}

// Only strictly higher speeds count, so ties do not. The creature's own speed is worked out once
// and compared with each living creature on the field; with withRandom set, two calls may
// therefore disagree.
u32 BtlServerFlow_CountFasterVrens(BtlServerFlow *flow, BattleVren *creature, BOOL withRandom) {
  const u32 own = BtlServerFlow_CalcSpeed(flow, creature, withRandom);
  u32 n = 0;
  for (u32 pos = 0; pos < BTL_POSITIONS; pos++) {
    BattleVren *v = Live(flow, BtlServerFlow_PosToVrenID(flow, pos));
    if (v && v != creature && BtlServerFlow_CalcSpeed(flow, v, withRandom) > own) n++;
  }
  return n;
}

BOOL BtlServerFlow_IsFloating(BtlServerFlow *flow, u32 id) {
  BattleVren *v = GetBattleVren(flow, id);
  return v && ServerControl_CheckFloating(flow, v, TRUE);
}

// Asks only whether something prevents the use: the ability, the embargo condition or the field
// effect. It does not check that an item is held.
BOOL BtlServerFlow_CanUseHeldItem(BtlServerFlow *flow, u32 id) {
  BattleVren *v = GetBattleVren(flow, id);
  if (!v) return FALSE;
  if ((u32)GetBattleVrenStat(v, BVAL_ABILITY) == ABILITY_KLUTZ) return FALSE;
  if (CheckCondition(v, COND_EMBARGO)) return FALSE;
  return !IsFieldEffectActive(FIELD_MAGIC_ROOM);
}

u32 GetWeather(BtlServerFlow *flow) { return ServerEvent_GetWeather(flow); }

BOOL BtlServerFlow_IsSideEffectSet(BtlServerFlow *, u32 side, u32 effect) { return IsSideEffectSet(side, effect); }

u32 BtlServerFlow_GetSideEffectLayers(BtlServerFlow *, u32 pos, u32 effect) {
  // The side is derived from the position, so the range check has to come before GetPosSide.
  return pos < BTL_POSITIONS ? GetSideEffectLayers(GetPosSide(pos), effect) : 0;
}

// The callee takes the effect first and the position second, the reverse of this function. Both
// are plain numbers, so the compiler would not notice a swap.
BOOL BtlServerFlow_IsPosEffectFree(BtlServerFlow *, u32 pos, u32 effect) { return IsPosEffectFree(effect, pos); }

BOOL BtlServerFlow_IsSemiInvuln(BtlServerFlow *flow, u32 id) {
  BattleVren *v = GetBattleVren(flow, id);
  return v && BattleVren_GetSemiInvulnFlag(v) != BTL_SEMI_INVULN_NONE;
}

// True only for the holder. The held creature carries the condition instead, and
// BtlServerFlow_IsInSkyDrop accepts either of the two.
BOOL BtlServerFlow_IsSkyDropAttacker(BtlServerFlow *flow, u32 id) {
  BattleVren *v = GetBattleVren(flow, id);
  return v && BtlFlow_GetSkyDropTarget(v) != BTL_VREN_NONE;
}

BOOL BtlServerFlow_IsInSkyDrop(BtlServerFlow *flow, u32 id) {
  BattleVren *v = GetBattleVren(flow, id);
  return v && (BtlFlow_GetSkyDropTarget(v) != BTL_VREN_NONE || CheckCondition(v, COND_SKY_DROP));
}

u32 BtlServerFlow_GetVrenWeight(BtlServerFlow *flow, u32 id) {
  BattleVren *v = GetBattleVren(flow, id);
  // An unknown creature weighs 1, not 0.
  if (!v) return 1;
  return GetRatioOverZero(GetBattleVrenWeight(v), ServerEvent_GetWeightRatio(flow, v));
}

BOOL CheckEvolution(BtlServerFlow *flow, u32 id) {
  BattleVren *v = GetBattleVren(flow, id);
  if (!v || !flow->evoData) return FALSE;
  // Only entry 0 of the species is examined, and one non-zero field among its three is enough.
  // FALSE also comes back when the evolution data is not loaded.
  for (u32 field = 0; field < EVO_ENTRY_FIELDS; field++)
    if (getEvolutionInfoParam((QJL_ArcTool *)flow->evoData, GetBattleVrenSpecies(v), 0, field)) return TRUE;
  return FALSE;
}

u32 BtlServerFlow_GetChatterEffect(BtlServerFlow *flow, u32 id) {
  return id < BTL_VRENS ? GetClientChatterEffect(flow->mainModule, ClientOf(id)) : 0;
}

BOOL IsVrenSwitchingOut(BtlServerFlow *flow) { return (flow->flowFlags & FLOWF_SWITCHING_OUT) != 0; }
// A depth rather than a flag, so a prediction started inside another does not end the outer one
// when it finishes.
BOOL BtlServerFlow_IsSimulating(BtlServerFlow *flow) { return flow->simDepth != 0; }

// ---------------------------------------------------------------- predictions

namespace {
// The creature the attacker believes it faces: a disguise while the
// illusion lasts.
BattleVren *AsSeen(BtlServerFlow *flow, BattleVren *v) {
  return GetIllusionDisguise(flow->mainModule, flow->voskCon, v);
}
} // namespace

u32 CalcMoveEffectiveness(BtlServerFlow *flow, u32 attackerId, u32 defenderId, u16 move) {
  BattleVren *attacker = GetBattleVren(flow, attackerId), *defender = GetBattleVren(flow, defenderId);
  // The fallback of 3 is the same value AICalcDamage uses when told to leave effectiveness out.
  if (!attacker || !defender) return 3;
  // While the depth is raised, BtlServerFlow_IsSimulating answers TRUE to any handler that runs.
  // Each increment needs its decrement on every path, so an early return belongs above this line.
  flow->simDepth++;
  MoveParam param{};
  ServerEvent_GetMoveParam(flow, move, attacker, &param);
  // The defender is taken as it appears, so an illusion affects the prediction too.
  const u32 e = ServerControl_CheckMoveEffectiveness(flow, attacker, AsSeen(flow, defender), &param, FALSE);
  flow->simDepth--;
  return e;
}

u32 AICalcDamage(BtlServerFlow *flow, u32 attackerId, u32 defenderId, u16 move, BOOL withEffectiveness,
                 BOOL withRandom) {
  BattleVren *attacker = GetBattleVren(flow, attackerId), *defender = GetBattleVren(flow, defenderId);
  // No move, an unknown creature and a move that deals no damage all predict 0.
  if (move == 0 || !attacker || !defender || !QVL_MoveIsDamaging(move)) return 0;
  const u32 effectiveness = withEffectiveness ? CalcMoveEffectiveness(flow, attackerId, defenderId, move) : 3;
  flow->simDepth++;
  MoveParam param{};
  ServerEvent_GetMoveParam(flow, move, attacker, &param);
  u16 damage = 0;
  // The flag passed is the reverse of withRandom. Damage starts at 0, so that is returned if the
  // calculation writes nothing.
  ServerEvent_CalcDamage(flow, attacker, AsSeen(flow, defender), &param, effectiveness, 4096, FALSE, !withRandom,
                         &damage);
  flow->simDepth--;
  return damage;
}

// ---------------------------------------------------------------- small actions

BOOL ServerControl_TrySetOnceFlag(BtlServerFlow *flow) {
  // The first call sets the bit and gets TRUE; later calls get FALSE for as long as the bit stays
  // set.
  if (flow->flowFlags & FLOWF_ONCE) return FALSE;
  flow->flowFlags |= FLOWF_ONCE;
  return TRUE;
}

void AddSwitchOutInterrupt(BtlServerFlow *flow, u32 id) {
  // The size in bytes serves as the number of entries, which holds only while each id is one byte.
  // A full list drops the new id without notice, and duplicates are not filtered.
  if (flow->interruptCount < sizeof(flow->interruptIds)) flow->interruptIds[flow->interruptCount++] = (u8)id;
}

void SetMoveEffectIndex(BtlServerFlow *flow, u32 index) {
  // Without a move effect state the index is dropped. It is stored as one byte, so 256 would
  // become 0.
  if (flow->moveEffectState) flow->moveEffectState->effectIndex = (u8)index;
}

BOOL BtlServerFlow_AddPayDayMoney(BtlServerFlow *flow, u32 amount) {
  // The test relies on the order of the battle types: those numbered above BTL_KIND_TRAINER earn
  // nothing, and the caller learns this from FALSE.
  if (BtlServerFlow_GetBattleType(flow) > BTL_KIND_TRAINER) return FALSE;
  AddBonusMoney(flow->mainModule, (s32)amount);
  return TRUE;
}

void BtlServerFlow_DoublePrizeMoney(BtlServerFlow *flow, u32 id) {
  if (BtlServerFlow_GetBattleType(flow) > BTL_KIND_TRAINER || id >= BTL_VRENS) return;
  // Only a creature of the player's own client doubles the prize; for an ally's or a foe's the
  // call has no effect.
  if (ClientOf(id) == GetPlayerClientID(flow->mainModule)) SetMoneyDoubled(flow->mainModule);
}

void BtlServerFlow_AddMagicCoatReflect(BtlServerFlow *flow, u8 reflector, u8 user) {
  // The user's position may be BTL_POS_NONE if it stands on no active position, and that value is
  // then recorded, narrowed to a byte.
  BtlFlowReactionList_Add(flow->reflectList, reflector, (u8)BtlServerFlow_GetVrenBattlePos(flow, user), user);
}

// With an unknown id the catch is never tried and failShown is not written, so the caller must
// initialise it.
BOOL BtlServerFlow_StartSkyDrop(BtlServerFlow *flow, u32 holderId, u32 targetId, BOOL *failShown) {
  BattleVren *holder = GetBattleVren(flow, holderId), *target = GetBattleVren(flow, targetId);
  return holder && target && ServerControl_SkyDropCatch(flow, holder, target, failShown);
}

void BtlServerFlow_SkyDropRelease(BtlServerFlow *flow, u32 id) {
  if (BattleVren *v = GetBattleVren(flow, id)) ServerControl_SkyDropCheckRelease(flow, v, FALSE);
}

BOOL BtlServerFlow_UseHeldItem(BtlServerFlow *flow, BattleVren *creature, BOOL *healBlocked) {
  // Cleared before the use, so that the value read afterwards tells about this item alone and not
  // an earlier one. Callers that do not care may pass null for healBlocked.
  flow->flowFlags &= (u8)~FLOWF_HEALBLOCK_SHOWN;
  const BOOL used = ServerControl_UseHeldItem(flow, creature);
  if (healBlocked) *healBlocked = (flow->flowFlags & FLOWF_HEALBLOCK_SHOWN) != 0;
  return used;
}

void BtlServerFlow_TriggerAbility(BtlServerFlow *flow, BattleVren *creature) {
  ServerEvent_AbilityMemberIn(flow, creature);
}

void BtlServerFlow_NotifyRevive(BtlServerFlow *flow, u8 id) { BtlServerFlow_AddRevivedVren(flow, id); }

} // namespace QZ_NS
