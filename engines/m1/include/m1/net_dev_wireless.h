// The local wireless net device: the device table of the net system's local
// wireless kinds, every slot a forward to the wireless pipe or helper.
#pragma once
#include "m1/qjl_net.h"

namespace QZ_NS {

const NetDev *NetDevWireless_GetTable(void);

} // namespace QZ_NS
