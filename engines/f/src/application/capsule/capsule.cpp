// The capsule seal editor's capsules: the rows linking the seal case's
// capsules to the party creatures wearing them (a capsule left without
// seals loses its creature), the swap, the cursor over the four by three
// grid, the editor's function and sub-state, and the copies a cancelled
// edit restores.
#include "f/capsule.h"

#include <cstring>

#include "f/party.h"
#include "f/sprite_system.h"
#include "f/system.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

enum : u32 {
  KEY_RIGHT = 0x10,
  KEY_LEFT = 0x20,
  KEY_UP = 0x40,
  KEY_DOWN = 0x80,
};

// A slot below zero, at or past partyCount, or past the sixth gives null, so callers can pass a
// row's partySlot unchecked and skip the creature when nothing comes back.
Voskel *CreatureOf(CapsuleManager *record, s32 slot) {
  const CapsuleMenuArgs *args = record->args;
  if (slot < 0 || slot >= args->partyCount || slot >= 6) return nullptr;
  return args->party[slot];
}

void SetCapsuleNumber(Voskel *creature, u32 number) {
  const u8 v = (u8)number;
  Voskel_SetValue(creature, VOSKEL_VALUE_BALL_CAPSULE_ID, &v);
}

}  // namespace

// Clears the rows before reading the party, so a capsule nobody wears keeps CAPSULE_NO_SLOT. When
// two creatures carry the same number, the later slot takes the row.
void CapsuleManager_InitCapsuleRows(CapsuleManager *record) {
  for (u32 i = 0; i < SEAL_CAPSULES; i++) {
    record->rows[i].partySlot = CAPSULE_NO_SLOT;
    record->rows[i].capsule = SealCase_GetCapsuleById(record->args->sealCase, i);
  }
  for (s32 slot = 0; slot < record->args->partyCount && slot < 6; slot++) {
    const u32 v = Voskel_GetValue(record->args->party[slot], VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr);
    // Creatures store a one-based number with 0 for none: number 3 in slot 1 gives
    // rows[2].partySlot = 1.
    if (v > 0 && v <= SEAL_CAPSULES) record->rows[v - 1].partySlot = slot;
  }
}

// A seal id past the case's kinds is read as an empty place.
BOOL CapsuleManager_AnySealsOnCapsule(const BallCapsule *capsule) {
  for (const BallSeal &s : capsule->seals)
    if (s.type != 0 && s.type <= SEAL_KINDS) return TRUE;
  return FALSE;
}

// Must run after the rows change and before hasSeals or partySlot of a sprite slot is read, as
// both are copies.
void CapsuleGraphics_AssignCapsules(CapsuleManager *record) {
  for (u32 i = 0; i < SEAL_CAPSULES; i++) {
    CapsuleSpriteSlot &s = record->capsuleSprites[i];
    s.hasSeals = CapsuleManager_AnySealsOnCapsule(record->rows[i].capsule);
    s.partySlot = record->rows[i].partySlot;
    // This call comes back into this function through the sprite refresh. It ends because the row
    // is cleared first, so the nested pass no longer finds that creature; the same pass also
    // rewrites s.
    if (!s.hasSeals && s.partySlot != (s32)CAPSULE_NO_SLOT) CapsuleManager_AssignCapsuleVren(record, (s32)i);
  }
}

void CapsuleGraphics_SetCapsuleSpriteAnim(CapsuleManager *record) {
  CapsuleGraphics_AssignCapsules(record);
  for (CapsuleSpriteSlot &s : record->capsuleSprites)
    if (s.sprite) ManagedSprite_SetAnim(s.sprite, s.hasSeals);
}

void CapsuleManager_AssignCapsuleVren(CapsuleManager *record, s32 capsule) {
  CapsuleSlot &row = record->rows[capsule];
  if (Voskel *creature = CreatureOf(record, row.partySlot)) SetCapsuleNumber(creature, 0);
  // Cleared before the refresh below, which would otherwise find the creature still linked and
  // call this function again without end.
  row.partySlot = CAPSULE_NO_SLOT;
  CapsuleGraphics_SetCapsuleSpriteAnim(record);
}

// Wearers follow their seals. With a = 2 and b = 5, the creature on row 2 gets number 6, its slot
// moves to row 5, and the seals of capsule 2 go to capsule 5.
void CapsuleGraphics_SwapCapsules(CapsuleManager *record, s32 a, s32 b) {
  CapsuleSlot &ra = record->rows[a], &rb = record->rows[b];
  if (Voskel *creature = CreatureOf(record, ra.partySlot)) SetCapsuleNumber(creature, (u32)b + 1);
  if (Voskel *creature = CreatureOf(record, rb.partySlot)) SetCapsuleNumber(creature, (u32)a + 1);
  const s32 slot = ra.partySlot;
  ra.partySlot = rb.partySlot;
  rb.partySlot = slot;
  // The contents change places, not the pointers, because rows[i].capsule has to stay the seal
  // case's capsule i.
  BallCapsule temp;
  std::memcpy(&temp, ra.capsule, sizeof temp);
  std::memcpy(ra.capsule, rb.capsule, sizeof temp);
  std::memcpy(rb.capsule, &temp, sizeof temp);
  CapsuleGraphics_SetCapsuleSpriteAnim(record);
}

// Gives 0 for no seals and no creature, 1 for seals alone, 2 for both and 3 for a creature alone.
// The action menu uses the result as its table row.
u32 CapsuleManager_CapsuleSelectionField(CapsuleManager *record, s32 capsule) {
  const CapsuleSpriteSlot &s = record->capsuleSprites[capsule];
  const bool creature = s.partySlot != (s32)CAPSULE_NO_SLOT;
  if (!creature) return s.hasSeals ? 1 : 0;
  return s.hasSeals ? 2 : 3;
}

// Right and left run through the whole grid and wrap, 3 to 4 and 11 to 0; up and down stop at the
// edge rows. FALSE means *capsule is unchanged.
BOOL CapsuleManager_HandleCapsulePadMovement(s32 *capsule) {
  const u32 keys = gSystem.repeatKeys;
  const s32 i = *capsule;
  if (keys & KEY_RIGHT) {
    *capsule = (i + 1) % (s32)SEAL_CAPSULES;
  } else if (keys & KEY_LEFT) {
    *capsule = i <= 0 ? (s32)SEAL_CAPSULES - 1 : i - 1;
  } else if (keys & KEY_UP) {
    if (i / 4 == 0) return FALSE;
    *capsule = (i - 4) % (s32)SEAL_CAPSULES;
  } else if (keys & KEY_DOWN) {
    if (i / 4 == 2) return FALSE;
    *capsule = (i + 4) % (s32)SEAL_CAPSULES;
  } else {
    return FALSE;
  }
  return TRUE;
}

// A subState of 255 resumes at the stored return sub-state, so that is read before being
// overwritten. Editing starts with (1, 0, 3); the later (0, 255, 0) then lands in function 0,
// sub-state 3.
void CapsuleManager_UpdateStates(CapsuleManager *record, s32 function, u32 subState, u32 returnSubState) {
  record->subState = subState == 255 ? record->returnSubState : subState;
  record->function = function;
  record->returnSubState = returnSubState;
  record->step = 0;
}

void CapsuleManager_CopyToActiveCapsule(CapsuleManager *record) {
  std::memcpy(&record->backupCapsule, record->rows[record->cursorCapsules[0]].capsule, sizeof(BallCapsule));
}

// Writes to whichever capsule cursor 0 is on now, so the cursor must not have moved since the copy
// was taken.
void CapsuleManager_CopyFromActiveCapsule(CapsuleManager *record) {
  std::memcpy(record->rows[record->cursorCapsules[0]].capsule, &record->backupCapsule, sizeof(BallCapsule));
}

// Saves the live counts into the backup; CapsuleManager_SetSealCounts goes the other way.
void CapsuleManager_GetSealCounts(CapsuleManager *record) {
  std::memcpy(record->backupCounts, record->sealCounts, SEAL_KINDS);
}

void CapsuleManager_SetSealCounts(CapsuleManager *record) {
  std::memcpy(record->sealCounts, record->backupCounts, SEAL_KINDS);
}

// Picks the wearer, or else the first party member that is not an egg. With neither,
// previewCreature keeps its old contents.
void CapsuleManager_LoadLeadingVoskel(CapsuleManager *record) {
  Voskel *chosen = CreatureOf(record, record->rows[record->cursorCapsules[0]].partySlot);
  for (s32 slot = 0; !chosen && slot < record->args->partyCount && slot < 6; slot++)
    if (!Voskel_GetValue(record->args->party[slot], VOSKEL_VALUE_IS_EGG, nullptr)) chosen = record->args->party[slot];
  if (chosen && record->previewCreature) std::memcpy(record->previewCreature, chosen, sizeof(Voskel));
}

void CapsuleManager_SetSelectedCapsule(CapsuleManager *record, u32 flag) { record->inputEnabled = flag; }

u32 CapsuleManager_GetGraphicsTaskResult(CapsuleManager *record) { return record->slideRunning; }

}  // namespace QZ_NS
