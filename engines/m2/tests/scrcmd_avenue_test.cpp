// The avenue plug-in's resident texts and services: the resident pickers on
// saved residents, the effort-value rule, the shops' work on the party, the
// payment, and what the commands do off the avenue.
#include <string>
#include <vector>

#include "m2_test.h"
#include "plugin_script_fix.h"
#include "scrcmd_fix.h"
#include "m2/dide_dovuvi.h"
#include "m2/field_actor.h"
#include "m2/game_data.h"
#include "m2/misc_save.h"
#include "m2/resort.h"
#include "m2/resort_field.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/scr_plugin.h"
#include "m2/scrcmd_avenue.h"
#include "m2/script_work.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2test::M2Test;
using m2kit::Script;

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

// ---------------------------------------------------------------- on the avenue map

constexpr const char *kAvenue = "RESORT_SCRIPT_COMMANDS";
constexpr u32 kAvenueRow = 8;
constexpr u32 kSeed = 0x1234567;

// Avenue map 0 with one talking person, resident 2, whose shop 1 sells goods
// row 1 (price 120, or 90, raffle row 1); the raffle's ten weights are the
// case's.
class AvenueOnTheMap : public m2test::PluginScriptTest {
 protected:
  void SetUp() override {
    PluginScriptTest::SetUp();
    UsePlugin(kAvenueRow);
    save_ = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd_));
    residents_ = getAddressOfBeginningOfOccupants(save_);
    shopRows_.assign(2 * RESORT_SHOP_COLUMNS, 0);
    shopRows_[RESORT_SHOP_COLUMNS + 9] = 1;  // its goods 0
    shopTable_ = {RESORT_SHOP_COLUMNS, (u32)shopRows_.size() * 2, shopRows_.data(), 0};
    goodsRows_.assign(2 * RESORT_GOODS_COLUMNS, 0);
    goodsRows_[RESORT_GOODS_COLUMNS + 6] = 1;
    goodsRows_[RESORT_GOODS_COLUMNS + 8] = 120;
    goodsRows_[RESORT_GOODS_COLUMNS + 9] = 90;
    goodsTable_ = {RESORT_GOODS_COLUMNS, (u32)goodsRows_.size() * 2, goodsRows_.data(), 0};
    shops_ = {&shopTable_, &goodsTable_};
    raffleRows_.assign(2 * kRaffleColumns, 0);
    raffles_ = {kRaffleColumns, (u32)raffleRows_.size() * 2, raffleRows_.data(), 0};
    resident_ = DideDovuviOccupants_GetPerson(residents_, 2);
    resident_->profile.name[0] = 'A';
    resident_->profile.version = DIDE_VERSION_M2_A;
    DideDovuviShop_SetField(DideDovuviPerson_GetShop(resident_), 0, 1);
    for (u32 i = 0; i < 3; i++) {
      residentData_[i] = ResortData_Create(0, DideDovuviOccupants_GetPerson(residents_, i), 0, i);
      datas_.views[i] = residentData_[i];
    }
    talking_ = residentData_[2];
    ResortData_SetParam(talking_, 7, kSeed);
    person_.data = talking_;
    person_.actor = &actor_;
    personSlots_[0] = &person_;
    people_.setup.capacity = 1;
    people_.persons = personSlots_;
    sysAvenue_.setup.info = DideDovuvi_GetInfo(save_);
    sysAvenue_.setup.occupants = residents_;
    sysAvenue_.datas = &datas_;
    sysAvenue_.shopData = &shops_;
    sysAvenue_.raffles = &raffles_;
    sysAvenue_.work = &work_;
    fieldWork_ = {&people_, &sysAvenue_, nullptr};
    standInField_.gimmick.owner = 0;
    standInField_.gimmick.block = &fieldWork_;
    parent_ = &actor_;
  }
  static constexpr u32 kRaffleColumns = 2 + 2 * RESORT_RAFFLE_PAIRS;
  void Raffle(u16 total, std::initializer_list<u16> weights) {
    u16 *row = &raffleRows_[kRaffleColumns];
    row[0] = total;
    u32 i = 0;
    for (u16 w : weights) {
      row[2 + 2 * i] = w;
      row[3 + 2 * i] = (u16)(70 + i);  // entry i's prize
      i++;
    }
  }
  bool Cmd(const char *name, std::vector<m2kit::ScriptArg> args = {}) {
    return Run(Script().PluginCmd(kAvenue, name, args).Cmd("VMHalt"));
  }
  PartyVsk *Add(u16 species = 1) {
    VoskParty *party = GameData_GetParty(gd_);
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    return VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  }

  DideDovuviSave *save_ = nullptr;
  DideDovuviOccupants *residents_ = nullptr;
  DideDovuviPerson *resident_ = nullptr;
  std::vector<u16> shopRows_, goodsRows_, raffleRows_;
  ResortBinary shopTable_{}, goodsTable_{}, raffles_{};
  ResortShopData shops_{};
  ResortData *residentData_[3]{};
  ResortData *talking_ = nullptr;
  ResortDatas datas_{};
  ResortWork work_{};
  ResortPerson person_{};
  ResortPerson *personSlots_[1]{};
  ResortPeople people_{};
  ResortSys sysAvenue_{};
  ResortField0Work fieldWork_{};
  FieldActor actor_{};  // the talking person's actor, and the script's parent
};

TEST_F(AvenueOnTheMap, RaffleDrawsFromThePersonsSeedAndTheGoodsRow) {
  // A draw past ten small weights wins nothing: entry 11, the prize kept.
  const u32 roll = DideDovuvi_RandomFromSeed(kSeed, 0 + 5, 1000);
  ASSERT_GE(roll, 100u);
  Raffle(1000, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
  Wk(0x4000) = kKeep;
  Wk(0x4001) = kKeep;
  ASSERT_TRUE(Cmd("RaffleShopItem", {0, 0x4000, 0x4001}));
  EXPECT_EQ(Wk(0x4001), 11);
  EXPECT_EQ(Wk(0x4000), kKeep);
  // Entries 0-2 weigh nothing: entry 3 takes every draw and gives its prize.
  Raffle(1000, {0, 0, 0, 1000});
  ASSERT_TRUE(Cmd("RaffleShopItem", {0, 0x4000, 0x4001}));
  EXPECT_EQ(Wk(0x4001), 4);
  EXPECT_EQ(Wk(0x4000), 73);
}

TEST_F(AvenueOnTheMap, EggStepsShrinkByThePrizeShareOfTheSpeciesSteps) {
  PartyVsk *egg = Add(292);
  u32 v = 1;
  VoskParty_SetParam(egg, 76, &v);
  v = 250;
  VoskParty_SetParam(egg, 9, &v);
  Raffle(1000, {0, 0, 0, 1000});  // reduction 73
  const u32 steps = QVL_PersonalGetParamSingle(292, 0, 21);
  ASSERT_GT(steps * 73 / 100, 0u) << "the kit gives the species egg steps";
  const u32 cut = 73 * steps / 100;
  ASSERT_TRUE(Cmd("ShortenEggSteps", {0, 0, 0x4000}));
  const u32 expect = cut >= 250 ? 0 : 250 - cut;
  EXPECT_EQ(Wk(0x4000), expect);
  EXPECT_EQ(VoskParty_GetParam(egg, 9, nullptr), expect);
}

TEST_F(AvenueOnTheMap, GoodsPriceFollowsThePersonsSecondValue) {
  Wk(0x4000) = kKeep;
  ASSERT_TRUE(Cmd("GetGoodsValue", {0, 1, 0x4000}));
  EXPECT_EQ(Wk(0x4000), kKeep) << "only kind 0 answers";
  ASSERT_TRUE(Cmd("GetGoodsValue", {0, 0, 0x4000}));
  EXPECT_EQ(Wk(0x4000), 120);
  ResortData_SetParam(talking_, 2, 1);
  ASSERT_TRUE(Cmd("GetGoodsValue", {0, 0, 0x4000}));
  EXPECT_EQ(Wk(0x4000), 90);
}

TEST_F(AvenueOnTheMap, VisitSubCommands) {
  work_.values[10] = 3;
  Wk(0x4000) = kKeep;
  Wk(0x4001) = kKeep;
  ASSERT_TRUE(Cmd("Visit", {6, 1, 0x4000, 0x4001}));
  EXPECT_EQ(Wk(0x4000), (3 + 5) * 6 >> 2);
  ASSERT_TRUE(Cmd("Visit", {0, 2, 0x4000, 0x4001}));
  EXPECT_EQ(Wk(0x4000), DideDovuvi_RandomFromSeed(kSeed, 26, 100) < 85 ? 1 : 0);

  // Texts: a plain visitor's fixed numbers.
  ASSERT_TRUE(Cmd("Visit", {1, 3, 0x4000, 0x4001}));
  EXPECT_EQ(Wk(0x4000), 253);
  ASSERT_TRUE(Cmd("Visit", {0, 3, 0x4000, 0x4001}));
  EXPECT_EQ(Wk(0x4000), 256);
  ResortData_SetParam(talking_, 2, 1);
  ASSERT_TRUE(Cmd("Visit", {0, 3, 0x4000, 0x4001}));
  EXPECT_EQ(Wk(0x4000), 257);

  // A day has passed: nobody meets, the partner stays.
  getSaveAdventureTimeBlock(GameData_GetSaveControl(gd_))->dayCountdown = 1;
  Wk(0x4000) = kKeep;
  ASSERT_TRUE(Cmd("Visit", {1, 0, 0x4000, 0x4001}));
  EXPECT_EQ(Wk(0x4000), 1);
  EXPECT_EQ(Wk(0x4001), kKeep);
}

TEST_F(AvenueOnTheMap, RemovePersonKeepsOrClearsItsData) {
  // The talking person stands on a real actor here: removing it deletes both.
  FldActSys *actors = GameData_GetActorSystem(gd_);
  const ResortPersonSetup ps{talking_, 0, 1, actors, nullptr, &shops_, nullptr, 0};
  ResortPerson *standing = ResortPerson_Create(0, &ps);
  ASSERT_NE(standing->actor, nullptr);
  EXPECT_EQ(GetActorUID(standing->actor), 80u);
  personSlots_[0] = standing;
  parent_ = standing->actor;
  ResortData_SetParam(talking_, 0, 4);
  ResortData_SetParam(talking_, 1, 5);
  ResortData_SetParam(talking_, 9, 6);
  ASSERT_TRUE(Cmd("RemovePerson", {1, 255, 0}));
  EXPECT_EQ(ResortData_GetParam(talking_, 0), 0u);
  EXPECT_EQ(ResortData_GetParam(talking_, 1), 0u);
  EXPECT_EQ(ResortData_GetParam(talking_, 9), 6u);
  EXPECT_EQ(personSlots_[0], nullptr);
  EXPECT_EQ(FindFieldActor(actors, 80), nullptr);
  // By kind and index: resident 1's data is cleared whole.
  ResortData_SetParam(residentData_[1], 9, 8);
  ASSERT_TRUE(Cmd("RemovePerson", {0, 0, 1}));
  EXPECT_EQ(ResortData_GetParam(residentData_[1], 9), 0u);
  // Kinds 4-254 name nobody.
  ResortData_SetParam(talking_, 9, 6);
  ASSERT_TRUE(Cmd("RemovePerson", {0, 7, 2}));
  EXPECT_EQ(ResortData_GetParam(talking_, 9), 6u);
}

TEST_F(AvenueOnTheMap, ShopFlagsRaffleMarkAndLock) {
  DideDovuviShop *shop = ResortPerson_GetShop(&person_);
  ASSERT_TRUE(Cmd("SetShopFlag"));
  EXPECT_TRUE(DideDovuviShop_GetFlag(shop, 0));
  ASSERT_TRUE(Cmd("PayAndSetShopFlag", {0, 3}));
  EXPECT_TRUE(DideDovuviShop_GetFlag(shop, 3));
  ASSERT_TRUE(Cmd("MarkRaffled"));
  EXPECT_EQ(ResortData_GetParam(talking_, 20), 1u);
  ASSERT_TRUE(Cmd("SetOccupantsLocked", {1}));
  EXPECT_EQ(residents_->locked, 1u);
  // The words about a resident come from the saved residents.
  DideDovuviPerson_SetParam(resident_, 11, 42);
  ASSERT_TRUE(Cmd("DescribeOccupant", {2, 2, 0x4000}));
  EXPECT_EQ(Wk(0x4000), 1728);
}

TEST_F(AvenueOnTheMap, FixedPeopleValuesReadTheirTextColumns) {
  // Fixed person 1 (actor 149): its openings row names text row 7, whose
  // column c holds 100 + c.
  std::vector<u16> texts(8 * 20), openings(2 * 11);
  for (u32 c = 0; c < 20; c++) texts[7 * 20 + c] = (u16)(100 + c);
  openings[9] = 3;
  openings[11 + 9] = 7;
  ResortBinary textTable{20, (u32)texts.size() * 2, texts.data(), 0};
  ResortBinary openingTable{11, (u32)openings.size() * 2, openings.data(), 0};
  ResortNPC npc{};
  npc.openings = &openingTable;
  npc.texts = &textTable;
  fieldWork_.npc = &npc;
  actor_.id = 149;  // selectors 0 and 1 name the script's parent actor
  struct Case {
    u16 selector, expect;
  } cases[] = {{0, 149}, {1, 1}, {2, 105}, {3, 106}, {4, 107}, {15, 118},
               {16, 107 + 59}, {27, 118 + 59}, {28, 100}, {32, 104}, {33, 7}};
  for (const Case &c : cases) {
    Wk(0x4000) = kKeep;
    ASSERT_TRUE(Cmd("GetNPCValue", {149, c.selector, 0x4000}));
    EXPECT_EQ(Wk(0x4000), c.expect) << c.selector;
  }
  Wk(0x4000) = kKeep;
  ASSERT_TRUE(Cmd("GetNPCValue", {149, 34, 0x4000}));
  EXPECT_EQ(Wk(0x4000), kKeep) << "past 33 nothing is written";
}

}  // namespace
