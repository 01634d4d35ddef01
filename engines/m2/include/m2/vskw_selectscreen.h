// The film studio's film select screen: the eight downloaded-film slots shown
// four a page, the film under the cursor on the other screen, its details,
// the watch, remove and yes/no menus and the chosen slot as the result.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/zuridovu.h"

namespace QZ_NS {

// Lets the player pick one of eight film slots, with VskwSelectScreenWork carrying everything
// between the process functions and the display steps. Each slot has a film record with its load
// result and details, and the order array reaches such records by pointer. The state and nextState
// fields sit beside the cursor, page and menu that the steps work on. Text, windows, marks, blinks
// and the touch bar each have their own free step to match the one that makes them.
struct AppTaskMenu;
struct AppTaskMenuRes;
struct BlinkPalAnm;
struct ClActUnit;
struct ClActor;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct TouchBar;

enum : u32 {
  VSKW_SELECT_SLOTS = 8,
  // Eight slots at four panels a page make two pages.
  VSKW_SELECT_PANELS = 4,
  VSKW_SELECT_WINDOWS = 9,
  // The message and details windows are the last two of the nine, which leaves 0 to 6 for the
  // rest.
  VSKW_SELECT_MESSAGE_WIN = 7,
  VSKW_SELECT_DETAILS_WIN = 8,
  VSKW_SELECT_HEAP = 161,
  VSKW_SELECT_MOVIES = 41,  // tables by movie number
  // One past the last slot: results 0 to 7 name a slot and 8 means none was chosen. With more than
  // eight slots this value would collide with a real one.
  VSKW_SELECT_RESULT_BACK = 8,
};

struct VskwSelectScreenFilm {
  s32 slot;
  // Compare with 1 rather than testing for nonzero, since the failures 2 and 4 are nonzero too.
  s32 loadResult;  // 1 valid, 0 none, 2 checksum mismatch, 4 read failure
  // Check for -1 before using this as an index; the tables by movie number hold 41 entries, 0 to
  // 40.
  s32 movie;       // -1 unless valid
  s32 score;
  s32 ending;
  u32 releaseDate;
  u32 releaseTime;
  u16 cast[ZURIDOVU_CAST_MAX];
  // Slot 0 here is a place in the word set, not a film slot. Each film has its own set, so one
  // film's species name doesn't overwrite another's.
  QJL_WordSet *words;  // slot 0: cast creature 0's species name
  s32 watched;
};

struct VskwSelectScreenGraphic {
  u32 unused[5];
  ClActUnit *unit;
  QJL_TCB *vblankTask;
};

struct VskwSelectScreenWork {
  u16 heapId;
  ZuridovuMenuParam *param;
  QJL_StrBuf *message;
  VskwSelectScreenGraphic *graphic;
  TouchBar *touchBar;
  s32 barChars, barPalette, barCells;
  QJL_Font *font;
  QJL_WordSet *releaseWords;
  PrintQueue *queue;
  PrintStream *printer;
  QJL_MsgData *msg;
  QJL_TCBExMgr *tasks;
  s32 state, nextState;
  // Separate from the V-blank task inside the graphic record. A task must be gone before the
  // memory it was given is freed, or the next V-blank would work on freed memory.
  QJL_TCB *vblankTask;
  BOOL posterRequest;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  s32 newChars, newPalette, newCells;
  ClActor *newMarks[VSKW_SELECT_PANELS];
  s32 markChars, markPalette, markCells;
  ClActor *rankMark;
  // Held by value, so the full PrintWindow type is needed and a forward declaration wouldn't do.
  PrintWindow windows[VSKW_SELECT_WINDOWS];
  s16 cursor, prevCursor;
  BOOL touchMode;
  BlinkPalAnm *blinks[VSKW_SELECT_PANELS];
  s32 page;
  VskwSelectScreenFilm films[VSKW_SELECT_SLOTS];
  // Pointers rather than copies, so the order can change without moving a film record, and a
  // change made through one shows in the record itself.
  VskwSelectScreenFilm *order[VSKW_SELECT_SLOTS];
};

extern PROC_FUNCTIONS VSKW_SELECTSCREEN_PROC_FUNCTIONS;
extern u8 sVskwSelectScreenTouchRects[20];  // the four panels

// The graphics record: both engines' layers, sprites and their V-blank work.
VskwSelectScreenGraphic *VskwSelectScreenGraphic_Create(u32 displayLayout, HeapID heap);
void VskwSelectScreenGraphic_Update(VskwSelectScreenGraphic *g);
ClActUnit *VskwSelectScreenGraphic_GetClActUnit(VskwSelectScreenGraphic *g);
void VskwSelectScreenGraphic_Free(VskwSelectScreenGraphic *g);

// What the screen shows.
void VskwSelectScreen_InitText(VskwSelectScreenWork *w);
void VskwSelectScreen_FreeText(VskwSelectScreenWork *w);
void VskwSelectScreenBG_Load(VskwSelectScreenWork *w);
void VskwSelectScreen_CreateTouchBar(VskwSelectScreenWork *w);
void VskwSelectScreen_FreeTouchBar(VskwSelectScreenWork *w);
void VskwSelectScreen_ShowPageIcons(VskwSelectScreenWork *w, BOOL show);
void VskwSelectScreen_CreateMenuRes(VskwSelectScreenWork *w);
void VskwSelectScreen_LoadNewMarkRes(VskwSelectScreenWork *w);
void VskwSelectScreen_CreateNewMarks(VskwSelectScreenWork *w);
void VskwSelectScreen_FreeNewMarks(VskwSelectScreenWork *w);
void VskwSelectScreen_LoadMarkRes(VskwSelectScreenWork *w);
void VskwSelectScreen_CreateMarks(VskwSelectScreenWork *w);
void VskwSelectScreen_FreeMarks(VskwSelectScreenWork *w);
void VskwSelectScreen_LoadMovies(VskwSelectScreenWork *w, ZuridovuMenuParam *param);
void VskwSelectScreen_CreateWindows(VskwSelectScreenWork *w);
void VskwSelectScreen_FreeWindows(VskwSelectScreenWork *w);
void VskwSelectScreen_FlushWindows(VskwSelectScreenWork *w);
void VskwSelectScreen_ShowNewMarks(VskwSelectScreenWork *w, s32 page);
void VskwSelectScreen_PrintScreens(VskwSelectScreenWork *w);
void VskwSelectScreen_PrintMovie(VskwSelectScreenWork *w, s32 position);
void VskwSelectScreen_PrintDetails(VskwSelectScreenWork *w, s32 position);
void VskwSelectScreen_CloseDetails(VskwSelectScreenWork *w);
void VskwSelectScreen_PrintMessage(VskwSelectScreenWork *w, u32 message);
void VskwSelectScreen_CreateMenu(VskwSelectScreenWork *w, u32 kind);
s32 VskwSelectScreen_GetMenuResult(VskwSelectScreenWork *w);
void VskwSelectScreen_CreateBlinks(VskwSelectScreenWork *w);
void VskwSelectScreen_FreeBlinks(VskwSelectScreenWork *w);
void VskwSelectScreen_SetBlink(VskwSelectScreenWork *w, s32 panel);
// Takes a panel, while VskwSelectScreen_HoldsFilm takes a position. Both are plain s32, so the
// compiler won't catch a mix-up: on the second page the two differ.
s32 VskwSelectScreen_GetScreen(const VskwSelectScreenWork *w, s32 panel);
BOOL VskwSelectScreen_HoldsFilm(const VskwSelectScreenWork *w, s32 position);
void VskwSelectScreen_VBlank(QJL_TCB *task, void *work);

// The process.
int VskwSelectScreen_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwSelectScreen_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwSelectScreen_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

}  // namespace QZ_NS
