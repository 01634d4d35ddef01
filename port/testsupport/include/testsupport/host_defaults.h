// The host services an SDK family's test program runs with when it links no
// host: no window (no launcher, no pilot), a null audio device (no sound
// heap, nothing to lock or close), no heap checker, settings never written,
// and a frame service that records what the renderers tell it. Sleeps sleep.
// The threads, messages, resets and settings defaults stay unset: a family
// whose tests need them installs the host's.
#pragma once
#include <atomic>

#include "sim/host_services.h"

struct TestHostCalls {
  std::atomic<int> frames{0}, fences{0}, gpuEnds{0}, sleeps{0};
};
// What the defaults were asked, since the program started.
TestHostCalls &TestHost(void);

// The default record, and its install (test programs that use it install it
// from a static constructor, testsupport/src/host_defaults_install.cpp).
HostServices TestHostServices(void);
void InstallTestHostServices(void);
