#pragma once
// Bytes that the code under test wrote: a file's, read whole, and what a
// writer puts on a stream, caught in a temporary file.
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

namespace dorvane::test {

// Empty when the file cannot be read.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string WrittenBy(const std::function<void(std::FILE*)>& write) {
    std::FILE* stream = std::tmpfile();
    if (!stream) throw std::runtime_error("no temporary file to write to");
    write(stream);
    std::rewind(stream);
    std::string written;
    for (int c; (c = std::fgetc(stream)) != EOF;) written += static_cast<char>(c);
    std::fclose(stream);
    return written;
}

}  // namespace dorvane::test
