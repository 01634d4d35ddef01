// Fuzz entry of the map matrix: the input is member 0 of both the matrix
// archive and the map replacement archive, so it is loaded as a matrix, as
// the replacement table, and as both while the table patches the matrix.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/map_matrix.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  if (!m2fuzz::LoadInput(data, size)) return 0;
  static const char *paths[ARC_MAP_REPLACE + 1];
  for (const char *&p : paths) p = m2fuzz::ScratchArchive();
  QJL_ArcSysInit(paths, ARC_MAP_REPLACE + 1);
  static u8 work[EVENTWORK_SIZE];
  static GameData gd;
  static GameSystem sys;
  std::memset(work, 0, sizeof work);
  std::memset(&gd, 0, sizeof gd);
  std::memset(&sys, 0, sizeof sys);
  gd.eventWork = (EventWork *)work;
  sys.gameData = &gd;
  MapMatrix *m = InitMapMatrix(0);
  for (u32 season = 0; season < 4; season++) {
    gd.season = (u8)season;
    MapMatrix_Load(m, 0, 1, 0);
    MapMatrix_Patch(m, &sys, 0);
    for (s32 z = -1; z <= m->height; z++)
      for (s32 x = -1; x <= m->width; x++) GetZoneIDAtMatrixXZ(m, x, z);
  }
  FreeMapMatrix(m);
  return 0;
}
