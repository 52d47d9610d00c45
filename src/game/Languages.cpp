/*
 * Maps language ids to a text table and font family, and device codes to ids, by searching two
 * constant tables. makeTextTable and fontFamilyOf share one lookup, so an id known to one is known
 * to the other. Game::loadLang uses both to swap the active language, then has the overlay take it
 * up.
 */
#include "game/Languages.h"

#include "engine/core/Trace.h"
#include "game/Game.h"
#include "texts/Text_cha.h"
#include "texts/Text_dut.h"
#include "texts/Text_eng.h"
#include "texts/Text_fre.h"
#include "texts/Text_gre.h"
#include "texts/Text_hin.h"
#include "texts/Text_ind.h"
#include "texts/Text_ita.h"
#include "texts/Text_pol.h"
#include "texts/Text_por.h"
#include "texts/Text_rom.h"
#include "texts/Text_rus.h"
#include "texts/Text_spa.h"
#include "texts/Text_tag.h"
#include "texts/Text_tha.h"
#include "texts/Text_ukr.h"
#include "texts/Text_vie.h"
#include "ui/Ui.h"

namespace {

struct Activation {
  const char* id;
  std::unique_ptr<Text> (*make)();
  const char* fontFamily;
};

// Gives every table class a plain function of the same signature, so a row can hold its pointer
// and no table is built before it is asked for.
template <typename T> std::unique_ptr<Text> make() {
  return std::make_unique<T>();
}

// The picker rows in langsArr repeat these ids and families, so a change here has to be made there
// too.
const Activation kActivations[] = {
    {"rus", make<Text_rus>, "A_Machine"}, {"ukr", make<Text_ukr>, "A_Machine"}, {"eng", make<Text_eng>, "A_Machine"},
    {"ita", make<Text_ita>, "UKIJKuYB"},  {"rom", make<Text_rom>, "ArimoBold"}, {"spa", make<Text_spa>, "ArimoBold"},
    {"tag", make<Text_tag>, "UKIJKuYB"},  {"hin", make<Text_hin>, "_sans"},     {"tha", make<Text_tha>, "GarudaBold"},
    {"vie", make<Text_vie>, "ArimoBold"}, {"ind", make<Text_ind>, "A_Machine"}, {"fre", make<Text_fre>, "ArimoBold"},
    {"por", make<Text_por>, "ArimoBold"}, {"pol", make<Text_pol>, "ArimoBold"}, {"gre", make<Text_gre>, "ArimoBold"},
    {"cha", make<Text_cha>, "_sans"},     {"dut", make<Text_dut>, "A_Machine"},
};

struct DeviceCode {
  const char* code;
  const char* id;
};

constexpr DeviceCode kDeviceCodes[] = {
    {"ru", "rus"}, {"it", "ita"}, {"es", "spa"},    {"en", "eng"},    {"fr", "fre"},
    {"nl", "dut"}, {"pl", "pol"}, {"zh-CN", "cha"}, {"zh-TW", "cha"}, {"pt", "por"},
};

const Activation* activationOf(std::string_view id) {
  for (const auto& a : kActivations)
    if (id == a.id)
      return &a;
  return nullptr;
}

} // namespace

std::unique_ptr<Text> makeTextTable(std::string_view id) {
  const Activation* a = activationOf(id);
  return a ? a->make() : nullptr;
}

std::optional<std::string> fontFamilyOf(std::string_view id) {
  const Activation* a = activationOf(id);
  return a ? std::optional<std::string>(a->fontFamily) : std::nullopt;
}

std::optional<std::string> languageOfDevice(std::string_view deviceCode) {
  // Codes are compared whole and case-sensitively: "en" gives "eng", while "en-US" matches no row
  // and gives none.
  for (const auto& d : kDeviceCodes)
    if (deviceCode == d.code)
      return d.id;
  return std::nullopt;
}

void Game::loadLang() {
  const std::string id = gameVars.language;
  // An unknown id leaves the previous table and font family in place, so the two stay a matching
  // pair.
  if (auto table = makeTextTable(id)) {
    _txt = std::move(table);
    // Has a value here, since the table just made came from the same row.
    currentFontFamily = *fontFamilyOf(id);
  }
  // Comes after the swap so that the captions are set from the new language; before the overlay
  // exists there are none to set.
  if (_ui)
    _ui->setupLang();
  engine::trace("= lang created " + id);
}
