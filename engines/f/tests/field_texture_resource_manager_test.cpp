// The field map's texture animations: the names the area's texture set
// holds are taken (16 at most, the table read only as far as its member
// goes), each frame's image goes to the texture's place in VRAM when the
// pair before it ends, and a frame the animation file lacks sends nothing.
#include "f/field_texture_resource_manager.h"

#include <vector>

#include "f/sprite_transfer.h"
#include "f/varc.h"
#include "g3d/g3d_res.h"
#include "gx/gx_vram.h"

#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_field_texture_resource_manager_test {

using romfix::Bytes;
using romfix::FTextureAnimation;

class TextureAnimations : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    UseKitArchive(fkit::kMapTextureArchive);
    UseKitArchive(fkit::kTexAnimArchive);
    GX_SetBankForTex(GX_VRAM_A);
    VramTransfer_New(32, HEAP_FIELD_MAP);
    file_ = VARC_AllocAndReadWholeMemberByIndexPair(fkit::kMapTextureArchive, 0, HEAP_FIELD_MAP);
    ASSERT_NE(file_, nullptr);
    mapTexture_ = QVS_G3dGetTex((const G3dRes *)file_);
    manager_ = TextureResourceManager_Create();
    ASSERT_NE(manager_, nullptr);
  }
  void TearDown() override {
    TextureResourceManager_FreeAllSlots(manager_);
    TextureResourceManager_Destroy(manager_);
    Heap_Free(file_);
    VramTransfer_Free();
    EXPECT_TRUE(HeapBack());
    FieldMapModuleTest::TearDown();
  }
  // A table of its own in archive 155, every animation file the kit's.
  void UseTable(const Bytes &table, u32 files) {
    std::vector<Bytes> members{table};
    for (u32 i = 0; i < files; i++) members.push_back(fkit::KitTextureAnimationFrames((u8)(0x10 * i)));
    WriteArchive(fkit::kTexAnimArchive, members);
  }
  // The first byte of land0's image in texture VRAM after a step.
  u8 StepAndRead() {
    TextureResourceManager_Free(manager_);
    VramTransfer_Process();
    return GXi_SimVramBankHome(0)[GetTextureDataBufferFromResourceName(mapTexture_, "land0")];
  }
  void *file_ = nullptr;
  G3dTextureBlock *mapTexture_ = nullptr;
  FieldTextureResourceManager *manager_ = nullptr;
};

// Frames 0, 1, 2 with durations 0, 1, 0: each pair stays one step longer
// than its duration, and the sequence wraps to frame 0 after the last.
TEST_F(TextureAnimations, TheKitsLand0SwapsItsImageWhenEachPairEndsAndWraps) {
  EXPECT_EQ(TextureResourceManager_LoadTexture(manager_, mapTexture_), 1u);  // "lake" is no texture of the set
  EXPECT_EQ(manager_->slots[0].size, (s32)fkit::kTexAnimFrameSize);
  std::vector<u8> seen;
  for (int i = 0; i < 6; i++) seen.push_back(StepAndRead());
  EXPECT_EQ(seen, (std::vector<u8>{0xA1, 0xA1, 0xA2, 0xA0, 0xA1, 0xA1}));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(TextureAnimations, TakenAnimationsAreBoundByTheSlotsTheSetAndTheTablesMember) {
  const auto rows = [](u32 n, const char *name) {
    return std::vector<FTextureAnimation>(n, FTextureAnimation{name, {{0, 0}, {1, 0}}});
  };
  Bytes overstated = romfix::FTextureAnimationTable(rows(2, "land1"));
  overstated[0] = 200;  // the member holds two rows
  Bytes cut = romfix::FTextureAnimationTable(rows(3, "land1"));
  cut.resize(cut.size() - 1);  // the third row runs past the member
  const struct {
    const char *what;
    Bytes table;
    u32 taken;
  } cases[] = {
      {"17 matching names", romfix::FTextureAnimationTable(rows(17, "land1")), 16},
      {"no name of the set", romfix::FTextureAnimationTable(rows(4, "lake")), 0},
      {"a count past the member", overstated, 2},
      {"a row cut short", cut, 2},
      {"no header", Bytes{1, 0}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    UseTable(c.table, 17);
    EXPECT_EQ(TextureResourceManager_LoadTexture(manager_, mapTexture_), c.taken);
    TextureResourceManager_FreeAllSlots(manager_);
  }
  EXPECT_EQ(StepAndRead(), 0);  // nothing left to step: nothing sent
  EXPECT_EQ(TextureResourceManager_LoadTexture(manager_, nullptr), 0u);
  EXPECT_EQ(gAsserts, 0u);
}

// A frame index past the animation file's images, or an image that runs
// past the file's end, sends nothing: the frame before stays.
TEST_F(TextureAnimations, AFrameTheFileLacksHoldsTheFrameBefore) {
  const Bytes short3 = fkit::KitTextureAnimationFrames(0x50, 3);
  WriteArchive(fkit::kTexAnimArchive, {romfix::FTextureAnimationTable({{"land0", {{1, 0}, {9, 0}, {2, 0}}}}), short3});
  ASSERT_EQ(TextureResourceManager_LoadTexture(manager_, mapTexture_), 1u);
  EXPECT_EQ(StepAndRead(), 0);  // frame 9: none, nothing sent
  EXPECT_EQ(StepAndRead(), 0x52);
  EXPECT_EQ(StepAndRead(), 0x51);
  TextureResourceManager_FreeAllSlots(manager_);
  // The image's size is the map texture's 128 bytes; a file whose only
  // image is 64 bytes, at its end, never sends it.
  g3dfix::TexData data;
  data.images.assign(64, 0x60);
  const Bytes cut = g3dfix::Btx0({{"frame0", (3u << 26) | (1u << 20) | (1u << 23), 64}}, data);
  WriteArchive(fkit::kTexAnimArchive, {romfix::FTextureAnimationTable({{"land0", {{1, 0}, {0, 0}}}}), cut});
  ASSERT_EQ(TextureResourceManager_LoadTexture(manager_, mapTexture_), 1u);
  const FieldTextureAnimationSlot &slot = manager_->slots[0];
  const u8 *image = (const u8 *)GetTextureDataVRAMBuffer(slot.frames, 0);
  ASSERT_NE(image, nullptr);
  ASSERT_GT(image + 128, (const u8 *)slot.animationFile + slot.animationFileSize);
  EXPECT_EQ(StepAndRead(), 0x51);
  EXPECT_EQ(StepAndRead(), 0x51);  // frame 0: still nothing sent
}

}  // namespace f_field_texture_resource_manager_test
