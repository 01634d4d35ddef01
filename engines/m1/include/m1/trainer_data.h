// Opponent trainers: their data records, parties built the same way each
// time, class tables and battle messages.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// Declares how an opponent trainer is looked up by number: the fixed 20-byte record, the party
// data stored apart from it, and the messages found by trainer and kind. The raw readers fill
// memory the caller supplies, while LoadParty works on a VoskParty and takes a heap.
struct QJL_StrBuf;
struct VoskParty;

enum : u32 {
  ARC_TRAINER_MSG_LIST = 90,
  ARC_TRAINER_MSG_OFFSETS = 91,
  ARC_TRAINER_DATA = 92,
  ARC_TRAINER_PARTY = 93,
  MSG_TRAINER_MESSAGES = 189,
  MSG_TRAINER_NAMES = 190,
  TRAINER_DATA_SIZE_BYTES = 20,
  TRAINER_PARTY_BYTES = 108,
  // Equal to TRAINER_PARTY_BYTES only by value: one counts classes, the other bytes, so change
  // them separately.
  TRAINER_CLASSES = 108,
  TRAINER_SPECIAL_CLASSES = 28,
};

struct TrainerData {
  u8 format;
  u8 trainerClass;
  u8 byte2;
  u8 partyCount;
  u16 items[4];
  u32 aiFlags;
  u8 byte16;
  u8 byte17;
  u16 value18;
};
static_assert(sizeof(TrainerData) == TRAINER_DATA_SIZE_BYTES, "the trainer record");

void TrainerData_ReadTrainerData(u32 trainer, TrainerData *dest);
void TrainerData_ReadPartyData(u32 trainer, void *dest);
u32 TrainerData_GetParam(u32 trainer, u32 parameter);
u32 TrainerClass_GetSex(u32 trainerClass);
u32 GetTrainerClassSpecialId(u32 trainerClass);
u32 GetTrainerClassBGMGroupId(u32 trainerClass);
u32 GetTrainerClassBattlePedestal(u32 trainerClass);
BOOL TrainerMsg_CheckExists(u32 trainer, u32 kind, HeapID heap);
void TrainerMsg_Load(u32 trainer, u32 kind, QJL_StrBuf *buffer, HeapID heap);
void TrainerUtil_LoadParty(u32 trainer, VoskParty *party, HeapID heap);

} // namespace QZ_NS
