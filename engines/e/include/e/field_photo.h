// Field photos: a photo spot's record and the album photo it fills.
#pragma once
#include "base/qz_types.h"

#include "e/photo_album.h"

namespace QZ_NS {

struct BgConfig;
struct FieldSystem;
struct Location;
struct MapObject;
struct MapObjectManager;
struct TaskManager;

enum : u32 { PHOTO_SPOT_ARCHIVE = 256, PHOTO_SPOT_SIZE = 16 };

struct PhotoSpot {
  u16 mapId;
  u16 title;
  u16 x;
  u16 z;
  u8 unused;
  u8 byte9;
  u16 specialSubject;
  u16 hiddenModel1;
  u16 hiddenModel2;
};
static_assert(sizeof(PhotoSpot) == PHOTO_SPOT_SIZE);

// The camera every photo is taken and shown with; the photo keeps a copy.
struct PhotoCameraParam {
  s32 distance;
  u16 angle[3];
  u16 pad;
  u16 perspectiveType;
  u16 perspectiveAngle;
  u8 unused[8];
  s32 lookAtOffset[3];
};
static_assert(sizeof(PhotoCameraParam) == 36);

enum : u32 { PHOTO_CREATURE_SLOTS = 6 };

// Tile offsets from the scene position of the creatures' places.
struct PhotoCoordOffset {
  u16 dx;
  u16 dz;
};

extern PhotoCameraParam sCameraParam;
extern PhotoCoordOffset sPhotoVrenCoordOffsets[PHOTO_CREATURE_SLOTS];

// Reads spot `spotId` into its 16 bytes; a short member leaves the rest 0,
// a longer one is read no further; a spot past the archive is all 0.
void PhotoSpot_Load(u32 spotId, PhotoSpot *out, u32 heapId);

enum : u32 { PHOTO_SUBJECT_ID = 249, PHOTO_CREATURE_ID = 253 };

// A figure of the scene: standing still, outside every event, drawn but
// never talked to.
MapObject *createSpecialMapObject(MapObjectManager *manager, u32 sprite, u32 facing, u32 x, u32 z, u32 id);
// A creature of the photo, drawn as the walking companion would be.
MapObject *createPartymonMapObject(MapObjectManager *manager, u16 species, u8 form, BOOL female, u32 facing, u32 x,
                                   u32 z, BOOL shiny);

void Photo_InitFromArcData(Photo *photo, FieldSystem *fs, u16 title, u16 mapId, u16 x, u16 z, u16 model1, u16 model2,
                           u16 byte9, u16 specialSubject);

enum : u32 {
  PHOTO_CAMERA_ARCHIVE = 263,
  PHOTO_SHUTTER_SOUND = 2335,
};
// The viewer's input: none, the previous photo, the next one; any other
// value closes the photo.
enum : u32 { PHOTO_INPUT_NONE = 0, PHOTO_INPUT_CLOSE = 1, PHOTO_INPUT_PREVIOUS = 2, PHOTO_INPUT_NEXT = 3 };

// Takes the photo of spot `spotId`: the scene, the shutter, the album and
// back. With the album full nothing starts and PHOTO_NO_SLOT is returned,
// else the slot the photo will take.
u32 FieldSystem_TakePhoto(FieldSystem *fs, u16 spotId);
// The album, then each photo chosen shown as its scene until it is closed.
void FieldSystem_ViewSavedPhotos(FieldSystem *fs);

struct FieldTakePhoto;
struct FieldViewPhoto;
void FieldTakePhoto_RemoveAllMapObjects(FieldTakePhoto *work);
struct PhotoAlbumScrollParam {
  u32 figures;
  u32 index;
  u32 saved;
};
void FieldViewPhoto_GetAlbumScrollParam(FieldViewPhoto *work, PhotoAlbumScrollParam *out);
void FieldViewPhoto_SetPlayerInput(FieldViewPhoto *work, u32 input);

void FieldTakePhoto_SetLocationBuf(Location *location, s32 facing, s32 z, s32 x, s32 mapId);
void drawCameraGfx(BgConfig *bgConfig, u32 heapId);

BOOL FieldTask_TakePhoto(TaskManager *task);
BOOL FieldTask_ViewPhoto(TaskManager *task);
BOOL FieldTask_DoViewPhoto(TaskManager *task);

} // namespace QZ_NS
