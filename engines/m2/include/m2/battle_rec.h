// The battle recording: one current buffer in memory, saved into the four
// recording slots (extra images 0-3) with a summarising header and a
// scrambled body, each guarded by its own checksum.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"

namespace QZ_NS {

struct SaveControl;
struct GameData;

enum : u32 {
  BATTLE_REC_SIZE = 6308,
  BATTLE_REC_BUFFER = 6656,
  BATTLE_REC_PROFILE = 128,
  BATTLE_REC_HEADER_AT = 128,
  BATTLE_REC_HEADER_SIZE = 68,
  BATTLE_REC_BODY_AT = 196,
  BATTLE_REC_BODY_SIZE = 6108,
  BATTLE_REC_BODY_STORED = 6112,  // the body, its checksum and two bytes
  BATTLE_REC_MARKER = 0xE281,
  BATTLE_REC_VERSION = 100,
  BATTLE_REC_MODES = 41,
  BATTLE_REC_CREATURES = 12,
  BATTLE_REC_TOOL_OVERLAY = 273,
};

// Load results.
enum : u32 {
  BATTLE_REC_LOAD_NONE = 0,
  BATTLE_REC_LOAD_OK = 1,
  BATTLE_REC_LOAD_BAD_CRC = 2,
  BATTLE_REC_LOAD_BROKEN = 3,
};

struct __attribute__((packed)) BattleRecHeader {
  u16 species[BATTLE_REC_CREATURES];
  u8 creatureBits[BATTLE_REC_CREATURES];
  u16 value;
  u16 mode;
  u16 marker;
  u8 byte42;
  u8 version;
  u8 reserved[12];
  u64 id;
  u16 crc;
  u8 unused[2];
};
static_assert(sizeof(BattleRecHeader) == BATTLE_REC_HEADER_SIZE, "the recording header");

extern u8 *gBattleRecVideo;

u32 getSizeOfVSPlayer(void);
void clearVSPlayerBlk(void *buffer);
void clearVSPlayer(void);
void BattleRec_Init(HeapID heap);
void freeVSPlayerBlkClearPtr(void);
void BattleRec_FreeVideo(void *buffer);
BOOL BattleRec_HasVideo(void);
void BattleRec_DecryptBody(void);
void BattleRec_EncryptBody(void);
// Writes the body's checksum behind its 6108 bytes.
void BattleRec_UpdateBodyCRC(void *body);
// The recording scrambler, the same both ways.
void decryptVSPlayer(void *data, u32 length, u32 seed);
void BattleRec_LoadToCurrent(SaveControl *save, HeapID heap, u32 *result, u32 slot);
void *BattleRec_LoadVideo(SaveControl *save, HeapID heap, u32 *result, u32 slot);
BOOL BattleRec_IsSlotValid(SaveControl *save, HeapID heap, u32 *result, u32 slot);
u32 BattleRec_FinishAndSaveSlot(GameData *gd, HeapID heap, u32 modeIndex, u32 value, u32 slot, u16 *state,
                                u16 *substate);
u32 BattleRec_SaveSlot(GameData *gd, void *buffer, u32 slot, u16 *substate, HeapID heap);
void *BattleRec_GetBody(void);
BattleRecHeader *BattleRec_GetHeader(void);
void *getVSPlayerAllocation(void);
BattleRecHeader *BattleRec_GetVideoHeader(void *buffer);
void BattleRec_StoreDownloaded(const void *profile, const void *header, const void *body);
void BattleRec_GetModeCounts(u32 mode, u32 *clients, u32 *creatures);
u64 BattleRec_GetHeaderValue(const BattleRecHeader *header, u32 type, u32 index);
BOOL BattleRec_IsVersionSupported(u32 version);
void BattleRec_LoadToolOverlay(void);
void BattleRec_UnloadToolOverlay(void);

} // namespace QZ_NS
