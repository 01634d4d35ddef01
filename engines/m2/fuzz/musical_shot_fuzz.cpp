// Fuzz entry of the musical photo record, as the recorder receives it from
// the online service: the input (cut or padded to 432 bytes) is turned into
// its four participant records, whose equip slots must stay within the body.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/mus_shot_photo.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  static u8 record[MUSICAL_SHOT_SIZE + 1];
  std::memset(record, 0, sizeof record);
  if (size) std::memcpy(record + 1, data, size < (size_t)MUSICAL_SHOT_SIZE ? size : (size_t)MUSICAL_SHOT_SIZE);
  const MusicalShotData *shot = (const MusicalShotData *)(record + 1);  // an unaligned place, as a response holds it
  for (u32 i = 0; i < MUSICAL_SHOT_VOSKS; i++) {
    MusicalVoskParam *v = MusShotPhoto_MakeVosk(shot, i, 0);
    for (const MusicalEquip &e : v->equips)
      if (e.prop != MUSICAL_NO_PROP && e.order >= MUSICAL_SHOT_PROPS) __builtin_trap();
    QJL_HeapFree(v);
  }
  return 0;
}
