// The club's battle regulation and its checks. The regulation is chosen by
// the battle kind in force, or by the player's own choices; the party and
// the battle box team are checked against it, and either passing lets the
// player battle.
#include "m2/wifi_p2p_match_menu.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/battle_box.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/event_wifi_club.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/print_queue.h"
#include "m2/regulation.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wordset.h"
#include "m2/msgdata.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_status.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// The tables here carry no initialiser; the QZ_ASSET line after one names it and gives the types
// of its fields. The row counts are repeated as plain numbers where the menus are opened, so
// resizing a table means changing its opening call too.
QZ_MACHDATA u32 sWifiP2PMatchBattleCodes[WIFI_P2PMATCH_BATTLE_CODES];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchBattleCodes", sWifiP2PMatchBattleCodes, "u32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchGameModeOptions[5];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchGameModeOptions", sWifiP2PMatchGameModeOptions, "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchBattleRulesOptions[6];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchBattleRulesOptions", sWifiP2PMatchBattleRulesOptions,
         "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchBattleModeOptions[5];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchBattleModeOptions", sWifiP2PMatchBattleModeOptions,
         "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchBattleRuleOptions[3];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchBattleRuleOptions", sWifiP2PMatchBattleRuleOptions,
         "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchShooterOptions[3];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchShooterOptions", sWifiP2PMatchShooterOptions, "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchPartyMenuOptions[2];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchPartyMenuOptions", sWifiP2PMatchPartyMenuOptions, "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchFriendMenuOptions[2];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchFriendMenuOptions", sWifiP2PMatchFriendMenuOptions,
         "u32,s32")

namespace {

// Some message ids are bases for arithmetic: a battle mode is added to MSG_MODE_FIRST (mode 2
// gives 133) and a rule to MSG_RULE_FIRST, while the shooter flag is subtracted from
// MSG_SHOOTER_OFF, so "on" is 137.
enum : u32 {
  LAYER_WINDOWS = 2,
  MENU_PALETTE = 15,
  MENU_FRAME_CHAR = 10,
  MENU_FRAME_PALETTE = 12,
  RULES_FRAME_CHAR = 1,
  RULES_FRAME_PALETTE = 13,
  NO_SLOT = 0xFF,
  PRINT_PASSES = 1000,
  MSG_PARTY_FAILED = 102,
  MSG_BOX_FAILED = 103,
  MSG_MODE_FIRST = 131,
  MSG_RULE_FIRST = 135,
  MSG_SHOOTER_OFF = 138,
  RULES_VALUE_X = 112,
  MSG_LEVEL = 116,
  MSG_MALE = 117,
  MSG_FEMALE = 118,
  P_EGG = 76,
  P_GENDER = 110,
  P_LEVEL = 158,
  P_GENDER_SHOWN = 173,
  GENDER_MALE = 0,
  GENDER_FEMALE = 1,
  TEXT_CHARS = 32,
};

HeapID Heap() { return (HeapID)WIFI_P2PMATCH_HEAP; }

// Starting values for the three menu headers below. The null and zero entries for options, row
// counts, print queue, print window, font and work are filled in by OpenMenuAt at opening time;
// the colours are also read by GameModeRow to restore a row's normal look.
constexpr BmpMenuListHeader kMenuHeader = {
    nullptr, nullptr, nullptr, 0, 0, 0, 12, 0, 0, 1, 15, 2, 0, 0, 0, 0, 0, nullptr, 12, 16, nullptr, nullptr,
    nullptr, 0};

// Draws nothing if the window, font or text is null, so callers may pass on a failed load.
// `letter` picks the letter colour; the other two colour values are fixed at 2 and 0.
void DrawText(BmpWin *w, QJL_Font *font, s32 x, s32 y, const QJL_StrBuf *text, u32 letter) {
  if (w && font && text)
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), x, y, text, font, QJL_TextRndPackColour(letter, 2, 0));
}

// The message is a template filled from the view's word set, so a number it shows must be put in
// the word set before this call. Both string buffers belong to this function and are freed once
// the text is drawn.
void DrawMessage(WifiP2PMatchView *v, BmpWin *w, QJL_Font *font, u32 id, s32 x, s32 y) {
  if (!v->msg) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(v->msg, id);
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, Heap());
  QJL_WordSetFormatStrbuf(v->words, text, raw);
  DrawText(w, font, x, y, text, 1);
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
}

// Takes the pointer by reference and nulls it, so a repeated call does nothing and a later draw
// can tell that the window must be made again.
void FreeWindow(BmpWin *&w) {
  if (!w) return;
  BmpWin_ClearFrame(w, BMPWIN_FRAME_QUEUE);
  BmpWin_ClearScreen(w);
  BmpWin_Free(w);
  w = nullptr;
}

// A menu window of `count` rows at (x, y), its list opened on `cursor`.
void OpenMenuAt(WifiP2PMatchWork *wk, BmpMenuListHeader *header, const WifiP2PMatchMenuOption *options, u32 count,
                u32 slot, u32 x, u32 y, u32 width, u16 cursor) {
  WifiP2PMatchView *v = &wk->view;
  // Closing comes before the checks below: it stores the old menu's cursor and frees its list,
  // options and window, and it leaves listMenu null if this opening stops early.
  // WifiP2PMatch_ListMenuMain then answers with a cancel.
  WifiP2PMatch_CloseListMenu(wk);
  if (!v->graphicsUp || !count) return;
  if (v->queues[1]) PrintQueue_Clear(v->queues[1]);
  QJL_TextRndResetColorIndexLUT();
  v->options = ListMenuCore_CreateOptionList(count, Heap());
  for (u32 i = 0; i < count; i++)
    ListMenuCore_AppendMsgOption(v->options, v->msg, options[i].msgId, options[i].value, Heap());
  // A row is two tiles high, so five options make a window ten tiles high.
  v->menuWin = BmpWin_CreateDynamic(LAYER_WINDOWS, (u8)x, (u8)y, (u8)width, (u8)(2 * count), MENU_PALETTE, FALSE);
  if (!v->menuWin) return;
  BmpWin_DrawFrame(v->menuWin, BMPWIN_FRAME_QUEUE, MENU_FRAME_CHAR, MENU_FRAME_PALETTE);
  QJL_BitmapFill(BmpWin_GetBitmap(v->menuWin), 15);
  if (!v->menuPrint) v->menuPrint = (PrintWindow *)QJL_HeapAlloc(Heap(), sizeof(PrintWindow), TRUE);
  PrintWindow_Init(v->menuPrint, v->menuWin);
  // The header is a shared static, so whatever depends on this opening is written again here
  // before the list is created from it. As shownRows equals count, the whole list fits without
  // scrolling.
  header->options = v->options;
  header->count = (u16)count;
  header->shownRows = (u16)count;
  header->printQueue = v->queues[1];
  header->printWindow = v->menuPrint;
  header->font = v->fonts[0];
  header->work = wk;
  v->menuSlot = (u8)slot;
  // A remembered cursor beyond the end of the list falls back to the first row.
  v->listMenu = BmpMenuList_Create(header, 0, cursor < count ? cursor : 0, Heap());
  // Runs the print queue until it reports that it is done, so the rows are in the bitmap before
  // the window is flushed. The limit of 1000 passes keeps a queue that never finishes from hanging
  // the game.
  for (u32 n = 0; n < PRINT_PASSES && v->queues[1] && !PrintQueue_Main(v->queues[1]); n++) {}
  BmpMenuList_LoadCursor(v->listMenu, Heap());
  BmpWin_FlushChar(v->menuWin);
  BmpWin_FlushMap(v->menuWin);
}

// Voice chat and the video call are greyed while the player's voice is off.
void GameModeRow(BmpMenuList *list, s32 value, u8) {
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)BmpMenuList_GetWork(list);
  // The work pointer is the one OpenMenuAt stored in the header. Colours are set on the list and
  // not on a single row, so the other rows must set the normal ones back or they would stay grey
  // after a greyed row. Only the colours change; the option stays in the list.
  const bool off = !WIFI_STATUS_GetVChatStatus(wk->param->status);
  if (off && (value == (s32)WIFI_GAME_VCHAT || value == (s32)WIFI_GAME_TVT))
    BmpMenuList_SetColors(list, 2, 2, 15);
  else
    BmpMenuList_SetColors(list, kMenuHeader.textColour, kMenuHeader.backColour, kMenuHeader.shadowColour);
}

} // namespace

// Writable copies, since opening a menu fills them in. The game mode menu has its own because it
// also carries a row callback, which the menus sharing the sub menu header must not inherit.
QZ_MACHDATA static BmpMenuListHeader sWifiP2PMatchGameModeMenuHeader = kMenuHeader;
QZ_MACHDATA static BmpMenuListHeader sWifiP2PMatchBattleRulesMenuHeader = kMenuHeader;
QZ_MACHDATA static BmpMenuListHeader sWifiP2PMatchSubMenuHeader = kMenuHeader;

void WifiP2PMatch_GameModeMenuPrintCallback(BmpMenuList *list, s32 value, u8 y) { GameModeRow(list, value, y); }

// Menus opened here end at the same right edge: x is 31 - width, so a width of 17 starts at column
// 14 and one of 30 at column 1. Width must therefore not exceed 31. The party menu sits lower, at
// row 13 instead of 5.
void WifiP2PMatch_OpenListMenu(WifiP2PMatchWork *wk, BmpMenuListHeader *header, const WifiP2PMatchMenuOption *options,
                               u32 count, u32 cursorSlot, u32 width) {
  const u32 row = cursorSlot == WIFI_P2PMATCH_CURSOR_PARTY ? 13 : 5;
  const u16 cursor = cursorSlot < WIFI_P2PMATCH_CURSORS ? wk->menuCursors[cursorSlot] : 0;
  OpenMenuAt(wk, header, options, count, cursorSlot, 31 - width, row, width, cursor);
}

void WifiP2PMatch_OpenGameModeMenu(WifiP2PMatchWork *wk) {
  // Set before opening, because the rows are printed while the menu is being opened.
  sWifiP2PMatchGameModeMenuHeader.onPrintRow = WifiP2PMatch_GameModeMenuPrintCallback;
  WifiP2PMatch_OpenListMenu(wk, &sWifiP2PMatchGameModeMenuHeader, sWifiP2PMatchGameModeOptions, 5,
                            WIFI_P2PMATCH_CURSOR_GAME_MODE, 17);
}

// With `own` the rows show the player's own choices; otherwise they show the mode and rule held in
// the work and the offered shooter setting. The first three rows get their current value as text,
// so the table is copied and patched locally. The copy may go out of scope, as OpenMenuAt builds
// its own option list from it.
void WifiP2PMatch_OpenBattleRulesMenu(WifiP2PMatchWork *wk, BOOL own) {
  const WifiClubParam *param = wk->param;
  // The remainder keeps an out-of-range mode or rule from naming a message outside its group.
  const u32 mode = (own ? param->ownBattleMode : wk->battleMode) % WIFI_BATTLE_MODES;
  const u32 rule = (own ? param->ownBattleRule : wk->battleRule) % WIFI_BATTLE_RULES;
  const u32 shooter = (own ? param->ownShooter : param->offeredShooter) ? 1 : 0;
  WifiP2PMatchMenuOption options[6];
  for (u32 i = 0; i < 6; i++) options[i] = sWifiP2PMatchBattleRulesOptions[i];
  options[0].msgId = MSG_MODE_FIRST + mode;
  options[1].msgId = MSG_RULE_FIRST + rule;
  options[2].msgId = MSG_SHOOTER_OFF - shooter;
  WifiP2PMatch_OpenListMenu(wk, &sWifiP2PMatchBattleRulesMenuHeader, options, 6, WIFI_P2PMATCH_CURSOR_BATTLE_SETUP,
                            30);
}

// This menu and the rule, shooter, party and friend menus share one header. That works because the
// view holds one list menu at a time and OpenMenuAt closes it before refilling the header.
void WifiP2PMatch_OpenBattleModeMenu(WifiP2PMatchWork *wk) {
  WifiP2PMatch_OpenListMenu(wk, &sWifiP2PMatchSubMenuHeader, sWifiP2PMatchBattleModeOptions, 5,
                            WIFI_P2PMATCH_CURSOR_BATTLE_MODE, 17);
}

void WifiP2PMatch_OpenBattleRuleMenu(WifiP2PMatchWork *wk) {
  WifiP2PMatch_OpenListMenu(wk, &sWifiP2PMatchSubMenuHeader, sWifiP2PMatchBattleRuleOptions, 3,
                            WIFI_P2PMATCH_CURSOR_BATTLE_RULE, 17);
}

void WifiP2PMatch_OpenShooterMenu(WifiP2PMatchWork *wk) {
  WifiP2PMatch_OpenListMenu(wk, &sWifiP2PMatchSubMenuHeader, sWifiP2PMatchShooterOptions, 3,
                            WIFI_P2PMATCH_CURSOR_SHOOTER, 20);
}

void WifiP2PMatch_OpenPartyMenu(WifiP2PMatchWork *wk) {
  WifiP2PMatch_OpenListMenu(wk, &sWifiP2PMatchSubMenuHeader, sWifiP2PMatchPartyMenuOptions, 2,
                            WIFI_P2PMATCH_CURSOR_PARTY, 18);
  // Can only be set once the list exists, and the list is null if the menu could not be opened. In
  // that case WifiP2PMatch_ListMenuMain still returns LISTMENU_CANCEL, so a caller has to handle
  // that answer here too.
  if (wk->view.listMenu) BmpMenuList_SetCancelDisabled(wk->view.listMenu, 1);
}

// For the person the player faces: joining only while he is free or recruiting.
void WifiP2PMatch_OpenFriendMenu(WifiP2PMatchWork *wk) {
  const u32 status = WIFI_STATUS_GetWifiStatus(&wk->selectedStatus);
  const bool join = status == WIFI_STATUS_FREE || status == WIFI_STATUS_RECRUIT || status == WIFI_STATUS_RECRUIT_OTHER;
  const u32 n = join ? 2 : 1;
  // Without joining, the first option is skipped by starting one entry later. The y keeps the
  // bottom edge in place: two rows start at 13 and are four tiles high, one row starts at 15 and
  // is two high, and both end at 17.
  OpenMenuAt(wk, &sWifiP2PMatchSubMenuHeader, sWifiP2PMatchFriendMenuOptions + (join ? 0 : 1), n, NO_SLOT, 16,
             17 - 2 * n, 15, 0);
}

// Advances the open menu by one step: input first, then queued printing, then the window's pixels.
// It does not close the menu on an answer; the caller does that with WifiP2PMatch_CloseListMenu.
// With no menu open it returns a cancel, so a caller waiting for an answer is not stuck.
s32 WifiP2PMatch_ListMenuMain(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->listMenu) return LISTMENU_CANCEL;
  const s32 answer = BmpMenuList_Update(v->listMenu);
  if (v->queues[1]) PrintQueue_Main(v->queues[1]);
  if (v->menuWin) BmpWin_FlushChar(v->menuWin);
  return answer;
}

// The party and friend menus keep no position.
void WifiP2PMatch_CloseListMenu(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (v->listMenu) {
    u16 scroll = 0, row = 0;
    BmpMenuList_Free(v->listMenu, &scroll, &row);
    // Scroll plus row is the absolute position in the list, which is what OpenMenuAt takes as its
    // cursor. The test relies on the remembered slots being numbered below
    // WIFI_P2PMATCH_CURSOR_PARTY; NO_SLOT, 255, fails it as well.
    if (v->menuSlot < WIFI_P2PMATCH_CURSOR_PARTY) wk->menuCursors[v->menuSlot] = (u16)(scroll + row);
  }
  v->listMenu = nullptr;
  // The options go after the list that was built on them. Nulling the pointers lets this be called
  // with no menu open, as OpenMenuAt does.
  if (v->options) ListMenuCore_FreeOptionList(v->options);
  v->options = nullptr;
  FreeWindow(v->menuWin);
  if (v->menuPrint) QJL_HeapFree(v->menuPrint);
  v->menuPrint = nullptr;
}

// ---------------------------------------------------------------- the rules window

void WifiP2PMatch_DrawRulesWindow(WifiP2PMatchWork *wk, u32 failedBits, u32 shooter, u32 form) {
  WifiP2PMatchView *v = &wk->view;
  // The old window goes first, so if there are no graphics or no regulation the call ends with no
  // rules window on screen.
  WifiP2PMatch_FreeRulesWindow(wk);
  if (!v->graphicsUp || !wk->regulation) return;
  const bool offer = form == WIFI_P2PMATCH_RULES_OFFER;
  // An offer has no heading and needs 12 tiles; the other forms add four tiles above the lines for
  // it.
  v->sysWin = BmpWin_CreateDynamic(LAYER_WINDOWS, 2, 5, 26, offer ? 12 : 16, MENU_PALETTE, FALSE);
  if (!v->sysWin) return;
  QJL_BitmapFill(BmpWin_GetBitmap(v->sysWin), 255);
  BmpWin_DrawFrame(v->sysWin, BMPWIN_FRAME_QUEUE, RULES_FRAME_CHAR, RULES_FRAME_PALETTE);
  // Only a value of exactly 1 prints the shooter as allowed.
  v->rules = VoskRegulation_CreatePrintMsg(wk->regulation, v->words, Heap(), shooter == 1);
  QJL_StrBuf *heading = nullptr;
  if (form == WIFI_P2PMATCH_RULES_SHOW) heading = makeStrbufLoadBattleTypeText(wk->regulation, Heap());
  if (form == WIFI_P2PMATCH_RULES_PARTY_FAILED || form == WIFI_P2PMATCH_RULES_BOX_FAILED)
    heading = v->msg ? QJL_MsgDataLoadStrbufNew(v->msg, form == WIFI_P2PMATCH_RULES_PARTY_FAILED ? MSG_PARTY_FAILED
                                                                                              : MSG_BOX_FAILED)
                     : nullptr;
  // The heading is a buffer owned here, whichever way it was loaded, and is freed after drawing.
  // The offer form leaves it null.
  if (heading) {
    DrawText(v->sysWin, v->fonts[0], 0, 0, heading, 1);
    QJL_StrBufFree(heading);
  }
  for (u32 i = 0; v->rules && i < REG_PRINT_LINES; i++) {
    const s32 y = (s32)(offer ? 8 * 2 * i : 8 * (2 * i + 4));
    const u32 letter = (failedBits >> i) & 1 ? 4 : 1;
    DrawText(v->sysWin, v->fonts[0], 0, y, v->rules->titles[i], letter);
    DrawText(v->sysWin, v->fonts[0], RULES_VALUE_X, y, v->rules->texts[i], letter);
  }
  BmpWin_FlushChar(v->sysWin);
  BmpWin_FlushMap(v->sysWin);
}

// Frees the printed lines along with the window. Both pointers end up null, so calling it with
// nothing drawn has no effect.
void WifiP2PMatch_FreeRulesWindow(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (v->rules) VoskRegulation_FreePrintMsg(v->rules);
  v->rules = nullptr;
  FreeWindow(v->sysWin);
}

// ---------------------------------------------------------------- the party choice

// Each creature that is not an egg: its level, and the sign of a male or
// female one whose sign is shown.
void WifiP2PMatch_DrawPartyWindow(WifiP2PMatchWork *wk, VoskParty *party) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->graphicsUp) return;
  // The window is kept between draws and only cleared, so the party can be redrawn without making
  // it again. WifiP2PMatch_ClosePartyMenu frees it.
  if (!v->partyWin) {
    v->partyWin = BmpWin_CreateDynamic(LAYER_WINDOWS, 1, 5, 30, 6, MENU_PALETTE, FALSE);
    if (!v->partyWin) return;
  }
  QJL_BitmapFill(BmpWin_GetBitmap(v->partyWin), 0);
  // A null party counts as empty and leaves a blank window.
  const u32 n = party ? VoskParty_GetVskCount(party) : 0;
  for (u32 i = 0; i < n && i < PARTY_SLOTS; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    // An egg leaves its column blank instead of moving the others up, since x comes from the slot:
    // slot 2 has its level at x 81 and its sign at x 110.
    if (VoskParty_GetParam(c, P_EGG, nullptr)) continue;
    // Must come before DrawMessage, which formats the level message from word 0.
    if (v->words) WordSetNumber(v->words, 0, (s32)VoskParty_GetParam(c, P_LEVEL, nullptr), 3, NUMBER_LEFT, FALSE);
    DrawMessage(v, v->partyWin, v->fonts[1], MSG_LEVEL, (s32)(40 * i + 1), 32);
    const u32 gender = VoskParty_GetParam(c, P_GENDER, nullptr);
    if (VoskParty_GetParam(c, P_GENDER_SHOWN, nullptr) && (gender == GENDER_MALE || gender == GENDER_FEMALE))
      DrawMessage(v, v->partyWin, v->fonts[0], gender == GENDER_MALE ? MSG_MALE : MSG_FEMALE, (s32)(40 * i + 30), 16);
  }
  BmpWin_FlushChar(v->partyWin);
  BmpWin_FlushMap(v->partyWin);
}

// Ends the whole party choice: the list, the creature icons and the party window, leaving the
// rules window alone.
void WifiP2PMatch_ClosePartyMenu(WifiP2PMatchWork *wk) {
  WifiP2PMatch_CloseListMenu(wk);
  WifiP2PMatch_FreeVoskIcons(wk);
  FreeWindow(wk->view.partyWin);
}

// The party stays null if there is no save, no battle box or nothing in the box;
// WifiP2PMatch_CheckBattleBoxParty reports that null as its own result. The party built here
// belongs to the work and is released by WifiP2PMatch_FreeBattleBoxParty.
void WifiP2PMatch_CreateBattleBoxParty(WifiP2PMatchWork *wk) {
  BattleBoxSave *box = wk->param && wk->param->save ? getBattleBox(wk->param->save) : nullptr;
  wk->battleBoxParty = box && BattleBoxSave_HasVsk(box) ? convertBoxedVoskSetToParty(box, WIFI_P2PMATCH_HEAP) : nullptr;
}

void WifiP2PMatch_FreeBattleBoxParty(WifiP2PMatchWork *wk) {
  if (wk->battleBoxParty) QJL_HeapFree(wk->battleBoxParty);
  wk->battleBoxParty = nullptr;
}

// Replaces the work's regulation and returns its file number with the shooter flag added. The
// table has one row per rule and one column per mode, so rule 1 with mode 2 reads entry
// WIFI_BATTLE_MODES + 2.
u32 WifiP2PMatch_LoadRegulation(WifiP2PMatchWork *wk, BOOL own) {
  const WifiClubParam *param = wk->param;
  const u32 shooter = own ? param->ownShooter : param->offeredShooter;
  const u32 rule = own ? param->ownBattleRule : wk->battleRule;
  const u32 mode = own ? param->ownBattleMode : wk->battleMode;
  // The kind is the menus' or a decoded code's; kept inside the table all the same.
  const u32 file = sWifiP2PMatchRegulationFiles[(rule % WIFI_BATTLE_RULES) * WIFI_BATTLE_MODES + mode % WIFI_BATTLE_MODES];
  // The work owns the regulation, so a pointer to the old one is dead after this call.
  if (wk->regulation) QJL_HeapFree(wk->regulation);
  wk->regulation = VoskRegulation_LoadNew(file, WIFI_P2PMATCH_HEAP);
  return file | (shooter ? (u32)WIFI_REGULATION_SHOOTER : 0u);
}

// Passing FALSE loads the battle kind held in the work, not the one made of the player's own
// choices.
u32 WifiP2PMatch_LoadMyRegulation(WifiP2PMatchWork *wk) { return WifiP2PMatch_LoadRegulation(wk, FALSE); }

// A result of 0 means the party passes. The bits are cleared first, so they hold only what this
// check reports.
u32 WifiP2PMatch_CheckParty(Regulation *regulation, GameData *gd, u32 *bits) {
  *bits = 0;
  return VoskRegulation_CheckParty(regulation, GameData_GetParty(gd), bits);
}

// With no team there is nothing to check, so all bits are set and a separate code is returned,
// which a caller can tell from a broken rule.
u32 WifiP2PMatch_CheckBattleBoxParty(Regulation *regulation, VoskParty *team, u32 *bits) {
  if (!team) {
    *bits = 0xFFFFFFFFu;
    return WIFI_P2PMATCH_NO_BATTLE_BOX;
  }
  *bits = 0;
  return VoskRegulation_CheckParty(regulation, team, bits);
}

// Needs the regulation loaded first. The battle box team is looked at only if the party fails, and
// the failure bits are dropped; a caller that wants to show them runs the two checks itself.
BOOL WifiP2PMatch_PassesRegulation(WifiP2PMatchWork *wk) {
  u32 bits;
  if (WifiP2PMatch_CheckParty(wk->regulation, wk->param->gameData, &bits) == 0) return TRUE;
  return WifiP2PMatch_CheckBattleBoxParty(wk->regulation, wk->battleBoxParty, &bits) == 0;
}

// Eggs do not count: one creature and five eggs give FALSE, two creatures give TRUE.
BOOL WifiP2PMatch_HasTwoVoskel(WifiP2PMatchWork *wk) {
  return howManyPartyVosksAreNotEggs(GameData_GetParty(wk->param->gameData)) > 1;
}

} // namespace QZ_NS
