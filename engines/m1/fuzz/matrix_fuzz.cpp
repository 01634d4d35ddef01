// Fuzz entry of the map matrix: the input is member 0 of both the matrix
// archive and the replacement archive, so it is read as a matrix, as the
// replacement table, and as both while the table patches the matrix; every
// cell is then asked for its zone and nothing may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/map_matrix.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  m1fuzz::Heaps();
  static const char *paths[MAP_REPLACE_ARC + 1];
  for (const char *&p : paths) p = m1fuzz::ScratchArchive();
  romfix::Bytes member;
  if (size) member.assign(data, data + size);
  if (!romfix::WriteFile(paths[0], romfix::Varc({member}))) return 0;
  QJL_ArcSysInit(paths, MAP_REPLACE_ARC + 1);
  static EventWork work;
  static GameData gd;
  static GSYS gsys;
  std::memset(&work, 0, sizeof work);
  std::memset(&gd, 0, sizeof gd);
  std::memset(&gsys, 0, sizeof gsys);
  gd.eventWork = &work;
  gsys.gameData = &gd;
  // The first event row switched on, so a matrix replacement can chain.
  EVENT_MAP_REPLACE_TABLE[0] = {3, 1, 0x4000, 1};
  work.work[0] = 1;
  const bool done = m1fuzz::UntilStopped([] {
    MapMatrix *m = InitMapMatrix(0);
    MapMatrix_Load(m, 0, 1, 0);
    MapMatrix_Patch(m, &gsys, 0);
    for (s32 z = 0; z < m->height; z++)
      for (s32 x = 0; x < m->width; x++)
        if (RangeCheckChunkCoordinate(m, x, z)) GetZoneIDAtMatrixXZ(m, x, z);
    FreeMapMatrix(m);
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "matrix_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
