// Fuzz entry of the radar transfer's reader: the input is the card's
// 152-byte radar area, then the main save's seed and received-catch bits
// (the rest zero); the area is judged and unscrambled, its words turned
// into entries, and every query of the entries runs over them.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/somnar_world.h"
#include "m2/tirvel.h"

using namespace QZ_NS;

namespace {

struct TirvelFuzzInput {
  SomnarRadarRecord area;
  u32 seed;
  u32 received;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);
  TirvelFuzzInput in;
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, size < sizeof in ? size : sizeof in);

  static TirvelData d;
  std::memset(&d, 0, sizeof d);
  d.received = in.received;
  u32 words[TIRVEL_WORDS];
  d.status = RavelleSaveData_Load(&in.area, in.seed, words);
  // No creature data here: a species check that stops the game ends the run.
  if (d.status == TIRVEL_AREA_NEW && words[31] == 0)
    m2fuzz::UntilStopped([&] { TirvelData_ReadEntries(&d, words, 0); });
  if (d.count > TIRVEL_ENTRIES) __builtin_trap();
  TirvelData_GetState(&d);
  TirvelData_HasLegend(&d);
  for (u32 i = 0; i <= TIRVEL_ENTRIES; i++) {
    u32 kind = 0, number = 0, item = 0;
    u8 quantity = 0;
    TirvelData_GetEntry(&d, i, &kind, &number);
    TirvelData_GetItem(&d, i, &item, &quantity);
    TirvelData_FindLegend(&d, i);
    TirvelData_GetItemNumber(&d, i);
  }
  TirvelData_CountVoskel(&d);
  TirvelData_CountItems(&d);
  return 0;
}
