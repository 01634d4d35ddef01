// Program assembly over a small table: defines, pieces, stripping, the
// span pass's fragment form and the missing-shader message.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "gpu/gpu_program.h"

namespace {

// Runs gpu_shader_assemble on a tiny table whose bodies are mostly marker comments, so a test can
// tell from the output which pieces went in and in what order. Assemble wraps the C call and hands
// back both texts, the message and the return code as one value, which the tests compare whole, by
// prefix or by marker. The last test turns to the compiled-in gpu_shader_src instead. Rows here
// are deliberately out of name order (g05 before g04, g12 before g11), so sorted output can't come
// from table order, and the null row ends the table.
const GpuShaderSrc kTable[] = {
    {"g00_raster.frag", "void main() { /*raster*/ }\n"},
    {"g00_head.glsl", "// head\n"},
    {"g05_plot.glsl", "// plot\n"},
    {"g04_texture.glsl", "// tex-a\n#ifdef G_TEXCACHE\n// cached\n#else\n// slots\n#endif\n// tex-b\n"},
    {"g12_texcache.glsl", "// cache piece\n"},
    {"g11_up.glsl", "// up piece\n"},
    {"g00_full.vert", "void main() { /*full*/ }\n"},
    {"g02_setup.vert", "void main() { /*setup*/ }\n"},
    {nullptr, nullptr},
};

struct Texts {
  std::string vs, fs, msg;
  int rc;
};

// The two texts come back as malloc'd strings the caller must free, so they are copied into Texts
// first. A text left null stays an empty string, since building a std::string from null is
// undefined.
Texts Assemble(const char *v, const char *f, int tf = 0, int desktop = 1) {
  char *vs = nullptr, *fs = nullptr;
  char msg[256] = {};
  Texts t;
  t.rc = gpu_shader_assemble(kTable, desktop, v, f, tf, &vs, &fs, msg, sizeof msg);
  if (vs) t.vs = vs;
  if (fs) t.fs = fs;
  t.msg = msg;
  free(vs);
  free(fs);
  return t;
}

bool Has(const std::string &s, const char *part) { return s.find(part) != std::string::npos; }

TEST(GpuAssembly, DefinesAndPiecesFollowTheName) {
  Texts t = Assemble("g00_full.vert", "g00_raster.frag#2c+R_LITE");
  ASSERT_EQ(t.rc, 0) << t.msg;
  // rfind with position 0 matches only at the start, so 0 means "begins with". From "#2c+R_LITE",
  // 2 becomes G_K 2, c becomes G_TEXCACHE and the name after + is defined as 1.
  EXPECT_EQ(t.fs.rfind("#version 330 core\n#define GPU_GL 1\n#define G_K 2\n#define G_TEXCACHE 1\n#define R_LITE 1\n// head\n", 0), 0u) << t.fs;
  EXPECT_TRUE(Has(t.fs, "// cache piece"));
  EXPECT_TRUE(Has(t.fs, "// cached"));
  EXPECT_FALSE(Has(t.fs, "// up piece"));
  // Pieces in name order, then the main.
  EXPECT_LT(t.fs.find("// tex-a"), t.fs.find("// plot"));
  EXPECT_LT(t.fs.find("// plot"), t.fs.find("// cache piece"));
  EXPECT_LT(t.fs.find("// cache piece"), t.fs.find("/*raster*/"));
  // The vertex text here gets neither the head piece nor the fragment's switches.
  EXPECT_EQ(t.vs, "#version 330 core\n#define GPU_GL 1\nvoid main() { /*full*/ }\n");
}

TEST(GpuAssembly, CacheBlocksAreStrippedWithoutTheCache) {
  Texts t = Assemble("g00_full.vert", "g00_raster.frag#1f");
  ASSERT_EQ(t.rc, 0) << t.msg;
  EXPECT_TRUE(Has(t.fs, "#define G_K 1\n#define G_FILTER 1\n// head\n"));
  EXPECT_TRUE(Has(t.fs, "// tex-a\n// slots\n// tex-b\n"));
  EXPECT_FALSE(Has(t.fs, "// cached"));
  // The #ifdef line itself must go too, not just the branch it guards.
  EXPECT_FALSE(Has(t.fs, "G_TEXCACHE"));
  EXPECT_FALSE(Has(t.fs, "// cache piece"));
  // The memo gives the same text the second time.
  EXPECT_EQ(Assemble("g00_full.vert", "g00_raster.frag#1f").fs, t.fs);
}

TEST(GpuAssembly, UpscalingPiecesOnlyWithTheirSwitch) {
  EXPECT_TRUE(Has(Assemble("g00_full.vert", "g00_raster.frag#1+UP_MMPX2").fs, "// up piece"));
  EXPECT_FALSE(Has(Assemble("g00_full.vert", "g00_raster.frag").fs, "// up piece"));
}

TEST(GpuAssembly, SpanFragmentFormAndTransformFeedback) {
  Texts t = Assemble("g00_full.vert", "g02_setup.vert");
  ASSERT_EQ(t.rc, 0) << t.msg;
  // A .vert name passed as the fragment shader is what brings in S_FRAG.
  EXPECT_EQ(t.fs, "#version 330 core\n#define GPU_GL 1\n#define S_FRAG 1\n// head\nvoid main() { /*setup*/ }\n");
  // With tf set, the fragment name need not be in the table: an empty main takes its place.
  Texts tf = Assemble("g02_setup.vert", "(transform feedback)", 1);
  ASSERT_EQ(tf.rc, 0) << tf.msg;
  EXPECT_EQ(tf.vs, "#version 330 core\n#define GPU_GL 1\n// head\nvoid main() { /*setup*/ }\n");
  EXPECT_EQ(tf.fs, "#version 330 core\n#define GPU_GL 1\nvoid main() {}\n");
}

TEST(GpuAssembly, HeadersAndMissingTexts) {
  Texts es = Assemble("g00_full.vert", "g00_raster.frag", 0, 0);
  EXPECT_EQ(es.fs.rfind("#version 300 es\nprecision highp float;\n", 0), 0u);
  Texts fetch = Assemble("g00_full.vert", "g00_raster.frag#1+G10_FETCH");
  EXPECT_EQ(fetch.fs.rfind("#version 330 core\n#extension GL_EXT_shader_framebuffer_fetch : require\n#define GPU_GL 1\n", 0), 0u);
  // This switch also raises the version from 330 to 450.
  Texts lock = Assemble("g00_full.vert", "g00_raster.frag#1+G10_ILOCK");
  EXPECT_EQ(lock.fs.rfind("#version 450 core\n#extension GL_ARB_fragment_shader_interlock : require\n#define GPU_GL 1\n", 0), 0u);
  const struct {
    const char *v, *f;
  } missing[] = {{"g00_full.vert", "g99_none.frag#2"}, {"nope.vert", "g00_raster.frag"}};
  for (const auto &m : missing) {
    Texts t = Assemble(m.v, m.f);
    EXPECT_EQ(t.rc, -1);
    // The message quotes both names as passed, "#2" included, whichever one is missing.
    EXPECT_EQ(t.msg, std::string("shader ") + m.v + ", " + m.f + " or g00_head.glsl missing");
  }
}

TEST(GpuAssembly, TheCompiledInTableEndsAndAssemblesEveryPass) {
  int n = 0;
  while (gpu_shader_src[n].name) n++;
  EXPECT_GE(n, 10);
  const char *frags[] = {"g00_raster.frag", "g00_raster.frag#2", "g06_post.frag", "g06_post.frag#2+P_FAST",
                         "g06_edgemap.frag#2"};
  for (const char *f : frags) {
    Texts t = Assemble("g00_full.vert", f);
    (void)t;
    char *vs = nullptr, *fs = nullptr;
    char msg[256];
    EXPECT_EQ(gpu_shader_assemble(gpu_shader_src, 1, "g00_full.vert", f, 0, &vs, &fs, msg, sizeof msg), 0) << f;
    // The null test comes first because a failed EXPECT_EQ doesn't stop the loop.
    EXPECT_TRUE(fs && std::string(fs).find("g4_sample") != std::string::npos) << f;
    free(vs);
    free(fs);
  }
}

} // namespace
