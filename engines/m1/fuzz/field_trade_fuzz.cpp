// Fuzz entry of the field trade's record: the input is member 0 of archive
// 165 (cut to 0x200 bytes); the kit's creature data lie in the folder. The
// trade input is made and its creature built, then everything is freed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit_folder.h"
#include "m1/arc.h"
#include "m1/field_trade.h"
#include "m1/game_data.h"
#include "m1/heap.h"
#include "m1/player_info.h"
#include "m1/vsk.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::KitCreatureStartUp();
  static std::vector<std::string> names;
  static std::vector<const char *> paths;
  if (names.empty()) {
    for (u32 n = 0; n <= FIELD_TRADE_ARCHIVE; n++) names.push_back(romfix::ArchivePath(n));
    for (const std::string &n : names) paths.push_back(n.c_str());
    std::filesystem::create_directories(std::filesystem::path(names.back()).parent_path());
  }
  romfix::Bytes member;
  if (size) member.assign(data, data + (size < 0x200 ? size : 0x200));
  if (!romfix::WriteFile(names.back(), romfix::Varc({member}))) return 0;
  QJL_ArcSysInit(paths.data(), (u32)paths.size());
  static GameData gd{};
  PlayerInfo_Init((PlayerInfo *)GetGameDataPlayerInfo(&gd));
  const u32 before = QJL_HeapGetAllocationCount(0);
  FieldTradeInput *in = FieldTradeInput_Create(0, 0);
  EventFieldTrade_CreateVsk(&gd, 0, in->creature, in->record);
  (void)VoskParty_GetParam(in->creature, 5, nullptr);
  FieldTradeInput_Free(in);
  if (QJL_HeapGetAllocationCount(0) != before) {
    std::fprintf(stderr, "field_trade_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
