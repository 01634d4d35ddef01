// Field photos: the spot record read from its archive and the photo it
// fills from the save data, the clock and the avatar.
#include "e/field_photo.h"

#include <cstring>

#include "e/field_system.h"
#include "e/map_object.h"
#include "e/system.h"
#include "e/walking_companion.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"

#include "base/machine_mem.h"

namespace QZ_NS {

QZ_MACHDATA PhotoCameraParam sCameraParam;
VAZ_ROM_TABLE("field_photo_sCameraParam", sCameraParam, "s32,u16*6,u8*8,s32*3")
QZ_MACHDATA PhotoCoordOffset sPhotoVrenCoordOffsets[PHOTO_CREATURE_SLOTS];
VAZ_ROM_TABLE("field_photo_sPhotoVrenCoordOffsets", sPhotoVrenCoordOffsets, "u16")

namespace {

enum : u32 {
  OFF_GENDER_TITLE = 4,
  OFF_NICKNAME = 24,
  NICKNAME_CODES = 11,
  OFF_AVATAR_STATE = 48,
  OFF_MAP = 50,
  OFF_X = 52,
  OFF_Z = 54,
  OFF_DATE = 56,
  OFF_HOUR = 60,
  OFF_MINUTE = 62,
  OFF_MODEL1 = 64,
  OFF_MODEL2 = 66,
  OFF_SUBJECT = 68,
  OFF_BYTE9 = 70,
  OFF_CAMERA = 72,
  OFF_SLOTS = 108,
  SLOT_COUNT = PHOTO_CREATURE_SLOTS,
};

void Put16(Photo *photo, u32 offset, u16 value) { std::memcpy(reinterpret_cast<u8 *>(photo) + offset, &value, 2); }
void Put32(Photo *photo, u32 offset, u32 value) { std::memcpy(reinterpret_cast<u8 *>(photo) + offset, &value, 4); }

void PutSlot(Photo *photo, u32 slot, Vren *vren) {
  u8 *p = reinterpret_cast<u8 *>(photo) + OFF_SLOTS + 4 * slot;
  const u16 species = (u16)GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  std::memcpy(p, &species, 2);
  p[2] = (u8)GetVrenData(vren, VREN_FORM, nullptr);
  p[3] = (u8)((VrenIsShiny(vren) ? 1 : 0) | ((GetVrenData(vren, VREN_GENDER, nullptr) & 1) << 1));
}

// The first creature able to fight; none (a party of eggs or fainted
// creatures) leaves the lead out rather than stopping the game.
Vren *FirstAbleToFight(Party *party) {
  const u32 count = Party_GetCount(party);
  for (u32 i = 0; i < count; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    if (vren && VrenNotFaintedOrEgg(vren)) return vren;
  }
  return nullptr;
}

// The clock's date and time as the photo stores them.
void PutDateTime(Photo *photo) {
  RTC_Date date{};
  RTC_Time time{};
  QJX_RTC_CopyDateTime(&date, &time);
  Put32(photo, OFF_DATE, (date.year & 0xFF) << 24 | (date.month & 0xFF) << 16 | (date.day & 0xFF) << 8 | (date.week & 0xFF));
  Put16(photo, OFF_HOUR, (u16)time.hour);
  Put16(photo, OFF_MINUTE, (u16)time.minute);
}

} // namespace

MapObject *createSpecialMapObject(MapObjectManager *manager, u32 sprite, u32 facing, u32 x, u32 z, u32 id) {
  MapObject *object = MapObject_Create(manager, (s32)x, (s32)z, (s32)facing, sprite, 0, 1);
  if (!object) {
    QJX_AssertFail();
  } else {
    MapObject_SetID(object, id);
    MapObject_SetType(object, 0);
    MapObject_SetEventFlag(object, 0);
    MapObject_SetXRange(object, -1);
    MapObject_SetYRange(object, -1);
    MapObject_SetFlagsBits(object, 0x2400);
    MapObject_ClearFlagsBits(object, 0x180);
    MapObject_SetFlag29(object, TRUE);
  }
  return object;
}

MapObject *createPartymonMapObject(MapObjectManager *manager, u16 species, u8 form, BOOL female, u32 facing, u32 x,
                                   u32 z, BOOL shiny) {
  MapObject *object = createSpecialMapObject(manager, FollowVren_GetSpriteID(species, form, female ? 1 : 0), facing, x,
                                             z, PHOTO_CREATURE_ID);
  if (!object) return nullptr;
  MapObject_SetParam(object, 2, 0);
  FollowVren_SetObjectParams(object, species, form, shiny);
  return object;
}

void PhotoSpot_Load(u32 spotId, PhotoSpot *out, u32 heapId) {
  std::memset(out, 0, sizeof *out);
  VARC *varc = VARC_New(PHOTO_SPOT_ARCHIVE, heapId);
  if (!varc) return;
  if (spotId < VARC_GetFileCount(varc)) {
    const u32 size = VARC_GetMemberSize(varc, spotId);
    if (size) VARC_ReadFromMember(varc, spotId, 0, size < PHOTO_SPOT_SIZE ? size : (u32)PHOTO_SPOT_SIZE, out);
  }
  VARC_Delete(varc);
}

void Photo_InitFromArcData(Photo *photo, FieldSystem *fs, u16 title, u16 mapId, u16 x, u16 z, u16 model1, u16 model2,
                           u16 byte9, u16 specialSubject) {
  Photo_Init(photo);
  u8 *bytes = reinterpret_cast<u8 *>(photo);
  PlayerProfile *profile = Save_PlayerData_GetProfile(fs->saveData);
  Party *party = SaveArray_Party_Get(fs->saveData);
  bytes[OFF_GENDER_TITLE] = (u8)((PlayerProfile_GetTrainerGender(profile) & 1) | (title & 0x7F) << 1);
  std::memcpy(photo->playerName, PlayerProfile_GetNamePtr(profile), sizeof photo->playerName);
  Vren *lead = FirstAbleToFight(party);
  if (lead) {
    u16 nickname[NICKNAME_CODES + 1] = {};
    GetVrenData(lead, VREN_NICKNAME_UNITS, nickname);
    std::memcpy(bytes + OFF_NICKNAME, nickname, NICKNAME_CODES * 2);
  }
  bytes[OFF_AVATAR_STATE] = (u8)PlayerAvatar_GetState(fs->playerAvatar);
  Put16(photo, OFF_MAP, mapId);
  Put16(photo, OFF_X, x);
  Put16(photo, OFF_Z, z);
  PutDateTime(photo);
  Put16(photo, OFF_MODEL1, model1);
  Put16(photo, OFF_MODEL2, model2);
  Put16(photo, OFF_SUBJECT, specialSubject);
  Put16(photo, OFF_BYTE9, byte9);
  std::memcpy(bytes + OFF_CAMERA, &sCameraParam, sizeof sCameraParam);
  if (specialSubject) {
    photo->creatureCount = 1;
    if (lead) PutSlot(photo, 0, lead);
    return;
  }
  const u32 count = Party_GetCount(party);
  photo->creatureCount = (u8)count;
  for (u32 i = 0; i < count && i < SLOT_COUNT; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    if (vren && !GetVrenData(vren, VREN_IS_EGG, nullptr)) PutSlot(photo, i, vren);
  }
}

} // namespace QZ_NS
