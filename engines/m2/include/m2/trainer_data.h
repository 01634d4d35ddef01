// Trainer data: a trainer's record, its party built from compact entries,
// its lines, and the trainer classes' sprites, music, pedestals and
// backgrounds.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct VoskParty;
struct PartyVsk;
struct QJL_StrBuf;

enum : u32 {
  TRAINER_DATA_SIZE = 20,
  TRAINER_PARTY_BUFFER = 108,
  TRAINER_ID_FACILITY = 1280,
  // Classes run from 0 to 235, which fits the u8 trainerClass of the record.
  TRAINER_CLASS_COUNT = 236,
  TRAINER_CLASS_RIVAL = 145,
  TRAINER_NAME_CHARS = 16,
};

// The fields fill 20 bytes without padding: items at 4, aiFlags at 12, prizeItem at 18. Reordering
// them would misread the stored record even if the size still matched.
struct TrainerData {
  u8 format;
  u8 trainerClass;
  u8 battleType;
  u8 partyCount;
  u16 items[4];
  u32 aiFlags;
  u8 fieldAction;
  u8 prizeFactor;
  u16 prizeItem;
};
static_assert(sizeof(TrainerData) == TRAINER_DATA_SIZE, "the trainer data record");

// The trainer of a battle: filled by the trainer loader.
struct TrainerBattleSetup {
  u32 trainerId;
  u32 trainerClass;
  u32 aiFlags;
  u16 items[4];
  // A pointer, so a plain copy of the setup shares one name buffer with the original.
  QJL_StrBuf *name;
  u8 sentences[2][8];
};

u32 TrainerData_GetParam(u32 trainer, u32 parameter);
void TrainerData_ReadTrainerData(u32 trainer, TrainerData *out);
// Takes no size, so give it TRAINER_PARTY_BUFFER bytes rather than the size of one trainer's
// party.
void TrainerData_ReadParty(u32 trainer, void *out);
BOOL TrainerUtil_IsIDBattleInst(u32 trainer);
// Fills a setup the caller already holds, such as one from TrainerBattleSetup_Create.
void TrainerUtil_LoadTrainer(GameData *data, u32 trainer, TrainerBattleSetup *out, HeapID heap);
void TrainerUtil_LoadParty(u32 trainer, VoskParty *party, HeapID heap);
u32 TrainerUtil_CalcBasePID(u32 species, u32 form, u32 genderAbility, u32 base, HeapID heap);
void TrainerUtil_SetupVsk(u32 trainer, PartyVsk *creature, u32 form, u32 genderAbility);
// Takes the same trainer and type as TrainerMsg_Load, so a caller can ask before loading a line.
BOOL TrainerMsg_CheckExists(u32 trainer, u32 type, HeapID heap);
void TrainerMsg_Load(u32 trainer, u32 type, QJL_StrBuf *buffer, HeapID heap);
u8 TrainerClass_GetSex(u32 trainerClass);
u8 GetTrSpriteBaseDatID(u32 trainerClass, u32 flags);
u16 GetTrainerClassEyeBGMID(u32 trainerClass);
u8 GetTrainerClassSpecialId(u32 trainerClass);
u8 GetTrainerClassBGMGroupId(u32 trainerClass);
u8 GetTrainerClassBattlePedestal(u32 trainerClass);
u32 CheckOverridenTrainerBattleBG(u32 trainerClass, u32 background);

TrainerBattleSetup *TrainerBattleSetup_Create(HeapID heap);
void TrainerBattleSetup_Free(TrainerBattleSetup *trainer);

} // namespace QZ_NS
