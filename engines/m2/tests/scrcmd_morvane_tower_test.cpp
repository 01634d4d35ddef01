// The tower dungeon's plug-in commands: the money earned in a run, the run's
// start, trainer places, the area pairs by the dungeon's version, the run
// information and the speaking person's kind; and the plug-in row reached
// from a script.
#include <string>
#include <vector>

#include "plugin_script_fix.h"
#include "scrcmd_fix.h"
#include "m2/edition.h"
#include "m2/field_actor.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/infinity_dungeon.h"
#include "m2/key_data_save.h"
#include "m2/random.h"
#include "m2/scr_plugin.h"
#include "m2/script_work.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/wordset.h"

using namespace QZ_NS;

// Its own scope: the cases of a test program compile in batches.
namespace scrcmd_morvane_tower_test {
namespace {

// The dungeon's answers a case sets; off, the stand-in answers.
struct DungeonFake {
  // A false value sends the wrapped functions below on to the real ones, which is how the fixture
  // leaves them after each case.
  bool on = false;
  u32 version = 0;
  u32 goal = 0;
} gDungeon;

}  // namespace

// These pairs rely on the linker's wrap option: calls to the mangled name arrive at the __wrap_
// function, and __real_ reaches the wrapped one. The name spells out the parameter types, so a
// changed signature needs a changed name here too.
extern "C" u32 __real__ZN3kav26InfinityDungeon_GetVersionEPNS_15InfinityDungeonE(InfinityDungeon *d);
extern "C" u32 __wrap__ZN3kav26InfinityDungeon_GetVersionEPNS_15InfinityDungeonE(InfinityDungeon *d) {
  return gDungeon.on ? gDungeon.version : __real__ZN3kav26InfinityDungeon_GetVersionEPNS_15InfinityDungeonE(d);
}
extern "C" u32 __real__ZN3kav28InfinityDungeon_GetGoalFloorEPNS_15InfinityDungeonE(InfinityDungeon *d);
extern "C" u32 __wrap__ZN3kav28InfinityDungeon_GetGoalFloorEPNS_15InfinityDungeonE(InfinityDungeon *d) {
  return gDungeon.on ? gDungeon.goal : __real__ZN3kav28InfinityDungeon_GetGoalFloorEPNS_15InfinityDungeonE(d);
}

// Off the field, the commands' cases hold a record of their own.
extern "C" InfinityDungeon *__real__ZN3kav33InfinityDungeonGimmick_GetDungeonEPNS_5FieldE(Field *field);
// One static record serves all callers, so a case and the commands it runs work on the same
// dungeon, and its contents last from one case to the next. A null field goes to the real function
// even while the fake is on.
extern "C" InfinityDungeon *__wrap__ZN3kav33InfinityDungeonGimmick_GetDungeonEPNS_5FieldE(Field *field) {
  static InfinityDungeon record;
  return gDungeon.on && field ? &record : __real__ZN3kav33InfinityDungeonGimmick_GetDungeonEPNS_5FieldE(field);
}

namespace {

constexpr u16 kVar = 0x8000;
constexpr u16 kUntouched = 0xBEEF;
// Versions 22 and 23 form a pair, and this is the one the build is not: a build with 23 gets 22,
// and one with another id gets 23.
constexpr u32 kOtherEdition = kEditionId == 23 ? 22 : 23;

class MorvaneTower : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
    // The field only has to be non-null for the wrapped lookup to hand out its record; the
    // commands then find a dungeon without a loaded map.
    sys_.field = &standInField_;
    gDungeon = DungeonFake{};
    gDungeon.on = true;
  }
  void TearDown() override {
    // The fakes are switched off before the run is taken down, so neither the clean-up nor a later
    // case of another fixture gets the faked answers.
    gDungeon = DungeonFake{};
    EndScriptRun();
    M2Test::TearDown();
  }
  u16 &Var(u16 id = kVar) { return *ScriptWork_GetLocalWork(work_, id); }
  KeyDataSave *Keys() { return getKeyDataBlkAddress(GameData_GetSaveControl(gd_)); }
  TrainerGameInfo *Card() { return getTrainerCardData_wrapper(GameData_GetSaveControl(gd_)); }
  void SetCash(u32 money) {
    // Taking off the whole balance before adding gives exactly the wanted amount, whatever an
    // earlier round of the loop left on the card.
    subCashFromTotal(Card(), getCash(Card()));
    addCashToTotal(Card(), money);
  }
  std::u16string Word(u32 slot) {
    const u16 *p = QJL_StrBufGetStringPtr(ScriptWork_GetWordSet(work_)->slots[slot].text);
    std::u16string s;
    while (*p != CHAR_EOM) s += (char16_t)*p++;
    return s;
  }
  // The expected text goes through the library's own number formatting, so a comparison with a
  // slot does not depend on which character codes the digits use.
  static std::u16string Number(s32 value, u32 digits) {
    QJL_StrBuf *b = QJL_StrBufCreate(32, 0);
    QJL_WordSetFormatNumber(b, value, digits, NUMBER_LEFT, TRUE);
    std::u16string s;
    for (const u16 *p = QJL_StrBufGetStringPtr(b); *p != CHAR_EOM; p++) s += (char16_t)*p;
    // The digits have been copied into s by now, so the buffer can go before the string is
    // returned.
    QJL_StrBufFree(b);
    return s;
  }
};

TEST_F(MorvaneTower, TheMoneyEarnedInARunIsTakenBackIntoAWord) {
  struct Case {
    u32 start, end, left;
    u16 earned;  // the flag HasEarnedMoney answers
    const char *word;
  } cases[] = {
      {7655, 20000, 7655, 1, "12345"},
      {20000, 20000, 20000, 0, nullptr},  // nothing earned
      {30000, 20000, 20000, 0, nullptr},  // money spent during the run
      {0, 9999999, 0, 1, "9999999"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.end);
    KeyDataSave_SetMoney(Keys(), c.start);
    SetCash(c.end);
    // Slot 3 starts out as the number 1, so a word that the command leaves alone can be told from
    // one it has written.
    WordSetNumber(ScriptWork_GetWordSet(work_), 3, 1, 1, NUMBER_LEFT, TRUE);
    // The question comes before the taking: TakeEarnedMoney brings the cash back to the start
    // amount, after which nothing would count as earned.
    Run(Scrcmd_MorvaneTower_HasEarnedMoney, {kVar});
    EXPECT_EQ(Var(), c.earned);
    EXPECT_EQ(Run(Scrcmd_MorvaneTower_TakeEarnedMoney, {3}), SCRCMD_CONTINUE);
    EXPECT_EQ(getCash(Card()), c.left);
    // The first case earns 20000 - 7655 = 12345, formatted with room for 7 digits, which is also
    // the length of the largest amount, 9999999. Cases without a word expect the 1 set before the
    // command.
    const std::u16string expected = c.word ? Number(std::stoi(c.word), 7) : Number(1, 1);
    EXPECT_EQ(Word(3), expected) << "the word is left alone when nothing was earned";
  }
}

TEST_F(MorvaneTower, AStartedRunKeepsItsProgressAndStoresTheMoneyAndANewSeed) {
  KeyDataSave *keys = Keys();
  // Floor, room, a defeated trainer and a flag are all given values other than their cleared ones,
  // so the zeros checked after the start show that the command has reset them.
  KeyDataSave_SetFloor(keys, 12);
  KeyDataSave_SetRoom(keys, 3);
  KeyDataSave_SetTrainerDefeated(keys, 2, 4, TRUE);
  KeyDataSave_SetFlag(keys, 5, TRUE);
  KeyDataSave_SetInChallenge(keys, 1);
  KeyDataSave_SetProgress(keys, 7, 0);
  SetCash(4321);
  // The generator is set to 99 twice: the first draw tells which number the command will get, and
  // the second setting lets the command draw that same number as the run's seed.
  QJL_RandomUpdateMT(99);
  const u32 seed = QJL_RandomMT();
  QJL_RandomUpdateMT(99);
  Run(Scrcmd_MorvaneTower_StartRun);
  EXPECT_EQ(KeyDataSave_GetMoney(keys), 4321u);
  EXPECT_EQ(KeyDataSave_GetSeed(keys), seed);
  EXPECT_EQ(KeyDataSave_CountDefeatedTrainers(keys), 0u);
  EXPECT_FALSE(KeyDataSave_IsFlagSet(keys, 5));
  EXPECT_EQ(KeyDataSave_GetRoom(keys), 0u);
  // Floor 12 would be floor 2 of its area, so a 0 shows that the old floor did not stay.
  EXPECT_EQ(KeyDataSave_GetFloorInArea(keys), 0u);
  EXPECT_EQ(KeyDataSave_GetProgress(keys, 0), 7u);
}

// Areas hold 5 floors each in the kit: floor 7 is floor 2 of area 1.
TEST_F(MorvaneTower, TrainerPlacesComeFromActorIdsTakenAs8Bits) {
  KeyDataSave *keys = Keys();
  KeyDataSave_SetFloor(keys, 7);
  Run(Scrcmd_MorvaneTower_GetFloorInArea, {kVar});
  EXPECT_EQ(Var(), 2);
  Run(Scrcmd_MorvaneTower_GetArea, {kVar});
  EXPECT_EQ(Var(), 1);
  // The place is the actor id less 176, taken as 8 bits: 207 gives 31, 432 wraps to 176 and gives
  // 0, while 431 wraps to 175 and falls one below the first place, so nothing is stored for it.
  struct Case {
    u16 actor;
    s32 place;  // -1: past the places the save keeps
  } cases[] = {{176, 0}, {207, 31}, {431, -1}, {432, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.actor);
    KeyDataSave_ClearRun(keys);
    // Defeats are kept by the floor within the area, so the floor is set again after the clear; 7
    // gives the row 2 that is checked below.
    KeyDataSave_SetFloor(keys, 7);
    Run(Scrcmd_MorvaneTower_SetTrainerDefeated, {c.actor, 1});
    EXPECT_EQ(KeyDataSave_CountDefeatedTrainers(keys), c.place < 0 ? 0u : 1u);
    if (c.place >= 0) {
      EXPECT_TRUE(KeyDataSave_IsTrainerDefeated(keys, 2, (u32)c.place));
    }
    // For the id without a place the expected answer is 0, and the primed value makes sure that
    // the command has written it.
    Var() = kUntouched;
    Run(Scrcmd_MorvaneTower_IsTrainerDefeated, {c.actor, kVar});
    EXPECT_EQ(Var(), c.place < 0 ? 0 : 1);
    Run(Scrcmd_MorvaneTower_SetTrainerDefeated, {c.actor, 0});
    EXPECT_EQ(KeyDataSave_CountDefeatedTrainers(keys), 0u);
  }
}

// The kit's rows: (100 + r, 200 + r) in the other table, (300 + r, 400 + r)
// in the own version's.
TEST_F(MorvaneTower, AreaPairsByTheDungeonsVersion) {
  // The area is the floor divided by 5. Floor 17 is area 3 and reads row 3, but area 9 reads row
  // 10 in the other table and row 9 in the own version's. Version 0 is not the own one, so it goes
  // to the other table as well.
  struct Case {
    u32 version, floor;
    u16 first, second;
  } cases[] = {
      {kOtherEdition, 45, 110, 210},  // area 9 reads row 10
      {kEditionId, 45, 309, 409},
      {kOtherEdition, 17, 103, 203},
      {kEditionId, 0, 300, 400},
      {0, 45, 110, 210},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.floor);
    gDungeon.version = c.version;
    KeyDataSave_SetFloor(Keys(), c.floor);
    Run(Scrcmd_MorvaneTower_GetAreaPairFirst, {kVar});
    EXPECT_EQ(Var(), c.first);
    Run(Scrcmd_MorvaneTower_GetAreaPairSecond, {kVar});
    EXPECT_EQ(Var(), c.second);
    Run(Scrcmd_MorvaneTower_GetVersion, {kVar});
    EXPECT_EQ(Var(), c.version);
  }
}

TEST_F(MorvaneTower, RunInformationByKindAndTheGoalFloor) {
  KeyDataSave *keys = Keys();
  KeyDataSave_SetFloor(keys, 13);  // area 2, floor 3 in it
  KeyDataSave_SetRoom(keys, 4);
  KeyDataSave_SetTrainerDefeated(keys, 3, 1, TRUE);
  KeyDataSave_SetTrainerDefeated(keys, 0, 9, TRUE);
  // The record the run's seed builds: kinds 9 and 10 hand its reward item
  // and reward rank to the script.
  KeyDataSave_SetSeed(keys, 0x2468ACE1);
  InfinityDungeon *dungeon = InfinityDungeonGimmick_GetDungeon(sys_.field);
  // The seed has to be stored before this call, which builds the record from it. The commands get
  // the same record from the wrapped lookup, so the fields read here are the ones they answer
  // with.
  InfinityDungeon_Setup(keys, dungeon);
  ASSERT_NE(dungeon->rewardItem, 0u) << "a seed whose draw picks an item";
  ASSERT_NE(dungeon->rewardRank, 0u);
  gDungeon.goal = 4;
  struct Case {
    u16 kind, area, result;
  } cases[] = {
      {0, 3, 15}, {1, 3, 5},       {2, 0, 4},       {4, 0, 2}, {6, 0, 3},
      {9, 0, dungeon->rewardItem}, {10, 0, dungeon->rewardRank}, {11, 0, 1},
      {7, 0, kUntouched}, {8, 0, kUntouched}, {12, 0, kUntouched},
  };
  // Kind 0 turns area 3 into its first floor, 3 * 5 = 15, and kind 6 gives the floor within the
  // area, 13 - 10 = 3. Kinds 7, 8 and 12 must leave the primed value.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    Var() = kUntouched;
    Run(Scrcmd_MorvaneTower_GetInfo, {c.kind, c.area, kVar});
    EXPECT_EQ(Var(), c.result);
  }
  Run(Scrcmd_MorvaneTower_GetGoalFloor, {kVar});
  // The goal of 4 counts within the area: 10 is the first floor of area 2, and the last 1 turns a
  // count from zero into a floor number.
  EXPECT_EQ(Var(), 4 + 10 + 1);

  // Progress goes to the player's city's slot; either one ends kind 11.
  GameData_GetMyCityState(gd_)[1] = 1;
  // City state 1 selects slot 1, so the 6 is stored there and slot 0 keeps its 0.
  Run(Scrcmd_MorvaneTower_SetProgress, {6});
  EXPECT_EQ(KeyDataSave_GetProgress(keys, 1), 6u);
  EXPECT_EQ(KeyDataSave_GetProgress(keys, 0), 0u);
  Run(Scrcmd_MorvaneTower_GetInfo, {11, 0, kVar});
  EXPECT_EQ(Var(), 0);
  // The in-challenge byte reads back as stored.
  Run(Scrcmd_MorvaneTower_SetInChallenge, {5});
  Run(Scrcmd_MorvaneTower_IsInChallenge, {kVar});
  EXPECT_EQ(Var(), 5);
}

TEST_F(MorvaneTower, TheSpeakersKindAndNoActorOrDungeon) {
  FieldActor actor{};
  actor.id = 180;
  struct Case {
    u16 code, kind;
  } cases[] = {{50, 2}, {51, 1}, {52, 0}, {49, 0}};
  // The work holds a pointer to the actor, so the loop can change objCode without setting the
  // parent again.
  ScriptWork_SetParentActor(work_, &actor);
  for (const Case &c : cases) {
    actor.objCode = c.code;
    Run(Scrcmd_MorvaneTower_GetSpeakerKind, {kVar});
    EXPECT_EQ(Var(), c.kind) << c.code;
  }
  ScriptWork_SetParentActor(work_, nullptr);
  Var() = kUntouched;
  Run(Scrcmd_MorvaneTower_GetSpeakerKind, {kVar});
  EXPECT_EQ(Var(), 0);
  Var() = kUntouched;
  Run(Scrcmd_MorvaneTower_GetNpcScript, {kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(Run(Scrcmd_MorvaneTower_CallBattleEvent), SCRCMD_CONTINUE) << "no trainer, no battle";
  // Without a field there is no dungeon: the changes do not wait.
  sys_.field = nullptr;
  // With a null field the wrapped lookup passes on to the real function although the fake is on,
  // so these commands meet a missing dungeon.
  EXPECT_EQ(Run(Scrcmd_MorvaneTower_ChangeRoom, {1, 2, 3}), SCRCMD_CONTINUE);
  EXPECT_EQ(Run(Scrcmd_MorvaneTower_ChangeFloor, {1}), SCRCMD_CONTINUE);
  Var() = kUntouched;
  Run(Scrcmd_MorvaneTower_GetTrainerId, {176, kVar});
  EXPECT_EQ(Var(), 0);
}

using MorvaneTowerPlugin = m2test::PluginScriptTest;

TEST_F(MorvaneTowerPlugin, TheRowsCommandsRunFromAScript) {
  constexpr const char *kTower = "MORVANE_TOWER_SCRIPT_COMMANDS";
  // The fakes stay off in this fixture, so the commands run here over the real dungeon functions.
  UsePlugin(9);
  KeyDataSave *keys = getKeyDataBlkAddress(GameData_GetSaveControl(gd_));
  // Floor 7 is floor 2 of area 1, which gives the 2 that kind 6 answers. Trainer 177 has place 177
  // - 176 = 1, so the defeat is found at row 2, place 1.
  KeyDataSave_SetFloor(keys, 7);
  Wk(0x4002) = kUntouched;
  ASSERT_TRUE(Run(m2kit::Script()
                      .PluginCmd(kTower, "SetInChallenge", {2})
                      .PluginCmd(kTower, "IsInChallenge", {0x4000})
                      .PluginCmd(kTower, "SetTrainerDefeated", {177, 1})
                      .PluginCmd(kTower, "GetInfo", {4, 0, 0x4001})
                      .PluginCmd(kTower, "GetInfo", {7, 0, 0x4002})
                      .PluginCmd(kTower, "GetInfo", {6, 0, 0x4003})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4000), 2);
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_EQ(Wk(0x4002), kUntouched);
  EXPECT_EQ(Wk(0x4003), 2);
  EXPECT_TRUE(KeyDataSave_IsTrainerDefeated(keys, 2, 1));
}

}  // namespace
}  // namespace scrcmd_morvane_tower_test
