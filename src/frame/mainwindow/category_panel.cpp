#include "frame/mainwindow/category_panel.h"

#include "ui/app_style.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QStyleOptionToolButton>
#include <QVBoxLayout>

namespace vartash::frame {

void EntryButton::setChosen(bool chosen) {
    if (chosen == m_chosen) return;
    m_chosen = chosen;
    update();
}

QStyle::State EntryButton::drawnState() const {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return option.state;
}

bool EntryButton::mouseIsOver() const {
    if (!underMouse()) return false;
    // A modal window of the program takes the mouse from every window behind it.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window()) return false;
    const QWidget *at = QApplication::widgetAt(QCursor::pos());
    return at && (at == this || isAncestorOf(at));
}

void EntryButton::initStyleOption(QStyleOptionToolButton *option) const {
    QToolButton::initStyleOption(option);
    if (!mouseIsOver()) option->state &= ~QStyle::State_MouseOver;
    option->state.setFlag(QStyle::State_On, m_chosen);
    // Raised is what an unpressed button is drawn as; an entry raises only under the mouse.
    if (m_chosen || isDown()) option->state &= ~QStyle::State_Raised;
}

void EntryButton::changeEvent(QEvent *event) {
    // Coming back to the main window from a window or a menu, every entry is drawn anew as it stands now.
    if (event->type() == QEvent::ActivationChange) update();
    QToolButton::changeEvent(event);
}

CategoryPanel::CategoryPanel(const QString &objectName, const QString &caption, QWidget *parent)
    : QFrame(parent), m_header(new QToolButton(this)), m_entries(new QWidget(this)) {
    setObjectName(objectName);
    setProperty(ui::kThemeRoleProperty, QString::fromLatin1(ui::kThemeRolePanel));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    m_header->setObjectName(objectName + QStringLiteral("Header"));
    m_header->setText(caption);
    m_header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    m_header->setFont(headerFont);
    m_header->setAutoRaise(true);
    layout->addWidget(m_header);

    // Every entry stays reachable: the group scrolls rather than folding entries away.
    m_entries->setObjectName(objectName + QStringLiteral("ToolBar"));
    auto *entries = new QVBoxLayout(m_entries);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(0);
    layout->addWidget(m_entries);

    connect(m_header, &QToolButton::clicked, this, [this] {
        setExpanded(true);
        emit expandedByUser(this);
    });
    setExpanded(false);
}

void CategoryPanel::addEntry(QAction *action) {
    auto *button = new EntryButton(m_entries);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setVisible(action->isVisible());
    connect(action, &QAction::changed, button, [button, action] { button->setVisible(action->isVisible()); });
    m_entries->layout()->addWidget(button);
    m_buttons.insert(action->objectName(), button);
}

EntryButton *CategoryPanel::entryButton(const QString &entryId) const {
    return m_buttons.value(entryId);
}

void CategoryPanel::setChosenEntries(const QSet<QString> &entryIds) {
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        it.value()->setChosen(entryIds.contains(it.key()));
        // Drawn anew even where nothing changed: a hover mark the toolkit left goes with it.
        it.value()->update();
    }
}

void CategoryPanel::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_entries->setVisible(expanded);
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::LeftArrow);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

} // namespace vartash::frame

#include "moc_category_panel.cpp"
