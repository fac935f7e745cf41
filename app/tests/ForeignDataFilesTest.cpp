// Files that an administrator keeps in the data folder beside the tables (a backup, a copy made
// by hand, an old version put aside) whose names contain a table's code: the start-up loads every
// table from the working copy it deciphered for it, wherever the folder listing puts the other
// files, and leaves them as they are.
#include "MainFormFixture.h"

#include "model/CipherKey.h"

#include "platform/FileSystem.h"
#include "platform/FolderListingOrder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

namespace stdfs = std::filesystem;

using Grid = std::vector<std::vector<std::string>>;

// What the user sees of a start: the area list and the result grid of a calculation in each
// mode.
struct Seen {
    std::vector<std::string> areas;
    int area = -1;
    Grid package;
    Grid labourRate;
    friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "areas:";
    for (const std::string& area : seen.areas) {
        *out << " " << area;
    }
    *out << " (selected " << seen.area << ")";
    for (const Grid* grid : {&seen.package, &seen.labourRate}) {
        *out << "\n grid:";
        for (const auto& row : *grid) {
            *out << "\n ";
            for (const std::string& cell : row) {
                *out << " " << cell << " |";
            }
        }
    }
}

struct ForeignFile {
    std::string name; // in the program folder, "dat/..." (a folder when it ends with "/")
    std::string utf8; // the content, as plain text
    bool enciphered = false;
};

struct ForeignCase {
    const char* label;
    std::vector<ForeignFile> files;
};

void PrintTo(const ForeignCase& foreign, std::ostream* out) {
    *out << foreign.label;
}

// The fixture's fee table with every fee changed: the grid shows whether it was loaded.
const char* const kOtherFees = "No,,,,品目,ｷｰ,,名称,,,料金,単位,,,,,,,,,,出典\n"
                               "1,,,,鉄筋ｺﾝｸﾘｰﾄ塊,K01,,処分場A,,,9000,t,,,,,,,,,,旧\n"
                               "2,,,,鉄筋ｺﾝｸﾘｰﾄ塊,K02,,処分場B,,,7000,t,,,,,,,,,,旧\n";

std::vector<ForeignFile> ACopyOfEveryTable() {
    std::vector<ForeignFile> files;
    for (const char* code :
         {"DR01", "DS22", "DS24", "DT02", "DT19", "DC01", "DA01", "DSP2", "DB01"}) {
        files.push_back({std::string("dat/控え_") + code + ".csv", "控え\n1\n"});
    }
    return files;
}

const ForeignCase kCases[] = {
    {"ABackupHoldingAnotherTable", {{"dat/bak_DA01_地区.csv", "労務単価\n20000\n"}}},
    {"ACopyNamedWithABlankHoldingOneLine", {{"dat/コピー DA01_地区.csv", "メモ\n"}}},
    {"OldFeesWithTheCodeAmidJapanese", {{"dat/旧料金 DT19 (2025年).csv", kOtherFees}}},
    {"ACopyOfEveryTable", ACopyOfEveryTable()},
    {"AnEncipheredBackupNamedAfterTheTable",
     {{"dat/bak_EC01_sites.csv", "No,ｷｰ,X,Y\n1,K01,0,0\n", true},
      {"dat/bak_ET19_fees.csv", kOtherFees, true}}},
    {"FoldersNamedAfterTables", {{"dat/EA01 旧/", ""}, {"dat/DB01 旧/", ""}}},
};

enum class Listed { First, Last };

void PrintTo(Listed where, std::ostream* out) {
    *out << (where == Listed::First ? "listed first" : "listed last");
}

class ForeignDataFilesTest : public MainFormTest,
                             public testing::WithParamInterface<std::tuple<ForeignCase, Listed>> {
protected:
    ~ForeignDataFilesTest() override { fs932::SetFolderListingOrder({}); }

    // Lists the named entries of the data folder before, or after, all its other entries.
    void ListInDataFolder(const std::vector<ForeignFile>& files, Listed where) {
        std::set<std::string> names;
        for (const ForeignFile& file : files) {
            const std::string name = stdfs::path(file.name).parent_path() == "dat"
                                         ? stdfs::path(file.name).filename().string()
                                         : stdfs::path(file.name).parent_path().filename().string();
            names.insert(fs932::FromOsName(name).str());
        }
        fs932::SetFolderListingOrder(
            [names, where](const std::string& folder, std::vector<AnsiString>& entries) {
                if (!folder.ends_with("dat/")) {
                    return;
                }
                std::stable_partition(entries.begin(), entries.end(), [&](const AnsiString& name) {
                    return (names.count(name.str()) != 0) == (where == Listed::First);
                });
            });
    }

    void Put(const ForeignFile& file) {
        if (file.name.ends_with("/")) {
            Folder().Dir().MakeFolder(file.name);
            return;
        }
        std::string bytes = AnsiString::FromUtf8(file.utf8).str();
        if (file.enciphered) {
            RunningKey().Apply(bytes.data(), bytes.size());
        }
        Folder().Dir().Write(file.name, bytes);
    }

    // Every entry of the data folder with its content.
    std::map<std::string, std::string> DataFolder() {
        std::map<std::string, std::string> entries;
        for (const auto& entry : stdfs::directory_iterator(Folder().Path("dat"))) {
            entries[entry.path().filename().string()] =
                entry.is_directory() ? "<folder>" : ReadWholeFile(entry.path().string());
        }
        return entries;
    }

    Grid WholeGrid() {
        Grid grid;
        for (int row = 0; row < Form().StringGrid->RowCount(); ++row) {
            std::vector<std::string> cells;
            for (int col = 0; col < Form().StringGrid->ColCount(); ++col) {
                cells.push_back(Cell(col, row));
            }
            grid.push_back(cells);
        }
        return grid;
    }

    // Starts in the folder as it is and calculates in both modes.
    Seen StartAndCalculate() {
        Form().FormCreate(&Form());
        Seen seen;
        for (int i = 0; i < Form().ComboBoxArea->Count(); ++i) {
            seen.areas.push_back(Utf8(Form().ComboBoxArea->Item(i)));
        }
        seen.area = Form().ComboBoxArea->ItemIndex();
        if (Form().QuitRequested()) {
            return seen;
        }
        Calculate();
        seen.package = WholeGrid();
        Form().RadioButtonBugakari->click();
        Calculate();
        seen.labourRate = WholeGrid();
        return seen;
    }
};

TEST_P(ForeignDataFilesTest, EveryTableIsLoadedFromItsOwnWorkingCopy) {
    const auto& [foreign, where] = GetParam();
    Create();
    const Seen clean = StartAndCalculate();
    ASSERT_TRUE(messages.Calls().empty());
    ASSERT_FALSE(clean.areas.empty());
    ASSERT_GT(clean.package.size(), 2u);

    messages.Clear();
    Create();
    for (const ForeignFile& file : foreign.files) {
        Put(file);
    }
    ListInDataFolder(foreign.files, where);
    const std::map<std::string, std::string> before = DataFolder();

    const Seen seen = StartAndCalculate();
    EXPECT_TRUE(messages.Calls().empty())
        << Utf8(messages.Calls().at(0).text) << " / " << Utf8(messages.Calls().at(0).caption);
    EXPECT_FALSE(Form().QuitRequested());
    EXPECT_EQ(seen, clean) << "the tables, and so the grid, are those of a clean start";
    EXPECT_EQ(DataFolder(), before) << "the other files stay as they were; no copy is left";
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignDataFilesTest,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(Listed::First, Listed::Last)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) == Listed::First ? "_ListedFirst"
                                                                              : "_ListedLast");
                         });

// A table whose name does not begin with its code is still deciphered (found by the code
// anywhere in its name), but its working copy does not carry the working code: the table is
// reported as not found, and the copy is deleted with the others.
TEST_F(MainFormTest, ATableNamedWithItsCodeAfterOtherTextIsReportedAsNotFound) {
    Create();
    std::filesystem::rename(Folder().Path("dat/ER01_labour.csv"),
                            Folder().Path("dat/XER01_labour.csv"));
    Form().FormCreate(&Form());
    EXPECT_EQ(
        messages.Calls(),
        (std::vector<Call>{{Sj("以下の、処分場判定に必要な\r\nデータの読み込みに失敗しました。"
                               "\r\n\r\n\r\n\r\n\r\nツールを終了します。"),
                            Sj("ファイル読み込みエラー"), 0x40030}}));
    EXPECT_TRUE(Form().QuitRequested());
    EXPECT_FALSE(Folder().Dir().Exists("dat/DER01_labour.csv"));
    EXPECT_TRUE(Folder().Dir().Exists("dat/XER01_labour.csv"));
}

} // namespace
