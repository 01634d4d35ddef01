// The loaded maps' buffers and their height plates: one model buffer and
// one height buffer per quadrant, the height section read into its buffer
// at once or over frames by a task, and the height under a point found from
// the plates of its strip.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"

namespace QZ_NS {

struct SysTask;
struct VARC;

enum : u32 {
  LOADED_MAP_QUADRANTS = 4,
  MAP_MODEL_FILE_SIZE = 0xF000,
  BDHC_BUFFER_SIZE = 0x9000,
  BDHC_HEADER_SIZE = 16,
  BDHC_MAX_CANDIDATES = 10,
};

struct LoadedMapBuffers {
  u16 modelSource;   // 1 the static area, 2 the heap
  u16 heightSource;  // 0 none, 2 the heap
  void *mapModelFiles[LOADED_MAP_QUADRANTS];
  void *heightFiles[LOADED_MAP_QUADRANTS];
};

struct BDHCPoint {
  FX_fx32 x;
  FX_fx32 z;
};

struct BDHCPlate {
  u16 pointA;
  u16 pointB;
  u16 normal;
  u16 constant;
};

struct BDHCStrip {
  FX_fx32 scanline;
  u16 plateCount;
  u16 first;
};

struct BDHC {
  const BDHCPlate *plates;
  const FX_fx32 *constants;
  const BDHCStrip *strips;
  const u16 *accessList;
  const BDHCPoint *points;
  const VEC_Vec *normals;
  s32 loaded;
  s32 stripCount;
  // The counts of the loaded section, which every index is checked against.
  u16 pointCount;
  u16 normalCount;
  u16 constantCount;
  u16 plateCount;
  u16 accessCount;
};

LoadedMapBuffers *LoadedMapBuffers_New(BOOL withHeightBuffers);
LoadedMapBuffers *LoadedMapBuffers_NewWithHeapMapModelFiles(BOOL withHeightBuffers);
void LoadedMapBuffers_Free(LoadedMapBuffers *buffers);
void LoadedMapBuffers_GetMapModelFileBufPtr(u8 quadrant, LoadedMapBuffers *buffers, void **out);
void LoadedMapBuffers_GetBDHCFileBufPtr(u8 quadrant, LoadedMapBuffers *buffers, void **out);
void LoadedMapBuffers_SwapMapModelData(LoadedMapBuffers *a, LoadedMapBuffers *b);

BDHC *BDHC_New(void);
void BDHC_Load(VARC *archive, u32 sectionSize, BDHC *bdhc, void *buffer);
SysTask *BDHC_LazyLoad(VARC *archive, u32 sectionSize, BDHC *bdhc, s32 *loadingFlag, void **bufferSlot,
                       s32 *pendingModelLoads);
void BDHC_KillLoad(SysTask *task);
void BDHC_MarkNotLoaded(BDHC *bdhc);
void BDHC_Reset(BDHC *bdhc);
void BDHC_Free(BDHC *bdhc);
BOOL CalculateObjectHeight(FX_fx32 currentHeight, FX_fx32 x, FX_fx32 z, const BDHC *bdhc, FX_fx32 *height);

} // namespace QZ_NS
