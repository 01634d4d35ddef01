// The mail application: the mail viewer shows the mail and, while writing,
// hands each sentence the player picks to the sentence editor and shows the
// mail again; a finished mail is copied back into the record. Its
// arguments' constructors and results, and the moves of mail between a
// party creature and the mailbox.
#include "f/mail_app.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bag_context.h"
#include "f/easy_chat_editor.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/mail.h"
#include "f/mail_viewer.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/voskel.h"

namespace QZ_NS {

// Filled from the ROM: the applications' overlays; the steps are the
// program's.
QZ_MACHDATA ApplicationManagerTemplate gMailAppArgsTemplate = {MailApp_Init, MailApp_Main, MailApp_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "mail_app_gMailAppArgsTemplate", gMailAppArgsTemplate, "ptr*3,u32")
QZ_MACHDATA static ApplicationManagerTemplate sMailViewerTemplate = {MailViewer_Init, MailViewer_Main,
                                                                     MailViewer_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "mail_app_MailApp_Main.mailViewerTemplate", sMailViewerTemplate, "ptr*3,u32")
QZ_MACHDATA static ApplicationManagerTemplate sEasyChatTemplate = {EasyChat_Init, EasyChat_Main, EasyChat_Exit, -1};
QZ_ASSET(QZ_GAME_CODE, "mail_app_MailApp_Main.easyChatTemplate", sEasyChatTemplate, "ptr*3,u32")

namespace {

enum : u32 {
  HEAP = HEAP_MAIL_APP,
  EASY_CHAT_KIND_MAIL = 2,
  EASY_CHAT_TYPE_MAIL = 3,
  TRAINER_SCORE_MAIL = 2,
  RECORD_MAIL_WRITTEN = 45,
};

enum : int {
  STATE_START_VIEWER = 0,
  STATE_VIEWER = 1,
  STATE_DONE = 2,
  STATE_START_EDITOR = 3,
  STATE_EDITOR = 4,
};

// Zeroing leaves the mail, the mailbox and wasWritten empty, and the constructors below fill in
// just what their mode needs. The block comes from the caller's heap and goes back through
// MailAppArgs_Free.
MailAppArgs *NewArgs(SaveData *save, s16 mode, u32 heapId) {
  auto *args = (MailAppArgs *)Heap_AllocAtEnd(heapId, sizeof(MailAppArgs));
  if (!args) return nullptr;
  std::memset(args, 0, sizeof *args);
  args->mode = mode;
  args->saveData = save;
  return args;
}

}  // namespace

// The chosen stationery is kept in args->mailType, while the record itself starts as
// MAIL_TYPE_NONE and gets its type when the finished mail is copied back. The arguments are
// returned even if the record could not be allocated, so args->mail may be null.
MailAppArgs *MailAppArgs_New_Write(SaveData *save, u32 location, u8 partySlot, u8 mailType, u32 heapId) {
  MailAppArgs *args = NewArgs(save, MAIL_APP_MODE_WRITE, heapId);
  if (!args) return nullptr;
  args->location = location;
  args->partySlot = partySlot;
  args->mailType = mailType;
  args->mailbox = SaveData_GetMailbox(save);
  args->mail = (Mail *)Mail_New(heapId);
  if (args->mail) Mail_SetTrainerAndIconData(args->mail, MAIL_TYPE_NONE, partySlot, save);
  return args;
}

MailAppArgs *MailAppArgs_New_ReadFromMailbox(SaveData *save, u32 location, u16 slot, u32 heapId) {
  MailAppArgs *args = NewArgs(save, MAIL_APP_MODE_READ, heapId);
  if (!args) return nullptr;
  args->location = location;
  args->slot = slot;
  args->mailbox = SaveData_GetMailbox(save);
  // The arguments get a copy made on the caller's heap, which they own and later free; the mailbox
  // keeps its own record.
  args->mail = Mailbox_CopyMailAtSlot(args->mailbox, location, slot, heapId);
  return args;
}

// Reads the mail a creature holds into a record owned by the arguments. No mailbox is set here, so
// copying to a mailbox slot would be refused later.
MailAppArgs *MailAppArgs_New_ReadHeld(SaveData *save, Voskel *creature, u32 heapId) {
  MailAppArgs *args = NewArgs(save, MAIL_APP_MODE_READ, heapId);
  if (!args) return nullptr;
  args->mail = (Mail *)Mail_New(heapId);
  if (args->mail) Voskel_GetValue(creature, VOSKEL_VALUE_MAIL, args->mail);
  return args;
}

MailAppArgs *MailAppArgs_New_Check(SaveData *save, u32 mailType, u32 heapId) {
  MailAppArgs *args = NewArgs(save, MAIL_APP_MODE_READ, heapId);
  if (!args) return nullptr;
  args->mail = (Mail *)Mail_New(heapId);
  // A type past the table is ignored, and the record stays as Mail_New made it.
  if (args->mail && mailType < MAIL_TYPES) Mail_SetMailType(args->mail, (u8)mailType);
  return args;
}

BOOL MailApp_WasMailWritten(MailAppArgs *args) { return args->wasWritten; }

// Returns FALSE without touching the mailbox unless the application ended with a finished mail and
// the arguments were built with a mailbox.
BOOL MailApp_CopyWrittenMailToMailboxSlot(MailAppArgs *args, u32 location, u32 slot) {
  if (!args->wasWritten || !args->mail || !args->mailbox) return FALSE;
  Mailbox_CopyMailToSlot(args->mailbox, location, slot, args->mail);
  return TRUE;
}

BOOL MailApp_AddWrittenMailToVren(MailAppArgs *args, Voskel *creature) {
  if (!args->wasWritten || !args->mail) return FALSE;
  Voskel_SetValue(creature, VOSKEL_VALUE_MAIL, args->mail);
  return TRUE;
}

// Frees the mail along with the arguments, so a written mail must be moved to the mailbox or a
// creature before this call. The pointer itself must not be null.
void MailAppArgs_Free(MailAppArgs *args) {
  if (args->mail) Heap_Free(args->mail);
  Heap_Free(args);
}

MailViewerAppArgs *MailViewerAppArgs_New(Mail *mail, u32 heapId) {
  Mail none;  // a record whose mail could not be had shows an empty one
  // The empty record may live on the stack because everything taken from the mail below is copied
  // by value; the result holds no pointer into it.
  if (!mail) Mail_Reset(&none), mail = &none;
  auto *args = (MailViewerAppArgs *)Heap_Alloc(heapId, sizeof(MailViewerAppArgs));
  if (!args) return nullptr;
  std::memset(args, 0, sizeof *args);
  args->trainerId = Mail_GetTrainerID(mail);
  // The saved name need not end within its eight units.
  u16 name[MAIL_NAME_LENGTH + 1];
  std::memcpy(name, Mail_GetTrainerName(mail), MAIL_NAME_LENGTH * sizeof(u16));
  // One unit more than the saved name has is set aside for this end mark, so a name that uses all
  // its units is still closed before String_CopyChars reads it.
  name[MAIL_NAME_LENGTH] = 0xFFFF;
  args->writerName = String_Init(MAIL_NAME_LENGTH + 1, heapId);
  // The name string may be null when memory runs out; the viewer then prints no name.
  if (args->writerName) String_CopyChars(args->writerName, name);
  args->mailType = Mail_GetMailType(mail);
  args->language = Mail_GetLanguage(mail);
  args->gameVersion = Mail_GetGameVersion(mail);
  const u16 forms = Mail_GetKovatExclusiveFormIcons(mail);
  for (u32 i = 0; i < MAIL_ICONS; i++) args->icons[i] = Mail_GetIconData(mail, i, 2, forms);
  for (u32 i = 0; i < MAIL_SENTENCES; i++) EasyChatSentence_Copy(&args->sentences[i], Mail_GetSentence(mail, i));
  args->mode = MAIL_VIEWER_READ;
  return args;
}

void MailViewerAppArgs_Free(MailViewerAppArgs *args) {
  if (args->writerName) String_Free(args->writerName);
  Heap_Free(args);
}

// Just the sentences and the stationery go back. The writer's name and icons were put in the
// record when the arguments were made.
void Mail_UpdateFromViewerArgs(Mail *mail, const MailViewerAppArgs *args) {
  for (u32 i = 0; i < MAIL_SENTENCES; i++) Mail_SetSentence(mail, &args->sentences[i], i);
  Mail_SetMailType(mail, args->mailType);
}

// Runs the viewer or the editor for one step. It returns TRUE once, in the call where the
// application ends, and by then the manager is freed and its pointer cleared, ready for the next
// one.
BOOL MailApp_RunSubApplication(ApplicationManager **application) {
  if (!*application) return FALSE;
  if (!ApplicationManager_Exec(*application)) return FALSE;
  ApplicationManager_Free(*application);
  *application = nullptr;
  return TRUE;
}

int MailApp_Init(ApplicationManager *manager, int *) {
  // The heap has to exist before the application's data can be allocated from it.
  Heap_Create(3, HEAP, 0x1000);
  auto *app = (MailApp *)ApplicationManager_NewData(manager, sizeof(MailApp), HEAP);
  std::memset(app, 0, sizeof *app);
  app->heapId = HEAP;
  MailAppArgs *args = (MailAppArgs *)ApplicationManager_Args(manager);
  MailViewerAppArgs *viewer = app->viewerArgs = MailViewerAppArgs_New(args->mail, HEAP);
  viewer->options = SaveData_GetOptions(args->saveData);
  // A mail being written has no type in its record yet, so the type the player chose comes from
  // the arguments.
  if (args->mode == MAIL_APP_MODE_WRITE) viewer->mailType = args->mailType;
  // The viewer adds the type to member numbers of its graphics archive, so one out of range is
  // replaced by the first stationery.
  if (viewer->mailType >= MAIL_TYPES) viewer->mailType = 0;
  viewer->mode = args->mode;
  return 1;
}

// The viewer and the editor take turns: the viewer starts, runs and ends; if a sentence was picked
// the editor starts, runs and ends, and the viewer starts again. Anything else the viewer reports
// leads to STATE_DONE. One state is handled per call, and 0 means call again.
int MailApp_Main(ApplicationManager *manager, int *state) {
  auto *app = (MailApp *)ApplicationManager_Data(manager);
  MailAppArgs *args = (MailAppArgs *)ApplicationManager_Args(manager);
  MailViewerAppArgs *viewer = app->viewerArgs;
  switch (*state) {
    case STATE_START_VIEWER:
      // The mode goes in as read or write and comes back as the picked row or the way the viewer
      // ended, so it must be set again before each start.
      viewer->mode = args->mode;
      app->subApplication = ApplicationManager_New(&sMailViewerTemplate, viewer, HEAP);
      *state = STATE_VIEWER;
      break;
    case STATE_VIEWER:
      if (!MailApp_RunSubApplication(&app->subApplication)) break;
      // A row to edit, else finished or closed.
      *state = viewer->mode >= 0 && viewer->mode < (s16)MAIL_SENTENCES && viewer->cursor < MAIL_SENTENCES ? STATE_START_EDITOR
                                                                                                     : STATE_DONE;
      break;
    case STATE_DONE:
      if (args->mode == MAIL_APP_MODE_WRITE) {
        // Only a finished mail changes the record and the player's statistics. Quitting leaves
        // args->mail as it was and reports that nothing was written.
        if (viewer->mode == MAIL_VIEWER_FINISHED) {
          Mail_UpdateFromViewerArgs(args->mail, viewer);
          GameRecords *records = SaveData_GetGameRecords(args->saveData);
          GameRecords_IncrementTrainerScore(records, TRAINER_SCORE_MAIL);
          GameRecords_IncrementRecordValue(records, RECORD_MAIL_WRITTEN);
          args->wasWritten = 1;
        } else {
          args->wasWritten = 0;
        }
      }
      return 1;
    // This state is reached only with a cursor below MAIL_SENTENCES, so the cursor can index the
    // sentences here and when the editor ends.
    case STATE_START_EDITOR: {
      app->easyChatArgs = EasyChatArgs_New(EASY_CHAT_KIND_MAIL, 0, args->saveData, HEAP);
      const EasyChatSentence *picked = &viewer->sentences[viewer->cursor];
      // An existing sentence is edited from a working copy; an empty row starts from a blank
      // sentence of the mail type.
      if (EasyChatSentence_IsValid(picked))
        EasyChatSentence_Copy(&app->sentence, picked);
      else
        EasyChatSentence_InitWithType(&app->sentence, EASY_CHAT_TYPE_MAIL);
      EasyChatArgs_SetSentence(app->easyChatArgs, &app->sentence);
      app->subApplication = ApplicationManager_New(&sEasyChatTemplate, app->easyChatArgs, HEAP);
      *state = STATE_EDITOR;
      break;
    }
    // Handles STATE_EDITOR.
    default:
      if (!MailApp_RunSubApplication(&app->subApplication)) break;
      // The new sentence has to be taken out before the editor's arguments are freed. If the
      // player cancelled, the row keeps its old sentence. The viewer's cursor is untouched, so the
      // viewer reopens on the same row.
      if (EasyChatArgs_WasUpdated(app->easyChatArgs))
        EasyChatArgs_CopySentenceTo(app->easyChatArgs, &viewer->sentences[viewer->cursor]);
      EasyChatArgs_Free(app->easyChatArgs);
      app->easyChatArgs = nullptr;
      *state = STATE_START_VIEWER;
      break;
  }
  return 0;
}

int MailApp_Exit(ApplicationManager *manager, int *) {
  auto *app = (MailApp *)ApplicationManager_Data(manager);
  // The viewer's arguments live on this heap and go before it is destroyed. The MailAppArgs stay
  // with the caller, who still has to read the result from them.
  MailViewerAppArgs_Free(app->viewerArgs);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP);
  return 1;
}

}  // namespace QZ_NS
