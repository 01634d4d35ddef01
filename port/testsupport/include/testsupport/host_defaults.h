// The host services an SDK family's test program runs with when it links no
// host and no front end: no window (no launcher, no pilot, no GL, no
// renderer), a null audio device (no sound heap, a lock no one else takes,
// no clock), no heap checker, settings never written, a V-count register
// that reads the line a test pins, a frame service that records what the
// renderers tell it, and a host frame that runs the blank's handlers and
// alarms without drawing. Sleeps sleep. The threads, messages, resets,
// settings defaults and the quit stay unset: a family whose tests need them
// installs its own (a test's fixture) or the host's.
#pragma once
#include <atomic>

#include "host/host_services.h"

struct TestHostCalls {
  std::atomic<int> frames{0}, fences{0}, gpuEnds{0}, sleeps{0}, vblanks{0};
};
// What the defaults were asked, since the program started.
TestHostCalls &TestHost(void);

// The default record, and its install (test programs that use it install it
// from a static constructor, testsupport/src/host_defaults_install.cpp).
HostServices TestHostServices(void);
void InstallTestHostServices(void);
