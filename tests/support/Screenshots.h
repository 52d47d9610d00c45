#pragma once

#include <filesystem>
#include <string>

// <build>/screenshots/<name>.png, where the build keeps screenshots for a look by eye; the folder is made.
std::filesystem::path screenshotPath(const std::string& name);
