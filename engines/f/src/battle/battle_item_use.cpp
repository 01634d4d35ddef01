// Bag items in battle: every effect follows from the item's own parameters,
// on the stored creature and, while it is out, on its battler record.
#include "f/battle_item_use.h"

#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/item.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// Applies one bag item to one party creature and reports whether anything changed.
// BattleSystem_UseBagItem first finds which battler, if any, shows the creature, then tries every
// effect the item's parameters switch on. Each helper returns true only if it altered something,
// and those results decide whether friendship changes too. Status, PP and HP belong to the stored
// creature and are mirrored in the battler record; volatile conditions and stages exist in the
// record alone, so they need a creature that is out.
enum : u32 {
  kParamHoldEffect = 1, kParamCureSleep = 15, kParamCurePoison = 16, kParamCureConfusion = 20,
  kParamCureInfatuation = 21, kParamMist = 22, kParamRevives = 23, kParamStageFirst = 27, kParamFocusEnergy = 33,
  kParamPPOne = 36, kParamPPAll = 37, kParamRestoresHP = 38, kParamFriendshipLow = 45, kParamHPAmount = 54,
  kParamPPAmount = 55, kParamFriendshipDeltaLow = 56,
};
constexpr u32 kStatusSleep = 0x7;
// Poison (with bad poison and its counter), burn, freeze, paralysis.
constexpr u32 kStatusCures[4] = {0xF88, 0x10, 0x20, 0x40};
constexpr u32 kVolConfusion = 0x7, kVolInfatuation = 0xF0000, kVolFocusEnergy = 0x100000, kVolTransformed = 0x200000,
              kVolNightmare = 0x8000000;
constexpr u32 kSideMist = 0x40, kMistTurns = 5;
// Attack, Defense, Sp. Attack, Sp. Defense, Speed, Accuracy as stage slots.
constexpr u8 kStageSlots[6] = {1, 2, 4, 5, 3, 6};
// These three amounts are codes for shares of the maximum HP, not points to restore.
constexpr u32 kHPQuarter = 253, kHPHalf = 254, kHPAll = 255;
constexpr u32 kFriendBall = 11, kHoldFriendshipBoost = 53;
constexpr u32 kMimickedShift = 34;

u32 Value(Voskel *mon, u32 id) { return Voskel_GetValue(mon, id, nullptr); }
void SetValue(Voskel *mon, u32 id, u32 v) { Voskel_SetValue(mon, id, &v); }

struct Use {
  BattleSystem *sys;
  BattleContext *ctx;
  u32 battler;  // whose record changes
  // Whether the record V() returns is this creature's own; otherwise it shows a different party
  // member.
  bool active;
  Voskel *mon;
  u32 item;
  s32 Param(u32 id) const { return BattleSystem_GetItemData(ctx, item, id); }
  BattleVren &V() const { return ctx->battlers[battler]; }
};

// Clears just the bits asked for. With mask 0xF88, a bad poison of 0x380 loses its counter along
// with its flag and becomes 0.
bool CureStatus(const Use &u, u32 bits) {
  const u32 status = Value(u.mon, VOSKEL_VALUE_STATUS);
  if (!(status & bits)) return false;
  SetValue(u.mon, VOSKEL_VALUE_STATUS, status & ~bits);
  if (u.active) u.V().status &= ~bits;
  return true;
}

bool CureVolatile(const Use &u, u32 bits) {
  if (!u.active || !(u.V().volatileStatus & bits)) return false;
  u.V().volatileStatus &= ~bits;
  return true;
}

bool RestorePP(const Use &u, u32 slot, u32 amount) {
  if (Value(u.mon, VOSKEL_VALUE_PP1 + slot) == Value(u.mon, VOSKEL_VALUE_MAX_PP1 + slot)) return false;
  Voskel_IncreaseValue(u.mon, VOSKEL_VALUE_PP1 + slot, (s32)amount);
  if (u.active) {
    BattleVren &v = u.V();
    // One bit for each move slot, from bit 34. A transformed battler, or a slot replaced by a
    // copied move, has PP of its own in the record, so only the stored creature gains there.
    const u32 mimicked = (u32)(v.moveEffects.bits >> kMimickedShift) & 0xF;
    if (!(v.volatileStatus & kVolTransformed) && !(mimicked & (1u << slot)))
      BattleVren_AddVal(&v, BVP_PP1 + slot, (s32)amount);
  }
  return true;
}

bool RestoreHP(const Use &u, bool enemySide) {
  const u32 hp = Value(u.mon, VOSKEL_VALUE_CURRENT_HP), max = Value(u.mon, VOSKEL_VALUE_MAX_HP);
  const bool revives = u.Param(kParamRevives) != 0;
  // A reviving item needs 0 HP and any other item needs more than 0; full HP refuses both.
  if (revives != (hp == 0) || hp == max) return false;
  const u32 code = (u32)u.Param(kParamHPAmount);
  u32 amount = code;
  if (code == kHPQuarter) amount = max * 25 / 100;
  if (code == kHPHalf) amount = max / 2;
  if (code == kHPAll) amount = max;
  // A share that rounds down to nothing still gives a point: a quarter of 30 is 7, but a quarter
  // of 3 is 0 and becomes 1.
  if ((code == kHPQuarter || code == kHPHalf) && amount == 0) amount = 1;
  Voskel_IncreaseValue(u.mon, VOSKEL_VALUE_CURRENT_HP, (s32)amount);
  // A revived creature's battler record is left alone here.
  if (!revives) {
    // The foe's script shows the gain, so its record waits for it.
    if (enemySide)
      u.V().moveEffects.itemHpRecovery = amount;
    else if (u.active)
      BattleVren_AddVal(&u.V(), BVP_CUR_HP, (s32)amount);
  }
  return true;
}

void ChangeFriendship(const Use &u) {
  const u32 friendship = Value(u.mon, VOSKEL_VALUE_FRIENDSHIP);
  s32 delta = 0;
  // Each friendship band has its own switch and its own delta at consecutive ids: a friendship of
  // 150 reads switch 46 and delta 57.
  if (u.Param(kParamFriendshipLow) && friendship < 100)
    delta = u.Param(kParamFriendshipDeltaLow);
  else if (u.Param(kParamFriendshipLow + 1) && friendship >= 100 && friendship <= 199)
    delta = u.Param(kParamFriendshipDeltaLow + 1);
  else if (u.Param(kParamFriendshipLow + 2) && friendship >= 200)
    delta = u.Param(kParamFriendshipDeltaLow + 2);
  if (delta == 0) return;
  // The bonuses raise gains only; a loss is applied as it stands. With both extra points a delta
  // of 5 becomes 7, and the held item then makes it 7 * 150 / 100 = 10.
  if (delta > 0) {
    if (Value(u.mon, VOSKEL_VALUE_BALL) == kFriendBall) delta++;
    if (Value(u.mon, VOSKEL_VALUE_MET_LOCATION) == BattleSystem_GetMapHeader(u.sys)) delta++;
    if (BattleSystem_GetItemData(u.ctx, Value(u.mon, VOSKEL_VALUE_HELD_ITEM), kParamHoldEffect) ==
        (s32)kHoldFriendshipBoost)
      delta = delta * 150 / 100;
  }
  Voskel_IncreaseValue(u.mon, VOSKEL_VALUE_FRIENDSHIP, delta);
  if (u.active) BattleVren_AddVal(&u.V(), BVP_FRIENDSHIP, delta);
}

}  // namespace

// Returns TRUE if at least one effect took hold. The party comes from the battler passed in, even
// when the partner's record is the one that changes.
BOOL BattleSystem_UseBagItem(BattleSystem *sys, u32 battler, u32 partySlot, u32 moveSlot, u32 item) {
  BattleContext *ctx = sys->battleCtx;
  Use u{sys, ctx, battler & 3, false, nullptr, item};
  const u32 type = BattleSystem_GetBattleType(sys);
  const u32 a = BattleContext_Get(sys, ctx, BATTLE_CTX_PARTY_SLOT, u.battler);
  u32 b = a;
  // The two battle kinds where both battlers of a side share one party.
  if (type == (BT_TRAINER | BT_DOUBLE) || ((type & BT_TWO_FOES) && BattleSystem_GetBattlerSide(sys, u.battler) == 0)) {
    const u32 partner = BattleSystem_GetPartner(sys, u.battler);
    if (partner < BATTLERS_MAX) {
      b = BattleContext_Get(sys, ctx, BATTLE_CTX_PARTY_SLOT, partner);
      // The chosen creature is the partner's, so the record to change is the partner's too.
      if (b == partySlot) u.battler = partner;
    }
  }
  u.active = partySlot == a || partySlot == b;
  u.mon = BattleSystem_GetPartyVoskel(sys, battler & 3, partySlot);
  if (!u.mon) return FALSE;
  const bool enemySide = BattleSystem_GetBattlerSide(sys, battler & 3) != 0;
  bool used = false;

  if (u.Param(kParamCureSleep) && CureStatus(u, kStatusSleep)) {
    // The nightmare needs sleep, so it ends with it, but only when this use really cured the
    // sleep.
    if (u.active) u.V().volatileStatus &= ~kVolNightmare;
    used = true;
  }
  // The four cure parameters follow each other in the order of kStatusCures, so c indexes both.
  for (u32 c = 0; c < 4; c++)
    if (u.Param(kParamCurePoison + c) && CureStatus(u, kStatusCures[c])) used = true;
  if (u.Param(kParamCureConfusion) && CureVolatile(u, kVolConfusion)) used = true;
  if (u.Param(kParamCureInfatuation) && CureVolatile(u, kVolInfatuation)) used = true;
  // While Mist still has turns left, another use neither extends it nor counts as used.
  if (u.Param(kParamMist) && BattleContext_Get(sys, ctx, BATTLE_CTX_MIST_TURNS, u.battler) == 0) {
    const u32 flags = BattleContext_Get(sys, ctx, BATTLE_CTX_SIDE_CONDITIONS, u.battler);
    BattleContext_Set(sys, ctx, BATTLE_CTX_SIDE_CONDITIONS, u.battler, flags | kSideMist);
    BattleContext_Set(sys, ctx, BATTLE_CTX_MIST_TURNS, u.battler, kMistTurns);
    used = true;
  }
  for (u32 s = 0; s < 6; s++) {
    if (!u.Param(kParamStageFirst + s) || !u.active) continue;
    // A reference, so the increment lands in the record. The parameters' order differs from the
    // record's: s = 2 is Sp. Attack, stage slot 4.
    s8 &stage = u.V().statStages[kStageSlots[s]];
    if (stage < (s8)BATTLER_STAGE_MAX) stage++, used = true;
  }
  if (u.Param(kParamFocusEnergy) && u.active && !(u.V().volatileStatus & kVolFocusEnergy)) {
    u.V().volatileStatus |= kVolFocusEnergy;
    used = true;
  }
  const u32 ppAmount = (u32)u.Param(kParamPPAmount);
  // A move slot of 4 or more would read past the PP values, so the item does nothing for it.
  if (u.Param(kParamPPOne) && moveSlot < 4 && RestorePP(u, moveSlot, ppAmount)) used = true;
  if (u.Param(kParamPPAll))
    for (u32 slot = 0; slot < 4; slot++)
      if (RestorePP(u, slot, ppAmount)) used = true;
  if (u.Param(kParamRestoresHP) && RestoreHP(u, enemySide)) used = true;
  // Runs once for the whole item, however many effects took hold.
  if (used) ChangeFriendship(u);
  return used ? TRUE : FALSE;
}

// The script's use of the item the controller chose, on the creature the
// battler shows.
u32 BtlCmd_UseBagItem(BattleSystem *sys, BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  const u32 b = BattleScript_Battler(sys, ctx, (u32)BattleScript_Read(ctx));
  // The move slot is fixed at 0, so an item for a single move restores the first one. The script
  // goes on whether or not the item did anything.
  if (BattleScript_IsBattler(sys, b)) BattleSystem_UseBagItem(sys, b, ctx->partySlot[b], 0, ctx->scriptItem);
  return 0;
}

}  // namespace QZ_NS
