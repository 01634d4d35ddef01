// The host services an SDK family's test program runs with when it links no
// host and no front end: no window (no launcher, no pilot, no GL, no shots,
// no renderer, no interface: every setting key unknown), a null audio
// device (no sound heap, a lock no one else takes, no clock), no heap
// checker, settings never written whose defaults are an
// empty record, a V-count register that reads the line a test pins, a frame
// service that records what the renderers tell it, and a host frame that
// runs the blank's handlers and alarms without drawing. Sleeps sleep;
// threads, mutexes and messages are the SDK's own, with no game lock. There
// is no network link. A game stopped for good (OS_Terminate) ends the
// program with status 3, unless a case lets the thread halt. The resets and the quit stay unset: a family whose
// tests need them installs its own (a test's fixture) or the host's.
#pragma once
#include <atomic>

#include "host/host_services.h"

struct TestHostCalls {
  std::atomic<int> frames{0}, fences{0}, gpuEnds{0}, sleeps{0}, vblanks{0}, stops{0};
  // Set by a case that wants a stopped thread to halt rather than end the
  // program.
  std::atomic<bool> haltOnStop{false};
};
// What the defaults were asked, since the program started.
TestHostCalls &TestHost(void);

// The default record, and its install (test programs that use it install it
// from a static constructor, testsupport/src/host_defaults_install.cpp).
HostServices TestHostServices(void);
void InstallTestHostServices(void);
