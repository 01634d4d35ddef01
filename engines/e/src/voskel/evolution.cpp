// Evolution rules: friendship, level, stats, personality, held and used
// items, moves known, party members and places, each entry by its method.
#include "e/evolution.h"

#include <cstring>

#include "e/heap.h"
#include "e/item.h"
#include "e/party.h"
#include "e/qjx_rtc.h"
#include "e/services.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_moves.h"

namespace QZ_NS {

namespace {

// Works out which species a creature should turn into, or 0 for none. GetVrenEvolution gathers the
// creature's data, applies the blocks that stop evolution outright, loads the species' table into
// a heap buffer and walks its entries in order. The context decides which methods count, and the
// first entry that yields a nonzero target ends the search. Level-up entries go through
// LevelUpTarget; trade and item entries are tested in place.
enum : u32 {
  FRIENDSHIP_TO_EVOLVE = 220,
  HOLD_EFFECT_NO_EVOLVE = 64,
  SPECIES_IGNORING_IT = 64,
  SPECIES_FORM_NEVER = 172,
  ITEM_HOLD_EFFECT = 1,
  VREN_DEFENCE = 166,
  VREN_CONTEST_VALUE2 = 20,
  MALE = 0,
  FEMALE = 1,
  LAST_METHOD = 26,
};

// Starts zeroed. Held item, personality and contest2 are filled for every context that reaches the
// table, the rest only for level-up, so other contexts must not rely on them.
struct Subject {
  u32 level, friendship, attack, defence, personality, contest2, held, gender;
};

// Tests one entry. A return of 0 tells the caller to try the next one, and method is written only
// on a match, method 14 excepted.
u16 LevelUpTarget(Party *party, Vren *v, const Subject &s, const EvolutionEntry &e, u16 extra, u8 *method) {
  const u32 m = e.method, p = e.param;
  bool evolves = false;
  switch (m) {
  case 1: evolves = s.friendship >= FRIENDSHIP_TO_EVOLVE; break;
  case 2: evolves = s.friendship >= FRIENDSHIP_TO_EVOLVE && !IsNighttime(); break;
  case 3: evolves = s.friendship >= FRIENDSHIP_TO_EVOLVE && IsNighttime(); break;
  case 4:
  case 13: evolves = s.level >= p; break;
  case 8: evolves = s.level >= p && s.attack > s.defence; break;
  case 9: evolves = s.level >= p && s.attack == s.defence; break;
  case 10: evolves = s.level >= p && s.attack < s.defence; break;
  // Methods 11 and 12 split on the upper half of the personality: 0x00170000 gives 23, and 23 % 10
  // = 3, so 11 matches and 12 does not. At a sufficient level exactly one of the pair holds.
  case 11: evolves = s.level >= p && (s.personality >> 16) % 10 < 5; break;
  case 12: evolves = s.level >= p && (s.personality >> 16) % 10 >= 5; break;
  // Leaves 14 in the method with no target, so a caller can see 14 beside a result of 0; a later
  // match overwrites it.
  case 14: *method = 14; return 0;  // never, but the search goes on
  case 15: evolves = s.contest2 >= p; break;
  case 18: evolves = !IsNighttime() && s.held == p; break;
  case 19: evolves = IsNighttime() && s.held == p; break;
  case 20: evolves = VrenHasMove(v, (u16)p); break;
  case 21: evolves = party && Party_HasVren(party, (u16)p); break;
  case 22: evolves = s.gender == MALE && s.level >= p; break;
  case 23: evolves = s.gender == FEMALE && s.level >= p; break;
  // The caller passes the method number itself in extra; the entry's parameter plays no part.
  case 24:
  case 25:
  case 26: evolves = extra == m; break;
  default: break;
  }
  if (!evolves) return 0;
  *method = (u8)m;
  return e.target;
}

} // namespace

void LoadVrenEvolutionTable(u16 species, EvolutionEntry *table) {
  // A short member leaves the rest empty.
  std::memset(table, 0, EVOLUTION_TABLE_BYTES);
  const u32 size = GetVarcMemberSizeByIdPair(EVOLUTION_ARCHIVE, species);
  const u32 n = size < EVOLUTION_TABLE_BYTES ? size : (u32)EVOLUTION_TABLE_BYTES;
  if (n) ReadFromVarcMemberByIdPair(table, EVOLUTION_ARCHIVE, species, 0, n);
}

// On a result of 0 methodOut may be left unwritten, so callers should set it beforehand or look at
// the target first.
u16 GetVrenEvolution(Party *party, Vren *v, u8 context, u16 extra, u8 *methodOut) {
  const u32 species = GetVrenData(v, BOX_VREN_SPECIES, nullptr);
  Subject s{};
  s.held = GetVrenData(v, VREN_HELD_ITEM, nullptr);
  s.personality = GetVrenData(v, VREN_PERSONALITY, nullptr);
  s.contest2 = GetVrenData(v, VREN_CONTEST_VALUE2, nullptr);
  const u32 holdEffect = GetItemAttr(s.held, ITEM_HOLD_EFFECT, 0);
  // The two 64s are unrelated, one a hold effect and one a species. That species ignores the
  // block, as does the context made to skip it.
  if (species != SPECIES_IGNORING_IT && holdEffect == HOLD_EFFECT_NO_EVOLVE && context != EVO_CONTEXT_ITEM_USE_NO_EVERSTONE)
    return 0;
  if (species == SPECIES_FORM_NEVER && GetVrenData(v, VREN_FORM, nullptr) == 1) return 0;
  u8 local = 0;
  u8 *method = methodOut ? methodOut : &local;
  auto *table = static_cast<EvolutionEntry *>(Heap_Alloc(0, EVOLUTION_TABLE_BYTES));
  if (!table) return 0;
  LoadVrenEvolutionTable((u16)species, table);
  u16 target = 0;
  switch (context) {
  case EVO_CONTEXT_LEVEL_UP:
    s.level = GetVrenData(v, VREN_LEVEL, nullptr);
    s.friendship = GetVrenData(v, VREN_FRIENDSHIP, nullptr);
    s.attack = GetVrenData(v, VREN_ATTACK, nullptr);
    s.defence = GetVrenData(v, VREN_DEFENCE, nullptr);
    s.gender = GetVrenData(v, VREN_GENDER, nullptr);
    // Entries zeroed by a short table have method 0, which matches nothing, so they are passed
    // over.
    for (u32 i = 0; i < EVOLUTION_ENTRIES && !target; i++)
      if (table[i].method <= LAST_METHOD) target = LevelUpTarget(party, v, s, table[i], extra, method);
    break;
  case EVO_CONTEXT_TRADE:
    for (u32 i = 0; i < EVOLUTION_ENTRIES && !target; i++) {
      if (table[i].method == 5 || (table[i].method == 6 && s.held == table[i].param)) {
        target = table[i].target;
        *method = (u8)table[i].method;
      }
    }
    break;
  case EVO_CONTEXT_ITEM_USE:
  case EVO_CONTEXT_ITEM_USE_NO_EVERSTONE: {
    const u32 gender = GetVrenData(v, VREN_GENDER, nullptr);
    for (u32 i = 0; i < EVOLUTION_ENTRIES && !target; i++) {
      const EvolutionEntry &e = table[i];
      // Here extra is the id of the item being used, not the held one. A match reports method 0,
      // unlike the other contexts.
      const bool used = extra == e.param;
      if ((e.method == 7 && used) || (e.method == 16 && gender == MALE && used) ||
          (e.method == 17 && gender == FEMALE && used)) {
        target = e.target;
        *method = 0;
      }
    }
    break;
  }
  default: break;
  }
  Heap_Free(table);
  return target;
}

} // namespace QZ_NS
