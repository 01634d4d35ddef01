// The program's entry: brings the host up, then runs the game.
#include <cstdio>

#include <SDL.h>

#include "os/os_thread.h"
#include "core/port_run.h"
#include "core/sim_config.h"
#include "sim/sim_dbg.h"
#include "sim/sim_hw.h"
#include "sim/sim_pxi.h"

int main(int argc, char **argv) {
  (void)argc;
  (void)argv;
  SIM_Dbg_Init();
  SIM_Config_LoadDefaults(&s_SIM_config);
  if (!SIM_Config_LoadConfigFile(&s_SIM_config)) SIM_Config_SaveConfigFile(&s_SIM_config);
  if (FILE *f = std::fopen("header.bin", "rb")) {
    std::fread(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER, 1, SIM_ROM_HEADER_COPY, f);
    std::fclose(f);
  }
  // The key registers' power-on values: no key held (both words are
  // active-low), the lid open.
  SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  // Alarms run on SDL's timers; nothing else of SDL is needed headless.
  if (SDL_Init(SDL_INIT_TIMER) != 0) std::fprintf(stderr, "qzport: SDL timers: %s\n", SDL_GetError());
  SIM_pxiInit();
  SIM_Config_SetOSNVRAMConfig(&s_SIM_config);
  SIM_CreateHostThread(SIM_procPxiThread, "PXI", nullptr);
  SIM_CreateHostThread(SIM_procPxi7to9Thread, "PXI7to9", nullptr);
  SIM_RunGame();
  return 0;
}
