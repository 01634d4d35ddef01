// Regulation checks. A member is weighed by checkVoskel (level rule, egg,
// bans); a team is a list of picks accepted by checkPicked, and the search
// for one walks every pick order from nextOrder, each checked afresh.
#include "m1/vsk_regulation.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/regulation.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"
#include "m1/wordset.h"

namespace QZ_NS {

// Decides whether a party may take part under a set of rules, builds the level and name changes
// those rules ask for, and prepares the texts that describe them. Single members go through
// checkVoskel or checkVoskelFlags; teams go through checkPicked, which also compares members with
// one another. VoskRegulation_PickTeam feeds checkPicked one order after another until one is
// accepted, and both party checks finish with that search. Level rules 1 and 2 exclude members,
// while rules 3 to 5 adjust their level through getLevel.
enum : u32 {
  P_LEAST = 2,
  P_CHOOSE = 3,
  P_LEVEL = 4,
  P_RULE = 5,
  P_TOTAL = 6,
  P_SAME_SPECIES = 7,
  P_SAME_ITEM = 8,
  P_BANNED_SPECIES = 9,
  P_BANNED_ITEMS = 10,
  P_REQUIRED = 11,
  P_REQUIRED_FORM = 12,
  P_SHOOTER = 13,
  P_NAMES_KEPT = 17,
  RULE_AT_LEAST = 1,
  RULE_AT_MOST = 2,
  RULE_CAP = 3,
  RULE_ALL = 4,
  RULE_RAISE = 5,
  SHOOTER_FROM_CALLER = 2,
  MSG_REGULATION_TEXTS = 165,
  TEXT_CHARS = 64,
  BANNED_SPECIES_BITS = 82 * 8,
  PICK_DIGIT_TOP = 6,
};

QZ_MACHDATA char vsk_regulation_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "vsk_regulation_sFileName", vsk_regulation_sFileName, "u8")

static u32 P(const Regulation *r, u32 n) { return (u32)Regulation_GetParam(r, n); }
static u32 Of(PartyVsk *r, u32 id) { return VoskParty_GetParam(r, id, nullptr); }

// What a member contributes to the team checks.
struct Member {
  u32 species, form, item, level;
};
static Member Read(PartyVsk *r) { return {Of(r, 5), Of(r, 111), Of(r, 6), Of(r, 158)}; }

// Rules that adjust the level exclude nobody here; a level equal to the limit passes both tests.
static bool BreaksLevel(const Regulation *reg, u32 level) {
  const u32 rule = P(reg, P_RULE), limit = P(reg, P_LEVEL);
  return (rule == RULE_AT_LEAST && level < limit) || (rule == RULE_AT_MOST && level > limit);
}

// Reports the first reason found, in the order level, egg, species, item. A missing regulation
// counts as a refusal with the value 1, unlike the party checks, which then answer OK.
u32 checkVoskel(const Regulation *regulation, PartyVsk *record) {
  if (!regulation) return 1;
  if (BreaksLevel(regulation, Of(record, 158))) return REG_FLAG_LEVEL;
  if (Of(record, 76)) return REG_FLAG_EGG;
  if (Regulation_CheckParamBit(regulation, P_BANNED_SPECIES, Of(record, 5))) return REG_FLAG_SPECIES;
  if (Regulation_CheckParamBit(regulation, P_BANNED_ITEMS, Of(record, 6))) return REG_FLAG_ITEM;
  return 0;
}

// Adds this member's findings to *flags without clearing those of earlier members, while the
// result speaks for this member alone. An egg raises no flag of its own and skips the species ban,
// but its level and item still count.
BOOL checkVoskelFlags(const Regulation *regulation, PartyVsk *record, u32 *flags) {
  u32 found = 0;
  if (BreaksLevel(regulation, Of(record, 158))) found |= REG_FLAG_LEVEL;
  if (!Of(record, 76) && Regulation_CheckParamBit(regulation, P_BANNED_SPECIES, Of(record, 5))) found |= REG_FLAG_SPECIES;
  if (Regulation_CheckParamBit(regulation, P_BANNED_ITEMS, Of(record, 6))) found |= REG_FLAG_ITEM;
  *flags |= found;
  return found == 0;
}

// With a limit of 50, RULE_CAP turns 70 into 50 and keeps 30, RULE_RAISE turns 30 into 50 and
// keeps 70, and RULE_ALL gives 50 for both. Other rules return the level unchanged.
u32 getLevel(const Regulation *regulation, u32 level) {
  const u32 limit = P(regulation, P_LEVEL);
  switch (P(regulation, P_RULE)) {
  case RULE_CAP: return level < limit ? level : limit;
  case RULE_ALL: return limit;
  case RULE_RAISE: return level > limit ? level : limit;
  default: return level;
  }
}

// Whether two of the first n values are equal and not 0.
static bool Repeats(const u32 *v, u32 n) {
  for (u32 i = 0; i < n; i++)
    for (u32 j = i + 1; j < n; j++)
      if (v[i] && v[i] == v[j]) return true;
  return false;
}

// Species and form must match on the same member.
static bool HasRequired(const Regulation *reg, const Member *m, u32 n) {
  for (u32 i = 0; i < n; i++)
    if (m[i].species == P(reg, P_REQUIRED) && m[i].form == P(reg, P_REQUIRED_FORM)) return true;
  return false;
}

// The flags collect the failures found, but the result names just the last failing test, as later
// tests overwrite it. Callers that want the full picture need the flags.
u32 VoskRegulation_CheckParty(const Regulation *regulation, VoskParty *party, u32 *flags) {
  if (!regulation) return REG_RESULT_OK;
  u32 localFlags = 0;
  if (!flags) flags = &localFlags;
  const s32 fit = howManyVosksAreAbleToFight(party);
  u32 result = REG_RESULT_OK;
  if (fit < (s32)P(regulation, P_LEAST)) *flags |= REG_FLAG_COUNT, result = REG_RESULT_TOO_FEW;
  Member noted[PARTY_SLOTS];
  u32 species[PARTY_SLOTS], items[PARTY_SLOTS], n = 0;
  const s32 count = VoskParty_GetVskCount(party);
  for (s32 i = 0; i < count && i < (s32)PARTY_SLOTS; i++) {
    PartyVsk *r = VoskParty_GetVsk(party, i);
    if (!checkVoskelFlags(regulation, r, flags)) result = REG_RESULT_BANNED;
    // Eggs are left out of the comparisons, so noted, species and items are packed and n can be
    // smaller than the party count.
    if (Of(r, 76)) continue;
    noted[n] = Read(r);
    species[n] = noted[n].species, items[n] = noted[n].item;
    n++;
  }
  // Repeats matter when this parameter is 0 and more than one member is able to fight; the item
  // and required tests share the second condition.
  if (!P(regulation, P_SAME_SPECIES) && fit > 1 && Repeats(species, n))
    *flags |= REG_FLAG_SAME_SPECIES, result = REG_RESULT_SAME_SPECIES;
  if (!P(regulation, P_SAME_ITEM) && fit > 1 && Repeats(items, n))
    *flags |= REG_FLAG_SAME_ITEM, result = REG_RESULT_SAME_ITEM;
  if (P(regulation, P_REQUIRED) && fit > 1 && !HasRequired(regulation, noted, n))
    *flags |= REG_FLAG_REQUIRED, result = REG_RESULT_REQUIRED;
  u8 chosen[REGULATION_PICKS];
  // The search over orders comes last and is skipped once another test has failed, so the more
  // specific result is kept.
  if (result == REG_RESULT_OK && !VoskRegulation_PickTeam(regulation, party, chosen)) result = REG_RESULT_NO_TEAM;
  return result;
}

// Unlike VoskRegulation_CheckParty, members that break a rule do not fail the party; they are set
// aside, and the question is whether enough others remain.
u32 VoskRegulation_CheckPartyCanEnter(const Regulation *regulation, VoskParty *party) {
  if (!regulation) return REG_RESULT_OK;
  const s32 count = VoskParty_GetVskCount(party);
  bool kept[PARTY_SLOTS] = {};
  Member m[PARTY_SLOTS] = {};
  for (s32 i = 0; i < count && i < (s32)PARTY_SLOTS; i++) {
    PartyVsk *r = VoskParty_GetVsk(party, i);
    m[i] = Read(r);
    kept[i] = checkVoskel(regulation, r) == 0;
  }
  // Of two of one species the higher level goes; of equal levels the later.
  if (!P(regulation, P_SAME_SPECIES))
    for (s32 i = 0; i < count && i < (s32)PARTY_SLOTS; i++)
      for (s32 j = i + 1; kept[i] && j < count && j < (s32)PARTY_SLOTS; j++) {
        // The condition on kept[i] in the loop ends it once i has been dropped. For levels 50, 40
        // and 40 of one species, the 50 goes first, then the later 40, and one member is left.
        if (!kept[j] || m[i].species != m[j].species) continue;
        if (m[i].level > m[j].level) kept[i] = false;
        else kept[j] = false;
      }
  u32 left = 0;
  for (bool k : kept) left += k;
  // The search below starts again from the whole party and does not use kept; this count just
  // gives a clearer answer early.
  if (left < P(regulation, P_LEAST)) return REG_RESULT_TOO_FEW;
  u8 chosen[REGULATION_PICKS];
  return VoskRegulation_PickTeam(regulation, party, chosen) ? (u32)REG_RESULT_OK : (u32)REG_RESULT_NO_TEAM;
}

// Entries of picks are party positions counted from 1, with 0 for none. Members that fail are
// skipped and flagged, and the accepted ones are packed into chosen with zeros behind. The result
// depends on the number accepted and the required species, so TRUE can come with flags set.
BOOL checkPicked(const Regulation *regulation, VoskParty *party, const u8 *picks, u8 *chosen, u32 *flags) {
  std::memset(chosen, 0, REGULATION_PICKS);
  *flags = 0;
  const s32 count = VoskParty_GetVskCount(party);
  const u32 choose = P(regulation, P_CHOOSE), limit = P(regulation, P_TOTAL);
  Member taken[REGULATION_PICKS];
  u32 k = 0, total = 0;
  for (u32 i = 0; i < REGULATION_PICKS; i++) {
    // Unused entries and positions beyond the party are passed over without a flag.
    if (picks[i] == 0 || picks[i] > count || picks[i] > PARTY_SLOTS) continue;
    PartyVsk *r = VoskParty_GetVsk(party, picks[i] - 1);
    const Member m = Read(r);
    // The total level is counted with the level the member would have under the regulation, not
    // its present one.
    const u32 adjusted = getLevel(regulation, m.level);
    const u32 bad = checkVoskel(regulation, r);
    if (bad) {
      *flags |= bad;
      continue;
    }
    bool repeat = false;
    // Compares with the accepted members alone, so a pick refused earlier cannot make a later one
    // a repeat. The scan runs to the end, so both species and item flags can be raised.
    for (u32 j = 0; j < k; j++) {
      if (!P(regulation, P_SAME_SPECIES) && taken[j].species == m.species) *flags |= REG_FLAG_SAME_SPECIES, repeat = true;
      if (!P(regulation, P_SAME_ITEM) && m.item && taken[j].item == m.item) *flags |= REG_FLAG_SAME_ITEM, repeat = true;
    }
    if (repeat) continue;
    // A limit of 0 means no limit. Skipping instead of stopping lets a lower pick still fit: with
    // a limit of 150 and levels 60, 60, 50 and 30, the 50 is refused and the 30 brings the total
    // to exactly 150.
    if (limit && total + adjusted > limit) {
      *flags |= REG_FLAG_TOTAL_LEVEL;
      continue;
    }
    chosen[k] = picks[i];
    taken[k] = m;
    total += adjusted;
    k++;
    if (k == choose) {
      // With three to choose and picks 1, 2, 3, 4, picks[3] is filled and raises the count flag,
      // although the team itself is accepted. VoskRegulation_PickTeam ignores that flag, while
      // VoskRegulation_CheckPicked reports it.
      if (k <= 5 && picks[k] != 0) *flags |= REG_FLAG_COUNT;
      break;
    }
  }
  // Tested on the accepted members, so refused picks can bring a long enough list below the
  // minimum.
  if (k < P(regulation, P_LEAST)) {
    *flags |= REG_FLAG_COUNT;
    return FALSE;
  }
  if (P(regulation, P_REQUIRED) && !HasRequired(regulation, taken, k)) {
    *flags |= REG_FLAG_REQUIRED;
    return FALSE;
  }
  return TRUE;
}

// Judges by the flags and not by the result of checkPicked, so one refused pick is an error even
// if the rest would form a team. When several flags are set, the order of the tests below decides
// which is reported.
u32 VoskRegulation_CheckPicked(const Regulation *regulation, VoskParty *party, const u8 *picks) {
  if (!regulation) return REG_RESULT_OK;
  u8 chosen[REGULATION_PICKS];
  u32 f;
  checkPicked(regulation, party, picks, chosen, &f);
  if (f == 0) return REG_RESULT_OK;
  if (f & (REG_FLAG_LEVEL | REG_FLAG_SPECIES | REG_FLAG_EGG | REG_FLAG_ITEM)) return REG_RESULT_BANNED;
  if (f & REG_FLAG_SAME_SPECIES) return REG_RESULT_SAME_SPECIES;
  if (f & REG_FLAG_SAME_ITEM) return REG_RESULT_SAME_ITEM;
  if (f & REG_FLAG_TOTAL_LEVEL) return REG_RESULT_NO_TEAM;
  if (f & REG_FLAG_REQUIRED) return REG_RESULT_REQUIRED;
  return REG_RESULT_TOO_FEW;
}

// Treats picks as a counter whose last digit moves fastest, and counts on until the digits differ
// from one another. A caller starts with zeros; returning FALSE means the counter has run out.
BOOL nextOrder(u8 *picks) {
  for (;;) {
    s32 d = REGULATION_PICKS - 1;
    for (; d >= 0; d--) {
      if (++picks[d] <= PICK_DIGIT_TOP) break;
      // Digits turn back to 1, since 0 means no pick, and carry to the left: an ending of 1, 6
      // becomes 2, 1.
      picks[d] = 1;
    }
    if (d < 0) return FALSE;
    bool distinct = true;
    for (u32 i = 0; i < REGULATION_PICKS && distinct; i++)
      for (u32 j = i + 1; j < REGULATION_PICKS; j++)
        if (picks[i] == picks[j]) distinct = false;
    if (distinct) return TRUE;
  }
}

BOOL VoskRegulation_PickTeam(const Regulation *regulation, VoskParty *party, u8 *chosen) {
  u8 picks[REGULATION_PICKS] = {};
  u32 flags;
  // Stops at the first accepted order, with its members left in chosen. checkPicked clears chosen
  // at each try, so after FALSE its contents are just those of the last attempt.
  while (nextOrder(picks))
    if (checkPicked(regulation, party, picks, chosen, &flags)) return TRUE;
  return FALSE;
}

void VoskRegulation_ApplyLevelToParty(const Regulation *regulation, VoskParty *party) {
  const s32 count = VoskParty_GetVskCount(party);
  for (s32 i = 0; i < count; i++) {
    PartyVsk *r = VoskParty_GetVsk(party, i);
    if (!Of(r, 5)) continue;
    const u32 level = Of(r, 158);
    // Whenever getLevel changes a level, the new value is the limit, so the limit can be written
    // directly. Members already at the right level are left alone, because setLevel would replace
    // their experience with the value for that level.
    if (getLevel(regulation, level) != level) setLevel(r, P(regulation, P_LEVEL));
  }
}

void VoskRegulation_ApplyNicknamesToParty(const Regulation *regulation, VoskParty *party) {
  // A nonzero parameter leaves the nicknames as they are.
  if (P(regulation, P_NAMES_KEPT)) return;
  const s32 count = VoskParty_GetVskCount(party);
  for (s32 i = 0; i < count; i++) {
    PartyVsk *r = VoskParty_GetVsk(party, i);
    if (Of(r, 5)) setNicknameToNick(r);
  }
}

void VoskRegulation_Load(u32 id, Regulation *dest) {
  // Copies REGULATION_SIZE bytes, so dest must have room for that many.
  QJL_ArcReadMemberHead(nullptr, ARC_REGULATIONS, id, dest, REGULATION_SIZE);
}

Regulation *VoskRegulation_LoadNew(u32 id, HeapID heap) {
  Regulation *r = Regulation_Create(heap);
  // When creation fails, loading is skipped and the caller receives null.
  if (r) VoskRegulation_Load(id, r);
  return r;
}

// ---------------------------------------------------------------- the texts

static u32 CountMessage(u32 n, u32 k) {
  // The order matters for 6 and 6, which matches the second test and gives 7. Further cases are 1
  // and 6 giving 6, 2 and 6 giving 8, and 1 and 3 giving 9.
  if (n == 1 && k == 6) return 6;
  if (n == k) return 7;
  if (n > 1 && k == 6) return 8;
  return 9;
}

static u32 LevelMessage(u32 rule) {
  switch (rule) {
  case 1: return 13;
  case 2: return 12;
  case 3: return 14;
  case 4: return 11;
  case 5: return 15;
  // Without a level rule the text is message 6, the same one CountMessage uses for 1 and 6.
  default: return 6;
  }
}

static bool AnySpeciesBanned(const Regulation *reg) {
  // Covers species 0 to 655, one bit each in 82 bytes, and ends at the first bit set.
  for (u32 s = 0; s < BANNED_SPECIES_BITS; s++)
    if (Regulation_CheckParamBit(reg, P_BANNED_SPECIES, s)) return true;
  return false;
}

// Message `number` with the word set's slots filled, into a new text.
static QJL_StrBuf *Fill(RegulationTexts *t, QJL_WordSet *set, u32 number, HeapID heap) {
  // The result belongs to the caller; the pattern is needed just for the formatting and is freed
  // here.
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_CHARS, heap);
  QJL_StrBuf *pattern = QJL_StrBufCreate(TEXT_CHARS, heap);
  QJL_MsgDataLoadStrbuf(t->messages, number, pattern);
  QJL_WordSetFormatStrbuf(set, out, pattern);
  QJL_StrBufFree(pattern);
  return out;
}

RegulationTexts *VoskRegulation_CreatePrintMsg(const Regulation *regulation, QJL_WordSet *wordSet, HeapID heap,
                                               u32 shooter) {
  // The structure owns the message data, headings and values made below;
  // VoskRegulation_FreePrintMsg gives them back.
  auto *t = (RegulationTexts *)QJL_HeapAllocate(heap, sizeof(RegulationTexts), TRUE, vsk_regulation_sFileName, __LINE__);
  t->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, MSG_REGULATION_TEXTS, heap);
  for (u32 i = 0; i < REGULATION_TEXTS; i++) {
    t->headings[i] = QJL_StrBufCreate(TEXT_CHARS, heap);
    QJL_MsgDataLoadStrbuf(t->messages, i, t->headings[i]);
  }
  // The value 2 leaves the choice to the caller's argument; other values are the setting
  // themselves.
  const u32 setting = P(regulation, P_SHOOTER) == SHOOTER_FROM_CALLER ? shooter : P(regulation, P_SHOOTER);
  const u32 n = P(regulation, P_LEAST), k = P(regulation, P_CHOOSE);
  WordSetNumber(wordSet, 0, (s32)n, 1, NUMBER_LEFT, TRUE);
  WordSetNumber(wordSet, 1, (s32)k, 1, NUMBER_LEFT, TRUE);
  t->values[0] = Fill(t, wordSet, CountMessage(n, k), heap);
  // Slot 0 held the minimum count until now. The count text therefore has to be formatted before
  // this line, and the level text after it.
  WordSetNumber(wordSet, 0, (s32)P(regulation, P_LEVEL), 3, NUMBER_LEFT, TRUE);
  t->values[1] = Fill(t, wordSet, LevelMessage(P(regulation, P_RULE)), heap);
  t->values[2] = Fill(t, wordSet, AnySpeciesBanned(regulation) ? 17 : 16, heap);
  t->values[3] = Fill(t, wordSet, P(regulation, P_SAME_SPECIES) ? 18 : 19, heap);
  t->values[4] = Fill(t, wordSet, P(regulation, P_SAME_ITEM) ? 20 : 21, heap);
  t->values[5] = Fill(t, wordSet, setting ? 22 : 23, heap);
  return t;
}

void VoskRegulation_FreePrintMsg(RegulationTexts *texts) {
  for (u32 i = 0; i < REGULATION_TEXTS; i++) {
    QJL_StrBufFree(texts->headings[i]);
    QJL_StrBufFree(texts->values[i]);
  }
  // The strings and messages are reached through the structure, so it has to be freed last.
  QJL_MsgDataFree(texts->messages);
  QJL_HeapFree(texts);
}

} // namespace QZ_NS
