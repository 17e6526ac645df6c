// tavix-assetc <front-end dir> <output .cc> <qualified function name>
// Builds the asset store source; the output is written only when the whole directory built.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "assetc/asset_bundle.h"
#include "assetc/table_writer.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tavix-assetc <front-end dir> <output .cc> <function>\n";
    return 2;
  }
  const std::filesystem::path output = argv[2];

  auto bundle = tavix::build::AssetBundle::from_directory(argv[1]);
  if (!bundle) {
    std::cerr << "tavix-assetc: " << bundle.error().message() << "\n";
    return 1;
  }

  const std::filesystem::path partial = output.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    tavix::build::write_store_source(*bundle.value(), argv[3], out);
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
