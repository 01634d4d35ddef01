// The opening's city: one frame of the middle set (six models under fog),
// its camera moved and the set drawn, the lists handed to the 3D engine.
// The engine starts as the game does and plays its opening until the
// timeline reaches the set; it runs in a process of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "card/card.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"
#include "hw/sim_hw.h"

#include "f/main.h"
#include "f/title.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace f_title_bench {

OpeningScene2 *gCity = nullptr;
s32 gCityFrame = 0;

}  // namespace f_title_bench

extern "C" void __real__ZN3kov30OpeningScene2_UpdateCityCameraEPNS_13OpeningScene2Ei(OpeningScene2 *, s32);
extern "C" void __wrap__ZN3kov30OpeningScene2_UpdateCityCameraEPNS_13OpeningScene2Ei(OpeningScene2 *s, s32 f) {
  f_title_bench::gCity = s;
  f_title_bench::gCityFrame = f;
  __real__ZN3kov30OpeningScene2_UpdateCityCameraEPNS_13OpeningScene2Ei(s, f);
}

namespace f_title_bench {

// A frame of the middle set's pan, well after it has loaded.
constexpr s32 kMiddleSetFrame = 1300;

OpeningScene2 *CityAtMiddleSet() {
  static bool started = false;
  if (!started) {
    started = true;
    ftest::BenchInKitFolder();
    CARD_Enable(TRUE);
    // No key held, the lid open: the opening plays on.
    SIM_Write<u16>(s_ioreg9, SIM_REG_KEYINPUT, 0x03FF);
    SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
    VantorStartUp();
    for (u32 pass = 0; pass < 3000 && !(gCity && gCityFrame >= kMiddleSetFrame); pass++) MainLoopPass();
  }
  if (!gCity || gCityFrame < kMiddleSetFrame || !gCity->cityLoaded || gCity->cityLoading) return nullptr;
  return gCity;
}

void BM_OpeningCityFrame(benchmark::State &state) {
  OpeningScene2 *city = CityAtMiddleSet();
  if (!city) {
    state.SkipWithError("the opening never reached the city's middle set");
    return;
  }
  state.counters["models"] = city->cityModelCount;
  for (auto _ : state) {
    OpeningScene2_UpdateCityCamera(city, kMiddleSetFrame);
    OpeningScene2_DrawCity(city);
    QVS_G3dGeFlushBuffer();
    PORT_QvsG3Flush();
  }
}
BENCHMARK(BM_OpeningCityFrame);

}  // namespace f_title_bench
