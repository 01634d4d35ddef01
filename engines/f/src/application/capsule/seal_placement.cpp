// The seals on the capsule being edited: the eight entries built from the
// stored capsule and written back to it, the touch boxes of the list, the
// arrows, the buttons and the placed seals, taking a seal from the list,
// the front-most seal, the circle a seal must be dropped in, and the list
// pages of the kinds owned or placed with their counts.
#include <cstring>
#include <utility>

#include "f/ball_seal_effect.h"
#include "f/capsule.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/window.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: the list slots, the page arrows and the three
// buttons {top, bottom, left, right}, and where the list's seals sit.
QZ_MACHDATA static TouchScreenHitTable sCapsuleUIRects[13];
QZ_ASSET(QZ_GAME_CODE, "capsule_CapsuleUIRects", sCapsuleUIRects, "u8*4")
QZ_MACHDATA static s16 sPageSlotPositions[8][2];
QZ_ASSET(QZ_GAME_CODE, "capsule_sPageSlotPositions", sPageSlotPositions, "s16*2")

namespace {

// Touch boxes 0 to 7 are the list slots, 8 to 12 the arrows and buttons, and those from
// CAPSULE_BOX_FIRST_SEAL to 20 the placed seals. SEAL_CHAR and LIST_CHAR are bases to which the
// place or slot is added.
enum : u32 {
  BOX_PAGE_LEFT = 8,
  BOX_PAGE_RIGHT = 9,
  BOX_PREVIEW = 10,
  BOX_CONFIRM = 11,
  BOX_CANCEL = 12,
  BOX_LAST = 20,
  SUB_STATE_PREVIEW = 5,
  SUB_STATE_CONFIRM = 6,
  SUB_STATE_CANCEL = 7,
  MSG_CAPSULE_FULL = 15,
  MSG_NONE_LEFT = 16,
  SOUND_REFUSED = 1522,
  SOUND_TAKEN = 1515,
  SOUND_PAGE = 1733,
  SOUND_PREVIEW = 1501,
  SOUND_CONFIRM = 1506,
  SOUND_CANCEL = 1501,
  ARCHIVE_CAPSULE = 91,
  HEAP = HEAP_CAPSULE,
  VRAM_SUB = 2,
  SEAL_CHAR = 20000,
  SEAL_PLTT = 21293,
  SEAL_CELL = 22093,
  SEAL_ANIM = 23001,
  SEAL_PLTT_MEMBER = 293,
  SEAL_CELL_MEMBER = 93,
  SEAL_ANIM_MEMBER = 1,
  LIST_CHAR = 25000,
  LIST_PLTT = 26292,
  LIST_CELL = 27180,
  LIST_ANIM = 28088,
  LIST_CELL_MEMBER = 180,
  LIST_ANIM_MEMBER = 88,
  LIST_SLOTS = 8,
  SUB_SPRITE_PALETTES = 3,
  COUNT_COLOUR = 0x010200,
  EMPTY_SLOT_FILL = 238,
};

constexpr s16 SELECTION_DX = -56, SELECTION_DY = 16;

SealPlacementEntry &Entry(CapsuleManager *record, u32 k) { return record->sealEntries[k]; }

// This is the capsule as last stored, not the one being edited; the edits live in
// record->sealEntries until they are written back.
BallCapsule *StoredCapsule(CapsuleManager *record) { return record->rows[record->cursorCapsules[0]].capsule; }

void ShowName(CapsuleManager *record, u32 seal) {
  CapsuleGraphics_UpdateSealNameText(&record->windows[0], CapsuleMenu_GetSealNameIndex(seal));
}

void Refuse(CapsuleManager *record, u32 message) {
  CapsuleGraphics_PrintMessage(&record->windows[0], message);
  Sound_PlayEffect(SOUND_REFUSED);
}

// Expects record->page to be set already. The old sprites go first because the new page reuses the
// same eight character ids, and the page is filled next because the loading and the counts both
// read pageSeals.
void RebuildList(CapsuleManager *record) {
  CapsuleGraphics_FreePageSprites(record);
  CapsuleGraphics_PopulateSealPage(record, record->page);
  CapsuleGraphics_LoadPageSprites(record);
  CapsuleGraphics_InitPageSprites(record);
  CapsuleGraphics_UpdateAllSealCountText(record);
  Sound_PlayEffect(SOUND_PAGE);
}

// The checks run in order: a full capsule is reported first, even for an empty slot; an empty slot
// is then ignored silently; and a kind with none left is refused. Nothing changes until all three
// have passed.
void PressListSlot(CapsuleManager *record, u32 slot) {
  if (!SealPlacement_NotMaxSeals(record)) {
    Refuse(record, MSG_CAPSULE_FULL);
    return;
  }
  const u8 seal = record->pageSeals[slot];
  if (seal == 0) return;
  // Seal numbers start at 1 and 0 means none, so the counts are indexed with one less.
  if (record->sealCounts[seal - 1] == 0) {
    Refuse(record, MSG_NONE_LEFT);
    return;
  }
  // The check for a free place above ensures that this returns a real index and not
  // CAPSULE_NO_SLOT.
  record->draggedSeal = SealPlacement_GetTouchedSeal(record, slot);
  ShowName(record, seal);
  // The seal leaves the case as soon as it is picked up, so whoever drops it outside the capsule
  // has to give it back.
  GiveOrTakeSeal(record->args->sealCase, seal, -1);
  CapsuleGraphics_UpdateSealCountText(record, slot);
  Sound_PlayEffect(SOUND_TAKEN);
}

// A button switches the editing to its sub-state once; the press plays
// with the button's label, if it has one.
void PressButton(CapsuleManager *record, u32 box, u32 subState, u32 sound, void *label) {
  if (record->subState == subState) return;
  record->subState = subState;
  // Confirm and cancel end the editing, so later touches are ignored by
  // CapsuleManager_HandleSpritePress; the preview leaves input on.
  if (subState != SUB_STATE_PREVIEW) record->inputEnabled = 0;
  Sound_PlayEffect((u16)sound);
  CapsuleManager_PressCapsuleUI(record->listSprites[box], label);
}

void FollowButton(CapsuleManager *record, u32 box, u32 event) {
  if (record->listSprites[box]) CapsuleManager_SetUIAnimationFromTouch(record->listSprites[box], event);
}

// The template's palette and animation indexes stay 0, and resources past the first four are
// marked unused with -1.
SpriteTemplate SealTemplate(s16 x, s16 y, s32 priority, const s32 (&resources)[4]) {
  SpriteTemplate t = {};
  t.x = x, t.y = y;
  t.priority = priority;
  t.vramType = VRAM_SUB;
  for (u32 i = 0; i < SPRITE_RESOURCE_MAX; i++) t.resources[i] = i < 4 ? resources[i] : -1;
  t.bgPriority = 1;
  return t;
}

// Resources the archive lacks make no sprite.
ManagedSprite *NewSprite(CapsuleManager *record, const SpriteTemplate &t) {
  ManagedSprite *s = SpriteSystem_NewSprite(record->sprites.system, record->sprites.manager, &t);
  if (s && !s->sprite) Sprite_DeleteAndFreeResources(s), s = nullptr;
  return s;
}

void PositionOf(ManagedSprite *sprite, s16 *x, s16 *y) { ManagedSprite_GetPositionXY(sprite, x, y); }

}  // namespace

// Has to run before SealPlacement_UpdateSealsFromCapsule, which writes the seals' boxes through
// the touchBox pointers set here.
void CapsuleManager_InitTouchRects(CapsuleManager *record) {
  // The byte copy relies on TouchScreenHitTable being four bytes in the same order as a row of
  // touchBoxes.
  std::memcpy(record->touchBoxes, sCapsuleUIRects, sizeof sCapsuleUIRects);
  for (u32 k = 0; k < SEALS_PER_CAPSULE; k++) {
    std::memset(record->touchBoxes[CAPSULE_BOX_FIRST_SEAL + k], 0, 4);
    // The entry points into the registered table's array, so moving a seal's box means rewriting
    // these four bytes in place.
    Entry(record, k).touchBox = record->touchBoxes[CAPSULE_BOX_FIRST_SEAL + k];
  }
  record->touchActions =
      TouchScreenActions_RegisterHandler((const TouchScreenHitTable *)record->touchBoxes, CAPSULE_TOUCH_BOXES,
                                         CapsuleManager_HandleSpritePress, record, HEAP);
}

// Frame 1 is the press, frame 2 the hold and frame 0 the rest position; sliding off counts as
// letting go.
void CapsuleManager_SetUIAnimationFromTouch(ManagedSprite *sprite, u32 event) {
  switch (event) {
  case TOUCH_BUTTON_PRESSED: ManagedSprite_SetAnimationFrame(sprite, 1); break;
  case TOUCH_BUTTON_RELEASED:
  case TOUCH_BUTTON_SLID_OFF: ManagedSprite_SetAnimationFrame(sprite, 0); break;
  case TOUCH_BUTTON_HELD: ManagedSprite_SetAnimationFrame(sprite, 2); break;
  default: ErrorHandling_AssertFail(); break;
  }
}

// Sorts a touch by its box number. List slots and placed seals react to the press alone, while the
// arrows and buttons also get the later events so that their picture follows the pen.
void CapsuleManager_HandleSpritePress(u32 box, u32 event, void *data) {
  auto *record = (CapsuleManager *)data;
  if (!record->inputEnabled) return;
  if (box > BOX_LAST) {
    ErrorHandling_AssertFail();
    return;
  }
  const bool press = event == TOUCH_BUTTON_PRESSED;
  if (box < LIST_SLOTS) {
    if (press) PressListSlot(record, box);
    return;
  }
  if (box >= CAPSULE_BOX_FIRST_SEAL) {
    const u32 k = box - CAPSULE_BOX_FIRST_SEAL;
    // The box of an empty place may still be hit, so the active flag decides.
    if (!press || !Entry(record, k).active) return;
    SealPlacement_HandleTouchscreen(record, 0, k);
    ShowName(record, Entry(record, k).seal);
    Sound_PlayEffect(SOUND_TAKEN);
    return;
  }
  // Without a page the arrows have nothing to turn.
  if ((box == BOX_PAGE_LEFT || box == BOX_PAGE_RIGHT) && record->pageCount == 0) return;
  if (press) {
    switch (box) {
    case BOX_PAGE_LEFT:
      // Wraps around: with three pages, going left from page 0 gives page 2, and going right from
      // page 2 gives 3 % 3, page 0. The test for a zero pageCount above keeps the remainder valid.
      record->page = record->page == 0 ? record->pageCount - 1 : record->page - 1;
      RebuildList(record);
      break;
    case BOX_PAGE_RIGHT:
      record->page = (record->page + 1) % record->pageCount;
      RebuildList(record);
      break;
    case BOX_PREVIEW: PressButton(record, box, SUB_STATE_PREVIEW, SOUND_PREVIEW, nullptr); break;
    case BOX_CONFIRM: PressButton(record, box, SUB_STATE_CONFIRM, SOUND_CONFIRM, record->buttonLabels[0]); break;
    default: PressButton(record, box, SUB_STATE_CANCEL, SOUND_CANCEL, record->buttonLabels[1]); break;
    }
  }
  // Runs for the press too, after any change of sub-state, so a button shows its pressed frame
  // even when the press has just turned input off.
  FollowButton(record, box, event);
}

// Rebuilds the entries and sprites from the stored capsule. The entries must be inactive at this
// point, as SealPlacement_InitSeal asserts on an active one; free the old seals first.
void SealPlacement_UpdateSealsFromCapsule(CapsuleManager *record) {
  BallCapsule *capsule = StoredCapsule(record);
  for (u32 k = 0; k < SEALS_PER_CAPSULE; k++) {
    SealPlacementEntry &e = Entry(record, k);
    const BallSeal &s = capsule->seals[k];
    // A kind past the case's is no seal of the case: the place stays empty.
    if (s.type == 0 || s.type > SEAL_KINDS) {
      e.active = 0, e.seal = 0;
      continue;
    }
    // The kind and position are set before SealPlacement_InitSeal because it reads them from the
    // entry, and the active flag is set after it because it rejects active entries.
    e.seal = s.type, e.x = s.x, e.y = s.y;
    SealPlacement_InitSeal(record, k);
    SealPlacement_UpdateSealTouchRect(e.touchBox, e.sprite, 0);
    e.active = 1;
  }
}

// TRUE means that the entry was free, not that a sprite exists: e.sprite may still be null when it
// could not be made.
BOOL SealPlacement_InitSeal(CapsuleManager *record, u32 k) {
  SealPlacementEntry &e = Entry(record, k);
  if (e.active) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  SealPlacement_LoadSeal(record, e.seal, k);
  const SpriteTemplate t =
      SealTemplate(e.x, e.y, 0, {(s32)(SEAL_CHAR + k), (s32)SEAL_PLTT, (s32)SEAL_CELL, (s32)SEAL_ANIM});
  e.sprite = NewSprite(record, t);
  if (e.sprite) ManagedSprite_TickFrame(e.sprite);
  return TRUE;
}

// The character data goes under an id of its own for each place, SEAL_CHAR plus k, while the
// palette, cells and animation use the same ids for all the seals.
void SealPlacement_LoadSeal(CapsuleManager *record, u32 seal, u32 k) {
  SpriteSystem *system = record->sprites.system;
  SpriteManager *manager = record->sprites.manager;
  if (!system) return;
  SpriteSystem_LoadCharResObj(system, manager, ARCHIVE_CAPSULE, CapsuleMenu_GetSealMemberIdx(seal), FALSE, VRAM_SUB,
                              (s32)(SEAL_CHAR + k));
  SpriteSystem_LoadPaletteBuffer((PaletteData *)record->paletteData, SUB_SPRITE_PALETTES, system, manager,
                                 ARCHIVE_CAPSULE, SEAL_PLTT_MEMBER, FALSE, 1, VRAM_SUB, SEAL_PLTT);
  SpriteSystem_LoadCellResObj(system, manager, ARCHIVE_CAPSULE, SEAL_CELL_MEMBER, FALSE, SEAL_CELL);
  SpriteSystem_LoadAnimResObj(system, manager, ARCHIVE_CAPSULE, SEAL_ANIM_MEMBER, FALSE, SEAL_ANIM);
}

// Puts the slot's seal into the first free place and returns that place, or CAPSULE_NO_SLOT when
// all eight are taken. The case's count is left alone; PressListSlot lowers it.
u32 SealPlacement_GetTouchedSeal(CapsuleManager *record, u32 slot) {
  for (u32 k = 0; k < SEALS_PER_CAPSULE; k++) {
    SealPlacementEntry &e = Entry(record, k);
    if (e.active) continue;
    e.seal = record->pageSeals[slot];
    // The centre is the fallback position for when the pen is no longer down.
    e.x = CAPSULE_CENTRE_X, e.y = CAPSULE_CENTRE_Y;
    u32 x, y;
    if (TouchScreen_GetHoldState(&x, &y)) e.x = (u8)x, e.y = (u8)y;
    SealPlacement_InitSeal(record, k);
    // The new entry is not active yet, so this call skips it and it keeps the priority 0 it was
    // made with, while the seals already placed move behind it.
    SealPlacement_SetSealRenderPriorities(record, k);
    e.active = 1;
    return k;
  }
  return CAPSULE_NO_SLOT;
}

// Brings seal k to the front by giving it 0 and pushing the others back without changing their
// order: priorities 0, 1 and 3 become 1, 3 and 5. The numbers grow with each call until
// SealPlacement_UpdateSeals packs them again.
void SealPlacement_SetSealRenderPriorities(CapsuleManager *record, u32 k) {
  for (u32 i = 0; i < SEALS_PER_CAPSULE; i++) {
    SealPlacementEntry &e = Entry(record, i);
    if (!e.active || !e.sprite) continue;
    const u32 p = ManagedSprite_GetPriority(e.sprite);
    ManagedSprite_SetPriority(e.sprite, i == k ? 0 : p == 0 ? 1 : p + 2);
  }
}

BOOL SealPlacement_NotMaxSeals(CapsuleManager *record) {
  for (const SealPlacementEntry &e : record->sealEntries)
    if (!e.active) return TRUE;
  return FALSE;
}

BOOL SealPlacement_HandleTouchscreen(CapsuleManager *record, u32, u32 k) {
  if (!Entry(record, k).active) return TRUE;
  // A seal already being dragged is kept; a second touch cannot replace it. The result is TRUE in
  // all cases.
  if (record->draggedSeal == CAPSULE_NO_SLOT) {
    record->draggedSeal = k;
    SealPlacement_SetSealRenderPriorities(record, k);
  }
  return TRUE;
}

// A seal outside the capsule's circle is drawn in object mode 1, one inside it in the normal mode
// 0.
void SealPlacement_UpdateSealOamMode(CapsuleManager *record, u32 k) {
  ManagedSprite *sprite = Entry(record, k).sprite;
  if (sprite) ManagedSprite_SetExplicitOamMode(sprite, SealPlacement_SealIsValid(record, k) ? 0 : 1);
}

// Copies the sprite's position back into the entry, which is what gets stored. It is narrowed to
// bytes, so the sprite should lie within 0 to 255 on both axes.
void SealPlacement_UpdateSealXY(CapsuleManager *record, u32 k) {
  SealPlacementEntry &e = Entry(record, k);
  if (!e.sprite) return;
  s16 x, y;
  PositionOf(e.sprite, &x, &y);
  e.x = (u8)x, e.y = (u8)y;
}

// An empty place counts as valid. For a seal with a sprite the live position is used rather than
// the entry's, which may be behind during a drag; a seal exactly CAPSULE_RADIUS from the centre is
// still inside.
BOOL SealPlacement_SealIsValid(CapsuleManager *record, u32 k) {
  const SealPlacementEntry &e = Entry(record, k);
  if (!e.active) return TRUE;
  s16 x = e.x, y = e.y;
  if (e.sprite) PositionOf(e.sprite, &x, &y);
  return SealAnim_GetDistance(x, y, CAPSULE_CENTRE_X, CAPSULE_CENTRE_Y) <= CAPSULE_RADIUS;
}

// Clears the place completely so that it can be filled again. The seal is not returned to the case
// here; that is up to the caller.
void SealPlacement_FreeSeal(CapsuleManager *record, u32 k) {
  SealPlacementEntry &e = Entry(record, k);
  if (record->sprites.manager) SpriteManager_UnloadCharObjById(record->sprites.manager, (s32)(SEAL_CHAR + k));
  if (e.sprite) Sprite_DeleteAndFreeResources(e.sprite);
  e.sprite = nullptr;
  e.active = 0, e.seal = 0, e.x = 0, e.y = 0;
  std::memset(record->touchBoxes[CAPSULE_BOX_FIRST_SEAL + k], 0, 4);
}

// Despite the name, this frees the entries that are active.
void SealPlacement_FreeInactiveSeals(CapsuleManager *record) {
  for (u32 k = 0; k < SEALS_PER_CAPSULE; k++)
    if (Entry(record, k).active == 1) SealPlacement_FreeSeal(record, k);
}

void SealPlacement_DrawActiveSeals(CapsuleManager *record, u32 draw) {
  for (SealPlacementEntry &e : record->sealEntries)
    if (e.active && e.sprite) ManagedSprite_SetDrawFlag(e.sprite, draw);
}

// Moves the sprites 56 pixels left and 16 down and leaves the entries' own x and y as they were.
// Calling SealPlacement_UpdateSealXY afterwards would store the shifted position.
void SealPlacement_OffsetSeals(CapsuleManager *record) {
  for (SealPlacementEntry &e : record->sealEntries)
    if (e.sprite) ManagedSprite_OffsetPositionXY(e.sprite, SELECTION_DX, SELECTION_DY);
}

void SealPlacement_UpdateSealTouchRect(u8 *box, ManagedSprite *sprite, u32) {
  if (!sprite || !box) return;
  s16 x, y;
  PositionOf(sprite, &x, &y);
  SealPlacement_SealTouchRange(box, x, y);
}

// Makes a box reaching 10 pixels each way: x 100, y 80 gives 70, 90, 90, 110. The edges are bytes,
// so coordinates from 10 to 245 are the ones that do not wrap.
void SealPlacement_SealTouchRange(u8 *box, s16 x, s16 y) {
  box[0] = (u8)(y - 10), box[1] = (u8)(y + 10);
  box[2] = (u8)(x - 10), box[3] = (u8)(x + 10);
}

// Compares place by place, so the same seals in another order also count as a change.
BOOL SealPlacement_AnySealsChanged(CapsuleManager *record) {
  const BallCapsule *capsule = StoredCapsule(record);
  for (u32 k = 0; k < SEALS_PER_CAPSULE; k++) {
    const SealPlacementEntry &e = Entry(record, k);
    const BallSeal &s = capsule->seals[k];
    if (e.seal != s.type || e.x != s.x || e.y != s.y) return TRUE;
  }
  return FALSE;
}

void SealPlacement_GetCapsuleSeals(BallCapsule *out, CapsuleManager *record) {
  for (u32 k = 0; k < SEALS_PER_CAPSULE; k++) {
    const SealPlacementEntry &e = Entry(record, k);
    out->seals[k] = {e.seal, e.x, e.y};
  }
}

// Writes the edited entries over the capsule under the first cursor. To store the drawing order as
// well, SealPlacement_UpdateSeals has to have run before.
void SealPlacement_LoadCapsuleSeals(CapsuleManager *record) {
  BallCapsule image;
  SealPlacement_GetCapsuleSeals(&image, record);
  SealCase_CopyCapsuleFromId(record->args->sealCase, &image, (u32)record->cursorCapsules[0]);
}

// Reorders the entries by sprite priority, front-most first, and packs the priorities to 0
// upwards. It works once per change, as sealsChanged is cleared on entry.
void SealPlacement_UpdateSeals(CapsuleManager *record) {
  if (!record->sealsChanged) return;
  record->sealsChanged = 0;
  u8 key[SEALS_PER_CAPSULE], index[SEALS_PER_CAPSULE];
  for (u32 k = 0; k < SEALS_PER_CAPSULE; k++) {
    ManagedSprite *sprite = Entry(record, k).sprite;
    // Places without a sprite get 255 as key and index, which sorts them behind the seals and
    // marks them to be emptied below.
    key[k] = sprite ? (u8)ManagedSprite_GetPriority(sprite) : 255;
    index[k] = sprite ? (u8)k : 255;
  }
  // Equal keys change places too, as the stored order has always had it.
  for (u32 i = 0; i < SEALS_PER_CAPSULE - 1; i++)
    for (u32 j = SEALS_PER_CAPSULE - 1; j > i; j--)
      if (key[j - 1] >= key[j]) {
        // Because equal keys are swapped, three seals at priority 0 in places 0, 1 and 2 come out
        // as 2, 1, 0.
        std::swap(key[j - 1], key[j]);
        std::swap(index[j - 1], index[j]);
      }
  // The loop overwrites entries that later rounds still have to read, so it takes its values from
  // this copy.
  BallCapsule copy;
  SealPlacement_GetCapsuleSeals(&copy, record);
  for (u32 i = 0; i < SEALS_PER_CAPSULE; i++) {
    SealPlacementEntry &e = Entry(record, i);
    if (index[i] == 255) {
      e.seal = 0, e.x = 0, e.y = 0;
      continue;
    }
    const BallSeal &s = copy.seals[index[i]];
    e.seal = s.type, e.x = s.x, e.y = s.y;
    // The kind and position moved, but the sprites stay in their old entries, so the new priority
    // goes to the sprite the seal came from.
    ManagedSprite_SetPriority(Entry(record, index[i]).sprite, i);
  }
}

// Lists kinds in ascending order, eight to a page, and leaves unused slots at 0. A kind is listed
// if backupCounts has some or if any of the twelve capsules carries it.
void CapsuleGraphics_PopulateSealPage(CapsuleManager *record, u32 page) {
  std::memset(record->pageSeals, 0, sizeof record->pageSeals);
  u32 listed = 0, filled = 0;
  for (u32 n = 1; n <= SEAL_KINDS && filled < LIST_SLOTS; n++) {
    bool placed = record->backupCounts[n - 1] != 0;
    for (u32 c = 0; c < SEAL_CAPSULES && !placed; c++)
      placed = SealIsOnCapsule(SealCase_GetCapsuleById(record->args->sealCase, c), n - 1);
    if (!placed) continue;
    listed++;
    // The count of listed kinds starts at 1, so page 1 takes the 9th to the 16th. With eleven
    // kinds listed it fills slots 0 to 2.
    if (listed > page * LIST_SLOTS && listed <= page * LIST_SLOTS + LIST_SLOTS) record->pageSeals[filled++] = (u8)n;
  }
}

// Needs pageSeals to be filled. The character data is loaded slot by slot, as each slot may show
// another kind; the other three resources are shared.
void CapsuleGraphics_LoadPageSprites(CapsuleManager *record) {
  SpriteSystem *system = record->sprites.system;
  SpriteManager *manager = record->sprites.manager;
  if (!system) return;
  for (u32 i = 0; i < LIST_SLOTS; i++)
    SpriteSystem_LoadCharResObj(system, manager, ARCHIVE_CAPSULE, CapsuleMenu_GetSealMemberIdx(record->pageSeals[i]),
                                FALSE, VRAM_SUB, (s32)(LIST_CHAR + i));
  SpriteSystem_LoadPaletteBuffer((PaletteData *)record->paletteData, SUB_SPRITE_PALETTES, system, manager,
                                 ARCHIVE_CAPSULE, SEAL_PLTT_MEMBER, FALSE, 1, VRAM_SUB, LIST_PLTT);
  SpriteSystem_LoadCellResObj(system, manager, ARCHIVE_CAPSULE, LIST_CELL_MEMBER, FALSE, LIST_CELL);
  SpriteSystem_LoadAnimResObj(system, manager, ARCHIVE_CAPSULE, LIST_ANIM_MEMBER, FALSE, LIST_ANIM);
}

// Fills entries 0 to 7 of listSprites, the part of the array in front of the arrows and buttons.
// An entry without a sprite is left null.
void CapsuleGraphics_InitPageSprites(CapsuleManager *record) {
  for (u32 i = 0; i < LIST_SLOTS; i++) {
    const SpriteTemplate t = SealTemplate(sPageSlotPositions[i][0], (s16)(sPageSlotPositions[i][1] - 1), 60,
                                          {(s32)(LIST_CHAR + i), (s32)LIST_PLTT, (s32)LIST_CELL, (s32)LIST_ANIM});
    ManagedSprite *s = NewSprite(record, t);
    record->listSprites[i] = s;
    if (!s) continue;
    ManagedSprite_TickFrame(s);
    ManagedSprite_SetAnimationFrame(s, 0);
  }
}

// Both the sprites and the eight character ids are released, so that the next page can load its
// own data under the same ids.
void CapsuleGraphics_FreePageSprites(CapsuleManager *record) {
  for (u32 i = 0; i < LIST_SLOTS; i++) {
    if (record->sprites.manager) SpriteManager_UnloadCharObjById(record->sprites.manager, (s32)(LIST_CHAR + i));
    if (record->listSprites[i]) Sprite_DeleteAndFreeResources(record->listSprites[i]);
    record->listSprites[i] = nullptr;
  }
}

// The count windows start at index 3 of record->windows, one for each list slot. An empty slot is
// blanked with its own fill value instead of showing a number.
static void PrintCount(CapsuleManager *record, u32 slot, u32 font) {
  Window *w = &record->windows[3 + slot];
  if (!Window_IsInUse(w)) return;
  const u8 seal = record->pageSeals[slot];
  if (seal == 0) {
    Window_FillTilemap(w, EMPTY_SLOT_FILL);
  } else {
    Window_FillTilemap(w, 0);
    String *count = String_Init(8, HEAP);
    if (count) {
      String_FormatInt(count, record->sealCounts[seal - 1], 3, 1, 1);
      Text_AddPrinterWithParamsAndColor(w, font, count, 7, 0, TEXT_SPEED_NO_TRANSFER, COUNT_COLOUR, nullptr);
      String_Free(count);
    }
  }
  // Printing with TEXT_SPEED_NO_TRANSFER changes the window's pixels alone; this copy brings the
  // fill and the number to the screen together.
  Window_CopyToVRAM(w);
}

void CapsuleGraphics_UpdateAllSealCountText(CapsuleManager *record) {
  for (u32 i = 0; i < LIST_SLOTS; i++) PrintCount(record, i, 0);
}

// Reprints one slot in font 1, where the full refresh uses font 0, so the slot just taken from
// stands out until the list is rebuilt.
void CapsuleGraphics_UpdateSealCountText(CapsuleManager *record, u32 slot) { PrintCount(record, slot, 1); }

}  // namespace QZ_NS
