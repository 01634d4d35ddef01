// The PC's mailbox over the field: the authors of the stored mail, and for
// one of them read, put away (with new mail for a creature), give, or
// cancel.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct MailboxScreen;

enum : u32 { MAILBOX_SCREEN_HEAP = 43, MAILBOX_SCREEN_HEAP_SIZE = 20480, MAILBOX_ENTRIES = 20 };

// The script command's: the calling task waits until the screen closes.
void MailboxScreen_Start(FieldTask *task);
BOOL MailboxScreen_Task(FieldTask *task);
// Sets *done to 1 when it closes.
MailboxScreen *MailboxScreen_New(FieldSystem *fieldSystem, s32 *done);

}  // namespace QZ_NS
