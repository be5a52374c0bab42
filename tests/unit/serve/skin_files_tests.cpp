/*
 * Loads small skins from files written for each test and checks which images SkinFiles gives a
 * URL, which request paths lead back to a file, and what a frame looks like as JSON. urlFor goes
 * from an image's file path to its URL, and fileFor goes from a requested path to the file. The
 * frame tests change the loaded skin, build a display list from it and let writeFrameMessage turn
 * that list into text, with SkinFiles supplying the image URLs. The text is then parsed again with
 * Qt, so the checks do not depend on its spacing or key order.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <memory>

#include "display/display_list.h"
#include "serve/frame_message.h"
#include "serve/skin_files.h"
#include "support/skin_files.h"

namespace ostrel::serve {
namespace {

namespace fs = std::filesystem;

class SkinFilesTest : public ::testing::Test {
protected:
    // Writes the images before the skin is loaded, so that it can find them. The background always
    // comes first, ahead of the children, which is why the tests can use backgrounds.at(0). The
    // space in "a b.png" exercises percent-encoding, and elsewhere.png lies one level above the
    // skin's folder. Success is left for the caller to check.
    std::unique_ptr<skin::Skin> load(const std::string& children, const std::string& type = "nes") {
        program.writeSkinPng("cube/plain.png", 40, 30);
        program.writeSkinPng("cube/parts/a b.png", 4, 4);
        program.writeSkinPng("elsewhere.png", 4, 4);
        program.write("config.txt", "show_menu=1\n");
        const std::string path = program.writeSkinXml(
            "cube",
            "<background name=\"main\" image=\"plain.png\" color=\"#102030\"/>\n" + children, type);
        return std::make_unique<skin::Skin>(path, program.path().string(),
                                            ostrel::common::standardOutput(false));
    }

    testing::ProgramDir program;
};

TEST_F(SkinFilesTest, ServesTheSkinsOwnImagesByPercentEncodedPath) {
    auto skin = load("<button name=\"a\" image=\"parts/a b.png\" x=\"1\" y=\"1\"/>");
    ASSERT_TRUE(skin->success);
    const SkinFiles files(*skin);
    const std::string image = skin->buttons.at(0).image;
    // Must stop the test on null, because the next line dereferences the pointer.
    ASSERT_NE(files.urlFor(image), nullptr);
    EXPECT_EQ(*files.urlFor(image), "/skin/parts/a%20b.png");
    EXPECT_EQ(files.fileFor("/skin/parts/a%20b.png"), image);
    EXPECT_EQ(files.fileFor("/skin/plain.png"), skin->backgrounds.at(0).image);
}

TEST_F(SkinFilesTest, RefusesEveryPathThatIsNotOneOfItsImages) {
    auto skin = load("<detail name=\"out\" image=\"../elsewhere.png\" x=\"1\" y=\"1\"/>");
    ASSERT_TRUE(skin->success);
    const SkinFiles files(*skin);
    // The skin itself loads with this image; it is only kept from being served.
    EXPECT_EQ(files.urlFor(skin->details.at(0).image), nullptr) << "an image outside the folder";
    // The paths try dot segments, plain and encoded, an encoded slash, files that exist but are
    // not served images, folders, a doubled slash and a trailing %00. A path has to match a served
    // image's URL, not merely lead to a file on disk.
    for (const char* path :
         {"/skin/../config.txt", "/skin/%2e%2e/config.txt", "/skin/..%2fconfig.txt",
          "/skin/../../config.txt", "/skin/../elsewhere.png", "/skin/skin.xml", "/skin/",
          "/skin/parts", "/skin/parts/", "/skin//plain.png", "/config.txt", "/skin/plain.png%00"}) {
        EXPECT_EQ(files.fileFor(path), std::nullopt) << path;
    }
}

TEST_F(SkinFilesTest, RefusesAnImageThatLinksOutOfTheFolder) {
    auto skin = load("<button name=\"a\" image=\"parts/a b.png\" x=\"1\" y=\"1\"/>");
    // Built while the image is still an ordinary file, so the lookup after the swap has to notice
    // the link by itself.
    const SkinFiles files(*skin);
    const std::string image = skin->buttons.at(0).image;
    // create_symlink fails if something already has that name, so the image has to go first.
    fs::remove(image);
    fs::create_symlink(program.file("config.txt"), image);
    EXPECT_EQ(files.fileFor("/skin/parts/a%20b.png"), std::nullopt);
    // Found linking out when the skin is (re)loaded: the page is sent no
    // URL for it at all, as the skin checker warns.
    EXPECT_EQ(SkinFiles(*skin).urlFor(image), nullptr);
}

TEST_F(SkinFilesTest, FrameMessageCarriesTheDisplayList) {
    // The counter's name reaches the skin as say \"hi\" and its prefix starts with a tab.
    // Backslash, quote and tab must each be escaped in JSON, or parsing fails or gives back other
    // text.
    auto skin = load(
        "<button name=\"a\" image=\"parts/a b.png\" x=\"3\" y=\"4\"/>\n"
        "<detail name=\"out\" image=\"../elsewhere.png\" x=\"1\" y=\"1\"/>\n"
        "<counter name=\"say \\&quot;hi\\&quot;\" x=\"5\" y=\"6\" size=\"14\" "
        "font=\"DejaVu Sans Mono\" prefix=\"&#9;A: \" color=\"red\"/>");
    ASSERT_TRUE(skin->success);
    skin->setButtonState("a", skin::ButtonState::pressed);
    skin->counters.at(0).value = 12;
    display::DisplaySettings settings;
    display::DisplayList list;
    display::buildDisplayList(*skin, skin->backgrounds.at(0), settings, list);
    // The message starts with old text to show that writing replaces it: anything left in front of
    // the object would make the JSON invalid.
    std::string message = "stale";
    writeFrameMessage(list, SkinFiles(*skin), message);

    QJsonParseError error;
    const QJsonObject frame =
        QJsonDocument::fromJson(QByteArray::fromStdString(message), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << message;
    EXPECT_EQ(frame["type"].toString(), "frame");
    EXPECT_EQ(frame["width"].toInt(), 40);
    EXPECT_EQ(frame["height"].toInt(), 30);
    EXPECT_EQ(frame["color"].toString(), "#102030");
    const QJsonArray items = frame["items"].toArray();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].toObject()["image"].toString(), "/skin/plain.png");
    const QJsonObject button = items[1].toObject();
    EXPECT_EQ(button["kind"].toString(), "button");
    EXPECT_EQ(button["name"].toString(), "a");
    EXPECT_EQ(button["image"].toString(), "/skin/parts/a%20b.png");
    // x and y come from the XML, width and height from the 4 by 4 PNG. The clip is the same
    // because the whole button lies inside the 40 by 30 background.
    EXPECT_EQ(button["place"].toArray(), (QJsonArray{3, 4, 4, 4}));
    EXPECT_EQ(button["clip"].toArray(), (QJsonArray{3, 4, 4, 4}));
    EXPECT_TRUE(button["visible"].toBool());
    EXPECT_TRUE(items[2].toObject()["image"].isNull()) << "not served, so no URL";
    const QJsonObject counter = items[3].toObject();
    EXPECT_EQ(counter["kind"].toString(), "counter");
    EXPECT_EQ(counter["name"].toString(), "say \\\"hi\\\"");
    EXPECT_EQ(counter["text"].toString(), "\tA: 12");
    EXPECT_EQ(counter["font"].toString(), "DejaVu Sans Mono");
    EXPECT_EQ(counter["size"].toInt(), 14);
    EXPECT_EQ(counter["color"].toString(), "#ff0000");
    // The ascent depends on the font the machine really uses, so only its bounds are checked.
    EXPECT_GT(counter["ascent"].toInt(), 0);
    EXPECT_LE(counter["ascent"].toInt(), 14);
}

TEST_F(SkinFilesTest, FrameMessageCarriesTextRowsAndLines) {
    auto skin = load(
        "<history x=\"1\" y=\"2\" width=\"30\" height=\"20\" rows=\"1\" size=\"8\" "
        "font=\"DejaVu Sans\" color=\"white\"/>\n"
        "<trail xname=\"lstick_x\" yname=\"lstick_y\" x=\"0\" y=\"0\" width=\"30\" "
        "height=\"30\" color=\"#00ff00\"/>",
        "gamecube");
    ASSERT_TRUE(skin->success);
    std::string at_rest(64, '0');
    // Sets positions 16, 24, 32 and 40, so each of those four groups of eight reads 10000000. That
    // is 128 in binary, the middle of 0 to 255.
    for (std::size_t axis = 16; axis < 48; axis += 8) at_rest[axis] = '1';
    skin->observeInputs(at_rest, 0, {});
    skin->trails.at(0).path.observe({-64, 0}, 0);
    skin->trails.at(0).path.observe({0, 32}, 16667);
    display::DisplaySettings settings;
    display::DisplayList list;
    display::prepareFrame(*skin, skin->backgrounds.at(0), settings);
    display::buildDisplayList(*skin, skin->backgrounds.at(0), settings, list);
    std::string message;
    writeFrameMessage(list, SkinFiles(*skin), message);

    QJsonParseError error;
    const QJsonObject frame =
        QJsonDocument::fromJson(QByteArray::fromStdString(message), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << message;
    const QJsonArray items = frame["items"].toArray();
    // The background, two texts for the single history row (its count and its inputs), and the
    // trail's line.
    ASSERT_EQ(items.size(), 4) << message;
    const QJsonObject count = items[1].toObject();
    EXPECT_EQ(count["kind"].toString(), "text");
    EXPECT_EQ(count["name"].toString(), "history");
    EXPECT_EQ(count["text"].toString(), "1");
    EXPECT_EQ(count["align"].toString(), "right");
    EXPECT_EQ(count["color"].toString(), "#ffffff");
    EXPECT_GT(count["ascent"].toInt(), 0);
    const QJsonObject inputs = items[2].toObject();
    // A row without any pressed input shows a middle dot rather than an empty text.
    EXPECT_EQ(inputs["text"].toString(), QString::fromUtf8("·"));
    EXPECT_EQ(inputs["align"].toString(), "left");
    EXPECT_TRUE(inputs["visible"].toBool());
    const QJsonObject line = items[3].toObject();
    EXPECT_EQ(line["kind"].toString(), "line");
    EXPECT_EQ(line["name"].toString(), "lstick_x");
    EXPECT_EQ(line["color"].toString(), "#00ff00");
    // This is the line's own thickness; the trail's XML width of 30 is its box, found in place.
    EXPECT_EQ(line["width"].toInt(), 2);
    // The points are x, y pairs inside the 30 by 30 box, whose centre is 15, 15. With 128 as full
    // travel, x -64 gives 15 - 7.5 = 7.5, and y 32 gives 15 - 3.75 = 11.25, since up is positive
    // on the stick but y grows downwards here.
    EXPECT_EQ(line["points"].toArray(), (QJsonArray{7.5, 15, 15, 11.25})) << message;
    // Alphas belong to segments, not points: two points make one segment.
    EXPECT_EQ(line["alphas"].toArray(), (QJsonArray{255}));
    EXPECT_EQ(line["place"].toArray(), (QJsonArray{0, 0, 30, 30}));
    EXPECT_TRUE(line["visible"].toBool());
}

}  // namespace
}  // namespace ostrel::serve
