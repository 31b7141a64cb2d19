// The floor of the start-up benchmark: a bare Qt widgets program that shows one window and ends once it has
// painted, as the program does with its sign-in window under the benchmark.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class QuitOnPainted : public QObject {
public:
    explicit QuitOnPainted(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!m_done && watched == m_window && event->type() == QEvent::Paint) {
            m_done = true;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("painted %.3f\n", double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("bare"), &window));
    layout->addWidget(new QLineEdit(&window));
    window.resize(398, 435);
    QuitOnPainted quit(&window);
    window.show();
    return app.exec();
}
