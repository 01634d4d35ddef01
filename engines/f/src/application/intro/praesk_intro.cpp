// The professor's introduction of a new game: explanations on request, the
// ball and the creature's leap, the gender and the player's name, the
// rival's name, the shrink and the television lesson. Its exit stores the
// names and the gender and queues the new save. The naming screens and the
// lesson run as sub-applications on a cleared screen, which is rebuilt from
// the picture slots afterwards.
#include "f/intro.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/game_start.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/message_bank.h"
#include "f/misc_save_block.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/system.h"
#include "f/yes_no_touch_menu.h"

namespace QZ_NS {

// Its overlay word comes from the ROM.
QZ_MACHDATA ApplicationManagerTemplate gPraeskIntroAppTemplate = {PraeskIntro_Init, PraeskIntro_Main, PraeskIntro_Exit,
                                                                  0};
QZ_ASSET(QZ_GAME_CODE, "praesk_intro_gPraeskIntroAppTemplate", gPraeskIntroAppTemplate, "ptr*3,u32")

namespace {

// The CHOICE values select which choice box opens, while YES is compared with the answer it leaves
// in choiceResult. In a box opened with CHOICE_INFO or CHOICE_RIVAL, the answer 1 therefore means
// that box's own first option, not yes.
enum : u32 {
  FADE_OUT = 0,
  FADE_IN = 1,
  CHOICE_YES_NO = 0,
  CHOICE_INFO = 1,
  CHOICE_RIVAL = 2,
  YES = 1,
  SLIDE_OUT = 1,
  SLIDE_BACK = 2,
  SE_SELECT = 1500,
  SE_BALL = 1798,
  FLASH_MAIN = 1 | 2 | 8,
  FLASH_SUB = 1 | 4 | 8,
  LAST_STATE = 109,
};

// Only starts the fade on both screens. A later state has to poll IsScreenFadeDone before it
// changes what is on screen.
void ScreenFade(u32 kind) { StartScreenFade(SCREEN_FADE_MODE_BOTH, kind, kind, COLOR_BLACK, 6, 1, HEAP_INTRO); }

// Takes the target before the start, so Flash(16, 0, 1) goes from 0 up to 16 in one step. Both
// screens get the same ramp, which lets FlashDone wait for them together.
void Flash(s16 to, s16 from, u32 steps) {
  BrightnessController_StartTransition(steps, to, from, FLASH_MAIN, BRIGHTNESS_MAIN_SCREEN);
  BrightnessController_StartTransition(steps, to, from, FLASH_SUB, BRIGHTNESS_SUB_SCREEN);
}

BOOL FlashDone(void) { return BrightnessController_IsTransitionComplete(BRIGHTNESS_BOTH_SCREENS); }

void ClearMessageLayer(PraeskIntro *intro) { Bg_ClearTilemap(intro->bgConfig, 0); }

void SetX(PraeskIntro *intro, u8 layer, s32 x) { Bg_SetOffset(intro->bgConfig, layer, BG_OP_SET_X, x); }

// Picture layer 1 and 2's slots, loaded at once.
void LoadPictures(PraeskIntro *intro, u8 slot1, u8 slot2) {
  // The load call receives only the layer number, so the slots have to be stored first. They also
  // stay in the struct, which lets the pictures be found again when the screen is rebuilt after a
  // sub-application.
  intro->layer1Slot = slot1;
  intro->layer2Slot = slot2;
  PraeskIntro_LoadTilemap(intro, 1);
  PraeskIntro_LoadTilemap(intro, 2);
}

// Matches the placement made in state 63, where the gender 1 figure is on layer 2 and the other on
// layer 1. It does not hold from state 104 on, where the chosen figure is on layer 1 whatever the
// gender.
u8 AvatarLayer(const PraeskIntro *intro) { return intro->gender == 1 ? 2 : 1; }

// Nothing runs yet. PraeskIntro_Main sees the non-null pointer after the same pass of
// PraeskIntro_Run, fades out, frees the screen and only then executes it. The caller must set the
// state to resume in, because that is where the script continues afterwards.
void StartSubApplication(PraeskIntro *intro, const ApplicationManagerTemplate *appTemplate, void *args) {
  intro->subApplication = ApplicationManager_New(appTemplate, args, HEAP_INTRO);
}

// A message state: the message, then `next` once it has closed.
void Message(PraeskIntro *intro, u32 entry, u32 next) {
  // The display call is repeated on each pass with the same entry until it reports that it has
  // finished; until then the state stays put. The helpers below follow the same pattern.
  if (PraeskIntro_DisplayMessage(intro, entry, TRUE)) intro->state = next;
}

void TextBlock(PraeskIntro *intro, u32 entry, u32 kind, u32 top, u32 height, u32 next) {
  if (PraeskIntro_DisplayTextBlock(intro, entry, kind, top, height)) intro->state = next;
}

// TRUE fades the layer out of view and FALSE fades it in.
void FadeLayer(PraeskIntro *intro, u8 layer, BOOL out, u32 next) {
  if (PraeskIntro_FadeBgLayer(intro, layer, out)) intro->state = next;
}

void Slide(PraeskIntro *intro, u8 layer, u32 kind, u32 next) {
  if (PraeskIntro_MoveBgLayer(intro, layer, kind)) intro->state = next;
}

void Wait(PraeskIntro *intro, s32 frames, u32 next) {
  if (PraeskIntro_Delay(intro, frames)) intro->state = next;
}

void WaitScreenFade(PraeskIntro *intro, u32 next) {
  if (IsScreenFadeDone()) intro->state = next;
}

// Undoes what case 0 of PraeskIntro_Main sets up, both before a sub-application and at the end.
// The intro struct itself survives, so the script state, the gender and the names carry over.
void FreeScreen(PraeskIntro *intro) {
  PraeskIntro_FreeMessageStructs(intro);
  PraeskIntro_FreeGraphics(intro);
  PraeskIntro_FreeYesNoTouchMenu(intro);
  SetVBlankCallback(nullptr, nullptr);
}

}  // namespace

// Runs one step of the script per call and returns TRUE only in the last state. Progress lives in
// intro->state, so the script can be suspended for a sub-application and picked up again. States
// reached from several places leave through nextState, which the branching state must set
// beforehand.
BOOL PraeskIntro_Run(PraeskIntro *intro) {
  switch (intro->state) {
  case 0:
    Sound_SetSceneAndPlayBGM(2, INTRO_SEQUENCE, 1);
    // The sequence is stopped as soon as the scene is set, so the first message appears without
    // it. State 3 starts it together with the professor's picture.
    Sound_StopBGM(INTRO_SEQUENCE, 0);
    Bg_ToggleLayer(0, TRUE);
    Bg_ToggleLayer(7, TRUE);
    ScreenFade(FADE_IN);
    intro->state = 1;
    break;
  case 1:
    // The delay is only called once the fade is over, so the 40 frames are counted from the fully
    // visible screen.
    if (IsScreenFadeDone() && PraeskIntro_Delay(intro, 40)) intro->state = 2;
    break;
  case 2:
    if (PraeskIntro_DisplayMessage(intro, 0, TRUE)) {
      ClearMessageLayer(intro);
      intro->state = 3;
    }
    break;
  case 3:
    Sound_PlayBasicBGM(INTRO_SEQUENCE);
    LoadPictures(intro, 1, 0);
    Bg_ToggleLayer(3, TRUE);
    Bg_ToggleLayer(1, TRUE);
    StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, FADE_IN, FADE_IN, COLOR_BLACK, 16, 4, HEAP_INTRO);
    intro->state = 4;
    break;
  case 4: WaitScreenFade(intro, 5); break;
  case 5: Message(intro, 1, 6); break;
  case 6: Slide(intro, 1, SLIDE_OUT, 7); break;
  case 7:
    if (!PraeskIntro_ChoiceBox(intro, CHOICE_INFO, TRUE)) break;
    // Options 1 and 2 lead to the explanations by way of the shared fade in states 8 and 9, which
    // then jumps to nextState. Both explanations come back to this menu through states 28 to 30.
    // The remaining answer continues the story at 41.
    if (intro->choiceResult == 1) {
      intro->nextState = 10;
      intro->state = 8;
    } else if (intro->choiceResult == 2) {
      intro->nextState = 31;
      ClearMessageLayer(intro);
      intro->state = 8;
    } else {
      intro->state = 41;
    }
    break;
  case 8:
    ScreenFade(FADE_OUT);
    intro->state = 9;
    break;
  case 9:
    if (IsScreenFadeDone()) {
      ClearMessageLayer(intro);
      // The professor is hidden while the explanation pages use the screen. State 28 turns the
      // layer on again and resets its offset, since the slide in state 6 had moved it.
      Bg_ToggleLayer(1, FALSE);
      intro->state = intro->nextState;
    }
    break;
  case 10:
    intro->layer3Slot = 1;
    intro->subLayer3Slot = 1;
    PraeskIntro_LoadLayer3Tilemap(intro);
    PraeskIntro_LoadSubLayer3Tilemap(intro);
    ScreenFade(FADE_IN);
    intro->state = 11;
    break;
  case 11: WaitScreenFade(intro, 12); break;
  case 12: TextBlock(intro, 2, 0, 3, 18, 13); break;
  case 13:
    intro->layer3Slot = 2;
    PraeskIntro_LoadLayer3Tilemap(intro);
    intro->state = 14;
    break;
  case 14: TextBlock(intro, 3, 0, 7, 12, 15); break;
  case 15:
    intro->layer3Slot = 3;
    PraeskIntro_LoadLayer3Tilemap(intro);
    intro->state = 16;
    break;
  case 16: TextBlock(intro, 4, 2, 4, 12, 17); break;
  case 17: Message(intro, 6, 18); break;
  case 18:
    if (PraeskIntro_DisplayTextBlock(intro, 5, 2, 4, 10)) {
      ClearMessageLayer(intro);
      intro->state = 19;
    }
    break;
  case 19:
    Bg_ToggleLayer(0, TRUE);
    intro->state = 20;
    break;
  case 20: Message(intro, 7, 21); break;
  case 21: {
    // The menu is set up anew each time the explanation reaches this point. Both ways out, states
    // 24 and 26, reset it first, so repeating the pages can come through here again.
    const YesNoTouchMenuTemplate menu = {intro->bgConfig, 6, 1, 12, 12, 8};
    YesNoTouchMenu_InitWithParams(intro->touchMenu, &menu);
    Bg_ToggleLayer(6, TRUE);
    intro->subLayer3Slot = 3;
    PraeskIntro_LoadSubLayer3Tilemap(intro);
    intro->state = 22;
    break;
  }
  case 22: {
    // This menu is answered by touch. Any key press only brings up message 8 and then returns
    // here, and it is tested first, so a touch in the same pass is not processed.
    if (gSystem.pressedKeys) {
      intro->state = 27;
      break;
    }
    const u32 touched = YesNoTouchMenu_ProcessInput(intro->touchMenu);
    // The first touch event moves on to state 23, which keeps processing the same menu until it
    // gives a final 1 or 2. Keys are no longer looked at from then on.
    if (touched == 3 || touched == 4) intro->state = 23;
    break;
  }
  case 23: {
    const u32 result = YesNoTouchMenu_ProcessInput(intro->touchMenu);
    // Result 1 ends the explanation and fades back to the professor; result 2 restores the first
    // pictures and repeats the pages from state 12.
    if (result == 1) intro->state = 24;
    else if (result == 2) intro->state = 26;
    break;
  }
  case 24:
    if (PraeskIntro_FadeBgLayer(intro, 6, TRUE)) {
      YesNoTouchMenu_Reset(intro->touchMenu);
      ScreenFade(FADE_OUT);
      intro->state = 25;
    }
    break;
  case 25:
    if (IsScreenFadeDone()) {
      ClearMessageLayer(intro);
      intro->state = 28;
    }
    break;
  case 26:
    if (PraeskIntro_FadeBgLayer(intro, 6, TRUE)) {
      ClearMessageLayer(intro);
      YesNoTouchMenu_Reset(intro->touchMenu);
      intro->layer3Slot = 1;
      intro->subLayer3Slot = 1;
      PraeskIntro_LoadLayer3Tilemap(intro);
      PraeskIntro_LoadSubLayer3Tilemap(intro);
      intro->state = 12;
    }
    break;
  case 27: Message(intro, 8, 22); break;
  case 28:
    intro->layer3Slot = 0;
    intro->subLayer3Slot = 0;
    PraeskIntro_LoadLayer3Tilemap(intro);
    PraeskIntro_LoadSubLayer3Tilemap(intro);
    Bg_ToggleLayer(1, TRUE);
    SetX(intro, 1, 0);
    ScreenFade(FADE_IN);
    intro->state = 29;
    break;
  case 29: WaitScreenFade(intro, 30); break;
  // Going to state 6 rather than 7 slides the professor aside again before the choice box opens,
  // because state 28 put the layer back at offset 0.
  case 30: Message(intro, 9, 6); break;
  case 31:
    intro->layer3Slot = 4;
    intro->subLayer3Slot = 2;
    PraeskIntro_LoadLayer3Tilemap(intro);
    PraeskIntro_LoadSubLayer3Tilemap(intro);
    ScreenFade(FADE_IN);
    intro->state = 32;
    break;
  case 32: WaitScreenFade(intro, 33); break;
  case 33:
  case 34:
  case 35:
  case 36:
  case 37:
  // The entry and the next state both follow from the current one: state 35 shows entry 12 and
  // goes to 36, and state 38 shows entry 15 and goes to 39. Renumbering these states would change
  // which text appears.
  case 38: TextBlock(intro, 10 + (intro->state - 33), 1, 0, 0, intro->state + 1); break;
  case 39:
    ScreenFade(FADE_OUT);
    intro->state = 40;
    break;
  case 40:
    if (IsScreenFadeDone()) {
      ClearMessageLayer(intro);
      Bg_ToggleLayer(0, TRUE);
      intro->state = 28;
    }
    break;
  case 41: Slide(intro, 1, SLIDE_BACK, 42); break;
  case 42: Message(intro, 16, 43); break;
  case 43:
    // Only the sub screen goes dark while the ball picture is loaded there, so the professor stays
    // visible on the main screen.
    StartScreenFade(SCREEN_FADE_MODE_SUB_ONLY, FADE_OUT, FADE_OUT, COLOR_BLACK, 6, 1, HEAP_INTRO);
    intro->state = 44;
    break;
  case 44:
    if (IsScreenFadeDone()) {
      PraeskIntro_LoadVoskballTilemap(intro);
      intro->subLayer3Slot = 4;
      PraeskIntro_LoadSubLayer3Tilemap(intro);
      Bg_ToggleLayer(6, TRUE);
      StartScreenFade(SCREEN_FADE_MODE_SUB_ONLY, FADE_IN, FADE_IN, COLOR_BLACK, 6, 1, HEAP_INTRO);
      intro->state = 45;
    }
    break;
  case 45: WaitScreenFade(intro, 46); break;
  case 46: Message(intro, 17, 47); break;
  case 47:
    // Opening the ball is the only way forward. A key press shows message 18 and returns here. The
    // counters are cleared so that the first ball frame loads at once in state 48.
    if (PraeskIntro_WasVoskballOpened()) {
      intro->animCounter = 0;
      intro->animDelay = 0;
      ClearMessageLayer(intro);
      intro->state = 48;
    } else if (gSystem.pressedKeys) {
      intro->state = 49;
    }
    break;
  case 48:
    // After a frame loads, four passes count the delay from 4 down to 0 and the fifth loads the
    // next one. The load call returns true when the sequence is finished, which plays the sound
    // and starts the flashes.
    if (intro->animDelay > 0) {
      intro->animDelay--;
    } else if (PraeskIntro_LoadVoskballFrame(intro, (u32)intro->animCounter++)) {
      Sound_PlayEffect(SE_BALL);
      intro->state = 50;
    } else {
      intro->animDelay = 4;
    }
    break;
  case 49: Message(intro, 18, 47); break;
  case 50:
    // The flashes go up to 16, back to 0, then up to 16 again over four steps. Each one waits for
    // the previous ramp, and the last leaves both screens at full brightness for the swap in state
    // 54.
    Flash(16, 0, 1);
    intro->state = 51;
    break;
  case 51:
    if (FlashDone()) {
      Flash(0, 16, 1);
      intro->state = 52;
    }
    break;
  case 52:
    if (FlashDone()) {
      Flash(16, 0, 4);
      intro->state = 53;
    }
    break;
  case 53:
    if (FlashDone()) intro->state = 54;
    break;
  case 54:
    // The creature replaces the ball while the screens are still at full brightness, so the change
    // is not seen. Its animation is started before the slow ramp down to 0 reveals it.
    PraeskIntro_LoadKlutodryrSprite(intro);
    Bg_ToggleLayer(6, FALSE);
    intro->animCounter = 0;
    PraeskIntro_AnimateKlutodryr(intro, &intro->animCounter);
    intro->subLayer3Slot = 0;
    PraeskIntro_LoadSubLayer3Tilemap(intro);
    Flash(0, 16, 16);
    intro->state = 55;
    break;
  case 55:
    // The animation advances during the ramp as well, using the same counter, and state 56 carries
    // on from there until it reports its end.
    PraeskIntro_AnimateKlutodryr(intro, &intro->animCounter);
    if (FlashDone()) intro->state = 56;
    break;
  case 56:
    if (PraeskIntro_AnimateKlutodryr(intro, &intro->animCounter)) intro->state = 57;
    break;
  case 57: Wait(intro, 40, 58); break;
  case 58:
    if (PraeskIntro_DisplayMessage(intro, 19, TRUE)) {
      ClearMessageLayer(intro);
      intro->state = 59;
    }
    break;
  case 59:
    if (PraeskIntro_FadeBgLayer(intro, 2, TRUE)) {
      // The layer order is changed only after layer 2 has faded out.
      PraeskIntro_SetKlutodryrLayerPriority();
      intro->state = 60;
    }
    break;
  case 60: Wait(intro, 30, 61); break;
  case 61: Message(intro, 20, 62); break;
  case 62: FadeLayer(intro, 1, TRUE, 63); break;
  case 63:
    // Entry point for the gender choice, and also for redoing it when the player rejects the
    // gender in state 73 or the name in state 80. Both figures are loaded again because one of
    // them has been faded out and the other moved.
    PraeskIntro_ResetAvatarRunAnimation(intro);
    LoadPictures(intro, 2, 6);
    SetX(intro, 1, -48);
    SetX(intro, 2, 48);
    intro->state = 64;
    break;
  case 64: FadeLayer(intro, 1, FALSE, 65); break;
  case 65: FadeLayer(intro, 2, FALSE, 66); break;
  case 66:
    if (PraeskIntro_DisplayMessage(intro, 21, TRUE)) {
      // Each visit starts with gender 0 selected, even after an earlier choice of 1.
      intro->gender = 0;
      intro->state = 67;
    }
    break;
  case 67:
    if (gSystem.pressedKeys & (PAD_KEY_LEFT | PAD_KEY_RIGHT)) {
      // With only two figures, left and right do the same thing: the exclusive or turns 0 into 1
      // and 1 into 0. Pressing both at once still flips just once.
      intro->gender ^= 1;
      Sound_PlayEffect(SE_SELECT);
    }
    PraeskIntro_AnimateAvatarRun(intro);
    if (gSystem.pressedKeys & PAD_BUTTON_A) {
      // The blend weights, which add up to 16, and the fade state are set by hand before state 68
      // or 70 fades out the figure that was not chosen.
      intro->fadeWeight1 = 6;
      intro->fadeWeight2 = 10;
      intro->fadeState = 2;
      // Gender 0 fades out layer 2 and moves layer 1; gender 1 does the reverse. Both paths meet
      // again in state 72.
      intro->state = intro->gender == 0 ? 68 : 70;
    }
    break;
  case 68: FadeLayer(intro, 2, TRUE, 69); break;
  case 69:
    if (PraeskIntro_MoveBgLayer(intro, 1, 0)) {
      PraeskIntro_ResetBlending();
      intro->state = 72;
    }
    break;
  case 70: FadeLayer(intro, 1, TRUE, 71); break;
  case 71:
    if (PraeskIntro_MoveBgLayer(intro, 2, 0)) {
      PraeskIntro_ResetBlending();
      intro->state = 72;
    }
    break;
  case 72: Message(intro, intro->gender == 0 ? 22 : 23, 73); break;
  case 73:
    if (!PraeskIntro_ChoiceBox(intro, CHOICE_YES_NO, FALSE)) break;
    if (intro->choiceResult == (s32)YES) {
      intro->state = 75;
    } else {
      ClearMessageLayer(intro);
      intro->state = 74;
    }
    break;
  case 74: FadeLayer(intro, AvatarLayer(intro), TRUE, 63); break;
  case 75: Message(intro, 24, 76); break;
  case 76:
    // The naming arguments carry the gender in their species field. PraeskIntro_Exit stores the
    // gender from this field and not from intro->gender, so this copy must be made after the final
    // choice.
    intro->playerNaming->species = intro->gender;
    StartSubApplication(intro, &gNamingScreenAppTemplate, intro->playerNaming);
    intro->state = 77;
    break;
  case 77:
    // The screen has just been rebuilt after the naming screen, so the layers needed here are
    // turned on again before the fade in. The casts give the list one element type: for gender 1
    // it holds 0, 3, 7 and 2.
    for (u8 layer : {(u8)0, (u8)3, (u8)7, AvatarLayer(intro)}) Bg_ToggleLayer(layer, TRUE);
    SetX(intro, AvatarLayer(intro), 0);
    ScreenFade(FADE_IN);
    intro->state = 78;
    break;
  case 78: WaitScreenFade(intro, 79); break;
  case 79: Message(intro, intro->gender == 0 ? 25 : 26, 80); break;
  case 80:
    if (!PraeskIntro_ChoiceBox(intro, CHOICE_YES_NO, FALSE)) break;
    ClearMessageLayer(intro);
    if (intro->choiceResult == (s32)YES) {
      intro->nextState = 82;
    } else {
      // A rejected name is erased, and the script goes back to the gender choice, not just to the
      // naming screen.
      String_Clear(intro->playerNaming->text);
      intro->nextState = 63;
    }
    intro->state = 81;
    break;
  // nextState was set by the answer in state 80: 82 goes on to the rival, 63 starts the gender
  // choice over.
  case 81: FadeLayer(intro, AvatarLayer(intro), TRUE, intro->nextState); break;
  case 82:
    LoadPictures(intro, 1, 0);
    intro->state = 83;
    break;
  case 83: FadeLayer(intro, 1, FALSE, 84); break;
  case 84: Message(intro, 27, 85); break;
  case 85: FadeLayer(intro, 1, TRUE, 86); break;
  case 86:
    LoadPictures(intro, 10, 0);
    intro->state = 87;
    break;
  case 87: FadeLayer(intro, 1, FALSE, 88); break;
  case 88: Message(intro, 28, 89); break;
  case 89: Slide(intro, 1, SLIDE_OUT, 90); break;
  case 90:
    if (!PraeskIntro_ChoiceBox(intro, CHOICE_RIVAL, TRUE)) break;
    // Answer 1 opens the naming screen. Any other answer is passed on unchanged as the preset
    // number, so answer 2 asks for preset 2 and not for a zero-based index.
    if (intro->choiceResult == 1) {
      intro->state = 92;
    } else {
      PraeskIntro_CopyRivalPresetName(intro, intro->choiceResult);
      intro->state = 91;
    }
    break;
  // A preset name keeps the current screen, so the picture has to slide back. The naming screen
  // path skips this, because state 93 sets the offset to 0 directly.
  case 91: Slide(intro, 1, SLIDE_BACK, 95); break;
  case 92:
    StartSubApplication(intro, &gNamingScreenAppTemplate, intro->rivalNaming);
    intro->state = 93;
    break;
  case 93:
    for (u8 layer : {0, 3, 7, 1}) Bg_ToggleLayer(layer, TRUE);
    SetX(intro, 1, 0);
    ScreenFade(FADE_IN);
    intro->state = 94;
    break;
  case 94: WaitScreenFade(intro, 95); break;
  case 95: Message(intro, 29, 96); break;
  case 96:
    if (!PraeskIntro_ChoiceBox(intro, CHOICE_YES_NO, FALSE)) break;
    if (intro->choiceResult == (s32)YES) {
      ClearMessageLayer(intro);
      intro->state = 97;
    } else {
      // Unlike the player's name, a rejected rival name returns only to the message before the
      // rival choice box, and the picture stays.
      String_Clear(intro->rivalNaming->text);
      intro->state = 88;
    }
    break;
  case 97: FadeLayer(intro, 1, TRUE, 98); break;
  case 98:
    LoadPictures(intro, 1, 0);
    intro->state = 99;
    break;
  case 99: FadeLayer(intro, 1, FALSE, 100); break;
  case 100: Wait(intro, 30, 101); break;
  case 101:
    if (PraeskIntro_DisplayMessage(intro, 30, TRUE)) {
      Sound_FadeOutBGM(0, 50);
      intro->state = 102;
    }
    break;
  case 102:
    if (PraeskIntro_FadeBgLayer(intro, 1, TRUE)) {
      ClearMessageLayer(intro);
      intro->state = 103;
    }
    break;
  case 103: Wait(intro, 30, 104); break;
  case 104:
    // The chosen figure now goes on layer 1 for either gender, from slot 6 for gender 1 and slot 2
    // otherwise, so the states that follow need no gender branch for the layer.
    LoadPictures(intro, intro->gender == 1 ? 6 : 2, 0);
    intro->state = 105;
    break;
  case 105:
    if (PraeskIntro_FadeBgLayer(intro, 1, FALSE)) {
      PraeskIntro_ResetAnimationCounters(intro);
      intro->state = 106;
    }
    break;
  case 106: Wait(intro, 30, 107); break;
  case 107:
    if (PraeskIntro_AnimateAvatarShrink(intro)) intro->state = 108;
    break;
  case 108:
    StartSubApplication(intro, &sTvApplicationTemplate, nullptr);
    // The final state is set before the lesson runs. When it is over and the screen has been
    // rebuilt, the next call returns TRUE and PraeskIntro_Main begins the closing fade.
    intro->state = 109;
    break;
  case LAST_STATE: return TRUE;
  default: break;
  }
  return FALSE;
}

int PraeskIntro_Init(ApplicationManager *manager, int *) {
  Heap_Create(3, HEAP_INTRO, 0x40000);
  PraeskIntro *intro = (PraeskIntro *)ApplicationManager_NewData(manager, sizeof(PraeskIntro), HEAP_INTRO);
  // The zero fill is relied on: it starts the script in state 0 and leaves subApplication null,
  // which PraeskIntro_Main tests after every script step.
  std::memset(intro, 0, sizeof *intro);
  intro->heapId = HEAP_INTRO;
  intro->save = ((ApplicationArgs *)ApplicationManager_Args(manager))->saveData;
  intro->options = SaveData_GetOptions(intro->save);
  // Both naming arguments live until PraeskIntro_Exit, so the entered names outlast the screen
  // rebuilds and the naming screens themselves. They differ in their second argument, 0 for the
  // player and 3 for the rival.
  intro->playerNaming = NamingScreenArgs_Init(HEAP_INTRO, 0, 0, INTRO_NAME_LENGTH, intro->options);
  intro->rivalNaming = NamingScreenArgs_Init(HEAP_INTRO, 3, 0, INTRO_NAME_LENGTH, intro->options);
  // Each buffer of 32 bytes holds 16 colours of two bytes.
  intro->truePalette = (u16 *)Heap_Alloc(HEAP_INTRO, 32);
  intro->workPalette = (u16 *)Heap_Alloc(HEAP_INTRO, 32);
  return 1;
}

// Brings the display to a known dark state before graphics are loaded: brightness at its minimum
// on both screens, no interrupt callbacks and every layer off. It runs at the start and again
// after each sub-application.
void PraeskIntro_ClearScreens(void) {
  SetScreenMasterBrightness(0, -16);
  SetScreenMasterBrightness(1, -16);
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  GXLayers_EngineASetLayers(0);
  GXLayers_EngineBSetLayers(0);
  SetAutorepeat(4, 8);
}

// Wraps the script in a cycle: build the screen, run the script, and for a sub-application fade
// out, free the screen, execute it and build again. The outer state belongs to this function,
// while the script position in intro->state is left untouched by the cycle.
int PraeskIntro_Main(ApplicationManager *manager, int *state) {
  PraeskIntro *intro = (PraeskIntro *)ApplicationManager_Data(manager);
  switch (*state) {
  case 0:
    PraeskIntro_ClearScreens();
    PraeskIntro_InitGraphics(intro);
    PraeskIntro_InitMessageStructs(intro);
    PraeskIntro_InitYesNoTouchMenu(intro);
    // The callback receives intro, so it is registered only after the graphics, message and menu
    // parts have been initialised.
    SetVBlankCallback(PraeskIntro_VBlankCallback, intro);
    GXLayers_TurnBothDispOn();
    *state = 1;
    break;
  case 1:
    if (PraeskIntro_Run(intro)) {
      ScreenFade(FADE_OUT);
      *state = 2;
    }
    // Tested after the script step, so a sub-application created in this pass is noticed at once
    // and the script does not run again before it has finished. The states that create one return
    // FALSE, so the two fades here do not start together.
    if (intro->subApplication) {
      ScreenFade(FADE_OUT);
      *state = 3;
    }
    break;
  case 2:
    if (IsScreenFadeDone()) {
      FreeScreen(intro);
      return 1;
    }
    break;
  case 3:
    if (IsScreenFadeDone()) {
      // The sub-application starts only after the fade is complete and the intro's graphics,
      // messages and menu are freed.
      FreeScreen(intro);
      *state = 4;
    }
    break;
  case 4:
    if (ApplicationManager_Exec(intro->subApplication)) {
      ApplicationManager_Free(intro->subApplication);
      // The pointer must be cleared, or the check in case 1 would send the freed manager round the
      // cycle again.
      intro->subApplication = nullptr;
      *state = 5;
    }
    break;
  // Returning to case 0 rebuilds the screen from the slots kept in the struct, after which the
  // script resumes in the state set when the sub-application was created.
  case 5: *state = 0; break;
  default: break;
  }
  return 0;
}

// The order matters: names and gender are copied into the save before the naming arguments are
// freed, and the heap that held all of this is destroyed last. The save data itself came in
// through the arguments and is not freed here.
int PraeskIntro_Exit(ApplicationManager *manager, int *) {
  PraeskIntro *intro = (PraeskIntro *)ApplicationManager_Data(manager);
  Heap_Free(intro->truePalette);
  Heap_Free(intro->workPalette);
  TrainerInfo *info = (TrainerInfo *)SaveData_GetTrainerInfo(intro->save);
  TrainerInfo_SetNameFromString(info, intro->playerNaming->text);
  TrainerInfo_SetGender(info, intro->playerNaming->species);
  MiscSaveBlock_SetRivalName((MiscSaveBlock *)SaveData_MiscSaveBlock(intro->save), intro->rivalNaming->text);
  NamingScreenArgs_Free(intro->playerNaming);
  NamingScreenArgs_Free(intro->rivalNaming);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_INTRO);
  // Queued after the heap is gone, which works because it needs only the overlay constant and the
  // address of a global template.
  EnqueueApplication(GAME_START_OVERLAY, &gGameStartNewSaveAppTemplate);
  return 1;
}

}  // namespace QZ_NS
