// Experience and effort from a fainted foe: the share and participants'
// split, the level scaling, trade and egg bonuses, and the effort values
// written into the party records.
#include "m2/btl_server_flow_sub.h"

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "host/asset.h"
#include "m2/btl_calc.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"

#include <cstring>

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
  RATIO_SAME_REGION = 6144,
  RATIO_OTHER_REGION = 6963,
  RATIO_EGG = 6144,
};

} // namespace

QZ_MACHDATA static BtlEVParam sEVParams[6];
QZ_ASSET(QZ_GAME_CODE, "btl_server_flow_sub_sEVParams", sEVParams, "u8*2,u16*2")

namespace {

// The defeated creature's level for scaling: a negative adjustment of the
// setup raises it.
u32 DefeatedLevel(const BtlServerFlow *flow, const BattleVren *defeated) {
  u32 level = (u32)GetBattleVrenStat(defeated, BVS_LEVEL);
  const s32 adjust = flow->mainModule->setup->levelAdjust;
  if (adjust < 0) level += (u32)-adjust;
  return level;
}

// v to the power 2.5 with 12 fraction bits dropped; the products are u32 and
// may wrap, as they always have.
u32 Pow25(u32 v) {
  const u32 root = (u32)FX_Sqrt((FX_fx32)(v << 12));
  return (root * v * v) >> 12;
}

BOOL Holds(const BattleVren *v, u16 item) { return GetBattleVrenHeldItem(v) == item; }

} // namespace

u32 ScaleExpGainedByLevel(const BattleVren *creature, u32 exp, u32 level, u32 defeatedLevel) {
  const u32 a = 2 * defeatedLevel + 10;
  const u32 b = defeatedLevel + level + 10;
  const u32 numer = Pow25(a);
  u32 denom = Pow25(b);
  if (denom == 0) denom = 1;  // only after a wrap
  u32 result = (u32)((u64)exp * numer / denom) + 1;
  const u32 cap = GetExpForLv100(creature);
  if (result > cap) result = cap;
  return result;
}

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
  const BOOL token = VoskParty_DecryptVsk(record);
  for (u32 s = 0; s < 6; s++) {
    if (yield[s] == 0) continue;
    u32 value = VoskParty_GetParam(record, sEVParams[s].partyField, nullptr) + yield[s];
    if (value > EV_MAX) value = EV_MAX;
    VoskParty_SetParam(record, sEVParams[s].partyField, &value);
    result->effort[s] = (u8)yield[s];
  }
  VoskParty_EncryptVsk(record, token);
}

u32 AddExpAndEVs(BtlServerFlow *flow, BattleParty *party, BattleVren *fainted, BtlExpEntry *exp) {
  BtlMainWork *work = flow->mainModule;
  u32 base = CalcBaseExpGain(fainted, work->setup->levelAdjust);
  if (BtlSetup_GetBattleType(work) == BTL_KIND_TRAINER) base = base * 15 / 10;
  std::memset(exp, 0, sizeof(BtlExpEntry) * BTL_PARTY_MAX);
  const u32 count = party ? party->count : 0;

  u32 holders = 0;
  for (u32 i = 0; i < count; i++) {
    const BattleVren *v = BattleParty_GetVren(party, i);
    if (v && !IsFainted(v) && Holds(v, ITEM_EXP_SHARE)) holders++;
  }
  if (holders > 0) {
    u32 each = base / 2 / holders;
    if (each == 0) each = 1;
    for (u32 i = 0; i < count; i++) {
      const BattleVren *v = BattleParty_GetVren(party, i);
      if (v && !IsFainted(v) && Holds(v, ITEM_EXP_SHARE)) exp[i].exp += each;
    }
    base -= base / 2;
  }

  const u32 faced = BattleVren_GetConfrontedVrenCount(fainted);
  u32 alive = 0;
  for (u32 n = 0; n < faced; n++) {
    const BattleVren *v = GetVoskParam(flow->voskCon, BattleVren_GetConfrontedVrenID(fainted, n));
    if (v && !IsFainted(v)) alive++;
  }
  if (alive > 0) {
    u32 share = base / alive;
    if (share == 0) share = 1;
    for (u32 i = 0; i < count; i++) {
      const BattleVren *v = BattleParty_GetVren(party, i);
      if (!v || IsFainted(v)) continue;
      for (u32 n = 0; n < faced; n++)
        if (BattleVren_GetConfrontedVrenID(fainted, n) == GetVrenID(v)) {
          exp[i].exp += share;
          break;
        }
    }
  }

  const u32 defeatedLevel = DefeatedLevel(flow, fainted);
  PlayerInfo *player = GetPlayerInfo(work);
  for (u32 i = 0; i < count; i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    if (!v || exp[i].exp == 0) continue;
    u32 e = ScaleExpGainedByLevel(v, exp[i].exp, (u32)GetBattleVrenStat(v, BVS_LEVEL), defeatedLevel);
    PartyVsk *record = GetSrcData(v);
    // Without the player's record (a battle set up bare) every member is the player's own.
    if (player && !IsTrainerOT(VoskParty_GetBoxVsk(record), player)) {
      const BOOL home = VoskParty_GetParam(record, PARTY_REGION, nullptr) == TrainerInfo_GetRegion(player);
      e = fixed_round(e, home ? RATIO_SAME_REGION : RATIO_OTHER_REGION);
      exp[i].boosted = 1;
    }
    if (Holds(v, ITEM_LUCKY_EGG)) {
      e = fixed_round(e, RATIO_EGG);
      exp[i].boosted = 1;
    }
    e = PassPower_ApplyEXP(e);
    if (e > EXP_CAP) e = EXP_CAP;
    exp[i].exp = e;
  }
  for (u32 i = 0; i < count; i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    if (v && exp[i].exp > 0) AddEVs(v, fainted, &exp[i]);
  }
  return count;
}

} // namespace QZ_NS
