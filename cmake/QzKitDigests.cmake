# Writes OUT: a source that makes the kit program know its kits' own images
# as the supported dumps (their padded SHA-1s, written by the kits beside
# each image as <code>.sha1), so that its launcher imports them.
#   cmake -DOUT=<file> -DSHA1S=<a.sha1;b.sha1;...> -P QzKitDigests.cmake
set(calls "")
foreach(f IN LISTS SHA1S)
  get_filename_component(code "${f}" NAME_WE)
  file(STRINGS "${f}" digest LIMIT_COUNT 1)
  if(NOT digest MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "${f}: no SHA-1 in it")
  endif()
  string(APPEND calls "    LC_SetTestDigest(\"${code}\", \"${digest}\");\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from the kits' digests: the kit program takes its kits' images,
// known before the start decides on the launcher.
#include \"base/init_order.h\"
#include \"launcher/launcher_core.h\"

namespace {
struct KitDigests {
  KitDigests() {
${calls}  }
} sKitDigests __attribute__((init_priority(QZ_INIT_KIT_DIGESTS)));
}  // namespace
")
file(RENAME "${OUT}.tmp" "${OUT}")
