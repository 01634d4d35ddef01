// The program's acting constructors. Linked only into the program, so that
// test programs don't enter a "run" folder or start the launcher.
#include "base/init_order.h"
#include "core/port_run.h"

__attribute__((constructor(QZ_INIT_PORTSTART))) static void PortStartCtor(void) { PortStart(); }
