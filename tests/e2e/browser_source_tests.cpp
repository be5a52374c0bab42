#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "child_process.h"
#include "support/png.h"
#include "support/qt_wait.h"
#include "support/skin_files.h"
#include "support/temp_dir.h"

// The browser source as a streamer uses it: the real program serving its
// page while the adapter simulator holds a button, and Debian's Chromium,
// headless, drawing the page; screenshots come through the DevTools protocol.
namespace ostrel::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ostrel::testing::Rgb;
using ostrel::testing::waitUntil;

const Rgb BACKGROUND{20, 20, 80};
const Rgb COLOUR{32, 48, 64};  // the background's colour attribute
const Rgb BUTTON_A{0, 200, 0};
const char* CHROMIUM = "/usr/bin/chromium";

// GameCube: "a" (bit 7) held, sticks centred (128), triggers released.
const std::string PACKET_A_HELD = "0000000100000000" + std::string("10000000") + "10000000" +
                                  "10000000" + "10000000" + std::string(16, '0');

// The page is 400 x 240: the 160 x 120 picture scales by 2 to 320 x 240 at
// the left, and a strip 80 pixels wide is left over at the right.
constexpr int PAGE_WIDTH = 400;
constexpr int PAGE_HEIGHT = 240;

// A request (GET unless told) on 127.0.0.1 and the body of the answer; absent without a 200.
std::optional<QByteArray> httpGet(int port, const QByteArray& target,
                                  const QByteArray& method = "GET") {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(port));
    if (!socket.waitForConnected(2000)) return std::nullopt;
    socket.write(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                 QByteArray::number(port) + "\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(3000)) answer += socket.readAll();
    if (!answer.startsWith("HTTP/1.1 200")) return std::nullopt;
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}

int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

const QString DEVTOOLS_ORIGIN = QStringLiteral("http://127.0.0.1");

// One DevTools session on a page target: commands and their answers.
class DevTools final {
public:
    bool open(const QString& url) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains("id")) answers_[message["id"].toInt()] = message;
        });
        socket_.open(QUrl(url));
        return waitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; },
                         10s);
    }

    std::optional<QJsonObject> call(const QString& method, const QJsonObject& params = {}) {
        const int id = next_id_++;
        const QJsonObject command{{"id", id}, {"method", method}, {"params", params}};
        socket_.sendTextMessage(
            QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
        if (!waitUntil([&] { return answers_.count(id) > 0; }, 15s)) return std::nullopt;
        const QJsonObject answer = answers_[id];
        answers_.erase(id);
        if (answer.contains("error")) return std::nullopt;
        return answer["result"].toObject();
    }

    std::string error() const { return socket_.errorString().toStdString(); }

    QImage screenshot() {
        const auto result = call("Page.captureScreenshot", {{"format", "png"}});
        if (!result) return {};
        return QImage::fromData(QByteArray::fromBase64((*result)["data"].toString().toLatin1()),
                                "PNG")
            .convertToFormat(QImage::Format_ARGB32);
    }

private:
    // DevTools refuses sessions from any origin it was not told to allow.
    QWebSocket socket_{DEVTOOLS_ORIGIN};
    int next_id_ = 1;
    std::map<int, QJsonObject> answers_;
};

bool sameColour(QRgb pixel, Rgb colour) {
    // Scaling blends neighbours at edges only; the checked points are inside areas.
    return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - colour.r) <= 2 &&
           std::abs(qGreen(pixel) - colour.g) <= 2 && std::abs(qBlue(pixel) - colour.b) <= 2;
}

std::string describe(QRgb pixel) {
    return "rgba(" + std::to_string(qRed(pixel)) + "," + std::to_string(qGreen(pixel)) + "," +
           std::to_string(qBlue(pixel)) + "," + std::to_string(qAlpha(pixel)) + ")";
}

class BrowserSource : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(CHROMIUM))
            GTEST_SKIP() << "Chromium is not installed (scripts/setup installs it)";
        const char* runtime = std::getenv("OSTREL_TEST_RUNTIME_DIR");
        ASSERT_NE(runtime, nullptr);
        runtime_dir_ = runtime;
        for (const char* file : {"ostrel", "font.ttf", "icon.ico", "icon.png"}) {
            fs::copy_file(runtime_dir_ / file, dir_.path() / file);
        }
        dir_.writeSkinPng("cube/plain.png", 160, 120, BACKGROUND);
        dir_.writeSkinPng("cube/a.png", 24, 24, BUTTON_A);
        dir_.writeSkinXml("cube",
                          "  <background name=\"Plain\" image=\"plain.png\" color=\"#203040\"/>\n"
                          "  <button name=\"a\" image=\"a.png\" x=\"20\" y=\"20\"/>",
                          "gamecube", "Test Cube");
        dir_.write("config.txt", "type=GameCube\nport=" + adapterLink() +
                                     "\nskin=Test Cube\nskin_dir=cube\nbackground=Plain\n"
                                     "background_image=plain.png\n");
    }

    std::string adapterLink() const { return dir_.file("adapter"); }
    std::string log(const std::string& name) const { return testing::readFile(dir_.file(name)); }

    void startAdapter(const std::string& script = PACKET_A_HELD + "\n") {
        dir_.write("packets.txt", script);
        adapter_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{(runtime_dir_ / "ostrel-adapter-sim").string(), "--link",
                                     adapterLink(), "--console", "gamecube", "--play",
                                     dir_.file("packets.txt"), "--loop"},
            environmentWithout({}), dir_.file("adapter.out"), dir_.file("adapter.err"));
        ASSERT_TRUE(waitUntil([&] { return fs::exists(adapterLink()); }, 10s))
            << log("adapter.err");
    }

    // The program on the test's X server, serving on a free port of
    // `address`; the page's address as the program prints it.
    std::string startProgram(const std::string& address = "127.0.0.1") {
        port_ = freePort();
        const std::string where = address + ":" + std::to_string(port_);
        program_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{dir_.file("ostrel"), "--go", "--port", adapterLink(),
                                     "--serve", where},
            environmentWithout({"QT_QPA_PLATFORM", "SDL_VIDEODRIVER"}), dir_.file("ostrel.out"),
            dir_.file("ostrel.err"));
        const std::string printed = "Browser source: http://" + where + "/";
        std::string url;
        const bool serving = waitUntil(
            [&] {
                const std::string out = log("ostrel.out");
                const std::size_t at = out.find(printed);
                if (at == std::string::npos) return false;
                url = out.substr(at + 16, out.find('\n', at) - at - 16);
                return true;
            },
            30s);
        EXPECT_TRUE(serving) << log("ostrel.out") << log("ostrel.err");
        return url;
    }

    // Chromium with DevTools on a loopback port of its own choosing; false
    // when it cannot start in this environment.
    bool startChromium(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv = {
            CHROMIUM,
            "--headless",
            "--disable-gpu",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-dev-shm-usage",
            "--hide-scrollbars",
            "--remote-debugging-address=127.0.0.1",
            "--remote-debugging-port=0",
            "--remote-allow-origins=" + DEVTOOLS_ORIGIN.toStdString(),
            "--user-data-dir=" + dir_.file("chromium"),
            "--window-size=" + std::to_string(PAGE_WIDTH) + "," + std::to_string(PAGE_HEIGHT),
            "about:blank"};
        argv.insert(argv.begin() + 1, extra.begin(), extra.end());
        if (geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
        chromium_ = std::make_unique<ChildProcess>(
            argv, environmentWithout({}), dir_.file("chromium.out"), dir_.file("chromium.err"));
        const std::string active_port = dir_.file("chromium/DevToolsActivePort");
        if (!waitUntil([&] { return fs::exists(active_port) && fs::file_size(active_port) > 0; },
                       20s)) {
            return false;
        }
        devtools_port_ = std::stoi(testing::readFile(active_port));
        return true;
    }

    // The page target's DevTools session at the page's size with a
    // transparent default background; the reason when that fails.
    std::string openPage() {
        // A page of its own: headless Chromium may not have one open yet.
        const auto page = httpGet(devtools_port_, "/json/new?about:blank", "PUT");
        if (!page) return "no new page";
        return prepare(QJsonDocument::fromJson(*page).object());
    }

    std::string prepare(const QJsonObject& target) {
        const QString url = target["webSocketDebuggerUrl"].toString();
        if (!devtools_.open(url)) {
            return "no DevTools session on " + url.toStdString() + ": " + devtools_.error();
        }
        const QJsonObject metrics{{"width", PAGE_WIDTH},
                                  {"height", PAGE_HEIGHT},
                                  {"deviceScaleFactor", 1},
                                  {"mobile", false}};
        if (!devtools_.call("Emulation.setDeviceMetricsOverride", metrics)) {
            return "page size refused";
        }
        const QJsonObject clear{{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}};
        if (!devtools_.call("Emulation.setDefaultBackgroundColorOverride", {{"color", clear}})) {
            return "transparent background refused";
        }
        return "";
    }

    // Loads `query` on the served page and waits until `test` holds for a screenshot.
    bool showsPage(const QString& query, const std::function<bool(const QImage&)>& test,
                   QImage& last) {
        return showsUrl("http://127.0.0.1:" + QString::number(port_) + "/" + query, test, last);
    }

    bool showsUrl(const QString& url, const std::function<bool(const QImage&)>& test,
                  QImage& last) {
        if (!devtools_.call("Page.navigate", {{"url", url}})) return false;
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline) {
            last = devtools_.screenshot();
            if (last.width() == PAGE_WIDTH && last.height() == PAGE_HEIGHT && test(last))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Runs `script` (an expression, awaited when a promise) in the page; its value as text.
    std::string evaluate(const QString& script) {
        const auto result = devtools_.call(
            "Runtime.evaluate",
            {{"expression", script}, {"awaitPromise", true}, {"returnByValue", true}});
        if (!result) return "(no answer)";
        return (*result)["result"].toObject()["value"].toVariant().toString().toStdString();
    }

    fs::path runtime_dir_;
    testing::ProgramDir dir_;
    std::unique_ptr<ChildProcess> adapter_;
    std::unique_ptr<ChildProcess> program_;
    std::unique_ptr<ChildProcess> chromium_;
    DevTools devtools_;
    int port_ = 0;
    int devtools_port_ = 0;
};

TEST_F(BrowserSource, PageShowsThePressAndIsTransparentOutsideThePicture) {
    startAdapter();
    startProgram();
    if (!startChromium()) {
        GTEST_SKIP() << "Chromium cannot start here: " << log("chromium.err");
    }
    const std::string page_error = openPage();
    ASSERT_EQ(page_error, "") << log("chromium.err");

    // "a" covers (20, 20)..(44, 44) of the picture, so (40, 40)..(88, 88) of the page.
    QImage shot;
    const bool pressed = showsPage(
        "", [](const QImage& image) { return sameColour(image.pixel(64, 64), BUTTON_A); }, shot);
    ASSERT_TRUE(pressed) << "at a: " << describe(shot.pixel(64, 64)) << "\n" << log("ostrel.out");
    EXPECT_TRUE(sameColour(shot.pixel(4, 4), BACKGROUND)) << describe(shot.pixel(4, 4));
    EXPECT_TRUE(sameColour(shot.pixel(100, 64), BACKGROUND)) << describe(shot.pixel(100, 64));
    EXPECT_TRUE(sameColour(shot.pixel(360, 120), COLOUR)) << describe(shot.pixel(360, 120));

    const bool transparent = showsPage(
        "?transparent=1",
        [](const QImage& image) { return sameColour(image.pixel(64, 64), BUTTON_A); }, shot);
    ASSERT_TRUE(transparent) << "at a: " << describe(shot.pixel(64, 64));
    EXPECT_TRUE(sameColour(shot.pixel(4, 4), BACKGROUND)) << describe(shot.pixel(4, 4));
    for (const QPoint outside : {QPoint(330, 4), QPoint(360, 120), QPoint(399, 239)}) {
        EXPECT_EQ(qAlpha(shot.pixel(outside)), 0) << describe(shot.pixel(outside));
    }
}

// What a page of this origin sees of a WebSocket to `url`: "open" or "refused".
QString webSocketAttempt(const QString& url) {
    return "new Promise(done => { const s = new WebSocket('" + url +
           "'); s.onopen = () => done('open'); s.onerror = () => done('refused'); "
           "setTimeout(() => done('no answer'), 5000); })";
}

// Served on an address other computers may reach, the page loads its script
// and style and draws the press; a name that is not the server's (a
// DNS-rebinding page, here mapped by Chromium's resolver) gets nothing, nor
// does a WebSocket from that page's origin, while the real page keeps working.
TEST_F(BrowserSource, OffLoopbackThePageWorksAndOnlyItsOwn) {
    startAdapter();
    const std::string url = startProgram("127.0.0.2");
    ASSERT_NE(url.find("?token="), std::string::npos) << url;
    const std::string token = url.substr(url.find("?token=") + 7);
    if (!startChromium({"--host-resolver-rules=MAP rebind.example 127.0.0.2"})) {
        GTEST_SKIP() << "Chromium cannot start here: " << log("chromium.err");
    }
    ASSERT_EQ(openPage(), "") << log("chromium.err");

    const auto shows_press = [](const QImage& image) {
        return sameColour(image.pixel(64, 64), BUTTON_A);
    };
    QImage shot;
    ASSERT_TRUE(showsUrl(QString::fromStdString(url), shows_press, shot))
        << "at a: " << describe(shot.pixel(64, 64)) << "\n"
        << log("ostrel.out");
    const QString own_socket =
        "ws://127.0.0.2:" + QString::number(port_) + "/ws?token=" + QString::fromStdString(token);
    EXPECT_EQ(evaluate(webSocketAttempt(own_socket)), "open");

    const QString rebound = "http://rebind.example:" + QString::number(port_) +
                            "/?token=" + QString::fromStdString(token);
    ASSERT_TRUE(devtools_.call("Page.navigate", {{"url", rebound}}));
    EXPECT_TRUE(waitUntil(
        [&] { return evaluate("document.body.innerText").find("Forbidden") != std::string::npos; },
        10s))
        << evaluate("document.body.innerText");
    EXPECT_EQ(evaluate("document.querySelector('canvas') === null"), "true");
    EXPECT_EQ(evaluate(webSocketAttempt(own_socket)), "refused");

    ASSERT_TRUE(showsUrl(QString::fromStdString(url), shows_press, shot))
        << "at a: " << describe(shot.pixel(64, 64));
}

// GameCube: "a" held, the main stick at `x` (offset binary) and centred
// vertically, the C-stick centred, triggers released.
std::string packetWithStickAt(int x) {
    std::string byte;
    for (int bit = 7; bit >= 0; --bit) byte += ((x >> bit) & 1) ? '1' : '0';
    return "0000000100000000" + byte + "10000000" + "10000000" + "10000000" + std::string(16, '0');
}

// The main stick swept from near full left to near full right and back,
// over and over, so that the last 20 frames always hold a stretch of it.
std::string stickSweep() {
    std::string script;
    for (int x = 28; x <= 228; x += 20) script += packetWithStickAt(x) + "\n";
    for (int x = 208; x >= 48; x -= 20) script += packetWithStickAt(x) + "\n";
    return script;
}

bool brighterThan(QRgb pixel, Rgb colour, int by) {
    return qRed(pixel) > colour.r + by || qGreen(pixel) > colour.g + by ||
           qBlue(pixel) > colour.b + by;
}

int brightPixelsIn(const QImage& image, const QRect& area) {
    int bright = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 180 && qGreen(pixel) > 180 && qBlue(pixel) > 180) ++bright;
        }
    }
    return bright;
}

// The history's rows and the stick's trail reach the page as text and line
// items: white text in the history's box, and a yellow line along the
// trail box's middle where the stick sweeps, nothing above or below it.
TEST_F(BrowserSource, PageDrawsTheHistoryRowsAndTheTrail) {
    dir_.writeSkinXml("cube",
                      "  <background name=\"Plain\" image=\"plain.png\" color=\"#203040\"/>\n"
                      "  <history x=\"4\" y=\"4\" width=\"80\" height=\"112\" rows=\"6\" "
                      "size=\"12\" font=\"DejaVu Sans\" colour=\"#ffffff\"/>\n"
                      "  <trail xname=\"lstick_x\" yname=\"lstick_y\" x=\"90\" y=\"30\" "
                      "width=\"60\" height=\"60\" colour=\"#ffff00\"/>",
                      "gamecube", "Test Cube");
    startAdapter(stickSweep());
    startProgram();
    if (!startChromium()) {
        GTEST_SKIP() << "Chromium cannot start here: " << log("chromium.err");
    }
    ASSERT_EQ(openPage(), "") << log("chromium.err");

    // At the page's scale of 2 the history covers (8, 8)..(168, 232) and the
    // trail's box (180, 60)..(300, 180), its middle row at y = 120; the
    // sweep reaches about 0.8 of full tilt either way, x 193..287.
    const QRect history(8, 8, 160, 224);
    const auto shows_both = [&](const QImage& image) {
        if (brightPixelsIn(image, history) < 40) return false;
        for (const int x : {215, 240, 265}) {
            const QRgb pixel = image.pixel(x, 120);
            if (!brighterThan(pixel, BACKGROUND, 40) || qBlue(pixel) > qRed(pixel)) return false;
        }
        return true;
    };
    QImage shot;
    ASSERT_TRUE(showsPage("", shows_both, shot))
        << "history bright pixels: " << brightPixelsIn(shot, history)
        << ", trail at (240, 120): " << describe(shot.pixel(240, 120)) << "\n"
        << log("ostrel.out") << log("ostrel.err");
    for (const QPoint away : {QPoint(240, 70), QPoint(240, 170), QPoint(185, 65)}) {
        EXPECT_TRUE(sameColour(shot.pixel(away), BACKGROUND)) << describe(shot.pixel(away));
    }
    EXPECT_TRUE(sameColour(shot.pixel(174, 120), BACKGROUND)) << describe(shot.pixel(174, 120));
}

}  // namespace
}  // namespace ostrel::e2e
