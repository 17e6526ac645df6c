/*
 * Compares paths, modification times and sizes with those of the last successful build, and builds
 * the whole directory again when they differ.
 */
#include "devserver/live_store.h"

namespace tavix::dev {

std::string LiveStore::fingerprint() const {
  std::string print;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(root_, error), end; !error && it != end;
       it.increment(error)) {
    const auto time = it->last_write_time(error).time_since_epoch().count();
    const auto size = it->is_regular_file(error) ? it->file_size(error) : 0;
    print += it->path().string() + "|" + std::to_string(time) + "|" + std::to_string(size) + "\n";
  }
  return print;
}

Result<const AssetStore*> LiveStore::current() {
  // Taken before building, so a file edited during the build makes the next call build again.
  const std::string now = fingerprint();
  if (!bundle_ || now != built_fingerprint_) {
    auto built = build::AssetBundle::from_directory(root_);
    if (!built) return built.error();
    // Replacing the bundle invalidates store pointers returned by earlier calls.
    bundle_ = std::move(built.value());
    built_fingerprint_ = now;
  }
  return &bundle_->store();
}

}  // namespace tavix::dev
