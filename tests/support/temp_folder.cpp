/*
 * Creates temporary folders and tmpfs mounts whose lifetime follows the objects that own them. A
 * failed mount is recorded instead of thrown, so a test has to ask Mounted() first. On destruction
 * the mount goes before the folder beneath it, because the folder is a member and outlives the
 * destructor's body.
 */
#include "support/temp_folder.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "minpath-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> TempFolder::Names() const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.insert(entry.path().filename().string());
  return names;
}

TmpfsFolder::TmpfsFolder(const std::string& options) {
  mounted_ = mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  if (!mounted_)
    why_ = "cannot mount a tmpfs (" + std::string(std::strerror(errno)) + "); it needs root";
}

TmpfsFolder::~TmpfsFolder() {
  // MNT_DETACH takes the mount out of the tree at once, even if a file in it is still open.
  if (mounted_) umount2(folder_.Path().c_str(), MNT_DETACH);
}

FullFolder::FullFolder() : TmpfsFolder("size=4k") {
  if (!Mounted()) return;
  std::ofstream filler(Path() + "/filler", std::ios::binary);
  const std::string page(4096, 'x');
  // The bytes reach the file at the latest when filler is destroyed at the end of this
  // constructor.
  filler << page;
}

}  // namespace support
