// The copy's port glue: its overlay sets (generated) and the edition's
// identity for tests.
#pragma once
#include <cstdint>

#include "base/qz_types.h"

namespace QZ_NS {

extern uint32_t qzovl_count;
extern const uint32_t qzovl_rows[][4];
extern unsigned char *const qzovl_data[];
extern unsigned char *const qzovl_bss[];

u32 PortGame_Edition(void);
const char *PortGame_Label(void);

} // namespace QZ_NS
