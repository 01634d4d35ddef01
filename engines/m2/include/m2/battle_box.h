// The battle box (a prepared line-up of six stored creatures), the battle
// examination delivered to the trial facility, and the match record block.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/vsk.h"

namespace QZ_NS {

struct SaveControl;
struct GameData;

enum : u32 {
  BATTLE_BOX_SLOTS = 6,
  BATTLE_BOX_NAME_CHARS = 20,
  // The two locks are separate bits of BattleBoxSave::lock. Both can be held at once, as 3, and
  // clearing one by its mask leaves the other.
  BATTLE_BOX_ONLINE_LOCK = 1,
  BATTLE_BOX_LIVE_LOCK = 2,
  SAVE_BLOCK_BATTLE_BOX = 49,
  SAVE_BLOCK_RECORD = 59,
  // Numbers an extra save image, not a main save block like the two above, so the two kinds of
  // number aren't interchangeable.
  SAVE_EXTRA_EXAMINATION = 5,
  EXAMINATION_SIZE = 1480,
  EXAMINATION_TRAINER_SIZE = 288,
  EXAMINATION_TRAINERS = 5,
  EXAMINATION_DELIVERED = 3432,
  EXAMINATION_USED = 2010,
  RECORD_SAVE_SIZE = 172,
  MATCH_TIMEOUT_SECONDS = 3600,
};

// The six creatures take 816 of the 860 bytes, 136 each; the name adds 40, the lock 2 and the
// unused tail 2.
struct BattleBoxSave {
  BoxVsk slots[BATTLE_BOX_SLOTS];
  u16 name[BATTLE_BOX_NAME_CHARS];
  u16 lock;
  u8 unused[2];
};
static_assert(sizeof(BattleBoxSave) == 860, "the battle box block");

struct BattleExamination {
  // Entries are 0 to 4 at a stride of 288 bytes, so the last starts at byte 1152 and the array
  // ends at 1440.
  u8 trainers[EXAMINATION_TRAINERS][EXAMINATION_TRAINER_SIZE];
  u8 unread[34];
  u16 state;
  u16 kind;
  // Sits in the last two bytes, at 1478, behind the 1440 bytes of trainers, the 34 unread ones,
  // state and kind. A field added after it would move the checksum away from the block's end.
  u16 crc;
};
static_assert(sizeof(BattleExamination) == EXAMINATION_SIZE, "the battle examination");

// Packing is needed for the stored size: seconds starts at byte 164, which isn't a multiple of 8.
// Normal alignment could push it to 168 and grow the block to 176. Access seconds through the
// struct, since a plain s64 pointer to it would be misaligned.
struct __attribute__((packed)) RecordSave {
  u8 liveMatch[90];
  u8 rndMatch[66];
  u8 macAddress[6];
  u8 inProgress;
  u8 resultPending;
  s64 seconds;
};
static_assert(sizeof(RecordSave) == RECORD_SAVE_SIZE, "the match record block");

u32 BattleBoxSave_GetSize(void);
void BattleBoxSave_Init(void *block);
BattleBoxSave *getBattleBox(SaveControl *save);
BoxVsk *getBoxSlotAddress(BattleBoxSave *box, u32 tray, u32 slot);
VoskParty *convertBoxedVoskSetToParty(BattleBoxSave *box, HeapID heap);
void copySelectedVskToBattleBlk(BattleBoxSave *box, VoskParty *party);
void copyVskIntoBattleBox(BattleBoxSave *box, u32 tray, u32 slot, const BoxVsk *creature);
BOOL BattleBoxSave_HasVsk(BattleBoxSave *box);
// bits is a mask of the BATTLE_BOX_ lock values, not a bit number. The stored lock has 16 bits, so
// higher bits of the argument have no place in it.
void BattleBoxSave_SetFlags(BattleBoxSave *box, u32 bits);
void BattleBoxSave_ClearFlags(BattleBoxSave *box, u32 bits);
BOOL BattleBoxSave_CheckFlags(BattleBoxSave *box, u32 bits);

u32 BattleExamination_GetSize(void);
void BattleExamination_Init(void *block);
BOOL BattleExamination_IsValid(const BattleExamination *exam);
BOOL BattleExamination_IsSingle(const BattleExamination *exam);
u32 BattleExamination_GetNumber(const BattleExamination *exam);
void *BattleExamination_GetTrainer(BattleExamination *exam, u32 n);
void BattleExamination_SetUsed(BattleExamination *exam);
void BattleExamination_Load(GameData *gd, const BattleExamination *exam, HeapID heap);

u32 RecordSave_GetSize(void);
void RecordSave_Init(void *block);
RecordSave *SaveControl_GetRecordSave(SaveControl *save);
RecordSave *getRecordBlkAddress(SaveControl *save);
// This and the two getters below return untyped pointers into differently sized areas, 90 bytes
// for the live match and 66 for the random one, so the compiler can't catch a mix-up.
void *RecordSave_GetLiveMatch(RecordSave *record);
void *RecordSave_GetRndMatchData(RecordSave *record);
void *RecordSave_GetRndMatch(RecordSave *record);
void RecordSave_SetMatchInProgress(RecordSave *record);
void RecordSave_UpdateMatchSeconds(RecordSave *record);
void RecordSave_ClearMatchInProgress(RecordSave *record);
BOOL RecordSave_IsMatchInProgress(const RecordSave *record);
BOOL RecordSave_IsMacAddressSame(const RecordSave *record);
BOOL RecordSave_IsMatchTimedOut(const RecordSave *record);
void RecordSave_SetMatchResultPending(RecordSave *record, u32 pending);
BOOL RecordSave_IsMatchResultPending(const RecordSave *record);

// Of neighbouring Parts: the live competition record and the random match data.
void LiveMatchData_Init(void *record);
void RndMatchData_Init(void *record);

} // namespace QZ_NS
