// The about window TForm25: the program's name, version and the maker's lines.
#pragma once

#include <QDialog>

namespace vartash::frame {

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace vartash::frame
