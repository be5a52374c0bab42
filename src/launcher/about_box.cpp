/*
 * Builds the About text and shows it in a heap-allocated box that outlives the call, since show()
 * does not wait for the user.
 */
#include "about_box.h"

#include <QMessageBox>
#include <QPixmap>
#include <QStringList>

#include "common/version.h"
#include "project_info.h"

namespace ostrel::launcher {

namespace {

constexpr int ICON_SIZE = 64;

}  // namespace

QString aboutText(const QString& doc_dir) {
    const QString documentation =
        doc_dir.isEmpty() ? QString("README.md and docs/ in the source folder") : doc_dir;
    return QStringList{
        QString("Ostrel %1").arg(common::VERSION_LABEL),
        QString(),
        QString(PROJECT_DESCRIPTION),
        QString(),
        QString(PROJECT_LICENCE),
        QString("Documentation: %1").arg(documentation),
    }
        .join('\n');
}

QMessageBox* about(QWidget* parent, const QString& doc_dir, const std::string& icon_file) {
    auto* box =
        new QMessageBox(QMessageBox::NoIcon, "About", aboutText(doc_dir), QMessageBox::Ok, parent);
    // A file that cannot be read as an image gives a null pixmap, and the box then opens without
    // an icon.
    const QPixmap icon(QString::fromStdString(icon_file));
    if (!icon.isNull()) {
        box->setIconPixmap(
            icon.scaled(ICON_SIZE, ICON_SIZE, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // Replaces the default flags, so only the buttons named here are asked for.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
    // The returned pointer is valid only until the box closes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Has to be set before show() to take effect.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}

}  // namespace ostrel::launcher
