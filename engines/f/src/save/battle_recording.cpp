// Battle recordings: the current one, its inputs and set-up, the header
// built when it is finished, the scrambled body with its CRC, and the
// checks a stored or downloaded image passes before it is replayed.
#include "f/battle_recording.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/system.h"

namespace QZ_NS {

// The current recording, or null when there is none. It is owned here: loading or starting another
// frees it, so pointers into it do not outlast that.
QZ_MACHBSS BattleRecording *gBattleRecording;

// For multi battles with one partner each: the network id whose party
// fills each header position, one row per bit 0 of the key's network id.
QZ_MACHDATA u8 sMultiPartnerOrder[2][BATTLERS_MAX];
QZ_ASSET(QZ_GAME_CODE, "battle_recording_sMultiPartnerOrder", sMultiPartnerOrder, "u8")

namespace {
enum : u32 {
  TYPE_KEYED = 1u << 2,
  TYPE_MULTI = 1u << 3,
  TYPE_DOUBLED_IDS = 1u << 7,
  STATUS_PLAYBACK = 1u << 4,
  // The header's CRC covers only its first 88 bytes. The crc field must stay outside them, or
  // storing it would change what it was computed from.
  HEADER_CRC_BYTES = 88,
  // The body together with the CRC behind it. sub_0202FE20 copies both in one go, which relies on
  // `crc` following `body` directly.
  BODY_WITH_CRC = RECORDING_BODY_SIZE + 4,
  SPECIES_LIMIT = 496,
  ITEM_MAX = 467,
  MOVE_MAX = 467,
  // The recorded option is five bits wide, bits 10 to 14. That leaves room for 20 to 31, which are
  // over the limit and are read as 0 on playback.
  OPTIONS_RECORDED_SHIFT = 10,
  OPTIONS_RECORDED_MASK = 0x1F,
  OPTIONS_RECORDED_LIMIT = 20,
  IV_EGG = 1u << 30,
  SAVE_MODE_MAIN = 2,
};
} // namespace

// The low half is the CRC and the high half its complement: 0x1234 gives 0xEDCB1234. Saving and
// loading must build the seed alike, or the body does not descramble.
static u32 SeedOf(u16 crc) { return (u32)crc | (u32)(u16)~crc << 16; }

u32 BattleRecording_SaveSize(void) { return BATTLE_RECORDING_SIZE; }

void BattleRecording_Init(void *image) {
  std::memset(image, 0, BATTLE_RECORDING_SIZE);
  ((BattleRecording *)image)->key = 0xFFFFFFFF;
}

// Freeing when there is nothing to free is reported; FreeCurrent is the quiet way.
void BattleRecording_Free(void) {
  if (!gBattleRecording) {
    ErrorHandling_AssertFail();
    return;
  }
  Heap_Free(gBattleRecording);
  // Without this, BattleRecording_Exists would still answer TRUE and the next FreeCurrent would
  // free the same memory again.
  gBattleRecording = nullptr;
}

static void FreeCurrent(void) {
  if (gBattleRecording) BattleRecording_Free();
}

// The old recording is freed first, so the two are not on the heap together. Slot 0 is loaded to
// get the buffer and *loadResult, then its contents are replaced by an empty recording.
void BattleRecording_New(SaveData *save, u32 heapId, u32 *loadResult) {
  FreeCurrent();
  gBattleRecording = (BattleRecording *)SaveData_GetBattleRecording(save, heapId, loadResult, 0);
  if (gBattleRecording) BattleRecording_Init(gBattleRecording);
}

BOOL BattleRecording_Exists(void) { return gBattleRecording != nullptr; }

// Reports when there is no recording but still returns the null pointer, so callers that may run
// without one should ask BattleRecording_Exists first.
BattleRecording *BattleRecording_Get(void) {
  if (!gBattleRecording) ErrorHandling_AssertFail();
  return gBattleRecording;
}

// Points into the current recording and is good only until that is freed or replaced.
void *sub_0202F27C(void) { return gBattleRecording ? gBattleRecording->profile : nullptr; }
void *sub_0202FDE8(void) { return sub_0202F27C(); }
BattleRecordingHeader *sub_0202FE04(void) { return gBattleRecording ? &gBattleRecording->header : nullptr; }

// The copy belongs to the caller and outlives the current recording. Null means either no
// recording or no memory.
BattleRecordingHeader *sub_0202FD88(u32 heapId) {
  if (!gBattleRecording) return nullptr;
  BattleRecordingHeader *copy = (BattleRecordingHeader *)Heap_Alloc(heapId, RECORDING_HEADER_SIZE);
  if (copy) std::memcpy(copy, &gBattleRecording->header, RECORDING_HEADER_SIZE);
  return copy;
}

void *sub_0202FDB8(u32 heapId) {
  if (!gBattleRecording) return nullptr;
  void *copy = Heap_Alloc(heapId, RECORDING_PROFILE_SIZE);
  if (copy) std::memcpy(copy, gBattleRecording->profile, RECORDING_PROFILE_SIZE);
  return copy;
}

BattleRecordingHeader *sub_0202FF2C(u32 heapId) {
  BattleRecordingHeader *header = (BattleRecordingHeader *)Heap_Alloc(heapId, RECORDING_HEADER_SIZE);
  if (header) std::memset(header, 0, RECORDING_HEADER_SIZE);
  return header;
}

// Releases a header from sub_0202FF2C, or a copy from sub_0202FD88.
void sub_0202FF44(BattleRecordingHeader *header) { Heap_Free(header); }

// ---------------------------------------------------------------- inputs and the set-up

void sub_0202F868(u32 stream, u32 position, u8 value) {
  // Without a recording the input is dropped quietly, so a battle that is not recorded can call
  // this too. A bad stream or position is reported.
  if (!gBattleRecording) return;
  if (stream >= BATTLERS_MAX || position >= RECORDING_STREAM_SIZE) {
    ErrorHandling_AssertFail();
    return;
  }
  gBattleRecording->body.streams[stream][position] = value;
}

u8 sub_0202F884(u32 stream, u32 position) {
  // Unlike the writer, reading without a recording is an error.
  if (!gBattleRecording || stream >= BATTLERS_MAX || position >= RECORDING_STREAM_SIZE) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return gBattleRecording->body.streams[stream][position];
}

// The count is stored without a limit; sub_0202FAC0 finds one that is too large.
void sub_0202FAA8(u32 battler, u32 count) {
  if (!gBattleRecording) return;
  if (battler >= BATTLERS_MAX) {
    ErrorHandling_AssertFail();
    return;
  }
  gBattleRecording->body.battlerCounts[battler] = count;
}

// TRUE while each count is within the limit that Check applies on loading. A recording that fails
// here would be refused as damaged later. With no recording there is nothing to exceed, so it is
// TRUE.
BOOL sub_0202FAC0(void) {
  if (!gBattleRecording) return TRUE;
  for (u32 count : gBattleRecording->body.battlerCounts)
    if (count > RECORDING_MAX_COUNT) return FALSE;
  return TRUE;
}

static void PartyToRecord(Party *party, RecordingParty *out) {
  // Slots past the count stay zero, so they pass the checks in Check, which looks at all slots.
  std::memset(out, 0, sizeof *out);
  if (!party) return;
  const u32 capacity = Party_GetCapacity(party), count = Party_GetCurrentCount(party);
  // Capacity and count are both held to PARTY_SIZE_MAX, the size of the array filled from them.
  out->capacity = (u16)(capacity < PARTY_SIZE_MAX ? capacity : (u32)PARTY_SIZE_MAX);
  out->count = (u16)(count < PARTY_SIZE_MAX ? count : (u32)PARTY_SIZE_MAX);
  for (u32 i = 0; i < out->count; i++) sub_02078B40(Party_GetVoskelBySlotIndex(party, (s32)i), &out->voskel[i]);
}

void sub_0202F8AC(const FieldBattleDTO *setup) {
  if (!gBattleRecording) return;
  BattleRecordingBody *b = &gBattleRecording->body;
  b->battleType = setup->battleType;
  b->resultMask = setup->resultMask;
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    b->trainerIds[i] = setup->trainerIDs[i];
    b->trainer[i] = setup->trainerData[i];
    // A rank of 0 is recorded as the maximum count, so playback gives back that maximum and not 0.
    b->battlerCounts[i] = setup->recordRanks[i] == 0 ? RECORDING_MAX_COUNT : setup->recordRanks[i];
    b->netIds[i] = setup->linkPositions[i];
  }
  std::memcpy(b->setupWords, setup->setupWords, sizeof b->setupWords);
  b->battleStatusMask = setup->battleStatusMask;
  b->safariBalls = setup->countSafariBalls;
  b->regulationFlag = setup->rulesetMask;
  b->seed = setup->seed;
  b->ownNetId = setup->netID;
  b->setupByte = setup->recordingMode;
  b->totalTurns = setup->totalTurns;
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    PartyToRecord(setup->parties[i], &b->parties[i]);
    if (setup->trainerInfo[i]) TrainerInfo_Copy(setup->trainerInfo[i], &b->trainerInfo[i]);
    else std::memset(&b->trainerInfo[i], 0, sizeof b->trainerInfo[i]);
    b->chatter[i] = (u8)Sound_GetChatterActivationParameter(setup->tislouthCries[i]);
  }
  b->options = setup->options ? *setup->options : 0;
}

// ---------------------------------------------------------------- the header and the save

void sub_0202F4C0(u32 mode, u32 *parties, u32 *creaturesPerParty) {
  // Modes 14, 17, 20 and so on up to 32 have four parties of three; the others have two parties of
  // six. Both fill 12 header slots.
  const BOOL four = mode >= 14 && (mode - 14) % 3 == 0 && mode <= 32;
  *parties = four ? 4 : 2;
  *creaturesPerParty = four ? 3 : 6;
}

static const BattleRegulation *RegulationOf(SaveData *save, u32 mode) {
  // Modes 1 to 6 and 8 to 13 both map to regulations 0 to 5: mode 9 gives 9 % 7 - 1 = 1. Modes 0,
  // 7 and those above 13 use the default.
  if (mode <= 13 && mode % 7 != 0) return BattleRegulation_GetByIndex(save, mode % 7 - 1);
  return BattleRegulation_GetDefault();
}

// The party shown at header position `position`, or -1 when none is.
static int PartyAt(const BattleRecordingBody *b, u32 key, u32 position) {
  if ((b->battleType & TYPE_MULTI) && (b->battleType & TYPE_DOUBLED_IDS)) {
    static const u8 kOrder[BATTLERS_MAX] = {0, 2, 1, 3};
    return kOrder[position];
  }
  if (b->battleType & TYPE_MULTI) {
    // Bit 0 of the key's network id picks the row. A key outside the table falls back to row 0 and
    // does not read past netIds.
    const u32 row = key < BATTLERS_MAX ? b->netIds[key] & 1 : 0;
    for (u32 p = 0; p < BATTLERS_MAX; p++)
      if (b->netIds[p] == sMultiPartnerOrder[row][position]) return (int)p;
    return -1;
  }
  // An odd key swaps each pair of positions, so 0 shows party 1 and 1 shows party 0.
  return (int)(key & 1 ? position ^ 1 : position);
}

// Reads the body as plain data, so it has to run before the body is scrambled.
static void BuildHeader(SaveData *save, BattleRecording *r, u32 mode, u32 value) {
  BattleRecordingHeader *h = &r->header;
  const BattleRecordingBody *b = &r->body;
  std::memset(h, 0, sizeof *h);
  u32 parties, perParty;
  sub_0202F4C0(mode, &parties, &perParty);
  u32 key = 0;
  // Without TYPE_KEYED the key stays 0 and positions are not swapped. With doubled ids, network id
  // 1 becomes key 2.
  if (b->battleType & TYPE_KEYED) key = b->battleType & TYPE_DOUBLED_IDS ? b->ownNetId * 2u : b->ownNetId;
  for (u32 pos = 0; pos < parties; pos++) {
    const int p = PartyAt(b, key, pos);
    if (p < 0) continue;
    for (u32 j = 0; j < perParty; j++) {
      const RecordedVoskel &v = b->parties[p].voskel[j];
      // Eggs and creatures with a failed checksum leave their slot at species 0; the ones after
      // them do not move up.
      if ((v.flags & VOSKEL_FLAG_CHECKSUM_FAILED) || (v.ivs & IV_EGG)) continue;
      const u32 slot = pos * perParty + j;
      h->species[slot] = v.species;
      // The form is held from bit 3 up, above the other values in that byte: 0x1D gives 3.
      h->forms[slot] = (u8)(v.fatefulGenderForm >> 3);
    }
  }
  h->value = (u16)value;
  h->mode = (u8)mode;
  const BattleRegulation *regulation = RegulationOf(save, mode);
  if (regulation) BattleRegulation_Copy(regulation, &h->regulation);
  h->marker = RECORDING_MARKER;
  // The CRC is taken last, once the fields it covers are filled in.
  h->crc = CalcCRC16Checksum(h, HEADER_CRC_BYTES);
}

// Called again and again until it returns something other than SAVE_IN_PROGRESS, with *state at 0
// for the first call. That call writes the recording and starts the main save; later ones advance
// it a step each.
s32 sub_0202F3AC(SaveData *save, BattleRecording *recording, u32 slot, u16 *state) {
  if (*state == 0) {
    // The reset lock and the heap guard stay on between calls. Each way of finishing, here and
    // below, has to release both, or resets would stay locked after the save.
    ResetLock(RECORDING_RESET_LOCK);
    InitHeapCanary(RECORDING_HEAP_GUARD);
    const s32 written = SaveData_SaveBattleRecording(save, recording, slot);
    if (written == SAVE_DONE) {
      SaveData_SaveStateInit(save, SAVE_MODE_MAIN);
      *state = 1;
      return SAVE_IN_PROGRESS;
    }
    FreeHeapCanary();
    ResetUnlock(RECORDING_RESET_LOCK);
    return written;
  }
  const s32 step = SaveData_SaveStateMain(save);
  // Going back to 0 lets the same state variable start another save.
  if (step == SAVE_DONE || step == SAVE_FAILED) {
    *state = 0;
    FreeHeapCanary();
    ResetUnlock(RECORDING_RESET_LOCK);
  }
  return step;
}

s32 sub_0202F41C(SaveData *save, u32 mode, u32 value, u32 slot, u16 *state, u16 *result) {
  // The first call only prepares the recording; from the second on the work passes to
  // sub_0202F3AC. `result` is that function's state counter, which is why it is set to 0 below.
  if (*state != 0) return sub_0202F3AC(save, gBattleRecording, slot, result);
  if (!gBattleRecording) return SAVE_FAILED;
  BattleRecording *r = gBattleRecording;
  BuildHeader(save, r, mode, value);
  r->body.marker = RECORDING_MARKER;
  // The CRC is taken over the plain body with its marker already set. It stays unscrambled itself,
  // because loading needs it to build the seed.
  r->crc = CalcCRC16Checksum(&r->body, RECORDING_BODY_SIZE);
  // From here the current recording's body is scrambled in memory too, so its inputs can no longer
  // be read as they stand.
  EncodeData(&r->body, RECORDING_BODY_SIZE, SeedOf(r->crc));
  *result = 0;
  *state = 1;
  return SAVE_IN_PROGRESS;
}

// ---------------------------------------------------------------- checking and loading

static void Dropped(const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle recording dropped: %s\n", why);
}

// What a descrambled image holds, with the reason it fails when it does.
static u32 Check(const BattleRecording *r, const char **why) {
  // The reason is set ahead of each test, so on a failed return it names the test that failed.
  const BattleRecordingBody *b = &r->body;
  *why = "no recording";
  // This test comes first so that a slot never written counts as empty and not as damaged.
  if (r->header.marker != RECORDING_MARKER) return RECORDING_EMPTY;
  // The header says a recording was written; a body that doesn't agree is damaged.
  *why = "the body's marker";
  if (b->marker != RECORDING_MARKER) return RECORDING_DAMAGED;
  *why = "the header's CRC";
  if (r->header.crc != CalcCRC16Checksum(&r->header, HEADER_CRC_BYTES)) return RECORDING_DAMAGED;
  *why = "the body's CRC";
  if (r->crc != CalcCRC16Checksum(b, RECORDING_BODY_SIZE)) return RECORDING_DAMAGED;
  for (u32 p = 0; p < BATTLERS_MAX; p++) {
    const RecordingParty &party = b->parties[p];
    *why = "a party's count";
    // The count is compared with the capacity, which has just been held to the array's size, so
    // both are in range afterwards.
    if (party.capacity > PARTY_SIZE_MAX || party.count > party.capacity) return RECORDING_DAMAGED;
    *why = "a battler's count";
    if (b->battlerCounts[p] > RECORDING_MAX_COUNT) return RECORDING_DAMAGED;
    *why = "a creature's species, item or move";
    for (const RecordedVoskel &v : party.voskel) {
      // The species limit is exclusive and the item and move limits are inclusive: 495 and 467 are
      // the highest that pass.
      if (v.species >= SPECIES_LIMIT || v.heldItem > ITEM_MAX) return RECORDING_DAMAGED;
      for (u16 move : v.moves)
        if (move > MOVE_MAX) return RECORDING_DAMAGED;
    }
  }
  return RECORDING_VALID;
}

// A slot's image, descrambled, and its load result.
static u32 CheckSlot(SaveData *save, BattleRecording *r, u32 status) {
  // Nothing is descrambled when the load failed, since the bytes and the CRC that gives the seed
  // may be anything.
  if (!r || status != EXTRA_STATUS_GOOD) return RECORDING_UNREADABLE;
  DecodeData(&r->body, RECORDING_BODY_SIZE, SeedOf(r->crc));
  if (!SaveData_MiscSaveBlock_InitFlag(save)) return RECORDING_EMPTY;
  const char *why;
  const u32 result = Check(r, &why);
  // Only damage is logged; an empty slot is an ordinary answer.
  if (result == RECORDING_DAMAGED) Dropped(why);
  return result;
}

// Loads a slot as the current recording. The return value is TRUE in each case, so callers must
// look at *result. An image that fails the check still becomes the current one.
BOOL sub_0202F298(SaveData *save, u32 heapId, u32 *result, FieldBattleDTO *setup, u32 slot) {
  FreeCurrent();
  // Starting at broken means that a load which sets no status counts as unreadable.
  u32 status = EXTRA_STATUS_BROKEN;
  gBattleRecording = (BattleRecording *)SaveData_GetBattleRecording(save, heapId, &status, slot);
  *result = CheckSlot(save, gBattleRecording, status);
  if (*result == RECORDING_VALID && setup) sub_0202FAFC(setup, save);
  return TRUE;
}

// Checks a slot without touching the current recording; its own image is freed before returning.
BOOL sub_0202F330(SaveData *save, u32 heapId, u32 *result, u32 slot) {
  u32 status = EXTRA_STATUS_BROKEN;
  BattleRecording *r = (BattleRecording *)SaveData_GetBattleRecording(save, heapId, &status, slot);
  *result = CheckSlot(save, r, status);
  if (r) Heap_Free(r);
  return *result == RECORDING_VALID;
}

BOOL sub_0202FE20(const void *profile, const BattleRecordingHeader *header, const void *body, FieldBattleDTO *setup,
                  SaveData *save) {
  // The current recording is where the result goes, so one must exist already; this function does
  // not allocate it.
  if (!gBattleRecording) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // Checked in a scratch copy: the current recording changes only when it passes.
  BattleRecording scratch;
  BattleRecording *r = &scratch;
  // The key is not part of what is passed in. It is carried over so that the full copy at the end
  // leaves it unchanged.
  r->key = gBattleRecording->key;
  std::memcpy(&r->header, header, RECORDING_HEADER_SIZE);
  std::memcpy(&r->body, body, BODY_WITH_CRC);
  std::memcpy(r->profile, profile, RECORDING_PROFILE_SIZE);
  // Needs r->crc, which arrived together with the body above.
  DecodeData(&r->body, RECORDING_BODY_SIZE, SeedOf(r->crc));
  const char *why;
  if (Check(r, &why) != RECORDING_VALID) {
    Dropped(why);
    return FALSE;
  }
  std::memcpy(gBattleRecording, r, BATTLE_RECORDING_SIZE);
  if (setup) sub_0202FAFC(setup, save);
  return TRUE;
}

// ---------------------------------------------------------------- playback

void sub_0202FAFC(FieldBattleDTO *setup, SaveData *save) {
  if (!gBattleRecording) {
    ErrorHandling_AssertFail();
    return;
  }
  const BattleRecordingBody *b = &gBattleRecording->body;
  setup->battleType = b->battleType;
  std::memcpy(setup->setupWords, b->setupWords, sizeof setup->setupWords);
  // The last set-up word is not restored from the recording.
  setup->setupWords[BATTLE_SETUP_WORDS - 1] = 0;
  // Adds the playback flag to the recorded status, so the battle can be told from a live one.
  setup->battleStatusMask = b->battleStatusMask | STATUS_PLAYBACK;
  setup->countSafariBalls = b->safariBalls;
  setup->rulesetMask = b->regulationFlag;
  setup->seed = b->seed;
  setup->netID = b->ownNetId;
  setup->resultMask = 0;
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    setup->trainerIDs[i] = b->trainerIds[i];
    setup->trainerData[i] = b->trainer[i];
    setup->recordRanks[i] = b->battlerCounts[i];
    setup->linkPositions[i] = b->netIds[i];
    setup->tislouthCryParams[i] = b->chatter[i];
    // Only trainers and parties the caller has provided are filled; null entries are skipped and
    // not allocated.
    if (setup->trainerInfo[i]) TrainerInfo_Copy(&b->trainerInfo[i], setup->trainerInfo[i]);
    Party *party = setup->parties[i];
    if (!party) continue;
    const RecordingParty &rec = b->parties[i];
    // Bounded again: a caller may restore an image it changed after the check.
    const u32 capacity = rec.capacity < PARTY_SIZE_MAX ? rec.capacity : (u32)PARTY_SIZE_MAX;
    const u32 count = rec.count < capacity ? rec.count : capacity;
    // The party is set up anew before the creatures are added, so none from earlier use remain.
    Party_InitWithCapacity(party, capacity);
    for (u32 m = 0; m < count; m++) {
      Voskel zuz;
      sub_02078E0C(&rec.voskel[m], &zuz);
      const u8 noCapsule = 0;
      // The recorded creature is given ball capsule 0 in place of whatever the conversion set.
      Voskel_SetValue(&zuz, VOSKEL_VALUE_BALL_CAPSULE_ID, &noCapsule);
      Party_AddVoskel(party, &zuz);
    }
  }
  if (setup->options) {
    // Takes only bits 10 to 14 from the recording. A value of 3 goes back as 0x0C00, while 21 is
    // over the limit and becomes 0.
    u32 recorded = (u32)(b->options >> OPTIONS_RECORDED_SHIFT) & OPTIONS_RECORDED_MASK;
    if (recorded >= OPTIONS_RECORDED_LIMIT) recorded = 0;
    // The remaining option bits come from the player's own settings, so a recording cannot change
    // those.
    const u16 own = *SaveData_GetOptions(save);
    *setup->options = (Options)((own & ~(OPTIONS_RECORDED_MASK << OPTIONS_RECORDED_SHIFT)) |
                                recorded << OPTIONS_RECORDED_SHIFT);
  }
}

u64 sub_0202FE98(const BattleRecordingHeader *header, u32 item, u32 slot) {
  switch (item) {
  case 0:
  case 1:
    // A slot out of range leaves the switch and ends in the report below, as an unknown item does.
    if (slot >= RECORDING_SLOTS_SHOWN) break;
    if (item == 1) return header->forms[slot];
    // Species from 494 on read as 0. The header may come from outside this save, so values are
    // limited as they are read.
    return header->species[slot] >= 494 ? 0 : header->species[slot];
  case 2: return header->value >= 10000 ? 9999 : header->value;
  case 3: return header->mode > RECORDING_MODE_MAX ? 0 : header->mode;
  // The number is stored as two words, low one first.
  case 4: return (u64)header->recordNumber[1] << 32 | header->recordNumber[0];
  case 5: return header->byte39;
  default: break;
  }
  ErrorHandling_AssertFail();
  return 0;
}

} // namespace QZ_NS
