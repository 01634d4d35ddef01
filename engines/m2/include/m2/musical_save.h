// The musical's block (42): props, the last outfit and photo, audience
// gifts and counters; and a received stage program kept whole in extra
// image 6.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Keeps the player's musical progress in a fixed 676-byte save block and moves a received stage
// program to and from the save. The small accessors work on the block that
// getAddressOfMusicalDataInfo finds. The received program is far larger than the block, so it
// travels through a MusicalDistWork: loading returns one that can be asked for its data and size,
// writing returns one that is advanced in steps, and both end with MusicalDist_Free. The block
// itself has room for the program's title and a flag that there is one.
struct SaveControl;
struct GameData;

enum : u32 {
  SAVE_BLOCK_MUSICAL = 42,
  MUSICAL_PROPS = 100,
  MUSICAL_SAVED_EQUIPS = 8,
  MUSICAL_GIFTS = 10,
  MUSICAL_PROP_KINDS = 4,
  MUSICAL_TITLE_CHARS = 37,
  // The program's 97280 bytes and a 16-byte header make 97296, which fits the 98304 bytes of
  // MUSICAL_DIST_BUFFER with 1008 to spare. A change to one of the three sizes must keep that
  // true.
  MUSICAL_DIST_SIZE = 97280,
  MUSICAL_DIST_HEADER = 16,
  MUSICAL_DIST_BUFFER = 0x18000,
};

// This is the saved layout, so fields can't be moved or resized without breaking existing saves.
// Something new has to come out of reserved.
struct MusicalSave {
  u8 shot[432];
  // Six bytes is the size of a MusicalEquip. Eight entries are kept although a performer has nine
  // equip positions, so copying all nine would run into gifts.
  u8 equips[MUSICAL_SAVED_EQUIPS][6];
  u8 gifts[MUSICAL_GIFTS][4];
  u16 title[MUSICAL_TITLE_CHARS];
  u16 shows, wins, totalPoints;
  // One hundred props cannot have a byte each in 32 bytes, so they are bits; the 256 bits leave
  // room for more props. newProps has the same size and is cleared separately.
  u8 props[32];
  u8 newProps[32];
  u8 kindCounts[MUSICAL_PROP_KINDS];
  u8 lastPoints;
  u8 program;
  u8 hasDistProgram;
  u8 dressingRoomVisited;
  u8 downloadedProps;
  u8 reserved[3];
};
// The offsets add up as 432 for the shot, 48 for equips, 40 for gifts, 74 for the title and 6 for
// the counters, which puts props at 600. Two sets of 32 and four kind counts then put lastPoints
// at 668.
static_assert(sizeof(MusicalSave) == 676 && offsetof(MusicalSave, props) == 600 && offsetof(MusicalSave, lastPoints) == 668,
              "the musical block");

struct MusicalDistWork {
  GameData *gameData;
  u8 *buffer;
  u8 *header;
  u8 *program;
  u32 loaded;
  u32 step;
  u32 refused;
  HeapID heap;
};

MusicalSave *getAddressOfMusicalDataInfo(SaveControl *control);
void *MusicalSave_GetShot(MusicalSave *block);
BOOL MusicalSave_HasShot(const MusicalSave *block);
u8 *MusicalSave_GetEquips(MusicalSave *block);
void MusicalSave_ClearEquips(MusicalSave *block);
void MusicalSave_AddProp(MusicalSave *block, u32 p);
BOOL MusicalSave_HasProp(const MusicalSave *block, u32 p);
BOOL MusicalSave_IsPropNew(const MusicalSave *block, u32 p);
void MusicalSave_ClearNewProps(MusicalSave *block);
u32 MusicalSave_CountProps(const MusicalSave *block);
BOOL MusicalSave_HasAllProps(const MusicalSave *block);
const u8 *MusicalSave_GetProps(const MusicalSave *block);
u8 *MusicalSave_GetAudienceGift(MusicalSave *block, u32 i);
u32 MusicalSave_GetShowCount(const MusicalSave *block);
void MusicalSave_IncShowCount(MusicalSave *block);
u32 MusicalSave_GetWinCount(const MusicalSave *block);
void MusicalSave_IncWinCount(MusicalSave *block);
// The sum is stored in a u16, so it has to stay within 65535 although points is passed as a u32.
void MusicalSave_AddTotalPoints(MusicalSave *block, u32 points);
u32 MusicalSave_GetTotalPoints(const MusicalSave *block);
u32 MusicalSave_GetPropKindCount(const MusicalSave *block, u32 kind);
void MusicalSave_SetPropKindCount(MusicalSave *block, u32 kind, u32 count);
u32 MusicalSave_GetLastPoints(const MusicalSave *block);
// Stored in one byte, so the range is 0 to 255.
void MusicalSave_SetLastPoints(MusicalSave *block, u32 points);
u32 MusicalSave_GetProgram(const MusicalSave *block);
void MusicalSave_SetProgram(MusicalSave *block, u32 program);
BOOL MusicalSave_HasDistProgram(const MusicalSave *block);
const u16 *MusicalSave_GetName(const MusicalSave *block);
BOOL MusicalSave_GetDressingRoomVisited(const MusicalSave *block);
void MusicalSave_SetDressingRoomVisited(MusicalSave *block, BOOL visited);
u32 MusicalSave_GetDownloadedProps(const MusicalSave *block);
void MusicalSave_SetDownloadedProps(MusicalSave *block, u32 value);

MusicalDistWork *MusicalDist_Load(GameData *gameData, HeapID heap);
void *MusicalDist_GetData(MusicalDistWork *work);
u32 MusicalDist_GetDataSize(const MusicalDistWork *work);
MusicalDistWork *MusicalDist_StartWrite(GameData *gameData, const void *program, u32 size, HeapID heap);
// Gets nothing but the work, so the position reached and the data still to be written must stay in
// it between calls. Keep the work alive until the write has ended.
u32 MusicalDist_WriteStep(MusicalDistWork *work);
void MusicalDist_Free(MusicalDistWork *work);
// The title of a received program of `size` bytes into the block.
void MusicalDist_ReadTitle(MusicalSave *block, u8 *program, u32 size, HeapID heap);
// Whether a message file image of size bytes holds all its language blocks.
BOOL MusicalSave_MessageFileFits(const u8 *image, u32 size);

} // namespace QZ_NS
