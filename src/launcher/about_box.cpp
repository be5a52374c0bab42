#include "about_box.h"

#include <QMessageBox>
#include <QStringList>

#include "common/version.h"
#include "project_info.h"

namespace ostrel::launcher {

QString aboutText() {
    return QStringList{
        QString("Ostrel %1").arg(VERSION),
        QString(),
        QString(PROJECT_DESCRIPTION),
        QString(PROJECT_WEB_PAGE),
        QString(),
        QString("Please report issues to: %1").arg(SUPPORT_EMAIL),
    }
        .join('\n');
}

QMessageBox* about(QWidget* parent) {
    auto* box =
        new QMessageBox(QMessageBox::Information, "About", aboutText(), QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}

}  // namespace ostrel::launcher
