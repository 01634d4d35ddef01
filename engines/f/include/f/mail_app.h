#pragma once

// The mail application: one mail shown by the mail viewer and, when
// writing, its sentences edited in the sentence editor between the
// viewer's runs; its arguments' constructors and results, and mail moved
// between a party creature and the mailbox.
#include "base/qz_types.h"

#include "f/application.h"
#include "f/easy_chat.h"

namespace QZ_NS {

struct EasyChatArgs;
struct FieldSystem;
struct Mail;
struct Mailbox;
struct MailViewerAppArgs;
struct SaveData;
struct Voskel;

enum : u32 {
  HEAP_MAIL_APP = 40,
  MAIL_APP_MODE_READ = 0,
  MAIL_APP_MODE_WRITE = 1,
  // The launcher's kind that shows an empty letter of a mail type.
  MAIL_APP_KIND_CHECK = 3,
};

struct MailAppArgs {
  s16 mode;
  u32 wasWritten;
  u32 location;
  u16 slot;
  u8 partySlot;
  u8 mailType;
  SaveData *saveData;
  Mail *mail;
  Mailbox *mailbox;
};

struct MailApp {
  u32 heapId;
  EasyChatArgs *easyChatArgs;
  ApplicationManager *subApplication;
  MailViewerAppArgs *viewerArgs;
  EasyChatSentence sentence;
};

extern ApplicationManagerTemplate gMailAppArgsTemplate;

int MailApp_Init(ApplicationManager *manager, int *state);
int MailApp_Main(ApplicationManager *manager, int *state);
int MailApp_Exit(ApplicationManager *manager, int *state);

MailAppArgs *MailAppArgs_New_Write(SaveData *save, u32 location, u8 partySlot, u8 mailType, u32 heapId);
MailAppArgs *MailAppArgs_New_ReadFromMailbox(SaveData *save, u32 location, u16 slot, u32 heapId);
MailAppArgs *MailAppArgs_New_ReadHeld(SaveData *save, Voskel *creature, u32 heapId);
MailAppArgs *MailAppArgs_New_Check(SaveData *save, u32 mailType, u32 heapId);
BOOL MailApp_WasMailWritten(MailAppArgs *args);
BOOL MailApp_CopyWrittenMailToMailboxSlot(MailAppArgs *args, u32 location, u32 slot);
BOOL MailApp_AddWrittenMailToVren(MailAppArgs *args, Voskel *creature);
void MailAppArgs_Free(MailAppArgs *args);

MailViewerAppArgs *MailViewerAppArgs_New(Mail *mail, u32 heapId);
void MailViewerAppArgs_Free(MailViewerAppArgs *args);
void Mail_UpdateFromViewerArgs(Mail *mail, const MailViewerAppArgs *args);
// One step of the running sub-application; 1 once it has ended (it is
// then freed and the pointer cleared).
BOOL MailApp_RunSubApplication(ApplicationManager **application);

// The field's launchers: each builds the arguments and starts the
// application over the field.
MailAppArgs *FieldSystem_LaunchMailApp_Write(FieldSystem *fieldSystem, u32 mailboxKind, u32 slot, u32 mailType);
MailAppArgs *FieldSystem_LaunchMailApp_Read(FieldSystem *fieldSystem, u32 kind, u32 value, u32 heapId);
MailAppArgs *FieldSystem_LaunchMailApp_ReadHeld(FieldSystem *fieldSystem, Voskel *creature, u32 heapId);

}  // namespace QZ_NS
