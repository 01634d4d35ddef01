// While set, the wireless manager's wraps hand every request to the host's
// own manager, which carries it to another instance over the host's link.
#pragma once
#include "wm_script.h"

namespace m2test {
using wmscript::gRealRadio;
}
