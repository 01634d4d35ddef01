// Compiled into a test program that runs on the default host services.
#include "base/init_order.h"
#include "testsupport/host_defaults.h"

__attribute__((constructor(QZ_INIT_HOST_SERVICES))) static void TestHostServicesCtor(void) {
  InstallTestHostServices();
}
