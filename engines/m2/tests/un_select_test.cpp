// The tower's floor selection opened from the field by the lift's event,
// driven by keys: the floor confirmed, or the cancel, reaches the script's
// three variables; unmet floors are painted out of the tower and can't be
// chosen. Opened by the lift's script command: the visitors' marks beside
// the tower and on their rows.
#include <algorithm>
#include <cstring>
#include <set>
#include <filesystem>
#include <vector>

#include "kit_field_process.h"
#include "scrcmd_fix.h"

#include "gx/gx_hw.h"
#include "host/ovl.h"

#include "m2/brightness.h"
#include "m2/fade.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/vm.h"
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

// ---------------------------------------------------------------- visitors and row marks

BOOL FloorCommandHolderEnds(GameEvent *, int *, void *) { return TRUE; }

// The y of every shown sprite at this x in a screen's OAM, as the frame's
// vertical blank leaves it (hidden ones are parked at 192).
std::multiset<s32> Ys(const u8 *oam, s32 x) {
  std::multiset<s32> out;
  for (u32 i = 0; i < 128; i++) {
    u16 a0, a1;
    std::memcpy(&a0, oam + i * 8, 2);
    std::memcpy(&a1, oam + i * 8 + 2, 2);
    const s32 sx = (s32)((u32)a1 << 23) >> 23, sy = a0 & 0xFF;
    if ((a0 & 0x300) == 0x200 || sy == 192 || sx != x) continue;
    out.insert(sy);
  }
  return out;
}

class FloorSelectionByCommand : public FloorSelection {
 protected:
  void TearDown() override {
    if (vm_) m2test::FreeCommandRun(work_, env_, vm_);
    FloorSelection::TearDown();
  }
  void Visitors(std::initializer_list<u32> countries) {
    RuderEdazuSurvey *s = getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(GSYS_GetGameData(&sys_)));
    for (u32 c : countries) {
      RuderEdazuVisitor v{};
      v.info.country = (u8)c;
      RuderEdazuSurvey_AddVisitor(s, &v, FALSE);
    }
  }
  // The lift's script command on the floor the player is on, its three
  // variables 0x8000-0x8002.
  void OpenByCommand(u8 floor) {
    Field *field = Enter();
    ASSERT_NE(field, nullptr);
    Leave(field);
    GameEvent *holder = GameEvent_Create(&sys_, nullptr, FloorCommandHolderEnds, sizeof(EventScriptCallWork));
    std::memset(GameEvent_GetData(holder), 0, sizeof(EventScriptCallWork));
    m2test::CreateCommandRun(&sys_, holder, &work_, &env_, &vm_);
    ASSERT_EQ(m2test::RunCommand(vm_, env_, code_, Scrcmd_RuderEdazu_RuderEdazuCallFloorSelect,
                                 {floor, 0x8000, 0x8001, 0x8002}),
              SCRCMD_WAIT);
    int frames = 0;
    while (!PortOvl_IsLoaded(kOverlay) && frames++ < 300) Tick();
    ASSERT_TRUE(PortOvl_IsLoaded(kOverlay)) << "the selection never opened";
    for (int i = 0; i < 60; i++) Tick();
  }
  u16 Var(u16 id) { return *ScriptWork_GetWkAddr(work_, GSYS_GetGameData(&sys_), id); }
  // The sprites' x less their cells' 8: visitor markers, row marks, the window marker.
  static constexpr s32 kMarkerX = 32, kRowMarkX = 234, kWindowX = 0;
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
};

// Opened by the lift's script command on floor 100: the visitors' markers
// stand beside the tower two pixels a floor, a visitor from a country not
// in the list has none; the rows of the visitors' floors carry a mark on the
// screen that shows them. A scroll carries the marks with the rows; L and R
// redraw the list and place the marks anew; the cancel reaches the script's
// variables.
TEST_F(FloorSelectionByCommand, VisitorsMarkTheTowerAndTheirRowsOnBothScreens) {
  Visitors({CountryOfFloor(100), CountryOfFloor(99), CountryOfFloor(101), 1, 200, CountryOfFloor(131),
            CountryOfFloor(3)});
  Meet({100});
  ASSERT_NO_FATAL_FAILURE(OpenByCommand(100));
  // The markers count down both screens as one column, two pixels a floor
  // from 92 (less the cells' 8): items 0, 30, 31 and 32 on the upper screen,
  // item 128 on the lower; countries 1 and 200 are not in the list.
  EXPECT_EQ(Ys(s_HW_DB_OAM, kMarkerX), (std::multiset<s32>{92 - 8, 152 - 8, 154 - 8, 156 - 8}));
  EXPECT_EQ(Ys(s_HW_OAM, kMarkerX), (std::multiset<s32>{348 - 192 - 8}));
  EXPECT_EQ(Ys(s_HW_DB_OAM, kWindowX), (std::multiset<s32>{154 - 8})) << "the window marker at the list's top item, 31";
  // The lower page starts with item 31 at row y 0, item 32 at 40; the upper
  // screen ends with item 30 at 152. Each mark stands at its row's y + 20.
  EXPECT_EQ(Ys(s_HW_OAM, kRowMarkX), (std::multiset<s32>{12, 52}));
  EXPECT_EQ(Ys(s_HW_DB_OAM, kRowMarkX), (std::multiset<s32>{164}));
  // Down to the page's last row, then one more: the list scrolls a row.
  for (int i = 0; i < 4; i++) Press(KEY_DOWN, 60);
  EXPECT_EQ(Ys(s_HW_OAM, kRowMarkX), (std::multiset<s32>{12})) << "item 32 at the top";
  EXPECT_EQ(Ys(s_HW_DB_OAM, kRowMarkX), (std::multiset<s32>{124, 164})) << "items 30 and 31 above";
  EXPECT_EQ(Ys(s_HW_DB_OAM, kWindowX), (std::multiset<s32>{156 - 8})) << "its top item now 32";
  // R: the last page, items 126-129, floor 3 on its third row; no visitor above.
  Press(KEY_R, 40);
  EXPECT_EQ(Ys(s_HW_OAM, kRowMarkX), (std::multiset<s32>{92}));
  EXPECT_TRUE(Ys(s_HW_DB_OAM, kRowMarkX).empty());
  EXPECT_TRUE(Ys(s_HW_DB_OAM, kWindowX).empty());
  EXPECT_EQ(Ys(s_HW_OAM, kWindowX).count(92 + 2 * 126 - 192 - 8), 1u) << "the window marker beside item 126, below";
  // L: the first page, floor 131 on its first row.
  Press(KEY_L, 40);
  EXPECT_EQ(Ys(s_HW_OAM, kRowMarkX), (std::multiset<s32>{12}));
  EXPECT_TRUE(Ys(s_HW_DB_OAM, kRowMarkX).empty());
  Return();
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(Var(0x8000), 0);
  EXPECT_EQ(Var(0x8001), 0);
  EXPECT_EQ(Var(0x8002), 0);
}

// A floor confirmed through the command: floor, country and the decision.
TEST_F(FloorSelectionByCommand, AConfirmedFloorReachesTheCommandsVariables) {
  Meet({99});
  ASSERT_NO_FATAL_FAILURE(OpenByCommand(100));
  Press(KEY_DOWN);
  Press(KEY_A, 120);
  Press(KEY_A, 120);
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(Var(0x8000), 99);
  EXPECT_EQ(Var(0x8001), CountryOfFloor(99));
  EXPECT_EQ(Var(0x8002), 1);
}

}  // namespace un_select_test
