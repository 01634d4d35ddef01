// The link contest record window over the field.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct LinkContestRecordDisplay;

// Calls the window's task on `task`; the caller goes on once it is closed.
void FieldTask_LinkContestRecordDisplayInit(FieldTask *task);
// Null when the heap has no room.
LinkContestRecordDisplay *LinkContestRecordDisplay_Show(FieldSystem *fieldSystem);
void LinkContestRecordDisplay_Free(LinkContestRecordDisplay *display);

}  // namespace QZ_NS
