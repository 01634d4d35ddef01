// The detail application: one species of a list at a time on one of four
// pages, each page a small process of its own; the application switches
// pages, moves through the list and hands the touch bar's commands on.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/fade.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_graphic.h"

namespace QZ_NS {

void QJL_NetSetIconScreen(u32 screen, HeapID heap);

namespace {

enum : u32 {
  FONT_ARC = 23,
  DISPLAY_MAIN_LOWER = 0,
  FADE_BOTH = 3,
};

HeapID Heap(const VoskzuvDetailWork *w) { return (HeapID)w->heapId; }

// Only 1-4 name a page; anything else opens the info page.
u32 Page(u32 page) { return page >= VOSKZUV_DETAIL_PAGE_INFO && page <= VOSKZUV_DETAIL_PAGE_FORM ? page : 1; }

// Frees the process and its parameter block but not the process's work, which has its own
// VoskzuvDetailProcSys_FreeWork. Clearing both pointers makes a second call harmless.
void FreePage(VoskzuvDetailWork *w) {
  if (w->page) VoskzuvDetailProcSys_Free(w->page);
  if (w->pageParam) QJL_HeapFree(w->pageParam);
  w->page = nullptr;
  w->pageParam = nullptr;
}

// The old page goes before the new one is allocated. The page number is written back corrected,
// since VoskzuvDetail_Main relies on it to tell which type the parameter block has.
void VoskzuvDetail_StartPage(VoskzuvDetailWork *w, VoskzuvDetailParam *p) {
  FreePage(w);
  p->page = Page(p->page);
  const VoskzuvDetailProcFuncs *funcs = nullptr;
  void *block = nullptr;
  switch (p->page) {
  case VOSKZUV_DETAIL_PAGE_MAP:
    // What InitParam returns becomes the page's block, and FreePage later hands it to
    // QJL_HeapFree. The map page has a structure here, the other three a single u16.
    block = VoskzuvDetailMap_InitParam(QJL_HeapAlloc(Heap(w), sizeof(VoskzuvDetailMapParam), TRUE), Heap(w));
    funcs = &VOSKZUV_DETAIL_MAP_PROC_FUNCS;
    break;
  case VOSKZUV_DETAIL_PAGE_VOICE:
    block = VoskzuvDetailVoice_InitParam(QJL_HeapAlloc(Heap(w), sizeof(u16), TRUE), Heap(w));
    funcs = &VOSKZUV_DETAIL_VOICE_PROC_FUNCS;
    break;
  case VOSKZUV_DETAIL_PAGE_FORM:
    block = VoskzuvDetailForm_InitParam(QJL_HeapAlloc(Heap(w), sizeof(u16), TRUE), Heap(w));
    funcs = &VOSKZUV_DETAIL_FORM_PROC_FUNCS;
    break;
  default:
    block = VoskzuvDetailInfo_InitParam(QJL_HeapAlloc(Heap(w), sizeof(u16), TRUE), Heap(w));
    funcs = &VOSKZUV_DETAIL_INFO_PROC_FUNCS;
    break;
  }
  w->pageParam = block;
  w->page = VoskzuvDetailProcSys_Create(funcs, block, Heap(w));
}

// The index moves by one, wrapping at both ends, to the next seen species;
// with none it comes back where it was. A list the index is not inside (or
// an empty one) is left alone.
void Step(VoskzuvDetailCommon *c, bool forward) {
  // The index is checked first because the loop ends only on a seen species or on returning to
  // start, which an index outside the list might never do.
  if (!c->list || c->count == 0 || *c->index >= c->count) return;
  VoskZuvSave *z = GameData_GetVoskzuv(c->gameData);
  const u16 start = *c->index;
  u16 i = start;
  do {
    // With four entries and index 3, forward tries 0, 1 and 2, then stops at 3 again.
    if (forward) i = (u16)(i + 1 == c->count ? 0 : i + 1);
    else i = (u16)(i == 0 ? c->count - 1 : i - 1);
  } while (i != start && !VoskZuv_IsSeen(z, c->list[i]));
  *c->index = i;
}

// A phase without a function counts as finished at once. Work is passed by value, so what an init
// function allocates arrives as this argument only from the next call on.
BOOL RunPhase(VoskzuvDetailPhaseFunc f, VoskzuvDetailProcSys *p, VoskzuvDetailCommon *c) {
  return f ? f(p, &p->seq, p->param, p->work, c) : TRUE;
}

}  // namespace

// ---------------------------------------------------------------- page processes

VoskzuvDetailProcSys *VoskzuvDetailProcSys_Create(const VoskzuvDetailProcFuncs *funcs, void *param, HeapID heap) {
  auto *p = (VoskzuvDetailProcSys *)QJL_HeapAlloc(heap, sizeof(VoskzuvDetailProcSys), TRUE);
  p->funcs = funcs;
  p->phase = VOSKZUV_DETAIL_PHASE_INIT;
  p->seq = 0;
  p->param = param;
  p->work = nullptr;
  return p;
}

void VoskzuvDetailProcSys_Free(VoskzuvDetailProcSys *proc) { QJL_HeapFree(proc); }

// Runs one phase function per call and returns TRUE only when exit has finished. Even a process
// whose functions are all absent takes three calls: FALSE, FALSE, TRUE. The phase then stays at
// exit, so the caller must stop calling or exit would run again.
BOOL VoskzuvDetailProcSys_Main(VoskzuvDetailProcSys *proc, VoskzuvDetailCommon *common) {
  const VoskzuvDetailProcFuncs *f = proc->funcs;
  switch (proc->phase) {
  case VOSKZUV_DETAIL_PHASE_INIT:
    if (RunPhase(f ? f->init : nullptr, proc, common)) {
      proc->phase = VOSKZUV_DETAIL_PHASE_MAIN;
      // Each phase counts its own steps, so the next one must find seq at 0.
      proc->seq = 0;
    }
    return FALSE;
  case VOSKZUV_DETAIL_PHASE_MAIN:
    if (RunPhase(f ? f->main : nullptr, proc, common)) {
      proc->phase = VOSKZUV_DETAIL_PHASE_EXIT;
      proc->seq = 0;
    }
    return FALSE;
  default:
    return RunPhase(f ? f->exit : nullptr, proc, common);
  }
}

// The phase is not checked: a page can get commands while it is still starting or already leaving,
// when its work may be null. The same holds for VoskzuvDetailProcSys_Draw.
void VoskzuvDetailProcSys_Command(VoskzuvDetailProcSys *proc, VoskzuvDetailCommon *common, u32 command) {
  if (proc->funcs && proc->funcs->command)
    proc->funcs->command(proc, &proc->seq, proc->param, proc->work, common, command);
}

void VoskzuvDetailProcSys_Draw(VoskzuvDetailProcSys *proc, VoskzuvDetailCommon *common) {
  if (proc->funcs && proc->funcs->draw) proc->funcs->draw(proc, &proc->seq, proc->param, proc->work, common);
}

// The memory is not cleared, so the page has to set every field it reads. A second call without
// VoskzuvDetailProcSys_FreeWork would lose the first block.
void *VoskzuvDetailProcSys_AllocWork(VoskzuvDetailProcSys *proc, u32 size, HeapID heap) {
  proc->work = QJL_HeapAlloc(heap, size, FALSE);
  return proc->work;
}

void VoskzuvDetailProcSys_FreeWork(VoskzuvDetailProcSys *proc) {
  if (proc->work) QJL_HeapFree(proc->work);
  proc->work = nullptr;
}

// ---------------------------------------------------------------- common record

VoskzuvDetailCommon *VoskzuvDetailCommon_Create(HeapID heap, GameData *gameData, VoskzuvDetailGraphic *graphic,
                                                QJL_Font *font, PrintQueue *printQueue,
                                                VoskzuvDetailTouchbar *touchbar, VoskzuvDetailHeadbar *headbar,
                                                u16 *list, u16 count, u16 *index) {
  // The record only borrows what it points to, and freeing it releases none of that. The index is
  // a pointer into the caller's parameter, so each step through the list is visible to whoever
  // opened the detail.
  auto *c = (VoskzuvDetailCommon *)QJL_HeapAlloc(heap, sizeof(VoskzuvDetailCommon), TRUE);
  c->gameData = gameData;
  c->graphic = graphic;
  c->font = font;
  c->printQueue = printQueue;
  c->touchbar = touchbar;
  c->headbar = headbar;
  c->list = list;
  c->count = count;
  c->index = index;
  return c;
}

void VoskzuvDetailCommon_Free(VoskzuvDetailCommon *common) { QJL_HeapFree(common); }

GameData *VoskzuvDetailCommon_GetGameData(const VoskzuvDetailCommon *common) { return common->gameData; }
VoskzuvDetailGraphic *VoskzuvDetailCommon_GetGraphic(const VoskzuvDetailCommon *common) { return common->graphic; }
QJL_Font *VoskzuvDetailCommon_GetFont(const VoskzuvDetailCommon *common) { return common->font; }
PrintQueue *VoskzuvDetailCommon_GetPrintQueue(const VoskzuvDetailCommon *common) { return common->printQueue; }
VoskzuvDetailTouchbar *VoskzuvDetailCommon_GetTouchbar(const VoskzuvDetailCommon *common) { return common->touchbar; }
VoskzuvDetailHeadbar *VoskzuvDetailCommon_GetHeadbar(const VoskzuvDetailCommon *common) { return common->headbar; }
u16 VoskzuvDetailCommon_GetCount(const VoskzuvDetailCommon *common) { return common->count; }

// Returns 0 when there is no list, and the first entry when the index lies past the end.
u16 VoskzuvDetailCommon_GetSpecies(const VoskzuvDetailCommon *common) {
  if (!common->list || common->count == 0) return 0;
  return common->list[*common->index < common->count ? *common->index : 0];
}

void VoskzuvDetailCommon_GoNext(VoskzuvDetailCommon *common) { Step(common, true); }
void VoskzuvDetailCommon_GoPrev(VoskzuvDetailCommon *common) { Step(common, false); }

// Input pauses while a touched bar button plays out and comes back with the button's own command.
u32 VoskzuvDetailCommon_InputAfterCommand(u32 command, u32 ownPage, u32 enabled) {
  // Touch commands must lie in the same order as the plain ones, at one fixed distance, for this
  // subtraction to find the matching button.
  constexpr u32 kTouchOffset = VOSKZUV_DETAIL_CMD_TOUCH_CLOSE - VOSKZUV_DETAIL_CMD_CLOSE;
  if (command >= VOSKZUV_DETAIL_CMD_TOUCH_CLOSE && command <= VOSKZUV_DETAIL_CMD_TOUCH_FORM)
    return command - kTouchOffset == ownPage ? enabled : FALSE;
  if (command >= VOSKZUV_DETAIL_CMD_CLOSE && command <= VOSKZUV_DETAIL_CMD_FORM)
    return command == ownPage ? enabled : TRUE;
  return enabled;
}

// A touched arrow steps the creature at once; the plain command that follows unlocks the bar.
BOOL VoskzuvDetailCommon_StepByCommand(VoskzuvDetailCommon *common, u32 command) {
  if (command != VOSKZUV_DETAIL_CMD_TOUCH_NEXT && command != VOSKZUV_DETAIL_CMD_TOUCH_PREV) return FALSE;
  const u16 before = VoskzuvDetailCommon_GetSpecies(common);
  Step(common, command == VOSKZUV_DETAIL_CMD_TOUCH_NEXT);
  return VoskzuvDetailCommon_GetSpecies(common) != before;
}

// Close and return leave the detail, the check registers the page's shortcut, another page's button
// leaves for that page. Returns how the page leaves, or none.
u32 VoskzuvDetailCommon_AnswerCommand(VoskzuvDetailCommon *common, u32 command, u32 ownPage, u32 shortcut) {
  switch (command) {
  case VOSKZUV_DETAIL_CMD_CLOSE:
  case VOSKZUV_DETAIL_CMD_RETURN: return VOSKZUV_DETAIL_LEAVE_DETAIL;
  case VOSKZUV_DETAIL_CMD_CHECK:
    // The check is read back from the touch bar, so the registration follows what the bar shows.
    // The page stays open afterwards, hence the unlock here.
    GameData_SetKeyItemRegistration(common->gameData, shortcut, VoskzuvDetailTouchbar_GetCheck(common->touchbar));
    VoskzuvDetailTouchbar_Unlock(common->touchbar);
    return VOSKZUV_DETAIL_LEAVE_NONE;
  case VOSKZUV_DETAIL_CMD_INFO:
  case VOSKZUV_DETAIL_CMD_MAP:
  case VOSKZUV_DETAIL_CMD_VOICE:
  // The button of the page already open is ignored.
  case VOSKZUV_DETAIL_CMD_FORM: return command == ownPage ? VOSKZUV_DETAIL_LEAVE_NONE : VOSKZUV_DETAIL_LEAVE_PAGE;
  default: return VOSKZUV_DETAIL_LEAVE_NONE;
  }
}

// ---------------------------------------------------------------- process

int VoskzuvDetail_Init(QJL_Proc *proc, int *, void *param, void *) {
  auto *p = (VoskzuvDetailParam *)param;
  QJL_HeapCreateChild(1, VOSKZUV_DETAIL_HEAP, VOSKZUV_DETAIL_HEAP_SIZE);
  auto *w = (VoskzuvDetailWork *)QJL_ProcInitSubsystem(proc, sizeof(VoskzuvDetailWork), VOSKZUV_DETAIL_HEAP);
  // VoskzuvDetail_StartPage begins by freeing the current page, so both page pointers must already
  // be null.
  std::memset(w, 0, sizeof *w);
  w->heapId = VOSKZUV_DETAIL_HEAP;
  // The default is the same result as the close command gives.
  p->result = 1;
  // An index past the list reads as its first entry.
  if (p->index >= p->count) p->index = 0;

  // The 3D system is made once and dropped again before the kept module.
  VoskzuvDetailGraphic_Free(VoskzuvDetailGraphic_Create(DISPLAY_MAIN_LOWER, Heap(w), TRUE));
  w->graphic = VoskzuvDetailGraphic_Create(DISPLAY_MAIN_LOWER, Heap(w), FALSE);
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_CACHED, FALSE, Heap(w));
  w->printQueue = PrintQueue_CreateDefault(Heap(w));
  w->touchbar = VoskzuvDetailTouchbar_Create(Heap(w), VoskZuv_IsGiven(GameData_GetVoskzuv(p->gameData)), p->listMode);
  w->headbar = VoskzuvDetailHeadbar_Create(Heap(w), w->font);
  w->common = VoskzuvDetailCommon_Create(Heap(w), p->gameData, w->graphic, w->font, w->printQueue, w->touchbar,
                                         w->headbar, p->list, p->count, &p->index);
  w->page = nullptr;
  VoskzuvDetail_StartPage(w, p);
  w->pending = 0;
  QJL_FadeSet(FADE_BOTH, 0, 0, 0);
  QJL_NetSetIconScreen(1, Heap(w));
  return 1;
}

// Runs one frame: the page process advances first, then input is handled, then the bars, text and
// graphics are updated. Returns 1 when the detail is over and 0 to be called again.
int VoskzuvDetail_Main(QJL_Proc *, int *, void *param, void *work) {
  auto *p = (VoskzuvDetailParam *)param;
  auto *w = (VoskzuvDetailWork *)work;
  bool switching = false;
  if (VoskzuvDetailProcSys_Main(w->page, w->common)) {
    // The page has finished its exit. With no page pending the detail ends, otherwise the pending
    // page takes its place.
    if (w->pending == 0) return 1;
    p->page = w->pending;
    VoskzuvDetail_StartPage(w, p);
    w->pending = 0;
    // The new page's init has not run yet, so it gets no command and no drawing this frame.
    switching = true;
  }
  if (!switching) {
    // The trigger goes first, and touch is only asked when it gives nothing.
    u32 cmd = VoskzuvDetailTouchbar_GetTrigger(w->touchbar);
    if (cmd == VOSKZUV_DETAIL_CMD_NONE) cmd = VoskzuvDetailTouchbar_GetTouch(w->touchbar);
    // The page receives the command before the switch below acts on it, and is called even when
    // there is none.
    VoskzuvDetailProcSys_Command(w->page, w->common, cmd);
    switch (cmd) {
    case VOSKZUV_DETAIL_CMD_CLOSE: p->result = 1; break;
    case VOSKZUV_DETAIL_CMD_RETURN: p->result = 2; break;
    case VOSKZUV_DETAIL_CMD_INFO:
    case VOSKZUV_DETAIL_CMD_MAP:
    case VOSKZUV_DETAIL_CMD_VOICE:
    // Turns the command into a page number, info giving 1 and form 4. This needs the four commands
    // to be consecutive and in page order. The switch itself waits until the page has finished its
    // exit.
    case VOSKZUV_DETAIL_CMD_FORM: w->pending = cmd - VOSKZUV_DETAIL_CMD_INFO + 1; break;
    case VOSKZUV_DETAIL_CMD_TOUCH_PLACE:
      // Only the map page's block holds a place.
      if (w->pageParam && p->page == VOSKZUV_DETAIL_PAGE_MAP) {
        // The zone is copied out because the map's block is freed with the page.
        p->placeZone = ((VoskzuvDetailMapParam *)w->pageParam)->placeZone;
        p->result = 0;
      }
      break;
    default: break;
    }
  }
  VoskzuvDetailTouchbar_Update(w->touchbar);
  VoskzuvDetailHeadbar_Update(w->headbar);
  PrintQueue_Main(w->printQueue);
  VoskzuvDetailGraphic_Update(w->graphic);
  VoskzuvDetailGraphic_Begin3D(w->graphic);
  // Page drawing must stay between Begin3D and End3D, which run even in a frame where no page is
  // drawn.
  if (!switching) VoskzuvDetailProcSys_Draw(w->page, w->common);
  VoskzuvDetailGraphic_End3D(w->graphic);
  return 0;
}

// Takes things down so that users go before what they use: the page first, then the common record,
// the head bar before its font, and the graphics after them.
int VoskzuvDetail_Exit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (VoskzuvDetailWork *)work;
  QJL_FadeSet(FADE_BOTH, 16, 16, 0);
  FreePage(w);
  VoskzuvDetailCommon_Free(w->common);
  VoskzuvDetailHeadbar_Free(w->headbar);
  VoskzuvDetailTouchbar_Free(w->touchbar);
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  QJL_FontFree(w->font);
  VoskzuvDetailGraphic_Free(w->graphic);
  // The work lies in the detail's heap, so it is released before the heap is deleted, and w must
  // not be used after this.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(VOSKZUV_DETAIL_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VOSKZUV_DETAIL_PROC_FUNCTIONS = {VoskzuvDetail_Init, VoskzuvDetail_Main, VoskzuvDetail_Exit};

}  // namespace QZ_NS
