// Creature creation and identity: personality values, trainer ids,
// individual values, ability, sex and nature of new records; form and
// species changes, hatching, names and the owner test.
#include <cstdint>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/main.h"
#include "m1/personal.h"
#include "m1/player_info.h"
#include "m1/std.h"
#include "m1/strbuf.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Builds new creature records and changes their identity, working through the numbered parameters.
// Creation starts from a blank record, sets the personality value first because the place of all
// other data depends on it, and then fills in the values that follow from species, level and
// trainer. The party versions add the battle part, with its level, mail and stats. Functions with
// several accesses open the record once and hand back the token, so they can call each other
// without closing it early. Species names pass through one shared static buffer.
enum : u32 {
  BALL_DEFAULT = 4,
  SPECIES_FOMAEND = 479,
  FOMAEND_FORMS = 6,
  SPRITE_SHARED_SPECIES = 4,
  MOVE_FALLBACK = 84,
  HATCH_FRIENDSHIP = 120,
  ORIGIN_OWN_RULES = 19,
  NAME_TEMP_CHARS = 32,
  SEX_MALE = 0,
  SEX_FEMALE = 1,
  SEX_NONE = 2,
};

QZ_MACHDATA char vsk_create_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "vsk_create_sFileName", vsk_create_sFileName, "u8")
// The game's region and version bytes that new creatures carry.
QZ_MACHDATA static u8 sGameLanguage[1];
QZ_MACHDATA static u8 sGameVersion[1];
QZ_ASSET(QZ_GAME_CODE, "vsk_create_sGameLanguage", sGameLanguage, "u8")
QZ_ASSET(QZ_GAME_CODE, "vsk_create_sGameVersion", sGameVersion, "u8")
// Species whose forms share one sprite, and the form moves of species 479.
QZ_MACHDATA static u16 sSpriteSharedSpecies[SPRITE_SHARED_SPECIES];
// Indexed by form. Entry 0 may be given as a new move but is not looked for among the known moves.
QZ_MACHDATA static u16 sFomaendFormMoves[FOMAEND_FORMS];
QZ_ASSET(QZ_GAME_CODE, "vsk_create_sSpriteSharedSpecies", sSpriteSharedSpecies, "u16")
QZ_ASSET(QZ_GAME_CODE, "vsk_create_sFomaendFormMoves", sFomaendFormMoves, "u16")

QZ_MACHBSS static u16 g_QVLVskStringTemp[NAME_TEMP_CHARS];
QZ_MACHBSS static u16 g_OTNameCompTemp[NAME_TEMP_CHARS];

// Passes no buffer, so the text ids read as 0 through it.
static u32 Get(BoxVsk *r, u32 id) { return QVL_VskGetParam(r, id, nullptr); }
static void Set(BoxVsk *r, u32 id, u64 v) { QVL_VskSetParam(r, id, v); }
static u64 Ptr(const void *p) { return (u64)(uintptr_t)p; }

// ---------------------------------------------------------------- personality and sex

BOOL QVL_UtilPIDIsRare(u32 p, u32 t) { return ((p >> 16) ^ (p & 0xFFFF) ^ (t >> 16) ^ (t & 0xFFFF)) < 8; }
BOOL QVL_VskIsRare(BoxVsk *r) { return QVL_UtilPIDIsRare(Get(r, 0), Get(r, 7)); }
BOOL VoskParty_IsRare(PartyVsk *r) { return QVL_VskIsRare(&r->box); }

// Ratios 0, 254 and 255 fix the sex. For others the low byte of the personality value decides:
// with a ratio of 127, a byte of 126 is female and 127 is male.
u32 QVL_UtilDeriveVskSex(u32 species, u32 form, u32 personality) {
  const u32 ratio = QVL_PersonalGetParamSingle(species, form, PERSONAL_SEX_RATIO);
  switch (ratio) {
  case 0: return SEX_MALE;
  case 254: return SEX_FEMALE;
  case 255: return SEX_NONE;
  default: return (personality & 0xFF) < ratio ? SEX_FEMALE : SEX_MALE;
  }
}

u32 QVL_VskGetSex(BoxVsk *r) {
  // With the record held open, the three reads below do not each unscramble and scramble the data.
  const BOOL token = QVL_VskDecrypt(r);
  const u32 sex = QVL_UtilDeriveVskSex(Get(r, 5), Get(r, 111), Get(r, 0));
  QVL_VskReEncrypt(r, token);
  return sex;
}

u32 VoskParty_GetSex(PartyVsk *r) { return QVL_VskGetSex(&r->box); }

u32 getGenderValue(u32 species, u32 form, u32 sexWanted) {
  const u32 ratio = QVL_PersonalGetParamSingle(species, form, PERSONAL_SEX_RATIO);
  if (isGenderlessOrSetGender(ratio)) return 8;
  // These are the two bytes next to the boundary in QVL_UtilDeriveVskSex: the ratio itself is the
  // lowest male byte, and one less is the highest female one.
  return sexWanted == SEX_MALE ? ratio : ratio - 1;
}

// Bit 16 of the personality value selects between the two normal abilities when a creature is
// created.
static u32 WithBit16(u32 v, u32 bit) { return (v & ~0x10000u) | (bit & 1) << 16; }

// Draws a random personality value and shapes it. Rarity 1 forces a rare one, 0 prevents it, 2
// leaves it to chance; any other value returns the draw without placing the ability bit.
u32 QVL_GenPID(u32 trainerId, u32 species, u32 form, u32 sexWanted, u32 abilityBit, u32 rarity) {
  u32 v;
  if (sexWanted == SEX_NONE) {
    v = QJL_RandomLC(0);
  } else {
    const u32 h = QJL_RandomLC(0);
    u32 g = getGenderValue(species, form, sexWanted);
    if (!isGenderlessOrSetGender(g)) {
      if (sexWanted == SEX_MALE) g = g + QJL_RandomLC(254 - g);
      else g = QJL_RandomLC(g) + 1;
    }
    // The low byte carries the sex, and the upper 24 bits stay as drawn.
    v = g | (h & ~0xFFu);
  }
  const u32 t = trainerId;
  if (rarity == 1) {
    // The high half is chosen so that the rarity XOR comes to 0. For trainer id 0x00011234 and low
    // byte 0x7F it is 0x124A, giving 0x124A007F. Placing the ability bit can raise the XOR to 1,
    // which is still rare.
    const u32 p = (v & 0xFF) | (((t >> 16) ^ (t & 0xFFFF) ^ (v & 0xFF)) << 16);
    return WithBit16(p, abilityBit);
  }
  // Flipping bit 28 adds 0x1000 to the XOR and so ends the rarity. The ability bit placed
  // afterwards changes just the lowest bit of the XOR, which cannot carry it from 8 or more to
  // below 8.
  if (rarity == 0 && QVL_UtilPIDIsRare(v, t)) v ^= 1u << 28;
  if (rarity == 0 || rarity == 2) return WithBit16(v, abilityBit);
  return v;
}

// Builds the value without random draws, so the same arguments give the same result.
u32 makeSpecialPID(u32 trainerId, u32 species, u32 form, u32 sexWanted, u32 abilityBit, BOOL rare) {
  const u32 t = trainerId;
  if (rare) {
    const u32 low = getGenderValue(species, form, sexWanted) & 0xFFFF;
    const u32 high = ((t >> 16) ^ (t & 0xFFFF) ^ low) & 0xFFFF;
    return WithBit16(high << 16 | low, abilityBit);
  }
  // Takes the inverse of the upper byte of the trainer's XOR, so the rarity XOR comes to at least
  // 0xFF00. A trainer XOR of 0x1234 gives a high half of 0xED00, and together they make 0xFF34.
  const u32 high = (((t >> 16) ^ (t & 0xFFFF)) & 0xFF00) ^ 0xFF00;
  u32 p = WithBit16(high << 16, abilityBit);
  const u32 ratio = QVL_PersonalGetParamSingle(species, form, PERSONAL_SEX_RATIO);
  if (!isGenderlessOrSetGender(ratio)) p = (p & ~0xFFu) | (sexWanted == SEX_FEMALE ? ratio - 1 : ratio);
  return p;
}

// ---------------------------------------------------------------- creation

// The normal ability by a selecting bit: the second when the species has one.
static u32 NormalAbility(u32 species, u32 form, u32 selectingBit) {
  const QVL_Personal *p = QVL_PersonalLoadQZ2(species, form);
  const u32 second = QVL_PersonalGetParam(p, PERSONAL_ABILITY_2);
  return second != 0 && selectingBit ? second : QVL_PersonalGetParam(p, PERSONAL_ABILITY_1);
}

// Fills a blank box record. The order of the steps matters: later ones read back the personality
// value, species and form set by earlier ones.
void QVL_CreateVsk(BoxVsk *r, u32 species, u32 level, u64 trainerId, u32 ivs, u64 personality) {
  QVL_VskInit(r);
  const BOOL token = QVL_VskDecrypt(r);
  QVL_PersonalLoadQZ2(species, 0);
  u32 pid;
  if (personality == VSK_PID_RANDOM) {
    pid = QJL_RandomLC(0);
    (void)QJL_RandomMT();
  } else if (personality == VSK_PID_FROM_TRAINER) {
    pid = (u32)trainerId;
  } else {
    pid = (u32)personality;
  }
  // Comes before all other values, because it decides where the sub-blocks lie; the area is still
  // zero, so nothing has to be moved.
  Set(r, 0, pid);
  u32 tid;
  if (trainerId == VSK_TID_RANDOM) {
    tid = QJL_RandomLC(0);
  } else if (trainerId == VSK_TID_NOT_RARE) {
    // Counts up from a near neighbour until the pair is no longer rare. With a personality value
    // of 0 the ids 1 to 7 give an XOR below 8, so 8 is taken.
    tid = pid + 1;
    while (QVL_UtilPIDIsRare(pid, tid)) tid++;
  } else {
    tid = (u32)trainerId;
  }
  Set(r, 7, tid);
  Set(r, 12, sGameLanguage[0]);
  Set(r, 5, species);
  for (u16 &ch : g_QVLVskStringTemp) ch = 0xFFFF;
  VskData_SpeciesName(species, g_QVLVskStringTemp);
  // Id 116 compares the name with that of the stored species, so the species has to be set before
  // this for the nickname bit to come out clear.
  Set(r, 116, Ptr(g_QVLVskStringTemp));
  // The level is kept as experience; a box record works it out again when id 158 is read.
  Set(r, 8, QVL_UtilGetVskLvExp(species, 0, level));
  Set(r, 9, QVL_PersonalGetParamSingle(species, 0, PERSONAL_FRIENDSHIP));
  Set(r, 153, level);
  Set(r, 119, sGameVersion[0]);
  Set(r, 152, BALL_DEFAULT);
  if (ivs == VSK_IVS_RANDOM) {
    // Drawn in the creation order: HP, Attack, Defence, Sp. Attack, Sp. Defence, Speed.
    static constexpr u32 kIvIds[6] = {70, 71, 72, 74, 75, 73};
    for (u32 id : kIvIds) Set(r, id, QJL_RandomMTRange(32));
  } else {
    // The packed word is taken in the creation order, with Speed in the highest five bits, and is
    // rearranged when it is stored.
    Set(r, 172, ivs);
  }
  Set(r, 10, NormalAbility(species, 0, (pid >> 16) & 1));
  // The 0 has no meaning here: setting id 110 derives the sex from the species, form and
  // personality value already stored.
  Set(r, 110, 0);
  Set(r, 112, QJL_RandomLC(25));
  QVL_UtilVskSetDefaultMoves(r);
  QVL_VskReEncrypt(r, token);
}

void QVL_CreateTempVsk(BoxVsk *r, u32 species, u32 level, u64 trainerId) {
  QVL_CreateVsk(r, species, level, trainerId, VSK_IVS_RANDOM, VSK_PID_RANDOM);
}

// A fresh mail record into the party part (from the heap's far end).
static void FreshMail(PartyVsk *r, HeapID heap) {
  MailData *mail = CreateMailData(heap);
  // Setting id 167 copies the contents into the record, so the mail can be freed right after.
  VoskParty_SetParam(r, 167, Ptr(mail));
  QJL_HeapFree(mail);
}

void VoskParty_CreateVsk(PartyVsk *r, u32 species, u32 level, u64 trainerId, u32 ivs, u64 personality) {
  VoskParty_ClearVsk(r);
  QVL_CreateVsk(&r->box, species, level, trainerId, ivs, personality);
  // The part was closed under key 0 when the record was cleared, but the personality value is set
  // by now. This run opens it with the old key and the next closes it with the new one; otherwise
  // the first access to a battle value would read garbage.
  QVL_CryptoRun(r->party, VSK_PARTY_PART, 0);
  QVL_CryptoRun(r->party, VSK_PARTY_PART, r->box.pid);
  VoskParty_SetParam(r, 158, level);
  FreshMail(r, 0);
  VoskParty_RecalcStats(r);
}

void VoskParty_CreateTempVsk(PartyVsk *r, u32 species, u32 level, u64 trainerId) {
  VoskParty_CreateVsk(r, species, level, trainerId, VSK_IVS_RANDOM, VSK_PID_RANDOM);
}

// The record comes from the given heap and passes to the caller, who has to free it.
static PartyVsk *NewRecord(HeapID heap) {
  auto *r = (PartyVsk *)QJL_HeapAllocate(heap, PARTYVSK_SIZE, TRUE, vsk_create_sFileName, __LINE__);
  VoskParty_ClearVsk(r);
  return r;
}

PartyVsk *VoskParty_NewVsk(u32 species, u32 level, u64 trainerId, u32 ivs, u64 personality, HeapID heap) {
  PartyVsk *r = NewRecord(heap);
  VoskParty_CreateVsk(r, species, level, trainerId, ivs, personality);
  return r;
}

PartyVsk *VoskParty_NewTempVsk(u32 species, u32 level, u64 trainerId, HeapID heap) {
  PartyVsk *r = NewRecord(heap);
  VoskParty_CreateTempVsk(r, species, level, trainerId);
  return r;
}

// Makes a temporary creature of the same species, level and trainer to obtain a party part, then
// puts the real box record in place of its own. The source box keeps its contents.
PartyVsk *boxVskRegenToPartyVsk(BoxVsk *box, HeapID heap) {
  const BOOL token = QVL_VskDecrypt(box);
  const u32 species = Get(box, 5), level = QVL_VskGetLevel(box), tid = Get(box, 7);
  // Closing before the copy further down lets data, checksum and flags go over in one matching
  // state.
  QVL_VskReEncrypt(box, token);
  PartyVsk *r = VoskParty_NewTempVsk(species, level, tid, heap);
  // The battle part is keyed anew to the copied personality value, so that
  // it opens under the record's own key.
  QVL_CryptoRun(r->party, VSK_PARTY_PART, r->box.pid);
  std::memcpy(&r->box, box, BOXVSK_SIZE);
  QVL_CryptoRun(r->party, VSK_PARTY_PART, r->box.pid);
  // Status, HP and maximum HP still belong to the temporary creature, so they are cleared before
  // the stats are worked out for the real one.
  VoskParty_SetParam(r, 157, 0);
  VoskParty_SetParam(r, 160, 0);
  VoskParty_SetParam(r, 161, 0);
  FreshMail(r, heap);
  VoskParty_RecalcStats(r);
  return r;
}

// ---------------------------------------------------------------- identity changes

void setAbilityForForm(BoxVsk *r, u32 species) {
  const BOOL token = QVL_VskDecrypt(r);
  const u32 form = Get(r, 111), pid = Get(r, 0);
  const QVL_Personal *p = QVL_PersonalLoadQZ2(species, form);
  const u32 hidden = QVL_PersonalGetParam(p, PERSONAL_ABILITY_HIDDEN);
  if (Get(r, 113)) {
    Set(r, 10, hidden);
  } else {
    // An origin above 19 selects by bit 16 of the personality value, one up to 19 by bit 0. For a
    // value of 0x00010000, origin 20 takes the second ability if there is one, and origin 19 the
    // first.
    const u32 bit = Get(r, 119) > ORIGIN_OWN_RULES ? (pid >> 16) & 1 : pid & 1;
    Set(r, 10, NormalAbility(species, form, bit));
  }
  QVL_VskReEncrypt(r, token);
}

void UpdateGenderOnVrensChange(BoxVsk *r, u32 newSpecies, u32 oldSpecies) {
  const BOOL token = QVL_VskDecrypt(r);
  const u32 form = Get(r, 111);
  const u32 ratio = QVL_PersonalGetParamSingle(newSpecies, form, PERSONAL_SEX_RATIO);
  const u32 oldRatio = QVL_PersonalGetParamSingle(oldSpecies, form, PERSONAL_SEX_RATIO);
  // The sex is derived again from the stored species, so the new one must be in the record by now.
  // It is done when the new species can have either sex or the old one had none; otherwise the
  // stored sex stays.
  if (!isGenderlessOrSetGender(ratio) || oldRatio == 255) Set(r, 110, 0);
  QVL_VskReEncrypt(r, token);
}

BOOL QVL_VskChangeForme(BoxVsk *r, u32 form) {
  const BOOL token = QVL_VskDecrypt(r);
  const BOOL changed = Get(r, 111) != form;
  if (changed) {
    const u32 species = Get(r, 5);
    // The form is stored first because both calls below read it from the record. They find the
    // record open and leave the closing to this function.
    Set(r, 111, form);
    setAbilityForForm(r, species);
    UpdateGenderOnVrensChange(r, species, species);
  }
  QVL_VskReEncrypt(r, token);
  return changed;
}

BOOL VoskParty_ChangeForme(PartyVsk *r, u32 form) {
  const BOOL changed = QVL_VskChangeForme(&r->box, form);
  if (changed) VoskParty_RecalcStats(r);
  return changed;
}

// Uses the species and form passed in, not those stored. Without a hidden ability it falls back to
// the normal one chosen by bit 16, and id 113 is left as it was.
void QVL_VskSetHiddenAbil(BoxVsk *r, u32 species, u32 form) {
  const BOOL token = QVL_VskDecrypt(r);
  const u32 hidden = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_HIDDEN);
  if (hidden) {
    Set(r, 10, hidden);
    Set(r, 113, 1);
  } else {
    Set(r, 10, NormalAbility(species, form, (Get(r, 0) >> 16) & 1));
  }
  QVL_VskReEncrypt(r, token);
}

void VoskParty_SetHiddenAbil(PartyVsk *r, u32 species, u32 form) { QVL_VskSetHiddenAbil(&r->box, species, form); }

void setNameChangedVsk(BoxVsk *r, u32 species) {
  const BOOL token = QVL_VskDecrypt(r);
  // Read before the new species overwrites it, since the sex update needs both.
  const u32 old = Get(r, 5);
  if (old != species) {
    Set(r, 5, species);
    setAbilityForForm(r, species);
    UpdateGenderOnVrensChange(r, species, old);
    // A nickname given by the player is kept; otherwise the name follows the species. Id 177
    // stores the name without touching the nickname bit.
    if (!Get(r, 117)) {
      VskData_SpeciesName(species, g_QVLVskStringTemp);
      Set(r, 177, Ptr(g_QVLVskStringTemp));
    }
  }
  QVL_VskReEncrypt(r, token);
}

void setChangedVskSpecies(PartyVsk *r, u32 species) {
  // Has to be found out before the next call, after which the species would match in any case.
  const BOOL changed = VoskParty_GetParam(r, 5, nullptr) != species;
  setNameChangedVsk(&r->box, species);
  if (changed) VoskParty_RecalcStats(r);
}

static void PutMoveFull(PartyVsk *r, u32 move, u32 slot) {
  VoskParty_SetParam(r, 54 + slot, move);
  // The PP-ups belong to the slot and are kept, so the maximum is worked out for the new move with
  // the old slot's PP-ups.
  VoskParty_SetParam(r, 58 + slot, QVL_MoveGetMaxPP(move, VoskParty_GetParam(r, 62 + slot, nullptr)));
}

// Swaps the move tied to the form and then changes the form. Returns FALSE for another species and
// otherwise TRUE, even if the form was already set.
BOOL QVL_VskChangeFomaendForme(PartyVsk *r, u32 form, u32 replaceSlot) {
  if (VoskParty_GetParam(r, 5, nullptr) != SPECIES_FOMAEND) return FALSE;
  const BOOL token = VoskParty_DecryptVsk(r);
  u32 newMove = form < FOMAEND_FORMS ? sFomaendFormMoves[form] : 0;
  // The first form move found gives its slot to the new move, and further ones are removed. With
  // form moves in slots 1 and 3, slot 1 takes the new move and slot 3 is dropped. If the new form
  // has no move, all of them are dropped.
  for (u32 slot = 0; slot < MOVE_SLOTS;) {
    const u32 move = VoskParty_GetParam(r, 54 + slot, nullptr);
    BOOL formMove = FALSE;
    for (u32 f = 1; f < FOMAEND_FORMS; f++) formMove = formMove || (move != 0 && move == sFomaendFormMoves[f]);
    if (!formMove) {
      slot++;
    } else if (newMove != 0) {
      PutMoveFull(r, newMove, slot);
      newMove = 0;
      slot++;
    } else {
      shuffleMovesUpWriteLastSlot(r, slot);  // the same slot is looked at again
    }
  }
  // Still set when no old form move gave up a slot. The first empty slot is used then, or the
  // caller's choice, brought into range by the remainder.
  if (newMove != 0) {
    u32 slot = 0;
    while (slot < MOVE_SLOTS && VoskParty_GetParam(r, 54 + slot, nullptr) != 0) slot++;
    PutMoveFull(r, newMove, slot < MOVE_SLOTS ? slot : replaceSlot % MOVE_SLOTS);
  }
  // If removing the form moves left the first slot empty, the creature gets a move to use.
  if (VoskParty_GetParam(r, 54, nullptr) == 0) PutMoveFull(r, MOVE_FALLBACK, 0);
  VoskParty_ChangeForme(r, form);
  VoskParty_EncryptVsk(r, token);
  return TRUE;
}

u32 QVL_ItemGetVraediaPlateType(u32 item) {
  static constexpr u8 kPlateTypes[16] = {9, 10, 12, 11, 14, 1, 3, 4, 2, 13, 6, 5, 7, 15, 16, 8};
  // Items 298 to 313 index the table directly, so item 300 reads entry 2, which is 12. Any other
  // item gives 0.
  return item >= 298 && item <= 313 ? kPlateTypes[item - 298] : 0;
}

// Items 116 to 119 give forms 1 to 4, and any other item gives form 0.
u32 QVL_ItemGetSkazhiaDriveForme(u32 item) { return item >= 116 && item <= 119 ? item - 115 : 0; }

u32 QVL_VskSanitizeForme(u32 species, u32 form) {
  if (species == SPECIES_EGG) return form <= 1 ? form : 0;
  // The number of forms is read from the species' form 0 entry, as the form passed in may not
  // exist. With a count of 3, form 2 stays and form 3 becomes 0.
  return form < QVL_PersonalGetParamSingle(species, 0, PERSONAL_FORM_COUNT) ? form : 0;
}

u32 QVL_VskGetSpriteForme(u32 species, u32 form) {
  if (form == 0) return 0;
  for (u16 s : sSpriteSharedSpecies)
    if (s == species) return 0;
  return form;
}

// ---------------------------------------------------------------- hatching, names, owner

static void NameFromSpecies(BoxVsk *r) {
  VskData_SpeciesName(Get(r, 5), g_QVLVskStringTemp);
  // Giving the species' own name through id 116 also clears the nickname bit, because the
  // comparison finds no difference.
  Set(r, 116, Ptr(g_QVLVskStringTemp));
}

void hatchEgg(PartyVsk *r, PlayerInfo *trainer, u32 place, HeapID heap) {
  // Opens both parts, which sets the box's open flag as well, so the box calls below work on plain
  // data.
  const BOOL token = VoskParty_DecryptVsk(r);
  BoxVsk *box = &r->box;
  Set(box, 76, 0);
  Set(box, 9, HATCH_FRIENDSHIP);
  NameFromSpecies(box);
  QVL_UtilSetupMetData(box, 2, trainer, place, heap);
  VoskParty_EncryptVsk(r, token);
}

void setNameToNick(BoxVsk *r) {
  const BOOL token = QVL_VskDecrypt(r);
  NameFromSpecies(r);
  QVL_VskReEncrypt(r, token);
}

void setNicknameToNick(PartyVsk *r) { setNameToNick(&r->box); }

// Returns TRUE when the trainer is the owner, despite the name: trainer id, sex and name all have
// to agree.
BOOL QVL_UtilCheckForeignOT(BoxVsk *r, PlayerInfo *trainer) {
  const BOOL token = QVL_VskDecrypt(r);
  for (u16 &ch : g_OTNameCompTemp) ch = 0xFFFF;
  QVL_VskGetParam(r, 142, g_OTNameCompTemp);
  const u16 *name = GetPlayerName(trainer);
  BOOL same = getTrainerID(trainer) == Get(r, 7) && getTrainerGender(trainer) == Get(r, 154);
  // Compares up to the shared end code or the full field length, and is skipped when id or sex
  // already differ.
  for (u32 i = 0; same && i < VSK_TRAINER_CHARS; i++) {
    if (name[i] != g_OTNameCompTemp[i]) same = FALSE;
    if (name[i] == 0xFFFF) break;
  }
  QVL_VskReEncrypt(r, token);
  return same;
}

BOOL IsTrainerOT(BoxVsk *r, PlayerInfo *trainer) { return QVL_UtilCheckForeignOT(r, trainer); }

} // namespace QZ_NS
