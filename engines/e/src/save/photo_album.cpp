// Block 36, the photo album. The save layer knows of a photo only its
// creature count (in use when not 0) and its two names.
#include "e/photo_album.h"

#include <cstring>

#include "e/heap.h"
#include "e/save_blocks.h"
#include "e/save_data.h"

namespace QZ_NS {

namespace {
enum : u32 { BLOCK_PHOTO_ALBUM = 36 };
BOOL InUse(const Photo &p) { return p.creatureCount != 0; }
} // namespace

u32 Save_PhotoAlbum_sizeof(void) { return PHOTO_ALBUM_SIZE; }

void Save_PhotoAlbum_Init(void *block) {
  PhotoAlbum *a = static_cast<PhotoAlbum *>(block);
  a->zero = 0;
  for (Photo &p : a->photos) Photo_Init(&p);
}

PhotoAlbum *Save_PhotoAlbum_Get(SaveData *save) { return static_cast<PhotoAlbum *>(SaveArray_Get(save, BLOCK_PHOTO_ALBUM)); }

void Photo_Init(Photo *photo) {
  std::memset(photo, 0, sizeof *photo);
  std::memset(photo->playerName, 0xFF, sizeof photo->playerName);
  std::memset(photo->leaderNickname, 0xFF, sizeof photo->leaderNickname);
}

u8 PhotoAlbum_GetIndexOfFirstEmptySlot(const PhotoAlbum *album) {
  for (u32 i = 0; i < PHOTO_SLOTS; i++)
    if (!InUse(album->photos[i])) return (u8)i;
  return PHOTO_NO_SLOT;
}

u32 PhotoAlbum_GetNumSaved(const PhotoAlbum *album) {
  u32 n = 0;
  for (const Photo &p : album->photos) n += InUse(p);
  return n;
}

BOOL PhotoAlbum_SetPhotoAtIndex(PhotoAlbum *album, const Photo *photo, u32 slot) {
  if ((u8)slot >= PHOTO_SLOTS) return FALSE;
  std::memcpy(&album->photos[(u8)slot], photo, sizeof *photo);
  return TRUE;
}

BOOL PhotoAlbum_GetPhotoByIndex(const PhotoAlbum *album, Photo *out, u32 slot) {
  if (slot >= PHOTO_SLOTS) {
    Photo_Init(out);
    return FALSE;
  }
  std::memcpy(out, &album->photos[slot], sizeof *out);
  return TRUE;
}

void PhotoAlbum_DeletePhotoByIndex(PhotoAlbum *album, u32 slot) {
  if (slot < PHOTO_SLOTS) Photo_Init(&album->photos[slot]);
}

Photo *PhotoAlbum_LoadAllInUsePhotos(const PhotoAlbum *album, u32 heapId) {
  const u32 n = PhotoAlbum_GetNumSaved(album);
  // No photo in use: a block of one photo, so the caller still gets one to free.
  Photo *out = static_cast<Photo *>(Heap_Alloc(heapId, (n ? n : 1) * sizeof(Photo)));
  if (!out) return nullptr;
  std::memset(out, 0, (n ? n : 1) * sizeof(Photo));
  u32 k = 0;
  for (const Photo &p : album->photos)
    if (InUse(p)) std::memcpy(&out[k++], &p, sizeof p);
  return out;
}

} // namespace QZ_NS
