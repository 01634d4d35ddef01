// Easy3D: a model and its animation read from an open archive, the model's
// textures loaded by the vertical-blank-wait task, looping and clamped
// frame steps, and objects that draw only while visible.
#include <filesystem>
#include <fstream>
#include <vector>

#include "fnd/fnd_expheap.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"
#include "gfd/gfd_vram.h"

#include "e_test.h"
#include "e/easy3d.h"
#include "e/qjx_3d_vram.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/varc.h"
#include "ekit.h"
#include "g3_seen.h"
#include "g3d_resfix.h"

using namespace QZ_NS;

namespace e_easy3d_test {

using romfix::Bytes;
// Every case reads this one archive, which the set-up writes before it opens it.
constexpr u32 kArchive = 63;

// A model whose one material is bound to texture "t" and palette "p". Its 64 image bytes are the
// size the release check asks for again, so keep the two equal.
Bytes TexturedModel() {
  g3dfix::Model m("m", {"root"}, {g3dfix::Material("mat")});
  m.sbc = {4, 0, 1};
  m.texBinds = {{"t", {0}}};
  m.plttBinds = {{"p", {0}}};
  g3dfix::TexData data;
  data.images.assign(64, 0x5A);
  data.palettes.assign(32, 0x11);
  data.paletteNames = {{"p", 0, 0}};
  return g3dfix::Bmd0({m}, {{"t", (3u << 26) | (1u << 20) | (1u << 23), 64}}, data);
}

class Easy3D : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    // The cases' texture memory comes from this manager, so it has to exist before a model's load
    // task runs and outlive the release.
    vram_ = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
    ASSERT_NE(vram_, nullptr);
    // The queue lives in the fixture's own bytes and a case runs it by hand, so a queued load
    // happens exactly where the case says.
    gSystem.vWaitQueue = SysTaskQueue_PlacementNew(8, vwait_);
    g3dfix::Model plain("plain", {"root"}, {g3dfix::Material("mat")});
    plain.sbc = {4, 0, 1};
    // Cases name the members by position: 0 the textured model, 1 a 30-frame animation of its
    // material "mat", 2 a model with no textures.
    const Bytes archive = romfix::Varc({TexturedModel(), g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, 30}}),
                                        g3dfix::Bmd0({plain})});
    const std::string path = ekit::ArchivePath(kArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // VARC_New opens the file.
    std::ofstream(path, std::ios::binary).write((const char *)archive.data(), (std::streamsize)archive.size());
    varc_ = VARC_New(kArchive, 0);
    ASSERT_NE(varc_, nullptr);
    heap_ = QVS_FndCreateExpHeapEx(heapBlock_, sizeof heapBlock_, 0);
    QVS_FndInitAllocatorForExpHeap(&allocator_, heap_, 4);
  }
  // The archive is closed before the base tear-down drops the folder the case works in.
  void TearDown() override {
    QVS_FndDestroyExpHeap(heap_);
    VARC_Delete(varc_);
    QJX_3DVramMan_Delete(vram_);
    HeapTest::TearDown();
  }
  QJX_3DVramMan *vram_ = nullptr;
  VARC *varc_ = nullptr;
  FndHeapHandle heap_{};
  FndAllocator allocator_{};
  alignas(8) u8 vwait_[1024];
  alignas(8) u8 heapBlock_[0x4000];
};

TEST_F(Easy3D, AModelsTexturesLoadAtTheVerticalBlankWaitAndGoBackOnRelease) {
  Easy3DModel m;
  sub_02018030(&m, varc_, 0, 0);
  ASSERT_NE(m.model, nullptr);
  ASSERT_NE(m.tex, nullptr);
  EXPECT_EQ(m.tex->texKey, 0u) << "not before the task runs";
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
  const u32 key = m.tex->texKey;
  EXPECT_NE(key, 0u);
  // A task still queued would load again here and could change the key, so an equal key shows it
  // ended itself.
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
  EXPECT_EQ(m.tex->texKey, key) << "the task ran once";
  sub_02018068(&m);
  EXPECT_EQ(m.file, nullptr);
  // The same size is asked for again: the low half of the key matches only if the release freed
  // the model's block.
  const GfdTexKey again = QVS_GfdAllocTexVram(64, FALSE, 0);
  EXPECT_EQ(again & 0xFFFF, key & 0xFFFF) << "its block given back";
  QVS_GfdFreeLnkTexVram(again);

  Easy3DModel plain;
  sub_02018030(&plain, varc_, 2, 0);
  ASSERT_NE(plain.model, nullptr);
  EXPECT_EQ(plain.tex, nullptr);
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);  // no task to run
  sub_02018068(&plain);
  EXPECT_EQ(plain.model, nullptr);
}

TEST_F(Easy3D, AnimationsLoopAndClamp) {
  Easy3DModel m;
  sub_02018030(&m, varc_, 0, 0);
  Easy3DAnim a{};
  sub_020180BC(&a, &m, varc_, 1, 0, &allocator_);
  ASSERT_NE(a.anmObj, nullptr);
  // Frames are fixed point with 4096 to a frame, so 30 frames make 122880.
  const FX_fx32 n = sub_020181A4(&a);
  ASSERT_EQ(n, 30 * 4096);
  // Looping wraps by the length: frame 1 less 2 is -1, plus 30 gives 29, and 29 plus 2 is 31, less
  // 30 gives 1. Clamping holds at either end and reports it: 29 plus 5 stops at 30, 1 less 2 at 0.
  const struct {
    bool looped;
    FX_fx32 from, delta, to;
    bool clamped;
  } cases[] = {
      {true, 4096, -2 * 4096, n - 4096, false},
      {true, 29 * 4096, 2 * 4096, 4096, false},
      {false, n - 4096, 5 * 4096, n, true},
      {false, 10 * 4096, 4096, 11 * 4096, false},
      {false, 4096, -2 * 4096, 0, true},
  };
  for (const auto &c : cases) {
    // Setting the frame outright keeps each row independent of the one before.
    sub_02018198(&a, c.from);
    BOOL clamped = FALSE;
    if (c.looped)
      sub_02018124(&a, c.delta);
    else
      clamped = sub_0201815C(&a, c.delta);
    EXPECT_EQ(sub_020181A0(&a), c.to) << c.from << " " << c.delta;
    EXPECT_EQ(a.anmObj->frame, c.to) << "the animation object follows";
    EXPECT_EQ(clamped != 0, c.clamped) << c.from << " " << c.delta;
  }
  Easy3DObject o;
  sub_020181B0(&o, &m);
  sub_020181D4(&o, &a);
  EXPECT_EQ(o.renderObj.anmMat, a.anmObj);
  // Detached before the animation is released, so the object keeps no pointer to freed memory.
  sub_020181E0(&o, &a);
  EXPECT_EQ(o.renderObj.anmMat, nullptr);
  sub_020180F8(&a, &allocator_);
  EXPECT_EQ(a.file, nullptr);
  sub_02018068(&m);
}

TEST_F(Easy3D, AnInvisibleObjectIsNotDrawn) {
  Easy3DModel m;
  sub_02018030(&m, varc_, 2, 0);
  Easy3DObject o;
  sub_020181B0(&o, &m);
  FX_fx32 x, y, z;
  sub_020182CC(&o, &x, &y, &z);
  EXPECT_EQ(x, 4096);
  EXPECT_EQ(sub_020182A4(&o), 1u);
  sub_020182E0(&o, 0x4000, 1);
  // Axis 3 is out of range: the write must be dropped and the read below give 0, not 0x1234.
  sub_020182E0(&o, 0x1234, 3);
  EXPECT_EQ(sub_020182EC(&o, 1), 0x4000);
  EXPECT_EQ(sub_020182EC(&o, 3), 0) << "no fourth axis";
  sub_020182A8(&o, 1, 2, 3);
  sub_020182B0(&o, &x, &y, &z);
  EXPECT_EQ(x + y + z, 6);
  sub_020182A0(&o, 0);
  etest::G3Messages().clear();
  sub_020181EC(&o);
  MTX_Mtx33 id;
  MTX_Identity33(&id);
  sub_02018288(&o, &id);
  // Both buffers are flushed so that anything drawn would have reached the message list; without
  // this an empty list would prove nothing.
  QVS_G3dGeFlushBuffer();
  PORT_QvsG3Flush();
  EXPECT_TRUE(etest::G3Messages().empty());
  // The same object and flushes with only visibility changed, which shows the empty list above
  // came from the flag.
  sub_020182A0(&o, 1);
  sub_020181EC(&o);
  QVS_G3dGeFlushBuffer();
  PORT_QvsG3Flush();
  EXPECT_FALSE(etest::G3Messages().empty()) << "visible, it sends its model";
  sub_02018068(&m);
}

} // namespace e_easy3d_test
