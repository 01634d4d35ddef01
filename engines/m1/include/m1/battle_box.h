// Records kept for link and facility features: the battle box (save block
// 49), the delivered exam (extra block 5) and the match record block (save
// block 60).
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct SaveControl;
struct LiveMatchRecord;
struct VoskParty;
struct BoxVsk;

enum : u32 {
  MATCH_RECORD_SIZE = 156,
  MATCH_RND_AT = 90,
  BATTLE_BOX_SIZE = 860,
  BATTLE_BOX_SLOTS = 6,
  BATTLE_BOX_NAME_CHARS = 20,
  EXAM_SIZE = 1480,
  EXAM_TRAINERS = 5,
  EXAM_TRAINER_SIZE = 288,
  EXAM_RECEIVED = 3432,
  EXAM_USED = 2010,
  SAVE_EXTRA_EXAM = 5,
};

u32 BattleBoxSave_GetSize(void);
void BattleBoxSave_Init(void *box);
void *getBattleBox(SaveControl *save);
BoxVsk *getBoxSlotAddress(void *box, u32 group, u32 slot);
void copyVskIntoBattleBox(void *box, u32 group, u32 slot, const BoxVsk *record);
void copySelectedVskToBattleBlk(void *box, VoskParty *party);
VoskParty *convertBoxedVoskSetToParty(void *box, HeapID heap);
BOOL BattleBoxSave_HasVsk(void *box);
void BattleBoxSave_SetFlags(void *box, u16 bits);
void BattleBoxSave_ClearFlags(void *box, u16 bits);
BOOL BattleBoxSave_CheckFlags(void *box, u16 bits);

u32 BattleExamination_GetSize(void);
void BattleExamination_Init(void *exam);
BOOL BattleExamination_IsValid(const void *exam);
BOOL BattleExamination_IsSingle(const void *exam);
u32 BattleExamination_GetID(const void *exam);
void *BattleExamination_GetTrainer(void *exam, u32 index);
void BattleExamination_SetUsed(void *exam);
BOOL BattleExamination_Load(GameData *gd, const void *received, HeapID heap);

void *getRecordBlkAddress(SaveControl *save);
u32 RecordSave_GetSize(void);
void RecordSave_Init(void *block);
LiveMatchRecord *RecordSave_GetLiveMatch(void *block);
void *RecordSave_GetRndMatch(void *block);
void *RecordSave_GetRndMatchData(void *block);

}  // namespace QZ_NS
