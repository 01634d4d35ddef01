// Fuzz entry of a musical programme's data as the musical system holds
// them: the input's first byte is the stored total points / 4, its next
// three the packed choices a link parent would send, the rest the data. The
// programme is made, its three performers and a fourth from the choices put
// on stage and scored, and everything is freed again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "m1_fuzz.h"
#include "m1/musical_program.h"
#include "m1/std.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  initTableArea(0);
  QJL_RandomUpdateMT(1);
  const u32 total = size > 0 ? data[0] * 4u : 0;
  u32 packed = 0;
  for (size_t i = 1; i < 4 && i < size; i++) packed |= (u32)data[i] << (8 * (i - 1));
  std::vector<u8> bytes(size > 4 ? data + 4 : data, data + size);
  MusicalProgramData system{};
  system.data = bytes.empty() ? nullptr : bytes.data();
  system.dataSize = (u32)bytes.size();
  const u16 before = QJL_HeapGetAllocationCount(0);
  MusicalProgram *program = MusicalProgram_Create(0, &system, total);
  for (u8 npc : program->npcs)
    if (npc >= MUSICAL_NPC_ENTRIES) {
      std::fprintf(stderr, "musical_program_fuzz: a chosen performer past the six entries\n");
      std::abort();
    }
  MusicalStageParam *stage = MusicalStageParam_Create(0, nullptr);
  for (u32 p = 0; p < 3; p++) MusicalProgram_PutNpcOnStage(program, stage, p, p, 0);
  MusicalProgram_UnpackNpcs(program, packed);
  MusicalProgram_PutNpcOnStage(program, stage, 3, (total / 4) & 3, 0);
  (void)MusicalProgram_GetNpcTrainerClass(program, 2);
  (void)MusicalProgram_GetNpcNameMsg(program, 1);
  MusicalProgram_CalcPoints(0, program, stage);
  for (u32 k = 0; k < MUSICAL_KINDS + 1; k++) (void)MusicalProgram_GetPropPoints(program, k);
  MusicalStageParam_Free(stage);
  MusicalProgram_Free(program);
  if (QJL_HeapGetAllocationCount(0) != before) {
    std::fprintf(stderr, "musical_program_fuzz: the stage left blocks behind\n");
    std::abort();
  }
  return 0;
}
