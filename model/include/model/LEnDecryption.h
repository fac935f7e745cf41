#pragma once

#include "model/DecipherResult.h"

#include "platform/AnsiString.h"
#include "platform/TStringList.h"

// Deciphers the enciphered data tables into plain working copies and deletes those copies again.
class LEnDecryption {
public:
    // Deciphers the file at `path` (a data folder path as LFileOperate::FindFile gives it) into
    // its working copy: the same path with its 7th byte replaced by "D". The copy's path is
    // added to the program's list of working copies, whatever happens to the copy, so that the
    // final deletion removes a part of one too. The copy is created new, never through a
    // symbolic link at its name, and readable by its owner only: an old copy at its name is
    // removed first. It counts only when every byte of the enciphered file was read, deciphered
    // and written, and the copy closed without error; anything less is the failure that the
    // result names. A file that cannot be opened shows its read-failure message first. No copy
    // is named when no file exists at the path (nothing is shown).
    DecipherResult Decipher(const AnsiString& path);
    // Decipher's result as a truth value: true for a whole copy only.
    bool DecryptFile(const AnsiString& path) { return Decipher(path) == DecipherResult::Whole; }

    // Deletes every file named in the list of working copies, first to last; failures are
    // passed over. The list keeps its entries.
    void DeleteDecryptedFiles();
};

// The path of the working copy of the enciphered file at `path`: the path with its 7th byte
// replaced by "D" (with "./dat/" before the name, the name's first byte). The path itself when
// it is shorter.
AnsiString WorkingCopyPath(const AnsiString& path);

// Every working copy named since the program started, in call order, duplicates included.
TStringList& DecryptedFileList();
