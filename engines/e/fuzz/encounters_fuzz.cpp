// Fuzz entry of the wild encounter tables: the input is a map's 196-byte
// table (padded with zeros) followed by the lead's ability, an egg byte,
// the repel's level (0 none), the ruins-puzzle flags and a seed. Land slots
// of every time of day, the water, rock and rod slots and a tree's slots
// read from the same bytes go through the slot, level and ability rules
// for 16 seeds each: every creature made has a species 1-493 and a level
// 1-100, every refusal adds nothing, and the heap gets every block back.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fs/fs_file.h"

#include "e/battle_setup.h"
#include "e/battle_setup_make.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskzuv.h"
#include "e/wild_encounter.h"
#include "e_fuzz.h"
#include "e_fuzz_save.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, HEAP_WILD = 4, HEAP_BATTLE = 11, CONTROL = 8, SEEDS = 16 };

void Stop(const char *what) { efuzz::Stop("encounters_fuzz", what); }

// The set-up's wild creatures must be ones a battle can hold.
void CheckParty(BattleSetup *setup, BOOL made) {
  const u32 count = Party_GetCount(setup->party[1]);
  if (!made && count != 0) Stop("a refused encounter added a creature");
  for (u32 i = 0; i < count; i++) {
    Vren *v = Party_GetVrenByIndex(setup->party[1], i);
    const u32 species = GetVrenData(v, BOX_VREN_SPECIES, nullptr), level = GetVrenData(v, VREN_LEVEL, nullptr);
    if (species < 1 || species > 493) Stop("a wild creature of no species");
    if (level < 1 || level > 100) Stop("a wild creature past the levels");
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("encounters_fuzz", "qz_e_encounters_fuzz", 37, 0x200000);
  efuzz::StartCreatureData("encounters_fuzz");
  FS_PortCloseAll();
  std::vector<u8> bytes(data, data + size);
  bytes.resize((size_t)ENC_TABLE_SIZE + CONTROL, 0);
  const u8 *table = bytes.data(), *control = bytes.data() + ENC_TABLE_SIZE;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  if (!Heap_Create(HEAP, HEAP_WILD, 0x8000) || !Heap_Create(HEAP, HEAP_BATTLE, 0x40000)) Stop("no heaps");
  const u32 wildFree = HeapExp_FndGetTotalFreeSize(HEAP_WILD), battleFree = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
  auto *index = static_cast<Voskzuv *>(Heap_Alloc(HEAP, sizeof(Voskzuv)));
  std::memset(index, 0, sizeof(Voskzuv));
  Vren *lead = AllocVrenZeroed(HEAP_BATTLE);
  CreateVren(lead, 1, 30, 0, FALSE, 0, 0, 0);
  EncounterGenState state = {};
  state.leadAbility = control[0];
  state.leadIsEgg = control[1] & 1;
  state.repel = control[2] != 0;
  state.repelLevel = control[2];
  for (u32 i = 0; i < 4; i++) state.puzzleFlags[i] = control[3] >> i & 1;
  state.specialChamber = control[3] >> 4 & 1;
  state.sweetScent = control[3] >> 5 & 1;
  state.index = index;
  const u32 seed = control[4] | control[5] << 8 | control[6] << 16 | (u32)control[7] << 24;

  EncounterSlot slots[ENC_LAND_SLOTS];
  for (u32 kind = ENC_KIND_LAND; kind <= ENC_KIND_HEADBUTT + 1; kind++) {
    for (u32 rod = ROD_OLD; rod <= (kind == ENC_KIND_FISH ? (u32)ROD_SUPER : (u32)ROD_OLD); rod++) {
      switch (kind) {
      case ENC_KIND_LAND: EncSlotArray_Init_Land(table, slots); break;
      case ENC_KIND_SURF: EncSlotArray_Copy_Water(table, 100, ENC_WATER_SLOTS, slots); break;
      case ENC_KIND_FISH:
        EncSlotArray_Copy_Water(table, 128 + 20 * rod, ENC_WATER_SLOTS, slots);
        EncSlotArray_Update_NightFishing(table, rod, slots);
        break;
      case ENC_KIND_ROCK_SMASH: EncSlotArray_Copy_Water(table, 120, ENC_ROCK_SLOTS, slots); break;
      default: EncSlotArray_Copy_Water(table, 164, ENC_HEADBUTT_SLOTS, slots); break;
      }
      for (u32 s = 0; s < SEEDS; s++) {
        SetLCRNGSeed(seed + s);
        BattleSetup *setup = BattleSetup_New(HEAP_BATTLE, BATTLE_TYPE_WILD);
        const BOOL made = FieldSystem_GenerateRegularEncounter(nullptr, lead, rod, &state, slots, kind, 1, setup);
        CheckParty(setup, made);
        BattleSetup_Delete(setup);
      }
    }
  }
  Heap_Free(lead);
  Heap_Free(index);
  if (HeapExp_FndGetTotalFreeSize(HEAP_WILD) != wildFree || HeapExp_FndGetTotalFreeSize(HEAP_BATTLE) != battleFree)
    Stop("an encounter kept a block");
  Heap_Destroy(HEAP_BATTLE);
  Heap_Destroy(HEAP_WILD);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) Stop("a block was kept");
  return 0;
}
