// The driver choice in the real program under Xvfb: the lines it prints,
// an ignored QZPORT_GL, the fatal end without Mesa and the bundled Mesa.
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontend/sim_frontend.h"
#include "testsupport/build_files.h"
#include "testsupport/capture.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_folder.h"

namespace {

const char kSystemLine[] = "qzport: GL: system: llvmpipe";

// The program, which the build names QZPORT_PROGRAM by its path from here.
std::string Program() { return BuildFile(QZPORT_PROGRAM, "the program (qzport)"); }

ChildResult RunQz(const std::string &program, std::vector<std::string> env, const std::string &dir) {
  env.push_back("QZPORT_DIR=" + dir);
  env.push_back("QZPORT_NOPAUSE=1");
  env.push_back("QZPORT_HIDDEN=1");
  return RunProgram(program, env, dir);
}

bool Has(const std::string &s, const std::string &part) { return s.find(part) != std::string::npos; }

TEST(GpuSelect, TheSystemsSoftwareGlIsTakenWithoutMesa) {
  TempFolder dir;
  const ChildResult r = RunQz(Program(), {}, dir.path());
  EXPECT_TRUE(Has(r.out, std::string(kSystemLine))) << r.out;
  EXPECT_TRUE(Has(r.out, "(Mesa/X.org), software\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "(Mesa/X.org): software\n")) << r.out;
  EXPECT_FALSE(Has(r.out, "QZPORT_GL=system")) << r.out;
}

TEST(GpuSelect, SystemAskedForAndAnUnknownValue) {
  TempFolder dir;
  ChildResult r = RunQz(Program(), {"QZPORT_GL=system"}, dir.path());
  EXPECT_TRUE(Has(r.out, ", software, QZPORT_GL=system\n")) << r.out;
  r = RunQz(Program(), {"QZPORT_GL=vulkan"}, dir.path());
  EXPECT_TRUE(Has(r.out, "qzport: GL: QZPORT_GL=vulkan is not system, mesa, zink or d3d12; ignored\n")) << r.out;
  EXPECT_TRUE(Has(r.out, kSystemLine)) << r.out;
}

TEST(GpuSelect, MesaAskedForButMissingEndsTheProgram) {
  TempFolder dir;
  const ChildResult r = RunQz(Program(), {"QZPORT_GL=mesa"}, dir.path());
  EXPECT_TRUE(r.Exited(1)) << r.Code();
  EXPECT_TRUE(Has(r.out, "qzport: GL: No usable OpenGL (QZPORT_GL=mesa), and the bundled Mesa (mesa/libGL.so.1 next "
                         "to the exe) is missing."))
      << r.out;
  EXPECT_FALSE(Has(r.out, kSystemLine));
}

TEST(GpuSelect, TheBundledMesaBesideACopyOfTheProgram) {
  char gl[4096];
  const char *sys = "/lib/x86_64-linux-gnu/libGL.so.1";
  if (!realpath(sys, gl)) GTEST_SKIP() << "no " << sys;
  TempFolder dir;
  const std::string bin = dir.path() + "/bin";
  ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((bin + "/mesa").c_str(), 0755), 0);
  ASSERT_EQ(symlink(gl, (bin + "/mesa/libGL.so.1").c_str()), 0);
  // The Mesa folder holds its drivers too: the program points Mesa there.
  const char *dri = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
  if (access(dri, R_OK) != 0) GTEST_SKIP() << "no " << dri;
  ASSERT_EQ(symlink(dri, (bin + "/mesa/swrast_dri.so").c_str()), 0);
  {
    std::ifstream in(Program(), std::ios::binary);
    std::ofstream out(bin + "/qzport", std::ios::binary);
    out << in.rdbuf();
  }
  ASSERT_EQ(chmod((bin + "/qzport").c_str(), 0755), 0);
  const ChildResult r = RunQz(bin + "/qzport", {"QZPORT_GL=mesa"}, dir.path());
  EXPECT_TRUE(Has(r.out, "qzport: GL: loading the bundled Mesa (" + bin + "/mesa/libGL.so.1)\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "qzport: GL: bundled Mesa: llvmpipe")) << r.out;
  EXPECT_TRUE(Has(r.out, "qzport: GL: bundled Mesa (llvmpipe): llvmpipe")) << r.out;
  EXPECT_FALSE(Has(r.out, kSystemLine)) << r.out;
}

} // namespace

namespace {

// In-process: the answers the renderer choice reads, filled by a selection
// that runs on first use when no window has run it.
TEST(GpuSelectInProcess, SoftwareAndItsName) {
  CaptureStdout();
  const bool hw = SIM_GLIsHardware();
  const std::string name = SIM_GLRendererName();
  const std::string out = CapturedStdout();
  EXPECT_FALSE(hw);
  EXPECT_EQ(name.rfind("llvmpipe", 0), 0u) << name;
  static bool first = true; // the selection runs once per process
  if (first) {
    EXPECT_NE(out.find("qzport: GL: system: llvmpipe"), std::string::npos) << out;
  }
  first = false;
  EXPECT_EQ(std::string(SIM_GLRendererName()), name);
}

} // namespace
