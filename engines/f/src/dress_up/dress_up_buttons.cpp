// The dress-up panel's five touch buttons: page arrows, the accessory and
// backdrop tabs and the done button with its text label. Each touch event
// sets the button's frame and sound; the application's callback runs on
// the event the button is set to answer.
#include <cstring>
#include <initializer_list>

#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/dress_up.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/message_bank.h"
#include "f/pltt_transfer.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/sprite_resource.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// The label sits at y 19 and at y 15 while pressed, so a press lifts it by 4 pixels.
enum : u32 {
  TEXT_ARCHIVE = 26,
  LABEL_FONT = 2,
  LABEL_WIDTH = 72,
  LABEL_COLOUR = 1 << 16 | 2 << 8 | 3,
  LABEL_Y = 19,
  LABEL_PRESSED_Y = 15,
  LABEL_PALETTE = 3,
  LABEL_PRESSED_PALETTE = 4,
  SPRITE_PRIORITY = 2,
  PALETTE_MEMBER = 104,
  LABEL_PALETTE_MEMBER = 120,
  SOUND_PAGE = 1665,
  SOUND_TAB = 1661,
  SOUND_DONE = 1506,
};

// The touch area is kept apart from the sprite's position because it starts lower: 8 pixels below
// y for the page arrows, 12 for the others.
struct ButtonPlace {
  s16 x, y;  // the sprite
  u8 left, top, width, height;  // its hit rectangle
};

// Rows are in button index order, with the done button last, as the loops that stop at
// DRESS_UP_BUTTON_DONE rely on.
constexpr ButtonPlace kPlaces[DRESS_UP_BUTTONS] = {
    {48, 144, 48, 152, 40, 24},  {8, 144, 8, 152, 40, 24},      {96, 144, 96, 156, 40, 34},
    {136, 144, 136, 156, 40, 34}, {184, 144, 184, 156, 72, 34}};

// Sprite positions and scales have 12 fraction bits: x 48 becomes 196608.
constexpr FX_fx32 FX32_ONE = 4096;

void NoCallback(DressUpButton *, void *) {}

// Characters, cells and animations carry the button's index; all share
// palette 0.
Sprite *MakeSprite(DressUpGraphics *gfx, u32 index) {
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, (s32)index, 0, (s32)index, (s32)index, -1, -1, FALSE, 0, gfx->resources[0],
                             gfx->resources[1], gfx->resources[2], gfx->resources[3], nullptr, nullptr);
  const AffineSpriteSetup setup = {gfx->spriteList,
                                   &header,
                                   {kPlaces[index].x * FX32_ONE, kPlaces[index].y * FX32_ONE, 0},
                                   {FX32_ONE, FX32_ONE, FX32_ONE},
                                   0,
                                   SPRITE_PRIORITY,
                                   G2D_VRAM_TYPE_2DMAIN,
                                   (s32)DRESS_UP_HEAP};
  // A failed sprite is reported and passed on as null; the code that later uses a button's sprite
  // tests for that.
  Sprite *s = SpriteList_AddAffine(&setup);
  if (!s) ErrorHandling_AssertFail();
  return s;
}

void SetFrame(DressUpButton *b, u16 frame) {
  if (b->sprite) Sprite_SetAnimFrame(b->sprite, frame);
}

// Pressed, released, held, slid off.
u16 ArrowFrame(u32 event) { return event == TOUCH_BUTTON_PRESSED ? 1 : event == TOUCH_BUTTON_HELD ? 2 : 0; }

// Keeps the two tabs exclusive by putting the other one back to frame 0. The chosen tab shows
// frame 2 while held and frame 1 on any other event, so it still looks selected after the release.
void SelectTab(DressUpButtons *buttons, u32 index, u32 event) {
  const u32 other = index == DRESS_UP_BUTTON_ACCESSORY_TAB ? DRESS_UP_BUTTON_BACKDROP_TAB : DRESS_UP_BUTTON_ACCESSORY_TAB;
  SetFrame(&buttons->buttons[other], 0);
  SetFrame(&buttons->buttons[index], event == TOUCH_BUTTON_HELD ? 2 : 1);
  if (event == TOUCH_BUTTON_PRESSED) Sound_PlayEffect(SOUND_TAB);
}

// A release lowers the label but leaves the pressed palette on; the normal palette returns with a
// slide off, which Reset also uses. Holding changes nothing.
void MoveLabelForEvent(DressUpButton *b, u32 event) {
  if (!b->label) return;
  switch (event) {
  case TOUCH_BUTTON_PRESSED:
    FontOAM_SetXY(b->label, 0, LABEL_PRESSED_Y);
    FontOAM_SetExplicitPalette(b->label, LABEL_PRESSED_PALETTE);
    break;
  case TOUCH_BUTTON_RELEASED: FontOAM_SetXY(b->label, 0, LABEL_Y); break;
  case TOUCH_BUTTON_SLID_OFF:
    FontOAM_SetXY(b->label, 0, LABEL_Y);
    FontOAM_SetExplicitPalette(b->label, LABEL_PALETTE);
    break;
  default: break;
  }
}

// Runs the callback on the one event chosen for the button; a null callback is allowed.
void Fire(DressUpButton *b, u32 event) {
  if (event == b->triggerEvent && b->callback) b->callback(b, b->arg);
}

// Draws the text into a temporary window, makes the done button's sprite, then turns the window
// into object characters that follow that sprite. Init must have added the graphics resources and
// the text manager first.
void MakeLabel(DressUpButtons *buttons, DressUpGraphics *gfx) {
  DressUpButton *done = &buttons->buttons[DRESS_UP_BUTTON_DONE];
  Font_InitManager(LABEL_FONT, DRESS_UP_HEAP);
  Window w;
  Window_Init(&w);
  // Nine tiles of 8 pixels make the 72 of LABEL_WIDTH within which the text is centred.
  Window_AddToTopLeftCorner(gfx->bgConfig, &w, 9, 5, 0, 0);
  String *text = MessageBank_GetNewStringFromVARC(TEXT_ARCHIVE, DRESS_UP_TEXT_BANK, 0, DRESS_UP_HEAP);
  if (w.pixels && text) {
    const u32 x = Font_CalcCenterAlignment(LABEL_FONT, text, 0, LABEL_WIDTH);
    Text_AddPrinterWithParamsAndColor(&w, LABEL_FONT, text, x, 0, TEXT_SPEED_NO_TRANSFER, LABEL_COLOUR, nullptr);
  }
  if (text) String_Free(text);
  // Made outside the label's condition, so the button still has its picture when the label cannot
  // be built. The label's template needs this sprite too.
  done->sprite = MakeSprite(gfx, DRESS_UP_BUTTON_DONE);
  // The tests run left to right, so characters are reserved only once there is a window and a
  // sprite to use them. Free later tells from labelChars.size whether a range was taken.
  if (w.pixels && done->sprite &&
      CharTransfer_AllocRange(FontOAM_CalcCharSize(&w, G2D_VRAM_TYPE_2DMAIN, DRESS_UP_HEAP), TRUE,
                              G2D_VRAM_TYPE_2DMAIN, &done->labelChars)) {
    // Id 1 is the label palette that Init added; id 0 belongs to the buttons.
    SpriteResource *palette = SpriteResourceCollection_Find(gfx->resources[1], 1);
    const FontOAMTemplate t = {buttons->textManager,
                               &w,
                               gfx->spriteList,
                               palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr,
                               done->sprite,
                               done->labelChars.offset,
                               0,
                               LABEL_Y,
                               0,
                               SPRITE_PRIORITY,
                               G2D_VRAM_TYPE_2DMAIN,
                               (s32)DRESS_UP_HEAP};
    done->label = FontOAM_New(&t);
  } else {
    ErrorHandling_AssertFail();
  }
  if (w.pixels) Window_Remove(&w);
  Font_Free(LABEL_FONT);
}

}  // namespace

// Order matters: resources first, then the sprites that look them up, then the release of loaded
// data, and the touch handler last, when each button has its callback and rectangle.
void DressUpButtons_Init(DressUpButtons *buttons, DressUpGraphics *gfx) {
  std::memset(buttons, 0, sizeof *buttons);
  buttons->textManager = FontOAMManager_New(1, DRESS_UP_HEAP_WORK);
  for (u32 i = 0; i < DRESS_UP_BUTTONS; i++) {
    // Each button owns three archive members in a row, animation, cells and characters: button 0
    // has 105 to 107 and button 4 has 117 to 119. The palettes lie on either side, at 104 and 120.
    DressUpGraphics_AddCharResource(gfx, gfx->archive, 107 + 3 * i, FALSE, G2D_VRAM_TYPE_2DMAIN, (s32)i);
    DressUpGraphics_AddCellResource(gfx, gfx->archive, 106 + 3 * i, FALSE, (s32)i);
    DressUpGraphics_AddAnimResource(gfx, gfx->archive, 105 + 3 * i, FALSE, (s32)i);
  }
  DressUpGraphics_AddPaletteResource(gfx, gfx->archive, PALETTE_MEMBER, FALSE, G2D_VRAM_TYPE_2DMAIN, 3, 0);
  DressUpGraphics_AddPaletteResource(gfx, gfx->archive, LABEL_PALETTE_MEMBER, FALSE, G2D_VRAM_TYPE_2DMAIN, 2, 1);
  // Stops before the done button, whose sprite MakeLabel creates.
  for (u32 i = 0; i < DRESS_UP_BUTTON_DONE; i++) buttons->buttons[i].sprite = MakeSprite(gfx, i);
  MakeLabel(buttons, gfx);
  for (u32 i = 0; i < DRESS_UP_BUTTONS; i++) {
    DressUpButton *b = &buttons->buttons[i];
    b->triggerEvent = TOUCH_BUTTON_RELEASED;
    b->callback = NoCallback;
    // Button 0 gives top 152, bottom 176, left 48 and right 88.
    const ButtonPlace &p = kPlaces[i];
    // The done button's right edge, 256, wraps to 0: the unsigned test then
    // takes every x to the screen's edge.
    buttons->hitTable[i].rect = {p.top, (u8)(p.top + p.height), p.left, (u8)(p.left + p.width)};
  }
  // Characters and palettes give up their loaded data here, after the last lookup by MakeSprite
  // and MakeLabel. Cells and animations stay until Free removes them.
  for (u32 i = 0; i < DRESS_UP_BUTTONS; i++) {
    if (SpriteResource *r = SpriteResourceCollection_Find(gfx->resources[0], (s32)i))
      SpriteResource_ReleaseData(r);
  }
  for (s32 id : {0, 1})
    if (SpriteResource *r = SpriteResourceCollection_Find(gfx->resources[1], id)) SpriteResource_ReleaseData(r);
  // The panel opens with the accessory tab in its selected frame, set directly so that no sound
  // plays.
  SetFrame(&buttons->buttons[DRESS_UP_BUTTON_ACCESSORY_TAB], 2);
  // The handler gets this struct's address as its parameter, so the struct must not move before
  // Free.
  buttons->touch = TouchScreenActions_RegisterHandler(buttons->hitTable, DRESS_UP_BUTTONS, DressUpButtons_HandleTouch,
                                                      buttons, DRESS_UP_HEAP_WORK);
}

void DressUpButtons_SetCallback(DressUpButtons *buttons, u32 index, DressUpButtonCallback callback, void *arg,
                                u32 triggerEvent) {
  // An index past the end falls on the done button instead of running off the array.
  DressUpButton *b = &buttons->buttons[index < DRESS_UP_BUTTON_DONE ? index : DRESS_UP_BUTTON_DONE];
  b->callback = callback;
  b->arg = arg;
  b->triggerEvent = triggerEvent;
}

// Frame and sound are set before the callback runs, so a callback sees the button already updated
// and may change it again. An unknown index is reported and fires nothing.
void DressUpButtons_HandleTouch(u32 index, u32 event, void *param) {
  auto *buttons = (DressUpButtons *)param;
  switch (index) {
  case DRESS_UP_BUTTON_NEXT_PAGE:
  case DRESS_UP_BUTTON_PREVIOUS_PAGE:
    SetFrame(&buttons->buttons[index], ArrowFrame(event));
    if (event == TOUCH_BUTTON_PRESSED) Sound_PlayEffect(SOUND_PAGE);
    break;
  case DRESS_UP_BUTTON_ACCESSORY_TAB:
  case DRESS_UP_BUTTON_BACKDROP_TAB: SelectTab(buttons, index, event); break;
  case DRESS_UP_BUTTON_DONE:
    SetFrame(&buttons->buttons[index], ArrowFrame(event));
    MoveLabelForEvent(&buttons->buttons[index], event);
    if (event == TOUCH_BUTTON_PRESSED) Sound_PlayEffect(SOUND_DONE);
    break;
  default: ErrorHandling_AssertFail(); return;
  }
  Fire(&buttons->buttons[index], event);
}

// Call this regularly: the registered HandleTouch runs from here.
void DressUpButtons_Update(DressUpButtons *buttons) {
  if (!buttons->touch) {
    ErrorHandling_AssertFail();
    return;
  }
  TouchScreenActions_HandleAction(buttons->touch);
}

// Passing the slid-off event restores the label's place and palette and selects the accessory tab
// without a sound. The page arrows are left alone.
void DressUpButtons_Reset(DressUpButtons *buttons) {
  DressUpButton *done = &buttons->buttons[DRESS_UP_BUTTON_DONE];
  SetFrame(done, 0);
  MoveLabelForEvent(done, TOUCH_BUTTON_SLID_OFF);
  SelectTab(buttons, DRESS_UP_BUTTON_ACCESSORY_TAB, TOUCH_BUTTON_SLID_OFF);
}

// dx and dy are whole pixels. Just the pictures move; hitTable keeps the rectangles Init gave it.
void DressUpButtons_Move(DressUpButtons *buttons, s32 dx, s32 dy) {
  for (DressUpButton &b : buttons->buttons) {
    if (!b.sprite) continue;
    VEC_Vec at = *Sprite_GetPosition(b.sprite);
    at.x += dx * FX32_ONE;
    at.y += dy * FX32_ONE;
    Sprite_SetPosition(b.sprite, &at);
  }
  // The label takes its place from the done sprite, so it is updated after that sprite has moved.
  if (buttons->buttons[DRESS_UP_BUTTON_DONE].label) FontOAM_UpdatePosition(buttons->buttons[DRESS_UP_BUTTON_DONE].label);
}

// gfx must still have its sprite system, since resources and transfer tasks are released through
// it by the ids Init gave them.
void DressUpButtons_Free(DressUpButtons *buttons, DressUpGraphics *gfx) {
  for (u32 i = 0; i < DRESS_UP_BUTTONS; i++) {
    DressUpGraphics_RemoveCellResource(gfx, (s32)i);
    DressUpGraphics_RemoveAnimResource(gfx, (s32)i);
    CharTransfer_ResetTask((s32)i);
  }
  PlttTransfer_ResetTask(0);
  PlttTransfer_ResetTask(1);
  for (u32 i = 0; i < DRESS_UP_BUTTON_DONE; i++) {
    if (buttons->buttons[i].sprite) Sprite_Delete(buttons->buttons[i].sprite);
    std::memset(&buttons->buttons[i], 0, sizeof buttons->buttons[i]);
  }
  DressUpButton *done = &buttons->buttons[DRESS_UP_BUTTON_DONE];
  if (done->labelChars.size) CharTransfer_ClearRange(&done->labelChars);
  // The label's cells go before the sprite they follow.
  if (done->label) FontOAM_Delete(done->label);
  if (done->sprite) Sprite_Delete(done->sprite);
  std::memset(done, 0, sizeof *done);
  // The manager goes after the label that was made from it.
  if (buttons->textManager) FontOAMManager_Free(buttons->textManager);
  if (buttons->touch) TouchScreenActions_Free(buttons->touch);
  buttons->textManager = nullptr;
  buttons->touch = nullptr;
}

}  // namespace QZ_NS
