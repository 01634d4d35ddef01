// Field tasks a script calls to run an application and write its result
// back: the naming screen with the name applied.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldTask;
struct NamingScreenArgs;
struct String;

enum : u32 {
  NAMING_KIND_PLAYER = 0,
  NAMING_KIND_NICKNAME = 1,
  NAMING_KIND_GROUP = 5,
  NAMING_KIND_TABLET = 6,
  NAMING_RESULT_APPLIED = 0,
  NAMING_RESULT_UNCHANGED = 1,
  NAMING_RESULT_GROUP_KNOWN = 2,
};

struct NamingTask {
  u32 state;
  s32 slot;
  u16 *result;  // may be null
  NamingScreenArgs *args;
  String *previous;
};

// `name` (ended by 0xFFFF, may be null): the current nickname (kind 1) or
// group name (kind 5) the entry is compared with; for other kinds the
// screen's initial text.
void FieldTask_StartNamingScreen(FieldTask *task, u32 kind, u32 value, u32 maxLength, s32 slot, const u16 *name,
                                 u16 *result);
BOOL FieldTask_NamingScreen(FieldTask *task);

}  // namespace QZ_NS
