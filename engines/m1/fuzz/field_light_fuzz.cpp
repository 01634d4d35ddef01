// Fuzz entry of the field's light files: the input is a light file as the
// light archives hold it; its records are prepared as a load prepares them
// and chosen by time and season, and every choice is one of its records.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "m1/area_data.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const u32 count = (u32)(size / LIGHT_RECORD_SIZE);
  std::vector<FieldLightRecord> records(count);
  if (count) std::memcpy(records.data(), data, count * sizeof(FieldLightRecord));
  FieldLightStatus_NormalizeDirections(records.data(), count);
  u32 sum = 0;
  for (u32 season = 0; season < 5; season++)
    for (u32 seconds : {0u, 1800u, 43200u, 86399u, 90000u}) {
      u16 out[LIGHT_VALUES];
      FieldLightStatus_GetColors(records.data(), count, seconds, season, out);
      bool found = count == 0;
      for (u32 i = 0; i < count && !found; i++)
        found = std::memcmp(out, records[i].values0, 8) == 0 && std::memcmp(out + 4, records[i].values1, 8) == 0;
      if (!found) std::abort();
      sum += out[0];
    }
  return sum == 0xFFFFFFFF;
}
