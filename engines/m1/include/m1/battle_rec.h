// Battle recordings: the stored format of the four recording slots (extra
// blocks 0-3) and the current recording the battle recorder fills. The
// body is kept scrambled in the slots under the seed of its own CRC.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct SaveControl;

enum : u32 {
  BATTLE_REC_SIZE = 6308,
  // The buffer is larger than a recording: 8192 bytes against 6308, so 1884 are spare. Use
  // BATTLE_REC_SIZE for the recording's own length.
  BATTLE_REC_BUFFER = 8192,
  BATTLE_REC_OWNER_SIZE = 128,
  BATTLE_REC_HEADER_SIZE = 68,
  BATTLE_REC_BODY_SIZE = 6108,
  BATTLE_REC_CREATURES = 12,
  BATTLE_REC_MAGIC = 0xE281,
  BATTLE_REC_VERSION = 100,
  BATTLE_REC_MODES = 41,
  BATTLE_REC_SLOTS = 4,
  BATTLE_REC_COUNT_MAX = 9999,
  // Load and validity results.
  BATTLE_REC_NONE = 0,
  // Only this value means success. The two failures after it are non-zero as well, so compare with
  // it rather than testing the result for truth.
  BATTLE_REC_OK = 1,
  BATTLE_REC_DAMAGED = 2,
  BATTLE_REC_READ_FAILED = 3,
};

struct BattleRecHeader {
  u16 species[BATTLE_REC_CREATURES];
  // Entry n belongs to species[n]. A female of form 3 is stored as 0x83, so mask with 0x7F before
  // using the form as a number.
  u8 forms[BATTLE_REC_CREATURES];  // bits 0-6 form, bit 7 female
  u16 count;
  u16 mode;
  u16 magic;
  u8 extra;
  u8 version;
  u8 reserved[12];
  // A real u64 would raise the struct's alignment to 8 and round its 68 bytes up to 72, breaking
  // the size check below. Copy the bytes out instead of casting the pointer.
  u8 id[8];  // u64, kept unaligned as the block holds it
  u16 crc;
  u8 reserved2[2];
};
static_assert(sizeof(BattleRecHeader) == BATTLE_REC_HEADER_SIZE, "a recording's header");

// The parts add up without padding: 128 + 68 + 6108 + 2 + 2 = 6308, which puts the body at byte
// 196 and its CRC at 6304.
struct BattleRecording {
  u8 owner[BATTLE_REC_OWNER_SIZE];
  BattleRecHeader header;
  u8 body[BATTLE_REC_BODY_SIZE];
  // Stored outside the body because it seeds the scrambling: it must be readable before the body
  // can be restored.
  u16 bodyCrc;
  u8 reserved[2];
};
static_assert(sizeof(BattleRecording) == BATTLE_REC_SIZE, "a battle recording");

extern u16 battle_rec_sModes[BATTLE_REC_MODES];

u32 getSizeOfVSPlayer(void);
void clearVSPlayerBlk(void *block);
BattleRecording *BattleRec_AllocVideo(HeapID heap);
void BattleRec_FreeVideo(BattleRecording *rec);
void BattleRec_Init(HeapID heap);
void freeVSPlayerBlkClearPtr(void);
void clearVSPlayer(void);
BattleRecording *getVSPlayerAllocation(void);
u8 *BattleRec_GetBody(void);
BattleRecHeader *BattleRec_GetHeader(void);
BattleRecHeader *BattleRec_GetVideoHeader(BattleRecording *rec);
BOOL BattleRec_HasVideo(void);
void decryptVSPlayer(void *body, u16 crc);
void BattleRec_EncryptBody(void);
void BattleRec_DecryptBody(void);
void BattleRec_GetModeCounts(u32 mode, u32 *clients, u32 *perClient);
void BattleRec_MakeHeader(BattleRecording *rec, u32 row, u32 count);
void BattleRec_UpdateBodyCRC(BattleRecording *rec);
// Both step counters belong to the caller and must keep their values from one call to the next
// while the save is in progress.
u32 BattleRec_FinishAndSaveSlot(GameData *gd, HeapID heap, u32 row, u32 count, u32 slot, u16 *step, u16 *saveStep);
u32 BattleRec_SaveSlot(GameData *gd, BattleRecording *rec, u32 slot, u16 *step, HeapID heap);
u32 BattleRec_LoadSlot(SaveControl *sc, BattleRecording *buffer, HeapID heap, u32 *result, u32 slot);
u32 BattleRec_LoadToCurrent(SaveControl *sc, HeapID heap, u32 *result, u32 slot);
BattleRecording *BattleRec_LoadVideo(SaveControl *sc, HeapID heap, u32 *result, u32 slot);
BOOL BattleRec_IsSlotValid(SaveControl *sc, HeapID heap, u32 *result, u32 slot);
// Body and CRC arrive through one pointer, in the same order as in BattleRecording, where the CRC
// directly follows the body.
void BattleRec_StoreDownloaded(const void *owner, const void *header, const void *bodyAndCrc, SaveControl *sc);
u64 BattleRec_GetHeaderValue(const BattleRecHeader *header, u32 kind, u32 index);
BOOL BattleRec_IsVersionSupported(u32 version);
BOOL BattleRec_IsValid(SaveControl *sc, const BattleRecording *rec);
BOOL BattleRec_IsMagicInvalid(SaveControl *sc, const BattleRecording *rec);
void BattleRec_LoadToolOverlay(void);
void BattleRec_UnloadToolOverlay(void);

}  // namespace QZ_NS
