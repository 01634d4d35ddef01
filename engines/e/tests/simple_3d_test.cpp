// The field effects' simple 3D records: textures bound at the vertical
// blank (a model freed first takes its upload along), a member too short
// for a model file, and animation steps that wrap or stop at their ends.
#include <filesystem>

#include "e_test.h"
#include "e/qjx_3d_vram.h"
#include "e/simple_3d.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"
#include "ekit.h"
#include "g3d_resfix.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}
namespace e_easy3d_test {
romfix::Bytes TexturedModel();
}

namespace e_simple_3d_test {

using romfix::Bytes;
constexpr u32 kArchive = 63;

class Simple3D : public etest::HeapTest {
 protected:
  // The archive has to be on disk before VARC_New opens it, and the tests pick its members by
  // position: 0 is the model, 1 the animation, 2 the 8 bytes.
  void SetUp() override {
    HeapTest::SetUp();
    vram_ = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
    ASSERT_NE(vram_, nullptr);
    // The queue is built inside the fixture's own vblank_ buffer, and its tasks run only when a
    // test calls SysTaskQueue_RunTasks, so a test decides when the blank comes.
    gSystem.vBlankQueue = SysTaskQueue_PlacementNew(8, vblank_);
    // A textured model, a 30-frame animation, 8 bytes.
    std::filesystem::create_directories(std::filesystem::path(ekit::ArchivePath(kArchive)).parent_path());
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(kArchive),
                                  romfix::Varc({e_easy3d_test::TexturedModel(),
                                                g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, 30}}), Bytes(8, 0)})));
    varc_ = VARC_New(kArchive, 0);
    ASSERT_NE(varc_, nullptr);
    // Cleared last, so the count a test checks leaves out anything raised during setup.
    etest::gAsserts = 0;
  }
  // The archive and the texture memory manager go before the base fixture tears down the heap.
  void TearDown() override {
    VARC_Delete(varc_);
    QJX_3DVramMan_Delete(vram_);
    HeapTest::TearDown();
  }
  QJX_3DVramMan *vram_ = nullptr;
  VARC *varc_ = nullptr;
  alignas(8) u8 vblank_[1024];
};

TEST_F(Simple3D, TexturesBindAtTheBlankAndAModelFreedFirstTakesItsUploadAlong) {
  Simple3DModel m, gone;
  Simple3D_LoadModelFromArchive(&m, 0, varc_, 0, 0, TRUE);
  Simple3D_LoadModelFromArchive(&gone, 0, varc_, 0, 0, FALSE);
  ASSERT_TRUE(m.model && m.textures && gone.textures);
  Simple3D_BindTexturesOnVBlank(&m);
  Simple3D_BindTexturesOnVBlank(&gone);
  EXPECT_EQ(m.texturesBound, 0u) << "not before the blank";
  // Freed while its bind is still queued: the run below must then carry out only the upload for m.
  Simple3D_FreeModel(&gone);
  EXPECT_EQ(gone.file, nullptr);
  SysTaskQueue_RunTasks(gSystem.vBlankQueue);
  EXPECT_EQ(m.texturesBound, 1u);
  EXPECT_NE(m.textures->texKey, 0u);
  EXPECT_EQ(m.uploadTask, nullptr) << "the task ran once and went";
  Simple3D_FreeModel(&m);
  EXPECT_EQ(m.model, nullptr);
  // Too short for a model file: nothing loaded, nothing drawn.
  Simple3DModel shortFile;
  Simple3D_LoadModelFromArchive(&shortFile, 0, varc_, 2, 0, FALSE);
  EXPECT_EQ(shortFile.file, nullptr);
  QVS_G3dRenderObj o;
  // A record with no file still goes through render object creation, which must leave the resource
  // model null and, as the last check shows, raise no assert.
  Simple3D_CreateRenderObject(&o, &shortFile);
  EXPECT_EQ(o.resMdl, nullptr);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Simple3D, AnimationStepsWrapOrStopAtTheirEnds) {
  Simple3DModel m;
  Simple3D_LoadModelFromArchive(&m, 0, varc_, 0, 0, FALSE);
  Simple3DAnim a;
  Simple3D_LoadAndBindAnim(&a, &m, varc_, 1, 0, FALSE);
  ASSERT_NE(a.animObject, nullptr);
  // Frames are fixed point with 4096 to a frame, so n is the full 30-frame length.
  constexpr FX_fx32 n = 30 * 4096;
  const struct {
    BOOL loop;
    FX_fx32 from, step, to;
    // Expected from Simple3D_AnimReachedEnd after the step. A looping step that wraps counts as
    // reaching the end too, though the frame lands mid-animation: 29 + 15 = 44 wraps to 14.
    // Without looping the same step stops at 30. Backwards, 1 - 2 = -1 wraps to 29 or stops at 0.
    bool end;
  } cases[] = {
      {TRUE, n - 4096, n / 2, n / 2 - 4096, true},
      {FALSE, n - 4096, n / 2, n, true},
      {FALSE, 4096, 4096, 2 * 4096, false},
      {TRUE, 4096, -2 * 4096, n - 4096, true},
      {FALSE, 4096, -2 * 4096, 0, true},
  };
  for (const auto &c : cases) {
    // Setting the frame directly keeps each row independent of where the last one stopped.
    a.frame = c.from;
    Simple3D_UpdateAnim(&a, c.step, c.loop);
    EXPECT_EQ(a.frame, c.to) << c.from << " " << c.step;
    EXPECT_EQ(a.animObject->frame, c.to) << "the animation object follows";
    EXPECT_EQ(Simple3D_AnimReachedEnd(&a) != 0, c.end) << c.from << " " << c.step;
  }
  // The animation is bound to the model, so it is freed first.
  Simple3D_FreeAnim(&a);
  EXPECT_EQ(a.file, nullptr);
  Simple3D_FreeModel(&m);
}

} // namespace e_simple_3d_test
