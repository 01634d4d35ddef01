// Height plates: the kit's slope and flat half answered by hand; edges,
// corners and equal distances; strips by scanline; ten candidates; the
// buffer's 36,864 bytes exactly and one strip more; indexes past their
// arrays and flat normals; the lazy load's frames, its wait for the model
// and a kill; and the loaded map buffers.
#include "f/bdhc.h"

#include "f/sys_task.h"
#include "f/system.h"
#include "f/varc.h"
#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_bdhc_test {

using romfix::Bytes;
using romfix::FHeights;

constexpr FX_fx32 kTile = 16 * 4096, kHalf = 256 * 4096;

class Heights : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    buffers_ = LoadedMapBuffers_New(TRUE);
    ASSERT_NE(buffers_, nullptr);
    bdhc_ = BDHC_New();
    const u32 size = SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS);
    tasks_ = Heap_Alloc(0, size);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_);
  }
  void TearDown() override {
    BDHC_Free(bdhc_);
    LoadedMapBuffers_Free(buffers_);
    EXPECT_TRUE(HeapBack());
    FieldMapModuleTest::TearDown();
  }
  // Opens archive 67 with the section as member 0, at its start.
  VARC *Open(const Bytes &section) {
    WriteArchive(67, {section});
    VARC *land = VARC_ctor(67, HEAP_FIELD_MAP);
    VARC_ReadFromMember(land, 0, 0, 0, nullptr);
    return land;
  }
  void Load(const FHeights &h) {
    VARC *land = Open(romfix::FHeightSection(h));
    void *buffer = nullptr;
    LoadedMapBuffers_GetBDHCFileBufPtr(0, buffers_, &buffer);
    BDHC_Load(land, 0, bdhc_, buffer);
    VARC_dtor(land);
  }
  bool HeightAt(FX_fx32 x, FX_fx32 z, FX_fx32 *out, FX_fx32 current = 0) {
    return CalculateObjectHeight(current, x, z, bdhc_, out);
  }
  static void Frame() { SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr); }
  LoadedMapBuffers *buffers_ = nullptr;
  BDHC *bdhc_ = nullptr;
  void *tasks_ = nullptr;
};

// Plates of one strip side by side at the given heights (flat), each a
// tile wide from x = 0.
FHeights Row(const std::vector<s32> &heights) {
  FHeights h;
  for (size_t i = 0; i < heights.size(); i++) {
    h.points.push_back({(s32)i * kTile, 0});
    h.points.push_back({(s32)(i + 1) * kTile, kTile});
    h.constants.push_back(-heights[i]);
    h.plates.push_back({(u16)(2 * i), (u16)(2 * i + 1), 0, (u16)i});
    h.access.push_back((u16)i);
  }
  h.normals = {{0, 4096, 0}};
  h.strips = {{kTile, (u16)heights.size(), 0}};
  return h;
}

TEST_F(Heights, TheSlopeAndTheFlatHalfAsWorkedByHand) {
  Load(fkit::KitSlopeHeights());
  ASSERT_TRUE(bdhc_->loaded);
  FX_fx32 y = -1;
  for (FX_fx32 x : {-kHalf, -3 * kTile, 2 * kTile, 2 * kTile + 8 * 4096, kHalf}) {
    ASSERT_TRUE(HeightAt(x, 5 * kTile, &y)) << x;
    EXPECT_EQ(y, fkit::KitSlopeHeightAt(x)) << x;
  }
  EXPECT_EQ(y, kHalf / 16);
  // Outside every plate: false, the output untouched.
  y = 77;
  EXPECT_FALSE(HeightAt(kHalf + 1, 0, &y));
  EXPECT_EQ(y, 77);
  EXPECT_FALSE(CalculateObjectHeight(0, 0, 0, nullptr, &y));
  BDHC_MarkNotLoaded(bdhc_);
  EXPECT_FALSE(HeightAt(0, 0, &y));
}

TEST_F(Heights, EdgesCornersAndEqualDistancesPickByTheCurrentHeightThenTheList) {
  Load(Row({0, 10 * 4096, 20 * 4096}));
  FX_fx32 y = 0;
  // The common edge of plates 0 and 1: both candidates, the nearer wins.
  ASSERT_TRUE(HeightAt(kTile, 0, &y, 9 * 4096));
  EXPECT_EQ(y, 10 * 4096);
  ASSERT_TRUE(HeightAt(kTile, kTile, &y, 1 * 4096));  // a corner
  EXPECT_EQ(y, 0);
  // 5 units from both: the first in the access list.
  ASSERT_TRUE(HeightAt(kTile, 0, &y, 5 * 4096));
  EXPECT_EQ(y, 0);
  ASSERT_TRUE(HeightAt(2 * kTile, 0, &y, 15 * 4096));
  EXPECT_EQ(y, 10 * 4096);
}

TEST_F(Heights, StripsByScanlineAndTenCandidatesAtMost) {
  // Three strips ending at z 0, 2 tiles and 4 tiles, each one plate over
  // everything at heights 1, 2 and 3.
  FHeights h;
  h.points = {{-kHalf, -kHalf}, {kHalf, kHalf}};
  h.normals = {{0, 4096, 0}};
  h.constants = {-4096, -2 * 4096, -3 * 4096};
  h.plates = {{0, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 2}};
  h.strips = {{0, 1, 0}, {2 * kTile, 1, 1}, {4 * kTile, 1, 2}};
  h.access = {0, 1, 2};
  Load(h);
  const struct {
    FX_fx32 z, height;
  } cases[] = {{-kHalf, 4096}, {-1, 4096}, {0, 2 * 4096}, {2 * kTile - 1, 2 * 4096}, {2 * kTile, 3 * 4096},
               {4 * kTile, 3 * 4096}, {kHalf, 3 * 4096}};
  for (const auto &c : cases) {
    FX_fx32 y = 0;
    ASSERT_TRUE(HeightAt(0, c.z, &y)) << c.z;
    EXPECT_EQ(y, c.height) << c.z;
  }
  // Eleven plates over one point: the eleventh (nearest) is never a candidate.
  FHeights many;
  many.points = {{0, 0}, {kTile, kTile}};
  many.normals = {{0, 4096, 0}};
  for (u16 i = 0; i < 11; i++) {
    many.constants.push_back(-(100 - 10 * i) * 4096);
    many.plates.push_back({0, 1, 0, i});
    many.access.push_back(i);
  }
  many.strips = {{kTile, 11, 0}};
  Load(many);
  FX_fx32 y = 0;
  ASSERT_TRUE(HeightAt(8 * 4096, 8 * 4096, &y, 0));
  EXPECT_EQ(y, 10 * 4096);
}

TEST_F(Heights, TheBufferTakesExactlyItsBytesAndIndexesMustHold) {
  // One plate's arrays take 40 bytes (two points, a normal, a constant, the
  // plate); 4,600 strips and 12 access entries fill the rest exactly.
  FHeights full = Row({4096});
  full.strips.assign(4600, {kTile, 1, 0});
  full.access.assign(12, 0);
  Load(full);
  EXPECT_TRUE(bdhc_->loaded);
  EXPECT_EQ(gAsserts, 0u);
  full.access.push_back(0);  // two bytes more
  Load(full);
  EXPECT_FALSE(bdhc_->loaded);
  EXPECT_EQ(gAsserts, 1u);
  // Each kind of index past its array leaves the section without heights.
  const auto bad = [](int which) {
    FHeights h = Row({4096, 2 * 4096});
    switch (which) {
    case 0: h.plates[1][0] = 9; break;   // a point
    case 1: h.plates[1][2] = 1; break;   // a normal
    case 2: h.plates[0][3] = 5; break;   // a constant
    case 3: h.strips[0].first = 1; break;  // the run past the list
    case 4: h.access[1] = 2; break;      // a plate
    }
    return h;
  };
  for (int which = 0; which < 5; which++) {
    Load(bad(which));
    EXPECT_FALSE(bdhc_->loaded) << which;
    FX_fx32 y = 0;
    EXPECT_FALSE(HeightAt(0, 0, &y)) << which;
  }
  // A plate lying flat in y is passed over; the other answers.
  FHeights flat = Row({4096, 2 * 4096});
  flat.normals.push_back({4096, 0, 0});
  flat.plates[0][2] = 1;
  Load(flat);
  ASSERT_TRUE(bdhc_->loaded);
  FX_fx32 y = 0;
  EXPECT_FALSE(HeightAt(kTile / 2, 0, &y));
  ASSERT_TRUE(HeightAt(kTile, 0, &y));
  EXPECT_EQ(y, 2 * 4096);
}

TEST_F(Heights, TheLazyLoadWaitsForTheModelReadsInOneFrameAndCanBeKilled) {
  VARC *land = Open(romfix::FHeightSection(fkit::KitSlopeHeights()));
  s32 loading = 1, models = 1;
  SysTask *task = BDHC_LazyLoad(land, 0, bdhc_, &loading, &buffers_->heightFiles[1], &models);
  ASSERT_NE(task, nullptr);
  Frame();
  Frame();  // the model still reads: nothing yet
  EXPECT_FALSE(bdhc_->loaded);
  EXPECT_EQ(bdhc_->stripCount, 0);
  models = 0;
  Frame();  // the header
  EXPECT_EQ(bdhc_->stripCount, 1);
  EXPECT_FALSE(bdhc_->loaded);
  Frame();  // the arrays
  EXPECT_TRUE(bdhc_->loaded);
  EXPECT_EQ(loading, 1);
  Frame();  // the flag drops a frame later
  EXPECT_EQ(loading, 0);
  FX_fx32 y = 0;
  EXPECT_TRUE(HeightAt(2 * kTile, 0, &y));
  EXPECT_EQ(y, kTile / 8);
  // Killed before its header: never loaded, the flag cleared next frame.
  BDHC_Reset(bdhc_);
  loading = 1;
  task = BDHC_LazyLoad(land, 0, bdhc_, &loading, &buffers_->heightFiles[1], &models);
  BDHC_KillLoad(task);
  Frame();
  EXPECT_EQ(loading, 0);
  EXPECT_FALSE(bdhc_->loaded);
  VARC_dtor(land);
}

TEST_F(Heights, BuffersComeFromTheStaticAreaOrTheHeap) {
  LoadedMapBuffers *heap = LoadedMapBuffers_NewWithHeapMapModelFiles(2);  // heights only for 1
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->modelSource, 2);
  EXPECT_EQ(heap->heightSource, 2);
  EXPECT_EQ(heap->heightFiles[0], nullptr);
  void *model = nullptr;
  LoadedMapBuffers_GetMapModelFileBufPtr(3, buffers_, &model);
  EXPECT_EQ((u8 *)model - (u8 *)buffers_->mapModelFiles[0], 3 * (s32)MAP_MODEL_FILE_SIZE);
  void *before = heap->mapModelFiles[0];
  LoadedMapBuffers_SwapMapModelData(buffers_, heap);
  EXPECT_EQ(buffers_->mapModelFiles[0], before);
  EXPECT_EQ(buffers_->modelSource, 2);
  EXPECT_NE(buffers_->heightFiles[0], nullptr);  // heights stay
  LoadedMapBuffers_SwapMapModelData(buffers_, heap);
  LoadedMapBuffers_Free(heap);
  LoadedMapBuffers *none = LoadedMapBuffers_New(FALSE);
  EXPECT_EQ(none->heightFiles[2], nullptr);
  LoadedMapBuffers_Free(none);
}

} // namespace f_bdhc_test
