// The host's reset as the cases see it: thrown as Terminated while a case
// holds a ResetCaught, the host's own otherwise.
#include "host/host_services.h"
#include "m1_test.h"

extern "C" [[noreturn]] void __real__Z16PORT_ResetSystemiPKc(int kind, const char *from);
extern "C" [[noreturn]] void __wrap__Z16PORT_ResetSystemiPKc(int kind, const char *from) {
  if (m1test::ResetCaught::Active()) m1test::ResetCaught::Catch(kind, from);
  __real__Z16PORT_ResetSystemiPKc(kind, from);
}
