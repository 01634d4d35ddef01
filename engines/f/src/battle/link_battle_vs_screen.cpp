// The link battle's VS intro and result screen: both halves of the VS
// picture slide together with the trainers' names and party balls and
// shake; the intro parts them to white, the result shifts the picture to
// the winners' side, opens the band, marks winner and loser, offers to
// save the battle's recording and waits for the partner before it fades.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/app_util.h"
#include "f/battle_main.h"
#include "f/battle_recording.h"
#include "f/bg_config.h"
#include "f/camera.h"
#include "f/field_battle_dto.h"
#include "f/font_oam.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/link_battle_screen.h"
#include "f/map_header.h"
#include "f/math_util.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/particle_helper.h"
#include "f/particle_system.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM: the result's shift (background step, sprite offset
// per frame) and the yes/no window.
QZ_MACHDATA static u8 sShiftSteps[6][2];
// One row for each of the six calls of ov10_022203A0. Column 0 is added to the layers' scroll on
// every call, while column 1 is the sprites' whole distance from rest, so the two columns have to
// describe the same motion in two ways. Both are unsigned; the direction comes from the code.
QZ_ASSET(QZ_GAME_CODE, "link_battle_vs_screen_sShiftSteps", sShiftSteps, "u8")
QZ_MACHDATA static WindowTemplate sYesNoTemplate;
QZ_ASSET(QZ_GAME_CODE, "link_battle_vs_screen_sYesNoTemplate", sYesNoTemplate, "u8*6,u16")
// The twelve balls' and two marks' sprites, then each ball group's first
// sprite.
struct LinkVsSprites {
  // The balls come first and the marks follow from index kMarkSprite. The intro creates the balls
  // alone, so this order has to stay.
  LinkSpriteDescription sprites[LINK_SCREEN_VS_SPRITES];
  // Each group uses three consecutive sprites, counted from the index held here.
  u8 groupFirst[LINK_SCREEN_BALL_GROUPS];
};
QZ_MACHDATA static LinkVsSprites sVsSprites;
// The layout string must match the struct: 98 words over fourteen sprites is seven words for each
// description, then one byte for each of the four groups. A field added to the description needs a
// new count here.
QZ_ASSET(QZ_GAME_CODE, "link_battle_vs_screen_sVsSprites", sVsSprites, "s32*98,u8*4")

namespace {

// STAY asks for another call of the same step and NEXT ends it. The steps share one counter that
// they expect to find at 0, so a step that counts has to clear it before another counting step
// follows.
enum : u32 { STAY = 0, NEXT = 1 };

constexpr u8 kLayer0 = 0, kLayer1 = 1, kLayer2 = 2, kLayer3 = 3;
// kOffscreen is one screen width in pixels. kRest is the distance from zero at which both picture
// layers come to rest, layer 3 at +24 and layer 2 at -24; the result's band also uses it as its
// vertical offset.
constexpr s32 kOffscreen = 256, kRest = 24;
constexpr u16 kSoundVsShake = 1813, kSoundResultShake = 2130, kSoundVsExit = 1817, kSoundShift = 2131,
              kSoundMarks = 1818, kSoundRecolour = 1819, kSoundSaved = 1563;
constexpr u32 kMessageBank = 605, kMessageArchive = 26, kStringChars = 320, kSyncPoint = 62;
constexpr u8 kTextPalette = 13, kWindowPalette = 14, kFramePalette = 15;
// Tile ranges on layer 0 in rising order: the message frame from 1, the window frame from 31, the
// text from 40. A text window of 27 by 4 takes 108 tiles, 40 to 147, so anything new has to start
// after that.
constexpr u16 kFrameTile = 1, kWindowTile = 31, kTextTile = 40;
constexpr s32 kMarkY = 72;
// The VS picture's graphics: its tiles, palette and the three layers'
// tilemaps; the part of its palette the result may recolour.
constexpr u32 kPictureArchive = 108, kPictureTiles = 0, kPicturePalette = 1, kPictureTilemaps[3] = {4, 2, 3};
// 160 bytes are 80 colours, or palettes 0 to 4 of sixteen colours each. The recolouring reads
// palette 4 and writes palette 0 or 3, so a smaller size would leave its source out of the buffer.
constexpr u32 kPictureColourBytes = 160;
constexpr u16 kBackdrop = 0x18C6;
constexpr u32 kPlaneBg1 = 0x02, kPlaneBg2 = 0x04, kPlaneBg3 = 0x08, kPlaneObj = 0x10;
constexpr u8 kShakeFrames = 24;
// The balls (archive 27, compressed, with the picture's two palettes) and
// the result's marks; their sprites and the names' text sprites.
constexpr u32 kVramMain = 1, kBallArchive = 27, kBallChars = 208, kBallCells = 207, kBallAnims = 209,
              kBallPalette = 8, kBallPalettes = 2, kIdBalls = 47111, kMarkChars = 5, kMarkCells = 6, kMarkAnims = 7,
              kIdMarks = 47112;
constexpr s32 kVsSprites = 21, kResultSprites = 23, kBallSpacing = 19;
// A name of 8 by 2 tiles at 32 bytes a tile fills 512 bytes, which is the step between names. They
// are laid out downward from 0x7C00: 0x7C00, 0x7A00, 0x7800 and 0x7600.
constexpr u32 kTextSlots = 8, kTextWidth = 8, kTextHeight = 2, kTextChars = 0x7C00, kTextCharStep = 512;
constexpr u8 kMarkSprite = LINK_SCREEN_BALLS;
// The VS burst: archive 61's member 2 and its five emitters, over a block
// of the heap; video memory in linked units (4 of 128 KB of textures, 2 of
// 8 KB of palettes).
constexpr u32 kParticleArchive = 61, kParticleMember = 2, kParticleEmitters = 5, kParticleBlock = 0x9000;
constexpr u32 kTextureUnits = 4, kPaletteUnits = 2, kLinkedVram = 0;
constexpr u8 kParticleVramFlags = 10;
// Fixed-point values with 12 fraction bits: 4096 is 1.0 and 0x384000 is 900.0.
constexpr FX_fx32 kNearClip = 4096, kFarClip = 0x384000;

void Log(const char *what) { std::fprintf(stderr, "qzport: " QZ_NS_STR ": link battle screen: %s\n", what); }

// Ball groups and names by screen and players (result, four).
struct Place {
  u8 x, y;
};
// With two players the groups of one side form a single row of six: the left one starts at 24 and
// 81, and 24 + 3 * 19 = 81, so the second group carries on at the first one's spacing. With four
// players each group stands at its own height.
const Place kGroups[2][2][4] = {
    {{{24, 160}, {81, 160}, {136, 48}, {193, 48}}, {{20, 146}, {81, 162}, {128, 44}, {189, 60}}},
    {{{24, 128}, {81, 128}, {136, 32}, {193, 32}}, {{20, 114}, {81, 130}, {128, 28}, {189, 44}}},
};
// Entries 1 and 3 are zero for two players because MakeNames hides those texts.
const Place kNames[2][2][4] = {
    {{{15, 134}, {0, 0}, {128, 22}, {0, 0}}, {{11, 120}, {76, 136}, {119, 18}, {184, 34}}},
    {{{15, 102}, {0, 0}, {128, 6}, {0, 0}}, {{11, 88}, {76, 104}, {119, 2}, {184, 18}}},
};

bool IsResult(const LinkBattleScreen *s) { return s->args->mode == BATTLE_INTRO_RESULT; }

// Without a background configuration the offset reads as 0. That is below kRest, so the slide-in
// then ends on its first call instead of waiting for a layer that cannot move.
s32 LayerX(LinkBattleScreen *s, u8 layer) { return s->bgConfig ? Bg_GetXOffset(s->bgConfig, layer) : 0; }
void SetLayerX(LinkBattleScreen *s, u8 layer, s32 x) {
  if (s->bgConfig) Bg_SetOffset(s->bgConfig, layer, BG_OP_SET_X, x);
}
void SetLayerY(LinkBattleScreen *s, u8 layer, s32 y) {
  if (s->bgConfig) Bg_SetOffset(s->bgConfig, layer, BG_OP_SET_Y, y);
}

// Ball group g's sprite i at the group's place plus its half's offset;
// each name likewise.
void PlaceHalves(LinkBattleScreen *s) {
  for (u32 g = 0; g < LINK_SCREEN_BALL_GROUPS; g++) {
    // Groups 0 and 1 belong to the left half and 2 and 3 to the right. The offsets are added to
    // the fixed places anew each time, so repeated calls do not accumulate error.
    const s32 dx = g < 2 ? s->leftDX : s->rightDX, dy = s->halvesDY;
    const u32 first = sVsSprites.groupFirst[g];
    for (u32 i = 0; i < 3 && first + i < LINK_SCREEN_BALLS; i++)
      if (ManagedSprite *ball = s->sprites[first + i])
        ManagedSprite_SetPositionXY(ball, (s16)(s->groupX[g] + kBallSpacing * (s32)i + dx), (s16)(s->groupY[g] + dy));
    // Texts use the same index as the ball groups, so texts[g] has to be the name that belongs
    // beside group g.
    if (s->texts[g]) FontOAM_SetXY(s->texts[g], s->nameX[g] + dx, s->nameY[g] + dy);
  }
}

// The halves' offsets are kept in the record so that PlaceHalves can be run again later, as the
// set-up does once the names exist.
void SetHalves(LinkBattleScreen *s, s16 left, s16 right, s16 dy) {
  s->leftDX = left, s->rightDX = right, s->halvesDY = dy;
  PlaceHalves(s);
}

// Team A won: this machine's team and the outcome agree.
bool TeamAWon(const LinkBattleScreen *s) {
  const bool teamA = ov10_02220AD0();
  // A draw satisfies neither side and gives false, so false does not mean that team B won. Callers
  // for whom that matters have to test for the draw first, as Marks does.
  return (teamA && s->args->result == BATTLE_RESULT_WIN) || (!teamA && s->args->result == BATTLE_RESULT_LOSE);
}

// Has to run before the first SetHalves, which adds its offsets to the places stored here.
void Positions(LinkBattleScreen *s) {
  const u32 screen = IsResult(s) ? 1 : 0, four = s->args->flag ? 1 : 0;
  for (u32 g = 0; g < LINK_SCREEN_BALL_GROUPS; g++) {
    s->groupX[g] = kGroups[screen][four][g].x, s->groupY[g] = kGroups[screen][four][g].y;
    s->nameX[g] = kNames[screen][four][g].x, s->nameY[g] = kNames[screen][four][g].y;
  }
}

// Two players' parties fill both groups of their side; four players' one
// group each, team A's on the left.
void Balls(LinkBattleScreen *s) {
  Party *const *p = s->args->parties;
  auto count = [](Party *party) { return party ? Party_GetCurrentCount(party) : 0u; };
  if (s->args->flag) {
    // Maps group to party: the left groups 0 and 1 take parties 0 and 2, the right ones 1 and 3.
    // This agrees with ov10_02220AD0, where seats 0 and 2 are team A.
    const u32 order[4] = {0, 2, 1, 3};
    for (u32 g = 0; g < 4; g++) ov10_022211F0(s, p[order[g]], count(p[order[g]]) < 3 ? count(p[order[g]]) : 3, 3 * g);
  } else {
    for (u32 side = 0; side < 2; side++) {
      const u32 n = count(p[side]);
      // Side 0 fills sprites 0 to 5 and side 1 sprites 6 to 11, which runs across two groups of
      // three.
      ov10_022211F0(s, p[side], n < 6 ? n : 6, 6 * side);
    }
  }
}

// The marks' sprites as the record has them.
void ShowMarks(LinkBattleScreen *s) {
  for (u32 i = 0; i < 2; i++) {
    ManagedSprite *mark = s->sprites[kMarkSprite + i];
    if (!mark) continue;
    ManagedSprite_SetPositionXY(mark, s->markX[i], kMarkY);
    ManagedSprite_SetAnim(mark, s->markAnim[i]);
    ManagedSprite_SetDrawFlag(mark, s->markShown[i]);
  }
}

// Prepares the marks but leaves them hidden; ov10_02220698 or ov10_022206D8 reveals them later.
// Mark 0 is the winner's with animation 0 and mark 1 the loser's with animation 1, so team A's win
// puts them at 48 and 208. A draw uses mark 0 alone, centred at 128 with animation 2.
void Marks(LinkBattleScreen *s) {
  s->markShown[0] = s->markShown[1] = 0;
  if (s->args->result == BATTLE_RESULT_DRAW) {
    s->markX[0] = 128, s->markAnim[0] = 2;
  } else {
    const bool a = TeamAWon(s);
    s->markX[0] = a ? 48 : 208, s->markAnim[0] = 0;
    s->markX[1] = a ? 208 : 48, s->markAnim[1] = 1;
  }
  ShowMarks(s);
}

void LoadSpriteResources(LinkBattleScreen *s) {
  SpriteSystem *sys = s->spriteSystem;
  SpriteManager *man = s->spriteManager;
  if (!sys || !man) return;
  SpriteSystem_LoadCharResObj(sys, man, kBallArchive, kBallChars, TRUE, kVramMain, kIdBalls);
  // The palette comes from the picture's archive although the tiles come from the balls' archive.
  // It is registered under kIdBalls, the identifier by which MakeNames looks up the palette for
  // the names.
  SpriteSystem_LoadPlttResObj(sys, man, kPictureArchive, kBallPalette, FALSE, kBallPalettes, kVramMain, kIdBalls);
  SpriteSystem_LoadCellResObj(sys, man, kBallArchive, kBallCells, TRUE, kIdBalls);
  SpriteSystem_LoadAnimResObj(sys, man, kBallArchive, kBallAnims, TRUE, kIdBalls);
  // The marks load tiles, cells and animations but no palette under their own identifier.
  if (!IsResult(s)) return;
  SpriteSystem_LoadCharResObj(sys, man, kPictureArchive, kMarkChars, FALSE, kVramMain, kIdMarks);
  SpriteSystem_LoadCellResObj(sys, man, kPictureArchive, kMarkCells, FALSE, kIdMarks);
  SpriteSystem_LoadAnimResObj(sys, man, kPictureArchive, kMarkAnims, FALSE, kIdMarks);
}

void MakeSprites(LinkBattleScreen *s) {
  const u32 count = IsResult(s) ? LINK_SCREEN_VS_SPRITES : LINK_SCREEN_BALLS;
  // The resources have to be loaded by now. A sprite that could not be made stays null in the
  // array, which is why later users test each entry.
  for (u32 i = 0; i < count; i++) s->sprites[i] = ov10_02220BA0(s, &sVsSprites.sprites[i]);
  s->spriteCount = (u16)count;
}

// Each name printed into an off-screen window and made a text sprite in
// the balls' palette; with two players texts 1 and 3 repeat the names,
// hidden.
void MakeNames(LinkBattleScreen *s) {
  if (!s->spriteManager || !s->bgConfig) return;
  const u32 heap = s->args->heapId;
  s->textManager = FontOAMManager_New(kTextSlots, heap);
  if (!s->textManager) return;
  const bool four = s->args->flag != 0;
  // Which player's name each text shows. Four players give 0, 2, 1, 3, the same order as the
  // parties in Balls; two players give 0, 0, 1, 1.
  const u32 order[LINK_SCREEN_TEXTS] = {0, four ? 2u : 0u, 1, four ? 3u : 1u};
  for (u32 k = 0; k < LINK_SCREEN_TEXTS; k++) {
    Window w;
    Window_Init(&w);
    Window_AddToTopLeftCorner(s->bgConfig, &w, kTextWidth, kTextHeight, 0, 0);
    // An off-screen window has pixels but no layer.
    if (!w.pixels) continue;
    if (const String *name = s->args->names[order[k]])
      Text_AddPrinterWithParamsAndColor(&w, 0, name, 0, 0, TEXT_SPEED_NO_TRANSFER, 3 << 16 | 4 << 8 | 0, nullptr);
    // The text sprite is built from the window's pixels, so the name has to be printed before this
    // point and the window may go only afterwards. The palette is the balls' one, found by its
    // identifier, so LoadSpriteResources has to come first.
    const FontOAMTemplate t = {s->textManager,
                               &w,
                               SpriteManager_GetSpriteList(s->spriteManager),
                               SpriteManager_FindPlttResourceProxy(s->spriteManager, kIdBalls),
                               nullptr,
                               kTextChars - kTextCharStep * k,
                               0,
                               0,
                               2,
                               0,
                               (s32)kVramMain,
                               (s32)heap};
    s->texts[k] = FontOAM_New(&t);
    if (s->texts[k]) {
      FontOAM_SetExplicitPalette(s->texts[k], 0);
      if (!four && (k == 1 || k == 3)) FontOAM_SetDrawFlag(s->texts[k], FALSE);
    }
    Window_Remove(&w);
  }
}

// Layers 3 and 2 off each side, layer 1 hidden; the result's band starts
// 24 lines down and its message layer shows when a recording may be kept.
void Layers(LinkBattleScreen *s) {
  // The intro has no message layer: it draws its burst in 3D, and the 3D picture takes the place
  // of background 0 on this hardware. ScheduleLayer0 reads this flag to leave that layer alone.
  s->noMessageLayer = IsResult(s) ? 0 : 1;
  for (u8 layer = kLayer1; layer <= kLayer3; layer++) LinkBattleScreen_InitLayer(s, layer, !IsResult(s));
  if (IsResult(s)) LinkBattleScreen_InitLayer(s, kLayer0, FALSE);
  // A larger scroll offset moves a layer's picture to the left. Layer 3 at +256 therefore waits
  // beyond the left edge with the left half's sprites at -256, and layer 2 beyond the right edge.
  // Layer and sprite offsets have opposite signs throughout the slides.
  SetLayerX(s, kLayer3, kOffscreen);
  SetLayerX(s, kLayer2, -kOffscreen);
  // The band stays hidden until ov10_02220604 shows it through its window.
  Bg_ToggleLayer(kLayer1, FALSE);
  if (!IsResult(s)) return;
  SetLayerY(s, kLayer1, kRest);
  // When recordingAllowed is 0 the layer stays off until ov10_022208B0 needs it for the waiting
  // message.
  Bg_ToggleLayer(kLayer0, s->recordingAllowed == 1);
}

// The picture on layers 1-3 over its palette, the band (layer 1) blended
// half over everything behind it.
void Picture(LinkBattleScreen *s) {
  const u32 heap = s->args->heapId;
  if (s->bgConfig) {
    Graphics_LoadTilesToBgLayer(kPictureArchive, kPictureTiles, s->bgConfig, kLayer1, 0, 0, FALSE, heap);
    for (u8 layer = kLayer1; layer <= kLayer3; layer++)
      Graphics_LoadTilemapToBgLayer(kPictureArchive, kPictureTilemaps[layer - kLayer1], s->bgConfig, layer, 0, 0,
                                    FALSE, heap);
  }
  Graphics_LoadPalette(kPictureArchive, kPicturePalette, PAL_LOAD_MAIN_BG, 0, 0, heap);
  // Copies the colours back from palette memory into the buffer, so it has to follow the load
  // above. ov10_0222094C later edits the buffer, not the hardware.
  if (s->palette) PaletteData_LoadBufferFromHardware(s->palette, PLTTBUF_MAIN_BG, 0, kPictureColourBytes);
  Bg_MaskPalette(BG_LAYER_MAIN_0, kBackdrop);
  // Both weights are 8 of 16, so the band and what lies behind it count half each.
  G2_SetBlendAlpha(kPlaneBg1, kPlaneBg2 | kPlaneBg3 | kPlaneObj, 8, 8);
}

// The message and question windows on layer 0, with their frames.
void MessageGraphics(LinkBattleScreen *s) {
  FieldBattleDTO *setup = s->args->battleSetup;
  // Leaving here keeps both windows unadded. Print and EraseMessage test for that and then do
  // nothing, so the screen can go on without its messages.
  if (!setup || !setup->options || !s->bgConfig) return ErrorHandling_AssertFail();
  const u32 heap = s->args->heapId;
  LoadMessageBoxGraphics(s->bgConfig, kLayer0, kFrameTile, kFramePalette, (u8)Options_Frame(setup->options), heap);
  LoadStandardWindowGraphics(s->bgConfig, kLayer0, kWindowTile, kWindowPalette, 0, heap);
  // Both windows cover the same rectangle and share the same tiles, so drawing one replaces the
  // other. They must not be shown together.
  Window_Add(s->bgConfig, &s->messageWindow, kLayer0, 2, 19, 27, 4, kTextPalette, kTextTile);
  Window_Add(s->bgConfig, &s->questionWindow, kLayer0, 2, 19, 27, 4, kTextPalette, kTextTile);
}

// Gates the whole dialogue about saving: without a set-up, save data or a recording, neither the
// prompt nor the save step does anything visible.
bool HasRecording(const LinkBattleScreen *s) {
  const FieldBattleDTO *setup = s->args->battleSetup;
  return setup && setup->saveData && BattleRecording_Exists();
}

void Print(LinkBattleScreen *s, Window *w, u32 message) {
  if (!Window_IsInUse(w)) return;
  // 216 by 32 pixels is the full 27 by 4 tiles of either window. The old text has to be cleared
  // first because both windows draw into the same tiles.
  Window_FillRectWithColor(w, 15, 0, 0, 216, 32);
  Window_DrawMessageBoxWithScrollCursor(w, FALSE, kFrameTile, kFramePalette);
  if (s->messages && s->string) {
    MessageLoader_GetString(s->messages, message, s->string);
    Text_AddPrinterWithParams(w, 1, s->string, 0, 0, 0, nullptr);
  }
  Window_ScheduleCopyToVRAM(w);
}

void ScheduleLayer0(LinkBattleScreen *s) {
  if (s->bgConfig && !s->noMessageLayer) Bg_ScheduleTilemapTransfer(s->bgConfig, kLayer0);
}

void EraseMessage(LinkBattleScreen *s) {
  if (Window_IsInUse(&s->messageWindow)) Window_EraseMessageBox(&s->messageWindow, FALSE);
}

// Shared by both set-ups: layers, then positions and balls, then the fade.
u32 SetUp(LinkBattleScreen *s, s8 rangeX, s8 rangeY, u8 speed) {
  switch (s->counter) {
    case 0:
      Layers(s);
      Picture(s);
      if (IsResult(s)) {
        MessageGraphics(s);
        FieldBattleDTO *setup = s->args->battleSetup;
        u32 status = 0;
        if (setup && setup->saveData) sub_0202F330(setup->saveData, s->args->heapId, &status, 0);
        // A status of 1 makes ov10_0221F930 ask its question with message 2 instead of message 1.
        s->storedStatus = (s32)status;
        // Looks through the eight link positions for a trainer whose game code has a zero low
        // byte. If there is one, ov10_02220700 no longer waits for an open yes/no menu but closes
        // it.
        for (int netId = 0; netId < 8; netId++) {
          TrainerInfo *info = CommInfo_TrainerInfo(netId);
          if (info && (TrainerInfo_GameCode(info) & 0xFF) == 0) s->otherGameInLink = 1;
        }
      }
      s->counter++;
      return STAY;
    case 1:
      Positions(s);
      // The order from here matters: the sprite manager, then its resources, then the sprites,
      // then their places and animations. Balls sets animations directly on the sprites and would
      // have nothing to act on if it ran earlier.
      ov10_02220B00(s, IsResult(s) ? kResultSprites : kVsSprites);
      LoadSpriteResources(s);
      MakeSprites(s);
      SetHalves(s, -kOffscreen, kOffscreen, 0);
      Balls(s);
      if (IsResult(s)) Marks(s);
      MakeNames(s);
      // SetHalves ran before the names were made, so the places are applied once more to bring the
      // new texts off screen too.
      PlaceHalves(s);
      NetworkIcon_Init();
      if (!IsResult(s)) ov10_022217CC(s);
      s->counter++;
      return STAY;
    default:
      s->counter = 0;
      App_StartScreenFade(FALSE, s->args->heapId);
      SetVBlankCallback(ov10_02220C64, s);
      s->jitterRangeX = rangeX, s->jitterRangeY = rangeY, s->slideSpeed = speed;
      if (IsResult(s)) {
        s->messages = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, kMessageArchive, kMessageBank, s->args->heapId);
        s->strTemplate = StringTemplate_Default(s->args->heapId);
        s->string = String_Init(kStringChars, s->args->heapId);
        // Opens the prompt's state machine, now that the message loader and the string it prints
        // from have been set up.
        s->promptState = 1;
      }
      return NEXT;
  }
}

// A draw of [-range/2, range - range/2) that never keeps the previous
// draw's sign.
s16 Jitter(s8 range, s16 previous) {
  s16 d = (s16)((s32)(LCRNG_Next() % (u32)range) - range / 2);
  if ((d < 0 && previous < 0) || (d > 0 && previous > 0)) d = (s16)-d;
  return d;
}

}  // namespace

// Seats 0 and 2 form team A, so with two players seat 0 is team A and seat 1 is team B.
BOOL ov10_02220AD0(void) {
  const int position = CommSys_PlayerSeat(CommSys_CurNetId());
  return position == 0 || position == 2;
}

// Sets the animations of count balls from sprite first on: 0 empty, 1 healthy, 2 with a status, 3
// fainted. Eggs and empty slots are skipped without leaving a gap, so a healthy member, an egg and
// a fainted one give 1, 3, 0. A null party leaves the whole range at 0.
void ov10_022211F0(LinkBattleScreen *screen, Party *party, u32 count, u32 first) {
  for (u32 i = 0; i < count && first + i < LINK_SCREEN_BALLS; i++) screen->ballAnims[first + i] = 0;
  u32 next = first;
  for (u32 m = 0; m < count && party; m++) {
    Voskel *v = Party_GetVoskelBySlotIndex(party, (s32)m);
    if (!v || !Voskel_GetValue(v, VOSKEL_VALUE_SPECIES, nullptr) || Voskel_GetValue(v, VOSKEL_VALUE_IS_EGG, nullptr))
      continue;
    if (next >= first + count || next >= LINK_SCREEN_BALLS) break;
    const u32 mark = VoskelSummaryScreen_StatusIconAnimIdx(v);
    screen->ballAnims[next++] = mark == SUMMARY_STATUS_ICON_FAINTED ? 3 : mark == SUMMARY_STATUS_ICON_NONE ? 1 : 2;
  }
  // The balls left over are written as well, so they show the empty animation set at the start.
  for (u32 i = first; i < first + count && i < LINK_SCREEN_BALLS; i++)
    if (screen->sprites[i]) ManagedSprite_SetAnim(screen->sprites[i], screen->ballAnims[i]);
}

u32 ov10_0221FC78(LinkBattleScreen *screen) { return SetUp(screen, 8, 4, 16); }
u32 ov10_0221FD00(LinkBattleScreen *screen) { return SetUp(screen, 4, 2, 12); }

// Slides the halves in until layer 3 reaches kRest. At speed 16 its offset runs 256, 240 and so on
// to 16 in fifteen calls, and at speed 12 it reaches 16 in twenty. The next call snaps everything
// to the exact rest place, which the steps themselves miss.
u32 ov10_0221FE48(LinkBattleScreen *screen) {
  if (LayerX(screen, kLayer3) > kRest) {
    SetLayerX(screen, kLayer3, LayerX(screen, kLayer3) - screen->slideSpeed);
    SetLayerX(screen, kLayer2, LayerX(screen, kLayer2) + screen->slideSpeed);
    screen->counter++;
    // The sprites' offset is computed from the call count, not read back from the layer: after
    // fifteen calls at speed 16, 240 - 256 leaves the left half 16 pixels short of its place.
    const s16 in = (s16)(screen->slideSpeed * screen->counter);
    SetHalves(screen, (s16)(in - kOffscreen), (s16)(kOffscreen - in), 0);
    return STAY;
  }
  screen->counter = 0;
  // Zero as the previous value lets the first jitter fall in either direction.
  screen->prevJitterX = screen->prevJitterY = 0;
  SetLayerX(screen, kLayer3, kRest);
  SetLayerX(screen, kLayer2, -kRest);
  SetHalves(screen, 0, 0, 0);
  return NEXT;
}

u32 ov10_02220014(LinkBattleScreen *screen) {
  u8 &n = screen->counter;
  ov10_022218BC(screen);
  // The shake lasts its frames, and as long as the burst's emitters.
  const bool bursting = screen->particles && ParticleSystem_GetActiveEmitterCount(screen->particles) != 0;
  // Call 24 has put the picture back at rest, so ending from 25 on cannot leave it displaced.
  // Later calls do nothing but draw the burst until its emitters are gone.
  if (!bursting && n >= kShakeFrames + 1) {
    n = 0;
    return NEXT;
  }
  if (n == 0) Sound_PlayEffect(IsResult(screen) ? kSoundResultShake : kSoundVsShake);
  if (n == kShakeFrames) {
    SetLayerX(screen, kLayer3, kRest), SetLayerX(screen, kLayer2, -kRest);
    SetLayerY(screen, kLayer3, 0), SetLayerY(screen, kLayer2, 0);
    SetHalves(screen, 0, 0, 0);
  } else if (n < kShakeFrames) {
    const s16 dx = Jitter(screen->jitterRangeX, screen->prevJitterX);
    const s16 dy = Jitter(screen->jitterRangeY, screen->prevJitterY);
    // Both layers get the same displacement around their rest offsets of 24 and -24, so the gap
    // between the halves stays constant while they shake.
    SetLayerX(screen, kLayer3, kRest + dx), SetLayerX(screen, kLayer2, dx - kRest);
    SetLayerY(screen, kLayer3, dy), SetLayerY(screen, kLayer2, dy);
    SetHalves(screen, dx, dx, dy);
    screen->prevJitterX = dx, screen->prevJitterY = dy;
  }
  n++;
  return STAY;
}

u32 ov10_02220228(LinkBattleScreen *screen) {
  u8 &n = screen->counter;
  if (n == 8) StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 0, COLOR_WHITE, 6, 1, screen->args->heapId);
  // The fade is started at count 8, so its state means nothing before then; asking earlier could
  // take the finished opening fade for this one.
  if (n > 7 && IsScreenFadeDone()) {
    screen->mainState = LINK_SCREEN_TEARDOWN;
    return NEXT;
  }
  if (n == 0) Sound_PlayEffect(kSoundVsExit);
  SetLayerX(screen, kLayer3, LayerX(screen, kLayer3) + 16);
  SetLayerX(screen, kLayer2, LayerX(screen, kLayer2) - 16);
  // The cap keeps the byte from wrapping while the fade is still running. A wrap would send the
  // sprites back to the middle and repeat the sound and the fade.
  if (n < 0xFF) n++;
  SetHalves(screen, (s16)(-16 * n), (s16)(16 * n), 0);
  return STAY;
}

u32 ov10_02220350(LinkBattleScreen *screen) {
  screen->waitFrames = 16;
  return NEXT;
}

u32 ov10_02220360(LinkBattleScreen *screen) {
  // 1: to the right, toward team B's side, when team A won.
  screen->shiftDirection = TeamAWon(screen) ? 1 : 0;
  return NEXT;
}

u32 ov10_022203A0(LinkBattleScreen *screen) {
  u8 &n = screen->counter;
  if (n == 0) Sound_PlayEffect(kSoundShift);
  const s32 step = sShiftSteps[n][0], offset = sShiftSteps[n][1];
  const s32 sign = screen->shiftDirection ? 1 : -1;
  // Subtracting from the scroll offset moves the picture to the right, while the sprites below
  // move right by adding. Both follow the same sign, so layers and sprites travel together.
  SetLayerX(screen, kLayer2, LayerX(screen, kLayer2) - sign * step);
  SetLayerX(screen, kLayer3, LayerX(screen, kLayer3) - sign * step);
  SetHalves(screen, (s16)(sign * offset), (s16)(sign * offset), screen->halvesDY);
  if (++n < 6) return STAY;
  n = 0;
  return NEXT;
}

u32 ov10_022205F4(LinkBattleScreen *) { return NEXT; }

u32 ov10_02220604(LinkBattleScreen *screen) {
  u8 &n = screen->counter;
  if (n == 0) {
    Bg_ToggleLayer(kLayer1, TRUE);
    GX_SetVisibleWnd(1);
    // Inside window 0 the planes 0 to 3 and the sprites show; the mask 0x1D outside lacks bit 1,
    // which is layer 1. The band is thus visible through the opening alone.
    G2_SetWnd0InsidePlane(0x1F, TRUE);
    G2_SetWndOutsidePlane(0x1D, FALSE);
  }
  if (n < 16) {
    G2_SetWnd0Position(0, 71 - n, 255, 72 + n);
    screen->windowSpan = n;
    n++;
    return STAY;
  }
  n = 0;
  screen->waitFrames = 32;
  // With the window off, layer 1 stays on and is no longer clipped.
  GX_SetVisibleWnd(0);
  return NEXT;
}

// Reveals winner and loser together. It sets mark 0 to the winner's animation, so it does not suit
// a draw.
u32 ov10_02220698(LinkBattleScreen *screen) {
  Sound_PlayEffect(kSoundMarks);
  screen->markShown[0] = screen->markShown[1] = 1;
  screen->markAnim[0] = 0;
  ShowMarks(screen);
  screen->waitFrames = 32;
  return NEXT;
}

// The draw's counterpart: it shows mark 0 alone and keeps the centred place and animation that
// Marks gave it.
u32 ov10_022206D8(LinkBattleScreen *screen) {
  Sound_PlayEffect(kSoundMarks);
  screen->markShown[0] = 1;
  ShowMarks(screen);
  screen->waitFrames = 64;
  return NEXT;
}

u32 ov10_0222094C(LinkBattleScreen *screen) {
  if (screen->palette) {
    // Overwrites palette 3 when team A won and palette 0 otherwise with palette 4, 16 colours or
    // 32 bytes. Both the unfaded and the faded buffer are changed, so that a later fade starts
    // from the new colours.
    const u32 to = TeamAWon(screen) ? 3 : 0;
    for (u16 *buffer : {PaletteData_GetUnfadedBuffer(screen->palette, PLTTBUF_MAIN_BG),
                        PaletteData_GetFadedBuffer(screen->palette, PLTTBUF_MAIN_BG)})
      if (buffer) std::memcpy(buffer + 16 * to, buffer + 16 * 4, 32);
    PaletteData_SelectAll(screen->palette, TRUE);
  }
  Sound_PlayEffect(kSoundRecolour);
  screen->waitFrames = 64;
  return NEXT;
}

// Runs the save prompt one state a call: 1 prints the prompt, 2 waits for A, 3 asks, 4 reads the
// menu, 5 confirms and goes to 6. State 7 is set by ov10_02220700 to clear up and ends in 8.
// States that drew something reach the transfer at the end; the waiting ones return before it.
void ov10_0221F930(LinkBattleScreen *screen) {
  if (!HasRecording(screen)) return;
  switch (screen->promptState) {
    case 1:
      Print(screen, &screen->messageWindow, 0);
      screen->promptState = 2;
      break;
    case 2:
      if (screen->recordingAllowed == 1 && (gSystem.pressedKeys & PAD_BUTTON_A)) screen->promptState = 3;
      return;
    case 3:
      Print(screen, &screen->questionWindow, screen->storedStatus == 1 ? 2 : 1);
      if (screen->bgConfig)
        screen->yesNo = Menu_MakeYesNoChoiceWithCursorAt(screen->bgConfig, &sYesNoTemplate, kWindowTile,
                                                         kWindowPalette, 1, screen->args->heapId);
      screen->promptState = 4;
      break;
    case 4: {
      if (!screen->yesNo) {
        screen->promptState = 1;
        return;
      }
      const s32 r = Menu_ProcessInputAndHandleExit(screen->yesNo, screen->args->heapId);
      // 0 is yes; 1 is no and -2 is cancel, and both of those go back to the first prompt. The
      // call has already disposed of the menu when it reports a choice, so the pointer is dropped
      // at once and state 7 cannot destroy it again.
      if (r == 0) screen->yesNo = nullptr, screen->promptState = 5;
      else if (r == 1 || r == -2) screen->yesNo = nullptr, screen->promptState = 1;
      return;
    }
    case 5:
      Print(screen, &screen->messageWindow, 5);
      screen->promptState = 6;
      break;
    case 7:
      if (screen->yesNo) Menu_DestroyForExit(screen->yesNo, screen->args->heapId), screen->yesNo = nullptr;
      EraseMessage(screen);
      screen->promptState = 8;
      break;
    default: return;
  }
  ScheduleLayer0(screen);
}

u32 ov10_02220700(LinkBattleScreen *screen) {
  FieldBattleDTO *setup = screen->args->battleSetup;
  if (!HasRecording(screen)) {
    screen->waitFrames = 1;
    return NEXT;
  }
  // An open menu holds this step until the player answers, unless another game is in the link.
  // State 5 is held for one more turn of ov10_0221F930, which prints its message and moves on to
  // 6.
  if ((screen->yesNo && !screen->otherGameInLink) || screen->promptState == 5) return STAY;
  u8 &n = screen->counter;
  // Nobody agreed to save: the prompt is closed through state 7, which leaves it at 8, and count 3
  // goes straight to the clean-up below. State 6 means yes and begins at count 0. On later calls
  // the state is still 6, so this branch is not taken again.
  if (screen->promptState < 5 || screen->promptState > 8) {
    screen->promptState = 7;
    ov10_0221F930(screen);
    n = 3;
  }
  switch (n) {
    case 0:
      Print(screen, &screen->messageWindow, 8);
      if (Window_IsInUse(&screen->messageWindow)) screen->waitDial = Window_AddWaitDial(&screen->messageWindow, kWindowTile);
      n++;
      break;
    case 1: {
      // Called once a frame until it reports done or failed; saveState and saveProgress carry its
      // position between the calls and must not be touched meanwhile.
      const s32 r = sub_0202F41C(setup->saveData, screen->args->wifiBattleKind, 0, 0, &screen->saveState,
                                 &screen->saveProgress);
      if (r != SAVE_DONE && r != SAVE_FAILED) break;
      if (screen->waitDial) DestroyWaitDial(screen->waitDial), screen->waitDial = nullptr;
      Print(screen, &screen->messageWindow, r == SAVE_DONE ? 6 : 7);
      if (r == SAVE_DONE) Sound_PlayEffect(kSoundSaved);
      // waitFrames serves as a counter here: the result message stays for 31 calls before the
      // clean-up.
      screen->waitFrames = 0;
      n++;
      break;
    }
    case 2:
      if (++screen->waitFrames > 30) n++;
      break;
    default:
      EraseMessage(screen);
      ScheduleLayer0(screen);
      n = 0;
      screen->waitFrames = 21;
      return NEXT;
  }
  ScheduleLayer0(screen);
  return STAY;
}

u32 ov10_022208B0(LinkBattleScreen *screen) {
  u8 &n = screen->counter;
  if (n == 0) {
    Print(screen, &screen->messageWindow, 9);
    CommTiming_StartSync(kSyncPoint);
    // Layers left this layer off when no recording may be kept, so it has to be turned on for the
    // waiting message to be seen.
    if (screen->recordingAllowed == 0) Bg_ToggleLayer(kLayer0, TRUE);
    n = 1;
  } else if (n == 1) {
    // Stays here, message on screen, until the partner has reached the same sync point.
    if (CommTiming_IsSyncState(kSyncPoint)) {
      n = 0;
      ScheduleLayer0(screen);
      return NEXT;
    }
  } else {
    ErrorHandling_AssertFail();
  }
  ScheduleLayer0(screen);
  return STAY;
}

void ov10_022227A4(LinkBattleScreen *screen) {
  FieldBattleDTO *setup = screen->args->battleSetup;
  if (!setup || screen->args->result == 0) return;
  // Results count from 1 and journal outcomes from 0, so result 1 is passed as 0. The test for 0
  // above keeps the subtraction from wrapping.
  const u32 outcome = screen->args->result - 1u, heap = screen->args->heapId;
  const int own = CommSys_CurNetId();
  // The opponents' names (8 characters) and genders by link position.
  u16 *names[2] = {};
  u32 genders[2] = {};
  auto take = [&](u32 k, int position) {
    names[k] = (u16 *)Heap_Alloc(heap, 16);
    if (!names[k]) return;
    std::memset(names[k], 0, 16);
    position &= 3;
    if (String *name = screen->args->names[position]) String_ToChars(name, names[k], 8);
    // The buffer holds eight 16-bit characters. The last one is forced to the terminator, so at
    // most seven characters of a name are kept.
    names[k][7] = 0xFFFF;
    genders[k] = TrainerClass_Gender(setup->trainerData[position].trainerClass);
  };
  void *entry = nullptr;
  if (MapHeader_IsUnionRoom((u32)setup->mapHeaderID)) {
    // With two players the opponent is the other position: 0 becomes 1 and 1 becomes 0.
    take(0, own ^ 1);
    if (names[0]) entry = JournalEntry_CreateEventUnionBattle(names[0], genders[0], outcome, heap);
  } else {
    switch (CommManager_GetCommType()) {
      case 1:
      case 2:
      case 3: {
        take(0, own ^ 1);
        if (!names[0]) break;
        const u32 type = CommManager_GetCommType();
        entry = type == 1   ? JournalEntry_CreateEventSingleBattle(names[0], genders[0], outcome, heap)
                : type == 2 ? JournalEntry_CreateEventDoubleBattle(names[0], genders[0], outcome, heap)
                            : JournalEntry_CreateEventMixSingleBattle(names[0], genders[0], outcome, heap);
        break;
      }
      case 4: {
        const bool teamA = ov10_02220AD0();
        // Team A sits at 0 and 2, so its opponents are 1 and 3; team B's are 0 and 2. The entry
        // needs both names and is left out if either allocation failed.
        take(0, teamA ? 1 : 0), take(1, teamA ? 3 : 2);
        if (names[0] && names[1])
          entry = JournalEntry_CreateEventMultiBattle(names[0], names[1], genders[0], genders[1], outcome, heap);
        break;
      }
      default: break;
    }
  }
  if (entry) JournalEntry_SaveData((JournalEntry *)setup->journalEntry, entry, 4);
  // The buffers are released on every path that gets this far, including those on which no entry
  // was made.
  for (u16 *n : names)
    if (n) Heap_Free(n);
}

void ov10_022217CC(LinkBattleScreen *screen) {
  const u32 heap = screen->args->heapId;
  screen->pipeline = G3DPipeline_InitEx(heap, kLinkedVram, kTextureUnits, kLinkedVram, kPaletteUnits, nullptr);
  G3X_AlphaBlend(TRUE);
  ParticleSystem_ZeroAll();
  // The particle system works inside this block, so the block has to outlive it. It is freed here
  // only when the system could not be created.
  screen->particleBlock = Heap_Alloc(heap, kParticleBlock);
  if (!screen->particleBlock) return ErrorHandling_AssertFail();
  screen->particles =
      ParticleSystem_New(ov10_02221928, ov10_0222194C, screen->particleBlock, kParticleBlock, TRUE, heap);
  if (!screen->particles) {
    Heap_Free(screen->particleBlock), screen->particleBlock = nullptr;
    return ErrorHandling_AssertFail();
  }
  if (Camera *camera = ParticleSystem_GetCamera(screen->particles)) Camera_SetClipping(kNearClip, kFarClip, camera);
  void *resource = ParticleSystem_LoadResourceFromVARC(kParticleArchive, kParticleMember, heap);
  // Without its file the picture shakes without the burst.
  if (!resource) return Log("no particle file for the VS burst; the picture shakes without it");
  ParticleSystem_SetResource(screen->particles, resource, kParticleVramFlags, TRUE);
  // These emitters keep ov10_02220014 going beyond its shake frames. Without the resource none are
  // created here, and the shake ends by its frame count.
  for (u32 e = 0; e < kParticleEmitters; e++)
    ParticleSystem_CreateEmitterWithCallback(screen->particles, e, nullptr, nullptr);
}

// Called at the start of each call of the shake step. The 3D state is reset even when no emitter
// is active; the drawing is skipped then.
void ov10_022218BC(LinkBattleScreen *screen) {
  G3_ResetG3X();
  if (screen->particles && ParticleSystem_GetActiveEmitterCount(screen->particles) != 0)
    ParticleHelper_DrawParticleSystems();
}

// This and the next function are handed to ParticleSystem_New, which takes them as its texture and
// palette allocators, so their signatures have to stay as they are.
u32 ov10_02221928(u32 size, BOOL is4x4) { return ParticleHelper_AllocTexVramChecked(size, is4x4); }
u32 ov10_0222194C(u32 size, BOOL is4Colour) { return ParticleHelper_AllocPalVramChecked(size, is4Colour, 1); }

}  // namespace QZ_NS
