// The search's upper screen: the settings as captions and a silhouette with
// the edited row highlighted, redrawn only where they changed; the shutter
// closing over them, the turning sprite under the searching message, and
// after an empty result the shutter opening on the empty-result message.
#include <cstring>

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/screen_data.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/voskel_sprite.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_search.h"
#include "f/voskzuv_sort.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

enum : u32 {
  LAYER_TEXT = 1,
  LAYER_SHUTTER = 2,
  LAYER_BACK = 3,
  MEMBER_CHARS = 28,
  MEMBER_PALETTE = 5,
  MEMBER_SHUTTER_REGIONAL = 40,
  MEMBER_SHUTTER_NATIONAL = 42,
  MEMBER_BACKGROUND = 43,
  // First of a run of members: the method, 0 to 3, is added to it, giving 44 to 47.
  MEMBER_HIGHLIGHT = 44,
  WINDOW_PALETTE = 7,
  MSG_EMPTY = 93,
  MSG_SEARCHING = 94,
  MSG_ORDER = 81,
  MSG_ANY_NAME = 126,
  MSG_NAME = 54,
  COLOURS_TEXT = 0x020100,
  COLOURS_CAPTION = 0x040300,
  LIST_PRIORITY = 31,
  BG_PRIORITY = 2,
  SILHOUETTE_FIRST_ANIM = 2,
  LOADING_ANIM = 17,
  PALETTE_LINES = 12,
  PLANES_ALL = 63,
  SHUTTER_TILES = 32 * 32,
};

// The closing and searching counts must equal those that start the timer in the search steps: the
// drawing recognises the first frame of a phase by comparing for equality.
constexpr s32 EMPTY_FRAMES = 64, DARK = -16, CLOSING_FRAMES = 4, SEARCHING_FRAMES = 32, LEAVE_STEPS = 6;
// Together the two parts make up the 32 rows of the shutter map.
constexpr s32 SHUTTER_TOP_ROWS = 12, SHUTTER_BOTTOM_ROWS = 20;

// Members and ids pair up by position, so the two tables must keep the same order; each id is
// 15000 plus its member.
constexpr u32 kMembers[4] = {81, 3, 79, 80};
constexpr u32 kIds[4] = {15081, 15003, 15079, 15080};
constexpr u32 kDescriptions[SEARCH_METHODS] = {90, 87, 88, 89};
// Indexed by type; the messages don't follow the order of the types, so an offset wouldn't do.
// Type 1, for example, takes message 64.
constexpr u32 kTypeCaptions[SEARCH_TYPES] = {53, 64, 70, 73, 71, 72, 76, 75, 77, 80, 65, 66, 68, 67, 74, 69, 78, 79};
// The highlight's row of each method, in tiles from (6, y).
constexpr u8 kHighlightRows[SEARCH_METHODS] = {6, 9, 12, 17};
constexpr u16 kTypeCaptionY[2] = {102, 120};

// Rebuilt on each call by Context. v is null as long as the work block isn't allocated.
struct Ctx {
  VoskzuvGraphicData *g;
  VoskzuvSearchDisplay *v;
  const VoskzuvSearchSettings *s;
  u32 heapId;
  VoskzuvGraphicsMan *man;
};

// Centred in `width` pixels from `left`.
void PrintCentred(Window *w, u32 entry, s32 left, s32 width, s32 y, u32 colours, u32 heapId) {
  String *text = VoskzuvMain_GetMessage(entry, heapId);
  if (!text) return;
  const s32 x = left + (s32)Font_CalcCenterAlignment(FONT_SYSTEM, text, 0, (u32)width);
  // A negative y is raised to 0 before the cast, which would otherwise turn it into a huge
  // coordinate.
  Text_AddPrinterWithParamsAndColor(w, FONT_SYSTEM, text, (u32)x, (u32)(y < 0 ? 0 : y), TEXT_SPEED_INSTANT, colours,
                                    nullptr);
  String_Free(text);
}

// The description area's text, its lines centred in the 32-pixel band.
void PrintInDescription(Ctx &c, u32 entry) {
  Window *w = &c.g->window;
  // The band is wiped before the message is fetched, so the old text goes even if no new one is
  // found.
  Window_FillRectWithColor(w, 0, 24, 8, 208, 32);
  String *text = VoskzuvMain_GetMessage(entry, c.heapId);
  if (text) {
    const s32 lines = (s32)String_NumLines(text);
    const s32 x = 24 + (s32)Font_CalcCenterAlignment(FONT_SYSTEM, text, 0, 208);
    // With 16 pixels a line, one line starts at 8 + 16 / 2 = 16, two at 8 and three at 0; four
    // would give -8, which the call below raises to 0.
    const s32 y = 8 + (32 - 16 * lines) / 2;
    Text_AddPrinterWithParamsAndColor(w, FONT_SYSTEM, text, (u32)x, (u32)(y < 0 ? 0 : y), TEXT_SPEED_INSTANT,
                                      COLOURS_TEXT, nullptr);
    String_Free(text);
  }
  Window_ScheduleCopyToVRAM(w);
}

void Description(Ctx &c, s32 method) { PrintInDescription(c, kDescriptions[method & 3]); }

// Wipes and centres in the same 80 x 16 box, so a shorter caption leaves nothing of a longer one.
void Caption(Ctx &c, u16 y, u32 entry) {
  Window *w = &c.g->window;
  Window_FillRectWithColor(w, 0, 88, y, 80, 16);
  PrintCentred(w, entry, 88, 80, y, COLOURS_CAPTION, c.heapId);
  Window_ScheduleCopyToVRAM(w);
}

void OrderCaption(Ctx &c, s32 order) { Caption(c, 52, MSG_ORDER + (u32)order); }
// Name 0 has a message of its own; the others run on from MSG_NAME, so name 1 takes 54 and name 3
// takes 56.
void NameCaption(Ctx &c, s32 name) { Caption(c, 77, name == 0 ? MSG_ANY_NAME : MSG_NAME + (u32)name - 1); }
void TypeCaption(Ctx &c, u32 slot, s32 type) {
  Caption(c, kTypeCaptionY[slot], kTypeCaptions[type < (s32)SEARCH_TYPES ? type : 0]);
}

// Form 0 hides the sprite. The others are offset by the first animation, so form 1 plays animation
// 3.
void Silhouette(Ctx &c, s32 form) {
  Sprite *s = c.v->silhouette;
  if (!s) return;
  if (form == 0) {
    Sprite_SetDrawFlag(s, 0);
    return;
  }
  Sprite_SetAnim(s, (u32)form + SILHOUETTE_FIRST_ANIM);
  Sprite_SetDrawFlag(s, 1);
}

// The background goes in first to wipe the previous method's highlight, then the new one is laid
// over it. Method 2 puts member 46 at tile (6, 12).
void FilterMethodMap(Ctx &c, s32 method) {
  VoskzuvGraphics_LoadTilemapAt(c.g, MEMBER_BACKGROUND, LAYER_BACK, 0, 0, FALSE, c.heapId);
  VoskzuvGraphics_LoadTilemapAt(c.g, MEMBER_HIGHLIGHT + (u32)(method & 3), LAYER_BACK, 6, kHighlightRows[method & 3],
                                FALSE, c.heapId);
  Bg_ScheduleTilemapTransfer(c.g->bgConfig, LAYER_BACK);
}

// Everything from the values last drawn.
void DrawShown(Ctx &c) {
  const VoskzuvSearchDisplay *v = c.v;
  FilterMethodMap(c, v->shownMethod);
  Description(c, v->shownMethod);
  OrderCaption(c, v->shownOrder);
  NameCaption(c, v->shownName);
  TypeCaption(c, 0, v->shownType[0]);
  TypeCaption(c, 1, v->shownType[1]);
  Silhouette(c, v->shownForm);
}

// Must run before the first DrawShown, which reads only these copies. UpdateSelectionDisplay later
// compares them with the settings to find what changed.
void TakeSettings(VoskzuvSearchDisplay *v, const VoskzuvSearchSettings *s) {
  v->shownMethod = (s32)s->filterMethod;
  v->shownOrder = (s32)s->sortOrder;
  v->shownName = (s32)s->filterName;
  v->shownType[0] = (s32)s->filterType[0];
  v->shownType[1] = (s32)s->filterType[1];
  v->shownForm = (s32)s->filterForm;
}

// The file is kept loaded for as long as the map is in use; ClearScreen frees it and drops the map
// pointer with it. A full map is 1024 entries of two bytes, 2048 bytes in all.
void GetDisplayMap(Ctx &c) {
  const u32 member =
      VoskzuvSort_IsNationalZuv(c.s->sortData) ? MEMBER_SHUTTER_NATIONAL : MEMBER_SHUTTER_REGIONAL;
  void *screen = nullptr;
  c.v->shutterFile = Graphics_GetScrnDataFromOpenVARC(VoskzuvGraphics_GetVARC(c.g), member, TRUE, &screen, c.heapId);
  u32 bytes = 0;
  const u16 *entries = c.v->shutterFile && screen ? ScreenData_Entries(screen, &bytes) : nullptr;
  // The shutter reads a whole 32 x 32 map: a shorter one stays bare.
  c.v->shutter = entries && bytes >= SHUTTER_TILES * 2 ? entries : nullptr;
}

// Both sprites start hidden: DrawShown reveals the silhouette if a form is set, and the loading
// sprite waits for the searching phase. Either may be null, so later uses test for it.
void InitCellActors(Ctx &c) {
  VoskzuvSearchDisplay *v = c.v;
  v->silhouette = VoskzuvGraphics_AddMainSprite(c.g, kIds, 128, 164, SILHOUETTE_FIRST_ANIM, LIST_PRIORITY, c.heapId);
  if (v->silhouette) {
    // Lower numbers are nearer the front, so at 2 the silhouette disappears behind the shutter,
    // which is at 0 while it closes.
    Sprite_SetExplicitPriority(v->silhouette, BG_PRIORITY);
    Sprite_SetDrawFlag(v->silhouette, 0);
  }
  v->loadingSprite = VoskzuvGraphics_AddMainSprite(c.g, kIds, 128, 96, LOADING_ANIM, LIST_PRIORITY, c.heapId);
  if (v->loadingSprite) {
    // The sprite needs affine drawing for the rotation set in LoadingScreenAnimation.
    Sprite_SetAffineOverwriteMode(v->loadingSprite, 1);
    Sprite_SetExplicitPriority(v->loadingSprite, 0);
    Sprite_SetDrawFlag(v->loadingSprite, 0);
  }
}

void DefaultDisplay(Ctx &c) {
  VoskzuvGraphicData *g = c.g;
  Bg_ClearTilemap(g->bgConfig, LAYER_SHUTTER);
  Bg_ClearTilemap(g->bgConfig, LAYER_TEXT);
  Window_FillTilemap(&g->window, 0);
  Window_SetPalette(&g->window, WINDOW_PALETTE);
  VoskzuvGraphics_SetVoskelCharHide(g, 1);
  if (VoskelSprite *creature = VoskzuvGraphics_GetVoskelSprite(g, 0)) VoskelSprite_ClearFade(creature);
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, c.heapId);
  VoskzuvGraphics_LoadGraphicVarcPaletteData(g, MEMBER_PALETTE, PAL_LOAD_MAIN_BG, 0, 32, c.heapId);
  GetDisplayMap(c);
  // The resources have to be loaded before InitCellActors, which creates its sprites from the same
  // ids.
  VoskzuvGraphics_LoadSpriteResources(c.v->resources, g->resources, VoskzuvGraphics_GetVARC(g), kMembers, kIds,
                                      PALETTE_LINES, G2D_VRAM_TYPE_2DMAIN, c.heapId);
  InitCellActors(c);
  TakeSettings(c.v, c.s);
  DrawShown(c);
  // The shutter stands in front of the text so that it covers the captions as it closes.
  Bg_SetPriority(LAYER_TEXT, 1);
  Bg_SetPriority(LAYER_SHUTTER, 0);
}

void UpdateSelectionDisplay(Ctx &c) {
  VoskzuvSearchDisplay *v = c.v;
  const VoskzuvSearchSettings *s = c.s;
  // Acts only when the flag changes. Following it back to 0 as well is what lets a second empty
  // result show the message again.
  if (v->shownEmpty != (s32)s->emptyResult) {
    v->shownEmpty = (s32)s->emptyResult;
    if (v->shownEmpty == 1) {
      v->emptyCountdown = EMPTY_FRAMES;
      PrintInDescription(c, MSG_EMPTY);
    }
  }
  // The call that sets 64 already takes it to 63. The message stands until the call that finds 0,
  // which restores the description and sets -1, meaning nothing is pending.
  if (v->emptyCountdown > 0) {
    v->emptyCountdown--;
  } else if (v->emptyCountdown == 0) {
    Description(c, (s32)s->filterMethod);
    v->emptyCountdown = -1;
  }
  // A new method replaces the empty-result message at once; a countdown still running merely draws
  // the same description again at its end.
  if (v->shownMethod != (s32)s->filterMethod) {
    v->shownMethod = (s32)s->filterMethod;
    FilterMethodMap(c, v->shownMethod);
    Description(c, v->shownMethod);
  }
  // The assignment inside the argument records the new value as shown and passes it on to be
  // drawn; the lines below do the same.
  if (v->shownOrder != (s32)s->sortOrder) OrderCaption(c, v->shownOrder = (s32)s->sortOrder);
  if (v->shownName != (s32)s->filterName) NameCaption(c, v->shownName = (s32)s->filterName);
  for (u32 slot = 0; slot < 2; slot++)
    if (v->shownType[slot] != (s32)s->filterType[slot]) TypeCaption(c, slot, v->shownType[slot] = (s32)s->filterType[slot]);
  if (v->shownForm != (s32)s->filterForm) Silhouette(c, v->shownForm = (s32)s->filterForm);
}

// The searching message wiped the window, so everything is redrawn from the shown values, behind
// the shutter and before it starts to open.
void ReturnSearchDisplay(Ctx &c) {
  Bg_SetPriority(LAYER_TEXT, 1);
  Bg_SetPriority(LAYER_SHUTTER, 0);
  Window_FillTilemap(&c.g->window, 0);
  DrawShown(c);
}

void LoadingScreenTransition(Ctx &c) {
  VoskzuvSearchDisplay *v = c.v;
  // The timer stands at 4 only in the first frame of a phase, so the shutter is set up once, and a
  // call that misses this frame sets up nothing. Opening swaps the start and end rows of closing.
  if (c.s->screenTimer == CLOSING_FRAMES) {
    if (c.s->screenState == SEARCH_SCREEN_CLOSING) {
      VoskzuvMain_SetLoadingScreenParams(&v->loading, c.g->bgConfig, LAYER_SHUTTER, v->shutter, 0, SHUTTER_TOP_ROWS,
                                         0, SHUTTER_BOTTOM_ROWS, CLOSING_FRAMES);
    } else {
      ReturnSearchDisplay(c);
      VoskzuvMain_SetLoadingScreenParams(&v->loading, c.g->bgConfig, LAYER_SHUTTER, v->shutter, SHUTTER_TOP_ROWS, 0,
                                         SHUTTER_BOTTOM_ROWS, 0, CLOSING_FRAMES);
    }
  }
  // Runs in the set-up frame too; without a bgConfig there is no movement to carry on.
  if (v->loading.bgConfig) VoskzuvMain_LoadingScreenMove(&v->loading);
}

void SearchingMessage(Ctx &c) {
  Window *w = &c.g->window;
  Window_FillTilemap(w, 0);
  PrintCentred(w, MSG_SEARCHING, 0, 256, 128, COLOURS_TEXT, c.heapId);
  Window_ScheduleCopyToVRAM(w);
  // Swaps the layers so that the message shows in front of the closed shutter; ReturnSearchDisplay
  // swaps them back.
  Bg_SetPriority(LAYER_TEXT, 0);
  Bg_SetPriority(LAYER_SHUTTER, 1);
}

void LoadingScreenAnimation(Ctx &c) {
  VoskzuvSearchDisplay *v = c.v;
  // The rotation comes straight from the timer, with no angle stored. At 32 it is -28 * 0x7FFF / 4
  // = -229369, which the u16 cast wraps to 32775, about half a turn; at 31 it is 40967, or 8192
  // further.
  const s32 timer = c.s->screenTimer;
  if (timer == SEARCHING_FRAMES) {
    if (v->loadingSprite) Sprite_SetDrawFlag(v->loadingSprite, 1);
    SearchingMessage(c);
  } else if (timer == 0) {
    // The message and sprite go at 0, before the sort runs, leaving just the closed shutter on
    // screen.
    if (v->loadingSprite) Sprite_SetDrawFlag(v->loadingSprite, 0);
    Window_FillTilemap(&c.g->window, 0);
    Window_ScheduleCopyToVRAM(&c.g->window);
  }
  // About an eighth of a turn a frame.
  if (v->loadingSprite) Sprite_SetAffineZRotation(v->loadingSprite, (u16)((4 - timer) * 0x7FFF / 4));
}

// Sprites are deleted before the resources they draw from. The shutter layer's tilemap is not
// cleared here, only moved behind the text layer.
void ClearScreen(Ctx &c) {
  VoskzuvSearchDisplay *v = c.v;
  VoskzuvGraphicData *g = c.g;
  if (v->silhouette) Sprite_Delete(v->silhouette), v->silhouette = nullptr;
  if (v->loadingSprite) Sprite_Delete(v->loadingSprite), v->loadingSprite = nullptr;
  VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
  if (v->shutterFile) Heap_Free(v->shutterFile);
  v->shutterFile = nullptr;
  v->shutter = nullptr;
  Bg_ClearTilemap(g->bgConfig, LAYER_TEXT);
  Window_FillTilemap(&g->window, 0);
  Window_SetPalette(&g->window, 0);
  // Copied right away, where the other drawing here only schedules the copy.
  Window_CopyToVRAM(&g->window);
  Bg_SetPriority(LAYER_TEXT, 0);
  Bg_SetPriority(LAYER_SHUTTER, 1);
}

// The values are listed in the order of Ctx's fields, so a field added or moved there must be
// matched here.
Ctx Context(void *graphics, VoskzuvGraphicsMan *man, const void *data) {
  return {((VoskzuvSearchGraphics *)graphics)->graphics, (VoskzuvSearchDisplay *)man->work,
          (const VoskzuvSearchSettings *)data, (u32)man->heapId, man};
}

}  // namespace

// Takes one step a call and returns TRUE only on the call after the fade is seen to be complete.
// The screen is built while still dark, and the fade up starts after that.
BOOL VoskzuvSearch_EnterStep(VoskzuvGraphicsMan *man, u32 size, u32 screen, void (*build)(void *), void *context) {
  switch (man->state) {
    case 0:
      // A failed allocation leaves the state at 0, so the next call tries again.
      if (VoskzuvGraphicsMan_AllocWork(man, size)) man->state = 1;
      return FALSE;
    case 1:
      build(context);
      BrightnessController_StartTransition(1, 0, DARK, PLANES_ALL, screen);
      man->state = 2;
      return FALSE;
    case 2:
      if (BrightnessController_IsTransitionComplete(screen)) man->state = 3;
      return FALSE;
    default: return TRUE;
  }
}

// Expects the state to start from 0: EnterStep ends at 3, which here means freeing the work.
// Without a fade it goes straight to clearing.
BOOL VoskzuvSearch_LeaveStep(VoskzuvGraphicsMan *man, BOOL fade, u32 screen, void (*clear)(void *), void *context) {
  switch (man->state) {
    case 0:
      if (fade) BrightnessController_StartTransition(LEAVE_STEPS, DARK, 0, PLANES_ALL, screen);
      man->state = fade ? 1 : 2;
      return FALSE;
    case 1:
      if (BrightnessController_IsTransitionComplete(screen)) man->state = 2;
      return FALSE;
    case 2:
      // Clearing still uses the work block, so that is freed only in the state after this one.
      clear(context);
      man->state = 3;
      return FALSE;
    case 3:
      VoskzuvGraphicsMan_FreeWork(man);
      man->state = 4;
      return FALSE;
    default: return TRUE;
  }
}

int EnterVoskzuvSearch(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  Ctx c = Context(graphics, man, data);
  // The lambda captures nothing, so it converts to the plain function pointer EnterStep takes; it
  // gets what it needs through the context pointer, which is valid because build is called before
  // this function returns.
  const auto build = [](void *p) {
    Ctx *c = (Ctx *)p;
    c->v = (VoskzuvSearchDisplay *)c->man->work;
    DefaultDisplay(*c);
  };
  return VoskzuvSearch_EnterStep(man, sizeof(VoskzuvSearchDisplay), BRIGHTNESS_MAIN_SCREEN, build, &c);
}

// Draws according to the state set by the search steps. While leaving, nothing is redrawn and the
// last picture stays up.
int UpdateDisplay(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  Ctx c = Context(graphics, man, data);
  if (!c.v) return 0;
  switch (c.s->screenState) {
    case SEARCH_SCREEN_SELECTING: UpdateSelectionDisplay(c); break;
    case SEARCH_SCREEN_CLOSING:
    case SEARCH_SCREEN_REOPENING: LoadingScreenTransition(c); break;
    case SEARCH_SCREEN_SEARCHING: LoadingScreenAnimation(c); break;
    default: break;
  }
  return 0;
}

// A successful search leaves requestKind as it was, so it still tells here whether the visit ended
// by leaving, the one case that fades out.
int ExitVoskzuvSearch(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  Ctx c = Context(graphics, man, data);
  const auto clear = [](void *p) {
    Ctx *c = (Ctx *)p;
    if (c->v) ClearScreen(*c);
  };
  // After a result the shutter stays closed: the list opens from it.
  return VoskzuvSearch_LeaveStep(man, c.s->requestKind == SEARCH_LEAVE, BRIGHTNESS_MAIN_SCREEN, clear, &c);
}

}  // namespace QZ_NS
