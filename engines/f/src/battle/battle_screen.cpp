// The battle's screen. Everything the battle draws with is made here when
// the battle starts and freed when it ends: the VRAM layout, the layers
// and palettes, the message window, the sprite systems, the particles and
// the 3D pipeline, with the vertical-blank work and the three tasks that
// run every frame. The bag, party and naming screens borrow the screen in
// between, so the switches around them live here too.
#include "f/battle_screen.h"
#include "f/battle_subscreen.h"
#include "f/healthbox.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "f/app_util.h"
#include "f/application.h"
#include "f/bag.h"
#include "f/battle_context.h"
#include "f/battle_main.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/field_battle_dto.h"
#include "f/bg_config.h"
#include "f/easy3d.h"
#include "f/font.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/particle_system.h"
#include "f/screen_fade.h"
#include "f/battle_anim_system.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/varc.h"
#include "f/voskel_anim.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM: the graphics modes, the three layers (1, 2, 3) of
// the first set-up and of the one after the naming screen, the sprite
// system's OAM and transfer templates and its resource capacities, and a
// colour per background and time of day.
QZ_MACHDATA static GraphicsModes sBattleGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "battle_screen_sBattleGraphicsModes", sBattleGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sBattleBgTemplates[3];
QZ_ASSET(QZ_GAME_CODE, "battle_screen_sBattleBgTemplates", sBattleBgTemplates, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static BgTemplate sBattleBgTemplatesAfterNaming[3];
QZ_ASSET(QZ_GAME_CODE, "battle_screen_sBattleBgTemplatesAfterNaming", sBattleBgTemplatesAfterNaming,
         "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static RenderOamTemplate sBattleOamTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_screen_sBattleOamTemplate", sBattleOamTemplate, "s32*8")
QZ_MACHDATA static CharTransferTemplateWithModes sBattleCharTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_screen_sBattleCharTemplate", sBattleCharTemplate, "s32,u32*4")
QZ_MACHDATA static SpriteResourceCapacities sBattleSpriteCapacities;
QZ_ASSET(QZ_GAME_CODE, "battle_screen_sBattleSpriteCapacities", sBattleSpriteCapacities, "s32*6")
QZ_MACHDATA static u32 sBackgroundColors[BATTLE_BACKGROUNDS * 3];
QZ_ASSET(QZ_GAME_CODE, "battle_screen_sBackgroundColors", sBackgroundColors, "u32")

namespace {

// Some of these numbers depend on each other. MESSAGE_BOX_COLOUR is FRAME_PALETTE times 16 (10 *
// 16 = 160) and TEXT_COLOUR is MESSAGE_PALETTE times 16 (11 * 16 = 176). PALETTE_BYTES is sixteen
// colours of two bytes. Moving a palette means changing both of its numbers.
enum : u32 {
  BATTLE_GRAPHICS_ARCHIVE = 7,
  BATTLE_SUBSCREEN_ARCHIVE = 27,
  TEXT_COLOURS_ARCHIVE = 14,
  TEXT_COLOURS_MEMBER = 7,
  FRAME_ARCHIVE = 38,
  BACKGROUND_TILEMAP_MEMBER = 2,
  BACKGROUND_TILES_FIRST = 3,
  BACKGROUND_PALETTE_FIRST = 172,
  MESSAGE_LAYER = 1,
  BACKGROUND_LAYER = 3,
  FRAME_TILE = 1,
  FRAME_PALETTE = 10,
  MESSAGE_PALETTE = 11,
  MESSAGE_TILE = 31,
  MESSAGE_BOX_COLOUR = 160,
  TEXT_COLOUR = 176,
  PALETTE_BYTES = 32,
  SPRITE_TILE_BYTES = 3200,
  VRAM_TRANSFERS = 64,
  SPRITE_PALETTES = 32,
  SPRITES = 128,
  CREATURE_PALETTE_SIZE = 192,
  SAVED_COLOURS = 112,
  PARTICLE_TEXTURE_BYTES = 0x8000,
  PARTICLE_PALETTE_BYTES = 192,
  OVERLAY_FIGHT = 12,
  OVERLAY_SUB_MENU = 13,
  OVERLAY_FIGHT_ALT = 14,
  OVERLAY_MODE = 2,
  ANIM_MANAGER_ENTRIES = 4,
  CELL_TRANSFERS = 4,
  TOUCH_SAMPLES = 4,
  LOW_HP_SOUND = 1796,
  LOW_HP_DELAY = 4,
  HP_BAR_PIXELS = 48,
  PRIORITY_DRAW = 60000,
  PRIORITY_LOW_HP = 50000,
  PRIORITY_FLY_IN = 1200,
  VRAM_MAIN = 1,
  PLANE_BG0 = 0x01,
  PLANE_BG1 = 0x02,
  PLANE_OBJ = 0x10,
  SUBSCREEN_MENU_START = 0,
};

// Seventeen steps of 3 take the box from -51 to exactly 0. A start that is not a multiple of the
// step would come to rest past 0, because the task sets the offset before it tests it.
constexpr s16 kMessageBoxStart = -51, kMessageBoxStep = 3;
// Fixed point with twelve fraction bits: 0x110000 / 4096 = 272. The sub screen looks at the
// sprites from y 272 down, below the 192 lines of the main screen, so the two screens do not show
// the same ones.
constexpr FX_fx32 kSubScreenViewY = 0x110000;

// SysTask_UpdateRedHPSound moves between the first two states by itself. In LOW_HP_DISABLED it
// returns before it touches the sound or the state, so only other code can leave that state.
enum : u8 { LOW_HP_OFF = 0, LOW_HP_PLAYING = 1, LOW_HP_DISABLED = 2 };

// The message window: layer 1, tile 2,19, 27 x 4 tiles, framed.
void AddMessageWindow(BattleSystem *sys) {
  // The layers must be set up first, since the window sits on layer 1. Of the windows allocated at
  // the start, this one is removed and added again around the screens that borrow the display.
  Window *w = &sys->windows[0];
  Window_Add(sys->bgConfig, w, MESSAGE_LAYER, 2, 19, 27, 4, MESSAGE_PALETTE, MESSAGE_TILE);
  Window_FillTilemap(w, 0xFF);
  Window_DrawMessageBox(w, FRAME_TILE, FRAME_PALETTE);
}

// The link's wait dial draws into the message window: it stops first, not
// drawing again (its restore on the next blank would read the freed window).
void RemoveMessageWindow(BattleSystem *sys) {
  if (WaitDial *dial = BattleSystem_GetWaitDial(sys)) {
    DestroyWaitDialTaskOnly(dial);
    BattleSystem_SetWaitDial(sys, nullptr);
  }
  // Both tests are needed: BattleSystem_HideBattleScreen may already have removed the window when
  // BattleSystem_FreeGraphics asks for it again.
  if (sys->windows && Window_IsInUse(&sys->windows[0])) Window_Remove(&sys->windows[0]);
}

// Layers 1-3 from a template set, their tilemaps cleared, the 3D layer
// under them; then the background's tiles, palette and tilemap, the frame
// and the text colours.
void LoadBattleLayers(BattleSystem *sys, BgConfig *bg, const BgTemplate *templates) {
  for (u8 i = 0; i < 3; i++) {
    Bg_InitFromTemplate(bg, (u8)(1 + i), &templates[i], BG_KIND_TEXT);
    Bg_ClearTilemap(bg, (u8)(1 + i));
  }
  Bg_SetPriority(0, 1);
  GXLayers_EngineAToggleLayers(PLANE_BG0, TRUE);
}

// Tiles and tilemap go to the layers, but the three palettes go into the buffers of sys->palette
// and reach the hardware when the V-blank callback commits them. The frame's colours (160 to 175)
// and the text's (176 to 191) are loaded after the background's, so they win where the files
// overlap.
void LoadBattleBackground(BattleSystem *sys, BgConfig *bg) {
  const u32 frameStyle = BattleSystem_GetOptionsFrame(sys);
  const u32 background = sys->background;
  LoadStandardWindowGraphics(bg, MESSAGE_LAYER, FRAME_TILE, FRAME_PALETTE, (u8)frameStyle, HEAP_BATTLE);
  Graphics_LoadTilesToBgLayer(BATTLE_GRAPHICS_ARCHIVE, BACKGROUND_TILES_FIRST + background, bg, BACKGROUND_LAYER, 0,
                              0, TRUE, HEAP_BATTLE);
  // Each background has three palettes in a row, one per time of day. Background 2 at time offset
  // 1 uses member 2 * 3 + 172 + 1 = 179.
  PaletteData_LoadBufferFromFileStart(sys->palette, BATTLE_GRAPHICS_ARCHIVE,
                                      background * 3 + BACKGROUND_PALETTE_FIRST + BattleSystem_GetBackgroundTimeOffset(sys),
                                      HEAP_BATTLE, PLTTBUF_MAIN_BG, 0, 0);
  PaletteData_LoadBufferFromFileStart(sys->palette, FRAME_ARCHIVE, GetMessageBoxPaletteVARCMember(frameStyle),
                                      HEAP_BATTLE, PLTTBUF_MAIN_BG, PALETTE_BYTES, MESSAGE_BOX_COLOUR);
  PaletteData_LoadBufferFromFileStart(sys->palette, TEXT_COLOURS_ARCHIVE, TEXT_COLOURS_MEMBER, HEAP_BATTLE,
                                      PLTTBUF_MAIN_BG, PALETTE_BYTES, TEXT_COLOUR);
  // One tilemap serves every background, so each background's tile set has to keep the same
  // arrangement of tiles.
  Graphics_LoadTilemapToBgLayer(BATTLE_GRAPHICS_ARCHIVE, BACKGROUND_TILEMAP_MEMBER, bg, BACKGROUND_LAYER, 0, 0, TRUE,
                                HEAP_BATTLE);
}

// No windows on either engine, both displays and their sprites on, the
// battle's V-blank work.
void ShowBattleScreen(BattleSystem *sys) {
  GX_SetVisibleWnd(0);
  GXS_SetVisibleWnd(0);
  G2_SetWnd0InsidePlane(0, FALSE);
  G2_SetWnd1InsidePlane(0, FALSE);
  G2_SetWndOutsidePlane(0, FALSE);
  G2S_SetWnd0InsidePlane(0, FALSE);
  G2S_SetWnd1InsidePlane(0, FALSE);
  G2S_SetWndOutsidePlane(0, FALSE);
  GXLayers_TurnBothDispOn();
  GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
  GXLayers_EngineBToggleLayers(PLANE_OBJ, TRUE);
  // From here the callback may run on any blank. It uses sys->palette and sys->bgConfig without
  // testing them, so both must exist before this function is called.
  SetVBlankCallback(BattleMain_VBlankCallback, sys);
}

// Banks B and C both hold textures here, which the particles and creatures draw from, and the
// small bank H serves the sub screen's backgrounds. SetMenuVramLayout differs only in what it does
// with C and H.
void SetBattleVramLayout(void) {
  const GXBanks banks = {GX_VRAM_A,    GX_VRAM_NONE, GX_VRAM_H,    GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_B | GX_VRAM_C, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
}

// Bank C leaves the textures and replaces H for the sub screen's backgrounds, giving the borrowed
// screens more room there. Texture memory is down to bank B meanwhile, so what the battle kept in
// C is not available for drawing.
void SetMenuVramLayout(void) {
  const GXBanks banks = {GX_VRAM_A,    GX_VRAM_NONE, GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_B, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
}

// Makes only the menu object; LoadTouchScreen fills it later. The split lets the layers and the
// sprite system be set up in between. The menu gets a pointer to sys->inputMode, so sys must
// outlive it, and both archives are closed again on return.
void OpenTouchScreen(BattleSystem *sys) {
  VARC *graphics = VARC_ctor(BATTLE_GRAPHICS_ARCHIVE, HEAP_BATTLE);
  VARC *subscreen = VARC_ctor(BATTLE_SUBSCREEN_ARCHIVE, HEAP_BATTLE);
  sys->touchScreen = BattleSubscreen_New(graphics, subscreen, sys,
                                         BattleSystem_GetTrainerGender(sys, BattleSystem_GetNetworkID(sys)),
                                         (u8 *)sys->inputMode);
  if (graphics) VARC_dtor(graphics);
  if (subscreen) VARC_dtor(subscreen);
}

// The touch screen's graphics, its first menu and its sprites.
void LoadTouchScreen(BattleSystem *sys) {
  // The archives are opened anew because OpenTouchScreen closed its own. The sub screen's layers
  // and the sprite manager must be ready by now, as the background and the sprites are loaded
  // here.
  VARC *graphics = VARC_ctor(BATTLE_GRAPHICS_ARCHIVE, HEAP_BATTLE);
  VARC *subscreen = VARC_ctor(BATTLE_SUBSCREEN_ARCHIVE, HEAP_BATTLE);
  BattleSubscreen_LoadGraphics(sys->touchScreen);
  BattleSubscreen_SetupBackground(graphics, subscreen, sys->touchScreen, SUBSCREEN_MENU_START, TRUE, nullptr);
  BattleSubscreen_LoadSprites(subscreen, sys->touchScreen);
  if (graphics) VARC_dtor(graphics);
  if (subscreen) VARC_dtor(subscreen);
}

void CloseTouchScreen(BattleSystem *sys) {
  // The pointer is cleared so that a second close does nothing, as when the battle ends while a
  // sub-menu has the screen.
  if (sys->touchScreen) BattleSubscreen_Free(sys->touchScreen);
  sys->touchScreen = nullptr;
}

// The colours the battle fades from: the background's colour by time of
// day over the scene, black over the message box's colours and the sub
// screen's, white over the sub screen's sprites.
void SetStartColours(BattleSystem *sys) {
  // Three entries per background, in the same order as the palettes: background 4 at time offset 2
  // reads entry 14. An index past the table gives black instead of reading beyond it.
  const u32 index = sys->background * 3 + BattleSystem_GetBackgroundTimeOffset(sys);
  const u16 colour = index < BATTLE_BACKGROUNDS * 3 ? (u16)sBackgroundColors[index] : 0;
  u16 *bg[2] = {PaletteData_GetUnfadedBuffer(sys->palette, PLTTBUF_MAIN_BG),
                PaletteData_GetFadedBuffer(sys->palette, PLTTBUF_MAIN_BG)};
  u16 *obj[2] = {PaletteData_GetUnfadedBuffer(sys->palette, PLTTBUF_MAIN_OBJ),
                 PaletteData_GetFadedBuffer(sys->palette, PLTTBUF_MAIN_OBJ)};
  // The first pass writes the unfaded copy and the second the faded one, so the scene shows this
  // colour at once and a fade also starts from it. Background colours 112 to 191 are skipped: the
  // ground patches use 112 to 127, and the message box and text use 160 to 191.
  for (u32 copy = 0; copy < 2; copy++) {
    if (bg[copy]) {
      for (u32 i = 0; i < SAVED_COLOURS; i++) bg[copy][i] = colour;
      for (u32 i = 192; i < 256; i++) bg[copy][i] = colour;
    }
    if (obj[copy])
      for (u32 i = 0; i < 223; i++) obj[copy][i] = colour;
  }
  // Only the unfaded copy is blacked here. The faded one keeps what it holds until a fade or
  // another load writes it.
  if (bg[0])
    for (u32 i = 160; i < 192; i++) bg[0][i] = 0;
  if (u16 *sub = PaletteData_GetUnfadedBuffer(sys->palette, PLTTBUF_SUB_BG))
    for (u32 i = 0; i < 255; i++) sub[i] = 0;
  if (u16 *sub = PaletteData_GetUnfadedBuffer(sys->palette, PLTTBUF_SUB_OBJ))
    for (u32 i = 0; i < 255; i++) sub[i] = 0xFFFF;
}

// Must run before SetStartColours, which overwrites the same unfaded buffers with flat colours.
// The size of each saving array decides how many colours are kept.
void SaveStartPalettes(BattleSystem *sys) {
  if (const u16 *bg = PaletteData_GetUnfadedBuffer(sys->palette, PLTTBUF_MAIN_BG))
    std::memcpy(sys->savedBgPalette, bg, sizeof sys->savedBgPalette);
  if (const u16 *obj = PaletteData_GetUnfadedBuffer(sys->palette, PLTTBUF_MAIN_OBJ))
    std::memcpy(sys->savedSpritePalette, obj, sizeof sys->savedSpritePalette);
}

void InitSpriteSystem(BattleSystem *sys) {
  sys->spriteSystem = SpriteSystem_Alloc(HEAP_BATTLE);
  SpriteSystem_Init(sys->spriteSystem, &sBattleOamTemplate, &sBattleCharTemplate, SPRITE_PALETTES);
  // The wireless icon's tiles and palette are reserved before the manager exists, so no sprite
  // resource of the battle can have been given their place.
  ReserveVramForWirelessIconChars(VRAM_MAIN, sBattleCharTemplate.modeMain);
  ReserveSlotsForWirelessIconPalette(VRAM_MAIN);
  sys->spriteManager = SpriteManager_New(sys->spriteSystem);
  SpriteSystem_InitSprites(sys->spriteSystem, sys->spriteManager, SPRITES);
  SpriteSystem_InitManagerWithCapacities(sys->spriteSystem, sys->spriteManager, &sBattleSpriteCapacities);
  SetSubScreenViewRect(SpriteSystem_GetRenderer(sys->spriteSystem), 0, kSubScreenViewY);
}

// Whether a battler's low HP is this player's to hear: the player's own
// battlers, or the player's side in a playback.
bool HearsLowHP(BattleSystem *sys, u32 battler) {
  BattlerData *data = sys->battlers[battler];
  if (!data) return false;
  // In a playback the battlers need not be marked as the player's, so the side decides: an even
  // side number is the player's.
  if (sys->battleStatusMask & BST_PLAYBACK) return (BattleSystem_GetBattlerSide(sys, battler) & 1) == 0;
  return data->bootState == BOOT_PLAYER;
}

// The box's HP as it shows it: a box never filled (no HP) is no danger.
bool InDanger(BattleSystem *sys, u32 battler) {
  const Healthbox *box = BattleSystem_GetHealthBox(sys, battler);
  if (!box || !HearsLowHP(sys, battler)) return false;
  // A fainted battler has no HP either, so it stops counting as in danger and the warning sound
  // ends with it.
  if (box->curHP <= 0 || box->maxHP <= 0) return false;
  return HealthBar_Color((u16)box->curHP, (u16)box->maxHP, HP_BAR_PIXELS) == HEALTH_BAR_RED;
}

}  // namespace

void Battle_SetDefaultBlend(void) { G2_BlendNone(); }

// The battle's 3D state is the common one.
void G3DPipeline_SetupCallback(void) { Easy3D_Setup(); }

G3DPipelineBuffers *InitG3DPipelineBuffers(void) {
  return G3DPipeline_InitEx(HEAP_BATTLE, 0, 2, 0, 2, G3DPipeline_SetupCallback);
}

void FreeG3DPipelineBuffers(G3DPipelineBuffers *buffers) {
  if (buffers) G3DPipelineBuffers_Free(buffers);
}

// Sets aside texture and palette memory for the particles before any system is cleared for use. A
// key of 0 means the allocation failed, and the battle cannot draw its effects without both.
void BattleMain_InitParticleSystem(void) {
  const GfdTexKey tex = QVS_GfdAllocTexVram(PARTICLE_TEXTURE_BYTES, FALSE, 0);
  const GfdPlttKey pltt = QVS_GfdAllocPlttVram(PARTICLE_PALETTE_BYTES, FALSE, 0);
  if (!tex || !pltt) ErrorHandling_AssertFail();
  ParticleSystem_ZeroAll();
}

// In link battles, the tutorial and playbacks, touching the screen cannot hurry the text and a
// different scroll setting is used. Holding A or B works in every battle. These flags are global,
// so they are set again after the naming screen and after each sub-menu.
void BattleSys_SetRenderControlFlags(BattleSystem *sys) {
  const bool fixed = (sys->battleType & (BT_LINK | BT_TUTORIAL)) || (sys->battleStatusMask & BST_PLAYBACK);
  RenderControlFlags_SetAutoScrollFlags(fixed ? 1 : 3);
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  RenderControlFlags_SetSpeedUpOnTouch(fixed ? FALSE : TRUE);
}

// The screen flags are requests: other code raises one, and the next blank carries it out and
// clears it, so blending and VRAM banks change while nothing is being drawn. If both layouts are
// pending, the menu's is applied last and stands.
void BattleMain_VBlankCallback(void *data) {
  auto *sys = (BattleSystem *)data;
  if (sys->screenFlags & BATTLE_SCREEN_BLEND_RESET) {
    G2_BlendNone();
    G2S_BlendNone();
    sys->screenFlags &= (u8)~BATTLE_SCREEN_BLEND_RESET;
  }
  if (sys->screenFlags & BATTLE_SCREEN_BATTLE_VRAM) {
    SetBattleVramLayout();
    sys->screenFlags &= (u8)~BATTLE_SCREEN_BATTLE_VRAM;
  }
  if (sys->screenFlags & BATTLE_SCREEN_MENU_VRAM) {
    SetMenuVramLayout();
    sys->screenFlags &= (u8)~BATTLE_SCREEN_MENU_VRAM;
  }
  if (sys->voskelSpriteMan) VoskelSpriteManager_UpdateCharAndPltt(sys->voskelSpriteMan);
  VramTransfer_Process();
  SpriteSystem_TransferOam();
  PaletteData_CommitFadedBuffers(sys->palette);
  Bg_RunScheduledUpdates(sys->bgConfig);
  // Tells the system that this blank has been handled. Code waiting for the V-blank interrupt
  // would not wake without it.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

void SysTask_DrawSprites(SysTask *, void *data) {
  auto *sys = (BattleSystem *)data;
  // In any other mode nothing is drawn and no buffer swap is requested, which leaves the 3D engine
  // to whichever screen is in charge.
  if (sys->renderMode != BATTLE_RENDER_SCENE && sys->renderMode != BATTLE_RENDER_SUB_MENU) return;
  if (sys->renderMode == BATTLE_RENDER_SCENE) {
    G3X_Reset();
    // Particles leave their own matrices and state in the 3D engine. When some were drawn, the
    // engine is reset and the sprite camera set again, or the creatures would be drawn through the
    // particles' view.
    if (ParticleSystem_DrawAll()) {
      G3X_Reset();
      QVS_G2dSetupSoftwareSpriteCamera();
    }
    // Updating after drawing means each particle is shown where the last update left it, and moves
    // for the next frame.
    ParticleSystem_UpdateAll();
  }
  if (sys->voskelSpriteMan) VoskelSpriteManager_DrawSprites(sys->voskelSpriteMan);
  if (sys->spriteManager) SpriteSystem_DrawSprites(sys->spriteManager);
  SpriteSystem_UpdateTransfer();
  // The swap comes last, since it closes the frame's list of polygons. Anything sent after it
  // would belong to the next frame.
  G3_RequestSwapBuffers(1, 0);
}

void SysTask_UpdateRedHPSound(SysTask *, void *data) {
  auto *sys = (BattleSystem *)data;
  if (sys->battleType & (BT_SAFARI | BT_PARK)) return;
  const u8 state = BattleSystem_GetRedHPSoundFlag(sys);
  if (state == LOW_HP_DISABLED) return;
  bool danger = false;
  // Both limits are tested because maxBattlers comes from the battle while BATTLERS_MAX bounds the
  // array.
  for (s32 b = 0; b < sys->maxBattlers && b < (s32)BATTLERS_MAX; b++) danger |= InDanger(sys, (u32)b);
  // Starting the sound sets state and delay together, so the countdown below begins at 4. While
  // danger lasts the state stays PLAYING and neither branch runs again.
  if (danger && state == LOW_HP_OFF) {
    Sound_PlayEffect(LOW_HP_SOUND);
    BattleSystem_SetRedHPSoundFlag(sys, LOW_HP_PLAYING);
    BattleSystem_SetRedHPSoundEffectDelay(sys, LOW_HP_DELAY);
  } else if (!danger && state != LOW_HP_OFF) {
    Sound_StopEffect(LOW_HP_SOUND, 0);
    BattleSystem_SetRedHPSoundFlag(sys, LOW_HP_OFF);
  }
  // The state is read afresh because the branches above may just have changed it. While the effect
  // is still sounding the delay does not count, so the pause is measured from its end.
  if (BattleSystem_GetRedHPSoundFlag(sys) != LOW_HP_PLAYING || Sound_IsEffectPlaying(LOW_HP_SOUND)) return;
  const u8 delay = BattleSystem_GetRedHPSoundEffectDelay(sys);
  // Once the sound has ended, three runs take the delay from 4 to 1 and the fourth plays it again.
  // The delay must not be 0 here: it would wrap to 255 and make a long silence.
  if (delay == 1) {
    Sound_PlayEffect(LOW_HP_SOUND);
    BattleSystem_SetRedHPSoundEffectDelay(sys, LOW_HP_DELAY);
  } else {
    BattleSystem_SetRedHPSoundEffectDelay(sys, (u8)(delay - 1));
  }
}

void SysTask_FlyInMessageBox(SysTask *task, void *data) {
  auto *sys = (BattleSystem *)data;
  sys->messageBoxOffset = (s16)(sys->messageBoxOffset + kMessageBoxStep);
  Bg_SetOffset(sys->bgConfig, MESSAGE_LAYER, BG_OP_SET_Y, sys->messageBoxOffset);
  // The handle is cleared before the task ends, so sys->flyInTask never points at a finished task.
  if (sys->messageBoxOffset >= 0) {
    sys->flyInTask = nullptr;
    SysTask_Done(task);
  }
}

// This clears all background and sprite memory, so it must come before the sprite system or the
// touch screen loads anything. The VRAM layout is set directly and not by flag, because the
// callback that serves the flags is installed only at the end, by ShowBattleScreen.
void BattleMain_InitBattleGraphics(BattleSystem *sys, BgConfig *bg) {
  GXLayers_DisableEngineALayers();
  SetScreenMasterBrightness(0, 0);
  SetScreenMasterBrightness(1, 0);
  SetBattleVramLayout();
  std::memset(s_HW_BG_VRAM, 0, sizeof s_HW_BG_VRAM);
  std::memset(s_HW_DB_BG_VRAM, 0, sizeof s_HW_DB_BG_VRAM);
  std::memset(s_HW_OBJ_VRAM, 0, sizeof s_HW_OBJ_VRAM);
  std::memset(s_HW_DB_OBJ_VRAM, 0, sizeof s_HW_DB_OBJ_VRAM);
  SetAllGraphicsModes(&sBattleGraphicsModes);
  sys->screenFlags |= BATTLE_SCREEN_BLEND_RESET;
  LoadBattleLayers(sys, bg, sBattleBgTemplates);
  BattleSubscreenBg_Init(bg);
  LoadBattleBackground(sys, bg);
  ShowBattleScreen(sys);
}

void BattleMain_InitGraphics(ApplicationManager *app) {
  auto *sys = (BattleSystem *)ApplicationManager_Data(app);
  std::memset(GetHardwareMainBgPaletteAddress(), 0, GetHardwareMainBgPaletteSize());
  std::memset(GetHardwareSubBgPaletteAddress(), 0, GetHardwareSubBgPaletteSize());
  sys->pipeline = InitG3DPipelineBuffers();
  DisableHBlank();
  Font_InitManager(FONT_SUBSCREEN, HEAP_BATTLE);
  sys->hpFont = FontSpecialChars_Init(14, 2, 15, HEAP_BATTLE);
  // Both names point at one object, so it must be freed only once.
  sys->levelFont = sys->hpFont;
  sys->palette = PaletteData_New(HEAP_BATTLE);
  PaletteData_SetAutoTransparent(sys->palette, TRUE);
  static constexpr u32 kPaletteBytes[4] = {512, 512, 448, 512};
  // Two bytes per colour: 512 bytes hold 256 colours, and 448 hold 224.
  for (u32 slot = 0; slot < 4; slot++) PaletteData_AllocBuffer(sys->palette, slot, kPaletteBytes[slot], HEAP_BATTLE);
  sys->bgConfig = BgConfig_New(HEAP_BATTLE);
  sys->windows = Window_New(HEAP_BATTLE, 3);
  for (VoskelSpriteData &entry : sys->spriteData) {
    u8 *&tiles = entry.tiles;
    tiles = (u8 *)Heap_Alloc(HEAP_BATTLE, SPRITE_TILE_BYTES);
    // A failed allocation leaves the entry's pointer null, so only real buffers are cleared.
    if (tiles) std::memset(tiles, 0, SPRITE_TILE_BYTES);
  }
  // The transfer queue has to exist before BattleMain_InitBattleGraphics installs the V-blank
  // callback, which processes it on every blank.
  VramTransfer_New(VRAM_TRANSFERS, HEAP_BATTLE);
  OpenTouchScreen(sys);
  BattleMain_InitBattleGraphics(sys, sys->bgConfig);
  AddMessageWindow(sys);
  // The sprite system comes before the touch screen's sprites and the health boxes, since both are
  // made in it.
  InitSpriteSystem(sys);
  LoadTouchScreen(sys);
  sys->voskelSpriteMan = VoskelSpriteManager_New(HEAP_BATTLE);
  VoskelSpriteManager_SetPlttBaseAddrAndSize(sys->voskelSpriteMan, 0, CREATURE_PALETTE_SIZE);
  BattleSystem_CreateHealthboxes(sys);
  BattleMain_InitParticleSystem();
  sys->animSystem = BattleAnimSystem_New(HEAP_BATTLE);
  BattleMain_InitTerrains(sys);
  InitializeTouchPad(TOUCH_SAMPLES);
  EnableTouchPad();
  // A loader, template or buffer that is already set is kept, so calling this with them in place
  // does not make a second copy.
  if (!sys->battleMessages)
    sys->battleMessages = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, BATTLE_MESSAGE_BANK, HEAP_BATTLE);
  if (!sys->attackMessages)
    sys->attackMessages = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, BATTLE_ATTACK_MESSAGE_BANK, HEAP_BATTLE);
  if (!sys->strTemplate) sys->strTemplate = StringTemplate_Default(HEAP_BATTLE);
  if (!sys->msgBuffer) sys->msgBuffer = String_Init(BATTLE_MESSAGE_CHARS, HEAP_BATTLE);
  // The real colours are saved first; the next call replaces them with the flat ones the battle
  // fades in from.
  SaveStartPalettes(sys);
  SetStartColours(sys);
  sys->paletteAnimator = sub_0201567C(sys->palette, 0, MESSAGE_PALETTE, HEAP_BATTLE);
  sub_02015738(sys->paletteAnimator, 1);
  sys->drawSpritesTask = SysTask_Start(SysTask_DrawSprites, sys, PRIORITY_DRAW);
  sys->redHPSoundTask = SysTask_Start(SysTask_UpdateRedHPSound, sys, PRIORITY_LOW_HP);
  sys->flyInTask = SysTask_ExecuteOnVBlank(SysTask_FlyInMessageBox, sys, PRIORITY_FLY_IN);
  sys->messageBoxOffset = kMessageBoxStart;
  BattleSys_SetRenderControlFlags(sys);
  if (sys->bagCursor) BagCursor_ResetBattle(sys->bagCursor);
  sys->voskelAnimMan = VoskelAnimManager_New(HEAP_BATTLE, ANIM_MANAGER_ENTRIES, 0);
  sys->cellTransfer = CellTransfer_New(CELL_TRANSFERS, HEAP_BATTLE);
}

// Undoes BattleSystem_HideBattleScreen: layers 1 to 3 get their tilemaps back, then the window is
// added on top. The VRAM layout waits for the next blank. Health boxes stay hidden until
// BattleSystem_ShowHealthboxes is called.
void BattleSystem_SetupBattleScreen(BattleSystem *sys) {
  BgConfig *bg = sys->bgConfig;
  sys->screenFlags |= BATTLE_SCREEN_BLEND_RESET | BATTLE_SCREEN_BATTLE_VRAM;
  LoadBattleLayers(sys, bg, sBattleBgTemplatesAfterNaming);
  LoadBattleBackground(sys, bg);
  ShowBattleScreen(sys);
  AddMessageWindow(sys);
  BattleSys_SetRenderControlFlags(sys);
}

// The two planes are switched off before their tilemap buffers are freed. The BgConfig itself
// stays allocated, so the layers can be set up in it again.
void BattleMain_FreeBgLayers(BgConfig *bg) {
  GXLayers_EngineAToggleLayers(PLANE_BG0 | PLANE_BG1, FALSE);
  for (u8 layer = 1; layer <= 3; layer++) Bg_FreeTilemapBuffer(bg, layer);
}

void BattleSystem_HideBattleScreen(BattleSystem *sys) {
  // The window goes first because it stands on layer 1, whose tilemap buffer the next call frees.
  RemoveMessageWindow(sys);
  BattleMain_FreeBgLayers(sys->bgConfig);
  BattleSystem_HideHealthboxes(sys);
}

// Gives up the sub screen, its font and the fight overlay, then loads the sub-menu's. The render
// mode keeps creatures and sprites drawn but stops the particles. Code in the fight overlay must
// not be called until BattleSystem_ExitSubMenu has brought it back.
void BattleSystem_EnterSubMenu(BattleSystem *sys) {
  CloseTouchScreen(sys);
  BattleSubscreenBg_Free(sys->bgConfig);
  sys->screenFlags |= BATTLE_SCREEN_MENU_VRAM;
  Font_Free(FONT_SUBSCREEN);
  sys->renderMode = BATTLE_RENDER_SUB_MENU;
  // sys->fightOverlay is left as it is, and tells BattleSystem_ExitSubMenu which of the two to
  // load again.
  Overlay_UnloadByID(sys->fightOverlay == 1 ? OVERLAY_FIGHT_ALT : OVERLAY_FIGHT);
  Overlay_LoadByID(OVERLAY_SUB_MENU, OVERLAY_MODE);
}

void BattleSystem_ExitSubMenu(BattleSystem *sys) {
  Overlay_UnloadByID(OVERLAY_SUB_MENU);
  Overlay_LoadByID(sys->fightOverlay == 1 ? OVERLAY_FIGHT_ALT : OVERLAY_FIGHT, OVERLAY_MODE);
  sys->renderMode = BATTLE_RENDER_SCENE;
  std::memset(GetHardwareSubBgPaletteAddress(), 0, GetHardwareSubBgPaletteSize());
  // The order follows the first set-up: make the menu, set up the sub screen's layers, then load
  // graphics and sprites into them.
  OpenTouchScreen(sys);
  Font_InitManager(FONT_SUBSCREEN, HEAP_BATTLE);
  sys->screenFlags |= BATTLE_SCREEN_BATTLE_VRAM;
  BattleSubscreenBg_Init(sys->bgConfig);
  GXLayers_EngineBToggleLayers(PLANE_OBJ, TRUE);
  LoadTouchScreen(sys);
  BattleSys_SetRenderControlFlags(sys);
  // The view is set again in case the sub-menu moved it; the touch screen's sprites are placed for
  // a view that starts at 272.
  if (sys->spriteSystem) SetSubScreenViewRect(SpriteSystem_GetRenderer(sys->spriteSystem), 0, kSubScreenViewY);
}

void BattleSystem_LoadFightOverlay(BattleSystem *sys, u32 which) {
  // The swap takes for granted that the other overlay is the one loaded. Asking for the current
  // one would unload an overlay that is not there, so it is refused, as is any number above 1.
  if (which == sys->fightOverlay || which > 1) {
    ErrorHandling_AssertFail();
    return;
  }
  Overlay_UnloadByID(which == 1 ? OVERLAY_FIGHT : OVERLAY_FIGHT_ALT);
  Overlay_LoadByID(which == 1 ? OVERLAY_FIGHT_ALT : OVERLAY_FIGHT, OVERLAY_MODE);
  sys->fightOverlay = (u8)which;
}

void BattleSystem_FreeGraphics(BattleSystem *sys) {
  // The callback goes first: it reads the sprite, palette and layer data that the rest of this
  // function takes apart.
  SetVBlankCallback(nullptr, nullptr);
  CloseTouchScreen(sys);
  RemoveMessageWindow(sys);
  if (sys->bgConfig) {
    BattleMain_FreeBgLayers(sys->bgConfig);
    BattleSubscreenBg_Free(sys->bgConfig);
  }
  // Patches never baked go with the sprites they are drawn by.
  for (Terrain &t : sys->terrains)
    if (t.battleSys) Terrain_Destroy(&t);
  if (sys->spriteSystem) {
    // The manager and its resources live in the sprite system, so they are freed before it.
    if (sys->spriteManager) SpriteSystem_FreeResourcesAndManager(sys->spriteSystem, sys->spriteManager);
    SpriteSystem_Free(sys->spriteSystem);
  }
  sys->spriteManager = nullptr;
  sys->spriteSystem = nullptr;
  VramTransfer_Free();
  Font_Free(FONT_SUBSCREEN);
}

void BattleMain_InitTerrains(BattleSystem *sys) {
  const u8 kind = (u8)BattleSystem_GetTerrain(sys);
  for (u8 side = 0; side < 2; side++) Terrain_Init(&sys->terrains[side], sys, side, kind);
  for (s32 b = 0; b < sys->maxBattlers && b < (s32)BATTLERS_MAX; b++) {
    BattlerData *data = sys->battlers[b];
    // Without a battle context the first party slot is used. A slot past the end of the party
    // gives no creature, and that battler is skipped.
    const u32 slot = sys->battleCtx ? sys->battleCtx->partySlot[b] : 0;
    Voskel *z = slot < BattleSystem_GetPartyCount(sys, (u32)b) ? BattleSystem_GetPartyVoskel(sys, (u32)b, slot) : nullptr;
    if (!data || !z) continue;
    BattlerData_InitSendOutBallThrow(sys, data, Voskel_GetValue(z, VOSKEL_VALUE_BALL, nullptr), slot);
  }
  BattleMain_SetNetworkIconStrength();
}

namespace {

// The background's tiles are 1024 tiles of 64 bytes, seen as 32 rows of 32: 32 * 64 = 2048 bytes a
// row, and 32 rows make 0x10000. A patch is 128 tiles of 32 bytes, 0x1000 in all. Colour 112 is
// the start of background palette 7.
constexpr u32 kBakedBytes = 0x10000, kBakedAt = 0x10000, kPatchBytes = 0x1000, kBakedColour = 112;
constexpr u32 kRowBytes = 2048, kTileBytes = 64;

// The patch's 4-bit image where the sprite system put it; none when it
// has no sprite or its image would run past the sprites' memory.
const u8 *PatchImage(const Terrain *t) {
  if (!t->sprite || !t->sprite->sprite) return nullptr;
  const u32 at = QVS_G2dGetImageLocation(Sprite_GetImageProxy(t->sprite->sprite), G2D_VRAM_TYPE_2DMAIN);
  // The patch size is taken from the memory's size, not added to the address, so the test cannot
  // overflow. A patch that ends exactly at the end of memory still passes.
  if (at == G2D_VRAM_ADDR_NONE || at > sizeof s_HW_OBJ_VRAM - kPatchBytes) return nullptr;
  return s_HW_OBJ_VRAM + at;
}

// One 8-bit tile of the snapshot from the patch: its pixels past 0 take
// the patch's background palette, the rest keep what lies under them.
void BakeTile(u8 *tile, const u8 *image) {
  for (u32 pixel = 0; pixel < kTileBytes; pixel++) {
    // Two pixels share a byte, the left one in the low half. Byte 0x3A gives 10 and then 3, which
    // become colours 122 and 115.
    const u32 p = pixel & 1 ? image[pixel / 2] >> 4 : image[pixel / 2] & 0xF;
    if (p) tile[pixel] = (u8)(p + kBakedColour);
  }
}

}  // namespace

// Copies the background's tiles, paints both patches into the copy and loads it back in one go.
// The patches can then be destroyed and their sprites freed for other use. Rows and columns below
// are places in the tile set, not on the screen.
void BattleSystem_BakeSpritesToBackground(BattleSystem *sys) {
  if (!sys->bgConfig) return;
  u8 *snapshot = (u8 *)Heap_Alloc(HEAP_BATTLE, kBakedBytes);
  if (!snapshot) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room to bake the ground patches: they stay sprites\n");
    return;
  }
  std::memcpy(snapshot, s_HW_BG_VRAM + kBakedAt, kBakedBytes);
  if (const u8 *enemy = PatchImage(&sys->terrains[1])) {
    // The enemy's image is two pieces of 8 by 8 tiles, one after the other, 2048 bytes each.
    // Column 24 is the first of the second piece: 8 * 32 + 0x700 = 2048. The last tile, row 27 and
    // column 31, starts at 4064 and just fits.
    for (u32 row = 20; row < 28; row++)
      for (u32 column = 16; column < 32; column++)
        BakeTile(snapshot + row * kRowBytes + column * kTileBytes,
                 enemy + (row - 20) * 256 + (column - 16) * 32 + (column >= 24 ? 0x700 : 0));
  }
  if (const u8 *player = PatchImage(&sys->terrains[0])) {
    // The first 1024 bytes of the player's image fill the whole of row 19.
    for (u32 column = 0; column < 32; column++) BakeTile(snapshot + 19 * kRowBytes + column * kTileBytes, player + column * 32);
    // The remaining 3072 bytes are three pieces of 8 by 4 tiles. Row 28 is the fifth step of 256,
    // so column 0 reads from 1024, column 8 from 2048 and column 16 from 3072.
    for (u32 row = 28; row < 32; row++)
      for (u32 column = 0; column < 24; column++)
        BakeTile(snapshot + row * kRowBytes + column * kTileBytes,
                 player + (row - 24) * 256 + (column / 8) * 1024 + (column % 8) * 32);
  }
  Bg_LoadTiles(sys->bgConfig, BACKGROUND_LAYER, snapshot, kBakedBytes, 0);
  Heap_Free(snapshot);
  // Only now, since the images were read straight from the sprites' memory. A set battleSys marks
  // a patch that is in use.
  for (Terrain &t : sys->terrains)
    if (t.battleSys) Terrain_Destroy(&t);
}

Healthbox *BattleSystem_GetHealthBox(BattleSystem *sys, u32 battler) {
  // Gives null for a number outside this battle or an empty place, which lets the loops below run
  // to BATTLERS_MAX without checks of their own.
  if (battler >= (u32)sys->maxBattlers || battler >= BATTLERS_MAX || !sys->battlers[battler]) return nullptr;
  return BattlerData_GetHealthBox(sys->battlers[battler]);
}

void BattleSystem_CreateHealthboxes(BattleSystem *sys) {
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    Healthbox *box = BattleSystem_GetHealthBox(sys, b);
    if (!box) continue;
    // The owner and the kind are filled in before the main sprite is created from the box. Each
    // box starts hidden.
    box->battleSys = sys;
    box->kind = HealthBox_Type(sys->battlers[b]->battlerType, sys->battleType);
    Healthbox_CreateMainSprite(box);
    HealthBox_Enable(box, FALSE);
  }
}

// Boxes with no HP stay hidden, whether the battler has fainted or the box was never filled.
void BattleSystem_ShowHealthboxes(BattleSystem *sys) {
  for (u32 b = 0; b < BATTLERS_MAX; b++)
    if (Healthbox *box = BattleSystem_GetHealthBox(sys, b); box && box->curHP != 0) HealthBox_Enable(box, TRUE);
}

// Only the sprites go; the box itself remains part of its battler's data.
void BattleSystem_DestroyHealthboxes(BattleSystem *sys) {
  for (u32 b = 0; b < BATTLERS_MAX; b++)
    if (Healthbox *box = BattleSystem_GetHealthBox(sys, b)) Healthbox_DestroySprites(box);
}

void BattleSystem_SetHealthboxPriority(BattleSystem *sys, u32 priority) {
  for (u32 b = 0; b < BATTLERS_MAX; b++)
    if (Healthbox *box = BattleSystem_GetHealthBox(sys, b)) Healthbox_SetExplicitPriority(box, (u8)priority);
}

void BattleSystem_HideHealthboxes(BattleSystem *sys) {
  for (u32 b = 0; b < BATTLERS_MAX; b++)
    if (Healthbox *box = BattleSystem_GetHealthBox(sys, b)) HealthBox_Enable(box, FALSE);
}

}  // namespace QZ_NS
