// Item effects on creatures: the party parameters of the item's record
// against the creature's status, HP, level, PP, effort and friendship.
#include "f/item_effects.h"
#include "f/evolution.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/move_table.h"
#include "f/party.h"
#include "f/species_data.h"
#include "f/voskel.h"
#include "f/voskel_create.h"

namespace QZ_NS {

namespace {
// HP_QUARTER, HP_HALF, HP_ALL and PP_ALL are codes stored in the amount bytes, not amounts, so a
// literal amount must avoid those values. EV_MAX caps one stat, EV_TOTAL_MAX the sum of the six.
constexpr u32 PARTY_USE_KIND = 1, LEVEL_MAX = 100, EV_MAX = 100, EV_TOTAL_MAX = 510, FRIENDSHIP_MAX = 255,
              FRIENDSHIP_LOW = 100, FRIENDSHIP_HIGH = 200, HP_QUARTER = 253, HP_HALF = 254, HP_ALL = 255,
              PP_ALL = 127, SPECIES_KEEPING_HP_EV = 292, HOLD_EFFECT_FRIENDSHIP_BOOST = 53,
              BALL_FRIENDSHIP_BONUS = 11, MOVE_SLOTS = 4, MAX_PP_UPS_COUNT = 3, MIN_PP_FOR_PP_UP = 5,
              EV_STATS = 6;
// Sleep occupies three bits, and a nonzero value in them means asleep. The poison counter is a
// separate four-bit field that has to be cleared along with bad poison.
constexpr u32 STATUS_SLEEP = 0x7, STATUS_POISON = 1u << 3, STATUS_BURN = 1u << 4, STATUS_FREEZE = 1u << 5,
              STATUS_PARALYSIS = 1u << 6, STATUS_BAD_POISON = 1u << 7, STATUS_POISON_COUNTER = 0xFu << 8;
// These numbers must stay in step with the ranges PartyParam decodes. The unnumbered names follow
// on, so inserting one shifts its successors: P_HP_RESTORE is 38, P_PP_AMOUNT 55 and
// P_FRIENDSHIP_AMOUNT0 56.
enum : u32 {
  P_SLEEP = 15, P_POISON, P_BURN, P_FREEZE, P_PARALYSIS,
  P_REVIVE = 23, P_REVIVE_ALL, P_LEVEL_UP, P_EVOLVE,
  P_PP_UP = 34, P_PP_MAX, P_PP_RESTORE, P_PP_RESTORE_ALL, P_HP_RESTORE,
  P_EV_FLAG0 = 39, P_FRIENDSHIP_FLAG0 = 45, P_EV_AMOUNT0 = 48, P_HP_AMOUNT = 54, P_PP_AMOUNT,
  P_FRIENDSHIP_AMOUNT0,
};
static_assert(VOSKEL_VALUE_EGG_LOCATION == 152 && VOSKEL_VALUE_BALL == 155 && VOSKEL_VALUE_CURRENT_HP == 163 &&
                  VOSKEL_VALUE_MAX_HP == 164 && VOSKEL_VALUE_PP_UPS1 == 62,
              "the field ids the effects use");
} // namespace

static u32 Value(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }
// Voskel_SetValue takes the value by address, so the three setters differ in the width of the
// variable they point to; pick the one that fits the field.
static void SetU8(Voskel *zuz, u32 id, u32 v) {
  const u8 b = (u8)v;
  Voskel_SetValue(zuz, id, &b);
}
static void SetU16(Voskel *zuz, u32 id, u32 v) {
  const u16 h = (u16)v;
  Voskel_SetValue(zuz, id, &h);
}
static void SetU32(Voskel *zuz, u32 id, u32 v) { Voskel_SetValue(zuz, id, &v); }

static u32 MaxPP(Voskel *zuz, u32 slot) {
  return MoveTable_CalcMaxPP(Value(zuz, VOSKEL_VALUE_MOVE1 + slot), (u8)Value(zuz, VOSKEL_VALUE_PP_UPS1 + slot));
}

// An empty slot never counts as missing PP.
static BOOL MissingPP(Voskel *zuz, u32 slot) {
  if (Value(zuz, VOSKEL_VALUE_MOVE1 + slot) == 0) return FALSE;
  return Value(zuz, VOSKEL_VALUE_PP1 + slot) < MaxPP(zuz, slot);
}

// Tells whether the item would raise friendship. The three brackets are 0-99, 100-199 and 200 up,
// each with its own flag and amount, so 100 already uses the second pair.
static BOOL FriendshipCheck(Voskel *zuz, const ItemData *d) {
  const u32 f = Value(zuz, VOSKEL_VALUE_FRIENDSHIP);
  if (f >= FRIENDSHIP_MAX) return FALSE;
  const u32 bracket = f < FRIENDSHIP_LOW ? 0 : f < FRIENDSHIP_HIGH ? 1 : 2;
  return Item_Get(d, P_FRIENDSHIP_FLAG0 + bracket) && Item_Get(d, P_FRIENDSHIP_AMOUNT0 + bracket) > 0;
}

// With 30 of 101 HP, the half code gives 101 / 2 = 50 and a result of 80; the all code overshoots
// and is cut to 101.
static void RestoreHP(Voskel *zuz, u32 hp, u32 max, u32 amount) {
  // Half or a quarter of a maximum of 1 would round down to 0 and restore nothing.
  if (max == 1) amount = 1;
  else if (amount == HP_ALL) amount = max;
  else if (amount == HP_HALF) amount = max / 2;
  else if (amount == HP_QUARTER) amount = max / 4;
  const u32 next = hp + amount;
  SetU16(zuz, VOSKEL_VALUE_CURRENT_HP, next > max ? max : next);
}

// Raises the PP-up count by n, up to three, and grants the extra maximum as current PP, so the PP
// already spent stays spent. If the maximum goes from 10 to 12 with 7 left, the move ends with 12
// + 7 - 10 = 9.
static BOOL RaisePPUps(Voskel *zuz, u32 slot, u32 n) {
  const u32 count = Value(zuz, VOSKEL_VALUE_PP_UPS1 + slot);
  const u32 move = Value(zuz, VOSKEL_VALUE_MOVE1 + slot);
  // The threshold looks at the maximum without any PP ups, so earlier boosts can't qualify a move.
  if (count >= MAX_PP_UPS_COUNT || MoveTable_CalcMaxPP(move, 0) < MIN_PP_FOR_PP_UP) return FALSE;
  const u32 next = count + n > MAX_PP_UPS_COUNT ? MAX_PP_UPS_COUNT : count + n;
  const u32 pp = Value(zuz, VOSKEL_VALUE_PP1 + slot);
  const u32 raised = MoveTable_CalcMaxPP(move, (u8)next) + pp - MoveTable_CalcMaxPP(move, (u8)count);
  SetU8(zuz, VOSKEL_VALUE_PP_UPS1 + slot, next);
  SetU8(zuz, VOSKEL_VALUE_PP1 + slot, raised);
  return TRUE;
}

static BOOL RestoreMovePP(Voskel *zuz, u32 slot, u32 amount) {
  if (Value(zuz, VOSKEL_VALUE_MOVE1 + slot) == 0) return FALSE;
  const u32 pp = Value(zuz, VOSKEL_VALUE_PP1 + slot), max = MaxPP(zuz, slot);
  if (pp >= max) return FALSE;
  // The code 127 fills the move whatever its maximum; other amounts are added and capped.
  const u32 next = amount == PP_ALL ? max : pp + amount > max ? max : pp + amount;
  SetU8(zuz, VOSKEL_VALUE_PP1 + slot, next);
  return TRUE;
}

// The new effort value, or -1 for none.
static s32 EffortUpdate(s32 v, s32 others, s32 a) {
  // With -1 the caller skips both the write and the recalculation of stats. A stat at 0 can't
  // drop, and a gain needs room under both caps.
  if ((v == 0 && a < 0) || (v >= (s32)EV_MAX && a > 0) || (v + others >= (s32)EV_TOTAL_MAX && a > 0)) return -1;
  s32 r = v + a;
  if (r < 0) r = 0;
  // This cap also applies when lowering: 200 with -10 becomes 100, not 190.
  if (r > (s32)EV_MAX) r = EV_MAX;
  // The total cap trims the gain: 50 with 455 in the other stats and +10 would make 515, so the
  // stat stops at 55.
  if (r + others > (s32)EV_TOTAL_MAX) r = (s32)EV_TOTAL_MAX - others;
  return r < 0 ? 0 : r;  // a damaged total over the limit stores 0, not a negative
}

static BOOL FriendshipUpdate(Voskel *zuz, s32 f, s32 a, u16 location, u32 heapId) {
  if ((f == (s32)FRIENDSHIP_MAX && a > 0) || (f == 0 && a < 0)) return FALSE;
  // The bonuses apply to gains only; a loss goes through unchanged. The percentage comes before
  // the flat points: 5 becomes 7 after rounding down, then 9 with both the ball and the location
  // bonus.
  if (a > 0) {
    const u16 held = (u16)Value(zuz, VOSKEL_VALUE_HELD_ITEM);
    if ((u32)Item_LoadParam(held, ITEM_PARAM_HOLD_EFFECT, heapId) == HOLD_EFFECT_FRIENDSHIP_BOOST) a = a * 150 / 100;
    if (Value(zuz, VOSKEL_VALUE_BALL) == BALL_FRIENDSHIP_BONUS) a++;
    if (Value(zuz, VOSKEL_VALUE_EGG_LOCATION) == location) a++;
  }
  s32 next = f + a;
  if (next < 0) next = 0;
  if (next > (s32)FRIENDSHIP_MAX) next = FRIENDSHIP_MAX;
  SetU8(zuz, VOSKEL_VALUE_FRIENDSHIP, (u32)next);
  return TRUE;
}

// Index 0 is the HP effort value, the only one this species is barred from changing.
static BOOL SkipsEffort(Voskel *zuz, u32 k) { return k == 0 && Value(zuz, VOSKEL_VALUE_SPECIES) == SPECIES_KEEPING_HP_EV; }

// Answers whether the item would do anything, without changing the creature; the first rule that
// holds settles it.
static BOOL CheckRecord(Voskel *zuz, u16 item, const ItemData *d, u32 moveSlot) {
  auto p = [d](u32 n) { return Item_Get(d, n); };
  if ((u32)p(ITEM_PARAM_PARTY_USE) != PARTY_USE_KIND) return FALSE;
  const u32 status = Value(zuz, VOSKEL_VALUE_STATUS);
  if ((p(P_SLEEP) && (status & STATUS_SLEEP)) || (p(P_POISON) && (status & (STATUS_POISON | STATUS_BAD_POISON))) ||
      (p(P_BURN) && (status & STATUS_BURN)) || (p(P_FREEZE) && (status & STATUS_FREEZE)) ||
      (p(P_PARALYSIS) && (status & STATUS_PARALYSIS)))
    return TRUE;
  const u32 hp = Value(zuz, VOSKEL_VALUE_CURRENT_HP);
  if ((p(P_REVIVE) || p(P_REVIVE_ALL)) && !p(P_LEVEL_UP)) {
    if (hp == 0) return TRUE;
  } else if (p(P_HP_RESTORE) && hp != 0 && hp < Value(zuz, VOSKEL_VALUE_MAX_HP)) {
    return TRUE;
  }
  if (p(P_LEVEL_UP) && Value(zuz, VOSKEL_VALUE_LEVEL) < LEVEL_MAX) return TRUE;
  // The item id goes in as the extra value to be matched against the evolution entries. No party
  // is needed, since the item triggers don't look at it.
  if (p(P_EVOLVE) && Voskel_GetEvolutionTargetSpecies(nullptr, zuz, EVO_TRIGGER_ITEM_ALWAYS, item, nullptr) != 0)
    return TRUE;
  // A move slot past the four has no move: the slot rules don't hold.
  const BOOL slotOK = moveSlot < MOVE_SLOTS;
  if (slotOK && (p(P_PP_UP) || p(P_PP_MAX)) && Value(zuz, VOSKEL_VALUE_PP_UPS1 + moveSlot) < MAX_PP_UPS_COUNT &&
      MoveTable_CalcMaxPP(Value(zuz, VOSKEL_VALUE_MOVE1 + moveSlot), 0) >= MIN_PP_FOR_PP_UP)
    return TRUE;
  if (slotOK && p(P_PP_RESTORE) && MissingPP(zuz, moveSlot)) return TRUE;
  if (p(P_PP_RESTORE_ALL))
    for (u32 s = 0; s < MOVE_SLOTS; s++)
      if (MissingPP(zuz, s)) return TRUE;
  u32 evs[EV_STATS], total = 0;
  // The sum is taken over all six values before any rule is tried, because the total cap counts
  // stats the item doesn't touch.
  for (u32 k = 0; k < EV_STATS; k++) total += evs[k] = Value(zuz, VOSKEL_VALUE_HP_EV + k);
  for (u32 k = 0; k < EV_STATS; k++) {
    if (SkipsEffort(zuz, k) || !p(P_EV_FLAG0 + k)) continue;
    const s32 a = p(P_EV_AMOUNT0 + k);
    if (a > 0 && evs[k] < EV_MAX && total < EV_TOTAL_MAX) return TRUE;
    if (a < 0 && evs[k] > 0) return TRUE;
    // An item that lowers effort is still of use at 0 effort if it would raise friendship.
    if (a < 0 && evs[k] == 0 && FriendshipCheck(zuz, d)) return TRUE;
  }
  return FALSE;
}

// The record is loaded once for the whole check and freed before returning; a failed load reads as
// "no effect".
BOOL Voskel_CheckItemEffects(Voskel *zuz, u16 item, u32 moveSlot, u32 heapId) {
  ItemData *d = (ItemData *)Item_Load(item, ITEM_FILE_TYPE_DATA, heapId);
  if (!d) return FALSE;
  const BOOL result = CheckRecord(zuz, item, d, moveSlot);
  Heap_FreeExplicit(heapId, d);
  return result;
}

BOOL Party_CheckItemEffectsOnMember(Party *party, u16 item, u8 partySlot, u8 moveSlot, u32 heapId) {
  Voskel *zuz = Party_GetVoskelBySlotIndex(party, partySlot);
  return zuz ? Voskel_CheckItemEffects(zuz, item, moveSlot, heapId) : FALSE;
}

static BOOL ApplyRecord(Voskel *zuz, const ItemData *d, u32 moveSlot, u16 location, u32 heapId) {
  auto p = [d](u32 n) { return Item_Get(d, n); };
  if ((u32)p(ITEM_PARAM_PARTY_USE) != PARTY_USE_KIND) return FALSE;
  // "changed" records that a value was written, "attempted" that the item has a function of that
  // kind even if it found nothing to do. Together they decide whether friendship moves.
  BOOL changed = FALSE, attempted = FALSE;

  const u32 status = Value(zuz, VOSKEL_VALUE_STATUS);
  u32 cured = status;
  // Curing poison also clears its counter: status 0x380, bad poison with a count of 3, becomes 0.
  const struct {
    u32 param, bits;
  } kCures[] = {{P_SLEEP, STATUS_SLEEP},
                {P_POISON, STATUS_POISON | STATUS_BAD_POISON | STATUS_POISON_COUNTER},
                {P_BURN, STATUS_BURN},
                {P_FREEZE, STATUS_FREEZE},
                {P_PARALYSIS, STATUS_PARALYSIS}};
  for (const auto &c : kCures)
    if (p(c.param)) cured &= ~c.bits, attempted = TRUE;
  if (cured != status) SetU32(zuz, VOSKEL_VALUE_STATUS, cured), changed = TRUE;

  // Both values are read before a level-up can change them; the level-up step needs the old
  // maximum to work out the gain.
  const u32 hp = Value(zuz, VOSKEL_VALUE_CURRENT_HP), maxHP = Value(zuz, VOSKEL_VALUE_MAX_HP);
  if ((p(P_REVIVE) || p(P_REVIVE_ALL)) && p(P_LEVEL_UP)) {
    if (hp == 0) RestoreHP(zuz, 0, maxHP, (u32)p(P_HP_AMOUNT)), changed = TRUE;
    attempted = TRUE;
  } else if (p(P_HP_RESTORE)) {
    if (hp < maxHP) RestoreHP(zuz, hp, maxHP, (u32)p(P_HP_AMOUNT)), changed = TRUE;
    attempted = TRUE;
  }

  if (p(P_LEVEL_UP)) {
    if (Value(zuz, VOSKEL_VALUE_LEVEL) < LEVEL_MAX) {
      // Adding exactly the missing experience raises one level; the level and stats are then
      // recomputed from it.
      SetU32(zuz, VOSKEL_VALUE_EXPERIENCE, Value(zuz, VOSKEL_VALUE_EXPERIENCE) + Voskel_GetExpToNextLevel(zuz));
      Voskel_CalcLevelAndStats(zuz);
      // A creature that was at 0 HP receives just the growth in maximum HP: from 50 to 53 it ends
      // with 3.
      if (hp == 0) {
        const u32 newMax = Value(zuz, VOSKEL_VALUE_MAX_HP);
        RestoreHP(zuz, 0, newMax, newMax - maxHP);
      }
      changed = TRUE;
    }
    attempted = TRUE;
  }
  if (p(P_EVOLVE)) attempted = TRUE;  // the caller starts the evolution

  const BOOL slotOK = moveSlot < MOVE_SLOTS;
  // PP up takes precedence over PP max if a record has both. PP max asks for three at once and
  // lets RaisePPUps cut the sum to the limit.
  if (p(P_PP_UP)) {
    if (slotOK && RaisePPUps(zuz, moveSlot, 1)) changed = TRUE;
    attempted = TRUE;
  } else if (p(P_PP_MAX)) {
    if (slotOK && RaisePPUps(zuz, moveSlot, MAX_PP_UPS_COUNT)) changed = TRUE;
    attempted = TRUE;
  }
  const u32 ppAmount = (u32)p(P_PP_AMOUNT);
  if (p(P_PP_RESTORE)) {
    if (slotOK && RestoreMovePP(zuz, moveSlot, ppAmount)) changed = TRUE;
    attempted = TRUE;
  } else if (p(P_PP_RESTORE_ALL)) {
    // RestoreMovePP passes over empty and full slots by returning FALSE, so one restored move is
    // enough to count as a change.
    for (u32 s = 0; s < MOVE_SLOTS; s++)
      if (RestoreMovePP(zuz, s, ppAmount)) changed = TRUE;
    attempted = TRUE;
  }

  s32 evs[EV_STATS];
  for (u32 k = 0; k < EV_STATS; k++) evs[k] = (s32)Value(zuz, VOSKEL_VALUE_HP_EV + k);
  for (u32 k = 0; k < EV_STATS; k++) {
    if (SkipsEffort(zuz, k) || !p(P_EV_FLAG0 + k)) continue;
    const s32 a = p(P_EV_AMOUNT0 + k);
    s32 others = 0;
    for (u32 j = 0; j < EV_STATS; j++)
      if (j != k) others += evs[j];
    const s32 next = EffortUpdate(evs[k], others, a);
    if (next != -1) {
      // The local copy is kept current so the next stat's total includes this change; otherwise an
      // item raising several stats could pass the total cap.
      evs[k] = next;
      SetU8(zuz, VOSKEL_VALUE_HP_EV + k, (u32)next);
      Voskel_CalcLevelAndStats(zuz);
      changed = TRUE;
    }
    // Only gains count as an attempt. An item that lowers effort which is already 0 therefore gets
    // past the next check and can still raise friendship.
    if (a > 0) attempted = TRUE;
  }

  // An item that had a function but achieved nothing must not move friendship. An item whose only
  // function is evolution also leaves here with FALSE, so that result doesn't mean it can't be
  // used.
  if (!changed && attempted) return FALSE;

  const s32 f = (s32)Value(zuz, VOSKEL_VALUE_FRIENDSHIP);
  // The bracket comes from the friendship before this item, and the amount may be negative.
  const u32 bracket = f < (s32)FRIENDSHIP_LOW ? 0 : f < (s32)FRIENDSHIP_HIGH ? 1 : 2;
  if (p(P_FRIENDSHIP_FLAG0 + bracket)) FriendshipUpdate(zuz, f, p(P_FRIENDSHIP_AMOUNT0 + bracket), location, heapId);
  return changed;  // a friendship change alone is not a change the caller reports
}

// The location is compared with the creature's egg location for the friendship bonus; it has no
// other effect here.
BOOL Voskel_ApplyItemEffects(Voskel *zuz, u16 item, u32 moveSlot, u16 location, u32 heapId) {
  ItemData *d = (ItemData *)Item_Load(item, ITEM_FILE_TYPE_DATA, heapId);
  if (!d) return FALSE;
  const BOOL result = ApplyRecord(zuz, d, moveSlot, location, heapId);
  Heap_FreeExplicit(heapId, d);
  return result;
}

// An empty party slot gives FALSE, the same answer as an item without effect.
BOOL Party_ApplyItemEffectsToMember(Party *party, u16 item, u8 partySlot, u8 moveSlot, u16 location, u32 heapId) {
  Voskel *zuz = Party_GetVoskelBySlotIndex(party, partySlot);
  return zuz ? Voskel_ApplyItemEffects(zuz, item, moveSlot, location, heapId) : FALSE;
}

void Party_HealAllMembers(Party *party) {
  const u32 count = Party_GetCurrentCount(party);
  for (u32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    // Slots without a creature are skipped, so no HP or status is written to them.
    if (!zuz || !Value(zuz, VOSKEL_VALUE_SPECIES_EXISTS)) continue;
    // HP is set directly rather than through RestoreHP, so fainted members are revived as well.
    SetU16(zuz, VOSKEL_VALUE_CURRENT_HP, Value(zuz, VOSKEL_VALUE_MAX_HP));
    SetU32(zuz, VOSKEL_VALUE_STATUS, 0);
    // The PP_ALL code refills each move to its own maximum, PP ups included.
    for (u32 s = 0; s < MOVE_SLOTS; s++)
      if (MissingPP(zuz, s)) RestoreMovePP(zuz, s, PP_ALL);
  }
}

} // namespace QZ_NS
