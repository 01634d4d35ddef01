// Fuzz entry of the town map's description file: the input is the file,
// checked over event flags taken from its own bytes. Whatever it holds,
// the count keeps within the file and the record's 200 check bytes, no
// byte past the count is written, and nothing past the record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/town_map.h"
#include "f/town_map_context.h"
#include "f/vars_flags.h"
#include "romfix/romfix.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "townmap_fuzz: %s\n", what);
  std::abort();
}

struct Guarded {
  TownMapContext context;
  u8 after[64];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("townmap_fuzz");
  if (!romfix::WriteFile("desc.bin", romfix::Bytes(data, data + size))) return 0;
  VarsFlags vars;
  std::memset(&vars, 0, sizeof vars);
  for (size_t i = 0; i < sizeof vars.flags && i < size; i++) vars.flags[i] = data[size - 1 - i];
  Guarded g;
  std::memset(&g, 0, sizeof g);
  std::memset(g.after, 0x5A, sizeof g.after);
  TownMapContext_CheckDescriptions(&vars, &g.context, "desc.bin");
  const u32 count = g.context.descriptionCheckCount;
  if (count > TOWN_MAP_MAX_BLOCKS) Stop("a count past the check bytes");
  if (size < 4 ? count != 0 : count > (size - 4) / TOWN_MAP_DESCRIPTION_ENTRY) Stop("more entries than the file");
  for (u32 i = count; i < TOWN_MAP_MAX_BLOCKS; i++)
    if (g.context.descriptionChecks[i]) Stop("a byte past the count");
  for (u32 i = 0; i < count; i++)
    if ((g.context.descriptionChecks[i] & 0x22) != 0) Stop("a presence bit other than 1");
  for (u8 b : g.after)
    if (b != 0x5A) Stop("a byte past the record");
  return 0;
}
