// Least forms of neighbours that power management calls, until their own
// subsystems exist; weak, so the real ones take over when they land.
#include <cstdio>
#include <cstdlib>

#include "qz_types.h"

extern "C" {

// The front end's orderly quit.
__attribute__((weak)) void SIM_Quit(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // extern "C"
