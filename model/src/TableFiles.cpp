#include "model/TableFiles.h"

#include "model/LFileOperate.h"
#include "model/SharedConstants.h"

#include "platform/FileSystem.h"

namespace {

DecipheredTables* current = nullptr;

// The file name of a path: what follows its last "/". A "/" is never part of a two-byte
// character.
std::string NameOf(const AnsiString& path) {
    const std::string& bytes = path.str();
    const std::size_t slash = bytes.rfind('/');
    return slash == std::string::npos ? bytes : bytes.substr(slash + 1);
}

} // namespace

AnsiString FindEncipheredTable(const AnsiString& code, const AnsiString& folder) {
    if (const auto entries = fs932::ListFolder(folder)) {
        // The entry that starts the listing is passed over unexamined. A name's first byte is
        // never the second byte of a two-byte character, so a name that begins with the code
        // bytes begins with the code.
        for (std::size_t i = 1; i < entries->size(); ++i) {
            const AnsiString& name = (*entries)[i];
            if (!code.IsEmpty() && name.str().starts_with(code.str()) &&
                !fs932::DirectoryExists(folder + name)) {
                return folder + name;
            }
        }
    }
    return LFileOperate().FindFile(code, folder);
}

AnsiString FindTableFile(const AnsiString& code) {
    if (current == nullptr) {
        return LFileOperate().FindFile(code, DAT_FOLDER);
    }
    return current->Find(code);
}

DecipheredTables::DecipheredTables() : previous_(current) {
    current = this;
}

DecipheredTables::~DecipheredTables() {
    current = previous_;
}

void DecipheredTables::Add(const AnsiString& code, const AnsiString& path) {
    if (NameOf(path).find(code.str()) != std::string::npos) {
        copies_[code.str()] = path;
    }
}

AnsiString DecipheredTables::Find(const AnsiString& code) const {
    const auto found = copies_.find(code.str());
    return found == copies_.end() ? AnsiString() : found->second;
}
