/*
 * Reads the command line, runs the generator on the two folders and prints how many files it
 * wrote. The exit status is 0 on success, 1 after an exception and 2 for wrong usage.
 */
#include "tools/assetgen/Generator.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

// assetgen [--debug-names] [--contact-sheets <folder>] <catalogue folder> <asset folder>
int main(int argc, char** argv) {
  assetgen::GeneratorOptions options;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--debug-names") {
      options.debugNames = true;
    } else if (arg == "--contact-sheets" && i + 1 < argc) {
      options.contactSheets = argv[++i];
    } else {
      // Anything unmatched counts as a folder, so a misspelt option beside two folders makes three
      // and brings up the usage text.
      folders.push_back(arg);
    }
  }
  if (folders.size() != 2) {
    std::fprintf(stderr, "usage: assetgen [--debug-names] [--contact-sheets <folder>] <catalogue folder> <asset "
                         "folder>\n");
    return 2;
  }
  try {
    assetgen::Generator generator(folders[0], folders[1], options);
    generator.run();
    std::printf("assetgen: %d files written\n", generator.written());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
