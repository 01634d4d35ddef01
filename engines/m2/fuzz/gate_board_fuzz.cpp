// Fuzz entry of the route gates' news board over its two ROM files: the
// input is a u16 (little-endian) length n, then n bytes of gate records
// (archive 172, cut into files of 124 bytes, the last one maybe short) and
// the rest board entries (archive 164, files of 36 bytes). For a few zones
// (the first and last record's, the home-city gate, one no record names),
// both editions, and the three news sets (the plain one; every entry live;
// the hall-of-fame news), the real set-up steps read the record and the
// entries and put the items on a board without a model. The message files
// are short, so most of the records' message ids lie past them.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "card/card.h"
#include "m2_fuzz.h"
#include "m2_fuzz_memfiles.h"
#include "m2/elboard.h"
#include "m2/event_work.h"
#include "m2/fieldmap.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_gate.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"

using namespace QZ_NS;

namespace {

constexpr uint32_t kRecordSize = sizeof(GimmickGateZoneData), kEntrySize = sizeof(GimmickGateBoardEntry);
constexpr uint32_t kArchives = GIMMICK_GATE_RECORD_ARC + 1;
// The editions the records choose by: 0 runs the copy's own.
uint32_t gEdition = 0;

std::vector<uint16_t> Text(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// Message archive 2: file 43 has 40 texts (the weather line and the counted
// news ids lie past it), file 109 four place names.
const char **GameFolder() {
  static const char *paths[kArchives];
  static bool made = false;
  if (made) return paths;
  made = true;
  m2fuzz::ScratchArchive();
  std::vector<std::vector<uint16_t>> news, places;
  for (int n = 0; n < 40; n++) news.push_back(Text("news " + std::to_string(n)));
  for (int n = 0; n < 4; n++) places.push_back(Text("place " + std::to_string(n)));
  std::vector<romfix::Bytes> messages(110);
  messages[GIMMICK_GATE_MSG_FILE] = romfix::MessageFile({news});
  messages[109] = romfix::MessageFile({places});
  m2fuzz::KeepFile("empty.varc", romfix::Varc({}));
  m2fuzz::KeepFile("messages.varc", romfix::Varc(messages));
  for (const char *&p : paths) p = "empty.varc";
  paths[2] = "messages.varc";
  paths[GIMMICK_GATE_ENTRY_ARC] = "entries.varc";
  paths[GIMMICK_GATE_RECORD_ARC] = "records.varc";
  return paths;
}

// The bytes as files of `size`, the last one holding what is left.
romfix::Bytes Files(const uint8_t *data, size_t length, uint32_t size) {
  std::vector<romfix::Bytes> files;
  for (size_t at = 0; at < length; at += size)
    files.emplace_back(data + at, data + (length - at < size ? length : at + size));
  return romfix::Varc(files);
}

uint32_t Word(const uint8_t *data, size_t length, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; i++) v |= (uint32_t)(at + i < length ? data[at + i] : 0) << (8 * i);
  return v;
}

} // namespace

// The records' edition choice for both editions of the one copy built here.
extern "C" u32 __real__ZN3kav14getGameVersionEv();
extern "C" u32 __wrap__ZN3kav14getGameVersionEv() { return gEdition ? gEdition : __real__ZN3kav14getGameVersionEv(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char **paths = GameFolder();
  const size_t body = size < 2 ? 0 : size - 2;
  const uint8_t *records = data + (size < 2 ? size : 2);
  size_t split = size < 2 ? 0 : (size_t)(data[0] | data[1] << 8);
  if (split > body) split = body;
  const uint8_t *entries = records + split;
  const size_t entryBytes = body - split;
  if (!m2fuzz::KeepFile("records.varc", Files(records, split, kRecordSize)) ||
      !m2fuzz::KeepFile("entries.varc", Files(entries, entryBytes, kEntrySize)))
    return 0;
  m2fuzz::Heaps();
  m2fuzz::GameFrame();
  QJL_HeapCreateChild(0, 7, 0x27000);  // the save's initialisers' heap
  QJL_ArcSysInit(paths, kArchives);
  CARD_Enable(TRUE);
  cardi_common.lock_owner = CARD_LOCK_FREE;
  cardi_common.cmd = &cardi_arg;
  const uint32_t lastRecord = split ? (uint32_t)((split - 1) / kRecordSize * kRecordSize) : 0;
  const u32 zones[4] = {Word(records, split, 0), Word(records, split, lastRecord), 375, 377};
  m2fuzz::UntilStopped([&] {
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    QJL_HIDInit(0, 2);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    GameData *gd = GameData_Create(0);
    static GameSystem sys;
    static Field field;
    sys = GameSystem{};
    sys.gameData = gd;
    field = Field{};
    field.gameSystem = &sys;
    field.gameData = gd;
    EventWork *events = GameData_GetEventWork(gd);
    for (u32 edition : {22u, 23u}) {
      gEdition = edition;
      for (u32 zone : zones) {
        PlayerState_SetZoneID(GameData_GetPlayerState(gd), (u16)zone);
        for (u32 set = 0; set < 3; set++) {
          GimmickGateWork w{};
          w.heapId = 0;
          w.field = &field;
          w.gameData = gd;
          w.gameSystem = &sys;
          w.record = (GimmickGateZoneData *)QJL_HeapAlloc(0, sizeof(GimmickGateZoneData), TRUE);
          ElboardSetup setup{};
          setup.heapId = 0;
          setup.capacity = GIMMICK_GATE_ITEMS;
          setup.windowWidth = 8;
          setup.gap = 3;
          w.board = Elboard_Create(&setup);
          GimmickGate_LoadZoneData(&w);
          GimmickGate_LoadBoardEntries(&w);
          // Set 1 makes every entry live; set 2 adds the hall-of-fame news.
          for (u32 i = 0; set && i < w.entryCount; i++) EventWork_FlagSet(events, w.entries[i].flag);
          if (set == 2) EventWork_FlagSet(events, GIMMICK_GATE_HOF_FLAG);
          w.countdown = set == 2 ? 1 : 0;
          GimmickGate_SetupMessages(&w);
          GimmickGateZoneList list;
          GimmickGate_GetWeatherZones(&w, &list);
          GimmickGateZoneList_Count(&list);
          for (u32 t = 0; t < 300; t += 50) Elboard_Update(w.board, 50 << 12);
          Elboard_Free(w.board);
          if (w.entries) QJL_HeapFree(w.entries);
          QJL_HeapFree(w.record);
        }
        EventWork_FlagReset(events, GIMMICK_GATE_HOF_FLAG);
      }
    }
    gEdition = 0;
    GameData_Free(gd);
    SaveControl_Free();
  });
  gEdition = 0;
  return 0;
}
