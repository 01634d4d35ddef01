// The doors' sounds by the kind their model's record gives, a kind outside
// 1-4 a failed check with the first kind's sounds; and the kit's door on the
// continued game.
#include <filesystem>
#include <vector>

#include "continued_field.h"
#include "e/door_animation.h"
#include "e/field_map.h"
#include "e/field_task.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/map_prop_animation.h"
#include "e/varc.h"
#include "ekit.h"
#include "kit_area.h"
#include "e/system.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}
namespace e_field_system_test {
extern std::vector<u16> sSoundsHeard;
}

namespace e_door_animation_test {

class DoorSounds : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x10000));
    std::vector<romfix::Bytes> records;
    for (u8 kind = 0; kind <= 5; kind++) records.push_back(ekit::EPropAttributes(false, 0, false, {0}, kind));
    records.push_back(romfix::Bytes(4, 0));  // a record cut before the kind
    const std::string path = ekit::ArchivePath(ekit::kPropAttributeArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(records)));
    animations_.attributeArchive = VARC_New(ekit::kPropAttributeArchive, HEAP_FIELD_MAP);
    fs_.propAnimations = &animations_;
    etest::gAsserts = 0;
  }
  void TearDown() override {
    VARC_Delete(animations_.attributeArchive);
    HeapTest::TearDown();
  }
  MapPropAnimationManager animations_{};
  FieldSystem fs_{};
};

TEST_F(DoorSounds, EachKindOpensAndClosesWithItsOwnAndOthersAreAFailedCheck) {
  struct Case {
    u32 model, opening, closing, asserts;
  };
  const Case cases[] = {
      {1, 1540, 1542, 0}, {2, 1543, 0, 0}, {3, 1499, 0, 0}, {4, 2325, 2326, 0},
      {0, 1540, 1542, 2},  // no door
      {5, 1540, 1542, 2},  // kind past 4
      {6, 1540, 1542, 2},  // record too short to hold the kind
      {99, 1540, 1542, 2}, // no record at all
  };
  for (const Case &c : cases) {
    etest::gAsserts = 0;
    EXPECT_EQ(GetDoorSE(&fs_, c.model, TRUE), c.opening) << c.model;
    EXPECT_EQ(GetDoorSE(&fs_, c.model, FALSE), c.closing) << c.model;
    EXPECT_EQ(etest::gAsserts, c.asserts) << c.model;
  }
}

TEST(DoorModels, TwoModelsTakeACameraPathAndTheRestNone) {
  EXPECT_EQ(ov01_021E9700(61), 0);
  EXPECT_EQ(ov01_021E9700(224), 1);
  for (u32 model : {0u, 60u, 62u, 223u, 225u}) EXPECT_EQ(ov01_021E9700(model), DOOR_NO_CAMERA_PATH) << model;
}

class DoorOnTheContinuedGame : public etest::ContinuedOnMapA {};

TEST_F(DoorOnTheContinuedGame, TheKitsDoorIsAFirstKindDoorAndItsStateStartsClear) {
  EXPECT_EQ(GetDoorSE(fs_, ekit::kDoorModel, TRUE), 1540u);
  EXPECT_EQ(GetDoorSE(fs_, ekit::kDoorModel, FALSE), 1542u);
  EXPECT_EQ(etest::gAsserts, 0u);
  auto *door = static_cast<DoorAnimState *>(ov01_021E90C0());
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->state, 0u);
  EXPECT_EQ(door->pathDone, 0);
  ov01_021E90DC(7, -3, door);
  EXPECT_EQ(door->x, 7u);
  EXPECT_EQ(door->z, (u32)-3);
  ov01_021E90D4(door);
}

// Three building door models and one outdoor one open without the zoom,
// each only on its own kind of map.
TEST_F(DoorOnTheContinuedGame, BuildingAndOutdoorDoorModelsSkipTheZoomEachOnItsOwnMaps) {
  constexpr u32 kBuilding = 500, kOutdoors = 501;
  sMapHeaders[kBuilding].mapType = 4;
  sMapHeaders[kOutdoors].mapType = 1;
  const s32 map = fs_->location->mapId;
  const struct {
    u32 map, model;
    BOOL noZoom;
  } cases[] = {
      {kBuilding, 63, TRUE}, {kBuilding, 162, TRUE}, {kBuilding, 197, TRUE}, {kBuilding, 124, FALSE},
      {kBuilding, 2, FALSE}, {kOutdoors, 124, TRUE}, {kOutdoors, 63, FALSE}, {kOutdoors, 197, FALSE},
  };
  for (const auto &c : cases) {
    fs_->location->mapId = (s32)c.map;
    EXPECT_EQ(ov01_021EA1F4(fs_, c.model), c.noZoom) << c.map << " " << c.model;
  }
  fs_->location->mapId = map;
}

// A field script's door: the door of the row at a tile loads into its tag
// (a tile of another row or past the row's three finds none, a failed
// check), opens and closes with its sounds, a wait on the running field
// task holds it until the opening has played once, and the tag unloads.
BOOL ScriptWaitingOnTheDoor(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  if ((*state)++ != 0) return TRUE;
  ov01_021E9C00(TaskManager_GetFieldSystem(task), 5);
  return FALSE;
}

TEST_F(DoorOnTheContinuedGame, AScriptLoadsTheDoorOfItsRowOpensItWaitsClosesAndUnloadsIt) {
  auto &heard = e_field_system_test::sSoundsHeard;
  const struct {
    s32 x, z;
    u32 model, asserts;
  } cases[] = {{ekit::kDoorX + 1, ekit::kDoorZ, ekit::kDoorModel, 0}, {ekit::kDoorX - 1, ekit::kDoorZ, ekit::kDoorModel, 0},
               {ekit::kDoorX, ekit::kDoorZ + 1, 0, 1}, {ekit::kDoorX + 2, ekit::kDoorZ, 0, 1}};
  for (const auto &c : cases) {
    etest::gAsserts = 0;
    ov01_021E9AE8(fs_, c.x, c.z, 5);
    EXPECT_EQ(etest::gAsserts, c.asserts) << c.x << "," << c.z;
    EXPECT_EQ(MapPropOneShotAnimationManager_GetAnimationMapPropModelID(fs_->propOneShotAnimations, 5), c.model)
        << c.x << "," << c.z;
    ov01_021E9C20(fs_, 5);
    EXPECT_EQ(MapPropOneShotAnimationManager_GetAnimationMapPropModelID(fs_->propOneShotAnimations, 5), 0u);
  }

  ov01_021E9AE8(fs_, ekit::kDoorX, ekit::kDoorZ, 5);
  heard.clear();
  ov01_021E9BB8(fs_, 5);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  ASSERT_NE(FieldSystem_CreateTask(fs_, ScriptWaitingOnTheDoor, nullptr), nullptr);
  u32 frames = 0, playedBy = 0;
  for (; frames < 120 && fs_->task; frames++) {
    if (!playedBy && MapPropOneShotAnimationManager_IsAnimationLoopFinished(fs_->propOneShotAnimations, 5))
      playedBy = frames;
    MainLoopPass();
  }
  EXPECT_FALSE(fs_->task);
  EXPECT_GT(playedBy, 1u) << "the opening takes frames of its own";
  EXPECT_GE(frames, playedBy) << "the task ended only once the opening had played";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free) << "the wait's state freed";
  ov01_021E9BDC(fs_, 5);
  EXPECT_EQ(heard, (std::vector<u16>{1540, 1542}));
  ov01_021E9C20(fs_, 5);
  EXPECT_EQ(MapPropOneShotAnimationManager_GetAnimationMapPropModelID(fs_->propOneShotAnimations, 5), 0u);

  // With no field task running nothing can wait: a line and nothing else.
  const u32 unloaded = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  testing::internal::CaptureStderr();
  ov01_021E9C00(fs_, 5);
  EXPECT_EQ(etest::CheckLines(testing::internal::GetCapturedStderr()),
            std::vector<std::string>{"qzport: vaz: a wait for door animation 5 with no field task running; nothing waits"});
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), unloaded);
}

} // namespace e_door_animation_test
