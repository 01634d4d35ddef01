// The evolution check. A short or missing evolution file reads as empty
// entries, which never match.
#include "m2/evolution.h"

#include <cstring>

#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/season.h"

namespace QZ_NS {

// Decides whether a creature evolves, and into what, by testing its species' evolution entries
// against the event that triggered the check. CheckEvolveSpecies copies the needed values out of
// the creature, rejects eggs and blocked holders, then loads the entries and takes the first
// match. The mode selects which method numbers are considered and how the argument is read.
// getEvolutionInfoParam is a separate path that reads one value through an open archive handle.
enum : u32 {
  P_PID = 0, P_SPECIES = 5, P_HELD = 6, P_FRIENDSHIP = 9, P_CONDITION = 20, P_MOVE_1 = 54, P_EGG = 76, P_SEX = 110,
  P_LEVEL = 158, P_ATTACK = 162, P_DEFENCE = 163, P_SPECIES_OR_EGG = 171,
  ITEM_HOLD_EFFECT = 1, HOLD_BLOCKS_EVOLUTION = 64, SPECIES_BLOCK_EXEMPT = 64,
  FRIENDSHIP_TO_EVOLVE = 220,
  METHOD_NONE_CONTINUE = 15,
  TRADE_PAIR_A = 588, TRADE_PAIR_B = 616,
};

// The zones of the place-bound evolutions.
static constexpr u16 EVOLVE_ELEC_ZONES[] = {195, 196, 197};
static constexpr u16 EVOLVE_MOSSROCK_ZONES[] = {155};
static constexpr u16 EVOLVE_ICEROCK_ZONES[] = {203};
// Same zones as EVOLVE_ELEC_ZONES, but used by method 28 instead of 25, so a change to one list
// does not reach the other.
static constexpr u16 EVOLVE_ELEC2_ZONES[] = {195, 196, 197};

template <size_t N> static bool InZones(const u16 (&zones)[N], u32 zone) {
  for (u16 z : zones)
    if (z == zone) return true;
  return false;
}

static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

static bool BlocksEvolution(u32 item, HeapID heap) {
  return GetItemParam((u16)item, ITEM_HOLD_EFFECT, heap) == HOLD_BLOCKS_EVOLUTION;
}

// The buffer must have room for EVOLUTION_FILE_SIZE bytes.
void getEvolutionInfoFile(u32 species, void *buffer) {
  VskData_ReadMember(ARC_EVOLUTION, species, buffer, EVOLUTION_FILE_SIZE);
}

QJL_ArcTool *loadEvolutionFile(HeapID heap) { return QJL_ArcSysCreateFileHandle(ARC_EVOLUTION, heap); }

// which selects 0 for method, 1 for parameter, 2 for target. Each call reads the member again, up
// to EVOLUTION_FILE_SIZE; the zeroed array covers whatever a short member leaves out.
u32 getEvolutionInfoParam(QJL_ArcTool *handle, u32 species, u32 entry, u32 which) {
  if (entry >= EVOLUTION_ENTRIES || which > 2) return 0;
  EvolutionEntry e[EVOLUTION_ENTRIES] = {};
  const u32 length = QJL_ArcToolGetDataLength(handle, species);
  const u32 n = length < EVOLUTION_FILE_SIZE ? length : EVOLUTION_FILE_SIZE;
  if (n) QJL_ArcToolReadRange(handle, species, 0, n, e);
  const u16 v[3] = {e[entry].method, e[entry].parameter, e[entry].target};
  return v[which];
}

BOOL CheckVoskMoveLearned(PartyVsk *creature, u32 move) {
  for (u32 slot = 0; slot < 4; slot++)
    if (Get(creature, P_MOVE_1 + slot) == move) return TRUE;
  return FALSE;
}

// Returns the target species, or 0 for no evolution. argument is a zone in level mode, the
// partner's PartyVsk pointer (or null) in trade mode, and an item in both item modes. *method is
// written only on a match or by method 15, so a caller that reads it after a 0 result should set
// it beforehand.
u16 CheckEvolveSpecies(VoskParty *party, PartyVsk *creature, u32 mode, uintptr_t argument, u32 season, u32 *method,
                       HeapID heap) {
  // The bulk reads sit between decrypt and encrypt, and the token must go back to the encrypt
  // call. Both early returns come after that, so no path leaves the creature decrypted.
  const BOOL token = VoskParty_DecryptVsk(creature);
  const u32 egg = Get(creature, P_EGG);
  const u32 species = Get(creature, P_SPECIES);
  const u32 held = Get(creature, P_HELD);
  const u32 pid = Get(creature, P_PID);
  const u32 condition = Get(creature, P_CONDITION);
  const u32 level = Get(creature, P_LEVEL);
  const u32 friendship = Get(creature, P_FRIENDSHIP);
  const u32 attack = Get(creature, P_ATTACK);
  const u32 defence = Get(creature, P_DEFENCE);
  const u32 sex = Get(creature, P_SEX);
  const u32 ownKind = Get(creature, P_SPECIES_OR_EGG);
  VoskParty_EncryptVsk(creature, token);
  if (egg) return 0;
  // The forced item mode differs from the plain one only here: it ignores a held item that blocks
  // evolution.
  if (BlocksEvolution(held, heap) && species != SPECIES_BLOCK_EXEMPT && mode != EVOLVE_MODE_ITEM_FORCED) return 0;

  // From here on the function must leave through the QJL_HeapFree at the end; an early return
  // would leak the entries.
  EvolutionEntry *entries = (EvolutionEntry *)QJL_HeapAlloc(heap, EVOLUTION_FILE_SIZE, TRUE);
  getEvolutionInfoFile(species, entries);
  u32 localMethod = 0;
  if (!method) method = &localMethod;
  // The clock matters only in level mode; periods 3 and 4 count as night.
  const u32 period = mode == EVOLVE_MODE_LEVEL ? GetRealTimeDayPeriod(season) : 0;
  const bool night = period == 3 || period == 4;
  const u32 high = pid >> 16;
  const u32 zone = (u32)argument;
  const u32 item = (u32)argument;
  u16 target = 0;
  // Entry order is priority, since the loop ends at the first nonzero target.
  for (u32 i = 0; i < EVOLUTION_ENTRIES && !target; i++) {
    const EvolutionEntry &e = entries[i];
    // Meaningful only for methods whose parameter is a level; the others compare the parameter
    // with something else or ignore it.
    const bool reached = level >= e.parameter;
    bool match = false;
    if (mode == EVOLVE_MODE_LEVEL) {
      switch (e.method) {
      case 1: match = friendship >= FRIENDSHIP_TO_EVOLVE; break;
      case 2: match = friendship >= FRIENDSHIP_TO_EVOLVE && !night; break;
      case 3: match = friendship >= FRIENDSHIP_TO_EVOLVE && night; break;
      case 4: match = reached; break;
      // Methods 9 to 11 split on the stats, so exactly one can hold: attack 50 with defence 50
      // gives method 10.
      case 9: match = reached && attack > defence; break;
      case 10: match = reached && attack == defence; break;
      case 11: match = reached && attack < defence; break;
      // The upper half of the PID splits creatures evenly by last digit: 23 ends in 3 and takes
      // method 12, 27 ends in 7 and takes 13.
      case 12: match = reached && high % 10 < 5; break;
      case 13: match = reached && high % 10 > 4; break;
      // Same test as method 4, but the caller sees 14 in *method.
      case 14: match = reached; break;
      // Reports 15 without matching, so the search goes on; a later match overwrites it, otherwise
      // the function returns 0 with *method at 15.
      case 15: *method = METHOD_NONE_CONTINUE; break;
      case 16: match = condition >= e.parameter; break;
      case 19: match = held == e.parameter && !night; break;
      case 20: match = held == e.parameter && night; break;
      case 21: match = CheckVoskMoveLearned(creature, e.parameter); break;
      case 22: match = party && CheckSpeciesInParty(party, e.parameter); break;
      case 23: match = sex == 0 && reached; break;
      case 24: match = sex == 1 && reached; break;
      case 25: match = InZones(EVOLVE_ELEC_ZONES, zone); break;
      case 26: match = InZones(EVOLVE_MOSSROCK_ZONES, zone); break;
      case 27: match = InZones(EVOLVE_ICEROCK_ZONES, zone); break;
      case 28: match = InZones(EVOLVE_ELEC2_ZONES, zone); break;
      default: break;
      }
    } else if (mode == EVOLVE_MODE_TRADE) {
      PartyVsk *partner = (PartyVsk *)argument;
      switch (e.method) {
      case 5: match = true; break;
      case 6: match = held == e.parameter; break;
      case 7:
        // The partner's held item can block this trade too. The two must be opposite halves of the
        // pair: 588 with 616 matches, 588 with 588 does not.
        if (partner && !BlocksEvolution(VoskParty_GetParam(partner, P_HELD, nullptr), heap)) {
          const u32 other = VoskParty_GetParam(partner, P_SPECIES_OR_EGG, nullptr);
          match = (ownKind == TRADE_PAIR_A && other == TRADE_PAIR_B) || (ownKind == TRADE_PAIR_B && other == TRADE_PAIR_A);
        }
        break;
      default: break;
      }
    } else if (mode == EVOLVE_MODE_ITEM || mode == EVOLVE_MODE_ITEM_FORCED) {
      switch (e.method) {
      case 8: match = item == e.parameter; break;
      case 17: match = item == e.parameter && sex == 0; break;
      case 18: match = item == e.parameter && sex == 1; break;
      default: break;
      }
    }
    if (match) {
      target = e.target;
      *method = e.method;
    }
  }
  QJL_HeapFree(entries);
  return target;
}

} // namespace QZ_NS
