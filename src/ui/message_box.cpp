#include "ui/message_box.h"

#include "common/bidi_text.h"
#include "ui/window_registry.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vartash::ui {

namespace {

int runBox(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    keepLeftToRightLinesWhole(box);
    return execAboveEveryWindow(box);
}

void setDirection(QTextCursor &cursor, Qt::LayoutDirection direction) {
    QTextBlockFormat format;
    format.setLayoutDirection(direction);
    cursor.mergeBlockFormat(format);
}

} // namespace

void keepLeftToRightLinesWhole(QLabel *label) {
    if (!label || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return;
    const QString text = label->text();
    const QList<TextSpan> spans = leftToRightLines(text);
    // A selectable label draws its text through a document of its own, filled when it is first measured.
    label->minimumSizeHint();
    auto *document = label->findChild<QTextDocument *>();
    if (!document) return;
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    if (document->toRawText() != laidOut) return;

    // Every line of the message keeps the label's direction, with stretches or without: a line is otherwise read in
    // the direction of its first letter, which may be a typed value's or a path's, and its parts then read in
    // reverse order. The stretches get lines of their own, left to right, and a space beside a stretch becomes its
    // line break. From the last stretch back, so the earlier positions still hold.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextCursor at(block);
        setDirection(at, label->layoutDirection());
    }
    for (qsizetype i = spans.size() - 1; i >= 0; --i) {
        const qsizetype start = spans[i].start;
        const qsizetype end = start + spans[i].length;
        if (end < text.size() && text[end] != QLatin1Char('\n')) {
            cursor.setPosition(int(end));
            if (text[end] == QLatin1Char(' ')) cursor.setPosition(int(end + 1), QTextCursor::KeepAnchor);
            cursor.insertBlock();
        }
        cursor.setPosition(int(start));
        cursor.setPosition(int(end), QTextCursor::KeepAnchor);
        cursor.insertText(withoutIsolateMarks(text.sliced(start, end - start)));
        cursor.setPosition(int(start));
        if (start > 0 && text[start - 1] != QLatin1Char('\n')) {
            if (text[start - 1] == QLatin1Char(' ')) cursor.setPosition(int(start - 1), QTextCursor::KeepAnchor);
            cursor.insertBlock();
        }
        setDirection(cursor, Qt::LeftToRight);
    }
    cursor.endEditBlock();
    // The label measures itself again from the changed lines.
    label->setIndent(label->indent());
}

void keepLeftToRightLinesWhole(QMessageBox &box) {
    keepLeftToRightLinesWhole(box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
}

void showInformation(QWidget *parent, const QString &text) {
    runBox(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void showWarning(QWidget *parent, const QString &text) {
    runBox(parent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

int execAboveEveryWindow(QDialog &dialog) {
    openAboveEveryWindow(&dialog, dialog.parentWidget());
    return dialog.exec();
}

std::optional<QString> askText(QWidget *parent, const QString &caption, const QString &prompt, const QString &text,
                               const QString &objectName) {
    QInputDialog box(parent);
    if (!objectName.isEmpty()) box.setObjectName(objectName);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(text);
    if (execAboveEveryWindow(box) != QDialog::Accepted) return std::nullopt;
    return box.textValue();
}

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter) {
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (execAboveEveryWindow(dialog) != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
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
    keepLeftToRightLinesWhole(box);
    switch (execAboveEveryWindow(box)) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Stay;
    }
}

} // namespace vartash::ui
