// The lower screen's menus answered the same way: a touch on a button, or
// the keypad cursor moved and confirmed; an accepted answer plays a short
// press animation on the menu's tiles and labels before the menu goes.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/font_oam.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/touch_screen.h"

namespace QZ_NS {

namespace {

// Every press task is started with this priority through StartMenuTransitionTask.
constexpr u32 kPressPriority = 1300;
// A fresh press of one of these keys wakes the keypad cursor in BattleSystem_MenuKeys; other keys
// leave it hidden.
constexpr u32 kNewKeys =
    PAD_BUTTON_A | PAD_BUTTON_B | PAD_KEY_RIGHT | PAD_KEY_LEFT | PAD_KEY_UP | PAD_KEY_DOWN | PAD_BUTTON_X | PAD_BUTTON_Y;
// kBack is a result, as the result tables and process functions use it; kNone stands both for no
// button and for no answer, so button indexes must be tested with >= 0 before they index a table.
constexpr int kBack = 255, kNone = -1;
// A cell with this value in a cursor grid is stepped over by BattleSystem_MoveCursor.
constexpr u8 kHole = 0xFF;
// Pixels by which the cursor's corners sit inside the touch rectangle.
constexpr s32 kInset = 8;

// The menus' rectangles {top, bottom, left, right}, each list ending with
// top 0xFF; results, slot bytes and cursor grids by button.
QZ_MACHDATA u8 sActionMenuTouchRects[5][4];
// Each rectangle table has one row more than its menu has buttons, for the end mark. Five rows
// here mean four buttons, and byte 16 must read 0xFF or BattleSystem_MenuInput refuses the menu.
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sActionMenuTouchRects", sActionMenuTouchRects, "u8")
QZ_MACHDATA u8 sFirstBattleMenuTouchRects[2][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sFirstBattleMenuTouchRects", sFirstBattleMenuTouchRects, "u8")
QZ_MACHDATA u8 sWendmoorMenuTouchRects[5][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sWendmoorMenuTouchRects", sWendmoorMenuTouchRects, "u8")
QZ_MACHDATA u8 sMoveSelectMenuTouchRects[6][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sMoveSelectMenuTouchRects", sMoveSelectMenuTouchRects, "u8")
QZ_MACHDATA u8 sTargetSelectMenuTouchRects[6][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sTargetSelectMenuTouchRects", sTargetSelectMenuTouchRects, "u8")
QZ_MACHDATA u8 sYesNoMenuTouchRects[3][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sYesNoMenuTouchRects", sYesNoMenuTouchRects, "u8")
QZ_MACHDATA u8 sStopMenuTouchRects[2][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sStopMenuTouchRects", sStopMenuTouchRects, "u8")
QZ_MACHDATA s32 sActionMenuButtonResults[4];
// Result and slot tables are indexed by button, in the same order as the menu's rectangles, so a
// reordered rectangle needs its result and slot byte moved too.
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sActionMenuButtonResults", sActionMenuButtonResults, "s32")
QZ_MACHDATA s32 sFightRunButtonResults[4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sFightRunButtonResults", sFightRunButtonResults, "s32")
QZ_MACHDATA s32 sMoveSelectButtonResults[5];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sMoveSelectButtonResults", sMoveSelectButtonResults, "s32")
QZ_MACHDATA s32 sTargetSelectButtonResults[5];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sTargetSelectButtonResults", sTargetSelectButtonResults, "s32")
QZ_MACHDATA s32 sYesNoButtonResults[2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sYesNoButtonResults", sYesNoButtonResults, "s32")
QZ_MACHDATA s32 sStopMenuButtonResults[1];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sStopMenuButtonResults", sStopMenuButtonResults, "s32")
QZ_MACHDATA u8 Unused_ov16_02270A08[4];
// Despite its name this table is in use: the action menu rows take it as their slot bytes.
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_Unused_ov16_02270A08", Unused_ov16_02270A08, "u8")
QZ_MACHDATA u8 sFightRunButtonSlots[4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sFightRunButtonSlots", sFightRunButtonSlots, "u8")
QZ_MACHDATA u8 sMoveSelectButtonSlots[5];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sMoveSelectButtonSlots", sMoveSelectButtonSlots, "u8")
QZ_MACHDATA u8 sTargetSelectButtonSlots[5];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sTargetSelectButtonSlots", sTargetSelectButtonSlots, "u8")
QZ_MACHDATA u8 sYesNoButtonSlots[2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sYesNoButtonSlots", sYesNoButtonSlots, "u8")
QZ_MACHDATA u8 sStopMenuButtonSlots[1];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sStopMenuButtonSlots", sStopMenuButtonSlots, "u8")
QZ_MACHDATA u8 sBattleMenuButtonLayout[2][3];
// The grids are [rows][columns] of button numbers. A button wider than one column repeats its
// number in neighbouring cells, and the cursor code treats these as one place.
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sBattleMenuButtonLayout", sBattleMenuButtonLayout, "u8")
QZ_MACHDATA u8 vidArozMenuButtonLayout[2][1];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_vidArozMenuButtonLayout", vidArozMenuButtonLayout, "u8")
QZ_MACHDATA u8 sMoveMenuButtonLayout[3][2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sMoveMenuButtonLayout", sMoveMenuButtonLayout, "u8")
QZ_MACHDATA u8 sSelectTargetMenuButtonLayout[3][2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sSelectTargetMenuButtonLayout", sSelectTargetMenuButtonLayout, "u8")
QZ_MACHDATA u8 sYesNoMenuButtonLayout[2][1];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sYesNoMenuButtonLayout", sYesNoMenuButtonLayout, "u8")
// The press animations: three tile offsets per button and its rectangle
// {top, bottom, left, right} in tiles.
QZ_MACHDATA s16 sMenuButtonPressKeyframes[4][3];
// The press tasks read offset 2 on their first step and offset 1 on their second.
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sMenuButtonPressKeyframes", sMenuButtonPressKeyframes, "s16")
QZ_MACHDATA u8 sMenuButtonPressTilemapRects[4][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sMenuButtonPressTilemapRects", sMenuButtonPressTilemapRects, "u8")
QZ_MACHDATA s16 sMoveButtonPressKeyframes[5][3];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sMoveButtonPressKeyframes", sMoveButtonPressKeyframes, "s16")
QZ_MACHDATA u8 sMoveButtonPressTilemapRects[5][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sMoveButtonPressTilemapRects", sMoveButtonPressTilemapRects, "u8")
QZ_MACHDATA s16 sTargetSelectButtonPressKeyframes[5][3];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sTargetSelectButtonPressKeyframes",
         sTargetSelectButtonPressKeyframes, "s16")
QZ_MACHDATA u8 sTargetSelectButtonPressTilemapRects[5][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sTargetSelectButtonPressTilemapRects",
         sTargetSelectButtonPressTilemapRects, "u8")
QZ_MACHDATA s16 sYesNoButtonPressKeyframes[2][3];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sYesNoButtonPressKeyframes", sYesNoButtonPressKeyframes, "s16")
QZ_MACHDATA u8 sYesNoButtonPressTilemapRects[2][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sYesNoButtonPressTilemapRects", sYesNoButtonPressTilemapRects, "u8")
QZ_MACHDATA s16 sStopButtonPressKeyframes[1][3];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sStopButtonPressKeyframes", sStopButtonPressKeyframes, "s16")
QZ_MACHDATA u8 sStopButtonPressTilemapRects[1][4];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sStopButtonPressTilemapRects", sStopButtonPressTilemapRects, "u8")
// The target slots each layout lets the player choose.
QZ_MACHDATA u8 sMoveTargetSlotFlags[12][4];
// One row per target layout, one column per target slot 0 to 3; GetTargetSlotFlags reads it.
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_input_sMoveTargetSlotFlags", sMoveTargetSlotFlags, "u8")

const BattleMenuConfig *Row(BattleSubscreen *s) { return BattleSubscreen_MenuConfig(s->currentMenu); }
// Four bytes starting at cursorActive are used as one array: [0] active, [1] row, [2] column.
// BattleSystem_MenuInput clears all four together, so these fields must stay adjacent and in this
// order.
u8 *CursorState(BattleSubscreen *s) { return &s->cursorActive; }
BattleSystem *Sys(BattleSubscreen *s) { return s->battleSys; }

// The battler of the menu's battler type, whose remembered cursor it uses.
u8 *Remembered(BattleSubscreen *s) {
  // Bytes used in the result: [0] and [1] are column and row in the action menu, [2] and [3] in
  // the move menu, [4] and [5] in the target menu, and [6] is the target layout they were saved
  // under.
  const u32 b = BattleSystem_GetBattlerOfType(Sys(s), s->battlerType);
  BattlerData *data = b < BATTLERS_MAX ? BattleSystem_GetBattlerData(Sys(s), b) : nullptr;
  // Stands in when no battler has the type, so callers can read and write without a null check. It
  // is static, so what is written here stays for the next such call.
  static QZ_MACHBSS u8 sNowhere[8];
  return data ? BattlerData_GetSavedCursorPosition(data) : sNowhere;
}

// A button's rectangle; none past the menu's buttons.
const u8 *Rect(BattleSubscreen *s, int button) {
  // Four bytes per button, so button 2 starts at byte 8.
  const BattleMenuConfig *row = Row(s);
  return button >= 0 && button < row->buttons ? row->touchRects + 4 * button : nullptr;
}

// Does nothing without a renderer or for a number that is not one of the menu's buttons, so a
// hole's 0xFF is harmless here. The rectangle's order is top, bottom, left, right while the
// renderer takes left and right first: {16, 64, 32, 96} is drawn as left 40, right 88, top 24,
// bottom 56.
void DrawAround(BattleSubscreen *s, int button) {
  const u8 *r = Rect(s, button);
  if (!s->cursorRenderer || !r) return;
  BattleSystem_DrawCursor(s->cursorRenderer, r[2] + kInset, r[3] - kInset, r[0] + kInset, r[1] - kInset,
                          SUBSCREEN_OBJ_OFFSET);
}

// The grid is stored row by row: with 3 columns, row 1 and column 2 read index 5. The column count
// must be the grid's real width, even when fewer columns are in play.
int Cell(const u8 *layout, int columns, u8 *state) { return layout[state[1] * columns + state[2]]; }

// The first button whose result is `result`, in list order.
int ButtonOfResult(BattleSubscreen *s, int result) {
  // Lets the B button answer like a touch on the cancel button: cursor functions return button
  // numbers, so the wanted result has to be turned back into one.
  const BattleMenuConfig *row = Row(s);
  for (int i = 0; i < row->buttons; i++)
    if (row->buttonResults[i] == result) return i;
  return kNone;
}

void StartMenuTransitionTask(SysTaskFunc func, BattleSubscreen *s) {
  // A press over a running one ends it: the old task, left running, would
  // go on over the new press's cleared record.
  if (s->buttonPressTask) ErrorHandling_AssertFail(), StopMenuTransitionTask(s);
  // The record is wiped here, so callers fill s->press after this call; values written before it
  // would be lost.
  std::memset(&s->press, 0, sizeof s->press);
  s->buttonPressTask = SysTask_Start(func, s, kPressPriority);
}

// The shift is relative to the label's present position, so the two steps of a press, -2 and then
// +1, leave it one pixel above where it began. Labels that were not created are skipped.
void MoveLabel(BattleSubscreen *s, u32 label, s32 dy) {
  if (label >= SUBSCREEN_FONT_OAMS || !s->fontOAMs[label].fontOAM) return;
  s32 x = 0, y = 0;
  FontOAM_GetXY(s->fontOAMs[label].fontOAM, &x, &y);
  FontOAM_SetXY(s->fontOAMs[label].fontOAM, x, y + dy);
}

// Reads and writes with the same subscreen offset, so the offset cancels out and the sprite moves
// by dy alone.
void MoveSprite(ManagedSprite *sprite, s32 dy) {
  if (!sprite || !sprite->sprite) return;  // an icon whose resources never loaded
  s16 x = 0, y = 0;
  Sprite_GetPositionXYWithSubscreenOffset2(sprite, &x, &y, SUBSCREEN_OBJ_OFFSET);
  ManagedSprite_SetPositionXYWithSubscreenOffset(sprite, x, (s16)(y + dy), SUBSCREEN_OBJ_OFFSET);
}

void PressStep(BattleSubscreen *s, const s16 *keyframes, const u8 *rect, u32 step) {
  ApplyMoveSlotTilemap(s, keyframes, rect, s->press.pressTilemap, step);
}

// One step a frame: pressed (up 2), half back (down 1), the menu tidied.
void SysTask_AnimateMenuButtonPress(SysTask *, void *param) {
  auto *s = (BattleSubscreen *)param;
  // The first call moves by -2 with keyframe 2, the second by +1 with keyframe 1, and the third
  // cleans up.
  const s32 dy = s->press.pressState == 0 ? -2 : 1;
  switch (s->press.pressState) {
    case 0:
    case 1:
      PressStep(s, s->press.pressKeyframes, s->press.pressTilemapRect, s->press.pressState == 0 ? 2 : 1);
      MoveLabel(s, s->press.pressLabel, dy);
      // Icon 255 means none and fails this test, which also keeps the index inside the four icon
      // slots.
      if (s->press.pressIcon < 4) MoveSprite(s->creatureIconSprites[s->press.pressIcon], dy);
      s->press.pressState++;
      break;
    default:
      // The cleanup reads pressFreesSprites, so it has to come before StopMenuTransitionTask,
      // which zeroes the record.
      BattleSubscreen_Cleanup(s, s->press.pressFreesSprites, 0);
      StopMenuTransitionTask(s);
      break;
  }
}

void SysTask_AnimateMoveButtonPress(SysTask *, void *param) {
  auto *s = (BattleSubscreen *)param;
  // The third call ends the press: sprites are freed and the background layers reset, and only
  // then is the record cleared.
  if (s->press.pressState >= 2) {
    BattleSubscreen_Cleanup(s, 1, 1);
    StopMenuTransitionTask(s);
    return;
  }
  const s32 dy = s->press.pressState == 0 ? -2 : 1;
  PressStep(s, s->press.pressKeyframes, s->press.pressTilemapRect, s->press.pressState == 0 ? 2 : 1);
  const int n = s->press.pressButton;
  // pressButton holds the result, not the button index: 1 to 4 are moves and 255 is back, which
  // falls to the else branch and its single label 4.
  if (n >= 1 && n <= 4) {
    const u32 i = (u32)n - 1;
    // Each move owns three labels in separate runs. Result 2 gives i = 1 and moves labels 1, 10
    // and 6.
    for (u32 label : {i, 9 + i, 5 + i}) MoveLabel(s, label, dy);
    // The menu data begins with four 16-bit move numbers; a zero entry is an empty slot, whose
    // icons are left alone.
    if (((const u16 *)s->menuData)[i]) {
      MoveSprite(s->typeIconSprites[i], dy);
      MoveSprite(s->categoryIconSprites[i], dy);
    }
  } else {
    MoveLabel(s, 4, dy);
  }
  s->press.pressState++;
}

void SysTask_AnimateTargetButtonPress(SysTask *, void *param) {
  auto *s = (BattleSubscreen *)param;
  u8 pressed[4];
  // Worked out again on each call from the stored result, so the same slots must stay present for
  // the whole press or a slot would get one step without the other.
  GetBattlerTargetFlags(s, s->press.pressedTarget, pressed, 1);
  switch (s->press.pressState) {
    case 0:
    case 1: {
      const s32 dy = s->press.pressState == 0 ? -2 : 1;
      for (u32 slot = 0; slot < 4; slot++) {
        // Several slots can be pressed together when the layout marks a whole group.
        if (!pressed[slot]) continue;
        ApplyMoveSlotTilemap(s, sTargetSelectButtonPressKeyframes[slot], sTargetSelectButtonPressTilemapRects[slot], 4,
                             s->press.pressState == 0 ? 2 : 1);
        MoveLabel(s, slot, dy);
        MoveSprite(s->creatureIconSprites[slot], dy);
      }
      break;
    }
    // Holds the half-returned picture for one more frame, so this press cleans up on its fourth
    // call where the other two do so on their third.
    case 2: break;
    default:
      BattleSubscreen_Cleanup(s, 1, 1);
      StopMenuTransitionTask(s);
      return;
  }
  s->press.pressState++;
}

// A generic press of the button's tiles on `tilemap`, moving `label` and
// creature icon `icon` (255 none).
void StartPress(BattleSubscreen *s, const s16 *keyframes, const u8 *rect, u8 tilemap, u8 label, u8 icon,
                u8 freesSprites) {
  // The task is started first because starting it clears the record that the next lines fill.
  StartMenuTransitionTask(SysTask_AnimateMenuButtonPress, s);
  s->press.pressKeyframes = keyframes, s->press.pressTilemapRect = rect, s->press.pressTilemap = tilemap;
  s->press.pressLabel = label, s->press.pressIcon = icon, s->press.pressFreesSprites = freesSprites;
}

void ov16_Dummy2(int) {}
void ov16_Dummy1(int) {}

// Layouts whose targets are framed as one group, so the cursor has just two stops: the group and
// the cancel button.
bool IsGroupLayout(u8 layout) { return layout == 1 || layout == 2 || layout == 3 || layout == 5 || layout == 7; }
// Layouts 1 to 7 press every slot they choose. Layouts 4 and 6 are included here but not in
// IsGroupLayout: their cursor moves from slot to slot, yet the press marks them all.
bool MarksAll(u8 layout) { return layout != 0 && layout < 8; }

// The target menu's records: battler b's 8 bytes, then its battler type and layout.
const u8 *TargetRecord(BattleSubscreen *s, u32 battler) { return s->menuData + 8 * battler; }

// ---------------------------------------------------------------- the catching tutorial

int TutorialPress(BattleSubscreen *s, s32 x, s32 y, int button) {
  // A scripted press takes two phases: the first call shows the hand at x, y, and later calls wait
  // until it has dropped before answering.
  switch (s->tutorialSubStep) {
    case 0:
      if (s->indicator) {
        Indicator_Show(s->indicator, x, y, SUBSCREEN_OBJ_OFFSET);
        Indicator_SetExitTimer(s->indicator, 60);
      }
      s->tutorialSubStep = 1;
      return kNone;
    default:
      // Without the hand's sprite the press is made at once.
      if (s->indicator && !Indicator_GetHasDropped(s->indicator)) return kNone;
      // Both counters return to zero so that the next scripted press starts from its first phase,
      // and the step moves on to the next handler.
      s->tutorialSubStep = 0, s->tutorialFrames = 0;
      s->tutorialStep++;
      return button;
  }
}

int GetCatchTutorialLowHPInput(BattleSubscreen *s) {
  // Sub-step 0 is a delay here: frames 1 to 60 pass, and the 61st call moves on to sub-step 1.
  if (s->tutorialSubStep == 0) {
    if (++s->tutorialFrames > 60) s->tutorialSubStep = 1;
    return kNone;
  }
  // TutorialPress counts its phases from 0, but 0 is the delay here, so its sub-steps are stored
  // one higher. Stored 1 becomes 0, the hand is shown, TutorialPress sets 1 and line-up below
  // restores 2; the following calls go 2, 1, 2 while waiting. On an answer the zero it leaves
  // stands, and the delay would start over.
  s->tutorialSubStep--;
  const int answer = TutorialPress(s, 40, 146, 1);
  if (answer == kNone) s->tutorialSubStep++;
  return answer;
}

// The hand's position and the button answered are given separately, so moving a button on screen
// needs both this point and the rectangle table changed.
int GetCatchTutorialInputStep0(BattleSubscreen *s) { return TutorialPress(s, 128, 60, 0); }
int GetCatchTutorialInputStep1(BattleSubscreen *s) { return TutorialPress(s, 64, 22, 1); }

// Indexed by tutorialStep, which TutorialPress raises after each answer; the bound in
// GetCatchTutorialInput must match this table's length.
QZ_MACHDATA int (*sCatchTutorialInputHandlers[2])(BattleSubscreen *) = {GetCatchTutorialInputStep0,
                                                                    GetCatchTutorialInputStep1};

int GetCatchTutorialInput(BattleSubscreen *s) {
  // Tested before the step bound, because the low HP script has one handler and does not look at
  // tutorialStep.
  if (BattleSystem_GetCatchingTutorialLowHP(Sys(s))) return GetCatchTutorialLowHPInput(s);
  if (s->tutorialStep > 1) {
    ErrorHandling_AssertFail();
    return kNone;
  }
  return sCatchTutorialInputHandlers[s->tutorialStep](s);
}

}  // namespace

// Redraws one button's tiles from the stored tilemap with an offset added to each entry. As the
// source is the stored copy and not the layer itself, steps replace one another and do not add up.
void ApplyMoveSlotTilemap(BattleSubscreen *s, const s16 *keyframes, const u8 *rect, u8 tilemap, u32 step) {
  BgConfig *bg = BattleSubscreen_BgConfig(s);
  if (!bg || tilemap >= SUBSCREEN_TILEMAPS) return;
  auto *layer = (u16 *)Bg_GetTilemapBuffer(bg, SUBSCREEN_FIRST_LAYER);
  if (!layer) return;
  // Both ends of the rectangle are included, and the 32 by 32 limit keeps a bad one inside the
  // map. {2, 3, 4, 6} covers two rows of three tiles, starting at index 68.
  for (u32 row = rect[0]; row <= rect[1] && row < 32; row++)
    for (u32 col = rect[2]; col <= rect[3] && col < 32; col++)
      layer[row * 32 + col] = (u16)(s->tilemaps[tilemap][row * 32 + col] + keyframes[step]);
  // The loop changed just the buffer; the change is shown once this transfer is made.
  Bg_ScheduleTilemapTransfer(bg, SUBSCREEN_FIRST_LAYER);
}

void StopMenuTransitionTask(BattleSubscreen *s) {
  // Makes a second stop harmless, and leaves the press record alone when no task is running.
  if (!s->buttonPressTask) return;
  SysTask_Done(s->buttonPressTask);
  s->buttonPressTask = nullptr;
  std::memset(&s->press, 0, sizeof s->press);
}

void BattleSubscreen_Cleanup(BattleSubscreen *s, int freeSprites, int resetLayers) {
  // Both arguments act on exactly 1; other values count as no.
  if (freeSprites == 1) BattleSubscreen_FreeAllSprites(s);
  if (resetLayers == 1) ResetSubscreenBgLayers(s);
}

void GetTargetSlotFlags(BattleSubscreen *s, u8 *out, int onlyPresent) {
  // A layout past the table falls back to row 0, which keeps the lookup below in bounds.
  const u8 layout = s->targetLayout < 12 ? s->targetLayout : 0;
  // Types no battler has stay "none".
  u8 byType[6];
  std::memset(byType, 0xFF, sizeof byType);
  BattleSystem_SetBattlersByType(Sys(s), byType);
  for (u32 slot = 0; slot < 4; slot++) {
    out[slot] = sMoveTargetSlotFlags[layout][slot];
    if (!onlyPresent) continue;
    // Target slots 0 to 3 belong to battler types 2 to 5, hence the added 2.
    const u8 b = byType[slot + 2];
    // A slot the layout allows is still cleared when no battler has that type or when bit 4 of its
    // record's second byte is off. The range test comes first because a missing type's 0xFF must
    // not index the records.
    if (b >= BATTLERS_MAX || !(TargetRecord(s, b)[1] & 4)) out[slot] = 0;
  }
}

void GetBattlerTargetFlags(BattleSubscreen *s, int result, u8 *out, int onlyPresent) {
  if (MarksAll(s->targetLayout)) {
    GetTargetSlotFlags(s, out, onlyPresent);
    return;
  }
  // Results count from 1 and slots from 0: result 3 gives {0, 0, 1, 0}. onlyPresent has no effect
  // on this path, and back's 255 marks nothing.
  for (int i = 0; i < 4; i++) out[i] = i == result - 1;
}

u8 GetTargetSelectLayout(u32 range, u32 battlerType) {
  // Battler type 4 gets a different layout number for some ranges, because its own place among the
  // slots differs. The other types share the first set.
  const bool right = battlerType == 4;
  // Ranges are single bits, so a combination of them reaches the default and asserts. Note the
  // crossing: range 2 gives 6 for type 4 and 4 otherwise, while range 256 gives 4 for type 4 and 6
  // otherwise.
  switch (range) {
    case 0: return right ? 9 : 8;
    case 1:
    case 2:
    case 16: return right ? 6 : 4;
    case 4:
    case 128: return 1;
    case 8: return right ? 7 : 2;
    case 32: return 5;
    case 64: return 3;
    case 256: return right ? 4 : 6;
    case 512: return 10;
    case 1024: return 11;
    default: ErrorHandling_AssertFail(); return 0;
  }
}

// ---------------------------------------------------------------- the cursor

int BattleSystem_MoveCursor(u8 *state, int columns, int rows, const u8 *layout) {
  // These are references into the state, so assigning row or col updates the caller's cursor. They
  // are signed bytes, and the limits below trim the upper end alone.
  s8 &row = (s8 &)state[1], &col = (s8 &)state[2];
  if (col > columns - 1) col = (s8)(columns - 1);
  if (row > rows - 1) row = (s8)(rows - 1);
  const s8 oldRow = row, oldCol = col;
  const u32 keys = gSystem.pressedKeys;
  int moved = 0;
  // A null layout has no holes, so the whole rows by columns grid can be visited.
  auto hole = [&](int r, int c) { return layout && layout[r * columns + c] == kHole; };
  // The keys are tried in a fixed order, so one call makes one move, and a direction pressed
  // together with A moves the cursor without confirming.
  if (keys & PAD_KEY_UP) {
    moved = 0x40;
    int r = row - 1;
    while (r >= 0 && hole(r, col)) r--;
    // Running off the edge, even after skipping holes, puts the cursor back where it was; there is
    // no wrapping.
    row = (s8)(r < 0 ? oldRow : r);
  } else if (keys & PAD_KEY_DOWN) {
    moved = 0x80;
    int r = row + 1;
    while (r < rows && hole(r, col)) r++;
    row = (s8)(r >= rows ? oldRow : r);
  } else if (keys & PAD_KEY_LEFT) {
    moved = 0x20;
    int c = col - 1;
    while (c >= 0 && hole(row, c)) c--;
    col = (s8)(c < 0 ? oldCol : c);
  } else if (keys & PAD_KEY_RIGHT) {
    moved = 0x10;
    int c = col + 1;
    while (c < columns && hole(row, c)) c++;
    col = (s8)(c >= columns ? oldCol : c);
  } else if (keys & PAD_BUTTON_A) {
    // 1 is confirm and 2 is cancel, 0 is nothing, and moves return 0x10 or more, which is why
    // callers test for r > 2 before redrawing.
    return 1;
  } else if (keys & PAD_BUTTON_B) {
    return 2;
  } else {
    return 0;
  }
  // A step between two cells of one wide button is undone. In a row {0, 0, 0}, pressing right from
  // column 0 reaches another 0, so the cursor stays and no sound plays.
  if (layout && layout[row * columns + col] == layout[oldRow * columns + oldCol]) row = oldRow, col = oldCol;
  if (row == oldRow && col == oldCol) return 0;
  Sound_PlayEffect(SUBSCREEN_CURSOR_SOUND);
  return moved;
}

int BattleSystem_Cursor_Menu(BattleSubscreen *s, int init) {
  // The cursor functions share one contract: with init set they place and draw the cursor and
  // return kNone; otherwise they handle this frame's keys and return a button number or kNone.
  u8 *state = CursorState(s), *saved = Remembered(s);
  const bool first = s->currentMenu == BATTLE_MENU_FIRST_BATTLE_SLIDE || s->currentMenu == BATTLE_MENU_FIRST_BATTLE;
  const u8 *layout = &sBattleMenuButtonLayout[0][0];
  if (init) {
    // The saved bytes are column first and row second, the reverse of the state's order.
    state[1] = first ? 0 : saved[1], state[2] = first ? 0 : saved[0];
    DrawAround(s, Cell(layout, 3, state));
    return kNone;
  }
  // Taken before the move, since the special cases below depend on where the cursor was.
  const int b = Cell(layout, 3, state);
  int r = 0;
  if (first) {
    // A 1 by 1 grid pins the cursor to the first cell, leaving just A and B to act on.
    r = BattleSystem_MoveCursor(state, 1, 1, layout);
  } else if (b == 3 && (gSystem.pressedKeys & PAD_KEY_UP)) {
    // Button 3 ignores Up, so the cursor cannot leave it that way.
    return kNone;
  } else {
    r = BattleSystem_MoveCursor(state, 3, 2, layout);
    // Button 0 does not answer Left and Right with a move of its own, so they drop the cursor to
    // row 1, at column 0 or column 2. The result 0x10 just has to be non-zero and differ from 1
    // and 2 so that the cursor is redrawn.
    if (r == 0 && b == 0 && (gSystem.pressedKeys & (PAD_KEY_LEFT | PAD_KEY_RIGHT))) {
      state[1] = 1, state[2] = (gSystem.pressedKeys & PAD_KEY_LEFT) ? 0 : 2;
      Sound_PlayEffect(SUBSCREEN_CURSOR_SOUND);
      r = 0x10;
    }
  }
  if (r == 1) return Cell(layout, 3, state);
  // B counts when the bottom button is a cancel button, and then picks the button whose result is
  // 4. Otherwise it is ignored.
  if (r == 2) return s->bottomButtonCancels == 1 ? ButtonOfResult(s, 4) : kNone;
  if (r) DrawAround(s, Cell(layout, 3, state));
  return kNone;
}

int BattleSystem_Cursor_VidAroz(BattleSubscreen *s, int init) {
  u8 *state = CursorState(s);
  const u8 *layout = &vidArozMenuButtonLayout[0][0];
  if (init) {
    // This menu has no saved position and opens at the top cell each time.
    state[1] = 0, state[2] = 0;
    DrawAround(s, Cell(layout, 1, state));
    return kNone;
  }
  const int r = BattleSystem_MoveCursor(state, 1, 2, layout);
  if (r == 1) return Cell(layout, 1, state);
  // B returns 2 and is deliberately left without an answer here.
  if (r > 2) DrawAround(s, Cell(layout, 1, state));
  return kNone;
}

int BattleSystem_Cursor_Moves(BattleSubscreen *s, int init) {
  u8 *state = CursorState(s), *saved = Remembered(s);
  const u8 *layout = &sMoveMenuButtonLayout[0][0];
  const u16 *moves = (const u16 *)s->menuData;
  if (init) {
    // Row and column are range-checked separately before they index the 3 by 2 grid.
    state[1] = saved[3] < 3 ? saved[3] : 0, state[2] = saved[2] < 2 ? saved[2] : 0;
    const int b = Cell(layout, 2, state);
    // The remembered slot may since have become empty. The cursor then goes to the first cell and
    // the remembered position is forgotten too. Button 0 is not a move, so the index b - 1 starts
    // at button 1.
    if (b > 0 && b <= 4 && moves[b - 1] == 0) state[1] = state[2] = saved[3] = saved[2] = 0;
    DrawAround(s, Cell(layout, 2, state));
    return kNone;
  }
  const int r = BattleSystem_MoveCursor(state, 2, 3, layout);
  if (r == 1) return Cell(layout, 2, state);
  // B answers as the button whose result is back, from wherever the cursor stands.
  if (r == 2) return ButtonOfResult(s, kBack);
  if (r > 2) DrawAround(s, Cell(layout, 2, state));
  return kNone;
}

namespace {

// The frame around the group a layout chooses, with the split anchor
// where the opponents' and the player's parts differ in width.
void DrawGroupFrame(BattleSubscreen *s, const u8 *chosen) {
  if (!s->cursorRenderer) return;
  struct Part {
    bool on;
    s32 left, right, top, bottom;
  };
  // Joins two neighbouring buttons into one box. With both chosen the left edge comes from a and
  // the right edge from b, so a must be the left one of the pair; with one chosen the box is that
  // button's own.
  auto part = [&](u32 a, u32 b) {
    const u8 *ra = Rect(s, (int)a), *rb = Rect(s, (int)b);
    Part p{};
    if (chosen[a] && chosen[b]) p = {true, ra[2] + kInset, rb[3] - kInset, ra[0] + kInset, ra[1] - kInset};
    else if (chosen[a]) p = {true, ra[2] + kInset, ra[3] - kInset, ra[0] + kInset, ra[1] - kInset};
    else if (chosen[b]) p = {true, rb[2] + kInset, rb[3] - kInset, rb[0] + kInset, rb[1] - kInset};
    return p;
  };
  // The upper row is slot 3 then slot 1, the lower row slot 0 then slot 2, both from left to
  // right.
  const Part u = part(3, 1), l = part(0, 2);
  const s32 top = u.on ? u.top : l.top, bottom = l.on ? l.bottom : u.bottom;
  s32 left = u.on ? u.left : l.left, right = u.on ? u.right : l.right;
  int split = 0;
  // 2 means the left edges differ and 3 the right ones; if both do, the later test wins and 3
  // stands.
  if (u.on && l.on && u.left != l.left) split = 2;
  if (u.on && l.on && u.right != l.right) split = 3;
  if (!split) {
    BattleSystem_DrawCursor(s->cursorRenderer, left, right, top, bottom, SUBSCREEN_OBJ_OFFSET);
    // An earlier split frame may have left the anchor showing.
    CursorRenderer_HideSplitAnchor(s->cursorRenderer);
    return;
  }
  // On the split side the frame's bottom corner stops at the upper row's bottom, and the anchor
  // marks the lower row's own corner. With slots 3 and 1 above and slot 2 alone below, the left
  // corner is at u.bottom and the anchor at l.left, l.bottom.
  const s32 leftBottom = split == 2 ? u.bottom : l.bottom, rightBottom = split == 3 ? u.bottom : l.bottom;
  BattleSystem_DrawCursorSprites(s->cursorRenderer, left, top, right, top, left, leftBottom, right, rightBottom,
                                 SUBSCREEN_OBJ_OFFSET);
  CursorRenderer_DrawSplitAnchor(s->cursorRenderer, split == 2 ? l.left : l.right, l.bottom, (u32)split,
                                 SUBSCREEN_OBJ_OFFSET);
}

}  // namespace

int BattleSystem_Cursor_Battler(BattleSubscreen *s, int init) {
  u8 *state = CursorState(s), *saved = Remembered(s);
  u8 layout[6];
  // Copied because slots this layout does not allow are turned into holes below, and the shared
  // table must keep them.
  std::memcpy(layout, sSelectTargetMenuButtonLayout, sizeof layout);
  u8 f[4], p[4];
  // f holds what the layout allows and p what is also present. The frame and grid follow f, while
  // an answer needs p.
  GetTargetSlotFlags(s, f, 0);
  GetTargetSlotFlags(s, p, 1);
  // The first four cells are the two target rows; the last row, with the cancel button, is left as
  // it is. The test against 4 keeps f from being indexed with a hole.
  for (u32 i = 0; i < 4; i++)
    if (layout[i] < 4 && !f[layout[i]]) layout[i] = kHole;
  auto firstPresent = [&] {
    for (int i = 0; i < 4; i++)
      if (p[i]) return i;
    return kNone;
  };
  if (IsGroupLayout(s->targetLayout)) {
    if (init) {
      state[1] = 0, state[2] = 0;
      DrawGroupFrame(s, f);
      return kNone;
    }
    // One column and two rows, with no grid: row 0 is the group and row 1 the cancel button.
    const int r = BattleSystem_MoveCursor(state, 1, 2, nullptr);
    // A group is answered by its first present slot; with none present this is kNone and the menu
    // stays.
    if (r == 1) return state[1] == 0 ? firstPresent() : 4;
    if (r == 2) return 4;
    if (r > 2 && state[1] == 1) {
      DrawAround(s, 4);
      // The single-button cursor does not touch the anchor, so it is hidden here when the cursor
      // leaves the group.
      if (s->cursorRenderer) CursorRenderer_HideSplitAnchor(s->cursorRenderer);
    } else if (r > 2) {
      DrawGroupFrame(s, f);
    }
    return kNone;
  }
  if (init) {
    const u8 row = saved[5] < 3 ? saved[5] : 0, col = saved[4] < 2 ? saved[4] : 0;
    const int kept = layout[row * 2 + col];
    // The remembered slot is used again just when it was saved under this same layout, is not a
    // hole now, and passes the keep check.
    if (saved[6] == s->targetLayout && kept != kHole && RodeReved4_TargetCursorKeep(kept, p)) {
      state[1] = row, state[2] = col;
    } else {
      // Otherwise the first available slot is taken in the order 3, 1, 0, 2. Slots 3 and 1 are in
      // row 0 and the others in row 1, so with just slot 0 present the cursor starts at row 1,
      // column 0.
      state[1] = (f[3] && p[3]) || (f[1] && p[1]) ? 0 : 1;
      state[2] = (f[3] && p[3]) ? 0 : (f[1] && p[1]) ? 1 : (f[0] && p[0]) ? 0 : 1;
    }
    if (layout[state[1] * 2 + state[2]] != kHole) DrawAround(s, layout[state[1] * 2 + state[2]]);
    return kNone;
  }
  const int r = BattleSystem_MoveCursor(state, 2, 3, layout);
  const int b = layout[state[1] * 2 + state[2]];
  // The cursor may rest on an allowed slot that is empty, but confirming there gives no answer. A
  // hole's 0xFF fails both tests as well.
  if (r == 1) return b == 4 || (b < 4 && p[b]) ? b : kNone;
  if (r == 2) return 4;
  if (r > 2 && b != kHole) DrawAround(s, b);
  return kNone;
}

int BattleSystem_Cursor_YesNo(BattleSubscreen *s, int init) {
  u8 *state = CursorState(s);
  const u8 *layout = &sYesNoMenuButtonLayout[0][0];
  if (init) {
    // Unlike the other menus, init keeps the row and column already in the state, so they decide
    // which answer is marked first.
    DrawAround(s, Cell(layout, 1, state));
    return kNone;
  }
  const int r = BattleSystem_MoveCursor(state, 1, 2, layout);
  if (r == 1) return Cell(layout, 1, state);
  // B is the same as choosing button 1.
  if (r == 2) return 1;
  if (r > 2) DrawAround(s, Cell(layout, 1, state));
  return kNone;
}

namespace {

// The grid cell of a button, first in row order; false when none holds it.
bool CellOf(const u8 *layout, int columns, int rows, int button, u8 *row, u8 *col) {
  // When the button is not in the grid the outputs keep their old values, so a failed save leaves
  // the remembered position as it was.
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < columns; c++)
      if (layout[r * columns + c] == button) {
        *row = (u8)r, *col = (u8)c;
        return true;
      }
  return false;
}

}  // namespace

void SaveActionMenuCursorPos(BattleSubscreen *s, int button) {
  // While waiting for the partner, button 3 is not remembered, and the earlier position stays.
  if (button == 3 && s->waitingForPartner) return;
  u8 *saved = Remembered(s);
  // Row goes to saved[1] and column to saved[0], as BattleSystem_Cursor_Menu reads them. A wide
  // button is remembered by its first cell.
  CellOf(&sBattleMenuButtonLayout[0][0], 3, 2, button, &saved[1], &saved[0]);
}

void SaveMoveSelectMenuCursorPos(BattleSubscreen *s, int button) {
  // Button 0 is the one that is not a move, so leaving by it keeps the last move position.
  if (button == 0) return;
  u8 *saved = Remembered(s);
  CellOf(&sMoveMenuButtonLayout[0][0], 2, 3, button, &saved[3], &saved[2]);
}

void SaveTargetSelectMenuCursorPos(BattleSubscreen *s, int button) {
  // Cancelling keeps the last target.
  if (button == 4) return;
  u8 *saved = Remembered(s);
  // Saved together with the cell, because a cell is meaningful just under the layout it was chosen
  // in.
  saved[6] = s->targetLayout;
  CellOf(&sSelectTargetMenuButtonLayout[0][0], 2, 3, button, &saved[5], &saved[4]);
}

// ---------------------------------------------------------------- the answers

int BattleSubscreen_ProcessActionInput(BattleSubscreen *s, int result, int slot) {
  ov16_Dummy2(slot);
  // Results outside 1 to 4, kNone among them, pass through with no animation.
  if (result < 1 || result > 4) return result;
  u8 icon = 0xFF;
  // Result 1 also moves the battler's creature icon: slot 0 for types 0 and 2, slot 2 for type 4,
  // none for the others.
  if (result == 1) icon = s->battlerType == 0 || s->battlerType == 2 ? 0 : s->battlerType == 4 ? 2 : 0xFF;
  StartPress(s, sMenuButtonPressKeyframes[result - 1], sMenuButtonPressTilemapRects[result - 1], 1, (u8)(result - 1),
             icon, 1);
  return result;
}

int BattleSubscreen_ProcessMoveInput(BattleSubscreen *s, int result, int slot) {
  ov16_Dummy2(slot);
  const u16 *moves = (const u16 *)s->menuData;
  if (result >= 1 && result <= 4) {
    // Refusing an empty slot with kNone keeps the menu open and its cursor in place.
    if (moves[result - 1] == 0) return kNone;
  } else if (result != kBack) {
    return result;
  }
  // The press tables hold the four moves first and back as entry 4.
  const u32 entry = result == kBack ? 4 : (u32)result - 1;
  StartMenuTransitionTask(SysTask_AnimateMoveButtonPress, s);
  s->press.pressKeyframes = sMoveButtonPressKeyframes[entry];
  s->press.pressTilemapRect = sMoveButtonPressTilemapRects[entry];
  s->press.pressTilemap = 3;
  // The task tells moves from back by this result, so it must be stored as it is and not as the
  // entry number.
  s->press.pressButton = result;
  return result;
}

int BattleSubscreen_ProcessTargetInput(BattleSubscreen *s, int result, int slot) {
  ov16_Dummy2(slot);
  if (result == kBack) {
    // Back has no target slot, so it uses the generic press with tilemap 4 and label 4 and no
    // icon.
    StartPress(s, sTargetSelectButtonPressKeyframes[4], sTargetSelectButtonPressTilemapRects[4], 4, 4, 0xFF, 1);
    return result;
  }
  if (result < 1 || result > 4) return result;
  u8 f[4], p[4];
  GetTargetSlotFlags(s, f, 0);
  GetTargetSlotFlags(s, p, 1);
  // The slot must be allowed by the layout and hold a battler. This also covers touches, which
  // reach slots the cursor would skip.
  if (!f[result - 1] || !p[result - 1]) return kNone;
  if (BgConfig *bg = BattleSubscreen_BgConfig(s)) {
    // The second layer is blanked once the answer is accepted, before the press starts, so a
    // refused touch leaves it untouched.
    Bg_FillTilemap(bg, SUBSCREEN_FIRST_LAYER + 1, SUBSCREEN_BLANK_TILE);
    Bg_ScheduleTilemapTransfer(bg, SUBSCREEN_FIRST_LAYER + 1);
  }
  StartMenuTransitionTask(SysTask_AnimateTargetButtonPress, s);
  // Kept counting from 1, as GetBattlerTargetFlags expects.
  s->press.pressedTarget = result;
  ov16_Dummy1(result);
  return result;
}

int BattleSubscreen_ProcessYesNoInput(BattleSubscreen *s, int result, int slot) {
  ov16_Dummy2(slot);
  if (result != 1 && result != kBack) return result;
  // Entry and label run opposite ways: result 1 takes entry 1 with label 0, and back takes entry 0
  // with label 1.
  const u32 entry = result == 1 ? 1 : 0;
  StartPress(s, sYesNoButtonPressKeyframes[entry], sYesNoButtonPressTilemapRects[entry], 6, result == 1 ? 0 : 1,
             0xFF, 1);
  return result;
}

int BattleSubscreen_ProcessStopInput(BattleSubscreen *s, int result, int slot) {
  ov16_Dummy2(slot);
  if (result != 1) return result;
  // The last argument is 0, so the cleanup after this press leaves the sprites in place.
  StartPress(s, sStopButtonPressKeyframes[0], sStopButtonPressTilemapRects[0], 6, 0, 0xFF, 0);
  return result;
}

// ---------------------------------------------------------------- polling

int BattleSystem_MenuKeys(BattleSubscreen *s) {
  const BattleMenuConfig *row = Row(s);
  // A menu without a cursor function, such as the stop menu, answers to touch alone.
  if (!row->cursorFunc) return kNone;
  if (s->cursorActive) return row->cursorFunc(s, 0);
  // The key that wakes the cursor is used up by doing so: pressing A first shows the cursor, and a
  // second press confirms. With suppressActivationSFX at 1 the cursor appears without a key and
  // without the sound.
  if (s->suppressActivationSFX != 1 && !(gSystem.pressedKeys & kNewKeys)) return kNone;
  if (s->suppressActivationSFX == 0) Sound_PlayEffect(SUBSCREEN_CURSOR_SOUND);
  // The active flag and the cleared sound flag are set once, so later calls go straight to the
  // cursor function.
  s->cursorActive = 1;
  s->suppressActivationSFX = 0;
  row->cursorFunc(s, 1);
  return kNone;
}

s32 BattleSystem_MenuInput(BattleSubscreen *s) {
  // Polled while a menu is up. A button number comes from the tutorial script, a touch or the
  // keys, is turned into a result by the menu's table, and is then accepted or refused by its
  // process function.
  if (s->currentMenu == -1) {
    ErrorHandling_AssertFail();
    return kNone;
  }
  const BattleMenuConfig *row = Row(s);
  // Also covers the empty row 0, which has no rectangles. Nothing is answered while the menu
  // slides in.
  if (!row || !row->touchRects || s->slideInActive == 1) return kNone;
  if (!row->buttonResults) {
    ErrorHandling_AssertFail();
    return kNone;
  }
  // A rectangle list that does not end where the menu's buttons do would
  // be read past its table.
  if (row->touchRects[4 * row->buttons] != 0xFF) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": menu %d: its rectangles do not end after %u buttons\n",
                 s->currentMenu, row->buttons);
    return kNone;
  }
  int button = kNone;
  bool keys = false;
  // With this battle type bit set the scripted tutorial takes the place of both touch and keys.
  if (BattleSystem_GetBattleType(Sys(s)) & 0x400) {
    button = GetCatchTutorialInput(s);
  } else {
    button = TouchScreen_CheckRectanglePressed((const TouchScreenHitTable *)row->touchRects);
    // Touch comes first, so keys are read just in frames without a touched button.
    if (button < 0) {
      button = BattleSystem_MenuKeys(s);
      keys = true;
    }
  }
  int result = kNone, slot = 0xFF;
  if (button >= row->buttons) button = kNone;  // a layout's cell past the buttons
  if (button >= 0) result = row->buttonResults[button], slot = row->buttonSlots ? row->buttonSlots[button] : 0xFF;
  if (button >= 0 && row->processInputFunc) {
    // The process function can turn a good result into kNone. Then nothing is saved, the cursor
    // stays and the menu goes on.
    result = row->processInputFunc(s, result, slot);
    if (result != kNone) {
      if (row->saveCursorFunc) row->saveCursorFunc(s, button);
      // Clears the active flag, row and column, so the next menu starts without a cursor.
      std::memset(&s->cursorActive, 0, 4);
      if (s->cursorRenderer) CursorRenderer_HideAllSprites(s->cursorRenderer);
      // After an answer by keys the next menu shows its cursor at once and silently; after a touch
      // it waits for a key.
      s->suppressActivationSFX = keys ? 1 : 0;
    }
  }
  return result;
}

// ---------------------------------------------------------------- the rows

namespace {

const u8 *R(u8 (*rects)[4]) { return &rects[0][0]; }

// The button count is taken from the rectangle table less its end row, so the count and the
// position of the 0xFF mark stay in step.
#define QZ_ACTION_ROW(rects, draw)                                                                               \
  {R(rects), sActionMenuButtonResults, Unused_ov16_02270A08, BattleSystem_Cursor_Menu, SaveActionMenuCursorPos, \
   draw, BattleSubscreen_ProcessActionInput, std::size(rects) - 1}
// These rows have no save function: a yes or no answer is not remembered.
#define QZ_YES_NO_ROW(draw)                                                                                     \
  {R(sYesNoMenuTouchRects), sYesNoButtonResults, sYesNoButtonSlots, BattleSystem_Cursor_YesNo, nullptr, draw, \
   BattleSubscreen_ProcessYesNoInput, std::size(sYesNoMenuTouchRects) - 1}

// The menus' program part by id; the layer fields are the ROM's.
QZ_MACHDATA BattleMenuConfig sBattleMenuRows[SUBSCREEN_MENUS] = {
    {},
    QZ_ACTION_ROW(sActionMenuTouchRects, BattleSubscreen_OpenActionMenu),
    QZ_ACTION_ROW(sActionMenuTouchRects, BattleSubscreen_OpenActionMenu),
    QZ_ACTION_ROW(sActionMenuTouchRects, BattleSubscreen_DrawActionMenu),
    QZ_ACTION_ROW(sActionMenuTouchRects, BattleSubscreen_DrawActionMenu),
    QZ_ACTION_ROW(sFirstBattleMenuTouchRects, BattleSubscreen_OpenFirstBattleMenu),
    QZ_ACTION_ROW(sFirstBattleMenuTouchRects, BattleSubscreen_DrawFirstBattleMenu),
    QZ_ACTION_ROW(sActionMenuTouchRects, BattleSubscreen_OpenActionMenu),
    QZ_ACTION_ROW(sActionMenuTouchRects, BattleSubscreen_DrawActionMenu),
    {R(sWendmoorMenuTouchRects), sFightRunButtonResults, sFightRunButtonSlots, BattleSystem_Cursor_VidAroz, nullptr,
     BattleSubscreen_OpenVidArozMenu, BattleSubscreen_ProcessActionInput, std::size(sWendmoorMenuTouchRects) - 1},
    {R(sWendmoorMenuTouchRects), sFightRunButtonResults, sFightRunButtonSlots, BattleSystem_Cursor_VidAroz, nullptr,
     BattleSubscreen_DrawVidArozMenu, BattleSubscreen_ProcessActionInput, std::size(sWendmoorMenuTouchRects) - 1},
    {R(sMoveSelectMenuTouchRects), sMoveSelectButtonResults, sMoveSelectButtonSlots, BattleSystem_Cursor_Moves,
     SaveMoveSelectMenuCursorPos, BattleSubscreen_DrawMoveSelectMenu, BattleSubscreen_ProcessMoveInput,
     std::size(sMoveSelectMenuTouchRects) - 1},
    {R(sTargetSelectMenuTouchRects), sTargetSelectButtonResults, sTargetSelectButtonSlots, BattleSystem_Cursor_Battler,
     SaveTargetSelectMenuCursorPos, BattleSubscreen_DrawTargetSelectMenu, BattleSubscreen_ProcessTargetInput,
     std::size(sTargetSelectMenuTouchRects) - 1},
    QZ_YES_NO_ROW(BattleSubscreen_DrawYesNoMenu),
    QZ_YES_NO_ROW(BattleSubscreen_DrawForgetMoveMenu),
    QZ_YES_NO_ROW(BattleSubscreen_DrawGiveUpMoveMenu),
    QZ_YES_NO_ROW(BattleSubscreen_DrawUseNextVrenMenu),
    QZ_YES_NO_ROW(BattleSubscreen_DrawSwitchVrenMenu),
    {R(sStopMenuTouchRects), sStopMenuButtonResults, sStopMenuButtonSlots, nullptr, nullptr,
     BattleSubscreen_DrawStopMenu, BattleSubscreen_ProcessStopInput, std::size(sStopMenuTouchRects) - 1},
};

#undef QZ_ACTION_ROW
#undef QZ_YES_NO_ROW

}  // namespace

// Ids outside the table, -1 included, give null, so a caller must check before reading the row.
const BattleMenuConfig *BattleSubscreen_MenuConfig(int menuId) {
  return menuId >= 0 && menuId < (int)SUBSCREEN_MENUS ? &sBattleMenuRows[menuId] : nullptr;
}

}  // namespace QZ_NS
