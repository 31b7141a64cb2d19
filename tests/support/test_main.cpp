// Every test executable runs inside one QApplication, so widget tests and
// code that needs an event loop work alike; the platform is offscreen.
#include "box_watchdog.h"
#include "db/secret_hash.h"
#include "no_case_ran.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace vartash::testing {

namespace {

bool isBox(const QWidget *window) {
    return qobject_cast<const QMessageBox *>(window) || qobject_cast<const QInputDialog *>(window) ||
           qobject_cast<const QFileDialog *>(window) || window->inherits("QAbstractPrintDialog") ||
           window->inherits("vartash::ui::Notice");
}

QString boxText(const QWidget *box) {
    QString text = box->objectName();
    if (const auto *message = qobject_cast<const QMessageBox *>(box)) text = message->text();
    if (const auto *input = qobject_cast<const QInputDialog *>(box)) text = input->labelText();
    return QStringLiteral("\"%1\" %2").arg(box->windowTitle(), text);
}

// The test running now; boxes outside a test count as one.
const ::testing::TestInfo *currentTest() {
    return ::testing::UnitTest::GetInstance()->current_test_info();
}

} // namespace

void watchUnansweredBoxes() {
    auto *timer = new QTimer(qApp);
    auto watched = std::make_shared<QPointer<QWidget>>();
    auto since = std::make_shared<QElapsedTimer>();
    // A test that already left a box unanswered has failed: its later boxes are closed without waiting again.
    auto failedTest = std::make_shared<const ::testing::TestInfo *>(nullptr);
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [watched, since, failedTest] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !isBox(modal) || armedBoxAnswers() > 0 || modal != *watched) {
            // The clock runs only while the same box waits with no answer armed.
            *watched = modal && modal->isVisible() && isBox(modal) && armedBoxAnswers() == 0 ? modal : nullptr;
            since->start();
            return;
        }
        if (since->elapsed() < boxPatienceMs() && *failedTest != currentTest()) return;
        ADD_FAILURE() << "a box nobody answered was open for " << since->elapsed()
                      << " ms and is closed: " << boxText(modal).toStdString();
        *failedTest = currentTest();
        *watched = nullptr;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer->start();
}

QObject *runningTestsAnswers() {
    static QPointer<QObject> answers;
    if (!answers) answers = new QObject(qApp);
    return answers;
}

namespace {
// Withdraws, as each test ends, the answers it armed that no box took.
class AnswersEndWithTheirTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override {
        const QObjectList left = runningTestsAnswers()->children();
        for (QObject *answer : left) delete answer;
    }
};
} // namespace

} // namespace vartash::testing

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Progress bars and self-closing notices fill at once: tests wait for what they do, not for how fast.
    if (qEnvironmentVariableIsEmpty("VARTASH_PACE_MS")) qputenv("VARTASH_PACE_MS", "1");
    // Throw-away installations: a password hash at the least cost the scheme allows, checked the same way.
    vartash::db::SecretHash::setRunCost(vartash::db::SecretHash::Cost::Cheapest);
    QApplication app(argc, argv);
    // Windows take their direction from the application, as they do in the program itself.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ::testing::InitGoogleTest(&argc, argv);
    vartash::testing::watchUnansweredBoxes();
    ::testing::UnitTest::GetInstance()->listeners().Append(new vartash::testing::AnswersEndWithTheirTest);
    return vartash::testing::runAllTestsSayingWhenNoCaseRan();
}
