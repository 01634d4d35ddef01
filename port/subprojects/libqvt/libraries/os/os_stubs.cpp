// Least forms of services that OS start-up and reset call before their own
// subsystems exist.
#include <cstdio>
#include <cstdlib>

#include "qz_types.h"

