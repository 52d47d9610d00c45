/*
 * Checks what storage promises about flushed and unflushed entries, on disk and in memory. Entries
 * are set and removed in a live copy, and flush() makes a slot's current state the one that lasts.
 * The file tests mostly write through one FileStorage and read back through a new one on the same
 * folder, since only a new instance shows what reached the disk. Others damage the slot's file by
 * hand or kill a writing process, then check that no earlier content is lost or mixed.
 */
#include "Fixtures.h"
#include "engine/core/MemoryStorage.h"
#include "engine/core/Trace.h"
#include "engine/platform/FileStorage.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileStorage;
using engine::MemoryStorage;

namespace {
// It doubles as a file name: the slot's file is this plus .json, and the helper below finds the
// kept copies by the same prefix.
const std::string kSlot = "wbb6_gjgkewjclesxj_90";
}

TEST(FileStorage, FlushedEntriesSurviveANewInstanceAndUnflushedOnesDoNot) {
  fixtures::TempDir dir;
  // Line break, quotes, backslash and control byte need escaping inside a JSON string, and the
  // rest is multi-byte UTF-8, so a fault in either direction of the conversion changes the value.
  const std::string awkward = "line\nbreak \"quoted\" \\ ÄΩ漢字 \x01";
  {
    FileStorage storage(dir.path());
    EXPECT_EQ(storage.get(kSlot, "savedObject"), std::nullopt);
    storage.set(kSlot, "savedObject", awkward);
    storage.set(kSlot, "savedObject2", "stamp");
    storage.set(kSlot, "gone", "x");
    storage.remove(kSlot, "gone");
    storage.flush(kSlot);
    // Neither this change nor the other slot is flushed before the block ends, so the test also
    // fixes that destroying a storage does not write.
    storage.set(kSlot, "savedObject2", "not flushed");
    storage.set("otherSlot", "a", "b");
  }
  FileStorage reopened(dir.path());
  EXPECT_EQ(reopened.get(kSlot, "savedObject"), awkward);
  EXPECT_EQ(reopened.get(kSlot, "savedObject2"), "stamp");
  EXPECT_EQ(reopened.get(kSlot, "gone"), std::nullopt);
  EXPECT_EQ(reopened.get("otherSlot", "a"), std::nullopt);
  // No temporary file may be left beside the slot's file once a flush has finished.
  EXPECT_FALSE(std::filesystem::exists(reopened.fileOf(kSlot).string() + ".tmp"));
}

TEST(FileStorage, SlotNamesCannotLeaveTheFolder) {
  fixtures::TempDir dir;
  FileStorage storage(dir.path());
  struct Case {
    std::string slot;
    bool valid;
  };
  // A dot is accepted inside a name but not at its start, and separators, spaces, line breaks and
  // the empty name are refused. The refusal comes from set(), before any flush could build a path.
  const Case cases[] = {{kSlot, true},  {"a.b-c_D9", true}, {"", false},    {"../escape", false},
                        {"a/b", false}, {".hidden", false}, {"a b", false}, {"slot\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    if (c.valid) {
      EXPECT_NO_THROW(storage.set(c.slot, "k", "v"));
      EXPECT_NO_THROW(storage.flush(c.slot));
    } else {
      EXPECT_THROW(storage.set(c.slot, "k", "v"), std::invalid_argument);
    }
  }
  // This is where "../escape" would have landed had the name been joined to the folder unchecked.
  EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.json"));
}

// The copies a flush kept of the slot's unreadable files, oldest first.
std::vector<fixtures::Bytes> keptUnreadable(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(kSlot + ".json.unreadable-"))
      kept.push_back(entry.path());
  // The directory iterator promises no order. Sorting by path gives oldest first only as long as
  // the part after "unreadable-" grows in text order, so a change to that naming must keep this.
  std::sort(kept.begin(), kept.end());
  std::vector<fixtures::Bytes> contents;
  for (const auto& path : kept)
    contents.push_back(fixtures::readFile(path));
  return contents;
}

TEST(FileStorage, AnUnreadableSlotFileStaysAsItIsUntilAFlushKeepsItApart) {
  struct Case {
    const char* damage;
    std::string content;
    const char* reason;
  };
  // The garbage row gives its length, 11, because it contains zero bytes at which a plain C string
  // would stop. The last row is valid JSON, yet one non-text entry makes the whole slot
  // unreadable, including the good entry asked for.
  const Case cases[] = {
      {"cut in half", "{\"savedObject\": \"cut sho", "not a JSON object"},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), "not a JSON object"},
      {"empty", "", "not a JSON object"},
      {"JSON but no object", "[\"savedObject\"]", "not a JSON object"},
      {"an entry that is not text", "{\"savedObject\": \"abc\", \"savedObject2\": 5}",
       "entry \"savedObject2\" is not text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    fixtures::TempDir dir;
    const auto file = dir.path() / (kSlot + ".json");
    const fixtures::Bytes damaged = fixtures::bytesOf(c.content);
    fixtures::writeFile(file, damaged);
    engine::TraceCapture capture;
    FileStorage storage(dir.path());
    try {
      // A missing file reads as no value, but a damaged one must throw: a caller that took it for
      // an empty slot could start afresh over data that might be rescued.
      storage.get(kSlot, "savedObject");
      ADD_FAILURE() << "the slot read as readable";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "Storage: slot \"" + kSlot + "\" cannot be read: " + c.reason);
    }
    EXPECT_TRUE(capture.contains("cannot be read"));
    EXPECT_EQ(fixtures::readFile(file), damaged) << "reading leaves the file as it is";
    EXPECT_THROW(FileStorage(dir.path()).get(kSlot, "savedObject"), std::runtime_error) << "a later start too";

    // Writing to an unreadable slot is allowed. The flush first sets the damaged bytes aside under
    // a new name and then writes the fresh record, so both exist afterwards.
    storage.set(kSlot, "savedObject", "fresh");
    storage.flush(kSlot);
    EXPECT_EQ(keptUnreadable(dir.path()), std::vector<fixtures::Bytes>{damaged});
    EXPECT_EQ(storage.get(kSlot, "savedObject"), "fresh");
    EXPECT_EQ(FileStorage(dir.path()).get(kSlot, "savedObject"), "fresh");
    EXPECT_TRUE(capture.contains("is kept as " + kSlot + ".json.unreadable-"));
  }
}

TEST(FileStorage, ALaterUnreadableFileNeverReplacesAnEarlierOneAndTheNewestFewAreKept) {
  fixtures::TempDir dir;
  const auto file = dir.path() / (kSlot + ".json");
  std::vector<fixtures::Bytes> damages;
  // Two rounds more than the limit, so the two oldest copies must go. With a limit of 3, rounds 0
  // to 4 would leave the copies of rounds 2, 3 and 4.
  for (int round = 0; round < FileStorage::keptUnreadable + 2; ++round) {
    damages.push_back(fixtures::bytesOf("{\"savedObject\": \"damage " + std::to_string(round)));
    fixtures::writeFile(file, damages.back());
    FileStorage storage(dir.path());
    storage.set(kSlot, "savedObject", "round " + std::to_string(round));
    storage.flush(kSlot);
    // The second flush finds the storage's own good file and must not set that aside as well, or
    // it would push a damaged copy off the list.
    storage.flush(kSlot);
  }
  EXPECT_EQ(keptUnreadable(dir.path()),
            std::vector<fixtures::Bytes>(damages.end() - FileStorage::keptUnreadable, damages.end()));
}

// A process killed at any moment of a rewrite leaves the old or the new record, never a mix or a torn file.
TEST(FileStorage, KilledWhileRewritingLeavesTheOldOrTheNewRecord) {
  fixtures::TempDir dir;
  // The records differ in letter and length, 40000 against 30003 bytes, so a cut or mixed file
  // equals neither. The stamps show whether both entries come from the same flush.
  const std::string recordA(40000, 'a');
  const std::string recordB = std::string(30000, 'b') + "end";
  {
    FileStorage storage(dir.path());
    storage.set(kSlot, "savedObject", recordA);
    storage.set(kSlot, "savedObject2", "stampA");
    storage.flush(kSlot);
  }
  // The fixed seed repeats the same delays and counts, though where a kill lands still depends on
  // the scheduler.
  std::mt19937 random(20240601);
  int seenA = 0;
  int seenB = 0;
  for (int round = 0; round < 200; ++round) {
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    // The child rewrites the slot without end and sends one byte for each finished flush. It
    // leaves only by the kill or by _exit, and catches everything, so it never runs on into the
    // test runner's code as a second copy of it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(progress[0]);
      try {
        FileStorage storage(dir.path());
        for (unsigned n = 0;; ++n) {
          // Even rounds write B, so the first rewrite differs from the record A the file starts
          // with.
          const bool b = n % 2 == 0;
          storage.set(kSlot, "savedObject", b ? recordB : recordA);
          storage.set(kSlot, "savedObject2", b ? "stampB" : "stampA");
          storage.flush(kSlot);
          const char done = 1;
          if (write(progress[1], &done, 1) != 1)
            _exit(3);
        }
      } catch (...) {
        _exit(2);
      }
    }
    // With the parent's write end closed, a child that dies early makes the read below return 0
    // and fail the test. Left open, it would block the read for good.
    close(progress[1]);
    // Let a random number of rewrites complete, then kill at a random point of a later one.
    const int rewrites = static_cast<int>(random() % 3);
    for (int i = 0; i < rewrites; ++i) {
      char done;
      ASSERT_EQ(read(progress[0], &done, 1), 1);
    }
    usleep(static_cast<useconds_t>(random() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the file is read, otherwise a rewrite still under way could
    // change what the reader sees.
    waitpid(child, &status, 0);
    close(progress[0]);
    // An exit code of 2 means the storage threw and 3 that the pipe failed. Either way no kill was
    // tested, so the round does not count.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

    FileStorage reader(dir.path());
    const auto record = reader.get(kSlot, "savedObject");
    const auto stamp = reader.get(kSlot, "savedObject2");
    ASSERT_TRUE(record && stamp) << "round " << round;
    if (*record == recordA && *stamp == "stampA")
      ++seenA;
    else if (*record == recordB && *stamp == "stampB")
      ++seenB;
    else
      FAIL() << "round " << round << ": a torn record";
    // A copy set aside would mean that some start found a torn file, even if a later flush had
    // already hidden it.
    ASSERT_TRUE(keptUnreadable(dir.path()).empty()) << "round " << round;
  }
  // Both records must turn up over the 200 rounds, otherwise the kills would have shown just one
  // side of the switch.
  EXPECT_GT(seenA, 0);
  EXPECT_GT(seenB, 0);
}

TEST(MemoryStorage, KeepsTheFlushedStateApartFromLiveChanges) {
  MemoryStorage storage;
  storage.set(kSlot, "savedObject", "one");
  EXPECT_EQ(storage.get(kSlot, "savedObject"), "one");
  EXPECT_TRUE(storage.flushed(kSlot).empty());
  storage.flush(kSlot);
  storage.set(kSlot, "savedObject", "two");
  storage.remove(kSlot, "missing");
  // The flushed state is a snapshot: it still holds "one" although the live value is "two" by now.
  EXPECT_EQ(storage.flushed(kSlot), (MemoryStorage::Entries{{"savedObject", "one"}}));
  EXPECT_EQ(storage.get(kSlot, "savedObject"), "two");
  EXPECT_EQ(storage.flushCount(kSlot), 1);
  EXPECT_EQ(storage.get("other", "savedObject"), std::nullopt);
}
