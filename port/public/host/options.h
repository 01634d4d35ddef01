// The program's options (QZPORT_* values), as an engine asks for them: the
// host's one reader (base/options.h), which logs each value it used once.
#pragma once
#include "base/options.h"
