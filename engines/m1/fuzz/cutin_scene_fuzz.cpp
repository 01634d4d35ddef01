// Fuzz entry of the cut-ins' scene setups (archive 117): the input is the
// setup of every type asked; the scene description it makes must stay
// inside the manager's eight resources and name only its own resources.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m1_fuzz.h"
#include "m1/field_3d_cutin.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x1000) return 0;
  romfix::Bytes member;
  if (size) member.assign(data, data + size);
  if (!m1fuzz::InputAsOnlyArchive(FLD3DCI_SCENE_ARC, {member, member})) return 0;
  const bool done = m1fuzz::UntilStopped([&] {
    for (u32 type : {0u, 1u, 2u}) {
      Fld3DCiSceneSetup setup;
      Fld3DCi_LoadG3DSceneSetup(&setup, type, 0);
      const QJL_G3DScene &scene = setup.scene;
      if (scene.resCount > FLD3DCI_RES_SLOTS || scene.actorCount > FLD3DCI_ACTORS) std::abort();
      for (u16 a = 0; a < scene.actorCount; a++) {
        const QJL_G3DSceneActor &actor = scene.actors[a];
        if (actor.mdlResIdx >= scene.resCount || actor.anmCount > FLD3DCI_ANIMS_LISTED) std::abort();
        for (u16 k = 0; k < actor.anmCount; k++)
          if (actor.anms[k].resIdx >= scene.resCount) std::abort();
      }
      Fld3DCi_FreeG3D(nullptr, &setup);
    }
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "cutin_scene_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
