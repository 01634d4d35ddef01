// The tower's floor selection opened from the field by the lift's event,
// driven by keys: the floor confirmed, or the cancel, reaches the script's
// three variables; unmet floors are painted out of the tower and can't be
// chosen.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "kit_field_process.h"

#include "gx/gx_hw.h"
#include "host/ovl.h"

#include "m2/brightness.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace un_select_test {

using namespace QZ_NS;

// The kit's item i is floor 131 - i, of country 2 + i.
u32 CountryOfFloor(u32 floor) { return 133 - floor; }

class FloorSelection : public m2test::KitFieldProcess {
 protected:
  static constexpr s32 kOverlay = 311;
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/1/9/0", "a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/0/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_TextRndInit(0);
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    KitFieldProcess::TearDown();
  }
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    BrightnessController_Update();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  void Press(u32 key, int after = 40) {
    Tick(key);
    for (int i = 0; i < after; i++) Tick();
  }
  // The touch bar's return icon.
  void Return() {
    m2test::TouchAt(236, 172);
    Tick();
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < 120; i++) Tick();
  }
  void Meet(std::vector<u32> floors) {
    RuderEdazuSurvey *s = getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
    for (u32 f : floors) RuderEdazu_MarkCountryMet(s, CountryOfFloor(f));
  }
  void Open(u8 floor) {
    // The lift's script closes the field before it calls the selection.
    Field *field = Enter();
    ASSERT_NE(field, nullptr);
    Leave(field);
    vars_[0] = vars_[1] = vars_[2] = 0xBEEF;
    GSYS_SetNowEvent(&sys_, EventRuderEdazuFloorSelect_Create(&sys_, floor, &vars_[0], &vars_[1], &vars_[2]));
    int frames = 0;
    while (!PortOvl_IsLoaded(kOverlay) && frames++ < 300) Tick();
    ASSERT_TRUE(PortOvl_IsLoaded(kOverlay)) << "the selection never opened";
    for (int i = 0; i < 60; i++) Tick();
    m2test::gSounds.clear();
  }
  void Close() {
    for (int frames = 0; GSYS_CheckNowEvent(&sys_) && frames < 900; frames++) Tick();
    ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the selection never ended";
    EXPECT_FALSE(PortOvl_IsLoaded(kOverlay));
  }
  // floor, country, decided
  void ExpectVars(u16 floor, u16 country, u16 decided) {
    EXPECT_EQ(vars_[0], floor);
    EXPECT_EQ(vars_[1], country);
    EXPECT_EQ(vars_[2], decided);
  }
  long Count(u16 se) { return std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
  u16 vars_[3] = {};
};

// From floor 131 the list opens on its first item; the next floor down is
// confirmed with yes.
TEST_F(FloorSelection, AMetFloorConfirmedWithYesReachesTheVariables) {
  Meet({131, 130});
  ASSERT_NO_FATAL_FAILURE(Open(131));
  Press(KEY_DOWN);
  Press(KEY_A, 120);  // the question
  EXPECT_EQ(Count(1356), 1);
  Press(KEY_A, 120);  // yes
  ASSERT_NO_FATAL_FAILURE(Close());
  ExpectVars(130, (u16)CountryOfFloor(130), 1);
}

// The floor the player is on gives its notice; an unmet floor gives no
// answer at all; no at the question goes back; the return key cancels.
TEST_F(FloorSelection, TheSameFloorAnUnmetFloorAndNoAllGoBackToTheList) {
  Meet({131, 129});
  ASSERT_NO_FATAL_FAILURE(Open(131));
  Press(KEY_A, 120);  // the floor the player is on: the notice
  Press(KEY_A, 60);  // read
  Press(KEY_DOWN);
  m2test::gSounds.clear();
  Press(KEY_A, 60);  // floor 130, not met
  EXPECT_EQ(Count(1356), 0) << "not met: no answer";
  Press(KEY_DOWN);
  Press(KEY_A, 120);  // floor 129: the question
  Press(KEY_B, 120);  // no
  Return();
  ASSERT_NO_FATAL_FAILURE(Close());
  ExpectVars(0, 0, 0);
}

// Floors 0 and 1 open on floor 2, the last item on the last page; a floor
// above 131 opens where the list starts.
TEST_F(FloorSelection, TheListOpensOnTheLowestFloorOrAtItsStart) {
  struct Case {
    u8 current;
    u16 chosen;
  } cases[] = {{0, 2}, {1, 2}, {200, 131}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.current);
    Meet({2, 131});
    ASSERT_NO_FATAL_FAILURE(Open(c.current));
    Press(KEY_A, 120);
    Press(KEY_A, 120);
    ASSERT_NO_FATAL_FAILURE(Close());
    ExpectVars(c.chosen, (u16)CountryOfFloor(c.chosen), 1);
  }
}

// The tower's upper half is copy A on sub BG3: floor 131 (item 0) not met
// is painted out, floor 130 met is not; each character holds four floors.
TEST_F(FloorSelection, UnmetFloorsArePaintedOutOfTheTower) {
  Meet({130});
  ASSERT_NO_FATAL_FAILURE(Open(130));
  const u8 *chars = s_HW_DB_BG_VRAM + 2 * 0x4000;  // sub BG3's characters
  auto strip = [&](u32 floor) {
    const u32 n = floor - 2;
    return chars + 32 + 32 * (n / 4) + 8 * (3 - n % 4);
  };
  for (u32 b = 0; b < 8; b++) {
    EXPECT_EQ(strip(131)[b], 0xFF) << b;
    EXPECT_EQ(strip(130)[b], 0x11) << b;
  }
  EXPECT_EQ(chars[0], 0x11) << "the first character is left alone";
  Return();
  ASSERT_NO_FATAL_FAILURE(Close());
  ExpectVars(0, 0, 0);
}

}  // namespace un_select_test
