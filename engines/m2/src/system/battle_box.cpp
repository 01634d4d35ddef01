// The battle box, the battle examination and the match record block.
#include "m2/battle_box.h"

#include <cstring>

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "os/os_system.h"

#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/random.h"
#include "m2/rtc_cache.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Works on three save blocks in place: a one-tray box of creatures with lock flags, a battle
// examination, and the record of a match in progress. The creatures are packed from slot 0, and
// the functions that ask whether the box is filled or turn it into a party depend on that packing.
// The examination carries a checksum that is tested before its state counts and rewritten when the
// state changes. The match record pairs a time stamp with the console's MAC address, so later
// calls can tell whether the match ran out of time or was begun on another console.
enum : u32 {
  BOX_NAME_MSG_FILE = 13,
  BOX_NAME_STRING = 6,
  BOX_NAME_HEAP = 1,
  EXAMINATION_CRC_BYTES = 1478,
  EXAMINATION_LOAD_BUFFER = 2048,
  EXAMINATION_DOUBLE = 0x8000,
};

// ---------------------------------------------------------------- battle box

u32 BattleBoxSave_GetSize(void) { return sizeof(BattleBoxSave); }

void BattleBoxSave_Init(void *block) {
  BattleBoxSave *box = (BattleBoxSave *)block;
  std::memset(box, 0, sizeof *box);
  // The memset has to come first, or it would wipe what QVL_VskInit writes into the slots.
  for (BoxVsk &c : box->slots) QVL_VskInit(&c);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, BOX_NAME_MSG_FILE, BOX_NAME_HEAP);
  QJL_MsgDataLoadRawStr(msg, BOX_NAME_STRING, box->name, BATTLE_BOX_NAME_CHARS);
  QJL_MsgDataFree(msg);
}

BattleBoxSave *getBattleBox(SaveControl *save) {
  return (BattleBoxSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_BATTLE_BOX);
}

// The box has one tray; slots past it name nothing.
BoxVsk *getBoxSlotAddress(BattleBoxSave *box, u32 tray, u32 slot) {
  if (tray != 0 || slot >= BATTLE_BOX_SLOTS) return nullptr;
  return &box->slots[slot];
}

static BOOL Occupied(BattleBoxSave *box, u32 slot) { return QVL_VskGetParam(&box->slots[slot], 169, nullptr) != 0; }

// Stops at the first empty slot, so a creature behind a gap would be left out. The caller owns the
// returned party.
VoskParty *convertBoxedVoskSetToParty(BattleBoxSave *box, HeapID heap) {
  VoskParty *party = VoskParty_Create(heap);
  VoskParty_InitCore(party, BATTLE_BOX_SLOTS);
  for (u32 s = 0; s < BATTLE_BOX_SLOTS && Occupied(box, s); s++) {
    PartyVsk *c = boxVskRegenToPartyVsk(&box->slots[s], (HeapID)(heap | HEAPID_TAIL));
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
  }
  return party;
}

// A bad tray or slot makes this do nothing, since getBoxSlotAddress then gives null.
void copyVskIntoBattleBox(BattleBoxSave *box, u32 tray, u32 slot, const BoxVsk *creature) {
  if (BoxVsk *to = getBoxSlotAddress(box, tray, slot)) std::memcpy(to, creature, sizeof(BoxVsk));
}

void copySelectedVskToBattleBlk(BattleBoxSave *box, VoskParty *party) {
  // Emptying every slot first means that a party smaller than the box leaves no creature of the
  // previous set behind it.
  for (BoxVsk &c : box->slots) QVL_VskInit(&c);
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 s = 0; s < n && s < BATTLE_BOX_SLOTS; s++)
    copyVskIntoBattleBox(box, 0, s, VoskParty_ToBoxVsk(VoskParty_GetVsk(party, s)));
}

// Slot 0 can stand for the whole box because copySelectedVskToBattleBlk fills from there without
// gaps.
BOOL BattleBoxSave_HasVsk(BattleBoxSave *box) { return Occupied(box, 0); }
void BattleBoxSave_SetFlags(BattleBoxSave *box, u32 bits) { box->lock = (u16)(box->lock | bits); }
void BattleBoxSave_ClearFlags(BattleBoxSave *box, u32 bits) { box->lock = (u16)(box->lock & ~bits); }
// True when at least one of the given bits is set, not just when all of them are.
BOOL BattleBoxSave_CheckFlags(BattleBoxSave *box, u32 bits) { return (box->lock & bits) != 0; }

// ---------------------------------------------------------------- battle examination

u32 BattleExamination_GetSize(void) { return EXAMINATION_SIZE; }
void BattleExamination_Init(void *block) { std::memset(block, 0, EXAMINATION_SIZE); }

static BOOL CrcMatches(const BattleExamination *exam) { return getCRC16(exam, EXAMINATION_CRC_BYTES) == exam->crc; }

BOOL BattleExamination_IsValid(const BattleExamination *exam) {
  return CrcMatches(exam) && exam->state == EXAMINATION_DELIVERED;
}
BOOL BattleExamination_IsSingle(const BattleExamination *exam) { return (exam->kind & EXAMINATION_DOUBLE) == 0; }
// The low seven bits are the number and bit 15 marks a double: a kind of 0x8005 is a double
// examination with number 5.
u32 BattleExamination_GetNumber(const BattleExamination *exam) { return exam->kind & 0x7F; }

// An index past the last trainer gives the start of the examination, so a null test does not
// detect it.
void *BattleExamination_GetTrainer(BattleExamination *exam, u32 n) {
  return n < EXAMINATION_TRAINERS ? exam->trainers[n] : (void *)exam;
}

void BattleExamination_SetUsed(BattleExamination *exam) {
  // A block that fails its checksum is left alone, because a fresh checksum would make damaged
  // data look sound.
  if (!CrcMatches(exam)) return;
  exam->state = EXAMINATION_USED;
  exam->crc = getCRC16(exam, EXAMINATION_CRC_BYTES);
}

// Blocks the caller until the extra image is written, or its write failed
// (a failed write would otherwise never report done).
void BattleExamination_Load(GameData *gd, const BattleExamination *exam, HeapID heap) {
  SaveControl *save = GameData_GetSaveControl(gd);
  void *buffer = QJL_HeapAlloc(heap, EXAMINATION_LOAD_BUFFER, TRUE);
  SaveControl_LoadExtraBlock(save, SAVE_EXTRA_EXAMINATION, heap, buffer, EXAMINATION_LOAD_BUFFER);
  // Copied after the load, over the loaded image, so the bytes past EXAMINATION_SIZE keep what the
  // load put there.
  std::memcpy(buffer, exam, EXAMINATION_SIZE);
  GameData_StartSaveBlock(gd, SAVE_EXTRA_EXAMINATION);
  for (;;) {
    const u32 r = GameData_UpdateSaveBlock(gd, SAVE_EXTRA_EXAMINATION);
    if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) break;
    PORT_WaitIrq(1, OS_IE_V_BLANK);
  }
  // The save system was handed this buffer, so its extra block is released before the buffer is
  // freed.
  freeIntermediateSaveExtraBlksAfterLoad2(save, SAVE_EXTRA_EXAMINATION);
  QJL_HeapFree(buffer);
}

// ---------------------------------------------------------------- match record

u32 RecordSave_GetSize(void) { return RECORD_SAVE_SIZE; }

void RecordSave_Init(void *block) {
  RecordSave *r = (RecordSave *)block;
  std::memset(r, 0, sizeof *r);
  LiveMatchData_Init(r->liveMatch);
  RndMatchData_Init(r->rndMatch);
  OS_GetMacAddress(r->macAddress);
}

RecordSave *SaveControl_GetRecordSave(SaveControl *save) {
  return (RecordSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_RECORD);
}
RecordSave *getRecordBlkAddress(SaveControl *save) { return SaveControl_GetRecordSave(save); }
void *RecordSave_GetLiveMatch(RecordSave *record) { return record->liveMatch; }
void *RecordSave_GetRndMatchData(RecordSave *record) { return record->rndMatch; }
void *RecordSave_GetRndMatch(RecordSave *record) { return record->rndMatch; }

// The clock less the owner's offset, so a changed console clock does not move it.
static s64 Now(void) { return RTC_ConvertSecondsCached() - OS_GetOwnerRtcOffset(); }

// Takes the MAC address again along with the time, so the record names the console that began this
// match.
void RecordSave_SetMatchInProgress(RecordSave *record) {
  OS_GetMacAddress(record->macAddress);
  record->inProgress = 1;
  RecordSave_UpdateMatchSeconds(record);
}
void RecordSave_UpdateMatchSeconds(RecordSave *record) { record->seconds = Now(); }
void RecordSave_ClearMatchInProgress(RecordSave *record) { record->inProgress = 0; }
BOOL RecordSave_IsMatchInProgress(const RecordSave *record) { return record->inProgress != 0; }

BOOL RecordSave_IsMacAddressSame(const RecordSave *record) {
  u8 mac[6];
  OS_GetMacAddress(mac);
  return std::memcmp(mac, record->macAddress, sizeof mac) == 0;
}

// False when no match is in progress, whatever the stamp says. Exactly MATCH_TIMEOUT_SECONDS is
// still in time; it takes more than that to time out.
BOOL RecordSave_IsMatchTimedOut(const RecordSave *record) {
  return record->inProgress && Now() - record->seconds > MATCH_TIMEOUT_SECONDS;
}
void RecordSave_SetMatchResultPending(RecordSave *record, u32 pending) { record->resultPending = (u8)pending; }
BOOL RecordSave_IsMatchResultPending(const RecordSave *record) { return record->resultPending != 0; }

} // namespace QZ_NS
