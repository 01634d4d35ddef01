// The checker's screens' shared pieces. A window keeps the message it shows:
// the pictures and letters are the ROM's, the message ids are the screens'.
#include "m2/irc_screen.h"

#include <cstring>

#include "host/frame_hooks.h"

#include "m2/bmpwin.h"
#include "m2/compatible_irc_sys.h"

namespace QZ_NS {

namespace {
enum : u32 { TEXT_ARCHIVE = 23, MESSAGE_ARCHIVE = 2, TICKS_PER_64_MS = 33514 };
}

u64 IrcScreen_NowMs64(void) { return (u64)PORT_GetTick() * 64 / TICKS_PER_64_MS; }
u32 IrcScreen_NowMs(void) { return (u32)IrcScreen_NowMs64(); }

void IrcScreen_SetUp(IrcScreenGraphics *g, const QJL_BGSysVRAMBanks *banks, const QJL_BGSysLCDConfig *lcd,
                     const u32 *layers, const u32 *modes, const QJL_BGSysHeader *setups, u32 count, u32 actors,
                     HeapID heap) {
  std::memset(g, 0, sizeof *g);
  g->layers = layers;
  g->layerCount = count;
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
}

void IrcScreen_Free(IrcScreenGraphics *g) {
  if (g->unit) ClActUnit_Delete(g->unit);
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

void IrcScreen_TextFree(IrcScreenText *text) {
  if (text->words) QJL_WordSetSystemFree(text->words);
  if (text->msg) QJL_MsgDataFree(text->msg);
  if (text->queue) PrintQueue_Free(text->queue);
  if (text->font) QJL_FontFree(text->font);
  std::memset(text, 0, sizeof *text);
}

void IrcScreen_Print(IrcScreenWindow *window, u32 message) {
  window->message = message;
  window->named = 0;
  window->pending = 1;
  window->prints++;
}

void IrcScreen_PrintNamed(IrcScreenWindow *window, IrcScreenText *text, const CompatibleIrcProfile *peer,
                          u32 message) {
  if (text->words && peer) {
    // The peer's name came from the other machine: at most its fixed length.
    u16 name[PLAYER_NAME_CHARS + 1];
    std::memcpy(name, peer->player.name, sizeof peer->player.name);
    name[PLAYER_NAME_CHARS] = 0xFFFF;
    copyVarForText(text->words, 0, name);
  }
  IrcScreen_Print(window, message);
  window->named = 1;
}

void IrcScreen_Flush(IrcScreenText *text, IrcScreenWindow *const *windows, u32 count) {
  if (text->queue && !PrintQueue_Main(text->queue)) return;
  for (u32 i = 0; i < count; i++) windows[i]->pending = 0;
}

} // namespace QZ_NS
