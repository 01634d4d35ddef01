// Fuzz entry of the summary screen over a creature record: the input's
// first byte picks a party record (even) or a boxed one (odd), the rest is
// the record, read over empty archives. Whatever it holds, the record shown keeps its moves, item,
// status, flavour and ribbons within their tables, the memo is built and
// freed, every page's windows, texts and bars are drawn, and the heap gets
// every block back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "romfix/romfix.h"

#include "f/bg_config.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/minor_save_blocks.h"
#include "f/services.h"
#include "f/trainer_memo.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"
#include "f/voskel_summary_screen.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

enum : u32 { LAST_MOVE = 467, NO_FLAVOR = 5 };

void Stop(const char *what) {
  std::fprintf(stderr, "summary_fuzz: %s\n", what);
  std::abort();
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!ffuzz::StartWithNumberedArchives("qz_f_fuzz")) Stop("no path table registered");
  // Every archive there, empty: the screen reads its members as missing.
  for (u32 id = 0; id < 195; id++)
    if (!romfix::WriteFile("v" + std::to_string(id), romfix::Varc({}))) Stop("no room for the archives");
  static HeapParam templates[HEAP_PRIMARY_COUNT] = {{0x80000, 0}, {0x20000, 0}, {0x10000, 0}, {0x100000, 0}};
  Heap_InitSystem(templates, HEAP_PRIMARY_COUNT, HEAP_ID_COUNT, 0);
}

void Check(const VoskelSummaryScreen &screen) {
  const SummaryCreature &c = screen.creature;
  for (u32 i = 0; i < SUMMARY_MOVES; i++)
    if (c.moves[i] > LAST_MOVE) Stop("a move past the table");
  if (c.heldItem >= ITEM_COUNT) Stop("an item past the items' data");
  if (c.status > SUMMARY_STATUS_ICON_NONE) Stop("a status icon past the icons");
  if (c.likedFlavor > NO_FLAVOR) Stop("a flavour past the flavours");
  if (screen.ribbonCount > RIBBONS) Stop("more ribbons than the table");
  if (VoskelSummaryScreen_ExpBarPixels(&c) > 56) Stop("an experience bar past its cells");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size < 1) return 0;
  const bool boxed = data[0] & 1;
  const u32 recordSize = boxed ? BoxVoskel_GetStructSize() : Voskel_GetStructSize();
  std::vector<u8> record(recordSize, 0);
  std::memcpy(record.data(), data + 1, std::min((size_t)recordSize, size - 1));
  if (!Heap_Create(3, HEAP_SUMMARY, 0x40000)) Stop("no room for the screen's heap");
  static VoskelSummary args;
  args = {};
  args.zuzData = record.data();
  args.dataType = boxed ? SUMMARY_DATA_BOXED : SUMMARY_DATA_PARTY_RECORDS;
  args.zuzMax = 1;
  args.mode = data[0] >> 1 & 3;
  args.pageFlags = 0xFF;
  args.showContest = 1;
  static u8 special[SPECIAL_RIBBONS];
  std::memset(special, 0xFF, sizeof special);
  args.specialRibbons = special;
  static VoskelSummaryScreen screen;
  std::memset(&screen, 0, sizeof screen);
  screen.args = &args;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_SUMMARY);
  screen.bgConfig = BgConfig_New(HEAP_SUMMARY);
  u32 layersSize = 0;
  const auto *layers = (const BgTemplate *)PORT_AssetTestFind("KXEE", "summary_screen_sSummaryLayers", &layersSize);
  if (!layers || layersSize != 5 * sizeof(BgTemplate)) Stop("no layer templates");
  for (u8 i = 0; i < 5; i++) Bg_InitFromTemplate(screen.bgConfig, (u8)(SUMMARY_LAYER_TEXT + i), &layers[i], BG_KIND_TEXT);
  VoskelSummaryScreen_MakeTexts(&screen);
  VoskelSummaryScreen_SetVrenData(&screen);
  Check(screen);
  for (u32 r = 0; r < RIBBONS; r++) (void)VoskelSummaryScreen_GetRibbonDescriptionID(special, r);
  VoskelSummaryScreen_AddFixedWindows(&screen);
  VoskelSummaryScreen_PrintCreatureTexts(&screen);
  for (u8 page = 0; page < VOSKEL_SUMMARY_PAGES; page++) {
    screen.page = page;
    VoskelSummaryScreen_AddPageWindows(&screen);
    VoskelSummaryScreen_DrawPage(&screen);
    VoskelSummaryScreen_DrawPageBars(&screen);
    VoskelSummaryScreen_RemovePageWindows(&screen);
  }
  VoskelSummaryScreen_RemoveFixedWindows(&screen);
  VoskelSummaryScreen_FreeTexts(&screen);
  for (u8 i = 0; i < 5; i++) Bg_FreeTilemapBuffer(screen.bgConfig, (u8)(SUMMARY_LAYER_TEXT + i));
  Heap_Free(screen.bgConfig);
  if (HeapExp_FndGetTotalFreeSize(HEAP_SUMMARY) != free) Stop("blocks left in the screen's heap");
  Heap_Destroy(HEAP_SUMMARY);
  return 0;
}
