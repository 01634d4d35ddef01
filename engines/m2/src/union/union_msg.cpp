// The union room's message layer: one message window with the partner's
// and the player's names in its word set, the yes/no, main and battle rule
// menus, the info window, and the messages picked by situation and gender.
// Every message number, menu item and count is the ROM's.
#include "m2/union_msg.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/assert.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_menu.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/qms_data.h"
#include "m2/script_msg.h"
#include "m2/strbuf.h"
#include "m2/union_main.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs the union room's text on a UnionWork, whose window, menu and word set pointers are null
// while that part is absent. Message data comes first: the word set, list menus and info window
// take text from it, so it is created before them and freed after them. A message is loaded by
// number, expanded with the word set, streamed into the window and polled until done. The rule
// menu hands its caller the next page to build, while the choices stay in a UnionRuleChoice. The
// remaining functions turn a situation, activity and gender into message numbers.
QZ_MACHDATA static UnionMsgPair sMsgPair_0204;
// A pair holds two message numbers, and Pick takes one by the low bit of the gender.
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0204", sMsgPair_0204, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0210;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0210", sMsgPair_0210, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_020c;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_020c", sMsgPair_020c, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0234;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0234", sMsgPair_0234, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0218;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0218", sMsgPair_0218, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0230;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0230", sMsgPair_0230, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01e8;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01e8", sMsgPair_01e8, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0214;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0214", sMsgPair_0214, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0208;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0208", sMsgPair_0208, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0200;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0200", sMsgPair_0200, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0224;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0224", sMsgPair_0224, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01fc;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01fc", sMsgPair_01fc, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01f8;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01f8", sMsgPair_01f8, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0228;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0228", sMsgPair_0228, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01ec;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01ec", sMsgPair_01ec, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01f0;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01f0", sMsgPair_01f0, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_022c;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_022c", sMsgPair_022c, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0238;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0238", sMsgPair_0238, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0220;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0220", sMsgPair_0220, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0244;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0244", sMsgPair_0244, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_0240;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_0240", sMsgPair_0240, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_023c;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_023c", sMsgPair_023c, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01e0;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01e0", sMsgPair_01e0, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01d8;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01d8", sMsgPair_01d8, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01dc;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01dc", sMsgPair_01dc, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_021c;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_021c", sMsgPair_021c, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01f4;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01f4", sMsgPair_01f4, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPair_01e4;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPair_01e4", sMsgPair_01e4, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPairs_04cc[UNION_ACTIVITY_MESSAGES];
// This table and the next three indexed by UNION_ACTIVITY_MESSAGES begin at activity 2, so entry 0
// belongs to activity 2; ForActivity does the shift.
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPairs_04cc", sMsgPairs_04cc, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPairs_0530[UNION_ACTIVITY_MESSAGES];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPairs_0530", sMsgPairs_0530, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPairs_0268[4];
// The array sizes of these five chat tables must match the numbers given to QJL_RandomLC in the
// chat functions at the end.
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPairs_0268", sMsgPairs_0268, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPairs_0250[2];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPairs_0250", sMsgPairs_0250, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPairs_0258[4];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPairs_0258", sMsgPairs_0258, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPairs_0248[2];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPairs_0248", sMsgPairs_0248, "u16*2")
QZ_MACHDATA static UnionMsgPair sMsgPairs_0278[4];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMsgPairs_0278", sMsgPairs_0278, "u16*2")

QZ_MACHDATA static u16 sTable_0424[UNION_ACTIVITY_MESSAGES];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sTable_0424", sTable_0424, "u16")
QZ_MACHDATA static u16 sTable_0458[UNION_ACTIVITY_MESSAGES];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sTable_0458", sTable_0458, "u16")
QZ_MACHDATA static u8 sActivityPlayerCounts[UNION_ACTIVITY_ROWS][4];
// Rows are indexed by the activity itself, without the shift of 2, and
// UnionMsg_GetActivityPlayerCount reads the first byte of a row.
QZ_ASSET(QZ_GAME_CODE, "union_msg_sActivityPlayerCounts", sActivityPlayerCounts, "u8*4")
QZ_MACHDATA static u32 sLanguageFlags[UNION_LANGUAGES];
// Languages count from 1, so language 1 is entry 0.
QZ_ASSET(QZ_GAME_CODE, "union_msg_sLanguageFlags", sLanguageFlags, "u32")
QZ_MACHDATA static u8 sRuleResult[UNION_RULE_RESULTS];
// Indexed by format * 4 + rules * 2 + pelvant, as worked out in UnionMsg_UpdateRuleMenu.
QZ_ASSET(QZ_GAME_CODE, "union_msg_sRuleResult", sRuleResult, "u8")

QZ_MACHDATA static ListMenuItem sMenuMain[UNION_MAIN_MENU_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuMain", sMenuMain, "u32*2")
QZ_MACHDATA static ListMenuRequest sMenuMainRequest;
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuMainRequest", sMenuMainRequest, "u16*2,u8*6,u16*7,ptr")
QZ_MACHDATA static ListMenuRequest sMenuRuleRequest;
// A template: UnionMsg_CreateRuleMenu copies it and sets the size and place for the page, so this
// one stays unchanged.
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuRuleRequest", sMenuRuleRequest, "u16*2,u8*6,u16*7,ptr")

QZ_MACHDATA static ListMenuItem sMenuPlayers[3];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuPlayers", sMenuPlayers, "u32*2")
QZ_MACHDATA static ListMenuItem sMenuTwo[6];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuTwo", sMenuTwo, "u32*2")
QZ_MACHDATA static ListMenuItem sMenuFormat[5];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuFormat", sMenuFormat, "u32*2")
QZ_MACHDATA static ListMenuItem sMenuRules[3];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuRules", sMenuRules, "u32*2")
QZ_MACHDATA static ListMenuItem sMenuLauncher[3];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuLauncher", sMenuLauncher, "u32*2")
QZ_MACHDATA static ListMenuItem sMenuFour[5];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuFour", sMenuFour, "u32*2")
QZ_MACHDATA static ListMenuItem sMenuFourRules[3];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuFourRules", sMenuFourRules, "u32*2")
QZ_MACHDATA static ListMenuItem sMenuFourLauncher[3];
QZ_ASSET(QZ_GAME_CODE, "union_msg_sMenuFourLauncher", sMenuFourLauncher, "u32*2")

QZ_MACHDATA static UnionRuleMenuPage sMenuInfo[UNION_RULE_PAGES] = {
    {sMenuPlayers, 3}, {sMenuTwo, 6},  {sMenuFormat, 5},    {sMenuRules, 3},
    {sMenuLauncher, 3}, {sMenuFour, 5}, {sMenuFourRules, 3}, {sMenuFourLauncher, 3},
};

// Which items lead to another page (none: -1); the last item of every page
// but the first is its back item. The ROM's values of these items are not
// used: the menu gets the page in their place.
QZ_MACHDATA static s8 sRulePageLinks[UNION_RULE_PAGES][6] = {
    {1, 5, -1, -1, -1, -1}, {2, 3, 4, -1, -1, 0},   {-1, -1, -1, -1, 1, -1}, {-1, -1, 1, -1, -1, -1},
    {-1, -1, 1, -1, -1, -1}, {6, 7, -1, -1, 0, -1}, {-1, -1, 5, -1, -1, -1}, {-1, -1, 5, -1, -1, -1},
};

// Bit 16 marks an item value as a page link, with the page in the low byte; plain choices are
// small numbers without that bit. The label values are the first message of a run, to which the
// choice is added: formats 0 to 4 use 255 to 259, rules 260 and 261, pelvant 262 and 263.
enum : u32 {
  RULE_PAGE_REF = 0x10000,
  RULE_PAGE_MASK = 0xFF,
  LABEL_FORMAT = 255,
  LABEL_RULES = 260,
  LABEL_PELVANT = 262,
};

static MsgBGPrinter *Printer(Field *field) { return Field_GetMsgBGSys(field); }
static PlainWin *Window(UnionWork *w) { return (PlainWin *)w->msgWindow; }
static const PlayerInfo *Own(UnionWork *w) { return GetGameDataPlayerInfo(w->boot->gameData); }
static u32 OwnGender(UnionWork *w) { return Own(w)->sex & 1; }
// The mask keeps the index inside the pair whatever gender value comes in.
static u32 Pick(const UnionMsgPair &pair, u32 gender) { return pair.messages[gender & 1]; }

// ---------------------------------------------------------------- the message window

void UnionMsg_CreateMsgSystem(UnionWork *w, Field *field) {
  // An existing window is cleared and reused with its message data, buffers and words. The words
  // are not refreshed on this path, so a caller with a new partner must run UnionMsg_SetupWordSet
  // too.
  if (w->msgWindow) {
    MsgBGPrinter_ClearPlainWin(Window(w));
    return;
  }
  QJL_ASSERT(w->msgData == nullptr);
  MsgBGPrinter *printer = Printer(field);
  w->msgData = MsgBGPrinter_CreateMsgData(printer, UNION_MSG_FILE);
  w->rawMessage = QJL_StrBufCreate(UNION_MSG_CHARS, UNION_HEAP);
  w->message = QJL_StrBufCreate(UNION_MSG_CHARS, UNION_HEAP);
  // Has to follow the message data, because creating the word set fills it at once and loads the
  // language name from that data.
  UnionMsg_CreateWordSet(w);
  w->msgWindow = MsgBGPrinter_CreatePlainWin(printer, w->msgData, 0, 1, 19, 30, 4);
}

void UnionMsg_PrintMessage(UnionWork *w, u32 number) {
  QJL_ASSERT(w->msgWindow != nullptr);
  if (!w->msgWindow) return;
  // The raw text still has its word tags; formatting writes the finished text to the second
  // buffer. Both buffers live as long as the window, since CreateMsgSystem makes them with it and
  // FreeMsgSystem frees them with it.
  QJL_MsgDataLoadStrbuf(w->msgData, number, w->rawMessage);
  QJL_WordSetFormatStrbuf(w->wordSet, w->message, w->rawMessage);
  MsgBGPrinter_PlainWinPrintStream(Window(w), 0, 0, w->message);
  // From here on UnionMsg_IsPrintDone drives the window; without this flag it would report done at
  // once.
  w->printing = 1;
}

void UnionMsg_CreateAndPrint(UnionWork *w, Field *field, u32 number) {
  UnionMsg_CreateMsgSystem(w, field);
  // Needed for the reused window, whose words may still name an earlier partner. On a first
  // creation it fills the same words a second time.
  UnionMsg_SetupWordSet(w);
  UnionMsg_PrintMessage(w, number);
}

BOOL UnionMsg_IsPrintDone(UnionWork *w) {
  // This also moves the printing forward, so it must be polled until it returns true. With no
  // window, or nothing printed yet, there is nothing to wait for.
  if (w->msgWindow && w->printing) return MsgBGPrinter_PlainWinMain(Window(w));
  return TRUE;
}

static u32 LanguageMessage(u32 language) {
  // Codes 1 to 5 map in order to 231 to 235, but 7 and 8 map to 236 and 238. Anything else, 0 and
  // 6 included, gives 237.
  switch (language) {
  case 1: return 231;
  case 2: return 232;
  case 3: return 233;
  case 4: return 234;
  case 5: return 235;
  case 7: return 236;
  case 8: return 238;
  default: return 237;
  }
}

// Fills the words that messages refer to by slot: 0 is the partner's name, 1 the player's own, 2
// the language, 3 the country and 4 the province. The partner is the first entry of the
// situation's group.
void UnionMsg_SetupWordSet(UnionWork *w) {
  QJL_ASSERT(w->msgData != nullptr && w->wordSet != nullptr);
  if (!w->msgData || !w->wordSet) return;
  QJL_WordSet *set = w->wordSet;
  const PlayerInfo *own = Own(w);
  const UnionBeaconEntry *target = w->situ.group.slots[0];
  QJL_StrBuf *text = QJL_StrBufCreate(UNION_WORD_CHARS, UNION_HEAP);
  // Used when there is no partner; it selects message 232.
  u32 language = 2;
  if (target) {
    // The partner's name as its beacon carries it: eight characters at most.
    u16 name[UNION_NAME_CHARS];
    // Copied to a u16 array because the beacon is raw bytes, with no promise that the name is
    // aligned for u16 reads.
    std::memcpy(name, target->beacon.bytes + UNION_BEACON_NAME, sizeof name);
    QJL_StrBufLoadFixedString(text, name, UNION_NAME_CHARS);
    QJL_WordSetSetStrbuf(set, 0, text, (UnionBeacon_GetFlags(&target->beacon) & UNION_FLAG_GENDER) ? 1 : 0, TRUE);
    language = target->beacon.bytes[UNION_BEACON_LANGUAGE];
  } else {
    // With no partner the player's own name and gender go into slot 0, so a message that uses it
    // still has a name to show.
    QJL_StrBufLoadFixedString(text, own->name, PLAYER_NAME_CHARS);
    QJL_WordSetSetStrbuf(set, 0, text, own->sex & 1, TRUE);
  }
  copyVarForText(set, 1, own->name);
  QJL_MsgDataLoadStrbuf(w->msgData, LanguageMessage(language), text);
  QJL_WordSetSetStrbuf(set, 2, text, 0, TRUE);
  QJL_StrBufFree(text);
  if (target) {
    const u8 country = target->beacon.bytes[UNION_BEACON_COUNTRY];
    const u8 province = target->beacon.bytes[UNION_BEACON_PROVINCE];
    // Zero means not given. Slots 3 and 4 then keep what they held, so messages that use them
    // belong to partners with a known origin; UnionMsg_GetOriginMessage makes that choice. A
    // province is looked up within its country, so it is skipped when the country is 0.
    if (country != 0) {
      loadCountryToStrbuf(set, 3, country);
      if (province != 0) loadCountryAreaToStrbuf(set, 4, country, province);
    }
  }
  UnionMsg_SetLanguageFlag(w->boot->gameData, language);
}

void UnionMsg_SetLanguageFlag(GameData *gd, u32 language) {
  // A language outside 1 to UNION_LANGUAGES gets flag 7 instead of reading past the table.
  const u32 flag = language >= 1 && language <= UNION_LANGUAGES ? sLanguageFlags[language - 1] : 7;
  QMSWordSave_SetLanguageFlag(getZuvBlkAddress(GameData_GetSaveControl(gd)), flag);
}

void UnionMsg_CreateWordSet(UnionWork *w) {
  // An existing set is kept as it is and its words are not refilled.
  if (w->wordSet) return;
  w->wordSet = QJL_WordSetSystemCreate(UNION_WORD_SLOTS, UNION_WORD_CHARS, UNION_HEAP);
  UnionMsg_SetupWordSet(w);
}

void UnionMsg_FreeWordSet(UnionWork *w) {
  if (!w->wordSet) return;
  QJL_WordSetSystemFree(w->wordSet);
  w->wordSet = nullptr;
}

void UnionMsg_FreeMsgSystem(UnionWork *w) {
  if (w->msgWindow) {
    MsgBGPrinter_OpenPlainWin(Window(w));
    MsgBGPrinter_DeletePlainWin(Window(w));
    w->msgWindow = nullptr;
    w->printing = 0;
    // The two buffers were created together with the window, so its pointer stands for them as
    // well.
    QJL_StrBufFree(w->rawMessage);
    QJL_StrBufFree(w->message);
    w->rawMessage = w->message = nullptr;
  }
  // Comes after the window, which was created with this data. The word set is released here too,
  // so both are gone before a later UnionMsg_CreateMsgSystem asserts that no message data is left.
  if (w->msgData) {
    UnionMsg_FreeWordSet(w);
    MsgBGPrinter_DeleteMsgData(w->msgData);
    w->msgData = nullptr;
  }
}

// Takes down the menus and windows first and the message data last, as they were made with it. The
// four functions defined here do nothing for a part that is absent, so any mix of open parts can
// be closed.
void UnionMsg_FreeAll(UnionWork *w) {
  UnionMsg_FreeRulesWindow(w);
  UnionMsg_FreeInfoWindow(w);
  UnionMsg_FreeYesNo(w);
  UnionMsg_FreeMenu(w);
  UnionMsg_FreeMsgSystem(w);
}

// ---------------------------------------------------------------- yes/no

void UnionMsg_CreateYesNo(UnionWork *w, Field *field) {
  // A menu that is already open is kept; it has to be freed before a new question can be asked.
  if (!w->yesNoMenu) w->yesNoMenu = MsgBGPrinter_CreateYesNoMenu(Printer(field), 0);
}

BOOL UnionMsg_UpdateYesNo(UnionWork *w, u32 *answer) {
  QJL_ASSERT(w->yesNoMenu != nullptr);
  if (!w->yesNoMenu) return FALSE;
  const u32 r = MsgBGPrinter_YesNoMenuMain((ListMenuUI *)w->yesNoMenu);
  // While the menu runs, the answer is left untouched, so it may be read only after a true result.
  if (r == YESNO_RUNNING) return FALSE;
  *answer = r == 0 ? 1 : 0;
  // The menu's result 0 becomes answer 1, and any other finished result becomes 0. The menu itself
  // stays until UnionMsg_FreeYesNo.
  return TRUE;
}

void UnionMsg_FreeYesNo(UnionWork *w) {
  if (!w->yesNoMenu) return;
  MsgBGPrinter_DeleteMenuFunc((ListMenuUI *)w->yesNoMenu);
  w->yesNoMenu = nullptr;
}

// ---------------------------------------------------------------- list menus

void UnionMsg_CreateMenu(UnionWork *w, Field *field, const ListMenuItem *items, u32 count, const void *request) {
  // One list menu at a time: the main menu and the rule menu share this pointer. The old menu must
  // be freed first, or the call leaves it on screen and ignores the new items.
  if (w->listMenu) return;
  MsgBGPrinter *printer = Printer(field);
  // Item labels are message numbers looked up in the message data, so UnionMsg_CreateMsgSystem
  // must have run before.
  ListMenuCore *options = MsgBGPrinter_CreateMenuItemsFromTable(items, count, w->msgData, UNION_HEAP);
  w->listMenu = ListMenuUI_Create(printer, (const ListMenuRequest *)request, options, nullptr, nullptr, 0, 0, TRUE);
  // If the menu could not be made, nothing else holds the item list, so it is deleted here.
  // Otherwise UnionMsg_FreeMenu deletes the menu alone.
  if (!w->listMenu) MsgBGPrinter_DeleteMenuItems(options);
}

s32 UnionMsg_UpdateMenu(UnionWork *w, Field *field) {
  MsgBGPrinter *printer = Printer(field);
  QJL_ASSERT(printer != nullptr && w->listMenu != nullptr);
  if (!printer || !w->listMenu) return LISTMENU_NONE;
  // No input is taken while text is still queued; the caller sees the same result as for no choice
  // and asks again.
  if (!MsgBGPrinter_IsPrintQueFinished(printer)) return LISTMENU_NONE;
  return ListMenuUI_Update((ListMenuUI *)w->listMenu);
}

void UnionMsg_FreeMenu(UnionWork *w) {
  if (!w->listMenu) return;
  MsgBGPrinter_DeleteMenuFunc((ListMenuUI *)w->listMenu);
  w->listMenu = nullptr;
}

void UnionMsg_CreateMainMenu(UnionWork *w, Field *field) {
  UnionMsg_CreateMenu(w, field, sMenuMain, UNION_MAIN_MENU_ITEMS, &sMenuMainRequest);
}
s32 UnionMsg_UpdateMainMenu(UnionWork *w, Field *field) { return UnionMsg_UpdateMenu(w, field); }
void UnionMsg_FreeMainMenu(UnionWork *w) { UnionMsg_FreeMenu(w); }

// A page out of range gives null, which the caller must check for.
const UnionRuleMenuPage *UnionMsg_GetMenuInfo(u32 page) { return page < UNION_RULE_PAGES ? &sMenuInfo[page] : nullptr; }
BOOL UnionMsg_IsMenuKind(u32 page) { return page < UNION_RULE_PAGES; }

void UnionMsg_CreateRuleMenu(UnionWork *w, Field *field, u32 page, UnionRuleChoice *rule) {
  if (page >= UNION_RULE_PAGES) return;
  // Remembered so that UnionMsg_UpdateRuleMenu can tell which page a chosen value belongs to.
  rule->page = (u8)page;
  const UnionRuleMenuPage &info = sMenuInfo[page];
  ListMenuRequest request = sMenuRuleRequest;
  // As many lines as items, so a page shows in full without scrolling.
  request.head.count = request.head.lines = (u16)info.count;
  // Two rows to an item: the six items of page 1 give a height of 12.
  request.height = (u16)(2 * info.count);
  if (page == 1 || page == 5) request.width = 30;
  // Pages 5 to 7 are the four-player branch: page 5 is its summary and 6 and 7 lead back to it.
  if (page >= 5) request.y = 5;
  // Six is the longest page in sMenuInfo. A longer page would need this array and the columns of
  // sRulePageLinks to grow with it. Working on a copy keeps the loaded tables unchanged.
  ListMenuItem items[6];
  std::memcpy(items, info.items, info.count * sizeof *items);
  // The summary pages show the current choices as their labels.
  if (page == 1) {
    // Format 2, for example, shows label 257.
    items[0].msgIndex = LABEL_FORMAT + rule->format;
    items[1].msgIndex = LABEL_RULES + rule->rules;
    items[2].msgIndex = LABEL_PELVANT + rule->pelvant;
  } else if (page == 5) {
    // This page has no format item, so its two choices sit one row higher than on page 1.
    items[0].msgIndex = LABEL_RULES + rule->rules;
    items[1].msgIndex = LABEL_PELVANT + rule->pelvant;
  }
  // On page 2, item 4 links to page 1 and gets the value 0x10001. Items marked -1 keep their
  // loaded value, which is the choice itself or a command.
  for (u32 i = 0; i < info.count; i++)
    if (sRulePageLinks[page][i] >= 0) items[i].value = RULE_PAGE_REF | (u32)sRulePageLinks[page][i];
  UnionMsg_CreateMenu(w, field, items, info.count, &request);
}

// Returns LISTMENU_NONE while nothing is chosen and LISTMENU_CANCEL when the first page is left.
// If pageChanged is set, the result is the next page, for which the caller frees this menu and
// creates another. Otherwise it is the rule result, or 0. Page 0 is also a valid next page, so
// pageChanged must be read before the number.
s32 UnionMsg_UpdateRuleMenu(UnionWork *w, BOOL *pageChanged, UnionRuleChoice *rule, BOOL *showRules, Field *field) {
  *pageChanged = FALSE;
  *showRules = FALSE;
  s32 r = UnionMsg_UpdateMenu(w, field);
  if (r == UNION_RULE_SHOW) {
    *showRules = TRUE;
    // Showing the rules also starts, so the caller gets the flag and the rule result from the same
    // call.
    r = UNION_RULE_START;
  }
  if (r == UNION_RULE_START) {
    // Format 1 with rules 1 and pelvant 0 reads entry 4 + 2 + 0 = 6. An index past the table gives
    // 0.
    const u32 at = rule->format * 4u + rule->rules * 2u + rule->pelvant;
    return at < UNION_RULE_RESULTS ? sRuleResult[at] : 0;
  }
  if (r == LISTMENU_NONE) return LISTMENU_NONE;
  const u32 page = rule->page;
  if (page >= UNION_RULE_PAGES) return 0;
  if (r == LISTMENU_CANCEL) {
    if (page == 0) return LISTMENU_CANCEL;
    // Cancel acts like the page's last item, which is its back link: page 6 has 3 items, and the
    // link of item 2 leads to page 5.
    r = (s32)(RULE_PAGE_REF | (u32)sRulePageLinks[page][sMenuInfo[page].count - 1]);
  }
  const u32 v = (u32)r;
  if (v & RULE_PAGE_REF) {
    const u32 target = v & RULE_PAGE_MASK;
    // Format 4 belongs to the four-player branch, so entering the other branch with it still set
    // goes back to format 0. Other formats are kept from an earlier visit.
    if (page == 0 && target == 1 && rule->format == 4) rule->format = 0;
    // Page 5 offers no format choice, so the format is fixed on the way in.
    if (page == 0 && target == 5) rule->format = 4;
    *pageChanged = TRUE;
    return (s32)target;
  }
  BOOL chosen = FALSE;
  // The page decides which field the value goes to: 2 sets the format, 3 and 6 the rules, 4 and 7
  // the pelvant. Value 1 on page 7 sets pelvant to 1.
  if (page == 2 && v < 5) rule->format = (u8)v, chosen = TRUE;
  else if ((page == 3 || page == 6) && v < 2) rule->rules = (u8)v, chosen = TRUE;
  else if ((page == 4 || page == 7) && v < 2) rule->pelvant = (u8)v, chosen = TRUE;
  if (chosen) {
    *pageChanged = TRUE;
    // A choice leads back to its branch's summary, 5 for pages 6 and 7 and 1 for pages 2 to 4,
    // which is then rebuilt with the new label.
    return page >= 6 ? 5 : 1;
  }
  std::fprintf(stderr, "qzport: the battle rule menu's page %u has no use for value %d; the menu closes\n",
               (unsigned)page, (int)r);
  return 0;
}

void UnionMsg_FreeRuleMenu(UnionWork *w) { UnionMsg_FreeMenu(w); }

// ---------------------------------------------------------------- the info window

void UnionMsg_CreateInfoWindow(UnionWork *w, Field *field) {
  // Uses the message data directly, so the message system must exist first. A window that is
  // already open stays, and its text is not printed again.
  if (w->infoWindow) return;
  PlainWin *win = MsgBGPrinter_CreatePlainWin(Printer(field), w->msgData, 0, 1, 1, 30, 2);
  w->infoWindow = win;
  if (win) MsgBGPrinter_PlainWinPrintMsg(win, 0, 0, UNION_MSG_INFO);
}

void UnionMsg_FreeInfoWindow(UnionWork *w) {
  if (!w->infoWindow) return;
  MsgBGPrinter_DeletePlainWin((PlainWin *)w->infoWindow);
  w->infoWindow = nullptr;
}

// ---------------------------------------------------------------- messages by situation

u32 UnionMsg_GetOriginMessage(UnionWork *w, u32 country, u32 province) {
  const PlayerInfo *own = Own(w);
  // With no country given, the answer is the same as for a partner from the player's own area.
  if (country == 0) return 15;
  // A partner from another country gets 12 when the province is known and 13 when it is not.
  if (country != RuderEdazuVisitor_GetCountry(own)) return province != 0 ? 12 : 13;
  // In the player's own country, a known and different province gives 14; the same province, or
  // none, gives 15.
  return province != 0 && province != RuderEdazuVisitor_GetProvince(own) ? 14 : 15;
}

u32 UnionMsg_GetActivityPlayerCount(u32 activity) {
  // An activity past the table counts 0 players.
  return activity < UNION_ACTIVITY_ROWS ? sActivityPlayerCounts[activity][0] : 0;
}

// The activity tables start at activity 2; others read message 0.
static u32 ForActivity(const UnionMsgPair *pairs, u32 activity, u32 gender) {
  // Activity 5 reads entry 3. The lower test comes first because the subtraction is unsigned and
  // would wrap for 0 and 1.
  return activity >= 2 && activity - 2 < UNION_ACTIVITY_MESSAGES ? Pick(pairs[activity - 2], gender) : 0;
}
static u32 ForActivity(const u16 *table, u32 activity) {
  // The same shift for tables with one message for both genders.
  return activity >= 2 && activity - 2 < UNION_ACTIVITY_MESSAGES ? table[activity - 2] : 0;
}

u32 UnionMsg_GetShowCardMessage(u32 activity, u32 gender) { return ForActivity(sMsgPairs_04cc, activity, gender); }
u32 UnionMsg_GetCardMissingMessage(u32 activity, u32 gender) { return ForActivity(sMsgPairs_0530, activity, gender); }
u32 UnionMsg_GetOfferMessage(u32 activity) { return ForActivity(sTable_0424, activity); }
u32 UnionMsg_GetDeclinedMessage(u32 activity) { return ForActivity(sTable_0458, activity); }
// This and the two egg messages after it use the player's own gender; the later functions take the
// gender from their caller.
u32 UnionMsg_GetNoReplyMessage(UnionWork *w) { return Pick(sMsgPair_0204, OwnGender(w)); }
u32 UnionMsg_GetEggCannotTradeMessage(UnionWork *w) { return Pick(sMsgPair_0210, OwnGender(w)); }
u32 UnionMsg_GetEggCannotTradeResultMessage(UnionWork *w) { return Pick(sMsgPair_020c, OwnGender(w)); }
u32 UnionMsg_GetContactGreetingMessage(u32 gender) { return Pick(sMsgPair_0234, gender); }
u32 UnionMsg_GetJustAskMessage(u32 gender) { return Pick(sMsgPair_0218, gender); }
u32 UnionMsg_GetBusyMessage(u32 gender) { return Pick(sMsgPair_0230, gender); }
u32 UnionMsg_GetWhatToDoMessage(u32 gender) { return Pick(sMsgPair_01e8, gender); }
u32 UnionMsg_GetBattleStartMessage(u32 gender) { return Pick(sMsgPair_0214, gender); }
u32 UnionMsg_GetOneVoskelCannotTradeMessage(u32 gender) { return Pick(sMsgPair_0208, gender); }
u32 UnionMsg_GetNeedEggMessage(u32 gender) { return Pick(sMsgPair_0200, gender); }
u32 UnionMsg_GetBusyTrainerMessage(u32 gender) { return Pick(sMsgPair_0224, gender); }
u32 UnionMsg_GetJoinMultiBattleMessage(u32 gender) { return Pick(sMsgPair_01fc, gender); }
u32 UnionMsg_GetJoinSpinTradeMessage(u32 gender) { return Pick(sMsgPair_01f8, gender); }
u32 UnionMsg_GetJoinDrawMessage(u32 gender) { return Pick(sMsgPair_0228, gender); }
u32 UnionMsg_GetBattleDeclineMessage(u32 gender) { return Pick(sMsgPair_01ec, gender); }
u32 UnionMsg_GetEggTradeDeclineMessage(u32 gender) { return Pick(sMsgPair_01f0, gender); }
u32 UnionMsg_GetDrawDeclineMessage(u32 gender) { return Pick(sMsgPair_022c, gender); }
u32 UnionMsg_GetNoEggMessage(u32 gender) { return Pick(sMsgPair_0238, gender); }
u32 UnionMsg_GetTargetEggCannotTradeMessage(u32 gender) { return Pick(sMsgPair_0220, gender); }
u32 UnionMsg_GetEggTradeAcceptMessage(u32 gender) { return Pick(sMsgPair_0244, gender); }
u32 UnionMsg_GetSpinTradeStartMessage(u32 gender) { return Pick(sMsgPair_0240, gender); }
u32 UnionMsg_GetEggTradeBusyMessage(u32 gender) { return Pick(sMsgPair_023c, gender); }
u32 UnionMsg_GetDrawAcceptMessage(u32 gender) { return Pick(sMsgPair_01e0, gender); }
u32 UnionMsg_GetDrawStartMessage(u32 gender) { return Pick(sMsgPair_01d8, gender); }
u32 UnionMsg_GetDrawBusyMessage(u32 gender) { return Pick(sMsgPair_01dc, gender); }
u32 UnionMsg_GetBattleAcceptMessage(u32 gender) { return Pick(sMsgPair_021c, gender); }
u32 UnionMsg_GetMultiBattleStartMessage(u32 gender) { return Pick(sMsgPair_01f4, gender); }
u32 UnionMsg_GetBattleBusyMessage(u32 gender) { return Pick(sMsgPair_01e4, gender); }
// Draws one of four pairs at random and then picks by gender. Another call may give another
// message, so a caller that needs the same one again must keep the number.
u32 UnionMsg_GetBattleChatMessage(u32 gender) { return Pick(sMsgPairs_0268[QJL_RandomLC(4)], gender); }
u32 UnionMsg_GetCardChatMessage(u32 gender) { return Pick(sMsgPairs_0250[QJL_RandomLC(2)], gender); }
u32 UnionMsg_GetDrawChatMessage(u32 gender) { return Pick(sMsgPairs_0258[QJL_RandomLC(4)], gender); }
u32 UnionMsg_GetTradeChatMessage(u32 gender) { return Pick(sMsgPairs_0248[QJL_RandomLC(2)], gender); }
u32 UnionMsg_GetSpinTradeChatMessage(u32 gender) { return Pick(sMsgPairs_0278[QJL_RandomLC(4)], gender); }

} // namespace QZ_NS
