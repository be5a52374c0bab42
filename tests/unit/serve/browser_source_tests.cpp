#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "serve/browser_source.h"
#include "support/qt_wait.h"
#include "support/skin_files.h"

// The server as pages and other peers reach it: real sockets on loopback
// addresses, the server on its own thread, clients on the test's thread.
namespace ostrel::serve {
namespace {

using namespace std::chrono_literals;
using ostrel::testing::waitUntil;

struct HttpAnswer {
    int status = 0;
    QByteArray head;
    QByteArray body;
};

// One request written as given and the whole answer up to the close.
HttpAnswer rawRequest(const QString& address, int port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(address, static_cast<quint16>(port));
    if (!socket.waitForConnected(5000)) return {};
    socket.write(request);
    QByteArray answer;
    while (socket.waitForReadyRead(5000)) answer += socket.readAll();
    answer += socket.readAll();
    HttpAnswer result;
    const qsizetype end = answer.indexOf("\r\n\r\n");
    result.head = answer.left(end);
    result.body = end < 0 ? QByteArray() : answer.mid(end + 4);
    result.status = answer.mid(9, 3).toInt();
    return result;
}

HttpAnswer get(const QString& address, int port, const QByteArray& target) {
    return rawRequest(address, port, "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
}

// A page's connection that keeps every message it receives.
struct Page {
    explicit Page(const QString& url) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& message) { messages << message; });
        socket.open(QUrl(url));
    }
    bool connected() const { return socket.state() == QAbstractSocket::ConnectedState; }
    QWebSocket socket;
    QStringList messages;
};

class BrowserSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.writeSkinPng("cube/plain.png", 40, 30);
        program.write("config.txt", "secret=1\n");
        const std::string path =
            program.writeSkinXml("cube", "<background name=\"main\" image=\"plain.png\"/>\n");
        skin = std::make_unique<skin::Skin>(path, program.path().string());
        ASSERT_TRUE(skin->success);
    }

    // Starts on `address` with any free port; false when the address cannot be used here.
    bool start(const std::string& address = "127.0.0.1", const std::string& token = "") {
        ServeOptions options;
        options.where = ServeAddress{address, 0};
        options.token = token;
        std::string error;
        const bool started = source.start(options, SkinFiles(*skin), error);
        EXPECT_TRUE(error.empty() || !started) << error;
        host = QString::fromStdString(address);
        return started;
    }
    QString wsUrl(const QString& query = "") const {
        return "ws://" + host + ":" + QString::number(source.port()) + "/ws" + query;
    }

    testing::ProgramDir program;
    std::unique_ptr<skin::Skin> skin;
    BrowserSource source;
    QString host;
};

TEST_F(BrowserSourceTest, ServesThePageAndTheSkinImagesOnly) {
    ASSERT_TRUE(start());
    const int port = source.port();
    const HttpAnswer page = get(host, port, "/");
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.head.contains("Content-Type: text/html")) << page.head.toStdString();
    EXPECT_TRUE(page.body.contains("<canvas")) << page.body.toStdString();
    EXPECT_TRUE(get(host, port, "/page.js").body.contains("WebSocket"));
    EXPECT_EQ(get(host, port, "/page.css").status, 200);

    const HttpAnswer image = get(host, port, "/skin/plain.png");
    EXPECT_EQ(image.status, 200);
    EXPECT_TRUE(image.head.contains("Content-Type: image/png"));
    EXPECT_EQ(image.body.toStdString(), testing::readFile(skin->backgrounds.at(0).image));

    for (const char* refused :
         {"/../config.txt", "/skin/../config.txt", "/skin/../../config.txt",
          "/skin/%2e%2e/%2e%2e/config.txt", "/config.txt", "/skin/", "/skin/skin.xml", "/ws"}) {
        const HttpAnswer answer = get(host, port, refused);
        EXPECT_EQ(answer.status, 404) << refused;
        EXPECT_FALSE(answer.body.contains("secret")) << refused;
    }
    EXPECT_EQ(rawRequest(host, port, "POST / HTTP/1.1\r\n\r\n").status, 405);
    EXPECT_EQ(rawRequest(host, port, "GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'x')).status, 431);
    EXPECT_EQ(rawRequest(host, port, "NONSENSE\r\n\r\n").status, 400);
}

TEST_F(BrowserSourceTest, EveryPageGetsEveryFrameAndLatePagesTheLatest) {
    ASSERT_TRUE(start());
    Page first(wsUrl()), second(wsUrl());
    ASSERT_TRUE(waitUntil([&] { return first.connected() && second.connected(); }));
    for (const char* frame : {"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"}) source.publish(frame);
    ASSERT_TRUE(waitUntil([&] {
        return first.messages.size() == 3 && second.messages.size() == 3;
    })) << first.messages.size()
        << " " << second.messages.size();
    EXPECT_EQ(first.messages, (QStringList{"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"}));
    EXPECT_EQ(second.messages, first.messages);

    Page late(wsUrl());
    ASSERT_TRUE(waitUntil([&] { return late.messages.size() == 1; }));
    EXPECT_EQ(late.messages.front(), "{\"n\":3}");
}

TEST_F(BrowserSourceTest, AtMostSixteenPages) {
    ASSERT_TRUE(start());
    std::vector<std::unique_ptr<Page>> pages;
    for (int i = 0; i < MAX_CLIENTS; ++i) pages.push_back(std::make_unique<Page>(wsUrl()));
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(pages.begin(), pages.end(),
                           [](const auto& page) { return page->connected(); });
    }));
    Page one_more(wsUrl());
    EXPECT_FALSE(waitUntil([&] { return one_more.connected(); }, 1s));

    pages.pop_back();  // a place comes free
    Page next(wsUrl());
    EXPECT_TRUE(waitUntil([&] { return next.connected(); }));
}

// A peer that completes the handshake and then never reads: the server's
// backlog for it grows until it is dropped, while a reading page keeps
// getting every frame.
TEST_F(BrowserSourceTest, APageThatNeverReadsIsDroppedAndOthersKeepUp) {
    ASSERT_TRUE(start());
    QTcpSocket stalled;
    stalled.connectToHost(host, static_cast<quint16>(source.port()));
    ASSERT_TRUE(stalled.waitForConnected(5000));
    stalled.write(
        "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    ASSERT_TRUE(stalled.waitForReadyRead(5000));
    ASSERT_TRUE(stalled.readAll().startsWith("HTTP/1.1 101"));
    stalled.setReadBufferSize(4096);  // Qt itself stops taking data from the kernel

    Page reader(wsUrl());
    ASSERT_TRUE(waitUntil([&] { return reader.connected(); }));

    const std::string frame(200 * 1024, 'x');
    constexpr int FRAMES = 60;  // 12 MB: more than any kernel buffers between the two
    for (int i = 0; i < FRAMES; ++i) {
        source.publish(frame);
        const int expected = i + 1;
        ASSERT_TRUE(waitUntil([&] { return reader.messages.size() == expected; })) << i;
    }
    EXPECT_TRUE(reader.connected());

    qint64 received = 0;
    do {
        received += stalled.readAll().size();
    } while (stalled.waitForReadyRead(2000));
    EXPECT_EQ(stalled.state(), QAbstractSocket::UnconnectedState);
    EXPECT_LT(received, static_cast<qint64>(frame.size()) * FRAMES);
}

TEST_F(BrowserSourceTest, NamedAddressAsksForTheTokenOnEveryRequest) {
    const std::string token = newToken();
    if (!start("127.0.0.2", token)) GTEST_SKIP() << "127.0.0.2 cannot be listened on here";
    ASSERT_TRUE(tokenRequired("127.0.0.2"));
    const int port = source.port();
    const QByteArray right = QByteArray::fromStdString(token);
    const QByteArray wrong = QByteArray::fromStdString(newToken());

    EXPECT_EQ(get(host, port, "/").status, 403);
    EXPECT_EQ(get(host, port, "/?token=" + wrong).status, 403);
    EXPECT_EQ(get(host, port, "/?token=" + right.left(31)).status, 403);
    EXPECT_EQ(get(host, port, "/skin/plain.png").status, 403);
    EXPECT_EQ(get(host, port, "/?token=" + right).status, 200);
    EXPECT_EQ(get(host, port, "/skin/plain.png?token=" + right).status, 200);

    source.publish("{\"n\":1}");
    Page refused(wsUrl("?token=" + wrong));
    Page bare(wsUrl());
    Page admitted(wsUrl("?token=" + right));
    ASSERT_TRUE(waitUntil([&] { return admitted.messages.size() == 1; }));
    EXPECT_FALSE(refused.connected());
    EXPECT_FALSE(bare.connected());
    EXPECT_TRUE(refused.messages.isEmpty());
}

TEST_F(BrowserSourceTest, AnAddressInUseIsReportedAndNothingRuns) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost));
    ServeOptions options;
    options.where = ServeAddress{"127.0.0.1", holder.serverPort()};
    std::string error;
    EXPECT_FALSE(source.start(options, SkinFiles(*skin), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(source.port(), 0);
    source.publish("{}");  // harmless while stopped
}

// The frame loop publishes from its own thread while the program's thread
// stops the server; the sanitizer build shows a publish that reached a
// worker being destroyed.
TEST_F(BrowserSourceTest, PublishingWhileStoppingIsSafe) {
    ASSERT_TRUE(start());
    std::atomic<bool> stopped = false;
    std::atomic<int> published = 0;
    std::thread frames([&] {
        while (!stopped || published < 100) {
            source.publish("{\"frame\":1}");
            ++published;
        }
    });
    while (published < 100) std::this_thread::yield();
    source.stop();
    stopped = true;
    frames.join();
    EXPECT_EQ(source.port(), 0);
}

}  // namespace
}  // namespace ostrel::serve
