// A counting stand-in for GL: enough of it for the table, the data
// textures and the renderer's error paths, with no context.
#pragma once
#include <GL/glcorearb.h>

#include <string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace fakegl {

// Answers GL entry points from one shared record, so that tests can script replies and count calls
// without a driver. Tests fill in extensions, errors and absent names, hand Loader to the code
// under test, and afterwards read the counters and the lists of sub-image rows, heights and
// widths. Loader notes each name asked for, returns null for the absent ones, a counting function
// for those it knows and a plain no-op for the rest. Object names and counters run on until Reset,
// so one test's numbers show up in the next without it.
struct State {
  const char *version = "4.2 (Core Profile) fake";
  std::vector<std::string> extensions;
  std::vector<GLenum> errors; // scripted glGetError answers, front first
  std::set<std::string> absent;
  GLuint nextName = 1;
  int gens = 0, deletes = 0;
  int subCalls = 0;
  long subBytes = 0;
  std::vector<int> subRows; // first row of each sub-image call
  std::vector<int> subHeights;
  std::vector<int> subWidths;
  int imageRows = -1; // rows of the last TexImage2D
  int imageCalls = 0;
  int uniformLookups = 0;
  std::set<std::string> looked; // names asked of the loader
};

// A static inside an inline function is one object for the whole program, so each source file that
// includes this header sees the same counters.
inline State &S() {
  static State s;
  return s;
}

inline void Reset() { S() = State(); }

// Serves all the glGen calls; gens counts names and not calls, so one call for three textures adds
// 3.
inline void APIENTRY GenN(GLsizei n, GLuint *out) {
  for (GLsizei i = 0; i < n; i++) out[i] = S().nextName++;
  S().gens += n;
}
inline void APIENTRY DelN(GLsizei n, const GLuint *names) {
  // Zero names are left out of the count, as GL ignores them on deletion.
  for (GLsizei i = 0; i < n; i++)
    if (names[i]) S().deletes++;
}
inline void APIENTRY Del1(GLuint name) {
  if (name) S().deletes++;
}
inline void APIENTRY BindTexture(GLenum, GLuint) {}
inline void APIENTRY TexParameteri(GLenum, GLenum, GLint) {}
inline void APIENTRY PixelStorei(GLenum, GLint) {}
inline void APIENTRY TexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei h, GLint, GLenum, GLenum, const void *) {
  S().imageRows = h;
  S().imageCalls++;
}
inline void APIENTRY TexSubImage2D(GLenum, GLint, GLint, GLint y, GLsizei w, GLsizei h, GLenum fmt, GLenum,
                                   const void *) {
  S().subCalls++;
  // Four 32-bit components make 16 bytes, anything else counts as 4: a 4 x 2 rectangle in
  // GL_RGBA_INTEGER adds 128.
  const int bytes = fmt == GL_RGBA_INTEGER ? 16 : 4;
  S().subBytes += (long)w * h * bytes;
  S().subRows.push_back(y);
  S().subHeights.push_back(h);
  S().subWidths.push_back(w);
}
inline const GLubyte *APIENTRY GetString(GLenum) { return reinterpret_cast<const GLubyte *>(S().version); }
inline void APIENTRY GetIntegerv(GLenum e, GLint *v) {
  *v = e == GL_NUM_EXTENSIONS ? (GLint)S().extensions.size() : 0;
}
inline const GLubyte *APIENTRY GetStringi(GLenum, GLuint i) {
  return i < S().extensions.size() ? reinterpret_cast<const GLubyte *>(S().extensions[i].c_str()) : nullptr;
}
// Hands out the scripted errors one per call and then GL_NO_ERROR, so a loop that drains errors
// ends.
inline GLenum APIENTRY GetError() {
  if (S().errors.empty()) return GL_NO_ERROR;
  const GLenum e = S().errors.front();
  S().errors.erase(S().errors.begin());
  return e;
}
// Each lookup gives a new location from 0 up, and the same number tells how many lookups were
// made.
inline GLint APIENTRY GetUniformLocation(GLuint, const GLchar *) { return S().uniformLookups++; }
inline void APIENTRY BindBuffer(GLenum, GLuint) {}
inline void APIENTRY BufferData(GLenum, GLsizeiptr, const void *, GLenum) {}
inline void APIENTRY BindBufferBase(GLenum, GLuint, GLuint) {}
// Shaders are made, and none compiles (with an empty log).
inline GLuint APIENTRY CreateShader(GLenum) { return S().nextName++; }
inline void APIENTRY ShaderSource(GLuint, GLsizei, const GLchar *const *, const GLint *) {}
inline void APIENTRY CompileShader(GLuint) {}
// Zero for whatever is asked: the compile status reads as failed and the log length as empty.
inline void APIENTRY GetShaderiv(GLuint, GLenum, GLint *v) { *v = 0; }
inline void APIENTRY GetShaderInfoLog(GLuint, GLsizei size, GLsizei *length, GLchar *log) {
  if (size > 0) log[0] = 0;
  if (length) *length = 0;
}
inline void APIENTRY Other() {}

inline void *Loader(const char *name) {
  // Noted before the absent check, so names that are refused are in the list too.
  S().looked.insert(name);
  // The entry "*" makes the loader refuse everything.
  if (S().absent.count(name) || S().absent.count("*")) return nullptr;
  static const std::map<std::string, void *> known = {
      {"glGenTextures", (void *)GenN},         {"glGenBuffers", (void *)GenN},
      {"glGenFramebuffers", (void *)GenN},     {"glGenVertexArrays", (void *)GenN},
      {"glGenQueries", (void *)GenN},          {"glDeleteTextures", (void *)DelN},
      {"glDeleteBuffers", (void *)DelN},       {"glDeleteFramebuffers", (void *)DelN},
      {"glDeleteVertexArrays", (void *)DelN},  {"glDeleteQueries", (void *)DelN},
      {"glDeleteProgram", (void *)Del1},       {"glDeleteShader", (void *)Del1},
      {"glBindTexture", (void *)BindTexture},  {"glTexParameteri", (void *)TexParameteri},
      {"glPixelStorei", (void *)PixelStorei},  {"glTexImage2D", (void *)TexImage2D},
      {"glTexSubImage2D", (void *)TexSubImage2D}, {"glGetString", (void *)GetString},
      {"glGetIntegerv", (void *)GetIntegerv},  {"glGetStringi", (void *)GetStringi},
      {"glGetError", (void *)GetError},        {"glBindBuffer", (void *)BindBuffer},
      {"glBufferData", (void *)BufferData},    {"glBindBufferBase", (void *)BindBufferBase},
      {"glGetUniformLocation", (void *)GetUniformLocation}, {"glCreateShader", (void *)CreateShader},
      {"glShaderSource", (void *)ShaderSource}, {"glCompileShader", (void *)CompileShader},
      {"glGetShaderiv", (void *)GetShaderiv},  {"glGetShaderInfoLog", (void *)GetShaderInfoLog},
  };
  auto it = known.find(name);
  return it != known.end() ? it->second : (void *)Other; // never called by the paths under test
}

} // namespace fakegl
