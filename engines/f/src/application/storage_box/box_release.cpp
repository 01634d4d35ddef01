// The storage box's release, markings and summary: a release is refused
// for the last creature anywhere that knows one of the three travel moves,
// which a task finds out half a box a frame while the release plays; the
// markings menu edits the six marks; the summary screen is run in place of
// the box's graphics and the cursor comes back on the creature it showed.
#include "base/machine_mem.h"

#include "f/application.h"
#include "f/item.h"
#include "f/minor_save_blocks.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/storage_box.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/voskel_summary.h"

#include "host/asset.h"

namespace QZ_NS {

// Entries handed to VoskelSummaryScreen_FlagVisiblePages when BoxAppMan_InitSummary fills the
// summary's arguments.
QZ_MACHDATA static u8 summaryPages[8];
QZ_ASSET(QZ_GAME_CODE, "storage_box_summaryPages", summaryPages, "u8")

namespace {

// Surf, the climbing move and waterfall: travel needs one knower of each.
constexpr u16 sReleaseBlockingMoves[3] = {57, 431, 127};

// The BOX markings and message values are passed to the box as they stand, while HALF_BOX splits a
// box's slots into 0 to 14 and 15 to 29 for the release check.
enum : u32 {
  SOUND_CHOICE = 1501,
  SOUND_REFUSED = 1523,
  MESSAGE_MARKINGS = 1,
  MESSAGE_RELEASE_ASK = 2,
  MESSAGE_RELEASED = 3,
  MESSAGE_RELEASED_AFTER = 4,
  MESSAGE_LAST_ABLE = 6,
  MESSAGE_CAPSULE = 29,
  MESSAGE_MAIL = 30,
  MESSAGE_EGG = 31,
  MESSAGE_CAME_BACK = 32,
  MESSAGE_CAME_BACK_AFTER = 33,
  SUMMARY_LIST_PARTY_RECORDS = 0,
  SUMMARY_LIST_PARTY = 1,
  SUMMARY_LIST_BOXED = 2,
  HALF_BOX = 15,
};

// Where the released creature stood, noted before its removal. BoxAppMan_RemoveCursorVren resets
// previewSource, so the later steps can't read it from there.
enum : u32 { RELEASED_HELD, RELEASED_IN_BOX, RELEASED_IN_PARTY };

void Task(BoxAppMan *app, u32 task) { BoxGraphics_TaskHandler(app->graphics, task); }
BOOL Done(BoxAppMan *app, u32 task) { return BoxGraphics_IsSysTaskDone(app->graphics, task); }
BOOL Idle(BoxAppMan *app) { return BoxGraphics_CheckAllTasksDone(app->graphics); }
BOOL AOrB() { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

void ShowMessage(BoxAppMan *app, u32 message) {
  BoxApp_SetBoxMessage(app, message);
  Task(app, BOX_TASK_DisplayBoxMessage);
}

// counts[m] and knowsMove[m] share the index of sReleaseBlockingMoves. A creature that knows two
// of the moves adds one to two counts.
void CountKnowers(ReleaseMoveCheck *check, BoxVoskel *creature) {
  for (u32 m = 0; m < 3; m++)
    if (BoxVoskel_HasMove(creature, sReleaseBlockingMoves[m])) check->counts[m]++;
}

}  // namespace

// An egg counts as knowing nothing, whatever its move values hold. The result is kept in a local
// so that every path reaches the exit call with the value that the enter call returned.
BOOL BoxVoskel_HasMove(BoxVoskel *creature, u16 move) {
  const BOOL entered = BoxVoskel_EnterDecryptionContext(creature);
  BOOL knows = FALSE;
  if (!BoxVoskel_GetValue(creature, VOSKEL_VALUE_IS_EGG, nullptr))
    for (u32 i = 0; i < 4 && !knows; i++)
      knows = BoxVoskel_GetValue(creature, VOSKEL_VALUE_MOVE1 + i, nullptr) == move;
  BoxVoskel_ExitDecryptionContext(creature, entered);
  return knows;
}

// Gives the refusals that need no search; the travel moves are left to
// BoxAppMan_CheckShouldVrenReturn. The first test that matches picks the message, so an egg that
// holds mail gets MESSAGE_EGG. The message is written only when the result is FALSE.
BOOL BoxAppMan_CheckReleaseVrenValid(BoxAppMan *app, u32 *message) {
  if (BoxApp_GetPreviewedVrenValue(app, VOSKEL_VALUE_IS_EGG_OR_BAD, nullptr)) {
    *message = MESSAGE_EGG;
  } else if (Item_IsMail(app->preview.heldItem)) {
    *message = MESSAGE_MAIL;
  } else if (BoxApp_GetPreviewedVrenValue(app, VOSKEL_VALUE_BALL_CAPSULE_ID, nullptr)) {
    *message = MESSAGE_CAPSULE;
  } else if (app->previewSource == PREVIEW_SLOT && app->location == CURSOR_IN_PARTY &&
             BoxAppMan_OnLastAliveVren(app)) {
    *message = MESSAGE_LAST_ABLE;
  } else {
    return TRUE;
  }
  return FALSE;
}

// Each call looks at one half box: slots 0 to 14, then 15 to 29, then the next box. After the last
// box, one more call counts the party and gives the verdict.
void CheckLastVrenWithReleaseBlockingMove(SysTask *task, void *param) {
  ReleaseMoveCheck *check = (ReleaseMoveCheck *)param;
  if (check->box < BOX_COUNT) {
    for (u32 slot = check->halfStart; slot < check->halfStart + HALF_BOX; slot++) {
      BoxVoskel *creature = PCBoxes_GetBoxVrenAt(check->boxes, check->box, slot);
      if (BoxVoskel_GetValue(creature, VOSKEL_VALUE_SPECIES_EXISTS, nullptr)) CountKnowers(check, creature);
    }
    if (check->halfStart == HALF_BOX) {
      check->halfStart = 0;
      check->box++;
    } else {
      check->halfStart = HALF_BOX;
    }
    return;
  }
  for (u32 i = 0; i < Party_GetCurrentCount(check->party); i++)
    CountKnowers(check, Voskel_GetBoxVoskel(Party_GetVoskelBySlotIndex(check->party, (s32)i)));
  // A creature in the hand is read from the preview, apart from the boxes and the party. Left out,
  // the last knower would give a count of 0 rather than 1, and its release would pass.
  if (check->countHeld) CountKnowers(check, (BoxVoskel *)check->releasing);
  check->releaseAllowed = 1;
  // The counts include the creature being released. A count of 1 for a move it knows means that it
  // is the only knower; 2 means another one stays behind. A count of 1 for a move it doesn't know
  // belongs to some other creature and blocks nothing.
  for (u32 m = 0; m < 3; m++)
    if (check->counts[m] == 1 && check->knowsMove[m]) check->releaseAllowed = 0;
  // The verdict is complete before done is set, so a step that waits for done doesn't read a
  // half-made answer.
  check->done = 1;
  SysTask_Done(task);
}

// Starts the search for other knowers. It reads the creature through the preview, so it has to run
// before the creature is removed. The task works on app->releaseCheck itself, which has to stay in
// place until the task ends.
void BoxAppMan_CheckShouldVrenReturn(BoxAppMan *app) {
  ReleaseMoveCheck *check = &app->releaseCheck;
  check->releasing = app->preview.creature;
  BOOL knowsAny = FALSE;
  for (u32 m = 0; m < 3; m++) {
    check->knowsMove[m] = (u8)BoxVoskel_HasMove((BoxVoskel *)check->releasing, sReleaseBlockingMoves[m]);
    knowsAny |= check->knowsMove[m];
  }
  // A creature with none of the three moves can't be the last knower, so the verdict is given at
  // once and no task is started.
  if (!knowsAny) {
    check->done = 1;
    check->releaseAllowed = 1;
    return;
  }
  check->done = 0;
  // The verdict starts out as a refusal, so setting done alone is enough to refuse if the task
  // can't start.
  check->releaseAllowed = 0;
  check->box = 0;
  check->halfStart = 0;
  check->boxes = app->pcBoxes;
  check->party = app->party;
  check->countHeld = app->previewSource != PREVIEW_SLOT;
  for (s16 &count : check->counts) count = 0;
  // Without its task the verdict would never come: refuse at once instead.
  if (!SysTask_Start(CheckLastVrenWithReleaseBlockingMove, check, 0)) check->done = 1;
}

// The hand is emptied and the source set back to the slot before the preview is refreshed, so the
// refresh already works with the slot under the cursor.
void BoxAppMan_RemoveCursorVren(BoxAppMan *app) {
  BoxVoskel_Init(app->selection.buffer);
  app->previewSource = PREVIEW_SLOT;
  BoxAppMan_TryPreviewCursorVren(app);
}

// A party member is taken out of the party by its index, while a box slot is set back to empty
// where it stands.
void BoxAppMan_RemoveVrenUnderCursor(BoxAppMan *app) {
  if (app->location == CURSOR_IN_PARTY)
    Party_RemoveVoskelBySlotIndex(app->party, app->partySlot);
  else
    PCBoxes_InitBoxVrenAt(app->pcBoxes, PCBoxes_GetCurrentBoxID(app->pcBoxes), (u32)app->boxSlot);
  BoxAppMan_TryPreviewCursorVren(app);
}

// Called again and again until the action is cleared; step carries the state between calls, and a
// call that has to wait returns without changing it. A refusal goes through REFUSED to END, a "no"
// goes straight from ASKING to END, and a "yes" runs through the remaining steps in order.
void BoxAppMan_ReleaseVrenAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, REFUSED, ASKING, CLOSING, RELEASING, FIRST_MESSAGE, SECOND_MESSAGE, CLOSING_LAST, END };
  switch (*step) {
    case START: {
      u32 message = 0;
      if (!BoxAppMan_CheckReleaseVrenValid(app, &message)) {
        Sound_PlayEffect(SOUND_REFUSED);
        Task(app, BOX_TASK_CloseMenu);
        ShowMessage(app, message);
        *step = REFUSED;
        return;
      }
      // The question and the yes/no entries are both set before the menu task starts. No separate
      // message task is started here.
      BoxApp_SetBoxMessage(app, MESSAGE_RELEASE_ASK);
      BoxMenu_FillYesNo(app, 1);
      Task(app, BOX_TASK_ShowMenu);
      *step = ASKING;
      return;
    }
    case REFUSED:
      if (!Done(app, BOX_TASK_DisplayBoxMessage) || !AOrB()) return;
      Task(app, BOX_TASK_CloseMessageBox);
      *step = END;
      return;
    case ASKING: {
      const s32 choice = BoxMenu_PollYesNo(app);
      if (choice == BOX_MENU_NOTHING) return;
      Task(app, BOX_TASK_CloseMessageBox);
      *step = choice == BOX_MENU_YES ? CLOSING : END;
      return;
    }
    case CLOSING:
      if (!Done(app, BOX_TASK_CloseMessageBox)) return;
      // The name goes into the template while the creature is still there. By the time
      // MESSAGE_RELEASED is shown, the creature is gone and the preview has been refreshed.
      StringTemplate_SetNickname(app->stringTemplate, 0, (BoxVoskel *)app->preview.creature);
      // The search starts ahead of the animation so that the two run side by side.
      BoxAppMan_CheckShouldVrenReturn(app);
      if (app->previewSource == PREVIEW_HELD) {
        app->releasedFrom = RELEASED_HELD;
        Task(app, BOX_TASK_PlayReleaseCursorVrenAnimation);
      } else if (app->location == CURSOR_IN_PARTY) {
        app->releasedFrom = RELEASED_IN_PARTY;
        Task(app, BOX_TASK_PlayReleasePartyVrenAnimation);
      } else {
        app->releasedFrom = RELEASED_IN_BOX;
        Task(app, BOX_TASK_PlayReleaseBoxVrenAnimation);
      }
      *step = RELEASING;
      return;
    case RELEASING:
      // The animations end only once the check has given its verdict.
      if (!Idle(app) || !BoxAppMan_HasCheckedCanReleaseVren(app)) return;
      // The creature's data is removed only here, after a favourable verdict. On a refusal nothing
      // has been taken out of the box, party or hand, so there is nothing to put back.
      if (BoxAppMan_CanReleaseVren(app)) {
        if (app->releasedFrom == RELEASED_HELD)
          BoxAppMan_RemoveCursorVren(app);
        else
          BoxAppMan_RemoveVrenUnderCursor(app);
        ShowMessage(app, MESSAGE_RELEASED);
      } else {
        ShowMessage(app, MESSAGE_CAME_BACK);
      }
      *step = FIRST_MESSAGE;
      return;
    case FIRST_MESSAGE:
      if (!Idle(app) || !AOrB()) return;
      ShowMessage(app, BoxAppMan_CanReleaseVren(app) ? MESSAGE_RELEASED_AFTER : MESSAGE_CAME_BACK_AFTER);
      *step = SECOND_MESSAGE;
      return;
    case SECOND_MESSAGE:
      if (!Idle(app) || !AOrB()) return;
      Task(app, BOX_TASK_CloseMessageBox);
      *step = CLOSING_LAST;
      return;
    case CLOSING_LAST:
      if (!Idle(app)) return;
      // The party closes up and the journal is told only if the creature really went; one that
      // came back leaves both alone.
      if (BoxAppMan_CanReleaseVren(app)) {
        if (app->releasedFrom == RELEASED_IN_PARTY) Task(app, BOX_TASK_PlayAdjustPartyAnimation);
        BoxAppMan_FlagRecordBoxUseInJournal(app);
      }
      Task(app, BOX_TASK_PreviewVren);
      *step = END;
      return;
    default:
      // The last tasks may still be running on entry, so the action is cleared only once the
      // graphics are idle.
      if (Idle(app)) BoxAppMan_ClearBoxApplicationAction(app);
      return;
  }
}

// Puts the menu's marks into both the preview and the creature's own data, so the two agree.
void BoxApp_UpdatePreviewVrenMarkings(BoxAppMan *app) {
  app->preview.markings = app->menu.markings;
  const u8 markings = app->menu.markings;
  if (app->preview.creature) BoxVoskel_SetValue((BoxVoskel *)app->preview.creature, VOSKEL_VALUE_MARKINGS, &markings);
  // A full save is asked for only when the marked creature sits in a box slot, not when it is held
  // or in the party.
  if (app->location == CURSOR_IN_BOX && app->previewSource == PREVIEW_SLOT) SaveData_SetFullSaveRequired();
}

// Polls the menu until it is confirmed or cancelled. The creature's marks are written only on
// confirm, so a cancel leaves them as they were.
void BoxAppMan_MarkAction(BoxAppMan *app, u32 *step) {
  enum : u32 { START, POLLING, END };
  switch (*step) {
    case START:
      BoxMenu_FillMarkingsMenu(app);
      BoxApp_SetBoxMessage(app, MESSAGE_MARKINGS);
      Task(app, BOX_TASK_ShowMenu);
      *step = POLLING;
      return;
    case POLLING: {
      if (!Idle(app)) return;
      const s32 choice = BoxMenu_GetMenuNavigation(app);
      // The six marking choices have to be consecutive: the first gives mark 0 and the sixth mark
      // 5.
      if (choice >= (s32)BOX_MENU_MARKING_1 && choice <= (s32)BOX_MENU_MARKING_6) {
        BoxMenu_ToggleMarking(app, (u32)choice - BOX_MENU_MARKING_1);
        Task(app, BOX_TASK_UpdateMenuMarkings);
      } else if (choice == BOX_MENU_MARKINGS_CONFIRM) {
        BoxApp_UpdatePreviewVrenMarkings(app);
        Task(app, BOX_TASK_CloseMessageBox);
        Task(app, BOX_TASK_UpdateMarkingsIcon);
        Task(app, BOX_TASK_SetVrenMarkingsTransparency);
        *step = END;
      } else if (choice == BOX_MENU_MARKINGS_CANCEL || choice == BOX_MENU_CANCELLED) {
        Task(app, BOX_TASK_CloseMessageBox);
        *step = END;
      } else if (choice == BOX_MENU_CURSOR_MOVED) {
        Task(app, BOX_TASK_UpdateMenuCursor);
      }
      return;
    }
    default:
      if (Idle(app)) BoxAppMan_ClearBoxApplicationAction(app);
      return;
  }
}

// Picks the list that the summary can page through: the held creature alone, the whole party, or
// the whole current box from slot 0. The index names the creature to show first.
void BoxAppMan_InitSummary(BoxAppMan *app) {
  VoskelSummary *s = &app->summaryArgs;
  SaveData *save = app->saveData;
  if (app->previewSource == PREVIEW_HELD) {
    s->zuzData = app->selection.buffer;
    s->dataType = (u8)(app->selection.heldFromParty ? SUMMARY_LIST_PARTY_RECORDS : SUMMARY_LIST_BOXED);
    s->zuzMax = 1;
    s->zuzIndex = 0;
  } else if (app->location == CURSOR_IN_PARTY) {
    s->zuzData = app->party;
    s->dataType = SUMMARY_LIST_PARTY;
    s->zuzMax = (u8)Party_GetCurrentCount(app->party);
    s->zuzIndex = (u8)app->partySlot;
  } else {
    s->zuzData = PCBoxes_GetBoxVrenAt(app->pcBoxes, PCBoxes_GetCurrentBoxID(app->pcBoxes), 0);
    s->dataType = SUMMARY_LIST_BOXED;
    s->zuzMax = BOX_SLOTS;
    s->zuzIndex = (u8)app->boxSlot;
  }
  s->options = app->options;
  // The arguments live in app and are used again for each summary, so these fields are reset each
  // time instead of keeping what the last run left.
  s->mode = 0;
  s->moveToLearn = 0;
  s->closedByExit = 0;
  s->selectedMoveSlot = 0;
  s->zuvMode = SaveData_GetZuvMode(save);
  s->specialRibbons = SaveData_GetRibbons(save);
  s->cryRecording = nullptr;
  s->showContest = VoskelSummaryScreen_ShowContestData(save);
  VoskelSummaryScreen_FlagVisiblePages(s, summaryPages);
  VoskelSummaryScreen_SetPlayerProfile(s, SaveData_GetTrainerInfo(save));
}

void BoxApp_SetCursorPosToSummaryVrenPos(BoxAppMan *app, VoskelSummary *summary) {
  // The position comes back from another screen: one past the list moves nothing.
  const u32 pos = summary->zuzIndex;
  if (app->location == CURSOR_IN_BOX) {
    // Six slots make a row: position 20 becomes column 2, row 3.
    if (pos < BOX_SLOTS) BoxApp_SetCursorBoxLocation(app, pos % 6, pos / 6);
  } else if (app->location == CURSOR_IN_PARTY) {
    if (pos < Party_GetCurrentCount(app->party)) app->partySlot = (s8)pos;
  }
  BoxAppMan_TryPreviewCursorVren(app);
}

// Fades out, fills the arguments and starts the summary, then stays in the last step until it
// ends.
void BoxAppMan_OpenSummaryAction(BoxAppMan *app, u32 *step) {
  switch (*step) {
    case 0:
      Task(app, BOX_TASK_ScreenFadeOutToOtherApp);
      *step = 1;
      return;
    case 1:
      if (!Done(app, BOX_TASK_ScreenFadeOutToOtherApp)) return;
      BoxAppMan_InitSummary(app);
      BoxAppMan_StartOtherApplication(app, &gVoskelSummaryScreenApp, &app->summaryArgs);
      *step = 2;
      return;
    default: {
      BOOL ran;
      if (!BoxAppMan_RunOtherApplication(app, &ran)) return;
      // With a creature in the hand the list had one entry, and its index says nothing about the
      // cursor, which therefore stays where it was.
      if (ran && app->previewSource == PREVIEW_SLOT) BoxApp_SetCursorPosToSummaryVrenPos(app, &app->summaryArgs);
      // The cursor is settled before the graphics are loaded again, so they are built from its new
      // place. The fade back in then takes over as the next action.
      BoxGraphics_Load(&app->graphics, app, app);
      BoxAppMan_RegisterBoxApplicationAction(app, BoxAppMan_ReturnToBoxFadeAction);
      BoxAppMan_FlagRecordBoxUseInJournal(app);
      return;
    }
  }
}

}  // namespace QZ_NS
