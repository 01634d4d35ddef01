// The creature centre's medal desk run by the script machine in the
// centres' plug-in row, over the kit's medal rows (see MedalArchive): the
// check run by play records and special checks, the hint rules and flags,
// the earned medal found and handed over, the initial medals and the rank.
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plugin_script_fix.h"
#include "m2/event_work.h"
#include "m2/medal_box.h"
#include "m2/record.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vskcenter_medal.h"

namespace vskcenter_medal_test {

using namespace QZ_NS;
using m2kit::Script;

namespace {

constexpr const char *kDesk = "VOSKEL_CENTER_SCRIPT_COMMANDS";
constexpr u32 kVoskelCenterRow = 13;

class MedalDesk : public m2test::PluginScriptTest {
 protected:
  void SetUp() override {
    PluginScriptTest::SetUp();
    for (const char *a : {"a/2/3/5", "a/2/3/9"}) UseKitArchive(a);
    UsePlugin(kVoskelCenterRow);
  }
  MedalBox *Box() { return SaveControl_GetMedalBox(GameData_GetSaveControl(gd_)); }
  RecordBlock *Records() { return (RecordBlock *)GameData_GetRecords(gd_); }
  EventWork *Events() { return GameData_GetEventWork(gd_); }
  u32 Status(u32 medal) { return MedalBox_GetMedalStatus(Box(), medal); }
  void Check() { ASSERT_TRUE(Run(Script().PluginCmd(kDesk, "Medal", {VSKCENTER_CMD_CHECK}).Cmd("VMHalt"))); }
  void SetFlags(u32 first, u32 count) {
    for (u32 i = 0; i < count; i++) EventWork_FlagSet(Events(), first + i);
  }
  PartyVsk *AddToParty(u16 species) {
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0x300 + species, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
    VoskParty *party = GameData_GetParty(gd_);
    return VoskParty_GetVsk(party, VoskParty_GetVskCount(party) - 1);
  }
  void Catch(u16 species) {
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0x400 + species, 0);
    addVskToZuv(GameData_GetVoskzuv(gd_), VoskParty_GetBoxVsk(c));
    QJL_HeapFree(c);
  }
};

// Medal 0 wants play record 5 at 3 or more; medal 30 the same. A medal of
// status 3 or 4 is not checked again, one of status 1 or 2 is.
TEST_F(MedalDesk, OrdinaryMedalsAreEarnedAtTheirThresholdAndNeverCheckedTwice) {
  RecordSet(Records(), 5, 2);
  Check();
  EXPECT_EQ(Status(0), (u32)MEDAL_UNKNOWN) << "one below the threshold";
  MedalBox_DiscoverMedal(Box(), 30);
  RecordSet(Records(), 5, 3);
  Check();
  EXPECT_EQ(Status(0), (u32)MEDAL_EARNED) << "equal to the threshold";
  EXPECT_EQ(Status(30), (u32)MEDAL_EARNED) << "a discovered medal is checked";
  MedalBox_AcknowledgeMedal(Box(), 30, 24, 5, 6);
  Check();
  EXPECT_EQ(Status(30), (u32)MEDAL_RECEIVED) << "handed over stays handed over";
  // The empty check 10001 (threshold 0) and the ids past the table earn
  // nothing.
  EXPECT_EQ(Status(6), (u32)MEDAL_UNKNOWN);
  for (u32 m : {40u, 100u, 254u}) EXPECT_EQ(Status(m), (u32)MEDAL_UNKNOWN) << m;
}

// Each special check, from its state before and after; the medal's status
// after a check run.
TEST_F(MedalDesk, SpecialChecksEarnTheirMedalsFromTheGamesState) {
  const struct {
    const char *name;
    u32 medal;
    std::function<void()> before, after;
  } cases[] = {
      {"signs: 1 of 2, then 2", 1, [&] { SetFlags(2000, 1); }, [&] { SetFlags(2001, 1); }},
      {"grottoes: 19 of 20, then all", 3, [&] { SetFlags(2020, 19); }, [&] { SetFlags(2039, 1); }},
      {"type 0: one of its two listed creatures, then both", 4, [&] { Catch(1); }, [&] { Catch(2); }},
      {"infection: an infected egg, then an infected creature", 5,
       [&] {
         const u32 one = 1, strain = 0x11;
         PartyVsk *egg = AddToParty(7);
         VoskParty_SetParam(egg, 151, &strain);
         VoskParty_SetParam(egg, 76, &one);
       },
       [&] {
         const u32 strain = 0x11;
         VoskParty_SetParam(AddToParty(8), 151, &strain);
       }},
      {"category 0: none handed over, then medal 0", 7, [] {},
       [&] { MedalBox_AcknowledgeMedal(Box(), 0, 24, 1, 1); }},
      {"link battles: 4, then 5 over three records", 8,
       [&] {
         RecordSet(Records(), 13, 2);
         RecordSet(Records(), 17, 2);
       },
       [&] { RecordSet(Records(), 37, 1); }},
      {"event works: one at 1 and one at 2, then two at 1", 9,
       [&] {
         *EventWork_GetWkPtr(Events(), 0x4100) = 1;
         *EventWork_GetWkPtr(Events(), 0x4101) = 2;
       },
       [&] { *EventWork_GetWkPtr(Events(), 0x4107) = 1; }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    Check();
    EXPECT_EQ(Status(c.medal), (u32)MEDAL_UNKNOWN);
    c.after();
    Check();
    EXPECT_EQ(Status(c.medal), (u32)MEDAL_EARNED);
  }
  EXPECT_EQ(Status(2), (u32)MEDAL_UNKNOWN) << "the boxes are empty";
}

// Hint kind 2 medals 10-14 are in groups 1-5; the counted medals 0-9 in
// groups 0-4 (two each).
TEST_F(MedalDesk, HintsRevealOnlyUnknownMedalsByGroupAndFlag) {
  Check();
  for (u32 m = 10; m < 15; m++) EXPECT_EQ(Status(m), (u32)MEDAL_UNKNOWN) << "nothing obtained: " << m;
  // Medal 0 makes group 0 half obtained: the hinted medals up to group 1.
  RecordSet(Records(), 5, 3);
  MedalBox_AcknowledgeMedal(Box(), 10, 24, 2, 3);
  Check();
  EXPECT_EQ(Status(10), (u32)MEDAL_RECEIVED) << "revealing never lowers a status";
  EXPECT_EQ(Status(11), (u32)MEDAL_UNKNOWN);
  // A hinted medal obtained in group 4 reveals the hinted ones up to it.
  MedalBox_GiveMedal(Box(), 13);
  Check();
  EXPECT_EQ(Status(11), (u32)MEDAL_HINTED);
  EXPECT_EQ(Status(12), (u32)MEDAL_HINTED);
  EXPECT_EQ(Status(14), (u32)MEDAL_UNKNOWN) << "group 5 is past it";
  // Flag 2103 reveals medal 23.
  EventWork_FlagSet(Events(), 2103);
  Check();
  EXPECT_EQ(Status(23), (u32)MEDAL_HINTED);
  EXPECT_EQ(Status(24), (u32)MEDAL_UNKNOWN);
}

// Medal rows one member each, every check past the table.
std::vector<romfix::Bytes> VskCenterOwnRows() {
  std::vector<romfix::Bytes> members(MEDAL_COUNT, romfix::Bytes(VSKCENTER_MEDAL_ROW, 0));
  for (romfix::Bytes &m : members) {
    const u32 never = 20000;
    std::memcpy(&m[4], &never, 4);
  }
  return members;
}

// The rows stored one member per medal read the same as one block: medal
// 200's row in member 200 is checked.
TEST_F(MedalDesk, RowsStoredOneMemberPerMedalAreReadInOrder) {
  std::vector<romfix::Bytes> members = VskCenterOwnRows();
  const s32 threshold = 3;
  const u32 record = 5;
  std::memcpy(&members[200][0], &threshold, 4);
  std::memcpy(&members[200][4], &record, 4);
  ASSERT_TRUE(romfix::WriteFile("a/2/3/5", romfix::Varc(members)));
  RecordSet(Records(), 5, 3);
  Check();
  EXPECT_EQ(Status(200), (u32)MEDAL_EARNED);
  EXPECT_EQ(Status(0), (u32)MEDAL_UNKNOWN);
}

// With no counted medal in group 5 its total is 0, so it counts as half
// obtained: the rule stops there and reveals every hinted medal.
TEST_F(MedalDesk, AnEmptyTopGroupRevealsEveryHintedMedal) {
  std::vector<romfix::Bytes> members = VskCenterOwnRows();
  for (auto [medal, group] : {std::pair<u32, u8>{60, 1}, {61, 3}, {62, 4}}) {
    members[medal][10] = 2;
    members[medal][11] = group;
  }
  ASSERT_TRUE(romfix::WriteFile("a/2/3/5", romfix::Varc(members)));
  Check();
  for (u32 m : {60u, 61u, 62u}) EXPECT_EQ(Status(m), (u32)MEDAL_HINTED) << m;
  EXPECT_EQ(Status(63), (u32)MEDAL_UNKNOWN);
}

TEST_F(MedalDesk, TheEarnedMedalIsFoundAndHandedOverDatedAndTheRankStopsAtFour) {
  auto find = [&] {
    Wk(0x4001) = Wk(0x4002) = 0xBEEF;
    EXPECT_TRUE(Run(Script().PluginCmd(kDesk, "FindEarnedMedal", {0x4001, 0x4002}).Cmd("VMHalt")));
    return std::make_pair(Wk(0x4001), Wk(0x4002));
  };
  EXPECT_EQ(find(), std::make_pair((u16)0, (u16)0)) << "none earned";
  // Handing over with nothing earned changes nothing.
  ASSERT_TRUE(Run(Script().PluginCmd(kDesk, "Medal", {VSKCENTER_CMD_ACKNOWLEDGE}).Cmd("VMHalt")));
  for (u32 m = 0; m < MEDAL_COUNT; m++) ASSERT_EQ(Status(m), (u32)MEDAL_UNKNOWN) << m;
  MedalBox_GiveMedal(Box(), 12);
  MedalBox_GiveMedal(Box(), 40);
  EXPECT_EQ(find(), std::make_pair((u16)1, (u16)12));
  RTC_Date today;
  RTC_GetCachedDate(&today);
  ASSERT_TRUE(Run(Script().PluginCmd(kDesk, "Medal", {VSKCENTER_CMD_ACKNOWLEDGE}).Cmd("VMHalt")));
  EXPECT_EQ(Status(12), (u32)MEDAL_RECEIVED);
  EXPECT_EQ(Status(40), (u32)MEDAL_EARNED) << "one at a time";
  u32 year = 0, month = 0, day = 0;
  MedalBox_GetMedalDate(Box(), 12, &year, &month, &day);
  EXPECT_EQ(year, today.year);
  EXPECT_EQ(month, today.month);
  EXPECT_EQ(day, today.day);
  EXPECT_EQ(find(), std::make_pair((u16)1, (u16)40));

  // Discovered medals get their date; unknown ones stay unknown.
  MedalBox_DiscoverMedal(Box(), 50);
  ASSERT_TRUE(Run(Script().PluginCmd(kDesk, "Medal", {VSKCENTER_CMD_DISCOVER_INITIAL}).Cmd("VMHalt")));
  EXPECT_EQ(Status(50), (u32)MEDAL_INITIAL);
  EXPECT_EQ(Status(51), (u32)MEDAL_UNKNOWN);

  for (u32 i = 0; i < 6; i++)
    ASSERT_TRUE(Run(Script().PluginCmd(kDesk, "Medal", {VSKCENTER_CMD_RAISE_RANK}).Cmd("VMHalt")));
  EXPECT_EQ(MedalBox_GetRank(Box()), (u32)MEDAL_RANK_MAX);
  // Other sub-commands do nothing.
  ASSERT_TRUE(Run(Script().PluginCmd(kDesk, "Medal", {999}).Cmd("VMHalt")));
  EXPECT_EQ(Status(40), (u32)MEDAL_EARNED);
}

}  // namespace
}  // namespace vskcenter_medal_test
