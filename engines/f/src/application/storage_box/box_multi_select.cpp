// The storage box's multi-select: holding A in fast mode spans a rectangle
// over the box, releasing it lifts the rectangle's creatures as one group,
// and the group is carried, across boxes too, and put down only where all
// of its slots are free.
#include "base/machine_mem.h"

#include "f/party.h"
#include "f/sound_effects.h"
#include "f/storage_box.h"
#include "f/system.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// Runs the multi-select as a step machine: BoxAppMan_MultiSelectAction reads the keys, changes
// app->selection and starts graphics tasks, while the caller keeps the step between calls. The
// cursor is the rectangle's end corner during spanning and carrying alike, so the cursor and the
// two stored corners give the group's place. Lifting moves the creatures from the box into
// selection.buffer and notes their old slots in groupSlots; the fit test and the put-down then go
// through those members. previewSource tells whether a group is in hand.
enum : u32 {
  SOUND_START = 1500,
  SOUND_PUT_DOWN = 1514,
  SOUND_PICK_UP = 1515,
  SOUND_REFUSED = 1523,
  MOVE_NONE = 0,
  MOVE_MOVED = 1,
  MOVE_BLOCKED = 2,
  MOVE_LEFT_BOX = 3,
  MOVE_RIGHT_BOX = 4,
  DIRECTIONS = PAD_KEY_LEFT | PAD_KEY_RIGHT | PAD_KEY_UP | PAD_KEY_DOWN,
};

// START leads to SPANNING, which alternates with SPAN_MOVING; after the lift, CARRYING alternates
// with BOX_CHANGE until PLACING, handled by the switch's default, ends the action.
enum : u32 { STEP_START, STEP_SPANNING, STEP_SPAN_MOVING, STEP_CARRYING, STEP_BOX_CHANGE, STEP_PLACING };

void Task(BoxAppMan *app, u32 task) { BoxGraphics_TaskHandler(app->graphics, task); }
BOOL Idle(BoxAppMan *app) { return BoxGraphics_CheckAllTasksDone(app->graphics); }
// True from the lift until the put-down sets PREVIEW_SLOT. It makes the same move code test one
// cell while spanning and the whole rectangle while carrying.
BOOL GroupHeld(const BoxAppMan *app) {
  return app->previewSource == PREVIEW_GROUP_FIXED || app->previewSource == PREVIEW_GROUP_FOLLOW;
}

// A held direction against an edge sounds once, on the frame it is pressed.
void RefuseNewDirection() {
  // Equal masks mean that no direction was already down: with Left still held, a new press of Up
  // stays silent.
  if ((gSystem.heldKeys & DIRECTIONS) == (gSystem.pressedKeys & DIRECTIONS)) Sound_PlayEffect(SOUND_REFUSED);
}

// The group's extent around the cursor along one axis: the cursor sits on
// the end corner.
void Extent(s32 at, u32 start, u32 end, s32 *low, s32 *high) {
  *low = end > start ? at - (s32)(end - start) : at;
  *high = start > end ? at + (s32)(start - end) : at;
}

// A sum below zero turns into a huge u32, which the BOX_SLOTS test in
// BoxApp_IsBoxUnderSelectedVrensEmpty rejects.
u32 TargetSlot(const BoxAppMan *app, u32 member) {
  return (u32)((s32)BoxApp_GetMultiSelectTopLeftPos(app) + BoxApp_GetRelativeVrenPosInMultiSelection(app, member));
}

BoxVoskel *Member(BoxAppMan *app, u32 i) {
  return (BoxVoskel *)((u8 *)app->selection.buffer + (size_t)i * BOX_VOSKEL_SIZE);
}

}  // namespace

void BoxAppMan_ResetMultiSelectLocation(BoxAppMan *app, BoxVrenSelection *selection) {
  selection->startCol = selection->endCol = (u8)app->boxCol;
  selection->startRow = selection->endRow = (u8)app->boxRow;
}

// The start corner stays put, so the end may lie left of it or above it; start column 4 with end
// column 2 is a valid span.
void BoxAppMan_SetMultiSelectionEndLocation(BoxAppMan *app, BoxVrenSelection *selection) {
  selection->endCol = (u8)app->boxCol;
  selection->endRow = (u8)app->boxRow;
}

// Tries one step on one axis, dx winning over dy. The cursor changes only when MOVE_MOVED is
// returned; drawing is left to the caller.
u32 BoxApp_TryMoveSelection(BoxAppMan *app, s32 dx, s32 dy) {
  if (app->location != CURSOR_IN_BOX) {
    ErrorHandling_AssertFail();
    return MOVE_NONE;
  }
  const BoxVrenSelection *s = &app->selection;
  const BOOL group = GroupHeld(app);
  s32 col = app->boxCol, row = app->boxRow;
  if (dx) {
    col += dx;
    if (group) {
      s32 left, right;
      Extent(col, s->startCol, s->endCol, &left, &right);
      // The group's edge decides, not the cursor: with columns 1 to 3 spanned and the cursor
      // stepping to column 1, left is 1 - 2 = -1. The cursor stays where it was, so the group
      // keeps its columns in the next box.
      if (left < 0) return MOVE_LEFT_BOX;
      if (right > 5) return MOVE_RIGHT_BOX;
    } else if (col < 0 || col > 5) {
      return MOVE_BLOCKED;
    }
  } else if (dy) {
    row += dy;
    s32 top = row, bottom = row;
    if (group) Extent(row, s->startRow, s->endRow, &top, &bottom);
    if (top < 0 || bottom > 4) return MOVE_BLOCKED;
  } else {
    return MOVE_NONE;
  }
  BoxApp_SetCursorBoxLocation(app, (u32)col, (u32)row);
  return MOVE_MOVED;
}

// One direction is used per call, in the order left, right, up, down; L and R count only with no
// direction held.
u32 BoxAppMan_TryMoveSelectionFromUserInput(u32 keys, BoxAppMan *app) {
  u32 result;
  if (keys & PAD_KEY_LEFT)
    result = BoxApp_TryMoveSelection(app, -1, 0);
  else if (keys & PAD_KEY_RIGHT)
    result = BoxApp_TryMoveSelection(app, 1, 0);
  else if (keys & PAD_KEY_UP)
    result = BoxApp_TryMoveSelection(app, 0, -1);
  else if (keys & PAD_KEY_DOWN)
    result = BoxApp_TryMoveSelection(app, 0, 1);
  else if (keys & PAD_BUTTON_L)
    result = MOVE_LEFT_BOX;
  else if (keys & PAD_BUTTON_R)
    result = MOVE_RIGHT_BOX;
  else
    result = MOVE_NONE;
  if (result == MOVE_MOVED) BoxAppMan_TryPreviewCursorVren(app);
  return result;
}

// Example: columns 1 to 3 and rows 0 to 1 were spanned and the cursor is now at column 4, row 2.
// Left is 2, top is 1, and the slot is 2 + 6 * 1 = 8.
u32 BoxApp_GetMultiSelectTopLeftPos(const BoxAppMan *app) {
  const BoxVrenSelection *s = &app->selection;
  s32 left, right, top, bottom;
  Extent(app->boxCol, s->startCol, s->endCol, &left, &right);
  Extent(app->boxRow, s->startRow, s->endRow, &top, &bottom);
  return (u32)(left + 6 * top);
}

void BoxAppMan_PickUpMultiSelectedVrens(BoxAppMan *app, BoxVrenSelection *selection) {
  u32 left, right, top, bottom;
  BoxApp_GetMultiSelectBoundingBox(app, &left, &right, &top, &bottom);
  const u32 box = PCBoxes_GetCurrentBoxID(app->pcBoxes);
  const u32 cursorSlot = (u32)app->boxSlot;
  void *underCursor = nullptr;
  u32 count = 0;
  for (u32 row = top; row <= bottom; row++)
    for (u32 col = left; col <= right; col++) {
      const u32 slot = row * 6 + col;
      BoxVoskel *creature = PCBoxes_GetBoxVrenAt(app->pcBoxes, box, slot);
      // Empty slots are left out, so groupCount may be smaller than the rectangle, and buffer
      // entry i matches groupSlots[i].
      if (!BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES_EXISTS, nullptr)) continue;
      BoxVoskel *member = Member(app, count);
      BoxVoskel_Copy(creature, member);
      PCBoxes_InitBoxVrenAt(app->pcBoxes, box, slot);
      selection->groupSlots[count++] = (u8)slot;
      if (slot == cursorSlot) underCursor = member;
    }
  selection->groupCount = (u8)count;
  selection->topLeftAtLifting = (u8)(top * 6 + left);
  selection->heldFromParty = 0;
  // The preview goes on showing the lifted copy, not the emptied slot.
  if (app->creatureUnderCursorFlag && underCursor) {
    BoxApp_SetPreviewedBoxVren(app, underCursor);
    app->previewSource = PREVIEW_GROUP_FIXED;
  } else {
    app->previewSource = PREVIEW_GROUP_FOLLOW;
  }
  app->creatureUnderCursorFlag = 0;
}

// Tests just the slots the members would take; a gap in the group may lie over an occupied slot. A
// group with no members passes.
BOOL BoxApp_IsBoxUnderSelectedVrensEmpty(BoxAppMan *app) {
  const u32 box = PCBoxes_GetCurrentBoxID(app->pcBoxes);
  for (u32 i = 0; i < app->selection.groupCount; i++) {
    const u32 slot = TargetSlot(app, i);
    if (slot >= BOX_SLOTS) return FALSE;
    if (BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(app->pcBoxes, box, slot), VOSKEL_VALUE_SPECIES_EXISTS, nullptr))
      return FALSE;
  }
  return TRUE;
}

void BoxAppMan_PutDownSelectedVrens(BoxAppMan *app, BoxVrenSelection *selection) {
  const u32 box = PCBoxes_GetCurrentBoxID(app->pcBoxes);
  for (u32 i = 0; i < selection->groupCount; i++)
    PCBoxes_TryStoreBoxVrenAt(app->pcBoxes, box, TargetSlot(app, i), Member(app, i));
  // The lifted copies are done with, so the preview is set from the slot under the cursor again.
  BoxApp_SetPreviewedBoxVren(app, PCBoxes_GetBoxVrenAt(app->pcBoxes, box, (u32)app->boxSlot));
  selection->groupCount = 0;
  app->previewSource = PREVIEW_SLOT;
  BoxAppMan_TryPreviewCursorVren(app);
}

void BoxAppMan_MultiSelectAction(BoxAppMan *app, u32 *step) {
  BoxVrenSelection *s = &app->selection;
  switch (*step) {
    case STEP_START:
      // Only tapped: a single creature is picked up.
      if (!(gSystem.heldKeys & PAD_BUTTON_A)) return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_PickUpVrenAction);
      BoxAppMan_ResetMultiSelectLocation(app, s);
      Task(app, BOX_TASK_StartDrawMultiSelect);
      Sound_PlayEffect(SOUND_START);
      *step = STEP_SPANNING;
      return;
    case STEP_SPANNING:
      if (gSystem.heldKeys & PAD_BUTTON_A) {
        // Masking out L and R and holding no group rule out both box results here, so only moved
        // and blocked need handling.
        const u32 moved = BoxAppMan_TryMoveSelectionFromUserInput(gSystem.heldKeys & DIRECTIONS, app);
        if (moved == MOVE_MOVED) {
          BoxAppMan_SetMultiSelectionEndLocation(app, s);
          Task(app, BOX_TASK_ApplyMultiSelectVrenShading);
          Task(app, BOX_TASK_MoveCursor);
          Task(app, BOX_TASK_PreviewVren);
          *step = STEP_SPAN_MOVING;
        } else if (moved == MOVE_BLOCKED) {
          RefuseNewDirection();
        }
        return;
      }
      // A rectangle of one cell is treated like a tap: its shading goes and the single pick-up
      // action takes over.
      if (BoxApp_IsMultiSelectSingleSelect(app)) {
        Task(app, BOX_TASK_ClearMultiSelectShading);
        return BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_PickUpVrenAction);
      }
      BoxAppMan_PickUpMultiSelectedVrens(app, s);
      Task(app, BOX_TASK_PickUpMultiSelectedVrensIntoCursor);
      Sound_PlayEffect(SOUND_PICK_UP);
      *step = STEP_CARRYING;
      return;
    case STEP_SPAN_MOVING:
      if (Idle(app)) *step = STEP_SPANNING;
      return;
    case STEP_CARRYING: {
      if (!Idle(app)) return;
      const u32 moved = BoxAppMan_TryMoveSelectionFromUserInput(gSystem.heldKeys, app);
      switch (moved) {
        // A and B are looked at only when no move was asked for, so a direction still held masks a
        // press of A.
        case MOVE_NONE:
          if (gSystem.pressedKeys & PAD_BUTTON_A) {
            if (!BoxApp_IsBoxUnderSelectedVrensEmpty(app)) {
              Sound_PlayEffect(SOUND_REFUSED);
              return;
            }
            BoxAppMan_PutDownSelectedVrens(app, s);
            Task(app, BOX_TASK_PlaceVrenDownFromCursor);
            Sound_PlayEffect(SOUND_PUT_DOWN);
            *step = STEP_PLACING;
          } else if (gSystem.pressedKeys & PAD_BUTTON_B) {
            Sound_PlayEffect(SOUND_REFUSED);
          }
          return;
        case MOVE_MOVED:
          Task(app, BOX_TASK_MoveCursor);
          // With PREVIEW_GROUP_FIXED the preview keeps showing the lifted creature that was under
          // the cursor.
          if (app->previewSource == PREVIEW_GROUP_FOLLOW) Task(app, BOX_TASK_PreviewVren);
          return;
        case MOVE_BLOCKED:
          return RefuseNewDirection();
        default:
          if (moved == MOVE_LEFT_BOX)
            BoxApp_LoadLeftBoxCustomization(app);
          else
            BoxApp_LoadRightBoxCustomization(app);
          // The id comes from the customization just loaded, so the load must run first.
          PCBoxes_SetCurrentBox(app->pcBoxes, app->customization.boxId);
          Task(app, BOX_TASK_ChangeToNewBox);
          *step = STEP_BOX_CHANGE;
          return;
      }
    }
    case STEP_BOX_CHANGE:
      if (!BoxGraphics_IsSysTaskDone(app->graphics, BOX_TASK_ChangeToNewBox)) return;
      // The cursor has not moved, but another box's slot now lies under it.
      if (app->previewSource == PREVIEW_GROUP_FOLLOW) {
        BoxAppMan_TryPreviewCursorVren(app);
        Task(app, BOX_TASK_PreviewVren);
      }
      *step = STEP_CARRYING;
      return;
    default:
      if (!Idle(app)) return;
      // The boxes changed: the run counts as used, as a single place does.
      BoxAppMan_FlagRecordBoxUseInJournal(app);
      BoxAppMan_ClearBoxApplicationAction(app);
      return;
  }
}

}  // namespace QZ_NS
