// Experience and effort from a fainted foe (the share and participants'
// split, the level scaling, trade and egg bonuses, the effort values written
// into the party records), and bag items used in battle.
#include "m2/btl_server_flow_sub.h"

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_capture.h"
#include "m2/btl_condition.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_side_effect.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/pass_power.h"
#include "m2/services.h"
#include "m2/player_info.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"

#include <cstring>
#include <initializer_list>

namespace QZ_NS {

namespace {

enum : u32 {
  ITEM_BRACE = 215,
  ITEM_EXP_SHARE = 216,
  ITEM_LUCKY_EGG = 231,
  PARTY_REGION = 12,
  PARTY_VIRUS = 151,
  ITEM_PARAM_POWER = 2,
  EXP_CAP = 100000,
  EV_MAX = 255,
  // These ratios have 12 fraction bits: 6144 / 4096 is 1.5 and 6963 / 4096 is about 1.7.
  RATIO_SAME_REGION = 6144,
  RATIO_OTHER_REGION = 6963,
  RATIO_EGG = 6144,
};

} // namespace

// One row per stat, and the row number is also the index into BtlExpEntry's effort array. A row
// names the field of the yield in the defeated species' data, the field of the total in the party
// record, and the held item that adds to this stat, with 0 for none.
QZ_MACHDATA static BtlEVParam sEVParams[6];
QZ_ASSET(QZ_GAME_CODE, "btl_server_flow_sub_sEVParams", sEVParams, "u8*2,u16*2")

namespace {

// The defeated creature's level for scaling: a negative adjustment of the
// setup raises it.
u32 DefeatedLevel(const BtlServerFlow *flow, const BattleVren *defeated) {
  u32 level = (u32)GetBattleVrenStat(defeated, BVS_LEVEL);
  const s32 adjust = flow->mainModule->setup->levelAdjust;
  // With an adjustment of -5, level 50 counts as 55. A positive adjustment is ignored here.
  if (adjust < 0) level += (u32)-adjust;
  return level;
}

// v to the power 2.5 with 12 fraction bits dropped; the products are u32 and
// may wrap, as they always have.
u32 Pow25(u32 v) {
  // The shift gives v 12 fraction bits and the root keeps 12, which the final shift drops. For v =
  // 4 the root is 8192, times 16 is 131072, and shifted by 12 that is 32, or 4 to the power 2.5.
  const u32 root = (u32)FX_Sqrt((FX_fx32)(v << 12));
  return (root * v * v) >> 12;
}

BOOL Holds(const BattleVren *v, u16 item) { return GetBattleVrenHeldItem(v) == item; }

} // namespace

// Multiplies exp by ((2D + 10) / (D + L + 10)) to the power 2.5, with D the defeated level and L
// the creature's own, and adds 1. At equal levels 100 becomes 101. With D = 3 and L = 51 the bases
// are 16 and 64, their powers 1024 and 32768, so 100 becomes 3 + 1 = 4.
u32 ScaleExpGainedByLevel(const BattleVren *creature, u32 exp, u32 level, u32 defeatedLevel) {
  const u32 a = 2 * defeatedLevel + 10;
  const u32 b = defeatedLevel + level + 10;
  const u32 numer = Pow25(a);
  u32 denom = Pow25(b);
  // A base of 256 does this: its root is 65536, and 65536 * 256 * 256 wraps to 0, which must not
  // reach the division.
  if (denom == 0) denom = 1;  // only after a wrap
  // The product is taken in 64 bits because exp times a power near the u32 limit would not fit in
  // 32.
  u32 result = (u32)((u64)exp * numer / denom) + 1;
  const u32 cap = GetExpForLv100(creature);
  if (result > cap) result = cap;
  return result;
}

// Adds the defeated creature's effort yield to the record of one party member and notes the gain
// in result. The steps build on each other: the brace doubles, a power item adds to its own stat,
// then the virus doubles the sum. A yield of 1 with an item worth 4 and the virus gives (1 + 4) *
// 2 = 10.
void AddEVs(BattleVren *creature, const BattleVren *defeated, BtlExpEntry *result) {
  const u32 species = GetBattleVrenSpecies(defeated), form = (u32)GetBattleVrenStat(defeated, BVS_FORM);
  u32 yield[6];
  for (u32 s = 0; s < 6; s++) yield[s] = QVL_PersonalGetParamSingle(species, form, sEVParams[s].personalField);
  const u16 item = GetBattleVrenHeldItem(creature);
  if (item == ITEM_BRACE)
    for (u32 &y : yield) y *= 2;
  for (u32 s = 0; s < 6; s++)
    if (sEVParams[s].powerItem != 0 && item == sEVParams[s].powerItem)
      yield[s] += (u32)ItemGetParam(item, ITEM_PARAM_POWER);
  PartyVsk *record = GetSrcData(creature);
  if (VoskParty_GetParam(record, PARTY_VIRUS, nullptr) != 0)
    for (u32 &y : yield) y *= 2;
  // The record stays decrypted for the whole loop. The token must go back to VoskParty_EncryptVsk,
  // so no return may be added in between.
  const BOOL token = VoskParty_DecryptVsk(record);
  for (u32 s = 0; s < 6; s++) {
    if (yield[s] == 0) continue;
    u32 value = VoskParty_GetParam(record, sEVParams[s].partyField, nullptr) + yield[s];
    // Each stat stops at 255: a total of 250 with a yield of 10 becomes 255. The effort noted
    // below is still the full 10, not the 5 that fitted.
    if (value > EV_MAX) value = EV_MAX;
    VoskParty_SetParam(record, sEVParams[s].partyField, &value);
    result->effort[s] = (u8)yield[s];
  }
  VoskParty_EncryptVsk(record, token);
}

// Fills exp, indexed by party place, with what each member earns from one fainted foe, and writes
// the effort values into the records. The experience itself is only reported, not added. exp must
// have room for BTL_PARTY_MAX entries. Returns the number of members.
u32 AddExpAndEVs(BtlServerFlow *flow, BattleParty *party, BattleVren *fainted, BtlExpEntry *exp) {
  BtlMainWork *work = flow->mainModule;
  u32 base = CalcBaseExpGain(fainted, work->setup->levelAdjust);
  // Multiplied before dividing, so only the final fraction is lost: 101 gives 1515 / 10 = 151.
  if (BtlSetup_GetBattleType(work) == BTL_KIND_TRAINER) base = base * 15 / 10;
  // Cleared in full before the party is looked at, so unused places, or a missing party, leave
  // zeros behind.
  std::memset(exp, 0, sizeof(BtlExpEntry) * BTL_PARTY_MAX);
  const u32 count = party ? party->count : 0;

  u32 holders = 0;
  for (u32 i = 0; i < count; i++) {
    const BattleVren *v = BattleParty_GetVren(party, i);
    if (v && !IsFainted(v) && Holds(v, ITEM_EXP_SHARE)) holders++;
  }
  if (holders > 0) {
    // Half of the base is split among the living holders, at least 1 each. With a base of 101 and
    // two holders each gets 50 / 2 = 25, and 51 remains for those who faced the foe.
    u32 each = base / 2 / holders;
    if (each == 0) each = 1;
    for (u32 i = 0; i < count; i++) {
      const BattleVren *v = BattleParty_GetVren(party, i);
      // Added, not assigned, as is the share below: a holder who also faced the foe collects both
      // parts.
      if (v && !IsFainted(v) && Holds(v, ITEM_EXP_SHARE)) exp[i].exp += each;
    }
    base -= base / 2;
  }

  // The divisor counts every living creature that faced the foe, without asking whose party it is
  // in. Members of this party then collect one share each, so a share due to a creature of another
  // party is not handed out here.
  const u32 faced = BattleVren_GetConfrontedVrenCount(fainted);
  u32 alive = 0;
  for (u32 n = 0; n < faced; n++) {
    const BattleVren *v = GetVoskParam(flow->voskCon, BattleVren_GetConfrontedVrenID(fainted, n));
    if (v && !IsFainted(v)) alive++;
  }
  if (alive > 0) {
    // Continuing the example, 51 between two participants is 25 each; the remainder is dropped.
    u32 share = base / alive;
    if (share == 0) share = 1;
    for (u32 i = 0; i < count; i++) {
      const BattleVren *v = BattleParty_GetVren(party, i);
      if (!v || IsFainted(v)) continue;
      for (u32 n = 0; n < faced; n++)
        if (BattleVren_GetConfrontedVrenID(fainted, n) == GetVrenID(v)) {
          exp[i].exp += share;
          // Ends the search at the first match, so a member is paid once even if its id stood in
          // the list twice.
          break;
        }
    }
  }

  const u32 defeatedLevel = DefeatedLevel(flow, fainted);
  PlayerInfo *player = GetPlayerInfo(work);
  for (u32 i = 0; i < count; i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    // Members without a share must be left out before scaling, since ScaleExpGainedByLevel adds 1
    // and would give them something for nothing.
    if (!v || exp[i].exp == 0) continue;
    u32 e = ScaleExpGainedByLevel(v, exp[i].exp, (u32)GetBattleVrenStat(v, BVS_LEVEL), defeatedLevel);
    PartyVsk *record = GetSrcData(v);
    // Without the player's record (a battle set up bare) every member is the player's own.
    if (player && !IsTrainerOT(VoskParty_GetBoxVsk(record), player)) {
      const BOOL home = VoskParty_GetParam(record, PARTY_REGION, nullptr) == TrainerInfo_GetRegion(player);
      // The bonuses multiply one after another. 100 for a traded creature of the same region is
      // 150, and the egg makes that 225.
      e = fixed_round(e, home ? RATIO_SAME_REGION : RATIO_OTHER_REGION);
      exp[i].boosted = 1;
    }
    if (Holds(v, ITEM_LUCKY_EGG)) {
      e = fixed_round(e, RATIO_EGG);
      exp[i].boosted = 1;
    }
    e = PassPower_ApplyEXP(e);
    // The limit comes after all the bonuses, so no combination of them can exceed it.
    if (e > EXP_CAP) e = EXP_CAP;
    exp[i].exp = e;
  }
  // A separate pass once the amounts are final: effort goes to exactly those members who also earn
  // experience.
  for (u32 i = 0; i < count; i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    if (v && exp[i].exp > 0) AddEVs(v, fainted, &exp[i]);
  }
  return count;
}

} // namespace QZ_NS

// ---------------------------------------------------------------- bag items in battle
namespace QZ_NS {

namespace {

enum : u32 {
  SC_OP_ADD_CRIT_STAGE = 14,
  SC_OP_SET_CONDITION_FLAG = 25,
  SC_BALL_THROW = 70,
  SC_BALL_THROW_TRAINER = 71,
  SC_EFFECT = 76,
  SC_EFFECT_BY_POS = 77,
  SC_MSG_STD = 90,

  STR_STANDARD = 1,
  STR_SET = 2,

  BAG_SHOOTER = 1,
  RECORD_SHOOTER_ITEMS = 111,
  ITEM_PARAM_ESCAPE = 7,
  ITEM_PARAM_KIND = 15,
  ITEM_PARAM_HP = 58,
  ITEM_PARAM_PP = 59,
  ITEM_KIND_BALL = 4,
  ITEM_ESCAPE = 3,
  // In an item's PP field this value means everything that was used, not an amount.
  PP_ALL = 127,
  // These three values in an item's HP field stand for parts of the maximum; other values are
  // plain points.
  HP_QUARTER = 253,
  HP_HALF = 254,
  HP_FULL = 255,
  CURE_MENTAL = 38,
  GROUP_ALL_OPPONENTS = 6,
  ABILITY_NONE_URGE = 150,
  MIST_TURNS = 5,

  MSG_USE_SHOOTER = 36,
  MSG_USE = 33,
  MSG_NO_EFFECT = 68,
  MSG_CANNOT_USE = 196,
  MSG_MIST = 136,
  MSG_REVIVED = 3,
  MSG_CRIT_UP = 1041,
  MSG_PP_RESTORED = 390,
  MSG_ALL_PP_RESTORED = 393,
  MSG_HP_RESTORED = 387,
  MSG_ITEM_DROPPED = 225,
  MSG_STAGES_RESET = 228,

  FX_USE = 566,
  FX_SHOOTER = 642,
  FX_ITEM_ON_FIELD = 606,
  FX_ITEM_OFF_FIELD = 658,
};

using BagItemRoutine = u32 (*)(BtlServerFlow *flow, BattleVren *target, u16 item, s32 value, u32 slot);

} // namespace

// One effect of a bag item. With exactItem set, key is an item number and the row serves that item
// alone. Otherwise key is the number of an item data field, and the row applies to items whose
// field is not 0.
struct BagItemEffect {
  u16 key;
  u8 reach;  // 1: only a creature on a battle position in a front or rotation back slot
  u8 exactItem;
  // Fills the row up to 8 bytes, where the pointer begins; the size check below depends on it.
  u8 pad[4];
  // Returns 0 when nothing happened, which leaves the item unused, and 1 when it worked. ItemUrge
  // also returns 2 for a use stopped by a heal block.
  BagItemRoutine routine;
};
static_assert(sizeof(BagItemEffect) == 16, "a bag effect row");

namespace {

u8 Id(const BattleVren *v) { return GetVrenID(v); }
u32 Pos(BtlServerFlow *flow, const BattleVren *v) { return GetBattlePos(&flow->posTable, GetVrenID(v)); }

// The arguments are added in the order given, and that order has to suit the message.
void Str(BtlHandlerString *s, u32 kind, u32 id, std::initializer_list<u32> args) {
  BattleHandler_StrSetup(s, kind, id);
  for (u32 a : args) BattleHandler_AddArg(s, a);
}

// With a maximum of 200, 253 gives 50, 254 gives 100, 255 gives 200, and 30 stays 30. The amount
// is not reduced here to the HP that are missing.
u32 HealAmount(BattleVren *target, u32 value) {
  switch (value) {
  case HP_QUARTER: return DivideMaxHPZeroCheck(target, 4);
  case HP_HALF: return DivideMaxHPZeroCheck(target, 2);
  case HP_FULL: return (u32)GetBattleVrenStat(target, BVAL_MAX_HP);
  default: return value;
  }
}

// The pattern most routines below follow: test whether the effect would change anything, push a
// request, fill it in and hand it over with BattleHandler_PopWork. A pushed request must be
// popped; when none can be had, the routine reports 0.
u32 Cure(BtlServerFlow *flow, BattleVren *target, u32 condition) {
  if (IsFainted(target) || !CheckCondition(target, condition)) return 0;
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, Id(target));
  if (!r) return 0;
  r->code = condition;
  r->ids[0] = Id(target);
  r->count = 1;
  BattleHandler_PopWork(flow, &r->header);
  return 1;
}

u32 CureSleep(BtlServerFlow *f, BattleVren *t, u16, s32, u32) { return Cure(f, t, COND_SLEEP); }
u32 CurePoison(BtlServerFlow *f, BattleVren *t, u16, s32, u32) { return Cure(f, t, COND_POISON); }
u32 CureBurn(BtlServerFlow *f, BattleVren *t, u16, s32, u32) { return Cure(f, t, COND_BURN); }
u32 CureFreeze(BtlServerFlow *f, BattleVren *t, u16, s32, u32) { return Cure(f, t, COND_FREEZE); }
u32 CureParalysis(BtlServerFlow *f, BattleVren *t, u16, s32, u32) { return Cure(f, t, COND_PARALYSIS); }
u32 CureConfusion(BtlServerFlow *f, BattleVren *t, u16, s32, u32) { return Cure(f, t, COND_CONFUSION); }

// The mental conditions only exist in play, yet the row acts only off it: an
// item carrying just this effect does nothing and stays in the bag.
u32 CureInfatuation(BtlServerFlow *flow, BattleVren *target, u16, s32, u32) {
  if (Pos(flow, target) != BTL_POS_NONE) return 0;
  if (IsFainted(target) || BtlCalc_FindMentalHerbCondition(target) == 0) return 0;
  auto *r = BattleHandler_Push<BtlEffCureCondition>(flow, EFFCMD_CURE_CONDITION, Id(target));
  if (!r) return 0;
  r->code = CURE_MENTAL;
  r->ids[0] = Id(target);
  r->count = 1;
  BattleHandler_PopWork(flow, &r->header);
  return 1;
}

u32 GuardSpec(BtlServerFlow *flow, BattleVren *target, u16, s32, u32) {
  const u32 side = GetSideFromVrenID(Id(target));
  if (!SideEffectEventAdd(side, SIDE_MIST, MIST_TURNS)) return 0;
  auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, BTL_POS_NONE);
  // The side effect is already in place at this point, so the use counts as a success even if its
  // message cannot be shown.
  if (!r) return 1;
  Str(&r->message, STR_STANDARD, MSG_MIST, {(u32)side});
  BattleHandler_PopWork(flow, &r->header);
  return 1;
}

u32 Revive(BtlServerFlow *flow, BattleVren *target, u16 item, s32, u32) {
  // The reverse of the other healing routines: only a fainted creature qualifies, so an ordinary
  // potion's HP field does nothing through this row.
  if (!IsFainted(target)) return 0;
  auto *r = BattleHandler_Push<BtlEffRevive>(flow, EFFCMD_REVIVE, Id(target));
  if (!r) return 0;
  r->target = Id(target);
  r->hp = (u16)HealAmount(target, GetItemParam(item, ITEM_PARAM_HP, flow->heapId));
  Str(&r->message, STR_SET, MSG_REVIVED, {Id(target)});
  BattleHandler_PopWork(flow, &r->header);
  BtlServerFlow_NotifyRevive(flow, Id(target));
  return 1;
}

// Shared by the six stat items. It works only on a creature that is on the field, has not fainted
// and can still move the stat that far; otherwise the item is refused before any request is made.
u32 Raise(BtlServerFlow *flow, BattleVren *target, u32 stat, s32 value) {
  if (Pos(flow, target) == BTL_POS_NONE || IsFainted(target) || !IsStatChangeValid(target, stat, value)) return 0;
  auto *r = BattleHandler_Push<BtlEffStatChange>(flow, EFFCMD_STAT_CHANGE, Id(target));
  if (!r) return 0;
  r->stat = stat;
  r->stages = (s8)value;
  r->reportFailure = 1;
  r->count = 1;
  r->ids[0] = Id(target);
  BattleHandler_PopWork(flow, &r->header);
  return 1;
}

// The wrappers differ only in the stat number, 1 to 6. The number of stages is the value of the
// item's own data field, passed on by UseBagItem.
u32 RaiseAttack(BtlServerFlow *f, BattleVren *t, u16, s32 v, u32) { return Raise(f, t, 1, v); }
u32 RaiseDefense(BtlServerFlow *f, BattleVren *t, u16, s32 v, u32) { return Raise(f, t, 2, v); }
u32 RaiseSpAttack(BtlServerFlow *f, BattleVren *t, u16, s32 v, u32) { return Raise(f, t, 3, v); }
u32 RaiseSpDefense(BtlServerFlow *f, BattleVren *t, u16, s32 v, u32) { return Raise(f, t, 4, v); }
u32 RaiseSpeed(BtlServerFlow *f, BattleVren *t, u16, s32 v, u32) { return Raise(f, t, 5, v); }
u32 RaiseAccuracy(BtlServerFlow *f, BattleVren *t, u16, s32 v, u32) { return Raise(f, t, 6, v); }

// Sets the critical flag and turns what exceeds 1 into extra stages: a value of 3 sets the flag
// and adds 2. With the flag already set and a value of 1, nothing changes and the item is refused.
// Each change to the creature is paired with a queued command, so both must be kept together.
u32 DireHit(BtlServerFlow *flow, BattleVren *target, u16, s32 value, u32) {
  BOOL acted = FALSE;
  if (!GetAdditionalConditionFlag(target, CONDFLAG_CRIT_UP)) {
    BattleVren_SetConditionFlag(target, CONDFLAG_CRIT_UP);
    BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_SET_CONDITION_FLAG, (u32)Id(target), (u32)CONDFLAG_CRIT_UP);
    acted = TRUE;
  }
  if (value > 1 && BattleVren_AddCritStage(target, value - 1)) {
    BtlServerCmdQueue_Put(flow->cmdQueue, SC_OP_ADD_CRIT_STAGE, (u32)Id(target), (u32)(value - 1));
    acted = TRUE;
  }
  if (!acted) return 0;
  const u32 args[1] = {Id(target)};
  ServerDisplay_SetMessage(flow, MSG_CRIT_UP, 1, args);
  return 1;
}

// Leaves the request open so the caller can attach a message. The caller must pop it.
BtlEffPP *PushPP(BtlServerFlow *flow, BattleVren *target, u32 slot, u32 amount) {
  auto *r = BattleHandler_Push<BtlEffPP>(flow, EFFCMD_RECOVER_PP, Id(target));
  if (!r) return nullptr;
  r->amount = (u8)amount;
  r->target = Id(target);
  r->slot = (u8)slot;
  r->options = 2;  // the original moves, even when the creature cannot battle
  return r;
}

// Never more than was used: with a limit of 10, 3 used gives 3 and 15 used gives 10. A result of 0
// means the move is full.
u32 PPAmount(const BattleVren *target, u32 slot, u32 limit) {
  const u32 used = BattleVren_GetOrgMovePPUsed(target, slot);
  return limit == PP_ALL || used < limit ? used : limit;
}

u32 RestorePP(BtlServerFlow *flow, BattleVren *target, u16 item, s32, u32 slot) {
  // The slot comes from the player's action and is checked before it is used to look up a move.
  if (slot >= BattleVren_GetOrgMoveCount(target)) return 0;
  const u32 amount = PPAmount(target, slot, GetItemParam(item, ITEM_PARAM_PP, flow->heapId));
  if (amount == 0) return 0;
  BtlEffPP *r = PushPP(flow, target, slot, amount);
  if (!r) return 0;
  Str(&r->message, STR_SET, MSG_PP_RESTORED, {Id(target), BattleVren_GetOrgMoveID(target, slot)});
  BattleHandler_PopWork(flow, &r->header);
  return 1;
}

// Makes one request per move that lacks PP, without a message, and then a single message for them
// all. One restored move is enough for success.
u32 RestoreAllPP(BtlServerFlow *flow, BattleVren *target, u16 item, s32, u32) {
  const u32 limit = GetItemParam(item, ITEM_PARAM_PP, flow->heapId);
  BOOL any = FALSE;
  for (u32 s = 0; s < BattleVren_GetOrgMoveCount(target); s++) {
    const u32 amount = PPAmount(target, s, limit);
    if (amount == 0) continue;
    BtlEffPP *r = PushPP(flow, target, s, amount);
    if (!r) continue;
    BattleHandler_PopWork(flow, &r->header);
    any = TRUE;
  }
  if (!any) return 0;
  auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, Id(target));
  if (m) {
    Str(&m->message, STR_SET, MSG_ALL_PP_RESTORED, {Id(target)});
    BattleHandler_PopWork(flow, &m->header);
  }
  return 1;
}

u32 RestoreHP(BtlServerFlow *flow, BattleVren *target, u16 item, s32, u32) {
  // Refused at full HP, so that the item is not spent for nothing.
  if (IsFainted(target) || GetBattleVrenStat(target, BVAL_HP) >= GetBattleVrenStat(target, BVAL_MAX_HP)) return 0;
  auto *r = BattleHandler_Push<BtlEffRecoverHP>(flow, EFFCMD_RECOVER_HP, Id(target));
  if (!r) return 0;
  r->amount = (u16)HealAmount(target, GetItemParam(item, ITEM_PARAM_HP, flow->heapId));
  r->target = Id(target);
  r->ignoreHealBlock = 1;
  Str(&r->message, STR_SET, MSG_HP_RESTORED, {Id(target)});
  BattleHandler_PopWork(flow, &r->header);
  return 1;
}

u32 ItemUrge(BtlServerFlow *flow, BattleVren *target, u16, s32, u32) {
  if (IsReactiveHeldItem(GetBattleVrenHeldItem(target))) return 0;
  BOOL healBlocked = FALSE;
  if (BtlServerFlow_UseHeldItem(flow, target, &healBlocked)) return 1;
  // 2 tells UseBagItem that the item did not work but that the message for no effect must not
  // follow.
  return healBlocked ? 2 : 0;
}

u32 AbilityUrge(BtlServerFlow *flow, BattleVren *target, u16, s32, u32) {
  if (GetBattleVrenStat(target, BVAL_ABILITY_RAW) == (s32)ABILITY_NONE_URGE) return 0;
  // The state is saved so that the outcome of this ability alone can be read. The result has to be
  // fetched before PopState brings the earlier state back.
  const u32 saved = PushState(&flow->handlerState);
  BtlServerFlow_TriggerAbility(flow, target);
  const u32 result = BtlServerFlow_GetHandlerResult(flow);
  PopState(&flow->handlerState, saved);
  return result == 2;
}

u32 ItemDrop(BtlServerFlow *flow, BattleVren *target, u16, s32, u32) {
  // Read before the request, since the message still has to name the item after it is gone.
  const u16 held = GetBattleVrenHeldItem(target);
  if (held == 0 || IsItemUnremovable(flow, Id(target))) return 0;
  const u32 saved = PushState(&flow->handlerState);
  auto *r = BattleHandler_Push<BtlEffSetItem>(flow, EFFCMD_SET_ITEM, Id(target));
  if (r) {
    r->target = Id(target);
    Str(&r->message, STR_SET, MSG_ITEM_DROPPED, {Id(target), held});
    BattleHandler_PopWork(flow, &r->header);
  }
  PopState(&flow->handlerState, saved);
  return r != nullptr;
}

// Reports success whether or not a stage was changed, so it never leads to the message for no
// effect.
u32 ResetUrge(BtlServerFlow *flow, BattleVren *target, u16, s32, u32) {
  const u32 saved = PushState(&flow->handlerState);
  if (auto *r = BattleHandler_Push<BtlEffResetStatStages>(flow, EFFCMD_RESET_STAT_STAGES, Id(target))) {
    r->count = 1;
    r->ids[0] = Id(target);
    BattleHandler_PopWork(flow, &r->header);
  }
  if (auto *m = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, Id(target))) {
    Str(&m->message, STR_SET, MSG_STAGES_RESET, {Id(target)});
    BattleHandler_PopWork(flow, &m->header);
  }
  PopState(&flow->handlerState, saved);
  return 1;
}

} // namespace

// Keys, reach and flags are the ROM's; the routines the program's.
QZ_MACHDATA static BagItemEffect sBagItemEffects[23] = {
    {0, 0, 0, {0, 0, 0, 0}, CureSleep},     {0, 0, 0, {0, 0, 0, 0}, CurePoison},     {0, 0, 0, {0, 0, 0, 0}, CureBurn},
    {0, 0, 0, {0, 0, 0, 0}, CureFreeze},    {0, 0, 0, {0, 0, 0, 0}, CureParalysis},  {0, 0, 0, {0, 0, 0, 0}, CureConfusion},
    {0, 0, 0, {0, 0, 0, 0}, CureInfatuation}, {0, 0, 0, {0, 0, 0, 0}, GuardSpec},    {0, 0, 0, {0, 0, 0, 0}, Revive},
    {0, 0, 0, {0, 0, 0, 0}, RaiseAttack},   {0, 0, 0, {0, 0, 0, 0}, RaiseDefense},   {0, 0, 0, {0, 0, 0, 0}, RaiseSpAttack},
    {0, 0, 0, {0, 0, 0, 0}, RaiseSpDefense}, {0, 0, 0, {0, 0, 0, 0}, RaiseSpeed},    {0, 0, 0, {0, 0, 0, 0}, RaiseAccuracy},
    {0, 0, 0, {0, 0, 0, 0}, DireHit},       {0, 0, 0, {0, 0, 0, 0}, RestorePP},      {0, 0, 0, {0, 0, 0, 0}, RestoreAllPP},
    {0, 0, 0, {0, 0, 0, 0}, RestoreHP},     {0, 0, 0, {0, 0, 0, 0}, ItemUrge},       {0, 0, 0, {0, 0, 0, 0}, AbilityUrge},
    {0, 0, 0, {0, 0, 0, 0}, ItemDrop},      {0, 0, 0, {0, 0, 0, 0}, ResetUrge},
};
// UseBagItem goes through the rows from first to last, so their order is the order in which an
// item with several effects applies them. Its loops count to 23 and must change with the table.
QZ_ASSET(QZ_GAME_CODE, "btl_server_flow_sub_sBagItemEffects", sBagItemEffects, "u16,u8*2,u8*4,ptr")

BOOL ThrowBall(BtlServerFlow *flow, BattleVren *thrower, u16 ball) {
  u8 positions[6];
  // The group goes in the high byte and the thrower's position in the low one: from position 2 the
  // value is 0x602.
  const u32 n = ExpandPosFlags(flow->mainModule, (u16)(GROUP_ALL_OPPONENTS << 8 | Pos(flow, thrower)), positions);
  BattleVren *target = nullptr;
  u32 pos = BTL_POS_NONE;
  for (u32 i = 0; i < n && !target; i++) {
    const u32 id = BtlServerFlow_GetVrenIDAtPos(flow, positions[i]);
    // Ids of 24 and above mean that no creature stands there, and must not reach the lookup.
    BattleVren *v = id < 24 ? GetBattleVren(flow, id) : nullptr;
    if (v && !IsFainted(v)) {
      target = v;
      pos = positions[i];
    }
  }
  // Outside type 0 the throw is shown but no capture is tried, and FALSE lets the client keep the
  // ball.
  if (BtlSetup_GetBattleType(flow->mainModule) != 0) {
    if (target) BtlServerCmdQueue_Put(flow->cmdQueue, SC_BALL_THROW_TRAINER, pos, (u32)ball);
    return FALSE;
  }
  if (target) {
    u8 shakes = 0, critical = 0;
    const BOOL caught = CheckBallCapture(flow, thrower, target, ball, &shakes, &critical);
    BOOL newEntry = FALSE;
    if (caught) {
      // ActionOrder_Run stops the turn after this action when it finds this result, and the
      // position is kept for ServerControl_GetChosenSlot.
      flow->flowResult = FLOW_RESULT_CAUGHT;
      flow->capturedPos = (u8)pos;
      newEntry = !IsVrenCaught(flow->mainModule, target);
      BattleVren_SetCaughtBall(target, ball);
    }
    BtlServerCmdQueue_Put(flow->cmdQueue, SC_BALL_THROW, pos, (u32)shakes, (u32)caught, (u32)newEntry,
                          (u32)critical, (u32)ball);
  }
  return TRUE;
}

// Uses one item from the bag: it announces the use, deals with balls and escape items, tests
// whether the target can take the item, then runs the matching rows. TRUE is returned only for an
// escape item; a refused item and a successful one both give FALSE.
BOOL UseBagItem(BtlServerFlow *flow, BattleVren *user, u16 item, u32 moveSlot, u32 partyIndex) {
  BtlMainWork *work = flow->mainModule;
  const u32 client = GetClientIDFromVrenID(GetVrenID(user));
  BattleVren *target = nullptr;
  u32 targetId = BTL_POS_NONE, pos = BTL_POS_NONE;
  BOOL front = FALSE, inSlot = FALSE;
  // The action's party field has 3 bits: 6 and 7 name no one.
  if (partyIndex < 6) {
    target = BattleParty_GetVren(GetPartyData(flow->voskCon, client), partyIndex);
    if (target) {
      targetId = GetVrenID(target);
      pos = Pos(flow, target);
      front = partyIndex < GetClientBattlerCount(work, client);
      // Wider than front: in a rotation battle, members 1 and 2 also count as in a slot even when
      // the client has a single battler.
      inSlot = front || (BtlSetup_GetBattleStyle(work) == BTL_STYLE_ROTATION && partyIndex < 3);
    }
  }
  const HeapID heap = flow->heapId;
  if (flow->bagMode == BAG_SHOOTER) {
    const u32 args[3] = {client, targetId, item};
    ServerDisplay_StandardMessage(flow, MSG_USE_SHOOTER, 3, args);
    if (client == GetPlayerClientID(work)) IncRecord(work, RECORD_SHOOTER_ITEMS);
  } else {
    const u32 args[2] = {client, item};
    ServerDisplay_StandardMessage(flow, MSG_USE, 2, args);
    if (GetItemParam(item, ITEM_PARAM_KIND, heap) == ITEM_KIND_BALL) {
      // A ball finds its own target, so the party member chosen above plays no part.
      if (ThrowBall(flow, user, item)) BattleClient_SubItem(work, client, item);
      return FALSE;
    }
    if (GetItemParam(item, ITEM_PARAM_ESCAPE, heap) == ITEM_ESCAPE) {
      BattleClient_SubItem(work, client, item);
      return TRUE;
    }
  }
  // A creature in a front position may always be tried. For others, one row must match the item
  // and either have no reach limit or find the creature in a slot on the field.
  BOOL usable = target && front && pos != BTL_POS_NONE;
  for (u32 i = 0; target && i < 23 && !usable; i++) {
    const BagItemEffect &row = sBagItemEffects[i];
    const BOOL matches = row.exactItem ? row.key == item : GetItemParam(item, row.key, heap) != 0;
    if (matches && (row.reach == 0 || (inSlot && pos != BTL_POS_NONE))) usable = TRUE;
  }
  // Leaves before anything is taken from the bag.
  if (!usable) {
    ServerDisplay_StandardMessage(flow, MSG_CANNOT_USE, 0, nullptr);
    return FALSE;
  }

  BtlServerCmdQueue *q = flow->cmdQueue;
  if (flow->bagMode == BAG_SHOOTER) {
    if (pos != BTL_POS_NONE) BtlServerCmdQueue_Put(q, SC_EFFECT_BY_POS, pos, (u32)FX_SHOOTER);
    for (u32 i = 0; i < 23; i++) {
      const BagItemEffect &row = sBagItemEffects[i];
      // Items with a row of their own finish inside this loop at the first match. Other items fall
      // through to the field-driven rows below.
      if (!row.exactItem || row.key != item) continue;
      u32 result = 0;
      // A target out of reach skips the routine, and the result stays 0, which gives the message
      // for no effect.
      if (!BtlServerFlow_IsSemiInvuln(flow, targetId)) {
        // The place is reserved before the routine runs, so the animation comes ahead of the
        // commands the routine queues. Whether it is wanted is known only afterwards, and it is
        // filled in for a result of 1 alone.
        const u32 slot = SCQUE_RESERVE_Pos(q, SC_EFFECT_BY_POS);
        result = row.routine(flow, target, item, 0, moveSlot);
        if (result == 1) BtlServerCmdQueue_PutReserved(q, slot, SC_EFFECT_BY_POS, pos, (u32)FX_ITEM_ON_FIELD);
      }
      if (result == 0) ServerDisplay_StandardMessage(flow, MSG_NO_EFFECT, 0, nullptr);
      BtlServerCmdQueue_Put(q, SC_EFFECT, (u32)FX_USE);
      return FALSE;
    }
  }

  const u32 slot = SCQUE_RESERVE_Pos(q, SC_EFFECT_BY_POS);
  const u32 saved = PushState(&flow->handlerState);
  BOOL acted = FALSE;
  for (u32 i = 0; i < 23; i++) {
    const BagItemEffect &row = sBagItemEffects[i];
    // Rows tied to one item are passed over, as their key is an item number and would be misread
    // as a data field.
    if (row.exactItem) continue;
    const u32 value = GetItemParam(item, row.key, heap);
    // Each effect the item carries is tried, and one success is enough to spend it. The routines
    // test the target themselves, so a stat row adds nothing for a creature off the field.
    if (value != 0 && row.routine(flow, target, item, (s32)value, moveSlot) != 0) acted = TRUE;
  }
  if (acted) {
    BtlServerCmdQueue_PutReserved(q, slot, SC_EFFECT_BY_POS, pos,
                                  (u32)(pos == BTL_POS_NONE ? FX_ITEM_OFF_FIELD : FX_ITEM_ON_FIELD));
    // In the other bag mode this function neither takes the item away nor changes friendship.
    if (flow->bagMode != BAG_SHOOTER) {
      BattleClient_SubItem(work, client, item);
      ChangeFriendshipByItem(work, target, item);
    }
  } else {
    ServerDisplay_StandardMessage(flow, MSG_NO_EFFECT, 0, nullptr);
  }
  PopState(&flow->handlerState, saved);
  BtlServerCmdQueue_Put(q, SC_EFFECT, (u32)FX_USE);
  return FALSE;
}

} // namespace QZ_NS
