// Least forms of the server flow's operations beyond its own turn loop, and of
// the battle services the flow relies on, one per operation. Each does the
// least that lets a turn run: actions in client order, a move hit as the base
// damage, no conditions, no handlers. Its own unit's definition replaces the
// entry here.

#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "host/divzero.h"

#include "m2/assert.h"
#include "m2/btl_condition.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_calc.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_server_display.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 { PV_MOVE = 54, PV_PP = 58, PV_STATUS = 157, PV_LEVEL = 158, PV_HP = 160, PV_STATS = 161 };
} // namespace

} // namespace QZ_NS

namespace QZ_NS {

// ---------------------------------------------------------------- what the move sequence, execution and categories call

namespace {
enum : u32 { PV_FORM = 111 };
} // namespace

} // namespace QZ_NS

namespace QZ_NS {

} // namespace QZ_NS

