// The description page of an open creature index entry, upper screen: the
// species' label, creature, category, height, weight and entry text, and
// for a caught species its footprint and type icons; it plays the cry when
// the entry opens and fades or slides in and out as the entry asks. Its
// foreign-language variant shows a caught species' texts in a language it
// was met in, in the same frame.
#include "f/voskzuv_info.h"

#include <cstring>
#include <initializer_list>

#include "gx/gx_g2.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/species_data.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "f/voskzuv.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// The blend planes come in pairs, a first and a second set. StartTransition picks the fade pair
// for INFO_FADE and the slide pair for the other modes.
enum : u32 {
  MESSAGE_ARCHIVE = 26,
  MSG_HEIGHT = 9,
  MSG_WEIGHT = 10,
  OWN_LANGUAGE = 2,
  TEXT_COLOURS = 0x20100,
  CATEGORY_FONT = FONT_SUBSCREEN,
  CATEGORY_COLOURS = 0x030201,
  CATEGORY_WINDOW_W = 18,
  CATEGORY_WINDOW_H = 2,
  CATEGORY_ANIM = 17,
  TYPE_CHARS = 90,
  TYPE_PALETTE = 13,
  TYPE_CELLS = 88,
  TYPE_ANIMS = 89,
  TYPE_ID = 4000,
  TYPE_PALETTE_LINES = 5,
  FOOTPRINT_ID = 4000,
  SPRITE_PRIORITY = 32,
  LAYER_TEXT = 1,
  LAYER_BACK = 3,
  MEMBER_CHARS = 33,
  CRY_TYPE = 14,
  CRY_VOLUME = 127,
  ANIM_TYPES = 18,
  // Blend planes of the three modes.
  PLANES_SLIDE_FIRST = 42,
  PLANES_SLIDE_SECOND = 47,
  PLANES_FADE_FIRST = 43,
  PLANES_FADE_SECOND = 8,
};

// FX32_ONE is one pixel in 20.12 fixed point. BuildFrame scales the label's start by it, while the
// moves in StartTransition work with the plain pixel numbers, so the two kinds must not be mixed.
// LABEL_LIST_X and LABEL_LIST_Y are where the label ends when the page slides and fades away.
constexpr s32 FX32_ONE = 4096, DARK = -16, BLEND_FULL = 16, WIDE_TEXT = 240;
constexpr s32 CREATURE_X = 48, CREATURE_Y = 72, LABEL_X = 172, LABEL_Y = 32, LABEL_LIST_X = 170, LABEL_LIST_Y = 82;
// Indexed by type number, giving the icon's animation in the type sheet. Types 7 and 9 share
// animation 7. Animation 17 is absent here because the category box uses it from the same sheet.
constexpr u8 kTypeAnims[ANIM_TYPES] = {0, 6, 14, 10, 8, 5, 11, 7, 9, 7, 1, 3, 2, 4, 15, 13, 16, 12};

struct Placed {
  u32 member;
  u8 x, y;
};
constexpr Placed kBackMaps[] = {{50, 0, 0}, {51, 0, 3}, {52, 12, 8}, {54, 0, 16}};

// A null text is skipped, so a message that failed to load leaves its place blank. The string
// stays the caller's to free.
void Print(Window *window, u32 font, const String *text, u32 x, u32 y, u32 colours) {
  if (text) Text_AddPrinterWithParamsAndColor(window, font, text, x, y, TEXT_SPEED_INSTANT, colours, nullptr);
}

// The instant text speed finishes the drawing within the call, which is why the string can be
// freed straight after it.
void PrintEntry(Window *window, u32 bank, u32 entry, u32 x, u32 y, u32 colours, u32 heapId) {
  String *text = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, bank, entry, heapId);
  Print(window, FONT_SYSTEM, text, x, y, colours);
  if (text) String_Free(text);
}

Sprite *NewSprite(VoskzuvGraphicData *g, const u32 *ids, s32 x, s32 y, u32 anim, u32 heapId) {
  return VoskzuvGraphics_AddMainSprite(g, ids, x, y, anim, SPRITE_PRIORITY, heapId);
}

BOOL Caught(const InfoMainData *d) { return VoskzuvSort_CurrentCaughtStatus(d->sortData) == VOSKZUV_STATUS_CAUGHT; }

// Opens the footprint archive for this one load and closes it again; the loaded resources stay in
// footprintResources until FreePage gives them back. If the archive can't be opened the function
// returns before it makes a sprite, and the later steps test the footprint for null.
void AddFootprint(VoskzuvGraphicData *g, const InfoMainData *d, InfoMainGraphics *v, u32 heapId) {
  u32 species = (u32)VoskzuvSort_CurrentSpecies(d->sortData);
  // The dragon's other forms step with the plain footprint of species 11.
  if (species == RIKRUKOUTH && VoskzuvSort_DefaultForm(d->sortData, species) > 0) species = 11;
  VARC *archive = VARC_ctor(GetVoskzuvFootprintsVarcID(), heapId);
  if (!archive) return;
  // The tiles alone depend on the species. Palette, cells and animations are common to the
  // footprints, so a changed species number alters the first member and nothing else.
  const u32 members[4] = {GetSpeciesFootprintTiles(species), GetSharedFootprintPalette(), GetSharedFootprintCells(),
                          GetSharedFootprintAnims()};
  const u32 ids[4] = {FOOTPRINT_ID, FOOTPRINT_ID, FOOTPRINT_ID, FOOTPRINT_ID};
  VoskzuvGraphics_LoadSpriteResources(v->footprintResources, g->resources, archive, members, ids, 1,
                                      G2D_VRAM_TYPE_2DMAIN, heapId);
  VARC_dtor(archive);
  v->footprint = NewSprite(g, ids, 120, 88, 0, heapId);
}

// Reads the two types from values 6 and 7 of the form that the sort data holds as the default. The
// sheet behind `ids` must be loaded already, which BuildFrame does.
void AddTypeIcons(VoskzuvGraphicData *g, const InfoMainData *d, InfoMainGraphics *v, const u32 *ids, u32 heapId) {
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(d->sortData);
  const u32 form = VoskzuvSort_DefaultForm(d->sortData, species);
  const u32 first = VoskzuvGraphics_GetAnimIDfromType(SpeciesData_GetFormValue(species, form, 6));
  const u32 second = VoskzuvGraphics_GetAnimIDfromType(SpeciesData_GetFormValue(species, form, 7));
  v->typeIcons[0] = NewSprite(g, ids, 170, 72, first, heapId);
  // The animations are compared, not the types. A species with type 10 twice gets animation 1
  // twice and so a single icon at x 170; types 10 and 2 give animations 1 and 14 and a second icon
  // at x 220.
  if (second != first) v->typeIcons[1] = NewSprite(g, ids, 220, 72, second, heapId);
}

constexpr u32 kTypeMembers[4] = {TYPE_CHARS, TYPE_PALETTE, TYPE_CELLS, TYPE_ANIMS};
// Adding the member number gives the ids 4090, 4013, 4088 and 4089, which can't clash with each
// other or with the footprint's 4000 in the shared resource collections.
constexpr u32 kTypeIds[4] = {TYPE_ID + TYPE_CHARS, TYPE_ID + TYPE_PALETTE, TYPE_ID + TYPE_CELLS, TYPE_ID + TYPE_ANIMS};

// What both descriptions show: the label, the creature, the category box
// with the game's own category of `categorySpecies`, and the background.
template <size_t N>
void BuildFrame(VoskzuvGraphicData *g, const VoskzuvSortData *sort, u32 species, u32 categorySpecies,
                const Placed (&maps)[N], InfoMainGraphics *v, u32 heapId) {
  // The label, the creature and the blend belong to the shared graphics data, not to this page's
  // work. They can therefore outlive the page, and FreePage leaves them alone.
  VoskzuvMain_EntryNameNumber(g, sort, heapId, VoskzuvSort_CurrentStatusIndex(sort), LABEL_X * FX32_ONE,
                              LABEL_Y * FX32_ONE);
  VoskzuvGraphics_SetSpeciesLabelPriority(g, 0);
  VoskzuvMain_DisplayVoskelSprite(g, sort, species, 2, CREATURE_X, CREATURE_Y);
  VoskzuvGraphics_SetVoskelCharHide(g, 1);
  // The type sheet is loaded even for a species that isn't caught, since the category box is a
  // sprite from it too. This has to come before the NewSprite call that names the same ids.
  VoskzuvGraphics_LoadSpriteResources(v->typeResources, g->resources, VoskzuvGraphics_GetVARC(g), kTypeMembers,
                                      kTypeIds, TYPE_PALETTE_LINES, G2D_VRAM_TYPE_2DMAIN, heapId);
  v->categoryBox = NewSprite(g, kTypeIds, 192, 52, CATEGORY_ANIM, heapId);
  // The window is just a surface to draw the category on. The text data is made from it while it
  // exists, and it is freed here whether or not there was a box to hang the label on.
  if (Window *window = InfoMain_CreateCategoryWindow(g->textManager, categorySpecies, heapId)) {
    SpriteResource *palette = VoskzuvGraphics_GetSpeciesLabelSpriteResource(g, 1);
    const VoskzuvTextSetup setup = {g->textManager, window,
                                    palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr,
                                    v->categoryBox, -78, -8, 0, 0, VOSKZUV_SCREEN_UPPER, (s32)heapId};
    // The label is anchored to the box and offset from it by -78 and -8, so without a box no label
    // is made and categoryLabel isn't set here.
    if (v->categoryBox) v->categoryLabel = VoskzuvTextManager_NextTextData(&setup);
    VoskzuvTextManager_FreeWindow(window);
  }
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, heapId);
  // The pieces are laid down first and the layer's transfer is scheduled once after the loop,
  // rather than once per piece.
  for (const Placed &m : maps) VoskzuvGraphics_LoadTilemapAt(g, m.member, LAYER_BACK, m.x, m.y, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BACK);
}

// For a species that is seen but not caught, the texts are asked for with species 0 instead, so
// its height, weight, category and entry aren't given away. The label and the creature still use
// the real species.
void Build(VoskzuvGraphicData *g, const InfoMainData *d, InfoMainGraphics *v, u32 heapId) {
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(d->sortData);
  const BOOL caught = Caught(d);
  BuildFrame(g, d->sortData, species, caught ? species : 0, kBackMaps, v, heapId);
  InfoMain_RenderHeightWeightEntry(&g->window, caught ? species : 0, heapId, d->entryOffset, TEXT_COLOURS);
  // Footprint and type icons are for caught species; leaving here means their pointers aren't set
  // by this build, and the code that handles them checks for null.
  if (!caught) return;
  AddFootprint(g, d, v, heapId);
  AddTypeIcons(g, d, v, kTypeIds, heapId);
}

// Switches the page's own sprites and its category text between translucent and normal drawing, so
// they blend along with the backgrounds during a transition. The species label is switched
// separately, because it stays solid when the page slides and fades.
void PageSpritesMode(InfoMainGraphics *v, u32 mode) {
  for (Sprite *s : {v->footprint, v->typeIcons[0], v->typeIcons[1], v->categoryBox})
    if (s) Sprite_SetExplicitOAMMode(s, mode);
  if (v->categoryLabel && v->categoryLabel->fontOAM) FontOAM_SetExplicitOAMMode(v->categoryLabel->fontOAM, mode);
}

// The creature darkens with the screen.
void BlendCreature(VoskzuvGraphicData *g) {
  // The same level is passed as start and end, so each call sets the darkness at once instead of
  // beginning a fade of its own. The creature thus keeps pace with the screen's blend step by
  // step.
  if (VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(g, 0)) {
    const s8 level = (s8)-VoskzuvGraphics_BlendScreen(&g->mainBlend);
    VoskelSprite_StartFade(s, level, level, 0, 0);
  }
}

// `slideFadeBlendSteps`: the blend's steps when sliding and fading.
void StartTransition(VoskzuvGraphicData *g, const InfoMainData *d, InfoMainGraphics *v, BOOL leaving,
                     s32 slideFadeBlendSteps = 4) {
  // The mode is copied when the transition starts and StepTransition reads the copy. The touch
  // page may write a new mode into the shared data later without disturbing a transition that is
  // under way.
  v->mode = d->animationMode;
  v->leaving = leaving;
  PageSpritesMode(v, GX_OAM_MODE_XLU);
  // When sliding and fading, the label travels to its place in the list and remains in use there,
  // so it is kept out of the blend.
  if (v->mode != INFO_SLIDE_AND_FADE) VoskzuvGraphics_SetSpeciesLabelGXOamMode(g, GX_OAM_MODE_XLU);
  if (leaving && v->mode != INFO_FADE) {
    // Sliding and fading takes four steps, in which the label goes from y 32 to y 82. A plain
    // slide takes one. The creature's target must be set before leaving; a target of 48, 72 equals
    // the start and keeps it still.
    const s32 steps = v->mode == INFO_SLIDE_AND_FADE ? 4 : 1;
    VoskzuvGraphics_InitTransformation(&v->spriteMove, CREATURE_X, d->targetX, CREATURE_Y, d->targetY, steps);
    if (v->mode == INFO_SLIDE_AND_FADE)
      VoskzuvGraphics_InitTransformation(&v->labelMove, LABEL_X, LABEL_LIST_X, LABEL_Y, LABEL_LIST_Y, steps);
  }
  // Without a page switch no blend is started here. StepTransition then waits for mainBlend to be
  // complete without stepping it.
  if (!EntryMain_IsPageSwitch(d->entryScreen)) return;
  const BOOL fade = v->mode == INFO_FADE;
  // Arriving runs the brightness from -16 to 0 and the blend weight from 0 to 16; leaving runs
  // both the other way. Modes other than slide and fade do this in a single step.
  VoskzuvGraphics_InitBlendTransition(&g->mainBlend, v->mode == INFO_SLIDE_AND_FADE ? slideFadeBlendSteps : 1,
                                      leaving ? 0 : DARK,
                                      leaving ? DARK : 0, leaving ? BLEND_FULL : 0, leaving ? 0 : BLEND_FULL,
                                      fade ? (u32)PLANES_FADE_FIRST : (u32)PLANES_SLIDE_FIRST,
                                      fade ? (u32)PLANES_FADE_SECOND : (u32)PLANES_SLIDE_SECOND, 0);
}

// Called once per graphics step until it returns TRUE. Movement and blend advance side by side and
// may have different lengths, so the end waits for both, and the clean-up below runs once they are
// done.
BOOL StepTransition(VoskzuvGraphicData *g, const InfoMainData *d, InfoMainGraphics *v) {
  // Arriving pages and fades have nothing to move, so they count as moved from the start.
  BOOL moved = TRUE;
  if (v->leaving && v->mode != INFO_FADE) {
    moved = VoskzuvGraphics_TakeTransformStep(&v->spriteMove);
    VoskelGraphics_SetCharCenterXY(g, v->spriteMove.currentA, v->spriteMove.currentB);
    if (v->mode == INFO_SLIDE_AND_FADE) {
      // The label's step stands on the left of && on purpose. With the operands swapped, an
      // unfinished creature move would skip the call and the label would fall behind.
      moved = VoskzuvGraphics_TakeTransformStep(&v->labelMove) && moved;
      VoskzuvMain_SetSpeciesLabelPos(g, v->labelMove.currentA, v->labelMove.currentB);
    }
  }
  // The blend is stepped here just for a page switch; in the other case it is polled, so that it
  // isn't advanced twice when something else drives it.
  const BOOL blended = EntryMain_IsPageSwitch(d->entryScreen) ? VoskzuvGraphics_TakeBlendTransitionStep(&g->mainBlend)
                                                               : VoskzuvGraphics_BlendTransitionComplete(&g->mainBlend);
  if (v->mode == INFO_FADE) BlendCreature(g);
  if (!moved || !blended) return FALSE;
  // An arrived page goes back to normal drawing. The label was left solid when sliding and fading,
  // so it is reset under the same condition that StartTransition used.
  if (!v->leaving) {
    PageSpritesMode(v, GX_OAM_MODE_NORMAL);
    if (v->mode != INFO_SLIDE_AND_FADE) VoskzuvGraphics_SetSpeciesLabelGXOamMode(g, GX_OAM_MODE_NORMAL);
    return TRUE;
  }
  // After a slide and fade the creature and the label remain drawn where they were moved to, ready
  // for the next screen. The other modes go on to take the label off.
  if (v->mode == INFO_SLIDE_AND_FADE) return TRUE;
  // After a fade, the flag that BuildFrame set to 1 returns to 0 and the darkness is cleared.
  // Otherwise the sprite would keep the dark level of the last blend step. A plain slide skips
  // this and leaves the creature up.
  if (v->mode == INFO_FADE) {
    VoskzuvGraphics_SetVoskelCharHide(g, 0);
    if (VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(g, 0)) VoskelSprite_StartFade(s, 0, 0, 0, 0);
  }
  VoskzuvGraphics_SetVoskzuvSpeciesLabelDraw(g, 0);
  VoskzuvGraphics_SetSpeciesLabelGXOamMode(g, GX_OAM_MODE_NORMAL);
  return TRUE;
}

// Undoes the build. Sprites are deleted before the resources they draw from are released, and
// pointers are cleared as they go. The shared window isn't destroyed, just emptied and copied, so
// that the next page finds it blank.
void FreePage(VoskzuvGraphicData *g, InfoMainGraphics *v) {
  if (v->categoryLabel) VoskzuvTextManager_FreeTextData(v->categoryLabel);
  v->categoryLabel = nullptr;
  for (Sprite *&s : v->typeIcons)
    if (s) Sprite_Delete(s), s = nullptr;
  for (Sprite **s : {&v->categoryBox, &v->footprint})
    if (*s) Sprite_Delete(*s), *s = nullptr;
  Window_FillTilemap(&g->window, 0);
  Window_CopyToVRAM(&g->window);
  VoskzuvGraphics_FreeSpriteResources(v->footprintResources, g->resources);
  VoskzuvGraphics_FreeSpriteResources(v->typeResources, g->resources);
  Bg_ClearTilemap(g->bgConfig, LAYER_TEXT);
}

int DataInit(VoskzuvDataMan *, void *data) {
  VoskzuvSortData *sort = ((InfoMainData *)data)->sortData;
  // The index reopens at this species, in this numbering.
  VoskzuvSort_SetCurrentSpecies(sort, (u16)VoskzuvSort_CurrentSpecies(sort));
  VoskzuvSort_SetBootMode(sort, (u16)VoskzuvSort_IsNationalZuv(sort));
  return 1;
}

// Plays the cry at most once per opening: state 0 takes the request, clears the flag and moves to
// state 1. The touch page's Step sets playCry again for the next species, so a rebuild for a
// language change stays silent.
int DataMain(VoskzuvDataMan *man, void *data) {
  InfoMainData *d = (InfoMainData *)data;
  if (man->exit) return 1;
  if (!man->unchanged && man->state == 0) {
    if (d->playCry == 1)
      Sound_PlayVoskelCryEx(CRY_TYPE, (u16)VoskzuvSort_CurrentSpecies(d->sortData), 0, CRY_VOLUME, (u32)man->heapId, 0);
    d->playCry = 0;
    man->state = 1;
  }
  return 0;
}

int DataExit(VoskzuvDataMan *, void *) {
  Sound_StopVoskelCries(0);
  return 1;
}

// The page's graphics steps, either description's: built in, faded or slid
// in and out (`slideFadeBlendSteps` when sliding and fading), freed.
template <typename BuildFn>
int PageInit(VoskzuvGraphicsMan *man, VoskzuvGraphicData *g, const InfoMainData *d, s32 slideFadeBlendSteps,
             BuildFn build) {
  // In state 0 this pointer isn't valid yet and isn't used. The allocation happens in that call
  // and the build in a later one, which reads man->work afresh.
  InfoMainGraphics *v = (InfoMainGraphics *)man->work;
  switch (man->state) {
  case 0:
    // If the allocation fails the state doesn't advance, so it is tried again on the next call.
    if (VoskzuvGraphicsMan_AllocWork(man, sizeof(InfoMainGraphics))) man->state++;
    return 0;
  case 1:
    // The sprites must exist before StartTransition, which switches them to translucent drawing.
    // Building afterwards would leave them solid while the backgrounds blend.
    build(v);
    StartTransition(g, d, v, FALSE, slideFadeBlendSteps);
    man->state++;
    return 0;
  case 2:
    if (StepTransition(g, d, v)) man->state++;
    return 0;
  default:
    // Blending is switched off once the page has arrived, in a call of its own after the last
    // transition step.
    G2_BlendNone();
    return 1;
  }
}

int PageExit(VoskzuvGraphicsMan *man, VoskzuvGraphicData *g, const InfoMainData *d, s32 slideFadeBlendSteps) {
  InfoMainGraphics *v = (InfoMainGraphics *)man->work;
  // If the work was never allocated, nothing was built, and the exit is finished at once.
  if (!v) return 1;
  switch (man->state) {
  case 0:
    StartTransition(g, d, v, TRUE, slideFadeBlendSteps);
    man->state++;
    return 0;
  case 1:
    if (StepTransition(g, d, v)) man->state++;
    return 0;
  case 2:
    // Freeing the page and freeing the work are separate states. The work holds the sprite and
    // resource pointers, so it has to go last.
    FreePage(g, v);
    man->state++;
    return 0;
  default:
    VoskzuvGraphicsMan_FreeWork(man);
    return 1;
  }
}

int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((InfoMainParts *)graphics)->graphics;
  const InfoMainData *d = (const InfoMainData *)data;
  // The lambda captures by reference, which is sound because PageInit calls it before returning
  // and doesn't keep it.
  return PageInit(man, g, d, 4, [&](InfoMainGraphics *v) { Build(g, d, v, (u32)man->heapId); });
}

int GraphicsMain(void *, VoskzuvGraphicsMan *, const void *, const VoskzuvDataMan *) { return 0; }

int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  return PageExit(man, ((InfoMainParts *)graphics)->graphics, (const InfoMainData *)data, 4);
}

// ---------------------------------------------------------------- foreign language

// The language names of bank 697 by language code (1-5, 7).
u32 LanguageNameEntry(s32 language) {
  // The entries don't follow the order of the codes: 4 gives 25 and 5 gives 24. A code outside the
  // list, 6 included, asserts and falls back to entry 0.
  switch (language) {
  case 1: return 125;
  case 2: return 22;
  case 3: return 23;
  case 4: return 25;
  case 5: return 24;
  case 7: return 26;
  default: ErrorHandling_AssertFail(); return 0;
  }
}

// The first two pieces are the same as in kBackMaps; the other two differ, 56 in the place of 52
// and 55 in the place of 54.
constexpr Placed kForeignMaps[] = {{50, 0, 0}, {51, 0, 3}, {55, 0, 16}, {56, 12, 8}};

// Takes over the string and frees it. Callers subtract a text width to centre or right-align, so a
// very wide text can give a negative x: 176 - 400 / 2 is -24, which is printed at 0.
void PrintForeign(Window *window, String *text, s32 x, u32 y) {
  if (!text) return;
  Print(window, FONT_SYSTEM, text, (u32)(x < 0 ? 0 : x), y, TEXT_COLOURS);
  String_Free(text);
}

void BuildForeign(VoskzuvGraphicData *g, const InfoMainForeignData *d, InfoMainGraphics *v, u32 heapId) {
  const VoskzuvSortData *sort = d->info.sortData;
  u32 species = (u32)VoskzuvSort_CurrentSpecies(sort);
  // This page is meant for caught species. For another it asserts and goes on with species 0, for
  // the creature as well as the texts.
  if (!Caught(&d->info)) {
    ErrorHandling_AssertFail();
    species = 0;
  }
  BuildFrame(g, sort, species, species, kForeignMaps, v, heapId);
  const u32 language = (u32)d->language;
  // The language name is centred on x 176: a width of 60 starts at 146.
  if (String *name = MessageBank_GetNewStringFromVARC(MESSAGE_ARCHIVE, VOSKZUV_MESSAGE_BANK,
                                                      LanguageNameEntry(d->language), heapId))
    PrintForeign(&g->window, name, 176 - (s32)Font_CalcStringWidth(FONT_SYSTEM, name, 0) / 2, 72);
  PrintForeign(&g->window, VoskzuvText_NameNumber(species, language, heapId), 120, 96);
  // The category is aligned to the right, ending at x 240: a width of 90 starts at 150.
  if (String *category = VoskzuvText_Category(species, language, heapId))
    PrintForeign(&g->window, category, 240 - (s32)Font_CalcStringWidth(FONT_SYSTEM, category, 0), 112);
  // Entry texts follow the same placing rule as the own-language page, so both versions sit alike
  // in the frame.
  if (String *text = VoskzuvText_ZuvEntry(species, language, (u32)d->info.entryOffset, heapId)) {
    const s32 width = (s32)Font_CalcMaxLineWidth(FONT_SYSTEM, text, 0);
    PrintForeign(&g->window, text, width >= WIDE_TEXT ? 8 : 128 - width / 2, 136);
  }
}

// Serves as both the init and the exit of the foreign page's data, which has nothing to prepare or
// release.
int DataAtOnce(VoskzuvDataMan *, void *) { return 1; }
int ForeignDataMain(VoskzuvDataMan *man, void *) { return man->exit ? 1 : 0; }

int ForeignGraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((InfoMainParts *)graphics)->graphics;
  const InfoMainForeignData *d = (const InfoMainForeignData *)data;
  // Passes 1 blend step where the own-language page passes 4. When sliding and fading, the
  // movement still takes four steps, so the blend ends first and StepTransition waits for the
  // rest.
  return PageInit(man, g, &d->info, 1, [&](InfoMainGraphics *v) { BuildForeign(g, d, v, (u32)man->heapId); });
}

int ForeignGraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  return PageExit(man, ((InfoMainParts *)graphics)->graphics, &((const InfoMainForeignData *)data)->info, 1);
}

InfoMainForeignData *ForeignData(VoskzuvScreen *screen) { return (InfoMainForeignData *)screen->data; }

}  // namespace

// An offset of 1 is stored as 0 and reported as FALSE; other values are stored unchanged and
// reported as TRUE. So 2 gives 2 and TRUE, while 1 gives 0 and FALSE.
BOOL InfoMain_SetEntryOffset(InfoMainData *d, s32 offset) {
  d->entryOffset = offset == 1 ? 0 : offset;
  return offset != 1;
}

BOOL InfoMain_SetDisplayPosition(InfoMainData *, s32) { return FALSE; }

// Height and weight come from banks indexed by species, beside labels from the page's own bank.
// Species 0 picks entry 0, which is how a species that isn't caught is drawn.
void InfoMain_RenderHeightWeightEntry(Window *window, u32 species, u32 heapId, s32 entryOffset, u32 colour) {
  PrintEntry(window, VOSKZUV_MESSAGE_BANK, MSG_HEIGHT, 152, 88, colour, heapId);
  PrintEntry(window, Height_Message_Bank_Index(), species, 184, 88, colour, heapId);
  PrintEntry(window, VOSKZUV_MESSAGE_BANK, MSG_WEIGHT, 152, 104, colour, heapId);
  PrintEntry(window, Weight_Message_Bank_Index(), species, 184, 104, colour, heapId);
  String *text = VoskzuvText_ZuvEntry(species, OWN_LANGUAGE, (u32)entryOffset, heapId);
  if (!text) return;
  // A text as wide as the screen's text starts at its margin; others centre.
  const s32 width = (s32)Font_CalcMaxLineWidth(FONT_SYSTEM, text, 0);
  // At a width of 240 both branches give 8, so there is no jump at the limit. A width of 200
  // starts at 28. Wider texts are held at 8, which also keeps the unsigned cast from seeing a
  // negative number.
  Print(window, FONT_SYSTEM, text, width >= WIDE_TEXT ? 8 : (u32)(128 - width / 2), 136, colour);
  VoskzuvText_Free(text);
}

// The caller owns the returned window and must free it. A missing text still yields a window, an
// undrawn one; null means the window itself couldn't be made.
Window *InfoMain_CreateCategoryWindow(VoskzuvTextManager *textManager, u32 species, u32 heapId) {
  Window *window = VoskzuvTextManager_NewWindow(textManager, CATEGORY_WINDOW_W, CATEGORY_WINDOW_H);
  if (!window) return nullptr;
  String *text = VoskzuvText_Category(species, OWN_LANGUAGE, heapId);
  if (text) {
    const u32 width = Font_CalcStringWidth(CATEGORY_FONT, text, 0);
    // The widths are unsigned, so the test has to come before the subtraction: 140 would wrap
    // round in 136 - width. A width of 100 starts at 18. The speed leaves the window
    // untransferred, since its contents become a sprite.
    Text_AddPrinterWithParamsAndColor(window, CATEGORY_FONT, text, width > 135 ? 0 : (136 - width) / 2, 0,
                                      TEXT_SPEED_NO_TRANSFER, CATEGORY_COLOURS, nullptr);
    VoskzuvText_Free(text);
  }
  return window;
}

// A type outside the table gets animation 0 instead of a read past its end.
u32 VoskzuvGraphics_GetAnimIDfromType(u32 type) { return type < ANIM_TYPES ? kTypeAnims[type] : 0; }

// If the allocation fails, nothing is filled in. The mode, the target position and the cry flag
// aren't set here; other screens write them through the data before the page opens or leaves.
void InfoMain_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc kData[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc kGraphics[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(InfoMainData), sizeof(InfoMainParts), 0, kData, kGraphics)) return;
  InfoMainData *d = (InfoMainData *)screen->data;
  d->sortData = VoskzuvMain_GetSortData(app);
  d->entryScreen = VoskzuvMain_GetUpperScreen(app, 5);
  ((InfoMainParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
}

void InfoMain_FreeScreen(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

// The foreign data embeds an InfoMainData, so the shared transition code and the offset setter
// work on both pages. There is no cry handling in its data functions.
void InfoMainForeign_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc kData[3] = {DataAtOnce, ForeignDataMain, DataAtOnce};
  const VoskzuvGraphicsFunc kGraphics[3] = {ForeignGraphicsInit, GraphicsMain, ForeignGraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(InfoMainForeignData), sizeof(InfoMainParts), 0, kData, kGraphics))
    return;
  InfoMainForeignData *d = ForeignData(screen);
  d->info.sortData = VoskzuvMain_GetSortData(app);
  d->info.entryScreen = VoskzuvMain_GetUpperScreen(app, 5);
  ((InfoMainParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
}

void InfoMainForeign_FreeScreen(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

// The creature's target when this page leaves. It matters for the sliding modes; a fade doesn't
// read it.
void InfoMainForeign_SetDisplayPosition(VoskzuvScreen *screen, s32 x, s32 y) {
  ForeignData(screen)->info.targetX = x;
  ForeignData(screen)->info.targetY = y;
}

void InfoMainForeign_SetAnimationMode(VoskzuvScreen *screen, s32 mode) { ForeignData(screen)->info.animationMode = mode; }

// The offset goes back to 0 with the language, so a place reached in one language's text isn't
// carried into another's. The page reads the new language when it is next built, not at once.
void InfoMainForeign_SetLanguage(VoskzuvScreen *screen, s32 language) {
  ForeignData(screen)->language = language;
  ForeignData(screen)->info.entryOffset = 0;
}

BOOL InfoMainForeign_SetEntryOffset(VoskzuvScreen *screen, s32 offset) {
  return InfoMain_SetEntryOffset(&ForeignData(screen)->info, offset);
}

s32 InfoMainForeign_GetScreenStateCount(VoskzuvScreen *) { return 0; }

}  // namespace QZ_NS
