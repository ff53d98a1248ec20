// Owners of minizip's unzip handles.
#pragma once

#include <unzip.h>

#include "base/ScopedGeneric.h"

// An archive opened with unzOpen2_64.
struct UnzFileTraits {
  static unzFile InvalidValue() { return nullptr; }
  static bool IsValid(unzFile file) { return file != nullptr; }
  static void Free(unzFile file) { unzClose(file); }
};
using ScopedUnzFile = nbase::ScopedGeneric<unzFile, UnzFileTraits>;

// The "current file" minizip opens inside an archive (unzOpenCurrentFile);
// closing it checks the data against its CRC. The value is the archive, whose
// own owner must outlive this one.
struct UnzCurrentFileTraits {
  static unzFile InvalidValue() { return nullptr; }
  static bool IsValid(unzFile file) { return file != nullptr; }
  static void Free(unzFile file) { unzCloseCurrentFile(file); }
};
using ScopedUnzCurrentFile = nbase::ScopedGeneric<unzFile, UnzCurrentFileTraits>;
