// Fuzz entry of the honey trees: the input's first 172 bytes are the save's
// honey tree records (the last slathered id, then 21 records), the rest is
// archive 106, the encounter members. For every tree's map the status and
// species are asked, the tree slathered and the battle's clearing run.
// Whatever the records and members hold, a status is 1 to 3, a slathered
// record stays in its ranges, and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "romfix/romfix.h"

#include "f/field_system.h"
#include "f/honey_tree.h"
#include "f/math_util.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/special_encounters.h"
#include "f_fuzz.h"
#include "f_save_setup.h"

using namespace QZ_NS;

namespace {

enum : u32 { HEAP_TEMP = 3, RECORDS = 172 };

void Stop(const char *what) {
  std::fprintf(stderr, "honeytree_fuzz: %s\n", what);
  std::abort();
}

SaveData *sSave;
FieldSystem sField;
Location sLocation;
u32 *sTreeMaps;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  ffuzz::StartSave("qz_f_honeytree_fuzz", 0x40000);
  if (!Heap_Create(HEAP_TEMP, HEAP_FIELD_MAP, 0x8000)) Stop("no heap 4");
  // Archive n is "v<n>"; the boxes' names (archive 26) as an empty archive.
  if (!ffuzz::NumberArchives()) Stop("no path table registered");
  if (!romfix::WriteFile("v26", romfix::Varc({}))) Stop("no archive 26");
  if (!romfix::WriteFile("save.bin", romfix::FSaveErased())) Stop("no save file");
  sSave = SaveData_Init();
  if (!sSave) Stop("no save object");
  u32 size = 0;
  sTreeMaps = (u32 *)PORT_AssetTestFind("KXEE", "honey_tree_sHoneyTreeMapHeaderIDs", &size);
  if (!sTreeMaps || size != HONEY_TREES * sizeof(u32)) Stop("no tree map table");
  u32 *tables = (u32 *)PORT_AssetTestFind("KXEE", "honey_tree_sEncounterTableIndexes_QKt", &size);
  if (!tables || size != 3 * sizeof(u32)) Stop("no encounter table indexes");
  // The kit's rows: one map a tree, encounter tables at their members.
  for (u32 t = 0; t < HONEY_TREES; t++) sTreeMaps[t] = fkit::KitHoneyTreeMap(t);
  for (u32 i = 0; i < 3; i++) tables[i] = fkit::kHoneyTreeTableMembers[i];
  sField.saveData = sSave;
  sField.location = &sLocation;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  HoneyTreeData *trees = SpecialEncounter_GetPlayerHoneyTreeStates(SaveData_GetSpecialEncounters(sSave));
  std::memset(trees, 0, sizeof *trees);
  if (size) std::memcpy(trees, data, size < (size_t)RECORDS ? size : (size_t)RECORDS);
  const romfix::Bytes archive = size > (size_t)RECORDS ? romfix::Bytes(data + RECORDS, data + size) : romfix::Bytes();
  if (!romfix::WriteFile("v106", archive)) return 0;
  LCRNG_SetSeed(size);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  volatile u32 sink = 0;
  for (u32 t = 0; t < HONEY_TREES; t++) {
    sLocation.mapId = (s32)sTreeMaps[t];
    if (GetTreeIDFromMapHeaderID((u32)sLocation.mapId) != t) continue;  // a map of two trees
    const u32 status = HoneyTree_GetTreeSlatherStatus(&sField);
    if (status < HONEY_TREE_NOT_SLATHERED || status > HONEY_TREE_PRESENT) Stop("a status past 1-3");
    sink = sink + HoneyTree_GetSpecies(&sField);
    HoneyTree_SlatherTree(&sField);
    const HoneyTree *r = SpecialEncounter_GetHoneyTree(t, trees);
    if (r->encounterGroup > 3 || r->encounterTable > 2 || r->encounterSlot > 5 || r->shakeCount > 3)
      Stop("a slathered record past its ranges");
    sink = sink + HoneyTree_GetSpecies(&sField);
    HoneyTree_Unslather(&sField);
    if (HoneyTree_GetTreeSlatherStatus(&sField) != HONEY_TREE_NOT_SLATHERED) Stop("a cleared tree still slathered");
  }
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != free) Stop("blocks left in heap 4");
  return 0;
}
