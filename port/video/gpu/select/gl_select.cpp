// Which OpenGL the process loads, decided before the window's context
// exists: the system's own when it is a usable hardware driver, else the
// bundled Mesa (zink, d3d12 or llvmpipe); and what the GL in use is.
#include <SDL.h>
#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "../platform/gl_platform.h"
#include "frontend/sim_frontend.h"
#include "host/host_services.h"
#include "base/options.h"

namespace {

// Tries the system's OpenGL first by opening a hidden window and reading the driver's strings,
// then falls back through the bundled Mesa's drivers until one gives a usable 4.2 core context.
// PreContext runs the choice once and leaves the chosen library loaded in SDL, so the real window
// must be created after it; PostContext then overwrites the record with what that window's context
// reports. The two public queries make the choice themselves if no window has done so. When the
// bundled drivers run out, the process ends with a message instead of returning an error.
struct Info {
  int32_t ok, hardware, major, minor;
  char renderer[160];
  char vendor[96];
  char version[128];
  char error[256];
};
// Four 4-byte integers plus 160 + 96 + 128 + 256 bytes of text: 16 + 640 = 656, with no padding.
static_assert(sizeof(Info) == 656, "the driver record");

Info sInfo;
// sSelected says a choice was attempted, sHave that sInfo holds a result. They differ when SDL
// video did not start: selected, but nothing known, and Fill then probes.
bool sSelected, sHave;
const char *sSource = "system";
char sVkName[256];
char sD3dName[128];
uint64_t sD3dLuid;
// An extra reference to Mesa, taken ahead of SDL's own for d3d12. UnloadMesa has to give it back
// or the library stays in the process.
void *sMesaPre;

// Indexed by the driver numbers in Select's order list, as is sDrvSource, so both tables must keep
// the same order. Entry 3 covers any other driver named in GALLIUM_DRIVER; its text goes into
// messages, not into the environment.
const char *const sDrvName[] = {"zink", "d3d12", "llvmpipe", "(its own)"};
const char *const sDrvSource[] = {"bundled Mesa (Zink, Vulkan)", "bundled Mesa (d3d12, Direct3D 12)",
                                  "bundled Mesa (llvmpipe)", "bundled Mesa"};

// Probe looks these up by name, and one missing entry point makes a driver unusable whatever
// version it reports.
const char *const kNeeded[26] = {
    "glActiveTexture", "glAttachShader", "glBindFramebuffer", "glBindVertexArray", "glBlitFramebuffer",
    "glBufferData", "glCheckFramebufferStatus", "glClearBufferfv", "glClearBufferuiv", "glCompileShader",
    "glCreateProgram", "glCreateShader", "glDrawBuffers", "glFramebufferTexture2D", "glFramebufferTextureLayer",
    "glGenBuffers", "glGenFramebuffers", "glGenVertexArrays", "glGetStringi", "glGetUniformBlockIndex",
    "glLinkProgram", "glTexImage3D", "glTexStorage2D", "glTexSubImage3D", "glUniformBlockBinding",
    "glBindBufferBase"};
const char *const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "software", "gdi generic", "basic render",
                                 "microsoft basic", "lavapipe"};

// Tries a match at each position of text; i reaches n only when the whole part fits before the
// terminator. An empty part matches even an empty text, through the last line. The casts matter
// because tolower is undefined for negative char values.
bool ContainsNoCase(const char *text, const char *part) {
  const size_t n = strlen(part);
  for (const char *p = text; *p; p++) {
    size_t i = 0;
    while (i < n && p[i] && tolower((unsigned char)p[i]) == tolower((unsigned char)part[i])) i++;
    if (i == n) return true;
  }
  return n == 0;
}

bool IsSoftware(const char *renderer) {
  for (const char *s : kSoftware)
    if (ContainsNoCase(renderer, s)) return true;
  return false;
}

void SetEnv(const char *name, const char *value) { gpuplat::SetEnv(name, value); }

// _Exit runs no atexit handlers or static destructors and need not flush stdio, hence the explicit
// flushes. A non-empty QZPORT_NOPAUSE suppresses the box, so an unattended run does not wait for a
// click.
[[noreturn]] void Fatal(const char *message) {
  printf("qzport: GL: %s\n", message);
  fflush(stdout);
  const char *np = QzOptionText("QZPORT_NOPAUSE");
  if (!(np && *np)) gpuplat::ErrorBox("Voskel Morvane (qzport)", message);
  fflush(stderr);
  _Exit(1);
}

typedef const unsigned char *(*GetStringFn)(unsigned);
enum : unsigned { kRenderer = 0x1F01, kVendor = 0x1F00, kVersion = 0x1F02 };

// Null or empty becomes "?", so a record filled by ReadStrings never has an empty renderer. An
// empty one therefore means that no context was reached, which the messages and SIM_GLRendererName
// rely on.
void Copy(char *out, size_t size, const unsigned char *s) {
  snprintf(out, size, "%s", s && *s ? reinterpret_cast<const char *>(s) : "?");
}

// Fills the record from the context that is current.
void ReadStrings(Info *r) {
  // Looked up on each call because the pointer belongs to the library loaded now, and Select may
  // replace that library between probes.
  GetStringFn gs = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  Copy(r->renderer, sizeof r->renderer, gs ? gs(kRenderer) : nullptr);
  Copy(r->version, sizeof r->version, gs ? gs(kVersion) : nullptr);
  Copy(r->vendor, sizeof r->vendor, gs ? gs(kVendor) : nullptr);
  // Takes the leading numbers: "4.6 (Core Profile)" gives 4 and 6. A string that starts with a
  // word gives 0.0, which Probe's version test refuses.
  if (sscanf(r->version, "%d.%d", &r->major, &r->minor) != 2) r->major = r->minor = 0;
  r->hardware = !IsSoftware(r->renderer);
}

// Tests whichever library SDL has loaded, using a throwaway window and context. The result is
// usable exactly when error is still empty at the end, so a new failure path must write a text
// there. The attributes set here are SDL-wide and stay in force after the probe.
void Probe(Info *r) {
  memset(r, 0, sizeof *r);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window *w = SDL_CreateWindow("qzport GL probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) {
    snprintf(r->error, sizeof r->error, "no window for a GL context: %s", SDL_GetError());
    return;
  }
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (!c) {
    snprintf(r->error, sizeof r->error, "no GL 4.2 core context: %s", SDL_GetError());
    SDL_DestroyWindow(w);
    return;
  }
  ReadStrings(r);
  // Version 4.1 gives 41 and is refused; 4.2 gives 42 and passes.
  if (r->major * 10 + r->minor < 42) {
    snprintf(r->error, sizeof r->error, "GL %s (4.2 core needed)", r->version);
  } else {
    for (const char *n : kNeeded)
      if (!SDL_GL_GetProcAddress(n)) {
        snprintf(r->error, sizeof r->error, "%s missing", n);
        break;
      }
  }
  r->ok = r->error[0] == 0;
  SDL_GL_DeleteContext(c);
  SDL_DestroyWindow(w);
}

// Builds the paths of the Mesa folder and library next to the program; true only if the library
// file can be opened. The buffers may be left unwritten on false, so callers must test the result
// before using them.
bool MesaPath(char *dll, size_t dll_size, char *folder, size_t folder_size) {
  char *base = SDL_GetBasePath();
  if (!base) return false;
  const size_t len = strlen(base);
  // The margins cover the appended names with their terminator: "mesa/libGL.so.1" needs 16 bytes,
  // "mesa" needs 5. SDL's base path already ends in a separator.
  bool ok = len + 24 < dll_size && len + 8 < folder_size;
  if (ok) {
    snprintf(folder, folder_size, "%smesa", base);
    snprintf(dll, dll_size, "%smesa/libGL.so.1", base);
    FILE *f = fopen(dll, "rb");
    ok = f != nullptr;
    if (f) fclose(f);
  }
  SDL_free(base);
  return ok;
}

// The Vulkan ABI pieces the device walk needs.
struct VkAppInfo {
  int sType;
  const void *next;
  const char *app;
  uint32_t appVersion;
  const char *engine;
  uint32_t engineVersion, apiVersion;
};
// Passed straight to the Vulkan loader, so field order and types here and in VkAppInfo must match
// the C ABI exactly.
struct VkInstInfo {
  int sType;
  const void *next;
  uint32_t flags;
  const VkAppInfo *app;
  uint32_t layers;
  const char *const *layerNames;
  uint32_t exts;
  const char *const *extNames;
};
typedef void *(*VkGetProc)(void *, const char *);
typedef int (*VkCreate)(const VkInstInfo *, const void *, void **);
typedef void (*VkDestroy)(void *, const void *);
typedef int (*VkEnum)(void *, uint32_t *, void **);
typedef void (*VkProps)(void *, void *);

// Asks Vulkan itself for a real GPU before Mesa is loaded, because zink on a software Vulkan
// device would be no gain over llvmpipe. Keeps the first integrated or discrete device's name in
// sVkName for the log.
bool FindVulkanGpu() {
  void *lib = gpuplat::Load("libvulkan.so.1");
  if (!lib) {
    printf("qzport: GL: no Vulkan (no vulkan-1.dll)\n");
    return false;
  }
  bool found = false;
  VkGetProc gip = reinterpret_cast<VkGetProc>(gpuplat::Symbol(lib, "vkGetInstanceProcAddr"));
  VkCreate create = gip ? reinterpret_cast<VkCreate>(gip(nullptr, "vkCreateInstance")) : nullptr;
  if (!create) {
    printf("qzport: GL: no Vulkan (vulkan-1.dll has no vkCreateInstance)\n");
    gpuplat::Unload(lib);
    return false;
  }
  // The leading 0 and 1 are the structure type tags Vulkan defines for these two records, and 1u
  // << 22 is API version 1.0. No layers or extensions are requested, since listing devices needs
  // none.
  const VkAppInfo app = {0, nullptr, "qzport", 1, "qzport", 1, 1u << 22};
  const VkInstInfo info = {1, nullptr, 0, &app, 0, nullptr, 0, nullptr};
  void *inst = nullptr;
  const int rc = create(&info, nullptr, &inst);
  if (rc != 0) {
    printf("qzport: GL: no Vulkan driver (vkCreateInstance: %d)\n", rc);
    gpuplat::Unload(lib);
    return false;
  }
  VkDestroy destroy = reinterpret_cast<VkDestroy>(gip(inst, "vkDestroyInstance"));
  VkEnum enumerate = reinterpret_cast<VkEnum>(gip(inst, "vkEnumeratePhysicalDevices"));
  VkProps props = reinterpret_cast<VkProps>(gip(inst, "vkGetPhysicalDeviceProperties"));
  if (!destroy || !enumerate || !props) {
    printf("qzport: GL: no Vulkan (the loader lacks a core function)\n");
  } else {
    void *dev[16];
    uint32_t n = 16;
    const int er = enumerate(inst, &n, dev);
    // 5 is VK_INCOMPLETE: there are more devices than the 16 slots, and those returned are still
    // valid to look at.
    if ((er != 0 && er != 5) || n == 0) {
      printf("qzport: GL: no Vulkan device (vkEnumeratePhysicalDevices: %d, %u)\n", er, n);
    } else {
      for (uint32_t i = 0; i < n && !found; i++) {
        // The buffer stands in for VkPhysicalDeviceProperties and is larger than that structure.
        // Four 32-bit fields come first, which puts the device type at byte 16 and the name at
        // byte 20.
        alignas(8) unsigned char p[4096] = {};
        props(dev[i], p);
        int32_t type;
        memcpy(&type, p + 16, 4);
        const char *name = reinterpret_cast<const char *>(p + 20);
        if (type == 1 || type == 2) {
          snprintf(sVkName, sizeof sVkName, "%.255s", name);
          printf("qzport: GL: Vulkan device: %s (%s GPU)\n", sVkName, type == 2 ? "discrete" : "integrated");
          found = true;
        } else {
          printf("qzport: GL: Vulkan device %s is not a GPU (type %d): skipped\n", name, type);
        }
      }
      if (!found) printf("qzport: GL: no Vulkan GPU\n");
    }
  }
  // The instance must go before the library, whose code destroy still runs.
  if (destroy) destroy(inst, nullptr);
  gpuplat::Unload(lib);
  return found;
}

// No Direct3D 12 here.
bool FindD3D12Adapter() {
  // Because this is false, candidate 1 is passed over even when dxil.dll exists, and
  // QZPORT_GL=d3d12 goes on to llvmpipe.
  printf("qzport: GL: no Direct3D 12 (%s)\n", "dxgi.dll");
  return false;
}
void PointMesaAtAdapter() {}
[[maybe_unused]] uint64_t *D3dAdapterLuid(void *, uint64_t *out) {
  if (out) *out = sD3dLuid;
  return out;
}

// Screens a candidate before anything is loaded, as a Mesa that loads and then fails must be
// unloaded again. Indexes 2 and 3 need nothing from the machine and pass with an empty desc.
bool DriverUsable(int index, const char *folder, bool asked, char *desc, size_t desc_size) {
  desc[0] = 0;
  if (index == 0) {
    const bool gpu = FindVulkanGpu();
    snprintf(desc, desc_size, "%s", gpu ? sVkName : "the Vulkan device Mesa picks");
    if (!gpu && asked)
      printf("qzport: GL: zink was asked for (QZPORT_GL or GALLIUM_DRIVER): tried although no Vulkan GPU was found\n");
    // An explicit request for zink overrides the missing GPU; the probe after loading still has
    // the last word.
    return gpu || asked;
  }
  if (index == 1) {
    char dxil[1200];
    snprintf(dxil, sizeof dxil, "%s/dxil.dll", folder);
    FILE *f = fopen(dxil, "rb");
    if (!f) {
      printf("qzport: GL: d3d12 skipped: no %s (optional, user-supplied)\n", dxil);
      return false;
    }
    fclose(f);
    if (!FindD3D12Adapter()) return false;
    snprintf(desc, desc_size, "%s", sD3dName);
    return true;
  }
  return true;
}

// The environment must be complete before this call, GALLIUM_DRIVER included, because Mesa reads
// it for itself. With early set, the library is opened ahead of SDL and the handle kept in
// sMesaPre.
int LoadMesa(const char *dll, const char *folder, bool early) {
  SetEnv("LIBGL_DRIVERS_PATH", folder);
  if (early) {
    sMesaPre = gpuplat::Load(dll);
    PointMesaAtAdapter();
  }
  if (SDL_GL_LoadLibrary(dll) != 0) {
    printf("qzport: GL: the bundled Mesa (%s) did not load: %s\n", dll, SDL_GetError());
    return -1;
  }
  return 0;
}

// Drops SDL's reference and the early one, then asks whether the library really left the process.
// False means another driver cannot be tried in this run.
bool UnloadMesa(const char *dll) {
  SDL_GL_UnloadLibrary();
  gpuplat::Unload(sMesaPre);
  sMesaPre = nullptr;
  return !gpuplat::Loaded(dll);
}

// Limits llvmpipe's worker threads unless the user has set a number: 16 processors give 4, 2 give
// 2.
void LowThreads() {
  const char *v = getenv("LP_NUM_THREADS");
  if (v && *v) return;
  char n[16];
  snprintf(n, sizeof n, "%d", std::clamp(gpuplat::CpuCount(), 1, 4));
  SetEnv("LP_NUM_THREADS", n);
  printf("qzport: GL: LP_NUM_THREADS=%s (llvmpipe only; Renderer=vcore)\n", n);
}

// Runs at most once, even when it fails early. On success it returns without unloading, and that
// reference keeps the chosen library in place for the real window.
void Select(bool softwareWanted) {
  if (sSelected) return;
  sSelected = true;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    printf("qzport: GL: SDL video: %s\n", SDL_GetError());
    return;
  }
  const char *gl = QzOptionText("QZPORT_GL");
  if (gl && *gl && strcmp(gl, "system") && strcmp(gl, "mesa") && strcmp(gl, "zink") && strcmp(gl, "d3d12")) {
    printf("qzport: GL: QZPORT_GL=%s is not system, mesa, zink or d3d12; ignored\n", gl);
    gl = nullptr;
  }
  if (gl && !*gl) gl = nullptr;
  const bool askSystem = gl && strcmp(gl, "system") == 0;
  char dll[1100], folder[1100], reason[1024];
  const bool mesa = MesaPath(dll, sizeof dll, folder, sizeof folder);
  // Naming a Mesa driver skips the system's GL completely; QZPORT_GL=system and no setting both
  // probe it first.
  if (gl && !askSystem) {
    snprintf(reason, sizeof reason, "QZPORT_GL=%s", gl);
  } else if (SDL_GL_LoadLibrary(nullptr) != 0) {
    snprintf(reason, sizeof reason, "no system GL library: %s", SDL_GetError());
    printf("qzport: GL: %s\n", reason);
  } else {
    Probe(&sInfo);
    // A software system driver is still accepted when it was asked for or when there is no bundled
    // Mesa to replace it.
    if (sInfo.ok && (sInfo.hardware || askSystem || !mesa)) {
      sHave = true;
      printf("qzport: GL: system: %s, %s (%s)%s%s\n", sInfo.renderer, sInfo.version, sInfo.vendor,
             sInfo.hardware ? "" : ", software", askSystem ? ", QZPORT_GL=system" : "");
      return;
    }
    if (sInfo.ok)
      snprintf(reason, sizeof reason, "the system's GL is software (%s, %s)", sInfo.renderer, sInfo.version);
    else
      snprintf(reason, sizeof reason, "the system's GL is not usable: %s (%s, %s)", sInfo.error, sInfo.renderer,
               sInfo.version);
    printf("qzport: GL: %s\n", reason);
    // SDL holds one GL library at a time, so the system's must be released before Mesa's path can
    // be loaded.
    SDL_GL_UnloadLibrary();
  }
  if (!mesa) {
    char m[2400];
    snprintf(m, sizeof m,
             "No usable OpenGL (%s), and the bundled Mesa (mesa/libGL.so.1 next to the exe) is missing. Install a "
             "graphics driver, or copy the mesa folder from a full qzport folder.",
             reason);
    Fatal(m);
  }
  printf("qzport: GL: loading the bundled Mesa (%s)%s\n", dll, askSystem ? ": QZPORT_GL=system is not possible here" : "");
  const char *gd = getenv("GALLIUM_DRIVER");
  // GALLIUM_DRIVER outranks QZPORT_GL. After a failed QZPORT_GL=system, want is null and the
  // default order applies.
  const char *want = gd && *gd ? gd : (gl && !askSystem ? gl : nullptr);
  int order[3], count = 0;
  // Each list starts at the wanted driver and goes down to llvmpipe, so zink or no wish gives 0,
  // 1, 2 and d3d12 gives 1, 2. An unfamiliar GALLIUM_DRIVER value is tried alone and left as the
  // user set it.
  if (!want || strcmp(want, "zink") == 0) order[count++] = 0, order[count++] = 1, order[count++] = 2;
  else if (strcmp(want, "d3d12") == 0) order[count++] = 1, order[count++] = 2;
  else if (strcmp(want, "mesa") == 0 || strcmp(want, "llvmpipe") == 0) order[count++] = 2;
  else order[count++] = 3;
  for (int i = 0; i < count; i++) {
    const int d = order[i];
    // Clears the previous candidate's strings; if the library does not load, Probe is not run and
    // the message below would otherwise name the wrong renderer.
    memset(&sInfo, 0, sizeof sInfo);
    char desc[256];
    // Only the first entry counts as asked for; later ones are fallbacks and must pass the check
    // by themselves.
    if (!DriverUsable(d, folder, want && i == 0, desc, sizeof desc)) continue;
    if (d == 0 || d == 1) {
      SetEnv("GALLIUM_DRIVER", sDrvName[d]);
      printf("qzport: GL: the bundled Mesa on %s through %s (GALLIUM_DRIVER=%s; GALLIUM_DRIVER=llvmpipe or "
             "QZPORT_GL=mesa for the software GL)\n",
             desc, d == 0 ? "Vulkan (Zink)" : "Direct3D 12", sDrvName[d]);
    } else if (d == 2) {
      SetEnv("GALLIUM_DRIVER", "llvmpipe");
      if (softwareWanted) LowThreads();
    }
    sSource = sDrvSource[d];
    bool taken = false;
    if (LoadMesa(dll, folder, d == 1) != 0) {
      snprintf(reason, sizeof reason, "the Mesa DLL did not load");
    } else {
      Probe(&sInfo);
      // Zink and d3d12 must turn out to be hardware, since a software renderer beneath them is
      // slower than going to llvmpipe directly. From index 2 on, software is expected.
      taken = sInfo.ok && (sInfo.hardware || d >= 2);
      if (!taken) snprintf(reason, sizeof reason, "%s", sInfo.ok ? "a software renderer under a GPU driver" : sInfo.error);
    }
    if (taken) {
      sHave = true;
      printf("qzport: GL: bundled Mesa: %s, %s (%s)\n", sInfo.renderer, sInfo.version, sInfo.vendor);
      return;
    }
    char m[2400];
    if (i == count - 1) {
      snprintf(m, sizeof m, "The bundled Mesa gives no usable OpenGL (%s): %s", sDrvName[d], reason);
      Fatal(m);
    }
    printf("qzport: GL: the bundled Mesa on %s gives no usable OpenGL (%s; %s): unloading it, trying the next "
           "driver\n",
           sDrvName[d], reason, sInfo.renderer[0] ? sInfo.renderer : "no renderer");
    if (!UnloadMesa(dll)) {
      snprintf(m, sizeof m,
               "The bundled Mesa on %s gave no usable OpenGL (%s) and cannot be unloaded to try another driver in "
               "this process. Start with QZPORT_GL=mesa (the software GL).",
               sDrvName[d], reason);
      Fatal(m);
    }
  }
  // Every candidate was skipped before loading anything.
  char m[2400];
  snprintf(m, sizeof m, "The bundled Mesa gives no usable OpenGL (%s): %s", want ? want : "zink", "no driver usable");
  Fatal(m);
}

void PreContext(bool softwareWanted) { Select(softwareWanted); }

// Needs the window's context to be current. If the strings cannot be read, the probe's record is
// left as it was.
void PostContext() {
  Info r;
  memset(&r, 0, sizeof r);
  GetStringFn gs = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  if (!gs || !gs(kRenderer)) return;
  ReadStrings(&r);
  sInfo.ok = 1;
  sInfo.hardware = r.hardware;
  sInfo.major = r.major;
  sInfo.minor = r.minor;
  memcpy(sInfo.renderer, r.renderer, sizeof r.renderer);
  memcpy(sInfo.vendor, r.vendor, sizeof r.vendor);
  memcpy(sInfo.version, r.version, sizeof r.version);
  sInfo.error[0] = 0;
  sHave = true;
  printf("qzport: GL: %s: %s, %s (%s): %s\n", sSource, sInfo.renderer, sInfo.version, sInfo.vendor,
         sInfo.hardware ? "hardware" : "software");
}

// Serves queries made before any window exists. It may start SDL video, load a driver or end the
// process through Fatal. sHave is set even after a failed probe, so later queries do not open
// another window.
void Fill() {
  if (sHave) return;
  if (!sSelected) Select(true);
  if (!sHave) {
    Probe(&sInfo);
    sHave = true;
  }
}

// The window takes the hooks through the installed host services, which
// main's installer fills before any static object is built.
struct GlSelectInit {
  GlSelectInit() { PORT_HostEntry(&HostServices::SetGLHooks, "SetGLHooks")(PreContext, PostContext); }
} sGlSelectInit;

} // namespace

bool SIM_GLIsHardware(void) {
  Fill();
  return sInfo.ok && sInfo.hardware;
}

const char *SIM_GLRendererName(void) {
  Fill();
  return sInfo.renderer[0] ? sInfo.renderer : "none";
}
