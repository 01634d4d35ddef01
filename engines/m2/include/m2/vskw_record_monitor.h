// The record monitor: the studio's movie records in a scrolling list on the
// touch screen, the selected record's title, cast, score, icons and marks
// on the other; leaving marks the records looked at as seen.
#pragma once
#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Runs the studio's record list as one process around a single VskwRecordMonitorWork. The process
// functions, the mode steps, the list callbacks and the display steps all take that record, so a
// change one of them makes to the flags, the selection or the masks is what the next one finds.
// The list reaches back in through its print, select and scroll callbacks, which get the work as a
// void pointer. The actor unit and the V-blank task sit in a graphic record of their own, which
// has its own create, update and free steps.
struct ClActUnit;
struct ClActor;
struct FrameList;
struct PrintQueue;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCB;
struct QJL_WordSet;
struct ZuridovuRecordMonitorParam;

enum : u32 {
  VSKW_RECORD_MONITOR_HEAP = 169,
  VSKW_RECORD_MONITOR_HEAP_SIZE = 0x30000,
  VSKW_RECORD_MONITOR_OVERLAY = 139,
  // Sizes both entries and best, so whatever fills them must stop at 40; entryCount is kept apart
  // from this capacity.
  VSKW_RECORD_MONITOR_ENTRIES = 40,
  VSKW_RECORD_MONITOR_RESOURCES = 14,
  VSKW_RECORD_MONITOR_ACTORS = 33,
  VSKW_RECORD_MONITOR_WINDOWS = 13,
  // The 33 actors don't divide evenly among 4 groups, so a group's first actor can't be found by
  // multiplying the group by a fixed size.
  VSKW_RECORD_MONITOR_GROUPS = 4,
  VSKW_RECORD_MONITOR_DONE = 10000,
};

// Entry flags.
enum : u8 {
  // The bits don't follow the ending numbers: ending 0 is value 2, ending 1 is value 1 and ending
  // 2 is value 4. Shifting 1 by the ending number would swap the first two.
  VSKW_RECORD_ENDING_1 = 1u << 0,
  VSKW_RECORD_ENDING_0 = 1u << 1,
  VSKW_RECORD_ENDING_2 = 1u << 2,
  // Set means not seen, so an entry whose flags are zeroed counts as seen.
  VSKW_RECORD_NOT_SEEN = 1u << 3,
  VSKW_RECORD_NEW = 1u << 4,
  VSKW_RECORD_SHOWN = 1u << 5,
};

// Work flags.
enum : u32 {
  VSKW_RM_FLAG_WIPED_IN = 1u << 0,
  VSKW_RM_FLAG_MAIN_STARTED = 1u << 1,
  VSKW_RM_FLAG_PREV = 1u << 4,
  VSKW_RM_FLAG_NEXT = 1u << 5,
  VSKW_RM_FLAG_CHANGED = 1u << 6,
  VSKW_RM_FLAG_SHOW = 1u << 8,
  VSKW_RM_FLAG_LIST_DRAWN = 1u << 12,
  VSKW_RM_FLAG_CURSOR_SHOWN = 1u << 13,
  // Bits 16 to 18 need the full u32; copying the flags through a u16 would drop them. Bits 2, 3,
  // 7, 9 to 11, 14 and 15 have no name in this list.
  VSKW_RM_FLAG_KEY_DECISION = 1u << 16,
  VSKW_RM_FLAG_DETAILS_ACTIVE = 1u << 17,
  VSKW_RM_FLAG_DETAILS_WAIT = 1u << 18,
};

// Four single bytes, so there is no padding and a record number can't go past 255.
struct VskwRecordMonitorEntry {
  u8 record, series, flags, unused;
};
static_assert(sizeof(VskwRecordMonitorEntry) == 4, "a list entry");

struct VskwRecordMonitorGraphic {
  ClActUnit *unit;
  QJL_TCB *vblankTask;
};

struct VskwRecordMonitorWork {
  u16 heapId;
  u32 resources[VSKW_RECORD_MONITOR_RESOURCES];
  u8 resourceKinds[VSKW_RECORD_MONITOR_RESOURCES];
  ClActor *actors[VSKW_RECORD_MONITOR_ACTORS];
  VskwRecordMonitorGraphic *graphic;
  ZuridovuRecordMonitorParam *param;
  QJL_Font *font;
  PrintQueue *queue;
  // The row is 1 minus the set number: window 3 of set 1 is windows[0][3], and window 3 of set 0
  // is windows[1][3].
  PrintWindow windows[2][VSKW_RECORD_MONITOR_WINDOWS];  // set 1 first, then set 0
  QJL_MsgData *messages;
  QJL_WordSet *words;
  FrameList *list;
  s32 runState, mode, subStep, touchPage, nextMode;
  // Reversed like the windows: index 0 belongs to set 1.
  u32 shownMasks[2];  // set 1, set 0
  s32 selected, entryCount, cursorRow, listScroll, lastMarkScroll;
  // A bare pointer carries no length, so positionCount has to change together with it.
  s16 *positions;
  u32 positionCount;
  VskwRecordMonitorEntry entries[VSKW_RECORD_MONITOR_ENTRIES];
  u8 best[VSKW_RECORD_MONITOR_ENTRIES];
  u32 flags;
  u32 keyMode;
  u32 mainStep;
};

// The init, main and exit mode steps fit this type; a new mode step needs the same signature to be
// called through it.
typedef void (*VskwRecordMonitorMode)(VskwRecordMonitorWork *w);

extern PROC_FUNCTIONS VSKW_RECORD_MONITOR_PROC_FUNCTIONS;

// ---- the process
int VskwRecordMonitor_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwRecordMonitor_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VskwRecordMonitor_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void VskwRecordMonitor_LoadMovies(VskwRecordMonitorWork *w);
void VskwRecordMonitor_RunStateCore(VskwRecordMonitorWork *w);
void VskwRecordMonitor_InitMode(VskwRecordMonitorWork *w);
void VskwRecordMonitor_MainMode(VskwRecordMonitorWork *w);
void VskwRecordMonitor_ExitMode(VskwRecordMonitorWork *w);
void VskwRecordMonitor_Input(VskwRecordMonitorWork *w);
u32 VskwRecordMonitor_HandleListResult(VskwRecordMonitorWork *w, s32 result);
void VskwRecordMonitor_CreateList(VskwRecordMonitorWork *w);
void VskwRecordMonitor_PrintListItem(void *work, u32 item, PrintWindow *window, s32 y, u32 mainLayer);
void VskwRecordMonitor_OnListSelect(void *work, u32 index, u32 flag);
// The amount is an s8, so one call can carry -128 to 127 at most; VskwRecordMonitor_MoveListMarks
// takes a full s32.
void VskwRecordMonitor_OnListScroll(void *work, s8 amount);

// ---- the display
void VskwRecordMonitor_Setup(VskwRecordMonitorWork *w);
void VskwRecordMonitor_InitActors(VskwRecordMonitorWork *w);
// The struct keyword declares QJL_StrBuf right here, since it is not among the forward
// declarations above.
void VskwRecordMonitor_Print(VskwRecordMonitorWork *w, u32 window, s32 x, const struct QJL_StrBuf *text, u32 alignment,
                             u16 colour);
void VskwRecordMonitor_PrintLabels(VskwRecordMonitorWork *w);
void VskwRecordMonitor_PrintMovie(VskwRecordMonitorWork *w, BOOL full);
void VskwRecordMonitor_ShowMovie(VskwRecordMonitorWork *w);
void VskwRecordMonitor_HideDetails(VskwRecordMonitorWork *w);
void VskwRecordMonitor_ShowDetails(VskwRecordMonitorWork *w, BOOL force);
void VskwRecordMonitor_SetArrows(VskwRecordMonitorWork *w, s32 first, s32 last, s32 selected);
void VskwRecordMonitor_UpdateListMarks(VskwRecordMonitorWork *w, BOOL reset);
void VskwRecordMonitor_MoveListMarks(VskwRecordMonitorWork *w, s32 amount);
void VskwRecordMonitor_UpdateScrollBar(VskwRecordMonitorWork *w);
void VskwRecordMonitor_SetActorSequence(VskwRecordMonitorWork *w, u32 group, u32 index, u16 sequence);
void VskwRecordMonitor_SetActorVisible(VskwRecordMonitorWork *w, u32 group, u32 index, BOOL visible);
BOOL VskwRecordMonitor_IsActorAnimating(VskwRecordMonitorWork *w, u32 group, u32 index);
void VskwRecordMonitor_FlushWindows(VskwRecordMonitorWork *w);
void VskwRecordMonitor_Cleanup(VskwRecordMonitorWork *w);
// The score as printed: limited to -9998..9999, then tens, last digit, whole.
void VskwRecordMonitor_SplitScore(s32 score, s32 *tens, s32 *digit, s32 *whole);

VskwRecordMonitorGraphic *VskwRecordMonitorGraphic_Create(u32 layout, HeapID heap);
void VskwRecordMonitorGraphic_Update(VskwRecordMonitorGraphic *g);
ClActUnit *VskwRecordMonitorGraphic_GetClActUnit(VskwRecordMonitorGraphic *g);
void VskwRecordMonitorGraphic_Free(VskwRecordMonitorGraphic *g);
void VskwRecordMonitorGraphic_Begin3D(VskwRecordMonitorGraphic *g);
void VskwRecordMonitorGraphic_End3D(VskwRecordMonitorGraphic *g);

}  // namespace QZ_NS
