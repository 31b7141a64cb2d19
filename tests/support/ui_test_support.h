// Helpers for driving windows in the offscreen tests.
#pragma once

#include "box_watchdog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vartash::ui::testing {

// Notches of a mouse wheel over the middle of `box`, delivered as the window system delivers them: spontaneous, and
// passed on to the parent when the box ignores them.
inline void turnWheel(QWidget *box, int notches) {
    const QPointF at = QRectF(box->rect()).center();
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(box, &wheel);
}

// The control a test drives, found by its objectName below `parent`; a missing one fails the test and gives nullptr.
template <class T = QWidget> T *child(const QObject *parent, const QString &name) {
    T *found = parent->findChild<T *>(name);
    EXPECT_TRUE(found) << name.toStdString();
    return found;
}
template <class T = QWidget> T *child(const QObject &parent, const QString &name) {
    return child<T>(&parent, name);
}

// Runs `action` once on the next modal window that comes up (a message box, a prompt, a notice),
// so a test can answer it while the code under test waits in its own event loop.
inline void whenModalShown(std::function<void(QWidget *)> action, int timeoutMs = vartash::testing::kFaultBoundMs) {
    // Withdrawn as the test ends: an answer armed for a box that never came holds what the test held, and must not
    // answer a later test's box.
    auto *timer = new QTimer(vartash::testing::runningTestsAnswers());
    auto waited = std::make_shared<int>(0);
    // Armed until the action has run or the wait is over.
    auto armed = std::make_shared<std::unique_ptr<vartash::testing::ArmedBoxAnswer>>(
        std::make_unique<vartash::testing::ArmedBoxAnswer>());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action, waited, timeoutMs, armed] {
        *waited += 10;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            armed->reset();
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            armed->reset();
        }
    });
    timer->start();
}

// Takes the tool tip away at once, text and all: Qt's own hiding keeps it, and its text, for a moment longer.
inline void dismissToolTip() {
    for (QWidget *tip : QApplication::topLevelWidgets())
        if (tip->inherits("QTipLabel")) delete tip;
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
    // Answers prompts in place of `answers` when set: the text to give, or nothing to cancel the prompt.
    std::function<std::optional<QString>(QInputDialog *)> inputAnswer;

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
    vartash::testing::ArmedBoxAnswer m_armed;

    void tick() {
        if (m_taken && !m_taken->isVisible()) m_taken = nullptr;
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
            if (input->property("vartashAnswering").toBool()) return;
            entry.text = input->labelText();
            seen.append(entry);
            if (inputAnswer) {
                if (const std::optional<QString> answer = inputAnswer(input)) {
                    input->setTextValue(*answer);
                    input->accept();
                } else {
                    input->reject();
                }
            } else if (answers.isEmpty()) {
                input->reject();
            } else {
                input->setTextValue(answers.takeFirst());
                // Accepted once this tick is over: a prompt that refuses the answer says so in a box of its own and
                // stays open, and the next ticks answer both.
                input->setProperty("vartashAnswering", true);
                QTimer::singleShot(0, input, [input = QPointer<QInputDialog>(input)] {
                    input->accept();
                    if (input) input->setProperty("vartashAnswering", false);
                });
            }
            return;
        }
        // A window the handler took stays open while the test drives it, and the ticks that come due meanwhile (the
        // more of them the slower the machine) see it again: it is one window seen, however many ticks see it.
        if (modal != m_taken) seen.append(entry);
        if (handler && handler(modal)) {
            m_taken = modal;
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->hide();
    }
    QTimer m_timer;
    QPointer<QWidget> m_taken; // the window the handler last took, while it stays open
};

// Paints a widget and keeps the text runs it draws with where they stand, so a test reads what a user would read,
// a caption shortened with "…" or drawn past the widget's edge included.
class PaintedText : public QPaintDevice {
public:
    struct Run {
        QString text;
        double left;
        double right;
    };

    explicit PaintedText(QWidget *widget) : m_size(widget->size()) {
        QPainter painter(this);
        widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    // Only `area` of the widget (one cell of a grid), its runs placed from the area's left edge.
    PaintedText(QWidget *widget, const QRect &area) : m_size(area.size()) {
        QPainter painter(this);
        widget->render(&painter, QPoint(), QRegion(area), QWidget::DrawChildren);
    }
    const QList<Run> &runs() const { return m_engine.runs; }
    // The letters drawn, in any order of the runs: a caption drawn whole has exactly the letters of its text.
    std::string sortedLetters() const {
        QString all;
        for (const Run &run : m_engine.runs) all += run.text;
        return sortedLetters(all);
    }
    static std::string sortedLetters(QString text) {
        text.remove(QLatin1Char(' '));
        std::sort(text.begin(), text.end());
        return text.toStdString();
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override {
            if (state.state() & DirtyTransform) m_transform = state.transform();
        }
        void drawTextItem(const QPointF &at, const QTextItem &item) override {
            const QPointF left = m_transform.map(at);
            runs.append({item.text(), left.x(), left.x() + item.width()});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawPoints(const QPointF *, int) override {}
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
        Type type() const override { return User; }
        QList<Run> runs;

    private:
        QTransform m_transform;
    };
    mutable Engine m_engine;
    QSize m_size;
};

} // namespace vartash::ui::testing
