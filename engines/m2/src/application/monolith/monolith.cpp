// The monolith's shell: the heap, VRAM, the two shell layers, the palette
// fade, fonts, message banks and cell actors every screen shares, and the
// pair of screen processes it runs, switched when the lower one asks.
#include "m2/monolith.h"

#include <cstring>
#include <initializer_list>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/actor_tool.h"
#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/pass_power.h"
#include "m2/print_queue.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/tcb.h"
#include "m2/wipe.h"
#include "m2/wm_icon.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Used twice in Monolith_Init, by QJL_BGSysSetVRAMBanks and by ClActSys_Create, so backgrounds and
// actors work from one bank layout.
QZ_MACHDATA QJL_BGSysVRAMBanks sMonolithVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "monolith_sMonolithVRAMConfig", sMonolithVRAMConfig, "s32")
QZ_MACHDATA QJL_BGSysLCDConfig sMonolithLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "monolith_sMonolithLCDConfig", sMonolithLCDConfig, "u32")
QZ_MACHDATA QJL_BGSysHeader sMonolithBGSetupMain;
QZ_ASSET(QZ_GAME_CODE, "monolith_sMonolithBGSetupMain", sMonolithBGSetupMain, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA u8 sMonolithBGSetupSub[40];
// Stored as bytes and cast to QJL_BGSysHeader when LAYER_SUB is created, so the byte order must
// follow that struct.
QZ_ASSET(QZ_GAME_CODE, "monolith_sMonolithBGSetupSub", sMonolithBGSetupSub, "u8")

QZ_MACHDATA MonolithScreen sMonolithScreens[MONOLITH_SCREENS] = {
    {&MONOLITH_STATUS_PROC_FUNCTIONS, &MONOLITH_TOP_PROC_FUNCTIONS},
    {&MONOLITH_POWER_INFO_PROC_FUNCTIONS, &MONOLITH_POWER_SELECT_PROC_FUNCTIONS},
    {&MONOLITH_STATUS_PROC_FUNCTIONS, &MONOLITH_RECORD_PROC_FUNCTIONS},
    {&MONOLITH_MISSION_INFO_PROC_FUNCTIONS, &MONOLITH_MISSION_SELECT_PROC_FUNCTIONS},
};

QZ_MACHDATA PROC_FUNCTIONS MONOLITH_PROC_FUNCTIONS = {Monolith_Init, Monolith_Main, Monolith_Exit};

namespace {

enum : u32 {
  LAYER_MAIN = 3,
  LAYER_SUB = 7,
  MSG_ARC = 2,
  BANK_POWER_NAMES = 263,
  BANK_POWER_TEXTS = 264,
  BANK_TEXTS = 89,
  BANK_UNUSED = 87,
  FONT_ARC = 23,
  FONT_PLTT_FILE = 5,
  FONT_PLTT_COLOUR = 208,
  PLTT_MAIN_BG = 18,
  PLTT_SUB_BG = 19,
  CHARS_MAIN = 17,
  SCREEN_MAIN = 11,
  CHARS_SUB = 16,
  SCREEN_SUB = 4,
  BAR_CHARS = 128,
  BAR_CHAR_FILE = 28,
  BAR_PLTT_FILE = 27,
  BAR_PLTT_LINE = 12,
  BAR_PLTT_COLOUR = 192,
  OBJ_PLTT_FILE = 3,
  OBJ_PLTTS = 5,
  OBJ_CHARS_FILE = 0,
  OBJ_CELLS_FILE = 1,
  OBJ_ANIMS_FILE = 2,
  UNIT_ACTORS = 96,
  VBLANK_PRIORITY = 10,
  PRINTSYS_MODE = 6,
  WIPE_STEPS = 6,
  WIPE_SYNC = 1,
  BLEND_FIRST = PLANE_BG2,
  BLEND_SECOND = PLANE_BG3,
  BLEND_FULL = 15,
  NO_RESOURCE = MONOLITH_NO_RESOURCE,
};

// Monolith_Main steps through these in order. ST_WIPE_IN must stay 0, because the cleared work
// relies on it as the starting state.
enum : u8 { ST_WIPE_IN, ST_WIPE_IN_WAIT, ST_WIPE_IN_END, ST_RUN, ST_WIPE_OUT, ST_WIPE_OUT_WAIT, ST_WIPE_OUT_END, ST_DONE };

// Called once at start-up and again by RunScreens before it queues a lower screen, so that screen
// starts from these colours whatever the previous one set.
void SetTextColours() { QJL_TextRndUpdateColorIndexLUT(15, 2, 0); }

// Needs an open w->arc, both layers created and the fade buffers allocated. Palettes go through
// w->fade, with buffer 0 for the main screen and 1 for the sub screen, instead of straight to the
// hardware.
void LoadShellGraphics(MonolithWork *w) {
  const HeapID heap = MONOLITH_HEAP;
  PaletteFade_LoadArcVCLR(w->fade, w->arc, PLTT_MAIN_BG, heap, 0, MONOLITH_FADE_BUFFER_SIZE, 0);
  PaletteFade_LoadArcVCLR(w->fade, w->arc, PLTT_SUB_BG, heap, 1, MONOLITH_FADE_BUFFER_SIZE, 0);
  QJL_BGSysLoadArcVCGRStatic(w->arc, CHARS_MAIN, LAYER_MAIN, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(w->arc, SCREEN_MAIN, LAYER_MAIN, 0, 0, 0, FALSE, heap);
  QJL_BGSysLoadArcVCGRStatic(w->arc, CHARS_SUB, LAYER_SUB, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(w->arc, SCREEN_SUB, LAYER_SUB, 0, 0, 0, FALSE, heap);
  PaletteFade_LoadVCLR(w->fade, FONT_ARC, FONT_PLTT_FILE, heap, 0, 32, FONT_PLTT_COLOUR);
  PaletteFade_LoadVCLR(w->fade, FONT_ARC, FONT_PLTT_FILE, heap, 1, 32, FONT_PLTT_COLOUR);
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap)) {
    // Reserves 128 tiles of 32 bytes, 4096 bytes in all. The offset is kept in w->barChar because
    // the tile load, the bar's screen data and the release in Monolith_Exit all need it.
    w->barChar = QJL_BGSysAllocChar(LAYER_SUB, BAR_CHARS * 32, FALSE);
    QJL_BGSysLoadArcVCGRStatic(ui, BAR_CHAR_FILE, LAYER_SUB, w->barChar, 0, FALSE, heap);
    AppMenuCommon_LoadBarScreen(ui, LAYER_SUB, heap, w->barChar, BAR_PLTT_LINE);
    PaletteFade_LoadArcVCLR(w->fade, ui, BAR_PLTT_FILE, heap, 1, 32, BAR_PLTT_COLOUR);
    QJL_ArcToolFree(ui);
  }
  // Comes after AppMenuCommon_LoadBarScreen so that the bar is part of the sub layer's screen when
  // it is loaded.
  for (u32 layer : {LAYER_SUB, LAYER_MAIN, LAYER_SUB}) QJL_BGSysLoadScr(layer);
}

// Loads the same files once for each display and keeps separate handles. The loader results are
// cast to u32 so that a failed load can be compared with NO_RESOURCE later.
void LoadActorResources(MonolithWork *w) {
  for (u32 s = 0; s < 2; s++) {
    const u32 vram = s == 0 ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB;
    MonolithActorRes &r = w->res[s];
    r.pltt = (u32)ClActSys_LoadPlttRange(w->arc, OBJ_PLTT_FILE, vram, 0, 0, OBJ_PLTTS, MONOLITH_HEAP);
    r.chars = (u32)ClActSys_LoadChars(w->arc, OBJ_CHARS_FILE, FALSE, vram, MONOLITH_HEAP);
    r.cells = (u32)ClActSys_LoadCellAnims(w->arc, OBJ_CELLS_FILE, OBJ_ANIMS_FILE, MONOLITH_HEAP);
    if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_ARC, MONOLITH_HEAP)) {
      // The font palette goes right behind the actors' own: five palettes of 32 bytes put it at
      // byte 160. If the archive doesn't open, fontPltt keeps the NO_RESOURCE that Monolith_Init
      // gave it.
      r.fontPltt = (u32)ClActSys_LoadPlttRange(font, FONT_PLTT_FILE, vram, OBJ_PLTTS * 32, 0, 1, MONOLITH_HEAP);
      QJL_ArcToolFree(font);
    }
  }
}

void FreeActorResources(MonolithWork *w) {
  // A resource that failed to load holds no slot.
  for (MonolithActorRes &r : w->res) {
    if (r.pltt != NO_RESOURCE) ClActSys_FreePltt(r.pltt);
    if (r.chars != NO_RESOURCE) ClActSys_FreeChars(r.chars);
    if (r.cells != NO_RESOURCE) ClActSys_FreeCellAnims(r.cells);
    if (r.fontPltt != NO_RESOURCE) ClActSys_FreePltt(r.fontPltt);
  }
}

// Step 4 of running the screens: whether the upper process must end.
void UpdateEndUpper(MonolithWork *w) {
  // Compares the upper processes, not the screen numbers. Going from screen 0 to 2 keeps
  // MONOLITH_STATUS_PROC_FUNCTIONS running, while going from 0 to 1 sets endUpper. The range test
  // must come before the table lookup, and this function sets the flag without ever clearing it.
  MonolithCommon *c = &w->common;
  if (c->nextScreen == MONOLITH_SCREEN_END) {
    c->endUpper = 1;
  } else if (c->nextScreen != w->screen && c->nextScreen < MONOLITH_SCREENS &&
             sMonolithScreens[c->nextScreen].upper != sMonolithScreens[w->screen].upper) {
    c->endUpper = 1;
  }
}

// One frame of state 3; TRUE once both screens have ended for the close.
BOOL RunScreens(MonolithWork *w) {
  // The lower process runs first, then the end check, then the upper process, so a screen change
  // asked for by the lower one reaches the upper one in the same frame. An update result of 1
  // counts as still running and 0 as ended.
  MonolithCommon *c = &w->common;
  const MonolithScreen &screen = sMonolithScreens[w->screen];
  // A process is queued just when its flag is clear, which lets an upper screen shared by two
  // table entries carry on across a switch.
  if (!w->upperQueued) {
    QueueGameProc(w->upper, -1, screen.upper, c);
    w->upperQueued = 1;
  }
  if (!w->lowerQueued) {
    SetTextColours();
    QueueGameProc(w->lower, -1, screen.lower, c);
    w->lowerQueued = 1;
  }
  const int lower = QJL_ProcMgrUpdate(w->lower);
  UpdateEndUpper(w);
  const int upper = QJL_ProcMgrUpdate(w->upper);
  // While both run, w->screen stays put even if nextScreen has changed, so UpdateEndUpper still
  // sees the difference on the next frame.
  if (lower == 1 && upper == 1) return FALSE;
  // On closing, the queued flags are left set, so a process that ends first isn't started again
  // while the other finishes.
  if (c->nextScreen == MONOLITH_SCREEN_END) return lower == 0 && upper == 0;
  // A next screen past the table is no screen: the current one stays.
  if (c->nextScreen < MONOLITH_SCREENS) w->screen = c->nextScreen;
  // endUpper must last until the upper process has really ended: once w->screen equals nextScreen,
  // UpdateEndUpper wouldn't raise it again. Clearing it here also keeps the next upper screen from
  // quitting at once.
  if (upper == 0) {
    w->upperQueued = 0;
    c->endUpper = 0;
  }
  if (lower == 0) w->lowerQueued = 0;
  return FALSE;
}

} // namespace

// Runs in the vertical blank, when actor and palette data can change without showing a
// half-updated picture. It uses the actor system and w->fade, so it must be registered after both
// exist and removed before either goes.
void Monolith_VBlank(QJL_TCB *, void *work) {
  MonolithWork *w = (MonolithWork *)work;
  ClActSys_VBlank();
  PaletteFade_Transfer(w->fade);
}

int Monolith_Init(QJL_Proc *proc, int *, void *param, void *) {
  // Brightness -16 is fully black on both displays, which hides the set-up below until the wipe in
  // Monolith_Main.
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  G2_SetBlendAlpha(BLEND_FIRST, BLEND_SECOND, BLEND_FULL, BLEND_FULL);
  G2S_SetBlendAlpha(BLEND_FIRST, BLEND_SECOND, BLEND_FULL, BLEND_FULL);
  GX_SetDispSelect(1);

  QJL_HeapCreateChild(1, MONOLITH_HEAP, MONOLITH_HEAP_SIZE);
  MonolithWork *w = (MonolithWork *)QJL_ProcInitSubsystem(proc, sizeof(MonolithWork), MONOLITH_HEAP);
  // The zeros are meaningful: state becomes ST_WIPE_IN, screen becomes 0 and both queued flags are
  // clear. Fields that need another start value are set after this.
  std::memset(w, 0, sizeof *w);
  w->shared.entry[MONOLITH_SH_POWER] = MONOLITH_NO_POWER;
  // May be null; the graphics and actor loads below and the clean-up in Monolith_Exit test for it.
  w->arc = QJL_ArcSysCreateFileHandle(MONOLITH_ARC, MONOLITH_HEAP);

  QJL_BGSysSetVRAMBanks(&sMonolithVRAMConfig);
  QJL_BGSysCreate(MONOLITH_HEAP);
  QJL_BGSysSetLCDConfig(&sMonolithLCDConfig);
  // Video memory is cleared after the banks are assigned, since DS VRAM can be written at these
  // addresses once its banks are mapped there.
  std::memset(s_HW_BG_VRAM, 0, GX_BG_VRAM_SIZE);
  std::memset(s_HW_DB_BG_VRAM, 0, GX_DB_BG_VRAM_SIZE);
  std::memset(s_HW_OBJ_VRAM, 0, GX_OBJ_VRAM_SIZE);
  std::memset(s_HW_DB_OBJ_VRAM, 0, GX_DB_OBJ_VRAM_SIZE);

  BmpWin_InitAllocator(MONOLITH_HEAP);
  w->fade = PaletteFade_Create(MONOLITH_HEAP);
  // The buffers must exist before LoadShellGraphics loads palettes into them.
  for (u32 b = 0; b < MONOLITH_FADE_BUFFERS; b++)
    PaletteFade_AllocBuffer(w->fade, b, MONOLITH_FADE_BUFFER_SIZE, MONOLITH_HEAP);
  PaletteFade_SetTransferAll(w->fade, TRUE);

  QJL_BGSysCreateBG(LAYER_MAIN, &sMonolithBGSetupMain, BG_MODE_TEXT);
  QJL_BGSysCreateBG(LAYER_SUB, (const QJL_BGSysHeader *)sMonolithBGSetupSub, BG_MODE_TEXT);
  for (u32 layer : {LAYER_MAIN, LAYER_SUB}) QJL_BGSysFillScr(layer, 0);
  // Turns off all eight layers, then turns the two shell layers back on. The other layers are left
  // to the screens, which enable their own when ready.
  for (u32 layer = 0; layer < 8; layer++) QJL_BGSysSetBGEnabled(layer, FALSE);
  QJL_BGSysSetBGEnabled(LAYER_MAIN, TRUE);
  QJL_BGSysSetBGEnabled(LAYER_SUB, TRUE);
  if (w->arc) LoadShellGraphics(w);

  SetTextColours();
  w->tasks = QJL_TCBExMgrCreate(MONOLITH_HEAP, MONOLITH_HEAP, 4, 32);
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, MONOLITH_HEAP);
  w->printQueue = PrintQueue_CreateDefault(MONOLITH_HEAP);
  w->words = QJL_WordSetSystemCreate(4, 64, MONOLITH_HEAP);
  w->powerNames = QJL_MsgSysLoadData(0, MSG_ARC, BANK_POWER_NAMES, MONOLITH_HEAP);
  w->powerTexts = QJL_MsgSysLoadData(0, MSG_ARC, BANK_POWER_TEXTS, MONOLITH_HEAP);
  w->texts = QJL_MsgSysLoadData(0, MSG_ARC, BANK_TEXTS, MONOLITH_HEAP);
  w->unusedTexts = QJL_MsgSysLoadData(0, MSG_ARC, BANK_UNUSED, MONOLITH_HEAP);

  const ClActSysSetup actors = {0, 0, 0, 256, 4, 124, 4, 124, 0, UNIT_ACTORS, 64, 64, 0, 0, 0};
  ClActSys_Create(&actors, &sMonolithVRAMConfig, MONOLITH_HEAP);
  w->unit = ClActUnit_Create(UNIT_ACTORS, 0, MONOLITH_HEAP);
  // The two displays share one coordinate space, with the sub display starting at y 256. An actor
  // at y 276 appears 20 pixels down the sub display, and the 64 rows between 192 and 255 belong to
  // neither.
  const ClActSurfaceSetup surfaces[2] = {{0, 0, 256, 192, CLACT_VRAM_MAIN, CLACT_CULL_TRANSFORMED},
                                         {0, 256, 256, 192, CLACT_VRAM_SUB, CLACT_CULL_TRANSFORMED}};
  w->renderer = ClActRenderer_Create(surfaces, 2, MONOLITH_HEAP);
  ClActUnit_SetRenderer(w->unit, w->renderer);
  w->plttSlots = ActorTool_CreatePalSlots(MONOLITH_HEAP, ACTOR_PAL_SLOTS, ACTOR_PAL_SLOTS);
  w->bmpOam = BmpOam_Init(MONOLITH_HEAP, w->unit);
  // Done even without an archive, because FreeActorResources compares against NO_RESOURCE and the
  // cleared work would hold zeros instead.
  for (MonolithActorRes &r : w->res) r = {NO_RESOURCE, NO_RESOURCE, NO_RESOURCE, NO_RESOURCE};
  if (w->arc) LoadActorResources(w);

  w->powers = PassPowerData_Create(MONOLITH_HEAP);
  w->upper = QJL_ProcMgrCreate(MONOLITH_HEAP);
  w->lower = QJL_ProcMgrCreate(MONOLITH_HEAP);
  AppPrintsysCommon_Init((AppPrintsysCommon *)w->printsys, PRINTSYS_MODE);
  w->vblank = QJL_VBlankTCBAdd(Monolith_VBlank, w, VBLANK_PRIORITY);
  WmIcon_SetScreen(TRUE, MONOLITH_HEAP);
  // This block is the parameter both screen processes receive, and through it they reach the
  // shell's work and the shared bytes.
  w->common.param = (MonolithParam *)param;
  w->common.work = w;
  w->common.shared = &w->shared;
  return 1;
}

int Monolith_Main(QJL_Proc *, int *, void *, void *work) {
  MonolithWork *w = (MonolithWork *)work;
  switch (w->state) {
  case ST_WIPE_IN:
    QJL_WipeSet(0, 1, 1, 0, WIPE_STEPS, WIPE_SYNC, (HeapID)((u32)MONOLITH_HEAP | HEAPID_TAIL));
    w->state = ST_WIPE_IN_WAIT;
    break;
  // Lets one frame pass between starting the wipe and asking whether it has finished;
  // ST_WIPE_OUT_WAIT does the same for closing.
  case ST_WIPE_IN_WAIT:
    w->state = ST_WIPE_IN_END;
    break;
  case ST_WIPE_IN_END:
    if (QJL_WipeIsFinished()) w->state = ST_RUN;
    break;
  case ST_RUN:
    if (RunScreens(w)) w->state = ST_WIPE_OUT;
    break;
  case ST_WIPE_OUT:
    QJL_WipeSet(0, 0, 0, 0, WIPE_STEPS, WIPE_SYNC, (HeapID)((u32)MONOLITH_HEAP | HEAPID_TAIL));
    w->state = ST_WIPE_OUT_WAIT;
    break;
  case ST_WIPE_OUT_WAIT:
    w->state = ST_WIPE_OUT_END;
    break;
  case ST_WIPE_OUT_END:
    if (QJL_WipeIsFinished()) w->state = ST_DONE;
    break;
  default:
    return 1;
  }
  // Runs in every state but the last, after the screens, so text and actors they changed this
  // frame are handled in the same frame.
  QJL_TCBExMgrUpdate(w->tasks);
  PrintQueue_Main(w->printQueue);
  ClActSys_Draw();
  return 0;
}

// Moves the tutorial on from MONOLITH_TUTORIAL_EQUIP if at least one player slot holds a power;
// the first one found is enough. At any other step, or with no power set, the save is left as it
// is.
void Monolith_AdvanceTutorial(GameSystem *sys) {
  GameData *gd = GSYS_GetGameData(sys);
  u16 *step = EventWork_GetWkPtr(GameData_GetEventWork(gd), MONOLITH_TUTORIAL_WORK);
  if (!step || *step != MONOLITH_TUTORIAL_EQUIP) return;
  RudaRoziSave *link = getRudaRoziBlockAddress(GameData_GetSaveControl(gd));
  for (u32 slot = 0; slot < RUDA_ROZI_PLAYER_SLOTS; slot++) {
    if (RudaRoziSave_GetPassPower(link, slot) != PASSPOWER_NONE) {
      *step = MONOLITH_TUTORIAL_EQUIPPED;
      return;
    }
  }
}

int Monolith_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  MonolithWork *w = (MonolithWork *)work;
  Monolith_AdvanceTutorial(((MonolithParam *)param)->gameSystem);
  QJL_ProcMgrFree(w->upper);
  QJL_ProcMgrFree(w->lower);
  // Must go before the actor system and the fade are freed below, as the callback uses both.
  QJL_TCBRemove(w->vblank);
  PassPowerData_Free(w->powers);

  // The handles belong to the actor system, so they are given back before ClActSys_Delete.
  FreeActorResources(w);
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  BmpOam_Exit(w->bmpOam);
  ClActUnit_Delete(w->unit);
  ClActRenderer_Delete(w->renderer);
  ClActSys_Delete();
  ActorTool_DeletePalSlots(w->plttSlots);

  for (QJL_MsgData *bank : {w->powerNames, w->powerTexts, w->texts, w->unusedTexts})
    if (bank) QJL_MsgDataFree(bank);
  QJL_WordSetSystemFree(w->words);
  // Queued prints were given w->font, so they are dropped before the queue and the font are freed.
  PrintQueue_Clear(w->printQueue);
  PrintQueue_Free(w->printQueue);
  QJL_FontFree(w->font);
  QJL_TCBExMgrFree(w->tasks);

  if (w->arc) QJL_BGSysFreeCharMemory(LAYER_SUB, w->barChar, BAR_CHARS * 32);
  for (u32 layer : {LAYER_MAIN, LAYER_SUB}) {
    QJL_BGSysSetBGEnabled(layer, FALSE);
    QJL_BGSysReleaseBG(layer);
  }
  for (u32 b = 0; b < MONOLITH_FADE_BUFFERS; b++) PaletteFade_FreeBuffer(w->fade, b);
  PaletteFade_Free(w->fade);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
  if (w->arc) QJL_ArcToolFree(w->arc);

  G2_BlendNone();
  G2S_BlendNone();
  // The work was allocated from MONOLITH_HEAP, so w must not be touched after this, and the heap
  // itself goes last.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(MONOLITH_HEAP);
  return 1;
}

} // namespace QZ_NS
