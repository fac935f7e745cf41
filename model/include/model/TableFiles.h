#pragma once

#include "platform/AnsiString.h"

#include <map>
#include <string>

// Where the data tables are found by their codes. A table's file is named after its code, but
// the data folder may hold other files whose names contain a code too (a backup kept beside the
// table, a copy made by hand): the start-up takes the table that is named with its code, and the
// loaders read only the working copies that this start deciphered.

// The enciphered table with `code` ("ER01" ... "EB01") in `folder` (ending with "/"): the folder
// followed by the first entry of its listing (after the entry that starts it) whose name begins
// with the code and that is no folder; when none does, the first entry whose name contains the
// code anywhere (LFileOperate::FindFile). The empty text when nothing matches.
AnsiString FindEncipheredTable(const AnsiString& code, const AnsiString& folder);

// The file that a table loader reads for the working-copy code `code` ("DR01" ... "DB01"): while
// a DecipheredTables lives, the working copy given to it for the code, or the empty text (not
// found) when none was; otherwise the first entry of the data folder whose name contains the
// code (LFileOperate::FindFile with DAT_FOLDER), as for tables laid out by hand.
AnsiString FindTableFile(const AnsiString& code);

// The working copies that one start-up deciphered, by their codes. While it lives the loaders
// find a table only in its own working copy, whatever else the data folder holds. The last one made
// is the one asked; used on the main thread.
class DecipheredTables {
public:
    DecipheredTables();
    ~DecipheredTables();
    DecipheredTables(const DecipheredTables&) = delete;
    DecipheredTables& operator=(const DecipheredTables&) = delete;

    // The working copy at `path` holds the table of `code`. A copy whose file name does not
    // contain the code (made from a table whose name does not begin with its enciphered code) is
    // not taken: the table is then not found, as a lookup by the code would not find it.
    void Add(const AnsiString& code, const AnsiString& path);
    // The working copy added for `code`; the empty text when none was.
    AnsiString Find(const AnsiString& code) const;

private:
    std::map<std::string, AnsiString> copies_;
    DecipheredTables* previous_;
};
