// The passages between maps through the running game: walking into map
// A's door takes the player into building B with the door's animation and
// B's music, walking out through B's exit brings him back out of A's door;
// the pair of map kinds chooses the passage; a ladder's climb; a stair
// passage facing neither way asserts and still changes the map.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "e/camera.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/field_anim_manager.h"
#include "e/field_transition.h"
#include "e/heap.h"
#include "e/map_change.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound.h"
#include "e/system.h"
#include "continued_field.h"
#include "ekit.h"

using namespace QZ_NS;

// The field map's animations the passages run, in order, a routine called
// on consecutive frames once.
namespace e_field_transition_test {
std::vector<std::string> sAnimations;
}
#define SEEN_ANIMATION(mangled, name, params, args)                     \
  extern "C" BOOL __real_##mangled params;                              \
  extern "C" BOOL __wrap_##mangled params {                             \
    auto &seen = e_field_transition_test::sAnimations;                  \
    if (seen.empty() || seen.back() != name) seen.push_back(name);      \
    return __real_##mangled args;                                       \
  }
SEEN_ANIMATION(_ZN3vaz13ov01_021E90E4EPNS_11FieldSystemEPv, "door in", (FieldSystem * fs, void *r), (fs, r))
SEEN_ANIMATION(_ZN3vaz13ov01_021E9374EPNS_11FieldSystemEPv, "door out", (FieldSystem * fs, void *r), (fs, r))
SEEN_ANIMATION(_ZN3vaz13ov01_021E9FF8EPNS_11TaskManagerE, "zoom in", (TaskManager * t), (t))
SEEN_ANIMATION(_ZN3vaz13ov01_021EA128EPNS_11TaskManagerE, "fade in", (TaskManager * t), (t))

// The screen fades started, by main-screen and lower-screen type.
namespace e_field_transition_test {
std::vector<std::pair<u32, u32>> sFades;
}
extern "C" void __real__ZN3vaz22BeginNormalPaletteFadeEjjjtiij(u32, u32, u32, u16, s32, s32, u32);
extern "C" void __wrap__ZN3vaz22BeginNormalPaletteFadeEjjjtiij(u32 mode, u32 main, u32 sub, u16 color, s32 steps,
                                                                s32 frames, u32 heap) {
  e_field_transition_test::sFades.push_back({main, sub});
  __real__ZN3vaz22BeginNormalPaletteFadeEjjjtiij(mode, main, sub, color, steps, frames, heap);
}

// The walking companion a case gives: active, hidden, allowed on the
// destination, its return to the ball in use for so many frames; and the
// preview picture row of one map (255 none) with the pictures shown.
namespace e_field_transition_test {
struct Companion {
  bool given = false, active = false, hidden = false, mayFollow = true;
  u32 ballFrames = 0, ballAsked = 0;
};
Companion sCompanion;
u32 sPreviewMap, sPreviewRow = 255;
std::vector<std::pair<u32, BOOL>> sPreviewsShown;
FieldAnimManager sBall;
} // namespace e_field_transition_test
using e_field_transition_test::sCompanion;
extern "C" BOOL __real__ZN3vaz19FollowVren_IsActiveEPNS_11FieldSystemE(FieldSystem *);
extern "C" BOOL __wrap__ZN3vaz19FollowVren_IsActiveEPNS_11FieldSystemE(FieldSystem *fs) {
  return sCompanion.given ? sCompanion.active : __real__ZN3vaz19FollowVren_IsActiveEPNS_11FieldSystemE(fs);
}
extern "C" BOOL __real__ZN3vaz13ov01_022057C4EPNS_11FieldSystemE(FieldSystem *);
extern "C" BOOL __wrap__ZN3vaz13ov01_022057C4EPNS_11FieldSystemE(FieldSystem *fs) {
  return sCompanion.given ? sCompanion.hidden : __real__ZN3vaz13ov01_022057C4EPNS_11FieldSystemE(fs);
}
extern "C" BOOL __real__ZN3vaz39FollowVren_GetPermissionBySpeciesAndMapEjj(u32, u32);
extern "C" BOOL __wrap__ZN3vaz39FollowVren_GetPermissionBySpeciesAndMapEjj(u32 species, u32 map) {
  return sCompanion.given ? sCompanion.mayFollow : __real__ZN3vaz39FollowVren_GetPermissionBySpeciesAndMapEjj(species, map);
}
// The companion's object when a case gives one.
namespace e_field_transition_test {
MapObject sCompanionObject;
}
extern "C" MapObject *__real__ZN3vaz23FollowVren_GetMapObjectEPNS_11FieldSystemE(FieldSystem *);
extern "C" MapObject *__wrap__ZN3vaz23FollowVren_GetMapObjectEPNS_11FieldSystemE(FieldSystem *fs) {
  return sCompanion.given ? &e_field_transition_test::sCompanionObject
                          : __real__ZN3vaz23FollowVren_GetMapObjectEPNS_11FieldSystemE(fs);
}
extern "C" FieldAnimManager *__real__ZN3vaz28FollowVren_StartReturnToBallEPNS_9MapObjectEj(MapObject *, u32);
extern "C" FieldAnimManager *__wrap__ZN3vaz28FollowVren_StartReturnToBallEPNS_9MapObjectEj(MapObject *o, u32 mode) {
  if (!sCompanion.given) return __real__ZN3vaz28FollowVren_StartReturnToBallEPNS_9MapObjectEj(o, mode);
  sCompanion.ballAsked = mode;
  return &e_field_transition_test::sBall;
}
extern "C" BOOL __real__ZN3vaz24FieldAnimManager_IsInUseEPNS_16FieldAnimManagerE(FieldAnimManager *);
extern "C" BOOL __wrap__ZN3vaz24FieldAnimManager_IsInUseEPNS_16FieldAnimManagerE(FieldAnimManager *slot) {
  if (slot != &e_field_transition_test::sBall) return __real__ZN3vaz24FieldAnimManager_IsInUseEPNS_16FieldAnimManagerE(slot);
  if (sCompanion.ballFrames == 0) return FALSE;
  sCompanion.ballFrames--;
  return TRUE;
}
extern "C" u32 __real__ZN3vaz26MapPreviewGraphic_GetIndexEj(u32);
extern "C" u32 __wrap__ZN3vaz26MapPreviewGraphic_GetIndexEj(u32 map) {
  if (map == e_field_transition_test::sPreviewMap) return e_field_transition_test::sPreviewRow;
  return __real__ZN3vaz26MapPreviewGraphic_GetIndexEj(map);
}
extern "C" void __real__ZN3vaz32MapPreviewGraphic_BeginShowImageEPNS_11TaskManagerEjji(TaskManager *, u32, u32, BOOL);
extern "C" void __wrap__ZN3vaz32MapPreviewGraphic_BeginShowImageEPNS_11TaskManagerEjji(TaskManager *t, u32 row, u32 time,
                                                                                       BOOL lower) {
  e_field_transition_test::sPreviewsShown.push_back({row, lower});
  __real__ZN3vaz32MapPreviewGraphic_BeginShowImageEPNS_11TaskManagerEjji(t, row, time, lower);
}

namespace e_field_step_checks_test {
extern std::vector<std::string> sSeen;  // the sounds stopped, as "stop id frames"
}

namespace e_field_transition_test {

using e_field_system_test::sSoundsHeard;

class Passages : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    sAnimations.clear();
    sCompanion = {};
    sPreviewMap = 0, sPreviewRow = 255;
    sPreviewsShown.clear();
  }
  void TearDown() override {
    sCompanion = {};
    sPreviewRow = 255;
    ContinuedOnMapA::TearDown();
  }
  // Passes from a door passage's start until the door's animation runs.
  u32 FramesUntilTheDoorOpens() {
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, DIR_SOUTH);
    EXPECT_NE(NewFieldTransitionEnvironment(fs_, ekit::kMapB, 0, 0, 0, DIR_SOUTH, TRANSITION_DOOR), nullptr);
    u32 frames = 0;
    for (; frames < 60 && sAnimations.empty(); frames++) MainLoopPass();
    Pass(0);
    return frames;
  }
  // What the frames of a passage showed.
  struct Seen {
    bool ranTheTransition = false, hiddenOnArrival = false;
    VEC_Vec lastOnTheOldMap = {};
    FX_fx32 highestOnTheOldMap = INT32_MIN;
  };
  // Passes with `keys` held until a passage has begun and ended.
  Seen Pass(u32 keys) {
    Seen s;
    const s32 from = fs_->location->mapId;
    bool begun = false;
    for (u32 i = 0; i < 200 && !(begun && !fs_->task); i++) {
      etest::Press(keys);
      MainLoopPass();
      if (fs_->task && fs_->task->func == Task_FieldTransition) s.ranTheTransition = true;
      begun = begun || fs_->task;
      if (fs_->location->mapId == from && fs_->playerAvatar) {
        s.lastOnTheOldMap = *PlayerAvatar_GetPositionVector(fs_->playerAvatar);
        s.highestOnTheOldMap = std::max(s.highestOnTheOldMap, s.lastOnTheOldMap.y);
      }
      if (fs_->location->mapId != from && fs_->playerAvatar &&
          (PlayerAvatar_GetMapObject(fs_->playerAvatar)->flags & MAP_OBJ_HIDDEN))
        s.hiddenOnArrival = true;
    }
    etest::Press(0);
    EXPECT_FALSE(fs_->task) << "the passage never ended";
    return s;
  }
  // A passage of `kind` to B's warp started as the field map's checks do.
  Seen Start(u32 kind, s32 facing) {
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, facing);
    EXPECT_NE(NewFieldTransitionEnvironment(fs_, ekit::kMapB, 0, 0, 0, facing, kind), nullptr);
    return Pass(0);
  }
  s32 X() { return PlayerAvatar_GetXCoord(fs_->playerAvatar); }
  s32 Z() { return PlayerAvatar_GetZCoord(fs_->playerAvatar); }
};

TEST_F(Passages, WalkingIntoTheDoorTakesThePlayerIntoBAndOutThroughItsExit) {
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  testing::internal::CaptureStderr();
  const Seen in = Pass(PAD_KEY_DOWN);
  EXPECT_TRUE(in.ranTheTransition);
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(X(), ekit::kMapBWarpX);
  EXPECT_EQ(Z(), ekit::kMapBExitZ) << "facing south he walks out of the fade one tile";
  EXPECT_EQ(PlayerAvatar_GetFacingDirection(fs_->playerAvatar), (u32)DIR_SOUTH);
  EXPECT_EQ(sAnimations, (std::vector<std::string>{"door in", "fade in"})) << "B's exit is no door";
  EXPECT_TRUE(sSoundsHeard.empty()) << "the door's own sound is its animation's";
  EXPECT_EQ(GetSoundDataPointer()->fieldBgm, MusicOf(ekit::kMapBDayMusic, ekit::kMapBNightMusic));
  const Location *entrance = LocalFieldData_GetEntrancePosition(Save_LocalFieldData_Get(fs_->saveData));
  EXPECT_EQ(entrance->mapId, ekit::kMapA);
  EXPECT_EQ(entrance->x, ekit::kDoorX);
  EXPECT_EQ(entrance->z, ekit::kDoorZ);

  // Out of B southward: a building's exit onto map A, whose door opens,
  // lets the player step out south and closes behind him.
  sAnimations.clear();
  const Seen out = Pass(PAD_KEY_DOWN);
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
  EXPECT_EQ(X(), ekit::kDoorX);
  EXPECT_EQ(Z(), ekit::kDoorZ + 1);
  EXPECT_EQ(sAnimations, (std::vector<std::string>{"door out"}));
  EXPECT_EQ(sSoundsHeard, (std::vector<u16>{MAP_CHANGE_SOUND, 1540, 1542}))
      << "the fade out of B sounds the passage, then the door opens and closes";
  EXPECT_TRUE(out.hiddenOnArrival) << "inside the door until it opens";
  EXPECT_FALSE(PlayerAvatar_GetMapObject(fs_->playerAvatar)->flags & MAP_OBJ_HIDDEN) << "out of it after";
  EXPECT_TRUE(IsPaletteFadeFinished());
  EXPECT_EQ(GetSoundDataPointer()->fieldBgm, MusicOf(ekit::kMapADayMusic, ekit::kMapANightMusic));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "every work freed";
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
}

// Back up into the door it closed behind him: the door opens with its sound
// under the camera's zoom, he walks in and is hidden, and B is entered.
TEST_F(Passages, WalkingBackIntoTheDoorOpensItAndZoomsIn) {
  Pass(PAD_KEY_DOWN);
  Pass(PAD_KEY_DOWN);
  ASSERT_EQ(fs_->location->mapId, ekit::kMapA);
  ASSERT_EQ(Z(), ekit::kDoorZ + 1);
  const u16 angle = Camera_GetPerspectiveAngle(static_cast<Camera *>(fs_->camera));
  sAnimations.clear(), sSoundsHeard.clear();
  u16 lowest = angle;
  bool hiddenOnA = false;
  etest::Press(PAD_KEY_UP);
  for (u32 i = 0; i < 200 && fs_->location->mapId == ekit::kMapA; i++) {
    MainLoopPass();
    if (fs_->location->mapId != ekit::kMapA || !fs_->camera || !fs_->playerAvatar) continue;
    lowest = std::min(lowest, Camera_GetPerspectiveAngle(static_cast<Camera *>(fs_->camera)));
    hiddenOnA = hiddenOnA || (PlayerAvatar_GetMapObject(fs_->playerAvatar)->flags & MAP_OBJ_HIDDEN);
  }
  etest::Press(0);
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  ASSERT_FALSE(sAnimations.empty());
  EXPECT_EQ(sAnimations.front(), "door in");
  ASSERT_FALSE(sSoundsHeard.empty());
  EXPECT_EQ(sSoundsHeard.front(), 1540) << "the door opens with its own sound";
  EXPECT_EQ(angle - lowest, 108) << "nine zoom steps of 12";
  EXPECT_TRUE(hiddenOnA) << "inside the door before the map changes";
}

// Into and out of a cave mouth: its sound once and the camera zooming in by
// 12 a frame until the fade ends: into it the field fade holds the routine
// after its first step, out of it the white fade of 6 steps lets it take 7;
// out of it the player is hidden for the white.
TEST_F(Passages, ACaveMouthSoundsOnceAndZoomsInWhileItFades) {
  for (const u32 kind : {(u32)TRANSITION_INTO_CAVE, (u32)TRANSITION_OUT_OF_CAVE}) {
    SCOPED_TRACE(kind);
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, DIR_SOUTH);
    const s32 from = fs_->location->mapId;
    const u16 angle = Camera_GetPerspectiveAngle(static_cast<Camera *>(fs_->camera));
    sSoundsHeard.clear();
    ASSERT_NE(NewFieldTransitionEnvironment(fs_, ekit::kMapB, 0, 0, 0, DIR_SOUTH, kind), nullptr);
    u16 lowest = angle;
    bool hidden = false;
    for (u32 i = 0; i < 200 && fs_->task; i++) {
      MainLoopPass();
      if (fs_->location->mapId != from || !fs_->camera || !fs_->playerAvatar) continue;
      lowest = std::min(lowest, Camera_GetPerspectiveAngle(static_cast<Camera *>(fs_->camera)));
      hidden = hidden || (PlayerAvatar_GetMapObject(fs_->playerAvatar)->flags & MAP_OBJ_HIDDEN);
    }
    EXPECT_FALSE(fs_->task);
    EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
    EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), (u16)1538), 1);
    EXPECT_EQ(angle - lowest, kind == TRANSITION_INTO_CAVE ? 12 : 84);
    EXPECT_EQ(hidden, kind == TRANSITION_OUT_OF_CAVE);
    Pass(PAD_KEY_DOWN);  // back out of B
  }
}

// Out of a cave into the white: facing north the player shows at once on
// the warp, facing south he walks out one tile; either way the camera is
// back at its angle when the passage ends.
TEST_F(Passages, OutOfACaveFacingNorthShowsAtOnceAndFacingSouthWalksOut) {
  const struct {
    s32 facing;
    s32 dz;
  } cases[] = {{DIR_NORTH, 0}, {DIR_SOUTH, 1}};
  Start(TRANSITION_STAIRS, DIR_NORTH);  // B's camera without a zoom
  const u16 angle = Camera_GetPerspectiveAngle(static_cast<Camera *>(fs_->camera));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.facing);
    Start(TRANSITION_OUT_OF_CAVE, c.facing);
    EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
    EXPECT_EQ(X(), ekit::kMapBWarpX);
    EXPECT_EQ(Z(), ekit::kMapBWarpZ + c.dz);
    EXPECT_FALSE(PlayerAvatar_GetMapObject(fs_->playerAvatar)->flags & MAP_OBJ_HIDDEN);
    EXPECT_EQ(Camera_GetPerspectiveAngle(static_cast<Camera *>(fs_->camera)), angle) << "the zoom out completed";
  }
}

// From a cave: a cave 6, outdoors 5, a building 6; from outdoors: a cave 4,
// a building 6, outdoors asserts; from a building: outdoors 0, a building
// 6, a cave 0; from a map of none of the kinds: asserts. An assertion runs
// the passage as kind 0.
TEST_F(Passages, ThePairOfMapKindsChoosesThePassage) {
  constexpr u32 kCave = 500, kOutdoors = 501, kBuilding = 502, kNone = 503;
  sMapHeaders[kCave].mapType = 3;
  sMapHeaders[kOutdoors].mapType = 1;
  sMapHeaders[kBuilding].mapType = 4;
  sMapHeaders[kNone].mapType = 0;
  const struct {
    u32 from, to, kind;
    bool asserts;
  } cases[] = {{kCave, kCave, 6, false},         {kCave, kOutdoors, 5, false},    {kCave, kBuilding, 6, false},
               {kCave, kNone, 0, true},          {kOutdoors, kCave, 4, false},    {kOutdoors, kBuilding, 6, false},
               {kOutdoors, kOutdoors, 0, true},  {kBuilding, kOutdoors, 0, false}, {kBuilding, kBuilding, 6, false},
               {kBuilding, kCave, 0, false},     {kNone, kOutdoors, 0, true}};
  for (const auto &c : cases) {
    etest::gAsserts = 0;
    EXPECT_EQ(FieldTransition_KindForMaps(c.from, c.to), c.kind) << c.from << " to " << c.to;
    EXPECT_EQ(etest::gAsserts, c.asserts ? 1u : 0u) << c.from << " to " << c.to;
  }
}

// Up a ladder the player rises for 16 frames, and facing south moves back
// too; on the new map he climbs out of the floor facing up, walking again.
TEST_F(Passages, ALadderClimbedFacingSouthAlsoMovesBackAndArrivesFacingUp) {
  const struct {
    s32 facing;
    FX_fx32 dy, dz;
  } cases[] = {{DIR_SOUTH, 16 * 0x800, -16 * 0x1800}, {DIR_EAST, 16 * 0x2000, 0}};
  testing::internal::CaptureStderr();
  for (const auto &c : cases) {
    const VEC_Vec before = *PlayerAvatar_GetPositionVector(fs_->playerAvatar);
    const s32 from = fs_->location->mapId;
    const Seen s = Start(TRANSITION_LADDER_UP, c.facing);
    EXPECT_EQ(s.highestOnTheOldMap - before.y, c.dy) << c.facing;
    EXPECT_EQ(s.lastOnTheOldMap.y, before.y) << "back on the ground once faded";
    EXPECT_EQ(s.lastOnTheOldMap.z - before.z, c.dz) << c.facing;
    EXPECT_NE(fs_->location->mapId, from);
    EXPECT_EQ(PlayerAvatar_GetFacingDirection(fs_->playerAvatar), (u32)DIR_NORTH);
    EXPECT_EQ(PlayerAvatar_GetPositionVector(fs_->playerAvatar)->y, 0) << "on B's floor";
    EXPECT_EQ(PlayerAvatar_GetTransitionFlags(fs_->playerAvatar) & 0x200, 0u) << "the climbing sprite gone";
    // Back to A for the next case.
    ASSERT_NE(NewFieldTransitionEnvironment(fs_, ekit::kMapA, -1, 7, 9, DIR_SOUTH, TRANSITION_PLAIN), nullptr);
    Pass(0);
  }
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
}

// Stairs taken facing up: the leaving and the arriving animation each
// assert and give no step, and the passage still ends on the new map.
TEST_F(Passages, StairsTakenFacingNeitherWayAssertAndStillChangeTheMap) {
  testing::internal::CaptureStderr();
  Start(TRANSITION_STAIRS, DIR_NORTH);
  const std::string stairs = "qzport: vaz: a stair passage faced neither west nor east; the player is not moved";
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()), (std::vector<std::string>{stairs, stairs}));
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_TRUE(MapObject_IsMovementPaused(PlayerAvatar_GetMapObject(fs_->playerAvatar)));
}

// A hidden companion makes the passage wait two frames, and its first step
// then runs a frame of its own (three in all); one that may not walk on
// the destination goes back to its ball first, and the leaving waits
// until that has ended.
TEST_F(Passages, TheWalkingCompanionDelaysTheLeavingAsItMust) {
  sCompanion.given = true;
  const u32 plain = FramesUntilTheDoorOpens();
  const struct {
    bool hidden, mayFollow;
    u32 ballFrames, extra, asked;
  } cases[] = {{true, true, 0, 3, 0}, {false, false, 5, 5, 1}, {false, true, 5, 0, 0}};
  for (const auto &c : cases) {
    NewFieldTransitionEnvironment(fs_, ekit::kMapA, -1, 7, 9, DIR_SOUTH, TRANSITION_PLAIN);
    Pass(0);
    sAnimations.clear();
    sCompanion = {true, true, c.hidden, c.mayFollow, c.ballFrames, 0};
    EXPECT_EQ(FramesUntilTheDoorOpens(), plain + c.extra) << c.hidden << c.mayFollow;
    EXPECT_EQ(sCompanion.ballAsked, c.asked) << "its return to the ball, mode 1";
    EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  }
}

// A destination with a preview picture shows it in place of the arrival
// (lowered for a ladder down); coming out of a cave it never shows.
TEST_F(Passages, APreviewPictureReplacesTheArrivalUnlessComingFromACave) {
  sPreviewMap = ekit::kMapB, sPreviewRow = 3;
  const struct {
    u32 kind, fromType;
    std::vector<std::pair<u32, BOOL>> shown;
    bool arrived;
  } cases[] = {{TRANSITION_DOOR, 1, {{3, FALSE}}, false},
               {TRANSITION_LADDER_DOWN, 1, {{3, TRUE}}, false},
               {TRANSITION_DOOR, 3, {}, true}};
  for (const auto &c : cases) {
    sMapHeaders[ekit::kMapA].mapType = c.fromType & 0xF;
    sPreviewsShown.clear();
    sAnimations.clear();
    Start(c.kind, DIR_SOUTH);
    EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
    EXPECT_EQ(sPreviewsShown, c.shown) << c.kind << " from " << c.fromType;
    const bool arrivalRan = std::find(sAnimations.begin(), sAnimations.end(), "fade in") != sAnimations.end();
    EXPECT_EQ(arrivalRan, c.arrived) << c.kind << " from " << c.fromType;
    NewFieldTransitionEnvironment(fs_, ekit::kMapA, -1, 7, 9, DIR_SOUTH, TRANSITION_PLAIN);
    Pass(0);
  }
}

// A tile warp waits for a shown companion's return to its ball before the
// screen leaves; a hidden one or a cycling player's is not called back.
TEST_F(Passages, ATileWarpWaitsForTheCompanionsReturnToItsBall) {
  const auto framesUntilLeft = [&](bool hidden, u32 ballFrames) {
    sCompanion = {true, true, false, true, ballFrames, 0};
    sCompanionObject.flags = hidden ? (u32)MAP_OBJ_HIDDEN : 0u;
    const s32 from = fs_->location->mapId;
    FieldSystem_StartTransitionWarp(fs_, from == ekit::kMapA ? ekit::kMapB : ekit::kMapA, 0);
    u32 frames = 0;
    for (; frames < 60 && FieldSystem_FieldMapAppExists(fs_); frames++) MainLoopPass();
    EXPECT_TRUE(etest::UntilFieldIdle(60));
    return std::make_pair(frames, sCompanion.ballAsked);
  };
  const auto plain = framesUntilLeft(true, 4);
  EXPECT_EQ(plain.second, 0u) << "a hidden companion stays";
  const auto called = framesUntilLeft(false, 4);
  EXPECT_EQ(called.second, 1u);
  EXPECT_EQ(called.first, plain.first + 4);
}

// Arriving where no door stands: a plain warp opens the screen with the
// wipe of the player's facing under the camera's zoom back out, another
// passage fades in plainly with no zoom; facing south the player starts
// hidden and walks out one tile, otherwise he shows where he lands.
TEST_F(Passages, AnArrivalWithoutADoorFadesInByItsKindAndFacingSouthWalksOut) {
  const struct {
    u32 kind;
    s32 facing;
    std::pair<u32, u32> fade;
    u16 zoom;
  } cases[] = {{TRANSITION_BUILDING_EXIT, DIR_NORTH, {3, 1}, 80}, {TRANSITION_BUILDING_EXIT, DIR_SOUTH, {5, 1}, 80},
               {TRANSITION_BUILDING_EXIT, DIR_WEST, {7, 1}, 80},  {TRANSITION_BUILDING_EXIT, DIR_EAST, {39, 1}, 80},
               {TRANSITION_PLAIN, DIR_NORTH, {1, 1}, 0},          {TRANSITION_PLAIN, DIR_SOUTH, {1, 1}, 0}};
  Start(TRANSITION_STAIRS, DIR_NORTH);  // B's camera without a zoom
  const u16 angle = Camera_GetPerspectiveAngle(static_cast<Camera *>(fs_->camera));
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  testing::internal::CaptureStderr();
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " facing " << c.facing);
    sFades.clear(), sAnimations.clear();
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, c.facing);
    ASSERT_NE(NewFieldTransitionEnvironment(fs_, ekit::kMapB, 0, 0, 0, c.facing, c.kind), nullptr);
    u16 lowest = angle;
    bool hidden = false, begun = false;
    for (u32 i = 0; i < 200 && fs_->task; i++) {
      MainLoopPass();
      begun = begun || !sAnimations.empty();
      if (!begun || !fs_->camera) continue;
      lowest = std::min(lowest, Camera_GetPerspectiveAngle(static_cast<Camera *>(fs_->camera)));
      hidden = hidden || (PlayerAvatar_GetMapObject(fs_->playerAvatar)->flags & MAP_OBJ_HIDDEN);
    }
    ASSERT_FALSE(fs_->task);
    EXPECT_EQ(sAnimations, std::vector<std::string>{c.kind == TRANSITION_PLAIN ? "fade in" : "zoom in"});
    ASSERT_FALSE(sFades.empty());
    EXPECT_EQ(sFades.back(), c.fade) << "the arrival's fade";
    EXPECT_EQ(angle - lowest, c.zoom) << "lowered by 96 and its first step of 16 back in one frame";
    EXPECT_EQ(Camera_GetPerspectiveAngle(static_cast<Camera *>(fs_->camera)), angle) << "back at its angle";
    EXPECT_EQ(hidden, c.facing == DIR_SOUTH);
    EXPECT_FALSE(PlayerAvatar_GetMapObject(fs_->playerAvatar)->flags & MAP_OBJ_HIDDEN);
    EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
    EXPECT_EQ(X(), ekit::kMapBWarpX);
    EXPECT_EQ(Z(), c.facing == DIR_SOUTH ? ekit::kMapBExitZ : ekit::kMapBWarpZ);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "the fade's state freed";
  }
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
}

// Building B's escalator, its tile the arrival: the player is held, rides
// one tile off it the way he faces while the screen fades, and on the new
// map rides two tiles on from the tile behind it with the animation run
// backwards; each ride plays the escalator's sound and stops it at once
// when done. With no escalator beside him the leaving is a failed check
// and the map changes with no ride.
TEST_F(Passages, AnEscalatorRidesOffOneTileAndOnTwoWithItsSound) {
  auto &stopped = e_field_step_checks_test::sSeen;
  Start(TRANSITION_PLAIN, DIR_NORTH);  // onto B's escalator
  ASSERT_EQ(X(), ekit::kMapBWarpX);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const struct {
    s32 facing, dx;
  } cases[] = {{DIR_EAST, 1}, {DIR_WEST, -1}};
  testing::internal::CaptureStderr();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.facing);
    sSoundsHeard.clear(), stopped.clear();
    const VEC_Vec before = *PlayerAvatar_GetPositionVector(fs_->playerAvatar);
    const Seen s = Start(TRANSITION_ESCALATOR, c.facing);
    EXPECT_EQ(s.lastOnTheOldMap.x - before.x, c.dx * 0x10000) << "one tile off";
    EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
    EXPECT_EQ(X(), ekit::kMapBWarpX + c.dx) << "two tiles on from behind the escalator";
    EXPECT_EQ(Z(), ekit::kMapBWarpZ);
    EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), (u16)1556), 2);
    EXPECT_EQ(std::count(stopped.begin(), stopped.end(), "stop 1556 0"), 2);
    EXPECT_FALSE(PlayerAvatar_GetMapObject(fs_->playerAvatar)->flags & MAP_OBJ_ANIM_PAUSED) << "released";
    EXPECT_TRUE(IsPaletteFadeFinished());
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "the tag and the state freed";
    Start(TRANSITION_PLAIN, DIR_NORTH);  // back onto it
  }
  // From map A, where no escalator stands.
  NewFieldTransitionEnvironment(fs_, ekit::kMapA, -1, 7, 9, DIR_NORTH, TRANSITION_PLAIN);
  Pass(0);
  sSoundsHeard.clear();
  const VEC_Vec onA = *PlayerAvatar_GetPositionVector(fs_->playerAvatar);
  const Seen s = Start(TRANSITION_ESCALATOR, DIR_EAST);
  EXPECT_EQ(s.lastOnTheOldMap.x, onA.x) << "no ride off";
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), (u16)1556), 1) << "the arrival's ride only";
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
}

} // namespace e_field_transition_test
