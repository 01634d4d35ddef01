// Fuzz entry of the field light's files: the input is the only member of
// archive 0, loaded as an area light and as a weather light; the clock runs
// over the day in jumps, a flash plays, and the light is flushed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m1_fuzz.h"
#include "m1/field_fog.h"
#include "m1/field_light.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m1fuzz::InputAsOnlyMember(data, size, 0x4000)) return 0;
  const bool done = m1fuzz::UntilStopped([] {
    for (u32 season = 0; season < 5; season++) {
      FieldFog *fog = FieldFog_Create(0);
      QJL_G3DLight lights{};
      FieldLight *light = FieldLight_Create(0, 0, season, fog, &lights, 0);
      FieldLight_LoadDataCore(light, 0, 0);
      for (u32 second = 0; second < 90000; second += 2917) {
        FieldLight_Update(light, second);
        FieldLight_Flush(light, second % 3 == 0);
      }
      FieldLight_StartFlash(light, 0x7FFF, 3, 2);
      for (int f = 0; f < 8; f++) FieldLight_Update(light, 86399);
      FieldLight_ChangeData(light, 0, 0, season);
      for (int f = 0; f < 8; f++) FieldLight_Update(light, 43200);
      FieldLight_Flush(light, TRUE);
      FieldLight_Free(light);
      FieldFog_Free(fog);
    }
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "light_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
