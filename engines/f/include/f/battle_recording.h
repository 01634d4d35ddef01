// Battle recordings: the 7504-byte image of one battle (set-up, parties,
// trainer records and every battler's inputs) kept in extra areas 2-5 and
// exchanged whole with the online data service; one recording is current.
#pragma once
#include "base/qz_types.h"
#include "f/battle_regulation.h"
#include "f/player.h"
#include "f/trainer_data.h"
#include "f/voskel.h"

namespace QZ_NS {

// Lays out one recorded battle as a single fixed-size image and declares the calls that make,
// fill, load and check it. The image is a key, a profile, a header and a body in that order, and
// several calls pass the small header without the far larger body. A battle's setup crosses into
// and out of a recording as a FieldBattleDTO, while inputs are written and read one byte at a time
// by stream and position.
struct SaveData;

enum : u32 {
  BATTLE_RECORDING_SIZE = 7504,
  RECORDING_PROFILE_SIZE = 128,
  RECORDING_HEADER_SIZE = 100,
  RECORDING_BODY_SIZE = 7268,
  RECORDING_STREAM_SIZE = 1024,
  RECORDING_SLOTS_SHOWN = 12,
  RECORDING_MARKER = 0xE281,
  RECORDING_MAX_COUNT = 320,
  RECORDING_MODE_MAX = 32,
  RECORDING_HEAP_GUARD = 11,
  RECORDING_RESET_LOCK = 8,
};

// Load results.
enum : u32 { RECORDING_EMPTY = 0, RECORDING_VALID = 1, RECORDING_DAMAGED = 2, RECORDING_UNREADABLE = 3 };

struct RecordingParty {
  u16 capacity;
  u16 count;
  RecordedVoskel voskel[6];
};
// 676 is 4 bytes for the two counters plus 6 entries of 112, so a RecordedVoskel that grows stops
// the build here instead of shifting the fields behind the parties.
static_assert(sizeof(RecordingParty) == 676, "the recorded party");

struct BattleRecordingHeader {
  u16 species[RECORDING_SLOTS_SHOWN];
  u8 forms[RECORDING_SLOTS_SHOWN];
  u16 value;
  u8 mode;
  u8 byte39;
  BattleRegulation regulation;
  u16 marker;
  u8 zero74[14];
  u32 recordNumber[2];  // u64, split: the header sits at a 4-byte boundary
  u16 crc;
  u16 zero98;
};
// The regulation fills bytes 40 to 71 and recordNumber starts at 88. With a real u64 there, 8-byte
// alignment would round the size from 100 up to 104.
static_assert(sizeof(BattleRecordingHeader) == RECORDING_HEADER_SIZE, "the recording header");

struct BattleRecordingBody {
  u32 battleType;
  u32 resultMask;
  u32 trainerIds[BATTLERS_MAX];
  TrainerData trainer[BATTLERS_MAX];
  u32 setupWords[BATTLE_SETUP_WORDS];
  u32 battlerCounts[BATTLERS_MAX];
  u32 battleStatusMask;
  u32 safariBalls;
  u32 regulationFlag;
  u32 seed;
  u32 netIds[BATTLERS_MAX];
  u16 ownNetId;
  u16 setupByte;
  u32 totalTurns;
  u8 chatter[BATTLERS_MAX];
  // The rows lie back to back: row 0 ends at position 1023, and 1024 would already be the first
  // byte of row 1, so positions must stay below RECORDING_STREAM_SIZE.
  u8 streams[BATTLERS_MAX][RECORDING_STREAM_SIZE];
  RecordingParty parties[BATTLERS_MAX];
  TrainerInfo trainerInfo[BATTLERS_MAX];
  u16 options;
  u16 marker;
};
static_assert(sizeof(BattleRecordingBody) == RECORDING_BODY_SIZE, "the recording body");

struct BattleRecording {
  u32 key;
  u8 profile[RECORDING_PROFILE_SIZE];
  BattleRecordingHeader header;
  BattleRecordingBody body;
  u16 crc;
  u16 zero7502;
};
// 4 + 128 + 100 + 7268 + 2 + 2 = 7504, which puts the header at byte 132, the body at 232 and the
// last checksum at 7500. Recordings already stored rely on these offsets.
static_assert(sizeof(BattleRecording) == BATTLE_RECORDING_SIZE, "the recording image");

extern BattleRecording *gBattleRecording;

u32 BattleRecording_SaveSize(void);
void BattleRecording_Init(void *image);
void BattleRecording_New(SaveData *save, u32 heapId, u32 *loadResult);
void BattleRecording_Free(void);
BOOL BattleRecording_Exists(void);
BattleRecording *BattleRecording_Get(void);

void *sub_0202F27C(void);
void *sub_0202FDE8(void);
BattleRecordingHeader *sub_0202FE04(void);
BattleRecordingHeader *sub_0202FD88(u32 heapId);
void *sub_0202FDB8(u32 heapId);
BattleRecordingHeader *sub_0202FF2C(u32 heapId);
void sub_0202FF44(BattleRecordingHeader *header);

void sub_0202F868(u32 stream, u32 position, u8 value);
u8 sub_0202F884(u32 stream, u32 position);
void sub_0202F8AC(const FieldBattleDTO *setup);
void sub_0202FAA8(u32 battler, u32 count);
BOOL sub_0202FAC0(void);

s32 sub_0202F41C(SaveData *save, u32 mode, u32 value, u32 slot, u16 *state, u16 *result);
s32 sub_0202F3AC(SaveData *save, BattleRecording *recording, u32 slot, u16 *state);
BOOL sub_0202F298(SaveData *save, u32 heapId, u32 *result, FieldBattleDTO *setup, u32 slot);
BOOL sub_0202F330(SaveData *save, u32 heapId, u32 *result, u32 slot);
// A downloaded recording: FALSE (one line, the current recording untouched)
// when it doesn't pass the checks a stored one passes.
BOOL sub_0202FE20(const void *profile, const BattleRecordingHeader *header, const void *body, FieldBattleDTO *setup,
                  SaveData *save);
void sub_0202FAFC(FieldBattleDTO *setup, SaveData *save);
u64 sub_0202FE98(const BattleRecordingHeader *header, u32 item, u32 slot);
void sub_0202F4C0(u32 mode, u32 *parties, u32 *creaturesPerParty);

} // namespace QZ_NS
