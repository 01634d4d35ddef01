// The naming screen: the keyboard's pages slide in over each other, the
// cursor walks the keys (skipping empty cells and the other cells of wide
// buttons) or the pen touches them, the marks' keys and the cycling key
// turn the last character into its variants, and OK ends the screen (in
// battle after a message naming the box that takes the creature).
#include "f/naming_screen.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "g2d/g2d_oam.h"
#include "gx/gx_vram.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/pltt_transfer.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_icon.h"
#include "f/window_frame.h"

namespace QZ_NS {

// The manager runs these three in turn. Init takes two calls: the first returns 0 after setting
// its state to 1, the second returns 1. Main returns nonzero once the closing fade is over, and
// Exit then writes the name back and frees everything.
QZ_MACHDATA ApplicationManagerTemplate gNamingScreenAppTemplate = {NamingScreen_Init, NamingScreen_Main,
                                                                   NamingScreen_Exit, -1};

// Filled from the ROM: the home rows, the key rows of each page (the
// digits' rows are stored with 18 codes), the characters and their two
// variants, the marks' extra pairs, the key field's colours, where the
// cursor sits on each button, the steps of the four directions, the key
// sprites, the prompts of the kinds, the modes and the four layers.
#define QZ_KEY_ROW(name, codes) \
  QZ_MACHDATA static u16 name[codes]; \
  QZ_ASSET(QZ_GAME_CODE, "naming_screen_" #name, name, "u16")
// LoadPage copies as many codes as one row of the live key grid holds, so the codes beyond that in
// the longer digits' rows are not used by the grid.
QZ_KEY_ROW(sHomeRowAll, 13)
QZ_KEY_ROW(sHomeRowNumpad, 13)
QZ_KEY_ROW(sCharCodesUpper0, 13)
QZ_KEY_ROW(sCharCodesUpper1, 13)
QZ_KEY_ROW(sCharCodesUpper2, 13)
QZ_KEY_ROW(sCharCodesUpper3, 13)
QZ_KEY_ROW(sCharCodesUpper4, 13)
QZ_KEY_ROW(sCharCodesLower0, 13)
QZ_KEY_ROW(sCharCodesLower1, 13)
QZ_KEY_ROW(sCharCodesLower2, 13)
QZ_KEY_ROW(sCharCodesLower3, 13)
QZ_KEY_ROW(sCharCodesLower4, 13)
QZ_KEY_ROW(sCharCodesOthers0, 13)
QZ_KEY_ROW(sCharCodesOthers1, 13)
QZ_KEY_ROW(sCharCodesOthers2, 13)
QZ_KEY_ROW(sCharCodesOthers3, 13)
QZ_KEY_ROW(sCharCodesOthers4, 13)
QZ_KEY_ROW(sCharCodesJpMisc0, 13)
QZ_KEY_ROW(sCharCodesJpMisc1, 13)
QZ_KEY_ROW(sCharCodesJpMisc2, 13)
QZ_KEY_ROW(sCharCodesJpMisc3, 13)
QZ_KEY_ROW(sCharCodesJpMisc4, 13)
QZ_KEY_ROW(sCharCodesNumpad0, 18)
QZ_KEY_ROW(sCharCodesNumpad1, 18)
QZ_KEY_ROW(sCharCodesNumpad345, 18)
#undef QZ_KEY_ROW
QZ_MACHDATA static u16 sJPCharConversionTable[NAMING_SCREEN_CONVERSIONS][3];
// Column 0 holds the plain character and columns 1 and 2 its variants. ApplyConversion goes
// between column 0 and one variant column, while Cycle goes round all three and passes over blank
// cells.
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sJPCharConversionTable", sJPCharConversionTable, "u16*3")
QZ_MACHDATA static u16 sDakutenTable[NAMING_SCREEN_VOICED_PAIRS][2];
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sDakutenTable", sDakutenTable, "u16*2")
QZ_MACHDATA static u16 sHandakutenTable[NAMING_SCREEN_SEMI_VOICED_PAIRS][2];
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sHandakutenTable", sHandakutenTable, "u16*2")
QZ_MACHDATA static u8 sCharsBgColor[NAMING_SCREEN_PAGES];
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sCharsBgColor", sCharsBgColor, "u8")
QZ_MACHDATA static u8 sCharsAltBgColor[NAMING_SCREEN_PAGES];
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sCharsAltBgColor", sCharsAltBgColor, "u8")
QZ_MACHDATA static s32 sHomeRowCursorXCoords[NAMING_SCREEN_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sHomeRowCursorXCoords", sHomeRowCursorXCoords, "s32")
QZ_MACHDATA static u32 sHomeRowCursorAnimIDs[NAMING_SCREEN_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sHomeRowCursorAnimIDs", sHomeRowCursorAnimIDs, "u32")
QZ_MACHDATA static s32 sDpadMovementCoordDeltas[5][2];
// The first index is 0 for no direction, then up, down, left and right as ReadInput numbers them.
// The second index is 0 for the column step and 1 for the row step.
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sDpadMovementCoordDeltas", sDpadMovementCoordDeltas, "s32*2")
QZ_MACHDATA static NamingScreenSpriteEntry sSpriteAnimations[NAMING_SCREEN_KEY_SPRITES];
// For the first seven entries FollowBar adds x to the bar's own x, so there it is an offset. For
// the other sprites x is a screen position, and y is a screen position for all of them.
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sSpriteAnimations", sSpriteAnimations, "s32*4")
QZ_MACHDATA static u32 sPromptTextIndices[NAMING_SCREEN_KINDS];
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sPromptTextIndices", sPromptTextIndices, "u32")
QZ_MACHDATA static GraphicsModes sNamingScreenGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sNamingScreenGraphicsModes", sNamingScreenGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sNamingScreenLayers[4];
QZ_ASSET(QZ_GAME_CODE, "naming_screen_sNamingScreenLayers", sNamingScreenLayers, "s32*2,u32*2,u8*8,u32")

// The program's: each page's home row and key rows.
QZ_MACHDATA static const u16 *sHomeRowLayouts[NAMING_SCREEN_PAGES] = {sHomeRowAll, sHomeRowAll, sHomeRowAll,
                                                                       sHomeRowAll, sHomeRowNumpad};
// Row r (1 to 5) of a page lies at page * 5 + r - 1, so page 1, row 3 is entry 7,
// sCharCodesLower2. The last three rows of the digits' page share one array.
QZ_MACHDATA static const u16 *sCharCodes[NAMING_SCREEN_PAGES * 5] = {
    sCharCodesUpper0,  sCharCodesUpper1,  sCharCodesUpper2,  sCharCodesUpper3,    sCharCodesUpper4,
    sCharCodesLower0,  sCharCodesLower1,  sCharCodesLower2,  sCharCodesLower3,    sCharCodesLower4,
    sCharCodesOthers0, sCharCodesOthers1, sCharCodesOthers2, sCharCodesOthers3,   sCharCodesOthers4,
    sCharCodesJpMisc0, sCharCodesJpMisc1, sCharCodesJpMisc2, sCharCodesJpMisc3,   sCharCodesJpMisc4,
    sCharCodesNumpad0, sCharCodesNumpad1, sCharCodesNumpad345, sCharCodesNumpad345, sCharCodesNumpad345};

QZ_MACHBSS NamingScreen *sNamingScreenDummy;

namespace {

enum : u32 {
  HEAP = HEAP_NAMING_SCREEN,
  HEAP_SIZE = 0x28000,
  MESSAGE_ARCHIVE = 26,
  ICON_ARCHIVE = 19,
  SUB_PALETTE_ARCHIVE = 12,
  SUB_PALETTE_MEMBER = 12,
  SOUND_SCENE = 52,
  SE_MOVE = 1500,
  SE_OK = 1506,
  SE_TYPE = 1515,
  SE_PAGE = 1694,
  SE_PAGE_IN = 1691,
  MSG_SUFFIX = 7,
  DEFAULT_NAMES = 18,
  RIVAL_NAMES_FIRST = 88,
  LAYER_KEYS_0 = 0,
  LAYER_KEYS_1 = 1,
  LAYER_ENTRY = 2,
  LAYER_PROMPT = 4,
  W_KEYS_0 = 0,
  W_KEYS_1 = 1,
  W_ENTRY = 2,
  W_SUFFIX = 3,
  W_PROMPT = 4,
  // The message box's frame tiles start here. The prompt window's own tiles, 27 * 4 = 108 from 132
  // on, end at 239 and so stay below them.
  FRAME_TILE = 256,
  FRAME_PALETTE = 10,
  INDICATOR_PALETTE = 12,
  // The bar and the cursor follow the seven button sprites 0 to 6. These indices must match the
  // order of the entries in sSpriteAnimations.
  S_BAR = 7,
  S_CURSOR = 8,
  ANIM_CURSOR = 39,
  ANIM_TEXT_CURSOR = 43,
  ANIM_TEXT_CURSOR_NEXT = 44,
  ANIM_MALE = 45,
  ANIM_FEMALE = 46,
  ANIM_PRESSED = 60,
  // The number of cells in the grid, which bounds MoveCursor's search.
  CELLS = NAMING_SCREEN_ROWS * NAMING_SCREEN_COLUMNS,
  ICON_VRAM = 22496,
  ICON_PALETTE = 6,
  // The last row of the conversion table that is searched. The loops include it, so the table
  // needs at least 82 rows.
  LAST_ROW = 81,
  // One bit for each plane, 1 << layer, to be combined for the window, blend and visibility calls.
  PLANE_BG0 = 1,
  PLANE_BG1 = 2,
  PLANE_BG2 = 4,
  PLANE_BG3 = 8,
  PLANE_OBJ = 16,
};

// The values of Main's state. Fade-in has to stay 0, as the state Main starts from.
enum MainState { MAIN_FADE_IN, MAIN_SETTLE, MAIN_INPUT, MAIN_FADE_OUT };
// Values 0 to 3 of the same field are the steps of the page slide in ChangePage. RunKeyboard
// ignores them, so no key is read until the slide sets KB_INPUT again.
enum KeyboardState { KB_INPUT = 4, KB_BATTLE_MESSAGE, KB_BATTLE_PRINTING, KB_BATTLE_WAIT };

// Sprite positions are fixed-point numbers with 12 fraction bits, so one pixel is 4096.
constexpr FX_fx32 FX32_ONE = 4096;
// Three colour indices packed one to a byte. The low byte is the one behind the character: for the
// entry and the suffix it is 1, the value their windows are filled with, so the cells don't stand
// out.
constexpr u32 COLOUR_KEY = 14 << 16 | 15 << 8 | 0, COLOUR_ENTRY = 14 << 16 | 15 << 8 | 1,
              COLOUR_SUFFIX = 14 << 16 | 15 << 8 | 1;
// Scroll offsets of the two key layers, not screen positions. A page comes in by lowering x from
// 238 to -11 and leaves by lowering y from -80 to -196.
constexpr s32 LAYER_IN_X = 238, LAYER_SHOWN_X = -11, LAYER_Y = -80, LAYER_GONE_Y = -196;

// The touch rectangles: the home row's buttons (the fourth lies below the
// screen), then the 65 keys.
struct Hitbox {
  u8 x, y;
  u16 packed;  // size class (bits 0-1), column (2-6), row (8-12)
};
// Builds the rectangle of touch key n: 0 to 5 are the home row, the others run row by row, 13 to a
// row. For n = 20, r is 2 and c is 1, which gives x = 44, y = 107 and packed = 2 | 1 << 2 | 2 << 8
// = 518.
constexpr Hitbox Key(u32 n) {
  if (n < 6) {
    constexpr u8 xs[6] = {25, 57, 89, 0, 157, 197}, ys[6] = {60, 60, 60, 192, 60, 60};
    constexpr u8 classes[6] = {0, 0, 0, 0, 1, 1}, columns[6] = {0, 2, 4, 4, 8, 11};
    return {xs[n], ys[n], (u16)(classes[n] | columns[n] << 2)};
  }
  const u32 r = 1 + (n - 6) / 13, c = (n - 6) % 13;
  return {(u8)(28 + 16 * c), (u8)(88 + 19 * (r - 1)), (u16)(2 | c << 2 | r << 8)};
}
struct HitboxTable {
  Hitbox keys[NAMING_SCREEN_TOUCH_KEYS];
};
constexpr HitboxTable MakeHitboxes() {
  HitboxTable t{};
  for (u32 n = 0; n < NAMING_SCREEN_TOUCH_KEYS; n++) t.keys[n] = Key(n);
  return t;
}
constexpr HitboxTable sTouchHitboxes = MakeHitboxes();
// Indexed by size class. TouchedKey counts both edges as inside, so neighbouring letter keys share
// a line of pixels: x = 44 lies in columns 0 and 1, and the key earlier in the table wins.
constexpr u8 kHitWidth[3] = {31, 32, 16}, kHitHeight[3] = {22, 22, 19};

// The icon animation of each kind; none past the kinds.
constexpr u32 IconAnim(u32 kind, u32 species) {
  constexpr u32 anims[NAMING_SCREEN_KINDS] = {48, 50, 47, 51, 53, 54, 55, 53};
  // For kind 0 the species field picks between two pictures, as it picks between the two groups of
  // names in TakeName. The table's first entry is therefore not reached.
  if (kind == 0) return species == 0 ? 48 : 49;
  return kind < NAMING_SCREEN_KINDS ? anims[kind] : 0;
}

NamingScreen *Screen(ApplicationManager *manager) { return (NamingScreen *)ApplicationManager_Data(manager); }

// Brings back a value that is one step outside: with a limit of 13, 13 becomes 0 and -1 becomes
// 12. It is no modulo, since anything further out also lands on the edge.
s32 Wrap(s32 v, s32 limit) { return v >= limit ? 0 : v < 0 ? limit - 1 : v; }

// Stops at `room` even when no end mark is found, so the count can't run past the buffer.
u32 Length(const u16 *codes, u32 room) {
  u32 n = 0;
  while (n < room && codes[n] != NAMING_CHAR_END) n++;
  return n;
}

// An empty text also counts as only spaces. The text must have its end mark, as nothing else stops
// the loop.
bool OnlySpaces(const u16 *codes) {
  for (; *codes != NAMING_CHAR_END; codes++)
    if (*codes != NAMING_CHAR_SPACE) return false;
  return true;
}

// Both texts must have their end mark. A text that is the beginning of a longer one differs from
// it at the end mark and so compares as different.
bool SameText(const u16 *a, const u16 *b) {
  for (;; a++, b++) {
    if (*a != *b) return false;
    if (*a == NAMING_CHAR_END) return true;
  }
}

// Runs in the vertical blank, when video memory and OAM can be written without disturbing the
// picture being drawn.
void VBlank(void *) {
  VramTransfer_Process();
  RenderOam_Transfer();
}

// ---------------------------------------------------------------- sprites

Sprite *AddSprite(NamingScreen *s, s32 x, s32 y, u32 anim, u32 priority) {
  // Without the list or one of the four resources there is no sprite. Callers store the null as it
  // is, and the small helpers below skip it, so a failed load costs the picture but not the
  // screen.
  if (!s->spriteList || !s->resources[0] || !s->resources[1] || !s->resources[2] || !s->resources[3]) return nullptr;
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, 0, 0, 0, 0, -1, -1, FALSE, 0, s->collections[0], s->collections[1],
                             s->collections[2], s->collections[3], nullptr, nullptr);
  SpriteSetup setup = {};
  setup.list = s->spriteList;
  setup.resources = &header;
  // Whole pixels become fixed-point here: x = 80 is stored as 327680.
  setup.position = {(FX_fx32)(x * FX32_ONE), (FX_fx32)(y * FX32_ONE), 0};
  setup.priority = priority;
  setup.vramType = G2D_VRAM_TYPE_2DMAIN;
  setup.heapID = HEAP;
  Sprite *sprite = SpriteList_Add(&setup);
  if (!sprite) return nullptr;
  Sprite_SetAnim(sprite, anim);
  Sprite_SetAnimateFlag(sprite, TRUE);
  return sprite;
}

void SetPosition(Sprite *sprite, s32 x, s32 y) {
  if (!sprite) return;
  const VEC_Vec p = {(FX_fx32)(x * FX32_ONE), (FX_fx32)(y * FX32_ONE), 0};
  Sprite_SetPosition(sprite, &p);
}

// The pixel column, with the fraction dropped. A missing sprite counts as standing at 0.
s32 SpriteX(const Sprite *sprite) { return sprite ? Sprite_GetPosition(sprite)->x / FX32_ONE : 0; }

void Draw(Sprite *sprite, BOOL shown) {
  if (sprite) Sprite_SetDrawFlag(sprite, (u8)shown);
}

void SetAnim(Sprite *sprite, u32 anim) {
  if (sprite) Sprite_SetAnim(sprite, anim);
}

// The seven button sprites ride on the bar (sprite 7).
void FollowBar(SysTask *, void *param) {
  // The parameter lies inside the screen's own data, so these tasks have to end before that data
  // is freed; FreeSprites sees to it. Only x follows the bar, because Wiggle moves it sideways
  // only.
  NamingScreenFollow *f = (NamingScreenFollow *)param;
  NamingScreen *s = f->screen;
  const NamingScreenSpriteEntry &e = sSpriteAnimations[f->index];
  SetPosition(s->keySprites[f->index], SpriteX(s->keySprites[S_BAR]) + e.x, e.y);
}

void Wiggle(SysTask *task, void *param) {
  NamingScreen *s = (NamingScreen *)param;
  const s32 steps[8] = {0, 4, 0, -3, 0, 2, 0, 0};
  // The frame is counted before use, so the bar moves on frames 1, 3, 5 and 7 and rests in
  // between. From a base of 100 it stands at 104, 97, 102 and finally 100, exactly where it began.
  const s32 f = ++s->wiggleFrame;
  if (f % 2 == 1 && f <= 7) SetPosition(s->keySprites[S_BAR], s->wiggleBaseX + steps[f], sSpriteAnimations[S_BAR].y);
  if (f >= 7) {
    // The task ends itself and clears its pointer, which lets StartWiggle run again and keeps
    // FreeSprites from ending it a second time.
    SysTask_Done(task);
    s->wiggleTask = nullptr;
  }
}

void StartWiggle(NamingScreen *s) {
  // A wiggle already running goes on undisturbed. Starting over would take the shifted position as
  // the new base and leave the bar displaced.
  if (s->wiggleTask) return;
  s->wiggleFrame = 0;
  s->wiggleBaseX = SpriteX(s->keySprites[S_BAR]);
  s->wiggleTask = SysTask_Start(Wiggle, s, 5);
}

void UpdateTextCursors(NamingScreen *s) {
  // The mark at entryLength shows where the next character goes. When the entry is full no index
  // matches, and every mark gets the plain animation.
  for (u32 i = 0; i < s->maxLength; i++) SetAnim(s->textCursors[i], i == s->entryLength ? ANIM_TEXT_CURSOR_NEXT : ANIM_TEXT_CURSOR);
}

void UpdateButtonSprites(NamingScreen *s) {
  // The page buttons exclude each other: all three go back to their table animation, then the
  // pressed one takes the animation three lower. The first press found wins and ends the loop.
  for (u32 p = 0; p < 3; p++) {
    if (!s->buttonPresses[p]) continue;
    for (u32 i = 0; i < 3; i++) SetAnim(s->keySprites[i], (u32)sSpriteAnimations[i].anim);
    const u32 anim = (u32)sSpriteAnimations[p].anim;
    SetAnim(s->keySprites[p], anim >= 3 ? anim - 3 : anim);
    break;
  }
  for (u32 i : {5u, 6u})
    if (s->buttonPresses[i]) SetAnim(s->keySprites[i], (u32)sSpriteAnimations[i].anim + 1);
  // Presses last for one pass. Input code counts them up, this function shows them and clears them
  // all, including those of buttons 3 and 4, for which no animation changes here.
  std::memset(s->buttonPresses, 0, sizeof s->buttonPresses);
}

void Glow(NamingScreen *s) {
  s->glowAngle = (u16)(s->glowAngle + 20);
  // The angle moves in steps of 20 and goes from 360 to 0, so one round has 19 values.
  if (s->glowAngle > 360) s->glowAngle = 0;
  // The sine is fixed-point, hence the division. Green swings around 15: at 180 degrees it is 15,
  // at 80 degrees 15 + 9 = 24, and at 260 degrees 15 - 9 = 6.
  const u16 g = (u16)(15 + 10 * CalcSineDegrees(s->glowAngle) / FX32_ONE);
  // Red stays at 29, green is the varying part in bits 5 to 9, and blue is 0.
  const u16 colour = (u16)(29 | g << 5);
  // The offset is in bytes: colour 13 of the second sprite palette, at two bytes a colour.
  GX_LoadOBJPltt(&colour, 2 * (16 + 13), sizeof colour);
}

// ---------------------------------------------------------------- the cursor

// The cursor counts as hidden once the pen has chosen a key, also while
// that key's press still plays on it.
bool CursorShown(const NamingScreen *s) { return s->cursorByButton != 0; }

// Sets the flag that CursorShown reads together with the sprite's visibility. Input code tests the
// flag, not the sprite.
void ShowCursor(NamingScreen *s, BOOL shown) {
  s->cursorByButton = shown;
  Draw(s->keySprites[S_CURSOR], shown);
}

void PlaceCursor(NamingScreen *s, s32 dx) {
  Sprite *cursor = s->keySprites[S_CURSOR];
  if (s->cursorY > 0) {
    // The cell's pixel position, with 16 by 19 pixels to a cell: column 3, row 2 gives x = 74 and
    // y = 110.
    SetPosition(cursor, 16 * s->cursorX + 26, 19 * s->cursorY + 72);
    if (s->prevCursorY == 0) SetAnim(cursor, ANIM_CURSOR);
  } else {
    const u32 code = s->keys[0][s->cursorX];
    // Home row buttons are placed by button number rather than by column, so each cell of a wide
    // button gives the same position. A code outside the buttons' range falls back to button 0.
    const u32 b = code >= NAMING_KEY_PAGE_0 && code <= NAMING_KEY_OK ? code - NAMING_KEY_PAGE_0 : 0;
    SetPosition(cursor, sHomeRowCursorXCoords[b], 68);
    SetAnim(cursor, sHomeRowCursorAnimIDs[b]);
  }
  s->glowAngle = 180;
  if (cursor) Sprite_SetAnimFrame(cursor, 0);
  s->prevCursorX = s->cursorX, s->prevCursorY = s->cursorY;
  // Callers that only redraw pass 0, which keeps the last sideways direction for MoveCursor.
  if (dx != 0) s->lastDx = dx;
}

// Wide buttons span several cells and empty cells are skipped; a page
// without a reachable key leaves the cursor where it was once every cell
// has been looked at.
void MoveCursor(NamingScreen *s, u32 direction) {
  // Looks at cells one after the other, adding the direction's step each time and wrapping at the
  // edges, and takes the first cell that can hold the cursor. The cursor's own fields change only
  // when one is found.
  const s32 dx = sDpadMovementCoordDeltas[direction][0], dy = sDpadMovementCoordDeltas[direction][1];
  const u16 current = s->keys[s->cursorY][s->cursorX];
  s32 x = Wrap(s->cursorX + dx, NAMING_SCREEN_COLUMNS), y = s->cursorY;
  bool sameRow = false;
  // The bound ends the search when no cell qualifies, for example when the sideways step is 0 and
  // the same cell comes up again and again.
  for (u32 looked = 0; looked < CELLS; looked++) {
    if (!sameRow) y = Wrap(y + dy, NAMING_SCREEN_ROWS);
    sameRow = false;
    const u16 code = s->keys[y][x];
    // A button spanning several cells repeats its code in each, so cells with the code the cursor
    // stands on are passed over. Codes up to 0xE001 are exempt, which lets the cursor step between
    // two cells holding the same character.
    if (code != NAMING_KEY_EMPTY && !(code > 0xE001 && code == current)) {
      s->cursorX = x, s->cursorY = y;
      PlaceCursor(s, dx);
      return;
    }
    // Going up or down from the home row onto an empty cell, the search moves sideways in that
    // row, in the direction last used, instead of going on to the next row.
    if (s->cursorY == 0 && code == NAMING_KEY_EMPTY && dx == 0) {
      x = Wrap(x + s->lastDx, NAMING_SCREEN_COLUMNS);
      sameRow = true;
    } else {
      x = Wrap(x + dx, NAMING_SCREEN_COLUMNS);
    }
  }
}

void PlaceCursorSprite(NamingScreen *s) {
  Sprite *cursor = s->keySprites[S_CURSOR];
  // While the press animation of a typed key still plays, the cursor keeps its place, its
  // animation and its translucent mode.
  if (s->cursorPressed && cursor && Sprite_IsAnimated(cursor)) return;
  // A full entry sends the cursor to the cell that START also jumps to.
  if (s->entryLength == s->maxLength) s->cursorX = 12, s->cursorY = 0;
  SetAnim(cursor, ANIM_CURSOR);
  if (s->cursorByButton) {
    Draw(cursor, TRUE);
    PlaceCursor(s, 0);
  } else {
    Draw(cursor, FALSE);
  }
  s->cursorPressed = 0;
  // Takes back the translucent mode that ProcessCharacterInput sets for the press animation.
  if (cursor) Sprite_SetExplicitOAMMode(cursor, GX_OAM_MODE_NORMAL);
}

// ---------------------------------------------------------------- drawing

void LoadPage(NamingScreen *s) {
  // Fills the live grid that cursor movement, input and drawing all read. A page number past the
  // last falls back to page 0. For page 2, row 4 the source is entry 2 * 5 + 3 = 13,
  // sCharCodesOthers3.
  const u32 page = s->page < NAMING_SCREEN_PAGES ? s->page : 0;
  std::memcpy(s->keys[0], sHomeRowLayouts[page], sizeof s->keys[0]);
  for (u32 r = 1; r < NAMING_SCREEN_ROWS; r++) std::memcpy(s->keys[r], sCharCodes[page * 5 + r - 1], sizeof s->keys[r]);
}

// One character centred in its cell of `pitch` pixels.
void PrintChar(NamingScreen *s, Window *w, u16 code, u32 x, u32 y, u32 pitch, u32 colour) {
  // Uses the shared scratch string, so whatever it held is lost.
  String_Clear(s->scratch);
  String_AppendChar(s->scratch, code);
  const u32 width = Font_CalcStringWidth(0, s->scratch, 0);
  // A character 7 pixels wide in a 16 pixel cell starts 4 pixels in; one wider than the cell
  // starts at its left edge, which keeps the unsigned subtraction from wrapping. Nothing is
  // transferred here: the caller schedules one copy after its last character.
  Text_AddPrinterWithParamsAndColor(w, 0, s->scratch, x + (width < pitch ? (pitch - width) / 2 : 0), y,
                                    TEXT_SPEED_NO_TRANSFER, colour, nullptr);
}

// Draws the page now held in s->keys, so LoadPage must come first. The keys take 13 * 16 = 208 by
// 5 * 19 = 95 pixels, which fits the window of 26 by 12 tiles.
void DrawKeys(NamingScreen *s, Window *w, u8 field) {
  const u32 page = s->page < NAMING_SCREEN_PAGES ? s->page : 0;
  Window_FillTilemap(w, field);
  // Paints every other cell in the second colour. Even rows start at column 1 and odd rows at
  // column 0, which makes a checkerboard.
  for (u32 r = 0; r < 5; r++)
    for (u32 c = r % 2 ? 0 : 1; c < NAMING_SCREEN_COLUMNS; c += 2)
      Window_FillRectWithColor(w, sCharsAltBgColor[page], (u16)(16 * c), (u16)(19 * r), 16, 19);
  for (u32 r = 0; r < 5; r++) {
    const u32 y = 19 * r + 4;
    for (u32 c = 0; c < NAMING_SCREEN_COLUMNS; c++) {
      const u16 code = s->keys[r + 1][c];
      // These codes follow one another and have pictures instead of font characters, so the
      // distance from the first one is the index of the picture.
      if (code >= NAMING_KEY_VOICED && code <= NAMING_KEY_BLANK)
        Window_BlitBitmapRect(w, s->glyphs[code - NAMING_KEY_VOICED], 0, 0, 16, 16, (u16)(16 * c), (u16)(y + 2), 12,
                              12);
      else if (code != NAMING_KEY_EMPTY)
        PrintChar(s, w, code, 16 * c, y, 16, COLOUR_KEY);
    }
  }
  Window_ScheduleCopyToVRAM(w);
}

void DrawEntry(NamingScreen *s) {
  Window *w = &s->windows[W_ENTRY];
  // The whole entry is redrawn on each change, so a deleted character disappears with the fill.
  // Character i starts at 12 * i, the same spacing as the text cursor sprites, and a blank leaves
  // its cell empty.
  Window_FillTilemap(w, 1);
  for (u32 i = 0; i < s->entryLength; i++)
    if (s->entry[i] != NAMING_CHAR_BLANK) PrintChar(s, w, s->entry[i], 12 * i, 0, 12, COLOUR_ENTRY);
  Window_ScheduleCopyToVRAM(w);
}

void PrintMessage(NamingScreen *s, const String *text, u32 speed) {
  Window *w = &s->windows[W_PROMPT];
  Window_FillTilemap(w, 15);
  Window_DrawMessageBoxWithScrollCursor(w, FALSE, FRAME_TILE, FRAME_PALETTE);
  // The printer's number is kept because RunKeyboard waits on it before the battle message may
  // close the screen.
  s->printerId = Text_AddPrinterWithParams(w, 1, text, 0, 0, speed, nullptr);
  Window_ScheduleCopyToVRAM(w);
}

// ---------------------------------------------------------------- input

void ApplyConversion(NamingScreen *s, u32 firstRow, u32 column, const u16 (*pairs)[2], u32 pairCount) {
  // Turns the last character into its marked form or back. For a row A, B, C and column 1, A
  // becomes B in the first pass and B becomes A in the second. A character found in neither place
  // is looked up in the extra pairs.
  if (s->entryLength == 0) return;
  u16 &last = s->entry[s->entryLength - 1];
  if (last == NAMING_CHAR_BLANK) return;
  const u16 before = last;
  for (u32 r = firstRow; r <= LAST_ROW; r++)
    if (last == sJPCharConversionTable[r][0]) {
      last = sJPCharConversionTable[r][column];
      // Leaving at the first match matters, because the new character could otherwise match a
      // later row and be changed twice.
      break;
    }
  // The next pass runs only if the character is still the old one; without this test the second
  // pass would turn a fresh variant straight back.
  if (last == before) {
    for (u32 r = firstRow; r <= LAST_ROW; r++)
      if (last == sJPCharConversionTable[r][column]) {
        last = sJPCharConversionTable[r][0];
        break;
      }
  }
  if (last == before)
    for (u32 i = 0; i < pairCount; i++)
      if (pairs[i][0] == last) {
        last = pairs[i][1];
        break;
      }
  // A character without such a form leaves the entry as it was, with no redraw and no sound.
  if (last == before) return;
  DrawEntry(s);
  Sound_PlayEffect(SE_TYPE);
}

// Replaces the last character with the next one in its table row and tells the caller whether
// anything changed. A row A, B, C goes round in that order; with C blank, B goes back to A.
bool Cycle(NamingScreen *s) {
  if (s->entryLength == 0) return false;
  u16 &last = s->entry[s->entryLength - 1];
  if (last == NAMING_CHAR_BLANK) return false;
  for (u32 r = 0; r <= LAST_ROW; r++)
    for (u32 c = 0; c < 3; c++) {
      if (sJPCharConversionTable[r][c] != last) continue;
      for (u32 step = 1; step < 3; step++) {
        const u16 next = sJPCharConversionTable[r][(c + step) % 3];
        if (next != NAMING_CHAR_BLANK) {
          // A row that repeats the same character has nothing new to offer, so this counts as no
          // change.
          if (next == last) return false;
          last = next;
          return true;
        }
      }
      return false;
    }
  return false;
}

void StartPageChange(NamingScreen *s, u32 page, BOOL showCursor) {
  // Hands control to ChangePage, which draws the page and slides it in. The grid is loaded at once
  // because DrawKeys reads it in the first step of the slide.
  s->keyboardState = 0;
  s->page = page;
  LoadPage(s);
  s->buttonPresses[page < NAMING_SCREEN_BUTTONS ? page : 0] += 1;
  Sound_PlayEffect(SE_PAGE);
  ShowCursor(s, showCursor);
}

void ProcessCharacterInput(NamingScreen *s, u16 code, BOOL showCursor, int *state) {
  // Keys without a character of their own type a blank, which takes up a place in the entry but
  // isn't drawn.
  if (code == NAMING_KEY_BLANK || code == NAMING_KEY_EMPTY) code = NAMING_CHAR_BLANK;
  // Kind 4 stays on its digits' page: the page keys turn into blanks, and blanks are ignored on
  // that page further down.
  if (s->kind == 4 && code >= NAMING_KEY_PAGE_0 && code <= NAMING_KEY_PAGE_3) code = NAMING_CHAR_BLANK;
  // With the cursor hidden, a button only brings it back and its key does nothing yet. A new touch
  // goes through, since the pen has named its key directly.
  if (!CursorShown(s) && !gSystem.touchPressed) {
    ShowCursor(s, TRUE);
    return;
  }
  switch (code) {
  // The two marks use different parts of the table: this one starts at row 42 with the first
  // variant, the next at row 72 with the second.
  case NAMING_KEY_VOICED: ApplyConversion(s, 42, 1, sDakutenTable, NAMING_SCREEN_VOICED_PAIRS); return;
  case NAMING_KEY_SEMI_VOICED: ApplyConversion(s, 72, 2, sHandakutenTable, NAMING_SCREEN_SEMI_VOICED_PAIRS); return;
  case NAMING_KEY_CYCLE:
    if (Cycle(s)) {
      DrawEntry(s);
      s->buttonPresses[4] += 1;
      Sound_PlayEffect(SE_TYPE);
    }
    return;
  case NAMING_KEY_DELETE:
    if (s->entryLength == 0) return;
    s->entryLength--;
    // The end mark goes where the deleted character stood, so a later read of the entry stops
    // there.
    s->entry[s->entryLength] = NAMING_CHAR_END;
    DrawEntry(s);
    UpdateTextCursors(s);
    s->buttonPresses[5] += 1;
    Sound_PlayEffect(SE_MOVE);
    ShowCursor(s, showCursor);
    return;
  case NAMING_KEY_OK:
    // Ends the pulse and clears the pointer, so that Exit doesn't end the same task again.
    if (s->pulseTask) sub_02015760(s->pulseTask);
    s->pulseTask = nullptr;
    ShowCursor(s, showCursor);
    // In battle the message comes first. The sound, the button press and the fade then follow from
    // RunKeyboard once the text has been printed.
    if (s->battleMessagePending) {
      s->keyboardState = KB_BATTLE_MESSAGE;
      return;
    }
    Sound_PlayEffect(SE_OK);
    s->buttonPresses[6] += 1;
    StartScreenFade(SCREEN_FADE_MODE_SUB_THEN_MAIN, 0, 0, COLOR_BLACK, 16, 1, HEAP);
    *state = MAIN_FADE_OUT;
    return;
  default: break;
  }
  if (code >= NAMING_KEY_PAGE_0 && code <= NAMING_KEY_PAGE_3) {
    // The key of the page already shown does nothing, so the slide isn't played for the same page.
    if ((u32)(code - NAMING_KEY_PAGE_0) != s->page) StartPageChange(s, code - NAMING_KEY_PAGE_0, showCursor);
    return;
  }
  // A full entry takes no further characters, which keeps the write below within maxLength.
  if ((s->page == 4 && code == NAMING_CHAR_BLANK) || s->entryLength >= s->maxLength) return;
  s->entry[s->entryLength] = code;
  s->entryLength++;
  DrawEntry(s);
  UpdateTextCursors(s);
  Sound_PlayEffect(SE_TYPE);
  Sprite *cursor = s->keySprites[S_CURSOR];
  // The cursor is drawn even for a key the pen chose, so that the press can be seen.
  // PlaceCursorSprite hides it again once the animation has stopped.
  Draw(cursor, TRUE);
  if (cursor) {
    Sprite_SetExplicitOAMMode(cursor, GX_OAM_MODE_XLU);
    // A sprite in translucent mode blends with the planes named here even though the first plane
    // mask is 0. Weights of 8 out of 16 give half sprite and half background.
    G2_SetBlendAlpha(0, PLANE_BG0 | PLANE_BG1 | PLANE_BG2, 8, 8);
    Sprite_SetAnim(cursor, ANIM_PRESSED);
  }
  s->cursorPressed = 1;
}

// The first key under a new touch: its cell.
bool TouchedKey(NamingScreen *s) {
  if (!gSystem.touchPressed) return false;
  const u32 tx = gSystem.touchX, ty = gSystem.touchY;
  // Kind 4 has no page buttons to touch, so its search starts at the fifth rectangle.
  for (u32 n = s->kind == 4 ? 4 : 0; n < NAMING_SCREEN_TOUCH_KEYS; n++) {
    const Hitbox &h = sTouchHitboxes.keys[n];
    const u32 size = h.packed & 3;
    if (size > 2) continue;
    if (tx >= h.x && tx <= (u32)h.x + kHitWidth[size] && ty >= h.y && ty <= (u32)h.y + kHitHeight[size]) {
      // The touch moves the cursor's cell right away, and ReadInput then reads the key from that
      // cell as it would for a button. When nothing is hit the cell stays as it was.
      s->cursorX = (h.packed >> 2) & 0x1F;
      s->cursorY = (h.packed >> 8) & 0x1F;
      return true;
    }
  }
  return false;
}

void ReadInput(NamingScreen *s, int *state) {
  // Must be read before the calls below show the cursor, or a direction on a hidden cursor would
  // also move it.
  const bool wasShown = CursorShown(s);
  u32 direction = 0;
  const u32 repeat = gSystem.repeatKeys;
  const u32 keys[4] = {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT};
  // With several directions held, the last one in the list wins, so right goes before left, down
  // and up.
  for (u32 d = 0; d < 4; d++)
    if (repeat & keys[d]) {
      direction = d + 1;
      Sound_PlayEffect(SE_MOVE);
      ShowCursor(s, TRUE);
    }
  if (gSystem.pressedKeys & PAD_BUTTON_START) {
    Sound_PlayEffect(SE_MOVE);
    ShowCursor(s, TRUE);
    // START moves the cursor but presses nothing; the player still has to confirm.
    s->cursorX = 12, s->cursorY = 0;
  }
  s->touchedKey = TouchedKey(s);
  // A direction on a hidden cursor only brings it back where it was.
  if (direction && !wasShown)
    PlaceCursor(s, 0);
  else if (direction)
    MoveCursor(s, direction);
  else if (s->touchedKey)
    PlaceCursor(s, 0);

  const u32 pressed = gSystem.pressedKeys;
  // One action per frame, in this order: SELECT, A, the pen, B, then R.
  if (pressed & PAD_BUTTON_SELECT) {
    if (!CursorShown(s)) {
      ShowCursor(s, TRUE);
    } else if (s->kind != 4) {
      // SELECT goes through pages 0, 1, 2 and back to 0. Page 3 is reached through its own key,
      // and SELECT leads from it to page 0.
      StartPageChange(s, s->page >= 2 ? 0 : s->page + 1, TRUE);
    } else {
      Sound_PlayEffect(SE_PAGE);
    }
  } else if (pressed & PAD_BUTTON_A) {
    ProcessCharacterInput(s, s->keys[s->cursorY][s->cursorX], TRUE, state);
    s->cursorByButton = 1;
  } else if (s->touchedKey) {
    ProcessCharacterInput(s, s->keys[s->cursorY][s->cursorX], FALSE, state);
    // Marks the cursor as hidden again even though a typed key has just drawn it for its press.
    s->cursorByButton = 0;
  } else if (pressed & PAD_BUTTON_B) {
    ProcessCharacterInput(s, NAMING_KEY_DELETE, TRUE, state);
  } else if (pressed & PAD_BUTTON_R) {
    ProcessCharacterInput(s, NAMING_KEY_CYCLE, TRUE, state);
  }
}

// ---------------------------------------------------------------- the battle message

void SetSpeciesName(NamingScreen *s, u32 slot) {
  // The template takes the name from a creature, so one is made for the moment and freed once the
  // slot is filled.
  Voskel *creature = Voskel_New(HEAP);
  Voskel_InitWith(creature, s->species, 1, 0, FALSE, 0, OTID_SET, 0);
  StringTemplate_SetSpeciesName(s->strTemplate, slot, Voskel_GetBoxVoskel(creature));
  Heap_Free(creature);
}

void PrepareBattleMessage(NamingScreen *s, NamingScreenArgs *args) {
  // Slot 1 gets the current box and slot 2 the first box with room. Without boxes both slots and
  // the message number stay as they are.
  if (const PCBoxes *boxes = (const PCBoxes *)args->pcBoxes) {
    const u32 current = PCBoxes_GetCurrentBoxID(boxes);
    const u32 room = PCBoxes_FirstEmptyBox((PCBoxes *)boxes);
    StringTemplate_SetPCBoxName(s->strTemplate, 1, boxes, current);
    if (room == current) {
      StringTemplate_SetPCBoxName(s->strTemplate, 2, boxes, current);
    } else {
      StringTemplate_SetPCBoxName(s->strTemplate, 2, boxes, room);
      // If another box takes the creature, the message two further on is used, so number 1 would
      // become 3. The argument itself is changed, so this must run only once; RunKeyboard leaves
      // the state right after the call.
      args->battleMessage += 2;
    }
  }
  // The entry is filled with blanks at the start and typing doesn't add an end mark, so one is set
  // before the text is read as a whole.
  s->entry[s->entryLength] = NAMING_CHAR_END;
  // A name left empty or made of spaces is replaced by the species name in the message.
  if (s->entryLength == 0 || OnlySpaces(s->entry)) {
    SetSpeciesName(s, 0);
  } else {
    String_CopyChars(s->scratch, s->entry);
    StringTemplate_SetString(s->strTemplate, 0, s->scratch);
  }
  String *src = MessageLoader_GetNewString(s->battleMessages, args->battleMessage);
  if (src) {
    StringTemplate_Format(s->strTemplate, s->battleText, src);
    String_Free(src);
  } else {
    String_Clear(s->battleText);
  }
}

void RunKeyboard(NamingScreen *s, NamingScreenArgs *args, int *state) {
  switch (s->keyboardState) {
  case KB_INPUT:
    ReadInput(s, state);
    PlaceCursorSprite(s);
    break;
  case KB_BATTLE_MESSAGE:
    PrepareBattleMessage(s, args);
    PrintMessage(s, s->battleText, 1);
    s->keyboardState = KB_BATTLE_PRINTING;
    break;
  case KB_BATTLE_PRINTING:
    // Stays in this state until the printer has finished, so the screen can't close over a
    // half-printed message.
    if (Text_IsPrinterActive(s->printerId)) break;
    Sound_PlayEffect(SE_OK);
    s->buttonPresses[6] += 1;
    s->frameCount = 0;
    s->keyboardState = KB_BATTLE_WAIT;
    break;
  case KB_BATTLE_WAIT:
    // Holds the finished message for 31 frames. The test for equality starts the fade a single
    // time.
    if (++s->frameCount == 31) {
      StartScreenFade(SCREEN_FADE_MODE_SUB_THEN_MAIN, 0, 0, COLOR_BLACK, 16, 1, HEAP);
      *state = MAIN_FADE_OUT;
    }
    break;
  default: break;
  }
}

void ApplyLayerOffsets(NamingScreen *s, u32 layer) {
  Bg_ScheduleScroll(s->bgConfig, (u8)layer, BG_OP_SET_X, s->layerPos[layer][0]);
  Bg_ScheduleScroll(s->bgConfig, (u8)layer, BG_OP_SET_Y, s->layerPos[layer][1]);
}

// Stops exactly at the end position: from -190 a step would reach -200, which is held at -196.
// ChangePage relies on meeting that value.
void StepDown(s32 &y) { y = y - 10 < LAYER_GONE_Y ? LAYER_GONE_Y : y - 10; }

void ChangePage(NamingScreen *s) {
  // Layer a is the one coming in and b the one on screen. Both are 0 or 1, and the same number
  // serves as background layer, as index into layerPos and as window, since the key windows come
  // first.
  const u32 a = s->backLayer, b = 1 - a;
  switch (s->keyboardState) {
  case 0: {
    VARC *archive = VARC_ctor(NAMING_SCREEN_ARCHIVE, HEAP);
    // The picture for page p is member p + 6 of the archive. The page is drawn completely on the
    // back layer before it starts to move.
    Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, s->page + 6, s->bgConfig, a, 0, 0, FALSE, HEAP);
    VARC_dtor(archive);
    s->layerPos[a][0] = LAYER_IN_X, s->layerPos[a][1] = LAYER_Y;
    s->layerPos[b][0] = LAYER_SHOWN_X, s->layerPos[b][1] = LAYER_Y;
    DrawKeys(s, &s->windows[W_KEYS_0 + a], sCharsBgColor[s->page < NAMING_SCREEN_PAGES ? s->page : 0]);
    s->keyboardState = 1;
    break;
  }
  case 1:
    ApplyLayerOffsets(s, a);
    s->keyboardState = 2;
    break;
  case 2:
    // From 238 the tenth step reaches -2, which is below -1, so x is set to -11 and the bar
    // wiggles. Meanwhile the old page has gone from y = -80 to -180.
    s->layerPos[a][0] -= 24;
    StepDown(s->layerPos[b][1]);
    if (s->layerPos[a][0] < -1) {
      s->layerPos[a][0] = LAYER_SHOWN_X;
      StartWiggle(s);
      s->keyboardState = 3;
    }
    ApplyLayerOffsets(s, a), ApplyLayerOffsets(s, b);
    break;
  case 3:
    StepDown(s->layerPos[b][1]);
    ApplyLayerOffsets(s, b);
    // Two more steps take the old page to -196, and only then does the keyboard read input again.
    if (s->layerPos[a][0] == LAYER_SHOWN_X && s->layerPos[b][1] == LAYER_GONE_Y) {
      s->keyboardState = KB_INPUT;
      // The layers swap roles: the one that left will carry the next page.
      s->backLayer = b;
      // A lower priority number lies in front, so the next page slides in over the one now shown.
      Bg_SetPriority((u8)b, 1);
      Bg_SetPriority((u8)a, 2);
      Sound_PlayEffect(SE_PAGE_IN);
    }
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- start

void SetUpLayers(NamingScreen *s) {
  const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_B,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  SetAllGraphicsModes(&sNamingScreenGraphicsModes);
  const u8 layers[4] = {LAYER_KEYS_0, LAYER_KEYS_1, LAYER_ENTRY, LAYER_PROMPT};
  for (u32 i = 0; i < 4; i++) {
    Bg_InitFromTemplate(s->bgConfig, layers[i], &sNamingScreenLayers[i], BG_KIND_TEXT);
    Bg_ClearTilemap(s->bgConfig, layers[i]);
  }
  // All layers stay off while the graphics load; Init turns on those it needs at its end.
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  Bg_ClearTilesRange(LAYER_KEYS_0, 32, 0, HEAP);
  Bg_ClearTilesRange(LAYER_PROMPT, 32, 0, HEAP);
  GX_SetVisibleWnd(1);
  // Within the top 64 lines only the entry's layer and the sprites are visible, so sliding key
  // pages don't show behind the name.
  G2_SetWnd0Position(0, 0, 255, 64);
  G2_SetWnd0InsidePlane(PLANE_BG2 | PLANE_OBJ, TRUE);
  G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
  G2S_BlendNone();
}

void LoadGraphics(NamingScreen *s, VARC *archive) {
  BgConfig *bg = s->bgConfig;
  Graphics_LoadPaletteFromOpenVARC(archive, 0, PAL_LOAD_MAIN_BG, 0, 96, HEAP);
  Graphics_LoadPalette(SUB_PALETTE_ARCHIVE, SUB_PALETTE_MEMBER, PAL_LOAD_SUB_BG, 0, 32, HEAP);
  const u16 black = 0;
  // Colour 0 of the background palette is the backdrop, so the other screen is black wherever
  // nothing is drawn.
  GXS_LoadBGPltt(&black, 0, sizeof black);
  for (u32 layer : {LAYER_ENTRY, LAYER_KEYS_1})
    Graphics_LoadTilesToBgLayerFromOpenVARC(archive, 2, bg, layer, 0, 0, FALSE, HEAP);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 4, bg, LAYER_ENTRY, 0, 0, FALSE, HEAP);
  // Layer 1 starts with page 0 and layer 0 with the next page's picture. This fits backLayer = 0,
  // which makes layer 1 the one on view.
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 6, bg, LAYER_KEYS_1, 0, 0, FALSE, HEAP);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 7, bg, LAYER_KEYS_0, 0, 0, FALSE, HEAP);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_MAIN_BG, INDICATOR_PALETTE * 32, HEAP);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_SUB_BG, INDICATOR_PALETTE * 32, HEAP);
  LoadMessageBoxGraphics(bg, LAYER_PROMPT, FRAME_TILE, FRAME_PALETTE, (u8)(s->options ? Options_Frame(s->options) : 0),
                         HEAP);
  // The marks' and the blank's pictures, each in a 16 x 16 block.
  G2dCharacterData *chars = nullptr;
  void *file = Graphics_GetCharDataFromOpenVARC(archive, 16, FALSE, &chars, HEAP);
  // The pixels are copied before the file is freed, and no more than the smaller of the two sizes;
  // a short file leaves the remaining pictures zero.
  if (chars && chars->pRawData)
    std::memcpy(s->glyphs, chars->pRawData, chars->szByte < sizeof s->glyphs ? chars->szByte : sizeof s->glyphs);
  if (file) Heap_Free(file);
}

void InitCursorsAndChars(NamingScreen *s, NamingScreenArgs *args) {
  s->keyboardState = KB_INPUT;
  s->layerPos[0][0] = LAYER_IN_X, s->layerPos[0][1] = LAYER_Y;
  s->layerPos[1][0] = LAYER_SHOWN_X, s->layerPos[1][1] = LAYER_Y;
  s->backLayer = 0;
  s->prevCursorX = s->prevCursorY = -1;
  String_ToChars(args->text, s->initialName, 32);
  // Makes sure the given name ends inside the buffer, since SameText later reads it up to the end
  // mark.
  s->initialName[31] = NAMING_CHAR_END;
  for (u16 &c : s->entry) c = NAMING_CHAR_BLANK;
  // Needs maxLength + 1 places in the entry, which is why Init limits maxLength first.
  s->entry[s->maxLength] = NAMING_CHAR_END;
  // Slot 0 must hold the species name before the prompt is formatted just below.
  if (s->kind == 1) SetSpeciesName(s, 0);
  s->battleMessagePending = args->battleMessage != 0;
  if (s->kind < NAMING_SCREEN_KINDS) {
    String *src = MessageLoader_GetNewString(s->prompts, sPromptTextIndices[s->kind]);
    if (src) {
      StringTemplate_Format(s->strTemplate, s->prompt, src);
      String_Free(src);
    }
  }
  MessageLoader_GetString(s->prompts, MSG_SUFFIX, s->suffix);
  // A text longer than the room keeps only what fits.
  const u32 length = Length(s->initialName, 32);
  // The given name itself is copied into the entry by AddWindows; until then just its length
  // counts, which InitSprites uses for the text cursors.
  s->entryLength = (u16)(length < s->maxLength ? length : s->maxLength);
  s->cursorX = 0, s->cursorY = 1;
  std::memset(s->buttonPresses, 0, sizeof s->buttonPresses);
  s->buttonPresses[s->kind == 4 ? 3 : 0] = 1;
}

void InitSprites(NamingScreen *s, VARC *archive) {
  const CharTransferTemplate chars = {20, 0x4000, 0x4000, HEAP};
  CharTransfer_Init(&chars);
  PlttTransfer_Init(20, HEAP);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, HEAP);
  s->spriteList = SpriteList_InitRendering(44, &s->renderer, HEAP);
  // One collection each for tiles, palette, cells and animations, with room for a single resource.
  // AddSprite needs all four.
  for (u32 type = 0; type < 4; type++) s->collections[type] = SpriteResourceCollection_New(1, type, HEAP);
  s->resources[0] = SpriteResourceCollection_AddTilesFrom(s->collections[0], archive, 10, FALSE, 0,
                                                          G2D_VRAM_TYPE_2DMAIN, HEAP);
  s->resources[1] = SpriteResourceCollection_AddPaletteFrom(s->collections[1], archive, 1, FALSE, 0,
                                                            G2D_VRAM_TYPE_2DMAIN, 9, HEAP);
  s->resources[2] = SpriteResourceCollection_AddFrom(s->collections[2], archive, 12, FALSE, 0, SPRITE_RESOURCE_CELL,
                                                     HEAP);
  s->resources[3] = SpriteResourceCollection_AddFrom(s->collections[3], archive, 14, FALSE, 0, SPRITE_RESOURCE_ANIM,
                                                     HEAP);
  if (s->resources[0]) SpriteTransfer_RequestChar(s->resources[0]);
  if (s->resources[1]) SpriteTransfer_RequestPlttWholeRange(s->resources[1]);
  // The creature's picture is only kept in the screen's data here; the second call of Init loads
  // it into video memory.
  if (s->kind == 1) {
    G2dCharacterData *icon = nullptr;
    void *file = Graphics_GetCharData(ICON_ARCHIVE, VoskIconSpriteIndex(s->species, FALSE, s->form), FALSE, &icon, HEAP);
    if (icon && icon->pRawData)
      std::memcpy(s->iconChars, icon->pRawData, icon->szByte < sizeof s->iconChars ? icon->szByte : sizeof s->iconChars);
    if (file) Heap_Free(file);
    G2dPaletteData *palettes = nullptr;
    file = Graphics_GetPlttData(ICON_ARCHIVE, VoskIconPalettesFileIndex(), &palettes, HEAP);
    const u32 row = VoskIconPaletteIndex(s->species, s->form, FALSE);
    // Each palette row is 16 colours or 32 bytes, so row 2 needs a file of at least 96 bytes. A
    // shorter one leaves the copy zero.
    if (palettes && palettes->pRawData && palettes->szByte >= 32 * (row + 1))
      std::memcpy(s->iconPalette, (const u8 *)palettes->pRawData + 32 * row, sizeof s->iconPalette);
    if (file) Heap_Free(file);
  }
  for (u32 i = 0; i < NAMING_SCREEN_KEY_SPRITES; i++) {
    const NamingScreenSpriteEntry &e = sSpriteAnimations[i];
    s->keySprites[i] = AddSprite(s, e.x, e.y, (u32)e.anim, (u32)e.priority);
  }
  Draw(s->keySprites[4], FALSE);
  Draw(s->keySprites[S_CURSOR], FALSE);
  for (u32 i = 0; i < NAMING_SCREEN_BUTTONS; i++) {
    s->follow[i] = {s, i};
    // Each task gets its own small record holding the screen and its index, because a task takes a
    // single pointer.
    s->followTasks[i] = SysTask_Start(FollowBar, &s->follow[i], 5);
  }
  for (u32 i = 0; i < s->maxLength; i++)
    s->textCursors[i] = AddSprite(s, 80 + 12 * (s32)i, 39, i == s->entryLength ? (u32)ANIM_TEXT_CURSOR_NEXT : (u32)ANIM_TEXT_CURSOR, 0);
  s->icon = AddSprite(s, 24, 8, IconAnim(s->kind, s->species), 0);
  // Gender values other than 0 and 1 get no sign. It stands to the right of the last place: for
  // ten characters at 80 + 130 = 210.
  if (s->kind == 1 && s->gender < 2)
    s->genderSign = AddSprite(s, 80 + 13 * (s32)s->maxLength, 27, s->gender == 0 ? ANIM_MALE : ANIM_FEMALE, 0);
  GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
}

void AddWindows(NamingScreen *s) {
  BgConfig *bg = s->bgConfig;
  Window_Add(bg, &s->windows[W_KEYS_0], LAYER_KEYS_0, 2, 1, 26, 12, 1, 256);
  // Each key window takes 26 * 12 = 312 tiles, so the second starts at 256 + 312 = 568, right
  // behind the first.
  Window_Add(bg, &s->windows[W_KEYS_1], LAYER_KEYS_1, 2, 1, 26, 12, 1, 568);
  if (s->kind == 4) {
    s->page = 4;
    VARC *archive = VARC_ctor(NAMING_SCREEN_ARCHIVE, HEAP);
    Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, 9, bg, LAYER_KEYS_1, 0, 0, FALSE, HEAP);
    VARC_dtor(archive);
  }
  LoadPage(s);
  DrawKeys(s, &s->windows[W_KEYS_1], s->kind == 4 ? 10 : 4);
  // Twelve pixels a character, in tiles of eight, plus one spare tile: ten characters give 120 / 8
  // + 1 = 16 tiles.
  const u8 width = (u8)(s->maxLength * 12 / 8 + 1);
  Window_Add(bg, &s->windows[W_ENTRY], LAYER_ENTRY, 10, 3, width, 2, 0, 924);
  Window_FillTilemap(&s->windows[W_ENTRY], 1);
  Window *suffix = &s->windows[W_SUFFIX];
  Window_Add(bg, suffix, LAYER_ENTRY, (u8)(10 + width), 3, 7, 2, 0, 960);
  Window_FillTilemap(suffix, 1);
  if (s->kind == 5) {
    const u32 w = Font_CalcStringWidth(0, s->suffix, 0);
    Text_AddPrinterWithParamsAndColor(suffix, 0, s->suffix, w <= 130 ? 16 : 0, 0, TEXT_SPEED_NO_TRANSFER, COLOUR_SUFFIX,
                                      nullptr);
  }
  Window_ScheduleCopyToVRAM(suffix);
  Window_Add(bg, &s->windows[W_PROMPT], LAYER_PROMPT, 2, 19, 27, 4, 12, 132);
  PrintMessage(s, s->prompt, TEXT_SPEED_INSTANT);
  if (s->entryLength > 0) {
    // entryLength was limited to maxLength, so the copy doesn't reach the end mark set at that
    // place.
    std::memcpy(s->entry, s->initialName, s->entryLength * sizeof(u16));
    DrawEntry(s);
  }
  Window_ScheduleCopyToVRAM(&s->windows[W_ENTRY]);
}

void FreeSprites(NamingScreen *s) {
  // The order counts: the tasks touch the sprites and so end first, then the transfers are
  // released while their resources still exist, and after that the collections and the sprite list
  // go.
  for (SysTask *&t : s->followTasks)
    if (t) SysTask_Done(t), t = nullptr;
  if (s->wiggleTask) SysTask_Done(s->wiggleTask), s->wiggleTask = nullptr;
  if (s->resources[0]) SpriteTransfer_ResetCharTransfer(s->resources[0]);
  if (s->resources[1]) SpriteTransfer_ResetPlttTransfer(s->resources[1]);
  for (SpriteResourceCollection *&c : s->collections)
    if (c) SpriteResourceCollection_Delete(c), c = nullptr;
  if (s->spriteList) SpriteList_Delete(s->spriteList);
  s->spriteList = nullptr;
  RenderOam_Free();
  CharTransfer_Free();
  PlttTransfer_Free();
}

// The name the player left: the typed one, or the kind's default.
void TakeName(NamingScreen *s, NamingScreenArgs *args) {
  s->entry[s->entryLength] = NAMING_CHAR_END;
  // A name equal to the one given at the start counts as not typed, just like an empty one or one
  // of spaces, and falls through to the kind's default.
  if (s->entryLength > 0 && !SameText(s->entry, s->initialName) && !OnlySpaces(s->entry)) {
    std::memcpy(s->initialName, s->entry, (s->entryLength + 1u) * sizeof(u16));
    std::memcpy(args->rawName, s->entry, (s->entryLength + 1u) * sizeof(u16));
    String_CopyChars(args->text, s->entry);
    return;
  }
  // The number is drawn before the kind is checked, so the generator also advances for kinds that
  // have no default names.
  const u32 r = LCRNG_Next();
  u32 message;
  // Kind 0 has two groups of 18 names, chosen by the species field. With r = 40 the message is 4
  // for species 0 and 18 + 4 = 22 otherwise. Kind 3 takes 88 or 89.
  if (s->kind == 0) message = (s->species == 0 ? 0u : (u32)DEFAULT_NAMES) + r % DEFAULT_NAMES;
  else if (s->kind == 3) message = RIVAL_NAMES_FIRST + r % 2;
  else {
    // The other kinds have no default: the caller's text stays as it is and the result tells that
    // no new name was given.
    args->result = 1;
    return;
  }
  MessageLoader_GetString(s->names, message, args->text);
  // At most ten characters of a default name go into rawName, followed by the end mark.
  const u32 n = String_Length(args->text) < 10 ? String_Length(args->text) : 10;
  std::memcpy(args->rawName, String_GetData(args->text), n * sizeof(u16));
  args->rawName[n] = NAMING_CHAR_END;
}

}  // namespace

// ---------------------------------------------------------------- the application

int NamingScreen_Init(ApplicationManager *manager, int *state) {
  NamingScreenArgs *args = (NamingScreenArgs *)ApplicationManager_Args(manager);
  // The second call. It loads the icon kept by InitSprites and starts the pulse, then reports that
  // the start is complete.
  if (*state == 1) {
    NamingScreen *s = Screen(manager);
    if (s->kind == 1) {
      GX_LoadOBJ(s->iconChars, ICON_VRAM, sizeof s->iconChars);
      GX_LoadOBJPltt(s->iconPalette, ICON_PALETTE * 32, sizeof s->iconPalette);
    }
    sNamingScreenDummy = s;
    s->pulseTask = sub_0201567C(nullptr, 1, INDICATOR_PALETTE, HEAP);
    return 1;
  }
  GXLayers_ClearForApplication();
  // The heap comes before everything else here, as the screen's data, strings, loaders and
  // graphics are all allocated from it.
  Heap_Create(3, HEAP, HEAP_SIZE);
  NamingScreen *s = (NamingScreen *)ApplicationManager_NewData(manager, sizeof(NamingScreen), HEAP);
  // Zeroed memory gives the pointers, counters and page number their starting values; many checks
  // below rely on an unset pointer being null.
  std::memset(s, 0, sizeof *s);
  s->bgConfig = BgConfig_New(HEAP);
  VARC *archive = VARC_ctor(NAMING_SCREEN_ARCHIVE, HEAP);
  s->strTemplate = StringTemplate_Default(HEAP);
  s->prompts = MessageLoader_Init(0, MESSAGE_ARCHIVE, NAMING_SCREEN_PROMPT_BANK, HEAP);
  s->names = MessageLoader_Init(1, MESSAGE_ARCHIVE, NAMING_SCREEN_NAMES_BANK, HEAP);
  s->battleMessages = MessageLoader_Init(1, MESSAGE_ARCHIVE, NAMING_SCREEN_BATTLE_BANK, HEAP);
  SetAutorepeat(4, 8);
  SetUpLayers(s);
  s->kind = args->kind, s->species = args->species, s->form = args->form, s->gender = args->gender;
  // `rawName` holds 19 characters and its end.
  s->maxLength = args->maxLength < NAMING_SCREEN_ROOM ? args->maxLength : NAMING_SCREEN_ROOM;
  s->options = args->options;
  LoadGraphics(s, archive);
  Font_InitManager(2, HEAP);
  SetVBlankCallback(VBlank, s);
  s->prompt = String_Init(256, HEAP);
  s->battleText = String_Init(256, HEAP);
  s->suffix = String_Init(64, HEAP);
  s->scratch = String_Init(32, HEAP);
  // Must come before the sprites and windows, which use entryLength, the prompt and the suffix set
  // up in it.
  InitCursorsAndChars(s, args);
  Font_UseImmediateGlyphAccess(0, HEAP);
  VramTransfer_New(20, HEAP);
  InitSprites(s, archive);
  AddWindows(s);
  Sound_SetSceneAndPlayBGM(SOUND_SCENE, 0, 0);
  StartScreenFade(SCREEN_FADE_MODE_BOTH, 1, 1, COLOR_BLACK, 16, 1, HEAP);
  GXLayers_EngineAToggleLayers(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_OBJ, TRUE);
  GXLayers_EngineAToggleLayers(PLANE_BG3, FALSE);
  GXLayers_EngineBToggleLayers(PLANE_BG0, TRUE);
  GXLayers_EngineBToggleLayers(PLANE_BG1 | PLANE_OBJ, FALSE);
  // The main screen goes to the bottom, the one that can be touched, and SwapDisplay puts the
  // setting into effect.
  gSystem.mainScreenOnBottom = 1;
  GXLayers_SwapDisplay();
  VARC_dtor(archive);
  *state = 1;
  return 0;
}

int NamingScreen_Main(ApplicationManager *manager, int *state) {
  NamingScreen *s = Screen(manager);
  NamingScreenArgs *args = (NamingScreenArgs *)ApplicationManager_Args(manager);
  int done = 0;
  switch (*state) {
  case MAIN_FADE_IN:
    // The assignment also restarts the frame count, which the next state uses to wait six frames
    // before input begins.
    if (IsScreenFadeDone()) *state = MAIN_SETTLE, s->frameCount = 0;
    break;
  case MAIN_SETTLE:
    PlaceCursorSprite(s);
    UpdateButtonSprites(s);
    if (++s->frameCount >= 6) *state = MAIN_INPUT;
    break;
  case MAIN_INPUT:
    // The keyboard runs before the slide, so a page change asked for in this frame also starts in
    // it. The button presses of both are shown afterwards.
    RunKeyboard(s, args, state);
    ChangePage(s);
    UpdateButtonSprites(s);
    Glow(s);
    break;
  case MAIN_FADE_OUT:
    done = IsScreenFadeDone();
    break;
  default: done = 1; break;
  }
  // Sprites go on animating in all states, also during the fades.
  if (s->spriteList) SpriteList_Update(s->spriteList);
  return done;
}

int NamingScreen_Exit(ApplicationManager *manager, int *) {
  NamingScreen *s = Screen(manager);
  NamingScreenArgs *args = (NamingScreenArgs *)ApplicationManager_Args(manager);
  // Comes first because it still needs the entry and the loader of default names, both freed
  // below.
  TakeName(s, args);
  if (s->pulseTask) sub_02015760(s->pulseTask);
  FreeSprites(s);
  VramTransfer_Free();
  for (Window &w : s->windows)
    if (Window_IsInUse(&w)) Window_Remove(&w);
  for (u8 layer : {(u8)LAYER_PROMPT, (u8)LAYER_ENTRY, (u8)LAYER_KEYS_1, (u8)LAYER_KEYS_0})
    Bg_FreeTilemapBuffer(s->bgConfig, layer);
  Heap_Free(s->bgConfig);
  Font_Free(2);
  for (String *str : {s->prompt, s->battleText, s->suffix, s->scratch}) String_Free(str);
  for (MessageLoader *m : {s->prompts, s->names, s->battleMessages}) MessageLoader_Free(m);
  StringTemplate_Free(s->strTemplate);
  // Has to happen before the data is freed, and clears the pointer only if it still names this
  // screen.
  if (sNamingScreenDummy == s) sNamingScreenDummy = nullptr;
  ApplicationManager_FreeData(manager);
  GX_SetVisibleWnd(0);
  Font_UseLazyGlyphAccess(0);
  SetVBlankCallback(nullptr, nullptr);
  // Goes after every single release above, since those objects lie in this heap.
  Heap_Destroy(HEAP);
  gSystem.mainScreenOnBottom = 0;
  GXLayers_SwapDisplay();
  return 1;
}

NamingScreenArgs *NamingScreenArgs_Init(u32 heapId, u32 kind, u32 species, u32 maxLength, Options *options) {
  NamingScreenArgs *args = (NamingScreenArgs *)Heap_Alloc(heapId, sizeof(NamingScreenArgs));
  // The zeros are meaningful defaults: no battle message, no boxes and result 0. Gender 0 shows
  // the male sign for kind 1, so a caller wanting another sets it, and the form, afterwards.
  std::memset(args, 0, sizeof *args);
  args->kind = kind;
  args->species = species;
  args->maxLength = maxLength;
  // Holds 32 codes, as many as Init reads back into its copy of the starting name.
  args->text = String_Init(32, heapId);
  args->rawName[0] = NAMING_CHAR_END;
  args->options = options;
  return args;
}

void NamingScreenArgs_Free(NamingScreenArgs *args) {
  // Missing arguments or a missing text raise the assertion, but whatever does exist is still
  // freed.
  if (!args || !args->text) {
    ErrorHandling_AssertFail();
    if (!args) return;
  }
  if (args->text) String_Free(args->text);
  Heap_Free(args);
}

}  // namespace QZ_NS
