// The evolution scene: the old and the new creature exchange sizes in a
// light effect until the new one stays (B may stop it while they do, when
// the caller allows), the creature takes its new species, learns the new
// species' moves (the summary screen picks one to forget when four are
// known) and the method's side effects follow. It runs as a task over both
// screens; its creator polls it and frees it.
#include "f/evolution_scene.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_render.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "f/application.h"
#include "f/bag.h"
#include "f/bg_config.h"
#include "f/camera.h"
#include "f/easy3d.h"
#include "f/font.h"
#include "f/g3d_pipeline.h"
#include "f/game_records.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/mail.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/palette.h"
#include "f/particle_system.h"
#include "f/party.h"
#include "f/screen_fade.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_anim.h"
#include "f/voskel_create.h"
#include "f/voskel_moves.h"
#include "f/voskel_sprite_data.h"
#include "f/voskel_summary_screen.h"
#include "f/voskel_traits.h"
#include "f/voskzuv.h"
#include "f/vosktch_save.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM: the graphics modes, the layer templates (main 1-3,
// sub 4), the yes/no window and the summary's pages (ended by 8).
QZ_MACHDATA static GraphicsModes sGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "evolution_scene_sGraphicsModes", sGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sBgTemplates[4];
QZ_ASSET(QZ_GAME_CODE, "evolution_scene_sBgTemplates", sBgTemplates, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static WindowTemplate sYesNowWindowTemplate;
QZ_ASSET(QZ_GAME_CODE, "evolution_scene_sYesNowWindowTemplate", sYesNowWindowTemplate, "u8*6,u16")
QZ_MACHDATA static u8 sSummaryPages[VOSKEL_SUMMARY_PAGES];
QZ_ASSET(QZ_GAME_CODE, "evolution_scene_summaryPages", sSummaryPages, "u8")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  GRAPHICS_ARCHIVE = 118,
  SUB_ARCHIVE = 12,
  WINDOW_ARCHIVE = 38,
  TEXT_ARCHIVE = 14,
  TEXT_COLOURS_MEMBER = 7,
  MUSIC_EVOLUTION = 1141,
  FANFARE_MOVE_LEARNED = 1155,
  FANFARE_EVOLVED = 1156,
  SE_PRINTER = 1510,
  SE_START = 1529,
  SE_EXCHANGE = 1530,
  SE_FLASH = 1531,
  SE_SETTLE = 1532,
  MSG_LEARNED = 4,
  MSG_WHAT = 915,
  MSG_AFTER_BATTLE = 916,
  MSG_WHAT_AFTER_BATTLE = 917,
  MSG_EVOLVED = 918,
  MSG_STOPPED = 919,
  MSG_WANTS_TO_LEARN = 1193,
  MSG_CANNOT_LEARN = 1194,
  MSG_FORGET = 1195,
  MSG_GIVE_UP = 1197,
  MSG_DID_NOT_LEARN = 1198,
  MSG_ONE_TWO = 1199,
  MSG_FORGOT = 1200,
  MSG_AND = 1201,
  MSG_LEARNED_INSTEAD = 1202,
  STRING_CAPACITY = 320,
  FRAME_TILE = 1,
  FRAME_PALETTE = 10,
  YES_NO_PALETTE = 8,
  PULSE_PALETTE = 11,
  // Bit n of the palette mask stands for palette n. 0xF3FF clears bits 10 and 11 of 0xFFFF (0xFFFF
  // - 0x0C00), which are the frame's palette and the text's, so the message stays readable while
  // the rest turns white.
  FADE_ALL = 0xFFFF,
  FADE_NOT_MESSAGE_BOX = 0xF3FF,
  FADE_SLOTS = 0xF,  // slots 0-3
  WHITE = 0x7FFF,
  // Scale 256 is the full size and 0 shows nothing. The exchange moves between these two ends, so
  // its steps have to divide 256 evenly to land on them.
  FULL_SCALE = 256,
  // Bytes that must still be free after the light has been created. With this much or less left,
  // state 6 drops the light again.
  HEAP_LEFT_FOR_PARTICLES = 32768,
  PARTICLE_HEAP_BLOCK = 0x9000,
  PARTICLE_TEXTURE_VRAM = 0x8000,
  PARTICLE_PALETTE_VRAM = 160,
  VRAM_TRANSFERS = 32,
  STANDARD_BALL = 4,
  // The highest party count that still has room for one more creature: a count of 5 passes the
  // test, a count of 6 does not.
  PARTY_ROOM = 5,
  CAPSULE_BYTES = 24,
  FACE_FRONT = 2,
  CRY_SIDE = 1,
  WINDOW_MAIN_LAYER = 1,
  RECORD_EVOLVED = 12,
  // Counted in calls of SpriteBusy, one a frame: 180 calls are three seconds at 60 frames a
  // second.
  CRY_WAIT_LIMIT = 180,
  // In 20.12 fixed point, where 4096 is 1.0: 1376 is about 0.34 of a unit.
  EMITTER_RISE = 1376,
};

enum : u8 {
  PLANE_BG0 = 1,
  PLANE_BG1 = 2,
  PLANE_ALL = 0x1F,
  MAIN_LAYERS = 3,
  SUB_LAYER = 4,
};

enum : u8 { PULSE_RESTART = 0, PULSE_PAUSE = 1 };

// The emitters started at each stage of the effect, ended by 0xFF.
constexpr u8 kExchangeEmitters[] = {1, 2, 7, 8, 9, 11, 0xFF};
// Together with the list above and the emitters 0 (state 6) and 12 (state 9), this starts each of
// the emitters 0 to 12 once.
constexpr u8 kFlashEmitters[] = {3, 4, 5, 6, 10, 0xFF};

// The ribbon values a shell creature starts without.
constexpr u16 kRibbonRanges[3][2] = {{25, 53}, {78, 109}, {123, 143}};

void Log(const char *what) { std::fprintf(stderr, "qzport: " QZ_NS_STR ": evolution: %s\n", what); }

u32 Value(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }

// A missing sprite is accepted here and in the two helpers below, because either picture may have
// failed to be created. The scene then runs its states as usual with nothing drawn for it.
void SetScale(VoskelSprite *sprite, s32 scale) {
  if (!sprite) return;
  VoskelSprite_SetAttribute(sprite, VOSKEL_SPRITE_ATTR_SCALE_X, scale);
  VoskelSprite_SetAttribute(sprite, VOSKEL_SPRITE_ATTR_SCALE_Y, scale);
}
void AddScale(VoskelSprite *sprite, s32 delta) {
  if (!sprite) return;
  VoskelSprite_AddAttribute(sprite, VOSKEL_SPRITE_ATTR_SCALE_X, delta);
  VoskelSprite_AddAttribute(sprite, VOSKEL_SPRITE_ATTR_SCALE_Y, delta);
}
// A missing sprite reads as 0, which Wobble takes as "shrunk away", so the exchange still turns
// round.
s32 ScaleX(VoskelSprite *sprite) { return sprite ? VoskelSprite_GetAttribute(sprite, VOSKEL_SPRITE_ATTR_SCALE_X) : 0; }

// TRUE while a palette buffer still has a fade to run. It looks at the palette fade alone. The
// sprite fades started beside it are not asked about, so a state that waits here relies on the
// palettes' pace.
BOOL Fading(EvolutionScene *s) { return PaletteData_GetSelectedBuffersMask(s->paletteData) != 0; }
BOOL Printing(EvolutionScene *s) { return Text_IsPrinterActive(s->printerId); }

// Waits the timer out: TRUE in the frame it reaches 0.
BOOL TimerDone(EvolutionScene *s) {
  // A timer of 30 gives TRUE on the 30th call, and a timer of 0 gives TRUE at once and on later
  // calls too. Callers write "Printing(s) || !TimerDone(s)", so the count does not start until the
  // text has ended.
  if (s->timer) s->timer--;
  return s->timer == 0;
}

// The cry and the animations hold the scene for three seconds at most: a
// cry sequence that never ends, or a picture that is never drawn (and so
// never animates), would hold it for good.
BOOL SpriteBusy(EvolutionScene *s, VoskelSprite *sprite) {
  // The sprite's own animation is asked about as well as the manager's, and a missing sprite
  // counts as finished.
  const BOOL busy = Sound_IsVoskelCryPlaying() || !VoskelAnimManager_HasAnimCompleted(s->animMan, 0) ||
                    (sprite && VoskelSprite_IsAnimActive(sprite));
  // The first 179 busy calls answer TRUE, and the 180th falls through, logs and lets the scene go
  // on. The count goes back to 0 on the way out, so the next cry gets its full time.
  if (busy && ++s->cryWait < CRY_WAIT_LIMIT) return TRUE;
  if (busy) Log("the cry or the animation does not end; the scene goes on");
  s->cryWait = 0;
  return FALSE;
}

// Fades the palettes and the sprites from 0 to 16 parts of black. It returns at once: the next
// state must wait for Fading to end before it frees or hides what is on screen.
void FadeToBlack(EvolutionScene *s) {
  PaletteData_StartFade(s->paletteData, FADE_SLOTS, FADE_ALL, 1, 0, 16, 0);
  VoskelSpriteManager_StartFadeAll(s->spriteMan, 0, 16, 0, 0);
}

// Called with the codes met in the message text. Codes 1 and 2 answer whether a sound is still
// going, while 3 to 5 start one and answer FALSE. The evolved and learned fanfares therefore start
// at the place the text sets, not when the state prints it.
BOOL Evolution_TextPrinterCallback(TextPrinterTemplate *, u16 code) {
  switch (code) {
  case 1: return Sound_IsAnyEffectPlaying();
  case 2: return Sound_IsBGMPausedByFanfare();
  case 3: Sound_PlayFanfare(FANFARE_EVOLVED); break;
  case 4: Sound_PlayEffect(SE_PRINTER); break;
  case 5: Sound_PlayFanfare(FANFARE_MOVE_LEARNED); break;
  default: break;
  }
  return FALSE;
}

// The template's slots must be filled (Nickname, StringTemplate_SetMoveName) before this call,
// since the text is put together here. The raw string is freed at once, but strBuf belongs to the
// scene and is used again by the next message, so the states let one message end before they print
// another.
u8 Evolution_PrintString(EvolutionScene *s, u32 message) {
  String *raw = String_Init(STRING_CAPACITY, s->heapId);
  MessageLoader_GetString(s->messageLoader, message, raw);
  StringTemplate_Format(s->strTemplate, s->strBuf, raw);
  String_Free(raw);
  // Clears the previous message out of the window before the new one is printed over it.
  Window_FillTilemap(s->window, 15);
  return Text_AddPrinterWithParams(s->window, FONT_MESSAGE, s->strBuf, 0, 0, Options_TextFrameDelay(s->options),
                                   Evolution_TextPrinterCallback);
}

// The timer is a pause in frames after the text has ended, for the states that wait on both. It
// shares s->timer with the effect's own delays, so one wait can run at a time.
void Print(EvolutionScene *s, u32 message, u8 timer) {
  s->printerId = Evolution_PrintString(s, message);
  s->timer = timer;
}

void Nickname(EvolutionScene *s, u32 slot) {
  StringTemplate_SetNickname(s->strTemplate, slot, Voskel_GetBoxVoskel(s->creature));
}

// Runs in the vertical blank, where palettes and video memory can be changed without tearing the
// picture. The states change just win0Top, win0Bottom and the buffers, and the hardware follows
// here. It reads the scene, so it must be unhooked before the scene is freed.
void Evolution_VBlankCallback(void *data) {
  auto *s = (EvolutionScene *)data;
  G2_SetWnd0Position(s->win0Left, s->win0Top, s->win0Right, s->win0Bottom);
  VoskelSpriteManager_UpdateCharAndPltt(s->spriteMan);
  VramTransfer_Process();
  PaletteData_CommitFadedBuffers(s->paletteData);
  Bg_RunScheduledUpdates(s->bgConfig);
  // Marks the blank as handled, so that code waiting for this interrupt goes on.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// Sets up both screens from nothing. It runs at the start and again after the summary screen,
// which has used the same video memory. It needs the palette buffers and s->options to exist, and
// the tilemap buffers of an earlier run to have been freed by Evolution_FreeBgs.
void Evolution_InitGraphics(EvolutionScene *s, BgConfig *bg) {
  GXLayers_DisableEngineALayers();
  const GXBanks banks = {GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_H,    GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_A | GX_VRAM_B, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  // The banks keep whatever was drawn last, so they are cleared before any layer is shown.
  std::memset(s_HW_BG_VRAM, 0, sizeof s_HW_BG_VRAM);
  std::memset(s_HW_DB_BG_VRAM, 0, sizeof s_HW_DB_BG_VRAM);
  std::memset(s_HW_OBJ_VRAM, 0, sizeof s_HW_OBJ_VRAM);
  std::memset(s_HW_DB_OBJ_VRAM, 0, sizeof s_HW_DB_OBJ_VRAM);
  SetAllGraphicsModes(&sGraphicsModes);
  // Template i goes to layer i + 1: 0 to 2 give the main layers 1 to 3, and 3 gives the sub
  // screen's layer 4. Layer 0 has no template because it carries the 3D picture.
  for (u8 i = 0; i < 4; i++) {
    Bg_InitFromTemplate(bg, (u8)(1 + i), &sBgTemplates[i], BG_KIND_TEXT);
    Bg_ClearTilemap(bg, (u8)(1 + i));
  }
  Bg_SetPriority(0, 1);
  GXLayers_EngineAToggleLayers(PLANE_BG0, TRUE);
  const u8 frameStyle = (u8)Options_Frame(s->options);
  ReplaceTransparentTiles(bg, 1, FRAME_TILE, FRAME_PALETTE, frameStyle, s->heapId);
  Graphics_LoadTilesToBgLayer(GRAPHICS_ARCHIVE, 0, bg, 3, 0, 0, FALSE, s->heapId);
  Graphics_LoadTilemapToBgLayer(GRAPHICS_ARCHIVE, 1, bg, 3, 0, 0, FALSE, s->heapId);
  // The last number is a position in colours, 16 to a palette: 160 is palette 10 (the frame), 176
  // palette 11 (the text) and 128 palette 8 (the yes/no window). They must agree with
  // FRAME_PALETTE, YES_NO_PALETTE and the palette given to Window_Add.
  PaletteData_LoadBufferFromFileStart(s->paletteData, GRAPHICS_ARCHIVE, 8, s->heapId, 0, 64, 0);
  PaletteData_LoadBufferFromFileStart(s->paletteData, WINDOW_ARCHIVE, GetMessageBoxPaletteVARCMember(frameStyle),
                                      s->heapId, 0, 32, 160);
  PaletteData_LoadBufferFromFileStart(s->paletteData, TEXT_ARCHIVE, TEXT_COLOURS_MEMBER, s->heapId, 0, 32, 176);
  LoadStandardWindowTiles(bg, 2, 1, 0, s->heapId);
  PaletteData_LoadBufferFromFileStart(s->paletteData, WINDOW_ARCHIVE, GetStandardWindowPaletteVARCMember(),
                                      s->heapId, 0, 32, 128);
  Graphics_LoadTilesToBgLayer(SUB_ARCHIVE, 10, bg, 4, 0, 0, FALSE, s->heapId);
  Graphics_LoadTilemapToBgLayer(SUB_ARCHIVE, 11, bg, 4, 0, 0, FALSE, s->heapId);
  PaletteData_LoadBufferFromFileStart(s->paletteData, SUB_ARCHIVE, 12, s->heapId, 1, 32, 0);
  GX_SetVisibleWnd(1);
  G2_SetWnd0InsidePlane(PLANE_ALL, FALSE);
  // Outside window 0 just layer 1 and the OBJ plane are shown. When states 7 and 9 move the
  // window's edges, the background and the 3D picture are cut to a band while the message box on
  // layer 1 stays whole.
  G2_SetWndOutsidePlane(PLANE_BG1 | 0x10, FALSE);
  s->win0Left = 0, s->win0Top = 0, s->win0Right = 255, s->win0Bottom = 160;
  G2_SetWnd0Position(0, 0, 255, 160);
  GXLayers_TurnBothDispOn();
  GXLayers_EngineAToggleLayers(0x10, TRUE);
  // Set last, after the layers and the window values it copies are in place.
  SetVBlankCallback(Evolution_VBlankCallback, s);
}

// Undoes the layer part of Evolution_InitGraphics. Layers 1 and 0 are hidden first, so that
// nothing of them shows while the buffers go.
void Evolution_FreeBgs(BgConfig *bg) {
  GXLayers_EngineAToggleLayers(PLANE_BG0 | PLANE_BG1, FALSE);
  for (u8 layer = 1; layer <= 4; layer++) Bg_FreeTilemapBuffer(bg, layer);
}

// Makes both pictures at the same spot, the new one at scale 0 so that it is not seen yet. The new
// picture comes from a temporary copy with the new species: the creature itself stays unchanged
// until state 11, which is why a stopped evolution has nothing to undo.
void Evolution_CreateSprites(EvolutionScene *s) {
  VoskelSpriteTemplate tmpl;
  Voskel_BuildSpriteTemplate(&tmpl, s->creature, FACE_FRONT);
  s->oldSprite = VoskelSpriteManager_CreateSprite(s->spriteMan, &tmpl, 128, 80, 0, 0, nullptr, nullptr);
  Voskel *copy = Voskel_New(s->heapId);
  // Without the copy there is no new sprite. The scene still runs, as the helpers accept a missing
  // one.
  if (!copy) return;
  Voskel_Copy(s->creature, copy);
  const u32 species = (u32)s->newSpecies;
  Voskel_SetValue(copy, VOSKEL_VALUE_SPECIES, &species);
  Voskel_CalcLevelAndStats(copy);
  Voskel_BuildSpriteTemplate(&tmpl, copy, FACE_FRONT);
  s->newSprite = VoskelSpriteManager_CreateSprite(s->spriteMan, &tmpl, 128, 80, 0, 0, nullptr, nullptr);
  SetScale(s->newSprite, 0);
  Heap_Free(copy);
}

// The picture's movement needs both the sprite and the archive, but the cry is played either way.
// Both species' cries use the form the creature had at the start.
void StartAnim(EvolutionScene *s, VoskelSprite *sprite, u16 species, u8 *frames, u8 cryDelay) {
  if (sprite && s->spriteArchive) {
    VoskelSprite_LoadAnimFrames(s->spriteArchive, frames, species, CRY_SIDE);
    VoskelSprite_SetAnimFrames(sprite, (const VoskelSpriteAnimFrame *)frames);
    VoskelSprite_InitAnim(sprite);
    VoskelSprite_LoadAnim(s->spriteArchive, s->animMan, sprite, species, FACE_FRONT, 0, 0);
  }
  Sound_PlayDelayedVoskelCry(species, cryDelay, s->form);
}

// The effect holder's VRAM: the key kept by the particle system, which
// gives it back when it is freed.
u32 EvolutionParticles_AllocTexVram(u32 size, BOOL is4x4) {
  const GfdTexKey key = QVS_GfdAllocTexVram(size, is4x4, 0);
  ParticleSystem_RegisterTextureKey(key);
  return QVS_GfdGetTexKeyAddr(key);
}
u32 EvolutionParticles_AllocPlttVram(u32 size, BOOL is4pltt) {
  const GfdPlttKey key = QVS_GfdAllocPlttVram(size, is4pltt, 0);
  ParticleSystem_RegisterPaletteKey(key);
  return QVS_GfdGetPlttKeyAddr(key);
}

// The block is stored in the holder before the system is made, so EvolutionParticles_Free gives it
// back even when this fails halfway. The system works inside the block, so the block must outlive
// it.
ParticleSystem *EvolutionParticles_NewSystem(EvolutionParticles *p) {
  p->heapBlock = Heap_Alloc(p->heapId, PARTICLE_HEAP_BLOCK);
  if (!p->heapBlock) return nullptr;
  ParticleSystem *system = ParticleSystem_New(EvolutionParticles_AllocTexVram, EvolutionParticles_AllocPlttVram,
                                              p->heapBlock, PARTICLE_HEAP_BLOCK, TRUE, p->heapId);
  if (!system) return nullptr;
  // Near and far planes in 20.12 fixed point: 4096 is 1.0 and 0x384000 is 0x384, or 900.0.
  if (Camera *camera = ParticleSystem_GetCamera(system)) Camera_SetClipping(4096, 0x384000, camera);
  return system;
}

ParticleSystem *EvolutionParticles_NewSystemWithResource(EvolutionParticles *p, u32 member) {
  ParticleSystem *system = EvolutionParticles_NewSystem(p);
  if (!system) return nullptr;
  void *resource = ParticleSystem_LoadResourceFromVARC(EVOLUTION_PARTICLE_ARCHIVE, member, p->heapId);
  // Without its resource the system is freed and the holder keeps a null system. Starting emitters
  // then does nothing and none are reported active.
  if (!resource) {
    Log("no particle resource; the change is shown without its light");
    ParticleSystem_Free(system);
    return nullptr;
  }
  ParticleSystem_SetResource(system, resource, 10, TRUE);
  return system;
}

// Created at the resource's position; the light rises above it.
void EvolutionParticles_PlaceEmitter(SPLEmitter *emitter) {
  if (emitter) emitter->position.y += EMITTER_RISE;
}

// The shell creature of the paired evolution: a copy of the evolved one,
// as if newly caught in a standard ball, joins the party.
void AddShellCreature(EvolutionScene *s) {
  // Nothing is added without a party and a bag, without a ball in the bag, or with a party of six.
  if (!s->party || !s->bag || Bag_GetItemQuantity(s->bag, STANDARD_BALL, s->heapId) == 0 ||
      Party_GetCurrentCount(s->party) > PARTY_ROOM)
    return;
  Voskel *shell = Voskel_New(s->heapId);
  if (!shell) return;
  Voskel_Copy(s->creature, shell);
  // The species goes in first, so that the name, the ability, the gender and the stats worked out
  // further down belong to the shell and not to the creature it was copied from.
  const u32 species = EVOLUTION_SHELL_SPECIES, ball = STANDARD_BALL, zero = 0;
  Voskel_SetValue(shell, VOSKEL_VALUE_SPECIES, &species);
  Voskel_SetValue(shell, VOSKEL_VALUE_BALL, &ball);
  Voskel_SetValue(shell, VOSKEL_VALUE_HELD_ITEM, &zero);
  Voskel_SetValue(shell, VOSKEL_VALUE_MARKINGS, &zero);
  // Both ends of a range are included: 25 to 53, 78 to 109 and 123 to 143 clear 29 + 32 + 21 = 82
  // values.
  for (const auto &range : kRibbonRanges)
    for (u32 v = range[0]; v <= range[1]; v++) Voskel_SetValue(shell, v, &zero);
  Voskel_SetValue(shell, VOSKEL_VALUE_SPECIES_NAME, nullptr);
  Voskel_SetValue(shell, VOSKEL_VALUE_HAS_NICKNAME, &zero);
  Voskel_SetValue(shell, VOSKEL_VALUE_STATUS, &zero);
  // A blank mail replaces the copied one. If it cannot be made, the shell keeps the copied data.
  if (void *mail = Mail_New(s->heapId)) {
    Voskel_SetValue(shell, VOSKEL_VALUE_MAIL, mail);
    Heap_Free(mail);
  }
  Voskel_SetValue(shell, VOSKEL_VALUE_BALL_CAPSULE_ID, &zero);
  const u8 capsule[CAPSULE_BYTES] = {};
  Voskel_SetValue(shell, VOSKEL_VALUE_BALL_CAPSULE, capsule);
  Voskel_CalcAbility(shell);
  // Read back after the species has changed and then stored, because the copy still holds the
  // other creature's gender value.
  const u32 gender = Voskel_GetGender(shell);
  Voskel_SetValue(shell, VOSKEL_VALUE_GENDER, &gender);
  Voskel_CalcLevelAndStats(shell);
  Party_AddVoskel(s->party, shell);
  if (s->voskzuv) Voskzuv_Capture(s->voskzuv, shell);
  if (s->gameRecords) {
    GameRecords_IncrementRecordValue(s->gameRecords, RECORD_EVOLVED);
    GameRecords_IncrementTrainerScore(s->gameRecords, TRAINER_SCORE_EVENT_CATCH);
  }
  if (s->vosktch) Vosktch_VoskelHistoryEnqueue((Vosktch *)s->vosktch, Voskel_GetBoxVoskel(shell));
  Heap_Free(shell);
  // The ball is taken last, after the shell has been added. The early returns above, such as a
  // failed Voskel_New, leave the bag as it was.
  Bag_TryRemoveItem(s->bag, STANDARD_BALL, 1, s->heapId);
}

// Called once, from state 40, when the screen is black and the new species is in place. The
// stopped path ends in state 45 instead, so it uses up neither the held item nor a ball.
void Evolution_ProcessEvolutionEffects(EvolutionScene *s) {
  switch (s->method) {
  case 6:
  case 18:
  case 19: {
    const u32 none = 0;
    Voskel_SetValue(s->creature, VOSKEL_VALUE_HELD_ITEM, &none);
    break;
  }
  case 13:
  case 14: AddShellCreature(s); break;
  default: break;
  }
}

// Clears the pointer, so it can be called again: state 40 or 41 frees the light, and
// Evolution_Free calls it once more for a scene ended early.
void FreeParticles(EvolutionScene *s) {
  if (s->particles) EvolutionParticles_Free(s->particles);
  s->particles = nullptr;
}

void StartEmitters(EvolutionScene *s, const u8 *list) {
  for (; *list != 0xFF; list++) EvolutionParticles_StartEmitter(s->particles, *list);
}

// The point where the creature really changes. The species is written first because the ability
// and the stats are worked out from it.
void TakeNewSpecies(EvolutionScene *s) {
  const u32 species = (u32)s->newSpecies;
  Voskel_SetValue(s->creature, VOSKEL_VALUE_SPECIES, &species);
  Voskel_CalcAbility(s->creature);
  Voskel_CalcLevelAndStats(s->creature);
}

void RecordEvolution(EvolutionScene *s) {
  if (s->voskzuv) Voskzuv_Capture(s->voskzuv, s->creature);
  if (s->gameRecords) {
    GameRecords_IncrementRecordValue(s->gameRecords, RECORD_EVOLVED);
    GameRecords_IncrementTrainerScore(s->gameRecords, TRAINER_SCORE_EVENT_CATCH);
  }
  if (s->vosktch) Vosktch_VoskelHistoryEnqueue((Vosktch *)s->vosktch, Voskel_GetBoxVoskel(s->creature));
  // A creature without a nickname takes the new species' name. This comes after the "evolved"
  // message, which needs the old name in slot 0 beside the new species in slot 1, and before the
  // move messages, which should use the new name.
  if (Value(s->creature, VOSKEL_VALUE_HAS_NICKNAME) == 0) Voskel_SetValue(s->creature, VOSKEL_VALUE_SPECIES_NAME, nullptr);
}

// Shows one creature, so the index is 0 and the count 1. The arguments stay with the scene after
// the screen closes, because state 24 reads the chosen slot from them.
void OpenSummary(EvolutionScene *s) {
  VoskelSummary *a = s->summaryArgs;
  a->zuzData = s->creature;
  a->options = s->options;
  a->dataType = SUMMARY_DATA_PARTY_RECORDS;
  a->zuzIndex = 0;
  a->zuzMax = 1;
  a->moveToLearn = s->moveToLearn;
  a->mode = SUMMARY_MODE_CHOOSE_MOVE;
  a->cryRecording = nullptr;
  VoskelSummaryScreen_FlagVisiblePages(a, sSummaryPages);
  s->summaryApp = ApplicationManager_New(&gVoskelSummaryScreenApp, a, s->heapId);
}

void ReturnFromSummary(EvolutionScene *s) {
  ApplicationManager_Free(s->summaryApp);
  s->summaryApp = nullptr;
  // The screen must be rebuilt before anything is drawn: this clears the video memory, so the
  // frame and the sprites' graphics below have to be put back after it.
  Evolution_InitGraphics(s, s->bgConfig);
  Window_DrawMessageBoxWithScrollCursor(s->window, FALSE, FRAME_TILE, FRAME_PALETTE);
  for (VoskelSprite *sprite : {s->oldSprite, s->newSprite}) {
    if (!sprite) continue;
    // Undoes the hiding done in state 22 and has the picture's graphics loaded again.
    VoskelSprite_SetAttribute(sprite, VOSKEL_SPRITE_ATTR_HIDE, 0);
    VoskelSprite_ScheduleReloadFromVARC(sprite);
  }
  PaletteData_StartFade(s->paletteData, FADE_SLOTS, FADE_ALL, 1, 16, 0, 0);
  VoskelSpriteManager_StartFadeAll(s->spriteMan, 16, 0, 0, 0);
  NetworkIcon_Init();
}

// The next level-up move: state 13's result.
u8 TeachNextMove(EvolutionScene *s) {
  u16 move = 0;
  const u16 result = Voskel_LevelUpMove(s->creature, &s->levelUpMoveCursor, &move);
  switch (result) {
  case MOVE_NONE: return 39;
  case MOVE_ALREADY_KNOWN: return 13;
  case MOVE_NO_FREE_SLOT: s->moveToLearn = move; return 14;
  default:
    Nickname(s, 0);
    StringTemplate_SetMoveName(s->strTemplate, 1, move);
    Print(s, MSG_LEARNED, 30);
    return 37;
  }
}

// Bit 0 is the direction: clear while the old sprite shrinks, set while it grows. The 16 that
// state 7 puts in keeps the value nonzero when bit 0 is cleared, since 0 means no exchange.
void Wobble(EvolutionScene *s) {
  if (!s->wobble) return;
  if (!(s->wobble & 1)) {
    AddScale(s->oldSprite, -(s32)s->wobbleStep);
    AddScale(s->newSprite, s->wobbleStep);
    if (ScaleX(s->oldSprite) <= 0) s->wobble |= 1;
  } else {
    AddScale(s->oldSprite, s->wobbleStep);
    AddScale(s->newSprite, -(s32)s->wobbleStep);
    if (ScaleX(s->newSprite) <= 0) {
      s->wobble &= (u8)~1;
      // The step doubles after a full there and back: 8, 16, 32, then 64, where it stays. From 256
      // to 0 that takes 32, 16, 8 and 4 frames. These steps divide 256, so the sizes meet 0 and
      // 256 exactly and do not drift.
      if (s->wobbleStep < 64) s->wobbleStep = (u8)(s->wobbleStep * 2);
    }
  }
}

// A yes/no answer: 0 yes, 1 no or B, -1 none yet.
s32 Answer(EvolutionScene *s) {
  const s32 input = Menu_ProcessInputAndHandleExit(s->yesNoMenu, s->heapId);
  if (input == MENU_NOTHING_CHOSEN) return -1;
  // The menu has handled its own exit once an answer comes, so the pointer is dropped.
  // Evolution_Free would otherwise destroy it a second time.
  s->yesNoMenu = nullptr;
  return input == 0 ? 0 : 1;
}

// One step a frame. States 0 to 12 show the change, 13 to 38 teach moves and return to 13 after
// each one, 39 and 40 end the scene, and 41 to 45 are the stopped path. Many states prepare
// something and the next one waits for it, so their numbers must stay in sequence where "state++"
// is used.
void Evolution_Main(EvolutionScene *s) {
  RodeReved4_EvoMenu(s->state >= 18 && s->state <= 21);
  Wobble(s);
  // B counts in state 8 alone, while the sizes are being exchanged. The test stands before the
  // switch, so a press wins over the exchange ending in the same frame.
  if ((s->flags & EVOLUTION_FLAG_CANCELLABLE) && s->state == 8 && (gSystem.pressedKeys & PAD_BUTTON_B)) {
    PaletteData_StartFade(s->paletteData, FADE_SLOTS, FADE_NOT_MESSAGE_BOX, 0, 0, 16, WHITE);
    s->state = EVOLUTION_STATE_CANCEL;
  }
  switch (s->state) {
  case 0:
    if (TimerDone(s)) s->state = 1;
    break;
  case 1:
    ResetScreenMasterBrightness(0);
    ResetScreenMasterBrightness(1);
    sub_02015738(s->pulseTask, PULSE_RESTART);
    // The message about the battle comes first just for callers that set the flag. Others go
    // straight to the cry.
    s->state = (s->flags & EVOLUTION_FLAG_AFTER_BATTLE) ? 2 : 4;
    break;
  case 2:
    if (Fading(s)) break;
    Print(s, MSG_AFTER_BATTLE, 0);
    s->state = 3;
    break;
  case 3:
    if (!Printing(s)) s->state = 4;
    break;
  case 4:
    if (Fading(s)) break;
    StartAnim(s, s->oldSprite, (u16)s->oldSpecies, s->oldFrames, s->oldCryDelay);
    Nickname(s, 0);
    Print(s, (s->flags & EVOLUTION_FLAG_AFTER_BATTLE) ? MSG_WHAT_AFTER_BATTLE : MSG_WHAT, 0);
    s->state = 5;
    break;
  case 5:
    if (Printing(s) || SpriteBusy(s, s->oldSprite)) break;
    sub_02015738(s->pulseTask, PULSE_PAUSE);
    Sound_PlayBGM(MUSIC_EVOLUTION);
    s->timer = 20;
    s->state = 6;
    break;
  case 6:
    if (!TimerDone(s)) break;
    s->particles = EvolutionParticles_New(s->heapId, 0);
    EvolutionParticles_StartEmitter(s->particles, 0);
    // Both pictures turn white, so the exchange shows two outlines. They get their colours back in
    // state 9.
    for (VoskelSprite *sprite : {s->oldSprite, s->newSprite})
      if (sprite) VoskelSprite_StartFade(sprite, 0, 16, 4, WHITE);
    // Measured after the light has been created, so it is what remains for the rest of the scene,
    // such as the summary screen and its strings.
    if (HeapExp_FndGetTotalFreeSize(s->heapId) <= HEAP_LEFT_FOR_PARTICLES) {
      ErrorHandling_AssertFail();
      Log("the scene's heap is too small for its light; it is shown without");
      FreeParticles(s);
    }
    Sound_PlayEffect(SE_START);
    s->timer = 40;
    s->state = 7;
    break;
  case 7:
    // The visible band narrows by 2 lines at each edge: in 20 frames the top goes from 0 to 40 and
    // the bottom from 160 to 120, well within the timer's 40.
    if (s->win0Top < 40) s->win0Top += 2, s->win0Bottom -= 2;
    if (!TimerDone(s)) break;
    StartEmitters(s, kExchangeEmitters);
    Sound_PlayEffect(SE_EXCHANGE);
    // Starts Wobble, which acts from the next frame on, before the switch.
    s->wobble = 16, s->wobbleStep = 8;
    s->state = 8;
    break;
  case 8:
    // The emitters decide how long the exchange lasts. Without the light none are active, so it
    // ends in the first frame of this state.
    if (EvolutionParticles_HasActiveEmitters(s->particles)) break;
    StartEmitters(s, kFlashEmitters);
    PaletteData_StartFade(s->paletteData, FADE_SLOTS, FADE_NOT_MESSAGE_BOX, 2, 0, 16, WHITE);
    // The exchange can end at any size, so both are set outright under the flash: old gone, new
    // full.
    SetScale(s->oldSprite, 0);
    SetScale(s->newSprite, FULL_SCALE);
    Sound_PlayEffect(SE_FLASH);
    s->wobble = 0;
    s->timer = 8;
    s->state = 9;
    break;
  case 9:
    // Opens the band again, 20 frames for 40 lines. The timer of 8 does not run meanwhile; it
    // starts after the band is open and the fade has ended.
    if (s->win0Top) {
      s->win0Top -= 2, s->win0Bottom += 2;
      break;
    }
    if (Fading(s) || !TimerDone(s)) break;
    EvolutionParticles_StartEmitter(s->particles, 12);
    PaletteData_StartFade(s->paletteData, FADE_SLOTS, FADE_NOT_MESSAGE_BOX, 4, 16, 0, WHITE);
    VoskelSpriteManager_StartFadeAll(s->spriteMan, 16, 0, 3, WHITE);
    Sound_PlayEffect(SE_SETTLE);
    s->state = 10;
    break;
  case 10:
    if (Fading(s) || EvolutionParticles_HasActiveEmitters(s->particles)) break;
    StartAnim(s, s->newSprite, (u16)s->newSpecies, s->newFrames, s->newCryDelay);
    s->state = 11;
    break;
  case 11:
    if (SpriteBusy(s, s->newSprite)) break;
    // The species changes here, after the new creature's cry, and B no longer has any effect.
    TakeNewSpecies(s);
    Nickname(s, 0);
    StringTemplate_SetSpeciesName(s->strTemplate, 1, Voskel_GetBoxVoskel(s->creature));
    Print(s, MSG_EVOLVED, 40);
    s->state = 12;
    break;
  case 12:
    if (Printing(s) || !TimerDone(s)) break;
    RecordEvolution(s);
    s->state = 13;
    break;
  case 13: s->state = TeachNextMove(s); break;
  case 14:
    Nickname(s, 0);
    StringTemplate_SetMoveName(s->strTemplate, 1, s->moveToLearn);
    Print(s, MSG_WANTS_TO_LEARN, 30);
    s->state = 15;
    break;
  case 16:
    Nickname(s, 0);
    Print(s, MSG_CANNOT_LEARN, 30);
    s->state = 17;
    break;
  case 18:
    Print(s, MSG_FORGET, 1);
    s->state = 19;
    break;
  case 20:
  case 34:
    // Serves both questions: 20 goes on to 21 (forget a move?) and 34 to 35 (give up the move?).
    s->yesNoMenu = Menu_MakeYesNoChoice(s->bgConfig, &sYesNowWindowTemplate, FRAME_TILE, YES_NO_PALETTE, s->heapId);
    s->state++;
    break;
  case 21: {
    const s32 answer = Answer(s);
    if (answer < 0) break;
    if (answer == 0) {
      FadeToBlack(s);
      s->state = 22;
    } else {
      // "No" does not drop the move yet. State 32 asks again whether to give it up.
      s->state = 32;
    }
    break;
  }
  case 22:
    if (Fading(s)) break;
    SetScreenColorBrightness(0, 0);
    SetScreenColorBrightness(1, 0);
    // Done once the screen is black. The summary screen needs the layers, and
    // Evolution_InitGraphics makes the buffers anew when the scene comes back.
    Evolution_FreeBgs(s->bgConfig);
    for (VoskelSprite *sprite : {s->oldSprite, s->newSprite})
      if (sprite) VoskelSprite_SetAttribute(sprite, VOSKEL_SPRITE_ATTR_HIDE, 1);
    OpenSummary(s);
    s->state = 23;
    break;
  case 23:
    if (s->summaryApp && !ApplicationManager_Exec(s->summaryApp)) break;
    ReturnFromSummary(s);
    s->state = 24;
    break;
  case 24:
    ResetScreenMasterBrightness(0);
    ResetScreenMasterBrightness(1);
    if (Fading(s)) break;
    // A slot at or above the limit means no move was picked, which is treated like "no" and leads
    // to the question about giving up.
    if (s->summaryArgs->selectedMoveSlot >= SUMMARY_NO_MOVE_SLOT) {
      s->state = 32;
    } else {
      s->forgetSlot = s->summaryArgs->selectedMoveSlot;
      s->state = 25;
    }
    break;
  case 25:
    Print(s, MSG_ONE_TWO, 30);
    s->state = 26;
    break;
  case 27:
    Nickname(s, 0);
    // The forgotten move is named while it is still in its slot: with forgetSlot 2 this reads the
    // third move. State 31 overwrites it.
    StringTemplate_SetMoveName(s->strTemplate, 1, Value(s->creature, VOSKEL_VALUE_MOVE1 + s->forgetSlot));
    Print(s, MSG_FORGOT, 30);
    s->state = 28;
    break;
  case 29:
    Print(s, MSG_AND, 30);
    s->state = 30;
    break;
  case 31: {
    Nickname(s, 0);
    StringTemplate_SetMoveName(s->strTemplate, 1, s->moveToLearn);
    Print(s, MSG_LEARNED_INSTEAD, 30);
    // The slot's PP raises belong to the forgotten move, so they are cleared before the new move
    // goes in.
    const u32 none = 0;
    Voskel_SetValue(s->creature, VOSKEL_VALUE_PP_UPS1 + s->forgetSlot, &none);
    Voskel_SetMoveSlot(s->creature, s->moveToLearn, s->forgetSlot);
    s->state = 37;
    break;
  }
  case 32:
    StringTemplate_SetMoveName(s->strTemplate, 0, s->moveToLearn);
    Print(s, MSG_GIVE_UP, 1);
    s->state = 33;
    break;
  case 35: {
    const s32 answer = Answer(s);
    if (answer < 0) break;
    // "No" to giving up goes back to 14 and tells the whole story again with the same moveToLearn,
    // while "yes" moves on to the next move.
    if (answer == 1) {
      s->state = 14;
      break;
    }
    Nickname(s, 0);
    StringTemplate_SetMoveName(s->strTemplate, 1, s->moveToLearn);
    Print(s, MSG_DID_NOT_LEARN, 30);
    s->state = 36;
    break;
  }
  case 36:
    if (Printing(s) || !TimerDone(s)) break;
    s->state = 13;
    break;
  case 37:
    if (!Printing(s)) s->state = 38;
    break;
  case 38:
    // Waits for the fanfare of the learned move before the pause is counted, so the next message
    // does not cut into it.
    if (Sound_IsBGMPausedByFanfare() || !TimerDone(s)) break;
    s->state = 13;
    break;
  case 15:
  case 17:
  case 19:
  case 26:
  case 28:
  case 30:
  case 33:
    if (Printing(s) || !TimerDone(s)) break;
    // These states just wait for the text and its pause. Each is followed by the state that
    // carries on, so a new state must not be put between the pair.
    s->state++;
    break;
  case 39:
    FadeToBlack(s);
    s->state = 40;
    break;
  case 40:
    if (Fading(s)) break;
    // The light is freed before the side effects, which may need room on the same heap for the
    // shell creature.
    FreeParticles(s);
    Evolution_ProcessEvolutionEffects(s);
    s->done = 1;
    break;
  // Waits until the screen is white, then puts the old creature back at full size behind it and
  // fades in again. The band, the exchange, the music and the light are all ended here, since B
  // can come at any point of state 8.
  case 41:
    if (Fading(s)) break;
    SetScale(s->oldSprite, FULL_SCALE);
    SetScale(s->newSprite, 0);
    if (s->newSprite) VoskelSprite_SetAttribute(s->newSprite, VOSKEL_SPRITE_ATTR_HIDE, 1);
    PaletteData_StartFade(s->paletteData, FADE_SLOTS, FADE_NOT_MESSAGE_BOX, 0, 16, 0, WHITE);
    VoskelSpriteManager_StartFadeAll(s->spriteMan, 16, 0, 0, WHITE);
    s->win0Left = 0, s->win0Top = 0, s->win0Right = 255, s->win0Bottom = 160;
    s->wobble = 0;
    Sound_StopBGM(MUSIC_EVOLUTION, 0);
    FreeParticles(s);
    s->state = 42;
    break;
  case 42:
    if (Fading(s)) break;
    StartAnim(s, s->oldSprite, (u16)s->oldSpecies, s->oldFrames, s->oldCryDelay);
    s->state = 43;
    break;
  case 43:
    if (SpriteBusy(s, s->oldSprite)) break;
    Nickname(s, 0);
    Print(s, MSG_STOPPED, 20);
    s->state = 44;
    break;
  case 44:
    if (Printing(s) || !TimerDone(s)) break;
    FadeToBlack(s);
    s->state = 45;
    break;
  case 45:
    if (!Fading(s)) s->done = 1;
    break;
  default: break;
  }
}

// After the state step it draws the sprites, then the light over them. When the scene is done the
// task ends itself, which keeps state 40 from applying its side effects twice, and it clears
// s->task so that Evolution_Free does not end it again.
void SysTask_Evolution(SysTask *task, void *param) {
  auto *s = (EvolutionScene *)param;
  Evolution_Main(s);
  VoskelSpriteManager_DrawSprites(s->spriteMan);
  Evolution_DrawParticles();
  G3_RequestSwapBuffers(1, 0);
  if (s->done) {
    SysTask_Done(task);
    s->task = nullptr;
  }
}

}  // namespace

void Evolution_HideAllPlanes(void) { GXLayers_HideAll(); }

void Evolution_SetBlendAlpha(void) {
  G2_SetBlendAlpha(0, 0x0E, 11, 7);
  G2S_SetBlendAlpha(0, 0x0E, 7, 8);
}

// The scene's 3D state is the common one.
void Evolution_Setup3DState(void) { Easy3D_Setup(); }

G3DPipelineBuffers *Evolution_Init3DPipeline(u32 heapId) {
  return G3DPipeline_InitEx(heapId, 0, 2, 0, 2, Evolution_Setup3DState);
}

// Must run before the first particle system is made, as it ends by resetting them all. A failure
// is logged and the scene goes on.
void Evolution_ReserveParticleVram(void) {
  const GfdTexKey tex = QVS_GfdAllocTexVram(PARTICLE_TEXTURE_VRAM, FALSE, 0);
  const GfdPlttKey pltt = QVS_GfdAllocPlttVram(PARTICLE_PALETTE_VRAM, FALSE, 0);
  if (!tex || !pltt) {
    ErrorHandling_AssertFail();
    Log("no video memory for the light; the change is shown without it");
  }
  ParticleSystem_ZeroAll();
}

void Evolution_DrawParticles(void) {
  G3X_Reset();
  // Drawing particles changes the 3D state and the camera. When something was drawn, both are set
  // back for the software sprites.
  if (ParticleSystem_DrawAll()) {
    G3X_Reset();
    QVS_G2dSetupSoftwareSpriteCamera();
  }
  ParticleSystem_UpdateAll();
  G3_RequestSwapBuffers(1, 0);
}

// The caller owns the result and gives it to EvolutionParticles_Free. It may be null, or a holder
// with no system when the resource or the memory is missing, and the functions below accept both.
EvolutionParticles *EvolutionParticles_New(u32 heapId, u32 member) {
  auto *p = (EvolutionParticles *)Heap_Alloc(heapId, sizeof(EvolutionParticles));
  if (!p) {
    ErrorHandling_AssertFail();
    Log("no room for the light; the change is shown without it");
    return nullptr;
  }
  std::memset(p, 0, sizeof *p);
  p->heapId = heapId;
  p->system = EvolutionParticles_NewSystemWithResource(p, member);
  if (p->system) ParticleSystem_SetCameraProjection(p->system, 1);
  return p;
}

void EvolutionParticles_StartEmitter(EvolutionParticles *p, u32 emitter) {
  if (!p || !p->system) return;
  ParticleSystem_CreateEmitterWithCallback(p->system, emitter, EvolutionParticles_PlaceEmitter, p);
  ParticleSystem_SetCameraProjection(p->system, 1);
}

BOOL EvolutionParticles_HasActiveEmitters(EvolutionParticles *p) {
  return p && p->system && ParticleSystem_GetActiveEmitterCount(p->system) != 0;
}

void EvolutionParticles_Free(EvolutionParticles *p) {
  if (!p) return;
  // The system goes first, as it lives in heapBlock, and the holder goes last because it has both
  // pointers.
  if (p->system) ParticleSystem_Free(p->system);
  if (p->heapBlock) Heap_Free(p->heapBlock);
  Heap_Free(p);
}

// Builds the scene and starts its task. The creature stays the caller's and is changed in place,
// so it has to outlive the scene, as do the party, the bag and the records. Null means nothing was
// started, which Evolution_IsDone and Evolution_Free both accept.
EvolutionScene *Evolution_Begin(Party *party, Voskel *creature, u16 species, u16 *options, BOOL showContest,
                                Voskzuv *index, Bag *bag, GameRecords *records, void *watch, u32 method, u32 flags,
                                u32 heapId) {
  if (!creature || Value(creature, VOSKEL_VALUE_SPECIES) == 0) {
    Log("no creature to change; nothing is shown");
    return nullptr;
  }
  if (species == 0 || species > VOSKZUV_SPECIES_MAX) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": evolution: species %u is no species; nothing is shown\n", species);
    return nullptr;
  }
  auto *s = (EvolutionScene *)Heap_Alloc(heapId, sizeof(EvolutionScene));
  if (!s) return nullptr;
  // Zero is the starting point for much of what follows: state 0, no light, no menu, no open
  // summary and the move cursor at the beginning.
  std::memset(s, 0, sizeof *s);
  std::memset(GetHardwareMainBgPaletteAddress(), 0, GetHardwareMainBgPaletteSize());
  std::memset(GetHardwareSubBgPaletteAddress(), 0, GetHardwareSubBgPaletteSize());
  s->party = party;
  s->creature = creature;
  s->oldSpecies = (s16)Value(creature, VOSKEL_VALUE_SPECIES);
  s->form = (u8)Value(creature, VOSKEL_VALUE_FORM);
  s->newSpecies = (s16)species;
  s->heapId = heapId;
  s->spriteArchive = VARC_ctor(EVOLUTION_SPRITE_ARCHIVE, heapId);
  if (s->spriteArchive) {
    VoskelSprite_LoadCryDelay(s->spriteArchive, &s->oldCryDelay, (u16)s->oldSpecies, CRY_SIDE);
    VoskelSprite_LoadCryDelay(s->spriteArchive, &s->newCryDelay, species, CRY_SIDE);
  }
  s->paletteData = PaletteData_New(heapId);
  PaletteData_SetAutoTransparent(s->paletteData, TRUE);
  // Sizes in bytes, two to a colour: 512 is 256 colours or 16 palettes, and 448 is 224 colours or
  // 14 palettes.
  static constexpr u32 kSlotSizes[4] = {512, 512, 448, 512};
  for (u32 slot = 0; slot < 4; slot++) PaletteData_AllocBuffer(s->paletteData, slot, kSlotSizes[slot], heapId);
  s->bgConfig = BgConfig_New(heapId);
  s->window = Window_New(heapId, 1);
  // Set before Evolution_InitGraphics, which reads the player's frame style from it.
  s->options = options;
  VramTransfer_New(VRAM_TRANSFERS, heapId);
  s->pipeline = Evolution_Init3DPipeline(heapId);
  Evolution_HideAllPlanes();
  Evolution_SetBlendAlpha();
  Evolution_ReserveParticleVram();
  Evolution_InitGraphics(s, s->bgConfig);
  Window_Add(s->bgConfig, s->window, WINDOW_MAIN_LAYER, 2, 19, 27, 4, 11, 31);
  Window_FillTilemap(s->window, 15);
  Window_DrawMessageBoxWithScrollCursor(s->window, FALSE, FRAME_TILE, FRAME_PALETTE);
  s->spriteMan = VoskelSpriteManager_New(heapId);
  s->animMan = VoskelAnimManager_New(heapId, 1, 0);
  s->done = 0;
  s->timer = 2;
  s->messageLoader = MessageLoader_Init(1, MESSAGE_ARCHIVE, EVOLUTION_MESSAGE_BANK, heapId);
  s->strTemplate = StringTemplate_Default(heapId);
  s->strBuf = String_Init(STRING_CAPACITY, heapId);
  s->summaryArgs = (VoskelSummary *)Heap_Alloc(heapId, sizeof(VoskelSummary));
  std::memset(s->summaryArgs, 0, sizeof *s->summaryArgs);
  s->summaryArgs->showContest = showContest;
  s->voskzuv = index, s->bag = bag, s->gameRecords = records, s->vosktch = watch;
  s->method = method, s->flags = flags;
  // Needs the sprite manager and the new species, both set above.
  Evolution_CreateSprites(s);
  PaletteData_StartFade(s->paletteData, FADE_SLOTS, FADE_ALL, 1, 16, 0, 0);
  VoskelSpriteManager_StartFadeAll(s->spriteMan, 16, 0, 0, 0);
  s->pulseTask = sub_0201567C(s->paletteData, 0, PULSE_PALETTE, heapId);
  // The pulse waits until state 1 starts it, and state 5 stops it before the light effect.
  sub_02015738(s->pulseTask, PULSE_PAUSE);
  s->task = SysTask_Start(SysTask_Evolution, s, 0);
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  NetworkIcon_Init();
  return s;
}

// No scene counts as done, so a caller whose Evolution_Begin gave null does not wait for ever.
BOOL Evolution_IsDone(EvolutionScene *scene) { return !scene || scene->done == 1; }

// Can be called on a finished scene or on one still running: the task, an open menu, the summary
// and the light are each released if they are still there.
void Evolution_Free(EvolutionScene *s) {
  if (!s) return;
  SetScreenColorBrightness(0, 0);
  SetScreenColorBrightness(1, 0);
  // Before anything is freed, because the callback reads the scene, its sprites and its palettes.
  SetVBlankCallback(nullptr, nullptr);
  if (s->task) SysTask_Done(s->task);
  Window_Remove(s->window);
  Heap_Free(s->window);
  for (u32 slot = 0; slot < 4; slot++) PaletteData_FreeBuffer(s->paletteData, slot);
  PaletteData_Free(s->paletteData);
  VoskelSpriteManager_Free(s->spriteMan);
  VoskelAnimManager_Free(s->animMan);
  if (s->pipeline) G3DPipelineBuffers_Free(s->pipeline);
  VramTransfer_Free();
  FreeParticles(s);
  if (s->yesNoMenu) Menu_DestroyForExit(s->yesNoMenu, s->heapId);
  if (s->summaryApp) ApplicationManager_Free(s->summaryApp);
  // After the window has been removed and before bgConfig goes, since the tilemap buffers are
  // reached through it.
  Evolution_FreeBgs(s->bgConfig);
  MessageLoader_Free(s->messageLoader);
  StringTemplate_Free(s->strTemplate);
  String_Free(s->strBuf);
  Heap_Free(s->summaryArgs);
  if (s->pulseTask) sub_02015760(s->pulseTask);
  Heap_Free(s->bgConfig);
  if (s->spriteArchive) VARC_dtor(s->spriteArchive);
  Heap_Free(s);
  // Takes back the permission Evolution_Begin gave to hurry the text with a button.
  RenderControlFlags_SetCanABSpeedUpPrint(FALSE);
}

}  // namespace QZ_NS
