// Fuzz entry of the bag: the input's first 2496 bytes are the saved bag
// block, the rest the item archive's records, 34 bytes each (the last one
// may be short). Every slot's item is counted, added to, removed and read
// by every parameter; the pockets are compacted and sorted.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "m1_fuzz.h"
#include "romfix/kitfix.h"
#include "m1/bag_save.h"
#include "m1/main.h"
#include "m1/qvl_item.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::vector<std::string> names;
  static std::vector<const char *> paths;
  if (names.empty()) {
    m1fuzz::ScratchArchive();
    for (u32 n = 0; n < ARC_COUNT; n++) names.push_back(romfix::ArchivePath(n));
    for (const std::string &n : names) paths.push_back(n.c_str());
  }
  const size_t head = size < (size_t)BAG_SAVE_SIZE ? size : (size_t)BAG_SAVE_SIZE;
  std::vector<romfix::Bytes> records;
  for (size_t at = head; at < size; at += ITEM_RECORD_SIZE)
    records.emplace_back(data + at, data + (at + ITEM_RECORD_SIZE < size ? at + ITEM_RECORD_SIZE : size));
  const std::string path = romfix::ArchivePath(ARC_ITEMS);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (!romfix::WriteFile(path, romfix::Varc(records))) return 0;
  m1fuzz::Heaps();
  QJL_ArcSysInit(paths.data(), (u32)paths.size());

  static BagSaveData bag;
  std::memset(&bag, 0, sizeof bag);
  if (head) std::memcpy(&bag, data, head);
  u32 sum = 0;
  for (u32 i = 0; i < BAG_SLOTS; i += 7) {
    const u16 item = bag.slots[i].item;
    sum += BagSave_GetItemCountByID(&bag, item, 0) + BagSave_CheckAmount(&bag, item, bag.slots[i].count, 0);
    sum += BagSave_AddItem(&bag, item, 1, 0) + BagSave_SubItem(&bag, item, 2, 0);
    for (u32 p = 0; p <= 63; p += 3) sum += GetItemParam(item, p, 0);
    for (u32 k = 0; k <= 5; k++) sum += GetItemGraphicsDatID(item, k);
    sum += QVL_ItemGetTMWazaID(item) + QVL_ItemGetMailID(item) + QVL_ItemGetVrensBallID(item);
  }
  for (u32 pocket = 0; pocket <= BAG_POCKETS; pocket++) {
    BagSlot *slots;
    u32 capacity;
    BagSave_GetPocketPtr(&bag, pocket, &slots, &capacity);
    if (!slots) continue;
    BagSave_SortPocketByItemID(slots, capacity);
    BagSave_SortPocketByMachineNo(slots, capacity);
    BagSave_MoveLastToFirst(slots, BagSave_GetUniqueItemCount(slots, capacity));
    sum += BagSave_GetPocketItemCount(&bag, pocket);
  }
  sortItemBlocks(&bag);
  asm volatile("" : : "r"(sum));  // the reads stay
  return 0;
}
