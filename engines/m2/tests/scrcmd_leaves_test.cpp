// The tower of visitors' commands and the party's ordinary-form hook.
#include <cstring>
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/country.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key_data_save.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/zaln_save.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace scrcmd_leaves_test {
namespace {

// Commands are called directly on operands laid out in memory, and their effect is read from one
// result variable or from the save data. The cases prepare the survey, key, index or party data
// through its own functions first, because the commands take their input from there. The floor
// case also looks at the raw bytes of the floor record, and the last case calls the party hook
// without any script.
constexpr u16 kVar = 0x8000;

class Leaves : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
  }
  void TearDown() override {
    EndScriptRun();
    M2Test::TearDown();
  }
  // Appends the result variable as the last operand, so callers list just the operands before it.
  // Each value is stored low byte first, with eight zero bytes behind them. A return of 0xBEEF
  // means that the command wrote nothing.
  u16 Read(VMCmdFunc cmd, std::vector<u16> operands) {
    operands.push_back(kVar);
    std::vector<u8> code;
    for (u16 v : operands) {
      code.push_back((u8)v);
      code.push_back((u8)(v >> 8));
    }
    code.resize(code.size() + 8);
    vm_->scriptData = code.data();
    vm_->scriptSize = (u32)code.size();
    VM_LoadScript(vm_, code.data());
    *ScriptWork_GetLocalWork(work_, kVar) = 0xBEEF;
    cmd(vm_, env_);
    return *ScriptWork_GetLocalWork(work_, kVar);
  }
  SaveControl *Save() { return GameData_GetSaveControl(gd_); }
  // Parameters are passed by address, so the egg mark needs a u32 of its own. The creature made
  // here is freed once it is in the party, and the pointer returned is the party's last member,
  // not the freed block.
  PartyVsk *Give(u32 species, u32 form, u32 move, bool egg) {
    PartyVsk *c = VoskParty_NewVsk((u16)species, 50, 1, 0, 0, 0);
    VoskParty_SetParam(c, 111, &form);
    VoskParty_SetParam(c, 54, &move);
    const u32 e = egg ? 1 : 0;
    VoskParty_SetParam(c, 76, &e);
    VoskParty *party = GameData_GetParty(gd_);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    return VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  }
};

TEST_F(Leaves, TheTowerCommandsReadTheSurveyAndCounters) {
  EXPECT_EQ(Read(Scrcmd_Leaves_OskarthGetVisitorCountry, {}), 0);
  PlayerInfo_SetCountryAndProvince(GetGameDataPlayerInfo(gd_), 12, 0);
  EXPECT_EQ(Read(Scrcmd_Leaves_OskarthGetVisitorCountry, {}), 1);

  ZalnSave_SetTrainerBeaten(QuirrowSave_GetZalnSave(Save()), 9);
  EXPECT_EQ(Read(Scrcmd_Leaves_ZalnIsTrainerBeaten, {9}), 1);
  EXPECT_EQ(Read(Scrcmd_Leaves_ZalnIsTrainerBeaten, {8}), 0);

  Read(Scrcmd_Leaves_OskarthSetRatingLevel, {0x103});
  // 0x103 is 259, and its low eight bits are 3.
  EXPECT_EQ(RuderEdazu_GetRatingLevel(getRuderEdazu_SurveySaveBlkAddrress(Save())), 3u) << "8 bits";
  EXPECT_EQ(Read(Scrcmd_Leaves_OskarthGetVisitorCount, {}), 0);

  Read(Scrcmd_Leaves_OskarthSetHobby, {3});
  EXPECT_EQ(Read(Scrcmd_Leaves_OskarthGetHobby, {}), 3);

  // The home city chooses which progress is read.
  KeyDataSave *keys = getKeyDataBlkAddress(Save());
  // The two progress values differ so that the result shows which one was read: 5 under index 0
  // for home city 0, 9 under index 1 for the other.
  KeyDataSave_SetProgress(keys, 5, 0);
  KeyDataSave_SetProgress(keys, 9, 1);
  GameData_GetMyCityState(gd_)[1] = 0;
  // Confirms that the byte written above really decides the home city; otherwise the next check
  // could pass or fail for the wrong reason.
  ASSERT_EQ(GameData_GetMyCity(gd_), 0);
  EXPECT_EQ(Read(Scrcmd_Leaves_KeyInfoGetMyCityProgress, {}), 5);
  GameData_GetMyCityState(gd_)[1] = 1;
  ASSERT_NE(GameData_GetMyCity(gd_), 0);
  EXPECT_EQ(Read(Scrcmd_Leaves_KeyInfoGetMyCityProgress, {}), 9);
}

TEST_F(Leaves, AFloorTakesTheFirstFivePresentVisitorsOfItsCountry) {
  RuderEdazuSurvey *survey = getRuderEdazu_SurveySaveBlkAddrress(Save());
  // Visitors 0-9: even ones from country 7 (visitor 4 absent), odd ones from 8.
  for (u32 i = 0; i < 10; i++) {
    RuderEdazuVisitor *v = RuderEdazu_GetVisitor(survey, i);
    // The two countries alternate, so the chosen indices show that the floor filters by country
    // and does not just take the first visitors.
    PlayerInfo_SetCountryAndProvince(&v->info, i % 2 ? 8 : 7, 0);
    // Each visitor's view equals its index, which lets the trainer type check below be traced back
    // to one visitor.
    PlayerInfo_SetUnionView(&v->info, (u8)i);
    // Parameter 6 marks a visitor as present. Visitor 4 matches the country but lacks the mark, so
    // it must be passed over.
    if (i != 4) RuderEdazu_SetVisitorParam(survey, i, 6, 1);
  }
  const u8 *floor = (const u8 *)GameData_GetOskarthSave(gd_);
  Read(Scrcmd_Leaves_OskarthSetFloor, {7});  // the value is the second operand
  // Byte 0 holds the country, byte 1 the number of candidates, and the visitor indices start at
  // byte 8. Country 7 gives 0, 2, 6 and 8, so the count is 4.
  EXPECT_EQ(floor[0], 7);
  EXPECT_EQ(floor[1], 4);
  EXPECT_EQ(std::vector<u8>(floor + 8, floor + 12), (std::vector<u8>{0, 2, 6, 8}));
  EXPECT_EQ(floor[4], UnionView_GetTrainerType(2) & 0xFF) << "the second candidate's trainer type";

  // Marks reach only named candidates.
  Read(Scrcmd_Leaves_MarkPartnerCandidate, {1});
  Read(Scrcmd_Leaves_MarkPartnerCandidate, {4});  // past the count
  EXPECT_EQ(Read(Scrcmd_Leaves_OskarthGetVisitorParam, {1}), 1);
  // Candidate numbers are not visitor numbers: candidate 1 is visitor 2, and the mark lands in
  // that visitor's parameter 5 in the survey.
  EXPECT_EQ(RuderEdazu_GetVisitorParam(survey, 2, 5), 1u);
  EXPECT_EQ(Read(Scrcmd_Leaves_OskarthGetVisitorParam, {0}), 0);
  EXPECT_EQ(Read(Scrcmd_Leaves_OskarthGetVisitorParam, {4}), 0);

  // Seven matching visitors: the first five by index.
  for (u32 i = 10; i < 14; i++) {
    PlayerInfo_SetCountryAndProvince(&RuderEdazu_GetVisitor(survey, i)->info, 7, 0);
    RuderEdazu_SetVisitorParam(survey, i, 6, 1);
  }
  Read(Scrcmd_Leaves_OskarthSetFloor, {7});
  EXPECT_EQ(floor[1], 5);
  // Visitor 10 takes the last of the five places and the later matches are left out. The list is
  // built anew on each call, not added to.
  EXPECT_EQ(std::vector<u8>(floor + 8, floor + 13), (std::vector<u8>{0, 2, 6, 8, 10}));
  Read(Scrcmd_Leaves_OskarthSetFloor, {9});
  EXPECT_EQ(floor[1], 0) << "no visitor of that country";
  Read(Scrcmd_Leaves_OskarthSetFloor, {233});
  // A country number of 233 is not kept: the whole record is cleared, its country byte included.
  EXPECT_EQ(std::vector<u8>(floor, floor + 16), std::vector<u8>(16, 0));
}

TEST_F(Leaves, TheGreetingIsChosenByProvincesLevelGenderAndMode) {
  RuderEdazuSurvey *survey = getRuderEdazu_SurveySaveBlkAddrress(Save());
  // Finds the lowest country without provinces instead of fixing a number, so the case does not
  // depend on the country table's contents.
  u32 plain = 1;
  while (CountryHasProvinces(plain)) plain++;
  for (u32 i = 0; i < 2; i++) {
    PlayerInfo_SetCountryAndProvince(&RuderEdazu_GetVisitor(survey, i)->info, (u8)plain, 0);
    RuderEdazu_SetVisitorParam(survey, i, 6, 1);
  }
  RuderEdazu_SetVisitorParam(survey, 1, 4, 2);
  Read(Scrcmd_Leaves_OskarthSetFloor, {(u16)plain});
  // The floor has two candidates, so index 7 names nobody and message 4 is the fallback.
  EXPECT_EQ(Read(Scrcmd_Leaves_OskarthInitVisitorMessage, {7, 1}), 4) << "no candidate there";
  EXPECT_EQ(Read(Scrcmd_Leaves_OskarthInitVisitorMessage, {1, 1}), 68 + 24);
  const struct {
    u32 country, level;
    BOOL female;
    u32 mode, id, message;
  } cases[] = {{plain, 5, FALSE, 1, 0, 68}, {plain, 0, TRUE, 0, 13, 68 + 6 + 4}};
  for (const auto &c : cases)
    EXPECT_EQ(Scrcmd_CalcPartnerGreetingIndex(c.country, c.level, c.female, c.mode, c.id), c.message);
  for (u32 k = 1; k < COUNTRY_LIMIT; k++)
    if (CountryHasProvinces(k)) {
      // The messages for countries with provinces start at 4 and those for countries without at
      // 68. Level 1 adds 12 here, giving 16; one such country is enough, so the loop stops at the
      // first.
      EXPECT_EQ(Scrcmd_CalcPartnerGreetingIndex(k, 1, FALSE, 1, 0), 4u + 12);
      break;
    }
}

// A habitat list: entries of a species and its marks by group and column.
romfix::Bytes HabitatFile(u16 count, std::vector<std::pair<u16, std::vector<u8>>> entries) {
  // Builds eight zero bytes, a 16-bit count and then 28 bytes per entry: the species and 26 marks,
  // padded with zeros. The count is given apart from the entries so that a file can claim more
  // than it holds.
  romfix::Bytes b(8, 0);
  b.push_back((u8)count);
  b.push_back((u8)(count >> 8));
  for (auto &[species, marks] : entries) {
    b.push_back((u8)species);
    b.push_back((u8)(species >> 8));
    marks.resize(26, 0);
    b.insert(b.end(), marks.begin(), marks.end());
  }
  return b;
}

TEST_F(Leaves, AHabitatListIsCompleteWhenItsMarkedSpeciesAreKnown) {
  // Zone 5's headers name files 0 and 1; the later one decides. File 1
  // claims more entries than it holds.
  std::filesystem::create_directories("a/2/9");
  // File 1 says 9 entries but ends after two, at 10 + 2 * 28 = 66 bytes, so the command must stop
  // at the file's end. Species 2 is marked in column 0, species 3 in column 1.
  ASSERT_TRUE(romfix::WriteFile("a/2/9/6", romfix::Varc({HabitatFile(1, {{1, {1}}}),
                                                         HabitatFile(9, {{2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                                                                         {3, {0, 1}}})})));
  VoskZuvSave *index = GameData_GetVoskzuv(gd_);
  EXPECT_EQ(Read(Scrcmd_Leaves_VoskZuvCheckHabitatList, {5, 0, 0}), 0) << "species 2 unseen";
  VoskZuv_SetSeenSex(index, 2, 0, FALSE);
  EXPECT_EQ(Read(Scrcmd_Leaves_VoskZuvCheckHabitatList, {5, 0, 0}), 1) << "file 0's species 1 does not count";
  // The third operand chooses the test: 0 asks whether the species were seen, 1 whether they were
  // caught.
  EXPECT_EQ(Read(Scrcmd_Leaves_VoskZuvCheckHabitatList, {5, 0, 1}), 0) << "seen is not caught";
  PartyVsk *c = VoskParty_NewVsk(2, 5, 1, 0, 0, 0);
  addVskToZuv(index, VoskParty_GetBoxVsk(c));
  QJL_HeapFree(c);
  EXPECT_EQ(Read(Scrcmd_Leaves_VoskZuvCheckHabitatList, {5, 0, 1}), 1);
  EXPECT_EQ(Read(Scrcmd_Leaves_VoskZuvCheckHabitatList, {5, 1, 0}), 0) << "species 3 in column 1";
  // A column in which no species is marked counts as complete, since nothing in it is left to
  // find.
  EXPECT_EQ(Read(Scrcmd_Leaves_VoskZuvCheckHabitatList, {5, 2, 0}), 1) << "nothing marked";
  EXPECT_EQ(Read(Scrcmd_Leaves_VoskZuvCheckHabitatList, {5, 7, 0}), 1) << "no such column";
  // With no header there is no list to judge, so the result variable stays untouched; a script
  // cannot take this for a 0.
  EXPECT_EQ(Read(Scrcmd_Leaves_VoskZuvCheckHabitatList, {77, 0, 0}), 0xBEEF) << "a zone of no header";
}

TEST_F(Leaves, OnlyAResoluteTrutreWithoutItsMoveTurnsOrdinary) {
  // The other rows each change one thing from the first, the move, the egg mark or the species, so
  // each condition is shown to be needed by itself.
  const struct {
    u32 species, form, move;
    bool egg;
    u32 after;
  } cases[] = {
      {647, 1, 33, false, 0},   // loses the form
      {647, 1, 548, false, 1},  // keeps it with the move
      {647, 1, 33, true, 1},    // an egg is left alone
      {646, 1, 33, false, 1},   // another species
  };
  std::vector<PartyVsk *> members;
  // All four join the party before the hook runs, so one call has to judge each member separately.
  for (const auto &c : cases) members.push_back(Give(c.species, c.form, c.move, c.egg));
  CheckResetTrutreOrdinaryForme(&sys_);
  for (size_t i = 0; i < members.size(); i++)
    EXPECT_EQ(VoskParty_GetParam(members[i], 111, nullptr), cases[i].after) << i;
}

}  // namespace
}  // namespace scrcmd_leaves_test
