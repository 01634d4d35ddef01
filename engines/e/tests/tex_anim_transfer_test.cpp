// Texture animation transfers: a frame sequence's entries, the copies a
// slot queues when its frame's image or palette changes, sources the
// texture block lacks, and the block's address and size lookups.
#include <vector>

#include "fnd/fnd_reslen.h"
#include "g3d/g3d_res.h"
#include "gfd/gfd_vram.h"
#include "romfix/fgfxfix.h"

#include "e_test.h"
#include "vram_copies.h"
#include "e/tex_anim_transfer.h"
#include "g3d_resfix.h"
#include "kit_billboard.h"

namespace etest {
// The list is a function-local static, so it outlives a single test and holds whatever earlier
// tests queued; the fixture clears it before it starts, and the cases clear it again between steps
// so that a size check counts one step's copies.
std::vector<VramCopy> &VramCopies() {
  static std::vector<VramCopy> seen;
  return seen;
}
} // namespace etest

extern "C" BOOL __real__ZN3vaz29QJX_CreateNewVramTransferTaskEjjPKvj(u32 kind, u32 dest, const void *src, u32 size);
// Linked as a wrapper, this sees the transfer requests before the real function does. The entry is
// pushed first and the request then forwarded with its result passed back, so the code under test
// behaves as usual. Only the source pointer is kept, not the bytes, so a case must read through it
// while the texture file is still alive.
extern "C" BOOL __wrap__ZN3vaz29QJX_CreateNewVramTransferTaskEjjPKvj(u32 kind, u32 dest, const void *src, u32 size) {
  etest::VramCopies().push_back({kind, dest, src, size});
  return __real__ZN3vaz29QJX_CreateNewVramTransferTaskEjjPKvj(kind, dest, src, size);
}

using namespace QZ_NS;

namespace e_tex_anim_test {

using romfix::Bytes;
using etest::VramCopies;

// The texture block lies inside the bytes of frames_ (a case below subtracts the two pointers), so
// frames_ must not be resized or replaced while texture_ is in use.
class TexAnim : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    VramCopies().clear();
    frames_ = ekit::KitBillboardFrames();
    texture_ = QVS_G3dGetTex((const G3dRes *)frames_.data());
    ASSERT_NE(texture_, nullptr);
    data_ = ekit::KitBillboardSequence();
    BillboardGfxSequence_SetData(data_.data(), &sequence_);
  }
  Bytes frames_, data_;
  G3dTextureBlock *texture_ = nullptr;
  BillboardGfxSequence sequence_{};
};

// A value packs the image index in its low byte and the palette index in its high byte. The
// entries start at frames 0, 4 and 8, so frame 7 still gives 0x0001, and frame 200 stays on the
// last entry, 0x0102: image 2 with palette 1.
TEST_F(TexAnim, EachEntryCoversTheFramesUpToTheNextStart) {
  ASSERT_EQ(sequence_.count, 3u);
  const struct {
    u16 frame, value;
  } cases[] = {{0, 0x0000}, {3, 0x0000}, {4, 0x0001}, {7, 0x0001}, {8, 0x0102}, {200, 0x0102}};
  for (const auto &c : cases) EXPECT_EQ(BillboardGfxSequence_GetTexPlttIndexAt(&sequence_, c.frame), c.value) << c.frame;
  const Bytes none = {0, 0, 0, 0};
  BillboardGfxSequence empty{};
  BillboardGfxSequence_SetData(none.data(), &empty);
  EXPECT_EQ(BillboardGfxSequence_GetTexPlttIndexAt(&empty, 5), 0) << "no entry: frame 0 of nothing";
}

TEST_F(TexAnim, ASlotCopiesOnlyWhatItsFrameChanges) {
  TexAnimTransferManager *m = sub_0202068C(2, 0);
  ASSERT_NE(m, nullptr);
  // A key holds the VRAM address divided by 8 in its low 16 bits and the size above them, in units
  // of 16 bytes for an image and 8 for a palette. Here the image key is 0x100 | 4 << 16, read back
  // below as address 0x800 and 64 bytes.
  const u32 texKey = 0x800 / 8 | (64 / 16) << 16, plttKey = 0x100 / 8 | (32 / 8) << 16;
  TexAnimTransfer *slot = sub_020206E0(m, &sequence_, texture_, texKey, plttKey, 0);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(VramCopies().size(), 2u) << "a new slot copies both";
  EXPECT_EQ(VramCopies()[0].kind, 0u);
  EXPECT_EQ(VramCopies()[0].dest, 0x800u);
  EXPECT_EQ(VramCopies()[0].size, 64u);
  EXPECT_EQ(*(const u8 *)VramCopies()[0].src, 0xA0);
  EXPECT_EQ(VramCopies()[1].kind, 1u);
  EXPECT_EQ(VramCopies()[1].dest, 0x100u);
  EXPECT_EQ(VramCopies()[1].size, 32u);
  EXPECT_EQ(*(const u8 *)VramCopies()[1].src, 0xB0);
  VramCopies().clear();
  // This call takes its frame in 4096ths. Frame 3 still falls under the first entry, so neither
  // index differs from what the slot last copied.
  sub_02020764(slot, 3 * 4096);
  EXPECT_TRUE(VramCopies().empty()) << "the same entry";
  // The value goes from 0x0000 to 0x0001: the low byte changed and the high byte did not, so
  // palette 0 isn't sent again.
  sub_02020764(slot, 4 * 4096);
  ASSERT_EQ(VramCopies().size(), 1u) << "the image alone";
  EXPECT_EQ(*(const u8 *)VramCopies()[0].src, 0xA1);
  VramCopies().clear();
  // Here the frame is a whole number. 9 lands in the last entry, where both bytes differ from
  // 0x0001, so image and palette are queued in that order.
  sub_02020780(slot, 9);
  ASSERT_EQ(VramCopies().size(), 2u);
  EXPECT_EQ(*(const u8 *)VramCopies()[0].src, 0xA2);
  EXPECT_EQ(*(const u8 *)VramCopies()[1].src, 0xB1);

  EXPECT_NE(sub_020206E0(m, &sequence_, texture_, texKey, plttKey, 0), nullptr);
  EXPECT_EQ(sub_020206E0(m, &sequence_, texture_, texKey, plttKey, 0), nullptr) << "both slots taken";
  // Releasing clears the slot's sequence, and the next start hands out the same address. A pointer
  // kept after the release can therefore come to stand for another animation.
  sub_02020738(slot);
  EXPECT_EQ(slot->sequence, nullptr);
  EXPECT_EQ(sub_020206E0(m, &sequence_, texture_, texKey, plttKey, 0), slot) << "the freed slot again";
  sub_020206C8(m);
}

TEST_F(TexAnim, AnIndexPastTheDictionariesQueuesNothing) {
  // One entry from frame 0 asks for image 3 and palette 2, each one past the last the texture
  // block has.
  const Bytes past = romfix::FBillboardSequence({{0, 3, 2}});
  BillboardGfxSequence seq{};
  BillboardGfxSequence_SetData(past.data(), &seq);
  TexAnimTransferManager *m = sub_0202068C(1, 0);
  // Capturing has to begin before the slot is made, since the start itself tries the first copies
  // and reports the missing ones. The slot is still returned, with nothing queued.
  testing::internal::CaptureStderr();
  TexAnimTransfer *slot = sub_020206E0(m, &seq, texture_, 0x100 | 4 << 16, 0x20 | 4 << 16, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(VramCopies().empty());
  EXPECT_NE(err.find("has no image 3"), std::string::npos) << err;
  EXPECT_NE(err.find("has no palette 2"), std::string::npos) << err;
  EXPECT_EQ(sub_02020838(texture_, 3), nullptr);
  EXPECT_EQ(sub_02020888(texture_, 2), nullptr);
  sub_020206C8(m);
}

// Recorded one byte short, the file no longer holds the whole last
// palette; a key asking more than an image holds reads past it too.
TEST_F(TexAnim, ACopyPastTheFileQueuesNothing) {
  // The palettes sit at ofsPlttData from the texture block, 32 bytes each, so the second ends 64
  // bytes in. Registering one byte less cuts only the last byte of palette 1.
  const u32 lastPaletteEnd = (u32)((const u8 *)texture_ - frames_.data()) + texture_->ofsPlttData + 64;
  QVS_ResSetLength(frames_.data(), lastPaletteEnd - 1, "the frames");
  TexAnimTransferManager *m = sub_0202068C(1, 0);
  testing::internal::CaptureStderr();
  // Starting at frame 8 picks image 2 and palette 1. The two copies are checked separately: the
  // image fits and goes out although the palette is refused.
  TexAnimTransfer *slot = sub_020206E0(m, &sequence_, texture_, 0x100 | 4 << 16, 0x20 | 4 << 16, 8 * 4096);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(VramCopies().size(), 1u) << "only the image";
  EXPECT_EQ(*(const u8 *)VramCopies()[0].src, 0xA2);
  VramCopies().clear();
  // The manager was made with a single slot, so it must be released before another start can
  // succeed.
  sub_02020738(slot);
  // A size field of 0x100 asks for 0x100 * 16 = 4096 image bytes, more than the file holds. Frame
  // 0 uses palette 0, which ends before the missing byte, so that copy remains.
  slot = sub_020206E0(m, &sequence_, texture_, 0x100 | 0x100 << 16, 0x20 | 4 << 16, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(VramCopies().size() == 1u && VramCopies()[0].kind == 1u) << "a 4096-byte image copy refused";
  EXPECT_NE(err.find("run past its file"), std::string::npos) << err;
  sub_020206C8(m);
}

// The parameter word has the format from bit 26, width and height as 8 shifted left by the fields
// at bits 20 and 23, and the offset in the low bits. Thus "a" is 32 x 32 at half a byte a texel,
// 512 bytes, and "d" is 16 x 16 at one byte, 256.
TEST(TexAnimLookups, AddressesAndSizesByIndexAndName) {
  const Bytes file = g3dfix::Btx0(
      {{"a", (3u << 26) | (2u << 20) | (2u << 23) | 8, 0}, {"b", (2u << 26) | (3u << 20) | (1u << 23), 0},
       {"c", (5u << 26) | (1u << 20) | (1u << 23), 0}, {"d", (4u << 26) | (1u << 20) | (1u << 23), 0}},
      {});
  G3dTextureBlock *tex = QVS_G3dGetTex((const G3dRes *)file.data());
  ASSERT_NE(tex, nullptr);
  const struct {
    const char *name;
    u32 index, size;
  } cases[] = {{"a", 0, 512}, {"b", 1, 192}, {"c", 2, 0}, {"d", 3, 256}};
  for (const auto &c : cases) {
    EXPECT_EQ(sub_020209E0(tex, c.name), c.size) << c.name;
    EXPECT_EQ(sub_020209AC(tex, c.index), c.size) << c.name;
  }
  // An unknown name or index also gives 0, the same answer as "c", so a size of 0 alone doesn't
  // tell that a texture is absent.
  EXPECT_EQ(sub_020209E0(tex, "none"), 0u);
  EXPECT_EQ(sub_020209AC(tex, 4), 0u);
  // Both the key and the texture's offset count in units of 8 bytes: 0x100 and 8 give 0x800 + 0x40
  // = 0x840. A failed lookup gives 0 rather than the block's base address.
  tex->texKey = 0x800 / 8;
  EXPECT_EQ(sub_020208DC(tex, "a"), 0x800u + 8 * 8);
  EXPECT_EQ(sub_02020910(tex, 0), 0x800u + 8 * 8);
  EXPECT_EQ(sub_020208DC(tex, "none"), 0u);
  EXPECT_EQ(sub_02020910(tex, 4), 0u);
}

} // namespace e_tex_anim_test
