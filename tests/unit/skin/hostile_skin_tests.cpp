// Skins are downloads: numbers and files chosen to hurt must cost a bounded
// time and memory, leave the element out with one warning, and never stop
// start-up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <fstream>
#include <thread>

#include "hostile_skin_test.h"
#include "skin/diagnostics.h"
#include "skin/elements.h"
#include "skin/font_lookup.h"
#include "skin/image_limits.h"
#include "skin/image_loader.h"
#include "skin_test_support.h"

namespace ostrel::skin {
namespace {

using ostrel::testing::ProgramDir;
using skin_tests::HostileSkinTest;

// Computes the checksum that PNG stores after each chunk, bit by bit and without a table. The
// forged images need correct checksums, or a decoder could refuse them for damage and the size
// limits would go untested.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // The subtraction turns the low bit into a mask: 1 becomes all ones and applies the
        // polynomial, 0 becomes zero and leaves a plain shift.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the most significant byte first, so 30000 (0x7530) becomes 00 00 75
// 30.
std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The argument starts with the four-letter chunk type. The length field leaves those four bytes
// out while the checksum covers them, so "IEND" alone gives a length of 0.
std::string pngChunk(const std::string& type_and_data) {
    return bigEndian(static_cast<std::uint32_t>(type_and_data.size() - 4)) + type_and_data +
           bigEndian(crc32(type_and_data));
}

// A PNG that declares `width` x `height` but holds only the start of its
// pixel data: a reader that trusts the header allocates the whole image
// before it finds out.
std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
    const std::string ihdr =
        "IHDR" + bigEndian(width) + bigEndian(height) + std::string{8, 6, 0, 0, 0};  // 8 bits, RGBA
    const std::string idat = std::string("IDAT") + "\x78\x9c\x62\x60";
    return "\x89PNG\r\n\x1a\n" + pngChunk(ihdr) + pngChunk(idat) + pngChunk("IEND");
}

// An uncompressed 32-bit TGA header declaring `side` x `side`, without pixels.
std::string tgaHeader(std::uint16_t side) {
    // TGA numbers are little-endian: a side of 60000 is 0xEA60 and is stored as 60 EA, once for
    // the width and once for the height.
    std::string header(18, '\0');
    header[2] = 2;
    header[12] = header[14] = static_cast<char>(side & 0xFF);
    header[13] = header[15] = static_cast<char>(side >> 8);
    header[16] = 32;
    header[17] = 8;
    return header;
}

// Composition adds sizes and a stick's travel to positions in int.
TEST_F(HostileSkinTest, PositionsAndTravelAreClampedSoCompositionCannotOverflow) {
    // Larger than an int can hold, so both the parser's cap and the clamp to MAX_COORDINATE come
    // into play.
    const std::string huge = "99999999999";
    std::string printed;
    const Button button =
        construct<Button>({{"image", "a.png"}, {"name", "a"}, {"x", huge}, {"y", huge}}, printed);
    ASSERT_TRUE(button.success);
    EXPECT_EQ(button.x, MAX_COORDINATE);
    EXPECT_EQ(button.y, MAX_COORDINATE);

    const Stick stick = construct<Stick>({{"image", "a.png"},
                                          {"xname", "stick_x"},
                                          {"yname", "stick_y"},
                                          {"x", huge},
                                          {"y", "3"},
                                          {"xrange", huge},
                                          {"yrange", huge}},
                                         printed);
    ASSERT_TRUE(stick.success);
    EXPECT_EQ(stick.x, MAX_COORDINATE);
    // An ordinary value beside the huge ones must pass through unchanged.
    EXPECT_EQ(stick.y, 3);
    EXPECT_EQ(stick.xrange, MAX_COORDINATE);
    EXPECT_EQ(stick.yrange, MAX_COORDINATE);
    // Leaves room for a sum of three clamped values and one image side. Raising either limit too
    // far stops the build here instead of overflowing while drawing.
    static_assert(3LL * MAX_COORDINATE + MAX_IMAGE_SIDE < INT_MAX);

    skin_tests::RecordingSink recording;
    const DiagnosticSink sink = recording.sink();
    FontCache fonts;
    const Counter counter({{"name", "a"}, {"x", huge}, {"y", huge}}, "/unused", fonts,
                          ElementReport(sink, "skin.xml", 1, "counter"));
    EXPECT_EQ(counter.x, MAX_COORDINATE);
    EXPECT_EQ(counter.y, MAX_COORDINATE);
}

TEST_F(HostileSkinTest, HugeDeclaredSizeIsRefusedFromTheHeader) {
    // At four bytes a pixel this header asks for 3.6 GB, while the file itself is only a few dozen
    // bytes long.
    const std::string path = program.writeSkinFile("s/huge.png", pngDeclaring(30000, 30000));
    std::string printed;
    EXPECT_FALSE(construct<Background>({{"name", "bg"}, {"image", "huge.png"}}, printed).success);
    EXPECT_EQ(printed, "Warning - Unable to load image: " + path + " (30000x30000 is too large)\n");
}

// Where the header cannot be read beforehand, the decoder still cannot
// allocate more than one allowed image takes.
TEST_F(HostileSkinTest, HugeImageOfAnUnreadHeaderIsRefusedByTheAllocation) {
    const std::string path = program.writeSkinFile("s/huge.tga", tgaHeader(60000));
    std::string printed;
    EXPECT_FALSE(
        construct<Button>({{"image", "huge.tga"}, {"name", "a"}, {"x", "0"}, {"y", "0"}}, printed)
            .success);
    const std::string start = "Warning - Unable to load image: " + path + " (";
    // Both refusals are accepted, since it depends on the decoder whether the size becomes known
    // before the large allocation is tried.
    EXPECT_TRUE(printed == start + "60000x60000 is too large)\n" ||
                printed == start + "it needs more memory than one image may take)\n")
        << printed;
}

// Each decode has limits of its own: while one thread decodes real images,
// another is refused a bomb from its header, and neither disturbs the other.
TEST_F(HostileSkinTest, ImagesDecodeOnTwoThreadsAtOnce) {
    const std::string real = program.writeSkinPng("s/real.png", 512, 512, {10, 20, 30}, 128);
    const std::string bomb = program.writeSkinFile("s/bomb.png", pngDeclaring(30000, 30000));
    // Captures nothing and makes its own sink and budget on each thread, so anything the two
    // threads still share lies in the loading code. The fresh budget per round keeps 20 decodes
    // from adding up to a refusal.
    const auto decodeRepeatedly = [](const std::string& path, std::string& printed, int& loaded) {
        skin_tests::RecordingSink recording;
        const DiagnosticSink sink = recording.sink();
        for (int i = 0; i < 20; ++i) {
            ImageBudget budget;
            const common::SurfacePtr image =
                loadImage(path, budget, ElementReport(sink, "skin.xml", 1, "element"));
            if (!image) continue;
            // The first pixel read as ARGB: alpha 128 is 0x80, and the colour 10, 20, 30 is 0x0A,
            // 0x14, 0x1E. Checking it shows that the picture was really decoded.
            const auto pixel = *static_cast<const Uint32*>(image->pixels);
            if (image->w == 512 && pixel == 0x800A141Eu) ++loaded;
        }
        printed = recording.printed();
    };
    std::string real_printed;
    std::string bomb_printed;
    int real_loaded = 0;
    int bomb_loaded = 0;
    std::thread second([&] { decodeRepeatedly(bomb, bomb_printed, bomb_loaded); });
    decodeRepeatedly(real, real_printed, real_loaded);
    // The bomb's text and count are written by the second thread, so they may be read only after
    // the join.
    second.join();
    EXPECT_EQ(real_loaded, 20);
    EXPECT_EQ(real_printed, "");
    EXPECT_EQ(bomb_loaded, 0);
    std::string expected;
    // One warning for each of the 20 rounds, with none lost, repeated or mixed into the other
    // thread's output.
    for (int i = 0; i < 20; ++i) {
        expected += "Warning - Unable to load image: " + bomb + " (30000x30000 is too large)\n";
    }
    EXPECT_EQ(bomb_printed, expected);
}

TEST_F(HostileSkinTest, ScaledImagesDrawFromTheSkinsBudget) {
    // 1000 pixels as decoded and 300 as drawn. Two buttons decode only 16 pixels but draw 200
    // each, so the second would reach 400 and fails on the drawing limit alone.
    ImageBudget budget(1000, 300);
    std::string printed;
    const Attributes attributes{{"image", "a.png"}, {"name", "a"},   {"x", "0"},
                                {"y", "0"},         {"width", "20"}, {"height", "10"}};
    EXPECT_TRUE(construct<Button>(attributes, printed, &budget).success);  // 200 pixels
    EXPECT_FALSE(construct<Button>(attributes, printed, &budget).success);
    EXPECT_EQ(printed, "Warning - Unable to scale image: " + dir() +
                           "/a.png (the skin's images together exceed 300 pixels at their "
                           "drawing sizes)\n");
}

TEST_F(HostileSkinTest, DecodingDrawsFromTheSkinsBudget) {
    ImageBudget budget(10, 1000);  // a.png alone has 8 pixels
    // With 5 of the 10 pixels already taken, the image's 8 would make 13. The drawing limit of
    // 1000 is far off, so the refusal can only come from decoding.
    ASSERT_TRUE(budget.takeDecoded(5));
    std::string printed;
    EXPECT_FALSE(construct<Button>({{"image", "a.png"}, {"name", "a"}, {"x", "0"}, {"y", "0"}},
                                   printed, &budget)
                     .success);
    EXPECT_EQ(printed, "Warning - Unable to load image: " + dir() +
                           "/a.png (the skin's images together exceed 10 pixels as decoded)\n");
}

TEST_F(HostileSkinTest, OversizedDocumentsAreRefusedWithOneWarning) {
    std::string many;
    // The loop includes MAX_ELEMENTS itself and so writes one element too many, the smallest count
    // that must be refused.
    for (std::size_t i = 0; i <= MAX_ELEMENTS; ++i) many += "<counter/>";
    const std::string crowded = program.writeSkinXml("crowded", many);
    const skin_tests::Loaded loaded = skin_tests::loadRecorded(crowded, program.pathText());
    EXPECT_FALSE(loaded.skin->success);
    EXPECT_EQ(loaded.output, "Warning - Skin too large: " + crowded + " (" +
                                 std::to_string(MAX_ELEMENTS + 1) + " elements, at most " +
                                 std::to_string(MAX_ELEMENTS) + ")\n");

    // The spaces alone fill the byte limit, so the markup around them takes the file past it.
    const std::string long_file =
        program.writeSkinXml("long", std::string(MAX_DOCUMENT_BYTES, ' '));
    const skin_tests::Loaded refused = skin_tests::loadRecorded(long_file, program.pathText());
    EXPECT_FALSE(refused.skin->success);
    EXPECT_EQ(refused.output, "Warning - Skin too large: " + long_file + " (more than " +
                                  std::to_string(MAX_DOCUMENT_BYTES) + " bytes)\n");
}

}  // namespace
}  // namespace ostrel::skin
