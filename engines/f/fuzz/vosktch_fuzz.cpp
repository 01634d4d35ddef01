// Fuzz entry of the touch-screen watch over the field: the input is the
// watch block (280 bytes), the party, the day care and the berry patches
// as the save holds them, the apps' resident memory (0x3000 bytes), then a
// touch a frame (x, y and a held byte). What the input lacks keeps the
// kit's saved game with the watch given. The field makes the watch as the
// save has it, then once with each app up, its memory the one parked, for a
// few frames under the touches. Whatever the bytes, the watch comes up and
// shuts down in bounded frames, and its heaps go back to heap 3.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hw/sim_frame.h"
#include "hw/sim_hw.h"
#include "host/asset.h"
#include "host/machine.h"
#include "host/qzgame.h"
#include "os/os_arena.h"
#include "os/os_thread.h"
#include "romfix/romfix.h"
#include "testsupport/build_files.h"
#include "testsupport/fuzz_overlay_table.h"
#include "testsupport/temp_folder.h"
#include "tp/tp.h"

#include "f/application.h"
#include "f/battle_regulation.h"
#include "f/berry_patches.h"
#include "f/bottom_screen.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/resident_memory.h"
#include "f/save_data.h"
#include "f/vosktch_save.h"
#include "f/vosktch_system.h"

#include "fkit.h"

using namespace QZ_NS;

namespace {

enum : u32 { FRAME_CAP = 120, APP_FRAMES = 8, TOUCH_BYTES = 3, PARENT_HEAP = 3, ARCHIVES = 195 };

void Stop(const char *what) {
  std::fprintf(stderr, "vosktch_fuzz: %s\n", what);
  std::abort();
}

// A block of the save the input lays over, with the kit's bytes to start
// each input from.
struct Block {
  u8 *at;
  u32 size;
  std::vector<u8> kit;
};
std::vector<Block> sBlocks;

std::string ArchivePath(u32 n) {
  return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
}

// The kit's image fills the tables, its game folder is the working one,
// and the game continues the saved game with the watch given onto the field.
void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string kit = BuildFile(F_KIT, "engine F's kit (f_kit)");
  // The apps are overlays of the game's own, whatever table another entry
  // of this program answers with.
  qzfuzz::gOverlaysFromTheHost = true;
  PORT_AssetSetRom("KXEE", (kit + "/KXEE.vhx").c_str());
  PORT_SetGame("KXEE");
  if (PORT_AssetsLoad("KXEE") != 1) Stop("the kit's tables do not load");
  std::filesystem::current_path(NewScratchDir("qz_f_vosktch_fuzz"));
  std::filesystem::copy(kit + "/game/KXEE", ".", std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(kit + "/" + fkit::kWatchSavedGamePath, "save.bin",
                             std::filesystem::copy_options::overwrite_existing);
  // Every archive the kit lacks opens empty, so that nothing waits for an
  // extraction.
  for (u32 id = 0; id < ARCHIVES; id++) {
    const std::string path = ArchivePath(id);
    if (std::filesystem::exists(path)) continue;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!romfix::WriteFile(path, romfix::Varc({}))) Stop("no empty archive");
  }
  SIM_VCountPin(-1);
  SIM_OsMarkSnapshot();
  // No key held (the registers are active low), the lid open.
  SIM_Write<u16>(s_ioreg9, 0x130, 0x3FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  OS_InitArena();
  PortArena_Init();
  VantorStartUp();
  InitApplication();
  EnqueueApplication(-1, &gFieldSystemContinueTemplate);
  bool up = false;
  for (u32 f = 0; f < 300 && !up; f++) {
    MainLoopPass();
    up = sFieldSystem && sFieldSystem->runningFieldMap && !sFieldSystem->task && f > 10;
  }
  if (!up || !FieldSystem_GetVosktchSystem()) Stop("the field or its watch does not come up");
  SaveData *save = sFieldSystem->saveData;
  sBlocks = {{(u8 *)SaveData_GetVosktch(save), (u32)sizeof(Vosktch), {}},
             {(u8 *)SaveData_GetParty(save), Party_SaveSize(), {}},
             {(u8 *)SaveData_GetDaycare(save), Daycare_SaveSize(), {}},
             {(u8 *)MiscSaveBlock_GetBerryPatches(save), (u32)(BERRY_PATCHES * sizeof(BerryPatch)), {}}};
  for (Block &b : sBlocks) b.kit.assign(b.at, b.at + b.size);
}

const uint8_t *sTouches;
size_t sTouchCount, sTouchAt;

// One frame under the input's next touch (none once they run out).
void Frame() {
  if (sTouchAt < sTouchCount) {
    const uint8_t *t = sTouches + TOUCH_BYTES * sTouchAt++;
    ::s_tpData = {(u16)(t[0] % 256), (u16)(t[1] % 192), (u16)(t[2] & 1), TP_VALIDITY_VALID};
  } else {
    ::s_tpData = {};
  }
  MainLoopPass();
}

VosktchSystem *Watch() { return (VosktchSystem *)FieldSystem_GetVosktchSystem(); }

// The field shuts the watch down as leaving it does.
void Close() {
  FieldSystem_EndBottomScreen(sFieldSystem);
  for (u32 f = 0; f < FRAME_CAP && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) Frame();
  if (!FieldSystem_IsBottomScreenDone(sFieldSystem) || Watch()) Stop("the watch does not shut down");
}

// The field makes the watch again; it reaches its app and runs it a few
// frames, then shuts down.
void Open() {
  FieldSystem_InitBottomScreen(sFieldSystem);
  VosktchSystem *s = Watch();
  if (s) {
    u32 f = 0;
    while (Watch() && Watch()->state != VOSKTCH_STATE_UPDATE_APP && f < FRAME_CAP) Frame(), f++;
    if (f == FRAME_CAP) Stop("the watch does not reach its app");
  }
  for (u32 f = 0; f < APP_FRAMES; f++) Frame();
  ::s_tpData = {};
  Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  // The watch the continue made goes first; each input after finds none.
  static bool first = true;
  if (first) Close();
  first = false;
  const u32 parentFree = HeapExp_FndGetTotalFreeSize(PARENT_HEAP);
  size_t at = 0;
  for (Block &b : sBlocks) {
    std::memcpy(b.at, b.kit.data(), b.size);
    const size_t n = at < size ? std::min<size_t>(b.size, size - at) : 0;
    if (n) std::memcpy(b.at, data + at, n);
    at += b.size;
  }
  static u8 memory[VOSKTCH_MEMORY_SIZE];
  std::memset(memory, 0, sizeof memory);
  if (at < size) std::memcpy(memory, data + at, std::min<size_t>(sizeof memory, size - at));
  at += sizeof memory;
  sTouches = at < size ? data + at : nullptr;
  sTouchCount = at < size ? (size - at) / TOUCH_BYTES : 0;
  sTouchAt = 0;
  auto *watch = (Vosktch *)sBlocks[0].at;
  // The watch as the save has it, its current app's memory parked.
  VosktchMemory_Write32(Vosktch_CurrentAppID(watch), memory, sizeof memory);
  Open();
  // Then each app in turn, on a watch that is given.
  Vosktch_Enable(watch);
  for (u32 id = 0; id < VOSKTCH_APPS; id++) {
    watch->currentApp = (s8)id;
    VosktchMemory_Write32(id, memory, sizeof memory);
    Open();
  }
  if (HeapExp_FndGetTotalFreeSize(PARENT_HEAP) != parentFree) Stop("the watch kept blocks of heap 3");
  return 0;
}
