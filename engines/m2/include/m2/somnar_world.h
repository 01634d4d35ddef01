// The companion services' records: the online companion world's exchange
// block, the radar's block and the radar application's transfer record in
// the card's backup memory outside the save image.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Lays out three stored records of the companion services and the calls that work on them. The
// world block and the radar block are save blocks 35 and 72, reached through a SaveControl. The
// radar record lies at 0x7F000 in backup memory, so it has read, write, erase and validation calls
// of its own, and its words are stored and loaded with a key. The asserts pin the sizes and some
// offsets, because these structures are the stored format itself.
struct SaveControl;

enum : u32 {
  SAVE_BLOCK_SOMNAR_WORLD = 35,
  SAVE_BLOCK_SOMNAR_RADAR = 72,
  SOMNAR_ITEMS = 20,
  SOMNAR_RESULTS = 5,
  SOMNAR_RESULT_SIZE = 26,
  SOMNAR_RESULT_NONE = 127,
  SOMNAR_RADAR_OFFSET = 0x7F000,
  SOMNAR_RADAR_SIGNATURE = 0x43524746,
  SOMNAR_RADAR_WORDS = 32,
  SOMNAR_RADAR_VOSKEL = 8,
};

struct SomnarWorldSave {
  u32 syncDate;
  u32 lastResultId;
  PartyVsk ruv;
  u16 items[SOMNAR_ITEMS];
  // Runs parallel to items: entry i is the count of items[i], so the two have to be changed
  // together. A byte holds at most 255, though SomnarWorldSave_SetItem takes the count as u32.
  u8 counts[SOMNAR_ITEMS];
  u8 results[SOMNAR_RESULTS][SOMNAR_RESULT_SIZE];
  u8 reserved;
  u8 asleep;
  u8 mode;
  u8 idShown;
  // Index and flag share this byte, so writing one has to keep the other: index 3 with the flag
  // set is 0x83. SOMNAR_RESULT_NONE fills all seven index bits, well clear of the real slots 0-4.
  u8 resultIndex;  // bits 0-6 the index, bit 7 a flag
  u8 unread[3];
  u8 reserved2[2];
};
// Eight bytes of ids, a 220-byte creature and 60 bytes of items and counts bring results to 288;
// its 130 bytes and four single bytes bring resultIndex to 422. If PartyVsk changed size, the
// build would stop here instead of shifting saved data.
static_assert(sizeof(SomnarWorldSave) == 428 && offsetof(SomnarWorldSave, results) == 288 &&
              offsetof(SomnarWorldSave, resultIndex) == 422, "the companion world block");

struct SomnarRadarSave {
  u32 key;
  u32 received;
  u8 state;
  u8 reserved[231];
};
static_assert(sizeof(SomnarRadarSave) == 240, "the radar block");

struct SomnarRadarRecord {
  u32 state;
  u32 key;
  u32 signature;
  u32 received;
  u16 headerCrc;
  u16 pad;
  u32 words[SOMNAR_RADAR_WORDS];
  u16 dataCrc;
  u16 pad2;
};
// Four u32 fields, a checksum with its padding and 32 words of 4 bytes come to 148, where dataCrc
// has to stay for records already on the card.
static_assert(sizeof(SomnarRadarRecord) == 152 && offsetof(SomnarRadarRecord, dataCrc) == 148, "the radar record");

// A special creature the radar can send, from the edition's data.
struct SomnarRadarVoskel {
  u32 word;
  u32 bit;
  u16 species;
  u8 form;
  u8 third;
};
static_assert(sizeof(SomnarRadarVoskel) == 12, "a radar special creature");

u32 SomnarWorldSave_GetSize(void);
void SomnarWorldSave_Init(void *block);
SomnarWorldSave *getSomnarWorldStuffAddress(SaveControl *save);
void SomnarWorldSave_SetSyncDate(SomnarWorldSave *block, u32 date);
u32 SomnarWorldSave_GetSyncDate(const SomnarWorldSave *block);
PartyVsk *SomnarWorldSave_GetRuv(SomnarWorldSave *block);
void SomnarWorldSave_SetRuv(SomnarWorldSave *block, const PartyVsk *creature);
void SomnarWorldSave_SetVoskelAsleep(SomnarWorldSave *block, u32 asleep);
u32 SomnarWorldSave_IsVoskelAsleep(const SomnarWorldSave *block);
void SomnarWorldSave_SetMode(SomnarWorldSave *block, u32 mode);
u32 SomnarWorldSave_GetMode(const SomnarWorldSave *block);
void SomnarWorldSave_SetIDShown(SomnarWorldSave *block, u32 shown);
u32 SomnarWorldSave_GetIDShown(const SomnarWorldSave *block);
u32 SomnarWorldSave_GetItem(const SomnarWorldSave *block, u32 i);
u32 SomnarWorldSave_GetItemCount(const SomnarWorldSave *block, u32 i);
void SomnarWorldSave_SetItem(SomnarWorldSave *block, u32 i, u32 id, u32 count);
void SomnarWorldSave_ClearItem(SomnarWorldSave *block, u32 i);
u32 SomnarWorldSave_CountItems(const SomnarWorldSave *block);
void *SomnarWorldSave_GetResult(SomnarWorldSave *block, u32 i);
void SomnarWorldSave_SetResult(SomnarWorldSave *block, u32 i, const void *source);
u32 SomnarWorldSave_GetLastResultID(const SomnarWorldSave *block);
void SomnarWorldSave_SetLastResultID(SomnarWorldSave *block, u32 id);
u32 SomnarWorldSave_GetResultIndex(const SomnarWorldSave *block);
void SomnarWorldSave_SetResultIndex(SomnarWorldSave *block, u32 index);
BOOL SomnarWorldSave_GetFlag(const SomnarWorldSave *block);
void SomnarWorldSave_SetFlag(SomnarWorldSave *block, BOOL on);
BOOL SomnarWorldSave_TestSpeciesFlag(const u8 *bits, u32 species);

u32 getSomnarRadarSaveSize(void);
void initSomnarRadarSave(void *block);
SomnarRadarSave *GetSomnarRadarSaveBlock(SaveControl *save);
u32 GetSomnarRadarFlag(const SomnarRadarSave *block, u32 n);
void SetSomnarRadarFlag(SomnarRadarSave *block, u32 n, u32 value);
void ReadSomnarRadarSaveData(void);
void SomnarRadar_WriteSaveData(void);
BOOL SomnarRadar_EraseSaveData(HeapID heap);
SomnarRadarRecord *SomnarRadar_GetSaveData(void);
void *SomnarRadar_AllocBuffer(HeapID heap);
void SomnarRadar_FreeBuffer(void *buffer);
u32 SomnarRadar_LoadAndCheckSaveData(HeapID heap);
u32 ValidateSomnarRadarSave(const SomnarRadarRecord *record);
void RavelleSaveData_Store(SomnarRadarRecord *record, u32 key, u32 bits);
// The output array comes without a length. The record holds 32 words, so room for
// SOMNAR_RADAR_WORDS entries covers it.
u32 RavelleSaveData_Load(const SomnarRadarRecord *record, u32 key, u32 *words);
void SomnarRadar_MarkRead(SaveControl *save);
BOOL SomnarRadar_IsVoskelWord(u32 word);
u32 SomnarRadar_GetVoskelBit(u32 word);
// The answer comes back through the three pointers, so the returned BOOL has to be tested before
// they are read.
BOOL SomnarRadar_GetVoskelByWord(u32 word, u32 *species, u32 *form, u32 *third);

} // namespace QZ_NS
