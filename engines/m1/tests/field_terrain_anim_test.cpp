// The ground animations over the kit's archives 31 and 32: pattern images
// queued into the map texture's video memory only when the shown image
// changes (never on the update that wraps), broken packs refused entry by
// entry, the transform animation shared by the bound blocks; then zone A's
// field, whose pattern runs as the game's frames pass.
#include <cstring>
#include <vector>

#include "g3d_resfix.h"
#include "m1_field_run.h"
#include "m1_g3d_test.h"
#include "m1kit.h"
#include "romfix/mapfix.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_queue.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_terrain_anim.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace m1_field_terrain_anim_test {

// Most of these tests step the animator by hand and look at the copies it queues instead of at
// video memory. The fixture builds a map texture file that counts as uploaded at this base, Open
// creates the animator over the kit's archives, and each Update runs one step, returns the queued
// transfers and empties the queue. A test that needs another pattern pack writes it before Open.
// The last test leaves the fixture aside and watches the animator that a running field made for
// itself.
constexpr u32 kMapTexBase = 0x4000;

class TerrainAnim : public m1test::KitG3dArchiveTest {
 protected:
  void SetUp() override {
    KitG3dArchiveTest::SetUp();
    for (u32 arc : {m1kit::kTerrainSrtArchive, m1kit::kTerrainPatternArchive})
      UseKitArchive(romfix::ArchivePath(arc).c_str());
    // The transfer manager queues into this array, where Update can read the entries.
    QVS_GfdInitVramTransferManager(tasks_, 32);
    // The map textures: "other" first, then "tex" at byte 256, as uploaded.
    g3dfix::TexData d;
    d.images.assign(512, 0);
    // Texture offsets count in units of 8 bytes, so 32 puts "tex" at byte 256. Format 3 has two
    // pixels a byte.
    mapFile_ = g3dfix::Btx0({{"other", 3u << 26, 0}, {"tex", 3u << 26 | 32, 0}}, d);
    QJL_G3DResSetup(&mapTex_, mapFile_.data());
    // Sets by hand the key and flag an upload would leave, so that the animator can work out the
    // address of "tex": 0x4000 + 256 = 0x4100.
    QJL_G3DResGetTexData(&mapTex_)->texKey = QVS_GfdMakeTexKey(kMapTexBase, 512, FALSE);
    QJL_G3DResGetTexData(&mapTex_)->texFlag |= 1;
    // Counted last, so that only what a test allocates is compared in TearDown. A test that
    // creates models must free them itself.
    blocks_ = QJL_HeapGetAllocationCount(0);
  }
  void TearDown() override {
    // Tests that do not call Open pass null here.
    FieldTerrainAnimator_Free(anim_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks_) << "the animations gave their memory back";
    // Takes tasks_ away from the manager before the fixture, and the array with it, is gone.
    QVS_GfdInitVramTransferManager(nullptr, 0);
    KitG3dArchiveTest::TearDown();
  }
  void Open(u32 flags, u32 srtMember = 0, u32 chunks = 2) {
    const GndAnimeWork w = {flags, chunks, m1kit::kTerrainSrtArchive, srtMember, m1kit::kTerrainPatternArchive, 0};
    anim_ = FieldTerrainAnimator_Create(&w, &mapTex_, 0);
    ASSERT_NE(anim_, nullptr);
  }
  // Replaces pattern pack 0 of archive 32.
  static void Pack(const Bytes &pack) {
    // The new archive has this pack as its only member. It must be written before Open, which
    // creates the animator from it.
    romfix::WriteFile(romfix::ArchivePath(m1kit::kTerrainPatternArchive), romfix::Varc({romfix::LzLiterals(pack)}));
  }
  struct Transfer {
    u32 dest, size;
    u8 image;  // its first byte: 0x11 x (pattern + 1)
    // Lets whole lists of transfers be compared in one expectation.
    bool operator==(const Transfer &) const = default;
  };
  // One update; the transfers it queued.
  std::vector<Transfer> Update() {
    FieldTerrainAnimator_Update(anim_);
    std::vector<Transfer> out;
    // A slot with a size is in use; empty ones are skipped.
    for (const GfdVramTransferTask &t : tasks_)
      if (t.szByte) out.push_back({t.dstAddr, t.szByte, *(const u8 *)t.pSrc});
    // The slots are wiped as well as the manager's own record below; otherwise an old transfer
    // would be reported again by the next update.
    std::memset(tasks_, 0, sizeof tasks_);
    QVS_GfdClearVramTransferManagerTask();
    return out;
  }
  GfdVramTransferTask tasks_[32] = {};
  Bytes mapFile_;
  QJL_G3DRes mapTex_{};
  FieldTerrainAnimator *anim_ = nullptr;
  u16 blocks_ = 0;
};

TEST_F(TerrainAnim, EachFramePicksTheLastKeyAtOrBeforeIt) {
  // Each key is a frame, an image and a palette, and the second list gives each target's first
  // key: target 0 has keys 0 to 2, target 1 has key 3. A value is the palette in the high byte and
  // the image in the low one. At frame 19 the last key reached is {10, 5, 2}, which gives 0x0205.
  // Frame 500 lies past the length of 30 and stays on the last key, as the lookup does not wrap.
  const Bytes file = romfix::TerrainPatternController({{0, 4, 1}, {10, 5, 2}, {20, 6, 3}, {0, 9, 0}}, {0, 3}, 30);
  QJBTPController c;
  ASSERT_TRUE(QJBTPController_LoadFile(file.data(), (u32)file.size(), &c));
  const struct {
    u32 target, frame;
    u16 value;
  } cases[] = {{0, 0, 0x0104}, {0, 9, 0x0104}, {0, 10, 0x0205}, {0, 19, 0x0205}, {0, 20, 0x0306}, {0, 500, 0x0306},
               {1, 0, 0x0009}, {1, 25, 0x0009}};
  for (const auto &k : cases) EXPECT_EQ(QJBTPController_GetValue(&c, k.target, k.frame), k.value) << k.frame;
  EXPECT_EQ(QJBTPController_GetLastTargetKeyFrame(&c, 0), 20u);
  // Short files and targets out of order are refused.
  EXPECT_FALSE(QJBTPController_LoadFile(file.data(), (u32)file.size() - 1, &c));
  // The second target's first key comes before the first target's.
  const Bytes backwards = romfix::TerrainPatternController({{0, 1, 0}, {5, 2, 0}}, {1, 0}, 8);
  EXPECT_FALSE(QJBTPController_LoadFile(backwards.data(), (u32)backwards.size(), &c));
}

TEST_F(TerrainAnim, ImagesAreQueuedWhenTheShownOneChangesAndTheWrappingUpdateQueuesNothing) {
  Open(TERRAIN_ANIM_PATTERNS);
  const u32 dest = kMapTexBase + 256, size = m1kit::kTerrainPatternBytes;
  EXPECT_EQ(anim_->patterns[0].vramAddrs[0], (s32)dest) << "tex is the map's second texture";
  // The counter moves before the image is picked, so this is already frame 1, still showing the
  // key of frame 0.
  EXPECT_EQ(Update(), (std::vector<Transfer>{{dest, size, 0x11}})) << "the first update always copies";
  for (int f = 2; f < 10; f++) EXPECT_TRUE(Update().empty()) << f;
  EXPECT_EQ(Update(), (std::vector<Transfer>{{dest, size, 0x22}})) << "frame 10";
  for (int f = 11; f < 20; f++) Update();
  EXPECT_EQ(Update(), (std::vector<Transfer>{{dest, size, 0x33}})) << "frame 20";
  for (int f = 21; f < 30; f++) Update();
  // The 30th update only wraps the counter. Image 0 is due again from here, but its copy waits for
  // the next update.
  EXPECT_TRUE(Update().empty()) << "the counter wraps to 0: nothing this update";
  EXPECT_EQ(Update(), (std::vector<Transfer>{{dest, size, 0x11}})) << "frame 1 shows image 0 again";
  anim_->enabled = 0;
  // 40 updates are more than a whole round of 30, so a counter still running would have met every
  // key.
  for (int f = 0; f < 40; f++) EXPECT_TRUE(Update().empty()) << "frozen";
}

TEST_F(TerrainAnim, BrokenEntriesAndUnknownSizesAreLeftOutAndAPackOfSeventeenRunsSixteen) {
  g3dfix::TexData images;
  images.images.assign(2 * m1kit::kTerrainPatternBytes, 0x44);
  // "tex" of format 0 (no pixels a byte) and "tex" past its own file.
  const Bytes formatless = g3dfix::Btx0({{"tex", 1u << 20 | 1u << 23, 0}}, images);
  // Format 3 at 16 by 16 pixels, two pixels a byte: 128 bytes an image, the size checked at the
  // end.
  const Bytes good = g3dfix::Btx0({{"tex", 3u << 26 | 1u << 20 | 1u << 23, 0}}, images);
  const Bytes ctl = romfix::TerrainPatternController({{0, 0, 0}}, {0}, 4);
  Bytes shortCtl = ctl;
  shortCtl.resize(6);
  std::vector<std::pair<Bytes, Bytes>> entries = {{shortCtl, good}, {ctl, formatless}, {ctl, Bytes(16, 0)}};
  while (entries.size() < 17) entries.push_back({ctl, good});
  Pack(romfix::TerrainPatternPack(entries));
  Open(TERRAIN_ANIM_PATTERNS);
  EXPECT_FALSE(FieldTerrainTexPatAnimation_HasData(&anim_->patterns[0])) << "its controller is cut short";
  // Still counts as having data: its files load, and only the copy is left out for want of a size.
  EXPECT_TRUE(FieldTerrainTexPatAnimation_HasData(&anim_->patterns[1]));
  EXPECT_FALSE(FieldTerrainTexPatAnimation_HasData(&anim_->patterns[2])) << "no texture file";
  const std::vector<Transfer> first = Update();
  // Of the 16 entries run, 0 and 2 have no data and 1 has no size: 16 - 3 = 13. Entry 16 would
  // have made it 14.
  EXPECT_EQ(first.size(), 13u) << "entries 3-15 each copy once; entry 1's size is unknown";
  for (const Transfer &t : first) EXPECT_EQ(t.size, 128u);
}

TEST_F(TerrainAnim, BoundBlocksShareTheTransformFrameAndWrapAtItsLength) {
  Open(TERRAIN_ANIM_SRT, 0, 2);
  QJL_G3DRes *models = QJL_G3DSysReadArcSysResource(m1kit::kG3dArchive, m1kit::kG3dModel);
  ASSERT_NE(models, nullptr);
  QJL_G3DMdl *a = QJL_G3DMdlCreate(models, 0, nullptr), *b = QJL_G3DMdlCreate(models, 1, nullptr);
  FieldTerrainSRTAnimatorChunkState *s0 = FieldTerrainAnimator_GetChunkState(anim_, 0);
  FieldTerrainSRTAnimatorChunkState *s1 = FieldTerrainAnimator_GetChunkState(anim_, 1);
  ASSERT_TRUE(s0 && s1);
  EXPECT_EQ(FieldTerrainAnimator_GetChunkState(anim_, 2), nullptr) << "two slots";
  FieldTerrainSRTAnimatorChunkState_Bind(s0, models, nullptr, QJL_G3DMdlGetEngineModel(a));
  FieldTerrainSRTAnimatorChunkState_Bind(s1, models, nullptr, QJL_G3DMdlGetEngineModel(b));
  const auto frame = [](FieldTerrainSRTAnimatorChunkState *s) { return ((QVS_G3dAnmObj *)s->anmObj)->frame; };
  // One update short of the full length, so the frame stands on the animation's last one. Frames
  // are fixed point, with 4096 for one frame.
  for (u32 f = 1; f < m1kit::kG3dAnimFrames; f++) FieldTerrainAnimator_Update(anim_);
  EXPECT_EQ(frame(s0), (FX_fx32)(m1kit::kG3dAnimFrames - 1) * 4096);
  EXPECT_EQ(frame(s1), frame(s0));
  FieldTerrainAnimator_Update(anim_);
  EXPECT_EQ(frame(s0), 0) << "wrapped at the animation's length";
  // Both slots stand at 0 after the wrap, so the next update tells them apart: the one in use goes
  // to 4096 and the released one stays.
  FieldTerrainSRTAnimatorChunkState_ClearUsedFlag(s1);
  FieldTerrainAnimator_Update(anim_);
  EXPECT_EQ(frame(s0), 4096);
  EXPECT_EQ(frame(s1), 0) << "a released slot takes no more frames";
  // The models go before the resource they were created from, and all of them before TearDown
  // counts the heap's blocks.
  QJL_G3DMdlFree(a);
  QJL_G3DMdlFree(b);
  QJL_G3DResFree(models);
}

class TerrainAnimRun : public m1test::FieldRunTest {};

TEST_F(TerrainAnimRun, ZoneAsGroundPatternChangesImageAsTheFieldRuns) {
  FieldTerrainAnimator *anim = nullptr;
  std::vector<u16> shown;
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *gsys) {
        // Taken once at the start and still read after the run, so the field has to be alive then.
        anim = Field_GetG3DMapper((Field *)GSYS_GetField(gsys))->terrainAnimator;
      },
      2 * (int)m1kit::kTerrainPatternFrames + 4,
      [&] {
        if (anim) shown.push_back(anim->patterns[0].values[0]);
        return false;
      }));
  ASSERT_NE(anim, nullptr) << "zone A's area names pattern pack 0";
  ASSERT_TRUE(FieldTerrainTexPatAnimation_HasData(&anim->patterns[0]));
  EXPECT_NE(anim->patterns[0].vramAddrs[0], -1) << "the map's uploaded texture tex";
  bool sawOne = false, sawTwo = false;
  // Compares the whole value, so it asks for images 1 and 2 with palette 0.
  for (u16 v : shown) sawOne |= v == 1, sawTwo |= v == 2;
  EXPECT_TRUE(sawOne && sawTwo) << "the images change as the frames pass";
}

}  // namespace m1_field_terrain_anim_test
