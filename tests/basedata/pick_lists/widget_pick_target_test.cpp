// A window built from widgets as a pick target: controls by objectName, its row, its actions; a read-only row refuses.
#include "pick_list_fixture.h"

#include "db/record_cursor.h"
#include "ui_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace picklist_testing;

namespace {

// A stand-in for the contracts window: a code edit, the add-source box, the locate button and the contract row.
class ContractsStandIn : public QWidget {
public:
    // The object names are the link to the modes: TForm42 is the caller, and the children carry
    // the names the modes write to or run.
    explicit ContractsStandIn(QSqlDatabase db) : rows(db, QStringLiteral("gharardadha")) {
        setObjectName(QStringLiteral("TForm42"));
        auto *layout = new QVBoxLayout(this);
        // DBEdit20 is what TForm80.Button1 focuses; Edit4 decides the branch of TForm10.Button14.
        for (const char *name : {"DBEdit20", "Edit4"}) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(name));
            layout->addWidget(edit);
        }
        auto *locate = new QPushButton(this);
        locate->setObjectName(QStringLiteral("Button7"));
        locate->hide();
        // Reads Edit4 at the moment of the click, so locatedFor is right only if the code was
        // written before the step ran.
        QObject::connect(locate, &QPushButton::clicked, this, [this] { locatedFor = edit("Edit4")->text(); });
        layout->addWidget(locate);
    }
    QLineEdit *edit(const char *name) { return findChild<QLineEdit *>(QString::fromLatin1(name)); }
    db::RecordCursor rows;
    QString locatedFor;
};

class WidgetTargets : public PickListFixture {
protected:
    // The contract row has neither source nor title, so whatever appears in those columns later
    // came from a pick.
    void SetUp() override {
        PickListFixture::SetUp();
        insert("gharardadha", {{"garardad", "G-1"}});
        insert("Manb", {{"Cod", 4}, {"Manb", "منبع چهار"}});
        insert("ajrae_payman", {{"Cod", 2}, {"ajra_pay", "امانی"}});
    }
};

TEST_F(WidgetTargets, WritesControlsAndTheRowAndRunsTheWindowsOwnStep) {
    ContractsStandIn window(database);
    ASSERT_TRUE(window.rows.open());
    ui::WidgetPickTarget target(&window, &window.rows);

    // With Edit4 hidden, the code must go to the row's manb column.
    window.edit("Edit4")->hide();
    ask({.mode = "TForm10.Button14", .target = &target}, accept);
    EXPECT_EQ(window.rows.state(), db::RecordCursor::State::Edit); // pending, for the window's save path
    EXPECT_EQ(window.rows.text("manb"), "4");
    EXPECT_EQ(window.rows.text("onvan_manb"), "منبع چهار");
    // Drops the pending values, so that the empty manb checked below proves the second pick did
    // not write the code to the row.
    window.rows.cancel();

    window.edit("Edit4")->show();
    ask({.mode = "TForm10.Button14", .target = &target}, accept);
    EXPECT_EQ(window.edit("Edit4")->text(), "4");
    EXPECT_EQ(window.locatedFor, "4");
    EXPECT_TRUE(window.rows.text("manb").isEmpty());
    EXPECT_EQ(window.rows.text("onvan_manb"), "منبع چهار");
}

// Follows the path where the first column write is refused: the user is told, and the row stays in
// Browse.
TEST_F(WidgetTargets, AReadOnlyRowRefusesWithAMessageAndNothingElseHappens) {
    ContractsStandIn window(database);
    ASSERT_TRUE(window.rows.open());
    window.rows.setReadOnly(true);
    ui::WidgetPickTarget target(&window, &window.rows);
    QString told;
    ask({.mode = "TForm80.Button1", .target = &target}, [&told](ui::PickListDialog &d) {
        accept(d);
        // The refusal comes once the list has closed.
        ui::testing::whenModalShown([&told](QWidget *modal) {
            // Keeps the text for the check below; closing the modal lets ask() return.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) told = box->text();
            modal->close();
        });
    });
    EXPECT_FALSE(told.isEmpty());
    EXPECT_EQ(window.rows.state(), db::RecordCursor::State::Browse);
    EXPECT_FALSE(window.edit("DBEdit20")->hasFocus());
}

} // namespace
