// What engine E calls of subsystems not built yet: their real names and
// signatures, with least bodies in port/pending_services.cpp; and the copy's
// overlay sets (generated).
#pragma once
#include <cstdint>

#include "base/qz_types.h"

namespace QZ_NS {

extern uint32_t qzovl_count;
extern const uint32_t qzovl_rows[][4];
extern unsigned char *const qzovl_data[];
extern unsigned char *const qzovl_bss[];

// ---------------------------------------------------------------- the save layer

struct SaveData;
SaveData *SaveData_Get(void);
void SaveData_PortReload(SaveData *save);
// The player's 16-bit options word: bits 4-5 the sound output mode.
u16 *Save_PlayerData_GetOptionsAddr(SaveData *save);

// ---------------------------------------------------------------- the link and the error screens

// Whether the communication manager exists (a link session).
BOOL sub_02037D78(void);
// The communication error screen, then a reset.
void PrintErrorMessageAndReset(void);

} // namespace QZ_NS
