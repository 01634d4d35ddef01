// The POSIX and SDL forms of the driver choice's system calls.
#include "gl_platform.h"

#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>

namespace gpuplat {

void *Load(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void Unload(void *library) {
  if (library) dlclose(library);
}
bool Loaded(const char *path) {
  void *h = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}
void *Symbol(void *library, const char *name) { return library ? dlsym(library, name) : nullptr; }
const char *LoadError() {
  const char *e = dlerror();
  return e ? e : "unknown error";
}
// The loaded libraries read the same environment as the program here.
void SetEnv(const char *name, const char *value) { setenv(name, value, 1); }
void ErrorBox(const char *title, const char *message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message, nullptr);
}
int CpuCount() { return SDL_GetCPUCount(); }

} // namespace gpuplat
