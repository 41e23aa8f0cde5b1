#pragma once

#include <filesystem>
#include <fstream>

namespace test_support {

// Puts a directory holding a file where the save file goes, so no way of writing the save
// succeeds; unblock_save removes it again.
inline void block_save(const std::filesystem::path& data_dir) {
    const auto save = data_dir / "Velmaro.dat";
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    std::ofstream(save / "in_the_way") << "x";
}

inline void unblock_save(const std::filesystem::path& data_dir) {
    std::filesystem::remove_all(data_dir / "Velmaro.dat");
}

} // namespace test_support
