// The field's 3D models: read by archive id with their textures a frame
// later, or taken from the caller, who keeps the file; animations that
// leave the frame alone at load and stop one past the last frame; a set
// of two models is none of the field's.
#include <cstring>
#include <filesystem>

#include "fnd/fnd_expheap.h"
#include "gfd/gfd_vram.h"

#include "e_test.h"
#include "e/field_3d_model.h"
#include "e/qjx_3d_vram.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "ekit.h"
#include "g3d_resfix.h"
#include "kit_billboard.h"

using namespace QZ_NS;

namespace e_field_3d_model_test {

using romfix::Bytes;
// SetUp writes archive 63 with the model as member 0 and the animation as member 1, and the tests
// load by those two ids.
constexpr u32 kArchive = 63;

// Gives each test a texture VRAM manager, the queue that finishes texture loads and a private heap
// for animation objects. A model's texture key stays 0 until the test runs the queue itself.
class Field3dModels : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    vram_ = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
    // The queue is built inside the fixture's own array, so it takes nothing from heap 0.
    gSystem.vWaitQueue = SysTaskQueue_PlacementNew(8, vwait_);
    const std::string path = ekit::ArchivePath(kArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc({ekit::KitBillboardModel(), Anim()})));
    // Animation objects come from this separate heap, so unloading one does not move heap 0's free
    // size, which the first test uses to tell whether a file was freed.
    heap_ = QVS_FndCreateExpHeapEx(heapBlock_, sizeof heapBlock_, 0);
    QVS_FndInitAllocatorForExpHeap(&allocator_, heap_, 4);
  }
  void TearDown() override {
    QVS_FndDestroyExpHeap(heap_);
    QJX_3DVramMan_Delete(vram_);
    HeapTest::TearDown();
  }
  // The animation targets the material "mat" and lasts 10 frames, which is where the end value 10
  // * 4096 below comes from.
  static Bytes Anim() { return g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, 10}}); }
  QJX_3DVramMan *vram_ = nullptr;
  FndHeapHandle heap_{};
  FndAllocator allocator_{};
  alignas(8) u8 vwait_[1024];
  alignas(8) u8 heapBlock_[0x4000];
};

TEST_F(Field3dModels, FilesReadByIdAreOwnedAndTheCallersAreNot) {
  Field3dModel m;
  Field3dModel_LoadFromFilesystem(&m, kArchive, 0, 0);
  ASSERT_NE(m.model, nullptr);
  ASSERT_NE(m.tex, nullptr);
  EXPECT_EQ(m.tex->texKey, 0u) << "textures wait for the queue";
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
  EXPECT_NE(m.tex->texKey, 0u);

  Field3dModelAnimation a{};
  // A frame other than zero is set before the load, since a reset to 0 would otherwise go
  // unnoticed.
  a.frame = 3 * 4096;
  Field3dModelAnimation_LoadFromFilesystem(&a, &m, kArchive, 1, 0, &allocator_);
  ASSERT_NE(a.anmObj, nullptr);
  EXPECT_EQ(Field3dModelAnimation_FrameGet(&a), 3 * 4096) << "the load leaves the frame";
  // Frames are fixed point with 4096 to a frame, so the end is 40960, one past the last frame, 9 *
  // 4096.
  const FX_fx32 n = 10 * 4096;
  const struct {
    bool loop;
    FX_fx32 from, delta, to;
    // From 9 frames a step of one reaches 10 and reports the end, and a further step stays there
    // and reports it again. When looping, one step back from 0 wraps to frame 9, not to 10.
    BOOL end;
  } steps[] = {{false, n - 4096, 4096, n, TRUE}, {false, n, 4096, n, TRUE}, {false, 0, 0, 0, FALSE},
               {true, 0, -4096, n - 4096, FALSE}};
  for (const auto &s : steps) {
    Field3dModelAnimation_FrameSet(&a, s.from);
    BOOL end = FALSE;
    if (s.loop)
      Field3dModelAnimation_FrameAdvanceAndLoop(&a, s.delta);
    else
      end = Field3dModelAnimation_FrameAdvanceAndCheck(&a, s.delta);
    EXPECT_EQ(Field3dModelAnimation_FrameGet(&a), s.to) << s.from << " " << s.delta;
    // The frame is held both in the wrapper and in the library's animation object, and the two
    // must agree after each step.
    EXPECT_EQ(a.anmObj->frame, s.to);
    EXPECT_EQ(end, s.end) << s.from << " " << s.delta;
  }
  Field3dObject o;
  Field3dObject_InitFromModel(&o, &m);
  Field3dObject_SetXRotation(&o, 0x4000, 1);
  EXPECT_EQ(o.rotation[1], 0x4000) << "index 1 is the Y angle";
  EXPECT_EQ(o.rotation[0], 0);
  Field3dObject_AddAnimation(&o, &a);
  EXPECT_EQ(o.renderObj.anmMat, a.anmObj);
  // The animation is taken off the render object before its unload, because the render object
  // links straight to the animation object that the unload gives back.
  Field3dObject_RemoveAnimation(&o, &a);
  Field3dModelAnimation_Unload(&a, &allocator_);
  EXPECT_EQ(a.file, nullptr);
  Field3dModel_Unload(&m);
  EXPECT_EQ(m.file, nullptr);

  // From memory: both unloads leave the caller's files.
  const Bytes model = ekit::KitBillboardModel(), anim = Anim();
  void *modelFile = Heap_Alloc(0, (u32)model.size()), *animFile = Heap_Alloc(0, (u32)anim.size());
  std::memcpy(modelFile, model.data(), model.size());
  std::memcpy(animFile, anim.data(), anim.size());
  Field3dModel held;
  ov01_021FBD38(&held, modelFile);
  // The queue has to run before the unload, or the key would still be 0 and the check on returned
  // VRAM below would mean nothing.
  SysTaskQueue_RunTasks(gSystem.vWaitQueue);
  Field3dModelAnimation heldAnim{};
  ov01_021FBE70(&heldAnim, &held, animFile, &allocator_);
  ASSERT_NE(heldAnim.anmObj, nullptr);
  // Measured with both files and both wrappers in place, so a file freed by either unload would
  // show up as a larger free size.
  const u32 free = HeapExp_FndGetTotalFreeSize(0);
  Field3dModelAnimation_Unload(&heldAnim, &allocator_);
  const u32 key = held.tex->texKey;
  ov01_021FBDFC(&held);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free) << "neither file freed";
  EXPECT_EQ(held.file, nullptr);
  // A new allocation landing where the model's textures were shows that the unload released them,
  // hence the match of the low 16 bits.
  const GfdTexKey again = QVS_GfdAllocTexVram(64, FALSE, 0);
  EXPECT_EQ(again & 0xFFFF, key & 0xFFFF) << "the VRAM given back";
  QVS_GfdFreeLnkTexVram(again);
  // The caller still owns both buffers after the unloads and frees them itself.
  Heap_Free(animFile);
  Heap_Free(modelFile);
}

TEST_F(Field3dModels, ASetOfTwoModelsIsNotSetUp) {
  g3dfix::Model a("a", {"root"}, {g3dfix::Material("mat")}), b("b", {"root"}, {g3dfix::Material("mat")});
  a.sbc = b.sbc = {4, 0, 1};
  const Bytes two = g3dfix::Bmd0({a, b});
  void *file = Heap_Alloc(0, (u32)two.size());
  std::memcpy(file, two.data(), two.size());
  Field3dModel m;
  ov01_021FBD38(&m, file);
  EXPECT_NE(m.modelSet, nullptr);
  // The set is kept but no model is chosen from it, so the object setup and the unload that follow
  // must both cope with a null model.
  EXPECT_EQ(m.model, nullptr);
  Field3dObject o;
  Field3dObject_InitFromModel(&o, &m);
  EXPECT_EQ(o.renderObj.resMdl, nullptr) << "nothing to draw";
  ov01_021FBDFC(&m);
  Heap_Free(file);
}

} // namespace e_field_3d_model_test
