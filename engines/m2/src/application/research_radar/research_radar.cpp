// The research radar as a process: the layers its three screens share,
// the sequence that switches between the top, list and graph screens, the
// communication service run each frame, the forced exit on a low battery
// and the upper screen's radar pattern that steps through six palettes.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/research_radar.h"
#include "m2/services.h"
#include "m2/wih_xnc.h"

namespace QZ_NS {

// Runs the radar as a state machine on top of layers that stay loaded while its screens come and
// go. Init builds the layers, the common work and the list's recovery data; Main then calls Step
// for the current screen once a frame and hands any new state to ChangeSeq. A screen never
// switches to another by itself: it reports that it has ended, and Step picks the successor. The
// list and graph lead back to the top, and only the top leads to the end. Exit frees the screens
// before the shared data they were created with.
QZ_MACHDATA QJL_BGSysVRAMBanks sRadarVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "research_radar_sRadarVRAMConfig", sRadarVRAMConfig, "s32*12")
QZ_MACHDATA QJL_BGSysLCDConfig sRadarLCDConfig = {};
QZ_ASSET(QZ_GAME_CODE, "research_radar_sRadarLCDConfig", sRadarLCDConfig, "s32*4")
QZ_MACHDATA QJL_BGSysHeader sRadarBGSubBack = {};
QZ_ASSET(QZ_GAME_CODE, "research_radar_sRadarBGSubBack", sRadarBGSubBack, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sRadarBGSubPattern = {};
QZ_ASSET(QZ_GAME_CODE, "research_radar_sRadarBGSubPattern", sRadarBGSubPattern, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA QJL_BGSysHeader sRadarBGMainFrame = {};
QZ_ASSET(QZ_GAME_CODE, "research_radar_sRadarBGMainFrame", sRadarBGMainFrame, "s32*2,u32*2,u8*4,u32,u8*4,s32")

QZ_MACHDATA PROC_FUNCTIONS RESEARCH_RADAR_PROC_FUNCTIONS = {ResearchRadar_Init, ResearchRadar_Main,
                                                           ResearchRadar_Exit};

namespace {

// Layers 1 to 3 belong to the lower screen and 4 to 7 to the upper one. The frame and the two
// upper layers here stay up across screen changes, while the screens add and release their own.
enum : u32 {
  GFX_ARCHIVE = 189,
  MAIN_PALETTE = 0,
  MAIN_CHARS = 1,
  MAIN_SCREEN = 2,
  SUB_PALETTE = 9,
  SUB_CHARS = 10,
  SUB_BACK_SCREEN = 11,
  SUB_PATTERN_SCREEN = 12,
  PALETTE_BYTES = 512,
  MAIN_FRAME = 1,
  SUB_BACK = 4,
  SUB_PATTERN = 5,
  PATTERN_PALETTES = 6,
  PATTERN_FRAMES = 10,
  ICON_SCREEN = 1,
};

bool HasMember(QJL_ArcTool *arc, u32 m) { return arc && m < QJL_ArcToolGetDataMax(arc); }

void LoadMainBG(HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, (HeapID)(heap | HEAPID_TAIL));
  // The screen is the highest member loaded here, so this one test covers the palette and
  // characters too. If it fails, a message is printed and the radar goes on without these
  // graphics.
  if (!HasMember(arc, MAIN_SCREEN)) {
    std::fprintf(stderr, "qzport: the research radar's lower-screen graphics (archive 189) are missing\n");
  } else {
    QJL_G2DIOLoadArcVCLR(arc, MAIN_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 0, PALETTE_BYTES, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, MAIN_CHARS, MAIN_FRAME, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, MAIN_SCREEN, MAIN_FRAME, 0, 0, 0, FALSE, heap);
  }
  if (arc) QJL_ArcToolFree(arc);
}

void LoadSubBG(HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARCHIVE, heap);
  // Member 12 is the highest of the four used, so its presence covers 9, 10 and 11 as well.
  if (!HasMember(arc, SUB_PATTERN_SCREEN)) {
    std::fprintf(stderr, "qzport: the research radar's upper-screen graphics (archive 189) are missing\n");
  } else {
    QJL_G2DIOLoadArcVCLR(arc, SUB_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, PALETTE_BYTES, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, SUB_CHARS, SUB_BACK, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, SUB_BACK_SCREEN, SUB_BACK, 0, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(arc, SUB_PATTERN_SCREEN, SUB_PATTERN, 0, 0, 0, FALSE, heap);
  }
  if (arc) QJL_ArcToolFree(arc);
}

void InitBG(HeapID heap) {
  // The BG system must exist before layers are created, and the layers before LoadMainBG and
  // LoadSubBG put characters and screens on them.
  QJL_BGSysCreate(heap);
  QJL_BGSysSetLCDConfig(&sRadarLCDConfig);
  QJL_BGSysCreateBG(SUB_BACK, &sRadarBGSubBack, BG_MODE_TEXT);
  QJL_BGSysCreateBG(SUB_PATTERN, &sRadarBGSubPattern, BG_MODE_TEXT);
  QJL_BGSysSetBGEnabled(SUB_BACK, TRUE);
  QJL_BGSysSetBGEnabled(SUB_PATTERN, TRUE);
  QJL_BGSysCreateBG(MAIN_FRAME, &sRadarBGMainFrame, BG_MODE_TEXT);
  QJL_BGSysSetBGEnabled(MAIN_FRAME, TRUE);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  LoadMainBG(heap);
  LoadSubBG(heap);
}

void UpdateComm(ResearchRadarWork *w) {
  (void)WihXnc_GetStatus(GameData_GetWifiList(GSYS_GetGameData(w->system)));
  if (GSYS_TryBootGameComm(w->system)) QJL_NetSetIconScreen(ICON_SCREEN, (HeapID)w->heapId);
}

void AnimateSubBG(const ResearchRadarWork *w) {
  if (!QJL_BGSysIsScrHeapExists(SUB_PATTERN)) return;
  // Each palette lasts 10 frames and the cycle 60: frame 35 gives palette 3, and frame 65 gives 6
  // % 6, which is palette 0 again. The 32 by 24 cells cover the whole visible screen.
  QJL_BGSysSetScrPaletteNo(SUB_PATTERN, 0, 0, 32, 24, (w->frame / PATTERN_FRAMES) % PATTERN_PALETTES);
  QJL_BGSysLoadScr(SUB_PATTERN);
}

// Runs one frame of the current screen and returns the state to be in next. Returning the same
// state means stay; nothing is created or deleted here, as that is left to ChangeSeq.
int Step(ResearchRadarWork *w, int state) {
  switch (state) {
  case RESEARCH_STATE_INIT: return RESEARCH_STATE_TOP;
  case RESEARCH_STATE_TOP:
    ResearchTop_Main(w->top);
    if (!ResearchTop_IsEnd(w->top)) return state;
    // The top page answers 0 for its list button and 1 for its results button. Any other answer,
    // such as its value for leaving, ends the radar.
    switch (ResearchTop_GetNext(w->top)) {
    case 0: return RESEARCH_STATE_LIST;
    case 1: return RESEARCH_STATE_GRAPH;
    default: return RESEARCH_STATE_END;
    }
  case RESEARCH_STATE_LIST:
    ResearchList_Main(w->list);
    return ResearchList_IsEnd(w->list) ? RESEARCH_STATE_TOP : state;
  case RESEARCH_STATE_GRAPH:
    ResearchGraph_Main(w->graph);
    return ResearchGraph_IsEnd(w->graph) ? RESEARCH_STATE_TOP : state;
  default: return RESEARCH_STATE_END;
  }
}

// Clearing each pointer after the delete matters because Exit calls this for all three screens,
// whichever of them was open.
void DeleteScreen(ResearchRadarWork *w, int state) {
  switch (state) {
  case RESEARCH_STATE_TOP: ResearchTop_Delete(w->top), w->top = nullptr; break;
  case RESEARCH_STATE_LIST: ResearchList_Delete(w->list), w->list = nullptr; break;
  case RESEARCH_STATE_GRAPH: ResearchGraph_Delete(w->graph), w->graph = nullptr; break;
  default: break;
  }
}

void ChangeSeq(ResearchRadarWork *w, int *seq, int next) {
  // The old screen goes before the new one is created, so two screens never hold the heap and the
  // layers at once.
  DeleteScreen(w, *seq);
  switch (next) {
  case RESEARCH_STATE_TOP: w->top = ResearchTop_Create(w->common); break;
  case RESEARCH_STATE_LIST: w->list = ResearchList_Create(w->common, w->recovery); break;
  case RESEARCH_STATE_GRAPH: w->graph = ResearchGraph_Create(w->common); break;
  default: break;
  }
  *seq = next;
  // The new screen does its setup in its first Main call, after this line, so the previous
  // sequence it asks for is the screen just left. The end state is not recorded.
  if (next >= RESEARCH_STATE_TOP && next <= RESEARCH_STATE_GRAPH) ResearchCommon_SetSeq(w->common, (u32)next);
}

} // namespace

int ResearchRadar_Init(QJL_Proc *proc, int *seq, void *param, void *) {
  switch (*seq) {
  case 0:
    // The first call only makes the heap and the work memory. It returns 0 so that Init is called
    // again, and the second call does the rest.
    QJL_ProcInitSubsystem(proc, sizeof(ResearchRadarWork), RESEARCH_RADAR_HEAP);
    ++*seq;
    return 0;
  default: {
    ResearchRadarWork *w = (ResearchRadarWork *)proc->work;
    if (!w) return 0;
    *w = {};
    w->heapId = RESEARCH_RADAR_HEAP;
    w->system = param ? ((ResearchRadarParam *)param)->system : nullptr;
    // The VRAM banks are assigned before InitBG, which loads graphics into them.
    QJL_BGSysSetVRAMBanks(&sRadarVRAMConfig);
    QJL_BGSysSetDisplayLayout(0);
    InitBG(RESEARCH_RADAR_HEAP);
    w->common = ResearchCommon_Create(RESEARCH_RADAR_HEAP, w->system);
    w->recovery = ResearchListRecovery_Create(RESEARCH_RADAR_HEAP);
    ResearchListRecovery_Init(w->recovery);
    *seq = 0;
    return 1;
  }
  }
}

int ResearchRadar_Main(QJL_Proc *, int *seq, void *, void *work) {
  ResearchRadarWork *w = (ResearchRadarWork *)work;
  UpdateComm(w);
  // This only raises a flag. The top page treats it like a touch on the return button, so it still
  // fades out and tears itself down in its usual order.
  if (GSYS_IsLowBatteryHaloxOff(w->system)) ResearchCommon_SetForceExit(w->common);
  // The end state is reached through ChangeSeq, which has already deleted the last screen, so the
  // process finishes on the following frame.
  if (*seq == RESEARCH_STATE_END) return 1;
  const int next = Step(w, *seq);
  AnimateSubBG(w);
  w->frame++;
  if (next != *seq) ChangeSeq(w, seq, next);
  return 0;
}

int ResearchRadar_Exit(QJL_Proc *proc, int *, void *, void *work) {
  ResearchRadarWork *w = (ResearchRadarWork *)work;
  if (w) {
    // At most one screen is normally open here, and the pointers of the others are null.
    DeleteScreen(w, RESEARCH_STATE_TOP);
    DeleteScreen(w, RESEARCH_STATE_LIST);
    DeleteScreen(w, RESEARCH_STATE_GRAPH);
    ResearchListRecovery_Delete(w->recovery);
    ResearchCommon_Delete(w->common);
  }
  QJL_BGSysReleaseBG(MAIN_FRAME);
  QJL_BGSysReleaseBG(SUB_BACK);
  QJL_BGSysFree();
  // This comes last because the work memory behind w belongs to the subsystem being released.
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

} // namespace QZ_NS
