#pragma once

#include "platform/AnsiString.h"

#include <functional>
#include <string>
#include <vector>

// A seam for tests in the file layer: fs932::ListFolder gives the entries after "." and ".." in
// the order the file system gives them, which a test cannot choose; an installed order rearranges
// them first, so that a test can put an entry before or after another as a file system may. The
// programs never set it.
namespace fs932 {

// Rearranges the entries (without "." and "..") of the folder `osFolder` (as on disk).
using FolderListingOrder =
    std::function<void(const std::string& osFolder, std::vector<AnsiString>& names)>;

// Installs the seam; an empty function removes it. For tests only.
void SetFolderListingOrder(FolderListingOrder order);

} // namespace fs932
