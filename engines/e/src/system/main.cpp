// The engine's process-wide System record and its assertion handler.
#include "base/machine_mem.h"
#include "os/os_thread.h"

#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
enum : u32 { PROC_MODE_IRQ = 0x12 };
} // namespace

QZ_MACHBSS System gSystem;

void QJX_AssertFail(void) {
  if (!sub_02037D78()) return;
  if (OS_GetProcMode() != PROC_MODE_IRQ) PrintErrorMessageAndReset();
}

} // namespace QZ_NS
