// Fuzz entry of the manual's data file: the input is archive 218 read
// through a memory handle; its title and category indexes and records are
// read whole, and every accessor is asked for every title, page and
// category the file names, and some past them.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "m2_fuzz.h"
#include "m2/arc.h"
#include "m2/manual.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  std::vector<uint8_t> image(data, data + size);
  QJL_ArcTool *arc = QJL_ArcSysCreateMemoryHandle(image.data(), (u32)image.size(), 0);
  ManualData *d = ManualData_Create(arc, 0);
  u32 sum = 0;
  const u16 titles = ManualData_GetTitleCount(d), categories = ManualData_GetCategoryCount(d);
  for (u32 t = 0; t < (u32)titles + 2 && t < 0x400; t++) {
    sum += ManualData_GetTitleMsg(d, (u16)t) + ManualData_GetTitleCondition(d, (u16)t) +
           ManualData_GetTitleReadFlag(d, (u16)t);
    const u16 pages = ManualData_GetTitlePageCount(d, (u16)t);
    if (pages > MANUAL_MAX_PAGES) std::abort();
    for (u16 i = 0; i < MANUAL_MAX_PAGES + 2; i++)
      sum += ManualData_GetPageMsg(d, (u16)t, i) + ManualData_GetPageImage(d, (u16)t, i);
  }
  for (u32 k = 0; k < (u32)categories + 2 && k < 0x400; k++) {
    sum += ManualData_GetCategoryMsg(d, (u16)k);
    const u16 n = ManualData_GetCategoryTitleCount(d, (u16)k);
    for (u32 j = 0; j < (u32)n + 2; j++) sum += ManualData_GetCategoryTitle(d, (u16)k, (u16)j);
  }
  ManualData_Free(d);
  QJL_ArcToolFree(arc);
  if (QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "manual_fuzz: blocks left in heap 0 (%u)\n", (unsigned)sum);
    std::abort();
  }
  return 0;
}
