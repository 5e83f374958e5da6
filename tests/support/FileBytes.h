#pragma once
// A file's bytes, read whole, for the tests that look at what was written.
#include <fstream>
#include <iterator>
#include <string>

namespace dorvane::test {

// Empty when the file cannot be read.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace dorvane::test
