// Opponent trainers: their records (archive 55), parties (archive 56) built
// with a seeded personality per creature, and their messages (archive 131's
// start offsets into archive 57's entries, texts in bank 728).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSetup;
struct SaveData;
struct String;
struct Vren;

enum : u32 {
  TRAINER_ARCHIVE = 55,
  TRAINER_PARTY_ARCHIVE = 56,
  TRAINER_MESSAGE_ARCHIVE = 57,
  TRAINER_MESSAGE_OFFSETS_ARCHIVE = 131,
  TRAINER_NAMES_BANK = 729,
  TRAINER_MESSAGES_BANK = 728,
  TRAINER_RECORD_SIZE = 20,
  TRAINER_PARTY_BUFFER = 108,
  TRAINER_NAME_CODES = 8,
  TRAINER_CLASSES = 128,
  TRAINER_CLASS_RIVAL = 23,
};

enum : u32 {
  TRATTR_PARTY_FORMAT = 0,
  TRATTR_CLASS = 1,
  TRATTR_PARAM2 = 2,
  TRATTR_PARTY_SIZE = 3,
  TRATTR_ITEM1 = 4,
  TRATTR_AI_FLAGS = 8,
  TRATTR_BATTLE_TYPE = 9,
};

struct TrainerData {
  u8 partyFormat;
  u8 trainerClass;
  u8 param2;
  u8 partySize;
  u16 items[4];
  u32 aiFlags;
  u32 battleType;
};
static_assert(sizeof(TrainerData) == TRAINER_RECORD_SIZE);

void TrainerData_ReadTrData(u32 trainer, TrainerData *dest);
// Reads at most the 108 bytes of the largest party, zeros past the member.
void TrainerData_ReadTrVosk(u32 trainer, void *dest);
u32 TrainerData_GetAttr(u32 trainer, u32 attribute);
u32 TrainerClass_GetGenderOrTrainerCount(u32 trainerClass);
void EnemyTrainerSet_Init(BattleSetup *setup, SaveData *save, u32 heapId);
void CreateNPCTrainerParty(BattleSetup *setup, u32 opponent, u32 heapId);
void TrVren_OverridePidGender(u32 species, u32 form, u32 override, u8 *bias);
void TrVren_FrustrationCheckAndSetFriendship(Vren *vren);
BOOL TrainerMessageWithIdPairExists(u32 trainer, u32 kind, u32 heapId);
void GetTrainerMessageByIdPair(u32 trainer, u32 kind, String *dest, u32 heapId);

} // namespace QZ_NS
