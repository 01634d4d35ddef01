// Fuzz entry of the visitor town's land patches: the input is a patch as
// archive 156's member 0 (LZ or plain), its ground copied into a block's
// grid at every corner and its buildings read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "m1_fuzz.h"
#include "m1/land_data_patch.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x8000) return 0;
  romfix::Bytes member;
  if (size) member.assign(data, data + size);
  m1fuzz::Heaps();
  static const char *paths[LAND_PATCH_ARCHIVE + 1];
  static std::vector<std::string> names;
  // Only archive 156 is read: the others are the same empty file.
  if (names.empty()) {
    m1fuzz::ScratchArchive();
    for (u32 i = 0; i <= LAND_PATCH_ARCHIVE; i++) names.push_back(i == LAND_PATCH_ARCHIVE ? "patch.varc" : "none.varc");
    for (u32 i = 0; i <= LAND_PATCH_ARCHIVE; i++) paths[i] = names[i].c_str();
    romfix::WriteFile("none.varc", romfix::Varc({}));
  }
  if (!romfix::WriteFile("patch.varc", romfix::Varc({member}))) return 0;
  QJL_ArcSysInit(paths, LAND_PATCH_ARCHIVE + 1);
  const bool done = m1fuzz::UntilStopped([&] {
    std::vector<u8> grid(LAND_PATCH_GRID_HEADER + 32 * 32 * LAND_PATCH_CELL_SIZE, 0);
    grid[0] = 32;
    LandDataPatch *patch = ReadLandDataPatchData(0, 0);
    for (u32 at : {0u, 24u, 30u})
      LandDataPatch_OverwriteAttr(patch, grid.data(), at / 3, at / 2, at, at, 8, 8);
    (void)GetLandDataPatchBMDataPtr(patch);
    FreeLandDataPatch(patch);
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "land_patch_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
