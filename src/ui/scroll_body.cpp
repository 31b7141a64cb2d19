#include "ui/scroll_body.h"

#include <QBoxLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace vartash::ui {

namespace {

// Opens as large as its fields want, within the screen (room left for the title bar and the command bar).
class BodyScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        QSize wanted = widget()->sizeHint() +
                       QSize(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
        if (const QScreen *shown = screen()) wanted = wanted.boundedTo(shown->availableGeometry().size() - kRoom);
        return wanted;
    }

private:
    static constexpr QSize kRoom{40, 140};
};

} // namespace

QWidget *scrollBody(QWidget *window, QBoxLayout *frame) {
    auto *scroll = new BodyScroll(window);
    scroll->setObjectName(QStringLiteral("bodyScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("body"));
    scroll->setWidget(body);
    frame->addWidget(scroll, 1);
    return body;
}

} // namespace vartash::ui
