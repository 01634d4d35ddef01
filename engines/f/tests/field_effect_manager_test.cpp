// The field effect manager: renderer kinds made once each from a kind list
// (a list ends at 34, at its 36th word or at a kind past 33), the
// animation manager list's failed checks, and the billboard store: sets by
// id (an id present answers with its set, 17 is never one, a released id
// comes back in the first free slot), billboards made from them, and the
// texture uploads at the vertical blank, also when the map ends first.
// The kinds' contexts (a model, a model and its animation, billboard sets
// under the kind's fixed ids) and the one-shot animated model.
#include "f/field_effect_manager.h"

#include <vector>

#include "f/billboard.h"
#include "f/easy3d.h"
#include "f/field_effect_objects.h"
#include "f/resource_collection.h"
#include "f/resource_heap.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "g3d/g3d_mdl.h"

#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_field_effect_manager_test {

class FieldEffects : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    UseKitArchive(fkit::kFieldEffectArchive);
    mainTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, mainTasks_.data());
    vBlankTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_VBLANK_TASKS), 0);
    postTasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS), 0);
    gSystem.vBlankTaskMgr = SysTaskManager_Init(SYSTEM_VBLANK_TASKS, vBlankTasks_.data());
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, postTasks_.data());
    Easy3D_Init(HEAP_FIELD_MAP);
    ASSERT_EQ(BillboardLists_Create(1, HEAP_FIELD_MAP), 1);
  }
  void TearDown() override {
    if (manager_) FieldEffectManager_Free(manager_);
    BillboardLists_Delete();
    Easy3D_Shutdown();
    gSystem.mainTaskMgr = gSystem.vBlankTaskMgr = gSystem.postVBlankTaskMgr = nullptr;
    EXPECT_TRUE(HeapBack());
    FieldMapModuleTest::TearDown();
  }
  FieldEffectManager *New(s32 slots = FIELD_EFFECT_RENDERER_SLOTS) {
    manager_ = FieldEffectManager_New(nullptr, slots, HEAP_FIELD_MAP);
    return manager_;
  }
  // The store as the field map makes it, with `sets` sets.
  FieldEffectManager *WithStore(u16 sets = FIELD_EFFECT_BILLBOARD_SETS) {
    if (!New()) return nullptr;
    ov5_021DF488(manager_, HEAP_FIELD_MAP, sets, 32, 32, 32, FIELD_EFFECT_BILLBOARD_MODEL_DATA,
                 FIELD_EFFECT_BILLBOARD_ANIMATION_DATA);
    return manager_;
  }
  // Model 3 from member 86, animation 2 from 174, texture 2 from 5.
  void LoadRipple() {
    ASSERT_NE(ov5_021DF9E0(manager_, 3, 86), nullptr);
    ASSERT_NE(ov5_021DFA14(manager_, 2, 174), nullptr);
    ov5_021DFA3C(manager_, 2, 5, 1);
  }
  static void VBlank() {
    SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  }
  std::vector<u8> mainTasks_, vBlankTasks_, postTasks_;
  FieldEffectManager *manager_ = nullptr;
  BillboardAnimRange ranges_[1] = {{0, 8, 0}};
};

TEST_F(FieldEffects, KindListsEndAtTheMarkAtTheirLastWordOrAtAKindPastTheLast) {
  ASSERT_NE(New(), nullptr);
  std::vector<u32> words(FIELD_EFFECT_KIND_LIST_WORDS, FIELD_EFFECT_RENDERER_NONE);
  FieldEffectManager_InitRenderers(manager_, words.data());
  for (u32 kind = 0; kind < FIELD_EFFECT_RENDERER_KINDS; kind++)
    EXPECT_FALSE(FieldEffectManager_HasRenderer(manager_, kind));
  EXPECT_FALSE(FieldEffectManager_HasRenderer(manager_, FIELD_EFFECT_RENDERER_NONE));  // a free slot is no kind
  words = {2, 4, 2, 40, 17};
  words.resize(FIELD_EFFECT_KIND_LIST_WORDS, FIELD_EFFECT_RENDERER_NONE);
  FieldEffectManager_InitRenderers(manager_, words.data());
  EXPECT_EQ(gAsserts, 1u);  // kind 2 twice
  EXPECT_TRUE(FieldEffectManager_HasRenderer(manager_, 2));
  EXPECT_TRUE(FieldEffectManager_HasRenderer(manager_, 4));
  EXPECT_FALSE(FieldEffectManager_HasRenderer(manager_, 17));  // after kind 40
  // Every word a kind: the walk stops after the 36th.
  FieldEffectManager_Free(manager_);
  ASSERT_NE(WithStore(), nullptr);
  std::vector<u32> full(FIELD_EFFECT_KIND_LIST_WORDS + 1);
  for (u32 i = 0; i < full.size(); i++) full[i] = i % FIELD_EFFECT_RENDERER_KINDS;
  gAsserts = 0;
  FieldEffectManager_InitRenderers(manager_, full.data());
  EXPECT_EQ(gAsserts, 2u);  // kinds 0 and 1 again, then the list ends before word 36's kind 2
  for (u32 kind = 0; kind < FIELD_EFFECT_RENDERER_KINDS; kind++)
    EXPECT_TRUE(FieldEffectManager_HasRenderer(manager_, kind));
}

TEST_F(FieldEffects, ARendererWithoutAFreeSlotOrARowIsAFailedCheckAndLeavesNothing) {
  ASSERT_NE(New(1), nullptr);
  FieldEffectManager_InitRenderer(manager_, 4);
  FieldEffectManager_InitRenderer(manager_, 2);  // no slot left
  FieldEffectManager_InitRenderer(manager_, FIELD_EFFECT_RENDERER_NONE);
  FieldEffectManager_InitRenderer(manager_, 99);
  EXPECT_EQ(gAsserts, 3u);
  EXPECT_TRUE(FieldEffectManager_HasRenderer(manager_, 4));
  EXPECT_FALSE(FieldEffectManager_HasRenderer(manager_, 2));
  EXPECT_EQ(FieldEffectManager_GetRendererContext(manager_, 2), nullptr);
  EXPECT_EQ(gAsserts, 4u);
  // No list yet: no object, and rendering does nothing.
  static const OverworldAnimManagerFuncs funcs = {
      0, OverworldAnimManager_DummyInitFunc, OverworldAnimManager_DummyExitFunc, OverworldAnimManager_DummyTickFunc,
      OverworldAnimManager_DummyTickFunc};
  EXPECT_EQ(FieldEffectManager_InitAnimManager(manager_, &funcs, nullptr, 0, nullptr, 0), nullptr);
  FieldEffectManager_Render(manager_);
  EXPECT_EQ(gAsserts, 5u);
  FieldEffectManager_InitAnimManagerList(manager_, 1);
  OverworldAnimManager *one = FieldEffectManager_InitAnimManager(manager_, &funcs, nullptr, 7, nullptr, 0);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(FieldEffectManager_InitAnimManager(manager_, &funcs, nullptr, 8, nullptr, 0), nullptr);  // full
  EXPECT_EQ(gAsserts, 6u);
  FieldEffectManager_FinishAnimManager(one);
  EXPECT_FALSE(OverworldAnimManager_IsActive(one));
}

TEST_F(FieldEffects, SetsAreFoundByIdAndReleasedSlotsAreTakenFirst) {
  ASSERT_NE(WithStore(2), nullptr);
  LoadRipple();
  ASSERT_NE(ov5_021DF9E0(manager_, 5, 84), nullptr);
  BillboardResources *three = ov5_021DF864(manager_, 3, 3, 2, 2, 0, ranges_);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->modelFile, ov5_021DF9FC(manager_, 3));
  EXPECT_EQ(three->anims, ranges_);
  EXPECT_EQ(three->gfxSeq.count, 3u);
  TextureResource *texture = TextureResourceManager_FindTextureResource(manager_->billboards->textures, 2);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(three->texKey, TextureResource_GetTexKey(texture));
  EXPECT_EQ(three->plttKey, TextureResource_GetPaletteKey(texture));
  EXPECT_NE(three->plttKey, 0u);
  // The id again, with another model: the same set, unchanged.
  EXPECT_EQ(ov5_021DF864(manager_, 3, 5, 2, 2, 1, nullptr), three);
  EXPECT_EQ(three->modelFile, ov5_021DF9FC(manager_, 3));
  // Without keys, in the second slot; then the store is full.
  BillboardResources *own = ov5_021DF864(manager_, 6, 5, 2, 2, 1, ranges_);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->texKey | own->tex4x4Key | own->plttKey, 0u);
  EXPECT_EQ(ov5_021DF864(manager_, 8, 5, 2, 2, 0, ranges_), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  // Released, set 3's slot is the first free one; its model stays loaded.
  ov5_021DF9D4(manager_, 3);
  EXPECT_NE(ov5_021DF9FC(manager_, 3), nullptr);
  EXPECT_EQ(ov5_021DF864(manager_, 8, 5, 2, 2, 0, ranges_), three);
  EXPECT_EQ(three->modelFile, ov5_021DF9FC(manager_, 5));
  // Set id 17 marks a free slot: never a set; a missing id or texture
  // gives nothing.
  ov5_021DF9D4(manager_, 6);
  EXPECT_EQ(ov5_021DF864(manager_, FIELD_EFFECT_BILLBOARD_SET_FREE, 5, 2, 2, 0, ranges_), nullptr);
  ov5_021DF9D4(manager_, FIELD_EFFECT_BILLBOARD_SET_FREE);
  ov5_021DF9D4(manager_, 3);
  EXPECT_EQ(ov5_021DF864(manager_, 9, 5, 2, 7, 0, ranges_), nullptr);
  const VEC_Vec at = {0, 0, 0};
  EXPECT_EQ(ov5_021DF84C(manager_, 6, &at), nullptr);
  EXPECT_EQ(gAsserts, 6u);
}

TEST_F(FieldEffects, ABillboardFromASetHasFogAndTheStoresScaleAndGoesWithTheStore) {
  ASSERT_NE(WithStore(), nullptr);
  LoadRipple();
  ASSERT_NE(ov5_021DF864(manager_, 3, 3, 2, 2, 0, ranges_), nullptr);
  const VEC_Vec at = {0x10000, 0, 0x28000};
  Billboard *billboard = ov5_021DF84C(manager_, 3, &at);
  ASSERT_NE(billboard, nullptr);
  EXPECT_EQ(Billboard_GetPos(billboard)->x, at.x);
  EXPECT_EQ(Billboard_GetPos(billboard)->z, at.z);
  EXPECT_EQ(Billboard_GetScale(billboard)->y, 4096);  // the kit's scale
  EXPECT_TRUE(QVS_G3dMdlGetMdlFogEnableFlag(Billboard_GetModel(billboard), 0));
  EXPECT_EQ(gAsserts, 0u);
}

// The texture goes to VRAM at the vertical blank and its image data goes
// after it; a store freed before that takes both tasks along.
TEST_F(FieldEffects, TextureUploadsRunAtTheVerticalBlankOrGoWithTheStore) {
  VBlank();  // the billboard lists' first blank takes what they keep
  const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  ASSERT_NE(WithStore(), nullptr);
  LoadRipple();
  TextureResource *texture = TextureResourceManager_FindTextureResource(manager_->billboards->textures, 2);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(manager_->billboards->uploads, nullptr);
  VBlank();
  EXPECT_EQ(manager_->billboards->uploads, nullptr);
  EXPECT_TRUE(texture->discarded);
  ov5_021DFA3C(manager_, 3, 7, 1);
  ASSERT_NE(manager_->billboards->uploads, nullptr);
  FieldEffectManager_Free(manager_);
  manager_ = nullptr;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), before);
  VBlank();  // nothing left to run
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(FieldEffects, ArchiveReadsComeFromTheManagersHeap) {
  ASSERT_NE(New(), nullptr);
  auto *block = (u8 *)FieldEffectManager_HeapAllocInit(manager_, 16, TRUE, 0x5A);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::vector<u8>(block, block + 16), std::vector<u8>(16, 0x5A));
  FieldEffectManager_HeapFree(block);
  const romfix::Bytes want = fkit::KitFieldEffectMembers()[5];
  EXPECT_EQ(FieldEffectManager_GetVARCMemberSize(manager_, 5), want.size());
  auto *member = (u8 *)FieldEffectManager_AllocAndReadVARCWholeMember(manager_, 5, FALSE);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(romfix::Bytes(member, member + want.size()), want);
  FieldEffectManager_HeapFree(member);
}

// ---------------------------------------------------------------- the kinds

TEST_F(FieldEffects, EachContextShapeLoadsItsKindsMembersAndGoesWithTheManager) {
  ASSERT_NE(WithStore(), nullptr);
  const u32 kinds[] = {2, 17, 21, 19, FIELD_EFFECT_RENDERER_NONE};
  FieldEffectManager_InitRenderers(manager_, kinds);
  auto *model = (FieldEffectModelContext *)FieldEffectManager_GetRendererContext(manager_, 2);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->manager, manager_);
  EXPECT_NE(model->model.model, nullptr);
  EXPECT_EQ(model->renderObj.resMdl, model->model.model);
  auto *splash = (FieldEffectModelAnimContext *)FieldEffectManager_GetRendererContext(manager_, 17);
  ASSERT_NE(splash, nullptr);
  EXPECT_NE(splash->model.model, nullptr);
  EXPECT_NE(splash->animation.anim, nullptr);
  // The ripple: model 3 from member 86, set 3 of model 3, animation 2 and
  // texture 2; the grass's four sets after it.
  ASSERT_NE(FieldEffectManager_GetRendererContext(manager_, 21), nullptr);
  EXPECT_EQ(ResourceHeap_GetItemSize(manager_->billboards->models, 3), fkit::KitFieldEffectMembers()[86].size());
  std::vector<u32> sets;
  for (u16 i = 0; i < manager_->billboards->setCount; i++) sets.push_back(manager_->billboards->slots[i].id);
  sets.resize(6);
  EXPECT_EQ(sets, (std::vector<u32>{3, 0, 5, 6, 7, FIELD_EFFECT_BILLBOARD_SET_FREE}));
  EXPECT_EQ(manager_->billboards->sets[0].anims, sShallowWaterRippleAnimations);
  EXPECT_NE(manager_->billboards->sets[0].plttKey, 0u);  // with keys: the billboards share the texture's VRAM
  EXPECT_EQ(gAsserts, 0u);
}

// Three frames run four ticks: the third advances to the end frame, the
// fourth finishes the object, and the map's end runs the exit of one still
// active before the contexts go.
TEST_F(FieldEffects, AOneShotModelLivesOneTickLongerThanItsAnimation) {
  ASSERT_NE(New(), nullptr);
  FieldEffectManager_InitAnimManagerList(manager_, 4);
  const u32 kinds[] = {18, FIELD_EFFECT_RENDERER_NONE};
  FieldEffectManager_InitRenderers(manager_, kinds);
  FieldEffectOneShotArgs args = {manager_,
                                 (FieldEffectModelAnimContext *)FieldEffectManager_GetRendererContext(manager_, 18)};
  ASSERT_NE(args.context, nullptr);
  OverworldAnimManager *splash =
      FieldEffectManager_InitAnimManager(manager_, &sFieldEffectOneShotFuncs, nullptr, 0, &args, 0);
  ASSERT_NE(splash, nullptr);
  VEC_Vec at = {1, 1, 1};
  OverworldAnimManager_GetPosition(splash, &at);
  EXPECT_EQ(at.x | at.y | at.z, 0);  // made with no position
  const u32 generation = splash->generation;
  u32 ticks = 0;
  while (OverworldAnimManager_IsActive(splash) && splash->generation == generation && ticks < 10) {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    ticks++;
  }
  EXPECT_EQ(ticks, fkit::kFieldEffectAnimFrames + 1);
  ASSERT_NE(FieldEffectManager_InitAnimManager(manager_, &sFieldEffectOneShotFuncs, nullptr, 0, &args, 0), nullptr);
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  FieldEffectManager_Free(manager_);  // its copy of the animation goes before the context's
  manager_ = nullptr;
  EXPECT_EQ(gAsserts, 0u);
}

}  // namespace f_field_effect_manager_test
