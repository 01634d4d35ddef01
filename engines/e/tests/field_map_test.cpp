// The field map on the kit's continued game: what its set-up leaves on heap
// 4, its teardown over three frames and set-up over four with heap 3 given
// back, its 3D object tasks drawn by its draw step, a walk over the
// matrix's border changing the zone in the step's frame, the update bits,
// the fade, the preload lists' ends, and a heap 4 heap 3 can't give.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/os_reset.h"
#include "testsupport/kit_tests.h"

#include "continued_field.h"
#include "e/bg_config.h"
#include "e/field_3d_object_task.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_change.h"
#include "e/player_avatar.h"
#include "e/screen_fade.h"
#include "e/system.h"
#include "ekit.h"
#include "romfix/romfix.h"

using namespace QZ_NS;

namespace e_field_map_test {

u32 sRenders, sUpdates, sDeletes;
void Render(Field3dObjectTask *, FieldSystem *, void *) { sRenders++; }
void Update(Field3dObjectTask *, FieldSystem *, void *) { sUpdates++; }
void Delete(Field3dObjectTask *, FieldSystem *, void *) { sDeletes++; }

class FieldMapRun : public etest::ContinuedOnMapA {
 protected:
  // Passes until `done` holds, at most `cap`; the number taken, or cap + 1.
  template <typename F>
  static u32 PassesUntil(F done, u32 cap) {
    for (u32 i = 1; i <= cap; i++) {
      MainLoopPass();
      if (done()) return i;
    }
    return cap + 1;
  }
};

TEST_F(FieldMapRun, SetUpLeavesItsWorkLayersAndPreloadListOnHeap4) {
  FieldMapData *work = fs_->mapData;
  ASSERT_NE(work, nullptr);
  ASSERT_NE(work->objectTaskManager, nullptr);
  EXPECT_EQ(work->objectTaskManager->count, FIELD_MAP_OBJECT_TASKS);
  EXPECT_EQ(fs_->mapUpdateFlags, FIELD_MAP_UPDATE_ALL);
  EXPECT_EQ(fs_->effectDepthBias, 8);
  ASSERT_NE(fs_->preloadList, nullptr);
  EXPECT_EQ(MapObjectsToPreload_GetCount(fs_->preloadList), 3);
  const u32 *ids = MapObjectsToPreload_GetIDs(fs_->preloadList);
  EXPECT_EQ(std::vector<u32>(ids, ids + 5), (std::vector<u32>{3, 101, 102, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(gSystem.vBlankCallback, FieldMap_VBlankCallback);
  EXPECT_EQ(gSystem.vBlankArg, fs_);
  ASSERT_NE(fs_->bgConfig, nullptr);
  for (u8 layer = 1; layer <= 3; layer++) {
    SCOPED_TRACE(layer);
    EXPECT_NE(fs_->bgConfig->layers[layer].tilemapBuffer, nullptr);
    EXPECT_EQ(fs_->bgConfig->layers[layer].bufferSize, 0x800u);
  }
  EXPECT_EQ(fs_->bgConfig->heapId, HEAP_FIELD_MAP);
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), 2 * ekit::kFieldMapHeapSize);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// The field system ends the field map by clearing its flag: one frame for
// the main to see it, three of teardown; a new start takes four, and heap 3
// gets back all heap 4 took. A 3D object task left running is deleted with
// the field map; its renders come with the draw step only.
TEST_F(FieldMapRun, EndsOverThreeFramesStartsOverFourAndGivesHeap3Back) {
  etest::CopyKitArchives({ekit::kFontArchive});  // the text palettes the set-up loads
  static const Field3dObjectTaskTemplate counted = {3, 8, nullptr, Delete, Update, Render};
  sRenders = sUpdates = sDeletes = 0;
  ASSERT_NE(Field3dObjectTaskManager_CreateTask(fs_->mapData->objectTaskManager, &counted), nullptr);
  for (int i = 0; i < 3; i++) MainLoopPass();
  EXPECT_EQ(sRenders, 3u);
  EXPECT_EQ(sUpdates, 3u);
  ov01_021E631C(fs_, 0);
  for (int i = 0; i < 2; i++) MainLoopPass();
  EXPECT_EQ(sRenders, 3u) << "no draw without update bit 4";
  EXPECT_EQ(sUpdates, 5u);

  FieldSystem_ClearFieldMapRunning(fs_);
  EXPECT_EQ(PassesUntil([&] { return !FieldSystem_FieldMapAppExists(fs_); }, 10), 4u);
  EXPECT_EQ(sDeletes, 1u);
  EXPECT_EQ(fs_->mapData, nullptr);
  EXPECT_EQ(fs_->bgConfig, nullptr);
  EXPECT_EQ(fs_->preloadList, nullptr);
  const u32 heap3 = HeapExp_FndGetTotalFreeSize(3);

  FieldSystem_LoadFieldOverlayInternal(fs_);
  EXPECT_EQ(PassesUntil([&] { return fs_->fieldMapReady != 0; }, 10), 4u);
  EXPECT_EQ(fs_->mapUpdateFlags, FIELD_MAP_UPDATE_ALL) << "the new set-up turns every bit on";
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(3), heap3 - 2 * ekit::kFieldMapHeapSize);
  FieldSystem_ClearFieldMapRunning(fs_);
  EXPECT_EQ(PassesUntil([&] { return !FieldSystem_FieldMapAppExists(fs_); }, 10), 4u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(3), heap3);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(FieldMapRun, UpdateBitsFourAndOneSwitchAlone) {
  const struct {
    void (*set)(FieldSystem *, u32);
    u32 on;
    u32 flags;
  } cases[] = {{ov01_021E631C, 0, 11}, {ov01_021E6340, 0, 10}, {ov01_021E631C, 1, 14},
               {ov01_021E6340, 2, 14}, {ov01_021E6340, 1, 15}, {ov01_021E631C, 7, 11}};
  for (const auto &c : cases) {
    c.set(fs_, c.on);
    EXPECT_EQ(fs_->mapUpdateFlags, c.flags) << c.on;
  }
}

TEST_F(FieldMapRun, TheFadeTakesOnlyInOrOut) {
  FieldMap_FadeScreen(2);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_TRUE(IsPaletteFadeFinished()) << "no fade started";
  FieldMap_FadeScreen(0);
  EXPECT_FALSE(IsPaletteFadeFinished());
  EXPECT_EQ(etest::gAsserts, 1u);
}

// A heap 4 that heap 3 can't give: the game stops with a line at the next
// set-up rather than build the field map on nothing.
TEST_F(FieldMapRun, AHeap4Heap3CantGiveStopsTheGame) {
  u32 size = 0;
  auto *rows = static_cast<u32 *>(PORT_AssetTestFind("KXFE", "map_change_sMapLoadModes", &size));
  ASSERT_GE(size, 8u);
  rows[2 * fs_->mapLoadMode + 1] = 0x4000000;
  FieldSystem_ClearFieldMapRunning(fs_);
  ASSERT_EQ(PassesUntil([&] { return !FieldSystem_FieldMapAppExists(fs_); }, 10), 4u);
  FieldSystem_LoadFieldOverlayInternal(fs_);
  testing::internal::CaptureStderr();
  EXPECT_STOPS(MainLoopPass());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the field map's heap of 67108864 bytes can't be made in heap 3"), std::string::npos) << err;
}

// Map A's cell (0, 0) and its neighbour's (1, 0) meet between x 31 and 32.
class FieldMapBorder : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 30, 9, DIR_EAST};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
    etest::gAsserts = 0;
  }
  // Holds Right until the player's tile is `x`; the passes, or 0.
  u32 WalkEastTo(s32 x) {
    etest::Press(PAD_KEY_RIGHT);
    for (u32 i = 1; i <= 64; i++) {
      MainLoopPass();
      if (PlayerAvatar_GetXCoord(fs_->playerAvatar) == x) return i;
    }
    return 0;
  }
  FieldSystem *fs_ = nullptr;
};

// The player's object takes its new tile in its own task, after the field
// map's frame: the next frame's location takes it, and with it the zone.
TEST_F(FieldMapBorder, AStepOverTheBorderChangesTheZoneInTheFrameTheLocationMoves) {
  ASSERT_NE(WalkEastTo(31), 0u);
  EXPECT_EQ(fs_->location->x, 30);
  MainLoopPass();
  EXPECT_EQ(fs_->location->x, 31) << "the location follows the player";
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA) << "the same header's tile";
  ASSERT_NE(WalkEastTo(32), 0u);
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
  MainLoopPass();
  EXPECT_EQ(fs_->location->x, 32);
  EXPECT_EQ(fs_->location->mapId, ekit::kMapNeighbour) << "in the frame the location changed";
  etest::Press(0);
}

} // namespace e_field_map_test

// The preload lists read from their member: a list ends at its mark, after
// 24 ids, or at the member's end.
namespace e_field_map_preload_test {

class PreloadLists : public etest::HeapTest {};

TEST_F(PreloadLists, EndAtTheirMarkAfter24OrAtTheMembersEnd) {
  std::vector<romfix::Bytes> members;
  auto ids = [](std::initializer_list<u16> list) {
    romfix::Bytes b;
    for (u16 id : list) b.push_back((u8)id), b.push_back((u8)(id >> 8));
    return b;
  };
  members.push_back(ids({7, 8, 0xFFFF, 9}));
  romfix::Bytes many;
  for (u16 i = 0; i < 30; i++) many.push_back((u8)(i + 1)), many.push_back(0);
  members.push_back(many);
  romfix::Bytes odd = ids({5, 6});
  odd.pop_back();
  members.push_back(odd);
  members.push_back({});
  const romfix::Bytes archive = romfix::Varc(members);
  const std::string path = ekit::ArchivePath(ekit::kPreloadArchive);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write((const char *)archive.data(), (std::streamsize)archive.size());
  const struct {
    u32 member;
    u16 count;
    std::vector<u32> first;
  } cases[] = {{0, 2, {7, 8, 0xFFFF}}, {1, 24, {1, 2, 3}}, {2, 1, {5, 0xFFFF}}, {3, 0, {0xFFFF}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.member);
    MapObjectsToPreload *list = FetchMapObjectsToPreload(0, c.member);
    EXPECT_EQ(MapObjectsToPreload_GetCount(list), c.count);
    const u32 *got = MapObjectsToPreload_GetIDs(list);
    EXPECT_EQ(std::vector<u32>(got, got + c.first.size()), c.first);
    if (c.count == 24) {
      EXPECT_EQ(got[23], 24u);
    }
    MapObjectsToPreload_Free(list);
  }
}

} // namespace e_field_map_preload_test
