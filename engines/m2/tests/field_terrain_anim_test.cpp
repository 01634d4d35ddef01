// The map's terrain animations over a small archive: a transform animation
// shared by bound chunk models, texture patterns queued into the map
// textures' video memory only when the shown image changes, and broken
// pattern packs refused entry by entry.
#include <cstring>
#include <vector>

#include "field_map_fix.h"
#include "g3d_resfix.h"
#include "m2_test.h"

#include "g3d/g3d_obj.h"
#include "gfd/gfd_vram.h"
#include "gx/gx_queue.h"
#include "m2/field_chunk.h"
#include "m2/field_terrain_anim.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;

// Its own scope: the cases of a test program compile in batches.
namespace field_terrain_anim_test {
namespace {

constexpr HeapID kHeap = 7;
constexpr u32 kMapTexBase = 0x4000;
constexpr u32 kPatBytes = 32;  // an 8 x 8 texture of format 3, two pixels a byte

void Put32(Bytes &b, u32 v) {
  for (int i = 0; i < 4; i++) b.push_back((u8)(v >> (8 * i)));
}
void Pad(Bytes &b) {
  while (b.size() & 3) b.push_back(0);
}

// A pattern controller: keys (frame, texture), each target's first key, and
// the animation's length in frames.
Bytes Controller(const std::vector<std::pair<u16, u8>> &keys, const std::vector<u8> &firstKeys, u32 frames) {
  Bytes b;
  Put32(b, (u32)keys.size());
  for (auto k : keys) b.insert(b.end(), {(u8)k.first, (u8)(k.first >> 8)});
  Pad(b);
  for (auto k : keys) b.push_back(k.second);
  Pad(b);
  for (size_t i = 0; i < keys.size(); i++) b.push_back(0);
  Pad(b);
  Put32(b, (u32)firstKeys.size());
  b.insert(b.end(), firstKeys.begin(), firstKeys.end());
  Pad(b);
  Put32(b, frames);
  return b;
}

// Pattern textures p0, p1, p2 and x, 32 bytes each, image i filled with i + 1.
Bytes PatternTextures() {
  g3dfix::TexData d;
  for (u8 i = 0; i < 4; i++) d.images.insert(d.images.end(), kPatBytes, (u8)(i + 1));
  std::vector<g3dfix::Texture> t;
  const char *names[] = {"p0", "p1", "p2", "x"};
  for (u32 i = 0; i < 4; i++) t.push_back({names[i], 3u << 26 | (i * kPatBytes / 8), kPatBytes});
  return g3dfix::Btx0(t, d);
}

// A pack of (controller, texture file) entries; a pair's offset of
// 0xFFFFFFFF is written as given.
Bytes Pack(const std::vector<std::pair<Bytes, Bytes>> &entries, u32 badOffsetAt = 0) {
  Bytes b;
  Put32(b, (u32)entries.size());
  b.resize(4 + 8 * entries.size(), 0);
  for (size_t i = 0; i < entries.size(); i++) {
    for (int which = 0; which < 2; which++) {
      const Bytes &f = which ? entries[i].second : entries[i].first;
      const u32 at = (u32)b.size();
      std::memcpy(&b[4 + 8 * i + 4 * which], &at, 4);
      b.insert(b.end(), f.begin(), f.end());
      Pad(b);
    }
  }
  if (badOffsetAt) {
    const u32 past = (u32)b.size() + 64;
    std::memcpy(&b[badOffsetAt], &past, 4);
  }
  return b;
}

class TerrainAnim : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    g3dfix::FillRomTables();
    QJL_G3DSysCreate(0, 1, 0, 1, 0, kHeap, nullptr);
    QVS_GfdInitVramTransferManager(tasks_, 32);
    // The map textures: "q" first, then "p1" at byte 128.
    g3dfix::TexData d;
    d.images.assign(256, 0);
    mapFile_ = g3dfix::Btx0({{"q", 3u << 26, kPatBytes}, {"p1", 3u << 26 | 16, kPatBytes}}, d);
    QJL_G3DResSetup(&mapTex_, mapFile_.data());
    QJL_G3DResGetTexData(&mapTex_)->texKey = QVS_GfdMakeTexKey(kMapTexBase, 256, FALSE);
    QJL_G3DResGetTexData(&mapTex_)->texFlag |= 1;  // as uploaded
    heapBefore_ = QJL_HeapGetFreeSize(kHeap);
  }
  void TearDown() override {
    if (anim_) FieldTerrainAnimator_Free(anim_);
    EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), heapBefore_) << "the animations gave their memory back";
    QVS_GfdInitVramTransferManager(nullptr, 0);
    QJL_G3DSysFree();
    M2Test::TearDown();
  }
  void Open(u16 flags, u16 chunks = 2) {
    FieldTerrainAnimatorSetup s = {flags, chunks, 0, 0, 0, 1};
    anim_ = FieldTerrainAnimator_Create(&s, &mapTex_, kHeap);
    ASSERT_NE(anim_, nullptr);
  }
  struct Transfer {
    u32 dest, size;
    u8 image;  // the first byte copied: the pattern's number + 1
    bool operator==(const Transfer &) const = default;
  };
  // One frame; the transfers it queued.
  std::vector<Transfer> Frame() {
    FieldTerrainAnimator_Update(anim_);
    std::vector<Transfer> out;
    for (const GfdVramTransferTask &t : tasks_)
      if (t.szByte) {
        EXPECT_EQ(t.type, (u32)QVS_GFD_DST_3D_TEX_VRAM);
        out.push_back({t.dstAddr, t.szByte, *(const u8 *)t.pSrc});
      }
    std::memset(tasks_, 0, sizeof tasks_);
    QVS_GfdClearVramTransferManagerTask();
    return out;
  }
  GfdVramTransferTask tasks_[32] = {};
  Bytes mapFile_;
  QJL_G3DRes mapTex_{};
  FieldTerrainAnimator *anim_ = nullptr;
  u32 heapBefore_ = 0;
};

TEST_F(TerrainAnim, ControllerValuesFollowEachTargetsKeys) {
  const Bytes c = Controller({{0, 1}, {2, 2}, {4, 1}, {0, 3}}, {0, 3}, 6);
  QJBTPController p;
  ASSERT_TRUE(QJBTPController_LoadFile(&p, c.data(), (u32)c.size()));
  EXPECT_EQ(QJBTPController_GetTargetCount(&p), 2u);
  EXPECT_EQ(QJBTPController_GetFrameCount(&p), 6u);
  const u16 want[] = {1, 1, 2, 2, 1, 1, 1};
  for (u32 f = 0; f < 7; f++) EXPECT_EQ(QJBTPController_GetValue(&p, 0, f), want[f]) << "frame " << f;
  EXPECT_EQ(QJBTPController_GetValue(&p, 1, 5), 3u) << "the last target's keys run to the end";
  EXPECT_EQ(QJBTPController_GetLastTargetKeyFrame(&p, 0), 4u);
  // Cut short, or a target with no keys of its own: refused.
  EXPECT_FALSE(QJBTPController_LoadFile(&p, c.data(), (u32)c.size() - 1));
  const Bytes empty = Controller({{0, 1}, {2, 2}}, {1, 1}, 6);
  EXPECT_FALSE(QJBTPController_LoadFile(&p, empty.data(), (u32)empty.size()));
}

// Target 0 cycles p1, p2, p1 over 6 frames and replaces the map's "p1";
// target 1 shows x, which no map texture is named after.
TEST_F(TerrainAnim, PatternsAreCopiedOnlyWhenTheShownImageChanges) {
  OneArchive({Bytes{}, Pack({{Controller({{0, 1}, {2, 2}, {4, 1}, {0, 3}}, {0, 3}, 6), PatternTextures()}})});
  Open(0x100);
  EXPECT_EQ(FieldTerrainAnimator_GetChunkState(anim_, 0), nullptr) << "no transform animation";
  const u32 dest = kMapTexBase + 128;
  const Transfer p1{dest, kPatBytes, 2}, p2{dest, kPatBytes, 3};
  const std::vector<std::vector<Transfer>> want = {{p1}, {p2}, {}, {p1}, {}, {} /* wraps */, {}, {p2}};
  for (size_t f = 0; f < want.size(); f++) EXPECT_EQ(Frame(), want[f]) << "frame " << f + 1;
  // Disabled, nothing moves.
  anim_->enabled = 0;
  for (int i = 0; i < 6; i++) EXPECT_EQ(Frame(), std::vector<Transfer>{});
}

TEST_F(TerrainAnim, BrokenPackEntriesAreNotAnimated) {
  const Bytes good = Controller({{0, 1}, {1, 2}}, {0}, 2), bad = Controller({{0, 1}}, {1}, 2);
  // Entry 0 good, entry 1 a controller whose target has no key, entry 2
  // a texture offset past the pack.
  OneArchive({Bytes{}, Pack({{good, PatternTextures()}, {bad, PatternTextures()}, {good, PatternTextures()}},
                            4 + 8 * 2 + 4)});
  Open(0x100);
  EXPECT_TRUE(FieldTerrainTexPatAnimation_HasData(&anim_->pat.slots[0]));
  EXPECT_FALSE(FieldTerrainTexPatAnimation_HasData(&anim_->pat.slots[1]));
  EXPECT_FALSE(FieldTerrainTexPatAnimation_HasData(&anim_->pat.slots[2]));
  EXPECT_EQ(Frame().size(), 1u) << "the good entry's first update";
}

TEST_F(TerrainAnim, FlagsZeroAnimateNothing) {
  OneArchive({Bytes{}, Bytes{}});
  Open(0);
  EXPECT_EQ(FieldTerrainAnimator_GetChunkState(anim_, 0), nullptr);
  for (int i = 0; i < 3; i++) EXPECT_EQ(Frame(), std::vector<Transfer>{});
}

// Bound chunks share one frame; a released chunk keeps its frame, and
// bound again it takes the shared one.
TEST_F(TerrainAnim, ChunksShareTheTransformFrameWhileBound) {
  OneArchive({g3dfix::AnimFile(G3D_SIG_BTA0, {{"water", 'M', 0, 4}}), Bytes{}});
  Open(0x01);
  FieldTerrainSRTAnimatorChunkState *a = FieldTerrainAnimator_GetChunkState(anim_, 0),
                                    *b = FieldTerrainAnimator_GetChunkState(anim_, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(FieldTerrainAnimator_GetChunkState(anim_, 2), nullptr);
  Bytes mdlFile = g3dfix::Bmd0({g3dfix::Model("blk", {"root"})});
  QJL_G3DRes mdl{};
  QJL_G3DResSetup(&mdl, mdlFile.data());
  QVS_G3dRenderObj ra{}, rb{};
  auto bind = [&](FieldTerrainSRTAnimatorChunkState *s, QVS_G3dRenderObj *r) {
    QVS_G3dRenderObjInit(r, FieldChunk_GetFirstMdl(&mdl));
    FieldTerrainSRTAnimatorChunkState_Bind(s, &mdl, nullptr, r);
  };
  auto frameOf = [](FieldTerrainSRTAnimatorChunkState *s) { return ((QVS_G3dAnmObj *)s->anmObj)->frame >> 12; };
  bind(a, &ra);
  bind(b, &rb);
  EXPECT_EQ(ra.anmMat, (QVS_G3dAnmObj *)a->anmObj) << "attached to the chunk's model";
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(frameOf(a), 3);
  EXPECT_EQ(frameOf(b), 3);
  FieldTerrainSRTAnimatorChunkState_ClearUsedFlag(b);
  Frame();
  EXPECT_EQ(frameOf(a), 0) << "four frames long: wrapped";
  EXPECT_EQ(frameOf(b), 3) << "released: kept";
  bind(b, &rb);
  Frame();
  EXPECT_EQ(frameOf(a), 1);
  EXPECT_EQ(frameOf(b), 1) << "bound again: the shared frame";
}

// The mapper makes the animator from the map's set-up with the ROM's
// archive ids, and each chunk loaded into a slot is bound to its slot's
// state and takes the shared frame the mapper's frame steps.
TEST_F(TerrainAnim, TheMapperBindsEachLoadedChunk) {
  OneArchive({mapfix::BlockFile({}), mapfix::BlockFile({}), g3dfix::AnimFile(G3D_SIG_BTA0, {{"water", 'M', 0, 8}})});
  GND_ANIME_WK.srtArcId = 0;
  std::vector<u32> ids = {0, 1};
  FieldMapSetup s = {};
  s.chunkSize = 32 * 4096;
  s.layerHeight = 64 * 4096;
  s.windowWidth = 2;
  s.windowDepth = 1;
  s.kind = MAPPER_KIND_WINDOW;
  s.width = 2;
  s.height = 1;
  s.chunkCount = 2;
  s.chunkIds = ids.data();
  s.texArcId = 0xFFFF;
  s.srtAnmId = 2;
  s.patAnmId = -1;
  s.bufferSize = 4096;
  FieldG3DMapper *m = FieldG3DMapper_Create(kHeap, 0);
  FieldG3DMapper_CreateMap(m, &s, nullptr);
  ASSERT_NE(m->terrainAnimator, nullptr);
  const VEC_Vec at = {24 * 4096, 0, 8 * 4096};
  FieldG3DMapper_SetPlayerPos(m, &at);
  FieldG3DMapper_UpdateSync(m);
  for (u32 i = 0; i < m->slotCount; i++) {
    FieldTerrainSRTAnimatorChunkState *st = m->slots[i].context.srtState;
    ASSERT_NE(st, nullptr) << i;
    EXPECT_TRUE(st->flags & TERRAIN_CHUNK_BOUND) << i;
    EXPECT_EQ(FieldChunk_GetModel(m->slots[i].chunk)->anmMat, (QVS_G3dAnmObj *)st->anmObj) << i;
  }
  for (int f = 0; f < 3; f++) FieldG3DMapper_Update(m);
  for (u32 i = 0; i < m->slotCount; i++)
    EXPECT_EQ(((QVS_G3dAnmObj *)m->slots[i].context.srtState->anmObj)->frame, 3 * 4096) << i;
  FieldG3DMapper_Free(m);
}

} // namespace
}  // namespace field_terrain_anim_test
