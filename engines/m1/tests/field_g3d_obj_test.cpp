// The field's 3D object system over the kit's 3D archive: objects waiting
// for their group's textures until the V-blank set-up, a full group table,
// animation frames, what each draw skips, and palettes through a luminance
// table.
#include <cstring>
#include <vector>

#include "hw/g3sim.h"
#include "m1_g3d_test.h"
#include "m1_test.h"
#include "m1/field_g3d_obj.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_g3d_obj_test {

enum : HeapID { HEAP = 0 };

class FieldG3DObjTest : public m1test::KitG3dArchiveTest {
 protected:
  void SetUp() override {
    KitG3dArchiveTest::SetUp();
    blocks_ = QJL_HeapGetAllocationCount(HEAP);
    arc_ = QJL_ArcSysCreateFileHandle(m1kit::kG3dArchive, HEAP);
  }
  void TearDown() override {
    SIM_G3TagOn = 0;
    QJL_ArcToolFree(arc_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(HEAP), blocks_) << "everything made is given back";
    KitG3dArchiveTest::TearDown();
  }
  FieldG3DObjResRequest Request(u32 model, u32 anms = 0) const {
    FieldG3DObjResRequest r;
    FieldG3DObjResRequest_Clear(&r);
    FieldG3DObjResRequest_SetModel(&r, arc_, model);
    FieldG3DObjResRequest_SetAnmArc(&r, arc_);
    for (u32 i = 0; i < anms; i++) FieldG3DObjResRequest_AddAnm(&r, m1kit::kG3dAnim);
    return r;
  }
  QJL_ArcTool *arc_ = nullptr;
  u16 blocks_ = 0;
};

// Placed before the V-blank, the object waits with its position; the
// set-up uploads the group's textures once and makes it a model instance.
TEST_F(FieldG3DObjTest, AnObjectOfAPendingGroupWaitsForTheVBlankSetUp) {
  FieldG3DObjSystem *s = FieldG3DObjSystem_Create(HEAP, 4, 4);
  const FieldG3DObjResRequest r = Request(m1kit::kG3dModelTex);
  const u16 group = FieldG3DObjSystem_AddResGroup(s, &r, FALSE);
  ASSERT_EQ(group, 0);
  EXPECT_EQ(s->groups[0].texState, G3D_TEX_PENDING);
  const VEC_Vec at = {0x1000, 0x2000, 0x3000};
  const u16 obj = FieldG3DObjSystem_AddObj(s, group, 0, &at);
  EXPECT_EQ(s->objects[obj].flags & G3D_OBJ_STATE, G3D_OBJ_WAITING);
  EXPECT_EQ(s->objects[obj].actor, nullptr);
  EXPECT_TRUE(m1test::Keys().texTaken.empty());
  EXPECT_TRUE(FieldG3DObjSystem_StepObjAnm(s, obj, 4096)) << "a waiting object still runs";

  s->active = 0;
  FieldG3DObjSystem_SetupResources(s);
  EXPECT_EQ(s->objects[obj].flags & G3D_OBJ_STATE, G3D_OBJ_WAITING) << "not while objects are being freed";
  s->active = 1;
  FieldG3DObjSystem_SetupResources(s);
  FieldG3DObjSystem_SetupResources(s);
  EXPECT_EQ(m1test::Keys().texTaken.size(), 1u);
  EXPECT_EQ(s->groups[0].texState, G3D_TEX_USABLE);
  EXPECT_EQ(s->objects[obj].flags & G3D_OBJ_STATE, G3D_OBJ_LIVE);
  EXPECT_NE(s->objects[obj].actor, nullptr);
  const QJL_G3DObjStatus *t = FieldG3DObjSystem_GetObjTransform(s, obj);
  EXPECT_EQ(t->trans.x, at.x);
  EXPECT_EQ(t->trans.z, at.z);
  EXPECT_EQ(t->scale.y, 4096);

  FieldG3DObjSystem_FreeObj(s, obj);
  EXPECT_EQ(s->objects[obj].flags, 0u);
  FieldG3DObjSystem_Free(s);
  EXPECT_EQ(m1test::Keys().texFreed, m1test::Keys().texTaken);
}

// The last free group is taken; then the full table answers none, and an
// object asked of none is not placed.
TEST_F(FieldG3DObjTest, AFullGroupTableAnswersNoneNotTheFirstGroup) {
  FieldG3DObjSystem *s = FieldG3DObjSystem_Create(HEAP, 2, 2);
  const FieldG3DObjResRequest r = Request(m1kit::kG3dModel);
  EXPECT_EQ(FieldG3DObjSystem_AddResGroup(s, &r, TRUE), 0);
  EXPECT_EQ(FieldG3DObjSystem_AddResGroup(s, &r, TRUE), 1);
  const u16 none = FieldG3DObjSystem_AddResGroup(s, &r, TRUE);
  EXPECT_EQ(none, G3D_OBJ_NO_GROUP);
  FieldG3DObjSystem_AddObj(s, none, 0, nullptr);
  EXPECT_EQ(s->objects[0].flags, 0u);
  FieldG3DObjSystem_FreeResGroup(s, 0);
  EXPECT_EQ(FieldG3DObjSystem_AddResGroup(s, &r, TRUE), 0) << "a freed group is taken again";
  FieldG3DObjSystem_Free(s);
}

// Animation 8 sets every animation; one equal to the group's count none.
TEST_F(FieldG3DObjTest, AnimationFramesAllOneOrNone) {
  FieldG3DObjSystem *s = FieldG3DObjSystem_Create(HEAP, 1, 2);
  const FieldG3DObjResRequest r = Request(m1kit::kG3dModel, 2);
  const u16 obj = FieldG3DObjSystem_AddObj(s, FieldG3DObjSystem_AddResGroup(s, &r, TRUE), 1, nullptr);
  ASSERT_EQ(s->groups[0].anmCount, 2);
  FieldG3DObjSystem_SetAnmFrame(s, obj, G3D_OBJ_ANM_ALL, 8192);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(s, obj, 0), 8192);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(s, obj, 1), 8192);
  FieldG3DObjSystem_SetAnmFrame(s, obj, 2, 4096);
  FieldG3DObjSystem_SetAnmFrame(s, obj, 1, 4096);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(s, obj, 0), 8192);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(s, obj, 1), 4096);
  EXPECT_EQ(FieldG3DObjSystem_GetAnmFrame(s, 1, 0), 0) << "a free object";
  // Stepping to the last frame ends the run; the looping step goes on.
  const FX_fx32 last = (m1kit::kG3dAnimFrames - 1) * 4096;
  FieldG3DObjSystem_SetAnmFrame(s, obj, G3D_OBJ_ANM_ALL, last - 4096);
  EXPECT_TRUE(FieldG3DObjSystem_StepObjAnm(s, obj, 2048));
  EXPECT_FALSE(FieldG3DObjSystem_StepObjAnm(s, obj, 4096 * 4));
  EXPECT_TRUE(FieldG3DObjSystem_StepObjAnmLoop(s, obj, 2048));
  EXPECT_FALSE(FieldG3DObjSystem_StepObjAnm(s, 1, 4096)) << "a free object";
  FieldG3DObjSystem_Free(s);
}

// Tagged draws name each drawn object: a hidden one is skipped by both
// draws, a manual one only by the draw of all; the draw of all clears the
// redraw flag.
TEST_F(FieldG3DObjTest, EachDrawSkipsHiddenObjectsAndTheDrawOfAllManualOnes) {
  FieldG3DObjSystem *s = FieldG3DObjSystem_Create(HEAP, 1, 3);
  const FieldG3DObjResRequest r = Request(m1kit::kG3dModel);
  const u16 group = FieldG3DObjSystem_AddResGroup(s, &r, TRUE);
  const u16 plain = FieldG3DObjSystem_AddObj(s, group, 0, nullptr);
  const u16 hidden = FieldG3DObjSystem_AddObj(s, group, 0, nullptr);
  const u16 manual = FieldG3DObjSystem_AddObj(s, group, 1, nullptr);
  FieldG3DObjSystem_SetObjectHidden(s, hidden, TRUE);
  FieldG3DObjSystem_SetObjectManualDraw(s, manual, TRUE);
  FieldG3DObjSystem_SetObjectRedrawFlag(s, plain, TRUE);
  SIM_G3TagOn = 1;
  const auto drawn = [&] {
    std::vector<u32> objects;
    for (const m1test::G3TagSeen &t : m1test::G3TagsSeen())
      for (u16 i = 0; i < 3; i++)
        if (t.a == (G3D_OBJ_TAG_GROUP | SIM_G3TagId(&s->groups[group])) && t.b == SIM_G3TagId(&s->objects[i]))
          objects.push_back(i);
    const bool ended = !m1test::G3TagsSeen().empty() && m1test::G3TagsSeen().back().a == 0;
    m1test::G3TagsSeen().clear();
    return ended ? objects : std::vector<u32>{99};
  };
  m1test::G3TagsSeen().clear();
  FieldG3DObjSystem_Draw(s);
  EXPECT_EQ(drawn(), std::vector<u32>{plain});
  EXPECT_FALSE(FieldG3DObjSystem_GetObjectRedrawFlag(s, plain));
  for (u16 i : {plain, hidden, manual}) FieldG3DObjSystem_DrawObj(s, i);
  EXPECT_EQ(drawn(), (std::vector<u32>{plain, manual}));
  FieldG3DObjSystem_Free(s);
}

// A group loaded after the field hands over its table turns every palette
// colour into the table's grey.
TEST_F(FieldG3DObjTest, PalettesOfGroupsLoadedAfterTheTablePassThroughIt) {
  u8 table[32];
  std::memset(table, 7, sizeof table);
  FieldG3DObjSystem *s = FieldG3DObjSystem_Create(HEAP, 2, 1);
  const FieldG3DObjResRequest r = Request(m1kit::kG3dModelTex);
  const u16 plain = FieldG3DObjSystem_AddResGroup(s, &r, FALSE);
  FieldG3DObjSystem_SetColorPostFX(s, table);
  const u16 grey = FieldG3DObjSystem_AddResGroup(s, &r, FALSE);
  const auto colours = [&](u16 g) {
    const G3dTextureBlock *tex = QJL_G3DResGetTexData(s->groups[g].model);
    const u16 *c = (const u16 *)QJL_G3DResGetTexPaletteData(s->groups[g].model);
    return std::vector<u16>(c, c + tex->plttSize * 4);
  };
  const std::vector<u16> before = colours(plain), after = colours(grey);
  ASSERT_FALSE(after.empty());
  EXPECT_NE(before, after);
  for (u16 c : after) EXPECT_EQ(c, 7 | 7 << 5 | 7 << 10);
  FieldG3DObjSystem_Free(s);
}

}  // namespace m1_field_g3d_obj_test
