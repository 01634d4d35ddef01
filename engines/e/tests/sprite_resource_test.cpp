// Sprite resources from the kit's lists: the raw managers' ids, collections
// loaded and replaced, lists cut short, and the headers that gather proxies
// and banks after the characters and palettes went to VRAM.
#include <cstring>
#include <vector>

#include "gx/gx_vram.h"

#include "fade_fixture.h"
#include "e/gfx_raw_res.h"
#include "e/gfx_res_collection.h"
#include "e/heap.h"
#include "e/obj_char_transfer.h"
#include "e/obj_pltt_transfer.h"
#include "e/sprite_transfer.h"
#include "e/varc.h"
#include "romfix/fgfxfix.h"

using namespace QZ_NS;

namespace e_sprite_resource_test {

// Loads the kit's resource lists into four collections, one for each resource type, and follows
// the resources from there to VRAM and into sprite headers. ReadList parses a list from the
// archive, LoadKitLists fills the collections from the four lists, and the headers case sends
// characters and palettes to VRAM before it looks up their proxies. The headers point into
// resources that the collections own, so a header list has to go before the collections do.
class SpriteResources : public etest::FadeTest {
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
  // Runs for each case, also those that never set up the transfer managers, so both of their
  // Destroy calls have to accept that.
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
    // The list data goes at once, so the header cannot rely on pointers into it; what it holds
    // itself stays until QJX2DGfxResHeader_Reset.
    Heap_Free(data);
  }
  void LoadKitLists() {
    for (u32 t = 0; t < 4; t++) {
      QJX2DGfxResHeader h;
      // The four lists lie in consecutive members in the order of the types, so t picks both the
      // list and its collection. The palette list, type 1, is the one with two entries.
      ReadList(ekit::kGfxCharList + t, &h);
      EXPECT_EQ(LoadAll2DGfxResObjsFromHeader(collections_[t], &h, nullptr, kHeap), t == 1 ? 2 : 1);
      QJX2DGfxResHeader_Reset(&h);
    }
  }
  SpriteResourceCollection *collections_[4] = {};
};

TEST_F(SpriteResources, RawIdsAreUniqueAndAFullManagerGivesNone) {
  QJX2dGfxRawResMan *m = QJX2dGfxRawResMan_Create(2, kHeap);
  void *a = Heap_Alloc(kHeap, 16), *b = Heap_Alloc(kHeap, 16), *c = Heap_Alloc(kHeap, 16);
  QJX2dGfxRawResObj *first = QJX2dGfxRawResMan_AllocObj(m, a, 5);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(QJX2dGfxRawResMan_AllocObj(m, b, 5), nullptr) << "a second entry of id 5";
  EXPECT_EQ(etest::gAsserts, 1u);
  ASSERT_NE(QJX2dGfxRawResMan_AllocObj(m, b, 6), nullptr);
  EXPECT_EQ(QJX2dGfxRawResMan_AllocObj(m, c, 7), nullptr) << "no free entry";
  // No entry took c, so the case frees it; a and b are not freed here once the manager has them.
  Heap_Free(c);
  QJX2dGfxRawResObj_ReplaceData(first, nullptr);
  // The function answers the reverse question: FALSE means that id 5 is taken.
  EXPECT_FALSE(QJX2dGfxRawResMan_DoesNotHaveObjWithId(m, 5)) << "the id stays with its data gone";
  QJX2dGfxRawResObj_Destroy(m);
}

TEST_F(SpriteResources, ListsLoadTheKitsResourcesAndStopAtTheirData) {
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  QJX2DGfxResObjList *list = Create2DGfxResObjList(1, kHeap);
  QJX2DGfxResHeader h;
  ReadList(ekit::kGfxPlttList, &h);
  EXPECT_EQ(h.type, 1u);
  EXPECT_EQ(QJX2dGfxResHeader_GetNumObjects(&h), 2);
  EXPECT_EQ(QJX2DGfxResHeader_GetExDat1ByIndex(&h, 1), 2);
  EXPECT_EQ(QJX2dGfxResHeader_GetObjIdByIndex(&h, 2), -1) << "past the entries";
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_EQ(LoadAll2DGfxResObjsFromHeader(collections_[1], &h, list, kHeap), 2);
  EXPECT_EQ(list->count, 1) << "the list keeps only as many as it holds";
  // Despite its name the function returns TRUE for an id that is free: FALSE for the loaded
  // palette, TRUE for 999.
  EXPECT_FALSE(QJX2DGfxResObjExistsById(collections_[1], ekit::kSpritePltt2));
  EXPECT_TRUE(QJX2DGfxResObjExistsById(collections_[1], 999));
  QJX2DGfxResObj *two = SpriteResourceCollection_Find(collections_[1], ekit::kSpritePltt2);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(QJX2DGfxResObj_GetPlttDataPtr(two)->szByte, 512u);
  ReplacePlttResObjFromVarc(collections_[1], two, ekit::kGfxArchive, ekit::kGfxPalette, FALSE, kHeap);
  EXPECT_EQ(QJX2DGfxResObj_GetResID(two), ekit::kSpritePltt2);
  EXPECT_EQ(QJX2DGfxResObj_GetPlttNum(two), 2u) << "the count stays";
  EXPECT_EQ(QJX2DGfxResObj_GetLoadAddress(two), 1u);
  // Drops the data but keeps the record: the lookup by id still works and the data pointer is
  // null.
  sub_0200A740(two);
  EXPECT_EQ(SpriteResourceCollection_Find(collections_[1], ekit::kSpritePltt2), two) << "found with its data gone";
  EXPECT_EQ(QJX2DGfxResObj_GetPlttDataPtr(two), nullptr);
  QJX2DGfxResHeader_Reset(&h);
  Delete2DGfxResObjList(list);
  // Destroying the collection gives back its resources; the new empty one restores the state
  // measured at the start and leaves TearDown a collection to destroy.
  Destroy2DGfxResObjMan(collections_[1]);
  collections_[1] = Create2DGfxResObjMan(4, 1, kHeap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before) << "every file and record given back";

  // A list that begins with its end, and one cut inside its second entry.
  const romfix::Bytes empty = romfix::FSpriteResourceTable(1, {});
  QJX2DGfxResHeader_InitSized(empty.data(), (u32)empty.size(), &h, kHeap);
  EXPECT_EQ(h.count, 0);
  EXPECT_EQ(h.entries, nullptr);
  EXPECT_EQ(LoadAll2DGfxResObjsFromHeader(collections_[1], &h, nullptr, kHeap), 0);
  const romfix::Bytes cut = romfix::FSpriteResourceTable(1, {{14, 3, 0, 7, 1, 1}, {14, 3, 0, 8, 1, 1}}, false);
  // Four bytes less puts the end inside the second entry, and only the whole first entry counts.
  // The empty table before it left entries null, so h is used again without a reset.
  QJX2DGfxResHeader_InitSized(cut.data(), (u32)cut.size() - 4, &h, kHeap);
  EXPECT_EQ(h.count, 1);
  QJX2DGfxResHeader_Reset(&h);
}

TEST_F(SpriteResources, HeadersGatherTheProxiesAndBanksOfTheKitsSprites) {
  LoadKitLists();
  const ObjCharTransferInitTemplate t = {8, 0x1000, 0x1000, kHeap};
  ObjCharTransfer_InitEx(&t, 0x10, 0x10);
  ObjCharTransfer_ClearBuffers();
  ObjPlttTransfer_Init(8, kHeap);
  ObjPlttTransfer_Reset();
  QJX2DGfxResObj *chars = SpriteResourceCollection_Find(collections_[0], ekit::kSpriteChars);
  QJX2DGfxResObj *one = SpriteResourceCollection_Find(collections_[1], ekit::kSpritePltt);
  QJX2DGfxResObj *two = SpriteResourceCollection_Find(collections_[1], ekit::kSpritePltt2);
  ASSERT_TRUE(SpriteTransfer_CreateCharTransferTask(chars));
  // The order of these two calls decides the slots: two has two palettes and takes 0 and 1, so one
  // starts at 2.
  ASSERT_TRUE(SpriteTransfer_CreatePlttTransferTask(two));
  ASSERT_TRUE(SpriteTransfer_CreatePlttTransferTask(one));
  EXPECT_EQ(SpriteTransfer_GetPlttOffset(two, 1), 0);
  EXPECT_EQ(SpriteTransfer_GetPlttOffset(one, 1), 2) << "after the two of the first";
  EXPECT_EQ(SpriteTransfer_GetPlttOffset(one, 2), -1) << "not on the sub screen";

  const u32 size = GetVarcMemberSizeByIdPair(ekit::kGfxArchive, ekit::kGfxSpriteHeaders);
  void *table = AllocAndReadWholeVarcMemberByIdPair(ekit::kGfxArchive, ekit::kGfxSpriteHeaders, kHeap);
  SpriteResourceHeaderList *list = SpriteResourceHeaderList_CreateSized(
      table, size, kHeap, collections_[0], collections_[1], collections_[2], collections_[3], nullptr, nullptr);
  // The headers are checked after this, so they cannot depend on the table's memory.
  Heap_Free(table);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 3);
  const SpriteResourcesHeader &h0 = list->headers[0], &h1 = list->headers[1];
  EXPECT_EQ(h0.imageProxy, SpriteTransfer_GetCharProxy(chars));
  EXPECT_EQ(h0.paletteProxy, ObjPlttTransfer_GetPlttProxyByID(ekit::kSpritePltt));
  EXPECT_EQ(h1.paletteProxy, ObjPlttTransfer_GetPlttProxyByID(ekit::kSpritePltt2));
  // The same address, not a copy: the header points at the resource's own bank, so the collection
  // has to outlive the list.
  EXPECT_EQ(h0.cellBank, QJX2DGfxResObj_GetCellDataPtr(SpriteResourceCollection_Find(collections_[2], 300)));
  EXPECT_NE(h0.animBank, nullptr);
  EXPECT_EQ(h1.animBank, nullptr) << "animation id -1";
  EXPECT_EQ(h1.charData, nullptr);
  EXPECT_EQ(list->headers[2].priority, 3);
  EXPECT_EQ(etest::gAsserts, 0u);
  SpriteResourceHeaderList_Destroy(list);

  // A header naming a palette nobody loaded is left empty.
  SpriteResourcesHeader missing;
  // 999 stands in the palette's place and is in no loaded list; that one failed lookup is enough
  // for FALSE.
  EXPECT_FALSE(CreateSpriteResourcesHeader(&missing, 100, 999, 300, -1, -1, -1, 0, 0, collections_[0],
                                           collections_[1], collections_[2], collections_[3], nullptr, nullptr));
  // Nothing here fills missing beforehand, so the null is for the failed call to write.
  EXPECT_EQ(missing.imageProxy, nullptr);
  const romfix::Bytes none = romfix::FSpriteResourceHeaders({});
  list = SpriteResourceHeaderList_CreateSized(none.data(), (u32)none.size(), kHeap, collections_[0], collections_[1],
                                              collections_[2], collections_[3], nullptr, nullptr);
  // An empty table still gives a list, with count 0, and it has to be destroyed as well.
  EXPECT_EQ(list->count, 0);
  SpriteResourceHeaderList_Destroy(list);
}

} // namespace e_sprite_resource_test
