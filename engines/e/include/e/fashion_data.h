// The dress-up feature's block (12): the player's own photo and ten
// received ones, five picture records and the fashion case of accessories
// and backdrops.
#pragma once
#include "base/qz_types.h"

#include "e/mail_msg.h"

namespace QZ_NS {

// Lays out a fixed 2100-byte save block and the calls that read and change it.
// Save_FashionData_Get leads to the block, and from there a photo is reached by index and the
// fashion case by its own getter. Photo calls take a bare FashionPhoto, so they work on one inside
// the block as well as on one obtained from a heap.
struct SaveData;
struct String;
struct Vren;
struct Voskpic;

enum : u32 {
  FASHION_PHOTOS = 11,
  FASHION_PICTURES = 5,
  FASHION_SLOTS = 10,
  FASHION_ACCESSORIES = 100,
  FASHION_COUNTED = 61,
  FASHION_BACKDROPS = 18,
  FASHION_PHOTO_EMPTY = 0x1234,
  FASHION_PHOTO_HELD = 0x2345,
};

struct FashionPhotoVren {
  u32 personality;
  u32 otId;
  u16 species;
  u16 nickname[11];
  u16 name[8];
  s8 z;
  u8 x;
  u8 y;
  u8 form;
  u8 gender;
  u8 reserved[3];
};
static_assert(sizeof(FashionPhotoVren) == 56);

struct FashionPhoto {
  // Neither marker value is zero, so a zero-filled photo is marked neither empty nor held.
  u32 marker;
  FashionPhotoVren vren;
  u32 placed;
  MailMsg title;
  // Each value has one byte, which covers accessory ids up to 99, but an x of 300 from
  // PlacedAccessory's wider fields can't be held.
  u8 slots[FASHION_SLOTS][4];  // id, x, y, depth
  u8 backdrop;
  u8 language;
  u8 reserved[2];
};
static_assert(sizeof(FashionPhoto) == 116);

struct FashionCase {
  // These 32 bytes are too few for a byte per counted accessory, so the counts must be packed; at
  // four bits each, 61 take 244 of the 256 bits.
  u32 counts[8];
  // The 100 - 61 = 39 accessories without a count fit in these 64 bits at one bit each.
  u32 owned[2];
  u8 backdrops[FASHION_BACKDROPS];
  u8 reserved[6];
};
static_assert(sizeof(FashionCase) == 64);

struct FashionData {
  FashionPhoto photos[FASHION_PHOTOS];
  u8 pictures[FASHION_PICTURES][152];
  FashionCase fashionCase;
};
// Photos take 11 * 116 = 1276 bytes, pictures 5 * 152 = 760 and the case 64. Changing a count or
// record size moves what lies behind it in the save, and this check then stops the build.
static_assert(sizeof(FashionData) == 2100);

// A placed accessory as the dress-up application holds it.
struct PlacedAccessory {
  u32 id;
  s16 x;
  s16 y;
  s32 depth;
};

FashionData *Save_FashionData_Get(SaveData *save);
FashionCase *Save_FashionData_GetFashionCase(FashionData *block);
FashionPhoto *sub_0202B9B8(FashionData *block, u32 i);
BOOL sub_0202B9EC(FashionData *block, u32 i);
BOOL sub_0202BA08(FashionData *block, u32 i);
u32 sub_0202BA70(const FashionCase *c, u32 id);
BOOL sub_0202BA2C(const FashionCase *c, u32 id, u32 n);
void FashionCase_GiveFashionItem(FashionCase *c, u32 id, u32 n);
void sub_0202BB7C(FashionCase *c, u32 id, u32 n);
u32 FashionCase_CountAccessories(const FashionCase *c);
u32 sub_0202BAB0(const FashionCase *c, u32 backdrop);
BOOL sub_0202BA5C(const FashionCase *c, u32 backdrop);
void FashionCase_GiveContestBackground(FashionCase *c, u32 backdrop);
u32 FashionCase_CountWallpapers(const FashionCase *c);

u32 sub_0202B994(void);
FashionPhoto *sub_0202B998(u32 heapId);
BOOL sub_0202BC10(const FashionPhoto *photo);
void sub_0202BC60(FashionPhoto *photo);
void sub_0202BC88(FashionPhoto *photo, Vren *vren, const Voskpic *picture);
void sub_0202BEF4(const FashionPhotoVren *vren, Vren *out);
void sub_0202BDC8(FashionPhoto *photo, const String *name, u32 gender);
void sub_0202BCAC(FashionPhoto *photo, const PlacedAccessory *accessory, u32 slot);
void sub_0202BD60(FashionPhoto *photo, u32 backdrop);
void sub_0202BD7C(FashionPhoto *photo, u16 word);
void sub_0202BC38(FashionPhoto *photo);
void sub_0202BDA8(FashionPhoto *dest, const FashionPhoto *src);
BOOL sub_0202BDEC(const FashionPhoto *photo, u32 slot);
const u8 *sub_0202BE2C(const FashionPhoto *photo, u32 slot);
FashionPhotoVren *sub_0202BE14(FashionPhoto *photo);
void sub_0202BE60(const FashionPhoto *photo, String *name);
u32 sub_0202BE80(const FashionPhoto *photo);
u16 sub_0202BE98(const FashionPhoto *photo);
BOOL sub_0202BEA4(const u8 *picture);
void sub_0202BECC(const FashionPhotoVren *vren, String *name);
s32 sub_0202BEDC(const FashionPhotoVren *vren);
u32 sub_0202BEE4(const FashionPhotoVren *vren);
u32 sub_0202BEEC(const FashionPhotoVren *vren);
// Takes the same const u8 pointer type as sub_0202BEA4, so the compiler can't tell a slot entry
// from a picture record.
u32 sub_0202BEFC(const u8 *entry);
u32 sub_0202BF00(const u8 *entry);
u32 sub_0202BF04(const u8 *entry);
s32 sub_0202BF08(const u8 *entry);
BOOL sub_0202BF10(FashionData *block, const FashionPhoto *candidate);
void sub_0202BF80(u32 count, u32 ownIndex, FashionData *block, const FashionPhoto *const *photos);

} // namespace QZ_NS
