// Creatures blown out of battle: a random healthy bench creature of the
// target's trainer is dragged in, or in a wild single battle the battle ends
// as if the user had fled; handlers and rooting can hold the target.
#include "m2/btl_svflow.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"

namespace QZ_NS {

enum : u32 {
  COND_SKY_HELD = 33,
  COUNTER_SKY_HOLD = 4,
  STAT_LEVEL = 15,
  MSG_DRAGGED_OUT = 845,
  EV_FORCE_SWITCH_CHECK = 139,
  VAR_TARGET = 4,
  VAR_BLOCKED = 65,
};

static BtlMainWork *Work(BtlServerFlow *flow) { return flow->mainModule; }

// Gives 1 when the target is to be replaced from its bench and 0 only for a single wild battle,
// where a blow-away ends the battle instead.
u32 ServerControl_GetForceSwitchMode(BtlServerFlow *flow) {
  return BtlSetup_GetBattleStyle(Work(flow)) != BTL_STYLE_SINGLE || BtlSetup_GetBattleType(Work(flow)) != BTL_KIND_WILD;
}

BOOL ServerEvent_CheckForceSwitchBlocked(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target) {
  (void)attacker;
  BattleEventVar_Push();
  // The flag starts at 0, so a target that nothing holds is not blocked.
  BattleEventVar_SetRewriteOnceValue(VAR_BLOCKED, 0);
  BattleEventVar_SetConstValue(VAR_TARGET, GetVrenID(target));
  BattleEvent_CallHandlers(flow, EV_FORCE_SWITCH_CHECK);
  // Rooting is checked inside the same variable frame and before the flag is read, so handlers and
  // rooting feed one answer.
  Condition_CheckIngrainForceSwitch(flow, target);
  const BOOL blocked = BattleEventVar_GetValue(VAR_BLOCKED) != 0;
  BattleEventVar_Pop();
  return blocked;
}

// Returns a party index, or -1 when nobody on the bench can battle. With a bench starting at 1, a
// party of four and member 2 unfit, slots holds 1 and 3, and BattleRandom(2) picks between them.
s32 ServerControl_GetRandomSwitchSlot(BtlServerFlow *flow, u8 client) {
  BattleParty *party = GetPartyData(flow->voskCon, client);
  u8 slots[BTL_PARTY_MAX];
  u32 n = 0;
  for (u32 i = GetClientBenchStart(Work(flow), client); i < GetNumVrensInParty(party) && n < BTL_PARTY_MAX; i++)
    if (CanVoskelBattle(BattleParty_GetVren(party, i))) slots[n++] = (u8)i;
  if (n == 0) return -1;
  return slots[BattleRandom(n)];
}

// Neither the lifted creature nor the one lifting it can be blown away.
static bool InTheSky(BattleVren *creature) {
  return CheckCondition(creature, COND_SKY_HELD) || GetConditionCount(creature, COUNTER_SKY_HOLD) != 0;
}

BOOL ServerControl_ForceSwitchCore(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, BOOL forceReplace,
                                   BOOL *handlerShown, u16 move, BOOL ignoreLevel, BtlHandlerString *message) {
  *handlerShown = FALSE;
  const u32 mode = forceReplace ? 1 : ServerControl_GetForceSwitchMode(flow);
  const u32 targetId = GetVrenID(target);
  // These refusals come before any handler runs, so handlerShown stays FALSE for them.
  if (!DoesBattleVrenExist(&flow->posTable, targetId) || IsFainted(target) || InTheSky(target)) return FALSE;
  const u32 saved = PushState(&flow->handlerState);
  const BOOL blocked = ServerEvent_CheckForceSwitchBlocked(flow, attacker, target);
  // The handler result has to be read before PopState puts the saved handler state back.
  if (blocked && BattleHandler_Result(flow)) *handlerShown = TRUE;
  PopState(&flow->handlerState, saved);
  if (blocked) return FALSE;
  if (mode == 1) {
    const u32 client = GetClientIDFromVrenID(targetId);
    const s32 partyIndex = ServerControl_GetRandomSwitchSlot(flow, (u8)client);
    // An empty bench is found before anything is switched out, so a failure here leaves the target
    // in place.
    if (partyIndex < 0) return FALSE;
    // The party slot is noted while the target still holds it. After the fill, the same slot
    // yields the creature that was dragged in.
    const s32 slot = BattleParty_FindVrenID(GetPartyData(flow->voskCon, client), targetId);
    ServerControl_SwitchOutCore(flow, target, move);
    if (message) BattleHandler_SetString(flow, message);
    ServerControl_SwitchInFillSlot(flow, (u8)client, (u8)slot, (u8)partyIndex, 1);
    BattleVren *in = BattleParty_GetVren(GetPartyData(flow->voskCon, client), (u32)slot);
    ServerDisplay_SkyDropTargetAppear(flow, in, (u16)MSG_DRAGGED_OUT);
    ServerControl_AfterSwitchIn(flow);
    return TRUE;
  }
  // Levels matter only when the battle would end: level 20 against 21 fails, while 20 against 20
  // succeeds. The bench branch above never compares them.
  if (!ignoreLevel && GetBattleVrenStat(attacker, STAT_LEVEL) < GetBattleVrenStat(target, STAT_LEVEL)) return FALSE;
  BtlClientIDList_Add(&flow->escapedClients, GetClientIDFromVrenID(GetVrenID(attacker)));
  ServerControl_SwitchOutCore(flow, target, move);
  // From here on ActionOrder_Proc refuses the turn's other actions, apart from escapes.
  flow->flowResult = FLOW_RESULT_ESCAPED;
  return TRUE;
}

} // namespace QZ_NS
