/*
 * Sorts the errno of a failed write, create or close into a DecipherResult: full disk or quota,
 * file-size limit, denied access, or anything else.
 */
#include "model/DecipherResult.h"

#include <cerrno>

DecipherResult WriteFailureOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return DecipherResult::NoRoom;
    case EFBIG:
        return DecipherResult::SizeLimit;
    case EROFS:
    case EACCES:
    case EPERM:
        return DecipherResult::NotWritable;
    default:
        return DecipherResult::WriteFailed;
    }
}
