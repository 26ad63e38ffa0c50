#pragma once

// A fresh folder per whole-file test, removed with its contents afterwards,
// and the few file helpers the tests share. Portable C++ only: names are
// UTF-8 strings, as the program passes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "common/byte_buffer.h"
#include "services/whole_file.h"

namespace sorvane {

// Failures by name in test output.
inline void PrintTo(WriteFailure failure, std::ostream* os) {
  static const char* const kNames[] = {"kNone",    "kBadName",  "kFolderMissing", "kNoPermission",
                                       "kLocked",  "kNoSpace",  "kNotAFile",      "kOutOfMemory",
                                       "kIoError"};
  const auto i = static_cast<std::size_t>(failure);
  *os << (i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "WriteFailure(?)");
}

class WholeFileFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<unsigned> serial{0};
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
      auto candidate = base / ("sorvane-whole-file-" + std::to_string(random()) + "-" +
                               std::to_string(serial.fetch_add(1)));
      std::error_code ec;
      if (std::filesystem::create_directory(candidate, ec)) dir_ = std::move(candidate);
    }
    ASSERT_FALSE(dir_.empty()) << "no scratch folder under " << base.u8string();
  }

  void TearDown() override {
    if (dir_.empty()) return;
    // Read-only files cannot be removed everywhere; give write access back
    // first. Entries the permissions cannot be set on are left to remove_all.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code ignored;
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(dir_, ec);
    EXPECT_FALSE(ec) << "could not remove " << dir_.u8string() << ": " << ec.message();
  }

  // The UTF-8 name of an entry in the folder.
  std::string path(const std::string& name) const { return dir_.u8string() + "/" + name; }

  static std::filesystem::path native(const std::string& utf8) {
    return std::filesystem::u8path(utf8);
  }

  static void put(const std::string& utf8_path, const std::string& bytes) {
    std::ofstream out(native(utf8_path), std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out.is_open()) << utf8_path;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out.good()) << utf8_path;
  }

  static std::string contents(const std::string& utf8_path) {
    std::ifstream in(native(utf8_path), std::ios::binary);
    if (!in.is_open()) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The names in a folder of the scratch folder (itself by default), sorted.
  std::vector<std::string> entries(const std::string& sub = std::string()) const {
    std::vector<std::string> names;
    const auto where = sub.empty() ? dir_ : native(path(sub));
    for (const auto& e : std::filesystem::directory_iterator(where))
      names.push_back(e.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static ByteBuffer bytes(const std::string& s) { return ByteBuffer(s.begin(), s.end()); }

  std::filesystem::path dir_;
};

}  // namespace sorvane
