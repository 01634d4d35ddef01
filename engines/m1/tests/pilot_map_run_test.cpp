// The pilot's adapter on the running field: a save continued into zone A,
// R or H, then the adapter the event runner installed asked as the pilot
// asks it: the tile window, the cannons' launch tiles, the rails and their
// hand-off tiles, the story record and the cheats the game carries out.
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/options.h"
#include "host/pilot.h"
#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/event_work.h"
#include "m1/field_player.h"
#include "m1/field_rail.h"
#include "m1/field_rail_actor.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/pilot_map.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_pilot_map_run_test {

constexpr s32 kWin = ZR_MAP_SIZE;
constexpr u32 kGimmickBlock = 48;

class PilotMapRun : public m1test::FieldRunTest {
 protected:
  // `save` continued; ask(gsys) on the first free field frame.
  static void OnField(const std::vector<romfix::Bytes> &save, const std::function<void(GSYS *)> &ask) {
    ASSERT_TRUE(ContinueIntoTheField(ask, 0, nullptr, save));
  }
  static std::vector<romfix::Bytes> OnRail(u32 zone, u16 line, u16 progress) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    save[28] = m1kit::KitSavedGameOnRail(zone, line, progress)[28];
    return save;
  }
  static const ZuraRizorCell &Cell(const ZuraRizorMap &map, s32 x, s32 z) {
    return map.cells[(z - map.originZ) * kWin + (x - map.originX)];
  }
};

// A player on (10, 10) gets the window from (-54, -54): every cell west or
// north of the world is nothing; around the saved tiles the kit's wall,
// water and ledges, whose cells are closed; the zone's door, the saved
// person, and the cannons' launch tiles with their shots' codes. No gym
// here: the switch lists are empty.
TEST_F(PilotMapRun, TheWindowAroundThePlayerShowsZoneAsTilesDoorPeopleAndCannons) {
  auto map = std::make_unique<ZuraRizorMap>();
  std::vector<romfix::Bytes> save = SavedGameAt(10, 10, 1, {});
  m1test::SavePut32(save[kGimmickBlock], 0, m1kit::kKitZoneGimmick);  // zone A's cannons
  OnField(save, [&](GSYS *) {
    ASSERT_EQ(ZuraRizorMap_Adapter(), &kZuraRizorGen5);
    kZuraRizorGen5.fill(map.get());
  });
  const ZuraRizorMap &m = *map;
  ASSERT_EQ(m.ok, 1);
  EXPECT_EQ(m.originX, -54);
  EXPECT_EQ(m.originZ, -54);
  EXPECT_EQ(m.x, 10);
  EXPECT_EQ(m.facing, 1);
  EXPECT_EQ(m.zone, m1kit::kZoneA);
  EXPECT_EQ(m.matrixW, 2u);
  for (s32 i = 0; i < kWin; i++) {
    EXPECT_EQ(Cell(m, -1, i - 54).kind, ' ') << i;
    EXPECT_EQ(Cell(m, i - 54, -1).kind, ' ') << i;
  }
  const struct {
    s32 x, z;
    char kind;
    bool closed;
  } tiles[] = {{10, 10, '.', false}, {11, 8, '#', true}, {7, 8, '~', true}, {8, 9, 'v', true}, {9, 9, '<', true}};
  for (const auto &t : tiles) {
    EXPECT_EQ(Cell(m, t.x, t.z).kind, t.kind) << t.x << "," << t.z;
    EXPECT_EQ(Cell(m, t.x, t.z).pass == 0, t.closed) << t.x << "," << t.z;
    EXPECT_EQ(Cell(m, t.x, t.z).zoneId, (s16)m1kit::kZoneA);
  }
  EXPECT_EQ(Cell(m, 10, 10).pass, 0xF) << "open floor on every side";
  // Cannon 0 five tiles right, cannon 3 one tile left; cannon 1's target
  // off its row and cannon 2's 33 tiles away give none, nor a tile no
  // cannon launches from.
  const struct {
    s32 x, z;
    u8 special;
  } launches[] = {{10, 20, 128 + 4 * 4 + 3}, {26, 20, 128 + 2}, {14, 20, 0}, {20, 18, 0}, {11, 20, 0}};
  for (const auto &l : launches) EXPECT_EQ(Cell(m, l.x, l.z).special, l.special) << l.x << "," << l.z;
  ASSERT_EQ(m.nWarps, 4) << "the door, the wall warp and the two camera doors";
  EXPECT_EQ(m.warps[0].x, m1kit::kZoneADoorX);
  EXPECT_EQ(m.warps[0].z, m1kit::kZoneADoorZ);
  EXPECT_EQ(m.warps[0].destZone, (s32)m1kit::kZoneB);
  bool saved = false;
  for (s32 i = 0; i < m.nActors; i++) saved |= m.actors[i].x == 3 && m.actors[i].z == 5;
  EXPECT_TRUE(saved) << "the saved person";
  EXPECT_EQ(m.nLevers + m.nPlaces + m.nArms, 0);
  EXPECT_EQ(m.switches, 0u);
  EXPECT_EQ(m.leversLive, 0);
  EXPECT_EQ(m.wantSwitch, -1);
  EXPECT_EQ(m.onRail, 0);
  // Zone A2's blocks east are not loaded around (10, 10): their tiles come
  // from the block files, the grid's east end (x 64) is nothing.
  EXPECT_EQ(Cell(m, 40, 10).kind, '.');
  EXPECT_EQ(Cell(m, 40, 10).flags, 0x80);
  EXPECT_EQ(Cell(m, 40, 10).zoneId, (s16)m1kit::kZoneA2);
  EXPECT_EQ(Cell(m, 63, 10).pass, 0x7) << "no way east out of the matrix";
  EXPECT_EQ(Cell(m, 64, 10).kind, ' ');
  // A floor 81,919 units up is climbed, one of 1.25 tiles is not.
  const ZuraRizorCell &between = Cell(m, m1kit::kPilotClimbX, m1kit::kPilotClimbZ);
  EXPECT_EQ(between.pass & 0xC, 0x4) << "west up 81919 units: open; east up 81920: closed";
  EXPECT_EQ(Cell(m, m1kit::kPilotClimbX - 1, m1kit::kPilotClimbZ).h16, 81919 >> 12);
  EXPECT_EQ(Cell(m, m1kit::kPilotClimbX + 1, m1kit::kPilotClimbZ).h16, 81920 >> 12);
}

// With the block files left unread, the tiles of blocks the field has not
// loaded are unknown and open every way.
TEST_F(PilotMapRun, WithoutTheBlockFilesUnloadedTilesAreUnknownAndOpen) {
  auto map = std::make_unique<ZuraRizorMap>();
  QzOptionSet("QZPORT_ROUTE_NOROM", "1");
  OnField(SavedGameAt(10, 10, 1, {}), [&](GSYS *) { kZuraRizorGen5.fill(map.get()); });
  QzOptionSet("QZPORT_ROUTE_NOROM", nullptr);
  ASSERT_EQ(map->ok, 1);
  for (s32 x : {32, 40, 63}) {
    EXPECT_EQ(Cell(*map, x, 10).kind, '?') << x;
    EXPECT_EQ(Cell(*map, x, 10).pass, 0xF) << x;
    EXPECT_EQ(Cell(*map, x, 10).flags & 0x80, 0) << x;
  }
  EXPECT_EQ(Cell(*map, 31, 10).kind, '.') << "the loaded block";
}

// On zone R's line 0: the player's rail place, the lines in the record; a
// step along the line leaves the player's unit and the scratch unit as
// they were; the blocked tile refuses the step, and says why only when
// asked to.
TEST_F(PilotMapRun, StepsAlongTheRailLeaveThePlayerWhereHeIsAndTheBlockedTileRefusesOne) {
  auto map = std::make_unique<ZuraRizorMap>();
  PortRailPos at{}, next{}, blocked{};
  s32 onRail = 0, stepped = 0, refused = -1, stepDbg = -1;
  bool unitKept = false, probeKept = false;
  std::string quiet, told;
  OnField(OnRail(m1kit::kZoneR, 0, 1), [&](GSYS *gsys) {
    FldActor *actor = FieldPlayer_GetActor(Field_GetPlayer((Field *)GSYS_GetField(gsys)));
    RailUnit *unit = FldAct_GetRailUnit(actor);
    FieldRailSystem *rail = PortRail_System(nullptr, nullptr);
    ASSERT_TRUE(unit && rail && rail->probe);
    std::vector<u8> unitWas((u8 *)unit, (u8 *)unit + sizeof *unit), probeWas((u8 *)rail->probe, (u8 *)(rail->probe + 1));
    onRail = kZuraRizorGen5.railAt(&at);
    stepped = kZuraRizorGen5.railStep(&at, 3, &next);
    unitKept = std::memcmp(unitWas.data(), unit, sizeof *unit) == 0;
    probeKept = std::memcmp(probeWas.data(), rail->probe, sizeof *rail->probe) == 0;
    const PortRailPos before = {0, 1, (s32)m1kit::kRailBlockedStep - 1, 0, at.dir};
    testing::internal::CaptureStderr();
    refused = kZuraRizorGen5.railStep(&before, 3, &blocked);
    quiet = testing::internal::GetCapturedStderr();
    QzOptionSet("QZPORT_RAILDBG", "1");
    testing::internal::CaptureStderr();
    stepDbg = kZuraRizorGen5.railStep(&before, 3, &blocked);
    told = testing::internal::GetCapturedStderr();
    QzOptionSet("QZPORT_RAILDBG", nullptr);
    kZuraRizorGen5.fill(map.get());
  });
  EXPECT_EQ(onRail, 1);
  EXPECT_EQ(at.index, 0);
  EXPECT_EQ(at.isLine, 1);
  EXPECT_EQ(at.front, 1);
  EXPECT_EQ(stepped, 1);
  EXPECT_EQ(next.front, 2);
  EXPECT_EQ(next.side, 0);
  EXPECT_TRUE(unitKept) << "the player's rail unit, byte for byte";
  EXPECT_TRUE(probeKept) << "the scratch unit, byte for byte";
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(quiet, "");
  EXPECT_EQ(stepDbg, 0);
  EXPECT_NE(told.find("raildbg: rail[0,5,0] dir 3 blocked: here class 0x0 flags 0x0, to rail[0,6,0] class 0x0 "
                      "flags 0x1\n"),
            std::string::npos)
      << told;
  ASSERT_EQ(map->ok, 1);
  EXPECT_EQ(map->onRail, 1);
  ASSERT_EQ(map->nRailLines, 3);
  EXPECT_EQ(map->railLines[0].pointA, 0);
  EXPECT_EQ(map->railLines[0].pointB, 1);
  EXPECT_EQ(map->railLines[0].length, 8);
}

// Zone H: from the grid's switch tile, walking east into the wall, the
// pilot finds the rail over it; at the rail's far switch tile, the rail
// ending, a step east lands on open grid beyond; anywhere else on the rail
// there is no hand-off.
TEST_F(PilotMapRun, OnTheHybridMapTheSwitchTilesHandOverBetweenGridAndRail) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  m1test::SavePut16(save[28], m1test::kSavedPlayerMirror, (u16)m1kit::kZoneH);
  m1test::SavePut32(save[28], m1test::kSavedPlayerMirror + 4, (m1kit::kHybridSwitch[0] << 16) + 0x8000);
  m1test::SavePut32(save[28], m1test::kSavedPlayerMirror + 12, (m1kit::kHybridSwitch[1] << 16) + 0x8000);
  PortRailPos onto{};
  s32 toRail = -1, fromWall = -1, farEnd = -1, midway = -1, landed = -1, landX = -1, landZ = -1;
  OnField(save, [&](GSYS *) {
    const s32 x = (s32)m1kit::kHybridSwitch[0], z = (s32)m1kit::kHybridSwitch[1];
    toRail = kZuraRizorGen5.hybridToRail(x, z, 3, &onto);
    PortRailPos ignored;
    fromWall = kZuraRizorGen5.hybridToRail(x - 1, z, 3, &ignored);
    const PortRailPos end = {0, 1, 7, 0, onto.dir}, mid = {0, 1, 3, 0, onto.dir};
    farEnd = kZuraRizorGen5.hybridToGrid(&end, 3);
    midway = kZuraRizorGen5.hybridToGrid(&mid, 3);
    landed = kZuraRizorGen5.hybridLand(&end, 3, &landX, &landZ);
  });
  EXPECT_EQ(toRail, 1);
  EXPECT_EQ(onto.index, 0);
  EXPECT_EQ(fromWall, 0) << "a tile that is no switch tile";
  EXPECT_EQ(farEnd, 1) << "open grid past the rail's end";
  EXPECT_EQ(midway, 0);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(landX, (m1kit::kHybridRailA[0] + 7 * m1kit::kRailStep) >> 16);
  EXPECT_EQ(landZ, m1kit::kHybridRailA[2] >> 16);
}

// The story record of zone A: without lists only the flags and work
// values (the saved flag among them) and the zone; with them the zone's
// four people, its background event, no trigger, no scene and no start
// script in its header, and the saved person on the map.
TEST_F(PilotMapRun, TheStoryRecordHoldsTheFlagsAndWithListsTheZonesEntries) {
  auto bare = std::make_unique<ZuraRizorStoryData>(), full = std::make_unique<ZuraRizorStoryData>();
  bare->personCount = full->personCount = -1;
  OnField(m1test::SavedGame(), [&](GSYS *) {
    ASSERT_EQ(gZuraRizorStoryFill, PortStory_Fill);
    gZuraRizorStoryFill(bare.get(), 0);
    gZuraRizorStoryFill(full.get(), 1);
  });
  for (const ZuraRizorStoryData *r : {bare.get(), full.get()}) {
    ASSERT_EQ(r->valid, 1);
    EXPECT_EQ(r->zone, m1kit::kZoneA);
    EXPECT_EQ(r->flagCount, 2912);
    EXPECT_EQ(r->workCount, 318);
    ASSERT_TRUE(r->flags && r->works);
  }
  EXPECT_TRUE(bare->flags[m1test::kSavedFlag / 8] >> (m1test::kSavedFlag % 8) & 1);
  EXPECT_EQ(bare->personCount + bare->liveCount + bare->bgCount + bare->triggerCount + bare->sceneCount +
                bare->startCount,
            0);
  const s32 counts[] = {full->personCount, full->bgCount, full->triggerCount, full->sceneCount, full->startCount};
  EXPECT_EQ(std::vector<s32>(std::begin(counts), std::end(counts)), (std::vector<s32>{4, 1, 2, 0, 0}))
      << "people, background events, triggers, scenes, start scripts";
  ASSERT_GE(full->liveCount, 1);
  EXPECT_EQ(full->live[0], 0u) << "the saved person's id";
}

// The pilot's cheats as the game carries them out between its frames: the
// line each writes, its result and what it changed.
struct CheatCase {
  const char *name;
  ZuraRizorCheatQueue ask;
  bool fullParty;
  s32 result;
  const char *line;
  u32 work;  // a work value to read afterwards (0 none)
  u16 value;
};

void PrintTo(const CheatCase &c, std::ostream *os) { *os << c.name; }

const CheatCase kCheats[] = {
    {"WorkPastTheLast", {5, 0x413E, 7, 0, 0, 0, 1, 0}, false, 1, "cheat: work 0x413e is out of range\n", 0x413D, 0},
    {"TheLastWork", {5, 0x413D, 7, 0, 0, 0, 1, 0}, false, 1, "cheat: work 0x413d was 0, set to 7\n", 0x413D, 7},
    {"ScriptOfAnotherZone", {7, 8, 1, 0, 0, 0, 1, 0}, false, 2,
     "cheat: R:script 8:1 not started: the player is in zone 7\n", 0, 0},
    {"Money", {1, 1234, 0, 0, 0, 0, 1, 0}, false, 1, "cheat: money set to 1234\n", 0, 0},
    {"CreatureToAFullParty", {3, 4, 10, 1, 33, 0, 1, 0}, true, 1,
     "cheat: zuz 4 level 10 NOT added (party full), party 6\n", 0, 0},
    {"CreatureWithItsMove", {3, 4, 10, 1, 33, 0, 1, 0}, false, 1, "cheat: zuz 4 level 10 added, party 1 (move 1 set)\n",
     0, 0},
};

class PilotCheat : public PilotMapRun, public testing::WithParamInterface<CheatCase> {};

TEST_P(PilotCheat, ActsOnTheGameAndSaysWhatItDid) {
  const CheatCase &c = GetParam();
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  if (c.fullParty) {
    m1test::SavePut32(save[26], 4, PARTY_SLOTS);
    for (u32 i = 0; i < PARTY_SLOTS; i++) {
      const romfix::Bytes r = m1kit::KitPartyVsk(1, 5, 7, 0x100 + i, 1, 0);
      std::copy(r.begin(), r.end(), save[26].begin() + 8 + PARTYVSK_SIZE * i);
      save[26][8 + PARTYVSK_SIZE * PARTY_SLOTS] |= (u8)(1u << i);
    }
  }
  GSYS *seen = nullptr;
  testing::internal::CaptureStderr();
  const bool up = ContinueIntoTheField(
      [&](GSYS *gsys) {
        seen = gsys;
        gZuraRizorCheat = c.ask;
      },
      4, nullptr, save);
  const std::string out = testing::internal::GetCapturedStderr();
  const ZuraRizorCheatQueue after = gZuraRizorCheat;
  gZuraRizorCheat = ZuraRizorCheatQueue{};
  ASSERT_TRUE(up && seen);
  EXPECT_NE(out.find(c.line), std::string::npos) << out;
  EXPECT_EQ(after.pending, 0);
  EXPECT_EQ(after.result, c.result);
  GameData *gd = GSYS_GetGameData(seen);
  if (c.work) {
    EXPECT_EQ(*EventWork_GetWkPtr(GameData_GetEventWork(gd), c.work), c.value);
  }
  if (c.fullParty) {
    VoskParty *party = (VoskParty *)GameData_GetParty(gd);
    EXPECT_NE(VoskParty_GetParam(VoskParty_GetVsk(party, 0), 54, nullptr), 33u) << "no move set, no swap";
  }
}

INSTANTIATE_TEST_SUITE_P(Kit, PilotCheat, testing::ValuesIn(kCheats),
                         [](const testing::TestParamInfo<CheatCase> &i) { return std::string(i.param.name); });

// A warp waits for no event, runs as the map change it makes, and is done
// with the field faded back in, the player in the zone asked for.
TEST_F(PilotMapRun, TheWarpCheatTakesThePlayerToTheZoneAskedFor) {
  GSYS *seen = nullptr;
  s32 phases = 0;
  testing::internal::CaptureStderr();
  const bool up = ContinueIntoTheField(
      [&](GSYS *gsys) {
        seen = gsys;
        gZuraRizorCheat = ZuraRizorCheatQueue{8, (s32)m1kit::kZoneB, 4, 20, 1, 0, 1, 0};
      },
      0,
      [&] {
        phases |= 1 << gZuraRizorCheat.phase;
        return seen && gZuraRizorCheat.result != 0;
      });
  const std::string out = testing::internal::GetCapturedStderr();
  const ZuraRizorCheatQueue after = gZuraRizorCheat;
  gZuraRizorCheat = ZuraRizorCheatQueue{};
  ASSERT_TRUE(up && seen);
  EXPECT_EQ(after.result, 1) << out;
  EXPECT_EQ(after.phase, 0);
  EXPECT_EQ(phases & 6, 6) << "started, then its event seen";
  EXPECT_NE(out.find("cheat: warp to zone 8 at 4,20 dir 1\n"), std::string::npos) << out;
  EXPECT_EQ(PlayerState_GetZoneID(GameData_GetPlayerState(GSYS_GetGameData(seen))), m1kit::kZoneB);
}

}  // namespace m1_pilot_map_run_test
