// The avenue plug-in's resident texts and services: the resident pickers on
// saved residents, the effort-value rule, the shops' work on the party, the
// payment, and what the commands do off the avenue.
#include <string>
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/scr_plugin.h"
#include "m2/scrcmd_avenue.h"
#include "m2/script_work.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

constexpr u16 kVar = 0x8000;
constexpr u16 kVar2 = 0x8001;
constexpr u16 kKeep = 0xBEEF;

std::string Ascii(const QJL_StrBuf *s) {
  std::string out;
  for (u32 i = 0; i < s->length; i++) out += (char)s->chars[i];
  return out;
}

// ---------------------------------------------------------------- the effort-value rule

TEST(AvenueEffort, ChangesAreCappedAndRefusedAsTheShopsRuleSays) {
  struct Case {
    u32 value, others;
    s32 change, expect;
  } cases[] = {
      {250, 0, 10, 252},   // a single value stops at 252
      {5, 500, 10, 10},    // the six stop at 510
      {0, 0, -5, -1},      // nothing to lower
      {10, 0, -20, 0},     // lowered to 0, not below
      {255, 0, 1, -1},     // already full
      {252, 0, 1, -1},     // above 251
      {251, 0, 1, 252},    //
      {10, 500, 1, -1},    // the six already at 510
      {100, 0, 10, 110},   //
      {100, 600, -10, 0},  // a creature past the total can still be lowered, never below 0
  };
  for (const Case &c : cases)
    EXPECT_EQ(ResortCmd_ApplyEffortChange(c.value, c.others, c.change), c.expect)
        << c.value << " " << c.others << " " << c.change;
}

// ---------------------------------------------------------------- residents

class AvenueResidents : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    StartScriptRun();
    DideDovuviOccupants_Init(&residents_);
    words_ = ScriptWork_GetWordSet(work_);
    QJL_WordSetClearAll(words_);
  }
  void TearDown() override {
    EndScriptRun();
    M2Test::TearDown();
  }
  // A present resident with a name, its two texts and answer values.
  DideDovuviPerson *Resident(u32 i, const char *name) {
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(&residents_, i);
    u16 chars[DIDE_NAME_CHARS] = {};
    for (u32 c = 0; name[c] && c < DIDE_NAME_CHARS - 1; c++) chars[c] = (u16)name[c];
    chars[std::char_traits<char>::length(name)] = 0xFFFF;
    DideDovuviPerson_SetParam(p, 4, (uintptr_t)chars);
    DideDovuviPerson_SetParam(p, 15, DIDE_VERSION_M2_A);
    return p;
  }
  std::string Word(u32 slot) { return Ascii(words_->slots[slot].text); }
  DideDovuviOccupants residents_{};
  QJL_WordSet *words_ = nullptr;
};

TEST_F(AvenueResidents, OccupantWordsPickTheNthMatchFromTheLastResidentDown) {
  DideDovuviPerson_SetParam(Resident(1, "ANNA"), 64 + 3, 7);
  Resident(4, "BEA");  // present, answer not set
  DideDovuviPerson_SetParam(Resident(6, "CLEM"), 64 + 3, 9);
  DideDovuviPerson_SetParam(DideDovuviOccupants_GetPerson(&residents_, 7), 64 + 3, 5);  // not present
  // n 0 is the highest-numbered match, n 1 the next one down.
  EXPECT_EQ(ResortCmd_SetOccupantWords(&residents_, 3, 0, words_, 0), 9u);
  EXPECT_EQ(Word(0), "CLEM");
  EXPECT_EQ(ResortCmd_SetOccupantWords(&residents_, 3, 1, words_, 0), 7u);
  EXPECT_EQ(Word(0), "ANNA");
  // As many as there are matches, or a kind nobody answered: 0 and no words.
  QJL_WordSetClearAll(words_);
  EXPECT_EQ(ResortCmd_SetOccupantWords(&residents_, 3, 2, words_, 0), 0u);
  EXPECT_EQ(ResortCmd_SetOccupantWords(&residents_, 4, 0, words_, 0), 0u);
  EXPECT_EQ(Word(0), "");
}

TEST_F(AvenueResidents, ProfileSelectorsPickTheMessageByWhatIsKnown) {
  DideDovuviPerson *p = Resident(0, "DORA");
  u32 result = kKeep;
  // Nothing known: every line has its "not known" message.
  struct Empty {
    u32 selector, message;
  } unknown[] = {{0, 1725}, {1, 1727}, {2, 1729}, {3, 1731}, {5, 1733}, {6, 1737}, {7, 1739},
                 {8, 1741}, {9, 1743}, {10, 0},   {11, 0},   {12, 1745}, {13, 1747}, {20, 1747}};
  for (const Empty &c : unknown) {
    ASSERT_TRUE(ResortCmd_DescribeOccupant(p, c.selector, words_, 0, &result)) << c.selector;
    EXPECT_EQ(result, c.message) << c.selector;
  }
  // Selector 4 and those past 20 pick nothing.
  result = kKeep;
  EXPECT_FALSE(ResortCmd_DescribeOccupant(p, 4, words_, 0, &result));
  EXPECT_FALSE(ResortCmd_DescribeOccupant(p, 21, words_, 0, &result));
  EXPECT_EQ(result, kKeep);

  DideDovuviPerson_SetParam(p, 44, getYearMonthDay(7, 3, 9));
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 0, words_, 0, &result));
  EXPECT_EQ(result, 1724u);
  EXPECT_EQ(Word(1), "07");
  EXPECT_EQ(Word(2), "3");
  EXPECT_EQ(Word(3), "9");

  DideDovuviPerson_SetParam(p, 11, 42);
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 2, words_, 0, &result));
  EXPECT_EQ(result, 1728u);
  EXPECT_EQ(Word(1), "0");
  EXPECT_EQ(Word(2), "42");

  // A country alone, then with its region.
  DideDovuviPerson_SetParam(p, 8, 5);
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 6, words_, 0, &result));
  EXPECT_EQ(result, 1736u);
  DideDovuviPerson_SetParam(p, 9, 2);
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 6, words_, 0, &result));
  EXPECT_EQ(result, 1735u);
}

TEST_F(AvenueResidents, CountersTellVisitsAndTheirKinds) {
  DideDovuviPerson *p = Resident(2, "EVE");
  u32 result = 0;
  // One visit with no counters is not worth telling; with a counter it is.
  DideDovuviPerson_SetParam(p, 17, 1);
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 9, words_, 0, &result));
  EXPECT_EQ(result, 1743u);
  DideDovuviPerson_SetParam(p, 48 + 2, 3);
  DideDovuviPerson_SetParam(p, 48 + 5, 4);
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 9, words_, 0, &result));
  EXPECT_EQ(result, 1742u);
  EXPECT_EQ(Word(1), "1");

  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 10, words_, 0, &result));
  EXPECT_EQ(result, 1u);
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 11, words_, 0, &result));
  EXPECT_EQ(result, 2u);
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 12, words_, 0, &result));
  EXPECT_EQ(result, 1745u);
  EXPECT_EQ(Word(2), "7");

  // The second nonzero counter is counter 5; the third does not exist and
  // leaves the words as they were.
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 14, words_, 0, &result));
  EXPECT_EQ(result, 1746u);
  EXPECT_EQ(Word(2), "4");
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 15, words_, 0, &result));
  EXPECT_EQ(result, 1747u);
  EXPECT_EQ(Word(2), "4");
  DideDovuviPerson_SetParam(p, 48 + 7, 1);
  ASSERT_TRUE(ResortCmd_DescribeOccupant(p, 15, words_, 0, &result));
  EXPECT_EQ(result, 1746u);
  EXPECT_EQ(Word(2), "1");
}

// ---------------------------------------------------------------- services on the party

class AvenueServices : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    StartScriptRun();
  }
  void TearDown() override {
    EndScriptRun();
    M2Test::TearDown();
  }
  PartyVsk *Add(u16 level) {
    VoskParty *party = GameData_GetParty(gd_);
    PartyVsk *c = VoskParty_NewVsk(1, level, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    return VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  }
  static u32 Get(PartyVsk *c, u32 param) { return VoskParty_GetParam(c, param, nullptr); }
  static void Set(PartyVsk *c, u32 param, u32 v) { VoskParty_SetParam(c, param, &v); }
  u16 &Var(u16 id = kVar) { return *ScriptWork_GetLocalWork(work_, id); }
};

TEST_F(AvenueServices, RaiseLevelStopsAtOneHundred) {
  PartyVsk *c = Add(95);
  Var() = kKeep;
  Run(Scrcmd_Resort_RaiseLevel, {0, 10, kVar});
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Get(c, 158), 100u);
  const u32 exp = Get(c, 8);
  Run(Scrcmd_Resort_RaiseLevel, {0, 1, kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(Get(c, 8), exp);
  // No creature at that place.
  Var() = kKeep;
  Run(Scrcmd_Resort_RaiseLevel, {5, 1, kVar});
  EXPECT_EQ(Var(), 0);
}

TEST_F(AvenueServices, EffortValuesRiseAndFallOnTheNamedStat) {
  PartyVsk *c = Add(20);
  Set(c, 13 + 2, 250);
  Run(Scrcmd_Resort_ChangeEffortValue, {0, 2, 10, kVar});
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Get(c, 13 + 2), 252u);
  // Stat 8 lowers effort value 2.
  Run(Scrcmd_Resort_ChangeEffortValue, {0, 8, 2, kVar});
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Get(c, 13 + 2), 250u);
  Run(Scrcmd_Resort_ChangeEffortValue, {0, 6, 1, kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(Get(c, 13), 0u);
  // A stat past 11 names no effort value: refused, nothing changes.
  const u32 item = Get(c, 19);
  Run(Scrcmd_Resort_ChangeEffortValue, {0, 12, 1, kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(Get(c, 19), item);
}

TEST_F(AvenueServices, FriendshipAndEggSteps) {
  PartyVsk *c = Add(10);
  Set(c, 9, 255);
  Var() = kKeep;
  Run(Scrcmd_Resort_SetFriendship, {0, 100, kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(Get(c, 9), 255u);
  Set(c, 9, 70);
  Run(Scrcmd_Resort_SetFriendship, {0, 100, kVar});
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Get(c, 9), 100u);

  // Not an egg: 200, nothing changes.
  Run(Scrcmd_Resort_ShortenEggSteps, {0, 0, kVar});
  EXPECT_EQ(Var(), 200);
  EXPECT_EQ(Get(c, 9), 100u);
  // An egg off the avenue: no raffle is won, so the counter stays.
  Set(c, 76, 1);
  Set(c, 9, 40);
  Run(Scrcmd_Resort_ShortenEggSteps, {0, 0, kVar});
  EXPECT_EQ(Var(), 40);
  EXPECT_EQ(Get(c, 9), 40u);
}

TEST_F(AvenueServices, PaymentTakesTheMoneyAndCountsIt) {
  TrainerGameInfo *card = getTrainerCardData_wrapper(GameData_GetSaveControl(gd_));
  addCashToTotal(card, 1000 - getCash(card));
  auto *records = (RecordBlock *)GameData_GetRecords(gd_);
  const u32 spent = RecordGet(records, 22), paid = RecordGet(records, 21);
  Run(Scrcmd_Resort_PayAndSetShopFlag, {30, 1});
  EXPECT_EQ(getCash(card), 700u);
  EXPECT_EQ(RecordGet(records, 22), spent + 300);
  EXPECT_EQ(RecordGet(records, 21), paid + 1);
  EXPECT_EQ(Ascii(ScriptWork_GetWordSet(work_)->slots[1].text), "300");
  // More than the player has leaves nothing.
  Run(Scrcmd_Resort_PayAndSetShopFlag, {100, 1});
  EXPECT_EQ(getCash(card), 0u);
}

// Off the avenue every command reads its operands and goes on; the ones
// that answer say "nothing".
TEST_F(AvenueServices, OffTheAvenueTheCommandsFindNobody) {
  Var() = kKeep;
  Var(kVar2) = kKeep;
  Run(Scrcmd_Resort_Visit, {0, 0, kVar, kVar2});
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Var(kVar2), kKeep);
  Var() = kKeep;
  Run(Scrcmd_Resort_RaffleShopItem, {0, kVar2, kVar});
  EXPECT_EQ(Var(), 0);
  EXPECT_EQ(Var(kVar2), kKeep);
  Var() = kKeep;
  Run(Scrcmd_Resort_SetOccupantWords, {0, 0, kVar});
  EXPECT_EQ(Var(), 0);
  Var() = kKeep;
  Run(Scrcmd_Resort_CheckRank100Unlock, {kVar});
  EXPECT_EQ(Var(), 0);
  Var() = 0;
  Run(Scrcmd_Resort_IsSceneAnimDone, {3, kVar});
  EXPECT_EQ(Var(), 1);
  // Each command takes exactly its operands.
  struct Width {
    VMCmdFunc cmd;
    u32 bytes;
  } widths[] = {{Scrcmd_Resort_RemovePerson, 6}, {Scrcmd_Resort_AddShopExperience, 8},
                {Scrcmd_Resort_GetPersonVisit, 10}, {Scrcmd_Resort_ChangeEffortValue, 8},
                {Scrcmd_Resort_DescribeOccupant, 6}, {Scrcmd_Resort_SetNPCWord, 6},
                {Scrcmd_Resort_GetNPCValue, 6}, {Scrcmd_Resort_HideActors, 2},
                {Scrcmd_Resort_SetShopFlag, 0}, {Scrcmd_Resort_EndSceneAnim, 2}};
  for (const Width &w : widths) {
    Run(w.cmd, {1, 1, kVar, kVar, kVar});
    EXPECT_EQ((u32)(vm_->pc - code_.data()), w.bytes);
  }
}

}  // namespace
