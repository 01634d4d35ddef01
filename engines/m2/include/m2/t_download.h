// The tournament download application's shared state: its parameter and
// work records, and the downloaded tournaments' slots and records (three
// save slots in extra blocks 17-19, 4628-byte records).
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/proc.h"

namespace QZ_NS {

// Gathers the download application's screen, list, save and message state in one work record and
// declares three layers that share it: the record and slot calls, the screen toolkit and the
// process functions. Saved and received tournaments sit in one pointer array, the slots first, so
// screens reach both in the same way. Record fields are read at fixed byte offsets instead of
// through a struct. A store is started by one call and carried on by another, with its progress
// kept in the work record.
struct AppGraphic;
struct AppTaskMenu;
struct ClActor;
struct AppTaskMenuRes;
struct FrameList;
struct GameSystem;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct WaitIcon;
struct ZalnDownloadParam;

enum : u32 {
  TOURNAMENT_RECORD_SIZE = 4628,
  TOURNAMENT_FILE_RECORDS = 12,
  // Larger than its records: 12 x 4628 = 55536 bytes against 57344, so the record count cannot be
  // had by dividing the file size.
  TOURNAMENT_FILE_SIZE = 0xE000,
  TOURNAMENT_SLOTS = 3,
  // The last four bytes of a record, 4628 - 4; changing the record size means moving this too.
  TOURNAMENT_CRC_AT = 4624,
  // The texts are 16-bit codes laid end to end: the title at 10 takes 37 x 2 = 74 bytes up to 84,
  // the short text 150 up to 234, and the long one 222 up to 456.
  TOURNAMENT_TITLE_AT = 10,
  TOURNAMENT_TITLE_CHARS = 37,
  TOURNAMENT_SHORT_AT = 84,
  TOURNAMENT_SHORT_CHARS = 75,
  TOURNAMENT_LONG_AT = 234,
  TOURNAMENT_LONG_CHARS = 111,
  // Sized for one bit per species number: 0 to 649 are 650 bits, which round up to 82 bytes and
  // end where the item bytes begin, at 546.
  TOURNAMENT_SPECIES_AT = 464,
  TOURNAMENT_SPECIES_BYTES = 82,
  TOURNAMENT_ITEMS_AT = 546,
  TOURNAMENT_ITEMS_BYTES = 76,
  TOURNAMENT_MOVE_AT = 626,
  TOURNAMENT_MOVE_LAST = 559,
  TOURNAMENT_SPECIES_LAST = 649,
  TOURNAMENT_STATE_USABLE = 2,
  // Received copies follow the three slot copies.
  TDOWNLOAD_RECEIVED_AT = TOURNAMENT_SLOTS,
  // 3 + 12 = 15 pointers; received tournament 2 is at index 3 + 2 = 5.
  TDOWNLOAD_TOURNAMENTS = TOURNAMENT_SLOTS + TOURNAMENT_FILE_RECORDS,
  TDOWNLOAD_WINDOWS = 17,
  TDOWNLOAD_HEAP = 158,
  TDOWNLOAD_ARC = 266,
  TDOWNLOAD_MSG_FILE = 404,
  TDOWNLOAD_MESSAGES = 13,
  // Valid message indices in the table are 0 to 12, so 13 needs handling of its own before the
  // table is read.
  TDOWNLOAD_MSG_SAVE_FAILED = 13,  // past the table: the failed store's own text
  TDOWNLOAD_POSITIONS = 60,
  TDOWNLOAD_STATE_END = 10000,
};

// The application's modes.
enum : s32 {
  TDOWNLOAD_MODE_SAVED = 0,
  TDOWNLOAD_MODE_RECEIVED = 1,
  TDOWNLOAD_MODE_SELECT = 2,
  TDOWNLOAD_MODE_DETAIL = 3,
};

// The widget flags word.
enum : u32 {
  // Six low bits, as many as there are button actors. It is a mask, so test it with & and not with
  // ==.
  TDOWNLOAD_WIDGET_PRESSED = 0x3F,
  TDOWNLOAD_WIDGET_CLOSE = 0x80,
  TDOWNLOAD_WIDGET_LIST_CHANGED = 0x8000,
  TDOWNLOAD_WIDGET_PALETTE_ANIM = 0x10000,
  TDOWNLOAD_WIDGET_CURSOR_DECIDED = 0x20000,
};

// What the list's frame result maps to.
enum : s32 {
  TDOWNLOAD_LIST_NOTHING = 0,
  TDOWNLOAD_LIST_MOVING = 1,
  TDOWNLOAD_LIST_DECIDED = 2,
  TDOWNLOAD_LIST_ARROW = 3,
  TDOWNLOAD_LIST_JUMPED = 4,
};

// The slot flags word.
enum : u32 {
  TDOWNLOAD_SLOT_SAVING = 0x1,
  // The occupied bits start above the saving bit: slot 0 is 0x10 and slot 2 is 0x40, so the two
  // kinds can be changed independently.
  TDOWNLOAD_SLOT_OCCUPIED_SHIFT = 4,
};

// The entry kinds of a tournament's detail pages.
enum : u32 {
  TDOWNLOAD_ENTRY_SPECIES = 0,
  TDOWNLOAD_ENTRY_ITEMS = 1,
  TDOWNLOAD_ENTRY_MOVE = 2,
};

struct TDownloadMenuItem {
  QJL_StrBuf *text;
  u32 colour;
  u32 cancel;
};

struct TDownloadWork {
  HeapID heap;
  u32 spriteResources[6];
  ClActor *buttonActors[6];
  ClActor *appActors[9];
  AppGraphic *graphic;
  ZalnDownloadParam *param;  // received tournaments, entry mode and the two results
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_MsgData *msg;
  // The windows are held by value inside the record, while most other screen objects are pointers
  // made and freed separately.
  PrintWindow windows[TDOWNLOAD_WINDOWS];
  PrintStream *printer;
  QJL_TCBExMgr *tasks;
  QJL_StrBuf *streamed;
  KeyCursor *msgCursor;
  AppPrintsysCommon advance;
  QJL_WordSet *wordSet;
  AppTaskMenu *menu;
  TDownloadMenuItem menuItems[3];
  AppTaskMenuRes *menuRes;
  WaitIcon *waitIcon;
  u32 state;
  s32 mode;
  u32 flags;
  u32 widgetFlags;
  s32 previousMode;
  s32 detailTab;
  s32 bgScroll;
  // One word is enough for a bit per window, since there are 17; growing TDOWNLOAD_WINDOWS past 32
  // would need a wider mask.
  u32 windowMapMask;
  u32 slotFlags;
  s32 selectCursor;
  s32 savedCursor;
  s32 stateAfterList;
  s32 savingIndex;
  s32 savingSlot;
  u32 storedCount;
  s32 receivedCount;
  s32 palettePhase;
  // 80 colours are five palettes of 16.
  u16 palettes[80];
  FrameList *list;
  s32 itemCount;
  s32 listSelection;
  // The kept selection, cursor row and scroll mirror the live list fields, so a list can be left
  // and come back where it stood; save and restore the three together.
  s32 keptSelection;
  s32 listCursorRow;
  s32 keptCursorRow;
  s32 listScroll;
  s32 keptScroll;
  s32 highestSlot;
  s32 detailCounts[9];
  s16 *positions;
  u8 *shown;
  // Entries 0 to 2 belong to the save slots and 3 to 14 to the received file. An index counted
  // from the first received tournament must have TDOWNLOAD_RECEIVED_AT added.
  u8 *tournaments[TDOWNLOAD_TOURNAMENTS];
  u32 saveFailed;  // the last store ended with a failed write
};

// Slots and records.
BOOL TDownloadSave_IsKindUsable(u32 kind);
// Takes the raw record bytes, so the pointer must reach TOURNAMENT_RECORD_SIZE bytes.
BOOL TDownloadSave_IsValid(const u8 *record);
u32 TDownloadSave_LoadSaved(TDownloadWork *work);
void TDownloadSave_FreeSaved(TDownloadWork *work);
u32 TDownloadSave_LoadDownloaded(TDownloadWork *work);
// The longest text has 111 codes, so out needs at least that capacity whichever text is asked for.
void TDownloadSave_LoadString(TDownloadWork *work, const u8 *record, u32 which, QJL_StrBuf *out);
u32 TDownloadSave_CountEntries(TDownloadWork *work, const u8 *record, u32 kind);
u32 TDownloadSave_GetEntry(TDownloadWork *work, const u8 *record, u32 kind, u32 n);
BOOL TDownloadSave_IsSaved(TDownloadWork *work, s32 receivedIndex);
s32 TDownloadSave_FindSlot(TDownloadWork *work, BOOL free);
s32 TDownloadSave_FindFreeSlot(TDownloadWork *work);
s32 TDownloadSave_NextSlot(TDownloadWork *work, BOOL down, s32 slot);
// Only begins the store; TDownloadSave_UpdateSave must then be called repeatedly until it reports
// the end, and saveFailed tells how it went.
void TDownloadSave_StartSave(TDownloadWork *work, s32 receivedIndex, s32 slot);
BOOL TDownloadSave_UpdateSave(TDownloadWork *work);
void TDownloadSave_CreateWaitIcon(TDownloadWork *work);
void TDownloadSave_UpdateWaitIcon(TDownloadWork *work);
void TDownloadSave_FreeWaitIcon(TDownloadWork *work);

// The screen toolkit.
void TDownloadUtil_Init(TDownloadWork *work);
void TDownloadUtil_Exit(TDownloadWork *work);
void TDownloadUtil_LoadModeBG(TDownloadWork *work, s32 mode);
void TDownloadUtil_InitModeWindows(TDownloadWork *work, s32 mode);
// Pass the mode that was given to TDownloadUtil_InitModeWindows, since the windows differ by mode.
void TDownloadUtil_ExitModeWindows(TDownloadWork *work, s32 mode);
void TDownloadUtil_ClearWindow(TDownloadWork *work, u32 n);
s16 TDownloadUtil_GetPosition(const TDownloadWork *work, u32 index);
void TDownloadUtil_SetActorVisible(TDownloadWork *work, u32 group, u32 n, BOOL shown);
BOOL TDownloadUtil_IsActorAnimating(TDownloadWork *work, u32 group, u32 n);
void TDownloadUtil_PressButton(TDownloadWork *work, u32 button, s32 kind);
BOOL TDownloadUtil_IsButtonDone(TDownloadWork *work, BOOL keep);
void TDownloadUtil_UpdateArrows(TDownloadWork *work, u32 group, s32 first, s32 last, s32 position);
void TDownloadUtil_PauseActors(TDownloadWork *work, BOOL stop);
void TDownloadUtil_SetCursorKeys(TDownloadWork *work, BOOL decided);
void TDownloadUtil_MoveCursor(TDownloadWork *work, BOOL slots, s32 n);
void TDownloadUtil_UpdateCursorMode(TDownloadWork *work, BOOL keys, BOOL touch, BOOL force);
void TDownloadUtil_ShowSlot(TDownloadWork *work, BOOL hide, s32 slot);
void TDownloadUtil_SetTab(TDownloadWork *work, s32 tab);
void TDownloadUtil_ShowPageButtons(TDownloadWork *work, s32 tab);
void TDownloadUtil_SetPaletteAnim(TDownloadWork *work, BOOL on);
void TDownloadUtil_PrintMessage(TDownloadWork *work, u32 window, u32 index, BOOL streamed);
BOOL TDownloadUtil_UpdateMessage(TDownloadWork *work);
void TDownloadUtil_ClearMessage(TDownloadWork *work, BOOL mapOnly);
void TDownloadUtil_PrintTitle(TDownloadWork *work, s32 mode, s32 tab);
// The flag decides what n counts: with n = 1 it is slot 1, or the received tournament at
// tournaments[4].
void TDownloadUtil_PrintSlotInfo(TDownloadWork *work, BOOL received, s32 n);
void TDownloadUtil_PrintSlotName(TDownloadWork *work, BOOL received, s32 n);
// The work record has room for three menu items, so a menu cannot be longer.
void TDownloadUtil_InitTaskMenu(TDownloadWork *work, u32 menu);
s32 TDownloadUtil_UpdateTaskMenu(TDownloadWork *work);
void TDownloadUtil_FreeTaskMenu(TDownloadWork *work);
void TDownloadUtil_InitList(TDownloadWork *work, s32 mode);
s32 TDownloadUtil_UpdateList(TDownloadWork *work);
void TDownloadUtil_FreeList(TDownloadWork *work);
// Turns the list's raw frame result into one of the TDOWNLOAD_LIST_ values, so callers of
// TDownloadUtil_UpdateList need not know the list's own codes.
s32 TDownloadUtil_ListResult(TDownloadWork *work, s32 result);
void TDownloadUtil_ClampScrollBar(TDownloadWork *work);
void TDownloadUtil_CountDetails(TDownloadWork *work, BOOL received, s32 n);
void TDownloadUtil_PrintDetails(TDownloadWork *work, BOOL received, s32 n, s32 tab);
void TDownloadUtil_UpdatePageBar(TDownloadWork *work, s32 tab, s32 page, BOOL drag);
s32 TDownloadUtil_GetTouchedPage(TDownloadWork *work, s32 tab);
s32 TDownloadUtil_GetTouch(TDownloadWork *work, BOOL held, s32 mode);
void TDownloadUtil_DimScreen(TDownloadWork *work, BOOL on);
void TDownloadUtil_DimScreenUpload(TDownloadWork *work, BOOL on);
void TDownloadUtil_AnimatePalette(TDownloadWork *work);
void TDownloadUtil_ScrollBG(TDownloadWork *work);
void TDownloadUtil_Nop(TDownloadWork *work);

// The application.
int TDownload_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int TDownload_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int TDownload_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
// The table the process system runs the application from, covering Init, Main and Exit, which get
// the same work pointer and step counter.
extern PROC_FUNCTIONS T_DOWNLOAD_PROC_FUNCTIONS;

} // namespace QZ_NS
