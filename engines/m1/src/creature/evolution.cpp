// The evolution check. Each method belongs to one trigger; the first entry
// of the species' record whose method belongs to the trigger and whose
// condition holds gives the target. Entries of an unknown method or whose
// target is no species are passed over; a short or missing record reads as
// empty entries.
#include "m1/evolution.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/play_time.h"
#include "m1/qvl_item.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Decides which species a creature turns into, if any. CheckEvolveSpecies fills one Facts value
// with what the trigger needs, reads the species' entries, and lets TriggerOf and then Holds sift
// them in record order. Facts left unread for a trigger stay zero, so a condition means something
// only under the trigger TriggerOf gives its method; a new method has to be entered in both. The
// remaining functions give other callers single record fields and the learned-move test.
enum : u32 {
  METHOD_LAST = 28,
  METHOD_CONTINUE = 15,  // writes its number and lets the search go on
  SPECIES_LAST = 649,
  // A hold effect, unlike the next 64, which is a species number; the two are not linked.
  HOLD_STOPS_EVOLUTION = 64,
  SPECIES_STOP_EXEMPT = 64,
  FRIENDSHIP_NEEDED = 220,
  TRADE_PAIR_A = 588,
  TRADE_PAIR_B = 616,
  TRIGGER_NONE = 0xFF,
};

QZ_MACHDATA char evolution_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "evolution_sFileName", evolution_sFileName, "u8")

// The place-bound methods' zones, a program constant each.
static const u16 EVOLVE_ELEC_ZONES[] = {195, 196, 197};
static const u16 EVOLVE_MOSSROCK_ZONES[] = {155};
static const u16 EVOLVE_ICEROCK_ZONES[] = {203};
static const u16 EVOLVE_ELEC2_ZONES[] = {195, 196, 197};

static bool ZoneIn(const u16 *zones, u32 count, u32 zone) {
  for (u32 i = 0; i < count; i++)
    if (zones[i] == zone) return true;
  return false;
}
// Takes the array itself, since sizeof on a pointer would give a wrong element count.
#define QZ_ZONE_IN_(list, zone) ZoneIn(list, sizeof list / sizeof list[0], zone)

// The trigger a method belongs to (both item triggers count as the item
// use), or none.
static u32 TriggerOf(u32 method) {
  switch (method) {
  case 5: case 6: case 7: return EVOLVE_TRADE;
  case 8: case 17: case 18: return EVOLVE_ITEM;
  // Method 15 also lands here, as a level-up method; 0 and numbers above 28 belong to no trigger.
  default: return method >= 1 && method <= METHOD_LAST ? (u32)EVOLVE_LEVEL_UP : (u32)TRIGGER_NONE;
  }
}

// What the conditions read of the creature and its setting.
struct Facts {
  VoskParty *party;
  PartyVsk *creature;
  // Set for a trade alone; TradePair takes null as no match.
  PartyVsk *partner;
  u32 species, held, personality, condition, level, friendship, attack, defence, sex, kind;
  u32 zone, item;
  bool night;
  HeapID heap;
};

static u32 Param(PartyVsk *r, u32 id) { return VoskParty_GetParam(r, id, nullptr); }

static bool StopsEvolution(u32 item, HeapID heap) {
  return GetItemParam(item, ITEM_PARAM_HOLD_EFFECT, heap) == HOLD_STOPS_EVOLUTION;
}

static bool TradePair(const Facts &f) {
  // The partner's held item can block the pair too; the creature's own was tested in
  // CheckEvolveSpecies.
  if (!f.partner || StopsEvolution(Param(f.partner, 6), f.heap)) return false;
  const u32 other = Param(f.partner, 171);
  return (f.kind == TRADE_PAIR_A && other == TRADE_PAIR_B) || (f.kind == TRADE_PAIR_B && other == TRADE_PAIR_A);
}

// What p means depends on the method: a level, item, move, species or condition threshold. Method
// 15 has no case because the caller deals with it before asking.
static bool Holds(u32 method, u32 p, const Facts &f) {
  const bool level = f.level >= p, friendly = f.friendship >= FRIENDSHIP_NEEDED;
  switch (method) {
  case 1: return friendly;
  case 2: return friendly && !f.night;
  case 3: return friendly && f.night;
  case 4: case 14: return level;
  case 5: return true;
  case 6: return f.held == p;
  case 7: return TradePair(f);
  case 8: return f.item == p;
  // Methods 9, 10 and 11 split on attack against defence, so at a sufficient level exactly one of
  // them holds.
  case 9: return level && f.attack > f.defence;
  case 10: return level && f.attack == f.defence;
  case 11: return level && f.attack < f.defence;
  // The upper half of the personality decides: 0x00070000 gives 7, so method 13 holds and 12 does
  // not. A creature's branch is therefore fixed by its personality.
  case 12: return level && (f.personality >> 16) % 10 < 5;
  case 13: return level && (f.personality >> 16) % 10 >= 5;
  case 16: return f.condition >= p;
  case 17: return f.item == p && f.sex == 0;
  case 18: return f.item == p && f.sex == 1;
  case 19: return f.held == p && !f.night;
  case 20: return f.held == p && f.night;
  case 21: return CheckVoskMoveLearned(f.creature, p);
  case 22: return f.party && CheckSpeciesInParty(f.party, p);
  case 23: return f.sex == 0 && level;
  case 24: return f.sex == 1 && level;
  case 25: return QZ_ZONE_IN_(EVOLVE_ELEC_ZONES, f.zone);
  case 26: return QZ_ZONE_IN_(EVOLVE_MOSSROCK_ZONES, f.zone);
  case 27: return QZ_ZONE_IN_(EVOLVE_ICEROCK_ZONES, f.zone);
  case 28: return QZ_ZONE_IN_(EVOLVE_ELEC2_ZONES, f.zone);
  default: return false;
  }
}
#undef QZ_ZONE_IN_

static void ReadRecord(QJL_ArcTool *tool, u32 species, void *record) {
  QJL_ArcReadMemberHead(tool, ARC_EVOLUTION, species, record, EVOLUTION_RECORD_SIZE);
}

void getEvolutionInfoFile(u32 species, void *record) { ReadRecord(nullptr, species, record); }

QJL_ArcTool *loadEvolutionFile(HeapID heap) { return QJL_ArcSysCreateFileHandle(ARC_EVOLUTION, heap); }

// Reads the whole record on each call to return one field: 0 the method, 1 the parameter, 2 the
// target. Entries or fields out of range give 0 without a read.
u32 getEvolutionInfoParam(QJL_ArcTool *file, u32 species, u32 entry, u32 field) {
  if (entry >= EVOLUTION_ENTRIES || field > 2) return 0;
  EvolutionEntry e[EVOLUTION_ENTRIES];
  ReadRecord(file, species, e);
  return field == 0 ? e[entry].method : field == 1 ? e[entry].parameter : e[entry].target;
}

BOOL CheckVoskMoveLearned(PartyVsk *creature, u32 move) {
  // Values 54 to 57 are the four move slots.
  for (u32 id = 54; id <= 57; id++)
    if (Param(creature, id) == move) return TRUE;
  return FALSE;
}

// Returns the target species, or 0 for none. The method may be null; otherwise it is written only
// on a match or by method 15, so a caller has to set it beforehand to recognise a miss.
u32 CheckEvolveSpecies(VoskParty *party, PartyVsk *creature, u32 trigger, uintptr_t context, u32 season, u32 *method,
                       HeapID heap) {
  if (Param(creature, 76)) return 0;
  Facts f{};
  f.party = party, f.creature = creature, f.heap = heap;
  f.species = Param(creature, 5), f.held = Param(creature, 6), f.personality = Param(creature, 0);
  f.condition = Param(creature, 20);
  // A held item with the stopping effect ends the check before any entry is read, except for
  // species 64 or a forced item use.
  if (StopsEvolution(f.held, heap) && f.species != SPECIES_STOP_EXEMPT && trigger != EVOLVE_ITEM_FORCED) return 0;
  const u32 wanted = trigger == EVOLVE_ITEM_FORCED ? (u32)EVOLVE_ITEM : trigger;
  if (trigger == EVOLVE_LEVEL_UP) {
    f.level = Param(creature, 158), f.friendship = Param(creature, 9);
    f.attack = Param(creature, 162), f.defence = Param(creature, 163);
    // The context changes meaning with the trigger: a zone here, the partner's pointer for a
    // trade, an item number otherwise.
    f.zone = (u32)context;
    f.night = IsDayPeriodNight(season);
  } else if (trigger == EVOLVE_TRADE) {
    f.partner = (PartyVsk *)context;
    f.kind = Param(creature, 171);
  } else {
    f.item = (u32)context;
  }
  f.sex = Param(creature, 110);
  // Freed once after the loop, so a return added in between would have to free it too.
  auto *entries = (EvolutionEntry *)QJL_HeapAllocate(heap, EVOLUTION_RECORD_SIZE, FALSE, evolution_sFileName, __LINE__);
  getEvolutionInfoFile(f.species, entries);
  u32 local = 0;
  if (!method) method = &local;
  u32 target = 0;
  for (u32 i = 0; i < EVOLUTION_ENTRIES && !target; i++) {
    const EvolutionEntry &e = entries[i];
    if (TriggerOf(e.method) != wanted || e.target == 0 || e.target > SPECIES_LAST) continue;
    // Reached only if the entry's target is valid. A later match overwrites the 15; with no later
    // match the caller gets target 0 together with method 15.
    if (e.method == METHOD_CONTINUE) {
      *method = METHOD_CONTINUE;
      continue;
    }
    if (!Holds(e.method, e.parameter, f)) continue;
    target = e.target;
    *method = e.method;
  }
  QJL_HeapFree(entries);
  return target;
}

} // namespace QZ_NS
