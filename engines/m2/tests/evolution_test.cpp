// The evolution check over the kit's evolution files: level, trade and
// item evolutions, the blocking held item, eggs and the file readers.
#include "m2_test.h"
#include "m2/evolution.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {
// While gPeriodOn is set, the wrapper below answers with gPeriod instead of asking the real clock,
// so day and night entries can be tested at any hour.
bool gPeriodOn;
u32 gPeriod;
} // namespace

extern "C" u32 __real__ZN3kav20GetRealTimeDayPeriodEj(u32);
// The linker's wrap option sends calls here and keeps the original reachable under its __real_
// name. The season is ignored while a period is forced.
extern "C" u32 __wrap__ZN3kav20GetRealTimeDayPeriodEj(u32 season) {
  return gPeriodOn ? gPeriod : __real__ZN3kav20GetRealTimeDayPeriodEj(season);
}

namespace {

class Evolution : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/1/9");
  }
  // The setter takes a pointer to the value, so v is passed by value to give constants an address.
  static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
  static PartyVsk Make(u16 species, u16 level, u32 held = 0) {
    PartyVsk p;
    VoskParty_CreateVsk(&p, species, level, 0x12345678, 0, 0);
    Set(&p, 6, held);
    return p;
  }
};

// One level decides between 2 and no target. The preset 99 proves that the check writes the method
// even when it returns 0: level 19 leaves 15 there.
TEST_F(Evolution, LevelEntriesInOrderAndTheMethodThatGivesNoTarget) {
  PartyVsk c = Make(1, 20);
  u32 method = 99;
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 0, 0, 0, &method, 0), 2);
  EXPECT_EQ(method, 14u);
  c = Make(1, 19);
  method = 99;
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 0, 0, 0, &method, 0), 0);
  EXPECT_EQ(method, 15u);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 0, 0, 0, nullptr, 0), 0);  // no out-argument
  // An egg never evolves, the file's entries notwithstanding.
  c = Make(1, 30);
  // Level 30 is well past the 20 that gave a target above, so the 0 below comes from the egg flag.
  Set(&c, 76, 1);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 0, 0, 0, nullptr, 0), 0);
  // Place-bound and stat-bound entries.
  PartyVsk s3 = Make(3, 5);
  // In mode 0 the fourth argument is the place: 196 gives 4, while 100 leaves only the stat
  // comparison to decide.
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &s3, 0, 196, 0, nullptr, 0), 4);
  const u32 attack = VoskParty_GetParam(&s3, 162, nullptr), defence = VoskParty_GetParam(&s3, 163, nullptr);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &s3, 0, 100, 0, nullptr, 0), attack > defence ? 5 : 0);
  // Fixed stats make the attack entry match whatever the created creature's own stats were.
  Set(&s3, 162, 50);
  Set(&s3, 163, 10);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &s3, 0, 100, 0, nullptr, 0), 5);
}

TEST_F(Evolution, TheBlockingItemStopsAllButItsExemptSpeciesAndForcedItemUse) {
  PartyVsk exempt = Make(64, 10, 600);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &exempt, 0, 0, 0, nullptr, 0), 65);
  PartyVsk c = Make(2, 10, 600);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 0, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 2, 80, 0, nullptr, 0), 0);
  u32 method = 0;
  // Mode 3 lifts the block of held item 600 but still needs a matching item: 80 gives 29, 81 gives
  // nothing.
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 3, 80, 0, &method, 0), 29);
  EXPECT_EQ(method, 8u);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 3, 81, 0, nullptr, 0), 0);
  c = Make(2, 10);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 0, 0, 0, nullptr, 0), 3);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 1, 0, 0, nullptr, 0), 0);  // a level entry is no trade entry
}

TEST_F(Evolution, TradesAndTheTradedPair) {
  PartyVsk a = Make(588, 5), b = Make(616, 5), other = Make(1, 5);
  // In mode 1 the same argument carries the partner's address as an integer, so the partner must
  // stay alive during the call.
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &a, 1, (uintptr_t)&b, 0, nullptr, 0), 589);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &a, 1, (uintptr_t)&other, 0, nullptr, 0), 0);
  // The blocking item also works from the partner's side: the pair that just gave 589 now gives 0.
  Set(&b, 6, 600);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &a, 1, (uintptr_t)&b, 0, nullptr, 0), 0);
  PartyVsk s32 = Make(32, 5, 7);
  u32 method = 0;
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &s32, 1, (uintptr_t)&other, 0, &method, 0), 34);
  EXPECT_EQ(method, 6u);
  Set(&s32, 6, 0);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &s32, 1, (uintptr_t)&other, 0, &method, 0), 33);
  EXPECT_EQ(method, 5u);
}

TEST_F(Evolution, PartyAndMoveEntries) {
  PartyVsk c = Make(29, 5);
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 0, 0, 0, nullptr, 0), 0);  // no party given
  VoskParty *party = VoskParty_Create(0);
  PartyVsk mate = Make(32, 5);
  VoskParty_AddVsk(party, &mate);
  EXPECT_EQ(CheckEvolveSpecies(party, &c, 0, 0, 0, nullptr, 0), 30);
  EXPECT_FALSE(CheckVoskMoveLearned(&c, 33));
  VoskParty_SetMove(&c, 33, 2);
  EXPECT_TRUE(CheckVoskMoveLearned(&c, 33));
  // With no party passed, the entry that gave 30 cannot match, so 31 comes from the move just set.
  EXPECT_EQ(CheckEvolveSpecies(nullptr, &c, 0, 0, 0, nullptr, 0), 31);
  QJL_HeapFree(party);
}

TEST_F(Evolution, DayAndNightEntries) {
  gPeriodOn = true;
  struct {
    u32 period, held, friendship;
    // Periods 0 to 2 lead to 135 or 196, and 3 and 4 to 136 or 197. Without the held item,
    // friendship must reach 220: 219 gives 0.
    u16 target;
  } cases[] = {{0, 7, 0, 135}, {2, 7, 0, 135}, {3, 7, 0, 136}, {4, 7, 0, 136}, {1, 0, 220, 196},
               {3, 0, 220, 197}, {4, 0, 219, 0}, {0, 0, 255, 196}};
  for (auto c : cases) {
    gPeriod = c.period;
    PartyVsk p = Make(133, 5, c.held);
    Set(&p, 9, c.friendship);
    EXPECT_EQ(CheckEvolveSpecies(nullptr, &p, 0, 0, 1, nullptr, 0), c.target) << c.period << "/" << c.held;
  }
  // EXPECT failures carry on to this reset. An ASSERT in the loop would return early and leave the
  // period forced for later tests.
  gPeriodOn = false;
}

TEST_F(Evolution, TheFileReaders) {
  // Seven entries of three values: entry 1 starts at index 3, so its third value, the target 29,
  // is at index 5.
  u16 file[21];
  getEvolutionInfoFile(2, file);
  EXPECT_EQ(file[3], 8);
  EXPECT_EQ(file[5], 29);
  QJL_ArcTool *h = loadEvolutionFile(0);
  EXPECT_EQ(getEvolutionInfoParam(h, 2, 1, 0), 8u);
  EXPECT_EQ(getEvolutionInfoParam(h, 2, 1, 1), 80u);
  EXPECT_EQ(getEvolutionInfoParam(h, 2, 1, 2), 29u);
  // Entry 7 and value 3 are each one past the end, and both read as 0.
  EXPECT_EQ(getEvolutionInfoParam(h, 2, 7, 0), 0u);
  EXPECT_EQ(getEvolutionInfoParam(h, 2, 0, 3), 0u);
  EXPECT_EQ(getEvolutionInfoParam(h, 900, 0, 0), 0u);  // past the archive
  QJL_ArcToolFree(h);
}

} // namespace
