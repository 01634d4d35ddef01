// The program's entry: brings the host up in order, then runs the game.
#include <enet/enet.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/port_run.h"
#include "core/sim_config.h"
#include "gx/gx_hw.h"
#include "gx/gx_tex.h"
#include "os/os_thread.h"
#include "hw/sim_dbg.h"
#include "frontend/sim_frontend.h"
#include "hw/sim_hw.h"
#include "frontend/sim_net.h"
#include "hw/sim_pxi.h"
#include "frontend/later.h"
#include "hw/g3sim.h"
#include "sim7/wmsp.h"

int main(int argc, char **argv) {
  SIM_Dbg_Init();
  // Defaults come first, so the settings hold usable values even when the file can't be loaded. In
  // that case they are written out, which gives the user a file to edit.
  SIM_Config_LoadDefaults(&s_SIM_config);
  if (!SIM_Config_LoadConfigFile(&s_SIM_config)) SIM_Config_SaveConfigFile(&s_SIM_config);
  // Power-on values: every key released, no sprites, no VRAM banks mapped.
  SIM_Write<u16>(s_ioreg9, SIM_REG_KEYINPUT, 0x03FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  std::memset(s_HW_OAM, 0, sizeof s_HW_OAM);
  std::memset(s_HW_DB_OAM, 0, sizeof s_HW_DB_OAM);
  // Clears 0x240 to 0x246, then 0x248 and 0x249, stepping over the byte between them.
  std::memset(s_ioreg9 + 0x240, 0, 7);  // 0x247 is the work-RAM control
  std::memset(s_ioreg9 + 0x248, 0, 2);
  WIN_Init_sTexStartAddrTable();
  WIN_Init_sTexPlttStartAddrTable();
  // Missing or short: the title falls back, no error.
  if (FILE *f = std::fopen("header.bin", "rb")) {
    std::fread(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER, 1, SIM_ROM_HEADER_COPY, f);
    std::fclose(f);
  }
  std::memset(s_HW_MAIN_MEM + 0x7FF000, 0, SIM_ROM_HEADER_COPY);
  SIM_pxiInit();
  SIM_MosaicFill();
  SND_ExChannelInit();
  SND_SeqInit();
  for (u8 *p : {s_HW_BG_PLTT, s_HW_DB_BG_PLTT, s_HW_OBJ_PLTT, s_HW_DB_OBJ_PLTT}) std::memset(p, 0, GX_PLTT_SIZE);
  std::memset(s_HW_BG_VRAM, 0, sizeof s_HW_BG_VRAM);
  std::memset(s_HW_DB_BG_VRAM, 0, sizeof s_HW_DB_BG_VRAM);
  std::memset(s_HW_OBJ_VRAM, 0, sizeof s_HW_OBJ_VRAM);
  std::memset(s_HW_DB_OBJ_VRAM, 0, sizeof s_HW_DB_OBJ_VRAM);
  // The four background control registers of each 2D engine; the second engine's lie 0x1000 above
  // the first's.
  for (u32 off : {0x8u, 0xAu, 0xCu, 0xEu, 0x1008u, 0x100Au, 0x100Cu, 0x100Eu}) SIM_Write<u16>(s_ioreg9, off, 0);
  SIM_Config_SetOSNVRAMConfig(&s_SIM_config);
  // These threads start only after the memory and registers above are set, so they never see them
  // half cleared.
  SIM_CreateHostThread(SIM_procPxiThread, "PXI", nullptr);
  SIM_CreateHostThread(SIM_procPxi7to9Thread, "PXI7to9", nullptr);
  WM_sp_SIM_init();
  SIM_RenderInit(nullptr);
  G3SIM_DrawInit();
  // ENet must be initialized before any of its other calls, so a failure ends the program before
  // the network or the game starts.
  if (enet_initialize() != 0) {
    std::printf("Failed to initialize winsock. Error Code : %d", -1);
    std::fflush(stdout);
    return 1;
  }
  SIM_Net_Init();
  SIM_Net_StartThread();
  // Only the first argument counts.
  if (argc > 1 && std::strcmp(argv[1], "--net-host") == 0) {
    SIM_Net_StartHost();
    SDL_SetWindowTitle(SIM_GetSDLWindow(), "Host");
  } else if (argc > 1 && std::strcmp(argv[1], "--net-client") == 0) {
    // The address comes from the settings loaded at the top, not from the command line.
    SIM_Net_StartClient(s_SIM_config.ServerIp);
    SDL_SetWindowTitle(SIM_GetSDLWindow(), "Client");
  }
  // The host is fully up by now, the network role included. The program ends with 0 once the game
  // returns.
  SIM_RunGame();
  return 0;
}
