// The musical block and the distributed stage program. A program comes
// from outside, so its size and the title's message file are checked
// against what holds them before anything reads them.
#include "base/machine_mem.h"

#include "m2/musical_save.h"

#include <cstring>

#include "m2/arc.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/save_blocks.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Keeps the musical save block and stores a distributed stage program in an extra save block.
// Owned and new props are two bit arrays that MusicalSave_AddProp sets together. Storing a program
// goes in steps: MusicalDist_StartWrite loads the extra block's image and places the program in
// it, then MusicalDist_WriteStep is called until it returns 1. The first step marks the program as
// present, reads its title and starts the save, and later steps advance it. The last step frees
// the work object, so the caller must not use it after that.
enum : u32 {
  EMPTY_EQUIP = 10,
  GIFT_START = 4,
  COUNTER_MAX = 0xFFFF,
  SHOT_MASK = 0x1Fu << 16,
  TITLE_MEMBER = 1,
  MSG_HEADER = 12,
  PROGRAM_MAX = MUSICAL_DIST_SIZE - MUSICAL_DIST_HEADER,
};

// The props a new save owns.
QZ_MACHDATA static u8 sStartProps[15] = {48, 70, 83, 75, 0, 1, 10, 28, 8, 59, 63, 66, 16, 89, 76};

u32 MusicalSave_GetSize(void) { return sizeof(MusicalSave); }

void MusicalSave_Init(void *block) {
  MusicalSave *m = (MusicalSave *)block;
  std::memset(m, 0, sizeof *m);
  // An empty equip holds EMPTY_EQUIP rather than 0, so clearing the block isn't enough. This and
  // the two loops below must follow the memset, which would wipe their values.
  MusicalSave_ClearEquips(m);
  for (auto &g : m->gifts) g[0] = GIFT_START;
  // MusicalSave_AddProp also sets the new bit, so the starting props read as new until
  // MusicalSave_ClearNewProps runs.
  for (u8 p : sStartProps) MusicalSave_AddProp(m, p);
}

MusicalSave *getAddressOfMusicalDataInfo(SaveControl *control) {
  return (MusicalSave *)SaveControl_GetBlockPtr(control, SAVE_BLOCK_MUSICAL);
}

void *MusicalSave_GetShot(MusicalSave *block) { return block->shot; }
BOOL MusicalSave_HasShot(const MusicalSave *block) {
  u32 w;
  // The first four bytes are copied into a word, so the shot data needs no alignment. A shot is
  // present when any of bits 16 to 20 is set.
  std::memcpy(&w, block->shot, 4);
  return (w & SHOT_MASK) != 0;
}

u8 *MusicalSave_GetEquips(MusicalSave *block) { return block->equips[0]; }
void MusicalSave_ClearEquips(MusicalSave *block) {
  for (auto &e : block->equips) e[0] = EMPTY_EQUIP;
}

void MusicalSave_AddProp(MusicalSave *block, u32 p) {
  if (p >= MUSICAL_PROPS) return;
  // Prop 70 is bit 6 of byte 8. Adding a prop the player already owns marks it as new again.
  block->props[p / 8] |= (u8)(1u << (p & 7));
  block->newProps[p / 8] |= (u8)(1u << (p & 7));
}
BOOL MusicalSave_HasProp(const MusicalSave *block, u32 p) {
  return p < MUSICAL_PROPS && (block->props[p / 8] >> (p & 7) & 1) != 0;
}
BOOL MusicalSave_IsPropNew(const MusicalSave *block, u32 p) {
  return p < MUSICAL_PROPS && (block->newProps[p / 8] >> (p & 7) & 1) != 0;
}
void MusicalSave_ClearNewProps(MusicalSave *block) { std::memset(block->newProps, 0, sizeof block->newProps); }

u32 MusicalSave_CountProps(const MusicalSave *block) {
  u32 n = 0;
  for (u32 p = 0; p < MUSICAL_PROPS; p++) n += MusicalSave_HasProp(block, p) ? 1 : 0;
  return n;
}
BOOL MusicalSave_HasAllProps(const MusicalSave *block) { return MusicalSave_CountProps(block) == MUSICAL_PROPS; }
const u8 *MusicalSave_GetProps(const MusicalSave *block) { return block->props; }

// An index out of range gives the first gift, so the returned pointer stays inside the block.
u8 *MusicalSave_GetAudienceGift(MusicalSave *block, u32 i) { return block->gifts[i < MUSICAL_GIFTS ? i : 0]; }

// A full counter stays at 0xFFFF instead of wrapping to 0.
static void Inc(u16 *v) {
  if (*v != COUNTER_MAX) ++*v;
}
u32 MusicalSave_GetShowCount(const MusicalSave *block) { return block->shows; }
void MusicalSave_IncShowCount(MusicalSave *block) { Inc(&block->shows); }
u32 MusicalSave_GetWinCount(const MusicalSave *block) { return block->wins; }
void MusicalSave_IncWinCount(MusicalSave *block) { Inc(&block->wins); }
void MusicalSave_AddTotalPoints(MusicalSave *block, u32 points) {
  const u32 sum = block->totalPoints + points;
  // points is tested by itself because a huge value could wrap the 32-bit sum. From 65000, adding
  // 500 stores 65500, while adding 600 stores the maximum of 65535.
  block->totalPoints = (u16)(points > COUNTER_MAX || sum > COUNTER_MAX - 1 ? COUNTER_MAX : sum);
}
u32 MusicalSave_GetTotalPoints(const MusicalSave *block) { return block->totalPoints; }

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
  getAddressOfMusicalDataInfo(save)->hasDistProgram = has ? 1 : 0;
}
const u16 *MusicalSave_GetName(const MusicalSave *block) { return block->title; }
BOOL MusicalSave_GetDressingRoomVisited(const MusicalSave *block) { return block->dressingRoomVisited; }
void MusicalSave_SetDressingRoomVisited(MusicalSave *block, BOOL visited) { block->dressingRoomVisited = visited ? 1 : 0; }
u32 MusicalSave_GetDownloadedProps(const MusicalSave *block) { return block->downloadedProps; }
void MusicalSave_SetDownloadedProps(MusicalSave *block, u32 value) { block->downloadedProps = (u8)value; }

u32 MusicalDist_GetSaveSize(void) { return MUSICAL_DIST_SIZE; }
void MusicalDist_InitBlock(void *) {}

// ---------------------------------------------------------------- the program

static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// Whether a message file image of `size` bytes holds all its language
// blocks: the in-memory reader trusts the image's own numbers. One without
// a language is no message file (the reader would take the first
// language's offset from past its table).
BOOL MusicalSave_MessageFileFits(const u8 *image, u32 size) {
  // The size has to cover the header before the language count in it is read.
  if (size < MSG_HEADER) return false;
  const u32 languages = (u32)(image[0] | image[1] << 8);
  if (languages == 0 || (u64)MSG_HEADER + 4ull * languages > size) return false;
  for (u32 l = 0; l < languages; l++) {
    const u32 at = Get32(image + MSG_HEADER + 4 * l);
    // The first test must pass before the second reads the block's size at that offset. In an
    // image of 100 bytes, a block at 40 with size 64 would end at 104 and is refused.
    if ((u64)at + 4 > size || (u64)at + Get32(image + at) > size) return false;
  }
  return true;
}

// The title: string 0 of the program's member 1, at most 36 characters
// and the terminator.
void MusicalDist_ReadTitle(MusicalSave *block, u8 *program, u32 size, HeapID heap) {
  u16 *title = block->title;
  // Set before anything can fail: a program without a title member, or with a bad one, leaves an
  // empty title.
  title[0] = QJL_StrBufGetTerminator();
  QJL_ArcTool *arc = QJL_ArcSysCreateMemoryHandle(program, size, heap);
  // The member count is checked first, so the length is asked only of a member that exists. A
  // length of 0 skips the reading below.
  const u32 length = QJL_ArcToolGetDataMax(arc) > TITLE_MEMBER ? QJL_ArcToolGetDataLength(arc, TITLE_MEMBER) : 0;
  if (length) {
    u8 *member = (u8 *)QJL_ArcToolReadHeapNew(arc, TITLE_MEMBER, heap);
    if (MusicalSave_MessageFileFits(member, length)) {
      QJL_MsgData *msg = QJL_MsgDataCreateFromHandle(member, heap);
      QJL_MsgDataLoadRawStr(msg, 0, title, MUSICAL_TITLE_CHARS);
      // The message object reads from member in place, so it is freed before member is.
      QJL_MsgDataFree(msg);
    }
    QJL_HeapFree(member);
  }
  QJL_ArcToolFree(arc);
}

MusicalDistWork *MusicalDist_Load(GameData *gameData, HeapID heap) {
  auto *w = (MusicalDistWork *)QJL_HeapAlloc(heap, sizeof(MusicalDistWork), TRUE);
  w->gameData = gameData;
  w->heap = heap;
  w->buffer = (u8 *)QJL_HeapAlloc(heap, MUSICAL_DIST_BUFFER, TRUE);
  // The work object is returned even if the load fails, and loaded tells the caller which it was.
  w->loaded = SaveControl_LoadExtraBlock(GameData_GetSaveControl(gameData), SAVE_EXTRA_STAGE_SHOW, heap, w->buffer,
                                         MUSICAL_DIST_BUFFER) == SAVE_LOAD_OK;
  w->header = w->buffer;
  // header and program point into buffer, so only buffer is freed later.
  w->program = w->buffer + MUSICAL_DIST_HEADER;
  return w;
}

void *MusicalDist_GetData(MusicalDistWork *work) { return work->program; }

u32 MusicalDist_GetDataSize(const MusicalDistWork *work) {
  const u32 size = Get32(work->header);
  // The size comes from the loaded image, so it is capped at the room behind the header before
  // anyone reads that far.
  return size < PROGRAM_MAX ? size : PROGRAM_MAX;
}

MusicalDistWork *MusicalDist_StartWrite(GameData *gameData, const void *program, u32 size, HeapID heap) {
  MusicalDistWork *w = MusicalDist_Load(gameData, heap);
  // A program larger than the image can't be kept: nothing is written and
  // no program is marked as stored.
  if (size > PROGRAM_MAX) {
    // The first call of MusicalDist_WriteStep sees this, frees the work and returns 1, so the
    // caller's loop needs no separate case for a refused program.
    w->refused = 1;
    return w;
  }
  std::memset(w->header, 0, MUSICAL_DIST_HEADER);
  std::memcpy(w->header, &size, 4);
  // Bytes of a longer earlier program can remain behind the new one; the size written into the
  // header marks where the new one ends.
  std::memcpy(w->program, program, size);
  return w;
}

u32 MusicalDist_WriteStep(MusicalDistWork *work) {
  if (work->refused) {
    MusicalDist_Free(work);
    return 1;
  }
  if (work->step == 0) {
    SaveControl *save = GameData_GetSaveControl(work->gameData);
    MusicalSave *block = getAddressOfMusicalDataInfo(save);
    block->hasDistProgram = 1;
    MusicalDist_ReadTitle(block, work->program, MusicalDist_GetDataSize(work), work->heap);
    // The save is started once; with step at 1, later calls skip this branch and only advance it.
    GameData_StartSaveBlock(work->gameData, SAVE_EXTRA_STAGE_SHOW);
    work->step = 1;
    return 0;
  }
  // A failed write ends the storing too, or it would never finish.
  const u32 r = GameData_UpdateSaveBlock(work->gameData, SAVE_EXTRA_STAGE_SHOW);
  // Any other result means that the save is still running, and the 0 tells the caller to call
  // again.
  if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return 0;
  MusicalDist_Free(work);
  return 1;
}

void MusicalDist_Free(MusicalDistWork *work) {
  // The work object goes last, because gameData and buffer are both read from it.
  freeIntermediateSaveExtraBlksAfterLoad(GameData_GetSaveControl(work->gameData), SAVE_EXTRA_STAGE_SHOW);
  QJL_HeapFree(work->buffer);
  QJL_HeapFree(work);
}

} // namespace QZ_NS
