// The passages between maps through the running game: walking into map
// A's door takes the player into building B with the door's animation and
// B's music, walking out through B's exit brings him back out of A's door;
// the pair of map kinds chooses the passage; a ladder's climb; a stair
// passage facing neither way asserts and still changes the map.
#include <string>
#include <vector>

#include "e/field_system.h"
#include "e/field_task.h"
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

// The field map's animations the passages run, in order.
namespace e_field_transition_test {
std::vector<std::string> sAnimations;
}
#define SEEN_ANIMATION(mangled, name, params, args)                     \
  extern "C" BOOL __real_##mangled params;                              \
  extern "C" BOOL __wrap_##mangled params {                             \
    e_field_transition_test::sAnimations.push_back(name);               \
    return __real_##mangled args;                                       \
  }
SEEN_ANIMATION(_ZN3vaz13ov01_021E90E4EPNS_11FieldSystemEPv, "door in", (FieldSystem * fs, void *r), (fs, r))
SEEN_ANIMATION(_ZN3vaz13ov01_021E9374EPNS_11FieldSystemEPv, "door out", (FieldSystem * fs, void *r), (fs, r))
SEEN_ANIMATION(_ZN3vaz13ov01_021E9FF8EPNS_11TaskManagerE, "zoom in", (TaskManager * t), (t))
SEEN_ANIMATION(_ZN3vaz13ov01_021EA128EPNS_11TaskManagerE, "fade in", (TaskManager * t), (t))

namespace e_field_transition_test {

using e_field_system_test::sSoundsHeard;

class Passages : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    sAnimations.clear();
  }
  // What the frames of a passage showed.
  struct Seen {
    bool ranTheTransition = false, hiddenOnArrival = false;
    VEC_Vec lastOnTheOldMap = {};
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
      if (fs_->location->mapId == from && fs_->playerAvatar)
        s.lastOnTheOldMap = *PlayerAvatar_GetPositionVector(fs_->playerAvatar);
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
  // The lines of the game's own failed checks in `err` (the sound layer's,
  // with no sequences in the case's folder, are the sound's own).
  static std::vector<std::string> CheckLines(const std::string &err) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = err.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = err.substr(at, end - at);
      if (line.rfind("qzport: vaz: ", 0) == 0 && line.find("archive") == std::string::npos) lines.push_back(line);
    }
    return lines;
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
  EXPECT_EQ(Z(), ekit::kMapBWarpZ);
  EXPECT_EQ(PlayerAvatar_GetFacingDirection(fs_->playerAvatar), (u32)DIR_SOUTH);
  EXPECT_EQ(sAnimations, (std::vector<std::string>{"door in", "fade in"})) << "B's exit is no door";
  EXPECT_TRUE(sSoundsHeard.empty()) << "the door's own sound is its animation's";
  EXPECT_EQ(GetSoundDataPointer()->fieldBgm, MusicOf(ekit::kMapBDayMusic, ekit::kMapBNightMusic));
  const Location *entrance = LocalFieldData_GetEntrancePosition(Save_LocalFieldData_Get(fs_->saveData));
  EXPECT_EQ(entrance->mapId, ekit::kMapA);
  EXPECT_EQ(entrance->x, ekit::kDoorX);
  EXPECT_EQ(entrance->z, ekit::kDoorZ);

  // Out of B southward: a building's exit onto map A, whose door plays.
  sAnimations.clear();
  const Seen out = Pass(PAD_KEY_DOWN);
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
  EXPECT_EQ(X(), ekit::kDoorX);
  EXPECT_EQ(Z(), ekit::kDoorZ);
  EXPECT_EQ(sAnimations, (std::vector<std::string>{"door out"}));
  EXPECT_EQ(sSoundsHeard, (std::vector<u16>{MAP_CHANGE_SOUND})) << "the fade out of B sounds the passage";
  EXPECT_TRUE(out.hiddenOnArrival) << "inside the door until it opens";
  EXPECT_FALSE(PlayerAvatar_GetMapObject(fs_->playerAvatar)->flags & MAP_OBJ_HIDDEN) << "out of it after";
  EXPECT_TRUE(IsPaletteFadeFinished());
  EXPECT_EQ(GetSoundDataPointer()->fieldBgm, MusicOf(ekit::kMapADayMusic, ekit::kMapANightMusic));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "every work freed";
  EXPECT_EQ(CheckLines(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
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
    EXPECT_EQ(s.lastOnTheOldMap.y - before.y, c.dy) << c.facing;
    EXPECT_EQ(s.lastOnTheOldMap.z - before.z, c.dz) << c.facing;
    EXPECT_NE(fs_->location->mapId, from);
    EXPECT_EQ(PlayerAvatar_GetFacingDirection(fs_->playerAvatar), (u32)DIR_NORTH);
    EXPECT_EQ(PlayerAvatar_GetPositionVector(fs_->playerAvatar)->y, 0) << "on B's floor";
    EXPECT_EQ(PlayerAvatar_GetTransitionFlags(fs_->playerAvatar) & 0x200, 0u) << "the climbing sprite gone";
    // Back to A for the next case.
    ASSERT_NE(NewFieldTransitionEnvironment(fs_, ekit::kMapA, -1, 7, 9, DIR_SOUTH, TRANSITION_PLAIN), nullptr);
    Pass(0);
  }
  EXPECT_EQ(CheckLines(testing::internal::GetCapturedStderr()), std::vector<std::string>{});
}

// Stairs taken facing up: the leaving and the arriving animation each
// assert and give no step, and the passage still ends on the new map.
TEST_F(Passages, StairsTakenFacingNeitherWayAssertAndStillChangeTheMap) {
  testing::internal::CaptureStderr();
  Start(TRANSITION_STAIRS, DIR_NORTH);
  const std::string stairs = "qzport: vaz: a stair passage faced neither west nor east; the player is not moved";
  EXPECT_EQ(CheckLines(testing::internal::GetCapturedStderr()), (std::vector<std::string>{stairs, stairs}));
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_TRUE(MapObject_IsMovementPaused(PlayerAvatar_GetMapObject(fs_->playerAvatar)));
}

} // namespace e_field_transition_test
