// Billboard lists: own-VRAM billboards copying their frame's image when it
// changes, shared-VRAM ones whose materials point at it, the order of the
// list, the frame steps of the animation table, resource sets that keep or
// replace the VRAM, and a record removed before it was linked.
#include <vector>

#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"
#include "romfix/fgfxfix.h"

#include "e_test.h"
#include "vram_copies.h"
#include "e/billboard.h"
#include "e/qjx_3d_vram.h"
#include "e/vram_transfer.h"
#include "g3d_resfix.h"
#include "kit_billboard.h"

namespace etest {
// The tests add billboards to one list, set or step their frames, draw, and then inspect the VRAM
// copies queued meanwhile. Those copies collect in VramCopies(), which a test empties before the
// part it wants to measure. Whether a billboard owns its VRAM depends on the keys in its resource
// set: zero keys give it blocks of its own, given keys make it share. gAsserts shows whether the
// engine objected on the way.
extern u32 gAsserts;
}

using namespace QZ_NS;

namespace e_billboard_test {

using romfix::Bytes;
using etest::VramCopies;


class Billboards : public etest::HeapTest {
 protected:
  // The VRAM managers must exist before a billboard is added, as adding one takes VRAM and queues
  // copies.
  void SetUp() override {
    HeapTest::SetUp();
    etest::gAsserts = 0;
    vram_ = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
    ASSERT_NE(vram_, nullptr);
    QJX_CreateVramTransferManager(32, 0);
    model_ = ekit::KitBillboardModel();
    frames_ = ekit::KitBillboardFrames();
    // This points into frames_, so that buffer has to outlive the billboards that use it.
    animTexture_ = QVS_G3dGetTex((const G3dRes *)frames_.data());
    sequenceData_ = ekit::KitBillboardSequence();
    BillboardGfxSequence_SetData(sequenceData_.data(), &sequence_);
    BillboardLists_Create(2, 0);
    const BillboardListParams p{4, 0};
    list_ = sub_020237EC(&p);
    ASSERT_NE(list_, nullptr);
    VramCopies().clear();
  }
  // The lists go first, while the managers that their billboards' VRAM came from still exist.
  void TearDown() override {
    BillboardLists_Delete();
    QJX_DestroyVramTransferManager();
    QJX_3DVramMan_Delete(vram_);
    HeapTest::TearDown();
  }
  Billboard *Add(u32 textureKey = 0, u32 paletteKey = 0) {
    BillboardResource r;
    sub_02023E04(&r, model_.data(), animTexture_, table_, &sequence_, textureKey, 0, paletteKey);
    const BillboardAddParams a{list_, &r, {0, 0, 0}, {4096, 4096, 4096}};
    return sub_02023D44(&a);
  }
  // The list is a ring closed by its head, which is not a billboard itself; an empty list gives an
  // empty vector.
  std::vector<Billboard *> Order() const {
    std::vector<Billboard *> out;
    for (Billboard *b = list_->head.next; b != &list_->head; b = b->next) out.push_back(b);
    return out;
  }
  QJX_3DVramMan *vram_ = nullptr;
  Bytes model_, frames_, sequenceData_;
  G3dTextureBlock *animTexture_ = nullptr;
  BillboardGfxSequence sequence_{};
  BillboardList *list_ = nullptr;
  // Each entry is a first frame, a last frame and what happens at the end: 0 loops, 1 holds. Range
  // 0 covers frames 0 to 3, range 1 frames 2 to 5.
  const BillboardAnimSeq table_[2] = {{0, 3, 0}, {2, 5, 1}};
};

TEST_F(Billboards, OwnVramCopiesTheFramesImageOnlyWhenItChanges) {
  Billboard *b = Add();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->state, BILLBOARD_OWN_VRAM);
  ASSERT_EQ(VramCopies().size(), 2u) << "the first frame at once";
  // The key's low 16 bits are the VRAM address in units of 8 bytes.
  EXPECT_EQ(VramCopies()[0].dest, (b->textureKey & 0xFFFF) * 8);
  EXPECT_EQ(*(const u8 *)VramCopies()[0].src, 0xA0);
  // The second copy is the palette; later image changes queue the image alone.
  EXPECT_EQ(*(const u8 *)VramCopies()[1].src, 0xB0);
  VramCopies().clear();
  for (int f = 0; f < 4; f++) {
    sub_02023F1C(b, f * 4096);
    BillboardLists_Draw();
  }
  EXPECT_TRUE(VramCopies().empty()) << "frames 0-3 show entry 0";
  // Frame 4 lies outside range 0, but setting a frame directly doesn't apply the range. It is the
  // first frame of the sequence's second image.
  sub_02023F1C(b, 4 * 4096);
  BillboardLists_Draw();
  ASSERT_EQ(VramCopies().size(), 1u);
  EXPECT_EQ(*(const u8 *)VramCopies()[0].src, 0xA1);
  // The texture block is part of the model data, which several billboards can share, so a key left
  // in it could leak into another's draw.
  EXPECT_EQ(b->texture->texKey, 0u) << "the keys leave the block after the draw";

  // Saved now because the record is about to be freed and reused.
  const u32 texKey = b->textureKey;
  EXPECT_TRUE(sub_02023DA4(b));
  EXPECT_FALSE(sub_02023DA4(b)) << "a free record";
  EXPECT_TRUE(sub_020238F8(list_));
  Billboard *again = Add();
  EXPECT_EQ(again, b) << "the record is reused";
  EXPECT_EQ(again->textureKey, texKey) << "and the VRAM given back";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Billboards, OrderHiddenBillboardsAndRemoval) {
  Billboard *a = Add(), *b = Add(), *c = Add();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(Order(), (std::vector<Billboard *>{a, b, c}));
  sub_02023EA4(b, 0);
  std::vector<Billboard *> called;
  // The lambda captures nothing, so it can convert to a plain function pointer; the vector travels
  // through the void pointer.
  auto see = [](Billboard *bb, void *v) { ((std::vector<Billboard *> *)v)->push_back(bb); };
  for (Billboard *x : {a, b, c}) sub_02023FE4(x, see, &called);
  BillboardLists_Draw();
  EXPECT_EQ(called, (std::vector<Billboard *>{a, c})) << "a hidden one is not called back";
  EXPECT_TRUE(sub_02023DA4(b));
  EXPECT_EQ(Order(), (std::vector<Billboard *>{a, c}));
  BillboardLists_Draw();
  EXPECT_TRUE(sub_020238F8(list_)) << "drawn once since the removal";
  sub_02023910(list_);
  EXPECT_FALSE(sub_020238F8(list_));

  // A record taken but not yet linked: removing it unlinks nothing and
  // gives it back.
  Billboard *taken = list_->freeStack[list_->used++];
  // The record is taken by hand, as an add would do it. Its list must be set, since the removal
  // has only the record to find the free stack by.
  taken->list = list_;
  taken->state = BILLBOARD_ADDING;
  EXPECT_TRUE(sub_02023DA4(taken));
  EXPECT_EQ(etest::gAsserts, 1u);
  // a and c held two records, taking one made three, and the removal brings it back to two.
  EXPECT_EQ(list_->used, 2u);
  EXPECT_EQ(Order(), (std::vector<Billboard *>{a, c}));

  EXPECT_TRUE(sub_02023874(list_));
  EXPECT_EQ(list_->inUse, 0);
  EXPECT_EQ(list_->removalState, 0);
}

TEST_F(Billboards, StepsLoopHoldAndRestartOutsideTheRange) {
  Billboard *b = Add();
  ASSERT_NE(b, nullptr);
  // In range 0, frame 3 plus 1 passes the end and returns to 0. In range 1, frame 5 plus 1 stays
  // at 5 and reports the end. Frame 0 lies outside range 1, so the step of 8 is dropped and the
  // frame becomes 2, not the held 5.
  const struct {
    u16 range;
    s32 frame, step, want;
    BOOL end;
  } cases[] = {
      {0, 3 * 4096, 4096, 0, FALSE},             // loops back to 0
      {1, 5 * 4096, 4096, 5 * 4096, TRUE},       // holds
      {1, 3 * 4096, 2048, 3 * 4096 + 2048, FALSE},
      {1, 0, 8 * 4096, 2 * 4096, FALSE},         // outside: to the first frame
  };
  for (const auto &c : cases) {
    sub_02023EE0(b, c.range);
    sub_02023F1C(b, c.frame);
    EXPECT_EQ(sub_02023F04(b, c.step), c.end) << c.range << " " << c.frame;
    EXPECT_EQ(sub_02023F30(b), c.want) << c.range << " " << c.frame;
  }
  sub_02023EE0(b, 1);
  // This position counts from the range's first frame: 2 plus 1 gives frame 3, while sub_02023F70
  // reads back the 1.
  sub_02023F40(b, 4096);
  EXPECT_EQ(sub_02023F30(b), 3 * 4096);
  EXPECT_EQ(sub_02023F70(b), 4096);
}

TEST_F(Billboards, ANewResourceSetKeepsTheVramWhenItsSizesMatch) {
  Billboard *b = Add();
  ASSERT_NE(b, nullptr);
  const u32 texKey = b->textureKey;
  const Bytes same = ekit::KitBillboardModel(), bigger = ekit::KitBillboardModel(128);
  BillboardResource r;
  sub_02023E2C(&r, (void *)same.data(), animTexture_, table_, &sequence_);
  sub_02023EC8(b, &r);
  EXPECT_EQ(b->textureKey, texKey) << "the same sizes keep the keys";
  sub_02023E2C(&r, (void *)bigger.data(), animTexture_, table_, &sequence_);
  sub_02023EC8(b, &r);
  EXPECT_NE(b->textureKey, 0u);
  // Bits 16 to 30 of the key hold the size in units of 16 bytes, here 8; the mask drops the top
  // bit.
  EXPECT_EQ((b->textureKey >> 16) & 0x7FFF, 128u / 16) << "a block of the new size";
  // Shared VRAM: the given keys, and the old block given back.
  const u32 shared = QVS_GfdMakeTexKey(0x1000, 0x100, FALSE);
  sub_02023E04(&r, (void *)same.data(), animTexture_, table_, &sequence_, shared, 0, QVS_GfdMakePlttKey(0x200, 0x40));
  sub_02023EC8(b, &r);
  EXPECT_EQ(b->state, BILLBOARD_SHARED_VRAM);
  EXPECT_EQ(b->textureKey, shared);
  // A sharing billboard queues no copies of its own, so it keeps no transfer.
  EXPECT_EQ(b->transfer, nullptr);
  EXPECT_EQ(Order(), (std::vector<Billboard *>{b})) << "linked once";
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_billboard_test
