// The forms page of an open index entry: the seen variants of the species
// (its forms, or its seen genders), front and back in two frames with a
// caption and, with more than one, an arrow. Each change slides the next
// variant in from the left while the shown one slides out to the right;
// the variant after it is loaded off screen, ready for the next change.
#include <cstring>

#include "f/bg_config.h"
#include "f/font_oam.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/species_data.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/voskel_sprite.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry.h"
#include "f/voskzuv_forms.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MEMBER_CHARS = 33,
  MEMBER_MAP = 50,
  LAYER_BACK = 3,
  PALETTE_ID = 14022,
  FRAME_PRIORITY = 32,
  SOUND_SLIDE = 1675,
  PLANES_FIRST = 43,
  PLANES_SECOND = 8,
  GENDER_MALE_ONLY = 0,
  GENDER_FEMALE_ONLY = 254,
  GENDERLESS = 255,
  FEMALE = 1,
};

// SLIDE equals the gap between the two pairs of spots, so a pair that starts at position 0 ends
// exactly at position 2. ARROW_WAIT counts calls of GraphicsMain.
constexpr s32 DARK = -16, BLEND_FULL = 16, SLIDE = 256, SLIDE_STEPS = 16, ARROW_WAIT = 24, FRAME_DY = 8;

struct Spot {
  s32 x, y;
};
// Positions 0 and 1 hold the shown front and back. Positions 2 and 3 are the same places one slide
// further right, off screen: 76 + 256 = 332 and 180 + 256 = 436.
constexpr Spot kSpots[FORM_POSITIONS] = {{76, 88}, {180, 88}, {332, 88}, {436, 88}};
constexpr u32 kMembers[4] = {122, 22, 123, 121};
// Parallel to kMembers. The second id is the palette that Caption looks up again in
// g->resources[1], so the captions use the palette loaded with the frames.
constexpr u32 kIds[4] = {14122, PALETTE_ID, 14123, 14121};

// The nine species with forms, in category order from 4.
constexpr u16 kFormSpecies[9] = {422, 423, 412, 413, 201, 386, 492, 487, 479};

// Maps a position on screen to the slot that holds its sprites. Side 1 swaps the pairs: positions
// 0, 1, 2, 3 become slots 2, 3, 0, 1. Flipping the side thus exchanges the shown and waiting pairs
// without reloading either.
u32 Slot(s32 side, u32 position) { return side == 0 ? position : position < 2 ? position + 2 : position - 2; }

// Categories from 4 up count the forms seen. Category 0 has both genders to show, and categories 1
// to 3 have a single variant.
s32 FormCount(const VoskzuvSortData *sort, u32 species, s32 category) {
  if (category >= 4) return (s32)VoskzuvSort_NumFormsSeen(sort, species);
  return category == 0 ? 2 : 1;
}

// Going past the end restarts at 0 and is not a modulo: with 3 variants, index 2 and step 1 give
// 0. With a single variant a step of 1 gives 0 again, so nothing changes.
s32 NextIndex(const FormMainData *d, s32 index, s32 step) { return index + step < d->formCount ? index + step : 0; }

// Picks the caption's entry in VOSKZUV_MESSAGE_BANK. Most form categories add the form number to a
// base, so form 1 in category 4 gives 16. Categories 4 and 5 share a base, as do 6 and 7, while
// category 8 has one caption for all its forms.
u32 CaptionEntry(const FormMainData *d, u32 species, s32 index) {
  const u32 form = VoskzuvSort_Form(d->sortData, species, index);
  switch (d->category) {
    case 0:
      return VoskzuvSort_Gender(d->sortData, species, index) == FEMALE ? 14 : 13;
    case 1:
      return 13;
    case 2:
      return 14;
    case 3:
      return 21;
    case 4:
    case 5:
      return 15 + form;
    case 6:
    case 7:
      return 17 + form;
    case 8:
      return 20;
    case 9:
      return 111 + form;
    case 10:
      return 115 + form;
    case 11:
      return 117 + form;
    default:
      return 119 + form;
  }
}

// The front of variant `index` into the slot of `position`, its back into
// the next one's.
void LoadPair(VoskzuvGraphicData *g, const FormMainData *d, s32 side, s32 index, u32 position) {
  const VoskzuvSortData *sort = d->sortData;
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(sort);
  for (u32 p = position; p < position + 2; p++) {
    const u32 facing = p % 2 == 0 ? 2 : 0, slot = Slot(side, p);
    const s32 x = kSpots[p].x, y = kSpots[p].y;
    // The nine form species' own loaders, in category order from 4.
    using Loader = s32 (*)(VoskzuvGraphicData *, const VoskzuvSortData *, u32, s32, s32, s32, u32);
    const Loader loaders[9] = {
        VoskzuvMain_DisplayZhotousSprite,    VoskzuvMain_DisplayThukofluSprite,   VoskzuvMain_DisplayFozoSprite,
        VoskzuvMain_DisplayGeivasnornSprite, VoskzuvMain_DisplayMufirkSprite,     VoskzuvMain_DisplayFlybrouSprite,
        VoskzuvMain_DisplayVabaeloSprite,    VoskzuvMain_DisplayRikrukouthSprite, VoskzuvMain_DisplayFomaendSprite};
    // The table starts at category 4 and must keep the order of kFormSpecies: species 201 is entry
    // 4 there, gets category 8 and so uses loaders[4].
    const s32 found = d->category >= 4 && d->category <= 12
                          ? loaders[d->category - 4](g, sort, facing, x, y, index, slot)
                          : VoskzuvMain_DisplaySpeciesSprite(g, sort, species, facing, x, y, index, slot);
    if (found == -1) ErrorHandling_AssertFail();
  }
}

// Returns null without a window or an anchor, so users of the captions test for null. The window
// is needed just until the text data is made from it, and is freed here.
VoskzuvTextData *Caption(VoskzuvGraphicData *g, const FormMainData *d, Sprite *anchor, s32 index, u32 heapId) {
  Window *window = VoskzuvTextManager_NewWindow(g->textManager, 16, 2);
  if (!window || !anchor) return nullptr;
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(d->sortData);
  VoskzuvTextManager_DisplayMessageTopRight(g->textManager, window, VOSKZUV_MESSAGE_BANK,
                                            CaptionEntry(d, species, index));
  SpriteResource *palette = SpriteResourceCollection_Find(g->resources[1], PALETTE_ID);
  VoskzuvTextSetup setup = {};
  // The offsets are relative to the anchor frame. Slide relies on this tie: it moves the frames
  // and then merely asks the captions to update.
  setup.textManager = g->textManager, setup.window = window, setup.anchor = anchor;
  setup.paletteProxy = palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr;
  setup.x = -12, setup.y = 40, setup.bgPriority = 3;
  setup.screen = VOSKZUV_SCREEN_UPPER, setup.heapId = (s32)heapId;
  VoskzuvTextData *caption = VoskzuvTextManager_NextTextData(&setup);
  VoskzuvTextManager_FreeWindow(window);
  return caption;
}

// The caption of the pair standing at position 0 or 2.
VoskzuvTextData *&CaptionAt(FormMainDisplay *v, u32 position) { return v->captions[(position / 2) ^ (u32)v->side]; }

// Switches the frames, arrow and captions together, so that they blend as one. The creatures are
// not covered here; FadeCreatures handles them.
void SetMode(FormMainDisplay *v, u32 mode) {
  for (Sprite *f : v->frames)
    if (f) Sprite_SetExplicitOAMMode(f, mode);
  if (v->arrow) Sprite_SetExplicitOAMMode(v->arrow, mode);
  for (VoskzuvTextData *c : v->captions)
    if (c && c->fontOAM) FontOAM_SetExplicitOAMMode(c->fontOAM, mode);
}

// Gives the creatures the negated screen blend value as both start and target of their fade, so
// they take that level at once. It has to run again after each blend step to keep them in line
// with the rest.
void FadeCreatures(VoskzuvGraphicData *g) {
  const s8 level = (s8)-VoskzuvGraphics_BlendScreen(&g->mainBlend);
  for (u32 slot = 0; slot < FORM_POSITIONS; slot++)
    if (VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(g, slot)) VoskelSprite_StartFade(s, level, level, 0, 0);
}

// Leaving is recorded even when no blend is started, because BlendDone needs it to choose how to
// finish. Without a page switch the shared mainBlend is left as it stands. Entering runs from -16
// to 0, leaving from 0 to -16.
void StartBlend(VoskzuvGraphicData *g, const FormMainData *d, FormMainDisplay *v, BOOL entering) {
  SetMode(v, GX_OAM_MODE_XLU);
  v->leaving = !entering;
  if (!EntryMain_IsPageSwitch(d->entryScreen)) return;
  VoskzuvGraphics_InitBlendTransition(&g->mainBlend, 1, entering ? DARK : 0, entering ? 0 : DARK,
                                      entering ? 0 : BLEND_FULL, entering ? BLEND_FULL : 0, PLANES_FIRST, PLANES_SECOND,
                                      0);
  FadeCreatures(g);
}

BOOL BlendDone(VoskzuvGraphicData *g, const FormMainData *d, FormMainDisplay *v) {
  // The blend is advanced here just for a page switch, when StartBlend set it up. Otherwise it is
  // merely polled, so that this page does not step a blend it did not start.
  const BOOL done = EntryMain_IsPageSwitch(d->entryScreen) ? VoskzuvGraphics_TakeBlendTransitionStep(&g->mainBlend)
                                                           : VoskzuvGraphics_BlendTransitionComplete(&g->mainBlend);
  // Comes before the test of done, so the creatures also get the level of the last step.
  FadeCreatures(g);
  if (!done) return FALSE;
  if (!v->leaving) {
    SetMode(v, GX_OAM_MODE_NORMAL);
  } else {
    // Unload does not release the creature sprites, so they are switched here, with 0 in place of
    // the 1 that Load passes.
    for (u32 slot = 0; slot < FORM_POSITIONS; slot++) VoskzuvGraphics_SetVoskelSpriteHide(g, 0, slot);
  }
  return TRUE;
}

// Fills both pairs, so the first change can slide at once. With one variant, both pairs hold index
// 0 and the arrow stays undrawn.
void Load(VoskzuvGraphicData *g, const FormMainData *d, FormMainDisplay *v, u32 heapId) {
  LoadPair(g, d, v->side, v->shownIndex, 0);
  LoadPair(g, d, v->side, NextIndex(d, v->shownIndex, 1), 2);
  for (u32 slot = 0; slot < FORM_POSITIONS; slot++) VoskzuvGraphics_SetVoskelSpriteHide(g, 1, slot);
  VoskzuvGraphics_LoadSpriteResources(v->resources, g->resources, VoskzuvGraphics_GetVARC(g), kMembers, kIds, 1,
                                      G2D_VRAM_TYPE_2DMAIN, heapId);
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BACK, 0, 0, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BACK);
  // Frames are stored by position here but looked up by slot later. The two agree because the page
  // starts on side 0.
  for (u32 p = 0; p < FORM_POSITIONS; p++)
    v->frames[p] = VoskzuvGraphics_AddMainSprite(g, kIds, kSpots[p].x, kSpots[p].y + FRAME_DY, p % 2 ? 2 : 0,
                                                 FRAME_PRIORITY, heapId);
  v->arrow = VoskzuvGraphics_AddMainSprite(g, kIds, 248, 96, 1, 0, heapId);
  if (v->arrow) Sprite_SetExplicitPriority(v->arrow, 0), Sprite_SetDrawFlag(v->arrow, d->formCount > 1);
  // The frames must exist by now, as they anchor the captions. Caption 0 goes with slots 0 and 1,
  // caption 1 with slots 2 and 3, which is the pairing CaptionAt computes.
  v->captions[0] = Caption(g, d, v->frames[0], v->shownIndex, heapId);
  v->captions[1] = Caption(g, d, v->frames[2], NextIndex(d, v->shownIndex, 1), heapId);
}

// Captions go before the frames that anchor them, and the shared resources last, once the sprites
// using them are deleted. Cleared pointers keep a second pass from freeing anything twice.
void Unload(VoskzuvGraphicData *g, FormMainDisplay *v) {
  for (VoskzuvTextData *&c : v->captions)
    if (c) VoskzuvTextManager_FreeTextData(c), c = nullptr;
  for (Sprite *&f : v->frames)
    if (f) Sprite_Delete(f), f = nullptr;
  if (v->arrow) Sprite_Delete(v->arrow), v->arrow = nullptr;
  VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
}

// Expects the side to be flipped already. Position 0 then means the incoming pair, which runs from
// 76 - 256 = -180 to 76, and position 2 the outgoing one, which runs from 76 to 332.
void StartSlide(VoskzuvGraphicData *g, FormMainDisplay *v) {
  for (u32 p = 0; p < FORM_POSITIONS; p++) {
    VoskzuvGraphics_InitTransformation(&v->slides[p], kSpots[p].x - SLIDE, kSpots[p].x, kSpots[p].y, kSpots[p].y,
                                       SLIDE_STEPS);
    const VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(g, Slot(v->side, p));
    // A creature need not stand exactly at its spot's height. One at y 92 on a spot at 88 gives an
    // offset of 4, which Slide adds back so that the creature does not jump when moved.
    v->creatureOffset[p] = s ? VoskelSprite_GetAttribute(s, VOSKEL_SPRITE_ATTR_Y) - kSpots[p].y : 0;
  }
}

BOOL Slide(VoskzuvGraphicData *g, FormMainDisplay *v) {
  BOOL done = TRUE;
  for (u32 p = 0; p < FORM_POSITIONS; p++) {
    VoskzuvTransformation *t = &v->slides[p];
    // The step is taken before done is tested. With the operands swapped, the first unfinished
    // position would keep the later ones from moving.
    done = VoskzuvGraphics_TakeTransformStep(t) && done;
    const u32 slot = Slot(v->side, p);
    VoskelGraphics_SetSpriteCenterXY(g, t->currentA, t->currentB + v->creatureOffset[p], slot);
    if (Sprite *f = v->frames[slot]) {
      // Sprite positions are fixed point with 12 fraction bits, so x 76 becomes 311296.
      const VEC_Vec at = {t->currentA * 4096, (t->currentB + FRAME_DY) * 4096, 0};
      Sprite_SetPosition(f, &at);
    }
  }
  // Follows the loop because the captions take their place from frames that have just moved.
  for (VoskzuvTextData *c : v->captions)
    if (c && c->fontOAM) FontOAM_UpdatePosition(c->fontOAM);
  return done;
}

int DataInit(VoskzuvDataMan *, void *data) {
  FormMainData *d = (FormMainData *)data;
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(d->sortData);
  // The category has to be known first, since FormCount chooses its way of counting by it.
  d->category = FormMain_Category(d->sortData, species);
  d->formCount = FormCount(d->sortData, species, d->category);
  d->formIndex = 0;
  return 1;
}

int DataMain(VoskzuvDataMan *man, void *) { return man->exit ? 1 : 0; }
int DataExit(VoskzuvDataMan *, void *) { return 1; }

// Runs one stage per call, chosen by man->state: allocate, load and start the blend, wait for the
// blend, finish. Returning 0 asks for another call; a failed allocation leaves the state alone and
// is tried again.
int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  FormMainGraphics *parts = (FormMainGraphics *)graphics;
  VoskzuvGraphicData *g = parts->graphics;
  const FormMainData *d = (const FormMainData *)data;
  FormMainDisplay *v = (FormMainDisplay *)man->work;
  const s32 step = man->state;
  if (step == 0) {
    if (!(v = (FormMainDisplay *)VoskzuvGraphicsMan_AllocWork(man, sizeof *v))) return 0;
    v->category = d->category;
    parts->busy = parts->nextReady = 0;
  }
  if (step == 1) Load(g, d, v, (u32)man->heapId), StartBlend(g, d, v, TRUE);
  if (step == 2 && !BlendDone(g, d, v)) return 0;
  if (step >= 3) {
    G2_BlendNone();
    return 1;
  }
  man->state++;
  return 0;
}

// Three steps: 0 waits for FormMain_NextForm to change formIndex, 1 slides, 2 reloads the pair
// that went off screen. The reload gets a call of its own after the slide's last step.
int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  FormMainGraphics *parts = (FormMainGraphics *)graphics;
  VoskzuvGraphicData *g = parts->graphics;
  const FormMainData *d = (const FormMainData *)data;
  FormMainDisplay *v = (FormMainDisplay *)man->work;
  if (!v) return 0;
  if (v->step == 0 && d->formIndex != v->shownIndex) {
    v->shownIndex = d->formIndex;
    // Must come before StartSlide, which finds the creatures through the new side. The pair
    // waiting at positions 2 and 3 becomes the shown one.
    v->side ^= 1;
    StartSlide(g, v);
    if (v->arrow) Sprite_SetDrawFlag(v->arrow, 0);
    // Each slide restarts the wait, so slides in quick succession keep the arrow hidden. The count
    // drops in this same call, from 24 to 23, and the arrow returns on the 24th call.
    v->arrowCountdown = ARROW_WAIT, v->arrowCounting = 1;
    // Makes FormMain_NextForm refuse changes until the next variant is loaded, so formIndex cannot
    // run ahead of the prepared pair.
    parts->busy = 1;
    Sound_PlayEffect(SOUND_SLIDE);
    v->step = 1;
  } else if (v->step == 1) {
    if (Slide(g, v)) parts->nextReady = 1, v->step = 2;
  } else if (v->step == 2 && parts->nextReady) {
    // The pair now off screen takes the variant after the shown one.
    const s32 next = NextIndex(d, v->shownIndex, 1);
    // A reference, so the new caption replaces the freed one in the same entry. On side 1 that is
    // caption 0, anchored to frame 0.
    VoskzuvTextData *&caption = CaptionAt(v, 2);
    if (caption) VoskzuvTextManager_FreeTextData(caption);
    caption = Caption(g, d, v->frames[Slot(v->side, 2)], next, (u32)man->heapId);
    LoadPair(g, d, v->side, next, 2);
    VoskzuvGraphics_SetVoskelSpriteHide(g, 1, Slot(v->side, 2));
    VoskzuvGraphics_SetVoskelSpriteHide(g, 1, Slot(v->side, 3));
    parts->nextReady = parts->busy = 0;
    v->step = 0;
  }
  if (v->arrowCounting && --v->arrowCountdown <= 0) {
    if (v->arrow) Sprite_SetDrawFlag(v->arrow, 1);
    v->arrowCounting = 0;
  }
  return 0;
}

// Mirrors GraphicsInit: start the blend, wait for it, unload, free the work. The state must be
// back at 0 on the first call, as GraphicsInit ends with it at 3.
int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((FormMainGraphics *)graphics)->graphics;
  const FormMainData *d = (const FormMainData *)data;
  FormMainDisplay *v = (FormMainDisplay *)man->work;
  const s32 step = man->state;
  if (!v || step > 3) return 1;
  if (step == 0) StartBlend(g, d, v, FALSE);
  if (step == 1 && !BlendDone(g, d, v)) return 0;
  if (step == 2) Unload(g, v);
  if (step == 3) VoskzuvGraphicsMan_FreeWork(man);
  man->state++;
  return 0;
}

}  // namespace

// Form species are matched first, whatever their gender ratio. Categories 1 and 2 cover
// single-gender species and also species with both genders of which just one has been seen;
// category 0 needs both seen.
s32 FormMain_Category(const VoskzuvSortData *sort, u32 species) {
  for (u32 i = 0; i < 9; i++)
    if (kFormSpecies[i] == species) return 4 + (s32)i;
  const u32 ratio = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_GENDER_RATIO);
  if (ratio == GENDERLESS) return 3;
  if (ratio == GENDER_MALE_ONLY) return 1;
  if (ratio == GENDER_FEMALE_ONLY) return 2;
  if (VoskzuvSort_NumGendersVisible(sort, species) >= 2) return 0;
  return VoskzuvSort_Gender(sort, species, 0) == FEMALE ? 2 : 1;
}

// Changes the index alone; GraphicsMain notices and starts the slide. Returns 1 if the index
// changed, and 0 while busy or with one variant. The waiting pair was loaded for a step of 1, so
// another step would slide in a variant that does not match formIndex.
s32 FormMain_NextForm(VoskzuvScreen *screen, s32 step) {
  const FormMainGraphics *parts = (const FormMainGraphics *)screen->graphics;
  FormMainData *d = (FormMainData *)screen->data;
  if (!parts || !d || parts->busy == 1) return 0;
  const s32 next = NextIndex(d, d->formIndex, step);
  const s32 changed = next != d->formIndex;
  d->formIndex = next;
  return changed;
}

void FormMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc steps[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc drawing[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(FormMainData), sizeof(FormMainGraphics), 0, steps, drawing)) return;
  FormMainData *d = (FormMainData *)screen->data;
  d->request = VoskzuvMain_GetUpperPageRequest(app);
  d->sortData = VoskzuvMain_GetSortData(app);
  d->entryScreen = VoskzuvMain_GetUpperScreen(app, 5);
  ((FormMainGraphics *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
}

void FormMain_Free(VoskzuvScreen *screen) {
  if (!screen->data || !screen->graphics) ErrorHandling_AssertFail();
  VoskzuvScreen_Free(screen);
}

}  // namespace QZ_NS
