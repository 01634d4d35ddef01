// Map changes through the running game: a continued game on map A warps
// to building B and back from field tasks as the scripts start them (the
// fades, the sound, the music, the objects swapped); the load modes' rows
// and their rules, a broken row, the map-entry state (weather, blackout
// spawn), the dynamic warp's entrance, and the warp tasks the speed layer
// counts.
#include <algorithm>
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "hw/sim_hw.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "romfix/esavefix.h"

#include "e/field_bgm.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/main.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/map_header.h"
#include "e/map_matrix.h"
#include "e/map_object.h"
#include "e/overlay_manager.h"
#include "e/player_avatar.h"
#include "e/qjx_rtc.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound.h"
#include "e/sound_bgm.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/vars_flags.h"
#include "ekit.h"
#include "continued_field.h"
#include "save_fixture.h"

using namespace QZ_NS;


// What the host was told of map transitions, one entry a call.
namespace e_map_change_test {
std::vector<BOOL> sTransitionWindows;
}
extern "C" void __real__ZN3vaz27PortSpeed4_TransitionWindowEi(BOOL);
extern "C" void __wrap__ZN3vaz27PortSpeed4_TransitionWindowEi(BOOL active) {
  e_map_change_test::sTransitionWindows.push_back(active);
  __real__ZN3vaz27PortSpeed4_TransitionWindowEi(active);
}

namespace e_map_change_test {

using etest::gAsserts;
using e_field_system_test::sSoundsHeard;

// The destination the script task below warps to, and how.
Location sDestination;
void (*sWarp)(TaskManager *task);

void WarpWithSound(TaskManager *task) { CallTask_WarpWithSoundEffect(task, &sDestination); }
void ScriptWarp(TaskManager *task) {
  const Location &d = sDestination;
  CallTask_ScriptWarp(task, d.mapId, d.warpId, d.x, d.z, d.direction);
}

// A script's warp command: the warp as a sub-task, then the script ends.
BOOL Task_Script(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  if ((*state)++ != 0) return TRUE;
  sWarp(task);
  return FALSE;
}

// Continued on map A, a warp started by a script's task.
class MapChanges : public etest::ContinuedOnMapA {
 protected:
  // What the frames of a warp showed.
  struct Seen {
    bool changedWithTheFieldMapGone = true, fadedBeforeLeaving = false, changed = false;
    u32 frames = 0;
  };
  Seen Warp(void (*how)(TaskManager *), const Location &to) {
    sDestination = to;
    sWarp = how;
    Seen s;
    const s32 from = fs_->location->mapId;
    EXPECT_NE(FieldSystem_CreateTask(fs_, Task_Script, nullptr), nullptr);
    for (; s.frames < 120 && fs_->task; s.frames++) {
      const bool mapThere = FieldSystem_FieldMapAppExists(fs_);
      MainLoopPass();
      if (!s.changed && fs_->location->mapId != from) {
        s.changed = true;
        s.changedWithTheFieldMapGone = !mapThere && !FieldSystem_FieldMapAppExists(fs_);
      }
      if (!IsPaletteFadeFinished() && FieldSystem_FieldMapAppExists(fs_) && !s.changed) s.fadedBeforeLeaving = true;
    }
    return s;
  }
  MapObjectManager *Objects() const { return fs_->mapObjectManager; }
};

TEST_F(MapChanges, AWarpTakesThePlayerIntoBAndAScriptWarpBringsHimBack) {
  const Seen in = Warp(WarpWithSound, {ekit::kMapB, 0, 0, 0, DIR_NORTH});
  ASSERT_FALSE(fs_->task) << "the warp never ended";
  EXPECT_TRUE(in.changed && in.changedWithTheFieldMapGone) << "the map changes while the overworld is gone";
  EXPECT_TRUE(in.fadedBeforeLeaving) << "the warp with its sound fades to black first";
  EXPECT_TRUE(IsPaletteFadeFinished()) << "and back in";
  EXPECT_EQ(sSoundsHeard, (std::vector<u16>{MAP_CHANGE_SOUND}));
  // On B's warp 0, its person there, A's gone.
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(fs_->location->x, ekit::kMapBWarpX);
  EXPECT_EQ(fs_->location->z, ekit::kMapBWarpZ);
  const Location *previous = LocalFieldData_GetPreviousPosition(Save_LocalFieldData_Get(fs_->saveData));
  EXPECT_EQ(previous->mapId, ekit::kMapA);
  EXPECT_EQ(previous->x, 7);
  EXPECT_EQ(previous->z, 9);
  EXPECT_EQ(Field_GetNumObjectEvents(fs_), 1u);
  EXPECT_EQ(MapObjectManager_GetActiveCount(Objects()), 2) << "B's person and the player";
  EXPECT_EQ(MapObjectManager_GetFirstActiveObjectByID(Objects(), ekit::kMapAPersonId), nullptr);
  MapObject *person = MapObjectManager_GetFirstActiveObjectByID(Objects(), ekit::kMapBPersonId);
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(person->x, ekit::kMapBPersonX);
  PlayerAvatar *a = fs_->playerAvatar;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(PlayerAvatar_GetXCoord(a), ekit::kMapBWarpX);
  EXPECT_EQ(PlayerAvatar_GetZCoord(a), ekit::kMapBWarpZ);
  EXPECT_EQ(PlayerAvatar_GetFacingDirection(a), (u32)DIR_NORTH);
  EXPECT_EQ(MapMatrix_GetWidth(fs_->mapMatrix), 1) << "B's own matrix";
  EXPECT_EQ(GetSoundDataPointer()->fieldBgm, MusicOf(ekit::kMapBDayMusic, ekit::kMapBNightMusic)) << "B's music";
  EXPECT_EQ(MapObjectManager_GetFlagsBitsMask(Objects(), MAP_OBJ_MGR_MOVEMENT_FROZEN), 0u) << "moving again";

  sSoundsHeard.clear();
  const Seen back = Warp(ScriptWarp, {ekit::kMapA, 0, 0, 0, DIR_SOUTH});
  ASSERT_FALSE(fs_->task);
  EXPECT_TRUE(back.changedWithTheFieldMapGone);
  EXPECT_FALSE(back.fadedBeforeLeaving) << "a script warp does not fade";
  EXPECT_TRUE(sSoundsHeard.empty());
  EXPECT_EQ(fs_->location->x, ekit::kMapAWarpX);
  EXPECT_EQ(fs_->location->z, ekit::kMapAWarpZ);
  EXPECT_NE(MapObjectManager_GetFirstActiveObjectByID(Objects(), ekit::kMapAPersonId), nullptr) << "A's person again";
  EXPECT_EQ(MapObjectManager_GetFirstActiveObjectByID(Objects(), ekit::kMapBPersonId), nullptr);
  EXPECT_EQ(GetSoundDataPointer()->fieldBgm, MusicOf(ekit::kMapADayMusic, ekit::kMapANightMusic));
}

// Each map load reads its mode's row: the bottom-screen application, the
// map access, the terrain attributes and the 3D screen; the stadium and
// the tower rooms set their own modes, leaving them puts the overworld's
// back, the union room's survives.
TEST_F(MapChanges, TheLoadModeFollowsTheMapAndReadsItsRow) {
  const struct {
    u32 mode;
    s32 map;
    u32 expected;
  } cases[] = {{0, MAP_STADIUM, 1}, {0, MAP_TOWER_FIRST, 4}, {0, MAP_TOWER_LAST, 4}, {1, ekit::kMapA, 0},
               {4, ekit::kMapA, 0}, {2, ekit::kMapA, 2},     {3, ekit::kMapA, 3},    {5, ekit::kMapA, 5},
               {2, MAP_STADIUM, 1}};
  for (const auto &c : cases) {
    FieldMapChange_UnloadMap(fs_);
    EXPECT_EQ(fs_->bottomScreenKind, (u32)BOTTOM_SCREEN_KIND_NONE);
    EXPECT_EQ(fs_->terrainAttributes, nullptr) << "freed with the map";
    fs_->mapLoadMode = c.mode;
    fs_->location->mapId = c.map;
    FieldMapChange_LoadMap(fs_);
    EXPECT_EQ(fs_->mapLoadMode, c.expected) << c.mode << " to " << c.map;
    const u32 row = ekit::kMapLoadModeRows[c.expected];
    EXPECT_EQ(fs_->bottomScreenKind, row & 0xF);
    EXPECT_NE(fs_->terrainCollisionMan, nullptr);
    EXPECT_EQ(fs_->terrainAttributes != nullptr, (row >> 16 & 0xF) != 0) << c.expected;
    FieldMapChange_Set3DDisplay(fs_);
    EXPECT_EQ(gSystem.screensSwapped, row >> 12 & 0xF);
  }
  EXPECT_EQ(gAsserts, 0u);
  // A mode past 5 asserts and reads the overworld's row.
  FieldMapChange_UnloadMap(fs_);
  fs_->mapLoadMode = 9;
  fs_->location->mapId = ekit::kMapA;
  FieldMapChange_LoadMap(fs_);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(fs_->bottomScreenKind, ekit::kMapLoadModeRows[0] & 0xF);
  // Loading over a loaded map, or unloading an unloaded one, asserts.
  gAsserts = 0;
  fs_->mapLoadMode = 0;
  FieldMapChange_UnloadMap(fs_);
  FieldMapChange_UnloadMap(fs_);
  FieldMapChange_LoadMap(fs_);
  FieldMapChange_LoadMap(fs_);
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(MapChanges, ALoadModeRowNamingWhatDoesNotExistStopsTheGame) {
  const struct {
    u32 word;
    const char *line;
  } cases[] = {{0x10011131, "loader 3, access 1 and 16"}, {0x10011201, "loader 0, access 2 and 16"},
               {0x11011101, "loader 0, access 1 and 17"}};
  // The forked child takes the game lock for itself: one held here would
  // stay this thread's, which the child doesn't have.
  const int depth = ReleaseAll();
  for (const auto &c : cases) {
    EXPECT_EXIT(
        {
          sMapLoadModes[0][0] = c.word;
          FieldMapChange_UnloadMap(fs_);
          FieldMapChange_LoadMap(fs_);
        },
        testing::ExitedWithCode(3), c.line);
  }
  for (int i = 0; i < depth; i++) PORT_GameLock();
}

// Entering a map: its weather (dark lit with the flash, fog cleared by
// defog, none on map 88 while goal B 1 is reached), its blackout spawn,
// camera and the surfing-music flag cleared.
TEST_F(MapChanges, EnteringAMapSetsItsWeatherBlackoutSpawnAndCamera) {
  LocalFieldData *local = Save_LocalFieldData_Get(fs_->saveData);
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  const u32 map = ekit::kMapA;
  const struct {
    u32 weather;
    bool flash, defog;
    u32 expected;
  } cases[] = {{11, false, false, 11}, {11, true, false, 12}, {9, false, false, 9},
               {9, false, true, 0},    {9, true, false, 9},   {4, true, true, 4}};
  // In a cave the warp keeps flash and defog for the weather to see.
  const u32 type = sMapHeaders[map].mapType;
  constexpr u32 kCave = 3;
  sMapHeaders[map].mapType = kCave;
  for (const auto &c : cases) {
    sMapHeaders[map].weatherType = c.weather & 0x7F;
    c.flash ? SysFlagFlashSet(flags) : SysFlagFlashClear(flags);
    c.defog ? SysFlagDefogSet(flags) : SysFlagDefogClear(flags);
    FieldMapChange_UpdateMapEntryState(fs_, FALSE);
    EXPECT_EQ(LocalFieldData_GetWeatherType(local), c.expected) << c.weather << c.flash << c.defog;
  }
  sMapHeaders[map].mapType = type;
  EXPECT_EQ(LocalFieldData_GetBlackoutSpawn(local), MapHeader_GetSpawnIdForDeathWarp(map));
  EXPECT_NE(LocalFieldData_GetBlackoutSpawn(local), 0) << "map A is the home spawn's";
  EXPECT_EQ(LocalFieldData_GetCameraType(local), MapHeader_GetCameraType(map));
  SetScriptFlag(flags, FLAG_NO_SURFING_MUSIC);
  FieldBGM_SetOverride(fs_, 1130);
  FieldMapChange_UpdateMapEntryState(fs_, FALSE);
  EXPECT_FALSE(CheckScriptFlag(flags, FLAG_NO_SURFING_MUSIC));
  EXPECT_EQ(FieldBGM_GetOverride(fs_), 0);
  // Map 88's weather stops while goal B 1 is reached (a warp there first
  // sets that goal by the lake's day, a border crossing keeps it).
  sMapHeaders[88].weatherType = 3;
  fs_->location->mapId = 88;
  FieldMapChange_UpdateMapEntryState(fs_, FALSE);
  EXPECT_EQ(LocalFieldData_GetWeatherType(local), 3);
  SetScriptVar(flags, VAR_GOAL_B_FIRST + 1, ekit::kGoalValuesB[1]);
  gAsserts = 0;
  FieldMapChange_UpdateMapEntryState(fs_, TRUE);
  EXPECT_EQ(LocalFieldData_GetWeatherType(local), 0);
  EXPECT_EQ(gAsserts, 0u) << "the same camera across the border";
  // Across a border the camera must stay the same.
  LocalFieldData_SetCameraType(local, (u8)(MapHeader_GetCameraType(88) + 1));
  FieldMapChange_UpdateMapEntryState(fs_, TRUE);
  EXPECT_EQ(gAsserts, 1u);
}

// A warp whose own destination is the dynamic warp (256) makes the
// entrance the player came by the way back.
TEST_F(MapChanges, ArrivingByAWarpToTheDynamicWarpRemembersTheEntrance) {
  LocalFieldData *local = Save_LocalFieldData_Get(fs_->saveData);
  *LocalFieldData_GetEntrancePosition(local) = {ekit::kMapNeighbour, 4, 11, 12, DIR_WEST};
  *LocalFieldData_GetDynamicWarp(local) = {};
  const Location by256 = {ekit::kMapA, 2, 0, 0, DIR_NORTH}, plain = {ekit::kMapA, 0, 0, 0, DIR_NORTH};
  FieldMapChange_SetLocation(fs_, &plain);
  EXPECT_EQ(LocalFieldData_GetDynamicWarp(local)->mapId, 0) << "an ordinary warp leaves it";
  FieldMapChange_SetLocation(fs_, &by256);
  EXPECT_EQ(fs_->location->x, 1);
  EXPECT_EQ(fs_->location->z, 1);
  const Location *d = LocalFieldData_GetDynamicWarp(local);
  EXPECT_EQ(d->mapId, ekit::kMapNeighbour);
  EXPECT_EQ(d->x, 11);
  EXPECT_EQ(d->z, 12);
  // A warp id the map doesn't have keeps the location's tile.
  const Location missing = {ekit::kMapA, 9, 5, 6, DIR_NORTH};
  FieldMapChange_SetLocation(fs_, &missing);
  EXPECT_EQ(fs_->location->x, 5);
  EXPECT_EQ(fs_->location->z, 6);
}

// The speed layer counts exactly the warp tasks as transitions.
TEST_F(MapChanges, TheSpeedLayerCountsTheWarpTasks) {
  for (TaskFunc t : {Task_WarpWithSoundEffect, Task_MapChange, Task_ScriptWarp, Task_FlyWarp, Task_EscapeWarp,
                     Task_TransitionWarp, Task_LeaveUnionRoom, Task_EnterUnionRoom, Task_WarpToColosseumMode})
    EXPECT_TRUE(PortSpeed4_IsWarpTask(t));
  EXPECT_FALSE(PortSpeed4_IsWarpTask(Task_Script));
  EXPECT_FALSE(PortSpeed4_IsWarpTask(nullptr));
}

// Flying and escaping from a field task: the player arrives on foot on the
// destination; an escape of a kind past 2 asserts and still arrives.
u32 sEscapeKind;
BOOL Task_Escape(TaskManager *task) {
  TaskManager_JumpToEscapeWarp(task, &sDestination, sEscapeKind);
  return FALSE;
}

TEST_F(MapChanges, FlyingAndEscapingArriveOnFoot) {
  const struct {
    int escapeKind;  // -1: fly
    bool asserts;
  } cases[] = {{-1, false}, {0, false}, {2, false}, {3, true}};
  // The fly landing's sprites.
  etest::CopyKitArchives({ekit::kFlyArchive});
  for (const auto &c : cases) {
    PlayerSaveData *saved = LocalFieldData_GetPlayer(Save_LocalFieldData_Get(fs_->saveData));
    PlayerSaveData_SetState(saved, PLAYER_STATE_CYCLING);
    sDestination = {ekit::kMapB, -1, 3 + c.escapeKind, 6, DIR_SOUTH};
    testing::internal::CaptureStderr();
    if (c.escapeKind < 0) {
      FieldSystem_StartFlyWarp(fs_, sDestination.mapId, -1, sDestination.x, sDestination.z, DIR_SOUTH);
    } else {
      sEscapeKind = (u32)c.escapeKind;
      FieldSystem_CreateTask(fs_, Task_Escape, nullptr);
    }
    const bool idle = etest::UntilFieldIdle(120);
    const std::vector<std::string> lines = etest::CheckLines(testing::internal::GetCapturedStderr());
    ASSERT_TRUE(idle) << c.escapeKind;
    EXPECT_EQ(fs_->location->mapId, ekit::kMapB) << c.escapeKind;
    EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), sDestination.x) << c.escapeKind;
    EXPECT_EQ(PlayerAvatar_GetState(fs_->playerAvatar), PLAYER_STATE_WALKING) << c.escapeKind;
    EXPECT_EQ(lines.size(), c.asserts ? 1u : 0u) << c.escapeKind << (lines.empty() ? "" : lines[0]);
    // Back to A for the next case.
    sDestination = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    sWarp = ScriptWarp;
    FieldSystem_CreateTask(fs_, Task_Script, nullptr);
    ASSERT_TRUE(etest::UntilFieldIdle(120));
  }
}

// A game saved in front of the union room's reception and continued after
// a communication error goes back into the union room; leaving it, the
// player stands by the reception's exit: (7, 2) in a healing centre, (4,
// 11) in the league lobby.
class UnionRoomReturn : public etest::ContinuedField {};

TEST_F(UnionRoomReturn, AfterACommunicationErrorTheUnionRoomIsEnteredAgainAndLeftByTheReception) {
  const struct {
    s32 map, x, z, exitX, exitZ;
  } cases[] = {{ekit::kVoskelCenterMap, 6, 6, 7, 2}, {300, 3, 15, 4, 11}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.map);
    const Location at = {c.map, -1, c.x, c.z, DIR_NORTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
    FieldSystem *fs = sFieldSysPtr;
    EXPECT_EQ(fs->location->mapId, MAP_UNION_ROOM_ENTRY);
    EXPECT_EQ(PlayerAvatar_GetXCoord(fs->playerAvatar), 8);
    EXPECT_EQ(PlayerAvatar_GetZCoord(fs->playerAvatar), 14);
    EXPECT_EQ(PlayerAvatar_GetFacingDirection(fs->playerAvatar), (u32)DIR_NORTH);
    EXPECT_EQ(fs->mapLoadMode, (u32)MAP_LOAD_MODE_UNION_ROOM);
    EXPECT_TRUE(CheckFlag966(Save_VarsFlags_Get(fs->saveData)));
    EXPECT_EQ(GX_GetMasterBrightness(), 0) << "the screens shown again on arrival";
    EXPECT_EQ(GXS_GetMasterBrightness(), 0);
    FieldSystem_LeaveUnionRoom(fs);
    ASSERT_TRUE(etest::UntilFieldIdle(120));
    EXPECT_EQ(fs->location->mapId, c.map);
    EXPECT_EQ(PlayerAvatar_GetXCoord(fs->playerAvatar), c.exitX);
    EXPECT_EQ(PlayerAvatar_GetZCoord(fs->playerAvatar), c.exitZ);
    EXPECT_EQ(PlayerAvatar_GetFacingDirection(fs->playerAvatar), (u32)DIR_SOUTH);
    EXPECT_EQ(fs->mapLoadMode, (u32)MAP_LOAD_MODE_OVERWORLD);
    TearDown();
    SetUp();
  }
}

// Continued normally elsewhere, nothing of the union room happens.
TEST_F(UnionRoomReturn, AwayFromTheReceptionTheContinueIsAnOrdinaryOne) {
  const Location at = {ekit::kVoskelCenterMap, -1, 5, 6, DIR_NORTH};
  ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
  EXPECT_EQ(sFieldSysPtr->location->mapId, ekit::kVoskelCenterMap);
  EXPECT_EQ(PlayerAvatar_GetXCoord(sFieldSysPtr->playerAvatar), 5);
  EXPECT_FALSE(CheckFlag966(Save_VarsFlags_Get(sFieldSysPtr->saveData)));
}

// Every frame the host hears whether a warp task is anywhere in the task
// chain: through a whole warp, from its first frame to its last.
TEST_F(MapChanges, TheHostHearsOfTheTransitionEveryFrameAWarpTaskRuns) {
  sDestination = {ekit::kMapB, 0, 0, 0, DIR_NORTH};
  sWarp = WarpWithSound;
  ASSERT_NE(FieldSystem_CreateTask(fs_, Task_Script, nullptr), nullptr);
  std::vector<BOOL> expected;
  sTransitionWindows.clear();
  for (u32 i = 0; i < 120 && fs_->task; i++) {
    MainLoopPass();
    BOOL warp = FALSE;
    for (TaskManager *t = fs_->task; t; t = t->parent) warp |= PortSpeed4_IsWarpTask(t->func);
    expected.push_back(warp);
  }
  ASSERT_FALSE(fs_->task);
  EXPECT_EQ(sTransitionWindows, expected);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), TRUE), (long)expected.size() - 1)
      << "from the frame the script called the warp to the one before the chain ended";
  EXPECT_FALSE(expected.back());
}

} // namespace e_map_change_test
