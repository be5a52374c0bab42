#pragma once

#include <QByteArray>
#include <optional>
#include <string>

#include "http_request.h"
#include "skin_files.h"

class QTcpSocket;

// What the server answers to a plain HTTP request for a file: the page, its
// script and style, or one of the skin's images, each with its media type.
namespace ostrel::serve {

struct FileAnswer {
    QByteArray type;  // the Content-Type
    QByteArray body;
};

// The answer to a GET or HEAD of `request.path`; nothing when there is no
// such file (or it is too large to send). The page asks for its script and
// style with `token` when one is asked of every request.
std::optional<FileAnswer> fileAnswer(const HttpRequest& request, const SkinFiles& files,
                                     const std::string& token);

// The media type of an image file, by its extension.
QByteArray imageType(const std::string& path);

// Answers and closes: one request per connection keeps the server simple.
void respond(QTcpSocket* socket, int status, const char* reason, const QByteArray& type,
             const QByteArray& body, bool with_body = true);

}  // namespace ostrel::serve
