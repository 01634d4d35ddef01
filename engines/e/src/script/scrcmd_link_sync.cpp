// Scripts that run on linked games at once: a small link work between
// commands 234 and 235, synchronisation points asked for and waited on
// while it says the games are linked, a variable cleared, and the text
// scrolling by itself.
#include <cstring>

#include "e/heap.h"
#include "e/script.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/services.h"
#include "e/text_printer.h"

namespace QZ_NS {

namespace {

enum : u32 { HEAP_LINK_WORK = 20, HEAP_LINK_PARENT = 11, LINK_HEAP_SIZE = 0x4000, CMD_CREATE = 234 };

struct ScriptLinkWork {
  u32 unused0;
  u8 linked;
  u8 unused[15];
};
static_assert(sizeof(ScriptLinkWork) == 20);

ScriptLinkWork **Slot(ScriptContext *context) { return ScrAttr<ScriptLinkWork *>(context, SCRIPTENV_WORK); }

bool Linked(ScriptContext *context) {
  ScriptLinkWork **slot = Slot(context);
  return slot && *slot && (*slot)->linked;
}

BOOL WaitSyncPoint(ScriptContext *context) {
  return !Linked(context) || sub_02037B38((u8)context->data[0]);
}

} // namespace

BOOL ScrCmd_232(ScriptContext *context) {
  const u16 point = ScrVarOperand(context);
  if (Linked(context)) sub_02037AC0((u8)point);
  return FALSE;
}

BOOL ScrCmd_233(ScriptContext *context) { return ScrWaitOnOperand(context, WaitSyncPoint); }

// The work and its heap exist only between 234 and 235: a second 234 would
// lose the first, and 235 alone has nothing to free.
BOOL ScrCmd_234(ScriptContext *context) {
  for (int i = 0; i < 4; i++) ScrVarOperand(context);
  ScriptLinkWork **slot = Slot(context);
  if (!slot) return FALSE;
  if (*slot) {
    ScrRefused(context, CMD_CREATE, "made the link work again; refused");
    return FALSE;
  }
  Heap_Create(HEAP_LINK_PARENT, HEAP_LINK_WORK, LINK_HEAP_SIZE);
  auto *work = static_cast<ScriptLinkWork *>(Heap_Alloc(HEAP_LINK_WORK, sizeof(ScriptLinkWork)));
  if (work) std::memset(work, 0, sizeof *work);
  *slot = work;
  return FALSE;
}

BOOL ScrCmd_235(ScriptContext *context) {
  ScrVarOperand(context);
  ScriptLinkWork **slot = Slot(context);
  if (!slot || !*slot) return FALSE;
  Heap_Free(*slot);
  *slot = nullptr;
  Heap_Destroy(HEAP_LINK_WORK);
  return FALSE;
}

BOOL ScrCmd_236(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), 0);
  return FALSE;
}

BOOL ScrCmd_237(ScriptContext *) {
  TextFlags_BeginAutoScroll(TRUE);
  return FALSE;
}

} // namespace QZ_NS
