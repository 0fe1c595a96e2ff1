// A fresh folder for one test, removed afterwards; optionally the working
// folder while the test runs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
 public:
  // mkdtemp replaces the XXXXXX in the buffer of pattern and creates that folder. When enter is
  // true, the old working folder is saved so the destructor can go back to it.
  explicit TempFolder(bool enter = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "engine_test_XXXXXX").string();
    m_path = mkdtemp(pattern.data());
    if (enter) {
      m_previous = std::filesystem::current_path();
      std::filesystem::current_path(m_path);
    }
  }
  // The working folder is restored before the folder is removed. The error_code overloads keep the
  // destructor from throwing.
  ~TempFolder() {
    std::error_code ec;
    if (!m_previous.empty()) std::filesystem::current_path(m_previous, ec);
    std::filesystem::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // An empty name gives the folder itself.
  std::string Path(const std::string& name = {}) const {
    return name.empty() ? m_path : m_path + "/" + name;
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = Path(name);
    // Parent folders are created first, so a name such as "a/b.txt" works. Binary mode writes the
    // text byte for byte.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A file that can't be opened reads as an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string m_path;
  // Empty unless the constructor entered the folder; the destructor checks this before changing
  // back.
  std::filesystem::path m_previous;
};
