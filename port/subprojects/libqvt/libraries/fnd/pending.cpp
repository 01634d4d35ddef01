// Least forms of services that the middleware heaps call before their own
// subsystems exist.

// The graphics interface keeps host-layout copies of 2D resources; until it
// exists there are none to drop.
extern "C" void WIN_G2dFreeUnpacked(const void *start, const void *end) {}
