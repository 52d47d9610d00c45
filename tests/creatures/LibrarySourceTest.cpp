// A creature's library through the library source alone: what it asks the source for, and what it does with
// the answers, on a source that answers as the test says.
#include "model/creatures/LibrarySource.h"

#include "CreatureTesting.h"
#include "texts/Text.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Keeps every request; the test completes them, as later turns of the loop would.
class ScriptedSource : public LibrarySource {
public:
  // Installing and clearing in step with the object's lifetime keeps a source from leaking into
  // the next test; the last test relies on finding none.
  ScriptedSource() { setCurrent(this); }
  ~ScriptedSource() override { setCurrent(nullptr); }

  // Keeps just the latest callback: a second request before completion would replace the first.
  void load(const std::string& name, std::function<void()> onLoaded) override {
    loads.push_back(name);
    pendingLoad = std::move(onLoaded);
  }
  // The return value tells the creature whether the archive is in the store. The callbacks are
  // kept even when it is false, and the test then leaves them alone.
  bool build(const std::string& name, std::function<void(std::shared_ptr<zembra::Library>)> onBuilt,
             std::function<void(std::exception_ptr)> onFailed) override {
    builds.push_back(name);
    pendingBuilt = std::move(onBuilt);
    pendingFailed = std::move(onFailed);
    return stored;
  }
  void dispose(const std::string& name, const std::shared_ptr<zembra::Library>& library) override {
    disposed.push_back({name, library});
  }
  // A null error yields the reason missing. The message inside an exception_ptr is reached by
  // rethrowing it, so it comes from the catch, as in assets/cat.zip: bad manifest.
  void failure(const std::string& archive, std::exception_ptr error) override {
    std::string reason = "missing";
    try {
      if (error)
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
      reason = e.what();
    }
    failures.push_back(archive + ": " + reason);
  }
  const Text& text() const override { return words; }

  struct Disposal {
    std::string name;
    std::shared_ptr<zembra::Library> library;
  };
  // One word in either list makes the name Rex Fang whatever the random draws are.
  struct Words : Text {
    Words() { txts["dog_head_basic_name"] = WordPair{std::vector<std::string>{"Rex"}, {"Fang"}}; }
  } words;
  bool stored = true;
  std::vector<std::string> loads;
  std::vector<std::string> builds;
  std::vector<Disposal> disposed;
  std::vector<std::string> failures;
  std::function<void()> pendingLoad;
  std::function<void(std::shared_ptr<zembra::Library>)> pendingBuilt;
  std::function<void(std::exception_ptr)> pendingFailed;
};

// A library the creature only holds and hands back; nothing reaches into it.
std::shared_ptr<zembra::Library> libraryToken() {
  // The aliasing constructor pairs a throwaway owner with the address of marker, so the pointer is
  // non-null and its release never deletes a Library. The address is the same on each call, so two
  // tokens compare equal.
  static int marker;
  return {std::make_shared<int>(0), reinterpret_cast<zembra::Library*>(&marker)};
}

TEST(LibrarySource, ALoadBuildsTheCreaturesOwnArchiveAndNamesAnUnnamedCreatureInTheSourcesTable) {
  ScriptedSource source;
  engine::Random random;
  DogCreature dog(random);
  int calls = 0;
  dog.loadLibrary([&] { ++calls; });
  EXPECT_EQ(source.loads, std::vector<std::string>{"dog"});
  EXPECT_TRUE(source.builds.empty()) << "the build waits for the archive";
  // Plays the store's answer; the creature asks for the build from inside this callback.
  source.pendingLoad();
  EXPECT_EQ(source.builds, std::vector<std::string>{"dog"});
  EXPECT_EQ(calls, 0) << "the build completes later";
  const auto library = libraryToken();
  source.pendingBuilt(library);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dog._library, library);
  EXPECT_EQ(dog.creatureName, "Rex Fang");

  // This entry point skips the load step, and as the library is already there, no second build is
  // requested.
  dog.doloadLibrary([&] { ++calls; });
  EXPECT_EQ(calls, 2) << "a built library calls back at once";
  EXPECT_EQ(source.builds.size(), 1u);
  EXPECT_TRUE(source.failures.empty());
}

TEST(LibrarySource, AMissingArchiveOrAFailedBuildIsReportedAndNeverCallsBack) {
  struct Case {
    const char* name;
    bool stored;
    bool buildThrows;
    const char* reported;
  };
  const Case cases[] = {
      {"archive not in the store", false, false, "assets/cat.zip: missing"},
      {"build fails", true, true, "assets/cat.zip: bad manifest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSource source;
    source.stored = c.stored;
    engine::Random random;
    CatCreature cat(random);
    int calls = 0;
    cat.doloadLibrary([&] { ++calls; });
    // In the first case build returned false, which alone must produce the report.
    if (c.buildThrows)
      source.pendingFailed(std::make_exception_ptr(std::runtime_error("bad manifest")));
    EXPECT_EQ(source.failures, std::vector<std::string>{c.reported});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cat._library, nullptr);
  }
}

TEST(LibrarySource, DisposeHandsBackOnlyABuiltLibraryAndAlwaysDropsTheArchive) {
  ScriptedSource source;
  engine::Random random;
  RatCreature rat(random);
  // A dispose reaches the source with or without a library, so the three calls leave three
  // records: null, the token, null.
  rat.disposeLibrary();
  rat.doloadLibrary([] {});
  const auto library = libraryToken();
  source.pendingBuilt(library);
  rat.disposeLibrary();
  rat.disposeLibrary();
  ASSERT_EQ(source.disposed.size(), 3u);
  EXPECT_EQ(source.disposed[0].library, nullptr) << "before any build";
  EXPECT_EQ(source.disposed[1].library, library);
  EXPECT_EQ(source.disposed[2].library, nullptr) << "freed already";
  for (const auto& disposal : source.disposed)
    EXPECT_EQ(disposal.name, "rat");
}

TEST(LibrarySource, ACompletionAfterTheCreatureIsGoneIsDropped) {
  ScriptedSource source;
  engine::Random random;
  auto turtle = std::make_unique<TurtleCreature>(random);
  int calls = 0;
  turtle->loadLibrary([&] { ++calls; });
  // The source still holds the callback of a destroyed creature; firing it must not lead to a
  // build.
  turtle.reset();
  source.pendingLoad();
  EXPECT_TRUE(source.builds.empty());

  // A new turtle takes the second stage, where the creature goes away while the build is pending.
  turtle = std::make_unique<TurtleCreature>(random);
  turtle->doloadLibrary([&] { ++calls; });
  turtle.reset();
  source.pendingBuilt(libraryToken());
  EXPECT_EQ(calls, 0);
}

TEST(LibrarySource, WithoutAnInstalledSourceALoadThrowsAndADisposeDoesNothing) {
  // Stops here if an earlier source was left installed, since the checks below would then mean
  // nothing.
  ASSERT_EQ(LibrarySource::current(), nullptr);
  engine::Random random;
  DogCreature dog(random);
  EXPECT_THROW(dog.loadLibrary([] {}), std::logic_error);
  EXPECT_THROW(dog.doloadLibrary([] {}), std::logic_error);
  EXPECT_NO_THROW(dog.disposeLibrary());
}

} // namespace
