// The festival mission kinds on the kit's field: sparkles shown, blocked,
// stepped on through the field's own step check and ended; the mission
// people removed when blocked or sent away; their answers, sale prices,
// quiz and level boost; and the hidden-area entries.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "kit_field_fixture.h"
#include "sound_system_fixture.h"
#include "m2/event_data.h"
#include "m2/fes_gimmick.h"
#include "m2/field_actor.h"
#include "m2/field_effects.h"
#include "m2/field_fest_mission.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_oneshot.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hidden_grove.h"
#include "m2/key.h"
#include "m2/link_festival.h"
#include "m2/rtc_cache.h"
#include "m2/script_event.h"
#include "m2/script_supervisor.h"
#include "m2/script_work.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace fes_mission_gimmick_test {

using namespace QZ_NS;

// Fills the gimmick's missionWork by hand and then calls its zone entry, step check, script
// answers and end, so the outcome does not hang on a drawn set-up. StartMission packs the mission
// into the festival's configuration before it opens the field, because the field's gimmick takes
// its kind from there. The sparkle, people and hidden-area layouts are casts of the same bytes, so
// a test uses one of them at a time. PutBits replaces one field of a packed word, cutting a value
// that is too wide, and so can also change the type or row of a running mission.
u64 PutBits(u64 word, u32 first, u32 width, u64 v) {
  const u64 mask = ((1ull << width) - 1) << first;
  return (word & ~mask) | (v << first & mask);
}

// A place of kind 4 holds its tile's x in a and its z in b.
BGEntity GridPlace(s32 x, s32 z) {
  BGEntity b{};
  b.kind = 4;
  b.a = x;
  b.b = z;
  return b;
}

class FesMissionGimmickTest : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    m2test::StartSoundLibrary();  // the step check's sound calls
  }
  void TearDown() override {
    m2test::EndSoundLibrary();
    KitFieldTest::TearDown();
  }
  // A running mission of a kind, its type and row, then the kit's zone 0
  // with the player on tile (4, 4).
  void StartMission(u8 kind, u32 type, u32 row) {
    fest_ = GSYS_GetLinkFestival(&sys_);
    FestMissionConfig *c = GetFestMissionCfg(fest_);
    ClearFesMissionCfg(c);
    // The mission number sits at bit 0, the type at bit 10 and the row at bit 20. Type 2 with row
    // 1 gives 3 + 2048 + 1048576 = 1050627.
    c->mission = PutBits(PutBits(PutBits(0, 0, 7, 3), 10, 10, type), 20, 10, row);
    c->second = PutBits(0, 42, 12, 300);  // five minutes, not started
    c->kind[0] = kind;
    // A fixed clock keeps the mission's time from depending on when the test runs.
    sRTCCache.date = {10, 5, 20, 0};
    sRTCCache.time = {12, 0, 0};
    GSYS_SetHaloxOn(&sys_, TRUE);  // a mission runs with the hub on
    Open(0, 4, 4);
    g_ = Field_GetFesGimmick(field_);
    ASSERT_NE(g_, nullptr);
    ASSERT_TRUE(FesGimmick_IsCurrent(g_, kind));
  }
  // Loads and starts the effect only where that has not happened yet, so it can follow a field
  // that already did so. It has to run before the zone entry that shows the sparkles.
  void StartSparkleEffect() {
    FieldEffects *effects = Field_GetFieldEffects(field_);
    u32 kind = FLDEFF_KIND_FES_SPARKLE;
    if (!FieldEffects_IsLoaded(effects, kind)) FieldEffects_Load(effects, &kind, 1);
    if (!g_->sparkle) g_->sparkle = FldeffFesSparkle_Start(effects);
    ASSERT_NE(g_->sparkle, nullptr);
  }
  FieldActor *Stander(u16 id, s32 x, s32 z) {
    ZoneNPC npc{};
    npc.id = id;
    npc.objCode = 1;
    npc.direction = 1;
    ZoneNPC_SetGridPos(&npc, (u16)x, (u16)z, 0);
    FieldActor *a = CreateNewActorByEntity(Field_GetActorSystem(field_), &npc, 0, nullptr);
    EXPECT_NE(a, nullptr);
    return a;
  }
  // The zone's sparkles as the set-up leaves them: one place and value each.
  FestSparkleWork *Sparkles(const std::vector<BGEntity> &places, const std::vector<u16> &values) {
    FestSparkleWork *w = (FestSparkleWork *)g_->missionWork;
    std::memset(w, 0, sizeof *w);
    w->zone = 0;
    w->candidateCount = (u8)places.size();
    w->chosenCount = (u8)values.size();
    for (size_t i = 0; i < places.size(); i++) w->candidates[i] = places[i];
    // chosen holds indexes into candidates, not places, so sparkle k stands on candidate k here.
    // There may be more values than places, which one test uses to reach past the candidates.
    for (size_t k = 0; k < values.size(); k++) {
      w->chosen[k] = (u8)k;
      w->species[k] = values[k];
    }
    w->historyCount = 1;
    return w;
  }
  LinkFestival *fest_ = nullptr;
  FesGimmick *g_ = nullptr;
};

// ---------------------------------------------------------------- sparkles

TEST_F(FesMissionGimmickTest, SparklesShowUnlessTakenAndAPickUpStartsTheScriptWithItsValue) {
  StartMission(FES_KIND_SPARKLES, 1, 0);
  StartSparkleEffect();
  Stander(40, 8, 6);
  FestSparkleWork *w = Sparkles({GridPlace(5, 4), GridPlace(7, 4), GridPlace(8, 6)}, {77, 0, 55});
  FesGimmick_OnZoneEnter(g_);
  EXPECT_TRUE(FldeffFesSparkle_IsShown(g_->sparkle, 0));
  EXPECT_TRUE(FldeffFesSparkle_IsShown(g_->sparkle, 1));
  EXPECT_FALSE(FldeffFesSparkle_IsShown(g_->sparkle, 2)) << "another actor stands there";
  EXPECT_EQ(w->history[0].found[2], 1) << "a blocked sparkle is marked taken at once";

  // A height one above the sparkle still counts as its tile, two above does not. The blocked
  // sparkle's tile and an empty one answer no.
  struct Tile {
    s32 x, y, z;
    bool on;
  } tiles[] = {{5, 0, 4, true}, {5, 1, 4, true}, {5, 2, 4, false}, {8, 0, 6, false}, {6, 0, 4, false}};
  for (const Tile &t : tiles) EXPECT_EQ(FesGimmick_IsSparkleOnTile(g_, t.x, t.y, t.z) != 0, t.on) << t.x << "," << t.y;

  // A value of 0 vanishes when stepped on and starts nothing.
  const VEC_Vec zeroAt = Centre(7, 4);
  EXPECT_EQ(FesGimmick_CheckEventGrid(g_, &zeroAt), nullptr);
  EXPECT_FALSE(FldeffFesSparkle_IsShown(g_->sparkle, 1));
  EXPECT_EQ(w->history[0].found[1], 1);
  FesGimmick_OnZoneEnter(g_);
  EXPECT_FALSE(FldeffFesSparkle_IsShown(g_->sparkle, 1)) << "taken stays taken in this zone";

  // The player steps onto the first one through the field's own step check.
  FieldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field_));
  // Right is held only while the player is on x = 4, so they walk a single tile. Feeding events
  // from the provider after the frame runs the field's own check, and the loop ends when that
  // makes an event current.
  for (int i = 0; i < 60 && !GSYS_GetNowEvent(&sys_); i++) {
    Frame(GetGPosX(player) == 4 ? (u32)KEY_RIGHT : 0u);
    GSYS_FeedEventsFromProvider(&sys_, sys_.provider, sys_.providerWork);
  }
  EXPECT_EQ(GetGPosX(player), 5);
  GameEvent *event = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(event, nullptr) << "the step onto (5, 4) picks it up";
  ASSERT_EQ(event->callback, EventScriptCall_Callback);
  ScriptWork *script = EventScriptCall_GetWork(event);
  EXPECT_EQ(ScriptWork_GetSCRID(script), 10785);
  EXPECT_EQ(*ScriptWork_GetLocalWork(script, 0x8000), 77);
  EXPECT_EQ(*ScriptWork_GetLocalWork(script, 0x8001), 0);
  EXPECT_FALSE(FldeffFesSparkle_IsShown(g_->sparkle, 0));
  EXPECT_EQ(w->history[0].found[0], 1);
  // Put away unrun: the kit holds no script 10785.
  GSYS_SetNowEvent(&sys_, nullptr);
  // The call's data belongs to the event, so the script work and supervisor are freed through it
  // before the event is.
  EventScriptCallWork *call = (EventScriptCallWork *)GameEvent_GetData(event);
  ScriptWork_Free(call->work);
  FieldScriptSupervisor_Free(call->supervisor);
  GameEvent_Free(event);

  EXPECT_EQ(FesGimmick_EndMission(g_), 1u);
  EXPECT_EQ(w->chosenCount, 0) << "the end clears the sparkle work";
  EXPECT_EQ(FesGimmick_EndMission(g_), 0u) << "nothing active any more";
}

TEST_F(FesMissionGimmickTest, AZoneWithoutARecordUsesTheFirstAndIndexesPastTheCandidatesShowNothing) {
  StartMission(FES_KIND_SPARKLES, 1, 0);
  StartSparkleEffect();
  FestSparkleWork *w = Sparkles({GridPlace(6, 4), GridPlace(7, 4)}, {5, 6, 7});
  // The only record is for zone 3, so zone 9 falls back on it, and its found flag hides sparkle 0.
  w->zone = 9;  // no record for it
  w->history[0].zone = 3;
  w->history[0].found[0] = 1;
  w->chosen[2] = 19;  // past the two candidates
  FesGimmick_OnZoneEnter(g_);
  EXPECT_FALSE(FldeffFesSparkle_IsShown(g_->sparkle, 0)) << "the first record's flag";
  EXPECT_TRUE(FldeffFesSparkle_IsShown(g_->sparkle, 1));
  EXPECT_FALSE(FldeffFesSparkle_IsShown(g_->sparkle, 2));
}

// ---------------------------------------------------------------- people

class FesMissionPeopleTest : public FesMissionGimmickTest {
 protected:
  // Person k stands on its place with user parameters (p0, p1, p2).
  FestPeopleWork *People(const std::vector<BGEntity> &places, const std::vector<std::vector<u16>> &params) {
    // Unlike Sparkles, this does not clear the work first, so it needs a fresh or cleared one.
    // There must be a place for each person, and three parameters for each.
    FestPeopleWork *w = (FestPeopleWork *)g_->missionWork;
    w->zone = 0;
    w->candidateCount = (u8)places.size();
    w->chosenCount = (u8)params.size();
    for (size_t i = 0; i < places.size(); i++) w->candidates[i] = places[i];
    w->historyCount = 1;
    for (size_t k = 0; k < params.size(); k++) {
      w->chosen[k] = (u8)k;
      ZoneNPC npc{};
      // Person k has id 236 + k. The script's number is 20 higher, so 258 leads back to 258 - 20 -
      // 236 = 2.
      npc.id = (u16)(236 + k);
      npc.objCode = 1;
      npc.direction = 1;
      for (u32 i = 0; i < 3; i++) npc.param[i] = params[k][i];
      ZoneNPC_SetGridPos(&npc, (u16)places[k].a, (u16)places[k].b, 0);
      w->actors[k] = CreateNewActorByEntity(Field_GetActorSystem(field_), &npc, 0, nullptr);
      EXPECT_NE(w->actors[k], nullptr);
    }
    return w;
  }
  FldActSys *Actors() { return Field_GetActorSystem(field_); }
};

TEST_F(FesMissionPeopleTest, BlockedPeopleGoOnZoneEntryAndTheScriptSendsOneAway) {
  StartMission(FES_KIND_PEOPLE, 2, 0);
  FestPeopleWork *w = People({GridPlace(6, 4), GridPlace(8, 6), GridPlace(6, 8)}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  // This actor shares person 1's tile, which makes that person the blocked one.
  Stander(40, 8, 6);
  FesGimmick_OnZoneEnter(g_);
  EXPECT_NE(FindFieldActor(Actors(), 236), nullptr) << "a person does not block itself";
  EXPECT_EQ(FindFieldActor(Actors(), 237), nullptr);
  EXPECT_EQ(w->actors[1], nullptr);
  EXPECT_EQ(w->history[0].done[1], 1);

  // The script hands the actor id + 20: person 2 (238 + 20 = 258).
  DeleteRotadaActor(g_, 0, 238 + 20);
  EXPECT_EQ(FindFieldActor(Actors(), 238), nullptr);
  EXPECT_EQ(w->history[0].done[2], 1);
  // 260 - 20 - 236 = 4 is past the three people, so nobody may be deleted.
  DeleteRotadaActor(g_, 0, 236 + 24);  // person 4: none
  EXPECT_NE(FindFieldActor(Actors(), 236), nullptr);

  EXPECT_EQ(FesGimmick_EndMission(g_), 1u);
  EXPECT_EQ(FindFieldActor(Actors(), 236), nullptr) << "the end deletes the people left";
  EXPECT_NE(FindFieldActor(Actors(), 40), nullptr) << "and nobody else";
  const u8 *work = g_->missionWork;
  EXPECT_TRUE(std::all_of(work, work + FEST_MISSION_WORK_SIZE, [](u8 b) { return b == 0; }));
}

// A person's first parameter is the group of the item and the second the group of the other
// answer; a and b pick within them. Row 1 with groups 2 and 3 and picks 4 and 5 gives 24 + 12 + 4
// = 40 and 24 + 18 + 5 = 47. An index out of range gives 0 for its own answer only: group 4 gives
// 0 while the other still reads 6. A mission of another type answers 17 and 26.
TEST_F(FesMissionPeopleTest, ExchangeAndSaleAnswersFollowTheMissionType) {
  struct Case {
    const char *name;
    u32 type, row;
    std::vector<u16> params;
    u32 a, b;
    u16 item, other;
  } cases[] = {
      // The kit's answers hold their own index: row × 24 + group × 6 + item.
      {"exchange row 1", 2, 1, {2, 3, 0}, 4, 5, 24 + 12 + 4, 24 + 18 + 5},
      {"exchange row 0", 2, 0, {0, 1, 0}, 0, 1, 0, 7},
      {"group past the table", 2, 0, {4, 1, 0}, 0, 0, 0, 6},
      {"item past the group", 2, 2, {0, 0, 0}, 6, 0, 0, 48},
      {"row past the table", 2, 3, {0, 0, 0}, 0, 0, 0, 0},
      {"another type", 3, 0, {2, 3, 0}, 4, 5, 17, 26},
  };
  for (const Case &c : cases) {
    FestMissionConfig *cfg = GetFestMissionCfg(GSYS_GetLinkFestival(&sys_));
    // Only the first pass opens the field; later ones change the type and row under the running
    // gimmick.
    if (!g_) StartMission(FES_KIND_PEOPLE, c.type, c.row);
    cfg->mission = PutBits(PutBits(cfg->mission, 10, 10, c.type), 20, 10, c.row);
    // Drops the pointer to the actor that the pass before deleted.
    std::memset(g_->missionWork, 0, FEST_MISSION_WORK_SIZE);
    FestPeopleWork *w = People({GridPlace(6, 4)}, {c.params});
    // A value no case expects, so an answer left unwritten shows.
    u16 item = 0xBEEF, other = 0xBEEF;
    FesMissionGimmick_GetItemExchangeInfo(g_, w->actors[0], c.a, c.b, &item, &other);
    EXPECT_EQ(item, c.item) << c.name;
    EXPECT_EQ(other, c.other) << c.name;
    DeleteActor(w->actors[0]);
  }
}

TEST_F(FesMissionPeopleTest, SalePricesAreCutForASaleAndCappedAt59800) {
  // The kit's target-3 people sell at every other value: value 1 sells, 0 does not.
  StartMission(FES_KIND_PEOPLE, 3, 1);
  ASSERT_TRUE(FesGimmick_IsOnSale(g_));
  FieldActor *person = People({GridPlace(6, 4), GridPlace(7, 4), GridPlace(8, 4)},
                              {{50, 0, 9}, {51, 0, 5000}, {52, 0, 65000}})->actors[0];
  FestPeopleWork *w = (FestPeopleWork *)g_->missionWork;
  u16 item = 0, price = 1;
  FesMissionGimmick_GetItemSaleInfo(g_, person, &item, &price);
  EXPECT_EQ(item, 50);
  EXPECT_EQ(price, 0) << "9 / 10 is 0";
  std::set<u16> seen;
  // The third parameter is the full price. 5000 / 10 = 500 times a multiplier from 8 to 49 gives
  // 4000 to 24500 in steps of 500.
  for (int i = 0; i < 200; i++) {
    FesMissionGimmick_GetItemSaleInfo(g_, w->actors[1], &item, &price);
    EXPECT_GE(price, 4000);
    EXPECT_LE(price, 24500);
    EXPECT_EQ(price % 500, 0);
    seen.insert(price);
  }
  EXPECT_GT(seen.size(), 10u) << "the multiplier is drawn each time";
  FesMissionGimmick_GetItemSaleInfo(g_, w->actors[2], &item, &price);
  // 65000 / 10 = 6500, and 6500 × 8 = 52000 is the least. From × 10 on, 65000 is over the cap and
  // becomes 59800.
  EXPECT_GE(price, 52000);
  EXPECT_LE(price, 59800) << "6500 times at least 8, capped";

  FestMissionConfig *cfg = GetFestMissionCfg(fest_);
  // Without a sale the full price stands, but the cap still holds: 65000 becomes 59800.
  cfg->mission = PutBits(cfg->mission, 20, 10, 0);  // person 8: no sale
  FesMissionGimmick_GetItemSaleInfo(g_, w->actors[1], &item, &price);
  EXPECT_EQ(price, 5000);
  FesMissionGimmick_GetItemSaleInfo(g_, w->actors[2], &item, &price);
  EXPECT_EQ(price, 59800);
  cfg->mission = PutBits(cfg->mission, 10, 10, 2);
  FesMissionGimmick_GetItemSaleInfo(g_, w->actors[1], &item, &price);
  EXPECT_EQ(item, 17);
  EXPECT_EQ(price, 300) << "another type";
}

TEST_F(FesMissionPeopleTest, TheQuizShowsDistinctSpeciesAndAlwaysOffersTheAnswer) {
  StartMission(FES_KIND_PEOPLE, 5, 0);
  FestPeopleWork *w = (FestPeopleWork *)g_->missionWork;
  // The count n follows the score: 1 is raised to 3, 12 is lowered to 10, and a pool of four cuts
  // 6 to 4. At least five species are shown where the pool has them, so score 1 shows 5 for a
  // count of 3.
  struct Case {
    u32 score, pool, n, shown;
  } cases[] = {{1, 40, 3, 5}, {7, 40, 7, 7}, {12, 40, 10, 10}, {6, 4, 4, 4}, {5, 0, 0, 0}};
  for (const Case &c : cases) {
    // The size is in bytes, two for a species: a pool of 40 is 80. The species start at 500, so 0
    // can only be an empty slot.
    w->speciesBytes = c.pool * 2;
    for (u32 i = 0; i < c.pool; i++) w->species[i] = (u16)(500 + i);
    for (int round = 0; round < 30; round++) {
      fest_->config.score = c.score;
      u16 n = 0xBEEF, answer = 0xBEEF, position = 0xBEEF;
      FesMissionGimmick_MakeVoskelQuiz(g_, &n, &answer, &position);
      ASSERT_EQ(n, c.n) << c.score << "/" << c.pool;
      std::set<u16> shown;
      for (u32 i = 0; i < c.shown; i++) shown.insert(FesMissionGimmick_GetQuizSpecies(g_, i));
      EXPECT_EQ(shown.size(), c.shown) << "distinct species";
      EXPECT_FALSE(shown.count(0)) << "each from the pool";
      for (u32 i = c.shown; i < FES_QUIZ_SHOWN; i++) EXPECT_EQ(FesMissionGimmick_GetQuizSpecies(g_, i), 0);
      // With an empty pool there is no answer to look up.
      if (c.n == 0) continue;
      EXPECT_LT(answer, n);
      ASSERT_LT(position, 5);
      // answer is an index into the shown species, position one into the five choices; both must
      // lead to the same species.
      EXPECT_EQ(FesMissionGimmick_GetQuizChoice(g_, position), FesMissionGimmick_GetQuizSpecies(g_, answer));
      // Checked only when five or more are shown, since a smaller pool cannot fill five choices
      // from distinct species.
      for (u32 k = 0; k < 5 && c.shown >= 5; k++) EXPECT_TRUE(shown.count(FesMissionGimmick_GetQuizChoice(g_, k)));
    }
  }
}

class FesMissionBoostTest : public m2test::CreatureGameSystemTest {};

TEST_F(FesMissionBoostTest, TheLevelBoostAddsTheTotalScoreUpToThirtyAndLevel100) {
  LinkFestival *fest_ = GSYS_GetLinkFestival(&sys_);
  FestMissionConfig *cfg = GetFestMissionCfg(fest_);
  ClearFesMissionCfg(cfg);
  cfg->mission = PutBits(PutBits(0, 0, 7, 3), 10, 10, 6);
  cfg->kind[0] = FES_KIND_PEOPLE;
  FesGimmick *g_ = FesGimmick_Create(&sys_, nullptr, GAMESYS_HEAP);
  VoskParty *party = VoskParty_Create(GAMESYS_HEAP);
  // A score of 45 adds only 30 levels: 10 becomes 40, 95 stops at 100, and 100 stays.
  struct Creature {
    u32 species, level, boosted;
  } creatures[] = {{1, 10, 40}, {2, 95, 100}, {29, 100, 100}};
  for (const Creature &c : creatures) {
    PartyVsk v;
    VoskParty_CreateVsk(&v, (u16)c.species, (u16)c.level, VSK_TID_RANDOM, VSK_IVS_RANDOM, VSK_PID_RANDOM);
    ASSERT_TRUE(VoskParty_AddVsk(party, &v));
  }
  fest_->config.score = 45;
  ASSERT_GE(LinkFestival_GetTotalScore(fest_), 45u);
  FesGimmick_BoostPartyLevels(g_, party);
  for (u32 i = 0; i < 3; i++) {
    PartyVsk *v = VoskParty_GetVsk(party, i);
    EXPECT_EQ(VoskParty_GetParam(v, 158, nullptr), creatures[i].boosted) << i;
    // The experience must be that of the new level, so that the two agree.
    EXPECT_EQ(VoskParty_GetParam(v, 8, nullptr), QVL_UtilGetVskLvExp(creatures[i].species, 0, creatures[i].boosted));
  }
  // With the type changed, a second call must leave the first at 40 and not raise it to 70.
  cfg->mission = PutBits(cfg->mission, 10, 10, 2);
  FesGimmick_BoostPartyLevels(g_, party);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 0), 158, nullptr), 40u) << "only the level-boost mission";
  QJL_HeapFree(party);
  FesGimmick_Free(g_);
}

// ---------------------------------------------------------------- hidden areas

TEST_F(FesMissionGimmickTest, ReselectingAnAreaAlwaysPicksAnotherEntry) {
  StartMission(FES_KIND_HOLLOW, 5, 1);
  RivalSelectEntry *e = (RivalSelectEntry *)g_->missionWork;
  // Entry i is for area i + 3, so area 7 is entry 4, the one picked at the start.
  auto reset = [e] {
    for (u32 i = 0; i < 10; i++) e[i] = RivalSelectEntry{(u8)(i + 3), 0, 0, 0, (u16)(600 + i), 0, 0};
    e[4].picked = 1;
  };
  reset();
  EXPECT_EQ(RivalSelect_FindEntryIndex(g_, 7), 4u);
  // 10, the number of entries, means not found, and GetEntry then gives null.
  EXPECT_EQ(RivalSelect_FindEntryIndex(g_, 30), 10u);
  EXPECT_EQ(RivalSelect_GetEntry(g_, 30), nullptr);
  EXPECT_TRUE(hollowFesMissions(g_, 7));
  // Being picked is not enough here; the entry must also have been set active.
  EXPECT_FALSE(RivalSelect_IsSelectedAndActive(g_, 7));
  RivalSelect_SetActive(g_, 7);
  EXPECT_TRUE(RivalSelect_IsSelectedAndActive(g_, 7));
  EXPECT_EQ(RivalSelect_GetEntry(g_, 7), &e[4]);

  RivalSelect_SelectOtherRandom(g_, 30);
  EXPECT_EQ(e[4].picked, 1) << "no entry: nothing changes";
  std::set<u32> picked;
  for (int round = 0; round < 100; round++) {
    // Each round starts again from entry 4, so the other nine are the only ones that may come up.
    // In 100 even draws one of them would hardly ever be missed.
    reset();
    RivalSelect_SelectOtherRandom(g_, 7);
    u32 count = 0;
    for (u32 i = 0; i < 10; i++)
      if (e[i].picked) {
        count++;
        picked.insert(i);
      }
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(e[4].picked, 0);
  }
  EXPECT_EQ(picked.size(), 9u) << "each of the nine others can be picked";
  EXPECT_EQ(FesGimmick_EndMission(g_), 0u) << "outside a hidden area nothing is removed";
}

} // namespace fes_mission_gimmick_test
