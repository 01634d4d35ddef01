/*
 * Passes the command line to port_overlays::Main, whose result becomes the exit status.
 */
#include "port_overlays/port_overlays.h"

int main(int argc, char **argv) { return port_overlays::Main(argc, argv); }
