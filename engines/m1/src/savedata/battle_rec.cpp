// Battle recordings. The header names at most 12 recorded creatures, so
// every client and creature count read from a mode stays inside it.
#include "m1/battle_rec.h"

#include <cstddef>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/game_data.h"
#include "m1/ovl.h"
#include "m1/save_control.h"
#include "m1/std.h"

namespace QZ_NS {

enum : u32 {
  // Offsets count bytes from the start of the body. A party is 4 leading bytes and six entries of
  // 112, which makes 676; four parties from 3128 end at 5832, before the magic at 6104.
  BODY_PARTIES_AT = 3128,
  BODY_PARTY_SIZE = 676,
  BODY_ENTRY_SIZE = 112,
  BODY_MAGIC_AT = 6104,
  HEADER_CRC_BYTES = 56,
  HAS_VIDEO_BYTES = 6112,
  SPECIES_LIMIT = 650,
  OVERLAY_RECORDER_TOOLS = 188,
};

QZ_MACHDATA char battle_rec_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "battle_rec_sFileName", battle_rec_sFileName, "u8")
QZ_MACHDATA u16 battle_rec_sModes[BATTLE_REC_MODES];
QZ_ASSET(QZ_GAME_CODE, "battle_rec_sModes", battle_rec_sModes, "u16")

// The recording the battle recorder fills.
QZ_MACHDATA static BattleRecording *sCurrent;

// These helpers fix the byte order as low byte first and work at any address.
static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
// The top byte is widened before its shift, so it does not run into the sign bit of an int.
static u32 Get32(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }
static void Put16(u8 *p, u16 v) { p[0] = (u8)v, p[1] = (u8)(v >> 8); }

u32 getSizeOfVSPlayer(void) { return BATTLE_REC_SIZE; }
void clearVSPlayerBlk(void *block) {
  for (u32 i = 0; i < BATTLE_REC_SIZE / 4; i++) std::memset((u8 *)block + 4 * i, 0, 4);
}

// The allocation has the full buffer size that loading and saving pass on, but only the first
// BATTLE_REC_SIZE bytes are cleared. The caller frees it with BattleRec_FreeVideo.
BattleRecording *BattleRec_AllocVideo(HeapID heap) {
  auto *rec = (BattleRecording *)QJL_HeapAllocate(heap, BATTLE_REC_BUFFER, FALSE, battle_rec_sFileName, __LINE__);
  clearVSPlayerBlk(rec);
  return rec;
}
void BattleRec_FreeVideo(BattleRecording *rec) { QJL_HeapFree(rec); }
// The former recording is freed first, so pointers to its body or header taken earlier are dead
// after this call.
void BattleRec_Init(HeapID heap) {
  freeVSPlayerBlkClearPtr();
  sCurrent = BattleRec_AllocVideo(heap);
}
void freeVSPlayerBlkClearPtr(void) {
  if (sCurrent) BattleRec_FreeVideo(sCurrent);
  // Clearing the pointer makes a second call harmless and lets the getters answer null.
  sCurrent = nullptr;
}
void clearVSPlayer(void) {
  if (sCurrent) clearVSPlayerBlk(sCurrent);
}
BattleRecording *getVSPlayerAllocation(void) { return sCurrent; }
u8 *BattleRec_GetBody(void) { return sCurrent ? sCurrent->body : nullptr; }
BattleRecHeader *BattleRec_GetHeader(void) { return sCurrent ? &sCurrent->header : nullptr; }
BattleRecHeader *BattleRec_GetVideoHeader(BattleRecording *rec) { return &rec->header; }

// A recording counts as present when any byte of the 6112 from the body onward is non-zero; the
// header is not looked at.
BOOL BattleRec_HasVideo(void) {
  if (!sCurrent) return FALSE;
  const u8 *from = (const u8 *)sCurrent + offsetof(BattleRecording, body);
  for (u32 i = 0; i < HAS_VIDEO_BYTES; i++)
    if (from[i]) return TRUE;
  return FALSE;
}

// The key is built from the body's CRC: its complement in the high half, itself in the low. CRC
// 0x1234 gives 0xEDCB1234. The CRC must therefore be known before the body can be read.
void decryptVSPlayer(void *body, u16 crc) { decryptData(body, BATTLE_REC_BODY_SIZE, (u32)(u16)~crc << 16 | crc); }
void BattleRec_EncryptBody(void) {
  if (sCurrent) decryptVSPlayer(sCurrent->body, sCurrent->bodyCrc);
}
// The same operation scrambles and descrambles, so calling it once too often leaves the body
// scrambled again.
void BattleRec_DecryptBody(void) { BattleRec_EncryptBody(); }

static s32 ModeRow(u32 mode) {
  for (u32 row = 0; row < BATTLE_REC_MODES; row++)
    if (battle_rec_sModes[row] == mode) return (s32)row;
  return -1;
}
// Four clients with three creatures or two with six: both make 12, the most the header holds. A
// mode not in the table gives row -1 and falls to two by six.
void BattleRec_GetModeCounts(u32 mode, u32 *clients, u32 *perClient) {
  const s32 row = ModeRow(mode);
  const bool four = row == 16 || row == 17 || row == 18 || row == 19 || row == 22;
  *clients = four ? 4 : 2;
  *perClient = four ? 3 : 6;
}

// Fills the header from the parties in the body, which must not be scrambled yet. The header is
// cleared first, so the magic and CRC have to be set after this call.
void BattleRec_MakeHeader(BattleRecording *rec, u32 row, u32 count) {
  BattleRecHeader *h = &rec->header;
  std::memset(h, 0, sizeof *h);
  const u32 mode = row < BATTLE_REC_MODES ? battle_rec_sModes[row] : 0;
  u32 clients, perClient;
  BattleRec_GetModeCounts(mode, &clients, &perClient);
  u32 index = 0;
  // The index moves on for skipped entries too, so each creature keeps its place and a skipped one
  // reads as species 0.
  for (u32 c = 0; c < clients; c++)
    for (u32 i = 0; i < perClient; i++, index++) {
      // For client 1, entry 2 the offset is 3128 + 676 + 4 + 224 = 4032.
      const u8 *e = rec->body + BODY_PARTIES_AT + BODY_PARTY_SIZE * c + 4 + BODY_ENTRY_SIZE * i;
      const bool badEgg = Get16(e + 4) & 4, egg = Get32(e + 44) >> 30 & 1;
      if (badEgg || egg) continue;
      h->species[index] = Get16(e + 6);
      // The upper five bits of the byte become the form and bit 1 moves to bit 7. A byte of 0x2A
      // gives 5 and 0x80, stored as 0x85; header values 1 and 6 take the two apart again.
      h->forms[index] = (u8)((e[48] >> 3) | (e[48] & 2) << 6);
    }
  h->count = (u16)count;
  h->mode = (u16)mode;
  h->version = BATTLE_REC_VERSION;
}
void BattleRec_UpdateBodyCRC(BattleRecording *rec) { rec->bodyCrc = getCRC16(rec->body, BATTLE_REC_BODY_SIZE); }

// Runs over several calls: the first, with step 0, seals the recording, and later ones drive the
// save until it is done or failed. The caller keeps both step variables between calls.
u32 BattleRec_FinishAndSaveSlot(GameData *gd, HeapID heap, u32 row, u32 count, u32 slot, u16 *step, u16 *saveStep) {
  if (*step == 0) {
    if (!sCurrent) return SAVE_STEP_FAILED;
    BattleRec_MakeHeader(sCurrent, row, count);
    sCurrent->header.magic = BATTLE_REC_MAGIC;
    sCurrent->header.crc = getCRC16(&sCurrent->header, HEADER_CRC_BYTES);
    Put16(sCurrent->body + BODY_MAGIC_AT, BATTLE_REC_MAGIC);
    // The CRC is taken after the magic is in place and before scrambling, since it checks the
    // plain bytes and also forms the key. From here the current recording's body stays scrambled
    // in memory.
    BattleRec_UpdateBodyCRC(sCurrent);
    BattleRec_EncryptBody();
    *saveStep = 0;
    *step = 1;
    return SAVE_STEP_CONTINUE;
  }
  return BattleRec_SaveSlot(gd, sCurrent, slot, saveStep, heap);
}

// The recording itself is the save buffer, so it must stay allocated and unchanged until a final
// result comes back.
u32 BattleRec_SaveSlot(GameData *gd, BattleRecording *rec, u32 slot, u16 *step, HeapID heap) {
  SaveControl *sc = GameData_GetSaveControl(gd);
  if (slot >= BATTLE_REC_SLOTS) return SAVE_STEP_FAILED;
  if (*step == 0) {
    SaveControl_CreateExtraBlockWithBuffer(sc, slot, heap, rec, BATTLE_REC_BUFFER);
    GameData_StartSaveBlock(gd, slot);
    *step = 1;
    return SAVE_STEP_CONTINUE;
  }
  const u32 r = GameData_UpdateSaveBlock(gd, slot);
  if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return SAVE_STEP_CONTINUE;
  // Reached once, on success or failure alike; releasing the block earlier would cut off a running
  // save.
  freeIntermediateSaveExtraBlksAfterLoad2(sc, slot);
  return r;
}

// The second magic lies in the body, so this means something only while the body is descrambled.
static BOOL MagicsMissing(const BattleRecording *rec) {
  return rec->header.magic != BATTLE_REC_MAGIC || Get16(rec->body + BODY_MAGIC_AT) != BATTLE_REC_MAGIC;
}
// A loaded slot: its body descrambled, then classified.
static u32 Classify(SaveControl *sc, BattleRecording *rec, u32 load) {
  if (load == 0) return BATTLE_REC_NONE;
  if (load != 1) return BATTLE_REC_READ_FAILED;
  decryptVSPlayer(rec->body, rec->bodyCrc);
  // Missing magics mean an empty slot; magics present with a wrong CRC mean a damaged one. Testing
  // in this order keeps the two apart.
  if (MagicsMissing(rec)) return BATTLE_REC_NONE;
  return BattleRec_IsValid(sc, rec) ? BATTLE_REC_OK : BATTLE_REC_DAMAGED;
}

// The return value is 1 in every case; the outcome is in the result. The body is left descrambled
// in the buffer.
u32 BattleRec_LoadSlot(SaveControl *sc, BattleRecording *buffer, HeapID heap, u32 *result, u32 slot) {
  if (slot >= BATTLE_REC_SLOTS) {
    *result = BATTLE_REC_READ_FAILED;
    return 1;
  }
  const u32 load = SaveControl_OpenExtraBlockWithBuffer(sc, slot, heap, buffer, BATTLE_REC_BUFFER);
  freeIntermediateSaveExtraBlksAfterLoad(sc, slot);
  *result = Classify(sc, buffer, load);
  return 1;
}
u32 BattleRec_LoadToCurrent(SaveControl *sc, HeapID heap, u32 *result, u32 slot) {
  if (!sCurrent) BattleRec_Init(heap);
  return BattleRec_LoadSlot(sc, sCurrent, heap, result, slot);
}
// The buffer comes back whatever the result says, so the caller must check the result and free the
// recording either way.
BattleRecording *BattleRec_LoadVideo(SaveControl *sc, HeapID heap, u32 *result, u32 slot) {
  BattleRecording *rec = BattleRec_AllocVideo(heap);
  BattleRec_LoadSlot(sc, rec, heap, result, slot);
  return rec;
}
BOOL BattleRec_IsSlotValid(SaveControl *sc, HeapID heap, u32 *result, u32 slot) {
  if (slot >= BATTLE_REC_SLOTS) {
    *result = BATTLE_REC_READ_FAILED;
    return FALSE;
  }
  const u32 load = SaveControl_OpenExtraBlock(sc, slot, heap);
  *result = Classify(sc, (BattleRecording *)getAddressOfExtraSaveBlk(sc, slot, 0), load);
  // Here the data lies in the save's own block, so it is classified before the release, not after
  // as when loading into a caller's buffer.
  freeIntermediateSaveExtraBlksAfterLoad(sc, slot);
  return *result == BATTLE_REC_OK ? TRUE : FALSE;
}

void BattleRec_StoreDownloaded(const void *owner, const void *header, const void *bodyAndCrc, SaveControl *) {
  if (!sCurrent) return;
  std::memcpy(&sCurrent->header, header, BATTLE_REC_HEADER_SIZE);
  std::memcpy((u8 *)sCurrent + offsetof(BattleRecording, body), bodyAndCrc, HAS_VIDEO_BYTES);
  std::memcpy(sCurrent->owner, owner, BATTLE_REC_OWNER_SIZE);
  // The body's CRC arrives with the body and is the key, so descrambling must follow the copying.
  BattleRec_DecryptBody();
}

u64 BattleRec_GetHeaderValue(const BattleRecHeader *h, u32 kind, u32 index) {
  const bool inside = index < BATTLE_REC_CREATURES;
  switch (kind) {
  // Species numbers from 650 up and indexes past the last creature read 0.
  case 0: return inside && h->species[index] < SPECIES_LIMIT ? h->species[index] : 0;
  case 1: return inside ? h->forms[index] & 0x7F : 0;
  case 2: return h->count > BATTLE_REC_COUNT_MAX ? (u32)BATTLE_REC_COUNT_MAX : h->count;
  case 3: {
    const s32 row = ModeRow(h->mode);
    // A mode missing from the table reads as row 0, the same as the first row.
    return row < 0 ? 0 : (u32)row;
  }
  case 4: {
    u64 id;
    std::memcpy(&id, h->id, 8);
    return id;
  }
  case 5: return h->extra;
  case 6: return inside ? h->forms[index] >> 7 : 0;
  case 7: return h->version;
  default: return 0;
  }
}

BOOL BattleRec_IsVersionSupported(u32 version) { return version <= BATTLE_REC_VERSION ? TRUE : FALSE; }
// Both CRCs and both magics must agree. The body has to be descrambled first, as its CRC was taken
// over the plain bytes.
BOOL BattleRec_IsValid(SaveControl *, const BattleRecording *rec) {
  return !MagicsMissing(rec) && rec->header.crc == getCRC16(&rec->header, HEADER_CRC_BYTES) &&
                 rec->bodyCrc == getCRC16(rec->body, BATTLE_REC_BODY_SIZE)
             ? TRUE
             : FALSE;
}
BOOL BattleRec_IsMagicInvalid(SaveControl *, const BattleRecording *rec) { return MagicsMissing(rec); }

void BattleRec_LoadToolOverlay(void) { QJL_OvlLoad(OVERLAY_RECORDER_TOOLS); }
void BattleRec_UnloadToolOverlay(void) { QJL_OvlUnload(OVERLAY_RECORDER_TOOLS); }

}  // namespace QZ_NS
