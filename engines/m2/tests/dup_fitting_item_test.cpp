// The dressing room's props: the item lists' links and limits, the ring's
// order by tier and id around the ring from its start slot, the owned props
// with their normal and darkened materials, and the nodes' hit test.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "gfd/gfd_vram.h"
#include "m2/billboard_actor.h"
#include "m2/dup_fitting.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/musical_draw.h"
#include "m2/musical_save.h"
#include "m2/musical_system.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace dup_fitting_item_test {
namespace {

constexpr HeapID kDupHeap = 7;

// Prop ids of a sorted view, in view order.
std::vector<u16> DupViewProps(const DupFitting &w) {
  std::vector<u16> v;
  for (u32 i = 0; i < w.count; i++) v.push_back(w.sorted[i]->prop);
  return v;
}

TEST(DupFittingItemList, LinksKeepTheirOrderAndLimits) {
  DupFittingItemNode n[4] = {};
  DupFittingItemList list = {};
  list.capacity = 3;
  DupFittingItemList_AddTail(&list, &n[1]);
  DupFittingItemList_AddHead(&list, &n[0]);
  DupFittingItemList_AddTail(&list, &n[2]);
  ASSERT_EQ(DupFittingItemList_GetCount(&list), 3);
  EXPECT_TRUE(DupFittingItemList_IsFull(&list));
  EXPECT_EQ(DupFittingItemList_GetHead(&list), &n[0]);
  EXPECT_EQ(n[0].next, &n[1]);
  EXPECT_EQ(n[1].next, &n[2]);
  EXPECT_EQ(list.tail, &n[2]);
  // A full list takes nothing, and the node keeps its own link.
  n[3].next = &n[0];
  DupFittingItemList_AddTail(&list, &n[3]);
  DupFittingItemList_AddHead(&list, &n[3]);
  EXPECT_EQ(DupFittingItemList_GetCount(&list), 3);
  EXPECT_EQ(n[3].next, &n[0]);
  EXPECT_EQ(list.tail, &n[2]);
  EXPECT_EQ(list.head, &n[0]);
  // A node not in the list changes nothing.
  DupFittingItemList_Remove(&list, &n[3]);
  EXPECT_EQ(DupFittingItemList_GetCount(&list), 3);
  EXPECT_EQ(n[3].next, &n[0]);
  // Removing the last node moves the tail back; the next add goes after it.
  DupFittingItemList_Remove(&list, &n[2]);
  EXPECT_EQ(list.tail, &n[1]);
  EXPECT_EQ(n[1].next, nullptr);
  EXPECT_EQ(n[2].next, nullptr);
  DupFittingItemList_Remove(&list, &n[0]);
  EXPECT_EQ(list.head, &n[1]);
  DupFittingItemList_Remove(&list, &n[1]);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  DupFittingItemList_AddTail(&list, &n[3]);
  EXPECT_EQ(list.head, &n[3]);
  EXPECT_EQ(n[3].next, nullptr);
}

// A prop table of its own, so that every tier can be reached: prop p's
// category and wearable positions.
class DupFittingSort : public testing::Test {
 protected:
  void SetUp() override {
    std::memset(&work_, 0, sizeof work_);
    // Group 4 is category 4 and position flag 0x10.
    props_[0] = {0x22, 0, 0, 0x010, 4, 0, 0, 0};  // in the category
    props_[1] = {0x22, 0, 0, 0x010, 0, 0, 0, 0};  // wearable there only
    props_[2] = {0x22, 0, 0, 0x001, 0, 0, 0, 0};  // neither
    props_[3] = {0x22, 0, 0, 0x010, 4, 0, 0, 0};
    props_[4] = {0x22, 0, 0, 0x001, 1, 0, 0, 0};
    props_[5] = {0x22, 0, 0, 0x010, 2, 0, 0, 0};
    data_.entries = props_;
    data_.count = 6;
    draw_.itemData = &data_;
    work_.itemDraw = &draw_;
  }
  // The inventory: the props given, in order, with their new flags.
  void Own(std::initializer_list<std::pair<u16, u32>> props) {
    work_.count = 0;
    for (const auto &p : props) {
      DupFittingEntry &e = work_.entries[work_.count++];
      e.prop = p.first;
      e.isNew = p.second;
    }
  }
  MusItemEntry props_[6] = {};
  MusItemData data_ = {};
  MusItemDrawSys draw_ = {};
  DupFitting work_;
};

TEST_F(DupFittingSort, KeysRankCategoryThenWearableThenTheRestNewFirstLowIdsFirst) {
  Own({{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}});
  const u32 tiers[] = {6000, 5000, 4000, 3000, 2000, 1000};
  for (u32 i = 0; i < 6; i++)
    EXPECT_EQ(DupFitting_GetSortKey(&work_, &work_.entries[i], 4), tiers[i] + 999 - work_.entries[i].prop) << i;
  // Without a filter only the new flag counts.
  EXPECT_EQ(DupFitting_GetSortKey(&work_, &work_.entries[0], DUP_FITTING_GROUP_ALL), 2000u + 999);
  EXPECT_EQ(DupFitting_GetSortKey(&work_, &work_.entries[3], DUP_FITTING_GROUP_ALL), 1000u + 998);
}

TEST_F(DupFittingSort, TheRingOrderRunsFromTheStartSlotAroundTheRing) {
  Own({{5, 0}, {4, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}});
  struct Case {
    u32 group, start;
    std::vector<u16> view;
  };
  const Case cases[] = {
      // New prop 4 first, then by id.
      {DUP_FITTING_GROUP_ALL, 0, {4, 0, 1, 2, 3, 5}},
      // The same order, starting at slot 2 and wrapping.
      {DUP_FITTING_GROUP_ALL, 2, {3, 5, 4, 0, 1, 2}},
      // Group 4: category props 0 and 3, wearable 1 and 5, then new 4, then 2.
      {4, 0, {0, 3, 1, 5, 4, 2}},
      {4, 5, {3, 1, 5, 4, 2, 0}},
  };
  for (const Case &c : cases) {
    DupFitting_SortEntries(&work_, c.group, c.start);
    EXPECT_EQ(DupViewProps(work_), c.view) << "group " << c.group << " from " << c.start;
  }
  // No props: an empty view.
  work_.count = 0;
  work_.sorted[0] = nullptr;
  DupFitting_SortEntries(&work_, DUP_FITTING_GROUP_ALL, 0);
  EXPECT_EQ(work_.sorted[0], nullptr);
}

class DupFittingProps : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    UseKitArchive("a/0/4/4");
    GX_SetBankForTexPltt(GX_VRAM_F);
    QJL_G3DSysCreate(0, 1, 0, 1, 0, kDupHeap, nullptr);
    BillboardActorSceneSetup setup = *BillboardActor_DefaultConfig();
    setup.materialMax = 40;
    setup.actorMax = 8;
    scene_ = BillboardActorScene_Create(&setup, kDupHeap);
    std::memset(&work_, 0, sizeof work_);
    std::memset(&save_, 0, sizeof save_);
    work_.heapId = kDupHeap;
    work_.scene = scene_;
  }
  void TearDown() override {
    if (work_.itemDraw) MusItemDraw_TermSystem(work_.itemDraw);
    BillboardActorScene_Delete(scene_);
    QJL_G3DSysFree();
    M2Test::TearDown();
  }
  static u16 TexPltt(u32 addr) {
    u16 c;
    std::memcpy(&c, s_HW_LCDC_VRAM + 0x90000 + addr, 2);
    return c;
  }
  BillboardActorScene *scene_ = nullptr;
  MusicalSave save_;
  DupFitting work_;
};

TEST_F(DupFittingProps, OwnedPropsGetBothMaterialsAndTheTakenOneIsDarkened) {
  for (u32 p : {1u, 3u, 7u, 11u}) MusicalSave_AddProp(&save_, p);
  MusicalSave_ClearNewProps(&save_);
  save_.newProps[0] |= 1u << 7;
  DupFitting_InitInventory(&work_, &save_);
  ASSERT_EQ(work_.count, 4);
  ASSERT_NE(work_.itemDraw, nullptr);
  const u16 owned[] = {1, 3, 7, 11};
  for (u32 i = 0; i < 4; i++) {
    EXPECT_EQ(work_.entries[i].prop, owned[i]);
    EXPECT_EQ(work_.entries[i].isNew, owned[i] == 7 ? 1u : 0u);
    EXPECT_EQ(work_.entries[i].taken, 0u);
    EXPECT_NE(work_.entries[i].normalMaterial, work_.entries[i].takenMaterial);
  }
  for (u32 i = 4; i < DUP_FITTING_ENTRIES; i++) ASSERT_EQ(work_.entries[i].prop, DUP_FITTING_NO_PROP);
  EXPECT_EQ(DupViewProps(work_), std::vector<u16>({7, 1, 3, 11}));
  // The kit's prop palettes are black, white, green and red: the taken
  // copy keeps 0-3 of each channel.
  const BillboardActorMaterial &normal = scene_->materials[work_.entries[0].normalMaterial];
  const BillboardActorMaterial &taken = scene_->materials[work_.entries[0].takenMaterial];
  EXPECT_EQ(normal.texKey, taken.texKey);
  ASSERT_NE(normal.plttKey, taken.plttKey);
  const u32 n = QVS_GfdGetPlttKeyAddr(normal.plttKey), t = QVS_GfdGetPlttKeyAddr(taken.plttKey);
  const u16 want[4][2] = {{0x0000, 0x0000}, {0x7FFF, 0x0C63}, {0x03E0, 0x0060}, {0x001F, 0x0003}};
  for (u32 c = 0; c < 4; c++) {
    EXPECT_EQ(TexPltt(n + 2 * c), want[c][0]) << "colour " << c;
    EXPECT_EQ(TexPltt(t + 2 * c), want[c][1]) << "colour " << c;
  }
}

TEST_F(DupFittingProps, NoOwnedPropsLeaveAnEmptyInventory) {
  DupFitting_InitInventory(&work_, &save_);
  EXPECT_EQ(work_.count, 0);
  EXPECT_EQ(work_.entries[0].prop, DUP_FITTING_NO_PROP);
  EXPECT_EQ(work_.sorted[0], nullptr);
}

TEST_F(DupFittingProps, ANodeIsHitWithinFifteenDotsOfItsCentre) {
  work_.itemDraw = MusItemDraw_InitSystem(scene_, 4, kDupHeap);
  DupFittingEntry entry = {0, BillboardActorScene_AddMaterialExistTex(scene_, 0x00100200, 0x00020040, 0, 0x22, 32, 32),
                           0, 0, 0};
  const VEC_Vec at = {0, 0, 0};
  DupFittingItemNode *node = DupFittingItemNode_Create(kDupHeap, work_.itemDraw, &entry, &at);
  ASSERT_NE(node->draw, nullptr);
  EXPECT_EQ(DupFittingItemNode_GetEquipPos(node), (s32)DUP_FITTING_EQUIP_NONE);
  DupFittingItemNode_SetPos(node, 100, 80);
  // Lying loose the prop is centred on its position.
  MusItemDraw_SetUseOffset(work_.itemDraw, node->draw, 0);
  struct Case {
    s32 x, y;
    bool hit;
  } cases[] = {{85, 80, true}, {84, 80, false}, {115, 95, true}, {116, 80, false}, {100, 64, false}, {100, 65, true}};
  for (const Case &c : cases) EXPECT_EQ(DupFittingItemNode_IsAtPoint(node, c.x, c.y), c.hit) << c.x << "," << c.y;
  EXPECT_EQ(DupFittingItemNode_GetDistanceSq(node, 103, 76), 25u);
  EXPECT_EQ(DupFittingItemNode_GetDistanceSq(node, 100 + 65536 + 3, 80), 9u) << "differences are 16-bit";
  // Worn, the prop's offset (kit prop 0: -4, 2) turned by the drawing moves the centre.
  MusItemDraw_SetUseOffset(work_.itemDraw, node->draw, 1);
  EXPECT_EQ(DupFittingItemNode_GetDistanceSq(node, 104, 78), 0u);
  MusItemDraw_SetRotation(work_.itemDraw, node->draw, 0x4000);
  EXPECT_EQ(DupFittingItemNode_GetDistanceSq(node, 102, 84), 0u);
  DupFittingItemNode_Delete(node, work_.itemDraw);
}

}  // namespace
}  // namespace dup_fitting_item_test
