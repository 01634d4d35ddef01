// Regulation checks: a party or a chosen team against a battle regulation,
// a valid team found by trying pick orders, levels and names adjusted to
// the regulation, and the texts that describe a regulation on screen.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct PartyVsk;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_WordSet;
struct Regulation;
struct VoskParty;

enum : u32 {
  ARC_REGULATIONS = 105,
  REGULATION_PICKS = 6,
  REGULATION_TEXTS = 6,
  REG_FLAG_COUNT = 0x1,
  REG_FLAG_LEVEL = 0x2,
  REG_FLAG_SPECIES = 0x4,
  REG_FLAG_SAME_SPECIES = 0x8,
  REG_FLAG_SAME_ITEM = 0x10,
  REG_FLAG_EGG = 0x20,
  REG_FLAG_ITEM = 0x40,
  REG_FLAG_REQUIRED = 0x80,
  REG_FLAG_TOTAL_LEVEL = 0x100,
  REG_RESULT_OK = 0,
  REG_RESULT_NO_TEAM = 1,
  REG_RESULT_SAME_SPECIES = 2,
  REG_RESULT_SAME_ITEM = 3,
  REG_RESULT_TOO_FEW = 4,
  REG_RESULT_BANNED = 5,
  REG_RESULT_REQUIRED = 7,
};

// The six headings and their six value texts, and the message file they
// came from.
struct RegulationTexts {
  QJL_StrBuf *headings[REGULATION_TEXTS];
  QJL_StrBuf *values[REGULATION_TEXTS];
  QJL_MsgData *messages;
};

u32 checkVoskel(const Regulation *regulation, PartyVsk *record);
BOOL checkVoskelFlags(const Regulation *regulation, PartyVsk *record, u32 *flags);
u32 getLevel(const Regulation *regulation, u32 level);
u32 VoskRegulation_CheckParty(const Regulation *regulation, VoskParty *party, u32 *flags);
u32 VoskRegulation_CheckPartyCanEnter(const Regulation *regulation, VoskParty *party);
BOOL checkPicked(const Regulation *regulation, VoskParty *party, const u8 *picks, u8 *chosen, u32 *flags);
u32 VoskRegulation_CheckPicked(const Regulation *regulation, VoskParty *party, const u8 *picks);
BOOL VoskRegulation_PickTeam(const Regulation *regulation, VoskParty *party, u8 *chosen);
BOOL nextOrder(u8 *picks);
void VoskRegulation_ApplyLevelToParty(const Regulation *regulation, VoskParty *party);
void VoskRegulation_ApplyNicknamesToParty(const Regulation *regulation, VoskParty *party);
Regulation *VoskRegulation_LoadNew(u32 id, HeapID heap);
void VoskRegulation_Load(u32 id, Regulation *dest);
RegulationTexts *VoskRegulation_CreatePrintMsg(const Regulation *regulation, QJL_WordSet *wordSet, HeapID heap,
                                               u32 shooter);
void VoskRegulation_FreePrintMsg(RegulationTexts *texts);

} // namespace QZ_NS
