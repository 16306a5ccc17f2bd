#include "presentation/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "presentation/png.h"

namespace presentation {
namespace {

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

// Opens the first free file of the picture after step `picture` of pass `pass` for writing, its
// path in `path`: the descriptor, or -1 with errno set. O_EXCL: a file that appears between the
// look and the write is not overwritten either.
int OpenFreeFile(PictureFolder& folder, int pass, graph::PassStep picture, std::string& path) {
  for (;; ++folder.taken) {
    path = folder.path + "/" + PictureFileName(pass + folder.taken, picture);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
}

}  // namespace

std::string PictureFileName(int number, graph::PassStep picture) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return "minpath-" + std::string(digits) + "-" + std::string(graph::NameOf(picture)) + ".png";
}

// zlib's default level: a few milliseconds for the picture; level 9 takes ten times as long for a
// file a seventh smaller.
std::vector<uint8_t> PicturePng(const picture::Graphics& graphics) {
  return EncodePng(ViewOf(graphics), Z_DEFAULT_COMPRESSION);
}

int FolderError(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  // The first picture's file made and removed again: file modes do not tell whether root can
  // write there (not in /proc), nor whether the whole file name is too long.
  PictureFolder probe{folder};
  std::string path;
  const int fd = OpenFreeFile(probe, 1, graph::PassStep::Graph, path);
  // A folder that takes no files (/proc) says the new file's name does not exist.
  if (fd < 0) return errno == ENOENT ? EACCES : errno;
  close(fd);
  unlink(path.c_str());
  return 0;
}

int SavePicture(PictureFolder& folder, int pass, graph::PassStep picture,
                const picture::Graphics& graphics) {
  std::vector<uint8_t> png;
  try {
    png = PicturePng(graphics);
  } catch (const std::bad_alloc&) {
  }
  if (png.empty()) return ENOMEM;  // no memory to encode it in
  std::string path;
  const int fd = OpenFreeFile(folder, pass, picture, path);
  if (fd < 0) return errno;
  int error = WriteAll(fd, png);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) unlink(path.c_str());
  return error;
}

KeepPicture KeepInFolder(PictureFolder folder) {
  if (folder.path.empty()) return {};
  return [folder = std::move(folder)](int pass, graph::PassStep picture,
                                      const picture::Graphics& graphics) mutable {
    return SavePicture(folder, pass, picture, graphics);
  };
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
    case ENAMETOOLONG: return "длинное имя";
    case ENOMEM: return "нет памяти";
    default: return "ошибка записи";
  }
}

}  // namespace presentation
