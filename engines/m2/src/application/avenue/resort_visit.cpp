// What the avenue's people like and whom they meet: a visitor's person type
// chosen once from rank-weighted tiers, its interest in an occupant's shop,
// the visit points and score of a meeting, and the ranking of occupants by
// their records. Draws come from the persons' own seeds; table rows and
// lists are read within their sizes.
#include "m2/resort_sys.h"

#include <algorithm>
#include <utility>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/resort.h"
#include "m2/rtc_cache.h"

namespace QZ_NS {

namespace {

// Turns seeded rolls and table rows into person types, visit texts and amounts, meeting scores and
// meeting partners. Choosing a type rolls a tier, picks a type row in it, then tests that row's
// conditions against the occupants; a visit later runs the same condition match for one occupant
// to find the line and amount. Meetings share the resort work: choosing a visit group clears the
// met count and flags, so it has to come before picking partners, marking them met and reading the
// score, which depends on both the group and the count.
enum : u32 {
  INFO_RANK = 2,
  INFO_SELECTION = 5,
  TYPE_COL_OPENING = 2,
  TYPE_COL_TIER = 3,
  TYPE_COL_AMOUNT = 4,
  TYPE_COL_GROUPS = 6,
  TYPE_GROUPS = 6,
  GROUP_COLUMNS = 6,
  OPENING_COL_RANK = 4,
  OPENINGS = 16,
  RANK_COL_WEIGHTS = 2,
  TIERS = 4,
  PRIORITY_AT_ONCE = 2,
  PRIORITIES = 3,
  PARAM_SEX = 2,
  PARAM_APPEARANCE = 3,
  PARAM_TYPE = 6,
  PARAM_KIND = 31,
  PARAM_MEDALS = 43,
  PARAM_RECORDS = 56,
  PARAM_PROFILE = 64,
  ENTRY_KIND_LOCAL = 4,
  ENTRY_KIND_SPECIAL = 5,
  TYPE_ENTRY = 1,
  MSG_INTEREST = 251,
  MSG_NONE_MALE = 256,
  MSG_NONE_FEMALE = 257,
  TEXT_COL_INTEREST = 15,
  TEXT_COL_NONE = 16,
  MEMBER_CLASS_POINTS = 10,
  MEMBER_KIND_POINTS = 11,
  MEMBER_GROUPS = 12,
  COLUMNS_POINTS = 7,
  COLUMNS_GROUPS = 8,
  WORK_GROUP = 9,
  WORK_MET = 10,
  WORK_MET_FLAGS = 11,
  PEOPLE_LIST = 8,
  NO_PERSON = 255,
  RECORD_MEDALS = 8,
  NOT_RANKED = 8,
  STEP_TIER = 2,
  STEP_TYPE = 3,
  STEP_NEW_SHOP = 4,
  STEP_PREFERRED = 23,
  STEP_SECOND = 24,
  STEP_GROUP = 25,
};

}  // namespace

// Percent chances indexed by the rolled tier: with a chance of 30, rolls 0 to 29 pass.
QZ_MACHDATA static s32 sNewShopChances[5];
QZ_ASSET(QZ_GAME_CODE, "resort_visit_sNewShopChances", sNewShopChances, "s32")
QZ_MACHDATA static s32 sShopKindMultipliers[PRIORITIES];
// Factors indexed by condition priority, in fixed point with 12 fraction bits, so 4096 leaves an
// amount unchanged.
QZ_ASSET(QZ_GAME_CODE, "resort_visit_sShopKindMultipliers", sShopKindMultipliers, "s32")
QZ_MACHDATA static u8 sPeopleRows[DIDE_PERSONS][2 * PEOPLE_LIST];
// One row per occupant index: eight bytes of preferred people, then eight of second choice.
QZ_ASSET(QZ_GAME_CODE, "resort_visit_sPeopleRows", sPeopleRows, "u8")

static u32 Rank(ResortSys *sys) { return DideDovuvi_GetParam(ResortSys_GetInfo(sys), INFO_RANK, nullptr); }

static u32 ShopKindOf(ResortSys *sys, DideDovuviPerson *p) {
  return ResortShopData_GetShopParam(ResortShopData_GetPersonShop(ResortSys_GetShopData(sys), p), 0);
}

// Tables loaded through this heap id are short-lived; the function that loads one frees it before
// returning.
static HeapID TempHeap(ResortSys *sys) { return (HeapID)(QJL_HeapGetBlockHeapID(sys) | HEAPID_TAIL); }

// ---------------------------------------------------------------- record ranks

u32 ResortSys_GetRecordRank(DideDovuviOccupants *occupants, DideDovuviPerson *person, u32 record) {
  if (record > RECORD_MEDALS) return NOT_RANKED;
  struct Entry {
    u32 value;
    bool asked;
  } entries[DIDE_PERSONS];
  u32 n = 0;
  // Records 0 to 3 need extra block 1, records 4 to 7 block 2, and the medals block 0. A person
  // without the block is left out of the ranking instead of counting as zero.
  const u32 block = record < 4 ? 1 : record < 8 ? 2 : 0;
  const u32 param = record == RECORD_MEDALS ? PARAM_MEDALS : PARAM_RECORDS + record;
  for (u32 i = 0; i < DIDE_PERSONS; i++) {
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(occupants, i);
    if (DideDovuviPerson_IsEmpty(p) || !DideDovuviPerson_HasExtraData(p, block)) continue;
    entries[n++] = {(u32)joinAveTextHandler(p, param, nullptr), p == person};
  }
  // Greatest first; equal values keep their order.
  for (u32 i = 1; i < n; i++)
    for (u32 j = i; j > 0 && entries[j - 1].value < entries[j].value; j--) std::swap(entries[j - 1], entries[j]);
  // Equal values share the rank of the first of them: 90, 70, 70, 40 rank as 0, 1, 1, 3.
  u32 rank = 0;
  for (u32 i = 0; i < n; i++) {
    if (i > 0 && entries[i].value != entries[i - 1].value) rank = i;
    // A value of zero earns no rank, even when nobody has a greater one.
    if (entries[i].asked) return entries[i].value ? rank : NOT_RANKED;
  }
  // Reached when the person was not gathered above: an empty place, a missing extra block, or a
  // pointer that is not one of these occupants.
  return NOT_RANKED;
}

// ---------------------------------------------------------------- person types

static BOOL ResortSys_IsTypeAvailable(ResortSys *sys, ResortBinary *types, u32 row) {
  // Zero means no opening is needed; 1 to 16 name a row of the openings table counted from one, so
  // 3 reads row 2 and compares the resort's rank with it. Larger values are refused before they
  // can index the table.
  const u32 s = ResortBinary_Get(types, row, TYPE_COL_OPENING);
  if (s == 0) return TRUE;
  if (s > OPENINGS) return FALSE;
  return Rank(sys) >= ResortBinary_Get(ResortSys_GetShopOpenings(sys), s - 1, OPENING_COL_RANK);
}

static u32 ResortSys_RollTier(ResortData *view, ResortSys *sys) {
  ResortBinary *ranks = ResortSys_GetRanks(sys);
  const u32 row = ResortBinary_FindRange(ranks, Rank(sys));
  const u32 a = ResortData_Roll(view, STEP_TIER, 100);
  // The weights are summed until they pass the roll: with 50, 30, 15, 5 and a roll of 82 the sums
  // run 50, 80, 95, giving tier 2. If the row's weights never pass the roll, tier 0 is used.
  u32 sum = 0;
  for (u32 t = 0; t < TIERS; t++) {
    sum += ResortBinary_Get(ranks, row, RANK_COL_WEIGHTS + t);
    if (sum > a) return t;
  }
  return 0;
}

static u32 ResortSys_PickTypeOfTier(ResortData *view, ResortSys *sys, u32 tier) {
  ResortBinary *types = ResortSys_GetPersonTypes(sys);
  const u32 rows = ResortBinary_GetRowCount(types);
  // Both passes below use this one test, so the count that bounds the roll and the rows it walks
  // agree.
  auto fits = [&](u32 r) {
    return ResortBinary_Get(types, r, TYPE_COL_TIER) == tier && ResortSys_IsTypeAvailable(sys, types, r);
  };
  u32 count = 0;
  // Row 0 is skipped here and in the second pass; row 1 is the fallback when no row fits.
  for (u32 r = 1; r < rows; r++) count += fits(r);
  if (count == 0) return 1;
  u32 b = ResortData_Roll(view, STEP_TYPE, count);
  // The roll counts down on fitting rows alone, because the left side of the test shields the
  // decrement. A roll of 2 returns the third fitting row.
  for (u32 r = 1; r < rows; r++)
    if (fits(r) && b-- == 0) return r;
  return 1;
}

static BOOL Condition(ResortSys *sys, DideDovuviPerson *occupant, u32 kind, u32 value) {
  if (kind == 0) return ShopKindOf(sys, occupant) == value;
  if (kind == 1) return joinAveTextHandler(occupant, PARAM_SEX, nullptr) == value;
  // Kinds 2 to 17 map to sixteen consecutive parameters whose values lie one above the table's:
  // kind 5 with value 3 asks whether parameter 67 equals 4.
  if (kind >= 2 && kind <= 17) return joinAveTextHandler(occupant, PARAM_PROFILE + kind - 2, nullptr) == value + 1;
  if (kind >= 19 && kind <= 27) {
    const u32 record = kind == 27 ? RECORD_MEDALS : kind - 19;
    // Value 0 asks for first place among the occupants, which a record of zero cannot hold; other
    // values are a minimum for the record itself.
    if (value == 0) return ResortSys_GetRecordRank(ResortSys_GetOccupants(sys), occupant, record) == 0;
    const u32 param = kind == 27 ? PARAM_MEDALS : PARAM_RECORDS + record;
    return joinAveTextHandler(occupant, param, nullptr) >= value;
  }
  // Kind 18 and kinds above 27 match nobody.
  return FALSE;
}

// Tests the type's six condition groups, six columns apart from column 6, so group 2 starts at
// column 18. The chosen group is 0 when nothing matches, and callers that need just the answer
// pass a null group.
static BOOL ResortSys_MatchCondition(u32 type, DideDovuviPerson *occupant, ResortSys *sys, u32 *group) {
  ResortBinary *types = ResortSys_GetPersonTypes(sys);
  BOOL any = FALSE;
  u32 taken = 0, best = 0;
  for (u32 g = 0; g < TYPE_GROUPS; g++) {
    const u32 base = TYPE_COL_GROUPS + GROUP_COLUMNS * g;
    if (!Condition(sys, occupant, ResortBinary_Get(types, type, base), ResortBinary_Get(types, type, base + 1))) continue;
    const u32 priority = ResortBinary_Get(types, type, base + 2);
    // This priority ends the scan at once, even if an earlier group already matched.
    if (priority == PRIORITY_AT_ONCE) {
      taken = g;
      any = TRUE;
      break;
    }
    // The first match is taken whatever its priority; later ones need a strictly greater one.
    // Matches with priorities 0, 1, 1 choose the second.
    if (!any || priority > best) taken = g, best = priority;
    any = TRUE;
  }
  if (group) *group = taken;
  return any;
}

// The test is a plain function pointer, so lambdas passed here cannot capture; what they need
// travels in arg.
static bool SomeOccupant(ResortSys *sys, bool (*test)(ResortSys *, DideDovuviPerson *, u32), u32 arg) {
  for (u32 i = 0; i < DIDE_PERSONS; i++) {
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(ResortSys_GetOccupants(sys), i);
    if (!DideDovuviPerson_IsEmpty(p) && test(sys, p, arg)) return true;
  }
  return false;
}

u32 ResortSys_ChoosePersonType(ResortData *view, ResortSys *sys, GameData *gd) {
  const u32 t = ResortSys_RollTier(view, sys);
  DideDovuviPerson *own = DideDovuviOccupants_GetPlayerPerson(ResortSys_GetOccupants(sys));
  const u32 ownShop = DideDovuviPerson_GetShopId(own, GetGameDataPlayerInfo(gd));
  const u32 k = ResortShopData_GetShopParam(ResortShopData_GetShop(ResortSys_GetShopData(sys), ownShop), 0);
  auto sameKind = [](ResortSys *s, DideDovuviPerson *p, u32 kind) { return ShopKindOf(s, p) == kind; };
  // The chance is rolled only if some occupant already has a shop of the player's kind. On success
  // the kind plus one is returned directly as the type row, bypassing the tier and opening tests.
  if (SomeOccupant(sys, sameKind, k) && (s32)ResortData_Roll(view, STEP_NEW_SHOP, 100) < sNewShopChances[t])
    return k + 1;
  const u32 y = ResortSys_PickTypeOfTier(view, sys, t);
  // Tier 0 types need no matching occupant. A higher type that suits nobody is replaced by a pick
  // from tier 0.
  if (t == 0) return y;
  auto matches = [](ResortSys *s, DideDovuviPerson *p, u32 type) {
    return ResortSys_MatchCondition(type, p, s, nullptr) != FALSE;
  };
  return SomeOccupant(sys, matches, y) ? y : ResortSys_PickTypeOfTier(view, sys, 0);
}

// ---------------------------------------------------------------- interest and visits

static void Put(u16 *out, u32 value) {
  if (out) *out = (u16)value;
}

// Returns whether the visitor is interested in the occupant's shop. Null outputs are skipped; the
// line and message are set either way, but the amount is written only on a match, so the caller
// must give it a starting value.
BOOL ResortSys_GetPersonVisit(ResortData *visitor, DideDovuviPerson *occupant, ResortSys *sys, u16 *message,
                              u16 *line, u16 *amount) {
  ResortBinary *types = ResortSys_GetPersonTypes(sys);
  const u32 type = ResortData_GetParam(visitor, PARAM_TYPE);
  u32 g = 0;
  const BOOL m = ResortSys_MatchCondition(type, occupant, sys, &g);
  const u32 base = TYPE_COL_GROUPS + GROUP_COLUMNS * g;
  const bool occupantMale = joinAveTextHandler(occupant, PARAM_SEX, nullptr) == 0;
  Put(line, ResortBinary_Get(types, type, base + (occupantMale ? 3 : 4)));
  const u32 priority = ResortBinary_Get(types, type, base + 2);
  const bool entry = ResortData_GetType(visitor) == TYPE_ENTRY;
  const u32 entryKind = entry ? ResortData_GetParam(visitor, PARAM_KIND) : 0;
  if (m) {
    // A priority past the factors' table has no factor.
    const s32 factor = priority < PRIORITIES ? sShopKindMultipliers[priority] : 0;
    // An amount of 100 with a factor of 6144 gives 614400 >> 12 = 150. The entry kind then scales
    // that whole number: three quarters of 150 is 450 >> 2 = 112, and the special kind doubles it
    // to 300.
    s32 v = (s32)(ResortBinary_Get(types, type, TYPE_COL_AMOUNT) * factor) >> 12;
    if (entryKind == ENTRY_KIND_LOCAL) v = v * 3 >> 2;
    if (entryKind == ENTRY_KIND_SPECIAL) v *= 2;
    Put(amount, (u32)v);
  }
  if (entryKind == ENTRY_KIND_SPECIAL)
    Put(message, ResortSys_GetTrainerTypeText(ResortSys_GetTexts(sys), visitor, m ? TEXT_COL_INTEREST : TEXT_COL_NONE));
  else if (m)
    Put(message, MSG_INTEREST + priority);
  else
    Put(message, ResortData_GetParam(visitor, PARAM_SEX) == 0 ? MSG_NONE_MALE : MSG_NONE_FEMALE);
  return m;
}

u32 ResortSys_GetVisitPoints(ResortSys *sys, ResortData *data) {
  RTC_Date date;
  RTC_GetCachedDate(&date);
  const u32 w = date.week;
  u32 c = UnionView_FindTrainerType((u16)(ResortData_GetParam(data, PARAM_APPEARANCE) & 0xFF));
  // Folds indexes 8 to 15 onto the class table's rows 0 to 7, so 10 reads row 2.
  if (c > 7) c -= 8;
  const u32 k = ResortData_GetType(data) == TYPE_ENTRY ? 0 : ShopKindOf(sys, ResortData_GetPerson(data));
  const u32 selection = DideDovuvi_GetParam(ResortSys_GetInfo(sys), INFO_SELECTION, nullptr);
  ResortBinary *classes = ResortBinary_Load(MEMBER_CLASS_POINTS, COLUMNS_POINTS, TempHeap(sys));
  ResortBinary *kinds = ResortBinary_Load(MEMBER_KIND_POINTS, COLUMNS_POINTS, TempHeap(sys));
  // The kinds table has four rows per shop kind, one per selection: selection 2 with kind 3 reads
  // row 14. The weekday is the column in both tables.
  const u32 points = ResortBinary_Get(classes, c, w) + ResortBinary_Get(kinds, selection + 4 * k, w);
  ResortBinary_Free(kinds);
  ResortBinary_Free(classes);
  return points;
}

u32 ResortSys_GetVisitScore(ResortSys *sys, ResortData *data) {
  ResortWork *work = ResortSys_GetWork(sys);
  ResortBinary *groups = ResortBinary_Load(MEMBER_GROUPS, COLUMNS_GROUPS, TempHeap(sys));
  // Column 0 holds the group's weight, so a met count of n reads column n + 1. The cast to 16 bits
  // lets the table hold negative bonuses.
  const s32 bonus = (s16)ResortBinary_Get(groups, (u32)ResortWork_Get(work, WORK_GROUP),
                                          (u32)ResortWork_Get(work, WORK_MET) + 1);
  ResortBinary_Free(groups);
  const s32 score = (s16)ResortSys_GetVisitPoints(sys, data) + bonus;
  // Clamping happens while the sum is signed: 20 points with a bonus of -35 give 0 and not a huge
  // unsigned number.
  return (u32)std::clamp(score, 0, 100);
}

BOOL ResortSys_IsFull(ResortSys *sys) {
  for (u32 i = 0; i < DIDE_PERSONS; i++)
    if (DideDovuviPerson_IsEmpty(DideDovuviOccupants_GetPerson(ResortSys_GetOccupants(sys), i))) return FALSE;
  return TRUE;
}

static void ResortSys_ResetWork(ResortSys *sys, u32 group) {
  ResortWork *work = ResortSys_GetWork(sys);
  ResortWork_Set(work, WORK_GROUP, (s32)group);
  ResortWork_Set(work, WORK_MET, 0);
  for (u32 i = 0; i < DIDE_PERSONS; i++) ResortWork_Set(work, WORK_MET_FLAGS + i, 0);
}

void ResortSys_ChooseVisitGroup(ResortSys *sys, ResortData *occupant, ResortData *speaker) {
  const u32 a = ResortData_RollPair(occupant, speaker, STEP_GROUP, 100);
  ResortBinary *groups = ResortBinary_Load(MEMBER_GROUPS, COLUMNS_GROUPS, TempHeap(sys));
  u32 group = 0, sum = 0;
  for (u32 r = 0; r < ResortBinary_GetRowCount(groups); r++) {
    sum += ResortBinary_Get(groups, r, 0);
    if (sum > a) {
      group = r;
      break;
    }
  }
  ResortBinary_Free(groups);
  // The reset clears the met flags, so it must run before the occupant's own flag is set. That
  // flag keeps the occupant from being offered to itself, without raising the met count.
  ResortSys_ResetWork(sys, group);
  if (ResortData_GetIndex(occupant) < DIDE_PERSONS)
    ResortWork_Set(ResortSys_GetWork(sys), WORK_MET_FLAGS + ResortData_GetIndex(occupant), 1);
}

// The unmet occupants of one 8-byte list, which ends at its first 255.
static u32 Unmet(ResortSys *sys, const u8 *list, u8 *out) {
  // An index outside the occupants is skipped without ending the list. The out buffer needs room
  // for eight entries.
  u32 n = 0;
  for (u32 i = 0; i < PEOPLE_LIST && list[i] != NO_PERSON; i++)
    if (list[i] < DIDE_PERSONS && !ResortWork_Get(ResortSys_GetWork(sys), WORK_MET_FLAGS + list[i])) out[n++] = list[i];
  return n;
}

// Offers someone unmet from the preferred list, and turns to the second list once the first has
// nobody left. Nothing is marked here; that is left to ResortSys_MarkMet. On FALSE the index is
// not written.
BOOL ResortSys_PickPersonToMeet(ResortSys *sys, ResortData *occupant, ResortData *speaker, u16 *index) {
  const u32 own = ResortData_GetIndex(occupant);
  if (own >= DIDE_PERSONS) return FALSE;
  u8 unmet[PEOPLE_LIST];
  for (u32 list = 0; list < 2; list++) {
    const u32 j = Unmet(sys, &sPeopleRows[own][PEOPLE_LIST * list], unmet);
    if (j == 0) continue;
    const u32 r = ResortData_RollPair(occupant, speaker, list ? STEP_SECOND : STEP_PREFERRED, j);
    Put(index, unmet[r < j ? r : j - 1]);
    return TRUE;
  }
  return FALSE;
}

// The count rises on each accepted call, also for an index already flagged, and it selects the
// bonus column of the score; call it once per meeting.
void ResortSys_MarkMet(ResortSys *sys, ResortData *, u32 index) {
  if (index >= DIDE_PERSONS) return;
  ResortWork *work = ResortSys_GetWork(sys);
  ResortWork_Set(work, WORK_MET_FLAGS + index, 1);
  ResortWork_Set(work, WORK_MET, ResortWork_Get(work, WORK_MET) + 1);
}

}  // namespace QZ_NS
