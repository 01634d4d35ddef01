// The image clips block: dress-up and contest photos, the fashion case,
// photos merged in from record mixing and the compact transfer form.
#include "f/image_clips.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "math/math_crc.h"

#include "f/dress_up.h"
#include "f/dress_up_item.h"
#include "f/heap.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/software_sprite.h"
#include "f/string.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

namespace {
// NO_BACKDROP is one past the last backdrop index. Order numbers in the fashion case stay below
// it, so it can mark a backdrop that is not owned.
constexpr u32 BLOCK_IMAGE_CLIPS = 14, CHAR_END = 0xFFFF, CONTEST_X = 128, CONTEST_Y = 141, LAST_SPECIES = 495,
              MAX_COUNT = 9, NO_BACKDROP = FASHION_BACKDROPS;
// A signed byte could also hold -128, but that value is outside the range accepted for a photo.
constexpr s32 MIN_PRIORITY = -127;
} // namespace

// Asserts on failure and hands the result back, so a caller can guard and report in a single
// expression.
static BOOL Check(bool ok) {
  if (!ok) ErrorHandling_AssertFail();
  return ok ? TRUE : FALSE;
}
// Any other value means the photo was never initialised or its bytes are damaged; most accessors
// below then refuse to work on it.
static bool Valid(u32 state) { return state == PHOTO_EMPTY || state == PHOTO_HELD; }

// ---------------------------------------------------------------- the block

u32 ImageClips_SaveSize(void) { return sizeof(ImageClips); }

void ImageClips_Init(void *block) {
  ImageClips *clips = (ImageClips *)block;
  std::memset(clips, 0, sizeof *clips);
  // The state is set by name after the clear, so the Valid test does not depend on PHOTO_EMPTY
  // being zero.
  for (DressUpPhoto &p : clips->dressUp) p.state = PHOTO_EMPTY;
  for (ContestPhoto &p : clips->contest) p.state = PHOTO_EMPTY;
  // Zero would be a real order number, that of the first backdrop gained, so the list is filled
  // with the "not owned" mark instead.
  std::memset(clips->fashionCase.backdrops, NO_BACKDROP, FASHION_BACKDROPS);
}

ImageClips *SaveData_GetImageClips(SaveData *save) { return (ImageClips *)SaveData_SaveTable(save, BLOCK_IMAGE_CLIPS); }

DressUpPhoto *ImageClips_GetDressUpPhoto(ImageClips *clips, u32 i) {
  // An index out of range asserts and gives null, so the result needs a test before use.
  return Check(i < DRESS_UP_PHOTOS) ? &clips->dressUp[i] : nullptr;
}
BOOL ImageClips_DressUpPhotoHasData(ImageClips *clips, u32 i) {
  return Check(i < DRESS_UP_PHOTOS) ? DressUpPhoto_HasData(&clips->dressUp[i]) : FALSE;
}
ContestPhoto *sub_02029CD0(ImageClips *clips, u32 i) { return Check(i < CONTEST_PHOTOS) ? &clips->contest[i] : nullptr; }
BOOL sub_02029D2C(ImageClips *clips, u32 i) { return Check(i < CONTEST_PHOTOS) ? sub_0202A218(&clips->contest[i]) : FALSE; }
FashionCase *ImageClips_GetFashionCase(ImageClips *clips) { return &clips->fashionCase; }

u32 DressUpPhoto_Size(void) { return sizeof(DressUpPhoto); }
u32 sub_02029C64(void) { return sizeof(ContestPhoto); }
// The caller owns the photo and frees it. A failed allocation is passed on as null.
DressUpPhoto *DressUpPhoto_New(u32 heapId) {
  DressUpPhoto *photo = (DressUpPhoto *)Heap_Alloc(heapId, sizeof(DressUpPhoto));
  if (photo) DressUpPhoto_Init(photo);
  return photo;
}
ContestPhoto *sub_02029C88(u32 heapId) {
  ContestPhoto *photo = (ContestPhoto *)Heap_Alloc(heapId, sizeof(ContestPhoto));
  if (photo) sub_0202A25C(photo);
  return photo;
}

// ---------------------------------------------------------------- the creature part

static BOOL PlacementOk(s32 x, s32 y, s32 priority) {
  // The limits are those of the stored fields: unsigned bytes for the position, a signed byte for
  // the depth without -128.
  return Check(x >= 0 && x < 256 && y >= 0 && y < 256 && priority >= MIN_PRIORITY && priority <= 127);
}
// Callers bring x, y and priority into byte range first, so the casts below drop nothing. The
// trainer's name and gender are not touched; they are set separately.
static void RecordCreature(PhotoVoskel *vren, Voskel *creature, u32 x, u32 y, s32 priority) {
  vren->species = (u16)Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  // One code longer than the nickname kept in the photo; the copy below takes just the photo's
  // part.
  u16 nickname[PHOTO_NICKNAME_CODES + 1] = {};
  Voskel_GetValue(creature, VOSKEL_VALUE_NICKNAME, nickname);
  std::memcpy(vren->nickname, nickname, sizeof vren->nickname);
  vren->personality = Voskel_GetValue(creature, VOSKEL_VALUE_PERSONALITY, nullptr);
  vren->otId = Voskel_GetValue(creature, VOSKEL_VALUE_OT_ID, nullptr);
  vren->form = (u8)Voskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
  vren->x = (u8)x;
  vren->y = (u8)y;
  vren->priority = (s8)priority;
}
static s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }
// The studio's creature: a centre or depth past the photo's bytes is kept
// at the nearest value they hold.
static void RecordFromSprite(PhotoVoskel *vren, Voskel *creature, void *creatureSprite) {
  // Unlike an accessory, which is refused when out of range, the creature is clamped and still
  // recorded.
  if (!Check(creatureSprite != nullptr)) return;
  const DressUpCreature *studio = (const DressUpCreature *)creatureSprite;
  s32 x = 0, y = 0;
  DressUpCreature_GetPosition(studio, &x, &y);
  const s32 priority = DressUpCreature_GetPriority(studio);
  if (x > 255 || y > 255 || priority < MIN_PRIORITY)
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the photo's creature at (%d, %d), depth %d, is kept in range\n",
                 (int)x, (int)y, (int)priority);
  // A centre of (300, -4) at depth -200 is recorded as (255, 0) at depth -127.
  RecordCreature(vren, creature, (u32)Clamp(x, 0, 255), (u32)Clamp(y, 0, 255), Clamp(priority, MIN_PRIORITY, 127));
}
// An accessory of the studio into a free slot of a photo: its id, and its
// sprite's place and depth, which must fit the photo's bytes.
static void PlaceAccessory(PhotoAccessory *accessories, u32 *used, u32 slots, const DressUpItem *item, u32 slot) {
  // The order matters: the slot is bounded before it is used as a shift count, and item is tested
  // before its sprite and id are read.
  if (!Check(slot < slots && !(*used >> slot & 1) && item != nullptr && item->sprite != nullptr && item->id >= 0 &&
             item->id < (s32)FASHION_ACCESSORIES))
    return;
  const SoftwareSpritePosition at = SoftwareSprite_GetPosition(item->sprite);
  const s32 priority = SoftwareSprite_GetPriority(item->sprite);
  // Returning here leaves the slot's bit clear, so a refused accessory does not use up its slot.
  if (!PlacementOk(at.x, at.y, priority)) return;
  PhotoAccessory &a = accessories[slot];
  a.id = (u8)item->id;
  a.x = (u8)at.x;
  a.y = (u8)at.y;
  a.priority = (s8)priority;
  *used |= 1u << slot;
}
static void NameFromString(u16 *name, const String *string) {
  u16 codes[PHOTO_NAME_CODES];
  // Filling with the end code first pads a short name, so no stray stack values reach the save.
  for (u16 &c : codes) c = CHAR_END;
  String_ToChars(string, codes, PHOTO_NAME_CODES);
  std::memcpy(name, codes, sizeof codes);
}

u32 PhotoVoskel_GetSpecies(const PhotoVoskel *vren) { return vren->species; }
s32 PhotoVoskel_GetPriority(const PhotoVoskel *vren) { return vren->priority; }
u32 PhotoVoskel_GetXPos(const PhotoVoskel *vren) { return vren->x; }
u32 PhotoVoskel_GetYPos(const PhotoVoskel *vren) { return vren->y; }
u32 PhotoVoskel_GetTrainerGender(const PhotoVoskel *vren) { return vren->trainerGender; }
// Copies the photo's trainer name out into the string; the photo itself does not change.
void PhotoVoskel_SetTrainerName(const PhotoVoskel *vren, String *string) {
  String_CopyNumChars(string, vren->trainerName, PHOTO_NAME_CODES);
}
// Rebuilds a creature from what the photo keeps: species, personality and trainer id go into the
// init call. Nickname and form are not among its arguments, so they are set afterwards.
void PhotoVoskel_CopyToVoskel(const PhotoVoskel *vren, Voskel *creature) {
  Voskel_InitWith(creature, vren->species, 0, 0, TRUE, vren->personality, 1, vren->otId);
  u16 nickname[PHOTO_NICKNAME_CODES];
  std::memcpy(nickname, vren->nickname, sizeof nickname);
  Voskel_SetValue(creature, VOSKEL_VALUE_NICKNAME, nickname);
  // The photo holds the form in one byte, while the value is passed by pointer, so a widened copy
  // is handed over.
  const u32 form = vren->form;
  Voskel_SetValue(creature, VOSKEL_VALUE_FORM, &form);
}
u32 PhotoAccessory_GetXPos(const PhotoAccessory *accessory) { return accessory->x; }
u32 PhotoAccessory_GetYPos(const PhotoAccessory *accessory) { return accessory->y; }
s32 PhotoAccessory_GetPriority(const PhotoAccessory *accessory) { return accessory->priority; }
u32 sub_0202A624(const PhotoAccessory *accessory) { return accessory->id; }

// ---------------------------------------------------------------- dress-up photos

void DressUpPhoto_Init(DressUpPhoto *photo) {
  std::memset(photo, 0, sizeof *photo);
  photo->state = PHOTO_EMPTY;
}
// An unknown state asserts and counts as no data.
BOOL DressUpPhoto_HasData(const DressUpPhoto *photo) { return Check(Valid(photo->state)) && photo->state == PHOTO_HELD; }
// This is the step that turns an empty photo into a held one. The setters below also accept an
// empty photo, but until this call HasData is false and record mixing passes the photo over.
void DressUpPhoto_SetLanguageAndMagic(DressUpPhoto *photo) {
  if (!Check(Valid(photo->state))) return;
  photo->state = PHOTO_HELD;
  photo->language = gGameLanguage;
}
void sub_02029FAC(DressUpPhoto *photo, Voskel *creature, void *creatureSprite) {
  if (Check(Valid(photo->state))) RecordFromSprite(&photo->vren, creature, creatureSprite);
}
void sub_02029FD0(DressUpPhoto *photo, const DressUpItem *accessory, u32 slot) {
  // The photo's slot bits and the accessory array change together: a bit is set when its entry has
  // been written.
  if (Check(Valid(photo->state)))
    PlaceAccessory(photo->accessories, &photo->accessorySlots, DRESS_UP_ACCESSORIES, accessory, slot);
}
void sub_0202A084(DressUpPhoto *photo, u32 backdrop) {
  if (Check(Valid(photo->state) && backdrop < FASHION_BACKDROPS)) photo->backdrop = (u8)backdrop;
}
// Backdrop 0 is also a valid index, so a result of 0 does not tell a damaged photo apart.
u32 sub_0202A1DC(const DressUpPhoto *photo) { return Check(Valid(photo->state)) ? photo->backdrop : 0; }
void DressUpPhoto_SetTitle(DressUpPhoto *photo, u16 word) {
  if (!Check(Valid(photo->state))) return;
  // The title is built in a local sentence and stored as raw bytes; DressUpPhoto_GetTitleWord
  // reads it back the same way, so the field must have the sentence's size.
  EasyChatSentence title;
  EasyChatSentence_Init(&title);
  EasyChatSentence_SetWord(&title, 0, word);
  std::memcpy(&photo->title, &title, sizeof title);
}
u16 DressUpPhoto_GetTitleWord(const DressUpPhoto *photo) {
  EasyChatSentence title;
  std::memcpy(&title, &photo->title, sizeof title);
  return EasyChatSentence_GetWord(&title, 0);
}
// The destination must have been initialised, or its state fails the test and nothing is copied.
// The source's state comes along with the rest, and copying a photo onto itself does no harm.
void DressUpPhoto_Copy(DressUpPhoto *dst, const DressUpPhoto *src) {
  if (Check(Valid(dst->state))) std::memmove(dst, src, sizeof *dst);
}
void DressUpPhoto_SetTrainerNameAndGender(DressUpPhoto *photo, const String *string, u32 gender) {
  if (!Check(Valid(photo->state))) return;
  NameFromString(photo->vren.trainerName, string);
  photo->vren.trainerGender = (u8)gender;
}
// Reads the name out of the photo into the string. With an unknown state the string keeps its old
// text.
void DressUpPhoto_SetTrainerName(const DressUpPhoto *photo, String *string) {
  if (Check(Valid(photo->state))) PhotoVoskel_SetTrainerName(&photo->vren, string);
}
u32 DressUpPhoto_GetTrainerGender(const DressUpPhoto *photo) {
  return Check(Valid(photo->state)) ? photo->vren.trainerGender : 0;
}
u32 DressUpPhoto_GetLanguage(const DressUpPhoto *photo) { return Check(Valid(photo->state)) ? photo->language : 0; }
u32 DressUpPhoto_GetVrenSpecies(const DressUpPhoto *photo) {
  return Check(Valid(photo->state)) ? photo->vren.species : 0;
}
// Returns the slot's bit in place, not 0 or 1: a used slot 3 gives 8. Test it against zero.
u32 sub_0202A110(const DressUpPhoto *photo, u32 slot) {
  if (!Check(Valid(photo->state) && slot < DRESS_UP_ACCESSORIES)) return 0;
  return photo->accessorySlots & (1u << slot);
}
const PhotoVoskel *DressUpPhoto_GetPhotoVren(const DressUpPhoto *photo) {
  return Check(Valid(photo->state)) ? &photo->vren : nullptr;
}
// Asking for a free slot asserts as well as giving null, so callers check the slot with
// sub_0202A110 first.
const PhotoAccessory *sub_0202A150(const DressUpPhoto *photo, u32 slot) {
  if (!Check(Valid(photo->state) && slot < DRESS_UP_ACCESSORIES && (photo->accessorySlots >> slot & 1))) return nullptr;
  return &photo->accessories[slot];
}

// ---------------------------------------------------------------- contest photos

void sub_0202A240(ContestPhoto *photo) {
  // Marks the photo as held. No language is recorded here, unlike for a dress-up photo.
  if (Check(Valid(photo->state))) photo->state = PHOTO_HELD;
}
void sub_0202A25C(ContestPhoto *photo) {
  std::memset(photo, 0, sizeof *photo);
  photo->state = PHOTO_EMPTY;
}
BOOL sub_0202A218(const ContestPhoto *photo) { return Check(Valid(photo->state)) && photo->state == PHOTO_HELD; }
void sub_0202A284(ContestPhoto *photo, Voskel *creature, void *creatureSprite) {
  if (Check(Valid(photo->state))) RecordFromSprite(&photo->vren, creature, creatureSprite);
}
// Records a creature without a studio sprite, at a fixed column and a height that depends on its
// sprite. The zeros passed to PlacementOk always fit, so that call really tests just the priority.
void sub_0202A3B0(ContestPhoto *photo, Voskel *creature, s32 priority) {
  if (!Check(Valid(photo->state)) || !PlacementOk(0, 0, priority)) return;
  // The offset may be negative; the mask brings the wrapped sum back into a byte. An offset of 6
  // gives 147 and one of -3 gives 138.
  const u32 y = (CONTEST_Y + Voskel_QKSpriteYOffset(creature, 2)) & 0xFF;
  RecordCreature(&photo->vren, creature, CONTEST_X, y, priority);
}
void sub_0202A2A8(ContestPhoto *photo, const DressUpItem *accessory, u32 slot) {
  if (Check(Valid(photo->state)))
    PlaceAccessory(photo->accessories, &photo->accessorySlots, CONTEST_ACCESSORIES, accessory, slot);
}
// Places an accessory from plain numbers instead of a studio sprite. The creature has to be
// recorded first, because its priority decides how far the accessory is raised.
void sub_0202A3EC(ContestPhoto *photo, u32 slot, u32 id, u32 x, u32 y, s32 priority) {
  // As in PlaceAccessory, the slot is bounded before the shift, and a slot in use is refused
  // rather than overwritten.
  if (!Check(Valid(photo->state) && slot < CONTEST_ACCESSORIES && !(photo->accessorySlots >> slot & 1) &&
             id < FASHION_ACCESSORIES && priority != -128 && priority <= 127 && x < 256 && y < 256))
    return;
  // An accessory stays in front of the creature.
  if (photo->vren.priority >= priority) priority = photo->vren.priority + 1;
  // A creature at 5 lifts an accessory at 3 to 6. With the creature at 127 the raised value would
  // be 128, which a signed byte cannot hold, so both then share depth 127.
  if (priority > 127) priority = 127;
  PhotoAccessory &a = photo->accessories[slot];
  a.id = (u8)id;
  a.x = (u8)x;
  a.y = (u8)y;
  a.priority = (s8)priority;
  // Set last, once the entry is complete; the readers below go by this bit.
  photo->accessorySlots |= 1u << slot;
}
void sub_0202A35C(ContestPhoto *photo, u32 backdrop) {
  if (Check(Valid(photo->state) && backdrop < FASHION_BACKDROPS)) photo->backdrop = (u8)backdrop;
}
u32 sub_0202A5B8(const ContestPhoto *photo) { return Check(Valid(photo->state)) ? photo->backdrop : 0; }
void sub_0202A378(ContestPhoto *photo, u32 value) {
  if (Check(Valid(photo->state))) photo->contestValue = value;
}
u32 sub_0202A5D0(const ContestPhoto *photo) { return Check(Valid(photo->state)) ? photo->contestValue : 0; }
// Follows the rule of DressUpPhoto_Copy: the destination must already hold a valid state.
void sub_0202A390(ContestPhoto *dst, const ContestPhoto *src) {
  if (Check(Valid(dst->state))) std::memmove(dst, src, sizeof *dst);
}
void sub_0202A4B4(ContestPhoto *photo, const String *string, u32 gender) {
  if (!Check(Valid(photo->state))) return;
  NameFromString(photo->vren.trainerName, string);
  photo->vren.trainerGender = (u8)gender;
}
void sub_0202A524(const ContestPhoto *photo, String *string) {
  if (Check(Valid(photo->state))) PhotoVoskel_SetTrainerName(&photo->vren, string);
}
u32 sub_0202A544(const ContestPhoto *photo) { return Check(Valid(photo->state)) ? photo->vren.trainerGender : 0; }
const PhotoVoskel *sub_0202A4D8(const ContestPhoto *photo) { return Check(Valid(photo->state)) ? &photo->vren : nullptr; }
// Gives a plain TRUE or FALSE, where the dress-up counterpart returns the bit in place.
BOOL sub_0202A488(const ContestPhoto *photo, u32 slot) {
  if (!Check(Valid(photo->state) && slot < CONTEST_ACCESSORIES)) return FALSE;
  return (photo->accessorySlots >> slot & 1) ? TRUE : FALSE;
}
const PhotoAccessory *sub_0202A4F0(const ContestPhoto *photo, u32 slot) {
  if (!Check(Valid(photo->state) && slot < CONTEST_ACCESSORIES && (photo->accessorySlots >> slot & 1))) return nullptr;
  return &photo->accessories[slot];
}
// An accessory id may itself be 0, so ask sub_0202A488 whether the slot is used before trusting a
// 0.
u32 sub_0202A580(const ContestPhoto *photo, u32 slot) {
  const PhotoAccessory *a = sub_0202A4F0(photo, slot);
  return a ? a->id : 0;
}
void sub_0202A560(const ContestPhoto *photo, Voskel *creature) {
  if (Check(Valid(photo->state))) PhotoVoskel_CopyToVoskel(&photo->vren, creature);
}

// ---------------------------------------------------------------- the fashion case

static u32 CountNibble(const FashionCase *c, u32 a) { return c->counts[a / 8] >> (4 * (a % 8)) & 0xF; }
// Eight counts share a word, four bits each: accessory 13 lies in word 1 at bit 20. Clearing the
// old four bits first keeps the seven neighbours intact.
static void SetCountNibble(FashionCase *c, u32 a, u32 n) {
  const u32 shift = 4 * (a % 8);
  c->counts[a / 8] = (c->counts[a / 8] & ~(0xFu << shift)) | (n & 0xF) << shift;
}
// Accessories from FASHION_COUNTED on are owned or not, one bit each, numbered from zero:
// FASHION_COUNTED + 33 is bit 1 of word 1. A lower id would wrap in the subtraction, so callers
// test for it first.
static u32 OwnedBit(const FashionCase *c, u32 a) { return c->owned[(a - FASHION_COUNTED) / 32] >> ((a - FASHION_COUNTED) % 32) & 1; }
static void SetOwnedBit(FashionCase *c, u32 a, u32 v) {
  const u32 bit = 1u << ((a - FASHION_COUNTED) % 32);
  // A reference, so that the assignment below changes the case and not a copy.
  u32 &w = c->owned[(a - FASHION_COUNTED) / 32];
  w = v ? (w | bit) : (w & ~bit);
}

// Hides the two storage forms: a bit reads as 0 or 1, a four-bit count as 0 to 9.
u32 FashionCase_GetAccessoryCount(const FashionCase *fashionCase, u32 accessory) {
  if (!Check(accessory < FASHION_ACCESSORIES)) return 0;
  if (accessory >= FASHION_COUNTED) return OwnedBit(fashionCase, accessory);
  const u32 n = CountNibble(fashionCase, accessory);
  // Four bits can hold up to 15, so a larger stored count reads as nine.
  return n > MAX_COUNT ? MAX_COUNT : n;
}
BOOL FashionCase_CanFitAccessoryCount(const FashionCase *fashionCase, u32 accessory, u32 n) {
  if (!Check(accessory < FASHION_ACCESSORIES)) return FALSE;
  // The limit is exclusive. With 7 held, 2 more make 9 and fit, while 3 more make 10 and do not; a
  // single-piece accessory fits while the total stays below 2.
  const u32 limit = accessory >= FASHION_COUNTED ? 2 : MAX_COUNT + 1;
  return FashionCase_GetAccessoryCount(fashionCase, accessory) + n < limit;
}
void FashionCase_AddAccessory(FashionCase *fashionCase, u32 accessory, u32 n) {
  if (!Check(accessory < FASHION_ACCESSORIES)) return;
  if (accessory >= FASHION_COUNTED) {
    // Adding zero to a piece not owned leaves it not owned; adding one already owned changes
    // nothing.
    if (OwnedBit(fashionCase, accessory) + n > 0) SetOwnedBit(fashionCase, accessory, 1);
    return;
  }
  const u32 sum = (FashionCase_GetAccessoryCount(fashionCase, accessory) + n) & 0xFF;
  // Holding 5 and adding 7 makes 12, which is stored as 9.
  SetCountNibble(fashionCase, accessory, sum > MAX_COUNT ? MAX_COUNT : sum);
}
void FashionCase_RemoveAccessory(FashionCase *fashionCase, u32 accessory, u32 n) {
  if (!Check(accessory < FASHION_ACCESSORIES)) return;
  if (accessory >= FASHION_COUNTED) {
    // There is at most one of these, so the amount is not looked at and the piece is taken away.
    SetOwnedBit(fashionCase, accessory, 0);
    return;
  }
  const u32 count = FashionCase_GetAccessoryCount(fashionCase, accessory);
  // Removing more than is held stops at zero instead of wrapping.
  SetCountNibble(fashionCase, accessory, n < count ? count - n : 0);
}
u32 FashionCase_GetTotalAccessories(const FashionCase *fashionCase) {
  u32 total = 0;
  // A counted accessory adds up to nine to the total, a single-piece one adds at most one.
  for (u32 a = 0; a < FASHION_ACCESSORIES; a++) total += FashionCase_GetAccessoryCount(fashionCase, a);
  return total;
}
// A backdrop's byte holds its place in the order of gaining, so owned means any value but the
// mark.
BOOL FashionCase_HasBackdrop(const FashionCase *fashionCase, u32 backdrop) {
  return Check(backdrop < FASHION_BACKDROPS) && fashionCase->backdrops[backdrop] != NO_BACKDROP;
}
// The value is that order number, not a quantity; NO_BACKDROP stands for not owned and for an
// index out of range.
u32 FashionCase_GetBackdropCount(const FashionCase *fashionCase, u32 backdrop) {
  return Check(backdrop < FASHION_BACKDROPS) ? fashionCase->backdrops[backdrop] : NO_BACKDROP;
}
u32 FashionCase_GetTotalBackdrops(const FashionCase *fashionCase) {
  u32 n = 0;
  for (u8 b : fashionCase->backdrops) n += b != NO_BACKDROP;
  return n;
}
void FashionCase_AddBackdrop(FashionCase *fashionCase, u32 backdrop) {
  // A backdrop already owned keeps its number. Writing again would count it in the total and
  // repeat or skip a place in the order.
  if (!Check(backdrop < FASHION_BACKDROPS) || fashionCase->backdrops[backdrop] != NO_BACKDROP) return;
  // The total is taken while this entry still holds the mark, so the first backdrop gets 0 and the
  // third gets 2.
  fashionCase->backdrops[backdrop] = (u8)FashionCase_GetTotalBackdrops(fashionCase);
}

// ---------------------------------------------------------------- record mixing and transfer

static bool NameEnds(const u16 *name, u32 length) {
  // The search stays within the field, as a received name may have no end code.
  for (u32 i = 0; i < length; i++)
    if (name[i] == CHAR_END) return true;
  return false;
}
// Received photos come from other players: a creature past the species,
// a name without its end, a slot bit past the ten slots, an accessory past
// the hundred, a backdrop past the eighteen or a priority of -128 drops it.
static const char *PhotoFault(const DressUpPhoto &p) {
  // The first fault found is returned as the tail of a log sentence; null means that none was
  // found.
  if (p.vren.species == 0 || p.vren.species > LAST_SPECIES) return "names no creature";
  if (!NameEnds(p.vren.nickname, PHOTO_NICKNAME_CODES)) return "has no end to its nickname";
  if (!NameEnds(p.vren.trainerName, PHOTO_NAME_CODES)) return "has no end to its trainer's name";
  if (p.vren.priority < MIN_PRIORITY) return "has a creature priority out of range";
  // Slots 0 to 9 use the low ten bits, so a mask of 0x400 leaves 1 after the shift and is refused.
  if (p.accessorySlots >> DRESS_UP_ACCESSORIES) return "uses an accessory slot past the ten";
  for (u32 s = 0; s < DRESS_UP_ACCESSORIES; s++)
    if (p.accessorySlots >> s & 1) {
      // Entries whose bit is clear are not tested, since their bytes are not in use.
      if (p.accessories[s].id >= FASHION_ACCESSORIES) return "holds an accessory past the hundred";
      if (p.accessories[s].priority < MIN_PRIORITY) return "has an accessory priority out of range";
    }
  if (p.backdrop >= FASHION_BACKDROPS) return "has a backdrop past the eighteen";
  return nullptr;
}
// Used for mixed and for downloaded photos; the entry number serves the log line alone.
static bool ReceivedIsSound(const DressUpPhoto &p, u32 entry) {
  const char *fault = PhotoFault(p);
  if (!fault) return true;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": a received dress-up photo (entry %u) %s; dropped\n", entry, fault);
  return false;
}

// Merges photos from record mixing into the block. Slot 0 is left alone, and new photos go in from
// slot 1 in the order received, pushing the older ones back. The entry at index own is skipped.
void sub_0202A6A8(u32 count, u32 own, ImageClips *clips, DressUpPhoto **photos) {
  MATH_CRC32Table table;
  MATH_CRC32InitTable(&table);
  u32 kept[DRESS_UP_PHOTOS];
  // The checksum covers the whole photo, so two photos count as the same when their bytes agree,
  // slot 0 and empty slots included.
  for (u32 s = 0; s < DRESS_UP_PHOTOS; s++) kept[s] = MATH_CalcCRC32(&table, &clips->dressUp[s], sizeof(DressUpPhoto));
  // The photos taken, tested against the kept ones and those taken before
  // them, so that one photo received twice is taken once.
  const DressUpPhoto *taken[DRESS_UP_PHOTOS - 1];
  u32 takenCrc[DRESS_UP_PHOTOS - 1];
  u32 k = 0;
  // Stops when every slot but slot 0 has a new photo; later entries are not looked at.
  for (u32 i = 0; i < count && k < DRESS_UP_PHOTOS - 1; i++) {
    const DressUpPhoto *p = photos[i];
    // The null test comes before the state is read, and the soundness test comes last, so that a
    // log line appears just for held photos that are dropped.
    if (i == own || p == nullptr || p->state != PHOTO_HELD || !ReceivedIsSound(*p, i)) continue;
    const u32 crc = MATH_CalcCRC32(&table, p, sizeof *p);
    bool seen = false;
    for (u32 s = 0; s < DRESS_UP_PHOTOS; s++) seen = seen || kept[s] == crc;
    for (u32 t = 0; t < k; t++) seen = seen || takenCrc[t] == crc;
    if (seen) continue;
    taken[k] = p;
    takenCrc[k++] = crc;
  }
  // With nothing new the block keeps its bytes.
  if (k == 0) return;
  // Copied aside first: a received photo may be one of the block's own.
  DressUpPhoto fresh[DRESS_UP_PHOTOS - 1];
  for (u32 t = 0; t < k; t++) std::memcpy(&fresh[t], taken[t], sizeof fresh[t]);
  // Works from the last slot down, so a photo is moved before its place is overwritten. With k = 2
  // the photo in slot 1 goes to slot 3, and the last two fall off the end.
  for (u32 s = DRESS_UP_PHOTOS - 1; s >= 1; s--)
    if (s + k <= DRESS_UP_PHOTOS - 1) std::memcpy(&clips->dressUp[s + k], &clips->dressUp[s], sizeof(DressUpPhoto));
  for (u32 t = 0; t < k; t++) std::memcpy(&clips->dressUp[1 + t], &fresh[t], sizeof(DressUpPhoto));
}

// Packs a photo for transfer. The creature's nickname and the trainer's gender are not carried
// over, so sub_0202A824 cannot bring them back.
void sub_0202A75C(const DressUpPhoto *photo, DressUpPhotoTransferRecord *record) {
  // Clearing the record first keeps old memory out of any bytes that no field below fills.
  std::memset(record, 0, sizeof *record);
  record->state = photo->state;
  record->personality = photo->vren.personality;
  record->otId = photo->vren.otId;
  record->species = photo->vren.species;
  std::memcpy(record->trainerName, photo->vren.trainerName, sizeof record->trainerName);
  record->priority = photo->vren.priority;
  record->x = photo->vren.x;
  record->y = photo->vren.y;
  record->form = photo->vren.form;
  record->accessorySlots = photo->accessorySlots;
  std::memcpy(&record->title, &photo->title, sizeof record->title);
  std::memcpy(record->accessories, photo->accessories, sizeof record->accessories);
  record->backdrop = photo->backdrop;
  record->language = photo->language;
}

// The photo is built in a local copy and checked there, so the destination is written once, with
// either the finished photo or an empty one, and need not be initialised beforehand.
void sub_0202A824(const DressUpPhotoTransferRecord *record, DressUpPhoto *photo) {
  DressUpPhoto p;
  std::memset(&p, 0, sizeof p);
  p.state = record->state;
  p.vren.personality = record->personality;
  p.vren.otId = record->otId;
  p.vren.species = record->species;
  // The record has no nickname. Filling it with the end code makes it empty and lets it pass the
  // nickname test in PhotoFault.
  for (u16 &c : p.vren.nickname) c = CHAR_END;
  std::memcpy(p.vren.trainerName, record->trainerName, sizeof p.vren.trainerName);
  p.vren.priority = record->priority;
  p.vren.x = record->x;
  p.vren.y = record->y;
  p.vren.form = record->form;
  p.accessorySlots = record->accessorySlots;
  std::memcpy(&p.title, &record->title, sizeof p.title);
  std::memcpy(p.accessories, record->accessories, sizeof p.accessories);
  p.backdrop = record->backdrop;
  p.language = record->language;
  // A downloaded photo that holds one is checked as a received one; a
  // faulty one leaves an empty photo.
  if (p.state == PHOTO_HELD && !ReceivedIsSound(p, 0)) DressUpPhoto_Init(&p);
  // The whole photo is replaced, so a nickname or gender it held before is lost.
  std::memcpy(photo, &p, sizeof p);
}

} // namespace QZ_NS
