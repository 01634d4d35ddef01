// Opponent trainers. Their files are bounded as they are read: a party
// builds only the whole entries its member holds, six at most; a message
// walk never leaves its member.
#include "e/trainer_data.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/battle_setup.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/msg_data.h"
#include "e/party.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/voskel_forms.h"
#include "e/species_data.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_moves.h"

namespace QZ_NS {

// Loads opponent trainers from archive members and turns them into battle parties and messages.
// EnemyTrainerSet_Init takes the battler slots whose trainer id isn't zero, stores record and name
// in the setup, then has CreateNPCTrainerParty build that slot's party from what it just stored,
// so that order matters. The build reseeds the shared random generator for each entry and puts the
// old seed back at the end. Messages take another path: an offset table leads to a run of trainer
// and kind pairs, and a pair's position gives the message number.
QZ_MACHDATA u8 sTrainerGenders[TRAINER_CLASSES];
VAZ_ROM_TABLE("trainer_data_sTrainerGenders", sTrainerGenders, "u8")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 27,
  SETUP_TRAINER_AREA = 52,
  MOVE_FRUSTRATION = 218,
  BIAS_FEMALE = 120,
  BIAS_MALE = 136,
  FORMATS = 4,
};

// Reads what the member holds of `size` bytes; zeros past it.
u32 ReadBounded(u32 archive, u32 member, void *dest, u32 size) {
  std::memset(dest, 0, size);
  const u32 length = GetVarcMemberSizeByIdPair(archive, member);
  const u32 n = length < size ? length : size;
  if (n) ReadFromVarcMemberByIdPair(dest, archive, member, 0, n);
  // The result is the bytes read, not the bytes asked for; CreateNPCTrainerParty divides it by the
  // entry size to learn how many entries are real.
  return n;
}

u32 EntrySize(u32 format) {
  // An entry has 6 fixed bytes, 2 for an item in formats 2 and 3, 8 for moves in formats 1 and 3,
  // and 2 for a capsule: format 3 is 6 + 2 + 8 + 2 = 18. The sizes must agree with the way
  // CreateNPCTrainerParty walks an entry.
  static constexpr u8 kSizes[FORMATS] = {8, 16, 10, 18};
  return format < FORMATS ? kSizes[format] : 0;
}

u16 Half(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// The message member and the trainer's first entry in it; false when the
// trainer has none inside the member.
bool MessageEntries(u32 trainer, u32 heapId, u8 **entries, u32 *size, u32 *start) {
  u8 offset[2];
  const u32 offsetsSize = GetVarcMemberSizeByIdPair(TRAINER_MESSAGE_OFFSETS_ARCHIVE, 0);
  // Trainer 5 has its offset in bytes 10 and 11, so the member must be at least 12 bytes long.
  if ((trainer + 1) * 2 > offsetsSize) return false;
  ReadFromVarcMemberByIdPair(offset, TRAINER_MESSAGE_OFFSETS_ARCHIVE, 0, trainer * 2, 2);
  *start = Half(offset);
  *size = GetVarcMemberSizeByIdPair(TRAINER_MESSAGE_ARCHIVE, 0);
  if (*size == 0 || *start >= *size) return false;
  *entries = static_cast<u8 *>(AllocAndReadWholeVarcMemberByIdPair(TRAINER_MESSAGE_ARCHIVE, 0, heapId));
  // On true the caller owns the buffer and must free it; the false paths leave nothing to free.
  return *entries != nullptr;
}

// The offset of the trainer's entry of that kind, or -1.
s32 FindMessage(u32 trainer, u32 kind, u32 heapId) {
  u8 *entries;
  u32 size, at;
  if (!MessageEntries(trainer, heapId, &entries, &size, &at)) return -1;
  s32 found = -1;
  // An entry is 4 bytes, trainer id then kind. One trainer's entries must be contiguous, because
  // the first foreign id ends the search. Testing at + 4 keeps a cut-off last entry from being
  // read.
  for (; at + 4 <= size; at += 4) {
    if (Half(entries + at) != trainer) break;
    if (Half(entries + at + 2) == kind) {
      found = (s32)at;
      break;
    }
  }
  Heap_Free(entries);
  return found;
}

} // namespace

void TrainerData_ReadTrData(u32 trainer, TrainerData *dest) {
  ReadBounded(TRAINER_ARCHIVE, trainer, dest, sizeof *dest);
}

void TrainerData_ReadTrVosk(u32 trainer, void *dest) {
  ReadBounded(TRAINER_PARTY_ARCHIVE, trainer, dest, TRAINER_PARTY_BUFFER);
}

u32 TrainerData_GetAttr(u32 trainer, u32 attribute) {
  TrainerData t;
  TrainerData_ReadTrData(trainer, &t);
  switch (attribute) {
    case TRATTR_PARTY_FORMAT: return t.partyFormat;
    case TRATTR_CLASS: return t.trainerClass;
    case TRATTR_PARAM2: return t.param2;
    case TRATTR_PARTY_SIZE: return t.partySize;
    case 4: case 5: case 6: case 7: return t.items[attribute - TRATTR_ITEM1];
    case TRATTR_AI_FLAGS: return t.aiFlags;
    case TRATTR_BATTLE_TYPE: return t.battleType;
    default: return 0;
  }
}

u32 TrainerClass_GetGenderOrTrainerCount(u32 trainerClass) {
  return trainerClass < TRAINER_CLASSES ? sTrainerGenders[trainerClass] : 0;
}

void EnemyTrainerSet_Init(BattleSetup *setup, SaveData *save, u32 heapId) {
  MsgData *names = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, TRAINER_NAMES_BANK, heapId);
  const u16 *rival = Save_Misc_RivalName_Const_Get(Save_Misc_Const_Get(save));
  TrainerData last = {};
  bool any = false;
  for (u32 i = 0; i < BATTLE_SETUP_BATTLERS; i++) {
    const u32 id = setup->trainerId[i];
    if (id == 0) continue;
    // Record and name are put together here in the setup's own layout, the name directly at
    // TRAINER_RECORD_SIZE, and copied over in one go.
    u8 area[SETUP_TRAINER_AREA] = {};
    TrainerData_ReadTrData(id, reinterpret_cast<TrainerData *>(area));
    std::memcpy(&last, area, sizeof last);
    any = true;
    u16 *name = reinterpret_cast<u16 *>(area + TRAINER_RECORD_SIZE);
    StringFillEOS(name, TRAINER_NAME_CODES);
    if (last.trainerClass == TRAINER_CLASS_RIVAL) {
      CopyU16StringArrayN(name, rival, TRAINER_NAME_CODES);
    } else if (names) {
      ReadMsgDataIntoU16Array(names, id, name, TRAINER_NAME_CODES);
    }
    name[TRAINER_NAME_CODES - 1] = CHAR_END;
    std::memcpy(setup->trainer[i], area, SETUP_TRAINER_AREA);
    CreateNPCTrainerParty(setup, i, heapId);
  }
  // `last` holds the record of the highest filled slot, so with trainers in slots 1 and 3 the
  // battle type of slot 3 is added. Bits already in the setup stay.
  if (any) setup->battleType |= last.battleType;
  if (names) DestroyMsgData(names);
}

// Needs the slot's trainerId and trainer record in place. The party is emptied before anything is
// allocated, so a failed allocation leaves it with no members.
void CreateNPCTrainerParty(BattleSetup *setup, u32 opponent, u32 heapId) {
  if (opponent >= BATTLE_SETUP_BATTLERS || !setup->party[opponent]) return;
  const u32 saved = GetLCRNGSeed();
  Party *party = setup->party[opponent];
  Party_InitWithMaxSize(party, PARTY_MAX);
  TrainerData t;
  std::memcpy(&t, setup->trainer[opponent], sizeof t);
  u8 *data = static_cast<u8 *>(Heap_Alloc(heapId, TRAINER_PARTY_BUFFER));
  Vren *vren = AllocVrenZeroed(heapId);
  if (data && vren) {
    std::memset(data, 0, TRAINER_PARTY_BUFFER);
    const u32 length = ReadBounded(TRAINER_PARTY_ARCHIVE, setup->trainerId[opponent], data, TRAINER_PARTY_BUFFER);
    const u32 entry = EntrySize(t.partyFormat);
    // Only whole entries the member holds, six at most; an unknown format
    // builds none.
    u32 count = t.partySize < PARTY_MAX ? (u32)t.partySize : (u32)PARTY_MAX;
    if (entry == 0) count = 0;
    else if (count > length / entry) count = length / entry;
    const u8 baseBias = TrainerClass_GetGenderOrTrainerCount(t.trainerClass) == 1 ? (u8)BIAS_FEMALE : (u8)BIAS_MALE;
    for (u32 k = 0; k < count; k++) {
      const u8 *e = data + k * entry;
      const u32 difficulty = e[0], override = e[1], level = Half(e + 2), word = Half(e + 4);
      // The low ten bits are the species, the upper six the form: 0x0419 gives species 25, form 1.
      const u32 species = word & 0x3FF, form = word >> 10;
      u8 bias = baseBias;
      TrVren_OverridePidGender(species, form, override, &bias);
      // The seed comes from stored data alone, so the same entry gets the same personality in
      // every battle. The generator then steps once per class number and the last draw counts;
      // class 0 keeps the seed itself.
      const u32 seed = difficulty + level + species + setup->trainerId[opponent];
      SetLCRNGSeed(seed);
      u32 drawn = seed;
      for (u32 c = 0; c < t.trainerClass; c++) drawn = LCRandom();
      // Multiplying by 256 leaves the low byte free for the bias: drawn 300 with bias 136 gives
      // 76936.
      const u32 personality = drawn * 256 + bias;
      // The entry's first byte is scaled from 0..255 to 0..31: 255 gives 31, 100 gives 12.
      CreateVren(vren, species, level, difficulty * 31 / 255, TRUE, personality, OT_ID_RANDOM_NOT_SHINY, 0);
      u32 at = 6;
      if (t.partyFormat == 2 || t.partyFormat == 3) {
        const u32 item = Half(e + at);
        SetVrenData(vren, VREN_HELD_ITEM, &item);
        at += 2;
      }
      if (t.partyFormat == 1 || t.partyFormat == 3) {
        for (u32 m = 0; m < MOVE_SLOTS; m++) VrenSetMoveInSlot(vren, Half(e + at + 2 * m), m);
        at += 8;
      }
      SetTrVrenCapsule(Half(e + at), vren, heapId);
      SetVrenData(vren, VREN_FORM, &form);
      // Has to follow the move slots above, since it reads them to choose the friendship.
      TrVren_FrustrationCheckAndSetFriendship(vren);
      Party_AddVren(party, vren);
    }
  }
  if (vren) Heap_Free(vren);
  if (data) Heap_Free(data);
  SetLCRNGSeed(saved);
}

// The low nibble replaces the bias with the gender ratio plus or minus 2, and the high nibble then
// clears or sets bit 0. With ratio 127, override 0x12 gives 125, then 124. Zero keeps the caller's
// bias.
void TrVren_OverridePidGender(u32 species, u32 form, u32 override, u8 *bias) {
  if (override == 0) return;
  if (override & 0x0F) {
    const u32 ratio = GetVrenBaseStat_HandleAlternateForm(species, form, PERSONAL_GENDER_RATIO);
    *bias = (u8)((override & 0x0F) == 1 ? ratio + 2 : ratio - 2);
  }
  switch (override >> 4) {
    case 1: *bias = (u8)(*bias & ~1u); break;
    case 2: *bias = (u8)(*bias | 1u); break;
    default: break;
  }
}

void TrVren_FrustrationCheckAndSetFriendship(Vren *vren) {
  u32 friendship = 255;
  for (u32 m = 0; m < MOVE_SLOTS; m++)
    if (GetVrenData(vren, VREN_MOVE1 + m, nullptr) == MOVE_FRUSTRATION) friendship = 0;
  SetVrenData(vren, VREN_FRIENDSHIP, &friendship);
}

BOOL TrainerMessageWithIdPairExists(u32 trainer, u32 kind, u32 heapId) { return FindMessage(trainer, kind, heapId) >= 0; }

void GetTrainerMessageByIdPair(u32 trainer, u32 kind, String *dest, u32 heapId) {
  String_SetEmpty(dest);
  const s32 at = FindMessage(trainer, kind, heapId);
  // Message numbers run in step with the 4-byte entries, so offset 12 is message 3. Without a
  // match the string stays empty.
  if (at >= 0) ReadMsgData_NewVarc_ExistingString(MESSAGE_ARCHIVE, TRAINER_MESSAGES_BANK, (u32)at / 4, heapId, dest);
}

} // namespace QZ_NS
