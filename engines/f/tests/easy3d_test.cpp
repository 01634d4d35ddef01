// Single 3D models: the texture placed after the next vertical blank (and
// left unbound when memory runs out), animations looped and clamped, and
// objects drawn only while visible.
#include <cstring>
#include <filesystem>
#include <string>

#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_res.h"
#include "g3d/g3d_staging.h"
#include "g3d_resfix.h"
#include "gfd/gfd_vram.h"
#include "romfix/romfix.h"

#include "f/easy3d.h"
#include "f/heap.h"
#include "g3_seen.h"
#include "screen_fixture.h"

using namespace QZ_NS;

namespace f_easy3d_test {

// A model of one material bound to the texture "t" (64 bytes of image and
// a 32-byte palette) when textured.
romfix::Bytes Easy3DTestModel(bool textured) {
  g3dfix::Model m("box", {"root"}, {g3dfix::Material("mat")});
  if (!textured) return g3dfix::Bmd0({m});
  m.texBinds = {{"t", {0}}};
  m.plttBinds = {{"p", {0}}};
  g3dfix::TexData data;
  data.images.assign(64, 0x5A);
  data.palettes.assign(32, 0x11);
  data.paletteNames = {{"p", 0, 0}};
  const u32 imageParam = (3u << 26) | (1u << 20) | (1u << 23);  // 16 x 16, 4 colours
  return g3dfix::Bmd0({m}, {{"t", imageParam, 64}}, data);
}

class Easy3D : public ftest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Write(0, romfix::Varc({Easy3DTestModel(true), Easy3DTestModel(false)}));
    Easy3D_Init(kHeap);
  }
  void TearDown() override {
    Easy3D_Shutdown();
    ScreenTest::TearDown();
  }
  static void Write(u32 id, const romfix::Bytes &bytes) {
    const std::string path = "a/0/0/" + std::to_string(id);
    std::filesystem::create_directories("a/0/0");
    ASSERT_TRUE(romfix::WriteFile(path, bytes));
  }
  static u32 TexImageParam(const Easy3DModel &m) {
    return QVS_G3dGetMatDataByIdx(QVS_G3dGetMat(m.model), 0)->texImageParam;
  }
};

TEST_F(Easy3D, TheTextureIsPlacedAndBoundAfterTheNextVerticalBlank) {
  Easy3DModel m{};
  Easy3DModel_Load(&m, 0, 0, kHeap);
  ASSERT_NE(m.model, nullptr);
  ASSERT_NE(m.texture, nullptr);
  const u32 before = TexImageParam(m);
  EXPECT_FALSE(Easy3D_IsTextureUploadedToVRAM(m.texture));
  AfterVBlank();
  EXPECT_TRUE(Easy3D_IsTextureUploadedToVRAM(m.texture));
  EXPECT_NE(m.texture->texKey, 0u);
  EXPECT_NE(TexImageParam(m), before);
  // Prepared again from memory, a placed texture is not placed twice.
  const u32 key = m.texture->texKey;
  G3dModel *again = nullptr;
  Easy3D_LoadModelFromResource(&again, m.resource);
  EXPECT_EQ(again, m.model);
  EXPECT_EQ(m.texture->texKey, key);
  Easy3DModel_Release(&m);
  // A fresh one is placed at once, without waiting for a vertical blank.
  romfix::Bytes fresh = Easy3DTestModel(true);
  Easy3D_LoadModelFromResource(&again, fresh.data());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(Easy3D_IsTextureUploadedToVRAM(QVS_G3dGetTex((const G3dRes *)fresh.data())));
  const Easy3DModel zero{};
  EXPECT_EQ(std::memcmp(&m, &zero, sizeof m), 0);

  // Without a texture block no task is scheduled.
  Easy3DModel plain{};
  Easy3DModel_Load(&plain, 0, 1, kHeap);
  ASSERT_NE(plain.model, nullptr);
  EXPECT_EQ(plain.texture, nullptr);
  EXPECT_EQ(gSystem.postVBlankTaskMgr->sentinel.next, &gSystem.postVBlankTaskMgr->sentinel);
  Easy3DModel_Release(&plain);
}

TEST_F(Easy3D, AShortageOfTextureMemoryLeavesTheModelUnbound) {
  // Fill texture memory so the 64-byte image finds no room.
  std::vector<GfdTexKey> taken;
  for (GfdTexKey k; (k = QVS_GfdAllocTexVram(0x8000, FALSE, 0)) != 0;) taken.push_back(k);
  ASSERT_FALSE(taken.empty());
  Easy3DModel m{};
  Easy3DModel_Load(&m, 0, 0, kHeap);
  ASSERT_NE(m.texture, nullptr);
  const u32 before = TexImageParam(m);
  AfterVBlank();
  EXPECT_EQ(m.texture->texKey, 0u);
  EXPECT_EQ(m.texture->plttKey, 0u);
  EXPECT_FALSE(Easy3D_IsTextureUploadedToVRAM(m.texture));
  EXPECT_EQ(TexImageParam(m), before);
  // The palette key it got was given back: a palette of all memory still fits.
  const GfdPlttKey all = QVS_GfdAllocPlttVram(4 * 0x2000, FALSE, 0);
  EXPECT_NE(all, 0u);
  if (all) QVS_GfdFreePlttVram(all);
  EXPECT_FALSE(Easy3D_UploadTextureToVRAM(nullptr));
  EXPECT_FALSE(Easy3D_BindTextureToResource(m.resource, nullptr));
  for (GfdTexKey k : taken) QVS_GfdFreeTexVram(k);
  Easy3DModel_Release(&m);
}

TEST_F(Easy3D, AnimationsLoopAndClamp) {
  Easy3DModel m{};
  Easy3DModel_Load(&m, 0, 1, kHeap);
  ASSERT_NE(m.model, nullptr);
  romfix::Bytes file = g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, 30}});  // "BMA0", 30 frames
  FndAllocator allocator;
  HeapExp_FndInitAllocator(&allocator, kHeap, 4);
  Easy3DAnim a{};
  Easy3DAnim_LoadFromData(&a, &m, file.data(), &allocator);
  ASSERT_NE(a.animationObject, nullptr);
  ASSERT_EQ(Easy3DAnim_GetFrameCount(&a), 30 * 4096);
  const struct {
    bool looped;
    FX_fx32 from, step, to;
    bool ended;
  } cases[] = {
      {true, 29 * 4096, 2 * 4096, 1 * 4096, false},
      {true, 0, -4096, 29 * 4096, false},
      {true, 5 * 4096, 0, 5 * 4096, false},
      {false, 29 * 4096, 4096, 30 * 4096, true},  // stops at n, not n - 1
      {false, 30 * 4096, 4096, 30 * 4096, true},
      {false, 10 * 4096, 4096, 11 * 4096, false},
      {false, 4096, -2 * 4096, 0, true},
      {false, 0, 0, 0, false},
  };
  for (const auto &c : cases) {
    Easy3DAnim_SetFrame(&a, c.from);
    BOOL ended = FALSE;
    if (c.looped)
      Easy3DAnim_UpdateLooped(&a, c.step);
    else
      ended = Easy3DAnim_Update(&a, c.step);
    EXPECT_EQ(Easy3DAnim_GetFrame(&a), c.to) << c.from << " " << c.step;
    EXPECT_EQ(a.animationObject->frame, c.to) << c.from << " " << c.step;
    EXPECT_EQ(ended != 0, c.ended) << c.from << " " << c.step;
  }
  Easy3DAnim_Release(&a, &allocator);
  EXPECT_EQ(a.resource, nullptr);
  EXPECT_EQ(file[0], 'B');  // not owned: left alone
  Easy3DModel_Release(&m);
}

TEST_F(Easy3D, AnInvisibleObjectSendsNothing) {
  Easy3DModel m{};
  Easy3DModel_Load(&m, 0, 1, kHeap);
  ASSERT_NE(m.model, nullptr);
  Easy3DObject o;
  Easy3DObject_Init(&o, &m);
  FX_fx32 x, y, z;
  Easy3DObject_GetScale(&o, &x, &y, &z);
  EXPECT_EQ(x, 4096);
  EXPECT_TRUE(Easy3DObject_IsVisible(&o));
  Easy3DObject_SetRotation(&o, 0x4000, 1);
  EXPECT_EQ(Easy3DObject_GetRotation(&o, 1), 0x4000);
  QVS_G3dGeFlushBuffer();
  PORT_QvsG3Flush();
  ftest::G3SeenMessages().clear();
  Easy3DObject_SetVisible(&o, FALSE);
  Easy3DObject_Draw(&o);
  MTX_Mtx33 id;
  MTX_Identity33(&id);
  Easy3DObject_DrawRotated(&o, &id);
  QVS_G3dGeFlushBuffer();
  PORT_QvsG3Flush();
  EXPECT_TRUE(ftest::G3SeenMessages().empty());
  Easy3DObject_SetVisible(&o, TRUE);
  Easy3DObject_Draw(&o);
  QVS_G3dGeFlushBuffer();
  PORT_QvsG3Flush();
  EXPECT_FALSE(ftest::G3SeenMessages().empty());
  Easy3DModel_Release(&m);
}

}  // namespace f_easy3d_test
