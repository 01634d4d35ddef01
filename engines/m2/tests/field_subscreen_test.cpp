// The field's lower screen on the kit's zone: the mode choice (forced by the
// zone, the hub's settings or a festival mission, the hub's power request),
// a change behind the lower screen's wipe, the change at once, the mode
// remembered across map loads and the field menu's mode with its layer and
// information bar.
#include <string>

#include "subscreen_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/field_subscreen.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/info_win.h"
#include "m2/link_festival.h"
#include "m2/wipe.h"
#include "m2/zone_data.h"

namespace field_subscreen_test {

using namespace QZ_NS;

// The first zone number a predicate holds for (the edition's mapping decides).
u16 ZoneWhere(BOOL (*holds)(u32)) {
  for (u32 z = 0; z < 1000; z++)
    if (holds(z)) return (u16)z;
  return 0xFFFF;
}

BOOL Plain(u32 z) {
  return !IsZoneRoyalVelmora(z) && !IsZoneLEQ76(z) && !IsZoneTessariHub(z) && !GetZoneIsTessariAny(z);
}

class LowerScreen : public m2test::SubscreenFieldTest {
 protected:
  void SetZone(u16 zone) { field_->zoneState.zone = zone; }
  // Frames, as the main loop runs them with the wipes, until the change ends;
  // the change states seen on the way, each once.
  std::string RunChange() {
    std::string seen;
    for (int i = 0; i < 200 && !FieldSubscreen_IsReady(sub_); i++) {
      const char state = (char)('0' + sub_->changeState);
      if (seen.empty() || seen.back() != state) seen += state;
      EXPECT_EQ(FieldSubscreen_CheckGameEvents(sub_, TRUE), nullptr);
      EXPECT_FALSE(Frame(0));
      QJL_WipeMain();
    }
    return seen;
  }
};

TEST_F(LowerScreen, TheModeChoiceFollowsTheZoneTheHubsSettingsAndTheMission) {
  ASSERT_NE(ZoneWhere(IsZoneLEQ76), 0xFFFF);
  struct Case {
    const char *what;
    BOOL (*zone)(u32);
    bool settingsOn, mission;
    u32 request;
    bool hubOn;
    u32 wanted, mode, requestAfter;
  } cases[] = {
      {"nothing forced", Plain, true, false, 0, true, 0, 0, 0},
      {"a mode asked for", Plain, true, false, 0, true, 6, 6, 0},
      {"the pleasure boat", IsZoneRoyalVelmora, true, false, 0, true, 0, 5, 0},
      {"zones 75 and 76", IsZoneLEQ76, true, false, 0, true, 0, 5, 0},
      {"the forest hub", IsZoneTessariHub, true, false, 0, true, 0, 5, 0},
      {"the linked forest", GetZoneIsTessariAny, true, false, 0, true, 0, 5, 0},
      {"the hub switched off", Plain, false, false, 0, true, 0, 5, 0},
      {"a mission", Plain, true, true, 0, true, 0, 10, 0},
      {"the zone before the mission", IsZoneLEQ76, true, true, 0, true, 0, 5, 0},
      {"mode 4 while forced", Plain, true, true, 0, true, 4, 10, 0},
      {"mode 4 while forced off", Plain, false, false, 0, true, 4, 5, 0},
      {"another mode while forced", Plain, false, false, 0, true, 7, 7, 0},
      {"mode 4, nothing forced", Plain, true, false, 0, true, 4, 4, 0},
      {"power request, hub on", Plain, true, false, 1, true, 0, 4, 1},
      {"power request, hub off", Plain, true, false, 1, false, 0, 0, 0},
      {"another request", Plain, true, false, 2, true, 0, 0, 2},
  };
  GameData *gd = GSYS_GetGameData(&sys_);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetZone(ZoneWhere(c.zone));
    HaloxSettings_SetOn(HaloxSettings_GetFromGameData(gd), c.settingsOn);
    SetMission(c.mission);
    GameData_SetHaloxPowerRequest(gd, c.request);
    GSYS_SetHaloxOn(&sys_, c.hubOn);
    EXPECT_EQ(FieldSubscreen_GetIDForChange(sub_, c.wanted), c.mode);
    EXPECT_EQ(GameData_GetHaloxPowerRequest(gd), c.requestAfter);
  }
}

TEST_F(LowerScreen, AChangeWipesTheLowerScreenOutThenInAndShowsTheMenuMode) {
  ASSERT_EQ(FieldSubscreen_GetScreenID(sub_), 0u);
  EXPECT_EQ(sInfoWin, nullptr) << "no menu before the change";
  FieldSubscreen_ReqChange(sub_, SUBSCREEN_MENU);
  EXPECT_FALSE(FieldSubscreen_IsReady(sub_));
  const std::string seen = RunChange();
  // Out (1, then 2 while the wipe runs), in (4, then 5 while it runs).
  EXPECT_EQ(seen, "1245");
  EXPECT_EQ(FieldSubscreen_GetScreenID(sub_), SUBSCREEN_MENU);
  // The menu's layer 4 and the information bar on it.
  EXPECT_NE(QJL_BGSysIsScrHeapExists(SUBSCREEN_MENU_LAYER), nullptr);
  EXPECT_NE(sInfoWin, nullptr);

  FieldSubscreen_ReqChange(sub_, 0);
  RunChange();
  EXPECT_EQ(FieldSubscreen_GetScreenID(sub_), 0u);
  EXPECT_EQ(sInfoWin, nullptr);
  // The menu's layer gave way to the hub's own.
  EXPECT_NE(FieldSubscreen_GetHalox(sub_), nullptr);
}

TEST_F(LowerScreen, AChangeAtOnceAndTheHubsPowerOnEndInTheirModes) {
  FieldSubscreen_ChangeImm(sub_, 6);
  EXPECT_EQ(FieldSubscreen_GetScreenID(sub_), 6u);
  EXPECT_TRUE(FieldSubscreen_IsReady(sub_));
  EXPECT_EQ(FieldSubscreen_GetHalox(sub_), nullptr);

  // The hub with its power-on goes on as mode 0; with its wireless off it
  // plays no flash and calls back at once.
  GSYS_SetHaloxOn(&sys_, FALSE);
  static int calls;
  calls = 0;
  FieldSubscreen_ReqChangeEx(sub_, SUBSCREEN_HUB_POWER_ON, [](void *) { calls++; }, nullptr);
  RunChange();
  EXPECT_EQ(FieldSubscreen_GetScreenID(sub_), 0u);
  EXPECT_EQ(sub_->nextMode, 0u);
  EXPECT_EQ(calls, 1);

  // Mode 4 while the hub is switched off in its settings.
  HaloxSettings_SetOn(HaloxSettings_GetFromGameData(GSYS_GetGameData(&sys_)), FALSE);
  FieldSubscreen_ChangeImm(sub_, SUBSCREEN_BEACON_VIEW);
  EXPECT_EQ(FieldSubscreen_GetScreenID(sub_), SUBSCREEN_NO_GEAR_FORCED);
}

TEST_F(LowerScreen, TheModeIsRememberedAcrossMapLoads) {
  struct Case {
    u32 saved;
    bool missionAtFree;
    u32 shown, remembered;
    bool line;
  } cases[] = {
      {7, false, 7, 7, false},   {12, false, 12, 12, false}, {13, false, 0, 0, true},
      {255, false, 0, 0, true},  {10, true, 10, 10, false},  {10, false, 10, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.saved);
    testing::internal::CaptureStderr();
    FieldSubscreen *s = FieldSubscreen_Create(kFieldHeap, field_, c.saved);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("lower-screen mode") != std::string::npos, c.line) << err;
    EXPECT_EQ(FieldSubscreen_GetScreenID(s), c.shown);
    SetMission(c.missionAtFree);
    EXPECT_EQ(FieldSubscreen_Free(s), c.remembered);
    SetMission(false);
  }
}

TEST_F(LowerScreen, TheReturnModeAndNoControllerAtAll) {
  EXPECT_EQ(FieldSubscreen_GetReturnSubscreen(sub_), 0u);
  FieldSubscreen_SaveReturnSubscreen(sub_, 4);
  EXPECT_EQ(FieldSubscreen_GetReturnSubscreen(sub_), 4u);
  FieldSubscreen_ResetReturnSubscreen(sub_);
  EXPECT_EQ(FieldSubscreen_GetReturnSubscreen(sub_), 0u);
  // Outside mode 1 there is no menu to ask.
  EXPECT_EQ(FieldSubscreen_GetMenuSelectedButton(sub_), 0);

  FieldSubscreen_Update(nullptr);
  FieldSubscreen_UpdateAltFrame(nullptr);
  FieldSubscreen_ReqChange(nullptr, 1);
  FieldSubscreen_ChangeImm(nullptr, 1);
  FieldSubscreen_SaveReturnSubscreen(nullptr, 3);
  EXPECT_TRUE(FieldSubscreen_IsReady(nullptr));
  EXPECT_EQ(FieldSubscreen_GetReturnSubscreen(nullptr), 0u);
  EXPECT_EQ(FieldSubscreen_CheckGameEvents(nullptr, TRUE), nullptr);
  EXPECT_EQ(FieldSubscreen_Free(nullptr), 0u);
}

} // namespace field_subscreen_test
