// Shown pictures kept as PNG files in a folder the user names: minpath-01-graph.png,
// minpath-01-path.png, ... An existing file is never overwritten: the next free number is taken.
#pragma once
#include <string>
#include <string_view>

#include "picture/graphics.h"

namespace presentation {

struct PictureFolder {
  std::string path;
  // How many numbers files already there have taken: later pictures are numbered past them, so a
  // pass's two pictures keep one number when the folder holds an earlier run's.
  int taken = 0;
};

// 0 when pictures can be written into the folder, else why not (an errno value).
int FolderError(const std::string& folder);

// Writes the picture as <folder>/minpath-NN-<name>.png, NN the pass's number (two digits at
// least) or the first free one after it, at 640 x 480 in the picture's own colours. 0, or the
// errno of the failed write; a file left half written is removed.
int SavePicture(PictureFolder& folder, int pass, std::string_view name,
                const picture::Graphics& graphics);

// Why a file cannot be written, in a few Russian words (at most 16 columns) where the cause is
// a common one, else the system's own words.
std::string WriteErrorText(int error);

}  // namespace presentation
