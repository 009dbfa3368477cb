// Workload W and W0 in our engine, in the form the peers print, so the figures line up with
// theirs in one table:   wheel_bench [W|W0]   (both when none is given)

#include <cstdio>
#include <cstring>

#include "bench/WheelWorkload.h"

int main(int argc, char** argv) {
  const bool onlyW = argc > 1 && std::strcmp(argv[1], "W") == 0;
  const bool onlyW0 = argc > 1 && std::strcmp(argv[1], "W0") == 0;
  if (argc > 1 && !onlyW && !onlyW0) {
    std::fprintf(stderr, "usage: wheel_bench [W|W0]\n");
    return 2;
  }
  if (!onlyW0) std::printf("%s\n", wheelbench::describe("W", wheelbench::run(true)).c_str());
  if (!onlyW) std::printf("%s\n", wheelbench::describe("W0", wheelbench::run(false)).c_str());
  return 0;
}
