// The rididirozo riruv's map files in archive 181: the info file (member
// 0) that places each map's file and floor, and the two slots holding the
// current map's file and the one below. Every count and size is checked
// against its member; a section that does not fit stays absent.
#include "f/vizuridid.h"

#include <cstdio>
#include <cstring>

#include "f/field_system.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Reads the archive's info member as a table of 12-byte entries, uses it to find a map's own
// member, and splits that member into sections served through small accessors. Sections, templates
// and ghost prop data are pointers into the slot's single heap buffer, so they last only until
// VizuRididMapFile_Free. Moving a slot hands the buffer over without copying its bytes.
// system->mapInfo has to be loaded before the map files, and a slot must be freed before it is
// loaded or moved into again.
enum : u32 {
  INFO_ENTRY_SIZE = 12,
  MAP_FILE_HEADER_SIZE = 20,
  GHOST_HEAD_SIZE = 12,
  GHOST_TEMPLATE_SIZE = 12,
  GHOST_TRIGGER_SIZE = 20,
};

// Record sizes of the counted sections, by section index; the ghost props have a layout of their
// own and no entry here.
constexpr u32 kTemplateSizes[VIZURIDID_SECTIONS - 1] = {20, 40, 24};
const char *SectionName(u32 section) {
  switch (section) {
  case VIZURIDID_SECTION_PLATFORMS: return "floating platforms";
  case VIZURIDID_SECTION_JUMP_POINTS: return "jump points";
  case VIZURIDID_SECTION_CAMERA_ANGLES: return "camera angles";
  default: return "ghost props";
  }
}

u32 Read32(const u8 *p) {
  u32 v;
  // Copied bytewise, since a value in the file need not be aligned for a u32.
  std::memcpy(&v, p, sizeof v);
  return v;
}

s16 Read16s(const u8 *p) {
  s16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Only reports; the caller decides what stays absent. It returns nothing, hence the `Tell(...),
// false` in the callers.
void Tell(u32 member, const char *field, unsigned long long value) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": rididirozo riruv: archive 181 member %u: %s %llu does not fit\n",
               (unsigned)member, field, value);
}

// The section's count checked against its size; false leaves it absent.
bool CheckSection(VizuRididMapFile *slot, u32 member, u32 i) {
  const u8 *s = slot->sections[i];
  const u64 size = slot->sizes[i];
  if (i < VIZURIDID_SECTION_GHOST_PROPS) {
    // Makes sure the count word itself is there before it is read.
    if (size < 4) return Tell(member, SectionName(i), size), false;
    const u64 count = Read32(s);
    // Worked out in 64 bits so that a huge count cannot wrap round to a small size. Three jump
    // points need 4 + 3 * 40 = 124 bytes.
    if (4 + count * kTemplateSizes[i] > size) return Tell(member, SectionName(i), count), false;
    slot->counts[i] = (u32)count;
    return true;
  }
  if (size < GHOST_HEAD_SIZE) return Tell(member, SectionName(i), size), false;
  const u64 templates = Read32(s), triggers = Read32(s + 4);
  // Two templates and three triggers need 12 + 2 * 12 + 3 * 20 = 96 bytes.
  if (GHOST_HEAD_SIZE + templates * GHOST_TEMPLATE_SIZE + triggers * GHOST_TRIGGER_SIZE > size)
    return Tell(member, "ghost prop templates and triggers", templates + triggers), false;
  // counts holds the templates alone; the triggers have their own field.
  slot->counts[i] = (u32)templates;
  slot->triggerCount = (u32)triggers;
  return true;
}

void LoadSections(VizuRididMapFile *slot, u32 member, u32 memberSize) {
  const u8 *file = (const u8 *)slot->buffer;
  slot->header = file;
  // Sections lie one after another behind the header, which holds only their sizes. Sizes of 44,
  // 84 and 0 put the first three sections at 20, 64 and 148.
  u64 offset = MAP_FILE_HEADER_SIZE;
  for (u32 i = 0; i < VIZURIDID_SECTIONS; i++) {
    const s32 size = (s32)Read32(file + 4 + 4 * i);
    // A section past the file takes the ones after it along: their start
    // is unknown.
    if (size < 0 || offset + (u64)size > memberSize) {
      Tell(member, SectionName(i), (unsigned long long)(u32)size);
      return;
    }
    // A size of zero is simply an absent section: its pointer stays null and nothing is reported.
    if (size) {
      slot->sections[i] = file + offset;
      slot->sizes[i] = (u32)size;
      if (!CheckSection(slot, member, i)) {
        // Only this section is dropped. Its size still moves the offset on, so the ones after it
        // load as usual.
        slot->sections[i] = nullptr;
        slot->sizes[i] = slot->counts[i] = 0;
        if (i == VIZURIDID_SECTION_GHOST_PROPS) slot->triggerCount = 0;
      }
    }
    offset += (u64)size;
  }
}

// The map id counts too: a slot whose load failed has no buffer but still names its map, and is
// not empty until VizuRididMapFile_Free.
bool SlotEmpty(const VizuRididMapFile *slot) { return slot->mapId == VIZURIDID_MAP_NONE && !slot->buffer; }

}  // namespace

void VizuRididMapInfoFile_Load(VARC *archive, VizuRididMapInfoFile *file) {
  // After a failed load the count is 0, so searches go through no entries.
  std::memset(file, 0, sizeof *file);
  const u32 size = VARC_GetMemberSize(archive, 0);
  if (!size) return Tell(0, "size", 0);
  file->buffer = VARC_AllocAndReadWholeMember(archive, 0, HEAP_FIELD_MAP);
  if (!file->buffer) return;
  const u8 *p = (const u8 *)file->buffer;
  const u64 count = size >= 4 ? Read32(p) : 0;
  // The buffer is kept although the table stays empty, so VizuRididMapInfoFile_Free still has to
  // be called.
  if (size < 4 || 4 + count * INFO_ENTRY_SIZE > size) return Tell(0, "entry count", count);
  file->count = (u32)count;
  file->entries = p + 4;
}

void VizuRididMapInfoFile_Free(VizuRididMapInfoFile *file) {
  if (!file->buffer) {
    ErrorHandling_AssertFail();
    return;
  }
  Heap_Free(file->buffer);
  std::memset(file, 0, sizeof *file);
}

// Linear search; the first match wins and a missing map gives null. An entry holds the map id at
// 0, the file number at 4 and the x, y and z offsets at 6, 8 and 10.
const u8 *VizuRididMapInfoFile_FindForMap(const VizuRididMapInfoFile *file, u32 mapId) {
  for (u32 i = 0; i < file->count; i++) {
    const u8 *e = file->entries + i * INFO_ENTRY_SIZE;
    if (Read32(e) == mapId) return e;
  }
  ErrorHandling_AssertFail();
  return nullptr;
}

void VizuRididMapInfoFile_FindMapOffsets(const VizuRididMapInfoFile *file, u32 mapId, s32 *x, s32 *y, s32 *z) {
  const u8 *e = VizuRididMapInfoFile_FindForMap(file, mapId);
  *x = e ? Read16s(e + 6) : 0;
  *y = e ? Read16s(e + 8) : 0;
  *z = e ? Read16s(e + 10) : 0;
}

// Opens the archive and reads the info member for this one call, so it needs no system. The
// results are zero unless an entry is found.
void VizuRidid_LoadFloorOffsets(u32 mapId, s32 *x, s32 *y, s32 *z) {
  *x = *y = *z = 0;
  VARC *archive = VARC_ctor(VIZURIDID_ARCHIVE_MAPS, HEAP_FIELD_MAP);
  if (!archive) return;
  VizuRididMapInfoFile file;
  VizuRididMapInfoFile_Load(archive, &file);
  // The free call asserts on a file without a buffer, so it is skipped when nothing was read.
  if (file.buffer) {
    VizuRididMapInfoFile_FindMapOffsets(&file, mapId, x, y, z);
    VizuRididMapInfoFile_Free(&file);
  }
  VARC_dtor(archive);
}

void VizuRididMapFile_Invalidate(VizuRididMapFile *slot) {
  std::memset(slot, 0, sizeof *slot);
  // A zeroed id could be taken for map 0, so the empty slot gets the explicit marker.
  slot->mapId = VIZURIDID_MAP_NONE;
}

void VizuRididMapFile_Load(VizuRididSystem *system, VizuRididMapFile *slot, u32 mapId) {
  // Loading over a buffer would leak it; callers free or move the slot first.
  if (slot->buffer) {
    ErrorHandling_AssertFail();
    return;
  }
  std::memset(slot, 0, sizeof *slot);
  // Set before anything can fail, so the slot names its map even when no file could be read.
  slot->mapId = mapId;
  if (mapId == VIZURIDID_MAP_NONE || !system->mapArchive) return;
  const u8 *entry = VizuRididMapInfoFile_FindForMap(&system->mapInfo, mapId);
  if (!entry) return;
  u16 number;
  std::memcpy(&number, entry + 4, sizeof number);
  // Member 0 is the info file, so file number 0 is member 1.
  const u32 member = (u32)number + 1;
  const u32 size = VARC_GetMemberSize(system->mapArchive, member);
  // LoadSections reads the whole header without checking, so a shorter member is turned away here.
  if (size < MAP_FILE_HEADER_SIZE) return Tell(member, "size", size);
  slot->buffer = Heap_AllocAtEnd(HEAP_FIELD_MAP, size);
  if (!slot->buffer) return;
  VARC_ReadWholeMember(system->mapArchive, member, slot->buffer);
  LoadSections(slot, member, size);
}

// Also fine on an empty slot, and leaves any slot ready for the next load or move.
void VizuRididMapFile_Free(VizuRididMapFile *slot) {
  if (slot->buffer) Heap_Free(slot->buffer);
  VizuRididMapFile_Invalidate(slot);
}

void VizuRidid_LoadMapFiles(VizuRididSystem *system, u32 mapId, u32 mapBelow) {
  VizuRididMapFile_Load(system, &system->activeMapFile, mapId);
  // With no map below, this leaves the slot empty.
  VizuRididMapFile_Load(system, &system->inactiveMapFile, mapBelow);
}

void VizuRidid_FreeMapFiles(VizuRididSystem *system) {
  VizuRididMapFile_Free(&system->activeMapFile);
  VizuRididMapFile_Free(&system->inactiveMapFile);
}

namespace {

// The slot moves whole into an empty one and the source is emptied.
void MoveMapFile(VizuRididMapFile *from, VizuRididMapFile *to) {
  if (!SlotEmpty(to)) {
    ErrorHandling_AssertFail();
    return;
  }
  *to = *from;
  // Emptied without a free, because the buffer now belongs to the other slot; two owners would
  // release it twice.
  VizuRididMapFile_Invalidate(from);
}

}  // namespace

void VizuRidid_MoveInactiveMapFileToActive(VizuRididSystem *system) {
  MoveMapFile(&system->inactiveMapFile, &system->activeMapFile);
}

void VizuRidid_MoveActiveMapFileToInactive(VizuRididSystem *system) {
  MoveMapFile(&system->activeMapFile, &system->inactiveMapFile);
}

namespace {

// A counted section's templates, after its count.
const u8 *Templates(const VizuRididMapFile *file, u32 section) {
  // Null for an absent section, so the count word is never skipped on a null pointer.
  return file->sections[section] ? file->sections[section] + 4 : nullptr;
}

}  // namespace

// The size takes in the count word, while the templates pointer starts behind it.
u32 VizuRididMapFile_GetFloatingPlatformSectionSize(const VizuRididMapFile *f) { return f->sizes[0]; }
u32 VizuRididMapFile_GetFloatingPlatformCount(const VizuRididMapFile *f) { return f->counts[0]; }
const u8 *VizuRididMapFile_GetFloatingPlatformSectionTemplates(const VizuRididMapFile *f) { return Templates(f, 0); }
u32 VizuRididMapFile_GetFloatingPlatformJumpPointSectionSize(const VizuRididMapFile *f) { return f->sizes[1]; }
u32 VizuRididMapFile_GetFloatingPlatformJumpPointCount(const VizuRididMapFile *f) { return f->counts[1]; }
const u8 *VizuRididMapFile_GetFloatingPlatformJumpPointTemplates(const VizuRididMapFile *f) { return Templates(f, 1); }
u32 VizuRididMapFile_GetCameraAngleSectionSize(const VizuRididMapFile *f) { return f->sizes[2]; }
u32 VizuRididMapFile_GetCameraAngleCount(const VizuRididMapFile *f) { return f->counts[2]; }
const u8 *VizuRididMapFile_GetCameraAngleTemplates(const VizuRididMapFile *f) { return Templates(f, 2); }
const u8 *VizuRididMapFile_GetGhostPropHeader(const VizuRididMapFile *file) {
  return file->sections[VIZURIDID_SECTION_GHOST_PROPS];
}
const u8 *VizuRididMapFile_GetGhostPropTemplates(const VizuRididMapFile *file) {
  const u8 *s = file->sections[VIZURIDID_SECTION_GHOST_PROPS];
  return s ? s + GHOST_HEAD_SIZE : nullptr;
}
// After the templates, whatever the trigger count.
const u8 *VizuRididMapFile_GetGhostPropTriggers(const VizuRididMapFile *file) {
  const u8 *s = file->sections[VIZURIDID_SECTION_GHOST_PROPS];
  // With no triggers this points at the section's end, so readers have to go by triggerCount.
  return s ? s + GHOST_HEAD_SIZE + GHOST_TEMPLATE_SIZE * file->counts[VIZURIDID_SECTION_GHOST_PROPS] : nullptr;
}

void VizuRididGhostPropData_InitFromFile(VizuRididGhostPropData *data, const VizuRididMapFile *file) {
  // Data still in use is not overwritten; it has to be reset or moved away first.
  if (data->header || data->templates || data->triggers) {
    ErrorHandling_AssertFail();
    return;
  }
  // Without a ghost prop section all three pointers stay null.
  if (!VizuRididMapFile_GetGhostPropHeader(file)) return;
  data->header = VizuRididMapFile_GetGhostPropHeader(file);
  data->templates = VizuRididMapFile_GetGhostPropTemplates(file);
  data->triggers = VizuRididMapFile_GetGhostPropTriggers(file);
}

// Only forgets the pointers; the memory belongs to the map file.
void VizuRididGhostPropData_Reset(VizuRididGhostPropData *data) { *data = {}; }

void InitActiveGhostPropData(VizuRididSystem *system) {
  VizuRididGhostPropData_InitFromFile(&system->activeGhostProps, &system->activeMapFile);
}

void InitInactiveGhostPropData(VizuRididSystem *system) {
  if (system->inactiveMapFile.mapId != VIZURIDID_MAP_NONE)
    VizuRididGhostPropData_InitFromFile(&system->inactiveGhostProps, &system->inactiveMapFile);
}

void MoveInactiveGhostPropDataToActive(VizuRididSystem *system) {
  // A plain pointer copy, valid because the map file's buffer moves to the same side without
  // changing address.
  system->activeGhostProps = system->inactiveGhostProps;
  VizuRididGhostPropData_Reset(&system->inactiveGhostProps);
}

void MoveActiveGhostPropDataToInactive(VizuRididSystem *system) {
  system->inactiveGhostProps = system->activeGhostProps;
  VizuRididGhostPropData_Reset(&system->activeGhostProps);
}

void VizuRidid_InitAllGhostPropData(VizuRididSystem *system) {
  InitActiveGhostPropData(system);
  InitInactiveGhostPropData(system);
}

// Belongs with freeing the map files, since these pointers would otherwise outlast the buffers
// they point into.
void VizuRidid_ResetAllGhostPropData(VizuRididSystem *system) {
  VizuRididGhostPropData_Reset(&system->activeGhostProps);
  VizuRididGhostPropData_Reset(&system->inactiveGhostProps);
}

}  // namespace QZ_NS
