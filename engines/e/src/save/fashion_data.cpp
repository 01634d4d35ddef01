// The fashion case's accessories and backdrops, the dress-up photos, and
// the merge of photos other players send, each checked before it is kept.
#include "e/fashion_data.h"

#include <cstring>

#include "math/math_crc.h"

#include "e/heap.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/voskpic.h"
#include "e/voskel.h"
#include "e/voskel_create.h"

namespace QZ_NS {

namespace {
// Packs what the player owns for dress-up into nibbles, bits and order numbers, and keeps the
// finished photos beside it in one save block. A photo begins empty, is filled by the setters, and
// counts as held once sub_0202BC38 writes its marker; setters and readers first check that the
// marker is one of the two known values. Accessories and backdrops are read and written through
// small accessors that treat unknown ids as not owned. Received photos pass the soundness and
// duplicate checks, then go in from position 1, pushing older ones towards the end.
enum : u32 { BLOCK_FASHION = 12, COUNT_MAX = 9, NAME_UNITS = 8, NICKNAME_UNITS = 11, LANGUAGE_NONE = 0 };
enum : u16 { UNIT_END = 0xFFFF };

// Tells a photo that was set up from raw memory by its marker. An unknown marker is reported, and
// the FALSE result lets callers leave the photo alone.
BOOL Initialised(const FashionPhoto *p) {
  if (p->marker == FASHION_PHOTO_EMPTY || p->marker == FASHION_PHOTO_HELD) return TRUE;
  QJX_AssertFail();
  return FALSE;
}

// Zeroes the whole struct before writing the marker, so fields that no setter fills have the same
// bytes in each new photo. That matters because duplicates are found by a checksum over the full
// struct.
void Empty(FashionPhoto *p) {
  std::memset(p, 0, sizeof *p);
  p->marker = FASHION_PHOTO_EMPTY;
}

// A name that fills its field without an end mark is refused, since a reader would run on into the
// next field.
BOOL Ends(const u16 *name, u32 units) {
  for (u32 i = 0; i < units; i++)
    if (name[i] == UNIT_END) return TRUE;
  return FALSE;
}

// What another player's photo must hold to be kept: names ended within
// their fields, accessories only in the ten slots and known, a backdrop.
BOOL Sound(const FashionPhoto *p) {
  if (p->marker != FASHION_PHOTO_HELD || !Ends(p->vren.name, NAME_UNITS) || !Ends(p->vren.nickname, NICKNAME_UNITS))
    return FALSE;
  // The mask has one bit per slot, so whatever is left after shifting out the slots is a bit for a
  // slot that does not exist. With ten slots 0x3FF leaves 0 and passes, while 0x400 leaves 1 and
  // fails.
  if (p->placed >> FASHION_SLOTS || p->backdrop >= FASHION_BACKDROPS) return FALSE;
  // Slots whose bit is clear are not looked at, so their bytes may hold anything.
  for (u32 s = 0; s < FASHION_SLOTS; s++)
    if ((p->placed >> s & 1) && p->slots[s][0] >= FASHION_ACCESSORIES) return FALSE;
  return TRUE;
}

// Builds the table for the reflected CRC-32 polynomial on each call, on the stack. Results are
// compared just with each other, so what matters is that both sides go through this same routine.
u32 Crc32(const void *data, u32 size) {
  MATH_CRC32Table table;
  MATHi_CRC32InitTableRev(&table, 0xEDB88320u);
  MATH_CRC32Context c;
  MATHi_CRC32Init(&c, 0xFFFFFFFFu);
  MATHi_CRC32UpdateRev(&table, &c, data, size);
  return MATHi_CRC32GetHash(&c);
}
} // namespace

// ---------------------------------------------------------------- the block and the case

u32 Save_FashionData_sizeof(void) { return sizeof(FashionData); }

void Save_FashionData_Init(void *raw) {
  FashionData *b = static_cast<FashionData *>(raw);
  for (FashionPhoto &p : b->photos) Empty(&p);
  for (auto &pic : b->pictures) {
    std::memset(pic, 0, sizeof pic);
    // The pictures are plain bytes that begin with a marker, so it is copied in rather than stored
    // through a u32 pointer that might not be aligned.
    const u32 marker = FASHION_PHOTO_EMPTY;
    std::memcpy(pic, &marker, sizeof marker);
  }
  std::memset(&b->fashionCase, 0, sizeof b->fashionCase);
  // FASHION_BACKDROPS stands for "not owned". Zero cannot serve, because it is the order number of
  // the first backdrop received.
  std::memset(b->fashionCase.backdrops, FASHION_BACKDROPS, sizeof b->fashionCase.backdrops);
}

FashionData *Save_FashionData_Get(SaveData *save) { return static_cast<FashionData *>(SaveArray_Get(save, BLOCK_FASHION)); }
FashionCase *Save_FashionData_GetFashionCase(FashionData *block) { return &block->fashionCase; }

// An index past the end gives null, but a bad marker is just reported and the pointer is still
// returned.
FashionPhoto *sub_0202B9B8(FashionData *block, u32 i) {
  if (i >= FASHION_PHOTOS) {
    QJX_AssertFail();
    return nullptr;
  }
  Initialised(&block->photos[i]);
  return &block->photos[i];
}

BOOL sub_0202B9EC(FashionData *block, u32 i) { return i < FASHION_PHOTOS && sub_0202BC10(&block->photos[i]); }
BOOL sub_0202BA08(FashionData *block, u32 i) { return i < FASHION_PICTURES && sub_0202BEA4(block->pictures[i]); }

// Counted ids take four bits each, eight to a word, and the ids after them one bit each. A counted
// id of 13 lies in word 1 at shift 20. Unknown ids read as 0.
u32 sub_0202BA70(const FashionCase *c, u32 id) {
  if (id < FASHION_COUNTED) return (c->counts[id / 8] >> (4 * (id % 8))) & 0xF;
  if (id < FASHION_ACCESSORIES) return (c->owned[(id - FASHION_COUNTED) / 32] >> ((id - FASHION_COUNTED) % 32)) & 1;
  return 0;
}

// Tells whether n more fit under the limit of nine, or of one for single-bit accessories. With 7
// held, 2 more make 9 and fit; 3 more make 10 and do not.
BOOL sub_0202BA2C(const FashionCase *c, u32 id, u32 n) {
  if (id >= FASHION_ACCESSORIES) return FALSE;
  return sub_0202BA70(c, id) + n < (id < FASHION_COUNTED ? COUNT_MAX + 1 : 2u);
}

namespace {
// The value is not masked here, so it must already fit its field: a larger one would spill into
// the neighbouring accessories. Both callers limit it first.
void SetOwned(FashionCase *c, u32 id, u32 value) {
  if (id < FASHION_COUNTED) {
    const u32 shift = 4 * (id % 8);
    c->counts[id / 8] = (c->counts[id / 8] & ~(0xFu << shift)) | value << shift;
  } else if (id < FASHION_ACCESSORIES) {
    const u32 bit = (id - FASHION_COUNTED) % 32;
    c->owned[(id - FASHION_COUNTED) / 32] = (c->owned[(id - FASHION_COUNTED) / 32] & ~(1u << bit)) | value << bit;
  }
}
} // namespace

// Giving past the limit fills up to it: 7 held plus 5 is stored as 9. An unknown id reads as 0 and
// SetOwned then ignores it.
void FashionCase_GiveFashionItem(FashionCase *c, u32 id, u32 n) {
  const u32 limit = id < FASHION_COUNTED ? (u32)COUNT_MAX : 1u;
  const u32 sum = sub_0202BA70(c, id) + n;
  SetOwned(c, id, sum > limit ? limit : sum);
}

void sub_0202BB7C(FashionCase *c, u32 id, u32 n) {
  const u32 now = sub_0202BA70(c, id);
  // Comparing before subtracting keeps the unsigned count from wrapping: taking 5 from 3 leaves 0.
  // A single-bit accessory is cleared whatever n is.
  SetOwned(c, id, id < FASHION_COUNTED && n < now ? now - n : 0);
}

// Adds up copies, not kinds, so three of one accessory count as three.
u32 FashionCase_CountAccessories(const FashionCase *c) {
  u32 n = 0;
  for (u32 id = 0; id < FASHION_ACCESSORIES; id++) n += sub_0202BA70(c, id);
  return n;
}

// Gives the backdrop's place in the order of receipt. Ids past the end give the same answer as
// backdrops not owned.
u32 sub_0202BAB0(const FashionCase *c, u32 backdrop) {
  return backdrop < FASHION_BACKDROPS ? c->backdrops[backdrop] : (u32)FASHION_BACKDROPS;
}
BOOL sub_0202BA5C(const FashionCase *c, u32 backdrop) { return sub_0202BAB0(c, backdrop) != FASHION_BACKDROPS; }

void FashionCase_GiveContestBackground(FashionCase *c, u32 backdrop) {
  if (backdrop >= FASHION_BACKDROPS || sub_0202BA5C(c, backdrop)) return;
  // The count is taken while this backdrop still reads as not owned, so the first one gets 0 and
  // the third gets 2. The early return above keeps a second gift from changing the order.
  c->backdrops[backdrop] = (u8)FashionCase_CountWallpapers(c);
}

u32 FashionCase_CountWallpapers(const FashionCase *c) {
  u32 n = 0;
  for (u8 b : c->backdrops) n += b != FASHION_BACKDROPS ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------- photos

u32 sub_0202B994(void) { return sizeof(FashionPhoto); }

// The caller owns the photo and must handle null. It is empty, not held, until sub_0202BC38 is
// called.
FashionPhoto *sub_0202B998(u32 heapId) {
  FashionPhoto *p = static_cast<FashionPhoto *>(Heap_Alloc(heapId, sizeof(FashionPhoto)));
  if (p) Empty(p);
  return p;
}

BOOL sub_0202BC10(const FashionPhoto *p) { return Initialised(p) && p->marker == FASHION_PHOTO_HELD; }
void sub_0202BC60(FashionPhoto *p) {
  Initialised(p);
  Empty(p);
}

// Stores what sub_0202BEF4 needs to build the creature again, together with its position in the
// picture.
void sub_0202BC88(FashionPhoto *p, Vren *vren, const Voskpic *picture) {
  if (!Initialised(p)) return;
  FashionPhotoVren &v = p->vren;
  v.personality = GetVrenData(vren, VREN_PERSONALITY, nullptr);
  v.otId = GetVrenData(vren, VREN_OT_ID, nullptr);
  v.species = (u16)GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  GetVrenData(vren, VREN_NICKNAME_UNITS, v.nickname);
  v.form = (u8)GetVrenData(vren, VREN_FORM, nullptr);
  const int x = Voskpic_GetAttr(picture, 0), y = Voskpic_GetAttr(picture, 1), z = Voskpic_GetAttr(picture, 2);
  // Positions are kept in single bytes, so 255 is the largest x or y that fits.
  if (x >= 256 || y >= 256 || z < -127) QJX_AssertFail();
  v.x = (u8)x, v.y = (u8)y, v.z = (s8)z;
}

void sub_0202BEF4(const FashionPhotoVren *v, Vren *out) {
  CreateVren(out, v->species, 0, 0, TRUE, v->personality, 1, v->otId);
  SetVrenData(out, VREN_NICKNAME_UNITS, v->nickname);
  // The setter takes its value by pointer. Passing a u32 copy instead of the address of the
  // one-byte field keeps a wider read from taking in the bytes beside it.
  const u32 form = v->form;
  SetVrenData(out, VREN_FORM, &form);
}

void sub_0202BDC8(FashionPhoto *p, const String *name, u32 gender) {
  if (!Initialised(p)) return;
  // The end mark has to lie within these eight units, because Sound refuses a received photo whose
  // name lacks it.
  CopyStringToU16Array(name, p->vren.name, NAME_UNITS);
  p->vren.gender = (u8)gender;
}

void sub_0202BCAC(FashionPhoto *p, const PlacedAccessory *a, u32 slot) {
  // The slot's range is tested before the shift that uses it. A slot already taken is refused, so
  // replacing an accessory means starting again from an empty photo.
  if (!Initialised(p) || slot >= FASHION_SLOTS || a->x >= 256 || a->y >= 256 || a->depth <= -128 ||
      (p->placed >> slot & 1)) {
    QJX_AssertFail();
    return;
  }
  // The byte order, id, x, y and depth, is the one the small readers further down rely on.
  p->slots[slot][0] = (u8)a->id;
  p->slots[slot][1] = (u8)a->x;
  p->slots[slot][2] = (u8)a->y;
  p->slots[slot][3] = (u8)(s8)a->depth;
  p->placed |= 1u << slot;
}

void sub_0202BD60(FashionPhoto *p, u32 backdrop) {
  if (Initialised(p)) p->backdrop = (u8)backdrop;
}

void sub_0202BD7C(FashionPhoto *p, u16 word) {
  if (!Initialised(p)) return;
  MailMsg_Init(&p->title);
  p->title.fields[0] = word;
}

// Last step in making a photo: before it, sub_0202BC10 answers FALSE and the merge would refuse
// the photo, as both look for this marker.
void sub_0202BC38(FashionPhoto *p) {
  if (!Initialised(p)) return;
  p->marker = FASHION_PHOTO_HELD;
  p->language = gGameLanguage;
}

// The source's marker is copied unchecked along with the rest. The two photos must not overlap, as
// memcpy requires.
void sub_0202BDA8(FashionPhoto *dest, const FashionPhoto *src) {
  Initialised(dest);
  std::memcpy(dest, src, sizeof *dest);
}

BOOL sub_0202BDEC(const FashionPhoto *p, u32 slot) { return Initialised(p) && slot < FASHION_SLOTS && (p->placed >> slot & 1); }

// Returns the slot's four bytes inside the photo itself, so the pointer lasts no longer than the
// photo. An empty slot is reported and gives null.
const u8 *sub_0202BE2C(const FashionPhoto *p, u32 slot) {
  if (!sub_0202BDEC(p, slot)) {
    QJX_AssertFail();
    return nullptr;
  }
  return p->slots[slot];
}

FashionPhotoVren *sub_0202BE14(FashionPhoto *p) { return Initialised(p) ? &p->vren : nullptr; }
void sub_0202BE60(const FashionPhoto *p, String *name) {
  if (Initialised(p)) sub_0202BECC(&p->vren, name);
}
u32 sub_0202BE80(const FashionPhoto *p) { return Initialised(p) ? p->backdrop : 0; }
u16 sub_0202BE98(const FashionPhoto *p) { return Initialised(p) ? p->title.fields[0] : (u16)UNIT_END; }

BOOL sub_0202BEA4(const u8 *picture) {
  u32 marker;
  std::memcpy(&marker, picture, sizeof marker);
  return marker == FASHION_PHOTO_HELD;
}

void sub_0202BECC(const FashionPhotoVren *v, String *name) { CopyU16ArrayToStringN(name, v->name, NAME_UNITS); }
s32 sub_0202BEDC(const FashionPhotoVren *v) { return v->z; }
u32 sub_0202BEE4(const FashionPhotoVren *v) { return v->x; }
u32 sub_0202BEEC(const FashionPhotoVren *v) { return v->y; }
u32 sub_0202BEFC(const u8 *e) { return e[0]; }
u32 sub_0202BF00(const u8 *e) { return e[1]; }
u32 sub_0202BF04(const u8 *e) { return e[2]; }
// Reads the byte back as signed: a depth of -10 is stored as 0xF6.
s32 sub_0202BF08(const u8 *e) { return (s8)e[3]; }

// ---------------------------------------------------------------- received photos

BOOL sub_0202BF10(FashionData *block, const FashionPhoto *candidate) {
  if (candidate->marker != FASHION_PHOTO_HELD) return FALSE;
  // The checksum covers each byte of the struct, so a photo that differs in a single field, such
  // as its title, counts as new.
  const u32 crc = Crc32(candidate, sizeof *candidate);
  for (const FashionPhoto &p : block->photos)
    if (Crc32(&p, sizeof p) == crc) return FALSE;
  return TRUE;
}

// A photo that fails its check is dropped whole, as if it were not sent.
void sub_0202BF80(u32 count, u32 ownIndex, FashionData *block, const FashionPhoto *const *photos) {
  // The first pass just counts the new photos, so the stored ones can be moved once by the full
  // distance. With nothing new the block stays untouched.
  u32 k = 0;
  for (u32 i = 0; i < count; i++)
    if (i != ownIndex && photos[i] && Sound(photos[i]) && sub_0202BF10(block, photos[i])) k++;
  if (k == 0) return;
  // Runs from the end down so that no photo is overwritten before it has moved. With k = 2, photo
  // 1 goes to 3, and those that would pass the end are dropped.
  for (u32 j = FASHION_PHOTOS - 1; j >= 1; j--)
    if (j + k <= FASHION_PHOTOS - 1) block->photos[j + k] = block->photos[j];
  // Photo 0 is neither moved nor replaced by the merge.
  u32 at = 1;
  for (u32 i = 0; i < count && at < FASHION_PHOTOS; i++)
    if (i != ownIndex && photos[i] && Sound(photos[i]) && sub_0202BF10(block, photos[i])) block->photos[at++] = *photos[i];
}

} // namespace QZ_NS
