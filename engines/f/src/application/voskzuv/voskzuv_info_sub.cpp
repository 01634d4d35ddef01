// The touch screen of an open entry's description page: two wide buttons
// (and Up and Down) step to the previous or next species, a row of
// language buttons, shown for the languages the species was met in,
// swaps the upper screen between the own and a foreign description.
#include "f/voskzuv_info_sub.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/varc.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry_sub.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_info.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"

namespace QZ_NS {

// Filled from the ROM: the six language buttons' x positions and base
// animations (own language first).
QZ_MACHDATA static s32 sLanguageButtonX[6];
// Index 0 is the own language and 1 to 5 follow VoskzuvText_ForeignLanguage, the same order as the
// mask bits. Drawing uses these positions while touch uses the boxes set in DataInit, so the two
// have to be kept in line.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_sub_sLanguageButtonX", sLanguageButtonX, "s32")
QZ_MACHDATA static u32 sLanguageButtonAnims[6];
// Each value is the first of a pair: GraphicsMain adds 1 for the language being shown.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_info_sub_sLanguageButtonAnims", sLanguageButtonAnims, "u32")

namespace {

// Buttons 0 and 1 step through the species and 2 to 7 are the languages, so a language's number is
// its button less BUTTON_OWN. The requests are single bits because they are ORed together. NO_STEP
// just has to differ from the directions 0 and 1.
enum : u32 {
  BUTTON_NEXT = 0,
  BUTTON_PREVIOUS = 1,
  BUTTON_OWN = 2,
  FOREIGN = 5,
  REQUEST_FOREIGN = 2,
  REQUEST_OWN = 4,
  NO_STEP = 8,
  SOUND_PAGE = 1675,
  LAYER_BUTTONS = 6,
  MEMBER_CHARS = 34,
  BIG_CHARS = 102,
  BIG_CELLS = 100,
  BIG_ANIMS = 101,
  SMALL_CHARS = 99,
  SMALL_CELLS = 97,
  SMALL_ANIMS = 98,
  TAB_PALETTE_ID = 2111,
  PRIORITY_BUTTONS = 31,
  PRIORITY_ARROWS = 30,
  PLANES_FIRST = 44,
  PLANES_SECOND = 47,
  MSG_NEXT = 33,
  MSG_PREVIOUS = 34,
};

// OnTouch stores the raw touch event in the same array as these states, so the numbers have to
// agree with the touch events as well as with what the button animation expects.
enum : s32 { STATE_PRESSED = 0, STATE_CURRENT = 1, STATE_HELD = 2, STATE_IDLE = 3, STATE_START = 4 };

// KEEP_X and KEEP_Y equal the creature's position on the upper pages. If they differed, the
// creature would shift whenever the language changed.
constexpr s32 FX32_ONE = 4096, TOUCH_Y = 192, DARK = -16, BLEND_FULL = 16, KEEP_X = 48, KEEP_Y = 72;

// Bit 0 is the own language and bit p + 1 the foreign language p. Bit 0 is set only along with a
// foreign one, so a species without foreign entries shows no language buttons. An entry for p = 1
// alone gives 1 | 4 = 5.
s32 LanguageMask(const VoskzuvSortData *sort) {
  s32 mask = 0;
  for (u32 p = 0; p < FOREIGN; p++)
    if (VoskzuvSort_HasForeignEntry(sort, VoskzuvText_ForeignLanguage(p))) mask |= 1 | (1 << (p + 1));
  return mask;
}

void Request(const InfoSubData *d, u32 value) {
  if (d->request) *d->request |= value;
}

// Prepares both sides of the change: the page that arrives gets its mode and language, the page
// that leaves gets its target and mode. From one foreign language to another both are the same
// screen, which works because the language isn't read until the page is built again.
void SwitchLanguage(InfoSubState *s, s32 to) {
  InfoSubData *d = s->data;
  const s32 from = s->shownLanguage;
  if (to > 0) {
    Request(d, REQUEST_FOREIGN);
    s->shownLanguage = to;
    InfoMainForeign_SetAnimationMode(d->foreignInfo, INFO_SLIDE);
    // Language numbers on this screen start at 1 for the foreign ones, the list behind
    // VoskzuvText_ForeignLanguage at 0.
    InfoMainForeign_SetLanguage(d->foreignInfo, (s32)VoskzuvText_ForeignLanguage((u32)to - 1));
  } else {
    Request(d, REQUEST_OWN);
    s->shownLanguage = 0;
    d->infoData->animationMode = INFO_SLIDE;
  }
  // The creature stays where it is while the texts fade.
  if (from > 0) {
    InfoMainForeign_SetDisplayPosition(d->foreignInfo, KEEP_X, KEEP_Y);
    InfoMainForeign_SetAnimationMode(d->foreignInfo, INFO_SLIDE);
  } else {
    d->infoData->targetX = KEEP_X, d->infoData->targetY = KEEP_Y;
    d->infoData->animationMode = INFO_SLIDE;
  }
  Sound_PlayEffect(SOUND_PAGE);
}

// Runs inside DataMain's call to HandleAction. The event is recorded whatever it is, but only
// TOUCH_BUTTON_HELD acts.
void OnTouch(u32 button, u32 event, void *userData) {
  InfoSubState *s = (InfoSubState *)userData;
  if (button >= INFO_SUB_BUTTONS) return;
  s->buttonState[button] = (s32)event;
  if (event != TOUCH_BUTTON_HELD) return;
  if (button == BUTTON_NEXT || button == BUTTON_PREVIOUS) {
    // Just notes the direction, 0 for next and 1 for previous. DataMain takes the step afterwards,
    // so keys and touch go through the same path.
    s->direction = button == BUTTON_NEXT ? 0 : 1;
    return;
  }
  const s32 language = (s32)button - (s32)BUTTON_OWN;
  // The boxes of hidden language buttons are still registered for touch, so a language outside the
  // mask must be turned down here.
  if (!(s->languageMask & (1 << language))) return;
  // Pressing the language already shown raises no request and plays no sound.
  if (language == s->shownLanguage) {
    if (language == 0)
      InfoMain_SetDisplayPosition(s->data->infoData, 0);
    else
      InfoMainForeign_GetScreenStateCount(s->data->foreignInfo);
    return;
  }
  // The new page's offset is put back to 0 before the switch, so its entry doesn't open at a place
  // left from earlier.
  if (language == 0)
    InfoMain_SetEntryOffset(s->data->infoData, 0);
  else
    InfoMainForeign_SetEntryOffset(s->data->foreignInfo, 0);
  SwitchLanguage(s, language);
}

void Step(InfoSubState *s) {
  InfoSubData *d = s->data;
  // When the sort data can't move to another species nothing else happens: no request, no cry and
  // no sound.
  if (!VoskzuvSort_TakeStep_Loop(d->sortData, s->direction == 1 ? -1 : 1)) return;
  d->infoData->playCry = 1;
  // A step leads to the own-language page even when that page is already showing, which makes it
  // leave and be built again for the new species.
  Request(d, REQUEST_OWN);
  // This is the arrival mode when a foreign page is leaving. If the own page is showing, it is
  // both the one leaving and the one returning, and INFO_FADE overrides it below.
  d->infoData->animationMode = INFO_SLIDE;
  // The screen showing fades out where the creature stands.
  if (s->shownLanguage == 0) {
    d->infoData->targetX = KEEP_X, d->infoData->targetY = KEEP_Y;
    d->infoData->animationMode = INFO_FADE;
  } else {
    InfoMainForeign_SetDisplayPosition(d->foreignInfo, KEEP_X, KEEP_Y);
    InfoMainForeign_SetAnimationMode(d->foreignInfo, INFO_FADE);
  }
  s->shownLanguage = 0;
  // Must follow the step, since the mask is worked out for the sort data's current species.
  // GraphicsMain notices the new value and updates the buttons.
  s->languageMask = LanguageMask(d->sortData);
  Sound_PlayEffect(SOUND_PAGE);
}

int DataInit(VoskzuvDataMan *man, void *data) {
  InfoSubData *d = (InfoSubData *)data;
  InfoSubState *s = (InfoSubState *)Heap_Alloc((u32)man->heapId, sizeof(InfoSubState));
  // Without memory the function asserts and returns 0, leaving man->work unset; the other data
  // functions check for that.
  if (!s) {
    ErrorHandling_AssertFail();
    return 0;
  }
  std::memset(s, 0, sizeof *s);
  s->data = d;
  // The starting state holds until DataMain first runs past its checks and sets the buttons to
  // idle.
  for (s32 &b : s->buttonState) b = STATE_START;
  VoskzuvMain_SetHitTableRect(&s->hitTable[BUTTON_NEXT], 112, 152, 48, 208);
  VoskzuvMain_SetHitTableRect(&s->hitTable[BUTTON_PREVIOUS], 56, 96, 48, 208);
  // Six boxes, 40 wide and side by side: the first spans 8 to 48 and the last 208 to 248, which
  // still fits in a u8.
  for (u32 k = 0; k < 6; k++)
    VoskzuvMain_SetHitTableRect(&s->hitTable[BUTTON_OWN + k], 160, 192, (u8)(8 + 40 * k), (u8)(48 + 40 * k));
  // The entry after the last button ends the table, so hitTable needs one more slot than there are
  // buttons.
  s->hitTable[INFO_SUB_BUTTONS].rect.top = TOUCHSCREEN_END;
  // The handler is given the state as its user data and reads the table inside it, so the state
  // has to live as long as the registration.
  s->actions = TouchScreenActions_RegisterHandler(s->hitTable, INFO_SUB_BUTTONS, OnTouch, s, (u32)man->heapId);
  s->languageMask = LanguageMask(d->sortData);
  man->work = s;
  return 1;
}

int DataMain(VoskzuvDataMan *man, void *data) {
  const InfoSubData *d = (const InfoSubData *)data;
  InfoSubState *s = (InfoSubState *)man->work;
  if (man->exit) return 1;
  // Input waits until the tab bar is ready, and is ignored while the screen is marked unchanged.
  if (man->unchanged || !s || !EntrySub_IsReady(d->tabBar)) return 0;
  const u32 keys = gSystem.pressedKeys;
  // Up wins if both keys are pressed. A touch on one of the wide buttons, handled below, replaces
  // the key's direction.
  s->direction = keys & PAD_KEY_UP ? 1 : keys & PAD_KEY_DOWN ? 0 : (s32)NO_STEP;
  // The order matters: states are cleared to idle first, then touch fills in its events, and the
  // marks below go on top.
  for (s32 &b : s->buttonState) b = STATE_IDLE;
  if (s->actions) TouchScreenActions_HandleAction(s->actions);
  // Set after the touch handler, which may just have changed shownLanguage.
  s->buttonState[BUTTON_OWN + (u32)s->shownLanguage] = STATE_CURRENT;
  // A step by key makes the button look held, just as a touch does.
  if (s->direction == 0) s->buttonState[BUTTON_NEXT] = STATE_HELD;
  if (s->direction == 1) s->buttonState[BUTTON_PREVIOUS] = STATE_HELD;
  if (s->direction != (s32)NO_STEP) Step(s);
  return 0;
}

int DataExit(VoskzuvDataMan *man, void *) {
  InfoSubState *s = (InfoSubState *)man->work;
  if (s) {
    // The handler goes before the state it points into.
    if (s->actions) TouchScreenActions_Free(s->actions);
    Heap_Free(s);
  }
  man->work = nullptr;
  return 1;
}

// Both screens share one sprite list, with the touch screen starting at y 192, so callers give
// positions local to this screen. Returns null if the sprite can't be added.
Sprite *SubSprite(VoskzuvGraphicData *g, const u32 *ids, s32 x, s32 y, u32 anim, u32 priority, u32 heapId) {
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, (s32)ids[0], (s32)ids[1], (s32)ids[2], (s32)ids[3], -1, -1, FALSE, 0,
                             g->resources[0], g->resources[1], g->resources[2], g->resources[3], nullptr, nullptr);
  const SpriteSetup setup = {g->spriteList, &header, {x * FX32_ONE, (y + TOUCH_Y) * FX32_ONE, 0}, priority,
                             G2D_VRAM_TYPE_2DSUB, (s32)heapId};
  Sprite *s = SpriteList_Add(&setup);
  if (s) Sprite_SetAnim(s, anim);
  return s;
}

// Looked up by id because the palette belongs to the tab resources and isn't loaded here. Without
// it the slot falls back to 0.
s32 TabPaletteSlot(VoskzuvGraphicData *g) {
  SpriteResource *r = SpriteResourceCollection_Find(g->resources[1], TAB_PALETTE_ID);
  return r ? SpriteTransfer_GetPlttOffset(r, G2D_VRAM_TYPE_2DSUB) : 0;
}

// Places a text within 32 pixels either side of the anchor's centre. On the left it starts at -32;
// on the right it ends at 32, so a width of 40 starts at -8. The window is freed once the text
// data is made from it.
VoskzuvTextData *Label(VoskzuvGraphicData *g, Sprite *anchor, u32 entry, bool rightOfCentre, u32 heapId) {
  Window *window = VoskzuvTextManager_NewWindow(g->textManager, 8, 4);
  if (!window) return nullptr;
  const s32 width = (s32)VoskzuvTextManager_DisplayMessage(g->textManager, window, VOSKZUV_MESSAGE_BANK, entry, 0, 0);
  SpriteResource *palette = SpriteResourceCollection_Find(g->resources[1], TAB_PALETTE_ID);
  const VoskzuvTextSetup setup = {g->textManager,
                                  window,
                                  palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr,
                                  anchor,
                                  rightOfCentre ? 32 - width : -32,
                                  -6,
                                  0,
                                  0,
                                  VOSKZUV_SCREEN_TOUCH,
                                  (s32)heapId};
  VoskzuvTextData *label = VoskzuvTextManager_NextTextData(&setup);
  VoskzuvTextManager_FreeWindow(window);
  // The text starts in the fourth palette after the tab slot, the first of the two that
  // GraphicsMain passes on for the label.
  if (label && label->fontOAM) FontOAM_SetExplicitPaletteOffset(label->fontOAM, (u32)TabPaletteSlot(g) + 4);
  return label;
}

// Remembers the mask it applied, which lets GraphicsMain skip the work while nothing has changed.
void ApplyMask(InfoSubGraphics *v, s32 mask) {
  for (u32 i = 0; i < 6; i++)
    if (v->buttons[BUTTON_OWN + i]) Sprite_SetDrawFlag(v->buttons[BUTTON_OWN + i], (mask >> i) & 1);
  v->appliedMask = mask;
}

void SpritesMode(InfoSubGraphics *v, u32 mode) {
  for (Sprite *b : v->buttons)
    if (b) Sprite_SetExplicitOAMMode(b, mode);
  for (Sprite *a : v->arrows)
    if (a) Sprite_SetExplicitOAMMode(a, mode);
  for (VoskzuvTextData *l : v->labels)
    if (l && l->fontOAM) FontOAM_SetExplicitOAMMode(l->fontOAM, mode);
}

void LoadButtons(VoskzuvGraphicData *g, const InfoSubState *s, InfoSubGraphics *v, u32 heapId) {
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BUTTONS, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, 62, LAYER_BUTTONS, 0, 0, FALSE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, 60, LAYER_BUTTONS, 6, 14, FALSE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, 63, LAYER_BUTTONS, 6, 7, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BUTTONS);
  VARC *varc = VoskzuvGraphics_GetVARC(g);
  // ~0u in the palette's place means this sheet brings none; its sprites use the tab palette
  // already in the collection. That palette must stay loaded as long as the buttons exist.
  const u32 big[4] = {BIG_CHARS, ~0u, BIG_CELLS, BIG_ANIMS}, bigIds[4] = {5102, TAB_PALETTE_ID, 5100, 5101};
  const u32 small[4] = {SMALL_CHARS, ~0u, SMALL_CELLS, SMALL_ANIMS}, smallIds[4] = {5099, TAB_PALETTE_ID, 5097, 5098};
  VoskzuvGraphics_LoadSpriteResources(v->bigResources, g->resources, varc, big, bigIds, 0, G2D_VRAM_TYPE_2DSUB, heapId);
  VoskzuvGraphics_LoadSpriteResources(v->smallResources, g->resources, varc, small, smallIds, 0, G2D_VRAM_TYPE_2DSUB,
                                      heapId);
  v->buttons[BUTTON_NEXT] = SubSprite(g, bigIds, 128, 132, 0, PRIORITY_BUTTONS, heapId);
  v->buttons[BUTTON_PREVIOUS] = SubSprite(g, bigIds, 128, 76, 0, PRIORITY_BUTTONS, heapId);
  v->arrows[BUTTON_NEXT] = SubSprite(g, smallIds, 160, 134, 13, PRIORITY_ARROWS, heapId);
  v->arrows[BUTTON_PREVIOUS] = SubSprite(g, smallIds, 96, 78, 12, PRIORITY_ARROWS, heapId);
  // Buttons for six languages are made at once and hidden by the mask, so a step to another
  // species needs no loading.
  for (u32 i = 0; i < 6; i++)
    v->buttons[BUTTON_OWN + i] = SubSprite(g, smallIds, sLanguageButtonX[i], 176, sLanguageButtonAnims[i],
                                           PRIORITY_BUTTONS, heapId);
  if (v->buttons[BUTTON_NEXT]) v->labels[0] = Label(g, v->buttons[BUTTON_NEXT], MSG_NEXT, false, heapId);
  if (v->buttons[BUTTON_PREVIOUS]) v->labels[1] = Label(g, v->buttons[BUTTON_PREVIOUS], MSG_PREVIOUS, true, heapId);
  ApplyMask(v, s ? s->languageMask : 0);
  // -1 matches no band, which makes the first Recolour load the colours.
  v->band[0] = v->band[1] = -1;
}

// Sprites and labels go before the resources they use. Pointers are cleared, so later null checks
// hold.
void FreeButtons(VoskzuvGraphicData *g, InfoSubGraphics *v) {
  for (Sprite *&b : v->buttons)
    if (b) Sprite_Delete(b), b = nullptr;
  for (Sprite *&a : v->arrows)
    if (a) Sprite_Delete(a), a = nullptr;
  for (VoskzuvTextData *&l : v->labels)
    if (l) VoskzuvTextManager_FreeTextData(l), l = nullptr;
  VoskzuvGraphics_FreeSpriteResources(v->bigResources, g->resources);
  VoskzuvGraphics_FreeSpriteResources(v->smallResources, g->resources);
}

// The wide buttons' background takes the colours of their sprite's frame.
void Recolour(VoskzuvGraphicData *g, InfoSubGraphics *v, u32 button, u32 heapId) {
  // Frames 0 and 1 use member 9, frame 2 member 10 and later frames member 8. The button's sprite
  // must exist; GraphicsMain checks that first.
  const u16 frame = Sprite_GetAnimFrame(v->buttons[button]);
  const s32 band = frame <= 1 ? 0 : frame == 2 ? 1 : 2;
  // Colours are read from the archive only when the band changes, not on each frame.
  if (band == v->band[button]) return;
  v->band[button] = band;
  static constexpr u32 kMembers[3] = {9, 10, 8};
  // A palette is 32 bytes, so Next takes background palette 4 at offset 128 and Previous palette 5
  // at offset 160.
  VoskzuvGraphics_LoadGraphicVarcPaletteData(g, kMembers[band], PAL_LOAD_SUB_BG, (button == BUTTON_NEXT ? 4 : 5) * 32,
                                             32, heapId);
}

void StartBlend(VoskzuvGraphicData *g, BOOL leaving) {
  VoskzuvGraphics_InitBlendTransition(&g->subBlend, 1, leaving ? 0 : DARK, leaving ? DARK : 0,
                                      leaving ? BLEND_FULL : 0, leaving ? 0 : BLEND_FULL, PLANES_FIRST, PLANES_SECOND,
                                      1);
}

BOOL BlendDone(VoskzuvGraphicData *g, const InfoSubData *d) {
  // A page switch steps this screen's own blend. Otherwise the wait is for the brightness change
  // of the whole touch screen, which isn't stepped here.
  return EntrySub_IsPageSwitch(d->tabBar) ? VoskzuvGraphics_TakeBlendTransitionStep(&g->subBlend)
                                          : BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN);
}

int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((InfoSubParts *)graphics)->graphics;
  const InfoSubData *d = (const InfoSubData *)data;
  InfoSubGraphics *v = (InfoSubGraphics *)man->work;
  switch (man->state) {
  case 0:
    if (VoskzuvGraphicsMan_AllocWork(man, sizeof(InfoSubGraphics))) man->state++;
    return 0;
  case 1:
    // The buttons read the mask from the data side's state; if that is missing they start with no
    // language shown. They are loaded before being made translucent and before the blend begins.
    LoadButtons(g, (const InfoSubState *)dataMan->work, v, (u32)man->heapId);
    SpritesMode(v, GX_OAM_MODE_XLU);
    if (EntrySub_IsPageSwitch(d->tabBar)) StartBlend(g, FALSE);
    man->state++;
    return 0;
  case 2:
    if (!BlendDone(g, d)) return 0;
    SpritesMode(v, GX_OAM_MODE_NORMAL);
    man->state++;
    return 0;
  default:
    // Reached on the call after the transition ends. The exit sets the cursor size back to 1.
    VoskzuvGraphics_SetStaticCursorSize(&g->cursor, 0);
    return 1;
  }
}

int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((InfoSubParts *)graphics)->graphics;
  InfoSubGraphics *v = (InfoSubGraphics *)man->work;
  const InfoSubState *s = (const InfoSubState *)dataMan->work;
  // Nothing is drawn until both the graphics work and the input state exist.
  if (!v || !s) return 0;
  if (s->languageMask != v->appliedMask) ApplyMask(v, s->languageMask);
  const s32 slot = TabPaletteSlot(g);
  for (u32 b : {BUTTON_NEXT, BUTTON_PREVIOUS}) {
    if (!v->buttons[b]) continue;
    // The arrow gets the same state as its button, so the two animate together. The background
    // colours come last because they follow the frame the button has reached.
    VoskzuvMain_AnimateButton(v->buttons[b], (u32)s->buttonState[b]);
    if (v->arrows[b]) VoskzuvMain_AnimateButton(v->arrows[b], (u32)s->buttonState[b]);
    if (v->labels[b] && v->labels[b]->fontOAM)
      VoskzuvMain_UpdateButtonText(v->buttons[b], v->labels[b]->fontOAM, -6, (u32)slot + 4, (u32)slot + 1);
    Recolour(g, v, b, (u32)man->heapId);
  }
  for (u32 i = 0; i < 6; i++)
    if (Sprite *b = v->buttons[BUTTON_OWN + i])
      Sprite_SetAnim(b, sLanguageButtonAnims[i] + ((s32)i == s->shownLanguage ? 1 : 0));
  return 0;
}

int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  VoskzuvGraphicData *g = ((InfoSubParts *)graphics)->graphics;
  const InfoSubData *d = (const InfoSubData *)data;
  InfoSubGraphics *v = (InfoSubGraphics *)man->work;
  if (!v) return 1;
  switch (man->state) {
  case 0:
    VoskzuvGraphics_SetStaticCursorSize(&g->cursor, 1);
    SpritesMode(v, GX_OAM_MODE_XLU);
    if (EntrySub_IsPageSwitch(d->tabBar)) StartBlend(g, TRUE);
    man->state++;
    return 0;
  case 1:
    if (BlendDone(g, d)) man->state++;
    return 0;
  case 2:
    // Both wide buttons' palettes go back to member 9, the colours of the first frames, so the
    // pressed look doesn't stay behind in video memory.
    for (u32 slot : {4u, 5u})
      VoskzuvGraphics_LoadGraphicVarcPaletteData(g, 9, PAL_LOAD_SUB_BG, slot * 32, 32, (u32)man->heapId);
    FreeButtons(g, v);
    man->state++;
    return 0;
  case 3:
    VoskzuvGraphicsMan_FreeWork(man);
    man->state++;
    return 0;
  default:
    return 1;
  }
}

}  // namespace

// infoData points straight into the data of upper screen 2, so that screen has to be set up before
// this one and outlast it. The three transitions answer to request values 1, 2 and 4, and the last
// two must match the bits that SwitchLanguage and Step raise.
void InfoSub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc kData[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc kGraphics[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(InfoSubData), sizeof(InfoSubParts), 3, kData, kGraphics)) return;
  InfoSubData *d = (InfoSubData *)screen->data;
  d->request = VoskzuvMain_GetTouchPageRequest(app);
  d->sortData = VoskzuvMain_GetSortData(app);
  d->infoData = (InfoMainData *)VoskzuvMain_GetUpperScreen(app, 2)->data;
  d->foreignInfo = VoskzuvMain_GetUpperScreen(app, 4);
  d->tabBar = VoskzuvMain_GetTouchScreen(app, 3);
  ((InfoSubParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
  VoskzuvTransition *table = screen->transitions;
  VoskzuvTransition_InitToInfo(heapId, &table[0], app, 1);
  VoskzuvTransition_InitToForeignInfoUpper(heapId, &table[1], app, REQUEST_FOREIGN);
  VoskzuvTransition_InitToInfoUpper(heapId, &table[2], app, REQUEST_OWN);
}

void InfoSub_Free(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

}  // namespace QZ_NS
