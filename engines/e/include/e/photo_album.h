// Block 36, the photo album: up to 36 souvenir photos of 132 bytes, a photo
// in use while its creature count is not 0.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 { PHOTO_ALBUM_SIZE = 4756, PHOTO_SLOTS = 36, PHOTO_SIZE = 132, PHOTO_NO_SLOT = 255 };

struct Photo {
  u8 head[7];
  u8 creatureCount;
  u16 playerName[8];
  u16 leaderNickname[12];
  u8 rest[84];
};
static_assert(sizeof(Photo) == PHOTO_SIZE);

struct PhotoAlbum {
  u32 zero;
  Photo photos[PHOTO_SLOTS];
};
static_assert(sizeof(PhotoAlbum) == PHOTO_ALBUM_SIZE);

PhotoAlbum *Save_PhotoAlbum_Get(SaveData *save);
void Photo_Init(Photo *photo);
u8 PhotoAlbum_GetIndexOfFirstEmptySlot(const PhotoAlbum *album);
u32 PhotoAlbum_GetNumSaved(const PhotoAlbum *album);
BOOL PhotoAlbum_SetPhotoAtIndex(PhotoAlbum *album, const Photo *photo, u32 slot);
BOOL PhotoAlbum_GetPhotoByIndex(const PhotoAlbum *album, Photo *out, u32 slot);
void PhotoAlbum_DeletePhotoByIndex(PhotoAlbum *album, u32 slot);
Photo *PhotoAlbum_LoadAllInUsePhotos(const PhotoAlbum *album, u32 heapId);

} // namespace QZ_NS
