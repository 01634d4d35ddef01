// Cases over the kit's sprite resources: four collections loaded from the
// graphics archive's lists, the VRAM managers set up on request.
#pragma once
#include "g2d/g2d_render.h"
#include "gx/gx_vram.h"

#include "fade_fixture.h"
#include "e/gfx_res_collection.h"
#include "e/heap.h"
#include "e/obj_char_transfer.h"
#include "e/obj_pltt_transfer.h"
#include "e/sprite_transfer.h"
#include "e/varc.h"

namespace etest {

using namespace QZ_NS;

// A renderer drawing into one main-screen surface of 256 x 192 whose
// objects go to `keep`.
inline void InitMainRenderer(G2dRenderer *renderer, G2dRenderSurface *surface,
                             BOOL (*keep)(const GXOamAttr *, u16, BOOL), u16 (*affine)(const MTX_Mtx22 *)) {
  QVS_G2dInitRenderer(renderer);
  QVS_G2dInitRenderSurface(surface);
  surface->viewRect.sizeView = {256 << 12, 192 << 12};
  surface->type = G2D_SURFACETYPE_MAIN2D;
  surface->pFuncOamRegister = keep;
  surface->pFuncOamAffineRegister = affine;
  QVS_G2dAddRendererTargetSurface(renderer, surface);
}

class SpriteResources : public FadeTest {
 protected:
  void SetUp() override {
    FadeTest::SetUp();
    GX_SetBankForOBJ(GX_VRAM_B);
    GX_SetBankForSubOBJ(GX_VRAM_D);
    for (u32 t = 0; t < 4; t++) {
      collections_[t] = Create2DGfxResObjMan(4, t, kHeap);
      ASSERT_NE(collections_[t], nullptr);
    }
  }
  void TearDown() override {
    ObjCharTransfer_Destroy();
    ObjPlttTransfer_Destroy();
    for (SpriteResourceCollection *c : collections_) Destroy2DGfxResObjMan(c);
    FadeTest::TearDown();
  }
  // The kit's list member `member` parsed into `header`.
  static void ReadList(u32 member, QJX2DGfxResHeader *header) {
    const u32 size = GetVarcMemberSizeByIdPair(ekit::kGfxArchive, member);
    void *data = AllocAndReadWholeVarcMemberByIdPair(ekit::kGfxArchive, member, kHeap);
    ASSERT_NE(data, nullptr);
    QJX2DGfxResHeader_InitSized(data, size, header, kHeap);
    Heap_Free(data);
  }
  void LoadKitLists() {
    for (u32 t = 0; t < 4; t++) {
      QJX2DGfxResHeader h;
      ReadList(ekit::kGfxCharList + t, &h);
      EXPECT_EQ(LoadAll2DGfxResObjsFromHeader(collections_[t], &h, nullptr, kHeap), t == 1 ? 2 : 1);
      QJX2DGfxResHeader_Reset(&h);
    }
  }
  // The list's default animation file in the case's folder.
  static void CopyDefaultAnim() {
    const std::string path = ekit::kSpriteDefaultAnimPath;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(Kit("/game/KXFE/") + path, path);
  }
  // The sprite list archive (175) in the case's folder.
  static void CopySpriteListArchive() {
    const std::string path = ekit::ArchivePath(ekit::kSpriteListArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(Kit("/game/KXFE/") + path, path);
  }
  static void InitVramManagers() {
    const ObjCharTransferInitTemplate t = {8, 0x1000, 0x1000, kHeap};
    ObjCharTransfer_InitEx(&t, 0x10, 0x10);
    ObjCharTransfer_ClearBuffers();
    ObjPlttTransfer_Init(8, kHeap);
    ObjPlttTransfer_Reset();
  }
  SpriteResourceHeaderList *ReadKitHeaders() {
    const u32 size = GetVarcMemberSizeByIdPair(ekit::kGfxArchive, ekit::kGfxSpriteHeaders);
    void *table = AllocAndReadWholeVarcMemberByIdPair(ekit::kGfxArchive, ekit::kGfxSpriteHeaders, kHeap);
    SpriteResourceHeaderList *list = SpriteResourceHeaderList_CreateSized(
        table, size, kHeap, collections_[0], collections_[1], collections_[2], collections_[3], nullptr, nullptr);
    Heap_Free(table);
    return list;
  }
  // The kit's three sprite headers over its resources in VRAM: the
  // characters at the head, the second palette resource in slot 0 and the
  // first in slot 2.
  SpriteResourceHeaderList *KitHeaders() {
    LoadKitLists();
    InitVramManagers();
    SpriteTransfer_CreateCharTransferTask(SpriteResourceCollection_Find(collections_[0], ekit::kSpriteChars));
    SpriteTransfer_CreatePlttTransferTask(SpriteResourceCollection_Find(collections_[1], ekit::kSpritePltt2));
    SpriteTransfer_CreatePlttTransferTask(SpriteResourceCollection_Find(collections_[1], ekit::kSpritePltt));
    return ReadKitHeaders();
  }
  SpriteResourceCollection *collections_[4] = {};
};

} // namespace etest
