// Creature moves: the four move slots with their PP and PP-ups, learning,
// pushing out the oldest move, default and level-up moves, and the machine
// and tutor tests.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/personal.h"
#include "m1/vsk.h"

namespace QZ_NS {

// Manages the four move slots, which are spread over parallel runs of fields: moves from 54, PP
// from 58, PP-ups from 62 and full PP from 66, each plus the slot number. Learning goes through
// one shared scan that fills the first empty slot or reports why it could not. On a full set, the
// default moves push out the oldest entry, while level-up learning hands the choice back to its
// caller. The party functions mostly forward to the box record inside.
QZ_MACHDATA char vsk_moves_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "vsk_moves_sFileName", vsk_moves_sFileName, "u8")

static u32 Get(BoxVsk *r, u32 id) { return QVL_VskGetParam(r, id, nullptr); }
static void Set(BoxVsk *r, u32 id, u32 v) { QVL_VskSetParam(r, id, v); }

static void PutSlot(BoxVsk *r, u32 slot, u32 move, u32 pp, u32 ppUps) {
  Set(r, 54 + slot, move);
  Set(r, 58 + slot, pp);
  Set(r, 62 + slot, ppUps);
}

void QVL_VskSetMove(BoxVsk *r, u32 move, u32 slot) {
  if (slot >= MOVE_SLOTS) return;
  // Move 0 empties the slot. A real move starts at its full PP for zero PP-ups, and PP-ups earned
  // by the former move are dropped.
  PutSlot(r, slot, move, move ? QVL_MoveGetMaxPP(move, 0) : 0, 0);
}

void VoskParty_SetMove(PartyVsk *r, u32 move, u32 slot) { QVL_VskSetMove(&r->box, move, slot); }

void QVL_VskSetMoveKeepPP(BoxVsk *r, u32 move, u32 slot) {
  if (slot >= MOVE_SLOTS) return;
  const BOOL held = Get(r, 54 + slot) != 0;
  // Read before QVL_VskSetMove refills the slot. With 5 PP left, a new move of 15 gets 5, while
  // one of 3 keeps 3; an empty slot gets full PP.
  const u32 oldPP = Get(r, 58 + slot);
  QVL_VskSetMove(r, move, slot);
  if (held && oldPP < Get(r, 58 + slot)) Set(r, 58 + slot, oldPP);
}

void VoskParty_SetMoveKeepPP(PartyVsk *r, u32 move, u32 slot) { QVL_VskSetMoveKeepPP(&r->box, move, slot); }

// Returns the move itself on success, otherwise MOVE_LEARN_KNOWN or MOVE_LEARN_FULL. The scan ends
// at the first empty slot, so it counts on slots being filled from the front without gaps.
static u32 Learn(BoxVsk *r, u32 move, void (*put)(BoxVsk *, u32, u32)) {
  const BOOL token = QVL_VskDecrypt(r);
  u32 result = MOVE_LEARN_FULL;
  for (u32 slot = 0; slot < MOVE_SLOTS; slot++) {
    const u32 held = Get(r, 54 + slot);
    if (held == 0) {
      put(r, move, slot);
      result = move;
      break;
    }
    if (held == move) {
      result = MOVE_LEARN_KNOWN;
      break;
    }
  }
  QVL_VskReEncrypt(r, token);
  return result;
}

u32 QVL_VskLearnMove(BoxVsk *r, u32 move) { return Learn(r, move, QVL_VskSetMove); }
u32 VoskParty_LearnMove(PartyVsk *r, u32 move) { return QVL_VskLearnMove(&r->box, move); }
u32 QVL_VskLearnMoveTutor(BoxVsk *r, u32 move) { return Learn(r, move, QVL_VskSetMoveKeepPP); }
u32 VoskParty_LearnMoveTutor(PartyVsk *r, u32 move) { return QVL_VskLearnMoveTutor(&r->box, move); }

// Slots after `from` move up one place; the last slot is left as it was.
static void ShiftUp(BoxVsk *r, u32 from) {
  // Fields 55, 59 and 63 plus s belong to slot s + 1. Going upwards reads each slot before it is
  // overwritten.
  for (u32 s = from; s + 1 < MOVE_SLOTS; s++) PutSlot(r, s, Get(r, 55 + s), Get(r, 59 + s), Get(r, 63 + s));
}

void QVL_VskSetLastMove(BoxVsk *r, u32 move) {
  const BOOL token = QVL_VskDecrypt(r);
  ShiftUp(r, 0);
  // Overwrites the last slot, which still holds a copy of its old move after the shift.
  PutSlot(r, MOVE_SLOTS - 1, move, QVL_MoveGetParam(move, 5), 0);
  QVL_VskReEncrypt(r, token);
}

void VoskParty_SetLastMove(PartyVsk *r, u32 move) { QVL_VskSetLastMove(&r->box, move); }

void shuffleMovesUpWriteLastSlot(PartyVsk *r, u32 slot) {
  BoxVsk *box = &r->box;
  const BOOL token = QVL_VskDecrypt(box);
  if (slot < MOVE_SLOTS) {
    ShiftUp(box, slot);
    // Emptying the last slot removes the copy left by the shift and keeps the gap at the end,
    // where Learn expects it.
    PutSlot(box, MOVE_SLOTS - 1, 0, 0, 0);
  }
  QVL_VskReEncrypt(box, token);
}

// Walks the learnset from the start up to the creature's level, so the latest four distinct moves
// remain: with six such moves the first two are pushed out.
void QVL_UtilVskSetDefaultMoves(BoxVsk *r) {
  const BOOL token = QVL_VskDecrypt(r);
  const u32 species = Get(r, 5), form = Get(r, 111), level = QVL_VskGetLevel(r);
  u32 learnset[LEARNSET_ENTRIES];
  QVL_LearnsetLvUpLoad(species, form, learnset);
  for (u32 s = 0; s < MOVE_SLOTS; s++) PutSlot(r, s, 0, 0, 0);
  for (u32 i = 0; i < LEARNSET_ENTRIES && !LearnsetEntry_IsEnd(learnset[i]); i++) {
    // Stopping here relies on the learnset being ordered by level.
    if (LearnsetEntry_GetLevel(learnset[i]) > level) break;
    const u32 move = LearnsetEntry_GetMove(learnset[i]);
    if (QVL_VskLearnMove(r, move) == MOVE_LEARN_FULL) QVL_VskSetLastMove(r, move);
  }
  QVL_VskReEncrypt(r, token);
}

void VoskParty_SetDefaultMoves(PartyVsk *r) { QVL_UtilVskSetDefaultMoves(&r->box); }

// Meant to be called again with the same cursor until it returns 0, since one level can teach
// several moves. A plain move number means it was learned; with 0x8000 added, no slot was free and
// the caller must deal with it.
u32 VoskParty_LearnNextLevelMove(PartyVsk *r, u32 *cursor, HeapID heap) {
  auto *learnset = (u32 *)QJL_HeapAllocate(heap, LEARNSET_BYTES, FALSE, vsk_moves_sFileName, __LINE__);
  QVL_LearnsetLvUpLoad(VoskParty_GetParam(r, 5, nullptr), VoskParty_GetParam(r, 111, nullptr), learnset);
  const u32 level = VoskParty_GetParam(r, 158, nullptr);
  u32 result = 0;
  while (*cursor < LEARNSET_ENTRIES && !LearnsetEntry_IsEnd(learnset[*cursor])) {
    const u32 entry = learnset[*cursor];
    // Advanced before the entry is handled, so the next call resumes after it even when this one
    // returns early.
    ++*cursor;
    // Entries of other levels are passed over, not treated as the end, as the walk may start well
    // below the current level.
    if (LearnsetEntry_GetLevel(entry) != level) continue;
    const u32 learned = VoskParty_LearnMove(r, LearnsetEntry_GetMove(entry));
    if (learned == MOVE_LEARN_FULL) {
      result = LearnsetEntry_GetMove(entry) | 0x8000;
      break;
    }
    if (learned != MOVE_LEARN_KNOWN) {
      result = learned;
      break;
    }
  }
  QJL_HeapFree(learnset);
  return result;
}

void QVL_VskPPRecover(BoxVsk *r) {
  const BOOL token = QVL_VskDecrypt(r);
  for (u32 s = 0; s < MOVE_SLOTS; s++)
    if (Get(r, 54 + s)) Set(r, 58 + s, Get(r, 66 + s));
  QVL_VskReEncrypt(r, token);
}

void VoskParty_PPRecover(PartyVsk *r) { QVL_VskPPRecover(&r->box); }

BOOL isTMValidForVsk(u32 species, u32 form, u32 machine) {
  if (species == SPECIES_EGG || machine >= 128) return FALSE;  // four words of machine bits
  // Machine 37 is tested as bit 5 of word 1.
  const u32 word = QVL_PersonalGetParamSingle(species, form, PERSONAL_MACHINES + machine / 32);
  return (word >> (machine % 32)) & 1;
}

BOOL canVskLearnTM(PartyVsk *r, u32 machine) {
  return isTMValidForVsk(VoskParty_GetParam(r, 5, nullptr), VoskParty_GetParam(r, 111, nullptr), machine & 0xFF);
}

BOOL QVL_UtilCheckMoveTutorNormal(u32 species, u32 form, u32 tutor) {
  if (species == SPECIES_EGG) return FALSE;
  return (QVL_PersonalGetParamSingle(species, form, PERSONAL_TUTORS) >> (tutor % 32)) & 1;
}

BOOL VoskParty_CheckMoveTutorNormal(PartyVsk *r, u32 tutor) {
  return QVL_UtilCheckMoveTutorNormal(VoskParty_GetParam(r, 5, nullptr), VoskParty_GetParam(r, 111, nullptr), tutor);
}

// Returns FALSE as soon as one slot holds a move accepted by QVL_MoveIsHM, and TRUE when none
// does.
BOOL doesVskHaveTmMove(BoxVsk *r) {
  for (u32 s = 0; s < MOVE_SLOTS; s++)
    if (QVL_MoveIsHM(Get(r, 54 + s))) return FALSE;
  return TRUE;
}

} // namespace QZ_NS
