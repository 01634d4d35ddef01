// The video-call device's lower-screen input: the arbiter that routes each
// frame to a widget's touch or key handler and switches between the two,
// and the topic menu of up to four framed items whose cursor glows and
// whose chosen item blinks before the menu ends.
#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/local_vrd_parts.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// Rectangle i is item i.
QZ_MACHDATA u8 sLocalVrdMenuRects[20] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_menu_sLocalVrdMenuRects", sLocalVrdMenuRects, "u8")

namespace {
enum : u32 {
  ANY_KEY = 0xCF3,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  MENU_ARC = 132,
  MENU_CHARS = 122,
  MENU_PALETTES = 121,
  LAYER = 4,
  PALETTE_NORMAL = 12,
  PALETTE_CURSOR = 13,
  ITEM_X = 5,
  ITEM_WIDTH = 21,
  ITEM_HEIGHT = 2,
  // The phase is 16 bits wide, so steps of 1024 bring it back to 0 after 64 frames, one full turn
  // of the glow.
  PULSE_STEP = 1024,
  BLINK_LAST = 16,
};
enum : u16 { ITEM_COLOUR = 0x3DC3, SEQ_ICON = 1 };
} // namespace

// ---------------------------------------------------------------- the arbiter

static u32 Touch(LocalVrdKeyTouch *k) { return k->touch ? k->touch(k->owner) : 0; }
// A widget may leave out a handler; a missing one answers 0, the same as no input. Of the other
// answers, 1 means the input was used and 2 that it decided.
static u32 Key(LocalVrdKeyTouch *k) { return k->key ? k->key(k->owner) : 0; }
static void Draw(LocalVrdKeyTouch *k) {
  if (k->draw) k->draw(k->owner, k->mode);
}

// Copies the four callback fields, so the caller's struct may be a local. It draws before
// returning, so the owner must already be fit to draw when this is called.
LocalVrdKeyTouch *LocalVrdKeyTouch_Create(const LocalVrdKeyTouchCallbacks *cb, HeapID heap) {
  auto *k = (LocalVrdKeyTouch *)QJL_HeapAlloc(heap, sizeof(LocalVrdKeyTouch), TRUE);
  k->owner = cb->owner;
  k->touch = cb->touch;
  k->key = cb->key;
  k->draw = cb->draw;
  k->mode = GCTX_HIDIsUsingTouch() ? LOCAL_VRD_INPUT_TOUCH : LOCAL_VRD_INPUT_KEYS;
  Draw(k);
  return k;
}

// Runs one frame. In touch mode a key press goes first and can only switch modes; in key mode
// touch goes first, and the key handler runs only if touch answered 0.
void LocalVrdKeyTouch_Main(LocalVrdKeyTouch *k) {
  if (k->mode == LOCAL_VRD_INPUT_TOUCH) {
    // The press that leaves touch mode is spent on the switch: it returns before either handler
    // runs, so it can't also move the cursor or decide.
    if (GCTX_HIDGetPressedKeys() & ANY_KEY) {
      QJL_SndSEPlay(SE_MOVE);
      k->mode = LOCAL_VRD_INPUT_KEYS;
      Draw(k);
      return;
    }
    if (Touch(k) == 2) {
      // The shared setting is written on a decision, not on a mode switch. Create and Reset read
      // it, so the next widget starts in the mode that made the last choice.
      GCTX_HIDSetUsingTouch(TRUE);
      k->decided = 1;
    }
    return;
  }
  switch (Touch(k)) {
  case 0:
    if (Key(k) == 2) {
      GCTX_HIDSetUsingTouch(FALSE);
      k->decided = 1;
    }
    break;
  // Touch used the input without deciding, so the widget is redrawn for touch mode. The menu's own
  // touch handler answers 0 or 2 and doesn't come this way.
  case 1:
    k->mode = LOCAL_VRD_INPUT_TOUCH;
    Draw(k);
    break;
  case 2:
    GCTX_HIDSetUsingTouch(TRUE);
    k->decided = 1;
    break;
  default: break;
  }
}

// The flag stays set until Reset; Main doesn't clear it.
BOOL LocalVrdKeyTouch_IsDecided(const LocalVrdKeyTouch *k) { return k->decided; }

// Makes the same arbiter usable for another choice and redraws the owner, whose own state, such as
// a cursor, is left as it is.
void LocalVrdKeyTouch_Reset(LocalVrdKeyTouch *k) {
  k->decided = 0;
  k->mode = GCTX_HIDIsUsingTouch() ? LOCAL_VRD_INPUT_TOUCH : LOCAL_VRD_INPUT_KEYS;
  Draw(k);
}

void LocalVrdKeyTouch_Free(LocalVrdKeyTouch *k) { QJL_HeapFree(k); }

// ---------------------------------------------------------------- the menu

static u8 ItemY(u32 i) { return (u8)(5 * i + 3); }

// The item's frame: its window grown by a tile on each side.
static void PaintItem(LocalVrdMenu *m, u32 i, u32 palette) {
  // Item 1's window starts at column 5, row 8, so this recolours 23 by 4 tiles from column 4, row
  // 7. Items are five rows apart, which leaves one row between frames. A screen load has to follow
  // for the change to show.
  QJL_BGSysSetScrPaletteNo(LAYER, ITEM_X - 1, (u8)(ItemY(i) - 1), ITEM_WIDTH + 2, ITEM_HEIGHT + 2, palette);
}

// The comparison is signed, so a negative cursor matches no item and they are all painted normal.
static void PaintCursor(LocalVrdMenu *m) {
  for (u32 i = 0; i < m->setup.count; i++) PaintItem(m, i, (s32)i == m->cursor ? PALETTE_CURSOR : PALETTE_NORMAL);
}

// A palette is 16 colours of two bytes, 32 bytes in all, so palette 13 goes to byte offset 416.
static void UploadPalette(const u16 *colours, u32 palette) {
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_SUB, palette * 32, colours, 32);
}

// A touch picks and decides in one step. The rectangle table isn't cut to the item count, so with
// two items a hit on rectangle 2 or 3 has to be turned away here.
u32 LocalVrdMenu_Touch(void *owner) {
  auto *m = (LocalVrdMenu *)owner;
  const int hit = QJL_HIDGetTouchPressedRect(sLocalVrdMenuRects);
  if (hit < 0 || (u32)hit >= m->setup.count) return 0;
  QJL_SndSEPlay(SE_DECIDE);
  m->cursor = hit;
  return 2;
}

// Moves first and decides second, so a direction and A in the same frame choose the item just
// moved to. A decision outranks a move in the answer.
u32 LocalVrdMenu_Key(void *owner) {
  auto *m = (LocalVrdMenu *)owner;
  const s32 count = (s32)m->setup.count;
  BOOL moved = FALSE, decided = FALSE;
  const u32 typed = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
  if (typed & KEY_UP) {
    // Wraps at both ends: with four items, up from 0 gives 3 and down from 3 gives 0.
    m->cursor = m->cursor <= 0 ? count - 1 : m->cursor - 1;
    moved = TRUE;
  } else if (typed & KEY_DOWN) {
    m->cursor = m->cursor >= count - 1 ? 0 : m->cursor + 1;
    moved = TRUE;
  }
  if (moved) QJL_SndSEPlay(SE_MOVE);
  if (pressed & KEY_A) {
    QJL_SndSEPlay(SE_DECIDE);
    decided = TRUE;
  } else if (pressed & KEY_B) {
    QJL_SndSEPlay(SE_BACK);
    // B counts as choosing the last item, and the caller can't tell the two apart. The last item
    // should therefore be the one that leaves.
    m->cursor = count - 1;
    decided = TRUE;
  }
  if (moved) {
    PaintCursor(m);
    // Restarts the glow so that it begins from the same point on the newly reached item.
    m->phase = 0;
    QJL_BGSysQueueScrLoad(LAYER);
  }
  return decided ? 2 : moved ? 1 : 0;
}

// Touch mode shows no cursor. Key mode paints just the cursor's item and relies on the others
// being normal already, as they are after creation or a touch-mode draw.
void LocalVrdMenu_Draw(void *owner, s32 mode) {
  auto *m = (LocalVrdMenu *)owner;
  if (mode == LOCAL_VRD_INPUT_TOUCH) {
    for (u32 i = 0; i < m->setup.count; i++) PaintItem(m, i, PALETTE_NORMAL);
  } else if (m->cursor >= 0 && (u32)m->cursor < m->setup.count) {
    PaintItem(m, (u32)m->cursor, PALETTE_CURSOR);
  }
  QJL_BGSysQueueScrLoad(LAYER);
}

static void LoadGraphics(LocalVrdMenu *m, HeapID heap) {
  static const u8 kBlank[32] = {};
  // Character 0 is made blank before the archive is opened, because Free clears the layer with
  // entry 0. The menu's own characters load from 1 onwards.
  QJL_BGSysLoadCharCore(LAYER, kBlank, sizeof kBlank, 0);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MENU_ARC, heap);
  if (!arc) return;
  QJL_BGSysLoadArcVCGRStatic(arc, MENU_CHARS, LAYER, 1, 0, FALSE, heap);
  G2dPaletteData *pd = nullptr;
  if (void *file = QJL_G2DIOReadVCLRArc(arc, MENU_PALETTES, &pd, heap)) {
    // Two palettes of 32 bytes are needed; with less data neither is copied.
    if (pd && pd->pRawData && pd->szByte >= 64) {
      // The colours are kept in the menu because the file is freed below, while Main goes on
      // blending and uploading them.
      std::memcpy(m->paletteA, pd->pRawData, 32);
      std::memcpy(m->paletteB, (const u8 *)pd->pRawData + 32, 32);
    }
    QJL_HeapFree(file);
  }
  QJL_ArcToolFree(arc);
  UploadPalette(m->paletteA, PALETTE_NORMAL);
  UploadPalette(m->paletteB, PALETTE_CURSOR);
}

// Builds the graphics, icon and windows before the arbiter, whose creation calls LocalVrdMenu_Draw
// at once and needs the count and cursor set.
LocalVrdMenu *LocalVrdMenu_Create(const LocalVrdMenuSetup *setup, HeapID heap) {
  auto *m = (LocalVrdMenu *)QJL_HeapAlloc(heap, sizeof(LocalVrdMenu), TRUE);
  m->setup = *setup;
  if (m->setup.count > LOCAL_VRD_MENU_ITEMS) m->setup.count = LOCAL_VRD_MENU_ITEMS;
  // At least one item is kept, so count - 1 is a valid index wherever the cursor wraps or B is
  // pressed.
  if (m->setup.count == 0) m->setup.count = 1;
  m->cursor = m->setup.cursor;
  LoadGraphics(m, heap);
  LocalVrdReturnIcon_Init(&m->icon, m->setup.actorUnit, heap);
  if (ClActor *a = LocalVrdReturnIcon_GetActor(&m->icon)) {
    // Keeps the icon level with the last item, the one B chooses. Items are 40 pixels apart: one
    // item gives y 20, four give 140.
    ClActor_SetPos(a, 184, (s16)(40 * m->setup.count - 20));
    ClActor_SetSequence(a, SEQ_ICON);
  }
  for (u32 i = 0; i < m->setup.count; i++) {
    BmpWin *w = BmpWin_CreateDynamic(LAYER, ITEM_X, ItemY(i), ITEM_WIDTH, ITEM_HEIGHT, PALETTE_NORMAL, 0);
    m->windows[i] = w;
    // An item without a window keeps its place in the count and can still be chosen; Free skips
    // the null entry.
    if (!w) continue;
    if (m->setup.message) {
      LocalVrdMessage_SetColor(m->setup.message, ITEM_COLOUR);
      LocalVrdMessage_SetPosition(m->setup.message, 0, 0, 1);
      LocalVrdMessage_PrintMsg(m->setup.message, w, m->setup.msgData, m->setup.items[i]);
    }
    BmpWin_FlushChar(w);
    BmpWin_FlushMap(w);
    BmpWin_DrawFrame(w, BMPWIN_FRAME_QUEUE, 1, PALETTE_NORMAL);
  }
  const LocalVrdKeyTouchCallbacks cb = {m, LocalVrdMenu_Touch, LocalVrdMenu_Key, LocalVrdMenu_Draw};
  m->keyTouch = LocalVrdKeyTouch_Create(&cb, heap);
  return m;
}

// State 0 takes input, state 1 blinks the chosen item and state 2 sets the end flag, one call
// after the blink is over.
void LocalVrdMenu_Main(LocalVrdMenu *m) {
  switch (m->state) {
  case 0:
    LocalVrdKeyTouch_Main(m->keyTouch);
    if (LocalVrdKeyTouch_IsDecided(m->keyTouch)) {
      m->blink = 0;
      m->phase = 0;
      m->state = 1;
      // The glow has been overwriting the cursor palette with blended colours; the blink needs the
      // plain ones back.
      UploadPalette(m->paletteB, PALETTE_CURSOR);
      for (u32 i = 0; i < m->setup.count; i++) PaintItem(m, i, PALETTE_NORMAL);
    } else {
      m->phase = (u16)(m->phase + PULSE_STEP);
      LocalVrdUtil_BlendPalette(QVS_GFD_DST_2D_BG_PLTT_SUB, m->blend, m->phase, PALETTE_CURSOR, m->paletteA,
                                m->paletteB);
    }
    break;
  case 1: {
    const u16 was = m->blink;
    // Changes palette every four frames: 0 to 3 normal, 4 to 7 cursor, and so on. The test below
    // uses the count from before the increment, so the last frame is 17, which leaves the item
    // normal after 18 frames.
    PaintItem(m, (u32)m->cursor, (was / 4) % 2 ? PALETTE_CURSOR : PALETTE_NORMAL);
    QJL_BGSysLoadScr(LAYER);
    m->blink++;
    if (was > BLINK_LAST) m->state = 2;
    break;
  }
  default: m->end = 1; break;
  }
}

BOOL LocalVrdMenu_IsEnd(const LocalVrdMenu *m) { return m->end; }
// This is the live cursor, so it is the choice only once the menu has ended.
s32 LocalVrdMenu_GetSelected(const LocalVrdMenu *m) { return m->cursor; }

void LocalVrdMenu_Free(LocalVrdMenu *m) {
  if (!m) return;
  if (m->keyTouch) LocalVrdKeyTouch_Free(m->keyTouch);
  for (BmpWin *w : m->windows) {
    if (!w) continue;
    // A print still waiting for the queue must not flush a freed window.
    if (m->setup.message)
      for (LocalVrdPrintSlot &s : m->setup.message->slots)
        if (s.window == w) s.window = nullptr, s.pending = 0;
    BmpWin_Free(w);
  }
  // The windows' tiles would otherwise stay on the layer after the windows are gone.
  QJL_BGSysFillScr(LAYER, 0);
  QJL_BGSysQueueScrLoad(LAYER);
  LocalVrdReturnIcon_Exit(&m->icon);
  QJL_HeapFree(m);
}

} // namespace QZ_NS
