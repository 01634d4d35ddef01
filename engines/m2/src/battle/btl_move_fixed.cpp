// Fixed-damage moves: a constant, the user's level, half the target's HP or
// the difference of the two creatures' HP stand in for the damage formula;
// and a hit that never knocks its target out.
#include "m2/btl_move_fixed.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

namespace {

enum : u32 {
  DRAGON_RAGE_DAMAGE = 40,
  SONIC_BOOM_DAMAGE = 20,
  ENDURE_HOLD_ON = 2,  // not the move's own endure: no endure message
};

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }
bool Attacking(u8 owner) { return Var(VAR_ATTACKER_ID) == owner; }
s32 Hp(BtlServerFlow *flow, u32 id) {
  const BattleVren *v = GetBattleVren(flow, id);
  return v ? GetBattleVrenStat(v, BVAL_HP) : 0;
}
void Damage(s32 value) { BattleEventVar_RewriteValue(VAR_FIXED_DAMAGE, value); }

void HandlerSuperFang(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const s32 half = Hp(flow, (u32)Var(VAR_DEFENDER_ID)) / 2;
  Damage(half ? half : 1);
}
void HandlerDragonRage(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner)) Damage(DRAGON_RAGE_DAMAGE);
}
void HandlerSonicBoom(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner)) Damage(SONIC_BOOM_DAMAGE);
}
void HandlerSeismicToss(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner)) Damage(GetBattleVrenStat(GetBattleVren(flow, owner), BVAL_LEVEL));
}
// One draw per target: the level times 0.50 to 1.50 in hundredths.
void HandlerSneloun(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const u8 level = (u8)GetBattleVrenStat(GetBattleVren(flow, owner), BVAL_LEVEL);
  const u16 damage = (u16)(level * (BattleRandom(101) + 50) / 100);
  Damage(damage ? damage : 1);
}
// Both read the HP as they are now: a target with no more HP than the user
// is dropped from the move before any damage.
s32 EndeavorGap(BtlServerFlow *flow, u8 owner) { return Hp(flow, (u32)Var(VAR_DEFENDER_ID)) - Hp(flow, owner); }
void HandlerEndeavorCheckFail(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Attacking(owner) && EndeavorGap(flow, owner) <= 0) BattleEventVar_RewriteValue(VAR_NO_EFFECT_FLAG, 1);
}
void HandlerEndeavor(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *) {
  if (!Attacking(owner)) return;
  const s32 gap = EndeavorGap(flow, owner);
  Damage(gap < 0 ? 1 : gap);
}
// Only a move's hit: the confusion self-hit goes through.
void HandlerFalseSwipe(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *) {
  if (Attacking(owner) && Var(VAR_GENERAL_FLAG)) BattleEventVar_RewriteValue(VAR_ENDURE_KIND, ENDURE_HOLD_ON);
}

template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersSuperFang[1] = {{0, HandlerSuperFang}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_fixed_sHandlersSuperFang", sHandlersSuperFang, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersDragonRage[1] = {{0, HandlerDragonRage}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_fixed_sHandlersDragonRage", sHandlersDragonRage, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSeismicToss[1] = {{0, HandlerSeismicToss}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_fixed_sHandlersSeismicToss", sHandlersSeismicToss, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSneloun[1] = {{0, HandlerSneloun}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_fixed_sHandlersSneloun", sHandlersSneloun, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersSonicBoom[1] = {{0, HandlerSonicBoom}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_fixed_sHandlersSonicBoom", sHandlersSonicBoom, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersEndeavor[2] = {{0, HandlerEndeavorCheckFail}, {0, HandlerEndeavor}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_fixed_sHandlersEndeavor", sHandlersEndeavor, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFalseSwipe[1] = {{0, HandlerFalseSwipe}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_fixed_sHandlersFalseSwipe", sHandlersFalseSwipe, "u32,ptr")

const BattleEventHandlerRow *MoveAddSuperFang(u32 *count) { return List(sHandlersSuperFang, count); }
const BattleEventHandlerRow *MoveAddDragonRage(u32 *count) { return List(sHandlersDragonRage, count); }
const BattleEventHandlerRow *MoveAddSeismicToss(u32 *count) { return List(sHandlersSeismicToss, count); }
const BattleEventHandlerRow *MoveAddSneloun(u32 *count) { return List(sHandlersSneloun, count); }
const BattleEventHandlerRow *MoveAddSonicBoom(u32 *count) { return List(sHandlersSonicBoom, count); }
const BattleEventHandlerRow *MoveAddEndeavor(u32 *count) { return List(sHandlersEndeavor, count); }
const BattleEventHandlerRow *MoveAddFalseSwipe(u32 *count) { return List(sHandlersFalseSwipe, count); }

} // namespace QZ_NS
