// A toy field for the pilot: the player moves 2 fine units a frame along the
// pressed direction key while the field is free; a hook scripts probes and
// events per frame. Runs end through the pilot's end path, so each run is a
// child process whose exit status and standard error the test compares.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "host/pilot.h"
#include "hw/sim_hw.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_folder.h"

inline void SetVBlank(u32 f) {
  __atomic_store_n((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), f, __ATOMIC_RELEASE);
}
inline u32 GetVBlank() { return __atomic_load_n((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), __ATOMIC_ACQUIRE); }

struct Toy {
  ZuraRizorStatus st{"KAV", 5, 10, 10, 0, -1, 0, 10 * 16 + 8, 10 * 16 + 8, 0, 0};
  bool field = true;      // the field hook runs this frame
  bool moves = true;      // the keys move the player
  bool logKeys = false;   // a "toy: k%03x" line per frame: the keys the game saw
  int frame = 0;
  std::function<void(Toy &, u32 keys)> hook;  // before the pilot's frame

  void Step() {
    u32 k = PORT_KeysPressed();
    frame++;
    if (logKeys) std::fprintf(stderr, "toy: k%03x\n", k);
    if (moves && st.event == 0) {
      if (k & ZR_KEY_RIGHT) st.fx += 2;
      if (k & ZR_KEY_LEFT) st.fx -= 2;
      if (k & ZR_KEY_DOWN) st.fz += 2;
      if (k & ZR_KEY_UP) st.fz -= 2;
      st.x = st.fx >> 4;
      st.z = st.fz >> 4;
    }
    if (hook) hook(*this, k);
    if (field) ZuraRizor_Frame(&st);
    SetVBlank(GetVBlank() + 1);
    ZuraRizor_VBlank();
  }
};

// Runs `script` on a toy for at most `frames` frames in a child; a run that
// does not end exits 99.
inline ChildResult RunToy(const std::string &script, std::vector<std::pair<std::string, std::string>> env,
                          std::function<void(Toy &)> setup = nullptr, int frames = 5000) {
  TempFolder shots("toyshots");  // where dumps of failed walks go, removed after
  return RunChild([&] {
    setenv("QZPORT_PILOT", script.c_str(), 1);
    setenv("QZPORT_SHOTS", shots.path().c_str(), 1);
    for (auto &e : env) setenv(e.first.c_str(), e.second.c_str(), 1);
    SetVBlank(1);
    PORT_KeysWrite(0xFFF, 0);
    Toy toy;
    if (setup) setup(toy);
    for (int i = 0; i < frames; i++) toy.Step();
    std::fflush(nullptr);
    _exit(99);
  });
}

// The keys the game saw, frame by frame, from the toy's lines.
inline std::vector<u32> KeyLog(const std::string &err) {
  std::vector<u32> keys;
  size_t at = 0;
  while ((at = err.find("toy: k", at)) != std::string::npos) {
    keys.push_back((u32)std::strtoul(err.c_str() + at + 6, nullptr, 16));
    at += 6;
  }
  return keys;
}

// The error text without the toy's key lines.
inline std::string PilotLines(const std::string &err) {
  std::string out;
  size_t at = 0;
  while (at < err.size()) {
    size_t nl = err.find('\n', at);
    if (nl == std::string::npos) nl = err.size();
    std::string line = err.substr(at, nl - at);
    if (line.rfind("toy: ", 0) != 0) out += line + "\n";
    at = nl + 1;
  }
  return out;
}
