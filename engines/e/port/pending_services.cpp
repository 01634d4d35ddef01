// Least forms of the services the built units of engine E call and whose
// subsystems are not built yet, one per operation. Each does nothing, or the
// least its callers rely on, until its own subsystem is built (its
// definition there then replaces the entry here).
#include "base/machine_mem.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"

#include "e/main.h"
#include "e/services.h"
#include "e/sound.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// The least save object and options word.
struct PendingSave {
  u16 options;
};
} // namespace

QZ_MACHBSS static PendingSave sPendingSave;
QZ_MACHBSS static SoundWork sSoundWork;

// ---------------------------------------------------------------- the main loop

// Stands in for the main function: waits for vertical blanks, counting them.
void VantorMain(void) {
  for (;;) {
    PortVaz_WaitIrq(TRUE, OS_IE_V_BLANK);
    gSystem.frameCounter++;
  }
}

// ---------------------------------------------------------------- the link and the error screens

// Stands in for the communication manager: no link session.
BOOL sub_02037D78(void) { return FALSE; }
// Stands in for the communication error screen: never reached without a link.
void PrintErrorMessageAndReset(void) {}

// ---------------------------------------------------------------- the save layer

// Stands in for the save object: a zeroed block.
SaveData *SaveData_Get(void) { return reinterpret_cast<SaveData *>(&sPendingSave); }
// Stands in for the reload from the backup image: nothing to read.
void SaveData_PortReload(SaveData *) {}
// Stands in for the player's options: a zeroed word.
u16 *Save_PlayerData_GetOptionsAddr(SaveData *save) { return &reinterpret_cast<PendingSave *>(save)->options; }

// ---------------------------------------------------------------- the sound layer

// Stands in for the sound layer's work record: zeroed.
SoundWork *GetSoundDataPointer(void) { return &sSoundWork; }
// Stands in for the mono switch: nothing changes.
BOOL QJX_SndSetMonoFlag(u32) { return TRUE; }

} // namespace QZ_NS
