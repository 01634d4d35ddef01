// A contest visit's set-up over the kit's contest archive: the player's
// fame, the opponents, judges and theme drawn from the reseeded generator,
// the opponents' creatures and photos, and the seed given back at the end;
// and archives that offer too little or point past themselves.
#include "f/contest.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "romfix/ffieldfix.h"

#include "f/heap.h"
#include "f/image_clips.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/string_template.h"
#include "f/string.h"
#include "f/voskel.h"
#include "fkit.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_contest_test {

constexpr u32 kHeapField = 11;

class ContestSetUp : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    UseKitFile(PathOf(fkit::kKitContestArchive).c_str());
    ASSERT_TRUE(Heap_Create(3, kHeapField, 0x1C000));
    free_ = HeapExp_FndGetTotalFreeSize(kHeapField);
    Make(&entered_, fkit::kSpeciesMixed, 12);
  }
  void TearDown() override {
    Heap_Destroy(kHeapField);
    VoskelTest::TearDown();
  }
  ContestCreation Creation(u8 mode, BOOL bothFlags = FALSE) {
    ContestCreation c{};
    c.category = (u8)fkit::kKitContestCategory, c.rank = (u8)fkit::kKitContestRank, c.mode = mode;
    c.storyCompleted = c.nationalIndex = (u8)bothFlags;
    c.voskel = &entered_;
    return c;
  }
  // The kit opponent a contestant's record is (its graphics tell).
  static u32 Opponent(const Contest *c, u32 id) { return c->playerWords[id] - fkit::kKitContestGfx; }
  static u32 JudgeName(const Contest *c, u32 slot) {
    return (u32)(c->judgeBlock[8 * slot] | c->judgeBlock[8 * slot + 1] << 8);
  }
  static std::string Text(const String *s) {
    std::string out;
    for (u32 i = 0; i < s->size; i++) out += (char)s->data[i];
    return out;
  }
  struct Draw {
    std::vector<u32> opponents;
    std::vector<u32> judges;
    u8 theme;
    bool operator==(const Draw &) const = default;
  };
  static Draw DrawOf(const Contest *c) {
    return {{Opponent(c, 1), Opponent(c, 2), Opponent(c, 3)}, {JudgeName(c, 0), JudgeName(c, 1), JudgeName(c, 2)},
            c->theme};
  }
  Voskel entered_;
  u32 free_ = 0;
};

TEST_F(ContestSetUp, FameCountsTheCategorysRibbonsUpToTheFirstMissingRank) {
  struct Case {
    std::vector<u32> ranks;  // ribbons held, of category 2
    u8 fame;
  };
  for (const Case &c : std::vector<Case>{{{}, 1}, {{0, 1}, 3}, {{0, 1, 2, 3}, 5}, {{1}, 1}, {{0, 2, 3}, 2}}) {
    Voskel z;
    Make(&z, fkit::kSpeciesMixed, 10);
    const u8 one = 1;
    Voskel_SetValue(&z, 123 + 4 * 1 + 0, &one);  // another category's ribbon counts for nothing
    for (u32 r : c.ranks) Voskel_SetValue(&z, 123 + 4 * 2 + r, &one);
    EXPECT_EQ(CalcVrenContestFame(&z, 2), c.fame) << c.ranks.size() << " ribbons";
  }
}

// A real contest at normal rank: three different opponents of the rank and
// category (neither the great rank's, the rare one, the practice ones nor
// the fixed line-up), each made from its record; judges regular, main,
// regular; a theme of the normal rank's three. Freed, the seed and the
// heap come back.
TEST_F(ContestSetUp, AVisitDrawsItsOpponentsJudgesAndThemeAndGivesTheSeedBack) {
  LCRNG_SetSeed(0xBEEF);
  const ContestCreation args = Creation(CONTEST_MODE_ALL_STAGES);
  Contest *c = Contest_Init(&args);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(LCRNG_GetSeed(), 0xBEEFu) << "reseeded for the visit";
  EXPECT_EQ(c->playerCount, 1u);
  EXPECT_EQ(c->computerCount, 3u);
  EXPECT_EQ(c->protocolLevel, CONTEST_PROTOCOL_LEVEL);
  EXPECT_TRUE(Contest_IsHost(c));
  const std::set<u32> allowed = {1, 2, 3, 4, 5, fkit::kKitContestBeforeOnly};
  std::set<u32> seen;
  for (u32 id = 1; id < 4; id++) {
    const u32 n = Opponent(c, id);
    EXPECT_TRUE(allowed.count(n)) << "opponent " << n;
    seen.insert(n);
    Voskel *z = &c->voskel[id];
    EXPECT_EQ(Get(z, VOSKEL_VALUE_SPECIES), n % 2 ? fkit::kSpeciesMale : fkit::kSpeciesMixed);
    EXPECT_EQ(Get(z, VOSKEL_VALUE_LEVEL), 10u);
    EXPECT_EQ(Get(z, VOSKEL_VALUE_MOVE1), 1 + n % 4);
    EXPECT_EQ(Get(z, VOSKEL_VALUE_CONDITION1 + 5), 50 + n) << "the sheen";
    EXPECT_EQ(Text(c->names[id]), "CT" + std::to_string(n));
    String *nick = String_Init(12, kHeapField);
    Voskel_GetValue(z, VOSKEL_VALUE_NICKNAME_STRING, nick);
    EXPECT_EQ(Text(nick), "CN" + std::to_string(n));
    String_Free(nick);
    EXPECT_EQ(c->playerBytes[CONTEST_BYTE_FAME][id], 1 + n % 5);
    EXPECT_EQ(c->playerBytes[CONTEST_BYTE_FLASH_PATTERN][id], n == fkit::kKitContestBeforeOnly ? 0 : n % 4);
    // Its photo wears the dress of the theme: record (n + theme) % 2.
    const u32 dress = (n + c->theme) % fkit::kKitContestDresses;
    EXPECT_EQ(sub_0202A580(c->photos[id], 0), dress == 0 ? 7u : 9u);
    EXPECT_EQ(sub_0202A5B8(c->photos[id]), dress == 0 ? 1u : 2u);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(c->playerWords[0], 186u) << "a male player's contest graphics";
  EXPECT_EQ(JudgeName(c, 0), fkit::kKitContestJudgeName + 0);
  EXPECT_EQ(JudgeName(c, 2), fkit::kKitContestJudgeName + 2);
  EXPECT_TRUE(JudgeName(c, 1) == fkit::kKitContestJudgeName + 1 || JudgeName(c, 1) == fkit::kKitContestJudgeName + 3);
  EXPECT_TRUE(c->theme >= 2 && c->theme <= 4) << (int)c->theme;
  EXPECT_EQ(std::vector<u8>(c->entryOrder, c->entryOrder + 4), (std::vector<u8>{0, 1, 2, 3}));
  Contest_Free(c);
  EXPECT_EQ(LCRNG_GetSeed(), 0xBEEFu);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeapField), free_);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

// From one seed at one clock second two visits draw alike; across seeds,
// with both game flags, the rare opponent takes exactly one slot beside two
// different others, and the one only seen before the flags never comes.
TEST_F(ContestSetUp, EqualSeedsDrawAlikeAndTheRareOpponentTakesOneSlot) {
  SetClock(13, 5);
  const auto visit = [&](u32 seed, BOOL both) {
    LCRNG_SetSeed(seed);
    const ContestCreation args = Creation(CONTEST_MODE_VISUAL_ACTING, both);
    Contest *c = Contest_Init(&args);
    const Draw d = DrawOf(c);
    Contest_Free(c);
    return d;
  };
  EXPECT_EQ(visit(77, FALSE), visit(77, FALSE));
  for (u32 seed = 1; seed <= 12; seed++) {
    const Draw d = visit(seed, TRUE);
    EXPECT_EQ(std::count(d.opponents.begin(), d.opponents.end(), fkit::kKitContestRare), 1) << "seed " << seed;
    EXPECT_EQ(std::set<u32>(d.opponents.begin(), d.opponents.end()).size(), 3u);
    EXPECT_EQ(std::count(d.opponents.begin(), d.opponents.end(), fkit::kKitContestBeforeOnly), 0);
  }
}

// Ordinary practice takes the practice opponents and enters in reverse;
// a fixed line-up takes its four in archive order.
TEST_F(ContestSetUp, PracticeAndFixedLineUpsTakeTheirOwnOpponents) {
  ContestCreation args = Creation(CONTEST_MODE_DANCE_PRACTICE);
  Contest *c = Contest_Init(&args);
  for (u32 id = 1; id < 4; id++) {
    EXPECT_GE(Opponent(c, id), fkit::kKitContestPractice);
    EXPECT_LT(Opponent(c, id), fkit::kKitContestPractice + 4);
  }
  EXPECT_EQ(std::vector<u8>(c->entryOrder, c->entryOrder + 4), (std::vector<u8>{3, 2, 1, 0}));
  EXPECT_EQ(c->playerWords[0], 0u) << "a male player's practice graphics";
  EXPECT_TRUE(Contest_IsPracticeCompetition(c->mode));
  Contest_Free(c);
  args = Creation(CONTEST_MODE_ACTING_FIXED);
  c = Contest_Init(&args);
  for (u32 id = 0; id < 4; id++)
    EXPECT_EQ(c->entryRecords[id][8] | c->entryRecords[id][9] << 8, fkit::kKitContestGfx + fkit::kKitContestFixed + id);
  EXPECT_EQ(Get(&c->voskel[0], VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed) << "the player's creature stays";
  Contest_Free(c);
}

class ContestData : public ContestSetUp {
 protected:
  void SetUp() override {
    ContestSetUp::SetUp();
    ASSERT_TRUE(Heap_Create(kHeapField, CONTEST_HEAP, CONTEST_HEAP_SIZE));
    contest_ = Contest_New();
    ASSERT_NE(contest_, nullptr);
  }
  void TearDown() override {
    Contest_InternalFree(contest_);
    Heap_Destroy(CONTEST_HEAP);
    ContestSetUp::TearDown();
  }
  static void Archive(const std::vector<romfix::FContestOpponent> &o, const std::vector<romfix::FContestJudge> &j,
                      const std::vector<romfix::FContestDress> &d) {
    ASSERT_TRUE(romfix::WriteFile(PathOf(CONTEST_ARCHIVE), romfix::FContestArchive(o, j, d)));
  }
  static romfix::FContestOpponent Opp(uint16_t gfx, uint32_t availability, uint8_t dress = 0) {
    romfix::FContestOpponent o;
    o.gfx = gfx, o.flags = romfix::FContestOpponentFlags(0, 0, availability);
    for (uint8_t &d : o.dress) d = dress;
    return o;
  }
  static u32 Gfx(const Contest *c, u32 slot) { return (u32)(c->entryRecords[slot][8] | c->entryRecords[slot][9] << 8); }
  Contest *contest_ = nullptr;
};

// Too little in the archive ends the draw: only rare opponents keep their
// draw, a short list leaves its last slots empty, opponents past index 254
// are never listed, missing judges stay zero, an empty archive draws
// nothing, and a dress past member 2 leaves the photo bare.
TEST_F(ContestData, ShortOrOutOfRangeDataLeavesSlotsEmptyAndEnds) {
  Archive({Opp(901, 3), Opp(902, 3)}, {{5, 1}}, {});
  Contest_PickOpponents(contest_, kHeapField, 3, 0, 0, CONTEST_MODE_ALL_STAGES, TRUE, TRUE);
  for (u32 slot = 1; slot < 4; slot++) {
    const u32 gfx = Gfx(contest_, slot);
    EXPECT_TRUE(gfx == 901 || gfx == 902 || gfx == 0) << gfx;
  }
  Contest_PickJudges(contest_, kHeapField, 1, 0, 0);
  EXPECT_EQ(JudgeName(contest_, 0), 5u);
  EXPECT_EQ(JudgeName(contest_, 1), 0u) << "no main judge";
  EXPECT_EQ(JudgeName(contest_, 2), 0u) << "no second regular judge";

  std::memset(contest_->entryRecords, 0, sizeof contest_->entryRecords);
  Archive({Opp(910, 0)}, {}, {});
  Contest_PickOpponents(contest_, kHeapField, 3, 0, 0, CONTEST_MODE_ALL_STAGES, FALSE, FALSE);
  EXPECT_EQ(Gfx(contest_, 1), 910u);
  EXPECT_EQ(Gfx(contest_, 2), 0u);
  EXPECT_EQ(Gfx(contest_, 3), 0u);

  std::memset(contest_->entryRecords, 0, sizeof contest_->entryRecords);
  std::vector<romfix::FContestOpponent> many(300, Opp(0, 0));
  for (auto &o : many) o.flags = romfix::FContestOpponentFlags(1, 0, 0);  // another rank
  for (uint16_t i = 255; i < 300; i++) many[i] = Opp(i, 0);
  Archive(many, {}, {});
  Contest_PickOpponents(contest_, kHeapField, 3, 0, 0, CONTEST_MODE_ALL_STAGES, FALSE, FALSE);
  for (u32 slot = 1; slot < 4; slot++) EXPECT_EQ(Gfx(contest_, slot), 0u);

  Archive({}, {}, {});
  Contest_PickOpponents(contest_, kHeapField, 3, 0, 0, CONTEST_MODE_ACTING_FIXED, FALSE, FALSE);
  Contest_PickJudges(contest_, kHeapField, 1, 0, 0);
  for (u32 slot = 0; slot < 3; slot++) EXPECT_EQ(JudgeName(contest_, slot), 0u);
  EXPECT_EQ(ftest::gAsserts, 2u) << "the archive's own, for the two empty members read; none for freeing them";

  Archive({}, {}, {romfix::FContestDress{{{{7, 1, 2, 3}}}, 1, 4}});
  contest_->playerCount = 1;
  for (u32 id = 0; id < 4; id++) {
    contest_->photos[id] = sub_02029C88(CONTEST_HEAP);
    contest_->entryRecords[id][34 + 5] = (u8)(id == 2 ? 0 : 1);  // theme 5: record 0 for id 2, 1 (none) for the others
  }
  contest_->theme = 5;
  Contest_DressOpponents(contest_, kHeapField);
  EXPECT_EQ(sub_0202A580(contest_->photos[2], 0), 7u);
  EXPECT_EQ(sub_0202A5B8(contest_->photos[2]), 4u);
  EXPECT_EQ(sub_0202A580(contest_->photos[3], 0), 0u);
  contest_->theme = 12;
  Contest_DressOpponents(contest_, kHeapField);
  EXPECT_EQ(sub_0202A580(contest_->photos[2], 0), 0u) << "a theme past the dress records";
  for (ContestPhoto *&photo : contest_->photos) Heap_Free(photo), photo = nullptr;
}

// The hall's lookups: message numbers of ranks and categories, entry
// numbers, the mode the dialogue asks for, and the visual stage's points
// over the kit's thresholds.
TEST_F(ContestData, TheHallsLookupsAnswerByRankCategoryAndMode) {
  struct Title {
    u32 rank, mode;
    BOOL link;
    u32 message;
  };
  for (const Title &t : std::vector<Title>{{0, 2, FALSE, 46}, {2, 0, FALSE, 48}, {3, 1, FALSE, 49}, {7, 2, FALSE, 49},
                                           {1, 3, FALSE, 50}, {1, 4, FALSE, 47}, {0, 2, TRUE, 51}})
    EXPECT_EQ(Contest_GetContestRankTitleMessageID(t.rank, t.mode, t.link), t.message) << t.rank << " " << t.mode;
  EXPECT_EQ(Contest_GetRankMessageID(3), 49u);
  EXPECT_EQ(Contest_GetRankMessageID(4), 51u);
  EXPECT_EQ(Contest_GetFullContestTypeMessageID(3, 5), 52u);
  EXPECT_EQ(Contest_GetContestTypeMessageID(3), 44u);
  EXPECT_EQ(Contest_GetContestTypeMessageID(4), 45u);

  Contest *c = contest_;
  for (ContestResult &r : c->results) r.placement = 2;
  EXPECT_EQ(Contest_GetWinningContestantEntryNum(c), 0u) << "no winner";
  c->results[1].placement = 0;
  EXPECT_EQ(Contest_GetWinningContestantEntryNum(c), 2u);
  EXPECT_EQ(Contest_GetPlayerContestantEntryNum(c), 3u);
  EXPECT_EQ(Contest_GetPlayerContestPlacement(c), 2u);
  c->mode = CONTEST_MODE_ACTING_PRACTICE;
  EXPECT_EQ(Contest_GetContestMode(c), 2u);
  c->mode = CONTEST_MODE_ACTING_FIXED;
  EXPECT_EQ(Contest_GetContestMode(c), 0u);
  c->isLink = 1;
  EXPECT_EQ(Contest_GetContestMode(c), 1u);

  struct Points {
    u8 link, rank;
    s16 score, dress;
    u32 points, dressPoints;
  };
  // Rank 0: 10, 20 ... 80 and 2, 4, 6; rank 2: 20 ... 90 and 4, 6, 8; links:
  // 30 ... 100 and 6, 8, 10. A threshold equal to the score counts, a dress
  // threshold equal to it does not.
  for (const Points &p : std::vector<Points>{{0, 0, 9, 0, 0, 0},
                                             {0, 0, 35, 2, 3, 1},
                                             {0, 0, 80, 3, 8, 2},
                                             {0, 0, 200, 7, 8, 4},
                                             {1, 0, 35, 7, 1, 2},
                                             {0, 2, 20, 4, 1, 1}}) {
    c->isLink = p.link, c->rank = p.rank;
    c->results[2].visualScore = p.score, c->results[2].visualDressScore = p.dress;
    EXPECT_EQ(Contest_CalcVisualConditionPoints(c, 2), p.points) << p.score;
    EXPECT_EQ(Contest_CalcVisualDressPoints(c, 2), p.dressPoints) << p.dress;
  }
}

// The award ceremony's queries, the first victory's accessory, the ribbon's
// field and a contestant's trainer name as the hall's dialogue buffers it.
TEST_F(ContestData, TheCeremonysQueriesTheVictorysAccessoryAndTheBufferedNames) {
  Contest *c = contest_;
  c->playerCount = 1;
  for (ContestResult &r : c->results) r.placement = 1;
  s32 entry = 0;
  BOOL link = TRUE, computer = FALSE, practice = TRUE, fixed = TRUE;
  Contest_GetAwardCeremonyInfo(c, &entry, &link, &computer, &practice, &fixed);
  EXPECT_EQ(entry, -1) << "no winner";
  EXPECT_FALSE(link);
  EXPECT_FALSE(practice);
  EXPECT_FALSE(fixed);
  c->results[2].placement = 0;
  c->mode = CONTEST_MODE_DANCE_FIXED;
  Contest_GetAwardCeremonyInfo(c, &entry, &link, &computer, &practice, &fixed);
  EXPECT_EQ(entry, 1);
  EXPECT_TRUE(computer);
  EXPECT_FALSE(practice);
  EXPECT_TRUE(fixed);

  auto *clips = (ImageClips *)Heap_Alloc(CONTEST_HEAP, sizeof(ImageClips));
  std::memset(clips, 0, sizeof *clips);
  c->imageClips = clips;
  c->category = 2, c->rank = 1;
  EXPECT_EQ(Contest_CalcFirstTimeVictoryAccessoryReward(c), 0xFFFFu) << "the player did not win";
  c->results[0].placement = 0;
  EXPECT_EQ(Contest_CalcFirstTimeVictoryAccessoryReward(c), 77u);
  c->category = 4, c->rank = 3;
  EXPECT_EQ(Contest_CalcFirstTimeVictoryAccessoryReward(c), 90u);
  c->category = 5;
  EXPECT_EQ(Contest_CalcFirstTimeVictoryAccessoryReward(c), 0xFFFFu);
  EXPECT_EQ(CalcVrenDataRibbon(3, 4), 142u);
  EXPECT_EQ(CalcVrenDataRibbon(0, 5), 123u);
  EXPECT_EQ(ftest::gAsserts, 2u) << "the category past the table, twice";
  Heap_Free(clips);

  StringTemplate *t = StringTemplate_New(4, 32, CONTEST_HEAP);
  c->names[1] = String_Init(CONTEST_NAME_CHARS, CONTEST_HEAP);
  String_CopyChars(c->names[1], std::vector<u16>{'T', 'O', 0xFFFF}.data());
  Contest_BufferContestantTrainerName(c, 2, t, 0);  // entry 2 is contestant 1
  EXPECT_EQ(Text(t->args[0].string), "TO");
  StringTemplate_Free(t);
  String_Free(c->names[1]);
  c->names[1] = nullptr;
}

}  // namespace f_contest_test
