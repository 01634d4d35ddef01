// Trainer data: records of archive 91, parties of archive 92 built the same
// way every time from their entries, lines through the index of archives
// 89 and 90, and the class tables.
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/trainer_data.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Turns a trainer id into what a battle needs: the trainer's record, name, party and spoken lines,
// with class tables for sprites, music and backgrounds. TrainerUtil_LoadTrainer fills a setup made
// by TrainerBattleSetup_Create, and TrainerUtil_LoadParty builds the creatures from packed
// entries. Their personality values come from a generator seeded by the entry and the trainer id,
// so the same data gives the same values. Ids from TRAINER_ID_FACILITY up share two records and
// take their lines from separate message files.
enum : u32 {
  ARC_TRAINER_LINES = 89,
  ARC_TRAINER_LINE_INDEX = 90,
  ARC_TRAINER_DATA = 91,
  ARC_TRAINER_PARTIES = 92,
  MSG_ARCHIVE_TEXT = 2,
  MSG_FACILITY_LINES_1 = 50,
  MSG_FACILITY_LINES_0 = 51,
  MSG_TRAINER_LINES = 381,
  MSG_TRAINER_NAMES = 382,
  FACILITY_RECORD = 660,
  FACILITY_RECORD_SPECIAL = 661,
  BACK_SPRITES = 32,
  SPECIAL_CLASSES = 29,
  PARTY_ENTRIES_MAX = 6,
  MOVE_NO_FRIENDSHIP = 218,
  BASE_PID_FEMALE_CLASS = 120,
  BASE_PID_OTHER_CLASS = 136,
};

// Found by using the class number as the index, unlike the other three tables, whose entries name
// their class.
struct ClassResource {
  u8 frontSprite;
  u8 sex;
  u16 eyeBgm;
};
struct ClassBackSprite {
  u16 trainerClass, sprite;
};
struct SpecialClass {
  u8 trainerClass, bgmGroup, pedestal;
};
struct ClassBackground {
  u16 trainerClass, background;
};

QZ_MACHDATA static ClassResource TRAINER_CLASS_RESOURCES[TRAINER_CLASS_COUNT];
QZ_MACHDATA static ClassBackSprite TRAINER_CLASS_BACK_SPRITES[BACK_SPRITES];
QZ_MACHDATA static SpecialClass SPECIAL_TRAINER_CLASSES[SPECIAL_CLASSES];
QZ_MACHDATA static ClassBackground TR_CLASS_BATTLE_BG_OVERRIDES[1];
// The format strings spell out the struct fields in order, so a changed struct needs its string
// changed too.
QZ_ASSET(QZ_GAME_CODE, "trainer_data_TRAINER_CLASS_RESOURCES", TRAINER_CLASS_RESOURCES, "u8*2,u16")
QZ_ASSET(QZ_GAME_CODE, "trainer_data_TRAINER_CLASS_BACK_SPRITES", TRAINER_CLASS_BACK_SPRITES, "u16*2")
QZ_ASSET(QZ_GAME_CODE, "trainer_data_SPECIAL_TRAINER_CLASSES", SPECIAL_TRAINER_CLASSES, "u8*3")
QZ_ASSET(QZ_GAME_CODE, "trainer_data_TR_CLASS_BATTLE_BG_OVERRIDES", TR_CLASS_BATTLE_BG_OVERRIDES, "u16*2")

// ---------------------------------------------------------------- records

BOOL TrainerUtil_IsIDBattleInst(u32 trainer) { return trainer >= TRAINER_ID_FACILITY; }

// Facility trainers have no record of their own: ids 1900 to 1919 share member 661 and the rest
// share 660. Parties do not go through this mapping, as TrainerData_ReadParty uses the id itself.
static u32 DataMember(u32 trainer) {
  if (trainer < TRAINER_ID_FACILITY) return trainer;
  return trainer >= 1900 && trainer <= 1919 ? FACILITY_RECORD_SPECIAL : FACILITY_RECORD;
}

void TrainerData_ReadTrainerData(u32 trainer, TrainerData *out) {
  VskData_ReadMember(ARC_TRAINER_DATA, DataMember(trainer), out, TRAINER_DATA_SIZE);
}

// A member larger than the buffer is cut to it.
void TrainerData_ReadParty(u32 trainer, void *out) {
  VskData_ReadMember(ARC_TRAINER_PARTIES, trainer, out, TRAINER_PARTY_BUFFER);
}

// Reads the record from the archive again for each call, so code that wants several fields does
// better with one TrainerData_ReadTrainerData. Parameters 4 to 7 are the four items, and an
// unknown parameter gives 0.
u32 TrainerData_GetParam(u32 trainer, u32 p) {
  TrainerData d;
  TrainerData_ReadTrainerData(trainer, &d);
  switch (p) {
  case 0: return d.format;
  case 1: return d.trainerClass;
  case 2: return d.battleType;
  case 3: return d.partyCount;
  case 4: case 5: case 6: case 7: return d.items[p - 4];
  case 8: return d.aiFlags;
  case 9: return d.fieldAction & 1;
  case 10: return d.prizeFactor;
  case 11: return d.prizeItem;
  default: return 0;
  }
}

// ---------------------------------------------------------------- classes

u8 TrainerClass_GetSex(u32 c) { return c < TRAINER_CLASS_COUNT ? TRAINER_CLASS_RESOURCES[c].sex : 0; }

// Bit 0 of flags asks for the back sprite. A class missing from the back sprite table falls back
// to sprite 0 if its sex is 1 and to sprite 1 otherwise.
u8 GetTrSpriteBaseDatID(u32 c, u32 flags) {
  if (!(flags & 1)) return c < TRAINER_CLASS_COUNT ? TRAINER_CLASS_RESOURCES[c].frontSprite : 0;
  for (const ClassBackSprite &b : TRAINER_CLASS_BACK_SPRITES)
    if (b.trainerClass == c) return (u8)b.sprite;
  return TrainerClass_GetSex(c) == 1 ? 0 : 1;
}

u16 GetTrainerClassEyeBGMID(u32 c) { return c < TRAINER_CLASS_COUNT ? TRAINER_CLASS_RESOURCES[c].eyeBgm : 0; }

// Gives the position in the special table, or SPECIAL_CLASSES when the class is not there. The two
// lookups below depend on that value being out of range to choose their defaults, 15 and 20.
u8 GetTrainerClassSpecialId(u32 c) {
  for (u32 i = 0; i < SPECIAL_CLASSES; i++)
    if (SPECIAL_TRAINER_CLASSES[i].trainerClass == c) return (u8)i;
  return SPECIAL_CLASSES;
}

u8 GetTrainerClassBGMGroupId(u32 c) {
  const u8 i = GetTrainerClassSpecialId(c);
  return i < SPECIAL_CLASSES ? SPECIAL_TRAINER_CLASSES[i].bgmGroup : 15;
}

u8 GetTrainerClassBattlePedestal(u32 c) {
  const u8 i = GetTrainerClassSpecialId(c);
  return i < SPECIAL_CLASSES ? SPECIAL_TRAINER_CLASSES[i].pedestal : 20;
}

u32 CheckOverridenTrainerBattleBG(u32 c, u32 background) {
  return TR_CLASS_BATTLE_BG_OVERRIDES[0].trainerClass == c ? TR_CLASS_BATTLE_BG_OVERRIDES[0].background : background;
}

// ---------------------------------------------------------------- the trainer of a battle

TrainerBattleSetup *TrainerBattleSetup_Create(HeapID heap) {
  TrainerBattleSetup *t = (TrainerBattleSetup *)QJL_HeapAlloc(heap, sizeof(TrainerBattleSetup), TRUE);
  t->name = QJL_StrBufCreate(TRAINER_NAME_CHARS, heap);
  for (auto &s : t->sentences) QMSData_Clear((QMSData *)s);
  return t;
}

// Accepts null. The name goes first because its pointer lives in the structure freed after it.
void TrainerBattleSetup_Free(TrainerBattleSetup *t) {
  if (!t) return;
  if (t->name) QJL_StrBufFree(t->name);
  QJL_HeapFree(t);
}

static void LoadString(u32 file, u32 index, QJL_StrBuf *buffer, HeapID heap) {
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE_TEXT, file, heap);
  QJL_MsgDataLoadStrbuf(m, index, buffer);
  QJL_MsgDataFree(m);
}

// Loads into an existing setup, whose name buffer must already be there, as
// TrainerBattleSetup_Create leaves it. The sentences are cleared and not loaded.
void TrainerUtil_LoadTrainer(GameData *data, u32 trainer, TrainerBattleSetup *out, HeapID heap) {
  TrainerData *d = (TrainerData *)QJL_HeapAlloc(heap, TRAINER_DATA_SIZE, FALSE);
  TrainerData_ReadTrainerData(trainer, d);
  out->trainerId = trainer;
  out->trainerClass = d->trainerClass;
  out->aiFlags = d->aiFlags;
  // Only the rival class takes its name from the save. When the save or its block cannot be had,
  // misc stays null and the name comes from the message file like any other.
  SaveControl *save = d->trainerClass == TRAINER_CLASS_RIVAL ? GameData_GetSaveControl(data) : nullptr;
  MiscBlock *misc = save ? (MiscBlock *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_MISC) : nullptr;
  if (misc) {
    u16 name[VSK_TRAINER_CHARS + 1];
    std::memcpy(name, getPtrToRivalName(misc), VSK_TRAINER_CHARS * 2);
    name[VSK_TRAINER_CHARS] = CHAR_EOM;  // a damaged name ends here
    QJL_StrBufLoadString(out->name, name);
  } else {
    LoadString(MSG_TRAINER_NAMES, trainer, out->name, heap);
  }
  std::memcpy(out->items, d->items, sizeof out->items);
  for (auto &s : out->sentences) QMSData_Clear((QMSData *)s);
  QJL_HeapFree(d);
}

// ---------------------------------------------------------------- parties

u32 TrainerUtil_CalcBasePID(u32 species, u32 form, u32 genderAbility, u32 base, HeapID heap) {
  // Zero means the entry asks for nothing, so the caller's value passes through unchanged.
  if (genderAbility == 0) return base;
  PersonalData *p = QVL_PersonalLoad(species, form, heap);
  const u32 ratio = QVL_PersonalGetParam(p, PERSONAL_GENDER);
  QVL_PersonalFree(p);
  const u32 gender = genderAbility & 0xF, ability = (genderAbility >> 4) & 0xF;
  // The low four bits choose the gender and the next four the ability. With a ratio of 127, gender
  // 1 gives 129 and any other non-zero gender gives 125; ability 1 then clears the lowest bit,
  // making 129 into 128, and ability 2 sets it.
  if (gender != 0) base = gender == 1 ? ratio + 2 : ratio - 2;
  if (ability == 1) base &= ~1u;
  else if (ability == 2) base |= 1;
  return base;
}

// Finishes a creature that already has its species, moves and personality. Friendship is full at
// 255 unless one of the four moves is MOVE_NO_FRIENDSHIP, which makes it 0, so the moves must be
// set before this runs.
void TrainerUtil_SetupVsk(u32, PartyVsk *c, u32 form, u32 genderAbility) {
  u32 friendship = 255;
  for (u32 s = 0; s < 4; s++)
    if (VoskParty_GetParam(c, 54 + s, nullptr) == MOVE_NO_FRIENDSHIP) friendship = 0;
  VoskParty_SetParam(c, 9, &friendship);
  VoskParty_SetParam(c, 111, &form);
  const u32 ability = (genderAbility >> 4) & 0xF;
  const u32 species = VoskParty_GetParam(c, 5, nullptr);
  if (ability == 3) {
    // Ability 3 selects the hidden ability, which has its own setter.
    VoskParty_SetHiddenAbil(&c->box, species, form);
  } else if (genderAbility >= 16) {
    const u32 second = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_2);
    // A species without a second ability has 0 there, so ability 2 falls back to the first one.
    u32 a = ability == 2 && second != 0 ? second : QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_1);
    VoskParty_SetParam(c, 10, &a);
  }
  // The nature comes from the personality above its low byte. A draw of 1234 with base 136 shifts
  // back to 1234 and gives nature 9, so a base below 256 has no effect on it.
  VoskParty_SetNature(c, (VoskParty_GetParam(c, 0, nullptr) >> 8) % 25);
}

// Joins two bytes, low one first, so fields can be read at any offset in a packed entry.
static u16 U16At(const u8 *b, u32 at) { return (u16)(b[at] | b[at + 1] << 8); }

void TrainerUtil_LoadParty(u32 trainer, VoskParty *party, HeapID heap) {
  // Sizes by format: the common 8 bytes, plus 8 for four moves in format 1, plus 2 for an item in
  // format 2, and both in format 3.
  static const u32 kEntrySize[4] = {8, 16, 10, 18};
  VoskParty_InitCore(party, PARTY_SLOTS);
  const HeapID top = (HeapID)(heap | HEAPID_TAIL);
  TrainerData *d = (TrainerData *)QJL_HeapAlloc(top, TRAINER_DATA_SIZE, FALSE);
  u8 *entries = (u8 *)QJL_HeapAlloc(top, TRAINER_PARTY_BUFFER, FALSE);
  PartyVsk *c = (PartyVsk *)QJL_HeapAlloc(top, PARTYVSK_SIZE, FALSE);
  TrainerData_ReadTrainerData(trainer, d);
  TrainerData_ReadParty(trainer, entries);
  u32 base = TrainerClass_GetSex(d->trainerClass) == 1 ? BASE_PID_FEMALE_CLASS : BASE_PID_OTHER_CLASS;
  // A format above 3 has no entry size, so it yields an empty party. The count is held at six
  // entries however many the record claims.
  const u32 count = d->format <= 3 ? (d->partyCount < PARTY_ENTRIES_MAX ? (u32)d->partyCount : (u32)PARTY_ENTRIES_MAX) : 0;
  for (u32 i = 0; i < count; i++) {
    const u8 *e = entries + i * kEntrySize[d->format];
    const u32 difficulty = e[0], genderAbility = e[1], level = U16At(e, 2), species = U16At(e, 4), form = U16At(e, 6);
    // The base carries over from one entry to the next, so an entry with genderAbility 0 inherits
    // the value of the creature before it, and reordering entries can change personalities.
    base = TrainerUtil_CalcBasePID(species, form, genderAbility, base, heap);
    const u32 seed = difficulty + level + species + trainer;
    MATHRandContext32 rng;
    MATH_InitRand32(&rng, seed);
    u32 draw = seed;
    // The generator runs once per class number and only the last draw counts. Class 0 draws
    // nothing and uses the seed itself.
    for (u32 k = 0; k < d->trainerClass; k++) draw = MATH_Rand32(&rng, 0x10000);
    const u32 pid = (draw << 8) + base;
    // Scales difficulty from 0 to 255 down to 0 to 31, rounding down: 128 gives 15 and 255 gives
    // 31. The next line repeats that five-bit value in all six stat fields.
    const u32 iv = difficulty * 31 / 255;
    const u32 ivs = iv | iv << 5 | iv << 10 | iv << 15 | iv << 20 | iv << 25;
    VoskParty_CreateVsk(c, (u16)species, (u16)level, VSK_TID_NOT_RARE, ivs, pid);
    if (d->format == 2 || d->format == 3) {
      u32 item = U16At(e, 8);
      VoskParty_SetParam(c, 6, &item);
    }
    if (d->format == 1 || d->format == 3) {
      // In format 3 the item sits at byte 8 and pushes the moves on to byte 10.
      const u32 at = d->format == 1 ? 8 : 10;
      for (u32 s = 0; s < 4; s++) VoskParty_SetMove(c, U16At(e, at + 2 * s), s);
    }
    TrainerUtil_SetupVsk(trainer, c, form, genderAbility);
    VoskParty_AddVsk(party, c);
  }
  QJL_HeapFree(c);
  QJL_HeapFree(entries);
  QJL_HeapFree(d);
}

// ---------------------------------------------------------------- lines

struct LineIndex {
  BOOL has;
  u32 start, end;
};

// Where the trainer's line records start, and where the list ends.
static LineIndex Lines(u32 trainer) {
  LineIndex li{FALSE, 0, 0};
  if (QJL_ArcSysGetDataLength(ARC_TRAINER_LINE_INDEX, 0) < (trainer + 1) * 2) return li;
  u8 at[2] = {};
  QJL_ArcSysReadRange(at, ARC_TRAINER_LINE_INDEX, 0, trainer * 2, 2);
  li.has = TRUE;
  li.start = U16At(at, 0);
  li.end = QJL_ArcSysGetDataLength(ARC_TRAINER_LINES, 0);
  return li;
}

static void Record(u32 offset, u16 *id, u16 *type) {
  u8 r[4] = {};
  QJL_ArcSysReadRange(r, ARC_TRAINER_LINES, 0, offset, 4);
  *id = U16At(r, 0);
  *type = U16At(r, 2);
}

BOOL TrainerMsg_CheckExists(u32 trainer, u32 type, HeapID) {
  if (TrainerUtil_IsIDBattleInst(trainer)) return type == 1 || type == 8;
  const LineIndex li = Lines(trainer);
  if (!li.has) return FALSE;
  for (u32 off = li.start; off + 4 <= li.end; off += 4) {
    u16 id, t;
    Record(off, &id, &t);
    // A trainer's records lie together from the start offset, so the first foreign id ends the
    // search.
    if (id != trainer) return FALSE;
    if (t == type) return TRUE;
  }
  return FALSE;
}

// For facility trainers the message number is the id less TRAINER_ID_FACILITY, and a type other
// than 0 or 1 leaves the buffer as it was. For the others, a line that is not found empties the
// buffer.
void TrainerMsg_Load(u32 trainer, u32 type, QJL_StrBuf *buffer, HeapID heap) {
  if (TrainerUtil_IsIDBattleInst(trainer)) {
    if (type == 0) LoadString(MSG_FACILITY_LINES_0, trainer - TRAINER_ID_FACILITY, buffer, heap);
    else if (type == 1) LoadString(MSG_FACILITY_LINES_1, trainer - TRAINER_ID_FACILITY, buffer, heap);
    return;
  }
  const LineIndex li = Lines(trainer);
  if (li.has)
    for (u32 off = li.start; off + 4 <= li.end; off += 4) {
      u16 id, t;
      Record(off, &id, &t);
      if (id == trainer && t == type) {
        // Records and messages run in the same order at four bytes a record, so the match at
        // offset 40 is message 10.
        LoadString(MSG_TRAINER_LINES, off / 4, buffer, heap);
        return;
      }
    }
  QJL_StrBufClear(buffer);
}

} // namespace QZ_NS
