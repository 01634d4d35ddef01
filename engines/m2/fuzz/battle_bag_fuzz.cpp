// Fuzz entry of the battle bag's lists: the input is a bag save block
// (its first 2540 bytes, short ones padded with zeros) followed by member
// 0 of archive 228, the items' battle pocket bits, of any length. The
// pocket lists are made and every slot of every page read.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/b_bag.h"
#include "m2/bag_save.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  static const char *paths[BBAG_POCKET_BITS_ARC + 1];
  for (const char *&p : paths) p = m2fuzz::ScratchArchive();
  const size_t saveBytes = size < (size_t)BAG_SAVE_SIZE ? size : (size_t)BAG_SAVE_SIZE;
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data + saveBytes, data + size)}))) return 0;
  QJL_ArcSysInit(paths, BBAG_POCKET_BITS_ARC + 1);
  static BagSaveData bag;
  std::memset(&bag, 0, sizeof bag);
  if (saveBytes) std::memcpy(&bag, data, saveBytes);
  const u8 scan[BBAG_SCAN_POCKETS] = {0, 1, 3}, map[BBAG_POCKET_BITS] = {0, 1, 2, 3};
  std::memcpy(sBBagScanPockets, scan, sizeof scan);
  std::memcpy(sBBagPocketMap, map, sizeof map);
  static BBagSetup setup;
  static BBagWork work;
  std::memset(&setup, 0, sizeof setup);
  std::memset(&work, 0, sizeof work);
  setup.bag = &bag;
  setup.heap = 0;
  for (u32 p = 0; p < BBAG_POCKETS; p++) setup.pocketScroll[p] = (s16)((size ? data[0] : 0) + p);
  work.setup = &setup;
  BBagItem_MakePocketLists(&work);
  for (u32 p = 0; p < BBAG_POCKETS; p++) {
    work.pocket = (u8)p;
    for (u32 page = 0; page <= work.lastPage[p]; page++) {
      setup.pocketScroll[p] = (s16)page;
      for (u32 s = 0; s < BBAG_PAGE_SLOTS; s++) {
        work.lastItem = BBagItem_GetSlotItem(&work, s);
        (void)BBagItem_GetSlotCount(&work, s);
      }
    }
    work.lastPocket = (u16)p;
    BBagItem_SetCursorToLastItem(&work);
    BBagItem_CheckLastItem(&work);
  }
  return 0;
}
