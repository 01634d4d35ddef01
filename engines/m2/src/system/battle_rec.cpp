// The battle recording's container: building its header from the recorded
// creatures, scrambling and checking its body, and the slots' load and save.
#include "m2/battle_rec.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_blocks.h"
#include "m2/save_control.h"

namespace QZ_NS {

// Keeps a battle recording in one buffer that holds a profile, a header and a body;
// gBattleRecVideo points to the current one. To save, the header is built from the body, markers
// and checksums are added, the body is scrambled, and the write then advances over repeated calls.
// Loading runs the other way: the image is read, the body descrambled, and the markers and
// checksums judged. Scrambling and descrambling are the same pass, so callers must know which form
// the body is in; the checksums are taken over the plain form.
enum : u32 {
  BODY_MARKER_AT = 6104,
  BODY_CRC_AT = 6108,
  ENTRIES_AT = 3132,
  CLIENT_STRIDE = 676,
  ENTRY_STRIDE = 112,
  HEADER_CRC_BYTES = 56,
  VALUE_MAX = 9999,
  SPECIES_LIMIT = 650,
};

QZ_MACHBSS u8 *gBattleRecVideo;
QZ_MACHDATA static u16 sBattleRecModes[BATTLE_REC_MODES];
QZ_ASSET(QZ_GAME_CODE, "battle_rec_sBattleRecModes", sBattleRecModes, "u16")

static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
// Low byte first, to match Get16: 0x1234 is stored as 34 12.
static void Put16(u8 *p, u32 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}
static u8 *Body(u8 *buffer) { return buffer + BATTLE_REC_BODY_AT; }
static BattleRecHeader *Header(u8 *buffer) { return (BattleRecHeader *)(buffer + BATTLE_REC_HEADER_AT); }
// Slots 1 to 3 have their own image; 0 and out-of-range numbers such as 4 share image 0.
static u32 SlotImage(u32 slot) { return slot >= 1 && slot <= 3 ? slot : 0; }

u32 getSizeOfVSPlayer(void) { return BATTLE_REC_SIZE; }
void clearVSPlayerBlk(void *buffer) { std::memset(buffer, 0, BATTLE_REC_SIZE); }
void clearVSPlayer(void) {
  if (gBattleRecVideo) clearVSPlayerBlk(gBattleRecVideo);
}

void BattleRec_Init(HeapID heap) {
  freeVSPlayerBlkClearPtr();
  gBattleRecVideo = (u8 *)QJL_HeapAlloc(heap, BATTLE_REC_BUFFER, TRUE);
}

void freeVSPlayerBlkClearPtr(void) {
  if (gBattleRecVideo) QJL_HeapFree(gBattleRecVideo);
  gBattleRecVideo = nullptr;
}

// For buffers from BattleRec_LoadVideo. The current recording goes through
// freeVSPlayerBlkClearPtr, which also clears its pointer.
void BattleRec_FreeVideo(void *buffer) { QJL_HeapFree(buffer); }

BOOL BattleRec_HasVideo(void) {
  return gBattleRecVideo && addUpDataStream(Body(gBattleRecVideo), BATTLE_REC_BODY_STORED) != 0;
}

// The body's own stored checksum seeds its scrambling.
static void Scramble(u8 *buffer) {
  const u32 crc = Get16(Body(buffer) + BODY_CRC_AT);
  // The upper half of the seed is the checksum's complement: 0x1234 gives 0xEDCB1234. A second
  // pass with the same checksum undoes the first.
  decryptData(Body(buffer), BATTLE_REC_BODY_SIZE, crc + ((~crc) << 16));
}

void BattleRec_DecryptBody(void) {
  if (gBattleRecVideo) Scramble(gBattleRecVideo);
}
void BattleRec_EncryptBody(void) {
  if (gBattleRecVideo) Scramble(gBattleRecVideo);
}

// Needs the plain body: Judge compares the checksum after descrambling, and changing it under a
// scrambled body would change the seed too.
void BattleRec_UpdateBodyCRC(void *body) {
  Put16((u8 *)body + BODY_CRC_AT, getCRC16(body, BATTLE_REC_BODY_SIZE));
}

void decryptVSPlayer(void *data, u32 length, u32 seed) { decryptData(data, length, seed); }

// Descrambles a loaded recording and judges it. The header (never
// scrambled) tells whether anything was recorded; a body whose stored
// checksum was damaged descrambles with the wrong seed, which garbles its
// marker as well, so a missing body marker under a good header is a damaged
// recording, not an empty slot.
static u32 Judge(u8 *buffer, u32 loaded) {
  if (loaded == SAVE_LOAD_NONE) return BATTLE_REC_LOAD_NONE;
  if (loaded != SAVE_LOAD_OK) return BATTLE_REC_LOAD_BROKEN;
  // Works in place, and the body stays descrambled whatever the verdict.
  Scramble(buffer);
  const BattleRecHeader *h = Header(buffer);
  if (h->marker != BATTLE_REC_MARKER) return BATTLE_REC_LOAD_NONE;
  const BOOL valid = Get16(Body(buffer) + BODY_MARKER_AT) == BATTLE_REC_MARKER &&
                     getCRC16(h, HEADER_CRC_BYTES) == h->crc &&
                     getCRC16(Body(buffer), BATTLE_REC_BODY_SIZE) == Get16(Body(buffer) + BODY_CRC_AT);
  return valid ? BATTLE_REC_LOAD_OK : BATTLE_REC_LOAD_BAD_CRC;
}

static u32 LoadInto(SaveControl *save, HeapID heap, u8 *buffer, u32 slot) {
  const u32 id = SlotImage(slot);
  const u32 loaded = SaveControl_LoadExtraBlock(save, id, heap, buffer, BATTLE_REC_BUFFER);
  freeIntermediateSaveExtraBlksAfterLoad(save, id);
  return Judge(buffer, loaded);
}

void BattleRec_LoadToCurrent(SaveControl *save, HeapID heap, u32 *result, u32 slot) {
  // Clearing a reused buffer keeps the previous recording from showing through when the load
  // fails.
  if (gBattleRecVideo) std::memset(gBattleRecVideo, 0, BATTLE_REC_BUFFER);
  else BattleRec_Init(heap);
  *result = LoadInto(save, heap, gBattleRecVideo, slot);
}

// The caller owns the returned buffer, even when the result reports a failure. The current
// recording is not touched.
void *BattleRec_LoadVideo(SaveControl *save, HeapID heap, u32 *result, u32 slot) {
  u8 *buffer = (u8 *)QJL_HeapAlloc(heap, BATTLE_REC_BUFFER, TRUE);
  *result = LoadInto(save, heap, buffer, slot);
  return buffer;
}

BOOL BattleRec_IsSlotValid(SaveControl *save, HeapID heap, u32 *result, u32 slot) {
  const u32 id = SlotImage(slot);
  const u32 loaded = SaveControl_OpenExtraBlock(save, id, heap);
  // The image is judged inside the save system's own memory, so the intermediate block is freed
  // after Judge, not before it as in LoadInto.
  u8 *buffer = (u8 *)getAddressOfExtraSaveBlk(save, id, 0);
  *result = buffer ? Judge(buffer, loaded) : BATTLE_REC_LOAD_BROKEN;
  freeIntermediateSaveExtraBlksAfterLoad(save, id);
  return *result == BATTLE_REC_LOAD_OK;
}

// ---------------------------------------------------------------- modes and the header

void BattleRec_GetModeCounts(u32 mode, u32 *clients, u32 *creatures) {
  u32 index = BATTLE_REC_MODES;
  for (u32 i = 0; i < BATTLE_REC_MODES && index == BATTLE_REC_MODES; i++)
    if (sBattleRecModes[i] == mode) index = i;
  // Both layouts come to twelve creatures, 4 x 3 or 2 x 6.
  const BOOL four = (index >= 16 && index <= 19) || index == 22;
  *clients = four ? 4 : 2;
  *creatures = four ? 3 : 6;
}

static void BuildHeader(u8 *buffer, u32 modeIndex, u32 value) {
  BattleRecHeader *h = Header(buffer);
  std::memset(h, 0, sizeof *h);
  const u16 mode = modeIndex < BATTLE_REC_MODES ? sBattleRecModes[modeIndex] : 0;
  u32 clients, creatures;
  BattleRec_GetModeCounts(mode, &clients, &creatures);
  u32 i = 0;
  for (u32 j = 0; j < clients; j++)
    for (u32 k = 0; k < creatures; k++, i++) {
      // Client 1, creature 2 lies at 3132 + 676 + 224 = 4032 in the body.
      const u8 *e = Body(buffer) + ENTRIES_AT + CLIENT_STRIDE * j + ENTRY_STRIDE * k;
      u32 flags;
      std::memcpy(&flags, e + 44, 4);
      // A skipped entry still advances i, so its place stays zero and later creatures keep theirs:
      // with four clients, client 2, creature 1 is at index 7 either way.
      if ((flags & (1u << 30)) || (Get16(e + 4) & 4)) continue;
      h->species[i] = Get16(e + 6);
      // Bits 3 to 7 move to the bottom and bit 1 to the top: 0x2A becomes 0x85, which
      // BattleRec_GetHeaderValue splits again into 5 (type 1) and 1 (type 6).
      h->creatureBits[i] = (u8)(((e[48] >> 3) & 0x1F) | ((e[48] & 2) << 6));
    }
  h->value = (u16)value;
  h->mode = mode;
  h->version = BATTLE_REC_VERSION;
  h->marker = BATTLE_REC_MARKER;
  h->crc = getCRC16(h, HEADER_CRC_BYTES);
  // The order matters: the body's checksum covers the marker, and scrambling comes last because
  // the stored checksum is its seed.
  Put16(Body(buffer) + BODY_MARKER_AT, BATTLE_REC_MARKER);
  Put16(Body(buffer) + BODY_CRC_AT, getCRC16(Body(buffer), BATTLE_REC_BODY_SIZE));
  Scramble(buffer);
}

u32 BattleRec_FinishAndSaveSlot(GameData *gd, HeapID heap, u32 modeIndex, u32 value, u32 slot, u16 *state,
                                u16 *substate) {
  // The header is built on the first call alone, as a second build would read a body that is
  // already scrambled. The caller starts with state 0 and keeps calling while 0 comes back.
  if (*state == 0) {
    if (!gBattleRecVideo) return SAVE_STEP_FAILED;
    BuildHeader(gBattleRecVideo, modeIndex, value);
    *substate = 0;
    *state = 1;
    return 0;
  }
  return BattleRec_SaveSlot(gd, gBattleRecVideo, slot, substate, heap);
}

// The buffer must stay allocated until SAVE_STEP_DONE or SAVE_STEP_FAILED is returned. The caller
// has to stop there, since substate remains 1 and the block has been released.
u32 BattleRec_SaveSlot(GameData *gd, void *buffer, u32 slot, u16 *substate, HeapID heap) {
  const u32 id = SlotImage(slot);
  SaveControl *save = GameData_GetSaveControl(gd);
  switch (*substate) {
  case 0:
    SaveControl_InitExtraBlock(save, id, heap, buffer, BATTLE_REC_BUFFER);
    GameData_StartSaveBlock(gd, id);
    *substate = 1;
    return 0;
  case 1: {
    const u32 r = GameData_UpdateSaveBlock(gd, id);
    if (r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED) return 0;
    freeIntermediateSaveExtraBlksAfterLoad(save, id);
    return r;
  }
  default:
    return 0;
  }
}

void *BattleRec_GetBody(void) { return gBattleRecVideo ? Body(gBattleRecVideo) : nullptr; }
BattleRecHeader *BattleRec_GetHeader(void) { return gBattleRecVideo ? Header(gBattleRecVideo) : nullptr; }
void *getVSPlayerAllocation(void) { return gBattleRecVideo; }
BattleRecHeader *BattleRec_GetVideoHeader(void *buffer) { return Header((u8 *)buffer); }

void BattleRec_StoreDownloaded(const void *profile, const void *header, const void *body) {
  if (!gBattleRecVideo) return;
  std::memcpy(Header(gBattleRecVideo), header, BATTLE_REC_HEADER_SIZE);
  std::memcpy(Body(gBattleRecVideo), body, BATTLE_REC_BODY_STORED);
  std::memcpy(gBattleRecVideo, profile, BATTLE_REC_PROFILE);
  // The checksum came in with the stored body, so the seed is in place for this pass, which makes
  // a scrambled body readable.
  Scramble(gBattleRecVideo);
}

u64 BattleRec_GetHeaderValue(const BattleRecHeader *header, u32 type, u32 index) {
  const BOOL inRange = index < BATTLE_REC_CREATURES;
  switch (type) {
  // Species from 650 up read as 0, just like a place that was skipped; 649 still passes.
  case 0: return inRange && header->species[index] < SPECIES_LIMIT ? header->species[index] : 0;
  case 1: return inRange ? header->creatureBits[index] & 0x7F : 0;
  case 2: return header->value > VALUE_MAX ? (u32)VALUE_MAX : header->value;
  // Turns the stored mode back into its table index, the reverse of BuildHeader. A mode not in the
  // table reads as 0.
  case 3:
    for (u32 i = 0; i < BATTLE_REC_MODES; i++)
      if (sBattleRecModes[i] == header->mode) return i;
    return 0;
  case 4: return header->id;
  case 5: return header->byte42;
  case 6: return inRange ? header->creatureBits[index] >> 7 : 0;
  case 7: return header->version;
  default: return 0;
  }
}

// Just the low byte is compared, so 0x0100 counts as version 0.
BOOL BattleRec_IsVersionSupported(u32 version) { return (version & 0xFF) <= BATTLE_REC_VERSION; }
void BattleRec_LoadToolOverlay(void) { QJL_OvlLoad(BATTLE_REC_TOOL_OVERLAY); }
void BattleRec_UnloadToolOverlay(void) { QJL_OvlUnload(BATTLE_REC_TOOL_OVERLAY); }

} // namespace QZ_NS
