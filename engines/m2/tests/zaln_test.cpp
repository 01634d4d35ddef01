// The world tournament's data side: the run record, the catalogue's unlock
// rules and styles, the simulated matches and the party draws, through the
// lobby's script commands where a command reaches them.
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/strbuf.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/zaln.h"
#include "m2/zaln_save.h"
#include "m2/zaln_system.h"

namespace zaln_test {
namespace {

namespace qz = QZ_NS;
using qz::ZalnEntrant;
using qz::ZalnMatchResult;
using qz::ZalnSystem;

constexpr u16 kVar = 0x8000;

// The kit's tables as the tests compute from them.
u32 KitScore(u32 outcome, u32 standing) { return (outcome + standing) % 5; }
constexpr u8 kScoreShown[5] = {10, 20, 30, 40, 300 & 0xFF};

// The seeded generator, worked by hand: x = x * a + c, a draw below n is
// the high word times n, shifted down.
struct HandRng {
  u64 x;
  u32 Below(u32 n) {
    x = x * 0x5D588B656C078965ull + 0x269EC3ull;
    return (u32)(((x >> 32) * n) >> 32);
  }
};

class Zaln : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/2/4/7", "a/2/5/7", "a/1/0/6"}) UseKitArchive(a);
    qz::QJL_HeapCreateChild(1, qz::GAMESYS_EVENT_HEAP, qz::GAMESYS_EVENT_HEAP_SIZE);
    qz::QJL_HeapCreateChild(1, 21, 0x10000);  // the lobby's list heap
    StartScriptRun();
  }
  void TearDown() override {
    Cmd(1001, {});
    EndScriptRun();
    M2Test::TearDown();
  }
  u32 Cmd(u32 number, std::initializer_list<u16> operands) {
    return Run(qz::ZALN_SCRIPT_COMMANDS[number - 1000], operands);
  }
  u16 Read(u32 number, std::initializer_list<u16> before = {}) {
    std::vector<u16> ops(before);
    ops.push_back(kVar);
    Var() = 0xBEEF;
    std::vector<u8> bytes;
    for (u16 v : ops) bytes.push_back((u8)v), bytes.push_back((u8)(v >> 8));
    m2test::RunCommandBytes(vm_, env_, code_, qz::ZALN_SCRIPT_COMMANDS[number - 1000], bytes);
    return Var();
  }
  u16 &Var() { return *qz::ScriptWork_GetLocalWork(work_, kVar); }
  ZalnSystem *System() { return qz::ZalnCmd_GetSystem(gd_); }
  qz::ZalnSave *Counters() { return qz::QuirrowSave_GetZalnSave(qz::GameData_GetSaveControl(gd_)); }
};

TEST_F(Zaln, TheTrainerListsFirstRoundsFollowTheSeed) {
  Cmd(1000, {});
  Cmd(1011, {1});
  Cmd(1009, {0});
  Cmd(1003, {2});
  Cmd(1047, {0});
  ZalnSystem *s = System();
  ASSERT_NE(s, nullptr);
  // Every entrant as created: rank 1, type 0 (normal against itself), so
  // each match is one draw below 2, outcome 3 (equal ranks) and standing 1.
  HandRng rng{qz::ZalnSystem_GetSeed(s)};
  u32 firstWon[6];
  for (u32 m = 0; m < 6; m++) firstWon[m] = rng.Below(2) == 0;
  for (u32 m = 0; m < 6; m++) {
    EXPECT_EQ(s->matches[m].firstWon, firstWon[m]) << m;
    EXPECT_EQ(s->matches[m].score, KitScore(3, 1)) << m;
  }
  // Preparing the list again gives the same results; the opponent of round
  // 3 is the winner of the first-round match the kit names for seat 0 (1).
  std::vector<u8> before((u8 *)s->matches, (u8 *)s->matches + sizeof s->matches);
  Cmd(1047, {0});
  EXPECT_EQ(std::vector<u8>((u8 *)s->matches, (u8 *)s->matches + sizeof s->matches), before);
  Cmd(1003, {3});
  EXPECT_EQ(qz::ZalnSystem_GetOpponentSeat(s), firstWon[1] ? 2u : 3u);
}

TEST_F(Zaln, TheListsParameterCarriesTheResultsStageAndNames) {
  Cmd(1000, {});
  ZalnSystem *s = System();
  qz::ZalnSystem_SetTournament(s, 5);
  qz::ZalnSystem_SetStyle(s, 2);
  auto *setup = (qz::ZalnSetup *)qz::ZalnSetup_Create(0, &sys_);
  const struct {
    u32 round, stage;
  } stages[] = {{1, 0}, {2, 1}, {3, 2}, {4, 0}};
  for (const auto &c : stages) {
    qz::ZalnSystem_SetRound(s, c.round);
    qz::ZalnSetup_Load(&sys_, s, setup);
    EXPECT_EQ(setup->stage, c.stage) << c.round;
  }
  for (u32 m = 0; m < 6; m++) {
    EXPECT_EQ(setup->matches[m].firstWon, s->matches[m].firstWon);
    EXPECT_EQ(setup->matches[m].scoreValue, kScoreShown[s->matches[m].score]);
  }
  u16 text[8] = {};
  qz::QJL_StrBufStoreString(setup->tournamentName, text, 8);
  EXPECT_EQ(std::u16string((char16_t *)text, 4), u"Cup5");
  qz::QJL_StrBufStoreString(setup->styleName, text, 8);
  EXPECT_EQ(std::u16string((char16_t *)text, 6), u"Style2");
  EXPECT_EQ(setup->useTransition, 0u);
  qz::ZalnSetup_Free(setup);
}

TEST_F(Zaln, TournamentTwelvesRentalPartyHasSixCreaturesWithDistinctItems) {
  Cmd(1000, {});
  Cmd(1011, {12});
  Cmd(1038, {0});
  qz::VoskParty *party = System()->entryParty;
  ASSERT_EQ(qz::VoskParty_GetVskCount(party), 6u);
  std::set<u32> items, species;
  qz::QJL_StrBuf *ot = qz::QJL_StrBufCreate(16, 0);
  for (u32 i = 0; i < 6; i++) {
    qz::PartyVsk *c = qz::VoskParty_GetVsk(party, i);
    const u32 item = qz::VoskParty_GetParam(c, 6, nullptr);
    if (item) {
      EXPECT_TRUE(items.insert(item).second) << "item " << item << " twice";
    }
    EXPECT_TRUE(species.insert(qz::VoskParty_GetParam(c, 5, nullptr)).second) << "tournament 12 repeats no species";
    EXPECT_EQ(qz::VoskParty_GetParam(c, 7, nullptr), 41122u);
    EXPECT_EQ(qz::VoskParty_GetParam(c, 154, nullptr), 0u);
    EXPECT_EQ(qz::VoskParty_GetParam(c, 158, nullptr), 50u) << "built at level 50";
    qz::VoskParty_GetParam(c, 141, ot);
    u16 text[8] = {};
    qz::QJL_StrBufStoreString(ot, text, 8);
    EXPECT_EQ(std::u16string((char16_t *)text, 6), u"Rental");
  }
  qz::QJL_StrBufFree(ot);
}

TEST_F(Zaln, TournamentsOpenByTheirCounters) {
  Cmd(1000, {});
  Cmd(1015, {1});  // the kit's category of tournament 1
  Counters()->wins[24] = 9;
  EXPECT_EQ(Read(1006, {1}), 0) << "nine wins";
  Counters()->wins[24] = 10;
  EXPECT_EQ(Read(1006, {1}), 1) << "the tenth win";
  // The rules over counts given: C18 opens 3, 4, 12 and 14 and closes 11;
  // the five of 19-23 open 2 and 10, with 25 also 13 and with 27 also 15.
  u16 none[qz::ZALN_RECORDS] = {}, c18[qz::ZALN_RECORDS] = {}, all5[qz::ZALN_RECORDS] = {};
  c18[18] = 1;
  for (u32 r = 19; r <= 23; r++) all5[r] = 1;
  u16 four5[qz::ZALN_RECORDS] = {};
  for (u32 r = 19; r <= 22; r++) four5[r] = 1;
  const struct {
    u32 tournament;
    const u16 *counts;
    BOOL open;
  } cases[] = {{11, none, TRUE}, {11, c18, FALSE}, {3, c18, TRUE}, {12, none, FALSE}, {14, c18, TRUE},
               {2, all5, TRUE}, {2, four5, FALSE}, {10, all5, TRUE}, {13, all5, FALSE}, {6, four5, TRUE},
               {0, all5, FALSE}, {16, all5, FALSE}, {5, all5, FALSE}};
  for (const auto &c : cases)
    EXPECT_EQ(qz::ZalnTournament_IsOpenByCounts(gd_, c.tournament, c.counts), c.open) << c.tournament;
  // One more win of tournament 3 (record 19) would open 6; one of tournament
  // 2 (record 0) opens nothing; an open tournament never "would open"; the
  // save keeps its counts.
  EXPECT_EQ(qz::ZalnTournament_WouldOpen(gd_, 3, 6), 1u);
  EXPECT_EQ(qz::ZalnTournament_WouldOpen(gd_, 2, 6), 0u);
  EXPECT_EQ(qz::ZalnTournament_WouldOpen(gd_, 3, 11), 0u) << "already open";
  EXPECT_EQ(Counters()->wins[19], 0);
  EXPECT_EQ(qz::ZalnTournament_FromRecord(16), 2u);
  EXPECT_EQ(qz::ZalnTournament_FromRecord(17), 1u);
  EXPECT_EQ(qz::ZalnTournament_FromRecord(28), 12u);
  EXPECT_EQ(qz::ZalnTournament_FromRecord(29), 2u) << "the first row without a counter";
}

TEST_F(Zaln, AStyleOutsideTheTableIsStyleZero) {
  Cmd(1000, {});
  EXPECT_EQ(Read(1010), 4) << "a fresh record's style";
  EXPECT_EQ(Read(1024), 3) << "style 4 enters style 0's count";
  for (u32 style : {4u, 7u, 0xFFFFFFFFu}) {
    EXPECT_EQ(qz::ZalnStyle_GetVoskelCount(style), 3u) << style;
    EXPECT_EQ(qz::ZalnStyle_GetBattleMode(style), 0u) << style;
    EXPECT_EQ(qz::ZalnTournament_GetBattlePoints(6, style), 6u) << style;
  }
  EXPECT_EQ(qz::ZalnStyle_GetVoskelCount(2), 6u);
  EXPECT_EQ(qz::ZalnTournament_GetBattlePoints(6, 3), 24u);
  EXPECT_EQ(qz::ZalnTool_GetDownloadedTrainerClass(29), 129u);
  EXPECT_EQ(qz::ZalnTool_GetDownloadedTrainerClass(30), 100u) << "past the table reads entry 0";
}

TEST_F(Zaln, TheOpponentSeatFollowsTheRound) {
  Cmd(1000, {});
  ZalnSystem *s = System();
  s->entrants[2].kind = qz::ZALN_KIND_PLAYER;
  // The first round's winners are seats 0, 3, 4 and 7, the second's 3 and 4.
  const u8 won[6] = {1, 0, 1, 0, 0, 1};
  for (u32 m = 0; m < 6; m++) s->matches[m].firstWon = won[m];
  // Seat 2 meets 3 in rounds 1 and 2, match 0's winner in round 3 and the
  // other half's winner in round 4.
  const struct {
    u32 round, seat;
  } cases[] = {{0, 0}, {1, 3}, {2, 3}, {3, 0}, {4, 4}, {5, 0}};
  for (const auto &c : cases) {
    qz::ZalnSystem_SetRound(s, c.round);
    EXPECT_EQ(qz::ZalnSystem_GetOpponentSeat(s), c.seat) << c.round;
  }
  EXPECT_EQ(qz::ZalnSystem_GetPlayerEntrant(s), &s->entrants[2]);
  s->entrants[2].kind = 0;
  EXPECT_EQ(qz::ZalnSystem_GetPlayerEntrant(s), &s->entrants[0]) << "no player: seat 0";
}

ZalnEntrant Entrant(u32 rank, u32 type, u32 kind = 0) {
  ZalnEntrant e{};
  e.rank = rank & 7;
  e.type = (u8)type;
  e.kind = kind & 7;
  return e;
}

TEST_F(Zaln, AMatchIsDecidedByRankThenTypeThenTheDraw) {
  // Type 0 beats type 1 (8 against 2); type 4 and 17 are neutral.
  const struct {
    u32 rF, tF, kF, rS, tS, kS;
    u32 drawBelow;  // 0 no draw
    u32 outcome;
  } cases[] = {
      {5, 4, 0, 5, 4, 0, 2, 0},   // equal ranks 4 or more, same type
      {3, 4, 0, 1, 4, 0, 0, 1},   // rank 3 over rank 1, no draw
      {2, 0, 0, 2, 1, 0, 10, 3},  // equal ranks, the first's type advantage
      {1, 4, 3, 3, 4, 0, 0, 4},   // the player wins from below
      {2, 17, 0, 2, 0, 0, 2, 3},  // type 17 is normal both ways
  };
  for (u64 seed : {1ull, 7ull, 12345ull, 0xDEADBEEFull}) {
    for (const auto &c : cases) {
      const ZalnEntrant f = Entrant(c.rF, c.tF, c.kF), g = Entrant(c.rS, c.tS, c.kS);
      qz::MATHRandContext32 rng;
      qz::MATH_InitRand32(&rng, seed);
      ZalnMatchResult r{};
      qz::ZalnMatch_Play(&r, &rng, &f, &g);
      HandRng hand{seed};
      BOOL first;
      if (c.rF != c.rS) first = c.rF > c.rS;
      else if (c.drawBelow == 2) first = hand.Below(2) == 0;
      else first = hand.Below(10) < 7;
      if (c.kF == 3) first = TRUE;
      u32 standing = 1;
      if (c.drawBelow == 10) standing = first ? 0 : 2;
      EXPECT_EQ(r.firstWon, first ? 1 : 0) << seed << " " << c.rF << "/" << c.rS;
      EXPECT_EQ(r.score, KitScore(c.outcome, standing)) << seed << " " << c.rF << "/" << c.rS;
      // The match took exactly its draws: the next draw is the hand's next.
      EXPECT_EQ(qz::MATH_Rand32(&rng, 1000), hand.Below(1000)) << seed << " " << c.rF << "/" << c.rS;
    }
  }
  for (u32 t : {0u, 5u, 16u, 17u}) {
    EXPECT_EQ(qz::ZalnMatch_GetTypeEffectiveness(17, t), 2u) << t;
    EXPECT_EQ(qz::ZalnMatch_GetTypeEffectiveness(t, 17), 2u) << t;
  }
  const struct {
    u32 a, b, e;
  } chart[] = {{0, 1, 3}, {1, 0, 1}, {2, 3, 0}, {3, 2, 3}, {5, 5, 2}};
  for (const auto &c : chart) EXPECT_EQ(qz::ZalnMatch_GetTypeEffectiveness(c.a, c.b), c.e) << c.a << " " << c.b;
}

TEST_F(Zaln, ADrawWithNothingLeftTakesTheRangesFirstRecord) {
  // Records 0 and 1 hold the same item: after one is drawn the other is
  // out, and the five picks left take record 0.
  const u16 files[2] = {0, 1};
  qz::ZalnPartyFilter *f = qz::ZalnPartyFilter_Create(0, 12);
  u16 out[6] = {9, 9, 9, 9, 9, 9};
  qz::ZalnParty_PickFiles(out, f, 0, 2, files, qz::ZALN_ARC_RENTALS, 6, nullptr);
  EXPECT_TRUE(out[0] == 0 || out[0] == 1) << out[0];
  for (u32 i = 1; i < 6; i++) EXPECT_EQ(out[i], 0) << i;
  qz::ZalnPartyFilter_Free(f);
  // An empty range gives no record: the picks stay as they were.
  f = qz::ZalnPartyFilter_Create(0, 12);
  u16 kept[6] = {9, 9, 9, 9, 9, 9};
  qz::ZalnParty_PickFiles(kept, f, 0, 0, files, qz::ZALN_ARC_RENTALS, 6, nullptr);
  for (u16 v : kept) EXPECT_EQ(v, 9);
  qz::ZalnPartyFilter_Free(f);
}

TEST_F(Zaln, TheFilterKeepsItemsApartAndSpeciesUnlessRepeatsAreAllowed) {
  qz::ZalnPartyFilter *strict = qz::ZalnPartyFilter_Create(0, 12), *loose = qz::ZalnPartyFilter_Create(0, 4);
  EXPECT_EQ(strict->allowRepeatSpecies, 0u);
  EXPECT_EQ(loose->allowRepeatSpecies, 1u) << "tournament 4 is of kind 0";
  for (qz::ZalnPartyFilter *f : {strict, loose}) {
    qz::ZalnPartyFilter_AddSpecies(f, 7);
    qz::ZalnPartyFilter_AddItem(f, 60);
    qz::ZalnPartyFilter_AddFile(f, 3);
  }
  const struct {
    u32 species, item, file;
    BOOL strictOut, looseOut;
  } cases[] = {{7, 0, 9, TRUE, FALSE}, {8, 60, 9, TRUE, TRUE}, {8, 0, 9, FALSE, FALSE}, {8, 0, 3, TRUE, TRUE},
               {0, 0, 0xFFFF - 1, FALSE, FALSE}};
  for (const auto &c : cases) {
    EXPECT_EQ(qz::ZalnPartyFilter_Excludes(strict, c.species, c.item, c.file), c.strictOut) << c.species;
    EXPECT_EQ(qz::ZalnPartyFilter_Excludes(loose, c.species, c.item, c.file), c.looseOut) << c.species;
  }
  EXPECT_TRUE(qz::ZalnPartyFilter_Excludes(nullptr, 1, 0, 0));
  // A full list ignores more.
  for (u32 i = 0; i < 20; i++) qz::ZalnPartyFilter_AddItem(strict, 100 + i);
  EXPECT_TRUE(qz::ZalnPartyFilter_Excludes(strict, 8, 110, 9));
  EXPECT_FALSE(qz::ZalnPartyFilter_Excludes(strict, 8, 112, 9));
  qz::ZalnPartyFilter_Free(strict);
  qz::ZalnPartyFilter_Free(loose);
}

TEST_F(Zaln, TheDownloadedTournamentIsReadWithinItsBounds) {
  Cmd(1000, {});
  ZalnSystem *s = System();
  qz::ZalnSystem_SetTournament(s, 3);
  u8 *d = s->download.bytes;
  // A name without an end, a style past the table, a type past 17.
  for (u32 i = 0; i < 60; i++) d[qz::ZALN_DOWNLOAD_NAME + 2 * i] = 'A', d[qz::ZALN_DOWNLOAD_NAME + 2 * i + 1] = 0;
  d[qz::ZALN_DOWNLOAD_REG_PARAMS + 2] = 30;  // regulation parameter 4
  d[qz::ZALN_DOWNLOAD_STYLE] = 9;
  d[qz::ZALN_DOWNLOAD_TYPE] = 200;
  d[qz::ZALN_DOWNLOAD_MOVE] = 0x34, d[qz::ZALN_DOWNLOAD_MOVE + 1] = 0x12;
  qz::QJL_StrBuf *name = qz::QJL_StrBufCreate(64, 0);
  qz::ZalnSystem_LoadTournamentName(s, 3, name);
  EXPECT_EQ(qz::QJL_StrBufGetCharCount(name), 37u);
  qz::QJL_StrBufFree(name);
  qz::Regulation *r = qz::ZalnSystem_GetRegulation(s);
  EXPECT_EQ(r->bytes[4], 30);
  EXPECT_EQ(r->bytes[186], 0) << "a style past the table reads 0";
  EXPECT_EQ(r->bytes[0], 0);
  EXPECT_EQ(r->bytes[187], 0);
  qz::ZalnExtraRule *x = qz::ZalnSystem_GetExtraRule(s);
  EXPECT_EQ(x->type, 17);
  EXPECT_EQ(x->bannedMove, 0x1234);
  d[qz::ZALN_DOWNLOAD_TYPE] = 16;
  EXPECT_EQ(qz::ZalnSystem_GetExtraRule(s)->type, 16);
  // An empty download: a regulation of zeros.
  std::memset(d, 0, qz::ZALN_DOWNLOAD_BYTES);
  r = qz::ZalnSystem_GetRegulation(s);
  for (u32 i = 0; i < qz::REGULATION_SIZE; i++) ASSERT_EQ(r->bytes[i], 0) << i;
}

TEST_F(Zaln, TournamentsElevenAndFourPlayAtLevel25) {
  Cmd(1000, {});
  ZalnSystem *s = System();
  qz::ZalnSystem_SetStyle(s, 1);
  const struct {
    u32 tournament, regulation;
    BOOL level25;
  } cases[] = {{11, 37, TRUE}, {4, 11, TRUE}, {6, 11, FALSE}, {7, 15, FALSE}, {2, 15, FALSE}};
  for (const auto &c : cases) {
    qz::ZalnSystem_SetTournament(s, c.tournament);
    EXPECT_EQ(qz::ZalnSystem_GetRegulationId(s), c.regulation) << c.tournament;
    qz::Regulation *r = qz::ZalnSystem_GetRegulation(s);
    if (c.level25) {
      EXPECT_EQ(r->bytes[4], 25) << c.tournament;
    }
  }
  const struct {
    u32 tournament, type, move;
  } rules[] = {{7, 17, 507}, {6, 17, 0}, {2, 9, 507}};
  qz::ZalnSystem_SetType(s, 9);
  for (const auto &c : rules) {
    qz::ZalnSystem_SetTournament(s, c.tournament);
    qz::ZalnExtraRule *x = qz::ZalnSystem_GetExtraRule(s);
    EXPECT_EQ(x->type, c.type) << c.tournament;
    EXPECT_EQ(x->bannedMove, c.move) << c.tournament;
  }
}

TEST_F(Zaln, ThePartysMainTypeIsItsCommonestType) {
  Cmd(1000, {});
  qz::VoskParty *party = qz::VoskParty_Create(0);
  // An empty party draws among all seventeen types by the seed.
  for (u64 seed : {3ull, 99ull}) {
    HandRng hand{seed};
    EXPECT_EQ(qz::ZalnTool_GetPartyMainType(party, seed), hand.Below(17)) << seed;
  }
  qz::QJL_HeapFree(party);
}

TEST_F(Zaln, TheTrainerTableLoadsWholeRows) {
  qz::ZalnTrainers *t = qz::ZalnTrainers_Load(0);
  EXPECT_EQ(t->count, 12u);
  const struct {
    u32 row;
    BOOL valid;
    u32 objCode, rank;
  } cases[] = {{0, TRUE, 300, 0}, {11, TRUE, 311, 3}, {12, FALSE, 0, 0}, {0x103, TRUE, 303, 3}, {255, FALSE, 0, 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(qz::ZalnTrainers_IsValid(t, c.row), c.valid) << c.row;
    EXPECT_EQ(qz::ZalnTrainers_GetObjCode(t, c.row), c.objCode) << c.row;
    EXPECT_EQ(qz::ZalnTrainers_GetRank(t, c.row), c.rank) << c.row;
  }
  qz::ZalnTrainerRow row;
  qz::ZalnTrainers_Get(t, 5, &row);
  EXPECT_EQ(row.trainerClass, 45);
  EXPECT_EQ(row.rankIv >> 3, 10);
  qz::ZalnTrainers_Free(t);
}

}  // namespace
}  // namespace zaln_test
