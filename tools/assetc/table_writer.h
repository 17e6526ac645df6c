// Writes a bundle as C++ source: sorted constant tables and the function that returns the store.
#pragma once

#include <ostream>
#include <string_view>

#include "assetc/asset_bundle.h"

namespace tavix::build {

// `function` is a qualified name such as "tavix::builtin_assets".
void write_store_source(const AssetBundle& bundle, std::string_view function, std::ostream& out);

}  // namespace tavix::build
