// The musical's prop drawing over a billboard scene and the kit's prop
// table: texture members, placement in screen pixels with the turned and
// mirrored drawing offset, the update of changed props only, the shadow
// palette sent once per material and the shadow's place.
#include <cstring>

#include "gx/gx_hw.h"
#include "gx/gx_queue.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2/billboard_actor.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/main.h"
#include "m2/musical_draw.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace musical_draw_test {
namespace {

// The cases set up props through the MusItemDraw calls, run the system's update and then read what
// reached the billboard actor behind each prop. A setter only marks its prop as changed, so an
// actor is looked at after MusItemDraw_UpdateSystem and not before. Palette checks go one step
// further: they run the queued VRAM transfer and read the colour back from the simulated video
// memory. The fixture owns one scene and one prop system built on it, which all cases share by the
// same two ready-made materials.
constexpr HeapID kMusDrawHeap = 7;
constexpr s32 kOne = 4096;

class MusicalProps : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    UseKitArchive("a/0/4/4");
    GX_SetBankForTexPltt(GX_VRAM_F);
    // The default setup is copied, so the limits change for this scene only. Three materials leave
    // room for the two made here and for the one that a prop with its own texture adds.
    BillboardActorSceneSetup setup = *BillboardActor_DefaultConfig();
    setup.materialMax = 3;
    setup.actorMax = 4;
    scene_ = BillboardActorScene_Create(&setup, kMusDrawHeap);
    material_ = BillboardActorScene_AddMaterialExistTex(scene_, 0x00100200, 0x00020040, 0, 0x22, 32, 32);
    other_ = BillboardActorScene_AddMaterialExistTex(scene_, 0x00100400, 0x00020080, 0, 0x22, 32, 32);
    sys_ = MusItemDraw_InitSystem(scene_, 3, kMusDrawHeap);
  }
  // The prop system was created on the scene, so it goes first while the scene still exists.
  void TearDown() override {
    MusItemDraw_TermSystem(sys_);
    BillboardActorScene_Delete(scene_);
    M2Test::TearDown();
  }
  const BillboardActor &Actor(const MusItemDrawWork *item) const { return scene_->actors[item->actor]; }
  // Bank F, given to texture palettes in SetUp, lies at 0x90000 in the LCDC view of VRAM, so addr
  // counts from the start of that bank.
  static u16 Pltt(u32 addr) {
    u16 c;
    std::memcpy(&c, s_HW_LCDC_VRAM + 0x90000 + addr, 2);
    return c;
  }
  BillboardActorScene *scene_ = nullptr;
  MusItemDrawSys *sys_ = nullptr;
  u16 material_ = 0, other_ = 0;
};

// Numbers up to 100 come back unchanged; 101 and 500 are both held at 100.
TEST_F(MusicalProps, TextureMembersStopShortOfTheArchivesLastTwo) {
  // The kit's archive 44 has 102 members.
  for (auto c : {std::pair<u16, u32>{0, 0}, {11, 11}, {99, 99}, {100, 100}, {101, 100}, {500, 100}})
    EXPECT_EQ(MusItemDraw_GetTexFileId(c.first), c.second) << c.first;
}

TEST_F(MusicalProps, AnUpdatePlacesChangedPropsInScreenPixels) {
  const VEC_Vec at = {100 * kOne, 40 * kOne, 0};
  MusItemDrawWork *p = MusItemDraw_AddItemWithMaterial(sys_, 0, material_, &at);  // offset (-4, 2), 32 x 32
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(MusItemDraw_GetUseOffset(p));
  s16 sx, sy;
  MusItemDraw_GetSize(p, &sx, &sy);
  EXPECT_EQ(sx, 1) << "one 32-texel face across";
  MusItemDraw_SetSize(sys_, p, kOne, kOne);
  MusItemDraw_UpdateSystem(sys_);
  // ((x - ox) / 16, (192 - (y - oy)) / 16).
  EXPECT_EQ(Actor(p).position.x, (100 + 4) * kOne / 16);
  // Screen y grows downwards and the scene's upwards, hence the 192 - y: 192 - 38 = 154 pixels,
  // 154 * 4096 / 16 = 39424.
  EXPECT_EQ(Actor(p).position.y, (192 - (40 - 2)) * kOne / 16);
  EXPECT_EQ(Actor(p).scaleX, kOne);
  // Mirrored: the offset's x turns with it.
  MusItemDraw_SetSize(sys_, p, -kOne, kOne);
  MusItemDraw_UpdateSystem(sys_);
  // The offset -4 counts as +4 here, so x is 96 pixels instead of 104.
  EXPECT_EQ(Actor(p).position.x, (100 - 4) * kOne / 16);
  EXPECT_EQ(Actor(p).scaleX, -kOne);
  // A quarter turn: (ox, oy) = (-4, 2) becomes (-2, -4).
  MusItemDraw_SetSize(sys_, p, kOne, kOne);
  MusItemDraw_SetRotation(sys_, p, 0x4000);
  MusItemDraw_UpdateSystem(sys_);
  EXPECT_EQ(Actor(p).position.x, (100 + 2) * kOne / 16);
  // With the turned offset y is 192 - 44 = 148 pixels.
  EXPECT_EQ(Actor(p).position.y, (192 - (40 + 4)) * kOne / 16);
  EXPECT_EQ(Actor(p).rotation, 0x4000);
  // Without the offset, and only after a change.
  MusItemDraw_SetUseOffset(sys_, p, 0);
  MusItemDraw_UpdateSystem(sys_);
  EXPECT_EQ(Actor(p).position.x, (100 + 2) * kOne / 16) << "setting the offset flag marks nothing";
  // The position is the same as before; setting it is what marks the prop, so the next update
  // takes the cleared offset flag into account.
  MusItemDraw_SetPosition(sys_, p, &at);
  MusItemDraw_UpdateSystem(sys_);
  EXPECT_EQ(Actor(p).position.x, 100 * kOne / 16);
}

TEST_F(MusicalProps, TheShadowPaletteIsSentOncePerMaterial) {
  const VEC_Vec at = {0, 0, 0};
  MusItemDrawWork *p = MusItemDraw_AddItemWithMaterial(sys_, 6, material_, &at);
  ASSERT_NE(p, nullptr);
  u32 addr = 0;
  BillboardActorScene_GetMaterialPlttAddr(scene_, material_, &addr);
  MusItemDraw_SetShadowPalette(sys_, p, 0);
  QVS_GfdDoVramTransfer();
  EXPECT_EQ(Pltt(addr), MUS_ITEM_SHADOW_COLOUR);
  // The colour is wiped by hand, so a second transfer would show up as the shadow colour coming
  // back.
  std::memset(s_HW_LCDC_VRAM + 0x90000 + addr, 0, 2);
  MusItemDraw_SetShadowPalette(sys_, p, 0);
  QVS_GfdDoVramTransfer();
  EXPECT_EQ(Pltt(addr), 0) << "the second call sends nothing";
  MusItemDraw_ChangeItem(sys_, p, 7, other_);
  // The other material has its own palette address, so addr must be fetched again before the
  // check.
  BillboardActorScene_GetMaterialPlttAddr(scene_, other_, &addr);
  MusItemDraw_SetShadowPalette(sys_, p, 0);
  QVS_GfdDoVramTransfer();
  EXPECT_EQ(Pltt(addr), MUS_ITEM_SHADOW_COLOUR) << "a changed prop takes the shadow again";
  EXPECT_EQ(MusItemDraw_GetItemFlag7(p), 1u) << "prop 7 is worn behind";
}

TEST_F(MusicalProps, AShadowLiesTwoPixelsOffAndHalfAUnitBehind) {
  const VEC_Vec at = {10 * kOne, 20 * kOne, kOne};
  MusItemDrawWork *p = MusItemDraw_AddItemWithMaterial(sys_, 1, material_, &at);
  MusItemDrawWork *s = MusItemDraw_AddItemWithMaterial(sys_, 1, material_, &at);
  ASSERT_NE(s, nullptr);
  MusItemDraw_SetSize(sys_, p, -kOne, 2 * kOne);
  MusItemDraw_SetRotation(sys_, p, 0x1000);
  MusItemDraw_SetUseOffset(sys_, p, 0);
  MusItemDraw_UpdateSystem(sys_);
  // Besides the place, the shadow takes over the prop's turn and its offset flag. The prop has its
  // offset switched off first, so the copied flag differs from the one a new prop starts with.
  MusItemDraw_CopyShadowPos(sys_, p, s);
  VEC_Vec v;
  MusItemDraw_GetPosition(s, &v);
  EXPECT_EQ(v.x, 12 * kOne);
  EXPECT_EQ(v.y, 22 * kOne);
  EXPECT_EQ(v.z, kOne / 2);
  EXPECT_EQ(MusItemDraw_GetRotation(s), 0x1000);
  EXPECT_FALSE(MusItemDraw_GetUseOffset(s));
  EXPECT_TRUE(MusItemDraw_CanEquipPos(p, 2));
  EXPECT_FALSE(MusItemDraw_CanEquipPos(p, 3));
  EXPECT_TRUE(MusItemDraw_ItemCanEquipPos(sys_, 1, 2));
  EXPECT_TRUE(MusItemDraw_IsItemOfPos(sys_, 1, 2));
  MusItemDraw_DelItem(sys_, s);
  EXPECT_NE(MusItemDraw_AddItemWithMaterial(sys_, 2, other_, &at), nullptr) << "its entry is free again";
}

TEST_F(MusicalProps, APropWithItsOwnTextureOwnsAndFreesItsMaterial) {
  // The texture needs the 3D system, so that is created before loading and freed last.
  QJL_G3DSysCreate(0, 1, 0, 1, 0, kMusDrawHeap, nullptr);
  QJL_G3DRes *tex = MusItemDraw_LoadTexResource(3);  // 64 x 64 texels
  ASSERT_NE(tex, nullptr);
  const VEC_Vec at = {0, 0, 0};
  MusItemDrawWork *p = MusItemDraw_AddItem(sys_, 3, tex, &at);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flags & MUS_ITEM_OWNS_MATERIAL);
  EXPECT_EQ(p->texFile, 3u);
  s16 sx, sy;
  MusItemDraw_GetSize(p, &sx, &sy);
  // Sizes count 32-texel faces: 64 / 32 = 2 each way.
  EXPECT_EQ(sx, 2);
  EXPECT_EQ(sy, 2);
  EXPECT_EQ(scene_->materials[p->material].frameWidth, 64);
  MusItemDraw_DelItem(sys_, p);
  EXPECT_FALSE(p->flags & MUS_ITEM_IN_USE);
  // Removing the prop frees its material but not the texture resource, which stays with the
  // caller.
  MusItemDraw_FreeTexResource(tex);
  QJL_G3DSysFree();
}

}  // namespace
}  // namespace musical_draw_test
