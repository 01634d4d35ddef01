// The list menu a script builds, fills, shows and runs until the player
// chooses; labels and descriptions go through the script's word set.
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/key.h"
#include "m2/script_msg.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs one list menu per script run, kept in the shared sub work. InitListMenu prepares it,
// AddItemToListMenu adds options with optional descriptions, FieldScriptEnv_ShowListMenu sizes and
// opens it, and an update function is then called until it returns TRUE. Finishing frees
// everything and writes the answer to the script's result variable. Building a new menu first
// discards one left over.
enum : u32 {
  LIST_MENU_MSG_ARC = 3,
  LIST_MENU_DEFAULT_FILE = 410,
  LIST_MENU_TALL = 0x80,
  LIST_MENU_SPACING = 0x08,  // letter spacing 0, line spacing 1
  LIST_MENU_LETTER_SPACING = 0,
  LIST_MENU_LINE_SPACING = 1,
  LIST_MENU_PAGING = 1 << 9,
  LIST_MENU_CURSOR_WIDTH = 12,
  LIST_MENU_LINE_HEIGHT = 13,
  LIST_MENU_TALL_LINE_HEIGHT = 14,
  LIST_MENU_SHOWN_LINES = 6,
  LIST_MENU_NO_DESCRIPTION = 0xFFFF,
  LIST_MENU_X_ENDED = 0xFFFD,
};

// The request's head, ahead of its spacing byte.
QZ_MACHDATA static ListMenuRequestHead sListMenuPreset;
QZ_ASSET(QZ_GAME_CODE, "script_list_menu_sListMenuPreset", sListMenuPreset, "u8*9")

static ScriptListMenu *MenuOf(FieldScriptEnv *env) { return &env->subwork->listMenu; }

// The alternate buffer takes the raw message and the main buffer the text with its words filled
// in. Clearing first means that missing message data gives empty text instead of what the buffer
// held before.
static void LoadExpanded(ScriptListMenu *m, u16 id, QJL_StrBuf *mainBuf, QJL_StrBuf *altBuf) {
  QJL_StrBufClear(altBuf);
  if (m->msgData) QJL_MsgDataLoadStrbuf(m->msgData, id, altBuf);
  QJL_WordSetFormatStrbuf(m->wordSet, mainBuf, altBuf);
}

// The options have one owner at a time: this work until the menu is shown, the menu afterwards.
// Freeing them here as well would free them twice. The work is left empty at the end, so a second
// call finds nothing to free.
void FreeScriptListMenu(ScriptListMenu *m) {
  if (m->menu) {
    MsgBGPrinter_DeleteMenuFunc(m->menu);  // its options go with it
  } else if (m->options) {
    ListMenuCore_FreeOptionList(m->options);
  }
  // Message data passed in by the caller is only borrowed; the flag marks data that InitListMenu
  // loaded itself.
  if (m->ownsMsgData && m->msgData) QJL_MsgDataFree(m->msgData);
  for (QJL_StrBuf *&d : m->descriptions) {
    if (d) QJL_StrBufFree(d);
    d = nullptr;
  }
  *m = ScriptListMenu{};
}

void FreeListMenuWork(FieldScriptEnv *env) { FreeScriptListMenu(MenuOf(env)); }

// The result variable, word set and any message data passed in are kept as pointers, so they must
// stay valid until the menu ends. With null message data the default file is loaded and owned
// here.
void InitListMenu(FieldScriptEnv *env, u16 x, u16 y, u16 cursor, u8 flags, u8 anchor, u16 *resultVar,
                  QJL_WordSet *wordSet, QJL_MsgData *msgData) {
  ScriptListMenu *m = MenuOf(env);
  // A menu built and never shown would keep its options and file forever.
  if (m->options || m->menu) FreeListMenuWork(env);
  *m = ScriptListMenu{};
  m->x = x;
  m->y = y;
  m->cursor = cursor;
  m->flags = flags;
  m->anchor = anchor;
  m->resultVar = resultVar;
  m->wordSet = wordSet;
  m->msgData = msgData;
  const HeapID heap = FieldScriptEnv_GetHeapID(env);
  if (msgData == nullptr) {
    m->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, (ARCID)LIST_MENU_MSG_ARC, LIST_MENU_DEFAULT_FILE, heap);
    m->ownsMsgData = 1;
  }
  m->options = InitListMenuOptionHeap(SCRIPT_LIST_MENU_OPTIONS, heap);
}

// Both buffers are scratch space and are overwritten. The description is expanded first and
// cloned, because expanding the label then reuses the main buffer.
void AddItemToListMenu(FieldScriptEnv *env, u16 labelId, u16 descriptionId, u16 value, QJL_StrBuf *mainBuf,
                       QJL_StrBuf *altBuf) {
  ScriptListMenu *m = MenuOf(env);
  if (m->options == nullptr || m->wordSet == nullptr || mainBuf == nullptr || altBuf == nullptr) return;
  const HeapID heap = FieldScriptEnv_GetHeapID(env);
  if (descriptionId != LIST_MENU_NO_DESCRIPTION) {
    // Read before the label is appended, so description and option share an index: with two
    // options present the text goes to descriptions[2] and the label becomes option 2.
    // ListMenu_ShowDescription depends on this match.
    const u32 index = ListMenuCore_GetFirstFreeIndex(m->options);
    // When the list is full the item is dropped whole, label included.
    if (index >= SCRIPT_LIST_MENU_OPTIONS) return;
    LoadExpanded(m, descriptionId, mainBuf, altBuf);
    m->descriptions[index] = QJL_StrBufClone(mainBuf, heap);
  }
  LoadExpanded(m, labelId, mainBuf, altBuf);
  AppendListMenuOption(m->options, mainBuf, value, heap);
}

void FieldScriptEnv_ShowListMenu(FieldScriptEnv *env) {
  ScriptListMenu *m = MenuOf(env);
  // Does nothing before InitListMenu or when the menu is already open, so a repeated call cannot
  // create a second one.
  if (m->options == nullptr || m->menu) return;
  ListMenuRequest request{};
  // The preset fills the whole head; its count is replaced further down with the real number of
  // options.
  request.head = sListMenuPreset;
  request.spacing = LIST_MENU_SPACING;
  request.paging = LIST_MENU_PAGING;
  request.charWidth = LIST_MENU_CURSOR_WIDTH;
  request.charHeight = LIST_MENU_LINE_HEIGHT;
  u8 flags = m->flags;
  // The tall bit is taken out because the remaining flags are reduced to one yes or no at the end.
  // 0x80 gives line height 14 and FALSE, 0x81 gives 14 and TRUE, 0x01 gives 13 and TRUE.
  if (flags & LIST_MENU_TALL) {
    flags = (u8)(flags & ~LIST_MENU_TALL);
    request.charHeight = LIST_MENU_TALL_LINE_HEIGHT;
  }
  MsgBGPrinter *printer = FieldScriptEnv_GetMsgBGSys(env);
  const u32 width = CalcListMenuWidth(printer, m->options, 0, LIST_MENU_LETTER_SPACING);
  u32 x = m->x;
  // With anchor 1, x is the right edge: x 200 and width 80 start at 120. For x 50 the unsigned
  // subtraction would wrap around, so 0 is used.
  if (m->anchor == 1) x = x > width ? x - width : 0;  // a menu wider than its anchor starts at the edge
  const u32 count = ListMenuCore_GetOptionCount(m->options);
  // Four options give 4 lines without scrolling; nine give 6 lines with scrolling.
  const u32 lines = count < LIST_MENU_SHOWN_LINES ? count : LIST_MENU_SHOWN_LINES;
  const BOOL scrolls = count > LIST_MENU_SHOWN_LINES;
  const u32 height = CalcListMenuHeight(lines, request.charHeight, LIST_MENU_LINE_SPACING, scrolls);
  request.head.count = (u16)count;
  request.x = (u16)x;
  request.y = m->y;
  request.width = (u16)width;
  request.height = (u16)height;
  // The environment goes along as the list's work pointer, from which ListMenu_ShowDescription
  // gets it back. Once the menu is set, the options belong to it.
  m->menu = ListMenuUI_Create(printer, &request, m->options, ListMenu_ShowDescription, env, 0, m->cursor, flags != 0);
}

// Writes the answer where the set-up asked, after the work is gone.
static BOOL Finish(FieldScriptEnv *env, s32 answer) {
  // Has to be read before the free, which resets the whole work and this pointer with it.
  u16 *result = MenuOf(env)->resultVar;
  FreeListMenuWork(env);
  if (result) *result = (u16)answer;
  return TRUE;
}

// Returns TRUE when the menu is over. A further call after that finds no menu and no result
// variable, so it returns TRUE again and leaves the stored answer alone.
BOOL FieldScriptEnv_UpdateListMenu(FieldScriptEnv *env) {
  ScriptListMenu *m = MenuOf(env);
  if (m->menu == nullptr) return Finish(env, LISTMENU_CANCEL);  // nothing shown: nothing to wait for
  const s32 answer = ListMenuUI_Update(m->menu);
  if (answer == LISTMENU_NONE) return FALSE;
  return Finish(env, answer);
}

BOOL FieldScriptEnv_UpdateListMenuEx(FieldScriptEnv *env) {
  ScriptListMenu *m = MenuOf(env);
  if (m->menu == nullptr) return Finish(env, LISTMENU_CANCEL);
  const s32 answer = ListMenuUI_Update(m->menu);
  if (answer != LISTMENU_NONE) return Finish(env, answer);
  // Tested after the menu's own update, so a choice made in the same call wins over the X key.
  if (GCTX_HIDGetPressedKeys() & KEY_X) return Finish(env, (s32)LIST_MENU_X_ENDED);
  return FALSE;
}

// Called by the list with its cursor position. An option without a description returns early and
// leaves the window's text as it was.
void ListMenu_ShowDescription(BmpMenuList *list, s32, u8) {
  FieldScriptEnv *env = (FieldScriptEnv *)BmpMenuList_GetWork(list);
  if (env == nullptr) return;
  u16 index = 0;
  BmpMenuList_GetCursorIndex(list, &index);
  QJL_StrBuf *description = index < SCRIPT_LIST_MENU_OPTIONS ? MenuOf(env)->descriptions[index] : nullptr;
  if (description == nullptr || !FieldScriptSubEvent_IsRegistered(SCRIPT_SE_SYSTEM_MSG)) return;
  // This pointer is used as a window only while the system message sub event is registered, which
  // the test above ensures.
  InfoSysWin *window = (InfoSysWin *)getMapDisplayInfoPtr(env);
  MsgBGPrinter_ClearInfoSysWin(window);
  MsgBGPrinter_InfoSysWinPrintStrNow(window, 0, 0, description);
}

} // namespace QZ_NS
