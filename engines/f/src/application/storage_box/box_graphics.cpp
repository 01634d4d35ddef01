// The storage box's graphics frame: the screens and sprite list, the draw
// and V-blank tasks, frees deferred out of V-blank, and the four slots in
// which the logic's numbered graphics tasks run.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/storage_box.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "g2d/g2d_oam.h"
#include "g2d/g2d_proxy.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "host/asset.h"

namespace QZ_NS {

QZ_MACHDATA static GXBanks vramBanks;
// The layout strings here and below give each struct's fields in order, so they have to change
// together with GXBanks, GraphicsModes or BgTemplate.
QZ_ASSET(QZ_GAME_CODE, "storage_box_vramBanks", vramBanks, "u32*10")
QZ_MACHDATA static GraphicsModes graphicsModes;
QZ_ASSET(QZ_GAME_CODE, "storage_box_graphicsModes", graphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate mainBg1Template;
QZ_ASSET(QZ_GAME_CODE, "storage_box_mainBg1Template", mainBg1Template, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate mainBg2Template;
QZ_ASSET(QZ_GAME_CODE, "storage_box_mainBg2Template", mainBg2Template, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate mainBg3Template;
QZ_ASSET(QZ_GAME_CODE, "storage_box_mainBg3Template", mainBg3Template, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate subBg0Template;
QZ_ASSET(QZ_GAME_CODE, "storage_box_subBg0Template", subBg0Template, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate subBg1Template;
QZ_ASSET(QZ_GAME_CODE, "storage_box_subBg1Template", subBg1Template, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate subBg2Template;
QZ_ASSET(QZ_GAME_CODE, "storage_box_subBg2Template", subBg2Template, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate subBg3Template;
QZ_ASSET(QZ_GAME_CODE, "storage_box_subBg3Template", subBg3Template, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate compareSubBg1Template;
// Compare mode swaps in its own templates for sub layers 1 and 2; the other layers are set up
// alike in both modes.
QZ_ASSET(QZ_GAME_CODE, "storage_box_compareSubBg1Template", compareSubBg1Template, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate compareSubBg2Template;
QZ_ASSET(QZ_GAME_CODE, "storage_box_compareSubBg2Template", compareSubBg2Template, "s32*2,u32*2,u8*8,u32")

namespace {

constexpr FX_fx32 BOX_FX_ONE = 4096;

enum : u32 {
  SOUND_CURSOR = 1500,
  SOUND_CHOICE = 1501,
  SOUND_LOG_IN = 1549,
  SOUND_LOG_OFF = 1550,
  SOUND_PARTY_OPEN = 1587,
  SOUND_PARTY_CLOSE = 1588,
  COMPARE_X_OFFSET = 44,
  // Counted in runs of RunTask while a pressed button is shown.
  BUTTON_PRESS_FRAMES = 6,

};

// One block waiting to be released outside V-blank, with an optional callback to run right after
// the release.
struct DeferredFree {
  BoxDeferredFreeCallback callback;
  void *argument;
  void *block;
};

QZ_MACHBSS DeferredFree sDeferredFrees[BOX_DEFERRED_FREES];
// Shared by the whole program and not kept in BoxGraphics, so BoxGraphics_Load sets it back to 0.
QZ_MACHBSS u32 sDeferredFreeCount;

// Needs g->boxApp, which is why BoxGraphics_Load fills that in before anything else is set up.
BOOL IsCompare(BoxGraphics *g) { return BoxApp_GetBoxMode(g->boxApp) == BOX_MODE_COMPARE; }

// Runs from DrawScene, an ordinary task, and empties the queue in the order it was filled.
void RunDeferredFrees() {
  for (u32 i = 0; i < sDeferredFreeCount; i++) {
    // The block goes first, so a callback's argument must not point into it. The dial ring passes
    // its BoxDialGraphics for this reason.
    Heap_Free(sDeferredFrees[i].block);
    if (sDeferredFrees[i].callback) sDeferredFrees[i].callback(sDeferredFrees[i].argument);
  }
  sDeferredFreeCount = 0;
}

// Frees what V-blank tasks have handed over, then draws the 3D sprites. The push and pop keep the
// matrix stack level from frame to frame.
void DrawScene(SysTask *, void *param) {
  BoxGraphics *g = (BoxGraphics *)param;
  RunDeferredFrees();
  G3_ResetG3X();
  G3_PushMtx();
  VoskelSpriteManager_DrawSprites(g->voskelSpriteManager);
  G3_PopMtx(1);
  G3_RequestSwapBuffers(0, 0);
}

// Sprites are updated before the OAM transfer, so that their newest state goes out in this same
// blank.
void VBlankTask(SysTask *, void *param) {
  BoxGraphics *g = (BoxGraphics *)param;
  PCVrenPreviewDisplay_UpdateAnimation(&g->previewDisplay);
  SpriteList_Update(g->spriteList);
  RenderOam_Transfer();
  VoskelSpriteManager_UpdateCharAndPltt(g->voskelSpriteManager);
}

// The banks are set before any layer, because the templates place their tiles and maps in that
// memory. Main layer 0 gets no template: the last argument of GX_SetGraphicsMode hands it to the
// 3D engine.
void InitBackground(BoxGraphics *g) {
  GXLayers_SetBanks(&vramBanks);
  GX_SetDispSelect(1);
  GX_SetGraphicsMode(1, 0, 1);
  SetAllGraphicsModes(&graphicsModes);
  Bg_InitFromTemplate(g->bgConfig, 1, &mainBg1Template, 0);
  Bg_InitFromTemplate(g->bgConfig, 2, &mainBg2Template, 0);
  Bg_InitFromTemplate(g->bgConfig, 3, &mainBg3Template, 0);
  Bg_InitFromTemplate(g->bgConfig, 4, &subBg0Template, 0);
  // Layer numbers 4 to 7 are the sub screen's layers 0 to 3, so 5 and 6 are the two that differ in
  // compare mode.
  Bg_InitFromTemplate(g->bgConfig, 5, IsCompare(g) ? &compareSubBg1Template : &subBg1Template, 0);
  Bg_InitFromTemplate(g->bgConfig, 6, IsCompare(g) ? &compareSubBg2Template : &subBg2Template, 0);
  Bg_InitFromTemplate(g->bgConfig, 7, &subBg3Template, 0);
  G3X_Init();
  G3X_InitMtxStack();
  GXLayers_EngineAToggleLayers(1, TRUE);
  Bg_SetPriority(0, 1);
  G3X_SetShading(1);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  // The clear alpha of 0 leaves the 3D picture transparent wherever no sprite is drawn, so the 2D
  // layers show through.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_SwapBuffers(0, 1);
  // The corners are inclusive, so this covers the full 256 by 192 screen.
  G3_ViewPort(0, 0, 255, 191);
}

void LoadGraphics(BoxGraphics *g, VARC *archive) {
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 4, g->bgConfig, 1, 0, 0, TRUE, HEAP_BOX_GRAPHICS);
  Bg_FillTilemapRect(g->bgConfig, 1, 0, 0, 0, 32, 32, 17);
  // The fill above changed just the buffer in main memory; this copy makes it visible.
  Bg_CopyTilemapBufferToVRAM(g->bgConfig, 1);
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 1, g->bgConfig, 2, 0, 0, TRUE, HEAP_BOX_GRAPHICS);
  Graphics_LoadPaletteFromOpenVARC(archive, 5, PAL_LOAD_MAIN_BG, 0, 224, HEAP_BOX_GRAPHICS);
  // Compare mode loads the tiles and palette but not this tilemap.
  if (!IsCompare(g)) Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 0, g->bgConfig, 2, 0, 0, TRUE, HEAP_BOX_GRAPHICS);
  BoxView_InitBgScroll(&g->boxView);
  // Direction 0 shows the box in place; a box change passes 1 or -1 here.
  BoxView_Show(&g->boxView, BoxApp_GetBoxCustomization(g->boxApp), 0, TRUE);
  PCVrenPreviewDisplay_LoadGraphics(&g->previewDisplay);
  BoxMenuGraphics_LoadGraphics(&g->menuGraphics);
  BoxPopupGraphics_LoadGraphics(&g->popupGraphics);
  BoxDialGraphics_LoadGraphics(g->dialGraphics, archive);
  BoxCompareGraphics_LoadGraphics(g->compareGraphics, archive);
  // If the cursor starts in the party, the party must be there at once, without the opening
  // animation.
  if (BoxApp_GetCursorLocation(g->boxApp) == CURSOR_IN_PARTY) BoxPartyGraphics_ShowInstantly(&g->partyGraphics);
  // Plane bit 16 is the sprites, turned on for both screens once their graphics are loaded. The
  // display itself comes on last.
  GXLayers_EngineAToggleLayers(16, TRUE);
  GXLayers_EngineBToggleLayers(16, TRUE);
  GX_DispOn();
}

// The archive is opened once and shared by the loaders, so it may be closed only after the last of
// them that takes it.
void ShowBoxScreen(BoxGraphics *g) {
  VARC *archive = VARC_ctor(BOX_ARCHIVE, HEAP_BOX_GRAPHICS);
  InitBackground(g);
  LoadGraphics(g, archive);
  BoxCursorGraphics_Load(&g->cursorGraphics, archive);
  BoxButtonsGraphics_CreateSprite(&g->buttonsGraphics, archive);
  BoxItemIconGraphics_ShowInitialIcons(g->itemIconGraphics);
  VARC_dtor(archive);
}

void StartFade(u32 type, u32 steps) {
  StartScreenFade(SCREEN_FADE_MODE_BOTH, type, type, 0, steps, 1, HEAP_BOX_GRAPHICS);
}

void StartLogInFade(u32 steps) {
  // No plane is named as first target, so on this hardware the blend applies to sprites in
  // semi-transparent mode: 6/16 of the sprite and 10/16 of what lies behind it.
  G2_SetBlendAlpha(0, 63, 6, 10);
  StartFade(1, steps);
}

// Empties the slot for BoxGraphics_TaskHandler and frees the header. The caller must return at
// once and not touch h again, which is why g is read out first.
void EndTask(SysTask *task, BoxGraphicsTaskHeader *h) {
  BoxGraphics *g = h->graphics;
  SysTask_Done(task);
  g->tasks[h->slot] = nullptr;
  Heap_Free(h);
}

// Start on step 0, then end once the started work reports done.
void StartThenWait(SysTask *task, BoxGraphicsTaskHeader *h, void (*start)(BoxGraphics *), BOOL (*done)(BoxGraphics *)) {
  // The check for done comes a run later at the earliest, so a task built on this takes at least
  // two runs even if its work is instant.
  if (h->step == 0) {
    start(h->graphics);
    h->step = 1;
  } else if (done(h->graphics)) {
    EndTask(task, h);
  }
}

// G wraps a start step and Q a test as lambdas without captures, so that they convert to the plain
// function pointers of StartThenWait. They can't use RunTask's locals and have to reach everything
// through g.
#define G(...) [](BoxGraphics *g) { __VA_ARGS__; }
#define Q(...) [](BoxGraphics *g) -> BOOL { return __VA_ARGS__; }

// Runs once a frame for each busy slot. Progress lives in h->step, as nothing else in the header
// tells one run from the next apart from counter. Each case has to reach EndTask in the end, or
// its slot stays taken.
void RunTask(SysTask *task, void *param) {
  BoxGraphicsTaskHeader *h = (BoxGraphicsTaskHeader *)param;
  BoxGraphics *g = h->graphics;
  BoxAppMan *app = g->boxApp;
  BoxCursorGraphics *cursor = &g->cursorGraphics;
  BoxPartyGraphics *party = &g->partyGraphics;
  switch (h->taskId) {
    case BOX_TASK_ShowBoxScreen:
      if (h->step == 0) {
        ShowBoxScreen(g);
        // Compare mode has no preview placeholder to wait for, so the task is over after the load.
        if (IsCompare(g)) return EndTask(task, h);
        PCVrenPreviewDisplay_CreatePlaceholderSprite(&g->previewDisplay);
        h->step = 1;
      } else if (PCVrenPreviewDisplay_IsPlaceholderSpriteDeleted(&g->previewDisplay)) {
        PCVrenPreviewDisplay_ShowInitial(&g->previewDisplay);
        EndTask(task, h);
      }
      return;
    case BOX_TASK_ScreenFadeBothToBlackLogIn:
      return StartThenWait(task, h, G((void)g; Sound_PlayEffect(SOUND_LOG_IN); StartLogInFade(8)),
                           Q((void)g, IsScreenFadeDone()));
    case BOX_TASK_ScreenFadeInReturnToBox:
      return StartThenWait(task, h, G((void)g; StartLogInFade(6)), Q((void)g, IsScreenFadeDone()));
    case BOX_TASK_ScreenFadeOutToOtherApp:
      return StartThenWait(task, h, G((void)g; StartFade(0, 6)), Q((void)g, IsScreenFadeDone()));
    case BOX_TASK_ChangeToNewBox:
      // Hide the preview's icon, scroll to the box, then show the icon again.
      if (h->step == 0) {
        // Steps 0 and 3 fall through to the test that follows, so work that finishes at once costs
        // no extra frame.
        BoxItemIconGraphics_HidePreviewIcon(g->itemIconGraphics);
        h->step = 1;
      }
      if (h->step == 1) {
        if (!BoxItemIconGraphics_IsPreviewIconHidden(g->itemIconGraphics)) return;
        const BoxCustomization *c = BoxApp_GetBoxCustomization(app);
        // The direction is worked out while boxView still names the box on screen, before
        // BoxView_Show receives the new one.
        const s32 direction = BoxGraphics_GetBoxMoveDirection(g->boxView.boxId, c->boxId);
        BoxView_Show(&g->boxView, c, direction, TRUE);
        BoxView_StartScroll(&g->boxView, c, direction);
        Sound_PlayEffect(SOUND_CURSOR);
        h->step = 2;
      }
      if (h->step == 2) {
        if (!BoxView_IsScrollDone(&g->boxView)) return;
        // The return here leaves a frame between the end of the scroll and the preview icon's
        // update.
        h->step = 3;
        return;
      }
      if (h->step == 3) {
        BoxItemIconGraphics_UpdatePreviewIcon(g->itemIconGraphics);
        h->step = 4;
      }
      if (BoxItemIconGraphics_IsPreviewUpdateDone(g->itemIconGraphics)) EndTask(task, h);
      return;
    case BOX_TASK_MoveCursor:
      if (h->step == 0) {
        Sound_PlayEffect(SOUND_CURSOR);
        BoxCursorGraphics_StartMove(cursor);
        // The icon update runs alongside the cursor's move. The task waits for the move first and
        // then for the icon, so it ends when both are done.
        BoxItemIconGraphics_UpdatePreviewIcon(g->itemIconGraphics);
        h->step = 1;
      } else if (h->step == 1) {
        if (BoxCursorGraphics_IsMoveDone(cursor)) h->step = 2;
      } else if (BoxItemIconGraphics_IsPreviewUpdateDone(g->itemIconGraphics)) {
        EndTask(task, h);
      }
      return;
    case BOX_TASK_PreviewVren:
      // The two modes show their previews through different modules, and in compare mode the
      // selected slot is redrawn in one go.
      if (IsCompare(g))
        return StartThenWait(task, h, G(BoxCompareGraphics_RefreshSelectedSlot(g->compareGraphics)),
                             Q(BoxCompareGraphics_ReturnTrue(g->compareGraphics)));
      return StartThenWait(task, h, G(PCVrenPreviewDisplay_Refresh(&g->previewDisplay)),
                           Q(PCVrenPreviewDisplay_IsRefreshDone(&g->previewDisplay)));
    case BOX_TASK_UpdateMarkingsIcon:
      // The held case is tested first, since a Vren in the cursor takes precedence over whatever
      // place the cursor is at.
      if (BoxApp_GetPreviewVrenSource(app) == PREVIEW_HELD)
        BoxCursorGraphics_UpdateMarkingsIcon(cursor);
      else if (BoxApp_GetCursorLocation(app) == CURSOR_IN_BOX)
        BoxView_UpdateMarkingsIcon(&g->boxView);
      else if (BoxApp_GetCursorLocation(app) == CURSOR_IN_PARTY)
        BoxPartyGraphics_UpdateMarkingsIcon(party);
      // The preview shows the markings too, so it is updated wherever the icon was found.
      PCVrenPreviewDisplay_UpdateMarkings(&g->previewDisplay);
      return EndTask(task, h);
    case BOX_TASK_ClearVrenPreview:
      PCVrenPreviewDisplay_Clear(&g->previewDisplay);
      return EndTask(task, h);
    case BOX_TASK_PickUpVrenIntoCursor:
    // One or several Vrens make no difference here; the cursor's graphics start the same animation
    // for both.
    case BOX_TASK_PickUpMultiSelectedVrensIntoCursor:
      return StartThenWait(task, h, G(BoxCursorGraphics_StartPickUpAnimation(&g->cursorGraphics)),
                           Q(BoxCursorGraphics_IsPickUpAnimationDone(&g->cursorGraphics)));
    case BOX_TASK_PlaceVrenDownFromCursor:
      return StartThenWait(task, h, G(BoxCursorGraphics_StartPlaceDownAnimation(&g->cursorGraphics)),
                           Q(BoxCursorGraphics_IsPlaceDownAnimationDone(&g->cursorGraphics)));
    case BOX_TASK_PlayShiftVrenAnimation:
      return StartThenWait(task, h, G(BoxCursorGraphics_StartShiftAnimation(&g->cursorGraphics)),
                           Q(BoxCursorGraphics_IsShiftAnimationDone(&g->cursorGraphics)));
    case BOX_TASK_StoreVrenFromCursor:
      // There is nothing to wait for, so the test is simply true and the task ends on its second
      // run.
      return StartThenWait(task, h, G(BoxCursorGraphics_OnVrenStoredFromCursor(&g->cursorGraphics)),
                           Q((void)g, TRUE));
    case BOX_TASK_StoreVrenFromParty:
      if (h->step == 0) {
        BoxPartyGraphics_StoreVren(party);
        h->step = 1;
      } else if (h->step == 1) {
        // The remaining icons close the gap a frame after the stored one was handled. The wait
        // below is the same one that BOX_TASK_PlayAdjustPartyAnimation uses.
        BoxPartyGraphics_ShiftIconsUp(party);
        h->step = 2;
      } else if (BoxPartyGraphics_HasFinishedAnimating2(party)) {
        EndTask(task, h);
      }
      return;
    case BOX_TASK_PlayReleaseCursorVrenAnimation:
      return StartThenWait(task, h, G(BoxCursorGraphics_StartReleaseAnimation(&g->cursorGraphics)),
                           Q(BoxCursorGraphics_IsReleaseAnimationDone(&g->cursorGraphics)));
    case BOX_TASK_PlayReleaseBoxVrenAnimation:
      // The position is read when the animation starts and not again, so it is the cursor's place
      // at that moment that counts.
      return StartThenWait(
          task, h, G(BoxView_StartReleaseVrenAnimation(&g->boxView, BoxApp_GetCursorBoxPosition(g->boxApp))),
          Q(BoxView_IsReleaseVrenAnimationDone(&g->boxView)));
    case BOX_TASK_PlayReleasePartyVrenAnimation:
      return StartThenWait(
          task, h,
          G(BoxPartyGraphics_StartReleaseVrenAnimation(&g->partyGraphics, BoxApp_GetCursorPartyPosition(g->boxApp))),
          Q(BoxPartyGraphics_IsReleaseVrenAnimationDone(&g->partyGraphics)));
    case BOX_TASK_DisplayItemInfo:
      return StartThenWait(task, h, G(BoxPopupGraphics_OpenItemInfo(&g->popupGraphics)),
                           Q(BoxPopupGraphics_IsAnimDone2(&g->popupGraphics)));
    case BOX_TASK_CloseItemInfo:
      return StartThenWait(task, h, G(BoxPopupGraphics_CloseItemInfo(&g->popupGraphics)),
                           Q(BoxPopupGraphics_IsItemInfoClosed(&g->popupGraphics)));
    case BOX_TASK_PlayTakeItemAnimation:
    case BOX_TASK_PlayGiveItemAnimation:
    case BOX_TASK_PlaySwitchItemAnimation:
      // Three tasks share this case: taskId picks which animation to start, and later which of the
      // three tests to wait on.
      if (h->step == 0) {
        if (h->taskId == BOX_TASK_PlayTakeItemAnimation) BoxCursorGraphics_StartTakeItemAnimation(cursor);
        if (h->taskId == BOX_TASK_PlayGiveItemAnimation) BoxCursorGraphics_StartGiveItemAnimation(cursor);
        if (h->taskId == BOX_TASK_PlaySwitchItemAnimation) BoxCursorGraphics_StartSwitchItemAnimation(cursor);
        h->step = 1;
        return;
      }
      if (h->taskId == BOX_TASK_PlayTakeItemAnimation && !BoxCursorGraphics_IsAnimationDone3(cursor)) return;
      if (h->taskId == BOX_TASK_PlayGiveItemAnimation && !BoxCursorGraphics_IsAnimationDone4(cursor)) return;
      if (h->taskId == BOX_TASK_PlaySwitchItemAnimation && !BoxCursorGraphics_IsAnimationDone5(cursor)) return;
      // The preview's item changes only after the animation, so it doesn't run ahead of what the
      // cursor shows.
      PCVrenPreviewDisplay_UpdateHeldItem(&g->previewDisplay);
      return EndTask(task, h);
    case BOX_TASK_UpdateHeldItemIcon: {
      // The same choice as for the markings icon: a held Vren first, then box or party by the
      // cursor's place. At other places no icon is changed.
      const u16 item = BoxApp_GetPreviewedVrenHeldItem(app);
      if (BoxApp_GetPreviewVrenSource(app) == PREVIEW_HELD)
        BoxCursorGraphics_UpdateHeldItemIcon(cursor, item);
      else if (BoxApp_GetCursorLocation(app) == CURSOR_IN_BOX)
        BoxView_UpdateHeldItemIcon(&g->boxView, BoxApp_GetCursorBoxPosition(app), item);
      else if (BoxApp_GetCursorLocation(app) == CURSOR_IN_PARTY)
        BoxPartyGraphics_UpdateHeldItemIcon(party, BoxApp_GetCursorPartyPosition(app), item);
      return EndTask(task, h);
    }
    case BOX_TASK_ItemShrinkToNothing:
      if (h->step == 0) {
        BoxCursorGraphics_ShowReachingPose(cursor);
        BoxItemIconGraphics_StartShrinkItem(g->itemIconGraphics);
        h->step = 1;
      } else if (BoxItemIconGraphics_IsShrinkItemDone(g->itemIconGraphics)) {
        // The cursor keeps its held item until the shrinking has ended.
        BoxCursorGraphics_ClearHeldItem(cursor);
        EndTask(task, h);
      }
      return;
    case BOX_TASK_DisplayBoxMessage:
      BoxMenuGraphics_ShowMessage(&g->menuGraphics, BoxApp_GetBoxMessageID(app));
      return EndTask(task, h);
    case BOX_TASK_ShowMenu:
      // Showing a menu includes its message, so no separate message task is needed before it.
      BoxMenuGraphics_ShowMessage(&g->menuGraphics, BoxApp_GetBoxMessageID(app));
      BoxMenuGraphics_ShowMenu(&g->menuGraphics, &app->menu);
      return EndTask(task, h);
    case BOX_TASK_CloseMessageBox:
      BoxMenuGraphics_CloseMessageBox(&g->menuGraphics);
      return EndTask(task, h);
    case BOX_TASK_CloseMenu:
      BoxMenuGraphics_CloseMenu(&g->menuGraphics);
      return EndTask(task, h);
    // The cursor is drawn from app->menu, so the logic must have moved the selection before it
    // asks for this task.
    case BOX_TASK_UpdateMenuCursor:
      Sound_PlayEffect(SOUND_CURSOR);
      BoxMenuGraphics_DrawMenuCursor(&g->menuGraphics, &app->menu);
      return EndTask(task, h);
    case BOX_TASK_UpdateMenuMarkings:
      Sound_PlayEffect(SOUND_CHOICE);
      BoxMenuGraphics_UpdateMarkings(&g->menuGraphics, &app->menu);
      return EndTask(task, h);
    case BOX_TASK_ShowBoxSelectionPopup:
      return StartThenWait(task, h, G(BoxPopupGraphics_OpenBoxSelection(&g->popupGraphics)),
                           Q(BoxPopupGraphics_IsBoxSelectionOpen(&g->popupGraphics)));
    case BOX_TASK_ScrollBoxSelectionPopup:
      return StartThenWait(task, h, G(Sound_PlayEffect(SOUND_CHOICE); BoxPopupGraphics_ScrollBoxSelection(&g->popupGraphics)),
                           Q((void)g, TRUE));
    case BOX_TASK_CloseBoxSelectionPopup:
      // Closing waits on its own test, not the one used for opening.
      return StartThenWait(task, h, G(BoxPopupGraphics_CloseBoxSelection(&g->popupGraphics)),
                           Q(BoxPopupGraphics_IsBoxSelectionOpen2(&g->popupGraphics)));
    case BOX_TASK_TransitionWallpaper:
      return StartThenWait(task, h, G(BoxView_StartWallpaperChange(&g->boxView)),
                           Q(BoxView_IsWallpaperChangeDone(&g->boxView)));
    case BOX_TASK_PressBoxButton:
      switch (h->step) {
        case 0:
          Sound_PlayEffect(SOUND_CHOICE);
          BoxCursorGraphics_StartButtonPressAnimation(cursor);
          h->step = 1;
          return;
        case 1:
          if (!BoxCursorGraphics_IsAnimationDone2(cursor)) return;
          // At places other than the two buttons nothing is pressed in, but the wait and the
          // cursor's return still run.
          if (BoxApp_GetCursorLocation(app) == CURSOR_ON_PARTY_BUTTON)
            BoxButtonsGraphics_SetPressedButton(&g->buttonsGraphics, 1);
          if (BoxApp_GetCursorLocation(app) == CURSOR_ON_CLOSE)
            BoxButtonsGraphics_SetPressedButton(&g->buttonsGraphics, 2);
          h->counter = 0;
          h->step = 2;
          return;
        case 2:
          // The counter starts at 0 and goes up before the test, so five runs return here and the
          // sixth lets the button go.
          if (++h->counter < BUTTON_PRESS_FRAMES) return;
          BoxCursorGraphics_StartReturnToRestAnimation(cursor);
          BoxButtonsGraphics_SetPressedButton(&g->buttonsGraphics, 0);
          h->step = 3;
          return;
        default:
          if (BoxCursorGraphics_IsReturnToRestAnimationDone(cursor)) EndTask(task, h);
          return;
      }
    case BOX_TASK_OpenPartyPopup:
      return StartThenWait(task, h,
                           G(Sound_PlayEffect(SOUND_PARTY_OPEN); BoxCursorGraphics_RaisePriority(&g->cursorGraphics);
                             BoxPartyGraphics_Open(&g->partyGraphics)),
                           Q(BoxPartyGraphics_HasFinishedAnimating(&g->partyGraphics)));
    case BOX_TASK_ClosePartyPopup:
      // Closing goes in order: preview icon hidden, then the party closes, then the cursor's
      // priority is restored.
      if (h->step == 0) {
        BoxItemIconGraphics_HidePreviewIcon(g->itemIconGraphics);
        h->step = 1;
      }
      if (h->step == 1) {
        if (!BoxItemIconGraphics_IsPreviewIconHidden(g->itemIconGraphics)) return;
        Sound_PlayEffect(SOUND_PARTY_CLOSE);
        BoxPartyGraphics_Close(party);
        h->step = 2;
        return;
      }
      if (BoxPartyGraphics_IsClosed(party)) {
        // BOX_TASK_OpenPartyPopup raised the priority before opening; it stays raised until the
        // party is fully closed.
        BoxCursorGraphics_RestorePriority(cursor);
        EndTask(task, h);
      }
      return;
    case BOX_TASK_PlayAdjustPartyAnimation:
      return StartThenWait(task, h, G(BoxPartyGraphics_ShiftIconsUp(&g->partyGraphics)),
                           Q(BoxPartyGraphics_HasFinishedAnimating2(&g->partyGraphics)));
    case BOX_TASK_FinishAdjustPartyAnimation:
      // Tested on step 0 only: once the glide has started, the task waits for it even if the
      // cursor goes elsewhere.
      if (h->step == 0 && BoxApp_GetCursorLocation(app) != CURSOR_IN_PARTY) return EndTask(task, h);
      return StartThenWait(task, h, G(BoxPartyGraphics_GlideIconToLastSlot(&g->partyGraphics)),
                           Q(BoxPartyGraphics_HasFinishedAnimating3(&g->partyGraphics)));
    case BOX_TASK_SetVrenMarkingsTransparency:
      BoxView_UpdateMarkingsTransparency(&g->boxView);
      BoxPartyGraphics_UpdateMarkingsTransparency(party);
      BoxCursorGraphics_UpdateHeldVrenTransparency(cursor);
      return EndTask(task, h);
    case BOX_TASK_OpenOrCloseSelectedDial:
      switch (h->step) {
        case 0:
          // Switching closes or swaps the dial first. Its items are filled in on a later step,
          // after the switch has ended.
          BoxDialGraphics_SwitchDial(g->dialGraphics);
          h->step = 1;
          return;
        case 1:
          if (!BoxDialGraphics_IsSwitchDone(g->dialGraphics)) return;
          // 0 means that no dial is open, so after a close there is nothing to fill.
          if (app->dials.openDial == 0) return EndTask(task, h);
          BoxDialGraphics_PopulateDial(g->dialGraphics);
          h->step = 2;
          return;
        default:
          if (BoxDialGraphics_IsPopulateDone(g->dialGraphics)) EndTask(task, h);
          return;
      }
    case BOX_TASK_UpdateSelectedDial:
      return StartThenWait(task, h, G(BoxDialGraphics_RotateDial(g->dialGraphics)),
                           Q(BoxDialGraphics_IsRotateDone(g->dialGraphics)));
    case BOX_TASK_UpdateMarkingsTouchButton:
      BoxDialGraphics_UpdateMarkingButtons(g->dialGraphics);
      return EndTask(task, h);
    case BOX_TASK_UpdateCursorPalette:
      BoxCursorGraphics_UpdateFastModePalette(cursor);
      return EndTask(task, h);
    case BOX_TASK_StartDrawMultiSelect:
      BoxGraphics_OpenMultiSelectCursor(g);
      // The cursor's multi-select is opened before the shading;
      // BOX_TASK_ApplyMultiSelectVrenShading later repeats the shading alone.
      BoxView_ApplyMultiSelectVrenShading(&g->boxView);
      return EndTask(task, h);
    case BOX_TASK_ClearMultiSelectShading:
      BoxView_ClearMultiSelectShading(&g->boxView);
      return EndTask(task, h);
    case BOX_TASK_ApplyMultiSelectVrenShading:
      BoxView_ApplyMultiSelectVrenShading(&g->boxView);
      return EndTask(task, h);
    case BOX_TASK_SetCompareSlotTab:
      // This task and the next differ just in the flag they pass: FALSE to set the tab, TRUE to
      // switch it.
      BoxCompareGraphics_UpdateSlotTabs(g->compareGraphics, FALSE);
      return EndTask(task, h);
    case BOX_TASK_SwitchCompareSlotTab:
      BoxCompareGraphics_UpdateSlotTabs(g->compareGraphics, TRUE);
      return EndTask(task, h);
    case BOX_TASK_TransitionCompareMode:
      return StartThenWait(task, h, G(BoxCompareGraphics_StartPageChange(g->compareGraphics)),
                           Q(BoxCompareGraphics_IsPageChangeDone(g->compareGraphics)));
    case BOX_TASK_ScreenFadeBothToBlackLogOff:
      return StartThenWait(task, h, G((void)g; Sound_PlayEffect(SOUND_LOG_OFF); StartFade(0, 6)),
                           Q((void)g, IsScreenFadeDone()));
    default:
      // An id without a case still has to end its task, or the slot would never come free.
      return EndTask(task, h);
  }
}

#undef G
#undef Q

}  // namespace

// Builds the whole frame and starts its two standing tasks. The two early exits leave *out
// untouched; past them *out is set even when the result is FALSE.
BOOL BoxGraphics_Load(BoxGraphics **out, BoxAppMan *app, BoxAppMan *appMan) {
  BoxGraphics *g = (BoxGraphics *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(BoxGraphics));
  if (!g) return FALSE;
  // Zeroing leaves each pointer null until its module's Init has filled it in.
  std::memset(g, 0, sizeof *g);
  g->boxApp = app;
  g->bgConfig = BgConfig_New(HEAP_BOX_GRAPHICS);
  if (!g->bgConfig) {
    // Nothing but g exists yet, so it is the one thing to give back.
    Heap_Free(g);
    return FALSE;
  }
  VARC *archive = VARC_ctor(BOX_ARCHIVE, HEAP_BOX_GRAPHICS);
  GXLayers_ClearForApplication();
  GX_SetOBJVRamModeChar(0x100010);
  GXS_SetOBJVRamModeChar(0x10);
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, HEAP_BOX_GRAPHICS);
  g->spriteList = SpriteList_InitRendering(BOX_SPRITES, &g->renderer, HEAP_BOX_GRAPHICS);
  // Puts the sub screen's view 384 pixels down in sprite space, so the two screens' sprites don't
  // overlap.
  SetSubScreenViewRect(&g->renderer, 0, 384 * BOX_FX_ONE);
  g->paletteProxy = (G2dPaletteProxy *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(G2dPaletteProxy));
  // The proxy is initialised before the palette load, which records in it where the colours went.
  QVS_G2dInitImagePaletteProxy(g->paletteProxy);
  Graphics_LoadPartialPaletteFromOpenVARC(archive, 26, G2D_VRAM_TYPE_2DMAIN, 0, HEAP_BOX_GRAPHICS, g->paletteProxy);
  Font_UseImmediateGlyphAccess(0, HEAP_BOX_GRAPHICS);
  g->voskelSpriteManager = VoskelSpriteManager_New(HEAP_BOX_GRAPHICS);
  for (SysTask *&t : g->tasks) t = nullptr;
  // Entries left from an earlier run must not be freed again by the first DrawScene.
  sDeferredFreeCount = 0;
  *out = g;
  BOOL ok = TRUE;
  // &= calls each Init even after one has failed, so a failure doesn't keep the later modules from
  // being set up. The sprite list and background config have to exist by now, as they are passed
  // in.
  ok &= VrenIconHelper_Init(&g->iconHelper, g, app, g->spriteList, archive);
  ok &= BoxView_Init(&g->boxView, g, app, g->bgConfig);
  ok &= BoxCursorGraphics_Init(&g->cursorGraphics, g, app, g->spriteList, archive);
  ok &= BoxButtonsGraphics_Init(&g->buttonsGraphics, g, app, g->spriteList, archive);
  ok &= PCVrenPreviewDisplay_Init(&g->previewDisplay, g, app, g->bgConfig, g->spriteList,
                                  BoxAppMan_GetBoxMessagesLoader(app), archive);
  ok &= BoxMenuGraphics_Init(&g->menuGraphics, g, app, g->bgConfig, g->spriteList, BoxAppMan_GetBoxMessagesLoader(app),
                             BoxAppMan_GetMessageVariableBuffer(app), BoxAppMan_GetOptionsFrame(app), archive);
  ok &= BoxPopupGraphics_Init(&g->popupGraphics, g, app, g->bgConfig, g->spriteList, archive);
  ok &= BoxPartyGraphics_Init(&g->partyGraphics, g, app, g->bgConfig, g->spriteList, archive);
  ok &= BoxDialGraphics_Init(&g->dialGraphics, g, app, g->bgConfig, g->spriteList);
  ok &= BoxItemIconGraphics_Init(&g->itemIconGraphics, g, app, g->bgConfig, g->spriteList);
  ok &= BoxCompareGraphics_Init(&g->compareGraphics, g, app, g->bgConfig, g->spriteList,
                                BoxAppMan_GetBoxMessagesLoader(app), archive);
  // BoxGraphics_GetBoxAppMan gives null up to this point, so the Init calls above can't rely on
  // it.
  g->boxAppMan = appMan;
  // The tasks start last, because they use the sprite managers and the preview that are set up
  // above.
  g->drawSceneTask = SysTask_Start(DrawScene, g, 2);
  g->vBlankTask = SysTask_ExecuteOnVBlank(VBlankTask, g, 1);
  VARC_dtor(archive);
  return ok;
}

// Takes things down roughly in reverse: first the tasks that use the parts, then the modules, then
// the sprite list and backgrounds they share, and g itself after its last use.
void BoxGraphics_Free(BoxGraphics *g) {
  SetVBlankCallback(nullptr, nullptr);
  SysTask_Done(g->drawSceneTask);
  SysTask_Done(g->vBlankTask);
  BoxCompareGraphics_Free(g->compareGraphics);
  BoxItemIconGraphics_Free(g->itemIconGraphics);
  BoxDialGraphics_Free(g->dialGraphics);
  BoxPartyGraphics_Free(&g->partyGraphics);
  BoxPopupGraphics_Free(&g->popupGraphics);
  BoxMenuGraphics_Free(&g->menuGraphics);
  PCVrenPreviewDisplay_Free(&g->previewDisplay);
  BoxButtonsGraphics_Free(&g->buttonsGraphics);
  BoxCursorGraphics_Free(&g->cursorGraphics);
  BoxView_Free(&g->boxView);
  VrenIconHelper_Free(&g->iconHelper);
  SpriteList_Delete(g->spriteList);
  for (u8 layer : {3, 2, 1, 4}) Bg_FreeTilemapBuffer(g->bgConfig, layer);
  VoskelSpriteManager_Free(g->voskelSpriteManager);
  Font_UseLazyGlyphAccess(0);
  Heap_Free(g->paletteProxy);
  Heap_Free(g->bgConfig);
  Heap_Free(g);
  RenderOam_Free();
}

// Starts a numbered task in the first empty slot. An id out of range asserts. With the slots all
// busy it returns without starting anything, so a caller has to have room before it asks.
void BoxGraphics_TaskHandler(BoxGraphics *g, u32 taskId) {
  if (taskId >= BOX_GRAPHICS_TASK_COUNT) {
    ErrorHandling_AssertFail();
    return;
  }
  u16 slot = 0;
  while (slot < BOX_GRAPHICS_TASK_SLOTS && g->tasks[slot]) slot++;
  if (slot == BOX_GRAPHICS_TASK_SLOTS) return;
  BoxGraphicsTaskHeader *h = (BoxGraphicsTaskHeader *)Heap_Alloc(HEAP_BOX_GRAPHICS, sizeof(BoxGraphicsTaskHeader));
  if (!h) {
    ErrorHandling_AssertFail();
    return;
  }
  h->taskId = taskId;
  // The slot is remembered so that EndTask can clear the right entry.
  h->slot = slot;
  h->step = 0;
  h->counter = 0;
  h->graphics = g;
  h->data = nullptr;
  g->tasks[slot] = SysTask_Start(RunTask, h, 1);
  // If the task didn't start, the entry is null and so still empty; the header is released here,
  // as no EndTask will come.
  if (!g->tasks[slot]) Heap_Free(h);
}

// True also for a task that was never started or found no slot, so it tells that none is running,
// not that the work took place.
BOOL BoxGraphics_IsSysTaskDone(BoxGraphics *g, u32 taskId) {
  for (SysTask *t : g->tasks)
    if (t && ((BoxGraphicsTaskHeader *)SysTask_GetParam(t))->taskId == taskId) return FALSE;
  return TRUE;
}

BOOL BoxGraphics_CheckAllTasksDone(BoxGraphics *g) {
  for (SysTask *t : g->tasks)
    if (t) return FALSE;
  return TRUE;
}

G2dPaletteProxy *BoxGraphics_GetImagePaletteProxy(BoxGraphics *g) { return g->paletteProxy; }
// This part lies inside BoxGraphics, so the pointer is valid as long as g is and is not freed on
// its own.
VrenIconHelper *BoxGraphics_GetVrenIconHelper(BoxGraphics *g) { return &g->iconHelper; }
BoxView *BoxGraphics_GetBoxView(BoxGraphics *g) { return &g->boxView; }
BoxPartyGraphics *BoxGraphics_GetPartyGraphics(BoxGraphics *g) { return &g->partyGraphics; }
BoxCursorGraphics *BoxGraphics_GetCursorGraphics(BoxGraphics *g) { return &g->cursorGraphics; }
// A separate object reached through a pointer, which stays null until BoxItemIconGraphics_Init has
// filled it in.
BoxItemIconGraphics *BoxGraphics_GetItemIconGraphics(BoxGraphics *g) { return g->itemIconGraphics; }
BoxPopupGraphics *BoxGraphics_GetPopupGraphics(BoxGraphics *g) { return &g->popupGraphics; }
VoskelSpriteManager *BoxGraphics_GetVrenSpriteManager(BoxGraphics *g) { return g->voskelSpriteManager; }
BoxAppMan *BoxGraphics_GetBoxAppMan(BoxGraphics *g) { return g->boxAppMan; }

// The constant comes from an unsigned enum, so it is cast before negation: -44 in compare mode, 0
// otherwise.
s32 BoxGraphics_GetCompareModeXOffset(BoxGraphics *g) { return IsCompare(g) ? -(s32)COMPARE_X_OFFSET : 0; }

// Returns null if the task can't be started; callers test for it. A callback that wants to release
// its own block hands it to BoxGraphics_DeferFree.
SysTask *BoxGraphics_StartVBlankTask(void (*callback)(SysTask *, void *), void *parameter, u32 priority) {
  return SysTask_ExecuteOnVBlank(callback, parameter, priority);
}

void SpriteResourcesHeader_InitFromProxies(SpriteResourcesHeader *header, G2dImageProxy *imageProxy,
                                           G2dPaletteProxy *paletteProxy, G2dCellDataBank *cellBank,
                                           G2dAnimBank *animBank, u8 bgPriority) {
  header->imageProxy = imageProxy;
  header->charData = nullptr;
  header->paletteProxy = paletteProxy;
  header->cellBank = cellBank;
  header->animBank = animBank;
  header->multiCellBank = nullptr;
  header->multiCellAnimBank = nullptr;
  header->isVRamTransfer = FALSE;
  header->priority = bgPriority;
}

// Takes whole pixels and turns them into fixed point. May return null, which callers have to
// expect.
Sprite *BoxGraphics_CreateSprite(SpriteList *list, SpriteResourcesHeader *header, s32 x, s32 y, u32 listPriority,
                                 u32 screen) {
  const SpriteSetup setup = {list,         header, {x * BOX_FX_ONE, y * BOX_FX_ONE, 0},
                             listPriority, screen, HEAP_BOX_GRAPHICS};
  // VBlankTask updates sprite lists, so interrupts are held off to keep it from meeting a
  // half-linked sprite.
  const OSIntrMode e = OS_DisableInterrupts();
  Sprite *sprite = SpriteList_Add(&setup);
  OS_RestoreInterrupts(e);
  if (sprite) {
    Sprite_SetAnimateFlag(sprite, TRUE);
    Sprite_SetAnimSpeed(sprite, BOX_FX_ONE);
  }
  return sprite;
}

// Held off from interrupts for the same reason as adding a sprite: V-blank may be using the list.
void BoxGraphics_SetSpritePriority(Sprite *sprite, u32 priority) {
  const OSIntrMode e = OS_DisableInterrupts();
  Sprite_SetPriority(sprite, priority);
  OS_RestoreInterrupts(e);
}

// Mixes 15-bit colours towards target, with fraction in sixteenths from 0 (source) to 16 (target).
// Bit 15 is dropped. Source and destination may be the same array, as each entry is read before it
// is written.
void BoxGraphics_BlendPltt(const u16 *source, u16 *destination, u32 count, u16 target, u32 fraction) {
  for (u32 i = 0; i < count; i++) {
    const u16 c = source[i];
    u16 out = 0;
    for (u32 shift = 0; shift < 15; shift += 5) {
      // Channels are scaled by 256, so dividing by 16 leaves no remainder. From 31 to 0 at
      // fraction 8: 7936 - 496 * 8 = 3968, which shifts down to 15.
      const s32 from = (s32)((c >> shift) & 31) * 256, to = (s32)((target >> shift) & 31) * 256;
      const s32 value = from + ((to - from) / 16) * (s32)fraction;
      out |= (u16)(((value >> 8) & 31) << shift);
    }
    destination[i] = out;
  }
}

// Queues a block for the next DrawScene. When the queue is full this asserts and the block is not
// taken over.
void BoxGraphics_DeferFree(void *block, BoxDeferredFreeCallback callback, void *argument) {
  if (sDeferredFreeCount >= BOX_DEFERRED_FREES) {
    ErrorHandling_AssertFail();
    return;
  }
  sDeferredFrees[sDeferredFreeCount++] = {callback, argument, block};
}

u32 BoxGraphics_DeferredFreeCount(void) { return sDeferredFreeCount; }

// Boxes form a loop, and the shorter way round wins: 1 is forward, -1 backward. From box 0 to the
// last box, forward is BOX_COUNT - 1 steps and backward is 1, so the result is -1. A tie, or the
// same box, gives -1 as well.
s32 BoxGraphics_GetBoxMoveDirection(u32 shownBox, u32 newBox) {
  const u32 forward = newBox > shownBox ? newBox - shownBox : newBox + BOX_COUNT - shownBox;
  const u32 backward = newBox > shownBox ? shownBox + BOX_COUNT - newBox : shownBox - newBox;
  return forward < backward ? 1 : -1;
}

}  // namespace QZ_NS
