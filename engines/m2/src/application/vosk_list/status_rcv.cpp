// Using a bag item on one party creature outside battle: the item's
// party-use block says what it does, the creature's record what is left to
// do. Both functions read the item record once and free it on every path.
#include "m2/status_rcv.h"

#include "m2/friendship.h"
#include "m2/heap.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
// The item's party-use block.
enum : u32 {
  I_KIND = 14,
  I_CURE_SLEEP = 18,
  I_CURE_POISON = 19,
  I_CURE_BURN = 20,
  I_CURE_FREEZE = 21,
  I_CURE_PARALYSIS = 22,
  I_REVIVE = 26,
  I_REVIVE_ALL = 27,
  I_LEVEL = 28,
  I_EVOLVE = 29,
  I_PP_UP = 37,
  I_PP_MAX = 38,
  I_PP_ONE = 39,
  I_PP_ALL = 40,
  I_HP = 41,
  // Six flags in a row, 42 to 47, one per stat; the amounts run in the same order from 52 to 57.
  // The loops add the stat's index to the base, so both blocks must stay unbroken.
  I_EFFORT_FLAGS = 42,
  I_EFFORT_PAST_100 = 48,
  I_FRIEND_FLAGS = 49,
  I_EFFORT_AMOUNTS = 52,
  I_HP_AMOUNT = 58,
  I_PP_AMOUNT = 59,
  I_FRIEND_AMOUNTS = 60,
  KIND_PARTY = 1,
};
// The creature's record.
enum : u32 {
  C_SPECIES = 5,
  C_EXP = 8,
  C_FRIENDSHIP = 9,
  C_EFFORT = 13,
  // A move's slot, 0 to 3, is added to this base and to the two below: slot 2 has its move at 56,
  // its PP at 60 and its PP ups at 64.
  C_MOVES = 54,
  C_PP = 58,
  C_PP_UPS = 62,
  C_FORM = 111,
  C_STATUS = 157,
  C_LEVEL = 158,
  C_HP = 160,
  C_MAX_HP = 161,
};
enum : u32 {
  STATUS_NONE = 0,
  STATUS_PARALYSIS = 1,
  STATUS_SLEEP = 2,
  STATUS_FREEZE = 3,
  STATUS_BURN = 4,
  STATUS_POISON = 5,
  LEVEL_CAP = 100,
  EFFORT_SOFT_MAX = 100,
  EFFORT_MAX = 255,
  EFFORT_TOTAL_MAX = 510,
  STATS = 6,
  MOVE_SLOTS = 4,
  PP_UPS_MAX = 3,
  PP_UP_BASE_MIN = 5,
  // These three values are codes in the item's hit-point amount, not points: StatusRcv_RestoreHp
  // turns them into shares of the maximum.
  HP_ALL = 255,
  HP_HALF = 254,
  HP_QUARTER = 253,
  FRIENDSHIP_MAX = 255,
  SPECIES_ONE_HP = 292,
};
} // namespace

static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
static u32 Prm(const void *item, u32 p) { return QVL_ItemGetParam(item, p); }
// The parameter comes back unsigned; the cast makes a lowering negative again, so 0xFFFFFFF6 reads
// as -10.
static s32 Signed(const void *item, u32 p) { return (s32)QVL_ItemGetParam(item, p); }

// An empty slot holds move 0 and is refused before its maximum PP is looked up.
static BOOL BaseTakesPPUp(u32 move) { return move != 0 && QVL_MoveGetMaxPP(move, 0) >= PP_UP_BASE_MIN; }

// The flag and amount of the friendship bracket the creature is in; false
// above the brackets.
static bool FriendshipBracket(u32 friendship, u32 *flag, u32 *amount) {
  if (friendship > FRIENDSHIP_MAX) return false;
  // The brackets are 0 to 99, 100 to 199 and 200 to 255: a friendship of 150 gives b = 1, so flag
  // 50 and amount 61.
  const u32 b = friendship < 100 ? 0 : friendship < 200 ? 1 : 2;
  *flag = I_FRIEND_FLAGS + b;
  *amount = I_FRIEND_AMOUNTS + b;
  return true;
}

// True when the item would raise friendship in the creature's present bracket; a lowering does not
// count. The early return at 255 also keeps the bracket lookup from failing, so its result needs
// no test.
static BOOL StatusRcv_CanChangeFriendship(PartyVsk *c, const void *item) {
  const u32 friendship = Get(c, C_FRIENDSHIP);
  if (friendship >= FRIENDSHIP_MAX) return FALSE;
  u32 flag, amount;
  FriendshipBracket(friendship, &flag, &amount);
  return Prm(item, flag) != 0 && Signed(item, amount) > 0;
}

static void StatusRcv_RestoreHp(PartyVsk *c, u32 from, u32 max, u32 amount) {
  // A maximum of 1 comes first because half or a quarter of it would round down to 0 and leave the
  // creature fainted. With a maximum of 77 the three codes give 77, 38 and 19.
  if (max == 1) amount = 1;
  else if (amount == HP_ALL) amount = max;
  else if (amount == HP_HALF) amount = max / 2;
  else if (amount == HP_QUARTER) amount = max / 4;
  Set(c, C_HP, from + amount > max ? max : from + amount);
}

// The slot must be 0 to 3, which UsePP checks. The PP left go up by as much as the maximum does:
// if that goes from 10 to 12, 7 left become 9.
static BOOL StatusRcv_PPUp(PartyVsk *c, u32 slot, u32 count) {
  const u32 ups = Get(c, C_PP_UPS + slot), move = Get(c, C_MOVES + slot);
  if (ups >= PP_UPS_MAX || !BaseTakesPPUp(move)) return FALSE;
  const u32 now = ups + count > PP_UPS_MAX ? PP_UPS_MAX : ups + count;
  const u32 before = QVL_MoveGetMaxPP(move, ups), after = QVL_MoveGetMaxPP(move, now);
  Set(c, C_PP_UPS + slot, now);
  Set(c, C_PP + slot, (u8)(Get(c, C_PP + slot) + after - before));
  return TRUE;
}

// The new effort value, or -1 for none. Past 100 a raise still stops at
// 255: the value has 8 bits.
static s32 StatusRcv_AddEffort(s32 value, s32 others, s32 amount, BOOL mayPass100) {
  if (value == 0 && amount < 0) return -1;
  if (amount > 0) {
    // A raise is refused outright when there is no room for it: at 255, at 100 or more unless the
    // item may pass 100, or when the six values already total 510.
    if (value >= (s32)EFFORT_MAX || (value >= (s32)EFFORT_SOFT_MAX && !mayPass100) ||
        value + others >= (s32)EFFORT_TOTAL_MAX)
      return -1;
  }
  value += amount;
  // Without leave to pass 100, 95 + 10 stops at 100. A lowering stops at 0, so 5 - 10 gives 0.
  if (amount > 0 && !mayPass100 && value > (s32)EFFORT_SOFT_MAX) value = EFFORT_SOFT_MAX;
  else if (value < 0) value = 0;
  if (value > (s32)EFFORT_MAX) value = EFFORT_MAX;
  // Keeps the six values within 510 together: with 505 in the others, a new value of 10 is cut to
  // 5.
  if (others + value > (s32)EFFORT_TOTAL_MAX) value = (s32)EFFORT_TOTAL_MAX - others;
  return value;
}

static BOOL StatusRcv_ChangeFriendship(PartyVsk *c, u32 friendship, s32 amount, u16 item, u16 zoneId, HeapID heap) {
  // The amount serves just for this test at the two ends of the range; the call below is given the
  // item's number instead.
  if ((friendship == FRIENDSHIP_MAX && amount > 0) || (friendship == 0 && amount < 0)) return FALSE;
  FriendshipManagerCalcItem(c, item, zoneId, heap);
  return TRUE;
}

// ---------------------------------------------------------------- the check

static BOOL Cures(const void *item, u32 status) {
  switch (status) {
  case STATUS_SLEEP: return Prm(item, I_CURE_SLEEP) != 0;
  case STATUS_POISON: return Prm(item, I_CURE_POISON) != 0;
  case STATUS_BURN: return Prm(item, I_CURE_BURN) != 0;
  case STATUS_FREEZE: return Prm(item, I_CURE_FREEZE) != 0;
  case STATUS_PARALYSIS: return Prm(item, I_CURE_PARALYSIS) != 0;
  default: return FALSE;
  }
}

// An item that also raises the level is not treated as a revival: the level step in UseHpAndLevel
// gets a fainted creature up by itself.
static BOOL Revives(const void *item) {
  return (Prm(item, I_REVIVE) || Prm(item, I_REVIVE_ALL)) && !Prm(item, I_LEVEL);
}

static BOOL EffortUsable(PartyVsk *c, const void *item) {
  u32 value[STATS], total = 0;
  for (u32 s = 0; s < STATS; s++) total += value[s] = Get(c, C_EFFORT + s);
  const BOOL past100 = Prm(item, I_EFFORT_PAST_100) != 0;
  for (u32 s = 0; s < STATS; s++) {
    if (!Prm(item, I_EFFORT_FLAGS + s)) continue;
    const s32 amount = Signed(item, I_EFFORT_AMOUNTS + s);
    if (amount > 0) {
      // Skips this one stat and goes on, so a flag for another stat can still make the item
      // usable.
      if (s == 0 && Get(c, C_SPECIES) == SPECIES_ONE_HP) continue;
      if ((value[s] < EFFORT_SOFT_MAX || past100) && value[s] < EFFORT_MAX && total < EFFORT_TOTAL_MAX) return TRUE;
    } else if (amount < 0) {
      // With nothing left to lower, the item is still usable if it would raise friendship.
      if (value[s] > 0 || StatusRcv_CanChangeFriendship(c, item)) return TRUE;
    }
  }
  return FALSE;
}

// The first test that holds settles the answer, and one that fails falls through, since an item
// can carry several uses. A revival item on a creature that has not fainted still goes on to the
// level, PP and effort tests.
static BOOL CanUse(PartyVsk *c, const void *item, u32 slot) {
  if (Prm(item, I_KIND) != KIND_PARTY) return FALSE;
  if (Cures(item, Get(c, C_STATUS))) return TRUE;
  const u32 hp = Get(c, C_HP);
  if (Revives(item)) {
    if (hp == 0) return TRUE;
  } else if (Prm(item, I_HP) && hp != 0 && hp < Get(c, C_MAX_HP)) {
    return TRUE;
  }
  if (Prm(item, I_LEVEL) && Get(c, C_LEVEL) < LEVEL_CAP) return TRUE;
  // A slot of 4 or more stands for no single move; the test keeps the slot from being added to a
  // base and reaching another field.
  const bool oneMove = slot < MOVE_SLOTS;
  if ((Prm(item, I_PP_UP) || Prm(item, I_PP_MAX)) && oneMove && Get(c, C_PP_UPS + slot) < PP_UPS_MAX &&
      BaseTakesPPUp(Get(c, C_MOVES + slot)))
    return TRUE;
  if (Prm(item, I_PP_ONE) && oneMove && VoskParty_CheckPPNeedsReplenish(c, slot)) return TRUE;
  if (Prm(item, I_PP_ALL))
    for (u32 s = 0; s < MOVE_SLOTS; s++)
      if (VoskParty_CheckPPNeedsReplenish(c, s)) return TRUE;
  return EffortUsable(c, item);
}

int StatusRcv_CanUseItem(PartyVsk *creature, u16 item, u16 moveSlot, HeapID heap) {
  void *record = QVL_ItemReadDataFile(item, 0, heap);
  const BOOL usable = record && CanUse(creature, record, moveSlot);
  if (record) QJL_HeapFree(record);
  return usable ? 1 : 0;
}

// ---------------------------------------------------------------- the use

namespace {
// `effect` says the item has a use of some kind, `changed` that the creature's record was altered.
// Use gives up before the friendship step when the first is set without the second.
struct Marks {
  bool changed = false, effect = false;
};
} // namespace

static void UseHpAndLevel(PartyVsk *c, const void *item, Marks &m) {
  const u32 hp = Get(c, C_HP), max = Get(c, C_MAX_HP);
  if (Revives(item)) {
    m.effect = true;
    if (hp == 0) StatusRcv_RestoreHp(c, 0, max, Prm(item, I_HP_AMOUNT)), m.changed = true;
  } else if (Prm(item, I_HP)) {
    m.effect = true;
    if (hp < max) StatusRcv_RestoreHp(c, hp, max, Prm(item, I_HP_AMOUNT)), m.changed = true;
  }
  if (!Prm(item, I_LEVEL)) return;
  m.effect = true;
  const u32 level = Get(c, C_LEVEL);
  if (level >= LEVEL_CAP) return;
  // The level field is not written here. Experience goes to the amount for the next level, and the
  // stats are worked out again before the new maximum is read below.
  Set(c, C_EXP, QVL_UtilGetVskLvExp(Get(c, C_SPECIES), Get(c, C_FORM), level + 1));
  VoskParty_RecalcStats(c);
  if (hp == 0) {
    // A fainted creature gets up with just the points its maximum grew by: from 40 to 43 it has 3.
    // `max` is still the value read before the recalculation.
    const u32 grown = Get(c, C_MAX_HP);
    StatusRcv_RestoreHp(c, 0, grown, grown > max ? grown - max : 0);
  }
  m.changed = true;
}

static void UsePP(PartyVsk *c, const void *item, u32 slot, Marks &m) {
  const bool oneMove = slot < MOVE_SLOTS;
  if (Prm(item, I_PP_UP)) {
    m.effect = true;
    if (oneMove && StatusRcv_PPUp(c, slot, 1)) m.changed = true;
  } else if (Prm(item, I_PP_MAX)) {
    m.effect = true;
    if (oneMove && StatusRcv_PPUp(c, slot, PP_UPS_MAX)) m.changed = true;
  }
  const u32 amount = Prm(item, I_PP_AMOUNT);
  if (Prm(item, I_PP_ONE)) {
    m.effect = true;
    if (oneMove && VoskParty_AddPP(c, slot, amount)) m.changed = true;
  } else if (Prm(item, I_PP_ALL)) {
    m.effect = true;
    // The loop does not stop at the first success, so all four slots get their PP.
    for (u32 s = 0; s < MOVE_SLOTS; s++)
      if (VoskParty_AddPP(c, s, amount)) m.changed = true;
  }
}

// False when the use ends at once: a hit-point effort raise on the species
// that keeps 1 hit point.
static bool UseEffort(PartyVsk *c, const void *item, Marks &m) {
  s32 value[STATS];
  for (u32 s = 0; s < STATS; s++) value[s] = (s32)Get(c, C_EFFORT + s);
  const BOOL past100 = Prm(item, I_EFFORT_PAST_100) != 0;
  for (u32 s = 0; s < STATS; s++) {
    if (!Prm(item, I_EFFORT_FLAGS + s)) continue;
    const s32 amount = Signed(item, I_EFFORT_AMOUNTS + s);
    // Stat 0 comes first in the loop, so no effort value has been written when the use ends here.
    if (s == 0 && amount > 0 && Get(c, C_SPECIES) == SPECIES_ONE_HP) return false;
    s32 others = 0;
    for (u32 o = 0; o < STATS; o++)
      if (o != s) others += value[o];
    const s32 now = StatusRcv_AddEffort(value[s], others, amount, past100);
    if (now != -1) {
      // The local copy is kept up to date so that the next stat's `others` counts this change
      // towards the 510.
      value[s] = now;
      Set(c, C_EFFORT + s, (u32)now);
      VoskParty_RecalcStats(c);
      m.changed = true;
    }
    // A lowering leaves `effect` unset, so with the effort already at 0 Use still reaches the
    // friendship step.
    if (amount > 0) m.effect = true;
  }
  return true;
}

static int Use(PartyVsk *c, const void *item, u16 itemId, u32 slot, u16 zoneId, HeapID heap) {
  if (Prm(item, I_KIND) != KIND_PARTY) return 0;
  Marks m;
  if (Prm(item, I_CURE_SLEEP) || Prm(item, I_CURE_POISON) || Prm(item, I_CURE_BURN) || Prm(item, I_CURE_FREEZE) ||
      Prm(item, I_CURE_PARALYSIS)) {
    m.effect = true;
    if (Get(c, C_STATUS) != STATUS_NONE) Set(c, C_STATUS, STATUS_NONE), m.changed = true;
  }
  UseHpAndLevel(c, item, m);
  // No evolution takes place here. The mark alone makes Use return 0 for an item that does nothing
  // else.
  if (Prm(item, I_EVOLVE)) m.effect = true;
  UsePP(c, item, slot, m);
  if (!UseEffort(c, item, m)) return 0;
  if (m.effect && !m.changed) return 0;
  const u32 friendship = Get(c, C_FRIENDSHIP);
  u32 flag, amount;
  if (FriendshipBracket(friendship, &flag, &amount) && Prm(item, flag))
    StatusRcv_ChangeFriendship(c, friendship, Signed(item, amount), itemId, zoneId, heap);
  return m.changed ? 1 : 0;
}

int StatusRcv_UseItem(PartyVsk *creature, u16 item, u16 moveSlot, u16 zoneId, HeapID heap) {
  void *record = QVL_ItemReadDataFile(item, 0, heap);
  if (!record) return 0;
  const int changed = Use(creature, record, item, moveSlot, zoneId, heap);
  QJL_HeapFree(record);
  return changed;
}

} // namespace QZ_NS
