// Least forms of the creature index's screens that the index application
// starts, one per operation: each ends in its first frame with the answer
// that lets the index's state machine go on or end.

#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_vram.h"

#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "pending_procs.h"

namespace QZ_NS {

// Stands in for the cover opening: the cover was opened.
static int OpenOpened(QJL_Proc *, int *, void *param, void *) {
  ((VoskzuvOpenParam *)param)->result = 2;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS VOSKZUV_OPEN_PROC_FUNCTIONS = {OpenOpened, StepEnds, StepEnds};


// Stands in for the search screen: back without a new list.
static int SearchBack(QJL_Proc *, int *, void *param, void *) {
  auto *p = (VoskzuvSearchParam *)param;
  p->result = 1;
  p->list = nullptr;
  p->count = 0;
  return 1;
}
QZ_MACHDATA PROC_FUNCTIONS VoskzuvSearch_ProcFunctions = {SearchBack, StepEnds, StepEnds};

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

// Stands in for the detail's info page: no slots, so the page ends at once.
QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_INFO_PROC_FUNCS = {};

// Stand in for the pages' parameter blocks: the heap id, and for the map
// page no place yet.
void *VoskzuvDetailInfo_InitParam(void *param, HeapID heapId) {
  *(u16 *)param = (u16)heapId;
  return param;
}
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

// Stands in for the detail's graphics module: plain text layers 1 (lower
// screen) and 5 (upper screen) for the bars, the window allocator and the
// cell actor system with a unit of 96 actors; no 3D.
struct VoskzuvDetailGraphic {
  ClActUnit *unit;
};

VoskzuvDetailGraphic *VoskzuvDetailGraphic_Create(u32, HeapID heapId, BOOL) {
  auto *g = (VoskzuvDetailGraphic *)QJL_HeapAlloc(heapId, sizeof(VoskzuvDetailGraphic), TRUE);
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(heapId);
  BmpWin_InitAllocator(heapId);
  for (u32 layer : {1u, 5u}) {
    QJL_BGSysHeader h{};
    h.screenBufferSize = 0x800;
    h.screenSize = 1;
    h.screenBase = 31;
    h.charBase = 0;
    h.charAreaSize = 0x4000;
    QJL_BGSysCreateBG(layer, &h, BG_MODE_TEXT);
  }
  ClActSysSetup s = {0, 0, 0, 192, 0, 64, 0, 64, 16, 48, 16, 16, 0, 0, 0};
  ClActSys_Create(&s, &banks, heapId);
  g->unit = ClActUnit_Create(96, 0, heapId);
  return g;
}

void VoskzuvDetailGraphic_Free(VoskzuvDetailGraphic *g) {
  ClActUnit_Delete(g->unit);
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  QJL_HeapFree(g);
}

void VoskzuvDetailGraphic_Update(VoskzuvDetailGraphic *) { ClActSys_Draw(); }
void VoskzuvDetailGraphic_Begin3D(VoskzuvDetailGraphic *) {}
void VoskzuvDetailGraphic_End3D(VoskzuvDetailGraphic *) {}
ClActUnit *VoskzuvDetailGraphic_GetClActUnit(VoskzuvDetailGraphic *g) { return g->unit; }

} // namespace QZ_NS
