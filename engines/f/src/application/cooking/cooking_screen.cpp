// Treat cooking's screens: the pot and batter drawn by the 3D engine as
// flat images that turn and swell with the speed, the falling berries, the
// signals, the other players' markers, the order arrows, the popups, the
// burn, smoke and spill particles, the sparks of stirring together, the
// message box with the players' names and the results and question
// windows. All of it follows net id 0's received state, so every machine
// shows the same pot.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/berry_selection.h"
#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/cooking.h"
#include "f/font.h"
#include "f/g3d_pipeline.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/pltt_transfer.h"
#include "f/services.h"
#include "f/skaskand.h"
#include "f/software_sprite.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/window_frame.h"
#include "f/yes_no_touch_menu.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_oam.h"
#include "g2d/g2d_proxy.h"
#include "gx/g3.h"
#include "gx/g3x.h"

#include "host/asset.h"

namespace QZ_NS {

// Which of the pot's character files an image uses and where it stands. LoadPot derives the
// turning centre from the position.
struct CookingPotImageSpec {
  u8 chars;
  u8 extra;
  s16 x, y;
};

// One berry's fall. Positions are in pixels and velocities in fixed point, and the delay runs from
// the moment the berry before it starts to fall.
struct CookingBerryPath {
  s32 velocityX, velocityY;
  s16 startX, endX, startY, endY;
  u8 frames, delay;
  u8 unused[2];
};
// The table is filled directly from data, so the struct must keep exactly this layout.
static_assert(sizeof(CookingBerryPath) == 20, "a berry path's layout");

// Describes one particle effect. Each range field is the bound of a random amount added to the
// field before it; scales and speeds are in fixed point, radius and travel in pixels.
struct CookingEffectSpec {
  s32 endScale;
  u32 endScaleRange;
  s32 scaleVelocity;
  s32 speed;
  u8 radius, radiusRange;
  u8 travel, travelRange;
  u8 frames;
  u8 set;
  u8 animation;
  u8 kind;
  u8 scaling;
  u8 orbit;
  u8 creation;
  u8 unused;
};
static_assert(sizeof(CookingEffectSpec) == 28, "an effect's layout");

// Position and size are narrowed to 8 bits when LoadDialog creates the window.
struct CookingWindowSpec {
  u16 left, top, width, height, palette, firstTile;
};

// Filled from the ROM: the sprite sets' palettes, the pot images, the
// phases' sounds, rows, popups and pulses, the berries' paths, the effects,
// the windows, the modes, layers and character transfer.
QZ_MACHDATA static u8 sSetPalettes[COOKING_SPRITE_SETS];
QZ_ASSET(QZ_GAME_CODE, "cooking_sSetPalettes", sSetPalettes, "u8")
QZ_MACHDATA static u8 sPotPalettes[COOKING_POT_IMAGES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sPotPalettes", sPotPalettes, "u8")
QZ_MACHDATA static CookingPotImageSpec sPotImages[COOKING_POT_IMAGES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sPotImages", sPotImages, "u8*2,s16*2")
QZ_MACHDATA static s32 sTickSounds[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sTickSounds", sTickSounds, "s32")
QZ_MACHDATA static u8 sPotRows[COOKING_PHASES][7];
QZ_ASSET(QZ_GAME_CODE, "cooking_sPotRows", sPotRows, "u8")
QZ_MACHDATA static u8 sSpillPopups[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sSpillPopups", sSpillPopups, "u8")
QZ_MACHDATA static u8 sBurnPopups[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sBurnPopups", sBurnPopups, "u8")
QZ_MACHDATA static s32 sSpillSounds[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sSpillSounds", sSpillSounds, "s32")
QZ_MACHDATA static s32 sBurnSounds[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sBurnSounds", sBurnSounds, "s32")
QZ_MACHDATA static s32 sPulseStart[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sPulseStart", sPulseStart, "s32")
QZ_MACHDATA static s32 sPulseEnd[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sPulseEnd", sPulseEnd, "s32")
QZ_MACHDATA static u8 sPulseFrames[COOKING_PHASES];
QZ_ASSET(QZ_GAME_CODE, "cooking_sPulseFrames", sPulseFrames, "u8")
QZ_MACHDATA static CookingBerryPath sBerryPaths[COOKING_PLAYERS];
QZ_ASSET(QZ_GAME_CODE, "cooking_sBerryPaths", sBerryPaths, "s32*2,s16*4,u8*4")
QZ_MACHDATA static CookingEffectSpec sEffects[COOKING_EFFECTS];
QZ_ASSET(QZ_GAME_CODE, "cooking_sEffects", sEffects, "s32,u32,s32*2,u8*12")
QZ_MACHDATA static CookingWindowSpec sWindows[COOKING_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "cooking_sWindows", sWindows, "u16*6")
QZ_MACHDATA static GraphicsModes sGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "cooking_sGraphicsModes", sGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sLayers[4];
QZ_ASSET(QZ_GAME_CODE, "cooking_sLayers", sLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static CharTransferTemplate sCharTransfer;
QZ_ASSET(QZ_GAME_CODE, "cooking_sCharTransfer", sCharTransfer, "s32,u32*3")

namespace {

constexpr s32 FX_ONE = 4096, FX_SHIFT = 12;

// SET_ID, BERRY_ID and ARROW_ID start separate ranges of resource ids, so the three groups can
// share the same collections. The scales are in fixed point: 410 is about a tenth of full size and
// 205 about a twentieth.
enum : u32 {
  HEAP_COOKING = 56,
  ARCHIVE = 122,
  MESSAGE_ARCHIVE = 26,
  COOKING_BANK = 464,
  BERRY_ARCHIVE = 53,
  SPRITES = 72,
  RESOURCES = 16,
  SET_ID = 2000,
  BERRY_ID = 1000,
  ARROW_ID = 7000,
  SHARED_PALETTE = 8,
  NO_GAUGE = 8,
  POPUP_FRAMES = 30,
  BLINK_FRAMES = 17,
  BLINK_HIDE = 8,
  BLINK_CYCLES = 3,
  SCALE_SMALL = 205,
  SCALE_START = 410,
  SPARK_FRAMES = 16,
  TEXT_COLOUR = 0x1020F,
  MESSAGE_LAYER = 4,
  LABEL_LAYER = 5,
  DIALOG_LAYER = 2,
  FRAME_TILE = 31,
  WIN_DIALOG = 0,
  WIN_TITLE = 1,
  WIN_TREAT = 2,
  WIN_POPUP = 3,
  SE_LANDED = 1724,
  SE_TOGETHER = 1727,
  SE_ARROW = 1729,
  PLANE_BG1 = 2,
  PLANE_BG2 = 4,
};

// The strings loaded at the start, in this order.
constexpr u8 kLoadedMessages[COOKING_STRINGS] = {0,  1,  2,  20, 21, 22, 23, 24, 25, 8,  9,  3,  4,
                                                  5,  6,  7,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
// Archive members of the pot's character files, in the order that CookingPotImageSpec's chars
// field indexes them.
constexpr u8 kPotChars[COOKING_POT_CHARS] = {34, 38, 40, 42, 44, 46};
// The row's images: 5, 6, 7, 0, 1, 2.
constexpr u8 kRowImages[6] = {5, 6, 7, 0, 1, 2};
// Turns the 0 to 6 that CookingDialog_ShowMessage takes into message numbers.
constexpr u8 kDialogMessages[7] = {20, 21, 24, 23, 22, 25, 0};

CookingScreen *Screen(SkaskandCooking *c) { return &c->screen; }
// The screen reads net id 0's block even on the authority itself, so its picture follows the same
// received data as everyone else's.
const CookingStateBlock *Received(const SkaskandCooking *c) { return &c->exchange.states[0].block; }
u32 Phase(const SkaskandCooking *c) { return Received(c)->phase < COOKING_PHASES ? Received(c)->phase : 0; }

// Together with Freed this checks that loading and freeing alternate; a second load or a second
// free asserts.
void Loaded(u32 *flag) {
  if (*flag) ErrorHandling_AssertFail();
  *flag = 1;
}
void Freed(u32 *flag) {
  if (!*flag) ErrorHandling_AssertFail();
  *flag = 0;
}

// ---------------------------------------------------------------- sprites

void Setup3D() {
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  G3X_SetClearColor(0x43FF, 0, 0x7FFF, 63, FALSE);
  G3_SwapBuffers(0, 1);
  G3_ViewPort(0, 0, 255, 191);
}

// Adds one file to the collection of its type. Tiles (type 0) and palettes (type 1) also ask for
// their transfer to video memory; the other types stay in main memory. The palette count matters
// for type 1 alone.
SpriteResource *AddResource(CookingScreen *s, u32 type, u32 archive, u32 member, s32 id, u32 palettes = 1) {
  SpriteResourceCollection *col = s->collections[type];
  if (!col) return nullptr;
  switch (type) {
    case 0: {
      SpriteResource *r = SpriteResourceCollection_AddTiles(col, archive, member, FALSE, id, G2D_VRAM_TYPE_2DMAIN,
                                                            HEAP_COOKING);
      if (r) SpriteTransfer_RequestChar(r);
      return r;
    }
    case 1: {
      SpriteResource *r = SpriteResourceCollection_AddPalette(col, archive, member, FALSE, id, G2D_VRAM_TYPE_2DMAIN,
                                                              palettes, HEAP_COOKING);
      if (r) SpriteTransfer_RequestPlttFreeSpace(r);
      return r;
    }
    default:
      return SpriteResourceCollection_Add(col, archive, member, FALSE, id, type, HEAP_COOKING);
  }
}

// Takes back the video memory transfers first, because they refer to the resources removed below.
// The entries are set to null, so a second call does nothing.
void RemoveResources(CookingScreen *s, SpriteResource **r) {
  if (r[0]) SpriteTransfer_ResetCharTransfer(r[0]);
  if (r[1]) SpriteTransfer_ResetPlttTransfer(r[1]);
  for (u32 type = 0; type < 4; type++) {
    if (r[type] && s->collections[type]) SpriteResourceCollection_Remove(s->collections[type], r[type]);
    r[type] = nullptr;
  }
}

// Makes a hidden sprite, or returns null when one of its four resources is missing. The helpers
// below accept null, so a failed load leaves a sprite out without stopping the game.
Sprite *NewSprite(CookingScreen *s, s32 charId, s32 plttId, s32 id, u32 animation, s32 x, s32 y, u32 priority = 0) {
  if (!s->spriteList || SpriteResourceCollection_IsIDUnused(s->collections[0], charId) ||
      SpriteResourceCollection_IsIDUnused(s->collections[1], plttId) ||
      SpriteResourceCollection_IsIDUnused(s->collections[2], id) ||
      SpriteResourceCollection_IsIDUnused(s->collections[3], id))
    return nullptr;
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, charId, plttId, id, id, -1, -1, FALSE, 0, s->collections[0], s->collections[1],
                             s->collections[2], s->collections[3], nullptr, nullptr);
  const SpriteSetup setup = {s->spriteList, &header, {x * FX_ONE, y * FX_ONE, 0}, priority, G2D_VRAM_TYPE_2DMAIN,
                             (s32)HEAP_COOKING};
  Sprite *sprite = SpriteList_Add(&setup);
  if (!sprite) return nullptr;
  Sprite_SetAnim(sprite, animation);
  Sprite_SetAnimateFlag(sprite, TRUE);
  // Sprites start hidden; whoever needs one shows it after placing it.
  Sprite_SetDrawFlag(sprite, FALSE);
  return sprite;
}

// Sets that use palette member 8 borrow set 0's palette resource, since LoadSprites loads no copy
// of their own for them.
s32 SetPalette(u32 set) {
  return set > 0 && sSetPalettes[set] == SHARED_PALETTE ? (s32)SET_ID : (s32)(SET_ID + set);
}

Sprite *SetSprite(CookingScreen *s, u32 set, u32 animation, s32 x = 128, s32 y = 96) {
  return NewSprite(s, (s32)(SET_ID + set), SetPalette(set), (s32)(SET_ID + set), animation, x, y);
}

// Takes fixed-point coordinates, so callers with pixel values multiply by FX_ONE first.
void Place(Sprite *sprite, s32 x, s32 y) {
  if (!sprite) return;
  const VEC_Vec at = {x, y, 0};
  Sprite_SetPosition(sprite, &at);
}

void Show(Sprite *sprite, BOOL show) {
  if (sprite) Sprite_SetDrawFlag(sprite, (u8)show);
}

// Takes the pointer by reference and clears it, so deleting twice does no harm.
void DeleteSprite(Sprite *&sprite) {
  if (sprite) Sprite_Delete(sprite);
  sprite = nullptr;
}

// A missing sprite counts as ended; code waiting for an animation would otherwise wait for good.
BOOL AnimEnded(Sprite *sprite) { return !sprite || !Sprite_IsAnimated(sprite); }

// Must run before any sprite is made. Each set takes three members in a row from 12 on: set 0 uses
// 12, 13 and 14, set 2 uses 18, 19 and 20.
void LoadSprites(CookingScreen *s) {
  s->spriteList = SpriteList_InitRendering(SPRITES, &s->renderer, HEAP_COOKING);
  for (u32 type = 0; type < 4; type++) s->collections[type] = SpriteResourceCollection_New(RESOURCES, type, HEAP_COOKING);
  for (u32 i = 0; i < COOKING_SPRITE_SETS; i++) {
    const s32 id = (s32)(SET_ID + i);
    s->sets[i][0] = AddResource(s, 0, ARCHIVE, 3 * i + 14, id);
    // Set 0 loads its palette in any case, because the sets with the shared palette look it up
    // under set 0's id.
    if (i == 0 || sSetPalettes[i] != SHARED_PALETTE) s->sets[i][1] = AddResource(s, 1, ARCHIVE, sSetPalettes[i], id);
    s->sets[i][2] = AddResource(s, 2, ARCHIVE, 3 * i + 13, id);
    s->sets[i][3] = AddResource(s, 3, ARCHIVE, 3 * i + 12, id);
  }
}

// The sprite list goes first, then the resources its sprites used, then the collections that held
// them.
void FreeSprites(CookingScreen *s) {
  if (s->spriteList) SpriteList_Delete(s->spriteList), s->spriteList = nullptr;
  for (auto &set : s->sets) RemoveResources(s, set);
  for (SpriteResourceCollection *&col : s->collections)
    if (col) SpriteResourceCollection_Delete(col), col = nullptr;
}

// ---------------------------------------------------------------- the pot images

void LoadPot(CookingScreen *s) {
  CookingPotImages *p = &s->pot;
  Loaded(&p->loaded);
  const SoftwareSpriteManagerTemplate t = {COOKING_POT_IMAGES, COOKING_POT_CHARS, COOKING_POT_IMAGES, HEAP_COOKING};
  p->manager = SoftwareSpriteManager_New(&t);
  // The loaded flag is already set, so a failed load can still be passed to FreePot.
  if (!p->manager) return;
  for (u32 i = 0; i < COOKING_POT_CHARS; i++) {
    G2dCharacterData *chars = nullptr;
    p->charFiles[i] = Graphics_GetCharData(ARCHIVE, kPotChars[i], FALSE, &chars, HEAP_COOKING);
    if (!chars) continue;
    const SoftwareSpriteCharsTemplate ct = {p->manager, chars};
    p->chars[i] = SoftwareSprite_LoadChars(&ct);
  }
  for (u32 i = 0; i < COOKING_POT_IMAGES; i++) {
    G2dPaletteData *palette = nullptr;
    p->paletteFiles[i] = Graphics_GetPlttData(ARCHIVE, sPotPalettes[i], &palette, HEAP_COOKING);
    if (!palette) continue;
    const SoftwareSpritePaletteTemplate pt = {p->manager, palette, 1};
    p->palettes[i] = SoftwareSprite_LoadPalette(&pt);
  }
  for (u32 i = 0; i < COOKING_POT_IMAGES; i++) {
    const CookingPotImageSpec &spec = sPotImages[i];
    SoftwareSpriteChars *chars = spec.chars < COOKING_POT_CHARS ? p->chars[spec.chars] : nullptr;
    // Without characters or a palette the image stays null, and ImageShow and ImageTurn pass over
    // it.
    if (!chars || !p->palettes[i]) continue;
    const SoftwareSpriteTemplate st = {p->manager, chars, p->palettes[i], spec.x, spec.y, 0, 31, (s32)spec.extra, 0};
    SoftwareSprite *image = p->images[i] = SoftwareSprite_Load(&st);
    if (!image) continue;
    // The centre is relative to the image's corner and always falls on the middle of the screen,
    // so all images turn about the same point: one at 64, 32 gets the centre 64, 64.
    SoftwareSprite_SetCenter(image, (s16)(128 - spec.x), (s16)(96 - spec.y));
    SoftwareSprite_SetVisible(image, FALSE);
  }
}

void FreePot(CookingScreen *s) {
  CookingPotImages *p = &s->pot;
  Freed(&p->loaded);
  // The manager is released before the files its characters and palettes were loaded from.
  if (p->manager) SoftwareSpriteManager_Free(p->manager);
  for (void *&f : p->charFiles)
    if (f) Heap_Free(f), f = nullptr;
  for (void *&f : p->paletteFiles)
    if (f) Heap_Free(f), f = nullptr;
  std::memset(p, 0, sizeof *p);
}

void ImageShow(CookingScreen *s, u32 i, BOOL show) {
  // Recorded even when the image itself is missing.
  s->pot.shown[i] = show ? 1 : 0;
  if (s->pot.images[i]) SoftwareSprite_SetVisible(s->pot.images[i], (u32)show);
}

void ImageTurn(CookingScreen *s, u32 i, u16 angle, s32 scale) {
  SoftwareSprite *image = s->pot.images[i];
  if (!image) return;
  SoftwareSprite_SetRotation(image, angle);
  SoftwareSprite_SetScalingFactors(image, scale, scale);
}

// ---------------------------------------------------------------- text

void Print(Window *w, const String *str, u32 x, u32 y) {
  if (w->bgConfig && str) Text_AddPrinterWithParamsAndColor(w, 0, str, x, y, TEXT_SPEED_INSTANT, TEXT_COLOUR, nullptr);
}

// The x that centres a text: 60 pixels in a width of 128 start at 34. A text wider than the window
// starts at 0, since the unsigned subtraction would wrap.
u32 Centred(const String *str, u32 width) {
  const u32 text = str ? Font_CalcStringWidth(0, str, 0) : 0;
  return text < width ? (width - text) / 2 : 0;
}

// The loaded message formatted into the work string.
String *Formatted(SkaskandCooking *c, u32 message) {
  // The result is usually the shared work string, which the next call overwrites, so it has to be
  // printed before another message is formatted. Without a work string or template the raw message
  // is returned.
  String *src = SkaskandCooking_Message(c, message);
  if (!src || !c->work || !c->strTemplate) return src;
  StringTemplate_Format(c->strTemplate, c->work, src);
  return c->work;
}

// Loads the lower screen: its background, the sheet of name labels, the frame and the two windows.
void LoadMessageBox(SkaskandCooking *c) {
  CookingMessageBox *m = &c->screen.messageBox;
  Loaded(&m->loaded);
  BgConfig *bg = c->bgConfig;
  Graphics_LoadPalette(ARCHIVE, 1, PAL_LOAD_SUB_BG, 64, 64, HEAP_COOKING);
  Graphics_LoadTilesToBgLayer(ARCHIVE, 0, bg, LABEL_LAYER, 0, 0, FALSE, HEAP_COOKING);
  // A game with several players uses a different tilemap from a game played alone.
  Graphics_LoadTilemapToBgLayer(ARCHIVE, c->playerCount > 1 ? 3 : 2, bg, LABEL_LAYER, 0, 0, FALSE, HEAP_COOKING);
  Bg_ChangeTilemapRectPalette(bg, LABEL_LAYER, 0, 0, 32, 24, 3);
  Bg_ScheduleTilemapTransfer(bg, LABEL_LAYER);
  void *screen = nullptr;
  m->labelFile = Graphics_GetScrnData(ARCHIVE, 4, FALSE, &screen, HEAP_COOKING);
  u8 w = 0, h = 0;
  m->labelSource = screen ? Graphics_GetScreenEntries(screen, &w, &h) : nullptr;
  // CookingMessageBox_ShowNameLabels copies 10 by 4 blocks out of a sheet of 20 by 8, so a smaller
  // sheet is not used at all.
  if (m->labelSource && (w < 20 || h < 8)) m->labelSource = nullptr;
  LoadMessageBoxGraphics(bg, MESSAGE_LAYER, FRAME_TILE, 0, (u8)c->frameStyle, HEAP_COOKING);
  // Both windows start at tile 31 + 18 = 49 on the same layer, so drawing one overwrites the
  // other's tiles and they cannot show their text at the same time.
  Window_Add(bg, &m->message, MESSAGE_LAYER, 4, 19, 23, 4, 1, FRAME_TILE + 18);
  Window_Add(bg, &m->names, MESSAGE_LAYER, 6, 13, 20, 8, 1, FRAME_TILE + 18);
}

void FreeMessageBox(SkaskandCooking *c) {
  CookingMessageBox *m = &c->screen.messageBox;
  Freed(&m->loaded);
  if (m->message.bgConfig) Window_Remove(&m->message);
  if (m->names.bgConfig) Window_Remove(&m->names);
  if (m->labelFile) Heap_Free(m->labelFile);
  // The label source points into the label file, so both are cleared together.
  m->labelFile = nullptr, m->labelSource = nullptr;
}

// Loads the main screen's frames, text palette, background and the windows for dialogue, results
// and popups.
void LoadDialog(SkaskandCooking *c) {
  CookingDialog *d = &c->screen.dialog;
  Loaded(&d->loaded);
  BgConfig *bg = c->bgConfig;
  LoadMessageBoxGraphics(bg, DIALOG_LAYER, FRAME_TILE, 1, (u8)c->frameStyle, HEAP_COOKING);
  // The standard frame starts at tile 41 with palette 2; CookingResults_Show draws with the same
  // two values, so they must change together.
  LoadStandardWindowGraphics(bg, DIALOG_LAYER, FRAME_TILE + 10, 2, 0, HEAP_COOKING);
  Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 15 * 32, HEAP_COOKING);
  Graphics_LoadPalette(ARCHIVE, 6, PAL_LOAD_MAIN_BG, 128, 32, HEAP_COOKING);
  Graphics_LoadTilesToBgLayer(ARCHIVE, 5, bg, 1, 0, 0, FALSE, HEAP_COOKING);
  Graphics_LoadTilemapToBgLayer(ARCHIVE, 7, bg, 1, 0, 0, FALSE, HEAP_COOKING);
  Bg_ChangeTilemapRectPalette(bg, 1, 0, 0, 32, 24, 4);
  Bg_ScheduleTilemapTransfer(bg, 1);
  for (u32 i = 0; i < COOKING_WINDOWS; i++) {
    const CookingWindowSpec &w = sWindows[i];
    Window_Add(bg, &d->windows[i], DIALOG_LAYER, (u8)w.left, (u8)w.top, (u8)w.width, (u8)w.height, (u8)w.palette,
               w.firstTile);
  }
}

void FreeDialog(SkaskandCooking *c) {
  CookingDialog *d = &c->screen.dialog;
  Freed(&d->loaded);
  // The wait dial belongs to the dialogue window and goes before it.
  if (d->waitDial) DestroyWaitDial(d->waitDial), d->waitDial = nullptr;
  for (Window &w : d->windows)
    if (w.bgConfig) Window_Remove(&w);
}

// ---------------------------------------------------------------- the display records

void LoadSignals(CookingScreen *s) {
  Loaded(&s->signals.loaded);
  s->signals.start = SetSprite(s, 0, 0);
  s->signals.ready = SetSprite(s, 0, 2);
  s->signals.finish = SetSprite(s, 5, 0);
}

void LoadMarkers(CookingScreen *s) {
  Loaded(&s->markers.loaded);
  // One marker for each place in the player list, not for each net id; each has its own animation
  // from 4 on.
  for (u32 k = 0; k < COOKING_PLAYERS; k++) s->markers.sprites[k] = SetSprite(s, 1, 4 + k);
}

// Slots 0 and 1 belong to direction 0, slots 2 and 3 to direction 1. In each pair the first
// announces a new order and the second warns of turning the wrong way.
void LoadArrows(CookingScreen *s) {
  CookingArrows *a = &s->arrows;
  Loaded(&a->loaded);
  a->resources[0] = AddResource(s, 0, ARCHIVE, 32, ARROW_ID);
  a->resources[1] = AddResource(s, 1, ARCHIVE, 33, ARROW_ID, 2);
  a->resources[2] = AddResource(s, 2, ARCHIVE, 31, ARROW_ID);
  a->resources[3] = AddResource(s, 3, ARCHIVE, 30, ARROW_ID);
  for (u32 i = 0; i < COOKING_ARROWS; i++) {
    std::memset(&a->arrows[i], 0, sizeof a->arrows[i]);
    a->arrows[i].sprite = NewSprite(s, ARROW_ID, ARROW_ID, ARROW_ID, i < 2 ? 0 : 1, 128, 96);
  }
}

// The sprites are deleted before the resources they draw from.
void FreeArrows(CookingScreen *s) {
  Freed(&s->arrows.loaded);
  for (CookingArrow &a : s->arrows.arrows) DeleteSprite(a.sprite);
  RemoveResources(s, s->arrows.resources);
}

// Also resets the serial count, as the whole record is cleared.
void FreeParticles(CookingScreen *s) {
  Freed(&s->particles.loaded);
  for (CookingParticle &p : s->particles.slots) DeleteSprite(p.sprite);
  std::memset(&s->particles, 0, sizeof s->particles);
}

void FreeSparks(CookingScreen *s) {
  Freed(&s->sparks.loaded);
  for (CookingSpark &p : s->sparks.slots) DeleteSprite(p.sprite);
  std::memset(&s->sparks, 0, sizeof s->sparks);
}

// ---------------------------------------------------------------- arrows and popups

void ArrowStart(CookingArrow *a, u32 cycles) {
  a->active = 1;
  a->counter = 0;
  // With 0 cycles the arrow blinks until it is stopped, because ArrowStep counts down only from a
  // nonzero value.
  a->cycles = cycles;
  Show(a->sprite, TRUE);
}

void ArrowStop(CookingArrow *a) {
  a->active = 0;
  Show(a->sprite, FALSE);
}

// One blink frame; FALSE once its cycles are over.
BOOL ArrowStep(CookingArrow *a) {
  if (!a->active) return FALSE;
  if (a->counter == 0) Show(a->sprite, TRUE);
  // The arrow is visible for frames 0 to 7 and hidden for 8 to 16. Three cycles of 17 frames
  // therefore take 51 frames.
  if (a->counter == BLINK_HIDE) Show(a->sprite, FALSE);
  if (++a->counter >= BLINK_FRAMES) {
    a->counter = 0;
    if (a->cycles && --a->cycles == 0) {
      ArrowStop(a);
      return FALSE;
    }
  }
  return TRUE;
}

// Runs the order arrow and the wrong-way arrow. arrowState and wrongWayState hold the direction
// plus 1 of the arrow in use, or 0 for none.
void UpdateArrows(SkaskandCooking *c, const CookingStateBlock *b) {
  CookingArrow *arrows = c->screen.arrows.arrows;
  // A new decision restarts the arrow even when the direction is the same as before.
  if (b->decided) {
    const u32 shown = b->direction ? 2 : 0, other = b->direction ? 0 : 2;
    ArrowStop(&arrows[other]);
    ArrowStart(&arrows[shown], BLINK_CYCLES);
    Sound_PlayEffect(SE_ARROW);
    c->arrowState = b->direction + 1;
  }
  if (c->arrowState && !ArrowStep(&arrows[c->arrowState == 1 ? 0 : 2])) c->arrowState = 0;
  // The warning waits until the order arrow has finished. A pot at rest goes no wrong way,
  // whatever its sign says.
  if (b->direction != b->speedSign && b->speed != 0 && !c->arrowState) {
    const u32 wrong = b->direction ? 3 : 1, other = b->direction ? 1 : 3;
    ArrowStop(&arrows[other]);
    // Started only when the warning is new; starting it every frame would hold the blink at its
    // first step and repeat the sound.
    if (c->wrongWayState != b->direction + 1u) {
      ArrowStart(&arrows[wrong], 0);
      Sound_PlayEffect(SE_ARROW);
      c->wrongWayState = b->direction + 1u;
    }
    ArrowStep(&arrows[wrong]);
  } else {
    ArrowStop(&arrows[1]);
    ArrowStop(&arrows[3]);
    c->wrongWayState = 0;
  }
}

// The popup texts lie in two runs of messages: 0 to 4 become 3 to 7, and 5 and 6 become 10 and 11.
u32 PopupMessage(u32 index) { return index <= 4 ? 3 + index : 10 + index - 5; }

void StepPopup(SkaskandCooking *c) {
  CookingPopup *p = &c->screen.dialog.popup;
  // Called once for each drawn frame, so a popup closes by itself after POPUP_FRAMES of them.
  if (p->showing && --p->timer <= 0) CookingPopup_Close(c);
}

// Arrows come before popups: while one is active, any popup is closed and new events show none. A
// pending flag means the popup for that event is still open, so the same event does not restart
// it, while the other kind may replace it.
void UpdatePopups(SkaskandCooking *c, const CookingStateBlock *b, u32 phase) {
  if (c->arrowState || c->wrongWayState) {
    CookingPopup_Close(c);
    c->spillPending = c->burnPending = 0;
    return;
  }
  if (c->spillPending) {
    if (CookingPopup_IsClosed(c)) c->spillPending = 0;
  } else if (b->spill) {
    CookingPopup_Close(c);
    CookingPopup_Show(c, sSpillPopups[phase]);
    c->spillPending = 1;
    c->burnPending = 0;
  }
  if (c->burnPending) {
    if (CookingPopup_IsClosed(c)) c->burnPending = 0;
  } else if (b->burn) {
    CookingPopup_Close(c);
    CookingPopup_Show(c, sBurnPopups[phase]);
    c->burnPending = 1;
    c->spillPending = 0;
  }
}

// ---------------------------------------------------------------- effects

s32 FxMul(s32 a, s32 b) { return (s32)(((s64)a * b) >> FX_SHIFT); }

// Returns a free slot, or the one with the lowest serial when all are taken. A reused slot loses
// its sprite here; the caller clears the rest.
CookingParticle *TakeSlot(CookingParticles *ps) {
  CookingParticle *oldest = &ps->slots[0];
  for (CookingParticle &p : ps->slots) {
    if (!p.inUse) return &p;
    if (p.serial < oldest->serial) oldest = &p;
  }
  DeleteSprite(oldest->sprite);
  return oldest;
}

// A range of 0 means no random part and must not reach the modulo.
u32 Random(u32 range) { return range ? MTRNG_Next() % range : 0; }

}  // namespace

void LinearMotion_Init(LinearMotion *m, s32 start, s32 end, s32 frames) {
  m->start = m->value = start;
  m->distance = end - start;
  m->frame = 0;
  m->frames = frames;
}

// Returns TRUE from the last step on. From 0 to 100 in 4 frames the values are 25, 50, 75 and 100;
// each is worked out from the start, so rounding does not add up.
BOOL LinearMotion_Step(LinearMotion *m) {
  if (m->frames <= 0 || m->frame >= m->frames) return TRUE;
  m->frame++;
  m->value = m->start + (s32)((s64)m->distance * m->frame / m->frames);
  return m->frame >= m->frames;
}

// Finds the constant acceleration that covers the distance in the given frames from the given
// initial velocity. From 0 to 100 in 10 frames at velocity 0 it is 2 * 100 / 100 = 2.
void AccelMotion_Init(AccelMotion *m, s32 start, s32 end, s32 velocity, s32 frames) {
  m->start = m->value = start;
  m->end = end;
  m->velocity = velocity;
  m->frame = 0;
  m->frames = frames;
  m->accel = frames > 0 ? (s32)(2 * ((s64)end - start - (s64)velocity * frames) / ((s64)frames * frames)) : 0;
  // Without frames the motion is already at its end, and the first step reports it as finished.
  if (frames <= 0) m->value = end;
}

BOOL AccelMotion_Step(AccelMotion *m) {
  if (m->frame >= m->frames) {
    m->value = m->end;
    return TRUE;
  }
  const s64 t = ++m->frame;
  if (m->frame >= m->frames) {
    m->value = m->end;
    // The last step takes the end value itself, because the acceleration was rounded when it was
    // divided.
    return TRUE;
  }
  // Start plus velocity times t plus half the acceleration times t squared: with the acceleration
  // of 2 and t = 5 this gives 25. The 64-bit sums keep large fixed-point products from
  // overflowing.
  m->value = (s32)(m->start + (s64)m->velocity * t + (s64)m->accel * t * t / 2);
  return FALSE;
}

// Finds a string by its message number, not by its position in the array. Null means the message
// is not among those loaded.
String *SkaskandCooking_Message(SkaskandCooking *c, u32 message) {
  for (u32 i = 0; i < COOKING_STRINGS; i++)
    if (kLoadedMessages[i] == message) return c->strings[i];
  return nullptr;
}

// The strings are stored in the order of kLoadedMessages, which SkaskandCooking_Message depends
// on.
void SkaskandCooking_LoadTexts(SkaskandCooking *c) {
  c->messages = MessageLoader_Init(0, MESSAGE_ARCHIVE, COOKING_BANK, HEAP_COOKING);
  c->strTemplate = StringTemplate_New(4, 64, HEAP_COOKING);
  c->work = String_Init(64, HEAP_COOKING);
  for (u32 i = 0; i < COOKING_STRINGS; i++) c->strings[i] = MessageLoader_GetNewString(c->messages, kLoadedMessages[i]);
}

void SkaskandCooking_FreeTexts(SkaskandCooking *c) {
  // Each pointer is cleared as it is freed, so this can also follow an incomplete load.
  for (String *&s : c->strings)
    if (s) String_Free(s), s = nullptr;
  if (c->work) String_Free(c->work), c->work = nullptr;
  if (c->strTemplate) StringTemplate_Free(c->strTemplate), c->strTemplate = nullptr;
  if (c->messages) MessageLoader_Free(c->messages), c->messages = nullptr;
}

// Sets up both screens. The order matters: memory banks and layers come before anything is loaded
// into them, and LoadSprites comes before the loaders that make sprites.
void SkaskandCooking_LoadGraphics(SkaskandCooking *c) {
  CookingScreen *s = Screen(c);
  Loaded(&s->loaded);
  s->pipeline = G3DPipeline_InitEx(HEAP_COOKING, 1, 2, 1, 4, Setup3D);
  const GXBanks banks = {GX_VRAM_E, GX_VRAM_NONE, GX_VRAM_H | GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_A,
                         GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_B | GX_VRAM_C, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  c->bgConfig = BgConfig_New(HEAP_COOKING);
  SetAllGraphicsModes(&sGraphicsModes);
  const u8 layers[4] = {1, 2, MESSAGE_LAYER, LABEL_LAYER};
  // Template i belongs to the layer at place i of the list, not to the layer of that number.
  for (u32 i = 0; i < 4; i++) {
    Bg_InitFromTemplate(c->bgConfig, layers[i], &sLayers[i], BG_KIND_TEXT);
    Bg_ClearTilemap(c->bgConfig, layers[i]);
  }
  GXLayers_EngineAToggleLayers(1, TRUE);
  Bg_SetPriority(0, 2);
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, HEAP_COOKING);
  // A copy is changed, so the static template keeps the values it was filled with.
  CharTransferTemplate chars = sCharTransfer;
  chars.heapID = HEAP_COOKING;
  CharTransfer_InitWithVramModes(&chars, 0x200010, 0x10);
  PlttTransfer_Init(32, HEAP_COOKING);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
  LoadSprites(s);
  LoadMessageBox(c);
  LoadDialog(c);
  LoadPot(s);
  LoadSignals(s);
  LoadMarkers(s);
  LoadArrows(s);
  // Particles and sparks load nothing in advance; their sprites are made when an effect starts.
  // The flags only satisfy the matching Freed calls.
  Loaded(&s->particles.loaded);
  Loaded(&s->sparks.loaded);
  GXLayers_SwapDisplay();
}

// Undoes SkaskandCooking_LoadGraphics roughly backwards: everything that owns sprites goes before
// FreeSprites, and the windows and tilemap buffers go before the background configuration they
// use.
void SkaskandCooking_FreeGraphics(SkaskandCooking *c) {
  CookingScreen *s = Screen(c);
  Freed(&s->loaded);
  CookingTreatSprite_Free(c);
  FreeSparks(s);
  FreeParticles(s);
  FreeArrows(s);
  Freed(&s->markers.loaded);
  for (Sprite *&m : s->markers.sprites) DeleteSprite(m);
  Freed(&s->signals.loaded);
  DeleteSprite(s->signals.start), DeleteSprite(s->signals.ready), DeleteSprite(s->signals.finish);
  FreePot(s);
  FreeDialog(c);
  FreeMessageBox(c);
  FreeSprites(s);
  RenderOam_Free();
  CharTransfer_Free();
  PlttTransfer_Free();
  const u8 layers[4] = {1, 2, MESSAGE_LAYER, LABEL_LAYER};
  for (u8 layer : layers) Bg_FreeTilemapBuffer(c->bgConfig, layer);
  Heap_Free(c->bgConfig);
  c->bgConfig = nullptr;
  if (s->pipeline) G3DPipelineBuffers_Free(s->pipeline), s->pipeline = nullptr;
  GXLayers_SwapDisplay();
}

// Draws one frame: the pot through the 3D engine, then the popup's timer, then the sprites. It
// does nothing until the graphics are loaded.
void SkaskandCooking_DrawFrame(SkaskandCooking *c) {
  CookingScreen *s = Screen(c);
  if (!s->loaded) return;
  G3_ResetG3X();
  G3_PushMtx();
  if (s->pot.manager) SoftwareSpriteManager_DrawVisible(s->pot.manager);
  G3_PopMtx(1);
  G3_RequestSwapBuffers(0, 0);
  StepPopup(c);
  // The sprites stand still and are not redrawn while spritesUpdate is 0.
  if (c->spritesUpdate && s->spriteList) SpriteList_Update(s->spriteList);
}

void SkaskandCooking_ShowPotImage(SkaskandCooking *c, u32 image, BOOL show) {
  if (image < COOKING_POT_IMAGES) ImageShow(Screen(c), image, show);
}

// Starts the phase's pulse again. The phase comes from the received block, so that block must
// already hold the new phase.
void CookingPot_RestartPulse(SkaskandCooking *c) {
  CookingPotImages *p = &Screen(c)->pot;
  const u32 phase = Phase(c);
  LinearMotion_Init(&p->pulse, sPulseStart[phase], sPulseEnd[phase], sPulseFrames[phase]);
  // SkaskandCooking_ApplyPotState draws the value before it steps the motion, so the first frame
  // shows normal size instead of the pulse's start value.
  p->pulse.value = FX_ONE;
  p->pulsing = 1;
  p->pulseForward = 1;
}

// Turns the received block into one frame of picture and sound. It uses up the block's events, so
// it should run once a frame, after the commands have been received.
void SkaskandCooking_ApplyPotState(SkaskandCooking *c) {
  CookingScreen *s = Screen(c);
  CookingStateBlock *b = &c->exchange.states[0].block;
  const u32 phase = Phase(c);
  // The batter turns with the speed; a tick each full turn.
  c->displayAngle += b->speedSign ? -(s32)b->speed : (s32)b->speed;
  const u16 angle = (u16)c->displayAngle;
  // A wrap of the 16-bit angle marks a full turn: going forward, 65000 plus 1000 gives 464, which
  // is below the previous angle.
  if ((b->speedSign == 0 && angle < c->previousAngle) || (b->speedSign == 1 && angle > c->previousAngle))
    Sound_PlayEffect((u16)sTickSounds[phase]);
  c->previousAngle = angle;
  // The batter's radius as a scale, with 64 as normal size: a radius of 80 gives 80 * 4096 / 64 =
  // 5120, or 1.25.
  const s32 batter = (s32)CookingPot_BatterRadius(b->speed) * FX_ONE / 64;
  for (u32 i = 5; i <= 7; i++) ImageTurn(s, i, angle, batter);
  CookingPotImages *p = &s->pot;
  const s32 pulse = p->pulse.value;
  // A finished pulse starts again at once with the current phase's values, so it loops and picks
  // up a phase change at the end of a round.
  if (LinearMotion_Step(&p->pulse)) LinearMotion_Init(&p->pulse, sPulseStart[phase], sPulseEnd[phase], sPulseFrames[phase]);
  for (u32 i = 0; i <= 2; i++) ImageTurn(s, i, 0, pulse);
  // The other players' markers at their touch points.
  for (u32 k = 0; k < COOKING_PLAYERS; k++) {
    const u8 id = c->exchange.players[k];
    // The sprite is found by the place in the list and the touch point by the net id; the two can
    // differ.
    if (id < COOKING_PLAYERS && s->markers.sprites[k])
      Place(s->markers.sprites[k], b->touchX[id] * FX_ONE, b->touchY[id] * FX_ONE);
  }
  // The first six entries say whether each image of kRowImages is shown. The seventh is the number
  // of the image that fades with the gauge; a value past the last image means the phase has none.
  const u8 *row = sPotRows[phase];
  for (u32 i = 0; i < 6; i++) ImageShow(s, kRowImages[i], row[i] != 0);
  if (row[6] < COOKING_POT_IMAGES) {
    ImageShow(s, row[6], b->gauge != 0);
    // The gauge already runs from 0 to 31, so it serves directly as the alpha value.
    if (p->images[row[6]]) SoftwareSprite_SetAlpha(p->images[row[6]], b->gauge);
  }
  // The arrows go first, because UpdatePopups checks whether one of them is active in this frame.
  UpdateArrows(c, b);
  UpdatePopups(c, b, phase);
  if (b->spill) {
    CookingParticles_Spawn(c, 2, phase);
    Sound_PlayEffect((u16)sSpillSounds[phase]);
  }
  // A real burn has a sound and effect type 1; the warning, 2, shows effect type 0 without a sound
  // here.
  if (b->burn == 1) {
    CookingParticles_Spawn(c, 1, phase);
    Sound_PlayEffect((u16)sBurnSounds[phase]);
  } else if (b->burn == 2) {
    CookingParticles_Spawn(c, 0, phase);
  }
  // Particles of kind 1 stay on the pot while it is slow. Once it moves faster they become kind 0,
  // which lets CookingParticles_Update delete them when their motion and animation are over.
  if (b->speed > COOKING_SPEED_SLOW)
    for (CookingParticle &q : s->particles.slots)
      if (q.inUse && q.kind == 1) {
        q.kind = 0;
        AccelMotion_Init(&q.ms, q.scale, SCALE_SMALL, 0, 8);
      }
  CookingParticles_Update(c);
  if (b->together) {
    // The sparks start at this player's own touch point, so they appear in a different place on
    // each machine.
    const u32 own = c->exchange.ownNetId < COOKING_PLAYERS ? c->exchange.ownNetId : 0;
    CookingSparks_Start(c, b->touchX[own], b->touchY[own]);
    Sound_PlayEffect(SE_TOGETHER);
  }
  CookingSparks_Update(c);
  // Cleared so that the same events are not played again next frame if no new block has arrived.
  // Clearing the decision also ends StoreBlock's latch.
  b->decided = b->together = b->burn = b->spill = 0;
}

// Starts one particle at a random angle around the pot's centre, moving outwards. When all slots
// are taken, the oldest particle makes room.
void CookingParticles_Spawn(SkaskandCooking *c, u32 type, u32 phase) {
  // Each phase has three effects in a row: 0 for the warning, 1 for a burn and 2 for a spill. A
  // burn in phase 1 is entry 4.
  const u32 entry = phase * 3 + type;
  if (entry >= COOKING_EFFECTS) return;
  const CookingEffectSpec &e = sEffects[entry];
  CookingParticles *ps = &Screen(c)->particles;
  CookingParticle *p = TakeSlot(ps);
  std::memset(p, 0, sizeof *p);
  p->inUse = 1;
  p->kind = e.kind;
  p->scaling = e.scaling;
  p->orbit = e.orbit;
  // Grows with each particle, which lets TakeSlot find the oldest one.
  p->serial = ++ps->serial;
  const u16 g = (u16)MTRNG_Next();
  const s32 r1 = (s32)(e.radius + Random(e.radiusRange));
  // The travel is added to the starting radius, so the end lies on the same ray from the centre,
  // no nearer than the start.
  const s32 r2 = r1 + (s32)(e.travel + Random(e.travelRange));
  const s32 sn = FX_SinIdx(g), cs = FX_CosIdx(g);
  const s32 cx = 128 * FX_ONE, cy = 96 * FX_ONE;
  // A radius in pixels times a fixed-point sine is already fixed point: 10 times 4096 is 40960, or
  // 10 pixels. Speed and sine are both fixed point, so that product needs FxMul.
  AccelMotion_Init(&p->mx, cx + r1 * sn, cx + r2 * sn, FxMul(e.speed, sn), e.frames);
  AccelMotion_Init(&p->my, cy + r1 * cs, cy + r2 * cs, FxMul(e.speed, cs), e.frames);
  AccelMotion_Init(&p->ms, SCALE_START, e.endScale + (s32)Random(e.endScaleRange), e.scaleVelocity, e.frames);
  p->x = p->mx.value, p->y = p->my.value, p->scale = p->ms.value;
  p->sprite = SetSprite(Screen(c), e.set < COOKING_SPRITE_SETS ? e.set : 0, e.animation, p->x / FX_ONE,
                        p->y / FX_ONE);
  Show(p->sprite, TRUE);
}

// Moves each particle outwards first; after that, an orbiting one turns with the pot. Kind 0 is
// deleted once its motion and animation have ended, while other kinds stay.
void CookingParticles_Update(SkaskandCooking *c) {
  const CookingStateBlock *b = Received(c);
  for (CookingParticle &p : Screen(c)->particles.slots) {
    if (!p.inUse) continue;
    if (!p.motionDone) {
      const BOOL x = AccelMotion_Step(&p.mx), y = AccelMotion_Step(&p.my);
      AccelMotion_Step(&p.ms);
      p.x = p.mx.value, p.y = p.my.value, p.scale = p.ms.value;
      p.motionDone = x && y;
    } else if (p.orbit) {
      // The orbit angle starts at 0 when the motion ends, so the particle goes on from where it
      // stopped without a jump.
      p.orbitAngle = (u16)(p.orbitAngle + (b->speedSign ? -(s32)b->speed : (s32)b->speed));
    }
    p.animDone = AnimEnded(p.sprite);
    if (p.kind == 0 && p.motionDone && p.animDone) {
      DeleteSprite(p.sprite);
      std::memset(&p, 0, sizeof p);
      continue;
    }
    s32 x = p.x, y = p.y;
    if (p.orbit && p.motionDone) {
      // Rotates the offset from the pot's centre. At a quarter turn an offset of 10, 0 becomes 0,
      // 10. The stored position is not changed, so errors do not build up.
      const s32 dx = x - 128 * FX_ONE, dy = y - 96 * FX_ONE;
      const s32 sn = FX_SinIdx(p.orbitAngle), cs = FX_CosIdx(p.orbitAngle);
      x = 128 * FX_ONE + FxMul(dx, cs) - FxMul(dy, sn);
      y = 96 * FX_ONE + FxMul(dx, sn) + FxMul(dy, cs);
    }
    Place(p.sprite, x, y);
    if (p.scaling && p.sprite) {
      const VEC_Vec scale = {p.scale, p.scale, FX_ONE};
      Sprite_SetAffineScale(p.sprite, &scale);
    }
  }
}

// Sends up to two sparks from the touch point to opposite points 16 pixels from the pot's centre.
// With one free slot only one flies, and with none the call shows nothing.
void CookingSparks_Start(SkaskandCooking *c, s32 x, s32 y) {
  CookingSparks *ss = &Screen(c)->sparks;
  const u16 a = FX_Atan2Idx((x - 128) * FX_ONE, (y - 96) * FX_ONE);
  const s32 sn = FX_SinIdx(a), cs = FX_CosIdx(a);
  u32 started = 0;
  for (CookingSpark &s : ss->slots) {
    if (s.active || started == 2) continue;
    // The two sparks share the angle and differ in sign, which puts their end points on opposite
    // sides.
    const s32 side = started == 0 ? 1 : -1;
    std::memset(&s, 0, sizeof s);
    s.active = 1;
    AccelMotion_Init(&s.mx, x * FX_ONE, 128 * FX_ONE + side * 16 * cs, side * cs, SPARK_FRAMES);
    AccelMotion_Init(&s.my, y * FX_ONE, 96 * FX_ONE + side * 16 * sn, side * sn, SPARK_FRAMES);
    s.sprite = SetSprite(Screen(c), 1, ss->animation, x, y);
    Show(s.sprite, TRUE);
    started++;
  }
  // Each start uses the next animation, going round as many as there are players. The test keeps a
  // count of 0 away from the modulo.
  ss->animation = c->playerCount ? (ss->animation + 1) % c->playerCount : 0;
}

void CookingSparks_Update(SkaskandCooking *c) {
  for (CookingSpark &s : Screen(c)->sparks.slots) {
    if (!s.active) continue;
    const BOOL x = AccelMotion_Step(&s.mx), y = AccelMotion_Step(&s.my);
    Place(s.sprite, s.mx.value, s.my.value);
    // Both motions have the same number of frames, so they end together; the slot is then cleared
    // for reuse.
    if (x && y) {
      DeleteSprite(s.sprite);
      std::memset(&s, 0, sizeof s);
    }
  }
}

// Clearing both states also lets the popups appear again, since UpdatePopups holds them back while
// either is set.
void CookingArrows_HideAll(SkaskandCooking *c) {
  for (CookingArrow &a : Screen(c)->arrows.arrows) ArrowStop(&a);
  c->arrowState = c->wrongWayState = 0;
}

// Opens a popup and restarts its timer. The timer is set even if the window is missing, so code
// waiting for the popup to close still goes on.
void CookingPopup_Show(SkaskandCooking *c, u32 index) {
  CookingDialog *d = &Screen(c)->dialog;
  d->popup.showing = 1;
  d->popup.timer = POPUP_FRAMES;
  d->popup.message = PopupMessage(index);
  Window *w = &d->windows[WIN_POPUP];
  if (!w->bgConfig) return;
  Window_FillTilemap(w, 15);
  String *str = SkaskandCooking_Message(c, d->popup.message);
  // Centred within 128 pixels.
  Print(w, str, Centred(str, 128), 0);
  Window_CopyToVRAM(w);
  GXLayers_EngineAToggleLayers(PLANE_BG1 | PLANE_BG2, TRUE);
}

BOOL CookingPopup_IsClosed(const SkaskandCooking *c) { return !c->screen.dialog.popup.showing; }

// Does nothing when no popup is open, so it can be called before every new one.
void CookingPopup_Close(SkaskandCooking *c) {
  CookingDialog *d = &Screen(c)->dialog;
  if (!d->popup.showing) return;
  d->popup.showing = 0;
  if (d->windows[WIN_POPUP].bgConfig) Window_ClearAndCopyToVRAM(&d->windows[WIN_POPUP]);
}

// The item matters only for message 1, the one whose text names it; for other messages the
// argument is ignored.
void CookingMessageBox_Show(SkaskandCooking *c, u32 message, u32 item) {
  CookingMessageBox *m = &Screen(c)->messageBox;
  if (!m->message.bgConfig) return;
  // The name has to be in the template before Formatted reads it below.
  if (message == 1 && c->strTemplate) StringTemplate_SetItemName(c->strTemplate, 0, item);
  Window_FillTilemap(&m->message, 15);
  Print(&m->message, Formatted(c, message), 0, 0);
  Window_DrawMessageBoxWithScrollCursor(&m->message, FALSE, FRAME_TILE, 0);
  Window_CopyToVRAM(&m->message);
}

void CookingMessageBox_Clear(SkaskandCooking *c) {
  CookingMessageBox *m = &Screen(c)->messageBox;
  if (!m->message.bgConfig) return;
  Window_EraseMessageBox(&m->message, FALSE);
  Window_ClearAndCopyToVRAM(&m->message);
}

// Prints the players' names in two columns and two rows, in the order of the player list. A lone
// player gets no labels.
void CookingMessageBox_ShowNameLabels(SkaskandCooking *c) {
  if (c->playerCount <= 1) return;
  CookingMessageBox *m = &Screen(c)->messageBox;
  if (!m->names.bgConfig) return;
  Window_FillTilemap(&m->names, 0);
  for (u32 k = 0; k < COOKING_PLAYERS; k++) {
    const u8 id = c->exchange.players[k];
    // An unused place, or a player whose trainer data is missing, leaves its label out while the
    // others keep their positions.
    if (id >= COOKING_PLAYERS || !c->exchange.trainers[id]) continue;
    if (m->labelSource)
      Bg_CopyToTilemapRect(c->bgConfig, LABEL_LAYER, (u8)((k % 2) * 12 + 5), (u8)((k / 2) * 5 + 13), 10, 4,
                           m->labelSource, (u8)((k % 2) * 10), (u8)((k / 2) * 4), 20, 8);
    // Place 3 is column 1 and row 1, so its label starts at tile 17, 18.
    Bg_ChangeTilemapRectPalette(c->bgConfig, LABEL_LAYER, (u8)((k % 2) * 12 + 5), (u8)((k / 2) * 5 + 13), 10, 4, 2);
    if (c->strTemplate) StringTemplate_SetPlayerName(c->strTemplate, 0, c->exchange.trainers[id]);
    String *name = Formatted(c, 2);
    // The names are centred on x = 32 or 128 of the window: a name 40 pixels wide in the left
    // column starts at 12.
    const u32 centre = 32 + (k % 2) * 96, width = name ? Font_CalcStringWidth(0, name, 0) : 0;
    Print(&m->names, name, centre > width / 2 ? centre - width / 2 : 0, (k / 2) * 40 + 8);
  }
  Bg_ScheduleTilemapTransfer(c->bgConfig, LABEL_LAYER);
  Window_CopyToVRAM(&m->names);
}

void CookingMarkers_Show(SkaskandCooking *c) {
  // The other players only: one's own touch needs no marker.
  for (u32 k = 0; k < COOKING_PLAYERS; k++) {
    const u8 id = c->exchange.players[k];
    Show(Screen(c)->markers.sprites[k], id < COOKING_PLAYERS && id != c->exchange.ownNetId);
  }
}

// Loads a berry sprite and a splash for each player who added a berry, going by net id. Net ids
// with item 0 are skipped, so slot k need not belong to net id k.
void BerryDrop_Load(SkaskandCooking *c) {
  CookingScreen *s = Screen(c);
  CookingBerryDrop *d = &s->drop;
  Loaded(&d->loaded);
  d->count = 0;
  for (u32 id = 0; id < COOKING_PLAYERS && d->count < c->playerCount; id++) {
    const u32 item = c->exchange.start.berries[id];
    if (!item) continue;
    const u32 k = d->count++;
    d->netIds[k] = id;
    const s32 rid = (s32)(BERRY_ID + id);
    // The archive members follow from the item number: item 150 would take tiles from 7 and the
    // palette from 71. RecvStart has already turned anything that is no berry into 0.
    d->resources[k][0] = AddResource(s, 0, BERRY_ARCHIVE, item - 143, rid);
    d->resources[k][1] = AddResource(s, 1, BERRY_ARCHIVE, item - 79, rid);
    d->resources[k][2] = AddResource(s, 2, BERRY_ARCHIVE, 5, rid);
    d->resources[k][3] = AddResource(s, 3, BERRY_ARCHIVE, 4, rid);
    d->berries[k].berry = NewSprite(s, rid, rid, rid, 0, 128, 96);
    d->berries[k].splash = SetSprite(s, 0, 1);
  }
}

void BerryDrop_Free(SkaskandCooking *c) {
  CookingScreen *s = Screen(c);
  CookingBerryDrop *d = &s->drop;
  // Unlike the other free functions this one may be called when nothing is loaded, and returns
  // without an assert.
  if (!d->loaded) return;
  Freed(&d->loaded);
  for (u32 k = 0; k < COOKING_PLAYERS; k++) {
    DeleteSprite(d->berries[k].berry);
    DeleteSprite(d->berries[k].splash);
    RemoveResources(s, d->resources[k]);
  }
  std::memset(d, 0, sizeof *d);
}

// Puts every berry at the start of its path, still hidden. The path goes by slot, so the same
// places are filled first whichever players take part.
void BerryDrop_Start(SkaskandCooking *c) {
  CookingBerryDrop *d = &Screen(c)->drop;
  for (u32 k = 0; k < d->count; k++) {
    const CookingBerryPath &p = sBerryPaths[k];
    CookingFallingBerry *b = &d->berries[k];
    AccelMotion_Init(&b->x, p.startX * FX_ONE, p.endX * FX_ONE, p.velocityX, p.frames);
    AccelMotion_Init(&b->y, p.startY * FX_ONE, p.endY * FX_ONE, p.velocityY, p.frames);
    Place(b->berry, b->x.start, b->y.start);
    b->state = BERRY_WAITING;
    b->delay = p.delay;
  }
  d->next = 0;
}

// Returns k + 2 in the frame berry k starts to fall, 1 when all berries are done and 0 in between.
// Each berry goes from waiting to falling, splashing and done.
u32 BerryDrop_Update(SkaskandCooking *c) {
  CookingBerryDrop *d = &Screen(c)->drop;
  u32 result = 0;
  if (d->next < d->count) {
    CookingFallingBerry *b = &d->berries[d->next];
    // Only the next berry's delay counts down, so the delays run one after another and not all
    // from the beginning.
    if (--b->delay <= 0) {
      b->state = BERRY_FALLING;
      Show(b->berry, TRUE);
      result = d->next + 2;
      d->next++;
    }
  }
  u32 done = 0;
  for (u32 k = 0; k < d->count; k++) {
    CookingFallingBerry *b = &d->berries[k];
    if (b->state == BERRY_FALLING) {
      const BOOL landed = AccelMotion_Step(&b->x);
      AccelMotion_Step(&b->y);
      Place(b->berry, b->x.value, b->y.value);
      // The x motion alone decides, as both axes were given the same number of frames.
      if (landed) {
        Show(b->berry, FALSE);
        Place(b->splash, b->x.value, b->y.value);
        Show(b->splash, TRUE);
        if (b->splash) Sprite_SetAnim(b->splash, 1);
        Sound_PlayEffect(SE_LANDED);
        b->state = BERRY_SPLASHING;
      }
    } else if (b->state == BERRY_SPLASHING) {
      if (AnimEnded(b->splash)) {
        Show(b->splash, FALSE);
        b->state = BERRY_DONE;
      }
    }
    if (b->state == BERRY_DONE) done++;
  }
  // The start of a berry takes precedence over the finished result, so a caller does not miss it.
  if (result) return result;
  // Without any berries the drop is finished at once.
  return d->count == 0 || done == d->count ? 1u : 0u;
}

void CookingSignal_Show(Sprite *sprite, s32 x, s32 y) {
  if (!sprite) return;
  Place(sprite, x * FX_ONE, y * FX_ONE);
  // The same sprite can be shown more than once, so its animation goes back to the beginning each
  // time.
  Sprite_RestartAnim(sprite);
  Sprite_SetAnimateFlag(sprite, TRUE);
  Show(sprite, TRUE);
}

BOOL CookingSignal_Ended(Sprite *sprite) { return AnimEnded(sprite); }

// Shows one of the seven dialogue texts, by its index in kDialogMessages; larger numbers are
// ignored.
void CookingDialog_ShowMessage(SkaskandCooking *c, u32 message) {
  CookingDialog *d = &Screen(c)->dialog;
  if (message >= 7) return;
  // The dial is drawn in this window, so it has to go before the window is filled again.
  if (d->waitDial) DestroyWaitDial(d->waitDial), d->waitDial = nullptr;
  Window *w = &d->windows[WIN_DIALOG];
  if (!w->bgConfig) return;
  // Only the first text, message 20, has the player's own name put in.
  if (message == 0 && c->strTemplate) StringTemplate_SetPlayerName(c->strTemplate, 0, c->args->context->trainerInfo);
  Window_FillTilemap(w, 15);
  Print(w, Formatted(c, kDialogMessages[message]), 0, 0);
  Window_DrawMessageBoxWithScrollCursor(w, FALSE, FRAME_TILE, 1);
  Window_CopyToVRAM(w);
}

// Calling it again while a dial is turning changes nothing, so a second dial cannot replace the
// pointer to the first.
void CookingDialog_ShowWaitDial(SkaskandCooking *c) {
  CookingDialog *d = &Screen(c)->dialog;
  if (!d->waitDial && d->windows[WIN_DIALOG].bgConfig) d->waitDial = Window_AddWaitDial(&d->windows[WIN_DIALOG], FRAME_TILE);
}

void CookingDialog_Clear(SkaskandCooking *c) {
  CookingDialog *d = &Screen(c)->dialog;
  if (d->waitDial) DestroyWaitDial(d->waitDial), d->waitDial = nullptr;
  if (d->windows[WIN_DIALOG].bgConfig) Window_ClearAndCopyToVRAM(&d->windows[WIN_DIALOG]);
}

// Builds up the results in steps. Part 0 clears the windows and draws the frames and headings,
// part 1 adds the time, spills and burns, and any other part adds the treat. Part 0 has to come
// first, because the others print onto what is already there.
void CookingResults_Show(SkaskandCooking *c, u32 part) {
  CookingDialog *d = &Screen(c)->dialog;
  Window *title = &d->windows[WIN_TITLE], *treat = &d->windows[WIN_TREAT];
  if (!title->bgConfig || !treat->bgConfig) return;
  const CookingResults *r = &c->exchange.results;
  StringTemplate *t = c->strTemplate;
  switch (part) {
    case 0: {
      Window_FillTilemap(title, 15);
      Window_FillTilemap(treat, 15);
      String *s = SkaskandCooking_Message(c, 9);
      Print(title, s, Centred(s, 224), 0);
      Print(treat, SkaskandCooking_Message(c, 16), Centred(SkaskandCooking_Message(c, 16), 224), 0);
      Window_DrawStandardFrame(title, FALSE, FRAME_TILE + 10, 2);
      Window_DrawStandardFrame(treat, FALSE, FRAME_TILE + 10, 2);
      break;
    }
    case 1:
      if (!t) return;
      Print(title, SkaskandCooking_Message(c, 10), 0, 24);
      StringTemplate_SetNumber(t, 0, r->minutes, 2, 2, 1);
      StringTemplate_SetNumber(t, 1, r->seconds, 2, 2, 1);
      StringTemplate_SetNumber(t, 2, r->hundredths, 2, 2, 1);
      Print(title, Formatted(c, 11), 160, 24);
      Print(title, SkaskandCooking_Message(c, 12), 0, 48);
      StringTemplate_SetNumber(t, 0, (s32)r->spills, 4, 0, 1);
      // Exactly 1 uses the singular text, message 13; any other count, 0 included, uses message
      // 15.
      Print(title, Formatted(c, r->spills == 1 ? 13 : 15), 160, 48);
      Print(title, SkaskandCooking_Message(c, 14), 0, 68);
      StringTemplate_SetNumber(t, 0, (s32)r->burns, 4, 0, 1);
      Print(title, Formatted(c, r->burns == 1 ? 13 : 15), 160, 68);
      break;
    default:
      if (!t) return;
      // Message 17 is formatted from fields 1, 2 and 3, so all three must be set before it is
      // printed.
      StringTemplate_SetSkaskandName(t, 3, r->kind);
      StringTemplate_SetNumber(t, 1, r->level, 2, 2, 1);
      StringTemplate_SetNumber(t, 2, (s32)c->playerCount, 1, 0, 1);
      Print(treat, Formatted(c, 17), 16, 24);
      break;
  }
  Window_CopyToVRAM(title);
  Window_CopyToVRAM(treat);
}

// The frame lies outside the window's own area, so it is erased separately from the contents.
void CookingResults_Clear(SkaskandCooking *c) {
  CookingDialog *d = &Screen(c)->dialog;
  for (u32 i : {WIN_TITLE, WIN_TREAT}) {
    Window *w = &d->windows[i];
    if (!w->bgConfig) continue;
    Window_EraseStandardFrame(w, FALSE);
    Window_ClearAndCopyToVRAM(w);
  }
}

void CookingYesNo_Show(SkaskandCooking *c) {
  CookingScreen *s = Screen(c);
  // Without a menu nothing is shown, and CookingYesNo_Answer goes on returning 0.
  if (!s->yesNo) return;
  const YesNoTouchMenuTemplate t = {c->bgConfig, DIALOG_LAYER, 175, 5, 24, 8};
  YesNoTouchMenu_InitWithParams(s->yesNo, &t);
  s->yesNoShown = 1;
}

// Returns 0 until the player chooses, then the choice once. After that it returns 0 again until
// CookingYesNo_Show is called.
u32 CookingYesNo_Answer(SkaskandCooking *c) {
  CookingScreen *s = Screen(c);
  if (!s->yesNo || !s->yesNoShown) return 0;
  const u32 r = YesNoTouchMenu_ProcessInput(s->yesNo);
  if (r != TOUCH_MENU_YES && r != TOUCH_MENU_NO) return 0;
  YesNoTouchMenu_Reset(s->yesNo);
  s->yesNoShown = 0;
  return r;
}

// Makes the sprite manager and the sprite on the first call. Later calls keep the existing sprite,
// so a different kind shows only after CookingTreatSprite_Free.
void CookingTreatSprite_Show(SkaskandCooking *c, u32 kind) {
  CookingScreen *s = Screen(c);
  if (!s->treatSprites) s->treatSprites = SkaskandSpriteManager_New(HEAP_COOKING, 1, 1, 1, 2);
  if (s->treatSprites && !s->treatSprite) s->treatSprite = SkaskandSprite_New(s->treatSprites, kind, 128, 144, 0, 0, 0, 0);
}

void CookingTreatSprite_Draw(SkaskandCooking *c) {
  if (Screen(c)->treatSprites) SkaskandSpriteManager_DrawSprites(Screen(c)->treatSprites);
}

// The sprite goes first, since freeing it needs the manager. Nothing happens if the treat was
// never shown, which lets SkaskandCooking_FreeGraphics call this every time.
void CookingTreatSprite_Free(SkaskandCooking *c) {
  CookingScreen *s = Screen(c);
  if (s->treatSprite) SkaskandSprite_Free(s->treatSprites, s->treatSprite), s->treatSprite = nullptr;
  if (s->treatSprites) SkaskandSpriteManager_Free(s->treatSprites), s->treatSprites = nullptr;
}

}  // namespace QZ_NS
