// The main of every benchmark binary that needs no set-up of its own.
#include "ratio.h"

int main(int argc, char** argv) { return dunmere::RunBenchmarks(argc, argv); }
