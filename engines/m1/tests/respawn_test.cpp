// The respawn locations on the kit's table and the hooks a zone change
// runs, on the continued game's data.
#include <cstring>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1/day_care.h"
#include "m1/event_mapchange.h"
#include "m1/event_work.h"
#include "m1/field_encount.h"
#include "m1/field_seamless.h"
#include "m1/field_status.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/player_save.h"
#include "m1/respawn.h"

using namespace QZ_NS;

namespace m1_respawn_test {

class Respawn : public m1test::FieldRunTest {
 protected:
  static void OnGame(const std::function<void(GameData *)> &check) {
    RunMainFrames(
        m1test::SavedGame(), [&](Field *field) { check(GSYS_GetGameData(Field_GetGameSystem(field))); }, nullptr,
        nullptr, 1);
  }
  static s32 Pos(const ZoneSpawnInfo &s, u32 i) {
    s32 v;
    std::memcpy(&v, s.position + 4 * i, 4);
    return v;
  }
};

// Indices 1-17 name rows 0-16; any other falls back to location 1 when
// used. The spawn is a position request facing up on the centre's tile.
TEST_F(Respawn, LocationIndicesPickTheirRowOrTheFirst) {
  const struct {
    u32 index;
    bool inRange;
    u16 zone, town;
    s32 x, z;
  } cases[] = {
      {0, false, m1kit::kZoneA, m1kit::kZoneA, m1kit::kZoneADoorX, m1kit::kZoneADoorZ - 2},
      {1, true, m1kit::kZoneA, m1kit::kZoneA, m1kit::kZoneADoorX, m1kit::kZoneADoorZ - 2},
      {2, true, m1kit::kZoneB, m1kit::kZoneB, m1kit::kZoneBDoorX, m1kit::kZoneBDoorZ - 2},
      {17, true, 416, 616, 1, 2},
      {18, false, m1kit::kZoneA, m1kit::kZoneA, m1kit::kZoneADoorX, m1kit::kZoneADoorZ - 2},
      {0xFFFFFFFFu, false, m1kit::kZoneA, m1kit::kZoneA, m1kit::kZoneADoorX, m1kit::kZoneADoorZ - 2},
  };
  OnGame([&](GameData *) {
    for (const auto &c : cases) {
      EXPECT_EQ(RangeCheckTeleportZone(c.index), c.inRange) << c.index;
      EXPECT_EQ(GetRespawnZoneMainZone(c.index), c.town) << c.index;
      ZoneSpawnInfo s;
      std::memset(&s, 0xAA, sizeof s);
      SetupTeleportZoneChange(c.index, &s);
      EXPECT_EQ(s.kind, 1u) << c.index;
      EXPECT_EQ(s.zone, c.zone) << c.index;
      EXPECT_EQ(s.warp, -1) << c.index;
      EXPECT_EQ(s.direction, 1u) << c.index;
      EXPECT_EQ(Pos(s, 0), c.x << 16) << c.index;
      EXPECT_EQ(Pos(s, 1), 0) << c.index;
      EXPECT_EQ(Pos(s, 2), c.z << 16) << c.index;
    }
  });
  RestoreMachine();
}

// The first row whose centre is the zone and which may be recorded names
// the location; discovery takes the first row of the town with its bit,
// passing over one without it.
TEST_F(Respawn, TheFirstRowWithItsBitDecides) {
  OnGame([](GameData *gd) {
    EXPECT_EQ(GetRespawnLocationIndexForRespawnZone(m1kit::kZoneA), 1u);
    EXPECT_EQ(GetRespawnLocationIndexForRespawnZone(m1kit::kZoneB), 2u) << "the lower of two rows";
    EXPECT_EQ(GetRespawnLocationIndexForRespawnZone(416), 17u);
    EXPECT_EQ(GetRespawnLocationIndexForRespawnZone(403), 0u) << "a row that may not be recorded";
    EXPECT_EQ(GetRespawnLocationIndexForRespawnZone(616), 0u) << "a town is no centre";
    EventWork *work = GameData_GetEventWork(gd);
    const auto flags = [&] {
      u32 set = 0;
      for (u32 i = 0; i < 17; i++) set |= (u32)EventWork_FlagGet(work, m1kit::kKitRespawnFlag + i) << i;
      return set;
    };
    for (u32 i = 0; i < 17; i++) EventWork_FlagReset(work, m1kit::kKitRespawnFlag + i);
    SetTeleportZoneDiscover(gd, 616);
    SetTeleportZoneDiscover(gd, 403);
    EXPECT_EQ(flags(), 0u) << "no row of that town may be discovered";
    SetTeleportZoneDiscover(gd, m1kit::kKitRespawnTown);
    EXPECT_EQ(flags(), 1u << 3) << "the row with the bit, not the one before it";
    SetTeleportZoneDiscover(gd, m1kit::kZoneB);
    EXPECT_EQ(flags(), (1u << 3) | (1u << 1));
  });
  RestoreMachine();
}

// A spawn into a zone clears the swap flag, the flash outside a dark zone
// (the kit's zone A)
// and the ruins' step count outside the ruins; the warps that leave the
// ground end the phenomenon count.
TEST_F(Respawn, ZoneChangeHooksResetWhatTheZoneLeaves) {
  OnGame([](GameData *gd) {
    EventWork *work = GameData_GetEventWork(gd);
    u8 *player = SaveControl_GetPlayerSave(GameData_GetSaveControl(gd));
    for (u32 zone : {250u, (u32)m1kit::kZoneB, (u32)m1kit::kZoneA}) {
      EventWork_FlagSet(work, FLAG_SWAP_CLEARED);
      FieldStatus_SetFlashUsed(GameData_GetFieldStatus(gd), 1);
      PlayerSave_SetOskvarRuinsStepCounter(player, 9);
      ZoneChange_OnMapChange(gd, zone);
      EXPECT_FALSE(EventWork_FlagGet(work, FLAG_SWAP_CLEARED)) << zone;
      EXPECT_EQ(FieldStatus_CheckFlashUsed(GameData_GetFieldStatus(gd)), zone == m1kit::kZoneA ? 1 : 0)
          << "kept only in a dark zone, " << zone;
      EXPECT_EQ(PlayerSave_GetOskvarRuinsStepCounter(player), zone == 250 ? 9 : 0) << "kept inside the ruins, " << zone;
    }
    auto *state = (EncountState *)GameData_GetEncountState(gd);
    for (void (*hook)(GameData *, u32) : {ZoneChange_OnFly, ZoneChange_OnTeleport, ZoneChange_OnEscape,
                                          ZoneChange_OnBlackout}) {
      state->phenomenonSteps = 7;
      hook(gd, m1kit::kZoneB);
      EXPECT_EQ(state->phenomenonSteps, 0);
    }
  });
  RestoreMachine();
}

// The town map shows a zone's parent, through the alias table; a parent
// standing for the next zone shows that zone's parent as it is.
TEST_F(Respawn, TheTownMapShowsTheParentOrTheNextZonesParent) {
  const struct {
    u32 zone, next;
    u16 shown;
  } cases[] = {
      {m1kit::kZoneA, 60, 0},
      {60, m1kit::kZoneA, 214},
      {m1kit::kZoneTownMapAliased, 60, m1kit::kKitAliasZones[0]},
      {m1kit::kZoneTownMapNext, 60, 214},
      {m1kit::kZoneTownMapNext, m1kit::kZoneTownMapAliased, m1kit::kKitAliasedZone},
      {m1kit::kZoneTownMapNext, m1kit::kZoneA, 0},
  };
  OnGame([&](GameData *gd) {
    for (const auto &c : cases) {
      ZoneSpawnInfo next = {};
      next.zone = (u16)c.next;
      GameData_SetNextZone(gd, &next);
      EXPECT_EQ(TownMap_GetMapZone(gd, c.zone), c.shown) << c.zone << " with next zone " << c.next;
    }
  });
  RestoreMachine();
}

}  // namespace m1_respawn_test
