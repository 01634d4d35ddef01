// The touch screen of an index entry's forms page: one large button that
// shows the next form, by touch or by A once the page has the keys; held,
// it steps on after each slide.
#include <cstring>

#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry_sub.h"
#include "f/voskzuv_forms.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MEMBER_CHARS = 34,
  MEMBER_MAP = 58,
  LAYER_BUTTON = 6,
  TAB_PALETTE_ID = 2111,
  MSG_NEXT_FORM = 101,
  TRANSFER_SUB_BG_PALETTE = 31,
  BUTTON_LINE = 4,
  PALETTE_LINE = 32,
};

// The STATE values share buttonState with the touch events that OnTouch stores there, and both go
// to VoskzuvMain_AnimateButton.
enum : s32 { STATE_HELD = 2, STATE_IDLE = 3, STATE_START = 4, KEY_INPUT_ON_PAGE = 2 };

constexpr s32 BUTTON_X = 128, BUTTON_Y = 144;
constexpr u32 kMembers[4] = {102, ~0u, 100, 101};
// The palette has no member number, just ~0u, beside the id under which Build and TabPaletteSlot
// look up the tab palette in g->resources[1].
constexpr u32 kIds[4] = {13102, TAB_PALETTE_ID, 13100, 13101};

// Called with the button as user data. A press also moves the focus to the page, while holding
// just keeps asking for the next form. Other events change nothing but the button's state.
void OnTouch(u32, u32 event, void *userData) {
  FormSubButton *b = (FormSubButton *)userData;
  b->buttonState = (s32)event;
  if (event == TOUCH_BUTTON_PRESSED) {
    EntrySub_SetPageFocus(b->data->tabBar, 1);
    b->activate = 1;
  } else if (event == TOUCH_BUTTON_HELD) {
    b->activate = 1;
  }
}

void RunButton(FormSubButton *b) {
  if (b->actions) TouchScreenActions_HandleAction(b->actions);
  // A request overrides the state left by the touch event, so pressing A shows the same held
  // button as a touch does.
  if (b->activate) b->buttonState = STATE_HELD;
}

// A failed allocation returns 0 with man->work unset. The data pointer is filled in before the
// handler is registered, because OnTouch reaches the tab bar through it.
int DataInit(VoskzuvDataMan *man, void *data) {
  FormSubButton *b = (FormSubButton *)Heap_Alloc((u32)man->heapId, sizeof(FormSubButton));
  if (!b) {
    ErrorHandling_AssertFail();
    return 0;
  }
  std::memset(b, 0, sizeof *b);
  b->data = (FormSubData *)data;
  b->buttonState = STATE_START;
  // The area is centred on the button sprite: 104 to 184 around y 144, and 8 to 248 around x 128.
  // Moving one means moving the other.
  VoskzuvMain_SetHitTableRect(&b->hitTable[0], 104, 184, 8, 248);
  b->hitTable[1].rect.top = TOUCHSCREEN_END;
  b->actions = TouchScreenActions_RegisterHandler(b->hitTable, 1, OnTouch, b, (u32)man->heapId);
  RunButton(b);
  // Drops a request from a touch already down when the page opens, which would otherwise change
  // the form at once.
  b->activate = 0;
  man->work = b;
  return 1;
}

// Runs the button and passes a request on to the forms page. The state is reset to idle on each
// active call, so the button falls back by itself once neither touch nor key holds it.
int DataMain(VoskzuvDataMan *man, void *data) {
  const FormSubData *d = (const FormSubData *)data;
  FormSubButton *b = (FormSubButton *)man->work;
  if (man->exit) return 1;
  if (man->unchanged || !b || EntrySub_IsReady(d->tabBar) != 1) return 0;
  b->buttonState = STATE_IDLE;
  // The key counts just while the page has the focus and the key input is on the page. Touch is
  // not bound by this, as a press takes the focus itself.
  if (EntrySub_HasPageFocus(d->tabBar) == 1 && VoskzuvSort_KeyInputState(d->sortData) == KEY_INPUT_ON_PAGE &&
      (gSystem.heldKeys & PAD_BUTTON_A))
    b->activate = 1;
  RunButton(b);
  if (b->activate) {
    // Repeats on each call while held. FormMain_NextForm turns requests down while the forms page
    // is busy, and this is what paces the stepping.
    FormMain_NextForm(d->formsPage, 1);
    b->activate = 0;
  }
  return 0;
}

// The touch handler goes first, since it was registered with the button as its user data.
int DataExit(VoskzuvDataMan *man, void *) {
  FormSubButton *b = (FormSubButton *)man->work;
  if (b && b->actions) TouchScreenActions_Free(b->actions);
  if (b) Heap_Free(b);
  man->work = nullptr;
  return 1;
}

// ---------------------------------------------------------------- display

s32 TabPaletteSlot(VoskzuvGraphicData *g) {
  SpriteResource *r = SpriteResourceCollection_Find(g->resources[1], TAB_PALETTE_ID);
  return r ? SpriteTransfer_GetPlttOffset(r, G2D_VRAM_TYPE_2DSUB) : 0;
}

void Build(VoskzuvGraphicData *g, void *work, u32 heapId) {
  FormSubDisplay *v = (FormSubDisplay *)work;
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BUTTON, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BUTTON, 0, 0, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BUTTON);
  VoskzuvGraphics_LoadSpriteResources(v->resources, g->resources, VoskzuvGraphics_GetVARC(g), kMembers, kIds, 0,
                                      G2D_VRAM_TYPE_2DSUB, heapId);
  v->button = VoskzuvGraphics_AddTouchSprite(g, kIds, BUTTON_X, BUTTON_Y, 2, 31, heapId);
  // No real look is -1, so the first active GraphicsMain call loads the background colours.
  v->look = -1;
  Window *window = v->button ? VoskzuvTextManager_NewWindow(g->textManager, 16, 2) : nullptr;
  if (!window) return;
  VoskzuvTextSetup setup = {};
  // Half the text width to the left of the button's centre: a label 80 wide starts at -40.
  setup.x =
      -(s32)VoskzuvTextManager_DisplayMessage(g->textManager, window, VOSKZUV_MESSAGE_BANK, MSG_NEXT_FORM, 0, 0) / 2;
  setup.y = -8;
  SpriteResource *palette = SpriteResourceCollection_Find(g->resources[1], TAB_PALETTE_ID);
  setup.paletteProxy = palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr;
  setup.textManager = g->textManager, setup.window = window, setup.anchor = v->button;
  setup.bgPriority = 2, setup.screen = VOSKZUV_SCREEN_TOUCH, setup.heapId = (s32)heapId;
  v->label = VoskzuvTextManager_NextTextData(&setup);
  VoskzuvTextManager_FreeWindow(window);
  if (v->label && v->label->fontOAM) FontOAM_SetExplicitPaletteOffset(v->label->fontOAM, (u32)TabPaletteSlot(g) + 4);
}

void Mode(void *work, u32 mode) {
  FormSubDisplay *v = (FormSubDisplay *)work;
  if (v->button) Sprite_SetExplicitOAMMode(v->button, mode);
  if (v->label && v->label->fontOAM) FontOAM_SetExplicitOAMMode(v->label->fontOAM, mode);
}

void Unload(VoskzuvGraphicData *g, void *work, u32 heapId) {
  FormSubDisplay *v = (FormSubDisplay *)work;
  // Member 9 is the look for frames 0 and 1, so the background line does not keep the colours of a
  // pressed button. It starts at 4 * 32 = 128.
  VoskzuvGraphics_LoadGraphicVarcPaletteData(g, 9, PAL_LOAD_SUB_BG, BUTTON_LINE * PALETTE_LINE, PALETTE_LINE, heapId);
  if (v->button) Sprite_Delete(v->button), v->button = nullptr;
  if (v->label) VoskzuvTextManager_FreeTextData(v->label), v->label = nullptr;
  VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
}

// Made where used: a table of functions would stand outside machine memory.
EntrySubPageSteps PageSteps() { return {sizeof(FormSubDisplay), 1, Build, Mode, nullptr, Unload}; }

int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  const EntrySubPageSteps steps = PageSteps();
  return EntrySub_PageGraphicsInit(man, ((FormSubParts *)graphics)->graphics, ((const FormSubData *)data)->tabBar,
                                   &steps);
}

// Draws from the button state that DataMain left in the data manager's work. Until that work, the
// display and the tab bar are there, it does nothing.
int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  VoskzuvGraphicData *g = ((FormSubParts *)graphics)->graphics;
  const FormSubData *d = (const FormSubData *)data;
  FormSubDisplay *v = (FormSubDisplay *)man->work;
  const FormSubButton *b = (const FormSubButton *)dataMan->work;
  if (!v || !b || !v->button || EntrySub_IsReady(d->tabBar) != 1) return 0;
  VoskzuvMain_AnimateButton(v->button, (u32)b->buttonState);
  const s32 slot = TabPaletteSlot(g);
  if (v->label && v->label->fontOAM)
    VoskzuvMain_UpdateButtonText(v->button, v->label->fontOAM, -8, (u32)slot + 4, (u32)slot + 1);
  // The button's background takes the colours of its frame.
  const u16 frame = Sprite_GetAnimFrame(v->button);
  // Frames 0 and 1 give look 0, frame 2 look 1 and later frames look 2, which load members 9, 10
  // and 8. The palette is loaded just when the look changes, not on each call.
  const s32 look = frame <= 1 ? 0 : frame == 2 ? 1 : 2;
  if (look != v->look) {
    v->look = look;
    static constexpr u32 kLookMembers[3] = {9, 10, 8};
    VoskzuvGraphics_LoadGraphicVarcPaletteData(g, kLookMembers[look], PAL_LOAD_SUB_BG, BUTTON_LINE * PALETTE_LINE,
                                               PALETTE_LINE, (u32)man->heapId);
  }
  if (EntrySub_HasPageFocus(d->tabBar) == 1) VoskzuvGraphics_TransformCursor(g, BUTTON_X, BUTTON_Y, 228, 64);
  return 0;
}

// The step table is a local rebuilt for the call, and must match the one given to
// EntrySub_PageGraphicsInit.
int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  const EntrySubPageSteps steps = PageSteps();
  return EntrySub_PageGraphicsExit(man, ((FormSubParts *)graphics)->graphics, ((const FormSubData *)data)->tabBar,
                                   &steps);
}

}  // namespace

void FormSub_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc steps[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc drawing[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(FormSubData), sizeof(FormSubParts), 0, steps, drawing)) return;
  FormSubData *d = (FormSubData *)screen->data;
  d->request = VoskzuvMain_GetTouchPageRequest(app);
  d->sortData = VoskzuvMain_GetSortData(app);
  d->tabBar = VoskzuvMain_GetTouchScreen(app, 3);
  // The forms page on the upper screen, which DataMain steps on. FormMain_NextForm returns 0 as
  // long as that page has no data or graphics.
  d->formsPage = VoskzuvMain_GetUpperScreen(app, 3);
  ((FormSubParts *)screen->graphics)->graphics = VoskzuvMain_GetGraphicData(app);
}

void FormSub_Free(VoskzuvScreen *screen) {
  if (!screen->data || !screen->graphics) ErrorHandling_AssertFail();
  VoskzuvScreen_Free(screen);
}

}  // namespace QZ_NS
