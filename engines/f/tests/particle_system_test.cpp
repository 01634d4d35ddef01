// Particle systems: the 16-slot registry, the creator's block handed out by
// each slot's allocator, texture keys registered during an upload after the
// vertical blank and returned at the end, and the emitters' behaviours.
#include <vector>

#include "gfd/gfd_vram.h"
#include "romfix/splfix.h"

#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"

#include "f/g3d_pipeline.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "g3_seen.h"
#include "screen_fixture.h"

namespace ftest {
extern u32 gAsserts;
}

using namespace QZ_NS;

namespace f_particle_system_test {

// The creator's texture and palette allocators: linked keys, registered.
u32 ParticleTestAllocTex(u32 size, BOOL is4x4) {
  const u32 key = QVS_GfdAllocTexVram(size, is4x4, 0);
  // Registration is only accepted while an upload is running, so this allocator must be called
  // from inside one; the key is then recorded with the system and goes back when the system is
  // freed.
  ParticleSystem_RegisterTextureKey(key);
  return key;
}
u32 ParticleTestAllocPltt(u32 size, BOOL is4) {
  const u32 key = QVS_GfdAllocPlttVram(size, is4, 0);
  ParticleSystem_RegisterPaletteKey(key);
  return key;
}

class ParticleSystems : public ftest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    pipeline_ = G3DPipeline_InitEx(kHeap, 0, 1, 0, 1, nullptr);
    // Empties the registry so that each test numbers its slots from 0.
    ParticleSystem_ZeroAll();
    // Cleared last, so the tests count only the asserts raised after set-up.
    ftest::gAsserts = 0;
  }
  void TearDown() override {
    // Tests may leave systems live; they are released here, before the pipeline and while blocks_
    // still holds their memory.
    ParticleSystem_FreeAll();
    G3DPipelineBuffers_Free(pipeline_);
    ScreenTest::TearDown();
  }
  // Gives every system a block of its own, filled with 0xCD so that nothing can rely on zeroed
  // memory. The blocks must outlive their systems; growing blocks_ moves the inner vectors but not
  // their bytes, so earlier systems keep valid pointers. Without keys, both allocators are null,
  // which suits resources that carry no textures.
  ParticleSystem *New(bool keys = false) {
    blocks_.emplace_back(0x8000, 0xCD);
    return ParticleSystem_New(keys ? ParticleTestAllocTex : nullptr, keys ? ParticleTestAllocPltt : nullptr,
                              blocks_.back().data(), 0x8000, FALSE, kHeap);
  }
  // A resource file in a heap block of its own, as the archive read gives it.
  static void *Resource(const std::vector<romfix::SplEmitterDef> &defs,
                        const std::vector<romfix::SplTextureDef> &textures) {
    // The built file dies on return, hence the copy. The callers pass the block to
    // ParticleSystem_SetResource and don't free it themselves.
    const romfix::Bytes file = romfix::SplResource(defs, textures);
    void *block = Heap_Alloc(kHeap, (u32)file.size());
    std::memcpy(block, file.data(), file.size());
    return block;
  }
  G3DPipelineBuffers *pipeline_ = nullptr;
  std::vector<std::vector<u8>> blocks_;
};

TEST_F(ParticleSystems, SixteenSystemsAtMostAndAFreedSlotIsTakenAgain) {
  std::vector<ParticleSystem *> systems;
  for (u32 i = 0; i < PARTICLE_SYSTEM_MAX; i++) {
    systems.push_back(New());
    ASSERT_NE(systems.back(), nullptr) << i;
    EXPECT_EQ(systems.back()->slot, i);
    // The manager's own records came from the creator's block.
    EXPECT_GT(systems.back()->heapCursor, systems.back()->heapStart);
    EXPECT_EQ((systems.back()->heapCursor - systems.back()->heapStart) % 4, 0);
  }
  // A seventeenth system is refused with null and leaves the count at 16.
  EXPECT_EQ(New(), nullptr);
  EXPECT_EQ(ParticleSystem_GetActiveAmount(), 16u);
  EXPECT_EQ(ParticleSystem_DrawAll(), 16u);
  ParticleSystem_Free(systems[5]);
  EXPECT_EQ(ParticleSystem_UpdateAll(), 15u);
  ParticleSystem *again = New();
  ASSERT_NE(again, nullptr);
  // Slot 5 was the only free one, so the new system must land there.
  EXPECT_EQ(again->slot, 5);
  VEC_Vec up;
  ParticleSystem_GetCameraUp(again, &up);
  EXPECT_EQ(up.y, 4096);  // the kit's default up
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(ParticleSystems, KeysRegisteredDuringTheUploadAreReturnedWithTheSystem) {
  ParticleSystem *s = New(true);
  ASSERT_NE(s, nullptr);
  romfix::SplTextureDef tex;
  tex.param = (3u << 26) | (1u << 20) | (1u << 23);  // 16 x 16, 4 colours
  tex.image.assign(64, 0x5A);
  tex.palette.assign(8, 0x11);
  // Shows that the texture memory starts out empty; the key goes straight back, so the same
  // request failing later means that the upload holds some of it.
  const u32 before = QVS_GfdAllocTexVram(0x20000, FALSE, 0);  // all of it: nothing else fits
  ASSERT_NE(before, 0u);
  QVS_GfdFreeTexVram(before);
  // The FALSE leaves the upload to the vertical blank; the tests that pass TRUE create emitters at
  // once.
  ParticleSystem_SetResource(s, Resource({romfix::SplEmitterDef{}}, {tex}), PARTICLE_VRAM_TEX_LINKED | PARTICLE_VRAM_PLTT_LINKED, FALSE);
  EXPECT_EQ(s->textureKeys[0], 0u);  // not before the vertical blank
  AfterVBlank();
  EXPECT_NE(s->textureKeys[0], 0u);
  EXPECT_NE(s->paletteKeys[0], 0u);
  EXPECT_EQ(s->textureKeys[1], 0u);
  EXPECT_EQ(QVS_GfdAllocTexVram(0x20000, FALSE, 0), 0u);  // memory in use
  EXPECT_EQ(ftest::gAsserts, 0u);
  // Outside an upload a key is refused.
  ParticleSystem_RegisterTextureKey(0x1234);
  EXPECT_EQ(ftest::gAsserts, 1u);
  ParticleSystem_Free(s);
  const u32 all = QVS_GfdAllocTexVram(0x20000, FALSE, 0);
  // The request that failed during use succeeds again, so the free returned the system's texture
  // key.
  EXPECT_NE(all, 0u);
  // EXPECT_NE doesn't stop the test, so a failed allocation must not reach the free.
  if (all) QVS_GfdFreeTexVram(all);
}

TEST_F(ParticleSystems, BehavioursAreFoundByKindAndMissingOnesReadZero) {
  ParticleSystem *s = New();
  ASSERT_NE(s, nullptr);
  romfix::SplEmitterDef withMagnet, plain;
  // Filling these gives resource 0 both behaviours; resource 1 stays without them.
  withMagnet.magnet.assign(16, 0);
  withMagnet.spin.assign(4, 0);
  ParticleSystem_SetResource(s, Resource({withMagnet, plain}, {}), 0, TRUE);
  const VEC_Vec at = {0, 0, 0};
  SPLEmitter *e = ParticleSystem_CreateEmitter(s, 0, &at);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(s->lastEmitter, e);
  ParticleSystem_SetEmitterMagnetForce(e, 300);
  const VEC_Vec target = {4096, 2 * 4096, 3 * 4096};
  ParticleSystem_SetEmitterMagnetTarget(e, &target);
  ParticleSystem_SetEmitterSpinAngle(e, 0x400);
  EXPECT_EQ(ParticleSystem_GetEmitterMagnetForce(e), 300);
  VEC_Vec got;
  ParticleSystem_GetEmitterMagnetTarget(e, &got);
  // Each axis has its own value, so a z of 12288 can't have come from x or y.
  EXPECT_EQ(got.z, 3 * 4096);
  EXPECT_EQ(ParticleSystem_GetEmitterSpinAngle(e), 0x400);
  EXPECT_EQ(ParticleSystem_GetEmitterConvergenceForce(e), 0);  // no convergence behaviour

  SPLEmitter *bare = ParticleSystem_CreateEmitter(s, 1, &at);
  ASSERT_NE(bare, nullptr);
  ParticleSystem_SetEmitterMagnetForce(bare, 300);
  // Setting the force on an emitter without a magnet changes nothing, so 0 is read back, not 300.
  EXPECT_EQ(ParticleSystem_GetEmitterMagnetForce(bare), 0);
  EXPECT_EQ(ParticleSystem_GetActiveEmitterCount(s), 2u);
  ParticleSystem_DeleteAllEmitters(s);
  EXPECT_EQ(ParticleSystem_GetActiveEmitterCount(s), 0u);
}

TEST_F(ParticleSystems, EmittedParticlesReachTheGeometryEngine) {
  ParticleSystem *s = New();
  ASSERT_NE(s, nullptr);
  romfix::SplEmitterDef def;
  // Long enough for particles to outlive the three updates below.
  def.particleLife = 100;
  ParticleSystem_SetResource(s, Resource({def}, {}), 0, TRUE);
  // Counts the messages of one draw: old ones are cleared first, and both flushes run before
  // counting so that buffered commands are included.
  auto drawn = [&]() {
    ftest::G3SeenMessages().clear();
    EXPECT_EQ(ParticleSystem_DrawAll(), 1u);
    QVS_G3dGeFlushBuffer();
    PORT_QvsG3Flush();
    return ftest::G3SeenMessages().size();
  };
  const size_t idle = drawn();  // the state flushes alone
  const VEC_Vec at = {0, 0, 0};
  ASSERT_NE(ParticleSystem_CreateEmitter(s, 0, &at), nullptr);
  for (int frame = 0; frame < 3; frame++) EXPECT_EQ(ParticleSystem_UpdateAll(), 1u);
  // Compared with the idle draw, since even a system without emitters may send state.
  EXPECT_GT(drawn(), idle);
}

}  // namespace f_particle_system_test
