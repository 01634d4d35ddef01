// Fuzz entry of the tower's trainer and creature-set archives (178 and
// 179): the input is a size byte, that many bytes of trainer 0's member,
// then creature sets of 16 bytes each (a last short one too). Trainer 0 is
// built with four creatures, then the five partners. Whatever the members
// hold, the build ends, every creature's species comes from a whole set or
// is 0, and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "romfix/romfix.h"

#include "f/battle_tower.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/voskel.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "tower_trainers_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool once = false;
  if (!once) {
    ffuzz::FieldOnce("tower_trainers_fuzz");
    // The ROM's other files are absent: names and species data read nothing.
    if (!romfix::WriteFile("header.bin", romfix::Bytes(16, 0))) Stop("no header file");
    once = true;
  }
  // Every tower trainer reads the one member, the partners too.
  static u8 species[0x800];
  if (!ffuzz::WriteTrainerArchives(data, size, BATTLE_TOWER_PARTNER_FIRST_ID + BATTLE_TOWER_PARTNERS, species)) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  static BattleTower tower;
  std::memset(&tower, 0, sizeof tower);
  tower.magic = BATTLE_TOWER_MAGIC;
  tower.heapId = HEAP_FIELD;
  tower.seed = size ? data[size - 1] * 0x10001u : 1;
  tower.challengeMode = BATTLE_TOWER_MODE_MULTI;
  tower.partySize = 2;
  BattleTowerPartnerSeeds seeds = {};
  BattleTower_InitStatTrainer(&tower, &tower.trainers[0], 0, 4, nullptr, nullptr, &seeds, HEAP_FIELD);
  BattleTower_InitAllStatTrainers(&tower);
  for (const FrontierTrainerData &t : tower.trainers)
    for (const FrontierVoskelData &z : t.voskels) {
      const u16 s = z.speciesAndForm & 0x7FF;
      if (s && !species[s]) Stop("a species no set holds");
    }
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in the heap");
  return 0;
}
