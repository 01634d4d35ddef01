// Block 40, the trainer house's team sets. A set holds data while its first
// creature's species bits are not 0.
#include "e/trainer_house.h"

#include <cstring>

#include "e/save_blocks.h"
#include "e/save_data.h"

namespace QZ_NS {

namespace {
enum : u32 { BLOCK_TRAINER_HOUSE = 40, SPECIES_BITS = 0x7FF, NAME_LENGTH = 8 };
enum : u16 { NAME_END = 0xFFFF };
} // namespace

u32 Save_TrainerHouse_sizeof(void) { return TRAINER_HOUSE_SIZE; }

void Save_TrainerHouse_Init(void *block) {
  TrainerHouseSet *sets = static_cast<TrainerHouseSet *>(block);
  for (u32 i = 0; i < TRAINER_HOUSE_SETS; i++) TrainerHouseSet_SetZero(&sets[i]);
}

TrainerHouseSet *Save_TrainerHouse_Get(SaveData *save) {
  return static_cast<TrainerHouseSet *>(SaveArray_Get(save, BLOCK_TRAINER_HOUSE));
}

void TrainerHouseSet_SetZero(TrainerHouseSet *set) {
  TrainerHouseTrainer_SetZero(&set->trainer);
  for (TrainerHouseVren &v : set->vrens) TrainerHouseVren_SetZero(&v);
}

void TrainerHouseTrainer_SetZero(TrainerHouseTrainer *trainer) {
  std::memset(trainer, 0, sizeof *trainer);
  std::memset(trainer->name, 0xFF, sizeof trainer->name);
}

void TrainerHouseVren_SetZero(TrainerHouseVren *vren) {
  std::memset(vren, 0, sizeof *vren);
  std::memset(vren->nickname, 0xFF, sizeof vren->nickname);
}

BOOL TrainerHouseSet_CheckHasData(const TrainerHouseSet *set) { return (set->vrens[0].speciesAndForm & SPECIES_BITS) != 0; }

// Names compare up to their end; one without an end compares all eight.
BOOL TrainerHouseTrainer_Compare(const TrainerHouseTrainer *a, const TrainerHouseTrainer *b) {
  if (a->id != b->id || a->version != b->version || a->language != b->language || a->gender != b->gender) return FALSE;
  for (u32 i = 0; i < NAME_LENGTH; i++) {
    if (a->name[i] != b->name[i]) return FALSE;
    if (a->name[i] == NAME_END) break;
  }
  return TRUE;
}

} // namespace QZ_NS
