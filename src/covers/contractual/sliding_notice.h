#pragma once
// The small notice that slides in before a long computation: a title, a centred text, at a fixed place of the
// screen; it slides in within 120 ms and hides itself 200 ms after it appeared, or when clicked.
#include <QFrame>

class QLabel;
class QTimer;

namespace vartash::covers {

class SlidingNotice : public QFrame {
    Q_OBJECT
public:
    explicit SlidingNotice(QWidget *parent = nullptr);
    void popUp(const QString &title, const QString &text, const QPoint &at);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_text;
    QTimer *m_hide;
};

} // namespace vartash::covers
