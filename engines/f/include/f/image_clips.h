// Save block 14: the image clips. Eleven dress-up photos (the player's own
// and ten received ones), five contest photos and the fashion case of
// accessories and backdrops; the merging of photos received by record
// mixing and the 96-byte transfer form.
#pragma once
#include "base/qz_types.h"

#include "f/easy_chat.h"

namespace QZ_NS {

// Keeps photos and the fashion case inside one fixed-size block, with both photo kinds built from
// the same PhotoVoskel and PhotoAccessory parts, so one set of part getters serves either kind. A
// photo is reached through the block by index, or created on a heap, and then filled by setters
// for its creature, accessories, backdrop and trainer name. Size assertions pin each stored
// layout, because a changed field would shift everything saved after it. Only dress-up photos have
// a transfer form here.
struct DressUpItem;
struct SaveData;
struct String;
struct Voskel;

enum : u32 {
  // Neither mark is zero, so memory that was merely cleared carries neither of them, and a photo
  // needs its own initialisation.
  PHOTO_EMPTY = 0x1234,
  PHOTO_HELD = 0x2345,
  DRESS_UP_PHOTOS = 11,
  CONTEST_PHOTOS = 5,
  DRESS_UP_ACCESSORIES = 10,
  CONTEST_ACCESSORIES = 20,
  PHOTO_NICKNAME_CODES = 11,
  PHOTO_NAME_CODES = 8,
  FASHION_ACCESSORIES = 100,
  FASHION_COUNTED = 61,  // accessories 0-60 are counted, 61-99 owned once
  FASHION_BACKDROPS = 18,
};

// Both photo kinds embed this record, so a change here moves the fields that follow it in each of
// them and in the save block.
struct PhotoVoskel {
  u32 personality;
  u32 otId;
  u16 species;
  u16 nickname[PHOTO_NICKNAME_CODES];
  u16 trainerName[PHOTO_NAME_CODES];
  // Signed, unlike the two coordinates after it, so the getter returns s32 and values run from
  // -128 to 127.
  s8 priority;
  u8 x;
  u8 y;
  u8 form;
  u8 trainerGender;
  u8 unused[3];
};
// 8 bytes of ids, 2 of species, 22 of nickname, 16 of trainer name, 5 single bytes and 3 unused
// make 56.
static_assert(sizeof(PhotoVoskel) == 56, "the photo creature's layout");

// Four single-byte fields need no padding, so ten slots take 40 bytes and twenty take 80.
// Coordinates are limited to 0-255.
struct PhotoAccessory {
  u8 id;
  u8 x;
  u8 y;
  s8 priority;
};

struct DressUpPhoto {
  u32 state;
  PhotoVoskel vren;
  // One word has room for a bit per slot in either photo kind, with 10 slots here and 20 in the
  // contest photo.
  u32 accessorySlots;
  EasyChatSentence title;
  PhotoAccessory accessories[DRESS_UP_ACCESSORIES];
  u8 backdrop;
  u8 language;
  u8 unused[2];
};
// 4 + 56 + 4 + 8 for the title + 40 + 4 gives 116.
static_assert(sizeof(DressUpPhoto) == 116, "the dress-up photo's layout");

struct ContestPhoto {
  u32 state;
  u32 contestValue;
  PhotoVoskel vren;
  u32 accessorySlots;
  PhotoAccessory accessories[CONTEST_ACCESSORIES];
  u8 backdrop;
  u8 unused[3];
};
// 4 + 4 + 56 + 4 + 80 + 4 gives 152.
static_assert(sizeof(ContestPhoto) == 152, "the contest photo's layout");

struct FashionCase {
  // Eight words are 256 bits for 61 counted accessories, which leaves room for at most four whole
  // bits each (244 bits).
  u32 counts[8];
  // Accessories 61-99 are 39 yes-or-no values, too many for one word but within the 64 bits of
  // two.
  u32 owned[2];
  u8 backdrops[FASHION_BACKDROPS];
  u8 unused[6];
};
static_assert(sizeof(FashionCase) == 64, "the fashion case's layout");

struct ImageClips {
  DressUpPhoto dressUp[DRESS_UP_PHOTOS];
  ContestPhoto contest[CONTEST_PHOTOS];
  FashionCase fashionCase;
};
// 11 * 116 + 5 * 152 + 64 = 1276 + 760 + 64 = 2100.
static_assert(sizeof(ImageClips) == 2100, "the image clips block's layout");

// Flattens the photo and its creature into one record without the nickname and the trainer's
// gender, so neither can be recovered from a record alone.
struct DressUpPhotoTransferRecord {
  u32 state;
  u32 personality;
  u32 otId;
  u16 species;
  u16 trainerName[PHOTO_NAME_CODES];
  s8 priority;
  u8 x;
  u8 y;
  u8 form;
  // Fills offsets 34 and 35, so that the word after it starts at 36, on a four-byte boundary.
  u8 zero0[2];
  u32 accessorySlots;
  EasyChatSentence title;
  PhotoAccessory accessories[DRESS_UP_ACCESSORIES];
  u8 backdrop;
  u8 language;
  u8 zero1[6];
};
// The fields end at offset 90, and the six closing bytes bring the record to 96, 20 fewer than the
// stored photo.
static_assert(sizeof(DressUpPhotoTransferRecord) == 96, "the photo transfer record's layout");

// The block and its photos.
ImageClips *SaveData_GetImageClips(SaveData *save);
u32 ImageClips_SaveSize(void);
// Takes an untyped block, which has to offer the full 2100 bytes of ImageClips.
void ImageClips_Init(void *block);
// The index has to stay below DRESS_UP_PHOTOS (0-10).
DressUpPhoto *ImageClips_GetDressUpPhoto(ImageClips *clips, u32 i);
BOOL ImageClips_DressUpPhotoHasData(ImageClips *clips, u32 i);
// The contest counterpart, whose index has to stay below CONTEST_PHOTOS (0-4).
ContestPhoto *sub_02029CD0(ImageClips *clips, u32 i);
BOOL sub_02029D2C(ImageClips *clips, u32 i);
FashionCase *ImageClips_GetFashionCase(ImageClips *clips);
u32 DressUpPhoto_Size(void);
// Works from a heap id and not from the clips, so the photo it makes is separate from the saved
// ones.
DressUpPhoto *DressUpPhoto_New(u32 heapId);
ContestPhoto *sub_02029C88(u32 heapId);
u32 sub_02029C64(void);

// Dress-up photos.
void DressUpPhoto_Init(DressUpPhoto *photo);
BOOL DressUpPhoto_HasData(const DressUpPhoto *photo);
void DressUpPhoto_SetLanguageAndMagic(DressUpPhoto *photo);
void sub_02029FAC(DressUpPhoto *photo, Voskel *creature, void *creatureSprite);
void sub_02029FD0(DressUpPhoto *photo, const DressUpItem *accessory, u32 slot);
void sub_0202A084(DressUpPhoto *photo, u32 backdrop);
u32 sub_0202A1DC(const DressUpPhoto *photo);
void DressUpPhoto_SetTitle(DressUpPhoto *photo, u16 word);
u16 DressUpPhoto_GetTitleWord(const DressUpPhoto *photo);
void DressUpPhoto_Copy(DressUpPhoto *dst, const DressUpPhoto *src);
void DressUpPhoto_SetTrainerNameAndGender(DressUpPhoto *photo, const String *string, u32 gender);
// Despite its name this fills the string from the photo: the photo is const and the string is not.
// The setter for the photo's own name is the function above, which also takes the gender.
void DressUpPhoto_SetTrainerName(const DressUpPhoto *photo, String *string);
u32 DressUpPhoto_GetTrainerGender(const DressUpPhoto *photo);
u32 DressUpPhoto_GetLanguage(const DressUpPhoto *photo);
u32 DressUpPhoto_GetVrenSpecies(const DressUpPhoto *photo);
u32 sub_0202A110(const DressUpPhoto *photo, u32 slot);
const PhotoVoskel *DressUpPhoto_GetPhotoVren(const DressUpPhoto *photo);
const PhotoAccessory *sub_0202A150(const DressUpPhoto *photo, u32 slot);

// Contest photos.
void sub_0202A240(ContestPhoto *photo);
void sub_0202A25C(ContestPhoto *photo);
BOOL sub_0202A218(const ContestPhoto *photo);
void sub_0202A284(ContestPhoto *photo, Voskel *creature, void *creatureSprite);
void sub_0202A3B0(ContestPhoto *photo, Voskel *creature, s32 priority);
void sub_0202A2A8(ContestPhoto *photo, const DressUpItem *accessory, u32 slot);
// Takes loose values where the previous function takes a DressUpItem. They are wider than the
// stored fields, so id, x and y have to fit a u8 and the priority an s8.
void sub_0202A3EC(ContestPhoto *photo, u32 slot, u32 id, u32 x, u32 y, s32 priority);
void sub_0202A35C(ContestPhoto *photo, u32 backdrop);
u32 sub_0202A5B8(const ContestPhoto *photo);
void sub_0202A378(ContestPhoto *photo, u32 value);
u32 sub_0202A5D0(const ContestPhoto *photo);
void sub_0202A390(ContestPhoto *dst, const ContestPhoto *src);
void sub_0202A4B4(ContestPhoto *photo, const String *string, u32 gender);
void sub_0202A524(const ContestPhoto *photo, String *string);
u32 sub_0202A544(const ContestPhoto *photo);
const PhotoVoskel *sub_0202A4D8(const ContestPhoto *photo);
BOOL sub_0202A488(const ContestPhoto *photo, u32 slot);
const PhotoAccessory *sub_0202A4F0(const ContestPhoto *photo, u32 slot);
u32 sub_0202A580(const ContestPhoto *photo, u32 slot);
// The const photo is the source and the creature the one written to, the reverse of the setters
// that take a creature.
void sub_0202A560(const ContestPhoto *photo, Voskel *creature);

// Their creature and accessory parts.
u32 PhotoVoskel_GetSpecies(const PhotoVoskel *vren);
s32 PhotoVoskel_GetPriority(const PhotoVoskel *vren);
u32 PhotoVoskel_GetXPos(const PhotoVoskel *vren);
u32 PhotoVoskel_GetYPos(const PhotoVoskel *vren);
u32 PhotoVoskel_GetTrainerGender(const PhotoVoskel *vren);
// As with the dress-up photo, the name goes out of the const record into the string.
void PhotoVoskel_SetTrainerName(const PhotoVoskel *vren, String *string);
void PhotoVoskel_CopyToVoskel(const PhotoVoskel *vren, Voskel *creature);
u32 PhotoAccessory_GetXPos(const PhotoAccessory *accessory);
u32 PhotoAccessory_GetYPos(const PhotoAccessory *accessory);
s32 PhotoAccessory_GetPriority(const PhotoAccessory *accessory);
u32 sub_0202A624(const PhotoAccessory *accessory);

// The fashion case.
u32 FashionCase_GetAccessoryCount(const FashionCase *fashionCase, u32 accessory);
// Only answers the question, since the case is const; adding is a separate call.
BOOL FashionCase_CanFitAccessoryCount(const FashionCase *fashionCase, u32 accessory, u32 n);
void FashionCase_AddAccessory(FashionCase *fashionCase, u32 accessory, u32 n);
void FashionCase_RemoveAccessory(FashionCase *fashionCase, u32 accessory, u32 n);
u32 FashionCase_GetTotalAccessories(const FashionCase *fashionCase);
BOOL FashionCase_HasBackdrop(const FashionCase *fashionCase, u32 backdrop);
u32 FashionCase_GetBackdropCount(const FashionCase *fashionCase, u32 backdrop);
void FashionCase_AddBackdrop(FashionCase *fashionCase, u32 backdrop);
u32 FashionCase_GetTotalBackdrops(const FashionCase *fashionCase);

// Record mixing and the transfer form.
void sub_0202A6A8(u32 count, u32 own, ImageClips *clips, DressUpPhoto **photos);
// Source first and destination second, here and in the function below, whereas the two photo copy
// functions take the destination first.
void sub_0202A75C(const DressUpPhoto *photo, DressUpPhotoTransferRecord *record);
void sub_0202A824(const DressUpPhotoTransferRecord *record, DressUpPhoto *photo);

} // namespace QZ_NS
