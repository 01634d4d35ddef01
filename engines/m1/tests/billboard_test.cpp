// Billboards: the scene's materials and frames as the draw sends them, lit,
// hidden, scaled and flat actors, slots and tags; the actor system's runs,
// step lists with their commands and frame transfers.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "g3d_resfix.h"
#include "hw/g3sim.h"
#include "m1_g3d_test.h"
#include "m1_test.h"
#include "m1/billboard_scene.h"
#include "m1/billboard_sys.h"
#include "m1/g3d_camera.h"

using namespace QZ_NS;
using m1test::M1Test;

std::vector<m1test::G3TagSeen> &m1test::G3TagsSeen() {
  static std::vector<G3TagSeen> seen;
  return seen;
}

extern "C" {
void __real_SIM_G3Tag(u32 a, u32 b, u32 c);
void __wrap_SIM_G3Tag(u32 a, u32 b, u32 c) {
  m1test::G3TagsSeen().push_back({a, b, c});
  __real_SIM_G3Tag(a, b, c);
}
}

namespace m1_billboard_test {

std::vector<m1test::G3TagSeen> &gTags = m1test::G3TagsSeen();

enum : u32 { SCALE_MSG = 11, MULT43_MSG = 16, COLOR_MSG = 18, TEXCOORD_MSG = 20, VTX_MSG = 23, BEGIN_MSG = 35 };
enum : HeapID { HEAP = 0 };

std::vector<m1test::G3Seen> Of(u32 type) {
  std::vector<m1test::G3Seen> out;
  for (const m1test::G3Seen &s : m1test::G3SeenMessages())
    if (s.type == type) out.push_back(s);
  return out;
}

u32 S(const m1test::G3Seen &m) { return m.words[0] & 0xFFFF; }  // in sixteenths of a texel
u32 T(const m1test::G3Seen &m) { return m.words[0] >> 16; }
s16 VtxY(const m1test::G3Seen &m) { return (s16)(m.words[0] >> 16); }
s16 VtxZ(const m1test::G3Seen &m) { return (s16)m.words[1]; }

BlActSceneSetup SceneSetup(u16 materials, u16 actors) {
  BlActSceneSetup s{};
  s.materialMax = materials;
  s.actorMax = actors;
  s.scale = {4096, 4096, 4096};
  s.diffuse = s.ambient = 0x7FFF;
  return s;
}

class Billboard : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    QJL_HeapDTCMInit(8192);
    QJL_G3DSysCreate(0, 1, 0, 1, 0, HEAP, nullptr);
    const VEC_Vec pos = {0, 0x8000, 0x40000}, up = {0, 4096, 0}, target = {0, 0, 0};
    camera_ = QJL_G3DCameraCreate(0, 2896, 2896, 5461, 0, 4096, 0x100000, 0, &pos, &up, &target, HEAP);
    const BlActSceneSetup setup = SceneSetup(2, 3);
    scene_ = BlActScene_Create(&setup, HEAP);
    m1test::G3SeenMessages().clear();
    gTags.clear();
  }
  void TearDown() override {
    SIM_G3TagEnable(0);
    BlActScene_Delete(scene_);
    QJL_G3DCameraFree(camera_);
    QJL_G3DSysFree();
    m1test::G3SeenMessages().clear();
    M1Test::TearDown();
  }
  // A drawn actor on a 32 x 16 material (size code 0x21) of 16 x 16 frames.
  u16 Actor(u8 mode, u8 lights, FX_fx16 sx = 4096, FX_fx16 sy = 8192, VEC_Vec at = {0, 0, 0}) {
    const u16 m = BlActScene_AddMaterialExistTex(scene_, 0x00100200, 0x00020040, 0, 0x21, 16, 16);
    const u16 a = BlActScene_AddNewActor(scene_, m, sx, sy, &at, 31, lights, mode);
    const u32 one = 1;
    BlActScene_SetActorHidden(scene_, a, &one);
    return a;
  }
  void Draw() {
    m1test::G3SeenMessages().clear();
    BlActScene_Draw(scene_, camera_, nullptr);
  }
  QJL_G3DCamera *camera_ = nullptr;
  BlActScene *scene_ = nullptr;
};

TEST_F(Billboard, FramesFlipsAndTheQuad) {
  const u16 a = Actor(0, 0);
  const BlActMaterial &m = scene_->materials[0];
  EXPECT_EQ(m.texWidth, 32);
  EXPECT_EQ(m.texHeight, 16);
  EXPECT_EQ(m.framesPerRow, 2);
  EXPECT_EQ(m.framesPerColumn, 1);
  const u16 frame = 3;
  BlActScene_SetActorFace(scene_, a, &frame);
  Draw();
  std::vector<m1test::G3Seen> tc = Of(TEXCOORD_MSG);
  ASSERT_EQ(tc.size(), 4u);
  // Frame 3 of two a row: S and T from 16 to 32 texels.
  EXPECT_EQ(S(tc[0]), 16u * 16);
  EXPECT_EQ(T(tc[0]), 16u * 16);
  EXPECT_EQ(S(tc[2]), 32u * 16);
  EXPECT_EQ(T(tc[2]), 32u * 16);
  // Unlit: a white vertex colour.
  ASSERT_EQ(Of(COLOR_MSG).size(), 1u);
  EXPECT_EQ(Of(COLOR_MSG)[0].words[0] & 0xFFFF, 0x7FFFu);
  // Flipped S with an offset of -2560: s1 = 16 x 4096 - 2560, s0 one frame on.
  const u32 flip = 1;
  BlActScene_SetActorFlipS(scene_, a, &flip);
  BlActScene_SetTexcoordOffset(scene_, -2560, 0);
  Draw();
  tc = Of(TEXCOORD_MSG);
  EXPECT_EQ(S(tc[0]), (u32)((16 * 4096 - 2560 + 16 * 4096) >> 8));
  EXPECT_EQ(S(tc[2]), (u32)((16 * 4096 - 2560) >> 8));
  // A frame's place in the texels: 4-bit 16 x 16 frames, frame 5.
  u32 offset = 0, size = 0;
  BlActScene_GetMaterialFaceLocation(scene_, 0, 5, &offset, &size, 0);
  EXPECT_EQ(size, 128u);
  EXPECT_EQ(offset, 640u);
}

TEST_F(Billboard, LightsScalesAndPlaces) {
  const u16 lit = Actor(2, 1, 8192, 2048);
  Draw();
  EXPECT_TRUE(Of(COLOR_MSG).empty()) << "lit: the normal, no colour";
  std::vector<m1test::G3Seen> sc = Of(SCALE_MSG);
  ASSERT_GE(sc.size(), 2u);
  EXPECT_EQ(sc.back().words[0], 8192u);
  EXPECT_EQ(sc.back().words[1], 2048u);
  EXPECT_EQ(sc.back().words[2], 4096u);
  BlActScene_ClearActorMaterial(scene_, lit);
  // Lying flat: y 0 and scaled in x and z.
  const u16 flat = Actor(3, 0, 8192, 2048);
  Draw();
  std::vector<m1test::G3Seen> v = Of(VTX_MSG);
  ASSERT_EQ(v.size(), 4u);
  for (const m1test::G3Seen &m : v) {
    EXPECT_EQ(VtxY(m), 0);
    EXPECT_NE(VtxZ(m), 0);
  }
  sc = Of(SCALE_MSG);
  EXPECT_EQ(sc.back().words[1], 4096u);
  EXPECT_EQ(sc.back().words[2], 2048u);
  BlActScene_ClearActorMaterial(scene_, flat);
  // A scene scale of 8192 halves the translation: the same world place.
  const VEC_Vec scale = {8192, 8192, 8192};
  BlActScene_SetScale(scene_, &scale);
  Actor(2, 0, 4096, 4096, {8192, 0, 0});
  Draw();
  sc = Of(SCALE_MSG);
  EXPECT_EQ(sc.front().words[0], 8192u);
  const std::vector<m1test::G3Seen> mult = Of(MULT43_MSG);
  ASSERT_EQ(mult.size(), 1u);
  EXPECT_EQ(mult[0].words[9], 4096u);
  EXPECT_EQ(mult[0].words[10], 0u);
}

TEST_F(Billboard, HiddenActorsDrawNothing) {
  const u16 a = Actor(0, 0);
  const u32 two = 2;
  BlActScene_SetActorHidden(scene_, a, &two);
  EXPECT_FALSE(BlActScene_IsActorVisible(scene_, a));
  Draw();
  EXPECT_TRUE(Of(BEGIN_MSG).empty());
  // A new actor is not drawn until shown.
  const VEC_Vec at = {0, 0, 0};
  BlActScene_AddNewActor(scene_, 0, 4096, 4096, &at, 31, 0, 0);
  Draw();
  EXPECT_TRUE(Of(BEGIN_MSG).empty());
}

TEST_F(Billboard, SlotsAndTags) {
  SIM_G3TagEnable(1);
  const VEC_Vec at = {0, 0, 0};
  EXPECT_EQ(BlActScene_AddMaterialExistTex(scene_, 1, 1, 0, 0, 8, 8), 0);
  EXPECT_EQ(BlActScene_AddMaterialExistTex(scene_, 1, 1, 0, 0, 8, 8), 1);
  EXPECT_EQ(BlActScene_AddMaterialExistTex(scene_, 1, 1, 0, 0, 8, 8), 0);  // full: 0, nothing added
  u16 free = 9;
  EXPECT_FALSE(BlActScene_GetAvailMatSlotIdx(scene_, &free));
  EXPECT_EQ(free, 0);
  // Slot 0 of the empty scene: its record's tag is dropped.
  const u32 before = SIM_G3TagId(&scene_->actors[0]);
  EXPECT_EQ(BlActScene_AddNewActor(scene_, 1, 4096, 4096, &at, 31, 0, 0), 0);
  const u32 after = SIM_G3TagId(&scene_->actors[0]);
  EXPECT_NE(after, before);
  for (u16 i = 1; i < 3; i++) EXPECT_EQ(BlActScene_AddNewActor(scene_, 1, 4096, 4096, &at, 31, 0, 0), i);
  // A full scene: 0, and slot 0's tag stays.
  EXPECT_EQ(BlActScene_AddNewActor(scene_, 1, 4096, 4096, &at, 31, 0, 0), 0);
  EXPECT_EQ(SIM_G3TagId(&scene_->actors[0]), after);
  const u32 one = 1;
  BlActScene_SetActorHidden(scene_, 2, &one);
  const u16 frame = 3;
  BlActScene_SetActorFace(scene_, 2, &frame);
  BlActScene_SetActorFlipS(scene_, 2, &one);
  gTags.clear();
  Draw();
  EXPECT_EQ(Of(BEGIN_MSG).size(), 1u);
  // The actor's tag: the scene's kind, frame, material and flip S; then the
  // stretch ended.
  ASSERT_EQ(gTags.size(), 2u);
  EXPECT_EQ(gTags[0].a, SIM_G3TagId(scene_) | 0x1000000u);
  EXPECT_EQ(gTags[0].b, SIM_G3TagId(&scene_->actors[2]));
  EXPECT_EQ(gTags[0].c, 3u | 1u << 16 | 1u << 30);
  EXPECT_EQ(gTags[1].a, 0u);
}

// ---------------------------------------------------------------- the actor system

std::vector<std::vector<u32>> gTransfers;
void Transfer(u32 kind, u32 addr, const void *src, u32 size) {
  gTransfers.push_back({kind, addr, size, src ? *(const u8 *)src : 0u});
}
std::vector<u16> gCalls;
void Called(BlActSys *, u16 handle, void *) { gCalls.push_back(handle); }

class BillboardSys : public Billboard {
 protected:
  void SetUp() override {
    Billboard::SetUp();
    gTransfers.clear();
    gCalls.clear();
    sys_ = BlActSys_Create(3, 4, Transfer, HEAP);
    mat_ = BlActScene_AddMaterialExistTex(sys_->scene, 0x00100200, 0x00020040, 0, 0x32, 16, 16);
    base_ = BlActSys_AddTexMat(sys_, mat_, nullptr);
  }
  void TearDown() override {
    BlActSys_Free(sys_);
    Billboard::TearDown();
  }
  u16 One(u32 visible = 1, BlActCallback cb = nullptr) {
    BlActActorRequest r{};
    r.scaleX = r.scaleY = 4096;
    r.alpha = 31;
    r.visible = visible;
    r.callback = cb;
    return BlActSys_ExecActorRequests(sys_, base_, &r, 1, 0);
  }
  std::vector<u16> Faces(u16 h, int updates) {
    std::vector<u16> f;
    for (int i = 0; i < updates; i++) {
      BlActSys_UpdateActors(sys_);
      f.push_back(BlActScene_GetActorFace(sys_->scene, BlActSys_GetSceneActor(sys_, h)));
    }
    return f;
  }
  BlActSys *sys_ = nullptr;
  u16 mat_ = 0, base_ = 0;
};

enum : u16 { A = 1, B = 2, C = 3, D = 4 };

TEST_F(BillboardSys, StepListsAndCommands) {
  static const BlActAnimStep loop[] = {{A, 1}, {B, 1}, {C, 1}, {BB_CMD_LOOP, 0x0201}, {D, 1}, {BB_CMD_END, 0}};
  static const BlActAnimStep waits[] = {{A, 0}, {B, 1}, {C, 3}, {D, 1}, {BB_CMD_END, 0}};
  static const BlActAnimStep once[] = {{7, 0}, {8, 0}, {BB_CMD_END, 0}};
  static const BlActAnimStep change[] = {{BB_CMD_CHANGE, 2}};
  static const BlActAnimStep cycle[] = {{A, 2}, {B, 2}, {BB_CMD_GOTO, 0}};
  static const BlActAnimStep *const table[] = {loop, waits, once, change, cycle};
  struct Case {
    u16 anim;
    std::vector<u16> faces;
  };
  const Case cases[] = {
      {0, {A, B, C, B, C, B, C, D, D}},
      {1, {A, B, C, C, C, D, D}},  // parameters 0 and 1 one frame, 3 three
      {2, {7, 8, 8}},
      {3, {7, 8, 8}},  // changed to animation 2 within the same update
      {4, {A, A, B, B, A, A}},
  };
  for (const Case &c : cases) {
    const u16 h = One();
    u16 last = 0;
    EXPECT_TRUE(BlActSys_GetActorLastCmd(sys_, h, &last));  // End until an animation is set
    EXPECT_EQ(last, BB_CMD_END);
    BlActSys_SetActorAnims(sys_, h, table, 5);
    BlActSys_SetActorAnim(sys_, h, c.anim);
    BlActSys_SetActorAnimating(sys_, h, 1);
    EXPECT_FALSE(BlActSys_GetActorLastCmd(sys_, h, &last));
    EXPECT_EQ(Faces(h, (int)c.faces.size()), c.faces) << c.anim;
    if (c.anim <= 2) {
      EXPECT_TRUE(BlActSys_GetActorLastCmd(sys_, h, &last));
      EXPECT_EQ(last, BB_CMD_END);
    }
    BlActSys_DeleteActors(sys_, h, 1);
  }
}

TEST_F(BillboardSys, AStoppedHandleKeepsItsFrameAndItsCallback) {
  static const BlActAnimStep frames[] = {{A, 1}, {B, 1}, {C, 1}, {BB_CMD_END, 0}};
  static const BlActAnimStep *const table[] = {frames};
  const u16 h = One(1, Called);
  BlActSys_SetActorAnims(sys_, h, table, 1);
  BlActSys_SetActorAnimating(sys_, h, 1);
  EXPECT_EQ(Faces(h, 1), (std::vector<u16>{A}));
  BlActSys_SetActorAnimating(sys_, h, 0);
  EXPECT_EQ(Faces(h, 3), (std::vector<u16>{A, A, A}));
  EXPECT_EQ(gCalls, (std::vector<u16>{h, h, h, h}));
  // An animation past the table stops: the frame stays.
  BlActSys_SetActorAnim(sys_, h, 9);
  BlActSys_SetActorAnimating(sys_, h, 1);
  EXPECT_EQ(Faces(h, 2), (std::vector<u16>{A, A}));
}

TEST_F(BillboardSys, CommandsThatReachNoFrameStopAfter256) {
  static const BlActAnimStep forever[] = {{BB_CMD_GOTO, 1}, {BB_CMD_GOTO, 0}};
  static const BlActAnimStep *const table[] = {forever};
  const u16 h = One();
  BlActSys_SetActorAnims(sys_, h, table, 1);
  BlActSys_SetActorAnimating(sys_, h, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Faces(h, 2), (std::vector<u16>{0, 0}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("reaches no frame"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "one line an update";
}

TEST_F(BillboardSys, RunsThatDontFitCreateNothingAndDeletedOnesAreReused) {
  const u16 hidden = One(2);
  EXPECT_FALSE(BlActSys_IsActorVisible(sys_, hidden));
  EXPECT_TRUE(BlActSys_IsActorVisible(sys_, One()));
  BlActActorRequest two[2] = {};
  EXPECT_EQ(BlActSys_ExecActorRequests(sys_, base_, two, 2, 0), 2);
  EXPECT_EQ(BlActSys_ExecActorRequests(sys_, base_, two, 1, 0), BB_NONE);  // all four in use
  // Deleting a run frees its scene slots and handles for the next request.
  const u16 sceneActor = BlActSys_GetSceneActor(sys_, 2);
  BlActSys_DeleteActors(sys_, 2, 2);
  EXPECT_EQ(BlActSys_GetSceneActor(sys_, 2), BB_NONE);
  EXPECT_EQ(BlActScene_GetActorMaterial(sys_->scene, sceneActor), BB_ACTOR_FREE);
  EXPECT_EQ(BlActSys_ExecActorRequests(sys_, base_, two, 2, 0), 2);
  EXPECT_EQ(BlActSys_GetSceneActor(sys_, 2), sceneActor);
  // Two entries are left: a request for three writes none.
  const BlActMatLoadRequest three[3] = {};
  EXPECT_EQ(BlActSys_ExecMatLoadRequests(sys_, three, 3), BB_NONE);
  // A mode past the three leaves its entry as it was.
  BlActMatLoadRequest odd{};
  odd.mode = 7;
  const u16 e = BlActSys_ExecMatLoadRequests(sys_, &odd, 1);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(BlActSys_GetTexMatMaterial(sys_, e), BB_NONE);
  EXPECT_EQ(sys_->texMats[e].resource, nullptr);
}

TEST_F(BillboardSys, FramesFromAResourceAreTransferred) {
  // A 16-colour texture kept in main memory, on an entry that shares the
  // material; texel byte i holds i & 255.
  g3dfix::TexData d;
  for (u32 i = 0; i < 1024; i++) d.images.push_back((u8)i);
  for (u32 i = 0; i < 32; i++) d.palettes.push_back((u8)(0xA0 + i));
  d.paletteNames = {{"p", 0, 0}};
  QJL_G3DRes *res = m1test::ResOf(g3dfix::Btx0({{"t", 0, 0}}, d), HEAP);
  const u16 tm = BlActSys_AddTexMat(sys_, mat_, res);
  BlActActorRequest r{};
  r.texMatOffset = (u16)(tm - base_);
  r.visible = 1;
  const u16 h = BlActSys_ExecActorRequests(sys_, base_, &r, 1, 0);
  EXPECT_EQ(BlActSys_GetMatByActor(sys_, h), tm);
  static const BlActAnimStep frames[] = {{3, 1}, {BB_CMD_END, 0}};
  static const BlActAnimStep *const table[] = {frames};
  BlActSys_SetActorAnims(sys_, h, table, 1);
  BlActSys_SetActorAnimating(sys_, h, 1);
  BlActSys_UpdateActors(sys_);
  // Frame 3 of 16 x 16 four-bit frames: 128 bytes at 384, into the
  // material's texel address; the frame stays.
  ASSERT_EQ(gTransfers.size(), 1u);
  EXPECT_EQ(gTransfers[0], (std::vector<u32>{0, 0x1000, 128, 128}));
  EXPECT_EQ(BlActScene_GetActorFace(sys_->scene, BlActSys_GetSceneActor(sys_, h)), 0);
  // Sharing the palette: one 16-colour palette to the material's palette.
  const u16 other = One();
  BlActSys_ShareActorPltt(sys_, other, tm);
  ASSERT_EQ(gTransfers.size(), 2u);
  EXPECT_EQ(gTransfers[1], (std::vector<u32>{1, 0x200, 32, 0xA0}));
  QJL_G3DResFree(res);
}

} // namespace m1_billboard_test
