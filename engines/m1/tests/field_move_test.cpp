// The field moves: their checks against the menu's snapshot, the snapshot
// and the field actions on the continued field, and the events they start.
#include "m1/field_move.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "host/asset.h"
#include "m1/event_work.h"
#include "m1/field_3d_cutin.h"
#include "m1/field_actor.h"
#include "m1/field_camera.h"
#include "m1/field_move_event.h"
#include "m1/field_player.h"
#include "m1/field_status.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/key_cursor.h"
#include "m1/script_work.h"
#include "m1/zone_data.h"

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;  // every sound effect played
}

namespace m1_field_event_run_test {
extern std::function<void(GameEvent *)> gScriptEventMade;
}

namespace m1_field_move_test {

class FieldMoveChecks : public m1test::M1Test {};

// Each move but surf answers 0 exactly when its own bit is set; surf
// refuses a surfing player with 4 and a diving one with 1; an index past
// the table has no check and no event.
TEST_F(FieldMoveChecks, EachMoveNeedsItsOwnBit) {
  FieldMoveContext c{};
  c.zoneId = m1kit::kZoneA;
  for (u32 move = 0; move < FIELD_MOVE_COUNT; move++) {
    SCOPED_TRACE(move);
    c.flags = (u16)(1u << move);
    EXPECT_EQ(CheckAllowHidenEvent(move, &c), (u32)FIELD_MOVE_OK);
    c.flags = (u16) ~(1u << move);
    EXPECT_EQ(CheckAllowHidenEvent(move, &c), (u32)FIELD_MOVE_NOT_HERE);
  }
  c.flags = 0xFFFF;
  // {extra state, surf's answer}
  const u32 surf[][2] = {{0, 0}, {1, 0}, {2, 4}, {3, 1}};
  for (const auto &s : surf) {
    c.exState = (s32)s[0];
    EXPECT_EQ(CheckAllowHidenEvent(FIELD_MOVE_SURF, &c), s[1]) << s[0];
  }
  EXPECT_EQ(CheckAllowHidenEvent(FIELD_MOVE_COUNT, &c), (u32)FIELD_MOVE_NOT_HERE);
  EXPECT_EQ(GetHidenEventCheckFunc(&c, FIELD_MOVE_COUNT), nullptr);
  FieldMoveUse use{};
  EXPECT_EQ(CreateHidenEvent(FIELD_MOVE_COUNT, &use, &c), nullptr);
  // Inside the ruins only strength and flash make other events.
  FieldMoveContext ruins = c;
  ruins.zoneId = 250;
  ASSERT_TRUE(IsZoneOskvarRuinsInside(ruins.zoneId));
  for (u32 move = 0; move < FIELD_MOVE_COUNT; move++) {
    const bool differs = GetHidenEventCtorFunc(&c, move) != GetHidenEventCtorFunc(&ruins, move);
    EXPECT_EQ(differs, move == FIELD_MOVE_STRENGTH || move == FIELD_MOVE_FLASH) << move;
    EXPECT_EQ(GetHidenEventCheckFunc(&c, move), GetHidenEventCheckFunc(&ruins, move)) << move;
  }
}

// The kit's flash rock at (10, 20), half widths 3 and 2: strictly inside,
// and never once its flag is set.
TEST_F(FieldMoveChecks, TheRuinsRockAreaIsStrictAndEndsWithItsFlag) {
  EventWork ew{};
  const u16 *area = SunkvaultRuins_GetFlashRockRadius();
  // {x, z, inside}
  const s32 cases[][3] = {{10, 20, 1}, {12, 21, 1}, {8, 19, 1}, {13, 20, 0}, {7, 20, 0}, {10, 22, 0}, {10, 18, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(SunkvaultRuins_IsInRockRadius(area, &ew, 275, c[0], c[1]), c[2]) << c[0] << "," << c[1];
  EventWork_FlagSet(&ew, 275);
  EXPECT_FALSE(SunkvaultRuins_IsInRockRadius(area, &ew, 275, 10, 20));
  EXPECT_EQ(SunkvaultRuins_GetStrengthRockRadius()[0], m1kit::kKitRuinsStrengthRock[0]);
}

class FieldMoves : public m1test::FieldRunTest {};

// Facing zone A's water from the saved tile: surf, sweet scent and chatter,
// fly and teleport or dig as the zone header allows, flash only while the
// zone is dark; nothing at all while the season sync is asked for. The
// actions: 1, 2, 7 and 8 always, 4 in a normal zone, 3 with the escape
// rope, and no surf action, the water being no surfable class.
TEST_F(FieldMoves, TheSnapshotAndTheActionsFollowTheField) {
  RunMainFrames(
      m1test::SavedGame(),
      [](Field *field) {
        GSYS *gsys = Field_GetGameSystem(field);
        GameData *gd = GSYS_GetGameData(gsys);
        const u32 zone = Field_GetPlayerStateZoneID(field);
        ASSERT_TRUE(IsZoneNormal(zone));
        FieldMoveContext c;
        CalcPlayerActionPossibilities(field, &c);
        EXPECT_EQ(c.zoneId, zone);
        EXPECT_EQ(c.exState, 0);
        EXPECT_EQ(c.field, field);
        u32 want = 1u << FIELD_MOVE_SURF | 1u << FIELD_MOVE_SWEET_SCENT | 1u << FIELD_MOVE_CHATTER;
        if (GetZoneFlagsEnableFlyFrom(zone)) want |= 1u << FIELD_MOVE_FLY | 1u << FIELD_MOVE_TELEPORT;
        if (GetZoneFlagsEnableEscapeRope(zone)) want |= 1u << FIELD_MOVE_DIG;
        FieldStatus *status = GameData_GetFieldStatus(gd);
        const u16 perms = FieldStatus_GetFlashPerms(status);
        // {flash permission word, flash possible}
        const u32 flash[][2] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
        for (const auto &f : flash) {
          FieldStatus_SetFlashPerms(status, (u16)f[0]);
          CalcPlayerActionPossibilities(field, &c);
          EXPECT_EQ(c.flags, want | (f[1] << FIELD_MOVE_FLASH)) << f[0];
        }
        FieldStatus_SetFlashPerms(status, perms);
        GameData_SetForceSeasonSync(gd, 1);
        CalcPlayerActionPossibilities(field, &c);
        EXPECT_EQ(c.flags, 0u) << "the season sync asked for";
        GameData_SetForceSeasonSync(gd, 0);

        PlayerActionPerms perm;
        PlayerActionPerms_Create(&perm, gsys, field);
        for (u32 a : {1u, 2u, 4u, 7u, 8u}) EXPECT_TRUE(PlayerActionPerms_IsActionBlocked(&perm, a)) << a;
        EXPECT_EQ(PlayerActionPerms_IsActionBlocked(&perm, 3), GetZoneFlagsEnableEscapeRope(zone)) << "escape rope";
        EXPECT_FALSE(PlayerActionPerms_IsActionBlocked(&perm, 5)) << "no surfable water ahead";
        EXPECT_EQ(PlayerActionPerms_IsActionBlocked(&perm, 6), !IsZoneRoyalVelmora(zone));
        EXPECT_EQ(perm.exState, 0u);
        EXPECT_TRUE(CheckFieldActionBlocked(FIELD_ACTION_COUNT, gsys, field)) << "no check: allowed";
      },
      nullptr, nullptr, 1);
  RestoreMachine();
}

// Cut, surf, waterfall, strength and diving become their script on their
// first frame with the creature's slot in work value 0x8000.
TEST_F(FieldMoves, ScriptMovesBecomeTheirScriptWithTheSlot) {
  // {move, script}
  const u32 cases[][2] = {{FIELD_MOVE_CUT, 10005},
                          {FIELD_MOVE_SURF, 10003},
                          {FIELD_MOVE_WATERFALL, 10007},
                          {FIELD_MOVE_STRENGTH, 10001},
                          {FIELD_MOVE_DIVING, 10012}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c[0]);
    GameEvent *made = nullptr;
    std::vector<u32> seen;
    m1_field_event_run_test::gScriptEventMade = [&](GameEvent *e) { made = e; };
    ContinueIntoTheField(
        [&](GSYS *gsys) {
          Field *field = (Field *)GSYS_GetField(gsys);
          FieldMoveContext context;
          CalcPlayerActionPossibilities(field, &context);
          FieldMoveUse use;
          HiddenEventArgs_Set(&use, 2, (u16)c[0], 0);
          GSYS_SetNowEvent(gsys, CreateHidenEvent(c[0], &use, &context));
        },
        0,
        [&] {
          if (!made) return false;
          const ScriptWork *w = EventScriptCall_GetWork(made);
          seen = {w->scriptId, w->params[0], w->params[1], w->params[2], w->params[3]};
          return true;
        });
    m1_field_event_run_test::gScriptEventMade = nullptr;
    EXPECT_EQ(seen, (std::vector<u32>{c[1], 2, 0, 0, 0}));
    RestoreMachine();
  }
}

// Flash in the dark zone runs its script, then lights the zone once: the
// mark of its use, the permission word's dark bit swapped for the lit one,
// the mask opened; a second flash runs its script and lights nothing.
TEST_F(FieldMoves, FlashLightsTheDarkZoneOnce) {
  std::vector<u32> perms, used, scripts;
  int round = 0;
  GSYS *system = nullptr;
  m1_field_event_run_test::gScriptEventMade = [&](GameEvent *e) {
    scripts.push_back(EventScriptCall_GetWork(e)->scriptId);
  };
  const auto start = [&] {
    Field *field = (Field *)GSYS_GetField(system);
    FieldMoveContext context;
    CalcPlayerActionPossibilities(field, &context);
    FieldMoveUse use;
    HiddenEventArgs_Set(&use, 0, FIELD_MOVE_FLASH, 0);
    GSYS_SetNowEvent(system, CreateHidenEvent(FIELD_MOVE_FLASH, &use, &context));
  };
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        system = gsys;
        FieldStatus_SetFlashPerms(GameData_GetFieldStatus(GSYS_GetGameData(gsys)), 1);
        start();
      },
      0,
      [&] {
        if (!system || GSYS_GetNowEvent(system)) return false;
        FieldStatus *status = GameData_GetFieldStatus(GSYS_GetGameData(system));
        perms.push_back(FieldStatus_GetFlashPerms(status));
        used.push_back(FieldStatus_CheckFlashUsed(status));
        if (++round == 2) return true;
        start();
        return false;
      });
  m1_field_event_run_test::gScriptEventMade = nullptr;
  EXPECT_EQ(scripts, (std::vector<u32>{10008, 10008}));
  EXPECT_EQ(perms, (std::vector<u32>{2, 2}));
  EXPECT_EQ(used, (std::vector<u32>{1, 1}));
  RestoreMachine();
}

}  // namespace m1_field_move_test

namespace m1_field_move_test {

// Fly to zone B with no room on heap 21 for either cut-in: the swing, the
// fade out and the map change, then the player shown facing down in a fade,
// the camera bound to him again with its boundary on.
TEST_F(FieldMoves, FlyLandsInTheDestinationWithoutTheCutIns) {
  u32 size = 0;
  u32 *need = (u32 *)PORT_AssetTestFind("KXAO", "field_effect_cutin_FIELD_EFFECT_HEAP_SIZE", &size);
  ASSERT_TRUE(need && size == 4 * FLD3DCI_TYPES);
  for (u32 type : {FLY_CUTIN_MALE_OUT, FLY_CUTIN_MALE_IN, FLY_CUTIN_FEMALE_OUT, FLY_CUTIN_FEMALE_IN})
    need[type] = 0xFFFFFFFF;
  bool cutins = false;
  GSYS *system = nullptr;
  bool done = false, hiddenOnTheWay = false;
  u32 zone = 0;
  s32 facing = -1;
  bool shown = false, bound = false;
  ContinueIntoTheField(
      [&](GSYS *gsys) {
        system = gsys;
        Field *field = (Field *)GSYS_GetField(gsys);
        FieldMoveContext context;
        CalcPlayerActionPossibilities(field, &context);
        FieldMoveUse use;
        HiddenEventArgs_Set(&use, 0, FIELD_MOVE_FLY, m1kit::kZoneB);
        GSYS_SetNowEvent(gsys, CreateHidenEvent(FIELD_MOVE_FLY, &use, &context));
      },
      0,
      [&] {
        if (!system || done) return done;
        Field *field = (Field *)GSYS_GetField(system);
        if (!field || !Field_GetPlayer(field)) return false;
        FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
        if (GameEvent *now = GSYS_GetNowEvent(system)) {
          hiddenOnTheWay = hiddenOnTheWay || IsActorHidden(a);
          cutins = cutins || now->callback == EventFieldEffect_Callback;
          return false;
        }
        if (!Field_CheckMapLoadFinished(field)) return false;
        zone = Field_GetPlayerStateZoneID(field);
        facing = FieldPlayer_GetFaceDir(Field_GetPlayer(field));
        shown = !IsActorHidden(a);
        bound = FieldCamera_GetBind(Field_GetCameraSystem(field)) != nullptr;
        return done = true;
      });
  RestoreMachine();
  ASSERT_TRUE(done);
  EXPECT_FALSE(cutins);
  EXPECT_TRUE(hiddenOnTheWay);
  EXPECT_EQ(zone, m1kit::kZoneB);
  EXPECT_EQ(facing, 1);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(bound);
}

}  // namespace m1_field_move_test

namespace m1_field_move_test {

// Diving in: the sink task starts, the splash comes on the 8th frame after
// and the map change follows once it has played, the player diving;
// surfacing: the splash at once, the player surfing, the map change on the
// 24th frame. Counted in the event's own frames (it runs every other pass).
TEST_F(FieldMoves, DivingWaitsItsFramesBeforeTheMapChange) {
  // {diving in, runs of state 1 (in) or 2 (out) before the next state}
  const u32 cases[][2] = {{1, 8}, {0, 24}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c[0]);
    GameEvent *dive = nullptr;
    GSYS *system = nullptr;
    const int waiting = c[0] ? 1 : 2;
    int waitRuns = 0, last = -1;
    u32 exState = 99;
    m1_print_stream_test::g_sounds.clear();
    ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          Field *field = (Field *)GSYS_GetField(gsys);
          dive = c[0] ? EventDiveIn_Create(gsys, field) : CreateDiveOutEvent(gsys, field, FALSE);
          GSYS_SetNowEvent(gsys, dive);
        },
        0,
        [&] {
          if (!system) return false;
          if (GSYS_GetNowEvent(system) != dive) {
            // The map change chained under it runs now.
            if (last >= 0) exState = FieldPlayerState_GetExState(GSYS_GetPlayerState(system));
            return last >= 0;
          }
          const int state = *GameEvent_GetStatePtr(dive);
          if (state == waiting && last == waiting) waitRuns++;
          last = state;
          return false;
        });
    const auto &s = m1_print_stream_test::g_sounds;
    const long splashes = std::count(s.begin(), s.end(), (u32)DIVE_SPLASH_SE);
    RestoreMachine();
    EXPECT_EQ(splashes, 1);
    EXPECT_EQ((u32)waitRuns / 2, c[1] - 1) << waitRuns;
    EXPECT_EQ(exState, c[0] ? 3u : 2u) << "diving, or surfing on the way up";
  }
}

}  // namespace m1_field_move_test

namespace m1_field_move_test {

// The manual over the field: the field closes once for it and comes back,
// and the script variable reads 1 exactly when the manual's result word is
// nonzero.
TEST_F(FieldMoves, TheManualRunsOverTheFieldAndStoresWhetherItWasRead) {
  const struct { u32 manual; u16 stored; } kCases[] = {{1, 1}, {0, 0}, {7, 1}};
  bool first = true;
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.manual);
    if (!first) RestoreMachine();  // which also puts the stand-in's result back
    first = false;
    PortManual_result = c.manual;
    GSYS *system = nullptr;
    u16 variable = 0xBEEF;
    bool closed = false, done = false;
    ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          GSYS_SetNowEvent(gsys, EventGameManual_Create(gsys, &variable));
        },
        0, [&] {
          if (!system || done) return done;
          Field *field = (Field *)GSYS_GetField(system);
          closed = closed || !field;
          return done = closed && field && Field_CheckMapLoadFinished(field) && !GSYS_GetNowEvent(system);
        });
    EXPECT_TRUE(done);
    EXPECT_TRUE(closed) << "the field closed for the manual";
    EXPECT_EQ(variable, c.stored);
  }
  RestoreMachine();
}

}  // namespace m1_field_move_test
