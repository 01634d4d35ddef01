// Fuzz entry of the saved journal: the input is the journal block (ten day
// pages of 112 bytes), then the fold table (nine rows of 32 columns). Every
// page is printed into both window sets as the journal screen prints it,
// over the journal's message bank, then folded away and back as a page
// turn draws it. Whatever the block holds, every
// line lands on one of the body's nine lines or the title's, a page without
// a title prints nothing, no line outgrows the scratch string and the
// screen's heap gets back all that a page lent.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "romfix/fmsgfix.h"
#include "romfix/fvoskfix.h"
#include "romfix/romfix.h"

#include "f/bg_config.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/journal_app.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/window.h"

#include "f_fuzz.h"
#include "f_save_setup.h"

using namespace QZ_NS;

namespace {

enum : u32 { LINES = 9, LINE_HEIGHT = 16, SCRATCH = 128, SPECIES_MEMBERS = 508 };

void Stop(const char *what) {
  std::fprintf(stderr, "journal_fuzz: %s\n", what);
  std::abort();
}

struct Printed {
  const Window *window;
  u32 y, length;
};
std::vector<Printed> sPrinted;
// Only this entry's lines are kept from the screen; the others' draw.
bool sWatching = false;

JournalApp *sApp;

// The journal's bank: each text "J" and its number with two slots; the
// place and trainer names.
romfix::Bytes MessageArchive() {
  std::vector<romfix::Bytes> banks(619);
  std::vector<std::vector<uint16_t>> journal, places, trainers;
  for (u32 n = 0; n < 103; n++) {
    std::vector<uint16_t> t = romfix::FCodes(("J" + std::to_string(n)).c_str());
    t.pop_back();
    for (uint16_t slot : {0, 1})
      for (uint16_t c : {(uint16_t)0xFFFE, (uint16_t)0x0100, (uint16_t)1, slot}) t.push_back(c);
    t.push_back(0xFFFF);
    journal.push_back(t);
  }
  for (u32 n = 0; n < 20; n++) places.push_back(romfix::FCodes(("PLACE" + std::to_string(n)).c_str()));
  for (u32 n = 0; n < 8; n++) trainers.push_back(romfix::FCodes(("TRAINER" + std::to_string(n)).c_str()));
  banks[366] = romfix::FMessageBank(journal);
  banks[433] = romfix::FMessageBank(places);
  banks[618] = romfix::FMessageBank(trainers);
  return romfix::Varc(banks);
}

// The screen's layer and window templates as the kit's ROM gives them.
void FillTables() {
  u32 size = 0;
  auto *layers = (BgTemplate *)PORT_AssetTestFind("KXEE", "journal_controller_sJournalLayers", &size);
  if (!layers || size != 4 * sizeof(BgTemplate)) Stop("no layers");
  const u8 bases[4][3] = {{0, 1, 0}, {1, 3, 2}, {2, 5, 1}, {3, 5, 3}};
  for (u32 i = 0; i < 4; i++) {
    layers[i] = BgTemplate{};
    layers[i].bufferSize = 0x800;
    layers[i].screenBase = bases[i][0], layers[i].charBase = bases[i][1], layers[i].priority = bases[i][2];
  }
  auto *windows = (WindowTemplate *)PORT_AssetTestFind("KXEE", "journal_printer_sJournalWindowTemplates", &size);
  if (!windows || size != JOURNAL_WINDOWS * sizeof(WindowTemplate)) Stop("no windows");
  const u16 bodyTile = (u16)(1 + fkit::kJournalTitleWindow[2] * fkit::kJournalTitleWindow[3]);
  for (u8 set = 0; set < 2; set++) {
    const u8 *t = fkit::kJournalTitleWindow, *b = fkit::kJournalBodyWindow;
    windows[2 * set] = {set, t[0], t[1], t[2], t[3], 15, 1};
    windows[2 * set + 1] = {set, b[0], b[1], b[2], b[3], 15, bodyTile};
  }
}

u8 *sFold;

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  SaveData *save = ffuzz::StartErasedSave("qz_f_journal_fuzz", 0x60000);
  FillTables();
  u32 size = 0;
  sFold = (u8 *)PORT_AssetTestFind("KXEE", "journal_controller_sJournalFoldTable", &size);
  if (!sFold || size != JOURNAL_FOLD_FRAMES * 32) Stop("no fold table");
  // The species a caught creature's name is made from, their experience
  // tables, and the trainers.
  const std::vector<romfix::Bytes> species(SPECIES_MEMBERS, romfix::FSpeciesMember(romfix::FSpecies{}));
  if (!save || !romfix::WriteFile("v26", MessageArchive()) || !romfix::WriteFile("v2", romfix::Varc(species)) ||
      !romfix::WriteFile("v3", romfix::Varc(std::vector<romfix::Bytes>(8, romfix::Bytes(404, 0)))) ||
      !romfix::WriteFile("v57", romfix::Varc(std::vector<romfix::Bytes>(8, romfix::Bytes(20, 0)))) ||
      !Heap_Create(3, HEAP_JOURNAL, 0x20000))
    Stop("no save, archives or heap 42");
  // Every other archive empty, so that nothing read waits for a ROM.
  for (u32 id = 0; id < 195; id++) {
    const std::string name = "v" + std::to_string(id);
    if (!std::filesystem::exists(name) && !romfix::WriteFile(name, romfix::Varc({}))) Stop("no archive");
  }
  sApp = (JournalApp *)Heap_Alloc(HEAP_JOURNAL, sizeof(JournalApp));
  if (!sApp) Stop("no room for the screen");
  std::memset(sApp, 0, sizeof *sApp);
  sApp->saveData = save;
  sApp->journal = SaveData_GetJournal(save);
  sApp->bgConfig = BgConfig_New(HEAP_JOURNAL);
  auto *layers = (const BgTemplate *)PORT_AssetTestFind("KXEE", "journal_controller_sJournalLayers", &size);
  if (!sApp->bgConfig) Stop("no layers");
  for (u8 layer = 0; layer < 4; layer++) Bg_InitFromTemplate(sApp->bgConfig, layer, &layers[layer], BG_KIND_TEXT);
  sApp->messages = MessageLoader_Init(0, 26, JOURNAL_BANK, HEAP_JOURNAL);
  sApp->strTemplate = StringTemplate_Default(HEAP_JOURNAL);
  sApp->scratch = String_Init(SCRATCH, HEAP_JOURNAL);
  if (!sApp->messages || !sApp->strTemplate || !sApp->scratch) Stop("no messages");
  JournalPrinter_AddWindows(sApp);
}

}  // namespace

// The lines as the printer hands them over; nothing is drawn.
extern "C" u8 __real__ZN3kov33Text_AddPrinterWithParamsAndColorEPNS_6WindowEjPKNS_6StringEjjjjPFiPNS_19TextPrinterTemplateEtE(
    Window *, u32, const String *, u32, u32, u32, u32, TextPrinterCallback);
extern "C" u8 __wrap__ZN3kov33Text_AddPrinterWithParamsAndColorEPNS_6WindowEjPKNS_6StringEjjjjPFiPNS_19TextPrinterTemplateEtE(
    Window *window, u32 font, const String *string, u32 x, u32 y, u32 speed, u32 colour,
    TextPrinterCallback callback) {
  if (!sWatching)
    return __real__ZN3kov33Text_AddPrinterWithParamsAndColorEPNS_6WindowEjPKNS_6StringEjjjjPFiPNS_19TextPrinterTemplateEtE(
        window, font, string, x, y, speed, colour, callback);
  sPrinted.push_back({window, y, string ? String_Length(string) : 0});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  Journal *journal = sApp->journal;
  std::memset(journal, 0, sizeof *journal);
  if (size) std::memcpy(journal, data, std::min(size, sizeof *journal));  // an empty input may come as null
  // The fold table follows; what the input lacks keeps every column.
  for (u32 i = 0; i < JOURNAL_FOLD_FRAMES * 32; i++)
    sFold[i] = sizeof *journal + i < size ? data[sizeof *journal + i] : (u8)(i % 32);
  for (u32 page = 0; page < JOURNAL_PAGES; page++) {
    const u32 title = journal->pages[page].title;
    const bool exists = (title & 0x7F) || (title >> 7 & 0xF) || (title >> 14 & 0x1F);
    for (u32 set = 0; set < 2; set++) {
      sPrinted.clear();
      sApp->page = (s8)page;
      const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_JOURNAL);
      sWatching = true;
      JournalPrinter_PrintEntry(sApp, set);
      sWatching = false;
      if (HeapExp_FndGetTotalFreeSize(HEAP_JOURNAL) != free) Stop("a page kept blocks of the heap");
      if (!exists && !sPrinted.empty()) Stop("a page without a title printed");
      u32 body = 0;
      for (const Printed &p : sPrinted) {
        if (p.length >= SCRATCH) Stop("a line past the scratch string");
        if (p.window == &sApp->windows[2 * set]) {
          if (p.y != 0) Stop("a title line off the title");
        } else if (p.window == &sApp->windows[2 * set + 1]) {
          if (p.y % LINE_HEIGHT || p.y / LINE_HEIGHT >= LINES) Stop("a body line off the body's lines");
          body++;
        } else {
          Stop("a line in the other set's windows");
        }
      }
      if (body > LINES) Stop("more body lines than the page has");
    }
  }
  // A page turn's folds over what the layers show.
  const void *shown = Bg_GetTilemapBuffer(sApp->bgConfig, 0);
  if (!shown) Stop("no text layer");
  std::memcpy(sApp->textCopy, shown, sizeof sApp->textCopy);
  for (u32 frame = 0; frame < JOURNAL_FOLD_FRAMES; frame++) {
    JournalController_DrawFoldFrame(sApp, 0, sApp->textCopy, frame);
    JournalController_DrawFoldFrame(sApp, 3, sApp->pageCopy, JOURNAL_FOLD_FRAMES - 1 - frame);
  }
  return 0;
}
