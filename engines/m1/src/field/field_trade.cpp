// Builds what a trade record offers. A record shorter than its 108 bytes
// reads as zeros past its end, with one line.
#include "m1/field_trade.h"

#include <cstdio>
#include <cstring>

#include "m1/arc.h"
#include "m1/game_data.h"
#include "m1/heap.h"
#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"

namespace QZ_NS {

namespace {

// Gathers one trade: the record read from the archive, the trainer built from it, and room for the
// creature. FieldTradeInput_Create only allocates the creature, and EventFieldTrade_CreateVsk is
// what fills one from a record. Both take their names from one message bank through
// FieldTradeInput_LoadName, whose buffer the caller must free.
constexpr u32 kNameCapacity = 32;

void *Alloc(HeapID heap, u32 size) { return QJL_HeapAllocate(heap, size, TRUE, __FILE_NAME__, __LINE__); }

}  // namespace

QJL_StrBuf *FieldTradeInput_LoadName(HeapID heap, u32 entry) {
  QJL_StrBuf *name = QJL_StrBufCreate(kNameCapacity, heap);
  // If the bank does not load, the buffer is still returned as created, so callers can use and
  // free it without a test.
  if (QJL_MsgData *bank = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, FIELD_TRADE_MESSAGES, heap)) {
    QJL_MsgDataLoadStrbuf(bank, entry, name);
    QJL_MsgDataFree(bank);
  }
  return name;
}

FieldTradeInput *FieldTradeInput_Create(HeapID heap, u32 index) {
  auto *in = (FieldTradeInput *)Alloc(heap, sizeof(FieldTradeInput));
  in->heap = heap;
  in->index = index;
  in->record = (FieldTradeRecord *)Alloc(heap, sizeof(FieldTradeRecord));
  // Cleared before the read, so a missing member leaves an all-zero record. No line is printed in
  // that case.
  std::memset(in->record, 0, sizeof *in->record);
  u32 length = 0;
  if (void *member = QJL_ArcSysReadHeapNewLZGetLen(FIELD_TRADE_ARCHIVE, index, FALSE, heap, &length)) {
    if (length < sizeof(FieldTradeRecord))
      std::fprintf(stderr, "qzport: field trade %u: record of %u bytes, the rest read as zeros\n", index, length);
    // A longer member is cut at the record's size. One of 100 bytes fills the first 100 and leaves
    // 8 zeros.
    std::memcpy(in->record, member, length < sizeof(FieldTradeRecord) ? length : sizeof(FieldTradeRecord));
    QJL_HeapFree(member);
  }
  in->creature = (PartyVsk *)Alloc(heap, sizeof(PartyVsk));
  in->person = PlayerInfo_Create(heap);
  QJL_StrBuf *name = FieldTradeInput_LoadName(heap, in->record->trainerName);
  copyTrainerNameFromStrbuf(in->person, name);
  QJL_StrBufFree(name);
  setTrainerGender(in->person, in->record->trainerGender);
  return in;
}

void FieldTradeInput_Free(FieldTradeInput *in) {
  QJL_HeapFree(in->record);
  QJL_HeapFree(in->creature);
  QJL_HeapFree(in->person);
  // Last, because the three pointers freed above are read from it.
  QJL_HeapFree(in);
}

u32 FieldTradeInput_GetWantedSpecies(const FieldTradeInput *in) { return in->record->wantedSpecies; }
u32 FieldTradeInput_GetWantedSex(const FieldTradeInput *in) { return in->record->wantedSex; }

void EventFieldTrade_CreateVsk(GameData *gd, HeapID heap, PartyVsk *v, const FieldTradeRecord *r) {
  const u32 pid = makeSpecialPID(r->trainerId, r->species, r->form, r->sex & 0xFF, 0, FALSE);
  // Creation comes first, since the calls that follow replace values it has set, such as the IVs.
  VoskParty_CreateVsk(v, r->species, r->level, r->trainerId, VSK_IVS_RANDOM, pid);
  VoskParty_SetParam(v, 111, r->form);
  QJL_StrBuf *name = FieldTradeInput_LoadName(heap, r->nickname);
  // Parameters travel as 64-bit numbers, so the buffer's address is cast. The buffer must live
  // until the call returns.
  VoskParty_SetParam(v, 115, (u64)(uintptr_t)name);
  QJL_StrBufFree(name);
  for (u32 i = 0; i < 6; i++) VoskParty_SetParam(v, 70 + i, r->ivs[i]);
  // The record's 0, 1 or 2 picks one of three consecutive ability entries, and anything higher
  // takes the first.
  const u32 slot = r->ability <= 2 ? PERSONAL_ABILITY_1 + r->ability : (u32)PERSONAL_ABILITY_1;
  VoskParty_SetParam(v, 10, QVL_PersonalGetParamSingle(r->species, r->form, slot));
  VoskParty_SetParam(v, 112, r->nature);
  for (u32 i = 0; i < 5; i++) VoskParty_SetParam(v, 19 + i, r->params19[i]);
  VoskParty_SetParam(v, 6, r->item);
  name = FieldTradeInput_LoadName(heap, r->trainerName);
  VoskParty_SetParam(v, 141, (u64)(uintptr_t)name);
  QJL_StrBufFree(name);
  VoskParty_SetParam(v, 154, r->trainerGender);
  VoskParty_SetParam(v, 12, r->param12);
  VoskParty_SetupMetData(v, 1, (PlayerInfo *)GetGameDataPlayerInfo(gd), FIELD_TRADE_MET_PLACE, heap);
  // Must stay last, so the stats reflect the IVs, nature and other values written above.
  VoskParty_RecalcStats(v);
}

}  // namespace QZ_NS
