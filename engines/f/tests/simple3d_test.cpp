// Simple models: the texture bound at the vertical blank (a pending binding
// cancelled when the model goes first), animations advanced with and
// without looping, and a shared animation file left to its owner.
#include <cstring>
#include <filesystem>
#include <string>

#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "romfix/romfix.h"

#include "f/easy3d.h"
#include "f/heap.h"
#include "f/simple3d.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/varc.h"
#include "screen_fixture.h"

namespace ftest {
extern u32 gAsserts;
}

using namespace QZ_NS;

namespace f_simple3d_test {

// Builds a set holding one model, "box", whose single material "mat" uses texture "t". The binding
// names material 0, and the texture block carries the image bytes, so loading it yields both a
// model and a texture.
romfix::Bytes Simple3DTestModel() {
  g3dfix::Model m("box", {"root"}, {g3dfix::Material("mat")});
  m.texBinds = {{"t", {0}}};
  g3dfix::TexData data;
  data.images.assign(64, 0x5A);
  return g3dfix::Bmd0({m}, {{"t", (3u << 26) | (1u << 20) | (1u << 23), 64}}, data);
}

// Each test gets its own vertical-blank task queue, a small archive written to disk and opened,
// and a running 3D system. Models and animations are then loaded through archive_, and VBlank()
// stands for the interrupt by running the queue once.
class Simple3D : public ftest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    const u32 size = SysTaskManager_GetRequiredSize(SYSTEM_VBLANK_TASKS);
    gSystem.vBlankTaskMgr = SysTaskManager_Init(SYSTEM_VBLANK_TASKS, Heap_Alloc(kHeap, size));
    std::filesystem::create_directories("a/0/0");
    // Member 0 is the model set and member 1 an animation of material "mat", 10 frames long. The
    // file must exist before archive 0 is opened below.
    ASSERT_TRUE(romfix::WriteFile(
        "a/0/0/0", romfix::Varc({Simple3DTestModel(), g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, 10}})})));
    archive_ = VARC_ctor(0, kHeap);
    ASSERT_NE(archive_, nullptr);
    Easy3D_Init(kHeap);
    // Cleared last, so that a test counts only the assertions it raises itself.
    ftest::gAsserts = 0;
  }
  void TearDown() override {
    Easy3D_Shutdown();
    VARC_dtor(archive_);
    ScreenTest::TearDown();
  }
  static void VBlank() { SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr); }
  VARC *archive_ = nullptr;
};

TEST_F(Simple3D, TheTextureIsBoundAtTheVerticalBlankAndAPendingBindingIsCancelled) {
  Simple3DModel m;
  Simple3D_LoadModelFromSet(&m, 0, archive_, 0, kHeap, FALSE);
  ASSERT_NE(m.model, nullptr);
  ASSERT_NE(m.texture, nullptr);
  Simple3D_ScheduleBindModelTexture(&m);
  // Scheduling only queues a task; the flag stays 0 until the queue runs.
  EXPECT_EQ(m.textureBound, 0u);
  VBlank();
  EXPECT_EQ(m.textureBound, 1u);
  EXPECT_NE(m.texture->texKey, 0u);
  Simple3D_FreeModel(&m);

  Simple3D_LoadModelFromSet(&m, 0, archive_, 0, kHeap, FALSE);
  Simple3D_ScheduleBindModelTexture(&m);
  // The queued task refers to m, so freeing the model has to take it out of the queue as well.
  Simple3D_FreeModel(&m);
  VBlank();  // nothing left to run on the cleared record
  EXPECT_EQ(m.textureBound, 0u);
  // The task list is circular: a sentinel whose next is itself means the queue is empty.
  EXPECT_EQ(gSystem.vBlankTaskMgr->sentinel.next, &gSystem.vBlankTaskMgr->sentinel);

  // A model index past the set's models gives no model.
  Simple3D_LoadModelFromSet(&m, 1, archive_, 0, kHeap, FALSE);
  EXPECT_EQ(m.model, nullptr);
  Simple3D_FreeModel(&m);
}

TEST_F(Simple3D, AnimationsAdvanceLoopedOrClampedAndSharedFilesStayWithTheirOwner) {
  Simple3DModel m;
  Simple3D_LoadModelFromSet(&m, 0, archive_, 0, kHeap, FALSE);
  Simple3DAnim a;
  Simple3D_LoadAnimFromOpenVARC(&a, 0, archive_, 1, kHeap, FALSE);
  Simple3D_BindModelToAnim(&a, &m, kHeap);
  Simple3D_InitG3DAnimObject(&a, &m);
  ASSERT_NE(a.animObj, nullptr);
  // Frames are fixed point with 4096 to a frame, so 10 frames read as 40960.
  ASSERT_EQ(Simple3D_GetAnimFrameCount(&a), 10 * 4096);
  // From frame 9 a step of 2 gives 11, past the end at 10: looping wraps it to 1, clamping holds
  // it at 10, and both report the end. A looped step of zero at frame 0 lands on 10 and also
  // counts as an end. Stepping back from 3 to 2 does not.
  const struct {
    FX_fx32 from, delta;
    u32 loop;
    FX_fx32 to;
    BOOL ended;
  } cases[] = {
      {9 * 4096, 2 * 4096, 1, 1 * 4096, TRUE},
      {9 * 4096, 2 * 4096, 0, 10 * 4096, TRUE},
      {0, 0, 1, 10 * 4096, TRUE},
      {3 * 4096, -4096, 0, 2 * 4096, FALSE},
  };
  for (const auto &c : cases) {
    Simple3D_SetAnimFrame(&a, c.from);
    EXPECT_EQ(Simple3D_UpdateAnim(&a, c.delta, c.loop), c.ended) << c.from << " " << c.delta;
    EXPECT_EQ(Simple3D_GetAnimFrame(&a), c.to) << c.from << " " << c.delta;
    EXPECT_EQ(a.animObj->frame, c.to) << c.from << " " << c.delta;
    EXPECT_EQ(Simple3D_HasAnimationReachedEnd(&a), c.ended) << c.from << " " << c.delta;
  }
  // The pose moves only at the next update.
  Simple3D_SetAnimFrame(&a, 5 * 4096);
  // Setting frame 5 leaves the animation object at 2, where the last case put it.
  EXPECT_EQ(a.animObj->frame, 2 * 4096);

  Simple3DAnim copy;
  // The copy gets its own animation object but points at the same file, so freeing the copy must
  // leave that file alone; freeing a releases it.
  Simple3D_ApplyAnimCopyToModel(&copy, &m, &a, 0, kHeap);
  ASSERT_NE(copy.animObj, nullptr);
  EXPECT_EQ(copy.animFile, a.animFile);
  Simple3D_FreeAnimation(&copy);
  EXPECT_EQ(std::memcmp(a.animFile, "BMA0", 4), 0);  // still the owner's
  Simple3D_FreeAnimation(&a);
  EXPECT_EQ(a.animFile, nullptr);
  EXPECT_EQ(ftest::gAsserts, 0u);
  // An unbound animation has no frame count.
  EXPECT_EQ(Simple3D_GetAnimFrameCount(&a), 0);
  // The query on the freed animation returns 0 and raises exactly one assertion.
  EXPECT_EQ(ftest::gAsserts, 1u);
  Simple3D_FreeModel(&m);
}

}  // namespace f_simple3d_test
