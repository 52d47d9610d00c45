#include "tools/assetgen/Generator.h"

#include <cstdio>
#include <exception>

// assetgen <catalogue folder> <asset folder>
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: assetgen <catalogue folder> <asset folder>\n");
    return 2;
  }
  try {
    assetgen::Generator generator(argv[1], argv[2]);
    generator.run();
    std::printf("assetgen: %d files written\n", generator.written());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
