// The sentence editor's category panel on upper layer 1: the twelve group
// names on its left half and the letters on its right, each with a cancel
// button, dark while the entry is worked on, brightened and lowered when a
// slot is chosen, faded for the word list and slid by half its width when
// the mode changes; its cursor sprite.
#include <cstring>

#include "base/machine_mem.h"
#include "f/bg_config.h"
#include "f/easy_chat_editor.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/window.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

namespace QZ_NS {

// The two cancel buttons' {x, y} tiles.
QZ_MACHDATA static u8 windowPositions[2][2];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_EasyChatCategories_PrintCancelText.windowPositions", windowPositions, "u8*2")

struct EasyChatCategoriesContext {
  EasyChatDisplay *display;
  EasyChatApp *app;
  EasyChatWordList *wordList;
  BgConfig *bgConfig;
  // Shared by RunOpen and RunClose, and set to 0 by StartUndim and StartClose. Those must be
  // called first, or a run would begin in its second half.
  u32 step;
  // One record serves both the brightness and the alpha fades, so one must be polled to its end
  // before another starts.
  EasyChatFade fade;
  // Used for the vertical drop and for the sideways mode slide, so the two cannot run together.
  EasyChatBgScroll scroll;
  // May be null if no sprite could be added; the cursor functions then do nothing.
  Sprite *cursor;
  SpriteResourcesHeader header;
};

namespace {

enum : u32 {
  LAYER = 1,
  PLANE_LAYER = 2,
  PLANES_ALL = 63,
  HEAP = EASY_CHAT_HEAP_DISPLAY,
  BANK = 436,
  MESSAGE_ARCHIVE = 26,
  ENTRY_NONE = 12,
  ENTRY_CANCEL = 13,
  MEMBER_TILEMAP = 2,
  MEMBER_TILES = 3,
  PALETTE = 11,
  FILL = 15,
  // The enum is unsigned, so this negative level is stored wrapped and must be cast back to s32
  // where it is used.
  DARK = (u32)-10,
  DIM_FRAMES = 16,
  DROP = 24,
  DROP_FRAMES = 6,
  // In eighths of a blend weight, as the alpha fade expects: 124 shows as 15 of 16.
  ALPHA_FULL = 124,
  ALPHA_FRAMES = 12,
  SLIDE = 256,
  SLIDE_FRAMES = 16,
  ANIM_GROUP = 4,
  ANIM_LETTER = 6,
  ANIM_CANCEL = 16,
};

// Packs the three palette indices into one number: 1, 2 and 15 give 0x1020F.
u32 Colour(u32 letter, u32 shadow, u32 background) { return letter << 16 | shadow << 8 | background; }

// A text printed into a window of layer 1 whose tiles stay behind.
void PrintInto(EasyChatCategoriesContext *c, const String *text, u8 x, u8 y, u8 w, u8 h, u16 firstTile, u32 textX,
               u32 textY, u32 colour) {
  Window win;
  Window_Init(&win);
  Window_Add(c->bgConfig, &win, LAYER, x, y, w, h, PALETTE, firstTile);
  Window_FillTilemap(&win, FILL);
  // The printer only draws into the window's own pixels; the load below sends them to the layer
  // once, after the fill and the text are complete.
  Text_AddPrinterWithParamsAndColor(&win, 0, text, textX, textY, TEXT_SPEED_NO_TRANSFER, colour, nullptr);
  Window_PutToTilemap(&win);
  Window_LoadTiles(&win);
  Window_Remove(&win);
}

// A text of 40 in a width of 72 starts at 16. One that is too wide starts at 0, since the unsigned
// subtraction would wrap.
u32 Centred(const String *text, u32 width) {
  const u32 w = Font_CalcStringWidth(0, text, 0);
  return w < width ? (width - w) / 2 : 0;
}

void PrintGroups(EasyChatCategoriesContext *c, MessageLoader *bank, u32 t) {
  for (u32 g = 0; g < EASY_CHAT_GROUPS; g++) {
    // A group's window takes 9 * 2 = 18 tiles, so the windows follow each other without overlap.
    const u32 first = t + 18 * g;
    // The highest start allowed, 1005, ends at tile 1022, which keeps the window within the 1024
    // tile numbers a text layer can address.
    if (first > 1005) {
      ErrorHandling_AssertFail();
      continue;
    }
    // A group without words shows the shared entry 12 in other colours, in place of its name.
    const BOOL words = EasyChatWordList_GetGroupWordCount(c->wordList, g) != 0;
    String *name = MessageLoader_GetNewString(bank, words ? g : (u32)ENTRY_NONE);
    if (!name) continue;
    // The groups fill three columns, row by row: group 4 goes to tile column 11 and row 12.
    PrintInto(c, name, (u8)(1 + 10 * (g % 3)), (u8)(9 + 3 * (g / 3)), 9, 2, (u16)first, Centred(name, 72), 0,
              words ? Colour(1, 2, 15) : Colour(3, 4, 15));
    String_Free(name);
  }
}

void PrintLetters(EasyChatCategoriesContext *c, u32 t) {
  // Skips the 12 * 18 = 216 tiles of the group names. This window takes 25 * 8 = 200 more, hence
  // the lower limit of 823.
  const u32 first = t + 216;
  if (first > 823) {
    ErrorHandling_AssertFail();
    return;
  }
  Window win;
  Window_Init(&win);
  // Column 34 lies beyond the first 32 columns, in the half that the mode slide brings into view.
  Window_Add(c->bgConfig, &win, LAYER, 34, 10, 25, 8, PALETTE, (u16)first);
  Window_FillTilemap(&win, FILL);
  String *letter = String_Init(4, HEAP);
  // If the string could not be allocated, no letters are drawn, but the blank window is still put
  // on the layer.
  for (u32 i = 0; letter && i < EasyChatABCMode_GetCharCount(); i++) {
    u32 x = 0, y = 0;
    EasyChatABCMode_GetCharPos(i, &x, &y);
    EasyChatABCMode_GetCharCode(i, letter);
    const BOOL words = EasyChatWordList_GetLetterWordCount(c->wordList, i) != 0;
    Text_AddPrinterWithParamsAndColor(&win, 0, letter, x + 3, y, TEXT_SPEED_NO_TRANSFER,
                                      words ? Colour(1, 2, 15) : Colour(3, 4, 15), nullptr);
  }
  if (letter) String_Free(letter);
  Window_PutToTilemap(&win);
  Window_LoadTiles(&win);
  Window_Remove(&win);
}

void PrintCancelText(EasyChatCategoriesContext *c, MessageLoader *bank, u32 t) {
  String *text = MessageLoader_GetNewString(bank, ENTRY_CANCEL);
  if (!text) return;
  for (u32 i = 0; i < 2; i++) {
    // 416 is the 216 tiles of the groups plus the 200 of the letters. The two buttons take 8 * 2 =
    // 16 tiles each.
    const u32 first = t + 416 + 16 * i;
    if (first >= 1008) {
      ErrorHandling_AssertFail();
      continue;
    }
    PrintInto(c, text, windowPositions[i][0], windowPositions[i][1], 8, 2, (u16)first, Centred(text, 64), 0,
              Colour(1, 2, 15));
  }
  String_Free(text);
}

BOOL Letters(const EasyChatCategoriesContext *c) { return EasyChat_GetMode(c->app) == EASY_CHAT_MODE_LETTER; }

void StartDim(EasyChatCategoriesContext *c, s32 from, s32 to) {
  EasyChatFade_StartBrightness(&c->fade, PLANE_LAYER, from, to, DIM_FRAMES);
}

}  // namespace

EasyChatCategoriesContext *EasyChatCategoriesContext_New(EasyChatDisplay *display, EasyChatApp *app,
                                                         EasyChatWordList *wordList) {
  EasyChatCategoriesContext *c = (EasyChatCategoriesContext *)Heap_Alloc(HEAP, sizeof(EasyChatCategoriesContext));
  if (!c) return nullptr;
  // Zeroing leaves the cursor null and the fade without a task, so polling the fade before its
  // first start reports it as done.
  std::memset(c, 0, sizeof *c);
  c->display = display, c->app = app, c->wordList = wordList;
  c->bgConfig = EasyChatDisplay_GetBgConfig(display);
  return c;
}

// The fade and scroll tasks work on records inside this context, so they must have ended before it
// is freed.
void EasyChatCategoriesContext_Free(EasyChatCategoriesContext *c) {
  if (!c) return;
  if (c->cursor) Sprite_Delete(c->cursor);
  Heap_Free(c);
}

void EasyChatCategories_DrawInterface(EasyChatCategoriesContext *c, VARC *archive) {
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, MEMBER_TILEMAP, c->bgConfig, LAYER, 0, 0, TRUE, HEAP);
  // The load's result is in bytes and a 16-colour tile takes 32, so `t` is the first tile number
  // after the panel's own graphics. The three print functions place their windows from there.
  const u32 t = Graphics_LoadTilesToBgLayerFromOpenVARC(archive, MEMBER_TILES, c->bgConfig, LAYER, 0, 0, TRUE, HEAP) /
                32;
  MessageLoader *bank = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, BANK, HEAP);
  if (bank) {
    PrintGroups(c, bank, t);
    PrintLetters(c, t);
    PrintCancelText(c, bank, t);
    MessageLoader_Free(bank);
  }
  Bg_SetOffset(c->bgConfig, LAYER, BG_OP_SET_X, -4);
  Bg_SetOffset(c->bgConfig, LAYER, BG_OP_SET_Y, 2);
  EasyChatDisplay_InitSpriteResources(c->display, &c->header, 0, 1);
  c->cursor = EasyChatDisplay_AddSprite(c->display, &c->header, 48, 54, 2, 1);
  if (c->cursor) {
    Sprite_SetAnim(c->cursor, ANIM_GROUP);
    Sprite_SetDrawFlag(c->cursor, FALSE);
  }
  G2_SetBlendBrightness(PLANE_LAYER, (s32)DARK);
  // The masks differ in bit 1, which is layer 1: the panel is drawn inside the window, down to row
  // 160, and hidden below it.
  G2_SetWnd0InsidePlane(0x1F, TRUE);
  G2_SetWndOutsidePlane(0x1D, TRUE);
  G2_SetWnd0Position(0, 0, 255, 160);
  GX_SetVisibleWnd(1);
  // Comes after the windows were put into the tilemap buffer, so the copy includes them.
  Bg_CopyTilemapBufferToVRAM(c->bgConfig, LAYER);
}

void EasyChatCategories_DrawCursor(EasyChatCategoriesContext *c, u32 position) {
  if (!c->cursor) return;
  s32 x, y;
  u32 anim;
  // Cancel is tested first because it is not a grid position and must not reach the arithmetic
  // below.
  if (position == EASY_CHAT_CANCEL) {
    x = 132, y = 150, anim = ANIM_CANCEL;
  } else if (Letters(c)) {
    u32 lx = 0, ly = 0;
    EasyChatABCMode_GetCharPos(position, &lx, &ly);
    x = (s32)lx + 26, y = (s32)ly + 62, anim = ANIM_LETTER;
  } else {
    // Position 4 is column 1 of row 1, which gives x 128 and y 78.
    x = (s32)(position % 3) * 80 + 48, y = (s32)(position / 3) * 24 + 54, anim = ANIM_GROUP;
  }
  // Sprite positions have 12 fractional bits, hence the factor of 4096.
  const VEC_Vec at = {x * 4096, y * 4096, 0};
  Sprite_SetPosition(c->cursor, &at);
  Sprite_SetAnim(c->cursor, anim);
}

void EasyChatCategories_ShowCursor(EasyChatCategoriesContext *c, BOOL shown) {
  if (!c->cursor) return;
  Sprite_SetDrawFlag(c->cursor, (u8)shown);
  // Showing the cursor selects the mode's grid animation. If it stands on cancel,
  // EasyChatCategories_DrawCursor has to be called afterwards to get the cancel animation back.
  if (shown) Sprite_SetAnim(c->cursor, Letters(c) ? ANIM_LETTER : ANIM_GROUP);
}

void EasyChatCategories_StartUndim(EasyChatCategoriesContext *c) {
  c->step = 0;
  StartDim(c, (s32)DARK, 0);
}

// Call once per frame after StartUndim until it returns TRUE. The scroll is prepared in the call
// that finds the brightening done; `step` keeps it from being prepared again, which would restart
// it.
BOOL EasyChatCategories_RunOpen(EasyChatCategoriesContext *c) {
  if (c->step == 0) {
    if (!EasyChatFade_IsBrightnessDone(&c->fade)) return FALSE;
    EasyChatBgScroll_Init(&c->scroll, c->bgConfig, LAYER, TRUE, DROP, DROP_FRAMES);
    c->step = 1;
  }
  return EasyChatBgScroll_Run(&c->scroll);
}

// Closing undoes the opening in reverse order: the scroll goes back by the same 24 pixels, from 26
// to 2, and then the panel is dimmed.
void EasyChatCategories_StartClose(EasyChatCategoriesContext *c) {
  c->step = 0;
  EasyChatBgScroll_Init(&c->scroll, c->bgConfig, LAYER, TRUE, -(s32)DROP, DROP_FRAMES);
}

BOOL EasyChatCategories_RunClose(EasyChatCategoriesContext *c) {
  if (c->step == 0) {
    if (!EasyChatBgScroll_Run(&c->scroll)) return FALSE;
    StartDim(c, 0, (s32)DARK);
    c->step = 1;
  }
  return EasyChatFade_IsBrightnessDone(&c->fade);
}

void EasyChatCategories_ResetY(EasyChatCategoriesContext *c) { Bg_SetOffset(c->bgConfig, LAYER, BG_OP_SET_Y, 2); }

// Dims without touching the scroll or `step`; it is polled with IsDimDone, not RunClose.
void EasyChatCategories_StartDim(EasyChatCategoriesContext *c) { StartDim(c, 0, (s32)DARK); }
BOOL EasyChatCategories_IsDimDone(EasyChatCategoriesContext *c) { return EasyChatFade_IsBrightnessDone(&c->fade); }

void EasyChatCategories_StartFadeOut(EasyChatCategoriesContext *c) {
  EasyChatFade_StartAlpha(&c->fade, PLANE_LAYER, PLANES_ALL, ALPHA_FULL, 0, ALPHA_FRAMES);
}

BOOL EasyChatCategories_IsFadeOutDone(EasyChatCategoriesContext *c) {
  if (!EasyChatFade_IsAlphaDone(&c->fade)) return FALSE;
  // The layer is hidden only after its weight has reached 0, so it does not vanish while partly
  // visible.
  Bg_ToggleLayer(LAYER, FALSE);
  return TRUE;
}

void EasyChatCategories_StartFadeIn(EasyChatCategoriesContext *c) {
  // The weight is set to 0 before the layer is turned on; otherwise the panel could show at full
  // strength until the fade's first step.
  G2_SetBlendAlpha(PLANE_LAYER, PLANES_ALL, 0, 16);
  Bg_ToggleLayer(LAYER, TRUE);
  EasyChatFade_StartAlpha(&c->fade, PLANE_LAYER, PLANES_ALL, 0, ALPHA_FULL, ALPHA_FRAMES);
}

BOOL EasyChatCategories_IsFadeInDone(EasyChatCategoriesContext *c) { return EasyChatFade_IsAlphaDone(&c->fade); }

void EasyChatCategories_SetModeOffset(EasyChatCategoriesContext *c) {
  // 252 is the resting offset of -4 plus the slide of 256, so this jump lands where the animated
  // slide ends.
  Bg_SetOffset(c->bgConfig, LAYER, BG_OP_SET_X, Letters(c) ? 252 : -4);
}

void EasyChatCategories_StartModeSlide(EasyChatCategoriesContext *c) {
  // The distance is relative to the current offset, and the mode must already be the new one:
  // changing to letters moves from -4 to 252, and changing back returns to -4.
  EasyChatBgScroll_Init(&c->scroll, c->bgConfig, LAYER, FALSE, Letters(c) ? (s32)SLIDE : -(s32)SLIDE, SLIDE_FRAMES);
}

BOOL EasyChatCategories_RunModeSlide(EasyChatCategoriesContext *c) { return EasyChatBgScroll_Run(&c->scroll); }

}  // namespace QZ_NS
