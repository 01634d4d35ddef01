// The world tournament's party draws: the filter that keeps species and
// held items apart, the candidate lists of the facility's creature records,
// and the rental and opponent parties built from them.
#include <cstring>

#include "m2/arc.h"
#include "m2/btl_inst.h"
#include "m2/msgdata.h"
#include "m2/field_helpers.h"
#include "m2/main.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

// Builds tournament parties by drawing record files from an archive while a filter keeps out
// species, items and files already used. Each pick goes through the same cycle: mark the
// candidates that clash, draw among those left, and enter the pick's species and item in the
// filter. One filter lasts for a whole party, so draws from different ranges respect each other.
// The chosen files then become battle records and finally party members, with separate finishing
// for the rental party and the opponent's.
enum : u32 {
  RENTAL_TOURNAMENT = 12,
  CANDIDATE_ITEM = 12,
  PARTY_LEVEL = 50,
  RENTAL_ID = 41122,
  RENTAL_IV = 20,
  RENTAL_COUNT = 6,
  OPPONENT_ID = 12345,
  RENTAL_OT_MESSAGE = 18,
  RENTAL_OT_CHARS = 14,
  PARAM_SPECIES = 5,
  PARAM_ID = 7,
  PARAM_OT_NAME = 141,
  PARAM_OT_SEX = 154,
  MODE_RANGE_1 = 1,
  MODE_SPLIT = 2,
  SPLIT_FIRST = 3,
};

// ---------------------------------------------------------------- the filter

ZalnPartyFilter *ZalnPartyFilter_Create(HeapID heap, u32 tournament) {
  ZalnPartyFilter *f = (ZalnPartyFilter *)QJL_HeapAlloc(heap, sizeof(ZalnPartyFilter), TRUE);
  f->allowRepeatSpecies = tournament != RENTAL_TOURNAMENT && ZalnTournament_GetKind(tournament) == 0;
  f->speciesCap = f->itemCap = f->fileCap = ZALN_FILTER_SLOTS;
  f->species = (u16 *)QJL_HeapAlloc(heap, ZALN_FILTER_SLOTS * sizeof(u16), TRUE);
  f->items = (u16 *)QJL_HeapAlloc(heap, ZALN_FILTER_SLOTS * sizeof(u16), TRUE);
  f->files = (u16 *)QJL_HeapAlloc(heap, ZALN_FILTER_SLOTS * sizeof(u16), TRUE);
  // File slots have their own free mark, so they must be filled with it here; AddTo finds no room
  // in a slot that holds anything else.
  for (u32 i = 0; i < ZALN_FILTER_SLOTS; i++) f->files[i] = ZALN_FILE_FREE;
  return f;
}

void ZalnPartyFilter_Free(ZalnPartyFilter *f) {
  if (!f) return;
  QJL_HeapFree(f->species);
  QJL_HeapFree(f->items);
  QJL_HeapFree(f->files);
  QJL_HeapFree(f);
}

// Uses the first free slot. A value that arrives when the list is full is dropped without a sign.
// Adding 0 as a species or item changes nothing, because the slot still reads as free.
static void AddTo(u16 *list, u32 cap, u16 freeSlot, u32 value) {
  for (u32 i = 0; i < cap; i++)
    if (list[i] == freeSlot) {
      list[i] = (u16)value;
      return;
    }
}

void ZalnPartyFilter_AddSpecies(ZalnPartyFilter *f, u32 species) { AddTo(f->species, f->speciesCap, 0, species); }
void ZalnPartyFilter_AddItem(ZalnPartyFilter *f, u32 item) { AddTo(f->items, f->itemCap, 0, item); }
void ZalnPartyFilter_AddFile(ZalnPartyFilter *f, u32 file) { AddTo(f->files, f->fileCap, ZALN_FILE_FREE, file); }

static BOOL Holds(const u16 *list, u32 cap, u32 value) {
  for (u32 i = 0; i < cap; i++)
    if (list[i] == value) return TRUE;
  return FALSE;
}

// A missing filter excludes everything. Species 0 and item 0 are never treated as clashes, which
// lets several members hold no item; without that test, the free slots would match them. The file
// check has no such exception.
BOOL ZalnPartyFilter_Excludes(const ZalnPartyFilter *f, u32 species, u32 item, u32 file) {
  if (!f) return TRUE;
  if (!f->allowRepeatSpecies && species && Holds(f->species, f->speciesCap, species)) return TRUE;
  if (item && Holds(f->items, f->itemCap, item)) return TRUE;
  return Holds(f->files, f->fileCap, file);
}

// ---------------------------------------------------------------- candidates

static u32 Species(const ZalnPartyChoice &c) { return c.record[0] | c.record[1] << 8; }
// Two bytes, low byte first: 0x34 followed by 0x01 is item 0x134, or 308.
static u32 Item(const ZalnPartyChoice &c) { return c.record[CANDIDATE_ITEM] | c.record[CANDIDATE_ITEM + 1] << 8; }

// Reads every candidate's record at once, so that later filtering needs no archive access. The
// file numbers are copied, and the caller may free its array afterwards. The list itself goes back
// through ZalnPartyChoices_Free.
ZalnPartyChoices *ZalnPartyChoices_Load(HeapID heap, u32 archive, u32 count, const u16 *files) {
  ZalnPartyChoices *list = (ZalnPartyChoices *)QJL_HeapAlloc(heap, sizeof(ZalnPartyChoices), TRUE);
  list->count = (u16)count;
  list->choices = (ZalnPartyChoice *)QJL_HeapAlloc(heap, (count ? count : 1) * sizeof(ZalnPartyChoice), TRUE);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle((ARCID)archive, heap);
  for (u32 i = 0; i < count; i++) {
    ZalnPartyChoice &c = list->choices[i];
    c.available = 1;
    c.file = files[i];
    // A member shorter than a record reads as an empty record.
    if (QJL_ArcToolGetDataLength(arc, files[i]) >= ZALN_CANDIDATE_BYTES)
      QJL_ArcToolReadRange(arc, files[i], 0, ZALN_CANDIDATE_BYTES, c.record);
  }
  QJL_ArcToolFree(arc);
  return list;
}

void ZalnPartyChoices_Free(ZalnPartyChoices *list) {
  if (!list) return;
  QJL_HeapFree(list->choices);
  QJL_HeapFree(list);
}

// Candidates are only ever switched off, never on again, so a list cannot be reused with a looser
// filter. The result is the number still available and serves as the limit for the next draw.
u32 ZalnPartyChoices_Filter(ZalnPartyChoices *list, const ZalnPartyFilter *f) {
  u32 left = 0;
  for (u32 i = 0; i < list->count; i++) {
    ZalnPartyChoice &c = list->choices[i];
    if (c.available && ZalnPartyFilter_Excludes(f, Species(c), Item(c), c.file)) c.available = 0;
    left += c.available;
  }
  return left;
}

// Counts from 0 over the available entries and returns a position in the full list. With
// availability 1, 0, 1, 1 and n = 1 the answer is 2. If there are too few, it returns count, which
// is no valid position.
u32 ZalnPartyChoices_GetAvailable(const ZalnPartyChoices *list, u32 n) {
  for (u32 i = 0; i < list->count; i++)
    if (list->choices[i].available && n-- == 0) return i;
  return list->count;
}

// The species and item go into the filter, so the next ZalnPartyChoices_Filter also drops other
// candidates that share them. A position past the end is ignored, which covers an empty list.
void ZalnPartyChoices_Take(ZalnPartyChoices *list, ZalnPartyFilter *f, u32 position) {
  if (position >= list->count) return;
  ZalnPartyChoice &c = list->choices[position];
  c.available = 0;
  ZalnPartyFilter_AddSpecies(f, Species(c));
  ZalnPartyFilter_AddItem(f, Item(c));
}

// Scales a 32-bit random number down to 16 bits by division: 131070 gives 2. Quotients reach
// 65536, which the cast turns into 0. Without a generator of the caller's own, the shared one is
// used.
u16 ZalnParty_Random(MATHRandContext32 *rng) {
  const u32 r = rng ? MATH_Rand32(rng, 0xFFFFFFFF) : QJL_RandomLC(0xFFFFFFFF);
  return (u16)(r / 65535);
}

// Filters again before each pick, because the one before may have ruled out more candidates. With
// v = 10 and four left, 10 % 4 = 2 selects the third available entry. When none are left, the
// first record is repeated, so the result may then contain duplicates.
void ZalnPartyChoices_Pick(u16 *out, ZalnPartyChoices *list, u32 n, ZalnPartyFilter *f, MATHRandContext32 *rng) {
  if (n > ZALN_PICKS) n = ZALN_PICKS;
  u32 taken[ZALN_PICKS];
  for (u32 i = 0; i < n; i++) {
    const u32 a = ZalnPartyChoices_Filter(list, f);
    // The number is drawn before checking whether anything is left, so each pick uses exactly one
    // random number in either case.
    const u32 v = ZalnParty_Random(rng);
    // With nothing left to draw the pick is the range's first record.
    const u32 p = a ? ZalnPartyChoices_GetAvailable(list, v % a) : 0;
    ZalnPartyChoices_Take(list, f, p);
    taken[i] = p;
  }
  // An empty range has no record to give: its picks stay as they were.
  if (!list->count) return;
  // File numbers are written at the end, once the picks are complete, from positions that stay
  // valid because the list is never reordered.
  for (u32 i = 0; i < n; i++) out[i] = list->choices[taken[i]].file;
}

void ZalnParty_PickFiles(u16 *out, ZalnPartyFilter *f, HeapID heap, u32 count, const u16 *files, u32 archive, u32 n,
                         MATHRandContext32 *rng) {
  ZalnPartyChoices *list = ZalnPartyChoices_Load(heap, archive, count, files);
  ZalnPartyChoices_Pick(out, list, n, f, rng);
  ZalnPartyChoices_Free(list);
}

// Lists the files of a range with both ends included: first 10 and last 12 give 10, 11 and 12. The
// caller frees the array, which is allocated even for an empty range.
u16 *ZalnParty_CreateRentalFiles(u32 tournament, u32 range, HeapID heap, u32 *outCount) {
  u16 first = 0, last = 0;
  ZalnParty_GetRentalFileRange(tournament, range, &first, &last);
  // Last below first is an empty range.
  const u32 count = last >= first ? last - first + 1u : 0u;
  u16 *files = (u16 *)QJL_HeapAlloc(heap, (count ? count : 1) * sizeof(u16), TRUE);
  for (u32 i = 0; i < count; i++) files[i] = (u16)(first + i);
  *outCount = count;
  return files;
}

// ---------------------------------------------------------------- parties

static void Draw(ZalnSystem *s, ZalnPartyFilter *f, u32 range, u16 *out, u32 n, HeapID heap) {
  if (!n) return;
  u32 count = 0;
  u16 *files = ZalnParty_CreateRentalFiles(s->tournament, range, heap, &count);
  ZalnParty_PickFiles(out, f, heap, count, files, ZALN_ARC_RENTALS, n, nullptr);
  QJL_HeapFree(files);
}

// Builds a party of up to ZALN_PICKS members from the rental archive. Species passed in are
// entered in the filter before any draw, which holds them out unless the tournament lets species
// repeat.
void ZalnParty_MakeParty(ZalnSystem *s, VoskParty *party, u32 trainerIdNumber, u32 iv, u32 count,
                         const u16 *species) {
  if (count > ZALN_PICKS) count = ZALN_PICKS;
  const HeapID heap = (HeapID)(s->heapId | HEAPID_TAIL);
  ZalnPartyFilter *f = ZalnPartyFilter_Create(heap, s->tournament);
  u16 picks[ZALN_PICKS] = {};
  if (species)
    for (u32 i = 0; i < count; i++)
      if (species[i]) ZalnPartyFilter_AddSpecies(f, species[i]);
  switch (s->rentalMode) {
    case MODE_RANGE_1: Draw(s, f, 1, picks, count, heap); break;
    case MODE_SPLIT:
      // The first three members come from range 1 and the rest from range 0: a count of 4 is split
      // 3 and 1, while a count of 2 never touches range 0.
      Draw(s, f, 1, picks, count < SPLIT_FIRST ? count : SPLIT_FIRST, heap);
      if (count > SPLIT_FIRST) Draw(s, f, 0, picks + SPLIT_FIRST, count - SPLIT_FIRST, heap);
      break;
    default: Draw(s, f, 0, picks, count, heap); break;
  }
  // The filter is needed only while files are drawn. From here on just the file numbers in picks
  // are used.
  ZalnPartyFilter_Free(f);
  BtlInstVoskel *records = (BtlInstVoskel *)QJL_HeapAlloc(heap, ZALN_PICKS * sizeof(BtlInstVoskel), TRUE);
  for (u32 i = 0; i < count; i++)
    BtlInst_MakeRomVoskel(&records[i], ZALN_ARC_RENTALS, picks[i], trainerIdNumber, 0, iv, i, FALSE, heap);
  // Up to six: the facility's own builder stops at a trainer's four.
  VoskParty_InitCore(party, PARTY_SLOTS);
  PartyVsk *c = (PartyVsk *)QJL_HeapAlloc(heap, sizeof(PartyVsk), FALSE);
  for (u32 i = 0; i < count; i++) {
    genSubwayBtlInstituteVosk(&records[i], c, PARTY_LEVEL);
    VoskParty_AddVsk(party, c);
  }
  QJL_HeapFree(c);
  QJL_HeapFree(records);
}

// The general builder runs first, then each member gets its met data and a fixed original trainer.
// Name, sex and ID are written after the met data, which is given the player, so that the rental
// values are the last ones set.
void ZalnParty_MakeRentalParty(ZalnSystem *s, u32, PlayerInfo *player, u32 placeName) {
  ZalnParty_MakeParty(s, s->entryParty, RENTAL_ID, RENTAL_IV, RENTAL_COUNT, nullptr);
  const HeapID heap = (HeapID)(s->heapId | HEAPID_TAIL);
  QJL_StrBuf *ot = QJL_StrBufCreate(RENTAL_OT_CHARS, heap);
  if (QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, QWT_NAME_ARCHIVE, ZALN_MSG_TOURNAMENT, heap)) {
    QJL_MsgDataLoadStrbuf(msg, RENTAL_OT_MESSAGE, ot);
    QJL_MsgDataFree(msg);
  }
  // The members are counted again from the party itself, so only those actually present are
  // changed.
  const u32 n = VoskParty_GetVskCount(s->entryParty);
  const u32 sex = 0, id = RENTAL_ID;
  for (u32 i = 0; i < n; i++) {
    PartyVsk *c = VoskParty_GetVsk(s->entryParty, i);
    VoskParty_SetupMetData(c, 0, player, placeName, heap);
    VoskParty_SetParam(c, PARAM_OT_NAME, ot);
    VoskParty_SetParam(c, PARAM_OT_SEX, &sex);
    VoskParty_SetParam(c, PARAM_ID, &id);
  }
  QJL_StrBufFree(ot);
}

// The species of the player's members are collected first so that the draw can hold them out of
// the opponent's party. The iv comes from the opponent's entrant, so the bracket must already be
// drawn; without an opponent it is 0.
void ZalnParty_MakeOpponentParty(ZalnSystem *s) {
  const u32 count = ZalnSystem_GetEntryCount(s);
  u16 species[ZALN_PICKS] = {};
  const u32 have = VoskParty_GetVskCount(s->playerParty);
  for (u32 i = 0; i < ZALN_PICKS && i < have; i++)
    species[i] = (u16)VoskParty_GetParam(VoskParty_GetVsk(s->playerParty, i), PARAM_SPECIES, nullptr);
  ZalnEntrant *opponent = ZalnBattle_GetOpponent(s);
  const u32 iv = opponent ? ZalnEntrant_GetIv(opponent) : 0;
  ZalnParty_MakeParty(s, s->opponentParty, OPPONENT_ID, iv, count, species);
}

}  // namespace QZ_NS
