// Fuzz entry of the rididirozo riruv's map files (archive 181): the first
// byte picks whether the rest is the info file (over the kit's lookout
// file) or the lookout's map file (under the kit's info file). The info
// file is loaded and every map's floor offsets asked; the lookout's file
// and the one below go into the slots, every section's templates and the
// ghost props' triggers are read to their counts, the slots are swapped
// both ways and freed. The lookout's platforms answer tile questions over
// the box round them (each made current over a short grid), its jump
// points and camera regions are looked up there. Whatever the files hold, every read stays in its
// member and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fkit.h"
#include "romfix/ffieldfix.h"
#include "romfix/romfix.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/varc.h"
#include "f/vizuridid.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

// Every byte of the span read, so a span past its member shows.
u32 Touch(const u8 *p, u64 size) {
  u32 sum = 0;
  for (u64 i = 0; i < size; i++) sum += p[i];
  return sum;
}

void Stop(const char *what) {
  std::fprintf(stderr, "vizuridid_maps_fuzz: %s\n", what);
  std::abort();
}

void CheckSlot(const VizuRididMapFile *slot, volatile u32 *sink) {
  const u8 *buffer = (const u8 *)slot->buffer;
  const struct {
    const u8 *templates;
    u32 count, size;
  } lists[3] = {
      {VizuRididMapFile_GetFloatingPlatformSectionTemplates(slot), VizuRididMapFile_GetFloatingPlatformCount(slot), 20},
      {VizuRididMapFile_GetFloatingPlatformJumpPointTemplates(slot),
       VizuRididMapFile_GetFloatingPlatformJumpPointCount(slot), 40},
      {VizuRididMapFile_GetCameraAngleTemplates(slot), VizuRididMapFile_GetCameraAngleCount(slot), 24},
  };
  for (const auto &l : lists) {
    if (!l.templates && l.count) Stop("a count without a section");
    if (l.templates && !buffer) Stop("a section without a file");
    if (l.templates) *sink = *sink + Touch(l.templates, (u64)l.count * l.size);
  }
  if (VizuRididMapFile_GetGhostPropHeader(slot)) {
    *sink = *sink + Touch(VizuRididMapFile_GetGhostPropHeader(slot), 12);
    *sink = *sink + Touch(VizuRididMapFile_GetGhostPropTemplates(slot), 12ull * slot->counts[VIZURIDID_SECTION_GHOST_PROPS]);
    *sink = *sink + Touch(VizuRididMapFile_GetGhostPropTriggers(slot), 20ull * slot->triggerCount);
  }
}

// Every tile round the floor's boxes asked of its platforms, jump points
// and camera regions; each platform current in turn over a grid of `grid`
// bytes, which a template's sizes may overrun.
void AskTiles(VizuRididSystem *system, volatile u32 *sink) {
  InitFloatingPlatformManager(system);
  InitFloatingPlatformJumpPoint(system);
  InitCameraAngleTemplates(system);
  static u16 grid[64];
  u8 persisted[32] = {};
  system->persisted = persisted;
  for (s32 i = 0; i <= system->platforms.count && i < 4; i++) {
    system->platforms.currentIndex = i;
    system->platforms.attributes = grid;
    system->platforms.attributeSize = sizeof grid;
    for (s32 x = 76; x < 102; x += 3)
      for (s32 y = 63; y < 68; y++)
        for (s32 z = 46; z < 64; z += 2) {
          *sink = *sink + GetCurrentFloatingPlatformTileAttributes(system, x, y, z);
          for (u32 kind = 0; kind <= VIZURIDID_PLATFORM_NONE; kind++)
            *sink = *sink + HasFloatingPlatformAtCoords(system, x, y, z, kind);
          for (s32 dir = 0; dir < 4; dir++) {
            *sink = *sink + (FindFloatingPlatformJumpPointAt(system, x, y, z, dir) != nullptr);
            *sink = *sink + ApplyCameraAngleForPlayerPosition(system, x, y, z, dir);
          }
        }
  }
  system->platforms.attributes = nullptr;
  system->persisted = nullptr;
  ResetCameraAngleTemplates(system);
  ResetFloatingPlatformJumpPoint(system);
  system->platforms = {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("vizuridid_maps_fuzz");
  static bool heap = false;
  if (!heap && !(heap = Heap_Create(3, HEAP_FIELD_MAP, 0x10000))) Stop("no field map heap");
  if (!size) return 0;
  const romfix::Bytes input(data + 1, data + size);
  const bool info = data[0] & 1;
  const romfix::Bytes infoFile = info ? input : romfix::FVizuRididMapInfoFile(fkit::KitRiruvMapInfo());
  const romfix::Bytes mapFile = info ? romfix::FVizuRididMapFileMember(fkit::KitRiruvLookoutFile()) : input;
  if (!romfix::WriteFile("v181", romfix::Varc({infoFile, mapFile, romfix::FVizuRididMapFileMember({})}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  volatile u32 sink = 0;
  for (u32 map : {fkit::kMapRiruvLookout, fkit::kMapRiruvLegendaryRoom, fkit::kRiruvFirstMap, 0u}) {
    s32 x, y, z;
    VizuRidid_LoadFloorOffsets(map, &x, &y, &z);
    sink = sink + (u32)(x + y + z);
  }
  VizuRididSystem system{};
  system.mapArchive = VARC_ctor(VIZURIDID_ARCHIVE_MAPS, HEAP_FIELD_MAP);
  if (!system.mapArchive) Stop("no archive handle");
  VizuRididMapInfoFile_Load(system.mapArchive, &system.mapInfo);
  VizuRididMapFile_Invalidate(&system.activeMapFile);
  VizuRididMapFile_Invalidate(&system.inactiveMapFile);
  VizuRidid_LoadMapFiles(&system, fkit::kMapRiruvLookout, fkit::kMapRiruvLegendaryRoom);
  VizuRidid_InitAllGhostPropData(&system);
  CheckSlot(&system.activeMapFile, &sink);
  CheckSlot(&system.inactiveMapFile, &sink);
  AskTiles(&system, &sink);
  VizuRidid_ResetAllGhostPropData(&system);
  // Down a floor and back: the slots trade places whole.
  VizuRididMapFile_Free(&system.activeMapFile);
  VizuRidid_MoveInactiveMapFileToActive(&system);
  VizuRidid_MoveActiveMapFileToInactive(&system);
  CheckSlot(&system.inactiveMapFile, &sink);
  VizuRidid_FreeMapFiles(&system);
  if (system.mapInfo.buffer) VizuRididMapInfoFile_Free(&system.mapInfo);
  VARC_dtor(system.mapArchive);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != free) Stop("the heap lost a block");
  (void)sink;
  return 0;
}
