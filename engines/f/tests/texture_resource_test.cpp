// Texture resource managers: a stripped texture keeps only the bytes in
// front of its images once they are in VRAM, every misuse is reported and
// changes nothing, and removing a texture gives back its blocks and VRAM.
#include <cstring>
#include <vector>

#include "g3d/g3d_draw.h"
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "gfd/gfd_vram.h"
#include "romfix/romfix.h"

#include "f/easy3d.h"
#include "f/heap.h"
#include "f/resource_collection.h"
#include "screen_fixture.h"

namespace ftest {
extern u32 gAsserts;
}

using namespace QZ_NS;

namespace f_texture_resource_test {

// A texture file of one 64-byte image and, when asked, a 32-byte palette.
romfix::Bytes TexResFile(bool palette) {
  g3dfix::TexData data;
  data.images.assign(64, 0x5A);
  if (palette) {
    data.palettes.assign(32, 0x11);
    data.paletteNames = {{"p", 0, 0}};
  }
  return g3dfix::Btx0({{"t", (3u << 26) | (1u << 20) | (1u << 23), 64}}, data);
}

class TextureResources : public ftest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Easy3D_Init(kHeap);
    freeAtStart_ = HeapExp_FndGetTotalFreeSize(kHeap);
    manager_ = TextureResourceManager_New(2, kHeap);
    ASSERT_NE(manager_, nullptr);
    ftest::gAsserts = 0;
  }
  void TearDown() override {
    if (manager_) TextureResourceManager_Delete(manager_);
    ScreenTest::TearDown();
  }
  // The file in a heap block, as the manager owns it.
  static void *OnHeap(const romfix::Bytes &file) {
    void *p = Heap_Alloc(kHeap, (u32)file.size());
    std::memcpy(p, file.data(), file.size());
    return p;
  }
  TextureResourceManager *manager_ = nullptr;
  u32 freeAtStart_ = 0;
};

TEST_F(TextureResources, AStrippedTextureKeepsItsKeysInTheCopyOnceDiscarded) {
  void *file = OnHeap(TexResFile(true));
  const G3dTextureBlock *whole = QVS_G3dGetTex((const G3dRes *)file);
  const u32 stripped = Utility_GetStrippedTextureResourceSize(file);
  EXPECT_EQ(stripped, (u32)((const u8 *)whole - (const u8 *)file) + whole->ofsTex);
  TextureResource *t = TextureResourceManager_AddTextureAndAllocVRam(manager_, file, 7, 1, kHeap);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(TextureResource_GetID(t), 7);
  EXPECT_EQ(TextureResourceManager_FindTextureResource(manager_, 7), t);
  EXPECT_FALSE(TextureResourceManager_IsIDUnused(manager_, 7));
  ASSERT_NE(TextureResource_GetTexKey(t), 0u);
  ASSERT_NE(TextureResource_GetPaletteKey(t), 0u);
  G3dTextureBlock *copy = TextureResource_GetUnderlyingResource(t);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE((void *)copy, (const void *)whole) << "the collection holds the copy";
  EXPECT_EQ(std::memcmp(t->resource->data, file, stripped), 0);

  TextureResourceManager_UploadResourceToVRam(manager_, 7);
  EXPECT_EQ(QVS_G3dGetTex((const G3dRes *)file)->texKey, t->texKey) << "the upload uses the whole file";
  EXPECT_EQ(copy->texKey, 0u);
  TextureResourceManager_DiscardTextureData(manager_, 7);
  EXPECT_EQ(t->fullData, nullptr);
  EXPECT_EQ(t->discarded, 1);
  EXPECT_EQ(TextureResource_GetUnderlyingResource(t), copy);
  EXPECT_EQ(copy->texKey, t->texKey);
  EXPECT_EQ(copy->plttKey, t->plttKey);
  EXPECT_EQ(ftest::gAsserts, 0u);

  // Misuse after the discard only reports.
  TextureResource_DiscardTextureData(t);
  TextureResource_UploadToVRam(t);
  TextureResource_AllocVRam(t);
  EXPECT_EQ(ftest::gAsserts, 3u);
  EXPECT_EQ(copy->texKey, t->texKey);

  const u32 texKey = t->texKey;
  TextureResourceManager_RemoveTextureWithID(manager_, 7);
  EXPECT_EQ(t->resource, nullptr);
  EXPECT_TRUE(TextureResourceManager_IsIDUnused(manager_, 7));
  // Its VRAM is free again: the next allocation gets the same place.
  const GfdTexKey again = QVS_GfdAllocTexVram(64, FALSE, 0);
  EXPECT_EQ(again, texKey);
  QVS_GfdFreeTexVram(again);
}

TEST_F(TextureResources, MisuseIsReportedAndChangesNothing) {
  // Without a palette: no palette key, so no upload; a second allocation
  // is still seen.
  TextureResource *t = TextureResourceManager_AddTextureAndAllocVRam(manager_, OnHeap(TexResFile(false)), 1, 0, kHeap);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->plttKey, 0u);
  const u32 texKey = t->texKey;
  ASSERT_NE(texKey, 0u);
  ftest::gAsserts = 0;
  TextureResource_UploadToVRam(t);
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(TextureResource_GetUnderlyingResource(t)->texKey, 0u) << "nothing uploaded";
  TextureResource_AllocVRam(t);
  EXPECT_EQ(ftest::gAsserts, 2u);
  EXPECT_EQ(t->texKey, texKey);
  TextureResource_DiscardTextureData(t);  // not stripped
  EXPECT_EQ(ftest::gAsserts, 3u);
  EXPECT_NE(t->resource->data, nullptr);

  // A second texture fills the manager; a third is refused and left to the
  // caller.
  ASSERT_NE(TextureResourceManager_AddTexture(manager_, OnHeap(TexResFile(true)), 2, 0, kHeap), nullptr);
  void *third = OnHeap(TexResFile(true));
  ftest::gAsserts = 0;
  EXPECT_EQ(TextureResourceManager_AddTexture(manager_, third, 3, 0, kHeap), nullptr);
  EXPECT_EQ(ftest::gAsserts, 1u);
  Heap_Free(third);
  // Searches that find nothing report and do nothing.
  TextureResourceManager_UploadResourceToVRam(manager_, 9);
  TextureResourceManager_RemoveTextureWithID(manager_, 9);
  EXPECT_EQ(ftest::gAsserts, 3u);
  TextureResourceManager_Delete(manager_);
  manager_ = nullptr;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), freeAtStart_);
}

TEST_F(TextureResources, RemovingAStrippedTextureBeforeItsDiscardFreesBothBlocks) {
  TextureResource *t = TextureResourceManager_AddTexture(manager_, OnHeap(TexResFile(true)), 4, 1, kHeap);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->fullData, nullptr);
  TextureResourceManager_RemoveTexture(manager_, t);
  EXPECT_EQ(t->fullData, nullptr);
  EXPECT_EQ(t->stripped, 0);
  TextureResourceManager_Delete(manager_);
  manager_ = nullptr;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), freeAtStart_);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(TextureResources, AStrippedSizeOutsideTheFileIsRefused) {
  romfix::Bytes noTexture = g3dfix::Bmd0({g3dfix::Model("m", {"root"})});
  romfix::Bytes pastEnd = TexResFile(true);
  // The images' offset (byte 20 of the block at 16 + 4) moved past the file.
  romfix::Put32(pastEnd, 20 + romfix::Get32(pastEnd, 16), (u32)pastEnd.size());
  romfix::Bytes intoHeader = TexResFile(true);
  romfix::Put32(intoHeader, 20 + romfix::Get32(intoHeader, 16), 8);
  for (romfix::Bytes *f : {&noTexture, &pastEnd, &intoHeader}) {
    ftest::gAsserts = 0;
    EXPECT_EQ(Utility_GetStrippedTextureResourceSize(f->data()), 0u);
    EXPECT_EQ(ftest::gAsserts, 1u);
  }
  const u32 freeBefore = HeapExp_FndGetTotalFreeSize(kHeap);
  EXPECT_EQ(TextureResourceManager_AddTexture(manager_, pastEnd.data(), 5, 1, kHeap), nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), freeBefore);
  EXPECT_TRUE(TextureResourceManager_IsIDUnused(manager_, 5));
}

} // namespace f_texture_resource_test
