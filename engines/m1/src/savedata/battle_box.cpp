// The battle box, the delivered exam and the match record block.
#include "m1/battle_box.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"

#include "m1/game_data.h"
#include "m1/live_match.h"
#include "m1/main.h"
#include "m1/misc_save.h"
#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/save_control.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/ui.h"
#include "m1/vsk.h"

namespace QZ_NS {

// The AT values are byte offsets into their blocks. The exam's mark and kind lie before its CRC at
// 1478, so both are covered by it and any change to them calls for a new CRC.
enum : u32 {
  BLOCK_BATTLE_BOX = 49,
  BLOCK_MATCH_RECORDS = 60,
  BOX_NAME_AT = 816,
  BOX_FLAGS_AT = 856,
  MSG_BOX_NAMES = 9,
  BOX_DEFAULT_NAME = 6,
  P_OCCUPIED = 169,
  EXAM_MARK_AT = 1474,
  EXAM_KIND_AT = 1476,
  EXAM_CRC_AT = 1478,
  EXAM_BUFFER = 4096,
  MSG_BEACON = 8,
  BEACON_DEFAULT_GREETING = 17,
};

QZ_MACHDATA char battle_box_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "battle_box_sFileName", battle_box_sFileName, "u8")

// ---------------------------------------------------------------- battle box
static u16 Get16(const void *p, u32 at) {
  // Copying bytes lets the value sit at any address, with no alignment needed.
  u16 v;
  std::memcpy(&v, (const u8 *)p + at, 2);
  return v;
}
static void Put16(void *p, u32 at, u16 v) { std::memcpy((u8 *)p + at, &v, 2); }
// A text of the message archive; a file or line the archive lacks leaves
// the buffer as it was.
static bool LoadMessage(u32 file, u32 line, HeapID heap, QJL_StrBuf *buf) {
  // The file number is checked before opening, and the line number before loading, so neither
  // request goes past the archive.
  if (file >= QJL_ArcSysGetDataMax(ARC_MESSAGES)) return false;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, file, heap);
  if (!msg) return false;
  const bool present = line < QJL_MsgDataGetLineCount(msg);
  if (present) QJL_MsgDataLoadStrbuf(msg, line, buf);
  // The message data is released whether or not the line was there.
  QJL_MsgDataFree(msg);
  return present;
}

u32 BattleBoxSave_GetSize(void) { return BATTLE_BOX_SIZE; }
// The clearing has to come first, since it would wipe the records and the name set up after it. If
// the default name cannot be loaded, the name stays all zero.
void BattleBoxSave_Init(void *box) {
  std::memset(box, 0, BATTLE_BOX_SIZE);
  for (u32 i = 0; i < BATTLE_BOX_SLOTS; i++) QVL_VskInit(getBoxSlotAddress(box, 0, i));
  QJL_StrBuf *buf = QJL_StrBufCreate(BATTLE_BOX_NAME_CHARS, 0);
  if (LoadMessage(MSG_BOX_NAMES, BOX_DEFAULT_NAME, 0, buf))
    QJL_StrBufStoreString(buf, (u16 *)((u8 *)box + BOX_NAME_AT), BATTLE_BOX_NAME_CHARS);
  QJL_StrBufFree(buf);
}
void *getBattleBox(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_BATTLE_BOX); }
// The group is ignored. A slot past the end yields slot 0 rather than null, so code that writes
// must check the number itself.
BoxVsk *getBoxSlotAddress(void *box, u32, u32 slot) {
  return (BoxVsk *)box + (slot < BATTLE_BOX_SLOTS ? slot : 0);
}
// Without this check a slot number out of range would overwrite slot 0.
void copyVskIntoBattleBox(void *box, u32 group, u32 slot, const BoxVsk *record) {
  if (slot < BATTLE_BOX_SLOTS) std::memcpy(getBoxSlotAddress(box, group, slot), record, sizeof(BoxVsk));
}
// All slots are emptied first, so a party of three fills slots 0 to 2 and leaves no old records
// behind it. Party members beyond the box's size are left out.
void copySelectedVskToBattleBlk(void *box, VoskParty *party) {
  for (u32 i = 0; i < BATTLE_BOX_SLOTS; i++) QVL_VskInit(getBoxSlotAddress(box, 0, i));
  const s32 n = VoskParty_GetVskCount(party);
  for (s32 i = 0; i < n && i < (s32)BATTLE_BOX_SLOTS; i++)
    copyVskIntoBattleBox(box, 0, (u32)i, VoskParty_ToBoxVsk(VoskParty_GetVsk(party, i)));
}
// Builds a party that the caller must free. Reading stops at the first empty slot, so records
// after a gap are not taken; copying a party in fills from slot 0 and leaves no gap.
VoskParty *convertBoxedVoskSetToParty(void *box, HeapID heap) {
  VoskParty *party = VoskParty_Create(heap);
  VoskParty_InitCore(party, BATTLE_BOX_SLOTS);
  for (u32 i = 0; i < BATTLE_BOX_SLOTS; i++) {
    BoxVsk *r = getBoxSlotAddress(box, 0, i);
    if (!QVL_VskGetParam(r, P_OCCUPIED, nullptr)) break;
    // Each converted record is a temporary on the tail of the heap and is freed as soon as it has
    // been added.
    PartyVsk *p = boxVskRegenToPartyVsk(r, (HeapID)(heap | HEAPID_TAIL));
    VoskParty_AddVsk(party, p);
    QJL_HeapFree(p);
  }
  return party;
}
// Looking at slot 0 alone is enough as long as the box is filled from the front.
BOOL BattleBoxSave_HasVsk(void *box) { return QVL_VskGetParam(getBoxSlotAddress(box, 0, 0), P_OCCUPIED, nullptr) ? TRUE : FALSE; }
void BattleBoxSave_SetFlags(void *box, u16 bits) { Put16(box, BOX_FLAGS_AT, Get16(box, BOX_FLAGS_AT) | bits); }
void BattleBoxSave_ClearFlags(void *box, u16 bits) { Put16(box, BOX_FLAGS_AT, Get16(box, BOX_FLAGS_AT) & ~bits); }
// True when at least one of the bits is set, not only when all are: flags 5 tested with 6 share
// bit 4 and answer TRUE.
BOOL BattleBoxSave_CheckFlags(void *box, u16 bits) { return Get16(box, BOX_FLAGS_AT) & bits ? TRUE : FALSE; }

// ---------------------------------------------------------------- delivered exam
u32 BattleExamination_GetSize(void) { return EXAM_SIZE; }
void BattleExamination_Init(void *exam) { std::memset(exam, 0, EXAM_SIZE); }
// The CRC runs over bytes 0 to 1477, everything before the stored value.
static bool CrcMatches(const void *exam) { return Get16(exam, EXAM_CRC_AT) == getCRC16(exam, EXAM_CRC_AT); }
// An exam already marked as used fails here even though its CRC is right, because the mark must
// read as received.
BOOL BattleExamination_IsValid(const void *exam) {
  return CrcMatches(exam) && Get16(exam, EXAM_MARK_AT) == EXAM_RECEIVED ? TRUE : FALSE;
}
// The kind field packs two things: the top bit says not single, the low seven bits are the ID.
// 0x8005 is therefore not single, with ID 5.
BOOL BattleExamination_IsSingle(const void *exam) { return Get16(exam, EXAM_KIND_AT) & 0x8000 ? FALSE : TRUE; }
u32 BattleExamination_GetID(const void *exam) { return Get16(exam, EXAM_KIND_AT) & 0x7F; }
// An index past the last trainer gives the first one, never null.
void *BattleExamination_GetTrainer(void *exam, u32 index) {
  return (u8 *)exam + (index < EXAM_TRAINERS ? EXAM_TRAINER_SIZE * index : 0);
}
// A damaged exam is left alone, since a fresh CRC would make it look intact.
void BattleExamination_SetUsed(void *exam) {
  if (!CrcMatches(exam)) return;
  Put16(exam, EXAM_MARK_AT, EXAM_USED);
  // The mark lies inside the checked range, so the CRC must be made again after it changes.
  Put16(exam, EXAM_CRC_AT, getCRC16(exam, EXAM_CRC_AT));
}

// The received exam written to its extra block; the wait ends when the save
// is written or has failed, and says which.
BOOL BattleExamination_Load(GameData *gd, const void *received, HeapID heap) {
  SaveControl *sc = GameData_GetSaveControl(gd);
  void *buffer = QJL_HeapAllocate(heap, EXAM_BUFFER, TRUE, battle_box_sFileName, __LINE__);
  SaveControl_OpenExtraBlockWithBuffer(sc, SAVE_EXTRA_EXAM, heap, buffer, EXAM_BUFFER);
  // The copy follows the opening of the block, so the buffer holds the received exam when the save
  // starts.
  std::memcpy(buffer, received, EXAM_SIZE);
  GameData_StartSaveBlock(gd, SAVE_EXTRA_EXAM);
  u32 r;
  // The call blocks until the save ends. Each turn still serves exit requests and input, then
  // waits for the vertical blank before stepping again.
  while ((r = GameData_UpdateSaveBlock(gd, SAVE_EXTRA_EXAM)) != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) {
    Machine_ProcessExitRequest();
    GCTX_HIDUpdate();
    PORT_WaitIrq(1, OS_IE_V_BLANK);
  }
  freeIntermediateSaveExtraBlksAfterLoad2(sc, SAVE_EXTRA_EXAM);
  // The buffer backs the extra block during the save, so it is freed only after the block has been
  // released.
  QJL_HeapFree(buffer);
  return r == SAVE_STEP_DONE ? TRUE : FALSE;
}

// ---------------------------------------------------------------- match records
void *getRecordBlkAddress(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_MATCH_RECORDS); }
u32 RecordSave_GetSize(void) { return MATCH_RECORD_SIZE; }
void RecordSave_Init(void *block) {
  // The live match part starts the block and the other part lies at MATCH_RND_AT; each has its own
  // set-up.
  LiveMatchRecord_Init(RecordSave_GetLiveMatch(block));
  RndMatchData_Init(RecordSave_GetRndMatch(block));
}
LiveMatchRecord *RecordSave_GetLiveMatch(void *block) { return (LiveMatchRecord *)block; }
void *RecordSave_GetRndMatch(void *block) { return (u8 *)block + MATCH_RND_AT; }
void *RecordSave_GetRndMatchData(void *block) { return RecordSave_GetRndMatch(block); }

// ---------------------------------------------------------------- beacon status
BeaconStatus *BeaconStatus_Create(HeapID heap, HeapID messageHeap) {
  BeaconStatus *status = (BeaconStatus *)QJL_HeapAllocate(heap, sizeof(BeaconStatus), TRUE, battle_box_sFileName, __LINE__);
  status->greeting = QJL_StrBufCreate(BEACON_GREETING_CHARS, heap);
  // The message data uses its own heap and is gone on return, while the status and greeting stay
  // on the first heap. A missing message leaves the greeting buffer as created.
  LoadMessage(MSG_BEACON, BEACON_DEFAULT_GREETING, messageHeap, status->greeting);
  return status;
}
void BeaconStatus_Free(BeaconStatus *status) {
  if (!status) return;
  // The greeting goes first, because its pointer is kept in the status freed next.
  QJL_StrBufFree(status->greeting);
  QJL_HeapFree(status);
}
void *BeaconStatus_GetInfoTable(BeaconStatus *status) { return status->infoTable; }
QJL_StrBuf *BeaconStatus_GetGreeting(BeaconStatus *status) { return status->greeting; }
// Hands out the field's address, so callers read and change the flag in place.
u16 *BeaconStatus_GetGreetingChanged(BeaconStatus *status) { return &status->greetingChanged; }
u8 BeaconStatus_GetLogTop(BeaconStatus *status) { return status->logTop; }
void BeaconStatus_SetLogTop(BeaconStatus *status, u8 top) { status->logTop = top; }
// The answer is constant; no lock state is kept.
BOOL BeaconStatus_IsLocked(BeaconStatus *) { return FALSE; }
void BeaconStatus_DoNothing(BeaconStatus *) {}

}  // namespace QZ_NS
