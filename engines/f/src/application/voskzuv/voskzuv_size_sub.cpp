// The touch screen of an index entry's size page: two large buttons, the
// left for the height and the right for the weight comparison, chosen by
// touch or (once the page has the keys) A, which takes the other one; the
// upper screen changes through the touch page's switcher.
#include <cstring>
#include <initializer_list>

#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry_sub.h"
#include "f/voskzuv_graphics.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_size.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SOUND_CHOOSE = 1501,
  MEMBER_CHARS = 34,
  MEMBER_MAP = 61,
  LAYER_BUTTONS = 6,
  PRIORITY = 31,
  TAB_PALETTE_ID = 2111,
  MSG_HEIGHT = 45,
  MSG_WEIGHT = 46,
  ANIM_BUTTON = 1,
};

// These values share buttonState with the touch events OnTouch stores there, so
// VoskzuvMain_AnimateButton gets whichever was written last.
enum : u32 { STATE_CHOSEN = 1, STATE_HELD = 2, STATE_IDLE = 3, STATE_START = 4 };

constexpr s32 KEY_INPUT_ON_PAGE = 2, BUTTON_Y = 120, LABEL_Y = -8;
constexpr s32 kButtonX[SIZE_CHECK_BUTTONS] = {68, 188};
// The two tables run in parallel. The second column is the palette's: its id is the one
// TabPaletteSlot looks up in resources[1], and ~0u stands where the other columns name an archive
// member.
constexpr u32 kMembers[4] = {102, ~0u, 100, 101};
constexpr u32 kIds[4] = {9102, TAB_PALETTE_ID, 9100, 9101};

// The request is a set of bits: button 0 adds 1 and button 1 adds 2, the numbers SizeCheckSub_Init
// gives its two transitions. The OR keeps what is already asked for; with no request pointer just
// the selection changes.
void Choose(SizeCheckSubData *d, u32 button) {
  d->selected = button;
  if (d->request) *d->request |= button + 1;
}

// Runs from TouchScreenActions_HandleAction inside TouchUpdate. An event on a valid button is
// stored for the animation, but just a held one takes the page focus, and holding the selected
// button makes no sound and no new request.
void OnTouch(u32 button, u32 event, void *userData) {
  SizeCheckSubState *s = (SizeCheckSubState *)userData;
  if (button >= SIZE_CHECK_BUTTONS) return;
  s->buttonState[button] = event;
  if (event != TOUCH_BUTTON_HELD) return;
  EntrySub_SetPageFocus(s->data->tabBar, 1);
  if (button == s->data->selected) return;
  Sound_PlayEffect(SOUND_CHOOSE);
  Choose(s->data, button);
}

void TouchUpdate(SizeCheckSubState *s) {
  // The actions come first because OnTouch may change the selection; the reference taken
  // afterwards then marks the newly chosen button.
  if (s->actions) TouchScreenActions_HandleAction(s->actions);
  u32 &chosen = s->buttonState[s->data->selected & 1];
  // A chosen button that is being held keeps that state, so the press can still be shown; any
  // other state becomes chosen.
  if (chosen != STATE_HELD) chosen = STATE_CHOSEN;
}

int DataInit(VoskzuvDataMan *man, void *data) {
  SizeCheckSubData *d = (SizeCheckSubData *)data;
  SizeCheckSubState *s = (SizeCheckSubState *)Heap_Alloc((u32)man->heapId, sizeof(SizeCheckSubState));
  if (!s) {
    ErrorHandling_AssertFail();
    return 0;
  }
  std::memset(s, 0, sizeof *s);
  s->data = d;
  s->buttonState[0] = s->buttonState[1] = STATE_START;
  d->selected = 0;
  // The arguments are top, bottom, left and right, and each rectangle is centred on its sprite: (8
  // + 128) / 2 = 68 and (128 + 248) / 2 = 188 match kButtonX, and (64 + 176) / 2 = 120 matches
  // BUTTON_Y. Moving a button means changing both.
  VoskzuvMain_SetHitTableRect(&s->hitTable[0], 64, 176, 8, 128);
  VoskzuvMain_SetHitTableRect(&s->hitTable[1], 64, 176, 128, 248);
  // The entry after the last button ends the table, so hitTable needs one place more than there
  // are buttons.
  s->hitTable[SIZE_CHECK_BUTTONS].rect.top = TOUCHSCREEN_END;
  s->actions = TouchScreenActions_RegisterHandler(s->hitTable, SIZE_CHECK_BUTTONS, OnTouch, s, (u32)man->heapId);
  // Run once here so that button 0 is already chosen, not in its start state, before the first
  // DataMain.
  TouchUpdate(s);
  man->work = s;
  return 1;
}

int DataMain(VoskzuvDataMan *man, void *data) {
  SizeCheckSubData *d = (SizeCheckSubData *)data;
  SizeCheckSubState *s = (SizeCheckSubState *)man->work;
  if (man->exit) return 1;
  if (man->unchanged || !s || EntrySub_IsReady(d->tabBar) != 1) return 0;
  // Both states start afresh in each frame, since an event stored by OnTouch would otherwise
  // outlast the touch.
  s->buttonState[0] = s->buttonState[1] = STATE_IDLE;
  // VoskzuvSort_UpdateKeyInputState gives 1 for the first key press after a touch and 2 for the
  // next, so the press that switches from touch to keys does not also change the choice.
  if (EntrySub_HasPageFocus(d->tabBar) == 1 && VoskzuvSort_KeyInputState(d->sortData) == KEY_INPUT_ON_PAGE &&
      (gSystem.pressedKeys & PAD_BUTTON_A)) {
    const u32 other = d->selected == 1 ? 0 : 1;
    Choose(d, other);
    // Held rather than chosen, because TouchUpdate below leaves a held state alone and the press
    // by A stays visible to the animation.
    s->buttonState[other] = STATE_HELD;
    Sound_PlayEffect(SOUND_CHOOSE);
  }
  TouchUpdate(s);
  return 0;
}

int DataExit(VoskzuvDataMan *man, void *) {
  SizeCheckSubState *s = (SizeCheckSubState *)man->work;
  // The handler has the state as its user data, so it goes before the state is freed. The null
  // tests cover a DataInit that failed.
  if (s && s->actions) TouchScreenActions_Free(s->actions);
  if (s) Heap_Free(s);
  man->work = nullptr;
  return 1;
}

// ---------------------------------------------------------------- display

s32 TabPaletteSlot(VoskzuvGraphicData *g) {
  SpriteResource *r = SpriteResourceCollection_Find(g->resources[1], TAB_PALETTE_ID);
  return r ? SpriteTransfer_GetPlttOffset(r, G2D_VRAM_TYPE_2DSUB) : 0;
}

// A label centred on its button.
VoskzuvTextData *CentredLabel(VoskzuvGraphicData *g, Sprite *button, u32 entry, u32 heapId) {
  Window *window = VoskzuvTextManager_NewWindow(g->textManager, 12, 2);
  if (!window) return nullptr;
  VoskzuvTextSetup setup = {};
  // The returned width is needed before the label is made. Half of it to the left centres the text
  // on its anchor: a width of 70 gives -35. The cast comes before the minus so that the division
  // is a signed one.
  setup.x = -(s32)VoskzuvTextManager_DisplayMessage(g->textManager, window, VOSKZUV_MESSAGE_BANK, entry, 0, 0) / 2;
  setup.y = LABEL_Y;
  SpriteResource *palette = SpriteResourceCollection_Find(g->resources[1], TAB_PALETTE_ID);
  setup.paletteProxy = palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr;
  setup.textManager = g->textManager, setup.window = window, setup.anchor = button;
  setup.bgPriority = 2;
  setup.screen = VOSKZUV_SCREEN_TOUCH, setup.heapId = (s32)heapId;
  VoskzuvTextData *label = VoskzuvTextManager_NextTextData(&setup);
  // The window just serves to make the label, so it is freed whether or not a label came back.
  VoskzuvTextManager_FreeWindow(window);
  if (label && label->fontOAM) FontOAM_SetExplicitPaletteOffset(label->fontOAM, (u32)TabPaletteSlot(g) + 4);
  return label;
}

void SetMode(SizeCheckSubGraphics *v, u32 mode) {
  for (u32 i = 0; i < SIZE_CHECK_BUTTONS; i++) {
    if (v->buttons[i]) Sprite_SetExplicitOAMMode(v->buttons[i], mode);
    if (v->labels[i] && v->labels[i]->fontOAM) FontOAM_SetExplicitOAMMode(v->labels[i]->fontOAM, mode);
  }
}

void Load(VoskzuvGraphicData *g, SizeCheckSubGraphics *v, u32 heapId) {
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BUTTONS, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BUTTONS, 0, 0, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BUTTONS);
  // The resources come before the sprites that name them through kIds, and each sprite before the
  // label anchored to it.
  VoskzuvGraphics_LoadSpriteResources(v->resources, g->resources, VoskzuvGraphics_GetVARC(g), kMembers, kIds, 0,
                                      G2D_VRAM_TYPE_2DSUB, heapId);
  static constexpr u32 kEntries[SIZE_CHECK_BUTTONS] = {MSG_HEIGHT, MSG_WEIGHT};
  for (u32 i = 0; i < SIZE_CHECK_BUTTONS; i++) {
    v->buttons[i] = VoskzuvGraphics_AddTouchSprite(g, kIds, kButtonX[i], BUTTON_Y, ANIM_BUTTON, PRIORITY, heapId);
    if (v->buttons[i]) v->labels[i] = CentredLabel(g, v->buttons[i], kEntries[i], heapId);
    // No look has the value -1, so the first call of Look loads the colours whatever the frame is.
    v->look[i] = -1;
  }
}

// A button's background takes the colours of its sprite's frame.
void Look(VoskzuvGraphicData *g, SizeCheckSubGraphics *v, u32 button, u32 heapId) {
  const u16 frame = Sprite_GetAnimFrame(v->buttons[button]);
  const s32 look = frame <= 1 ? 0 : frame == 2 ? 1 : 2;
  if (look == v->look[button]) return;
  v->look[button] = look;
  static constexpr u32 kLookMembers[3] = {9, 10, 8};
  VoskzuvGraphics_LoadGraphicVarcPaletteData(g, kLookMembers[look], PAL_LOAD_SUB_BG, (4 + button) * 32, 32, heapId);
}

void Unload(VoskzuvGraphicData *g, void *work, u32 heapId) {
  SizeCheckSubGraphics *v = (SizeCheckSubGraphics *)work;
  for (u32 line : {4u, 5u}) VoskzuvGraphics_LoadGraphicVarcPaletteData(g, 9, PAL_LOAD_SUB_BG, line * 32, 32, heapId);
  for (u32 i = 0; i < SIZE_CHECK_BUTTONS; i++) {
    if (v->buttons[i]) Sprite_Delete(v->buttons[i]), v->buttons[i] = nullptr;
    if (v->labels[i]) VoskzuvTextManager_FreeTextData(v->labels[i]), v->labels[i] = nullptr;
  }
  VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
}

void BuildPage(VoskzuvGraphicData *g, void *work, u32 heapId) { Load(g, (SizeCheckSubGraphics *)work, heapId); }
void PageMode(void *work, u32 mode) { SetMode((SizeCheckSubGraphics *)work, mode); }

// Made where used: a table of functions would stand outside machine memory.
EntrySubPageSteps PageSteps() { return {sizeof(SizeCheckSubGraphics), 1, BuildPage, PageMode, nullptr, Unload}; }

int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  const EntrySubPageSteps steps = PageSteps();
  return EntrySub_PageGraphicsInit(man, ((SizeCheckSubParts *)graphics)->graphics,
                                   ((const SizeCheckSubData *)data)->tabBar, &steps);
}

int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((SizeCheckSubParts *)graphics)->graphics;
  const SizeCheckSubData *d = (const SizeCheckSubData *)data;
  SizeCheckSubGraphics *v = (SizeCheckSubGraphics *)man->work;
  const SizeCheckSubState *s = (const SizeCheckSubState *)dataMan->work;
  if (!v || !s || EntrySub_IsReady(d->tabBar) != 1) return 0;
  const s32 slot = TabPaletteSlot(g);
  for (u32 i = 0; i < SIZE_CHECK_BUTTONS; i++) {
    if (!v->buttons[i]) continue;
    // The animation goes first, since Look picks its colours from the frame the sprite has
    // reached.
    VoskzuvMain_AnimateButton(v->buttons[i], s->buttonState[i]);
    if (v->labels[i] && v->labels[i]->fontOAM)
      VoskzuvMain_UpdateButtonText(v->buttons[i], v->labels[i]->fontOAM, LABEL_Y, (u32)slot + 4, (u32)slot + 1);
    Look(g, v, i, (u32)man->heapId);
  }
  // The cursor frames the button A would choose.
  if (EntrySub_HasPageFocus(d->tabBar) == 1)
    VoskzuvGraphics_TransformCursor(g, kButtonX[d->selected == 1 ? 0 : 1], BUTTON_Y, 104, 96);
  return 0;
}

int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  const EntrySubPageSteps steps = PageSteps();
  return EntrySub_PageGraphicsExit(man, ((SizeCheckSubParts *)graphics)->graphics,
                                   ((const SizeCheckSubData *)data)->tabBar, &steps);
}

}  // namespace

void SizeCheckSub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc steps[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc drawing[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(SizeCheckSubData), sizeof(SizeCheckSubParts), 2, steps, drawing))
    return;
  SizeCheckSubData *d = (SizeCheckSubData *)screen->data;
  d->request = VoskzuvMain_GetTouchPageRequest(app);
  d->sortData = VoskzuvMain_GetSortData(app);
  d->tabBar = VoskzuvMain_GetTouchScreen(app, 3);
  ((SizeCheckSubParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
  VoskzuvTransition_InitToHeightUpper(heapId, &screen->transitions[0], app, 1);
  VoskzuvTransition_InitToWeightUpper(heapId, &screen->transitions[1], app, 2);
}

void SizeCheckSub_Free(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

}  // namespace QZ_NS
