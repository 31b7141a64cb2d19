#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ورتاش"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    return 0;
}
