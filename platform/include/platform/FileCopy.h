#pragma once

#include "platform/AnsiString.h"

namespace fs932 {

// Copies the regular file `from` to `to`, replacing whatever stands at `to`, all or nothing: the
// bytes go into a new file beside `to`, which takes the permission bits of `from` (a program
// stays one) and replaces `to` by a rename only once every read, write, flush to disk and the
// close have succeeded. On any failure (no room, a file-size limit, an error at close, no source)
// the new file is deleted and `to` stays as it was; false then. A symbolic link at `to` is
// replaced itself, never written through.
bool CopyFileReplacing(const AnsiString& from, const AnsiString& to);

} // namespace fs932
