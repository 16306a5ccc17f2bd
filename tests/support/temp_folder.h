// Folders for tests that write files: a fresh one removed afterwards, and a tiny tmpfs mounted
// on one (as root only) to make writes fail as on a full or read-only disk.
#pragma once
#include <set>
#include <string>

namespace support {

class TempFolder {
 public:
  TempFolder();   // a new empty folder under the system's temporary folder
  ~TempFolder();  // removed with everything in it
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::set<std::string> Names() const;  // the names of the files in it

 private:
  std::string path_;
};

// A tmpfs mounted on a fresh folder with the given mount options, unmounted at the end.
// Mounting needs root (CAP_SYS_ADMIN); where it fails, Mounted() is false and Why() says why.
class TmpfsFolder {
 public:
  explicit TmpfsFolder(const std::string& options);
  ~TmpfsFolder();
  TmpfsFolder(const TmpfsFolder&) = delete;
  TmpfsFolder& operator=(const TmpfsFolder&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::string& Path() const { return folder_.Path(); }
  std::set<std::string> Names() const { return folder_.Names(); }

 private:
  TempFolder folder_;
  bool mounted_ = false;
  std::string why_;
};

// A tmpfs of one page, filled to the last byte: a file can still be made in it, but no data
// written (ENOSPC).
class FullFolder : public TmpfsFolder {
 public:
  FullFolder();
};

}  // namespace support
