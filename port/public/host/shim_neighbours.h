// SDK services of later families that the engine shims forward to, until
// those families' own headers carry them.
#pragma once
#include "ctrdg/ctrdg.h"
#include "pm/pm.h"
#include "base/qz_types.h"
