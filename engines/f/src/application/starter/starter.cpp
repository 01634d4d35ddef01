// The starter choice's frame, steps and keys: the fades around the scene,
// the opening, the prompts, choosing with Left and Right, the preview with
// its yes/no question, and the species written back on exit.
#include "f/starter.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/hw_window.h"
#include "f/menu.h"
#include "f/player.h"
#include "f/screen_fade.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "gx/gx_g2.h"

#include "host/asset.h"

namespace QZ_NS {

// Runs the choice on three nested counters: Main's state covers the fade in, the play and the fade
// out, choiceStep orders the play, and subStep orders the work inside one step. During play
// IsSelectionMade reads the keys first and UpdateGraphics then moves the steps on, so a step
// chosen by a key starts in the same frame. Both work on one ChooseStarterApp, made in Init on
// HEAP_STARTER and released in Exit, which first writes the chosen species into the caller's args.
QZ_MACHDATA ApplicationManagerTemplate gChooseStarterAppTemplate = {ChooseStarter_Init, ChooseStarter_Main,
                                                                    ChooseStarter_Exit, 0};
QZ_ASSET(QZ_GAME_CODE, "starter_gChooseStarterAppTemplate", gChooseStarterAppTemplate, "ptr*3,u32")

// Filled from the ROM: the question's yes/no window.
QZ_MACHDATA static WindowTemplate sYesNoWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "starter_sYesNoWindowTemplate", sYesNoWindowTemplate, "u8*6,u16")

namespace {

enum : u32 {
  SE_SELECT = 1500,
  SE_OPENING = 1738,
  FRAME_TILE = 670,
  FRAME_PALETTE = 1,
  BACKDROP = 0x08C3,
  ENTRY_FIRST_PROMPT = 0,
  ENTRY_CHOOSE = 7,
};

enum : u32 {
  STEP_START,
  STEP_WAIT,
  STEP_OPENING,
  STEP_CHOOSING,
  STEP_CONFIRMING,
  STEP_CONFIRMED,
};

// Setting both counters together keeps a step from starting in the middle of the previous step's
// subStep.
void ToStep(ChooseStarterApp *app, u32 step, u32 subStep = 0) {
  app->choiceStep = step;
  app->subStep = subStep;
}

void Fade(u32 kind) { StartScreenFade(SCREEN_FADE_MODE_BOTH, kind, kind, COLOR_BLACK, 6, 1, HEAP_STARTER); }

void FreeMessage(ChooseStarterApp *app) {
  String_Free(app->message);
  app->message = nullptr;
}

// Substeps 0 to 6 run once, after the opening; 7 frees the input and 8 stays for as long as the
// player chooses. Confirming comes back at 7, which skips the camera movement and both prompts.
void Choosing(ChooseStarterApp *app) {
  switch (app->subStep) {
    case 0:
      StartCameraMovement(app);
      Bg_ToggleLayer(1, TRUE);
      app->subStep = 1;
      break;
    case 1:
      if (HasCameraMovementFinished(app)) app->timer = 6, app->subStep = 2;
      break;
    case 2:
      // The value is tested before it is lowered, so a timer of 6 passes on the seventh visit: 6,
      // 5, 4, 3, 2, 1, 0.
      if (app->timer-- <= 0) {
        UpdateCursorPosition(app);
        app->subStep = 3;
      }
      break;
    // 3 and 5 start the two prompts, and the increment leads each to its own wait in 4 or 6.
    case 3:
    case 5:
      app->printerId = PrintMessageToWindow(app, app->subStep == 3 ? ENTRY_FIRST_PROMPT : ENTRY_CHOOSE);
      app->subStep++;
      break;
    case 4:
    case 6:
      if (!Text_IsPrinterActive(app->printerId)) {
        // PrintMessageToWindow leaves the string alive for a printer that runs over many frames,
        // so it may go only once that printer has stopped.
        FreeMessage(app);
        app->subStep++;
      }
      break;
    case 7:
      ShowCursor(app, TRUE);
      app->inputLock = FALSE;
      app->subStep = 8;
      break;
    default:
      UpdateSelectedVoskballAnimation(app);
      UpdateCursorPosition(app);
      break;
  }
}

void Confirming(ChooseStarterApp *app) {
  switch (app->subStep) {
    case 0:
      ShowCursor(app, FALSE);
      UpdateCursorPosition(app);
      DeleteSubplaneWindow(app);
      StartPreviewWindowAndGraphicsMovements(app);
      app->inputLock = TRUE;
      app->subStep = 1;
      break;
    case 1:
      ShowPreviewWindow(app, TRUE);
      if (HasAppPreviewWindowMovementFinished(app)) {
        Sound_PlayVoskelCry((u16)GetSelectedSpecies(app->choice), 0);
        app->subStep = 2;
      }
      break;
    case 2:
      // Entries 1 to 3 are the questions for choices 0 to 2; 0 and 7 are the prompts, and 4 to 6
      // the texts of the subplane windows.
      SetMessageWindowText(app, app->choice + 1);
      app->yesNoMenu =
          Menu_MakeYesNoChoice(app->bgConfig, &sYesNoWindowTemplate, FRAME_TILE, FRAME_PALETTE, HEAP_STARTER);
      // IsSelectionMade answers FALSE while the lock is set, even at STEP_CONFIRMED, so without
      // this the scene would not end after a yes.
      app->inputLock = FALSE;
      app->subStep = 3;
      break;
    case 3:
      switch (Menu_ProcessInputAndHandleExit(app->yesNoMenu, HEAP_STARTER)) {
        case 0:
          app->yesNoMenu = nullptr;
          ToStep(app, STEP_CONFIRMED);
          break;
        case MENU_CANCELED:
          app->yesNoMenu = nullptr;
          StartOtherPreviewWindowAndGraphicsMovements(app);
          app->subStep = 4;
          break;
        default:
          break;
      }
      break;
    default:
      if (HasAppPreviewWindowMovementFinished(app)) {
        // The choice is still the previewed one, since Left and Right act only in STEP_CHOOSING,
        // so the call below hides the right creature.
        ToStep(app, STEP_CHOOSING, 7);
        ShowPreviewWindow(app, FALSE);
        SetMessageWindowText(app, ENTRY_CHOOSE);
        // The question took the place of the window cleared for it.
        SetSubplaneWindowText(app, app->subplaneToClear);
      }
      break;
  }
}

}  // namespace

// Any choice outside 0 to 2 asserts and falls back to the first species. The choice starts at 0
// and the key handling keeps it in that range.
u32 GetSelectedSpecies(u32 choice) {
  switch (choice) {
    case 0:
      return 387;
    case 1:
      return 390;
    case 2:
      return 393;
    default:
      break;
  }
  ErrorHandling_AssertFail();
  return 387;
}

// Moves the choice and reports the end. Left is handled before Right and both before A: with both
// directions pressed at choice 1 it goes to 0 and back to 1, and A then confirms the result.
BOOL IsSelectionMade(ChooseStarterApp *app) {
  if (app->inputLock) return FALSE;
  if (app->choiceStep == STEP_CHOOSING) {
    if ((gSystem.pressedKeys & PAD_KEY_LEFT) && app->choice > 0) {
      app->choice--;
      Sound_PlayEffect(SE_SELECT);
    }
    if ((gSystem.pressedKeys & PAD_KEY_RIGHT) && app->choice < 2) {
      app->choice++;
      Sound_PlayEffect(SE_SELECT);
    }
    if (gSystem.pressedKeys & PAD_BUTTON_A) {
      ToStep(app, STEP_CONFIRMING);
      Sound_PlayEffect(SE_SELECT);
    }
    return FALSE;
  }
  return app->choiceStep == STEP_CONFIRMED;
}

void UpdateGraphics(ChooseStarterApp *app) {
  switch (app->choiceStep) {
    case STEP_START:
      app->inputLock = TRUE;
      app->timer = 36;
      // BG3 over BG0, BG2 and the sprites.
      G2_SetBlendAlpha(0x08, 0x01 | 0x04 | 0x10, 10, 6);
      ToStep(app, STEP_WAIT);
      break;
    case STEP_WAIT:
      if (app->timer-- <= 0) {
        Sound_PlayEffect(SE_OPENING);
        ToStep(app, STEP_OPENING);
      }
      break;
    case STEP_OPENING:
      // TRUE means the last frame was reached. Only then does the opening model give way to the
      // models from STARTER_MODEL_OPENED up to, but not including, the base, which is visible from
      // the start.
      if (Advance3DGraphicsAnimationIfNotLastFrame(app)) {
        ShowModel(app, STARTER_MODEL_OPENING, FALSE);
        for (u32 m = STARTER_MODEL_OPENED; m < STARTER_MODEL_BASE; m++) ShowModel(app, m, TRUE);
        ToStep(app, STEP_CHOOSING);
      }
      break;
    case STEP_CHOOSING:
      Choosing(app);
      break;
    case STEP_CONFIRMING:
      Confirming(app);
      break;
    default:
      G2_BlendNone();
      break;
  }
}

int ChooseStarter_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP_STARTER, 0x40000);
  ChooseStarterApp *app =
      (ChooseStarterApp *)ApplicationManager_NewData(manager, sizeof(ChooseStarterApp), HEAP_STARTER);
  std::memset(app, 0, sizeof(*app));
  HeapExp_FndInitAllocator(&app->allocator, HEAP_STARTER, 32);
  const ChooseStarterArgs *args = (const ChooseStarterArgs *)ApplicationManager_Args(manager);
  app->frameStyle = (u8)Options_Frame(args->options);
  app->textSpeed = (u8)Options_TextFrameDelay(args->options);
  VramTransfer_New(8, HEAP_STARTER);
  SetVBlankCallback(ChooseStarterAppMainCallback, app);
  DisableHBlank();
  EnableTouchPad();
  const u32 touch = InitializeTouchPad(4);
  if (touch != TOUCHPAD_OK) ErrorHandling_AssertFail();
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  RenderControlFlags_SetAutoScrollFlags(0);
  RenderControlFlags_SetSpeedUpOnTouch(FALSE);
  ChooseStarter_SetupGraphics(app);
  Sound_SetSceneAndPlayBGM(60, 0, 0);
  return 1;
}

int ChooseStarter_Main(ApplicationManager *manager, int *state) {
  ChooseStarterApp *app = (ChooseStarterApp *)ApplicationManager_Data(manager);
  switch (*state) {
    case 0:
      Fade(0);
      SetScreenBackgroundColor(BACKDROP);
      *state = 1;
      break;
    case 1:
      if (IsScreenFadeDone()) {
        ResetVisibleHardwareWindows(0);
        ResetVisibleHardwareWindows(1);
        *state = 2;
      }
      break;
    case 2:
      // The frame that sees the confirmed choice still runs UpdateGraphics, whose default branch
      // turns the blending off before the fade out begins.
      if (IsSelectionMade(app)) *state = 3;
      UpdateGraphics(app);
      break;
    case 3:
      Fade(1);
      *state = 4;
      break;
    default:
      if (IsScreenFadeDone()) {
        ResetVisibleHardwareWindows(0);
        ResetVisibleHardwareWindows(1);
        return 1;
      }
      break;
  }
  DrawScene(app);
  return 0;
}

int ChooseStarter_Exit(ApplicationManager *manager, int *) {
  ChooseStarterApp *app = (ChooseStarterApp *)ApplicationManager_Data(manager);
  // The callback reads the background and sprite managers, so it must be gone before
  // ChooseStarter_FreeGraphics releases them.
  SetVBlankCallback(nullptr, nullptr);
  ((ChooseStarterArgs *)ApplicationManager_Args(manager))->species = GetSelectedSpecies(app->choice);
  const u32 touch = DisableTouchPad();
  if (touch != TOUCHPAD_OK) ErrorHandling_AssertFail();
  ChooseStarter_FreeGraphics(app);
  VramTransfer_Free();
  // The record lies in HEAP_STARTER and therefore goes before its heap.
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_STARTER);
  return 1;
}

}  // namespace QZ_NS
