/*
 * Defines the zero-initialised system area, aligned to 32 bytes.
 */
#include "sim_hw.h"
#include "machine_mem.h"

QZ_MACHBSS alignas(32) u8 s_HW_MAIN_MEM_SYSTEM[SIM_SYSTEM_AREA_SIZE];
