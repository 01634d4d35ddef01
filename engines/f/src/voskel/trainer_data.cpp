// Trainer data: a trainer's creatures are generated from its party list
// with the engine's generator seeded per entry, so the same trainer always
// fields the same creatures; the game's own sequence is put back after.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/species_data.h"
#include "f/string.h"
#include "f/trainer_data.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {
// Turns trainer records from the archives into battle-ready parties and finds the trainers'
// messages. Trainer_Encounter fills the battle's trainer data for each battler with an id, then
// has BuildParty decode that trainer's list, whose entry layout depends on the record's type. The
// order matters, since BuildParty reads the record from the battle data. The message functions
// share a table of id and type pairs, whose position also gives the number of the text.
constexpr u32 MESSAGE_ARCHIVE = 26, FEMALE = 1, BIAS_FEMALE = 120, BIAS_OTHER = 136, MAX_DIFFICULTY = 255,
              MAX_IV = 31, SPECIES_MASK = 0x3FF, FORM_SHIFT = 10, PARTY_TYPES = 4, MESSAGE_ENTRY = 4;
// Entry sizes by party type: 0 plain, 1 moves, 2 item, 3 item and moves.
constexpr u32 ENTRY_SIZE[PARTY_TYPES] = {8, 16, 10, 18};
static_assert(VOSKEL_VALUE_HELD_ITEM == 6 && VOSKEL_VALUE_FORM == 112, "the field ids the parties set");
} // namespace

QZ_MACHDATA static u8 sTrainerClassGender[TRAINER_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "trainer_data_sTrainerClassGender", sTrainerClassGender, "u8")

u8 TrainerClass_Gender(u32 trainerClass) {
  return trainerClass < TRAINER_CLASSES ? sTrainerClassGender[trainerClass] : 0;
}

// An id the archive doesn't have gives a zeroed record.
void Trainer_Load(u32 trainerId, TrainerData *dest) {
  VoskelData_ReadMember(VARC_TRAINER_DATA, trainerId, dest, sizeof *dest);
}

// The party list, at most the buffer's bytes; the bytes read.
static u32 LoadParty(u32 trainerId, void *dest) {
  return VoskelData_ReadMember(VARC_TRAINER_PARTIES, trainerId, dest, TRAINER_PARTY_BUFFER);
}

// The buffer must hold TRAINER_PARTY_BUFFER bytes whatever the party's size, because the whole of
// it is cleared first.
void Trainer_LoadParty(u32 trainerId, void *dest) { LoadParty(trainerId, dest); }

// Reads the record anew on each call. An unknown parameter gives 0.
u32 Trainer_LoadParam(u32 trainerId, u32 paramId) {
  TrainerData t;
  Trainer_Load(trainerId, &t);
  switch (paramId) {
  case TRDATA_TYPE: return t.type;
  case TRDATA_CLASS: return t.trainerClass;
  case TRDATA_PARAM2: return t.param2;
  case TRDATA_PARTY_SIZE: return t.partySize;
  case TRDATA_ITEM_1:
  case TRDATA_ITEM_1 + 1:
  case TRDATA_ITEM_1 + 2:
  case TRDATA_ITEM_4: return t.items[paramId - TRDATA_ITEM_1];
  case TRDATA_PARAM8: return t.param8;
  case TRDATA_BATTLE_TYPE: return t.battleType;
  default: return 0;
  }
}

// Low byte first: 0x34, 0x12 gives 0x1234. Reading by bytes works at any alignment.
static u16 Word(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

static void BuildParty(FieldBattleDTO *dto, u32 slot, u32 heapId) {
  Party *party = dto->parties[slot];
  if (!party) return;
  // Saved before anything can draw a number and put back at the end, also when an allocation
  // failed or the type is unknown. The party is then left empty.
  const u32 seedBefore = LCRNG_GetSeed();
  Party_InitWithCapacity(party, PARTY_SIZE_MAX);
  u8 *list = (u8 *)Heap_Alloc(heapId, TRAINER_PARTY_BUFFER);
  Voskel *zuz = Voskel_New(heapId);
  const TrainerData &t = dto->trainerData[slot];
  const u32 trainerId = dto->trainerIDs[slot];
  if (list && zuz && t.type < PARTY_TYPES) {
    const u32 bytes = LoadParty(trainerId, list);
    const u32 entrySize = ENTRY_SIZE[t.type];
    // The archive's party size counts at most six entries, and only those
    // its member holds.
    u32 count = t.partySize < PARTY_SIZE_MAX ? (u32)t.partySize : (u32)PARTY_SIZE_MAX;
    // If a type 1 member has only 20 bytes, 20 / 16 = 1 entry is built even when the record says
    // three.
    if (count > bytes / entrySize) count = bytes / entrySize;
    const u32 bias = TrainerClass_Gender(t.trainerClass) == FEMALE ? BIAS_FEMALE : BIAS_OTHER;
    for (u32 i = 0; i < count; i++) {
      const u8 *e = list + i * entrySize;
      const u16 difficulty = Word(e), level = Word(e + 2), speciesWord = Word(e + 4);
      // The first six bytes are common to all types. An item, then four moves, follow if the type
      // has them, and the ball word closes the entry, so the pointer must be moved past each part
      // in this order.
      const u8 *rest = e + 6;
      u16 item = 0, moves[4] = {};
      if (t.type == 2 || t.type == 3) item = Word(rest), rest += 2;
      if (t.type == 1 || t.type == 3)
        for (u16 &m : moves) m = Word(rest), rest += 2;
      const u16 ball = Word(rest);
      // Made only from the entry and the trainer's id: difficulty 50, level 12, species 25 and
      // trainer 100 give 187. Changing the sum would change the creatures trainers field.
      const u32 seed = (u32)difficulty + level + (speciesWord & SPECIES_MASK) + trainerId;
      LCRNG_SetSeed(seed);
      u32 r = seed;
      // The generator is stepped once per class number, so equal entries in different classes can
      // differ. Class 0 takes no step and uses the seed itself.
      for (u32 d = 0; d < t.trainerClass; d++) r = LCRNG_Next();
      // The shift clears the low byte, so that byte is exactly the bias, 120 or 136, whatever r
      // is: r = 5 gives 1280 + 120 = 1400 for a FEMALE class.
      const u32 personality = (r << 8) + bias;
      // Scales 0 to 255 down to 0 to 31, rounding down: 255 gives 31 and 100 gives 12.
      const u32 ivs = difficulty * MAX_IV / MAX_DIFFICULTY;
      Voskel_InitWith(zuz, speciesWord & SPECIES_MASK, level, ivs, TRUE, personality, OTID_RANDOM_NO_SHINY, 0);
      if (t.type == 2 || t.type == 3) Voskel_SetValue(zuz, VOSKEL_VALUE_HELD_ITEM, &item);
      if (t.type == 1 || t.type == 3)
        for (u32 m = 0; m < 4; m++) Voskel_SetMoveSlot(zuz, moves[m], m);
      Voskel_SetBallSeal(ball, zuz, heapId);
      // The species word holds the species in its low ten bits and the form above them: 0x0819 is
      // species 25, form 2.
      const u8 form = (u8)(speciesWord >> FORM_SHIFT);
      Voskel_SetValue(zuz, VOSKEL_VALUE_FORM, &form);
      // The party takes a copy, so the one working record can be used again for the next entry.
      Party_AddVoskel(party, zuz);
    }
  }
  if (list) Heap_Free(list);
  if (zuz) Heap_Free(zuz);
  LCRNG_SetSeed(seedBefore);
}

// The battle data must come with its trainer ids set; a battler with id 0 is skipped and its party
// is left as it was.
void Trainer_Encounter(FieldBattleDTO *dto, const SaveData *save, u32 heapId) {
  TrainerData t;
  // Cleared so that the battle type added after the loop is 0 when no battler has a trainer.
  std::memset(&t, 0, sizeof t);
  MessageLoader *names = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, TRAINER_NAMES_BANK, heapId);
  const u16 *rival = MiscSaveBlock_RivalName((const MiscSaveBlock *)SaveData_MiscSaveBlockConst(save));
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    const u32 id = dto->trainerIDs[i];
    if (id == 0) continue;
    Trainer_Load(id, &t);
    dto->trainerData[i] = t;
    if (t.trainerClass == TRAINER_CLASS_RIVAL) {
      // The rival's name is the one kept in the save, not the one from the message bank.
      std::memcpy(dto->trainerData[i].name, rival, sizeof dto->trainerData[i].name);
    } else if (names) {
      // A name too long for the field is refused; the record's bytes stay.
      if (String *name = MessageLoader_GetNewString(names, id)) {
        String_ToChars(name, dto->trainerData[i].name, TRAINER_DATA_NAME_UNITS);
        String_Free(name);
      }
    }
    // Comes after the record is stored in the battle data, which is where the type, class and
    // party size are read from.
    BuildParty(dto, i, heapId);
  }
  dto->battleType |= t.battleType;
  MessageLoader_Free(names);
}

// The message table and where the trainer's entries begin; null when the
// table can't be read or the trainer's offset is past it.
static u8 *MessageTable(u32 trainerId, u32 heapId, u32 *size, u32 *start) {
  *size = VARC_GetMemberSizeByIndexPair(VARC_TRAINER_MESSAGE_TABLE, 0);
  const u32 offsets = VARC_GetMemberSizeByIndexPair(VARC_TRAINER_MESSAGE_OFFSETS, 0);
  // Each trainer has a two-byte offset, so trainer 10 needs the table to reach 22 bytes. The sum
  // is done in 64 bits so that a huge id can't wrap round and pass.
  if (*size == 0 || (u64)trainerId * 2 + 2 > offsets) return nullptr;
  u16 at = 0;
  VARC_ReadFromMemberByIndexPair(&at, VARC_TRAINER_MESSAGE_OFFSETS, 0, trainerId * 2, sizeof at);
  if (at >= *size) return nullptr;
  *start = at;
  // The caller frees the table.
  return (u8 *)VARC_AllocAtEndAndReadWholeMemberByIndexPair(VARC_TRAINER_MESSAGE_TABLE, 0, heapId);
}

// The offset of the trainer's entry of that type, or the table's size;
// with `ownOnly` the first entry of another trainer ends the search.
static u32 FindMessage(u32 trainerId, u32 messageType, u32 heapId, bool ownOnly) {
  u32 size = 0, start = 0;
  u8 *table = MessageTable(trainerId, heapId, &size, &start);
  // The size was set before any failure, so returning it means not found here as well.
  if (!table) return size;
  u32 found = size;
  // An entry is four bytes, id then type; a cut-off entry at the end is not read.
  for (u32 at = start; at + MESSAGE_ENTRY <= size; at += MESSAGE_ENTRY) {
    const u16 id = Word(table + at), type = Word(table + at + 2);
    if (id == trainerId && type == messageType) {
      found = at;
      break;
    }
    // Relies on a trainer's entries standing together from its offset on.
    if (ownOnly && id != trainerId) break;
  }
  Heap_Free(table);
  return found;
}

BOOL Trainer_HasMessageType(u32 trainerId, u32 messageType, u32 heapId) {
  const u32 size = VARC_GetMemberSizeByIndexPair(VARC_TRAINER_MESSAGE_TABLE, 0);
  // A result equal to the size means no entry, and an empty or missing table gives 0 < 0, which is
  // false.
  return FindMessage(trainerId, messageType, heapId, true) < size;
}

void Trainer_LoadMessage(u32 trainerId, u32 messageType, String *string, u32 heapId) {
  const u32 size = VARC_GetMemberSizeByIndexPair(VARC_TRAINER_MESSAGE_TABLE, 0);
  // Searches on past other trainers' entries, unlike Trainer_HasMessageType.
  const u32 at = FindMessage(trainerId, messageType, heapId, false);
  // The entry's position is the message's number: offset 12 is entry 3 and so message 3. With no
  // entry the string is emptied, so old text doesn't stay.
  if (at < size)
    MessageBank_GetStringFromVARC(MESSAGE_ARCHIVE, TRAINER_MESSAGES_BANK, at / MESSAGE_ENTRY, heapId, string);
  else
    String_Clear(string);
}

} // namespace QZ_NS
