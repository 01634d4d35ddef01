// The program's acting constructors of the overlay table, the scripted keys,
// the hang watch, the sound core's backend table and the sound capture. Linked only into the program: test programs start
// these services themselves when they want them.
#include "bridge/acore_bridge.h"
#include "diag/hangwatch.h"
#include "base/init_order.h"
#include "core/keys.h"
#include "host/ovl.h"

__attribute__((constructor(QZ_INIT_OVERLAY))) static void PortOvlCtor(void) { PortOvl_Init(); }
__attribute__((constructor(QZ_INIT_SERVICES))) static void KeysScriptCtor(void) { KeysScriptInit(); }
__attribute__((constructor(QZ_INIT_SERVICES))) static void HangWatchCtor(void) { HangWatchInit(); }
__attribute__((constructor(QZ_INIT_SERVICES))) static void AcoreGlueInit(void) { acglue_install(); }
__attribute__((constructor(QZ_INIT_SERVICES))) static void AcaptureInit(void) { acapture_init_from_env(); }
