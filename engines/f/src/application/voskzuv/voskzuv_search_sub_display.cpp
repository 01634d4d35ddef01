// The search's touch screen as drawn: the six main buttons and the option
// list of the edited setting as sprites with labels, each showing the state
// the controls give it; the list fading against the background when it is
// swapped, the key cursor while the keys are in use, and the whole screen
// darkening and coming back with the search sequence.
#include <cstring>

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_search.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

namespace {

// The label lines are offsets from the buttons' palette base, not absolute lines.
enum : u32 {
  LAYER_BACK = 6,
  MEMBER_CHARS = 29,
  MEMBER_MAP = 75,
  BUTTON_PALETTE_LINES = 6,
  BUTTON_PRIORITY = 32,
  SILHOUETTE_PRIORITY = 15,
  PLANES_ALL = 63,
  PLANE_BG2 = 0x04,
  BLEND_FULL = 16,
  FADE_STEPS = 2,
  LABEL_MAIN_LINE = 3,
  LABEL_START_LINE = 1,
  LABEL_PRESSED_LINE = 5,
  LABEL_OPTION_LINE = 11,
  LABEL_OPTION_PRESSED_LINE = 6,
};

constexpr s32 DARK = -16, SEQUENCE_STEPS = 4, LABEL_Y = -6;

constexpr u32 kButtonMembers[4] = {125, 3, 126, 124};
constexpr u32 kButtonIds[4] = {16125, 16003, 16126, 16124};
// The silhouettes take the buttons' palette.
constexpr u32 kSilhouetteMembers[4] = {128, ~0u, 129, 127};
// Id 16003 is shared with the buttons and has no member of its own above, so the buttons'
// resources must be loaded before the silhouettes and freed after them.
constexpr u32 kSilhouetteIds[4] = {16128, 16003, 16129, 16127};

struct Spot {
  s32 x, y;
  u32 anim;
};
constexpr Spot kMainSpots[SEARCH_SUB_MAIN] = {{212, 16, 3},  {224, 48, 2},  {224, 80, 2},
                                              {224, 112, 2}, {224, 144, 2}, {212, 176, 1}};
constexpr u32 kMainLabels[SEARCH_SUB_MAIN] = {0, 50, 47, 48, 49, 51};
constexpr u32 kNameLabels[10] = {54, 55, 56, 57, 58, 59, 60, 61, 62, 126};
constexpr u32 kFirstTypeLabels[10] = {64, 70, 73, 71, 72, 76, 75, 77, 80, 127};
constexpr u32 kSecondTypeLabels[9] = {65, 66, 68, 67, 74, 69, 78, 79, 127};
constexpr u32 kSilhouetteAnims[SEARCH_FORMS - 1] = {0, 5, 10, 1, 6, 11, 2, 9, 12, 3, 8, 13, 4, 7};

// Gives the centre of the option's touch area, so this and OptionRects in the controls have to
// change together: form option 4 is at 28 + 56 = 84, 16 + 32 = 48, the middle of 60 to 108 by 32
// to 64. The arrows and the second page's clearing option are picked out first because they leave
// the two-column layout.
Spot OptionSpot(s32 list, u32 option) {
  switch (list) {
    case SEARCH_LIST_ORDER: return {48 + 80 * (s32)(option % 2), 48 + 32 * (s32)(option / 2), 0};
    case SEARCH_LIST_FORM: return {28 + 56 * (s32)(option % 3), 16 + 32 * (s32)(option / 3), 6};
    case SEARCH_LIST_TYPE_FIRST:
      if (option == 10) return {24, 176, 5};
      break;
    case SEARCH_LIST_TYPE_SECOND:
      if (option == 9) return {24, 176, 4};
      if (option == 8) return {128, 144, 0};
      break;
    default: break;
  }
  return {48 + 80 * (s32)(option % 2), 16 + 32 * (s32)(option / 2), 0};
}

// The option's caption, none for arrows and forms.
u32 OptionLabel(s32 list, u32 option) {
  switch (list) {
    case SEARCH_LIST_ORDER: return 81 + option;
    case SEARCH_LIST_NAME: return kNameLabels[option];
    // Option 10 is the arrow and would read past the ten captions, so it gets 0, which
    // BuildOptions takes as no label.
    case SEARCH_LIST_TYPE_FIRST: return option < 10 ? kFirstTypeLabels[option] : 0;
    case SEARCH_LIST_TYPE_SECOND: return option < 9 ? kSecondTypeLabels[option] : 0;
    default: return 0;
  }
}

BOOL IsArrow(s32 list, u32 option) {
  return (list == SEARCH_LIST_TYPE_FIRST && option == 10) || (list == SEARCH_LIST_TYPE_SECOND && option == 9);
}

// Finds where the buttons' palette was placed; label colours are lines counted from there, or from
// 0 if the resource is not found.
s32 PaletteBase(VoskzuvGraphicData *g) {
  SpriteResource *r = SpriteResourceCollection_Find(g->resources[1], kButtonIds[1]);
  return r ? SpriteTransfer_GetPlttOffset(r, G2D_VRAM_TYPE_2DSUB) : 0;
}

VoskzuvTextData *Label(VoskzuvGraphicData *g, Sprite *anchor, u32 widthTiles, u32 entry, u32 line, u32 heapId) {
  Window *window = VoskzuvTextManager_NewWindow(g->textManager, widthTiles, 2);
  if (!window) return nullptr;
  const u32 width = VoskzuvTextManager_DisplayMessage(g->textManager, window, VOSKZUV_MESSAGE_BANK, entry, 0, 0);
  SpriteResource *palette = SpriteResourceCollection_Find(g->resources[1], kButtonIds[1]);
  VoskzuvTextSetup setup = {};
  setup.textManager = g->textManager, setup.window = window;
  setup.paletteProxy = palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr;
  // The label is centred on its sprite by starting half its width to the left: a text 50 wide
  // starts at -25. The cast comes before the minus, since negating the unsigned width would give a
  // huge number.
  setup.anchor = anchor, setup.x = -(s32)width / 2, setup.y = LABEL_Y;
  setup.bgPriority = 0, setup.priority = 0, setup.screen = VOSKZUV_SCREEN_TOUCH, setup.heapId = (s32)heapId;
  VoskzuvTextData *label = VoskzuvTextManager_NextTextData(&setup);
  VoskzuvTextManager_FreeWindow(window);
  if (label && label->fontOAM) FontOAM_SetExplicitPaletteOffset(label->fontOAM, (u32)PaletteBase(g) + line);
  return label;
}

void FreeLabel(VoskzuvTextData *&label) {
  if (label) VoskzuvTextManager_FreeTextData(label);
  label = nullptr;
}

void DeleteSprite(Sprite *&sprite) {
  if (sprite) Sprite_Delete(sprite);
  sprite = nullptr;
}

// Sprites in this mode take part in alpha blending by themselves, which is why RunFade names no
// first plane.
void SemiTransparent(Sprite *sprite, VoskzuvTextData *label) {
  if (sprite) Sprite_SetExplicitOAMMode(sprite, GX_OAM_MODE_XLU);
  if (label && label->fontOAM) FontOAM_SetExplicitOAMMode(label->fontOAM, GX_OAM_MODE_XLU);
}

void FreeOptions(VoskzuvGraphicData *g, SearchSubDisplay *v) {
  for (u32 i = 0; i < SEARCH_SUB_OPTIONS; i++) {
    FreeLabel(v->optionLabels[i]);
    DeleteSprite(v->optionSprites[i]);
  }
  // Tests the method the list was built for, so shownMethod must still hold the old value when
  // this is called. The sprites go before the resources they draw from.
  if (v->shownMethod == (s32)SEARCH_METHOD_FORM && v->silhouetteResources[0]) {
    for (Sprite *&s : v->silhouettes) DeleteSprite(s);
    VoskzuvGraphics_FreeSpriteResources(v->silhouetteResources, g->resources);
  }
}

void BuildOptions(VoskzuvGraphicData *g, SearchSubDisplay *v, u32 heapId) {
  const s32 list = SearchSub_OptionList(v->shownMethod, v->shownPage);
  const u32 n = SearchSub_OptionCount(list);
  for (u32 i = 0; i < n; i++) {
    const Spot s = OptionSpot(list, i);
    v->optionSprites[i] = VoskzuvGraphics_AddTouchSprite(g, kButtonIds, s.x, s.y, s.anim, BUTTON_PRIORITY, heapId);
    if (v->optionSprites[i]) Sprite_SetExplicitPriority(v->optionSprites[i], 0);
  }
  // This is a second pass, since a label needs its sprite as anchor; an option whose sprite could
  // not be made goes without one.
  for (u32 i = 0; i < n; i++)
    if (const u32 entry = OptionLabel(list, i); entry && v->optionSprites[i])
      v->optionLabels[i] = Label(g, v->optionSprites[i], 10, entry, LABEL_OPTION_LINE, heapId);
  if (list == SEARCH_LIST_FORM) {
    VoskzuvGraphics_LoadSpriteResources(v->silhouetteResources, g->resources, VoskzuvGraphics_GetVARC(g),
                                        kSilhouetteMembers, kSilhouetteIds, 0, G2D_VRAM_TYPE_2DSUB, heapId);
    for (u32 i = 0; i < n; i++) {
      const Spot s = OptionSpot(list, i);
      // The table has 14 entries for 15 options; the last option takes animation 0 and is then
      // hidden.
      const u32 anim = i < SEARCH_FORMS - 1 ? kSilhouetteAnims[i] : 0;
      v->silhouettes[i] = VoskzuvGraphics_AddTouchSprite(g, kSilhouetteIds, s.x, s.y, anim, SILHOUETTE_PRIORITY, heapId);
      if (!v->silhouettes[i]) continue;
      Sprite_SetExplicitPriority(v->silhouettes[i], 0);
      // The option for any form has no silhouette.
      if (i == SEARCH_FORMS - 1) Sprite_SetDrawFlag(v->silhouettes[i], 0);
    }
  }
  for (u32 i = 0; i < n; i++) {
    // Arrows stay opaque, so they do not fade with the list and change when it is rebuilt.
    if (IsArrow(list, i)) continue;
    SemiTransparent(v->optionSprites[i], v->optionLabels[i]);
    if (v->silhouettes[i]) Sprite_SetExplicitOAMMode(v->silhouettes[i], GX_OAM_MODE_XLU);
  }
}

void Load(VoskzuvGraphicData *g, SearchSubDisplay *v, const SearchSubControls *k, u32 heapId) {
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BACK, 0, 0, TRUE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BACK);
  // Has to come before the sprites, the labels and BuildOptions, which refer to these resources by
  // id.
  VoskzuvGraphics_LoadSpriteResources(v->buttonResources, g->resources, VoskzuvGraphics_GetVARC(g), kButtonMembers,
                                      kButtonIds, BUTTON_PALETTE_LINES, G2D_VRAM_TYPE_2DSUB, heapId);
  for (u32 i = 0; i < SEARCH_SUB_MAIN; i++) {
    const Spot &s = kMainSpots[i];
    v->mainSprites[i] = VoskzuvGraphics_AddTouchSprite(g, kButtonIds, s.x, s.y, s.anim, BUTTON_PRIORITY, heapId);
    if (!v->mainSprites[i]) continue;
    Sprite_SetExplicitPriority(v->mainSprites[i], 0);
    if (kMainLabels[i])
      v->mainLabels[i] = Label(g, v->mainSprites[i], 8, kMainLabels[i],
                               (u32)(i == SEARCH_SUB_START ? LABEL_START_LINE : LABEL_MAIN_LINE), heapId);
  }
  // Remembers what is being built, for the comparison in the update step. Without controls it
  // falls back to method 0, page 0.
  v->shownMethod = k ? k->shownMethod : 0;
  v->shownPage = k ? k->builtPage : 0;
  BuildOptions(g, v, heapId);
}

// The posted command starts the next frame; the fade blends the list
// against the background in two steps.
void RunFade(SearchSubGraphics *parts, SearchSubDisplay *v) {
  // Takes the command and clears it so that it cannot start twice. A fade uses one update to
  // accept the command, one to set the blend, and then its steps; a command posted meanwhile waits
  // until this one has ended.
  if (v->runningCommand == SEARCH_FADE_NONE) {
    if (parts->fadeCommand <= SEARCH_FADE_NONE) return;
    v->runningCommand = parts->fadeCommand;
    v->fadeStep = 0;
    v->done = parts->done;
    if (v->done) *v->done = 0;
    parts->fadeCommand = SEARCH_FADE_NONE;
    return;
  }
  if (v->fadeStep == 0) {
    const BOOL in = v->runningCommand == SEARCH_FADE_IN;
    VoskzuvGraphics_InitTransformation(&v->fade, in ? 0 : (s32)BLEND_FULL, in ? (s32)BLEND_FULL : 0, 0, 0, FADE_STEPS);
    // The two weights add up to 16: at 16 and 0 the list is solid, at 4 and 12 it is mostly
    // background, at 0 and 16 it is gone.
    G2S_SetBlendAlpha(0, PLANE_BG2, (u32)v->fade.currentA, (u32)(BLEND_FULL - v->fade.currentA));
    v->fadeStep = 1;
    return;
  }
  const BOOL complete = VoskzuvGraphics_TakeTransformStep(&v->fade);
  G2S_ChangeBlendAlpha((u32)v->fade.currentA, (u32)(BLEND_FULL - v->fade.currentA));
  if (!complete) return;
  // Blending is switched off after a fade in alone. After a fade out it stays at weight 0, which
  // keeps the old list and then the rebuilt one invisible until the next fade in.
  if (v->runningCommand == SEARCH_FADE_IN) G2S_BlendNone();
  // This is the controls' own flag; it lets them go on to the swap or back towards input.
  if (v->done) *v->done = 1;
  v->runningCommand = SEARCH_FADE_NONE;
  v->fadeStep = 0;
}

void KeyCursor(VoskzuvGraphicData *g, const SearchSubData *d, const SearchSubControls *k) {
  if (VoskzuvSort_KeyInputState(d->sortData) == 0 || !k || !k->panel) {
    VoskzuvGraphics_SetDrawCursor(&g->cursor, 0);
    return;
  }
  // A cursor that reappears is first placed on the current button, because a touch may have moved
  // the panel while it was hidden.
  if (!VoskzuvGraphics_GetDrawCursor(&g->cursor)) {
    VoskzuvGraphics_SetDrawCursor(&g->cursor, 1);
    VoskzuvGraphics_GoToCurrentButton(k->panel, g);
  }
  VoskzuvGraphics_CurrentButtonTransformation(k->panel, g);
}

void AnimateButtons(VoskzuvGraphicData *g, SearchSubDisplay *v, const SearchSubControls *k) {
  const u32 base = (u32)PaletteBase(g);
  for (u32 i = 0; i < SEARCH_SUB_MAIN; i++) {
    if (!v->mainSprites[i]) continue;
    VoskzuvMain_AnimateButton(v->mainSprites[i], (u32)k->mainStates[i]);
    if (v->mainLabels[i] && v->mainLabels[i]->fontOAM)
      VoskzuvMain_UpdateButtonText(v->mainSprites[i], v->mainLabels[i]->fontOAM, LABEL_Y,
                                   base + (u32)(i == SEARCH_SUB_START ? LABEL_START_LINE : LABEL_MAIN_LINE),
                                   base + LABEL_PRESSED_LINE);
  }
  // Runs over the whole array; slots beyond the current list hold null sprites and are skipped. A
  // silhouette gets its button's state so that both animate alike.
  for (u32 i = 0; i < SEARCH_SUB_OPTIONS; i++) {
    const u32 state = (u32)k->optionStates[i];
    if (v->optionSprites[i]) {
      VoskzuvMain_AnimateButton(v->optionSprites[i], state);
      if (v->optionLabels[i] && v->optionLabels[i]->fontOAM)
        VoskzuvMain_UpdateButtonText(v->optionSprites[i], v->optionLabels[i]->fontOAM, LABEL_Y,
                                     base + LABEL_OPTION_LINE, base + LABEL_OPTION_PRESSED_LINE);
    }
    if (v->silhouettes[i]) VoskzuvMain_AnimateButton(v->silhouettes[i], state);
  }
}

void StartFade(s32 steps, s16 target, s16 from) {
  BrightnessController_StartTransition((u32)steps, target, from, PLANES_ALL, BRIGHTNESS_SUB_SCREEN);
}

}  // namespace

namespace {

// Carries the step's arguments through a void pointer, because the lambdas capture nothing so that
// they can be passed as plain functions. It lives on the stack of the step, so it must not be kept
// after the call.
struct SubCtx {
  VoskzuvGraphicData *g;
  const SearchSubData *d;
  const SearchSubControls *k;
  VoskzuvGraphicsMan *man;
};

}  // namespace

int SearchSubGraphicsEnter(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  SubCtx c = {((SearchSubGraphics *)graphics)->graphics, (const SearchSubData *)data,
              (const SearchSubControls *)dataMan->work, man};
  const auto build = [](void *p) {
    const SubCtx *c = (const SubCtx *)p;
    Load(c->g, (SearchSubDisplay *)c->man->work, c->k, (u32)c->man->heapId);
    if (c->k && c->k->panel) VoskzuvGraphics_GoToCurrentButton(c->k->panel, c->g);
    VoskzuvGraphics_SetDrawCursor(&c->g->cursor, VoskzuvSort_KeyInputState(c->d->sortData) != 0 ? 1 : 0);
  };
  return VoskzuvSearch_EnterStep(man, sizeof(SearchSubDisplay), BRIGHTNESS_SUB_SCREEN, build, &c);
}

int SearchSubGraphicsUpdate(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  SearchSubGraphics *parts = (SearchSubGraphics *)graphics;
  VoskzuvGraphicData *g = parts->graphics;
  const SearchSubData *d = (const SearchSubData *)data;
  const SearchSubControls *k = (const SearchSubControls *)dataMan->work;
  SearchSubDisplay *v = (SearchSubDisplay *)man->work;
  if (!v || !k) return 0;
  const u32 state = VoskzuvSearch_GetScreenState(d->searchScreen);
  if (state != SEARCH_SCREEN_SELECTING) {
    // The fade starts when the sequence timer reads 4 and is given 4 steps: closing goes from 0 to
    // -16, reopening from -16 to 0.
    if (VoskzuvSearch_GetScreenTimer(d->searchScreen) == SEQUENCE_STEPS) {
      if (state == SEARCH_SCREEN_CLOSING) StartFade(SEQUENCE_STEPS, DARK, 0);
      else if (state == SEARCH_SCREEN_REOPENING) StartFade(SEQUENCE_STEPS, 0, DARK);
    }
  } else {
    RunFade(parts, v);
    // When the controls have swapped the list, the finished fade out still hides it, so the
    // sprites are exchanged unseen. RunFade above merely accepts the fade in on its first update
    // and leaves the blend alone, which gives this rebuild its time.
    if (k->shownMethod != v->shownMethod || k->builtPage != v->shownPage) {
      // Frees by the old method, so the copies are updated after it and before BuildOptions reads
      // them.
      FreeOptions(g, v);
      v->shownMethod = k->shownMethod;
      v->shownPage = k->builtPage;
      BuildOptions(g, v, (u32)man->heapId);
    }
    KeyCursor(g, d, k);
  }
  // Runs outside the selecting state too, so the buttons go on animating while the screen darkens
  // or comes back.
  AnimateButtons(g, v, k);
  return 0;
}

int SearchSubGraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  SubCtx c = {((SearchSubGraphics *)graphics)->graphics, (const SearchSubData *)data,
              (const SearchSubControls *)dataMan->work, man};
  const auto clear = [](void *p) {
    const SubCtx *c = (const SubCtx *)p;
    // The display may be missing; the cursor is switched off either way.
    if (SearchSubDisplay *v = (SearchSubDisplay *)c->man->work) {
      for (u32 i = 0; i < SEARCH_SUB_MAIN; i++) {
        FreeLabel(v->mainLabels[i]);
        DeleteSprite(v->mainSprites[i]);
      }
      FreeOptions(c->g, v);
      // The buttons' resources go last, after the main sprites and after the silhouettes, which
      // borrow their palette.
      VoskzuvGraphics_FreeSpriteResources(v->buttonResources, c->g->resources);
    }
    VoskzuvGraphics_SetDrawCursor(&c->g->cursor, 0);
  };
  // A search that found something left the screen dark.
  const BOOL fade = VoskzuvSearch_GetFilteredState(c.d->searchScreen) != SEARCH_RUN;
  return VoskzuvSearch_LeaveStep(man, fade, BRIGHTNESS_SUB_SCREEN, clear, &c);
}

}  // namespace QZ_NS
