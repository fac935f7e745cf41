#pragma once

// How deciphering a data table into its working copy ended (LEnDecryption::Decipher).
enum class DecipherResult {
    // The copy was made new, holds every deciphered byte and was closed without error.
    Whole,
    // No copy was made or named: no file at the path (or a folder), or a file that already
    // carries the copy's name.
    NoCopy,
    // The copy did not fit on the disk or in the user's quota (ENOSPC, EDQUOT).
    NoRoom,
    // The copy would pass the process's file-size limit (EFBIG).
    SizeLimit,
    // The data folder or the copy may not be written (EROFS, EACCES, EPERM), or an old copy at
    // its name cannot be removed.
    NotWritable,
    // The enciphered file could not be opened or read to its end.
    Unreadable,
    // Any other error creating, writing or closing the copy.
    WriteFailed,
};

// The result that an error `error` (an errno) of creating, writing or closing a copy gives.
DecipherResult WriteFailureOf(int error);
