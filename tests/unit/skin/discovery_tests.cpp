/*
 * Builds small trees of skin files in a temporary program directory, runs discovery over them, and
 * checks which skins load, in what order, and what is printed. Most tests create files first and
 * then call discover(), which keeps the loaded skins in the fixture and returns their directories.
 * Order among siblings belongs to the file system, so the tests allow for it rather than assume
 * one.
 */
#include <gtest/gtest.h>

#include "common/console.h"
#include "skin/discovery.h"
#include "skin_test_support.h"

namespace ostrel::skin {
namespace {

using ostrel::testing::ProgramDir;

// Loads with debug lines on, and gives back the skins' directories
// relative to the skins tree.
class DiscoveryTest : public ::testing::Test {
protected:
    // The output is not checked unless the caller asks for it, so a test that passes no string
    // would not notice a warning.
    std::vector<std::string> discover(std::string* output = nullptr) {
        const ostrel::testing::RecordedOutput printed(true);
        skins = discoverSkins(program.pathText(), printed.output());
        if (output) *output = printed.text();
        std::vector<std::string> dirs;
        for (const auto& skin : skins) dirs.push_back(skin->rel_dir);
        return dirs;
    }

    // An empty body is enough for a skin to load.
    void skinAt(const std::string& dir) { program.writeSkinXml(dir, ""); }

    ProgramDir program;
    std::vector<std::unique_ptr<Skin>> skins;
};

TEST_F(DiscoveryTest, FilesBeforeSubdirectoriesAndEachSubtreeWhole) {
    program.writeSkinXml("", "");
    skinAt("a");
    skinAt("a/b");
    skinAt("c");
    const auto dirs = discover();
    // Siblings come in file-system order, so either may be first.
    const std::vector<std::string> a_first{"", "a", "a/b", "c"};
    const std::vector<std::string> c_first{"", "c", "a", "a/b"};
    EXPECT_TRUE(dirs == a_first || dirs == c_first) << ::testing::PrintToString(dirs);
}

TEST_F(DiscoveryTest, SiblingsFollowFileSystemOrderUnsorted) {
    for (const char* dir : {"m", "b", "z", "a", "k", "d"}) skinAt(dir);
    std::vector<std::string> listed;
    // Discovery has to match a plain directory listing, so nothing may change in the directory
    // between the two reads.
    for (const auto& entry : std::filesystem::directory_iterator(program.skins())) {
        listed.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(discover(), listed);
}

TEST_F(DiscoveryTest, OnlyExactFileNameIsLoaded) {
    // Both files hold valid skins, so their file names are the sole reason for leaving them out.
    program.writeSkinFile("a/Skin.xml", R"(<skin name="A" type="nes"/>)");
    program.writeSkinFile("b/skin.xml.bak", R"(<skin name="B" type="nes"/>)");
    skinAt("c/skin.xml");  // a directory named skin.xml is walked, not loaded
    EXPECT_EQ(discover(), std::vector<std::string>{"c/skin.xml"});
}

TEST_F(DiscoveryTest, DirectoryLinksAreNotFollowedButTheSkinsLinkIs) {
    ProgramDir elsewhere;
    elsewhere.writeSkinXml("outside", "");
    skinAt("inside");
    // The target holds a loadable skin.xml, so following the link would add a second entry.
    std::filesystem::create_directory_symlink(elsewhere.skinPath("outside"),
                                              program.skinPath("linked"));
    EXPECT_EQ(discover(), std::vector<std::string>{"inside"});

    ProgramDir linked_tree;
    // This fails if the link's path already exists, so linked_tree must not have its skins
    // directory yet. The paths found keep the link's own location, not that of its target.
    std::filesystem::create_directory_symlink(program.skins(), linked_tree.skins());
    const auto found = findSkinFiles(linked_tree.skins());
    EXPECT_EQ(found, std::vector<std::string>{linked_tree.skinPath("inside/skin.xml")});
}

TEST_F(DiscoveryTest, DebugLinesNameEachSkinFile) {
    skinAt("good");
    // Well-formed XML, but the type is matched by case, so "NES" is refused where "nes" loads.
    program.writeSkinFile("bad/skin.xml", R"(<skin name="Bad" type="NES"/>)");
    program.writeSkinFile("broken/skin.xml", "<skin");
    std::string out;
    discover(&out);
    // Each message is searched for separately, because the order of the three directories is up to
    // the file system.
    for (const std::string& line :
         {"Loaded skin: " + program.skinPath("good/skin.xml") + "\n",
          "Unsupported or invalid skin: " + program.skinPath("bad/skin.xml") + "\n",
          "Warning - Unable to parse XML: " + program.skinPath("broken/skin.xml") + "\n" +
              "not well-formed XML at line 1, column 6: Couldn't find end of Start Tag skin "
              "line 1\n" +
              "Unsupported or invalid skin: " + program.skinPath("broken/skin.xml") + "\n"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
    }
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(skins[0]->name, "Test");
}

TEST_F(DiscoveryTest, WithoutDebugOnlyWarningsArePrinted) {
    skinAt("good");
    program.writeSkinFile("broken/skin.xml", "<skin");
    // With debug off, the "Unsupported or invalid skin" line disappears and the XML warning
    // remains.
    const ostrel::testing::RecordedOutput printed;
    skins = discoverSkins(program.pathText(), printed.output());
    EXPECT_EQ(printed.text(),
              "Warning - Unable to parse XML: " + program.skinPath("broken/skin.xml") + "\n" +
                  "not well-formed XML at line 1, column 6: Couldn't find end of Start Tag skin "
                  "line 1\n");
    EXPECT_EQ(skins.size(), 1u);
}

TEST_F(DiscoveryTest, MissingSkinsDirectoryLoadsNothingQuietly) {
    std::string out;
    EXPECT_TRUE(discover(&out).empty());
    EXPECT_EQ(out, "");
    // A path that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(findSkinFiles(program.file("nothing")).empty());
}

TEST_F(DiscoveryTest, LongDirectoryIsShortened) {
    const std::string fifty = "0123456789/0123456789/0123456789/0123456789/012345";
    ASSERT_EQ(fifty.size(), 50u);
    skinAt(fifty);
    // The first five characters give way to three dots, so 50 characters become 48.
    EXPECT_EQ(discover(), std::vector<std::string>{"..." + fifty.substr(5)});
}

}  // namespace
}  // namespace ostrel::skin
