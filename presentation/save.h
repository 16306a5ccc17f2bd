// Shown pictures kept as PNG files in a folder the user names: minpath-01-graph.png,
// minpath-01-path.png, ... An existing file is never overwritten: the next free number is taken.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graph/pass_step.h"
#include "picture/graphics.h"

namespace presentation {

struct PictureFolder {
  std::string path;
  // How many numbers files already there have taken: later pictures are numbered past them, so a
  // pass's two pictures keep one number when the folder holds an earlier run's.
  int taken = 0;
};

// A kept picture's file name: minpath-NN-<name>.png, NN the number with two digits at least, the
// name that of the step before the picture (graph::PassStep: graph, path).
std::string PictureFileName(int number, graph::PassStep picture);

// The picture as a kept PNG file holds it: 640 x 480 in its own colours; empty when it cannot
// be encoded.
std::vector<uint8_t> PicturePng(const picture::Graphics& graphics);

// 0 when pictures can be written into the folder, else why not (an errno value): the first
// picture's file is made there and removed again.
int FolderError(const std::string& folder);

// Writes the picture as <folder>/minpath-NN-<name>.png, NN the pass's number (two digits at
// least) or the first free one after it, at 640 x 480 in the picture's own colours. 0, or the
// errno of the failed write (ENOMEM when there was no memory to encode it); a file left half
// written is removed.
int SavePicture(PictureFolder& folder, int pass, graph::PassStep picture,
                const picture::Graphics& graphics);

// Keeps a shown picture, the one after step `picture` (Graph or Path) of pass `pass`, as a file
// or wherever its keeper puts it: 0, or the errno of a failed write.
using KeepPicture =
    std::function<int(int pass, graph::PassStep picture, const picture::Graphics& graphics)>;

// Keeps the pictures as files in the folder (SavePicture); an empty folder path keeps nothing.
KeepPicture KeepInFolder(PictureFolder folder);

// Why a file cannot be written, in a few Russian words of at most 16 columns: the common causes
// by name, any other as a write error.
std::string WriteErrorText(int error);

}  // namespace presentation
