// Least forms of the battle view's parts that the effect system calls, one
// per operation, until each part is built (its definition there then
// replaces the entry here).

#include "m2/btlv_effect_parts.h"

namespace QZ_NS {



} // namespace QZ_NS
