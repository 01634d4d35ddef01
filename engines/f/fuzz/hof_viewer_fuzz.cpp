// Fuzz entry of the saved hall of fame as the computer's viewer reads it:
// the input is the block (30 entries, the next ring index and the total),
// then keys, a byte each (B, A, left, right, up, down by its value mod 6).
// The viewer runs over the block as its application, each key once the
// last transition has ended. Whatever the block holds, the entry shown is
// a stored one and the creature selected one of it, every name stays in
// its field, B ends the viewer within its fade, and the heaps it made are
// gone at its exit with all the scratch heap lent back.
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

#include "f/application.h"
#include "f/bg_config.h"
#include "f/hall_of_fame.h"
#include "f/heap.h"
#include "f/pc_hall_of_fame.h"
#include "f/screen_fade.h"
#include "f/string.h"
#include "f/system.h"

#include "f_fuzz.h"
#include "f_save_setup.h"

using namespace QZ_NS;

namespace {

enum : u32 { SPECIES_MEMBERS = 508, FRAME_CAP = 64 };

void Stop(const char *what) {
  std::fprintf(stderr, "hof_viewer_fuzz: %s\n", what);
  std::abort();
}

// The viewer's bank (the title's four slots, the level's one), a few
// species and move names, so that stored ids run past both.
romfix::Bytes MessageArchive() {
  std::vector<romfix::Bytes> banks(648);
  auto slots = [](const char *text, std::initializer_list<uint16_t> list) {
    std::vector<uint16_t> t = romfix::FCodes(text);
    t.pop_back();
    for (uint16_t slot : list)
      for (uint16_t c : {(uint16_t)0xFFFE, (uint16_t)0x0100, (uint16_t)1, slot}) t.push_back(c);
    t.push_back(0xFFFF);
    return t;
  };
  std::vector<std::vector<uint16_t>> texts, species, moves;
  texts.push_back(slots("TITLE", {0, 1, 2, 3}));
  texts.push_back(slots("LV", {0}));
  for (const char *t : {"OT", "MALE", "FEMALE", "/"}) texts.push_back(romfix::FCodes(t));
  for (u32 n = 0; n < 8; n++) species.push_back(romfix::FCodes(("VSK" + std::to_string(n)).c_str()));
  for (u32 n = 0; n < 8; n++) moves.push_back(romfix::FCodes(("MOVE" + std::to_string(n)).c_str()));
  banks[PC_HALL_OF_FAME_BANK] = romfix::FMessageBank(texts);
  banks[412] = romfix::FMessageBank(species);
  banks[647] = romfix::FMessageBank(moves);
  return romfix::Varc(banks);
}

// The viewer's layers as the kit's ROM gives them; the pictures' places
// and region.
void FillTables() {
  u32 size = 0;
  auto *layers = (BgTemplate *)PORT_AssetTestFind("KXEE", "pc_hall_of_fame_sPCHallOfFameLayers", &size);
  if (!layers || size != 2 * sizeof(BgTemplate)) Stop("no layers");
  const u8 bases[2][3] = {{30, 1, 0}, {29, 2, 2}};
  for (u32 i = 0; i < 2; i++) {
    layers[i] = BgTemplate{};
    layers[i].bufferSize = 0x800;
    layers[i].screenBase = bases[i][0], layers[i].charBase = bases[i][1], layers[i].priority = bases[i][2];
  }
  auto *region = (s32 *)PORT_AssetTestFind("KXEE", "pc_hall_of_fame_tileRegion", &size);
  if (!region || size != 16) Stop("no region");
  region[0] = region[1] = 0, region[2] = region[3] = 10;
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  ffuzz::StartErasedSave("qz_f_hof_viewer_fuzz", 0x40000);
  FillTables();
  const std::vector<romfix::Bytes> species(SPECIES_MEMBERS, romfix::FSpeciesMember(romfix::FSpecies{}));
  if (!romfix::WriteFile("v26", MessageArchive()) || !romfix::WriteFile("v2", romfix::Varc(species)) ||
      !romfix::WriteFile("v3", romfix::Varc(std::vector<romfix::Bytes>(8, romfix::Bytes(404, 0)))))
    Stop("no archives");
  // A ROM folder (its header) where a file missing, the default sprite
  // animation say, fails its read rather than asking for the ROM.
  if (!romfix::WriteFile("header.bin", romfix::Bytes(16, 0))) Stop("no header");
  // Every other archive empty, so that nothing read waits for a ROM.
  for (u32 id = 0; id < 195; id++) {
    const std::string name = "v" + std::to_string(id);
    if (!std::filesystem::exists(name) && !romfix::WriteFile(name, romfix::Varc({}))) Stop("no archive");
  }
}

void Frame(ApplicationManager *manager, bool &ended) {
  if (!ended) ended = ApplicationManager_Exec(manager);
  ExecScreenFade();
  gSystem.pressedKeys = 0;
}

void Check(ApplicationManager *manager) {
  if (manager->state != 2) return;
  const auto *app = (const PCHallOfFameAppData *)ApplicationManager_Data(manager);
  if (!app || !app->display) return;
  if (app->index < 0 || app->index >= app->storedEntries) Stop("an entry shown that is not stored");
  const HallOfFameEntryView &v = app->view;
  if (v.count < 0 || v.count > (s32)HALL_OF_FAME_VOSKEL) Stop("more creatures than an entry holds");
  if (v.count > 0 && (v.selected < 0 || v.selected >= v.count)) Stop("a creature selected past the entry");
  for (s32 k = 0; k < v.count; k++)
    if (String_Length(v.voskel[k].nickname) > HALL_OF_FAME_NICKNAME_UNITS ||
        String_Length(v.voskel[k].otName) > HALL_OF_FAME_OT_NAME_UNITS)
      Stop("a name past its field");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  static HallOfFame block;
  std::memset(&block, 0, sizeof block);
  if (size) std::memcpy(&block, data, std::min(size, sizeof block));  // an empty input may come as null
  const u32 free = HeapExp_FndGetTotalFreeSize(3);
  static const ApplicationManagerTemplate tmpl = {PCHallOfFameManager_Init, PCHallOfFameManager_Main,
                                                  PCHallOfFameManager_Exit, -1};
  ApplicationManager *manager = ApplicationManager_New(&tmpl, &block, 3);
  if (!manager) Stop("no manager");
  static const u32 kKeys[6] = {PAD_BUTTON_B, PAD_BUTTON_A, PAD_KEY_LEFT, PAD_KEY_RIGHT, PAD_KEY_UP, PAD_KEY_DOWN};
  bool ended = false;
  auto settle = [&] {
    for (u32 f = 0; f < FRAME_CAP && !ended; f++) {
      Frame(manager, ended);
      Check(manager);
      const auto *app = manager->state == 2 ? (const PCHallOfFameAppData *)ApplicationManager_Data(manager) : nullptr;
      if (app && !app->transitionRunning) break;
    }
  };
  settle();
  for (size_t at = sizeof block; at < size && !ended; at++) {
    if (data[at] % 6 == 0) break;  // B is the last key
    gSystem.pressedKeys = kKeys[data[at] % 6];
    settle();
  }
  gSystem.pressedKeys = PAD_BUTTON_B;
  for (u32 f = 0; f < FRAME_CAP && !ended; f++) Frame(manager, ended);
  if (!ended) Stop("B did not end the viewer");
  ApplicationManager_Free(manager);
  if (HeapExp_FndGetTotalFreeSize(HEAP_PC_HALL_OF_FAME_APP) != 0 ||
      HeapExp_FndGetTotalFreeSize(HEAP_PC_HALL_OF_FAME_DISPLAY) != 0)
    Stop("a heap of the viewer outlived it");
  if (HeapExp_FndGetTotalFreeSize(3) != free) Stop("the scratch heap kept blocks");
  return 0;
}
