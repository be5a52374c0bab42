#include "routes.h"

#include <QFile>
#include <QTcpSocket>
#include <QUrl>

namespace ostrel::serve {

namespace {

constexpr qint64 MAX_FILE_SIZE = 64 * 1024 * 1024;

struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};

constexpr PageFile PAGE_FILES[] = {
    {"/", ":/ostrel/page/index.html", "text/html; charset=utf-8"},
    {"/index.html", ":/ostrel/page/index.html", "text/html; charset=utf-8"},
    {"/page.js", ":/ostrel/page/page.js", "text/javascript; charset=utf-8"},
    {"/page.css", ":/ostrel/page/page.css", "text/css; charset=utf-8"},
};

struct ImageType {
    const char* extension;
    const char* type;
};

constexpr ImageType IMAGE_TYPES[] = {
    {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
    {".gif", "image/gif"}, {".bmp", "image/bmp"},  {".webp", "image/webp"},
};

const PageFile* pageFile(const std::string& path) {
    for (const PageFile& file : PAGE_FILES) {
        if (path == file.path) return &file;
    }
    return nullptr;
}

// The page asks for its script and style with the token it was opened with,
// so that they load wherever the token is asked of every request.
QByteArray withToken(QByteArray page, const std::string& token) {
    if (token.empty()) return page;
    const QByteArray query = "?token=" + QUrl::toPercentEncoding(QString::fromStdString(token));
    page.replace("\"page.css\"", "\"page.css" + query + "\"");
    page.replace("\"page.js\"", "\"page.js" + query + "\"");
    return page;
}

}  // namespace

QByteArray imageType(const std::string& path) {
    const QByteArray name = QByteArray::fromStdString(path).toLower();
    for (const ImageType& image : IMAGE_TYPES) {
        if (name.endsWith(image.extension)) return image.type;
    }
    return "application/octet-stream";
}

std::optional<FileAnswer> fileAnswer(const HttpRequest& request, const SkinFiles& files,
                                     const std::string& token) {
    if (const PageFile* page = pageFile(request.path)) {
        QFile file(QString::fromUtf8(page->resource));
        file.open(QIODevice::ReadOnly);
        return FileAnswer{page->type, withToken(file.readAll(), token)};
    }
    const std::optional<std::string> path = files.fileFor(request.path);
    if (!path) return std::nullopt;
    QFile file(QString::fromStdString(*path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_FILE_SIZE) return std::nullopt;
    return FileAnswer{imageType(*path), file.readAll()};
}

void respond(QTcpSocket* socket, int status, const char* reason, const QByteArray& type,
             const QByteArray& body, bool with_body) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + type + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
    head += "Connection: close\r\n\r\n";
    socket->readAll();  // unread input would make the close a reset that loses the answer
    socket->write(head);
    if (with_body) socket->write(body);
    socket->disconnectFromHost();
}

}  // namespace ostrel::serve
