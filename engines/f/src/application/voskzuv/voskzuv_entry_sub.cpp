// The tabs of an open creature index entry: taps and keys ask the entry's
// frame for a page or the way back to the list, the key cursor walks the
// tabs, the pages' controls may take the keys' focus, and the touch
// screen fades in and out with the entry.
#include "f/voskzuv_entry_sub.h"

#include <cstring>

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/varc.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SOUND_REFUSED = 1501,
  SOUND_PAGE = 1675,
  MEMBER_PALETTE = 6,
  MEMBER_NATIONAL_PALETTE = 24,
  MEMBER_CHARS = 34,
  MEMBER_TILEMAP = 59,
  TAB_CHARS = 96,
  TAB_PALETTE = 11,
  TAB_CELLS = 94,
  TAB_ANIMS = 95,
  // Base for the tabs' resource ids, such as 2196 for the characters; it keeps them apart from the
  // titles, which start from 2000.
  TAB_ID = 2100,
  TAB_PALETTE_LINES = 6,
  TAB_PRIORITY = 32,
  LAYER_TABS = 5,
  FADE_STEPS = 4,
  PLANES_ALL = 63,
  FORMS_TAB = 4,
};

// These values are handed unchanged to VoskzuvMain_AnimateButton: 0 shows frame 1, 1 shows frame
// 3, 2 shows frame 2, and both 3 and 4 let the tab return to rest.
enum : s32 { TAB_PRESSED = 0, TAB_RELEASED = 1, TAB_HELD = 2, TAB_IDLE = 3, TAB_START = 4 };

// Sprites of the touch screen are placed 192 pixels below those of the upper one, so TOUCH_Y is
// added to their y.
constexpr s32 FX32_ONE = 4096, TOUCH_Y = 192, DARK = -16;
constexpr s32 TAB_W = 24, TAB_H = 16, TAB_Y = 24;

// The centre of a tab, which is 40 pixels wide and starts at 8 + 40 * tab: tab 4 spans 168 to 208
// and has its centre at 188.
s32 TabX(s32 tab) { return 28 + 40 * tab; }

EntrySubData *Data(const VoskzuvScreen *screen) { return screen ? (EntrySubData *)screen->data : nullptr; }

// A page change; on success the tabs' readiness starts over.
BOOL ChangePage(EntrySubData *d, s32 page) {
  // A refused page leaves ready as it was, since nothing is going to change. After a success it
  // stays 0 until DataMain next runs and sets it again.
  if (!EntryMain_ChangePage(d->entry, page, d->entry->currentPage)) return FALSE;
  d->ready = 0;
  return TRUE;
}

// Silent while the cry page is open.
void Refused(const EntrySubData *d) {
  if (d->entry->currentPage != ENTRY_PAGE_CRY) Sound_PlayEffect(SOUND_REFUSED);
}

void LeaveToList(EntrySubData *d) {
  EntryMain_LeaveToList(d->entry);
  Sound_PlayEffect(SOUND_REFUSED);
}

// Touch handler for the tabs, with the state from DataInit as user data. The tab shows the press
// at once, but pages change only on the held event.
void OnTouch(u32 button, u32 event, void *userData) {
  EntrySubState *s = (EntrySubState *)userData;
  EntrySubData *d = s->data;
  if (button >= (u32)ENTRY_TABS) return;
  const s32 tab = (s32)button;
  // The event number is stored directly as a tab state, so the two sets of values have to stay in
  // line.
  d->tabState[tab] = (s32)event;
  // A new touch may sound its refusal again.
  if (event == TOUCH_BUTTON_PRESSED) s->refusalLatch = 0;
  if (event != TOUCH_BUTTON_HELD) return;
  // The key cursor follows the touch, so a later switch to keys continues from the tab last
  // touched.
  VoskzuvPanel_Move(s->panel, VOSKZUV_PANEL_SET_COLUMN, tab);
  if (tab == ENTRY_TAB_BACK) {
    LeaveToList(d);
    return;
  }
  if (tab == d->entry->currentPage) return;
  if (ChangePage(d, tab)) {
    VoskzuvPanel_Move(s->panel, VOSKZUV_PANEL_JUMP_TO_ID, d->entry->currentPage);
    // A page opened by touch starts with the keys on the tabs, not on the page's own controls.
    d->pageFocus = 0;
    Sound_PlayEffect(SOUND_PAGE);
  } else if (tab == ENTRY_PAGE_SIZE && !s->refusalLatch) {
    // One refusal a touch; the forms tab without form detection is silent.
    Refused(d);
    // The held event can come again while the pen stays down, and without this latch the sound
    // would repeat with it.
    s->refusalLatch = 1;
  }
}

// Handles keys while the tabs have the focus: left and right walk the cursor, A opens the tab
// under it. The move comes first, so pressing both together acts on the tab just reached.
void ReadTabKeys(EntrySubData *d, EntrySubState *s) {
  const u32 keys = gSystem.pressedKeys;
  if (keys & PAD_KEY_RIGHT) VoskzuvPanel_Move(s->panel, VOSKZUV_PANEL_WALK_COLUMNS, 1);
  else if (keys & PAD_KEY_LEFT) VoskzuvPanel_Move(s->panel, VOSKZUV_PANEL_WALK_COLUMNS, -1);
  if (!(keys & PAD_BUTTON_A)) return;
  const s32 tab = VoskzuvPanel_GetCurrentButton(s->panel);
  if (tab == ENTRY_TAB_BACK) {
    LeaveToList(d);
    // Tells the rest of DataMain to skip touch handling, so one frame cannot ask for the list and
    // for a page as well.
    d->exiting = 1;
    d->tabState[tab] = TAB_HELD;
    return;
  }
  // The tab already open is ignored without a sound, as it is for touch.
  if (tab < 0 || tab >= ENTRY_TAB_BACK || tab == d->entry->currentPage) return;
  if (ChangePage(d, tab)) {
    d->tabState[tab] = TAB_HELD;
    Sound_PlayEffect(SOUND_PAGE);
  } else {
    Refused(d);
  }
}

// Builds the touch rectangles, the cursor's buttons and the panel from the same tab numbers, so an
// index means the same tab in each of them.
int DataInit(VoskzuvDataMan *man, void *data) {
  EntrySubData *d = (EntrySubData *)data;
  EntrySubState *s = (EntrySubState *)Heap_Alloc((u32)man->heapId, sizeof(EntrySubState));
  if (!s) {
    ErrorHandling_AssertFail();
    return 0;
  }
  std::memset(s, 0, sizeof *s);
  s->data = d;
  const BOOL forms = VoskzuvSort_CanDetectForms(d->sortData) == 1;
  for (s32 tab = 0; tab < ENTRY_TABS; tab++) {
    const s32 left = 8 + 40 * tab;
    VoskzuvMain_SetHitTableRect(&s->hitTable[tab], 8, 40, (u8)left, (u8)(left + 40));
    // Without form detection the forms tab is hidden, and the pass flag makes the cursor walk over
    // it instead of stopping on something invisible.
    const s32 flag = tab == FORMS_TAB && !forms ? VOSKZUV_PANEL_PASS : VOSKZUV_PANEL_STOP;
    VoskzuvPanel_InitCursorData(&s->buttons[tab], TabX(tab), TAB_Y, TAB_W, TAB_H, flag, flag, tab);
  }
  // The table has one more entry than there are tabs, and this end mark closes it.
  s->hitTable[ENTRY_TABS].rect.top = TOUCHSCREEN_END;
  // The handler keeps pointers to the table and to s, so DataExit must free the actions before it
  // frees s.
  s->actions = TouchScreenActions_RegisterHandler(s->hitTable, ENTRY_TABS, OnTouch, s, (u32)man->heapId);
  s->panel = VoskzuvPanel_Alloc((u32)man->heapId);
  if (s->panel) {
    VoskzuvPanel_New(s->panel, s->buttons, ENTRY_TABS, 1);
    // Puts the cursor on the tab of the page that is open, not on the first one.
    VoskzuvPanel_Move(s->panel, VOSKZUV_PANEL_JUMP_TO_ID, d->entry->currentPage);
  }
  man->work = s;
  d->pageFocus = 0;
  for (s32 &state : d->tabState) state = TAB_START;
  return 1;
}

// Runs in a fixed order each frame: back key, focus, reset of tab states, keys, touch, and last
// the highlight of the open page. Later steps rely on what earlier ones set.
int DataMain(VoskzuvDataMan *man, void *data) {
  EntrySubData *d = (EntrySubData *)data;
  EntrySubState *s = (EntrySubState *)man->work;
  // Clearing pageSwitch makes the pages wait for the touch screen's own fade instead of running
  // their own blend.
  if (man->exit) {
    d->pageSwitch = 0;
    return 1;
  }
  if (man->unchanged || !s || !s->panel) return 0;
  // The first settled frame only raises the flags; input is read from the next one on.
  if (man->state == 0) {
    d->pageSwitch = d->ready = 1;
    man->state = 1;
    return 0;
  }
  d->ready = 1;
  const u32 keys = gSystem.pressedKeys;
  d->exiting = 0;
  if (keys & PAD_BUTTON_B) {
    LeaveToList(d);
    d->exiting = 1;
  }
  const s32 keyState = VoskzuvSort_KeyInputState(d->sortData);
  // Down hands the keys to the page's controls and up takes them back. The description page is
  // left out, so focus does not move while it is open.
  if (d->entry->currentPage != ENTRY_PAGE_DESCRIPTION && keyState == 2) {
    if (d->pageFocus && (keys & PAD_KEY_UP)) d->pageFocus = 0;
    else if (!d->pageFocus && (keys & PAD_KEY_DOWN)) d->pageFocus = 1;
  }
  // States last one frame: all tabs fall back to idle, and only those pressed, held or open are
  // set again below.
  for (s32 &state : d->tabState) state = TAB_IDLE;
  if (keyState == 2 && !d->pageFocus && !d->exiting) ReadTabKeys(d, s);
  if (!d->exiting && s->actions) TouchScreenActions_HandleAction(s->actions);
  // Covers leaving with B, where the back tab was not pressed itself but should still show as
  // used.
  if (d->exiting && d->tabState[ENTRY_TAB_BACK] != TAB_HELD) d->tabState[ENTRY_TAB_BACK] = TAB_RELEASED;
  const s32 page = d->entry->currentPage;
  // Keeps the open page's tab on its highlighted frame, without hiding a press made in this same
  // frame.
  if (page >= 0 && page < ENTRY_TABS && d->tabState[page] != TAB_HELD) d->tabState[page] = TAB_RELEASED;
  return 0;
}

// The handler and the panel use tables inside s, so s is freed last.
int DataExit(VoskzuvDataMan *man, void *) {
  EntrySubState *s = (EntrySubState *)man->work;
  if (s) {
    if (s->actions) TouchScreenActions_Free(s->actions);
    VoskzuvPanel_Free(s->panel);
    Heap_Free(s);
  }
  man->work = nullptr;
  return 1;
}

// Hidden after a touch; otherwise on the tabs unless a page has the focus.
void KeyCursor(VoskzuvGraphicData *g, const EntrySubData *d, const EntrySubState *s) {
  if (!s || !s->panel) return;
  if (VoskzuvSort_KeyInputState(d->sortData) == 0) {
    VoskzuvGraphics_SetDrawCursor(&g->cursor, 0);
    return;
  }
  // Has to be read before the cursor is switched on in the next line, or it would never report
  // hidden.
  const BOOL wasHidden = !VoskzuvGraphics_GetDrawCursor(&g->cursor);
  VoskzuvGraphics_SetDrawCursor(&g->cursor, 1);
  // The page places the cursor on its own controls while it has the focus, so it is left where it
  // is.
  if (d->pageFocus) return;
  // A cursor that reappears goes straight to its button; only one that was already visible moves
  // there by steps.
  if (wasHidden) VoskzuvGraphics_GoToCurrentButton(s->panel, g);
  VoskzuvGraphics_CurrentButtonTransformation(s->panel, g);
}

void LoadTabs(VoskzuvGraphicData *g, const EntrySubData *d, EntrySubGraphics *v, u32 heapId) {
  VoskzuvGraphics_LoadGraphicVarcPaletteData(g, MEMBER_PALETTE, PAL_LOAD_SUB_BG, 0, 0, heapId);
  // Loaded second into the same palette, so that the national colours replace the common ones.
  if (VoskzuvSort_IsNationalZuv(d->sortData))
    VoskzuvGraphics_LoadGraphicVarcPaletteData(g, MEMBER_NATIONAL_PALETTE, PAL_LOAD_SUB_BG, 0, 32, heapId);
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_TABS, 0, 0, TRUE, heapId);
  VARC *varc = VoskzuvGraphics_GetVARC(g);
  if (varc) Graphics_LoadTilemapToBgLayerFromOpenVARC(varc, MEMBER_TILEMAP, g->bgConfig, LAYER_TABS, 0, 0, TRUE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_TABS);
  const u32 members[4] = {TAB_CHARS, TAB_PALETTE, TAB_CELLS, TAB_ANIMS};
  const u32 ids[4] = {TAB_ID + TAB_CHARS, TAB_ID + TAB_PALETTE, TAB_ID + TAB_CELLS, TAB_ID + TAB_ANIMS};
  VoskzuvGraphics_LoadSpriteResources(v->resources, g->resources, varc, members, ids, TAB_PALETTE_LINES,
                                      G2D_VRAM_TYPE_2DSUB, heapId);
  SpriteResourcesHeader header;
  // The two -1 ids and the null collections stand for resource kinds the tabs do not use.
  SpriteResourcesHeader_Init(&header, (s32)(TAB_ID + TAB_CHARS), (s32)(TAB_ID + TAB_PALETTE),
                             (s32)(TAB_ID + TAB_CELLS), (s32)(TAB_ID + TAB_ANIMS), -1, -1, FALSE, 0, g->resources[0],
                             g->resources[1], g->resources[2], g->resources[3], nullptr, nullptr);
  const BOOL forms = VoskzuvSort_CanDetectForms(d->sortData) == 1;
  for (s32 tab = 0; tab < ENTRY_TABS; tab++) {
    // Positions are fixed point: a tab's y is 24 + 192 = 216 pixels, times 4096.
    const SpriteSetup setup = {g->spriteList, &header, {TabX(tab) * FX32_ONE, (TAB_Y + TOUCH_Y) * FX32_ONE, 0},
                               TAB_PRIORITY, G2D_VRAM_TYPE_2DSUB, (s32)heapId};
    v->tabs[tab] = SpriteList_Add(&setup);
    if (!v->tabs[tab]) continue;
    // Each tab has its own animation sequence, numbered like the tab; the button states then pick
    // frames within it.
    Sprite_SetAnim(v->tabs[tab], (u32)tab);
    if (tab == FORMS_TAB && !forms) Sprite_SetDrawFlag(v->tabs[tab], FALSE);
  }
}

// Sprites are deleted before the resources they draw from are released.
void FreeTabs(VoskzuvGraphicData *g, EntrySubGraphics *v) {
  for (Sprite *&tab : v->tabs) {
    if (tab) Sprite_Delete(tab);
    tab = nullptr;
  }
  VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
}

int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((EntrySubParts *)graphics)->graphics;
  const EntrySubData *d = (const EntrySubData *)data;
  const EntrySubState *s = (const EntrySubState *)dataMan->work;
  EntrySubGraphics *v = (EntrySubGraphics *)man->work;
  switch (man->state) {
  case 0:
    // Moves on only when the work exists, so LoadTabs can rely on v in the next call.
    if (VoskzuvGraphicsMan_AllocWork(man, sizeof(EntrySubGraphics))) man->state++;
    return 0;
  case 1:
    LoadTabs(g, d, v, (u32)man->heapId);
    man->state++;
    return 0;
  case 2:
    // The target brightness comes before the starting one here, the reverse of the order in
    // VoskzuvGraphics_InitBlendTransition.
    BrightnessController_StartTransition(FADE_STEPS, 0, DARK, PLANES_ALL, BRIGHTNESS_SUB_SCREEN);
    // Places the cursor before KeyCursor shows it, so it does not start from a position left by
    // another screen.
    if (s && s->panel) VoskzuvGraphics_GoToCurrentButton(s->panel, g);
    KeyCursor(g, d, s);
    man->state++;
    return 0;
  case 3:
    if (BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN)) man->state++;
    return 0;
  default:
    return 1;
  }
}

int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((EntrySubParts *)graphics)->graphics;
  const EntrySubData *d = (const EntrySubData *)data;
  EntrySubGraphics *v = (EntrySubGraphics *)man->work;
  if (!v) return 0;
  for (s32 tab = 0; tab < ENTRY_TABS; tab++)
    if (v->tabs[tab]) VoskzuvMain_AnimateButton(v->tabs[tab], (u32)d->tabState[tab]);
  KeyCursor(g, d, (const EntrySubState *)dataMan->work);
  return 0;
}

// The reverse of GraphicsInit: darken the screen, wait, then release the tabs and clear the layer
// and cursor while nothing can be seen, and free the work last.
int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((EntrySubParts *)graphics)->graphics;
  EntrySubGraphics *v = (EntrySubGraphics *)man->work;
  if (!v) return 1;
  switch (man->state) {
  case 0:
    BrightnessController_StartTransition(FADE_STEPS, DARK, 0, PLANES_ALL, BRIGHTNESS_SUB_SCREEN);
    man->state++;
    return 0;
  case 1:
    if (BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN)) man->state++;
    return 0;
  case 2:
    FreeTabs(g, v);
    Bg_ClearTilemap(g->bgConfig, LAYER_TABS);
    VoskzuvGraphics_SetDrawCursor(&g->cursor, 0);
    man->state++;
    return 0;
  default:
    VoskzuvGraphicsMan_FreeWork(man);
    return 1;
  }
}

}  // namespace

BOOL EntrySub_IsPageSwitch(const VoskzuvScreen *screen) {
  const EntrySubData *d = Data(screen);
  return d ? d->pageSwitch : FALSE;
}

BOOL EntrySub_IsReady(const VoskzuvScreen *screen) {
  const EntrySubData *d = Data(screen);
  return d ? d->ready : FALSE;
}

// Pages ask this to know whether the keys are meant for them; without data the answer is no.
BOOL EntrySub_HasPageFocus(const VoskzuvScreen *screen) {
  const EntrySubData *d = Data(screen);
  return d ? d->pageFocus : FALSE;
}

void EntrySub_SetPageFocus(VoskzuvScreen *screen, s32 value) {
  if (EntrySubData *d = Data(screen)) d->pageFocus = value;
}

void EntrySub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc kData[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc kGraphics[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(EntrySubData), sizeof(EntrySubParts), 0, kData, kGraphics)) return;
  EntrySubData *d = (EntrySubData *)screen->data;
  // The entry's data is used later without a null check, so EntryMain_Init must have run on upper
  // screen 5 before this.
  d->entry = (EntryMainData *)VoskzuvMain_GetUpperScreen(app, 5)->data;
  d->sortData = VoskzuvMain_GetSortData(app);
  ((EntrySubParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
}

void EntrySub_Free(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

namespace {

// Shared by both directions. The blend runs only when pages change within an entry; when the entry
// itself opens or closes, the tab bar's brightness fade already covers the whole screen.
void StartPageBlend(VoskzuvGraphicData *g, const VoskzuvScreen *tabBar, const EntrySubPageSteps *steps, void *work,
                    BOOL entering) {
  steps->mode(work, GX_OAM_MODE_XLU);
  if (!EntrySub_IsPageSwitch(tabBar)) return;
  // Entering runs the brightness from -16 to 0 and the blend weight from 0 to 16; leaving runs the
  // same values backwards.
  VoskzuvGraphics_InitBlendTransition(&g->subBlend, steps->blendSteps, entering ? -16 : 0, entering ? 0 : -16,
                                      entering ? 0 : 16, entering ? 16 : 0, 44, 47, 1);
}

BOOL PageBlendDone(VoskzuvGraphicData *g, const VoskzuvScreen *tabBar) {
  // Waits on whichever effect is running: a page's blend must be stepped here, while the
  // brightness fade is only polled.
  return EntrySub_IsPageSwitch(tabBar) ? VoskzuvGraphics_TakeBlendTransitionStep(&g->subBlend)
                                       : BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN);
}

}  // namespace

// Common opening for the touch screen pages, one step per call: allocate, build and start the
// blend, wait for it, then report done. The page supplies its parts through steps.
int EntrySub_PageGraphicsInit(VoskzuvGraphicsMan *man, VoskzuvGraphicData *g, const VoskzuvScreen *tabBar,
                              const EntrySubPageSteps *steps) {
  const s32 step = man->state;
  if (step == 0 && !VoskzuvGraphicsMan_AllocWork(man, steps->workSize)) return 0;
  if (step == 1) {
    steps->build(g, man->work, (u32)man->heapId);
    StartPageBlend(g, tabBar, steps, man->work, TRUE);
  }
  if (step == 2) {
    // Returning before the increment keeps the state at 2, so the blend is stepped once per call
    // until it ends.
    if (!PageBlendDone(g, tabBar)) return 0;
    steps->mode(man->work, GX_OAM_MODE_NORMAL);
  }
  if (step >= 3) {
    VoskzuvGraphics_SetStaticCursorSize(&g->cursor, 0);
    return 1;
  }
  man->state++;
  return 0;
}

// Common closing in four steps: start the blend, wait for it, unload, free the work. Missing work
// counts as finished, which also covers a page that never got its memory.
int EntrySub_PageGraphicsExit(VoskzuvGraphicsMan *man, VoskzuvGraphicData *g, const VoskzuvScreen *tabBar,
                              const EntrySubPageSteps *steps) {
  const s32 step = man->state;
  if (!man->work || step > 3) return 1;
  if (step == 0) {
    VoskzuvGraphics_SetStaticCursorSize(&g->cursor, 1);
    // The optional leave hook runs before the blend, while the page is still fully visible.
    if (steps->leave) steps->leave(g, man->work);
    StartPageBlend(g, tabBar, steps, man->work, FALSE);
  }
  if (step == 1 && !PageBlendDone(g, tabBar)) return 0;
  // Unloading has its own step after the blend and before the work is freed, because it still
  // needs the work's contents.
  if (step == 2) steps->unload(g, man->work, (u32)man->heapId);
  if (step == 3) VoskzuvGraphicsMan_FreeWork(man);
  man->state++;
  return 0;
}

}  // namespace QZ_NS
