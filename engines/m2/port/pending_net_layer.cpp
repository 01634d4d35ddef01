// Least forms of what the network layer calls of the devices, one per
// operation, until each one's own unit is built.
#include "base/machine_mem.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

// Stands in for the online device table: no operation in any slot.
QZ_MACHBSS NetDev sNetDevWifiTable;

} // namespace QZ_NS
