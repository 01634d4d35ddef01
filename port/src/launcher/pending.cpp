// Least form of the cover download, until the covers are built.
#include "launcher/launcher_util.h"

int LC_FetchCover(const LC_Game *, char *message, size_t size) {
  if (!LC_CoverDownloads()) {
    lc::Say(message, size, "Download Artwork is off");
    return -1;
  }
  lc::Say(message, size, "This build doesn't download covers yet.");
  return -1;
}
