/*
 * Checks how asset names turn into files on a real disk tree: the search through the roots, the
 * index that answers listings, the way a root is found from an executable's folder, and the
 * refusal of anything but a regular file within the size bound. A test writes its files with Write
 * under a folder of its own and then points AssetFiles at parts of it through SetRoots. The roots
 * are state shared by the whole process, so the fixture saves them before a test and puts them
 * back after it.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/AssetFiles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AssetFilesTest : public ::testing::Test {
 protected:
  AssetFilesTest() {
    folder = fs::temp_directory_path() /
             ("assets-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run with the same process id and test name may have left files here, and they
    // would change what the searches find.
    fs::remove_all(folder);
    saved = AssetFiles::Roots();
  }
  // Runs after a failed ASSERT too, so the next test in this process does not start with these
  // roots.
  ~AssetFilesTest() override {
    AssetFiles::SetRoots(saved);
    fs::remove_all(folder);
  }
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories((folder / path).parent_path());
    // Binary mode keeps line ends as given, and the temporary stream closes the file at the end of
    // the statement, before a test reads it.
    std::ofstream(folder / path, std::ios::binary) << text;
  }

  fs::path folder;
  std::vector<fs::path> saved;
};

TEST_F(AssetFilesTest, RelativeNamesSearchTheRootsInOrderAndAbsolutePathsAreReadAsTheyAre) {
  Write("first/tables/a.csv", "first");
  Write("second/tables/a.csv", "second");
  // The explicit length of 3 keeps the zero byte; built from the literal alone, the string would
  // stop after the x.
  Write("second/tables/b.csv", std::string("x\0y", 3));
  Write("loose.txt", "loose");
  AssetFiles::SetRoots({folder / "first", folder / "second"});

  EXPECT_EQ(AssetFiles::ReadText("tables/a.csv"), "first");
  EXPECT_EQ(AssetFiles::ReadBytes("tables/b.csv"), (std::vector<unsigned char>{'x', 0, 'y'}))
      << "a later root fills in, and bytes come back whole";
  EXPECT_EQ(AssetFiles::Where("tables/b.csv"), (folder / "second/tables/b.csv").string());
  EXPECT_EQ(AssetFiles::ReadText(folder / "loose.txt"), "loose");
  EXPECT_FALSE(AssetFiles::ReadText("tables/none.csv"));
  EXPECT_FALSE(AssetFiles::Exists("tables/none.csv"));
  EXPECT_EQ(AssetFiles::Where("tables/none.csv"), "tables/none.csv");

  AssetFiles::SetRoots({});
  EXPECT_FALSE(AssetFiles::Exists("tables/a.csv")) << "no root, no relative names";
}

TEST_F(AssetFilesTest, ListingComesFromTheIndexSoItWorksInsideAnAppPackage) {
  Write("tree/levels/level1.json", "{}");
  Write("tree/levels/level2.json", "{}");
  Write("tree/levels/unlisted.json", "{}");
  // Only the first two lines are direct children of levels: the third lies a folder deeper and the
  // fourth merely starts with the same letters. The carriage return must be dropped and the names
  // come back sorted, though level2 is written first.
  Write("tree/index.txt",
        "levels/level2.json\r\nlevels/level1.json\nlevels/deep/x.json\n"
        "levelsextra.json\n");
  AssetFiles::SetRoots({folder / "tree"});

  EXPECT_EQ(AssetFiles::List("levels"), (std::vector<std::string>{"level1.json", "level2.json"}));
  EXPECT_TRUE(AssetFiles::List("none").empty());
  EXPECT_EQ(AssetFiles::List(folder / "tree/levels").size(), 3u) << "a real folder is listed";
}

TEST_F(AssetFilesTest, TheTreeIsFoundNextToTheExecutableOrInTheFoldersAbove) {
  Write("build/assets/index.txt", "");
  Write("prefix/share/app/assets/index.txt", "");
  Write("lonely/assets/tables/a.csv", "no index: not a tree");
  fs::create_directories(folder / "build/tests/engine");
  fs::create_directories(folder / "prefix/bin");
  fs::create_directories(folder / "lonely/bin");

  // The search climbs from build/tests/engine past build/tests to build, whose assets folder holds
  // an index.
  EXPECT_EQ(AssetFiles::RootsFor(folder / "build/tests/engine", "app"),
            (std::vector<fs::path>{fs::weakly_canonical(folder / "build/assets")}));
  EXPECT_EQ(AssetFiles::RootsFor(folder / "prefix/bin/", "app"),
            (std::vector<fs::path>{fs::weakly_canonical(folder / "prefix/share/app/assets")}));
  EXPECT_TRUE(AssetFiles::RootsFor(folder / "prefix/bin", "").empty() ||
              AssetFiles::RootsFor(folder / "prefix/bin", "")[0].string().find(folder.string()) ==
                  std::string::npos)
      << "the install folder is only known by the app's name";
  // The machine may have a tree of its own above the temporary folder, so a root outside the
  // test's folder is accepted as well as none.
  const std::vector<fs::path> lonely = AssetFiles::RootsFor(folder / "lonely/bin", "app");
  EXPECT_TRUE(lonely.empty() || lonely[0].string().find(folder.string()) == std::string::npos);
}

// Whatever stands where an asset should be, it is read only when it is a regular file within the
// bound, checked before a byte is read: nothing blocks, nothing reads without end.
TEST_F(AssetFilesTest, OnlyARegularFileWithinTheBoundIsRead) {
  Write("root/index.txt", "");
  Write("root/big.bin", std::string(5000, 'x'));
  fs::create_directories(folder / "root/tables/hero.csv");
  // Opening a FIFO to read blocks until a writer comes, so a read without the check beforehand
  // would hang here.
  ASSERT_EQ(::mkfifo((folder / "root/music.ogg").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", folder / "root/level1.json");
  AssetFiles::SetRoots({folder / "root"});
  struct Row {
    const char* name;
    const char* why;
  };
  const Row rows[] = {
      {"tables/hero.csv", "is a folder, not a file"},
      {"music.ogg", "is not a regular file"},
      {"level1.json", "is not a regular file"},
      {"absent.csv", "no such file"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(AssetFiles::ReadText(row.name)) << row.name;
    EXPECT_FALSE(AssetFiles::ReadBytes(row.name)) << row.name;
    EXPECT_NE(AssetFiles::Why(row.name).find(row.why), std::string::npos)
        << row.name << ": " << AssetFiles::Why(row.name);
  }
  EXPECT_FALSE(AssetFiles::ReadText("/dev/zero"));
  // The bound is inclusive: 5000 bytes are refused at 4999 and read at 5000.
  EXPECT_FALSE(AssetFiles::ReadText("big.bin", 4999));
  EXPECT_NE(AssetFiles::Why("big.bin", 4999).find("5000 bytes, more than the 4999"),
            std::string::npos);
  EXPECT_EQ(AssetFiles::ReadText("big.bin", 5000)->size(), 5000u);
  EXPECT_EQ(AssetFiles::Why("big.bin"), "");
}

}  // namespace
