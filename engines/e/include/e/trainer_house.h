// Block 40, the trainer house: ten sets of another player's trainer and six
// creatures, to battle copies of their teams.
#pragma once
#include "base/qz_types.h"
#include "e/mail_msg.h"

namespace QZ_NS {

struct SaveData;
struct FieldSystem;

enum : u32 { TRAINER_HOUSE_SIZE = 3840, TRAINER_HOUSE_SETS = 10, TRAINER_HOUSE_VRENS = 6 };

struct TrainerHouseTrainer {
  u32 id;
  u8 avatar;
  u8 language;
  u8 version;
  u8 gender;
  u16 name[8];
  MailMsg sentences[3];
};
static_assert(sizeof(TrainerHouseTrainer) == 48);

struct TrainerHouseVren {
  u16 speciesAndForm;  // bits 0-10 the species, 11-15 the form
  u8 data[34];
  u16 nickname[10];
};
static_assert(sizeof(TrainerHouseVren) == 56);

struct TrainerHouseSet {
  TrainerHouseTrainer trainer;
  TrainerHouseVren vrens[TRAINER_HOUSE_VRENS];
};
static_assert(sizeof(TrainerHouseSet) == 384);

TrainerHouseSet *Save_TrainerHouse_Get(SaveData *save);
void TrainerHouseSet_SetZero(TrainerHouseSet *set);
void TrainerHouseTrainer_SetZero(TrainerHouseTrainer *trainer);
void TrainerHouseVren_SetZero(TrainerHouseVren *vren);
BOOL TrainerHouseSet_CheckHasData(const TrainerHouseSet *set);
BOOL TrainerHouseTrainer_Compare(const TrainerHouseTrainer *a, const TrainerHouseTrainer *b);
// The battle against set 0-9 of the block, or the built-in set for 10.
void TrainerHouse_StartBattle(FieldSystem *fs, s32 setIndex);

} // namespace QZ_NS
