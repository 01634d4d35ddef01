// The musical's block: props owned and new, the equipment, the show counts
// that stop at their most, and the last photo. Then the downloaded program:
// held in extra block 6, its name taken into the block when it is saved.
// The program comes from outside: its size is held to the area, and its
// archive, packed member and message file are checked before the name is read.
#include "m1/musical_save.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "mi/mi_compress.h"
#include "base/machine_mem.h"
#include "m1/arc.h"
#include "m1/game_data.h"
#include "m1/msgdata.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"

namespace QZ_NS {

// Manages the musical's progress in one save block and a downloaded program in an extra block. The
// progress half is plain setters and getters over bit sets and capped counts. For a download,
// MusicalDist_StartWrite opens the extra block through MusicalDist_Load and copies the program in,
// then the caller repeats MusicalDist_WriteStep until it returns 1. The first step takes the
// program's name into the musical block and starts the save, and the later ones wait for it. The
// work owns its buffer and is freed by the last step.
enum : u32 {
  BLOCK_MUSICAL = 42,
  EQUIP_NONE = 10,
  GIFT_NONE = 4,
  COUNT_MAX = 0xFFFF,
  SHOT_MASK = 0x1F0000,
};

QZ_MACHDATA static char musical_save_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "musical_save_sFileName", musical_save_sFileName, "u8")

// The props a new game starts with.
static constexpr u8 kStartProps[] = {48, 70, 83, 75, 0, 1, 10, 28, 8, 59, 63, 66, 16, 89, 76};

u32 MusicalSave_GetSize(void) { return MUSICAL_SAVE_SIZE; }
MusicalSave *getAddressOfMusicalDataInfo(SaveControl *save) {
  return (MusicalSave *)SaveControl_GetBlockPtr(save, BLOCK_MUSICAL);
}

// The empty markers are set after the clear because zero does not mean empty for an equip or a
// gift. Starting props go through MusicalSave_AddProp, so they begin as new too.
void MusicalSave_Init(void *block) {
  std::memset(block, 0, MUSICAL_SAVE_SIZE);
  auto *m = (MusicalSave *)block;
  MusicalSave_ClearEquips(m);
  for (u8 *gift : m->gifts) gift[0] = GIFT_NONE;
  for (u8 prop : kStartProps) MusicalSave_AddProp(m, prop);
}
void MusicalSave_ClearEquips(MusicalSave *block) {
  for (u8 *equip : block->equips) equip[0] = EQUIP_NONE;
}
u8 *MusicalSave_GetEquips(MusicalSave *block) { return block->equips[0]; }

// Prop 10 is bit 2 of byte 1. A number past the last prop reads as not set.
static BOOL Bit(const u8 *bits, u32 n) { return n < MUSICAL_PROPS && (bits[n / 8] >> (n % 8) & 1); }
// Sets the new bit even for a prop already owned, so adding it again makes it new again.
void MusicalSave_AddProp(MusicalSave *block, u32 prop) {
  if (prop >= MUSICAL_PROPS) return;
  block->props[prop / 8] |= (u8)(1u << (prop % 8));
  block->newProps[prop / 8] |= (u8)(1u << (prop % 8));
}
BOOL MusicalSave_HasProp(const MusicalSave *block, u32 prop) { return Bit(block->props, prop); }
BOOL MusicalSave_IsPropNew(const MusicalSave *block, u32 prop) { return Bit(block->newProps, prop); }
void MusicalSave_ClearNewProps(MusicalSave *block) { std::memset(block->newProps, 0, sizeof block->newProps); }
u32 MusicalSave_CountProps(const MusicalSave *block) {
  u32 n = 0;
  for (u32 prop = 0; prop < MUSICAL_PROPS; prop++) n += Bit(block->props, prop);
  return n;
}
BOOL MusicalSave_HasAllProps(const MusicalSave *block) { return MusicalSave_CountProps(block) == MUSICAL_PROPS; }

// Judges by five bits of the picture's first word. The copy avoids reading a byte array through a
// wider pointer, which might be misaligned.
BOOL MusicalSave_HasShot(const MusicalSave *block) {
  u32 first;
  std::memcpy(&first, block->shot, 4);
  return (first & SHOT_MASK) != 0;
}
u8 *MusicalSave_GetShot(MusicalSave *block) { return block->shot; }
u8 *MusicalSave_GetAudienceGift(MusicalSave *block, u32 i) { return i < MUSICAL_GIFTS ? block->gifts[i] : nullptr; }

u32 MusicalSave_GetShowCount(const MusicalSave *block) { return block->shows; }
void MusicalSave_IncShowCount(MusicalSave *block) {
  // Stops at 65535, where one more would wrap the count to 0.
  if (block->shows != COUNT_MAX) block->shows++;
}
u32 MusicalSave_GetWinCount(const MusicalSave *block) { return block->wins; }
void MusicalSave_IncWinCount(MusicalSave *block) {
  if (block->wins != COUNT_MAX) block->wins++;
}
void MusicalSave_AddTotalPoints(MusicalSave *block, u32 points) {
  // Added in 64 bits so that a large `points` can't wrap before the cap: 65000 + 1000 is stored as
  // 65535.
  const u64 sum = (u64)block->points + points;
  block->points = (u16)(sum > COUNT_MAX - 1 ? (u32)COUNT_MAX : (u32)sum);
}
u32 MusicalSave_GetTotalPoints(const MusicalSave *block) { return block->points; }

u32 MusicalSave_GetPropKindCount(const MusicalSave *block, u32 kind) {
  return kind < MUSICAL_PROP_KINDS ? block->kindCounts[kind] : 0;
}
void MusicalSave_SetPropKindCount(MusicalSave *block, u32 kind, u32 count) {
  if (kind < MUSICAL_PROP_KINDS) block->kindCounts[kind] = (u8)count;
}
u32 MusicalSave_GetLastPoints(const MusicalSave *block) { return block->lastPoints; }
void MusicalSave_SetLastPoints(MusicalSave *block, u32 points) { block->lastPoints = (u8)points; }
u32 MusicalSave_GetProgram(const MusicalSave *block) { return block->program; }
void MusicalSave_SetProgram(MusicalSave *block, u32 program) { block->program = (u8)program; }
BOOL MusicalSave_HasDistProgram(const MusicalSave *block) { return block->hasDistProgram; }
void MusicalSave_SetHasDistProgram(SaveControl *save, u32 has) {
  getAddressOfMusicalDataInfo(save)->hasDistProgram = (u8)has;
}
u16 *MusicalSave_GetName(MusicalSave *block) { return block->name; }
BOOL MusicalSave_GetDressingRoomVisited(const MusicalSave *block) { return block->dressingRoomVisited; }
void MusicalSave_SetDressingRoomVisited(MusicalSave *block, BOOL visited) { block->dressingRoomVisited = (u8)visited; }

// ---------------------------------------------------------------- downloaded program

enum : u32 { DIST_NAME_MEMBER = 1, DIST_STEP_SAVING = 1 };

u32 MusicalDist_GetSaveSize(void) { return MUSICAL_DIST_SIZE; }
void *MusicalDist_InitBlock(void *area) { return area; }

// Puts the number together low byte first, so `p` needs no alignment. Each byte is widened before
// its shift to keep the top one out of the sign bit.
static u32 Read32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

static void Refuse(const char *what) {
  std::fprintf(stderr, "qzport: the downloaded musical program: %s; its name is left empty\n", what);
}

// A message file whose header and every language's block lie inside its
// `length` bytes; the reader then bounds each text by its block.
static bool MessageFileFits(const u8 *file, u32 length) {
  if (length < MSG_HEADER_BYTES) return false;
  const u32 langs = (u32)(file[0] | file[1] << 8);
  // The offset table needs 4 bytes for each language and must fit before it is read below.
  if (langs == 0 || MSG_HEADER_BYTES + 4ull * langs > length) return false;
  for (u32 l = 0; l < langs; l++) {
    const u32 at = Read32(file + MSG_HEADER_BYTES + 4 * l);
    // The first test makes sure the block's own length can be read, and the second uses that
    // length, so their order matters. The sums are 64-bit: an offset of 0xFFFFFFFE plus 4 would
    // wrap to 2 and pass.
    if ((u64)at + 4 > length || (u64)at + Read32(file + at) > length) return false;
  }
  return true;
}

// String 0 of the program's packed message file, ended inside the block's
// field; an empty name when any part of the program is malformed.
static void TakeProgramName(MusicalSave *block, const u8 *data, u32 size, HeapID heap) {
  const u16 eom = QJL_StrBufGetTerminator();
  u16 name[MUSICAL_NAME_CHARS + 1];
  // Starts as an empty name, so each refusal below ends with one without further work.
  name[0] = eom;
  QJL_ArcTool *arc = QJL_ArcSysCreateMemoryHandle((void *)data, size, heap);
  u8 head[4] = {};
  // The member count is checked before the size is asked for, and an archive without that member
  // counts as size 0.
  const u32 packed = DIST_NAME_MEMBER < QJL_ArcToolGetDataMax(arc) ? QJL_ArcToolGetMemberBytes(arc, DIST_NAME_MEMBER) : 0;
  // Four bytes are needed because the unpacked size is read from the packed data's first word.
  if (packed < 4) {
    Refuse("its archive has no packed name file");
  } else {
    QJL_ArcToolReadRange(arc, DIST_NAME_MEMBER, 0, 4, head);
    const u32 unpacked = MI_GetUncompressedSize(head);
    // Compared before unpacking, since the size is the program's own claim and could ask for more
    // than the heap can give.
    if (unpacked > QJL_HeapGetHighestAllocatableSize(heap)) {
      Refuse("its name file unpacks larger than the memory left");
    } else {
      u32 length = 0;
      u8 *file = (u8 *)QJL_ArcToolReadHeapNewLZGetLen(arc, DIST_NAME_MEMBER, TRUE, heap, &length);
      if (!MessageFileFits(file, length)) {
        Refuse("its name file is not a message file");
      } else {
        // The message data is built on `file`, so it is freed before `file` is.
        QJL_MsgData *msg = QJL_MsgDataCreateFromHandle(file, heap);
        QJL_MsgDataLoadRawStr(msg, 0, name, MUSICAL_NAME_CHARS);
        QJL_MsgDataFree(msg);
      }
      QJL_HeapFree(file);
    }
  }
  QJL_ArcToolFree(arc);
  // Cleared first so that a shorter name leaves no tail of the old one. The loop stops one
  // character early to keep room for the end mark.
  std::memset(block->name, 0, sizeof block->name);
  u32 n = 0;
  while (n < MUSICAL_NAME_CHARS - 1 && name[n] != eom) block->name[n] = name[n], n++;
  block->name[n] = eom;
}

// Opens the extra block into a buffer of its own. `loaded` tells whether a stored program was
// read, while `area` is set whenever the block is open, so a first write can go ahead with nothing
// stored yet.
MusicalDistWork *MusicalDist_Load(GameData *gd, HeapID heap) {
  auto *w = (MusicalDistWork *)QJL_HeapAllocate(heap, sizeof(MusicalDistWork), TRUE, musical_save_sFileName, __LINE__);
  w->heap = heap;
  w->gameData = gd;
  w->buffer = QJL_HeapAllocate(heap, MUSICAL_DIST_BUFFER, TRUE, musical_save_sFileName, __LINE__);
  SaveControl *sc = GameData_GetSaveControl(gd);
  const u32 r = SaveControl_OpenExtraBlockWithBuffer(sc, SAVE_EXTRA_MUSICAL_DIST, heap, w->buffer, MUSICAL_DIST_BUFFER);
  w->loaded = r == SAVE_LOAD_OK || r == SAVE_LOAD_SECOND;
  if (sc->extra[SAVE_EXTRA_MUSICAL_DIST]) {
    w->area = (u8 *)getAddressOfExtraSaveBlk(sc, SAVE_EXTRA_MUSICAL_DIST, 0);
    w->data = w->area + MUSICAL_DIST_HEADER;
  }
  return w;
}

// The extra block is released before the buffer it was opened with, and the work goes last because
// it holds the pointers.
void MusicalDist_Free(MusicalDistWork *w) {
  SaveControl *sc = GameData_GetSaveControl(w->gameData);
  if (sc->extra[SAVE_EXTRA_MUSICAL_DIST]) freeIntermediateSaveExtraBlksAfterLoad(sc, SAVE_EXTRA_MUSICAL_DIST);
  QJL_HeapFree(w->buffer);
  QJL_HeapFree(w);
}

// A program larger than the area is not written: the work holds no area and
// the write ends at its first step.
MusicalDistWork *MusicalDist_StartWrite(GameData *gd, const void *data, u32 size, HeapID heap) {
  MusicalDistWork *w = MusicalDist_Load(gd, heap);
  if (w->area && size > MUSICAL_DIST_DATA_MAX) {
    std::fprintf(stderr, "qzport: a downloaded musical program of %u bytes is larger than its %u-byte area; not saved\n",
                 size, (u32)MUSICAL_DIST_DATA_MAX);
    w->area = w->data = nullptr;
  }
  if (!w->area) return w;
  std::memset(w->area, 0, MUSICAL_DIST_HEADER);
  // The size takes the first four bytes of the header, where MusicalDist_GetDataSize finds it.
  std::memcpy(w->area, &size, 4);
  // With a size of 0 `data` may be null, which memcpy doesn't allow.
  if (size) std::memcpy(w->data, data, size);
  w->size = size;
  return w;
}

// The save's failure ends the write too: waiting for a done that never
// comes would hold the caller for ever.
u32 MusicalDist_WriteStep(MusicalDistWork *w) {
  // A return of 1 means the work has been freed and must not be used again; 0 asks for another
  // call.
  if (w->step != DIST_STEP_SAVING) {
    if (!w->area) {
      MusicalDist_Free(w);
      return 1;
    }
    SaveControl *sc = GameData_GetSaveControl(w->gameData);
    MusicalSave *block = getAddressOfMusicalDataInfo(sc);
    block->hasDistProgram = 1;
    // The name is read from the copy in the area, with the size held to the area's limit, so the
    // caller's data is no longer needed.
    TakeProgramName(block, w->data, MusicalDist_GetDataSize(w), w->heap);
    GameData_StartSaveBlock(w->gameData, SAVE_EXTRA_MUSICAL_DIST);
    w->step = DIST_STEP_SAVING;
    return 0;
  }
  const u32 r = GameData_UpdateSaveBlock(w->gameData, SAVE_EXTRA_MUSICAL_DIST);
  if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return 0;
  MusicalDist_Free(w);
  return 1;
}

// Null when the extra block was not open, so check this before using the size.
u8 *MusicalDist_GetData(MusicalDistWork *w) { return w->data; }
u32 MusicalDist_GetDataSize(MusicalDistWork *w) {
  if (!w->area) return 0;
  const u32 size = Read32(w->area);
  // The stored size is held to the data area, so a damaged header can't lead a reader past its
  // end.
  return size < MUSICAL_DIST_DATA_MAX ? size : (u32)MUSICAL_DIST_DATA_MAX;
}

}  // namespace QZ_NS
