#include "app/ShippedLevels.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

namespace freefall {

namespace {
// Far more than the game will ever ship: bounds the probing of a folder gone strange.
constexpr int MOST_LEVELS = 999;
}  // namespace

ShippedLevels::ShippedLevels(std::string contentRoot)
    : m_folder((std::filesystem::path(std::move(contentRoot)) / "levels").string()) {}

int ShippedLevels::Count() const {
    int count = 0;
    std::error_code error;
    while (count < MOST_LEVELS && std::filesystem::is_regular_file(File(count + 1), error)) ++count;
    return count;
}

std::string ShippedLevels::File(int level) const {
    return (std::filesystem::path(m_folder) / fmt::format("Level{:02}.json", level)).string();
}

}  // namespace freefall
