// The storage box's box menu: jumping to another box through the box list,
// the wallpaper menus and the wallpaper change, and the question whether to
// go on with the box that every mode's back button asks.
#include "m2/box2_seq.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/box_save.h"
#include "m2/cursor_move.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {
enum : u32 {
  WINDOW_MSG = 24,
  WINDOW_JUMP = 25,
  TOOL_ROW_SINGLE = 9,
  BLEND_TRAY = 0x01,
  BLEND_PARTY = 0x02,
  BLEND_BY_RULE = 0x80,
  TABLE_BOX_MENU = 10,
  TABLE_WALLPAPER = 11,
  TABLE_BOX_JUMP = 12,
  TRAY_NAME_POS = 30,
  HAND_NORMAL_ANIM = 6,
  // menu slots of the box menu: jump, wallpaper, name, cancel
  SLOT_JUMP = 2,
  // Box2Bmp_OpenMenu aligns entries to the bottom of six slots, so entry n of the four in sBoxMenu
  // is slot n + 2. These values go to FlashSlot and have to follow that layout.
  SLOT_WALLPAPER = 3,
  SLOT_NAME = 4,
  SLOT_CANCEL = 5,
  // box jump cursor places
  JUMP_UP = 0,
  // Places 1 to 4 are the visible list rows; place r stands for the tray at listTop + r - 1,
  // wrapped at the tray count.
  JUMP_FIRST_ROW = 1,
  JUMP_LAST_ROW = 4,
  JUMP_DOWN = 5,
  JUMP_BACK = 6,
  // wallpaper menu levels
  LEVEL_CATEGORIES = 0,
  LEVEL_SPECIAL = 5,
  LEVEL_SPECIAL2 = 6,
  FLAG_SPECIAL = 1,
  FLAG_SPECIAL2 = 2,
  STEP_CALL_NAME_INPUT = 115,
  WALL_FADE_MASK = 0xC000,
  WALL_FADE_COLOUR = 0x7FFF,
  WALL_FADE_LEVEL = 16,
  BG_PALETTE_BYTES = 512,
};
enum : u16 { SE_CURSOR = 1352, SE_CHOSEN = 1356, SE_CANCEL = 1361, SE_SLIDE = 1641 };
// Step numbers that the functions below return, or hand to a helper as the step to go on with. A
// step that waits for a slide passes its own number and continues at app->subStep when it is
// entered again.
enum : u32 {
  STEP_BOX_MENU_OPEN = 105,
  STEP_BOX_MENU_MAIN = 106,
  STEP_BOX_MENU_CLOSE = 107,
  STEP_BOX_JUMP_OPEN = 108,
  STEP_BOX_JUMP_MAIN = 109,
  STEP_BOX_JUMP_CLOSE = 110,
  STEP_BOX_JUMP_RETURN = 111,
  STEP_WALLPAPER_OPEN = 112,
  STEP_WALLPAPER_MAIN = 113,
  STEP_WALLPAPER_CHANGE = 114,
};
} // namespace

// The box menu and the wallpaper menus: label and flag per entry.
QZ_MACHDATA static u16 sBoxMenu[4 * 2] = {};
// The order of the entries is bound to Box2Seq_BoxMenuMain, which takes entry 0 as jump, 1 as
// wallpaper, 2 as name and 3 as cancel.
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sBoxMenu", sBoxMenu, "u16")
QZ_MACHDATA static u16 sThemeMenu[5 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sThemeMenu", sThemeMenu, "u16")
QZ_MACHDATA static u16 sThemeMenuSpecial[6 * 2] = {};
// Used instead of sThemeMenu when FLAG_SPECIAL is set. Its extra entry takes the top slot,
// position 0, which leads to the special wallpapers.
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sThemeMenuSpecial", sThemeMenuSpecial, "u16")
QZ_MACHDATA static u16 sScenery1Menu[5 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sScenery1Menu", sScenery1Menu, "u16")
QZ_MACHDATA static u16 sScenery2Menu[5 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sScenery2Menu", sScenery2Menu, "u16")
QZ_MACHDATA static u16 sScenery3Menu[5 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sScenery3Menu", sScenery3Menu, "u16")
QZ_MACHDATA static u16 sMiscMenu[5 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sMiscMenu", sMiscMenu, "u16")
QZ_MACHDATA static u16 sSpecialMenu[5 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sSpecialMenu", sSpecialMenu, "u16")
QZ_MACHDATA static u16 sSpecialMenuNext[6 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sSpecialMenuNext", sSpecialMenuNext, "u16")
QZ_MACHDATA static u16 sSpecialMenu2[6 * 2] = {};
QZ_ASSET(QZ_GAME_CODE, "box2_box_menu_sSpecialMenu2", sSpecialMenu2, "u16")

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static u32 Mode(Box2SysWork *sys) { return sys->param->mode; }
static void Se(u16 id) { QJL_SndSEPlay(id); }
// Without save data nothing counts as unlocked, so the shorter menus are shown.
static BOOL Unlocked(Box2SysWork *sys, u32 flag) {
  return sys->param->boxSave && BoxSaveAccessor_CheckFlags(sys->param->boxSave, flag);
}
// count is in entries of two u16, not in array elements. Box2Bmp_OpenMenu copies the values back
// out as u16, so the cast doesn't change them.
static void OpenMenuTable(Box2SysWork *sys, const u16 *table, u32 count) {
  Box2Bmp_OpenMenu(sys, (const u8 *)table, count);
}

// Clears the message window and puts the bar back with its buttons.
static void RestoreBar(Box2SysWork *sys, u32 window) {
  Box2Bmp_ClearMsgWindow(App(sys), window);
  Box2Main_PutMessageFrame(sys);
}

// Starts the slide and returns the step that runs it, with step to follow. A caller that comes
// back to itself must advance subStep before this, or it would repeat its first pass.
static u32 SlideMenuOut(Box2SysWork *sys, u32 step) {
  Box2Frame_SlideMenuOut(App(sys)->frames);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, step);
}

static u32 FlashSlot(Box2SysWork *sys, u32 slot, u32 step) { return Box2Seq_AnimFrameButton(sys, slot, step); }

// The return, leave, summary and search buttons after the box menu: the
// search button stays hidden in the modes without it.
static void PutModeButtons(Box2SysWork *sys) {
  const u32 mode = Mode(sys);
  const u32 search = (mode == BOX2_MODE_ARRANGE || mode == BOX2_MODE_BATTLE_BOX) ? 0 : 1;
  Box2Obj_SetButtons(sys, 0, 0, 1, search);
}

// The mode's tray view again, with the cursor on the tray name.
static u32 BackToModeMain(Box2SysWork *sys) {
  // Restores the icons, the party button and the cursor for the mode in use, then goes to the main
  // step listed for it in kRows.
  Box2AppWork *app = App(sys);
  struct Row {
    u8 table, step;
  };
  static const Row kRows[5] = {{2, 54}, {2, 54}, {3, 17}, {7, 67}, {13, 45}};
  // A mode past the five rows is handled as BOX2_MODE_WITHDRAW, both as the index and in the tests
  // below.
  const u32 mode = Mode(sys) < 5 ? Mode(sys) : (u32)BOX2_MODE_WITHDRAW;
  // Item mode keeps a blend chosen by rule on the tray, while the other modes simply end the
  // dimming set when the menu opened.
  if (mode == BOX2_MODE_ITEMS) Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_TRAY, TRUE);
  else Box2Obj_SetIconsBlend(sys, BLEND_TRAY, FALSE);
  if (mode != BOX2_MODE_WITHDRAW && mode != BOX2_MODE_DEPOSIT) Box2Frame_ShowPartyButton(app);
  // The cursor table is changed before the actor is placed, because the position is looked up in
  // the table in use.
  Box2Ui_ChangeCursor(sys, kRows[mode].table, TRAY_NAME_POS);
  Box2Ui_PlaceCursorActor(sys, TRAY_NAME_POS);
  Box2Obj_ShowCursor(sys, 1);
  return Box2Seq_Goto(sys, kRows[mode].step);
}

// ---------------------------------------------------------------- the box menu

u32 Box2Seq_BoxMenuOpen(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Works in three passes: take away whatever fills the lower screen, draw the menu and slide it
  // in, then set up the prompt and cursor. Each slide comes back to this step, and subStep says
  // where to go on.
  switch (app->subStep) {
  case 0:
    Box2Obj_ShowCursor(sys, 0);
    Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, FALSE);
    Box2Obj_ShowScrollArrows(app, FALSE);
    // Set before the branches, since each of them returns to wait for a slide and the next entry
    // must land in case 1.
    app->subStep = 1;
    if (Box2Frame_IsMenuOnScreen(app->frames)) {
      if (Box2Obj_IsVisible(app, BOX2_OBJ_ITEM)) Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
      Box2Obj_ShowVoskOutline(sys, FALSE);
      RestoreBar(sys, WINDOW_MSG);
      return SlideMenuOut(sys, STEP_BOX_MENU_OPEN);
    }
    if (Box2Frame_IsBoxListIn(app->frames)) {
      Box2Obj_ShowBoxNameFrame(sys, 0, 0);
      Box2Frame_HidePartyButton(app);
      Box2Frame_SlideBoxListOut(app->frames);
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncBoxListSlideIn, STEP_BOX_MENU_OPEN);
    }
    if (Box2Frame_IsPartyAtRight(app->frames)) {
      Box2Frame_HideBoxListButton(app);
      Box2Frame_SlidePartyDown(app->frames);
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_BOX_MENU_OPEN);
    }
    // Nothing has to slide out here, so the menu is drawn within the same call.
    Box2Frame_HidePartyButton(app);
    [[fallthrough]];
  case 1:
    OpenMenuTable(sys, sBoxMenu, 4);
    Box2Frame_SlideMenuIn(app->frames);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_BOX_MENU_OPEN);
  default:
    // The count goes back to 0 because the steps that follow use the same field and expect to
    // start at their first pass.
    app->subStep = 0;
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
    Box2Bmp_PrintPrompt(sys, 0, WINDOW_MSG);
    Box2Ui_ChangeCursor(sys, TABLE_BOX_MENU, 0);
    Box2Ui_PlaceCursorActor(sys, 0);
    Box2Obj_SetAnim(app, BOX2_OBJ_HAND, HAND_NORMAL_ANIM);
    Box2Obj_ShowCursor(sys, 1);
    return STEP_BOX_MENU_MAIN;
  }
}

u32 Box2Seq_BoxMenuMain(Box2SysWork *sys) {
  // Results 0 to 3 are the chosen entry. Without a cursor the step sees no input and stays where
  // it is.
  const s32 r = App(sys)->cursorMove ? CursorMove_Update(App(sys)->cursorMove) : CURSOR_MOVE_NONE;
  switch (r) {
  case 0: Se(SE_CHOSEN); return FlashSlot(sys, SLOT_JUMP, STEP_BOX_JUMP_OPEN);
  case 1:
    Se(SE_CHOSEN);
    // The wallpaper step reads its level from here, so it is reset to start at the categories and
    // not at the level left last time.
    App(sys)->wallpaperMenu = LEVEL_CATEGORIES;
    return FlashSlot(sys, SLOT_WALLPAPER, STEP_WALLPAPER_OPEN);
  case 2: Se(SE_CHOSEN); return FlashSlot(sys, SLOT_NAME, STEP_CALL_NAME_INPUT);
  case 3:
  case CURSOR_MOVE_CANCEL: Se(SE_CANCEL); return FlashSlot(sys, SLOT_CANCEL, STEP_BOX_MENU_CLOSE);
  case CURSOR_MOVE_MOVED: Se(SE_CURSOR); return Box2Seq_RunRequestedVFunc(sys, STEP_BOX_MENU_MAIN);
  default: return STEP_BOX_MENU_MAIN;
  }
}

// What the box menu's close and the jump's close share once the screen is clear.
static u32 CloseToMode(Box2SysWork *sys) {
  // Resets subStep before leaving and shows the scroll arrows and tool buttons that
  // Box2Seq_BoxMenuOpen hid.
  Box2AppWork *app = App(sys);
  app->subStep = 0;
  Box2Obj_ShowScrollArrows(app, TRUE);
  Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, TRUE);
  return BackToModeMain(sys);
}

// The first pass clears the message, puts the buttons back and slides the menu out; the second
// returns to the mode. Backing out of the wallpaper categories also ends here.
u32 Box2Seq_BoxMenuClose(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->subStep == 0) {
    Box2Obj_ShowCursor(sys, 0);
    Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
    Box2Frame_PutMessage(app->frames);
    PutModeButtons(sys);
    app->subStep = 1;
    return SlideMenuOut(sys, STEP_BOX_MENU_CLOSE);
  }
  return CloseToMode(sys);
}

// ---------------------------------------------------------------- the box jump

u32 Box2Seq_BoxJumpOpen(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0:
    // Stays 1 for the whole time the jump list is up; Box2Seq_BoxJumpClose sets it back to 0.
    app->boxJumpActive = 1;
    Box2Obj_ShowCursor(sys, 0);
    RestoreBar(sys, WINDOW_MSG);
    app->subStep = 1;
    return SlideMenuOut(sys, STEP_BOX_JUMP_OPEN);
  case 1:
    app->subStep = 2;
    // If the box list isn't in, it is slid in with the current tray as its first row. If it is
    // already there, listTop is kept and the last pass runs at once.
    if (!Box2Frame_IsBoxListIn(app->frames)) {
      sys->listTop = sys->tray;
      Se(SE_SLIDE);
      return Box2Seq_MovePartyFrame(sys, STEP_BOX_JUMP_OPEN);
    }
    [[fallthrough]];
  default:
    app->subStep = 0;
    Box2Obj_ShowBoxNameFrame(sys, 0, 1);
    // The cursor, the name frame (row 0) and cursorReturnPos all start on the first visible row
    // and have to agree.
    Box2Ui_ChangeCursor(sys, TABLE_BOX_JUMP, JUMP_FIRST_ROW);
    Box2Ui_PlaceCursorActor(sys, JUMP_FIRST_ROW);
    Box2Obj_ShowCursor(sys, 1);
    app->cursorReturnPos = JUMP_FIRST_ROW;
    Box2Bmp_PrintPrompt(sys, 1, WINDOW_JUMP);
    Box2Obj_SetButtons(sys, 0, 1, 1, 1);
    return STEP_BOX_JUMP_MAIN;
  }
}

static u32 JumpScroll(Box2SysWork *sys, s32 d) {
  Se(SE_CURSOR);
  // The scroll is prepared before the function that moves it is started. d is -1 for up and 1 for
  // down, and its sign picks the matching scroll function.
  Box2Main_StartBoxListScroll(sys, d);
  return Box2Seq_RunVFunc(sys, d < 0 ? Box2Main_VFuncBoxMoveScrollRight : Box2Main_VFuncBoxMoveScrollLeft,
                          STEP_BOX_JUMP_MAIN);
}

u32 Box2Seq_BoxJumpMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  u32 tx = 0, ty = 0;
  // Touch dragging is tested before the cursor, so a drag isn't also taken as a choice. The drag
  // step gets its start height in touchY and returns through nextStep.
  if (Box2Ui_GetBoxListScrollTouch(&tx, &ty)) {
    app->touchY = (s32)ty;
    sys->nextStep = STEP_BOX_JUMP_MAIN;
    AllocBoxListDragWork(sys);
    Box2Obj_ShowCursor(sys, 0);
    return BOX2_STEP_LIST_DRAG;
  }
  const s32 r = app->cursorMove ? CursorMove_Update(app->cursorMove) : CURSOR_MOVE_NONE;
  // Read after the update. It tells whether a refused up or down happened at the edge of the list,
  // where it means scrolling.
  const u8 at = app->cursorMove ? CursorMove_GetPos(app->cursorMove) : (u8)0;
  if (r >= (s32)JUMP_FIRST_ROW && r <= (s32)JUMP_LAST_ROW) {
    // Converts the row into a tray, with wrap: listTop 22 and row 4 give 25, which is tray 1 of
    // 24. The subtraction is skipped when the tray count is 0.
    u32 picked = (u32)sys->listTop + (u32)r - 1;
    if (sys->trayCount != 0 && picked >= sys->trayCount) picked -= sys->trayCount;
    app->pickedListTray = (u8)picked;
    // For another box the frame is hidden while the view scrolls, and Box2Seq_BoxJumpReturn shows
    // it again. Choosing the current box just moves the frame to that row.
    if (picked != sys->tray) {
      Box2Obj_ShowBoxNameFrame(sys, 0, 0);
      return Box2Seq_ScrollToPickedBox(sys, STEP_BOX_JUMP_RETURN);
    }
    Se(SE_CURSOR);
    Box2Obj_ShowBoxNameFrame(sys, (u32)r - 1, 1);
    return STEP_BOX_JUMP_MAIN;
  }
  if (r == (s32)JUMP_BACK || r == CURSOR_MOVE_CANCEL) {
    Se(SE_CANCEL);
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, STEP_BOX_JUMP_CLOSE);
  }
  // Up scrolls the list either from its own button or when the cursor is pushed up from the first
  // row; the next line mirrors this for the last row.
  if (r == (s32)JUMP_UP || (r == CURSOR_MOVE_UP_REFUSED && at == JUMP_FIRST_ROW)) return JumpScroll(sys, -1);
  if (r == (s32)JUMP_DOWN || (r == CURSOR_MOVE_DOWN_REFUSED && at == JUMP_LAST_ROW)) return JumpScroll(sys, 1);
  if (r == CURSOR_MOVE_MOVED) {
    Se(SE_CURSOR);
    return Box2Seq_RunRequestedVFunc(sys, STEP_BOX_JUMP_MAIN);
  }
  return STEP_BOX_JUMP_MAIN;
}

// The first pass ends the jump and slides the list away; the second restores the buttons and
// shares the rest with the box menu's close.
u32 Box2Seq_BoxJumpClose(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->subStep == 0) {
    app->boxJumpActive = 0;
    Box2Obj_ShowCursor(sys, 0);
    RestoreBar(sys, WINDOW_JUMP);
    Box2Obj_ShowBoxNameFrame(sys, 0, 0);
    Se(SE_SLIDE);
    app->subStep = 1;
    return Box2Seq_MovePartyFrameTo(sys, STEP_BOX_JUMP_CLOSE);
  }
  PutModeButtons(sys);
  return CloseToMode(sys);
}

u32 Box2Seq_BoxJumpReturn(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const u8 at = app->cursorMove ? CursorMove_GetPos(app->cursorMove) : (u8)JUMP_FIRST_ROW;
  // Place 1 is frame row 0, hence the minus one. On a place outside the rows the frame stays
  // hidden.
  if (at >= JUMP_FIRST_ROW && at <= JUMP_LAST_ROW) Box2Obj_ShowBoxNameFrame(sys, at - 1u, 1);
  return STEP_BOX_JUMP_MAIN;
}

// ---------------------------------------------------------------- wallpapers

// Whether the menu of this level has five entries (slot 0 left empty).
static BOOL ShortMenu(Box2SysWork *sys, u32 level) {
  // Must agree with the counts in DrawWallpaperMenu, because the result decides whether position 0
  // can be used. Levels 1 to 4 have five entries, LEVEL_SPECIAL2 has six, and the other two depend
  // on their flags.
  if (level == LEVEL_CATEGORIES) return !Unlocked(sys, FLAG_SPECIAL);
  if (level == LEVEL_SPECIAL) return !Unlocked(sys, FLAG_SPECIAL2);
  return level < LEVEL_SPECIAL;
}

static void DrawWallpaperMenu(Box2SysWork *sys, u32 level) {
  switch (level) {
  case LEVEL_CATEGORIES:
    if (Unlocked(sys, FLAG_SPECIAL)) OpenMenuTable(sys, sThemeMenuSpecial, 6);
    else OpenMenuTable(sys, sThemeMenu, 5);
    break;
  case 1: OpenMenuTable(sys, sScenery1Menu, 5); break;
  case 2: OpenMenuTable(sys, sScenery2Menu, 5); break;
  case 3: OpenMenuTable(sys, sScenery3Menu, 5); break;
  case 4: OpenMenuTable(sys, sMiscMenu, 5); break;
  case LEVEL_SPECIAL:
    if (Unlocked(sys, FLAG_SPECIAL2)) OpenMenuTable(sys, sSpecialMenuNext, 6);
    else OpenMenuTable(sys, sSpecialMenu, 5);
    break;
  default: OpenMenuTable(sys, sSpecialMenu2, 6); break;
  }
}

u32 Box2Seq_WallpaperMenuOpen(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // A level past the last menu falls back to the categories before it is used to choose a table or
  // prompt.
  if (app->wallpaperMenu > LEVEL_SPECIAL2) app->wallpaperMenu = LEVEL_CATEGORIES;
  switch (app->subStep) {
  case 0:
    Box2Obj_ShowCursor(sys, 0);
    RestoreBar(sys, WINDOW_MSG);
    app->subStep = 1;
    return SlideMenuOut(sys, STEP_WALLPAPER_OPEN);
  case 1:
    DrawWallpaperMenu(sys, app->wallpaperMenu);
    Box2Frame_SlideMenuIn(app->frames);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_WALLPAPER_OPEN);
  default: {
    app->subStep = 0;
    Box2Bmp_PrintPrompt(sys, app->wallpaperMenu == LEVEL_CATEGORIES ? 2 : 3, WINDOW_MSG);
    const BOOL five = ShortMenu(sys, app->wallpaperMenu);
    Box2Ui_ChangeCursor(sys, TABLE_WALLPAPER, five ? 1 : 0);
    // With five entries the top slot is blank, so position 0 is barred and the cursor starts at 1.
    // This comes after Box2Ui_ChangeCursor, which selects the table that the positions belong to.
    if (five && app->cursorMove) CursorMove_DisablePos(app->cursorMove, 0);
    Box2Ui_PlaceCursorActor(sys, five ? 1 : 0);
    Box2Obj_ShowCursor(sys, 1);
    return STEP_WALLPAPER_MAIN;
  }
  }
}

void Box2Seq_PickWallpaper(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  const u32 level = app->wallpaperMenu;
  const BOOL firstPage = level < LEVEL_SPECIAL || (level == LEVEL_SPECIAL && !Unlocked(sys, FLAG_SPECIAL2));
  // Numbers the wallpapers in fours across the levels. Level 1, position 1 gives 1 + 4 - 5 = 0,
  // and level 4, position 4 gives 15. Five-entry pages start at position 1 and subtract 5;
  // six-entry pages start at 0 and subtract 4, so level 5, position 0 gives 16, the same as
  // position 1 of its short form. Level 6 then covers 20 to 23.
  app->pickedWallpaper = (u8)(pos + 4 * level - (firstPage ? 5 : 4));
  app->subStep = 0;
}

// Stores the new level before the flash, since Box2Seq_WallpaperMenuOpen draws from it afterwards.
static u32 ToLevel(Box2SysWork *sys, u32 level, u32 slot) {
  App(sys)->wallpaperMenu = (u8)level;
  return FlashSlot(sys, slot, STEP_WALLPAPER_OPEN);
}

static u32 Pick(Box2SysWork *sys, u32 pos) {
  Box2Seq_PickWallpaper(sys, pos);
  return FlashSlot(sys, pos, STEP_WALLPAPER_CHANGE);
}

u32 Box2Seq_WallpaperMenuMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const s32 r = app->cursorMove ? CursorMove_Update(app->cursorMove) : CURSOR_MOVE_NONE;
  if (r == CURSOR_MOVE_MOVED) {
    Se(SE_CURSOR);
    return Box2Seq_RunRequestedVFunc(sys, STEP_WALLPAPER_MAIN);
  }
  const u32 level = app->wallpaperMenu;
  const BOOL five = ShortMenu(sys, level);
  // Position 5 is the back entry on each level. The categories close the box menu, levels 1 to 4
  // return to the categories with a flash, and the special levels return there directly.
  if (r == 5 || r == CURSOR_MOVE_CANCEL) {
    Se(SE_CANCEL);
    if (level == LEVEL_CATEGORIES) return FlashSlot(sys, 5, STEP_BOX_MENU_CLOSE);
    if (level < LEVEL_SPECIAL) return ToLevel(sys, LEVEL_CATEGORIES, 5);
    app->wallpaperMenu = LEVEL_CATEGORIES;
    return Box2Seq_Goto(sys, STEP_WALLPAPER_OPEN);
  }
  // Drops the remaining cursor codes, and position 0 where that slot is empty.
  if (r < 0 || r > 4 || (r == 0 && five)) return STEP_WALLPAPER_MAIN;
  Se(SE_CHOSEN);
  // Among the categories, positions 1 to 4 are the level numbers themselves, and position 0 opens
  // LEVEL_SPECIAL.
  if (level == LEVEL_CATEGORIES) return ToLevel(sys, r == 0 ? (u32)LEVEL_SPECIAL : (u32)r, (u32)r);
  // On the six-entry special pages position 4 turns to the other page, so it has to be caught
  // before Pick would count it as a wallpaper.
  if (r == 4 && level == LEVEL_SPECIAL && !five) return ToLevel(sys, LEVEL_SPECIAL2, 4);
  if (r == 4 && level == LEVEL_SPECIAL2) return ToLevel(sys, LEVEL_SPECIAL, 4);
  return Pick(sys, (u32)r);
}

u32 Box2Seq_WallpaperChange(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Runs in four passes: fade out, swap the wallpaper, fade back, return to the menu. The swap
  // sits between the fades so that the change isn't seen happening.
  switch (app->subStep) {
  case 0:
    Box2Obj_ShowCursor(sys, 0);
    if (app->paletteFade) {
      // Takes the colours now in VRAM as the fade's source, so that it starts from what is on
      // screen.
      PaletteFade_LoadFromVRAM(app->paletteFade, 0, 0, BG_PALETTE_BYTES);
      PaletteFade_StartFade(app->paletteFade, 1, WALL_FADE_MASK, 0, 0, WALL_FADE_LEVEL, WALL_FADE_COLOUR,
                            QJL_VBlankGetTCBMgr());
    }
    app->subStep = 1;
    // The fade step goes on to nextStep, which leads back here with subStep already advanced.
    sys->nextStep = STEP_WALLPAPER_CHANGE;
    return BOX2_STEP_PALETTE_FADE;
  case 1: {
    // A number past the known wallpapers becomes 0, so neither the screen nor the save gets one
    // that doesn't exist.
    const u32 w = app->pickedWallpaper < BOX2_WALLPAPERS ? app->pickedWallpaper : 0u;
    Box2Main_WallPaperChange(sys, w);
    if (sys->param->boxSave) BoxSaveAccessor_SetWallpaper(sys->param->boxSave, sys->tray, w);
    // The tray's picture in the box list is rebuilt once the new wallpaper is set, then refreshed
    // to show it.
    Box2Obj_MakeTrayIconChar(sys, sys->tray);
    Box2Obj_RefreshTrayIcon(sys, sys->tray);
    app->subStep = 2;
    return STEP_WALLPAPER_CHANGE;
  }
  case 2:
    if (app->paletteFade)
      PaletteFade_StartFade(app->paletteFade, 1, WALL_FADE_MASK, 0, WALL_FADE_LEVEL, 0, WALL_FADE_COLOUR,
                            QJL_VBlankGetTCBMgr());
    app->subStep = 3;
    sys->nextStep = STEP_WALLPAPER_CHANGE;
    return BOX2_STEP_PALETTE_FADE;
  default:
    // Returns to the same wallpaper menu, so another one can be picked straight away.
    Box2Obj_ShowCursor(sys, 1);
    app->subStep = 0;
    return STEP_WALLPAPER_MAIN;
  }
}

// ---------------------------------------------------------------- the continue question

void DimActorsForNameInput(Box2SysWork *sys) {
  // Dims the icons behind the question according to the mode. Deposit dims the party and leaves
  // the scroll arrows alone; the default case looks at where the party frame stands to choose
  // between party and tray.
  Box2AppWork *app = App(sys);
  switch (Mode(sys)) {
  case BOX2_MODE_DEPOSIT: Box2Obj_SetIconsBlend(sys, BLEND_PARTY, TRUE); break;
  case BOX2_MODE_WITHDRAW:
  case BOX2_MODE_ITEMS:
    Box2Obj_ShowScrollArrows(app, FALSE);
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
    break;
  default:
    Box2Obj_ShowScrollArrows(app, FALSE);
    Box2Obj_SetIconsBlend(sys, Box2Frame_IsPartyAtLeft(app->frames) ? BLEND_PARTY : BLEND_TRAY, TRUE);
    break;
  }
}

// Asks whether to go on with the box: hides the cursor and tool buttons, prints the question, dims
// the icons and hands over to the yes/no choice, which supplies the next step.
u32 Box2Seq_NameInputOpen(Box2SysWork *sys) {
  Box2Obj_ShowCursor(sys, 0);
  Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, FALSE);
  Box2Bmp_PrintContinue(sys, WINDOW_MSG);
  DimActorsForNameInput(sys);
  return Box2Seq_OpenYesNo(sys, BOX2_YESNO_CONTINUE);
}

} // namespace QZ_NS
