// The Wi-Fi notes' code input mode (the name entry and code input run with
// the shared drawing freed), the friend code rules, the own code page and
// a met friend's information page.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_params.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/g2d_io.h"
#include "m2/cl_act.h"
#include "m2/code_input.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/name_entry.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_helpers.h"
#include "m2/snd.h"
#include "m2/trainer_card.h"
#include "m2/voskgra.h"
#include "m2/wifi_list.h"
#include "m2/wifi_note.h"
#include "m2/wifi_note_tables.h"
#include "m2/wipe.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

// Three pages run as step machines: each Main function switches on data->step, is called again
// until it returns TRUE, and names what follows with WifiNoteData_SetNext on the way out. The code
// input page gathers a name and a code into data, WifiNoteData_AddFriend turns such a pair into a
// stored friend, and the information page walks the met friends through data->friendPos. Each page
// owns the windows, screens and actors it makes, and has one leave or free function that releases
// them and nulls the pointers. Windows, word set and print queue are reached through the shared
// WifiNoteDraw, so its contents must be put back in order before a page returns.
QZ_MACHDATA u8 sWifiNoteFriendKeyDigitsMax[4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendKeyDigitsMax", sWifiNoteFriendKeyDigitsMax, "u8")
QZ_MACHDATA u32 sWifiNoteFriendInfoScreenFiles[4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoScreenFiles", sWifiNoteFriendInfoScreenFiles, "u32")
QZ_MACHDATA u8 sWifiNoteMyCodeTouchRects[12];
// WifiNoteMyCode_Main takes rectangle 0 as return and rectangle 1 as exit, so the order of the
// rows matters.
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteMyCodeTouchRects", sWifiNoteMyCodeTouchRects, "u8")
QZ_MACHDATA s32 sWifiNoteFriendInfoCharOffsets[3];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoCharOffsets", sWifiNoteFriendInfoCharOffsets, "s32")
QZ_MACHDATA u8 sWifiNoteFriendInfoWindowCounts[WIFI_NOTE_INFO_GROUPS];
// These counts are clamped in InfoSetUpAreas, so a larger value here cannot run past a group's
// rectangles.
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoWindowCounts", sWifiNoteFriendInfoWindowCounts, "u8")
QZ_MACHDATA u8 sWifiNoteFriendInfoRects0[WIFI_NOTE_INFO_GROUP_RECTS * 4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoRects0", sWifiNoteFriendInfoRects0, "u8")
QZ_MACHDATA u8 sWifiNoteFriendInfoRects1[WIFI_NOTE_INFO_GROUP_RECTS * 4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoRects1", sWifiNoteFriendInfoRects1, "u8")
QZ_MACHDATA u8 sWifiNoteFriendInfoRects2[WIFI_NOTE_INFO_GROUP_RECTS * 4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoRects2", sWifiNoteFriendInfoRects2, "u8")
QZ_MACHDATA u8 sWifiNoteFriendInfoRects3[WIFI_NOTE_INFO_GROUP_RECTS * 4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoRects3", sWifiNoteFriendInfoRects3, "u8")
QZ_MACHDATA u8 sWifiNoteFriendInfoRects4[WIFI_NOTE_INFO_GROUP_RECTS * 4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoRects4", sWifiNoteFriendInfoRects4, "u8")
QZ_MACHDATA u8 sWifiNoteFriendInfoRects5[WIFI_NOTE_INFO_GROUP_RECTS * 4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoRects5", sWifiNoteFriendInfoRects5, "u8")
QZ_MACHDATA u8 sWifiNoteFriendInfoRects6[WIFI_NOTE_INFO_GROUP_RECTS * 4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoRects6", sWifiNoteFriendInfoRects6, "u8")
QZ_MACHDATA u8 sWifiNoteFriendInfoRects7[WIFI_NOTE_INFO_GROUP_RECTS * 4];
QZ_ASSET(QZ_GAME_CODE, "wifi_note_sWifiNoteFriendInfoRects7", sWifiNoteFriendInfoRects7, "u8")

namespace {

// The RECT_ values are the row numbers handed back for sWifiNoteFriendInfoTouchRects, so they must
// follow that table's order. CODE_WINDOW_TILES is both the width of the own code window and the
// right edge its digits are laid back from.
enum : u32 {
  LAYER_MAIN = 0,
  LAYER_INFO = 1,
  LAYER_PAGE = 2,
  LAYER_TEXT = 3,
  PALETTE_TEXT = 10,
  CODE_WINDOW_TILES = 14,
  MOVE_WAIT = 4,
  MY_CODE_SCREEN = 6,
  TRAINER_PALETTE_OFFSET = 192,
  INFO_WINDOWS = 10,
  RECT_DOWN = 0,
  RECT_UP = 1,
  RECT_RETURN = 2,
  RECT_EXIT = 3,
  GENDER_UNKNOWN = 2,
  FILL_ENTRY = 17,  // the value is the whole screen entry
};
enum : u16 { COLOUR_PLAIN = 1088, COLOUR_TITLE = 15424 };
// The arrows' sequences: another met friend to go to, none, pressed.
enum : u16 { SEQ_DOWN = 2, SEQ_UP = 3, SEQ_DOWN_OFF = 16, SEQ_UP_OFF = 17, SEQ_DOWN_PRESSED = 10, SEQ_UP_PRESSED = 11 };

// Half-width and full-width digits; the game's own full-width digits are
// those the number formatter writes, which is how the code input hands
// its digits back.
BOOL IsDigit(u16 c, u32 *digit, const u16 *gameDigits) {
  // The comma stores the digit first and then returns TRUE: '7' minus '0' stores 7.
  if (c >= '0' && c <= '9') return *digit = c - '0', TRUE;
  if (c >= 0xFF10 && c <= 0xFF19) return *digit = c - 0xFF10u, TRUE;
  // An entry of 0xFFFF marks a digit whose game character could not be learned. The caller tests
  // for the end of the string before it comes here.
  for (u32 v = 0; v < 10; v++)
    if (gameDigits[v] == c) return *digit = v, TRUE;
  // The output is left untouched here, so it may be read only after TRUE.
  return FALSE;
}

void *OwnUserData(WifiNoteData *data) { return WifiList_GetMyUserData(WifiNoteData_GetList(data)); }

// Builds the parameters for the name entry. The friend at friendPos matters only for a rename; for
// a new friend the icon stays 0xFFFF and no old name is given.
NameEntryParam *NameParam(WifiNoteData *data, BOOL rename, HeapID heap) {
  WifiList *list = WifiNoteData_GetList(data);
  const u32 slot = data->friends.slot[data->friendPos];
  u16 icon = 0xFFFF;
  // A friend added by code has GENDER_UNKNOWN, so there is no appearance to show yet and the icon
  // stays at 0xFFFF.
  if (rename && WifiList_GetFriendParam(list, slot, WIFILIST_GENDER) != GENDER_UNKNOWN)
    icon = (u16)WifiList_GetFriendParam(list, slot, WIFILIST_APPEARANCE);
  QJL_StrBuf *old = nullptr;
  // The old name is offered once: the flag is cleared here, and a later rename starts without it
  // unless the flag is set again.
  if (rename && data->oldNameFlag && data->oldName) {
    old = QJL_StrBufCreate(WIFI_NOTE_STRING_CHARS, heap);
    QJL_StrBufLoadFixedString(old, data->oldName, WIFILIST_NAME_CHARS);
    data->oldNameFlag = 0;
  }
  NameEntryParam *p = setupNameEntry(heap, NAME_ENTRY_MODE_FRIEND, icon, 0, WIFI_NOTE_NAME_CHARS, old,
                                     getTrainerGameInfoAddress(GameData_GetSaveControl(data->gameData)));
  if (old) QJL_StrBufFree(old);
  return p;
}

} // namespace

// ---------------------------------------------------------------- friend codes

u64 WifiNote_StrToFriendKey(const QJL_StrBuf *string, BOOL *ok) {
  *ok = FALSE;
  // The code is built from left to right, so "12" goes 0, 1, 12. *ok turns TRUE only when the end
  // of the string is reached; on a bad character the digits read so far are still returned, so
  // callers must test *ok and not the value. An empty string gives 0 with *ok TRUE.
  u64 value = 0;
  // A 64-bit code holds at most 19 digits whatever the table says.
  const u32 max = sWifiNoteFriendKeyDigitsMax[0] < 19 ? sWifiNoteFriendKeyDigitsMax[0] : 19u;
  const u16 *c = QJL_StrBufGetStringPtr((QJL_StrBuf *)string);
  const u32 length = QJL_StrBufGetCharCount(string);
  u16 gameDigits[10];
  // Formatting 0 to 9 one at a time shows which character the game uses for each digit. The
  // scratch buffer is needed only for this loop.
  QJL_StrBuf *scratch = QJL_StrBufCreate(4, 0);
  for (u32 v = 0; v < 10; v++) {
    QJL_WordSetFormatNumber(scratch, (s32)v, 1, NUMBER_ZEROS, FALSE);
    // Anything but exactly one character is no usable digit, so the entry gets a value that
    // IsDigit will not meet in a string.
    gameDigits[v] = QJL_StrBufGetCharCount(scratch) == 1 ? QJL_StrBufGetStringPtr(scratch)[0] : 0xFFFF;
  }
  QJL_StrBufFree(scratch);
  for (u32 i = 0;; i++) {
    // The end is tested before the length limit, so a code of exactly max digits passes. With a
    // max of 12, the twelfth digit is added at i = 11 and i = 12 finds the end; a thirteenth digit
    // would break out with *ok still FALSE.
    if (i >= length || c[i] == QJL_StrBufGetTerminator()) {
      *ok = TRUE;
      break;
    }
    u32 digit = 0;
    if (i >= max || !IsDigit(c[i], &digit, gameDigits)) break;
    value = value * 10 + digit;
  }
  return value;
}

// Splits the code into three groups of four digits for word slots 1 to 3: 123456789012 becomes
// 1234, 5678 and 9012. The remainder in the first group drops whatever lies above the twelfth
// digit.
void WifiNoteDraw_SetFriendCode(WifiNoteDraw *d, u64 code) {
  WordSetNumber(d->wordSet, 1, (s32)(code / 100000000ull % 10000), 4, 2, TRUE);
  WordSetNumber(d->wordSet, 2, (s32)(code / 10000 % 10000), 4, 2, TRUE);
  WordSetNumber(d->wordSet, 3, (s32)(code % 10000), 4, 2, TRUE);
}

// Checks come first and writing last: the text must parse, the key must differ from the player's
// own and pass the library's check, and it must not be in the list yet. Nothing in the list
// changes until all of these have passed.
u32 WifiNoteData_AddFriend(WifiNoteData *data, const QJL_StrBuf *code, const QJL_StrBuf *name) {
  WifiList *list = WifiNoteData_GetList(data);
  const u64 own = XNC_CreateFriendKey(WifiList_GetMyUserData(list));
  u32 slot = 0;
  while (slot < WIFILIST_FRIEND_MAX && WifiList_IsFriendValid(list, slot)) slot++;
  if (slot >= WIFILIST_FRIEND_MAX) return WIFI_NOTE_ADD_OK;
  BOOL ok = FALSE;
  const u64 key = WifiNote_StrToFriendKey(code, &ok);
  // The parse result has to be tested together with the comparison, since a failed parse still
  // yields a number.
  if (!ok || key == own) return WIFI_NOTE_ADD_BAD_CODE;
  if (!XNC_CheckFriendKey(WifiList_GetMyUserData(list), key)) return WIFI_NOTE_ADD_BAD_CODE;
  s32 found = -1;
  // A result of 0 is taken as a match. The place found is not used, only the fact that the key is
  // there.
  if (WifiList_FindFriendKey(list, key, &found) == 0) return WIFI_NOTE_ADD_KNOWN;
  XNC_CreateFriendKeyToken(WifiList_GetFriendData(list, slot), key);
  WifiList_StoreFriendName(list, slot, name);
  // Until the gender is set to something else, NameParam gives this friend no icon.
  WifiList_SetFriendParam(list, slot, WIFILIST_GENDER, GENDER_UNKNOWN);
  return WIFI_NOTE_ADD_OK;
}

namespace {

// The place of the next met friend that way, or -1; with `stopAtStart` the
// search ends when it comes back round.
s32 FindMet(const WifiNoteData *data, u32 direction) {
  // A direction other than 0 walks forward and 0 walks backward, both wrapping round the roster.
  // Going back from place 0 with a count of 5 gives (0 + 4) % 5 = 4.
  const WifiNoteFriends &f = data->friends;
  if (f.count == 0) return -1;
  s32 pos = data->friendPos;
  // At most count - 1 steps are made, so the current friend is not offered as a move target. With
  // a single friend the loop does not run at all and the result is -1.
  for (u32 i = 0; i + 1 < f.count; i++) {
    pos = direction ? (pos + 1) % (s32)f.count : (pos + (s32)f.count - 1) % (s32)f.count;
    if (pos == data->friendPos) return -1;
    // Friends in the roster that have not been met are passed over.
    if (f.metNumber[pos] != WIFI_NOTE_MET_NONE) return pos;
  }
  return -1;
}

} // namespace

// Uses the same search as WifiNoteData_MoveFriend, so a move that is allowed here succeeds there
// while the roster and friendPos stay as they are.
BOOL WifiNoteData_CanMoveFriend(const WifiNoteData *data, u32 direction) { return FindMet(data, direction) >= 0; }

// Leaves friendPos alone when there is nobody to move to.
BOOL WifiNoteData_MoveFriend(WifiNoteData *data, u32 direction) {
  const s32 pos = FindMet(data, direction);
  if (pos < 0) return FALSE;
  data->friendPos = (u8)pos;
  return TRUE;
}

// ---------------------------------------------------------------- the code input mode

BOOL WifiNoteCodeIn_Main(WifiNoteCodeIn *st, WifiNoteData *data, WifiNoteDraw *d) {
  const HeapID heap = WIFI_NOTE_HEAP;
  // A new friend goes through steps 0, 1, 2 and 3, or 0, 1 and 3 if the name is cancelled. A
  // rename goes through 4, 5 and 6. Steps 3 and 6 share the clean-up.
  switch (data->step) {
  case 0:
  case 4: {
    const BOOL rename = data->step == 4;
    // The sub overlay stays unloaded while the input processes run; steps 3 and 6 load it again.
    QJL_OvlUnload(WIFI_NOTE_SUB_OVERLAY);
    st->nameParam = NameParam(data, rename, heap);
    // Only a new friend needs a code, entered in three groups of four digits. A rename makes no
    // code parameters, which is why the clean-up tests the pointer.
    if (!rename) {
      const u32 groups[3] = {4, 4, 4};
      st->codeParam = CodeInParam_Create(heap, 0, 0, WIFI_NOTE_CODE_DIGITS, groups);
    }
    // From here until WifiNoteDraw_Init in step 3 or 6 nothing may draw through d.
    WifiNoteDraw_Exit(d);
    st->procs = QJL_ProcMgrCreate(heap);
    QJL_ProcMgrQueueProc(st->procs, NAME_ENTRY_OVERLAY, &NAME_ENTRY_PROC_FUNCTIONS, st->nameParam);
    data->step = rename ? 5 : 1;
    break;
  }
  case 1:
    // A result other than 0 means the process is still running.
    if (QJL_ProcMgrUpdate(st->procs) != 0) break;
    // Cancelling the name skips the code input. The parameters are still held at this point and
    // are freed by step 3.
    if (NameEntryParam_IsCanceled(st->nameParam)) {
      QJL_ProcMgrFree(st->procs);
      st->procs = nullptr;
      WifiNoteData_SetNext(data, WIFI_NOTE_MODE_SELECT, 0);
      data->step = 3;
      break;
    }
    // The code input is queued on the same process manager, so the manager is freed only after
    // step 2.
    QJL_ProcMgrQueueProc(st->procs, CODEIN_OVERLAY, &CODEIN_PROC_FUNCTIONS, st->codeParam);
    data->step = 2;
    break;
  case 2:
    if (QJL_ProcMgrUpdate(st->procs) != 0) break;
    QJL_ProcMgrFree(st->procs);
    st->procs = nullptr;
    // Name and code must be copied out now, because step 3 frees both parameter blocks.
    NameEntryParam_GetName(st->nameParam, data->name);
    QJL_StrBufCopy(data->code, st->codeParam->result);
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_SELECT, 7);
    data->step = 3;
    break;
  case 3:
  case 6:
    if (st->nameParam) NameEntryParam_Free(st->nameParam);
    if (st->codeParam) CodeInParam_Free(st->codeParam);
    st->nameParam = nullptr;
    st->codeParam = nullptr;
    // The overlay goes back in before the drawing is built again, undoing step 0 or 4 in reverse
    // order.
    QJL_OvlLoad(WIFI_NOTE_SUB_OVERLAY);
    WifiNoteDraw_Init(d, heap);
    return TRUE;
  case 5:
    if (QJL_ProcMgrUpdate(st->procs) != 0) break;
    QJL_ProcMgrFree(st->procs);
    st->procs = nullptr;
    // The player may have changed between touch and keys during the name entry, so the input state
    // is taken afresh.
    data->touch = GCTX_HIDIsUsingTouch() ? 1 : 0;
    // Cancelled and finished renames enter the list at different steps, and only a finished one
    // overwrites data->name.
    if (NameEntryParam_IsCanceled(st->nameParam)) {
      WifiNoteData_SetNext(data, WIFI_NOTE_MODE_LIST, 15);
    } else {
      WifiNoteData_SetNext(data, WIFI_NOTE_MODE_LIST, 14);
      NameEntryParam_GetName(st->nameParam, data->name);
    }
    data->step = 6;
    break;
  default: return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the own code page

namespace {

// Both ways out of the own code page end here. Each pointer is tested and then nulled, so a window
// or screen that was never made is no problem.
void MyCodeLeave(WifiNoteMyCode *st, WifiNoteDraw *d) {
  WifiNoteDraw_HideTitle(d);
  QJL_BGSysFillScr(LAYER_PAGE, 0);
  QJL_BGSysFillScr(LAYER_TEXT, 0);
  QJL_BGSysQueueScrLoad(LAYER_PAGE);
  QJL_BGSysQueueScrLoad(LAYER_TEXT);
  // The print windows are reset while the page's windows still exist; the loop after it frees
  // them.
  WifiNoteDraw_ResetPrintWindows(d);
  for (BmpWin **w : {&st->text, &st->code})
    if (*w) BmpWin_ClearScreen(*w), BmpWin_Free(*w), *w = nullptr;
  // Only the file is a heap block of its own; screen came out of the same read, so it is nulled
  // and not freed.
  if (st->screenFile) QJL_HeapFree(st->screenFile);
  st->screenFile = st->screen = nullptr;
}

} // namespace

BOOL WifiNoteMyCode_Main(WifiNoteMyCode *st, WifiNoteData *data, WifiNoteDraw *d) {
  switch (data->step) {
  case 0: {
    st->text = WifiNote_CreateWindow(d, LAYER_TEXT, 2, 10, 30, 8, PALETTE_TEXT, 0);
    st->code = WifiNote_CreateWindow(d, LAYER_TEXT, 9, 6, CODE_WINDOW_TILES, 2, PALETTE_TEXT, 0);
    u64 own = XNC_CreateFriendKey(OwnUserData(data));
    WifiNoteDraw_SetPlayerName(d, data);
    WifiNoteDraw_PrintTitle(d, WIFI_NOTE_MSG_MY_CODE_TITLE);
    // An own key of 0 is treated as having no code, and the page then shows a message in place of
    // the digits.
    if (own != 0) {
      WifiNoteDraw_Print(d, st->text, WIFI_NOTE_MSG_MY_CODE, 4, 0, COLOUR_PLAIN);
      // Digits are taken from the low end, so printing runs from right to left with an 8 pixel gap
      // after every fourth. The window is 14 * 8 = 112 pixels wide: digit 1 lands at 13 * 8 + 1 =
      // 105, digit 4 at 81, digit 5 at 9 * 8 - 8 + 1 = 65, and a twelfth digit at 2 * 8 - 16 + 1 =
      // 1.
      s32 gap = 0;
      for (u32 i = 1; i <= WIFI_NOTE_CODE_DIGITS && st->code; i++) {
        QJL_StrBuf *s = QJL_StrBufCreate(2, d->heap);
        // One digit character and the end mark, which is why the buffer and the copy are both 2
        // long.
        const u16 ch[2] = {sWifiNoteFriendListMenu.digits[own % 10], 0xFFFF};
        QJL_StrBufCopyString(s, ch, 2);
        PrintQueue_PrintColor(d->printQueue, BmpWin_GetBitmap(st->code), (s32)(CODE_WINDOW_TILES - i) * 8 - gap + 1,
                              0, s, d->font, COLOUR_TITLE);
        QJL_StrBufFree(s);
        if (i % 4 == 0) gap += 8;
        own /= 10;
      }
      if (st->code) BmpWin_FlushMap(st->code);
    } else {
      WifiNoteDraw_Print(d, st->text, WIFI_NOTE_MSG_NO_CODE, 4, 0, COLOUR_PLAIN);
    }
    if (st->text) BmpWin_FlushMap(st->text);
    if (QJL_ArcSysGetDataLength(WIFI_NOTE_ARCHIVE, MY_CODE_SCREEN))
      if (QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(WIFI_NOTE_ARCHIVE, d->heap)) {
        st->screenFile = QJL_G2DIOReadVSCRArc(a, MY_CODE_SCREEN, FALSE, &st->screen, d->heap);
        QJL_ArcToolFree(a);
      }
    WifiNoteDraw_CopyScreen(st->screen, LAYER_PAGE, 0, 0);
    data->step = 1;
    break;
  }
  case 1: {
    const s32 rect = QJL_HIDGetTouchPressedRect(sWifiNoteMyCodeTouchRects);
    const u32 pressed = GCTX_HIDGetPressedKeys();
    // Keys count only when no rectangle was touched, and B is tested before X. data->touch records
    // which of the two was used.
    if (rect == 0 || (rect < 0 && (pressed & KEY_B))) {
      data->touch = rect == 0;
      QJL_SndSEPlay(WIFI_NOTE_SE_RETURN);
      WifiNoteDraw_StartReturnAnim(d);
      data->step = 2;
    } else if (rect == 1 || (rect < 0 && (pressed & KEY_X))) {
      data->touch = rect == 1;
      QJL_SndSEPlay(WIFI_NOTE_SE_EXIT);
      WifiNoteDraw_StartExitAnim(d);
      data->step = 3;
    }
    break;
  }
  case 2:
    // The page stays up until the button has finished its animation; only then is it cleared.
    if (WifiNoteDraw_IsButtonAnimating(d)) break;
    MyCodeLeave(st, d);
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_SELECT, 2);
    return TRUE;
  case 3:
    if (WifiNoteDraw_IsButtonAnimating(d)) break;
    WifiNote_StartWipe(FALSE);
    data->step = 4;
    break;
  case 4:
    // On exit the page is kept until the wipe is over, so that its clearing is not seen.
    if (!QJL_WipeIsFinished()) break;
    MyCodeLeave(st, d);
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_END_EXIT, 0);
    return TRUE;
  default: return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the friend information page

namespace {

// Slot 0 four digits padded with spaces; later slots (month, day) up to
// two digits unpadded.
void InfoNumber(WifiNoteDraw *d, BmpWin *w, u32 msg, const s32 *values, u32 count) {
  // The value's place is also its word slot. For a date this puts the year in slot 0, with month
  // and day in slots 1 and 2.
  for (u32 i = 0; i < count; i++) WordSetNumber(d->wordSet, i, values[i], i == 0 ? 4 : 2, i == 0 ? 1 : 0, TRUE);
  WifiNoteDraw_Print(d, w, msg, 0, 0, COLOUR_TITLE);
}

// Returns the file, which the caller must free, and sets *screen to the screen within it. If the
// member is empty or the archive cannot be opened, both are null.
void *ReadScreen(WifiNoteDraw *d, u32 member, void **screen) {
  *screen = nullptr;
  if (!QJL_ArcSysGetDataLength(WIFI_NOTE_ARCHIVE, member)) return nullptr;
  QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(WIFI_NOTE_ARCHIVE, d->heap);
  if (!a) return nullptr;
  void *file = QJL_G2DIOReadVSCRArc(a, member, FALSE, screen, d->heap);
  QJL_ArcToolFree(a);
  return file;
}

// The friend's trainer picture in unit A at (0, 0).
void CreateTrainer(WifiNoteFriendInfo *st, WifiNoteDraw *d, u32 view) {
  // -1 marks a resource that is not loaded. It is set before the early return, so FreeTrainer can
  // tell what there is to free even if nothing was loaded.
  for (s32 &r : st->trainerRes) r = -1;
  QJL_ArcTool *a = MakeTrGraArcHandle(d->heap);
  if (!a) return;
  const u32 cls = UnionView_GetTrainerClass(view);
  st->trainerRes[0] = TrGra_LoadClActChars(a, cls, CLACT_VRAM_MAIN, d->heap);
  st->trainerRes[1] = TrGra_LoadClActPalette(a, cls, CLACT_VRAM_MAIN, TRAINER_PALETTE_OFFSET, d->heap);
  st->trainerRes[2] = TrGra_LoadClActCellAnims(0, d->heap);
  QJL_ArcToolFree(a);
  // If one of the loads fails no actor is made, but those that worked stay recorded in trainerRes
  // for FreeTrainer.
  if (st->trainerRes[0] < 0 || st->trainerRes[1] < 0 || st->trainerRes[2] < 0 || !d->unitA) return;
  const ClActorSetup setup = {0, 0, 0, 0, 0};
  st->trainer = ClActor_Create(d->unitA, (u16)st->trainerRes[0], (u16)st->trainerRes[1], (u16)st->trainerRes[2],
                               &setup, 0, d->heap);
}

// The actor goes before the resources it draws with. Since everything is reset afterwards, the
// second call during a move, from InfoFree after InfoClear, does nothing.
void FreeTrainer(WifiNoteFriendInfo *st) {
  if (st->trainer) ClActor_Delete(st->trainer);
  st->trainer = nullptr;
  if (st->trainerRes[0] >= 0) ClActSys_FreeChars((u32)st->trainerRes[0]);
  if (st->trainerRes[1] >= 0) ClActSys_FreePltt((u32)st->trainerRes[1]);
  if (st->trainerRes[2] >= 0) ClActSys_FreeCellAnims((u32)st->trainerRes[2]);
  for (s32 &r : st->trainerRes) r = -1;
}

u8 *InfoRects(u32 group) {
  switch (group) {
  case 0: return sWifiNoteFriendInfoRects0;
  case 1: return sWifiNoteFriendInfoRects1;
  case 2: return sWifiNoteFriendInfoRects2;
  case 3: return sWifiNoteFriendInfoRects3;
  case 4: return sWifiNoteFriendInfoRects4;
  case 5: return sWifiNoteFriendInfoRects5;
  case 6: return sWifiNoteFriendInfoRects6;
  default: return sWifiNoteFriendInfoRects7;
  }
}

// Area positions may be negative, while window and screen places must not be: -32 becomes 32.
u8 InfoAbs(s16 v) { return (u8)(v < 0 ? -v : v); }

// The clearing windows on BG 3 (area 0 writes into the first, areas 1 and
// 2 into the second) and the three clearing areas with their groups.
void InfoSetUpAreas(WifiNoteFriendInfo *st, WifiNoteDraw *d) {
  for (u32 a = 0; a < 3; a++) {
    WifiNoteInfoArea &area = st->areas[a];
    // Six bytes for each area: x and y of two bytes each, then width and height of one. The copies
    // avoid reading 16-bit values in place from a byte table.
    const u8 *b = &sWifiNoteScreenAreas[a * 6];
    std::memcpy(&area.x, b, 2);
    std::memcpy(&area.y, b + 2, 2);
    area.width = b[4];
    area.height = b[5];
    area.charOffset = sWifiNoteFriendInfoCharOffsets[a];
    // The count comes from the ROM: never past the group's rectangles.
    const u8 count = sWifiNoteFriendInfoWindowCounts[a];
    area.windowCount = count > WIFI_NOTE_INFO_GROUP_RECTS ? (u8)WIFI_NOTE_INFO_GROUP_RECTS : count;
    area.rects = InfoRects(a);
  }
  for (u32 i = 0; i < 2; i++)
    st->clearWindows[i] = WifiNote_CreateWindow(d, LAYER_TEXT, (u8)(InfoAbs(st->areas[i].x) + 2),
                                                (u8)(InfoAbs(st->areas[i].y) + 1), 26, 18, PALETTE_TEXT, 0);
  // The areas only borrow these windows, and areas 1 and 2 share one. Freeing therefore goes
  // through clearWindows, and the area pointers are merely nulled.
  st->areas[0].window = st->clearWindows[0];
  st->areas[1].window = st->areas[2].window = st->clearWindows[1];
}

// Before the page is built again for another friend.
void InfoClear(WifiNoteFriendInfo *st, WifiNoteDraw *d) {
  // Areas 1 and 2 clear the same window twice, which changes nothing. Each area then has a full 32
  // by 24 tiles of BG 3 filled, and one queued load at the end covers them all.
  for (WifiNoteInfoArea &a : st->areas) {
    if (a.window) {
      QJL_BitmapFill(BmpWin_GetBitmap(a.window), 0);
      BmpWin_ClearScreen(a.window);
    }
    QJL_BGSysFillScrArea(LAYER_TEXT, 0, InfoAbs(a.x), InfoAbs(a.y), 32, 24, FILL_ENTRY);
  }
  QJL_BGSysQueueScrLoad(LAYER_TEXT);
  WifiNoteDraw_HideTitle(d);
  FreeTrainer(st);
}

void InfoSetUp(WifiNoteFriendInfo *st, WifiNoteData *data, WifiNoteDraw *d) {
  // Screens 0 and 1 are drawn below. Screen 2 is kept for the return to the list, which copies it
  // before InfoFree.
  for (u32 i = 0; i < 4; i++) st->screenFiles[i] = ReadScreen(d, sWifiNoteFriendInfoScreenFiles[i], &st->screens[i]);
  InfoSetUpAreas(st, d);
  WifiNoteDraw_CopyScreen(st->screens[0], LAYER_MAIN, 0, 0);
  WifiNoteDraw_CopyScreen(st->screens[1], LAYER_PAGE, 0, 0);
  WifiList *list = WifiNoteData_GetList(data);
  const u32 slot = data->friends.slot[data->friendPos];
  // The name has to be in the word set before the title that uses it is printed.
  WifiNoteDraw_SetFriendName(d, data, slot);
  WifiNoteDraw_PrintTitle(d, WIFI_NOTE_MSG_INFO_TITLE);
  for (u32 i = 0; i < INFO_WINDOWS; i++) {
    const u8 *r = &sWifiNoteFriendInfoWindowRects[i * 4];
    st->windows[i] = WifiNote_CreateWindow(d, LAYER_INFO, r[0], r[1], r[2], r[3], PALETTE_TEXT, 0);
  }
  // Window 0: the friend's place among the met friends.
  if (st->windows[0]) {
    // metNumber counts from 0, so 1 is added: number 2 of 5 met friends is shown as 3 over 5.
    const s32 fraction[2] = {data->friends.metNumber[data->friendPos] + 1, (s32)data->friends.metCount};
    QJL_StrBuf *s = QJL_StrBufCreate(16, d->heap);
    QJL_StrBuf *n = QJL_StrBufCreate(8, d->heap);
    QJL_WordSetFormatNumber(n, fraction[0], 2, 0, TRUE);
    QJL_StrBufConcat(s, n);
    QJL_StrBufAppend(s, '/');
    QJL_WordSetFormatNumber(n, fraction[1], 2, 0, TRUE);
    QJL_StrBufConcat(s, n);
    QJL_Bitmap *b = BmpWin_GetBitmap(st->windows[0]);
    // Centres the text in the window: 10 tiles are 80 pixels, so a text of 40 pixels starts at 20.
    // Text wider than the window would give a negative start and begins at 0.
    const s32 x = ((s32)BmpWin_GetSizeX(st->windows[0]) * 8 - (s32)QJL_FontGetBlockWidth(s, d->font, 0)) / 2;
    PrintQueue_PrintColor(d->printQueue, b, x > 0 ? x : 0, 0, s, d->font, COLOUR_TITLE);
    QJL_StrBufFree(s);
    QJL_StrBufFree(n);
  }
  const u32 plain[3] = {19, 20, 21};
  for (u32 i = 0; i < 3; i++) WifiNoteDraw_Print(d, st->windows[1 + i], plain[i], 0, 0, COLOUR_TITLE);
  // Wins, losses and trades go to windows 4, 5 and 7. Wins and losses share one message and differ
  // only in the number.
  const s32 won = (s32)WifiList_GetFriendParam(list, slot, WIFILIST_WON);
  const s32 lost = (s32)WifiList_GetFriendParam(list, slot, WIFILIST_LOST);
  const s32 trades = (s32)WifiList_GetFriendParam(list, slot, WIFILIST_TRADES);
  InfoNumber(d, st->windows[4], 22, &won, 1);
  InfoNumber(d, st->windows[5], 22, &lost, 1);
  WifiNoteDraw_Print(d, st->windows[6], 23, 0, 0, COLOUR_TITLE);
  InfoNumber(d, st->windows[7], 24, &trades, 1);
  WifiNoteDraw_Print(d, st->windows[8], 27, 0, 0, COLOUR_TITLE);
  const s32 day = (s32)WifiList_GetFriendParam(list, slot, WIFILIST_DAY);
  // A day of 0 means that no date is stored; window 9 then stays empty.
  if (day != 0) {
    const s32 date[3] = {(s32)WifiList_GetFriendParam(list, slot, WIFILIST_YEAR),
                         (s32)WifiList_GetFriendParam(list, slot, WIFILIST_MONTH), day};
    InfoNumber(d, st->windows[9], 28, date, 3);
  }
  for (BmpWin *w : st->windows)
    if (w) BmpWin_FlushMap(w);
  CreateTrainer(st, d, WifiList_GetFriendParam(list, slot, WIFILIST_APPEARANCE));
  // Backward over the cyclic roster finds another met friend exactly when
  // forward does.
  const BOOL other = WifiNoteData_CanMoveFriend(data, 0);
  WifiNoteDraw_ShowArrow(d, WIFI_NOTE_BAR_DOWN, other ? SEQ_DOWN : SEQ_DOWN_OFF);
  WifiNoteDraw_ShowArrow(d, WIFI_NOTE_BAR_UP, other ? SEQ_UP : SEQ_UP_OFF);
}

void InfoFree(WifiNoteFriendInfo *st, WifiNoteDraw *d) {
  WifiNoteDraw_HideTitle(d);
  WifiNoteDraw_ResetPrintWindows(d);
  for (BmpWin *&w : st->windows)
    if (w) BmpWin_ClearScreen(w), BmpWin_Free(w), w = nullptr;
  for (BmpWin *&w : st->clearWindows)
    if (w) BmpWin_ClearScreen(w), BmpWin_Free(w), w = nullptr;
  // These windows were freed just above through clearWindows.
  for (WifiNoteInfoArea &a : st->areas) a.window = nullptr;
  FreeTrainer(st);
  for (u32 i = 0; i < 4; i++) {
    if (st->screenFiles[i]) QJL_HeapFree(st->screenFiles[i]);
    st->screenFiles[i] = st->screens[i] = nullptr;
  }
}

// The step after the input: 2 nothing, 6 a move, 7 return, 8 exit.
u8 InfoInput(WifiNoteFriendInfo *st, WifiNoteData *data, WifiNoteDraw *d) {
  // Touch comes first; keys are looked at only when none of the four rectangles was hit. Return
  // and exit start their button's animation here, and steps 7 and 8 wait for it.
  const s32 rect = QJL_HIDGetTouchPressedRect(sWifiNoteFriendInfoTouchRects);
  s32 move = -1;
  if (rect >= 0 && rect <= (s32)RECT_EXIT) {
    data->touch = 1;
    if (rect == (s32)RECT_RETURN || rect == (s32)RECT_EXIT) {
      QJL_SndSEPlay(rect == (s32)RECT_RETURN ? WIFI_NOTE_SE_RETURN : WIFI_NOTE_SE_EXIT);
      if (rect == (s32)RECT_RETURN) WifiNoteDraw_StartReturnAnim(d);
      else WifiNoteDraw_StartExitAnim(d);
      return rect == (s32)RECT_RETURN ? 7 : 8;
    }
    move = rect == (s32)RECT_DOWN ? 1 : 0;
  } else {
    const u32 pressed = GCTX_HIDGetPressedKeys(), held = GCTX_HIDGetHeldKeys();
    // When this reports TRUE the keys of this frame are used up, and no move or button follows
    // from them.
    if (WifiNote_KeyToKeyUse(data)) return 2;
    if (pressed & (KEY_B | KEY_X)) {
      data->touch = 0;
      const BOOL back = (pressed & KEY_B) != 0;
      QJL_SndSEPlay(back ? WIFI_NOTE_SE_RETURN : WIFI_NOTE_SE_EXIT);
      if (back) WifiNoteDraw_StartReturnAnim(d);
      else WifiNoteDraw_StartExitAnim(d);
      return back ? 7 : 8;
    }
    // B and X are handled above even while touch is in use, but the direction keys do not move
    // until data->touch is 0.
    if (data->touch) return 2;
    // Held keys are read, not new presses, so keeping a direction down goes on from friend to
    // friend.
    if (held & KEY_UP) move = 0;
    else if (held & KEY_DOWN) move = 1;
  }
  // With no other met friend the input is dropped before any arrow is shown pressed.
  if (move < 0 || !WifiNoteData_CanMoveFriend(data, (u32)move)) return 2;
  st->moveWait = MOVE_WAIT;
  st->direction = move;
  if (move == 1) WifiNoteDraw_ShowArrow(d, WIFI_NOTE_BAR_DOWN, SEQ_DOWN_PRESSED);
  else WifiNoteDraw_ShowArrow(d, WIFI_NOTE_BAR_UP, SEQ_UP_PRESSED);
  return 6;
}

} // namespace

BOOL WifiNoteFriendInfo_Main(WifiNoteFriendInfo *st, WifiNoteData *data, WifiNoteDraw *d) {
  switch (data->step) {
  case 0:
    // Only step 0 clears this. Moves come back in at step 1, so the flag lasts across the rebuilt
    // page.
    st->moved = 0;
    data->step = 1;
    [[fallthrough]];
  case 1:
    InfoSetUp(st, data, d);
    data->step = 2;
    break;
  case 2:
    // Input waits until all the text is printed, so a move cannot free windows that are still
    // being printed to.
    if (!PrintQueue_IsEmpty(d->printQueue)) break;
    data->step = InfoInput(st, data, d);
    if (data->step != 6) break;
    [[fallthrough]];
  case 6:
    // The first move happens at once, because moved is still 0 and the wait is not touched. Later
    // moves count moveWait down from 4: it reaches 3, 2 and 1 on three calls that break, and 0 on
    // the fourth, which moves.
    if (st->moved && --st->moveWait > 0) break;
    if (!WifiNoteData_MoveFriend(data, (u32)st->direction)) {
      data->step = 2;
      break;
    }
    QJL_SndSEPlay(WIFI_NOTE_SE_CURSOR);
    // InfoClear reaches the clearing windows through the areas, so it must run before InfoFree
    // nulls those pointers.
    InfoClear(st, d);
    InfoFree(st, d);
    // The page names itself as the next mode and starts at step 1, which builds it for the new
    // friend and keeps moved set.
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_INFO, 1);
    st->moved = 1;
    return TRUE;
  case 7:
    if (WifiNoteDraw_IsButtonAnimating(d)) break;
    WifiNoteDraw_HideArrows(d);
    QJL_BGSysFillScr(LAYER_PAGE, 0);
    // The list's screen must be copied while st->screens[2] is still held; InfoFree releases it on
    // the next line.
    WifiNoteDraw_CopyScreen(st->screens[2], LAYER_MAIN, 0, 0);
    InfoFree(st, d);
    QJL_BGSysQueueScrLoad(LAYER_PAGE);
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_LIST, 11);
    return TRUE;
  case 8:
    if (!WifiNoteDraw_IsButtonAnimating(d)) data->step = 9;
    break;
  case 9:
    WifiNote_StartWipe(FALSE);
    data->step = 10;
    break;
  case 10:
    if (!QJL_WipeIsFinished()) break;
    // The page is freed only behind the finished wipe.
    InfoFree(st, d);
    WifiNoteData_SetNext(data, WIFI_NOTE_MODE_END_EXIT, 0);
    return TRUE;
  default: return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
