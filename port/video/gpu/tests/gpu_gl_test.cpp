// The entry-point table, errors, uniform cache and data textures over a
// counting stand-in for GL.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "fake_gl.h"
#include "gpu/gpu.h"
#include "gpu/gpu_data.h"
#include "gpu/gpu_gl.h"
#include "gpu/gpu_program.h"
#include "testsupport/capture.h"

namespace {

// Tests the GL layer against a fake driver that counts calls and serves the version, extensions,
// errors and missing names a case sets. The fixture resets the fake and then drops the layer's own
// global state, because cached uniforms and texture records outlive a test. Loading comes first in
// a test that needs the function table; the data-texture fixture does it in SetUp. The last test
// lets the layer choose the fast renderer's mode from the context and checks the reason given when
// it cannot run.
class GpuGlFake : public ::testing::Test {
protected:
  void SetUp() override {
    fakegl::Reset();
    gpu_gl_lost_end(); // forget what an earlier case left
  }
  int Load() { return gpu_gl_load(fakegl::Loader, 1, msg, sizeof msg); }
  char msg[1024] = {};
};

TEST_F(GpuGlFake, MissingNamesAreCountedAndListed) {
  fakegl::S().absent = {"glTexStorage2D"};
  EXPECT_EQ(Load(), -1);
  EXPECT_STREQ(msg, "1 GL function missing: glTexStorage2D");

  fakegl::S().absent = {"*"};
  EXPECT_EQ(Load(), -1);
  const std::string m = msg;
  EXPECT_EQ(m.rfind("103 GL functions missing: glActiveTexture, glAttachShader, ", 0), 0u) << m;
  ASSERT_GE(m.size(), 4u);
  EXPECT_EQ(m.substr(m.size() - 4), " ...");
  // Cuts off the count in front and the four characters of " ..." behind, leaving only the names.
  const std::string list = m.substr(strlen("103 GL functions missing: "), m.size() - 4 - strlen("103 GL functions missing: "));
  // The bounds show that the list is filled nearly to its limit instead of being cut early, and
  // that it does not end in a dangling comma.
  EXPECT_LE(list.size() + 40, 511u + 40u);
  EXPECT_GT(list.size(), 440u);
  EXPECT_NE(list.back(), ',');
}

TEST_F(GpuGlFake, AFullListOfFewNamesHasNoEllipsis) {
  // Twenty-five names, a list of 442 characters, every one listed: nothing
  // was left out, so no " ...".
  const char *names[] = {"glActiveTexture", "glAttachShader", "glBindFramebuffer", "glBindTexture",
                         "glBindVertexArray", "glBeginTransformFeedback", "glCheckFramebufferStatus",
                         "glCompileShader", "glCreateProgram", "glCreateShader", "glDeleteFramebuffers",
                         "glDeleteProgram", "glDeleteShader", "glDeleteTextures", "glDeleteVertexArrays",
                         "glDisable", "glDrawArrays", "glDrawBuffers", "glEndTransformFeedback", "glEnable",
                         "glFinish", "glFramebufferTexture2D", "glGenFramebuffers", "glGenTextures",
                         "glGenVertexArrays"};
  for (const char *n : names) fakegl::S().absent.insert(n);
  EXPECT_EQ(Load(), -1);
  const std::string m = msg;
  EXPECT_EQ(m.rfind("25 GL functions missing: glActiveTexture, ", 0), 0u) << m;
  EXPECT_EQ(m.find(" ..."), std::string::npos) << m;
  EXPECT_NE(m.find("glGenVertexArrays"), std::string::npos);
}

TEST_F(GpuGlFake, VersionDecidesTheOptionalEntries) {
  struct Case {
    const char *version;
    std::vector<std::string> ext;
    bool invalidate, images, fbparam;
  } cases[] = {
      {"4.2.0 Core", {}, false, true, false},
      {"4.2.0 Core", {"GL_ARB_invalidate_subdata", "GL_ARB_framebuffer_no_attachments"}, true, true, true},
      {"4.6 (Core Profile) Mesa", {}, true, true, true},
      {"3.3 Core", {}, false, false, false},
      {"OpenGL ES 3.0", {}, true, false, false},
      {"OpenGL ES 3.2", {}, true, true, true},
  };
  // 4.2 lacks invalidate and framebuffer parameters unless the ARB extensions add them, while 4.6
  // brings both by itself. Images and the memory barrier are expected together, and ES 3.0 has
  // invalidate without images.
  for (const Case &c : cases) {
    fakegl::Reset();
    fakegl::S().version = c.version;
    fakegl::S().extensions = c.ext;
    ASSERT_EQ(Load(), 0) << c.version;
    EXPECT_EQ(gpu_gl.InvalidateFramebuffer != nullptr, c.invalidate) << c.version;
    EXPECT_EQ(gpu_gl.BindImageTexture != nullptr, c.images) << c.version;
    EXPECT_EQ(gpu_gl.MemoryBarrier != nullptr, c.images) << c.version;
    EXPECT_EQ(gpu_gl.FramebufferParameteri != nullptr, c.fbparam) << c.version;
    EXPECT_EQ(gpu_gl.desktop, strncmp(c.version, "OpenGL ES", 9) != 0) << c.version;
  }
}

TEST_F(GpuGlFake, NoCurrentContext) {
  fakegl::S().version = nullptr;
  EXPECT_EQ(Load(), -1);
  EXPECT_STREQ(msg, "glGetString(GL_VERSION) returned NULL: no GL context is current on this thread");
}

TEST_F(GpuGlFake, ErrorsAreNamedAndCappedAtSixteen) {
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(gpu_gl_errors("x", msg, sizeof msg), 0);
  EXPECT_STREQ(msg, "");
  // 0x503 has no name of its own in the layer, so the text falls back to GL_UNKNOWN_ERROR but
  // keeps the code.
  fakegl::S().errors = {GL_INVALID_ENUM, GL_INVALID_VALUE, 0x503};
  EXPECT_EQ(gpu_gl_errors("draw", msg, sizeof msg), 3);
  EXPECT_STREQ(msg, "draw: GL_INVALID_ENUM (0x500), GL_INVALID_VALUE (0x501), GL_UNKNOWN_ERROR (0x503)");
  // Twenty are queued and at most sixteen are read per call, so four stay in the queue. The cap
  // also ends the reading on a context that keeps reporting errors.
  fakegl::S().errors.assign(20, GL_OUT_OF_MEMORY);
  EXPECT_EQ(gpu_gl_errors("big", msg, sizeof msg), 16);
  EXPECT_EQ(fakegl::S().errors.size(), 4u);
  std::string m = msg;
  size_t n = 0;
  for (size_t p = m.find("GL_OUT_OF_MEMORY"); p != std::string::npos; p = m.find("GL_OUT_OF_MEMORY", p + 1)) n++;
  EXPECT_EQ(n, 16u);
  char small[20];
  // The fill leaves no zero byte behind, so the length check below depends on the terminator that
  // the call writes. The count stays 2 although the text is cut.
  memset(small, 'z', sizeof small);
  fakegl::S().errors = {GL_INVALID_OPERATION, GL_INVALID_OPERATION};
  EXPECT_EQ(gpu_gl_errors("label", small, sizeof small), 2);
  EXPECT_LT(strlen(small), sizeof small);
  EXPECT_EQ(std::string(small).rfind("label: ", 0), 0u);
  const struct {
    GLenum code;
    const char *name;
  } names[] = {{0, "GL_NO_ERROR"}, {0x500, "GL_INVALID_ENUM"}, {0x501, "GL_INVALID_VALUE"},
               {0x502, "GL_INVALID_OPERATION"}, {0x504, "GL_UNKNOWN_ERROR"}, {0x505, "GL_OUT_OF_MEMORY"},
               {0x506, "GL_INVALID_FRAMEBUFFER_OPERATION"}, {0x9999, "GL_UNKNOWN_ERROR"}};
  for (const auto &c : names) EXPECT_STREQ(gpu_gl_error_name(c.code), c.name);
}

TEST_F(GpuGlFake, UniformCacheKeepsAtMost192) {
  ASSERT_EQ(Load(), 0);
  static char names[200][8];
  // 193 names are one more than the cache holds. The last finds it full and is looked up in GL
  // each time, which is why the second round has 192 hits and one lookup.
  for (int i = 0; i < 193; i++) {
    snprintf(names[i], sizeof names[i], "u%d", i);
    gpu_gl_uniform(7, names[i]);
  }
  EXPECT_EQ(gpu_gl_uniform_cached(), 192);
  const int before = fakegl::S().uniformLookups;
  int hits = 0;
  for (int i = 0; i < 193; i++) {
    const int n = fakegl::S().uniformLookups;
    gpu_gl_uniform(7, names[i]);
    hits += fakegl::S().uniformLookups == n;
  }
  EXPECT_EQ(hits, 192);
  EXPECT_EQ(fakegl::S().uniformLookups - before, 1);
  // Another program with the same name is a different uniform.
  gpu_gl_uniform(8, names[0]);
  EXPECT_EQ(fakegl::S().uniformLookups - before, 2);
}

TEST_F(GpuGlFake, TheUniformRingCyclesThirtyTwoBuffers) {
  ASSERT_EQ(Load(), 0);
  GpuU u{};
  // Seventy calls go round the ring twice and six further, yet only 32 buffers are generated.
  for (int i = 0; i < 70; i++) gpu_gl_uniforms(&u);
  EXPECT_EQ(fakegl::S().gens, 32);
  gpu_gl_uniforms_release();
  EXPECT_EQ(fakegl::S().deletes, 32);
  gpu_gl_uniforms(&u);
  // One more and not 32 more: after a release the buffers are made again as they are used.
  EXPECT_EQ(fakegl::S().gens, 33);
  gpu_gl_uniforms_release();
}

TEST_F(GpuGlFake, PassHookBracketsWhenSet) {
  static std::vector<int> calls;
  calls.clear();
  gpu_pass(1, 1);
  gpu_set_pass_hook([](int pass, int begin) { calls.push_back(pass * 10 + begin); });
  gpu_pass(3, 1);
  gpu_pass(3, 0);
  gpu_set_pass_hook(nullptr);
  gpu_pass(4, 1);
  // An entry is pass * 10 + begin: 31 opens pass 3 and 30 closes it. The calls before the hook was
  // set and after it was removed leave no entry.
  EXPECT_EQ(calls, (std::vector<int>{31, 30}));
}

class GpuDataFake : public GpuGlFake {
protected:
  void SetUp() override {
    GpuGlFake::SetUp();
    ASSERT_EQ(Load(), 0);
  }
  // Clears only the sub-upload records; the counts of image and delete calls run on.
  void Clear() {
    fakegl::S().subCalls = 0;
    fakegl::S().subBytes = 0;
    fakegl::S().subRows.clear();
    fakegl::S().subHeights.clear();
    fakegl::S().subWidths.clear();
  }
};

TEST_F(GpuDataFake, PlainUploadSizesAndCalls) {
  struct Case {
    int count, rows, calls, lastWidth;
  } cases[] = {{0, 1, 0, 0}, {1, 1, 1, 1}, {1024, 1, 1, 1024}, {1025, 2, 2, 1}, {3000, 3, 2, 952}};
  std::vector<uint32_t> data(4096, 7);
  // A row holds 1024 words. Whole rows go in one call and a partial last row in another: 3000
  // words make two full rows and one of 952, so 3 rows and 2 calls. An empty upload still
  // allocates one row but sends nothing.
  for (const Case &c : cases) {
    GLuint t = 0;
    Clear();
    gpu_gl_data_tex(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, data.data(), c.count);
    EXPECT_NE(t, 0u);
    EXPECT_EQ(fakegl::S().imageRows, c.rows) << c.count;
    EXPECT_EQ(fakegl::S().subCalls, c.calls) << c.count;
    if (c.calls) {
      EXPECT_EQ(fakegl::S().subWidths.back(), c.lastWidth) << c.count;
    }
    EXPECT_EQ(fakegl::S().subBytes, (long)c.count * 4) << c.count;
    gpu_gl_data_forget(t);
  }
}

TEST_F(GpuDataFake, GrowsByHalfOrToWhatIsNeeded) {
  struct Case {
    int from, to, rows;
  } cases[] = {{10, 12, 15}, {10, 20, 20}, {10, 10, 10}, {10, 3, 10}};
  // The new size is the larger of one and a half times the old and what is asked: 10 rows asked
  // for 12 become 15, asked for 20 become 20. A smaller request keeps the 10.
  for (const Case &c : cases) {
    GLuint t = 0;
    gpu_gl_data_tex(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, nullptr, c.from * 1024);
    const int calls = fakegl::S().imageCalls;
    gpu_gl_data_tex(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, nullptr, c.to * 1024);
    EXPECT_EQ(gpu_gl_data_rows(t), c.rows) << c.from << " -> " << c.to;
    EXPECT_EQ(fakegl::S().imageCalls - calls, c.rows != c.from) << c.from << " -> " << c.to;
    gpu_gl_data_forget(t);
    EXPECT_EQ(gpu_gl_data_rows(t), -1);
  }
}

TEST_F(GpuDataFake, DifferenceUploadSendsOnlyChangedRows) {
  std::vector<uint32_t> data(8 * 1024 + 100);
  // Multiplying by an odd constant gives each word a different value, so no two rows are alike.
  for (size_t i = 0; i < data.size(); i++) data[i] = (uint32_t)i * 2654435761u;
  const int n = (int)data.size();
  GLuint t = 0;
  Clear();
  gpu_gl_data_tex_diff(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, data.data(), n);
  EXPECT_EQ(fakegl::S().subBytes, (long)n * 4); // the first is whole
  Clear();
  gpu_gl_data_tex_diff(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, data.data(), n);
  EXPECT_EQ(fakegl::S().subCalls, 0);
  // One bit in row 5 changes, and the whole row of 1024 * 4 = 4096 bytes is sent.
  data[5 * 1024 + 17] ^= 1;
  Clear();
  gpu_gl_data_tex_diff(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, data.data(), n);
  EXPECT_EQ(fakegl::S().subRows, (std::vector<int>{5}));
  EXPECT_EQ(fakegl::S().subHeights, (std::vector<int>{1}));
  EXPECT_EQ(fakegl::S().subBytes, 4096);
  // Two runs, the second ending in the partial last row.
  data[1024] ^= 1;
  data[2 * 1024] ^= 1;
  data[8 * 1024 + 99] ^= 1;
  Clear();
  gpu_gl_data_tex_diff(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, data.data(), n);
  // Rows 1 and 2 touch, so they go as one run of height 2; row 8 has only 100 words. Together that
  // is 2 * 4096 + 100 * 4 = 8592 bytes.
  EXPECT_EQ(fakegl::S().subRows, (std::vector<int>{1, 8}));
  EXPECT_EQ(fakegl::S().subHeights, (std::vector<int>{2, 1}));
  EXPECT_EQ(fakegl::S().subBytes, 2 * 4096 + 400);
  // Grown: the whole data again.
  data.resize(20 * 1024);
  Clear();
  // Twenty rows exceed the nine in place, so the texture gets new storage without the old
  // contents, and even unchanged rows must go again.
  gpu_gl_data_tex_diff(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, data.data(), (int)data.size());
  EXPECT_EQ(fakegl::S().subBytes, 20L * 4096);
  gpu_gl_data_forget(t);
}

TEST_F(GpuDataFake, LostContextDeletesNothingAndForgetsEverything) {
  GLuint t = 0;
  std::vector<uint32_t> d(2048, 1);
  gpu_gl_data_tex_diff(&t, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, d.data(), 2048);
  ASSERT_EQ(gpu_gl_data_rows(t), 2);
  const auto del = gpu_gl.DeleteTextures;
  gpu_gl_lost_begin();
  // A second begin must not save the silenced entries as the real ones, or the end could not
  // restore them.
  gpu_gl_lost_begin(); // once until the end
  gpu_gl.DeleteTextures(1, &t);
  gpu_gl.DeleteProgram(5);
  gpu_gl_unpack_release();
  EXPECT_EQ(fakegl::S().deletes, 0);
  gpu_gl_lost_end();
  EXPECT_EQ(gpu_gl.DeleteTextures, del);
  EXPECT_EQ(gpu_gl_data_rows(t), -1);
  // Without a begin it still forgets and leaves the table alone.
  GLuint u = 0;
  gpu_gl_data_tex(&u, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, nullptr, 10);
  gpu_gl_uniform(3, "uX");
  gpu_gl_lost_end();
  EXPECT_EQ(gpu_gl_data_rows(u), -1);
  EXPECT_EQ(gpu_gl_uniform_cached(), 0);
  EXPECT_EQ(gpu_gl.DeleteTextures, del);
  gpu_gl.DeleteTextures(1, &u);
  EXPECT_EQ(fakegl::S().deletes, 1);
}

} // namespace

namespace {

// The fast renderer's mode from a fake context's version and extensions.
// Without a real compiler every mode that is chosen fails at its programs,
// which names the mode.
class GpuFastMode : public ::testing::Test {
protected:
  void SetUp() override {
    fakegl::Reset();
    gpu_gl_lost_end();
  }
};

TEST_F(GpuFastMode, TheFirstOfTheThreeMeansTheContextOffers) {
  EXPECT_STREQ(gpu_gl_fast_how(nullptr), "not tried");
  struct Case {
    const char *version;
    std::vector<std::string> ext;
    const char *absent;
    const char *why; // a prefix of the reason
  };
  // The rows pin the order of choice: with both extensions framebuffer fetch wins over interlock,
  // and it is taken even on 4.2. Interlock or ordering needs 4.5, so 4.4 with interlock is turned
  // down, and it also needs the image entry points. A version that does not start with a number,
  // such as "four", ends in a refusal too.
  const Case cases[] = {
      {"4.4 (Core Profile) fake", {"GL_ARB_fragment_shader_interlock"}, nullptr,
       "OpenGL 4.4 (Core Profile) fake has neither framebuffer fetch nor 4.5 with images and fragment interlock"},
      {"4.5 (Core Profile) fake", {"GL_INTEL_fragment_shader_ordering"}, nullptr, "fragment ordering: "},
      {"4.5 (Core Profile) fake", {"GL_ARB_fragment_shader_interlock", "GL_EXT_shader_framebuffer_fetch"}, nullptr,
       "framebuffer fetch: "},
      {"4.6 (Core Profile) fake", {"GL_ARB_fragment_shader_interlock"}, nullptr, "fragment interlock: "},
      {"4.2 (Core Profile) fake", {"GL_EXT_shader_framebuffer_fetch"}, nullptr, "framebuffer fetch: "},
      {"4.5 (Core Profile) fake", {}, nullptr,
       "this OpenGL has neither framebuffer fetch nor fragment interlock (ARB or INTEL ordering)"},
      {"4.5 (Core Profile) fake", {"GL_ARB_fragment_shader_interlock"}, "glMemoryBarrier",
       "OpenGL 4.5 (Core Profile) fake: glBindImageTexture, glMemoryBarrier or glFramebufferParameteri missing"},
      {"OpenGL ES 3.2 fake", {"GL_ARB_fragment_shader_interlock"}, nullptr,
       "this GLES has no EXT_shader_framebuffer_fetch"},
      {"four", {}, nullptr, "OpenGL four has neither framebuffer fetch"},
  };
  for (const Case &c : cases) {
    fakegl::Reset();
    fakegl::S().version = c.version;
    fakegl::S().extensions = c.ext;
    // The load below still succeeds without glMemoryBarrier, so its absence has to be caught when
    // the mode is chosen.
    if (c.absent) fakegl::S().absent = {c.absent};
    char msg[512] = {};
    ASSERT_EQ(gpu_gl_load(fakegl::Loader, 1, msg, sizeof msg), 0) << msg;
    // Zeroed by hand with just the scale and size fields filled in, so the mode choice runs
    // without creating a whole renderer.
    Gpu g{};
    g.k = 1, g.n = 1, g.grid = 1, g.width = 256, g.height = 192;
    CaptureStderr();
    EXPECT_EQ(gpu_gl_fast_ok(&g), 0) << c.version;
    std::string said = CapturedStderr();
    const std::string why = gpu_gl_fast_how(&g);
    // Only the start is compared, since a chosen mode goes on to say how its programs failed.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.version << ": " << why;
    EXPECT_EQ(said, "gpu: the fast 3D renderer on GL: " + why + "; the exact renderer draws\n");
    ASSERT_NE(g.fastGl, nullptr);
    // The failure is recorded as -1, and fastGl stays allocated until the release below.
    EXPECT_EQ(g.fastGl->status, -1);
    // Decided for the renderer's life: no second set-up, no second line.
    CaptureStderr();
    EXPECT_EQ(gpu_gl_fast_ok(&g), 0);
    EXPECT_EQ(CapturedStderr(), "");
    gpu_gl_fast_release(&g);
    EXPECT_EQ(g.fastGl, nullptr);
  }
}

} // namespace
