// The sentence editor's touch panel on the lower screen: the group and
// letter mode buttons on layer 4 with their labels printed into the
// button sheet, the pressed look animated frame by frame when the mode
// changes, and the word list's up and down arrows.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "f/bg_config.h"
#include "f/easy_chat_editor.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/sprite.h"
#include "f/storage_box.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/window.h"
#include "g2d/g2d_proxy.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// A frame is 11 by 7 tilemap entries, so FRAME_ENTRIES is 77 and one frame takes 154 bytes of u16.
enum : u32 {
  FRAMES = 8,
  FRAME_W = 11,
  FRAME_H = 7,
  FRAME_ENTRIES = FRAME_W * FRAME_H,
};

// One button plays through three consecutive frames from firstFrame at x, y, while the other is
// drawn once with otherFrame. The seven s16 fields match the asset's row layout, so the unused one
// has to keep its place.
struct ModeButtonAnimRow {
  s16 firstFrame, unused, x, y, otherFrame, otherX, otherY;
};

}  // namespace

// The mode buttons' eight frames (0-3 the group button, 0 released and 3
// selected; 4-7 the letter button), the animation's rows by the mode just
// chosen, and the label rows of a button's four frames in the sheet.
QZ_MACHDATA static u16 sEasyChatModeButtonFrames[FRAMES];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sEasyChatModeButtonFrames", sEasyChatModeButtonFrames, "u16")
QZ_MACHDATA static ModeButtonAnimRow sEasyChatModeButtonAnims[2];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sEasyChatModeButtonAnims", sEasyChatModeButtonAnims, "s16*7")
QZ_MACHDATA static s16 sEasyChatModeButtonLabelYs[4];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sEasyChatModeButtonLabelYs", sEasyChatModeButtonLabelYs, "s16")

struct EasyChatModeButtonAnim;

// The panel owns both sprites and the cellFile and animFile buffers. EasyChatTouchPanel_Draw fills
// frames once, and later drawing copies from them without needing the archive again.
struct EasyChatTouchPanel {
  EasyChatDisplay *display;
  EasyChatApp *app;
  EasyChatWordList *wordList;
  BgConfig *bgConfig;
  SpriteList *spriteList;
  Sprite *upArrow;
  Sprite *downArrow;
  void *cellFile;
  void *animFile;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  G2dImageProxy imageProxy;
  G2dPaletteProxy paletteProxy;
  SpriteResourcesHeader header;
  u16 frames[FRAMES][FRAME_ENTRIES];
  // Set only while AnimTask is running. The task frees this block itself and clears the pointer,
  // so nothing else may free it.
  EasyChatModeButtonAnim *anim;
};

// State of one running animation, allocated apart from the panel and freed by its own task. The
// row is a copy because AnimTask advances firstFrame in it, which would otherwise change the
// shared table. The panel must stay allocated until the task ends, since each step reads through
// it.
struct EasyChatModeButtonAnim {
  EasyChatTouchPanel *panel;
  u32 step;
  u16 counter;
  ModeButtonAnimRow row;
};

namespace {

// SECOND_LABEL is the byte offset of the letter button's half of the sheet: 28 tile rows of 11
// tiles at 32 bytes each make 9856. Two halves take 56 of the 57 rows.
enum : u32 {
  LAYER = 4,
  HEAP = EASY_CHAT_HEAP_DISPLAY,
  MESSAGE_ARCHIVE = 26,
  BANK_MESSAGES = 437,
  ENTRY_GROUP_LABEL = 11,
  ENTRY_LETTER_LABEL = 12,
  MEMBER_TILEMAP = 11,
  MEMBER_LABEL_SHEET = 20,
  MEMBER_PALETTE = 21,
  MEMBER_SPRITE_CELLS = 22,
  MEMBER_SPRITE_ANIMS = 23,
  MEMBER_SPRITE_CHARS = 24,
  MEMBER_SPRITE_PALETTE = 25,
  SCREEN_HEADER = 12,
  SHEET_TILES_W = 11,
  SHEET_TILES_H = 57,
  SECOND_LABEL = 9856,
  LABEL_FONT = 2,
  LABEL_COLOUR = 1 << 16 | 2 << 8 | 3,
  LOWER_Y = 192,
};

// Changes only the tilemap buffer, so a caller must follow it with Bg_CopyTilemapBufferToVRAM. A
// negative frame from an animation row turns into a huge u32 and is dropped by the range check.
void CopyFrame(EasyChatTouchPanel *p, u32 frame, s32 x, s32 y) {
  if (frame >= FRAMES) return;
  Bg_CopyToTilemapRect(p->bgConfig, LAYER, (u8)x, (u8)y, FRAME_W, FRAME_H, p->frames[frame], 0, 0, FRAME_W, FRAME_H);
}

// A label line by line, each centred in 88 pixels and printed once for
// each of the button's four frames.
void PrintLabel(Window *sheet, const String *label) {
  const u32 lines = String_NumLines(label);
  String *line = String_Init(64, HEAP);
  if (!line) return;
  // Lines are 16 pixels high and the block is centred on y 16: one line starts at 8, two start at
  // 0 and three start at -8.
  s32 y = 16 - 8 * (s32)lines;
  for (u32 n = 0; n < lines; n++, y += 16) {
    String_CopyLineNum(line, label, n);
    const u32 w = Font_CalcStringWidth(LABEL_FONT, line, 0);
    const u32 x = w < 88 ? (88 - w) / 2 : 0;
    for (s16 row : sEasyChatModeButtonLabelYs) {
      const s32 at = y + row;
      // A label of three or more lines can start above the sheet. Such a line is skipped, as the
      // cast to u32 would turn its negative position into a huge one.
      if (at >= 0)
        Text_AddPrinterWithParamsAndColor(sheet, LABEL_FONT, line, x, (u32)at, TEXT_SPEED_NO_TRANSFER, LABEL_COLOUR,
                                          nullptr);
    }
  }
  String_Free(line);
}

void PrintButtonLabels(EasyChatTouchPanel *p, VARC *archive) {
  Font_InitManager(LABEL_FONT, HEAP);
  MessageLoader *texts = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, MESSAGE_ARCHIVE, BANK_MESSAGES, HEAP);
  G2dCharacterData *chars = nullptr;
  void *file = Graphics_GetCharDataFromOpenVARC(archive, MEMBER_LABEL_SHEET, TRUE, &chars, HEAP);
  const u32 sheetBytes = SHEET_TILES_W * SHEET_TILES_H * 32;
  // Both label windows write into this buffer and Bg_LoadTiles reads all of it, so a sheet shorter
  // than 11 * 57 * 32 = 20064 bytes is not touched at all.
  if (texts && file && chars && chars->pRawData && chars->szByte >= sheetBytes) {
    for (u32 b = 0; b < 2; b++) {
      // The sheet seen as a window 11 tiles wide over the button's frames.
      Window sheet;
      // This window is never added to the layer. Its pixels point straight into the loaded file,
      // which is freed below, so it must not go through Window_Remove. The height comes out as
      // 9856 / 352 = 28 tiles.
      Window_Init(&sheet);
      sheet.bgConfig = p->bgConfig, sheet.bgLayer = LAYER;
      sheet.width = SHEET_TILES_W, sheet.height = (u8)(SECOND_LABEL / (SHEET_TILES_W * 32));
      sheet.pixels = (u8 *)chars->pRawData + b * SECOND_LABEL;
      if (String *label = MessageLoader_GetNewString(texts, b ? ENTRY_LETTER_LABEL : ENTRY_GROUP_LABEL)) {
        PrintLabel(&sheet, label);
        String_Free(label);
      }
    }
    // The tiles go to the layer once, after both halves are printed, because the printing itself
    // transfers nothing. If a label string could not be had, its button is still loaded, just
    // without text.
    Bg_LoadTiles(p->bgConfig, LAYER, chars->pRawData, sheetBytes, 0);
  }
  if (file) Heap_Free(file);
  if (texts) MessageLoader_Free(texts);
  Font_Free(LABEL_FONT);
}

// Reads each button frame's tilemap into the panel so that animating needs no file access.
void LoadFrames(EasyChatTouchPanel *p, VARC *archive) {
  for (u32 f = 0; f < FRAMES; f++) {
    void *screen = nullptr;
    void *block = Graphics_GetScrnDataFromOpenVARC(archive, sEasyChatModeButtonFrames[f], TRUE, &screen, HEAP);
    // Clearing first leaves zero entries where a screen is missing or shorter than a frame.
    std::memset(p->frames[f], 0, sizeof p->frames[f]);
    if (block && screen) {
      u32 size = 0;
      std::memcpy(&size, (u8 *)screen + 8, 4);
      // The data size sits at byte 8 of the screen and the entries start at byte 12. The copy is
      // capped at 154 bytes so that a larger screen cannot run into the next frame.
      const u32 n = size < sizeof p->frames[f] ? size : (u32)sizeof p->frames[f];
      std::memcpy(p->frames[f], (u8 *)screen + SCREEN_HEADER, n);
    }
    if (block) Heap_Free(block);
  }
}

// The y given is relative to the lower screen, so 56 becomes 248 for the sprite system. Arrows
// start hidden until EasyChatTouchPanel_ShowArrows decides on them.
Sprite *NewArrow(EasyChatTouchPanel *p, s32 y, u32 anim) {
  Sprite *s = EasyChatDisplay_AddSprite(p->display, &p->header, 192, y + LOWER_Y, 0, 2);
  if (s) {
    Sprite_SetAnim(s, anim);
    Sprite_SetDrawFlag(s, FALSE);
  }
  return s;
}

// Draws on its first, third and seventh runs and cleans up on the eighth: the second frame follows
// after two runs, the third after four more. The other button changes only on the first run.
void AnimTask(SysTask *task, void *param) {
  EasyChatModeButtonAnim *a = (EasyChatModeButtonAnim *)param;
  EasyChatTouchPanel *p = a->panel;
  switch (a->step) {
  case 0:
    CopyFrame(p, (u32)a->row.firstFrame, a->row.x, a->row.y);
    CopyFrame(p, (u32)a->row.otherFrame, a->row.otherX, a->row.otherY);
    Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
    a->row.firstFrame++;
    a->step = 1, a->counter = 0;
    break;
  case 1:
    if (++a->counter < 2) break;
    CopyFrame(p, (u32)a->row.firstFrame, a->row.x, a->row.y);
    Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
    a->row.firstFrame++;
    a->step = 2, a->counter = 0;
    break;
  case 2:
    if (++a->counter < 4) break;
    CopyFrame(p, (u32)a->row.firstFrame, a->row.x, a->row.y);
    Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
    a->step = 3;
    break;
  default:
    // The panel's pointer is cleared before the block is freed, and this is what makes
    // EasyChatTouchPanel_IsModeButtonAnimDone report TRUE.
    p->anim = nullptr;
    Heap_Free(a);
    SysTask_Done(task);
    break;
  }
}

}  // namespace

EasyChatTouchPanel *EasyChatTouchPanel_New(EasyChatDisplay *display, EasyChatApp *app, EasyChatWordList *wordList) {
  EasyChatTouchPanel *p = (EasyChatTouchPanel *)Heap_Alloc(HEAP, sizeof(EasyChatTouchPanel));
  if (!p) return nullptr;
  // Zeroing lets EasyChatTouchPanel_Free work on a panel that was never drawn, and makes the
  // animation count as done from the start.
  std::memset(p, 0, sizeof *p);
  p->display = display, p->app = app, p->wordList = wordList;
  p->bgConfig = EasyChatDisplay_GetBgConfig(display);
  p->spriteList = EasyChatDisplay_GetSpriteList(display);
  return p;
}

void EasyChatTouchPanel_Free(EasyChatTouchPanel *p) {
  if (!p) return;
  // The sprites go first because they were made from the cell and animation banks that came with
  // the files freed next.
  for (Sprite *s : {p->upArrow, p->downArrow})
    if (s) Sprite_Delete(s);
  if (p->cellFile) Heap_Free(p->cellFile);
  if (p->animFile) Heap_Free(p->animFile);
  Heap_Free(p);
}

void EasyChatTouchPanel_Draw(EasyChatTouchPanel *p, VARC *archive) {
  Graphics_LoadPaletteFromOpenVARC(archive, MEMBER_PALETTE, PAL_LOAD_SUB_BG, 0, 64, HEAP);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(archive, MEMBER_TILEMAP, p->bgConfig, LAYER, 0, 0, TRUE, HEAP);
  LoadFrames(p, archive);
  PrintButtonLabels(p, archive);
  const BOOL letters = EasyChat_GetMode(p->app) == EASY_CHAT_MODE_LETTER;
  // The current mode's button shows its selected frame and the other its released one: 0 and 7 in
  // letter mode, 3 and 4 in group mode. LoadFrames must have run by now.
  CopyFrame(p, letters ? 0 : 3, 3, 3);
  CopyFrame(p, letters ? 7 : 4, 3, 14);
  QVS_G2dInitImagePaletteProxy(&p->paletteProxy);
  Graphics_LoadPartialPaletteFromOpenVARC(archive, MEMBER_SPRITE_PALETTE, G2D_VRAM_TYPE_2DSUB, 0, HEAP,
                                          &p->paletteProxy);
  QVS_G2dInitImageProxy(&p->imageProxy);
  Graphics_LoadImageMappingFromOpenVARC(archive, MEMBER_SPRITE_CHARS, TRUE, IMAGE_MAPPING_1D, 0, G2D_VRAM_TYPE_2DSUB, 0,
                                        HEAP, &p->imageProxy);
  p->cellFile = Graphics_GetCellBankFromOpenVARC(archive, MEMBER_SPRITE_CELLS, TRUE, &p->cellBank, HEAP);
  p->animFile = Graphics_GetAnimBankFromOpenVARC(archive, MEMBER_SPRITE_ANIMS, TRUE, &p->animBank, HEAP);
  // The header gathers the proxies and banks filled just above, so it has to be built after them
  // and before the arrows that use it.
  SpriteResourcesHeader_InitFromProxies(&p->header, &p->imageProxy, &p->paletteProxy, p->cellBank, p->animBank, 0);
  p->upArrow = NewArrow(p, 56, 0);
  p->downArrow = NewArrow(p, 136, 2);
  Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
}

// Call this after the mode has changed, since the row is picked by the current mode.
void EasyChatTouchPanel_StartModeButtonAnim(EasyChatTouchPanel *p) {
  EasyChatModeButtonAnim *a = (EasyChatModeButtonAnim *)Heap_Alloc(HEAP, sizeof(EasyChatModeButtonAnim));
  // Without room the mode still changes; nothing waits for the look.
  if (!a) return;
  a->panel = p, a->step = 0, a->counter = 0;
  a->row = sEasyChatModeButtonAnims[EasyChat_GetMode(p->app) & 1];
  // p->anim is set only once the task exists. After a failure it is left as it was, so nobody
  // waits for an animation that never runs.
  if (!SysTask_Start(AnimTask, a, 1)) {
    Heap_Free(a);
    return;
  }
  p->anim = a;
}

BOOL EasyChatTouchPanel_IsModeButtonAnimDone(const EasyChatTouchPanel *p) { return p->anim == nullptr; }

// An arrow appears only if the list can also scroll its way, so this must be called again whenever
// the top row changes.
void EasyChatTouchPanel_ShowArrows(EasyChatTouchPanel *p, BOOL shown) {
  if (p->upArrow) Sprite_SetDrawFlag(p->upArrow, (u8)(shown && EasyChat_IsWordListScrollableUp(p->app)));
  if (p->downArrow) Sprite_SetDrawFlag(p->downArrow, (u8)(shown && EasyChat_IsWordListScrollableDown(p->app)));
}

void EasyChatTouchPanel_SetArrowPressed(EasyChatTouchPanel *p, u32 arrow, BOOL pressed) {
  Sprite *s = arrow == 0 ? p->upArrow : p->downArrow;
  // Each arrow has a released animation followed by its pressed one: 0 and 1 for up, 2 and 3 for
  // down.
  if (s) Sprite_SetAnim(s, (arrow == 0 ? 0u : 2u) + (pressed ? 1u : 0u));
}

}  // namespace QZ_NS
