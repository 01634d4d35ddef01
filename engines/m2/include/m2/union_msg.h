// The union room's message layer: the message window and its word set, the
// yes/no, main and battle rule menus, the info and rules windows, the
// message getters by situation and gender; and the battle rules: the
// regulation of each battle code and the checks of the party and battle box.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Serves the union room in two ways: it puts text, menus and windows on its screen, and it decides
// whether a party or a battle box fits a battle's rules. The windows and menus are kept in one
// UnionWork and come as Create and Free pairs, with the Update or Is call for each frame between
// them. The message getters hand back a number of the type UnionMsg_PrintMessage takes.
// UnionOneself_CheckRegulation reports through two failure words, one for the party and one for
// the box, while UnionMsg_CreateRulesWindow takes a single one.
struct UnionWork;
struct UnionRuleChoice;
struct Field;
struct GameData;
struct VoskParty;
struct ListMenuItem;

enum : u32 {
  UNION_MSG_FILE = 399,
  UNION_MSG_CHARS = 256,
  UNION_WORD_SLOTS = 5,
  UNION_WORD_CHARS = 64,
  // Rows 0 to 26 cover the activity codes from UNION_ACT_NONE to UNION_ACT_LEAVE.
  // UNION_ACT_RULE_MENU, 27, and UNION_ACT_UNKNOWN, 255, lie past such a table and must not index
  // it.
  UNION_ACTIVITY_ROWS = 27,
  UNION_ACTIVITY_MESSAGES = 26,
  UNION_LANGUAGES = 8,
  UNION_MAIN_MENU_ITEMS = 6,
  UNION_RULE_PAGES = 8,
  UNION_RULE_RESULTS = 20,
  UNION_MSG_INFO = 259,
  UNION_MSG_RULES_PARTY = 335,
  UNION_MSG_RULES_BOX = 336,
  UNION_MSG_RULES_BROKEN = 318,
  // This and UNION_RULE_SHOW lie well above the page numbers 0 to 7, so a value that may be a page
  // or an action stays unambiguous.
  UNION_RULE_START = 100,
  UNION_RULE_SHOW = 150,
  // Every one of the 32 bits is set, so a test of any single bit succeeds; compare the whole word
  // first.
  UNION_BOX_EMPTY = 0xFFFFFFFF,
};

// A message for a male and for a female subject.
struct UnionMsgPair {
  // Index 0 is the male text and index 1 the female one; a gender of 2 or more would read past the
  // pair. The 16-bit numbers widen to the getters' u32 without loss.
  u16 messages[2];
};

struct UnionRuleMenuPage {
  ListMenuItem *items;
  u32 count;
};

// ---------------------------------------------------------------- messages and menus

void UnionMsg_CreateMsgSystem(UnionWork *work, Field *field);
void UnionMsg_PrintMessage(UnionWork *work, u32 number);
void UnionMsg_CreateAndPrint(UnionWork *work, Field *field, u32 number);
BOOL UnionMsg_IsPrintDone(UnionWork *work);
void UnionMsg_SetupWordSet(UnionWork *work);
void UnionMsg_SetLanguageFlag(GameData *gameData, u32 language);
void UnionMsg_CreateWordSet(UnionWork *work);
void UnionMsg_FreeWordSet(UnionWork *work);
void UnionMsg_FreeMsgSystem(UnionWork *work);
void UnionMsg_FreeAll(UnionWork *work);

void UnionMsg_CreateYesNo(UnionWork *work, Field *field);
BOOL UnionMsg_UpdateYesNo(UnionWork *work, u32 *answer);
void UnionMsg_FreeYesNo(UnionWork *work);

void UnionMsg_CreateMenu(UnionWork *work, Field *field, const ListMenuItem *items, u32 count, const void *request);
s32 UnionMsg_UpdateMenu(UnionWork *work, Field *field);
void UnionMsg_FreeMenu(UnionWork *work);
void UnionMsg_CreateMainMenu(UnionWork *work, Field *field);
s32 UnionMsg_UpdateMainMenu(UnionWork *work, Field *field);
void UnionMsg_FreeMainMenu(UnionWork *work);
void UnionMsg_CreateRuleMenu(UnionWork *work, Field *field, u32 page, UnionRuleChoice *rule);
// Three things come back at once: the result itself, a page turn in pageChanged and a wish to see
// the rules in showRules. A caller has to look at both flags as well as at the returned value.
s32 UnionMsg_UpdateRuleMenu(UnionWork *work, BOOL *pageChanged, UnionRuleChoice *rule, BOOL *showRules, Field *field);
void UnionMsg_FreeRuleMenu(UnionWork *work);
const UnionRuleMenuPage *UnionMsg_GetMenuInfo(u32 page);
BOOL UnionMsg_IsMenuKind(u32 page);

void UnionMsg_CreateInfoWindow(UnionWork *work, Field *field);
void UnionMsg_FreeInfoWindow(UnionWork *work);

u32 UnionMsg_GetOriginMessage(UnionWork *work, u32 country, u32 province);
u32 UnionMsg_GetActivityPlayerCount(u32 activity);

u32 UnionMsg_GetNoReplyMessage(UnionWork *work);
u32 UnionMsg_GetContactGreetingMessage(u32 gender);
u32 UnionMsg_GetJustAskMessage(u32 gender);
u32 UnionMsg_GetBusyMessage(u32 gender);
u32 UnionMsg_GetShowCardMessage(u32 activity, u32 gender);
u32 UnionMsg_GetCardMissingMessage(u32 activity, u32 gender);
u32 UnionMsg_GetOfferMessage(u32 activity);
u32 UnionMsg_GetDeclinedMessage(u32 activity);
u32 UnionMsg_GetWhatToDoMessage(u32 gender);
u32 UnionMsg_GetBattleStartMessage(u32 gender);
u32 UnionMsg_GetOneVoskelCannotTradeMessage(u32 gender);
u32 UnionMsg_GetNeedEggMessage(u32 gender);
u32 UnionMsg_GetEggCannotTradeMessage(UnionWork *work);
u32 UnionMsg_GetEggCannotTradeResultMessage(UnionWork *work);
u32 UnionMsg_GetBattleChatMessage(u32 gender);
u32 UnionMsg_GetBusyTrainerMessage(u32 gender);
u32 UnionMsg_GetCardChatMessage(u32 gender);
u32 UnionMsg_GetDrawChatMessage(u32 gender);
u32 UnionMsg_GetTradeChatMessage(u32 gender);
u32 UnionMsg_GetSpinTradeChatMessage(u32 gender);
u32 UnionMsg_GetJoinMultiBattleMessage(u32 gender);
u32 UnionMsg_GetJoinSpinTradeMessage(u32 gender);
u32 UnionMsg_GetJoinDrawMessage(u32 gender);
u32 UnionMsg_GetBattleDeclineMessage(u32 gender);
u32 UnionMsg_GetEggTradeDeclineMessage(u32 gender);
u32 UnionMsg_GetDrawDeclineMessage(u32 gender);
u32 UnionMsg_GetNoEggMessage(u32 gender);
u32 UnionMsg_GetTargetEggCannotTradeMessage(u32 gender);
u32 UnionMsg_GetEggTradeAcceptMessage(u32 gender);
u32 UnionMsg_GetSpinTradeStartMessage(u32 gender);
u32 UnionMsg_GetEggTradeBusyMessage(u32 gender);
u32 UnionMsg_GetDrawAcceptMessage(u32 gender);
u32 UnionMsg_GetDrawStartMessage(u32 gender);
u32 UnionMsg_GetDrawBusyMessage(u32 gender);
u32 UnionMsg_GetBattleAcceptMessage(u32 gender);
u32 UnionMsg_GetMultiBattleStartMessage(u32 gender);
u32 UnionMsg_GetBattleBusyMessage(u32 gender);

// ---------------------------------------------------------------- battle rules

BOOL UnionOneself_IsBattleActivity(u32 code);
BOOL UnionOneself_HasPelvant(u32 code);
u32 UnionOneself_GetRegulationFile(u32 code);
void UnionOneself_SetRegulation(UnionWork *work, u32 code);
BOOL UnionOneself_CheckRegulation(UnionWork *work, u32 code, u32 *partyFailures, u32 *boxFailures);
u32 UnionOneself_CheckPartyRegulation(UnionWork *work, u32 *failures);
u32 UnionOneself_CheckBoxRegulation(UnionWork *work, u32 *failures);
VoskParty *UnionOneself_CreateBoxParty(UnionWork *work);
// Takes the party alone and not the UnionWork, so whoever calls UnionOneself_CreateBoxParty must
// keep the pointer until this call.
void UnionOneself_FreeBoxParty(VoskParty *party);
void UnionMsg_CreateRulesWindow(UnionWork *work, Field *field, u32 failures, u32 pelvant, u32 kind);
BOOL UnionMsg_IsRulesPrinted(UnionWork *work, Field *field);
void UnionMsg_FreeRulesWindow(UnionWork *work);

} // namespace QZ_NS
