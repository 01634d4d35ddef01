// The negotiation's texts and touch buttons: the message window, the label
// slots, the title, friend rows, partner windows, the single buttons and the
// two-item menus. Each window keeps the message id and words it shows; the
// letters come from message file 45 of the ROM.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bmn.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/qxt_nego.h"

namespace QZ_NS {

// Touch rectangles (top, bottom, left, right; 0xFF ends).
QZ_MACHDATA u8 sQxtNegoMessageMainRects[12];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageMainRects", sQxtNegoMessageMainRects, "u8")
QZ_MACHDATA u8 sQxtNegoMessageSearchRects[36];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageSearchRects", sQxtNegoMessageSearchRects, "u8")
QZ_MACHDATA u8 sQxtNegoMessageCancelRect[8];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageCancelRect", sQxtNegoMessageCancelRect, "u8")
// Message ids of the criteria values.
QZ_MACHDATA u16 sQxtNegoMessageLevels[4];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageLevels", sQxtNegoMessageLevels, "u16")
QZ_MACHDATA u16 sQxtNegoMessageKinds[5];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_msg_sQxtNegoMessageKinds", sQxtNegoMessageKinds, "u16")

namespace {

enum : u32 {
  SLOT_TITLE = 12,
  SLOT_ROWS = 13,
  SLOT_LOCATION = 19,
  SLOT_GREETING = 20,
  SLOT_COUNT_LABEL = 21,
  SLOT_COUNT = 22,
  SLOT_HEADING = 23,
  SLOT_NAME = 24,
  MSG_ROW = 28,
  MSG_TITLE_FRIENDS = 30,
  MSG_LOCATION = 34,
  MSG_COUNT = 36,
  MSG_NAME = 37,
  MSG_COUNT_LABEL = 40,
  MSG_PARTNER_HEADING = 41,
  MSG_PARTNER_SHORT = 17,
  MSG_CANCEL = 15,
  MSG_YES = 25,
  MSG_NO = 26,
  MSG_CONFIRM_YES = 27,
  MSG_CONFIRM_NO = 33,
  FLASH_FRAMES = 8,
  CHAR_PIXELS = 8,  // one text unit as wide as a tile when no font measures it
  ROW_TILES = 6,
};

void Put(QxtNegoWindow &w, u32 message, u8 layer, u8 x, u8 y, u8 width, u8 height) {
  w.used = TRUE;
  w.message = message;
  w.layer = layer, w.x = x, w.y = y, w.width = width, w.height = height;
  std::memset(w.words, 0, sizeof w.words);
}

void Clear(QxtNegoWindow &w) { std::memset(&w, 0, sizeof w); }

void Word(QxtNegoWindow &w, u32 n, const u16 *text, u32 length) {
  for (u32 i = 0; i < length && i < 15 && text[i] != 0xFFFF && text[i]; i++) w.words[n][i] = text[i];
}

void NumberWord(QxtNegoWindow &w, u32 n, u32 value, u32 digits) {
  for (u32 i = 0; i < digits && i < 15; i++) {
    w.words[n][digits - 1 - i] = (u16)('0' + value % 10);
    value /= 10;
  }
}

void UseButtons(QxtNegoMessage *msg, const u8 *table, void (*dispatcher)(u32, u32, void *), void *work) {
  if (msg->buttons) QJL_BMN_Delete(msg->buttons), msg->buttons = nullptr;
  msg->buttonTable = table;
  if (table && dispatcher) msg->buttons = QJL_BMN_Create(table, dispatcher, work, msg->heapId);
}

QxtNegoMenu *Menu(QxtNegoMessage *msg, u32 first, u32 second, u32 pos) {
  QxtNegoMenu *m = (QxtNegoMenu *)QJL_HeapAlloc(msg->heapId, sizeof(QxtNegoMenu), TRUE);
  std::memset(m, 0, sizeof *m);
  m->first = first, m->second = second, m->pos = pos;
  m->decided = -1;
  return m;
}

u32 TextLength(const u16 *text, u32 max) {
  u32 n = 0;
  while (n < max && text[n] && text[n] != 0xFFFF) n++;
  return n;
}

} // namespace

s32 QxtNegoMessage_ButtonWidth(u32 pixels) { return (s32)((pixels + 32) / 16); }

QxtNegoMessage *QxtNegoMessage_Create(u16 heapId, u32 fileId) {
  QxtNegoMessage *m = (QxtNegoMessage *)QJL_HeapAlloc(heapId, sizeof(QxtNegoMessage), TRUE);
  std::memset(m, 0, sizeof *m);
  m->heapId = heapId;
  m->fileId = fileId;
  return m;
}

void QxtNegoMessage_Free(QxtNegoMessage *msg) {
  if (!msg) return;
  UseButtons(msg, nullptr, nullptr, nullptr);
  QxtNegoMessage_FreeCancelButton(msg);
  QJL_HeapFree(msg);
}

void QxtNegoMessage_Update(QxtNegoMessage *msg) {
  if (msg->cancelButton && msg->cancelButton->flash > 0) msg->cancelButton->flash--;
}

void QxtNegoMessage_Print(QxtNegoMessage *msg, u32 id) {
  // The window keeps the size of the call that made it until it is cleared.
  if (!msg->mainWindow.used) Put(msg->mainWindow, id, 1, 1, 19, 30, 4);
  msg->mainWindow.message = id;
}

void QxtNegoMessage_PrintShort(QxtNegoMessage *msg, u32 id) {
  if (!msg->mainWindow.used) Put(msg->mainWindow, id, 1, 1, 21, 30, 2);
  msg->mainWindow.message = id;
}

void QxtNegoMessage_ClearWindow(QxtNegoMessage *msg) { Clear(msg->mainWindow); }

// Texts are drawn whole.
BOOL QxtNegoMessage_IsDone(QxtNegoMessage *) { return TRUE; }

// Slot 0 when all twelve are taken: nothing new is drawn.
u32 QxtNegoMessage_AddLabel(QxtNegoMessage *msg, u32 id, u32 x, u32 y, u32 width, u32 layer) {
  for (u32 s = 0; s < QXTNEGO_LABELS; s++) {
    if (msg->windows[s].used) continue;
    Put(msg->windows[s], id, (u8)layer, (u8)x, (u8)y, (u8)width, 2);
    return s;
  }
  return 0;
}

u32 QxtNegoMessage_AddMenuLabel(QxtNegoMessage *msg, u32 id, u32 x, u32 y) {
  return QxtNegoMessage_AddLabel(msg, id, x, y, 20, 6);
}

void QxtNegoMessage_SetLabel(QxtNegoMessage *msg, u32 id, u32 slot) {
  if (slot < QXTNEGO_LABELS && msg->windows[slot].used) msg->windows[slot].message = id;
}

void QxtNegoMessage_ClearLabels(QxtNegoMessage *msg) {
  for (u32 s = 0; s < QXTNEGO_LABELS; s++) msg->windows[s].message = 0;
}

void QxtNegoMessage_FreeLabels(QxtNegoMessage *msg) {
  for (u32 s = 0; s < QXTNEGO_LABELS; s++) Clear(msg->windows[s]);
  msg->letterColour = 1;
}

void QxtNegoMessage_ShowMainMenu(QxtNegoMessage *msg, void (*dispatcher)(u32, u32, void *), void *work) {
  QxtNegoMessage_FreeLabels(msg);
  QxtNegoMessage_AddLabel(msg, 0, 8, 7, 16, 6);
  QxtNegoMessage_AddLabel(msg, 1, 8, 13, 16, 6);
  UseButtons(msg, sQxtNegoMessageMainRects, dispatcher, work);
}

void QxtNegoMessage_ShowSearchMenu(QxtNegoMessage *msg, void (*dispatcher)(u32, u32, void *), void *work, s32 level,
                                   s32 myKind, s32 wantKind) {
  QxtNegoMessage_FreeLabels(msg);
  msg->letterColour = 15;
  QxtNegoMessage_AddMenuLabel(msg, 2, 0, 0);
  QxtNegoMessage_AddMenuLabel(msg, 3, 3, 6);
  QxtNegoMessage_AddMenuLabel(msg, 23, 1, 11);
  QxtNegoMessage_AddMenuLabel(msg, 24, 1, 16);
  msg->letterColour = 1;
  msg->levelLabel = QxtNegoMessage_AddMenuLabel(msg, sQxtNegoMessageLevels[(u32)level % 4], 13, 6);
  msg->myKindLabel = QxtNegoMessage_AddMenuLabel(msg, sQxtNegoMessageKinds[(u32)myKind % 5], 16, 11);
  msg->wantKindLabel = QxtNegoMessage_AddMenuLabel(msg, sQxtNegoMessageKinds[(u32)wantKind % 5], 16, 16);
  UseButtons(msg, sQxtNegoMessageSearchRects, dispatcher, work);
}

void QxtNegoMessage_SetLevel(QxtNegoMessage *msg, s32 level) {
  QxtNegoMessage_SetLabel(msg, sQxtNegoMessageLevels[(u32)level % 4], msg->levelLabel);
}
void QxtNegoMessage_SetMyKind(QxtNegoMessage *msg, s32 kind) {
  QxtNegoMessage_SetLabel(msg, sQxtNegoMessageKinds[(u32)kind % 5], msg->myKindLabel);
}
void QxtNegoMessage_SetWantKind(QxtNegoMessage *msg, s32 kind) {
  QxtNegoMessage_SetLabel(msg, sQxtNegoMessageKinds[(u32)kind % 5], msg->wantKindLabel);
}

void QxtNegoMessage_HideMenu(QxtNegoMessage *msg) { UseButtons(msg, nullptr, nullptr, nullptr); }

void QxtNegoMessage_UpdateButtons(QxtNegoMessage *msg) {
  if (msg->buttons) QJL_BMN_Main(msg->buttons);
}

// ---------------------------------------------------------------- buttons and menus

QxtNegoButton *QxtNegoMessage_CreateButton(QxtNegoMessage *msg, u32 id) {
  QxtNegoButton *b = (QxtNegoButton *)QJL_HeapAlloc(msg->heapId, sizeof(QxtNegoButton), TRUE);
  std::memset(b, 0, sizeof *b);
  b->message = id;
  // Without the font's measure a text counts as empty: the least button.
  b->width = 2 * QxtNegoMessage_ButtonWidth(0);
  b->column = 16 - QxtNegoMessage_ButtonWidth(0);
  return b;
}

void QxtNegoMessage_FreeButton(QxtNegoButton *button) {
  if (button) QJL_HeapFree(button);
}

void QxtNegoMessage_FlashButton(QxtNegoButton *button) {
  if (button) button->flash = FLASH_FRAMES;
}

BOOL QxtNegoMessage_IsButtonFlashDone(QxtNegoButton *button) {
  if (!button) return TRUE;
  if (button->flash > 0) button->flash--;
  return button->flash == 0;
}

void QxtNegoMessage_CreateCancelButton(QxtNegoMessage *msg, void (*dispatcher)(u32, u32, void *), void *work) {
  QxtNegoMessage_FreeCancelButton(msg);
  QxtNegoButton *b = (QxtNegoButton *)QJL_HeapAlloc(msg->heapId, sizeof(QxtNegoButton), TRUE);
  std::memset(b, 0, sizeof *b);
  b->message = MSG_CANCEL;
  b->column = 10, b->width = 12;
  b->active = !GCTX_HIDIsUsingTouch();
  msg->cancelButton = b;
  UseButtons(msg, sQxtNegoMessageCancelRect, dispatcher, work);
}

void QxtNegoMessage_PressCancelButton(QxtNegoMessage *msg) {
  if (msg->cancelButton) msg->cancelButton->flash = FLASH_FRAMES;
}

BOOL QxtNegoMessage_IsCancelPressDone(QxtNegoMessage *msg) {
  if (msg->cancelButton && msg->cancelButton->flash > 0) return FALSE;
  QxtNegoMessage_FreeCancelButton(msg);
  return TRUE;
}

void QxtNegoMessage_FreeCancelButton(QxtNegoMessage *msg) {
  if (msg->cancelButton) QJL_HeapFree(msg->cancelButton), msg->cancelButton = nullptr;
}

QxtNegoMenu *QxtNegoMessage_CreateYesNo(QxtNegoMessage *msg, u32 pos) { return Menu(msg, MSG_YES, MSG_NO, pos); }

QxtNegoMenu *QxtNegoMessage_CreateConfirm(QxtNegoMessage *msg, u32 pos) {
  return Menu(msg, MSG_CONFIRM_YES, MSG_CONFIRM_NO, pos);
}

// Keys as a two-item menu takes them: up and down move, A decides the
// cursor's item, B the last one.
void QxtNegoMessage_UpdateMenu(QxtNegoMenu *menu) {
  if (!menu) return;
  if (menu->decided >= 0) {
    if (menu->flash > 0) menu->flash--;
    return;
  }
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (keys & QXTNEGO_KEY_UP) menu->cursor = 0;
  else if (keys & QXTNEGO_KEY_DOWN) menu->cursor = 1;
  else if (keys & QXTNEGO_KEY_A) menu->decided = menu->cursor, menu->flash = FLASH_FRAMES;
  else if (keys & QXTNEGO_KEY_B) menu->decided = 1, menu->flash = FLASH_FRAMES;
}

s32 QxtNegoMessage_MenuResult(QxtNegoMenu *menu) {
  if (!menu || menu->decided < 0 || menu->flash > 0) return -1;
  return menu->decided;
}

void QxtNegoMessage_FreeMenu(QxtNegoMenu *menu) {
  if (menu) QJL_HeapFree(menu);
}

// ---------------------------------------------------------------- title, heading and partner

void QxtNegoMessage_PrintTitle(QxtNegoMessage *msg, u32 id) { Put(msg->windows[SLOT_TITLE], id, 1, 0, 0, 14, 2); }

void QxtNegoMessage_PrintHeading(QxtNegoMessage *msg, u32 id) {
  Put(msg->windows[SLOT_HEADING], id, 1, 1, 13, 14, 3);
}

void QxtNegoMessage_ShowPartner(QxtNegoMessage *msg, const PlayerInfo *info, u32 count) {
  QxtNegoWindow &name = msg->windows[SLOT_NAME];
  Put(name, MSG_NAME, 1, 11, 10, 10, 3);
  if (info) Word(name, 0, info->name, PLAYER_NAME_CHARS);
  Put(msg->windows[SLOT_COUNT_LABEL], MSG_COUNT_LABEL, 1, 21, 4, 10, 2);
  QxtNegoWindow &c = msg->windows[SLOT_COUNT];
  Put(c, MSG_COUNT, 1, 21, 6, 10, 3);
  NumberWord(c, 0, count, 5);
  QxtNegoMessage_PrintHeading(msg, MSG_PARTNER_HEADING);
  QxtNegoMessage_PrintLocation(msg, info);
  QxtNegoMessage_PrintShort(msg, MSG_PARTNER_SHORT);
}

void QxtNegoMessage_PrintLocation(QxtNegoMessage *msg, const PlayerInfo *info) {
  QxtNegoWindow &w = msg->windows[SLOT_LOCATION];
  Put(w, MSG_LOCATION, 1, 1, 15, 30, 5);
  // The country's and province's numbers stand for their names here.
  NumberWord(w, 0, info ? info->country : 0, 3);
  NumberWord(w, 1, info ? info->province : 0, 3);
}

void QxtNegoMessage_ClearLocation(QxtNegoMessage *msg) { Clear(msg->windows[SLOT_LOCATION]); }

void QxtNegoMessage_CreateQMSDraw(QxtNegoMessage *msg, QxtNegoDisp *) { msg->sentenceDrawer = TRUE; }

void QxtNegoMessage_PrintPhrase(QxtNegoMessage *msg, const QMSData *sentence) {
  if (!msg->sentenceDrawer || !sentence) return;
  msg->phrase = *sentence;
  msg->phraseShown = TRUE;
  Put(msg->windows[SLOT_GREETING], 0, 1, 1, 15, 30, 5);
}

void QxtNegoMessage_FreeQMSDraw(QxtNegoMessage *msg) {
  msg->sentenceDrawer = FALSE;
  msg->phraseShown = FALSE;
}

// ---------------------------------------------------------------- friend rows

void QxtNegoMessage_PrintFriend(QxtNegoMessage *msg, const PlayerInfo *entry, u32 slot) {
  if (slot >= QXTNEGO_LIST_SLOTS || !entry) return;
  QxtNegoWindow &w = msg->windows[SLOT_ROWS + slot];
  Put(w, MSG_ROW, 6, 6, (u8)(ROW_TILES * slot + 1), 24, 4);
  Word(w, 0, entry->name, TextLength(entry->name, PLAYER_NAME_CHARS));
  NumberWord(w, 1, entry->id & 0xFFFF, 5);
  NumberWord(w, 2, entry->country, 3);
}

void QxtNegoMessage_ShowFriendList(QxtNegoMessage *msg, GameData *gameData) {
  msg->letterColour = 15;
  QxtNegoMessage_AddLabel(msg, MSG_TITLE_FRIENDS, 0, 0, 20, 5);
  for (s32 e = 0; e < 3; e++) QxtNegoMessage_PrintFriend(msg, QxtNego_GetFriend(gameData, e), (u32)e + 2);
}

void QxtNegoMessage_PrintFriends(QxtNegoMessage *msg, GameData *gameData, s32 first) {
  for (s32 s = 0; s < (s32)QXTNEGO_LIST_SLOTS; s++)
    if (first + s >= 0) QxtNegoMessage_PrintFriend(msg, QxtNego_GetFriend(gameData, first + s), (u32)s);
}

void QxtNegoMessage_PrintFirstFriend(QxtNegoMessage *msg, GameData *gameData, s32 index) {
  QxtNegoMessage_PrintFriend(msg, QxtNego_GetFriend(gameData, index), 0);
}

void QxtNegoMessage_PrintLastFriend(QxtNegoMessage *msg, GameData *gameData, s32 index) {
  QxtNegoMessage_PrintFriend(msg, QxtNego_GetFriend(gameData, index), 5);
}

void QxtNegoMessage_ShiftFriendsUp(QxtNegoMessage *msg) {
  QxtNegoWindow *rows = &msg->windows[SLOT_ROWS];
  for (u32 s = 0; s + 1 < QXTNEGO_LIST_SLOTS; s++) {
    rows[s] = rows[s + 1];
    if (rows[s].used) rows[s].y = (u8)(rows[s].y - ROW_TILES);
  }
  Clear(rows[5]);
}

void QxtNegoMessage_ShiftFriendsDown(QxtNegoMessage *msg) {
  QxtNegoWindow *rows = &msg->windows[SLOT_ROWS];
  for (u32 s = QXTNEGO_LIST_SLOTS - 1; s > 0; s--) {
    rows[s] = rows[s - 1];
    if (rows[s].used) rows[s].y = (u8)(rows[s].y + ROW_TILES);
  }
  Clear(rows[0]);
}

void QxtNegoMessage_Reset(QxtNegoMessage *msg) {
  Clear(msg->windows[SLOT_TITLE]);
  QxtNegoMessage_FreeCancelButton(msg);
  for (u32 s = 0; s < QXTNEGO_LIST_SLOTS; s++) Clear(msg->windows[SLOT_ROWS + s]);
  QxtNegoMessage_FreeLabels(msg);
}

} // namespace QZ_NS
