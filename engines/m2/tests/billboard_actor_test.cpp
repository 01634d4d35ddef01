// Billboard actors: the scene's materials and frames as the draw sends
// them, hidden, unlit and flat actors, the tags; the system's runs, step
// lists and frame transfers.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "g3d_resfix.h"
#include "m2/billboard_actor.h"
#include "m2/g3d_camera.h"
#include "hw/g3sim.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

enum : u32 { COLOR_MSG = 18, TEXCOORD_MSG = 20, VTX_MSG = 23, BEGIN_MSG = 35, SCALE_MSG = 11 };

std::vector<m2test::G3Seen> Of(u32 type) {
  std::vector<m2test::G3Seen> out;
  for (const m2test::G3Seen &s : m2test::G3SeenMessages())
    if (s.type == type) out.push_back(s);
  return out;
}

// A texture coordinate word as whole texels.
u32 S(const m2test::G3Seen &m) { return (m.words[0] & 0xFFFF) >> 4; }
u32 T(const m2test::G3Seen &m) { return (m.words[0] >> 16) >> 4; }
s16 VtxY(const m2test::G3Seen &m) { return (s16)(m.words[0] >> 16); }
s16 VtxZ(const m2test::G3Seen &m) { return (s16)m.words[1]; }

class Billboard : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 7, nullptr);
    const VEC_Vec pos = {0, 0x8000, 0x40000}, up = {0, 4096, 0}, target = {0, 0, 0};
    camera_ = QJL_G3DCameraCreate(0, 2896, 2896, 5461, 0, 4096, 0x100000, 0, &pos, &up, &target, 7);
    BillboardActorSceneSetup setup = *BillboardActor_DefaultConfig();
    setup.materialMax = 2;
    setup.actorMax = 3;
    scene_ = BillboardActorScene_Create(&setup, 7);
    m2test::G3SeenMessages().clear();
  }
  void TearDown() override {
    SIM_G3TagEnable(0);
    BillboardActorScene_Delete(scene_);
    QJL_G3DCameraFree(camera_);
    QJL_G3DSysFree();
    m2test::G3SeenMessages().clear();
    M2Test::TearDown();
  }
  // A drawn actor on a 64 x 32 material of 16 x 16 frames.
  u16 Actor(u8 kind, u8 lights) {
    const u16 m = BillboardActorScene_AddMaterialExistTex(scene_, 0x00100200, 0x00020040, 0, 0x32, 16, 16);
    const VEC_Vec at = {0, 0, 0};
    const u16 a = BillboardActorScene_AddNewActor(scene_, m, 4096, 8192, &at, 31, lights, kind);
    const u32 one = 1;
    BillboardActorScene_SetActorHidden(scene_, a, &one);
    return a;
  }
  void Draw() {
    m2test::G3SeenMessages().clear();
    BillboardActorScene_Draw(scene_, camera_, nullptr);
  }
  QJL_G3DCamera *camera_ = nullptr;
  BillboardActorScene *scene_ = nullptr;
};

TEST_F(Billboard, FramesFlipsAndTheQuad) {
  const u16 a = Actor(0, 0);
  const u16 face = 5;
  BillboardActorScene_SetActorFace(scene_, a, &face);
  Draw();
  std::vector<m2test::G3Seen> tc = Of(TEXCOORD_MSG);
  ASSERT_EQ(tc.size(), 4u);
  // Face 5: column 1, row 1 of four frames a row.
  EXPECT_EQ(S(tc[0]), 16u);
  EXPECT_EQ(T(tc[0]), 16u);
  EXPECT_EQ(S(tc[2]), 32u);
  EXPECT_EQ(T(tc[2]), 32u);
  // Unlit: a white vertex colour.
  ASSERT_EQ(Of(COLOR_MSG).size(), 1u);
  EXPECT_EQ(Of(COLOR_MSG)[0].words[0] & 0xFFFF, 0x7FFFu);
  const u32 flip = 1;
  BillboardActorScene_SetActorFlipS(scene_, a, &flip);
  Draw();
  tc = Of(TEXCOORD_MSG);
  EXPECT_EQ(S(tc[0]), 32u);  // left
  EXPECT_EQ(S(tc[2]), 16u);  // right
  // Lit: the normal goes to its register, no colour.
  BillboardActorScene_EnableActorLight(scene_, a, 1);
  Draw();
  EXPECT_TRUE(Of(COLOR_MSG).empty());
  EXPECT_EQ(Of(BEGIN_MSG).size(), 1u);
}

TEST_F(Billboard, HiddenAndFlatActors) {
  const u16 a = Actor(3, 0);
  Draw();
  std::vector<m2test::G3Seen> v = Of(VTX_MSG);
  ASSERT_EQ(v.size(), 4u);
  for (const m2test::G3Seen &m : v) {
    EXPECT_EQ(VtxY(m), 0);
    EXPECT_NE(VtxZ(m), 0);
  }
  // Scaled in x and z.
  const std::vector<m2test::G3Seen> sc = Of(SCALE_MSG);
  ASSERT_FALSE(sc.empty());
  EXPECT_EQ(sc.back().words[0], 4096u);
  EXPECT_EQ(sc.back().words[1], 4096u);
  EXPECT_EQ(sc.back().words[2], 8192u);
  const u32 two = 2;
  BillboardActorScene_SetActorHidden(scene_, a, &two);
  EXPECT_FALSE(BillboardActorScene_IsActorVisible(scene_, a));
  Draw();
  EXPECT_TRUE(Of(BEGIN_MSG).empty());
  // A new actor is not drawn until shown.
  const VEC_Vec at = {0, 0, 0};
  BillboardActorScene_AddNewActor(scene_, 0, 4096, 4096, &at, 31, 0, 0);
  Draw();
  EXPECT_TRUE(Of(BEGIN_MSG).empty());
}

TEST_F(Billboard, SlotsAndTags) {
  const VEC_Vec at = {0, 0, 0};
  EXPECT_EQ(BillboardActorScene_AddMaterialExistTex(scene_, 1, 1, 0, 0, 8, 8), 0);
  EXPECT_EQ(BillboardActorScene_AddMaterialExistTex(scene_, 1, 1, 0, 0, 8, 8), 1);
  EXPECT_EQ(BillboardActorScene_AddMaterialExistTex(scene_, 1, 1, 0, 0, 8, 8), 0);  // full: 0, nothing added
  for (u16 i = 0; i < 3; i++) EXPECT_EQ(BillboardActorScene_AddNewActor(scene_, 1, 4096, 4096, &at, 31, 0, 0), i);
  EXPECT_EQ(BillboardActorScene_AddNewActor(scene_, 1, 4096, 4096, &at, 31, 0, 0), 0);
  const u32 one = 1;
  BillboardActorScene_SetActorHidden(scene_, 2, &one);
  const u16 face = 3;
  BillboardActorScene_SetActorFace(scene_, 2, &face);
  BillboardActorScene_SetActorFlipS(scene_, 2, &one);
  SIM_G3TagEnable(1);
  m2test::G3TagsSeen().clear();
  Draw();
  EXPECT_EQ(Of(BEGIN_MSG).size(), 1u);
  // The actor's tag: the scene's kind, face, material and flip S; then the
  // run ended.
  const std::vector<m2test::G3TagSeen> &tags = m2test::G3TagsSeen();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].a, SIM_G3TagId(scene_) | 0x1000000u);
  EXPECT_EQ(tags[0].b, SIM_G3TagId(&scene_->actors[2]));
  EXPECT_EQ(tags[0].c, 3u | 1u << 16 | 1u << 30);
  EXPECT_EQ(tags[1].a, 0u);
}

// ---------------------------------------------------------------- system

std::vector<std::vector<u32>> gTransfers;
void Transfer(u32 kind, u32 addr, const void *src, u32 size) {
  gTransfers.push_back({kind, addr, size, src ? *(const u8 *)src : 0u});
}

class BillboardSys : public Billboard {
 protected:
  void SetUp() override {
    Billboard::SetUp();
    gTransfers.clear();
    sys_ = BillboardActorSys_Create(3, 4, Transfer, 7);
    mat_ = BillboardActorScene_AddMaterialExistTex(sys_->scene, 0x00100200, 0x00020040, 0, 0x32, 16, 16);
    base_ = BillboardActorSys_AddTexMat(sys_, mat_, nullptr);
  }
  void TearDown() override {
    BillboardActorSys_Free(sys_);
    Billboard::TearDown();
  }
  u16 One(u32 visible = 1) {
    BillboardActorRequest r{};
    r.scaleX = r.scaleY = 4096;
    r.alpha = 31;
    r.visible = visible;
    return BillboardActorSys_ExecActorRequests(sys_, base_, &r, 1, 0);
  }
  std::vector<u16> Faces(u16 h, int updates) {
    std::vector<u16> f;
    for (int i = 0; i < updates; i++) {
      BillboardActorSys_UpdateActors(sys_);
      f.push_back(BillboardActorScene_GetActorFace(sys_->scene, BillboardActorSys_GetSceneActor(sys_, h)));
    }
    return f;
  }
  BillboardActorSys *sys_ = nullptr;
  u16 mat_ = 0, base_ = 0;
};

TEST_F(BillboardSys, StepListsAndCommands) {
  static const BillboardActorStep cycle[] = {{0, 2}, {1, 2}, {BB_CMD_GOTO, 0}};
  static const BillboardActorStep loop[] = {{0, 1}, {BB_CMD_LOOP, 0x0200}, {5, 1}, {BB_CMD_END, 0}};
  static const BillboardActorStep once[] = {{7, 0}, {8, 0}, {BB_CMD_END, 0}};
  static const BillboardActorStep change[] = {{BB_CMD_CHANGE, 2}};
  static const BillboardActorStep *const table[] = {cycle, loop, once, change};
  struct Case {
    u16 anim;
    std::vector<u16> faces;
  };
  const Case cases[] = {
      {0, {0, 0, 1, 1, 0, 0}},
      {1, {0, 0, 0, 5, 5, 5}},
      {2, {7, 8, 8}},  // param 0 is shown for one update
      {3, {7, 8, 8}},  // changed to animation 2 within the same update
  };
  for (const Case &c : cases) {
    const u16 h = One();
    u16 last = 0;
    EXPECT_TRUE(BillboardActorSys_GetActorLastCmd(sys_, h, &last));  // End until an animation is set
    EXPECT_EQ(last, BB_CMD_END);
    BillboardActorSys_SetActorAnims(sys_, h, table, 4);
    BillboardActorSys_SetActorAnim(sys_, h, c.anim);
    BillboardActorSys_SetActorAnimating(sys_, h, 1);
    EXPECT_FALSE(BillboardActorSys_GetActorLastCmd(sys_, h, &last));
    EXPECT_EQ(Faces(h, (int)c.faces.size()), c.faces) << c.anim;
    if (c.anim == 1) {
      EXPECT_TRUE(BillboardActorSys_GetActorLastCmd(sys_, h, &last));
      EXPECT_EQ(last, BB_CMD_END);
    }
    BillboardActorSys_DeleteActors(sys_, h, 1);
  }
  // An animation past the table stops: the face stays.
  const u16 h = One();
  BillboardActorSys_SetActorAnims(sys_, h, table, 4);
  BillboardActorSys_SetActorAnim(sys_, h, 9);
  BillboardActorSys_SetActorAnimating(sys_, h, 1);
  EXPECT_EQ(Faces(h, 2), (std::vector<u16>{0, 0}));
}

TEST_F(BillboardSys, RunsThatDontFitCreateNothing) {
  const u16 hidden = One(2);
  EXPECT_FALSE(BillboardActorSys_IsActorVisible(sys_, hidden));
  EXPECT_TRUE(BillboardActorSys_IsActorVisible(sys_, One()));
  BillboardActorRequest two[2] = {};
  EXPECT_EQ(BillboardActorSys_ExecActorRequests(sys_, base_, two, 2, 0), 2);
  EXPECT_EQ(BillboardActorSys_ExecActorRequests(sys_, base_, two, 1, 0), BB_NONE);  // all four in use
  // Two tex-mats are left: a request for three creates nothing.
  const BillboardMatLoadRequest three[3] = {};
  EXPECT_EQ(BillboardActorSys_ExecMatLoadRequests(sys_, three, 3), BB_NONE);
  EXPECT_EQ(BillboardActorSys_AddTexMat(sys_, 0, nullptr), 1);
}

TEST_F(BillboardSys, FramesFromAResourceAreTransferred) {
  // A 64 x 32 16-colour texture kept in main memory, on a tex-mat that
  // shares the material; texel byte i holds i & 255.
  g3dfix::TexData d;
  for (u32 i = 0; i < 1024; i++) d.images.push_back((u8)i);
  for (u32 i = 0; i < 32; i++) d.palettes.push_back((u8)(0xA0 + i));
  d.paletteNames = {{"p", 0, 0}};
  const g3dfix::Bytes file = g3dfix::Btx0({{"t", 0, 0}}, d);
  void *data = QJL_HeapAlloc(7, (u32)file.size(), FALSE);
  std::memcpy(data, file.data(), file.size());
  QJL_G3DRes *res = (QJL_G3DRes *)QJL_HeapAlloc(7, QJL_G3DResGetAllocSize(), FALSE);
  QJL_G3DResBindData(res, QJL_G3D_RES_BIND_TEX, data);
  const u16 tm = BillboardActorSys_AddTexMat(sys_, mat_, res);
  BillboardActorRequest r{};
  r.texMatOffset = (u16)(tm - base_);
  r.visible = 1;
  const u16 h = BillboardActorSys_ExecActorRequests(sys_, base_, &r, 1, 0);
  static const BillboardActorStep frames[] = {{3, 1}, {BB_CMD_END, 0}};
  static const BillboardActorStep *const table[] = {frames};
  BillboardActorSys_SetActorAnims(sys_, h, table, 1);
  BillboardActorSys_SetActorAnimating(sys_, h, 1);
  BillboardActorSys_UpdateActors(sys_);
  // Frame 3 of 16 x 16 four-bit frames: 128 bytes at 384, into the
  // material's texture address; the face stays.
  ASSERT_EQ(gTransfers.size(), 1u);
  EXPECT_EQ(gTransfers[0], (std::vector<u32>{0, 0x1000, 128, 128}));
  EXPECT_EQ(BillboardActorScene_GetActorFace(sys_->scene, BillboardActorSys_GetSceneActor(sys_, h)), 0);
  // Sharing the palette: the first 32 bytes to the material's palette.
  const u16 other = One();
  BillboardActorSys_ShareActorPltt(sys_, other, tm);
  ASSERT_EQ(gTransfers.size(), 2u);
  EXPECT_EQ(gTransfers[1], (std::vector<u32>{1, 0x200, 32, 0xA0}));
  QJL_G3DResFree(res);
}

} // namespace
