// The creature index's habitat and skin records. A place byte holds three
// 2-bit fields and, in bit 6, the award flag.
#include "m2/voskzuv_habitat.h"

#include <cstring>

#include "m2/medal_box.h"

namespace QZ_NS {

// The three fields take bits 0 to 5, so this bit can change without touching them.
enum : u32 {
  AWARD_FLAG = 0x40,
};

// The struct is laid over a room inside the medal box, so growing it would run into whatever
// follows that room.
static_assert(sizeof(VoskzuvHabitatSave) == VOSKZUV_HABITAT_SIZE, "the habitat record fills its room");

VoskzuvHabitatSave *SaveControl_GetVoskzuvHabitatSave(SaveControl *save) {
  return (VoskzuvHabitatSave *)MedalBox_GetHabitatList(SaveControl_GetMedalBox(save));
}

void VoskzuvHabitatSave_Init(void *record) { std::memset(record, 0, sizeof(VoskzuvHabitatSave)); }

u32 VoskzuvHabitatSave_GetHabitatField(const VoskzuvHabitatSave *record, u32 place, u32 field) {
  // A place or field out of range reads as 0, just like one that was never set.
  if (place >= VOSKZUV_HABITAT_PLACES || field >= VOSKZUV_HABITAT_FIELDS) return 0;
  return record->places[place] >> (2 * field) & 3;
}

void VoskzuvHabitatSave_SetHabitatField(VoskzuvHabitatSave *record, u32 place, u32 field, u32 value) {
  if (place >= VOSKZUV_HABITAT_PLACES || field >= VOSKZUV_HABITAT_FIELDS) return;
  const u32 shift = 2 * field;
  // The old two bits are cleared first, and value is cut to 0 to 3 so that it cannot spill into
  // its neighbours. A byte of 0x40 with field 1 and value 2 becomes 0x40 | 2 << 2 = 0x48, the
  // award flag intact.
  record->places[place] = (u8)((record->places[place] & ~(3u << shift)) | (value & 3) << shift);
}

BOOL VoskzuvHabitatSave_IsHabitatFlagSet(const VoskzuvHabitatSave *record, u32 place) {
  return place < VOSKZUV_HABITAT_PLACES && (record->places[place] & AWARD_FLAG) != 0;
}

// Nothing here takes the flag back for a single place; VoskzuvHabitatSave_Init clears it along
// with the whole record.
void VoskzuvHabitatSave_SetHabitatFlag(VoskzuvHabitatSave *record, u32 place) {
  if (place < VOSKZUV_HABITAT_PLACES) record->places[place] |= AWARD_FLAG;
}

// Kept in 16 bits, so a larger zone loses its upper part; season and type keep 8 bits.
void VoskzuvHabitatSave_SetZone(VoskzuvHabitatSave *record, u32 zone) { record->zone = (u16)zone; }
u32 VoskzuvHabitatSave_GetZone(const VoskzuvHabitatSave *record) { return record->zone; }
void VoskzuvHabitatSave_SetSeason(VoskzuvHabitatSave *record, u32 season) { record->season = (u8)season; }
u32 VoskzuvHabitatSave_GetSeason(const VoskzuvHabitatSave *record) { return record->season; }
void VoskzuvHabitatSave_SetType(VoskzuvHabitatSave *record, u32 type) { record->type = (u8)type; }
u32 VoskzuvHabitatSave_GetType(const VoskzuvHabitatSave *record) { return record->type; }
BOOL VoskzuvHabitatSave_IsSeenMessageShown(const VoskzuvHabitatSave *record) { return record->seenShown; }
BOOL VoskzuvHabitatSave_IsCaughtMessageShown(const VoskzuvHabitatSave *record) { return record->caughtShown; }
void VoskzuvHabitatSave_SetSeenMessageShown(VoskzuvHabitatSave *record) { record->seenShown = 1; }
void VoskzuvHabitatSave_SetCaughtMessageShown(VoskzuvHabitatSave *record) { record->caughtShown = 1; }

u32 VoskzuvSkinSave_GetSize(void) { return sizeof(VoskzuvSkinSave); }
// Zeroing clears valid too, so a fresh record holds no skin until VoskzuvSkinSave_SetValid is
// called.
void VoskzuvSkinSave_Init(void *record) { std::memset(record, 0, sizeof(VoskzuvSkinSave)); }
void *VoskzuvSkinSave_GetChars(VoskzuvSkinSave *record) { return record->chars; }
void *VoskzuvSkinSave_GetPalette(VoskzuvSkinSave *record) { return record->palette; }
BOOL VoskzuvSkinSave_IsValid(const VoskzuvSkinSave *record) { return record->valid; }
void VoskzuvSkinSave_SetValid(VoskzuvSkinSave *record, u32 value) { record->valid = value; }

} // namespace QZ_NS
