// The touch yes/no prompt. A screen member shorter than its button reads as
// blank tiles past its end; the graphics and palettes go to VRAM from tasks
// of the vertical-wait queue, which free their data.
#include "e/yes_no_prompt.h"

#include <cstring>

#include "g2d/g2d_data.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ARCHIVE = 152,
  PALETTES = 0,
  TILES = 1,
  // Two screens for each button: the member is the base plus twice the button index plus the
  // screen, so the large layout's second button in its chosen look is 6 + 2 + 1 = 9.
  SMALL_SCREENS = 2,
  LARGE_SCREENS = 6,
  PALETTE_BYTES = 64,
  VWAIT_PRIORITY = 128,
  RESULT_NONE = 3,
  EVENT_NONE = 8,
  BLINK_STEPS = 8,
  SE_CHOSEN = 1508,
  SE_MOVE = 1500,
};

constexpr u8 kButtonSizes[2][2] = {{6, 4}, {16, 6}};

// A queued upload. It owns the file and holds its own copy of the background pointer and number,
// so the prompt may be freed before the task runs.
struct TransferTask {
  BgConfig *bgConfig;
  u32 bgId;
  u32 offset;  // tiles, or palette bytes
  void *file;
  const void *data;
  u32 bytes;
};

// Uploads first and frees after, since data is read during the upload. Zero bytes skips the upload
// but still frees the file, the record and the task.
void LoadTilesTask(SysTask *task, void *data) {
  auto *t = static_cast<TransferTask *>(data);
  if (t->bytes) BG_LoadCharTilesData(t->bgConfig, (u8)t->bgId, t->data, t->bytes, t->offset);
  Heap_Free(t->file);
  Heap_Free(t);
  SysTask_Destroy(task);
}

void LoadPaletteTask(SysTask *task, void *data) {
  auto *t = static_cast<TransferTask *>(data);
  if (t->bytes) BG_LoadPlttData((u8)t->bgId, t->data, (u16)t->bytes, (u16)t->offset);
  Heap_Free(t->file);
  Heap_Free(t);
  SysTask_Destroy(task);
}

// Takes over the file in each case: the task frees it later, or this function does at once when
// the record or the task cannot be made, and the upload is then dropped.
void Queue(SysTaskFunc run, const YesNoPrompt *p, u32 offset, void *file, const void *data, u32 bytes) {
  auto *t = static_cast<TransferTask *>(Heap_Alloc(p->heapId, sizeof(TransferTask)));
  if (t) *t = {p->bgConfig, p->bgId, offset, file, data, bytes};
  if (!t || !SysTask_CreateOnVWaitQueue(run, t, VWAIT_PRIORITY)) {
    Heap_Free(file);
    if (t) Heap_Free(t);
  }
}

void DrawButton(YesNoPrompt *p, u32 button, u32 screen) {
  YesNoPromptButton &b = p->buttons[button];
  if (!b.screens[screen]) return;
  CopyToBgTilemapRect(b.bgConfig, (u8)b.bgId, b.x, b.y, p->width, p->height, b.screens[screen], 0, 0, p->width,
                      p->height);
  ScheduleBgTilemapBufferTransfer(b.bgConfig, (u8)b.bgId);
}

void DrawHighlight(YesNoPrompt *p) {
  if (p->touchMode) {
    DrawButton(p, p->cursor, 0);
    return;
  }
  DrawButton(p, p->cursor, 1);
  DrawButton(p, p->cursor ^ 1u, 0);
}

void DrawAnswer(YesNoPrompt *p) {
  DrawButton(p, p->result, 1);
  DrawButton(p, p->result ^ 1u, 0);
}

// lastTouchEvent takes every event, but a press alone sets result; YesNoPrompt_HandleInputForSave
// reads the former, YesNoPrompt_HandleInput the latter.
void OnButton(u32 index, u32 event, void *data) {
  auto *p = static_cast<YesNoPrompt *>(data);
  p->lastTouchEvent = event & 0xF;
  if (event != TOUCH_EVENT_PRESSED) return;
  p->result = index & 0xF;
  DrawButton(p, index, 1);
  PlaySE(SE_CHOSEN);
}

// The button's screen: its entries offset to the tile base, in its palette.
u16 *LoadScreen(const YesNoPrompt *p, u32 member, u32 tileBase, u32 palette) {
  const u32 cells = (u32)p->width * p->height;
  u16 *screen = static_cast<u16 *>(Heap_Alloc(p->heapId, cells * 2));
  if (!screen) return nullptr;
  // Cells the member does not cover stay 0 here and leave the loop below as the tile at tileBase.
  std::memset(screen, 0, cells * 2);
  void *entries = nullptr;
  u32 bytes = 0;
  void *file = QjxGfxLoader_GetScrnData(ARCHIVE, member, TRUE, &entries, p->heapId);
  if (file && QjxGfxLoader_ScreenEntries(file, &entries, &bytes))
    std::memcpy(screen, entries, bytes < cells * 2 ? bytes : cells * 2);
  if (file) Heap_Free(file);
  // Low ten bits are the tile, the next two the flips, the top four the palette, which replaces
  // the member's own. With entry 0x0405, tileBase 0x20 and palette 3 the result is 0x3425.
  for (u32 i = 0; i < cells; i++) screen[i] = (u16)(((screen[i] + tileBase) & 0x3FF) | (screen[i] & 0xC00) | (palette & 0xF) << 12);
  return screen;
}

void ClearPrompt(YesNoPrompt *p) {
  const u32 heapId = p->heapId;
  *p = {};
  p->heapId = heapId;
  p->result = RESULT_NONE;
  p->lastTouchEvent = EVENT_NONE;
}

} // namespace

YesNoPrompt *YesNoPrompt_Create(u32 heapId) {
  auto *p = static_cast<YesNoPrompt *>(Heap_Alloc(heapId, sizeof(YesNoPrompt)));
  if (!p) return nullptr;
  p->heapId = heapId;
  ClearPrompt(p);
  return p;
}

// Expects a prompt fresh from YesNoPrompt_Create or YesNoPrompt_Reset: result is not set here, and
// the old screens and controller would be overwritten without being released.
void YesNoPrompt_InitFromTemplate(YesNoPrompt *prompt, const YesNoPromptTemplate *tmpl) {
  YesNoPrompt *p = prompt;
  const u32 layout = tmpl->layout ? 1 : 0;
  p->bgConfig = tmpl->bgConfig, p->bgId = tmpl->bgId, p->x = tmpl->x, p->y = tmpl->y;
  p->width = kButtonSizes[layout][0], p->height = kButtonSizes[layout][1];
  p->touchMode = 0;
  // The cursor sits above the low four bits: 0x10 gives 1, while 0x20 gives 2 and falls back to 0.
  const u32 cursor = tmpl->initialCursor >> 4;
  p->cursor = cursor >= 2 ? 0 : (u8)cursor;
  G2dCharacterData *chars = nullptr;
  if (void *file = QjxGfxLoader_GetCharData(ARCHIVE, TILES, TRUE, &chars, p->heapId))
    Queue(LoadTilesTask, p, tmpl->tileBase, file, chars ? chars->pRawData : nullptr, chars ? chars->szByte : 0);
  G2dPaletteData *pltt = nullptr;
  if (void *file = QjxGfxLoader_GetPlttData(ARCHIVE, PALETTES, &pltt, p->heapId)) {
    const u32 bytes = pltt && pltt->szByte < PALETTE_BYTES ? pltt->szByte : (u32)PALETTE_BYTES;
    Queue(LoadPaletteTask, p, tmpl->paletteSlot * 32, file, pltt ? pltt->pRawData : nullptr, pltt ? bytes : 0);
  }
  const u32 first = layout ? LARGE_SCREENS : SMALL_SCREENS;
  for (u32 i = 0; i < 2; i++) {
    YesNoPromptButton &b = p->buttons[i];
    b.bgConfig = p->bgConfig, b.bgId = p->bgId;
    for (u32 s = 0; s < 2; s++) b.screens[s] = LoadScreen(p, first + 2 * i + s, tmpl->tileBase, tmpl->paletteSlot + i);
    b.x = p->x, b.y = (u8)(p->y + i * p->height);
    DrawButton(p, i, 0);
    // Tiles become pixels in the order top, bottom, left, right. A small second button at x 2, y
    // 14 gets 112, 144, 16, 64.
    p->hitboxes[i].rect = {(u8)(b.y * 8), (u8)(b.y * 8 + p->height * 8), (u8)(b.x * 8), (u8)(b.x * 8 + p->width * 8)};
  }
  p->hitboxController = TouchHitboxController_Create(p->hitboxes, 2, OnButton, p, p->heapId);
  p->state = 1;
  p->lastTouchEvent = EVENT_NONE;
  DrawHighlight(p);
}

void YesNoPrompt_InitFromTemplateWithPalette(YesNoPrompt *prompt, const YesNoPromptTemplate *tmpl,
                                             PaletteData *paletteData) {
  YesNoPrompt_InitFromTemplate(prompt, tmpl);
  if (!paletteData) return;
  G2dPaletteData *pltt = nullptr;
  // Loaded a second time because the first copy belongs to the queued task. The offset below
  // counts colours, not bytes: slot 3 is 48 here and 96 in the upload.
  void *file = QjxGfxLoader_GetPlttData(ARCHIVE, PALETTES, &pltt, prompt->heapId);
  if (!file) return;
  if (pltt && pltt->szByte >= PALETTE_BYTES)
    PaletteData_LoadPalette(paletteData, pltt->pRawData, tmpl->bgId < 4 ? PLTTBUF_MAIN_BG : PLTTBUF_SUB_BG,
                            (u16)(tmpl->paletteSlot * 16), PALETTE_BYTES);
  Heap_Free(file);
}

// Called repeatedly until it stops returning YES_NO_UNDECIDED. The call that takes the answer is
// followed by eight blinking calls, and the ninth reports yes or no.
u32 YesNoPrompt_HandleInput(YesNoPrompt *prompt) {
  YesNoPrompt *p = prompt;
  if (p->state != 1) {
    QJX_AssertFail();
    return YES_NO_UNDECIDED;
  }
  if (p->result == RESULT_NONE) {
    const u32 keys = gSystem.newKeys;
    bool answered = false;
    if (!p->ignoreTouch && p->hitboxController && TouchHitboxController_IsTriggered(p->hitboxController)) {
      p->touchMode = 1;
      answered = p->result != RESULT_NONE;
    } else if (p->touchMode && (keys & (PAD_BUTTON_A | PAD_BUTTON_B | PAD_KEY_UP | PAD_KEY_DOWN))) {
      // After a touch the first key press just brings back the highlight; it neither answers nor
      // moves the cursor.
      p->touchMode = 0;
      DrawHighlight(p);
    } else if (keys & (PAD_BUTTON_A | PAD_BUTTON_B)) {
      p->result = keys & PAD_BUTTON_A ? p->cursor : 1;
      PlaySE(SE_CHOSEN);
      answered = true;
    } else if (keys & (PAD_KEY_UP | PAD_KEY_DOWN)) {
      p->cursor ^= 1;
      DrawHighlight(p);
      PlaySE(SE_MOVE);
    }
    if (answered) DrawAnswer(p);
    return YES_NO_UNDECIDED;
  }
  if (p->blinkCounter == BLINK_STEPS) return p->result == 0 ? YES_NO_YES : YES_NO_NO;
  // Steps 0 and 4 draw the chosen screen, 2 and 6 the plain one, so each look lasts two calls.
  if (p->blinkCounter % 2 == 0) DrawButton(p, p->result, (p->blinkCounter / 2) % 2 == 0 ? 1 : 0);
  p->blinkCounter++;
  return YES_NO_UNDECIDED;
}

u32 YesNoPrompt_HandleInputForSave(YesNoPrompt *prompt) {
  // Cleared first so that a press found afterwards belongs to this call. The touch is reported
  // once, at the press; later calls blink and return the plain answer.
  prompt->lastTouchEvent = EVENT_NONE;
  const u32 r = YesNoPrompt_HandleInput(prompt);
  if (r == YES_NO_UNDECIDED && prompt->lastTouchEvent == TOUCH_EVENT_PRESSED)
    return prompt->result == 0 ? YES_NO_TOUCHED_YES : YES_NO_TOUCHED_NO;
  return r;
}

BOOL YesNoPrompt_IsInTouchMode(YesNoPrompt *prompt) { return prompt->touchMode; }

void YesNoPrompt_SetIgnoreTouch(YesNoPrompt *prompt, u32 flag) {
  if (!prompt) {
    QJX_AssertFail();
    return;
  }
  prompt->ignoreTouch = flag & 0xF;
}

// Goes back to the state after YesNoPrompt_Create, keeping heapId, so the prompt can be set up
// again. Tiles are erased before ClearPrompt wipes the size and position they need.
void YesNoPrompt_Reset(YesNoPrompt *prompt) {
  YesNoPrompt *p = prompt;
  if (p->hitboxController) TouchHitboxController_Destroy(p->hitboxController);
  for (YesNoPromptButton &b : p->buttons) {
    if (b.bgConfig) {
      FillBgTilemapRect(b.bgConfig, (u8)b.bgId, 0, b.x, b.y, p->width, p->height, 0);
      ScheduleBgTilemapBufferTransfer(b.bgConfig, (u8)b.bgId);
    }
    for (u16 *&s : b.screens)
      if (s) Heap_Free(s), s = nullptr;
  }
  ClearPrompt(p);
}

void YesNoPrompt_Destroy(YesNoPrompt *prompt) {
  if (prompt->state == 1) YesNoPrompt_Reset(prompt);
  Heap_Free(prompt);
}

} // namespace QZ_NS
