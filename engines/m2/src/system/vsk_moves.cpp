// A record's moves: level-up lists, the four move slots with their power
// points, learning, forgetting and the default moves of a new creature;
// the types and forms that held items give.
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_util.h"

namespace QZ_NS {

// The move slots are numbered 0 to 3. In the record, slot s has its move at parameter 54 + s, its
// power points at 58 + s and its raises at 62 + s; the plain numbers below follow from that.
enum : u32 {
  MOVE_SLOT_COUNT = 4,
  SPECIES_FOMAEND = 479,
  SPECIES_SNYGY = 646,
  FOMAEND_FORMS = 6,
  SHARED_SPRITE_SPECIES = 4,
  MOVE_WHEN_NONE_LEFT = 84,
};

// One shared buffer, refilled by each call of QVL_UtilVskSetDefaultMoves, so its contents don't
// outlast that call.
QZ_MACHBSS static u32 sDefaultMovesLearnset[LEARNSET_ENTRIES];
// Species 479's form-specific move by form; entry 0 is no move.
QZ_MACHDATA static u16 sFomaendFormMoves[FOMAEND_FORMS];
// Species whose nonzero forms QVL_VskGetSpriteForme maps to form 0.
QZ_MACHDATA static u16 sSharedSpriteFormSpecies[SHARED_SPRITE_SPECIES];
// The two tables have no values in the code; each is tied to a named asset here, so the names and
// element type must stay in step with the asset.
QZ_ASSET(QZ_GAME_CODE, "vsk_moves_sFomaendFormMoves", sFomaendFormMoves, "u16")
QZ_ASSET(QZ_GAME_CODE, "vsk_moves_sSharedSpriteFormSpecies", sSharedSpriteFormSpecies, "u16")

static u32 Get(BoxVsk *c, u32 p) { return QVL_VskGetParam(c, p, nullptr); }
static void Set(BoxVsk *c, u32 p, u32 v) { QVL_VskSetParam(c, p, &v); }

// The buffer must hold LEARNSET_ENTRIES words, because the whole length is written whatever the
// member's size.
void QVL_LearnsetLvUpLoad(u32 species, u32 form, u32 *buffer) {
  // What the member doesn't hold reads as the end marker.
  std::memset(buffer, 0xFF, LEARNSET_ENTRIES * 4);
  const u32 member = QVL_PersonalGetDatID(species, form);
  u32 n = QJL_ArcSysGetDataLength(ARC_LEARNSET, member);
  // Lengths are in bytes, four to an entry. Clipping keeps a longer member from running past the
  // buffer.
  if (n > LEARNSET_ENTRIES * 4) n = LEARNSET_ENTRIES * 4;
  if (n) QJL_ArcSysReadRange(buffer, ARC_LEARNSET, member, 0, n);
  // Forces an end even when the member fills the buffer, so a walk that stops at the marker stays
  // in bounds. At most LEARNSET_ENTRIES - 1 moves are usable.
  buffer[LEARNSET_ENTRIES - 1] = LEARNSET_END;
}

BOOL LearnsetEntry_IsEnd(u32 entry) { return entry == LEARNSET_END; }
// An entry packs the level in the high half and the move in the low half: 0x000F0021 is move 33 at
// level 15.
u32 LearnsetEntry_GetLevel(u32 entry) { return entry >> 16; }
u32 LearnsetEntry_GetMove(u32 entry) { return entry & 0xFFFF; }

// A new move starts without raises, so its power points are the maximum for 0 raises. Move 0
// empties the slot, and slots past the last are ignored.
void QVL_VskSetMove(BoxVsk *c, u32 move, u32 slot) {
  if (slot >= MOVE_SLOT_COUNT) return;
  Set(c, 54 + slot, move);
  Set(c, 62 + slot, 0);
  Set(c, 58 + slot, move ? QVL_MoveGetMaxPP(move, 0) : 0);
}

void VoskParty_SetMove(PartyVsk *c, u32 move, u32 slot) { QVL_VskSetMove(&c->box, move, slot); }

void QVL_VskSetMoveKeepPP(BoxVsk *c, u32 move, u32 slot) {
  if (slot >= MOVE_SLOT_COUNT) return;
  BOOL token = QVL_VskDecrypt(c);
  // Both values are read before QVL_VskSetMove overwrites them.
  const u32 old = Get(c, 54 + slot), oldPP = Get(c, 58 + slot);
  QVL_VskSetMove(c, move, slot);
  if (old) {
    const u32 full = Get(c, 58 + slot);
    // The old count carries over but is capped by the new move's maximum: 3 left stays 3 with a
    // maximum of 10, while 20 left becomes 5 with a maximum of 5. A formerly empty slot keeps the
    // full count.
    Set(c, 58 + slot, oldPP < full ? oldPP : full);
  }
  QVL_VskReEncrypt(c, token);
}

void VoskParty_SetMoveKeepPP(PartyVsk *c, u32 move, u32 slot) { QVL_VskSetMoveKeepPP(&c->box, move, slot); }

// Returns the move when it was placed, MOVE_LEARNED_ALREADY for a duplicate, or MOVE_SLOTS_FULL
// with the record unchanged. The walk stops at the first empty slot, so it relies on moves being
// packed from slot 0; a duplicate behind a gap would not be noticed.
static u32 Learn(BoxVsk *c, u32 move, BOOL keepPP) {
  BOOL token = QVL_VskDecrypt(c);
  u32 result = MOVE_SLOTS_FULL;
  for (u32 s = 0; s < MOVE_SLOT_COUNT; s++) {
    const u32 m = Get(c, 54 + s);
    if (m == 0) {
      // The slot is empty here, so there is no old count to keep and either call leaves the new
      // move with full power points.
      if (keepPP) QVL_VskSetMoveKeepPP(c, move, s);
      else QVL_VskSetMove(c, move, s);
      result = move;
      break;
    }
    if (m == move) {
      result = MOVE_LEARNED_ALREADY;
      break;
    }
  }
  QVL_VskReEncrypt(c, token);
  return result;
}

u32 QVL_VskLearnMove(BoxVsk *c, u32 move) { return Learn(c, move, FALSE); }
u32 VoskParty_LearnMove(PartyVsk *c, u32 move) { return Learn(&c->box, move, FALSE); }
u32 QVL_VskLearnMoveTutor(BoxVsk *c, u32 move) { return Learn(c, move, TRUE); }
u32 VoskParty_LearnMoveTutor(PartyVsk *c, u32 move) { return Learn(&c->box, move, TRUE); }

// Slot `to` takes slot `from`'s move, power points and raises.
static void MoveSlot(BoxVsk *c, u32 from, u32 to) {
  for (u32 p : {54u, 58u, 62u}) Set(c, p + to, Get(c, p + from));
}

void QVL_VskSetLastMove(BoxVsk *c, u32 move) {
  BOOL token = QVL_VskDecrypt(c);
  // Ascending order matters: each slot is read before the next step overwrites it. The move in
  // slot 0 is lost.
  for (u32 s = 0; s + 1 < MOVE_SLOT_COUNT; s++) MoveSlot(c, s + 1, s);
  // 57, 61 and 65 are the move, power points and raises of the last slot.
  Set(c, 57, move);
  Set(c, 61, QVL_MoveGetParam(move, 5));
  Set(c, 65, 0);
  QVL_VskReEncrypt(c, token);
}

void VoskParty_SetLastMove(PartyVsk *c, u32 move) { QVL_VskSetLastMove(&c->box, move); }

// Drops the move in the given slot and closes the gap, which keeps the moves packed as Learn
// expects. For slot 3 the loop doesn't run and the slot is just cleared.
void shuffleMovesUpWriteLastSlot(PartyVsk *creature, u32 slot) {
  BoxVsk *c = &creature->box;
  BOOL token = QVL_VskDecrypt(c);
  for (u32 s = slot; s + 1 < MOVE_SLOT_COUNT; s++) MoveSlot(c, s + 1, s);
  for (u32 p : {57u, 61u, 65u}) Set(c, p, 0);
  QVL_VskReEncrypt(c, token);
}

// Walks the level-up list and keeps the latest moves the level allows. With moves A, B, C, D and E
// at levels 1, 3, 5, 7 and 9, a level 10 creature ends with B, C, D and E.
void QVL_UtilVskSetDefaultMoves(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  const u32 level = Get(c, 158);
  QVL_LearnsetLvUpLoad(Get(c, 5), Get(c, 111), sDefaultMovesLearnset);
  // Old moves must go first, or they would take up slots and count as duplicates.
  for (u32 s = 0; s < MOVE_SLOT_COUNT; s++)
    for (u32 p : {54u, 58u, 62u}) Set(c, p + s, 0);
  for (u32 i = 0; i < LEARNSET_ENTRIES; i++) {
    const u32 e = sDefaultMovesLearnset[i];
    // Stopping at the first entry above the level depends on the list being sorted by level.
    if (LearnsetEntry_IsEnd(e) || LearnsetEntry_GetLevel(e) > level) break;
    const u32 move = LearnsetEntry_GetMove(e);
    // When the slots are full the oldest move makes way. A move already known is skipped and keeps
    // its place.
    if (QVL_VskLearnMove(c, move) == MOVE_SLOTS_FULL) QVL_VskSetLastMove(c, move);
  }
  QVL_VskReEncrypt(c, token);
}

void VoskParty_SetDefaultMoves(PartyVsk *c) { QVL_UtilVskSetDefaultMoves(&c->box); }

void QVL_VskPPRecover(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  for (u32 s = 0; s < MOVE_SLOT_COUNT; s++) {
    const u32 move = Get(c, 54 + s);
    // The maximum includes the raises stored for the slot. Empty slots are left alone.
    if (move) Set(c, 58 + s, QVL_MoveGetMaxPP(move, Get(c, 62 + s)));
  }
  QVL_VskReEncrypt(c, token);
}

void VoskParty_PPRecover(PartyVsk *c) { QVL_VskPPRecover(&c->box); }

// Offers one move per call. The caller keeps the cursor, starting at 0 for a new level, and calls
// again until nothing is left. Returns the learned move, the move with 0x8000 set when the slots
// are full, MOVE_LEARNED_ALREADY when just known moves came up, or 0.
u32 VoskParty_LearnNextLevelMove(PartyVsk *c, u32 *cursor, HeapID heap) {
  u32 *list = (u32 *)QJL_HeapAlloc(heap, LEARNSET_ENTRIES * 4, FALSE);
  QVL_LearnsetLvUpLoad(VoskParty_GetParam(c, 5, nullptr), VoskParty_GetParam(c, 111, nullptr), list);
  const u32 level = VoskParty_GetParam(c, 158, nullptr);
  u32 result = 0;
  while (*cursor < LEARNSET_ENTRIES && !LearnsetEntry_IsEnd(list[*cursor])) {
    const u32 e = list[*cursor];
    // Advancing before the entry is judged lets the next call resume behind it, whatever the
    // result.
    ++*cursor;
    // Only moves of exactly the current level count, unlike the default moves, which take lower
    // levels too.
    if (LearnsetEntry_GetLevel(e) != level) continue;
    const u32 move = LearnsetEntry_GetMove(e);
    const u32 r = VoskParty_LearnMove(c, move);
    if (r == MOVE_SLOTS_FULL) {
      // The flag tells the caller that nothing was stored and a slot must be chosen: move 33 comes
      // back as 0x8021.
      result = move | 0x8000;
      break;
    }
    if (r != MOVE_LEARNED_ALREADY) {
      result = r;
      break;
    }
    // Remembered while the walk goes on; a later new move at this level replaces this result.
    result = MOVE_LEARNED_ALREADY;
  }
  QJL_HeapFree(list);
  return result;
}

// ---------------------------------------------------------------- species and forms

void setAbilityForForm(BoxVsk *c, u32 species) {
  BOOL token = QVL_VskDecrypt(c);
  const u32 form = Get(c, 111);
  u32 ability = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_1);
  const u32 second = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_2);
  // The bit that chooses between the two abilities depends on parameter 119. With 20 there and
  // 0x00010000 in parameter 0, bit 16 is set and the second ability is taken; with 19, bit 0 is
  // read and the first stays.
  const u32 bit = Get(c, 119) > 19 ? 16 : 0;
  // Parameter 113 wins over the choice by bit. A species without a second ability (0) keeps the
  // first.
  if (Get(c, 113)) ability = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_HIDDEN);
  else if (second && ((Get(c, 0) >> bit) & 1)) ability = second;
  Set(c, 10, ability);
  QVL_VskReEncrypt(c, token);
}

void UpdateGenderOnVrensChange(BoxVsk *c, u32 newSpecies, u32 oldSpecies) {
  BOOL token = QVL_VskDecrypt(c);
  const u32 form = Get(c, 111);
  const u32 ratioNew = QVL_PersonalGetParamSingle(newSpecies, form, PERSONAL_GENDER);
  const u32 ratioOld = QVL_PersonalGetParamSingle(oldSpecies, form, PERSONAL_GENDER);
  // Parameter 110 is left alone just when the new ratio is genderless or fixed and the old one
  // isn't 255. Both ratios are looked up with the form now in the record.
  if (!isGenderlessOrSetGender(ratioNew) || ratioOld == 255) Set(c, 110, 0);
  QVL_VskReEncrypt(c, token);
}

void setNameChangedVsk(BoxVsk *c, u32 species) {
  BOOL token = QVL_VskDecrypt(c);
  // The old species is needed after the overwrite, for the gender update.
  const u32 old = Get(c, 5);
  if (species != old) {
    Set(c, 5, species);
    setAbilityForForm(c, species);
    UpdateGenderOnVrensChange(c, species, old);
    // A nonzero parameter 117 protects the current nickname. Otherwise the name follows the
    // species, which must already be stored because setNameToNick reads it from the record.
    if (!Get(c, 117)) setNameToNick(c);
  }
  QVL_VskReEncrypt(c, token);
}

void setChangedVskSpecies(PartyVsk *c, u32 species) {
  BOOL token = VoskParty_DecryptVsk(c);
  setNameChangedVsk(&c->box, species);
  // Stats are recalculated after the species and ability have changed, still inside the party
  // record's bracket.
  VoskParty_RecalcStats(c);
  VoskParty_EncryptVsk(c, token);
}

BOOL QVL_VskChangeForme(BoxVsk *c, u32 form) {
  BOOL token = QVL_VskDecrypt(c);
  BOOL changed = Get(c, 111) != form;
  if (changed) {
    const u32 species = Get(c, 5);
    // The form is stored first because setAbilityForForm and UpdateGenderOnVrensChange read it
    // from the record.
    Set(c, 111, form);
    setAbilityForForm(c, species);
    UpdateGenderOnVrensChange(c, species, species);
  }
  QVL_VskReEncrypt(c, token);
  return changed;
}

BOOL VoskParty_ChangeForme(PartyVsk *c, u32 form) {
  BOOL changed = QVL_VskChangeForme(&c->box, form);
  // The box function can't do this itself, since stats are handled on the party record. An
  // unchanged form skips the work.
  if (changed) VoskParty_RecalcStats(c);
  return changed;
}

static BOOL IsFomaendFormMove(u32 move) {
  // Starts at 1 because form 0 has no move of its own; the test for 0 below keeps an empty slot
  // from matching.
  for (u32 i = 1; i < FOMAEND_FORMS; i++)
    if (move != 0 && sFomaendFormMoves[i] == move) return TRUE;
  return FALSE;
}

BOOL QVL_VskChangeFomaendForme(PartyVsk *creature, u32 form, u32 slot) {
  BoxVsk *c = &creature->box;
  if (Get(c, 5) != SPECIES_FOMAEND) return FALSE;
  const u32 newMove = form < FOMAEND_FORMS ? sFomaendFormMoves[form] : 0;
  // A form without a move counts as placed from the start, so each form move found is then removed
  // instead of replaced.
  BOOL placed = newMove == 0;
  // The first form move is replaced and later ones are dropped. With A and B as form moves and C
  // as the new one, the slots A, X, B, Y become C, X, Y and an empty slot. This also prevents a
  // second copy of C.
  for (u32 s = 0; s < MOVE_SLOT_COUNT;) {
    if (!IsFomaendFormMove(Get(c, 54 + s))) {
      s++;
    } else if (!placed) {
      QVL_VskSetMove(c, newMove, s);
      placed = TRUE;
      s++;
    } else {
      // The same slot is looked at again once the later moves move up;
      // the emptied last slot ends the walk.
      shuffleMovesUpWriteLastSlot(creature, s);
      if (Get(c, 54 + s) == 0) break;
    }
  }
  if (!placed) {
    u32 s = 0;
    while (s < MOVE_SLOT_COUNT && Get(c, 54 + s) != 0) s++;
    // With no form move to replace, the new move takes the first empty slot, or the caller's slot
    // when the four are full. A slot number of 4 or more then leaves the moves unchanged, because
    // QVL_VskSetMove ignores it.
    QVL_VskSetMove(c, newMove, s < MOVE_SLOT_COUNT ? s : slot);
  }
  // Removing the form move may have emptied the record; a creature must keep at least one move.
  if (Get(c, 54) == 0) QVL_VskSetMove(c, MOVE_WHEN_NONE_LEFT, 0);
  VoskParty_ChangeForme(creature, form);
  return TRUE;
}

BOOL isSnygyTransformed(u32 species, u32 form) { return species == SPECIES_SNYGY && form != 0; }

BOOL isNewFormTransformed(u32 species, u32 form) {
  return isSnygyTransformed(species, form) || isForcesOfNatureTransformed(species, form) ||
         isTrutreTransformed(species, form);
}

BOOL hasVoskelChangedForm(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  BOOL changed = isNewFormTransformed(Get(c, 5), Get(c, 111));
  QVL_VskReEncrypt(c, token);
  return changed;
}

// Brings an out-of-range form back to 0. Eggs have forms 0 and 1; for other species the limit
// comes from the personal data.
u32 QVL_VskSanitizeForme(u32 species, u32 form) {
  if (species == SPECIES_EGG) return form < 2 ? form : 0;
  return form < QVL_PersonalGetParamSingle(species, form, PERSONAL_FORM_COUNT) ? form : 0;
}

u32 QVL_VskGetSpriteForme(u32 species, u32 form) {
  if (form != 0)
    for (u16 s : sSharedSpriteFormSpecies)
      if (s == species) return 0;
  return form;
}

// ---------------------------------------------------------------- machines and tutors

BOOL canVskLearnTM(BoxVsk *c, u32 machine) {
  BOOL token = QVL_VskDecrypt(c);
  // Parameter 171 can read as SPECIES_EGG where parameter 5 still gives the species inside, so
  // eggs are judged as eggs.
  const u32 species = Get(c, 171) == SPECIES_EGG ? (u32)SPECIES_EGG : Get(c, 5);
  BOOL ok = isTMValidForVsk(species, Get(c, 111), machine);
  QVL_VskReEncrypt(c, token);
  return ok;
}

BOOL canVskLearnTM_Wrapper(BoxVsk *c, u32 machine) { return canVskLearnTM(c, machine); }

// The field is a set of 32 bits and the move number selects one by its remainder: 35 tests bit 3.
// Eggs are refused before the lookup.
static BOOL TutorBit(u32 species, u32 form, u32 field, u32 move) {
  if (species == SPECIES_EGG) return FALSE;
  return (QVL_PersonalGetParamSingle(species, form, field) >> (move % 32)) & 1;
}

BOOL QVL_UtilCheckMoveTutorNormal(u32 species, u32 form, u32 move) { return TutorBit(species, form, PERSONAL_TUTOR, move); }

BOOL QVL_UtilCheckMoveTutorPaid(u32 species, u32 form, u32 move, u32 set) {
  // The paid tutors use four consecutive fields, one per set, so a set of 4 or more would read
  // beyond them and is refused.
  return set < 4 && TutorBit(species, form, PERSONAL_TUTOR_PAID + set, move);
}

BOOL VoskParty_CheckMoveTutorNormal(BoxVsk *c, u32 move) {
  // Parameter 171 is used so that an egg arrives as SPECIES_EGG and is refused in TutorBit.
  return QVL_UtilCheckMoveTutorNormal(Get(c, 171), Get(c, 111), move);
}

BOOL VoskParty_CheckMoveTutorPaid(BoxVsk *c, u32 move, u32 set) {
  return QVL_UtilCheckMoveTutorPaid(Get(c, 171), Get(c, 111), move, set);
}

BOOL isVskMoveHmMove(BoxVsk *, u32 move, u32) { return QVL_MoveIsHM(move); }

// Goes by the variable none: the result is TRUE when no slot holds an HM move, and FALSE as soon
// as one does.
BOOL doesVskHaveTmMove(BoxVsk *c) {
  BOOL token = QVL_VskDecrypt(c);
  BOOL none = TRUE;
  for (u32 s = 0; s < MOVE_SLOT_COUNT; s++) none = none && !QVL_MoveIsHM(Get(c, 54 + s));
  QVL_VskReEncrypt(c, token);
  return none;
}

u32 QVL_ItemGetVraediaPlateType(u32 item) {
  static const u8 kTypes[16] = {9, 10, 12, 11, 14, 1, 3, 4, 2, 13, 6, 5, 7, 15, 16, 8};
  // Items 298 to 313 index the table in order, so 300 reads entry 2 and gives 12. Items outside
  // the range give 0.
  return item >= 298 && item <= 313 ? kTypes[item - 298] : 0;
}

u32 _getTypeForPlate(u32 item) { return QVL_ItemGetVraediaPlateType(item); }

// Items 116 to 119 give forms 1 to 4; others give 0.
u32 QVL_ItemGetSkazhiaDriveForme(u32 item) { return item >= 116 && item <= 119 ? item - 115 : 0; }

} // namespace QZ_NS
