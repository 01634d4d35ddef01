// The creature index's area list: the places whose habitat can be looked
// up, one row each with the stamps earned there, over both screens; it
// opens a place's habitat screen or switches the index back to a list.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/voskzuv_app.h"

namespace QZ_NS {

// Shows the habitat places as a scrolling list across both screens and reports the player's
// choice. The work drives a table of states, while the view owns what is drawn: actors, windows,
// palette fade and the list itself. States start something in the view, such as a fade, print or
// slide, and then ask on later frames whether it has finished. The chosen outcome goes back to the
// index application through the parameter record.
struct BlinkPalAnm;
struct ClActUnit;
struct ClActor;
struct FrameList;
struct GameData;
struct PaletteFade;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_WordSet;
struct VoskzuvHabitatSave;

enum : u32 {
  VOSKZUV_AREA_LIST_HEAP = 166,
  VOSKZUV_AREA_LIST_HEAP_SIZE = 0x60000,
  // One more than the highest actor number, 96 for the close button. The unit is made for 112,
  // which leaves 15 places beyond the view's own actors.
  VOSKZUV_AREA_LIST_ACTORS = 97,
  VOSKZUV_AREA_LIST_UNIT_ACTORS = 112,
  // 100 name slots cover the 57 rows an area list record can hold.
  VOSKZUV_AREA_LIST_ITEMS = 100,
  VOSKZUV_AREA_LIST_MARKS = 54,
  VOSKZUV_AREA_LIST_PAGE = 7,
  VOSKZUV_AREA_LIST_STATES = 8,
  VOSKZUV_AREA_LIST_TOUCH_ROWS = 30,
};

// States in table order.
enum : u32 {
  VOSKZUV_AREA_LIST_STATE_INIT = 0,
  VOSKZUV_AREA_LIST_STATE_FADE_IN,
  VOSKZUV_AREA_LIST_STATE_FADE_OUT,
  VOSKZUV_AREA_LIST_STATE_LIST,
  VOSKZUV_AREA_LIST_STATE_BUTTON,
  VOSKZUV_AREA_LIST_STATE_JUMP,
  VOSKZUV_AREA_LIST_STATE_DECIDE,
  // The eighth state, number 7, matching VOSKZUV_AREA_LIST_STATES.
  VOSKZUV_AREA_LIST_STATE_END,
};
// These start right after the last state number, 7, so a request can't be mistaken for a state. A
// state added to the table would take 8, so these values would have to move too.
enum : s32 { VOSKZUV_AREA_LIST_REQ_PLAIN = 8, VOSKZUV_AREA_LIST_REQ_NO_WAIT = 9 };

// View actors.
enum : u32 {
  VOSKZUV_AREA_LIST_ACT_MARK_LOWER = 0,
  VOSKZUV_AREA_LIST_ACT_MARK_UPPER = 28,
  // The mark and mask groups each span 28 numbers: 0 to 27, 28 to 55 and 56 to 83. Growing a group
  // shifts every number after it.
  VOSKZUV_AREA_LIST_ACT_MASK = 56,
  VOSKZUV_AREA_LIST_ACT_DECIDE = 84,
  VOSKZUV_AREA_LIST_ACT_MODE_UPPER = 85,
  VOSKZUV_AREA_LIST_ACT_MODE_LOWER = 86,
  VOSKZUV_AREA_LIST_ACT_MODE_CURRENT = 87,
  VOSKZUV_AREA_LIST_ACT_KNOB = 88,
  VOSKZUV_AREA_LIST_ACT_BAR = 89,
  VOSKZUV_AREA_LIST_ACT_FRAME = 90,
  VOSKZUV_AREA_LIST_ACT_SWITCH = 91,
  VOSKZUV_AREA_LIST_ACT_PAGE_UP = 92,
  VOSKZUV_AREA_LIST_ACT_PAGE_DOWN = 93,
  VOSKZUV_AREA_LIST_ACT_SHORTCUT = 94,
  VOSKZUV_AREA_LIST_ACT_BACK = 95,
  VOSKZUV_AREA_LIST_ACT_CLOSE = 96,
};

struct VoskzuvAreaListVRAMConfig {
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysLCDConfig lcd;
  // One header for each background: two engines with four backgrounds each.
  QJL_BGSysHeader frames[8];
};

struct VoskzuvAreaListMark {
  u32 visible;
  // Keeps a change apart from its drawing, so a mark can be altered in one step and its actor
  // updated in another.
  u32 dirty;
  s16 animation, x, y;
};

struct VoskzuvAreaListView {
  GameData *gameData;
  PaletteFade *paletteFade;
  BlinkPalAnm *blink;
  u32 blinkPaused;
  ClActUnit *actorUnit;
  s32 sets[3][3];  // lower marks, upper marks, touch bar: chars, palette, cells
  ClActor *actors[VOSKZUV_AREA_LIST_ACTORS];
  u32 printed;
  QJL_Font *font;
  PrintWindow printWindows[2];
  // Text is drawn through a queue, so a print call may return before the text is in its window;
  // wait for IsPrinted before relying on it.
  PrintQueue *printQueue;
  s32 backgroundCounter;
  u8 rowCount;
  s32 shownRows;
  FrameList *list;
  QJL_StrBuf *placeNames[VOSKZUV_AREA_LIST_ITEMS];
  // A pointer to the summaries, not a copy, so the array must stay alive as long as the list uses
  // it.
  VoskzuvAreaSummary *rows;
  VoskzuvAreaListMark marks[VOSKZUV_AREA_LIST_MARKS];
  u32 busy;
};

struct VoskzuvAreaListWork {
  u32 end;
  u32 state;
  u32 step;
  VoskzuvAreaListParam *param;
  VoskzuvAreaListView view;
  QJL_MsgData *messages;
  // Both tasks run at blanking time and reach into the view, so they have to be stopped before the
  // view is torn down.
  QJL_TCB *vblankTask, *hblankTask;
  u32 national;
  QJL_WordSet *wordSet;
  s32 listResult;
  VoskzuvHabitatSave *habitatSave;
  s32 request;
  // A byte is enough for the actor, whose number goes no higher than 96.
  u8 buttonAnim, buttonActor;
  s32 buttonNextState, buttonNextRequest;
  u8 decideCounter;
  s32 lowerOffset, upperOffset;
};

typedef void (*VoskzuvAreaListStateFunc)(VoskzuvAreaListWork *work);

int VoskzuvAreaList_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvAreaList_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvAreaList_ProcEnd(QJL_Proc *proc, int *seq, void *param, void *work);
// Column is the habitat type, 0 to 2; the kinds are those listed at markKind in
// VoskzuvAreaSummary.
u32 VoskzuvAreaList_GetMarkKind(VoskzuvAreaListWork *work, u32 row, u32 column);

// The view.
void VoskzuvAreaListView_Init(VoskzuvAreaListView *v, GameData *gameData);
// Needs a view already set up by Init, and is undone by ExitList before Exit takes down the rest.
void VoskzuvAreaListView_InitList(VoskzuvAreaListView *v, u32 count, VoskzuvAreaSummary *rows, u32 zone, u32 cursor);
BOOL VoskzuvAreaListView_Draw(VoskzuvAreaListView *v);
s32 VoskzuvAreaListView_ListMain(VoskzuvAreaListView *v);
void VoskzuvAreaListView_Main(VoskzuvAreaListView *v);
void VoskzuvAreaListView_VBlank(VoskzuvAreaListView *v);
void VoskzuvAreaListView_HBlank(VoskzuvAreaListView *v);
void VoskzuvAreaListView_StartFade(VoskzuvAreaListView *v, u8 from, u8 to);
u32 VoskzuvAreaListView_IsFading(VoskzuvAreaListView *v);
u32 VoskzuvAreaListView_IsPrinted(VoskzuvAreaListView *v);
void VoskzuvAreaListView_Print(VoskzuvAreaListView *v, u32 window, const QJL_StrBuf *text, s32 x, s32 y, u32 w, u32 h,
                               u16 colour);
void VoskzuvAreaListView_FillWindow(VoskzuvAreaListView *v, u32 window, u8 colour);
ClActor *VoskzuvAreaListView_GetActor(VoskzuvAreaListView *v, u32 index);
void VoskzuvAreaListView_SetActorAnim(VoskzuvAreaListView *v, u32 index, u32 animation);
u32 VoskzuvAreaListView_GetListSelected(VoskzuvAreaListView *v);
u32 VoskzuvAreaListView_GetListCursor(VoskzuvAreaListView *v);
u32 VoskzuvAreaListView_GetListScroll(VoskzuvAreaListView *v);
void VoskzuvAreaListView_SetListCursor(VoskzuvAreaListView *v, u32 row);
void VoskzuvAreaListView_SetCursorPalette(VoskzuvAreaListView *v, u32 palette);
const VoskzuvAreaSummary *VoskzuvAreaListView_GetArea(VoskzuvAreaListView *v, u32 index);
void VoskzuvAreaListView_HideUndrawnMarks(VoskzuvAreaListView *v);
// Takes a change, not a position, so the amounts add up: slides of 8 and then -8 end where they
// began. The work's lowerOffset and upperOffset keep a value for each screen.
void VoskzuvAreaListView_Slide(VoskzuvAreaListView *v, s32 delta, u32 which);
void VoskzuvAreaListView_SetBlinkPaused(VoskzuvAreaListView *v, u32 paused);
void VoskzuvAreaListView_ExitList(VoskzuvAreaListView *v);
void VoskzuvAreaListView_Exit(VoskzuvAreaListView *v);
u32 VoskzuvAreaListView_GetItemScreen(VoskzuvAreaListView *v, u32 index);
void VoskzuvAreaListView_MoveMarkFrame(VoskzuvAreaListView *v);
void VoskzuvAreaListView_UpdatePageButtons(VoskzuvAreaListView *v, BOOL force);

} // namespace QZ_NS
