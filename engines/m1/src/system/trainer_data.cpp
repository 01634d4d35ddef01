// Opponent trainers: data records and party files of the ROM, parties built
// from a generator seeded by the trainer's own numbers, class tables and
// the battle message index. Counts, formats, classes and offsets from the
// files are kept inside what the files and tables hold.
#include "m1/trainer_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/arc.h"
#include "m1/main.h"
#include "m1/msgdata.h"
#include "m1/personal.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Reads a trainer's fixed record and party file from the ROM archives and derives parties, class
// properties and battle messages from them. TrainerUtil_LoadParty is the main path: it checks the
// format and count against the file's length, then builds each member from a seed made of the
// entry and the trainer number, so the same trainer gets the same party each time. Class lookups
// share one packed table through GetTrainerClassSpecialId, and both message functions search
// through FindMessage.
enum : u32 {
  PARTY_FORMATS = 4,
  SPECIAL_NONE = 28,
  BGM_GROUP_NONE = 12,
  PEDESTAL_NONE = 17,
  MOVE_NO_FRIENDSHIP = 218,
  FRIENDSHIP_FULL = 255,
};

QZ_MACHDATA char trainer_data_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "trainer_data_sFileName", trainer_data_sFileName, "u8")
QZ_MACHDATA static u8 sTrainerClassSex[TRAINER_CLASSES];
// Each entry packs three values: bits 0-6 the class, 7-10 the BGM group, 11-15 the pedestal.
// 0x1285 is class 5, group 5, pedestal 2.
QZ_MACHDATA static u16 sSpecialClasses[TRAINER_SPECIAL_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "trainer_data_sTrainerClassSex", sTrainerClassSex, "u8")
QZ_ASSET(QZ_GAME_CODE, "trainer_data_sSpecialClasses", sSpecialClasses, "u16")

static u16 U16At(const u8 *b, u32 at) { return (u16)(b[at] | b[at + 1] << 8); }

void TrainerData_ReadTrainerData(u32 trainer, TrainerData *dest) {
  VskData_ReadMember(ARC_TRAINER_DATA, trainer, dest, TRAINER_DATA_SIZE_BYTES);
}

// The party file into 108 cleared bytes; its length to *length.
static void ReadParty(u32 trainer, u8 *dest, u32 *length) {
  // Clearing first makes whatever a short or absent file doesn't cover read as zero. The
  // destination must hold TRAINER_PARTY_BYTES, whatever the file's length.
  std::memset(dest, 0, TRAINER_PARTY_BYTES);
  // A trainer past the end of the archive counts as an empty file and is not read.
  u32 n = trainer < QJL_ArcSysGetDataMax(ARC_TRAINER_PARTY) ? QJL_ArcSysGetDataLength(ARC_TRAINER_PARTY, trainer) : 0;
  if (n > TRAINER_PARTY_BYTES) n = TRAINER_PARTY_BYTES;
  if (n) QJL_ArcSysReadRange(dest, ARC_TRAINER_PARTY, trainer, 0, n);
  if (length) *length = n;
}

void TrainerData_ReadPartyData(u32 trainer, void *dest) { ReadParty(trainer, (u8 *)dest, nullptr); }

u32 TrainerData_GetParam(u32 trainer, u32 parameter) {
  TrainerData d;
  // The whole record is read again on each call; a caller that needs several fields does better
  // with one TrainerData_ReadTrainerData.
  TrainerData_ReadTrainerData(trainer, &d);
  switch (parameter) {
  case 0: return d.format;
  case 1: return d.trainerClass;
  case 2: return d.byte2;
  case 3: return d.partyCount;
  case 4: case 5: case 6: case 7: return d.items[parameter - 4];
  case 8: return d.aiFlags;
  case 9: return d.byte16 & 1;
  case 10: return d.byte17;
  case 11: return d.value18;
  default: return 0;
  }
}

u32 TrainerClass_GetSex(u32 trainerClass) { return trainerClass < TRAINER_CLASSES ? sTrainerClassSex[trainerClass] : 0; }

u32 GetTrainerClassSpecialId(u32 trainerClass) {
  // The first matching row wins. Only seven bits are compared, so a class above 127 is never found
  // and gets SPECIAL_NONE, which the two lookups below turn into their own none values.
  for (u32 i = 0; i < TRAINER_SPECIAL_CLASSES; i++)
    if ((sSpecialClasses[i] & 0x7F) == trainerClass) return i;
  return SPECIAL_NONE;
}

u32 GetTrainerClassBGMGroupId(u32 trainerClass) {
  const u32 row = GetTrainerClassSpecialId(trainerClass);
  return row < TRAINER_SPECIAL_CLASSES ? (sSpecialClasses[row] >> 7) & 0xF : (u32)BGM_GROUP_NONE;
}

u32 GetTrainerClassBattlePedestal(u32 trainerClass) {
  const u32 row = GetTrainerClassSpecialId(trainerClass);
  return row < TRAINER_SPECIAL_CLASSES ? (u32)(sSpecialClasses[row] >> 11) : (u32)PEDESTAL_NONE;
}

// ---------------------------------------------------------------- messages

// The byte offset of the message entry, or -1: the list scanned from the
// trainer's offset, stopping at another trainer's entry when `firstOnly`.
static s32 FindMessage(u32 trainer, u32 kind, BOOL firstOnly, HeapID heap) {
  // Archives without the index hold no messages (and never reach the
  // archive's assertion).
  if (!QJL_ArcSysGetDataMax(ARC_TRAINER_MSG_OFFSETS) || !QJL_ArcSysGetDataMax(ARC_TRAINER_MSG_LIST)) return -1;
  u32 offsetsLen = 0, listLen = 0;
  auto *offsets = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_TRAINER_MSG_OFFSETS, 0, FALSE, (HeapID)(heap | 0x8000), &offsetsLen);
  auto *list = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_TRAINER_MSG_LIST, 0, FALSE, (HeapID)(heap | 0x8000), &listLen);
  s32 found = -1;
  // The 64-bit sum can't wrap for a huge trainer number. Trainer 10 uses bytes 20 and 21, so the
  // index must be at least 22 bytes long.
  if ((u64)trainer * 2 + 2 <= offsetsLen) {
    for (u32 o = U16At(offsets, trainer * 2); (u64)o + 4 <= listLen; o += 4) {
      // A list entry is four bytes: the trainer, then the message kind.
      const u32 who = U16At(list, o), what = U16At(list, o + 2);
      if (who == trainer && what == kind) {
        found = (s32)o;
        break;
      }
      // The existence check gives up at the first entry of another trainer, while loading searches
      // on to the end of the list.
      if (firstOnly && who != trainer) break;
    }
  }
  QJL_HeapFree(list);
  QJL_HeapFree(offsets);
  return found;
}

BOOL TrainerMsg_CheckExists(u32 trainer, u32 kind, HeapID heap) { return FindMessage(trainer, kind, TRUE, heap) >= 0; }

void TrainerMsg_Load(u32 trainer, u32 kind, QJL_StrBuf *buffer, HeapID heap) {
  const s32 at = FindMessage(trainer, kind, FALSE, heap);
  QJL_MsgData *m = at >= 0 && MSG_TRAINER_MESSAGES < QJL_ArcSysGetDataMax(ARC_MESSAGES)
                       ? QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, MSG_TRAINER_MESSAGES, heap)
                       : nullptr;
  if (!m) {
    QJL_StrBufClear(buffer);
    return;
  }
  // List entries and messages run in parallel, so the byte offset over the entry size is the
  // message number: offset 40 is message 10.
  QJL_MsgDataLoadStrbuf(m, (u32)at / 4, buffer);
  QJL_MsgDataFree(m);
}

// ---------------------------------------------------------------- parties

static u32 EntrySize(u32 format) {
  // The common part is 8 bytes. Formats 2 and 3 add a 2-byte value, formats 1 and 3 add four
  // 2-byte moves. The format must already be below PARTY_FORMATS.
  static constexpr u8 kSizes[PARTY_FORMATS] = {8, 16, 10, 18};
  return kSizes[format];
}

static u32 TrainerUtil_CalcBasePID(u32 species, u32 form, u32 flags, u32 base) {
  const u32 sex = flags & 0xF, ability = flags >> 4;
  // The distance of 2 from the ratio leaves room for the ability bit below. With ratio 127 and
  // flags 0x11, the base is 129 and then 128, still above the ratio. Without a sex the base passed
  // in is kept.
  if (sex) {
    const u32 ratio = QVL_PersonalGetParamSingle(species, form, PERSONAL_SEX_RATIO);
    base = sex == 1 ? ratio + 2 : ratio - 2;
  }
  if (ability == 1) base &= ~1u;
  if (ability == 2) base |= 1;
  return base;
}

static void TrainerUtil_SetupVsk(PartyVsk *r, u32 trainer, u32 species, u32 form, u32 flags, u32 pid) {
  BOOL noFriendship = FALSE;
  // This reads the move slots, so the moves must be final before this function is called.
  for (u32 s = 0; s < MOVE_SLOTS; s++) noFriendship = noFriendship || VoskParty_GetParam(r, 54 + s, nullptr) == MOVE_NO_FRIENDSHIP;
  VoskParty_SetParam(r, 9, noFriendship ? 0u : (u32)FRIENDSHIP_FULL);
  VoskParty_SetParam(r, 111, form);
  const u32 ability = flags >> 4;
  if (ability == 3) {
    VoskParty_SetHiddenAbil(r, species, form);
  } else if (ability != 0) {
    // A species without a second ability falls back to its first.
    const u32 second = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_2);
    VoskParty_SetParam(r, 10, ability == 2 && second ? second
                                                     : QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_1));
  }
  // The bits above the low byte come from the random draw: a draw of 1234 with a base below 256
  // gives nature 9. Two trainer and species pairs have theirs fixed.
  u32 nature = (pid >> 8) % 25;
  if (trainer == 586 && species == 643) nature = 13;
  if (trainer == 587 && species == 644) nature = 10;
  VoskParty_SetParam(r, 112, nature);
  VoskParty_RecalcStats(r);  // the form and nature the stats come from
}

void TrainerUtil_LoadParty(u32 trainer, VoskParty *party, HeapID heap) {
  VoskParty_InitCore(party, PARTY_SLOTS);
  const HeapID tail = (HeapID)(heap | 0x8000);
  auto *data = (TrainerData *)QJL_HeapAllocate(tail, sizeof(TrainerData), FALSE, trainer_data_sFileName, __LINE__);
  auto *file = (u8 *)QJL_HeapAllocate(tail, TRAINER_PARTY_BYTES, FALSE, trainer_data_sFileName, __LINE__);
  TrainerData_ReadTrainerData(trainer, data);
  u32 length = 0;
  ReadParty(trainer, file, &length);
  u32 format = data->format, count = data->partyCount;
  if (format >= PARTY_FORMATS) {
    std::fprintf(stderr, "qzport: trainer %u: party format %u is none of 0-3; read as 0\n", trainer, format);
    format = 0;
  }
  const u32 size = EntrySize(format);
  // With format 3 a file of 50 bytes holds two whole entries of 18, so a count of 3 is cut to 2.
  if (count > PARTY_SLOTS || count * size > length) {
    const u32 fits = length / size < PARTY_SLOTS ? length / size : PARTY_SLOTS;
    std::fprintf(stderr, "qzport: trainer %u: a party of %u in a file of %u bytes; %u of them are read\n", trainer,
                 count, length, count < fits ? count : fits);
    if (count > fits) count = fits;
  }
  u32 base = TrainerClass_GetSex(data->trainerClass) == 1 ? 120 : 136;
  PartyVsk *r = (PartyVsk *)QJL_HeapAllocate(tail, PARTYVSK_SIZE, FALSE, trainer_data_sFileName, __LINE__);
  for (u32 i = 0; i < count; i++) {
    const u8 *e = file + i * size;
    const u32 difficulty = e[0], flags = e[1], level = U16At(e, 2), species = U16At(e, 4), form = U16At(e, 6);
    // base lives outside the loop, so an entry with flags of 0 takes over the base left by the
    // entry before it.
    if (flags) base = TrainerUtil_CalcBasePID(species, form, flags, base);
    const u32 seed = difficulty + level + species + trainer;
    MATHRandContext32 rng;
    MATH_InitRand32(&rng, seed);
    u32 rnd = seed;
    // The class sets the number of draws and only the last is kept. Class 0 draws nothing and uses
    // the seed itself. Changing either changes every party.
    for (u32 d = 0; d < data->trainerClass; d++) rnd = MATH_Rand32(&rng, 0x10000);
    const u32 pid = (rnd << 8) + base;
    // Scales 0-255 down to 0-31, so 128 becomes 15. The next line repeats that value in six 5-bit
    // fields.
    const u32 iv = difficulty * 31 / 255;
    const u32 ivs = iv | iv << 5 | iv << 10 | iv << 15 | iv << 20 | iv << 25;
    VoskParty_CreateVsk(r, species, level, VSK_TID_NOT_RARE, ivs, pid);
    if (format == 2 || format == 3) VoskParty_SetParam(r, 6, U16At(e, 8));
    if (format == 1 || format == 3) {
      // In format 3 the moves start after the extra 2-byte value.
      const u32 movesAt = format == 1 ? 8 : 10;
      for (u32 s = 0; s < MOVE_SLOTS; s++) VoskParty_SetMove(r, U16At(e, movesAt + 2 * s), s);
    }
    TrainerUtil_SetupVsk(r, trainer, species, form, flags, pid);
    VoskParty_AddVsk(party, r);
  }
  QJL_HeapFree(r);
  QJL_HeapFree(file);
  QJL_HeapFree(data);
}

} // namespace QZ_NS
