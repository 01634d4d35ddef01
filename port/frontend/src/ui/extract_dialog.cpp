// The file system's ROM extraction dialog: the picker, then the image's
// files into the working folder, all on the engine thread that asked.
#include <cstdio>
#include <string>

#include "hw/sim_frame.h"
#include "frontend/sim_gui.h"
#include "hw/sim_vhx.h"
#include "services_entries.h"

void Host_SIM_ShowRomExtractionDialog(void) {
  SIM::GUI::Enable();
  bool done = false;
  // The picker keeps this until another dialog replaces it; a confirmed
  // choice closes the picker, so it is not called after the wait.
  SIM::GUI::OpenFileDialog([&done](std::string path) {
    const std::string copy = path;
    SIM_VHXExtract(copy);
    done = true;
  });
  // A cancelled picker leaves frames running; the bar's Quit ends the program.
  while (!done) SIM_Render(nullptr);
  std::printf("%d", 2);
  std::fflush(stdout);
}
