#include "presentation/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "presentation/png.h"

namespace presentation {
namespace {

std::string FileName(int number, std::string_view name) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return "minpath-" + std::string(digits) + "-" + std::string(name) + ".png";
}

// All of `bytes` to `fd`, through partial writes and interruptions; 0 or the errno.
int WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    at += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

int FolderError(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int SavePicture(PictureFolder& folder, int pass, std::string_view name,
                const picture::Graphics& graphics) {
  std::string path;
  int fd = -1;
  // O_EXCL: a file that appears between the look and the write is not overwritten either.
  for (;; ++folder.taken) {
    path = folder.path + "/" + FileName(pass + folder.taken, name);
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) break;
    if (errno != EEXIST) return errno;
  }
  // zlib's default level: a few milliseconds for the picture; level 9 takes ten times as long
  // for a file a seventh smaller.
  int error = WriteAll(fd, EncodePng(ViewOf(graphics), Z_DEFAULT_COMPRESSION));
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) unlink(path.c_str());
  return error;
}

std::string WriteErrorText(int error) {
  switch (error) {
    case ENOSPC: return "нет места";
    case EDQUOT: return "превышена квота";
    case EACCES:
    case EPERM: return "нет доступа";
    case EROFS: return "только чтение";
    case ENOENT: return "нет такой папки";
    case ENOTDIR: return "это не папка";
    default: return std::strerror(error);
  }
}

}  // namespace presentation
