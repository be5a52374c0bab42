#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "serve/browser_source.h"
#include "serve/request_guard.h"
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

// A request naming the server as a browser that opened it would.
HttpAnswer get(const QString& address, int port, const QByteArray& target,
               const QByteArray& more_headers = "") {
    const QByteArray host = address.toUtf8() + ":" + QByteArray::number(port);
    return rawRequest(
        address, port,
        "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + more_headers + "\r\n");
}

const QByteArray UPGRADE_HEADERS =
    "Upgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";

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
        skin = std::make_unique<skin::Skin>(path, program.path().string(),
                                            ostrel::common::standardOutput(false));
        ASSERT_TRUE(skin->success);
    }

    // Starts on `address` with any free port; false when the address cannot be used here.
    bool start(const std::string& address = "127.0.0.1", const std::string& token = "") {
        ServeOptions options;
        options.where = ServeAddress{address, 0};
        options.token = token;
        const ostrel::common::Result<> started = source.start(options, SkinFiles(*skin));
        host = QString::fromStdString(address);
        return started.ok();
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
    stalled.write("GET /ws HTTP/1.1\r\nHost: " + host.toUtf8() + ":" +
                  QByteArray::number(source.port()) + "\r\n" + UPGRADE_HEADERS + "\r\n");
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
    // The page asks for its script and style with its token, so they load too.
    const QByteArray page = get(host, port, "/?token=" + right).body;
    EXPECT_TRUE(page.contains("\"page.js?token=" + right + "\"")) << page.toStdString();
    EXPECT_TRUE(page.contains("\"page.css?token=" + right + "\"")) << page.toStdString();
    EXPECT_EQ(get(host, port, "/page.js").status, 403);
    EXPECT_EQ(get(host, port, "/page.js?token=" + right).status, 200);

    source.publish("{\"n\":1}");
    Page refused(wsUrl("?token=" + wrong));
    Page bare(wsUrl());
    Page admitted(wsUrl("?token=" + right));
    ASSERT_TRUE(waitUntil([&] { return admitted.messages.size() == 1; }));
    EXPECT_FALSE(refused.connected());
    EXPECT_FALSE(bare.connected());
    EXPECT_TRUE(refused.messages.isEmpty());
}

// Another site's page can make the browser ask this server for anything,
// under its own name after DNS rebinding; only the names the server is
// reached by, and WebSocket upgrades from its own page, are let in.
TEST_F(BrowserSourceTest, ForeignHostsAndOriginsAreRefused) {
    ASSERT_TRUE(start());
    const int port = source.port();
    const QByteArray own = "127.0.0.1:" + QByteArray::number(port);
    const auto request = [&](const QByteArray& target, const QByteArray& headers) {
        return rawRequest(host, port, "GET " + target + " HTTP/1.1\r\n" + headers + "\r\n");
    };
    struct Case {
        QByteArray target;
        QByteArray headers;
        int status;
    };
    const Case cases[] = {
        {"/", "Host: " + own + "\r\n", 200},
        {"/", "Host: localhost:" + QByteArray::number(port) + "\r\n", 200},
        {"/", "Host: LOCALHOST:" + QByteArray::number(port) + "\r\n", 200},
        {"/", "", 403},
        {"/", "Host: evil.example:" + QByteArray::number(port) + "\r\n", 403},
        {"/page.js", "Host: evil.example\r\n", 403},
        {"/skin/plain.png", "Host: 127.0.0.1:1\r\n", 403},
        {"/ws", "Host: evil.example:" + QByteArray::number(port) + "\r\n" + UPGRADE_HEADERS, 403},
        {"/ws", "Host: " + own + "\r\nOrigin: http://127.0.0.1:9000\r\n" + UPGRADE_HEADERS, 403},
        {"/ws", "Host: " + own + "\r\nOrigin: null\r\n" + UPGRADE_HEADERS, 403},
        {"/ws", "Host: " + own + "\r\nOrigin: http://" + own + "\r\n" + UPGRADE_HEADERS, 101},
        {"/ws", "Host: " + own + "\r\n" + UPGRADE_HEADERS, 101},
    };
    for (const Case& c : cases) {
        const HttpAnswer answer = request(c.target, c.headers);
        EXPECT_EQ(answer.status, c.status)
            << c.target.toStdString() << " " << c.headers.toStdString();
        // Qt's WebSocket handshake writes fixed CORS headers into its 101
        // answer, which browsers do not consult for WebSockets; every answer
        // of this server's own carries none.
        if (answer.status == 101) continue;
        EXPECT_FALSE(answer.head.toLower().contains("access-control-allow-origin"))
            << answer.head.toStdString();
    }
}

TEST(RequestGuard, NamesTheServerIsReachedBy) {
    RequestGuard loopback("127.0.0.1", 8766);
    for (const char* name : {"127.0.0.1:8766", "localhost:8766", "[::1]:8766", "LocalHost:8766"}) {
        EXPECT_TRUE(loopback.ownHost(name)) << name;
    }
    for (const char* name : {"", "127.0.0.1", "127.0.0.1:8767", "evil.example:8766",
                             "localhost.evil.example:8766", "127.0.0.2:8766"}) {
        EXPECT_FALSE(loopback.ownHost(name)) << name;
    }
    RequestGuard named("127.0.0.2", 80);
    EXPECT_TRUE(named.ownHost("127.0.0.2:80"));
    EXPECT_TRUE(named.ownHost("127.0.0.2"));
    EXPECT_FALSE(named.ownHost("localhost"));

    RequestGuard everywhere("0.0.0.0", 8766);
    EXPECT_FALSE(everywhere.ownHost("0.0.0.0:8766"));
    for (const std::string& address : reachableAddresses("0.0.0.0")) {
        EXPECT_TRUE(everywhere.ownHost(hostAndPort(address, 8766))) << address;
    }

    EXPECT_TRUE(RequestGuard::ownOrigin("", "127.0.0.1:8766"));
    EXPECT_TRUE(RequestGuard::ownOrigin("http://LOCALHOST:8766", "localhost:8766"));
    for (const char* origin :
         {"null", "https://localhost:8766", "http://localhost:8767", "http://evil.example"}) {
        EXPECT_FALSE(RequestGuard::ownOrigin(origin, "localhost:8766")) << origin;
    }
}

// Connections that send nothing, or their head a byte at a time, or no
// token, cannot keep a page out: a refused request is closed at once, a
// head must be whole within 2 s, and when every slot is taken the one that
// has waited longest for its head makes room.
TEST_F(BrowserSourceTest, IdleAndSlowPeersCannotStarveThePage) {
    const std::string token = newToken();
    if (!start("127.0.0.2", token)) GTEST_SKIP() << "127.0.0.2 cannot be listened on here";
    const quint16 port = static_cast<quint16>(source.port());
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(host, port);
        if (i % 2 == 0) idle.back()->write("GET / HTTP/1.1\r\nHost: ");  // and no more
    }
    QTcpSocket tokenless;
    tokenless.connectToHost(host, port);
    tokenless.write("GET /ws HTTP/1.1\r\n");  // the rest of the head never comes
    ASSERT_TRUE(waitUntil([&] { return tokenless.bytesAvailable() > 0; }, 5s));
    EXPECT_TRUE(tokenless.readAll().startsWith("HTTP/1.1 403"));

    const QByteArray query = "?token=" + QByteArray::fromStdString(token);
    EXPECT_EQ(get(host, port, "/" + query).status, 200);
    Page page(wsUrl(query));
    EXPECT_TRUE(waitUntil([&] { return page.connected(); }, 5s));

    QTcpSocket& last = *idle.back();
    ASSERT_TRUE(last.waitForConnected(1000));
    // Well before the 10 s a request has to read its answer.
    EXPECT_TRUE(waitUntil([&] { return last.state() == QAbstractSocket::UnconnectedState; }, 6s));
}

TEST_F(BrowserSourceTest, AnAddressInUseIsReportedAndNothingRuns) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost));
    ServeOptions options;
    options.where = ServeAddress{"127.0.0.1", holder.serverPort()};
    const ostrel::common::Result<> started = source.start(options, SkinFiles(*skin));
    EXPECT_FALSE(started.ok());
    EXPECT_FALSE(started.error.empty());
    EXPECT_EQ(source.port(), 0);
    source.publish("{}");  // harmless while stopped
}

// The frame loop publishes, and hands over a reloaded skin's files, from
// its own thread while the program's thread stops the server; the sanitizer
// build shows a call that reached a worker being destroyed.
TEST_F(BrowserSourceTest, PublishingAndServingNewFilesWhileStoppingIsSafe) {
    ASSERT_TRUE(start());
    std::atomic<bool> stopped = false;
    std::atomic<int> published = 0;
    std::thread frames([&] {
        while (!stopped || published < 100) {
            source.publish("{\"frame\":1}");
            source.serveFiles(SkinFiles(*skin));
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
