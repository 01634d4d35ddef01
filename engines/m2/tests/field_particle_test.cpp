// The field's particle holder on the kit's zone: the system in the holder's
// work area with the field's camera distances, finished once its emitters
// are gone, deleting twice, and the holder freed without a leak.
#include <cstring>

#include "kit_field_fixture.h"
#include "romfix/splfix.h"

#include "m2/field_particle.h"
#include "m2/fieldmap.h"
#include "m2/g3d_camera.h"
#include "m2/heap.h"
#include "m2/particle.h"
#include "m2/spl.h"

namespace field_particle_test {

using namespace QZ_NS;

class FieldParticles : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    holder_ = field_->particles;
    ASSERT_NE(holder_, nullptr);
  }
  // A resource of one emitter that stops emitting after a few frames, on
  // the holder's heap as a read would leave it.
  void *Resource() {
    romfix::SplEmitterDef def;
    def.flags = SPL_FLAG_ONE_SHOT;  // ends after its life
    def.emitterLife = 3;
    def.particleLife = 2;
    const romfix::Bytes file = romfix::SplResource({def}, {});
    void *r = QJL_HeapAlloc((HeapID)holder_->heapId, (u32)file.size(), FALSE);
    std::memcpy(r, file.data(), file.size());
    return r;
  }
  FieldParticle *holder_ = nullptr;
};

TEST_F(FieldParticles, TheSystemLivesInTheWorkAreaWithTheFieldsCameraDistances) {
  EXPECT_EQ(holder_->heapId, (u32)FIELD_PARTICLE_HEAP);
  EXPECT_EQ(holder_->system, nullptr);
  EXPECT_TRUE(FieldParticle_IsFinished(holder_));  // no system yet
  Particle *system = FieldParticle_CreateSystem(holder_);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(holder_->system, system);
  EXPECT_EQ(Particle_GetWork(system), holder_->work);
  const QJL_G3DCamera *camera = Particle_GetCamera(system);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->projection.nearClip, 4096);
  EXPECT_EQ(camera->projection.farClip, 3686400);
  EXPECT_TRUE(FieldParticle_IsFinished(holder_));  // no emitter
  FieldParticle_DeleteSystem(holder_);
  EXPECT_EQ(holder_->system, nullptr);
  FieldParticle_DeleteSystem(holder_);  // none left: harmless
  EXPECT_EQ(Particle_GetSystemCount(), 0u);
}

TEST_F(FieldParticles, AnEmitterKeepsItUnfinishedUntilTheFieldsPassRetiresIt) {
  ASSERT_NE(FieldParticle_CreateSystem(holder_), nullptr);
  FieldParticle_SetResource(holder_, Resource(), 1, nullptr);
  const VEC_Vec at = {0, 0, 0};
  Particle_CreateEmitter(holder_->system, 0, &at);  // a one-shot gives no handle
  ASSERT_EQ(Particle_GetEmitterCount(holder_->system), 1u);
  EXPECT_FALSE(FieldParticle_IsFinished(holder_));
  int frames = 0;
  for (; frames < 60 && !FieldParticle_IsFinished(holder_); frames++) FieldParticle_DrawAndUpdateAll();
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 60);
}

TEST_F(FieldParticles, FreeingTheHolderGivesBackEverythingItAndItsSystemTook) {
  FieldParticle_Free(holder_);
  field_->particles = nullptr;
  const u32 empty = QJL_HeapGetFreeSize(FIELD_PARTICLE_HEAP);
  FieldParticle *holder = FieldParticle_Create(FIELD_PARTICLE_HEAP);
  ASSERT_NE(FieldParticle_CreateSystem(holder), nullptr);
  holder_ = holder;
  FieldParticle_SetResource(holder, Resource(), 1, nullptr);
  EXPECT_LT(QJL_HeapGetFreeSize(FIELD_PARTICLE_HEAP), empty);
  FieldParticle_Free(holder);  // the system and its resource with it
  EXPECT_EQ(QJL_HeapGetFreeSize(FIELD_PARTICLE_HEAP), empty);
  // A resource for a holder without a system is let go, not leaked.
  holder = FieldParticle_Create(FIELD_PARTICLE_HEAP);
  holder_ = holder;
  FieldParticle_SetResource(holder, Resource(), 1, nullptr);
  FieldParticle_Free(holder);
  EXPECT_EQ(QJL_HeapGetFreeSize(FIELD_PARTICLE_HEAP), empty);
}

} // namespace field_particle_test
