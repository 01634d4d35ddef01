// Least form of the OS service the digest library calls, until the OS
// family defines it (the weak symbol gives way to the real one).
#include <cstdio>

#include <unistd.h>

extern "C" __attribute__((weak)) void OS_Terminate(void) {
  std::fprintf(stderr, "qzport: OS_Terminate: this thread halts\n");
  for (;;) pause();
}
