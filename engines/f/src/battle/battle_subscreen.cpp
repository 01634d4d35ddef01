// The battle's lower screen: one menu at a time on layers 4-7 from the
// seven cached screens, the party balls with their idle wiggle, the
// highlight pulse of colour 1 and the speed-up colours while the screen is
// held during a speed-up.
#include "f/battle_subscreen.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/app_util.h"
#include "f/battle_sprites.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/font_oam.h"
#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"
#include "f/window.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/type_icon.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

constexpr u32 kVramSub = 2;
constexpr u32 kGraphicsArchive = 7, kSpriteArchive = 27;
constexpr u32 kBackgrounds = 23, kPaletteBytes = 512, kColourBytes = 32;
constexpr u32 kBgPalette = 242, kFacilityBgPalette = 340, kSpeedUpDefault = 267, kFacilitySpeedUp = 341;
constexpr u32 kFacilityScreenFrom = 49, kFacilityScreenTo = 170;
constexpr u32 kBtFacility = 0x80, kBtTrainer = 0x1;
constexpr u32 kPulseColour = 0x7E37;
// Pulse levels are in 1/256 of a blend step, so 512 moves the blend by two steps a run.
constexpr s16 kPulseStep = 512, kPulseTop = 4352, kPulseTopBack = 3840, kPulseBottomBack = 256;
constexpr u32 kPulsePriority = 1310, kSpeedUpPriority = 55000, kBallPriority = 1300, kLayersPriority = 10;
constexpr s16 kBallSwingStep = 384;
constexpr u16 kBallRotateStep = 2048;
constexpr u8 kBallWiggleFrom = 87;

QZ_MACHDATA BgTemplate sSubscreenBgTemplates[SUBSCREEN_BG_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_sSubscreenBgTemplates", sSubscreenBgTemplates, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA u16 sBgScreenVarcIndices[SUBSCREEN_TILEMAPS];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_sBgScreenVarcIndices", sBgScreenVarcIndices, "u16")
QZ_MACHDATA u16 sSubscreenBgPlttIndices[kBackgrounds][2];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_sSubscreenBgPlttIndices", sSubscreenBgPlttIndices, "u16")
QZ_MACHDATA BattleMenuLayers sBattleMenuConfigs[SUBSCREEN_MENUS];
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_sBattleMenuConfigs", sBattleMenuConfigs, "u8*4,u16*8,u8*4")
QZ_MACHDATA SpriteTemplate sPlayerPartyBallTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_sPlayerPartyBallTemplate", sPlayerPartyBallTemplate, "s16*3,u16,s32*11")
QZ_MACHDATA SpriteTemplate sOpponentPartyBallTemplate;
QZ_ASSET(QZ_GAME_CODE, "battle_subscreen_sOpponentPartyBallTemplate", sOpponentPartyBallTemplate, "s16*3,u16,s32*11")

// The balls' resources (archive 27): characters, cells, animations by side.
struct BallResources {
  // The cell id serves for the animations as well; the loading and unloading code both count on
  // that.
  u32 chars, cells, anims;
  s32 charId, cellId;
};
constexpr BallResources kBallResources[2] = {{208, 207, 209, 20023, 20015}, {205, 204, 206, 20024, 20016}};
// The cursor's and the tutorial hand's resource ids: characters, palette,
// cells, animations.
constexpr s32 kCursorIds[4] = {20411, 20035, 20405, 20394}, kIndicatorIds[4] = {20412, 20036, 20406, 20395};
constexpr u32 kCursorPriority = 5, kIndicatorPriority = 10;
constexpr u32 kBtCatchingTutorial = 0x400;

BattleSystem *Sys(BattleSubscreen *s) { return s->battleSys; }
u32 Type(BattleSubscreen *s) { return BattleSystem_GetBattleType(s->battleSys); }

// Palette buffer 1's unfaded colours, or none before the battle's palettes.
u16 *Unfaded(BattleSubscreen *s) {
  PaletteData *pd = BattleSubscreen_PaletteData(s);
  return pd ? PaletteData_GetUnfadedBuffer(pd, PLTTBUF_SUB_BG) : nullptr;
}
u16 *Faded(BattleSubscreen *s) {
  PaletteData *pd = BattleSubscreen_PaletteData(s);
  return pd ? PaletteData_GetFadedBuffer(pd, PLTTBUF_SUB_BG) : nullptr;
}

// The screen entries of an archive-7 member into a cached tilemap; a short
// member leaves the rest blank.
void LoadScreen(u32 member, u16 *dest) {
  std::memset(dest, 0, SUBSCREEN_TILEMAP_BYTES);
  void *screen = nullptr;
  // The screen data lies inside the loaded file, so the entries are copied out before the file is
  // freed.
  void *file = Graphics_GetScrnData(kGraphicsArchive, member, TRUE, &screen, HEAP_BATTLE);
  if (!file) return;
  if (screen) {
    u8 w = 0, h = 0;
    const u16 *entries = Graphics_GetScreenEntries(screen, &w, &h);
    u32 bytes = (u32)w * h * 2;
    // Two bytes per entry, cut to the buffer: a 32 by 32 screen has 2048 bytes.
    if (bytes > SUBSCREEN_TILEMAP_BYTES) bytes = SUBSCREEN_TILEMAP_BYTES;
    if (entries) std::memcpy(dest, entries, bytes);
  }
  Heap_Free(file);
}

// Up to `bytes` of a palette member's colours, the rest left as it was.
void ReadColours(u32 member, u16 *dest, u32 bytes) {
  void *colours = nullptr;
  G2dPaletteData *data = nullptr;
  void *file = Graphics_GetPlttData(kGraphicsArchive, member, &data, HEAP_BATTLE);
  if (!file) return;
  if (data && data->pRawData) {
    // Copies the smaller of what the member has and what was asked, so neither side is overrun.
    const u32 have = data->szByte < bytes ? data->szByte : bytes;
    colours = data->pRawData;
    std::memcpy(dest, colours, have);
  }
  Heap_Free(file);
}

// The background's palette row; past the table reads as none.
const u16 *BgPltt(BattleSubscreen *s) {
  static QZ_MACHDATA u16 sNone[2] = {0xFFFF, 0xFFFF};
  const u32 bg = BattleSystem_GetBackground(Sys(s));
  return bg < kBackgrounds ? sSubscreenBgPlttIndices[bg] : sNone;
}

void Draw(ManagedSprite *sprite, BOOL on) {
  if (sprite) ManagedSprite_SetDrawFlag(sprite, on);
}

// Runs after the V-blank and takes the menu current at that moment, not the one that scheduled it.
// Clearing layersTask lets the next set-up schedule a new run.
void SysTask_ConfigureBgLayers(SysTask *task, void *param) {
  auto *s = (BattleSubscreen *)param;
  const BattleMenuLayers *row = BattleSubscreen_MenuLayers(s->currentMenu);
  for (u32 i = 0; row && i < SUBSCREEN_BG_LAYERS; i++) {
    const u8 layer = (u8)(SUBSCREEN_FIRST_LAYER + i);
    // A layer the menu gives no screen is hidden, which matters because the set-up leaves its old
    // tilemap in place.
    Bg_ToggleLayer(layer, row->screens[i] != SUBSCREEN_NO_SCREEN);
    Bg_SetPriority(layer, (u8)row->priorities[i]);
  }
  s->layersTask = nullptr;
  SysTask_Done(task);
}

// Leaves just the third of the four layers showing. It takes nothing from the subscreen, so it
// does not depend on one still existing.
void SysTask_ResetSubscreenBg(SysTask *task, void *) {
  Bg_ToggleLayer(SUBSCREEN_FIRST_LAYER + 2, TRUE);
  Bg_ToggleLayer(SUBSCREEN_FIRST_LAYER + 0, FALSE);
  Bg_ToggleLayer(SUBSCREEN_FIRST_LAYER + 1, FALSE);
  Bg_ToggleLayer(SUBSCREEN_FIRST_LAYER + 3, FALSE);
  SysTask_Done(task);
}

// Colour 1 swings towards the highlight colour and back.
void SysTask_PulseCursorHighlight(SysTask *, void *param) {
  auto *s = (BattleSubscreen *)param;
  PaletteData *pd = BattleSubscreen_PaletteData(s);
  // While buffers are selected in the palette data the pulse holds its level and writes nothing.
  if (!pd || PaletteData_GetSelectedBuffersMask(pd)) return;
  u16 *unfaded = Unfaded(s), *faded = Faded(s);
  // Blends from the unfaded colour each time, so the highlight does not build up from one run to
  // the next.
  if (unfaded && faded) BlendPalette(unfaded + 1, faded + 1, 1, (u8)(s->pulseLevel / 256), (u16)kPulseColour);
  // The first rise passes blends 0, 2 and so on to 16; the next sum, 4608, is past the top and
  // turns back to 15. From then on the blend runs over the odd steps between 15 and 1.
  s->pulseLevel = (s16)(s->pulseLevel + (s->pulseDirection ? -kPulseStep : kPulseStep));
  if (s->pulseLevel >= kPulseTop) {
    s->pulseLevel = kPulseTopBack;
    s->pulseDirection = 1;
  } else if (s->pulseLevel <= 0) {
    s->pulseLevel = kPulseBottomBack;
    s->pulseDirection = 0;
  }
}

// A set is two rows of 16 colours. Facility battles replace rows 0 and 7 whole; others change just
// colours 8 to 15 of row 0.
void CopySet(BattleSubscreen *s, const u16 *set, u16 *faded) {
  if (Type(s) & kBtFacility) {
    std::memcpy(faded, set, kColourBytes);
    std::memcpy(faded + 7 * 16, set + 16, kColourBytes);
  } else {
    std::memcpy(faded + 8, set + 8, kColourBytes / 2);
  }
}

// While the screen is held during a speed-up the speed-up colours show.
void SysTask_UpdateSpeedUpPalette(SysTask *, void *param) {
  auto *s = (BattleSubscreen *)param;
  // Both flags are read and then cleared on each run, before the early returns, so a request lasts
  // one run and must be renewed to keep the colours.
  const bool speedUp = RenderControlFlags_GetSpeedUpBattle() || RenderControlFlags_GetWaitBattle();
  RenderControlFlags_ZeroSpeedUpBattle();
  RenderControlFlags_ZeroWaitBattle();
  PaletteData *pd = BattleSubscreen_PaletteData(s);
  if (!pd || PaletteData_GetSelectedBuffersMask(pd)) return;
  u16 *faded = Faded(s);
  if (!faded) return;
  const u16 *normal = s->speedUpColors[0], *fast = s->speedUpColors[1];
  // Compares colours 8 to 15 to learn which set is showing. The copy is made only on a change, and
  // colours that match neither set are left alone.
  if (gSystem.touchHeld && speedUp) {
    if (std::memcmp(faded + 8, normal + 8, 16) == 0) CopySet(s, fast, faded);
  } else if (std::memcmp(faded + 8, fast + 8, 16) == 0) {
    CopySet(s, normal, faded);
  }
}

// The player's balls run rightwards from 12 to 107 for six, the opponent's leftwards from 246.
s32 BallX(u32 i) { return 12 + 19 * (s32)i; }
s32 OpponentBallX(u32 i) { return 246 - 12 * (s32)i; }

void PlaceBall(ManagedSprite *sprite, s32 x) {
  if (sprite) ManagedSprite_SetPositionXYWithSubscreenOffset(sprite, (s16)x, 13, SUBSCREEN_OBJ_OFFSET);
}
void RotateBall(ManagedSprite *sprite, s32 by) {
  // The cast wraps a negative turn: -2048 becomes 63488, which is the same turn in 16-bit angles.
  if (sprite) ManagedSprite_OffsetAffineZRotation(sprite, (u16)by);
}

// The player's balls of creatures close to their next level wiggle twice,
// the second time faster, after a random pause.
void SysTask_AnimatePartyBalls(SysTask *, void *param) {
  auto *s = (BattleSubscreen *)param;
  for (u32 i = 0; i < SUBSCREEN_BALLS; i++) {
    PartyBallAnim &a = s->ballAnims[i];
    ManagedSprite *sprite = s->ballSprites[i];
    switch (a.state) {
      case 0:
        // Checked in state 0 only, so a wiggle under way runs to its end even if the ball is
        // hidden or the percentage changes.
        if (sprite && ManagedSprite_GetDrawFlag(sprite) && a.expPercent >= kBallWiggleFrom) {
          a.cleared = 0;
          // A pause of 10 to 17 runs, drawn per ball, which keeps the balls from moving in step.
          a.delay = (u8)(10 + LCRNG_Next() % 8);
          a.duration = 2;
          a.frame = 0;
          a.state = 1;
        }
        break;
      case 1:
        if (a.delay) a.delay--;
        if (!a.delay) a.state = 2;
        break;
      case 2:
      // States 2 and 4 share the rightward motion and differ in what follows.
      case 4: {
        RotateBall(sprite, kBallRotateStep);
        a.offsetX = (s16)(a.offsetX + kBallSwingStep);
        PlaceBall(sprite, BallX(i) + a.offsetX / 256);
        if (++a.frame < a.duration) break;
        a.frame = 0;
        if (a.state == 2) {
          a.state = 3;
          break;
        }
        // Puts angle and place back exactly, so nothing is left over from the swing.
        if (sprite) ManagedSprite_SetAffineZRotation(sprite, 0);
        PlaceBall(sprite, BallX(i));
        a.offsetX = 0;
        // After the second wiggle the ball returns to waiting. After the first, the duration drops
        // from 2 to 1, so the second takes 4 runs where the first took 8.
        if (a.repeated) {
          a.repeated = 0;
          a.state = 0;
        } else {
          a.repeated = 1;
          if (a.duration > 1) a.duration--;
          a.state = 2;
        }
        break;
      }
      case 3:
        RotateBall(sprite, -(s32)kBallRotateStep);
        a.offsetX = (s16)(a.offsetX - kBallSwingStep);
        PlaceBall(sprite, BallX(i) + a.offsetX / 256);
        // Twice the duration, because the swing crosses from the right end through the middle to
        // the left end.
        if (++a.frame >= 2 * a.duration) {
          a.frame = 0;
          a.state = 4;
        }
        break;
      default: a.state = 0; break;
    }
  }
}

// Statuses 2 and 3 trade places in the animation numbers; a status outside 1 to 3 gets animation
// 0.
u32 BallAnim(u8 status) {
  switch (status) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    default: return 0;
  }
}

bool HasBalls(BattleSubscreen *s) {
  for (ManagedSprite *b : s->ballSprites)
    if (b) return true;
  return false;
}

// Deletes the sprites before unloading the resources they were made from, and ends the task that
// moves them. Handles are cleared as they go, so a later load starts from an empty state.
void BattleSubscreen_FreeSprites(BattleSubscreen *s) {
  SpriteManager *man = (SpriteManager *)BattleSystem_GetSpriteManager(Sys(s));
  if (man && !HasBalls(s)) ErrorHandling_AssertFail();
  for (ManagedSprite *&b : s->ballSprites) {
    if (b) Sprite_DeleteAndFreeResources(b);
    b = nullptr;
  }
  if (man) {
    for (s32 id : {20023, 20024}) SpriteManager_UnloadCharObjById(man, id);
    for (s32 id : {20015, 20016}) SpriteManager_UnloadCellObjById(man, id), SpriteManager_UnloadAnimObjById(man, id);
  }
  if (s->partyBallTask) SysTask_Done(s->partyBallTask);
  s->partyBallTask = nullptr;
  if (s->cursorRenderer) CursorRenderer_Delete(s->cursorRenderer);
  s->cursorRenderer = nullptr;
  // Comes after the renderer's deletion, since its sprites use these resources.
  if (man) CursorRenderer_UnloadResources(man, kCursorIds[0], kCursorIds[1], kCursorIds[2], kCursorIds[3]);
}

}  // namespace

BgConfig *BattleSubscreen_BgConfig(BattleSubscreen *s) { return (BgConfig *)BattleSystem_GetBgConfig(s->battleSys); }
PaletteData *BattleSubscreen_PaletteData(BattleSubscreen *s) {
  return (PaletteData *)BattleSystem_GetPaletteData(s->battleSys);
}

// Returns null for a number outside the table, such as the -1 that stands for no menu yet; callers
// must test for it.
const BattleMenuLayers *BattleSubscreen_MenuLayers(int menuId) {
  return menuId >= 0 && menuId < (int)SUBSCREEN_MENUS ? &sBattleMenuConfigs[menuId] : nullptr;
}

// Sets up the four layers blank and unscrolled, so nothing stale shows before the first menu is
// drawn.
void BattleSubscreenBg_Init(BgConfig *bg) {
  for (u32 i = 0; i < SUBSCREEN_BG_LAYERS; i++) {
    const u8 layer = (u8)(SUBSCREEN_FIRST_LAYER + i);
    Bg_InitFromTemplate(bg, layer, &sSubscreenBgTemplates[i], BG_KIND_TEXT);
    Bg_FillTilemap(bg, layer, SUBSCREEN_BLANK_TILE);
    Bg_SetOffset(bg, layer, BG_OP_SET_X, 0);
    Bg_SetOffset(bg, layer, BG_OP_SET_Y, 0);
  }
}

// Hides each layer before its tilemap buffer goes.
void BattleSubscreenBg_Free(BgConfig *bg) {
  for (u32 i = 0; i < SUBSCREEN_BG_LAYERS; i++) {
    Bg_ToggleLayer((u8)(SUBSCREEN_FIRST_LAYER + i), FALSE);
    Bg_FreeTilemapBuffer(bg, (u8)(SUBSCREEN_FIRST_LAYER + i));
  }
}

// Builds the lasting part of the screen: cached tilemaps, the saved palette, the speed-up colours
// and two running tasks. Balls and type icons come later through the Load functions. The pointer
// savedFlag is kept and written by BattleSubscreen_Free, so it must stay valid until then.
BattleSubscreen *BattleSubscreen_New(VARC *, VARC *, BattleSystem *battleSys, u8 trainerGender, u8 *savedFlag) {
  auto *s = (BattleSubscreen *)Heap_Alloc(HEAP_BATTLE, sizeof(BattleSubscreen));
  // The zeros make task and sprite handles null, which the freeing code relies on to tell what was
  // made.
  std::memset(s, 0, sizeof *s);
  // No menu yet: this makes the first set-up redraw all its layers.
  s->currentMenu = -1;
  s->battleSys = battleSys;
  s->trainerGender = trainerGender;
  s->savedSuppressActivationSFX = savedFlag;
  if (savedFlag) s->suppressActivationSFX = *savedFlag;
  // If the assert returns, BgPltt still keeps such a background from reading past its table.
  if (BattleSystem_GetBackground(battleSys) >= kBackgrounds) ErrorHandling_AssertFail();
  const u32 type = BattleSystem_GetBattleType(battleSys);
  s->fontOAMManager = FontOAMManager_New(SUBSCREEN_FONT_OAMS, HEAP_BATTLE);
  s->pulseTask = SysTask_Start(SysTask_PulseCursorHighlight, s, kPulsePriority);
  for (u32 i = 0; i < SUBSCREEN_TILEMAPS; i++) {
    s->tilemaps[i] = (u16 *)Heap_Alloc(HEAP_BATTLE, SUBSCREEN_TILEMAP_BYTES);
    u32 member = sBgScreenVarcIndices[i];
    // Facility battles use their own version of this one screen.
    if ((type & kBtFacility) && member == kFacilityScreenFrom) member = kFacilityScreenTo;
    LoadScreen(member, s->tilemaps[i]);
  }
  const u16 *pltt = BgPltt(s);
  s->savedBgPalette = (u16 *)Heap_Alloc(HEAP_BATTLE, kPaletteBytes);
  std::memset(s->savedBgPalette, 0, kPaletteBytes);
  if (PaletteData *pd = BattleSubscreen_PaletteData(s)) {
    // The whole palette goes in first; the background's 16 colours then replace row 1. Swapped,
    // the base would wipe them out.
    PaletteData_LoadBufferFromFileStart(pd, kGraphicsArchive, (type & kBtFacility) ? kFacilityBgPalette : kBgPalette,
                                        HEAP_BATTLE, PLTTBUF_SUB_BG, 0, 0);
    if (pltt[0] != 0xFFFF)
      PaletteData_LoadBufferFromFileStart(pd, kGraphicsArchive, pltt[0], HEAP_BATTLE, PLTTBUF_SUB_BG, kColourBytes,
                                          kColourBytes / 2);
    // Taken after both loads, so the saved copy includes the background's row. Each menu set-up
    // restores the palette from it.
    if (const u16 *unfaded = Unfaded(s)) std::memcpy(s->savedBgPalette, unfaded, kPaletteBytes);
  }
  for (MoveDisplayData &m : s->moveDisplay) {
    std::memset(&m, 0xFF, 24);
    // The icon buffers are made once and belong to the screen; BattleSubscreen_Free releases them.
    for (void *&image : m.typeIconImages) image = Heap_Alloc(HEAP_BATTLE, sub_0208C098(6));
  }
  for (u16 *&set : s->speedUpColors) {
    set = (u16 *)Heap_Alloc(HEAP_BATTLE, 2 * kColourBytes);
    std::memset(set, 0, 2 * kColourBytes);
  }
  // The normal set takes rows 0 and 7, the same two that CopySet writes in facility battles.
  std::memcpy(s->speedUpColors[0], s->savedBgPalette, kColourBytes);
  std::memcpy(s->speedUpColors[0] + 16, s->savedBgPalette + 7 * 16, kColourBytes);
  // A facility battle has its own colours; otherwise the background's entry is used, and the
  // default where that entry is 0xFFFF.
  const u32 fast = (type & kBtFacility) ? kFacilitySpeedUp : pltt[1] != 0xFFFF ? pltt[1] : kSpeedUpDefault;
  ReadColours(fast, s->speedUpColors[1], (type & kBtFacility) ? 2 * kColourBytes : kColourBytes);
  // Drops requests left from before, so the palette task does not act on them in its first run.
  RenderControlFlags_ZeroSpeedUpBattle();
  RenderControlFlags_ZeroWaitBattle();
  s->speedUpPaletteTask = SysTask_Start(SysTask_UpdateSpeedUpPalette, s, kSpeedUpPriority);
  return s;
}

// Loads the type icons' resources and, in the catching tutorial, the indicator.
// BattleSubscreen_FreeGraphics unloads the same ids, so a change to one needs the other.
void BattleSubscreen_LoadGraphics(BattleSubscreen *s) {
  BgConfig *bg = BattleSubscreen_BgConfig(s);
  const u32 type = Type(s);
  if (bg) Graphics_LoadTilesToBgLayer(kGraphicsArchive, (type & kBtFacility) ? 169 : 28, bg, SUBSCREEN_FIRST_LAYER,
                                      0, 0x6000, TRUE, HEAP_BATTLE);
  auto *sys = (SpriteSystem *)BattleSystem_GetSpriteSystem(Sys(s));
  auto *man = (SpriteManager *)BattleSystem_GetSpriteManager(Sys(s));
  if (!sys || !man) return;
  TypeIcon_LoadAnim(sys, man, 20017, 20017);
  TypeIcon_LoadPlttSrc(sys, man, kVramSub, 20020);
  // Ids 20025 to 20028, one per move slot's icon.
  for (u32 i = 0; i < 4; i++) TypeIcon_LoadChar(sys, man, kVramSub, 0, 20025 + (s32)i);
  if (!(type & kBtCatchingTutorial)) return;
  const s32 *id = kIndicatorIds;
  Indicator_LoadResources(sys, man, HEAP_BATTLE, BattleSubscreen_PaletteData(s), id[0], id[1], id[2], id[3]);
  s->indicator = Indicator_New(sys, man, HEAP_BATTLE, id[0], id[1], id[2], id[3], kIndicatorPriority, 0);
}

// Makes the balls, hidden until BattleSubscreen_ShowBallSprites, and the key cursor.
// BattleSubscreen_FreeSprites must come between two loads.
void BattleSubscreen_LoadSprites(VARC *, BattleSubscreen *s) {
  if (HasBalls(s)) ErrorHandling_AssertFail();
  // Starts before the sprites exist, which works because the task tests each sprite for null.
  if (s->partyBallTask) ErrorHandling_AssertFail();
  else s->partyBallTask = SysTask_Start(SysTask_AnimatePartyBalls, s, kBallPriority);
  auto *sys = (SpriteSystem *)BattleSystem_GetSpriteSystem(Sys(s));
  auto *man = (SpriteManager *)BattleSystem_GetSpriteManager(Sys(s));
  if (!sys || !man) return;
  for (const BallResources &r : kBallResources) {
    SpriteSystem_LoadCharResObj(sys, man, kSpriteArchive, r.chars, TRUE, kVramSub, r.charId);
    SpriteSystem_LoadCellResObj(sys, man, kSpriteArchive, r.cells, TRUE, r.cellId);
    SpriteSystem_LoadAnimResObj(sys, man, kSpriteArchive, r.anims, TRUE, r.cellId);
  }
  for (u32 i = 0; i < 2 * SUBSCREEN_BALLS; i++) {
    // The array holds the player's balls first and the opponent's after them; showing, status and
    // animation rely on this order.
    const bool player = i < SUBSCREEN_BALLS;
    ManagedSprite *b =
        KeepMadeSprite(SpriteSystem_NewSprite(sys, man, player ? &sPlayerPartyBallTemplate : &sOpponentPartyBallTemplate));
    s->ballSprites[i] = b;
    if (!b) continue;
    if (player) {
      ManagedSprite_SetPositionXYWithSubscreenOffset(b, (s16)BallX(i), 13, SUBSCREEN_OBJ_OFFSET);
      // The player's balls are the ones the animation rotates, so they alone get this mode.
      ManagedSprite_SetAffineOverwriteMode(b, 1);
    } else {
      ManagedSprite_SetPositionXYWithSubscreenOffset(b, (s16)OpponentBallX(i - SUBSCREEN_BALLS), 9,
                                                     SUBSCREEN_OBJ_OFFSET);
    }
    Draw(b, FALSE);
  }
  const s32 *id = kCursorIds;
  CursorRenderer_LoadResources(sys, man, BattleSubscreen_PaletteData(s), HEAP_BATTLE, id[0], id[1], id[2], id[3]);
  s->cursorRenderer = CursorRenderer_New(sys, man, HEAP_BATTLE, id[0], id[1], id[2], id[3], kCursorPriority, 0);
}

// Switches to a menu: restores the palette, loads the tilemaps that differ, renews the sprite
// palette, frees the old menu's sprites and lets the new menu draw itself. Layer visibility and
// priority follow after the V-blank.
void BattleSubscreen_SetupBackground(VARC *, VARC *, BattleSubscreen *s, int menuId, int forceRedraw,
                                     const void *menuData) {
  // Copies a fixed size, so the caller's data must be at least SUBSCREEN_MENU_DATA bytes. With
  // null the earlier menu's data stays.
  if (menuData) std::memcpy(s->menuData, menuData, SUBSCREEN_MENU_DATA);
  s->slideInActive = 0;
  // Without an earlier menu there is nothing to compare the layers with.
  if (s->currentMenu == -1) forceRedraw = 1;
  if (u16 *unfaded = Unfaded(s)) {
    // Undoes colour changes made while the last menu was up, the pulse and the speed-up colours
    // among them.
    std::memcpy(unfaded, s->savedBgPalette, kPaletteBytes);
    std::memcpy(Faded(s), s->savedBgPalette, kPaletteBytes);
  }
  const BattleMenuLayers *row = BattleSubscreen_MenuLayers(menuId);
  // Read before currentMenu changes below, as the comparison needs the menu being left.
  const BattleMenuLayers *old = BattleSubscreen_MenuLayers(s->currentMenu);
  BgConfig *bg = BattleSubscreen_BgConfig(s);
  for (u32 i = 0; row && bg && i < SUBSCREEN_BG_LAYERS; i++) {
    const u16 screen = row->screens[i];
    if (screen == SUBSCREEN_NO_SCREEN) continue;
    if (screen >= SUBSCREEN_TILEMAPS) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": menu %d: screen %u of layer %u is not one\n", menuId, screen, i);
      continue;
    }
    // The layer already shows this screen, so its tilemap stays as it is, with whatever was drawn
    // into it, unless a redraw is forced.
    if (!forceRedraw && old && old->screens[i] == screen) continue;
    const u8 layer = (u8)(SUBSCREEN_FIRST_LAYER + i);
    Bg_LoadTilemapBuffer(bg, layer, s->tilemaps[screen], SUBSCREEN_TILEMAP_BYTES);
    Bg_ScheduleTilemapTransfer(bg, layer);
  }
  auto *sys = (SpriteSystem *)BattleSystem_GetSpriteSystem(Sys(s));
  auto *man = (SpriteManager *)BattleSystem_GetSpriteManager(Sys(s));
  if (sys && man) {
    // The same id is loaded again next, so the old palette must go first.
    SpriteManager_UnloadPlttObjById(man, SUBSCREEN_PLTT_SPRITES);
    SpriteSystem_LoadPlttResObj(sys, man, kSpriteArchive, 72, FALSE, 7, kVramSub,
                                SUBSCREEN_PLTT_SPRITES);
  }
  // Set before the menu's draw function and the layer task, so both see the new menu.
  s->currentMenu = (s8)menuId;
  G2S_SetBlendAlpha(2, 15, 8, 12);
  // Has to come before drawFunc, or it would free the sprites that the new menu has just made.
  BattleSubscreen_FreeAllSprites(s);
  const BattleMenuConfig *cfg = BattleSubscreen_MenuConfig(menuId);
  if (cfg && cfg->drawFunc) cfg->drawFunc(s, menuId, forceRedraw);
  // One set-up pending is enough: it reads the menu when it runs.
  if (!s->layersTask) s->layersTask = SysTask_ExecuteAfterVBlank(SysTask_ConfigureBgLayers, s, kLayersPriority);
}

void ResetSubscreenBgLayers(BattleSubscreen *s) {
  SysTask_ExecuteAfterVBlank(SysTask_ResetSubscreenBg, s, kLayersPriority);
}

// The opponent's balls appear in trainer battles only.
void BattleSubscreen_ShowBallSprites(BattleSubscreen *s) {
  for (u32 i = 0; i < SUBSCREEN_BALLS; i++) Draw(s->ballSprites[i], TRUE);
  if (Type(s) & kBtTrainer)
    for (u32 i = SUBSCREEN_BALLS; i < 2 * SUBSCREEN_BALLS; i++) Draw(s->ballSprites[i], TRUE);
}

void BattleSubscreen_HideBallSprites(BattleSubscreen *s) {
  for (ManagedSprite *b : s->ballSprites) Draw(b, FALSE);
}

// Both arrays need SUBSCREEN_BALLS entries, one per ball in display order.
void BattleSubscreen_SetBallStatus(BattleSubscreen *s, const u8 *player, const u8 *opponent) {
  for (u32 i = 0; i < 2 * SUBSCREEN_BALLS; i++) {
    ManagedSprite *b = s->ballSprites[i];
    if (!b) continue;
    ManagedSprite_SetAnim(b, BallAnim(i < SUBSCREEN_BALLS ? player[i] : opponent[i - SUBSCREEN_BALLS]));
    ManagedSprite_TickFrame(b);
  }
}

// From 87 percent a visible ball starts to wiggle when SysTask_AnimatePartyBalls next finds it
// waiting.
void BattleSubscreen_SetExpPercents(BattleSubscreen *s, const u8 *percents) {
  for (u32 i = 0; i < SUBSCREEN_BALLS; i++) s->ballAnims[i].expPercent = percents[i];
}

// Not ready while a button press is still being played out by its task.
BOOL BattleSubscreen_IsReady(BattleSubscreen *s) { return s->buttonPressTask == nullptr; }
BOOL useless_0226BCD0(BattleSubscreen *) { return TRUE; }
u8 BattleSubscreen_GetSuppressActivationSFX(BattleSubscreen *s) { return s->suppressActivationSFX; }
void BattleSubscreen_SetSuppressActivationSFX(BattleSubscreen *s, u8 value) { s->suppressActivationSFX = value; }
u8 BattleSubscreen_IsWaitingForPartner(BattleSubscreen *s) { return s->waitingForPartner; }
void ov16_Dummy3(BattleSubscreen *, int) {}

void BattleSubscreen_FreeGraphics(BattleSubscreen *s) {
  auto *man = (SpriteManager *)BattleSystem_GetSpriteManager(Sys(s));
  if (man) {
    for (s32 id = 20025; id <= 20028; id++) SpriteManager_UnloadCharObjById(man, id);
    SpriteManager_UnloadPlttObjById(man, 20020);
    SpriteManager_UnloadCellObjById(man, 20017);
    SpriteManager_UnloadAnimObjById(man, 20017);
  }
  // Exists in the catching tutorial only, so its resources are unloaded only along with it.
  if (s->indicator) {
    Indicator_Delete(s->indicator);
    s->indicator = nullptr;
    if (man) Indicator_UnloadResources(man, kIndicatorIds[0], kIndicatorIds[1], kIndicatorIds[2], kIndicatorIds[3]);
  }
}

// Ends what still refers to the screen before its memory goes: transitions, slides and the pending
// layer task first, then sprites, buffers and the remaining tasks, and the structure last. A null
// screen is accepted.
void BattleSubscreen_Free(BattleSubscreen *s) {
  if (!s) return;
  // Hands the setting back to the place it was read from, so it outlasts this screen.
  if (s->savedSuppressActivationSFX) *s->savedSuppressActivationSFX = s->suppressActivationSFX;
  StopMenuTransitionTask(s);
  BattleSubscreen_EndSlides(s);
  // A screen freed before the V-blank's tasks ran leaves none of them on it.
  if (s->layersTask) SysTask_Done(s->layersTask), s->layersTask = nullptr;
  BattleSubscreen_FreeAllSprites(s);
  BattleSubscreen_FreeSprites(s);
  BattleSubscreen_FreeGraphics(s);
  if (s->fontOAMManager) FontOAMManager_Free(s->fontOAMManager);
  if (s->pulseTask) SysTask_Done(s->pulseTask);
  for (u16 *t : s->tilemaps) Heap_Free(t);
  Heap_Free(s->savedBgPalette);
  for (MoveDisplayData &m : s->moveDisplay) {
    for (void *image : m.typeIconImages) Heap_Free(image);
    // Windows are made on demand, so the flag tells which ones exist to be removed.
    for (MoveDisplayText *texts : {m.names, m.ppCounts, m.ppLabels})
      for (u32 i = 0; i < 4; i++)
        if (texts[i].hasWindow) Window_Remove(&texts[i].window);
  }
  for (u16 *set : s->speedUpColors) Heap_Free(set);
  if (s->speedUpPaletteTask) SysTask_Done(s->speedUpPaletteTask);
  Heap_Free(s);
}

}  // namespace QZ_NS
