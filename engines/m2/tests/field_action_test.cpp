// Field action permissions by zone, tile, movement and partner, the common
// events' table, and the bicycle, dowsing and forest warp events.
#include <cstring>
#include <set>
#include <vector>

#include "m2_test.h"
#include "m2/event_work.h"
#include "m2/field_action.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/ovl.h"
#include "m2/player_save.h"
#include "m2/save_control.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// While a case of this file runs, the zones, the ground, the player's form
// and the lower screen are these.
struct Fakes {
  bool on = false;
  std::set<u32> noCycling, noEscape, notNormal, ship;
  bool tileBlocks = false, water = false, sessionEnding = false, formDone = true, modelReady = true;
  u32 toggles = 0, screen = 0;
  std::vector<u32> screenAsks;
  u32 warpZone = 0, warpOption = 99;
  VEC_Vec warpPos{};
} gF;

} // namespace

extern "C" {
#define WRAP(ret, name, params, args, fake)          \
  ret __real_##name params;                          \
  ret __wrap_##name params {                         \
    if (!gF.on) return __real_##name args;           \
    fake;                                            \
  }
WRAP(BOOL, _ZN3kav25GetZoneFlagsEnableCyclingEj, (u32 z), (z), return !gF.noCycling.count(z))
WRAP(BOOL, _ZN3kav28GetZoneFlagsEnableEscapeRopeEj, (u32 z), (z), return !gF.noEscape.count(z))
WRAP(BOOL, _ZN3kav12IsZoneNormalEj, (u32 z), (z), return !gF.notNormal.count(z))
WRAP(BOOL, _ZN3kav18IsZoneRoyalVelmoraEj, (u32 z), (z), return gF.ship.count(z) != 0)
WRAP(BOOL, _ZN3kav23MapTile_IsBlocksCyclingEj, (u32 t), (t), return gF.tileBlocks)
WRAP(BOOL, _ZN3kav13CreateSurfPosEPNS_8GameDataEPNS_5FieldEP7VEC_Vec, (GameData * g, Field *f, VEC_Vec *v), (g, f, v),
     return gF.water)
WRAP(BOOL, _ZN3kav27Intrude_IsSessionEndPendingEPNS_10GameSystemE, (GameSystem * s), (s), return gF.sessionEnding)
WRAP(void, _ZN3kav19Field_ToggleCyclingEPNS_5FieldE, (Field * f), (f), gF.toggles++)
WRAP(BOOL, _ZN3kav26FieldPlayer_StepFormChangeEPNS_11FieldPlayerE, (FieldPlayer * p), (p), return gF.formDone)
WRAP(BOOL, _ZN3kav26FieldPlayer_WaitModelReadyEPNS_11FieldPlayerE, (FieldPlayer * p), (p), return gF.modelReady)
WRAP(u32, _ZN3kav26FieldSubscreen_GetScreenIDEPNS_14FieldSubscreenE, (FieldSubscreen * s), (s), return gF.screen)
WRAP(void, _ZN3kav24FieldSubscreen_ReqChangeEPNS_14FieldSubscreenEj, (FieldSubscreen * s, u32 m), (s, m),
     gF.screenAsks.push_back(m))
WRAP(GameEvent *, _ZN3kav25EventTessariWarpIn_CreateEPNS_10GameSystemEjPK7VEC_Vecj,
     (GameSystem * s, u32 z, const VEC_Vec *p, u32 o), (s, z, p, o),
     gF.warpZone = z; gF.warpPos = *p; gF.warpOption = o; return nullptr)
}

namespace {

class FieldAction : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gF = Fakes{};
    gF.on = true;
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
    sys_.gameData = gd_;
    sys_.field = field_;
    state_ = GameData_GetPlayerState(gd_);
    Place(20, 0);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    gF.on = false;
    M2Test::TearDown();
  }
  void Place(u16 zone, u32 exState) {
    state_->zoneId = zone;
    state_->exState = exState;
  }
  void Pair(bool on) {
    on ? (void)EventWork_FlagSet(GameData_GetEventWork(gd_), PAIR_FLAG)
       : (void)EventWork_FlagReset(GameData_GetEventWork(gd_), PAIR_FLAG);
  }
  s32 Check(u32 action) { return CheckFieldActionBlocked(action, &sys_, field_); }
  // Runs the event's step until it ends; the number of steps, or 0 past 100.
  static u32 Run(GameEvent *e) {
    for (u32 n = 1; n <= 100; n++)
      if (e->callback(e, &e->seq, e->work)) return n;
    return 0;
  }
  GameData *gd_ = nullptr;
  GameSystem sys_{};
  Field *field_ = (Field *)&sys_;  // present; only the fakes read it
  PlayerState *state_ = nullptr;
};

TEST_F(FieldAction, TheBicycleOnAndOff) {
  const struct {
    u32 exState;
    bool zoneAllows, tileBlocks, pair;
    s32 result;
  } cases[] = {
      {0, true, false, false, 0},  {0, true, false, true, 1},  {0, false, false, false, -1},
      {0, true, true, false, -1},  {2, true, false, false, -1},  // surfing: no getting on
      {3, true, false, false, -1},                              // diving
      {1, false, false, true, 0},  // getting off where the zone has no cycling
      {1, true, true, false, -1},  // not on ground that stops the bicycle
  };
  for (const auto &c : cases) {
    Place(20, c.exState);
    gF.noCycling = c.zoneAllows ? std::set<u32>{} : std::set<u32>{20};
    gF.tileBlocks = c.tileBlocks;
    Pair(c.pair);
    EXPECT_EQ(Check(0), c.result) << c.exState << c.zoneAllows << c.tileBlocks << c.pair;
  }
}

TEST_F(FieldAction, ZoneRulesOfTheOtherActions) {
  gF.notNormal = {30};
  gF.noEscape = {21};
  gF.ship = {22};
  const struct {
    u16 zone;
    bool water, pair;
    s32 expect[12];
  } cases[] = {
      {20, true, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {20, true, true, {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}},
      {20, false, false, {0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0}},
      {21, true, false, {0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {22, true, false, {0, 0, 0, 0, 0, 0, -1, 0, 0, -1, -1, -1}},
      {30, true, true, {1, 0, 0, -1, -1, -1, -1, 0, 0, -1, -1, -1}},
  };
  for (const auto &c : cases) {
    Place(c.zone, 0);
    gF.water = c.water;
    Pair(c.pair);
    PlayerActionPerms perms;
    std::memset(&perms, 0x55, sizeof perms);
    PlayerActionPerms_Create(&perms, &sys_, field_);
    for (u32 a = 0; a < 12; a++) {
      EXPECT_EQ(Check(a), c.expect[a]) << c.zone << " action " << a;
      EXPECT_EQ((s8)PlayerActionPerms_IsActionBlocked(&perms, a), c.expect[a]) << c.zone << " action " << a;
    }
    EXPECT_EQ(perms.exState, 0u);
    EXPECT_EQ(perms.pair, c.pair ? 1 : 0);
    for (u8 b : perms.reserved) EXPECT_EQ(b, 0);
  }
  EXPECT_EQ(Check(12), 0);
}

TEST_F(FieldAction, TheBicycleWaitsForAClosingSessionOnlyThirtyFrames) {
  gF.sessionEnding = true;
  GameEvent *e = CallFieldCommonEventFunc(0, &sys_, field_);
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 29; i++) EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  EXPECT_EQ(gF.toggles, 0u);
  gF.formDone = false;
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  EXPECT_EQ(gF.toggles, 1u);
  gF.formDone = true;
  gF.modelReady = false;
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  EXPECT_FALSE(e->callback(e, &e->seq, e->work));
  gF.modelReady = true;
  EXPECT_TRUE(e->callback(e, &e->seq, e->work));
  EXPECT_EQ(gF.toggles, 1u);

  // Without a closing session: switched in the first frame, done in the second.
  gF = Fakes{};
  gF.on = true;
  e = CallFieldCommonEventFunc(0, &sys_, field_);
  EXPECT_EQ(Run(e), 2u);
  EXPECT_EQ(gF.toggles, 1u);
}

TEST_F(FieldAction, DowsingTogglesTheLowerScreenAndTheForestWarpHasItsPlace) {
  for (u32 screen : {0u, 4u, 6u}) {
    gF.screen = screen;
    gF.screenAsks.clear();
    EXPECT_EQ(Run(CallFieldCommonEventFunc(5, &sys_, field_)), 1u);
    EXPECT_EQ(gF.screenAsks, std::vector<u32>{screen == 6 ? 0u : 6u}) << screen;
  }
  EXPECT_EQ(CallFieldCommonEventFunc(1, &sys_, field_), nullptr);
  EXPECT_EQ(gF.warpZone, 279u);
  EXPECT_EQ(gF.warpPos.x, 0x200000);
  EXPECT_EQ(gF.warpPos.y, 0x20);
  EXPECT_EQ(gF.warpPos.z, 0x1E8000);
  EXPECT_EQ(gF.warpOption, 0u);
  EXPECT_EQ(CallFieldCommonEventFunc(6, &sys_, field_), nullptr);
}

} // namespace
