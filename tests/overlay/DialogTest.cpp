/*
 * Drives the overlay's yes/no dialog and checks which buttons it offers, how its room-name field
 * takes typing and what a tap on YES sets off. A second suite counts the caption on the shop's
 * back button as the language changes. Both suite names are aliases of one fixture, so each test
 * boots the title screen anew and none relies on another. Dialogs are shown by direct calls on the
 * overlay, and their buttons are then worked by taps on name paths.
 */
#include "OverlayTesting.h"
#include "engine/platform/HeadlessPlatform.h"
#include "zembra/display/Movie.h"

#include <regex>

namespace {

using Dialog = OverlayTest;

// The dialog is not closed between cases, and hidden parts are checked as strictly as shown ones,
// so a leftover fails too: the "ok" of "connection_error" has to be gone when "rate1" follows.
TEST_F(Dialog, EveryActionIdOffersItsButtons) {
  struct Case {
    const char* action;
    std::vector<const char*> shown;
  };
  const Case cases[] = {
      {"showShopMoneyPack1", {"ok"}}, {"showShopGemsPack1", {"ok"}},
      {"showShopBattery", {"yes"}},   {"error", {"ok"}},
      {"connection_error", {"ok"}},   {"rate1", {"yes", "no"}},
      {"rate2", {"yes", "no"}},       {"challengeFriend", {"search", "cancel", "input_txt", "arr1", "arr2"}},
      {"bonusDay", {"ok"}},           {"", {"yes", "no"}},
  };
  const char* parts[] = {"yes", "no", "ok", "search", "cancel", "input_txt", "arr1", "arr2"};
  for (const Case& c : cases) {
    ui().showYesNo(true, "Question?", c.action, true);
    for (const char* name : parts) {
      // The string_view makes std::find compare characters; two plain const char* would be
      // compared by address.
      const bool expected = std::find(c.shown.begin(), c.shown.end(), std::string_view(name)) != c.shown.end();
      EXPECT_EQ(visible(*ui()._yes_no_mc, name), expected) << c.action << " " << name;
    }
  }
}

TEST_F(Dialog, TheFriendsRoomStartsAsRoomAndTwoDigitsAndTakesSixCharacters) {
  ui().showYesNo(true, "Type the name of private room to join or create:", "challengeFriend", true);
  // The two digits are not fixed, so a pattern checks them. "room" and two digits already fill all
  // six characters, which is why typing has to replace the proposal instead of adding to it.
  EXPECT_TRUE(std::regex_match(text(*ui()._yes_no_mc, "input_txt/txt"), std::regex("room[0-8][0-8]")));
  auto& platform = title->driver.platform();
  EXPECT_TRUE(platform.textInputActive());
  platform.textInput.emit("αβ");
  EXPECT_EQ(text(*ui()._yes_no_mc, "input_txt/txt"), "αβ") << "typing replaces the selected proposal";
  // Two characters stand in the field, so four more fit and "gh" is dropped. The two Greek letters
  // take four bytes in UTF-8; a limit counted in bytes would already stop after "cd".
  platform.textInput.emit("cdefgh");
  EXPECT_EQ(text(*ui()._yes_no_mc, "input_txt/txt"), "αβcdef") << "six characters, counted as characters";
  platform.textEditKey.emit(engine::TextEditKey::Backspace);
  EXPECT_EQ(text(*ui()._yes_no_mc, "input_txt/txt"), "αβcde");
  tap("yes_no_mc/cancel");
  EXPECT_EQ(ui()._yes_no_mc->parent(), nullptr);
  EXPECT_FALSE(platform.textInputActive());
}

TEST_F(Dialog, YesOnTheBatteryQuestionOpensTheShopAtTheBatteryInItsTutorial) {
  ui().showYesNo(true, "noenergy", "showShopBattery");
  ASSERT_TRUE(ui().showingTutorialTip);
  tap("yes_no_mc/yes");
  EXPECT_TRUE(ui()._shop_mc->visible());
  EXPECT_EQ(ui().showingShopCat, "lab");
  EXPECT_TRUE(game().gameVars.tutorial.lowEnergy);
  EXPECT_EQ(ui()._items.at("battery").num, 1) << "the tutorial's gift";
  EXPECT_TRUE(visible(*ui()._shop_mc, "itemInfo/use_btn"));
  EXPECT_TRUE(ui().showingTutorialTip) << "the shop's own tip";
  EXPECT_TRUE(onTop(*ui()._tutorial_tip_mc));

  // The second asking runs with lowEnergy set: no tip, a NO button, and a battery count that has
  // to stay at the 1 given before.
  ui().showShop("", false);
  ui().showYesNo(true, "noenergy", "showShopBattery");
  EXPECT_TRUE(visible(*ui()._yes_no_mc, "no")) << "once the tutorial is done NO is offered";
  EXPECT_FALSE(ui().showingTutorialTip);
  tap("yes_no_mc/yes");
  EXPECT_EQ(ui()._items.at("battery").num, 1) << "no second gift";
}

TEST_F(Dialog, TheBonusDialogPlaysItsIconAndTheHealSound) {
  ui().showYesNo(true, "You got 400 coins!", "bonusDay", true);
  auto& icon = dynamic_cast<zembra::Movie&>(part(*ui()._yes_no_mc, "icon"));
  EXPECT_TRUE(icon.visible());
  EXPECT_EQ(icon.frame(), 6);
  // The list holds the sounds since boot, so the name is looked for anywhere in it and not just at
  // its end.
  const auto played = sounds();
  EXPECT_NE(std::find_if(played.begin(), played.end(),
                         [](const std::string& s) { return s.find("healbuff") != std::string::npos; }),
            played.end());
}

TEST_F(Dialog, ASecondShowingReplacesTheFirstAndRaisesIt) {
  ui().showYesNo(true, "rate1", "rate1");
  // The pause menu comes between the two showings, so the dialog has to be raised again and not
  // merely refilled.
  ui().showPause();
  ui().showYesNo(true, "nosave", "error");
  EXPECT_TRUE(onTop(*ui()._yes_no_mc));
  EXPECT_EQ(ui()._yesFunction, "error");
  EXPECT_TRUE(visible(*ui()._yes_no_mc, "ok"));
  EXPECT_FALSE(visible(*ui()._yes_no_mc, "yes"));
}

} // namespace

namespace {

using Captions = OverlayTest;

// "rom" comes twice because loading the same language again must not add a second caption; "eng"
// then has to remove the one that is there, and "tha" has to bring it back.
TEST_F(Captions, TheShopsBackButtonIsCaptionedOnceOutsideEnglishAndNotInIt) {
  struct Step {
    const char* language;
    int captions;
  };
  const Step steps[] = {{"rom", 1}, {"rom", 1}, {"eng", 0}, {"tha", 1}};
  for (const Step& step : steps) {
    game().gameVars.language = step.language;
    game().loadLang();
    int captions = 0;
    // Children are counted by name, since a lookup by name could not tell one caption from two.
    // Each match adds 1.
    for (const auto& child :
         dynamic_cast<engine::DisplayObjectContainer&>(part(*ui()._shop_mc, "shopBackBtn")).children())
      captions += child->name() == "customCaption";
    EXPECT_EQ(captions, step.captions) << step.language;
  }
}

} // namespace
