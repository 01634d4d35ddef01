// The battle's small records: the creature sets (a move's targets with the
// damage each took), the ring of the last 120 moves used, the faints of the
// last four turns, and the map of who stands on which position.
#include "m2/btl_records.h"

#include <cstring>
#include <utility>

#include "m2/btl_calc.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

// ---------------------------------------------------------------- creature sets

namespace {
// Keeps the battle's bookkeeping in fixed-size structures that the caller owns. A creature set is
// a group of parallel arrays, where a creature's slot, found by pointer, selects its damage, hit
// kind and speed. Moves go into a ring that is read from the newest back, and faints into per-turn
// lists that shift by one at each new turn. The position map holds two views, the id on each
// position and the last position noted for each id, and the second is not cleared when a creature
// leaves. The faint record and the map need their init functions first, because an id of zero is a
// real creature and not an empty place.
s32 Find(const BtlVrenSet *set, const BattleVren *creature) {
  for (u32 i = 0; i < set->count && i < BTL_SET_MAX; i++)
    if (set->vrens[i] == creature) return (s32)i;
  return -1;
}

// Every column of an entry moves with it: a damage left behind would be
// read as the next creature's.
void Exchange(BtlVrenSet *set, u32 a, u32 b) {
  std::swap(set->vrens[a], set->vrens[b]);
  std::swap(set->hpDamage[a], set->hpDamage[b]);
  std::swap(set->subDamage[a], set->subDamage[b]);
  std::swap(set->hitKind[a], set->hitKind[b]);
  std::swap(set->speedScratch[a], set->speedScratch[b]);
}
// The source slot keeps its old contents, so the caller must overwrite or clear it afterwards.
void Move(BtlVrenSet *set, u32 to, u32 from) {
  set->vrens[to] = set->vrens[from];
  set->hpDamage[to] = set->hpDamage[from];
  set->subDamage[to] = set->subDamage[from];
  set->hitKind[to] = set->hitKind[from];
  set->speedScratch[to] = set->speedScratch[from];
}
void ClearEntry(BtlVrenSet *set, u32 i) {
  set->vrens[i] = nullptr;
  set->hpDamage[i] = set->subDamage[i] = set->speedScratch[i] = 0;
  set->hitKind[i] = 0;
}
} // namespace

// This also resets the iteration position, the highest count and the target count, so nothing of
// the set's earlier use remains.
void BtlVrenSet_Clear(BtlVrenSet *set) { std::memset(set, 0, sizeof(*set)); }

// A null creature, a full set and a creature already present are all ignored, so adding twice
// keeps the damage recorded so far.
void BtlVrenSet_Add(BtlVrenSet *set, BattleVren *creature) {
  if (!creature || set->count >= BTL_SET_MAX || Find(set, creature) >= 0) return;
  ClearEntry(set, set->count);
  set->vrens[set->count++] = creature;
  // The highest count does not fall on removal: after three additions and two removals the count
  // is 1 and this stays 3.
  if (set->count > set->countMax) set->countMax = set->count;
}

void BtlVrenSet_AddDamage(BtlVrenSet *set, BattleVren *creature, u32 damage, BOOL substitute) {
  // A creature not yet in the set joins it here. If the set is full the search below fails and the
  // damage is dropped.
  BtlVrenSet_Add(set, creature);
  const s32 i = Find(set, creature);
  if (i < 0) return;
  if (substitute) {
    set->subDamage[i] = (u16)(set->subDamage[i] + damage);
    // The hit kind is that of the latest hit: 0 for none, 1 for the creature itself, 2 for its
    // substitute. After 40 on the substitute and then 25 on the creature it is 1, with both sums
    // kept.
    set->hitKind[i] = 2;
  } else {
    set->hpDamage[i] = (u16)(set->hpDamage[i] + damage);
    set->hitKind[i] = 1;
  }
}

// The iteration position steps back with the removal, so removing the
// creature just returned goes on with the next; at 0 it wraps and the
// iteration is over until the next reset.
void BtlVrenSet_Remove(BtlVrenSet *set, BattleVren *creature) {
  const s32 at = Find(set, creature);
  if (at < 0) return;
  // Later entries close the gap in order, so a sorted set stays sorted: A, B, C without A becomes
  // B, C.
  for (u32 i = (u32)at + 1; i < set->count; i++) Move(set, i - 1, i);
  set->count--;
  ClearEntry(set, set->count);
  set->index--;
}

BattleVren *BtlVrenSet_Get(const BtlVrenSet *set, u32 index) {
  return index < set->count && index < BTL_SET_MAX ? set->vrens[index] : nullptr;
}
void BtlVrenSet_ResetIndex(BtlVrenSet *set) { set->index = 0; }
// At the end the position does not advance, so further calls keep returning null until a reset.
BattleVren *BtlVrenSet_GetNext(BtlVrenSet *set) {
  return set->index < set->count ? set->vrens[set->index++] : nullptr;
}
u32 BtlVrenSet_GetCount(const BtlVrenSet *set) { return set->count; }
u32 BtlVrenSet_GetCountMax(const BtlVrenSet *set) { return set->countMax; }
// Notes how many targets there are at this moment; later removals do not change the number.
void BtlVrenSet_SetNumTargets(BtlVrenSet *set) { set->numTargets = set->count; }

BOOL BtlVrenSet_GetTotalDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out) {
  const s32 i = Find(set, creature);
  // A creature in the set that has not been hit answers FALSE and leaves out untouched, which
  // tells it apart from one hit for 0 damage.
  if (i < 0 || !set->hitKind[i]) return FALSE;
  *out = (u32)set->hpDamage[i] + set->subDamage[i];
  return TRUE;
}
BOOL BtlVrenSet_GetHpDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out) {
  const s32 i = Find(set, creature);
  // This answers only if the latest hit was on the creature itself, whereas the total above
  // accepts either kind.
  if (i < 0 || set->hitKind[i] != 1) return FALSE;
  *out = set->hpDamage[i];
  return TRUE;
}

// Separates a set that has lost its targets from one that never had any.
BOOL BtlVrenSet_IsEmptyAfterTargeting(const BtlVrenSet *set) {
  return set->count == 0 && (set->countMax != 0 || set->numTargets != 0);
}

u32 BtlVrenSet_CopyNotFainted(const BtlVrenSet *from, BtlVrenSet *to) {
  // The destination must be a different set, since clearing it first would empty the source. Only
  // the creatures are copied; their damage stays behind.
  BtlVrenSet_Clear(to);
  for (u32 i = 0; i < from->count; i++)
    if (!IsFainted(from->vrens[i])) BtlVrenSet_Add(to, from->vrens[i]);
  return to->count;
}

namespace {
u32 CopySide(const BtlVrenSet *from, const BattleVren *creature, BtlVrenSet *to, BOOL allies) {
  BtlVrenSet_Clear(to);
  const u8 id = GetVrenID(creature);
  // Both sides are reduced to a truth value before comparing, so any non-zero answer counts as an
  // ally. As above, source and destination must be different sets.
  for (u32 i = 0; i < from->count; i++)
    if ((IsAllyVrenID(GetVrenID(from->vrens[i]), id) != 0) == (allies != 0)) BtlVrenSet_Add(to, from->vrens[i]);
  return to->count;
}
} // namespace

u32 BtlVrenSet_CopyAllies(const BtlVrenSet *from, const BattleVren *creature, BtlVrenSet *to) {
  return CopySide(from, creature, to, TRUE);
}
u32 BtlVrenSet_CopyOpponents(const BtlVrenSet *from, const BattleVren *creature, BtlVrenSet *to) {
  return CopySide(from, creature, to, FALSE);
}

void BtlVrenSet_RemoveFainted(BtlVrenSet *set) {
  // Going from the last entry down is what makes removal possible inside the loop: the entries
  // that shift have already been checked.
  for (u32 i = set->count; i-- > 0;)
    if (IsFainted(set->vrens[i])) BtlVrenSet_Remove(set, set->vrens[i]);
}

// Faster first; equal speeds by a toss at each comparison.
void SortBySpeed(BtlVrenSet *set, BtlServerFlow *flow) {
  if (set->count < 2) return;
  // Speeds are worked out once per creature before sorting, and Exchange carries them along with
  // their creatures.
  for (u32 i = 0; i < set->count; i++)
    set->speedScratch[i] = (u16)ServerEvent_CalculateSpeed(flow, set->vrens[i], TRUE);
  for (u32 i = 0; i < set->count; i++)
    for (u32 j = i + 1; j < set->count; j++) {
      // Both speeds are read again on every pass because an exchange changes slot i. Speeds 50,
      // 80, 60 become 80, 50, 60 and then 80, 60, 50.
      const u32 a = set->speedScratch[i], b = set->speedScratch[j];
      // A random number is drawn only on a tie, so changing the order or number of comparisons
      // also changes the draws.
      if (b > a || (b == a && BattleRandom(2) == 1)) Exchange(set, i, j);
    }
}

// ---------------------------------------------------------------- the move record

namespace {
// Steps back around the ring, from 0 to its last entry.
u32 Prev(u32 index) { return index == 0 ? BTL_MOVEREC_MAX - 1 : index - 1; }

// Calls visit on each entry from the newest back, until an empty entry or
// the write index again; visit answers whether to go on.
template <typename Visit>
void WalkBack(const BtlMoveRec *rec, Visit visit) {
  const u32 start = rec->writeIndex % BTL_MOVEREC_MAX;
  u32 i = start;
  // With the write index at 3 the visits go 2, 1, 0, 119 and so on. In a full ring the entry at 3
  // is the oldest and comes last, which is why the test stands at the end of the loop.
  do {
    i = Prev(i);
    const BtlMoveRecEntry &e = rec->entries[i];
    if (e.move == 0 || !visit(e)) return;
  } while (i != start);
}
} // namespace

void BtlMoveRec_Init(BtlMoveRec *rec) { std::memset(rec, 0, sizeof(*rec)); }

// The move must not be 0: that marks an empty entry and would hide everything older from WalkBack.
// Once the ring is full, each addition overwrites the oldest entry.
void BtlMoveRec_Add(BtlMoveRec *rec, u16 move, u32 turn, u8 id) {
  const u32 at = rec->writeIndex % BTL_MOVEREC_MAX;
  rec->entries[at] = {turn, move, id, 0};
  rec->writeIndex = at + 1 == BTL_MOVEREC_MAX ? 0 : at + 1;
}

// Marks the newest entry, so it has to be called before the next move is added. On an empty record
// it does nothing.
void BtlMoveRec_MarkLastSucceeded(BtlMoveRec *rec) {
  BtlMoveRecEntry &e = rec->entries[Prev(rec->writeIndex % BTL_MOVEREC_MAX)];
  if (e.move) e.succeeded = 1;
}

// Counts uses by any creature, and only those still in the ring.
u32 GetUsedMoveCount(const BtlMoveRec *rec, u16 move, u32 turn) {
  u32 n = 0;
  WalkBack(rec, [&](const BtlMoveRecEntry &e) {
    n += e.move == move && e.turn == turn;
    return true;
  });
  return n;
}

BOOL BtlMoveRec_IsUsed(const BtlMoveRec *rec, u16 move, u32 turn) { return GetUsedMoveCount(rec, move, turn) != 0; }

u16 BtlMoveRec_GetSucceededMove(const BtlMoveRec *rec, u32 turn) {
  u16 found = 0;
  WalkBack(rec, [&](const BtlMoveRecEntry &e) {
    // The walk starts at the newest entry and stops at the first match, so the result is the
    // turn's latest successful move, or 0 if there is none.
    if (e.turn == turn && e.succeeded) found = e.move;
    return found == 0;
  });
  return found;
}

// ---------------------------------------------------------------- the faint record

namespace {
void BtlFaintRecTurn_Init(BtlFaintRecTurn *turn) {
  turn->count = 0;
  std::memset(turn->handled, 0, sizeof(turn->handled));
  std::memset(turn->ids, BTL_VREN_NONE, sizeof(turn->ids));
}
} // namespace

void BtlFaintRec_Init(BtlFaintRec *rec) {
  for (BtlFaintRecTurn &t : rec->turns) BtlFaintRecTurn_Init(&t);
}

void BtlFaintRec_NextTurn(BtlFaintRec *rec) {
  // Copying starts at the oldest turn, which is dropped. The other direction would spread turn 0
  // over all the turns.
  for (u32 t = BTL_FAINTREC_TURNS - 1; t > 0; t--) rec->turns[t] = rec->turns[t - 1];
  BtlFaintRecTurn_Init(&rec->turns[0]);
}

// Faints are added to the current turn in order, without a check for repeats; once the list is
// full, further ones are dropped.
void BtlFaintRec_Add(BtlFaintRec *rec, u8 id) {
  BtlFaintRecTurn &t = rec->turns[0];
  if (t.count < BTL_VRENS) t.ids[t.count++] = id;
}

u32 BtlFaintRec_GetCount(const BtlFaintRec *rec, u32 turnsAgo) {
  return turnsAgo < BTL_FAINTREC_TURNS ? rec->turns[turnsAgo].count : 0;
}
u8 BtlFaintRec_GetVrenId(const BtlFaintRec *rec, u32 turnsAgo, u32 index) {
  return turnsAgo < BTL_FAINTREC_TURNS && index < rec->turns[turnsAgo].count && index < BTL_VRENS
             ? rec->turns[turnsAgo].ids[index]
             : (u8)BTL_VREN_NONE;
}
BOOL BtlFaintRec_IsHandled(const BtlFaintRec *rec, u32 turnsAgo, u32 index) {
  // The index is checked against the size of the array and not against the number of faints.
  return turnsAgo < BTL_FAINTREC_TURNS && index < BTL_VRENS && rec->turns[turnsAgo].handled[index];
}
void BtlFaintRec_SetHandled(BtlFaintRec *rec, u32 turnsAgo, u32 index) {
  if (turnsAgo < BTL_FAINTREC_TURNS && index < BTL_VRENS) rec->turns[turnsAgo].handled[index] = 1;
}
u8 BtlFaintRec_GetLastFainted(const BtlFaintRec *rec) {
  // Turns are searched from the current one back, so the answer is the last faint of the most
  // recent turn that had any.
  for (const BtlFaintRecTurn &t : rec->turns)
    if (t.count) return t.ids[(t.count <= BTL_VRENS ? (u32)t.count : (u32)BTL_VRENS) - 1];
  return BTL_VREN_NONE;
}

// ---------------------------------------------------------------- the position map

namespace {
// Guards the indexing of posOfVren, which has no place for the empty id.
BOOL ValidId(u32 id) { return id < BTL_VRENS; }

void BtlPosVosk_SetupPos(BtlPosTable *table, BtlMainWork *work, VoskCon *container, u32 pos) {
  const u32 client = BattlePosToClientID(work, pos);
  if (client >= BTL_CLIENTS) return;
  BtlPosEntry &e = table->entries[pos];
  // The position exists and has its client even when no creature able to fight stands there; its
  // id then stays empty, and GetEmptyPositions can report it.
  e.exists = 1;
  e.client = (u8)client;
  const BattleVren *v = GetClientVrenData(container, client, GetPosIndexInClient(work, pos));
  if (!v || IsFainted(v)) return;
  e.id = GetVrenID(v);
  if (ValidId(e.id)) table->posOfVren[e.id] = (u8)pos;
}

// The creature on the position and every foe standing elsewhere add each
// other to the creatures they have faced.
void BtlPosVosk_RecordOpponents(BtlPosTable *table, u32 pos, VoskCon *container) {
  if (!container) return;
  const u8 id = table->entries[pos].id;
  BattleVren *self = GetVoskParam(container, id);
  if (!self) return;
  for (u32 p = 0; p < BTL_POSITIONS; p++) {
    const u8 other = table->entries[p].id;
    if (p == pos || !ValidId(other) || IsAllyVrenID(id, other)) continue;
    BattleVren *foe = GetVoskParam(container, other);
    if (!foe) continue;
    BattleVren_AddConfrontedVren(self, other);
    BattleVren_AddConfrontedVren(foe, id);
  }
}

void BtlPosVosk_UpdatePosOfVren(BtlPosTable *table, u32 pos) {
  const u8 id = table->entries[pos].id;
  if (ValidId(id)) table->posOfVren[id] = (u8)pos;
}
} // namespace

void BtlPosVosk_Init(BtlPosTable *table, BtlMainWork *work, VoskCon *container) {
  std::memset(table, 0, sizeof(*table));
  // Clearing to zero would place creature 0 everywhere, so both views are then filled with their
  // own empty values.
  for (BtlPosEntry &e : table->entries) e.id = BTL_VREN_NONE;
  std::memset(table->posOfVren, BTL_POS_NONE, sizeof(table->posOfVren));
  const u32 last = GetValidPosMax(work);
  // The last valid position is included. Creatures placed here are not recorded as having faced
  // each other; SetVren does that.
  for (u32 pos = 0; pos <= last && pos < BTL_POSITIONS; pos++) BtlPosVosk_SetupPos(table, work, container, pos);
}

void BtlPosVosk_SetVren(BtlPosTable *table, u32 position, u8 id, VoskCon *container) {
  if (position >= BTL_POSITIONS) return;
  // An id out of range empties the position, and nothing else is updated.
  table->entries[position].id = ValidId(id) ? id : (u8)BTL_VREN_NONE;
  if (!ValidId(id)) return;
  table->posOfVren[id] = (u8)position;
  BtlPosVosk_RecordOpponents(table, position, container);
}

// Only the position's entry is emptied. posOfVren keeps the place the creature last held, so
// BtlPosVosk_GetPosOfVren still answers for it while GetBattlePos does not.
void BtlPosVosk_RemoveVren(BtlPosTable *table, u8 id) {
  for (BtlPosEntry &e : table->entries)
    if (e.id == id) {
      e.id = BTL_VREN_NONE;
      return;
    }
}

void BtlPosVosk_Swap(BtlPosTable *table, u32 a, u32 b) {
  if (a >= BTL_POSITIONS || b >= BTL_POSITIONS) return;
  std::swap(table->entries[a].client, table->entries[b].client);
  std::swap(table->entries[a].id, table->entries[b].id);
  // The entries have already changed places, so both ids must have their noted positions renewed,
  // or they would still point to where they stood before.
  BtlPosVosk_UpdatePosOfVren(table, a);
  BtlPosVosk_UpdatePosOfVren(table, b);
}

void BtlPosVosk_Rotate(BtlPosTable *table, u32 direction, u32 client, BattleVren *incoming, VoskCon *container) {
  if (direction < 2) return;
  u8 mine[BTL_POSITIONS];
  u32 n = 0;
  // Positions are collected in ascending order, which makes mine[0] the front and the next two the
  // sides.
  for (u32 p = 0; p < BTL_POSITIONS; p++)
    if (table->entries[p].exists && table->entries[p].client == client) mine[n++] = (u8)p;
  if (n == 0) return;
  // A client standing on one position only (the rotation battle's usual
  // set-up) has no side slots to turn: its front takes the incoming creature.
  if (n >= 3) {
    // With ids 7, 8, 9 from the front, direction 2 puts 9 on the first side and 7 on the second,
    // and any higher direction puts 8 on the second and 7 on the first. The front is filled
    // afterwards with the incoming creature.
    const u32 in = direction == 2 ? 1 : 2, out = direction == 2 ? 2 : 1;
    const u8 leaving = table->entries[mine[0]].id;
    table->entries[mine[in]].id = table->entries[mine[out]].id;
    table->entries[mine[out]].id = leaving;
  }
  if (incoming && !IsFainted(incoming)) BtlPosVosk_SetVren(table, mine[0], GetVrenID(incoming), container);
  else table->entries[mine[0]].id = BTL_VREN_NONE;
  // The sides were written directly, without SetVren, so their noted positions are renewed here.
  for (u32 i = 0; i < n; i++) BtlPosVosk_UpdatePosOfVren(table, mine[i]);
}

// The caller's array needs room for BTL_POSITIONS entries. Positions are written in ascending
// order, and the result is how many.
u32 BtlPosVosk_GetEmptyPositions(const BtlPosTable *table, BtlMainWork *, u32 client, u8 *out) {
  u32 n = 0;
  for (u32 p = 0; p < BTL_POSITIONS; p++) {
    const BtlPosEntry &e = table->entries[p];
    if (e.exists && e.client == client && e.id == BTL_VREN_NONE) out[n++] = (u8)p;
  }
  return n;
}

// Searches the entries themselves, so it finds a creature only while it stands on a position.
// Given the empty id, it returns the first existing position without a creature.
u32 GetBattlePos(const BtlPosTable *table, u8 id) {
  for (u32 p = 0; p < BTL_POSITIONS; p++)
    if (table->entries[p].exists && table->entries[p].id == id) return p;
  return BTL_POS_NONE;
}
BOOL DoesBattleVrenExist(const BtlPosTable *table, u8 id) { return GetBattlePos(table, id) != BTL_POS_NONE; }
BOOL BtlPosVosk_IsVrenAtActivePos(const BtlPosTable *table, const BtlMainWork *work, u8 id) {
  const u32 pos = GetBattlePos(table, id);
  return pos != BTL_POS_NONE && IsActivePos(work, pos);
}
// Returns the last position noted, which may be one the creature has since left. Use GetBattlePos
// to learn whether it still stands there.
u32 BtlPosVosk_GetPosOfVren(const BtlPosTable *table, u8 id) {
  return ValidId(id) ? table->posOfVren[id] : (u32)BTL_POS_NONE;
}
u8 GetExistVoskID(const BtlPosTable *table, u32 position) {
  return position < BTL_POSITIONS ? table->entries[position].id : (u8)BTL_VREN_NONE;
}

} // namespace QZ_NS
