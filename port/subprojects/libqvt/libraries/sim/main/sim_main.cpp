// The program's entry: brings the host up, then runs the game.
#include <cstdio>

#include "port_run.h"
#include "sim_config.h"
#include "sim_dbg.h"
#include "sim_hw.h"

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
  SIM_Config_SetOSNVRAMConfig(&s_SIM_config);
  SIM_RunGame();
  return 0;
}
