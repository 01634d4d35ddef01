// Billboards: frame ranges and the frame-to-image map, own-VRAM billboards
// copying a frame's image only when it changes, shared-VRAM billboards
// shifting their materials' addresses, the redraw phases, the in-between
// picture tags, and the lookups into texture blocks.
#include <cstring>
#include <utility>
#include <vector>

#include "fnd/fnd_reslen.h"
#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "g3d/g3d_staging.h"
#include "g3d_resfix.h"
#include "gfd/gfd_vram.h"
#include "hw/g3sim.h"
#include "romfix/fgfxfix.h"

#include "f/billboard.h"
#include "f/easy3d.h"
#include "f/heap.h"
#include "f/sprite_transfer.h"
#include "g3_seen.h"
#include "kit_fieldmap.h"
#include "screen_fixture.h"

namespace ftest {
// Running count of reports; a test sets it to 0 before the step it judges, so that earlier reports
// don't count.
extern u32 gAsserts;
}

namespace f_billboard_test {

// The three arguments of one SIM_G3Tag call, in the order they were passed.
struct BbTagSeen {
  u32 a, b, c;
};
// One transfer request. Only the source pointer is kept, not the bytes, so a test may read through
// it only while the frames file is still in memory.
struct BbCopySeen {
  u32 kind, dest;
  const void *src;
  u32 size;
};
// The three logs are function-local statics, built on first use and kept from test to test;
// whoever reads one clears it first.
std::vector<BbTagSeen> &BbTags() {
  static std::vector<BbTagSeen> seen;
  return seen;
}
std::vector<BbCopySeen> &BbCopies() {
  static std::vector<BbCopySeen> seen;
  return seen;
}
// Model 0's first material as drawn: image parameter and palette base.
std::vector<std::pair<u32, u16>> &BbDrawnMaterials() {
  static std::vector<std::pair<u32, u16>> seen;
  return seen;
}

} // namespace f_billboard_test

extern "C" {
void __real_SIM_G3Tag(u32 a, u32 b, u32 c);
void __wrap_SIM_G3Tag(u32 a, u32 b, u32 c) {
  f_billboard_test::BbTags().push_back({a, b, c});
  __real_SIM_G3Tag(a, b, c);
}
BOOL __real_QVS_GfdRegisterNewVramTransferTask(u32 type, u32 dstAddr, const void *pSrc, u32 szByte);
// The request is logged before the real call, so it shows up here whatever that call returns.
BOOL __wrap_QVS_GfdRegisterNewVramTransferTask(u32 type, u32 dstAddr, const void *pSrc, u32 szByte) {
  f_billboard_test::BbCopies().push_back({type, dstAddr, pSrc, szByte});
  return __real_QVS_GfdRegisterNewVramTransferTask(type, dstAddr, pSrc, szByte);
}
void __real_QVS_G3dReleaseMdlSet(G3dModelSet *set);
// Reads the material before the real release runs, so the values logged are those the draw left in
// it. A null set, or a model without a first material, logs nothing.
void __wrap_QVS_G3dReleaseMdlSet(G3dModelSet *set) {
  if (G3dModel *m = set ? QVS_G3dGetMdlByIdx(set, 0) : nullptr)
    if (G3dMaterialData *mat = QVS_G3dGetMatDataByIdx(QVS_G3dGetMat(m), 0))
      f_billboard_test::BbDrawnMaterials().push_back({mat->texImageParam, mat->texPlttBase});
  __real_QVS_G3dReleaseMdlSet(set);
}
}

using namespace QZ_NS;

namespace f_billboard_test {

using romfix::Bytes;

enum : u32 { kTexImageMsg = 29, kTexPlttMsg = 30 };
// Format 3 in bits 26 and up, size code 1 in each of the two size fields. The low 16 bits stay
// clear, so that each frame can OR in its image offset.
constexpr u32 kParam16x16x4 = (3u << 26) | (1u << 20) | (1u << 23);

// A one-material model whose byte-code sends its material, bound to its own
// 64-byte image "t" and 32-byte palette "p".
Bytes BbModelFile() { return fkit::KitEffectBillboardModel(); }

// Every frame's image (three of 64 bytes, filled 0xA0, 0xA1, 0xA2) and
// palette (two of 32 bytes, 0xB0, 0xB1).
Bytes BbFramesFile() {
  // Each image and palette has its own fill byte, so one byte read at a copy's source tells which
  // one was taken. Offsets count 8-byte units: images at 0, 8 and 16 are bytes 0, 64 and 128, and
  // palette "q1" at 4 is byte 32.
  g3dfix::TexData data;
  for (u8 i = 0; i < 3; i++) data.images.insert(data.images.end(), 64, (u8)(0xA0 + i));
  for (u8 i = 0; i < 2; i++) data.palettes.insert(data.palettes.end(), 32, (u8)(0xB0 + i));
  data.paletteNames = {{"q0", 0, 0}, {"q1", 4, 0}};
  return g3dfix::Btx0({{"f0", kParam16x16x4 | 0, 64}, {"f1", kParam16x16x4 | 8, 64}, {"f2", kParam16x16x4 | 16, 64}},
                      data);
}

// Gives every test a registry of two lists, one list with room for four billboards, and animation
// data whose frames can be told apart by their contents.
class Billboards : public ftest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Easy3D_Init(kHeap);
    VramTransfer_New(32, kHeap);
    model_ = BbModelFile();
    frames_ = BbFramesFile();
    // The file's length is put on record under its address; the copying of frames is checked
    // against it, as the test with a shortened length shows.
    QVS_ResSetLength(frames_.data(), (u32)frames_.size(), "the frames");
    // Entries are start frame, image, palette: frames 0 to 3 show image 0 with palette 0, 4 to 7
    // image 1 with the same palette, 8 onwards image 2 with palette 1.
    seqData_ = romfix::FBillboardSequence({{0, 0, 0}, {4, 1, 0}, {8, 2, 1}});
    // Each range is first frame, last frame and end rule: 0 goes back to the first frame, 1 stays
    // on the last.
    ranges_ = romfix::FBillboardRanges({{0, 11, 0}, {2, 5, 0}, {2, 5, 1}});
    ASSERT_TRUE(BillboardGfxSequence_SetDataWithSize(seqData_.data(), (u32)seqData_.size(), &seq_));
    animTex_ = QVS_G3dGetTex((const G3dRes *)frames_.data());
    ASSERT_NE(animTex_, nullptr);
    ASSERT_EQ(BillboardLists_Create(2, kHeap), 2);
    const BillboardListSetup ls{4, (s32)kHeap};
    list_ = BillboardList_New(&ls);
    ASSERT_NE(list_, nullptr);
    // Cleared last, so that a test sees nothing of the set-up's own calls.
    BbTags().clear();
    BbCopies().clear();
    ftest::gAsserts = 0;
  }
  // Undoes SetUp backwards: the lists go first, while the heap, the transfer queue and the file
  // buffers they were given are still there. Tags are switched off here too, so a test that stops
  // early can't leave them on.
  void TearDown() override {
    BillboardLists_Delete();
    QVS_ResSetLength(frames_.data(), 0, nullptr);
    SIM_G3TagEnable(0);
    VramTransfer_Free();
    Easy3D_Shutdown();
    ScreenTest::TearDown();
  }
  // With both keys left 0 the billboard gets VRAM of its own; with keys given it shares the VRAM
  // they name. Returns null once the list's four records are taken.
  Billboard *Add(u32 texKey = 0, u32 plttKey = 0) {
    BillboardResources res;
    BillboardResources_Set(&res, model_.data(), animTex_, (const BillboardAnimRange *)ranges_.data(), &seq_, texKey,
                           0, plttKey);
    // 4096 is 1.0 in the 20.12 fixed-point format, so the billboard is drawn unscaled.
    const BillboardSetup s{list_, &res, {0, 0, 0}, {4096, 4096, 4096}};
    return BillboardList_Append(&s);
  }
  static void Flush() {
    QVS_G3dGeFlushBuffer();
    PORT_QvsG3Flush();
  }
  // Add passes pointers into these buffers, and animTex_ points into frames_, so none may be
  // resized while a billboard lives.
  Bytes model_, frames_, seqData_, ranges_;
  BillboardGfxSequence seq_{};
  G3dTextureBlock *animTex_ = nullptr;
  BillboardList *list_ = nullptr;
};

TEST(BillboardSequence, EachEntryCoversTheFramesUpToTheNextStart) {
  // The result packs the image in the low byte and the palette in the high byte: image 5 with
  // palette 6 reads 0x0605. The last entry has no end, so frame 900 still gives it, and a lone
  // entry answers even for frames before its start of 3.
  const Bytes three = romfix::FBillboardSequence({{0, 5, 6}, {4, 7, 8}, {8, 9, 10}});
  const Bytes one = romfix::FBillboardSequence({{3, 1, 2}});
  BillboardGfxSequence s3, s1, s0;
  ASSERT_TRUE(BillboardGfxSequence_SetDataWithSize(three.data(), (u32)three.size(), &s3));
  ASSERT_TRUE(BillboardGfxSequence_SetDataWithSize(one.data(), (u32)one.size(), &s1));
  const struct {
    const BillboardGfxSequence *seq;
    u16 frame;
    u16 want;
  } cases[] = {
      {&s3, 0, 0x0605}, {&s3, 3, 0x0605}, {&s3, 4, 0x0807},   {&s3, 7, 0x0807},
      {&s3, 8, 0x0A09}, {&s3, 900, 0x0A09}, {&s1, 0, 0x0201}, {&s1, 60, 0x0201},
  };
  for (const auto &c : cases) EXPECT_EQ(BillboardGfxSequence_GetTexPlttIndexAt(c.seq, c.frame), c.want) << c.frame;
  // A count the data can't hold leaves the sequence empty, which reads 0.
  EXPECT_FALSE(BillboardGfxSequence_SetDataWithSize(three.data(), (u32)three.size() - 1, &s0));
  // s0 had no initial value, so this 0 was written by the call that refused the data.
  EXPECT_EQ(s0.count, 0u);
  EXPECT_EQ(BillboardGfxSequence_GetTexPlttIndexAt(&s0, 5), 0);
}

TEST_F(Billboards, AnimationRangesLoopHoldAndRestartOutsideTheRange) {
  Billboard *b = Add();
  ASSERT_NE(b, nullptr);
  // Frame numbers are in 1/4096ths. In range 1, frame 5 plus one step is 6, past the last frame 5,
  // so it wraps to 2; range 2 stays at 5 and reports the end. Half a step from 3 gives 3.5, with
  // the fraction kept.
  const struct {
    u16 range;
    u32 frame;
    s32 step;
    u32 wantFrame;
    BOOL wantEnd;
  } cases[] = {
      {1, 5 * 4096, 4096, 2 * 4096, FALSE},    // loops
      {2, 5 * 4096, 4096, 5 * 4096, TRUE},     // holds
      {2, 3 * 4096, 2048, 3 * 4096 + 2048, FALSE},
      {1, 0, 8 * 4096, 2 * 4096, FALSE},       // before the range: to its start, whatever the step
      {1, 9 * 4096, 1, 2 * 4096, FALSE},       // past it
  };
  for (const auto &c : cases) {
    Billboard_SetAnimNum(b, c.range);
    Billboard_SetFrameNum(b, c.frame);
    EXPECT_EQ(Billboard_AdvanceAnim(b, c.step), c.wantEnd) << c.range << " " << c.frame;
    EXPECT_EQ(Billboard_GetFrameNum(b), c.wantFrame) << c.range << " " << c.frame;
  }
  Billboard_SetAnimNum(b, 1);
  // The animation frame counts from the range's first frame: 1 within range 1, which starts at 2,
  // is frame 3 overall.
  Billboard_SetAnimFrameNum(b, 4096);
  EXPECT_EQ(Billboard_GetFrameNum(b), 3u * 4096);
  EXPECT_EQ(Billboard_GetAnimFrameNum(b), 4096u);
}

TEST_F(Billboards, OwnVramCopiesAFramesImageOnlyWhenItChanges) {
  Billboard *b = Add();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Billboard_GetState(b), BILLBOARD_STATE_OWN_VRAM);
  ASSERT_NE(b->texKey, 0u);
  ASSERT_NE(b->plttKey, 0u);
  // The first frame's image and palette are asked for at once.
  ASSERT_EQ(BbCopies().size(), 2u);
  // Kind 0 is an image copy, kind 1 a palette copy.
  EXPECT_EQ(BbCopies()[0].kind, 0u);
  // The key's low 16 bits hold the VRAM address in 8-byte units.
  EXPECT_EQ(BbCopies()[0].dest, (b->texKey & 0xFFFF) * 8);
  EXPECT_EQ(BbCopies()[0].size, 64u);
  EXPECT_EQ(*(const u8 *)BbCopies()[0].src, 0xA0);
  EXPECT_EQ(BbCopies()[1].kind, 1u);
  EXPECT_EQ(BbCopies()[1].size, 32u);
  EXPECT_EQ(*(const u8 *)BbCopies()[1].src, 0xB0);
  BbCopies().clear();
  // Frames 0-3 show the same image: drawing them copies nothing.
  for (int f = 0; f < 4; f++) {
    Billboard_SetFrameNum(b, (u32)f * 4096);
    BillboardLists_Draw();
  }
  EXPECT_TRUE(BbCopies().empty());
  Billboard_SetFrameNum(b, 4 * 4096);
  BillboardLists_Draw();
  ASSERT_EQ(BbCopies().size(), 1u) << "the palette index stays 0";
  EXPECT_EQ(*(const u8 *)BbCopies()[0].src, 0xA1);
  BbCopies().clear();
  Billboard_SetFrameNum(b, 8 * 4096);
  BillboardLists_Draw();
  // Frame 8 changes both indices, image 1 to 2 and palette 0 to 1, so both are copied.
  ASSERT_EQ(BbCopies().size(), 2u);
  EXPECT_EQ(*(const u8 *)BbCopies()[0].src, 0xA2);
  EXPECT_EQ(*(const u8 *)BbCopies()[1].src, 0xB1);
  // The keys are taken back out of the model's texture block after the draw.
  EXPECT_EQ(b->texture->texKey, 0u);
  EXPECT_EQ(ftest::gAsserts, 0u);

  // Deleting gives the VRAM back: the next billboard gets the same places.
  const u32 texKey = b->texKey, plttKey = b->plttKey;
  EXPECT_TRUE(Billboard_Delete(b));
  EXPECT_FALSE(Billboard_Delete(b)) << "a free record";
  Billboard *again = Add();
  ASSERT_EQ(again, b) << "the record is reused";
  // Equal keys show that the deleted billboard's VRAM was really returned; otherwise the new one
  // would have been placed elsewhere.
  EXPECT_EQ(again->texKey, texKey);
  EXPECT_EQ(again->plttKey, plttKey);
}

TEST_F(Billboards, DataOutsideItsFileIsNotCopied) {
  // Recorded one byte short, the file no longer holds the whole last palette.
  const u32 lastPaletteEnd = (u32)((const u8 *)animTex_ - frames_.data()) + animTex_->ofsPlttData + 64;
  QVS_ResSetLength(frames_.data(), lastPaletteEnd - 1, "the frames");
  Billboard *b = Add();
  ASSERT_NE(b, nullptr);
  BbCopies().clear();
  Billboard_SetFrameNum(b, 8 * 4096);
  BillboardLists_Draw();
  ASSERT_EQ(BbCopies().size(), 1u);
  EXPECT_EQ(BbCopies()[0].kind, 0u) << "only the image";
  EXPECT_EQ(*(const u8 *)BbCopies()[0].src, 0xA2);
  EXPECT_EQ(GetTextureDataVRAMBuffer(animTex_, 3), nullptr) << "no fourth image";
  EXPECT_EQ(GetPlttDataVRAMBuffer(animTex_, 2), nullptr) << "no third palette";
}

TEST_F(Billboards, SharedVramShiftsTheMaterialsToTheFramesImage) {
  // Room for everything the frames use: three images take 192 of the 0x100 bytes, two palettes all
  // 0x40.
  const u32 texKey = QVS_GfdMakeTexKey(0x1000, 0x100, FALSE), plttKey = QVS_GfdMakePlttKey(0x200, 0x40);
  Billboard *b = Add(texKey, plttKey);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Billboard_GetState(b), BILLBOARD_STATE_SHARED_VRAM);
  EXPECT_EQ(b->vramTransfer, nullptr);
  // Draws one frame and returns the material it was drawn with. The log is cleared first so that
  // entry 0 belongs to this draw, and an empty log gives zeros instead of a read past its end.
  const auto drawn = [&](u32 frame) {
    Billboard_SetFrameNum(b, frame);
    BbDrawnMaterials().clear();
    BillboardLists_Draw();
    EXPECT_EQ(BbDrawnMaterials().size(), 1u);
    return BbDrawnMaterials().empty() ? std::pair<u32, u16>{} : BbDrawnMaterials()[0];
  };
  const auto [img0, pal0] = drawn(0);
  EXPECT_EQ(img0 & 0xFFFF, 0x1000u / 8) << "image 0 at the bound address";
  const auto [img8, pal8] = drawn(8 * 4096);
  EXPECT_EQ(img8 - img0, 16u) << "image 2 lies 16 units further";
  // Offset 4 is 32 bytes, and this base counts 16-byte steps, hence 2.
  EXPECT_EQ(pal8 - pal0, 2) << "palette 1 at offset 4, a 16-colour base of 2";
  // A shift that would leave the 13-bit palette base is reported and not made.
  ftest::gAsserts = 0;
  // 0x1FFE0 / 16 is 0x1FFE; palette 1 would add 2 and give 0x2000, one more than 13 bits hold. The
  // palette base stays at 0x1FFE while the image is shifted as before.
  const u32 nearTop = QVS_GfdMakePlttKey(0x1FFE0, 0x20);
  b->plttKey = nearTop;
  const auto [imgTop, palTop] = drawn(8 * 4096);
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(palTop, 0x1FFE);
  EXPECT_EQ(imgTop, img8);
  ftest::gAsserts = 0;
  EXPECT_TRUE(BbCopies().empty()) << "shared images are never copied";
  EXPECT_TRUE(Billboard_Delete(b));
}

TEST_F(Billboards, ADeletionIsReportedUntilTheListWasDrawnAndReset) {
  Billboard *b = Add();
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(BillboardList_IsRedrawing(list_));
  Billboard_Delete(b);
  // Deletion sets phase 1, a draw moves it to 2, and only from 2 does the reset end the redraw.
  // Resetting early therefore can't lose the report.
  EXPECT_EQ(list_->redrawPhase, 1);
  BillboardList_ResetRedraw(list_);
  EXPECT_EQ(list_->redrawPhase, 1) << "not before the draw";
  BillboardLists_Draw();
  EXPECT_EQ(list_->redrawPhase, 2);
  EXPECT_TRUE(BillboardList_IsRedrawing(list_));
  BillboardList_ResetRedraw(list_);
  EXPECT_FALSE(BillboardList_IsRedrawing(list_));
}

TEST_F(Billboards, HiddenBillboardsAreSkippedAndDrawnOnesCalledBackInOrder) {
  std::vector<Billboard *> order;
  // The lambda captures nothing, so that it converts to a plain callback pointer; the vector
  // reaches it through the data argument.
  const BillboardCallback note = [](Billboard *bb, void *data) {
    ((std::vector<Billboard *> *)data)->push_back(bb);
  };
  Billboard *a = Add(), *b = Add(), *c = Add();
  ASSERT_TRUE(a && b && c);
  for (Billboard *x : {a, b, c}) Billboard_SetCallback(x, note, &order);
  Billboard_SetDrawFlag(b, 0);
  // On frame 8 a draw would copy both an image and a palette for b, so an empty log proves that it
  // was skipped.
  Billboard_SetFrameNum(b, 8 * 4096);
  BbCopies().clear();
  BillboardLists_Draw();
  EXPECT_EQ(order, (std::vector<Billboard *>{a, c}));
  EXPECT_TRUE(BbCopies().empty()) << "the hidden one asks for no copy";
  // Pool full: no report, no billboard.
  Billboard *d = Add();
  ASSERT_NE(d, nullptr);
  ftest::gAsserts = 0;
  // a, b, c and d fill the four records, so the fifth finds none.
  EXPECT_EQ(Add(), nullptr);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(Billboards, TagsCarryTheImageAndAReusedRecordGetsANewId) {
  SIM_G3TagEnable(1);
  Billboard *b = Add();
  ASSERT_NE(b, nullptr);
  Billboard_SetFrameNum(b, 8 * 4096);
  BbTags().clear();
  BillboardLists_Draw();
  ASSERT_EQ(BbTags().size(), 2u);
  EXPECT_EQ(BbTags()[0].a, SIM_G3TagId(list_) | 0x1000000u);
  EXPECT_EQ(BbTags()[0].b, SIM_G3TagId(b));
  // Packed like the sequence's index, palette in the high byte and image in the low.
  EXPECT_EQ(BbTags()[0].c, 0x0102u) << "image 2, palette 1";
  EXPECT_EQ(BbTags()[1].a, 0u);
  // Taken before the deletion: the next billboard sits at the same address, so afterwards the old
  // id could no longer be asked for.
  const u32 oldId = SIM_G3TagId(b);
  Billboard_Delete(b);
  // An empty sequence tags with 0.
  seq_ = {};
  Billboard *again = Add();
  ASSERT_EQ(again, b);
  EXPECT_NE(SIM_G3TagId(again), oldId);
  BbTags().clear();
  BillboardLists_Draw();
  ASSERT_FALSE(BbTags().empty());
  EXPECT_EQ(BbTags()[0].c, 0u);
}

TEST_F(Billboards, TheRegistryKeepsItsListsAndGivesEveryBlockBack) {
  const BillboardListSetup ls{2, (s32)kHeap};
  BillboardList *second = BillboardList_New(&ls);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(BillboardList_New(&ls), nullptr) << "both slots in use";
  EXPECT_EQ(ftest::gAsserts, 1u);
  // The result is the size of the registry already there, 2, not the 5 asked for.
  EXPECT_EQ(BillboardLists_Create(5, kHeap), 2) << "a second registry is refused";
  EXPECT_EQ(BillboardList_Delete(second), TRUE);
  EXPECT_EQ(BillboardList_New(&ls), second) << "the slot is free again";
  // A list whose model file has no model adds nothing.
  BillboardResources res;
  // A texture file without textures, passed where the model file belongs.
  const Bytes noModel = g3dfix::Btx0({});
  BillboardResources_SetWithoutKeys(&res, (void *)noModel.data(), animTex_, nullptr, &seq_);
  const BillboardSetup s{second, &res, {}, {4096, 4096, 4096}};
  EXPECT_EQ(BillboardList_Append(&s), nullptr);
  EXPECT_EQ(second->used, 0);
  BillboardLists_Delete();
  // The baseline is measured with no registry at all, so that the comparison below covers the
  // registry, its list and its billboards.
  const u32 freeAfter = HeapExp_FndGetTotalFreeSize(kHeap);
  ASSERT_EQ(BillboardLists_Create(2, kHeap), 2);
  // The old list_ went with its registry, and Add uses this member, so it has to be replaced
  // before the loop. The new list has two records, just enough for it.
  list_ = BillboardList_New(&ls);
  for (int i = 0; i < 2; i++) ASSERT_NE(Add(), nullptr);
  // Deletes the registry with two billboards still in it, whose blocks must come back as well.
  // TearDown then calls this again with no registry left.
  BillboardLists_Delete();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), freeAfter);
}

TEST(BillboardTextureLookups, NamesGiveVramAddressesAndSizeCodes) {
  const Bytes file = g3dfix::Btx0(
      {{"a", (3u << 26) | (2u << 20) | (2u << 23) | 8, 0}, {"b", (2u << 26) | (3u << 20) | (1u << 23), 0},
       {"c", (5u << 26) | (1u << 20) | (1u << 23), 0}, {"d", (6u << 26) | (7u << 20) | (7u << 23), 0}},
      {});
  G3dTextureBlock *tex = QVS_G3dGetTex((const G3dRes *)file.data());
  ASSERT_NE(tex, nullptr);
  const struct {
    // Each size code counts as that many 16-pixel steps. "b" has codes 3 and 1, so 48 by 16 pixels
    // at 2 bits make 192 bytes; "d" has 7 and 7, so 112 by 112 at 8 bits make 49 * 256. Format 5
    // and an unknown name give 0.
    const char *name;
    u32 size;
  } cases[] = {{"a", 512}, {"b", 192}, {"c", 0}, {"d", 49 * 256}, {"none", 0}};
  for (const auto &c : cases) EXPECT_EQ(CalcTextureDataSizeFromResourceName(tex, c.name), c.size) << c.name;
  tex->texKey = QVS_GfdMakeTexKey(0x800, 0x100, FALSE);
  // The key's address plus the image's own offset of 8 units of 8 bytes: 0x840. An unknown name
  // gives 0, not the block's start.
  EXPECT_EQ(GetTextureDataBufferFromResourceName(tex, "a"), 0x800u + 8 * 8);
  EXPECT_EQ(GetTextureDataBufferFromResourceName(tex, "none"), 0u);
}

} // namespace f_billboard_test
