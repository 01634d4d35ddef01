// Printing a full journal page: the kit's journal save's newest page (its
// title, place, arrival, item, catch, trainer and link battle lines) into
// one window set, with the kit's font and message archive, as a page turn
// prints the page it uncovers. The save replaces the folder's, so this
// runs in a process of its own.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "card/card.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/journal_app.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/window.h"
#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_journal_bench {

JournalApp *Prepared() {
  static JournalApp *app = nullptr;
  if (app) return app;
  ftest::BenchInKitHeaps();
  std::filesystem::remove("save.bin");
  std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kJournalSavedGamePath).c_str()), "save.bin");
  CARD_Init();
  InitCRC16Table(0);
  auto *save = (SaveData *)new u8[sizeof(SaveData)];
  SaveData_PortLoad(save);
  Fonts_Init();
  Font_InitManager(0, 0);
  Font_UseImmediateGlyphAccess(0, 0);
  if (!Heap_Create(3, HEAP_JOURNAL, 0x20000)) return nullptr;
  app = (JournalApp *)Heap_Alloc(HEAP_JOURNAL, sizeof(JournalApp));
  std::memset(app, 0, sizeof *app);
  app->saveData = save;
  app->journal = SaveData_GetJournal(save);
  app->bgConfig = BgConfig_New(HEAP_JOURNAL);
  u32 size = 0;
  const auto *layers = (const BgTemplate *)PORT_AssetTestFind("KXEE", "journal_controller_sJournalLayers", &size);
  if (!layers || size != 4 * sizeof(BgTemplate)) return app = nullptr;
  for (u8 layer = 0; layer < 4; layer++) Bg_InitFromTemplate(app->bgConfig, layer, &layers[layer], BG_KIND_TEXT);
  app->messages = MessageLoader_Init(0, 26, JOURNAL_BANK, HEAP_JOURNAL);
  app->strTemplate = StringTemplate_Default(HEAP_JOURNAL);
  app->scratch = String_Init(128, HEAP_JOURNAL);
  JournalPrinter_AddWindows(app);
  return app;
}

void BM_JournalFullPagePrinted(benchmark::State &state) {
  JournalApp *app = Prepared();
  if (!app) {
    state.SkipWithError("the journal's page could not be set up");
    return;
  }
  app->page = 0;
  for (auto _ : state) JournalPrinter_PrintEntry(app, 0);
  u32 title = 0;
  JournalEntry_GetData(app->journal, &title, JOURNAL_ENTRY_TITLE, 0);
  if (title != fkit::kKitJournalTitles[0]) state.SkipWithError("the kit's journal page is not the one printed");
}
BENCHMARK(BM_JournalFullPagePrinted);

}  // namespace f_journal_bench
