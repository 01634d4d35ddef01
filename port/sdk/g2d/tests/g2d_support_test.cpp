// The wrapped neighbours of the test program, and the replay of the
// unpacking's fuzz corpus.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "g2d/g2d_data.h"
#include "g2d_support.h"

namespace g2dtest {

// Replaces three calls of the library through the linker's __wrap_ names and keeps what they were
// given for the tests to read. The command port hands out the address of one static word that the
// caller fills in after the return, so the word is stored only when the next command, message or
// TakeStaged closes it. A request to terminate becomes a Terminated exception, which a test can
// expect.
std::vector<Msg> &Messages() {
  static std::vector<Msg> m;
  return m;
}

}  // namespace g2dtest

namespace {
std::vector<g2dtest::Staged> sStaged;
u32 sStagedParam = 0;
bool sStagedOpen = false;
u32 sStagedOpcode = 0;

void CloseStaged() {
  if (sStagedOpen) sStaged.push_back({sStagedOpcode, sStagedParam});
  sStagedOpen = false;
}
}  // namespace

extern "C" void __wrap_SIM_HandleG3Command(draw_msg *m) {
  CloseStaged();
  g2dtest::Msg r{m->type, {}};
  const s32 *w = (const s32 *)((const u8 *)m + 8);
  for (int i = 0; i < 16; i++) r.words.push_back(w[i]);
  g2dtest::Messages().push_back(r);
}

// A command without a parameter still gets a valid address, but its word is never stored.
extern "C" u32 *__wrap_PORT_QvsG3Port(u32 opcode, BOOL hasParam) {
  CloseStaged();
  sStagedOpcode = opcode;
  sStagedParam = 0;
  sStagedOpen = hasParam != 0;
  return &sStagedParam;
}

extern "C" void __wrap_OS_Terminate(void) { throw g2dtest::Terminated{}; }

std::vector<g2dtest::Staged> g2dtest::TakeStaged() {
  CloseStaged();
  std::vector<g2dtest::Staged> out;
  out.swap(sStaged);
  return out;
}
