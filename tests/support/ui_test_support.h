// Helpers for driving windows in the offscreen tests.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vartash::ui::testing {

// Runs `action` once on the next modal window that comes up (a message box, a prompt, a notice),
// so a test can answer it while the code under test waits in its own event loop.
inline void whenModalShown(std::function<void(QWidget *)> action, int timeoutMs = 5000) {
    auto *timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, waited, timeoutMs] {
        *waited += 10;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Types any text, Persian letters included (QTest::keyClicks passes only Latin-1).
inline void typeText(QWidget *widget, const QString &text) {
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Answers the modal windows that appear while a test drives a window, for as long as it lives: message boxes
// (recorded, answered with questionAnswer or OK), password prompts (typed from a queue, or cancelled), other
// dialogs (recorded and closed, or given to a handler).
class ModalCatcher : public QObject {
public:
    struct Seen {
        QString objectName;
        QString title;
        QString text;
    };

    ModalCatcher() {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalCatcher::tick);
        m_timer.start();
    }

    QList<Seen> seen;
    QStringList answers; // typed into password prompts, in order
    QMessageBox::StandardButton questionAnswer = QMessageBox::Yes;
    std::function<bool(QWidget *)> handler; // may take a window; true when it closed it

    QStringList texts() const {
        QStringList list;
        for (const Seen &s : seen) list << s.text;
        return list;
    }
    QStringList names() const {
        QStringList list;
        for (const Seen &s : seen) list << s.objectName;
        return list;
    }
    bool sawName(const QString &objectName) const { return names().contains(objectName); }

private:
    void tick() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        Seen entry{modal->objectName(), modal->windowTitle(), QString()};
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            entry.text = box->text();
            seen.append(entry);
            QAbstractButton *button = box->button(questionAnswer);
            if (!button) button = box->button(QMessageBox::Ok);
            // The unsaved-changes question, when a test does not answer it, drops the changes.
            if (!button) button = box->button(QMessageBox::Discard);
            if (!button && !box->buttons().isEmpty()) button = box->buttons().constFirst();
            if (button)
                button->click();
            else
                box->done(0);
            return;
        }
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            entry.text = input->labelText();
            seen.append(entry);
            if (answers.isEmpty()) {
                input->reject();
            } else {
                input->setTextValue(answers.takeFirst());
                input->accept();
            }
            return;
        }
        seen.append(entry);
        if (handler && handler(modal)) return;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->hide();
    }
    QTimer m_timer;
};

} // namespace vartash::ui::testing
