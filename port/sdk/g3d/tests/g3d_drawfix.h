// Shared set-up of the draw tests: the constant tables a ROM image fills,
// a model from the fixture builder, and the words the draw put in lists.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "g3d/g3d_draw.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"
#include "g3d_record.h"
#include "g3d_resfix.h"
#include "hw/g3sim.h"
#include "testsupport/machine_fixture.h"

namespace g3dfix {

inline G3dModel *FirstModel(Bytes &file) {
  const G3dModelSet *set = QVS_G3dGetMdlSet((const G3dRes *)file.data());
  return QVS_G3dGetMdlByIdx(set, 0);
}

// Every word of the lists handed to the handler since the last clear.
inline std::vector<u32> ListWords() {
  PORT_QvsG3Flush();
  std::vector<u32> w;
  for (auto &s : G3dSeenMessages())
    if (s.type == 46) w.insert(w.end(), s.words.begin(), s.words.end());
  return w;
}

inline size_t CountType(u32 type) {
  size_t n = 0;
  for (auto &s : G3dSeenMessages()) n += s.type == type;
  return n;
}

// True when needle occurs in hay as a run.
inline bool Contains(const std::vector<u32> &hay, const std::vector<u32> &needle) {
  if (needle.size() > hay.size()) return false;
  for (size_t i = 0; i + needle.size() <= hay.size(); i++)
    if (std::equal(needle.begin(), needle.end(), hay.begin() + (long)i)) return true;
  return false;
}

class DrawTest : public MachineMemoryTest {
 protected:
  void SetUp() override {
    MachineMemoryTest::SetUp();
    FillRomTables();
    QVS_G3dInit();
    PORT_QvsG3Flush();
    G3dSeenClear();
  }
  void TearDown() override { PORT_QvsReset(); }
};

}  // namespace g3dfix

#include <unistd.h>

#include <cstdio>
#include <string>

namespace g3dfix {

// What the code under test writes to standard output while it lives.
class StdoutText {
 public:
  StdoutText() : file_(std::tmpfile()) {
    std::fflush(stdout);
    saved_ = dup(1);
    dup2(fileno(file_), 1);
  }
  ~StdoutText() { Restore(); }
  std::string Text() {
    Restore();
    std::string s;
    std::rewind(file_);
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) s.append(buf, n);
    return s;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
  }
  std::FILE *file_;
  int saved_ = -1;
};

inline size_t Count(const std::string &s, const std::string &what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

}  // namespace g3dfix
