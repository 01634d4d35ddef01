// Billboards: one frame's draw of a scene of 64 drawn actors on one
// material, each a quad of a handful of 3D commands.
#include <benchmark/benchmark.h>

#include "hw/g3sim.h"
#include "m1/billboard_scene.h"
#include "m1/g3d_camera.h"
#include "m1/heap.h"

#include "gx/g3.h"

namespace billboard_bench {
u64 gCommands;
}

extern "C" {
void __real_SIM_HandleG3Command(draw_msg *m);
// The linker's --wrap option sends calls of SIM_HandleG3Command here, and C linkage keeps both
// names unmangled so it can match them. The message must be passed on, or the simulator would not
// handle it.
void __wrap_SIM_HandleG3Command(draw_msg *m) {
  billboard_bench::gCommands++;
  __real_SIM_HandleG3Command(m);
}
}

namespace arc_bench {
void Prepare();  // the kit's tables, folder and heaps
}

namespace billboard_bench {

using namespace QZ_NS;

void SceneOf64Actors(benchmark::State &state) {
  arc_bench::Prepare();
  BlActSceneSetup setup{};
  setup.materialMax = 1;
  setup.actorMax = 64;
  setup.scale = {4096, 4096, 4096};
  setup.diffuse = setup.ambient = 0x7FFF;
  BlActScene *scene = BlActScene_Create(&setup, 0);
  const u16 m = BlActScene_AddMaterialExistTex(scene, 0x00100200, 0x00020040, 0, 0x22, 16, 16);
  for (u16 i = 0; i < 64; i++) {
    // Eight to a row, 0x2000 apart in x and z: actor 10 stands at x 0x4000, z 0x2000.
    const VEC_Vec at = {(i % 8) * 0x2000, 0, (i / 8) * 0x2000};
    const u16 a = BlActScene_AddNewActor(scene, m, 4096, 4096, &at, 31, 0, (u8)(i % 4));
    const u32 one = 1;
    const u16 frame = i % 4;
    // A new actor isn't drawn until shown; despite the call's name, 1 shows it.
    BlActScene_SetActorHidden(scene, a, &one);
    BlActScene_SetActorFace(scene, a, &frame);
  }
  QJL_G3DCamera camera{};
  camera.lookAt = {{0, 0x8000, 0x40000}, {0, 4096, 0}, {0, 0, 0}};
  // Zeroed after the setup, so the count divided by the iterations covers the draws alone.
  gCommands = 0;
  for (auto _ : state) BlActScene_Draw(scene, &camera, nullptr);
  // Items are actors, so the reported rate is actors per second, not frames.
  state.SetItemsProcessed(state.iterations() * 64);
  state.counters["commands_per_frame"] = (double)gCommands / (double)state.iterations();
  BlActScene_Delete(scene);
}
BENCHMARK(SceneOf64Actors);

} // namespace billboard_bench
