// The roaming creatures on the continued game's encounter save: made and
// placed on their route, their moves and hiding, what a battle leaves of
// them, their return after the game is cleared and the zone's storm.
#include <set>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1/btl_setup.h"
#include "m1/day_care.h"
#include "m1/encount.h"
#include "m1/field_encount.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/main.h"
#include "m1/save_control.h"
#include "m1/vsk.h"
#include "m1/weather.h"

using namespace QZ_NS;

namespace m1_encount_test {

class Roaming : public m1test::FieldRunTest {
 protected:
  // Runs `check` once on the continued field with its game data and
  // encounter save.
  static void OnGame(const std::function<void(GameData *, void *)> &check) {
    RunMainFrames(
        m1test::SavedGame(),
        [&](Field *field) {
          GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
          check(gd, SaveControl_GetEncountSave(GameData_GetSaveControl(gd)));
        },
        nullptr, nullptr, 1);
  }
  static u32 Param(void *save, u32 slot, u32 id) {
    return EncountSave_GetRoamingVskParam(EncountSave_GetRoamingVsk(save, slot), id);
  }
  static u32 Index(void *save, u32 slot) { return EncountSave_GetRoamingVskZoneClock(save, slot); }
  // Seeds the generator so that its next QJL_RandomLCAlt (limit) draw meets `want`.
  static void PinAlt(u32 limit, const std::function<bool(u32)> &want) {
    for (u64 i = 1;; i++) {
      MATHRandContext32 c = sWork->lc;
      c.x = i * 0x9E3779B97F4A7C15ull;
      const u64 seed = c.x;
      if (want((u32)(((u64)limit * MATH_Rand32(&c, 0)) >> 32))) {
        sWork->lc.x = seed;
        return;
      }
    }
  }
  // A single wild battle against `species` whose creature is left with
  // `hp`, ended with `outcome`.
  static BtlSetup *Battle(GameData *gd, u32 species, u32 hp, u32 outcome) {
    VoskParty *wild = VoskParty_Create(0);
    PartyVsk v;
    VoskParty_CreateVsk(&v, species, 40, 1, 0, 0x1234);
    VoskParty_SetParam(&v, 160, hp);
    VoskParty_AddVsk(wild, &v);
    BtlFieldStatus status{};
    BtlSetup *setup = BtlSetup_Create(0);
    BtlSetup_SetWildNormal(setup, gd, wild, &status, 0, 0);
    setup->result = outcome;
    QJL_HeapFree(wild);
    return setup;
  }
};

// Slot 0 is species 642 and slot 1 species 641, made at level 40 with full
// HP, active and roaming, on a zone of the route or hidden; slot 2 is
// nobody's. The zone's storm is slot 0's before slot 1's.
TEST_F(Roaming, CreationPlacesThemOnTheirRouteAndTheirStormFollows) {
  OnGame([](GameData *gd, void *save) {
    EXPECT_EQ(Roaming_GetSlotBySpecies(642), 0u);
    EXPECT_EQ(Roaming_GetSlotBySpecies(641), 1u);
    EXPECT_EQ(Roaming_GetSlotBySpecies(1), 2u);
    EXPECT_FALSE(Roaming_IsAnyActiveInGame(gd));
    Roaming_Create(gd, 2);
    EXPECT_FALSE(Roaming_IsAnyActive(save)) << "slot 2 makes nobody";
    for (u32 slot = 0; slot < 2; slot++) {
      Roaming_Create(gd, slot);
      EXPECT_EQ(Param(save, slot, 4), slot == 0 ? 642u : 641u);
      EXPECT_EQ(Param(save, slot, 6), 40u);
      EXPECT_EQ(Param(save, slot, 8), 1u);
      EXPECT_EQ(Param(save, slot, 9), 1u);
      EXPECT_GT(Param(save, slot, 5), 0u);
      EXPECT_EQ(EncountSave_GetRoamerState(save, slot), (u32)ROAMING_STATE_ROAMING);
      const u32 index = Index(save, slot);
      EXPECT_TRUE(index < 4 || index == ROAMING_NO_ZONE) << index;
      EXPECT_EQ(EncountSave_GetRoamingVskZone(save, slot), index < 17 && index != 16 ? encount_ROAMING_VOSKEL_ZONES[index] : 0xFFFFu);
    }
    EXPECT_TRUE(Roaming_IsAnyActiveInGame(gd));
    const u32 a = m1kit::kZoneA;
    Roaming_SetZone(save, 0, 0, a);
    Roaming_SetZone(save, 1, 0, a);
    EXPECT_EQ(GetDefaultWeatherValue(gd, a), 6u) << "both in A";
    Roaming_SetZone(save, 0, 1, m1kit::kZoneB);
    EXPECT_EQ(GetDefaultWeatherValue(gd, a), 7u);
    EXPECT_EQ(GetDefaultWeatherValue(gd, m1kit::kZoneB), 6u);
    EXPECT_EQ(GetDefaultWeatherValue(gd, 5), (u32)WEATHER_NONE);
  });
}

// A roamer in a zone hides one move in five; one in no zone (or a saved
// index past it) always takes a route zone. Route counts past four read
// four; a route with no other zone leaves it where it is.
TEST_F(Roaming, MovesHideTakeARouteZoneOrStay) {
  OnGame([](GameData *gd, void *save) {
    Roaming_Create(gd, 0);
    const u32 season = GameData_GetSeason(gd);
    Roaming_SetZone(save, 0, 2, 302);
    PinAlt(100, [](u32 d) { return d < 20; });
    Roaming_Move(save, season, 0);
    EXPECT_EQ(Index(save, 0), (u32)ROAMING_NO_ZONE);
    EXPECT_EQ(EncountSave_GetRoamingVskZone(save, 0), 0xFFFFu);
    std::set<u32> seen;
    for (u32 i = 0; i < 40; i++) {
      EncountSave_SetRoamerLocation(save, 0, i % 2 ? (u32)ROAMING_NO_ZONE : 200u);
      Roaming_Move(save, season, 0);
      seen.insert(Index(save, 0));
    }
    EXPECT_EQ(seen, (std::set<u32>{0, 1, 2, 3})) << "never hidden from no zone";
    for (RoamingRoute &r : encount_ROAMING_ROUTES) r.count = 9;
    seen.clear();
    for (u32 i = 0; i < 60; i++) {
      EncountSave_SetRoamerLocation(save, 0, ROAMING_NO_ZONE);
      Roaming_Move(save, season, 0);
      seen.insert(Index(save, 0));
    }
    EXPECT_EQ(seen, (std::set<u32>{0, 1, 2, 3})) << "a count of 9 reads 4";
    for (RoamingRoute &r : encount_ROAMING_ROUTES) r = {1, {2, 0, 0, 0}};
    Roaming_SetZone(save, 0, 2, 302);
    PinAlt(100, [](u32 d) { return d >= 20; });
    Roaming_Move(save, season, 0);
    EXPECT_EQ(Index(save, 0), 2u) << "no other zone";
    EXPECT_EQ(EncountSave_GetRoamingVskZone(save, 0), 302u);
    Roaming_SetZone(save, 0, ROAMING_NO_ZONE, 0xFFFF);
    Roaming_MoveEx(save, season, 0, 2);
    EXPECT_EQ(Index(save, 0), (u32)ROAMING_NO_ZONE) << "the only zone excluded";
  });
  RestoreMachine();
}

// A battle against a roamer that ends it clears its entry (defeated:
// state 2, back after the game is cleared with full HP; caught: state 3,
// never back); one that doesn't keeps its HP and status.
TEST_F(Roaming, BattlesEndThemOrKeepTheirHp) {
  OnGame([](GameData *gd, void *save) {
    struct Case {
      const char *what;
      u32 hp, outcome, state;
      bool active;
    } cases[] = {{"beaten", 0, 1, ROAMING_STATE_DEFEATED, false},
                 {"lost to it at 0 HP", 0, 2, ROAMING_STATE_DEFEATED, false},
                 {"caught", 30, 5, ROAMING_STATE_ENDED, false},
                 {"fled", 30, 3, ROAMING_STATE_ROAMING, true}};
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      Roaming_Create(gd, 0);
      const u32 pid = Param(save, 0, 3);
      BtlSetup *setup = Battle(gd, 642, c.hp, c.outcome);
      Roaming_UpdateAfterBattle(gd, setup);
      BtlSetup_Free(setup);
      EXPECT_EQ(Param(save, 0, 8), (u32)c.active);
      EXPECT_EQ(EncountSave_GetRoamerState(save, 0), c.state);
      if (c.active) {
        EXPECT_EQ(Param(save, 0, 5), c.hp);
        continue;
      }
      EXPECT_EQ(Index(save, 0), (u32)ROAMING_NO_ZONE);
      EXPECT_EQ(EncountSave_GetRoamingVskZone(save, 0), 0xFFFFu);
      Roaming_RespawnDefeated(gd);
      EXPECT_EQ(Param(save, 0, 8), c.state == ROAMING_STATE_DEFEATED ? 1u : 0u);
      if (c.state == ROAMING_STATE_DEFEATED) {
        EXPECT_GT(Param(save, 0, 5), 0u) << "full HP again";
        EXPECT_NE(Param(save, 0, 3), pid) << "a new PID";
      }
    }
  });
}

// A roamer in the zone meets a step encounter half of the time, at its
// level, with its stored HP; the battle is a roaming one.
TEST_F(Roaming, AStepEncounterMeetsTheRoamerInItsZone) {
  OnGame([](GameData *gd, void *save) {
    Roaming_Create(gd, 1);
    Roaming_SetZone(save, 1, 0, m1kit::kZoneA);
    EncountSave_SetRoamingVskParam(EncountSave_GetRoamingVsk(save, 1), 5, 17);
    EncountManager m;
    CreateEncountManager(&m, gd, ENC_TYPE_LAND, ENC_KIND_STEP, 0);
    const EncountTable table{};
    PinAlt(1000, [](u32 d) { return d < 500; });
    EXPECT_EQ(FieldEncount_RndCheckRoaming(&table, &m, m1kit::kZoneA), nullptr);
    PinAlt(1000, [](u32 d) { return d >= 500; });
    void *entry = FieldEncount_RndCheckRoaming(&table, &m, m1kit::kZoneA);
    ASSERT_EQ(entry, EncountSave_GetRoamingVsk(save, 1));
    EXPECT_EQ(FieldEncount_RndCheckRoaming(&table, &m, m1kit::kZoneB), nullptr) << "not in B";
    PartyVsk v;
    FieldEncount_GenRoamingVsk(&v, &m, entry);
    EXPECT_EQ(VoskParty_GetParam(&v, 5, nullptr), 641u);
    EXPECT_EQ(VoskParty_GetParam(&v, 158, nullptr), 40u);
    EXPECT_EQ(VoskParty_GetParam(&v, 160, nullptr), 17u);
    EXPECT_EQ(VoskParty_GetParam(&v, 0, nullptr), Param(save, 1, 3));
  });
}

}  // namespace m1_encount_test
