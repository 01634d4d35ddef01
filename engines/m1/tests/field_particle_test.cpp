// The field's particle holder on the kit's continued game: made with the
// map on heap 80, a system made and deleted on it while the 3D pass runs,
// and gone after the unload.
#include "m1_field_run.h"
#include "m1/field_exp_obj.h"
#include "m1/field_particle.h"
#include "m1/fieldmap.h"
#include "m1/fieldmap_proc.h"
#include "m1/g3d_camera.h"
#include "m1/game_system.h"

using namespace QZ_NS;

namespace m1_field_particle_test {

class FieldParticleRun : public m1test::FieldRunTest {};

TEST_F(FieldParticleRun, TheHolderIsFinishedWithoutASystemAndItsSystemSeesFrom1To900) {
  FieldParticle *holder = nullptr;
  bool made = false;
  ASSERT_TRUE(ContinueIntoTheField(
      [&](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        ASSERT_NE(Field_GetExpObjSystem(field), nullptr) << "the gimmicks' scenes are made with the map too";
        EXPECT_NE(Field_GetExpObjSystem(field)->mgr, nullptr);
        holder = field->particles;
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->heapId, (HeapID)FIELD_PARTICLE_HEAP);
        EXPECT_TRUE(FieldParticle_IsFinished(holder)) << "before any system";
        ParticleSys *system = FieldParticle_CreateSystem(holder);
        ASSERT_NE(system, nullptr);
        const QJL_G3DProjection &seen = Particle_GetCamera(system)->projection;
        EXPECT_EQ(seen.nearClip, 4096);
        EXPECT_EQ(seen.farClip, 3686400);
        EXPECT_TRUE(FieldParticle_IsFinished(holder)) << "no emitter yet";
        made = true;
      },
      8));
  ASSERT_TRUE(made);
  // The field drew and advanced the system for eight frames; now it goes.
  FieldParticle_DeleteSystem(holder);
  EXPECT_EQ(holder->system, nullptr);
  EXPECT_TRUE(FieldParticle_IsFinished(holder));
  FieldParticle_DeleteSystem(holder);
  EXPECT_EQ(Particle_GetSystemCount(), 0u) << "a second delete does nothing";
  EXPECT_TRUE(FieldParticle_IsFinished(nullptr));
}

}  // namespace m1_field_particle_test
