// The field's checks in building B over a floor of the case's: its
// events loaded, the avatar a zeroed record whose tile and facing are the
// case's (the wraps of field_music_test.cpp), the door transitions it
// starts seen and dropped.
#pragma once
#include <utility>
#include <vector>

#include "f/door_transition.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/map_header_data.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"

#include "avatar_fixture.h"
#include "field_fixture.h"
#include "fkit.h"

namespace ftest {

constexpr u16 kWall = 0x8000, kDoor = 0x69, kEastEntrance = 0x62, kWestWarp = 0x6D, kSouthWarp = 0x6F,
              kEastStairs = 0x5E;

class FieldChecksTest : public BuildingBTest {
 protected:
  void SetUp() override {
    BuildingBTest::SetUp();
    for (u32 a : {fkit::kEventsArchive, fkit::kWildArchive, fkit::kInitScriptArchive}) UseKitFile(PathOf(a).c_str());
    QZ_NS::MapHeaderData_Init(fieldSystem_, QZ_NS::HEAP_FIELD);
    QZ_NS::MapHeaderData_Load(fieldSystem_, fkit::kMapB);
    // The field map's heap, which the step checks' item reads and the day
    // care's creatures use.
    ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::HEAP_FIELD_MAP, 0x10000));
    avatar_ = {};
    fieldSystem_->playerAvatar = &avatar_;
    QZ_NS::sFieldSystem = fieldSystem_;
    gAsserts = 0;
  }
  void TearDown() override {
    gAvatar = {};
    QZ_NS::sFieldSystem = nullptr;
    fieldSystem_->playerAvatar = nullptr;
    while (fieldSystem_->task) DropTask();
    QZ_NS::MapHeaderData_Free(fieldSystem_);
    BuildingBTest::TearDown();
  }
  // A floor with these tiles, the rest open.
  void Floor(const std::vector<std::pair<std::pair<int, int>, u16>> &tiles) {
    std::vector<u16> floor(1024, 0);
    for (const auto &t : tiles) floor[t.first.second * 32 + t.first.first] = t.second;
    if (fieldSystem_->mapMatrix) {
      QZ_NS::TerrainAttributes_Free(fieldSystem_);
      QZ_NS::MapMatrix_Free(fieldSystem_->mapMatrix);
      fieldSystem_->mapMatrix = nullptr;
    }
    LayFloor(floor);
  }
  static void Stand(int x, int z, int dir) { gAvatar = {true, 0, x, z, dir}; }
  // Building B's one warp moved to the tile, leading to map A's warp 2.
  void WarpAt(int x, int z) {
    ASSERT_TRUE(QZ_NS::MapHeaderData_SetWarpEventPos(fieldSystem_, 0, (u32)x, (u32)z));
    ASSERT_TRUE(QZ_NS::MapHeaderData_SetWarpEventDestHeaderID(fieldSystem_, 0, fkit::kMapA));
    ASSERT_TRUE(QZ_NS::MapHeaderData_SetWarpEventDestWarpID(fieldSystem_, 0, 2));
  }
  // The door transition the check started, or null.
  const QZ_NS::DoorTransitionEnv *Started() const {
    const QZ_NS::FieldTask *task = fieldSystem_->task;
    return task && task->func == QZ_NS::FieldTask_DoorTransition ? (const QZ_NS::DoorTransitionEnv *)task->env : nullptr;
  }
  void DropTask() {
    QZ_NS::FieldTask *task = fieldSystem_->task;
    fieldSystem_->task = task->prev;
    QZ_NS::Heap_Free(task->env);
    QZ_NS::Heap_Free(task->dummy1C);
    QZ_NS::Heap_Free(task);
  }
  QZ_NS::Location *Entrance() { return QZ_NS::FieldOverworldState_GetEntranceLocation(State()); }
  QZ_NS::Location *Exit() { return QZ_NS::FieldOverworldState_GetExitLocation(State()); }
  static void ExpectAt(const QZ_NS::Location &l, const QZ_NS::Location &want) {
    EXPECT_EQ(l.mapId, want.mapId);
    EXPECT_EQ(l.warpId, want.warpId);
    EXPECT_EQ(l.x, want.x);
    EXPECT_EQ(l.z, want.z);
    EXPECT_EQ(l.faceDirection, want.faceDirection);
  }
  QZ_NS::PlayerAvatar avatar_ = {};
};

}  // namespace ftest
