// The twelve movable pieces of the storage box's lower screen: six menu
// buttons, the message bar, the marking panel, the party panel, the box list
// and the two bottom-bar buttons. A slide moves a piece one tile a frame.
#include "m2/box2.h"

#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {
// SLOT_ values index the pieces in the frame system and WIN_ values index app->windows. The six
// menu buttons must stay consecutive in both, as loops add 0 to 5 to the first.
enum : u32 {
  SLOT_MENU = 0,
  MENU_SLOTS = 6,
  SLOT_MESSAGE = 6,
  SLOT_MARKING = 7,
  SLOT_PARTY = 8,
  SLOT_BOX_LIST = 9,
  SLOT_PARTY_BUTTON = 10,
  SLOT_BOX_LIST_BUTTON = 11,
  WIN_MENU = 14,
  WIN_PARTY_BUTTON = 22,
  WIN_BOX_LIST_BUTTON = 23,
  GFX_ARCHIVE = 117,
  SCREEN_PARTY = 9,
  SCREEN_PARTY_BATTLE_BOX = 8,
  SCREEN_MARKING = 10,
  SCREEN_BOX_LIST = 11,
};
// Tile positions. The visible area is 32 by 24 tiles, so OUT_X and OUT_Y are the first column and
// row outside it.
enum : s8 {
  MENU_IN_X = 21,
  OUT_X = 32,
  OUT_Y = 24,
  PARTY_LEFT_X = 2,
  PARTY_RIGHT_X = 21,
  PARTY_UP_Y = 6,
  MARKING_X = 21,
  MARKING_IN_Y = 5,
  BAR_Y = 21,
};
} // namespace

static s8 SlotX(BGWinFrame *f, u32 slot) {
  s8 x, y;
  BGWinFrame_GetPos(f, slot, &x, &y);
  return x;
}
static s8 SlotY(BGWinFrame *f, u32 slot) {
  s8 x, y;
  BGWinFrame_GetPos(f, slot, &x, &y);
  return y;
}

// ---------------------------------------------------------------- set-up

static void InitWindowFrame(BGWinFrame *frames, u32 slot, const PrintWindow *window) {
  const BmpWin *w = window->window;
  // A slot whose window does not exist is left uninitialised, so the windows must be created
  // before their frames.
  if (!w) return;
  // The slot shows the window's characters wherever it is put.
  BGWinFrame_InitFrame(frames, slot, w->bgFrame, w->sizeX, w->sizeY);
  u16 *screen = BGWinFrame_GetScreen(frames, slot);
  // A screen entry holds the palette in its top four bits and the character number below. Palette
  // 2, charPos 10 and i 3 give 8192 + 13 = 8205.
  for (u32 i = 0; i < (u32)w->sizeX * w->sizeY; i++) screen[i] = (u16)(w->palette * 4096 + w->charPos + i);
}

void Box2Bmp_InitMenuFrames(Box2AppWork *app) {
  for (u32 s = 0; s < MENU_SLOTS; s++) InitWindowFrame(app->frames, SLOT_MENU + s, &app->windows[WIN_MENU + s]);
}

static void InitMessageFrame(Box2SysWork *sys) {
  BGWinFrame *frames = sys->app->frames;
  BGWinFrame_InitFrame(frames, SLOT_MESSAGE, 0, 32, 3);
  // Takes over the bottom three rows, 21 to 23, of background 0's screen, starting at entry 672.
  // If that screen has no buffer the slot's contents are not filled here.
  if (const u16 *screen = QJL_BGSysIsScrHeapExists(0)) BGWinFrame_SetScreen(frames, SLOT_MESSAGE, screen + 21 * 32);
}

static void LoadFrameScreen(BGWinFrame *frames, u32 slot, u32 file) {
  BGWinFrame_LoadScreen(frames, slot, GFX_ARCHIVE, file, TRUE);
}

static void PutMenuOffscreen(BGWinFrame *frames) {
  // The buttons sit three rows apart, at rows 2, 5, 8, 11, 14 and 17; the same formula is used
  // wherever the menu is placed, so a slide needs to change x only.
  for (u32 s = 0; s < MENU_SLOTS; s++) BGWinFrame_Put(frames, SLOT_MENU + s, OUT_X, (s8)(2 + 3 * s));
}

// Creates the frame system and then fills its slots. The menu windows in app->windows must exist
// beforehand, and each slot is initialised before its screen is loaded.
void Box2Frame_Init(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  app->frames = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, BOX2_FRAMES, BOX2_APP_HEAP);
  BGWinFrame *frames = app->frames;
  Box2Bmp_InitMenuFrames(app);
  InitMessageFrame(sys);
  Box2Bmp_InitPartyButton(sys);
  InitWindowFrame(frames, SLOT_PARTY_BUTTON, &app->windows[WIN_PARTY_BUTTON]);
  Box2Bmp_InitBoxListButton(sys);
  InitWindowFrame(frames, SLOT_BOX_LIST_BUTTON, &app->windows[WIN_BOX_LIST_BUTTON]);
  BGWinFrame_InitFrame(frames, SLOT_PARTY, 1, 11, 15);
  LoadFrameScreen(frames, SLOT_PARTY,
                  sys->param->mode == BOX2_MODE_BATTLE_BOX ? SCREEN_PARTY_BATTLE_BOX : SCREEN_PARTY);
  BGWinFrame_InitFrame(frames, SLOT_MARKING, 1, 11, 15);
  LoadFrameScreen(frames, SLOT_MARKING, SCREEN_MARKING);
  Box2Bmp_InitMarkingFrame(sys);
  BGWinFrame_InitFrame(frames, SLOT_BOX_LIST, 1, 11, 21);
  LoadFrameScreen(frames, SLOT_BOX_LIST, SCREEN_BOX_LIST);
  // Gives the menu a known starting place, which the slide functions read back to work out their
  // distance.
  PutMenuOffscreen(frames);
}

void Box2Frame_Delete(Box2AppWork *app) {
  if (app->frames) BGWinFrame_Delete(app->frames);
  // Resetting the pointer makes a second call harmless.
  app->frames = nullptr;
}

// ---------------------------------------------------------------- menu buttons

void Box2Frame_ShowMenu(BGWinFrame *frames) {
  for (u32 s = 0; s < MENU_SLOTS; s++) BGWinFrame_Put(frames, SLOT_MENU + s, MENU_IN_X, (s8)(2 + 3 * s));
}

// Besides hiding the buttons, this records them at OUT_X, so Box2Frame_IsMenuOnScreen answers
// FALSE and the next slide in covers the full distance.
void Box2Frame_HideMenu(BGWinFrame *frames) {
  for (u32 s = 0; s < MENU_SLOTS; s++) {
    BGWinFrame_Hide(frames, SLOT_MENU + s);
    BGWinFrame_Put(frames, SLOT_MENU + s, OUT_X, (s8)(2 + 3 * s));
  }
}

static void StartMenuMove(BGWinFrame *frames, s8 step, u8 steps) {
  for (u32 s = 0; s < MENU_SLOTS; s++) BGWinFrame_StartMove(frames, SLOT_MENU + s, step, 0, steps);
}

// Only starts the slide; Box2Frame_MenuMoveStep must then be called until it returns FALSE. The
// first button's x stands for all six, as they move together.
void Box2Frame_SlideMenuIn(BGWinFrame *frames) {
  const s8 x = SlotX(frames, SLOT_MENU);
  // The step count is the distance left: 32 - 21 = 11 from outside, fewer from a position in
  // between, and no move at all if the menu is already in.
  if (x != MENU_IN_X) StartMenuMove(frames, -1, (u8)(x - MENU_IN_X));
}

void Box2Frame_SlideMenuOut(BGWinFrame *frames) {
  const s8 x = SlotX(frames, SLOT_MENU);
  // A menu at x 25 needs 7 steps to reach 32.
  if (x != OUT_X) StartMenuMove(frames, 1, (u8)(OUT_X - x));
}

// Steps every button even after one has reported movement, as stopping early would leave the rest
// behind.
BOOL Box2Frame_MenuMoveStep(BGWinFrame *frames) {
  BOOL moving = FALSE;
  for (u32 s = 0; s < MENU_SLOTS; s++)
    if (BGWinFrame_MoveStep(frames, SLOT_MENU + s)) moving = TRUE;
  return moving;
}

// Also TRUE during a slide, while Box2Frame_IsMenuIn is TRUE only at the final column.
BOOL Box2Frame_IsMenuOnScreen(BGWinFrame *frames) { return SlotX(frames, SLOT_MENU) != OUT_X; }

BOOL Box2Frame_IsMenuIn(BGWinFrame *frames) { return SlotX(frames, SLOT_MENU) == MENU_IN_X; }

// ---------------------------------------------------------------- party panel

void Box2Frame_PutPartyLeft(BGWinFrame *frames) { BGWinFrame_Put(frames, SLOT_PARTY, PARTY_LEFT_X, PARTY_UP_Y); }
void Box2Frame_PutPartyRight(BGWinFrame *frames) { BGWinFrame_Put(frames, SLOT_PARTY, PARTY_RIGHT_X, PARTY_UP_Y); }
// The two Below variants choose the column for a later Box2Frame_SlidePartyUp, which changes y
// only.
void Box2Frame_PutPartyLeftBelow(BGWinFrame *frames) { BGWinFrame_Put(frames, SLOT_PARTY, PARTY_LEFT_X, OUT_Y); }
void Box2Frame_PutPartyRightBelow(BGWinFrame *frames) { BGWinFrame_Put(frames, SLOT_PARTY, PARTY_RIGHT_X, OUT_Y); }

void Box2Frame_SlidePartyUp(BGWinFrame *frames) {
  const s8 y = SlotY(frames, SLOT_PARTY);
  // From below the screen this is 24 - 6 = 18 steps; a panel already up is not moved.
  if (y != PARTY_UP_Y) BGWinFrame_StartMove(frames, SLOT_PARTY, 0, -1, (u8)(y - PARTY_UP_Y));
}

void Box2Frame_SlidePartyDown(BGWinFrame *frames) {
  const s8 y = SlotY(frames, SLOT_PARTY);
  if (y != OUT_Y) BGWinFrame_StartMove(frames, SLOT_PARTY, 0, 1, (u8)(OUT_Y - y));
}

void Box2Frame_SlidePartyRight(BGWinFrame *frames) {
  // The distance is fixed at 19 tiles and the present x is not read, so the panel has to start at
  // PARTY_LEFT_X to end at PARTY_RIGHT_X.
  BGWinFrame_StartMove(frames, SLOT_PARTY, 1, 0, PARTY_RIGHT_X - PARTY_LEFT_X);
}

void Box2Frame_SlidePartyLeft(BGWinFrame *frames) {
  // Likewise needs the panel at PARTY_RIGHT_X when it starts.
  BGWinFrame_StartMove(frames, SLOT_PARTY, -1, 0, PARTY_RIGHT_X - PARTY_LEFT_X);
}

// Advances the panel by a frame and takes the creature icons along, which are separate objects and
// would otherwise stay behind.
BOOL Box2Frame_PartyMoveStep(Box2SysWork *sys) {
  BGWinFrame *frames = sys->app->frames;
  s8 x0, y0, x1, y1;
  BGWinFrame_GetPos(frames, SLOT_PARTY, &x0, &y0);
  const BOOL moving = BGWinFrame_MoveStep(frames, SLOT_PARTY);
  BGWinFrame_GetPos(frames, SLOT_PARTY, &x1, &y1);
  // Comparing positions instead of using the return value ties the icons to real movement, so a
  // step that changes nothing costs no icon update.
  if (x0 != x1 || y0 != y1) Box2Obj_MovePartyIconsWithFrame(sys);
  return moving;
}

BOOL Box2Frame_IsPartyAtRight(BGWinFrame *frames) {
  return SlotX(frames, SLOT_PARTY) == PARTY_RIGHT_X && SlotY(frames, SLOT_PARTY) == PARTY_UP_Y;
}
BOOL Box2Frame_IsPartyAtLeft(BGWinFrame *frames) {
  return SlotX(frames, SLOT_PARTY) == PARTY_LEFT_X && SlotY(frames, SLOT_PARTY) == PARTY_UP_Y;
}
// Looks at y only, so it holds for the left and the right column alike.
BOOL Box2Frame_IsPartyUp(BGWinFrame *frames) { return SlotY(frames, SLOT_PARTY) == PARTY_UP_Y; }

// ---------------------------------------------------------------- marking panel

void Box2Frame_SlideMarkingIn(BGWinFrame *frames) {
  // Placing the panel below the screen first makes the fixed 19 steps end at row 5, wherever it
  // was before.
  BGWinFrame_Put(frames, SLOT_MARKING, MARKING_X, OUT_Y);
  BGWinFrame_StartMove(frames, SLOT_MARKING, 0, -1, OUT_Y - MARKING_IN_Y);
}

void Box2Frame_SlideMarkingOut(BGWinFrame *frames) {
  // Expects the panel at MARKING_IN_Y, as the slide in leaves it.
  BGWinFrame_StartMove(frames, SLOT_MARKING, 0, 1, OUT_Y - MARKING_IN_Y);
}

BOOL Box2Frame_MarkingMoveStep(Box2SysWork *sys) {
  BGWinFrame *frames = sys->app->frames;
  s8 x0, y0, x1, y1;
  BGWinFrame_GetPos(frames, SLOT_MARKING, &x0, &y0);
  const BOOL moving = BGWinFrame_MoveStep(frames, SLOT_MARKING);
  BGWinFrame_GetPos(frames, SLOT_MARKING, &x1, &y1);
  // The mark icons follow the panel in the same way as the creature icons follow the party panel.
  if (x0 != x1 || y0 != y1) Box2Obj_MoveMarkIcons(sys);
  return moving;
}

// ---------------------------------------------------------------- box list and bottom bar

void Box2Frame_SlideBoxListIn(BGWinFrame *frames) {
  // Starts from the right edge each time, so the 11 steps always end at column 21.
  BGWinFrame_Put(frames, SLOT_BOX_LIST, OUT_X, 0);
  BGWinFrame_StartMove(frames, SLOT_BOX_LIST, -1, 0, OUT_X - MENU_IN_X);
}

void Box2Frame_SlideBoxListOut(BGWinFrame *frames) {
  // Reads no position, so the list must be fully in when this is called.
  BGWinFrame_StartMove(frames, SLOT_BOX_LIST, 1, 0, OUT_X - MENU_IN_X);
}

BOOL Box2Frame_IsBoxListIn(BGWinFrame *frames) { return SlotX(frames, SLOT_BOX_LIST) == MENU_IN_X; }

// The bar is 32 tiles wide and 3 high, so row 21 fills the bottom of the screen.
void Box2Frame_PutMessage(BGWinFrame *frames) { BGWinFrame_Put(frames, SLOT_MESSAGE, 0, BAR_Y); }

// Both bottom-bar buttons and the message bar are put at the same corner, so callers have to
// choose which of them is shown.
void Box2Frame_ShowPartyButton(Box2AppWork *app) { BGWinFrame_Put(app->frames, SLOT_PARTY_BUTTON, 0, BAR_Y); }
void Box2Frame_ShowBoxListButton(Box2AppWork *app) { BGWinFrame_Put(app->frames, SLOT_BOX_LIST_BUTTON, 0, BAR_Y); }
void Box2Frame_HidePartyButton(Box2AppWork *app) { BGWinFrame_Hide(app->frames, SLOT_PARTY_BUTTON); }
void Box2Frame_HideBoxListButton(Box2AppWork *app) { BGWinFrame_Hide(app->frames, SLOT_BOX_LIST_BUTTON); }

} // namespace QZ_NS
