#include "model/TableFiles.h"

#include "platform/FileSystem.h"
#include "platform/FolderListingOrder.h"
#include "platform/testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A folder whose listing gives the entries in the order they were made, whatever the file
// system would give.
class ListedFolder {
public:
    ListedFolder() {
        fs932::SetFolderListingOrder([this](const std::string&, std::vector<AnsiString>& names) {
            std::sort(names.begin(), names.end(), [this](const AnsiString& a, const AnsiString& b) {
                return Rank(a) < Rank(b);
            });
        });
    }
    ~ListedFolder() { fs932::SetFolderListingOrder({}); }
    ListedFolder(const ListedFolder&) = delete;
    ListedFolder& operator=(const ListedFolder&) = delete;

    void Add(const std::string& name) {
        if (name.ends_with("/")) {
            dir_.MakeFolder(name);
        } else {
            dir_.Write(name, "");
        }
        made_.push_back(name.ends_with("/") ? name.substr(0, name.size() - 1) : name);
    }
    AnsiString Path() const { return AnsiString(dir_.Path() + "/"); }

private:
    std::size_t Rank(const AnsiString& name) const {
        return static_cast<std::size_t>(std::find(made_.begin(), made_.end(), name.str()) -
                                        made_.begin());
    }

    TempDir dir_;
    std::vector<std::string> made_;
};

struct LookupCase {
    const char* label;
    std::vector<std::string> entries; // in listing order; a folder ends with "/"
    const char* found;                // the name found for "EA01", "" for none
};

class FindEncipheredTableTest : public testing::TestWithParam<LookupCase> {};

TEST_P(FindEncipheredTableTest, TakesTheEntryNamedWithTheCode) {
    ListedFolder folder;
    for (const std::string& entry : GetParam().entries) {
        folder.Add(entry);
    }
    const std::string found = GetParam().found;
    EXPECT_EQ(FindEncipheredTable("EA01", folder.Path()),
              found.empty() ? AnsiString() : folder.Path() + found.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindEncipheredTableTest,
    testing::Values(
        LookupCase{"TheTableAlone", {"EA01_areas.csv"}, "EA01_areas.csv"},
        LookupCase{
            "ABackupListedFirst", {"bak_EA01_areas.csv", "EA01_areas.csv"}, "EA01_areas.csv"},
        LookupCase{"ABackupListedLast", {"EA01_areas.csv", "bak_EA01_areas.csv"}, "EA01_areas.csv"},
        LookupCase{"AFolderNamedWithTheCode", {"EA01 old/", "EA01_areas.csv"}, "EA01_areas.csv"},
        // Without a name that begins with the code, the first that holds it, as a lookup by
        // the code finds it: a folder too.
        LookupCase{"OnlyNamesHoldingTheCode", {"other.txt", "XEA01.csv", "YEA01.csv"}, "XEA01.csv"},
        LookupCase{"OnlyAFolder", {"EA01 old/"}, "EA01 old"},
        LookupCase{"NoMatch", {"EA1.csv", "ea01.csv"}, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DecipheredTablesTest, TheLoadersFindOnlyTheCopiesThisStartMade) {
    TempDir dir;
    dir.Write("dat/bak_DA01.csv", "");
    const CurrentDirScope inProgram(dir.Path());
    EXPECT_EQ(FindTableFile("DA01"), AnsiString("./dat/bak_DA01.csv")) << "no start-up: by code";
    {
        DecipheredTables tables;
        tables.Add("DA01", "./dat/DA01_areas.csv");
        // A copy made from a table named without its code at the start does not carry the code.
        tables.Add("DR01", "./dat/DER01_labour.csv");
        EXPECT_EQ(FindTableFile("DA01"), AnsiString("./dat/DA01_areas.csv"));
        EXPECT_EQ(FindTableFile("DR01"), AnsiString());
        EXPECT_EQ(FindTableFile("DB01"), AnsiString()) << "no copy: not found";
    }
    EXPECT_EQ(FindTableFile("DA01"), AnsiString("./dat/bak_DA01.csv"));
}

} // namespace
