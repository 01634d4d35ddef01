// The creature index application: its heap, screens and graphics set-up,
// the frame that steps the four pages on screen and switches them on their
// requests, and its end, which remembers the species and boot mode.
#include "f/voskzuv_main.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_oam.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/brightness.h"
#include "f/char_transfer.h"
#include "f/field_app_launchers.h"
#include "f/g3d_pipeline.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/hw_window.h"
#include "f/pltt_transfer.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"

namespace QZ_NS {

// The sprite character transfer's task count and VRAM sizes (the heap is
// the index's).
QZ_MACHDATA static CharTransferTemplate sVoskzuvCharTransfer;
QZ_ASSET(QZ_GAME_CODE, "voskzuv_main_sVoskzuvCharTransfer", sVoskzuvCharTransfer, "s32,u32*3")

namespace {

// The STEP values index dataFuncs and graphicsFuncs, which a page supplies in the order init,
// main, exit. LIST_MASK ties the opening transition to the request preset in
// VoskzuvMain_NewVoskzuvApp, so both uses must agree.
enum : u32 {
  SOUND_SCENE = 54,
  SOUND_PLAYER = 1,
  SOUND_VOLUME = 42,
  SOUND_VOLUME_FULL = 127,
  PARENT_HEAP = 3,
  VRAM_TRANSFERS = 8,
  TOUCH_SAMPLES = 4,
  FADE_IN = 1,
  FADE_OUT = 0,
  FADE_STEPS = 6,
  ALL_PLANES = 0x3F,
  OBJ_MAPPING_MAIN = 0x00300010,  // 1D, 128 KB
  OBJ_MAPPING_SUB = 0x00000010,   // 1D, 32 KB
  PALETTE_TRANSFERS = 32,
  // The list pages' transition the application opens with.
  LIST_MASK = 1,
  STEP_INIT = 0,
  STEP_MAIN = 1,
  STEP_EXIT = 2,
};

// The application's private block: the application while it runs.
struct VoskzuvPrivate {
  // Null until the application is built and again once it has ended; VBlankCallBack tests it
  // before touching the graphics.
  VoskzuvApp *app;
};

// A function and not a macro, so its argument is evaluated in any case; calls with effects, such
// as InitializeTouchPad, can stand inside it.
void Assert(bool ok) {
  if (!ok) ErrorHandling_AssertFail();
}

// ---------------------------------------------------------------- the screens

void InitUpperScreen(u32 index, VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  // These numbers are the upper screen indices that the VoskzuvTransition_Init functions pass, so
  // moving a page here means changing them there too.
  switch (index) {
  case 0: VoskzuvListMain_InitScreen(screen, app, heapId); break;
  case 1: VoskzuvSearch_TransitionFunctions(screen, app, heapId); break;
  case 2: InfoMain_InitScreen(screen, app, heapId); break;
  case 3: FormMain_Init(screen, app, heapId); break;
  case 4: InfoMainForeign_InitScreen(screen, app, heapId); break;
  case 5: EntryMain_Init(screen, app, heapId); break;
  case 6: VoskzuvAreaMain_InitScreen(screen, app, heapId); break;
  case 7: CryMain_Init(screen, app, heapId); break;
  case 8: HeightCheckMain_Init(screen, app, heapId); break;
  case 9: WeightCheckMain_Init(screen, app, heapId); break;
  default: break;
  }
}

// Mirrors InitUpperScreen number for number; a page added or moved in one switch has to follow in
// the other.
void FreeUpperScreen(u32 index, VoskzuvScreen *screen) {
  switch (index) {
  case 0: VoskzuvListMain_FreeScreen(screen); break;
  case 1: VoskzuvSearch_FreeData(screen); break;
  case 2: InfoMain_FreeScreen(screen); break;
  case 3: FormMain_Free(screen); break;
  case 4: InfoMainForeign_FreeScreen(screen); break;
  case 5: EntryMain_Free(screen); break;
  case 6: VoskzuvAreaMain_FreeScreen(screen); break;
  case 7: CryMain_Free(screen); break;
  case 8: HeightCheckMain_Free(screen); break;
  case 9: WeightCheckMain_Free(screen); break;
  default: break;
  }
}

// Touch screens are numbered apart from the upper ones: the entry page is 5 above but 3 here, and
// the forms page is 3 above but 7 here.
void InitTouchScreen(u32 index, VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  switch (index) {
  case 0: VoskzuvListSub_InitScreen(screen, app, heapId); break;
  case 1: SearchSub_Init(screen, app, heapId); break;
  case 2: InfoSub_Init(screen, app, heapId); break;
  case 3: EntrySub_Init(screen, app, heapId); break;
  case 4: VoskzuvAreaSub_InitScreen(screen, app, heapId); break;
  case 5: CrySub_Init(screen, app, heapId); break;
  case 6: SizeCheckSub_Init(screen, app, heapId); break;
  case 7: FormSub_Init(screen, app, heapId); break;
  default: break;
  }
}

void FreeTouchScreen(u32 index, VoskzuvScreen *screen) {
  switch (index) {
  case 0: VoskzuvListSub_FreeScreen(screen); break;
  case 1: SearchSub_Free(screen); break;
  case 2: InfoSub_Free(screen); break;
  case 3: EntrySub_Free(screen); break;
  case 4: VoskzuvAreaSub_FreeScreen(screen); break;
  case 5: CrySub_Free(screen); break;
  case 6: SizeCheckSub_Free(screen); break;
  case 7: FormSub_Free(screen); break;
  default: break;
  }
}

// ---------------------------------------------------------------- updaters

// A step function that is missing is asserted and runs nothing.
int RunData(VoskzuvUpdater *u, u32 step) {
  // The 0 returned reads as not finished, so the updater stays in its present state.
  if (!u->dataFuncs[step]) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return u->dataFuncs[step](&u->dataMan, u->data);
}

int RunGraphics(VoskzuvUpdater *u, u32 step) {
  if (!u->graphicsFuncs[step]) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return u->graphicsFuncs[step](u->graphics, &u->graphicsMan, u->data, &u->dataMan);
}

// ---------------------------------------------------------------- transitions

void StartScreenOnUpdater(VoskzuvScreen *screen, VoskzuvSwitcher *switcher, VoskzuvUpdater *updater) {
  // A null screen leaves the updater exited and the switcher with the transitions it already had.
  if (!screen) return;
  const VoskzuvPageSetup setup = {screen->data, screen->graphics, screen->dataFuncs, screen->graphicsFuncs};
  VoskzuvUpdater_PopulateUpdater(updater, &setup);
  VoskzuvSwitcher_SetTransitions(switcher, screen->transitions, screen->transitionCount);
}

// The steps every page switch shares: ask the pages to exit, wait until they
// have, start the new pages, wait until each slot given one runs.
BOOL SwitchPages(u32 *step, VoskzuvUpdater *const *updaters, VoskzuvSwitcher *const *switchers,
                 VoskzuvScreen *const *screens, u32 n) {
  // A step advances and returns FALSE, so each takes at least one frame. In between,
  // VoskzuvMain_RunFrame updates the pages, which is what lets them reach the state the next step
  // waits for.
  switch (*step) {
  case 0:
    for (u32 i = 0; i < n; i++) VoskzuvUpdater_DataExit(updaters[i]);
    (*step)++;
    return FALSE;
  // All the old pages must be gone before a new one starts, since VoskzuvUpdater_PopulateUpdater
  // refuses an updater that has not exited.
  case 1:
    for (u32 i = 0; i < n; i++)
      if (!VoskzuvUpdater_IsPageExited(updaters[i])) return FALSE;
    (*step)++;
    return FALSE;
  // Giving a switcher new transitions here doesn't disturb the one that is running: it is held in
  // the switcher's current pointer, and its memory belongs to a screen or to the application, both
  // of which outlast the switch.
  case 2:
    for (u32 i = 0; i < n; i++) StartScreenOnUpdater(screens[i], switchers[i], updaters[i]);
    (*step)++;
    return FALSE;
  // An updater counts as running once its page's graphics are set up, so the switch lasts until
  // the new pages are ready. A slot without a screen stays exited and must not be waited for.
  case 3:
    for (u32 i = 0; i < n; i++)
      if (screens[i] && !VoskzuvUpdater_IsPageDataActive(updaters[i])) return FALSE;
    return TRUE;
  default: ErrorHandling_AssertFail(); return FALSE;
  }
}

// The block belongs to the transition that receives it and is released by VoskzuvTransition_Free.
// If it can't be allocated the transition keeps null arguments; its switch function then asserts
// and reports itself finished, so the switcher doesn't hang.
template <typename T>
T *NewArgs(u32 heapId) {
  T *args = (T *)Heap_Alloc(heapId, sizeof(T));
  if (!args) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(args, 0, sizeof(T));
  return args;
}

void SetEntry(VoskzuvTransition *entry, u32 mask, VoskzuvTransitionFunc run, void *args) {
  entry->mask = mask;
  entry->run = run;
  entry->record.step = 0;
  entry->record.args = args;
}

// Slots 0-3 given these screens (none for an index past the table).
void InitFourPages(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask, const s32 (&upper)[2],
                   const s32 (&touch)[2]) {
  // The first index of each pair fills page slots 0 and 1 and must be valid; the second fills
  // frame slots 2 and 3 and may be negative for none. With {2, 5} and {2, 3} the slots get upper
  // 2, touch 2, upper 5 and touch 3.
  VoskzuvFourPageSwitch *s = NewArgs<VoskzuvFourPageSwitch>(heapId);
  if (s) {
    for (u32 i = 0; i < VOSKZUV_SLOTS; i++) s->updaters[i] = app->updater[i], s->switchers[i] = app->switcher[i];
    s->screens[0] = &app->upperScreens[upper[0]];
    s->screens[1] = &app->touchScreens[touch[0]];
    s->screens[2] = upper[1] < 0 ? nullptr : &app->upperScreens[upper[1]];
    s->screens[3] = touch[1] < 0 ? nullptr : &app->touchScreens[touch[1]];
  }
  SetEntry(entry, mask, VoskzuvTransition_SwitchFourPages, s);
}

// Slots 0 and 1 change while frame slots 2 and 3 go on running, so one page can follow another
// inside the same frame.
void InitTwoPages(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask, u32 upper, u32 touch) {
  VoskzuvTwoPageSwitch *s = NewArgs<VoskzuvTwoPageSwitch>(heapId);
  if (s) {
    s->updaterA = app->updater[0], s->updaterB = app->updater[1];
    s->switcherA = app->switcher[0], s->switcherB = app->switcher[1];
    s->screenA = &app->upperScreens[upper], s->screenB = &app->touchScreens[touch];
  }
  SetEntry(entry, mask, VoskzuvTransition_SwitchTwoPages, s);
}

// Replaces slot 0 and leaves the touch page running with its state.
void InitOnePage(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask, u32 upper) {
  VoskzuvOnePageSwitch *s = NewArgs<VoskzuvOnePageSwitch>(heapId);
  if (s) s->screen = &app->upperScreens[upper], s->updater = app->updater[0], s->switcher = app->switcher[0];
  SetEntry(entry, mask, VoskzuvTransition_SwitchOnePage, s);
}

// ---------------------------------------------------------------- the application

void FreeVoskzuvApp(VoskzuvApp *app) {
  // VoskzuvMain_RunFrame comes here after the exit transition has seen all the updaters exit, so
  // the pages have already run their own exit steps. The screens are freed after the updaters that
  // pointed at their data.
  VoskzuvTransition_Free(&app->listTransition);
  for (u32 i = 0; i < VOSKZUV_SLOTS; i++) {
    Assert(app->switcher[i] != nullptr);
    VoskzuvSwitcher_Free(app->switcher[i]);
    Assert(app->updater[i] != nullptr);
    VoskzuvUpdater_Free(app->updater[i]);
  }
  for (u32 i = 0; i < VOSKZUV_UPPER_SCREENS; i++) FreeUpperScreen(i, &app->upperScreens[i]);
  for (u32 i = 0; i < VOSKZUV_TOUCH_SCREENS; i++) FreeTouchScreen(i, &app->touchScreens[i]);
  // The species and boot mode are read from the sort data, so they must be stored before it is
  // freed below.
  VoskzuvMemory_SetCurrentSpecies(app->memory, VoskzuvSort_GetCurrentSpecies(&app->sortData));
  // Without the national index the next opening chooses for itself.
  VoskzuvMemory_SetBootMode(app->memory, VoskzuvSort_CanUseNational(&app->sortData, 1)
                                             ? VoskzuvSort_GetBootMode(&app->sortData)
                                             : (u32)VOSKZUV_BOOT_DEFAULT);
  VoskzuvSort_VoskzuvStatusFreeHWData(&app->sortData);
  VoskzuvGraphics_Free(&app->graphicData);
  Heap_Free(app);
}

void Setup3D() {
  QVS_G3dInit();
  G3X_InitMtxStack();
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  // The clear plane has alpha 0 and the greatest depth, 0x7FFF, so the 2D layers show wherever
  // nothing is drawn in 3D.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  G3_SwapBuffers(0, 1);
  G3_ViewPort(0, 0, 255, 191);
  // One texture slot and 0x4000 bytes of palette are what banks A and G, assigned in InitGX,
  // provide.
  QVS_GfdInitFrmTexVramManager(1, TRUE);
  QVS_GfdInitFrmPlttVramManager(0x4000, TRUE);
}

void InitGX(u32 heapId) {
  const GXBanks banks = {GX_VRAM_B,    GX_VRAM_NONE, GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_E | GX_VRAM_F,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_A,    GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, heapId);
  // The heap id is filled in on a copy, so the loaded template stays unchanged.
  CharTransferTemplate chars = sVoskzuvCharTransfer;
  chars.heapID = heapId;
  CharTransfer_InitWithVramModes(&chars, OBJ_MAPPING_MAIN, OBJ_MAPPING_SUB);
  PlttTransfer_Init(PALETTE_TRANSFERS, heapId);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
  Setup3D();
}

// Undoes InitGX. It has to run before the heap is destroyed, since the managers were set up with
// that heap.
void FreeGraphics() {
  RenderOam_Free();
  CharTransfer_Free();
  PlttTransfer_Free();
  QVS_GfdResetFrmTexVramState();
  QVS_GfdResetFrmPlttVramState();
}

// Runs in the vertical blank, when sprite graphics and OAM can be written without disturbing the
// picture. The queued VRAM transfers are processed even without an application, so they go on
// during the closing fade.
void VBlankCallBack(void *data) {
  VoskzuvPrivate *p = (VoskzuvPrivate *)data;
  if (p && p->app) {
    VoskelGraphics_UpdateCharAndPltt(&p->app->graphicData);
    RenderOam_Transfer();
  }
  VramTransfer_Process();
}

}  // namespace

// ---------------------------------------------------------------- application steps

int VoskzuvMain_Init(ApplicationManager *manager, int *) {
  Sound_SetScene(SOUND_SCENE);
  // The heap comes first because the private block and the transfer queue are made in it.
  Heap_Create(PARENT_HEAP, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
  VoskzuvPrivate *p = (VoskzuvPrivate *)ApplicationManager_NewData(manager, sizeof(VoskzuvPrivate), VOSKZUV_HEAP);
  if (!p) {
    ErrorHandling_AssertFail();
    return 0;
  }
  // Cleared before the callback is installed, as a vertical blank may come before the application
  // exists.
  p->app = nullptr;
  VramTransfer_New(VRAM_TRANSFERS, VOSKZUV_HEAP);
  const VoskzuvArgs *args = (const VoskzuvArgs *)ApplicationManager_Args(manager);
  Voskzuv_SetupRikrukouth(Voskzuv_GetDisplayForm((const Voskzuv *)args->voskzuv, RIKRUKOUTH, 0));
  SetVBlankCallback(VBlankCallBack, p);
  DisableHBlank();
  EnableTouchPad();
  Assert(InitializeTouchPad(TOUCH_SAMPLES) == TOUCHPAD_OK);
  InitGX(VOSKZUV_HEAP);
  // A copy on the stack is enough: VoskzuvMain_NewVoskzuvApp takes the values it needs out of the
  // arguments and doesn't keep their address.
  VoskzuvArgs copy = *args;
  p->app = VoskzuvMain_NewVoskzuvApp(VOSKZUV_HEAP, &copy);
  Sound_SetPlayerVolume(SOUND_PLAYER, SOUND_VOLUME);
  return 1;
}

int VoskzuvMain_Main(ApplicationManager *manager, int *state) {
  VoskzuvPrivate *p = (VoskzuvPrivate *)ApplicationManager_Data(manager);
  switch (*state) {
  case 0:
    StartScreenFade(SCREEN_FADE_MODE_BOTH, FADE_IN, FADE_IN, 0, FADE_STEPS, 1, VOSKZUV_HEAP);
    // Both screens start fully dark, and a page brings its screen up with its own fade, as the
    // list's touch page does from -16 to 0.
    BrightnessController_SetScreenBrightness(-16, ALL_PLANES, BRIGHTNESS_BOTH_SCREENS);
    *state = 1;
    break;
  case 1:
    // An application that could not be made ends at once.
    if (!p->app || VoskzuvMain_RunFrame(p->app)) {
      // When VoskzuvMain_RunFrame returns TRUE it has freed the application, so the pointer is
      // dropped to keep VBlankCallBack away from it.
      p->app = nullptr;
      *state = 2;
    }
    break;
  case 2:
    StartScreenFade(SCREEN_FADE_MODE_BOTH, FADE_OUT, FADE_OUT, 0, FADE_STEPS, 1, VOSKZUV_HEAP);
    *state = 3;
    break;
  default:
    // Windows and blending are reset after the fade has ended, so the change can't show and no
    // setting is left behind.
    if (IsScreenFadeDone()) {
      ResetVisibleHardwareWindows(0);
      ResetVisibleHardwareWindows(1);
      G2_BlendNone();
      G2S_BlendNone();
      return 1;
    }
    break;
  }
  return 0;
}

int VoskzuvMain_Exit(ApplicationManager *manager, int *) {
  // The callback goes first, since it uses the private block and the transfers released below. The
  // heap is destroyed after them because the private block lies in it.
  SetVBlankCallback(nullptr, nullptr);
  Assert(DisableTouchPad() == TOUCHPAD_OK);
  FreeGraphics();
  VramTransfer_Free();
  ApplicationManager_FreeData(manager);
  Heap_Destroy(VOSKZUV_HEAP);
  Sound_SetPlayerVolume(SOUND_PLAYER, SOUND_VOLUME_FULL);
  return 1;
}

// The overlay id is the image's; the steps are the program's.
QZ_MACHDATA ApplicationManagerTemplate gVoskzuvAppTemplate = {VoskzuvMain_Init, VoskzuvMain_Main, VoskzuvMain_Exit,
                                                              -1};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_main_gVoskzuvAppTemplate", gVoskzuvAppTemplate, "ptr*3,u32")

VoskzuvApp *VoskzuvMain_NewVoskzuvApp(u32 heapId, const void *argsIn) {
  const VoskzuvArgs *args = (const VoskzuvArgs *)argsIn;
  VoskzuvApp *app = (VoskzuvApp *)Heap_Alloc(heapId, sizeof(VoskzuvApp));
  if (!app) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(app, 0, sizeof *app);
  app->heapId = (s32)heapId;
  app->memory = (VoskzuvMemory *)args->memory;
  // Switchers and updaters are made before the screens, because setting up a transition copies
  // their pointers out of the application.
  for (u32 i = 0; i < VOSKZUV_SLOTS; i++) app->switcher[i] = VoskzuvSwitcher_New(heapId);
  for (u32 i = 0; i < VOSKZUV_SLOTS; i++) app->updater[i] = VoskzuvUpdater_New(heapId);
  VoskzuvSortInit init = {};
  init.voskzuv = (Voskzuv *)args->voskzuv;
  init.trainerInfo = (const TrainerInfo *)args->trainerInfo;
  init.timeOfDay = (s32)args->timeOfDay;
  for (u32 i = 0; i < VOSKZUV_HIDDEN_PLACES; i++) init.hiddenPlaces[i] = args->hiddenLocations[i];
  // Picks up the species and boot mode that FreeVoskzuvApp stored when the index was last closed.
  init.species = VoskzuvMemory_GetCurrentSpecies(app->memory);
  init.bootMode = VoskzuvMemory_GetBootMode(app->memory);
  VoskzuvSort_DefaultVoskzuvSort(&app->sortData, &init, heapId);
  VoskzuvGraphics_Init(&app->graphicData, heapId);
  // Upper screens come before touch screens: VoskzuvListSub_InitScreen takes the data pointer of
  // upper screen 0, which would still be null in the other order.
  for (u32 i = 0; i < VOSKZUV_UPPER_SCREENS; i++) InitUpperScreen(i, &app->upperScreens[i], app, heapId);
  for (u32 i = 0; i < VOSKZUV_TOUCH_SCREENS; i++) InitTouchScreen(i, &app->touchScreens[i], app, heapId);
  VoskzuvTransition_InitToList(heapId, &app->listTransition, app, LIST_MASK);
  // The updaters begin as exited, so the preset request lets the first VoskzuvMain_RunFrame start
  // the list as an ordinary switch with nothing to close. The list page's own transitions then
  // replace this one in the switcher.
  VoskzuvSwitcher_SetTransitions(app->switcher[VOSKZUV_SLOT_UPPER_PAGE], &app->listTransition, 1);
  app->request[VOSKZUV_SLOT_UPPER_PAGE] = LIST_MASK;
  return app;
}

BOOL VoskzuvMain_RunFrame(VoskzuvApp *app) {
  VoskzuvSort_UpdateKeyInputState(&app->sortData);
  BOOL busy = FALSE;
  // Taken before the pages run: while any switch is going on, all four are told to leave their
  // data unchanged. An exit flag is separate from this, and a page has to obey it all the same.
  for (u32 i = 0; i < VOSKZUV_SLOTS; i++) busy |= VoskzuvSwitcher_IsSwitching(app->switcher[i]);
  for (u32 i = 0; i < VOSKZUV_SLOTS; i++) VoskzuvUpdater_SetDataUnchanged(app->updater[i], busy);
  // Frame slots 2 and 3 go ahead of page slots 0 and 1, and data goes ahead of graphics for all
  // four, so the drawing sees the finished state of this frame.
  static constexpr u32 kPageOrder[VOSKZUV_SLOTS] = {2, 3, 0, 1};
  for (u32 slot : kPageOrder) VoskzuvUpdater_UpdateData(app->updater[slot]);
  for (u32 slot : kPageOrder) VoskzuvUpdater_UpdateGraphics(app->updater[slot]);
  // One switcher at a time: a request that meets another one busy is lost.
  static constexpr u32 kSwitchOrder[VOSKZUV_SLOTS] = {2, 0, 3, 1};
  // The order decides between requests of the same frame: if slot 2 starts a switch, slots 0, 3
  // and 1 then find it busy and are passed over, so the upper frame wins over the upper page.
  for (u32 slot : kSwitchOrder) {
    BOOL othersIdle = TRUE;
    for (u32 other = 0; other < VOSKZUV_SLOTS; other++)
      if (other != slot && VoskzuvSwitcher_IsSwitching(app->switcher[other])) othersIdle = FALSE;
    if (othersIdle) VoskzuvSwitcher_Update(app->switcher[slot], app->request[slot]);
  }
  G3_ResetG3X();
  VoskelGraphics_UpdateSprites(&app->graphicData);
  G3_RequestSwapBuffers(0, 0);
  // Requests live for one frame: the pages raise them in the updates above, the switchers read
  // them, and what was not taken is gone.
  std::memset(app->request, 0, sizeof app->request);
  // The flag is acted on last because freeing the application also frees the switcher and the
  // transition that raised it; nothing may use the application after this.
  if (app->exit == 1) {
    FreeVoskzuvApp(app);
    return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- page screens

BOOL VoskzuvScreen_Alloc(VoskzuvScreen *screen, u32 heapId, u32 dataSize, u32 graphicsSize, s32 transitions,
                         const VoskzuvDataFunc *dataFuncs, const VoskzuvGraphicsFunc *graphicsFuncs) {
  // Cleared first, so a screen whose allocation fails stays empty and VoskzuvScreen_Free finds
  // nothing to release in it.
  std::memset(screen, 0, sizeof *screen);
  void *data = Heap_Alloc(heapId, dataSize);
  void *graphics = Heap_Alloc(heapId, graphicsSize);
  void *table = transitions > 0 ? Heap_Alloc(heapId, (u32)transitions * sizeof(VoskzuvTransition)) : nullptr;
  if (!data || !graphics || (transitions > 0 && !table)) {
    ErrorHandling_AssertFail();
    for (void *p : {data, graphics, table})
      if (p) Heap_Free(p);
    return FALSE;
  }
  std::memset(data, 0, dataSize);
  std::memset(graphics, 0, graphicsSize);
  // Zeroed entries have null arguments, which VoskzuvTransition_Free skips, so a table may be
  // freed before all its transitions are set up.
  if (table) std::memset(table, 0, (u32)transitions * sizeof(VoskzuvTransition));
  screen->data = data;
  screen->graphics = graphics;
  screen->transitions = (VoskzuvTransition *)table;
  screen->transitionCount = transitions;
  for (u32 i = 0; i < 3; i++) screen->dataFuncs[i] = dataFuncs[i], screen->graphicsFuncs[i] = graphicsFuncs[i];
  return TRUE;
}

// On failure man->work stays as it was, so a page can call this again in the next frame, as the
// list's touch page does. The block comes zeroed, which lets an exit step tell what was never
// created.
void *VoskzuvGraphicsMan_AllocWork(VoskzuvGraphicsMan *man, u32 size) {
  void *work = Heap_Alloc((u32)man->heapId, size);
  if (!work) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(work, 0, size);
  man->work = work;
  return work;
}

void VoskzuvGraphicsMan_FreeWork(VoskzuvGraphicsMan *man) {
  if (man->work) Heap_Free(man->work);
  man->work = nullptr;
}

void VoskzuvScreen_Free(VoskzuvScreen *screen) {
  // The arguments are reached through the table, so they are freed before it.
  for (s32 i = 0; i < screen->transitionCount; i++) VoskzuvTransition_Free(&screen->transitions[i]);
  if (screen->transitions) Heap_Free(screen->transitions);
  if (screen->data) Heap_Free(screen->data);
  if (screen->graphics) Heap_Free(screen->graphics);
  // With the pointers and the count cleared, freeing the same screen again does nothing.
  std::memset(screen, 0, sizeof *screen);
}

// ---------------------------------------------------------------- accessors

#define VOSKZUV_ACCESSOR(type, name, expr) \
  type VoskzuvMain_##name(VoskzuvApp *app) { \
    if (!app) {                              \
      ErrorHandling_AssertFail();            \
      return nullptr;                        \
    }                                        \
    return expr;                             \
  }
// Slots 0 and 1 are the upper and touch page, 2 and 3 the upper and touch frame. The null returned
// for a missing application is why the macro fits pointer types alone.
VOSKZUV_ACCESSOR(VoskzuvUpdater *, GetUpperPageUpdater, app->updater[0])
VOSKZUV_ACCESSOR(VoskzuvUpdater *, GetTouchPageUpdater, app->updater[1])
VOSKZUV_ACCESSOR(VoskzuvUpdater *, GetUpperFrameUpdater, app->updater[2])
VOSKZUV_ACCESSOR(VoskzuvUpdater *, GetTouchFrameUpdater, app->updater[3])
VOSKZUV_ACCESSOR(VoskzuvSwitcher *, GetUpperPageSwitcher, app->switcher[0])
VOSKZUV_ACCESSOR(VoskzuvSwitcher *, GetTouchPageSwitcher, app->switcher[1])
VOSKZUV_ACCESSOR(VoskzuvSwitcher *, GetUpperFrameSwitcher, app->switcher[2])
VOSKZUV_ACCESSOR(VoskzuvSwitcher *, GetTouchFrameSwitcher, app->switcher[3])
VOSKZUV_ACCESSOR(u32 *, GetUpperPageRequest, &app->request[0])
VOSKZUV_ACCESSOR(u32 *, GetTouchPageRequest, &app->request[1])
VOSKZUV_ACCESSOR(u32 *, GetUpperFrameRequest, &app->request[2])
VOSKZUV_ACCESSOR(u32 *, GetTouchFrameRequest, &app->request[3])
VOSKZUV_ACCESSOR(VoskzuvApp *, GetApp, app)
VOSKZUV_ACCESSOR(VoskzuvSortData *, GetSortData, &app->sortData)
VOSKZUV_ACCESSOR(VoskzuvGraphicData *, GetGraphicData, &app->graphicData)
#undef VOSKZUV_ACCESSOR

VoskzuvScreen *VoskzuvMain_GetUpperScreen(VoskzuvApp *app, u32 index) {
  if (!app || index >= VOSKZUV_UPPER_SCREENS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The screen remains the application's own; the index follows the numbering of InitUpperScreen.
  return &app->upperScreens[index];
}

VoskzuvScreen *VoskzuvMain_GetTouchScreen(VoskzuvApp *app, u32 index) {
  if (!app || index >= VOSKZUV_TOUCH_SCREENS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &app->touchScreens[index];
}

// ---------------------------------------------------------------- updaters

VoskzuvUpdater *VoskzuvUpdater_New(u32 heapId) {
  VoskzuvUpdater *u = (VoskzuvUpdater *)Heap_Alloc(heapId, sizeof(VoskzuvUpdater));
  if (!u) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(u, 0, sizeof *u);
  // A new updater counts as exited, the one state in which VoskzuvUpdater_PopulateUpdater accepts
  // a page.
  u->state = VOSKZUV_UPDATER_EXITED;
  u->heapId = (s32)heapId;
  return u;
}

// The page's data and graphics belong to its screen and are not freed here.
void VoskzuvUpdater_Free(VoskzuvUpdater *updater) {
  if (updater) Heap_Free(updater);
}

void VoskzuvUpdater_PopulateUpdater(VoskzuvUpdater *updater, const VoskzuvPageSetup *setup) {
  if (updater->state != VOSKZUV_UPDATER_EXITED) {
    ErrorHandling_AssertFail();
    return;
  }
  // This also clears the exit flag set by the last switch; left in place, it would end the new
  // page at its first main step.
  std::memset(&updater->dataMan, 0, sizeof updater->dataMan);
  std::memset(&updater->graphicsMan, 0, sizeof updater->graphicsMan);
  updater->dataMan.heapId = updater->graphicsMan.heapId = updater->heapId;
  for (u32 i = 0; i < 3; i++) {
    updater->dataFuncs[i] = setup->dataFuncs ? setup->dataFuncs[i] : nullptr;
    updater->graphicsFuncs[i] = setup->graphicsFuncs ? setup->graphicsFuncs[i] : nullptr;
  }
  updater->data = setup->data;
  updater->graphics = setup->graphics;
  updater->state = VOSKZUV_UPDATER_DATA_INIT;
}

// A page passes through data init, graphics init, running, graphics exit, data exit and exited.
// This function moves it on from data init, running and data exit; VoskzuvUpdater_UpdateGraphics
// does so for the two graphics states.
BOOL VoskzuvUpdater_UpdateData(VoskzuvUpdater *u) {
  switch (u->state) {
  case VOSKZUV_UPDATER_DATA_INIT:
    if (RunData(u, STEP_INIT)) u->state = VOSKZUV_UPDATER_GRAPHICS_INIT, u->dataMan.state = 0;
    break;
  case VOSKZUV_UPDATER_GRAPHICS_INIT:
  case VOSKZUV_UPDATER_GRAPHICS_EXIT: break;
  case VOSKZUV_UPDATER_RUNNING:
    // Both counters go back to 0 because exit steps count their stages from there, as GraphicsExit
    // of the list's touch page does.
    if (RunData(u, STEP_MAIN)) u->state = VOSKZUV_UPDATER_GRAPHICS_EXIT, u->dataMan.state = 0, u->graphicsMan.state = 0;
    break;
  case VOSKZUV_UPDATER_DATA_EXIT:
    if (RunData(u, STEP_EXIT)) u->state = VOSKZUV_UPDATER_EXITED;
    break;
  case VOSKZUV_UPDATER_EXITED: return TRUE;
  default: ErrorHandling_AssertFail(); break;
  }
  return FALSE;
}

// Called after VoskzuvUpdater_UpdateData in a frame, so graphics set-up begins in the same frame
// that data set-up ends. The main step's result is ignored: a page ends through its data function.
BOOL VoskzuvUpdater_UpdateGraphics(VoskzuvUpdater *u) {
  switch (u->state) {
  case VOSKZUV_UPDATER_GRAPHICS_INIT:
    if (RunGraphics(u, STEP_INIT)) u->state = VOSKZUV_UPDATER_RUNNING, u->graphicsMan.state = 0;
    break;
  case VOSKZUV_UPDATER_RUNNING: RunGraphics(u, STEP_MAIN); break;
  case VOSKZUV_UPDATER_GRAPHICS_EXIT:
    if (RunGraphics(u, STEP_EXIT)) u->state = VOSKZUV_UPDATER_DATA_EXIT;
    break;
  case VOSKZUV_UPDATER_EXITED: return TRUE;
  case VOSKZUV_UPDATER_DATA_INIT:
  case VOSKZUV_UPDATER_DATA_EXIT: break;
  default: ErrorHandling_AssertFail(); break;
  }
  return FALSE;
}

void VoskzuvUpdater_SetDataUnchanged(VoskzuvUpdater *updater, s32 flag) { updater->dataMan.unchanged = flag; }
// This is a request: the page ends when its main data function sees the flag and returns nonzero.
void VoskzuvUpdater_DataExit(VoskzuvUpdater *updater) { updater->dataMan.exit = 1; }
BOOL VoskzuvUpdater_IsPageExited(const VoskzuvUpdater *updater) {
  return updater->state == VOSKZUV_UPDATER_EXITED;
}
// Running is entered after both the data and the graphics set-up are complete, so it means more
// than that the data exists.
BOOL VoskzuvUpdater_IsPageDataActive(const VoskzuvUpdater *updater) {
  return updater->state == VOSKZUV_UPDATER_RUNNING;
}

// ---------------------------------------------------------------- switchers

VoskzuvSwitcher *VoskzuvSwitcher_New(u32 heapId) {
  VoskzuvSwitcher *s = (VoskzuvSwitcher *)Heap_Alloc(heapId, sizeof(VoskzuvSwitcher));
  if (!s) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(s, 0, sizeof *s);
  return s;
}

void VoskzuvSwitcher_Free(VoskzuvSwitcher *switcher) {
  if (switcher) Heap_Free(switcher);
}

void VoskzuvSwitcher_SetTransitions(VoskzuvSwitcher *switcher, VoskzuvTransition *transitions, s32 count) {
  switcher->transitions = transitions;
  // A null table forces the count to 0, so the search in VoskzuvSwitcher_Update can't read from
  // it.
  switcher->count = transitions ? count : 0;
}

void VoskzuvSwitcher_Update(VoskzuvSwitcher *switcher, u32 request) {
  if (!switcher->current) {
    // The first entry whose mask shares a bit with the request is taken: with masks 1 and 2 and a
    // request of 3, the one that stands earlier in the table. While a transition runs the request
    // isn't looked at.
    for (s32 i = 0; i < switcher->count; i++)
      if (switcher->transitions[i].mask & request) {
        switcher->current = &switcher->transitions[i];
        // The same entry can run many times, so the step left by its last run has to be cleared.
        switcher->current->record.step = 0;
        break;
      }
  }
  if (!switcher->current) return;
  if (!switcher->current->run) {
    ErrorHandling_AssertFail();
    switcher->current = nullptr;
    return;
  }
  // A transition chosen above runs its first step in this same frame and is then called once an
  // update until it reports its end.
  if (switcher->current->run(&switcher->current->record)) switcher->current = nullptr;
}

BOOL VoskzuvSwitcher_IsSwitching(const VoskzuvSwitcher *switcher) { return switcher->current != nullptr; }

// ---------------------------------------------------------------- transitions

BOOL VoskzuvTransition_SwitchOnePage(VoskzuvTransitionStep *record) {
  const VoskzuvOnePageSwitch *s = (const VoskzuvOnePageSwitch *)record->args;
  if (!s) {
    ErrorHandling_AssertFail();
    return TRUE;
  }
  // Single fields are passed as arrays of length one, which matches the count of 1.
  return SwitchPages(&record->step, &s->updater, &s->switcher, &s->screen, 1);
}

BOOL VoskzuvTransition_SwitchTwoPages(VoskzuvTransitionStep *record) {
  const VoskzuvTwoPageSwitch *s = (const VoskzuvTwoPageSwitch *)record->args;
  if (!s) {
    ErrorHandling_AssertFail();
    return TRUE;
  }
  // These arrays last for the call alone; the step in the record is what carries the progress from
  // frame to frame.
  VoskzuvUpdater *const updaters[2] = {s->updaterA, s->updaterB};
  VoskzuvSwitcher *const switchers[2] = {s->switcherA, s->switcherB};
  VoskzuvScreen *const screens[2] = {s->screenA, s->screenB};
  return SwitchPages(&record->step, updaters, switchers, screens, 2);
}

BOOL VoskzuvTransition_SwitchFourPages(VoskzuvTransitionStep *record) {
  const VoskzuvFourPageSwitch *s = (const VoskzuvFourPageSwitch *)record->args;
  if (!s) {
    ErrorHandling_AssertFail();
    return TRUE;
  }
  return SwitchPages(&record->step, s->updaters, s->switchers, s->screens, VOSKZUV_SLOTS);
}

BOOL VoskzuvTransition_ExitApp(VoskzuvTransitionStep *record) {
  const VoskzuvExitSwitch *s = (const VoskzuvExitSwitch *)record->args;
  if (!s) {
    ErrorHandling_AssertFail();
    return TRUE;
  }
  // Closes the pages like the first two steps of SwitchPages but starts none. The last step just
  // raises a flag, since this code still runs inside the application's own switcher.
  switch (record->step) {
  case 0:
    for (VoskzuvUpdater *u : s->updaters) VoskzuvUpdater_DataExit(u);
    record->step++;
    return FALSE;
  case 1:
    for (VoskzuvUpdater *u : s->updaters)
      if (!VoskzuvUpdater_IsPageExited(u)) return FALSE;
    record->step++;
    return FALSE;
  case 2: s->app->exit = 1; return TRUE;
  default: ErrorHandling_AssertFail(); return FALSE;
  }
}

// Releases the block made by NewArgs; with the pointer cleared, a second call does nothing.
void VoskzuvTransition_Free(VoskzuvTransition *transition) {
  if (transition->record.args) Heap_Free(transition->record.args);
  transition->record.args = nullptr;
}

// All four slots take part, so the frame pages of an entry are closed as well; the -1 starts
// nothing in their place.
void VoskzuvTransition_InitToList(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitFourPages(heapId, entry, app, mask, {0, -1}, {0, -1});
}
void VoskzuvTransition_InitToSearch(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitFourPages(heapId, entry, app, mask, {1, -1}, {1, -1});
}
// Fills the frame slots along with the page slots; the two-page and one-page switches below then
// leave this frame in place.
void VoskzuvTransition_InitToEntry(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitFourPages(heapId, entry, app, mask, {2, 5}, {2, 3});
}
void VoskzuvTransition_InitExit(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  VoskzuvExitSwitch *s = NewArgs<VoskzuvExitSwitch>(heapId);
  if (s) {
    for (u32 i = 0; i < VOSKZUV_SLOTS; i++) s->updaters[i] = app->updater[i];
    s->app = app;
  }
  SetEntry(entry, mask, VoskzuvTransition_ExitApp, s);
}
// The parameters stand in a different order from the functions around it, with the entry first and
// the heap id third. Heap id and mask are both u32, so the compiler won't notice them swapped.
void VoskzuvTransition_InitToListUpper(VoskzuvTransition *entry, VoskzuvApp *app, u32 heapId, u32 mask) {
  InitOnePage(heapId, entry, app, mask, 0);
}
void VoskzuvTransition_InitToInfo(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitTwoPages(heapId, entry, app, mask, 2, 2);
}
void VoskzuvTransition_InitToAreaMap(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitTwoPages(heapId, entry, app, mask, 6, 4);
}
void VoskzuvTransition_InitToCry(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitTwoPages(heapId, entry, app, mask, 7, 5);
}
// Touch page 6 serves the height and the weight page alike, so the one-page switches to upper 8
// and 9 below can go between the two without restarting it.
void VoskzuvTransition_InitToHeight(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitTwoPages(heapId, entry, app, mask, 8, 6);
}
void VoskzuvTransition_InitToForms(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitTwoPages(heapId, entry, app, mask, 3, 7);
}
void VoskzuvTransition_InitToHeightUpper(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitOnePage(heapId, entry, app, mask, 8);
}
void VoskzuvTransition_InitToWeightUpper(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitOnePage(heapId, entry, app, mask, 9);
}
void VoskzuvTransition_InitToInfoUpper(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitOnePage(heapId, entry, app, mask, 2);
}
void VoskzuvTransition_InitToForeignInfoUpper(u32 heapId, VoskzuvTransition *entry, VoskzuvApp *app, u32 mask) {
  InitOnePage(heapId, entry, app, mask, 4);
}

}  // namespace QZ_NS
