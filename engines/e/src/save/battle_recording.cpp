// Battle recordings: the recording buffer, its inputs, the header built
// from the body when the recording is finished, the body scrambled under
// its CRC in an extra chunk, and the checks every stored or received
// recording passes before its fields are used.
#include "e/battle_recording.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/battle_setup.h"
#include "e/extra_chunks.h"
#include "e/heap.h"
#include "e/link_ruleset.h"
#include "e/main.h"
#include "e/math_util.h"
#include "e/rom_table.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/sound_voice.h"
#include "e/system.h"
#include "e/voskzuv.h"
#include "e/voskel.h"
#include "e/party.h"

namespace QZ_NS {

namespace {
// Carries one battle through a single static buffer, sRecording, whose body is a flat byte layout
// addressed by these offsets. sub_0202FBF0 makes an empty recording, sub_020302A4 and sub_02030260
// fill its body, and sub_0202FE14 seals and stores it over several calls. A replay goes the other
// way: sub_0202FC90 or sub_02030814 fills the buffer, descrambles the body, checks it, and only
// then lets sub_020304F0 write to a BattleSetup. Sealing scrambles the body in place, so whatever
// reads its fields must run before that or after a descramble.
enum : u32 {
  BODY_TYPE_FLAGS = 0,
  BODY_OUTCOME = 4,
  BODY_TRAINER_IDS = 8,
  BODY_TRAINERS = 24,
  BODY_PLACE = 232,
  BODY_CAUGHT = 264,
  BODY_WEATHER = 268,
  BODY_LEVEL_UPS = 272,
  BODY_PER_CLIENT = 276,
  BODY_SPECIAL = 292,
  BODY_BALLS = 296,
  BODY_RULESET_FLAG = 300,
  BODY_SEED = 304,
  BODY_LINK_SLOTS = 308,
  BODY_LOCAL_ID = 324,
  BODY_RECORD_KIND = 326,
  BODY_RECORD_SUB_KIND = 328,
  BODY_VOICE = 332,
  // The gap up to BODY_PARTIES is 4432 - 336 = 4096 bytes, which leaves 1024 input bytes for each
  // of four clients.
  BODY_INPUT = 336,
  // Four parties of 676 bytes fill the 2704 bytes up to BODY_PROFILES. Each is a halfword of
  // capacity, a halfword of count and six compact records of 112 bytes.
  BODY_PARTIES = 4432,
  BODY_PROFILES = 7136,
  BODY_OPTIONS = 7264,
  BODY_MAGIC = 7266,
  PLACE_WORDS = 8,
  PROFILE_SIZE = 32,
  OPTIONS_FRAME_SHIFT = 10,
  OPTIONS_FRAME_MASK = 0x1Fu << OPTIONS_FRAME_SHIFT,
  FRAME_STYLES = 20,
  VREN_RECORDING_CLEARED = 162,
  RESTORE_HEAP = 11,
  HEADER_CRC_BYTES = 88,
  BODY_WITH_CRC = RECORDING_BODY_SIZE + 4,
  PER_CLIENT_NONE = 320,
  TYPE_LINKED = 1u << 2,
  TYPE_MULTI = 1u << 3,
  TYPE_DOUBLED = 1u << 7,
  SPECIES_MAX = 495,
  // The checks admit species up to 495, but sub_0203088C shows only those below this value, so 494
  // and 495 read as 0.
  SPECIES_SHOWN = 494,
  ITEM_MAX = 536,
  MOVE_MAX = 467,
  NUMBER_MAX = 9999,
  MODE_MAX = 32,
  SAVING_HEAP = 11,
  SOFT_RESET_SAVING = 8,
  WRITE_MAIN_SAVE = 2,
  SAVE_DONE = 2,
  SAVE_FAILED = 3,
};

// Goes through memcpy because a byte pointer into the body promises no alignment.
u32 Word(const u8 *p) {
  u32 v;
  std::memcpy(&v, p, 4);
  return v;
}
u16 Half(const u8 *p) {
  u16 v;
  std::memcpy(&v, p, 2);
  return v;
}
void PutHalf(u8 *p, u16 v) { std::memcpy(p, &v, 2); }
void PutWord(u8 *p, u32 v) { std::memcpy(p, &v, 4); }

// Puts the CRC in the low half and its complement in the high half: 0x1234 gives 0xEDCB1234.
// Sealing and Descramble must derive the seed alike, or the body cannot be recovered.
u32 SeedOf(u16 crc) { return (u32)crc | (u32)(u16)~crc << 16; }

// The 4 skips the party's capacity and count. Record 2 of party 1 starts at 4432 + 676 + 4 + 2 *
// 112 = 5336.
const u8 *Compact(const u8 *body, u32 party, u32 j) {
  return body + BODY_PARTIES + party * RECORDING_PARTY_SIZE + 4 + j * RECORDING_COMPACT_SIZE;
}
// Either of two flags is enough: bit 30 of the word at 44 or bit 2 of the byte at 4.
BOOL IsEgg(const u8 *c) { return (Word(c + 44) >> 30 & 1) || (c[4] >> 2 & 1); }

// The assert can return, so each caller needs its own way out for a missing buffer.
BOOL Need(const void *p) {
  if (p) return TRUE;
  QJX_AssertFail();
  return FALSE;
}
} // namespace

// Owned here and released by sub_0202FC24. Pointers handed out by the getters die with it, also
// when sub_0202FBF0 or sub_0202FC90 replaces the recording.
QZ_MACHBSS static RecordedBattle *sRecording;

// Rows by bit 0 of the own position's mapped slot: the link slot whose
// party fills each header party, in multi battles of two hosts.
QZ_MACHDATA static u8 sHeaderLinkSlots[2][4];
VAZ_ROM_TABLE("battle_recording_sHeaderLinkSlots", sHeaderLinkSlots, "u8")

// ---------------------------------------------------------------- the buffer

u32 sub_0202FBCC(void) { return sizeof(RecordedBattle); }

void sub_0202FBD4(void *payload) {
  std::memset(payload, 0, sizeof(RecordedBattle));
  static_cast<RecordedBattle *>(payload)->key = 0xFFFFFFFFu;
}

void sub_0202FBF0(SaveData *save, u32 heapId, u32 *status) {
  if (sRecording) sub_0202FC24();
  // Slot 0 is read only to obtain the buffer, whose content is then cleared. Going through the
  // chunk read matters because it allocates room for the chunk footer behind the payload, and the
  // later write puts the footer there. The status still tells how that read went, and a failed
  // read can still yield a usable buffer.
  sRecording = static_cast<RecordedBattle *>(sub_0202711C(save, heapId, status, 0));
  if (sRecording) sub_0202FBD4(sRecording);
}

void sub_0202FC24(void) {
  if (!Need(sRecording)) return;
  Heap_Free(sRecording);
  sRecording = nullptr;
}

BOOL sub_0202FC48(void) { return sRecording != nullptr; }
RecordedBattle *sub_0202FC5C(void) {
  Need(sRecording);
  return sRecording;
}
u8 *sub_0202FC74(void) { return Need(sRecording) ? sRecording->profile : nullptr; }
u8 *sub_020307DC(void) { return sub_0202FC74(); }
RecordedBattleHeader *sub_020307F8(void) { return Need(sRecording) ? &sRecording->header : nullptr; }

// The copy belongs to the caller and outlives the recording buffer; null means no recording or no
// memory.
RecordedBattleHeader *sub_0203077C(u32 heapId) {
  if (!Need(sRecording)) return nullptr;
  RecordedBattleHeader *copy = static_cast<RecordedBattleHeader *>(Heap_Alloc(heapId, sizeof *copy));
  if (copy) std::memcpy(copy, &sRecording->header, sizeof *copy);
  return copy;
}

u8 *sub_020307AC(u32 heapId) {
  if (!Need(sRecording)) return nullptr;
  u8 *copy = static_cast<u8 *>(Heap_Alloc(heapId, RECORDING_PROFILE_SIZE));
  if (copy) std::memcpy(copy, sRecording->profile, RECORDING_PROFILE_SIZE);
  return copy;
}

RecordedBattleHeader *sub_02030920(u32 heapId) {
  RecordedBattleHeader *h = static_cast<RecordedBattleHeader *>(Heap_Alloc(heapId, sizeof *h));
  if (h) std::memset(h, 0, sizeof *h);
  return h;
}
void sub_02030938(RecordedBattleHeader *header) { Heap_Free(header); }

// ---------------------------------------------------------------- inputs and per-client values

void sub_02030260(u32 client, u32 position, u8 value) {
  // Without a recording the input is dropped silently, so this can be called whether or not one is
  // being made. The matching getter asserts instead.
  if (sRecording && client < RECORDING_CLIENTS && position < RECORDING_INPUT_SIZE)
    sRecording->body[BODY_INPUT + client * RECORDING_INPUT_SIZE + position] = value;
}

u8 sub_0203027C(u32 client, u32 position) {
  if (!Need(sRecording) || client >= RECORDING_CLIENTS || position >= RECORDING_INPUT_SIZE) return 0;
  return sRecording->body[BODY_INPUT + client * RECORDING_INPUT_SIZE + position];
}

void sub_0203049C(u32 client, u32 value) {
  if (sRecording && client < RECORDING_CLIENTS) std::memcpy(sRecording->body + BODY_PER_CLIENT + 4 * client, &value, 4);
}

// The limit is inclusive: 320, the value sub_020302A4 stores for a key of 0, passes, while 321 in
// one client's word fails the whole recording. No recording at all counts as passing.
BOOL sub_020304B4(void) {
  if (!sRecording) return TRUE;
  for (u32 c = 0; c < RECORDING_CLIENTS; c++)
    if (Word(sRecording->body + BODY_PER_CLIENT + 4 * c) > PER_CLIENT_NONE) return FALSE;
  return TRUE;
}

// ---------------------------------------------------------------- the battle setup

void sub_020302A4(const BattleSetup *setup) {
  if (!sRecording) return;
  u8 *body = sRecording->body;
  PutWord(body + BODY_TYPE_FLAGS, setup->battleType);
  PutWord(body + BODY_OUTCOME, setup->result);
  std::memcpy(body + BODY_TRAINER_IDS, setup->trainerId, sizeof setup->trainerId);
  std::memcpy(body + BODY_TRAINERS, setup->trainer, sizeof setup->trainer);
  // The order fixes the body layout and must match the table in sub_020304F0. Changing one alone
  // would restore values into the wrong fields.
  const u32 *const place[PLACE_WORDS] = {&setup->battleBg,  &setup->terrain,   &setup->mapSection,
                                         &setup->mapId,     &setup->timeOfDay, &setup->mapEvolutionMethod,
                                         &setup->evolutionOption, &setup->metGrusna};
  for (u32 w = 0; w < PLACE_WORDS; w++) PutWord(body + BODY_PLACE + 4 * w, *place[w]);
  PutWord(body + BODY_CAUGHT, setup->caughtBattler);
  PutWord(body + BODY_WEATHER, setup->weather);
  PutWord(body + BODY_LEVEL_UPS, setup->levelUpMask);
  for (u32 c = 0; c < RECORDING_CLIENTS; c++)
    PutWord(body + BODY_PER_CLIENT + 4 * c, setup->linkOrderKey[c] ? setup->linkOrderKey[c] : (u32)PER_CLIENT_NONE);
  PutWord(body + BODY_SPECIAL, setup->battleSpecial);
  PutWord(body + BODY_BALLS, setup->ballCount);
  PutWord(body + BODY_RULESET_FLAG, setup->rulesetFlag);
  PutWord(body + BODY_SEED, setup->randomSeed);
  std::memcpy(body + BODY_LINK_SLOTS, setup->linkPlayerOrder, sizeof setup->linkPlayerOrder);
  PutHalf(body + BODY_LOCAL_ID, setup->linkSelfId);
  PutHalf(body + BODY_RECORD_KIND, setup->recordKind);
  PutWord(body + BODY_RECORD_SUB_KIND, setup->recordSubKind);
  for (u32 c = 0; c < RECORDING_CLIENTS; c++) {
    u8 *party = body + BODY_PARTIES + c * RECORDING_PARTY_SIZE;
    // Cleared first so that slots past the count hold zeros. The checks look at all six slots of a
    // party, and leftover bytes there could make them refuse the recording.
    std::memset(party, 0, RECORDING_PARTY_SIZE);
    if (setup->party[c]) {
      const u32 count = Party_GetCount(setup->party[c]);
      PutHalf(party, (u16)Party_GetMaxCount(setup->party[c]));
      // The count is stored as it is, while the loop packs at most PARTY_MAX members; a stored
      // count above six is refused later by sub_0203018C.
      PutHalf(party + 2, (u16)count);
      for (u32 j = 0; j < count && j < PARTY_MAX; j++)
        Voskel_PackCompact(Party_GetVrenByIndex(setup->party[c], j), party + 4 + j * RECORDING_COMPACT_SIZE);
    }
    if (setup->profile[c]) std::memcpy(body + BODY_PROFILES + c * PROFILE_SIZE, setup->profile[c], PROFILE_SIZE);
    // Only one byte per clip is kept. The restore hands the four bytes back as voiceParam, not as
    // clips.
    body[BODY_VOICE + c] = (u8)sub_02006EFC(setup->voiceClip[c]);
  }
  if (setup->options) PutHalf(body + BODY_OPTIONS, *setup->options);
}

// Expects a descrambled body that has passed sub_0203018C. The parties, profiles, options and
// index that setup points to must already exist; null ones are skipped, except that trainer and
// place fields are written in any case.
void sub_020304F0(BattleSetup *setup, SaveData *save) {
  if (!sRecording) return;
  const u8 *body = sRecording->body;
  setup->battleType = Word(body + BODY_TYPE_FLAGS);
  // The recorded outcome is not restored, and neither is the level-up mask below; both start the
  // replay at zero.
  setup->result = 0;
  std::memcpy(setup->trainerId, body + BODY_TRAINER_IDS, sizeof setup->trainerId);
  std::memcpy(setup->trainer, body + BODY_TRAINERS, sizeof setup->trainer);
  u32 *const place[PLACE_WORDS] = {&setup->battleBg,  &setup->terrain,   &setup->mapSection,
                                   &setup->mapId,     &setup->timeOfDay, &setup->mapEvolutionMethod,
                                   &setup->evolutionOption, &setup->metGrusna};
  for (u32 w = 0; w < PLACE_WORDS; w++) *place[w] = Word(body + BODY_PLACE + 4 * w);
  setup->caughtBattler = Word(body + BODY_CAUGHT);
  setup->weather = Word(body + BODY_WEATHER);
  setup->levelUpMask = 0;
  std::memcpy(setup->linkOrderKey, body + BODY_PER_CLIENT, sizeof setup->linkOrderKey);
  // The recorded flag is set whatever the stored word holds, so a battle set up here is marked as
  // a replay.
  setup->battleSpecial = Word(body + BODY_SPECIAL) | BATTLE_SPECIAL_RECORDED;
  setup->ballCount = Word(body + BODY_BALLS);
  setup->rulesetFlag = Word(body + BODY_RULESET_FLAG);
  setup->randomSeed = Word(body + BODY_SEED);
  std::memcpy(setup->linkPlayerOrder, body + BODY_LINK_SLOTS, sizeof setup->linkPlayerOrder);
  setup->linkSelfId = Half(body + BODY_LOCAL_ID);
  std::memcpy(setup->voiceParam, body + BODY_VOICE, sizeof setup->voiceParam);
  // This comes from the save at hand, since the body has no copy of it.
  if (setup->index) Voskzuv_Copy(Save_Voskzuv_Get(save), setup->index);
  // One scratch record serves all parties, as Party_AddVren is given it again after each unpack.
  // If the allocation fails, the parties are still initialised but stay without members.
  Vren *vren = AllocVrenZeroed(RESTORE_HEAP);
  for (u32 c = 0; c < RECORDING_CLIENTS; c++) {
    const u8 *party = body + BODY_PARTIES + c * RECORDING_PARTY_SIZE;
    if (setup->party[c]) {
      Party_InitWithMaxSize(setup->party[c], Half(party));
      // The checks held the count to six before any restore; the bound
      // keeps the copy inside the records whatever a caller passes.
      const u32 count = Half(party + 2);
      const u8 zero = 0;
      for (u32 j = 0; vren && j < count && j < PARTY_MAX; j++) {
        Voskel_UnpackCompact(party + 4 + j * RECORDING_COMPACT_SIZE, vren);
        SetVrenData(vren, VREN_RECORDING_CLEARED, &zero);
        Party_AddVren(setup->party[c], vren);
      }
    }
    if (setup->profile[c]) std::memcpy(setup->profile[c], body + BODY_PROFILES + c * PROFILE_SIZE, PROFILE_SIZE);
  }
  if (vren) Heap_Free(vren);
  if (setup->options) {
    // Only the frame is taken from the recording; the other option bits stay the player's own. A
    // stored 0x1400 gives frame 5, while 0x5400 gives 21, which is past the 20 styles and becomes
    // 0.
    const u32 frame = Half(body + BODY_OPTIONS) >> OPTIONS_FRAME_SHIFT & 0x1F;
    const u16 own = *Save_PlayerData_GetOptionsAddr(save);
    *setup->options = (u16)((own & ~OPTIONS_FRAME_MASK) | (frame < FRAME_STYLES ? frame << OPTIONS_FRAME_SHIFT : 0));
  }
}

// ---------------------------------------------------------------- the header

u64 sub_0203088C(const RecordedBattleHeader *h, u32 field, u32 index) {
  switch (field) {
    case 0:
      if (index >= 12) {
        QJX_AssertFail();
        return 0;
      }
      return h->species[index] < SPECIES_SHOWN ? h->species[index] : 0;
    case 1:
      if (index >= 12) {
        QJX_AssertFail();
        return 0;
      }
      return h->forms[index];
    case 2: return h->number <= NUMBER_MAX ? h->number : (u32)NUMBER_MAX;
    case 3: return h->mode <= MODE_MAX ? h->mode : 0;
    case 4: {
      u64 n;
      std::memcpy(&n, h->dataNo, sizeof n);
      return n;
    }
    case 5: return h->downloaded;
    default: QJX_AssertFail(); return 0;
  }
}

void sub_0202FEB8(u32 mode, u32 *parties, u32 *perParty) {
  // True for modes 14, 17, 20 and so on up to 32. Both layouts fill the same twelve header
  // entries, 4 * 3 or 2 * 6.
  const BOOL four = mode >= 14 && mode <= 32 && (mode - 14) % 3 == 0;
  *parties = four ? 4 : 2;
  *perParty = four ? 3 : 6;
}

// Rebuilds the whole header, wiping its magic and CRC as well, so those must be set afterwards.
// The body has to be in clear form.
void sub_0202FF08(SaveData *save, RecordedBattleHeader *h, const u8 *body, u32 mode, u32 number) {
  std::memset(h, 0, sizeof *h);
  u32 np, nc;
  sub_0202FEB8(mode, &np, &nc);
  const u32 flags = Word(body + BODY_TYPE_FLAGS);
  u32 v = 0;
  if (flags & TYPE_LINKED) {
    // The own position decides the order of the parties. In a linked battle that is not doubled,
    // position 1 turns 0, 1 into 1, 0, so the own party comes first; doubling makes the value
    // even, which leaves the order alone.
    v = Half(body + BODY_LOCAL_ID);
    if (flags & TYPE_DOUBLED) v *= 2;
  }
  const u8 multiOrder[4] = {0, 2, 1, 3};
  u32 k = 0;
  for (u32 i = 0; i < np; i++) {
    u32 p = (v & 1) ? i ^ 1 : i;
    if ((flags & TYPE_MULTI) && !(flags & TYPE_DOUBLED)) {
      const u32 row = v < RECORDING_CLIENTS ? Word(body + BODY_LINK_SLOTS + 4 * v) & 1 : 0;
      // Looks for the client whose link slot is the one the table wants at this place. Without a
      // match, p keeps the order chosen above.
      for (u32 q = 0; q < np; q++)
        if (Word(body + BODY_LINK_SLOTS + 4 * q) == sHeaderLinkSlots[row][i]) {
          p = q;
          break;
        }
    } else if ((flags & TYPE_MULTI) && (flags & TYPE_DOUBLED)) {
      p = multiOrder[i];
    }
    for (u32 j = 0; j < nc; j++, k++) {
      const u8 *c = Compact(body, p % RECORDING_CLIENTS, j);
      // The loop still advances k, so an egg leaves a zero entry and the members after it keep
      // their places.
      if (IsEgg(c)) continue;
      h->species[k] = Half(c + 6);
      // The form sits in the top five bits of this byte: 0x18 gives 3.
      h->forms[k] = c[48] >> 3;
    }
  }
  const LinkBattleRuleset *set;
  // Modes 2 to 6 and 9 to 13 share rulesets 1 to 5, so modes 3 and 10 both pick number 2; modes 1
  // and 8 pick number 0. The remaining modes use the one from sub_0202925C.
  if (mode == 0 || mode == 7 || mode > 13)
    set = sub_0202925C();
  else if (mode == 1 || mode == 8)
    set = sub_020291E8(save, 0);
  else
    set = sub_020291E8(save, mode <= 6 ? mode - 1 : mode - 8);
  if (set) std::memcpy(h->ruleset, set, sizeof h->ruleset);
  h->number = (u16)number;
  h->mode = (u8)mode;
}

// ---------------------------------------------------------------- the checks

void sub_02030250(void *data, u32 length, u32 seed) { _VrenEncryptSegment(data, length, seed); }
void sub_02030258(void *data, u32 length, u32 seed) { _VrenDecryptSegment(data, length, seed); }

// A wrong magic in either place counts as no recording, not as a damaged one. The body's magic can
// match only after descrambling.
BOOL sub_02030154(SaveData *save, const RecordedBattle *r) {
  return !Save_CheckExtraChunksExist(save) || r->header.magic != RECORDING_MAGIC ||
         Half(r->body + BODY_MAGIC) != RECORDING_MAGIC;
}

// Everything a replay reads is checked first: the recording may come from
// another player through the online service.
BOOL sub_0203018C(SaveData *, const RecordedBattle *r) {
  // The magics and CRCs come before the range checks, but a correct CRC alone says nothing about
  // the values, so the counts, species, items and moves are still bounded one by one.
  if (r->header.magic != RECORDING_MAGIC || Half(r->body + BODY_MAGIC) != RECORDING_MAGIC) return FALSE;
  if (QJX_CalcCRC16(&r->header, HEADER_CRC_BYTES) != r->header.crc) return FALSE;
  if (QJX_CalcCRC16(r->body, RECORDING_BODY_SIZE) != r->bodyCrc) return FALSE;
  for (u32 p = 0; p < RECORDING_CLIENTS; p++) {
    const u8 *party = r->body + BODY_PARTIES + p * RECORDING_PARTY_SIZE;
    if (Half(party) > PARTY_MAX || Half(party + 2) > PARTY_MAX) return FALSE;
    // Covers all six slots whatever the count says.
    for (u32 j = 0; j < PARTY_MAX; j++) {
      const u8 *c = Compact(r->body, p, j);
      if (Half(c + 6) > SPECIES_MAX || Half(c + 8) > ITEM_MAX) return FALSE;
      for (u32 m = 0; m < 4; m++)
        if (Half(c + 28 + 2 * m) > MOVE_MAX) return FALSE;
    }
  }
  return TRUE;
}

namespace {
// The CRC lies outside the scrambled bytes, so the seed is available beforehand. Running this
// twice on one buffer would garble the body again.
void Descramble(RecordedBattle *r) { sub_02030258(r->body, RECORDING_BODY_SIZE, SeedOf(r->bodyCrc)); }

u32 Judge(SaveData *save, const RecordedBattle *r) {
  if (sub_02030154(save, r)) return RECORDING_NONE;
  return sub_0203018C(save, r) ? RECORDING_VALID : RECORDING_INVALID;
}
} // namespace

// ---------------------------------------------------------------- slots

u32 sub_0202FDA4(SaveData *save, RecordedBattle *record, u32 slot, u16 *subStep) {
  // The first call writes the chunk and opens the main save; later calls push that save on until
  // it ends. Both writes are needed because the chunk write changes the key record in the save
  // data. A return of 0 means call again, with subStep left untouched.
  if (*subStep == 0) {
    sub_0201A728(SOFT_RESET_SAVING);
    sub_0201A748(SAVING_HEAP);
    const u32 written = sub_02027134(save, record, slot);
    if (written == EXTRA_WRITE_DONE) {
      Save_PrepareForAsyncWrite(save, WRITE_MAIN_SAVE);
      *subStep = 1;
      return 0;
    }
    // Each way out that ends the job undoes the two calls made at the start. They stay in force
    // between calls, so a started save has to be driven to its end.
    sub_0201A774();
    sub_0201A738(SOFT_RESET_SAVING);
    return written;
  }
  const s32 r = Save_WriteFileAsync(save);
  if (r == SAVE_DONE || r == SAVE_FAILED) {
    *subStep = 0;
    sub_0201A774();
    sub_0201A738(SOFT_RESET_SAVING);
  }
  return (u32)r;
}

u32 sub_0202FE14(SaveData *save, u32 mode, u32 number, u32 slot, u16 *step, u16 *subStep) {
  if (*step == 0) {
    if (!sRecording) return SAVE_FAILED;
    RecordedBattle *r = sRecording;
    // The order matters: the header is read from the clear body, the body's magic goes in before
    // its CRC is taken, and the CRC must exist before scrambling, as it supplies the seed.
    sub_0202FF08(save, &r->header, r->body, mode, number);
    r->header.magic = RECORDING_MAGIC;
    r->header.crc = QJX_CalcCRC16(&r->header, HEADER_CRC_BYTES);
    PutHalf(r->body + BODY_MAGIC, RECORDING_MAGIC);
    r->bodyCrc = QJX_CalcCRC16(r->body, RECORDING_BODY_SIZE);
    // The buffer stays scrambled from here on, so step 0 must not run again on it and the input
    // getter no longer returns recorded values.
    sub_02030250(r->body, RECORDING_BODY_SIZE, SeedOf(r->bodyCrc));
    *subStep = 0;
    *step = 1;
    return 0;
  }
  if (*step == 1) return sRecording ? sub_0202FDA4(save, sRecording, slot, subStep) : SAVE_FAILED;
  return 0;
}

// Returns TRUE in every case; the outcome is in status alone. The previous recording is gone even
// if the slot number is refused, and after a failed read the buffer may still exist and needs
// sub_0202FC24.
BOOL sub_0202FC90(SaveData *save, u32 heapId, u32 *status, BattleSetup *setup, u32 slot) {
  if (sRecording) sub_0202FC24();
  if (slot >= RECORDING_SLOTS) {
    *status = RECORDING_READ_FAILED;
    return TRUE;
  }
  u32 read;
  sRecording = static_cast<RecordedBattle *>(sub_0202711C(save, heapId, &read, slot));
  if (!sRecording || read != EXTRA_READ_GOOD) {
    *status = RECORDING_READ_FAILED;
    return TRUE;
  }
  Descramble(sRecording);
  *status = Judge(save, sRecording);
  if (*status == RECORDING_VALID && setup) sub_020304F0(setup, save);
  return TRUE;
}

// Checks a slot in a temporary buffer and leaves sRecording alone. After a read, status holds the
// chunk's read result, while the verdict on the content is the return value.
BOOL sub_0202FD28(SaveData *save, u32 heapId, u32 *status, u32 slot) {
  if (slot >= RECORDING_SLOTS) {
    *status = RECORDING_READ_FAILED;
    return FALSE;
  }
  RecordedBattle *r = static_cast<RecordedBattle *>(sub_0202711C(save, heapId, status, slot));
  if (!r) return FALSE;
  BOOL valid = FALSE;
  if (*status == EXTRA_READ_GOOD) {
    Descramble(r);
    valid = Judge(save, r) == RECORDING_VALID;
  }
  Heap_Free(r);
  return valid;
}

// A received recording is checked as a stored one; one that fails is kept
// for the caller to free but sets nothing up.
u32 sub_02030814(const u8 *profile, const RecordedBattleHeader *header, const u8 *body, BattleSetup *setup,
                 SaveData *save) {
  // The buffer must already exist, as made by sub_0202FBF0. Its old recording is overwritten
  // before the new one is checked.
  if (!Need(sRecording)) return RECORDING_INVALID;
  std::memcpy(&sRecording->header, header, sizeof sRecording->header);
  // Runs past the body on purpose to bring its CRC along, which Descramble needs for the seed.
  std::memcpy(sRecording->body, body, BODY_WITH_CRC);
  std::memcpy(sRecording->profile, profile, RECORDING_PROFILE_SIZE);
  Descramble(sRecording);
  const u32 status = sub_0203018C(save, sRecording) ? RECORDING_VALID : RECORDING_INVALID;
  if (status == RECORDING_VALID && setup) sub_020304F0(setup, save);
  return status;
}

} // namespace QZ_NS
