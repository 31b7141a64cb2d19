#include "ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vartash::ui {

namespace {
int runBox(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}
} // namespace

void showInformation(QWidget *parent, const QString &text) {
    runBox(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void showWarning(QWidget *parent, const QString &text) {
    runBox(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesNo(QWidget *parent, const QString &text) {
    return runBox(parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

UnsavedAnswer askSaveDiscardStay(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Save)->setText(QStringLiteral("ثبت"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("ثبت نشود"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("بازگشت"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Stay;
    }
}

} // namespace vartash::ui
