#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>

namespace kv {

// Renames a damaged file to "<name>.<label>-<UTC timestamp>" in its own folder, so that a fresh
// file can take its place without anything being deleted. Companion files ("<name><suffix>",
// such as a database's "-wal") that exist move along to "<new name><suffix>" and stay paired.
// Returns the new path of the file, or an empty path with `error` set when it could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string_view label,
                                std::initializer_list<std::string_view> companionSuffixes,
                                std::error_code& error);

}  // namespace kv
