// A path or an option inside a Persian message is drawn left to right, whole, wherever the box wraps its lines,
// and copying it from the box gives the plain path.
#include "common/bidi_text.h"
#include "ui/app_style.h"
#include "ui/message_box.h"
#include "ui_test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vartash;
using namespace Qt::StringLiterals;
using vartash::ui::testing::whenModalShown;

namespace {

const QString kPath = u"/tmp/vartash-home/vartash.ini"_s;
const QString kOption = u"--set-secret NAME"_s;

// The settings failure as the start-up shows it: a path early, an option late, long enough to wrap.
QString settingsFailure() {
    return u"فايل تنظيمات %1 خوانده نشد. برنامه اجرا نمي شود. فايل تنظيمات را از نسخه پشتيبان برگردانيد، يا فايل "
           "آسيب ديده را كنار بگذاريد و همه رمزها را با دستور %2 دوباره تعيين كنيد"_s.arg(leftToRight(kPath),
                                                                                          leftToRight(kOption));
}

// Where each letter of `piece` is drawn by `document` laid out `width` wide, in the order of the piece: its line (by
// its place down the document) and the left edge of its glyph.
struct Drawn {
    qreal lineTop;
    qreal x;
};
QList<Drawn> drawnLetters(QTextDocument &document, const QString &piece, qreal width) {
    document.setTextWidth(width);
    document.size(); // lays every line out
    const QString raw = document.toRawText();
    const qsizetype at = raw.indexOf(piece);
    QList<Drawn> drawn;
    if (at < 0) return drawn;
    for (qsizetype i = at; i < at + piece.size(); ++i) {
        const QTextBlock block = document.findBlock(int(i));
        QTextLayout *layout = block.layout();
        const int inBlock = int(i) - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (!line.isValid()) return {};
        const QList<QGlyphRun> glyphs = layout->glyphRuns(inBlock, 1);
        const qreal x = glyphs.isEmpty() || glyphs.first().positions().isEmpty()
                            ? -1
                            : glyphs.first().positions().first().x() + layout->position().x();
        drawn.append({layout->position().y() + line.y(), x});
    }
    return drawn;
}

// Read as drawn, the piece runs left to right along a line and goes on at the left of the next one down: its
// letters come in its own order. The first width where that fails, or -1.
qreal widthReadOutOfOrder(QTextDocument &document, const QString &piece) {
    for (qreal width = 120; width <= 700; width += 3) {
        const QList<Drawn> drawn = drawnLetters(document, piece, width);
        if (drawn.size() != piece.size()) return width;
        for (qsizetype i = 1; i < drawn.size(); ++i) {
            const bool sameLine = drawn[i].lineTop == drawn[i - 1].lineTop;
            const bool inOrder = sameLine ? drawn[i].x > drawn[i - 1].x
                                          : drawn[i].lineTop > drawn[i - 1].lineTop && drawn[i].x < drawn[i - 1].x;
            if (!inOrder) return width;
        }
    }
    return -1;
}

} // namespace

TEST(MessageBoxText, aPathAndAnOptionReadLeftToRightAtEveryWidthTheBoxMayTake) {
    ui::applyApplicationStyle(*qApp);
    const QString message = settingsFailure();

    // The fault as Qt draws the message in one right-to-left paragraph: at some widths a line breaks inside the
    // path (after its first slash) or inside the option (after its hyphens), and its pieces read out of order.
    QTextDocument plain;
    plain.setDefaultFont(qApp->font());
    QTextOption rightToLeft;
    rightToLeft.setTextDirection(Qt::RightToLeft);
    rightToLeft.setWrapMode(QTextOption::WordWrap);
    plain.setDefaultTextOption(rightToLeft);
    plain.setPlainText(message);
    EXPECT_GT(widthReadOutOfOrder(plain, leftToRight(kPath)), 0);
    EXPECT_GT(widthReadOutOfOrder(plain, leftToRight(kOption)), 0);

    // The program's boxes and those Qt's static functions show (the report preview's) alike.
    const std::vector<std::pair<const char *, std::function<void()>>> boxes = {
        {"program's warning", [&message] { ui::showWarning(nullptr, message); }},
        {"Qt's warning", [&message] { QMessageBox::warning(nullptr, QString(), message); }},
    };
    for (const auto &[name, show] : boxes) {
        SCOPED_TRACE(name);
        bool checked = false;
        whenModalShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
            ASSERT_NE(label, nullptr);
            // The box copies the message as it was given.
            EXPECT_EQ(box->text(), message);
            auto *document = label->findChild<QTextDocument *>();
            ASSERT_NE(document, nullptr);
            // As shown: each on one line, left to right.
            for (const QString &piece : {kPath, kOption}) {
                const QList<Drawn> drawn = drawnLetters(*document, piece, label->contentsRect().width());
                ASSERT_EQ(drawn.size(), piece.size()) << piece.toStdString();
                for (qsizetype i = 1; i < drawn.size(); ++i) {
                    EXPECT_EQ(drawn[i].lineTop, drawn[0].lineTop) << piece.toStdString() << " letter " << i;
                    EXPECT_GT(drawn[i].x, drawn[i - 1].x) << piece.toStdString() << " letter " << i;
                }
                EXPECT_EQ(widthReadOutOfOrder(*document, piece), -1) << piece.toStdString();
            }
            // The Persian around them stays right to left.
            EXPECT_EQ(document->firstBlock().layout()->textOption().textDirection(), Qt::RightToLeft);
            // A path selected on the box copies as the path.
            const qsizetype at = document->toRawText().indexOf(kPath);
            label->setSelection(int(at), int(kPath.size()));
            EXPECT_EQ(label->selectedText(), kPath);
            checked = true;
            box->button(QMessageBox::Ok)->click();
        });
        show();
        EXPECT_TRUE(checked);
    }
}

TEST(MessageBoxText, aMessageWithoutPathsIsLaidOutAsGiven) {
    ui::applyApplicationStyle(*qApp);
    const QString message = u"فايل "_s + leftToRight(u"id.txt"_s) + u" شناخته نشد"_s;
    QString drawn;
    whenModalShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        auto *document = box->findChild<QLabel *>(u"qt_msgbox_label"_s)->findChild<QTextDocument *>();
        ASSERT_NE(document, nullptr);
        drawn = document->toRawText();
        box->button(QMessageBox::Ok)->click();
    });
    ui::showInformation(nullptr, message);
    EXPECT_EQ(drawn, message);
}
