// Fuzz entry of the downloaded musical program: the input is the program as
// received, written over a fresh card's save through the write's steps (its
// archive opened, its packed name file unpacked and read) and read back.
#include <cstdint>

#include "m1_fuzz.h"
#include "m1_save_card.h"
#include "m1/musical_save.h"

using namespace QZ_NS;

namespace {
// The program's one copy past both main copies.
constexpr u32 kDistAt = 0x48000, kDistArea = 0x20000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::ScratchArchive();
  if (size > MUSICAL_DIST_BUFFER) size = MUSICAL_DIST_BUFFER;
  m1fuzz::Heaps(0x200000, 0x40000);
  SaveImageDesc &dist = save_blocks_sv_extra_blk_data[SAVE_EXTRA_MUSICAL_DIST];
  dist.copy1 = dist.copy2 = kDistAt;
  dist.area = kDistArea;
  dist.magic = m1kit::kGameSaveMagic;
  GameData *gd = m1fuzz::StartGameOnErasedCard();
  if (!gd) return 0;
  u32 sum = 0;
  MusicalDistWork *w = MusicalDist_StartWrite(gd, data, (u32)size, 0);
  for (int n = 0; n < 2000 && !MusicalDist_WriteStep(w); n++) {}
  sum += MusicalSave_HasDistProgram(getAddressOfMusicalDataInfo(GameData_GetSaveControl(gd)));
  w = MusicalDist_Load(gd, 0);
  sum += w->loaded + MusicalDist_GetDataSize(w) + (w->area ? MusicalDist_GetData(w)[0] : 0);
  MusicalDist_Free(w);
  GameData_Free(gd);
  SaveControl_Free();
  asm volatile("" : : "r"(sum));  // the reads stay
  return 0;
}
