// Battle recordings: one recording in memory at a time, finished into a
// header and a scrambled body under their CRCs and kept in extra chunks
// 2-5, or received from the online service; checked before any field is
// used.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct BattleSetup;

enum : u32 {
  RECORDING_SIZE = 7504,
  RECORDING_PROFILE_SIZE = 128,
  RECORDING_HEADER_SIZE = 100,
  RECORDING_BODY_SIZE = 7268,
  RECORDING_CLIENTS = 4,
  RECORDING_INPUT_SIZE = 1024,
  RECORDING_PARTY_SIZE = 676,
  RECORDING_COMPACT_SIZE = 112,
  RECORDING_SLOTS = 4,
  RECORDING_MAGIC = 0xE281,
};

// Load results: no recording, a valid one, an invalid one, a failed read.
enum : u32 { RECORDING_NONE = 0, RECORDING_VALID = 1, RECORDING_INVALID = 2, RECORDING_READ_FAILED = 3 };

struct RecordedBattleHeader {
  u16 species[12];
  u8 forms[12];
  u16 number;
  u8 mode;
  u8 downloaded;
  u8 ruleset[32];
  u16 magic;
  u8 zero[14];
  u8 dataNo[8];
  u16 crc;
  u16 pad;
};
static_assert(sizeof(RecordedBattleHeader) == RECORDING_HEADER_SIZE);

struct RecordedBattle {
  u32 key;
  u8 profile[RECORDING_PROFILE_SIZE];
  RecordedBattleHeader header;
  u8 body[RECORDING_BODY_SIZE];
  u16 bodyCrc;
  u16 zero;
};
static_assert(sizeof(RecordedBattle) == RECORDING_SIZE);

// The recording buffer.
void sub_0202FBF0(SaveData *save, u32 heapId, u32 *status);
void sub_0202FC24(void);
BOOL sub_0202FC48(void);
RecordedBattle *sub_0202FC5C(void);
u8 *sub_0202FC74(void);
u8 *sub_020307DC(void);
RecordedBattleHeader *sub_020307F8(void);
RecordedBattleHeader *sub_0203077C(u32 heapId);
u8 *sub_020307AC(u32 heapId);
RecordedBattleHeader *sub_02030920(u32 heapId);
void sub_02030938(RecordedBattleHeader *header);

// Recording and playback data.
void sub_020302A4(const BattleSetup *setup);
void sub_02030260(u32 client, u32 position, u8 value);
u8 sub_0203027C(u32 client, u32 position);
void sub_0203049C(u32 client, u32 value);
BOOL sub_020304B4(void);
void sub_020304F0(BattleSetup *setup, SaveData *save);
u64 sub_0203088C(const RecordedBattleHeader *header, u32 field, u32 index);

// Slots and checks.
u32 sub_0202FE14(SaveData *save, u32 mode, u32 number, u32 slot, u16 *step, u16 *subStep);
u32 sub_0202FDA4(SaveData *save, RecordedBattle *record, u32 slot, u16 *subStep);
BOOL sub_0202FC90(SaveData *save, u32 heapId, u32 *status, BattleSetup *setup, u32 slot);
BOOL sub_0202FD28(SaveData *save, u32 heapId, u32 *status, u32 slot);
u32 sub_02030814(const u8 *profile, const RecordedBattleHeader *header, const u8 *body, BattleSetup *setup,
                 SaveData *save);
BOOL sub_02030154(SaveData *save, const RecordedBattle *record);
BOOL sub_0203018C(SaveData *save, const RecordedBattle *record);
void sub_02030250(void *data, u32 length, u32 seed);
void sub_02030258(void *data, u32 length, u32 seed);
void sub_0202FF08(SaveData *save, RecordedBattleHeader *header, const u8 *body, u32 mode, u32 number);
void sub_0202FEB8(u32 mode, u32 *parties, u32 *perParty);

} // namespace QZ_NS
