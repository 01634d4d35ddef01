// Field photos: the spot record read from its archive and the photo it
// fills from the save data, the clock and the avatar; taking a photo (the
// scene on the spot's map, the shutter, the album and back) and viewing
// saved ones (the album, then each chosen photo rebuilt as its scene).
#include "e/field_photo.h"

#include <cstring>
#include <initializer_list>

#include "gx/g3.h"

#include "e/bg_config.h"
#include "e/camera.h"
#include "e/field_app_launchers.h"
#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/map_change.h"
#include "e/map_change_hooks.h"
#include "e/map_prop_animation.h"
#include "e/movement_command.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/terrain_collision.h"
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

// Makes photo records and plays the scenes that show them. Photo_InitFromArcData fills a record,
// and FieldTask_TakePhoto changes to the spot's map, places the figures, stores the photo at the
// flash and goes back. FieldTask_ViewPhoto alternates between the album and FieldTask_DoViewPhoto,
// which rebuilds a saved record as a scene. These tasks are state machines over a zeroed work
// block that remembers where the player started; the two outer ones free it in their last state.
// The scene helpers read the record and not the present party, so both flows show the same
// picture.
QZ_MACHDATA PhotoCameraParam sCameraParam;
VAZ_ROM_TABLE("field_photo_sCameraParam", sCameraParam, "s32,u16*6,u8*8,s32*3")
QZ_MACHDATA PhotoCoordOffset sPhotoVrenCoordOffsets[PHOTO_CREATURE_SLOTS];
VAZ_ROM_TABLE("field_photo_sPhotoVrenCoordOffsets", sPhotoVrenCoordOffsets, "u16")

namespace {

// Byte positions inside a Photo, shared by the code that writes records and the code that reads
// them back. Moving one changes the meaning of photos already saved.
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

// Copying bytes avoids any demand on the alignment of the field or on the type the record declares
// there.
void Put16(Photo *photo, u32 offset, u16 value) { std::memcpy(reinterpret_cast<u8 *>(photo) + offset, &value, 2); }
void Put32(Photo *photo, u32 offset, u32 value) { std::memcpy(reinterpret_cast<u8 *>(photo) + offset, &value, 4); }

void PutSlot(Photo *photo, u32 slot, Vren *vren) {
  // Each slot takes four bytes, so slot 2 starts at 108 + 4 * 2 = 116.
  u8 *p = reinterpret_cast<u8 *>(photo) + OFF_SLOTS + 4 * slot;
  const u16 species = (u16)GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  std::memcpy(p, &species, 2);
  p[2] = (u8)GetVrenData(vren, VREN_FORM, nullptr);
  // Bit 0 is shiny and bit 1 the low bit of the gender: a shiny creature with gender 1 stores 3,
  // and gender value 2 stores the same as 0.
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
  // One byte each for year, month, day and weekday, from the top down: 5, 3, 2 and 1 pack as
  // 0x05030201.
  Put32(photo, OFF_DATE, (date.year & 0xFF) << 24 | (date.month & 0xFF) << 16 | (date.day & 0xFF) << 8 | (date.week & 0xFF));
  Put16(photo, OFF_HOUR, (u16)time.hour);
  Put16(photo, OFF_MINUTE, (u16)time.minute);
}

} // namespace

// Gives null after the assertion when no object could be made, so callers have to test the result.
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
  // All creatures in a scene share PHOTO_CREATURE_ID, so they cannot be told apart by id;
  // PhotoScene keeps their pointers for that.
  MapObject *object = createSpecialMapObject(manager, FollowVren_GetSpriteID(species, form, female ? 1 : 0), facing, x,
                                             z, PHOTO_CREATURE_ID);
  if (!object) return nullptr;
  MapObject_SetParam(object, 2, 0);
  FollowVren_SetObjectParams(object, species, form, shiny);
  return object;
}

void PhotoSpot_Load(u32 spotId, PhotoSpot *out, u32 heapId) {
  // Cleared before anything can fail: a missing archive, an id past its end or an empty member
  // gives a spot of zeros, and a short member leaves its tail zero.
  std::memset(out, 0, sizeof *out);
  VARC *varc = VARC_New(PHOTO_SPOT_ARCHIVE, heapId);
  if (!varc) return;
  if (spotId < VARC_GetFileCount(varc)) {
    const u32 size = VARC_GetMemberSize(varc, spotId);
    // The read is capped at PHOTO_SPOT_SIZE, so a longer member cannot write past the record.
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
  // Bit 0 is the gender and the seven bits above it the title: title 5 with gender 1 gives 5 * 2 +
  // 1 = 11. Titles above 127 lose their high bits.
  bytes[OFF_GENDER_TITLE] = (u8)((PlayerProfile_GetTrainerGender(profile) & 1) | (title & 0x7F) << 1);
  std::memcpy(photo->playerName, PlayerProfile_GetNamePtr(profile), sizeof photo->playerName);
  Vren *lead = FirstAbleToFight(party);
  if (lead) {
    // The buffer has room for one code more than is kept. Eleven codes, 22 bytes, are copied to
    // bytes 24 to 45, short of the avatar state at 48.
    u16 nickname[NICKNAME_CODES + 1] = {};
    GetVrenData(lead, VREN_NICKNAME_UNITS, nickname);
    std::memcpy(bytes + OFF_NICKNAME, nickname, NICKNAME_CODES * 2);
  }
  bytes[OFF_AVATAR_STATE] = (u8)PlayerAvatar_GetState(fs->playerAvatar);
  Put16(photo, OFF_MAP, mapId);
  Put16(photo, OFF_X, x);
  Put16(photo, OFF_Z, z);
  // A first value for the date; Shutter writes it again at the moment of the flash.
  PutDateTime(photo);
  Put16(photo, OFF_MODEL1, model1);
  Put16(photo, OFF_MODEL2, model2);
  Put16(photo, OFF_SUBJECT, specialSubject);
  Put16(photo, OFF_BYTE9, byte9);
  // The camera is stored in the photo itself, so a saved photo keeps its view. The block must fit
  // between offsets 72 and 108, where the creature slots begin.
  std::memcpy(bytes + OFF_CAMERA, &sCameraParam, sizeof sCameraParam);
  // With a special subject one creature is recorded, the lead in slot 0, though the scene shows
  // two figures besides the player.
  if (specialSubject) {
    photo->creatureCount = 1;
    if (lead) PutSlot(photo, 0, lead);
    return;
  }
  const u32 count = Party_GetCount(party);
  // Eggs are counted but get no slot data, so a creature behind an egg keeps its own index and its
  // own place in the row.
  photo->creatureCount = (u8)count;
  for (u32 i = 0; i < count && i < SLOT_COUNT; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    if (vren && !GetVrenData(vren, VREN_IS_EGG, nullptr)) PutSlot(photo, i, vren);
  }
}

namespace {

// Heaps, screens, modes and waits of the two flows.
enum : u32 { HEAP_FIELD_MAP_FADE = 4, BOTTOM_APP_PHOTO = 3, BOTTOM_APP_FIELD = 0 };
enum : u32 { MAP_CHANGE_PHOTO = 1, MAP_CHANGE_NORMAL = 0, MAP_LOAD_MODE_PHOTO = 5, ALBUM_VIEW = 1 };
enum : u32 { FIGURE_WAIT_FRAMES = 6, SHUTTER_WAIT_FRAMES = 30, FADE_STEPS = 6, FIGURES_MAX = PHOTO_CREATURE_SLOTS };
// The camera frame: one full screen of layer 2's map.
enum : u32 { CAMERA_LAYER = 2, CAMERA_SCREEN_BYTES = 1536 };
constexpr FX_fx32 FIGURE_LOWERING = 0x2000;

u16 Get16(const Photo *photo, u32 offset) {
  u16 v;
  std::memcpy(&v, reinterpret_cast<const u8 *>(photo) + offset, 2);
  return v;
}

// Must match the four bytes PutSlot writes, because Creature copies them over in one piece.
struct PhotoCreature {
  u16 species;
  u8 form;
  u8 flags;
};
PhotoCreature Creature(const Photo *photo, u32 slot) {
  PhotoCreature c;
  std::memcpy(&c, reinterpret_cast<const u8 *>(photo) + OFF_SLOTS + 4 * slot, sizeof c);
  return c;
}

// The figures a scene places, whichever flow made it.
struct PhotoScene {
  // The first `placed` entries are in use. The pointers serve to delete the figures when the scene
  // ends.
  MapObject *figures[FIGURES_MAX];
  u32 placed;
  // The figure the last placing made, none for an empty slot.
  MapObject *fresh;
};

void RemoveFigures(PhotoScene *scene) {
  // Each pointer is cleared after its object is deleted, so calling this again does not delete a
  // figure twice.
  for (u32 i = 0; i < FIGURES_MAX; i++)
    if (scene->figures[i]) MapObject_Delete(scene->figures[i]), scene->figures[i] = nullptr;
  scene->placed = 0;
  scene->fresh = nullptr;
}

// The camera the photo was taken with, and the spot's props out of view.
void SetUpCamera(FieldSystem *fs, const Photo *photo) {
  PhotoCameraParam p;
  std::memcpy(&p, reinterpret_cast<const u8 *>(photo) + OFF_CAMERA, sizeof p);
  // Without a camera the view is left as it is, but the props are still hidden below.
  if (auto *camera = static_cast<Camera *>(fs->camera)) {
    Camera_SetDistance(p.distance, camera);
    const CameraAngle angle = {p.angle[0], p.angle[1], p.angle[2]};
    Camera_SetAnglePos(&angle, camera);
    Camera_SetPerspectiveAngle(p.perspectiveAngle, camera);
    Camera_ApplyPerspectiveType((u8)p.perspectiveType, camera);
    const VEC_Vec offset = {p.lookAtOffset[0], p.lookAtOffset[1], p.lookAtOffset[2]};
    Camera_OffsetLookAtPosAndTarget(&offset, camera);
  }
  // Model 0 means the spot hides nothing in that place.
  for (u32 offset : {(u32)OFF_MODEL1, (u32)OFF_MODEL2})
    if (const u16 model = Get16(photo, offset)) FieldSystem_SetMapPropsCulledByModel(fs, model, TRUE);
}

// A figure stands a little lower than a walking object so that the row
// reads as one picture.
void Lower(MapObject *object) {
  // Works from the present vector, so a second call would lower the object again. Each figure must
  // pass through here once per scene.
  VEC_Vec v = *MapObject_GetFacingVector(object);
  v.y -= FIGURE_LOWERING;
  MapObject_SetFacingVector(object, &v);
}
void LowerAndRefresh(MapObject *object) {
  // An empty slot leaves scene->fresh null, which ends here.
  if (!object) return;
  Lower(object);
  // Sets the sprite the object already has, so its id does not change.
  MapObject_ReplaceSprite(object, MapObject_GetSpriteID(object));
}

// The player as the photo shows him: its avatar state's sprite, no mount.
void PosePlayer(FieldSystem *fs, const Photo *photo) {
  const u8 *bytes = reinterpret_cast<const u8 *>(photo);
  PlayerAvatar *avatar = fs->playerAvatar;
  MapObject *player = PlayerAvatar_GetMapObject(avatar);
  if (!player) return;
  // Gender and avatar state come from the photo, so a saved picture shows the player as he was
  // then, whatever he is doing now.
  const u32 gender = bytes[OFF_GENDER_TITLE] & 1;
  MapObject_ReplaceSprite(player, PlayerAvatar_GetSpriteByStateAndGender(bytes[OFF_AVATAR_STATE], gender));
  if (PlayerAvatar_GetUnk34(avatar)) PlayerAvatar_SetUnk34(avatar, nullptr);
  Lower(player);
}

// Creature slot `slot` at its place in the row; an empty slot places none.
MapObject *PlaceCreature(FieldSystem *fs, const Photo *photo, u32 slot, s32 x, s32 z) {
  const PhotoCreature c = Creature(photo, slot);
  // Species 0 marks an empty slot, such as one left by an egg.
  if (!c.species) return nullptr;
  // Undoes the packing of PutSlot: flags 3 gives a female, shiny creature, and flags 1 a shiny one
  // that is not female.
  return createPartymonMapObject(fs->mapObjectManager, c.species, c.form, (c.flags >> 1) & 1, DIR_SOUTH, (u32)x,
                                 (u32)z, c.flags & 1);
}
MapObject *PlaceRowCreature(FieldSystem *fs, const Photo *photo, u32 slot) {
  // The offset is read as signed 16 bits, so a table value of 0xFFFF moves the creature by -1: a
  // photo at x 10 puts it at x 9.
  const s32 x = Get16(photo, OFF_X) + (s16)sPhotoVrenCoordOffsets[slot].dx;
  const s32 z = Get16(photo, OFF_Z) + (s16)sPhotoVrenCoordOffsets[slot].dz;
  return PlaceCreature(fs, photo, slot, x, z);
}
MapObject *PlaceSubject(FieldSystem *fs, const Photo *photo) {
  // The subject field does two jobs: nonzero selects this kind of scene, and its value is the
  // sprite. For a photo at (10, 20) the subject stands at (12, 20) and the lead at (11, 19).
  return createSpecialMapObject(fs->mapObjectManager, Get16(photo, OFF_SUBJECT), DIR_SOUTH, Get16(photo, OFF_X) + 2u,
                                Get16(photo, OFF_Z), PHOTO_SUBJECT_ID);
}
MapObject *PlaceLead(FieldSystem *fs, const Photo *photo) {
  return PlaceCreature(fs, photo, 0, Get16(photo, OFF_X) + 1, Get16(photo, OFF_Z) - 1);
}

// The animated props hold their first frame while the photo is on screen.
void StillProps(FieldSystem *fs) {
  MapPropAnimationManager *m = fs->propAnimations;
  if (!m) return;
  for (MapPropAnimationData &d : m->slots) {
    // Slots in another state are passed over; their data is not touched.
    if (d.state != 1) continue;
    MapPropAnimationData_SetAnimationPaused(&d, TRUE);
    MapPropAnimationData_GoToFirstAnimationFrame(&d);
  }
}

void ReleaseUnusedSprites(FieldSystem *fs) {
  if (fs->mapObjectManager) MapObjectRender_ReleaseUnused(fs->mapObjectManager, fs->mapObjectManager->renderManager);
}

// Null when the map data is absent, so callers test before stopping or starting the effects.
HBlankSystem *FieldHBlank(FieldSystem *fs) { return fs->mapData ? fs->mapData->hBlankSystem : nullptr; }

struct Where {
  s32 x, z, facing, mapId;
};
Where PlayerWhere(FieldSystem *fs) {
  return {PlayerAvatar_GetXCoord(fs->playerAvatar), PlayerAvatar_GetZCoord(fs->playerAvatar),
          (s32)PlayerAvatar_GetFacingDirection(fs->playerAvatar), fs->location->mapId};
}

} // namespace

// The order of the arguments is the reverse of what InitLocation takes, and as they are all s32
// the compiler will not notice a swap.
void FieldTakePhoto_SetLocationBuf(Location *location, s32 facing, s32 z, s32 x, s32 mapId) {
  InitLocation(location, mapId, -1, x, z, facing);
}

namespace {
// To the photo's map and place, facing south, keeping the map objects.
void GoToScene(TaskManager *task, const Photo *photo) {
  // The mode must be set before the change it governs. It stays until the flow sets
  // MAP_CHANGE_NORMAL, in state 17 when taking and in the last state when viewing.
  FieldSystem_SetMapChangeMode(TaskManager_GetFieldSystem(task), MAP_CHANGE_PHOTO);
  Location at;
  FieldTakePhoto_SetLocationBuf(&at, DIR_SOUTH, Get16(photo, OFF_Z), Get16(photo, OFF_X), Get16(photo, OFF_MAP));
  CallTask_MapChange(task, &at);
}
} // namespace

// The work block of one photo being taken. FieldSystem_TakePhoto allocates it and the task frees
// it in state 20.
struct FieldTakePhoto {
  u32 state;
  u32 step;
  // One counter serves both the figure waits and the shutter pauses, so each user sets it to 0
  // before it starts counting.
  u32 frames;
  PhotoScene scene;
  // The next creature slot to place. It moves on for empty slots too, unlike scene.placed.
  u32 toPlace;
  Where start;
  // Points at record just below, so the block must not be copied or moved.
  Photo *photo;
  Photo record;
  BOOL companionOut;
  VEC_Vec companionPos;
  s32 companionFacing;
};

struct FieldViewPhoto {
  u32 state;
  u32 action;
  u32 index;
  u32 figures;
  Photo photo;
  Where start;
  u32 savedLoadMode;
  u32 input;
  // Shared with FieldTask_DoViewPhoto, which runs on the same block and has to leave it at 0 for
  // the fade that follows.
  u32 step;
  u32 placed;
  PhotoScene scene;
  // Owned while the album application runs and freed once its answer is read. photos, in contrast,
  // belongs to the save and is not freed.
  PhotoAlbumArgs *album;
  PhotoAlbum *photos;
};

template <typename T> static T *ClearedWork() {
  T *w = static_cast<T *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(T)));
  // The tasks count on the zeros: no figures, no companion, and state 0 as the start for viewing.
  std::memset(w, 0, sizeof(T));
  return w;
}

// Archive members 0, 1 and 2 are the palette, the characters and the screen of the camera frame.
void drawCameraGfx(BgConfig *bgConfig, u32 heapId) {
  QjxGfxLoader_GXLoadPal(PHOTO_CAMERA_ARCHIVE, 0, GFX_PAL_MAIN_BG, 0, 0, heapId);
  QjxGfxLoader_LoadCharData(PHOTO_CAMERA_ARCHIVE, 1, bgConfig, CAMERA_LAYER, 0, 0, FALSE, heapId);
  QjxGfxLoader_LoadScrnData(PHOTO_CAMERA_ARCHIVE, 2, bgConfig, CAMERA_LAYER, 0, CAMERA_SCREEN_BYTES, FALSE, heapId);
  // The screen data went into the layer's buffer; this copies it to video memory.
  BgCommitTilemapBufferToVram(bgConfig, CAMERA_LAYER);
  // Priority 0 is the frontmost, which puts the frame over the scene.
  SetBgPriority(CAMERA_LAYER, 0);
}

void FieldTakePhoto_RemoveAllMapObjects(FieldTakePhoto *work) { RemoveFigures(&work->scene); }

u32 FieldSystem_TakePhoto(FieldSystem *fs, u16 spotId) {
  FieldTakePhoto *w = ClearedWork<FieldTakePhoto>();
  w->state = 1;
  // Start position and companion are recorded now, while the player is still on his own map.
  w->start = PlayerWhere(fs);
  w->photo = &w->record;
  if (FollowVren_IsActive(fs)) {
    if (MapObject *companion = FollowVren_GetMapObject(fs)) {
      w->companionOut = TRUE;
      w->companionPos = *MapObject_GetPositionVector(companion);
      w->companionFacing = MapObject_GetFacingDirection(companion);
    }
  }
  const u8 slot = PhotoAlbum_GetIndexOfFirstEmptySlot(Save_PhotoAlbum_Get(fs->saveData));
  // With a full album nothing starts: the block is freed and PHOTO_NO_SLOT tells the caller that
  // there will be no photo.
  if (slot == PHOTO_NO_SLOT) {
    Heap_Free(w);
    return PHOTO_NO_SLOT;
  }
  PhotoSpot spot;
  PhotoSpot_Load(spotId, &spot, HEAP_FIELD);
  Photo_InitFromArcData(w->photo, fs, spot.title, spot.mapId, spot.x, spot.z, spot.hiddenModel1, spot.hiddenModel2,
                        spot.byte9, spot.specialSubject);
  // Inside a running task the photo becomes its child, and that task resumes afterwards; otherwise
  // it becomes the field's task itself.
  if (fs->task) TaskManager_Call(fs->task, FieldTask_TakePhoto, w);
  else FieldSystem_CreateTask(fs, FieldTask_TakePhoto, w);
  return slot;
}

namespace {

// The shutter: the H-blank effects off, a pause, the flash with its sound,
// the photo stored at the flash's time, the fade back, a pause.
BOOL Shutter(TaskManager *task, FieldTakePhoto *w) {
  // Steps run 0, 1, 2, 3, 5. Number 4 is not used, and the two pauses share a case that tells them
  // apart by step.
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  switch (w->step) {
  case 0:
    if (HBlankSystem *h = FieldHBlank(fs)) HBlankSystem_Stop(h);
    w->frames = 0;
    w->step++;
    return FALSE;
  case 1:
  case 5:
    // With the counter at 0 this waits 29 calls and goes on at the 30th.
    if (++w->frames < SHUTTER_WAIT_FRAMES) return FALSE;
    if (w->step == 1) {
      PlaySE(PHOTO_SHUTTER_SOUND);
      BeginNormalPaletteFade(3, 8, 8, 0, FADE_STEPS, 1, HEAP_FIELD_MAP_FADE);
      w->step = 2;
      return FALSE;
    }
    sub_0200FB70();
    return TRUE;
  case 2: {
    if (!IsPaletteFadeFinished()) return FALSE;
    // Replaces the time written when the record was made, so the photo bears the moment of the
    // flash.
    PutDateTime(w->photo);
    PhotoAlbum *album = Save_PhotoAlbum_Get(fs->saveData);
    // Looks for the free slot again at the time of writing and does not rely on the one
    // FieldSystem_TakePhoto returned.
    PhotoAlbum_SetPhotoAtIndex(album, w->photo, PhotoAlbum_GetIndexOfFirstEmptySlot(album));
    BeginNormalPaletteFade(3, 9, 9, 0, FADE_STEPS, 1, HEAP_FIELD_MAP_FADE);
    w->step = 3;
    return FALSE;
  }
  case 3:
    if (!IsPaletteFadeFinished()) return FALSE;
    // The effects come back after the second fade has finished.
    if (HBlankSystem *h = FieldHBlank(fs)) HBlankSystem_Start(h);
    w->frames = 0;
    w->step = 5;
    return FALSE;
  default:
    return TRUE;
  }
}

// After a figure is made it waits a few frames, then stands lowered.
bool Waited(FieldTakePhoto *w) {
  // Called with the counter at 0, it says false five times and true at the sixth, and is then
  // ready for the next figure.
  if (++w->frames < FIGURE_WAIT_FRAMES) return false;
  w->frames = 0;
  return true;
}

void Place(PhotoScene *scene, MapObject *object) {
  // Set even for null, so the lowering that follows an empty slot does not touch the previous
  // figure again.
  scene->fresh = object;
  if (object && scene->placed < FIGURES_MAX) scene->figures[scene->placed++] = object;
}

// The companion back where it was, hidden until the player moves when it
// stands on his tile.
void PutCompanionBack(FieldSystem *fs, FieldTakePhoto *w) {
  // Nothing is put back if no companion was out at the start, if it is no longer active, or if the
  // player is cycling.
  if (!w->companionOut || !FollowVren_IsActive(fs) || PlayerAvatar_GetState(fs->playerAvatar) == PLAYER_STATE_CYCLING)
    return;
  MapObject *companion = FollowVren_GetMapObject(fs);
  if (!companion) return;
  MapObject_SetPositionFromVectorAndDirection(companion, &w->companionPos, w->companionFacing);
  // Both coordinates must match; a companion on any other tile is shown at once.
  const bool onPlayer = MapObject_GetXCoord(companion) == PlayerAvatar_GetXCoord(fs->playerAvatar) &&
                        MapObject_GetZCoord(companion) == PlayerAvatar_GetZCoord(fs->playerAvatar);
  FollowVren_SetHiddenUntilMove(companion, onPlayer);
  MapObject_ReplaceSprite(companion, MapObject_GetSpriteID(companion));
}

} // namespace

// States that break move on by one at the bottom; those that wait or jump return FALSE first. A
// CallTask state simply breaks, because the called task finishes before this one runs again.
BOOL FieldTask_TakePhoto(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<FieldTakePhoto *>(TaskManager_GetEnvironment(task));
  const Photo *photo = w->photo;
  Location at;
  switch (w->state) {
  case 1:
    FieldSystem_SetBottomScreenAppId(fs, BOTTOM_APP_PHOTO);
    CallTask_LeaveOverworld(task);
    break;
  case 2:
    GoToScene(task, photo);
    break;
  case 3:
    CallTask_RestoreOverworld(task);
    break;
  case 4:
    SetUpCamera(fs, photo);
    break;
  case 5:
    ReleaseUnusedSprites(fs);
    break;
  case 6:
    PosePlayer(fs, photo);
    w->toPlace = 0;
    // A special subject goes through states 9 to 12, a party row through 7 and 8 in a loop; both
    // meet again at 13.
    w->state = Get16(photo, OFF_SUBJECT) ? 9 : 7;
    return FALSE;
  case 7: {
    const u32 slot = w->toPlace++;
    if (slot < PHOTO_CREATURE_SLOTS) Place(&w->scene, PlaceRowCreature(fs, photo, slot));
    w->frames = 0;
    break;
  }
  case 8:
    if (!Waited(w)) return FALSE;
    LowerAndRefresh(w->scene.fresh);
    // With a creatureCount of 3, slots 0, 1 and 2 are placed, toPlace reaches 3 and the loop
    // leaves for state 13. The second test stops a larger count at the last slot.
    w->state = w->toPlace < photo->creatureCount && w->toPlace < PHOTO_CREATURE_SLOTS ? 7 : 13;
    return FALSE;
  case 9:
    Place(&w->scene, PlaceSubject(fs, photo));
    w->frames = 0;
    break;
  // State 10 finishes the subject and goes on to the lead; state 12 finishes the lead and ends the
  // placing.
  case 10:
  case 12:
    if (!Waited(w)) return FALSE;
    LowerAndRefresh(w->scene.fresh);
    if (w->state == 12) w->state = 13;
    else w->state++;
    return FALSE;
  case 11:
    // Slot 0 is empty when no party creature was able to fight. PlaceLead then places none.
    if (!Creature(photo, 0).species) QJX_AssertFail();
    Place(&w->scene, PlaceLead(fs, photo));
    w->frames = 0;
    break;
  case 13:
    StillProps(fs);
    break;
  case 14:
    // Loaded before the fade, so the frame is already there when the picture appears.
    drawCameraGfx(fs->bgConfig, HEAP_FIELD);
    CallTask_FadeFromBlack(task);
    w->step = 0;
    break;
  case 15:
    if (!Shutter(task, w)) return FALSE;
    break;
  case 16:
    QJX_RTC_UnfreezeTime();
    // The figures go while the photo's map is still loaded; the overworld is left right after.
    FieldTakePhoto_RemoveAllMapObjects(w);
    FieldSystem_SetBottomScreenAppId(fs, BOTTOM_APP_FIELD);
    CallTask_LeaveOverworld(task);
    break;
  case 17:
    FieldSystem_SetMapChangeMode(fs, MAP_CHANGE_NORMAL);
    // The place saved in FieldSystem_TakePhoto brings the player back to his old tile, map and
    // facing.
    FieldTakePhoto_SetLocationBuf(&at, w->start.facing, w->start.z, w->start.x, w->start.mapId);
    CallTask_MapChange(task, &at);
    break;
  case 18:
    CallTask_RestoreOverworld(task);
    break;
  case 19:
    // Comes after the old map is restored, as it needs the companion's map object and the player's
    // position there.
    PutCompanionBack(fs, w);
    break;
  case 20:
    Heap_Free(w);
    return TRUE;
  default:
    break;
  }
  w->state++;
  return FALSE;
}

void FieldSystem_ViewSavedPhotos(FieldSystem *fs) {
  FieldViewPhoto *w = ClearedWork<FieldViewPhoto>();
  w->start = PlayerWhere(fs);
  w->photos = Save_PhotoAlbum_Get(fs->saveData);
  if (fs->task) TaskManager_Call(fs->task, FieldTask_ViewPhoto, w);
  else FieldSystem_CreateTask(fs, FieldTask_ViewPhoto, w);
}

void FieldViewPhoto_GetAlbumScrollParam(FieldViewPhoto *work, PhotoAlbumScrollParam *out) {
  // Adds one for the player: a row of 3 creatures makes 4 figures, and a special subject scene 2 +
  // 1 = 3.
  out->figures = work->figures + 1;
  out->index = work->index;
  out->saved = PhotoAlbum_GetNumSaved(work->photos);
}

// Read by FieldTask_ViewPhoto in state 4, which waits as long as the value is PHOTO_INPUT_NONE.
void FieldViewPhoto_SetPlayerInput(FieldViewPhoto *work, u32 input) { work->input = input; }

namespace {
// Steps from the album's index; an index the album does not have closes.
bool Step(FieldViewPhoto *w) {
  if (w->input == PHOTO_INPUT_PREVIOUS && w->index > 0) {
    w->index--;
    return true;
  }
  // With 3 photos saved and index 2, the test 3 < 3 fails, the index stays, and the viewer returns
  // to the album.
  if (w->input == PHOTO_INPUT_NEXT && w->index + 1 < PhotoAlbum_GetNumSaved(w->photos)) {
    w->index++;
    return true;
  }
  return false;
}
} // namespace

BOOL FieldTask_ViewPhoto(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<FieldViewPhoto *>(TaskManager_GetEnvironment(task));
  Location at;
  switch (w->state) {
  case 0:
    // The album's record starts with its answer byte, then the index it
    // opens on and returns.
    w->album = static_cast<PhotoAlbumArgs *>(PhotoAlbum_LaunchApp(fs, 0, (u16)(w->index << 8)));
    w->state = 1;
    return FALSE;
  case 1:
    if (FieldSystem_ApplicationIsRunning(fs)) return FALSE;
    // The low byte is the answer and the rest the index: 0x0201 means view photo 2. Without a
    // record the action is 0 and the flow goes home.
    w->action = w->album ? (w->album->value & 0xFF) : 0;
    if (w->album) w->index = w->album->value >> 8;
    // Freed after both values are read, and cleared because the album may be opened again.
    if (w->album) Heap_Free(w->album);
    w->album = nullptr;
    w->state = w->action == ALBUM_VIEW ? 2 : 7;
    return FALSE;
  case 2:
    // The photo is copied into the work block, which is what the scene is built from.
    if (!PhotoAlbum_GetPhotoByIndex(w->photos, &w->photo, w->index) || !w->photo.creatureCount) {
      // A chosen slot that holds no photo has no scene to show.
      w->state = 0;
      return FALSE;
    }
    w->figures = Get16(&w->photo, OFF_SUBJECT) ? 2 : w->photo.creatureCount;
    w->input = PHOTO_INPUT_NONE;
    // Kept before it is overwritten, and put back in state 6 once the scene has been left.
    w->savedLoadMode = fs->mapLoadMode;
    fs->mapLoadMode = MAP_LOAD_MODE_PHOTO;
    fs->photoViewMode = 1;
    // The field system holds this pointer while a scene is up; state 6 clears it, well before the
    // block is freed.
    fs->photoView = w;
    w->step = 0;
    // The called task builds the scene on this same block. State 3 is set now, so the fade starts
    // once the scene is complete.
    TaskManager_Call(task, FieldTask_DoViewPhoto, w);
    w->state = 3;
    return FALSE;
  case 3:
  case 5:
    // Step 0 starts the fade and step 1 waits for it. State 3 brings the picture in and goes on to
    // 4; state 5 takes it away and goes on to 6.
    if (!w->step) {
      const u32 type = w->state == 3 ? 1 : 0;
      BeginNormalPaletteFade(0, type, type, 0, FADE_STEPS, 1, HEAP_FIELD);
      w->step = 1;
      return FALSE;
    }
    if (!IsPaletteFadeFinished()) return FALSE;
    w->step = 0;
    w->state++;
    return FALSE;
  case 4:
    if (w->input == PHOTO_INPUT_NONE) return FALSE;
    w->state = 5;
    return FALSE;
  case 6:
    if (!w->step) {
      // Ends the freeze that FieldTask_DoViewPhoto began; without this the clock would stay at the
      // photo's time.
      QJX_RTC_UnfreezeTime();
      RemoveFigures(&w->scene);
      CallTask_LeaveOverworld(task);
      w->step = 1;
      return FALSE;
    }
    // Runs after the overworld has been left, so the load mode and view fields hold through the
    // whole leave.
    w->step = 0;
    fs->mapLoadMode = w->savedLoadMode;
    fs->photoViewMode = 0;
    fs->photoView = nullptr;
    // A step to a neighbouring photo builds the next scene directly; anything else opens the album
    // at the present index.
    w->state = Step(w) ? 2 : 0;
    return FALSE;
  case 7:
    // Reached when the album closes without a choice, including when no photo was viewed at all.
    FieldTakePhoto_SetLocationBuf(&at, w->start.facing, w->start.z, w->start.x, w->start.mapId);
    CallTask_MapChange(task, &at);
    w->state = 8;
    return FALSE;
  default:
    FieldSystem_SetMapChangeMode(fs, MAP_CHANGE_NORMAL);
    Heap_Free(w);
    return TRUE;
  }
}

BOOL FieldTask_DoViewPhoto(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<FieldViewPhoto *>(TaskManager_GetEnvironment(task));
  const Photo *photo = &w->photo;
  switch (w->step) {
  case 0:
    // The time is frozen before the map change, so the map is loaded at the hour and minute of the
    // photo.
    QJX_RTC_SetAndFreezeTime(Get16(photo, OFF_HOUR), Get16(photo, OFF_MINUTE));
    GoToScene(task, photo);
    break;
  case 1:
    CallTask_RestoreOverworld(task);
    break;
  case 2:
    SetUpCamera(fs, photo);
    // Draws the 3D scene a few pixels inside the edges of the 256 by 192 screen.
    G3_ViewPort(4, 3, 252, 188);
    PosePlayer(fs, photo);
    break;
  case 3:
    ReleaseUnusedSprites(fs);
    StillProps(fs);
    w->placed = 0;
    w->step = Get16(photo, OFF_SUBJECT) ? 6 : 4;
    return FALSE;
  case 4:
    Place(&w->scene, PlaceRowCreature(fs, photo, w->placed));
    break;
  case 5: {
    LowerAndRefresh(w->scene.fresh);
    w->placed++;
    // Placing and lowering are separate steps, so each creature takes two runs of the task. An
    // empty slot also counts in placed.
    if (w->placed < photo->creatureCount && w->placed < PHOTO_CREATURE_SLOTS) {
      w->step = 4;
      return FALSE;
    }
    // Back to 0 because FieldTask_ViewPhoto uses the same field to start its fade.
    w->step = 0;
    return TRUE;
  }
  case 6:
    Place(&w->scene, PlaceSubject(fs, photo));
    break;
  // The steps run 6, 7, 8, 9 whatever the order of the cases. The subject must be lowered in 7
  // before the lead is made here, because Place overwrites scene.fresh.
  case 8:
    Place(&w->scene, PlaceLead(fs, photo));
    break;
  case 7:
    LowerAndRefresh(w->scene.fresh);
    break;
  case 9:
    LowerAndRefresh(w->scene.fresh);
    w->step = 0;
    return TRUE;
  default:
    w->step = 0;
    return TRUE;
  }
  w->step++;
  return FALSE;
}

} // namespace QZ_NS
