// Fuzz entry of a received examination (extra block 5, from another
// machine): the input's first byte chooses whether its CRC is made right
// (bit 0), the rest is the examination, padded with zeros. A usable
// examination holds only creatures inside the gift bounds, is single or
// double by its id word, and marked taken is usable no more.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/battle_box.h"
#include "m1/btl_inst.h"
#include "m1/quirrow.h"
#include "m1/std.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  initTableArea(0);
  static u8 exam[QUIRROW_EXAM_SIZE];
  std::memset(exam, 0, sizeof exam);
  if (size > 1) std::memcpy(exam, data + 1, size - 1 < sizeof exam ? size - 1 : sizeof exam);
  if (size && (data[0] & 1)) {
    const u16 crc = getCRC16(exam, QUIRROW_EXAM_SIZE - 2);
    std::memcpy(exam + QUIRROW_EXAM_SIZE - 2, &crc, 2);
  }
  if (!Quirrow_IsExamUsable(exam)) return 0;
  const auto *trainers = (const BtlInstTrainer *)exam;
  for (u32 t = 0; t < QUIRROW_EXAM_TRAINERS; t++)
    for (const BtlInstVoskel &v : trainers[t].members)
      if ((v.speciesForm & 0x7FF) > 649 || v.item > 626) {
        std::fprintf(stderr, "quirrow_exam_fuzz: a usable examination holds a creature past the bounds\n");
        std::abort();
      }
  (void)BattleExamination_IsSingle(exam);
  (void)BattleExamination_GetTrainer(exam, data[0]);
  BattleExamination_SetUsed(exam);
  if (Quirrow_IsExamUsable(exam)) {
    std::fprintf(stderr, "quirrow_exam_fuzz: a taken examination is still usable\n");
    std::abort();
  }
  return 0;
}
