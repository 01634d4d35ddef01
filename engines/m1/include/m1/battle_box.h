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
struct QJL_StrBuf;

enum : u32 {
  MATCH_RECORD_SIZE = 156,
  // The second part of the match record starts at byte 90, which leaves it 66 of the 156 bytes.
  MATCH_RND_AT = 90,
  BATTLE_BOX_SIZE = 860,
  BATTLE_BOX_SLOTS = 6,
  BATTLE_BOX_NAME_CHARS = 20,
  EXAM_SIZE = 1480,
  // Five trainers of 288 bytes take 1440 of the exam's 1480 bytes, leaving 40 for everything else,
  // so valid trainer indices are 0-4.
  EXAM_TRAINERS = 5,
  EXAM_TRAINER_SIZE = 288,
  EXAM_RECEIVED = 3432,
  EXAM_USED = 2010,
  SAVE_EXTRA_EXAM = 5,
  BEACON_INFO_TABLE_SIZE = 2824,
  BEACON_GREETING_CHARS = 9,
};

// The hub's beacon exchange working record; not saved.
struct BeaconStatus {
  // Kept as plain bytes and handed out as void *. Its size is a multiple of 8, so the pointer
  // after it needs no padding.
  u8 infoTable[BEACON_INFO_TABLE_SIZE];
  QJL_StrBuf *greeting;
  u16 greetingChanged;
  u8 logTop;
};

u32 BattleBoxSave_GetSize(void);
void BattleBoxSave_Init(void *box);
void *getBattleBox(SaveControl *save);
BoxVsk *getBoxSlotAddress(void *box, u32 group, u32 slot);
void copyVskIntoBattleBox(void *box, u32 group, u32 slot, const BoxVsk *record);
void copySelectedVskToBattleBlk(void *box, VoskParty *party);
VoskParty *convertBoxedVoskSetToParty(void *box, HeapID heap);
BOOL BattleBoxSave_HasVsk(void *box);
// The argument is a mask, not a bit number: to reach bit 3 pass 8, and several flags can go in one
// call.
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

BeaconStatus *BeaconStatus_Create(HeapID heap, HeapID messageHeap);
void BeaconStatus_Free(BeaconStatus *status);
void *BeaconStatus_GetInfoTable(BeaconStatus *status);
QJL_StrBuf *BeaconStatus_GetGreeting(BeaconStatus *status);
// This hands out the address of the field, so a caller can both read and reset the flag through
// it; the log top goes through a separate getter and setter instead.
u16 *BeaconStatus_GetGreetingChanged(BeaconStatus *status);
u8 BeaconStatus_GetLogTop(BeaconStatus *status);
void BeaconStatus_SetLogTop(BeaconStatus *status, u8 top);
BOOL BeaconStatus_IsLocked(BeaconStatus *status);
void BeaconStatus_DoNothing(BeaconStatus *status);

}  // namespace QZ_NS
