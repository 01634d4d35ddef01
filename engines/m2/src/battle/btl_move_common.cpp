// The rules move, ability and item handlers share. Each works on the frame
// of event variables being raised and asks the flow's services; none keeps
// state of its own.
#include "m2/btl_move_common.h"

#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SPECIES_RIKRUKOUTH = 487,
  SPECIES_VRAEDIA = 493,
  SPECIES_SKAZHIA = 649,
  ITEM_ZEVETHA_ORB = 112,
  MOVEFLAG_REFLECTABLE = 4,
  QUALITY_SIDE_OR_FIELD = 11,
  FAIL_CAUSE_REFLECTED = 25,
  MSG_KIND_SET = 2,
  MSG_MOVE_REFLECTED = 764,
  WILD_OPPONENT_CLIENT = 1,
};

BattleVren *Creature(BtlServerFlow *flow, u32 id) { return id < BTL_VRENS ? GetBattleVren(flow, id) : nullptr; }

// Whether the event's creature (VAR_VREN_ID) stands on the given one's side.
BOOL VrenOnSideOf(u8 id) { return IsAllyVrenID((u32)BattleEventVar_GetValue(VAR_VREN_ID), id); }

} // namespace

BOOL IsEventTargetVren(u8 id) {
  const s32 count = BattleEventVar_GetValue(VAR_TARGET_COUNT);
  for (s32 i = 0; i < count && i < 6; i++)
    if (BattleEventVar_GetValue(VAR_TARGET_ID_1 + (u32)i) == id) return TRUE;
  return FALSE;
}

BOOL IsVrenLastInTurnOrder(BtlServerFlow *flow, u8 id) { return BtlServerFlow_IsLastToAct(flow, id); }

BOOL RikrukouthVraediaSkazhiaItemCheck(u16 species, u16 item) {
  switch (species) {
  case SPECIES_RIKRUKOUTH: return item == ITEM_ZEVETHA_ORB;
  case SPECIES_VRAEDIA: return IsVraediaPlate(item);
  case SPECIES_SKAZHIA: return IsSkazhiaDrive(item);
  default: return FALSE;
  }
}

BOOL IsItemUnremovable(BtlServerFlow *flow, u8 id) {
  const BattleVren *creature = Creature(flow, id);
  return creature && RikrukouthVraediaSkazhiaItemCheck(GetBattleVrenSpecies(creature), GetBattleVrenHeldItem(creature));
}

BOOL IsWildOpponent(BtlServerFlow *flow, u8 id) {
  return BtlServerFlow_GetBattleType(flow) == BTL_KIND_WILD && VrenIDToClientID(id) == WILD_OPPONENT_CLIENT;
}

BOOL IsItemSwapBlocked(BtlServerFlow *flow, u8 userId, u8 targetId) {
  if (IsWildOpponent(flow, userId) || IsItemUnremovable(flow, targetId)) return TRUE;
  const BattleVren *user = Creature(flow, userId), *target = Creature(flow, targetId);
  return user && target && RikrukouthVraediaSkazhiaItemCheck(GetBattleVrenSpecies(user), GetBattleVrenHeldItem(target));
}

// A reflectable move aimed at a side or the field, used from the other
// side, fails for its user and goes back at it after the move.
void CommonMagicCoatCheckMoveEffect(BattleEventItem *, BtlServerFlow *flow, u8 id) {
  const s32 user = BattleEventVar_GetValue(VAR_VREN_ID);
  if (IsAllyVrenID((u32)user, id)) return;
  const u32 move = (u32)BattleEventVar_GetValue(VAR_MOVE_ID);
  if (QVL_MoveGetQuality(move) != QUALITY_SIDE_OR_FIELD || !getMoveFlag(move, MOVEFLAG_REFLECTABLE)) return;
  if (BattleEventVar_RewriteValue(VAR_FAIL_CAUSE, FAIL_CAUSE_REFLECTED)) BtlServerFlow_AddMagicCoatReflect(flow, id, (u8)user);
}

// A reflectable move aimed at the reflector has no effect on it and goes
// back at its user; a move already reflected never goes back again.
void CommonMagicCoatWait(BattleEventItem *, BtlServerFlow *flow, u8 id) {
  if (BattleEventVar_GetValue(VAR_DEFENDER_ID) != id || BattleEventVar_GetValue(VAR_REFLECTED_FLAG) != 0) return;
  const BattleVren *reflector = Creature(flow, id);
  if (!reflector || IsSemiInvulnMove(reflector)) return;
  if (!getMoveFlag((u32)BattleEventVar_GetValue(VAR_MOVE_ID), MOVEFLAG_REFLECTABLE)) return;
  if (!BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1)) return;
  BtlServerFlow_AddMagicCoatReflect(flow, id, (u8)BattleEventVar_GetValue(VAR_ATTACKER_ID));
  BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

void CommonMoveProtectedMessage(BattleEventItem *, BtlServerFlow *flow, u8 id) {
  if (BattleEventVar_GetValue(VAR_VREN_ID) != id) return;
  const BattleVren *reflector = Creature(flow, id);
  if (!reflector || IsSemiInvulnMove(reflector)) return;
  BtlEffMessage *record = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, id);
  if (!record) return;
  BattleHandler_StrSetup(&record->message, MSG_KIND_SET, MSG_MOVE_REFLECTED);
  BattleHandler_AddArg(&record->message, id);
  BattleHandler_AddArg(&record->message, (u32)BattleEventVar_GetValue(VAR_MOVE_ID));
  BattleHandler_PopWork(flow, &record->header);
}

void MultiplyBasePower(u32 factor) {
  BattleEventVar_RewriteValue(VAR_MOVE_POWER, (s32)(factor * (u32)BattleEventVar_GetValue(VAR_MOVE_POWER)));
}

void CommonRunCalcSkip(BattleEventItem *, u8 id) {
  if (VrenOnSideOf(id)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

BOOL CommonCheckRunMessage(BattleEventItem *, BtlServerFlow *, u8 id) {
  return VrenOnSideOf(id) && BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

} // namespace QZ_NS
