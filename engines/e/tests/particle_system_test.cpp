// The particle systems: the registry and its slots, the arena and the
// caller's block, the loaded file's VRAM given back by its mode, the
// callback's argument and the behaviour accessors over a shared block.
#include <cstring>
#include <vector>

#include "gfd/gfd_vram.h"

#include "e_test.h"
#include "e/particle_system.h"
#include "e/qjx_3d_vram.h"
#include "ekit.h"
#include "particle_fixture.h"

namespace etest {
extern u32 gAsserts;
}

using namespace QZ_NS;

namespace e_particle_system_test {


// The VRAM manager is created before the registry is set up and deleted after the systems'
// teardown call, because the systems' textures and palettes live in its blocks.
class ParticleSystems : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    etest::gAsserts = 0;
    vram_ = QJX_3DVramMan_Create(0, FALSE, 2, FALSE, 4, nullptr);
    ASSERT_NE(vram_, nullptr);
    sub_02014DA0();
  }
  void TearDown() override {
    sub_02014F84();
    QJX_3DVramMan_Delete(vram_);
    HeapTest::TearDown();
  }
  // A system over a work block of its own, with the kit's file loaded.
  ParticleSystem *New(u8 mode, bool load = true, u32 size = 0x4800) {
    // The caller owns the work block: New frees it when the system is refused, and otherwise
    // records it in order of creation, so blocks_[0] belongs to the first system.
    void *block = Heap_Alloc(0, 64);
    ParticleSystem *s = sub_02014DB4(etest::ParticleTextureBlock, etest::ParticlePaletteBlock, block, size, TRUE, 0);
    if (!s) {
      Heap_Free(block);
      return nullptr;
    }
    blocks_.push_back(block);
    // The final TRUE uploads at once, so the resource count and the keys can be read as soon as
    // New returns.
    if (load) sub_0201526C(s, FileBlock(), mode, TRUE);
    return s;
  }
  // The system keeps a pointer to the file it loads, so the bytes have to be copied out of the
  // local vector into a heap block.
  static void *FileBlock() {
    const romfix::Bytes file = ekit::ParticleFile();
    void *b = Heap_Alloc(0, (u32)file.size());
    std::memcpy(b, file.data(), file.size());
    return b;
  }
  QJX_3DVramMan *vram_ = nullptr;
  std::vector<void *> blocks_;
};

TEST_F(ParticleSystems, SixteenSlotsAndTheArena) {
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  void *refused = Heap_Alloc(0, 64);
  EXPECT_EQ(sub_02014DB4(nullptr, nullptr, refused, 0x100, FALSE, 0), nullptr) << "no camera";
  Heap_Free(refused);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before) << "a refused system takes nothing";

  ParticleSystem *first = New(0, false);
  ASSERT_NE(first, nullptr);
  // The work block begins with a pointer to the arena's start, so the difference is the arena's
  // size: 2 * 0x4800 = 0x9000.
  EXPECT_EQ(first->arenaEnd - (u8 *)*first->workBlock, 0x9000) << "twice the size asked";
  EXPECT_EQ((void *)first->workBlock, blocks_[0]);
  EXPECT_NE(first->manager, nullptr);
  EXPECT_NE(first->camera, nullptr);
  EXPECT_EQ(first->perspectiveAngle, 0x2000);
  EXPECT_EQ(first->cameraUp.y, 0x1000) << "the ROM's up vector";
  std::vector<ParticleSystem *> all{first};
  for (u32 i = 1; i < 16; i++) all.push_back(New(0, false, 0x2800));
  for (ParticleSystem *s : all) ASSERT_NE(s, nullptr);
  EXPECT_EQ(sub_02015420(), 16u);
  EXPECT_EQ(New(0, false, 0x2800), nullptr) << "a 17th";
  EXPECT_EQ(all[3]->slot, 3);
  sub_02014EBC(all[3]);
  ParticleSystem *again = New(0, false, 0x2800);
  ASSERT_NE(again, nullptr);
  // A new system takes a free slot from the registry, and with the other 15 in use that can only
  // be slot 3.
  EXPECT_EQ(again->slot, 3) << "the freed slot";
  EXPECT_EQ(sub_02015460(), 16u);
  EXPECT_EQ(sub_0201543C(), 16u);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(ParticleSystems, AnArenaTooSmallForThePoolsGivesNoSystem) {
  // Doubling 0x100 gives an arena of just 0x200 bytes. The failure comes after a slot was picked,
  // so the slot has to be released again.
  EXPECT_EQ(New(0, false, 0x100), nullptr);
  EXPECT_GT(etest::gAsserts, 0u);
  EXPECT_EQ(sub_02015420(), 0u) << "the slot is free again";
}

TEST_F(ParticleSystems, KeyModeGivesBackEveryBlockOfTheUpload) {
  // Mode 0 comes last because its blocks stay taken after the destroy.
  for (u8 mode : {10, 0}) {
    ParticleSystem *s = New(mode);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->manager->resCount, 2);
    EXPECT_NE(s->textureKeys[0], 0u);
    EXPECT_EQ(s->textureKeys[1], 0u) << "the shared texture takes no block";
    EXPECT_NE(s->paletteKeys[1], 0u);
    EXPECT_EQ(s->manager->textures[1].texAddr, s->manager->textures[0].texAddr);
    const u32 texKey = s->textureKeys[0];
    // The work block is fetched before the destroy, while the system can still be asked for it.
    // The destroy doesn't free it, so the test does.
    void *block = sub_020154D0(s);
    sub_02014EBC(s);
    Heap_Free(block);
    blocks_.clear();
    // With the keys given back the same block is taken again.
    const GfdTexKey next = QVS_GfdAllocTexVram(64, FALSE, 0);
    // The low 16 bits of a key give the block's address in units of 8 bytes, so equal low halves
    // mean the same place in VRAM.
    if (mode == 10)
      EXPECT_EQ(next & 0xFFFF, texKey & 0xFFFF) << "freed at the destroy";
    else
      EXPECT_NE(next & 0xFFFF, texKey & 0xFFFF) << "mode 0 keeps its blocks";
    QVS_GfdFreeLnkTexVram(next);
  }
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(ParticleSystems, ASecondLoadAndStrayKeysAssertAndChangeNothing) {
  ParticleSystem *s = New(10);
  ASSERT_NE(s, nullptr);
  void *file = s->resourceData;
  void *second = FileBlock();
  sub_0201526C(s, second, 10, TRUE);
  EXPECT_EQ(s->resourceData, file);
  EXPECT_EQ(etest::gAsserts, 1u);
  // A refused load doesn't take the file over, so the caller still has to free it.
  Heap_Free(second);
  sub_02015354(0x1234);
  EXPECT_EQ(etest::gAsserts, 2u) << "a key outside an upload";
  for (u32 k : s->textureKeys) EXPECT_NE(k, 0x1234u);
}

SPLEmitter *gSeenEmitter;
void *gSeenArgument;
// The callback is handed just the emitter. Its argument has to be asked for, and that works only
// while the create call is running.
void SeeArgument(SPLEmitter *e) {
  gSeenEmitter = e;
  gSeenArgument = sub_02015504();
}

TEST_F(ParticleSystems, EmittersTheCallbacksArgumentAndSharedBehaviours) {
  ParticleSystem *s = New(10);
  ASSERT_NE(s, nullptr);
  int token = 0;
  SPLEmitter *e = sub_02015494(s, 1, SeeArgument, &token);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(gSeenEmitter, e);
  EXPECT_EQ(gSeenArgument, &token);
  EXPECT_EQ(sub_02015504(), nullptr) << "only during the create";
  EXPECT_EQ(s->lastEmitter, e);
  const VEC_Vec o{0, 0, 0};
  SPLEmitter *other = sub_02015484(s, 1, &o);
  SPLEmitter *gravity = sub_02015484(s, 0, &o);
  // The file holds two resources, so index 2 gives null and adds no emitter: the count below stays
  // 3.
  EXPECT_EQ(sub_02015484(s, 2, &o), nullptr) << "no third resource";
  EXPECT_EQ(sub_020154B0(s), 3u);

  const VEC_Vec target{0x1000, -0x2000, 0x3000};
  // Behaviour data belongs to the resource, not to the emitter. Both emitters come from resource
  // 1, so a target set through one is read back through the other.
  sub_02015708(e, &target);
  VEC_Vec seen{};
  sub_02015720(other, &seen);
  EXPECT_EQ(seen.x, target.x);
  EXPECT_EQ(seen.y, target.y);
  EXPECT_EQ(seen.z, target.z);
  VEC_Vec none{1, 2, 3};
  // A getter for a behaviour the resource lacks clears the output, so the 1, 2, 3 put there don't
  // survive.
  sub_02015640(e, &none);
  EXPECT_EQ(none.x | none.y | none.z, 0) << "no magnet: zero";
  sub_02015628(e, &target);  // nothing to set
  const u8 *g = (const u8 *)sub_02015550(gravity, 0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ((const u8 *)sub_02015550(gravity, 1), g + 8) << "the random block follows gravity";
  for (u32 kind : {6u, 7u, 0xFFu}) EXPECT_EQ(sub_02015550(gravity, kind), nullptr) << kind;

  for (int i = 0; i < 30; i++) sub_02015414(s);
  EXPECT_GT(e->particles.count + gravity->particles.count, 0u);
  sub_020154C4(s, other);
  EXPECT_EQ(sub_020154B0(s), 2u);
  sub_020154B8(s);
  EXPECT_EQ(sub_020154B0(s), 0u);
  // Every particle is back in the inactive pool once the emitters are gone; a smaller count would
  // mean that deleting an emitter lost some.
  EXPECT_EQ(s->manager->inactiveParticles.count, (u32)PARTICLE_SYSTEM_PARTICLES);
}

} // namespace e_particle_system_test
