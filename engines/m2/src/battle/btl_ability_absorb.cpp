// Abilities that turn a type of move into nothing, healing or a stat rise,
// draw a type of move onto their owner, keep it floating, stop sound,
// partners' and not-super-effective moves, and bounce reflectable moves.
#include "m2/btl_ability_absorb.h"

#include "base/machine_mem.h"
#include "m2/btl_ability_event.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Filled from the ROM; the trainer AI reads it to switch away from an absorber.
QZ_MACHDATA static TypeAbsorbingAbilities sTypeAbsorbingAbilities[TYPE_ABSORBING_ROWS];
QZ_ASSET(QZ_GAME_CODE, "btl_ability_absorb_sTypeAbsorbingAbilities", sTypeAbsorbingAbilities, "u16,u16,u16,u16,u16")

const TypeAbsorbingAbilities *GetTypeAbsorbingAbilities(void) { return sTypeAbsorbingAbilities; }

namespace {
enum : u32 {
  TYPE_FIRE = 9,
  TYPE_WATER = 10,
  TYPE_GRASS = 11,
  TYPE_ELECTRIC = 12,
  STAT_ATTACK_ID = 1,
  STAT_SP_ATTACK_ID = 3,
  STAT_SPEED_ID = 5,
  // Ratios count in 4096ths: 6144 / 4096 is 1.5 and 5120 / 4096 is 1.25.
  RATIO_ONE_HALF_MORE = 6144,
  RATIO_QUARTER_MORE = 5120,
  EFFECTIVENESS_NEUTRAL = 3,
  WEATHER_SUN = 1,
  WEATHER_RAIN = 2,
  MOVE_STRUGGLE = 165,
  MOVE_FLAG_SOUND = 8,
  MSG_NO_EFFECT = 210,
  MSG_RECOVERED = 387,
  MSG_FLASH_FIRE = 427,
  MSG_DRAWN = 448,
  MSG_TELEPATHY = 469,
  // This slot of the item's work carries a result from one handler of an ability to a later one,
  // which reports it and sets it back to 0.
  WORK_FLAG = 0,  // drawn to the owner; floating by this ability
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
// Compared as signed values, so a negative variable matches no owner.
bool Is(u32 var, u8 owner) { return Var(var) == (s32)owner; }
u32 MaxHP(BattleVren *v) { return (u32)GetBattleVrenStat(v, BVS_MAX_HP); }
// Rounds down but gives at least 1: a maximum of 150 over 4 gives 37, and 3 over 4 gives 1 instead
// of 0.
u32 Share(BattleVren *v, u32 divisor) {
  const u32 n = MaxHP(v) / divisor;
  return n ? n : 1;
}

// Queues healing for the owner, with the ability pop-up set on the command itself. Without message
// the command's text is left unset, as for the rain healing of HandlerDrySkinWeather. A push that
// yields no work ends here, with nothing to pop.
void PushRecover(BtlServerFlow *flow, u8 owner, u32 amount, bool message) {
  auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  r->amount = (u16)amount;
  r->target = owner;
  if (message) AbilityWindow_SetMessage(&r->message, MSG_RECOVERED, owner);
  BattleHandler_PopWork(flow, &r->header);
}
// The caller's type decides whether the Flash Fire flag is set or reset; the flag itself is fixed
// here.
void PushFlag(BtlServerFlow *flow, u8 owner, u32 type) {
  auto *r = BattleHandler_Push<BtlEffFlag>(flow, type, owner);
  if (!r) return;
  r->flag = CONDFLAG_FLASH_FIRE;
  r->target = owner;
  BattleHandler_PopWork(flow, &r->header);
}

// Another's move of the type at the owner, which this handler stopped first.
bool CommonDamageRecoverCheck(u8 owner, u32 type) {
  // The rewrite has to stay last in the chain. It claims the no-effect flag, so it may run only
  // once the target, attacker and type have matched. When it fails, something else has already
  // stopped the move and the caller's healing or stat rise is left out.
  return Is(VAR_DEFENDER_ID, owner) && !Is(VAR_ATTACKER_ID, owner) && Var(VAR_MOVE_TYPE) == (s32)type &&
         BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
}
// Expects CommonDamageRecoverCheck to have stopped the move already. At full HP the owner gets
// just the no-effect message. With a maximum of 200 and a divisor of 4, an owner at 150 is healed
// by 50.
void CommonTypeRecoverHP(BtlServerFlow *flow, u8 owner, u32 divisor) {
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v) return;
  if (GetBattleVrenStat(v, BVS_HP) >= (s32)MaxHP(v)) AbilityWindow_PushMessage(flow, owner, MSG_NO_EFFECT, true);
  else PushRecover(flow, owner, Share(v, divisor), true);
  // Set in both cases, healed or already full, but not when the owner's battler can't be found.
  BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}
// Like CommonTypeRecoverHP it runs after the move has been stopped, so a stat that can't rise
// further still leaves the move without effect and just changes the message. Unlike that function
// it leaves VAR_GENERAL_FLAG alone.
void CommonTypeNoEffectRankUp(BtlServerFlow *flow, u8 owner, u32 stat, s32 stages) {
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v) return;
  if (!IsStatChangeValid(v, stat, stages)) {
    AbilityWindow_PushMessage(flow, owner, MSG_NO_EFFECT, true);
    return;
  }
  auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, owner);
  if (!r) return;
  r->header.bits |= EFFCMD_FLAG_POPUP;
  r->stat = stat;
  r->stages = (s8)stages;
  r->reportFailure = 1;
  // The effect takes a list of battlers; here it holds the owner alone.
  r->count = 1;
  r->ids[0] = owner;
  BattleHandler_PopWork(flow, &r->header);
}

// The check both tests and claims the move, so the healing of a quarter of the maximum HP follows
// only if this handler was the one to stop it.
void HandlerWaterAbsorbCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (CommonDamageRecoverCheck(owner, TYPE_WATER)) CommonTypeRecoverHP(flow, owner, 4);
}
void HandlerVoltAbsorbCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (CommonDamageRecoverCheck(owner, TYPE_ELECTRIC)) CommonTypeRecoverHP(flow, owner, 4);
}
// The water part of the ability, the same as HandlerWaterAbsorbCheck. The fire and weather parts
// are the two handlers below, and all three are bound in the DrySkin list.
void HandlerDrySkinCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (CommonDamageRecoverCheck(owner, TYPE_WATER)) CommonTypeRecoverHP(flow, owner, 4);
}
// Here the move is not stopped: fire aimed at the owner has its power ratio multiplied by 1.25, so
// a ratio of 4096 becomes 5120.
void HandlerDrySkinDamageRecover(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_DEFENDER_ID, owner) && Var(VAR_MOVE_TYPE) == (s32)TYPE_FIRE)
    BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_QUARTER_MORE);
}
// Sun burns and rain heals; the weather's own damage is not refused.
void HandlerDrySkinWeather(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_VREN_ID, owner)) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v) return;
  const s32 weather = Var(VAR_WEATHER);
  // Sun and rain use the same eighth of the maximum HP, as damage or as healing: 12 for a maximum
  // of 100. Other weather does nothing.
  if (weather == (s32)WEATHER_SUN) {
    // The pop-up is added and removed outside the damage block, so the pair stays balanced even if
    // no damage work could be pushed. The rain case needs no pair, as PushRecover sets the pop-up
    // flag.
    AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_ADD);
    if (auto *r = BattleHandler_Push<BtlEffDamage>(flow, EFFCMD_DAMAGE, owner)) {
      r->amount = (u16)Share(v, 8);
      r->target = owner;
      BattleHandler_PopWork(flow, &r->header);
    }
    AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_REMOVE);
  } else if (weather == (s32)WEATHER_RAIN) {
    PushRecover(flow, owner, Share(v, 8), false);
  }
}
void HandlerMotorDriveCheck(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (CommonDamageRecoverCheck(owner, TYPE_ELECTRIC)) CommonTypeNoEffectRankUp(flow, owner, STAT_SPEED_ID, 1);
}
void HandlerSapSipperCheckNoEffect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (CommonDamageRecoverCheck(owner, TYPE_GRASS)) CommonTypeNoEffectRankUp(flow, owner, STAT_ATTACK_ID, 1);
}
// HandlerStormDrain only redirects the move. This handler is the one that stops a water move at
// the owner and raises the stat, whether the move was drawn or aimed there from the start.
void HandlerStormDrainCheckNoEffect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (CommonDamageRecoverCheck(owner, TYPE_WATER)) CommonTypeNoEffectRankUp(flow, owner, STAT_SP_ATTACK_ID, 1);
}
void HandlerLightningRodCheckNoEffect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (CommonDamageRecoverCheck(owner, TYPE_ELECTRIC)) CommonTypeNoEffectRankUp(flow, owner, STAT_SP_ATTACK_ID, 1);
}

// The first drawing handler takes the move; a later one cannot rewrite it.
bool CommonMoveTargetChangeToMe(BtlServerFlow *flow, u8 owner, u32 type) {
  const s32 attacker = Var(VAR_ATTACKER_ID);
  // The owner's own moves are not drawn back to it.
  if (attacker == (s32)owner || Var(VAR_MOVE_TYPE) != (s32)type) return false;
  const u16 move = (u16)Var(VAR_MOVE_ID);
  // The sign test comes before the cast to u32, which would turn a negative id into a huge one.
  // Pledge moves and targets out of the move's range keep their original target.
  if (attacker < 0 || BtlServerFlow_IsTargetOutOfRange(flow, (u32)attacker, owner, move) || IsPledgeMove(move)) return false;
  const s32 before = Var(VAR_DEFENDER_ID);
  // The rewrite runs even if the owner is the target already, which keeps a later drawing handler
  // from taking the move away. The result is true only for a real change: with owner 2, a former
  // target of 0 gives true and a former target of 2 gives false, so no drawn message follows.
  return BattleEventVar_RewriteValue(VAR_DEFENDER_ID, owner) && before != (s32)owner;
}
void HandlerStormDrain(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // The result is stored in both cases, so a move that was not drawn also clears what an earlier
  // one left in the slot.
  BattleEventItem_SetWorkValue(item, WORK_FLAG, CommonMoveTargetChangeToMe(flow, owner, TYPE_WATER) ? 1 : 0);
}
void HandlerLightningRod(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  BattleEventItem_SetWorkValue(item, WORK_FLAG, CommonMoveTargetChangeToMe(flow, owner, TYPE_ELECTRIC) ? 1 : 0);
}
// Reports a move drawn by HandlerStormDrain or HandlerLightningRod; both lists bind it. The
// message needs the owner to be among the event's targets, but the slot is cleared either way, so
// the drawing is not reported for a later move.
void HandlerLightningRodStart(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (BattleEventItem_GetWorkValue(item, WORK_FLAG) == 0) return;
  if (IsEventTargetVren(owner)) AbilityWindow_PushMessage(flow, owner, MSG_DRAWN, true);
  BattleEventItem_SetWorkValue(item, WORK_FLAG, 0);
}

void HandlerFlashFireCheckNoEffect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!CommonDamageRecoverCheck(owner, TYPE_FIRE)) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (!v) return;
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_ADD);
  // The move has been stopped by now in either case. The flag only decides between the plain
  // no-effect message and the first activation, which also sets the flag that
  // HandlerFlashFirePower reads.
  if (GetAdditionalConditionFlag(v, CONDFLAG_FLASH_FIRE)) {
    // The messages pass false here, where the handlers without their own pop-up commands pass
    // true, because this handler adds and removes the pop-up itself.
    AbilityWindow_PushMessage(flow, owner, MSG_NO_EFFECT, false);
  } else {
    AbilityWindow_PushMessage(flow, owner, MSG_FLASH_FIRE, false);
    PushFlag(flow, owner, EFFCMD_SET_CONTINUE_FLAG);
  }
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_REMOVE);
}
// The boost goes by the flag on the battler, not by the move that set it, so it holds for the
// owner's fire moves until HandlerFlashFireRemove resets the flag. The ratio is multiplied by 1.5.
void HandlerFlashFirePower(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_ATTACKER_ID, owner) || Var(VAR_MOVE_TYPE) != (s32)TYPE_FIRE) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (v && GetAdditionalConditionFlag(v, CONDFLAG_FLASH_FIRE)) BattleEventVar_MulValue(VAR_RATIO, RATIO_ONE_HALF_MORE);
}
// Pushes the reset just when the flag is set, so an owner that never activated the ability queues
// no command.
void HandlerFlashFireRemove(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_VREN_ID, owner)) return;
  BattleVren *v = GetBattleVren(flow, owner);
  if (v && GetAdditionalConditionFlag(v, CONDFLAG_FLASH_FIRE)) PushFlag(flow, owner, EFFCMD_RESET_CONTINUE_FLAG);
}

// A flying creature starts out floating, so the ability says nothing for it.
void HandlerLevitate(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner) && Var(VAR_GENERAL_FLAG) == 0)
    BattleEventItem_SetWorkValue(item, WORK_FLAG, BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1) ? 1 : 0);
}
// Speaks only if HandlerLevitate was what made the owner float, as the slot records. Clearing it
// afterwards keeps the message from repeating for the same check.
void HandlerLevitateAddImmunity(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_VREN_ID, owner) || BattleEventItem_GetWorkValue(item, WORK_FLAG) == 0) return;
  AbilityWindow_PushMessage(flow, owner, MSG_NO_EFFECT, true);
  BattleEventItem_SetWorkValue(item, WORK_FLAG, 0);
}
// Drops a result that HandlerLevitateAddImmunity did not use, so it can't cause a message later.
void HandlerLevitateTurnCheck(BattleEventItem *item, BtlServerFlow *, u8 owner, s32 *) {
  if (Is(VAR_VREN_ID, owner)) BattleEventItem_SetWorkValue(item, WORK_FLAG, 0);
}

void HandlerWonderGuard(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Is(VAR_DEFENDER_ID, owner) || Is(VAR_ATTACKER_ID, owner)) return;
  const u32 move = (u32)Var(VAR_MOVE_ID);
  // Effectiveness above 3 is let through, and 3 or less is stopped. Moves that deal no damage and
  // Struggle pass whatever their effectiveness.
  if (!QVL_MoveIsDamaging(move) || move == MOVE_STRUGGLE || Var(VAR_TYPE_EFFECTIVENESS) > (s32)EFFECTIVENESS_NEUTRAL) return;
  // The message depends on the rewrite, so a move that something else already stopped is not
  // announced a second time.
  if (BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1)) AbilityWindow_PopupMessage(flow, owner, MSG_NO_EFFECT);
}
// There is no test of the attacker here, unlike in HandlerWonderGuard, so a sound move the owner
// aims at itself is stopped as well.
void HandlerSoundproof(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Is(VAR_DEFENDER_ID, owner) && getMoveFlag((u32)Var(VAR_MOVE_ID), MOVE_FLAG_SOUND) &&
      BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1))
    AbilityWindow_PopupMessage(flow, owner, MSG_NO_EFFECT);
}
void HandlerTelepathy(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  const s32 attacker = Var(VAR_ATTACKER_ID);
  // The attacker's id is checked against both ends of the range before its side is looked up from
  // it.
  if (!Is(VAR_DEFENDER_ID, owner) || attacker == (s32)owner || attacker < 0 || attacker >= (s32)BTL_VRENS) return;
  // Stops damaging moves from the owner's own side only; a partner's status moves still reach it.
  if (GetSideFromVrenID((u32)attacker) != GetSideFromVrenID(owner) || !QVL_MoveIsDamaging((u32)Var(VAR_MOVE_ID))) return;
  if (BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1)) AbilityWindow_PushMessage(flow, owner, MSG_TELEPATHY, true);
}

// This handler and the next pass the item on to the routines of Magic Coat, which do the work of
// the check and the wait. Only the reflection below adds something of its own: the ability's
// pop-up.
void HandlerMagicBounceCheck(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonMagicCoatCheckMoveEffect(item, flow, owner);
}
void HandlerMagicBounceWait(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  CommonMagicCoatWait(item, flow, owner);
}
void HandlerMagicBounceReflect(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // Claiming the general flag decides who reflects. If the rewrite fails, the move has been
  // answered already and no pop-up or message is queued.
  if (!Is(VAR_VREN_ID, owner) || !BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1)) return;
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_ADD);
  CommonMoveProtectedMessage(item, flow, owner);
  AbilityWindow_Push(flow, owner, EFFCMD_ABILITY_POPUP_REMOVE);
}
} // namespace

// Makes three things from one list: the table, its asset entry and the AbilityEventAdd_ function
// that returns the table and writes its row count to word. The count comes from sizeof, so a row
// added to a list is counted without another change.
#define QZ_ABILITY_LIST(name, ...)                                                           \
  QZ_MACHDATA static BattleEventHandlerRow sHandlers##name[] = {__VA_ARGS__};               \
  QZ_ASSET(QZ_GAME_CODE, "btl_ability_absorb_sHandlers" #name, sHandlers##name, "u32,ptr") \
  const BattleEventHandlerRow *AbilityEventAdd_##name(u32 *word) {                          \
    *word = sizeof sHandlers##name / sizeof sHandlers##name[0];                             \
    return sHandlers##name;                                                                 \
  }

// Each pair is one row of a table: WaterAbsorb reports 1 row and DrySkin 3. StormDrain and
// LightningRod share HandlerLightningRodStart, so a change to it affects both.
QZ_ABILITY_LIST(WaterAbsorb, {0, HandlerWaterAbsorbCheck})
QZ_ABILITY_LIST(VoltAbsorb, {0, HandlerVoltAbsorbCheck})
QZ_ABILITY_LIST(DrySkin, {0, HandlerDrySkinWeather}, {0, HandlerDrySkinDamageRecover}, {0, HandlerDrySkinCheck})
QZ_ABILITY_LIST(MotorDrive, {0, HandlerMotorDriveCheck})
QZ_ABILITY_LIST(SapSipper, {0, HandlerSapSipperCheckNoEffect})
QZ_ABILITY_LIST(StormDrain, {0, HandlerStormDrain}, {0, HandlerLightningRodStart}, {0, HandlerStormDrainCheckNoEffect})
QZ_ABILITY_LIST(LightningRod, {0, HandlerLightningRod}, {0, HandlerLightningRodStart},
                {0, HandlerLightningRodCheckNoEffect})
QZ_ABILITY_LIST(FlashFire, {0, HandlerFlashFireCheckNoEffect}, {0, HandlerFlashFirePower}, {0, HandlerFlashFireRemove})
QZ_ABILITY_LIST(Levitate, {0, HandlerLevitate}, {0, HandlerLevitateAddImmunity}, {0, HandlerLevitateTurnCheck})
QZ_ABILITY_LIST(WonderGuard, {0, HandlerWonderGuard})
QZ_ABILITY_LIST(Soundproof, {0, HandlerSoundproof})
QZ_ABILITY_LIST(Telepathy, {0, HandlerTelepathy})
QZ_ABILITY_LIST(MagicBounce, {0, HandlerMagicBounceCheck}, {0, HandlerMagicBounceWait}, {0, HandlerMagicBounceReflect})

} // namespace QZ_NS
