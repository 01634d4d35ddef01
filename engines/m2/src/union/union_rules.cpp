// The union room's battle rules: the regulation of each colosseum battle
// code, the party and battle box checks against it, and the rules window
// that lists the six rules with the broken ones in the failure colour.
#include "m2/union_msg.h"

#include "m2/assert.h"
#include "m2/battle_box.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/game_data.h"
#include "m2/print_queue.h"
#include "m2/regulation.h"
#include "m2/script_msg.h"
#include "m2/strbuf.h"
#include "m2/union_main.h"
#include "m2/vsk.h"

namespace QZ_NS {

enum : u32 {
  BATTLE_FIRST = 4,
  BATTLE_LAST = 23,
  REGULATION_DEFAULT = 5,
  RULES_LINE_Y = 32,
  RULES_LINE_STEP = 16,
  RULES_VALUE_X = 112,
  RULES_BROKEN_COLOUR = 0x1040,
  RULES_KEPT_COLOUR = 0x0440,
};

BOOL UnionOneself_IsBattleActivity(u32 code) { return code >= BATTLE_FIRST && code <= BATTLE_LAST; }

BOOL UnionOneself_HasPelvant(u32 code) { return UnionOneself_IsBattleActivity(code) && code % 2 == 0; }

// Codes pair up (with and without the Pelvant); pairs alternate between
// the first and the second series of regulation files.
u32 UnionOneself_GetRegulationFile(u32 code) {
  if (!UnionOneself_IsBattleActivity(code)) return REGULATION_DEFAULT;
  const u32 pair = (code - BATTLE_FIRST) / 2;
  return pair % 2 == 0 ? 5 + pair / 2 : 24 + pair / 2;
}

void UnionOneself_SetRegulation(UnionWork *w, u32 code) {
  VoskRegulation_Load(UnionOneself_GetRegulationFile(code), w->regulation);
  Regulation_SetParam(w->regulation, REG_SHOOTER, UnionOneself_HasPelvant(code) ? 1 : 0);
}

// The player may bring whichever of the party and the battle box keeps
// the rules: the code fails only when both break them.
BOOL UnionOneself_CheckRegulation(UnionWork *w, u32 code, u32 *partyFailures, u32 *boxFailures) {
  *partyFailures = *boxFailures = 0;
  if (!UnionOneself_IsBattleActivity(code)) return TRUE;
  UnionOneself_SetRegulation(w, code);
  const u32 party = UnionOneself_CheckPartyRegulation(w, partyFailures);
  const u32 box = UnionOneself_CheckBoxRegulation(w, boxFailures);
  return party == REGR_OK || box == REGR_OK;
}

u32 UnionOneself_CheckPartyRegulation(UnionWork *w, u32 *failures) {
  *failures = 0;
  return VoskRegulation_CheckParty(w->regulation, GameData_GetParty(w->boot->gameData), failures);
}

u32 UnionOneself_CheckBoxRegulation(UnionWork *w, u32 *failures) {
  VoskParty *party = UnionOneself_CreateBoxParty(w);
  if (!party) {
    *failures = UNION_BOX_EMPTY;
    return REGR_CREATURE;
  }
  *failures = 0;
  const u32 result = VoskRegulation_CheckParty(w->regulation, party, failures);
  UnionOneself_FreeBoxParty(party);
  return result;
}

VoskParty *UnionOneself_CreateBoxParty(UnionWork *w) {
  BattleBoxSave *box = getBattleBox(GameData_GetSaveControl(w->boot->gameData));
  return BattleBoxSave_HasVsk(box) ? convertBoxedVoskSetToParty(box, UNION_HEAP) : nullptr;
}

void UnionOneself_FreeBoxParty(VoskParty *party) {
  QJL_ASSERT(party != nullptr);
  if (party) QJL_HeapFree(party);
}

void UnionMsg_CreateRulesWindow(UnionWork *w, Field *field, u32 failures, u32 pelvant, u32 kind) {
  QJL_ASSERT(w->wordSet != nullptr && w->infoWindow == nullptr && w->regulationMessage == nullptr);
  if (!w->wordSet || w->infoWindow || w->regulationMessage) return;
  PlainWin *win = MsgBGPrinter_CreatePlainWin(Field_GetMsgBGSys(field), w->msgData, 0, 1, 1, 26, 16);
  if (!win) return;
  w->infoWindow = win;
  RegulationPrintMsg *rules = VoskRegulation_CreatePrintMsg(w->regulation, w->wordSet, UNION_HEAP, pelvant == 1);
  w->regulationMessage = rules;
  // The print record used the word set's first slots for its numbers.
  UnionMsg_SetupWordSet(w);
  if (kind == 0) {
    QJL_StrBuf *type = makeStrbufLoadBattleTypeText(w->regulation, UNION_HEAP);
    MsgBGPrinter_PlainWinPrintStr(win, 0, 0, type);
    QJL_StrBufFree(type);
  } else {
    MsgBGPrinter_PlainWinPrintMsg(win, 0, 0, kind == 1 ? UNION_MSG_RULES_PARTY : UNION_MSG_RULES_BOX);
  }
  for (u32 i = 0; i < REG_PRINT_LINES; i++) {
    const u16 y = (u16)(RULES_LINE_Y + RULES_LINE_STEP * i);
    const u16 colour = (failures >> i) & 1 ? RULES_BROKEN_COLOUR : RULES_KEPT_COLOUR;
    MsgBGPrinter_PlainWinPrintStrColor(win, 0, y, rules->titles[i], colour);
    MsgBGPrinter_PlainWinPrintStrColor(win, RULES_VALUE_X, y, rules->texts[i], colour);
  }
}

BOOL UnionMsg_IsRulesPrinted(UnionWork *w, Field *field) {
  if (!w->regulationMessage) return TRUE;
  return PrintQueue_IsEmpty(MsgBGPrinter_GetPrintQue(Field_GetMsgBGSys(field)));
}

void UnionMsg_FreeRulesWindow(UnionWork *w) {
  if (!w->regulationMessage) return;
  if (w->infoWindow) MsgBGPrinter_DeletePlainWin((PlainWin *)w->infoWindow);
  VoskRegulation_FreePrintMsg((RegulationPrintMsg *)w->regulationMessage);
  w->infoWindow = nullptr;
  w->regulationMessage = nullptr;
}

} // namespace QZ_NS
