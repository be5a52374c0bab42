/*
 * Turns the list of failed skins into a one-line summary with a link and a plain-text report, and
 * shows that report in a dialog. The dialog works on its own copy of the text, so the list may
 * change or go once it is open.
 */
#include "failed_skins.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

namespace ostrel::launcher {

namespace {

constexpr int REPORT_WIDTH = 640;
constexpr int REPORT_HEIGHT = 320;

}  // namespace

QString failedSkinsLine(std::size_t count) {
    const QString skins = count == 1 ? QStringLiteral("1 skin") : QString::number(count) + " skins";
    return skins + QStringLiteral(" could not be loaded \u2014 <a href=\"details\">details</a>");
}

QString failedSkinsReport(const std::vector<skin::FailedSkin>& failed) {
    QStringList blocks;
    for (const skin::FailedSkin& skin : failed) {
        // The path's last part is cut off: "skins/pad/skin.xml" is shown as "skins/pad".
        QString block =
            QString::fromStdString(std::filesystem::path(skin.path).parent_path().string());
        for (const std::string& message : skin.messages) {
            block += "\n    " + QString::fromStdString(message);
        }
        // Keeps a skin without messages from appearing as a bare folder with no explanation.
        if (skin.messages.empty()) block += "\n    (the loader said nothing more)";
        blocks << block;
    }
    return blocks.join("\n\n") + "\n";
}

void showFailedSkins(const std::vector<skin::FailedSkin>& failed, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName("failed_skins_dialog");
    dialog->setWindowTitle("Skins that could not be loaded");
    // The dialog outlives this call, so it has to free itself; its child widgets go with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* text = new QPlainTextEdit(failedSkinsReport(failed));
    text->setObjectName("failed_skins_text");
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setMinimumSize(REPORT_WIDTH, REPORT_HEIGHT);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* copy = buttons->addButton("Copy", QDialogButtonBox::ActionRole);
    copy->setObjectName("copy_button");
    // With `text` as the context object, the connection ends when the text widget is destroyed, so
    // the captured pointer is not used after that. The action role leaves the dialog open after
    // copying.
    QObject::connect(copy, &QPushButton::clicked, text,
                     [text] { QGuiApplication::clipboard()->setText(text->toPlainText()); });
    // The Close button has the reject role, so pressing it arrives here as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Created on the dialog, the layout makes it the parent of both widgets, which had none until
    // now.
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog->show();
}

}  // namespace ostrel::launcher
