#pragma once

#include <cstddef>
#include <string>

namespace fs932 {

// A file that the program reads block by block. Every call gives 0 or the errno with which it
// failed. Paths are as on disk (ToOsPath). Each call goes through the tests' seam
// (FileCallFaults.h).
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int Open(const std::string& osPath);
    // Reads the next bytes, at most `size`, into `buffer`; `got` is 0 at the end of the file.
    int Read(char* buffer, std::size_t size, std::size_t& got);

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace fs932
