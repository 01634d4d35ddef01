// Checking creatures, parties and chosen teams against a regulation,
// finding a team that may enter, bringing a party into line, and writing the
// rules out as text lines.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/msgdata.h"
#include "m2/regulation.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/wordset.h"

namespace QZ_NS {

// TEAM is the length of a pick order as well as the size of the per-creature arrays below.
enum : u32 {
  NATIONAL_LEGENDARIES = 12,
  EXTRA_RULE_MOVES = 3,
  EXTRA_RULE_ANY_TYPE = 17,
  TEAM = 6,
  RULES_MSG_FILE = 356,
  RULES_TEXT_CHARS = 256,
};

QZ_MACHDATA static u16 sNationalLegendaries[NATIONAL_LEGENDARIES];
QZ_MACHDATA static u16 sExtraRuleMoves[EXTRA_RULE_MOVES];
QZ_ASSET(QZ_GAME_CODE, "vsk_regulation_sNationalLegendaries", sNationalLegendaries, "u16")
QZ_ASSET(QZ_GAME_CODE, "vsk_regulation_sExtraRuleMoves", sExtraRuleMoves, "u16")

static u32 P(PartyVsk *c, u32 parameter) { return VoskParty_GetParam(c, parameter, nullptr); }
// The cap protects the arrays of TEAM entries that the callers index with this count.
static u32 Count(VoskParty *party) {
  const u32 n = VoskParty_GetVskCount(party);
  return n < TEAM ? n : TEAM;
}

// The new record is handed to the caller, which owns it from then on.
Regulation *VoskRegulation_LoadNew(u32 id, HeapID heap) {
  Regulation *r = Regulation_Create(heap);
  VoskRegulation_Load(id, r);
  return r;
}

// A member shorter than the record leaves the rest zero; a longer one is cut.
void VoskRegulation_Load(u32 id, Regulation *buffer) {
  std::memset(buffer, 0, REGULATION_SIZE);
  const u32 length = QJL_ArcSysGetDataLength(REGULATION_ARC, id);
  // An id without data leaves the record all zero.
  if (length == 0) return;
  QJL_ArcSysReadRange(buffer, REGULATION_ARC, id, 0, length < REGULATION_SIZE ? length : REGULATION_SIZE);
}

// ---------------------------------------------------------------- one creature

static BOOL LevelBreaks(Regulation *r, u32 level) {
  // Only rules 1 and 2 refuse a creature. With a level of 50, rule 1 refuses 49 and rule 2 refuses
  // 51. Rules 3 to 5 adjust the level in getLevel instead.
  const u32 rule = Regulation_GetParam(r, REG_LEVEL_RULE), at = Regulation_GetParam(r, REG_LEVEL);
  if (rule == 1) return level < at;
  if (rule == 2) return level > at;
  return FALSE;
}

u32 checkVoskel(Regulation *regulation, PartyVsk *creature) {
  if (!regulation) return 1;
  // Reports just the first broken rule, in the order level, egg, species, item; 0 means the
  // creature is allowed. checkVoskelFlags gathers them together instead.
  if (LevelBreaks(regulation, P(creature, 158))) return REGP_LEVEL;
  if (P(creature, 76) == 1) return REGP_EGG;
  if (Regulation_CheckParamBit(regulation, REG_BANNED_SPECIES, P(creature, 5))) return REGP_SPECIES;
  if (Regulation_CheckParamBit(regulation, REG_BANNED_ITEMS, P(creature, 6))) return REGP_ITEM;
  return 0;
}

// The return value runs opposite to checkVoskel: 1 means nothing was broken, 0 that something was.
// Bits are added to the caller's value and not cleared first. Being an egg isn't reported here; it
// just skips the species test.
u32 checkVoskelFlags(Regulation *regulation, PartyVsk *creature, u32 *problems) {
  if (!regulation) return 1;
  BOOL found = FALSE;
  if (LevelBreaks(regulation, P(creature, 158))) *problems |= REGP_LEVEL, found = TRUE;
  if (P(creature, 76) != 1 && Regulation_CheckParamBit(regulation, REG_BANNED_SPECIES, P(creature, 5)))
    *problems |= REGP_SPECIES, found = TRUE;
  if (Regulation_CheckParamBit(regulation, REG_BANNED_ITEMS, P(creature, 6))) *problems |= REGP_ITEM, found = TRUE;
  return found ? 0 : 1;
}

u32 VoskRegulation_CheckVoskelExtraRule(Regulation *regulation, const RegulationExtraRule *rule, PartyVsk *creature) {
  // The regulation's own rules come first, so their problem hides a broken extra rule.
  const u32 first = checkVoskel(regulation, creature);
  if (first) return first;
  if (!rule) return 0;
  if (rule->bannedMove || rule->banListedMoves) {
    for (u32 m = 0; m < 4; m++) {
      const u32 move = P(creature, 54 + m);
      // An empty slot has to be skipped so that it can't match a zero entry in the table.
      if (move == 0) continue;
      if (rule->bannedMove && move == rule->bannedMove) return REGP_MOVE;
      if (rule->banListedMoves)
        for (u16 banned : sExtraRuleMoves)
          if (move == banned) return REGP_MOVE;
    }
  }
  // One matching type out of the two is enough.
  if (rule->type != EXTRA_RULE_ANY_TYPE && P(creature, 174) != rule->type && P(creature, 175) != rule->type)
    return REGP_TYPE;
  return 0;
}

// The level a creature competes at. With 50 as the regulation's level, rule 3 turns 60 into 50 and
// keeps 40, rule 4 gives 50, and rule 5 turns 40 into 50 and keeps 60.
u32 getLevel(Regulation *regulation, u32 level) {
  const u32 at = Regulation_GetParam(regulation, REG_LEVEL);
  switch (Regulation_GetParam(regulation, REG_LEVEL_RULE)) {
  case 3: return level < at ? level : at;
  case 4: return at;
  case 5: return level > at ? level : at;
  default: return level;
  }
}

// ---------------------------------------------------------------- teams

// Walks an order and takes the creatures the rules allow; the taken slots
// (number + 1) go to `taken` when given.
static BOOL CheckPicked(Regulation *r, VoskParty *party, const u8 *order, u8 *taken, u32 *problems) {
  // The return value and the problem bits answer different questions. A refused creature leaves
  // its bit behind, yet the result is still TRUE if enough others were taken. PickTeam uses the
  // return value, VoskRegulation_CheckPicked the bits.
  const u32 n = Count(party), lineup = Regulation_GetParam(r, REG_LINEUP), cap = Regulation_GetParam(r, REG_LEVEL_SUM);
  const BOOL sameSpecies = Regulation_GetParam(r, REG_SAME_SPECIES) != 0;
  const BOOL sameItem = Regulation_GetParam(r, REG_SAME_ITEM) != 0;
  u16 species[TEAM] = {}, items[TEAM] = {};
  u8 forms[TEAM] = {};
  u32 count = 0, sum = 0;
  if (taken) std::memset(taken, 0, TEAM);
  for (u32 pos = 0; pos < TEAM; pos++) {
    if (count >= lineup) {
      // The line-up is full: a creature named past it is one too many.
      if (count < TEAM && order[count] != 0) *problems |= REGP_COUNT;
      break;
    }
    // Slot numbers start at 1. A 0 is an empty position, and numbers beyond the party are passed
    // over without a problem bit.
    if (order[pos] == 0 || order[pos] > n) continue;
    PartyVsk *c = VoskParty_GetVsk(party, order[pos] - 1);
    const u32 problem = checkVoskel(r, c);
    if (problem) {
      *problems |= problem;
      continue;
    }
    const u16 s = (u16)P(c, 5), item = (u16)P(c, 6);
    BOOL refused = FALSE;
    // Compares with the creatures already taken, so the first of a pair stays and the later one is
    // refused. Going through the whole list lets both bits be set. Item 0, no item, may repeat.
    for (u32 k = 0; k < count; k++) {
      if (!sameSpecies && species[k] == s) *problems |= REGP_SAME_SPECIES, refused = TRUE;
      if (!sameItem && item != 0 && items[k] == item) *problems |= REGP_SAME_ITEM, refused = TRUE;
    }
    if (refused) continue;
    const u32 level = getLevel(r, P(c, 158));
    // The sum uses the adjusted level, and a cap of 0 means no limit. With a cap of 100 and 60
    // taken, a level 50 is refused, but a later level 40 still fits.
    if (cap != 0 && sum + level > cap) {
      *problems |= REGP_LEVEL_SUM;
      continue;
    }
    sum += level;
    species[count] = s;
    items[count] = item;
    forms[count] = (u8)P(c, 111);
    // Taken numbers are packed from the front, so the rest of the array stays 0.
    if (taken) taken[count] = order[pos];
    count++;
  }
  if (count < Regulation_GetParam(r, REG_MIN_COUNT)) {
    *problems |= REGP_COUNT;
    return FALSE;
  }
  // A required species of 0 means no requirement. Species and form must both match on the same
  // creature.
  const u32 required = Regulation_GetParam(r, REG_REQUIRED_SPECIES);
  if (required) {
    BOOL have = FALSE;
    for (u32 k = 0; k < count; k++)
      have |= species[k] == required && forms[k] == Regulation_GetParam(r, REG_REQUIRED_FORM);
    if (!have) {
      *problems |= REGP_REQUIRED;
      return FALSE;
    }
  }
  return TRUE;
}

// Several bits may be set but one code is returned, so the order of the tests is the priority.
// Problems of a single creature come first; what remains at the end is the count.
static u32 CodeOf(u32 bits) {
  if (bits == 0) return REGR_OK;
  if (bits & (REGP_LEVEL | REGP_SPECIES | REGP_EGG | REGP_ITEM)) return REGR_CREATURE;
  if (bits & REGP_SAME_SPECIES) return REGR_SAME_SPECIES;
  if (bits & REGP_SAME_ITEM) return REGR_SAME_ITEM;
  if (bits & REGP_LEVEL_SUM) return REGR_NO_TEAM;
  if (bits & REGP_REQUIRED) return REGR_REQUIRED;
  return REGR_TOO_FEW;
}

u32 VoskRegulation_CheckPicked(Regulation *regulation, VoskParty *party, const u8 *order) {
  if (!regulation) return REGR_OK;
  u32 bits = 0;
  // The return value is dropped on purpose of the code: a player's pick fails for a refused
  // creature even when the others would make a team.
  CheckPicked(regulation, party, order, nullptr, &bits);
  return CodeOf(bits);
}

// The next order of six pairwise different slot numbers, the last position
// counting fastest; FALSE once every order was stepped through.
static BOOL nextOrder(u8 *order) {
  for (;;) {
    // Works like a counter with digits up to 6: digits at 6 fall back to 1 and carry to the left.
    // After 1, 2, 3, 4, 5, 6 comes 1, 2, 3, 4, 6, 1, which repeats a number, so counting goes on
    // to 1, 2, 3, 4, 6, 5.
    s32 i = TEAM - 1;
    while (i >= 0 && order[i] == TEAM) order[i--] = 1;
    if (i < 0) return FALSE;
    order[i]++;
    BOOL distinct = TRUE;
    for (u32 a = 0; a < TEAM && distinct; a++)
      for (u32 b = a + 1; b < TEAM && distinct; b++) distinct = order[a] != order[b];
    if (distinct) return TRUE;
  }
}

// Tries orders until one gives a valid team. On success the order holds the taken slot numbers,
// packed and followed by zeros; on failure it is left alone. Without a regulation the answer is
// FALSE.
BOOL VoskRegulation_PickTeam(Regulation *regulation, VoskParty *party, u8 *order) {
  if (!regulation) return FALSE;
  // From all zeros, the first order without a repeat is 0, 1, 2, 3, 4, 5, and CheckPicked passes
  // over the 0. If no team exists, 1440 orders are tried: 720 with a leading 0 and 720 without.
  u8 o[TEAM] = {};
  while (nextOrder(o)) {
    u32 bits = 0;
    u8 taken[TEAM];
    if (CheckPicked(regulation, party, o, taken, &bits)) {
      // Callers that just want to know whether a team exists pass null.
      if (order) std::memcpy(order, taken, TEAM);
      return TRUE;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------- parties

u32 VoskRegulation_CheckParty(Regulation *regulation, VoskParty *party, u32 *problems) {
  if (!regulation) return REGR_OK;
  // Later checks overwrite the code, so a missing required species outranks a repeated item, then
  // a repeated species, a refused creature and too few. The problem bits collect the lot.
  u32 code = REGR_OK;
  BOOL set = FALSE;
  // Counts the creatures able to fight, which can be fewer than the party size used by the loop
  // below.
  const u32 n = howManyVosksAreAbleToFight(party);
  if (n < Regulation_GetParam(regulation, REG_MIN_COUNT)) *problems |= REGP_COUNT, code = REGR_TOO_FEW, set = TRUE;
  u16 species[TEAM], items[TEAM];
  u8 forms[TEAM];
  u32 noted = 0;
  for (u32 i = 0; i < Count(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (checkVoskelFlags(regulation, c, problems) == 0) code = REGR_CREATURE, set = TRUE;
    // Eggs have had their level and item checked above but take no part in the pair checks, so
    // noted can be smaller than the party.
    if (P(c, 76) == 1) continue;
    species[noted] = (u16)P(c, 5);
    items[noted] = (u16)P(c, 6);
    forms[noted] = (u8)P(c, 111);
    noted++;
  }
  if (Regulation_GetParam(regulation, REG_SAME_SPECIES) == 0 && n > 1)
    for (u32 a = 0; a < noted; a++)
      for (u32 b = a + 1; b < noted; b++)
        if (species[a] != 0 && species[a] == species[b]) *problems |= REGP_SAME_SPECIES, code = REGR_SAME_SPECIES, set = TRUE;
  if (Regulation_GetParam(regulation, REG_SAME_ITEM) == 0 && n > 1)
    for (u32 a = 0; a < noted; a++)
      for (u32 b = a + 1; b < noted; b++)
        if (items[a] != 0 && items[a] == items[b]) *problems |= REGP_SAME_ITEM, code = REGR_SAME_ITEM, set = TRUE;
  const u32 required = Regulation_GetParam(regulation, REG_REQUIRED_SPECIES);
  if (required && n > 0) {
    BOOL have = FALSE;
    for (u32 k = 0; k < noted; k++)
      have |= species[k] == required && forms[k] == Regulation_GetParam(regulation, REG_REQUIRED_FORM);
    if (!have) *problems |= REGP_REQUIRED, code = REGR_REQUIRED, set = TRUE;
  }
  // The search is the costly step and runs just when nothing else was found. Its failure changes
  // the code but sets no problem bit.
  if (!set && !VoskRegulation_PickTeam(regulation, party, nullptr)) code = REGR_NO_TEAM;
  return code;
}

u32 VoskRegulation_CheckPartyCanEnter(Regulation *regulation, VoskParty *party) {
  if (!regulation) return REGR_OK;
  const u32 n = Count(party);
  BOOL eligible[TEAM] = {};
  u32 count = 0;
  for (u32 i = 0; i < n; i++) {
    eligible[i] = checkVoskel(regulation, VoskParty_GetVsk(party, i)) == 0;
    count += eligible[i] ? 1 : 0;
  }
  if (Regulation_GetParam(regulation, REG_SAME_SPECIES) == 0) {
    for (u32 a = 0; a < n; a++)
      for (u32 b = a + 1; b < n; b++) {
        // Checked again for each pair because an earlier pair may have dropped one of the two.
        // Without it the same creature could be subtracted from count twice.
        if (!eligible[a] || !eligible[b]) continue;
        PartyVsk *ca = VoskParty_GetVsk(party, a), *cb = VoskParty_GetVsk(party, b);
        if (P(ca, 5) != P(cb, 5)) continue;
        // The higher level is dropped; on equal levels the later one.
        if (P(ca, 158) > P(cb, 158)) eligible[a] = FALSE;
        else eligible[b] = FALSE;
        count--;
      }
  }
  // Enough creatures left isn't proof of a team, since items, the level sum or a required species
  // may still prevent one; hence the search that follows.
  if (count < Regulation_GetParam(regulation, REG_MIN_COUNT)) return REGR_TOO_FEW;
  return VoskRegulation_PickTeam(regulation, party, nullptr) ? REGR_OK : REGR_NO_TEAM;
}

void VoskRegulation_ApplyLevelToParty(Regulation *regulation, VoskParty *party) {
  if (!regulation) return;
  for (u32 i = 0; i < Count(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (P(c, 169) == 0) continue;
    const u32 level = P(c, 158);
    // getLevel returns either the level it was given or the regulation's level, so whenever the
    // two differ the regulation's level is the one to set. Unchanged creatures are left alone.
    if (getLevel(regulation, level) != level) setLevel(c, Regulation_GetParam(regulation, REG_LEVEL));
  }
}

u32 VoskRegulation_ApplyNicknamesToParty(Regulation *regulation, VoskParty *party) {
  if (!regulation) return 1;
  const u32 keep = Regulation_GetParam(regulation, REG_NICKNAMES);
  // A nonzero setting leaves the nicknames as they are and is returned; 0 tells the caller they
  // were replaced by species names.
  if (keep) return keep;
  for (u32 i = 0; i < Count(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (P(c, 169) != 0) setNicknameToNick(c);
  }
  return 0;
}

// The regulation is ignored; one egg is enough.
BOOL VoskRegulation_PartyHasEgg(Regulation *, VoskParty *party) {
  for (u32 i = 0; i < Count(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (P(c, 169) != 0 && P(c, 76) == 1) return TRUE;
  }
  return FALSE;
}

BOOL QVL_VskIsLegendNational(u32 species) {
  for (u16 s : sNationalLegendaries)
    if (s == species) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- the rules as text

static QJL_StrBuf *Line(RegulationPrintMsg *p, QJL_WordSet *words, u32 message, HeapID heap) {
  // The raw text is needed just for formatting and is freed here, while the formatted line passes
  // to the caller.
  QJL_StrBuf *raw = QJL_StrBufCreate(RULES_TEXT_CHARS, heap);
  QJL_StrBuf *out = QJL_StrBufCreate(RULES_TEXT_CHARS, heap);
  QJL_MsgDataLoadStrbuf(p->msg, message, raw);
  QJL_WordSetFormatStrbuf(words, out, raw);
  QJL_StrBufFree(raw);
  return out;
}

RegulationPrintMsg *VoskRegulation_CreatePrintMsg(Regulation *regulation, QJL_WordSet *words, HeapID heap, u32 mode) {
  RegulationPrintMsg *p = (RegulationPrintMsg *)QJL_HeapAlloc(heap, sizeof(RegulationPrintMsg), TRUE);
  p->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, RULES_MSG_FILE, heap);
  const u32 shown = Regulation_GetParam(regulation, REG_SHOOTER);
  // A setting of 2 leaves the choice to the caller's mode; other values decide it themselves.
  p->mode = (u8)(shown == 2 ? mode : shown);
  const u32 min = Regulation_GetParam(regulation, REG_MIN_COUNT), lineup = Regulation_GetParam(regulation, REG_LINEUP);
  u32 text[REG_PRINT_LINES];
  // The tests run in order: 1 to 6 creatures gives message 6, equal numbers such as 3 and 3 give
  // 7, 3 to 6 gives 8, and the rest, such as 1 to 3, give 9.
  text[0] = min == 1 && lineup == 6 ? 6 : min == lineup ? 7 : min > 1 && lineup == 6 ? 8 : 9;
  switch (Regulation_GetParam(regulation, REG_LEVEL_RULE)) {
  case 4: text[1] = 11; break;
  case 1: text[1] = 13; break;
  case 2: text[1] = 12; break;
  case 3: text[1] = 14; break;
  case 5: text[1] = 15; break;
  default: text[1] = 6; break;
  }
  BOOL banned = FALSE;
  // One nonzero byte from 10 to 91 is enough to choose the line for bans, and the scan stops
  // there.
  for (u32 b = 10; b < 92 && !banned; b++) banned = regulation && regulation->bytes[b] != 0;
  text[2] = banned ? 17 : 16;
  text[3] = Regulation_GetParam(regulation, REG_SAME_SPECIES) == 1 ? 18 : 19;
  text[4] = Regulation_GetParam(regulation, REG_SAME_ITEM) == 1 ? 20 : 21;
  text[5] = p->mode ? 22 : 23;
  for (u32 i = 0; i < REG_PRINT_LINES; i++) {
    p->titles[i] = QJL_StrBufCreate(RULES_TEXT_CHARS, heap);
    QJL_MsgDataLoadStrbuf(p->msg, i, p->titles[i]);
    if (i == 0) {
      WordSetNumber(words, 0, (s32)min, 1, 0, TRUE);
      WordSetNumber(words, 1, (s32)lineup, 1, 0, TRUE);
    } else if (i == 1) {
      WordSetNumber(words, 0, (s32)Regulation_GetParam(regulation, REG_LEVEL), 3, 0, TRUE);
    }
    p->texts[i] = Line(p, words, text[i], heap);
  }
  return p;
}

// Frees the lines and message data first, since they are reached through the record. The word set
// came from the caller and stays with it.
void VoskRegulation_FreePrintMsg(RegulationPrintMsg *printed) {
  for (u32 i = 0; i < REG_PRINT_LINES; i++) {
    QJL_StrBufFree(printed->titles[i]);
    QJL_StrBufFree(printed->texts[i]);
  }
  QJL_MsgDataFree(printed->msg);
  QJL_HeapFree(printed);
}

} // namespace QZ_NS
