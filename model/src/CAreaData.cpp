/*
 * Loads the area names from the DA01 working copy, drops the heading line, and gives them by
 * index. A missing table raises EFOpenError with a message naming the code.
 */
#include "model/CAreaData.h"

#include "model/SharedConstants.h"
#include "model/TableFiles.h"
#include "platform/Exceptions.h"

AnsiString CAreaData::LoadFromFile() {
    const AnsiString path = FindTableFile(CODE_DA01);
    if (path.IsEmpty()) {
        throw EFOpenError("地区データ (" + CODE_DA01.ToUtf8() + ") が見つかりません。");
    }
    TStringList lines;
    lines.LoadFromFile(path);
    lines.Delete(0); // the heading; a table without any line raises EListError here
    names_ = std::move(lines);
    return AnsiString();
}

AnsiString CAreaData::GetAreaName(int index) const {
    return names_[index];
}

int CAreaData::GetCount() const {
    return names_.Count();
}
