#pragma once

#include "texts/Text.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The 17 languages of the game: which text table and font family each id activates, which device codes pick
// one, and the title screen's picker rows.

// One row of the title screen's language grid, in grid order.
struct LanguageRow {
  const char* id;
  // The language's name in itself.
  const char* selfName;
  // The font the self-name is drawn in.
  const char* useFontFamily;
};

inline constexpr LanguageRow langsArr[] = {
    {"eng", "English", "A_Machine"},    // 0
    {"ukr", "Українська", "A_Machine"}, // 1
    {"rus", "Русский", "A_Machine"},    // 2
    {"fre", "Français", "ArimoBold"},   // 3
    {"spa", "Español", "ArimoBold"},    // 4
    {"ita", "Italiano", "UKIJKuYB"},    // 5
    {"por", "Português", "ArimoBold"},  // 6
    {"dut", "Nederlands", "A_Machine"}, // 7
    {"gre", "Ελληνικά", "ArimoBold"},   // 8
    {"pol", "Polski", "ArimoBold"},     // 9
    {"rom", "Română", "ArimoBold"},     // 10
    {"cha", "中文", "_sans"},           // 11
    {"hin", "हिंदी", "_sans"},           // 12
    {"ind", "Indonesia", "A_Machine"},  // 13
    {"tha", "ไทย", "GarudaBold"},       // 14
    {"vie", "Việt", "ArimoBold"},       // 15
    {"tag", "Tagalog", "UKIJKuYB"},     // 16
};

// A new table of the language `id`, or null for an id outside the 17.
std::unique_ptr<Text> makeTextTable(std::string_view id);
// The font family of localised texts in the language `id`; none for an id outside the 17.
std::optional<std::string> fontFamilyOf(std::string_view id);
// The language a device code selects ("zh-TW" -> "cha"); none for a code the game does not map.
std::optional<std::string> languageOfDevice(std::string_view deviceCode);
