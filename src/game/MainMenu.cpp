/*
 * Builds the title screen from pictures, movies and sprites and answers the presses on them.
 * Construction only asks for the music and waits; the first ADDED event for the screen itself runs
 * build, so the button pointers are null until then and addParticals must come later. Each touch
 * listener hands its event to pressCompleted and acts only when that returns true. A language
 * choice runs from a grid cell to pickLanguage, which changes gameVars.language, reloads the
 * texts, saves, redoes the captions and drops the grid.
 */
#include "game/MainMenu.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/Trace.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Languages.h"
#include "game/Main.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "particles/ParticleManager.h"
#include "sound/SoundManager.h"
#include "ui/Links.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <stdexcept>

namespace {

constexpr std::uint32_t kBackdropColor = 0x070C17;
constexpr double kBackdropAlpha = 0.85;
constexpr int kCellsPerRow = 6;

void playSound(const std::string& id) {
  Game::soundManager->playSound(id);
}

engine::Platform& platform() {
  return engine::Engine::current()->services().platform;
}

bool onIos() {
  return platform().platformName() == "ios";
}

struct Caption {
  const char* textKey;
  const char* color;
  double x;
  double y;
  // Taken from the button's width and height.
  double inset;
};

// With an inset of 40, a button measuring 200 by 100 would leave a caption box of 160 by 60.
constexpr Caption kPlayCaption = {"btn_play", "green", 20, 20, 40};
constexpr Caption kAboutCaption = {"btn_about", "pink", 23, 19, 30};

// The old caption goes before the language is tested, so a switch to English leaves the button
// bare and repeated calls never stack captions.
void recaption(zembra::Movie& button, const Caption& caption) {
  if (auto* old = button.getChildByName("customCaption"))
    button.removeChild(old, true);
  if (Game::inst->gameVars.language == "eng")
    return;
  // Measured in the button's own space and after the old caption is gone, so that one cannot widen
  // the box.
  const engine::Rectangle box = button.getBounds(&button);
  button.addChild(CustomCaption::create(caption.x, caption.y, box.width - caption.inset, box.height - caption.inset,
                                        Game::inst->_txt->text(caption.textKey), caption.color));
}

} // namespace

MainMenu::MainMenu() {
  // The display tree adopts children only into an object that a shared_ptr already owns, so the screen is built
  // when it is first put on a parent, which the shell does right after making it.
  const engine::ListenerKey key{this, 0};
  addEventListener(engine::Event::ADDED, key, [this, key](engine::Event& e) {
    // Events whose target is another object, such as a child being added, must not start the
    // build.
    if (e.target() != this)
      return;
    // Removed before building, so putting the screen on a parent again does not build it twice.
    removeEventListener(engine::Event::ADDED, key);
    build();
  });
  playSound("menu");
}

void MainMenu::build() {
  const double mX = Main::margin();
  MovieCreator& movies = *Game::inst->_ui->_movieCreator;

  // Added first, so everything that follows is drawn over the cover.
  auto cover = Game::picture("cover");
  cover->setPosition(-400, 0);
  addChild(cover);

  play_bt = movies.createMovie("cover_play_btn_1");
  play_bt->setName("play_bt");
  play_bt->stop();
  // The play and about buttons move out by half the side margin, the corner buttons by all of it:
  // with a margin of 100 this one stands at x 703 and the language button at 750.
  play_bt->setPosition(653 + mX / 2, 327);
  play_bt->addEventListener(engine::Event::TOUCH, [this](engine::Event& e) {
    if (pressCompleted(e, *play_bt, [this](bool tap) { showButtonFrame(*play_bt, tap); })) {
      playSound("click");
      onPlayButtonTriggered();
    }
  });
  addChild(play_bt);

  about_bt = movies.createMovie("menu_about_btn_1");
  about_bt->setName("about_bt");
  about_bt->stop();
  about_bt->setPosition(653 + mX / 2, 412);
  about_bt->addEventListener(engine::Event::TOUCH, [this](engine::Event& e) {
    if (pressCompleted(e, *about_bt, [this](bool tap) { showButtonFrame(*about_bt, tap); })) {
      playSound("click");
      onAboutButtonTriggered();
    }
  });
  addChild(about_bt);

  fb_bt = std::make_shared<engine::Sprite>();
  fb_bt->setName("fb_bt");
  fb_bt->setPosition(490 + mX, 9);
  auto fbMovie = movies.createMovie("facebook_bt");
  fbMovie->setName("mc");
  fbMovie->setScale(0.7);
  fbMovie->stop();
  fb_bt->addChild(fbMovie);
  engine::TextFormat fbFormat;
  fbFormat.font = "A_Machine";
  fbFormat.size = 18;
  fbFormat.color = 0xFFFFFF;
  fbFormat.hAlign = engine::HAlign::Left;
  fbFormat.vAlign = engine::VAlign::Center;
  fbFormat.leading = -6;
  auto fbText = std::make_shared<engine::TextField>(150, 50, "Like KVX on facebook!", fbFormat);
  fbText->setName("txt");
  fbText->setPosition(60, 5);
  fbText->setAlpha(0.8);
  fb_bt->addChild(fbText);
  // The movie and the text are locals of build, so the listener keeps its own shared pointers to
  // them.
  fb_bt->addEventListener(engine::Event::TOUCH, [this, fbMovie, fbText](engine::Event& e) {
    const auto look = [&](bool tap) {
      showButtonFrame(*fbMovie, tap);
      fbText->setAlpha(tap ? 1 : 0.7);
    };
    if (pressCompleted(e, *fb_bt, look)) {
      playSound("click");
      onFbButtonTriggered();
    }
  });
  addChild(fb_bt);

  lang_bt = std::make_shared<engine::Sprite>();
  lang_bt->setName("lang_bt");
  lang_bt->setScale(0.66);
  lang_bt->setPosition(650 + mX, 5);
  // All flags lie on one spot and only the active one is visible. Each is named by its language
  // id, which is how pickLanguage finds it.
  for (const LanguageRow& row : langsArr) {
    auto picture = flag(row.id);
    picture->setName(row.id);
    picture->setVisible(Game::inst->gameVars.language == row.id);
    lang_bt->addChild(picture);
  }
  lang_bt->addEventListener(engine::Event::TOUCH, [this](engine::Event& e) {
    if (pressCompleted(e, *lang_bt)) {
      playSound("click");
      showLangSelect();
    }
  });
  addChild(lang_bt);

  setupCaptions();
}

std::shared_ptr<engine::DisplayObject> MainMenu::flag(const std::string& id) const {
  return Game::picture("lang_" + id, "lang_eng");
}

void MainMenu::setupCaptions() {
  recaption(*play_bt, kPlayCaption);
  recaption(*about_bt, kAboutCaption);
}

void MainMenu::addParticals() {
  ParticleManager& particles = *Game::inst->particleManager;
  particles.addBParticle(*this, "menuparticle3", 400, 300, engine::ParticleSystem::kEndless);
  particles.addBParticle(*this, "menuparticle2", 150, 100, engine::ParticleSystem::kEndless);
  // The button is already a child; adding it again moves it to the end of the drawing order, past
  // the particles just added.
  addChild(play_bt);
}

void MainMenu::onPlayButtonTriggered() {
  Game::inst->particleManager->stopAllParticleSystems();
  const TutorialFlags& tutorial = Game::inst->gameVars.tutorial;
  // The intro is shown until both flags are set: a player who has seen the comic but not finished
  // the first battle gets it again. The switch stays last, since this screen is disposed with the
  // next scene.
  Game::inst->showScene(!tutorial.comix || !tutorial.firstBattle ? "scenes::IntroScene" : "scenes::WindowsScene");
}

void MainMenu::onAboutButtonTriggered() {
  Game::inst->_ui->showAbout(true);
}

void MainMenu::onFbButtonTriggered() {
  const std::string url = onIos() ? links::facebookMobile : links::facebook;
  // A refusal is turned into an exception so that it ends in the same trace as an error thrown by
  // the platform; the menu goes on either way.
  try {
    if (!platform().openUrl(url))
      throw std::runtime_error("cannot open " + url);
  } catch (const std::exception& e) {
    engine::trace(std::string("Error occurred! ") + e.what());
  }
}

// `row` is an index into langsArr and must be in its range; it fixes both the language and the
// place in the grid.
std::shared_ptr<engine::Sprite> MainMenu::languageCell(int row) {
  const LanguageRow& language = langsArr[row];
  auto cell = std::make_shared<engine::Sprite>();
  cell->setName(language.id);
  // Row 8 falls in column 2 of the second line, at x 70 + 2 * 110 = 290 and y 60 + 140 = 200.
  cell->setPosition(70 + (row % kCellsPerRow) * 110, 60 + (row / kCellsPerRow) * 140);
  auto pic = flag(language.id);
  pic->setName("pic");
  cell->addChild(pic);
  engine::TextFormat format;
  format.font = language.useFontFamily;
  format.size = 16;
  format.color = 0xFFFFFF;
  format.hAlign = engine::HAlign::Center;
  format.vAlign = engine::VAlign::Top;
  auto txt = std::make_shared<engine::TextField>(150, 60, language.selfName, format);
  txt->setName("txt");
  // The field runs from -25 to 125, so the centred name has its middle at x 50 of the cell.
  txt->setPosition(-25, 100);
  cell->addChild(txt);
  // A plain pointer, because a shared one held by the cell's own listener would keep the cell
  // alive for good.
  engine::Sprite* target = cell.get();
  const std::string id = language.id;
  cell->addEventListener(engine::Event::TOUCH, [this, target, pic, id](engine::Event& e) {
    const auto glow = [&](bool on) {
      if (on)
        pic->setFilters({engine::GlowFilter{0xFFFFFF, 1, 4, 0.5}});
      else
        pic->setFilters({});
    };
    if (pressCompleted(e, *target, glow)) {
      playSound("click");
      pickLanguage(id);
    }
  });
  return cell;
}

void MainMenu::showLangSelect() {
  const double mX = Main::margin();
  langSelect = std::make_shared<engine::Sprite>();
  langSelect->setName("langSelect");
  // Covers the margins too: with a margin of 100 it is 1000 wide and runs from -100 to 900.
  auto backdrop = std::make_shared<engine::Quad>(800 + 2 * mX, 600, kBackdropColor);
  backdrop->setAlpha(kBackdropAlpha);
  backdrop->setX(-mX);
  langSelect->addChild(backdrop);
  // Hindi is not offered on iOS; its slot stays empty.
  const bool ios = onIos();
  for (int row = 0; row < static_cast<int>(std::size(langsArr)); ++row)
    if (!(ios && std::string_view(langsArr[row].id) == "hin"))
      langSelect->addChild(languageCell(row));
  addChild(langSelect);
}

void MainMenu::pickLanguage(const std::string& id) {
  // A reference, so the old flag has to be hidden before the assignment below overwrites its id.
  // Picking the active language again hides and then shows the same flag.
  std::string& language = Game::inst->gameVars.language;
  if (auto* old = lang_bt->getChildByName(language))
    old->setVisible(false);
  language = id;
  if (auto* current = lang_bt->getChildByName(language))
    current->setVisible(true);
  // Must run before the names and captions are made, as both take their words from _txt.
  Game::inst->loadLang();
  // Creature names are made anew only while a game is running. The playable test guards the
  // unchecked cast, and rows without an instance are passed over.
  if (Game::inst->nowPlaying)
    for (const CreatureEntry& row : CreaturesManager::inst->creaturesList)
      if (row.playable && row.inst)
        static_cast<PlayableCreature&>(*row.inst).generateName(*Game::inst->_txt);
  Game::inst->writeSO();
  setupCaptions();
  // The grid goes last: `id` refers to a string held by the pressed cell's listener, which can go
  // away with the grid.
  langSelect->removeFromParent(true);
  langSelect.reset();
}
