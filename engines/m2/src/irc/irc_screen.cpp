// The checker's screens' shared pieces. A window keeps the message it shows:
// the pictures and letters are the ROM's, the message ids are the screens'.
#include "m2/irc_screen.h"

#include <cstring>

#include "host/frame_hooks.h"

#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/compatible_irc_sys.h"
#include "m2/g2d_io.h"
#include "m2/main.h"
#include "m2/strbuf.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {
// Gives its callers a common screen: background layers, sprites, text and message windows.
// IrcScreen_SetUp comes first, since the loaders do nothing without its layers and actor unit, and
// windows are opened on an IrcScreenText that has been set up. Printing queues text into a
// window's bitmap and marks the window pending; IrcScreen_Flush, called each frame, sends it to
// the screen once the queue is empty. The background and actor systems are created and deleted
// here only if none existed before.
enum : u32 { TEXT_ARCHIVE = 23, MESSAGE_ARCHIVE = 2, TICKS_PER_64_MS = 33514, WINDOW_CHARS = 255 };

void VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// Fills the window and queues its message; the title is centred.
void Draw(IrcScreenWindow *window) {
  IrcScreenText *t = window->text;
  // A window that could not be opened is skipped here, so callers may print to it without
  // checking.
  if (!window->window || !t || !t->msg || !t->queue) return;
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(window->window);
  QJL_BitmapFill(bitmap, window->fill);
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(t->msg, window->message);
  if (!raw) return;
  // With a word set, placeholders in the message are filled in; without one the text is copied as
  // it is.
  if (t->words) QJL_WordSetFormatStrbuf(t->words, window->buf, raw);
  else QJL_StrBufCopy(window->buf, raw);
  QJL_StrBufFree(raw);
  s32 x = 0, y = 0;
  if (window->centred && t->font) {
    PrintQueue_Clear(t->queue);
    // Half the room left over goes before the text: 100 pixels of text in a 160-pixel window start
    // at 30. Text larger than the window would give a negative start, so that becomes 0.
    x = ((s32)QJL_BitmapGetWidth(bitmap) - (s32)QJL_FontGetBlockWidth(window->buf, t->font, 0)) / 2;
    y = ((s32)QJL_BitmapGetHeight(bitmap) - (s32)QJL_FontGetBlockHeight(window->buf, t->font)) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
  }
  PrintQueue_PrintColor(t->queue, bitmap, x, y, window->buf, t->font, window->colour);
}
} // namespace

// 33514 ticks are 64 ms. Multiplying before dividing keeps the fraction: 1000 ticks give 64000 /
// 33514 = 1 ms.
u64 IrcScreen_NowMs64(void) { return (u64)PORT_GetTick() * 64 / TICKS_PER_64_MS; }
// The low 32 bits wrap after about 49 days, so compare by subtracting.
u32 IrcScreen_NowMs(void) { return (u32)IrcScreen_NowMs64(); }

void IrcScreen_SetUp(IrcScreenGraphics *g, const QJL_BGSysVRAMBanks *banks, const QJL_BGSysLCDConfig *lcd,
                     const u32 *layers, const u32 *modes, const QJL_BGSysHeader *setups, u32 count, u32 actors,
                     HeapID heap) {
  std::memset(g, 0, sizeof *g);
  // Only the pointer is kept, and IrcScreen_Free reads it, so the caller's array must last as long
  // as the graphics.
  g->layers = layers;
  g->layerCount = count;
  // Remembers whether the system was created here, so that Free leaves one belonging to someone
  // else alone.
  g->ownsBgSys = QJL_BGSysGet() ? 0 : 1;
  if (g->ownsBgSys) QJL_BGSysCreate(heap);
  QJL_BGSysSetVRAMBanks(banks);
  QJL_BGSysSetLCDConfig(lcd);
  for (u32 i = 0; i < count; i++) {
    if (layers[i] >= BG_LAYER_COUNT) continue;
    QJL_BGSysCreateBG(layers[i], &setups[i], modes[i]);
    QJL_BGSysClearScr(layers[i]);
    QJL_BGSysSetBGEnabled(layers[i], TRUE);
  }
  BmpWin_InitAllocator(heap);
  g->ownsActors = ClActSys_Get() ? 0 : 1;
  if (g->ownsActors) ClActSys_Create(&gClActSysSetupSplitScreens, banks, heap);
  g->unit = ClActUnit_Create((u16)actors, 0, heap);
  ClActUnit_UseSystemRenderer(g->unit);
  // 0 would count as a loaded resource, so -1 marks the empty ones.
  for (s32 &r : g->objRes) r = -1;
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  // Added last, because the callback uses both the background and the actor system.
  g->vblank = QJL_VBlankTCBAdd(VBlank, g, 0);
}

void IrcScreen_LoadBG(QJL_ArcTool *arc, u32 chars, u32 screen, u32 layer, HeapID heap) {
  if (!arc || !QJL_BGSysIsScrHeapExists(layer)) return;
  QJL_BGSysLoadArcVCGRStatic(arc, chars, layer, 0, 0, FALSE, heap);
  QJL_G2DIOLoadVSCRSync(arc, screen, layer, 0, 0, 0, FALSE, heap);
}

void IrcScreen_LoadObjects(IrcScreenGraphics *g, QJL_ArcTool *arc, u32 palette, u32 chars, u32 cells, u32 anims,
                           u32 vram, HeapID heap) {
  if (!arc || !g->unit) return;
  g->objRes[0] = ClActSys_LoadPltt(arc, palette, vram, 0, heap);
  g->objRes[1] = ClActSys_LoadChars(arc, chars, FALSE, vram, heap);
  g->objRes[2] = ClActSys_LoadCellAnims(arc, cells, anims, heap);
}

ClActor *IrcScreen_AddActor(IrcScreenGraphics *g, s16 x, s16 y, u16 sequence, u8 bgPriority, u32 vram, HeapID heap) {
  // All three resources are needed; after a failed load the caller gets null and has to test for
  // it.
  if (!g->unit || g->objRes[0] < 0 || g->objRes[1] < 0 || g->objRes[2] < 0) return nullptr;
  const ClActorSetup s = {x, y, sequence, 0, bgPriority};
  return ClActor_Create(g->unit, (u16)g->objRes[1], (u16)g->objRes[0], (u16)g->objRes[2], &s, vram, heap);
}

void IrcScreen_LoadFrame(IrcScreenGraphics *g, QJL_ArcTool *arc, u32 file, u32 layer, HeapID heap) {
  if (!arc || !QJL_BGSysIsScrHeapExists(layer)) return;
  QJL_BGSysFillChar(layer, 0, 1, 0);
  // The result packs the first character in the low 16 bits and the amount in the high 16. Free
  // takes it apart again.
  g->frameChars = QJL_BGSysLoadArcVCGRDynamic(arc, file, layer, 0, FALSE, heap);
  g->frameLayer = layer;
}

void IrcScreen_Free(IrcScreenGraphics *g) {
  // The callback goes first, as it uses the systems deleted below. Then the unit goes before its
  // resources, and the layers before the background system.
  if (g->vblank) QJL_TCBRemove(g->vblank);
  if (g->unit) ClActUnit_Delete(g->unit);
  if (g->objRes[1] >= 0) ClActSys_FreeChars((u32)g->objRes[1]);
  if (g->objRes[0] >= 0) ClActSys_FreePltt((u32)g->objRes[0]);
  if (g->objRes[2] >= 0) ClActSys_FreeCellAnims((u32)g->objRes[2]);
  if (g->frameChars && QJL_BGSysGet())
    QJL_BGSysFreeCharMemory(g->frameLayer, g->frameChars & 0xFFFF, g->frameChars >> 16);
  if (g->ownsActors) ClActSys_Delete();
  BmpWin_FreeAllocator();
  if (QJL_BGSysGet())
    for (u32 i = 0; i < g->layerCount; i++)
      if (g->layers[i] < BG_LAYER_COUNT) QJL_BGSysReleaseBG(g->layers[i]);
  if (g->ownsBgSys) QJL_BGSysFree();
  std::memset(g, 0, sizeof *g);
}

void IrcScreen_TextInit(IrcScreenText *text, u32 messageFile, HeapID heap) {
  text->font = QJL_FontCreate(TEXT_ARCHIVE, 0, FONT_STREAMED, FALSE, heap);
  text->queue = PrintQueue_CreateDefault(heap);
  text->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MESSAGE_ARCHIVE, messageFile, heap);
  text->words = QJL_WordSetSystemCreateDefault(heap);
}

// Releases in the reverse order of IrcScreen_TextInit, then clears the struct.
void IrcScreen_TextFree(IrcScreenText *text) {
  if (text->words) QJL_WordSetSystemFree(text->words);
  if (text->msg) QJL_MsgDataFree(text->msg);
  if (text->queue) PrintQueue_Free(text->queue);
  if (text->font) QJL_FontFree(text->font);
  std::memset(text, 0, sizeof *text);
}

void IrcScreen_OpenWindow(IrcScreenWindow *window, IrcScreenText *text, u32 layer, u8 x, u8 y, u8 width, u8 height,
                          u8 palette, u8 fill, u16 colour, BOOL centred, HeapID heap) {
  // These are stored before the layer check, so a window that fails to open still has its settings
  // but a null window pointer.
  window->text = text;
  window->fill = fill;
  window->colour = colour;
  window->centred = centred ? 1 : 0;
  if (!QJL_BGSysGet() || !QJL_BGSysIsScrHeapExists(layer)) return;
  window->window = BmpWin_CreateDynamic(layer, x, y, width, height, palette, 0);
  if (!window->window) return;
  window->buf = QJL_StrBufCreate(WINDOW_CHARS, heap);
  QJL_BitmapFill(BmpWin_GetBitmap(window->window), fill);
  BmpWin_FlushChar(window->window);
  BmpWin_FlushMap(window->window);
}

void IrcScreen_DrawFrame(const IrcScreenWindow *window, const IrcScreenGraphics *g, u8 palette) {
  if (!window->window || !g->frameChars) return;
  BmpWin_DrawFrame(window->window, BMPWIN_FRAME_LOAD, (u16)(g->frameChars & 0xFFFF), palette);
}

void IrcScreen_CloseWindow(IrcScreenWindow *window) {
  if (window->window) BmpWin_Free(window->window);
  if (window->buf) QJL_StrBufFree(window->buf);
  window->window = nullptr;
  window->buf = nullptr;
  window->text = nullptr;
}

void IrcScreen_Print(IrcScreenWindow *window, u32 message) {
  window->message = message;
  // Cleared here, so IrcScreen_PrintNamed has to set it after calling this.
  window->named = 0;
  window->pending = 1;
  window->prints++;
  Draw(window);
}

void IrcScreen_PrintNamed(IrcScreenWindow *window, IrcScreenText *text, const CompatibleIrcProfile *peer,
                          u32 message) {
  if (text->words && peer) {
    // The peer's name came from the other machine: at most its fixed length.
    u16 name[PLAYER_NAME_CHARS + 1];
    // A full-length name has no end mark of its own, hence the extra element holding 0xFFFF.
    std::memcpy(name, peer->player.name, sizeof peer->player.name);
    name[PLAYER_NAME_CHARS] = 0xFFFF;
    copyVarForText(text->words, 0, name);
  }
  IrcScreen_Print(window, message);
  window->named = 1;
}

void IrcScreen_Flush(IrcScreenText *text, IrcScreenWindow *const *windows, u32 count) {
  // While text is still being printed nothing is sent and the pending marks stay, so a half-drawn
  // message does not appear.
  if (text->queue && !PrintQueue_Main(text->queue)) return;
  for (u32 i = 0; i < count; i++) {
    if (windows[i]->pending && windows[i]->window) BmpWin_FlushChar(windows[i]->window);
    windows[i]->pending = 0;
  }
}

} // namespace QZ_NS
