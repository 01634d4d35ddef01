/*
 * Passes the command line to qzgen::Main, whose result becomes the exit status.
 */
#include "qzgen/qzgen.h"

int main(int argc, char **argv) { return qzgen::Main(argc, argv); }
