// The night flower closing after dark and the seasonal species' forms.
#include "m2_test.h"
#include "m2/game_data.h"
#include "m2/season_form.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The kit's season 0 has morning at 5 and night at 20.
class SeasonForm : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    party_ = GameData_GetParty(gd_);
  }
  void TearDown() override {
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  // The party keeps its own copy, which is why c can be freed after the add. The pointer returned
  // is to the party's last member, so changes made through the party show up in it.
  PartyVsk *Add(u16 species, u32 form) {
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0, 0);
    VoskParty_ChangeForme(c, form);
    VoskParty_AddVsk(party_, c);
    QJL_HeapFree(c);
    return VoskParty_GetVsk(party_, VoskParty_GetVskCount(party_) - 1);
  }
  static u32 Form(PartyVsk *c) { return VoskParty_GetParam(c, 111, nullptr); }
  BOOL Seen(u32 species) { return VoskZuv_IsSeen(GameData_GetVoskzuv(gd_), species); }
  GameData *gd_ = nullptr;
  VoskParty *party_ = nullptr;
};

// The stretch runs back from the given time, and night beginning exactly at its far end counts. At
// 2:00, 360 minutes reach 20:00 and the flower closes, while 359 reach 20:01 and it stays open. At
// 6:00, 60 minutes reach 5:00, already morning, but 61 reach 4:59.
TEST_F(SeasonForm, NightPassedRevertsOnlyWhenNightBeganWithinTheElapsedMinutes) {
  struct Case {
    u32 hour, minute, elapsed;
    BOOL reverts;
  } cases[] = {
      {20, 30, 30, TRUE},   // night began exactly as long ago as elapsed
      {20, 30, 29, FALSE},  // began before the elapsed stretch
      {2, 0, 360, TRUE},    // past midnight: 6 hours since 20:00
      {2, 0, 359, FALSE},
      {6, 0, 60, FALSE},    // morning began exactly as long ago: still day
      {6, 0, 61, TRUE},     // the stretch reaches back into the night
      {12, 0, 10, FALSE},
  };
  for (const Case &c : cases) {
    while (VoskParty_GetVskCount(party_) > 0) VoskParty_RemoveVsk(party_, 0);
    // The party is emptied for each row, so every case starts with a single open flower.
    PartyVsk *open = Add(492, 1);
    const RTC_Time t{c.hour, c.minute, 0};
    EXPECT_EQ(VabaeloForm_CheckNightPassed(gd_, party_, c.elapsed, &t, 0), c.reverts) << c.hour << ":" << c.minute;
    EXPECT_EQ(Form(open), c.reverts ? 0u : 1u) << c.hour << ":" << c.minute;
  }
}

TEST_F(SeasonForm, RevertTouchesOnlyTheOpenFlowerAndNightCheckRegistersIt) {
  PartyVsk *closed = Add(492, 0);
  PartyVsk *other = Add(585, 2);
  PartyVsk *open = Add(492, 1);
  const RTC_Time day{12, 0, 0};
  EXPECT_FALSE(VabaeloForm_CheckNight(gd_, party_, &day, 0));
  EXPECT_EQ(Form(open), 1u);
  // Neither joining the party nor a check by day registers the species; the revert below does.
  EXPECT_FALSE(Seen(492));
  // One minute before morning at 5:00 is still night.
  const RTC_Time early{4, 59, 0};
  EXPECT_TRUE(VabaeloForm_CheckNight(gd_, party_, &early, 0));
  EXPECT_EQ(Form(open), 0u);
  EXPECT_EQ(Form(closed), 0u);
  EXPECT_EQ(Form(other), 2u);
  EXPECT_TRUE(Seen(492));
}

TEST_F(SeasonForm, SeasonalSpeciesTakeTheSeasonAndOthersStay) {
  PartyVsk *a = Add(585, 0);
  PartyVsk *b = Add(586, 3);
  PartyVsk *flower = Add(492, 1);
  struct Case {
    u32 season, form;
  } cases[] = {{2, 2}, {1, 1}, {3, 3}, {0, 0}, {4, 0}, {0xFFFF, 0}};
  // Seasons 0 to 3 give the form of the same number, and the values past them, 4 and 0xFFFF, give
  // form 0. Each row starts from the forms the row before left.
  for (const Case &c : cases) {
    TransformVsVoskPartyBySeason(gd_, party_, c.season);
    EXPECT_EQ(Form(a), c.form) << c.season;
    EXPECT_EQ(Form(b), c.form) << c.season;
  }
  EXPECT_EQ(Form(flower), 1u);
  EXPECT_TRUE(Seen(585));
  EXPECT_TRUE(Seen(586));
}

} // namespace
