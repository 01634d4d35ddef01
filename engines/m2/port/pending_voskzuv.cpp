// Least forms of the creature index's screens that the index application
// starts, one per operation: each ends in its first frame with the answer
// that lets the index's state machine go on or end.

#include "base/machine_mem.h"

#include "m2/heap.h"
#include "m2/key.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_search.h"
#include "pending_procs.h"

namespace QZ_NS {

// Stands in for the cover opening: the cover was opened.
static int OpenOpened(QJL_Proc *, int *, void *param, void *) {
  ((VoskzuvOpenParam *)param)->result = 2;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS VOSKZUV_OPEN_PROC_FUNCTIONS = {OpenOpened, StepEnds, StepEnds};


// Stands in for the habitat screen: the player closes the index.
static int HabitatCloses(QJL_Proc *, int *, void *param, void *) {
  ((VoskzuvHabitatParam *)param)->result = 0;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS VoskzuvHabitat_ProcFunctions = {HabitatCloses, StepEnds, StepEnds};

// Stands in for the area list: the player closes the index.
static int AreaListCloses(QJL_Proc *, int *, void *param, void *) {
  ((VoskzuvAreaListParam *)param)->result = 0;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS VoskzuvAreaList_ProcFunctions = {AreaListCloses, StepEnds, StepEnds};

// Stand in for the detail's map, cry and form pages: no slots, so a page
// ends at once.
QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_MAP_PROC_FUNCS = {};
QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_VOICE_PROC_FUNCS = {};
QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_FORM_PROC_FUNCS = {};

// Stand in for the pages' parameter blocks: the heap id, and for the map
// page no place yet.
void *VoskzuvDetailVoice_InitParam(void *param, HeapID heapId) {
  *(u16 *)param = (u16)heapId;
  return param;
}
void *VoskzuvDetailForm_InitParam(void *param, HeapID heapId) {
  *(u16 *)param = (u16)heapId;
  return param;
}
void *VoskzuvDetailMap_InitParam(void *param, HeapID heapId) {
  auto *p = (VoskzuvDetailMapParam *)param;
  p->heapId = (u16)heapId;
  p->placeZone = VOSKZUV_DETAIL_PLACE_NONE;
  return param;
}

// The search screen's display, text, actors, cursor and lists: nothing is
// drawn, no list is made (its page answers nothing), no actor animates and
// the touch bar never moves; the keys alone answer the screen's questions.
void VoskzuvSearchMain_InitVBlank(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ExitVBlank(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_InitHBlank(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ExitHBlank(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_InitMsg(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_InitBlinkAnm(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_InitBGWinFrame(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_InitFramePos(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_InitPaletteFade(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_LoadLoadingScreen(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_FreeLoadingScreen(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ExitBGWinFrame(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ExitPaletteFade(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ExitBlinkAnm(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ExitMsg(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ShowLoading(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_HideLoading(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_RequestBGOn(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ClearPage(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ShapeToListPos(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_ListPosToShape(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_Init(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_Exit(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_Update(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutMain(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutInfo(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_ClearInfo(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutOrder(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutOrderValue(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutInitial(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutInitialValue(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutType(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutTypeValue(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutColor(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutColorValue(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutShape(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutSearching(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutFound(VoskzuvSearchWork *) {}
void VoskzuvSearchBmp_PutNotFound(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_Init(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_Exit(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_Update(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_HideList(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_SetMain(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_SetOrder(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_SetInitial(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_SetType(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_SetColor(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_SetShape(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_PutShape(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_PutShapeIcons(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_UpdateScrollBar(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_HideMarks(VoskzuvSearchWork *) {}
void VoskzuvSearchObj_PutShapeItemMark(VoskzuvSearchWork *) {}
void VoskzuvSearchUI_ExitCursor(VoskzuvSearchWork *) {}
void VoskzuvSearchList_InitOrder(VoskzuvSearchWork *) {}
void VoskzuvSearchList_InitInitial(VoskzuvSearchWork *) {}
void VoskzuvSearchList_InitType(VoskzuvSearchWork *) {}
void VoskzuvSearchList_InitColor(VoskzuvSearchWork *) {}
void VoskzuvSearchList_InitShape(VoskzuvSearchWork *) {}
void VoskzuvSearchList_Exit(VoskzuvSearchWork *) {}
void VoskzuvSearchMain_InitVRAM() {}
void VoskzuvSearchMain_InitBG() {}
void VoskzuvSearchMain_LoadGraphics() {}
void VoskzuvSearchMain_InitWindow() {}
void VoskzuvSearchMain_ExitWindow() {}
void VoskzuvSearchMain_ExitBG() {}
void VoskzuvSearchMain_SetMainBGPriority() {}
void VoskzuvSearchMain_SetListBGPriority() {}
void VoskzuvSearchMain_LoadMainScreen() {}
void VoskzuvSearchMain_LoadOrderScreen() {}
void VoskzuvSearchMain_LoadInitialScreen() {}
void VoskzuvSearchMain_LoadTypeScreen() {}
void VoskzuvSearchMain_LoadColorScreen() {}
void VoskzuvSearchMain_LoadShapeScreen() {}
void VoskzuvSearchMain_StartFade(VoskzuvSearchWork *, u8, u8) {}
void VoskzuvSearchMain_SetBlend(u32) {}
void VoskzuvSearchMain_StartFrameMove(VoskzuvSearchWork *, s16) {}
BOOL VoskzuvSearchMain_UpdateFrameMove(VoskzuvSearchWork *) { return FALSE; }
void VoskzuvSearchObj_SetAnmSeq(VoskzuvSearchWork *, u32, u32) {}
void VoskzuvSearchObj_SetAnm(VoskzuvSearchWork *, u32, u32) {}
BOOL VoskzuvSearchObj_IsAnmPlaying(VoskzuvSearchWork *, u32) { return FALSE; }
void VoskzuvSearchObj_SetVisible(VoskzuvSearchWork *, u32, BOOL) {}
void VoskzuvSearchObj_SetPageButtons(VoskzuvSearchWork *, BOOL) {}
void VoskzuvSearchObj_PutRowMark(VoskzuvSearchWork *, u32, BOOL) {}
void VoskzuvSearchObj_PutTypeMarks(VoskzuvSearchWork *, u32, u32) {}
void VoskzuvSearchObj_PutShapeRowMark(VoskzuvSearchWork *, u32, BOOL) {}
void VoskzuvSearchObj_PutItemMark(VoskzuvSearchWork *, u32, u32) {}
void VoskzuvSearchObj_MoveLoadingBar(VoskzuvSearchWork *, u32) {}
void VoskzuvSearchUI_InitCursor(VoskzuvSearchWork *, u32) {}
void VoskzuvSearchUI_SetCursorPalette(VoskzuvSearchWork *, u32, u32) {}

// The main page's keys: X close, Y shortcut, START search, SELECT reset, B back.
s32 VoskzuvSearchUI_Main(VoskzuvSearchWork *) {
  const u32 k = GCTX_HIDGetPressedKeys();
  if (k & KEY_X) return 8;
  if (k & KEY_Y) return 7;
  if (k & KEY_START) return 5;
  if (k & KEY_SELECT) return 6;
  if (k & KEY_B) return -2;
  return -1;
}

// A list page's keys: B or START back, SELECT reset.
static s32 ListKeys() {
  const u32 k = GCTX_HIDGetPressedKeys();
  if (k & (KEY_B | KEY_START)) return 8;
  if (k & KEY_SELECT) return 9;
  return -1;
}
s32 VoskzuvSearchUI_ListMain(VoskzuvSearchWork *) { return ListKeys(); }
s32 VoskzuvSearchUI_ShapeListMain(VoskzuvSearchWork *) { return ListKeys(); }

// The result message stands 90 frames, or until A or B.
BOOL VoskzuvSearchUI_WaitResult(VoskzuvSearchWork *work) {
  if (work->frameCount != 90 && !(GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B))) {
    work->frameCount++;
    return FALSE;
  }
  work->frameCount = 0;
  return TRUE;
}

} // namespace QZ_NS
