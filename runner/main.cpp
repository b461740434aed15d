// The program entry of tolvex.
#include "Runner.h"

int main(int argc, char** argv) { return RunnerMain(argc, argv); }
