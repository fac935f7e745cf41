/*
 * Builds a temporary program folder by copying each regular file from the fixture folder or the
 * sample kit. Fixture files are converted from UTF-8 with AnsiString::FromUtf8, and those whose
 * name starts with a ciphered code are enciphered with RunningKey. Names in Options are skipped or
 * written empty. The folder always gets dat/ and becomes the current folder until the object goes.
 * WorkingCopies lists dat/ files whose names carry a working code.
 */
#include "ProgramFolder.h"

#include "model/CipherKey.h"

#include "platform/AnsiString.h"

#include <filesystem>

namespace stdfs = std::filesystem;

namespace {

const char* const kCipheredCodes[] = {"ER01", "ES22", "ES24", "ET02", "ET19",
                                      "EC01", "EA01", "ESP2", "EB01"};
const char* const kWorkingCodes[] = {"DR01", "DS22", "DS24", "DT02", "DT19",
                                     "DC01", "DA01", "DSP2", "DB01"};

bool IsCipheredTable(const std::string& name) {
    for (const char* code : kCipheredCodes) {
        // A prefix test on the file name alone, so "EA01_areas.csv" matches "EA01".
        if (name.rfind(code, 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

ProgramFolder::ProgramFolder() : ProgramFolder(Options{}) {}

ProgramFolder::ProgramFolder(const Options& options) {
    const stdfs::path source =
        options.sampleKit ? stdfs::path(APP_SAMPLE_KIT) : stdfs::path(APP_TEST_DATA) / "program";
    for (const auto& entry : stdfs::recursive_directory_iterator(source)) {
        // generic_string uses '/' separators, so names compare with entries such as
        // "dat/EA01_areas.csv" in omit and empty.
        const std::string name = stdfs::relative(entry.path(), source).generic_string();
        // From the sample kit only dat/ files and lumbrixon/version.ini are copied.
        const bool kitFile = name.rfind("dat/", 0) == 0 || name == "lumbrixon/version.ini";
        // A name in both omit and empty is left out.
        if (!entry.is_regular_file() || options.omit.count(name) != 0 ||
            (options.sampleKit && !kitFile)) {
            continue;
        }
        std::string bytes;
        // An empty file is written as zero bytes, neither converted nor enciphered.
        if (options.empty.count(name) == 0) {
            bytes = ReadWholeFile(entry.path().string());
            // The kit is as the program reads it; the fixture files are UTF-8 and plain.
            if (!options.sampleKit) {
                bytes = AnsiString::FromUtf8(bytes).str();
                if (IsCipheredTable(entry.path().filename().string())) {
                    // Enciphering comes after the conversion, so the key runs over the converted
                    // bytes.
                    RunningKey().Apply(bytes.data(), bytes.size());
                }
            }
        }
        dir_.Write(name, bytes);
    }
    // dat/ exists even when no dat/ file was copied; otherwise WorkingCopies' directory_iterator
    // would throw.
    dir_.MakeFolder("dat");
    // The folder becomes current only after every file is written.
    scope_ = std::make_unique<CurrentDirScope>(dir_.Path());
}

ProgramFolder::~ProgramFolder() = default;

void ProgramFolder::WriteText(const std::string& name, const std::string& utf8) const {
    dir_.Write(name, AnsiString::FromUtf8(utf8).str());
}

std::string ProgramFolder::ReadText(const std::string& name) const {
    return AnsiString(dir_.Read(name)).ToUtf8();
}

std::vector<std::string> ProgramFolder::WorkingCopies() const {
    std::vector<std::string> copies;
    for (const auto& entry : stdfs::directory_iterator(dir_ / "dat")) {
        const std::string name = entry.path().filename().string();
        for (const char* code : kWorkingCodes) {
            // The code may appear anywhere in the name, not only at its start.
            if (name.find(code) != std::string::npos) {
                copies.push_back(name);
            }
        }
    }
    return copies;
}
