// The tournament download application's shared state: its parameter and
// work records, and the downloaded tournaments' slots and records (three
// save slots in extra blocks 17-19, 4628-byte records).
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"

namespace QZ_NS {

struct AppTaskMenu;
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
  TOURNAMENT_FILE_SIZE = 0xE000,
  TOURNAMENT_SLOTS = 3,
  TOURNAMENT_CRC_AT = 4624,
  TOURNAMENT_TITLE_AT = 10,
  TOURNAMENT_TITLE_CHARS = 37,
  TOURNAMENT_SHORT_AT = 84,
  TOURNAMENT_SHORT_CHARS = 75,
  TOURNAMENT_LONG_AT = 234,
  TOURNAMENT_LONG_CHARS = 111,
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
  TDOWNLOAD_TOURNAMENTS = TOURNAMENT_SLOTS + TOURNAMENT_FILE_RECORDS,
  TDOWNLOAD_WINDOWS = 17,
};

// The slot flags word.
enum : u32 {
  TDOWNLOAD_SLOT_SAVING = 0x1,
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
  void *buttonActors[6];
  void *appActors[9];
  void *graphic;
  ZalnDownloadParam *param;  // received tournaments, entry mode and the two results
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_MsgData *msg;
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
  u16 palettes[80];
  FrameList *list;
  s32 itemCount;
  s32 listSelection;
  s32 keptSelection;
  s32 listCursorRow;
  s32 keptCursorRow;
  s32 listScroll;
  s32 keptScroll;
  s32 highestSlot;
  s32 detailCounts[9];
  s16 *positions;
  u8 *shown;
  u8 *tournaments[TDOWNLOAD_TOURNAMENTS];
  u32 saveFailed;  // the last store ended with a failed write
};

// Slots and records.
BOOL TDownloadSave_IsKindUsable(u32 kind);
BOOL TDownloadSave_IsValid(const u8 *record);
u32 TDownloadSave_LoadSaved(TDownloadWork *work);
void TDownloadSave_FreeSaved(TDownloadWork *work);
u32 TDownloadSave_LoadDownloaded(TDownloadWork *work);
void TDownloadSave_LoadString(TDownloadWork *work, const u8 *record, u32 which, QJL_StrBuf *out);
u32 TDownloadSave_CountEntries(TDownloadWork *work, const u8 *record, u32 kind);
u32 TDownloadSave_GetEntry(TDownloadWork *work, const u8 *record, u32 kind, u32 n);
BOOL TDownloadSave_IsSaved(TDownloadWork *work, s32 receivedIndex);
s32 TDownloadSave_FindSlot(TDownloadWork *work, BOOL free);
s32 TDownloadSave_FindFreeSlot(TDownloadWork *work);
s32 TDownloadSave_NextSlot(TDownloadWork *work, BOOL down, s32 slot);
void TDownloadSave_StartSave(TDownloadWork *work, s32 receivedIndex, s32 slot);
BOOL TDownloadSave_UpdateSave(TDownloadWork *work);
void TDownloadSave_CreateWaitIcon(TDownloadWork *work);
void TDownloadSave_UpdateWaitIcon(TDownloadWork *work);
void TDownloadSave_FreeWaitIcon(TDownloadWork *work);

} // namespace QZ_NS
