// The link pause kept to its script, the tower visitors' classes, the
// stadium table's load, lookups and flag reset, and the draw of six.
#include <cstring>
#include <set>

#include "plugin_script_fix.h"
#include "m2/event_data.h"
#include "m2/event_work.h"
#include "m2/main.h"
#include "m2/scrcmd_network.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

using Network = m2test::PluginScriptTest;

// Literal-only LZ blocks: the packed form the archive reader expands.
romfix::Bytes LzLiteral(const romfix::Bytes &plain) {
  // The header is the byte 0x10 and then the plain size in three bytes, lowest first, so a size
  // must fit in 24 bits.
  romfix::Bytes out = {0x10, (u8)plain.size(), (u8)(plain.size() >> 8), (u8)(plain.size() >> 16)};
  for (size_t i = 0; i < plain.size(); i += 8) {
    // A zero flag byte marks the next eight items as literals. The last group may hold fewer than
    // eight, and the size in the header tells the reader where to stop.
    out.push_back(0);
    for (size_t j = i; j < i + 8 && j < plain.size(); j++) out.push_back(plain[j]);
  }
  return out;
}

TEST_F(Network, PauseWithTheLinkStoppedMarksAndIsUndoneWhenTheScriptFinishes) {
  ASSERT_FALSE(Run(Script().Cmd("GameCommPause").Cmd("FinishAllEvents").Cmd("VMHalt"), 1));
  EXPECT_TRUE(GSYS_IsGameCommPaused(&sys_));
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(11));
  // The bound of ten keeps an event that never ends from hanging the test; the assertion after the
  // loop tells that case from a normal finish.
  for (int i = 0; i < 10 && GSYS_GetNowEvent(&sys_); i++) GSYS_UpdateEvents_game(&sys_);
  ASSERT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
  EXPECT_FALSE(GSYS_IsGameCommPaused(&sys_)) << "the finish row clears the mark";
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(11));

  // Here the resume command takes back both the mark and the registration, before the script
  // reaches its end.
  ASSERT_TRUE(Run(Script().Cmd("GameCommPause").Cmd("GameCommResume").Cmd("VMHalt")));
  EXPECT_FALSE(GSYS_IsGameCommPaused(&sys_));
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(11));
}

TEST_F(Network, DisconnectWritesZeroAndEmptiesTheUserHeap) {
  // Seeded with a nonzero value, so the zero read afterwards must come from the command.
  Wk(0x4001) = 7;
  const u32 freeBefore = QJL_HeapGetFreeSize(4);
  ASSERT_TRUE(Run(Script().Cmd("GameCommDisconnect", {0x4001}).Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4001), 0);
  EXPECT_EQ(QJL_HeapGetFreeSize(4), freeBefore) << "the wait record is freed";
}

TEST_F(Network, TowerVisitorClassesStopAtTheVisitorCount) {
  auto *state = (u8 *)GameData_GetOskarthSave(gd_);
  // Byte 1 holds the visitor count and the classes start at byte 3, one byte each. The 5 is stored
  // while the count is still 0, so the answer 11 shows that the count decides, not the stored
  // byte.
  state[1] = 0;
  state[3] = 5;
  ASSERT_TRUE(Run(Script().Cmd("RuderEdazuGetTrainerClass", {0, 0x4001}).Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4001), 11) << "no visitors";
  state[1] = 2;
  state[4] = 9;
  ASSERT_TRUE(Run(Script()
                      .Cmd("RuderEdazuGetTrainerClass", {0, 0x4001})
                      .Cmd("RuderEdazuGetTrainerClass", {1, 0x4002})
                      .Cmd("RuderEdazuGetTrainerClass", {2, 0x4003})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4001), 5);
  EXPECT_EQ(Wk(0x4002), 9);
  // Index 2 equals the count of 2 and is already past the last visitor.
  EXPECT_EQ(Wk(0x4003), 11);
}

TEST_F(Network, SixDistinctValuesFromEightyToOneThirtyOne) {
  // The range holds 52 values, so six even draws with no check for repeats would collide in about
  // 26% of rounds; forty rounds make such a slip all but certain to show.
  for (u32 round = 1; round <= 40; round++) {
    ASSERT_TRUE(Run(Script().Cmd("GetRandomDistinctSix", {0x4001, 0x4002, 0x4003, 0x4004, 0x4005, 0x4006})
                        .Cmd("VMHalt")));
    std::set<u16> seen;
    for (u16 id = 0x4001; id <= 0x4006; id++) {
      EXPECT_GE(Wk(id), 80);
      EXPECT_LE(Wk(id), 131);
      seen.insert(Wk(id));
    }
    EXPECT_EQ(seen.size(), 6u) << "round " << round;
  }
}

// Entries 0, 3, 7 (a later duplicate of 3's keys) and 131, written as archive 206.
romfix::Bytes WriteStadiumTable() {
  romfix::Bytes plain(STADIUM_TRAINER_COUNT * 8, 0);
  auto put = [&](u32 i, u16 a, u16 b, u16 model, u16 trainer) {
    const u16 v[4] = {a, b, model, trainer};
    // Each entry is four 16-bit values, low byte first, so entry 3 starts at byte 24.
    for (int k = 0; k < 4; k++) plain[i * 8 + k * 2] = (u8)v[k], plain[i * 8 + k * 2 + 1] = (u8)(v[k] >> 8);
  };
  put(0, 9, 9, 1, 10);
  put(3, 4, 5, 2, 11);
  put(7, 4, 5, 3, 12);
  put(131, 6, 6, 4, 13);
  std::filesystem::create_directories("a/2/0");
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  EXPECT_TRUE(romfix::WriteFile("a/2/0/6", romfix::Varc({LzLiteral(plain)})));
  return plain;
}

TEST_F(Network, StadiumTableLoadsFindsByBothKeysAndClearsEveryFlag) {
  const romfix::Bytes plain = WriteStadiumTable();
  EventWork *work = GameData_GetEventWork(gd_);
  // A trainer's flag is 1520 plus its number, 1530 for trainer 10. Trainer 12 sits in the entry
  // with duplicate keys, which a lookup by keys wouldn't reach, so the reset has to go by entry.
  for (u16 t : {10, 11, 12, 13}) EventWork_FlagSet(work, 1520 + t);
  const u32 freeBefore = QJL_HeapGetFreeSize(4);
  ASSERT_TRUE(Run(Script()
                      .Cmd("StadiumLoadTrainerTable")
                      .Cmd("StadiumResetTrainerFlags")
                      .Cmd("StadiumFreeTrainerTable")
                      .Cmd("StadiumFreeTrainerTable")
                      .Cmd("VMHalt")));
  for (u16 t : {10, 11, 12, 13}) EXPECT_FALSE(EventWork_FlagGet(work, 1520 + t)) << t;
  EXPECT_EQ(QJL_HeapGetFreeSize(4), freeBefore) << "freed once, the second free finds nothing";

  std::vector<StadiumTrainer> table(STADIUM_TRAINER_COUNT);
  std::memcpy(table.data(), plain.data(), plain.size());
  // Entries 3 and 7 both match, and the lower index wins.
  EXPECT_EQ(FindStadiumTrainerIndex(table.data(), 4, 5), 3u);
  EXPECT_EQ(FindStadiumTrainerIndex(table.data(), 6, 6), 131u);
  // A miss returns 0, which is also the index of a real entry, so a caller can't tell the two
  // apart.
  EXPECT_EQ(FindStadiumTrainerIndex(table.data(), 5, 4), 0u) << "keys in the other order match nothing";
}

TEST_F(Network, StadiumPeopleGetTheirEntrysModelAndScripts) {
  WriteStadiumTable();
  EventData *ed = GameData_GetEventData(gd_);
  PersonEntity people[4] = {};
  PersonEntity *savedPersons = ed->persons;
  const u16 savedCount = ed->personCount;
  ed->persons = people;
  ed->personCount = 4;
  // The result is kept and checked only after the saved pointer is restored: a fatal assertion
  // here would return early and leave the event data pointing at a dead stack array.
  const bool ended = Run(Script()
                             .Cmd("StadiumLoadTrainerTable")
                             .Cmd("StadiumSetupActorsDouble", {9, 0, 1, 9})
                             .Cmd("StadiumSetupActorSingle", {4, 2, 5})
                             .Cmd("StadiumSetupActorSingle", {1, 3, 1})  // no such keys: entry 0
                             .Cmd("StadiumFreeTrainerTable")
                             .Cmd("VMHalt"));
  struct Want { u16 model, script; };
  // Scripts are 3000 plus the trainer, or 5000 plus it for the second of a pair: keys 9 and 9 find
  // trainer 10, giving 3010 and 5010. These commands leave the model at 0.
  const Want afterSetup[4] = {{0, 3010}, {0, 5010}, {0, 3011}, {0, 3010}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(people[i].script, afterSetup[i].script) << i;
    EXPECT_EQ(people[i].objCode, afterSetup[i].model) << i;
  }
  // Entry numbers past the table read entry 0.
  const bool tripleEnded = Run(Script()
                                   .Cmd("StadiumLoadTrainerTable")
                                   .Cmd("StadiumSetupActorsTriple", {0, 1, 3, 3, 131, 200})
                                   .Cmd("StadiumFreeTrainerTable")
                                   .Cmd("VMHalt"));
  // The first three operands are people and the last three their entries: person 0 takes entry 3,
  // person 1 entry 131, person 3 entry 200. Person 2 isn't named and keeps its earlier script.
  const Want afterTriple[4] = {{2, 3011}, {4, 3013}, {0, 3011}, {1, 3010}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(people[i].script, afterTriple[i].script) << i;
    EXPECT_EQ(people[i].objCode, afterTriple[i].model) << i;
  }
  ed->persons = savedPersons;
  ed->personCount = savedCount;
  EXPECT_TRUE(ended);
  EXPECT_TRUE(tripleEnded);
}

}  // namespace
