// tavix-assetc [--shell-constants] <dir> <output .cc> <qualified function name>
// Builds the asset store source; the output is written only when the whole directory built.
// --shell-constants writes the constants the shell's scripts share with C++ into them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "assetc/asset_bundle.h"
#include "assetc/table_writer.h"

int main(int argc, char** argv) {
  const bool with_constants = argc == 5 && std::string_view(argv[1]) == "--shell-constants";
  if (argc != 4 && !with_constants) {
    std::cerr << "usage: tavix-assetc [--shell-constants] <dir> <output .cc> <function>\n";
    return 2;
  }
  char** args = argv + (with_constants ? 2 : 1);
  const std::filesystem::path output = args[1];

  const tavix::build::ScriptConstants constants = tavix::build::shell_script_constants();
  auto bundle = tavix::build::AssetBundle::from_directory(args[0],
                                                          with_constants ? &constants : nullptr);
  if (!bundle) {
    std::cerr << "tavix-assetc: " << bundle.error().message() << "\n";
    return 1;
  }

  const std::filesystem::path partial = output.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    tavix::build::write_store_source(*bundle.value(), args[2], out);
    if (!out.flush()) {
      std::cerr << "tavix-assetc: " << partial.string() << ": cannot be written\n";
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, output, error);
  if (error) {
    std::cerr << "tavix-assetc: " << output.string() << ": " << error.message() << "\n";
    return 1;
  }
  return 0;
}
