// The creature index's open entry: its frame on the upper screen switches
// the pages the tabs ask for, shows the current page's title, fades the
// upper screen as the entry opens and closes, and tells the page that
// leaves whether it fades or slides its creature back to the list.
#include "f/voskzuv_entry.h"

#include <cstring>

#include "gx/gx_g2.h"

#include "f/bg_config.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/varc.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_info.h"
#include "f/voskzuv_list.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"

namespace QZ_NS {

namespace {

enum : u32 {
  // Has to match the number of table entries EntryMain_Init fills in.
  TRANSITIONS = 8,
  // Each mask is a separate bit, tied to one transition in EntryMain_Init, so a request raised
  // with it starts that transition.
  MASK_LIST = 2,
  MASK_INFO = 4,
  MASK_AREA = 8,
  MASK_CRY = 16,
  MASK_HEIGHT = 32,
  MASK_HEIGHT_UPPER = 64,
  MASK_WEIGHT_UPPER = 128,
  MASK_FORMS = 256,
  MEMBER_PALETTE = 6,
  MEMBER_NATIONAL_PALETTE = 24,
  MEMBER_CHARS = 33,
  MEMBER_TILEMAP = 57,
  TITLE_CHARS = 87,
  TITLE_PALETTE = 12,
  TITLE_CELLS = 85,
  TITLE_ANIMS = 86,
  // Added to the member number to form the resource id, such as 2087 for the characters. The tabs
  // use base 2100 in the same shared collections, and the two ranges must not meet.
  TITLE_ID = 2000,
  // The titles follow each other in the message bank in page order, so page 4 uses message 106.
  TITLE_MESSAGE = 102,
  TITLE_WINDOW_W = 8,
  TITLE_WINDOW_H = 2,
  LAYER_FRAME = 2,
  FADE_STEPS = 4,
  // BG0-BG3 and the backdrop; with the sprites.
  PLANES_BACKGROUND = 47,
  PLANES_ALL = 63,
};

constexpr s32 TITLE_X = 16, TITLE_Y = 0, DARK = -16, BLEND_FULL = 16;
// Where the creature stands on the list, and the steps of its slide there.
constexpr s32 LIST_X = 56, LIST_Y = 80, SLIDE_STEPS = 4;

struct Position {
  s32 x, y;
};
// Where each page shows the creature (none on the size and forms pages).
constexpr Position kPagePositions[ENTRY_PAGES] = {{48, 72}, {40, 120}, {48, 64}, {0, 0}, {0, 0}};

// Adds its bit to the frame's request word and leaves bits already there in place.
void Request(EntryMainData *d, u32 mask) {
  if (d->request) *d->request |= mask;
}

// Translucent sprites take part in a blend even when the sprite plane is not among its targets,
// which is how the titles fade together with the backgrounds.
void SetTitlesMode(EntryMainGraphics *v, u32 mode) {
  for (VoskzuvTextData *t : v->titles)
    if (t && t->fontOAM) FontOAM_SetExplicitOAMMode(t->fontOAM, mode);
}

// Ignores pages out of range and titles that could not be made, so callers need no checks of their
// own.
void ShowTitle(EntryMainGraphics *v, s32 page, u8 flag) {
  if (page < 0 || page >= ENTRY_PAGES) return;
  VoskzuvTextData *t = v->titles[page];
  if (t && t->fontOAM) FontOAM_SetDrawFlag(t->fontOAM, flag);
}

// Builds the titles of all pages up front, hidden, so that a page change only has to flip two draw
// flags.
void LoadTitles(VoskzuvGraphicData *g, EntryMainGraphics *v, u32 heapId) {
  VARC *varc = VoskzuvGraphics_GetVARC(g);
  SpriteResource **r = v->resources;
  const u32 members[4] = {TITLE_CHARS, TITLE_PALETTE, TITLE_CELLS, TITLE_ANIMS};
  const u32 ids[4] = {TITLE_ID + TITLE_CHARS, TITLE_ID + TITLE_PALETTE, TITLE_ID + TITLE_CELLS, TITLE_ID + TITLE_ANIMS};
  VoskzuvGraphics_LoadSpriteResources(r, g->resources, varc, members, ids, 1, G2D_VRAM_TYPE_2DMAIN, heapId);
  // Slot 1 holds the palette, following the order of the members array; all titles share this one
  // proxy.
  G2dPaletteProxy *proxy = r[1] ? SpriteTransfer_GetPaletteProxy(r[1], nullptr) : nullptr;
  for (s32 page = 0; page < ENTRY_PAGES; page++) {
    Window *window = VoskzuvTextManager_NewWindow(g->textManager, TITLE_WINDOW_W, TITLE_WINDOW_H);
    // A page without a window simply has no title; its pointer is left alone and the loop goes on
    // with the next page.
    if (!window) continue;
    VoskzuvTextManager_DisplayMessage(g->textManager, window, VOSKZUV_MESSAGE_BANK, TITLE_MESSAGE + (u32)page, 0, 0);
    const VoskzuvTextSetup setup = {g->textManager, window, proxy, nullptr, TITLE_X, TITLE_Y, 0, 0,
                                    VOSKZUV_SCREEN_UPPER, (s32)heapId};
    v->titles[page] = VoskzuvTextManager_NextTextData(&setup);
    VoskzuvTextManager_FreeWindow(window);
    ShowTitle(v, page, FALSE);
  }
}

// The texts go before the resources because they draw with the palette loaded there. Clearing the
// pointers keeps later calls from touching freed texts.
void FreeTitles(VoskzuvGraphicData *g, EntryMainGraphics *v) {
  for (VoskzuvTextData *&t : v->titles) {
    if (t) VoskzuvTextManager_FreeTextData(t);
    t = nullptr;
  }
  VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
}

void LoadScreen(VoskzuvGraphicData *g, const EntryMainData *d, u32 heapId) {
  VoskzuvGraphics_LoadGraphicVarcPaletteData(g, MEMBER_PALETTE, PAL_LOAD_MAIN_BG, 0, 0, heapId);
  // The national colours go into the same background palette, so they must be loaded after the
  // common ones or those would overwrite them.
  if (VoskzuvSort_IsNationalZuv(d->sortData))
    VoskzuvGraphics_LoadGraphicVarcPaletteData(g, MEMBER_NATIONAL_PALETTE, PAL_LOAD_MAIN_BG, 0, 32, heapId);
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_FRAME, 0, 0, TRUE, heapId);
  if (VARC *varc = VoskzuvGraphics_GetVARC(g))
    Graphics_LoadTilemapToBgLayerFromOpenVARC(varc, MEMBER_TILEMAP, g->bgConfig, LAYER_FRAME, 0, 0, TRUE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_FRAME);
}

// The data and graphics functions here return 1 when their phase is finished and 0 to be called
// again on the next frame.
int DataInit(VoskzuvDataMan *, void *data) {
  EntryMainData *d = (EntryMainData *)data;
  // The description plays the cry when the entry opens.
  if (d->infoData) d->infoData->playCry = 1;
  return 1;
}

int DataMain(VoskzuvDataMan *man, void *data) {
  EntryMainData *d = (EntryMainData *)data;
  if (man->exit) return 1;
  // Runs once, on the first frame the entry is settled. From then on pageSwitch tells the pages
  // that they come and go within the entry rather than with the list.
  if (!man->unchanged && man->state == 0) {
    d->pageSwitch = 1;
    if (d->infoData) d->infoData->animationMode = INFO_FADE;
    man->state = 1;
  }
  return 0;
}

int DataExit(VoskzuvDataMan *, void *data) {
  // An entry always opens on its description.
  ((EntryMainData *)data)->currentPage = ENTRY_PAGE_DESCRIPTION;
  return 1;
}

// Opens the upper screen over several frames: allocate, load, fade in, finish. The position is
// kept in man->state, so each call does one step.
int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((EntryMainParts *)graphics)->graphics;
  const EntryMainData *d = (const EntryMainData *)data;
  EntryMainGraphics *v = (EntryMainGraphics *)man->work;
  switch (man->state) {
  case 0:
    v = (EntryMainGraphics *)VoskzuvGraphicsMan_AllocWork(man, sizeof(EntryMainGraphics));
    // The state has not advanced yet, so a failed allocation is tried again on the next call.
    if (!v) return 0;
    // Records which title is showing, so that GraphicsMain can tell when the page has changed.
    v->shownPage = d->currentPage;
    man->state++;
    return 0;
  case 1:
    LoadScreen(g, d, (u32)man->heapId);
    LoadTitles(g, v, (u32)man->heapId);
    ShowTitle(v, v->shownPage, TRUE);
    // The titles must be translucent before the blend starts, since it covers only the background
    // planes.
    SetTitlesMode(v, GX_OAM_MODE_XLU);
    VoskzuvGraphics_InitBlendTransition(&g->mainBlend, FADE_STEPS, DARK, 0, 0, BLEND_FULL, PLANES_BACKGROUND,
                                        PLANES_BACKGROUND, 0);
    man->state++;
    return 0;
  case 2:
    if (VoskzuvGraphics_TakeBlendTransitionStep(&g->mainBlend)) man->state++;
    return 0;
  default:
    // Back to normal once the fade is over, so the titles stay solid during other blends.
    SetTitlesMode(v, GX_OAM_MODE_NORMAL);
    return 1;
  }
}

int GraphicsMain(void *, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  const EntryMainData *d = (const EntryMainData *)data;
  EntryMainGraphics *v = (EntryMainGraphics *)man->work;
  // Compares what is shown with what the data side asked for; the swap happens here because the
  // data functions do not touch graphics.
  if (!v || v->shownPage == d->currentPage) return 0;
  ShowTitle(v, d->currentPage, TRUE);
  ShowTitle(v, v->shownPage, FALSE);
  v->shownPage = d->currentPage;
  return 0;
}

int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((EntryMainParts *)graphics)->graphics;
  const EntryMainData *d = (const EntryMainData *)data;
  EntryMainGraphics *v = (EntryMainGraphics *)man->work;
  // Without work there is nothing to fade or release, so the exit counts as done at once.
  if (!v) return 1;
  switch (man->state) {
  case 0: {
    // A creature that slides to the list stays out of the fade.
    const BOOL carried = d->spriteCarried == 1;
    if (carried) SetTitlesMode(v, GX_OAM_MODE_XLU);
    // A carried creature must stay visible, so the blend leaves out the sprite plane (47 instead
    // of 63) and the titles fade through their translucent mode. Without one, sprites fade along
    // with everything else.
    VoskzuvGraphics_InitBlendTransition(&g->mainBlend, FADE_STEPS, 0, DARK, BLEND_FULL, 0,
                                        carried ? (u32)PLANES_BACKGROUND : (u32)PLANES_ALL, carried ? (u32)PLANES_BACKGROUND : 0u, 0);
    man->state++;
    return 0;
  }
  case 1:
    if (VoskzuvGraphics_TakeBlendTransitionStep(&g->mainBlend)) man->state++;
    return 0;
  case 2:
    // Waits until the blend has ended, so nothing disappears while it can still be seen.
    FreeTitles(g, v);
    Bg_ClearTilemap(g->bgConfig, LAYER_FRAME);
    man->state++;
    return 0;
  default:
    VoskzuvGraphicsMan_FreeWork(man);
    return 1;
  }
}

// The page that leaves: where its creature goes and whether it slides.
void TellLeavingPage(EntryMainData *d, s32 oldPage, Position to) {
  switch (oldPage) {
  case ENTRY_PAGE_DESCRIPTION:
    // The target is set even for a plain fade, so the page holds the place where the next page
    // shows the creature.
    if (d->infoData) d->infoData->animationMode = INFO_FADE, d->infoData->targetX = to.x, d->infoData->targetY = to.y;
    // The description has a second screen for the foreign text, and it gets the same mode and
    // target as the first.
    InfoMainForeign_SetAnimationMode(d->foreignInfo, INFO_FADE);
    InfoMainForeign_SetDisplayPosition(d->foreignInfo, to.x, to.y);
    break;
  case ENTRY_PAGE_AREA:
    VoskzuvAreaMain_SetExitMove(d->areaScreen, 0);
    VoskzuvAreaMain_SetExitPosition(d->areaScreen, to.x, to.y);
    break;
  case ENTRY_PAGE_CRY:
    CryMain_SetExitMove(d->cryScreen, 0);
    CryMain_SetExitPosition(d->cryScreen, to.x, to.y);
    break;
  default: break;
  }
}

}  // namespace

// A missing screen or missing data counts as no page switch, so pages can ask before the entry
// exists.
BOOL EntryMain_IsPageSwitch(const VoskzuvScreen *screen) {
  const EntryMainData *d = screen ? (const EntryMainData *)screen->data : nullptr;
  return d ? d->pageSwitch : FALSE;
}

// Asks for newPage and prepares oldPage to leave. Returns FALSE if the page is refused, in which
// case currentPage and the request word stay as they were. The graphics follow later, when the
// request is taken up.
BOOL EntryMain_ChangePage(EntryMainData *d, s32 newPage, s32 oldPage) {
  // Both pages are checked first because newPage also indexes kPagePositions below.
  if (newPage < 0 || newPage >= ENTRY_PAGES || oldPage < 0 || oldPage >= ENTRY_PAGES) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  BOOL changed = TRUE;
  switch (newPage) {
  case ENTRY_PAGE_DESCRIPTION:
    if (d->infoData) d->infoData->animationMode = INFO_FADE;
    Request(d, MASK_INFO);
    d->currentPage = newPage;
    break;
  case ENTRY_PAGE_AREA:
    // The page that arrives has its exit move reset, since an earlier return to the list may have
    // left it set to slide.
    VoskzuvAreaMain_SetExitMove(d->areaScreen, 0);
    Request(d, MASK_AREA);
    d->currentPage = newPage;
    break;
  case ENTRY_PAGE_CRY:
    CryMain_SetExitMove(d->cryScreen, 0);
    Request(d, MASK_CRY);
    d->currentPage = newPage;
    break;
  case ENTRY_PAGE_SIZE:
    // Sizes are shown only for a species that has been caught; one merely seen is refused.
    changed = VoskzuvSort_CurrentCaughtStatus(d->sortData) == VOSKZUV_STATUS_CAUGHT;
    if (changed) Request(d, MASK_HEIGHT), d->currentPage = newPage;
    break;
  default:
    // The forms page is the remaining case, and it opens only when forms can be detected.
    changed = VoskzuvSort_CanDetectForms(d->sortData) == 1;
    if (changed) Request(d, MASK_FORMS), d->currentPage = newPage;
    break;
  }
  TellLeavingPage(d, oldPage, kPagePositions[newPage]);
  return changed;
}

void EntryMain_LeaveToList(EntryMainData *d) {
  Request(d, MASK_LIST);
  // Cleared so that the leaving pages treat this as closing the entry and not as a change between
  // pages.
  d->pageSwitch = 0;
  if (d->infoData) d->infoData->animationMode = INFO_SLIDE_AND_FADE;
  // Both description screens slide, so that they move the creature in step with each other.
  InfoMainForeign_SetAnimationMode(d->foreignInfo, INFO_SLIDE_AND_FADE);
  s32 carried = 1;
  switch (d->currentPage) {
  case ENTRY_PAGE_DESCRIPTION:
    if (d->infoData) d->infoData->targetX = LIST_X, d->infoData->targetY = LIST_Y;
    InfoMainForeign_SetDisplayPosition(d->foreignInfo, LIST_X, LIST_Y);
    break;
  case ENTRY_PAGE_AREA:
    VoskzuvAreaMain_SetExitMove(d->areaScreen, 1);
    // The number of steps equals FADE_STEPS, so the slide and the fade take the same time.
    VoskzuvAreaMain_SetExitSteps(d->areaScreen, SLIDE_STEPS);
    VoskzuvAreaMain_SetExitPosition(d->areaScreen, LIST_X, LIST_Y);
    break;
  case ENTRY_PAGE_CRY:
    CryMain_SetExitMove(d->cryScreen, 1);
    CryMain_SetExitSteps(d->cryScreen, SLIDE_STEPS);
    CryMain_SetExitPosition(d->cryScreen, LIST_X, LIST_Y);
    break;
  // The size and forms pages show no creature, so there is none to slide and the whole screen
  // fades.
  default: carried = 0; break;
  }
  // The list and this entry's own GraphicsExit must agree: one takes over the creature while the
  // other keeps it out of the fade.
  if (d->listData) d->listData->spriteCarried = carried;
  d->spriteCarried = carried;
}

// Allocates the screen and links it to the others it steers. The data of screens 0 and 2 is read
// right here, so those must be set up before this one; the rest are kept as screens and looked
// into later.
void EntryMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc kData[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc kGraphics[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  // If the allocation fails, nothing below may run, because it writes to the data and graphics
  // blocks.
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(EntryMainData), sizeof(EntryMainParts), TRANSITIONS, kData,
                           kGraphics))
    return;
  EntryMainData *d = (EntryMainData *)screen->data;
  d->request = VoskzuvMain_GetUpperFrameRequest(app);
  d->sortData = VoskzuvMain_GetSortData(app);
  d->listData = (VoskzuvListMainData *)VoskzuvMain_GetUpperScreen(app, 0)->data;
  d->infoData = (InfoMainData *)VoskzuvMain_GetUpperScreen(app, 2)->data;
  d->foreignInfo = VoskzuvMain_GetUpperScreen(app, 4);
  d->areaScreen = VoskzuvMain_GetUpperScreen(app, 6);
  d->cryScreen = VoskzuvMain_GetUpperScreen(app, 7);
  d->spriteCarried = 1;
  ((EntryMainParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
  VoskzuvTransition *table = screen->transitions;
  // Each transition is paired with the mask that Request raises for it, so a change to either side
  // has to be made on both.
  VoskzuvTransition_InitToList(heapId, &table[0], app, MASK_LIST);
  VoskzuvTransition_InitToInfo(heapId, &table[1], app, MASK_INFO);
  VoskzuvTransition_InitToAreaMap(heapId, &table[2], app, MASK_AREA);
  VoskzuvTransition_InitToCry(heapId, &table[3], app, MASK_CRY);
  VoskzuvTransition_InitToHeight(heapId, &table[4], app, MASK_HEIGHT);
  VoskzuvTransition_InitToHeightUpper(heapId, &table[5], app, MASK_HEIGHT_UPPER);
  VoskzuvTransition_InitToWeightUpper(heapId, &table[6], app, MASK_WEIGHT_UPPER);
  VoskzuvTransition_InitToForms(heapId, &table[7], app, MASK_FORMS);
}

void EntryMain_Free(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

}  // namespace QZ_NS
