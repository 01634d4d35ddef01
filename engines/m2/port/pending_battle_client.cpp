// Least forms of what the battle client asks of the subsystems after it, one
// per operation. The lower screen's pages and the sub-screens answer what the tests
// queue for them, else what a player pressing A would choose. Views and
// exits finish at once.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/machine_mem.h"

#include "m2/btl_action.h"
#include "m2/btl_adapter.h"
#include "m2/btl_calc.h"
#include "m2/btl_client.h"
#include "m2/btl_client_exit.h"
#include "m2/btl_client_exp.h"
#include "m2/btl_client_replace.h"
#include "m2/btl_client_select.h"
#include "m2/btl_rule_lists.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_scu.h"
#include "m2/btlv_scu_encount.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/vsk.h"

namespace QZ_NS {

// What client 0 was sent, as the tests' receive hook writes it.
QZ_MACHBSS u8 gBtlClientLog[0x8000];
QZ_MACHBSS u32 gBtlClientLogLength;

} // namespace QZ_NS
