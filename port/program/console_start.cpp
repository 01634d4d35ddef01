// The first constructor of the program: unbuffered console, crash reports
// and the handheld's division rule. Test programs install these themselves.
#include "diag/crash.h"
#include "host/divzero.h"
#include "base/init_order.h"

__attribute__((constructor(QZ_INIT_CONSOLE))) static void PortConsoleCtor(void) {
  PortConsoleInit();
  DivInit();
}
