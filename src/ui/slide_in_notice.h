#pragma once
// A small notice that slides up into place with a title and a centred text, stays a while and hides itself, or
// when clicked; it takes no focus, so the work it announces goes on beneath it.
#include <QFrame>

class QLabel;
class QTimer;

namespace vartash::ui {

class SlideInNotice : public QFrame {
    Q_OBJECT
public:
    struct Timing {
        int slideMs = 350;
        int stayMs = 2000;
    };
    explicit SlideInNotice(QWidget *parent = nullptr);
    SlideInNotice(Timing timing, QWidget *parent);
    // Shows the notice with its top-left corner at `at` (screen coordinates).
    void popUp(const QString &title, const QString &text, const QPoint &at);
    QString title() const;
    QString text() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    Timing m_timing;
    QLabel *m_titleLabel;
    QLabel *m_textLabel;
    QTimer *m_hideTimer;
};

} // namespace vartash::ui
