// The festival mission kinds in the field: the sparkles to pick up, the
// mission people and their answers, and the hidden-area entries. The mission
// work is filled by the mission set-up (and its places come from another
// machine's seed), so every count and index read from it is bounded here.
#include <cstring>

#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/fes_gimmick.h"
#include "m2/field_actor.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_fest_mission.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail.h"
#include "m2/field_rail_actor.h"
#include "m2/fldeff_oneshot.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hidden_grove.h"
#include "m2/hollow_rival.h"
#include "m2/link_festival.h"
#include "m2/main.h"
#include "m2/area_data.h"
#include "m2/misc_save.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/zone_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SPARKLE_SCRIPT = 10785,
  HEIGHT_RANGE = 81920,
  MISSION_ITEM_EXCHANGE = 2,
  MISSION_ITEM_SALE = 3,
  MISSION_LEVEL_BOOST = 6,
  ANSWER_ROWS = 3,
  ANSWER_GROUPS = 4,
  ANSWER_ITEMS = 6,
  DEFAULT_ITEM = 17,
  DEFAULT_OTHER_ITEM = 26,
  DEFAULT_PRICE = 300,
  PRICE_MAX = 59800,
  BOOST_MAX = 30,
  BOOST_LEVEL_MAX = 100,
  PARAM_SPECIES = 5,
  PARAM_EXP = 8,
  PARAM_FORM = 111,
  PARAM_LEVEL = 158,
  QUIZ_MIN = 3,
  QUIZ_SHOWN_MIN = 5,
  QUIZ_NO_POSITION = 0xFF,
  HOLLOW_ACTOR = 224,
};

// The type sits in bits 10 to 19 of the mission value and the row in bits 20 to 29: 0x100800 gives
// type 2 and row 1.
u32 MissionType(const FesGimmick *g) { return g->config ? (u32)(g->config->mission >> 10 & 0x3FF) : 0; }
u32 MissionRow(const FesGimmick *g) { return g->config ? (u32)(g->config->mission >> 20 & 0x3FF) : 0; }

// A tile is 16 world units: 40.0 is 163840, the shift gives 10240 and the division 2.
s32 TileOf(FX_fx32 v) { return (v >> 4) / 4096; }

BOOL WithinHeight(FX_fx32 a, FX_fx32 b) {
  // Widened to 64 bits, as the difference of two far apart heights can overflow 32. The limit
  // itself still counts as within: 81920 passes, 81921 does not.
  const s64 d = (s64)a - b;
  return (d < 0 ? -d : d) <= (s64)HEIGHT_RANGE;
}

FieldRailSystem *Rails(FesGimmick *g) { return g->rails ? FieldNoGridMapper_GetRailSystem(g->rails) : nullptr; }

// The candidate place of chosen slot k, or none when the set-up's index lies
// past its candidates.
template <typename Work>
const BGEntity *Place(const Work *w, u32 k) {
  // k is not checked here; callers keep it below the clamped chosen count. The index is held
  // against the array's size too, because the candidate count itself comes from the set-up.
  const u32 c = w->chosen[k];
  return c < w->candidateCount && c < FEST_CANDIDATES ? &w->candidates[c] : nullptr;
}

// Whether an actor other than `self` or a trigger takes a candidate place;
// `pos` receives the place's world position when it is not taken.
BOOL PlaceTaken(FesGimmick *g, const BGEntity *c, FieldActor *self, VEC_Vec *pos) {
  if (c->form == 0) {
    GetBGEntityCenterPosGrid(c, pos);
    if (g->actors && FindActorByGPos_(g->actors, TileOf(pos->x), TileOf(pos->z), pos->y, HEIGHT_RANGE, FALSE, self))
      return TRUE;
    return g->eventData && GetTriggerSCRIDAtPosGrid(g->eventData, g->eventWork, pos, TRIGGER_ANY_DIRECTION) != SCRID_NONE;
  }
  RailLocation loc;
  GetBGEntityPosRail(c, &loc);
  if (g->actors && FindActorByRailPosExcluding(g->actors, &loc, FALSE, self)) return TRUE;
  if (g->eventData && GetTriggerSCRIDAtPosRail(g->eventData, g->eventWork, &loc) != SCRID_NONE) return TRUE;
  std::memset(pos, 0, sizeof *pos);
  if (FieldRailSystem *rails = Rails(g)) FieldRailSystem_GetLocationPos(rails, &loc, pos);
  return FALSE;
}

// A place's position without the taken test.
void PlacePos(FesGimmick *g, const BGEntity *c, VEC_Vec *pos) {
  std::memset(pos, 0, sizeof *pos);
  if (c->form == 0) {
    GetBGEntityCenterPosGrid(c, pos);
    return;
  }
  RailLocation loc;
  GetBGEntityPosRail(c, &loc);
  if (FieldRailSystem *rails = Rails(g)) FieldRailSystem_GetLocationPos(rails, &loc, pos);
}

// This and People are views of the same block, as is Entries below, so each may be used only while
// the mission is of its kind.
FestSparkleWork *Sparkles(FesGimmick *g) { return (FestSparkleWork *)g->missionWork; }
FestPeopleWork *People(FesGimmick *g) { return (FestPeopleWork *)g->missionWork; }

u32 SparkleCount(const FestSparkleWork *w) { return w->chosenCount < FEST_SPOTS ? w->chosenCount : (u32)FEST_SPOTS; }
u32 PeopleCount(const FestPeopleWork *w) { return w->chosenCount < FEST_PEOPLE ? w->chosenCount : (u32)FEST_PEOPLE; }

// The zone record of the work's zone, else the first record.
FestSparkleHistory *SparkleZone(FestSparkleWork *w) {
  // A count of 0 or below skips the loop, so the caller still gets a record and never null.
  const s32 n = w->historyCount < (s32)FEST_HISTORY ? w->historyCount : (s32)FEST_HISTORY;
  for (s32 i = 0; i < n; i++)
    if (w->history[i].zone == w->zone) return &w->history[i];
  return &w->history[0];
}

// Takes the first shown sparkle that matches the position. The rail flag decides whether loc or
// pos is used; the other may be null.
GameEvent *PickUp(FesGimmick *g, BOOL rail, const VEC_Vec *pos, const RailLocation *loc) {
  FestSparkleWork *w = g && g->missionWork ? Sparkles(g) : nullptr;
  if (!w) return nullptr;
  for (u32 k = 0; k < SparkleCount(w); k++) {
    const BGEntity *c = Place(w, k);
    // A rail place cannot be compared with a grid position, so the place's form must agree with
    // the kind of position passed in.
    if (!c || !FldeffFesSparkle_IsShown(g->sparkle, k) || (c->form != 0) != (rail != 0)) continue;
    if (!(rail ? CheckBGPositionMatchRail(c, loc) : CheckBGPositionMatchGrid(c, pos))) continue;
    const u32 value = FldeffFesSparkle_GetValue(g->sparkle, k);
    FldeffFesSparkle_Hide(g->sparkle, k);
    SparkleZone(w)->found[k] = 1;
    // Value 0 means there is nothing to hand over: the sparkle is already hidden and marked as
    // found, but no script runs.
    if (value == 0) return nullptr;
    GameEvent *event = EventScriptCall_Create(g->system, SPARKLE_SCRIPT, nullptr);
    if (event) ScriptWork_SetParams(EventScriptCall_GetWork(event), (u16)value, 0, 0, 0);
    return event;
  }
  return nullptr;
}

void DeletePerson(FestPeopleWork *w, u32 k) {
  if (!w->actors[k]) return;
  DeleteActor(w->actors[k]);
  w->actors[k] = nullptr;
}

RivalSelectEntry *Entries(FesGimmick *g) { return g && g->missionWork ? (RivalSelectEntry *)g->missionWork : nullptr; }

}  // namespace

// ---------------------------------------------------------------- sparkles

void FestSparkle_Show(FesGimmick *g, void *work) {
  if (!g || !work) return;
  FestSparkleWork *w = (FestSparkleWork *)work;
  // Sparkle slots are numbered by k and reused from zone to zone, so the old ones must go first,
  // even when nothing is chosen now.
  FldeffFesSparkle_HideAll(g->sparkle);
  if (w->chosenCount == 0) return;
  FestSparkleHistory *zone = SparkleZone(w);
  for (u32 k = 0; k < SparkleCount(w); k++) {
    const BGEntity *c = Place(w, k);
    if (zone->found[k] || !c) continue;
    VEC_Vec p;
    // The player is passed as the actor to ignore, so standing on the place does not use it up.
    if (PlaceTaken(g, c, g->playerActor, &p)) {
      zone->found[k] = 1;  // never shown again in this zone
      continue;
    }
    FldeffFesSparkle_Show(g->sparkle, k, w->species[k], &p);
  }
}

GameEvent *FestSparkle_CheckPickUpGrid(FesGimmick *g, const VEC_Vec *pos) {
  return pos ? PickUp(g, FALSE, pos, nullptr) : nullptr;
}

GameEvent *FestSparkle_CheckPickUpRail(FesGimmick *g, const RailLocation *loc) {
  return loc ? PickUp(g, TRUE, nullptr, loc) : nullptr;
}

BOOL FestSparkle_IsOnTile(FesGimmick *g, s32 x, s32 z, s32 height) {
  FestSparkleWork *w = g && g->missionWork ? Sparkles(g) : nullptr;
  if (!w) return FALSE;
  const FestSparkleHistory *zone = SparkleZone(w);
  for (u32 k = 0; k < SparkleCount(w); k++) {
    const BGEntity *c = Place(w, k);
    if (zone->found[k] || !c) continue;
    VEC_Vec p;
    PlacePos(g, c, &p);
    // The height range is 20 units (81920 / 4096). With a place at height 0, a query from tile
    // height 1, or 16 units, matches and one from 2, or 32 units, does not.
    if (TileOf(p.x) == x && TileOf(p.z) == z && WithinHeight(height, p.y)) return TRUE;
  }
  return FALSE;
}

u32 FestSparkle_End(FesGimmick *g, void *work) {
  if (!g || !work) return 0;
  FestSparkleWork *w = (FestSparkleWork *)work;
  // Read before the clear. It is 1 when the set-up had candidates, even if all the sparkles have
  // been picked up since.
  const u32 active = w->candidateCount != 0;
  FldeffFesSparkle_HideAll(g->sparkle);
  std::memset(w, 0, sizeof *w);
  return active;
}

// ---------------------------------------------------------------- people

void FesMissionGimmick_LoadActorResource(FesGimmick *g, void *work) {
  if (!g || !work || !g->actors) return;
  FldActSys_LoadStaticBillboardActor(g->actors, (u16)FesMissionPeople_GetObjCode((FestPeopleWork *)work, g->config));
}

void FesMissionGimmick_RemoveBlockedPeople(FesGimmick *g, void *work) {
  if (!g || !work) return;
  FestPeopleWork *w = (FestPeopleWork *)work;
  if (w->chosenCount == 0) return;
  FestPeopleHistory *zone = FesMissionPeople_GetZone(w, w->zone);
  for (u32 k = 0; k < PeopleCount(w); k++) {
    const BGEntity *c = Place(w, k);
    if (zone->done[k] || !w->actors[k] || !c) continue;
    VEC_Vec p;
    // The person's own actor is ignored; otherwise people would block their own places.
    if (!PlaceTaken(g, c, w->actors[k], &p)) continue;
    zone->done[k] = 1;
    DeletePerson(w, k);
  }
}

// The script hands the person's actor id + 20, which wraps to the person's
// number in the byte it is kept in.
void FesMissionGimmick_RemovePerson(FesGimmick *g, void *work, u32 zone, u32 person) {
  if (!g || !work) return;
  FestPeopleWork *w = (FestPeopleWork *)work;
  const u32 k = person & 0xFF;
  if (w->chosenCount == 0 || k >= FEST_PEOPLE) return;
  // Marked whether or not the actor is present, and in the record of the zone passed in, which
  // need not be the work's own zone.
  FesMissionPeople_GetZone(w, zone)->done[k] = 1;
  if (w->actors[k]) SetActorHidden(w->actors[k], 1);
  DeletePerson(w, k);
}

u32 FesMissionGimmick_End(FesGimmick *g, void *work) {
  if (!g || !work) return 0;
  FestPeopleWork *w = (FestPeopleWork *)work;
  const u32 active = w->candidateCount != 0;
  // The actors have to go before the clear, which wipes the pointers to them.
  if (w->chosenCount != 0)
    for (u32 k = 0; k < FEST_PEOPLE; k++) DeletePerson(w, k);
  std::memset(work, 0, FEST_MISSION_WORK_SIZE);
  return active;
}

// Raises levels by setting the experience that belongs to the new level and then recalculating. A
// total score of 45 counts as 30, so level 60 becomes 90 and level 80 stops at 100. Returns 1 even
// when the boost is 0.
u32 FesMissionGimmick_BoostPartyLevels(FesGimmick *g, VoskParty *party) {
  if (!g || !party || MissionType(g) != MISSION_LEVEL_BOOST) return 0;
  u32 boost = g->festival ? LinkFestival_GetTotalScore(g->festival) : 0;
  if (boost > BOOST_MAX) boost = BOOST_MAX;
  const u32 count = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < count; i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    if (!v) continue;
    u32 level = VoskParty_GetParam(v, PARAM_LEVEL, nullptr) + boost;
    if (level > BOOST_LEVEL_MAX) level = BOOST_LEVEL_MAX;
    const u32 species = VoskParty_GetParam(v, PARAM_SPECIES, nullptr);
    const u32 form = VoskParty_GetParam(v, PARAM_FORM, nullptr);
    const u32 exp = QVL_UtilGetVskLvExp(species, form, level);
    VoskParty_SetParam(v, PARAM_EXP, &exp);
    VoskParty_RecalcStats(v);
  }
  return 1;
}

// An answer group or item past the table reads item 0, so no index reaches
// into another row.
static u16 Answer(u32 row, u32 group, u32 item) {
  if (row >= ANSWER_ROWS || group >= ANSWER_GROUPS || item >= ANSWER_ITEMS) return 0;
  // Row 1, group 2, item 3 reads (1 * 4 + 2) * 6 + 3 = 39, and the highest index is 71. Without
  // the test above, item 6 of group 0 would read group 1's first item.
  return FesMissionPeople_GetAnswer((row * ANSWER_GROUPS + group) * ANSWER_ITEMS + item);
}

// a and b are item numbers within a group; the groups come from the person's parameters 0 and 1.
// Outside an exchange mission, or without a person, the defaults 17 and 26 go out. Either output
// may be null.
void FesMissionGimmick_GetItemExchangeInfo(FesGimmick *g, FieldActor *person, u32 a, u32 b, u16 *item, u16 *other) {
  u16 first = DEFAULT_ITEM, second = DEFAULT_OTHER_ITEM;
  if (g && person && MissionType(g) == MISSION_ITEM_EXCHANGE) {
    const u32 row = MissionRow(g);
    first = Answer(row, (u32)GetActorUserParam(person, 0), a);
    second = Answer(row, (u32)GetActorUserParam(person, 1), b);
  }
  if (item) *item = first;
  if (other) *other = second;
}

void FesMissionGimmick_GetItemSaleInfo(FesGimmick *g, FieldActor *person, u16 *item, u16 *price) {
  u32 goods = DEFAULT_ITEM, cost = DEFAULT_PRICE;
  if (g && person && MissionType(g) == MISSION_ITEM_SALE) {
    goods = (u16)GetActorUserParam(person, 0);
    cost = (u16)GetActorUserParam(person, 2);
    // The factor runs from 8 to 49 tenths, so 300 becomes 240 to 1470, and dividing first makes
    // 305 count as 300. It is drawn anew on each call, so two calls for the same person can give
    // different prices.
    if (FesMissionPeople_IsOnSale(g->config)) cost = cost / 10 * (QJL_RandomLC(42) + 8);
    // Keeps the price within the 16 bits it is returned in: 20000 at factor 49 would be 98000,
    // which does not fit.
    if (cost > PRICE_MAX) cost = PRICE_MAX;
  }
  if (item) *item = (u16)goods;
  if (price) *price = (u16)cost;
}

// The pool holds at least as many species as are shown in the game's data;
// a shorter pool shows what it holds, so the distinct draw always ends.
void FesMissionGimmick_MakeVoskelQuiz(FesGimmick *g, u16 *outCount, u16 *outAnswer, u16 *outPosition) {
  if (!g) return;
  FesMissionQuiz *q = &g->quiz;
  std::memset(q, 0, sizeof *q);
  u32 n = g->festival ? LinkFestival_GetScore(g->festival) : 0;
  if (n < QUIZ_MIN) n = QUIZ_MIN;
  if (n > FES_QUIZ_SHOWN) n = FES_QUIZ_SHOWN;
  // n species are shown but at least five are drawn, so wrong choices can include ones that were
  // not shown. A score of 4 gives n = 4 and m = 5.
  u32 m = n < QUIZ_SHOWN_MIN ? (u32)QUIZ_SHOWN_MIN : n;
  const FestPeopleWork *w = g->missionWork ? People(g) : nullptr;
  const u32 bytes = w ? (w->speciesBytes < FEST_SPECIES_BYTES ? w->speciesBytes : (u32)FEST_SPECIES_BYTES) : 0;
  // The list is counted in bytes and a species takes two, so 12 bytes are 6 species.
  const u32 pool = bytes / 2;
  if (m > pool) m = pool;
  // An empty pool makes both 0, so nothing is drawn and the count and the species stay 0.
  if (n > m) n = m;
  u8 order[FES_QUIZ_SHOWN];
  u16 picked[FES_QUIZ_SHOWN];
  for (u32 i = 0; i < FES_QUIZ_SHOWN; i++) order[i] = (u8)i;
  for (u32 i = 0; i < m; i++) {
    u32 at;
    bool repeat;
    // Draws distinct places in the pool, not distinct species: a species listed twice can still
    // come up twice. The loop can end only because m is at most pool.
    do {
      at = QJL_RandomLC(pool);
      repeat = false;
      for (u32 j = 0; j < i; j++) repeat = repeat || picked[j] == at;
    } while (repeat);
    picked[i] = (u16)at;
    q->shown[i] = w->species[at];
  }
  q->count = (u8)n;
  // Limited to the first n, as the answer has to be one of the species that are shown.
  q->answer = (u8)(n ? QJL_RandomLC(n) : 0);
  for (u32 i = 0; i < m; i++) {
    const u32 j = QJL_RandomLC(m);
    const u8 t = order[i];
    order[i] = order[j];
    order[j] = t;
  }
  q->position = QUIZ_NO_POSITION;
  for (u32 k = 0; k < FES_QUIZ_CHOICES; k++) {
    q->choices[k] = q->shown[order[k]];
    if (order[k] == q->answer) q->position = (u8)k;
  }
  // The shuffle can leave the answer out of the choices. With answer 1 and an order starting 4, 0,
  // 2, three choices would miss it, so it then replaces one at random.
  if (q->position == QUIZ_NO_POSITION) {
    q->position = (u8)QJL_RandomLC(FES_QUIZ_CHOICES);
    q->choices[q->position] = q->shown[q->answer];
  }
  if (outCount) *outCount = q->count;
  if (outAnswer) *outAnswer = q->answer;
  if (outPosition) *outPosition = q->position;
}

u16 FesMissionGimmick_GetQuizSpecies(FesGimmick *g, u32 i) {
  return g && i < FES_QUIZ_SHOWN ? g->quiz.shown[i] : 0;
}

u16 FesMissionGimmick_GetQuizChoice(FesGimmick *g, u32 i) {
  return g && i < FES_QUIZ_CHOICES ? g->quiz.choices[i] : 0;
}

// ---------------------------------------------------------------- hidden areas

u32 RivalSelect_FindEntryIndex(FesGimmick *g, u32 area) {
  const RivalSelectEntry *e = Entries(g);
  // A missing mission work skips the loop and gives not found. The first entry for the area wins
  // here, while the two flag functions below consider every entry with that area.
  for (u32 i = 0; e && i < HOLLOW_MISSION_ENTRIES; i++)
    if (e[i].grove == area) return i;
  return FES_RIVAL_NOT_FOUND;
}

RivalSelectEntry *RivalSelect_GetEntry(FesGimmick *g, u32 area) {
  const u32 i = RivalSelect_FindEntryIndex(g, area);
  // FES_RIVAL_NOT_FOUND has to stay at or above HOLLOW_MISSION_ENTRIES for this test to catch it.
  return i < HOLLOW_MISSION_ENTRIES ? &Entries(g)[i] : nullptr;
}

BOOL RivalSelect_IsSelectedAndActive(FesGimmick *g, u32 area) {
  const RivalSelectEntry *e = Entries(g);
  for (u32 i = 0; e && i < HOLLOW_MISSION_ENTRIES; i++)
    if (e[i].grove == area && e[i].picked && e[i].active) return TRUE;
  return FALSE;
}

void RivalSelect_SetActive(FesGimmick *g, u32 area) {
  RivalSelectEntry *e = Entries(g);
  for (u32 i = 0; e && i < HOLLOW_MISSION_ENTRIES; i++)
    if (e[i].grove == area) e[i].active = 1;
}

void RivalSelect_SelectOtherRandom(FesGimmick *g, u32 area) {
  const u32 at = RivalSelect_FindEntryIndex(g, area);
  // An unknown area must stop here: with no entry left out, the loop would write one more than
  // others can hold.
  if (at >= HOLLOW_MISSION_ENTRIES) return;
  RivalSelectEntry *e = Entries(g);
  u8 others[HOLLOW_MISSION_ENTRIES - 1];
  u32 n = 0;
  for (u32 i = 0; i < HOLLOW_MISSION_ENTRIES; i++)
    if (i != at) others[n++] = (u8)i;
  e[at].picked = 0;
  // With four entries and at = 1, others holds 0, 2, 3 and n is 3, so the mark cannot return to
  // the entry that just lost it.
  e[others[QJL_RandomLC(n)]].picked = 1;
}

// Deletes the actor only in a hidden grotto whose number, taken from the save data, belongs to an
// entry both picked and active. TRUE means an actor was removed.
BOOL RivalSelect_RemoveHollowActor(FesGimmick *g) {
  if (!g || !g->gameData) return FALSE;
  const u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(g->gameData));
  if (!AreaData_IsHiddenGrotto(ZoneData_GetAreaID(zone))) return FALSE;
  const MiscBlock *groves = (const MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(g->gameData));
  if (!groves || !RivalSelect_IsSelectedAndActive(g, getHollowNum(groves))) return FALSE;
  FieldActor *actor = g->actors ? FindFieldActor(g->actors, HOLLOW_ACTOR) : nullptr;
  if (!actor) return FALSE;
  DeleteActor(actor);
  return TRUE;
}

u32 RivalSelect_RemoveHollowActorIfMission(FesGimmick *g) {
  if (g && g->config && FesMissionHollow_IsActive(g->config)) RivalSelect_RemoveHollowActor(g);
  // The result is 0 whether or not an actor was removed, and FesGimmick_EndMission passes it on.
  return 0;
}

} // namespace QZ_NS
