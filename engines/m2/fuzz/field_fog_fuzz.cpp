// Fuzz entry of the zone fog data: the input is member 0 of the fog
// archive, loaded by the fog controller (it is stored compressed) and its
// values taken, twice over as a second request replaces the first.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m2_fuzz.h"
#include "m2/field_fog.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::InputAsEveryArchive(data, size, ARC_FOG + 1)) std::abort();
  const bool done = m2fuzz::UntilStopped([] {
    FieldFogCtrl *c = FieldFogCtrl_Create(0);
    for (u32 member : {0u, 1u, 0u}) {
      FieldFogCtrl_RequestLoad(c, member, member, 1);
      FieldFogCtrl_Update(c, 0);
      if (FieldFogCtrl_CheckArc(c)) {
        FieldFogCtrl_GetFogParam0(c);
        FieldFogCtrl_GetFogParam1(c);
      }
    }
    FieldFogCtrl_Free(c);
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "field_fog_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
