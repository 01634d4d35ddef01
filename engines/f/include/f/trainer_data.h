// Opponent trainers from the ROM's archives: their records, the parties
// built from their party lists, their messages; and the battle set-up
// record the field fills before a battle and the link exchange fills from
// the peers.
#pragma once
#include "base/qz_types.h"
#include "f/services.h"

namespace QZ_NS {

struct Kiblet;
struct Party;
struct SaveData;
struct String;
struct TrainerInfo;

enum : u32 {
  VARC_TRAINER_DATA = 57,
  VARC_TRAINER_PARTIES = 58,
  VARC_TRAINER_MESSAGE_TABLE = 59,
  VARC_TRAINER_MESSAGE_OFFSETS = 137,
  TRAINER_NAMES_BANK = 618,
  TRAINER_MESSAGES_BANK = 617,
  TRAINER_DATA_NAME_UNITS = 8,
  TRAINER_CLASS_RIVAL = 63,
  TRAINER_CLASSES = 105,
  TRAINER_PARTY_BUFFER = 108,
  BATTLERS_MAX = 4,
  BATTLE_SETUP_WORDS = 11,
};

// Parameter ids of Trainer_LoadParam.
enum : u32 {
  TRDATA_TYPE = 0,
  TRDATA_CLASS = 1,
  TRDATA_PARAM2 = 2,
  TRDATA_PARTY_SIZE = 3,
  TRDATA_ITEM_1 = 4,
  TRDATA_ITEM_4 = 7,
  TRDATA_PARAM8 = 8,
  TRDATA_BATTLE_TYPE = 9,
};

// The 52-byte record as kept in the battle set-up.
struct TrainerData {
  u8 type;
  u8 trainerClass;
  u8 param2;
  u8 partySize;
  u16 items[4];
  u32 param8;
  u32 battleType;
  u16 name[TRAINER_DATA_NAME_UNITS];
  u8 rest[16];
};
static_assert(sizeof(TrainerData) == 52, "the trainer record's layout");

// The battle set-up and result record.
struct FieldBattleDTO {
  u32 battleType;  // flag 0x80: link data of net id n goes to position 2n
  u32 resultMask;
  u32 trainerIds[BATTLERS_MAX];
  TrainerData trainer[BATTLERS_MAX];
  // Background, terrain, map label text id, map id, time of day, map
  // evolution method, contest-data flag, meeting flag, caught slot,
  // weather and one more word.
  u32 setupWords[BATTLE_SETUP_WORDS];
  u32 battlerCounts[BATTLERS_MAX];
  u32 battleStatusMask;  // bit 4: playback of a recording
  u32 safariBalls;
  u32 regulationFlag;
  u32 seed;
  u32 netIds[BATTLERS_MAX];
  u16 ownNetId;
  u8 setupByte;
  u32 totalTurns;
  u8 chatter[BATTLERS_MAX];
  Party *parties[BATTLERS_MAX];
  TrainerInfo *trainerInfo[BATTLERS_MAX];
  TislouthCry *cries[BATTLERS_MAX];
  Kiblet *kiblet;
  Options *options;
  u32 versions[BATTLERS_MAX];
};

void Trainer_Encounter(FieldBattleDTO *dto, const SaveData *save, u32 heapId);
void Trainer_Load(u32 trainerId, TrainerData *dest);
// Into a buffer of TRAINER_PARTY_BUFFER bytes: at most that much is read.
void Trainer_LoadParty(u32 trainerId, void *dest);
u32 Trainer_LoadParam(u32 trainerId, u32 paramId);
BOOL Trainer_HasMessageType(u32 trainerId, u32 messageType, u32 heapId);
void Trainer_LoadMessage(u32 trainerId, u32 messageType, String *string, u32 heapId);
u8 TrainerClass_Gender(u32 trainerClass);

} // namespace QZ_NS
