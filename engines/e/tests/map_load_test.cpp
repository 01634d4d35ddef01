// Map streaming. Height plates read from sections of the cases' own
// (strips, edges, a bridge in three modes, sections past their bounds,
// the two-frame read); a block's model read over frames; the window's
// slot arithmetic; land data headers; the manager over a 3 x 3 matrix of
// the cases' own (the corner, a walk east across the middle and on over
// the border, turning back, a reversal that waits); and the kit's
// continued game, whose field map loads its window, finds heights on the
// plates and loads the blocks ahead as the player walks.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "continued_field.h"
#include "e/field_map.h"
#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_load.h"
#include "e/map_matrix.h"
#include "e/player_avatar.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/varc.h"
#include "ekit.h"
#include "g3d_resfix.h"
#include "kit_area.h"
#include "romfix/ffieldmapfix.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_map_load_test {

using romfix::Bytes;

// Replaces the archive on disk, so it must run before the archive is opened. A failed write
// returns from this function alone, not from the test that called it.
void WriteArchive(const std::vector<Bytes> &members) {
  const std::string path = ekit::ArchivePath(ekit::kLandDataArchive);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(members)));
}

// Heap 4 in heap 3 and a main queue of the case's own, run once a frame.
class FieldMapHeap : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x40000));
    // The queue has room for 16 tasks, and its memory comes from heap 0, outside the field map
    // heap under test. The tasks started by the loaders run from this queue.
    gSystem.mainQueue = SysTaskQueue_PlacementNew(16, Heap_Alloc(0, SysTaskQueue_GetArenaSize(16)));
    etest::gAsserts = 0;
  }
  static void Frame() { SysTaskQueue_RunTasks(gSystem.mainQueue); }
  // Archive 65 opened at the start of member 0.
  static VARC *Opened(const std::vector<Bytes> &members) {
    WriteArchive(members);
    VARC *v = VARC_New(ekit::kLandDataArchive, HEAP_FIELD_MAP);
    u8 none = 0;
    // A read of no bytes, made for the position it leaves the archive at: the loaders under test
    // read on from there. The caller must delete the archive.
    VARC_ReadFromMember(v, 0, 0, 0, &none);
    return v;
  }
};

// ---------------------------------------------------------------- height plates

constexpr s32 kSide = 0x40000, kBridge = 0x20000, kPath = -0x10000, kFar = 0x30000;

// A square crossed by the flat ground (0), a bridge above it and a path
// below, listed in that order in both strips; a fourth plate lies past the
// last strip's bound.
romfix::FHeights Bridge() {
  romfix::FHeights h;
  h.points = {{-kSide, -kSide}, {kSide, kSide}, {0x80000, 0x50000}, {0xC0000, 0x60000}};
  h.normals = {{0, 0x1000, 0}};
  // A plate's plane is normal · point + constant = 0. With the normal straight up this gives y =
  // -constant, hence the negated heights: -0x20000 places the bridge at 0x20000.
  h.constants = {0, -kBridge, -kPath, -kFar};
  // Two corner points, a normal and a constant, all by index. The bridge names its corners in
  // reverse, so the lookup may not rely on the smaller one coming first.
  h.plates = {{0, 1, 0, 0}, {1, 0, 0, 1}, {0, 1, 0, 2}, {2, 3, 0, 3}};
  // The bound in z, the length of the run in the access list and its first entry. Strip 0 ends at
  // z = 0 and owns entries 0 to 2; strip 1 owns entries 3 to 6, the far plate among them.
  h.strips = {{0, 3, 0}, {kSide, 4, 3}};
  h.access = {0, 1, 2, 0, 1, 2, 3};
  return h;
}

class HeightPlates : public FieldMapHeap {
 protected:
  // Reads the section at once; `size` the section's length given.
  HeightPlateData *Read(const Bytes &section, s64 size = -1) {
    VARC *v = Opened({section});
    void *buffer = Heap_Alloc(HEAP_FIELD_MAP, MAP_HEIGHT_BUFFER_SIZE);
    HeightPlateData *record = ov01_021FB254();
    // The length handed over may differ from the section's real one, which lets a case claim a
    // shorter section. The archive is deleted straight afterwards, so later lookups work from
    // memory.
    ov01_021FB270(v, size < 0 ? (u32)section.size() : (u32)size, record, buffer);
    VARC_Delete(v);
    return record;
  }
};

TEST_F(HeightPlates, StripsEdgesAndTheThreeModesOverABridge) {
  HeightPlateData *record = Read(romfix::FHeightSection(Bridge()));
  ASSERT_EQ(record->loaded, 1);
  struct Case {
    u32 mode;
    FX_fx32 current, x, z;
    BOOL found;
    FX_fx32 height;
  };
  // Mode 0 takes the plate nearest the current height, mode 1 the highest and mode 2 the lowest.
  // From 0x1C000 the bridge is 0x4000 away and the ground 0x1C000, so the bridge wins. From
  // -0x8000 the ground and the path are both 0x8000 away, and the first listed is kept. Plate
  // edges count as covered; one unit past them does not.
  const Case cases[] = {
      {0, 0x1C000, 0, -0x8000, TRUE, kBridge},  // nearer the bridge
      {0, 0, 0, -0x8000, TRUE, 0},
      {0, -0x8000, 0, -0x8000, TRUE, 0},        // as near the path: the first listed
      {1, 0, 0, 0x8000, TRUE, kBridge},
      {2, 0, 0, 0x8000, TRUE, kPath},
      {1, 0, kSide, kSide, TRUE, kBridge},       // the corner is covered
      {1, 0, -kSide, -kSide, TRUE, kBridge},
      {0, 0, kSide + 1, 0, FALSE, 0},
      {0, 0, 0x90000, 0x58000, TRUE, kFar},      // past the last bound: the last strip
      {0, 0, 0x90000, -0x58000, FALSE, 0},       // strip 0 does not list it
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.x << ", " << c.z);
    FX_fx32 out = 0x7777;
    EXPECT_EQ(ov01_021FAE50(c.mode, c.current, c.x, c.z, record, &out), c.found);
    if (c.found) {
      EXPECT_EQ(out, c.height);
    }
  }
  // After this call the record no longer counts as loaded: the same square that answered above now
  // finds nothing, without an assertion.
  ov01_021FB360(record);
  FX_fx32 out = 0;
  EXPECT_FALSE(ov01_021FAE50(0, 0, 0, 0, record, &out)) << "not loaded";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(HeightPlates, SectionsPastTheirBoundsAreNotLoaded) {
  // 4601 points, two normals, two constants, a plate, a strip and four
  // access entries take exactly 36,864 bytes.
  auto exact = [] {
    romfix::FHeights h;
    // The sum is 4601 × 8 + 2 × 12 + 2 × 4 + 8 + 8 + 4 × 2 = 36,864. Most points are there as
    // ballast; the plate uses the first two and covers one tile.
    h.points.assign(4601, {0, 0});
    h.points[1] = {0x10000, 0x10000};
    h.normals = {{0, 0x1000, 0}, {0, 0x1000, 0}};
    h.constants = {-0x5000, 0};
    h.plates = {{0, 1, 0, 0}};
    h.strips = {{0x10000, 1, 0}};
    h.access = {0, 0, 0, 0};
    return h;
  };
  struct Case {
    const char *what;
    romfix::FHeights h;
    bool loads;
  };
  std::vector<Case> cases;
  cases.push_back({"exactly the buffer", exact(), true});
  cases.push_back({"two bytes past it", exact(), false});
  // One more 16-bit access entry is the smallest step past the buffer.
  cases.back().h.access.push_back(0);
  cases.push_back({"a corner past the points", exact(), false});
  // Valid points are 0 to 4600, so this is the first index past them. The cases below do the same
  // for the other lists, leaving the total size unchanged so that the index alone is what gets
  // refused.
  cases.back().h.plates[0][1] = 4601;
  cases.push_back({"a normal past the normals", exact(), false});
  cases.back().h.plates[0][2] = 2;
  cases.push_back({"a strip's run past the access list", exact(), false});
  // A run of two from entry 3 would read entries 3 and 4, and the list ends at 3.
  cases.back().h.strips[0] = {0x10000, 2, 3};
  cases.push_back({"an access entry past the plates", exact(), false});
  cases.back().h.access[0] = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    HeightPlateData *record = Read(romfix::FHeightSection(c.h));
    EXPECT_EQ(record->loaded, c.loads ? 1 : 0);
    FX_fx32 out = 0;
    EXPECT_EQ(ov01_021FAE50(0, 0, 0x8000, 0x8000, record, &out), c.loads ? TRUE : FALSE);
    if (c.loads) {
      EXPECT_EQ(out, 0x5000);
    }
    ov01_021FB2E8(record);
  }
  Bytes cut = romfix::FHeightSection(exact());
  // The bytes are whole, but the stated length is one short, and the stated length is what the
  // arrays are checked against.
  HeightPlateData *record = Read(cut, (s64)cut.size() - 1);
  EXPECT_EQ(record->loaded, 0) << "the arrays run past the section";
  romfix::FHeights flat = exact();
  // Solving the plane for y divides by the normal's y, which is zero here. Such a plate is
  // accepted on loading and skipped by the lookup.
  flat.normals[0] = {0x1000, 0, 0};
  record = Read(romfix::FHeightSection(flat));
  EXPECT_EQ(record->loaded, 1);
  FX_fx32 out = 0;
  EXPECT_FALSE(ov01_021FAE50(0, 0, 0x8000, 0x8000, record, &out)) << "a plate flat in y is passed over";
}

TEST_F(HeightPlates, TheTaskWaitsForTheModelReadsOverTwoRunsAndAStopReadsNothing) {
  const Bytes section = romfix::FHeightSection(Bridge());
  VARC *v = Opened({section});
  void *buffer = Heap_Alloc(HEAP_FIELD_MAP, MAP_HEIGHT_BUFFER_SIZE);
  HeightPlateData *record = ov01_021FB254();
  s32 running = 1, busy = 1;
  // The task keeps the addresses of the flags and of the buffer pointer, so these locals must live
  // until it ends. It waits while `busy` is set, then takes three runs: the counts, the arrays,
  // and a last one that clears `running`.
  ov01_021FB308(v, (u32)section.size(), record, &running, &buffer, &busy);
  Frame();
  Frame();
  EXPECT_EQ(record->loaded, 0) << "waiting for the model";
  busy = 0;
  Frame();
  EXPECT_EQ(record->loaded, 0) << "the counts only";
  Frame();
  EXPECT_EQ(record->loaded, 1);
  EXPECT_EQ(running, 1);
  Frame();
  EXPECT_EQ(running, 0);
  HeightPlateData *stopped = ov01_021FB254();
  running = 1;
  // Stopped before its first run, with `busy` already clear, so waiting for the model cannot be
  // the reason that nothing is loaded. The next run does nothing but report the end, and the
  // archive may be deleted only after that.
  ov01_021FB354(ov01_021FB308(v, (u32)section.size(), stopped, &running, &buffer, &busy));
  Frame();
  EXPECT_EQ(running, 0);
  EXPECT_EQ(stopped->loaded, 0);
  VARC_Delete(v);
}

// ---------------------------------------------------------------- block models

Bytes Padded(Bytes file, size_t size) {
  // Zeros are added at the end. A size below the file's own would cut it instead.
  file.resize(size, 0);
  return file;
}

class BlockModels : public FieldMapHeap {};

TEST_F(BlockModels, AModelReadsInChunksOfAtMost57344BytesAndAStoppedOrWrongOneIsNotSetUp) {
  const Bytes model = ekit::KitBlockModel(ekit::kBlockColours[0], true);
  g3dfix::Model other("other", {"root"}, {g3dfix::Material("mat")}), second("second", {"root"}, {g3dfix::Material("mat")});
  struct Case {
    const char *what;
    Bytes file;
    bool stop;
    int ready, ended;  // the frames after which the flag is up and the word down; 0 never
  };
  // A model of one chunk is ready after 3 frames and its task ends a frame later. With 57,345
  // bytes a second read is needed, and both move back by one frame. The file with two models is
  // read like a small one but never set up, so its flag stays down while the task still ends at
  // frame 4.
  const Case cases[] = {
      {"small", model, false, 3, 4},
      {"one whole chunk", Padded(model, MAP_MODEL_CHUNK), false, 3, 4},
      {"a byte past it", Padded(model, MAP_MODEL_CHUNK + 1), false, 4, 5},
      {"stopped before its first run", model, true, 0, 1},
      {"two models", g3dfix::Bmd0({other, second}), false, 0, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    VARC *v = Opened({c.file});
    void *buffer = Heap_Alloc(HEAP_FIELD_MAP, MAP_BLOCK_BUFFER_SIZE);
    QVS_G3dRenderObj obj{};
    // The flag starts at a value other than zero to show that creating the task clears it at once,
    // before any frame has run.
    s32 ready = 7, running = 1;
    SysTask *task = ov01_021F676C(v, 1, (u32)c.file.size(), &obj, &buffer, nullptr, nullptr, &ready, &running);
    EXPECT_EQ(ready, 0);
    if (c.stop) ov01_021F6614(task);
    int readyAt = 0, endedAt = 0;
    for (int frame = 1; frame <= 8; frame++) {
      Frame();
      // Records the first frame on which the flag is seen up. Eight frames leave room beyond the
      // slowest case, which ends at 5.
      if (ready && !readyAt) readyAt = frame;
      if (!running && !endedAt) endedAt = frame;
    }
    EXPECT_EQ(readyAt, c.ready);
    EXPECT_EQ(endedAt, c.ended);
    // The render object starts zeroed, so a model pointer in it proves that the set-up was
    // reached.
    EXPECT_EQ(obj.resMdl != nullptr, c.ready != 0);
    Heap_Free(buffer);
    VARC_Delete(v);
  }
}

// ---------------------------------------------------------------- the window's slots

TEST(MapWindow, SlotsOfBlocksAroundTheTrackedOneAndTheQuadrants) {
  MapLoadManager m{};
  // Three blocks of 32 tiles make a row of 96. Blocks are numbered row by row, which puts block 4
  // in the middle.
  m.matrixWidth = 3, m.matrixHeight = 3, m.rowTiles = 96, m.currentBlock = 4;
  struct Case {
    u8 own;
    s32 block;
    u32 slot;
  };
  // The window is two blocks by two: slots 0 and 1 are the northern pair, 2 and 3 the southern.
  // `own` is the tracked block's slot, which fixes the other three: with block 4 in slot 1 the
  // window holds 3, 4, 6 and 7. Slot 4 is the answer for a block outside the window.
  const Case cases[] = {
      {0, 4, 0}, {0, 5, 1}, {0, 7, 2}, {0, 8, 3}, {0, 3, 4},
      {1, 3, 0}, {1, 6, 2}, {1, 7, 3}, {1, 5, 4},
      {2, 1, 0}, {2, 2, 1}, {2, 5, 3}, {2, 7, 4},
      {3, 0, 0}, {3, 1, 1}, {3, 3, 2}, {3, 4, 3}, {3, 8, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "own slot " << (int)c.own << ", block " << c.block);
    m.ownSlot = c.own;
    EXPECT_EQ(ov01_021F635C(c.block, 0, &m), c.slot);
  }
  m.currentBlock = 2, m.ownSlot = 0;
  EXPECT_EQ(ov01_021F635C(3, 0, &m), 4u) << "east of the row's last block wraps to the next row";
  EXPECT_EQ(ov01_021F635C(5, 0, &m), 2u);
  // Blocks split at their 16th tile; the east half adds 1 and the south half adds 2. Tile (31, 63)
  // is (31, 31) within its block, giving 3, and (32, 0) is the first tile of the next block,
  // giving 0.
  for (auto [x, z, q] : {std::tuple{15u, 15u, 0u}, {16u, 15u, 1u}, {15u, 16u, 2u}, {31u, 63u, 3u}, {32u, 0u, 0u}})
    EXPECT_EQ(ov01_021F6328(x + z * 96, 96), q) << x << ", " << z;
  EXPECT_EQ(ov01_021F6320(&m), 0u);
}

// ---------------------------------------------------------------- land data headers

Bytes Header(u32 attributes, u32 props, u32 model, u32 heights, u32 soundPlates, size_t length) {
  // Five 32-bit words, low byte first, 20 bytes together; the length of the sound plates sits in
  // the upper half of the last. The rest of the member is zeros up to `length`, which need not
  // agree with the sections.
  Bytes b;
  for (u32 v : {attributes, props, model, heights, soundPlates << 16})
    for (int i = 0; i < 4; i++) b.push_back((u8)(v >> 8 * i));
  b.resize(length, 0);
  return b;
}

class LandHeaders : public FieldMapHeap {};

TEST_F(LandHeaders, SectionsMustFitTheirAreasAndTheMember) {
  struct Case {
    const char *what;
    Bytes member;
    BOOL holds;
  };
  // Header, sound plates, attributes, props, model and heights: 2288 bytes, so the case with one
  // byte less cannot hold its last section.
  const u32 whole = 20 + 8 + 2048 + 96 + 100 + 16;
  // The props case guards against wrapping: 20 + 2048 + 0xFFFFFFF0 is 2052 in 32 bits, which would
  // seem to fit the 2068 bytes of that member. A sound plate record is 8 bytes, so a length of 12
  // leaves half a record over, and 512 is 64 whole ones.
  const Case cases[] = {
      {"all in", Header(2048, 96, 100, 16, 8, whole), TRUE},
      {"the largest", Header(2048, 0, 0xF000, 0x9000, 516 - 4, 20 + 512 + 2048 + 0xF000 + 0x9000), TRUE},
      {"attributes short of 2048", Header(2046, 0, 0, 0, 0, 20 + 2046), FALSE},
      {"sound plates past 516", Header(2048, 0, 0, 0, 520, 20 + 520 + 2048), FALSE},
      {"a part record", Header(2048, 0, 0, 0, 12, 20 + 12 + 2048), FALSE},
      {"a model past its buffer", Header(2048, 0, 0xF001, 0, 0, 20 + 2048 + 0xF001), FALSE},
      {"heights past their buffer", Header(2048, 0, 0, 0x9001, 0, 20 + 2048 + 0x9001), FALSE},
      {"past the member", Header(2048, 96, 100, 16, 8, whole - 1), FALSE},
      {"props past the member", Header(2048, 0xFFFFFFF0, 0, 0, 0, 20 + 2048), FALSE},
      {"shorter than a header", Bytes(12, 0), FALSE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WriteArchive({c.member});
    VARC *v = VARC_New(ekit::kLandDataArchive, HEAP_FIELD_MAP);
    MapLandHeader h;
    EXPECT_EQ(MapLandHeader_Read(v, 0, &h), c.holds);
    VARC_Delete(v);
  }
}

// ---------------------------------------------------------------- the manager over a matrix of the cases' own

// A 3 x 3 matrix of blocks 0-8 (members 0-8, block 4 without a model);
// each block's first attribute word is its number, and its model is large
// enough to take two reading frames.
class Streaming : public FieldMapHeap {
 protected:
  void SetUp() override {
    FieldMapHeap::SetUp();
    std::vector<Bytes> land;
    for (u16 b = 0; b < 9; b++) {
      std::vector<u16> words(1024, 0);
      // The number marks the data itself, so a test can tell which block was really read into a
      // slot and not just which one the slot claims to hold.
      words[0] = b;
      // 0xE800 is 59,392 bytes: more than one chunk of 57,344, yet within the model buffer's
      // 0xF000.
      land.push_back(ekit::ELandData(words, {}, {}, Padded(ekit::KitBlockModel(ekit::kBlockColours[0], false), 0xE800),
                                     romfix::FHeightSection(Bridge())));
    }
    WriteArchive(land);
    matrix_.width = matrix_.height = 3;
    // Member 4 still exists in the archive with all its sections; it is the matrix entry that says
    // the block has no model.
    for (u16 b = 0; b < 9; b++) matrix_.models[b] = b == 4 ? (u16)MATRIX_NO_MODEL : b;
  }
  void TearDown() override {
    if (m_) {
      // Ending is a request: the manager needs a tick and its tasks a run before it reports the
      // end. The buffers are freed after that, and before the base class takes the heaps down.
      MapLoadManager_End(m_);
      MapLoadManager_Tick(m_);
      Frame();
      EXPECT_TRUE(MapLoadManager_HasEnded(m_));
      MapLoadManager_FreeVARCAndLoadedMapBuffers(m_);
    }
    FieldMapHeap::TearDown();
  }
  // Positions are at the middle of a tile, half a tile or 0x8000 past its edge: tile 5 gives
  // 0x58000.
  static constexpr s32 Centre(s32 tile) { return tile * 0x10000 + 0x8000; }
  void Start(s32 x, s32 z) {
    m_ = MapLoadManager_New(&matrix_, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    // The first window is read completely inside this call, with no frames in between; the corner
    // test looks at its slots right after it.
    MapLoadManager_InitialLoad(m_, x, z);
    at_ = {Centre(x), 0, Centre(z)};
    // The manager is given the address of the position, so a test moves the target by changing
    // `at_` and the next tick picks it up.
    MapLoadManager_TrackTarget(&at_, m_);
  }
  // One tile in the direction, over `frames` frames.
  void Walk(s32 dx, s32 dz, int frames = 4) {
    for (int f = 0; f < frames; f++) {
      // Four frames move 0x4000 each. A frame count that does not divide 0x10000 would leave the
      // target short of the tile's centre.
      at_.x += dx * 0x10000 / frames, at_.z += dz * 0x10000 / frames;
      Tick();
    }
  }
  void Tick() {
    // One game frame: the manager looks at the target first, then the tasks run, so what it queues
    // gets its first run in the same frame.
    MapLoadManager_Tick(m_);
    Frame();
  }
  void Settle(int cap = 40) {
    // The cap keeps a load that never finishes from hanging the test; no failure is reported here,
    // so the callers' own checks have to catch it.
    for (int i = 0; i < cap && m_->state != MAP_LOAD_IDLE; i++) Tick();
    Tick();
  }
  // The block each slot is assigned to, -1 for an empty slot. The assignment changes as soon as a
  // move starts, well before the data is there.
  std::vector<s32> Blocks() const {
    std::vector<s32> b;
    for (LoadedMap *map : m_->loadedMaps) b.push_back(map->blockIndex);
    return b;
  }
  std::vector<s32> FirstWords() const {
    std::vector<s32> b;
    // Slots without a ready model give -1, so words left from an earlier block or the 0xFFFF fill
    // are not taken for data.
    for (LoadedMap *map : m_->loadedMaps) b.push_back(map->modelReady ? map->attributes[0] : -1);
    return b;
  }
  MapMatrix matrix_{};
  MapLoadManager *m_ = nullptr;
  VEC_Vec at_{};
};

TEST_F(Streaming, TheCornerBlockIsAloneInItsWindow) {
  Start(5, 5);
  // Tile (5, 5) is in the north-west quarter of block 0, so the window reaches north and west of
  // the matrix. The tracked block lands in slot 3, and the other three have nothing to hold.
  EXPECT_EQ(Blocks(), (std::vector<s32>{-1, -1, -1, 0}));
  EXPECT_EQ(m_->ownSlot, 3);
  EXPECT_EQ(m_->loadedMaps[3]->modelReady, 1);
  EXPECT_EQ(m_->loadedMaps[3]->heightPlates->loaded, 1);
  EXPECT_EQ(m_->loadedMaps[0]->attributes[0], 0xFFFF) << "an empty slot keeps its fill";
}

TEST_F(Streaming, WalkingEastAcrossTheMiddleLoadsTheBlocksAheadOverFrames) {
  Start(15, 20);  // quadrant 2 of block 0
  EXPECT_EQ(Blocks(), (std::vector<s32>{-1, 0, -1, 3}));
  Walk(1, 0, 1);
  EXPECT_EQ(m_->numQueuedTasks, 1);
  // Tile 16 begins the east half. The window slides one block east: 0 and 3 pass from the eastern
  // slots to the western ones, and 1 and 4 take the places they left.
  EXPECT_EQ(Blocks(), (std::vector<s32>{0, 1, 3, 4}));
  EXPECT_EQ(m_->ownSlot, 0) << "moved at the start of the move";
  EXPECT_EQ(m_->loadedMaps[1]->modelReady, 0) << "not drawn before its model is read";
  Tick();
  EXPECT_EQ(m_->loadedMaps[1]->modelReady, 0);
  Settle();
  EXPECT_EQ(FirstWords(), (std::vector<s32>{0, 1, 3, -1})) << "block 4 has no model";
  EXPECT_EQ(m_->loadedMaps[1]->heightPlates->loaded, 1);
  // Block 4 has a height section in its member, but without a model its heights are not loaded
  // either.
  EXPECT_EQ(m_->loadedMaps[3]->heightPlates->loaded, 0);
  EXPECT_EQ(m_->currentBlock, 0);
  EXPECT_EQ(m_->quadrant, 3);
  for (int i = 16; i < 31; i++) Walk(1, 0);
  // Tile 32 is in the west half of block 1, whose window is again 0, 1, 3 and 4. The tracked block
  // and its slot change, but there is nothing to read.
  Walk(1, 0);  // 31 to 32: into the next block, at the window's middle
  EXPECT_EQ(m_->numQueuedTasks, 0);
  EXPECT_EQ(m_->currentBlock, 1);
  EXPECT_EQ(m_->ownSlot, 1);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Streaming, TheRowsLastTileQueuesNothing) {
  Start(95, 20);
  const std::vector<s32> before = Blocks();
  // Column 96 does not exist in a row of 96 tiles: as a tile index, 96 + 20 × 96 is the first tile
  // of row 21, so the step must be caught before it is taken for one.
  Walk(1, 0, 1);
  at_.x = Centre(95);  // pushed back: the move never settles
  Tick();
  EXPECT_EQ(m_->numQueuedTasks, 0);
  EXPECT_EQ(Blocks(), before);
}

TEST_F(Streaming, TurningBackCancelsTheTaskItUndoes) {
  Start(15, 20);
  Walk(1, 0, 1);   // east: blocks 1 and 4 to slots 1 and 3
  Tick();          // settled; the first block's model is being read
  Walk(-1, 0, 1);  // back west before it is done
  EXPECT_TRUE(m_->tasks[0].done) << "the east task is cancelled";
  Settle();
  // Being back on tile 15 calls for the window of the start, with blocks 0 and 3 in the eastern
  // slots again and their data intact.
  EXPECT_EQ(Blocks(), (std::vector<s32>{-1, 0, -1, 3}));
  EXPECT_EQ(FirstWords(), (std::vector<s32>{-1, 0, -1, 3}));
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Streaming, AReversalWithTwoTasksQueuedWaitsUntilTheFirstRetires) {
  Start(15, 16);
  Walk(1, 0, 1);  // east from quadrant 2: blocks 1 and 4
  Tick();
  // Tile (16, 15) is in the north-east quarter, so the window becomes the row above the matrix
  // with blocks 0 and 1 below it. Blocks 3 and 4 drop out, which is why going south again has to
  // load them anew.
  Walk(0, -1, 1);  // north from quadrant 3: above the matrix, nothing to load
  Tick();
  EXPECT_EQ(m_->numQueuedTasks, 2);
  Walk(0, 1, 1);  // back south while both are queued
  // The return cannot be queued while both tasks are still there, so it is kept as a request and
  // taken up once the first has gone.
  EXPECT_EQ(m_->pendingRequest.pending, 1);
  EXPECT_TRUE(m_->tasks[1].done) << "the north task is cancelled";
  Settle();
  EXPECT_EQ(m_->pendingRequest.pending, 0);
  EXPECT_EQ(Blocks(), (std::vector<s32>{0, 1, 3, 4}));
  EXPECT_EQ(FirstWords(), (std::vector<s32>{0, 1, 3, -1})) << "block 3 given back and read again";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Streaming, AStepOffTheHalfTileGridIsAFailedCheckAndADiagonalStartsNothing) {
  Start(15, 20);
  at_.x += 0x10000, at_.z += 0x10000;
  Tick();
  EXPECT_EQ(m_->moving, 0);
  EXPECT_EQ(etest::gAsserts, 1u);
  // Undoing the z part leaves the target one tile east of the last position the manager accepted,
  // which is an ordinary move.
  at_.z -= 0x10000;
  Tick();
  EXPECT_EQ(m_->moving, 1) << "one axis again";
}

// ---------------------------------------------------------------- the kit's continued game

class StreamingOnMapA : public etest::ContinuedOnMapA {};

TEST_F(StreamingOnMapA, TheFieldMapLoadsItsWindowWithModelHeightsAttributesAndSoundPlates) {
  MapLoadManager *m = fs_->mapLoadManager;
  ASSERT_NE(m, nullptr);
  std::vector<s32> blocks;
  for (LoadedMap *map : m->loadedMaps) blocks.push_back(map->blockIndex);
  EXPECT_EQ(blocks, (std::vector<s32>{-1, -1, -1, 0})) << "(7, 9) is in block 0's north-west quadrant";
  const LoadedMap *own = m->loadedMaps[3];
  EXPECT_EQ(own->modelReady, 1);
  EXPECT_NE(own->renderObj.resMdl, nullptr);
  EXPECT_EQ(own->heightPlates->loaded, 1);
  u16 word = 0;
  EXPECT_TRUE(TerrainCollisionManager_GetTileAttributes(fs_, ekit::kGrassX, ekit::kFeatureRowZ, &word));
  EXPECT_EQ(word, ekit::kGrassWord);
  const auto *plates = static_cast<const u32 *>(sub_02054874(fs_, 3, 3));
  ASSERT_NE(plates, nullptr);
  EXPECT_EQ(*plates >> 16, 8u) << "the sound-plate word: one record";
  // Column 40 is past the 32 tiles of block 0.
  EXPECT_EQ(sub_02054874(fs_, 40, 3), nullptr) << "block 1 is not resident";
  for (s32 z : {9, 27, 30}) {
    SCOPED_TRACE(z);
    u8 source = 0;
    // The kit's height function counts z from the block's centre, so 16 tiles are taken off. Row
    // 27 becomes 0xB8000, on the slope, where the ground is at 0x6000.
    const FX_fx32 at = z * 0x10000 + 0x8000;
    EXPECT_EQ(FieldSystem_GetTerrainHeight(fs_, 0, 0x38000, at, &source),
              ekit::KitGroundHeight(true, at - 16 * 0x10000));
    EXPECT_EQ(source, 1);
  }
}

class WalkingOnMapA : public etest::ContinuedField {
 protected:
  void At(s32 x, s32 z, s32 facing) {
    const Location at = {ekit::kMapA, -1, x, z, facing};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
    // Fetched after the game has been continued, since that brings up the field system. Assertions
    // raised on the way are not counted.
    fs_ = sFieldSysPtr;
    etest::gAsserts = 0;
  }
  // Holds the key until the player stands on x or z, at most `cap` frames;
  // `each` looks at every frame.
  void HoldUntil(u32 key, s32 x, s32 z, const std::function<void()> &each = {}) {
    // Both coordinates must match, so the fixed one has to be the player's own. Running out of
    // passes is not reported here; callers check the position themselves.
    for (u32 i = 0; i < 200; i++) {
      if (PlayerAvatar_GetXCoord(fs_->playerAvatar) == x && PlayerAvatar_GetZCoord(fs_->playerAvatar) == z) break;
      etest::Press(key);
      MainLoopPass();
      if (each) each();
    }
    etest::Press(0);
    // The key is up for these passes, which lets a step in progress finish before the caller
    // looks.
    for (u32 i = 0; i < 20; i++) MainLoopPass();
  }
  FieldSystem *fs_ = nullptr;
};

TEST_F(WalkingOnMapA, EastAcrossTheMiddleTwoBlocksLoadOverFramesBeforeTheyDraw) {
  ASSERT_NO_FATAL_FAILURE(At(13, 20, DIR_EAST));
  MapLoadManager *m = fs_->mapLoadManager;
  std::vector<std::pair<s32, s32>> seen;  // (block 1's slot ready, block 3's)
  u32 queuedFrames = 0;
  HoldUntil(PAD_KEY_RIGHT, 17, 20, [&] {
    if (m->numQueuedTasks) queuedFrames++;
    seen.emplace_back(m->loadedMaps[1]->modelReady, m->loadedMaps[3]->modelReady);
  });
  EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 17);
  std::vector<s32> blocks;
  for (LoadedMap *map : m->loadedMaps) blocks.push_back(map->blockIndex);
  // This matrix is two blocks wide, so block 0's south-east quarter has the entire square in its
  // window.
  EXPECT_EQ(blocks, (std::vector<s32>{0, 1, 2, 3}));
  EXPECT_EQ(m->loadedMaps[1]->modelReady, 1);
  EXPECT_EQ(m->loadedMaps[3]->modelReady, 1);
  EXPECT_GE(queuedFrames, 4u) << "two blocks, each over frames";
  // Before the crossing these two slots hold blocks 0 and 2; the pair of zeros is the moment when
  // both have been handed to new blocks and neither is read yet.
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair<s32, s32>{0, 0}), seen.end())
      << "a frame with both queued and neither ready";
}

TEST_F(WalkingOnMapA, DownTheSlopeThePlayersHeightIsThePlates) {
  ASSERT_NO_FATAL_FAILURE(At(3, 25, DIR_SOUTH));
  // The slope's plane y = (z - 10 tiles) / 4, z from the block's centre.
  const std::pair<s32, FX_fx32> steps[] = {{26, 0x2000}, {27, 0x6000}, {28, 0xA000}};
  for (auto [z, y] : steps) {
    SCOPED_TRACE(z);
    HoldUntil(PAD_KEY_DOWN, 3, z);
    // Fatal, because a height taken on another row would say nothing about this one.
    ASSERT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), z);
    EXPECT_EQ(PlayerAvatar_GetPositionVector(fs_->playerAvatar)->y, y);
  }
}

} // namespace e_map_load_test
