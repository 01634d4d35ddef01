// Least forms of neighbours that power management calls, until their own
// subsystems exist.
#include <cstdio>
#include <cstdlib>

#include "base/qz_types.h"

extern "C" {

// The front end's orderly quit: flush and leave.
void SIM_Quit(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // extern "C"
